#include "main/home/favorites.h"

#include "common/httprequest.h"
#include "common/httptext.h"
#include "common/text.h"
#include "main/config/settings.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/programfolder.h"
#include "platform/ui/controls.h"
#include "platform/ui/windowthread.h"
#include "platform/worker.h"

#include <QAbstractButton>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>

namespace {

// The window whose home page holds the bar: handed over by ConnectFavorites.
QPointer<QWidget> barWindow;

// What the favourites bar keeps for the life of its window. A child object of the window,
// so its workers are stopped and waited for before the window's controls go.
class FavoritesState : public QObject {
 public:
  explicit FavoritesState(QWidget* window) : QObject(window) { setObjectName(kName); }
  static constexpr const char* kName = "FavoritesState";

  // The workers' routines end inside the members' destructors, and changes they posted may
  // still be served then, while the window's controls are already gone: those are dropped.
  ~FavoritesState() override { closing = true; }

  QWidget* window() const { return static_cast<QWidget*>(parent()); }
  // Runs a change on the window thread unless the window is closing by then.
  void Post(std::function<void()> change) {
    platform::ui::OnWindowThread(this, [this, change = std::move(change)] {
      if (!closing) change();
    });
  }

  std::vector<std::string> urls;  // replaced whole by every build
  bool saving = false;
  bool closing = false;
  // Declared last: destroyed first, so their routines end before the members above go.
  platform::Worker iconFetch;
  platform::Worker refresh;
};

FavoritesState* StateOf(QWidget* window) {
  auto* state = dynamic_cast<FavoritesState*>(
      window->findChild<QObject*>(FavoritesState::kName, Qt::FindDirectChildrenOnly));
  return state ? state : new FavoritesState(window);
}

QWidget* Control(QWidget* window, std::string_view name) {
  return platform::ui::Find<QWidget>(window, name);
}

QWidget* SlotButton(QWidget* window, int slot) {
  return Control(window, "超级按钮_网址" + std::to_string(slot));
}

void SetShown(QWidget* control, bool shown) {
  if (control) control->setVisible(shown);
}

void ShowIcon(QWidget* window, int slot, const std::string& bytes) {
  if (QWidget* button = SlotButton(window, slot)) {
    platform::ui::SetPicture(
        button, QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                 static_cast<int>(bytes.size())));
  }
}

