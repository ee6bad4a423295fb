// The search of the issued cheques against a small database.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/UnChequeEmitido.h"
#include "cashbook/UnPesquisaChequeEmitidos.h"
#include "core/FormPesquisa.h"
#include "core/UnDm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using Drive::child;

namespace {

// Four cheques over two accounts. Number 101 exists in both, so a cheque is identified only by
// account and number together.
class PesquisaEmitidos : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        env.exec("INSERT INTO Cliente (cod_cli, nome) VALUES (7, 'Fornecedor X'), (8, 'Sem cheque')");
        env.exec("INSERT INTO CONTA (COD_CON, NOMEC_CON, NOMEBAN_CON, AGENCIA_CON, CONTA_CON) VALUES "
                 "(1, 'Ana', 'BB', '01', '111'), (2, 'Bia', 'Itaú', '02', '222')");
        // Each row differs where a filter needs it: only 1/102 is paid, only 1/101 has a
        // recipient, and 2/103 has no situation, which keeps it out of every list below.
        env.exec("INSERT INTO ChequeEmi (COD_CON, Cheque, Destino, Emissao, Vencimento, Valor, DataDeposito, cod_sit, "
                 "COD_FOR) VALUES "
                 "(1, 101, 'aluguel loja', '2024-03-01 00:00:00', '2024-04-10 00:00:00', 100, NULL, 1, 7),"
                 "(1, 102, 'luz', '2024-03-02 00:00:00', '2024-05-10 00:00:00', 250.5, '2024-05-11 00:00:00', 2, NULL),"
                 "(2, 101, 'água', '2024-03-05 00:00:00', '2024-04-20 00:00:00', 49.5, NULL, 1, NULL),"
                 "(2, 103, 'sem situação', '2024-03-05 00:00:00', '2024-04-20 00:00:00', 1, NULL, NULL, NULL)");
    }
    TFrPesChequeEmitidos& abre()
    {
        auto& f = Forms::get<TFrPesChequeEmitidos>();
        ScriptedForms::showAndActivate(f);
        return f;
    }
    // Gives the rows as "account/cheque" in listed order, so comparing the result checks the
    // sorting as well as the filter.
    static QStringList chaves(TFrPesChequeEmitidos& f)
    {
        QStringList r;
        MemTable& t = f.CdListaCheques();
        for (int i = 0; i < t.rowCount(); ++i)
            r << t.value(i, QStringLiteral("COD_CON")).toString() + QLatin1Char('/') +
                     t.value(i, QStringLiteral("Cheque")).toString();
        return r;
    }
    // The form stays open through a whole table of cases and its filters add up, so each case has
    // to start from empty boxes. Index 0 is the entry of each combo that does not filter. The
    // chosen order is left alone.
    static void limpa(TFrPesChequeEmitidos& f)
    {
        for (const char* n : {"MeDtEmiINI", "MeDtEmiFIM", "MeDtVenctoINI", "MeDtVenctoFIM", "MeDtPagoINI", "MeDtPagoFIM"})
            child<MaskEdit>(&f, n)->setEditText(QString());
        for (const char* n : {"EdnumChq", "EdValorCheque", "EdDestino"})
            child<QLineEdit>(&f, n)->clear();
        for (const char* n : {"CbConta", "CbSituacao", "CbDestinatario"})
            child<ValueCombo>(&f, n)->setCurrentIndex(0);
    }
    static void localiza(TFrPesChequeEmitidos& f) { Drive::click(child<QPushButton>(&f, "BuLocalizar")); }

    ScopedClock relogio{QDate(2024, 4, 15), QTime(10, 0)};
    TestEnv env;
    ScriptedForms forms;
};

