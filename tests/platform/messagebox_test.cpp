#include "platform/messagebox.h"

#include "platform/gbk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ClearShownMessageBoxes(); }
  void TearDown() override { platform::SetMessageBoxScript(nullptr); }
};

TEST_F(MessageBoxTest, ScriptAnswersAndEveryBoxIsRecorded) {
  QWidget owner;
  platform::SetMessageBoxScript([](const platform::MessageBoxCall& call) {
    return call.flags & platform::kMbYesNo ? platform::kAnswerYes : platform::kAnswerOk;
  });
  EXPECT_EQ(platform::MessageBox("继续？", "标题", 4 + 64, &owner), platform::kAnswerYes);
  EXPECT_EQ(platform::MessageBox("完成"), platform::kAnswerOk);

  // From a worker thread too.
  int answer = -1;
  std::thread worker([&] { answer = platform::MessageBox("worker", "t", 4); });
  worker.join();
  EXPECT_EQ(answer, platform::kAnswerYes);

  const std::vector<platform::MessageBoxCall> shown = platform::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "继续？");
  EXPECT_EQ(shown[0].title, "标题");
  EXPECT_EQ(shown[0].flags, 68);
  EXPECT_EQ(shown[0].owner, &owner);
  EXPECT_EQ(shown[1].title, platform::kDefaultMessageTitle);
  EXPECT_EQ(shown[1].flags, 0);
  EXPECT_EQ(shown[1].owner, nullptr);
  EXPECT_EQ(shown[2].text, "worker");
  platform::ClearShownMessageBoxes();
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

// Without a script the real box is shown; a timer reads it and presses one of its buttons.
struct Seen {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::TextFormat format = Qt::AutoText;
};

int ShowAndPress(const std::string& text, int flags, QMessageBox::StandardButton press, Seen& seen) {
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->textFormat()};
    box->button(press)->click();
  });
  return platform::MessageBox(text, "VelmoraTradelark2016", flags);
}

TEST_F(MessageBoxTest, RealBoxMapsFlagsAndAnswers) {
  const struct {
    int flags;
    QMessageBox::StandardButton press;
    int answer;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
  } cases[] = {
      {4 + 64, QMessageBox::Yes, 5, QMessageBox::Information, QMessageBox::Yes | QMessageBox::No},
      {4 + 64, QMessageBox::No, 6, QMessageBox::Information, QMessageBox::Yes | QMessageBox::No},
      {0 + 16, QMessageBox::Ok, 0, QMessageBox::Critical, QMessageBox::Ok},
      {0 + 48, QMessageBox::Ok, 0, QMessageBox::Warning, QMessageBox::Ok},
      {1, QMessageBox::Cancel, 1, QMessageBox::NoIcon, QMessageBox::Ok | QMessageBox::Cancel},
  };
  for (const auto& c : cases) {
    Seen seen;
    EXPECT_EQ(ShowAndPress("文本", c.flags, c.press, seen), c.answer) << c.flags;
    EXPECT_EQ(seen.title, QString::fromUtf8(u8"VelmoraTradelark2016"));
    EXPECT_EQ(seen.text, platform::ToQString("文本"));
    EXPECT_EQ(seen.icon, c.icon) << c.flags;
    EXPECT_EQ(seen.buttons, c.buttons) << c.flags;
  }
  // Texts from outside (update notes, file names) may look like markup; they show as written.
  Seen seen;
  ShowAndPress("<b>新版本</b>", 0, QMessageBox::Ok, seen);
  EXPECT_EQ(seen.text, platform::ToQString("<b>新版本</b>"));
  EXPECT_EQ(seen.format, Qt::PlainText);
}

// A worker asks while its owner window exists; the window is gone before the box can show.
TEST_F(MessageBoxTest, OwnerGoneBeforeAWorkersBoxShowsLeavesItWithout) {
  auto owner = std::make_unique<QWidget>();
  std::atomic<int> answer{-1};
  std::thread worker([&] { answer = platform::MessageBox("worker", "t", 0, owner.get()); });
  while (platform::ShownMessageBoxes().empty()) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the box is waiting to be shown
  owner.reset();
  QWidget* shownOwner = reinterpret_cast<QWidget*>(1);
  QTimer pressOk;
  QObject::connect(&pressOk, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (!box || !box->isVisible()) continue;
      shownOwner = box->parentWidget();
      box->button(QMessageBox::Ok)->click();
      return;
    }
  });
  pressOk.start(0);
  while (answer < 0) QCoreApplication::processEvents();
  worker.join();
  EXPECT_EQ(answer, platform::kAnswerOk);
  EXPECT_EQ(shownOwner, nullptr);
}

}  // namespace
