#include "updater/updaterwindow.h"

#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "platform/ui/controls.h"
#include "tests/support/bad_files.h"
#include "tests/support/event_loop.h"
#include "tests/support/loopback_server.h"
#include "tests/support/program_folder.h"
#include "tests/updater/standin_program.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using platform::ui::Find;
using testsupport::LoopbackServer;
using testsupport::RawRequest;
using testsupport::WaitUntil;

namespace {


std::string Sha256(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString();
}

std::string Bytes(size_t size, char seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7);
  return bytes;
}

class UpdaterTest : public testsupport::ProgramFolderTest {
 protected:
  UpdaterTest() {
    platform::SetShellHook([this](const platform::ShellCall& call) {
      std::lock_guard lock(callsMutex);
      calls.push_back(call);
      if (call.kind == "kill") killThread = std::this_thread::get_id();
      if (call.kind != "end" && call.kind != "kill") return true;
      // Only processes this test started are really ended.
      const int id = std::stoi(call.target);
      return ownProcesses.count(id) && ::kill(id, call.kind == "kill" ? SIGKILL : SIGTERM) == 0;
    });
    platform::SetMessageBoxScript([this](const platform::MessageBoxCall&) { return answer; });
    platform::ClearShownMessageBoxes();
  }
  ~UpdaterTest() override {
    window.reset();
    platform::SetShellHook({});
    platform::SetMessageBoxScript({});
  }

  void Serve(const std::string& target, const std::string& body) {
    std::lock_guard lock(filesMutex);
    files[target] = LoopbackServer::Answer(body, "application/octet-stream");
  }
  // The whole answer, status line and headers included.
  void ServeRaw(const std::string& target, const std::string& answer) {
    std::lock_guard lock(filesMutex);
    files[target] = answer;
  }
  std::string Url(const std::string& target) const { return server.address() + target; }
  void WriteList(const std::string& urlBlock) {
    ASSERT_TRUE(platform::WriteWholeFile(folder.file("UpdateTemp.tmp"),
                                         "[OpenURL][/OpenURL][Explain]说明[/Explain][URL]" + urlBlock + "[/URL]"));
  }
  UpdaterWindow& Open(std::vector<std::string> arguments = {}) {
    window = std::make_unique<UpdaterWindow>(std::move(arguments), [this](int code) { exitCodes.push_back(code); });
    return *window;
  }
  StandInProgram& StartOwn(const fs::path& file, bool ignoresEndRequests = false) {
    programs.push_back(std::make_unique<StandInProgram>(file, ignoresEndRequests));
    ownProcesses.insert(programs.back()->pid());
    return *programs.back();
  }
  bool Executable(const std::string& relative) const {
    return (fs::status(Base() / relative).permissions() & fs::perms::owner_exec) != fs::perms::none;
  }
  fs::path Base() const { return fs::canonical(platform::NativePath(folder.path())); }
  std::string OnDisk(const std::string& relative) const { return platform::ReadWholeFile(folder.file(relative)); }

