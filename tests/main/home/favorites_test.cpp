// The favourites bar: url.txt, the UrlIco icons, the custom-site panel and the slot buttons.
#include "main/home/favorites.h"
#include "tests/main/homepage_fixture.h"
#include "tests/support/loopback_server.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QToolButton>
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace homepagetest;
using testsupport::LoopbackServer;
using testsupport::RawRequest;
using testsupport::Readable;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Field;

class FavoritesTest : public HomePageTest {
 protected:
  std::string Url() { return folder.file("url.txt"); }
  std::string Icon(int line) { return folder.file("UrlIco\\" + std::to_string(line) + ".ico"); }
  void MakeIconFolder() { platform::CreateFolder(folder.file("UrlIco")); }
  // Icons present for every slot, so a build fetches nothing.
  void FillIcons() {
    MakeIconFolder();
    for (int line = 1; line <= kFavoriteSlots; ++line) platform::WriteWholeFile(Icon(line), "x");
  }
  FavoritesBar& Bar() { return window->Favorites(); }
  bool WaitForFavorites() { return WaitUntil([&] { return !Bar().Busy(); }); }
};


TEST_F(FavoritesTest, SplitLinesCountsCrLfLinesFromOne) {
  platform::WriteWholeFile(Url(), "a|1\r\nb|2\nc\r\n\r\nd");
  EXPECT_EQ(SplitLines(Url(), 1), "a|1");
  EXPECT_EQ(SplitLines(Url(), 2), "b|2\nc");  // a lone LF does not end a line
  EXPECT_EQ(SplitLines(Url(), 3), "");
  EXPECT_EQ(SplitLines(Url(), 4), "d");
  EXPECT_EQ(SplitLines(Url(), 5), "");
  EXPECT_EQ(SplitLines(Url(), 0), "");
  EXPECT_EQ(SplitLines(folder.file("missing.txt"), 1), "");
}

TEST_F(FavoritesTest, BuildFillsSlotsFromUrlLines) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> captions;  // of the first slots; the rest are "自定义网址"
    std::vector<std::string> urls;      // likewise; the rest open the product site
  };
  const std::vector<Case> cases = {
      {"no bar", "只有名称\r\n", {"自定义网址"}, {kProductSite}},
      {"two bars", "名称|中间|http://b.example/x", {"名称"}, {"http://b.example/x"}},
      {"https with a path", "店铺|https://Shop.Example/a/b?c=1",
       {"店铺"}, {"https://Shop.Example/a/b?c=1"}},
      {"bar without address", "名称|", {"名称"}, {kProductSite}},
      // An address without a scheme is an http address, not a file for the shell.
      {"no scheme", "noscheme|www.example.org\r\nport|127.0.0.1:8080/x\r\nquery|www.example.org/go?to=http://b",
       {"noscheme", "port", "query"},
       {"http://www.example.org", "http://127.0.0.1:8080/x", "http://www.example.org/go?to=http://b"}},
      {"other schemes kept", "a|HTTPS://A.example\r\nb|ftp://b.example\r\nc|svn+ssh://c.example",
       {"a", "b", "c"}, {"HTTPS://A.example", "ftp://b.example", "svn+ssh://c.example"}},
      {"ten lines",
       "s1|http://1\r\ns2|http://2\r\ns3|http://3\r\ns4|http://4\r\ns5|http://5\r\n"
       "s6|http://6\r\ns7|http://7\r\ns8|http://8\r\ns9|http://9\r\ns10|http://10",
       {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"},
       {"http://1", "http://2", "http://3", "http://4", "http://5", "http://6", "http://7",
        "http://8"}},
  };
  FillIcons();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::WriteWholeFile(Url(), c.file);
    Bar().Build();
    std::vector<std::string> captions, urls = Bar().Urls();
    for (int slot = 1; slot <= kFavoriteSlots; ++slot) {
      captions.push_back(TextOf(window.get(), "超级按钮_网址" + std::to_string(slot)));
    }
    std::vector<std::string> wantCaptions = c.captions, wantUrls = c.urls;
    wantCaptions.resize(kFavoriteSlots, "自定义网址");
    wantUrls.resize(kFavoriteSlots, kProductSite);
    EXPECT_EQ(captions, wantCaptions);
    EXPECT_EQ(urls, wantUrls);
    EXPECT_FALSE(Bar().Busy()) << "nothing to fetch";
  }
  // The panel shows the file; its text comes back with CR LF line ends, as url.txt keeps them.
  EXPECT_EQ(Readable(TextOf(window.get(), "编辑框_网址")).substr(0, 18), "s1|http://1\r\ns2|ht");
}

