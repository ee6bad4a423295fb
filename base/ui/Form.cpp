#include "base/ui/Form.h"

#include "base/ui/Application.h"
#include "base/ui/EnterEscFilter.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>

Form::Form(QWidget* parent) : QDialog(parent), handlers_(this) {}

void Form::installConventions()
{
    EnterEscFilter::install(this);
    handlers_.watchAll();
    // Enter belongs to the filter: no button is a dialog's default button
    const auto buttons = findChildren<QPushButton*>();
    for (QPushButton* b : buttons) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // a tab strip's focus is not seen: Enter and Tab go past it to the fields
    for (QTabBar* t : findChildren<QTabBar*>())
        t->setFocusPolicy(Qt::NoFocus);
}

void Form::moveFocus(bool next)
{
    focusNextPrevChild(next);
}

bool Form::FormKeyDown(QWidget*, QKeyEvent*)
{
    return false;
}

void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // each showing starts with no control entered
    handlers_.reset();
    Application::guarded([this] { FormShow(); });
}

void Form::done(int result)
{
    Application::guarded([this] { FormClose(); });
    handlers_.reset();
    QDialog::done(result);
}

void Form::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close a form and Enter presses no default button
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
