/*
 * Keeps exceptions inside the application: every event passes through notify(), which runs it
 * under guarded(), and guarded() turns whatever is thrown into an error box and a false result.
 */
#include "base/ui/Application.h"

#include "base/db/DbError.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"

#include <QTimer>
#include <exception>
#include <functional>

namespace {
bool g_terminated = false;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::terminate()
{
    g_terminated = true;
    QCoreApplication::exit(0);
    // a loop not yet running ends as soon as it starts
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

bool Application::terminated()
{
    return g_terminated;
}

// The forms go here, in the body, because the QApplication base is destroyed after it and widgets
// need a living application object.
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
    // An event whose handler threw counts as not handled: result keeps its initial false.
    guarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}
