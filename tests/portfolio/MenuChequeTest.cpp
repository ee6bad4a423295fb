// The main window opens the cheque form from its action and its group bar item.

#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/ui/FormRegistry.h"
#include "app/RegistroForms.h"
#include "core/UnAtualiza.h"
#include "core/UnMenu.h"
#include "portfolio/UnCheque.h"

#include <QAction>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(MenuCheque, TheChequesActionAndItsGroupBarItemOpenTheChequeForm)
{
    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    TestEnv env;
    TFrMenu::esperaAoFechar = 0;
    RegistrarForms();
    env.createDm();
    AtualizarBd(false);
    {
        ScriptedForms forms;
        auto m = std::make_unique<TFrMenu>();
        m->show();
        EXPECT_TRUE(m->acao(QStringLiteral("CadCheques"))->isEnabled());
        QString quem;
        int tag = -1;
        bool focoCliente = false;
        forms.then<TFrCheque>([&](TFrCheque& f) {
            quem = f.QuemChamou;
            tag = f.Tag;
            focoCliente = Drive::child<QWidget>(&f, "EdCodCli")->hasFocus();
        });
        m->acao(QStringLiteral("CadCheques"))->trigger();
        forms.then([](Form&) {});
        Drive::click(Drive::child<QToolButton>(m.get(), "ItemCadCheques"));
        EXPECT_EQ(forms.shown, (QStringList{QStringLiteral("FrCheque"), QStringLiteral("FrCheque")}));
        EXPECT_EQ(quem, QStringLiteral("Menu"));
        EXPECT_EQ(tag, 0);
        EXPECT_TRUE(focoCliente);
        m.reset();
    }
    Forms::destroyAll();
}

} // namespace
