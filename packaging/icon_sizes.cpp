// SPDX-License-Identifier: MIT
// Turns the program's pixel-art icons into the PNG sizes a desktop's icon
// theme asks for. Each size takes the largest art no larger than itself: the
// art itself at its own size, the art centred on a transparent square when
// the size is only a little larger (24 from 22), and otherwise the art with
// each pixel repeated (nearest neighbour: 64 from 32, 48 from 32). The art is
// drawn pixel by pixel, and smoothing would only blur it, so no size mixes
// colours.
//
//   icon_sizes ART.xpm[,ART.xpm...] OUTPUT_FOLDER NAME SIZE...
//
// writes OUTPUT_FOLDER/SIZExSIZE/apps/NAME.png for each SIZE.
#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Up to this much larger than the art, a size shows the art unscaled.
constexpr double kLargestPadding = 1.25;

QImage Sized(const QImage& art, int size) {
  const int artSize = art.width();
  if (size == artSize) return art;
  if (size < artSize * kLargestPadding) {
    QImage result(size, size, QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    const int offset = (size - artSize) / 2;
    for (int y = 0; y < artSize; ++y)
      for (int x = 0; x < artSize; ++x) result.setPixel(x + offset, y + offset, art.pixel(x, y));
    return result;
  }
  return art.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

int Fail(const QString& message) {
  std::fprintf(stderr, "icon_sizes: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5)
    return Fail(
        QStringLiteral("usage: icon_sizes ART.xpm[,ART.xpm...] OUTPUT_FOLDER NAME SIZE..."));
  const QDir output(QString::fromLocal8Bit(argv[2]));
  const QString name = QString::fromLocal8Bit(argv[3]);

  std::vector<QImage> arts;
  for (const QString& source : QString::fromLocal8Bit(argv[1]).split(u',')) {
    QImage art(source);
    if (art.isNull()) return Fail(QStringLiteral("cannot read %1").arg(source));
    if (art.width() != art.height()) return Fail(QStringLiteral("%1 is not square").arg(source));
    // Transparent pixels of the art must stay transparent in every size.
    arts.push_back(art.convertToFormat(QImage::Format_ARGB32));
  }
  std::sort(arts.begin(), arts.end(),
            [](const QImage& a, const QImage& b) { return a.width() < b.width(); });

  for (int i = 4; i < argc; ++i) {
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
    if (!ok || size < arts.front().width())
      return Fail(
          QStringLiteral("not a size that the art makes: %1").arg(QString::fromLocal8Bit(argv[i])));
    const QImage* art = &arts.front();
    for (const QImage& candidate : arts)
      if (candidate.width() <= size) art = &candidate;
    const QString folder = QStringLiteral("%1x%1/apps").arg(size);
    if (!output.mkpath(folder)) return Fail(QStringLiteral("cannot make %1").arg(folder));
    const QString file = output.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    if (!Sized(*art, size).save(file, "PNG"))
      return Fail(QStringLiteral("cannot write %1").arg(file));
  }
  return 0;
}
