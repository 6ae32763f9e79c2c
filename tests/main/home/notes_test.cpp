// The notepad: note files in "note", the notes list, the name box and the notes timer.
#include "main/home/notes.h"
#include "tests/main/homepage_fixture.h"

#include <QLineEdit>
#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace homepagetest;
using testsupport::Readable;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;
using ::testing::UnorderedElementsAre;


class NotesTest : public HomePageTest {
 protected:
  std::string Note(const std::string& name) { return folder.file("note\\" + name); }
  Notepad& Notes() { return window->Notes(); }
  QListWidget* List() { return Find<QListWidget>(window.get(), "列表框EX2"); }
  std::vector<std::string> Items() {
    std::vector<std::string> items;
    for (int row = 0; row < List()->count(); ++row) items.push_back(platform::ui::ItemText(List(), row));
    return items;
  }
  std::string NameBox() { return TextOf(window.get(), "编辑框_新建"); }
  void TypeName(const std::string& name) { platform::ui::SetText(Control(window.get(), "编辑框_新建"), name); }
  std::string CurrentItem() {
    return List()->currentRow() < 0 ? "" : platform::ui::ItemText(List(), List()->currentRow());
  }
  void Select(const std::string& name) {
    for (int row = 0; row < List()->count(); ++row)
      if (platform::ui::ItemText(List(), row) == name) List()->setCurrentRow(row);
  }
};

const char* const kSuggestedPattern = "^新建文本文档20[0-9]{12}$";

TEST_F(NotesTest, ListSuggestsANameCreatesTheFolderAndListsTxtFilesWithThePicture) {
  Notes().ListNotes();
  EXPECT_TRUE(platform::FolderExists(folder.file("note")));
  EXPECT_THAT(Readable(NameBox()), MatchesRegex(Readable(kSuggestedPattern)));
  EXPECT_EQ(List()->count(), 0);

  platform::WriteWholeFile(Note("购物.txt"), "");
  platform::WriteWholeFile(Note("B.TXT"), "");
  platform::WriteWholeFile(Note("other.md"), "");
  platform::CreateFolder(Note("folder.txt"));
  Notes().ListNotes();
  EXPECT_THAT(Items(), UnorderedElementsAre("购物.txt", "B.TXT"));
  EXPECT_FALSE(List()->item(0)->icon().isNull());
}

TEST_F(NotesTest, NewNoteCreatesAnEmptyFileOpensItForEditingAndListsIt) {
  Notes().ListNotes();
  TypeName("我的记事");
  Notes().NewNote();
  EXPECT_TRUE(platform::PathExists(Note("我的记事.txt")));
  EXPECT_EQ(platform::ReadWholeFile(Note("我的记事.txt")), "");
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_EQ(Opened()[0].kind, "edit");
  EXPECT_EQ(Opened()[0].target, Note("我的记事.txt"));
  EXPECT_THAT(Items(), ElementsAre("我的记事.txt"));
  EXPECT_THAT(Readable(NameBox()), MatchesRegex(Readable(kSuggestedPattern))) << "a fresh suggestion";

  TypeName("");  // an empty name makes the note ".txt"
  Notes().NewNote();
  EXPECT_TRUE(platform::PathExists(Note(".txt")));
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

TEST_F(NotesTest, NewNoteRefusesAnExistingNameAndNamesLeavingTheFolder) {
  Notes().ListNotes();
  platform::WriteWholeFile(Note("已有.txt"), "内容");
  platform::CreateFolder(Note("sub"));
  for (const std::string name : {"已有", "..\\外面", "../外面", "sub\\里面", "sub/里面", ".."}) {
    SCOPED_TRACE(Readable(name));
    platform::ClearShownMessageBoxes();
    TypeName(name);
    Notes().NewNote();
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text,
              "无法新建TXT文档，请检查是否存在同名文件或文件名是否正确！");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].title, "VelmoraTradelark2016");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].buttons, platform::BoxButtons::Ok);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].icon, platform::BoxIcon::Information);
  }
  EXPECT_EQ(platform::ReadWholeFile(Note("已有.txt")), "内容");
  EXPECT_FALSE(platform::PathExists(folder.file("外面.txt")));
  EXPECT_FALSE(platform::PathExists(Note("sub\\里面.txt")));
  EXPECT_TRUE(Opened().empty());
  // A GBK character whose second byte is 0x5C is no separator.
  const std::string withTrailByte = "\x95\x5C";
  EXPECT_TRUE(IsNoteNameInsideFolder(withTrailByte));
}

TEST_F(NotesTest, DeleteAsksAndDeletesOnlyOnYes) {
  platform::CreateFolder(folder.file("note"));
  platform::WriteWholeFile(Note("甲.txt"), "");
  platform::WriteWholeFile(Note("乙.txt"), "");
  Notes().ListNotes();
  Notes().DeleteNote();  // nothing selected: no question
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());

  Select("甲.txt");
  answer = platform::BoxAnswer::No;
  Notes().DeleteNote();
  ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(platform::ShownMessageBoxes()[0].text, "真的要删除 甲.txt 吗？");
  EXPECT_EQ(platform::ShownMessageBoxes()[0].buttons, platform::BoxButtons::YesNo);
  EXPECT_EQ(platform::ShownMessageBoxes()[0].icon, platform::BoxIcon::Information);
  EXPECT_TRUE(platform::PathExists(Note("甲.txt")));
  EXPECT_EQ(List()->count(), 2);

  answer = platform::BoxAnswer::Yes;
  Notes().DeleteNote();
  EXPECT_FALSE(platform::PathExists(Note("甲.txt")));
  EXPECT_THAT(Items(), ElementsAre("乙.txt"));
}

