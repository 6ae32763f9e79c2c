#pragma once
// A picture group of the control kit: pictures added one by one, each handed out by index as
// the icon that list entries take.
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

namespace platform {

class PictureGroup {
 public:
  // Adds a picture (a null image is an empty picture) and returns its index.
  int Add(const QImage& picture);
  int Count() const { return static_cast<int>(pictures_.size()); }
  // Null for an empty picture or an index out of range.
  QPixmap Pixmap(int index) const;
  QIcon Icon(int index) const;
  void Clear() { pictures_.clear(); }

 private:
  QList<QPixmap> pictures_;
};

}  // namespace platform
