#include "plugins/lingo/translator.h"

#include "common/codepage.h"
#include "common/httprequest.h"
#include "common/text.h"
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
#include "plugins/textarray/textarray.h"

#include <QAbstractButton>
#include <QByteArrayView>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const std::string_view kSourcePlaceholder =
    "输入要翻译的文本并点击“翻译”按钮即可将翻译结果显示\r\n输入网址并点击“翻译网站”即可翻译指定网站\r\n\r\n"
    "按下Ctrl+T即可快速翻译\r\n按下Ctrl+Q即可清空待翻译内容";

namespace {

constexpr std::string_view kSettingsSection = "翻译";
constexpr std::string_view kBusyText = "正在翻译中，请耐心等候...";
constexpr std::string_view kUnreadableFileText = "无法读取所选的文件，只能导入普通的TXT文件";
// The result goes into its box a step of about this many bytes at a time, so the window thread
// serves its events in between however long the result is.
constexpr size_t kResultStepBytes = 65536;
const QColor kPlaceholderColour(0x80, 0x80, 0x80);
const QColor kTextColour(0, 0, 0);

// The window's skin is a style sheet, which overrides palettes: the colour goes in the box's own.
void SetTextColour(QWidget* box, const QColor& colour) {
  box->setStyleSheet(QStringLiteral("QPlainTextEdit { color: %1; }").arg(colour.name()));
}

std::string_view LanguageCode(const QComboBox* box, auto& languages) {
  const int index = box->currentIndex();
  return index >= 0 && index < static_cast<int>(languages.size()) ? languages[index].code : languages[0].code;
}

// The service's web-page translation of a site address; a bare address is taken as "http://".
std::string WebPageTranslationAddress(std::string_view siteAddress) {
  // A site address is one line: line breaks pasted along with it are no part of it.
  std::string address = TrimBlanks(ReplaceText(ReplaceText(siteAddress, "\r", ""), "\n", ""));
  if (!address.empty() && !StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://"))
    address = "http://" + address;
  return LingoSetting(kPageSiteAddressSetting) + "/transpage?query=" + QueryValue(GbkToUtf8(address)) +
         "&source=url&ie=utf8&from=auto&to=zh&render=1";
}

// The text of a TXT file in the program's GBK, or the message that tells why it is not imported.
struct ImportedTxt {
  std::string text = {};
  std::string refusal = {};
};

// Today's editors write UTF-8: a file that says so by its byte order mark, or whose bytes are
// UTF-8 holding more than ASCII, is converted; any other is taken as GBK.
std::string TxtFileText(std::string bytes) {
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kUtf8Bom)) return platform::Utf8ToGbk(std::string_view(bytes).substr(kUtf8Bom.size()));
  const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii && QByteArrayView(bytes).isValidUtf8()) return platform::Utf8ToGbk(bytes);
  return bytes;
}

// A file longer than maxBytes is not read at all; neither is one that is no regular file (a
// folder, a named pipe, a device).
ImportedTxt ReadTxtFile(const std::string& path, size_t maxBytes) {
  const std::filesystem::path file = platform::NativePath(path);
  std::error_code error;
  const bool regular = std::filesystem::is_regular_file(file, error);
  const std::uintmax_t size = regular ? std::filesystem::file_size(file, error) : 0;
  if (!regular || error) return {.refusal = std::string(kUnreadableFileText)};
  if (size > maxBytes)
    return {.refusal = "TXT文件过大，只能导入不超过" + std::to_string(maxBytes) + "字节的文件"};
  std::string bytes = platform::ReadWholeFile(path);
  if (bytes.empty() && size > 0) return {.refusal = std::string(kUnreadableFileText)};
  bytes.resize(std::min(bytes.find('\0'), bytes.size()));
  return {.text = TxtFileText(std::move(bytes))};
}

}  // namespace

Translator::Translator(platform::ui::Window* window, const TranslatorControls& controls)
    : QObject(window), controls_(controls), session_(window) {}

std::string Translator::SettingsFile() const { return HostFolder + "\\setup.ini"; }

