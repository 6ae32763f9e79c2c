#include "platform/files.h"
#include "platform/programfolder.h"

#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

namespace {

TEST(Wildcard, WindowsMeaning) {
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"a.txt", "*.txt", true},     {"b.TXT", "*.txt", true},   {"a.txt", "*.TxT", true},
      {"a.txt.bak", "*.txt", false}, {"a.txt", "?.txt", true},  {"ab.txt", "?.txt", false},
      {"a.txt", "*", true},         {".hidden", "*", true},     {"README", "*.*", true},
      {"a.txt", "*.*", true},       {"a.txt", "*.", false},
      {"a", "a.*", true},           {"Tool.so", "*.so", true},  {"x", "", false},
      {"", "*", true},              {"中文.txt", "??.txt", true},  // one "?" per GBK character
      {"中文.txt", "中*", true},     {"中文.txt", "文*", false},  {"abc", "a*c", true},
      {"abc", "a*b", false},        {"a**c", "a*c", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::WildcardMatch(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

class FilesTest : public testsupport::ProgramFolderTest {};

TEST_F(FilesTest, ReadWriteDeleteWithGbkNames) {
  const std::string path = folder.file("中文\\记事.txt");
  EXPECT_FALSE(platform::WriteWholeFile(path, "x"));  // the folder is missing
  ASSERT_TRUE(platform::CreateFolder(folder.file("中文")));
  EXPECT_FALSE(platform::CreateFolder(folder.file("中文")));
  EXPECT_FALSE(platform::CreateFolder(folder.file("a\\b")));  // one level only
  EXPECT_TRUE(platform::FolderExists(folder.file("中文")));

  ASSERT_TRUE(platform::WriteWholeFile(path, std::string("a\0b", 3)));
  EXPECT_EQ(platform::ReadWholeFile(path), std::string("a\0b", 3));
  EXPECT_TRUE(platform::PathExists(folder.file("中文/记事.txt")));
  EXPECT_FALSE(platform::FolderExists(path));
  // On disk the name is UTF-8.
  EXPECT_TRUE(std::filesystem::exists(platform::NativePath(folder.path()) + u8"/中文/记事.txt"));

  EXPECT_TRUE(platform::DeleteFile(path));
  EXPECT_FALSE(platform::DeleteFile(path));
  EXPECT_FALSE(platform::PathExists(path));
  EXPECT_EQ(platform::ReadWholeFile(path), "");
}

TEST_F(FilesTest, TrailBytesAreNoSeparators) {
  // "\x81\x5C" is one GBK character whose second byte is "\".
  const std::string path = folder.file("\x81\x5C.txt");
  ASSERT_TRUE(platform::WriteWholeFile(path, "x"));
  EXPECT_EQ(platform::ListFolder(folder.path(), "*.txt"), std::vector<std::string>{"\x81\x5C.txt"});
}

// Hangul has no GBK form: the folder's GBK name reads "?" where the system's name has those
// characters, and paths built on it still reach the folder on disk, never a folder named "??".
TEST_F(FilesTest, ProgramFolderGbkCannotNameIsUsedAsItIsOnDisk) {
  namespace fs = std::filesystem;
  const std::string base = platform::NativePath(folder.path());
  const std::string native = base + u8"/한글 中文";
  ASSERT_TRUE(fs::create_directory(native));
  platform::SetNativeProgramFolder(native + "/");
  const std::string gbk = platform::ProgramFolder();
  EXPECT_EQ(gbk, folder.path() + "/?? 中文");
  EXPECT_EQ(platform::NativePath(gbk), native);

  ASSERT_TRUE(platform::CreateFolder(gbk + "\\plug"));
  ASSERT_TRUE(platform::WriteWholeFile(gbk + "\\plug\\setup.ini", "x"));
  EXPECT_TRUE(fs::is_regular_file(native + "/plug/setup.ini"));
  EXPECT_EQ(platform::ReadWholeFile(gbk + "\\plug\\setup.ini"), "x");
  EXPECT_EQ(platform::ListFolder(gbk + "\\plug", "*.ini"), std::vector<std::string>{"setup.ini"});
  EXPECT_EQ(platform::NativePath(gbk + "x\\a"), base + u8"/?? 中文x/a");  // only the folder itself maps
  EXPECT_FALSE(fs::exists(base + u8"/?? 中文"));

  platform::SetProgramFolder(folder.path());  // a GBK name maps nothing
  EXPECT_EQ(platform::NativePath(gbk), base + u8"/?? 中文");
}

TEST_F(FilesTest, ListFolderListsFilesOnly) {
  for (const char* name : {"a.txt", "B.TXT", ".hidden.txt", "c.ini"})
    ASSERT_TRUE(platform::WriteWholeFile(folder.file(name), ""));
  ASSERT_TRUE(platform::CreateFolder(folder.file("sub.txt")));
  std::vector<std::string> names = platform::ListFolder(folder.path(), "*.txt");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".hidden.txt", "B.TXT", "a.txt"}));
  EXPECT_EQ(platform::ListFolder(folder.path() + "\\", "*.INI"), std::vector<std::string>{"c.ini"});
  EXPECT_TRUE(platform::ListFolder(folder.file("missing"), "*").empty());
}

// True when the routine returns within the time; a routine that blocks is left behind.
bool ReturnsSoon(std::function<void()> routine) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> returned = done->get_future();
  std::thread([routine = std::move(routine), done] {
    routine();
    done->set_value();
  }).detach();
  return returned.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
}

TEST_F(FilesTest, WhatStandsAtAStoredFilesPathNeverBlocksReadOrWrite) {
  namespace fs = std::filesystem;
  const fs::path base = platform::NativePath(folder.path());
  ASSERT_EQ(::mkfifo((base / "pipe").c_str(), 0644), 0);
  fs::create_directory(base / "folder");
  const struct {
    const char* name;
    std::string path;
    bool writable;
  } cases[] = {
      {"named pipe", folder.file("pipe"), true},
      {"folder", folder.file("folder"), false},
      {"device", "/dev/zero", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string read = "untouched";
    ASSERT_TRUE(ReturnsSoon([&] { read = platform::ReadWholeFile(c.path); }));
    EXPECT_EQ(read, "");
    if (!c.writable) continue;
    bool written = false;
    ASSERT_TRUE(ReturnsSoon([&] { written = platform::WriteWholeFile(c.path, "stored"); }));
    EXPECT_TRUE(written);
    EXPECT_EQ(platform::ReadWholeFile(c.path), "stored");
  }
  EXPECT_FALSE(platform::WriteWholeFile(folder.file("folder"), "x"));
  EXPECT_TRUE(fs::is_directory(base / "folder"));
}

TEST_F(FilesTest, AReplacedFileKeepsItsPermissionsAndLinks) {
  namespace fs = std::filesystem;
  const fs::path base = platform::NativePath(folder.path());
  ASSERT_TRUE(platform::WriteWholeFile(folder.file("private"), "old"));
  fs::permissions(base / "private", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(base / "private", base / "link");

  ASSERT_TRUE(platform::WriteWholeFile(folder.file("link"), "new"));
  EXPECT_TRUE(fs::is_symlink(base / "link"));
  EXPECT_EQ(platform::ReadWholeFile(folder.file("private")), "new");
  EXPECT_EQ(fs::status(base / "private").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // Nothing of the write is left beside the file.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(base)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"link", "private"}));
}

}  // namespace
