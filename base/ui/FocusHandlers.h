#pragma once
// The enter and exit handlers of a form's controls, dispatched from the focus
// events as the original's OnEnter/OnExit: a control is entered when it takes
// the focus from another control of the form and left when the focus moves on
// to another control. A window losing or regaining the activation (a message
// box, another form) and a pop-up list neither enter nor leave a control.
// Focus changes made while a handler runs start no other handler.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class FocusHandlers : public QObject {
    Q_OBJECT
public:
    explicit FocusHandlers(QWidget* form);

    void onEnter(QWidget* control, std::function<void()> handler);
    void onExit(QWidget* control, std::function<void()> handler);

    // Watches every control of the form (called once the controls exist).
    void watchAll();
    void watch(QWidget* control);

    // Nobody has entered: the next control that takes the focus is entered.
    void reset();
    QWidget* current() const { return current_; }

    // "The focus returns to the field": a queued setFocus, after the handler
    // that asks for it has finished.
    static void returnFocus(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(const QHash<QWidget*, std::function<void()>>& table, QWidget* control);
    void focusIn(QWidget* control, bool activation);
    void focusOut(QWidget* control, bool activation);

    QWidget* form_;
    QHash<QWidget*, std::function<void()>> enter_;
    QHash<QWidget*, std::function<void()>> exit_;
    QPointer<QWidget> current_;   // the control entered last
    bool left_ = false;           // its exit handler has run
    bool running_ = false;
};
