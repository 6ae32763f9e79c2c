#include "platform/gbk.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime.isValid());
    ::chmod(runtime.path().toUtf8().constData(), 0700);
    event = QStringLiteral("{vm-tradelark-test-%1}").arg(::getpid());
  }

  void Start(QProcess& process, bool hold) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    process.setProcessEnvironment(environment);
    QStringList arguments{event};
    if (hold) arguments << "hold";
    process.start(TL_INSTANCE_PROBE, arguments);
    ASSERT_TRUE(process.waitForStarted(10000));
  }

  QTemporaryDir runtime;
  QString event;
};

TEST_F(SingleInstance, SecondProcessIsRefusedWithExitCodeZeroUntilTheFirstEnds) {
  QProcess first;
  Start(first, true);
  ASSERT_TRUE(first.waitForReadyRead(10000));
  EXPECT_EQ(first.readLine().trimmed(), "first");

  QProcess second;
  Start(second, false);
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(QString::fromUtf8(second.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(u8"box:友情提醒:|只能打开一个VelmoraTradelark！|ok, information"));

  first.closeWriteChannel();
  ASSERT_TRUE(first.waitForFinished(10000));
  EXPECT_EQ(first.exitCode(), 3);

  // The lock goes with the process that held it.
  QProcess third;
  Start(third, false);
  ASSERT_TRUE(third.waitForFinished(10000));
  EXPECT_EQ(third.exitCode(), 3);
  EXPECT_EQ(third.readAllStandardOutput().trimmed(), "first");
}

}  // namespace
