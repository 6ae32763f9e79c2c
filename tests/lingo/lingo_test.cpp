// The translator driven through its window against a translation service on 127.0.0.1.
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "platform/ui/controls.h"
#include "plugins/contract/plugin.h"
#include "plugins/lingo/translation.h"
#include "plugins/lingo/translator.h"
#include "tests/support/event_loop.h"
#include "tests/support/loopback_server.h"
#include "tests/support/program_folder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextDocument>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <mutex>

using testsupport::LoopbackServer;
using testsupport::Readable;
using testsupport::WaitUntil;

namespace {

constexpr const char* kTwoTranslations =
    R"({"from":"en","to":"zh","trans_result":[{"src":"apple","dst":"\u82f9\u679c"},)"
    R"({"src":"good morning","dst":"\u65e9\u4e0a\u597d"}]})";
constexpr const char* kSignError = R"({"error_code":"54001","errMsg":"\u7b7e\u540d\u9519\u8bef"})";
// Appears only in the addresses handed to the shell hook; the tests fetch nothing from it.
constexpr const char* kPageSite = "http://pages.example";
// For an answer that arrived, even in part, but holds neither a translation nor a message. The
// notice after it is for a connection that gave no reply at all.
constexpr const char* kNoTranslationNotice = "翻译失败：翻译服务没有返回译文，请稍后重试";
constexpr const char* kNoAnswerNotice = "翻译失败：没有收到翻译服务的回应，请检查网络后重试";

// The sign as the service computes it, by a hash of its own.
std::string ServiceSign(const std::string& appId, const std::string& utf8Text, const std::string& salt,
                        const std::string& key) {
  // The order of the four parts matters, and the text goes in as plain UTF-8 bytes, not in its
  // percent-encoded form.
  const QByteArray bytes = QByteArray::fromStdString(appId + utf8Text + salt + key);
  return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
}

// A value of a request's query as the service decodes it (bytes, here UTF-8).
QByteArray QueryItem(const std::string& target, const char* name) {
  // Without a question mark find gives npos, npos + 1 is 0, and the whole target is taken as the
  // query. The value is fetched fully encoded and decoded once, so its bytes, line breaks
  // included, come out exactly as they were sent.
  const QUrlQuery query(QString::fromStdString(target.substr(target.find('?') + 1)));
  return QByteArray::fromPercentEncoding(query.queryItemValue(name, QUrl::FullyEncoded).toLatin1());
}

// The service's JSON form of a text: every character past ASCII escaped.
std::string JsonEscaped(const QString& text) {
  std::string json;
  // Walks UTF-16 units, so a character outside the BMP becomes two escapes. Quotes and backslashes
  // are copied as they are, so a text with either would break the JSON.
  for (const QChar c : text) {
    if (c.unicode() < 0x80) json += static_cast<char>(c.unicode());
    else json += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toStdString();
  }
  return json;
}

// Gives each test a translator window, a service on a loopback server and a setup.ini with both
// addresses. The service's settings are in the section "3Lingo", the user's own in "翻译".
// Translations finish on a worker, so a result is only there once the event loop has run.
class LingoTest : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override {
    HostFolder = folder.path();
    WriteLingoSetting("TranslateServiceAddress", server.address());
    WriteLingoSetting("TranslatePageSiteAddress", kPageSite);
    platform::SetShellHook([this](const platform::ShellCall& call) {
      std::lock_guard lock(mutex);
      opened.push_back(call);
      return true;
    });
    platform::ClearShownDialogs();
    OpenWindow();
  }
  void TearDown() override {
    window.reset();
    platform::SetShellHook(nullptr);
    platform::SetDialogScript(nullptr);
    platform::SetMessageBoxScript(nullptr);
  }

  void OpenWindow() {
    // The old window is destroyed first; the reset below alone would create the new one while the
    // old still exists. Tests call this again after changing settings that the window takes over
    // when it opens.
    window.reset();
    window.reset(CreatePluginWindow());
    PluginWindow = window.get();
  }
  void WriteLingoSetting(const char* key, const std::string& value) {
    platform::WriteIni(folder.file("setup.ini"), "3Lingo", key, value);
  }
  // The default "missing" tells a key that was never written from one saved empty.
  std::string Setting(const char* key) { return platform::ReadIni(folder.file("setup.ini"), "翻译", key, "missing"); }
  QWidget* Control(std::string_view name) { return platform::ui::Find(window.get(), name); }
  QPlainTextEdit* Source() { return platform::ui::Find<QPlainTextEdit>(window.get(), "编辑框_原文"); }
  std::string Text(std::string_view name) { return platform::ui::Text(Control(name)); }
  void SetText(std::string_view name, std::string_view text) { platform::ui::SetText(Control(name), text); }
  void Click(std::string_view name) { platform::ui::Find<QAbstractButton>(window.get(), name)->click(); }
  // Clicks only when the state differs, so the option changes through the same handler as for a
  // user.
  void Tick(std::string_view name, bool ticked) {
    if (platform::ui::Find<QAbstractButton>(window.get(), name)->isChecked() != ticked) Click(name);
  }
  QComboBox* Combo(std::string_view name) { return platform::ui::Find<QComboBox>(window.get(), name); }
  // The label's text is the only sign of a running translation that the tests use.
  bool Busy() { return Text("透明标签2") == "正在翻译中，请耐心等候..."; }
  // Runs one translation to its end (the busy text goes).
  void Translate(std::string_view text, int milliseconds = 10000) {
    SetText("编辑框_原文", text);
    Click("按钮3");
    // The click itself must set the busy text. The result cannot have removed it yet, because the
    // event loop has not run since.
    EXPECT_TRUE(Busy());
    ASSERT_TRUE(WaitUntil([&] { return !Busy(); }, milliseconds));
  }
  // The event goes straight to the source box and is handled before this returns, so the window
  // needs neither to be shown nor to have the focus.
  void SendKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QCoreApplication::sendEvent(Source(), &press);
  }
  void SendFocus(QEvent::Type type) {
    QFocusEvent focus(type);
    QCoreApplication::sendEvent(Source(), &focus);
  }
  QColor SourceColour() {
    // A style sheet's colours enter the palette only when the widget is polished, which a window
    // that was not shown may not have been.
    Source()->ensurePolished();
    return Source()->palette().color(QPalette::Text);
  }
  std::string LastTarget() { return server.requests().empty() ? "" : server.requests().back().target; }
  std::vector<platform::ShellCall> Opened() {
    // The shell hook fills the list under the same mutex; callers get a copy.
    std::lock_guard lock(mutex);
    return opened;
  }

  // Read on each request, so a test changes the service's answer by assigning to it between
  // translations. Declared before the server, it is destroyed after it.
  std::string answer = kTwoTranslations;
  LoopbackServer server{[this](const testsupport::RawRequest&) { return LoopbackServer::Answer(answer, "application/json"); }};
  std::mutex mutex;
  std::vector<platform::ShellCall> opened;
  std::unique_ptr<QWidget> window;
};

}  // namespace

