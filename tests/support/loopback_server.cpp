/*
 * Accepts connections on one thread and gives each a worker thread, which reads one request,
 * records it and answers it. The mutex guards the recorded requests, both responders and additions
 * to the worker list. A responder runs on a copy outside the lock, so a test can read requests or
 * change responders while an answer is held back. Waits for connections and request bytes are cut
 * into polls of 50 ms, so the stop flag is noticed soon.
 */
#include "tests/support/loopback_server.h"

#include "common/text.h"
#include "tests/support/loopback_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace testsupport {
namespace {

// Returns 0 without the header. The offset found in the lowercase copy is used on the original, 15
// being the length of "content-length:"; strtoul skips the blank before the number.
size_t ContentLength(const std::string& headers) {
  const std::string lower = LowerAsciiBytes(headers);
  const size_t at = lower.find("content-length:");
  if (at == std::string::npos) return 0;
  return std::strtoul(headers.c_str() + at + 15, nullptr, 10);
}

}  // namespace

std::string RawRequest::header(const std::string& name) const {
  const std::string lower = LowerAsciiBytes(headers);
  const std::string wanted = LowerAsciiBytes(name) + ":";
  size_t at = 0;
  while (at < lower.size()) {
    const size_t end = lower.find("\r\n", at);
    const std::string line = lower.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Matches only at the start of a line and with the colon, so "host" does not find "X-Host:".
    if (line.rfind(wanted, 0) == 0) {
      // Cut from the original block, so the value keeps its case.
      std::string value = headers.substr(at + wanted.size(), line.size() - wanted.size());
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      return value;
    }
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return {};
}

bool AnswerStream::send(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
    // connection into an error instead of a SIGPIPE that would end the test process.
    const ssize_t n = ::send(client_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool AnswerStream::clientGone() const {
  pollfd waiting{client_, POLLIN | POLLRDHUP, 0};
  if (::poll(&waiting, 1, 0) <= 0) return false;
  if (waiting.revents & (POLLRDHUP | POLLHUP | POLLERR)) return true;
  char byte;
  // Peeking leaves waiting bytes in place; a result of 0 means the client has closed its side.
  return ::recv(client_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

bool AnswerStream::sleep(std::chrono::milliseconds duration) {
  const auto deadline = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < deadline) {
    if (stopping_ || clientGone()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return !stopping_ && !clientGone();
}

LoopbackServer::LoopbackServer(StreamResponder responder) : LoopbackServer(Responder{}) {
  // The acceptor thread is already running here, so the responder goes in through the locking
  // setter.
  setStreamResponder(std::move(responder));
}

LoopbackServer::LoopbackServer(Responder responder) : responder_(std::move(responder)) {
  listener_ = BindLoopback(&port_);
  // Started last, since the thread uses the listener at once.
  acceptor_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  // Once the acceptor is joined no worker can be added, so the list below is walked without the
  // lock.
  acceptor_.join();
  ::close(listener_);
  for (std::thread& worker : workers_) worker.join();
}

std::string LoopbackServer::address() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<RawRequest> LoopbackServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackServer::setResponder(Responder responder) {
  std::lock_guard lock(mutex_);
  responder_ = std::move(responder);
  // A stream responder takes precedence, so it has to go for the plain one to be used.
  streamResponder_ = nullptr;
}

void LoopbackServer::setStreamResponder(StreamResponder responder) {
  std::lock_guard lock(mutex_);
  streamResponder_ = std::move(responder);
}

std::string LoopbackServer::Answer(const std::string& body, const std::string& contentType,
                                   const std::string& statusLine, const std::string& extraHeaders) {
  // Each line in extraHeaders must bring its own line end, because the blank line follows
  // directly.
  return statusLine + "\r\nContent-Type: " + contentType + "\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

void LoopbackServer::serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::lock_guard lock(mutex_);
    workers_.emplace_back([this, client] { handle(client); });
  }
}

void LoopbackServer::handle(int client) {
  std::string data;
  char buffer[8192];
  size_t headerEnd = std::string::npos;
  // Read the header block, then as much body as Content-Length announces.
  while (!stopping_) {
    pollfd waiting{client, POLLIN, 0};
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    // If the client closes after the header block, the request is still recorded with the body
    // received so far.
    if (n <= 0) break;
    data.append(buffer, static_cast<size_t>(n));
    if (headerEnd == std::string::npos) headerEnd = data.find("\r\n\r\n");
    // With the header block ending at 100 and a Content-Length of 20, reading stops at 124 bytes;
    // the 4 are the blank line's.
    if (headerEnd != std::string::npos &&
        data.size() >= headerEnd + 4 + ContentLength(data.substr(0, headerEnd)))
      break;
  }
  if (headerEnd == std::string::npos) {
    ::close(client);
    return;
  }
  RawRequest request;
  request.bytes = data;
  const size_t lineEnd = data.find("\r\n");
  const std::string requestLine = data.substr(0, lineEnd);
  const size_t firstBlank = requestLine.find(' ');
  const size_t secondBlank = requestLine.find(' ', firstBlank + 1);
  request.method = requestLine.substr(0, firstBlank);
  // For "GET /a?b=1 HTTP/1.1" the blanks are at 3 and 10, giving 6 characters from position 4.
  request.target = requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1);
  // Without any header line, lineEnd equals headerEnd and the length would wrap below zero.
  request.headers = lineEnd + 2 <= headerEnd ? data.substr(lineEnd + 2, headerEnd - lineEnd - 2) : "";
  request.body = data.substr(headerEnd + 4);
  Responder responder;
  StreamResponder streamResponder;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the responder runs, so tests can wait for a request that is still
    // unanswered.
    requests_.push_back(request);
    responder = responder_;
    streamResponder = streamResponder_;
  }
  AnswerStream stream(client, stopping_);
  if (streamResponder)
    streamResponder(request, stream);
  else
    stream.send(responder ? responder(request) : Answer(""));
  ::shutdown(client, SHUT_WR);
  ::close(client);
}

}  // namespace testsupport
