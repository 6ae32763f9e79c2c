/*
 * Checks process queries on the test program itself, outside effects through a recording hook, and
 * the settable program folder.
 */
#include "platform/process.h"

#include "platform/programfolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

namespace {

TEST(Process, OwnIdAndProgramFile) {
  EXPECT_EQ(platform::CurrentProcessId(), static_cast<int>(::getpid()));
  const std::string own = platform::ProcessProgramFile(platform::CurrentProcessId());
  // Holds only while the test executable carries this name.
  EXPECT_EQ(own.substr(own.rfind('/') + 1), "test_platform");
  // Zero stands for the own process, while a negative id gives an empty path.
  EXPECT_EQ(platform::ProcessProgramFile(0), own);
  EXPECT_EQ(platform::ProcessProgramFile(-1), "");
  const std::vector<int> ids = platform::RunningProcessIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), platform::CurrentProcessId()), ids.end());
}

TEST(Process, HookReceivesEveryOutsideEffect) {
  std::vector<platform::ShellCall> calls;
  platform::SetShellHook([&](const platform::ShellCall& call) {
    calls.push_back(call);
    // The hook's result becomes the caller's result: only "end" is refused, which is why
    // EndProcess returns false above the list checks.
    return call.kind != "end";
  });
  EXPECT_TRUE(platform::StartProgram("/prog/Update", {"1234"}));
  EXPECT_FALSE(platform::EndProcess(1));
  EXPECT_TRUE(platform::OpenWithShell("http://127.0.0.1/页"));
  EXPECT_TRUE(platform::OpenWithShell("\\note\\a.txt", "edit"));
  EXPECT_TRUE(platform::OpenNativeWithShell("/note/\xF0\x9F\x98\x80.txt", "edit"));  // no GBK form
  platform::SetShellHook(nullptr);
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].kind, "start");
  EXPECT_EQ(calls[0].target, "/prog/Update");
  EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"1234"});
  EXPECT_EQ(calls[1].kind, "end");
  EXPECT_EQ(calls[1].target, "1");
  EXPECT_EQ(calls[2].kind, "open");
  EXPECT_EQ(calls[2].target, "http://127.0.0.1/页");
  // A web address is no file path, so it has no native form.
  EXPECT_EQ(calls[2].nativeTarget, "");
  EXPECT_EQ(calls[3].kind, "edit");
  EXPECT_EQ(calls[3].target, "\\note\\a.txt");
  // A program path with backslashes is also handed on with slashes, ready for the file system.
  EXPECT_EQ(calls[3].nativeTarget, "/note/a.txt");
  // The GBK target can only hold a question mark for the emoji; the native path keeps the UTF-8
  // bytes and still names the file.
  EXPECT_EQ(calls[4].target, "/note/?.txt");
  EXPECT_EQ(calls[4].nativeTarget, "/note/\xF0\x9F\x98\x80.txt");
}

TEST(ProgramFolder, SettableAndWithoutClosingSeparator) {
  const std::string real = platform::ProgramFolder();
  EXPECT_NE(real.back(), '/');
  // A closing backslash is dropped just like a slash.
  platform::SetProgramFolder("/tmp/x\\");
  EXPECT_EQ(platform::ProgramFolder(), "/tmp/x");
  // The empty text brings back the real folder, which also undoes the change for later tests.
  platform::SetProgramFolder("");
  EXPECT_EQ(platform::ProgramFolder(), real);
  EXPECT_TRUE(platform::IsProgramFileName("/a/TradelarkMain"));
  EXPECT_FALSE(platform::IsProgramFileName("/a/Tool.so"));
}

}  // namespace
