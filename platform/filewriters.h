#pragma once
// Whole files written by a few threads of their own. A batch of thousands of small files is
// bound by the file system's work for each file, which runs side by side on several threads.
#include "platform/files.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class FileWriters {
 public:
  // Called on a writer thread with WriteWholeFile's result.
  using Done = std::function<void(bool written)>;

  explicit FileWriters(int threads);
  // Drops the writes not yet started and waits for those under way.
  ~FileWriters();
  FileWriters(const FileWriters&) = delete;
  FileWriters& operator=(const FileWriters&) = delete;

  // Queues a WriteWholeFile; waits while a few writes per thread are queued already.
  void Write(std::string path, std::string bytes, Done done);
  // Waits until every queued write is done.
  void Finish();
  // Drops the writes not yet started and waits for those under way.
  void Cancel();

 private:
  struct Job {
    std::string path;
    std::string bytes;
    Done done;
  };
  void Run();

  const size_t queueLimit_;
  const int threadCount_;
  std::mutex mutex_;
  std::condition_variable queued_;    // for the writers
  std::condition_variable progress_;  // a write started or ended
  std::deque<Job> queue_;
  int underWay_ = 0;
  bool ending_ = false;
  std::vector<std::thread> threads_;  // started by the first write
};

}  // namespace platform
