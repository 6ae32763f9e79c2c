// The barcode editor driven through its window, as a user drives it.
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "platform/ui/controls.h"
#include "platform/ui/drawingboard.h"
#include "plugins/barcode/drawing.h"
#include "plugins/contract/plugin.h"
#include "plugins/labelsmith/barcodeeditor.h"
#include "tests/support/event_loop.h"
#include "tests/support/program_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

using testsupport::WaitUntil;

// Each test works on a window from CreatePluginWindow. Scripts answer its dialogs and message
// boxes, and the tests read the recorded calls to see what the window asked, of whom and how
// often.
class LabelSmithTest : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override {
    // Must come before the window is made. The save dialog starts in this folder, and the picture
    // for the edit button is written there as temp.jpg.
    HostFolder = folder.path();
    window.reset(CreatePluginWindow());
    PluginWindow = window.get();
    platform::ClearShownMessageBoxes();
    platform::ClearShownDialogs();
    platform::SetMessageBoxScript([](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
    platform::SetShellHook([this](const platform::ShellCall& call) {
      std::lock_guard lock(callsMutex);
      shellCalls.push_back(call);
      return true;
    });
  }
  // The window goes first, while the scripts and the hook it may still call are in place. The hook
  // captures this, so it has to be cleared before the fixture is gone.
  void TearDown() override {
    window.reset();
    platform::SetDialogScript(nullptr);
    platform::SetMessageBoxScript(nullptr);
    platform::SetShellHook(nullptr);
  }

  QWidget* Control(std::string_view name) { return platform::ui::Find(window.get(), name); }
  std::string Text(std::string_view name) { return platform::ui::Text(Control(name)); }
  void SetText(std::string_view name, std::string_view text) { platform::ui::SetText(Control(name), text); }
  // A failed ASSERT_NE leaves only this helper and the test goes on. The click handler runs before
  // click() returns, so whatever the window does on its own thread can be checked at once.
  void Click(std::string_view name) {
    auto* button = platform::ui::Find<QAbstractButton>(window.get(), name);
    ASSERT_NE(button, nullptr) << testsupport::Readable(std::string(name));
    button->click();
  }
  // Looks the widget up by its name on each call and does not check for null, so it cannot be used
  // once the board has been renamed.
  platform::DrawingBoard& Board() {
    return platform::ui::Find<platform::DrawingBoardWidget>(window.get(), "画板_条形码")->board();
  }
  // An empty path or the colour -1 plays a user who cancels. Both values are captured by copy
  // because the script stays in force after this call returns.
  void AnswerDialogs(std::string path, int colour = -1) {
    platform::SetDialogScript([path, colour](const platform::DialogCall&) {
      return platform::DialogAnswer{path, colour};
    });
  }
  // Gathers the boxes shown since the last ClearShownMessageBoxes, so a test that loops over cases
  // clears them before each one.
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& box : platform::ShownMessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  std::string ExportFolder() {
    const std::string path = folder.file("out");
    platform::CreateFolder(path);
    return path;
  }
  // Sorted, so that comparisons do not hang on the order in which the folder is listed.
  std::vector<std::string> FilesIn(const std::string& path) {
    std::vector<std::string> names = platform::ListFolder(path, "*");
    std::sort(names.begin(), names.end());
    return names;
  }

  std::unique_ptr<QWidget> window;
  std::mutex callsMutex;
  std::vector<platform::ShellCall> shellCalls;
};

// A picture without pixels counts as blank too, so callers must pass an area that really lies on
// the board.
bool IsBlank(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}

// The picture the editor must draw for a code, on a board of its own.
std::string ExpectedPicture(const std::string& code, int height, bool bold = true) {
  // The board size 140 x 80 and the origin 10, 5 repeat the editor's own values as plain numbers.
  // The pictures are compared byte by byte, so a change of the editor's layout has to be made here
  // as well.
  platform::DrawingBoard board(140, 80);
  if (code.size() == 13) {
    DrawEan13(code, height, board, 10, 5, "宋体", bold);
  } else {
    DrawUpcA(code, height, board, 10, 5, "宋体", bold);
  }
  return board.PictureBytes();
}

}  // namespace

