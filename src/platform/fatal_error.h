// SPDX-License-Identifier: MIT
// The fatal error box: what the program shows of an error that escapes
// start-up, before it ends with exit code 1.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace platform {

// The program's file name, without its folder: the module that the fatal
// error box names, and the application's name to the desktop. The
// application names it from the program service's path as it comes up.
void NameModule(const std::string& path);
QString ModuleFileName();

// The text of the fatal error box: the error's class, the module file, the
// code address, and the message with a full stop added when it lacks one.
QString FatalErrorText(const std::exception& error);

// Shows the fatal error box, captioned "Application Error"; with no toolkit
// to show it, its caption and text go to stderr.
void ShowFatalErrorBox(const std::exception& error);

// The box's caption and text on stderr alone, for when no box can be shown.
void PrintFatalError(const std::exception& error);

}  // namespace platform
