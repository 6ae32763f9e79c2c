/*
 * Tests the control kit that builds windows from a table and reads and changes their controls by
 * GBK name. Most tests build the same sample window, look a control up with Find, act on it
 * through the kit's functions and compare what the Qt widget then holds. Some effects arrive only
 * when events are served, such as changes posted by workers, timer ticks and the return of line
 * wrapping; those tests use Pump or WaitUntil before they check. The tests therefore need a
 * running QApplication and must work with widgets on its thread.
 */
#include "platform/clipboard.h"
#include "platform/gbk.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinframe.h"
#include "platform/ui/timer.h"
#include "platform/ui/windowthread.h"
#include "tests/support/event_loop.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using platform::ui::Kind;

namespace {

using testsupport::Pump;
using testsupport::WaitUntil;

// Joins the given number of copies; the space is reserved first, as some results pass 200,000
// bytes.
std::string Repeated(std::string_view piece, size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Builds a window with one control of each kind the tests need. It is returned without being
// shown, and the caller owns it together with its child controls.
std::unique_ptr<QWidget> SampleWindow() {
  auto window = std::make_unique<QWidget>();
  // A row gives name, kind, rectangle, text and the name of the parent, with no parent name
  // meaning the window itself. The custom row brings a function that makes its widget, and the
  // timer row has no rectangle but a period of 8000.
  platform::ui::BuildWindow(window.get(), "样例窗口", {400, 300}, {
      {"窗口EX1", Kind::SkinFrame, {0, 0, 400, 30}, "样例标题"},
      {"外形框_首页", Kind::Panel, {10, 40, 380, 250}},
      {"编辑框_搜索", Kind::EditBox, {10, 10, 200, 24}, "初始", "外形框_首页"},
      {"编辑框_网址", Kind::MultiLineEdit, {10, 40, 200, 60}, "", "外形框_首页"},
      {"按钮2", Kind::Button, {220, 10, 80, 24}, "百度搜素", "外形框_首页"},
      {"超级按钮_网址1", Kind::SuperButton, {220, 40, 120, 30}, "官方网站", "外形框_首页"},
      {"标签EX1", Kind::Label, {10, 110, 100, 20}, "网址：", "外形框_首页"},
      {"选择框EX1", Kind::CheckBox, {10, 140, 100, 20}, "自动", "外形框_首页"},
      {"组合框1", Kind::ComboBox, {10, 170, 100, 24}, "", "外形框_首页"},
      {"列表框EX2", Kind::ListBox, {220, 80, 150, 100}, "", "外形框_首页"},
      {"画板1", Kind::Custom, {0, 0, 10, 10}, "", "", nullptr, 0,
       [](QWidget* parent) { return new QLabel(parent); }},
      {"时钟1", Kind::Timer, {}, "", "", nullptr, 8000},
  });
  return window;
}

}  // namespace

TEST(ControlKit, BuildsEveryControlOfTheTableUnderItsName) {
  auto window = SampleWindow();
  EXPECT_EQ(platform::ui::Text(window.get()), "样例窗口");
  EXPECT_EQ(window->size(), QSize(400, 300));
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);  // the skin frame is the title bar

  auto* panel = platform::ui::Find(window.get(), "外形框_首页");
  ASSERT_NE(panel, nullptr);
  auto* edit = platform::ui::Find<QLineEdit>(window.get(), "编辑框_搜索");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->parentWidget(), panel);
  // The position counts from the panel, not from the window: the panel itself sits at 10, 40.
  EXPECT_EQ(edit->geometry(), QRect(10, 10, 200, 24));
  EXPECT_EQ(edit->objectName(), QString::fromUtf8(u8"编辑框_搜索"));
  EXPECT_EQ(platform::ui::ControlName(edit), "编辑框_搜索");
  EXPECT_NE(platform::ui::Find<QPlainTextEdit>(window.get(), "编辑框_网址"), nullptr);
  EXPECT_NE(platform::ui::Find<QToolButton>(window.get(), "超级按钮_网址1"), nullptr);
  EXPECT_NE(platform::ui::Find<QLabel>(window.get(), "画板1"), nullptr);
  // Asking for the wrong type gives null, just like an unknown name, so callers can test for both
  // in one go.
  EXPECT_EQ(platform::ui::Find<QPushButton>(window.get(), "编辑框_搜索"), nullptr);  // wrong type
  EXPECT_EQ(platform::ui::Find(window.get(), "编辑框_无"), nullptr);

  auto* timer = platform::ui::Find<platform::ui::Timer>(window.get(), "时钟1");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Period(), 8000);
}

