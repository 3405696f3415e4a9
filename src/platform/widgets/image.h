// SPDX-License-Identifier: MIT
// An image control showing an icon picture on its parent.
#pragma once

#include <QIcon>
#include <QWidget>

namespace platform {

class TImage : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QIcon Picture READ Picture WRITE setPicture)
  // The embedded picture, by its resource name.
  Q_PROPERTY(QString PictureResource READ PictureResource WRITE setPictureResource)
  Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)

 public:
  explicit TImage(QWidget* parent = nullptr);

  QIcon Picture() const;
  void setPicture(const QIcon& picture);
  QString PictureResource() const { return pictureResource_; }
  void setPictureResource(const QString& resource);
  // Stretching fits a bitmap to the control; an icon keeps its own size, so
  // for the pictures the windows show it changes nothing.
  bool Stretch() const { return stretch_; }
  void setStretch(bool stretch) { stretch_ = stretch; }

  // Where the icon is drawn: the system's icon size, from the top-left corner.
  QRect PictureRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The picture of a resource is read when first drawn or asked for: the
  // image of a hidden window costs nothing until then.
  mutable QIcon picture_;
  mutable bool pictureLoaded_ = true;
  QString pictureResource_;
  bool stretch_ = false;
};

}  // namespace platform
