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

    // Runs fn, showing any error in one box; false when it failed.
    static bool guarded(const std::function<void()>& fn);
};
