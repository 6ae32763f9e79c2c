#pragma once
// A name that one process of this user holds at a time (the single-instance event).
#include <string>
#include <string_view>

namespace platform {

// Takes the name for the life of the process: an advisory lock on a file named after it in the
// user's runtime folder, taken atomically and released by the system when the process ends.
// False when another process holds it (or taking it again in the process that holds it).
bool TakeInstanceName(std::string_view name);
// Gives up a name this process took (tests).
void ReleaseInstanceName(std::string_view name);

// The user's runtime folder ($XDG_RUNTIME_DIR, else a private folder under the temporary one).
std::string RuntimeFolder();

}  // namespace platform