// The preset code has 13 characters, so the make button draws an EAN-13 without any typing; the
// saving and copying tests count on this.
TEST_F(LabelSmithTest, OpensEmptyWithItsCaptionAndExample) {
  EXPECT_EQ(platform::FromQString(window->windowTitle()), "条形码编辑器");
  EXPECT_EQ(Text("窗口EX1"), "条形码编辑器");
  EXPECT_EQ(Text("编辑框_UPCEAN条形码").size(), 13u);
  EXPECT_EQ(Text("编辑框_高度"), "50");
  EXPECT_EQ(Text("标签EX7"), "最大62Px");
  EXPECT_TRUE(IsBlank(Board().Picture()));
}

// A height over 62 is drawn as 62 and written back to its box, while "-3" and "abc" stay there as
// typed and draw with -3 and 0. Codes of 13 characters are EAN-13 and others are labelled UPC-A.
// The last case follows drawn symbols on the same window, so its blank board shows that the old
// picture was cleared.
TEST_F(LabelSmithTest, MakeDrawsByLengthAndClampsTheHeight) {
  // Lies far outside the heights in the table, which run from -3 to 62.
  constexpr int kNoSymbol = -1000;
  struct Case {
    const char* code;
    const char* height;
    int drawnHeight;
    const char* heightAfter;
    const char* type;
  };
  const Case cases[] = {
      {"6901234567908", "50", 50, "50", "当前绘制类型：EAN-13码"},
      {"036000291452", "40", 40, "40", "当前绘制类型：UPC-A码"},
      {"6901234567908", "80", 62, "62", "当前绘制类型：EAN-13码"},
      {"036000291452", "62", 62, "62", "当前绘制类型：UPC-A码"},
      {"036000291452", "63", 62, "62", "当前绘制类型：UPC-A码"},
      // Past the int range: too tall, not wrapped to 0 or below.
      {"6901234567908", "4294967296", 62, "62", "当前绘制类型：EAN-13码"},
      {"036000291452", "2147483648", 62, "62", "当前绘制类型：UPC-A码"},
      {"036000291452", "99999999999999999999", 62, "62", "当前绘制类型：UPC-A码"},
      {"6901234567908", "-3", -3, "-3", "当前绘制类型：EAN-13码"},  // no lower bound
      {"6901234567908", "abc", 0, "abc", "当前绘制类型：EAN-13码"},
      {"12345", "50", kNoSymbol, "50", "当前绘制类型：UPC-A码"},  // a cleared board
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code + std::string(" ") + c.height);
    SetText("编辑框_UPCEAN条形码", c.code);
    SetText("编辑框_高度", c.height);
    Click("按钮_导出条形码1");
    EXPECT_EQ(Text("编辑框_高度"), c.heightAfter);
    EXPECT_EQ(Text("标签EX3"), c.type);
    if (c.drawnHeight == kNoSymbol) {
      EXPECT_TRUE(IsBlank(Board().Picture()));
    } else {
      // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both binary pictures on a
      // failure.
      EXPECT_TRUE(Board().PictureBytes() == ExpectedPicture(c.code, c.drawnHeight));
    }
  }
}

// Drawn on a taller board, a picture the editor's board holds whole leaves the extra rows blank.
TEST(LabelSmithPicture, DigitsAreWholeAtEveryAllowedHeight) {
  const auto reachesBelowTheBoard = [](const char* code, int height, bool bold) {
    // Same width and origin as the editor's board but 20 rows more, so whatever the editor's board
    // would cut off lands in those rows, which are copied out below and must be white.
    platform::DrawingBoard taller(kEditorBoardWidth, kEditorBoardHeight + 20);
    const bool ean = std::string_view(code).size() == 13;
    ean ? DrawEan13(code, height, taller, kEditorOriginX, kEditorOriginY, "宋体", bold)
        : DrawUpcA(code, height, taller, kEditorOriginX, kEditorOriginY, "宋体", bold);
    const QImage below = taller.Picture().copy(0, kEditorBoardHeight, kEditorBoardWidth, 20);
    return !IsBlank(below);
  };
  for (const char* code : {"6901234567908", "036000291452", "888888888888", "8888888888888"}) {
    for (bool bold : {true, false}) {
      SCOPED_TRACE(std::string(code) + (bold ? " bold" : " plain"));
      for (int height = 0; height <= kMaxBarHeight; ++height)
        EXPECT_FALSE(reachesBelowTheBoard(code, height, bold)) << height;
    }
  }
  // The largest such height: one more cuts UPC-A's digits.
  EXPECT_TRUE(reachesBelowTheBoard("036000291452", kMaxBarHeight + 1, true));
}

