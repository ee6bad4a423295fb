#pragma once
// Enter and Esc of every form: the form's key preview sees each key first;
// then Enter moves the focus to the next control (a button that has the focus
// is pressed instead) and Esc to the previous one. A multi-line memo keeps
// Enter for a new line, and Esc does nothing there. The Enter that moved the
// focus reaches no control.

#include <QObject>

class Form;
class QWidget;

class EnterEscFilter : public QObject {
    Q_OBJECT
public:
    explicit EnterEscFilter(Form* form);

    // Installs one filter, owned by the form, on every control of the form.
    static EnterEscFilter* install(Form* form);
    void watch(QWidget* control);

    static bool isMemo(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form* form_;
};
