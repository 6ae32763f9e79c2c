#pragma once
// Setting the computer's clock. Tests replace the setter, so no test ever changes the clock.
#include "platform/datetime.h"

#include <functional>

namespace platform {

// Sets the computer's clock to a local date-time, as SetLocalTime does: clock_settime when the
// program may change the time itself, else the system's time service (timedatectl, which may
// ask the user to authenticate; a worker told to stop gives up waiting). Blocks the calling
// thread meanwhile. False for a date-time that is no real moment after 1970, or when the clock
// could not be set.
bool SetLocalClock(const DateTime& time);

// Tests: the setter called instead of the real one, with every date-time that would be set.
// Returns the setter it replaces; an empty one brings back the real setter.
using ClockSetter = std::function<bool(const DateTime&)>;
ClockSetter SetClockSetter(ClockSetter setter);

}  // namespace platform
