#pragma once
// Pictures for the control kit's picture groups.
#include "common/text.h"
#include "platform/ui/picturegroup.h"

#include <QImage>

#include <string_view>

// PNG through libpng, JPEG through libjpeg, other formats through Qt; a null image when the
// bytes hold no picture.
QImage DecodePicture(const ByteSet& bytes);
// Adds the picture of the file, or of the bytes when no path is given, to the group and returns
// its image; a missing file adds an empty picture and shows nothing.
QImage LoadUiImage(platform::PictureGroup& group, std::string_view path = {}, const ByteSet& bytes = {});