// "scheme://" at the start: a letter, then letters, digits, "+", "-" or ".".
bool HasScheme(std::string_view address) {
  const size_t end = address.find("://");
  if (end == std::string_view::npos || end == 0 || !std::isalpha(static_cast<unsigned char>(address[0])))
    return false;
  return std::all_of(address.begin(), address.begin() + static_cast<std::ptrdiff_t>(end), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

// Writes a site's icon file; the UrlIco folder is made when it is missing, or no icon could
// ever be kept and every start would fetch them all again.
void StoreSiteIcon(int line, std::string_view bytes) {
  const std::string folder = platform::ProgramFolder() + "\\UrlIco";
  if (!platform::FolderExists(folder)) platform::CreateFolder(folder);
  platform::WriteWholeFile(SiteIconFile(line), bytes);
}

struct MissingIcon {
  int line;
  std::string siteAddress;
};

// Background work of a build: fetch, store and show the icons that were missing.
void FetchMissingIcons(FavoritesState* state, const std::vector<MissingIcon>& missing) {
  for (const MissingIcon& icon : missing) {
    std::string bytes = FetchSiteIcon(icon.siteAddress);
    if (platform::StopRequested()) return;
    StoreSiteIcon(icon.line, bytes);
    state->Post([state, slot = icon.line, bytes = std::move(bytes)] {
      ShowIcon(state->window(), slot, bytes);
    });
  }
}

void FinishSave(QWidget* window) {
  SetShown(Control(window, "外形框EX1"), false);
  StateOf(window)->saving = false;
}

void Refresh(FavoritesState* state, std::string panelText) {
  QWidget* window = state->window();
  platform::CreateFolder(platform::ProgramFolder() + "\\UrlIco");

  const std::string file = FavoritesFile();
  if (!platform::WriteWholeFile(file, panelText)) {
    state->Post([window] { FinishSave(window); });
    return;
  }
  const std::vector<std::string> lines = CrLfLines(ReadTextFile(file));
  for (size_t i = 0; i < lines.size(); ++i) {
    state->Post([window, text = "正在载入 " + SiteName(lines[i]) + " 的网站信息..."] {
      platform::ui::SetText(Control(window, "标签EX网址_状态"), text);
    });
    const std::string bytes = FetchSiteIcon(SiteAddress(lines[i]));
    if (platform::StopRequested()) return;
    StoreSiteIcon(static_cast<int>(i + 1), bytes);
  }
  // Slots past the last line show no icon: an earlier, longer list's icons are not theirs.
  for (int slot = static_cast<int>(lines.size()) + 1; slot <= kFavoriteSlots; ++slot) {
    if (platform::PathExists(SiteIconFile(slot))) platform::WriteWholeFile(SiteIconFile(slot), "");
  }
  state->Post([window] {
    SetShown(Control(window, "外形框EX_自定义网址"), false);
    BuildFavoritesBar();
    FinishSave(window);
  });
}

}  // namespace

std::string SplitLines(std::string_view path, int n) {
  const std::vector<std::string> lines = CrLfLines(ReadTextFile(path));
  if (n < 1 || n > static_cast<int>(lines.size())) return {};
  return lines[static_cast<size_t>(n - 1)];
}

std::string SiteName(std::string_view line) { return TextBefore(line, "|"); }
std::string SiteAddress(std::string_view line) {
  std::string address = TextAfter(line, "|");
  if (address.empty() || HasScheme(address)) return address;
  // The shell would take a bare "www.example.org" for a file; its icon comes from http anyway.
  return "http://" + address;
}

std::string FavoritesFile() { return platform::ProgramFolder() + "\\url.txt"; }

std::string SiteIconFile(int line) {
  return platform::ProgramFolder() + "\\UrlIco\\" + std::to_string(line) + ".ico";
}

std::string SiteIconAddress(std::string_view siteAddress) {
  return "http://" + SplitUrl(siteAddress, true) + "/favicon.ico";
}

std::string FetchSiteIcon(std::string_view siteAddress) {
  if (SplitUrl(siteAddress, true).empty()) return {};
  return HttpReadFile(SiteIconAddress(siteAddress));
}

void BuildFavoritesBar() {
  QWidget* window = barWindow.data();
  if (!window) return;
  FavoritesState* state = StateOf(window);
  const std::string file = FavoritesFile();
  platform::ui::SetText(Control(window, "编辑框_网址"), ReadTextFile(file));

  std::vector<std::string> urls;
  std::vector<MissingIcon> missing;
  for (int slot = 1; slot <= kFavoriteSlots; ++slot) {
    const std::string line = SplitLines(file, slot);
    const std::string name = SiteName(line);
    const std::string address = SiteAddress(line);
    if (QWidget* button = SlotButton(window, slot)) {
      platform::ui::SetText(button, name.empty() ? "自定义网址" : name);
    }
    urls.push_back(address.empty() ? ProductSiteAddress() : address);

    const std::string icon = platform::ReadWholeFile(SiteIconFile(slot));
    ShowIcon(window, slot, icon);
    if (icon.empty()) missing.push_back({slot, address});
  }
  // Swapped in whole, so a click meanwhile opens either the old list or the new one.
  state->urls = std::move(urls);

  if (!missing.empty()) {
    state->iconFetch.Start([state, missing = std::move(missing)] {
      FetchMissingIcons(state, missing);
    });
  }
}

void RefreshFavorites(std::string panelText) {
  if (QWidget* window = barWindow.data()) Refresh(StateOf(window), std::move(panelText));
}

void SaveFavorites() {
  QWidget* window = barWindow.data();
  if (!window) return;
  FavoritesState* state = StateOf(window);
  if (state->saving) return;
  state->saving = true;
  // The save renews every icon file; a build's fetch must not write into them meanwhile.
  state->iconFetch.Stop();
  state->iconFetch.Join();
  SetShown(Control(window, "外形框EX1"), true);
  std::string text = platform::ui::Text(Control(window, "编辑框_网址"));
  state->refresh.Start([state, text = std::move(text)]() mutable {
    Refresh(state, std::move(text));
  });
}

void ToggleCustomSitePanel() {
  QWidget* window = barWindow.data();
  QWidget* panel = window ? Control(window, "外形框EX_自定义网址") : nullptr;
  if (!panel) return;
  panel->setVisible(panel->isHidden());
  if (QWidget* overlay = Control(window, "外形框EX1")) {
    overlay->hide();
    // The overlay covers the whole panel.
    overlay->setGeometry(overlay->parentWidget() == panel ? panel->rect() : panel->geometry());
  }
}

void OpenSiteShortcut(int slot) {
  const std::vector<std::string> urls = FavoriteUrls();
  if (urls.empty()) {
    platform::OpenWithShell(ProductSiteAddress(), "open");
  } else if (slot >= 1 && slot <= static_cast<int>(urls.size())) {
    platform::OpenWithShell(urls[static_cast<size_t>(slot - 1)], "open");
  }
}

std::vector<std::string> FavoriteUrls() {
  QWidget* window = barWindow.data();
  return window ? StateOf(window)->urls : std::vector<std::string>();
}

bool FavoritesBusy() {
  QWidget* window = barWindow.data();
  if (!window) return false;
  const FavoritesState* state = StateOf(window);
  return state->saving || state->iconFetch.Running();
}

void ConnectFavorites(QWidget* window) {
  barWindow = window;
  if (!window) return;
  for (int slot = 1; slot <= kFavoriteSlots; ++slot) {
    if (auto* button = qobject_cast<QAbstractButton*>(SlotButton(window, slot))) {
      QObject::connect(button, &QAbstractButton::clicked, window,
                       [slot] { OpenSiteShortcut(slot); });
    }
  }
  if (auto* ok = qobject_cast<QAbstractButton*>(Control(window, "按钮1"))) {
    QObject::connect(ok, &QAbstractButton::clicked, window, &SaveFavorites);
  }
  if (auto* toggle = qobject_cast<QAbstractButton*>(Control(window, "按钮3"))) {
    QObject::connect(toggle, &QAbstractButton::clicked, window, &ToggleCustomSitePanel);
  }
}