TEST_F(LingoTest, OpensWithLanguagesPlaceholderAndAReadOnlyResult) {
  EXPECT_EQ(platform::FromQString(window->windowTitle()), "整句翻译");
  // The source box has one entry more, "自动检测" at index 0, so a language's index there is one
  // higher than in the target box: Chinese is 1 there and 0 here.
  ASSERT_EQ(Combo("组合框1")->count(), 17);
  ASSERT_EQ(Combo("组合框2")->count(), 16);
  EXPECT_EQ(Combo("组合框1")->currentIndex(), 0);
  EXPECT_EQ(Text("组合框1"), "自动检测");
  EXPECT_EQ(Text("组合框2"), "英语");
  EXPECT_EQ(Text("编辑框_原文"), kSourcePlaceholder);
  EXPECT_EQ(SourceColour(), QColor(0x80, 0x80, 0x80));
  EXPECT_TRUE(platform::ui::Find<QPlainTextEdit>(window.get(), "编辑框_结果")->isReadOnly());
  // isHidden tells the frame's own state; isVisible would be false in any case, since the window
  // itself is not shown.
  EXPECT_TRUE(Control("外形框EX1")->isHidden());
  Click("超级按钮EX1");
  EXPECT_FALSE(Control("外形框EX1")->isHidden());
  Click("超级按钮EX1");
  EXPECT_TRUE(Control("外形框EX1")->isHidden());
  EXPECT_EQ(platform::ui::Find<QLineEdit>(window.get(), "编辑框_密钥")->echoMode(), QLineEdit::Password);
}

// With the option on, each translation is followed by its source line, and a blank line parts the
// entries. Both lines fit one piece, so two translations make two requests.
TEST_F(LingoTest, TranslationsOneBelowTheOtherOrSideBySide) {
  struct Case {
    bool sideBySide;
    const char* result;
  };
  const Case cases[] = {
      {false, "苹果\r\n\r\n早上好"},
      {true, "苹果\r\napple\r\n\r\n早上好\r\ngood morning"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sideBySide);
    Tick("选择框2", c.sideBySide);
    Translate("apple\r\ngood morning");
    EXPECT_EQ(Text("编辑框_结果"), c.result);
    EXPECT_EQ(Text("透明标签2"), "");
  }
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].header("apikey"), "73518846225170413");
}

TEST_F(LingoTest, ChineseTextGoesAsUtf8WithTheSignTheServiceComputes) {
  Combo("组合框1")->setCurrentIndex(1);
  Combo("组合框2")->setCurrentIndex(15);
  Translate("苹果 a&b\r\n你好");
  // The sign is taken over the UTF-8 bytes of the text, whereas the box holds GBK. In the query
  // each byte is percent-encoded, even plain letters: "a" goes as %61, and the line break as
  // %0D%0A.
  const std::string utf8 = platform::GbkToUtf8("苹果 a&b\r\n你好");
  EXPECT_EQ(LastTarget(),
            "/api/trans/vip/translate?q=%E8%8B%B9%E6%9E%9C%20%61%26%62%0D%0A%E4%BD%A0%E5%A5%BD"
            "&from=zh&to=el&appid=73518846225170413&salt=8072913546&sign=" +
                ServiceSign("73518846225170413", utf8, "8072913546", "kP7mZq2LdW9sYf4TnBc8"));

  // The built-in credentials and the salt are settings.
  WriteLingoSetting("TranslateAppId", "111");
  WriteLingoSetting("TranslateSecretKey", "builtinkey");
  WriteLingoSetting("TranslateSalt", "42");
  OpenWindow();
  // Index 16 is the last source language and gives from=el; the same language was index 15 in the
  // target box above.
  Combo("组合框1")->setCurrentIndex(16);
  Combo("组合框2")->setCurrentIndex(0);
  Translate("x");
  EXPECT_EQ(LastTarget(), "/api/trans/vip/translate?q=%78&from=el&to=zh&appid=111&salt=42&sign=" +
                              ServiceSign("111", "x", "42", "builtinkey"));
  EXPECT_EQ(server.requests().back().header("apikey"), "111");
}

