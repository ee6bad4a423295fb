// The main window's report actions open the report forms, with the Tag their Part gives.

#include "ChequesRelatorio.h"

#include <QAction>

namespace {

class MenuRelatorios : public ChequesRelatorio {};

TEST_F(MenuRelatorios, EveryReportActionOpensItsForm)
{
    // A tag of -1 marks a row whose Tag is not compared; 0 and above must match exactly.
    struct Caso {
        const char* acao;
        const char* form;
        int tag;
    };
    const Caso casos[] = {
        {"RelCheques", "FrRelCheques", 0},
        {"AcRelChequesBanco", "FrRelCheques", 1},
        {"AcRelChequeSit", "FrRelChequesSit", -1},
        {"AcRelChequeCPF", "FrRelChequesCPF", -1},
        {"AcRelChequeOrigem", "FrRelChequesOrigem", -1},
        {"AcGrafico", "FrGrafico", -1},
        {"AcRelChequeCliente", "FrRelChequesCliente", 0},
        {"AcRelChequeClienteAberto", "FrRelChequesClienteAberto", 0},
        {"RelClientes", "FrRelClientes", -1},
    };
    auto m = std::make_unique<TFrMenu>();
    m->show();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.acao);
        QAction* a = m->acao(QString::fromLatin1(c.acao));
        ASSERT_TRUE(a->isEnabled());
        // Starts at a value no row expects, so a form that never reaches the callback cannot pass
        // the Tag check by leaving the 0 a row wants.
        int tag = -2;
        QString caption;
        forms.then([&](Form& f) {
            tag = f.Tag;
            caption = f.windowTitle();
        });
        // The list is compared whole, so names left by an earlier row or by the main window would
        // make the one-element comparison fail.
        forms.shown.clear();
        a->trigger();
        EXPECT_EQ(forms.shown, QStringList{QString::fromLatin1(c.form)});
        if (c.tag >= 0) {
            EXPECT_EQ(tag, c.tag);
        }
    }
    m.reset();
}

} // namespace
