/*
 * Converts text between code pages with iconv in two steps, with UTF-32 in the middle. Decode
 * turns source bytes into code points and Encode turns code points into target bytes, so each step
 * applies its own substitute for what it cannot convert. Recode joins the two, while the QString
 * functions use one step each and let Qt handle the other side.
 */
#include "platform/gbk.h"

#include <QList>

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

const char* IconvName(int codePage) {
  switch (codePage) {
    case kCodePageUtf8: return "UTF-8";
    case kCodePageUtf16: return "UTF-16LE";
    case 0:
    case kCodePageGbk: return "CP936";
    default: return nullptr;
  }
}

// Decodes into UTF-32, replacing undecodable bytes with U+FFFD one byte at a time.
std::u32string Decode(std::string_view text, const char* from) {
  std::u32string out(text.size() + 1, U'\0');
  iconv_t cd = iconv_open("UTF-32LE", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* outPtr = reinterpret_cast<char*>(out.data());
  size_t outLeft = out.size() * sizeof(char32_t);
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) break;  // cannot happen: one code point per byte at most
    *reinterpret_cast<char32_t*>(outPtr) = U'\uFFFD';
    outPtr += sizeof(char32_t);
    outLeft -= sizeof(char32_t);
    if (errno == EINVAL) break;  // truncated sequence at the end
    // Skipping a single byte lets decoding pick up again at the next one: the UTF-8 bytes 41 FF 42
    // give A, U+FFFD, B.
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  out.resize((out.size() * sizeof(char32_t) - outLeft) / sizeof(char32_t));
  return out;
}

// Encodes UTF-32; characters the target cannot hold become "?".
std::string Encode(const std::u32string& text, const char* to) {
  // Four bytes per code point is the most a target here needs: UTF-8 and a UTF-16 surrogate pair
  // reach it, GBK takes two.
  std::string out(text.size() * 4 + 4, '\0');
  iconv_t cd = iconv_open(to, "UTF-32LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  char* in = reinterpret_cast<char*>(const_cast<char32_t*>(text.data()));
  size_t inLeft = text.size() * sizeof(char32_t);
  char* outPtr = out.data();
  size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) break;
    *outPtr++ = '?';
    --outLeft;
    in += sizeof(char32_t);
    inLeft -= sizeof(char32_t);
  }
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

bool IsKnownCodePage(int codePage) { return IconvName(codePage) != nullptr; }

std::string Recode(std::string_view text, int fromCodePage, int toCodePage) {
  const char* from = IconvName(fromCodePage);
  const char* to = IconvName(toCodePage);
  // An unknown code page on either side hands the bytes back unchanged.
  if (!from || !to) return std::string(text);
  return Encode(Decode(text, from), to);
}

std::string GbkToUtf8(std::string_view gbk) { return Recode(gbk, kCodePageGbk, kCodePageUtf8); }

std::string Utf8ToGbk(std::string_view utf8) { return Recode(utf8, kCodePageUtf8, kCodePageGbk); }

QString ToQString(std::string_view gbk) {
  const std::u32string wide = Decode(gbk, "CP936");
  return QString::fromUcs4(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string FromQString(const QString& text) {
  // UCS-4 joins surrogate pairs, so a character outside the 16-bit range reaches Encode as one
  // unit and becomes one "?", not two.
  const QList<uint> ucs4 = text.toUcs4();
  return Encode(std::u32string(ucs4.begin(), ucs4.end()), "CP936");
}

}  // namespace platform
