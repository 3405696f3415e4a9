// SPDX-License-Identifier: MIT
// Embedded pictures.
#include "platform/widgets/pictures.h"

#include <QFile>
#include <QImage>
#include <QPixmapCache>
#include <vector>

namespace platform {

namespace {

QPixmap ReadPicture(const QString& resource) {
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // An XPM file is C source: its quoted strings, in order, are the picture.
  const QByteArray text = file.readAll();
  std::vector<QByteArray> strings;
  for (qsizetype open = text.indexOf('"'); open >= 0; open = text.indexOf('"', open + 1)) {
    const qsizetype close = text.indexOf('"', open + 1);
    if (close < 0) break;
    strings.push_back(text.mid(open + 1, close - open - 1));
    open = close;
  }
  std::vector<const char*> lines;
  lines.reserve(strings.size() + 1);
  for (const QByteArray& line : strings) lines.push_back(line.constData());
  lines.push_back(nullptr);
  return strings.empty() ? QPixmap() : QPixmap::fromImage(QImage(lines.data()));
}

}  // namespace

QPixmap LoadPicture(const QString& resource) {
  // The icon serves as the windows' icon and as the About dialog's picture:
  // it is read once.
  QPixmap picture;
  if (QPixmapCache::find(resource, &picture)) return picture;
  picture = ReadPicture(resource);
  if (!picture.isNull()) QPixmapCache::insert(resource, picture);
  return picture;
}

}  // namespace platform
