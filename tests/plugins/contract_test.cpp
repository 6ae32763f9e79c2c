// The eight shipped plug-in libraries, loaded as the host loads them.
#include "common/text.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "plugins/contract/contract.h"
#include "tests/support/event_loop.h"
#include "tests/support/loopback_server.h"
#include "tests/support/program_folder.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <map>
#include <string>

namespace {

LoadPlugFunction LoadPlugOf(const std::string& library) {
  // TL_PLUG_DIR comes from the build, so the libraries are found whatever the working directory
  // is.
  const std::string path = std::string(TL_PLUG_DIR) + "/" + library + ".so";
  // RTLD_NOW resolves undefined functions at load, so a library that lacks one gives null here
  // instead of failing at some later call. RTLD_LOCAL keeps the symbols of one library out of the
  // lookup for the next, which matters because every plug-in exports its entry point under the
  // same name.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);  // kept loaded: its widgets live on
  if (!module) return nullptr;
  // A missing export yields null just as a failed load does, so callers need only one null check
  // for both.
  return reinterpret_cast<LoadPlugFunction>(dlsym(module, kLoadPlugExport));
}

// Both results are addresses carried as integers, and zero means the call delivered nothing.
// descriptor() copies the text found at the address, which lies in memory the plug-in provides, so
// its library must still be loaded when this is called.
struct Answer {
  std::intptr_t window = 0;
  std::intptr_t descriptorAddress = 0;
  std::string descriptor() const {
    return descriptorAddress ? reinterpret_cast<const char*>(descriptorAddress) : "";
  }
};

// The world-time site of the host's settings: every page is missing.
testsupport::LoopbackServer& WorldTimeSite() {
  // Created on first use and kept until the process ends. Windows made in one test may still fetch
  // during another, so the server must not belong to a single test.
  static testsupport::LoopbackServer site([](const testsupport::RawRequest&) {
    return testsupport::LoopbackServer::Answer("", "text/html", "HTTP/1.1 404 Not Found");
  });
  return site;
}

// The host's program folder: its settings point the tools that fetch at creation at 127.0.0.1
// (the rate service at a closed port).
const std::string& HostFolder() {
  static const testsupport::TempProgramFolder folder;
  // The static flag makes both settings get written once, on the first call, after the folder
  // exists and before its path reaches a plug-in. The site address is stored with a closing slash,
  // to which a page path such as "beijing/" is added.
  static const bool written =
      platform::WriteIni(folder.file("setup.ini"), "5ZoneClock", "WorldTimeSiteAddress",
                         WorldTimeSite().address() + "/") &&
      platform::WriteIni(folder.file("setup.ini"), "4RateDesk", "RateServiceAddress", "http://127.0.0.1:1");
  (void)written;
  return folder.path();
}

// Loads nothing itself: it calls the entry point with fixed host details and lets only the token
// vary. The token is a plain pointer so that a test can pass null. The block is static, so its
// address stays valid after the call returns.
Answer Call(LoadPlugFunction loadPlug, const char* token) {
  Answer answer;
  static char block[16];
  answer.window = loadPlug("VelmoraTradelark2016", "20163223", HostFolder().c_str(),
                           0, reinterpret_cast<std::intptr_t>(block), &answer.descriptorAddress,
                           token, "", sizeof block);
  return answer;
}

// Four fields joined by CR LF, with no line end after the last one. Version and embedding flag are
// 1 for every plug-in; the remark, when there is one, follows the closing tag of the embedding
// field rather than standing inside it.
std::string Descriptor(const std::string& name, const std::string& embeddedRemark,
                       const std::string& autoStart, const std::string& description) {
  return "[插件名称]" + name + "[/插件名称]\r\n[插件版本]1[/插件版本]\r\n[是否嵌入]1[/是否嵌入]" +
         embeddedRemark + "\r\n[是否自启]" + autoStart + "[/是否自启]\r\n[插件说明]" + description +
         "[/插件说明]";
}

// Keyed by file name without ".so". Two tests compare against this table, one with the libraries
// and one with the shipped registry, so a changed descriptor has to be changed in all three
// places.
const std::map<std::string, std::string>& ShippedDescriptors() {
  static const std::map<std::string, std::string> descriptors = {
      {"2TermHarvest", Descriptor("关键字推荐", "", "1",
                                  "支持谷歌、百度、淘宝、美国亚马逊、中国亚马逊、日本亚马逊、英国亚马逊、"
                                  "速卖通等电商关键字查询，支持导出亚马逊格式")},
      {"1CodeMint", Descriptor("UPC条码生成器", "", "1",
                               "UPC生成器 批量生成UPC和EAN码，五秒一万条生成速度，自动去重复。")},
      {"9zAssist", Descriptor("帮   助", " 嵌入式不支持自启", "1", "帮助说明")},
      {"2aLabelSmith", Descriptor("条形码编辑器", " 嵌入式不支持自启", "1", "条形码编辑插件")},
      {"3Lingo", Descriptor("整句翻译", "", "1", "采用百度翻译引擎翻译文章，方便外贸")},
      {"2bCodeProbe", Descriptor("条码查重复", " 嵌入式不支持自启", "1", "查询条码是否再AMAZON重复")},
      {"4RateDesk", Descriptor("汇率换算", "", "0", "强大的实时汇率换算工具")},
      {"5ZoneClock", Descriptor("世界时间", "", "0", "提供世界实时时间")},
  };
  return descriptors;
}

}  // namespace

