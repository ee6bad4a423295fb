#pragma once
// The application object: the default handler of errors that no one caught.

#include <QApplication>
#include <functional>

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;   // destroys the forms it owns
    bool notify(QObject* receiver, QEvent* event) override;

    // Asks the program to end, as the original's Application.Terminate: the
    // message loop ends at once, or does not start when it has not yet.
    static void terminate();
    static bool terminated();
    // Forgets an earlier terminate(), for a new run in the same process (tests).
    static void resetTerminated();

    // Runs fn, showing any error in one box; false when it failed.
    static bool guarded(const std::function<void()>& fn);
};
