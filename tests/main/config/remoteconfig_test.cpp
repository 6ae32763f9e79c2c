#include "tests/main/config_fixture.h"
#include "main/config/configfile.h"
#include "main/startup/loadingwindow.h"
#include "platform/files.h"
#include "platform/ui/controls.h"
#include "tests/support/event_loop.h"

#include <QAbstractButton>
#include <QTimer>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

using namespace configtest;
using testsupport::Readable;
using Paths = std::vector<std::string>;

namespace {

class RemoteConfigLoad : public ConfigTest {
 protected:
  std::string LocalCopy() { return platform::ReadWholeFile(folder.file("RunSetup.vmc")); }
  std::string Held(const std::string& text) { return Rc4(text, MachineKey()); }
  void WriteLocalCopy(const std::string& text, long long expiresIn) {
    const long long expiry = std::stoll(ToUnixSeconds()) + expiresIn;
    platform::WriteWholeFile(folder.file("RunSetup.vmc"), "[t=" + std::to_string(expiry) + "][" + Held(text));
  }
  std::string Title() { return Readable(loader.CurrentRemoteConfig().title); }
  static std::string WithTitle(const std::string& title, const std::string& rest = "<托管URL>0</托管URL>") {
    return ConfigText("", rest + "<通用配置><软件标题>" + title + "</软件标题></通用配置>");
  }
};

TEST_F(RemoteConfigLoad, DownloadIsAcceptedAndKeptForADay) {
  Serve(kPrimary, Served(WithTitle("下载")));
  loader.Load(PrimaryConfigAddress());
  EXPECT_EQ(Requested(), Paths{kPrimary});
  EXPECT_EQ(Title(), Readable("下载"));
  EXPECT_FALSE(Exited());
  const std::string copy = LocalCopy();
  const std::string stamp = LocalCopyStamp(copy);
  EXPECT_NEAR(std::stoll(stamp) - std::stoll(ToUnixSeconds()), 86400, 2);
  EXPECT_EQ(copy, "[t=" + stamp + "][" + Held(WithTitle("下载")));
  EXPECT_EQ(loader.HeldConfig(), Held(WithTitle("下载")));

  // The next start within the day reads the copy and asks nobody.
  Serve(kPrimary, Served(WithTitle("新的")));
  loader.Load(PrimaryConfigAddress());
  EXPECT_EQ(Requested().size(), 1u);
  EXPECT_EQ(Title(), Readable("下载"));
}

TEST_F(RemoteConfigLoad, LocalCopyExpiringThisSecondIsDownloadedAgain) {
  WriteLocalCopy(WithTitle("旧的"), 0);
  Serve(kPrimary, Served(WithTitle("下载")));
  loader.Load(PrimaryConfigAddress());
  EXPECT_EQ(Requested(), Paths{kPrimary});
  EXPECT_EQ(Title(), Readable("下载"));
}

// A local copy the program cannot have written is no copy: the load downloads and puts a sound
// copy in its place.
TEST_F(RemoteConfigLoad, DamagedLocalCopyIsReplacedByADownload) {
  namespace fs = std::filesystem;
  const fs::path copy = platform::NativePath(folder.file("RunSetup.vmc"));
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"expiry ten days ahead", [&] { WriteLocalCopy(WithTitle("旧的"), 10 * 86400); }},
      {"named pipe", [&] { ASSERT_EQ(::mkfifo(copy.c_str(), 0644), 0); }},
  };
  Serve(kPrimary, Served(WithTitle("下载")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(copy);
    c.make();
    const size_t before = Requested().size();
    loader.Load(PrimaryConfigAddress());
    EXPECT_EQ(Requested().size(), before + 1);
    EXPECT_EQ(Title(), Readable("下载"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copy)));
    EXPECT_NEAR(std::stoll(LocalCopyStamp(LocalCopy())) - std::stoll(ToUnixSeconds()), 86400, 2);
  }
}

TEST_F(RemoteConfigLoad, LocalCopyPayloadMayHoldTheMarker) {
  // Two leading bytes chosen against the key stream so that the held bytes begin with "][".
  const std::string stream = Held(std::string(2, '\0'));
  std::string text = {static_cast<char>(']' ^ stream[0]), static_cast<char>('[' ^ stream[1])};
  text += "\r\n" + WithTitle("副本");
  ASSERT_EQ(Held(text).substr(0, 2), "][");
  WriteLocalCopy(text, 3600);
  loader.Load(PrimaryConfigAddress());
  EXPECT_TRUE(Requested().empty());
  EXPECT_EQ(loader.HeldConfig(), Held(text));
}

