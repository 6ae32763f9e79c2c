#pragma once
// A socket bound to 127.0.0.1 at a port the system picks, for the tests' and benchmarks' own
// servers. Header only, so benchmarks can use it without the test library.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace testsupport {

// Binds a new TCP socket to a free loopback port and, with a backlog above 0, listens on it.
// Returns the socket and sets *port.
inline int BindLoopback(int* port, int backlog = 64) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int on = 1;
  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  if (backlog > 0) ::listen(socket, backlog);
  socklen_t len = sizeof addr;
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&addr), &len);
  *port = ntohs(addr.sin_port);
  return socket;
}

}  // namespace testsupport
