/*
 * Runs routines on workers and brings their changes to the window thread, where closed_ and, for
 * runs, the run number are checked just before a change is applied. Closing sets closed_ first,
 * then stops and joins the workers.
 */
#include "platform/ui/session.h"

#include "platform/ui/windowthread.h"

#include <QTimer>

#include <algorithm>

namespace platform::ui {

// Emitted here because QWidget's own destructor, which deletes the child controls, runs only after
// this body.
Window::~Window() { emit TeardownBegins(); }

Session::Session(Window* window) {
  if (window) QObject::connect(window, &Window::TeardownBegins, &context_, [this] { Close(); });
}

Session::~Session() { Close(); }

Worker& Session::NewWorker() { return workers_.emplace_back(); }

void Session::StartBeside(std::function<void()> routine) {
  if (closed_) return;
  auto idle = std::find_if(besides_.begin(), besides_.end(), [](const Worker& worker) { return !worker.Running(); });
  // A list keeps references to its workers valid as it grows.
  Worker& worker = idle != besides_.end() ? *idle : besides_.emplace_back();
  worker.Start(std::move(routine));
}

void Session::StopBesides() {
  for (Worker& worker : besides_) worker.Stop();
}

int Session::NewRun() { return ++run_; }

// Advances the number without handing it out, so no posted change matches it.
void Session::EndRun() { ++run_; }

void Session::Post(std::function<void()> change) {
  OnWindowThread(&context_, [this, change = std::move(change)] {
    if (!closed_) change();
  });
}

void Session::PostForRun(int run, std::function<void()> change) {
  OnWindowThread(&context_, [this, run, change = std::move(change)] {
    if (!closed_ && run_ == run) change();
  });
}

void Session::PostNextTurn(std::function<void()> change) {
  QTimer::singleShot(0, &context_, [this, change = std::move(change)] {
    if (!closed_) change();
  });
}

void Session::Close() {
  if (closed_.exchange(true)) return;
  // All are told to stop before any is joined, so they wind down side by side.
  for (std::list<Worker>* list : {&workers_, &besides_}) {
    for (Worker& worker : *list) worker.Stop();
  }
  for (std::list<Worker>* list : {&workers_, &besides_}) {
    for (Worker& worker : *list) worker.Join();
  }
}

}  // namespace platform::ui
