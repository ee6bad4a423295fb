// The real message box of the dialog service, answered by a timer.

#include "base/ui/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Shows a real box and runs `answer` on it as soon as it is the active modal widget.
int respondeCaixa(int buttons, const std::function<void(QMessageBox*)>& answer)
{
    // message() blocks in the box's own event loop until it is answered, so the answer must come
    // from a timer started beforehand. The lambdas capture locals by reference, which stay alive
    // because the function does not return before the box closes.
    MessageRequest r;
    r.caption = QStringLiteral("Cheque VELT - Confirmação");
    r.text = QStringLiteral("Confirma a exclusão do registro?");
    r.icon = Dlg::Question;
    r.buttons = buttons;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopped before answering, so that no later tick answers the box a second time.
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
    watchdog.start(10000);
    return WidgetDialogs().message(r);
}

TEST(WidgetDialogs, AYesNoBoxLeftWithoutAClickIsNeverYes)
{
    // Yes may come only from a click on its button. Escape, closing the window, reject() and
    // done(0), a result that names no button, must all give No, since a confirmation left
    // unanswered must not carry out the action.
    const int yesNo = Dlg::Yes | Dlg::No;
    EXPECT_EQ(respondeCaixa(yesNo, [](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }), Dlg::Yes);
    EXPECT_EQ(respondeCaixa(yesNo, [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }), Dlg::No);
    EXPECT_EQ(respondeCaixa(yesNo, [](QMessageBox* b) {
                  // Sent straight to the box, so the test does not depend on which window has the
                  // keyboard focus.
                  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                  QApplication::sendEvent(b, &esc);
              }),
              Dlg::No);
    EXPECT_EQ(respondeCaixa(yesNo, [](QMessageBox* b) { b->close(); }), Dlg::No);
    EXPECT_EQ(respondeCaixa(yesNo, [](QMessageBox* b) { b->reject(); }), Dlg::No);
    EXPECT_EQ(respondeCaixa(yesNo, [](QMessageBox* b) { b->done(0); }), Dlg::No);
    // Without a No button the same exit gives Cancel, and with Ok alone it gives Ok, the one
    // answer there is.
    EXPECT_EQ(respondeCaixa(Dlg::Ok | Dlg::Cancel, [](QMessageBox* b) { b->reject(); }), Dlg::Cancel);
    EXPECT_EQ(respondeCaixa(Dlg::Ok, [](QMessageBox* b) { b->reject(); }), Dlg::Ok);
}

} // namespace
