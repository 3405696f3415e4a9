// SPDX-License-Identifier: MIT
// What a screen reader meets of the platform's controls: the main window as
// a frame and every other form as a dialog, each described by the text it
// shows; controls in reading order; glyph buttons with the one key that
// really presses each; labels, the image; and the notices that bring a
// text view's new text to the reader while the focus stays where it is.
#pragma once

class QString;
class QWidget;

namespace platform {

class TMemo;

// Installs the accessible interfaces of the platform's controls, with the
// application object, before the first form is created. Each is a small
// object made when first asked for; notices are made only while a screen
// reader listens.
void InstallAccessibility();

// The text a form shows, in reading order: its text views and labels, one
// a line. Button captions are not part of it.
QString TextInReadingOrder(const QWidget* form);

// Joined by the application to every text view's change of text: once the
// handler that changed it has returned, a screen reader is told the view's
// new text if its window is active (an inactive one tells it when it
// becomes active).
void TextViewChanged(TMemo* view);

// Tells a running screen reader `text` on behalf of `form`, without taking
// the focus from the control that has it.
void AnnounceText(QWidget* form, const QString& text);

}  // namespace platform
