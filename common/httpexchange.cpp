#include "common/httpexchange.h"

#include "common/httptext.h"
#include "common/numbers.h"
#include "platform/ini.h"
#include "platform/worker.h"

#include <curl/curl.h>

#include <array>
#include <atomic>
#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxRedirects = 10;
// How often a transfer waiting for bytes looks at the worker's stop and pause.
constexpr int kCheckIntervalMs = 50;

std::atomic<int> connectTimeoutSeconds{HttpSettings{}.connectTimeoutSeconds};
std::atomic<int> idleTimeoutSeconds{HttpSettings{}.idleTimeoutSeconds};
std::atomic<long long> maxAnswerBytes{HttpSettings{}.maxAnswerBytes};
std::atomic<int> totalTimeoutSeconds{HttpSettings{}.totalTimeoutSeconds};

// The calling thread's HttpDeadline, when one lives.
thread_local std::optional<Clock::time_point> requestDeadline;

// The process's own cookie store, used by every request that does not bring its cookies along.
class CookieStore {
 public:
  CookieStore() {
    PrepareCurl();
    share_ = curl_share_init();
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CookieStore::Lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CookieStore::Unlock);
  }
  CURLSH* share() const { return share_; }

 private:
  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<CookieStore*>(self)->locks_[data % kLocks].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<CookieStore*>(self)->locks_[data % kLocks].unlock();
  }
  static constexpr int kLocks = CURL_LOCK_DATA_LAST;
  std::array<std::mutex, kLocks> locks_;
  CURLSH* share_ = nullptr;
};

CookieStore& ProcessCookies() {
  static CookieStore store;  // also initialises libcurl once, before the first handle
  return store;
}

struct Transfer {
  HttpExchange& exchange;
  Clock::time_point lastActivity = Clock::now();
  // When the request began, moved on by every pause: the total timeout counts from here.
  Clock::time_point began = Clock::now() - exchange.spent;
  curl_off_t lastBytes = 0;
  long long maxAnswerBytes = 0;

  // False once the answer would grow past the limit: the callback then fails the transfer.
  bool Fits(size_t more) const {
    const size_t held = exchange.answerHeaders.size() + exchange.answerBody.size();
    return static_cast<long long>(held + more) <= maxAnswerBytes;
  }
};

size_t OnHeader(char* data, size_t size, size_t count, void* context) {
  auto* transfer = static_cast<Transfer*>(context);
  if (!transfer->Fits(size * count + 2)) return 0;
  AppendHeaderLine(transfer->exchange.answerHeaders, std::string_view(data, size * count));
  transfer->lastActivity = Clock::now();
  return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* context) {
  auto* transfer = static_cast<Transfer*>(context);
  if (!transfer->Fits(size * count)) return 0;
  transfer->exchange.answerBody.append(data, size * count);
  transfer->lastActivity = Clock::now();
  return size * count;
}

int OnProgress(void* context, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
  auto* transfer = static_cast<Transfer*>(context);
  if (downloaded + uploaded != transfer->lastBytes) {
    transfer->lastBytes = downloaded + uploaded;
    transfer->lastActivity = Clock::now();
  }
  return 0;
}

curl_slist* HeaderList(const std::vector<std::string>& lines) {
  curl_slist* list = nullptr;
  for (std::string line : lines) {
    // libcurl drops a "Name:" line without value; "Name;" sends it empty.
    const size_t end = line.find_last_not_of(' ');
    if (end != std::string::npos && line[end] == ':') line = line.substr(0, end) + ";";
    list = curl_slist_append(list, line.c_str());
  }
  return curl_slist_append(list, "Expect:");  // the original stack never waited for 100-continue
}

// One request on the easy handle, driven here so that the calling worker's stop and pause
// take effect at once, also while the peer is silent.
CURLcode Perform(CURL* easy, Transfer& transfer) {
  const auto idleLimit = std::chrono::seconds(idleTimeoutSeconds.load());
  const auto totalLimit = std::chrono::seconds(totalTimeoutSeconds.load());
  CURLM* multi = curl_multi_init();
  curl_multi_add_handle(multi, easy);
  CURLcode result = CURLE_OK;
  transfer.lastActivity = Clock::now();
  for (int running = 1;;) {
    const Clock::time_point beforeCheck = Clock::now();
    if (!platform::CheckPoint()) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    // Paused time is neither idle time nor time the request takes.
    const Clock::duration paused = Clock::now() - beforeCheck;
    transfer.lastActivity += paused;
    transfer.began += paused;
    curl_multi_perform(multi, &running);
    if (!running) {
      int queued = 0;
      CURLMsg* message = curl_multi_info_read(multi, &queued);
      result = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_RECV_ERROR;
      break;
    }
    const Clock::time_point now = Clock::now();
    if (now - transfer.lastActivity > idleLimit || now - transfer.began > totalLimit ||
        (requestDeadline && now >= *requestDeadline)) {
      result = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, kCheckIntervalMs, nullptr);
  }
  curl_multi_remove_handle(multi, easy);
  curl_multi_cleanup(multi);
  return result;
}

bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string_view HostOf(std::string_view url) {
  const size_t start = url.find("://") + 3;
  return url.substr(start, url.find('/', start) - start);
}

}  // namespace

bool RedirectAllowed(std::string_view from, std::string_view to) {
  return StartsWithNoCase(to, "https://") || (StartsWithNoCase(to, "http://") && !StartsWithNoCase(from, "https://"));
}

bool SameHost(std::string_view url, std::string_view other) { return HostOf(url) == HostOf(other); }

void AppendHeaderLine(std::string& block, std::string_view line) {
  if (line.starts_with("HTTP/")) block.clear();  // a new answer begins
  // Every line ends in CR LF, as the original stack handed the block back, whatever the peer sent.
  if (line.ends_with("\n")) line.remove_suffix(line.ends_with("\r\n") ? 2 : 1);
  block.append(line).append("\r\n");
}

void PrepareCurl() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::signal(SIGPIPE, SIG_IGN);
    curl_global_init(CURL_GLOBAL_DEFAULT);
  });
}

bool RunHttpExchange(HttpExchange& exchange) {
  CookieStore& cookies = ProcessCookies();
  CURL* easy = curl_easy_init();
  if (!easy) return false;
  Transfer transfer{exchange};
  transfer.maxAnswerBytes = maxAnswerBytes.load();
  curl_slist* headers = HeaderList(exchange.headerLines);

  curl_easy_setopt(easy, CURLOPT_URL, exchange.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION,
                   exchange.http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, exchange.agent.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  // Without a proxy of the caller's no proxy is used, whatever the environment says.
  const std::string proxy = exchange.proxy.empty() ? "" : "http://" + exchange.proxy;
  curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeoutSeconds.load()));
  // An announced length past the limit fails at once; the callbacks count the rest.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxAnswerBytes));
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
  if (exchange.processCookies) {
    curl_easy_setopt(easy, CURLOPT_SHARE, cookies.share());
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
  }
  if (exchange.post) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(exchange.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, exchange.body.c_str());
  }

  bool completed = false;
  for (int redirects = 0;; ++redirects) {
    exchange.answerHeaders.clear();
    exchange.answerBody.clear();
    completed = Perform(easy, transfer) == CURLE_OK;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    exchange.status = static_cast<int>(status);
    char* next = nullptr;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &next);
    if (!completed || !exchange.followRedirects || !IsRedirect(status) || !next ||
        redirects == kMaxRedirects)
      break;
    const std::string target = next;
    if (!RedirectAllowed(exchange.url, target)) break;
    if (exchange.post && (status == 301 || status == 302 || status == 303)) {
      exchange.post = false;
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (!SameHost(target, exchange.url)) {
      std::erase_if(exchange.headerLines,
                    [](const std::string& line) { return StartsWithNoCase(line, "cookie:"); });
      curl_slist_free_all(headers);
      headers = HeaderList(exchange.headerLines);
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }
    exchange.url = target;
    curl_easy_setopt(easy, CURLOPT_URL, exchange.url.c_str());
  }
  exchange.completed = completed;
  exchange.spent = Clock::now() - transfer.began;
  if (!completed) {
    exchange.answerBody.clear();
    const std::string& block = exchange.answerHeaders;
    if (!block.ends_with("\r\n\r\n")) exchange.answerHeaders.clear();
  }
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);
  return completed;
}

std::string WirePath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string wire;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F) {
      wire += '%';
      wire += kHex[byte >> 4];
      wire += kHex[byte & 15];
    } else {
      wire += c;
    }
  }
  return wire;
}

bool IsPlainHostName(std::string_view host) {
  if (host.empty()) return false;
  for (const char c : host) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

void LoadHttpSettings(std::string_view section) {
  const auto read = [&](std::string_view key, long long fallback) { return PositiveSetting(section, key, fallback); };
  const HttpSettings defaults;
  connectTimeoutSeconds = static_cast<int>(std::min<long long>(read("HttpConnectTimeout", defaults.connectTimeoutSeconds), INT_MAX));
  idleTimeoutSeconds = static_cast<int>(std::min<long long>(read("HttpIdleTimeout", defaults.idleTimeoutSeconds), INT_MAX));
  maxAnswerBytes = read("HttpMaxAnswerBytes", defaults.maxAnswerBytes);
  totalTimeoutSeconds = static_cast<int>(std::min<long long>(read("HttpTotalTimeout", defaults.totalTimeoutSeconds), INT_MAX));
}

HttpSettings CurrentHttpSettings() {
  return {connectTimeoutSeconds.load(), idleTimeoutSeconds.load(), maxAnswerBytes.load(), totalTimeoutSeconds.load()};
}

HttpDeadline::HttpDeadline(std::chrono::milliseconds fromNow) : outer_(requestDeadline) {
  const Clock::time_point deadline = Clock::now() + fromNow;
  requestDeadline = outer_ ? std::min(*outer_, deadline) : deadline;
}

HttpDeadline::~HttpDeadline() { requestDeadline = outer_; }
