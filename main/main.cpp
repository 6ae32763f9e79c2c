#include "common/httprequest.h"
#include "common/memorydll.h"
#include "main/mainwindow.h"
#include "platform/ui/browserbox.h"
#include "platform/ui/standardtexts.h"

#include <QApplication>

int main(int argc, char** argv) {
  platform::ui::PrepareWebEngine();
  QApplication app(argc, argv);
  platform::ui::InstallStandardTexts();
  LoadHttpSettings("TradelarkMain");
  LoadSkinLibrary();
  MainWindow window;
  window.StartUp();  // the window's creation work: it shows once start-up is done
  window.show();
  return app.exec();
}