  QTreeWidget* List() const { return Find<QTreeWidget>(window.get(), "超级列表框1"); }
  std::string Cell(int row, int column) const {
    return platform::FromQString(List()->topLevelItem(row)->text(column));
  }
  int Icon(int row) const { return List()->topLevelItem(row)->data(0, Qt::UserRole).toInt(); }
  QProgressBar* Bar(const char* name) const { return Find<QProgressBar>(window.get(), name); }
  bool FinishShown() const { return !Find(window.get(), "图片框2")->isHidden(); }
  std::string Status() const { return platform::ui::Text(Find(window.get(), "标签下载说明")); }
  bool RowSettled(int row) const { return Icon(row) == UpdaterWindow::kIconDone || Icon(row) == UpdaterWindow::kIconFailed; }
  std::vector<platform::ShellCall> Calls(const std::string& kind) {
    std::lock_guard lock(callsMutex);
    std::vector<platform::ShellCall> found;
    for (const auto& call : calls)
      if (call.kind == kind) found.push_back(call);
    return found;
  }
  std::vector<std::string> Requested() const {
    std::vector<std::string> targets;
    for (const RawRequest& request : server.requests()) targets.push_back(request.target);
    return targets;
  }
  // Leftovers of downloads: the temporary files beside their targets.
  std::vector<std::string> HiddenFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(Base()))
      if (entry.path().filename().string().front() == '.') names.push_back(entry.path().string());
    return names;
  }

  std::mutex filesMutex;
  std::map<std::string, std::string> files;
  LoopbackServer server{[this](const RawRequest& request) {
    std::lock_guard lock(filesMutex);
    const auto found = files.find(request.target);
    if (found == files.end()) return std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return found->second;
  }};
  std::mutex callsMutex;
  std::vector<platform::ShellCall> calls;
  std::set<int> ownProcesses;
  std::atomic<std::thread::id> killThread;
  std::vector<std::unique_ptr<StandInProgram>> programs;
  platform::BoxAnswer answer = platform::BoxAnswer::Yes;
  std::vector<int> exitCodes;
  std::unique_ptr<UpdaterWindow> window;
};

}  // namespace

TEST_F(UpdaterTest, NoUpdateWithoutAListOrRows) {
  const std::vector<std::pair<const char*, const char*>> lists = {
      {"missing", nullptr}, {"empty", ""}, {"no row with three fields", "[URL]1,http://a\r\n[/URL]"}};
  for (const auto& [name, content] : lists) {
    SCOPED_TRACE(name);
    platform::ClearShownMessageBoxes();
    exitCodes.clear();
    platform::DeleteFile(folder.file("UpdateTemp.tmp"));
    if (content) platform::WriteWholeFile(folder.file("UpdateTemp.tmp"), content);
    Open().ReadUpdateList();
    const auto shown = platform::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "暂时没有更新！");
    EXPECT_EQ(shown[0].title, platform::kDefaultMessageTitle);
    EXPECT_EQ(shown[0].buttons, platform::BoxButtons::Ok);
    EXPECT_EQ(shown[0].icon, platform::BoxIcon::Information);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
  }
}

// A list gone bad on disk (truncated, emptied, binary, huge) is no update, or the update of the
// rows it still holds whole; no other file of the folder changes.
TEST_F(UpdaterTest, AListGoneBadIsNoUpdateOrItsWholeRows) {
  Serve("/new.txt", "new");
  platform::WriteWholeFile(folder.file("TradelarkMain"), "old program");
  platform::WriteIni(folder.file("setup.ini"), "Update", "ProductSiteAddress", "http://site.example");
  const std::string settings = OnDisk("setup.ini");
  WriteList("0," + Url("/new.txt") + ",local:\\\\new.txt");
  for (const testsupport::BadFile& bad : testsupport::BadFiles(OnDisk("UpdateTemp.tmp"))) {
    SCOPED_TRACE(bad.what);
    platform::ClearShownMessageBoxes();
    exitCodes.clear();
    platform::DeleteFile(folder.file("new.txt"));
    ASSERT_TRUE(platform::WriteWholeFile(folder.file("UpdateTemp.tmp"), bad.bytes));
    UpdaterWindow& updater = Open();
    updater.ReadUpdateList();
    if (std::string(bad.what) == "huge") {  // the list is whole before the junk after it
      ASSERT_TRUE(WaitUntil([&] { return FinishShown() || RowSettled(0); }));
      EXPECT_TRUE(FinishShown());
      EXPECT_EQ(OnDisk("new.txt"), "new");
    } else {
      ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
      EXPECT_EQ(platform::ShownMessageBoxes()[0].text, "暂时没有更新！");
      EXPECT_EQ(exitCodes, std::vector<int>{0});
      EXPECT_FALSE(platform::PathExists(folder.file("new.txt")));
    }
    EXPECT_EQ(OnDisk("TradelarkMain"), "old program");
    EXPECT_EQ(OnDisk("setup.ini"), settings);
  }
}

