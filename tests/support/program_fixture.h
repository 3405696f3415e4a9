// SPDX-License-Identifier: MIT
// Runs the program in the test's own process on Qt's offscreen platform:
// the application object, both windows, a verse file in a scratch folder
// beside a pretend program file, a pinned clock, and a watcher that answers
// every message box as a user would and remembers what it showed.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "T2_1.h"
#include "T2_2.h"
#include "platform/application.h"
#include "platform/warning_box.h"
#include "platform/widgets/bitbtn.h"
#include "platform/widgets/memo.h"
#include "platform/widgets/panel.h"
#include "support/verse_fixtures.h"

// Qt's strings in test messages.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '{';
  for (const QString& text : list) PrintTo(text, os), *os << ' ';
  *os << '}';
}

namespace fixtures {

struct ShownBox {
  QString title, text;
  QMessageBox::Icon icon;
  QStringList buttons;
  bool mainWindowVisible;
  bool applicationModal;
};

// Answers each message box when it comes up by pressing its first button.
class BoxWatcher : public QObject {
 public:
  std::vector<ShownBox> shown;
  std::vector<ShownBox>* alsoInto = nullptr;
  std::function<void(QMessageBox*)> whileShown;  // runs before the answer

  explicit BoxWatcher(QObject* parent = nullptr) : QObject(parent) {
    qApp->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box && event->type() == QEvent::Show) {
      QStringList buttons;
      for (auto* button : box->buttons()) buttons << button->text();
      shown.push_back({box->windowTitle(), box->text(), box->icon(), buttons,
                       Form1 && Form1->isVisible(), box->windowModality() == Qt::ApplicationModal});
      if (alsoInto) alsoInto->push_back(shown.back());
      QTimer::singleShot(0, box, [this, box] {
        if (whileShown) whileShown(box);
        box->buttons().constFirst()->click();
      });
    }
    return false;
  }
};

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    program.path = dir.File("LUMEVAW.EXE");
    application = std::make_unique<platform::Application>("LUMEVAW.EXE", program);
    watcher = std::make_unique<BoxWatcher>();
  }
  void TearDown() override {
    watcher.reset();
    application.reset();
    Form1 = nullptr;
    AboutBox = nullptr;
  }

  void WriteVerses(const std::string& bytes) { dir.Write("LUMEVAW.TXT", bytes); }
  std::string VerseFileName() const { return dir.File("LUMEVAW.TXT"); }

  // Start-up up to the loop: the title, then both windows.
  void CreateWindows() {
    application->SetTitle(QStringLiteral("Lumeva For Windows"));
    application->CreateForm(Form1);
    application->CreateForm(AboutBox);
  }
  // Start-up with the main window shown and active, as the loop shows it.
  void Start() {
    CreateWindows();
    Form1->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  }
  // Runs the loop with `actions` as its first work; returns the loop's exit
  // code, or -1 when the program has not ended within a few seconds.
  int RunWith(const std::function<void()>& actions) {
    QTimer::singleShot(0, qApp, actions);
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(-1); });
    return application->Run();
  }

  // A key as the user types it, into the window that has the focus.
  void Type(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
  }

  ScratchDir dir;
  services::PosixFileService files;
  PinnedClock clock;
  platform::QtWarningBox warnings;
  PretendProgram program;
  ScopedVerseServices verseServices{{&files, &clock, &warnings, &program}};
  std::unique_ptr<platform::Application> application;
  std::unique_ptr<BoxWatcher> watcher;
};

}  // namespace fixtures
