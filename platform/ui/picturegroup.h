#pragma once
// A picture group of the control kit: pictures added one by one, each handed out by index as
// the image that list entries take (AddItem) or as an icon.
#include <QIcon>
#include <QImage>
#include <QList>

namespace platform {

class PictureGroup {
 public:
  // Adds a picture (a null image is an empty picture) and returns its index.
  int Add(const QImage& picture);
  int Count() const { return static_cast<int>(pictures_.size()); }
  // Null for an empty picture or an index out of range.
  QImage Image(int index) const;
  QIcon Icon(int index) const;
  void Clear() { pictures_.clear(); }

 private:
  QList<QImage> pictures_;
};

}  // namespace platform