TEST_F(FavoritesTest, MissingUrlFileGivesCustomSlotsOpeningTheProductSite) {
  MakeIconFolder();
  Bar().Build();
  ASSERT_TRUE(WaitForFavorites());
  EXPECT_EQ(TextOf(window.get(), "编辑框_网址"), "");
  EXPECT_EQ(TextOf(window.get(), "超级按钮_网址8"), "自定义网址");
  EXPECT_THAT(Bar().Urls(), ::testing::SizeIs(kFavoriteSlots));
  EXPECT_THAT(Bar().Urls(), Each(std::string(kProductSite)));
  for (int line = 1; line <= kFavoriteSlots; ++line) {
    EXPECT_TRUE(platform::PathExists(Icon(line))) << line;
    EXPECT_EQ(platform::ReadWholeFile(Icon(line)), "");
  }
  Bar().OpenSiteShortcut(3);
  EXPECT_EQ(LastOpened(), kProductSite);
}

TEST_F(FavoritesTest, SlotClicksOpenTheirAddressAndTheProductSiteBeforeTheFirstBuild) {
  Bar().OpenSiteShortcut(2);
  FillIcons();
  platform::WriteWholeFile(Url(), "a|http://a.example\r\nb|https://b.example/p q");
  Bar().Build();
  Find<QToolButton>(window.get(), "超级按钮_网址2")->click();
  Find<QToolButton>(window.get(), "超级按钮_网址5")->click();
  EXPECT_THAT(Opened(), ElementsAre(Field(&platform::ShellCall::target, kProductSite),
                                    Field(&platform::ShellCall::target, "https://b.example/p q"),
                                    Field(&platform::ShellCall::target, kProductSite)));
  EXPECT_THAT(Opened(), Each(Field(&platform::ShellCall::kind, "open")));
}

// A 16 x 16 icon in the ICO format that sites serve.
const std::string& SiteIcon() {
  static const std::string bytes = [] {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(255, 153, 0));
    QByteArray ico;
    QBuffer buffer(&ico);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "ICO");
    return ico.toStdString();
  }();
  return bytes;
}

// A site that serves that icon at /favicon.ico (or has none), 404 for the rest.
class IconSite {
 public:
  explicit IconSite(bool hasIcon = true)
      : server([this, hasIcon](const RawRequest& request) {
          if (delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
          if (!hasIcon || request.target != "/favicon.ico")
            return LoopbackServer::Answer("no", "text/plain", "HTTP/1.1 404 Not Found");
          return LoopbackServer::Answer(SiteIcon(), "image/x-icon");
        }) {}
  std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(server.port()); }
  std::vector<std::string> targets() const {
    std::vector<std::string> all;
    for (const RawRequest& request : server.requests()) all.push_back(request.target);
    return all;
  }
  std::atomic<int> delayMs{0};
  LoopbackServer server;
};

