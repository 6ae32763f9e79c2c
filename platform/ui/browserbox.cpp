#include "platform/ui/browserbox.h"

#include "platform/gbk.h"

#include <QCoreApplication>
#include <QUrl>
#include <QWebEngineView>

#include <unistd.h>

namespace platform::ui {

BrowserBox::BrowserBox(QWidget* parent) : QWidget(parent) { setProperty("kind", "BrowserBox"); }

QWebEngineView* BrowserBox::View() {
  if (!view_) {
    view_ = new QWebEngineView(this);
    view_->setGeometry(rect());
    view_->show();
  }
  return view_;
}

void BrowserBox::Navigate(std::string_view gbkAddress) {
  address_ = std::string(gbkAddress);
  View()->setUrl(QUrl(ToQString(gbkAddress)));
}

void BrowserBox::SetHtml(std::string_view gbkHtml) { View()->setHtml(ToQString(gbkHtml)); }

void BrowserBox::resizeEvent(QResizeEvent*) {
  if (view_) view_->setGeometry(rect());
}

void PrepareWebEngine() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (geteuid() != 0) return;
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (!flags.contains("--no-sandbox")) {
    if (!flags.isEmpty()) flags += ' ';
    flags += "--no-sandbox";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
  }
}

}  // namespace platform::ui
