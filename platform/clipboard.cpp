#include "platform/clipboard.h"

#include "platform/gbk.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace platform {

std::string ClipboardText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? FromQString(clipboard->text()) : std::string();
}

bool SetClipboardText(std::string_view gbkText) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setText(ToQString(gbkText));
  return true;
}

bool SetClipboardPicture(std::string_view pictureBytes) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QImage picture = QImage::fromData(reinterpret_cast<const uchar*>(pictureBytes.data()),
                                          static_cast<int>(pictureBytes.size()));
  if (!clipboard || picture.isNull()) return false;
  clipboard->setImage(picture);
  return true;
}

}  // namespace platform
