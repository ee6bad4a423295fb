#pragma once
// The modal showing of forms for tests: a form is shown without a modal
// loop and activated, the next script runs on it (typing, clicks, keys), and
// the form is closed as by its close box when the script left it open. A
// form opened from inside a script takes the next script. Installs itself;
// on destruction brings back the previous runner and destroys every form.

#include "base/ui/FormRegistry.h"

#include <QStringList>
#include <deque>
#include <stdexcept>
#include <string>
#include <functional>

class ScriptedForms : public FormRunner {
public:
    using Script = std::function<void(Form&)>;

    ScriptedForms();
    ~ScriptedForms() override;

    // scripts, in the order of the showings
    void then(Script script) { scripts.push_back(std::move(script)); }
    template <class T>
    void then(std::function<void(T&)> script)
    {
        scripts.push_back([script](Form& f) { script(static_cast<T&>(f)); });
    }

    int run(Form& form) override;

    // Shows a form as run() does and leaves it open (the test drives it and closes it).
    static void showAndActivate(Form& form);

    QStringList shown;   // objectName of every form shown, in order
    std::deque<Script> scripts;

private:
    FormRunner* previous_;
};

// Small drivers for the scripts.
namespace Drive {
// The control of that objectName (a test failure when the form has none).
template <class W>
W* child(QObject* form, const char* name)
{
    W* w = form->findChild<W*>(QString::fromLatin1(name));
    if (!w)
        throw std::runtime_error(std::string("no control ") + name);
    return w;
}
// Gives the control the focus as a user's click or Tab would (the enter and
// exit handlers run) and lets queued work run.
void focus(QWidget* control);
// Types text into the control that has the focus of the control's window.
void type(QWidget* control, const QString& text);
void key(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void click(QWidget* button);
// Runs pending events (queued focus returns, deferred deletes).
void settle();
} // namespace Drive
