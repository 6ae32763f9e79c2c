#include "updater/processes.h"

#include "platform/files.h"
#include "platform/process.h"
#include "tests/support/program_folder.h"
#include "tests/updater/standin_program.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

class EndingProcesses : public testsupport::ProgramFolderTest {
 protected:
  fs::path Base() const { return fs::path(platform::NativePath(folder.path())); }
};

TEST_F(EndingProcesses, FindsByNameOnlyInsideTheFolder) {
  const fs::path other = Base().string() + "-other";
  StandInProgram outside(other / "helper");
  StandInProgram inside(Base() / "helper");
  ASSERT_GT(inside.pid(), 0);
  ASSERT_GT(outside.pid(), 0);

  EXPECT_EQ(FindProcessByName("HELPER", false, folder.path()), inside.pid());
  EXPECT_EQ(FindProcessByName("HELPER", true, folder.path()), 0);
  EXPECT_EQ(FindProcessByName("helper", false, platform::SystemPath(other.string())), outside.pid());
  EXPECT_EQ(FindProcessByName("TradelarkMain", false, folder.path()), 0);

  EXPECT_TRUE(ProcessRunsFile(inside.pid(), folder.file("helper")));
  EXPECT_FALSE(ProcessRunsFile(outside.pid(), folder.file("helper")));
  EXPECT_FALSE(ProcessRunsFile(0x7ffffff0, folder.file("helper")));
  fs::remove_all(other);
}

TEST_F(EndingProcesses, EndsAndWaitsUntilTheProcessHasExited) {
  StandInProgram program(Base() / "TradelarkMain");
  ASSERT_GT(program.pid(), 0);
  EXPECT_TRUE(EndProcessById(program.pid(), true));
  // Exited by the time the call returns, so its file can be replaced.
  EXPECT_FALSE(platform::ProcessRunning(program.pid()));
  EXPECT_TRUE(program.Ended());
  EXPECT_FALSE(EndProcessById(0, true));
}
