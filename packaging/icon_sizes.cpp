// Turns the program's 32 x 32 pixel-art icon into the PNG sizes a desktop's
// icon theme asks for. The art is drawn pixel by pixel and smoothing would
// only blur it, so no size mixes colours: a larger size repeats each pixel
// (nearest neighbour), a smaller one keeps the colour that most pixels of each
// block have.
//
//   icon_sizes ICON.xpm OUTPUT_FOLDER NAME SIZE...
//
// writes OUTPUT_FOLDER/SIZExSIZE/apps/NAME.png for each SIZE.
#include <QDir>
#include <QImage>
#include <QMap>
#include <QString>
#include <algorithm>
#include <cstdio>

namespace {

// Which of two colours a block keeps when as many of its pixels have each:
// an opaque one before a transparent one, the darker before the lighter, so
// that a one-pixel outline survives halving on every side.
bool Outranks(QRgb a, QRgb b) {
  if (qAlpha(a) != qAlpha(b)) return qAlpha(a) > qAlpha(b);
  return qGray(a) < qGray(b);
}

QRgb BlockColour(const QImage& art, int left, int top, int right, int bottom) {
  QMap<QRgb, int> counts;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) ++counts[art.pixel(x, y)];
  QRgb best = 0;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most || (it.value() == most && Outranks(it.key(), best))) {
      best = it.key();
      most = it.value();
    }
  }
  return best;
}

QImage Scaled(const QImage& art, int size) {
  QImage result(size, size, QImage::Format_ARGB32);
  const int w = art.width(), h = art.height();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The art's pixels that this one covers: one or more of them.
      const int left = x * w / size, top = y * h / size;
      const int right = std::max(left + 1, (x + 1) * w / size);
      const int bottom = std::max(top + 1, (y + 1) * h / size);
      result.setPixel(x, y, BlockColour(art, left, top, right, bottom));
    }
  }
  return result;
}

int Fail(const QString& message) {
  std::fprintf(stderr, "icon_sizes: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5)
    return Fail(QStringLiteral("usage: icon_sizes ICON.xpm OUTPUT_FOLDER NAME SIZE..."));
  const QString source = QString::fromLocal8Bit(argv[1]);
  const QDir output(QString::fromLocal8Bit(argv[2]));
  const QString name = QString::fromLocal8Bit(argv[3]);

  QImage art(source);
  if (art.isNull()) return Fail(QStringLiteral("cannot read %1").arg(source));
  // Transparent pixels of the art must stay transparent in every size.
  art = art.convertToFormat(QImage::Format_ARGB32);

  for (int i = 4; i < argc; ++i) {
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
    if (!ok || size <= 0) return Fail(QStringLiteral("not a size: %1").arg(argv[i]));
    const QString folder = QStringLiteral("%1x%1/apps").arg(size);
    if (!output.mkpath(folder)) return Fail(QStringLiteral("cannot make %1").arg(folder));
    const QString file = output.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    if (!Scaled(art, size).save(file, "PNG"))
      return Fail(QStringLiteral("cannot write %1").arg(file));
  }
  return 0;
}
