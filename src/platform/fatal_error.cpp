// SPDX-License-Identifier: MIT
// The fatal error box and its text.
#include "platform/fatal_error.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "platform/message_box.h"
#include "services/errors.h"

namespace platform {

namespace {

// Builds the report of an escaped error, its class, module, code address and message, and puts it
// in a box or on stderr. FatalErrorText joins the parts for both ways out. The module is the name
// last given to NameModule and is empty before that call. Errors of services::Exception bring
// their own class name and raise address; others get their demangled C++ type and address zero.
QString ClassNameOf(const std::exception& error) {
  if (auto* own = dynamic_cast<const services::Exception*>(&error))
    return QString::fromLatin1(own->ClassName());
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
  QString result = QString::fromLatin1(status == 0 ? name : typeid(error).name());
  // The demangler allocates the name with malloc; after a failure it is null, which free accepts.
  std::free(name);
  return result;
}

// The code address relative to the start of the module that holds it.
QString CodeAddressOf(const std::exception& error) {
  quintptr address = 0;
  if (auto* own = dynamic_cast<const services::Exception*>(&error)) {
    Dl_info info{};
    auto raw = reinterpret_cast<quintptr>(own->RaisedAt());
    if (raw && ::dladdr(own->RaisedAt(), &info) && info.dli_fbase) {
      // Taking off the load base makes the address the same in each run, wherever the module was
      // loaded: 0x7F0000012345 in a module at 0x7F0000000000 prints as 00012345.
      address = raw - reinterpret_cast<quintptr>(info.dli_fbase);
    } else {
      address = raw;
    }
  }
  return QStringLiteral("%1").arg(address, 8, 16, QChar(u'0')).toUpper();
}

constexpr char kCaption[] = "Application Error";

}  // namespace

namespace {
// The program's file name, as the program service told it when the
// application came up.
QString moduleFileName;
}  // namespace

void NameModule(const std::string& path) {
  // Without a slash rfind gives npos, and npos + 1 is 0: the whole path is the name.
  moduleFileName = QString::fromLocal8Bit(path.substr(path.rfind('/') + 1));
}

QString ModuleFileName() { return moduleFileName; }

QString FatalErrorText(const std::exception& error) {
  QString message = QString::fromLocal8Bit(error.what());
  if (!message.endsWith(u'.')) message += u'.';
  // One arg call fills all four places in a single pass, so a "%1" inside the message stays as it
  // is.
  return QStringLiteral("Exception %1 in module %2 at %3.\n%4")
      .arg(ClassNameOf(error), ModuleFileName(), CodeAddressOf(error), message);
}

void PrintFatalError(const std::exception& error) {
  std::fprintf(stderr, "%s\n%s\n", kCaption, FatalErrorText(error).toLocal8Bit().constData());
}

void ShowFatalErrorBox(const std::exception& error) {
  if (!qApp) {
    PrintFatalError(error);
    return;
  }
  ShowMessageBox(QMessageBox::Critical, QString::fromLatin1(kCaption), FatalErrorText(error),
                 {QStringLiteral("OK")});
}

}  // namespace platform
