#pragma once
// The base of every form: the public fields openers set and read, the
// showing and closing handlers, the key preview and the conventions of
// Enter, Esc and the enter/exit handlers of the controls.

#include "base/ui/FocusHandlers.h"

#include <QDialog>
#include <QString>

class QKeyEvent;

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    int Tag = 0;
    QString QuemChamou;
    QString CodRetorno;

    // The enter and exit handlers of this form's controls.
    FocusHandlers& focusHandlers() { return handlers_; }

    // Moves the focus to the next (or the previous) control of the tab order.
    void moveFocus(bool next);

    // The key preview: called with every key pressed in a control of the form
    // before the control sees it; true when the form handled the key.
    virtual bool FormKeyDown(QWidget* focused, QKeyEvent* event);

    // A form created anew at each opening is freed by the registry when it closes.
    bool freeOnClose() const { return freeOnClose_; }

protected:
    // Called by every form's constructor once its controls exist: installs the
    // Enter/Esc filter and the enter/exit dispatch on every control.
    void installConventions();
    void setFreeOnClose(bool on) { freeOnClose_ = on; }

    virtual void FormShow() {}
    virtual void FormClose() {}

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    FocusHandlers handlers_;
    bool freeOnClose_ = false;
};
