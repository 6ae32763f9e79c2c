#pragma once
// The skin: one Qt style sheet for every window of the kit. Controls carry the properties
// "kind" (their kit kind) and, where a window wants a special look, "role"; the sheet styles
// by those, so windows need no style code of their own.
//
// Roles: "header" (dark bar), "sidebar" (the tool list), "heading" (section title),
// "card" (white panel), "primary" (accent button), "hint" (small grey text),
// "favorite" (site shortcut button), "footer" (status line).
#include <QString>

class QWidget;

namespace platform::ui {

const QString& SkinStyleSheet();
void ApplySkin(QWidget* window);

}  // namespace platform::ui
