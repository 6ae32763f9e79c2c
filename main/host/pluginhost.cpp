#include "main/host/pluginhost.h"

#include "common/codepage.h"
#include "common/filelist.h"
#include "common/messages.h"
#include "common/picture.h"
#include "common/text.h"
#include "main/startup/restart.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/process.h"
#include "platform/programfolder.h"
#include "platform/ui/controls.h"
#include "plugins/contract/contract.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>

#include <dlfcn.h>

#include <algorithm>

#include <cstring>

namespace {

QWidget* WidgetOf(std::intptr_t handle) {
  if (handle <= 0) return nullptr;
  auto* widget = reinterpret_cast<QWidget*>(handle);
  return QApplication::allWidgets().contains(widget) ? widget : nullptr;
}

std::intptr_t HandleOf(QWidget* widget) { return reinterpret_cast<std::intptr_t>(widget); }

std::string RemoveAll(std::string text, std::string_view what) {
  for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
  return text;
}

}  // namespace

std::string DescriptorDigest(std::string_view bytes) {
  const QByteArray digest = QCryptographicHash::hash(
      QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), QCryptographicHash::Md5);
  return digest.toHex().toUpper().toStdString();
}

std::vector<PluginRecord> ReadPluginRegistry(std::string_view registry, const std::vector<std::string>& files,
                                             std::string_view plugFolder) {
  std::vector<PluginRecord> records;
  for (const std::string& file : files) {
    const std::string block = RemoveAll(TextBetween(registry, "<" + file + ">", "</" + file + ">"), "\r\n");
    if (block.empty()) continue;
    PluginRecord record;
    record.name = TextBetween(block, kTagName, kTagNameEnd);
    record.version = TextBetween(block, kTagVersion, kTagVersionEnd);
    record.embedded = TextBetween(block, kTagEmbedded, kTagEmbeddedEnd);
    record.autoStart = TextBetween(block, kTagAutoStart, kTagAutoStartEnd);
    record.description = TextBetween(block, kTagDescription, kTagDescriptionEnd);
    record.path = std::string(plugFolder) + "\\" + file;
    record.digest = DescriptorDigest(block);
    records.push_back(std::move(record));
  }
  return records;
}

PluginHost::PluginHost(QWidget* window, const PluginHostControls& controls, ConfigWatchdog& watchdog)
    : window_(window), controls_(controls), watchdog_(watchdog) {}

void PluginHost::LoadPlugins() {
  PumpPendingInput();
  const std::string plugFolder = platform::ProgramFolder() + "\\plug";
  TextArray files;
  ListFiles(plugFolder, "*" + std::string(platform::kPluginSuffix), files);
  // The system's file listing came sorted by name, letter case aside; a Linux folder lists in
  // no particular order, and the registry's numeric prefixes are meant to order the tool list.
  std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    return QByteArray::fromStdString(a).toUpper() < QByteArray::fromStdString(b).toUpper();
  });
  pluginTable_ = ReadPluginRegistry(ReadTextFile(plugFolder + "\\setup.ini"), files, plugFolder);
  if (pluginTable_.empty()) {
    // Start-up is not hung while the user reads why it stops.
    watchdog_.WhilePaused([] { return ShowMessageTo("加载PLUGS目录失败！请重启程序或重新安装！"); });
    platform::ExitProcess(0);
    return;
  }

  for (PluginRecord& record : pluginTable_) {
    if (record.autoStart == "1" && record.embedded == "0") {
      std::string descriptor;
      record.window = LoadOverHomePanel(record.path, descriptor);
    }
  }

  QListWidget* toolList = controls_.toolList;
  const QSignalBlocker quiet(toolList);  // filling the list is no pick
  toolIcons_.Clear();
  toolList->clear();
  platform::ui::AddItem(toolList, kHomeEntryText, LoadUiImage(toolIcons_, plugFolder + "\\ico\\home.png"));
  for (size_t i = 0; i < pluginTable_.size(); ++i) {
    const std::string icon = plugFolder + "\\ico\\" + FileNameOfPath(pluginTable_[i].path) + ".png";
    platform::ui::AddItem(toolList, "    " + pluginTable_[i].name, LoadUiImage(toolIcons_, icon),
                          static_cast<std::int64_t>(i + 1));
  }
}

