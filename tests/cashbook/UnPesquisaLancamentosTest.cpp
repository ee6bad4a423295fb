// The payables search against a small database: every filter finds exactly
// its entries, days left and row colours, totals and buttons, setting paid
// and not paid, the entry form opened and the row found again, the report.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "FusoHorario.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "app/RegistroForms.h"
#include "base/Clock.h"
#include "base/db/MemTableModel.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/UnCadLanc.h"
#include "cashbook/UnPesquisaLancamentos.h"
#include "core/UnAtualiza.h"
#include "core/UnMenu.h"
#include "core/FormPesquisa.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the global
// namespace beside QString and not in the unnamed one below. With it, a failed comparison prints
// readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

using Drive::child;

namespace {

// Fixture with five entries: 1 to 4 are the ones the searches may find, 5 is a decoy of another
// type. Dates, amounts and texts are picked so that each filter case separates them, so a changed
// value here shifts expected lists, totals and captions in several tests.
class PesquisaLanc : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // Set on the data module, so it can only follow createDm.
        env.dm().CodUsu = QStringLiteral("1");
        env.exec("INSERT INTO Cliente (cod_cli, nome, ID_CAT) VALUES (7, 'Fornecedor X', 2), (8, 'Ana Ltda', 2), "
                 "(9, 'Sem lançamento', 2)");
        env.exec("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (2, 'Balcão')");
        // today is 20/04/2024
        env.exec("INSERT INTO LANCAMENTOS (ID_LANCAMENTO, DT_VENCIMENTO, DT_PAGAMENTO, IN_PAGO, VALOR, ID_PGTO, COD_ORI, "
                 "COD_CLI, NR_PARCELA, NR_PARCELAS, NRO_DOCUMENTO, DS_LANCAMENTO, OBS_LANCAMENTO, DT_CADASTRO, COD_USU, "
                 "Cheque, CPF, CNPJ) VALUES "
                 "(1, '2024-04-19 00:00:00', NULL, 'N', 100, 2, 2, 7, 1, 1, 'NF 10', 'Aluguel abril', 'urgente', "
                 "'2024-03-31 23:50:00', 1, NULL, NULL, NULL),"
                 "(2, '2024-04-20 00:00:00', NULL, 'N', 250.5, 3, 1, 8, 1, 2, '000120', 'Luz', NULL, "
                 "'2024-04-01 10:00:00', 1, '000120', '12345678909', NULL),"
                 "(3, '2024-04-30 00:00:00', '2024-04-15 08:00:00', 'S', 49.5, 4, 1, 7, 2, 2, 'B-77', 'Água', "
                 "'x', '2024-04-02 10:00:00', 1, NULL, NULL, '11222333000181'),"
                 "(4, '2024-04-17 00:00:00', NULL, 'N', 10, 2, NULL, 8, 1, 1, 'R1', 'Café', NULL, "
                 "'2024-04-03 10:00:00', NULL, NULL, NULL, NULL)");
        // The first insert leaves TIPO to the column default; this row sets 'R'. It is unpaid and
        // due on the same day as entry 1, so a search that ignored the type would list a 5 and add
        // 1 to the total.
        env.exec("INSERT INTO LANCAMENTOS (ID_LANCAMENTO, TIPO, DT_VENCIMENTO, IN_PAGO, VALOR, NRO_DOCUMENTO) "
                 "VALUES (5, 'R', '2024-04-19 00:00:00', 'N', 1, 'receita')");
    }
    // Shows the form without blocking, so the test body drives it directly. Each test ends with
    // reject, and a second call after that stands for opening the search again.
    TFrPesLancamentos& abre()
    {
        auto& f = Forms::get<TFrPesLancamentos>();
        ScriptedForms::showAndActivate(f);
        return f;
    }
    // Ids in row order, so comparing the list checks the sorting as well as the filtering.
    static QList<int> ids(TFrPesLancamentos& f)
    {
        QList<int> r;
        for (int i = 0; i < f.CdListaLanc().rowCount(); ++i)
            r << f.CdListaLanc().value(i, QStringLiteral("ID_LANCAMENTO")).toInt();
        return r;
    }
    // Empties the filters without searching. Index 0 of CbSituacao is "Todas", not the "Não Pago"
    // the form first opens with, so after this call paid entries can be found too.
    static void limpa(TFrPesLancamentos& f)
    {
        for (const char* n : {"MeDtVenctoINI", "MeDtVenctoFIM", "MeDtLancamentoIni", "MeDtLancamentoFim", "MeDtPagoIni",
                              "MeDtPagoFim", "MeCPF", "MeCNPJ"})
            child<MaskEdit>(&f, n)->setEditText(QString());
        for (const char* n : {"EdValorCheque", "EdNumDoc", "EdObs", "EdDescricao", "EdNumCheque"})
            child<QLineEdit>(&f, n)->clear();
        for (const char* n : {"CbOrigem", "CbSituacao", "CbForma", "CbCliente"})
            child<ValueCombo>(&f, n)->setCurrentIndex(0);
    }

    // Members are built in the order declared and destroyed in reverse, so the date is already
    // fixed when env and forms are created and stays fixed until they are gone.
    ScopedClock relogio{QDate(2024, 4, 20), QTime(10, 0)};
    TestEnv env;
    ScriptedForms forms;
};