TEST(PluginContract, EachPluginAnswersWithItsDescriptorAndWindow) {
  // An ASSERT ends the whole test, so a library that fails to load also leaves the ones after it
  // in key order unchecked; SCOPED_TRACE names the one at fault.
  for (const auto& [library, expected] : ShippedDescriptors()) {
    SCOPED_TRACE(library);
    LoadPlugFunction loadPlug = LoadPlugOf(library);
    ASSERT_NE(loadPlug, nullptr);
    const Answer answer = Call(loadPlug, kPluginHandshakeToken.data());
    // Compared in readable form first, so that a difference prints as legible text; the byte
    // comparison below is the strict one.
    EXPECT_EQ(testsupport::Readable(answer.descriptor()), testsupport::Readable(expected));
    EXPECT_EQ(answer.descriptor(), expected);  // the bytes, CR LF and all
    auto* window = reinterpret_cast<QWidget*>(answer.window);
    ASSERT_NE(window, nullptr);
    // The widget has to come as a top-level window, without being a child of some other widget.
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->size(), QSize(866, 589));
    // The title is the name field of the descriptor, inner blanks included, as in "帮   助".
    EXPECT_EQ(platform::FromQString(window->windowTitle()),
              TextBetween(expected, "[插件名称]", "[/插件名称]"));
  }
}

TEST(PluginContract, AWrongHandshakeIsRefusedWithoutEffect) {
  LoadPlugFunction loadPlug = LoadPlugOf("4RateDesk");
  ASSERT_NE(loadPlug, nullptr);
  std::string lower(kPluginHandshakeToken);
  // std::tolower is undefined for negative values, hence the cast to unsigned char first.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Without a capital letter in the token the lower-case variant would be the right token, and the
  // loop below would test nothing.
  ASSERT_NE(lower, kPluginHandshakeToken);
  const std::string longer = std::string(kPluginHandshakeToken) + "x";
  // This is a wrong token only while the real one has more than eleven characters.
  const std::string shorter(kPluginHandshakeToken.substr(0, 11));
  // The longer token catches a check that compares just the beginning, the shorter one a check
  // that stops at the end of the given text. The null pointer needs its cast so that all list
  // elements have one type.
  for (const char* token : {lower.c_str(), longer.c_str(), shorter.c_str(), "", static_cast<const char*>(nullptr)}) {
    const Answer answer = Call(loadPlug, token);
    EXPECT_EQ(answer.window, 0) << (token ? token : "(null)");
    // The address keeps the zero that Answer starts with: a refused call must not write through
    // the pointer.
    EXPECT_EQ(answer.descriptorAddress, 0);
  }
}

TEST(PluginContract, NullTextsCountAsEmpty) {
  // A tool that keeps the host's title and version too, and fetches nothing at creation.
  LoadPlugFunction loadPlug = LoadPlugOf("2bCodeProbe");
  ASSERT_NE(loadPlug, nullptr);
  std::intptr_t descriptorAddress = 0;
  // The block address and its size are zero as well; only the token and the place for the
  // descriptor address are real.
  const std::intptr_t window = loadPlug(nullptr, nullptr, nullptr, 0, 0, &descriptorAddress,
                                        kPluginHandshakeToken.data(), nullptr, 0);
  EXPECT_NE(window, 0);
  EXPECT_NE(descriptorAddress, 0);
}

// A plug-in's own copy of the shared routines reads its settings in the host's folder, not in
// the test program's.
TEST(PluginContract, ThePluginsSharedRoutinesReadTheHostsSettings) {
  LoadPlugFunction loadPlug = LoadPlugOf("5ZoneClock");
  ASSERT_NE(loadPlug, nullptr);
  ASSERT_NE(Call(loadPlug, kPluginHandshakeToken.data()).window, 0);
  // Creating the window starts the fetches, which arrive later, so they are waited for. The
  // condition wants exactly four requests, not at least four.
  ASSERT_TRUE(testsupport::WaitUntil([] { return WorldTimeSite().requests().size() == 4; }));
  EXPECT_EQ(WorldTimeSite().requests().at(0).target, "/beijing/");
}

TEST(PluginContract, LaterCallsReuseTheWindow) {
  for (const char* library : {"1CodeMint", "3Lingo"}) {
    LoadPlugFunction loadPlug = LoadPlugOf(library);
    ASSERT_NE(loadPlug, nullptr);
    const Answer first = Call(loadPlug, kPluginHandshakeToken.data());
    // Both the window and the descriptor must come back at the same address, so a host may keep
    // either one across calls.
    const Answer second = Call(loadPlug, kPluginHandshakeToken.data());
    EXPECT_NE(first.window, 0) << library;
    EXPECT_EQ(second.window, first.window) << library;
    EXPECT_EQ(second.descriptorAddress, first.descriptorAddress) << library;
  }
}

TEST(PluginContract, ShippedRegistryMatchesTheDescriptors) {
  const std::string registry = platform::ReadWholeFile(platform::SystemPath(std::string(TL_PLUG_DIR) + "/setup.ini"));
  ASSERT_FALSE(registry.empty());
  // Checks the first line end: its LF must directly follow a CR. With no line end at all the right
  // side wraps to 0 while the left is npos, so that fails too.
  EXPECT_EQ(registry.find("\n"), registry.find("\r\n") + 1);  // CR LF line ends
  for (const auto& [library, descriptor] : ShippedDescriptors()) {
    SCOPED_TRACE(library);
    // Each library has a block between tags named after its file, for example <3Lingo.so> and
    // </3Lingo.so>, with the descriptor on lines of its own between them.
    const std::string block = TextBetween(registry, "<" + library + ".so>", "</" + library + ".so>");
    EXPECT_EQ(block, "\r\n" + descriptor + "\r\n");
  }
}
