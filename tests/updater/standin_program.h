#pragma once
// A real program the test starts itself: a copy of "sleep" under the name a test needs, so the
// updater finds it by its program file. It is ended and reaped when the test is done. One that
// ignores end requests holds SIGTERM blocked, so only a forced end stops it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

extern char** environ;

class StandInProgram {
 public:
  explicit StandInProgram(const std::filesystem::path& file, bool ignoresEndRequests = false) {
    std::filesystem::create_directories(file.parent_path());
    // A second program of the same file runs the copy already there (a running one is busy).
    if (!std::filesystem::exists(file)) std::filesystem::copy_file("/bin/sleep", file);
    const std::string program = file.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("30"), nullptr};
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t blocked;
    sigemptyset(&blocked);
    if (ignoresEndRequests) sigaddset(&blocked, SIGTERM);
    ::posix_spawnattr_setsigmask(&attributes, &blocked);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    if (::posix_spawn(&pid_, program.c_str(), nullptr, &attributes, argv, environ) != 0) pid_ = 0;
    ::posix_spawnattr_destroy(&attributes);
  }
  ~StandInProgram() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  StandInProgram(const StandInProgram&) = delete;
  StandInProgram& operator=(const StandInProgram&) = delete;

  int pid() const { return pid_; }
  // True when the program has ended (and has been reaped); does not wait.
  bool Ended() {
    if (reaped_) return true;
    int status = 0;
    reaped_ = ::waitpid(pid_, &status, WNOHANG) == pid_;
    if (reaped_ && WIFSIGNALED(status)) endSignal_ = WTERMSIG(status);
    return reaped_;
  }
  // The signal that ended it, once Ended(); 0 when it was not ended by a signal.
  int EndSignal() const { return endSignal_; }

 private:
  pid_t pid_ = 0;
  bool reaped_ = false;
  int endSignal_ = 0;
};
