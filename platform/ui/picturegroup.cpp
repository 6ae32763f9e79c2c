/*
 * Keeps pictures in the order added, so an index stays good until Clear, and answers an index out
 * of range with a null image or icon.
 */
#include "platform/ui/picturegroup.h"

#include <QPixmap>

namespace platform {

int PictureGroup::Add(const QImage& picture) {
  pictures_.append(picture);
  return Count() - 1;
}

QImage PictureGroup::Image(int index) const {
  return index >= 0 && index < Count() ? pictures_[index] : QImage();
}

QIcon PictureGroup::Icon(int index) const {
  const QImage image = Image(index);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace platform
