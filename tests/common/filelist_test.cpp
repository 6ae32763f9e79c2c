#include "common/filelist.h"

#include "platform/files.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ListFilesTest : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override {
    dir = folder.file("note");
    ASSERT_TRUE(platform::CreateFolder(dir));
    for (const char* name : {"a.txt", "b.TXT", ".hidden.txt", "other.ini", "中文.txt"})
      ASSERT_TRUE(platform::WriteWholeFile(dir + "\\" + name, "x"));
    ASSERT_TRUE(platform::CreateFolder(dir + "\\c.txt"));
  }
  static TextArray Sorted(TextArray names) {
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string dir;
};

TEST_F(ListFilesTest, ListsMatchingFilesOnly) {
  TextArray names;
  EXPECT_EQ(ListFiles(dir, "*.txt", names), 4);
  EXPECT_EQ(Sorted(names), (TextArray{".hidden.txt", "a.txt", "b.TXT", "中文.txt"}));

  TextArray withSlash;
  ListFiles(dir + "\\", "*.txt", withSlash);
  EXPECT_EQ(withSlash, names);  // same listing, same order
}

TEST_F(ListFilesTest, AppendsAndCounts) {
  TextArray names{"kept"};
  EXPECT_EQ(ListFiles(dir, "*.ini", names), 2);
  EXPECT_EQ(ListFiles(dir, "*.ini", names), 3);
  EXPECT_EQ(names, (TextArray{"kept", "other.ini", "other.ini"}));
  EXPECT_EQ(ListFiles(dir, "*.dll", names), 3);
  EXPECT_EQ(ListFiles(folder.file("missing"), "*", names), 3);
  TextArray empty;
  EXPECT_EQ(ListFiles(folder.file("missing"), "*", empty), 0);
}

TEST_F(ListFilesTest, FullPathsJoinWithOneSeparator) {
  for (const std::string& given : {dir, dir + "\\", dir + "/"}) {
    TextArray names;
    ListFiles(given, "a.*", names, true);
    EXPECT_EQ(names, TextArray{dir + (given == dir ? "\\" : given.substr(dir.size())) + "a.txt"});
  }
}

}  // namespace