// The make button is not clicked here: ticking or unticking the box draws by itself, from the
// typed code and the height of 50 the window opens with.
TEST_F(LabelSmithTest, BoldBoxRedrawsTheTypedCode) {
  SetText("编辑框_UPCEAN条形码", "036000291452");
  Click("选择框1");  // ticked at start: now plain
  EXPECT_TRUE(Board().PictureBytes() == ExpectedPicture("036000291452", 50, false));
  Click("选择框1");
  EXPECT_TRUE(Board().PictureBytes() == ExpectedPicture("036000291452", 50, true));
}

TEST_F(LabelSmithTest, ColoursColourTheDigits) {
  AnswerDialogs("", -1);
  Click("按钮_导出条形码9");  // cancelled: nothing drawn
  EXPECT_TRUE(IsBlank(Board().Picture()));

  // The dialog's colour keeps red in its lowest byte, so 0x0000FF must come out as qRgb(255, 0,
  // 0).
  AnswerDialogs("", 0x0000FF);  // red digits
  Click("按钮_导出条形码9");
  AnswerDialogs("", 0x000000);  // black is a colour too
  Click("按钮_导出条形码8");
  const QImage picture = Board().Picture();
  bool red = false, whiteUnderDigits = false;
  // The symbol starts at row 5 with a height of 50, so the search for digits starts at row 55. It
  // ends inside the board, which has 80 rows and 140 columns.
  for (int y = 55; y < 75; ++y) {
    for (int x = 10; x < 130; ++x) {
      red = red || picture.pixel(x, y) == qRgb(255, 0, 0);
      // A small patch at the place of one digit. A white pixel there would mean that the digits
      // still stand on their own white ground instead of the chosen black.
      const bool insideDigit2 = x >= 28 && x <= 31 && y >= 57 && y <= 64;
      whiteUnderDigits = whiteUnderDigits || (insideDigit2 && picture.pixel(x, y) == qRgb(255, 255, 255));
    }
  }
  EXPECT_TRUE(red);
  EXPECT_FALSE(whiteUnderDigits);  // the digits stand on black now
  // The cancelled dialog is recorded like the two answered ones, which makes three.
  const auto dialogs = platform::ShownDialogs();
  ASSERT_EQ(dialogs.size(), 3u);
  EXPECT_EQ(dialogs[0].kind, "colour");
  EXPECT_EQ(dialogs[0].owner, window.get());
}

// ".jpg" is added unless the chosen name already ends in it, in either letter case: "b.JPG" stays,
// while "c.png" becomes "c.png.jpg" and no file "c.png" appears.
TEST_F(LabelSmithTest, SaveFileNames) {
  Click("按钮_导出条形码1");
  const std::string picture = Board().PictureBytes();
  ASSERT_EQ(picture.substr(0, 2), "BM");
  struct Case {
    const char* chosen;
    const char* written;
  };
  const Case cases[] = {{"a.jpg", "a.jpg"}, {"b.JPG", "b.JPG"}, {"c.png", "c.png.jpg"},
                        {"d", "d.jpg"},     {"条码", "条码.jpg"}};
  for (const Case& c : cases) {
    AnswerDialogs(folder.file(c.chosen));
    Click("按钮_导出条形码3");
    EXPECT_TRUE(platform::ReadWholeFile(folder.file(c.written)) == picture) << c.written;
  }
  EXPECT_FALSE(platform::PathExists(folder.file("c.png")));
  EXPECT_TRUE(Messages().empty());
  // The same list before and after shows that a cancelled dialog neither adds nor removes a file.
  const std::vector<std::string> before = FilesIn(folder.path());
  AnswerDialogs("");  // cancelled
  Click("按钮_导出条形码3");
  EXPECT_EQ(FilesIn(folder.path()), before);
  EXPECT_TRUE(Messages().empty());

  const platform::DialogCall call = platform::ShownDialogs().front();
  EXPECT_EQ(call.kind, "save");
  EXPECT_EQ(call.title, "请选择条码保存位置");
  EXPECT_EQ(call.initialFolder, folder.path());
  EXPECT_EQ(call.filters, std::vector<std::string>{"*.jpg"});
}

