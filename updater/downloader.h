#pragma once
// The updater's network transfer: one file at a time over libcurl on a worker thread,
// reported to the window thread as events.
//
// The file is written to a temporary file beside its target and moved over the target only
// when it is complete (and matches its digest, when one is given), so a failed or cancelled
// download leaves the old file as it was.
#include "platform/worker.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct DownloadTask {
  std::string url;
  std::string targetFile;  // on-disk path
  std::string sha256;      // hexadecimal; empty: not checked
  // A file longer than this fails.
  std::int64_t maxBytes = std::int64_t{1} << 30;
  // A transfer that receives nothing for this long has failed.
  long idleSeconds = 60;
  // Certificates to trust instead of the system's (on-disk path); empty: the system's.
  std::string trustedCertificates;
};

class Downloader {
 public:
  // Event numbers as the window's handler knows them.
  static constexpr int kStarted = 3;   // size: the file size in bytes, 0 when the answer has none
  static constexpr int kFinished = 4;
  static constexpr int kData = 16;
  static constexpr int kFailed = 9;
  // Runs on the window thread; text is the downloader's status text at the event.
  using EventHandler = std::function<void(int event, std::int64_t size, const std::string& text)>;

  // Events are delivered on context's thread and dropped once context is gone.
  Downloader(QObject* context, EventHandler onEvent);
  ~Downloader();
  Downloader(const Downloader&) = delete;
  Downloader& operator=(const Downloader&) = delete;

  // Begins the transfer in the background; a running one is stopped first.
  void Start(DownloadTask task);
  // Stops the transfer, waits for it and removes its temporary file; no later events arrive.
  void Stop();
  // Removes the temporary files that downloads of these targets (on-disk paths) left behind
  // when the updater was ended in the middle of one.
  static void RemovePartialFiles(const std::vector<std::string>& targetFiles);

  // Bytes of the current file received so far and the transfer rate in bytes per second.
  std::int64_t ReceivedBytes() const { return received_; }
  std::int64_t Rate() const { return rate_; }

 private:
  void Run(const DownloadTask& task, int generation);
  void Post(int generation, int event, std::int64_t size, std::string text);

  QPointer<QObject> context_;
  EventHandler onEvent_;
  std::atomic<int> generation_{0};
  std::atomic<std::int64_t> received_{0};
  std::atomic<std::int64_t> rate_{0};
  std::atomic<bool> dataPending_{false};
  platform::Worker worker_;
};
