#include "common/processquery.h"

#include "platform/process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

namespace {

TEST(ProcessQuery, OwnProgramFile) {
  EXPECT_EQ(CurrentProcessId(), static_cast<int>(::getpid()));
  const std::string own = ModulePathOfProcess(CurrentProcessId());
  EXPECT_NE(own.find("test_common"), std::string::npos) << own;
  EXPECT_EQ(own.front(), '/');
  EXPECT_EQ(ModulePathOfProcess(0), own);
}

TEST(ProcessQuery, UnreadableAndSystemProcesses) {
  EXPECT_EQ(ModulePathOfProcess(-7), "");
  EXPECT_EQ(ModulePathOfProcess(999999999), "");
  EXPECT_EQ(ModulePathOfProcess(4), SystemFolder());
  EXPECT_EQ(SystemFolder().back(), '/');
}

TEST(ProcessQuery, KernelPathForms) {
  setenv("SystemRoot", "C:\\Windows", 1);
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"\\SystemRoot\\System32\\smss.exe", "C:\\Windows\\System32\\smss.exe"},
      {"\\??\\C:\\Windows\\system32\\csrss.exe", "C:\\Windows\\system32\\csrss.exe"},
      {"\\systemroot\\System32\\smss.exe", "\\systemroot\\System32\\smss.exe"},  // exact prefix only
      {"\\??C:\\x", "\\??C:\\x"},
      {"/usr/bin/true", "/usr/bin/true"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveKernelPath(c.path), c.expected) << c.path;
  unsetenv("SystemRoot");
  EXPECT_EQ(ResolveKernelPath("\\SystemRoot\\a.exe"), "\\a.exe");
}

}  // namespace
