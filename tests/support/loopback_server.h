#pragma once
// A raw HTTP server on 127.0.0.1 for tests: records each request's exact bytes and answers
// with exactly the bytes the test gives, so status lines and header blocks stay as written.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct RawRequest {
  std::string bytes;   // request line, headers and body as received
  std::string method;
  std::string target;  // path and query as sent
  std::string headers; // the header block without the request line
  std::string body;
  std::string header(const std::string& name) const;  // first value, name without case
};

// The connection of one request, for answers sent piece by piece (slow or streamed answers).
class AnswerStream {
 public:
  AnswerStream(int client, const std::atomic<bool>& stopping) : client_(client), stopping_(stopping) {}
  // Sends the bytes; false once the client has closed the connection.
  bool send(const std::string& bytes);
  // Sleeps; false, as soon as it is noticed, when the client has closed the connection or the
  // server is stopping.
  bool sleep(std::chrono::milliseconds duration);
  bool clientGone() const;

 private:
  int client_;
  const std::atomic<bool>& stopping_;
};

class LoopbackServer {
 public:
  // The answer for a request: the raw bytes to send, then the connection is closed.
  using Responder = std::function<std::string(const RawRequest&)>;
  // Sends the answer itself through the stream; the connection is closed when it returns.
  using StreamResponder = std::function<void(const RawRequest&, AnswerStream&)>;

  explicit LoopbackServer(Responder responder);
  explicit LoopbackServer(StreamResponder responder);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT"
  std::string address() const;
  std::vector<RawRequest> requests() const;
  void setResponder(Responder responder);
  void setStreamResponder(StreamResponder responder);

  // Answer builders.
  static std::string Answer(const std::string& body, const std::string& contentType = "text/html",
                            const std::string& statusLine = "HTTP/1.1 200 OK",
                            const std::string& extraHeaders = "");

 private:
  void serve();
  void handle(int client);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  Responder responder_;
  StreamResponder streamResponder_;
  std::vector<RawRequest> requests_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace testsupport
