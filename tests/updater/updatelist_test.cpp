#include "updater/updatelist.h"

#include "common/text.h"
#include "platform/files.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string kFolder = "/opt/tl";

std::string List(const std::string& urlBlock) {
  return "[OpenURL]http://site/done[/OpenURL][Explain]新版说明[/Explain][URL]" + urlBlock + "[/URL]";
}

}  // namespace

TEST(UpdateList, ReadsRowsOfTheUrlBlock) {
  struct Case {
    const char* name;
    std::string block;
    std::vector<DownloadRecord> expected;
  };
  const std::vector<Case> cases = {
      {"three fields, token expanded", "1,http://h/a,local:\\\\TradelarkMain",
       {{1, "http://h/a", "/opt/tl\\TradelarkMain", ""}}},
      {"fewer fields are skipped", "1,http://h/a\r\n0,http://h/b,local:\\\\b.txt",
       {{0, "http://h/b", "/opt/tl\\b.txt", ""}}},
      {"fourth field is the digest, later ones ignored", "1,http://h/a,local:\\\\a,ABCDEF,extra",
       {{1, "http://h/a", "/opt/tl\\a", "ABCDEF"}}},
      {"CR LF at the end", "0,http://h/a,local:\\\\a\r\n0,http://h/b,local:\\\\plug\\b.so\r\n",
       {{0, "http://h/a", "/opt/tl\\a", ""}, {0, "http://h/b", "/opt/tl\\plug\\b.so", ""}}},
      {"token in capitals stays as written", "1,http://h/a,LOCAL:\\\\a", {{1, "http://h/a", "LOCAL:\\\\a", ""}}},
      {"run flag is exactly 1, fields untrimmed", " 1,http://h/a,local:\\\\a\r\n11,u, b",
       {{0, "http://h/a", "/opt/tl\\a", ""}, {0, "u", " b", ""}}},
      {"empty block", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UpdateList list = ParseUpdateList(List(c.block), kFolder);
    EXPECT_EQ(list.openUrl, "http://site/done");
    ASSERT_EQ(list.records.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(list.records[i].runFlag, c.expected[i].runFlag);
      EXPECT_EQ(list.records[i].url, c.expected[i].url);
      EXPECT_EQ(list.records[i].localPath, c.expected[i].localPath);
      EXPECT_EQ(list.records[i].sha256, c.expected[i].sha256);
    }
  }
  EXPECT_TRUE(ParseUpdateList("1,http://h/a,local:\\\\a", kFolder).records.empty()) << "no [URL] block";
}

TEST(UpdateList, PathParts) {
  struct Case {
    const char* path;
    const char* segment;
    const char* folder;
  };
  const Case cases[] = {
      {"/opt/tl\\TradelarkMain", "TradelarkMain", "/opt/tl\\"},
      {"C:\\a\\说明.txt", "说明.txt", "C:\\a\\"},
      {"plug/x.so", "x.so", "plug/"},
      {"name", "name", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LastPathSegment(c.path), c.segment) << c.path;
    EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
  }
  EXPECT_TRUE(ContainsText("/opt/tl\\tradelarkmain", "TradelarkMain"));
  EXPECT_FALSE(ContainsText("abc", ""));
}

class ConfinedTargetTest : public testsupport::ProgramFolderTest {};

TEST_F(ConfinedTargetTest, KeepsRowsInsideTheUpdatersFolder) {
  namespace fs = std::filesystem;
  const fs::path base = fs::canonical(platform::NativePath(folder.path()));
  const fs::path outside = fs::path(base.string() + "-outside");
  fs::create_directory(outside);
  fs::create_directory_symlink(outside, base / "link");
  struct Case {
    std::string path;
    std::string expected;  // empty: refused
  };
  const std::vector<Case> cases = {
      {folder.file("TradelarkMain"), (base / "TradelarkMain").string()},
      {folder.file("plug\\2Lingo.so"), (base / "plug/2Lingo.so").string()},
      {folder.file("plug\\..\\a.txt"), (base / "a.txt").string()},
      {"plug\\x.so", (base / "plug/x.so").string()},
      {folder.file("..\\evil"), ""},
      {folder.file("plug\\..\\..\\evil"), ""},
      {"/etc/passwd", ""},
      {folder.file("link\\evil"), ""},
      {folder.path(), ""},
      {folder.file(""), ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ConfinedTarget(c.path, folder.path()), c.expected) << c.path;
  fs::remove_all(outside);
}