// A control the window's code relies on and does not have stops the program, naming it.
TEST(ControlKitDeathTest, RequiredControlsAreThereOrStopTheProgram) {
  // This style starts the test program anew for each death check instead of going on in a bare
  // fork, which matters once other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto window = SampleWindow();
  EXPECT_EQ(platform::ui::Require<QLineEdit>(window.get(), "编辑框_搜索"),
            platform::ui::Find<QLineEdit>(window.get(), "编辑框_搜索"));
  EXPECT_NE(platform::ui::Require<platform::ui::Timer>(window.get(), "时钟1"), nullptr);
  // The names are passed in as GBK but must appear in the message as UTF-8. EXPECT_DEATH searches
  // the child's error output for the message.
  const struct {
    std::function<void()> require;
    const char* message;
  } cases[] = {
      {[&] { platform::ui::Require<QLineEdit>(window.get(), "编辑框_无"); },
       reinterpret_cast<const char*>(u8"no QLineEdit named \"编辑框_无\"")},
      {[&] { platform::ui::Require<QPushButton>(window.get(), "编辑框_搜索"); },
       reinterpret_cast<const char*>(u8"no QPushButton named \"编辑框_搜索\"")},
  };
  for (const auto& c : cases) EXPECT_DEATH(c.require(), c.message);
}

TEST(ControlKit, CaptionsAndValuesAreGbkTexts) {
  auto window = SampleWindow();
  // The same Text and SetText serve all these kinds through a plain QWidget pointer, so every kind
  // is read once as built and once after a change.
  const struct {
    const char* name;
    const char* initial;
  } cases[] = {
      {"窗口EX1", "样例标题"}, {"编辑框_搜索", "初始"}, {"编辑框_网址", ""},   {"按钮2", "百度搜素"},
      {"超级按钮_网址1", "官方网站"}, {"标签EX1", "网址："}, {"选择框EX1", "自动"},
  };
  for (const auto& c : cases) {
    QWidget* control = platform::ui::Find(window.get(), c.name);
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(platform::ui::Text(control), c.initial) << c.name;
    platform::ui::SetText(control, "新文字 abc“|”");
    EXPECT_EQ(platform::ui::Text(control), "新文字 abc“|”") << c.name;
  }
  auto* lines = platform::ui::Find<QPlainTextEdit>(window.get(), "编辑框_网址");
  // Lines come back joined by CR LF, as the system's edit boxes give them, whichever was put in.
  for (const char* text : {"第一行\r\n第二行", "第一行\n第二行"}) {
    platform::ui::SetText(lines, text);
    // CR LF must count as one break; taken as two it would give three blocks.
    EXPECT_EQ(lines->blockCount(), 2);
    EXPECT_EQ(platform::ui::Text(lines), "第一行\r\n第二行");
  }

  auto* combo = platform::ui::Find<QComboBox>(window.get(), "组合框1");
  platform::ui::AddItem(combo, "美元");
  platform::ui::AddItem(combo, "人民币");
  // Setting the text of a combo box selects the entry with that text, here the second.
  platform::ui::SetText(combo, "人民币");
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(platform::ui::Text(combo), "人民币");
}

