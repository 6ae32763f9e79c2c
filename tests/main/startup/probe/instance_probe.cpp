// Runs the single-instance step as the program does: instance_probe EVENT [hold].
// Prints "box:" and the message of a refused instance, "first" in the first one; "hold" keeps
// the first instance running until its standard input closes.
#include "main/startup/instance.h"
#include "platform/gbk.h"
#include "platform/messagebox.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  platform::SetMessageBoxScript([](const platform::MessageBoxCall& call) {
    const bool informs = call.buttons == platform::BoxButtons::Ok && call.icon == platform::BoxIcon::Information;
    std::printf("box:%s|%s|%s\n", platform::GbkToUtf8(call.title).c_str(), platform::GbkToUtf8(call.text).c_str(),
                informs ? "ok, information" : "other");
    return platform::BoxAnswer::Ok;
  });
  if (!EnsureSingleInstance(argv[1], true, "只能打开一个VelmoraTradelark！", platform::BoxIcon::Information)) return 4;
  std::printf("first\n");
  std::fflush(stdout);
  if (argc > 2 && std::strcmp(argv[2], "hold") == 0) {
    std::string line;
    while (std::getline(std::cin, line)) {}
  }
  return 3;
}