// A write fails here in two ways: a folder already has the target's name, or the parent folder
// does not exist. The message names the final path, so "missing\a" is reported as "missing\a.jpg".
TEST_F(LabelSmithTest, UnwrittenPicturesAreReported) {
  Click("按钮_导出条形码1");
  ASSERT_TRUE(platform::CreateFolder(folder.file("dir.jpg")));
  struct Case {
    std::string chosen, written;
  };
  const Case cases[] = {{folder.file("dir.jpg"), folder.file("dir.jpg")},
                        {folder.file("missing\\a"), folder.file("missing\\a.jpg")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    platform::ClearShownMessageBoxes();
    AnswerDialogs(c.chosen);
    Click("按钮_导出条形码3");
    ASSERT_EQ(Messages(), std::vector<std::string>{"无法写入文件：" + c.written});
    EXPECT_EQ(platform::ShownMessageBoxes()[0].owner, window.get());
  }
  // A failed save must leave the folder in its place and must not create the missing parent.
  EXPECT_TRUE(platform::FolderExists(folder.file("dir.jpg")));
  EXPECT_FALSE(platform::PathExists(folder.file("missing")));

  // The picture editor is not opened on a picture that was not written.
  platform::ClearShownMessageBoxes();
  // A folder named temp.jpg blocks the file that the edit button writes before it calls the shell.
  ASSERT_TRUE(platform::CreateFolder(folder.file("temp.jpg")));
  Click("按钮_导出条形码5");
  EXPECT_EQ(Messages(), std::vector<std::string>{"无法写入文件：" + folder.file("temp.jpg")});
  EXPECT_TRUE(shellCalls.empty());
}

TEST_F(LabelSmithTest, CopyEditAndPaste) {
  Click("按钮_导出条形码1");
  Click("按钮_导出条形码4");
  const QImage copied = QGuiApplication::clipboard()->image();
  // QImage's comparison includes the pixel format, so the clipboard's image is brought to RGB32
  // first.
  EXPECT_TRUE(copied.convertToFormat(QImage::Format_RGB32) == Board().Picture());

  Click("按钮_导出条形码5");
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(platform::ReadWholeFile(folder.file("temp.jpg")) == Board().PictureBytes());
  ASSERT_EQ(shellCalls.size(), 1u);
  EXPECT_EQ(shellCalls[0].kind, "edit");
  EXPECT_EQ(shellCalls[0].target, folder.file("temp.jpg"));

  QGuiApplication::clipboard()->setText(platform::ToQString("036000291452\r\n6901234567908"));
  Click("按钮_导出条形码10");
  EXPECT_EQ(platform::FromQString(QGuiApplication::clipboard()->text()), "036000291452\r\n6901234567908");
  // Position 0 means that the list begins with the pasted code; the rest of the box is not
  // checked.
  EXPECT_EQ(Text("编辑框_UPC列表").find("036000291452"), 0u);
  QGuiApplication::clipboard()->clear();
  Click("按钮_导出条形码10");
  EXPECT_EQ(Text("编辑框_UPC列表"), "");
}

// An empty line in the middle counts as a failure, but the line break that ends the first list
// does not add one. Of the four path-like codes, "12345678901/" and "1234567..012" have the twelve
// characters of a UPC-A, so length alone cannot refuse them.
TEST_F(LabelSmithTest, BatchExportCounts) {
  struct Case {
    const char* list;
    std::vector<std::string> files;
    const char* message;
  };
  const Case cases[] = {
      {"036000291452\r\n6901234567908\r\n", {"036000291452.jpg", "6901234567908.jpg"},
       "批量导出条形码图片完成。失败：0个，成功：2个。"},
      // An empty line cannot be drawn: a failure, not a picture named ".jpg".
      {"036000291452\r\n\r\n6901234567908", {"036000291452.jpg", "6901234567908.jpg"},
       "批量导出条形码图片完成。失败：1个，成功：2个。"},
      {"12345\r\n036000291452", {"036000291452.jpg"}, "批量导出条形码图片完成。失败：1个，成功：1个。"},
      // Nothing is written outside the chosen folder.
      {"..\\123456789012\r\n../123456789012\r\n12345678901/\r\n1234567..012", {},
       "批量导出条形码图片完成。失败：4个，成功：0个。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::Readable(c.list));
    const std::string out = folder.file("out");
    // The folder is made anew for each case; pictures left by the case before would otherwise be
    // listed too.
    std::filesystem::remove_all(platform::NativePath(out));
    platform::CreateFolder(out);
    platform::ClearShownMessageBoxes();
    AnswerDialogs(out);
    SetText("编辑框_UPC列表", c.list);
    Click("按钮_导出条形码2");
    // Waits for the message and for the button's old caption, so the next case does not click
    // while the export is still ending.
    ASSERT_TRUE(WaitUntil([&] { return !Messages().empty() && Text("按钮_导出条形码2") == "导出所有条形码"; }));
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(FilesIn(out), c.files);
    EXPECT_EQ(Text("标签EX_导出信息"), "");
    // The folder "out" exists at this point and the list is still expected to be empty: FilesIn
    // names files, not folders.
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{});  // nothing beside "out"
  }
  // Each picture is the symbol of its code.
  platform::ClearShownMessageBoxes();
  // The dialog script still answers with "out", which the last case left empty.
  SetText("编辑框_UPC列表", "036000291452\r\n6901234567908");
  Click("按钮_导出条形码2");
  ASSERT_TRUE(WaitUntil([&] { return Messages().size() == 1 && Text("按钮_导出条形码2") == "导出所有条形码"; }));
  EXPECT_TRUE(platform::ReadWholeFile(folder.file("out\\036000291452.jpg")) == ExpectedPicture("036000291452", 50));
  EXPECT_TRUE(platform::ReadWholeFile(folder.file("out\\6901234567908.jpg")) == ExpectedPicture("6901234567908", 50));
}

TEST_F(LabelSmithTest, CancelledFolderDialogChangesNothing) {
  AnswerDialogs("");
  SetText("编辑框_UPC列表", "036000291452");
  Click("按钮_导出条形码2");
  ASSERT_TRUE(WaitUntil([&] { return !platform::ShownDialogs().empty(); }));
  // A condition that stays false just serves the window for 100 ms, so a late message box would be
  // noticed below.
  WaitUntil([] { return false; }, 100);
  EXPECT_EQ(platform::ShownDialogs()[0].kind, "folder");
  EXPECT_EQ(platform::ShownDialogs()[0].title, "请选择要导出的文件夹");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Text("按钮_导出条形码2"), "导出所有条形码");
  // Not busy: the next click starts a new export.
  Click("按钮_导出条形码2");
  ASSERT_TRUE(WaitUntil([&] { return platform::ShownDialogs().size() == 2; }));
}