TEST_F(LingoTest, AnswersWithoutATranslationShowTheServiceMessageOrAFailureNotice) {
  struct Case {
    std::string answer;
    const char* result;
  };
  const Case cases[] = {
      {kSignError, "签名错误"},
      {R"({"error_code":"52003","errMsg":"UNAUTHORIZED USER"})", "UNAUTHORIZED USER"},
      // A translation into a script GBK lacks arrives as question marks: nothing shows.
      {R"({"from":"en","to":"th","trans_result":[{"src":"cat","dst":"\u0e41\u0e21\u0e27"}]})", ""},
      {"<html>gateway</html>", kNoTranslationNotice},
      {"", kNoTranslationNotice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // An old result must be gone even where the new one is empty, as for the Thai answer.
    SetText("编辑框_结果", "earlier");
    answer = c.answer;
    Translate("apple");
    EXPECT_EQ(Text("编辑框_结果"), c.result);
  }
  // No service at all: no answer is no translation.
  WriteLingoSetting("TranslateServiceAddress", "http://127.0.0.1:1");
  SetText("编辑框_结果", "earlier");
  Translate("apple");
  EXPECT_EQ(Text("编辑框_结果"), kNoAnswerNotice);
}

// A piece that fails in any way ends the translation: the box shows the translations of the
// pieces before it, then what the service said, or a notice that it said nothing useful.
TEST_F(LingoTest, AFailedPieceKeepsTheTranslationsBeforeItAndShowsTheFailure) {
  // "apple\r\nno pear" has 5 + 2 + 7 = 14 bytes, over the limit of 10, so it goes as "apple" and
  // "no pear". "no pear" alone fits one piece.
  WriteLingoSetting("TranslateMaxTextBytes", "10");
  // Bounds the wait in the case that goes silent after its headers, well within the ten seconds
  // Translate allows.
  WriteLingoSetting("HttpIdleTimeout", "1");
  OpenWindow();
  using Failure = std::function<void(testsupport::AnswerStream&)>;
  struct Case {
    const char* what;
    Failure fail;
    const char* notice;
  };
  // Turns a ready answer into a failure function; the text is copied into the lambda, so the table
  // can outlive the temporary it came from.
  auto answering = [](std::string raw) { return [raw](testsupport::AnswerStream& stream) { stream.send(raw); }; };
  const Case cases[] = {
      {"status 500, no body", answering(LoopbackServer::Answer("", "text/html", "HTTP/1.1 500 Internal Server Error")),
       kNoTranslationNotice},
      {"an HTML page", answering(LoopbackServer::Answer("<html><body>busy</body></html>")), kNoTranslationNotice},
      {"an empty list", answering(LoopbackServer::Answer(R"({"trans_result":[]})", "application/json")),
       kNoTranslationNotice},
      {"the service's message", answering(LoopbackServer::Answer(kSignError, "application/json")), "签名错误"},
      {"headers, then silence",
       [](testsupport::AnswerStream& stream) {
         // Promises 500 bytes and sends only a few, so the translator goes on waiting for the
         // rest.
         stream.send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 500\r\n\r\n{\"from\":");
         // Holds the connection open without sending until sleep returns false; returning at once
         // would test a closed connection instead.
         while (stream.sleep(std::chrono::milliseconds(20))) {
         }
       },
       kNoTranslationNotice},
      {"closed, no reply", [](testsupport::AnswerStream&) {}, kNoAnswerNotice},
  };
  // Called by the server's responder through a reference; it is set before each pair of
  // translations, while no request is running.
  Failure failure;
  server.setStreamResponder([&](const testsupport::RawRequest& request, testsupport::AnswerStream& stream) {
    // Only the piece "apple" gets a translation. The other text used below, "no pear", runs into
    // the current failure.
    if (QueryItem(request.target, "q") == "apple") {
      stream.send(LoopbackServer::Answer(R"({"to":"zh","trans_result":[{"src":"apple","dst":"\u82f9\u679c"}]})"));
    } else {
      failure(stream);
    }
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    failure = c.fail;
    Translate("apple\r\nno pear");  // two pieces: the second fails
    EXPECT_EQ(Text("编辑框_结果"), std::string("苹果\r\n\r\n") + c.notice);
    Translate("no pear");  // one piece: the notice alone
    EXPECT_EQ(Text("编辑框_结果"), c.notice);
  }
}

// A long text goes in pieces of whole lines to a service as strict as a real one: it refuses
// request lines over 64 KB and checks each piece's sign.
TEST_F(LingoTest, ALongTextGoesInSignedPiecesOfWholeLines) {
  constexpr size_t kPieceBytes = 2000;
  WriteLingoSetting("TranslateMaxTextBytes", std::to_string(kPieceBytes));
  OpenWindow();
  server.setResponder([](const testsupport::RawRequest& request) {
    // Percent-encoding makes three characters of a byte, so a piece of 2000 bytes gives a query
    // text of 6000, far below 65,536. The whole text in one request would be refused here.
    if (request.target.size() > 64 * 1024) return LoopbackServer::Answer("", "text/html", "HTTP/1.1 414 URI Too Long");
    const QByteArray q = QueryItem(request.target, "q");
    // A piece signed for other bytes than it carries gets the error answer, which would then show
    // up in the result.
    if (QueryItem(request.target, "sign").toStdString() !=
        ServiceSign("73518846225170413", q.toStdString(), "8072913546", "kP7mZq2LdW9sYf4TnBc8"))
      return LoopbackServer::Answer(kSignError, "application/json");
    std::string list;
    // Splits at the line feed and trims the carriage return away. Blank lines get no entry, as
    // entries and lines must match up in the expected result.
    for (const QByteArray& line : q.split('\n')) {
      const QString text = QString::fromUtf8(line).trimmed();
      if (text.isEmpty()) continue;
      if (!list.empty()) list += ",";
      list += R"({"src":")" + JsonEscaped(text) + R"(","dst":"\u8bd1\uff1a)" + JsonEscaped(text) + R"("})";
    }
    return LoopbackServer::Answer(R"({"from":"zh","to":"en","trans_result":[)" + list + "]}", "application/json");
  });

  // 5,000 lines, one of them longer than a piece and not cut evenly by its characters.
  std::string text;
  std::vector<std::string> translations;
  // One letter and 1000 characters make 2001 bytes in GBK but 3001 in UTF-8, the form the limit
  // counts.
  std::string longLine = "x";
  for (int i = 0; i < 1000; ++i) longLine += "中";
  for (int i = 0; i < 5000; ++i) {
    const std::string line = i == 2500 ? longLine : "第" + std::to_string(i) + "行 line";
    text += (i ? "\r\n" : "") + line;
    // The long line is skipped here because it yields two translations; they are put in at its
    // place below.
    if (i != 2500) translations.push_back("译：" + line);
  }
  // The long line goes in two pieces, cut between characters: 1 + 666 * 3 bytes fill the first.
  const size_t cut = 1 + 666 * 2;
  translations.insert(translations.begin() + 2500, {"译：" + longLine.substr(0, cut), "译：" + longLine.substr(cut)});
  SetText("编辑框_原文", text);
  Click("按钮3");
  ASSERT_TRUE(WaitUntil([&] { return !Busy(); }, 30000));
  std::string expected;
  for (const std::string& translation : translations) expected += (expected.empty() ? "" : "\r\n\r\n") + translation;
  EXPECT_EQ(Text("编辑框_结果"), expected);

  const auto requests = server.requests();
  // The text comes to roughly 87,000 UTF-8 bytes, which at 2000 a piece takes more than 40
  // requests.
  EXPECT_GT(requests.size(), 40u);
  QByteArray sent;
  for (const auto& request : requests) {
    const QByteArray q = QueryItem(request.target, "q");
    EXPECT_LE(q.size(), static_cast<qsizetype>(kPieceBytes));
    // Decoding half a character gives a replacement character, so the bytes would differ after the
    // round trip.
    EXPECT_EQ(QString::fromUtf8(q).toUtf8(), q);  // no character cut in two
    sent += q;
  }
  // Line breaks at which the text was cut are not sent, so both sides are compared without them.
  EXPECT_EQ(sent.replace("\r\n", ""), QByteArray::fromStdString(platform::GbkToUtf8(text)).replace("\r\n", ""));
}

// With CR LF, "aaa" and "bbb" need 3 + 2 + 3 = 8 bytes and part at a limit of 7; with a bare LF
// they need 7 and stay together. A line over the limit is cut by itself and not joined to the line
// before: "ab" goes alone, then the 13 bytes of "中中中中x" go as 6 and 7. A single character is sent
// even when the limit is smaller than it, since otherwise nothing would move on.
TEST(TranslationPieces, CutAtLineBreaksOrBetweenCharacters) {
  struct Case {
    std::string text;
    size_t maxBytes;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", 6, {"a\r\nb\r\n"}},  // a text that fits goes as it is
      {"", 6, {""}},
      {"aaa\r\nbbb\r\nccc", 8, {"aaa\r\nbbb", "ccc"}},
      {"aaa\r\nbbb\r\nccc", 7, {"aaa", "bbb", "ccc"}},
      {"aaa\nbbb\nccc", 7, {"aaa\nbbb", "ccc"}},
      {"a\r\n\r\n\r\n\r\n\r\nb", 4, {"a\r\n", "b"}},  // blank lines are lines, a piece of them alone is left out
      // Limits count UTF-8: 中 is three bytes there.
      {"中中\r\nab", 6, {"中中", "ab"}},
      {"中中中中", 7, {"中中", "中中"}},
      {"ab\r\n中中中中x", 8, {"ab", "中中", "中中x"}},
      {"中中", 2, {"中", "中"}},  // one character at least
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Readable(c.text) + " / " + std::to_string(c.maxBytes));
    EXPECT_EQ(TranslationPieces(c.text, c.maxBytes), c.pieces);
  }
}

// A translation or a service message of one giant word, a giant line, or an answer of a great
// many entries leaves the window served: the box takes the result in steps, shows a giant line
// unwrapped, and a line past the bound cut, saying so. The automatic copy has the whole result.
TEST_F(LingoTest, AGiantResultLeavesTheWindowServed) {
  window->show();  // a hidden box lays nothing out
  answer = kSignError;
  Translate("apple");
  testsupport::Pump(20);  // a line shown, wrapping
  // Turned on after the first short translation, so the clipboard holds each giant result whole,
  // even where the box shows it cut.
  Tick("选择框1", true);
  struct Case {
    const char* what;
    std::string answer;
    std::string shown;
    std::string copied;
    bool unwrapped;
  };
  // The word of 200,000 bytes stays under the display bound of 262,144, so it is shown whole but
  // unwrapped. The line of 4 MB is over it and is cut as well.
  const std::string word(200000, 'a'), line(4 << 20, 'a');
  std::string entries = R"({"from":"en","to":"zh","trans_result":[)", translations;
  // Many short lines: the case comes last, so the box must also return from no wrapping to
  // wrapping at its width.
  for (int i = 0; i < 300000; ++i) {
    entries += std::string(i ? "," : "") + R"({"src":"line","dst":"\u884c)" + std::to_string(i) + R"("})";
    translations += (i ? "\r\n\r\n行" : "行") + std::to_string(i);
  }
  entries += "]}";
  const std::string cut = line.substr(0, 262144) + "……（此行过长，只显示了前262144字节）";
  const Case cases[] = {
      {"a giant word", R"({"from":"zh","to":"en","trans_result":[{"src":"x","dst":")" + word + R"("}]})", word, word, true},
      {"a giant message", R"({"error_code":"54001","errMsg":")" + word + R"("})", word, word, true},
      {"a line of 4 MB", R"({"from":"zh","to":"en","trans_result":[{"src":"x","dst":")" + line + R"("}]})", cut, line, true},
      {"300,000 entries", entries, translations, translations, false},
  };
  auto* box = platform::ui::Find<QPlainTextEdit>(window.get(), "编辑框_结果");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied before each case, so a copy left by the case before cannot pass for this one's.
    platform::SetClipboardText("");
    answer = c.answer;
    // Counts the edits of the result box's document; a result set in one go would make only a few.
    int changes = 0;
    const QMetaObject::Connection counting =
        QObject::connect(box->document(), &QTextDocument::contentsChange, [&] { ++changes; });
    Translate("x", 60000);
    QObject::disconnect(counting);
    EXPECT_EQ(box->lineWrapMode(), c.unwrapped ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(Text("编辑框_结果") == c.shown) << Text("编辑框_结果").size();
    EXPECT_TRUE(platform::ClipboardText() == c.copied);
    // Only the 300,000 entries show more than a million bytes. The line of 4 MB does not get here,
    // as its shown form is cut to about 262,000.
    if (c.shown.size() > 1000000) {
      EXPECT_GT(changes, 10);  // in steps
    }
  }
}

// The second argument bounds a line, the third a step. A step closes at the first line break once
// it has reached its size, so it may run over: at 4, "\r\n" is too short and takes "cd\r\n" too,
// which makes 6. The line break does not count towards the line's bound, and a cut keeps whole
// characters: "a中文" keeps 3 bytes, since 文 would make 5.
TEST(ShownResultSteps, WholeLinesWithOverlongOnesCut) {
  const std::string notice = "……（此行过长，只显示了前4字节）";
  struct Case {
    std::string result;
    size_t stepBytes;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"", 8, {""}},
      {"ab\r\n\r\ncd", 100, {"ab\r\n\r\ncd"}},
      {"ab\r\n\r\ncd\r\nef", 4, {"ab\r\n", "\r\ncd\r\n", "ef"}},  // steps end after a line break
      {"abcdef\r\ngh", 100, {"abcd" + notice + "\r\ngh"}},
      {"a中文\nb", 100, {"a中" + notice + "\nb"}},  // not in the middle of a character
      {"中文字", 100, {"中文" + notice}},
      {"abcd\r\n", 100, {"abcd\r\n"}},  // at the bound
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Readable(c.result));
    EXPECT_EQ(ShownResultSteps(c.result, 4, c.stepBytes), c.steps);
  }
}