void Translator::InitTranslatorWindow() {
  LoadHttpSettings("3Lingo");
  for (const Language& language : SourceLanguages) platform::ui::AddItem(controls_.sourceLanguage, language.name);
  for (const Language& language : TargetLanguages) platform::ui::AddItem(controls_.targetLanguage, language.name);

  const std::string file = SettingsFile();
  const std::string appId = platform::ReadIni(file, kSettingsSection, "APPID");
  requestAppId_ = appId.empty() ? LingoSetting(kRequestAppIdSetting) : appId;
  platform::ui::SetText(controls_.appId, appId.empty() ? LingoSetting(kShownAppIdSetting) : appId);
  const std::string key = platform::ReadIni(file, kSettingsSection, "KEY");
  requestKey_ = key.empty() ? LingoSetting(kRequestKeySetting) : key;
  platform::ui::SetText(controls_.secretKey, key.empty() ? LingoSetting(kShownKeySetting) : key);
  if (!key.empty()) KeepSettingsFilePrivate();
  controls_.sideBySide->setChecked(IsTextOne(platform::ReadIni(file, kSettingsSection, "是否开启对照")));
  controls_.autoCopy->setChecked(IsTextOne(platform::ReadIni(file, kSettingsSection, "是否自动复制")));
  ShowPlaceholder(true);
  controls_.result->setReadOnly(true);
  controls_.targetLanguage->setCurrentIndex(1);

  controls_.source->installEventFilter(this);
  auto onClick = [this](QAbstractButton* button, auto handler) {
    connect(button, &QAbstractButton::clicked, this, handler);
  };
  onClick(controls_.translate, [this] { StartTranslate(); });
  onClick(controls_.translateSite, [this] { TranslateWebsite(); });
  onClick(controls_.importTxt, [this] { TranslateTxtFile(); });
  onClick(controls_.saveCredentials, [this] { SaveTranslateSettings(); });
  onClick(controls_.showCredentials, [this] { controls_.credentials->setHidden(!controls_.credentials->isHidden()); });
  onClick(controls_.autoCopy, [this](bool ticked) {
    platform::WriteIni(SettingsFile(), kSettingsSection, "是否自动复制", FlagText(ticked));
  });
  onClick(controls_.sideBySide, [this](bool ticked) {
    platform::WriteIni(SettingsFile(), kSettingsSection, "是否开启对照", FlagText(ticked));
  });
}

void Translator::StartTranslate() {
  std::string text = platform::ui::Text(controls_.source);
  if (text.empty() || text == kSourcePlaceholder) return;  // the grey hint is no text to translate
  platform::ui::SetText(controls_.busyText, kBusyText);
  Job job{.text = std::move(text),
          .from = std::string(LanguageCode(controls_.sourceLanguage, SourceLanguages)),
          .to = std::string(LanguageCode(controls_.targetLanguage, TargetLanguages)),
          .sideBySide = controls_.sideBySide->isChecked(),
          .appId = requestAppId_,
          .secretKey = requestKey_};
  const int run = session_.NewRun();
  session_.StopBesides();
  session_.StartBeside([this, job = std::move(job), run] { TranslateWorker(job, run); });
}

void Translator::TranslateWorker(const Job& job, int run) {
  std::string result = TranslateRequest(job.text, job.from, job.to, job.sideBySide, job.appId, job.secretKey);
  if (platform::StopRequested()) return;
  std::vector<std::string> steps =
      ShownResultSteps(result, LingoByteLimit(kMaxShownLineBytesSetting), kResultStepBytes);
  auto shown = std::make_shared<const ShownResult>(std::move(result), std::move(steps));
  session_.PostForRun(run, [this, run, shown] { ShowResult(run, shown, 0); });
}

void Translator::ShowResult(int run, const std::shared_ptr<const ShownResult>& shown, size_t step) {
  if (!session_.IsCurrentRun(run)) return;  // a newer translation took over
  if (step < shown->steps.size()) {
    if (step == 0) platform::ui::SetText(controls_.result, shown->steps[0]);
    else platform::ui::AppendText(controls_.result, shown->steps[step]);
    session_.PostNextTurn([this, run, shown, step] { ShowResult(run, shown, step + 1); });
    return;
  }
  platform::ui::SetText(controls_.busyText, "");
  if (controls_.autoCopy->isChecked()) platform::SetClipboardText(shown->whole);
}

