#pragma once
// The stream cipher of the configuration text and the per-machine key.
#include <string>
#include <string_view>

// RC4 keyed with the key text's bytes; enciphering and deciphering are the same. An empty key
// or empty bytes give an empty result.
std::string Rc4(std::string_view bytes, std::string_view key);

// Decimal text of a 32-bit number that is stable for this machine (from its machine id).
std::string MachineKey();