TEST_F(RemoteConfigLoad, CacheSwitchOffFetchesThePrimaryAddressAgain) {
  const std::string noCache = ConfigText("<是否开启本地缓存>0</是否开启本地缓存>");
  Serve(kPrimary, Served(noCache));
  loader.Load(PrimaryConfigAddress());  // expired (no) copy: two downloads
  EXPECT_EQ(Requested(), (Paths{kPrimary, kPrimary}));
  loader.Load(PrimaryConfigAddress());  // current copy: one download all the same
  EXPECT_EQ(Requested().size(), 3u);
}

TEST_F(RemoteConfigLoad, InvalidDownloadKeepsTheLastValidCopyAndConfiguration) {
  Serve(kPrimary, Served(WithTitle("好的")));
  Serve(kFallback, Served(WithTitle("好的")));
  loader.Load(PrimaryConfigAddress());
  const std::string goodCopy = LocalCopy();
  const std::string goodHeld = loader.HeldConfig();

  for (const std::string& bad : {std::string(), Served("no signature"), std::string("plain junk")}) {
    Serve(kFallback, bad);
    loader.Reload();
    EXPECT_EQ(LocalCopy(), goodCopy);
    EXPECT_EQ(loader.HeldConfig(), goodHeld);
    EXPECT_EQ(Title(), Readable("好的"));
  }
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
  EXPECT_FALSE(Exited());
}

TEST_F(RemoteConfigLoad, FallbacksTwiceThenTheQuestionNoEndsTheProgram) {
  Answer(platform::BoxAnswer::No);
  loader.Load(PrimaryConfigAddress());
  EXPECT_EQ(Requested(), (Paths{kPrimary, kSecond, kFallback, kSecond, kFallback, kSecond}));
  EXPECT_EQ(loader.FallbackCount(), 2);
  ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
  const platform::MessageBoxCall box = platform::ShownMessageBoxes()[0];
  EXPECT_EQ(Readable(box.text), Readable("连接客户服务器失败。是否重新连接？"));
  EXPECT_EQ(Readable(box.title), "VelmoraTradelark2016");
  EXPECT_EQ(box.buttons, platform::BoxButtons::YesNo);
  EXPECT_EQ(box.icon, platform::BoxIcon::Warning);
  EXPECT_TRUE(Exited());
  EXPECT_FALSE(platform::PathExists(folder.file("RunSetup.vmc")));
}

TEST_F(RemoteConfigLoad, RetryYesLoadsTheFallbackAddressAfresh) {
  loader.SetFallbackCount(2);  // two automatic fallbacks happened earlier in this run
  Answer([this] {
    Serve(kFallback, Served(WithTitle("重试")));
    return platform::BoxAnswer::Yes;
  });
  loader.Load(PrimaryConfigAddress());
  EXPECT_EQ(Requested(), (Paths{kPrimary, kSecond, kFallback}));
  EXPECT_EQ(Title(), Readable("重试"));
  EXPECT_FALSE(Exited());
}

TEST_F(RemoteConfigLoad, SecondServerIsTriedBeforeAnyFallback) {
  Serve(kSecond, Served(WithTitle("第二")));
  loader.Load(PrimaryConfigAddress());
  EXPECT_EQ(Requested(), (Paths{kPrimary, kSecond}));
  EXPECT_EQ(Title(), Readable("第二"));
  EXPECT_EQ(loader.FallbackCount(), 0);
  EXPECT_FALSE(platform::PathExists(folder.file("RunSetup.vmc")));  // only a primary download is kept
}

TEST_F(RemoteConfigLoad, RedirectIsTakenWhenValidAndUndoneOtherwise) {
  struct Case { std::string redirectBody; std::string title; };
  const Case cases[] = {{Served(WithTitle("托管", "<托管URL>0</托管URL>")), "托管"}, {Served("nothing"), "原来"}, {"", "原来"}};
  for (const Case& c : cases) {
    platform::DeleteFile(folder.file("RunSetup.vmc"));
    const std::string original = WithTitle("原来", "<托管URL>" + server.address() + "/hosted</托管URL>");
    Serve(kPrimary, Served(original));
    Serve("/hosted", c.redirectBody);
    loader.Load(PrimaryConfigAddress());
    EXPECT_EQ(Title(), Readable(c.title));
    EXPECT_EQ(LocalCopyPayload(LocalCopy()), loader.HeldConfig());
  }
  EXPECT_EQ(server.requests().back().target, "/hosted");
}

