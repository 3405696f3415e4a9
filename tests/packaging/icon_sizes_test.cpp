// The icon theme's sizes of the program's icon, as the build made them from
// the 32 x 32 pixel art: the right size, no colour the art does not have, the
// art pixel for pixel where the size is a multiple of it, and the art's black
// outline kept on both sides at 16 pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QString>
#include <optional>

namespace {

QImage Art() {
  QImage art(QStringLiteral(LUMEVAW_ICON_ART));
  return art.convertToFormat(QImage::Format_ARGB32);
}

QImage Icon(int size) {
  QImage icon(QStringLiteral(LUMEVAW_ICON_THEME "/%1x%1/apps/org.example.lumevaw.png").arg(size));
  return icon.convertToFormat(QImage::Format_ARGB32);
}

QSet<QRgb> Colours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return colours;
}

// The colours of a row's first and last opaque pixels.
std::optional<std::pair<QRgb, QRgb>> RowEnds(const QImage& image, int y) {
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x) {
    if (qAlpha(image.pixel(x, y)) == 0) continue;
    if (first < 0) first = x;
    last = x;
  }
  if (first < 0) return std::nullopt;
  return std::pair{image.pixel(first, y), image.pixel(last, y)};
}

class IconSize : public testing::TestWithParam<int> {};

TEST_P(IconSize, HasTheSizeAndOnlyTheArtsColours) {
  const int size = GetParam();
  const QImage art = Art(), icon = Icon(size);
  ASSERT_FALSE(art.isNull());
  ASSERT_FALSE(icon.isNull()) << "no icon of " << size << " pixels";
  EXPECT_EQ(icon.width(), size);
  EXPECT_EQ(icon.height(), size);
  // Smoothing would mix colours, and half-transparent pixels at the edges.
  const QSet<QRgb> palette = Colours(art);
  const QSet<QRgb> drawn = Colours(icon);
  for (QRgb colour : drawn) {
    EXPECT_TRUE(palette.contains(colour))
        << size << " px: colour #" << std::hex << colour << " is not in the art";
  }
}

INSTANTIATE_TEST_SUITE_P(Theme, IconSize, testing::Values(16, 32, 48, 64, 128, 256));

// The sizes that are whole multiples of the art's 32 pixels.
class IconMultiple : public testing::TestWithParam<int> {};

TEST_P(IconMultiple, RepeatsEachPixelOfTheArt) {
  const int size = GetParam();
  const QImage art = Art(), icon = Icon(size);
  ASSERT_FALSE(icon.isNull());
  ASSERT_EQ(size % art.width(), 0);
  const int factor = size / art.width();
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      ASSERT_EQ(icon.pixel(x, y), art.pixel(x / factor, y / factor))
          << size << " px: pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Theme, IconMultiple, testing::Values(32, 64, 128, 256));

TEST(IconSizes, HalvingKeepsTheOutlineOnBothSides) {
  const QImage art = Art(), icon = Icon(16);
  ASSERT_FALSE(icon.isNull());
  const QRgb black = qRgb(0, 0, 0);
  int outlinedRows = 0;
  for (int y = 0; y < 16; ++y) {
    auto top = RowEnds(art, 2 * y), bottom = RowEnds(art, 2 * y + 1);
    const bool outlined = top && bottom && top->first == black && top->second == black &&
                          bottom->first == black && bottom->second == black;
    if (!outlined) continue;
    ++outlinedRows;
    auto ends = RowEnds(icon, y);
    ASSERT_TRUE(ends) << "row " << y << " is empty";
    EXPECT_EQ(ends->first, black) << "row " << y << " lost its left outline";
    EXPECT_EQ(ends->second, black) << "row " << y << " lost its right outline";
  }
  EXPECT_GE(outlinedRows, 8) << "the art has no outlined book any more";
}

}  // namespace
