/*
 * Builds a self-signed certificate, loads it into an SSL context, and starts one thread that
 * accepts connections and answers them one after another. The responder runs on that thread, so
 * what it touches is shared with the test. The stop flag is atomic and the target list is guarded
 * by the mutex, as both threads use them. The destructor joins the thread before it releases the
 * listener and the context that thread works with.
 */
#pragma once
// An https server on 127.0.0.1 with a certificate for 127.0.0.1 made on the spot and written to a
// PEM file (when a path is given), so a client told to trust that file completes the handshake; a
// client that trusts only the system's authorities refuses it. Each connection gets one answer:
// the bytes the responder gives for the request's target.
#include "tests/support/loopback_socket.h"

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class TlsServer {
 public:
  using Responder = std::function<std::string(const std::string& target)>;

  TlsServer(const std::string& certificateFile, Responder responder) : responder_(std::move(responder)) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The field counts from 0, so 2 means version 3, which the extensions below need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starts 60 seconds in the past, so the certificate is already valid at the first handshake.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    // Issuer and subject are the same name and the key signs itself, so trusting this one
    // certificate is enough.
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    // Split at the first '=' into name and value: "basicConstraints" and "critical,CA:TRUE".
    // Clients match an IP address against subjectAltName, not the CN.
    for (const char* extension : {"subjectAltName=IP:127.0.0.1", "basicConstraints=critical,CA:TRUE"}) {
      const std::string text = extension;
      const size_t equals = text.find('=');
      X509_EXTENSION* made = X509V3_EXT_conf(nullptr, &context, text.substr(0, equals).c_str(), text.substr(equals + 1).c_str());
      X509_add_ext(cert, made, -1);
      X509_EXTENSION_free(made);
    }
    // Comes after the extensions because the signature covers them.
    X509_sign(cert, key, EVP_sha256());
    if (FILE* file = certificateFile.empty() ? nullptr : std::fopen(certificateFile.c_str(), "w")) {
      PEM_write_X509(file, cert);
      std::fclose(file);
    }
    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context_, cert);
    SSL_CTX_use_PrivateKey(context_, key);
    // The context holds its own references by now.
    X509_free(cert);
    EVP_PKEY_free(key);
    // Listening starts before the thread does, so a client can connect as soon as the constructor
    // returns.
    listener_ = testsupport::BindLoopback(&port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TlsServer() {
    stopping_ = true;
    thread_.join();
    ::close(listener_);
    SSL_CTX_free(context_);
  }
  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;

  std::string address() const { return "https://127.0.0.1:" + std::to_string(port_); }
  // The targets of the requests that got through a handshake.
  std::vector<std::string> targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
  }

 private:
  void Serve() {
    while (!stopping_) {
      pollfd waiting{listener_, POLLIN, 0};
      // The 50 ms limit lets an idle loop notice stopping_.
      if (::poll(&waiting, 1, 50) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client >= 0) Answer(client);
    }
  }
  void Answer(int client) {
    SSL* tls = SSL_new(context_);
    SSL_set_fd(tls, client);
    if (SSL_accept(tls) == 1) {
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const int n = SSL_read(tls, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      // In "GET /a HTTP/1.1" start is 4 and the next blank is at 6, which gives "/a".
      const size_t start = request.find(' ') + 1;
      const std::string target = request.substr(start, request.find(' ', start) - start);
      {
        // Recorded before the answer goes out, so a client that has its answer finds its target in
        // targets().
        std::lock_guard lock(mutex_);
        targets_.push_back(target);
      }
      const std::string answer = responder_(target);
      SSL_write(tls, answer.data(), static_cast<int>(answer.size()));
      SSL_shutdown(tls);
    }
    SSL_free(tls);
    ::close(client);
  }

  Responder responder_;
  SSL_CTX* context_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> targets_;
  std::thread thread_;
};

}  // namespace testsupport
