// SPDX-License-Identifier: MIT
// The windows as a screen reader finds them: roles, names, the order in
// which it reads the controls, the keys the buttons name, what each window
// says of itself when it becomes active, and the notice of a new verse.
#include <QAccessible>
#include <QSignalSpy>
#include <map>

#include "platform/error_box.h"
#include "support/program_fixture.h"
#include "support/verse_files.h"

namespace {

using fixtures::ProgramTest;
using fixtures::Verse;
using fixtures::VerseFileBytes;

QAccessibleInterface* Accessible(QObject* object) {
  QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
  EXPECT_NE(found, nullptr) << object->objectName().toStdString();
  return found;
}

QString Name(QObject* object) { return Accessible(object)->text(QAccessible::Name); }

// A verse file of one verse: reference "Ref 1", then `text`.
std::string OneVerse(const std::string& text) { return VerseFileBytes({Verse(1, text)}); }

// The objects behind a container's accessible children, in their order; each
// child knows its place and its parent.
QObjectList Children(QObject* container) {
  QAccessibleInterface* parent = Accessible(container);
  QObjectList children;
  for (int i = 0; i < parent->childCount(); ++i) {
    QAccessibleInterface* child = parent->child(i);
    EXPECT_EQ(parent->indexOfChild(child), i);
    EXPECT_EQ(child->parent()->object(), container);
    children << child->object();
  }
  return children;
}

TEST_F(ProgramTest, TheMainWindowIsAFrameTheAboutDialogADialogAndTheBoxesAlerts) {
  WriteVerses(OneVerse("Deus e amor."));
  Start();
  EXPECT_EQ(Accessible(Form1)->role(), QAccessible::Window);  // a frame to screen readers
  EXPECT_EQ(Name(Form1), QStringLiteral("Lumeva For Windows"));
  EXPECT_EQ(Accessible(AboutBox)->role(), QAccessible::Dialog);
  EXPECT_EQ(Name(AboutBox), QStringLiteral("About"));

  std::vector<QAccessible::Role> boxes;
  watcher->whileShown = [&](QMessageBox* box) { boxes.push_back(Accessible(box)->role()); };
  ::unlink(VerseFileName().c_str());
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);            // the missing-file warning
  platform::Guard([] { throw std::runtime_error("Falhou"); });  // the error box
  EXPECT_EQ(boxes, (std::vector{QAccessible::AlertMessage, QAccessible::AlertMessage}));
}

TEST_F(ProgramTest, EveryControlHasItsRoleAndAPortugueseName) {
  WriteVerses(OneVerse("Deus e amor."));
  Start();
  const struct {
    QObject* control;
    QAccessible::Role role;
    const char* name;
  } cases[] = {
      {Form1->Memo1, QAccessible::EditableText, "Versículo"},
      {Form1->BitBtn1, QAccessible::Button, "Outro"},
      {Form1->BitBtn3, QAccessible::Button, "Sobre"},
      {Form1->BitBtn2, QAccessible::Button, "Sair"},
      {AboutBox->ProgramIcon, QAccessible::Graphic, "Ícone do Lumeva For Windows"},
      {AboutBox->Label1, QAccessible::StaticText, "Lumeva For Windows"},
      {AboutBox->Label3, QAccessible::StaticText, "E-mail: lumeva@example.org"},
      {AboutBox->OKButton, QAccessible::Button, "OK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control->objectName().toStdString());
    EXPECT_EQ(Accessible(c.control)->role(), c.role);
    EXPECT_EQ(Name(c.control), QString::fromUtf8(c.name));
  }
  auto* icon = Accessible(AboutBox->ProgramIcon)->imageInterface();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->imageSize(), QSize(32, 32));
}

TEST_F(ProgramTest, ControlsAreReadTopToBottomAndLeftToRight) {
  WriteVerses(OneVerse("Deus e amor."));
  Start();
  EXPECT_EQ(Children(Form1),
            (QObjectList{Form1->Panel1, Form1->BitBtn1, Form1->BitBtn3, Form1->BitBtn2}));
  EXPECT_EQ(Children(Form1->Panel1), QObjectList{Form1->Memo1});
  EXPECT_EQ(Children(AboutBox), (QObjectList{AboutBox->Panel1, AboutBox->OKButton}));
  auto* a = AboutBox;
  EXPECT_EQ(Children(a->Panel1),
            (QObjectList{a->ProgramIcon, a->Label1, a->Version, a->ProductName, a->Label4,
                         a->Label5, a->Label6, a->Label7, a->Label8, a->Label2, a->Label3}));
}

TEST_F(ProgramTest, AButtonNamesOnlyTheKeyThatPressesIt) {
  WriteVerses(OneVerse("Deus e amor."));
  Start();
  const struct {
    platform::TBitBtn* button;
    QString key;
    Qt::Key letter;  // typed with Alt, it must press this button alone
  } cases[] = {
      {Form1->BitBtn1, QStringLiteral("Alt+O"), Qt::Key_O},
      {Form1->BitBtn3, QString(), Qt::Key_unknown},  // its O reaches Outro first
      {AboutBox->OKButton, QStringLiteral("Enter"), Qt::Key_unknown},
      {Form1->BitBtn2, QStringLiteral("Alt+S"), Qt::Key_S},  // last: it ends the program
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button->objectName().toStdString());
    QAccessibleInterface* button = Accessible(c.button);
    EXPECT_EQ(button->text(QAccessible::Accelerator), c.key);
    const QStringList bindings =
        button->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(bindings, c.key.isEmpty() ? QStringList() : QStringList(c.key));
    if (c.letter == Qt::Key_unknown) continue;
    std::map<QObject*, std::unique_ptr<QSignalSpy>> spies;
    for (auto* b : {Form1->BitBtn1, Form1->BitBtn2, Form1->BitBtn3}) {
      spies[b] = std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked);
    }
    Type(Form1, c.letter, Qt::AltModifier);
    for (auto& [b, spy] : spies) {
      EXPECT_EQ(spy->count(), b == c.button ? 1 : 0) << b->objectName().toStdString();
    }
  }
}

