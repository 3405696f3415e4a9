// SPDX-License-Identifier: MIT
// A panel: a rectangle in its colour with an outer and an inner bevel.
#pragma once

#include <QWidget>

namespace platform {

class TPanel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(TPanelBevel BevelOuter READ BevelOuter WRITE setBevelOuter)
  Q_PROPERTY(TPanelBevel BevelInner READ BevelInner WRITE setBevelInner)
  Q_PROPERTY(int BevelWidth READ BevelWidth WRITE setBevelWidth)
  Q_PROPERTY(QColor Color READ Color WRITE setColor)
  Q_PROPERTY(int TabOrder MEMBER tabOrder_)  // the form reads it by name

 public:
  enum TPanelBevel { bvNone, bvLowered, bvRaised };
  Q_ENUM(TPanelBevel)

  explicit TPanel(QWidget* parent = nullptr);

  TPanelBevel BevelOuter() const { return outer_; }
  void setBevelOuter(TPanelBevel bevel) {
    outer_ = bevel;
    update();
  }
  TPanelBevel BevelInner() const { return inner_; }
  void setBevelInner(TPanelBevel bevel) {
    inner_ = bevel;
    update();
  }
  int BevelWidth() const { return bevelWidth_; }
  void setBevelWidth(int width) {
    bevelWidth_ = width;
    update();
  }
  QColor Color() const;
  void setColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TPanelBevel outer_ = bvRaised;
  TPanelBevel inner_ = bvNone;
  int bevelWidth_ = 1;
  int tabOrder_ = 0;
};

}  // namespace platform
