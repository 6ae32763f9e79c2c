// Update: started by the main program with its process id, or by the help tool without one.
#include "platform/files.h"
#include "platform/ui/standardtexts.h"
#include "updater/updaterwindow.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::ui::InstallStandardTexts();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(platform::SystemPath(argv[i]));
  UpdaterWindow window(std::move(arguments));
  window.show();
  QTimer::singleShot(0, &window, &UpdaterWindow::ReadUpdateList);
  return app.exec();
}
