// SPDX-License-Identifier: MIT
// The application object and its message loop.
#include "platform/application.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "build_facts.h"
#include "platform/desktop/accessibility.h"
#include "platform/desktop/font_configuration.h"
#include "platform/desktop/screen_reader_start.h"
#include "platform/desktop/session.h"
#include "platform/desktop/termination_signals.h"
#include "platform/desktop/window_centring.h"
#include "platform/fatal_error.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/memo.h"
#include "platform/widgets/pictures.h"
#include "services/errors.h"
#include "services/services.h"

namespace platform {

Application* Application::instance_ = nullptr;

namespace {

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

// A fatal message of the toolkit while it comes up means that it could not
// open a display: the program says so in its own words and ends with code 1
// instead of the toolkit's abort.
bool startingUp = true;
QtMessageHandler toolkitHandler = nullptr;

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (toolkitHandler) {
    toolkitHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

// The toolkit's messages while its application object comes up are held
// back: should it find no display, the user reads the program's own words
// alone, and not after the plugin loader's account of its search. Once it is
// up they are passed on, but for those that `dropped` tells.
class HeldToolkitMessages {
 public:
  HeldToolkitMessages() { held_ = this; }
  ~HeldToolkitMessages() { held_ = nullptr; }
  HeldToolkitMessages(const HeldToolkitMessages&) = delete;
  HeldToolkitMessages& operator=(const HeldToolkitMessages&) = delete;

  // Holds the message when messages are being held; returns whether it did.
  static bool Hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    HeldToolkitMessages* held = held_;
    if (!held) return false;
    const std::lock_guard lock(held->mutex_);
    held->messages_.push_back(
        {type, context.file, context.line, context.function, context.category, message});
    return true;
  }

  void PassOnAllBut(const std::function<bool(const QString&)>& dropped) {
    held_ = nullptr;
    const std::lock_guard lock(mutex_);
    for (const Message& m : messages_) {
      if (dropped(m.text)) continue;
      const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                       m.category.constData());
      PassOn(m.type, context, m.text);
    }
    messages_.clear();
  }

 private:
  struct Message {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function, category;
    QString text;
  };
  static inline std::atomic<HeldToolkitMessages*> held_ = nullptr;
  std::mutex mutex_;
  std::vector<Message> messages_;
};

void OnToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg && startingUp) {
    PrintFatalError(services::Exception("Nenhuma tela gráfica pôde ser aberta"));
    std::_Exit(1);
  }
  if (!HeldToolkitMessages::Hold(type, context, message)) PassOn(type, context, message);
}

// The form's controls told to the desktop glue: a text view's new text
// reaches a screen reader.
void JoinToDesktop(const TForm& form) {
  for (TMemo* view : form.findChildren<TMemo*>()) {
    QObject::connect(view, &QTextEdit::textChanged, view, [view] { TextViewChanged(view); });
  }
}

}  // namespace

Application::Application(const char* programName, services::ProgramModule& program) {
  NameModule(program.FileName());
  static int argc = 1;
  static char* argv[] = {const_cast<char*>(programName), nullptr};
  CatchTerminationSignals();
  UseOwnFontConfiguration();
  {
    const NoSessionSideEffects outsideASession;
    HeldToolkitMessages held;
    qt_ = std::make_unique<QApplication>(argc, argv);
    held.PassOnAllBut(
        [&](const QString& message) { return outsideASession.CausedMessage(message); });
  }
  instance_ = this;
  WatchTerminationSignals(qt_.get(), [this] { TerminationSignalled(); });
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // The layouts' sans serif is narrow, nearer Liberation Sans than the
  // DejaVu Sans that fontconfig would pick: its labels keep their widths.
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  QApplication::setPalette(DesignPalette());
  QApplication::setWindowIcon(ProgramIcon());
  QApplication::setApplicationName(ModuleFileName());
  // The name of the program's desktop entry: on Wayland its windows' app id,
  // by which a dock or task switcher finds the entry's name and icon.
  QGuiApplication::setDesktopFileName(QString::fromLatin1(build_facts::kAppId));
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
  auto centring = std::make_unique<WindowCentring>(*created, lastFrame_);
  QObject::connect(created, &TForm::FirstShowingCentred, centring.get(),
                   &WindowCentring::CentreAtFirstShowing);
  forms_.push_back({std::move(form), std::move(centring)});
  JoinToDesktop(*created);
  created->Loaded();
  created->SetMainForm(mainForm_ == nullptr);
  if (!mainForm_) {
    mainForm_ = created;
    created->winId();  // the main window's system window is made now
    QObject::connect(created, &TForm::MainFormClosed, created, [this] { Terminate(); });
  } else {
    // The main window takes over from a form closed while it was active.
    QObject::connect(created, &TForm::HiddenWhileActive, created, [this] {
      if (mainForm_->isVisible()) mainForm_->activateWindow();
    });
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

void Application::TerminationSignalled() {
  // The desktop ending the program: the main window is closed as by "Sair".
  if (mainForm_) {
    mainForm_->Close();
  } else {
    Terminate();
  }
}

int RunApplication(const char* programName, services::ProgramModule& program,
                   const std::function<void(Application&)>& startUp) {
  toolkitHandler = qInstallMessageHandler(OnToolkitMessage);
  try {
    Application application(programName, program);
    startingUp = false;
    try {
      startUp(application);
    } catch (const std::exception& error) {
      ShowFatalErrorBox(error);
      return 1;
    }
    return 0;
  } catch (const std::exception& error) {
    PrintFatalError(error);
    return 1;
  }
}

}  // namespace platform
