// SPDX-License-Identifier: MIT
// A push button with a glyph beside its caption, of one of the kinds custom,
// OK, Close or Help.
#pragma once

#include <QPixmap>
#include <QPushButton>

namespace platform {

class TBitBtn : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(TBitBtnKind Kind READ Kind WRITE setKind)
  Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
  Q_PROPERTY(QPixmap Glyph READ Glyph WRITE setGlyph)
  // The embedded glyph bitmap, by its resource name.
  Q_PROPERTY(QString GlyphResource READ GlyphResource WRITE setGlyphResource)
  Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE setNumGlyphs)
  Q_PROPERTY(int Margin READ Margin WRITE setMargin)
  Q_PROPERTY(int Spacing READ Spacing WRITE setSpacing)
  Q_PROPERTY(int ModalResult READ ModalResult WRITE setModalResult)
  Q_PROPERTY(bool Default MEMBER default_ READ Default)
  Q_PROPERTY(bool Cancel READ Cancel WRITE setCancel)
  Q_PROPERTY(int TabOrder MEMBER tabOrder_)  // the form reads it by name
  Q_PROPERTY(int FontHeight READ FontHeight WRITE setFontHeight)
  Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)

 public:
  enum TBitBtnKind { bkCustom, bkOK, bkClose, bkHelp };
  Q_ENUM(TBitBtnKind)

  explicit TBitBtn(QWidget* parent = nullptr);

  TBitBtnKind Kind() const { return kind_; }
  void setKind(TBitBtnKind kind);
  QString Caption() const { return text(); }
  void setCaption(const QString& caption);
  QPixmap Glyph() const { return LoadedGlyph(); }
  void setGlyph(const QPixmap& glyph);
  QString GlyphResource() const { return glyphResource_; }
  void setGlyphResource(const QString& resource);
  int NumGlyphs() const { return numGlyphs_; }
  void setNumGlyphs(int n) {
    numGlyphs_ = n < 1 ? 1 : n;
    update();
  }
  int Margin() const { return margin_; }
  void setMargin(int margin) {
    margin_ = margin;
    update();
  }
  int Spacing() const { return spacing_; }
  void setSpacing(int spacing) {
    spacing_ = spacing;
    update();
  }
  int ModalResult() const { return modalResult_; }
  void setModalResult(int result) { modalResult_ = result; }
  bool Default() const { return default_; }
  bool Cancel() const { return cancel_; }
  void setCancel(bool isCancel) { cancel_ = isCancel; }
  int FontHeight() const;
  void setFontHeight(int height);
  QColor FontColor() const;
  void setFontColor(const QColor& color);

  // The character behind the "&" of the caption, or a null character.
  QChar Accelerator() const;
  // The rectangles of the glyph and the caption on the face, as laid out
  // from Margin and Spacing.
  QRect GlyphRect() const;
  QRect CaptionRect() const;

 signals:
  // A press of a custom, OK or Help button, told first to the button's form
  // with the button's modal result, which the form takes as its own.
  void ModalResultChosen(int result);
  // Then the same press; a Close button closes its window instead.
  void Click(QObject* Sender);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Press();
  void LayOut(QRect* glyph, QRect* caption) const;
  QPixmap EnabledImage() const;
  // The glyph, read from its resource when first drawn or asked for: a
  // button of a hidden window costs nothing for it until then.
  const QPixmap& LoadedGlyph() const;

  TBitBtnKind kind_ = bkCustom;
  mutable QPixmap glyph_;
  mutable bool glyphLoaded_ = true;
  QString glyphResource_;
  int numGlyphs_ = 1;
  int margin_ = -1;
  int spacing_ = 4;
  int modalResult_ = 0;
  bool default_ = false;
  bool cancel_ = false;
  int tabOrder_ = 0;
};

// A glyph bitmap with the colour of its bottom-left pixel made transparent.
QPixmap TransparentGlyph(const QPixmap& bitmap);

}  // namespace platform
