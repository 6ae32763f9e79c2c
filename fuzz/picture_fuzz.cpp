// libFuzzer target: pictures from outside (site icons of any favourite site, plug-in icons):
// DecodePicture (libpng, libjpeg, Qt) and the Qt decoding the favourites bar uses.
#include "common/picture.h"
#include "fuzz_support.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteSet bytes(reinterpret_cast<const char*>(data), size);
  const QImage picture = DecodePicture(bytes);
  if (!picture.isNull() && picture.sizeInBytes() <= 0) __builtin_trap();
  QImage::fromData(data, static_cast<int>(size));
  return 0;
}
