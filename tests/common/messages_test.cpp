#include "common/messages.h"

#include "common/text.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "tests/support/program_folder.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <thread>

namespace {

class MessagesTest : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override {
    platform::ClearShownMessageBoxes();
    platform::SetMessageBoxScript([this](const platform::MessageBoxCall&) { return answer; });
  }
  void TearDown() override {
    platform::SetMessageBoxScript(nullptr);
    SetDefaultMessageOwner(nullptr);
  }
  platform::MessageBoxCall Last() { return platform::ShownMessageBoxes().back(); }
  platform::BoxAnswer answer = platform::BoxAnswer::Ok;
};

TEST_F(MessagesTest, ShowMessageAddsTitleAndIcon) {
  answer = platform::BoxAnswer::Yes;
  EXPECT_EQ(ShowMessage("是否重试？", platform::BoxButtons::YesNo), platform::BoxAnswer::Yes);
  EXPECT_EQ(Last().buttons, platform::BoxButtons::YesNo);
  EXPECT_EQ(Last().icon, platform::BoxIcon::Information);
  EXPECT_EQ(Last().title, "VelmoraTradelark2016");
  EXPECT_EQ(Last().text, "是否重试？");
  answer = platform::BoxAnswer::No;
  EXPECT_EQ(ShowMessage("x", platform::BoxButtons::YesNo), platform::BoxAnswer::No);

  answer = platform::BoxAnswer::Ok;
  EXPECT_EQ(ShowMessage("x"), platform::BoxAnswer::Ok);
  EXPECT_EQ(Last().buttons, platform::BoxButtons::Ok);
  EXPECT_EQ(Last().icon, platform::BoxIcon::Information);
  EXPECT_EQ(ShowMessageTo("x"), platform::BoxAnswer::Ok);
  EXPECT_EQ(Last().buttons, platform::BoxButtons::Ok);
  EXPECT_EQ(Last().icon, platform::BoxIcon::Stop);
  EXPECT_EQ(ShowMessageTo("x", platform::BoxButtons::YesNo), platform::BoxAnswer::Ok);
  EXPECT_EQ(Last().buttons, platform::BoxButtons::YesNo);
  EXPECT_EQ(Last().icon, platform::BoxIcon::Stop);

  ShowMessage();
  EXPECT_EQ(Last().text, "");
  EXPECT_EQ(Last().title, "VelmoraTradelark2016");
}

TEST_F(MessagesTest, OwnerDefaultsToTheMainWindow) {
  ShowMessage("x");
  EXPECT_EQ(Last().owner, nullptr);
  QWidget mainWindow, loadingWindow;
  SetDefaultMessageOwner(&mainWindow);
  ShowMessageTo("x");
  EXPECT_EQ(Last().owner, &mainWindow);
  ShowMessage("x", platform::BoxButtons::Ok, &loadingWindow);
  EXPECT_EQ(Last().owner, &loadingWindow);
  {
    auto gone = std::make_unique<QWidget>();
    SetDefaultMessageOwner(gone.get());
  }
  ShowMessage("x");  // a closed main window leaves no dangling owner
  EXPECT_EQ(Last().owner, nullptr);
}

TEST_F(MessagesTest, RunLogEntries) {
  EXPECT_EQ(RunLogLine("程序运行", {2016, 3, 7, 9, 5, 1}), "2016-03-07 09:05:01:\r\n程序运行\r\n");
  EXPECT_EQ(RunLogLine("", {2016, 3, 7, 9, 5, 1}), "2016-03-07 09:05:01:\r\n\r\n");

  const std::string log = folder.file("rz.log");
  WriteRunLog("程序运行");
  const std::string first = platform::ReadWholeFile(log);
  ASSERT_EQ(first.size(), 19u + 3 + 8 + 2);
  EXPECT_EQ(first.substr(19), ":\r\n程序运行\r\n");
  WriteRunLog("second");
  const std::string both = platform::ReadWholeFile(log);
  EXPECT_EQ(both.substr(0, first.size()), first);
  EXPECT_EQ(both.substr(first.size() + 19), ":\r\nsecond\r\n");
}

TEST_F(MessagesTest, RunLogFromTwoThreadsKeepsEveryEntry) {
  constexpr int kEach = 200;
  auto writer = [](const char* text) {
    for (int i = 0; i < kEach; ++i) WriteRunLog(text);
  };
  std::thread a(writer, "A"), b(writer, "B");
  a.join();
  b.join();
  const std::string log = platform::ReadWholeFile(folder.file("rz.log"));
  int as = 0, bs = 0;
  for (int at = 1; (at = FindText(log, ":\r\n", at)) > 0; at += 3) {
    const char text = log[static_cast<size_t>(at) + 2];
    as += text == 'A';
    bs += text == 'B';
  }
  EXPECT_EQ(as, kEach);
  EXPECT_EQ(bs, kEach);
}

TEST_F(MessagesTest, AppendAndWriteTextFiles) {
  const std::string path = folder.file("notes.txt");
  EXPECT_TRUE(AppendTextToFile("ab", path));  // a missing file starts empty
  EXPECT_TRUE(AppendTextToFile("中文", path));
  EXPECT_EQ(platform::ReadWholeFile(path), "ab中文");

  ASSERT_TRUE(platform::WriteWholeFile(path, std::string("old\0rest", 8)));
  EXPECT_TRUE(AppendTextToFile("new", path));  // everything from a NUL byte on is lost
  EXPECT_EQ(platform::ReadWholeFile(path), "oldnew");

  EXPECT_TRUE(WriteTextFile("replaced", path));
  EXPECT_EQ(platform::ReadWholeFile(path), "replaced");
  EXPECT_TRUE(WriteTextFile("", path));
  EXPECT_EQ(platform::ReadWholeFile(path), "");

  EXPECT_FALSE(WriteTextFile("x", folder.file("no\\such\\folder.txt")));
  EXPECT_FALSE(AppendTextToFile("x", folder.file("no\\such\\folder.txt")));
}

}  // namespace
