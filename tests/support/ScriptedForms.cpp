/*
 * run() shows a form through showAndActivate(), hands it to the script at the front of the queue,
 * rejects it if it is still visible and returns its result. Calls nest: a script that opens
 * another form enters run() again, which draws on the same queue. The Drive input helpers end with
 * settle(), so a script sees the effects of one step before it takes the next.
 */
#include "ScriptedForms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

ScriptedForms::ScriptedForms() : previous_(Forms::installRunner(this)) {}

ScriptedForms::~ScriptedForms()
{
    Forms::installRunner(previous_);
    Forms::destroyAll();
    Drive::settle();
}

void ScriptedForms::showAndActivate(Form& form)
{
    form.show();
    form.raise();
    form.activateWindow();
    // a form may close itself as it is shown
    QElapsedTimer t;
    t.start();
    while (form.isVisible() && !form.isActiveWindow() && t.elapsed() < 2000)
        QTest::qWait(5);
    Drive::settle();
}

int ScriptedForms::run(Form& form)
{
    // The script may destroy the window that was active; the QPointer is then null and the
    // reactivation below is skipped.
    QPointer<QWidget> previous = QApplication::activeWindow();
    shown << form.objectName();
    form.setResult(0);
    showAndActivate(form);
    if (!scripts.empty()) {
        // Taken off the queue before it runs, so that a form opened inside it finds the next
        // script in front.
        Script s = std::move(scripts.front());
        scripts.pop_front();
        if (form.isVisible())
            s(form);
    }
    Drive::settle();
    if (form.isVisible())
        form.reject();   // the close box
    if (previous && previous->isVisible()) {
        previous->activateWindow();
        (void)QTest::qWaitForWindowActive(previous, 2000);
    }
    Drive::settle();
    return form.result();
}

namespace Drive {

void settle()
{
    // Handlers run in one pass can queue more work; the fixed count follows a short chain and
    // still ends.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void focus(QWidget* control)
{
    control->setFocus(Qt::TabFocusReason);
    settle();
}

void type(QWidget* control, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(control, char(c.unicode()));
        } else {
            // a letter with an accent, as a keyboard layout sends it
            QTest::sendKeyEvent(QTest::Press, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    settle();
}

void key(QWidget* control, Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(control, k, modifiers);
    settle();
}

void click(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

} // namespace Drive
