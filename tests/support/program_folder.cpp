/*
 * Makes a fresh temp directory the platform's program folder while the object lives, then deletes
 * it with its contents.
 */
#include "tests/support/program_folder.h"

#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/programfolder.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {

TempProgramFolder::TempProgramFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tradelark-test-XXXXXX").string();
  // mkdtemp writes the unique name over the X characters, so the pattern has to be a writable
  // string.
  const char* made = ::mkdtemp(pattern.data());
  path_ = platform::SystemPath(made ? made : pattern);
  platform::SetProgramFolder(path_);
}

TempProgramFolder::~TempProgramFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(platform::NativePath(path_), ignored);
  platform::SetProgramFolder("");  // later tests start from the real program folder
}

std::string Readable(const std::string& gbk) { return platform::GbkToUtf8(gbk); }

}  // namespace testsupport
