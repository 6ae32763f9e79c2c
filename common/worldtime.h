#pragma once
// The world-time page reader of the world clock.
#include "platform/datetime.h"

#include <string>
#include <string_view>

// Scheme and host of the world-time site: setting "WorldTimeSiteAddress" of [5ZoneClock].
std::string WorldTimeSiteAddress();

// Reads the world-time page of a city ("0" Beijing, "1" Washington, "2" London, "3" Tokyo, or
// the page name itself, such as "san-francisco") and cuts out its facts. Every result given is
// replaced; what the page does not hold (or a failed fetch) gives empty texts and the invalid
// date.
void WorldTimeFetch(std::string_view cityKey, platform::DateTime& cityTime,
                    std::string* differenceToBeijing = nullptr, std::string* timeZone = nullptr,
                    std::string* weather = nullptr, std::string* nextTwoDays = nullptr,
                    std::string* coordinates = nullptr, std::string* sunriseSunset = nullptr);
// The facts of a fetched page, as WorldTimeFetch cuts them.
void ReadWorldTimePage(const std::string& page, platform::DateTime& cityTime,
                       std::string* differenceToBeijing = nullptr, std::string* timeZone = nullptr,
                       std::string* weather = nullptr, std::string* nextTwoDays = nullptr,
                       std::string* coordinates = nullptr, std::string* sunriseSunset = nullptr);