// A line without a break, set or pasted, would cost the wrapping box the square of its length.
TEST(ControlKit, AGiantRunShowsUnwrappedAndComesBackWhole) {
  auto window = SampleWindow();
  window->show();  // a hidden box lays nothing out
  auto* lines = platform::ui::Find<QPlainTextEdit>(window.get(), "编辑框_网址");
  const std::string word = Repeated("a", 200000);
  struct Case {
    const char* name;
    std::string text;
    bool pasted;
    bool wraps;
  };
  // What counts is the longest stretch without a place to break, not the length of the line: 1000
  // characters still wrap and 1001 do not. Blanks and Chinese characters allow a break, so giant
  // lines of them keep wrapping. Commas do not, so 15,000 codes of 14 characters form a single run
  // of 210,000.
  const Case cases[] = {
      {"one giant word set", word, false, false},
      {"codes joined by commas pasted", Repeated("6901234567908,", 15000), true, false},
      {"a giant line among short ones", "短行\r\n" + word + "\r\n短行", true, false},
      {"a run of 1001 characters", Repeated("a", 1001), false, false},
      {"a run of 1000 characters", Repeated("a", 1000), false, true},
      {"a giant line of words", Repeated("phone case ", 20000), true, true},
      {"a giant line of Chinese", Repeated("手机壳", 50000), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from short, wrapped text, so a mode left over from the case before cannot
    // pass for a result.
    platform::ui::SetText(lines, "短行");
    Pump(20);  // laid out and painted, wrapping
    if (c.pasted) {
      platform::SetClipboardText(c.text);
      // With everything selected, the paste replaces the text, and it takes the box's own input
      // path instead of SetText.
      lines->selectAll();
      lines->paste();
    } else {
      platform::ui::SetText(lines, c.text);
    }
    Pump(50);  // room for a wrong change of the wrapping once the change is over
    EXPECT_EQ(lines->lineWrapMode(), c.wraps ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of some 200,000
    // characters.
    EXPECT_TRUE(platform::ui::Text(lines) == c.text);  // the whole text, for copying
    // A second giant text in place of the first.
    platform::ui::SetText(lines, c.text + "b");
    Pump(20);
    EXPECT_TRUE(platform::ui::Text(lines) == c.text + "b");
    // The run gone, lines wrap again.
    platform::ui::SetText(lines, "短行");
    // Wrapping comes back only after events have been served, hence the wait; a check right after
    // SetText could be too early.
    EXPECT_TRUE(WaitUntil([&] { return lines->lineWrapMode() == QPlainTextEdit::WidgetWidth; }));
  }
  // Typing into a run, and undoing it, counts too.
  platform::ui::SetText(lines, Repeated("a", 1000));
  lines->moveCursor(QTextCursor::End);
  lines->insertPlainText("a");
  // One more character makes 1000 + 1 = 1001. Wrapping must already be off here, with no event
  // served in between, or the box would lay out the run wrapped first.
  EXPECT_EQ(lines->lineWrapMode(), QPlainTextEdit::NoWrap);
  lines->undo();
  EXPECT_TRUE(WaitUntil([&] { return lines->lineWrapMode() == QPlainTextEdit::WidgetWidth; }));
}

// Captions come from files and servers (site names, titles, statuses): markup shows as written.
TEST(ControlKit, LabelsAndTitlesShowMarkupAsWritten) {
  auto window = SampleWindow();
  for (const char* name : {"标签EX1", "窗口EX1"}) {
    QWidget* control = platform::ui::Find(window.get(), name);
    ASSERT_NE(control, nullptr) << name;
    auto* label = qobject_cast<QLabel*>(control);
    // The skin frame is not a label itself but holds its title in one, so the child label is
    // measured instead.
    if (!label) label = control->findChild<QLabel*>();
    ASSERT_NE(label, nullptr) << name;
    platform::ui::SetText(control, "x");
    // Measures the single letter first. Read as markup, the second text would be about as wide;
    // written out it has eight characters, well over three times the width.
    const int plainWidth = label->sizeHint().width();
    platform::ui::SetText(control, "<b>x</b>");
    EXPECT_GT(label->sizeHint().width(), 3 * plainWidth) << name;  // the tags are drawn too
  }
}

TEST(ControlKit, ListEntriesKeepTextIconAndItemValue) {
  auto window = SampleWindow();
  auto* list = platform::ui::Find<QListWidget>(window.get(), "列表框EX2");
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(Qt::red);
  // AddItem returns the row of the new entry, and the leading blanks belong to the text and must
  // survive.
  EXPECT_EQ(platform::ui::AddItem(list, "    首   页", icon), 0);
  EXPECT_EQ(platform::ui::AddItem(list, "    汇率换算", {}, 7), 1);
  EXPECT_EQ(platform::ui::ItemText(list, 0), "    首   页");
  EXPECT_FALSE(list->item(0)->icon().isNull());
  EXPECT_EQ(platform::ui::ItemValue(list, 0), 0);
  EXPECT_EQ(platform::ui::ItemValue(list, 1), 7);
  // A missing row gives zero, the same as an entry added without a value, so the result alone does
  // not tell whether the row exists.
  EXPECT_EQ(platform::ui::ItemValue(list, 5), 0);  // no such row
  EXPECT_EQ(platform::ui::ItemText(list, 5), "");
  list->setCurrentRow(1);
  // The text of a list is that of its current row.
  EXPECT_EQ(platform::ui::Text(list), "    汇率换算");

  QListWidget checks;
  // This property is what gives the entries check marks; the sample window's list lacks it and
  // gets none.
  checks.setProperty("checkList", true);
  platform::ui::AddItem(&checks, "谷歌");
  EXPECT_FALSE(platform::ui::IsItemChecked(&checks, 0));
  platform::ui::SetItemChecked(&checks, 0, true);
  EXPECT_TRUE(platform::ui::IsItemChecked(&checks, 0));
  // Many at once: appended after the earlier entries, checkable and unticked like AddItem's.
  const std::vector<std::string> more = {"百度", "淘宝"};
  platform::ui::AddItems(&checks, more);
  ASSERT_EQ(checks.count(), 3);
  EXPECT_EQ(platform::ui::ItemText(&checks, 2), "淘宝");
  // Adding more entries must not clear a tick that is already set.
  EXPECT_TRUE(platform::ui::IsItemChecked(&checks, 0));
  EXPECT_FALSE(platform::ui::IsItemChecked(&checks, 1));
  EXPECT_TRUE(checks.item(2)->flags() & Qt::ItemIsUserCheckable);
  platform::ui::AddItems(list, more);
  EXPECT_EQ(platform::ui::ItemText(list, 3), "淘宝");
  // An invalid value means no check mark at all, whereas an unticked entry would hold a state and
  // draw an empty box.
  EXPECT_EQ(list->item(3)->data(Qt::CheckStateRole), QVariant());  // a plain list has no check marks
}

TEST(ControlKit, SkinFrameReportsMinimiseAndCloseCodes) {
  platform::ui::SkinFrame frame;
  frame.resize(300, 30);
  auto buttons = frame.findChildren<QToolButton*>();
  ASSERT_EQ(buttons.size(), 2);
  // Nobody listens yet (a tool's title bar): buttons that would do nothing are not shown.
  for (QToolButton* button : buttons) EXPECT_TRUE(button->isHidden());
  std::vector<int> codes;
  // Connecting a listener is by itself what brings the two buttons into view.
  QObject::connect(&frame, &platform::ui::SkinFrame::buttonClicked, [&](int code) { codes.push_back(code); });
  // isHidden reports the button's own setting. isVisible would be false in any case, because the
  // frame is never shown.
  for (QToolButton* button : buttons) EXPECT_FALSE(button->isHidden());
  // The buttons are picked by role because the order in which findChildren lists them is not what
  // is under test; minimise is clicked first, so the codes must come as 1, then 2.
  for (QToolButton* button : buttons) {
    if (button->property("role") == "skinMinimise") button->click();
  }
  for (QToolButton* button : buttons) {
    if (button->property("role") == "skinClose") button->click();
  }
  EXPECT_EQ(codes, (std::vector<int>{1, 2}));
}

TEST(ControlKit, TimerPeriodZeroStops) {
  platform::ui::Timer timer;
  int ticks = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.SetPeriod(5);
  EXPECT_TRUE(timer.isActive());
  EXPECT_TRUE(WaitUntil([&] { return ticks >= 2; }, 1000));
  timer.SetPeriod(0);
  EXPECT_FALSE(timer.isActive());
  EXPECT_EQ(timer.Period(), 0);
  // Taken after the stop, since more than two ticks may have passed by then.
  const int stoppedAt = ticks;
  Pump(100);  // twenty periods
  EXPECT_EQ(ticks, stoppedAt);
}

TEST(ControlKit, WorkersPostChangesToTheWindowThread) {
  auto window = SampleWindow();
  auto* edit = platform::ui::Find<QLineEdit>(window.get(), "编辑框_搜索");
  // Atomic, because these flags are shared between the worker and the window thread.
  std::atomic<bool> ranOnWindowThread{false};
  std::atomic<bool> posted{false};
  std::thread worker([&] {
    platform::ui::PostText(edit, "来自工作线程");
    platform::ui::OnWindowThread([&] { ranOnWindowThread = platform::ui::IsWindowThread(); });
    posted = true;  // the worker did not wait for the window thread
  });
  // No events are served during the join, so a post that waited for the window thread would hang
  // here.
  worker.join();
  EXPECT_TRUE(posted);
  EXPECT_EQ(platform::ui::Text(edit), "初始");  // nothing ran before the loop
  EXPECT_TRUE(WaitUntil([&] { return ranOnWindowThread.load(); }, 1000));
  // The text was posted before the flag's change, so it must be in place once the flag is set.
  EXPECT_EQ(platform::ui::Text(edit), "来自工作线程");
}

TEST(ControlKit, PostedChangeIsDroppedWhenTheControlIsGone) {
  auto window = SampleWindow();
  QWidget* edit = platform::ui::Find(window.get(), "编辑框_搜索");
  std::atomic<bool> ran{false};
  // Naming the control ties the change to its lifetime; the worker is done before the window goes,
  // so the pointer is still valid when it is passed.
  std::thread worker([&] { platform::ui::OnWindowThread(edit, [&] { ran = true; }); });
  worker.join();
  // Destroys the control while the change is still queued. Serving events next would run a change
  // that had been kept.
  window.reset();
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran);
}
