#include "ChequesRelatorio.h"
#include "XlsxSheet.h"
#include "portfolio/UnRelChequesClienteAberto.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using Drive::child;

class RelChequesClienteAberto : public ChequesRelatorio {
protected:
    void abre(const std::function<void(TFrRelChequesClienteAberto&)>& script)
    {
        forms.then<TFrRelChequesClienteAberto>(script);
        Forms::showModal(Forms::get<TFrRelChequesClienteAberto>());
    }
    static void marca(Form& f, const QStringList& itens)
    {
        auto* cl = child<QListWidget>(&f, "ClSituacoes");
        for (int i = 1; i < cl->count(); ++i)
            cl->item(i)->setCheckState(itens.contains(cl->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    }
};

TEST_F(RelChequesClienteAberto, TheListHasTheSituationsOnceWithPendingTicked)
{
    QStringList itens, marcados;
    QString visiveis;
    abre([&](TFrRelChequesClienteAberto& f) {
        auto* cl = child<QListWidget>(&f, "ClSituacoes");
        for (int i = 0; i < cl->count(); ++i) {
            itens << cl->item(i)->text();
            if (cl->item(i)->checkState() == Qt::Checked)
                marcados << cl->item(i)->text();
        }
        for (const char* d : {"DtIniVencimento", "DtIniEmissao"})
            visiveis += child<QDateEdit>(&f, d)->isVisible() ? "1" : "0";
        child<QCheckBox>(&f, "CbVencimentos")->setChecked(true);
        visiveis += child<QDateEdit>(&f, "DtFimVencimento")->isVisible() ? "1" : "0";
        visiveis += child<QDateEdit>(&f, "DtFimEmissao")->isVisible() ? "1" : "0";
        EXPECT_EQ(f.CdItensMenu().rowCount(), 4);
        EXPECT_EQ(f.CdItensMenu().value(1, QStringLiteral("Nome")).toString(), "1");
        EXPECT_EQ(f.CdItensMenu().value(1, QStringLiteral("Item")).toInt(), 2);
    });
    EXPECT_EQ(itens, (QStringList{"Situações", "Devolvido - 3", "Pendente - 1", "Recebido - 2", "Substituído - 4"}));
    EXPECT_EQ(marcados, QStringList{"Pendente - 1"});
    EXPECT_EQ(visiveis, "0010");
    // a situation added later waits for the next start
    env.exec("INSERT INTO SitCheque (COD_SIT, DESC_SIT) VALUES (5, 'Protestado')");
    int n = 0;
    abre([&](TFrRelChequesClienteAberto& f) { n = child<QListWidget>(&f, "ClSituacoes")->count(); });
    EXPECT_EQ(n, 5);
}

TEST_F(RelChequesClienteAberto, EachClientFooterHasHisCountTotalLimitAndBalance)
{
    abre([&](TFrRelChequesClienteAberto& f) {
        marca(f, {QStringLiteral("Pendente - 1"), QStringLiteral("Recebido - 2")});
        Drive::click(child<QPushButton>(&f, "BuImprimir"));
    });
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const QString t = impresso().simplified();
    for (const char* s : {"Comércio Exemplo Ltda Relatório de Cheques Pendentes Situações: 1, 2",
                          // Ana: limit 1.000, cheques 100 and 300
                          "Ana Souza Nº de Cheques: 2 Total: 400,00 Limite: 1.000,00 Saldo: 600,00",
                          // Bruno: no limit, so minus his total
                          "Bruno Lima Nº de Cheques: 2 Total: 270,50 Limite: Saldo: - 270,50",
                          "Total: R$ 1.070,50 Nº de Cheques: 5", "Abel Nunes", "troco da feira"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

TEST_F(RelChequesClienteAberto, WithoutDetailsOnlyTheFootersAndTheSummaryPrint)
{
    abre([&](TFrRelChequesClienteAberto& f) {
        child<QCheckBox>(&f, "CbDetalhes")->setChecked(false);
        child<QCheckBox>(&f, "CbVencimentos")->setChecked(true);
        child<QDateEdit>(&f, "DtIniVencimento")->setDate(QDate(2025, 1, 20));
        child<QDateEdit>(&f, "DtFimVencimento")->setDate(QDate(2025, 1, 20));
        Drive::click(child<QPushButton>(&f, "BuImprimir"));
    });
    const QString t = impresso().simplified();
    EXPECT_TRUE(t.contains("Situações: 1 vencimento em 20/01/2025"));
    EXPECT_TRUE(t.contains("Ana Souza Nº de Cheques: 1 Total: 300,00 Limite: 1.000,00 Saldo: 700,00"));
    for (const char* s : {"Banco", "Agência", "000003", "Zé Carlos"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(s))) << s;
}

TEST_F(RelChequesClienteAberto, TheFilterLabelNamesThePeriodsAndNoTickSaysSo)
{
    abre([&](TFrRelChequesClienteAberto& f) {
        child<QCheckBox>(&f, "CbEmissao")->setChecked(true);
        child<QDateEdit>(&f, "DtIniEmissao")->setDate(QDate(2024, 12, 1));
        child<QDateEdit>(&f, "DtFimEmissao")->setDate(QDate(2024, 12, 31));
        f.MontarFiltroSituacoes();
        f.ListarCheques();
        EXPECT_EQ(f.filtro(), "Situações: 1 emitidos entre 01/12/2024 e 31/12/2024");
        EXPECT_EQ(f.QrRel().recordCount(), 3);
        marca(f, {});
        Drive::click(child<QPushButton>(&f, "BuExcel"));
        EXPECT_EQ(focado(), "ClSituacoes");
    });
    EXPECT_EQ(env.dialogs.texts(), QStringList{"Marque pelo menos uma situação"});
    EXPECT_TRUE(env.dialogs.urls.empty());
}

// Two clients of one name keep their own totals, limits and balances.
TEST_F(RelChequesClienteAberto, TwoClientsOfOneNameGetTheirOwnFooters)
{
    env.exec("INSERT INTO Cliente (cod_cli, nome, LIMITE) VALUES (10, 'Homônimo', 1000), (11, 'Homônimo', 5000)");
    env.exec("DELETE FROM Cheque");
    env.exec("INSERT INTO Cheque (id, cod_cli, Nome, Vencimento, Valor, cod_sit) VALUES "
             "(20, 10, 'A', '2025-01-10 00:00:00', 600, 1), (21, 11, 'A', '2025-01-11 00:00:00', 700, 1)");
    abre([&](TFrRelChequesClienteAberto& f) { Drive::click(child<QPushButton>(&f, "BuImprimir")); });
    const QString t = impresso().simplified();
    EXPECT_TRUE(t.contains("Homônimo Nº de Cheques: 1 Total: 600,00 Limite: 1.000,00 Saldo: 400,00")) << t.toStdString();
    EXPECT_TRUE(t.contains("Homônimo Nº de Cheques: 1 Total: 700,00 Limite: 5.000,00 Saldo: 4.300,00"));
}

TEST_F(RelChequesClienteAberto, TheSheetHasTheListedColumnsWithoutTheClientsCode)
{
    abre([&](TFrRelChequesClienteAberto& f) { Drive::click(child<QPushButton>(&f, "BuExcel")); });
    ASSERT_EQ(env.dialogs.urls.size(), 1u);
    XlsxSheet s(env.dialogs.urls[0].toLocalFile());
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(cabecalhoDaPlanilha('O'), (QStringList{"NomeCliente", "SituacaoCheque", "Correntista", "cod_sit", "Banco", "Agencia", "Conta", "Cheque",
                                "Vencimento", "Valor", "Destino", "Observacao", "Emissao", "LIMITE", ""}));
    EXPECT_EQ(s.rowCount(), 4);
}

TEST(SaldoCliente, ANegativeBalanceHasADashAndASpace)
{
    EXPECT_EQ(TFrRelChequesClienteAberto::LbSaldoClientePrint(Currency(1000), Currency(1200)), "- 200,00");
    EXPECT_EQ(TFrRelChequesClienteAberto::LbSaldoClientePrint(Currency(), Currency::fromDouble(50.5)), "- 50,50");
    EXPECT_EQ(TFrRelChequesClienteAberto::LbSaldoClientePrint(Currency(5000), Currency(700)), "4.300,00");
}

} // namespace
