#pragma once
// The code generator's window against a stand-in product server and marketplace on 127.0.0.1.
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/messagebox.h"
#include "platform/ui/controls.h"
#include "plugins/codemint/codegenerator.h"
#include "plugins/contract/plugin.h"
#include "tests/support/event_loop.h"
#include "tests/support/loopback_server.h"
#include "tests/support/program_folder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>

namespace codemint_test {

using testsupport::LoopbackServer;
using testsupport::Pump;
using testsupport::WaitUntil;

const std::string kSearchPath = "/s/ref=nb_sb_noss?url=search-alias%3Dfashion&field-keywords=";

// The marketplace's page for a code that matched nothing.
inline std::string NoMatchPage(const std::string& code) {
  return "<html><title>Amazon.com</title><span>Your search</span> <span class=\"a-color-state\">&#034;" + code +
         "&#034;</span> did not match any products.</html>";
}

class GeneratorTest : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override {
    HostFolder = folder.path();
    PointAt(server.address());
    platform::ClearShownMessageBoxes();
    platform::ClearShownDialogs();
    platform::SetMessageBoxScript([this](const platform::MessageBoxCall&) { return answer.load(); });
  }
  void TearDown() override {
    window.reset();
    platform::SetMessageBoxScript(nullptr);
    platform::SetDialogScript(nullptr);
  }

  void PointAt(const std::string& address) {
    platform::WriteIni(folder.file("setup.ini"), "1CodeMint", "ProductServerAddress", address);
    platform::WriteIni(folder.file("setup.ini"), "1CodeMint", "MarketplaceUsAddress", address);
  }
  // A new window, and its cloud rules loaded.
  void OpenWindow() {
    window.reset();
    window.reset(CreatePluginWindow());
    PluginWindow = window.get();
    ASSERT_TRUE(WaitUntil([&] { return RulesLoaded(); }));
  }
  bool RulesLoaded() { return !Control("选择列表框1")->isHidden(); }
  CodeGenerator& Generator() { return *window->findChild<CodeGenerator*>(); }

  QWidget* Control(std::string_view name) { return platform::ui::Find(window.get(), name); }
  std::string Text(std::string_view name) { return platform::ui::Text(Control(name)); }
  void SetText(std::string_view name, std::string_view text) { platform::ui::SetText(Control(name), text); }
  void Click(std::string_view name) {
    auto* button = platform::ui::Find<QAbstractButton>(window.get(), name);
    ASSERT_NE(button, nullptr) << testsupport::Readable(std::string(name));
    button->click();
  }
  void Tick(std::string_view name, bool ticked) { platform::ui::Find<QCheckBox>(window.get(), name)->setChecked(ticked); }
  QListWidget& CodeList() { return *platform::ui::Find<QListWidget>(window.get(), "选择列表框1"); }
  std::vector<std::string> Codes() {
    std::vector<std::string> codes;
    for (int row = 0; row < CodeList().count(); ++row) codes.push_back(platform::ui::ItemText(&CodeList(), row));
    return codes;
  }
  std::vector<std::string> Entries(std::string_view box) {
    auto* choice = platform::ui::Find<QComboBox>(window.get(), box);
    std::vector<std::string> entries;
    for (int i = 0; i < choice->count(); ++i) entries.push_back(platform::FromQString(choice->itemText(i)));
    return entries;
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& box : platform::ShownMessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  // The EAN page's boxes, then a click on the given run button.
  void RunEan(std::string_view manufacturer, std::string_view product, std::string_view count,
              std::string_view button = "按钮8") {
    SetText("编辑框_EAN_厂商代码", manufacturer);
    SetText("编辑框_EAN_商品代码", product);
    SetText("编辑框_EAN_生成数量", count);
    Click(button);
  }
  void RunUpc(std::string_view manufacturer, std::string_view product, std::string_view count,
              std::string_view button = "按钮_upc_生成") {
    SetText("编辑框_UPC_厂商代码", manufacturer);
    SetText("编辑框_UPC_商品代码", product);
    SetText("编辑框_UPC_生成数量", count);
    Click(button);
  }
  std::string UsedStarts(std::string_view file) { return platform::ReadWholeFile(folder.file(std::string(file))); }
  std::vector<testsupport::RawRequest> SearchRequests() {
    std::vector<testsupport::RawRequest> searches;
    for (auto& request : server.requests())
      if (request.target.rfind("/s/", 0) == 0) searches.push_back(request);
    return searches;
  }

  // The stand-in server: the two rule files and the marketplace search.
  std::string Serve(const testsupport::RawRequest& request) {
    std::lock_guard lock(mutex);
    if (request.target == "/soft/tradelark/EanCountryId.txt") return LoopbackServer::Answer(countryAnswer, "text/plain");
    if (request.target == "/soft/tradelark/BanUPC.txt") return LoopbackServer::Answer(banAnswer, "text/plain");
    if (request.target.rfind(kSearchPath, 0) == 0) {
      const std::string code = request.target.substr(kSearchPath.size());
      const auto found = searchPages.find(code);
      return LoopbackServer::Answer(found != searchPages.end() ? found->second : NoMatchPage(code));
    }
    return LoopbackServer::Answer("", "text/plain", "HTTP/1.1 404 Not Found");
  }

  std::mutex mutex;
  std::string countryAnswer = "690|中国\r\n489|中国香港\r\n450|日本";
  std::string banAnswer = "5";
  std::map<std::string, std::string> searchPages;  // code -> page; others match nothing
  LoopbackServer server{[this](const testsupport::RawRequest& request) { return Serve(request); }};
  std::atomic<platform::BoxAnswer> answer{platform::BoxAnswer::Yes};
  std::unique_ptr<QWidget> window;
};

}  // namespace codemint_test
