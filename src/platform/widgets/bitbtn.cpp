// SPDX-License-Identifier: MIT
// The glyph button: its kinds, its face and what a press does.
#include "platform/widgets/bitbtn.h"

#include <QPainter>
#include <QStyleOptionButton>

#include "platform/widgets/colors.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/widget_fonts.h"

namespace platform {

namespace {

// Gives a push button a glyph beside its caption, with ready-made glyph, caption and modal result
// for each stock kind. setKind copies a row of these defaults into the button; the glyph's picture
// is loaded only when LayOut or EnabledImage first asks for it. Painting lets the style draw the
// bare bevel, then places glyph and caption by LayOut, which GlyphRect and CaptionRect use too. A
// click arrives at Press, which closes the window, does nothing, or emits the modal result and
// then Click, depending on the kind.
struct KindDefaults {
  const char* glyph;
  const char* caption;
  int modalResult;
  bool isDefault, isCancel;
};

KindDefaults DefaultsOf(TBitBtn::TBitBtnKind kind) {
  switch (kind) {
    case TBitBtn::bkOK:
      return {":/stock/check_mark.xpm", "OK", 1, true, false};
    case TBitBtn::bkClose:
      return {":/stock/close.xpm", "&Fechar", 0, false, false};
    case TBitBtn::bkHelp:
      return {":/stock/help.xpm", "A&juda", 0, false, false};
    case TBitBtn::bkCustom:
      break;
  }
  return {nullptr, nullptr, 0, false, false};
}

// The nearest help context number on the button or an enclosing control.
int HelpContextOf(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    // Zero stands for no context, also where the property is missing, so the search goes on to the
    // parent.
    if (int context = widget->property("HelpContext").toInt()) return context;
  }
  return 0;
}

}  // namespace

QPixmap TransparentGlyph(const QPixmap& bitmap) {
  if (bitmap.isNull()) return bitmap;
  QImage image = bitmap.toImage().convertToFormat(QImage::Format_ARGB32);
  // The bottom left pixel names the transparent colour: each pixel equal to it, wherever it lies
  // in the glyph, becomes fully transparent.
  const QRgb transparent = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (row[x] == transparent) row[x] = 0;
    }
  }
  return QPixmap::fromImage(image);
}

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
  // With autoDefault on, Qt would make a focused button in a dialog the default by itself; here
  // default_ says which one is.
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, &TBitBtn::Press);
}

void TBitBtn::setKind(TBitBtnKind kind) {
  kind_ = kind;
  KindDefaults defaults = DefaultsOf(kind);
  // bkCustom has no glyph of its own: the button keeps the glyph, glyph count and caption it has,
  // while modal result, default and cancel are still reset below.
  if (defaults.glyph) {
    setGlyphResource(QString::fromLatin1(defaults.glyph));
    numGlyphs_ = 2;
    // A caption set before the kind is kept; only an empty one takes the stock text.
    if (text().isEmpty()) setCaption(QString::fromUtf8(defaults.caption));
  }
  modalResult_ = defaults.modalResult;
  default_ = defaults.isDefault;
  cancel_ = defaults.isCancel;
  update();
}

void TBitBtn::setCaption(const QString& caption) {
  setText(caption);
  // The window dispatches accelerators itself: Qt's own mnemonics give up
  // when two buttons share a letter.
  setShortcut(QKeySequence());
  update();
}

void TBitBtn::setGlyphResource(const QString& resource) {
  glyphResource_ = resource;
  // Dropping the old picture and the flag makes LoadedGlyph fetch the new resource at its next
  // call.
  glyph_ = QPixmap();
  glyphLoaded_ = false;
  update();
}

void TBitBtn::setGlyph(const QPixmap& glyph) {
  glyph_ = TransparentGlyph(glyph);
  // Marked as loaded, so that LoadedGlyph does not replace this picture with the one of
  // glyphResource_. The glyph count stays as it was.
  glyphLoaded_ = true;
  update();
}

const QPixmap& TBitBtn::LoadedGlyph() const {
  if (!glyphLoaded_) {
    // Set whatever the load brings, so that a resource giving a null picture is not tried again at
    // each paint.
    glyphLoaded_ = true;
    glyph_ = TransparentGlyph(LoadPicture(glyphResource_));
  }
  return glyph_;
}

int TBitBtn::FontHeight() const { return platform::FontHeight(this); }
void TBitBtn::setFontHeight(int height) { platform::SetFontHeight(this, height); }
QColor TBitBtn::FontColor() const { return palette().color(QPalette::ButtonText); }
void TBitBtn::setFontColor(const QColor& color) {
  SetPaletteColor(this, QPalette::ButtonText, color);
}

