#pragma once
// Date-time texts of the run log, note names and clock labels.
#include "platform/datetime.h"

#include <string>
#include <string_view>

// Layout 0: 2016-03-07 09:05:01; 1: 09:05:01; 2: 2016-03-07; 3: 03-07 09:05:01;
// any other number: 20160307090501. The year is never padded.
std::string FormatDateTime(const platform::DateTime& time, int layout = 0);
// The text with leading "0" characters up to `width` bytes; a longer text comes back as it is.
std::string PadTwoDigits(std::string_view text, int width = 2);
