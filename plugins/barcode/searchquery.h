#pragma once
// A code as the value of a marketplace search query.
#include <string>
#include <string_view>

// A code checks out only by its digits, so anything else in it must not reach the query as
// part of the address: every byte but ASCII letters, digits and "-._~" is percent-encoded.
std::string SearchQueryValue(std::string_view code);