// A current copy gets a new expiry only from a redirect that was taken.
TEST_F(RemoteConfigLoad, CurrentLocalCopyIsRewrittenOnlyByATakenRedirect) {
  struct Case { const char* name; std::string redirect; bool taken; };
  const Case cases[] = {
      {"no 托管URL at all", "", false},
      {"redirect serves no configuration", "<托管URL>" + server.address() + "/hosted-bad</托管URL>", false},
      {"redirect taken", "<托管URL>" + server.address() + "/hosted</托管URL>", true},
  };
  Serve("/hosted-bad", Served("nothing"));
  Serve("/hosted", Served(WithTitle("托管")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLocalCopy(WithTitle("副本", c.redirect), 100);
    const std::string before = LocalCopy();
    loader.Load(PrimaryConfigAddress());
    EXPECT_EQ(Title(), Readable(c.taken ? "托管" : "副本"));
    if (c.taken) {
      EXPECT_NEAR(std::stoll(LocalCopyStamp(LocalCopy())) - std::stoll(ToUnixSeconds()), 86400, 2);
      EXPECT_EQ(LocalCopyPayload(LocalCopy()), loader.HeldConfig());
    } else {
      EXPECT_EQ(LocalCopy(), before);
    }
  }
  for (const std::string& path : Requested()) EXPECT_NE(path, kPrimary);  // the copy was current
}

TEST_F(RemoteConfigLoad, RefreshStartsNoWatchdogAndNeverAsks) {
  loader.Watchdog().SetDelay(std::chrono::milliseconds(100));
  Serve(kFallback, Served(WithTitle("刷新")));
  loader.Reload();
  EXPECT_EQ(Requested(), Paths{kFallback});
  EXPECT_EQ(Title(), Readable("刷新"));
  EXPECT_TRUE(loader.Watchdog().StartupFinished());
  EXPECT_FALSE(loader.RefreshBusy());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(RemoteConfigLoad, TimerStartsOneRefreshAtATime) {
  Serve(kFallback, Served(WithTitle("定时")));
  loader.OnRefreshTimer();
  loader.OnRefreshTimer();
  EXPECT_TRUE(testsupport::WaitUntil([&] { return !loader.RefreshBusy(); }));
  EXPECT_EQ(Requested(), Paths{kFallback});
  EXPECT_EQ(Title(), Readable("定时"));
}

TEST_F(RemoteConfigLoad, ReadersNeverSeeARefreshHalfDone) {
  const auto all = [](const std::string& v) {
    return ConfigText("<更新说明>" + v + "</更新说明><强制更新>" + v + "</强制更新>",
                      "<托管URL>0</托管URL><通用配置><软件标题>" + v + "</软件标题><禁止提示>" + v + "</禁止提示></通用配置>");
  };
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    while (!done) {
      const RemoteConfig config = loader.CurrentRemoteConfig();
      if (config.title != config.updateNotes || config.title != config.forcedUpdate || config.title != config.switchOffNotice)
        ++torn;
    }
  });
  for (int i = 0; i < 40; ++i) {
    Serve(kFallback, Served(all(i % 2 ? "AAAA" : "BBBBBBBB")));
    loader.Reload();
  }
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0);
}

TEST_F(RemoteConfigLoad, WatchdogRestartsAHungLoad) {
  loader.Watchdog().SetDelay(std::chrono::milliseconds(300));
  loader.Watchdog().SetStartupFinished(false);
  server.setStreamResponder([this](const testsupport::RawRequest&, testsupport::AnswerStream& answer) {
    answer.sleep(std::chrono::milliseconds(1500));
    answer.send(testsupport::LoopbackServer::Answer(Served(ConfigText()), "application/octet-stream"));
  });
  loader.Load(PrimaryConfigAddress());
  const auto recorded = Calls();
  ASSERT_GE(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].kind, "start");
  EXPECT_EQ(recorded[0].target, "/bin/sh");
  EXPECT_EQ(recorded[1].kind, "exit");
}

// The primary server takes the connection and never answers; every other path is served.
class SilentPrimaryLoad : public RemoteConfigLoad {
 protected:
  void SetUp() override {
    RemoteConfigLoad::SetUp();
    platform::WriteIni(folder.file("setup.ini"), "TradelarkMain", "ConfigRequestTimeout", "1");
    server.setStreamResponder([this](const testsupport::RawRequest& request, testsupport::AnswerStream& answer) {
      std::string body;
      {
        std::lock_guard lock(mutex);
        if (request.target == kPrimary) {
          answer.sleep(std::chrono::seconds(30));
          return;
        }
        const auto found = bodies.find(request.target);
        if (found != bodies.end()) body = found->second;
      }
      answer.send(testsupport::LoopbackServer::Answer(body, "application/octet-stream"));
    });
  }
};

TEST_F(SilentPrimaryLoad, LeadsIntoTheSecondServerBeforeTheWatchdogFires) {
  loader.Watchdog().SetDelay(std::chrono::milliseconds(3000));
  loader.Watchdog().SetStartupFinished(false);
  Serve(kSecond, Served(WithTitle("第二")));
  loader.Load(PrimaryConfigAddress());
  EXPECT_EQ(Requested(), (Paths{kPrimary, kSecond}));
  EXPECT_EQ(Title(), Readable("第二"));
  loader.Watchdog().SetStartupFinished(true);  // start-up goes on and finishes
  EXPECT_TRUE(Calls().empty());  // no restart
}