TEST(TranslationResult, CutsTheAnswer) {
  struct Case {
    std::string answer;
    bool sideBySide;
    std::string result;
  };
  // Puts a list of entries into the frame of a whole answer, so a case shows only what differs.
  auto entries = [](const std::string& list) { return R"({"from":"en","to":"th","trans_result":[)" + list + "]}"; };
  // Text of only question marks and blanks counts as nothing to show, but "why?" has letters and
  // stays. Side by side the source line counts as well: "?" above "cat" is shown, while "?" above
  // an empty source is not.
  const Case cases[] = {
      {entries(R"({"src":"one","dst":"\u4e00"})"), false, "一"},
      {entries(R"({"src":"one","dst":"\u4e00"})"), true, "一\r\none"},
      // A script GBK lacks arrives as question marks: nothing shows.
      {entries(R"({"src":"cat","dst":"\u0e41\u0e21\u0e27"})"), false, ""},
      {entries(R"({"src":"a b","dst":"\u0e41 \u0e21"})"), false, ""},
      {entries(R"({"src":"","dst":"?"})"), true, ""},
      {entries(R"({"src":"why","dst":"why?"})"), false, "why?"},
      {entries(R"({"src":"cat","dst":"\u0e41"})"), true, "?\r\ncat"},
      // Letter case of the list's name does not matter; escapes below 0xFF stay.
      {R"({"from":"en","to":"fra","TRANS_RESULT":[{"src":"cafe","dst":"caf\u00e9"}]})", false, "caf\\u00e9"},
      {entries(""), false, "翻译失败：翻译服务没有返回译文，请稍后重试"},
      {entries("{\"error\":1}"), false, "翻译失败：翻译服务没有返回译文，请稍后重试"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(TranslationResult(c.answer, c.sideBySide), c.result) << Readable(TranslationResult(c.answer, c.sideBySide));
  }
}

// Only a small u starts an escape, and its four hex digits may be in either case. In the raw
// string with two backslashes the first stays as text and the second opens the escape, which
// leaves one backslash before 中. A surrogate pair gives a single question mark, as does half of
// one.
TEST(UnescapeUnicode, ReplacesEscapesOfFourHexDigits) {
  struct Case {
    std::string text;
    std::string result;
  };
  const Case cases[] = {
      {R"(\u4f60\u597d)", "你好"},
      {R"(a\u4E2Db)", "a中b"},
      {R"(\uff0c\u3002)", "，。"},
      {R"(\u0041\u00e9\u00fe)", R"(\u0041\u00e9\u00fe)"},  // below 0xFF: as written
      {R"(\u4f6)", R"(\u4f6)"},
      {R"(\u4f6g\u)", R"(\u4f6g\u)"},
      {R"(\U4f60 \x4f60 u4f60)", R"(\U4f60 \x4f60 u4f60)"},
      {R"(\\u4e2d)", "\\中"},
      {R"(\u0e01)", "?"},        // Thai: GBK lacks it
      {R"(\ud83d\ude00!)", "?!"},  // one character outside the BMP
      {R"(\ud83d)", "?"},        // half a pair
      {"中文", "中文"},
      {"乗u4e2d", "乗u4e2d"},    // the second byte of 乗 is a backslash, but only in GBK
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Readable(c.text));
    EXPECT_EQ(UnescapeUnicode(c.text), c.result) << Readable(UnescapeUnicode(c.text));
  }
}

