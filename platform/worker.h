#pragma once
// Worker threads that can be told to stop, pause and resume.
//
// Nothing ends or freezes a thread from outside. A worker is told to stop or pause and obeys at
// its next check point: every platform::Wait, every CheckPoint, and the inside of every
// HttpRequest / HttpReadFile (the transfer is held or aborted within a fraction of a second).
//
// Owner side (usually the window thread):
//   platform::Worker harvest;                     // a member of the window
//   harvest.Start([this] { HarvestKeywords(); });  // runs on a new thread
//   harvest.Pause(); harvest.Resume();             // hold it where it is, let it go on
//   harvest.Stop();                                // returns at once; the routine ends soon after
// The destructor stops the routine and waits for it to return, so a routine may use the
// members of the window that owns the Worker.
//
// Routine side (code running on the worker thread):
//   for (...) {
//     if (!platform::CheckPoint()) return;        // holds while paused, false once told to stop
//     std::string page = HttpRequest(address);     // aborted when told to stop
//     if (platform::StopRequested()) return;       // make no visible change after a stop
//     ... write the results ...
//     if (!platform::Wait(500)) return;            // sleeps, holds while paused, ends on stop
//   }
// On a thread that is not a worker (the window thread) the check points never stop or hold.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace platform {

struct WorkerState;

class Worker {
 public:
  Worker() = default;
  explicit Worker(std::function<void()> routine) { Start(std::move(routine)); }
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Starts the routine on a new thread. A routine still running from an earlier Start is told
  // to stop and waited for first.
  void Start(std::function<void()> routine);
  // Asks the routine to stop; returns at once. A paused routine is released to end.
  void Stop();
  // Holds the routine at its next check point until Resume or Stop.
  void Pause();
  void Resume();
  // Waits until the routine has returned. On the window thread, posted calls (a message box
  // a worker shows, a control it writes) keep being served meanwhile, so this cannot deadlock.
  void Join();

  // True from Start until the routine has returned.
  bool Running() const;
  bool Paused() const;
  bool StopRequested() const;

 private:
  std::shared_ptr<WorkerState> state_;
  std::thread thread_;
};

// Check points for the calling thread's worker.
// True once the calling worker has been told to stop.
bool StopRequested();
// The same question about the calling worker, to be asked later from another thread (the window
// thread serving a request of the worker's) while the worker waits for it; always false for a
// caller that is not a worker.
std::function<bool()> StopRequestedOfCaller();
// Holds while the calling worker is paused; false when it must stop.
bool CheckPoint();
// Sleeps for the time given; holds while paused (the rest of the time runs after Resume).
// False, at once, when the calling worker is told to stop.
bool Wait(std::chrono::milliseconds duration);
inline bool Wait(int milliseconds) { return Wait(std::chrono::milliseconds(milliseconds)); }

// Runs the routine to its end. On the window thread it runs on a worker meanwhile and the
// window thread serves every event, user input included, so windows repaint and their buttons
// work while the routine waits (on the network); on any other thread it simply runs.
void RunBesideWindowThread(const std::function<void()>& routine);

}  // namespace platform
