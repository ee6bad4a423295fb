#pragma once
// The pop-up menu of one or more controls: a right click on the control shows
// it, and the shortcuts of its items work while that control has the focus
// (F3 "&Localizar" on a code field).

#include <QKeySequence>
#include <QMenu>
#include <functional>

class PopupMenu : public QMenu {
    Q_OBJECT
public:
    PopupMenu(QWidget* owner, const QString& name);

    QAction* addItem(const QString& name, const QString& text, const QKeySequence& shortcut,
                     std::function<void()> handler);
    void attach(QWidget* control);

private:
    QList<QWidget*> controls_;
};