TEST_F(FavoritesTest, BuildFetchesMissingIconsInTheBackgroundFromHostOnlyPlainHttp) {
  IconSite site, iconless(false);
  const std::string host = site.hostAndPort();
  // Line 2's icon is on disk already; line 3 names a port where nothing answers; line 4 has
  // no scheme and another address in its query; line 5's site has no icon.
  platform::WriteWholeFile(Url(), "一|https://" + host + "/deep/path?q=1\r\n二|http://" + host +
                                      "/\r\n三|http://127.0.0.1:1/x\r\n四|" + host +
                                      "/y?to=http://127.0.0.1:1/\r\n五|http://" + iconless.hostAndPort());
  MakeIconFolder();
  platform::WriteWholeFile(Icon(2), SiteIcon());
  site.delayMs = 1500;
  Bar().Build();
  EXPECT_TRUE(Bar().Busy()) << "the build does not wait for the network";
  EXPECT_FALSE(Find<QToolButton>(window.get(), "超级按钮_网址2")->icon().isNull());
  EXPECT_TRUE(Find<QToolButton>(window.get(), "超级按钮_网址1")->icon().isNull());
  ASSERT_TRUE(WaitForFavorites());

  EXPECT_THAT(site.targets(), ElementsAre("/favicon.ico", "/favicon.ico"));
  EXPECT_EQ(platform::ReadWholeFile(Icon(1)), SiteIcon());
  EXPECT_EQ(platform::ReadWholeFile(Icon(3)), "");
  EXPECT_EQ(platform::ReadWholeFile(Icon(4)), SiteIcon());
  EXPECT_EQ(Bar().Urls()[3], "http://" + host + "/y?to=http://127.0.0.1:1/") << "the icon's host";
  EXPECT_THAT(iconless.targets(), ElementsAre("/favicon.ico"));
  EXPECT_TRUE(platform::PathExists(Icon(5)));
  EXPECT_EQ(platform::ReadWholeFile(Icon(5)), "") << "an error page is no icon";
  EXPECT_TRUE(platform::PathExists(Icon(6)));  // a slot without a line gets an empty icon
  EXPECT_FALSE(Find<QToolButton>(window.get(), "超级按钮_网址1")->icon().isNull());
  EXPECT_TRUE(Find<QToolButton>(window.get(), "超级按钮_网址3")->icon().isNull());
}

TEST_F(FavoritesTest, IconsAreKeptAlsoWhenTheIconFolderIsMissing) {
  IconSite site;
  platform::WriteWholeFile(Url(), "一|http://" + site.hostAndPort());
  Bar().Build();
  ASSERT_TRUE(WaitForFavorites());
  EXPECT_EQ(platform::ReadWholeFile(Icon(1)), SiteIcon());
  Bar().Build();  // the next start finds the icon stored
  ASSERT_TRUE(WaitForFavorites());
  EXPECT_THAT(site.targets(), ElementsAre("/favicon.ico"));
}