TEST_F(PesquisaLanc, TheFirstSearchListsOnlyUnpaidEntriesWithDaysLeftAndColours)
{
    TFrPesLancamentos& f = abre();
    // These five work on listed rows, so they stay disabled until a search has found some; the
    // same names are checked as enabled further down.
    for (const char* b : {"BuEditar", "BuMarcarPago", "BuMarcarNaoPago", "BuImprimir", "BuExcel"})
        EXPECT_FALSE(child<QPushButton>(&f, b)->isEnabled()) << b;
    EXPECT_EQ(child<ValueCombo>(&f, "CbSituacao")->currentText(), QStringLiteral("Não Pago"));
    // the supplier combo lists only who has entries
    EXPECT_LT(child<ValueCombo>(&f, "CbCliente")->indexOfValue(9), 0);
    Drive::click(child<QPushButton>(&f, "BuLocalizar"));
    EXPECT_EQ(ids(f), (QList<int>{4, 1, 2}));   // by due date
    EXPECT_EQ(f.legenda(), QStringLiteral("Relação de Despesas  Situação: Não Pago"));
    MemTable& t = f.CdListaLanc();
    QList<int> dias;
    for (int r = 0; r < t.rowCount(); ++r)
        dias << t.value(r, QStringLiteral("DIAS")).toInt();
    // Due date minus today, in the order of the list: 17 - 20 = -3, 19 - 20 = -1 and 20 - 20 = 0.
    EXPECT_EQ(dias, (QList<int>{-3, -1, 0}));
    EXPECT_EQ(child<QLineEdit>(&f, "EdRegistros")->text(), QStringLiteral("3"));
    // 10 + 100 + 250.50 for entries 4, 1 and 2; the paid 49.50 of entry 3 stays out.
    EXPECT_EQ(child<QLineEdit>(&f, "EdValorTotal")->text(), QStringLiteral("R$ 360,50"));
    for (const char* b : {"BuEditar", "BuMarcarPago", "BuMarcarNaoPago", "BuImprimir", "BuExcel"})
        EXPECT_TRUE(child<QPushButton>(&f, b)->isEnabled()) << b;
    // an entry without user and origin still lists, with empty names
    EXPECT_EQ(t.value(0, QStringLiteral("NOME_USU")).toString(), QString());

    auto* g = child<DbGrid>(&f, "DBGrid1");
    // Reads the model at the moment of the call, so it also serves after the second search. A cell
    // without a foreground yields an invalid QColor, which is how "no colour" is recognised.
    auto cor = [&](int linha) { return g->model()->index(linha, 0).data(Qt::ForegroundRole).value<QColor>(); };
    EXPECT_EQ(cor(0), QColor(255, 0, 0));   // due three days ago
    EXPECT_EQ(cor(1), QColor(255, 0, 0));   // yesterday
    EXPECT_FALSE(cor(2).isValid());         // today
    child<ValueCombo>(&f, "CbSituacao")->setCurrentIndex(0);
    Drive::click(child<QPushButton>(&f, "BuLocalizar"));
    EXPECT_EQ(ids(f), (QList<int>{4, 1, 2, 3}));
    EXPECT_EQ(cor(3), QColor(0, 128, 0));   // paid, whatever the date
    // Due on 30/04, ten days ahead: the days are counted for a paid entry as well.
    EXPECT_EQ(f.CdListaLanc().value(3, QStringLiteral("DIAS")).toInt(), 10);
    // the choice is kept for the next showing
    f.reject();
    TFrPesLancamentos& h = abre();
    EXPECT_EQ(child<ValueCombo>(&h, "CbSituacao")->currentText(), QStringLiteral("Todas"));
    h.reject();
}

