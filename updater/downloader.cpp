#include "updater/downloader.h"

#include "common/httpexchange.h"
#include "common/httptext.h"
#include "common/text.h"
#include "platform/programfolder.h"
#include "platform/ui/windowthread.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <strings.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTooLarge = "下载出错：文件超过大小上限";
constexpr std::string_view kWriteFault = "下载出错：无法在磁盘上写入文件";
// mkostemp's six letters and digits.
constexpr size_t kPartialSuffixLength = 6;

// A download is written to "." + file name + "." + six letters and digits beside its target.
std::string PartialFilePrefix(const fs::path& target) { return "." + target.filename().string() + "."; }

bool IsPartialSuffix(std::string_view suffix) {
  return suffix.size() == kPartialSuffixLength &&
         std::all_of(suffix.begin(), suffix.end(), [](unsigned char c) { return std::isalnum(c); });
}

struct Transfer {
  int fd = -1;
  EVP_MD_CTX* digest = nullptr;
  bool writeFailed = false;
  std::atomic<std::int64_t>* received = nullptr;
  std::atomic<std::int64_t>* rate = nullptr;
  std::function<void(CURL*)> onFirstData;
  std::function<void()> onData;
  CURL* curl = nullptr;
  bool started = false;
  std::int64_t maxBytes = 0;
  bool tooLarge = false;
};

size_t WriteBlock(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (!transfer->started) {
    transfer->started = true;
    transfer->onFirstData(transfer->curl);
  }
  // An endless answer ends here, before it fills the disk. (libcurl itself never passes on
  // more than an announced length.)
  transfer->tooLarge = *transfer->received + static_cast<std::int64_t>(bytes) > transfer->maxBytes;
  if (transfer->tooLarge) return 0;
  for (size_t done = 0; done < bytes;) {
    const ssize_t n = ::write(transfer->fd, data + done, bytes - done);
    if (n <= 0) {
      transfer->writeFailed = true;
      return 0;
    }
    done += static_cast<size_t>(n);
  }
  EVP_DigestUpdate(transfer->digest, data, bytes);
  *transfer->received += static_cast<std::int64_t>(bytes);
  transfer->onData();
  return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  curl_off_t speed = 0;
  if (curl_easy_getinfo(transfer->curl, CURLINFO_SPEED_DOWNLOAD_T, &speed) == CURLE_OK) *transfer->rate = speed;
  return platform::StopRequested() ? 1 : 0;
}

std::int64_t ContentLength(CURL* curl) {
  curl_off_t length = -1;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return length > 0 ? length : 0;
}

std::string StatusFault(long status) { return "下载出错：服务器返回状态 " + std::to_string(status); }

// An HTTP answer that ends the transfer without error is the file only with a 2xx status: a
// redirect that names no new address arrives as its own body.
std::string HttpStatusFault(CURL* curl) {
  const char* scheme = nullptr;
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_SCHEME, &scheme);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  const bool http = scheme && ::strncasecmp(scheme, "http", 4) == 0;
  if (!http || (status >= 200 && status < 300)) return {};
  return StatusFault(status);
}

bool StartsSecure(std::string_view url) { return StartsWithNoCase(url, "https://"); }

// A download begun over https never leaves it; any other may move between http and https only.
const char* RedirectSchemes(std::string_view url) { return StartsSecure(url) ? "https" : "http,https"; }

// The row's text for a failed transfer, in the program's own words.
std::string TransferFault(CURL* curl, CURLcode code, std::string_view url) {
  long status = 0, redirects = 0;
  curl_off_t connectTime = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_getinfo(curl, CURLINFO_REDIRECT_COUNT, &redirects);
  curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
  switch (code) {
    case CURLE_HTTP_RETURNED_ERROR: return StatusFault(status);
    case CURLE_OPERATION_TIMEDOUT:
      return connectTime > 0 ? "下载出错：服务器长时间没有传来数据" : "下载出错：连接服务器超时";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return "下载出错：找不到服务器";
    case CURLE_COULDNT_CONNECT: return "下载出错：无法连接服务器";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return "下载出错：与服务器的连接中断";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE: return "下载出错：无法建立安全连接";
    case CURLE_TOO_MANY_REDIRECTS: return "下载出错：服务器转向次数过多";
    case CURLE_URL_MALFORMAT: return "下载出错：下载地址无效";
    case CURLE_UNSUPPORTED_PROTOCOL:
      if (redirects == 0) return "下载出错：不支持的下载地址";
      return StartsSecure(url) ? "下载出错：服务器要求转到非 https 地址，已拒绝，安全下载不离开 https"
                               : "下载出错：服务器要求转到 http 和 https 以外的地址，已拒绝";
    default: return "下载出错：网络错误（代码 " + std::to_string(code) + "）";
  }
}

