#pragma once
// The skin: one Qt style sheet for every window of the kit. Controls carry the properties
// "kind" (their kit kind) and, where a window wants a special look, "role"; the sheet styles
// by those, so windows need no style code of their own.
//
// Roles: "title" (large heading), "heading" (section title with accent bar), "hint" (small
// grey text), "status" (status line), "footer" (bottom line), "card" (white panel),
// "page" (plain panel), "overlay" (busy cover over a panel), "primary" (accent button),
// "search" (accented edit box), "searchButton", "favorite" (site button), "sidebar" (the
// tool list), "logo" (picture without background), "clock" (large clock digits).
#include <QString>

class QWidget;

namespace platform::ui {

const QString& SkinStyleSheet();
void ApplySkin(QWidget* window);

}  // namespace platform::ui