// One filter per case, with the rows and the title checked together. An amount of 0 or a range
// with only its first date filters nothing and adds nothing to the title, so all three cheques
// with a situation come back.
TEST_F(PesquisaEmitidos, EachFilterFindsItsChequesAndAddsItsTitleClause)
{
    struct Caso {
        const char* controle;
        const char* valor;     // a date range: "first|second"
        QStringList esperados;
        const char* titulo;
    } casos[] = {
        {"EdnumChq", "101", {"2/101", "1/101"}, " Cheque Nro 101"},
        {"EdValorCheque", "250,50", {"1/102"}, " no valor de R$ 250,50"},
        {"EdValorCheque", "0", {"1/102", "2/101", "1/101"}, ""},
        {"MeDtVenctoINI", "10/04/2024|20/04/2024", {"2/101", "1/101"}, " com Vencimento entre 10/04/2024 e 20/04/2024"},
        {"MeDtVenctoINI", "10/04/2024|", {"1/102", "2/101", "1/101"}, ""},
        {"MeDtEmiINI", "01/03/2024|02/03/2024", {"1/102", "1/101"}, " com Emissão entre 01/03/2024 e 02/03/2024"},
        {"MeDtPagoINI", "11/05/2024|11/05/2024", {"1/102"}, " com Pagamento entre 11/05/2024 e 11/05/2024"},
        {"CbConta", "2", {"2/101"}, " Conta: Bia - Itaú ( 02 - 222 )"},
        {"EdDestino", "loja", {"1/101"}, " Destino: loja"},
        {"EdDestino", " loja", {"1/101"}, " Destino: loja"},
        {"EdDestino", "loja ", {}, " Destino: loja"},
        {"CbSituacao", "2", {"1/102"}, ""},
        {"CbDestinatario", "7", {"1/101"}, " Destinatário: Fornecedor X"},
    };
    TFrPesChequeEmitidos& f = abre();
    for (const Caso& c : casos) {
        limpa(f);
        const QString nome = QLatin1String(c.controle);
        QString titulo = QString::fromUtf8(c.titulo);
        // For a combo, valor is the value behind the item and not its text, so it is turned into
        // an index first.
        if (auto* cb = f.findChild<ValueCombo*>(nome)) {
            cb->setCurrentIndex(cb->indexOfValue(QString::fromLatin1(c.valor)));
            // The name of the situation comes from the database, so the expected title is built
            // from the combo's own text instead of being repeated in the table.
            if (nome == QLatin1String("CbSituacao"))
                titulo = QStringLiteral(" Situação: ") + cb->currentText().trimmed();
        } else if (nome.startsWith(QLatin1String("MeDt"))) {
            const QStringList d = QString::fromUtf8(c.valor).split(QLatin1Char('|'));
            child<MaskEdit>(&f, c.controle)->setEditText(d[0]);
            // The box for the last date is found from the name of the first: MeDtVenctoINI loses
            // three letters and gains FIM.
            f.findChild<MaskEdit*>(nome.left(nome.size() - 3) + QStringLiteral("FIM"))->setEditText(d[1]);
        } else {
            // Spaces around the destination count in the search but not in the title: "loja "
            // finds nothing, since 'aluguel loja' ends at the a, yet the title still reads
            // "Destino: loja".
            child<QLineEdit>(&f, c.controle)->setText(QString::fromUtf8(c.valor));
        }
        localiza(f);
        // The latest due date comes first, hence 1/102 (10 May), 2/101 (20 April), 1/101 (10
        // April).
        EXPECT_EQ(chaves(f), c.esperados) << c.controle << " " << c.valor;
        EXPECT_EQ(f.titulo(), QStringLiteral("Relação de Cheques") + titulo) << c.controle << " " << c.valor;
    }
    f.reject();
}

TEST_F(PesquisaEmitidos, AChequeOfUnknownSituationIsNeverListedAndTheTotalsFollow)
{
    TFrPesChequeEmitidos& f = abre();
    // Before the first search there is no cheque to edit, print or export, so the three buttons
    // start disabled.
    for (const char* b : {"BuEditar", "BuImprimir", "BuExcel"})
        EXPECT_FALSE(child<QPushButton>(&f, b)->isEnabled()) << b;
    EXPECT_EQ(child<ValueCombo>(&f, "CbConta")->itemText(1), QStringLiteral("Ana - BB ( 01 - 111 ) "));
    // only who received an issued cheque
    EXPECT_LT(child<ValueCombo>(&f, "CbDestinatario")->indexOfValue(QStringLiteral("8")), 0);
    localiza(f);
    EXPECT_EQ(chaves(f), (QStringList{"1/102", "2/101", "1/101"}));
    EXPECT_EQ(child<QLineEdit>(&f, "Registros")->text(), QStringLiteral("3"));
    // 100 + 250.50 + 49.50 gives 400; cheque 2/103, worth 1, would have made it 401.
    EXPECT_EQ(child<QLineEdit>(&f, "ValorTotal")->text(), QStringLiteral("R$ 400,00"));
    // Row 1 is 2/101, which has no recipient: it must stay in the list with an empty name and not
    // be dropped for lack of a client.
    EXPECT_EQ(f.CdListaCheques().value(1, QStringLiteral("NomeFor")).toString(), QString());
    for (const char* b : {"BuEditar", "BuImprimir", "BuExcel"})
        EXPECT_TRUE(child<QPushButton>(&f, b)->isEnabled()) << b;
    // changing the order searches again at once
    child<QComboBox>(&f, "CbOrdem")->setCurrentIndex(0);
    EXPECT_EQ(chaves(f), (QStringList{"1/102", "1/101", "2/101"}));
    f.reject();
}

