#pragma once
// The platform's text-to-date conversion.
#include "platform/datetime.h"

#include <string_view>

namespace platform {

// "year-month-day", optionally followed by blanks and "hour:minute[:second]"; "/" may stand
// for "-". Any other text, or a date that does not exist, gives the invalid date (year 100).
DateTime TextToDateTime(std::string_view text);

}  // namespace platform
