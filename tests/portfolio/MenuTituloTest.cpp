// The main window opens the title form from its action.

#include "JanelaPrincipal.h"
#include "ScriptedForms.h"
#include "base/Clock.h"
#include "portfolio/UnTitulo.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

// Triggers the action as the menu would and checks what the form knows on opening: who called it,
// its tag and where the focus is.
TEST(MenuTitulo, TheTitlesActionOpensTheTitleForm)
{
    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    JanelaPrincipal janela;
    {
        ScriptedForms forms;
        auto m = JanelaPrincipal::abrir();
        EXPECT_TRUE(m->acao(QStringLiteral("AcCadTitulos"))->isEnabled());
        QString quem;
        int tag = -1;
        bool focoCliente = false;
        // Must be queued before the trigger, since the form opens and runs this step during that
        // call.
        forms.then<TFrTitulo>([&](TFrTitulo& f) {
            quem = f.QuemChamou;
            tag = f.Tag;
            focoCliente = Drive::child<QWidget>(&f, "EdCodCli")->hasFocus();
        });
        m->acao(QStringLiteral("AcCadTitulos"))->trigger();
        // Exactly one form, so the action does not open it twice.
        EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrTitulo")});
        EXPECT_EQ(quem, QStringLiteral("Menu"));
        EXPECT_EQ(tag, 0);
        EXPECT_TRUE(focoCliente);
        m.reset();
    }
}

} // namespace