QChar TBitBtn::Accelerator() const {
  const QString caption = text();
  // Stops one short of the end, so that caption[i + 1] exists and a closing "&" counts for
  // nothing. "A&juda" gives "j", and "A && &B" gives "B".
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1];
    ++i;  // "&&" is a plain "&"
  }
  return QChar();
}

void TBitBtn::Press() {
  if (kind_ == bkClose) {
    // The close kind ends here: neither ModalResultChosen nor Click is emitted.
    if (window() != this) window()->close();  // the form's close operation
    return;
  }
  // A help context would go to the help system in place of the click; the
  // program has none, so such a press does nothing.
  if (kind_ == bkHelp && HelpContextOf(this) != 0) return;
  // Sent before Click, so directly connected receivers of the result have run when the Click
  // handlers start. A result of 0 is sent too.
  emit ModalResultChosen(modalResult_);
  emit Click(this);
}

QPixmap TBitBtn::EnabledImage() const {
  const QPixmap& glyph = LoadedGlyph();
  if (glyph.isNull()) return glyph;
  // The glyph is a strip of equally wide images, the enabled one first and the disabled one
  // second. A strip 36 pixels wide with two images is cut at x = 0 or x = 18, each 18 wide.
  const int width = glyph.width() / numGlyphs_;
  const int index = isEnabled() || numGlyphs_ < 2 ? 0 : 1;
  return glyph.copy(index * width, 0, width, glyph.height());
}

void TBitBtn::LayOut(QRect* glyphRect, QRect* captionRect) const {
  // The face inside the button's frame.
  const QRect face = rect().adjusted(2, 2, -2, -2);
  const QPixmap& bitmap = LoadedGlyph();
  const QSize glyph =
      bitmap.isNull() ? QSize(0, 0) : QSize(bitmap.width() / numGlyphs_, bitmap.height());
  const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());

  int margin = margin_;
  int spacing = spacing_;
  // With only a glyph or only a caption there is nothing to keep apart, and a spacing of -1 must
  // not reach the sums below.
  if (glyph.isEmpty() || caption.isEmpty()) spacing = 0;
  // A margin or spacing of -1 means worked out here. On a face 71 wide, with a glyph of 18 and a
  // caption of 20, both at -1 give (71 - 18 - 20) / 3 = 11 for each; a fixed spacing of 4 gives a
  // margin of 29 / 2 = 14.
  if (margin == -1) {
    if (spacing == -1) {
      margin = spacing = (face.width() - glyph.width() - caption.width()) / 3;
    } else {
      margin = (face.width() - glyph.width() - spacing - caption.width()) / 2;
    }
  } else if (spacing == -1) {
    // The margin is fixed, so the caption is centred in what is left beside the glyph: with a
    // margin of 5 on that same face, rest is 48 and the spacing 14.
    const int rest = face.width() - margin - glyph.width();
    spacing = (rest - caption.width()) / 2;
  }

  const int glyphLeft = face.left() + margin;
  *glyphRect =
      QRect(QPoint(glyphLeft, face.top() + (face.height() - glyph.height() + 1) / 2), glyph);
  *captionRect = QRect(QPoint(glyphLeft + glyph.width() + spacing,
                              face.top() + (face.height() - caption.height() + 1) / 2),
                       caption);
}

QRect TBitBtn::GlyphRect() const {
  QRect glyph, caption;
  LayOut(&glyph, &caption);
  return glyph;
}

QRect TBitBtn::CaptionRect() const {
  QRect glyph, caption;
  LayOut(&glyph, &caption);
  return caption;
}

void TBitBtn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  // The focused button is the active one and is drawn with the heavier
  // frame; so is the default button while no other button has the focus.
  if (hasFocus() || (default_ && !qobject_cast<QPushButton*>(window()->focusWidget())))
    option.features |= QStyleOptionButton::DefaultButton;
  // The style must not add its own focus mark, since the dotted rectangle below shows the focus.
  option.state &= ~QStyle::State_HasFocus;
  style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

  QRect glyph, caption;
  LayOut(&glyph, &caption);
  // Glyph and caption move together by one pixel, so the face seems to sink; GlyphRect and
  // CaptionRect keep giving the unpressed places.
  if (isDown()) {
    glyph.translate(1, 1);
    caption.translate(1, 1);
  }
  painter.drawPixmap(glyph.topLeft(), EnabledImage());
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.setFont(font());
  painter.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, text());

  if (hasFocus()) {
    // The dotted focus rectangle around the caption.
    QPen dotted(palette().color(QPalette::ButtonText), 1, Qt::DotLine);
    painter.setPen(dotted);
    // A one-pixel outline falls one pixel beyond the rectangle's right and bottom edges, so 1 on
    // the right leaves the same gap as -2 on the left.
    painter.drawRect(caption.adjusted(-2, -1, 1, 1));
  }
}

}  // namespace platform
