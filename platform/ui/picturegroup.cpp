#include "platform/ui/picturegroup.h"

namespace platform {

int PictureGroup::Add(const QImage& picture) {
  pictures_.append(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
  return Count() - 1;
}

QPixmap PictureGroup::Pixmap(int index) const {
  return index >= 0 && index < Count() ? pictures_[index] : QPixmap();
}

QIcon PictureGroup::Icon(int index) const {
  const QPixmap pixmap = Pixmap(index);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

}  // namespace platform