TEST_F(FavoritesTest, SaveWritesTheListRenewsEveryIconAndRebuilds) {
  IconSite site;
  const std::string host = site.hostAndPort();
  FillIcons();
  platform::WriteWholeFile(Url(), "旧|http://old.example");
  Bar().Build();
  Find<QAbstractButton>(window.get(), "按钮3")->click();
  ASSERT_FALSE(Control(window.get(), "外形框EX_自定义网址")->isHidden());

  std::string panel;  // ten lines as the user types them; the last one points at a missing page
  for (int line = 1; line <= 9; ++line) panel += "站" + std::to_string(line) + "|http://" + host + "/p\n";
  panel += "坏|http://127.0.0.1:1";
  platform::ui::SetText(Control(window.get(), "编辑框_网址"), panel);
  site.delayMs = 50;
  auto* ok = Find<QAbstractButton>(window.get(), "按钮1");
  ok->click();
  ok->click();  // ignored: a save runs
  EXPECT_FALSE(Control(window.get(), "外形框EX1")->isHidden());
  // Slot clicks meanwhile open the complete old list.
  Bar().OpenSiteShortcut(1);
  EXPECT_EQ(LastOpened(), "http://old.example");
  ASSERT_TRUE(WaitForFavorites());

  std::string file;
  for (int line = 1; line <= 9; ++line) file += "站" + std::to_string(line) + "|http://" + host + "/p\r\n";
  file += "坏|http://127.0.0.1:1";
  EXPECT_EQ(platform::ReadWholeFile(Url()), file);
  EXPECT_EQ(site.targets().size(), 9u) << "one fetch per reachable line, one save";
  for (int line = 1; line <= 9; ++line) EXPECT_EQ(platform::ReadWholeFile(Icon(line)), SiteIcon());
  EXPECT_TRUE(platform::PathExists(Icon(10)));
  EXPECT_EQ(platform::ReadWholeFile(Icon(10)), "");
  EXPECT_EQ(TextOf(window.get(), "超级按钮_网址8"), "站8");
  EXPECT_EQ(Bar().Urls()[0], "http://" + host + "/p");
  EXPECT_EQ(TextOf(window.get(), "标签EX网址_状态"), "正在载入 坏 的网站信息...");
  EXPECT_TRUE(Control(window.get(), "外形框EX_自定义网址")->isHidden());
  EXPECT_TRUE(Control(window.get(), "外形框EX1")->isHidden());

  // Removing the first line and saving again shifts the later icons down by one.
  platform::ui::SetText(Control(window.get(), "编辑框_网址"), "坏|http://127.0.0.1:1\n站2|http://" + host);
  Bar().Save();
  ASSERT_TRUE(WaitForFavorites());
  EXPECT_EQ(platform::ReadWholeFile(Icon(1)), "");
  EXPECT_EQ(platform::ReadWholeFile(Icon(2)), SiteIcon());
  // Slots past the shorter list lose the icons of the longer one.
  EXPECT_EQ(platform::ReadWholeFile(Icon(3)), "");
  EXPECT_TRUE(Find<QToolButton>(window.get(), "超级按钮_网址3")->icon().isNull());
}

TEST_F(FavoritesTest, FailedSaveHidesTheOverlayAndKeepsThePanelOpen) {
  platform::CreateFolder(Url());  // a folder where url.txt belongs: the write fails
  Bar().ToggleCustomSitePanel();
  platform::ui::SetText(Control(window.get(), "编辑框_网址"), "a|http://127.0.0.1:1");
  Bar().Save();
  ASSERT_TRUE(WaitForFavorites());
  EXPECT_TRUE(Control(window.get(), "外形框EX1")->isHidden());
  EXPECT_FALSE(Control(window.get(), "外形框EX_自定义网址")->isHidden());
  EXPECT_EQ(TextOf(window.get(), "编辑框_网址"), "a|http://127.0.0.1:1");
  EXPECT_FALSE(platform::PathExists(Icon(1)));
}

// The window may go while a save still fetches: the save ends with it, storing nothing more.
TEST_F(FavoritesTest, AWindowThatGoesDuringASaveEndsTheSave) {
  IconSite site;
  site.delayMs = 1500;
  platform::ui::SetText(Control(window.get(), "编辑框_网址"), "一|http://" + site.hostAndPort());
  Bar().Save();
  ASSERT_TRUE(WaitUntil([&] { return site.server.requests().size() == 1; }));
  window.reset();
  EXPECT_EQ(platform::ReadWholeFile(Url()), "一|http://" + site.hostAndPort());
  EXPECT_FALSE(platform::PathExists(Icon(1)));
}

TEST_F(FavoritesTest, ToggleShowsAndHidesThePanelWithTheOverlayHiddenOverIt) {
  QWidget* panel = Control(window.get(), "外形框EX_自定义网址");
  QWidget* overlay = Control(window.get(), "外形框EX1");
  overlay->show();
  Bar().ToggleCustomSitePanel();
  EXPECT_FALSE(panel->isHidden());
  EXPECT_TRUE(overlay->isHidden());
  EXPECT_EQ(overlay->geometry(), panel->rect());
  Bar().ToggleCustomSitePanel();
  EXPECT_TRUE(panel->isHidden());
}

}  // namespace
