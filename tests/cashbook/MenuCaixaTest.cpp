// The main window's cash-book action opens the cash book.

#include "JanelaPrincipal.h"
#include "ScriptedForms.h"
#include "base/Clock.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/MovContas.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(MenuCaixa, TheCashActionOpensTheCashBookWithTagZero)
{
    ScopedClock relogio(QDate(2024, 3, 15), QTime(10, 30));
    JanelaPrincipal janela;
    ScriptedForms forms;
    {
        auto m = JanelaPrincipal::abrir();
        ASSERT_TRUE(m->acao("AcCadCaixa")->isEnabled());
        // The registry hands the action this same form, so a tag left over from an earlier use
        // would still be 5 unless the action sets it.
        Forms::get<TFrMovContas>().Tag = 5;
        int tag = -1;
        QString caixas;
        // The script is queued before the trigger because tag and caixas are checked as soon as
        // trigger() returns. The -1 shows that the 0 was really read from the form.
        forms.then([&](Form& f) {
            tag = f.Tag;
            caixas = Drive::child<ValueCombo>(&f, "CbCaixa")->itemText(1);
            Drive::click(Drive::child<QPushButton>(&f, "BuFechar"));
        });
        m->acao("AcCadCaixa")->trigger();
        EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrMovContas")});
        EXPECT_EQ(tag, 0);
        EXPECT_EQ(caixas, QStringLiteral("Caixa"));
    }
}
