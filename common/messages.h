#pragma once
// The main program's message boxes and its run log "rz.log".
#include "platform/datetime.h"
#include "platform/messagebox.h"
#include "tradelark/version.h"

#include <string>
#include <string_view>

class QWidget;

// The owner of boxes shown without one: the main window, set by the main program.
void SetDefaultMessageOwner(QWidget* owner);
QWidget* DefaultMessageOwner();

// A box with the program title and the information icon (ShowMessage) or the stop icon
// (ShowMessageTo).
platform::BoxAnswer ShowMessage(std::string_view text = {}, platform::BoxButtons buttons = platform::BoxButtons::Ok,
                                QWidget* owner = nullptr);
platform::BoxAnswer ShowMessageTo(std::string_view text = {}, platform::BoxButtons buttons = platform::BoxButtons::Ok,
                                  QWidget* owner = nullptr);

// One entry: the date-time (layout 0), ":" CR LF, the text, CR LF.
std::string RunLogLine(std::string_view text, const platform::DateTime& time);
// Adds one entry to "rz.log" in the program folder; failures are ignored.
void WriteRunLog(std::string_view text);
// The file's text (up to its first NUL) followed by the given text; true when written.
bool AppendTextToFile(std::string_view text, std::string_view path);
// Creates or replaces the file with the text's bytes; true when written.
bool WriteTextFile(std::string_view text, std::string_view path);
