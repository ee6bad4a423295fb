/*
 * Turns Enter and Esc into focus moves on a form. install() puts one filter on the controls the
 * form has at that moment, and eventFilter() offers each key press to the form's FormKeyDown()
 * before applying its own rules. A return of true stops the key there; false lets the control have
 * it.
 */
#include "base/ui/EnterEscFilter.h"

#include "base/ui/Application.h"
#include "base/ui/Form.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

EnterEscFilter::EnterEscFilter(Form* form) : QObject(form), form_(form) {}

EnterEscFilter* EnterEscFilter::install(Form* form)
{
    auto* filter = new EnterEscFilter(form);
    const auto children = form->findChildren<QWidget*>();
    for (QWidget* w : children)
        filter->watch(w);
    return filter;
}

// A control created after install() needs its own call. Calling this twice for one control still
// leaves a single filter on it.
void EnterEscFilter::watch(QWidget* control)
{
    control->removeEventFilter(this);
    control->installEventFilter(this);
}

// Walks up the parents because keys may arrive at an inner widget of the text edit. The nearest
// text edit decides, and a read-only one does not count, so Enter and Esc move the focus there.
bool EnterEscFilter::isMemo(const QWidget* control)
{
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
            return !p->isReadOnly();
        if (auto* t = qobject_cast<const QTextEdit*>(w))
            return !t->isReadOnly();
        if (w->isWindow())
            break;
    }
    return false;
}

bool EnterEscFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control || control->window() != form_)
        return false;   // a pop-up list or another window
    auto* key = static_cast<QKeyEvent*>(event);
    bool handled = false;
    // If FormKeyDown() throws, the error is shown and handled stays false, so the key goes on to
    // the rules below.
    Application::guarded([&] { handled = form_->FormKeyDown(control, key); });
    if (handled)
        return true;
    // Shift is not in this list, so Shift+Enter acts like plain Enter.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (isMemo(control))
            return false;
        if (auto* b = qobject_cast<QPushButton*>(control)) {
            b->click();
            return true;
        }
        form_->moveFocus(true);
        return true;
    case Qt::Key_Escape:
        if (!isMemo(control))
            form_->moveFocus(false);
        return true;
    default:
        return false;
    }
}
