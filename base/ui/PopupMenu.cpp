/*
 * Joins actions and controls in either order: addItem gives its action to the controls already
 * attached, attach gives a new control the existing actions. Each control needs them because a
 * widget-context shortcut works only through a widget holding the action.
 */
#include "base/ui/PopupMenu.h"

#include "base/ui/Application.h"

#include <QAction>
#include <QWidget>

PopupMenu::PopupMenu(QWidget* owner, const QString& name) : QMenu(owner)
{
    setObjectName(name);
}

QAction* PopupMenu::addItem(const QString& name, const QString& text, const QKeySequence& shortcut,
                            std::function<void()> handler)
{
    QAction* a = addAction(text);
    a->setObjectName(name);
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WidgetShortcut);
    connect(a, &QAction::triggered, this, [handler] { Application::guarded(handler); });
    for (QWidget* c : controls_)
        c->addAction(a);
    return a;
}

void PopupMenu::attach(QWidget* control)
{
    controls_ << control;
    const auto items = actions();
    for (QAction* a : items)
        control->addAction(a);
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the control's own coordinates, while popup expects screen
    // coordinates.
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint& pos) { popup(control->mapToGlobal(pos)); });
}
