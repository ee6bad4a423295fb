/*
 * Checks the client report: how a client's phones are joined into one text, the printed list, and
 * the box shown when there is no client. The phone test calls a static method and needs no
 * database; the others click a button of the form through a queued script.
 */
#include "ChequesRelatorio.h"
#include "portfolio/UnRelClientes.h"

#include <QPushButton>

namespace {

using Drive::child;

// A phone made of blanks counts as empty, so "3333-1111", " ", "" and "3444-2222" give "3333-1111
// / 3444-2222", with no separator left for the two that drop out. Four empty phones give an empty
// text.
TEST(FonesCliente, TheNonEmptyPhonesJoinedInTheirOrder)
{
    struct Caso {
        const char *res, *fone, *cel, *tel, *esperado;
    };
    const Caso casos[] = {
        {"", "", "99999-0000", "", "99999-0000"},
        {"3333-1111", "3222-0000", "99999-0000", "3444-2222", "3333-1111 / 3222-0000 / 99999-0000 / 3444-2222"},
        {"3333-1111", " ", "", "3444-2222", "3333-1111 / 3444-2222"},
        {"", "", "", "", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TFrRelClientes::ppMemoFonePrint(c.res, c.fone, c.cel, c.tel), QString::fromLatin1(c.esperado));
}

class RelClientes : public ChequesRelatorio {};

TEST_F(RelClientes, ThePrintListsEveryClientByNameWithPhonesAndEmail)
{
    env.exec("UPDATE Cliente SET celular = '(11) 99999-0000', email = 'ana@exemplo.com.br' WHERE cod_cli = 1");
    env.exec("UPDATE Cliente SET Residencial = '3333-1111', telefone = '3444-2222' WHERE cod_cli = 2");
    forms.then<TFrRelClientes>([](TFrRelClientes& f) { Drive::click(child<QPushButton>(&f, "BuGeral")); });
    Forms::showModal(Forms::get<TFrRelClientes>());
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const QString t = impresso().simplified();
    EXPECT_TRUE(t.contains("Relatório de Clientes Cod Nome Fone EMail"));
    EXPECT_TRUE(t.contains("1 Ana Souza (11) 99999-0000 ana@exemplo.com.br"));
    EXPECT_TRUE(t.contains("2 Bruno Lima 3333-1111 / 3444-2222"));
    // Both names are known to be present from the checks above; indexOf would give -1 for a
    // missing one and could let the comparison pass.
    EXPECT_LT(t.indexOf("Ana Souza"), t.indexOf("Bruno Lima"));
    EXPECT_EQ(env.reports.printed[0].settings.documentName, "Relatório de Clientes");
}

TEST_F(RelClientes, NoClientSaysNotFound)
{
    // The cheques let go of their clients first, so that no row refers to a client when the table
    // is emptied.
    env.exec("UPDATE Cheque SET cod_cli = NULL");
    env.exec("DELETE FROM Cliente");
    forms.then<TFrRelClientes>([](TFrRelClientes& f) { Drive::click(child<QPushButton>(&f, "BuExcel")); });
    Forms::showModal(Forms::get<TFrRelClientes>());
    EXPECT_EQ(env.dialogs.texts(), QStringList{"Não Encontrou!"});
    // The spreadsheet button was used here, so an empty list must also mean that no file is
    // opened.
    EXPECT_TRUE(env.dialogs.urls.empty());
}

} // namespace