TEST_F(UpdaterTest, DownloadsEveryRowThenFinishes) {
  for (const bool restartMain : {true, false}) {
    SCOPED_TRACE(restartMain ? "with restart" : "without restart");
    calls.clear();
    exitCodes.clear();
    const std::string program = Bytes(1048576, 'a'), readme = Bytes(3000, 'r'), tool = Bytes(2048, 't');
    Serve("/TradelarkMain", program);
    Serve("/readme.txt", readme);
    Serve("/tool", tool);
    platform::WriteWholeFile(folder.file("TradelarkMain"), "old program");
    fs::remove_all(Base() / "docs");
    WriteList("0," + Url("/TradelarkMain") + ",local:\\\\TradelarkMain\r\n1," + Url("/readme.txt") +
              ",local:\\\\docs\\readme.txt\r\n1," + Url("/tool") + ",local:\\\\tool\r\n");
    UpdaterWindow& updater = Open();
    updater.ReadUpdateList();
    ASSERT_TRUE(WaitUntil([&] { return FinishShown() || RowSettled(updater.CurrentRow() - 1); }));
    ASSERT_TRUE(FinishShown());

    EXPECT_EQ(Cell(0, 0), "TradelarkMain");
    EXPECT_EQ(Cell(1, 0), "readme.txt");
    EXPECT_EQ(Cell(0, 2), "1024KB");
    EXPECT_EQ(Cell(0, 3), "1024KB");
    EXPECT_EQ(Cell(1, 2), "2KB");
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(Cell(row, 4), "完成");
      EXPECT_EQ(Icon(row), UpdaterWindow::kIconDone);
    }
    EXPECT_EQ(Cell(0, 5), "下载完成");
    EXPECT_EQ(Cell(2, 5), "");
    EXPECT_EQ(Bar("进度条2")->maximum(), 3);
    EXPECT_EQ(Bar("进度条2")->value(), 3);
    EXPECT_EQ(Bar("进度条1")->maximum(), 2);
    EXPECT_EQ(Bar("进度条1")->value(), 0);
    EXPECT_TRUE(updater.windowFlags() & Qt::WindowStaysOnTopHint);

    EXPECT_EQ(OnDisk("TradelarkMain"), program);
    EXPECT_EQ(OnDisk("docs\\readme.txt"), readme);
    EXPECT_EQ(OnDisk("tool"), tool);
    EXPECT_TRUE(Executable("TradelarkMain"));
    EXPECT_FALSE(Executable("docs/readme.txt"));
    EXPECT_TRUE(HiddenFiles().empty());

    // The progress tick of the last file.
    updater.UpdateDownloadProgress();
    EXPECT_EQ(Bar("进度条1")->value(), 2);
    EXPECT_EQ(Cell(2, 3), "2KB");
    EXPECT_EQ(Cell(2, 4), "100%");
    EXPECT_TRUE(Cell(2, 1).ends_with("Kb/s"));
    EXPECT_EQ(platform::ui::Text(Find(&updater, "标签下载说明")), "下载状态：正在下载 tool");

    Find<QCheckBox>(&updater, "选择框1")->setChecked(restartMain);
    Find<QPushButton>(&updater, "按钮2")->click();
    std::vector<std::string> started;
    for (const auto& call : Calls("start")) started.push_back(call.target);
    std::vector<std::string> expected;
    if (restartMain) expected.push_back(folder.file("TradelarkMain"));
    expected.push_back(platform::SystemPath((Base() / "tool").string()));
    EXPECT_EQ(started, expected);
    const auto opened = Calls("open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].target, platform::SystemPath((Base() / "docs/readme.txt").string()));
    EXPECT_FALSE(platform::PathExists(folder.file("UpdateTemp.tmp")));
    EXPECT_EQ(exitCodes, std::vector<int>{0});
  }
}

