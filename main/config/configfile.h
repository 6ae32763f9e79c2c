#pragma once
// The one-day local copy "RunSetup.vmc" and the second counts its expiry is written in.
#include "platform/datetime.h"

#include <string>
#include <string_view>

inline constexpr std::string_view kLocalCopyName = "RunSetup.vmc";
// A copy is written to expire one day ahead; one whose expiry lies further ahead than that and
// five minutes counts as expired.
inline constexpr long long kLocalCopyLifetimeSeconds = 86400;
inline constexpr long long kLocalCopyClockSlackSeconds = 300;

// Whole seconds from 1970-01-01 08:00:00 to the local date-time (ten digits in this era); the
// milliseconds form appends "000".
std::string SecondsSince1970(const platform::DateTime& moment, bool milliseconds = false);
// The same count for now; the milliseconds form appends the current milliseconds.
std::string ToUnixSeconds(bool milliseconds = false);
// The bytes after the first occurrence of the marker; empty when it does not occur.
std::string BytesAfterMarker(std::string_view bytes, std::string_view marker);

// The local copy's path in the program folder.
std::string LocalCopyPath();
// "[t=" + expiry one day from now + "][" + the held configuration.
std::string LocalCopyBytes(std::string_view held);
// The expiry stamp of the local copy's bytes; empty when there is none.
std::string LocalCopyStamp(std::string_view bytes);
// True when the stamp lies ahead of now (by more than 1e-7 of a second), by one day and five
// minutes at most.
bool LocalCopyCurrent(std::string_view stamp);
// The held configuration of the local copy's bytes (after the first "][").
std::string LocalCopyPayload(std::string_view bytes);
