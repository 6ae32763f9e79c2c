#include "platform/dialogs.h"

#include "platform/files.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

class DialogsTest : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override {
    before = std::filesystem::current_path();
    platform::ClearShownDialogs();
  }
  void TearDown() override {
    platform::SetDialogScript(nullptr);
    std::filesystem::current_path(before);
  }
  // Answers every dialog with the given path; the dialog moves the working folder as the
  // system's dialog does when the user browses.
  void Answer(std::string path, int colour = -1) {
    platform::SetDialogScript([this, path, colour](const platform::DialogCall&) {
      std::filesystem::current_path(platform::NativePath(browsed));
      return platform::DialogAnswer{path, colour};
    });
  }
  std::filesystem::path before;
  std::string browsed = folder.path();
};

}  // namespace

TEST(Dialogs, FilterTextsInQtsForm) {
  using V = std::vector<std::string>;
  EXPECT_EQ(platform::QtFileFilters("TXT文档(*.txt)|*.txt|所有文件(*.*)|*.*"), (V{"TXT文档(*.txt)", "所有文件(*.*)"}));
  EXPECT_EQ(platform::QtFileFilters("文本文件(TXT)|*.txt"), (V{"文本文件(TXT) (*.txt)"}));
  EXPECT_EQ(platform::QtFileFilters("Pictures|*.jpg;*.png"), (V{"Pictures (*.jpg *.png)"}));
  EXPECT_EQ(platform::QtFileFilters("*.jpg"), (V{"*.jpg"}));  // one piece: its text is the pattern
  EXPECT_EQ(platform::QtFileFilters("Everything"), (V{"Everything (*)"}));
}

TEST_F(DialogsTest, SaveDialogDefaultsAndAnswers) {
  Answer(folder.file("name"));
  EXPECT_EQ(platform::SaveFileDialog(nullptr), folder.file("name"));  // no extension added
  Answer("");
  EXPECT_EQ(platform::SaveFileDialog(nullptr, folder.path(), "标题", "A|*.a|B|*.b", 2), "");
  const auto calls = platform::ShownDialogs();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, "save");
  EXPECT_EQ(calls[0].title, "保存文件");
  EXPECT_EQ(calls[0].initialFolder, platform::SystemPath(before.string()));  // the working folder
  EXPECT_EQ(calls[0].filters, (std::vector<std::string>{"TXT文档(*.txt)", "所有文件(*.*)"}));
  EXPECT_EQ(calls[0].filterIndex, 0);
  EXPECT_EQ(calls[1].title, "标题");
  EXPECT_EQ(calls[1].initialFolder, folder.path());
  EXPECT_EQ(calls[1].filterIndex, 1);
  // An index of 0 counts as 1.
  platform::SaveFileDialog(nullptr, {}, "t", "A|*.a|B|*.b", 0);
  EXPECT_EQ(platform::ShownDialogs().back().filterIndex, 0);
}

TEST_F(DialogsTest, WorkingFolderRestoredUnlessKept) {
  platform::CreateFolder(folder.file("sub"));
  browsed = folder.file("sub");
  const std::filesystem::path sub = platform::NativePath(folder.file("sub"));
  Answer("");  // cancelled
  platform::SaveFileDialog(nullptr, folder.path());
  EXPECT_EQ(std::filesystem::current_path(), before);
  Answer(folder.file("sub\\codes.txt"));
  platform::OpenFileDialog(nullptr, folder.path());
  EXPECT_EQ(std::filesystem::current_path(), before);
  platform::SaveFileDialog(nullptr, folder.path(), "t", "文本文件(TXT)|*.txt", 1, true);
  EXPECT_EQ(std::filesystem::current_path(), sub);
}

TEST_F(DialogsTest, OpenDialogStartsOnTheFirstType) {
  Answer(folder.file("a.txt"));
  EXPECT_EQ(platform::OpenFileDialog(nullptr), folder.file("a.txt"));
  const auto call = platform::ShownDialogs().back();
  EXPECT_EQ(call.kind, "open");
  EXPECT_EQ(call.title, "打开文件");
  EXPECT_EQ(call.filters, std::vector<std::string>{"所有文件(*.*)"});
  EXPECT_EQ(call.filterIndex, 0);
}

TEST_F(DialogsTest, ColourAndFolder) {
  for (int colour : {0x000000, 0x0000FF, 0xFFFFFF, -1}) {
    Answer("", colour);
    EXPECT_EQ(platform::ChooseColour(nullptr), colour);  // black is 0, only -1 is a cancel
  }
  Answer(folder.path());
  std::string chosen;
  std::thread worker([&] { chosen = platform::ChooseFolder(nullptr, "请选择要导出的文件夹"); });
  worker.join();
  EXPECT_EQ(chosen, folder.path());
  EXPECT_EQ(platform::ShownDialogs().back().kind, "folder");
  EXPECT_EQ(platform::ShownDialogs().back().title, "请选择要导出的文件夹");
}
