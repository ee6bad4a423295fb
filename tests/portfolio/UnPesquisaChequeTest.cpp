// The cheque search against a small database: every filter finds exactly its
// cheques, the remembered combos, the buttons and totals, the sort toggle,
// the openers of the cheque form (a stand-in here), the report, the sheet
// and the hand-over to the discount batches.

#include "JanelaPrincipal.h"
#include "ScriptedForms.h"
#include "Consultas.h"
#include "Digitar.h"
#include "EntradaFiltro.h"
#include "FusoHorario.h"
#include "TestEnv.h"
#include "XlsxSheet.h"
#include "base/Clock.h"
#include "base/FiltroPesquisa.h"
#include "base/db/MemTableModel.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "BancoAtualizado.h"
#include "core/Indices.h"
#include "core/ServicosCheque.h"
#include "app/RegistroForms.h"
#include "core/UnAtualiza.h"
#include "core/UnMenu.h"
#include "core/FormPesquisa.h"
#include "portfolio/UnPesquisaCheque.h"
#include "portfolio/UniDescontoCheques.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

using Drive::child;

namespace {

// what the cheque form receives from its openers
class ChequeSubstituto : public Form, public ServicosCheque::RecebePedidoCheque {
    Q_OBJECT
    Q_PROPERTY(QString Cliente MEMBER Cliente)
    Q_PROPERTY(QString Ncheque MEMBER Ncheque)
    Q_PROPERTY(QString IDCheque MEMBER IDCheque)
public:
    // The object name and the four edits stand for the parts of the cheque form that are looked up
    // by name. A name missing here would leave findChild in receberPedido with a null pointer.
    ChequeSubstituto()
    {
        setObjectName(QStringLiteral("FrCheque"));
        for (const char* n : {"EdCodCli", "EdBan", "EdAgencia", "EdConta"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QLatin1String(n));
        }
    }
    void receberPedido(const ServicosCheque::PedidoCheque& p) override
    {
        Cliente = p.cliente;
        Ncheque = p.ncheque;
        IDCheque = p.idCheque;
        // Order matters: textos and the list of names are walked in step by i, so a field added to
        // one must be added to the other at the same place.
        const QString textos[] = {p.cliente, p.banco, p.agencia, p.conta};
        int i = 0;
        for (const char* n : {"EdCodCli", "EdBan", "EdAgencia", "EdConta"})
            findChild<QLineEdit*>(QLatin1String(n))->setText(textos[i++]);
    }
    QString Cliente, Ncheque, IDCheque;
};

class PesquisaCheque : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // The registered factory is kept before it is replaced, because the registry outlives the
        // test and TearDown has to restore it.
        anterior = Forms::factory(QStringLiteral("TFrCheque"));
        Forms::registerClass(QStringLiteral("TFrCheque"), [] { return new ChequeSubstituto; });
        env.exec("INSERT INTO Cliente (cod_cli, nome) VALUES (1, 'Ana'), (2, 'Bruno')");
        env.exec("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (2, 'Balcão')");
        // The rows differ where a filter needs it: 150 against 150.1, one cheque entered at 23:50,
        // one drawer name in capitals. Cheque 5 has a null situation and is expected in no result,
        // so it shows up at once if the search stops leaving such rows out.
        env.exec("INSERT INTO Cheque (id, cod_cli, Nome, Banco, Agencia, Conta, Cheque, Valor, Emissao, Vencimento, "
                 "cod_sit, COD_ORI, CPF, CNPJ, Destino, Observacao, ProximaCobranca, DT_CADASTRO, DT_ALTERACAO) VALUES "
                 "(1, 1, 'Maria da Silva', '001', '0012', '123-4', '000045', 150, '2024-03-01 00:00:00', "
                 "'2024-04-10 00:00:00', 1, 1, '123.456.789-09', NULL, 'Depósito BB', 'urgente', NULL, "
                 "'2024-03-31 23:50:00', '2024-04-02 10:00:00'),"
                 "(2, 2, 'João Souza', '237', '0100', '999', '000046', 150.1, '2024-03-05 00:00:00', "
                 "'2024-05-15 00:00:00', 2, 2, NULL, '11.222.333/0001-81', 'Carteira', NULL, '2024-06-01 00:00:00', "
                 "'2024-04-01 00:00:00', '2024-04-01 00:00:00'),"
                 "(3, 1, 'SILVA Ltda', '001', '0012', '555', '000100', 2000, '2024-02-01 00:00:00', "
                 "'2024-04-30 00:00:00', 1, 1, NULL, NULL, NULL, NULL, NULL, '2024-03-30 12:00:00', "
                 "'2024-03-30 12:00:00'),"
                 "(4, 2, 'Pedro', '341', '0200', '777', '000200', 75.5, '2024-03-10 00:00:00', "
                 "'2024-04-15 00:00:00', 3, 1, NULL, NULL, NULL, NULL, NULL, '2024-04-05 09:00:00', "
                 "'2024-04-05 09:00:00'),"
                 "(5, 1, 'Sem Situação', '001', '0012', '123-4', '000300', 10, '2024-03-01 00:00:00', "
                 "'2024-04-10 00:00:00', NULL, 1, NULL, NULL, NULL, NULL, NULL, '2024-03-01 00:00:00', "
                 "'2024-03-01 00:00:00')");
    }
    void TearDown() override { Forms::registerClass(QStringLiteral("TFrCheque"), anterior); }

    // The client has to be set before the form is shown, since a preset client makes the form
    // search as it opens. The default 0 means no preset and also clears one left from before.
    TFrPesCheque& abre(int codCli = 0)
    {
        TFrPesCheque& f = Forms::get<TFrPesCheque>();
        f.v_cod_cli = codCli;
        ScriptedForms::showAndActivate(f);
        return f;
    }
    static QLineEdit* edit(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
    static MaskEdit* mask(Form& f, const char* n) { return child<MaskEdit>(&f, n); }
    static ValueCombo* combo(Form& f, const char* n) { return child<ValueCombo>(&f, n); }
    static QPushButton* botao(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    static QList<int> ids(TFrPesCheque& f)
    {
        QList<int> r;
        for (int i = 0; i < f.CdListaCheques().rowCount(); ++i)
            r << f.CdListaCheques().value(i, QStringLiteral("id")).toInt();
        return r;
    }
    // For tests of what is found rather than in what order; the expected list must then be written
    // in ascending order.
    static QList<int> idsOrdenados(TFrPesCheque& f)
    {
        QList<int> r = ids(f);
        std::sort(r.begin(), r.end());
        return r;
    }

    // Declared first, so the clock is fixed before env is built and released after env is gone.
    // This day is what an invalid date falls back to and what the discount days are counted from.
    ScopedClock relogio{QDate(2024, 4, 20), QTime(10, 0)};
    TestEnv env;
    ScriptedForms forms;
    Forms::Factory anterior;
};

// preenche sets the widgets of one case on a form cleared beforehand; esperado is compared with
// sorted ids, so it must ascend.
struct CasoFiltro {
    const char* nome;
    std::function<void(Form&)> preenche;
    QList<int> esperado;
};

TEST_F(PesquisaCheque, EachFilterFindsExactlyItsCheques)
{
    // Without this setting the range of next collection does not filter, and its case would return
    // the four cheques that have a situation.
    env.exec("UPDATE Config SET UsarProximaCobranca = 1");
    // Capturing by copy is enough because the pointers refer to string literals, which live as
    // long as the program.
    auto texto = [](const char* controle, const char* t) {
        return [=](Form& f) { edit(f, controle)->setText(QString::fromUtf8(t)); };
    };
    auto datas = [](const char* a, const char* b, const char* ta, const char* tb) {
        return [=](Form& f) {
            mask(f, a)->setEditText(QString::fromLatin1(ta));
            mask(f, b)->setEditText(QString::fromLatin1(tb));
        };
    };
    auto naCombo = [](const char* c, int v) { return [=](Form& f) { Drive::escolhe(combo(f, c), v); }; };
    // 31/02/2024 is no date, so that range starts at the clock's day: from 20/04 to 30/04 just
    // cheque 3, due on the 30th, remains. Entries of 31/03 find cheque 1, entered at 23:50, and
    // not cheque 2, entered at midnight of 1 April, so the last day counts in full and the next
    // one stays out. A CPF typed in part finds nothing, whereas a blank drawer name, an amount of
    // 0 and a half-filled range drop their condition.
    const CasoFiltro casos[] = {
        {"nenhum filtro (sem situação fica de fora)", [](Form&) {}, {1, 2, 3, 4}},
        {"titular sem distinção de caixa", texto("EdTitular", "silva"), {1, 3}},
        {"titular só brancos", texto("EdTitular", "   "), {1, 2, 3, 4}},
        {"CPF", [](Form& f) { mask(f, "MeCPF")->setEditText(QStringLiteral("12345678909")); }, {1}},
        {"CPF em parte", [](Form& f) { mask(f, "MeCPF")->setEditText(QStringLiteral("1234")); }, {}},
        {"CNPJ", [](Form& f) { mask(f, "MeCNPJ")->setEditText(QStringLiteral("11222333000181")); }, {2}},
        {"banco", texto("EdBanco", "001"), {1, 3}},
        {"agência", texto("EdAgencia", "0100"), {2}},
        {"conta", texto("EdConta", "123-4"), {1}},
        {"número", texto("EdnumChq", "000046"), {2}},
        {"valor 150 não acha 150,10", texto("EdValorCheque", "150"), {1}},
        {"valor REAL 150,10", texto("EdValorCheque", "150,10"), {2}},
        {"valor 0 não filtra", texto("EdValorCheque", "0"), {1, 2, 3, 4}},
        {"vencimento em abril, o último dia incluído", datas("MeDtVenctoINI", "MeDtVenctoFIM", "01/04/2024", "30/04/2024"),
         {1, 3, 4}},
        {"vencimento com uma ponta só", datas("MeDtVenctoINI", "MeDtVenctoFIM", "01/04/2024", ""), {1, 2, 3, 4}},
        {"vencimento com data inválida conta hoje", datas("MeDtVenctoINI", "MeDtVenctoFIM", "31/02/2024", "30/04/2024"),
         {3}},
        {"emissão", datas("MeDtEmiINI", "MeDtEmiFIM", "01/03/2024", "05/03/2024"), {1, 2}},
        {"próxima cobrança", datas("MeDtProxCobranIni", "MeDtProxCobranFIM", "01/06/2024", "01/06/2024"), {2}},
        {"lançados no dia, às 23:50 incluído", datas("MeDtLancamentoIni", "MeDtLancamentoFim", "31/03/2024", "31/03/2024"),
         {1}},
        {"lançados entre", datas("MeDtLancamentoIni", "MeDtLancamentoFim", "30/03/2024", "01/04/2024"), {1, 2, 3}},
        {"alterados", datas("MeDtAlteradoIni", "MeDtAlteradoFim", "01/04/2024", "02/04/2024"), {1, 2}},
        {"origem", naCombo("CbOrigem", 2), {2}},
        {"destino", texto("EdDestino", "BB"), {1}},
        {"observação", texto("EdObs", "urg"), {1}},
        {"situação", naCombo("CbSituacao", 3), {4}},
        {"cliente", naCombo("CbCliente", 1), {1, 3}},
    };
    TFrPesCheque& f = abre();
    for (const CasoFiltro& c : casos) {
        // The form stays open for the whole table, so the edits, masks and combos are put back to
        // neutral before a case; a value left over would narrow the next result.
        for (const char* n : {"EdTitular", "EdBanco", "EdAgencia", "EdConta", "EdnumChq", "EdValorCheque", "EdDestino",
                              "EdObs"})
            edit(f, n)->clear();
        for (MaskEdit* m : f.findChildren<MaskEdit*>())
            m->setEditText(QString());
        for (const char* n : {"CbOrigem", "CbSituacao", "CbCliente"})
            combo(f, n)->setValue(QStringLiteral("0"));
        c.preenche(f);
        Drive::click(botao(f, "BuLocalizar"));
        EXPECT_EQ(idsOrdenados(f), c.esperado) << c.nome;
    }
    f.reject();
    EXPECT_TRUE(env.dialogs.messages.empty());
}

TEST_F(PesquisaCheque, DueDateAndSituationMakeTheCaptionAndTheButtonsFollowTheResult)
{
    TFrPesCheque& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Pesquisa Cheques Recebidos"));
    for (const char* b : {"BuEditar", "BuImprimir", "BuExcel"})
        EXPECT_FALSE(botao(f, b)->isEnabled()) << b;
    EXPECT_TRUE(botao(f, "BuNovo")->isEnabled());
    mask(f, "MeDtVenctoINI")->setEditText(QStringLiteral("01/04/2024"));
    mask(f, "MeDtVenctoFIM")->setEditText(QStringLiteral("30/04/2024"));
    combo(f, "CbSituacao")->setValue(QStringLiteral("1"));
    Drive::click(botao(f, "BuLocalizar"));
    EXPECT_EQ(f.legenda(), QStringLiteral("Relação de Cheques com Vencimento entre 01/04/2024 e 30/04/2024 Situação: Pendente"));
    EXPECT_EQ(f.ppMmTitulo(), QStringList{f.legenda()});
    for (const char* b : {"BuEditar", "BuImprimir", "BuExcel"})
        EXPECT_TRUE(botao(f, b)->isEnabled()) << b;
    // April due dates with situation 1 give cheques 1 and 3, so the total is 150 + 2000 = 2150.
    // Cheque 4 is due in April as well but stands in situation 3.
    EXPECT_EQ(edit(f, "EdRegistros")->text(), QStringLiteral("2"));
    EXPECT_EQ(edit(f, "EdValorTotal")->text(), QStringLiteral("R$ 2.150,00"));
    EXPECT_TRUE(edit(f, "EdValorTotal")->isReadOnly());
    // "Nome" order: by drawer, the same drawer's latest due date first
    EXPECT_EQ(ids(f), (QList<int>{1, 3}));

    // nothing found: the buttons go off, the totals show nothing, the report keeps its last title
    edit(f, "EdTitular")->setText(QStringLiteral("ninguém"));
    Drive::click(botao(f, "BuLocalizar"));
    EXPECT_EQ(f.CdListaCheques().rowCount(), 0);
    for (const char* b : {"BuEditar", "BuImprimir", "BuExcel"})
        EXPECT_FALSE(botao(f, b)->isEnabled()) << b;
    EXPECT_EQ(edit(f, "EdRegistros")->text(), QStringLiteral("0"));
    EXPECT_EQ(f.ppReport1().documentName(),
              QStringLiteral("Relação de Cheques com Vencimento entre 01/04/2024 e 30/04/2024 Situação: Pendente"));
    f.reject();
}

// Choosing an order runs the search by itself, so no button is pressed. By due date the list is
// 15/05, 30/04, 15/04 and 10/04, which is cheques 2, 3, 4 and 1.
TEST_F(PesquisaCheque, OrderByDueDateListsTheLatestFirst)
{
    TFrPesCheque& f = abre();
    child<QComboBox>(&f, "CbOrdem")->setCurrentIndex(1);   // runs the search
    EXPECT_EQ(ids(f), (QList<int>{2, 3, 4, 1}));
    child<QComboBox>(&f, "CbOrdem")->setCurrentIndex(0);
    EXPECT_EQ(ids(f), (QList<int>{2, 1, 4, 3}));   // João, Maria, Pedro, SILVA
    f.reject();
}

// Origin and situation are in the ini once the form has searched and closed, while the client is
// read from it and not written back. A second opening shows what was kept and what happens when a
// kept origin is no longer in its table.
TEST_F(PesquisaCheque, OriginAndSituationAreRememberedTheClientOnlyRead)
{
    env.dm().ArqIni.writeString("Pesquisa", "CbCliente", "2");
    {
        TFrPesCheque& f = abre();
        EXPECT_EQ(combo(f, "CbCliente")->value().toString(), QStringLiteral("2"));
        EXPECT_EQ(combo(f, "CbCliente")->itemText(0), QStringLiteral("Todos"));
        EXPECT_EQ(combo(f, "CbOrigem")->itemText(0), QStringLiteral("Todas"));
        combo(f, "CbOrigem")->setValue(QStringLiteral("2"));
        combo(f, "CbSituacao")->setValue(QStringLiteral("2"));
        // The client goes from the stored 2 to 0, so the check after closing can tell a rewritten
        // key from an untouched one.
        combo(f, "CbCliente")->setValue(QStringLiteral("0"));
        Drive::click(botao(f, "BuLocalizar"));
        f.reject();
    }
    EXPECT_EQ(env.dm().ArqIni.readString("Pesquisa", "CbOrigem"), QStringLiteral("2"));
    EXPECT_EQ(env.dm().ArqIni.readString("Pesquisa", "CbSituacao"), QStringLiteral("2"));
    EXPECT_EQ(env.dm().ArqIni.readString("Pesquisa", "CbCliente"), QStringLiteral("2"));
    // an origin deleted since: "Todas", and no condition
    env.exec("UPDATE Cheque SET COD_ORI = 1 WHERE id = 2");
    env.exec("DELETE FROM Origem WHERE COD_ORI = 2");
    TFrPesCheque& f = abre();
    // The stored 2 has no entry in the combo now, which falls back to index 0. The situation kept
    // as 2 still applies and is enough to find cheque 2.
    EXPECT_EQ(combo(f, "CbOrigem")->currentIndex(), 0);
    EXPECT_EQ(combo(f, "CbSituacao")->value().toString(), QStringLiteral("2"));
    // The ini still says client 2; left in place it would add its own piece to the caption checked
    // below.
    combo(f, "CbCliente")->setValue(QStringLiteral("0"));
    Drive::click(botao(f, "BuLocalizar"));
    EXPECT_EQ(ids(f), QList<int>{2});
    EXPECT_EQ(f.legenda(), QStringLiteral("Relação de Cheques Situação: Recebido"));
    f.reject();
}

// With a preset client the list is there without a click on BuLocalizar. Cheque 5 belongs to the
// same client but has no situation and stays out. Closing resets v_cod_cli to 0, so the next
// opening starts without a client and with the list closed.
TEST_F(PesquisaCheque, AClientPresetListsHisChequesAtOnceAndIsNotRemembered)
{
    TFrPesCheque& f = abre(1);
    EXPECT_EQ(idsOrdenados(f), (QList<int>{1, 3}));
    EXPECT_TRUE(f.legenda().endsWith(QStringLiteral(" Cliente: Ana")));
    f.reject();
    EXPECT_EQ(f.v_cod_cli, 0);
    // from the main window: the remembered client (none)
    TFrPesCheque& g = abre(0);
    EXPECT_EQ(combo(g, "CbCliente")->value().toString(), QStringLiteral("0"));
    EXPECT_FALSE(g.mecanismo().aberta());
    g.reject();
}

// Both settings are switched together, off and then on. The next-collection dates are typed in
// even while their fields are hidden: with the setting off four cheques are found, with it on just
// cheque 2, whose next collection is 01/06/2024.
TEST_F(PesquisaCheque, SettingsShowTheInterestPageAndTheNextCollectionRange)
{
    for (int usar : {0, 1}) {
        env.exec(QStringLiteral("UPDATE Config SET UsarCobranca = %1, UsarProximaCobranca = %1").arg(usar));
        // The data module holds copies of these settings, so after the row is changed they are
        // brought up to date before the form opens.
        env.dm().AtualizarVariaveisJuro();
        Query q(QStringLiteral("SELECT * FROM Config"));
        q.open();
        env.dm().UsarCobranca = q.field(QStringLiteral("UsarCobranca")).asInteger() == 1;
        TFrPesCheque& f = abre();
        auto* pc = child<QTabWidget>(&f, "RzPageControl1");
        EXPECT_EQ(pc->isTabVisible(pc->indexOf(child<QWidget>(&f, "TsResultadoJuro"))), usar == 1);
        EXPECT_EQ(pc->currentWidget()->objectName(), QStringLiteral("TsResultado"));
        for (const char* n : {"MeDtProxCobranIni", "MeDtProxCobranFIM", "LbProxCobranca", "LbProxCobrancaE"})
            EXPECT_EQ(child<QWidget>(&f, n)->isVisible(), usar == 1) << n;
        // hidden, the range never filters
        mask(f, "MeDtProxCobranIni")->setEditText(QStringLiteral("01/06/2024"));
        mask(f, "MeDtProxCobranFIM")->setEditText(QStringLiteral("01/06/2024"));
        Drive::click(botao(f, "BuLocalizar"));
        EXPECT_EQ(f.CdListaCheques().rowCount(), usar == 1 ? 1 : 4);
        f.reject();
    }
}

// One sort state serves DBGrid1 and DBGrid2: the third click leaves the list ascending, so the
// first click on the other grid turns it to descending. A new search drops the state and goes back
// to the order by name.
TEST_F(PesquisaCheque, TitleClicksSortAscendingDescendingAscendingAndANewSearchForgets)
{
    TFrPesCheque& f = abre();
    auto* grid = child<DbGrid>(&f, "DBGrid1");
    f.mecanismo().clicarTitulo(grid, 0);   // closed list: nothing
    EXPECT_TRUE(f.mecanismo().campoOrdenado().isEmpty());
    Drive::click(botao(f, "BuLocalizar"));
    const int valor = grid->memModel()->viewColumn(QStringLiteral("Valor"));
    f.mecanismo().clicarTitulo(grid, valor);
    // Ascending by amount, 75.5, 150, 150.1 and 2000 are cheques 4, 1, 2 and 3.
    EXPECT_EQ(ids(f), (QList<int>{4, 1, 2, 3}));
    f.mecanismo().clicarTitulo(grid, valor);
    EXPECT_EQ(ids(f), (QList<int>{3, 2, 1, 4}));
    f.mecanismo().clicarTitulo(grid, valor);
    EXPECT_EQ(ids(f), (QList<int>{4, 1, 2, 3}));
    // the discount grid shares the toggle
    auto* grid2 = child<DbGrid>(&f, "DBGrid2");
    f.mecanismo().clicarTitulo(grid2, grid2->memModel()->viewColumn(QStringLiteral("Valor")));
    EXPECT_EQ(ids(f), (QList<int>{3, 2, 1, 4}));
    Drive::click(botao(f, "BuLocalizar"));
    EXPECT_TRUE(f.mecanismo().campoOrdenado().isEmpty());
    EXPECT_EQ(ids(f), (QList<int>{2, 1, 4, 3}));
    // the grids show the columns of their pages, in order
    auto titulos = [](DbGrid* g) {
        // Walks the visual positions and turns them into model columns through logicalIndex,
        // because a header may show its columns in another order than the model; hidden ones are
        // left out.
        QStringList t;
        for (int v = 0; v < g->model()->columnCount(); ++v) {
            const int l = g->horizontalHeader()->logicalIndex(v);
            if (!g->isColumnHidden(l))
                t << g->model()->headerData(l, Qt::Horizontal).toString();
        }
        return t.join(QLatin1Char(','));
    };
    EXPECT_EQ(titulos(grid), QStringLiteral("Titular,Cheque,Conta,Banco,Valor,Vencimento,Emissão,Destino,Situação,"
                                            "Nome do Cliente,Observação,Cadastro,Alteração"));
    EXPECT_EQ(titulos(grid2), QStringLiteral("Nome do Cliente,Titular,Cheque,Situação,Data Base,Vencimento,Lote,Dias,"
                                             "Valor,Juro,Liquido"));
    f.reject();
}

// Unlike the other two grids, this one gives the same ascending order on the second click.
TEST_F(PesquisaCheque, TheInterestGridSortsAscendingOnly)
{
    TFrPesCheque& f = abre();
    Drive::click(botao(f, "BuLocalizar"));
    auto* grid = child<DbGrid>(&f, "RzDBGrid2");
    const int valor = grid->memModel()->viewColumn(QStringLiteral("Valor"));
    f.mecanismo().clicarTitulo(grid, valor);
    EXPECT_EQ(ids(f), (QList<int>{4, 1, 2, 3}));
    f.mecanismo().clicarTitulo(grid, valor);
    EXPECT_EQ(ids(f), (QList<int>{4, 1, 2, 3}));
    f.reject();
}

// The first search succeeds, so the buttons are on before the table goes away. The failed one must
// not leave the old rows usable: the list closes, the buttons go off and the counter is blank,
// where an empty result would show 0.
TEST_F(PesquisaCheque, ADatabaseErrorIsShownAndLeavesTheListClosed)
{
    TFrPesCheque& f = abre();
    Drive::click(botao(f, "BuLocalizar"));
    EXPECT_TRUE(botao(f, "BuEditar")->isEnabled());
    env.exec("ALTER TABLE Origem RENAME TO OrigemAntiga");
    Drive::click(botao(f, "BuLocalizar"));
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_TRUE(env.dialogs.last().text.contains(QStringLiteral("Origem"))) << env.dialogs.last().text.toStdString();
    EXPECT_FALSE(f.mecanismo().aberta());
    for (const char* b : {"BuEditar", "BuImprimir", "BuExcel"})
        EXPECT_FALSE(botao(f, b)->isEnabled()) << b;
    EXPECT_TRUE(edit(f, "EdRegistros")->text().isEmpty());
    f.reject();
}

TEST_F(PesquisaCheque, AlterOpensTheChequeFormAndFindsTheEditedChequeAgain)
{
    TFrPesCheque& f = abre();
    Drive::click(botao(f, "BuLocalizar"));
    auto* grid = child<DbGrid>(&f, "DBGrid1");
    grid->setCurrentRecord(2);   // Pedro, id 4
    ChequeSubstituto* visto = nullptr;
    QString edits;
    forms.then([&](Form& c) {
        visto = static_cast<ChequeSubstituto*>(&c);
        for (const char* n : {"EdCodCli", "EdBan", "EdAgencia", "EdConta"})
            edits += edit(c, n)->text() + QLatin1Char('|');
        // the user renames the drawer: the cheque moves in the name order
        env.exec("UPDATE Cheque SET Nome = 'Aaron' WHERE id = 4");
    });
    Drive::click(botao(f, "BuEditar"));
    ASSERT_NE(visto, nullptr);
    EXPECT_EQ(visto->QuemChamou, QStringLiteral("Pesquisa"));
    EXPECT_EQ(visto->Tag, 2);
    EXPECT_EQ(visto->IDCheque, QStringLiteral("4"));
    EXPECT_EQ(visto->Cliente, QStringLiteral("2"));
    EXPECT_EQ(visto->Ncheque, QStringLiteral("000200"));
    EXPECT_EQ(edits, QStringLiteral("2|341|0200|777|"));
    // The new name sorts before the others, so cheque 4 moves from row 2 to row 0 and the current
    // record follows it by id.
    EXPECT_EQ(ids(f), (QList<int>{4, 2, 1, 3}));
    EXPECT_EQ(f.mecanismo().linhaAtual(), 0);
    EXPECT_EQ(f.mecanismo().valorAtual(QStringLiteral("id")).toInt(), 4);

    // a double click does the same; a cheque that no longer matches leaves the first row
    edit(f, "EdTitular")->setText(QStringLiteral("Souza"));
    Drive::click(botao(f, "BuLocalizar"));
    forms.then([&](Form&) { env.exec("UPDATE Cheque SET Nome = 'Outro' WHERE id = 2"); });
    emit f.mecanismo().duploClique();
    EXPECT_EQ(f.CdListaCheques().rowCount(), 0);
    f.reject();
}

TEST_F(PesquisaCheque, NewChequeWithAndWithoutAClientChosen)
{
    TFrPesCheque& f = abre();
    QStringList quem;
    for (const char* cli : {"0", "1"}) {
        combo(f, "CbCliente")->setValue(QString::fromLatin1(cli));
        forms.then([&](Form& c) {
            quem << c.QuemChamou + QLatin1Char('/') + static_cast<ChequeSubstituto&>(c).Cliente + QLatin1Char('/') +
                        edit(c, "EdCodCli")->text() + QLatin1Char('/') + QString::number(c.Tag);
        });
        Drive::click(botao(f, "BuNovo"));
        EXPECT_TRUE(f.mecanismo().aberta());   // the search ran again
    }
    EXPECT_EQ(quem, (QStringList{"Menu///0", "PesquisaChequeNovo/1/1/0"}));
    f.reject();
}

TEST_F(PesquisaCheque, TheReportPrintsTheListUnderTheCaption)
{
    TFrPesCheque& f = abre();
    Drive::click(botao(f, "BuImprimir"));   // disabled: nothing
    EXPECT_TRUE(env.reports.printed.empty());
    // Bank 001 brings cheques 1 and 3, hence the R$ 2.150,00 expected below. Cheque 5 has the same
    // bank but no situation.
    edit(f, "EdBanco")->setText(QStringLiteral("001"));
    Drive::click(botao(f, "BuLocalizar"));
    Drive::click(botao(f, "BuImprimir"));
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const auto& p = env.reports.printed[0];
    EXPECT_TRUE(p.preview);
    EXPECT_EQ(p.settings.documentName, QStringLiteral("Relação de Cheques Banco Nro 001"));
    EXPECT_EQ(p.settings.email.subject, QStringLiteral("Relação de Cheques Banco Nro 001"));
    const QString t = p.text();
    for (const char* s : {"Relação de Cheques Banco Nro 001", "CPF/CNPJ", "Correntista", "123.456.789-09",
                          "Maria da Silva", "SILVA Ltda", "2.000,00", "10/04/2024", "Pendente", "Valor Total",
                          "R$ 2.150,00", "Número de Cheques", "Página 1 de 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // A complete CPF wins over the CNPJ, an incomplete one gives way to a complete CNPJ, and with
    // neither complete the text is empty.
    EXPECT_EQ(TFrPesCheque::LbCPFCNPJ(QStringLiteral("123.456.789-09"), QStringLiteral("11.222.333/0001-81")),
              QStringLiteral("123.456.789-09"));
    EXPECT_EQ(TFrPesCheque::LbCPFCNPJ(QStringLiteral("123.4"), QStringLiteral("11.222.333/0001-81")),
              QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(TFrPesCheque::LbCPFCNPJ(QString(), QStringLiteral("11.222.333")), QString());
    f.reject();
}

TEST_F(PesquisaCheque, TheSheetHoldsEveryFieldOfTheList)
{
    TFrPesCheque& f = abre();
    edit(f, "EdTitular")->setText(QStringLiteral("Souza"));
    Drive::click(botao(f, "BuLocalizar"));
    Drive::click(botao(f, "BuExcel"));
    ASSERT_EQ(env.dialogs.urls.size(), 1u);
    XlsxSheet s(env.dialogs.urls.back().toLocalFile());
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.rowCount(), 2);
    QStringList cabecalho;
    for (int c = 0; c < f.CdListaCheques().columnCount(); ++c)
        cabecalho << f.CdListaCheques().column(c).label();
    EXPECT_TRUE(cabecalho.contains(QStringLiteral("Nome do Cliente")));
    EXPECT_EQ(s.cell(QStringLiteral("A1")).value, cabecalho.first());
    EXPECT_TRUE(s.cell(QStringLiteral("A1")).bold);
    // the agency keeps its leading zero, the amount is a number
    bool achouAgencia = false, achouValor = false;
    // The column name is made from a single character, so the loop ends at Z, the 26th column.
    for (int c = 0; c < cabecalho.size() && c < 26; ++c) {
        const QString col = QString(QChar('A' + c));
        if (cabecalho[c] == QLatin1String("Agencia")) {
            EXPECT_EQ(s.cell(col + QLatin1Char('2')).value, QStringLiteral("0100"));
            achouAgencia = true;
        }
        if (cabecalho[c] == QLatin1String("Valor")) {
            EXPECT_EQ(s.cell(col + QLatin1Char('2')).value.toDouble(), 150.1);
            achouValor = true;
        }
    }
    // The checks above run just when their header is met; without these flags a missing or renamed
    // column would pass unnoticed.
    EXPECT_TRUE(achouAgencia);
    EXPECT_TRUE(achouValor);
    f.reject();
}

TEST_F(PesquisaCheque, SelectedChequesGoToTheDiscountFormWithTheirBatch)
{
    // Cheque 1 already has a batch whose figures fit together: 150 at 2 percent a month for the 9
    // days from 01/04 to 10/04 gives 0.9 interest and 149.1 net. Batch 3 is the highest in use, so
    // the next one is 4.
    env.exec("UPDATE Cheque SET LoteDesconto = 3, DataBaseDesconto = '2024-04-01 00:00:00', TaxaDesconto = 2, "
             "DiasJuroDesconto = 9, ValorJuroDesconto = 0.9, ValorLiquidoDesconto = 149.1 WHERE id = 1");
    env.dm().ArqIni.writeString("DescontoCheques", "TaxaJuro", "3");
    TFrPesCheque& f = abre();
    edit(f, "EdBanco")->setText(QStringLiteral("001"));
    Drive::click(botao(f, "BuLocalizar"));

    // nothing selected: an empty list; closing without saving does not search again
    child<QTabWidget>(&f, "RzPageControl1")->setCurrentWidget(child<QWidget>(&f, "TabSheet1"));
    Drive::click(botao(f, "BuDesmarcarTodos"));
    // Starts at -1 so that a handler that did not run is told apart from an empty list.
    int linhas = -1;
    forms.then([&](Form& d) { linhas = static_cast<TFrDescontoCheque&>(d).CdCheques().rowCount(); });
    // Changes the bank of cheque 3 behind the form: a repeated search would drop it, so finding
    // both ids still there shows that none took place. The bank is put back before the second
    // round.
    env.exec("UPDATE Cheque SET Banco = '999' WHERE id = 3");
    Drive::click(botao(f, "BuDescontar"));
    EXPECT_EQ(linhas, 0);
    EXPECT_EQ(idsOrdenados(f), (QList<int>{1, 3}));   // not searched again
    env.exec("UPDATE Cheque SET Banco = '001' WHERE id = 3");

    // both selected: one with its batch, one with its identity only; saved, the search runs again
    Drive::click(botao(f, "BuSelecionarTodos"));
    QStringList vistos;
    QStringList titulo;
    forms.then([&](Form& d) {
        auto& dc = static_cast<TFrDescontoCheque&>(d);
        titulo = dc.ppMmTitulo;
        MemTable& cd = dc.CdCheques();
        // The cheque number arrives as an integer, 000045 as 45, and the net amount with four
        // decimals; a dash marks a null batch.
        for (int r = 0; r < cd.rowCount(); ++r)
            vistos << QStringLiteral("%1|%2|%3|%4|%5")
                          .arg(cd.value(r, QStringLiteral("ID")).toInt())
                          .arg(cd.value(r, QStringLiteral("Numero")).toInt())
                          .arg(cd.field(r, QStringLiteral("LoteDesconto")).isNull()
                                   ? QStringLiteral("-")
                                   : cd.value(r, QStringLiteral("LoteDesconto")).toString())
                          .arg(cd.field(r, QStringLiteral("ValorLiquidoDesconto")).asCurrency().toPlainString())
                          .arg(cd.value(r, QStringLiteral("Correntista")).toString());
        // The values are generated before they are saved, and the form is closed last. Having
        // saved is what makes the search run again on return.
        Drive::click(child<QPushButton>(&d, "BuGerarValores"));
        Drive::click(child<QPushButton>(&d, "BuSalvarRelacao"));
        Drive::click(child<QPushButton>(&d, "BuFechar"));
    });
    Drive::click(botao(f, "BuDescontar"));
    EXPECT_EQ(vistos, (QStringList{"1|45|3|149.1000|Maria da Silva", "3|100|-|0.0000|SILVA Ltda"}));
    EXPECT_EQ(titulo, QStringList{QStringLiteral("Relação de Cheques Banco Nro 001")});
    // Cheque 1 keeps batch 3 with its 9 days and 0.9. Cheque 3 gets batch 4: from the clock's
    // 20/04 to its due date 30/04 are 10 days, and 2000 at 3 percent a month over 30 days gives 60
    // / 30 * 10 = 20.
    EXPECT_EQ(Consulta::linhas("SELECT id, LoteDesconto, DiasJuroDesconto, ValorJuroDesconto FROM Cheque "
                               "WHERE LoteDesconto IS NOT NULL ORDER BY id")
                  .join(QLatin1Char(';')),
              QStringLiteral("1|3|9|0.9;3|4|10|20"));
    // searched again: the discount page shows the new batch
    const int r = f.CdListaCheques().locate(QStringLiteral("id"), 3);
    EXPECT_EQ(f.CdListaCheques().value(r, QStringLiteral("LoteDesconto")).toInt(), 4);
    f.reject();
}

// In this zone the clocks went from 00:00 to 01:00 on 4 November 2018, so that day has no
// midnight. A range built from local date-times at midnight could shift or become invalid. The
// cases put that day at the start, at the end and in the place of an invalid date.
TEST_F(PesquisaCheque, DateRangesHoldWhereSummerTimeSkipsMidnight)
{
    FusoHorario fuso("America/Sao_Paulo");
    // Stands over the fixture's clock for this test, so that today is the day without a midnight.
    ScopedClock dia(QDate(2018, 11, 4), QTime(10, 0));
    env.exec("INSERT INTO Cheque (id, cod_cli, Nome, Valor, Emissao, Vencimento, cod_sit, DT_CADASTRO, DT_ALTERACAO) "
             "VALUES (6, 1, 'Verão', 10, '2018-11-03 00:00:00', '2018-11-04 00:00:00', 1, '2018-11-04 23:50:00', "
             "'2018-11-05 00:00:00')");
    TFrPesCheque& f = abre();
    struct Caso { const char* a; const char* b; const char* ini; const char* fim; QList<int> ids; };
    // Cheque 6 was entered at 23:50 on the 4th, so it belongs to that day and not to the 3rd. It
    // was altered at midnight of the 5th, which a range ending on the 4th must leave out.
    const Caso casos[] = {
        {"MeDtVenctoINI", "MeDtVenctoFIM", "04/11/2018", "04/11/2018", {6}},
        {"MeDtVenctoINI", "MeDtVenctoFIM", "99/99/9999", "04/11/2018", {6}},   // no date: today
        {"MeDtLancamentoIni", "MeDtLancamentoFim", "04/11/2018", "04/11/2018", {6}},
        {"MeDtLancamentoIni", "MeDtLancamentoFim", "03/11/2018", "03/11/2018", {}},
        {"MeDtAlteradoIni", "MeDtAlteradoFim", "04/11/2018", "04/11/2018", {}},
        {"MeDtEmiINI", "MeDtEmiFIM", "03/11/2018", "04/11/2018", {6}},
    };
    for (const Caso& c : casos) {
        for (MaskEdit* m : f.findChildren<MaskEdit*>())
            m->setEditText(QString());
        mask(f, c.a)->setEditText(QString::fromLatin1(c.ini));
        mask(f, c.b)->setEditText(QString::fromLatin1(c.fim));
        Drive::click(botao(f, "BuLocalizar"));
        EXPECT_EQ(idsOrdenados(f), c.ids) << c.a << " " << c.ini;
    }
    f.reject();
}

// Takes the statement the form itself ran and asks SQLite for its plan, so a filter rewritten in a
// way that no longer fits an index is caught here even though the table is tiny.
TEST_F(PesquisaCheque, TheMainRoadSearchesUseAnIndexOnTheCheques)
{
    Indices::CriarIndices();   // as the main window's creation does
    TFrPesCheque& f = abre();
    struct Caso { const char* nome; std::function<void(Form&)> preenche; };
    const Caso casos[] = {
        {"mês e situação", [](Form& g) {
             mask(g, "MeDtVenctoINI")->setEditText(QStringLiteral("01/04/2024"));
             mask(g, "MeDtVenctoFIM")->setEditText(QStringLiteral("30/04/2024"));
             combo(g, "CbSituacao")->setValue(QStringLiteral("1"));
         }},
        {"mês", [](Form& g) {
             mask(g, "MeDtVenctoINI")->setEditText(QStringLiteral("01/04/2024"));
             mask(g, "MeDtVenctoFIM")->setEditText(QStringLiteral("30/04/2024"));
         }},
        {"lançados", [](Form& g) {
             mask(g, "MeDtLancamentoIni")->setEditText(QStringLiteral("01/04/2024"));
             mask(g, "MeDtLancamentoFim")->setEditText(QStringLiteral("30/04/2024"));
         }},
        {"alterados", [](Form& g) {
             mask(g, "MeDtAlteradoIni")->setEditText(QStringLiteral("01/04/2024"));
             mask(g, "MeDtAlteradoFim")->setEditText(QStringLiteral("30/04/2024"));
         }},
        {"cliente", [](Form& g) { combo(g, "CbCliente")->setValue(QStringLiteral("1")); }},
        {"conta e número", [](Form& g) {
             edit(g, "EdBanco")->setText(QStringLiteral("001"));
             edit(g, "EdAgencia")->setText(QStringLiteral("0012"));
             edit(g, "EdConta")->setText(QStringLiteral("123-4"));
         }},
        {"CPF", [](Form& g) { mask(g, "MeCPF")->setEditText(QStringLiteral("12345678909")); }},
    };
    // The reset covers the controls used in the table above; a new case that fills another edit
    // needs that edit added here.
    for (const Caso& c : casos) {
        for (MaskEdit* m : f.findChildren<MaskEdit*>())
            m->setEditText(QString());
        for (const char* n : {"EdBanco", "EdAgencia", "EdConta"})
            edit(f, n)->clear();
        for (const char* n : {"CbOrigem", "CbSituacao", "CbCliente"})
            combo(f, n)->setValue(QStringLiteral("0"));
        c.preenche(f);
        Drive::click(botao(f, "BuLocalizar"));
        // a constant in place of each parameter: the plan is the one of bound values
        QString sql = f.sqlUltimaPesquisa();
        sql.replace(QRegularExpression(QStringLiteral(":\\w+")), QStringLiteral("'1'"));
        QStringList plano = Consulta::linhas(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        const QString texto = plano.join(QLatin1Char('\n'));
        EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("SCAN Cheque\\b")))) << c.nome << "\n"
                                                                                          << texto.toStdString();
        // Both checks are needed: the absence of a scan alone would also hold if the table did not
        // appear in the plan under this name.
        EXPECT_TRUE(texto.contains(QStringLiteral("SEARCH Cheque USING"))) << c.nome << "\n" << texto.toStdString();
    }
    f.reject();
}

TEST(PesquisaChequeMenu, TheMainWindowOpensTheSearchForEveryClient)
{
    ScopedClock relogio(QDate(2024, 4, 20), QTime(10, 0));
    JanelaPrincipal janela;
    {
        ScriptedForms forms;
        // a client preset by the last opener is not kept
        Forms::get<TFrPesCheque>().v_cod_cli = 5;
        // Both start at values the test does not accept, so it fails if the form is not opened.
        int cliente = -1;
        bool pesquisou = true;
        forms.then<TFrPesCheque>([&](TFrPesCheque& f) {
            cliente = f.v_cod_cli;
            pesquisou = f.mecanismo().aberta();
        });
        auto m = JanelaPrincipal::abrir();
        QAction* a = m->acao(QStringLiteral("AcPesChequesRecebidos"));
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrPesCheque")});
        EXPECT_EQ(cliente, 0);
        EXPECT_FALSE(pesquisou);
        m->close();
    }
}

// the cheque search's filter table read through a plain accessor
namespace filtros {

using namespace FiltroPesquisa;

const QDate Hoje(2024, 5, 20);

using EntradaFiltro::combo;
using EntradaFiltro::texto;

// The entries go in with the situation first, yet the caption and the conditions follow the order
// of the filter table. A combo's text goes into the caption, while the statement holds a named
// parameter in its place.
TEST(FiltroPesquisa, ConditionsJoinByAndAndCaptionTextsFollowTheOrderOfTheCheques)
{
    // a search by due date and situation: the due-date text, then the situation text
    QMap<QString, Entrada> e;
    e.insert(QStringLiteral("CbSituacao"), combo(QStringLiteral("Depositado"), QStringLiteral("2")));
    e.insert(QStringLiteral("MeDtVenctoINI"), texto(QStringLiteral("01/03/2024")));
    e.insert(QStringLiteral("MeDtVenctoFIM"), texto(QStringLiteral("31/03/2024")));
    e.insert(QStringLiteral("EdTitular"), texto(QStringLiteral("Silva")));
    e.insert(QStringLiteral("CbCliente"), combo(QStringLiteral("Ana"), QStringLiteral("7")));
    // The lookup gives a default Entrada for a name that is not in the map, so controls without an
    // entry add nothing.
    Condicoes c = montar(TFrPesCheque::filtros(true), [&](const QString& n) { return e.value(n); },
                         QStringLiteral("Relação de Cheques"), Hoje);
    EXPECT_EQ(c.legenda, QStringLiteral("Relação de Cheques do titular Silva com Vencimento entre 01/03/2024 e "
                                        "31/03/2024 Situação: Depositado Cliente: Ana"));
    EXPECT_EQ(c.where(), QStringLiteral("Cheque.Nome LIKE :Titular AND (Cheque.Vencimento >= :Dt1 AND "
                                        "Cheque.Vencimento <= :Dt2) AND Cheque.cod_sit = :Situacao AND "
                                        "Cheque.cod_cli = :Cliente"));
}

TEST(FiltroPesquisa, EveryCaptionTextOfTheChequeSearchInTheOrderOfItsTable)
{
    QMap<QString, Entrada> e;
    for (const char* n : {"EdTitular", "EdBanco", "EdAgencia", "EdConta", "EdnumChq", "EdDestino", "EdObs"})
        e.insert(QLatin1String(n), texto(QStringLiteral("x")));
    e.insert(QStringLiteral("MeCPF"), texto(QStringLiteral("111.111.111-11")));
    e.insert(QStringLiteral("MeCNPJ"), texto(QStringLiteral("11.111.111/1111-11")));
    e.insert(QStringLiteral("EdValorCheque"), texto(QStringLiteral("2")));
    for (const char* n : {"MeDtVenctoINI", "MeDtVenctoFIM", "MeDtEmiINI", "MeDtEmiFIM", "MeDtProxCobranIni",
                          "MeDtProxCobranFIM", "MeDtLancamentoIni", "MeDtLancamentoFim", "MeDtAlteradoIni",
                          "MeDtAlteradoFim"})
        e.insert(QLatin1String(n), texto(QStringLiteral("01/01/2024")));
    for (const char* n : {"CbOrigem", "CbSituacao", "CbCliente"})
        e.insert(QLatin1String(n), combo(QStringLiteral("c"), QStringLiteral("1")));
    const QString d = QStringLiteral("01/01/2024 e 01/01/2024");
    // The one arg call replaces the five places marked %1 together, one for each date range. The
    // typed 2 appears as R$ 2,00, so the amount is formatted and not copied.
    const QString esperado = QStringLiteral("R do titular x do CPF 111.111.111-11 do CNPJ 11.111.111/1111-11"
                                            " Banco Nro x Agência Nro x Conta Nro x Cheque Nro x no valor de R$ 2,00"
                                            " com Vencimento entre %1 com Emissão entre %1 com Próxima Cobrança entre %1"
                                            " com Lançamento entre %1 com Alterado entre %1 Origem: c Destino: x Obs: x"
                                            " Situação: c Cliente: c")
                                 .arg(d);
    Condicoes c = montar(TFrPesCheque::filtros(true), [&](const QString& n) { return e.value(n); },
                         QStringLiteral("R"), Hoje);
    EXPECT_EQ(c.legenda, esperado);
    // Ten edits and masks, five date ranges and three combos make 18, since a range counts as one
    // condition.
    EXPECT_EQ(c.condicoes.size(), 18);
    // next-collection dates switched off: that range never filters
    Condicoes s = montar(TFrPesCheque::filtros(false), [&](const QString& n) { return e.value(n); },
                         QStringLiteral("R"), Hoje);
    EXPECT_EQ(s.condicoes.size(), 17);
    EXPECT_FALSE(s.legenda.contains(QStringLiteral("Próxima Cobrança")));
    // every value is a parameter: no typed text is in the statement
    EXPECT_FALSE(c.where().contains(QLatin1Char('\'')));
}

} // namespace filtros

} // namespace

#include "UnPesquisaChequeTest.moc"
