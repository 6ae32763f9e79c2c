#include "tests/main/hostfixture.h"

#include "platform/ini.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinframe.h"
#include "platform/ui/timer.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

void Type(QWidget* box, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(box, &press);
}

}  // namespace

TEST_F(MainWindowTest, HoldsTheControlsOfItsDescription) {
  EXPECT_EQ(window->size(), QSize(1070, 680));
  const struct { const char* name; const char* caption; } controls[] = {
      {"窗口EX1", "VelmoraTradelark2016"}, {"编辑框EX_搜索", ""}, {"超级按钮EX1", ""},
      {"外形框_首页", nullptr}, {"标签EX累计生成1", "常用导航"}, {"超级按钮_网址1", "官方网站"},
      {"超级按钮_网址2", "美国亚马逊"}, {"超级按钮_网址3", "英国亚马逊"}, {"超级按钮_网址4", "日本亚马逊"},
      {"超级按钮_网址5", "中国亚马逊"}, {"超级按钮_网址6", "美国卖家后台"}, {"超级按钮_网址7", "自定义网站"},
      {"超级按钮_网址8", "自定义网站"}, {"编辑框_搜索", ""}, {"按钮2", "百度搜素"}, {"按钮3", "自定义"},
      {"外形框EX_自定义网址", nullptr}, {"标签EX1", "网址："}, {"编辑框_网址", ""},
      {"标签EX3", "最多8行 每行格式为： 网站名称|网站网址 中间用“|”分隔"}, {"按钮1", "确定"},
      {"外形框EX1", nullptr}, {"标签EX网址_状态", "请稍候，正在载入网站相关信息..."},
      {"标签EX累计生成3", "记事本"}, {"编辑框_新建", ""}, {"按钮5", "新建记事"}, {"按钮4", "定位"},
      {"按钮6", "删除"}, {"列表框EX2", nullptr}, {"标签EX版本信息", "Ver:"}, {"列表框EX_菜单", nullptr},
      {"图片框_浏览框", nullptr}, {"超文本浏览框1", nullptr}, {"图片框EX6", nullptr},
  };
  for (const auto& c : controls) {
    QWidget* control = platform::ui::Find(window.get(), c.name);
    ASSERT_NE(control, nullptr) << testsupport::Readable(c.name);
    if (c.caption) {
      EXPECT_EQ(platform::ui::Text(control), c.caption) << testsupport::Readable(c.name);
    }
  }
  EXPECT_TRUE(platform::ui::Find(window.get(), "外形框EX_自定义网址")->isHidden());
  auto* notesTimer = platform::ui::Find<platform::ui::Timer>(window.get(), "时钟1");
  ASSERT_NE(notesTimer, nullptr);
  EXPECT_EQ(notesTimer->Period(), 8000);
}

TEST_F(MainWindowTest, EveryWayOutAsksFirst) {
  auto* frame = platform::ui::Find<platform::ui::SkinFrame>(window.get(), "窗口EX1");
  const std::vector<std::function<void()>> ways = {
      [&] { window->close(); }, [&] { emit frame->buttonClicked(2); }, [&] { window->ConfirmExit(); }};
  for (platform::BoxAnswer answerGiven : {platform::BoxAnswer::No, platform::BoxAnswer::Yes}) {
    for (const auto& way : ways) {
      answer = answerGiven;
      shellCalls.clear();
      platform::ClearShownMessageBoxes();
      window->show();
      way();
      ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
      const auto box = platform::ShownMessageBoxes()[0];
      EXPECT_EQ(box.text, "您真的要退出 Tradelark 吗？");
      EXPECT_EQ(box.title, "VelmoraTradelark2016");
      EXPECT_EQ(box.buttons, platform::BoxButtons::YesNo);
      EXPECT_EQ(box.icon, platform::BoxIcon::Information);
      EXPECT_EQ(box.owner, window.get());
      EXPECT_TRUE(window->isVisible());  // the window never closes by itself
      EXPECT_EQ(ExitCodes(), answerGiven == platform::BoxAnswer::Yes ? std::vector<std::string>{"0"}
                                                                 : std::vector<std::string>{});
    }
  }
}

TEST_F(MainWindowTest, MinimiseButtonMinimisesAndOtherCodesDoNothing) {
  window->OnSkinWindowEvent(21);
  EXPECT_FALSE(window->windowState() & Qt::WindowMinimized);
  emit platform::ui::Find<platform::ui::SkinFrame>(window.get(), "窗口EX1")->buttonClicked(1);
  EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

TEST_F(MainWindowTest, EnterInEitherSearchBoxOpensTheSearchForEveryCharacterTyped) {
  // The words go as UTF-8, every byte percent-encoded: "#" would cut the address, "&" the
  // keyword, "+" would become a blank.
  const struct { const char* words; const char* encoded; } words[] = {
      {"c# book & pen 100%", "%63%23%20%62%6F%6F%6B%20%26%20%70%65%6E%20%31%30%30%25"},
      {"a+b", "%61%2B%62"},
      {"充电器", "%E5%85%85%E7%94%B5%E5%99%A8"},
      {"", ""},  // an empty box opens the empty search
  };
  const struct { const char* box; const char* key; const char* fallback; std::string path; } searches[] = {
      {"编辑框EX_搜索", "MarketplaceUsAddress", "https://www.amazon.com",
       "/s/ref=nb_sb_noss_2?url=search-alias%3Daps&field-keywords="},
      {"编辑框_搜索", "WebSearchAddress", "https://www.baidu.com", "/s?wd="},
  };
  for (const auto& s : searches) {
    SCOPED_TRACE(s.key);
    auto* box = platform::ui::Find<QLineEdit>(window.get(), s.box);
    ASSERT_NE(box, nullptr);
    shellCalls.clear();
    platform::ui::SetText(box, "");
    Type(box, Qt::Key_X, "x");  // other keys only edit the box
    EXPECT_EQ(platform::ui::Text(box), "x");
    EXPECT_TRUE(shellCalls.empty());
    for (const std::string& host : {std::string(s.fallback), std::string("http://127.0.0.1:8080")}) {
      if (host != s.fallback) platform::WriteIni(folder.file("setup.ini"), "TradelarkMain", s.key, host);
      for (const auto& w : words) {
        SCOPED_TRACE(testsupport::Readable(w.words));
        shellCalls.clear();
        platform::ui::SetText(box, w.words);
        Type(box, Qt::Key_Return);
        ASSERT_EQ(shellCalls.size(), 1u);
        EXPECT_EQ(shellCalls[0].kind, "open");
        EXPECT_EQ(shellCalls[0].target, host + s.path + w.encoded);
      }
    }
    shellCalls.clear();
    platform::ui::SetText(box, "a b");
    Type(box, Qt::Key_Enter);
    ASSERT_EQ(shellCalls.size(), 1u);
    EXPECT_EQ(shellCalls[0].target, std::string("http://127.0.0.1:8080") + s.path + "%61%20%62");
  }
  shellCalls.clear();
  platform::ui::Find<QPushButton>(window.get(), "按钮2")->click();
  EXPECT_EQ(shellCalls.size(), 1u);
}
