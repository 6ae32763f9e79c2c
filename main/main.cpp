#include "main/mainwindow.h"
#include "main/pluginhost.h"
#include "platform/ui/browserbox.h"

#include <QApplication>

int main(int argc, char** argv) {
  platform::ui::PrepareWebEngine();
  QApplication app(argc, argv);
  MainWindow window;
  window.show();
  LoadPlugins();
  return app.exec();
}
