// The list of the chart of accounts and the account form, on the seeded
// chart, read back from the file.

#include "Consultas.h"
#include "Digitar.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/db/MemTableModel.h"
#include "base/ui/DbGrid.h"
#include "cashbook/UnCadPlanoContaDetalhe.h"
#include "cashbook/UnCadPlanoContas.h"
#include "BancoAtualizado.h"
#include "core/RegistroEmUso.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using Drive::child;

namespace {

// Drives the account list and the detail form that opens from it through their own widgets, then
// reads the PLANOCONTAS table to see what was really stored. A test opens the list with abre,
// picks a row with seleciona and clicks a button that opens the detail form. What happens inside
// that form is a handler handed to forms.then before the click, so whatever it learns must be
// captured in locals and checked afterwards. Answers to confirmation questions are likewise set
// before the click that asks. The env member holds the dialogs and reports that the tests inspect.
class PlanoContasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
    }
    TFrCadPlanoConta& abre()
    {
        auto& f = Forms::get<TFrCadPlanoConta>();
        ScriptedForms::showAndActivate(f);
        return f;
    }
    static DbGrid* grade(Form& f) { return child<DbGrid>(&f, "DBGrid1"); }
    // selects the account of that mask in the list
    static void seleciona(TFrCadPlanoConta& f, const char* mascara)
    {
        // Locates in the list's own dataset and uses the row found as the grid's record number, so
        // both must be in the same order.
        const int linha = f.CdCDC.locate(QStringLiteral("MASC_CDC"), QString::fromLatin1(mascara));
        // A fatal assertion leaves just this helper, not the test that called it: after a missing
        // mask the test is marked as failed but still runs on with the former selection.
        ASSERT_GE(linha, 0) << mascara;
        grade(f)->setCurrentRecord(linha);
    }
    // Reads the masks in dataset order, so a comparison with this list also checks the sorting.
    static QStringList mascaras(TFrCadPlanoConta& f)
    {
        QStringList r;
        for (int i = 0; i < f.CdCDC.rowCount(); ++i)
            r << f.CdCDC.value(i, QStringLiteral("MASC_CDC")).toString();
        return r;
    }
    static QLineEdit* ed(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
    static QPushButton* bu(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    static void digita(QLineEdit* e, const QString& texto) { Drive::digita(e, texto); }
    QStringList conta(const QString& mascara)
    {
        return Consulta::linhas(QStringLiteral("SELECT MASC_CDC, DESC_CDC, NIVEL_CDC, ATIVO_CDC, CONTAMAE, CONTASISTEMA "
                                               "FROM PLANOCONTAS WHERE MASC_CDC = '%1'")
                                    .arg(mascara));
    }

    TestEnv env;
    // Declared after env and therefore destroyed before it.
    ScriptedForms forms;
};

TEST_F(PlanoContasTest, TheListOpensByMaskAndATitleClickTogglesTheOrder)
{
    TFrCadPlanoConta& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Plano de Contas"));
    ASSERT_EQ(f.CdCDC.rowCount(), 76);
    EXPECT_EQ(mascaras(f).mid(0, 3), (QStringList{"3", "3.1", "3.1.01"}));
    // The view column is looked up by field name, so the test does not depend on where the column
    // stands in the grid.
    const int colMascara = grade(f)->memModel()->viewColumn(QStringLiteral("MASC_CDC"));
    const int colDesc = grade(f)->memModel()->viewColumn(QStringLiteral("DESC_CDC"));
    // Emits the header's signal as a click on the title would. The list already stands in
    // ascending mask order, so this first click reverses it, and the next one on the same column
    // turns it back.
    grade(f)->horizontalHeader()->sectionClicked(colMascara);
    EXPECT_EQ(f.Ordem, QStringLiteral("MASC_CDC DESC"));
    EXPECT_EQ(mascaras(f).first(), QStringLiteral("4.2.02.08"));
    grade(f)->horizontalHeader()->sectionClicked(colMascara);
    EXPECT_EQ(f.Ordem, QStringLiteral("MASC_CDC"));
    EXPECT_EQ(mascaras(f).first(), QStringLiteral("3"));
    // Another column starts in ascending order instead of continuing the toggle. The row expected
    // first begins with "(", which sorts before the letters.
    grade(f)->horizontalHeader()->sectionClicked(colDesc);
    EXPECT_EQ(f.Ordem, QStringLiteral("DESC_CDC"));
    EXPECT_EQ(f.CdCDC.value(0, QStringLiteral("DESC_CDC")).toString(), QStringLiteral("(-) DEDUÇÕES DA RECEITA"));
}

// One new-account case: the account selected as parent, then the mask and the level the form has
// to propose for its child.
struct CasoNova {
    const char* mae;
    const char* mascara;
    const char* nivel;
};

TEST_F(PlanoContasTest, NewAccountProposesTheNextMaskOneLevelBelowAndIsSavedActive)
{
    const CasoNova casos[] = {
        {"3.1.02", "3.1.02.16", "4"},
        {"3.1.06", "3.1.06.01", "4"},
        {"3", "3.02", "2"},
        {"4.1.01.06", "4.1.01.06.02", "5"},
    };
    for (const CasoNova& c : casos) {
        TFrCadPlanoConta& f = abre();
        seleciona(f, c.mae);
        QString mascara, nivel, mae, codigo;
        // Both flags start at the opposite of what is expected, so the checks after the click fail
        // if the handler did not run.
        bool ativo = false, grupo = true;
        forms.then([&](Form& d) {
            mascara = ed(d, "EdMascara")->text();
            nivel = ed(d, "EdNivel")->text();
            mae = ed(d, "EdContaSintetica")->text();
            codigo = ed(d, "EdCod")->text();
            ativo = child<QCheckBox>(&d, "CkAtivo")->isChecked();
            grupo = child<QCheckBox>(&d, "CkContaMae")->isChecked();
            EXPECT_TRUE(ed(d, "EdDescricao")->hasFocus());
            // The description is the one field filled in. Mask, level and flags of the row read
            // back are therefore the form's own proposals.
            digita(ed(d, "EdDescricao"), QStringLiteral("Nova conta"));
            Drive::click(bu(d, "BuOK"));
        });
        Drive::click(bu(f, "BuNova"));
        EXPECT_EQ(mascara, QString::fromLatin1(c.mascara));
        EXPECT_EQ(nivel, QString::fromLatin1(c.nivel));
        EXPECT_TRUE(codigo.isEmpty());
        EXPECT_TRUE(mae.endsWith(QStringLiteral(" - ") + QString::fromLatin1(c.mae))) << mae.toStdString();
        EXPECT_TRUE(ativo);
        EXPECT_FALSE(grupo);
        // The last three columns say that the account is active, is not marked as a parent and is
        // not a system account.
        EXPECT_EQ(conta(QString::fromLatin1(c.mascara)),
                  QStringList{QStringLiteral("%1|Nova conta|%2|1|0|0").arg(QString::fromLatin1(c.mascara),
                                                                          QString::fromLatin1(c.nivel))});
        // the selection returns to the parent
        EXPECT_EQ(f.CdCDC.value(grade(f)->currentRecord(), QStringLiteral("MASC_CDC")).toString(),
                  QString::fromLatin1(c.mae));
        // A new account is saved without a question, unlike a changed one, which asks for
        // confirmation.
        EXPECT_TRUE(env.dialogs.messages.empty());
        f.close();
    }
}

TEST_F(PlanoContasTest, ChildrenOfOnePointOneExcludeOnePointTen)
{
    // These rows separate whole-group matching from a plain text prefix. "3.10.50" begins with the
    // text "3.1" but lies under 3.10; counted as a child of 3.1 it would push the proposal to 51.
    env.exec(QStringLiteral("INSERT INTO PLANOCONTAS (MASC_CDC, DESC_CDC, NIVEL_CDC) VALUES "
                            "('3.10', 'Dez', 2), ('3.10.50', 'Cinquenta', 3), ('3.1.9', 'Nove', 3)"));
    auto& d = Forms::get<TFrCadPlanoContaDetalhe>();
    // The form is not shown here. Mascara takes the parent's mask and Nivel the level of the child
    // to be created, so 3.1 goes with 3.
    d.Mascara = QStringLiteral("3.1");
    d.Nivel = QStringLiteral("3");
    // The last group is compared as a number: 9 is the highest, and 10 follows it. Two digits are
    // a minimum width and not a limit, as the step from 99 to 100 below shows.
    EXPECT_EQ(d.GerarProximaMascara(), QStringLiteral("3.1.10"));
    env.exec(QStringLiteral("INSERT INTO PLANOCONTAS (MASC_CDC, DESC_CDC, NIVEL_CDC) VALUES ('3.1.99', 'X', 3)"));
    EXPECT_EQ(d.GerarProximaMascara(), QStringLiteral("3.1.100"));
    env.exec(QStringLiteral("INSERT INTO PLANOCONTAS (MASC_CDC, DESC_CDC, NIVEL_CDC) VALUES ('3.1.100', 'Y', 3)"));
    // As text "3.1.99" sorts after "3.1.100" and would lead to 100 again; by number, 100 is the
    // highest and 101 comes next.
    EXPECT_EQ(d.GerarProximaMascara(), QStringLiteral("3.1.101"));
}

TEST_F(PlanoContasTest, ANewAccountIsCheckedInOrderAndAnExistingMaskIsRefused)
{
    TFrCadPlanoConta& f = abre();
    seleciona(f, "3.1.06");
    QStringList focos;
    forms.then([&](Form& d) {
        // With the proposed mask and level emptied and no description typed, three fields are
        // missing at once. Each click on OK must report just the first one missing, and the field
        // put right before the next click moves the check one step on.
        digita(ed(d, "EdMascara"), QString());
        digita(ed(d, "EdNivel"), QString());
        Drive::click(bu(d, "BuOK"));
        focos << (ed(d, "EdDescricao")->hasFocus() ? "desc" : "?");
        digita(ed(d, "EdDescricao"), QStringLiteral("Outra"));
        Drive::click(bu(d, "BuOK"));
        focos << (ed(d, "EdMascara")->hasFocus() ? "masc" : "?");
        // This mask is already in the seeded chart, but the clash is reported only once the level
        // has been filled in too.
        digita(ed(d, "EdMascara"), QStringLiteral("3.1.05"));
        Drive::click(bu(d, "BuOK"));
        focos << (ed(d, "EdNivel")->hasFocus() ? "nivel" : "?");
        digita(ed(d, "EdNivel"), QStringLiteral("3"));
        Drive::click(bu(d, "BuOK"));
        focos << (ed(d, "EdMascara")->hasFocus() ? "masc" : "?");
        EXPECT_TRUE(d.isVisible());
        // The refusals leave the form open, so the handler closes it itself.
        d.close();
    });
    Drive::click(bu(f, "BuNova"));
    EXPECT_EQ(env.dialogs.texts(),
              (QStringList{QStringLiteral("Informe a descrição"), QStringLiteral("Informe a Máscara"),
                           QStringLiteral("Informe o Nível"), TFrCadPlanoContaDetalhe::MsgMascaraExiste("3.1.05")}));
    EXPECT_EQ(focos, (QStringList{"desc", "masc", "nivel", "masc"}));
    // The count is still that of the seeded chart, so none of the four refused attempts wrote a
    // row.
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM PLANOCONTAS")).toInt(), 76);
}

TEST_F(PlanoContasTest, AlterNoLeavesTheAccountAndTheFormOpenYesSavesIt)
{
    TFrCadPlanoConta& f = abre();
    seleciona(f, "3.1.02.07");
    forms.then([&](Form& d) {
        EXPECT_EQ(ed(d, "EdCod")->text(), QStringLiteral("20"));
        // The parent's text is filled in for a new account and stays empty when an existing one is
        // altered.
        EXPECT_TRUE(ed(d, "EdContaSintetica")->text().isEmpty());
        digita(ed(d, "EdDescricao"), QStringLiteral("Internet e Telefone"));
        env.dialogs.answer(Dlg::No);
        Drive::click(bu(d, "BuOK"));
        EXPECT_TRUE(d.isVisible());
        // Read while the form is still open: after No the table must hold the old description,
        // although the edit shows the new one.
        EXPECT_EQ(Consulta::texto(QStringLiteral("SELECT DESC_CDC FROM PLANOCONTAS WHERE COD_CDC = 20")),
                  QStringLiteral("Internet"));
        env.dialogs.answer(Dlg::Yes);
        Drive::click(bu(d, "BuOK"));
        EXPECT_FALSE(d.isVisible());
    });
    Drive::click(bu(f, "BuAlterar"));
    EXPECT_EQ(env.dialogs.countText(QStringLiteral("Confirma a alteração?")), 2);
    EXPECT_EQ(Consulta::texto(QStringLiteral("SELECT DESC_CDC FROM PLANOCONTAS WHERE COD_CDC = 20")),
              QStringLiteral("Internet e Telefone"));
}

TEST_F(PlanoContasTest, AnAccountWithSubAccountsOrMovementsIsNotDeleted)
{
    env.exec(QStringLiteral("INSERT INTO MOVCONTAS (COD_TMOV, COD_CAIXA, COD_USU, HISTORICO, VLRSAIDA, DTACONTA, "
                            "ID_PLANOCONTAS) VALUES (2, 1, 1, 'luz', 10, '2024-03-05 00:00:00', 15)"));
    const struct {
        const char* mascara;
        QString msg;
    } casos[] = {
        {"3.1.02", TFrCadPlanoContaDetalhe::MsgTemSubContas()},
        {"3.1.02.02", QStringLiteral("Não é possível excluir esta conta: ela ainda é usada em movimentos do caixa.")},
    };
    for (const auto& c : casos) {
        // Cleared in each round, because the check below compares the whole list of messages. A
        // refusal must come alone, without the question about deleting before it.
        env.dialogs.messages.clear();
        TFrCadPlanoConta& f = abre();
        seleciona(f, c.mascara);
        forms.then([&](Form& d) { Drive::click(bu(d, "BuExcluir")); });
        Drive::click(bu(f, "BuAlterar"));
        EXPECT_EQ(env.dialogs.texts(), QStringList{c.msg});
        f.close();
    }
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM PLANOCONTAS")).toInt(), 76);

    // a leaf without movements goes after the confirmation
    env.dialogs.messages.clear();
    TFrCadPlanoConta& f = abre();
    seleciona(f, "3.1.06");
    env.dialogs.answer(Dlg::Yes);
    forms.then([&](Form& d) { Drive::click(bu(d, "BuExcluir")); });
    Drive::click(bu(f, "BuAlterar"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a exclusão do registro?")});
    EXPECT_TRUE(conta(QStringLiteral("3.1.06")).isEmpty());
}

TEST_F(PlanoContasTest, SubAccountsGoByWholeGroupsAndATypedWildcardIsNone)
{
    // "3_1" has no sub-account: "3.1.01" is not below it, nor "3.10" below "3.1"'s sibling
    env.exec(QStringLiteral("INSERT INTO PLANOCONTAS (MASC_CDC, DESC_CDC, NIVEL_CDC, ATIVO_CDC) VALUES "
                            "('3_1', 'SUBLINHADO', 1, 1), ('3.1.06.01', 'Filha', 4, 1)"));
    TFrCadPlanoConta& f = abre();
    seleciona(f, "3_1");
    env.dialogs.answer(Dlg::Yes);
    forms.then([&](Form& d) { Drive::click(bu(d, "BuExcluir")); });
    Drive::click(bu(f, "BuAlterar"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a exclusão do registro?")});
    EXPECT_TRUE(conta(QStringLiteral("3_1")).isEmpty());
    f.close();

    // a real sub-account still holds its parent back
    env.dialogs.messages.clear();
    TFrCadPlanoConta& g = abre();
    seleciona(g, "3.1.06");
    forms.then([&](Form& d) { Drive::click(bu(d, "BuExcluir")); });
    Drive::click(bu(g, "BuAlterar"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{TFrCadPlanoContaDetalhe::MsgTemSubContas()});
}

TEST_F(PlanoContasTest, TheListFreesItselfAndPrintsTheChartInItsOrder)
{
    // The list itself runs as the modal form here, so the handler acts on it and not on the detail
    // form.
    forms.then([&](Form& f) { Drive::click(bu(f, "BuVisualizar")); });
    Forms::showModal(Forms::get<TFrCadPlanoConta>());
    // Once the modal run ends the form must be gone from the registry, without the test closing or
    // destroying it.
    EXPECT_FALSE(Forms::exists<TFrCadPlanoConta>());
    ASSERT_EQ(env.reports.printed.size(), 1u);
    EXPECT_TRUE(env.reports.printed[0].preview);
    EXPECT_EQ(env.reports.printed[0].settings.documentName, QStringLiteral("Plano de Contas"));
    const QString texto = env.reports.printed[0].text();
    EXPECT_TRUE(texto.contains(QStringLiteral("Código"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("3.1.01.01")));
    // The place of the two headings in the printed text shows the order in which the report lists
    // the accounts.
    EXPECT_LT(texto.indexOf(QStringLiteral("CUSTOS E DESPESAS")), texto.indexOf(QStringLiteral("RECEITAS OPERACIONAIS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 1 de")));
}

} // namespace
