#pragma once
// The translator's window: the source box with its placeholder and keys, the translation on a
// worker, web-page translation, TXT import and the credentials panel.
#include "platform/ui/session.h"

#include <QObject>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
struct LingoSettingKey;

// The grey hint the source box holds while it is empty.
extern const std::string_view kSourcePlaceholder;

// The controls the translator works with.
struct TranslatorControls {
  QPlainTextEdit* source;
  QPlainTextEdit* result;
  QComboBox* sourceLanguage;
  QComboBox* targetLanguage;
  QCheckBox* sideBySide;
  QCheckBox* autoCopy;
  QLabel* busyText;
  QAbstractButton* translate;
  QAbstractButton* translateSite;
  QAbstractButton* importTxt;
  QAbstractButton* showCredentials;
  QWidget* credentials;
  QLineEdit* appId;
  QLineEdit* secretKey;
  QAbstractButton* saveCredentials;
};

class Translator : public QObject {
 public:
  Translator(platform::ui::Window* window, const TranslatorControls& controls);

  void InitTranslatorWindow();
  void StartTranslate();
  void TranslateWebsite();
  void TranslateTxtFile();
  void SaveTranslateSettings();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Job {
    std::string text;
    std::string from;
    std::string to;
    bool sideBySide;
    std::string appId;
    std::string secretKey;
  };
  // The whole result, for the clipboard, and the steps in which the box shows it.
  struct ShownResult {
    std::string whole;
    std::vector<std::string> steps;
  };
  void TranslateWorker(const Job& job, int run);
  // Puts the result into its box from `step` on, then ends the translation.
  void ShowResult(int run, const std::shared_ptr<const ShownResult>& shown, size_t step);
  bool SourceBoxKey(const QKeyEvent& key);
  void ShowPlaceholder(bool shown);
  // A box holding nothing or the shown built-in credential shows that again, keeps none in the
  // settings and gives the built-in one the requests use; else the typed one is kept and given.
  std::string SaveCredential(QLineEdit* box, const LingoSettingKey& shown, const LingoSettingKey& request,
                             std::string_view key);
  void KeepSettingsFilePrivate() const;
  std::string SettingsFile() const;

  const TranslatorControls controls_;
  // Credentials of the requests (the user's own, or the built-in ones).
  std::string requestAppId_;
  std::string requestKey_;
  // Translations start beside it: a new one never waits for older ones told to stop.
  platform::ui::Session session_;
  platform::Worker& fileReader_ = session_.NewWorker();
};