// The credentials shown in the boxes are not those the request carries. A test that expects the
// shown pair in a request would fail, even though nothing was saved.
TEST_F(LingoTest, EmptyCredentialSettingsShowOneDefaultAndRequestWithTheOther) {
  EXPECT_EQ(Text("编辑框_APPID"), "48297153360728146");
  EXPECT_EQ(Text("编辑框_密钥"), "Hj3VuE6rKa1NxQ5oMy0D");
  Translate("x");
  EXPECT_EQ(LastTarget(), "/api/trans/vip/translate?q=%78&from=auto&to=en&appid=73518846225170413&salt=8072913546&sign=" +
                              ServiceSign("73518846225170413", "x", "8072913546", "kP7mZq2LdW9sYf4TnBc8"));
}

TEST_F(LingoTest, SavedCredentialsAreUsedKeptAndGiveBack) {
  Click("超级按钮EX1");
  SetText("编辑框_APPID", "20240001");
  SetText("编辑框_密钥", "mySecret");
  Tick("选择框2", true);
  Click("按钮2");
  // Saving also closes the settings frame that the first click opened.
  EXPECT_TRUE(Control("外形框EX1")->isHidden());
  EXPECT_EQ(Setting("APPID"), "20240001");
  EXPECT_EQ(Setting("KEY"), "mySecret");
  EXPECT_EQ(Setting("是否开启对照"), "1");
  // This option was not clicked, so its "0" comes from the save button, which writes both options
  // along with the credentials.
  EXPECT_EQ(Setting("是否自动复制"), "0");
  struct stat info {};
  ASSERT_EQ(::stat(platform::NativePath(folder.file("setup.ini")).c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: once a user's key is stored,
  // only the owner may read and write the file.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  Translate("x");
  EXPECT_EQ(LastTarget(), "/api/trans/vip/translate?q=%78&from=auto&to=en&appid=20240001&salt=8072913546&sign=" +
                              ServiceSign("20240001", "x", "8072913546", "mySecret"));

  // A window opened later shows and uses them; the options come ticked.
  OpenWindow();
  EXPECT_EQ(Text("编辑框_APPID"), "20240001");
  EXPECT_EQ(Text("编辑框_密钥"), "mySecret");
  EXPECT_TRUE(platform::ui::Find<QAbstractButton>(window.get(), "选择框2")->isChecked());
  EXPECT_FALSE(platform::ui::Find<QAbstractButton>(window.get(), "选择框1")->isChecked());

  // Empty boxes, or the shown defaults, go back to the built-in credentials.
  for (const auto& [appId, key] : {std::pair{"", ""}, std::pair{"48297153360728146", "Hj3VuE6rKa1NxQ5oMy0D"}}) {
    // Runs once with empty boxes and once with the shown defaults. Both must be saved as empty
    // values, so the boxes show the defaults again and the requests carry the built-in pair.
    SetText("编辑框_APPID", appId);
    SetText("编辑框_密钥", key);
    Click("按钮2");
    EXPECT_EQ(Text("编辑框_APPID"), "48297153360728146");
    EXPECT_EQ(Text("编辑框_密钥"), "Hj3VuE6rKa1NxQ5oMy0D");
    EXPECT_EQ(Setting("APPID"), "");
    EXPECT_EQ(Setting("KEY"), "");
    Translate("x");
    // The ampersands on both sides make sure that the whole value matches and not just a part of a
    // longer one.
    EXPECT_NE(LastTarget().find("&appid=73518846225170413&"), std::string::npos);
  }
}

TEST_F(LingoTest, AUserKeyAlreadyInTheFileMakesItOwnerOnly) {
  const std::string setup = platform::NativePath(folder.file("setup.ini"));
  platform::WriteIni(folder.file("setup.ini"), "翻译", "KEY", "earlierSecret");
  // The mode is widened after the key has been written and before the window opens, so the check
  // below sees what opening does.
  ASSERT_EQ(::chmod(setup.c_str(), 0644), 0);
  // Nothing is clicked or saved afterwards: opening the window alone must narrow 0644 to 0600 and
  // leave the key as it was.
  OpenWindow();
  struct stat info {};
  ASSERT_EQ(::stat(setup.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(Text("编辑框_密钥"), "earlierSecret");
  EXPECT_EQ(Setting("KEY"), "earlierSecret");
}

TEST_F(LingoTest, OptionsAreWrittenWhenClicked) {
  Click("选择框1");
  Click("选择框2");
  EXPECT_EQ(Setting("是否自动复制"), "1");
  EXPECT_EQ(Setting("是否开启对照"), "1");
  Click("选择框2");
  EXPECT_EQ(Setting("是否开启对照"), "0");
  EXPECT_EQ(Setting("APPID"), "missing");  // only the option itself
}

TEST_F(LingoTest, TheResultIsCopiedWhenAsked) {
  // A marker on the clipboard shows that, with the option off, a translation leaves it alone.
  platform::SetClipboardText("before");
  Translate("apple\r\ngood morning");
  EXPECT_EQ(platform::ClipboardText(), "before");
  Tick("选择框1", true);
  Translate("apple\r\ngood morning");
  EXPECT_EQ(platform::ClipboardText(), "苹果\r\n\r\n早上好");
}

// The grey hint is real text in the box, so it has to be taken out when the focus comes and put
// back when it leaves an empty box. Typed text must survive the same two steps, in black.
TEST_F(LingoTest, ThePlaceholderGoesOnFocusAndComesBackWhenEmpty) {
  SendFocus(QEvent::FocusIn);
  EXPECT_EQ(Text("编辑框_原文"), "");
  EXPECT_EQ(SourceColour(), QColor(0, 0, 0));
  SendFocus(QEvent::FocusOut);
  EXPECT_EQ(Text("编辑框_原文"), kSourcePlaceholder);
  EXPECT_EQ(SourceColour(), QColor(0x80, 0x80, 0x80));

  SendFocus(QEvent::FocusIn);
  SetText("编辑框_原文", "typed");
  SendFocus(QEvent::FocusOut);
  SendFocus(QEvent::FocusIn);
  EXPECT_EQ(Text("编辑框_原文"), "typed");
  EXPECT_EQ(SourceColour(), QColor(0, 0, 0));
}

// An empty box, or one showing the grey hint, has nothing to translate: nothing is sent.
TEST_F(LingoTest, TheGreyHintIsNeverSent) {
  // Must still be there at the end: a refused translation does not even empty the result box.
  SetText("编辑框_结果", "earlier");
  Click("按钮3");
  SendKey(Qt::Key_T, Qt::ControlModifier);
  SendFocus(QEvent::FocusIn);
  Click("按钮3");  // focus in emptied the box
  // Ctrl+Q on the emptied box must not bring anything back that the following Ctrl+T could send.
  SendKey(Qt::Key_Q, Qt::ControlModifier);
  SendKey(Qt::Key_T, Qt::ControlModifier);
  EXPECT_FALSE(Busy());
  // Gives a request sent by mistake the time to reach the server before the list is checked.
  testsupport::Pump(200);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(Text("编辑框_结果"), "earlier");

  // Shows that the same window does send once there is real text; without it, a window that never
  // sends would pass.
  Translate("apple");
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(LingoTest, CtrlTTranslatesOnTheWorkerAndCtrlQEmptiesTheBox) {
  // A slow service: the key returns at once, the result comes later.
  server.setStreamResponder([this](const testsupport::RawRequest&, testsupport::AnswerStream& stream) {
    if (stream.sleep(std::chrono::milliseconds(300))) stream.send(LoopbackServer::Answer(answer, "application/json"));
  });
  SetText("编辑框_原文", "apple\r\ngood morning");
  SendKey(Qt::Key_T, Qt::ControlModifier);
  // The service waits 300 ms, so the busy text and the emptied result box show that the key press
  // returned without waiting for the answer.
  EXPECT_TRUE(Busy());
  EXPECT_EQ(Text("编辑框_结果"), "");
  ASSERT_TRUE(WaitUntil([&] { return !Busy(); }));
  EXPECT_EQ(Text("编辑框_结果"), "苹果\r\n\r\n早上好");
  EXPECT_EQ(server.requests().size(), 1u);

  // Held keys and other combinations do nothing of the kind.
  SendKey(Qt::Key_T, Qt::ControlModifier, /*autoRepeat=*/true);
  SendKey(Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
  SendKey(Qt::Key_Q, Qt::AltModifier);
  // Longer than the service's delay of 300 ms, so a translation started by one of these keys would
  // have reached the server by now.
  testsupport::Pump(400);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(Text("编辑框_原文"), "apple\r\ngood morning");

  SendKey(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(Text("编辑框_原文"), "");
}

TEST_F(LingoTest, ANewerTranslationReplacesOneStillRunning) {
  server.setStreamResponder([](const testsupport::RawRequest& request, testsupport::AnswerStream& stream) {
    // Recognised by the percent-encoded word, since the query carries letters in that form too.
    const bool first = request.target.find("q=%66%69%72%73%74") != std::string::npos;  // "first"
    const std::string body = first ? R"({"to":"zh","trans_result":[{"src":"first","dst":"one"}]})"
                                   : R"({"to":"zh","trans_result":[{"src":"second","dst":"two"}]})";
    // The first answer is held back for 600 ms and the second is sent at once, so the older one
    // would arrive last. If the connection ends during the wait, nothing is sent.
    if (stream.sleep(std::chrono::milliseconds(first ? 600 : 0))) stream.send(LoopbackServer::Answer(body));
  });
  SetText("编辑框_原文", "first");
  Click("按钮3");
  // Without this wait the second click could replace the first translation before its request went
  // out, and no late answer would be tested.
  ASSERT_TRUE(WaitUntil([&] { return server.requests().size() == 1; }));
  Translate("second");
  testsupport::Pump(800);  // past the first answer's 600 ms: it must not replace the second
  EXPECT_EQ(Text("编辑框_结果"), "two");
}

// A click while the worker still takes a big answer apart: the window thread goes on serving.
TEST_F(LingoTest, AClickDuringABigAnswerLeavesTheWindowServed) {
  std::string big = R"({"from":"en","to":"zh","trans_result":[)";
  for (int i = 0; i < 20000; ++i) big += std::string(i ? "," : "") + R"({"src":"line","dst":"\u884c"})";
  big += "]}";
  // Set in the server's responder and read by the test's wait, hence atomic.
  std::atomic<bool> bigSent = false;
  server.setStreamResponder([&](const testsupport::RawRequest& request, testsupport::AnswerStream& stream) {
    // The ampersand closes the value, so only the text "big" itself matches.
    if (request.target.find("q=%62%69%67&") != std::string::npos) {  // "big"
      stream.send(LoopbackServer::Answer(big, "application/json"));
      // Returns once the connection is over, which is taken as the sign that the translator has
      // the whole answer.
      while (stream.sleep(std::chrono::milliseconds(1))) {
      }
      bigSent = true;  // read whole: the worker is taking it apart
    } else {
      stream.send(LoopbackServer::Answer(R"({"to":"zh","trans_result":[{"src":"small","dst":"two"}]})"));
    }
  });
  SetText("编辑框_原文", "big");
  Click("按钮3");
  ASSERT_TRUE(WaitUntil([&] { return bigSent.load(); }));

  SetText("编辑框_原文", "small");
  Click("按钮3");
  // Waits for the new result itself and not for the busy text to go, since the old translation may
  // still be at work.
  ASSERT_TRUE(WaitUntil([&] { return Text("编辑框_结果") == "two"; }));
  testsupport::Pump(200);  // room for the old result to come in wrongly
  EXPECT_EQ(Text("编辑框_结果"), "two");
}

TEST_F(LingoTest, SiteAddressesOpenInTheWebPageTranslation) {
  struct Case {
    const char* address;
    const char* query;
  };
  const Case cases[] = {
      {"www.example.com", "http%3A%2F%2Fwww.example.com"},
      {"  shop.example.com/item\r\n", "http%3A%2F%2Fshop.example.com%2Fitem"},
      {"HTTPS://a.example/p?x=1&y=2#top", "HTTPS%3A%2F%2Fa.example%2Fp%3Fx%3D1%26y%3D2%23top"},
      {"http://例子.cn", "http%3A%2F%2F%E4%BE%8B%E5%AD%90.cn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    SetText("编辑框_原文", c.address);
    Click("按钮1");
    ASSERT_FALSE(Opened().empty());
    EXPECT_EQ(Opened().back().kind, "open");
    EXPECT_EQ(Opened().back().target, std::string(kPageSite) + "/transpage?query=" + c.query +
                                          "&source=url&ie=utf8&from=auto&to=zh&render=1");
  }
  // The page is handed to the shell; the translation service is not asked.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(LingoTest, AnImportedTxtFileIsTranslated) {
  const std::string file = folder.file("原文.txt");
  // The count 24 is 5 + 2 + 12 + 1 + 4 and takes in the NUL and "tail"; a plain literal would end
  // at the NUL. The import must stop there as well.
  ASSERT_TRUE(platform::WriteWholeFile(file, std::string("apple\r\ngood morning\0tail", 24)));
  std::string chosen;
  // Reads chosen through a reference, so assigning to it later changes the next answer; while it
  // is empty, the dialog counts as cancelled.
  platform::SetDialogScript([&](const platform::DialogCall&) { return platform::DialogAnswer{chosen}; });

  Click("按钮5");  // cancelled
  testsupport::Pump(100);
  EXPECT_EQ(Text("编辑框_原文"), kSourcePlaceholder);
  EXPECT_TRUE(server.requests().empty());

  chosen = file;
  Click("按钮5");
  ASSERT_TRUE(WaitUntil([&] { return Text("编辑框_原文") == "apple\r\ngood morning"; }));
  EXPECT_EQ(SourceColour(), QColor(0, 0, 0));
  // No button is clicked for this: a successful import starts the translation by itself.
  ASSERT_TRUE(WaitUntil([&] { return Text("编辑框_结果") == "苹果\r\n\r\n早上好"; }));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_NE(LastTarget().find("q=%61%70%70%6C%65%0D%0A%67"), std::string::npos);

  const auto dialogs = platform::ShownDialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1].kind, "open");
  EXPECT_EQ(dialogs[1].title, "请打开要翻译的TXT");
  EXPECT_EQ(dialogs[1].filters, std::vector<std::string>{"TXT文件 (*.txt)"});
  EXPECT_EQ(dialogs[1].owner, window.get());
}

TEST_F(LingoTest, ATxtFilePastTheLimitIsRefusedUnread) {
  WriteLingoSetting("TranslateMaxFileBytes", "100");
  OpenWindow();
  platform::SetMessageBoxScript([](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
  platform::ClearShownMessageBoxes();
  const std::string tooLong = folder.file("长.txt"), fits = folder.file("短.txt");
  // One byte over the limit of 100; the other file has 98 + 2 = 100 and must be accepted.
  ASSERT_TRUE(platform::WriteWholeFile(tooLong, std::string(101, 'a')));
  ASSERT_TRUE(platform::WriteWholeFile(fits, std::string(98, 'b') + "\r\n"));
  std::string chosen = tooLong;
  platform::SetDialogScript([&](const platform::DialogCall&) { return platform::DialogAnswer{chosen}; });

  Click("按钮5");
  ASSERT_TRUE(WaitUntil([] { return !platform::ShownMessageBoxes().empty(); }));
  const auto shown = platform::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "TXT文件过大，只能导入不超过100字节的文件");
  EXPECT_EQ(shown[0].owner, window.get());
  testsupport::Pump(100);
  EXPECT_EQ(Text("编辑框_原文"), kSourcePlaceholder);
  EXPECT_TRUE(server.requests().empty());

  chosen = fits;  // exactly at the limit
  Click("按钮5");
  // Not being busy is also true before the import has begun, so the wait asks for a request as
  // well.
  ASSERT_TRUE(WaitUntil([&] { return !server.requests().empty() && !Busy(); }));
  EXPECT_EQ(Text("编辑框_原文"), std::string(98, 'b') + "\r\n");
  // Still only the box from the refused file.
  EXPECT_EQ(platform::ShownMessageBoxes().size(), 1u);
}

TEST_F(LingoTest, WhatIsNoRegularFileIsRefusedAndTheTypedTextStays) {
  const std::string pipe = folder.file("管道.txt"), directory = folder.file("dir.txt");
  // Opening a pipe to read blocks until a writer comes, and /dev/zero never ends. Both must
  // therefore be refused by their type, since trying to read them would hold the import up for
  // good.
  ASSERT_EQ(::mkfifo(platform::NativePath(pipe).c_str(), 0600), 0);
  ASSERT_TRUE(platform::CreateFolder(directory));
  platform::SetMessageBoxScript([](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
  for (const std::string& chosen : {pipe, directory, std::string("/dev/zero"), folder.file("gone.txt")}) {
    SCOPED_TRACE(chosen);
    platform::ClearShownMessageBoxes();
    platform::SetDialogScript([&](const platform::DialogCall&) { return platform::DialogAnswer{chosen}; });
    SetText("编辑框_原文", "before");
    Click("按钮5");
    ASSERT_TRUE(WaitUntil([] { return !platform::ShownMessageBoxes().empty(); }));
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, "无法读取所选的文件，只能导入普通的TXT文件");
    // Time for a late import to overwrite the typed text, which must not happen.
    testsupport::Pump(50);
    EXPECT_EQ(Text("编辑框_原文"), "before");
    EXPECT_FALSE(Busy());
  }
  EXPECT_TRUE(server.requests().empty());
}

// Files as today's editors write them (UTF-8, with or without a byte order mark) and as older
// ones did (GBK) all import as the program's text.
TEST_F(LingoTest, UtfEightAndGbkTxtFilesImportAsTheSameText) {
  std::string gbk;
  for (int i = 0; i < 3000; ++i) gbk += "第" + std::to_string(i) + "行：你好，世界\r\n";
  const std::string utf8 = platform::GbkToUtf8(gbk);
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  // The literal with the byte order mark is split before "apple" because the a is a hex digit and
  // would be read as part of the \xBF escape.
  const Case cases[] = {
      {"UTF-8", utf8, gbk},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + utf8, gbk},
      {"ASCII with a byte order mark", "\xEF\xBB\xBF" "apple", "apple"},
      {"GBK", gbk, gbk},
      {"ASCII", "apple\r\n", "apple\r\n"},
  };
  std::string chosen;
  platform::SetDialogScript([&](const platform::DialogCall&) { return platform::DialogAnswer{chosen}; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chosen = folder.file("导入.txt");
    ASSERT_TRUE(platform::WriteWholeFile(chosen, c.bytes));
    // None of the imported texts equals "before", so the wait below can tell that the file has
    // come in.
    SetText("编辑框_原文", "before");
    Click("按钮5");
    ASSERT_TRUE(WaitUntil([&] { return Text("编辑框_原文") != "before" && !Busy(); }, 20000));
    EXPECT_TRUE(Text("编辑框_原文") == c.text) << Readable(Text("编辑框_原文").substr(0, 40));
  }
}

// The stand-in site that scripts/run serves checks the sign with a hash of its own.
TEST_F(LingoTest, TranslatesAgainstTheStandInSite) {
  QProcess site;
  site.start("python3", {TL_PRODUCT_SITE, "--setup-ini", QString::fromStdString(platform::NativePath(folder.file("setup.ini")))});
  // The site's first output line is its address. By then it must also have written that address to
  // setup.ini, which the two checks below confirm.
  ASSERT_TRUE(site.waitForReadyRead(10000));
  const std::string address = site.readLine().trimmed().toStdString();
  EXPECT_EQ(platform::ReadIni(folder.file("setup.ini"), "3Lingo", "TranslateServiceAddress"), address);
  EXPECT_EQ(platform::ReadIni(folder.file("setup.ini"), "3Lingo", "TranslatePageSiteAddress"), address);
  OpenWindow();
  Combo("组合框2")->setCurrentIndex(0);
  Tick("选择框2", true);
  Translate("apple\r\ngood morning");
  EXPECT_EQ(Text("编辑框_结果"), "苹果\r\napple\r\n\r\n早上好\r\ngood morning");

  // A right app ID with a wrong key gives a sign the site must refuse; its message then appears in
  // place of a translation.
  SetText("编辑框_APPID", "73518846225170413");
  SetText("编辑框_密钥", "notTheKey");
  Click("按钮2");
  Translate("apple");
  EXPECT_EQ(Text("编辑框_结果"), "签名错误，请检查您的密钥");
  site.kill();
  // Waits for the killed process to end before the QProcess object is destroyed.
  site.waitForFinished(5000);
}
