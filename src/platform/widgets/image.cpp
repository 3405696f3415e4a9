// SPDX-License-Identifier: MIT
// The image control.
#include "platform/widgets/image.h"

#include <QPainter>

#include "platform/widgets/pictures.h"

namespace platform {

namespace {

const QSize kIconSize(32, 32);

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {}

QIcon TImage::Picture() const {
  if (!pictureLoaded_) {
    pictureLoaded_ = true;
    picture_ = QIcon(LoadPicture(pictureResource_));
  }
  return picture_;
}

void TImage::setPicture(const QIcon& picture) {
  picture_ = picture;
  pictureLoaded_ = true;
  update();
}

void TImage::setPictureResource(const QString& resource) {
  pictureResource_ = resource;
  picture_ = QIcon();
  pictureLoaded_ = false;
  update();
}

QRect TImage::PictureRect() const { return QRect(QPoint(0, 0), kIconSize); }

void TImage::paintEvent(QPaintEvent*) {
  const QIcon picture = Picture();
  if (picture.isNull()) return;
  // Nothing else is painted: the icon's transparent parts and the rest of
  // the control show the parent.
  QPainter painter(this);
  painter.drawPixmap(PictureRect(), picture.pixmap(kIconSize, devicePixelRatio()));
}

}  // namespace platform
