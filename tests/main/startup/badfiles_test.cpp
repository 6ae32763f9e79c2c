// The files the main program keeps on disk, each gone bad in turn (truncated, emptied, binary,
// huge): the start goes on as it does without the file, and no other stored file changes.
#include "tests/main/startup/startup_fixture.h"

#include "main/config/configfile.h"
#include "main/home/favorites.h"
#include "main/config/settings.h"
#include "platform/ui/controls.h"
#include "tests/support/bad_files.h"
#include "tests/support/event_loop.h"

#include <QBuffer>
#include <QImage>
#include <QListWidget>

#include <cctype>
#include <map>

using namespace configtest;
using testsupport::BadFile;
using testsupport::BadFiles;

namespace {

std::string IconBytes() {
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(Qt::green);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  icon.save(&buffer, "PNG");
  return bytes.toStdString();
}

const char* const kStoredFiles[] = {"RunSetup.vmc", "url.txt", "UrlIco\\1.ico", "plug\\setup.ini"};

class BadStoredFile : public StartUpTest, public ::testing::WithParamInterface<std::tuple<const char*, int>> {
 protected:
  void SetUp() override {
    StartUpTest::SetUp();
    const long long expiry = std::stoll(ToUnixSeconds()) + 3600;
    platform::WriteWholeFile(folder.file("RunSetup.vmc"), "[t=" + std::to_string(expiry) + "][" +
                                                              Rc4(ConfigText(), MachineKey()));
    platform::WriteWholeFile(folder.file("url.txt"), "本站|" + server.address() + "/shop\r\n名称|http://b.example/x");
    platform::CreateFolder(folder.file("UrlIco"));
    for (int slot = 1; slot <= kFavoriteSlots; ++slot)  // present, so a start fetches none
      platform::WriteWholeFile(folder.file("UrlIco\\" + std::to_string(slot) + ".ico"), IconBytes());
    platform::CreateFolder(folder.file("note"));
    platform::WriteWholeFile(folder.file("note\\备忘.txt"), "记下的");
    platform::WriteWholeFile(folder.file("rz.log"), "");  // no first-run question
  }
  void TearDown() override {
    testsupport::WaitUntil([this] { return !window->Favorites().Busy(); });
    StartUpTest::TearDown();
  }
  // Every stored file of the program folder but the run log, which each start writes anew.
  std::map<std::string, std::string> StoredFiles() {
    std::map<std::string, std::string> files;
    for (const char* name : {"RunSetup.vmc", "url.txt", "plug\\setup.ini", "plug\\x.so", "setup.ini",
                             "note\\备忘.txt"})
      files[name] = platform::ReadWholeFile(folder.file(name));
    for (int slot = 1; slot <= kFavoriteSlots; ++slot) {
      const std::string name = "UrlIco\\" + std::to_string(slot) + ".ico";
      files[name] = platform::ReadWholeFile(folder.file(name));
    }
    return files;
  }
};

TEST_P(BadStoredFile, StartGoesOnAndKeepsTheOtherFiles) {
  const auto [name, variant] = GetParam();
  const BadFile bad = BadFiles(platform::ReadWholeFile(folder.file(name)))[variant];
  SCOPED_TRACE(std::string(name) + " " + bad.what);
  ASSERT_TRUE(platform::WriteWholeFile(folder.file(name), bad.bytes));
  std::map<std::string, std::string> before = StoredFiles();

  window->StartUp();

  EXPECT_TRUE(window->Config().Watchdog().StartupFinished());
  EXPECT_TRUE(IsConfigText(DecipherHeldConfig(window->Config().HeldConfig())));
  EXPECT_EQ(window->Plugins().CurrentToolText(), "      首   页");
  // A registry without the library's block registers no plug-in: the program says so and ends.
  const bool registryLost = std::string(name) == "plug\\setup.ini" && std::string(bad.what) != "huge";
  if (registryLost) {
    EXPECT_EQ(Shown(), std::vector<std::string>{testsupport::Readable("加载PLUGS目录失败！请重启程序或重新安装！")});
  } else {
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(platform::ui::Find<QListWidget>(window.get(), "列表框EX_菜单")->count(), 2);
  }
  EXPECT_EQ(Exited(), registryLost);

  std::map<std::string, std::string> after = StoredFiles();
  if (std::string(name) == "RunSetup.vmc") {
    // Kept while it holds a configuration, else replaced by the download.
    EXPECT_TRUE(IsConfigText(DecipherHeldConfig(LocalCopyPayload(after[name]))));
    after.erase(name);
    before.erase(name);
  }
  for (const auto& [file, bytes] : before) EXPECT_TRUE(after[file] == bytes) << file << " changed";
}

constexpr int kBadKinds = std::size(testsupport::kBadFileKinds);

INSTANTIATE_TEST_SUITE_P(EveryFileEveryWay, BadStoredFile,
                         ::testing::Combine(::testing::ValuesIn(kStoredFiles), ::testing::Range(0, kBadKinds)),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name + "_" + testsupport::kBadFileKinds[std::get<1>(info.param)];
                         });

// The settings file is read, never written: gone bad, each setting reads its built-in default,
// or its own value while its line is whole.
using SettingsFile = testsupport::ProgramFolderTest;

TEST_F(SettingsFile, GoneBadGivesTheBuiltInDefaults) {
  const std::string good = "[TradelarkMain]\r\nProductSiteAddress=http://site.example\r\n"
                           "WebSearchAddress=http://search.example/with/a/longer/path/than/the/rest/of/the/file\r\n";
  const std::map<std::string, std::vector<std::string>> expected = {
      {"truncated", {"http://site.example", "https://www.baidu.com"}},
      {"emptied", {"https://www.velmora.cn", "https://www.baidu.com"}},
      {"binary", {"https://www.velmora.cn", "https://www.baidu.com"}},
      {"huge", {"http://site.example", "http://search.example/with/a/longer/path/than/the/rest/of/the/file"}},
  };
  for (const BadFile& bad : BadFiles(good)) {
    SCOPED_TRACE(bad.what);
    ASSERT_TRUE(platform::WriteWholeFile(folder.file("setup.ini"), bad.bytes));
    EXPECT_EQ((std::vector<std::string>{ProductSiteAddress(), WebSearchAddress()}), expected.at(bad.what));
    EXPECT_EQ(ConfigKeySetting(), "<-KipaLod4.2/q/q->");
    EXPECT_TRUE(platform::ReadWholeFile(folder.file("setup.ini")) == bad.bytes);
  }
}

}  // namespace