TEST_F(UpdaterTest, AFailedRowStopsTheSequenceAndKeepsTheOldFile) {
  const std::string good = Bytes(4096, 'g');
  Serve("/good", good);
  Serve("/second", "second");
  // A redirect that names no new address is not the file.
  ServeRaw("/moved", "HTTP/1.1 302 Found\r\nContent-Length: 5\r\nConnection: close\r\n\r\nmoved");
  // Without a size the file's bar is busy until the download ends.
  ServeRaw("/no-size", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + good);
  struct Case {
    const char* name;
    std::string row;  // the first row; it must fail
    std::string fault;  // the row's text
  };
  const std::string badDigest = std::string(64, '0');
  const std::vector<Case> cases = {
      {"server error", "0," + Url("/missing") + ",local:\\\\a.txt", "下载出错：服务器返回状态 404"},
      {"redirect without an address", "0," + Url("/moved") + ",local:\\\\a.txt", "下载出错：服务器返回状态 302"},
      {"digest mismatch", "0," + Url("/good") + ",local:\\\\a.txt," + badDigest,
       "下载出错：文件校验失败，与清单中的 SHA-256 不符"},
      {"digest mismatch without a size", "0," + Url("/no-size") + ",local:\\\\a.txt," + badDigest,
       "下载出错：文件校验失败，与清单中的 SHA-256 不符"},
      {"path outside the folder", "0," + Url("/good") + ",local:\\\\..\\a.txt", "路径不在程序目录内"},
      {"absolute path elsewhere", "0," + Url("/good") + "," + platform::SystemPath(Base().string()) + "-x\\a.txt",
       "路径不在程序目录内"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::WriteWholeFile(folder.file("a.txt"), "old");
    platform::DeleteFile(folder.file("b.txt"));
    WriteList(c.row + "\r\n0," + Url("/second") + ",local:\\\\b.txt");
    const size_t requestsBefore = server.requests().size();
    UpdaterWindow& updater = Open();
    updater.ReadUpdateList();
    ASSERT_TRUE(WaitUntil([&] { return RowSettled(0); }));
    WaitUntil([] { return false; }, 200);  // room for a wrongly started next row
    EXPECT_EQ(Icon(0), UpdaterWindow::kIconFailed);
    EXPECT_EQ(Cell(0, 4), "下载失败");
    EXPECT_EQ(Cell(0, 5), c.fault);
    EXPECT_EQ(Status(), "下载状态：a.txt 下载失败");
    EXPECT_GT(Bar("进度条1")->maximum(), 0);  // not busy
    EXPECT_EQ(Icon(1), UpdaterWindow::kIconWaiting);
    EXPECT_EQ(updater.CurrentRow(), 1);
    EXPECT_FALSE(FinishShown());
    for (size_t i = requestsBefore; i < server.requests().size(); ++i)
      EXPECT_NE(server.requests()[i].target, "/second");
    EXPECT_EQ(OnDisk("a.txt"), "old");
    EXPECT_FALSE(platform::PathExists(folder.file("b.txt")));
    EXPECT_FALSE(fs::exists(Base().parent_path() / "a.txt"));
    EXPECT_FALSE(fs::exists(Base().string() + "-x"));
    EXPECT_TRUE(HiddenFiles().empty());
    EXPECT_TRUE(exitCodes.empty());
  }
}

TEST_F(UpdaterTest, AMatchingDigestInAnyLetterCasePasses) {
  const std::string body = Bytes(5000, 'd');
  Serve("/d", body);
  std::string digest = Sha256(body);
  for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  WriteList("0," + Url("/d") + ",local:\\\\d.bin," + digest);
  Open().ReadUpdateList();
  ASSERT_TRUE(WaitUntil([&] { return FinishShown() || RowSettled(0); }));
  EXPECT_TRUE(FinishShown());
  EXPECT_EQ(OnDisk("d.bin"), body);
}

TEST_F(UpdaterTest, AnAnswerWithoutSizeCountsWhatArrived) {
  const std::string body = Bytes(5000, 's');
  server.setResponder([body](const RawRequest&) { return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body; });
  WriteList("0," + Url("/s") + ",local:\\\\s.bin");
  Open().ReadUpdateList();
  ASSERT_TRUE(WaitUntil([&] { return FinishShown() || RowSettled(0); }));
  EXPECT_TRUE(FinishShown());
  EXPECT_EQ(Cell(0, 2), "4KB");
  EXPECT_EQ(Cell(0, 3), "4KB");
  EXPECT_EQ(OnDisk("s.bin"), body);
}

// A file under a kilobyte reads in bytes and fills its bar; the row after it is named with its
// extension while it downloads and when it fails.
TEST_F(UpdaterTest, SmallFilesShowTheirSizeAndABarThatEndsFull) {
  for (const size_t size : {size_t{0}, size_t{300}, size_t{1023}}) {
    SCOPED_TRACE(size);
    std::atomic<bool> release = false;
    server.setStreamResponder([&](const RawRequest& request, testsupport::AnswerStream& stream) {
      if (request.target == "/small") {
        stream.send(LoopbackServer::Answer(std::string(size, 's'), "application/octet-stream"));
        return;
      }
      while (!release && stream.sleep(std::chrono::milliseconds(10))) {
      }
      stream.send("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    });
    WriteList("0," + Url("/small") + ",local:\\\\notes.txt\r\n0," + Url("/later") + ",local:\\\\later.bin");
    UpdaterWindow& updater = Open();
    updater.ReadUpdateList();
    ASSERT_TRUE(WaitUntil([&] { return RowSettled(0); }));
    EXPECT_EQ(Icon(0), UpdaterWindow::kIconDone);
    EXPECT_EQ(Cell(0, 2), std::to_string(size) + "B");
    EXPECT_EQ(Cell(0, 3), std::to_string(size) + "B");
    EXPECT_EQ(Bar("进度条1")->maximum(), 1);
    EXPECT_EQ(Bar("进度条1")->value(), 1);
    updater.UpdateDownloadProgress();
    EXPECT_EQ(Status(), "下载状态：正在下载 later.bin");
    release = true;
    ASSERT_TRUE(WaitUntil([&] { return RowSettled(1); }));
    EXPECT_EQ(Status(), "下载状态：later.bin 下载失败");
    EXPECT_EQ(OnDisk("notes.txt"), std::string(size, 's'));
  }
}

TEST_F(UpdaterTest, CancelAsksAndLeavesEverythingInPlace) {
  std::mutex gate;
  std::condition_variable opened;
  bool release = false;
  server.setResponder([&](const RawRequest&) {
    std::unique_lock lock(gate);
    opened.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
    return LoopbackServer::Answer("new", "application/octet-stream");
  });
  platform::WriteWholeFile(folder.file("a.txt"), "old");
  WriteList("0," + Url("/a") + ",local:\\\\a.txt");
  UpdaterWindow& updater = Open();
  updater.show();
  updater.ReadUpdateList();
  ASSERT_TRUE(WaitUntil([&] { return !server.requests().empty(); }));

  answer = platform::BoxAnswer::No;
  Find<QPushButton>(&updater, "按钮1")->click();
  EXPECT_FALSE(updater.close());
  EXPECT_TRUE(exitCodes.empty());
  ASSERT_EQ(platform::ShownMessageBoxes().size(), 2u);
  EXPECT_EQ(platform::ShownMessageBoxes()[0].text, "您真的要取消更新吗？");
  EXPECT_EQ(platform::ShownMessageBoxes()[0].buttons, platform::BoxButtons::YesNo);
  EXPECT_EQ(platform::ShownMessageBoxes()[0].icon, platform::BoxIcon::Information);

  answer = platform::BoxAnswer::Yes;
  Find<QPushButton>(&updater, "按钮1")->click();
  EXPECT_EQ(exitCodes, std::vector<int>{0});
  {
    std::lock_guard lock(gate);
    release = true;
  }
  opened.notify_all();
  WaitUntil([] { return false; }, 200);
  EXPECT_EQ(OnDisk("a.txt"), "old");
  EXPECT_TRUE(HiddenFiles().empty());
  EXPECT_TRUE(platform::PathExists(folder.file("UpdateTemp.tmp")));
  EXPECT_TRUE(Calls("start").empty());
}

TEST_F(UpdaterTest, EndsOnlyTheMainProgramAndListedProgramsOfItsFolder) {
  const fs::path other = Base().string() + "-other";
  StandInProgram& foreignMain = StartOwn(other / "TradelarkMain");
  StandInProgram& foreignHelper = StartOwn(other / "helper");
  StandInProgram& helper = StartOwn(Base() / "helper");
  Serve("/helper", "new helper");
  WriteList("0," + Url("/helper") + ",local:\\\\helper");
  // The id names a program that is not this folder's main program.
  Open({std::to_string(foreignMain.pid())}).ReadUpdateList();
  EXPECT_TRUE(WaitUntil([&] { return helper.Ended(); }));
  EXPECT_FALSE(foreignMain.Ended());
  EXPECT_FALSE(foreignHelper.Ended());
  const auto ended = Calls("end");
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].target, std::to_string(helper.pid()));
  ASSERT_TRUE(WaitUntil([&] { return FinishShown() || RowSettled(0); }));
  EXPECT_EQ(OnDisk("helper"), "new helper");
  fs::remove_all(other);
}

TEST_F(UpdaterTest, ReplacesTheRunningMainProgramAndStartsItAgain) {
  StandInProgram& mainProgram = StartOwn(Base() / "TradelarkMain");
  ASSERT_GT(mainProgram.pid(), 0);
  const std::string newProgram = "#!/bin/sh\nexit 0\n";
  Serve("/v2/TradelarkMain", newProgram);
  WriteList("0," + Url("/v2/TradelarkMain") + ",local:\\\\TradelarkMain\r\n");

  UpdaterWindow& updater = Open({std::to_string(mainProgram.pid())});
  updater.show();
  updater.ReadUpdateList();
  EXPECT_TRUE(WaitUntil([&] { return mainProgram.Ended(); }));
  ASSERT_TRUE(WaitUntil([&] { return FinishShown() || RowSettled(0); }));
  ASSERT_TRUE(FinishShown());
  EXPECT_EQ(OnDisk("TradelarkMain"), newProgram);
  EXPECT_TRUE(Executable("TradelarkMain"));

  Find<QPushButton>(&updater, "按钮2")->click();
  const auto started = Calls("start");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].target, folder.file("TradelarkMain"));
  EXPECT_TRUE(started[0].arguments.empty());
  EXPECT_FALSE(platform::PathExists(folder.file("UpdateTemp.tmp")));
  EXPECT_EQ(exitCodes, std::vector<int>{0});
}