bool Translator::SourceBoxKey(const QKeyEvent& key) {
  const auto modifiers = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (modifiers != Qt::ControlModifier || key.isAutoRepeat()) return false;
  if (key.key() == Qt::Key_T) {
    StartTranslate();
    return true;
  }
  if (key.key() == Qt::Key_Q) {
    platform::ui::SetText(controls_.source, "");
    return true;
  }
  return false;
}

bool Translator::eventFilter(QObject* watched, QEvent* event) {
  if (watched == controls_.source) {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (SourceBoxKey(static_cast<const QKeyEvent&>(*event))) return true;
        break;
      case QEvent::FocusIn:
        if (platform::ui::Text(controls_.source) == kSourcePlaceholder) ShowPlaceholder(false);
        break;
      case QEvent::FocusOut:
        if (platform::ui::Text(controls_.source).empty()) ShowPlaceholder(true);
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void Translator::ShowPlaceholder(bool shown) {
  platform::ui::SetText(controls_.source, shown ? kSourcePlaceholder : "");
  SetTextColour(controls_.source, shown ? kPlaceholderColour : kTextColour);
}

void Translator::TranslateWebsite() {
  platform::OpenWithShell(WebPageTranslationAddress(platform::ui::Text(controls_.source)));
}

void Translator::TranslateTxtFile() {
  const std::string path = platform::OpenFileDialog(PluginWindow, {}, "请打开要翻译的TXT", "TXT文件|*.txt");
  if (path.empty()) return;
  const size_t maxBytes = LingoByteLimit(kMaxFileBytesSetting);
  fileReader_.Start([this, path, maxBytes] {
    ImportedTxt file = ReadTxtFile(path, maxBytes);
    if (platform::StopRequested()) return;
    session_.Post([this, file = std::move(file)] {
      if (!file.refusal.empty()) {
        platform::MessageBox(file.refusal, platform::kDefaultMessageTitle, platform::BoxButtons::Ok, platform::BoxIcon::Information, PluginWindow);
        return;
      }
      platform::ui::SetText(controls_.source, file.text);
      SetTextColour(controls_.source, kTextColour);  // the file's text, not the grey placeholder
      StartTranslate();
    });
  });
}

std::string Translator::SaveCredential(QLineEdit* box, const LingoSettingKey& shown, const LingoSettingKey& request,
                                       std::string_view key) {
  const std::string shownValue = LingoSetting(shown);
  const std::string typed = platform::ui::Text(box);
  if (typed.empty() || typed == shownValue) {
    platform::ui::SetText(box, shownValue);
    platform::WriteIni(SettingsFile(), kSettingsSection, key, "");
    return LingoSetting(request);
  }
  if (box == controls_.secretKey) KeepSettingsFilePrivate();  // before the key goes in
  platform::WriteIni(SettingsFile(), kSettingsSection, key, typed);
  return typed;
}

void Translator::SaveTranslateSettings() {
  requestAppId_ = SaveCredential(controls_.appId, kShownAppIdSetting, kRequestAppIdSetting, "APPID");
  requestKey_ = SaveCredential(controls_.secretKey, kShownKeySetting, kRequestKeySetting, "KEY");
  const std::string file = SettingsFile();
  platform::WriteIni(file, kSettingsSection, "是否开启对照", FlagText(controls_.sideBySide->isChecked()));
  platform::WriteIni(file, kSettingsSection, "是否自动复制", FlagText(controls_.autoCopy->isChecked()));
  controls_.credentials->hide();
}

// setup.ini holding the user's secret key is readable by its owner only.
void Translator::KeepSettingsFilePrivate() const {
  const int file = ::open(platform::NativePath(SettingsFile()).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (file < 0) return;
  ::fchmod(file, 0600);
  ::close(file);
}
