// The picture of an action as the action dialog shows it: found and read
// safely (files/picture_file.h), decoded within a memory bound, and the
// default picture when any of that fails.
#pragma once

#include <QImage>
#include <QString>

namespace orv {

// Folders a picture path is looked for in, and the settings folder that may
// hold the default picture "QZimage.gif".
struct PictureFolders {
  QString problem;    // folder of the open problem file; empty for a new one
  QString documents;  // "Kestrova" in the documents folder
  QString settings;   // "Kestrova" in the local application data folder
};

// Decodes JPEG, GIF or any format Qt reads from bytes; a null image when the
// bytes are no picture or would take more memory than a picture should.
QImage DecodePicture(const QByteArray& bytes);

// The picture a path stands for (files/picture_file.h finds it), decoded;
// a null image when there is none or it cannot be read.
QImage FindAndReadPicture(const QString& pic, const PictureFolders& folders);
// The picture of the regular file at path; a null image on any failure.
QImage ReadPictureFile(const QString& path);

// The picture of path pic, else "QZimage.gif" of the settings folder, else
// the built-in placeholder. usedDefault tells which.
QImage ActionPicture(const QString& pic, const PictureFolders& folders,
                     bool* usedDefault = nullptr);

}  // namespace orv
