// The guarded connections of the application object: a slot runs on its
// signal, its error is shown in one box and goes no further, and the
// connection ends with the receiver.

#include "ScriptedDialogs.h"
#include "base/ui/Application.h"

#include <QAction>
#include <QPushButton>
#include <memory>
#include <stdexcept>
#include <gtest/gtest.h>

namespace {

class Alvo : public QObject {
public:
    int vezes = 0;
    bool falha = false;
    void clicou()
    {
        ++vezes;
        if (falha)
            throw std::runtime_error("Falhou ao gravar.");
    }
};

// a slot declared in a base class of the receiver
class AlvoDerivado : public Alvo {};

TEST(Application, AClickRunsTheMemberSlotAndItsErrorIsShownInOneBox)
{
    ScriptedDialogs dialogs;
    QPushButton botao;
    Alvo alvo;
    Application::onClick(&botao, &alvo, &Alvo::clicou);
    botao.click();
    EXPECT_EQ(alvo.vezes, 1);
    EXPECT_TRUE(dialogs.messages.empty());

    alvo.falha = true;
    botao.click();   // the error stops at the slot
    EXPECT_EQ(alvo.vezes, 2);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Falhou ao gravar.")});
}

TEST(Application, AnySignalReachesASlotOfTheReceiversBaseClassUntilTheReceiverGoes)
{
    ScriptedDialogs dialogs;
    QAction acao;
    auto alvo = std::make_unique<AlvoDerivado>();
    Application::connectGuarded(&acao, &QAction::triggered, alvo.get(), &Alvo::clicou);
    acao.trigger();
    EXPECT_EQ(alvo->vezes, 1);
    alvo.reset();
    acao.trigger();   // no receiver: nothing runs
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace
