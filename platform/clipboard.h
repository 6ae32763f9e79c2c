#pragma once
// The clipboard, on the window thread.
#include <string>
#include <string_view>

namespace platform {

// The clipboard's plain text as GBK; "" when it holds none.
std::string ClipboardText();
bool SetClipboardText(std::string_view gbkText);
// Puts a picture (the bytes of a picture file, such as a bitmap) on the clipboard as an image.
bool SetClipboardPicture(std::string_view pictureBytes);

}  // namespace platform
