// The real message box of the dialog service, answered by a timer.

#include "base/ui/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Shows a real box and runs `answer` on it as soon as it is the active modal widget.
int respondeCaixa(int buttons, const std::function<void(QMessageBox*)>& answer)
{
    MessageRequest r;
    r.caption = QStringLiteral("Cheque VELT - Confirmação");
    r.text = QStringLiteral("Confirma a exclusão do registro?");
    r.icon = Dlg::Question;
    r.buttons = buttons;
    // message() blocks in the box's own event loop, so the timer must be running before the call;
    // it ticks inside that loop until the box is the active modal widget.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll.stop();
            answer(box);
        }
    });
    poll.start();
    QTimer watchdog;   // never hang
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(0);
    });
    // If the answer does not close the box, it is dismissed after ten seconds and the caller gets
    // the result of a dismissed box.
    watchdog.start(10000);
    return WidgetDialogs().message(r);
}

TEST(WidgetDialogs, AYesNoBoxLeftWithoutAClickIsNeverYes)
{
    const int yesNo = Dlg::Yes | Dlg::No;
    EXPECT_EQ(respondeCaixa(yesNo, [](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }), Dlg::Yes);
    EXPECT_EQ(respondeCaixa(yesNo, [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }), Dlg::No);
    // Escape, close(), reject() and done(0) all leave without a click and must give the negative
    // answer: No here, Cancel where the box has that button instead.
    EXPECT_EQ(respondeCaixa(yesNo, [](QMessageBox* b) {
                  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                  QApplication::sendEvent(b, &esc);
              }),
              Dlg::No);
    EXPECT_EQ(respondeCaixa(yesNo, [](QMessageBox* b) { b->close(); }), Dlg::No);
    EXPECT_EQ(respondeCaixa(yesNo, [](QMessageBox* b) { b->reject(); }), Dlg::No);
    EXPECT_EQ(respondeCaixa(yesNo, [](QMessageBox* b) { b->done(0); }), Dlg::No);
    EXPECT_EQ(respondeCaixa(Dlg::Ok | Dlg::Cancel, [](QMessageBox* b) { b->reject(); }), Dlg::Cancel);
    // With a single button there is no negative answer to fall back on, so dismissing gives Ok.
    EXPECT_EQ(respondeCaixa(Dlg::Ok, [](QMessageBox* b) { b->reject(); }), Dlg::Ok);
}

TEST(WidgetDialogs, ABoxStandsCentredOnTheFormItBelongsTo)
{
    QDialog form;
    form.setWindowTitle(QStringLiteral("Login"));
    form.setGeometry(700, 500, 420, 260);
    form.show();
    QApplication::setActiveWindow(&form);
    // The show and activation events have to be handled before the frame is measured and the box
    // looks for its owner.
    QCoreApplication::processEvents();
    QPoint centroCaixa, centroForm = form.frameGeometry().center();
    respondeCaixa(Dlg::Ok, [&](QMessageBox* b) {
        centroCaixa = b->frameGeometry().center();
        b->done(0);
    });
    EXPECT_LE((centroCaixa - centroForm).manhattanLength(), 4)
        << centroCaixa.x() << "," << centroCaixa.y() << " vs " << centroForm.x() << "," << centroForm.y();
    // also when no window is active: the visible form is the owner
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(Dialogs::ownerWindow(), &form);
}

TEST(WidgetDialogs, AFileOpensOnlyWhereTheDesktopHasAProgramForItsType)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QByteArray path = qgetenv("PATH");
    const QString planilha = pasta.filePath(QStringLiteral("p.xlsx"));
    QFile(planilha).open(QIODevice::WriteOnly);
    // Writes a shell script named xdg-mime into the directory that becomes the whole PATH. Its
    // body can use only shell built-ins such as echo and [, since no other program is found there.
    // The file is closed first because Linux does not run a file that is open for writing.
    auto programa = [&](const QByteArray& corpo) {
        QFile f(pasta.filePath(QStringLiteral("xdg-mime")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("#!/bin/sh\n" + corpo + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    qputenv("PATH", pasta.path().toLocal8Bit());   // no xdg-mime, no xdg-open
    const QString tipo = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    EXPECT_EQ(Dialogs::desktopHandler(tipo), QString());
    EXPECT_FALSE(WidgetDialogs().openUrl(QUrl::fromLocalFile(planilha)));
    programa("exit 0");   // xdg-mime that knows no program
    // Success with no output still means no program: the exit code alone does not count.
    EXPECT_EQ(Dialogs::desktopHandler(tipo), QString());
    EXPECT_FALSE(WidgetDialogs().openUrl(QUrl::fromLocalFile(planilha)));
    programa("exit 4");
    EXPECT_EQ(Dialogs::desktopHandler(tipo), QString());
    // The type is the third argument of the xdg-mime call, after query and default; the script
    // names a program only for this type.
    programa("[ \"$3\" = \"" + tipo.toLatin1() + "\" ] && echo libreoffice-calc.desktop");
    EXPECT_EQ(Dialogs::desktopHandler(tipo), QStringLiteral("libreoffice-calc.desktop"));
    // Restored for later tests in this process; the one ASSERT comes before the change, so its
    // early return cannot skip this.
    qputenv("PATH", path);
}

} // namespace
