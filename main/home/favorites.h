#pragma once
// The home page's favourites bar: eight site buttons filled from "url.txt" (one "name|address"
// line per site) with the sites' icons kept in "UrlIco", and the custom-site panel that edits
// the list. The controls are those of the window handed to ConnectFavorites, found by their
// system names.
#include <string>
#include <string_view>
#include <vector>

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

// Fills the eight slots from url.txt and UrlIco. Icons that are missing are fetched in the
// background and appear on their buttons as they arrive.
void BuildFavoritesBar();
// Saves the panel's text as url.txt, renews every icon and rebuilds the bar. Runs on a worker.
void RefreshFavorites(std::string panelText);
// The click of "确定": starts RefreshFavorites on a worker; ignored while a save runs.
void SaveFavorites();
// The click of "自定义": shows or hides the custom-site panel.
void ToggleCustomSitePanel();
// The click of slot button 1 to 8: opens the slot's address in the browser.
void OpenSiteShortcut(int slot);

// The eight slot addresses of the last build (empty before the first).
std::vector<std::string> FavoriteUrls();
// True while a save or a background icon fetch runs.
bool FavoritesBusy();

// Binds the window's favourites bar and custom-site panel to the routines above, which work on
// that window from then on.
void ConnectFavorites(QWidget* window);
