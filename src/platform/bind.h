// SPDX-License-Identifier: MIT
// Joins a control's event to the handler of the form it lies in, through a
// connection the compiler checks: a misspelt event or handler does not build.
#pragma once

#include <QObject>
#include <type_traits>

#include "platform/error_box.h"

namespace platform {

// The handler runs inside the guard that shows the standard error box, in the
// connection itself: an error it raises stops there and never unwinds through
// the toolkit's signal dispatch, so the event's other connections still run.
template <class Control, class Form>
void Bind(std::type_identity_t<Control>* control, void (Control::*event)(QObject*),
          std::type_identity_t<Form>* form, void (Form::*handler)(QObject*)) {
  QObject::connect(control, event, form, [form, handler](QObject* sender) noexcept {
    Guard([&] { (form->*handler)(sender); });
  });
}

}  // namespace platform
