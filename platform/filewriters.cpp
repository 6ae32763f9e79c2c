/*
 * Writes whole files on a few threads fed from one bounded queue. Write adds a job; a thread in
 * Run takes the oldest, writes it with the lock released and passes the result to the job's
 * callback. Finish and Cancel sleep until no job is under way. One mutex guards the queue, the
 * running count and the ending flag.
 */
#include "platform/filewriters.h"

#include <algorithm>

namespace platform {

FileWriters::FileWriters(int threads)
    : queueLimit_(4 * static_cast<size_t>(std::max(threads, 1))), threadCount_(std::max(threads, 1)) {}

FileWriters::~FileWriters() {
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
    ending_ = true;
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void FileWriters::Write(std::string path, std::string bytes, Done done) {
  std::unique_lock lock(mutex_);
  if (threads_.empty()) {
    for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { Run(); });
  }
  progress_.wait(lock, [this] { return queue_.size() < queueLimit_; });
  queue_.push_back({std::move(path), std::move(bytes), std::move(done)});
  queued_.notify_one();
}

void FileWriters::Finish() {
  std::unique_lock lock(mutex_);
  progress_.wait(lock, [this] { return queue_.empty() && underWay_ == 0; });
}

void FileWriters::Cancel() {
  std::unique_lock lock(mutex_);
  queue_.clear();
  progress_.notify_all();  // a Write waiting for room
  progress_.wait(lock, [this] { return underWay_ == 0; });
}

void FileWriters::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    queued_.wait(lock, [this] { return ending_ || !queue_.empty(); });
    if (ending_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    ++underWay_;
    // A full queue takes new writes again once half of it has gone, not one by one.
    if (queue_.size() == queueLimit_ / 2) progress_.notify_all();
    lock.unlock();
    const bool written = WriteWholeFile(job.path, job.bytes);
    // The job still counts as under way during its callback, so a callback that called Finish or
    // Cancel would wait for itself.
    if (job.done) job.done(written);
    lock.lock();
    if (--underWay_ == 0) progress_.notify_all();
  }
}

}  // namespace platform