// A listed program that ignores the request to end is waited for beside the window thread, the
// window saying so, and ended by force once its time is up; then the download begins.
TEST_F(UpdaterTest, AProgramThatStaysIsWaitedForBesideTheWindowThenForced) {
  platform::WriteIni(folder.file("setup.ini"), "Update", "ProgramExitWaitMs", "1000");
  StandInProgram& stubborn = StartOwn(Base() / "helper", true);
  Serve("/helper", "new helper");
  WriteList("0," + Url("/helper") + ",local:\\\\helper");
  Open().ReadUpdateList();
  EXPECT_EQ(Status(), "下载状态：正在等待程序结束：helper");
  EXPECT_EQ(Icon(0), UpdaterWindow::kIconWaiting);
  testsupport::StepWatch waiting([&] { return Status() == "下载状态：正在等待程序结束：helper" ? 1 : 0; });
  ASSERT_TRUE(WaitUntil([&] { return FinishShown() || RowSettled(0); }));
  EXPECT_TRUE(FinishShown());
  EXPECT_TRUE(waiting.sawBetween(0, 2)) << "the window thread served its events during the wait";
  EXPECT_NE(killThread, std::this_thread::get_id()) << "forced by the waiting worker";
  EXPECT_TRUE(stubborn.Ended());
  EXPECT_EQ(stubborn.EndSignal(), SIGKILL);
  const auto forced = Calls("kill");
  ASSERT_EQ(forced.size(), 1u);
  EXPECT_EQ(forced[0].target, std::to_string(stubborn.pid()));
  EXPECT_EQ(OnDisk("helper"), "new helper");
}

