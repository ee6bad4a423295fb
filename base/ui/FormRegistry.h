#pragma once
// The forms of the program: each is created on first use, kept until the
// program ends (or freed when it closes, when it says so) and shown modally.
// The modal showing goes through a runner, so tests can drive a form without
// a modal loop.

#include "base/ui/Form.h"

#include <QString>
#include <QStringList>
#include <functional>

// Shows a form modally and returns when it has closed; the dialog's result.
class FormRunner {
public:
    virtual ~FormRunner() = default;
    virtual int run(Form& form) = 0;
};

namespace Forms {

using Factory = std::function<Form*()>;

// A form class that can be opened by its class name.
void registerClass(const QString& className, Factory factory);
template <class T>
void registerClass()
{
    registerClass(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
}

// The factory registered for that class (empty when none); registering an
// empty factory removes the class (tests put back what they replaced).
Factory factory(const QString& className);

// The form of that class, created on first use; nullptr for an unknown name.
Form* get(const QString& className);
bool exists(const QString& className);
// Whether a form of that class can be opened in this build (its class is registered).
bool isRegistered(const QString& className);
// Every registered class name, sorted.
QStringList registeredClasses();

template <class T>
T& get()
{
    const QString name = QString::fromLatin1(T::staticMetaObject.className());
    if (!exists(name))
        registerClass<T>();
    return *static_cast<T*>(get(name));
}
template <class T>
bool exists()
{
    return exists(QString::fromLatin1(T::staticMetaObject.className()));
}

// Shows the form modally; afterClose runs once it has closed. A form that
// frees itself is destroyed after that.
int showModal(Form& form, const std::function<void(Form&)>& afterClose = {});

// The runner of modal showings (nullptr brings back the real one); returns the previous one.
FormRunner* installRunner(FormRunner* runner);

// Destroys every form (at the end of the program, between tests).
void destroyAll();

} // namespace Forms
