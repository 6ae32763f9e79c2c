#include "updater/processes.h"

#include "platform/files.h"
#include "platform/process.h"
#include "platform/worker.h"
#include "tests/support/program_folder.h"
#include "tests/updater/standin_program.h"

#include <gtest/gtest.h>

#include <atomic>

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

// Programs told to end are waited for until they have exited, so their files can be replaced;
// one that ignores the request is ended by force once the wait is over.
TEST_F(EndingProcesses, AwaitsTheEndedAndForcesThoseThatStay) {
  StandInProgram obedient(Base() / "TradelarkMain");
  StandInProgram stubborn(Base() / "helper", true);
  ASSERT_GT(obedient.pid(), 0);
  ASSERT_GT(stubborn.pid(), 0);
  EXPECT_TRUE(EndProcessById(obedient.pid(), true));
  EXPECT_TRUE(EndProcessById(stubborn.pid(), true));
  EXPECT_FALSE(EndProcessById(0, true));
  EXPECT_TRUE(AwaitProcessesEnd({obedient.pid(), stubborn.pid()}, std::chrono::milliseconds(300)));
  // Exited by the time the call returns.
  EXPECT_FALSE(platform::ProcessRunning(obedient.pid()));
  EXPECT_FALSE(platform::ProcessRunning(stubborn.pid()));
  ASSERT_TRUE(obedient.Ended());
  ASSERT_TRUE(stubborn.Ended());
  EXPECT_EQ(obedient.EndSignal(), SIGTERM);
  EXPECT_EQ(stubborn.EndSignal(), SIGKILL);
}

// A cancelled update does not sit out the wait.
TEST_F(EndingProcesses, TheWaitEndsWhenItsWorkerIsStopped) {
  StandInProgram stubborn(Base() / "helper", true);
  ASSERT_TRUE(EndProcessById(stubborn.pid(), true));
  std::atomic<int> result = -1;
  platform::Worker waiting([&] { result = AwaitProcessesEnd({stubborn.pid()}, std::chrono::minutes(10)); });
  waiting.Stop();
  waiting.Join();
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(stubborn.Ended());  // nothing forced
}
