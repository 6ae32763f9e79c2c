/*
 * Exercises the message box function both with a scripted answer and with the real Qt box. With a
 * script installed the call returns the script's answer and is recorded; without one a box
 * appears, and a timer running in its event loop reads it and presses a button. Calls may come
 * from a worker thread, which waits for its answer while the window thread shows the box. Script,
 * recording switch and list of shown boxes are shared by the whole program, so the fixture resets
 * them around each test.
 */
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
  // Boxes recorded by an earlier test would upset the counts here.
  void SetUp() override { platform::ClearShownMessageBoxes(); }
  void TearDown() override {
    // A script left behind would answer in place of the real box that other tests expect.
    platform::SetMessageBoxScript(nullptr);
    platform::RecordMessageBoxes(false);
  }
};

TEST_F(MessageBoxTest, ScriptAnswersAndEveryBoxIsRecorded) {
  QWidget owner;
  // The answer depends on the buttons asked for, so a call that passed on the wrong buttons would
  // also get the wrong answer.
  platform::SetMessageBoxScript([](const platform::MessageBoxCall& call) {
    return call.buttons == platform::BoxButtons::YesNo ? platform::BoxAnswer::Yes : platform::BoxAnswer::Ok;
  });
  EXPECT_EQ(platform::MessageBox("继续？", "标题", platform::BoxButtons::YesNo, platform::BoxIcon::Information, &owner),
            platform::BoxAnswer::Yes);
  EXPECT_EQ(platform::MessageBox("完成"), platform::BoxAnswer::Ok);

  // From a worker thread too.
  platform::BoxAnswer answer = platform::BoxAnswer::Cancel;
  // The window thread serves no events during the join, so this would hang if a scripted answer
  // needed that thread. The join also makes the plain variable ready to read.
  std::thread worker([&] { answer = platform::MessageBox("worker", "t", platform::BoxButtons::YesNo); });
  worker.join();
  EXPECT_EQ(answer, platform::BoxAnswer::Yes);

  const std::vector<platform::MessageBoxCall> shown = platform::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "继续？");
  EXPECT_EQ(shown[0].title, "标题");
  EXPECT_EQ(shown[0].buttons, platform::BoxButtons::YesNo);
  EXPECT_EQ(shown[0].icon, platform::BoxIcon::Information);
  EXPECT_EQ(shown[0].owner, &owner);
  // The second call gave only a text, so these four checks pin the default arguments.
  EXPECT_EQ(shown[1].title, platform::kDefaultMessageTitle);
  EXPECT_EQ(shown[1].buttons, platform::BoxButtons::Ok);
  EXPECT_EQ(shown[1].icon, platform::BoxIcon::None);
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

// Shows a real box and returns its answer, filling seen on the way. The timer has to be set before
// MessageBox, which blocks until the box closes; it fires inside the box's own event loop. The
// properties are copied before the click, since the click ends the box.
platform::BoxAnswer ShowAndPress(const std::string& text, platform::BoxButtons buttons, platform::BoxIcon icon,
                                 QMessageBox::StandardButton press, Seen& seen) {
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->textFormat()};
    box->button(press)->click();
  });
  return platform::MessageBox(text, "VelmoraTradelark2016", buttons, icon);
}

TEST_F(MessageBoxTest, RealBoxMapsButtonsIconsAndAnswers) {
  using platform::BoxAnswer;
  using platform::BoxButtons;
  using platform::BoxIcon;
  // Each row gives the program's own button set and icon, the Qt button to press, the answer
  // expected back, and the Qt icon and button set that the box must have shown.
  const struct {
    BoxButtons buttons;
    BoxIcon icon;
    QMessageBox::StandardButton press;
    BoxAnswer answer;
    QMessageBox::Icon qtIcon;
    QMessageBox::StandardButtons qtButtons;
  } cases[] = {
      {BoxButtons::YesNo, BoxIcon::Information, QMessageBox::Yes, BoxAnswer::Yes, QMessageBox::Information, QMessageBox::Yes | QMessageBox::No},
      {BoxButtons::YesNo, BoxIcon::Information, QMessageBox::No, BoxAnswer::No, QMessageBox::Information, QMessageBox::Yes | QMessageBox::No},
      {BoxButtons::Ok, BoxIcon::Stop, QMessageBox::Ok, BoxAnswer::Ok, QMessageBox::Critical, QMessageBox::Ok},
      {BoxButtons::Ok, BoxIcon::Warning, QMessageBox::Ok, BoxAnswer::Ok, QMessageBox::Warning, QMessageBox::Ok},
      {BoxButtons::OkCancel, BoxIcon::None, QMessageBox::Cancel, BoxAnswer::Cancel, QMessageBox::NoIcon, QMessageBox::Ok | QMessageBox::Cancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.qtIcon));
    Seen seen;
    EXPECT_EQ(ShowAndPress("文本", c.buttons, c.icon, c.press, seen), c.answer);
    EXPECT_EQ(seen.title, QString::fromUtf8(u8"VelmoraTradelark2016"));
    EXPECT_EQ(seen.text, platform::ToQString("文本"));
    EXPECT_EQ(seen.icon, c.qtIcon);
    EXPECT_EQ(seen.buttons, c.qtButtons);
  }
  // Texts from outside (update notes, file names) may look like markup; they show as written.
  Seen seen;
  ShowAndPress("<b>新版本</b>", platform::BoxButtons::Ok, platform::BoxIcon::None, QMessageBox::Ok, seen);
  EXPECT_EQ(seen.text, platform::ToQString("<b>新版本</b>"));
  // Under Qt's automatic format the tags would be taken as rich text and vanish from view; text()
  // alone would not reveal that.
  EXPECT_EQ(seen.format, Qt::PlainText);
  // No test double was installed: the program keeps no record of its boxes.
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

// A worker asks while its owner window exists; the window is gone before the box can show.
TEST_F(MessageBoxTest, OwnerGoneBeforeAWorkersBoxShowsLeavesItWithout) {
  // Held by pointer so that the test can destroy the window while the worker's call is still
  // waiting.
  auto owner = std::make_unique<QWidget>();
  // Cancel stands for no answer yet: the test presses Ok, so the loop below ends as soon as the
  // value changes.
  std::atomic<platform::BoxAnswer> answer{platform::BoxAnswer::Cancel};
  platform::RecordMessageBoxes(true);  // the real box shows, and the test sees it asked for
  std::thread worker([&] {
    answer = platform::MessageBox("worker", "t", platform::BoxButtons::Ok, platform::BoxIcon::None, owner.get());
  });
  while (platform::ShownMessageBoxes().empty()) std::this_thread::yield();
  // This thread serves no events while it sleeps, so the box cannot appear before the owner is
  // destroyed.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the box is waiting to be shown
  owner.reset();
  // A marker that is never dereferenced. It differs from null, so a null at the end proves that a
  // box was found and had no parent.
  QWidget* shownOwner = reinterpret_cast<QWidget*>(1);
  // Repeats until the box is there, because the first ticks may come before it is visible.
  QTimer pressOk;
  QObject::connect(&pressOk, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (!box || !box->isVisible()) continue;
      shownOwner = box->parentWidget();
      box->button(QMessageBox::Ok)->click();
      // Stops at once, as handling the click can destroy widgets that the list still points to.
      return;
    }
  });
  pressOk.start(0);
  while (answer == platform::BoxAnswer::Cancel) QCoreApplication::processEvents();
  worker.join();
  EXPECT_EQ(answer, platform::BoxAnswer::Ok);
  EXPECT_EQ(shownOwner, nullptr);
}

}  // namespace
