#include "main/home/favorites.h"

#include "common/httprequest.h"
#include "common/httptext.h"
#include "common/text.h"
#include "main/config/settings.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/programfolder.h"
#include "platform/ui/controls.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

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

FavoritesBar::FavoritesBar(const FavoritesControls& controls) : controls_(controls) {
  for (int slot = 1; slot <= kFavoriteSlots; ++slot) {
    QToolButton* button = controls_.siteButtons[slot - 1];
    QObject::connect(button, &QAbstractButton::clicked, button, [this, slot] { OpenSiteShortcut(slot); });
  }
  QObject::connect(controls_.save, &QAbstractButton::clicked, controls_.save, [this] { Save(); });
  QObject::connect(controls_.toggle, &QAbstractButton::clicked, controls_.toggle, [this] { ToggleCustomSitePanel(); });
}

void FavoritesBar::ShowIcon(int slot, const std::string& bytes) {
  platform::ui::SetPicture(controls_.siteButtons[slot - 1],
                           QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                            static_cast<int>(bytes.size())));
}

// Background work of a build: fetch, store and show the icons that were missing.
void FavoritesBar::FetchMissingIcons(const std::vector<MissingIcon>& missing) {
  for (const MissingIcon& icon : missing) {
    std::string bytes = FetchSiteIcon(icon.siteAddress);
    if (platform::StopRequested()) return;
    StoreSiteIcon(icon.line, bytes);
    session_.Post([this, slot = icon.line, bytes = std::move(bytes)] { ShowIcon(slot, bytes); });
  }
}

void FavoritesBar::FinishSave() {
  controls_.overlay->hide();
  saving_ = false;
}

void FavoritesBar::Refresh(std::string panelText) {
  platform::CreateFolder(platform::ProgramFolder() + "\\UrlIco");

  const std::string file = FavoritesFile();
  if (!platform::WriteWholeFile(file, panelText)) {
    session_.Post([this] { FinishSave(); });
    return;
  }
  const std::vector<std::string> lines = CrLfLines(ReadTextFile(file));
  for (size_t i = 0; i < lines.size(); ++i) {
    session_.Post([this, text = "正在载入 " + SiteName(lines[i]) + " 的网站信息..."] {
      platform::ui::SetText(controls_.status, text);
    });
    const std::string bytes = FetchSiteIcon(SiteAddress(lines[i]));
    if (platform::StopRequested()) return;
    StoreSiteIcon(static_cast<int>(i + 1), bytes);
  }
  // Slots past the last line show no icon: an earlier, longer list's icons are not theirs.
  for (int slot = static_cast<int>(lines.size()) + 1; slot <= kFavoriteSlots; ++slot) {
    if (platform::PathExists(SiteIconFile(slot))) platform::WriteWholeFile(SiteIconFile(slot), "");
  }
  session_.Post([this] {
    controls_.sitesPanel->hide();
    Build();
    FinishSave();
  });
}

void FavoritesBar::Build() {
  const std::string file = FavoritesFile();
  platform::ui::SetText(controls_.sitesBox, ReadTextFile(file));

  std::vector<std::string> urls;
  std::vector<MissingIcon> missing;
  for (int slot = 1; slot <= kFavoriteSlots; ++slot) {
    const std::string line = SplitLines(file, slot);
    const std::string name = SiteName(line);
    const std::string address = SiteAddress(line);
    platform::ui::SetText(controls_.siteButtons[slot - 1], name.empty() ? "自定义网址" : name);
    urls.push_back(address.empty() ? ProductSiteAddress() : address);

    const std::string icon = platform::ReadWholeFile(SiteIconFile(slot));
    ShowIcon(slot, icon);
    if (icon.empty()) missing.push_back({slot, address});
  }
  // Swapped in whole, so a click meanwhile opens either the old list or the new one.
  urls_ = std::move(urls);

  if (!missing.empty()) {
    iconFetch_.Start([this, missing = std::move(missing)] { FetchMissingIcons(missing); });
  }
}

void FavoritesBar::Save() {
  if (saving_) return;
  saving_ = true;
  // The save renews every icon file; a build's fetch must not write into them meanwhile.
  iconFetch_.Stop();
  iconFetch_.Join();
  controls_.overlay->show();
  std::string text = platform::ui::Text(controls_.sitesBox);
  refresh_.Start([this, text = std::move(text)]() mutable { Refresh(std::move(text)); });
}

void FavoritesBar::ToggleCustomSitePanel() {
  QWidget* panel = controls_.sitesPanel;
  QWidget* overlay = controls_.overlay;
  panel->setVisible(panel->isHidden());
  overlay->hide();
  // The overlay covers the whole panel.
  overlay->setGeometry(overlay->parentWidget() == panel ? panel->rect() : panel->geometry());
}

void FavoritesBar::OpenSiteShortcut(int slot) const {
  if (urls_.empty()) {
    platform::OpenWithShell(ProductSiteAddress(), "open");
  } else if (slot >= 1 && slot <= static_cast<int>(urls_.size())) {
    platform::OpenWithShell(urls_[static_cast<size_t>(slot - 1)], "open");
  }
}