TEST_F(PesquisaEmitidos, TheSituationIsRememberedTheRecipientOnlyReadAndTheAccountStartsAtAll)
{
    // Written straight into the settings before the form opens, because the form itself does not
    // store the recipient.
    DM->ArqIni.writeString(QStringLiteral("PesquisaEmitidos"), QStringLiteral("CbDestinatario"), QStringLiteral("7"));
    TFrPesChequeEmitidos& f = abre();
    EXPECT_EQ(child<ValueCombo>(&f, "CbDestinatario")->value().toString(), QStringLiteral("7"));
    // Searching with the recipient cleared must not overwrite the stored 7, which is back when the
    // form opens again.
    child<ValueCombo>(&f, "CbDestinatario")->setCurrentIndex(0);
    child<ValueCombo>(&f, "CbSituacao")->setValue(QStringLiteral("2"));
    child<ValueCombo>(&f, "CbConta")->setValue(QStringLiteral("2"));
    localiza(f);
    f.reject();
    abre();
    EXPECT_EQ(child<ValueCombo>(&f, "CbSituacao")->value().toString(), QStringLiteral("2"));
    EXPECT_EQ(child<ValueCombo>(&f, "CbDestinatario")->value().toString(), QStringLiteral("7"));
    // Account 2 was used in the search, but a reopened form starts at value 0, which stands for
    // all accounts.
    EXPECT_EQ(child<ValueCombo>(&f, "CbConta")->value().toString(), QStringLiteral("0"));
    f.reject();
}

TEST_F(PesquisaEmitidos, AlterarOpensTheChequeAndFindsTheSameAccountsChequeAgain)
{
    TFrPesChequeEmitidos& f = abre();
    localiza(f);
    // Sorting by a column first leaves a trace: when the sort field is empty again after the edit,
    // the list has really been searched anew.
    f.mecanismo().clicarTitulo(child<DbGrid>(&f, "DBGrid1"), 2);
    EXPECT_FALSE(f.mecanismo().campoOrdenado().isEmpty());
    child<DbGrid>(&f, "DBGrid1")->setCurrentRecord(f.mecanismo().lista().rowCount() - 1);
    // Both parts of the key are noted, as the number alone could lead back to the other account's
    // cheque 101.
    const QString conta = f.mecanismo().valorAtual(QStringLiteral("COD_CON")).toString();
    const QString cheque = f.mecanismo().valorAtual(QStringLiteral("Cheque")).toString();
    QString aberto;
    forms.then([&](Form& e) {
        aberto = child<ValueCombo>(&e, "CbConta")->value().toString() + QLatin1Char('/') +
                 child<QLineEdit>(&e, "EdNumCheque")->text();
        // The cheque is closed unchanged; even so the list is searched again and the same cheque
        // has to be current.
        e.close();
    });
    Drive::click(child<QPushButton>(&f, "BuEditar"));
    // The cheque form shows the number padded to six digits, so 101 is expected as 000101.
    EXPECT_EQ(aberto, conta + QStringLiteral("/") + QStringLiteral("%1").arg(cheque.toInt(), 6, 10, QLatin1Char('0')));
    EXPECT_TRUE(f.mecanismo().campoOrdenado().isEmpty());
    EXPECT_EQ(f.mecanismo().valorAtual(QStringLiteral("COD_CON")).toString(), conta);
    EXPECT_EQ(f.mecanismo().valorAtual(QStringLiteral("Cheque")).toString(), cheque);
    f.reject();
}

TEST_F(PesquisaEmitidos, TheReportCarriesTheTitleAndTheTotals)
{
    TFrPesChequeEmitidos& f = abre();
    child<ValueCombo>(&f, "CbConta")->setValue(QStringLiteral("1"));
    localiza(f);
    Drive::click(child<QPushButton>(&f, "BuImprimir"));
    // An ASSERT, since the report is read by index right after.
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const auto& p = env.reports.printed[0];
    // The title doubles as the document name, without the blank that ends the account's text in
    // the combo.
    EXPECT_EQ(p.settings.documentName, QStringLiteral("Relação de Cheques Conta: Ana - BB ( 01 - 111 )"));
    const QString t = p.text();
    // The texts cover the title, column headings, row values and totals. With account 1 alone the
    // sum is 100 + 250.50, so R$ 350,50 shows that the report follows the filter.
    for (const char* s : {"Conta: Ana", "Destinatário", "Situação", "Vencimento", "000101", "aluguel loja",
                          "Fornecedor X", "250,50", "10/05/2024", "Número de Cheques", "Valor Total", "R$ 350,50"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    f.reject();
}

} // namespace
