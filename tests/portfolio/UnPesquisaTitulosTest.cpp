// The title search against a small database: every filter finds exactly its
// titles, the filter table read alone, the order and its ties, the remembered
// combos, showing the form, the title form's opener (a stand-in here) and the
// list read again after it, the report, the sheet and the statement's plan.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "Digitar.h"
#include "EntradaFiltro.h"
#include "FormasSubstitutas.h"
#include "FusoHorario.h"
#include "JanelaPrincipal.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "XlsxSheet.h"
#include "base/Clock.h"
#include "base/FiltroPesquisa.h"
#include "base/db/MemTableModel.h"
#include "base/report/Report.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "core/FormPesquisa.h"
#include "core/Indices.h"
#include "core/ServicosCheque.h"
#include "core/UnMenu.h"
#include "portfolio/UnPesquisaTitulos.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

// Google Test finds this overload by argument-dependent lookup, so it has to stay in the global
// namespace, where QString lives. With it a failed EXPECT_EQ shows readable text instead of the
// string's raw contents.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

using Drive::child;

namespace {

class PesquisaTitulo : public ::testing::Test {
protected:
    // The order matters: the database is prepared before the data module is created, and the
    // clients exist before the titles that refer to them. The situations (1 Pendente, 2 Recebido)
    // are not inserted here, so the tests count on the prepared database to hold them.
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        anterior = Forms::factory(QStringLiteral("TFrTitulo"));
        Forms::registerClass(QStringLiteral("TFrTitulo"), [] { return new TituloRecebido; });
        env.exec("INSERT INTO Cliente (cod_cli, nome) VALUES (1, 'Ana'), (2, 'Bruno')");
        env.exec("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (2, 'Balcão')");
        // The rows are built to tell near misses apart. Titles 1 and 2 differ by 0.10 in amount; 1
        // and 6 share a name with different due dates; 1 and 4 share a due date with different
        // names; 3 falls due on the last day of April; 5 has no situation and must not be found by
        // any search. Changing a value here changes the expected lists and totals of several
        // tests.
        env.exec("INSERT INTO TITULO (ID_TIT, COD_CLI, COD_SIT, COD_ORI, NUM_TIT, Emissao, Vencimento, Valor, Nome, "
                 "Destino, CPF, CNPJ, Observacao, ProximaCobranca, ValorJuro, ValorMulta, ValorTaxa, ValorFinal) VALUES "
                 "(1, 1, 1, 1, '000123', '2024-03-01 00:00:00', '2024-04-10 00:00:00', 150, 'Maria da Silva', "
                 "'Cobrança BB', '123.456.789-09', NULL, 'urgente', NULL, 3, 1.5, 2, 156.5),"
                 "(2, 2, 2, 2, '000124', '2024-03-05 00:00:00', '2024-05-15 00:00:00', 150.1, 'João Souza', "
                 "'Carteira', NULL, '11.222.333/0001-81', NULL, '2024-06-01 00:00:00', 1, 0, 0, 151.1),"
                 "(3, 1, 1, 1, '000200', '2024-02-01 00:00:00', '2024-04-30 00:00:00', 2000, 'SILVA Ltda', "
                 "NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 2000),"
                 "(4, 2, 3, 1, '000300', '2024-03-10 00:00:00', '2024-04-10 00:00:00', 75.5, 'Pedro', "
                 "NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 75.5),"
                 "(5, 1, NULL, 1, '000400', '2024-03-01 00:00:00', '2024-04-10 00:00:00', 10, 'Sem Situação', "
                 "NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 10),"
                 "(6, 1, 1, 1, '000201', '2024-03-01 00:00:00', '2024-05-20 00:00:00', 10, 'Maria da Silva', "
                 "NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 10)");
    }
    void TearDown() override { Forms::registerClass(QStringLiteral("TFrTitulo"), anterior); }

