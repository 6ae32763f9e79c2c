#pragma once
// A program folder whose settings point at a loopback product server that serves enciphered
// configurations by path; message boxes are scripted and outside effects recorded.
#include "main/config/configcipher.h"
#include "main/config/configtext.h"
#include "main/config/remoteconfig.h"
#include "main/startup/loadingwindow.h"
#include "main/startup/restart.h"
#include "main/update/update.h"
#include "platform/ini.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "tests/support/loopback_server.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>

namespace configtest {

inline const std::string kSignature = "VelmoraTradelark程序统一配置文件";
inline const std::string kPrimary = "/soft/tradelark/management.txt";
inline const std::string kSecond = "/second/soft/tradelark/management.txt";
inline const std::string kFallback = "/soft/tradelark/upc_management.txt";

// A configuration text with the given extra tags (values of 主配置 go inside it).
inline std::string ConfigText(const std::string& mainSection = "", const std::string& rest = "<托管URL>0</托管URL>") {
  return kSignature + "\r\n<总开关>1</总开关>" + rest + "<主配置>" + mainSection +
         "<最新版本代号>20163223</最新版本代号></主配置>";
}

inline std::string Served(const std::string& text) { return Rc4(text, "<-KipaLod4.2/q/q->"); }

class ConfigTest : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override {
    platform::WriteIni(folder.file("setup.ini"), "TradelarkMain", "ProductServerAddress", server.address());
    platform::WriteIni(folder.file("setup.ini"), "TradelarkMain", "SecondServerAddress", server.address() + "/second");
    platform::SetShellHook([this](const platform::ShellCall& call) {
      std::lock_guard lock(mutex);
      calls.push_back(call);
      return startSucceeds || call.kind != "start";
    });
    platform::ClearShownMessageBoxes();
    platform::SetMessageBoxScript([this](const platform::MessageBoxCall&) {
      std::function<platform::BoxAnswer()> answer;
      {
        std::lock_guard lock(mutex);
        if (answers.empty()) return platform::BoxAnswer::Ok;
        answer = answers.front();
        answers.pop_front();
      }
      return answer();
    });
    loader.Watchdog().SetStartupFinished(true);
  }
  void TearDown() override {
    loader.Update().StopAutoRunFetch();
    loader.Watchdog().StopAll();
    platform::SetShellHook(nullptr);
    platform::SetMessageBoxScript(nullptr);
  }

  // Serves the path with the bytes (any other path: 404).
  void Serve(const std::string& path, const std::string& body) {
    std::lock_guard lock(mutex);
    bodies[path] = body;
  }
  // From now on the path's body comes one byte at a time, a pause before each (a slow server);
  // every other path is served as before.
  void Trickle(const std::string& path, const std::string& body, std::chrono::milliseconds pause) {
    server.setStreamResponder([this, path, body, pause](const testsupport::RawRequest& request,
                                                        testsupport::AnswerStream& answer) {
      if (request.target != path) {
        answer.send(AnswerFor(request));
        return;
      }
      const std::string whole = testsupport::LoopbackServer::Answer(body, "application/octet-stream");
      if (!answer.send(whole.substr(0, whole.size() - body.size()))) return;  // the header block
      for (const char byte : body)
        if (!answer.sleep(pause) || !answer.send(std::string(1, byte))) return;
    });
  }
  void Answer(platform::BoxAnswer answer) {
    std::lock_guard lock(mutex);
    answers.push_back([answer] { return answer; });
  }
  void Answer(std::function<platform::BoxAnswer()> answer) {
    std::lock_guard lock(mutex);
    answers.push_back(std::move(answer));
  }
  std::vector<std::string> Requested() const {
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) paths.push_back(request.target);
    return paths;
  }
  std::vector<platform::ShellCall> Calls() {
    std::lock_guard lock(mutex);
    return calls;
  }
  bool Exited() {
    for (const auto& call : Calls())
      if (call.kind == "exit") return true;
    return false;
  }
  std::vector<std::string> Opened() {
    std::vector<std::string> pages;
    for (const auto& call : Calls())
      if (call.kind == "open") pages.push_back(call.target);
    return pages;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& box : platform::ShownMessageBoxes()) texts.push_back(testsupport::Readable(box.text));
    return texts;
  }

  std::mutex mutex;
  std::map<std::string, std::string> bodies;
  std::deque<std::function<platform::BoxAnswer()>> answers;
  std::vector<platform::ShellCall> calls;
  bool startSucceeds = true;
  testsupport::LoopbackServer server{[this](const testsupport::RawRequest& request) { return AnswerFor(request); }};
  // A load without the program's window, as the window's own loader runs it.
  LoadingScreen loading;
  ConfigLoader loader{loading};

 private:
  std::string AnswerFor(const testsupport::RawRequest& request) {
    std::lock_guard lock(mutex);
    const auto found = bodies.find(request.target);
    if (found == bodies.end()) return testsupport::LoopbackServer::Answer("", "text/plain", "HTTP/1.1 404 Not Found");
    return testsupport::LoopbackServer::Answer(found->second, "application/octet-stream");
  }
};

}  // namespace configtest