TEST_F(LabelSmithTest, StopEndsTheExportAtOnceAndShowsTheCounts) {
  const std::string out = ExportFolder();
  AnswerDialogs(out);
  std::string list;
  // Twelve digits each, so UPC-A. Only one in ten consecutive numbers can have the right last
  // digit, yet no failure is expected: a wrong check digit does not keep a code from being drawn.
  for (int i = 0; i < 20000; ++i) list += std::to_string(100000000000 + i) + "\r\n";
  SetText("编辑框_UPC列表", list);
  Click("按钮_导出条形码2");
  // Three files on disk and the caption "停止" prove that the export is under way, so the next click
  // stops it and does not start one.
  ASSERT_TRUE(WaitUntil([&] { return FilesIn(out).size() >= 3 && Text("按钮_导出条形码2") == "停止"; }));
  EXPECT_EQ(Text("标签EX_导出信息"), "共20000个正在导出...");
  // Nothing is waited for after this click: the final count, the message and the caption must be
  // there when it returns, and the files are counted straight away to match the message.
  Click("按钮_导出条形码2");
  const size_t written = FilesIn(out).size();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "批量导出条码被中断。失败：0个，成功：" + std::to_string(written) + "个。");
  EXPECT_EQ(Text("按钮_导出条形码2"), "导出所有条形码");
  EXPECT_EQ(Text("标签EX_导出信息"), "");
  WaitUntil([] { return false; }, 300);
  EXPECT_EQ(FilesIn(out).size(), written);  // nothing after the stop
  // A stopped export leaves the board blank, while one that runs to its end leaves its last symbol
  // there.
  EXPECT_TRUE(IsBlank(Board().Picture()));
  EXPECT_EQ(Text("按钮_导出条形码2"), "导出所有条形码");
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(LabelSmithTest, ExportLooksAtTheListItExports) {
  const std::string out = ExportFolder();
  AnswerDialogs(out);
  // An empty single-code box does not stop the export of a list.
  SetText("编辑框_UPCEAN条形码", "  ");
  SetText("编辑框_UPC列表", "036000291452");
  Click("按钮_导出条形码2");
  ASSERT_TRUE(WaitUntil([&] { return !Messages().empty() && Text("按钮_导出条形码2") == "导出所有条形码"; }));
  EXPECT_EQ(Messages(), std::vector<std::string>{"批量导出条形码图片完成。失败：0个，成功：1个。"});
  EXPECT_EQ(FilesIn(out), std::vector<std::string>{"036000291452.jpg"});

  // A list without a code says so and asks for no folder.
  SetText("编辑框_UPCEAN条形码", "6901234567908");
  // A list of nothing but blanks and line breaks is refused within the click itself, so the
  // message is checked without waiting; the later 100 ms are for a folder dialog that must not
  // appear.
  for (const char* list : {"", "\r\n", " \r\n  \r\n"}) {
    SCOPED_TRACE(testsupport::Readable(list));
    platform::ClearShownDialogs();
    platform::ClearShownMessageBoxes();
    SetText("编辑框_UPC列表", list);
    Click("按钮_导出条形码2");
    ASSERT_EQ(Messages(), std::vector<std::string>{"批量导出列表中没有条形码，请先粘贴或输入要导出的条码（一行一条）。"});
    EXPECT_EQ(platform::ShownMessageBoxes()[0].owner, window.get());
    WaitUntil([] { return false; }, 100);
    EXPECT_TRUE(platform::ShownDialogs().empty());
    EXPECT_EQ(Text("按钮_导出条形码2"), "导出所有条形码");
  }
}