    // Shows the search form and returns it still open, so each test ends the showing with
    // reject(). Dates, amount and order typed in one showing are still there in the next one of
    // the same test.
    TFrPesTitulo& abre()
    {
        TFrPesTitulo& f = Forms::get<TFrPesTitulo>();
        ScriptedForms::showAndActivate(f);
        return f;
    }
    static QLineEdit* edit(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
    static MaskEdit* mask(Form& f, const char* n) { return child<MaskEdit>(&f, n); }
    static ValueCombo* combo(Form& f, const char* n) { return child<ValueCombo>(&f, n); }
    static QPushButton* botao(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    // Ids in the list's row order, for tests where the order itself is checked. An empty list
    // gives an empty result.
    static QList<int> ids(TFrPesTitulo& f)
    {
        QList<int> r;
        for (int i = 0; i < f.CdListaTitulos().rowCount(); ++i)
            r << f.CdListaTitulos().value(i, QStringLiteral("ID_TIT")).toInt();
        return r;
    }
    // Ids in ascending order, for tests that ask only which titles were found; expected lists
    // compared with it must be written in ascending order too.
    static QList<int> idsOrdenados(TFrPesTitulo& f)
    {
        QList<int> r = ids(f);
        std::sort(r.begin(), r.end());
        return r;
    }
    // Empties every filter, since a filter left from the case before would narrow the next one.
    // The combos go to "0", the value that stands for no choice; the masks are found by type, so a
    // new date or document field is covered without a change here. The order combo is left as it
    // is, because changing it would start a search.
    static void limpa(Form& f)
    {
        for (const char* n : {"EdTitular", "EdNumTit", "EdValorTitulo", "EdDestino", "EdObs"})
            edit(f, n)->clear();
        for (MaskEdit* m : f.findChildren<MaskEdit*>())
            m->setEditText(QString());
        for (const char* n : {"CbOrigem", "CbSituacao", "CbCliente"})
            combo(f, n)->setValue(QStringLiteral("0"));
    }
    // the titles of the grid's shown columns, in order
    static QString titulos(DbGrid* g)
    {
        // Goes by visual position and maps each one to its model column, so a moved column shows
        // up in the result where the user sees it; hidden columns are left out.
        QStringList t;
        for (int v = 0; v < g->model()->columnCount(); ++v) {
            const int l = g->horizontalHeader()->logicalIndex(v);
            if (!g->isColumnHidden(l))
                t << g->model()->headerData(l, Qt::Horizontal).toString();
        }
        return t.join(QLatin1Char(','));
    }

    // Today is 20 April 2024 for the whole test. Being the first member, the clock is set before
    // the environment is built and released after it is gone. An invalid date in a range is read
    // as this day, so the expected lists depend on it.
    ScopedClock relogio{QDate(2024, 4, 20), QTime(10, 0)};
    TestEnv env;
    ScriptedForms forms;
    // The title form's factory as it was before SetUp, put back by TearDown.
    Forms::Factory anterior;
};

// One row of the filter table: the text shown when it fails, the action that fills the controls,
// and the ids expected, in ascending order.
struct CasoFiltro {
    const char* nome;
    std::function<void(Form&)> preenche;
    QList<int> esperado;
};

TEST_F(PesquisaTitulo, EachFilterFindsExactlyItsTitles)
{
    // the next-collection range filters even with next-collection dates switched off
    env.exec("UPDATE Config SET UsarProximaCobranca = 0");
    // The inner lambda captures by copy because it runs long after this helper has returned; the
    // pointers it copies stay valid since they point to string literals.
    auto texto = [](const char* controle, const char* t) {
        return [=](Form& f) { edit(f, controle)->setText(QString::fromUtf8(t)); };
    };
    // Fills both ends of a range, the two control names first and then the two texts; an empty
    // text leaves that end unfilled.
    auto datas = [](const char* a, const char* b, const char* ta, const char* tb) {
        return [=](Form& f) {
            mask(f, a)->setEditText(QString::fromLatin1(ta));
            mask(f, b)->setEditText(QString::fromLatin1(tb));
        };
    };
    auto naCombo = [](const char* c, int v) { return [=](Form& f) { Drive::escolhe(combo(f, c), v); }; };
    // Title 5 is in none of the lists, even when its other fields match. The range from 31/02/2024
    // to 30/04/2024 shows how an invalid start is read: it becomes 20/04/2024, so titles 1 and 4,
    // due on the 10th, drop out and only title 3, due on the 30th, remains. With one end empty the
    // range is no filter at all, so titles due in May stay in.
    const CasoFiltro casos[] = {
        {"nenhum filtro (sem situação fica de fora)", [](Form&) {}, {1, 2, 3, 4, 6}},
        {"titular sem distinção de caixa", texto("EdTitular", "silva"), {1, 3, 6}},
        {"titular só brancos", texto("EdTitular", "   "), {1, 2, 3, 4, 6}},
        {"CPF com a máscara", [](Form& f) { mask(f, "MeCPF")->setEditText(QStringLiteral("12345678909")); }, {1}},
        {"CPF em parte", [](Form& f) { mask(f, "MeCPF")->setEditText(QStringLiteral("1234")); }, {}},
        {"CNPJ", [](Form& f) { mask(f, "MeCNPJ")->setEditText(QStringLiteral("11222333000181")); }, {2}},
        {"número", texto("EdNumTit", "000124"), {2}},
        {"número sem os zeros não é o mesmo", texto("EdNumTit", "124"), {}},
        {"valor 150 não acha 150,10", texto("EdValorTitulo", "150"), {1}},
        {"valor REAL 150,10", texto("EdValorTitulo", "150,10"), {2}},
        {"valor 0 não filtra", texto("EdValorTitulo", "0"), {1, 2, 3, 4, 6}},
        {"vencimento em abril, o último dia incluído",
         datas("MeDtVenctoINI", "MeDtVenctoFIM", "01/04/2024", "30/04/2024"), {1, 3, 4}},
        {"vencimento com uma ponta só", datas("MeDtVenctoINI", "MeDtVenctoFIM", "", "30/04/2024"), {1, 2, 3, 4, 6}},
        {"vencimento com data inválida conta hoje",
         datas("MeDtVenctoINI", "MeDtVenctoFIM", "31/02/2024", "30/04/2024"), {3}},
        {"emissão", datas("MeDtEmiINI", "MeDtEmiFIM", "01/03/2024", "05/03/2024"), {1, 2, 6}},
        {"próxima cobrança", datas("MeDtProxCobranIni", "MeDtProxCobranFIM", "01/06/2024", "01/06/2024"), {2}},
        {"origem", naCombo("CbOrigem", 2), {2}},
        {"destino", texto("EdDestino", "BB"), {1}},
        {"observação", texto("EdObs", "urg"), {1}},
        {"situação", naCombo("CbSituacao", 3), {4}},
        {"cliente", naCombo("CbCliente", 1), {1, 3, 6}},
    };
    TFrPesTitulo& f = abre();
    // With the setting switched off the field is still on screen, so the user can fill the range
    // that the table tries below.
    EXPECT_TRUE(child<QWidget>(&f, "MeDtProxCobranIni")->isVisible());
    // All cases run in one showing of the form, which is why each starts by clearing the filters
    // left by the previous one.
    for (const CasoFiltro& c : casos) {
        limpa(f);
        c.preenche(f);
        Drive::click(botao(f, "BuLocalizar"));
        EXPECT_EQ(idsOrdenados(f), c.esperado) << c.nome;
    }
    f.reject();
    // Not one case may have raised a message, the invalid date and the partly filled CPF included:
    // such input is searched as it is, without a warning.
    EXPECT_TRUE(env.dialogs.messages.empty());
}

// Fills the filters, closes the form and shows it again, then checks what survived. The text
// fields and the two document numbers start empty; the dates, the amount and the order carry over.
TEST_F(PesquisaTitulo, ShowingClearsTheTextFiltersAndKeepsDatesValueAndOrder)
{
    TFrPesTitulo& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Pesquisa Títulos Cadastrados"));
    EXPECT_EQ(child<QGroupBox>(&f, "GbFiltros")->title(), QStringLiteral("Opção de Pesquisa"));
    for (const char* n : {"EdTitular", "EdNumTit", "EdDestino", "EdObs"})
        edit(f, n)->setText(QStringLiteral("x"));
    mask(f, "MeCPF")->setEditText(QStringLiteral("12345678909"));
    mask(f, "MeCNPJ")->setEditText(QStringLiteral("11222333000181"));
    mask(f, "MeDtVenctoINI")->setEditText(QStringLiteral("01/04/2024"));
    mask(f, "MeDtProxCobranFIM")->setEditText(QStringLiteral("30/04/2024"));
    edit(f, "EdValorTitulo")->setText(QStringLiteral("150"));
    // The list has to be open before the form is closed, otherwise the check after reject() would
    // pass without proving anything.
    child<QComboBox>(&f, "CbOrdem")->setCurrentIndex(1);   // searches
    EXPECT_TRUE(f.mecanismo().aberta());
    f.reject();
    EXPECT_FALSE(f.mecanismo().aberta());   // closing closes the list

    TFrPesTitulo& g = abre();
    for (const char* n : {"EdTitular", "EdNumTit", "EdDestino", "EdObs"})
        EXPECT_TRUE(edit(g, n)->text().isEmpty()) << n;
    // An empty mask still returns its fixed punctuation with blanks for the digits, so the cleared
    // fields are compared with that and not with an empty string.
    EXPECT_EQ(mask(g, "MeCPF")->editText(), QStringLiteral("   .   .   -  "));
    EXPECT_EQ(mask(g, "MeCNPJ")->editText(), QStringLiteral("  .   .   /    -  "));
    EXPECT_EQ(mask(g, "MeDtVenctoINI")->editText(), QStringLiteral("01/04/2024"));
    EXPECT_EQ(mask(g, "MeDtProxCobranFIM")->editText(), QStringLiteral("30/04/2024"));
    EXPECT_EQ(edit(g, "EdValorTitulo")->text(), QStringLiteral("150"));
    EXPECT_EQ(child<QComboBox>(&g, "CbOrdem")->currentText(), QStringLiteral("Vencimento"));
    EXPECT_FALSE(g.mecanismo().aberta());
    // The three buttons work on a list, and a fresh showing has none open yet.
    for (const char* b : {"BuEditar", "BuImprimir", "BuExcel"})
        EXPECT_FALSE(botao(g, b)->isEnabled()) << b;
    EXPECT_TRUE(edit(g, "EdTitular")->hasFocus());
    auto* pc = child<QTabWidget>(&g, "RzPageControl1");
    EXPECT_EQ(pc->currentWidget()->objectName(), QStringLiteral("TsResultado"));
    g.reject();
}

// Runs the same search with collection off and on. Only the visibility of the interest page may
// differ; the totals are filled both times, even while the page is hidden.
TEST_F(PesquisaTitulo, TheInterestPageShowsWithCollectionAndTotalsItsColumns)
{
    for (bool usar : {false, true}) {
        // Set before the form is shown, so that the showing itself has to bring the page in line
        // with it.
        env.dm().UsarCobranca = usar;
        TFrPesTitulo& f = abre();
        auto* pc = child<QTabWidget>(&f, "RzPageControl1");
        EXPECT_EQ(pc->isTabVisible(pc->indexOf(child<QWidget>(&f, "TsResultadoJuro"))), usar);
        // "silva" finds titles 1, 3 and 6. Amounts: 150 + 2000 + 10 = 2160. Interest, fine and fee
        // come from title 1 alone: 3, 1.50 and 2. Final amounts: 156.50 + 2000 + 10 = 2166.50.
        edit(f, "EdTitular")->setText(QStringLiteral("silva"));
        Drive::click(botao(f, "BuLocalizar"));
        EXPECT_EQ(edit(f, "EdRegistros")->text(), QStringLiteral("3"));
        EXPECT_EQ(edit(f, "EdValorTotal")->text(), QStringLiteral("R$ 2.160,00"));
        EXPECT_EQ(edit(f, "EdTotalJuro")->text(), QStringLiteral("R$ 3,00"));
        EXPECT_EQ(edit(f, "EdTotalMulta")->text(), QStringLiteral("R$ 1,50"));
        EXPECT_EQ(edit(f, "EdTotalTaxa")->text(), QStringLiteral("R$ 2,00"));
        EXPECT_EQ(edit(f, "EdTotalValorFinal")->text(), QStringLiteral("R$ 2.166,50"));
        for (const char* n : {"EdRegistros", "EdValorTotal", "EdTotalJuro", "EdTotalValorFinal"})
            EXPECT_TRUE(edit(f, n)->isReadOnly()) << n;
        // The second grid repeats the first one's columns in another order, without Destino and
        // with the four charge columns at its end, so each grid is compared with its own list.
        EXPECT_EQ(titulos(child<DbGrid>(&f, "RzDBGrid1")),
                  QStringLiteral("Titular,Título,Valor,Vencimento,Emissão,Destino,Situação"));
        EXPECT_EQ(titulos(child<DbGrid>(&f, "RzDBGrid2")),
                  QStringLiteral("Titular,Título,Situação,Emissão,Vencimento,Valor,Valor Juro,Valor Multa,Valor Taxa,"
                                 "Valor Final"));
        f.reject();
    }
}

// Checks both orders with their tie rules, then that clicking a column title leaves the rows where
// they were.
TEST_F(PesquisaTitulo, TheOrderPicksItsTiesAndAClickOnATitleDoesNotSort)
{
    TFrPesTitulo& f = abre();
    auto* ordem = child<QComboBox>(&f, "CbOrdem");
    EXPECT_EQ(ordem->currentText(), QStringLiteral("Nome"));
    // Titles 6 and 1 are both Maria da Silva: 6, due on 20/05, comes before 1, due on 10/04.
    Drive::click(botao(f, "BuLocalizar"));
    // by name; the same name's latest due date first
    EXPECT_EQ(ids(f), (QList<int>{2, 6, 1, 4, 3}));
    // Titles 1 and 4 are both due on 10/04, so Maria goes before Pedro.
    ordem->setCurrentIndex(1);   // searches again
    // latest due date first; the same day by name
    EXPECT_EQ(ids(f), (QList<int>{6, 2, 3, 1, 4}));
    for (const char* g : {"RzDBGrid1", "RzDBGrid2"}) {
        auto* grid = child<DbGrid>(&f, g);
        // The amount column makes a sort visible: in ascending order it would give 6, 4, 1, 2, 3,
        // which differs from the order expected on the next line.
        f.mecanismo().clicarTitulo(grid, grid->memModel()->viewColumn(QStringLiteral("Valor")));
        EXPECT_EQ(ids(f), (QList<int>{6, 2, 3, 1, 4})) << g;
    }
    f.reject();
}

// Follows the remembered combos through two showings. Origin and situation are written back to the
// section PesquisaTitulo; the client is taken from there but never written by the form.
TEST_F(PesquisaTitulo, OriginAndSituationAreRememberedInTheirOwnSectionTheClientOnlyRead)
{
    // Both values are written before the form is shown, since they are read on showing. The
    // situation goes to the other section on purpose, to prove that the title search does not pick
    // it up.
    env.dm().ArqIni.writeString("PesquisaTitulo", "CbCliente", "2");
    env.dm().ArqIni.writeString("Pesquisa", "CbSituacao", "3");
    {
        TFrPesTitulo& f = abre();
        EXPECT_EQ(combo(f, "CbCliente")->value().toString(), QStringLiteral("2"));
        EXPECT_EQ(combo(f, "CbSituacao")->value().toString(), QStringLiteral("0"));   // not the cheques' section
        EXPECT_EQ(combo(f, "CbCliente")->itemText(0), QStringLiteral("Todos"));
        EXPECT_EQ(combo(f, "CbOrigem")->itemText(0), QStringLiteral("Todas"));
        EXPECT_EQ(combo(f, "CbSituacao")->itemText(0), QStringLiteral("Todas"));
        // Three choices that differ from what is stored. Origin 2 with situation 2 fits only title
        // 2, and the client is put back to "0" so that the stored "2" can be told from the value
        // on screen.
        combo(f, "CbOrigem")->setValue(QStringLiteral("2"));
        combo(f, "CbSituacao")->setValue(QStringLiteral("2"));
        combo(f, "CbCliente")->setValue(QStringLiteral("0"));
        Drive::click(botao(f, "BuLocalizar"));
        EXPECT_EQ(ids(f), QList<int>{2});
        f.reject();
    }
    auto& ini = env.dm().ArqIni;
    EXPECT_EQ(ini.readString("PesquisaTitulo", "CbOrigem"), QStringLiteral("2"));
    EXPECT_EQ(ini.readString("PesquisaTitulo", "CbSituacao"), QStringLiteral("2"));
    // Still the value written at the start, although the combo was at "0" when the search ran and
    // the form closed.
    EXPECT_EQ(ini.readString("PesquisaTitulo", "CbCliente"), QStringLiteral("2"));
    EXPECT_EQ(ini.readString("Pesquisa", "CbSituacao"), QStringLiteral("3"));
    // The default "-" comes back only if the key does not exist, so this shows that nothing was
    // written to the other section, not even an empty value.
    EXPECT_EQ(ini.readString("Pesquisa", "CbOrigem", QStringLiteral("-")), QStringLiteral("-"));
    // an origin deleted since: "Todas", and no condition
    env.exec("UPDATE TITULO SET COD_ORI = 1 WHERE ID_TIT = 2");
    // Title 2 has just been moved to origin 1. If the remembered origin 2 still filtered, the
    // search below would find nothing; finding title 2 proves that the condition is gone.
    env.exec("DELETE FROM Origem WHERE COD_ORI = 2");
    TFrPesTitulo& f = abre();
    EXPECT_EQ(combo(f, "CbOrigem")->currentIndex(), 0);
    // The stored client 2 is selected again on showing. Title 2 belongs to that client and would
    // be found anyway, but the caption would then name the client as well.
    combo(f, "CbCliente")->setValue(QStringLiteral("0"));
    Drive::click(botao(f, "BuLocalizar"));
    EXPECT_EQ(ids(f), QList<int>{2});
    EXPECT_EQ(f.legenda(), QStringLiteral("Relação de Títulos Situação: Recebido"));
    f.reject();
}

TEST_F(PesquisaTitulo, AlterOpensTheTitleFormThenReadsTheSameListAgainOnTheEditedTitle)
{
    TFrPesTitulo& f = abre();
    mask(f, "MeDtVenctoINI")->setEditText(QStringLiteral("01/04/2024"));
    mask(f, "MeDtVenctoFIM")->setEditText(QStringLiteral("31/05/2024"));
    Drive::click(botao(f, "BuLocalizar"));
    const QString legenda = f.legenda();
    EXPECT_EQ(legenda, QStringLiteral("Relação de Títulos com Vencimento entre 01/04/2024 e 31/05/2024"));
    ASSERT_EQ(ids(f), (QList<int>{2, 6, 1, 4, 3}));
    // Rows count from 0: in 2, 6, 1, 4, 3 the fourth row is title 4.
    child<DbGrid>(&f, "RzDBGrid1")->setCurrentRecord(3);   // Pedro, 4
    // A marker value that no combo here sets. If reading the list again stored the combos as a
    // search does, it would be overwritten, and the last check of this part would fail.
    env.dm().ArqIni.writeString("PesquisaTitulo", "CbSituacao", "9");
    TituloRecebido* visto = nullptr;
    QString codCli;
    // Queued for the next form shown, so it has to be set before the click on BuEditar. It runs
    // while that form is open.
    forms.then([&](Form& t) {
        visto = static_cast<TituloRecebido*>(&t);
        codCli = edit(t, "EdCodCli")->text();
        // the user renames the drawer: the title moves in the name order
        env.exec("UPDATE TITULO SET Nome = 'Aaron' WHERE ID_TIT = 4");
    });
    // typed but not searched: does not count when the list is read again
    mask(f, "MeDtVenctoFIM")->setEditText(QStringLiteral("30/04/2024"));
    // Together with the new end date this would leave only titles 1 and 3 if the controls were
    // read; the five rows expected below show that they are not.
    combo(f, "CbSituacao")->setValue(QStringLiteral("1"));
    Drive::click(botao(f, "BuEditar"));
    ASSERT_NE(visto, nullptr);
    EXPECT_EQ(visto->QuemChamou, QStringLiteral("Pesquisa"));
    EXPECT_EQ(visto->Tag, 2);
    EXPECT_EQ(visto->pedido.idTitulo, QStringLiteral("4"));
    EXPECT_EQ(visto->pedido.cliente, QStringLiteral("2"));
    EXPECT_EQ(visto->pedido.nTitulo, QStringLiteral("000300"));
    EXPECT_EQ(codCli, QStringLiteral("2"));
    // Title 4, now Aaron, moves from the fourth row to the first, and the current row goes with
    // it.
    EXPECT_EQ(ids(f), (QList<int>{4, 2, 6, 1, 3}));
    EXPECT_EQ(f.mecanismo().valorAtual(QStringLiteral("ID_TIT")).toInt(), 4);
    EXPECT_EQ(f.legenda(), legenda);
    EXPECT_EQ(f.ppMmTitulo(), QStringList{legenda});
    EXPECT_EQ(env.dm().ArqIni.readString("PesquisaTitulo", "CbSituacao"), QStringLiteral("9"));

    // a double click on either grid does the same; a title that no longer matches leaves the first row
    child<DbGrid>(&f, "RzDBGrid2")->setCurrentRecord(4);   // SILVA Ltda, 3
    forms.then([&](Form&) { env.exec("UPDATE TITULO SET Vencimento = '2024-06-30 00:00:00' WHERE ID_TIT = 3"); });
    emit child<DbGrid>(&f, "RzDBGrid2")->doubleClicked(child<DbGrid>(&f, "RzDBGrid2")->currentIndex());
    EXPECT_EQ(ids(f), (QList<int>{4, 2, 6, 1}));
    EXPECT_EQ(f.mecanismo().linhaAtual(), 0);
    EXPECT_EQ(forms.shown, (QStringList{QStringLiteral("FrTitulo"), QStringLiteral("FrTitulo")}));
    f.reject();
}

// Goes through three states: no search yet, a search with results and a search without any. The
// buttons follow the list; the report keeps the caption of the last search that found something.
TEST_F(PesquisaTitulo, NothingFoundLeavesTheButtonsOffAndTheReportItsLastTitle)
{
    TFrPesTitulo& f = abre();
    // The clicks must have no effect at all: neither a report nor a form may appear before the
    // first search.
    Drive::click(botao(f, "BuImprimir"));   // disabled: nothing
    Drive::click(botao(f, "BuEditar"));
    EXPECT_TRUE(env.reports.printed.empty());
    EXPECT_TRUE(forms.shown.isEmpty());
    EXPECT_EQ(f.ppReport1().documentName(), QStringLiteral("Relação de Cheques"));
    mask(f, "MeDtVenctoINI")->setEditText(QStringLiteral("01/04/2024"));
    mask(f, "MeDtVenctoFIM")->setEditText(QStringLiteral("30/04/2024"));
    combo(f, "CbSituacao")->setValue(QStringLiteral("1"));
    // Titles 1 and 3 match, so the buttons come on and the report takes this caption. Without this
    // successful search the checks at the end would have nothing to compare with.
    Drive::click(botao(f, "BuLocalizar"));
    const QString legenda =
        QStringLiteral("Relação de Títulos com Vencimento entre 01/04/2024 e 30/04/2024 Situação: Pendente");
    EXPECT_EQ(f.legenda(), legenda);
    for (const char* b : {"BuEditar", "BuImprimir", "BuExcel"})
        EXPECT_TRUE(botao(f, b)->isEnabled()) << b;
    edit(f, "EdTitular")->setText(QStringLiteral("ninguém"));
    Drive::click(botao(f, "BuLocalizar"));
    EXPECT_EQ(f.CdListaTitulos().rowCount(), 0);
    for (const char* b : {"BuEditar", "BuImprimir", "BuExcel"})
        EXPECT_FALSE(botao(f, b)->isEnabled()) << b;
    EXPECT_EQ(edit(f, "EdRegistros")->text(), QStringLiteral("0"));
    // The empty search had a filter for the holder, yet its caption did not reach the report.
    EXPECT_EQ(f.ppReport1().documentName(), legenda);
    EXPECT_EQ(f.ppMmTitulo(), QStringList{legenda});
    f.reject();
}

TEST_F(PesquisaTitulo, TheReportIsTheTitlesOwnList)
{
    TFrPesTitulo& f = abre();
    // as the form holds it, before the program's output settings
    const report::OutputSettings& r = f.ppReport1().settings();
    EXPECT_EQ(f.ppReport1().documentName(), QStringLiteral("Relação de Cheques"));
    EXPECT_TRUE(r.email.enabled);
    EXPECT_EQ(r.email.fileName, QStringLiteral("Cheques"));
    EXPECT_EQ(r.email.subject, QStringLiteral("Relação de Cheques"));
    EXPECT_EQ(r.email.body, QStringLiteral("Relação gerado no sistema de controle de cheques VELT"));
    EXPECT_EQ(r.pdf.author, QStringLiteral("Cheque VELT"));
    EXPECT_EQ(r.pdf.title, QStringLiteral("Relação de Cheques"));
    EXPECT_EQ(r.pdf.subject, QStringLiteral("Cheques"));
    EXPECT_TRUE(r.pdf.openAfter);
    edit(f, "EdTitular")->setText(QStringLiteral("silva"));
    Drive::click(botao(f, "BuLocalizar"));
    Drive::click(botao(f, "BuImprimir"));
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const auto& p = env.reports.printed[0];
    EXPECT_TRUE(p.preview);
    EXPECT_EQ(p.settings.documentName, QStringLiteral("Relação de Títulos do titular silva"));
    EXPECT_EQ(p.settings.email.subject, QStringLiteral("Relação de Títulos do titular silva"));
    const QString t = p.text();
    // The texts cover the caption, the column headings, values of the rows found and the totals:
    // 150 + 2000 + 10 gives R$ 2.160,00. They are converted from UTF-8 because of the accents.
    for (const char* s : {"Relação de Títulos do titular silva", "Documento", "Situação", "CPF/CNPJ", "Valor",
                          "Vencimento", "Correntista", "Destino", "000123", "123.456.789-09", "Maria da Silva",
                          "SILVA Ltda", "2.000,00", "10/04/2024", "Pendente", "Cobrança BB", "Número de Títulos",
                          "Valor Total", "R$ 2.160,00", "Página 1 de 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // not the cheques' layout
    for (const char* s : {"Ban ", "Agência", "Número de Cheques"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    f.reject();
}

// Exports a list of one title and reads the file back, pairing each heading in row 1 with the
// value below it in row 2.
TEST_F(PesquisaTitulo, TheSheetHoldsEveryFieldOfTheList)
{
    TFrPesTitulo& f = abre();
    edit(f, "EdTitular")->setText(QStringLiteral("Souza"));
    Drive::click(botao(f, "BuLocalizar"));
    Drive::click(botao(f, "BuExcel"));
    ASSERT_EQ(env.dialogs.urls.size(), 1u);
    // The form hands the finished file to the desktop to open; the test environment records that
    // URL, which is how the path is known here.
    XlsxSheet s(env.dialogs.urls.back().toLocalFile());
    ASSERT_TRUE(s.ok());
    // One row of headings and one for title 2, the only Souza.
    EXPECT_EQ(s.rowCount(), 2);
    QMap<QString, QString> linha;
    for (int c = 0; c < f.CdListaTitulos().columnCount(); ++c) {
        const QString col = XlsxSheet::coluna(c);
        linha.insert(s.cell(col + QLatin1Char('1')).value, s.cell(col + QLatin1Char('2')).value);
    }
    // A map keeps one entry per heading, so equal sizes also prove that no two columns share a
    // heading and that none was left out.
    EXPECT_EQ(linha.size(), f.CdListaTitulos().columnCount());
    // the number keeps its leading zeros, the amount is a number
    EXPECT_EQ(linha.value(QStringLiteral("Título")), QStringLiteral("000124"));
    EXPECT_EQ(linha.value(QStringLiteral("Valor")).toDouble(), 150.1);
    EXPECT_EQ(linha.value(QStringLiteral("Situação")), QStringLiteral("Recebido"));
    EXPECT_EQ(linha.value(QStringLiteral("DESC_ORI")), QStringLiteral("Balcão"));
    f.reject();
}

// On 4 November 2018 clocks in São Paulo went from 00:00 straight to 01:00, so that day has no
// local midnight. A range built from date and time at midnight could shift there and lose the day;
// title 7 sits exactly on it.
TEST_F(PesquisaTitulo, DateRangesHoldWhereSummerTimeSkipsMidnight)
{
    FusoHorario fuso("America/Sao_Paulo");
    // Covers the fixture's clock until the end of this test. The case with an impossible date
    // needs today to be 4 November 2018.
    ScopedClock dia(QDate(2018, 11, 4), QTime(10, 0));
    env.exec("INSERT INTO TITULO (ID_TIT, COD_CLI, COD_SIT, NUM_TIT, Nome, Valor, Emissao, Vencimento, "
             "ProximaCobranca) VALUES (7, 1, 1, '7', 'Verão', 10, '2018-11-03 00:00:00', '2018-11-04 00:00:00', "
             "'2018-11-04 00:00:00')");
    TFrPesTitulo& f = abre();
    struct Caso { const char* a; const char* b; const char* ini; const char* fim; QList<int> ids; };
    // The other six titles are dated 2024, so only title 7 can be found. It was issued on the 3rd,
    // and the range holding only the 4th must come back empty: a start that slipped to the day
    // before would find it.
    const Caso casos[] = {
        {"MeDtVenctoINI", "MeDtVenctoFIM", "04/11/2018", "04/11/2018", {7}},
        {"MeDtVenctoINI", "MeDtVenctoFIM", "99/99/9999", "04/11/2018", {7}},   // no date: today
        {"MeDtEmiINI", "MeDtEmiFIM", "03/11/2018", "03/11/2018", {7}},
        {"MeDtEmiINI", "MeDtEmiFIM", "04/11/2018", "04/11/2018", {}},
        {"MeDtProxCobranIni", "MeDtProxCobranFIM", "04/11/2018", "04/11/2018", {7}},
    };
    for (const Caso& c : casos) {
        limpa(f);
        mask(f, c.a)->setEditText(QString::fromLatin1(c.ini));
        mask(f, c.b)->setEditText(QString::fromLatin1(c.fim));
        Drive::click(botao(f, "BuLocalizar"));
        EXPECT_EQ(idsOrdenados(f), c.ids) << c.a << " " << c.ini;
    }
    f.reject();
}

// Looks at the database's plan for a search by due date, so that a change in the statement that
// stops it from using an index is noticed even though the results stay right.
TEST_F(PesquisaTitulo, TheMonthSearchUsesAnIndexOnTheTitles)
{
    // The fixture's database setup does not stand in for the window's creation, so the indices are
    // created here before the statement is planned.
    Indices::CriarIndices();   // as the main window's creation does
    TFrPesTitulo& f = abre();
    mask(f, "MeDtVenctoINI")->setEditText(QStringLiteral("01/04/2024"));
    mask(f, "MeDtVenctoFIM")->setEditText(QStringLiteral("30/04/2024"));
    Drive::click(botao(f, "BuLocalizar"));
    QString sql = f.sqlUltimaPesquisa();
    // The plan is asked for as plain text without bound values, so each named parameter is
    // replaced by a literal. The value does not matter, as the rows are never read.
    sql.replace(QRegularExpression(QStringLiteral(":\\w+")), QStringLiteral("'1'"));
    const QString plano = Consulta::linhas(QStringLiteral("EXPLAIN QUERY PLAN ") + sql).join(QLatin1Char('\n'));
    // The word boundary keeps a table whose name merely begins with TITULO from counting as a full
    // scan of this one.
    EXPECT_FALSE(plano.contains(QRegularExpression(QStringLiteral("SCAN TITULO\\b")))) << plano.toStdString();
    EXPECT_TRUE(plano.contains(QStringLiteral("SEARCH TITULO USING INDEX"))) << plano.toStdString();
    f.reject();
}

// Runs without the fixture, with its own clock and main window, and reaches the search the way a
// user does, through the menu action.
TEST(PesquisaTituloMenu, TheMainWindowOpensTheTitleSearch)
{
    ScopedClock relogio(QDate(2024, 4, 20), QTime(10, 0));
    JanelaPrincipal janela;
    {
        ScriptedForms forms;
        bool foco = false;
        // The focus is read while the form is on screen and kept in a local, since after the form
        // closes it says nothing any more.
        forms.then<TFrPesTitulo>([&](TFrPesTitulo& f) { foco = Drive::child<QWidget>(&f, "EdTitular")->hasFocus(); });
        auto m = JanelaPrincipal::abrir();
        QAction* a = m->acao(QStringLiteral("AcPesTitulos"));
        ASSERT_TRUE(a->isEnabled());
        // The form is shown and closed within this call, so the results can be checked on the
        // following lines.
        a->trigger();
        EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrPesTitulo")});
        EXPECT_TRUE(foco);
        m->close();
    }
}

// the title search's filter table read through a plain accessor
namespace filtros {

using namespace FiltroPesquisa;
using EntradaFiltro::combo;
using EntradaFiltro::parametros;
using EntradaFiltro::texto;

// Today as handed to montar, so these tests need no fixed clock. It is the value that replaces an
// invalid date in a range.
const QDate Hoje(2024, 5, 20);

// The entries by control name, then the expected condition, the parameters written as name=value,
// and the caption text that follows the prefix.
struct Caso {
    std::vector<std::pair<const char*, Entrada>> entradas;
    const char* condicao;
    QStringList parametros;
    const char* legenda;
};

// Checks the filter table without a form or database, one filter at a time: the condition, its
// parameters and the words it adds to the caption.
TEST(FiltroPesquisaTitulo, EachFilterAloneGivesItsConditionParametersAndCaptionText)
{
    const Entrada d1 = texto(QStringLiteral("01/04/2024")), d2 = texto(QStringLiteral("30/04/2024"));
    // Parameter and caption may differ for the same entry. "Silva " is searched with its trailing
    // blank, as %Silva %, but captioned without it. "1.500,5" becomes 1500.5000, compared within
    // 0.00005 on either side because the amount is a floating-point column. The date 32/13/2024 is
    // searched as 20/05/2024 while the caption shows what was typed. A combo gives its value to
    // the condition and its text to the caption.
    const Caso casos[] = {
        {{{"EdTitular", texto(QStringLiteral("Silva "))}}, "TITULO.Nome LIKE :Titular", {"Titular=%Silva %"},
         " do titular Silva"},
        {{{"MeCPF", texto(QStringLiteral("123.456.789-09"))}}, "TITULO.CPF = :CPF", {"CPF=123.456.789-09"},
         " do CPF 123.456.789-09"},
        {{{"MeCNPJ", texto(QStringLiteral("11.222.333/0001-81"))}}, "TITULO.CNPJ = :CNPJ",
         {"CNPJ=11.222.333/0001-81"}, " do CNPJ 11.222.333/0001-81"},
        {{{"EdNumTit", texto(QStringLiteral("000123"))}}, "TITULO.NUM_TIT = :NumTit", {"NumTit=000123"},
         " Título Nro 000123"},
        {{{"EdValorTitulo", texto(QStringLiteral("1.500,5"))}},
         "(TITULO.Valor > :ValorRef - 0.00005 AND TITULO.Valor < :ValorRef + 0.00005)", {"ValorRef=1500.5000"},
         " no valor de R$ 1.500,50"},
        {{{"MeDtVenctoINI", d1}, {"MeDtVenctoFIM", d2}}, "(TITULO.Vencimento >= :Dt1 AND TITULO.Vencimento <= :Dt2)",
         {"Dt1=01/04/2024", "Dt2=30/04/2024"}, " com Vencimento entre 01/04/2024 e 30/04/2024"},
        {{{"MeDtEmiINI", d1}, {"MeDtEmiFIM", d2}}, "(TITULO.Emissao >= :Dt3 AND TITULO.Emissao <= :Dt4)",
         {"Dt3=01/04/2024", "Dt4=30/04/2024"}, " com Emissão entre 01/04/2024 e 30/04/2024"},
        {{{"MeDtProxCobranIni", d1}, {"MeDtProxCobranFIM", texto(QStringLiteral("32/13/2024"))}},
         "(TITULO.ProximaCobranca >= :Dt5 AND TITULO.ProximaCobranca <= :Dt6)", {"Dt5=01/04/2024", "Dt6=20/05/2024"},
         " com Próxima Cobrança entre 01/04/2024 e 32/13/2024"},
        {{{"CbOrigem", combo(QStringLiteral("Balcão "), QStringLiteral("2"))}}, "TITULO.COD_ORI = :Origem",
         {"Origem=2"}, " Origem: Balcão"},
        {{{"EdDestino", texto(QStringLiteral("BB"))}}, "TITULO.Destino LIKE :Destino", {"Destino=%BB%"},
         " Destino: BB"},
        {{{"EdObs", texto(QStringLiteral("urg"))}}, "TITULO.Observacao LIKE :Obs", {"Obs=%urg%"}, " Obs: urg"},
        {{{"CbSituacao", combo(QStringLiteral("Pendente"), QStringLiteral("1"))}}, "TITULO.cod_sit = :Situacao",
         {"Situacao=1"}, " Situação: Pendente"},
        {{{"CbCliente", combo(QStringLiteral("Ana"), QStringLiteral("7"))}}, "TITULO.cod_cli = :Cliente",
         {"Cliente=7"}, " Cliente: Ana"},
        // not filled: no condition, no caption text
        {{{"EdTitular", texto(QStringLiteral("  "))}, {"EdValorTitulo", texto(QStringLiteral("0"))},
          {"MeDtVenctoINI", d1}, {"MeDtVenctoFIM", texto(QStringLiteral("  /  /    "))},
          {"CbSituacao", combo(QStringLiteral("Todas"), QStringLiteral("0"))},
          {"CbOrigem", combo(QString(), QVariant())},
          {"MeCPF", texto(QStringLiteral("   .   .   -  "))}},
         "", {}, ""},
    };
    for (const Caso& c : casos) {
        QMap<QString, Entrada> e;
        for (const auto& [nome, entrada] : c.entradas)
            e.insert(QLatin1String(nome), entrada);
        // For a control that the case does not mention, the map returns a default entry, which
        // counts as not filled; that is what isolates each filter.
        const Condicoes r = montar(TFrPesTitulo::filtros(), [&](const QString& n) { return e.value(n); },
                                   QStringLiteral("R"), Hoje);
        SCOPED_TRACE(c.condicao);
        EXPECT_EQ(r.where(), QString::fromUtf8(c.condicao));
        EXPECT_EQ(parametros(r), c.parametros);
        EXPECT_EQ(r.legenda, QStringLiteral("R") + QString::fromUtf8(c.legenda));
    }
}

// Fills everything at once to fix the order of the caption's parts, which is the order of the
// filter table.
TEST(FiltroPesquisaTitulo, EveryCaptionTextInTheOrderOfTheTable)
{
    QMap<QString, Entrada> e;
    for (const char* n : {"EdTitular", "EdNumTit", "EdDestino", "EdObs"})
        e.insert(QLatin1String(n), texto(QStringLiteral("x")));
    e.insert(QStringLiteral("MeCPF"), texto(QStringLiteral("111.111.111-11")));
    e.insert(QStringLiteral("MeCNPJ"), texto(QStringLiteral("11.111.111/1111-11")));
    e.insert(QStringLiteral("EdValorTitulo"), texto(QStringLiteral("2")));
    for (const char* n : {"MeDtVenctoINI", "MeDtVenctoFIM", "MeDtEmiINI", "MeDtEmiFIM", "MeDtProxCobranIni",
                          "MeDtProxCobranFIM"})
        e.insert(QLatin1String(n), texto(QStringLiteral("01/01/2024")));
    for (const char* n : {"CbOrigem", "CbSituacao", "CbCliente"})
        e.insert(QLatin1String(n), combo(QStringLiteral("c"), QStringLiteral("1")));
    const QString d = QStringLiteral("01/01/2024 e 01/01/2024");
    const Condicoes c = montar(TFrPesTitulo::filtros(), [&](const QString& n) { return e.value(n); },
                               QStringLiteral("Relação de Títulos"), Hoje);
    // One argument replaces all three %1, because the three ranges were given the same dates.
    EXPECT_EQ(c.legenda, QStringLiteral("Relação de Títulos do titular x do CPF 111.111.111-11 do CNPJ "
                                        "11.111.111/1111-11 Título Nro x no valor de R$ 2,00 com Vencimento entre %1"
                                        " com Emissão entre %1 com Próxima Cobrança entre %1 Origem: c Destino: x"
                                        " Obs: x Situação: c Cliente: c")
                             .arg(d));
    // Sixteen controls are filled, but the six dates form three ranges with one condition each,
    // which leaves thirteen.
    EXPECT_EQ(c.condicoes.size(), 13);
    // With all the filters filled there is no quote in the statement, so the typed values travel
    // as parameters and not as text inside it.
    EXPECT_FALSE(c.where().contains(QLatin1Char('\'')));
}

} // namespace filtros

} // namespace
