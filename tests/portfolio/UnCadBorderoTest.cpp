// The register of borderôs and its printed form, read back from the file and the PDF.

#include "Consultas.h"
#include "Digitar.h"
#include "FusoHorario.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "BancoAtualizado.h"
#include "base/Clock.h"
#include "base/ui/MaskEdit.h"
#include "portfolio/UnCadBordero.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

// readable failures
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Both overloads stand outside the unnamed namespace, beside Qt's global types, so that googletest
// finds them through the argument's type.
static void PrintTo(const QStringList& l, std::ostream* os) { *os << "{" << l.join(QStringLiteral("; ")).toStdString() << "}"; }

using Consulta::linhas;
using Drive::child;
using Drive::digita;

namespace {

// The printed form spells out the weekday and the month, so the day has to match the text
// "segunda-feira, 06 de janeiro de 2020".
const QDate Hoje(2020, 1, 6);   // a Monday

class CadBorderoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
    }
    // Sets the Tag before showing, since the form reads it when it opens: 0 asks for a new
    // borderô, another value for that code. Forms::get hands out the same form each time, so a
    // reference kept from an earlier call stays valid and shows the newly loaded borderô.
    TFrCadBordero& abre(int tag = 0)
    {
        auto& f = Forms::get<TFrCadBordero>();
        f.Tag = tag;
        ScriptedForms::showAndActivate(f);
        return f;
    }
    static QLineEdit* ed(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
    static QPushButton* bu(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    // Stores a borderô with its terms filled in. The blanks around the description show whether it
    // is trimmed, and the count of 9, the total of 999 and the date in 2019 are values that a copy
    // or a printing must not carry over.
    void borderoCompleto(int cod)
    {
        env.exec(QStringLiteral(
                     "INSERT INTO Bordero (COD_BOR, DESC_BOR, tac, NCheque, ValorTotal, Cidade, Agencia, Operacao, Cedente, "
                     "CedenteDV, Carteira, Titulo, Devedor, Responsavel, CNPJ, T06M, T06A, T31M, T31A, T61M, T61A, "
                     "T91M, T91A, T121M, T121A, DtMov) VALUES (%1, '  Lote antigo  ', 2, 9, 999, 'Curitiba', '0371', "
                     "'003', '12345', '7', 'CSR', '55', 'Loja Exemplo Ltda', 'João Silva', '12.345.678/0001-95', "
                     "1.5, 19.56, 1.6, 20.98, 1.7, 22.42, 1.8, 23.87, 1.9, 25.34, '2019-12-20 00:00:00')")
                     .arg(cod));
    }

    // Declared first, so the environment is there before the form driver and the clock and goes
    // away after them.
    TestEnv env;
    ScriptedForms forms;
    ScopedClock relogio{Hoje, QTime(9, 0)};
};

TEST_F(CadBorderoTest, TheFirstBorderoIsOneWithItsDefaultDescriptionAndTodayAndEmptyTerms)
{
    TFrCadBordero& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Borderô"));
    // With no borderô stored, the numbering starts at 1, and there is no earlier one to copy terms
    // from, so the fields below are empty.
    EXPECT_EQ(ed(f, "EdCod")->text(), QStringLiteral("1"));
    EXPECT_EQ(ed(f, "EdDescricao")->text(), QStringLiteral("Borderô 001"));
    EXPECT_EQ(ed(f, "EdDtMov")->text(), QStringLiteral("06/01/2020"));
    EXPECT_TRUE(ed(f, "EdAgencia")->text().isEmpty());
    EXPECT_TRUE(ed(f, "EdT06M")->text().isEmpty());
    EXPECT_TRUE(ed(f, "EdDescricao")->hasFocus());
    EXPECT_EQ(bu(f, "BuIncluir")->text(), QStringLiteral("&Incluir"));
    // Nothing is stored under this code yet, so there is nothing to delete or print.
    EXPECT_FALSE(bu(f, "BuExcluir")->isEnabled());
    EXPECT_FALSE(bu(f, "BuImprimir")->isEnabled());
    digita(ed(f, "EdCidade"), QStringLiteral("Curitiba"));
    Drive::click(bu(f, "BuIncluir"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.CodRetorno, QStringLiteral("1"));
    // The cheque count stays null ("-") on saving; printing is what fills it in.
    EXPECT_EQ(linhas("SELECT COD_BOR, DESC_BOR, Cidade, DtMov, NCheque FROM Bordero"),
              QStringList{QStringLiteral("1|Borderô 001|Curitiba|2020-01-06 00:00:00|-")});
}

TEST_F(CadBorderoTest, ANewBorderoCopiesTheTermsOfTheLastOneButNotItsDescriptionDateCountOrTotal)
{
    // Two borderôs, so that the source of the copy can be told. The new code is the highest plus
    // one, 7 + 1 = 8, and the default description pads it to three digits.
    borderoCompleto(3);
    borderoCompleto(7);
    // Makes 7 differ from 3 in one text and one number; these two values must turn up in borderô
    // 8.
    env.exec("UPDATE Bordero SET Cidade = 'Londrina', T121A = 30 WHERE COD_BOR = 7");
    TFrCadBordero& f = abre();
    EXPECT_EQ(ed(f, "EdCod")->text(), QStringLiteral("8"));
    EXPECT_EQ(ed(f, "EdDescricao")->text(), QStringLiteral("Borderô 008"));
    EXPECT_EQ(ed(f, "EdCidade")->text(), QStringLiteral("Londrina"));
    EXPECT_EQ(ed(f, "EdDevedor")->text(), QStringLiteral("Loja Exemplo Ltda"));
    Drive::click(bu(f, "BuIncluir"));
    // The count and total are null and the date is today's, although borderô 7 had 9, 999 and a
    // day in 2019. T121A is 30, the value changed above, not 25.34.
    EXPECT_EQ(linhas("SELECT DESC_BOR, tac, NCheque, ValorTotal, Cidade, Agencia, Operacao, Cedente, CedenteDV, "
                     "Carteira, Titulo, Devedor, Responsavel, CNPJ, T06M, T06A, T31M, T31A, T61M, T61A, T91M, T91A, "
                     "T121M, T121A, DtMov FROM Bordero WHERE COD_BOR = 8"),
              QStringList{QStringLiteral("Borderô 008|2|-|-|Londrina|0371|003|12345|7|CSR|55|Loja Exemplo Ltda|"
                                         "João Silva|12.345.678/0001-95|1.5|19.56|1.6|20.98|1.7|22.42|1.8|23.87|1.9|30|"
                                         "2020-01-06 00:00:00")});

    // a code typed between two existing ones copies the greatest other one
    f.Tag = 5;
    ScriptedForms::showAndActivate(f);
    EXPECT_EQ(ed(f, "EdCidade")->text(), QStringLiteral("Londrina"));   // borderô 8, a copy of 7
    f.close();
}

TEST_F(CadBorderoTest, AnExistingBorderoIsChangedAfterYesAndNoClosesWithoutSaving)
{
    borderoCompleto(4);
    TFrCadBordero& f = abre(4);
    // Opening must not leave a code behind; the form sets CodRetorno when it saves.
    EXPECT_TRUE(f.CodRetorno.isEmpty());
    EXPECT_EQ(ed(f, "EdCod")->text(), QStringLiteral("4"));
    EXPECT_EQ(ed(f, "EdDescricao")->text(), QStringLiteral("Lote antigo"));   // trimmed
    EXPECT_EQ(bu(f, "BuIncluir")->text(), QStringLiteral("&Alterar"));
    EXPECT_TRUE(bu(f, "BuExcluir")->isEnabled());
    EXPECT_TRUE(bu(f, "BuImprimir")->isEnabled());
    digita(ed(f, "EdResponsavel"), QStringLiteral("Maria"));
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is handled.
    env.dialogs.answer(Dlg::No);
    Drive::click(bu(f, "BuIncluir"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(linhas("SELECT Responsavel FROM Bordero WHERE COD_BOR = 4"), QStringList{QStringLiteral("João Silva")});

    // Loads the borderô again into the same form, replacing the name typed before the refused
    // change.
    abre(4);
    digita(ed(f, "EdResponsavel"), QStringLiteral("Maria"));
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuIncluir"));
    EXPECT_EQ(f.CodRetorno, QStringLiteral("4"));
    // Trimming happens on loading, so saving writes the description back without its blanks even
    // though nobody edited it.
    EXPECT_EQ(linhas("SELECT DESC_BOR, Responsavel FROM Bordero WHERE COD_BOR = 4"),
              QStringList{QStringLiteral("Lote antigo|Maria")});
}

TEST_F(CadBorderoTest, ANewBorderoNeedsADescriptionAndOneWithChequesIsNotDeleted)
{
    TFrCadBordero& f = abre();
    // The new form arrives with a default description, so it has to be emptied to reach the check.
    // The refusal keeps the form open with the focus on the missing field.
    digita(ed(f, "EdDescricao"), QString());
    Drive::click(bu(f, "BuIncluir"));
    EXPECT_TRUE(env.dialogs.sawText(QStringLiteral("Falta preencher alguns campos!")));
    EXPECT_TRUE(ed(f, "EdDescricao")->hasFocus());
    EXPECT_TRUE(f.isVisible());
    f.close();
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM Bordero"), QStringList{QStringLiteral("0")});

    borderoCompleto(2);
    env.exec("INSERT INTO Cheque (id, Cheque, Vencimento, Valor, cod_sit) VALUES (1, '000001', '2020-02-10 00:00:00', 10, 3)");
    // This link is what blocks the deletion, not the cheque itself.
    env.exec("INSERT INTO BorderoDet (COD_BOR, ID_CHEQUE) VALUES (2, 1)");
    abre(2);
    Drive::click(bu(f, "BuExcluir"));
    EXPECT_TRUE(env.dialogs.sawText(QStringLiteral("Não é possível excluir este borderô: ele ainda tem cheques.")));
    // Removed while the form stays open: the second click succeeds, so the form looks for cheques
    // when the button is pressed rather than when it loads.
    env.exec("DELETE FROM BorderoDet");
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuExcluir"));
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM Bordero"), QStringList{QStringLiteral("0")});
    // After deleting, the form stays open, ready for another code, and there is no stored borderô
    // left to print.
    EXPECT_TRUE(ed(f, "EdCod")->hasFocus());
    EXPECT_FALSE(bu(f, "BuImprimir")->isEnabled());
    f.close();
}

TEST_F(CadBorderoTest, PrintingWritesTheCountAndTotalAndListsTheChequesByDueDate)
{
    // The whole printing runs in this zone, so the due dates and the date line have to come out as
    // the stored days.
    FusoHorario fuso("America/Sao_Paulo");
    borderoCompleto(7);
    // Replaces the fixture's date of 2019, because the form prints the borderô's own date.
    env.exec("UPDATE Bordero SET DtMov = '2020-01-06 00:00:00' WHERE COD_BOR = 7");
    // Cheque 4 is due first of all but is not linked to the borderô, so a query that forgot the
    // link would print it and add its 1000 to the total.
    env.exec("INSERT INTO Cheque (id, Banco, Agencia, Conta, Cheque, Vencimento, Valor, cod_sit) VALUES "
             "(1, '001', '1234', '55501', '000101', '2020-03-02 00:00:00', 100, 3), "
             "(2, '237', '0042', '99', '000202', '2020-02-03 00:00:00', 250.5, 3), "
             "(3, '104', '0371', '7000', '000303', '2020-04-01 00:00:00', 49.5, 3), "
             "(4, '104', '0371', '7000', '000304', '2020-02-01 00:00:00', 1000, 3)");
    // Linked in the order 1, 2, 3, while the due dates give 2, 1, 3, so printing in insertion
    // order would be noticed.
    env.exec("INSERT INTO BorderoDet (COD_BOR, ID_CHEQUE) VALUES (7, 1), (7, 2), (7, 3)");
    TFrCadBordero& f = abre(7);
    Drive::click(bu(f, "BuImprimir"));
    // Stops the test before the first element is read if nothing was printed.
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const auto& p = env.reports.printed[0];
    EXPECT_EQ(p.settings.documentName, QStringLiteral("7"));
    EXPECT_EQ(p.settings.email.fileName, QStringLiteral("Bordero_7"));
    // Printing replaces the stored 9 and 999 with the real figures: three cheques and 100 + 250.5
    // + 49.5 = 400.
    EXPECT_EQ(linhas("SELECT NCheque, ValorTotal FROM Bordero WHERE COD_BOR = 7"), QStringList{QStringLiteral("3|400")});
    const QString texto = p.text();
    for (const char* t : {"Borderô de Desconto - Cheque Pré-Datado", "Grau de sigilo:", "Código do Cedente",
                          "cede à Caixa Econômica Federal, Agência Curitiba, como objeto", "Relação de Cheques para Desconto:",
                          "Curitiba - segunda-feira, 06 de janeiro de 2020.", "CAIXA ECÔNOMICA FEDERAL",
                          "Assinatura, sob carimbo, do Gerente", "Testemunhas", "Loja Exemplo Ltda", "12.345.678/0001-95",
                          "R$ 400,00", "Página 1 de"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    // due-date order; the cheque outside the borderô is not printed
    const qsizetype a = texto.indexOf(QStringLiteral("000202")), b = texto.indexOf(QStringLiteral("000101")),
                    c = texto.indexOf(QStringLiteral("000303"));
    // indexOf gives -1 for a missing text. With a at least 0 and the others strictly greater, all
    // three were found as well as in order.
    EXPECT_TRUE(a >= 0 && a < b && b < c) << a << " " << b << " " << c;
    EXPECT_FALSE(texto.contains(QStringLiteral("000304")));
    f.close();
}

TEST_F(CadBorderoTest, ABorderoWithoutChequesPrintsItsTownDateAndZeroTotals)
{
    borderoCompleto(9);
    env.exec("UPDATE Bordero SET DtMov = '2020-01-06 00:00:00' WHERE COD_BOR = 9");
    TFrCadBordero& f = abre(9);
    Drive::click(bu(f, "BuImprimir"));
    ASSERT_EQ(env.reports.printed.size(), 1u);
    // The count and total are written as zero, not null, replacing the 9 and 999 stored before.
    EXPECT_EQ(linhas("SELECT NCheque, ValorTotal FROM Bordero WHERE COD_BOR = 9"), QStringList{QStringLiteral("0|0")});
    const QString texto = env.reports.printed[0].text();
    // The town and date line must not depend on there being a cheque to list.
    EXPECT_TRUE(texto.contains(QStringLiteral("Curitiba - segunda-feira, 06 de janeiro de 2020.")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Loja Exemplo Ltda")));
    EXPECT_TRUE(texto.contains(QStringLiteral("R$ 0,00")));
    f.close();
}

} // namespace
