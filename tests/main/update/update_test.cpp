#include "tests/main/config_fixture.h"
#include "main/update/update.h"
#include "platform/files.h"
#include "platform/programfolder.h"
#include "tests/support/event_loop.h"

#include <sys/stat.h>

using namespace configtest;
using testsupport::Readable;

namespace {

class UpdateCheck : public ConfigTest {
 protected:
  bool Check(const RemoteConfig& config) {
    return loader.Update().CheckForUpdate(config);
  }
  static RemoteConfig Newer(const std::string& list = "1,http://h/a,local:\\\\TradelarkMain") {
    RemoteConfig config;
    config.masterSwitch = "1";
    config.newestVersion = 20163224;
    config.updateList = list;
    config.updateNotes = "修复问题";
    config.openAfterUpdate = "http://h/done";
    return config;
  }
  std::string ListFile() { return platform::ReadWholeFile(folder.file("UpdateTemp.tmp")); }
  std::vector<platform::ShellCall> Starts() {
    std::vector<platform::ShellCall> starts;
    for (const auto& call : Calls())
      if (call.kind == "start") starts.push_back(call);
    return starts;
  }
};

TEST_F(UpdateCheck, SwitchOffByEitherKeyShowsTheNoticeOpensTheWebPageAndEnds) {
  struct Case { const char* master; const char* notes; const char* page; bool opened; };
  const Case cases[] = {
      {"0", "", "https://site/closed", true}, {"1", "0", "http://site/closed", true},
      {"0", "x", "file:///etc/passwd", false}, {"0", "", "", false},
  };
  for (const Case& c : cases) {
    calls.clear();
    platform::ClearShownMessageBoxes();
    RemoteConfig config;
    config.masterSwitch = c.master;
    config.versionNotes = c.notes;
    config.switchOffNotice = "暂停使用";
    config.switchOffPage = c.page;
    EXPECT_FALSE(Check(config));
    EXPECT_EQ(Shown(), std::vector<std::string>{Readable("暂停使用")});
    EXPECT_EQ(platform::ShownMessageBoxes()[0].buttons, platform::BoxButtons::Ok);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].icon, platform::BoxIcon::Information);
    EXPECT_EQ(Opened(), c.opened ? std::vector<std::string>{c.page} : std::vector<std::string>{}) << c.page;
    EXPECT_TRUE(Exited());
  }
}

TEST_F(UpdateCheck, NoNewerVersionGoesOnAndRemovesAnOldList) {
  for (const int version : {20163223, 20163222, 0}) {
    platform::WriteWholeFile(folder.file("UpdateTemp.tmp"), "old");
    RemoteConfig config = Newer();
    config.newestVersion = version;
    EXPECT_TRUE(Check(config));
    EXPECT_FALSE(platform::PathExists(folder.file("UpdateTemp.tmp")));
  }
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
  EXPECT_TRUE(Calls().empty());
}

TEST_F(UpdateCheck, ForcedUpdateRule) {
  struct Case { const char* forced; bool isForced; };
  const Case cases[] = {
      {"1", true}, {"20163220\r\n20163223\r\n", true}, {"20163223", false}, {"0", false}, {"", false}, {"11", false},
  };
  for (const Case& c : cases) {
    RemoteConfig config;
    config.forcedUpdate = c.forced;
    EXPECT_EQ(IsForcedUpdate(config), c.isForced) << c.forced;
  }
}

TEST_F(UpdateCheck, ListBytesAreExact) {
  RemoteConfig config = Newer("1,http://h/a,local:\\\\TradelarkMain\r\n0,http://h/b,local:\\\\plug\\x.so");
  EXPECT_EQ(UpdateListBytes(config),
            "[OpenURL]http://h/done[/OpenURL][Explain]修复问题[/Explain][URL]1,http://h/a,local:\\\\TradelarkMain\r\n"
            "0,http://h/b,local:\\\\plug\\x.so[/URL]");
  EXPECT_EQ(UpdateListBytes(RemoteConfig{}), "[OpenURL][/OpenURL][Explain][/Explain][URL][/URL]");
}

TEST_F(UpdateCheck, ForcedUpdateWritesTheListAndStartsTheUpdaterWithTheProcessId) {
  RemoteConfig config = Newer();
  config.forcedUpdate = "1";
  EXPECT_FALSE(Check(config));
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
  EXPECT_EQ(ListFile(), UpdateListBytes(config));
  const auto starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].target, folder.file("Update"));
  EXPECT_EQ(starts[0].arguments, std::vector<std::string>{std::to_string(platform::CurrentProcessId())});
  EXPECT_TRUE(Exited());
}

TEST_F(UpdateCheck, ForcedUpdateThatCannotStartTheUpdaterSaysSoAndEnds) {
  startSucceeds = false;
  RemoteConfig config = Newer();
  config.forcedUpdate = "1";
  EXPECT_FALSE(Check(config));
  EXPECT_EQ(Shown(), std::vector<std::string>{Readable("尝试更新失败,请重试!或联系客服!")});
  EXPECT_EQ(ListFile(), UpdateListBytes(config));  // stays for the next attempt
  EXPECT_TRUE(Exited());
}