std::string HexDigest(EVP_MD_CTX* digest) {
  unsigned char value[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(digest, value, &length);
  return LowerHex({reinterpret_cast<const char*>(value), length});
}

}  // namespace

Downloader::Downloader(QObject* context, EventHandler onEvent) : context_(context), onEvent_(std::move(onEvent)) {
  PrepareCurl();
}

Downloader::~Downloader() { Stop(); }

void Downloader::Start(DownloadTask task) {
  Stop();
  const int generation = generation_;
  received_ = 0;
  rate_ = 0;
  dataPending_ = false;
  worker_.Start([this, task = std::move(task), generation] { Run(task, generation); });
}

void Downloader::Stop() {
  ++generation_;
  worker_.Stop();
  worker_.Join();
}

void Downloader::RemovePartialFiles(const std::vector<std::string>& targetFiles) {
  // Grouped by folder, so each folder is listed once however long the list.
  std::map<fs::path, std::set<std::string, std::less<>>> prefixes;
  for (const std::string& file : targetFiles) prefixes[fs::path(file).parent_path()].insert(PartialFilePrefix(file));
  for (const auto& [folder, names] : prefixes) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
      const std::string name = entry->path().filename().string();
      if (name.size() <= kPartialSuffixLength) continue;
      const std::string_view prefix = std::string_view(name).substr(0, name.size() - kPartialSuffixLength);
      if (!names.contains(prefix) || !IsPartialSuffix(std::string_view(name).substr(prefix.size()))) continue;
      std::error_code ignored;
      if (entry->symlink_status(ignored).type() == fs::file_type::regular) fs::remove(entry->path(), ignored);
    }
  }
}

void Downloader::Post(int generation, int event, std::int64_t size, std::string text) {
  if (platform::StopRequested() || generation != generation_) return;
  platform::ui::OnWindowThread(context_, [this, generation, event, size, text = std::move(text)] {
    if (event == kData) dataPending_ = false;
    if (generation == generation_) onEvent_(event, size, text);
  });
}

void Downloader::Run(const DownloadTask& task, int generation) {
  const fs::path target(task.targetFile);
  std::string temp = (target.parent_path() / (PartialFilePrefix(target) + std::string(kPartialSuffixLength, 'X'))).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    Post(generation, kFailed, 0, std::string(kWriteFault));
    return;
  }
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> digest(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr);

  Transfer transfer;
  transfer.fd = fd;
  transfer.digest = digest.get();
  transfer.received = &received_;
  transfer.rate = &rate_;
  transfer.onFirstData = [&](CURL* curl) { Post(generation, kStarted, ContentLength(curl), {}); };
  transfer.onData = [&] {
    if (!dataPending_.exchange(true)) Post(generation, kData, 0, {});
  };

  CURL* curl = curl_easy_init();
  transfer.curl = curl;
  transfer.maxBytes = task.maxBytes;
  curl_easy_setopt(curl, CURLOPT_URL, task.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, RedirectSchemes(task.url));
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  // An announced length past the limit fails before any byte is written.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(task.maxBytes));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (!task.trustedCertificates.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, task.trustedCertificates.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, task.idleSeconds);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBlock);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  const CURLcode code = curl_easy_perform(curl);
  const std::int64_t length = ContentLength(curl);
  const std::string statusFault = code == CURLE_OK ? HttpStatusFault(curl) : TransferFault(curl, code, task.url);
  curl_easy_cleanup(curl);

  const bool written = !transfer.writeFailed && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  const auto fail = [&](std::string text) {
    ::unlink(temp.c_str());
    Post(generation, kFailed, 0, std::move(text));
  };
  if (platform::StopRequested()) {
    ::unlink(temp.c_str());
    return;
  }
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return fail(std::string(kTooLarge));
  if (!transfer.writeFailed && !statusFault.empty()) return fail(statusFault);
  if (!written || !closed) return fail(std::string(kWriteFault));
  if (!transfer.started) Post(generation, kStarted, length, {});  // an empty file
  if (!task.sha256.empty() && LowerAsciiBytes(task.sha256) != HexDigest(digest.get()))
    return fail("下载出错：文件校验失败，与清单中的 SHA-256 不符");
  const bool program = platform::IsProgramFileName(target.filename().string());
  if (::chmod(temp.c_str(), program ? 0755 : 0644) != 0 || ::rename(temp.c_str(), target.c_str()) != 0)
    return fail("下载出错：无法替换原文件");
  Post(generation, kFinished, received_, "下载完成");
}
