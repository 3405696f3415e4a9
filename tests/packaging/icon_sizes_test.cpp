// SPDX-License-Identifier: MIT
// The icon theme's sizes of the program's icon, as the build made them from
// the pixel art: the right size and no colour the art does not have; the art
// drawn for 16, 22 and 32 pixels as drawn; 24 the 22-pixel art on a
// transparent border; and the 32-pixel art pixel for pixel where the size is
// a multiple of it.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QString>

namespace {

QImage Art(int size) {
  const QString name =
      size == 32 ? QStringLiteral("MAINICON") : QStringLiteral("MAINICON%1").arg(size);
  QImage art(QStringLiteral(LUMEVAW_ICON_ART_DIR "/%1.xpm").arg(name));
  return art.convertToFormat(QImage::Format_ARGB32);
}

QImage Icon(int size) {
  QImage icon(QStringLiteral(LUMEVAW_ICON_THEME "/%1x%1/apps/" LUMEVAW_APP_ID ".png").arg(size));
  return icon.convertToFormat(QImage::Format_ARGB32);
}

QSet<QRgb> Colours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return colours;
}

class IconSize : public testing::TestWithParam<int> {};

TEST_P(IconSize, HasTheSizeAndOnlyTheArtsColours) {
  const int size = GetParam();
  const QImage icon = Icon(size);
  ASSERT_FALSE(icon.isNull()) << "no icon of " << size << " pixels";
  EXPECT_EQ(icon.width(), size);
  EXPECT_EQ(icon.height(), size);
  // Smoothing would mix colours, and half-transparent pixels at the edges.
  QSet<QRgb> palette;
  for (int drawn : {16, 22, 32}) {
    ASSERT_FALSE(Art(drawn).isNull()) << "no art of " << drawn << " pixels";
    palette += Colours(Art(drawn));
  }
  const QSet<QRgb> colours = Colours(icon);
  for (QRgb colour : colours) {
    EXPECT_TRUE(palette.contains(colour))
        << size << " px: colour #" << std::hex << colour << " is not in the art";
  }
}

INSTANTIATE_TEST_SUITE_P(Theme, IconSize, testing::Values(16, 22, 24, 32, 48, 64, 128, 256));

// The sizes drawn pixel by pixel, which no scaling may touch.
class IconDrawn : public testing::TestWithParam<int> {};

TEST_P(IconDrawn, IsTheArtAsDrawn) {
  const int size = GetParam();
  const QImage art = Art(size), icon = Icon(size);
  ASSERT_EQ(art.size(), QSize(size, size));
  EXPECT_EQ(icon, art);
}

INSTANTIATE_TEST_SUITE_P(Theme, IconDrawn, testing::Values(16, 22, 32));

TEST(IconSizes, TwentyFourIsTheTwentyTwoOnATransparentBorder) {
  const QImage art = Art(22), icon = Icon(24);
  ASSERT_EQ(icon.size(), QSize(24, 24));
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool border = x == 0 || y == 0 || x == 23 || y == 23;
      ASSERT_EQ(icon.pixel(x, y), border ? 0u : art.pixel(x - 1, y - 1))
          << "pixel " << x << "," << y;
    }
  }
}

// The sizes that are whole multiples of the 32-pixel art.
class IconMultiple : public testing::TestWithParam<int> {};

TEST_P(IconMultiple, RepeatsEachPixelOfTheArt) {
  const int size = GetParam();
  const QImage art = Art(32), icon = Icon(size);
  ASSERT_FALSE(icon.isNull());
  ASSERT_EQ(size % art.width(), 0);
  const int factor = size / art.width();
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      ASSERT_EQ(icon.pixel(x, y), art.pixel(x / factor, y / factor))
          << size << " px: pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Theme, IconMultiple, testing::Values(64, 128, 256));

}  // namespace
