/*
 * Turns the focus events of a form's controls into calls of the registered enter and exit
 * handlers. The event filter passes each change to focusIn or focusOut, which update current_ and
 * left_ and then look the control up in a table through run. A control must be watched to be seen
 * here; onEnter and onExit see to that themselves, and a second handler for the same control
 * replaces the first.
 */
#include "base/ui/FocusHandlers.h"

#include "base/ui/Application.h"

#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

FocusHandlers::FocusHandlers(QWidget* form) : QObject(nullptr), form_(form) {}

void FocusHandlers::onEnter(QWidget* control, std::function<void()> handler)
{
    watch(control);
    enter_.insert(control, std::move(handler));
}

void FocusHandlers::onExit(QWidget* control, std::function<void()> handler)
{
    watch(control);
    exit_.insert(control, std::move(handler));
}

void FocusHandlers::watchAll()
{
    const auto children = form_->findChildren<QWidget*>();
    for (QWidget* w : children)
        if (w->focusPolicy() != Qt::NoFocus)
            watch(w);
}

void FocusHandlers::watch(QWidget* control)
{
    // The filter is moved to the front, so it runs before filters installed earlier on the
    // control.
    control->removeEventFilter(this);
    control->installEventFilter(this);
}

void FocusHandlers::reset()
{
    current_ = nullptr;
    left_ = false;
}

void FocusHandlers::returnFocus(QWidget* control)
{
    QPointer<QWidget> w(control);
    QTimer::singleShot(0, control, [w] {
        if (w)
            w->setFocus(Qt::OtherFocusReason);
    });
}

bool FocusHandlers::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control || control->window() != form_)
        return false;
    Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    bool activation = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    if (event->type() == QEvent::FocusIn)
        focusIn(control, activation);
    else
        focusOut(control, activation);
    return false;
}

void FocusHandlers::focusIn(QWidget* control, bool activation)
{
    if (control == current_ && !left_)
        return;   // the same control (a window regained, a pop-up closed)
    // A control still marked as not left had its exit held back by an activation change.
    QWidget* previous = (current_ && !left_) ? current_.data() : nullptr;
    current_ = control;
    left_ = false;
    // The state above is already updated, so it follows the focus even when no handler may start.
    if (running_)
        return;
    // the focus moved while the window was not active: that control was left
    if (previous && activation)
        run(exit_, previous);
    run(enter_, control);
}

void FocusHandlers::focusOut(QWidget* control, bool activation)
{
    if (activation || control != current_ || left_)
        return;
    left_ = true;
    if (running_)
        return;
    run(exit_, control);
}

void FocusHandlers::run(const QHash<QWidget*, std::function<void()>>& table, QWidget* control)
{
    auto it = table.find(control);
    if (it == table.end())
        return;
    // A copy, so the handler can replace its own table entry while it runs.
    std::function<void()> handler = it.value();
    running_ = true;
    Application::guarded(handler);
    running_ = false;
}
