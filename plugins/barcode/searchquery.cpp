#include "plugins/barcode/searchquery.h"

std::string SearchQueryValue(std::string_view code) {
  static const char hex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : code) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += hex[c >> 4];
      encoded += hex[c & 0xF];
    }
  }
  return encoded;
}
