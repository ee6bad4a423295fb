// The main window opens the cheque form from its action and its group bar item.

#include "JanelaPrincipal.h"
#include "ScriptedForms.h"
#include "base/Clock.h"
#include "portfolio/UnCheque.h"

#include <QAction>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Opens the form twice, by action and by group bar item, and expects one shown form for each.
TEST(MenuCheque, TheChequesActionAndItsGroupBarItemOpenTheChequeForm)
{
    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    JanelaPrincipal janela;
    {
        ScriptedForms forms;
        auto m = JanelaPrincipal::abrir();
        EXPECT_TRUE(m->acao(QStringLiteral("CadCheques"))->isEnabled());
        QString quem;
        // Starts at a value the form must not have, so the 0 expected later proves that the
        // callback ran.
        int tag = -1;
        bool focoCliente = false;
        // The form's state is copied out here, while it is open, because the checks run after it
        // has closed.
        forms.then<TFrCheque>([&](TFrCheque& f) {
            quem = f.QuemChamou;
            tag = f.Tag;
            focoCliente = Drive::child<QWidget>(&f, "EdCodCli")->hasFocus();
        });
        m->acao(QStringLiteral("CadCheques"))->trigger();
        // The second opening needs a step of its own, which only lets the form come and go.
        forms.then([](Form&) {});
        Drive::click(Drive::child<QToolButton>(m.get(), "ItemCadCheques"));
        EXPECT_EQ(forms.shown, (QStringList{QStringLiteral("FrCheque"), QStringLiteral("FrCheque")}));
        EXPECT_EQ(quem, QStringLiteral("Menu"));
        EXPECT_EQ(tag, 0);
        EXPECT_TRUE(focoCliente);
        m.reset();
    }
}

} // namespace