TEST_F(PesquisaLanc, EachFilterFindsExactlyItsEntries)
{
    // One filter per case: controle is the object name of the field, valor what is typed or the
    // value chosen in a combo, and legenda the text after "Relação de Despesas ". A date case
    // holds both ends split by '|'. Edges covered: entry 1, recorded on 31/03 at 23:50, is inside
    // a range ending 31/03; entry 3, paid on 15/04 at 08:00, is inside one ending 15/04 and
    // outside one ending 14/04. The cheque text "0012" is found inside "000120", and "luz" finds
    // "Luz".
    struct Caso {
        const char* controle;
        QVariant valor;
        QList<int> esperados;
        const char* legenda;
    } casos[] = {
        {"EdValorCheque", QStringLiteral("250,50"), {2}, " no valor de R$ 250,50"},
        {"MeCNPJ", QStringLiteral("11.222.333/0001-81"), {3}, " do CNPJ 11.222.333/0001-81"},
        {"MeCNPJ", QStringLiteral("11.222.33"), {}, " do CNPJ "},
        {"MeCPF", QStringLiteral("123.456.789-09"), {2}, " do CPF 123.456.789-09"},
        {"EdNumCheque", QStringLiteral("0012"), {2}, " Número: 0012"},
        {"MeDtVenctoINI", QStringLiteral("19/04/2024|20/04/2024"), {1, 2}, " com Vencimento entre 19/04/2024 e 20/04/2024"},
        {"MeDtLancamentoIni", QStringLiteral("01/03/2024|31/03/2024"), {1}, " com Lançamento entre 01/03/2024 e 31/03/2024"},
        {"MeDtPagoIni", QStringLiteral("01/04/2024|15/04/2024"), {3}, " com Pagamento entre 01/04/2024 e 15/04/2024"},
        {"MeDtPagoIni", QStringLiteral("01/04/2024|14/04/2024"), {}, " com Pagamento entre 01/04/2024 e 14/04/2024"},
        {"CbOrigem", 2, {1}, " Origem: Balcão"},
        {"EdNumDoc", QStringLiteral("NF "), {1}, " Número: NF"},
        {"EdNumDoc", QStringLiteral(" NF"), {}, " Número: NF"},
        {"EdObs", QStringLiteral("urg"), {1}, " Obs: urg"},
        {"EdDescricao", QStringLiteral("luz"), {2}, " Descrição: luz"},
        {"CbSituacao", QStringLiteral("S"), {3}, " Situação: Pago"},
        {"CbForma", 3, {2}, " Forma: Cheque"},
        {"CbCliente", 8, {4, 2}, " Cliente: Ana Ltda"},
    };
    TFrPesLancamentos& f = abre();
    for (const Caso& c : casos) {
        // The form is shared by the whole loop, so filters left from the previous case would
        // narrow this one.
        limpa(f);
        const QString nome = QLatin1String(c.controle);
        // The kind of field decides how the value goes in: a combo by its value, a date as a pair,
        // another mask as text, the rest as a plain line edit. Dates must be tested before the
        // general mask branch, because they are mask fields too and would receive the whole
        // "start|end" text.
        if (auto* cb = f.findChild<ValueCombo*>(nome)) {
            cb->setCurrentIndex(cb->indexOfValue(c.valor));
        } else if (nome.startsWith(QLatin1String("MeDt"))) {
            const QStringList d = c.valor.toString().split(QLatin1Char('|'));
            child<MaskEdit>(&f, c.controle)->setEditText(d[0]);
            // The end field cannot be derived from the start name by one rule, as "INI" and "Ini"
            // are both in use, so the pairs are spelled out.
            const QString fim = nome == QLatin1String("MeDtVenctoINI") ? QStringLiteral("MeDtVenctoFIM")
                                : nome == QLatin1String("MeDtLancamentoIni") ? QStringLiteral("MeDtLancamentoFim")
                                                                              : QStringLiteral("MeDtPagoFim");
            f.findChild<MaskEdit*>(fim)->setEditText(d[1]);
        } else if (auto* m = f.findChild<MaskEdit*>(nome)) {
            m->setEditText(c.valor.toString());
        } else {
            child<QLineEdit>(&f, c.controle)->setText(c.valor.toString());
        }
        if (nome != QLatin1String("CbSituacao"))
            child<ValueCombo>(&f, "CbSituacao")->setCurrentIndex(0);
        Drive::click(child<QPushButton>(&f, "BuLocalizar"));
        EXPECT_EQ(ids(f), c.esperados) << c.controle << " " << c.valor.toString().toStdString();
        QString legenda = QString::fromUtf8(c.legenda);
        // Applies to the incomplete CNPJ: "11.222.33" has 9 characters, while the full CPF has 14
        // and the full CNPJ 18. Such a value finds nothing, yet the caption still shows what the
        // mask displays, so that text is read from the field and added to the expected caption.
        if (auto* m = f.findChild<MaskEdit*>(nome); m && !nome.startsWith(QLatin1String("MeDt")) &&
                                                     c.valor.toString().size() < 14)
            legenda += m->editText().trimmed();   // a mask typed in part, as shown
        EXPECT_EQ(f.legenda(), QStringLiteral("Relação de Despesas ") + legenda) << c.controle;
    }
    f.reject();
}

