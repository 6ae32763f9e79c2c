#pragma once
// The home page's favourites bar: eight site buttons filled from "url.txt" (one "name|address"
// line per site) with the sites' icons kept in "UrlIco", and the custom-site panel that edits
// the list.
#include "platform/ui/session.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class QWidget;

constexpr int kFavoriteSlots = 8;

// Line n (1-based) of a text file whose lines end in CR LF; "" when n lies outside its lines.
std::string SplitLines(std::string_view path, int n);

// A line's caption (the text before its first "|") and address (after its last "|"; one
// without a scheme is an http address).
std::string SiteName(std::string_view line);
std::string SiteAddress(std::string_view line);

std::string FavoritesFile();          // program folder + "\url.txt"
std::string SiteIconFile(int line);   // program folder + "\UrlIco\" + line + ".ico"
// Where a site's icon is fetched from: always plain http, the host (with its port), no path.
std::string SiteIconAddress(std::string_view siteAddress);
// The bytes the site's icon address returns; empty when the fetch fails.
std::string FetchSiteIcon(std::string_view siteAddress);

// The controls the bar works with.
struct FavoritesControls {
  std::array<QToolButton*, kFavoriteSlots> siteButtons;  // "超级按钮_网址1" to "超级按钮_网址8"
  QWidget* sitesPanel;       // the custom-site panel
  QPlainTextEdit* sitesBox;  // its url.txt text
  QAbstractButton* save;     // its "确定"
  QAbstractButton* toggle;   // "自定义"
  QWidget* overlay;          // covers the panel while a save runs
  QLabel* status;            // the overlay's status line
};

class FavoritesBar {
 public:
  explicit FavoritesBar(const FavoritesControls& controls);

  // Fills the eight slots from url.txt and UrlIco. Icons that are missing are fetched in the
  // background and appear on their buttons as they arrive.
  void Build();
  // Saves the panel's text as url.txt, renews every icon and rebuilds the bar. Runs on a worker.
  void Refresh(std::string panelText);
  // The click of "确定": starts Refresh on a worker; ignored while a save runs.
  void Save();
  // The click of "自定义": shows or hides the custom-site panel.
  void ToggleCustomSitePanel();
  // The click of slot button 1 to 8: opens the slot's address in the browser.
  void OpenSiteShortcut(int slot) const;

  // The eight slot addresses of the last build (empty before the first).
  const std::vector<std::string>& Urls() const { return urls_; }
  // True while a save or a background icon fetch runs.
  bool Busy() const { return saving_ || iconFetch_.Running(); }
  // Stops the background work and drops what it would still show; the window's teardown
  // begins with it.
  void Close() { session_.Close(); }

 private:
  struct MissingIcon {
    int line;
    std::string siteAddress;
  };
  void FetchMissingIcons(const std::vector<MissingIcon>& missing);
  void ShowIcon(int slot, const std::string& bytes);
  void FinishSave();

  FavoritesControls controls_;
  std::vector<std::string> urls_;  // replaced whole by every build
  bool saving_ = false;
  // Declared last: closed first, so no routine outlives the members above.
  platform::ui::Session session_;
  platform::Worker& iconFetch_ = session_.NewWorker();
  platform::Worker& refresh_ = session_.NewWorker();
};
