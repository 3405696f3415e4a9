// SPDX-License-Identifier: MIT
// The application object and its message loop.
#include "platform/application.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "platform/desktop/accessibility.h"
#include "platform/desktop/font_configuration.h"
#include "platform/desktop/screen_reader_start.h"
#include "platform/desktop/session.h"
#include "platform/message_box.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/pictures.h"
#include "services/errors.h"
#include "services/posix_services.h"

namespace platform {

Application* Application::instance_ = nullptr;

namespace {

constexpr int kCaptionLength = 63;

int terminationPipe[2] = {-1, -1};

// The byte only wakes the loop: when the pipe is full, one is waiting
// already and this one is dropped, never waited for.
void OnTerminationSignal(int) {
  const int savedErrno = errno;
  const char byte = 1;
  [[maybe_unused]] auto written = ::write(terminationPipe[1], &byte, 1);
  errno = savedErrno;
}

// A signal that the program was started with ignored stays ignored (a
// background job ignores Ctrl+C, nohup the end of the terminal).
void CatchUnlessIgnored(int signal, const struct sigaction& action) {
  struct sigaction inherited {};
  if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) return;
  ::sigaction(signal, &action, nullptr);
}

QPalette DesignPalette() {
  QPalette p;
  p.setColor(QPalette::Window, clBtnFace);
  p.setColor(QPalette::WindowText, clWindowText);
  p.setColor(QPalette::Button, clBtnFace);
  p.setColor(QPalette::ButtonText, clBtnText);
  p.setColor(QPalette::Base, clWindow);
  p.setColor(QPalette::Text, clWindowText);
  p.setColor(QPalette::Light, clBtnHighlight);
  p.setColor(QPalette::Midlight, clBtnFace);
  p.setColor(QPalette::Mid, clBtnShadow);
  p.setColor(QPalette::Dark, clBtnShadow);
  p.setColor(QPalette::Shadow, clBlack);
  p.setColor(QPalette::Highlight, clHighlight);
  p.setColor(QPalette::HighlightedText, clHighlightText);
  p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
  p.setColor(QPalette::ToolTipText, clBlack);
  return p;
}

// MAINICON in the sizes a window manager and a task list pick from: the art
// drawn for 16 and 22 pixels, and the 32-pixel art, also doubled. Doubling by
// whole pixels keeps the pixel art sharp.
QIcon ProgramIcon() {
  QIcon icon;
  icon.addPixmap(LoadPicture(QStringLiteral(":/MAINICON16.xpm")));
  icon.addPixmap(LoadPicture(QStringLiteral(":/MAINICON22.xpm")));
  const QPixmap art = LoadPicture(QStringLiteral(":/MAINICON.xpm"));
  icon.addPixmap(art);
  icon.addPixmap(art.scaled(art.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
  return icon;
}

QString ClassNameOf(const std::exception& error) {
  if (auto* own = dynamic_cast<const Exception*>(&error))
    return QString::fromLatin1(own->ClassName());
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
  QString result = QString::fromLatin1(status == 0 ? name : typeid(error).name());
  std::free(name);
  return result;
}

// The code address relative to the start of the module that holds it.
QString CodeAddressOf(const std::exception& error) {
  quintptr address = 0;
  if (auto* own = dynamic_cast<const Exception*>(&error)) {
    Dl_info info{};
    auto raw = reinterpret_cast<quintptr>(own->RaisedAt());
    if (raw && ::dladdr(own->RaisedAt(), &info) && info.dli_fbase) {
      address = raw - reinterpret_cast<quintptr>(info.dli_fbase);
    } else {
      address = raw;
    }
  }
  return QStringLiteral("%1").arg(address, 8, 16, QChar(u'0')).toUpper();
}

QString ModuleFileName() {
  const std::string path = ProgramPath();
  return QString::fromLocal8Bit(path.substr(path.rfind('/') + 1));
}

void ShowFatalErrorBox(const QString& text) {
  if (!qApp) {
    std::fprintf(stderr, "Application Error\n%s\n", text.toLocal8Bit().constData());
    return;
  }
  ShowMessageBox(QMessageBox::Critical, QStringLiteral("Application Error"), text,
                 {QStringLiteral("OK")});
}

// A fatal message of the toolkit while it comes up means that it could not
// open a display: the program says so in its own words and ends with code 1
// instead of the toolkit's abort.
bool startingUp = true;
QtMessageHandler toolkitHandler = nullptr;

void OnToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg && startingUp) {
    Exception error("Nenhuma tela gráfica pôde ser aberta");
    std::fprintf(stderr, "Application Error\n%s\n",
                 FatalErrorText(error).toLocal8Bit().constData());
    std::_Exit(1);
  }
  if (toolkitHandler) {
    toolkitHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

Application::Application(const char* programName) {
  static int argc = 1;
  static char* argv[] = {const_cast<char*>(programName), nullptr};
  CatchTerminationSignals();
  UseOwnFontConfiguration();
  {
    const NoSessionSideEffects outsideASession;
    qt_ = std::make_unique<QApplication>(argc, argv);
  }
  instance_ = this;
  WatchTerminationSignals();
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // The layouts' sans serif is narrow, nearer Liberation Sans than the
  // DejaVu Sans that fontconfig would pick: its labels keep their widths.
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  QApplication::setPalette(DesignPalette());
  QApplication::setWindowIcon(ProgramIcon());
  QApplication::setApplicationName(ModuleFileName());
#ifdef LUMEVAW_APP_ID
  // The name of the program's desktop entry: on Wayland its windows' app id,
  // by which a dock or task switcher finds the entry's name and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(LUMEVAW_APP_ID));
#endif
  InstallAccessibility();
  FollowScreenReaderStart();
}

Application::~Application() {
  // The windows go first, the last created first.
  while (!forms_.empty()) forms_.pop_back();
  instance_ = nullptr;
}

void Application::SetTitle(const QString& title) {
  title_ = title;
  // Names the program to the desktop (the class of its windows).
  QApplication::setApplicationName(title);
}

void Application::Adopt(std::unique_ptr<TForm> form) {
  TForm* created = form.get();
  forms_.push_back(std::move(form));
  created->Loaded();
  created->Adopted(*this, mainForm_ == nullptr);
  if (!mainForm_) {
    mainForm_ = created;
    created->winId();  // the main window's system window is made now
  }
  created->RunCreationHandler();
}

int Application::Run() {
  // Ended already, by a signal while a start-up message box was up.
  if (!mainForm_ || terminated_) return 0;
  mainForm_->Show();
  return QApplication::exec();
}

void Application::Terminate() {
  terminated_ = true;
  QCoreApplication::exit(0);
}

void Application::CatchTerminationSignals() {
  // A write to a closed pipe (stderr whose reader is gone) fails instead of
  // ending the program.
  ::signal(SIGPIPE, SIG_IGN);
  if (terminationPipe[0] < 0 &&
      ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, terminationPipe) != 0) {
    return;
  }
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  CatchUnlessIgnored(SIGINT, action);
  CatchUnlessIgnored(SIGHUP, action);
}

void Application::WatchTerminationSignals() {
  if (terminationPipe[0] < 0) return;
  auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, qt_.get());
  QObject::connect(notifier, &QSocketNotifier::activated, qt_.get(), [this] {
    char bytes[64];
    while (::read(terminationPipe[0], bytes, sizeof bytes) > 0) {
    }
    // The desktop ending the program: the main window is closed as by "Sair".
    if (mainForm_) {
      mainForm_->Close();
    } else {
      Terminate();
    }
  });
}

void Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowErrorBox(error);
  }
}

void ShowErrorBox(const std::exception& error) {
  const QString title = Application::Instance() ? Application::Instance()->Title() : QString();
  ShowMessageBox(QMessageBox::Critical, title.left(kCaptionLength),
                 QString::fromLocal8Bit(error.what()) + u'.', {QStringLiteral("OK")});
}

QString FatalErrorText(const std::exception& error) {
  QString message = QString::fromLocal8Bit(error.what());
  if (!message.endsWith(u'.')) message += u'.';
  return QStringLiteral("Exception %1 in module %2 at %3.\n%4")
      .arg(ClassNameOf(error), ModuleFileName(), CodeAddressOf(error), message);
}

int RunApplication(const char* programName, const std::function<void(Application&)>& startUp) {
  toolkitHandler = qInstallMessageHandler(OnToolkitMessage);
  try {
    Application application(programName);
    startingUp = false;
    try {
      startUp(application);
    } catch (const std::exception& error) {
      ShowFatalErrorBox(FatalErrorText(error));
      return 1;
    }
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Application Error\n%s\n",
                 FatalErrorText(error).toLocal8Bit().constData());
    return 1;
  }
}

}  // namespace platform