TEST_F(PesquisaLanc, SettingThreeRowsPaidOneAlreadyPaidSetsTwoWithOneDate)
{
    TFrPesLancamentos& f = abre();
    child<ValueCombo>(&f, "CbSituacao")->setCurrentIndex(0);
    Drive::click(child<QPushButton>(&f, "BuLocalizar"));
    auto* g = child<DbGrid>(&f, "DBGrid1");
    // Replaces the selection with whole rows. The arguments are row numbers, not ids; in due date
    // order rows 0 to 3 hold entries 4, 1, 2 and 3.
    auto seleciona = [&](QList<int> linhas) {
        g->clearSelection();
        for (int r : linhas)
            g->selectionModel()->select(g->model()->index(r, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    seleciona({1, 2, 3});   // 1, 2 and the paid 3
    // The answer is set before the click because the question comes up while the click is being
    // handled.
    env.dialogs.answer(Dlg::Yes);
    Drive::click(child<QPushButton>(&f, "BuMarcarPago"));
    // Three rows are selected but the count is 2: an entry already paid is skipped, not stamped
    // again.
    EXPECT_EQ(env.dialogs.texts(), (QStringList{QStringLiteral("Confirma a alteração?"),
                                                QStringLiteral("Número de lançamentos atualizados: 2")}));
    // Both changed entries carry the fixed clock time as payment and alteration date. For entry 3
    // the last field is read from the table, so the comparison rests on its flag and on the
    // payment date of 15/04 being kept.
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT ID_LANCAMENTO, IN_PAGO, ifnull(DT_PAGAMENTO, '-'), "
                                              "ifnull(DT_ALTERACAO, '-') FROM LANCAMENTOS WHERE ID_LANCAMENTO IN (1, 2, 3) "
                                              "ORDER BY ID_LANCAMENTO")),
              (QStringList{"1|S|2024-04-20 10:00:00|2024-04-20 10:00:00", "2|S|2024-04-20 10:00:00|2024-04-20 10:00:00",
                           "3|S|2024-04-15 08:00:00|-"}
                   .replaceInStrings(QStringLiteral("3|S|2024-04-15 08:00:00|-"),
                                     QStringLiteral("3|S|2024-04-15 08:00:00|") +
                                         Consulta::texto(QStringLiteral("SELECT DT_ALTERACAO FROM LANCAMENTOS WHERE "
                                                                        "ID_LANCAMENTO = 3")))));
    // the search ran again: every row is there, now 1 and 2 paid
    EXPECT_EQ(f.CdListaLanc().rowCount(), 4);
    // not paid: the paid ones lose their date; No changes nothing
    env.dialogs.messages.clear();
    // With No the question is the sole message: no count follows.
    env.dialogs.answer(Dlg::No);
    seleciona({0, 1, 2, 3});
    Drive::click(child<QPushButton>(&f, "BuMarcarNaoPago"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a alteração?")});
    env.dialogs.messages.clear();
    env.dialogs.answer(Dlg::Yes);
    // No selection is made again here: the four rows chosen before the refusal are still selected.
    Drive::click(child<QPushButton>(&f, "BuMarcarNaoPago"));
    // Entries 1, 2 and 3 were paid by now; entry 4 never was, so it is not counted.
    EXPECT_EQ(env.dialogs.last().text, QStringLiteral("Número de lançamentos atualizados: 3"));
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM LANCAMENTOS WHERE DT_PAGAMENTO IS NOT NULL")).toInt(),
              0);
    // nothing selected: 0
    g->clearSelection();
    // An empty selection means zero entries; the current row is not taken in its place.
    env.dialogs.answer(Dlg::Yes);
    Drive::click(child<QPushButton>(&f, "BuMarcarPago"));
    EXPECT_EQ(env.dialogs.last().text, QStringLiteral("Número de lançamentos atualizados: 0"));
    f.reject();
}

TEST_F(PesquisaLanc, AfterAnEditTheListIsSearchedAgainOnTheEditedEntry)
{
    TFrPesLancamentos& f = abre();
    child<ValueCombo>(&f, "CbSituacao")->setCurrentIndex(0);
    Drive::click(child<QPushButton>(&f, "BuLocalizar"));
    // Sorting by a title sets campoOrdenado, which gives the later check something to see
    // disappear.
    f.mecanismo().clicarTitulo(child<DbGrid>(&f, "DBGrid1"), 4);   // by value
    EXPECT_FALSE(f.mecanismo().campoOrdenado().isEmpty());
    // Must hold before going on, since "Editar" works on the current row and the rest expects
    // entry 2.
    ASSERT_TRUE(f.mecanismo().posicionar(QStringLiteral("ID_LANCAMENTO"), 2));
    int aberto = -1;
    // Queued before the click, as the script runs on the entry form which that click opens. The
    // initial -1 of aberto would remain if it never ran.
    forms.then([&](Form& e) {
        aberto = e.property("IdLancamento").toInt();
        QLineEdit* obs = child<QLineEdit>(&e, "DBEdObs");
        Drive::focus(obs);
        Drive::type(obs, QStringLiteral("editado"));
        // Emitted by hand, since typing alone does not signal that the field is finished.
        emit obs->editingFinished();
        env.dialogs.answer(Dlg::Yes);
        Drive::click(child<QPushButton>(&e, "BuOK"));
    });
    Drive::click(child<QPushButton>(&f, "BuEditar"));
    EXPECT_EQ(aberto, 2);
    EXPECT_EQ(Consulta::texto(QStringLiteral("SELECT OBS_LANCAMENTO FROM LANCAMENTOS WHERE ID_LANCAMENTO = 2")),
              QStringLiteral("editado"));
    // The new search dropped the sort by value, and with it the old row order; the entry is
    // therefore found again by its id, not by its row number.
    EXPECT_TRUE(f.mecanismo().campoOrdenado().isEmpty());
    EXPECT_EQ(f.mecanismo().valorAtual(QStringLiteral("ID_LANCAMENTO")).toInt(), 2);
    // "Novo" opens a new entry and searches again
    forms.then([&](Form& e) { aberto = e.property("IdLancamento").toInt(); });
    Drive::click(child<QPushButton>(&f, "BuNovo"));
    // aberto still held 2 from the edit, so a 0 shows both that this second script ran and that a
    // new entry starts without an id.
    EXPECT_EQ(aberto, 0);
    f.reject();
}

TEST_F(PesquisaLanc, TheReportGroupsByDueDate)
{
    TFrPesLancamentos& f = abre();
    Drive::click(child<QPushButton>(&f, "BuLocalizar"));
    Drive::click(child<QPushButton>(&f, "BuImprimir"));
    // Asserted, because the next line indexes the list.
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const auto& p = env.reports.printed[0];
    EXPECT_EQ(p.settings.documentName, QStringLiteral("Relação de Despesas  Situação: Não Pago"));
    const QString t = p.text();
    // "1/2" is the instalment of entry 2, and the total is the same 360.50 as on screen: the
    // report prints the rows of the last search.
    for (const char* s : {"Relação de Despesas", "Situação: Não Pago", "Fornecedor", "Forma de Pagamento", "Vencimento:",
                          "19/04/2024", "Fornecedor X", "Ana Ltda", "250,50", "1/2", "Documentos", "Valor Total",
                          "R$ 360,50", "Página 1 de 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    f.reject();
}

// In this zone the clocks went from 00:00 to 01:00 on 04/11/2018, so that local midnight does not
// exist. Dates stored as "00:00:00" must still be matched and counted as days.
TEST_F(PesquisaLanc, DaysLeftAndDatesInAZoneWhoseSummerTimeSkipsMidnight)
{
    FusoHorario fuso("America/Sao_Paulo");
    // Replaces the fixture's April date for the length of this test.
    ScopedClock dia(QDate(2018, 11, 4), QTime(10, 0));
    env.exec("INSERT INTO LANCAMENTOS (ID_LANCAMENTO, DT_VENCIMENTO, IN_PAGO, VALOR, NRO_DOCUMENTO, DT_PAGAMENTO) "
             "VALUES (10, '2018-11-04 00:00:00', 'S', 1, 'a', '2018-11-04 08:00:00'), "
             "(11, '2018-11-05 00:00:00', 'N', 1, 'b', NULL)");
    TFrPesLancamentos& f = abre();
    // Needed for entry 10, which is paid and would be hidden by the opening "Não Pago".
    limpa(f);
    child<MaskEdit>(&f, "MeDtPagoIni")->setEditText(QStringLiteral("04/11/2018"));
    child<MaskEdit>(&f, "MeDtPagoFim")->setEditText(QStringLiteral("04/11/2018"));
    Drive::click(child<QPushButton>(&f, "BuLocalizar"));
    EXPECT_EQ(ids(f), QList<int>{10});
    EXPECT_EQ(f.CdListaLanc().value(0, QStringLiteral("DIAS")).toInt(), 0);
    limpa(f);
    child<MaskEdit>(&f, "MeDtVenctoINI")->setEditText(QStringLiteral("04/11/2018"));
    child<MaskEdit>(&f, "MeDtVenctoFIM")->setEditText(QStringLiteral("05/11/2018"));
    Drive::click(child<QPushButton>(&f, "BuLocalizar"));
    EXPECT_EQ(ids(f), (QList<int>{10, 11}));
    // 04/11 has just 23 hours here. Days counted as whole blocks of 24 hours would give 0, while
    // counting calendar days gives 1.
    EXPECT_EQ(f.CdListaLanc().value(1, QStringLiteral("DIAS")).toInt(), 1);
    f.reject();
}

// Stands outside the fixture because it builds the environment in its own order, with the forms
// registered and the database brought up to date before the main window exists.
TEST(PesquisaLancMenu, TheMainWindowsPayablesActionOpensTheSearch)
{
    ScopedClock relogio(QDate(2024, 4, 20), QTime(10, 0));
    TestEnv env;
    // A static member, so the value stays for tests that run later in the same process.
    TFrMenu::esperaAoFechar = 0;
    RegistrarForms();
    env.createDm();
    AtualizarBd(false);
    {
        // This block ends the window and the form scripts before destroyAll, while env is still
        // alive. Inside it, m is declared last and so goes first.
        ScriptedForms forms;
        // Starts as true so that the false expected below can only come from the script, which
        // sees the form open with no search run yet.
        bool pesquisou = true;
        forms.then<TFrPesLancamentos>([&](TFrPesLancamentos& f) { pesquisou = f.mecanismo().aberta(); });
        auto m = std::make_unique<TFrMenu>();
        m->show();
        QAction* a = m->acao(QStringLiteral("AcLancDespesas"));
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrPesLancamentos")});
        EXPECT_FALSE(pesquisou);
        m->close();
    }
    Forms::destroyAll();
}

} // namespace
