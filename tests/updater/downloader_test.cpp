#include "updater/downloader.h"

#include "platform/files.h"
#include "tests/support/event_loop.h"
#include "tests/support/loopback_server.h"
#include "tests/support/program_folder.h"
#include "tests/support/tls_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using testsupport::LoopbackServer;
using testsupport::RawRequest;
using testsupport::WaitUntil;

namespace {

std::string Redirect(const std::string& location) {
  return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

class DownloaderTest : public testsupport::ProgramFolderTest {
 protected:
  fs::path Base() const { return fs::path(platform::NativePath(folder.path())); }

  // The last event of a download of `url` into a.bin: finished or failed, and its text.
  std::pair<int, std::string> Download(const std::string& url, const std::function<void(DownloadTask&)>& adjust = {}) {
    int last = 0;
    std::string text;
    QObject context;
    Downloader downloader(&context, [&](int event, std::int64_t, const std::string& eventText) {
      if (event != Downloader::kFinished && event != Downloader::kFailed) return;
      last = event;
      text = eventText;
    });
    DownloadTask task;
    task.url = url;
    task.targetFile = (Base() / "a.bin").string();
    task.trustedCertificates = certificate.string();
    if (adjust) adjust(task);
    downloader.Start(task);
    WaitUntil([&] { return last != 0; });
    return {last, text};
  }

  fs::path certificate = Base() / "trusted.pem";
  LoopbackServer plain{[this](const RawRequest& request) { return Answer(request.target); }};
  testsupport::TlsServer secure{certificate.string(), [this](const std::string& target) { return Answer(target); }};

 private:
  // "/file" is the file; "/to/<address>" sends the client there.
  std::string Answer(const std::string& target) const {
    if (target == "/file") return LoopbackServer::Answer("the file", "application/octet-stream");
    if (target.starts_with("/to/")) return Redirect(target.substr(4));
    return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  }
};

}  // namespace

// A download begun over https stays on https; one begun over http may go to http or https; no
// redirect leads anywhere else.
TEST_F(DownloaderTest, RedirectsNeverLeaveHttpsOrTheWebSchemes) {
  const std::string ftp = "ftp://127.0.0.1:" + std::to_string(plain.port()) + "/file";
  struct Case {
    const char* name;
    std::string start;  // where the download begins
    std::string to;     // where its first answer sends it
    std::string fault;  // the row's text; empty: the file arrives
  };
  const std::string downgrade = "下载出错：服务器要求转到非 https 地址，已拒绝，安全下载不离开 https";
  const std::string otherScheme = "下载出错：服务器要求转到 http 和 https 以外的地址，已拒绝";
  const std::vector<Case> cases = {
      {"https to https", secure.address(), secure.address() + "/file", ""},
      {"https to http", secure.address(), plain.address() + "/file", downgrade},
      {"https to ftp", secure.address(), ftp, downgrade},
      {"http to http", plain.address(), plain.address() + "/file", ""},
      {"http to https", plain.address(), secure.address() + "/file", ""},
      {"http to ftp", plain.address(), ftp, otherScheme},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Base() / "a.bin");
    const size_t plainBefore = plain.requests().size(), secureBefore = secure.targets().size();
    const auto [event, text] = Download(c.start + "/to/" + c.to);
    const bool followed = c.fault.empty();
    EXPECT_EQ(event, followed ? Downloader::kFinished : Downloader::kFailed);
    EXPECT_EQ(text, followed ? "下载完成" : c.fault);
    EXPECT_EQ(fs::exists(Base() / "a.bin"), followed);
    if (followed) {
      EXPECT_EQ(platform::ReadWholeFile((Base() / "a.bin").string()), "the file");
    }
    // A refused redirect asks nothing of the address it names.
    const size_t asked = plain.requests().size() - plainBefore + secure.targets().size() - secureBefore;
    EXPECT_EQ(asked, followed ? 2u : 1u);
  }
}

// Every failure reads in the program's own words, never in the transfer library's.
TEST_F(DownloaderTest, FailuresAreTold) {
  // 100 bytes announced; then nothing more, or 10 bytes and the connection ends.
  LoopbackServer streams{[](const RawRequest& request, testsupport::AnswerStream& stream) {
    if (!stream.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n")) return;
    if (request.target == "/stall") stream.sleep(std::chrono::seconds(30));
    else stream.send(std::string(10, 'x'));
  }};
  int closedPort = 0;
  ::close(testsupport::BindLoopback(&closedPort, 0));
  platform::WriteWholeFile((Base() / "blocker").string(), "");
  struct Case {
    const char* name;
    std::string url;
    std::function<void(DownloadTask&)> adjust;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {"HTTP status", plain.address() + "/missing", {}, "下载出错：服务器返回状态 404"},
      {"stalled transfer", streams.address() + "/stall", [](DownloadTask& task) { task.idleSeconds = 1; },
       "下载出错：服务器长时间没有传来数据"},
      {"connection cut", streams.address() + "/cut", {}, "下载出错：与服务器的连接中断"},
      {"nobody listening", "http://127.0.0.1:" + std::to_string(closedPort) + "/file", {}, "下载出错：无法连接服务器"},
      {"certificate nobody vouches for", secure.address() + "/file",
       [](DownloadTask& task) { task.trustedCertificates.clear(); }, "下载出错：无法建立安全连接"},
      {"unsupported scheme", "gopher://127.0.0.1:" + std::to_string(closedPort) + "/", {}, "下载出错：不支持的下载地址"},
      {"checksum", plain.address() + "/file", [](DownloadTask& task) { task.sha256 = std::string(64, '0'); },
       "下载出错：文件校验失败，与清单中的 SHA-256 不符"},
      {"folder is a file", plain.address() + "/file",
       [this](DownloadTask& task) { task.targetFile = (Base() / "blocker" / "a.bin").string(); },
       "下载出错：无法在磁盘上写入文件"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [event, text] = Download(c.url, c.adjust);
    EXPECT_EQ(event, Downloader::kFailed);
    EXPECT_EQ(text, c.fault);
    EXPECT_FALSE(fs::exists(Base() / "a.bin"));
  }
}