TEST_F(ProgramTest, TheButtonsPressActionPressesIt) {
  WriteVerses(OneVerse("Deus e amor."));
  Start();
  Accessible(Form1->BitBtn3)
      ->actionInterface()
      ->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(AboutBox->isVisible());
}

TEST_F(ProgramTest, EachWindowIsDescribedByTheTextItShowsInReadingOrder) {
  WriteVerses(OneVerse("Deus e amor."));
  Start();
  EXPECT_EQ(Accessible(Form1)->text(QAccessible::Description),
            QStringLiteral("Deus e amor. Ref 1"));
  WriteVerses(OneVerse("Amai-vos uns aos outros."));
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(Accessible(Form1)->text(QAccessible::Description),
            QStringLiteral("Amai-vos uns aos outros. Ref 1"));

  EXPECT_EQ(
      Accessible(AboutBox)->text(QAccessible::Description),
      QStringList({QStringLiteral("Lumeva For Windows"), QStringLiteral("Versão 1.01 - © 1996"),
                   QStringLiteral("Aurivel - Mensagens Diárias"),
                   QStringLiteral("Você pode acrescentar mais versículos,"),
                   QStringLiteral("bastanto editar o arquivo LUMEVAW.TXT."),
                   QStringLiteral("Coloque o versículo em uma única linha,"),
                   QStringLiteral("e altere a primeira linha do texto, indicando"),
                   QStringLiteral("a nova quantidade de versículos."),
                   QStringLiteral("Autor: Equipe Lumeva"),
                   QStringLiteral("E-mail: lumeva@example.org")})
          .join(u'\n'));
  // The labels belong to that description, so a reader does not read them
  // a second time on their own.
  const auto relations = Accessible(AboutBox->Label3)->relations(QAccessible::Label);
  ASSERT_EQ(relations.size(), 1);
  EXPECT_EQ(relations[0].first->object(), AboutBox);
}

// The text of the notice the main window holds for a screen reader (its
// last accessible child), or nothing.
QString Notice() {
  QAccessibleInterface* form = Accessible(Form1);
  QAccessibleInterface* last = form->child(form->childCount() - 1);
  if (last->role() != QAccessible::Notification) return QString();
  EXPECT_EQ(last->parent(), form);
  return last->text(QAccessible::Name);
}

// With a screen reader listening: a notice tells the new verse once the
// handler has returned, while the focus stays on the button that had it.
// The window's own text needs none: at start-up, and while the main window
// is not active, it is told when the window becomes active.
TEST_F(ProgramTest, ANewVerseInTheActiveWindowIsToldInANotice) {
  QAccessible::setActive(true);
  WriteVerses(OneVerse("Deus e amor."));
  Start();
  QCoreApplication::processEvents();
  EXPECT_EQ(Notice(), QString()) << "at start-up";
  const int controls = Accessible(Form1)->childCount();

  for (const char* verse : {"Amai-vos uns aos outros.", "Alegrai-vos sempre."}) {
    WriteVerses(OneVerse(verse));
    const QString before = Notice();
    QStringList whileWriting;
    auto watch = QObject::connect(Form1->Memo1, &QTextEdit::textChanged, Form1->Memo1,
                                  [seen = &whileWriting] { *seen << Notice(); });
    Type(Form1, Qt::Key_O);
    QObject::disconnect(watch);
    QCoreApplication::processEvents();
    EXPECT_EQ(whileWriting, QStringList(whileWriting.size(), before)) << "while the handler writes";
    EXPECT_FALSE(whileWriting.isEmpty());
    EXPECT_EQ(Notice(), QString::fromUtf8(verse) + QStringLiteral(" Ref 1"));
    EXPECT_EQ(QApplication::focusWidget(), Form1->BitBtn2);
  }
  EXPECT_EQ(Accessible(Form1)->childCount(), controls + 1) << "one notice, the latest";

  AboutBox->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(AboutBox));
  WriteVerses(OneVerse("Orai sem cessar."));
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Notice(), QStringLiteral("Alegrai-vos sempre. Ref 1"))
      << "no notice: the main window is not active";
  EXPECT_EQ(Accessible(Form1)->text(QAccessible::Description),
            QStringLiteral("Orai sem cessar. Ref 1"));
  QAccessible::setActive(false);
}

// Without a screen reader nothing is built for one.
TEST_F(ProgramTest, WithoutAScreenReaderNoNoticeIsMade) {
  ASSERT_FALSE(QAccessible::isActive());
  WriteVerses(OneVerse("Deus e amor."));
  Start();
  const int controls = Accessible(Form1)->childCount();
  Type(Form1, Qt::Key_O);
  QCoreApplication::processEvents();
  EXPECT_EQ(Accessible(Form1)->childCount(), controls);
  EXPECT_EQ(Notice(), QString());
}

}  // namespace