TEST_F(UpdaterTest, TheLinkOpensTheProductSiteOfTheSettings) {
  UpdaterWindow& updater = Open();
  Find<QPushButton>(&updater, "标签下载说明1")->click();
  platform::WriteIni(folder.file("setup.ini"), "Update", "ProductSiteAddress", "http://127.0.0.1:9");
  Find<QPushButton>(&updater, "标签下载说明1")->click();
  const auto opened = Calls("open");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].target, "https://www.velmora.cn");
  EXPECT_EQ(opened[1].target, "http://127.0.0.1:9");
}

// A hostile server's files against a small size limit: the row fails as any failed download,
// the old file stays and nothing of the download is left on disk.
TEST_F(UpdaterTest, FilesPastTheLimitFailTheirRow) {
  constexpr size_t kLimit = 65536;
  platform::WriteIni(folder.file("setup.ini"), "Update", "UpdateMaxFileBytes", std::to_string(kLimit));
  struct Case {
    const char* name;
    std::string head;
    size_t bodyBytes;  // sent in pieces after the head, or until the client leaves
    std::string fault;  // the row's text; empty: the file fits
  };
  const std::vector<Case> cases = {
      {"endless file without a length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", size_t{1} << 30,
       "下载出错：文件超过大小上限"},
      {"announced length past the limit", "HTTP/1.1 200 OK\r\nContent-Length: 65537\r\n\r\n", kLimit + 1,
       "下载出错：文件超过大小上限"},
      // What follows the announced length is no part of the file and never reaches the disk.
      {"more bytes than announced", "HTTP/1.1 200 OK\r\nContent-Length: 65536\r\n\r\n", 4 * kLimit, ""},
      {"file exactly at the limit", "HTTP/1.1 200 OK\r\nContent-Length: 65536\r\n\r\n", kLimit, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.setStreamResponder([&c](const RawRequest&, testsupport::AnswerStream& stream) {
      if (!stream.send(c.head)) return;
      for (size_t sent = 0; sent < c.bodyBytes; sent += 4096)
        if (!stream.send(std::string(std::min<size_t>(4096, c.bodyBytes - sent), 'x'))) return;
    });
    platform::WriteWholeFile(folder.file("a.bin"), "old");
    WriteList("0," + Url("/a") + ",local:\\\\a.bin");
    Open().ReadUpdateList();
    ASSERT_TRUE(WaitUntil([&] { return FinishShown() || RowSettled(0); }));
    const bool fits = c.fault.empty();
    EXPECT_EQ(FinishShown(), fits);
    EXPECT_EQ(OnDisk("a.bin"), fits ? std::string(kLimit, 'x') : "old");
    if (!fits) {
      EXPECT_EQ(Icon(0), UpdaterWindow::kIconFailed);
      EXPECT_EQ(Cell(0, 4), "下载失败");
      EXPECT_EQ(Cell(0, 5), c.fault);
    }
    EXPECT_TRUE(HiddenFiles().empty());
  }
}

// An updater ended in the middle of a download leaves the file it was writing; the next start
// removes those of the listed targets, and nothing else.
TEST_F(UpdaterTest, PartialFilesOfListedTargetsAreRemovedAtStart) {
  const fs::path base = Base();
  fs::create_directories(base / "sub" / ".f.dat.Qw12Er");  // a folder of that name stays
  const std::vector<std::string> leftovers = {".a.txt.Ab12Cd", ".a.txt.9zZ9zz", "sub/.f.dat.xYz789"};
  const std::vector<std::string> kept = {".b.txt.Ab12Cd", ".a.txt.Ab12C", ".a.txt.Ab-2Cd", "a.txt.Ab12Cd", "sub/.f.dat.Qw12Er"};
  const auto put = [&](const std::string& name) {
    if (!fs::exists(base / name)) platform::WriteWholeFile(platform::SystemPath((base / name).string()), "part");
    ASSERT_TRUE(fs::exists(base / name));
  };
  for (const auto& name : leftovers) put(name);
  for (const auto& name : kept) put(name);
  fs::create_symlink(base / "a.txt.Ab12Cd", base / ".a.txt.Link00");  // a link is no download of ours
  // The list's first row fails, so nothing is downloaded after the start.
  WriteList("0," + Url("/missing") + ",local:\\\\a.txt\r\n0," + Url("/f") + ",local:\\\\sub\\f.dat");
  Open().ReadUpdateList();
  ASSERT_TRUE(WaitUntil([&] { return RowSettled(0); }));

  for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(base / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(base / name)) << name;
  EXPECT_TRUE(fs::is_symlink(base / ".a.txt.Link00"));
}

TEST_F(UpdaterTest, EveryMissingFolderLevelIsCreated) {
  Serve("/f", "deep");
  WriteList("0," + Url("/f") + ",local:\\\\a\\b\\f.dat");
  Open().ReadUpdateList();
  ASSERT_TRUE(WaitUntil([&] { return FinishShown() || RowSettled(0); }));
  EXPECT_TRUE(FinishShown());
  EXPECT_EQ(OnDisk("a\\b\\f.dat"), "deep");
}

// A long list: each listed program of the folder is ended once, however many rows name it, and
// a second program of the same name by the next row that names it.
TEST_F(UpdaterTest, ALongListEndsEachListedProgramOnce) {
  StandInProgram& mainProgram = StartOwn(Base() / "TradelarkMain");
  StandInProgram& firstHelper = StartOwn(Base() / "helper");
  StandInProgram& secondHelper = StartOwn(Base() / "helper");
  std::string rows = "0," + Url("/missing") + ",local:\\\\first.dat\r\n";  // fails: nothing is downloaded
  for (int i = 0; i < 20000; ++i) {
    rows += "0," + Url("/t") + ",local:\\\\tools\\t" + std::to_string(i) + "\r\n";  // a program each
    if (i % 5000 == 1) rows += "0," + Url("/h") + ",local:\\\\helper\r\n0," + Url("/m") + ",local:\\\\TradelarkMain\r\n";
  }
  WriteList(rows);
  Open().ReadUpdateList();
  EXPECT_EQ(List()->topLevelItemCount(), 20009);
  EXPECT_TRUE(WaitUntil([&] { return mainProgram.Ended() && firstHelper.Ended() && secondHelper.Ended(); }));
  std::multiset<std::string> ended;
  for (const auto& call : Calls("end")) ended.insert(call.target);
  EXPECT_EQ(ended, (std::multiset<std::string>{std::to_string(mainProgram.pid()), std::to_string(firstHelper.pid()),
                                               std::to_string(secondHelper.pid())}));
  ASSERT_TRUE(WaitUntil([&] { return RowSettled(0); }));
}