TEST_F(UpdateCheck, OfferedUpdateAsksFirst) {
  Answer(platform::BoxAnswer::No);
  EXPECT_TRUE(Check(Newer()));
  ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(Shown()[0], Readable("发现更新,更新消息：修复问题\r\n请问是否更新？"));
  EXPECT_EQ(platform::ShownMessageBoxes()[0].buttons, platform::BoxButtons::YesNo);
  EXPECT_EQ(platform::ShownMessageBoxes()[0].icon, platform::BoxIcon::Information);
  EXPECT_FALSE(platform::PathExists(folder.file("UpdateTemp.tmp")));
  EXPECT_TRUE(Calls().empty());

  Answer(platform::BoxAnswer::Yes);
  EXPECT_FALSE(Check(Newer()));
  EXPECT_EQ(ListFile(), UpdateListBytes(Newer()));
  EXPECT_EQ(Starts().size(), 1u);
  EXPECT_TRUE(Exited());
}

TEST_F(UpdateCheck, OfferedUpdateThatCannotStartTheUpdaterGoesOn) {
  startSucceeds = false;
  Answer(platform::BoxAnswer::Yes);
  EXPECT_TRUE(Check(Newer()));
  EXPECT_EQ(Shown().back(), Readable("无法运行更新程序，请重新安装本软件！"));
  EXPECT_FALSE(Exited());
}

TEST_F(UpdateCheck, AListWithoutCommaIsAPageToOpen) {
  RemoteConfig config = Newer("https://site/download");
  config.forcedUpdate = "1";
  EXPECT_FALSE(Check(config));
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://site/download"});
  EXPECT_TRUE(Starts().empty());
  EXPECT_FALSE(platform::PathExists(folder.file("UpdateTemp.tmp")));
  EXPECT_TRUE(Exited());
}

TEST_F(UpdateCheck, AutoRunFileIsStoredWithoutExecutePermissionAndNeverRun) {
  struct Case { const char* name; const char* path; std::string stored; };
  const Case cases[] = {
      {"a file", "/tool", "#!/bin/sh\necho hi\n"},
      {"an empty answer", "/missing", ""},
      // A program file is bytes, whatever the server declares.
      {"a file declared as UTF-8 text", "/declared", u8"#!/bin/sh\necho 你好\n"},
  };
  server.setResponder([](const testsupport::RawRequest& request) {
    if (request.target == "/tool") return testsupport::LoopbackServer::Answer("#!/bin/sh\necho hi\n", "application/octet-stream");
    if (request.target == "/declared") return testsupport::LoopbackServer::Answer(u8"#!/bin/sh\necho 你好\n", "text/plain; charset=utf-8");
    return testsupport::LoopbackServer::Answer("", "text/plain", "HTTP/1.1 404 Not Found");
  });
  const std::string stored = folder.file("temp\\temp");
  platform::CreateFolder(folder.file("temp"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::WriteWholeFile(stored, "old");
    ::chmod(platform::NativePath(stored).c_str(), 0755);
    RemoteConfig config;
    config.autoRunFile = server.address() + c.path;
    config.popupPage = "javascript:alert(1)";
    EXPECT_TRUE(Check(config));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !loader.Update().AutoRunFetchRunning(); }));
    EXPECT_EQ(platform::ReadWholeFile(stored), c.stored);
    struct stat info {};
    ASSERT_EQ(::stat(platform::NativePath(stored).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0111, 0u);
  }
  EXPECT_TRUE(Calls().empty());  // neither run nor opened, and the pop-up is not a web address
}

// The check goes on while the file trickles in; a check meanwhile (a refresh) starts no second
// fetch, and the file is written once its request ends.
TEST_F(UpdateCheck, AutoRunFileIsFetchedBesideTheCheckOncePerRun) {
  const std::string body = "0123456789";
  Trickle("/tool", body, std::chrono::milliseconds(100));
  RemoteConfig config;
  config.autoRunFile = server.address() + "/tool";
  EXPECT_TRUE(Check(config));
  EXPECT_TRUE(loader.Update().AutoRunFetchRunning());
  EXPECT_FALSE(platform::PathExists(folder.file("temp\\temp")));
  EXPECT_TRUE(platform::FolderExists(folder.file("temp")));
  EXPECT_TRUE(Check(config));
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !loader.Update().AutoRunFetchRunning(); }));
  EXPECT_EQ(platform::ReadWholeFile(folder.file("temp\\temp")), body);
  EXPECT_EQ(Requested(), std::vector<std::string>{"/tool"});

  // The next check fetches it again.
  EXPECT_TRUE(Check(config));
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !loader.Update().AutoRunFetchRunning(); }));
  EXPECT_EQ(Requested().size(), 2u);
}

// Ending the program ends the fetch at once, and a stopped fetch writes nothing.
TEST_F(UpdateCheck, StoppedAutoRunFetchWritesNothing) {
  Trickle("/tool", std::string(100, 'x'), std::chrono::milliseconds(100));
  RemoteConfig config;
  config.autoRunFile = server.address() + "/tool";
  EXPECT_TRUE(Check(config));
  ASSERT_TRUE(testsupport::WaitUntil([&] { return server.requests().size() == 1; }));
  loader.Update().StopAutoRunFetch();
  EXPECT_FALSE(loader.Update().AutoRunFetchRunning());
  EXPECT_FALSE(platform::PathExists(folder.file("temp\\temp")));
}

TEST_F(UpdateCheck, UpdateThroughTheWholeLoad) {
  Serve(kPrimary, Served(ConfigText("<最新版本代号>20163224</最新版本代号><强制更新>20163223\r\n</强制更新>"
                                    "<更新地址列表>1,http://h/a,local:\\\\TradelarkMain</更新地址列表>")));
  loader.Load(PrimaryConfigAddress());
  EXPECT_EQ(ListFile(), "[OpenURL][/OpenURL][Explain][/Explain][URL]1,http://h/a,local:\\\\TradelarkMain[/URL]");
  EXPECT_EQ(Starts().size(), 1u);
  EXPECT_TRUE(Exited());
}

}  // namespace
