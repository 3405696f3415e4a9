// The image control.
#include "platform/image.h"

#include <QPainter>

#include "platform/pictures.h"

namespace platform {

namespace {

const QSize kIconSize(32, 32);

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPictureResource(const QString& resource) {
  pictureResource_ = resource;
  setPicture(QIcon(LoadPicture(resource)));
}

QRect TImage::PictureRect() const { return QRect(QPoint(0, 0), kIconSize); }

void TImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  // Nothing else is painted: the icon's transparent parts and the rest of
  // the control show the parent.
  QPainter painter(this);
  painter.drawPixmap(PictureRect(), picture_.pixmap(kIconSize, devicePixelRatio()));
}

}  // namespace platform
