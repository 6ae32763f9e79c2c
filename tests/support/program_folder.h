#pragma once
// A fresh temporary program folder per test; the platform's program folder points at it.
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

class TempProgramFolder {
 public:
  TempProgramFolder();
  ~TempProgramFolder();
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  // GBK path without a trailing separator.
  const std::string& path() const { return path_; }
  // path() + "\" + relative, the way the system builds its paths.
  std::string file(const std::string& relative) const { return path_ + "\\" + relative; }

 private:
  std::string path_;
};

// Fixture base: every test gets its own program folder.
class ProgramFolderTest : public ::testing::Test {
 protected:
  TempProgramFolder folder;
};

// GBK to UTF-8 for readable test output.
std::string Readable(const std::string& gbk);

}  // namespace testsupport
