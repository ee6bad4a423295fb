/*
 * Keeps one live form per class name, built by a registered factory, and shows forms through a
 * replaceable runner. A lookup returns the stored form, or else calls the factory and stores what
 * it built. The list owns its forms and its order follows creation, which the teardown relies on.
 * Closing a form that frees itself takes it off the list, so the next lookup builds a new one.
 */
#include "base/ui/FormRegistry.h"

#include <QHash>
#include <memory>
#include <vector>

namespace {

class ExecRunner : public FormRunner {
public:
    int run(Form& form) override { return form.exec(); }
};

struct Registry {
    QHash<QString, Forms::Factory> factories;
    std::vector<std::pair<QString, std::unique_ptr<Form>>> forms;   // in order of creation

    Form* find(const QString& name) const
    {
        for (const auto& [n, f] : forms)
            if (n == name)
                return f.get();
        return nullptr;
    }
};

Registry& registry()
{
    // Built at the first call, so classes can be registered while other static objects are still
    // being initialised.
    static Registry r;
    return r;
}

ExecRunner g_exec;
FormRunner* g_runner = nullptr;

} // namespace

namespace Forms {

void registerClass(const QString& className, Factory factory)
{
    // Replacing or removing a factory leaves a form already created in place; get() goes on
    // returning it.
    if (!factory)
        registry().factories.remove(className);
    else
        registry().factories.insert(className, std::move(factory));
}

Factory factory(const QString& className)
{
    return registry().factories.value(className);
}

Form* get(const QString& className)
{
    Registry& r = registry();
    if (Form* f = r.find(className))
        return f;
    auto it = r.factories.find(className);
    if (it == r.factories.end())
        return nullptr;
    // The form is stored only after its constructor has returned, so forms that the constructor
    // itself obtains through get() come earlier in the list.
    std::unique_ptr<Form> form(it.value()());
    Form* raw = form.get();
    r.forms.emplace_back(className, std::move(form));
    return raw;
}

bool exists(const QString& className)
{
    return registry().find(className) != nullptr;
}

bool isRegistered(const QString& className)
{
    return registry().factories.contains(className);
}

QStringList registeredClasses()
{
    QStringList names = registry().factories.keys();
    names.sort();
    return names;
}

int showModal(Form& form, const std::function<void(Form&)>& afterClose)
{
    int result = (g_runner ? *g_runner : static_cast<FormRunner&>(g_exec)).run(form);
    if (afterClose)
        afterClose(form);
    if (form.freeOnClose()) {
        // The search goes by address: a form the registry does not own is left alone, even when it
        // asks to be freed.
        auto& forms = registry().forms;
        for (auto it = forms.begin(); it != forms.end(); ++it)
            if (it->second.get() == &form) {
                // the opener may still be inside a handler of this form
                it->second.release()->deleteLater();
                forms.erase(it);
                break;
            }
    }
    return result;
}

FormRunner* installRunner(FormRunner* runner)
{
    // Only the pointer is kept; the caller owns the runner and must keep it alive while it is
    // installed.
    FormRunner* old = g_runner;
    g_runner = runner;
    return old;
}

void destroyAll()
{
    auto& forms = registry().forms;
    // the last created first: a form may hold on to the ones it opened
    while (!forms.empty())
        forms.pop_back();
}

} // namespace Forms
