#include "dialogs/action_picture.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>

#include "files/picture_file.h"

namespace orv {

namespace {

// A picture beyond this many megabytes of pixels is refused before it is
// decoded: a few bytes of header may claim any size.
constexpr int kPictureMegabytes = 64;

}  // namespace

QImage ReadPictureFile(const QString& path) {
  std::string bytes;
  if (path.isEmpty() || !ReadPictureBytes(path.toStdString(), bytes)) return {};
  return DecodePicture(QByteArray::fromStdString(bytes));
}

QImage FindAndReadPicture(const QString& pic, const PictureFolders& folders) {
  const std::string found = FindPictureFile(pic.toStdString(), folders.problem.toStdString(),
                                            folders.documents.toStdString());
  return ReadPictureFile(QString::fromStdString(found));
}

QImage DecodePicture(const QByteArray& bytes) {
  QByteArray data = bytes;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAllocationLimit(kPictureMegabytes);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  // The header's size, checked before any pixel is allocated.
  if (size.isValid() &&
      static_cast<qint64>(size.width()) * size.height() * 4 > qint64{kPictureMegabytes} << 20)
    return {};
  return reader.read();
}

QImage ActionPicture(const QString& pic, const PictureFolders& folders, bool* usedDefault) {
  if (usedDefault) *usedDefault = false;
  QImage img = FindAndReadPicture(pic, folders);
  if (!img.isNull()) return img;
  if (usedDefault) *usedDefault = true;
  if (!folders.settings.isEmpty()) {
    img = ReadPictureFile(QDir(folders.settings).filePath(QStringLiteral("QZimage.gif")));
    if (!img.isNull()) return img;
  }
  return QImage(QStringLiteral(":/images/no-picture.png"));
}

}  // namespace orv
