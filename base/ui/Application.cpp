#include "base/ui/Application.h"

#include "base/db/DbError.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"

#include <exception>
#include <functional>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application::~Application()
{
    Forms::destroyAll();
}

bool Application::guarded(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const DbError& e) {
        Dialogs::showError(e.message());
    } catch (const std::exception& e) {
        Dialogs::showError(QString::fromUtf8(e.what()));
    } catch (...) {
        Dialogs::showError(QStringLiteral("Erro desconhecido."));
    }
    return false;
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool result = false;
    guarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}
