#pragma once
// The browser box over Qt WebEngine. The engine view is created on first use, so windows that
// hold a browser box but never show a page stay light (and tests may leave the page empty).
#include <QWidget>

#include <string>
#include <string_view>

class QWebEngineView;

namespace platform::ui {

class BrowserBox : public QWidget {
  Q_OBJECT
 public:
  explicit BrowserBox(QWidget* parent = nullptr);
  void Navigate(std::string_view gbkAddress);
  void SetHtml(std::string_view gbkHtml);
  // The address last navigated to (GBK); empty before any.
  std::string Address() const { return address_; }
  QWebEngineView* View();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWebEngineView* view_ = nullptr;
  std::string address_;
};

// Call before QApplication exists: WebEngine inside plug-ins needs shared GL contexts, and as
// root the engine runs only without its sandbox.
void PrepareWebEngine();

}  // namespace platform::ui