// The export worker must not walk the window's control tree, which the window thread changes
// at any time (a context menu, a tooltip); a board renamed while the worker waits for its
// folder stands in for such a change.
TEST_F(LabelSmithTest, TheExportDrawsOnTheBoardItWasMadeWith) {
  const std::string out = ExportFolder();
  std::mutex gate;
  std::condition_variable changed;
  bool windowChanged = false;
  platform::SetDialogScript([&](const platform::DialogCall&) {
    std::unique_lock lock(gate);
    // Holds the export at its folder dialog until the board has a new name. The limit of ten
    // seconds keeps a failed test from hanging.
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return windowChanged; });
    return platform::DialogAnswer{out, -1};
  });
  SetText("编辑框_UPC列表", "036000291452\r\n6901234567908");
  // Taken before the renaming, since Board() could not find the widget by name afterwards.
  auto* boardWidget = platform::ui::Find<platform::DrawingBoardWidget>(window.get(), "画板_条形码");
  Click("按钮_导出条形码2");
  ASSERT_TRUE(WaitUntil([&] { return !platform::ShownDialogs().empty(); }));
  boardWidget->setObjectName(QStringLiteral("renamed"));
  {
    // The flag is set under the mutex that the waiting script checks it with, so the change is not
    // missed even if the script starts to wait after the notification.
    std::lock_guard lock(gate);
    windowChanged = true;
  }
  changed.notify_all();
  ASSERT_TRUE(WaitUntil([&] { return !Messages().empty() && Text("按钮_导出条形码2") == "导出所有条形码"; }));
  EXPECT_EQ(Messages(), std::vector<std::string>{"批量导出条形码图片完成。失败：0个，成功：2个。"});
  EXPECT_TRUE(platform::ReadWholeFile(folder.file("out\\6901234567908.jpg")) == ExpectedPicture("6901234567908", 50));
  // The window's own board ends up with the last code of the list.
  EXPECT_TRUE(boardWidget->board().PictureBytes() == ExpectedPicture("6901234567908", 50));
}
