// Test programs run headless: the offscreen platform unless the caller picked another.
#include "platform/systemclock.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // No test changes the machine's clock: one that would, without a setter of its own, fails.
  platform::SetClockSetter([](const platform::DateTime&) {
    ADD_FAILURE() << "a test tried to set the computer's clock";
    return false;
  });
  return RUN_ALL_TESTS();
}