TEST_F(SilentPrimaryLoad, LoadingWindowKeepsWorkingWhileTheServerIsSilent) {
  loading.Show();
  bool exitedWhileWaiting = false;
  QTimer::singleShot(300, [&] {
    loading.SetStatus("正在载入运行数据...");
    platform::ui::Find<QAbstractButton>(loading.Current(), "按钮6")->click();
    exitedWhileWaiting = Exited() && Requested() == Paths{kPrimary};
  });
  Serve(kSecond, Served(WithTitle("第二")));
  loader.Load(PrimaryConfigAddress());
  EXPECT_TRUE(exitedWhileWaiting);
  loading.Destroy();
}

// Every configuration request is answered only after the request timeout, except the paths a
// test lets answer at once (a slow or lossy network).
class SlowServersLoad : public RemoteConfigLoad {
 protected:
  void SetUp() override {
    RemoteConfigLoad::SetUp();
    platform::WriteIni(folder.file("setup.ini"), "TradelarkMain", "ConfigRequestTimeout", "1");
    // Far below the chain's six request timeouts, above one load's two.
    loader.Watchdog().SetDelay(std::chrono::milliseconds(2500));
    loader.Watchdog().SetStartupFinished(false);
    server.setStreamResponder([this](const testsupport::RawRequest& request, testsupport::AnswerStream& answer) {
      std::string body;
      {
        std::lock_guard lock(mutex);
        const auto found = bodies.find(request.target);
        if (found == bodies.end()) {
          answer.sleep(std::chrono::seconds(3));
          return;
        }
        body = found->second;
      }
      answer.send(testsupport::LoopbackServer::Answer(body, "application/octet-stream"));
    });
  }
  bool Restarted() {
    for (const auto& call : Calls())
      if (call.kind == "start") return true;
    return false;
  }
};

TEST_F(SlowServersLoad, ChainReachesTheQuestionWithoutARestart) {
  const Paths oneChain{kPrimary, kSecond, kFallback, kSecond, kFallback, kSecond};
  bool restartedBeforeQuestion = true;
  Answer([&] {
    restartedBeforeQuestion = Restarted();
    return platform::BoxAnswer::Yes;  // a new full load from the fallback address
  });
  Answer(platform::BoxAnswer::No);
  loader.Load(PrimaryConfigAddress());
  EXPECT_FALSE(restartedBeforeQuestion);
  Paths expected = oneChain;
  expected.insert(expected.end(), {kFallback, kSecond});
  EXPECT_EQ(Requested(), expected);
  EXPECT_EQ(platform::ShownMessageBoxes().size(), 2u);
  const auto recorded = Calls();
  ASSERT_EQ(recorded.size(), 1u);  // no restart, just the end
  EXPECT_EQ(recorded[0].kind, "exit");
  EXPECT_EQ(recorded[0].target, "0");
  std::this_thread::sleep_for(std::chrono::milliseconds(2800));  // every watchdog of the chain has had its time
  EXPECT_FALSE(Restarted());
}

TEST_F(SlowServersLoad, ChainThatEndsWellAtItsSecondFallbackStartsNormally) {
  std::atomic<int> fallbacks{0};
  server.setStreamResponder([&](const testsupport::RawRequest& request, testsupport::AnswerStream& answer) {
    if (request.target == kFallback && ++fallbacks == 2) {
      answer.send(testsupport::LoopbackServer::Answer(Served(WithTitle("回退")), "application/octet-stream"));
      return;
    }
    answer.sleep(std::chrono::seconds(3));
  });
  loader.Load(PrimaryConfigAddress());
  EXPECT_EQ(Requested(), (Paths{kPrimary, kSecond, kFallback, kSecond, kFallback}));
  EXPECT_EQ(Title(), Readable("回退"));
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
  loader.Watchdog().SetStartupFinished(true);  // start-up goes on and finishes
  std::this_thread::sleep_for(std::chrono::milliseconds(2800));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(RemoteConfigLoad, WatchdogWaitsWhileTheUserReadsTheUpdateQuestion) {
  loader.Watchdog().SetDelay(std::chrono::milliseconds(1000));
  loader.Watchdog().SetStartupFinished(false);
  Serve(kPrimary, Served(ConfigText("<最新版本代号>20163224</最新版本代号>")));
  Answer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    return platform::BoxAnswer::No;
  });
  loader.Load(PrimaryConfigAddress());
  ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
  loader.Watchdog().SetStartupFinished(true);  // start-up goes on and finishes
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
