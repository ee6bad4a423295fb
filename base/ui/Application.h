#pragma once
// The application object: the default handler of errors that no one caught.

#include <QAbstractButton>
#include <QApplication>
#include <functional>
#include <type_traits>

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

    // Runs the receiver's member slot through guarded() whenever the sender
    // emits the signal (its arguments are dropped); the connection ends with
    // either object.
    //     Application::connectGuarded(pesquisa_, &FormPesquisa::duploClique, this, &TFrX::BuEditarClick);
    template <class Sender, class Signal, class Receiver, class Owner>
    static QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Receiver* receiver,
                                                  void (Owner::*slot)())
    {
        static_assert(std::is_base_of_v<Owner, Receiver>, "the slot must be the receiver's");
        return QObject::connect(sender, signal, receiver,
                                [receiver, slot] { guarded([receiver, slot] { (receiver->*slot)(); }); });
    }
    // The same for a button's click:
    //     Application::onClick(ui_->BuOK, this, &TFrX::BuOKClick);
    template <class Receiver, class Owner>
    static QMetaObject::Connection onClick(QAbstractButton* button, Receiver* receiver, void (Owner::*slot)())
    {
        return connectGuarded(button, &QAbstractButton::clicked, receiver, slot);
    }
};