TEST_F(NotesTest, TimerRelistsKeepingTheTypedNameAndTheSelection) {
  platform::CreateFolder(folder.file("note"));
  platform::WriteWholeFile(Note("甲.txt"), "");
  platform::WriteWholeFile(Note("乙.txt"), "");
  Notes().ListNotes();
  window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  Select("乙.txt");

  // Outside changes show after a tick; the untouched suggestion is renewed.
  platform::WriteWholeFile(Note("丙.txt"), "");
  platform::DeleteFile(Note("甲.txt"));
  Notes().OnNotesTimer();
  EXPECT_THAT(Items(), UnorderedElementsAre("乙.txt", "丙.txt"));
  EXPECT_EQ(CurrentItem(), "乙.txt");
  EXPECT_THAT(Readable(NameBox()), MatchesRegex(Readable(kSuggestedPattern)));
  EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);

  // A typed name stays; a selected note that vanished leaves no selection.
  TypeName("草稿");
  platform::DeleteFile(Note("乙.txt"));
  QMetaObject::invokeMethod(Find<QTimer>(window.get(), "时钟1"), "timeout");  // one tick
  EXPECT_EQ(NameBox(), "草稿");
  EXPECT_THAT(Items(), ElementsAre("丙.txt"));
  EXPECT_EQ(CurrentItem(), "");
}

TEST_F(NotesTest, TimerRelistKeepsTheListWhereTheUserScrolledIt) {
  platform::CreateFolder(folder.file("note"));
  for (int i = 10; i < 70; ++i) platform::WriteWholeFile(Note("记事" + std::to_string(i) + ".txt"), "");
  window->show();
  Notes().ListNotes();
  List()->setCurrentRow(0);
  QApplication::processEvents();
  QScrollBar* bar = List()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 10);
  bar->setValue(bar->maximum() / 2);
  const int scrolled = bar->value();
  Notes().OnNotesTimer();
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), scrolled);
  EXPECT_EQ(List()->currentRow(), 0);
}

TEST_F(NotesTest, OpeningGoesThroughTheShell) {
  platform::CreateFolder(folder.file("note"));
  platform::WriteWholeFile(Note("甲.txt"), "");
  Notes().ListNotes();
  Notes().OpenNote(0);
  Notes().OpenNote(5);  // no such item
  OpenNotesFolder();
  ASSERT_EQ(Opened().size(), 2u);
  EXPECT_EQ(Opened()[0].kind, "edit");
  EXPECT_EQ(Opened()[0].nativeTarget, platform::NativePath(Note("甲.txt")));
  EXPECT_EQ(Opened()[1].kind, "explore");
  EXPECT_EQ(Opened()[1].target, folder.file("note"));
}

// Notes named outside the program may have names GBK cannot spell: both of these are listed
// as "?.txt", and each is opened, kept selected and deleted by its own file.
TEST_F(NotesTest, NotesAlikeInGbkAreFoundAgainByTheirOwnFileName) {
  platform::CreateFolder(folder.file("note"));
  const std::string onDisk = platform::NativePath(folder.file("note")) + "/";
  const std::string emoji = onDisk + "\xF0\x9F\x98\x80.txt", question = onDisk + "?.txt";
  for (const std::string& path : {emoji, question}) std::ofstream(path) << "x";
  Notes().ListNotes();
  ASSERT_THAT(Items(), ElementsAre("?.txt", "?.txt"));
  std::vector<std::string> opened;
  for (int row = 0; row < 2; ++row) {
    Notes().OpenNote(row);
    opened.push_back(Opened().back().nativeTarget);
  }
  ASSERT_THAT(opened, UnorderedElementsAre(emoji, question));
  const int emojiRow = opened[0] == emoji ? 0 : 1;

  List()->setCurrentRow(emojiRow);
  Notes().OnNotesTimer();
  answer = platform::BoxAnswer::Yes;
  Notes().DeleteNote();
  EXPECT_FALSE(std::filesystem::exists(emoji));
  EXPECT_TRUE(std::filesystem::exists(question));
  ASSERT_THAT(Items(), ElementsAre("?.txt"));
  Notes().OpenNote(0);
  EXPECT_EQ(Opened().back().nativeTarget, question);
  EXPECT_EQ(Opened().back().kind, "edit");

  List()->setCurrentRow(0);
  Notes().DeleteNote();
  EXPECT_FALSE(std::filesystem::exists(question));
  EXPECT_EQ(List()->count(), 0);
}

TEST(TrimWorkingSet, TrimsOnlyTheOwnProcess) {
  EXPECT_TRUE(TrimWorkingSet());
  EXPECT_TRUE(TrimWorkingSet(platform::CurrentProcessId()));
  EXPECT_FALSE(TrimWorkingSet(platform::CurrentProcessId() + 100000));
}

}  // namespace
