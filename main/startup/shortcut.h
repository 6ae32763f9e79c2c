#pragma once
// The desktop shortcut of the first run, and the special folders it is put in.
#include <string>
#include <string_view>
#include <vector>

// Kinds: 0 and 3 desktop, 1 documents, 2 favourites, 4 fonts, 5 start menu, 6 programs,
// 7 startup, 8 application data, 9 Windows folder, 10 system folder, 11 temporary folder,
// 12 internet cache. The folder with a trailing separator; "" when this desktop has none.
std::string SpecialFolderPath(int kind);

// A launcher named `name` on the desktop that starts `target` in the target's folder. Without an
// icon it shows the target's own icon file when there is one. A missing desktop folder is made.
bool CreateDesktopShortcut(std::string_view name, std::string_view target,
                           const std::vector<std::string>& arguments = {}, std::string_view icon = {},
                           int windowStyle = 0, std::string_view description = {},
                           std::string_view hotkey = {});
