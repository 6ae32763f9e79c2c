#pragma once
// The platform's date-time value: local time as the fields a clock shows.

namespace platform {

struct DateTime {
  int year = 100;  // the platform's "no valid date": 100-01-01 00:00:00
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The local date-time now.
DateTime Now();

}  // namespace platform
