// GET of a small page from a loopback server: HttpRequest against a bare libcurl easy-handle
// loop in the same run, and the ratio of the two.
#include "common/httprequest.h"
#include "tests/support/loopback_socket.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <thread>

namespace {

// Answers one request per connection, one connection at a time.
class PageServer {
 public:
  PageServer() {
    int port = 0;
    listener_ = testsupport::BindLoopback(&port);
    address_ = "http://127.0.0.1:" + std::to_string(port) + "/page";
    thread_ = std::thread([this] { Serve(); });
  }
  ~PageServer() {
    stopping_ = true;
    thread_.join();
    ::close(listener_);
  }
  const std::string& address() const { return address_; }

 private:
  void Serve() {
    const std::string body(2048, 'x');
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    while (!stopping_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 50) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::shutdown(client, SHUT_WR);
      while (::recv(client, buffer, sizeof buffer, 0) > 0) {
      }
      ::close(client);
    }
  }

  int listener_ = -1;
  std::string address_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

PageServer& Server() {
  static PageServer server;
  return server;
}

size_t Collect(char* data, size_t size, size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

void BareCurlGet(benchmark::State& state) {
  const std::string& address = Server().address();
  for (auto _ : state) {
    std::string body;
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    if (body.size() != 2048) state.SkipWithError("short answer");
    benchmark::DoNotOptimize(body);
  }
}
BENCHMARK(BareCurlGet)->UseRealTime();

void HttpRequestGet(benchmark::State& state) {
  const std::string& address = Server().address();
  for (auto _ : state) {
    ByteSet body = HttpRequest(address);
    if (body.size() != 2048) state.SkipWithError("short answer");
    benchmark::DoNotOptimize(body);
  }
}
BENCHMARK(HttpRequestGet)->UseRealTime();

// Keeps the time per iteration of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) perIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> perIteration;
};

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double bare = reporter.perIteration["BareCurlGet/real_time"];
  const double ours = reporter.perIteration["HttpRequestGet/real_time"];
  if (bare > 0 && ours > 0)
    std::printf("HttpRequest / bare libcurl: %.2f (aim: at most 1.30)\n", ours / bare);
  benchmark::Shutdown();
  return 0;
}