std::intptr_t PluginHost::LoadOverHomePanel(const std::string& path, std::string& descriptor) {
  const QRect area = controls_.homePanel->geometry();
  return LoadPlugin(path, HandleOf(window_), area.top(), area.left(), area.height(), area.width(), descriptor);
}

std::intptr_t PluginHost::LoadPlugin(std::string_view path, std::intptr_t /*hostWindowHandle*/, int top, int left,
                                     int height, int width, std::string& descriptor) {
  // Loaded by its absolute path and never unloaded: its widgets live on in this process. A cut
  // or damaged library is one that cannot be loaded.
  void* library = platform::LoadLibraryFile(path);
  if (!library) return -1;
  auto loadPlug = reinterpret_cast<LoadPlugFunction>(dlsym(library, kLoadPlugExport));
  if (!loadPlug) {
    dlclose(library);
    return -2;
  }
  std::intptr_t descriptorAddress = 0;
  const std::string folder = platform::ProgramFolder();
  const std::string token(kPluginHandshakeToken);
  const std::intptr_t handle =
      loadPlug(std::string(kHostTitle).c_str(), std::string(kHostVersion).c_str(), folder.c_str(),
               HandleOf(window_), reinterpret_cast<std::intptr_t>(hostBlock_), &descriptorAddress,
               token.c_str(), "", sizeof hostBlock_);
  descriptor = CopyTextAt(descriptorAddress);
  if (ContainsText(descriptor, "[是否嵌入]1[/是否嵌入]")) {
    EmbedWindow(handle, HandleOf(window_));
    FitWindowToArea(handle, top, left, height, width);
  }
  ShowPluginWindow(handle, true);
  return handle;
}

void EmbedWindow(std::intptr_t child, std::intptr_t parent) {
  QWidget* childWidget = WidgetOf(child);
  if (!childWidget) return;
  childWidget->setParent(WidgetOf(parent));
}

void FitWindowToArea(std::intptr_t window, std::optional<int> top, std::optional<int> left,
                     std::optional<int> height, std::optional<int> width) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return;
  const QRect now = widget->geometry();
  widget->setGeometry(left.value_or(now.left()), top.value_or(now.top()), width.value_or(now.width()),
                      height.value_or(now.height()));
}

void ShowPluginWindow(std::intptr_t handle, bool show) {
  QPointer<QWidget> widget = WidgetOf(handle);
  if (!widget) return;
  QMetaObject::invokeMethod(
      widget, [widget, show] {
        if (!widget) return;
        widget->setVisible(show);
        if (show) widget->raise();
      },
      Qt::QueuedConnection);
}

std::string CopyTextAt(std::intptr_t address) {
  if (!address) return {};
  const char* text = reinterpret_cast<const char*>(address);
  return std::string(text, std::strlen(text));
}

void PluginHost::HideAllPluginWindows() {
  for (const PluginRecord& record : pluginTable_) ShowPluginWindow(record.window, false);
}

void PluginHost::ShowOnlyPlugin(int number) {
  for (size_t i = 0; i < pluginTable_.size(); ++i)
    ShowPluginWindow(pluginTable_[i].window, static_cast<int>(i + 1) == number);
}

void PluginHost::OnToolListSelect(int entryIndex) {
  QListWidget* toolList = controls_.toolList;
  currentToolText_ = platform::ui::ItemText(toolList, entryIndex - 1);
  controls_.browserFrame->hide();

  if (ContainsText(RemoveAll(currentToolText_, " "), "首页")) {
    controls_.browserFrame->show();
    HideAllPluginWindows();
    controls_.homePanel->update();
    return;
  }
  const std::int64_t number = platform::ui::ItemValue(toolList, entryIndex - 1);
  if (number <= 0 || number > static_cast<std::int64_t>(pluginTable_.size())) return;
  PluginRecord& record = pluginTable_[number - 1];

  if (record.window == 0 || record.embedded == "0") {
    std::string descriptor;
    record.window = LoadOverHomePanel(record.path, descriptor);
    // Kept as it stands: the registry digest is taken without line breaks, so this only
    // fires for a plug-in whose descriptor equals its registry block exactly.
    if (DescriptorDigest(descriptor) == record.digest) {
      ShowMessageTo("载入" + record.path + "文件时发生错误，请重新安装本程序！");
      return;
    }
  }
  if (record.embedded == "1") ShowOnlyPlugin(static_cast<int>(number));
}
