#include "common/picture.h"

#include "platform/files.h"

#include <QImageReader>
#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

namespace {

bool StartsWith(const ByteSet& bytes, std::string_view signature) {
  return bytes.compare(0, signature.size(), signature) == 0;
}

// A few header bytes may claim any size: libpng and libjpeg are held to the limit Qt's own
// image readers keep, so a small file cannot demand gigabytes.
bool WithinAllocationLimit(std::uint64_t width, std::uint64_t height) {
  const std::uint64_t limit = static_cast<std::uint64_t>(QImageReader::allocationLimit()) << 20;
  return limit == 0 || width * height * 4 <= limit;
}

QImage DecodePng(const ByteSet& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  if (!WithinAllocationLimit(image.width, image.height)) {
    png_image_free(&image);
    return {};
  }
  image.format = PNG_FORMAT_RGBA;
  QImage picture(static_cast<int>(image.width), static_cast<int>(image.height), QImage::Format_RGBA8888);
  if (picture.isNull() ||
      !png_image_finish_read(&image, nullptr, picture.bits(), static_cast<png_int_32>(picture.bytesPerLine()),
                             nullptr)) {
    png_image_free(&image);
    return {};
  }
  return picture;
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Decodes into `rgb`; kept free of objects with destructors because libjpeg reports errors by
// longjmp.
bool DecodeJpegRows(const ByteSet& bytes, std::vector<unsigned char>* rgb, int* width, int* height) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFailed;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  if (!WithinAllocationLimit(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  *width = static_cast<int>(info.output_width);
  *height = static_cast<int>(info.output_height);
  const size_t stride = static_cast<size_t>(*width) * 3;
  rgb->resize(stride * static_cast<size_t>(*height));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgb->data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

QImage DecodeJpeg(const ByteSet& bytes) {
  std::vector<unsigned char> rgb;
  int width = 0, height = 0;
  if (!DecodeJpegRows(bytes, &rgb, &width, &height) || width <= 0 || height <= 0) return {};
  return QImage(rgb.data(), width, height, width * 3, QImage::Format_RGB888).copy();
}

}  // namespace

QImage DecodePicture(const ByteSet& bytes) {
  if (bytes.empty()) return {};
  if (StartsWith(bytes, "\x89PNG\r\n\x1A\n")) return DecodePng(bytes);
  if (StartsWith(bytes, "\xFF\xD8\xFF")) return DecodeJpeg(bytes);
  return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
}

QImage LoadUiImage(platform::PictureGroup& group, std::string_view path, const ByteSet& bytes) {
  const ByteSet picture = path.empty() ? bytes : platform::ReadWholeFile(path);
  return group.Image(group.Add(DecodePicture(picture)));
}
