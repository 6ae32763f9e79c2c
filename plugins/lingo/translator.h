#pragma once
// The translator's window: the source box with its placeholder and keys, the translation on a
// worker, web-page translation, TXT import and the credentials panel.
#include "platform/worker.h"

#include <QObject>

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;

// The grey hint the source box holds while it is empty.
extern const std::string_view kSourcePlaceholder;

class Translator : public QObject {
 public:
  // Create it before the window's controls, so that it (and a running translation) goes first
  // when the window is destroyed.
  explicit Translator(QWidget* window);
  ~Translator() override;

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
  void KeepSettingsFilePrivate() const;
  std::string SettingsFile() const;
  QWidget* Control(std::string_view name) const;

  QWidget* window_;
  QPlainTextEdit* source_ = nullptr;
  QPlainTextEdit* result_ = nullptr;
  QComboBox* sourceLanguage_ = nullptr;
  QComboBox* targetLanguage_ = nullptr;
  QAbstractButton* autoCopy_ = nullptr;
  QAbstractButton* sideBySide_ = nullptr;
  QLabel* busyText_ = nullptr;
  // Credentials of the requests (the user's own, or the built-in ones).
  std::string requestAppId_;
  std::string requestKey_;
  int run_ = 0;  // a newer translation drops what an older one posted
  // The running translation, after earlier ones told to stop that have not returned yet: a new
  // translation never waits for an old one.
  std::list<platform::Worker> translations_;
  platform::Worker fileReader_;
};
