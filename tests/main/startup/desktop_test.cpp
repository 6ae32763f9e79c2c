#include "main/startup/shortcut.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "tests/support/program_folder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

namespace {

// The user's folders point into a temporary home for the test.
class Desktop : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    Keep("HOME", home.path());
    Keep("XDG_CONFIG_HOME", home.path() + "/.config");
    const QString desktop = home.path() + u"/桌面"_qs;
    ASSERT_TRUE(QDir().mkpath(desktop));
    ASSERT_TRUE(QDir().mkpath(home.path() + "/.config"));
    QFile dirs(home.path() + "/.config/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QByteArray("XDG_DESKTOP_DIR=\"$HOME/") + u8"桌面" + "\"\n");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  void Keep(const char* name, const QString& value) {
    const char* old = std::getenv(name);
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name, value.toUtf8().constData(), 1);
  }
  std::string DesktopFile(const std::string& name) {
    return platform::SystemPath((home.path() + u"/桌面/"_qs).toStdString()) + name;
  }

  QTemporaryDir home;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_F(Desktop, SpecialFoldersFollowTheUserFolders) {
  const std::string desktop = DesktopFile("");
  EXPECT_EQ(SpecialFolderPath(0), desktop);
  EXPECT_EQ(SpecialFolderPath(3), desktop);
  EXPECT_EQ(SpecialFolderPath(8), platform::SystemPath(home.path().toStdString()) + "/.config/");
  EXPECT_EQ(SpecialFolderPath(7), platform::SystemPath(home.path().toStdString()) + "/.config/autostart/");
  EXPECT_EQ(SpecialFolderPath(2), "");
  EXPECT_EQ(SpecialFolderPath(13), "");
  EXPECT_TRUE(SpecialFolderPath(11).ends_with("/"));
}

TEST_F(Desktop, ShortcutIsALauncherOnTheDesktopReplacingAnOlderOne) {
  const std::string path = DesktopFile("VelmoraTradelark2016.desktop");
  ASSERT_TRUE(platform::WriteWholeFile(path, "old"));
  const std::string target = folder.path() + "\\程序 \"x\" $y\\TradelarkMain";
  ASSERT_TRUE(CreateDesktopShortcut("VelmoraTradelark2016", target, {}, {}, 0, "VelmoraTradelark，亚马逊卖家的必备工具"));
  const std::string text = platform::ReadWholeFile(path);
  const std::string folderUtf8 = platform::NativePath(folder.path());
  EXPECT_EQ(text, "[Desktop Entry]\nType=Application\nName=VelmoraTradelark2016\nComment=" +
                      std::string(u8"VelmoraTradelark，亚马逊卖家的必备工具") + "\nExec=\"" + folderUtf8 +
                      u8"/程序 \\\\\"x\\\\\" \\\\$y/TradelarkMain\"\nPath=" + folderUtf8 + u8"/程序 \"x\" $y/\n" +
                      "Icon=application-x-executable\nTerminal=false\n");
  struct stat info {};
  ASSERT_EQ(::stat(platform::NativePath(path).c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IXUSR);

  // A name with a folder keeps its file name without extension.
  ASSERT_TRUE(CreateDesktopShortcut("C:\\x\\Other.exe", target));
  EXPECT_TRUE(platform::PathExists(DesktopFile("Other.desktop")));
  EXPECT_FALSE(CreateDesktopShortcut("NoFolder", "TradelarkMain"));
}

// The launcher shows the program's own icon from the program folder; a desktop whose folder
// does not exist yet gets it where the user's folders name it.
TEST_F(Desktop, ShortcutShowsTheProgramsIconAndMakesAMissingDesktopFolder) {
  const std::string target = folder.file("TradelarkMain");
  ASSERT_TRUE(platform::WriteWholeFile(target + ".png", "png"));
  QFile dirs(home.path() + "/.config/user-dirs.dirs");
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
  dirs.write(QByteArray("XDG_DESKTOP_DIR=\"$HOME/") + u8"新桌面/用户" + "\"\n");
  dirs.close();
  ASSERT_TRUE(CreateDesktopShortcut("VelmoraTradelark2016", target));
  const std::string text = platform::ReadWholeFile(
      platform::SystemPath((home.path() + u"/新桌面/用户/VelmoraTradelark2016.desktop"_qs).toStdString()));
  EXPECT_NE(text.find("\nIcon=" + platform::NativePath(target) + ".png\n"), std::string::npos) << text;

  // An icon the caller names wins.
  ASSERT_TRUE(CreateDesktopShortcut("Other", target, {}, "/usr/share/icons/x.png"));
  EXPECT_NE(platform::ReadWholeFile(platform::SystemPath((home.path() + u"/新桌面/用户/Other.desktop"_qs).toStdString()))
                .find("\nIcon=/usr/share/icons/x.png\n"),
            std::string::npos);
}

// Only the shortcut's own name decides whether the launcher suffix is added.
TEST_F(Desktop, SuffixIsAddedUnlessTheNameHasIt) {
  const QString desktop = home.path() + "/my.desktop.d";
  ASSERT_TRUE(QDir().mkpath(desktop));
  QFile dirs(home.path() + "/.config/user-dirs.dirs");
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
  dirs.write("XDG_DESKTOP_DIR=\"$HOME/my.desktop.d\"\n");
  dirs.close();
  const std::string target = folder.path() + "\\TradelarkMain";
  ASSERT_TRUE(CreateDesktopShortcut("VelmoraTradelark2016", target));
  ASSERT_TRUE(CreateDesktopShortcut("Named.DESKTOP", target));
  const std::string folderPath = platform::SystemPath(desktop.toStdString()) + "/";
  EXPECT_TRUE(platform::PathExists(folderPath + "VelmoraTradelark2016.desktop"));
  EXPECT_TRUE(platform::PathExists(folderPath + "Named.DESKTOP"));
}

TEST(ArchiveToolFolder, OnlyTheFoldersArchiveToolsExtractInto) {
  struct Case { const char* folder; bool refused; };
  const Case cases[] = {
      {"/tmp/.fr-Ab12Cd/Tradelark", true}, {"/tmp/ark-x1y2/Tradelark/bin", true}, {"/tmp/xa-3KQ/Tradelark", true},
      {"/var/tmp/.fr-Ab12Cd", true},       {"/tmp/tradelark-test-Ab12Cd", false}, {"/home/u/.fr-x/Tradelark", false},
      {"/tmp/Tradelark/.fr-x", false},     {"/tmpx/.fr-a", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::IsArchiveToolFolder(c.folder), c.refused) << c.folder;
}

}  // namespace
