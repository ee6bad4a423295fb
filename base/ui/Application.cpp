/*
 * Runs event delivery and other callables inside one try block, so an exception leaving a handler
 * becomes an error box and a false result. It also keeps a process-wide terminate flag, paired
 * with a zero-delay timer that ends an event loop started later.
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
QTimer* g_exitTimer = nullptr;   // ends a loop that had not started yet
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::terminate()
{
    g_terminated = true;
    QCoreApplication::exit(0);
    // a loop not yet running ends as soon as it starts
    if (!g_exitTimer) {
        g_exitTimer = new QTimer(qApp);
        g_exitTimer->setSingleShot(true);
        g_exitTimer->setInterval(0);
        QObject::connect(g_exitTimer, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        // The timer dies with qApp, its parent; clearing the pointer lets a later Application make
        // a new one.
        QObject::connect(g_exitTimer, &QObject::destroyed, [] { g_exitTimer = nullptr; });
    }
    g_exitTimer->start();
}

void Application::resetTerminated()
{
    g_terminated = false;
    // A shot still pending would end the next loop.
    if (g_exitTimer)
        g_exitTimer->stop();
}

bool Application::terminated()
{
    return g_terminated;
}

Application::~Application()
{
    // Runs before the QApplication base destructor, because widgets must go while the application
    // object still exists.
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
    // Stays false when the handler throws.
    bool result = false;
    guarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}
