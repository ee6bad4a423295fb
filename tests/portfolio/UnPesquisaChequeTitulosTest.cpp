// The joint search of cheques and titles over four cheques and three titles
// (a cheque and a title share id 7): the two halves from one filter table,
// the mixed order, the filters that narrow only the cheques, the row found
// again by kind and id, the openers of both forms (stand-ins here), showing
// the form, the title sort, the report and the sheet, the statement's plan.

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
#include "base/db/MemTableModel.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "core/FormPesquisa.h"
#include "core/Indices.h"
#include "core/UnMenu.h"
#include "portfolio/UnPesquisaChequeTitulos.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the global
// namespace, where QString lives, and not in the unnamed one below. With it a failed EXPECT_EQ on
// strings prints readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

using Drive::child;

namespace {

// Each test starts from the same seven rows and its own environment, and opens the search through
// abre(). The tests name rows by kind letter plus id, because an id alone is ambiguous here: C7 is
// a cheque and T7 a title.
class PesquisaChequeTitulos : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // The registered factories have to be read before the two registerClass calls below
        // replace them. Read afterwards, the map would hold the replacements and TearDown would
        // put those back for the tests that follow.
        for (const char* c : {"TFrCheque", "TFrTitulo"})
            anteriores.insert(QLatin1String(c), Forms::factory(QLatin1String(c)));
        // From here on, opening either form yields a ChequeRecebido or a TituloRecebido. The
        // static_casts in the tests' callbacks depend on exactly these two registrations.
        Forms::registerClass(QStringLiteral("TFrCheque"), [] { return new ChequeRecebido; });
        Forms::registerClass(QStringLiteral("TFrTitulo"), [] { return new TituloRecebido; });
        env.exec("INSERT INTO Cliente (cod_cli, nome) VALUES (1, 'Ana'), (2, 'Bruno')");
        // The values are spread so that each filter picks a different subset. Cheque 7 was
        // registered at 23:50 on the last day of March and cheque 8 at 00:00 the next day, ten
        // minutes apart on either side of a day boundary. Cheque 9 falls due on the same day as
        // title 2, so that pair is ordered by name.
        env.exec("INSERT INTO Cheque (id, cod_cli, Nome, Banco, Agencia, Conta, Cheque, Valor, Emissao, Vencimento, "
                 "cod_sit, COD_ORI, CPF, Destino, DT_CADASTRO, DT_ALTERACAO) VALUES "
                 "(7, 1, 'Maria da Silva', '001', '0012', '123-4', '000123', 100, '2024-03-01 00:00:00', "
                 "'2024-04-25 00:00:00', 1, 1, '123.456.789-09', 'Depósito', '2024-03-31 23:50:00', "
                 "'2024-04-02 10:00:00'),"
                 "(8, 2, 'João Souza', '237', '0100', '999', '000046', 150.1, '2024-03-05 00:00:00', "
                 "'2024-05-15 00:00:00', 2, 1, NULL, NULL, '2024-04-01 00:00:00', '2024-04-01 00:00:00'),"
                 "(9, 1, 'SILVA Ltda', '001', '0012', '555', '000100', 2000, '2024-02-01 00:00:00', "
                 "'2024-04-10 00:00:00', 1, 1, NULL, NULL, '2024-03-30 12:00:00', '2024-03-30 12:00:00'),"
                 "(10, 2, 'Pedro', '341', '0200', '777', '000200', 75.5, '2024-03-10 00:00:00', "
                 "'2024-04-15 00:00:00', 3, 1, NULL, NULL, '2024-04-05 09:00:00', '2024-04-05 09:00:00')");
        // Title 7 repeats the id and the number of cheque 7 but is due five days earlier, so the
        // two are neighbours in the April list, cheque first. Title 3 is due in June, after every
        // cheque, and therefore heads an unfiltered list.
        env.exec("INSERT INTO TITULO (ID_TIT, COD_CLI, COD_SIT, COD_ORI, NUM_TIT, Emissao, Vencimento, Valor, Nome, "
                 "CPF, Destino, DT_CADASTRO, DT_ALTERACAO) VALUES "
                 "(7, 1, 1, 1, '000123', '2024-03-01 00:00:00', '2024-04-20 00:00:00', 300, 'Ana Título', "
                 "'987.654.321-00', 'Carteira', '2024-03-31 10:00:00', '2024-03-31 10:00:00'),"
                 "(2, 2, 2, 1, '000500', '2024-03-05 00:00:00', '2024-04-10 00:00:00', 50, 'Bruno Título', NULL, "
                 "NULL, '2024-04-05 09:00:00', '2024-04-06 09:00:00'),"
                 "(3, 1, 1, 1, '000600', '2024-03-01 00:00:00', '2024-06-10 00:00:00', 80, 'Zeca', NULL, NULL, "
                 "'2024-03-01 00:00:00', '2024-03-01 00:00:00')");
    }
    void TearDown() override
    {
        // Form factories are registered by class name and outlive the fixture, so the saved ones
        // go back here. The map member is still alive, since TearDown runs before the fixture is
        // destroyed.
        for (auto it = anteriores.cbegin(); it != anteriores.cend(); ++it)
            Forms::registerClass(it.key(), it.value());
    }

    // Opens the search and leaves it showing, so each test ends its visit with reject(). Tests
    // that open it twice rely on that to have the showing steps run again.
    TFrPesChequeTitulos& abre()
    {
        TFrPesChequeTitulos& f = Forms::get<TFrPesChequeTitulos>();
        ScriptedForms::showAndActivate(f);
        return f;
    }
    static QLineEdit* edit(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
    static MaskEdit* mask(Form& f, const char* n) { return child<MaskEdit>(&f, n); }
    static ValueCombo* combo(Form& f, const char* n) { return child<ValueCombo>(&f, n); }
    static QPushButton* botao(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    // the list as "C7", "T7" ..., in order
    static QStringList linhas(TFrPesChequeTitulos& f)
    {
        // Reads the dataset and not the grid, so the result shows row order after a search or a
        // sort whatever the columns look like. An empty list gives an empty QStringList.
        QStringList r;
        for (int i = 0; i < f.CdListaCheques().rowCount(); ++i)
            r << f.CdListaCheques().value(i, QStringLiteral("Tela")).toString() +
                     f.CdListaCheques().value(i, QStringLiteral("id")).toString();
        return r;
    }
    // Kind and id of the current row in the same form as linhas() gives, such as "T7", so a test
    // can look one up in the other.
    static QString atual(TFrPesChequeTitulos& f)
    {
        return f.mecanismo().valorAtual(QStringLiteral("Tela")).toString() +
               f.mecanismo().valorAtual(QStringLiteral("id")).toString();
    }
    // Leaves out cheque 8, due in May, and title 3, due in June. The remaining five rows are the
    // base list for the sort and reopening tests. It takes a plain Form& so that it can also serve
    // as a table entry's fill function.
    static void vencimentoEmAbril(Form& f)
    {
        mask(f, "MeDtVenctoINI")->setEditText(QStringLiteral("01/04/2024"));
        mask(f, "MeDtVenctoFIM")->setEditText(QStringLiteral("30/04/2024"));
    }
    // Table-driven tests reuse one open form, so the previous case's filters must go before the
    // next is filled. The edits are listed by name, which leaves the result boxes EdRegistros and
    // EdValorTotal alone, while every mask on the form is emptied, dates included.
    static void limpa(Form& f)
    {
        for (const char* n : {"EdTitular", "EdAgencia", "EdConta", "EdnumChq", "EdValorCheque", "EdDestino", "EdObs"})
            edit(f, n)->clear();
        for (MaskEdit* m : f.findChildren<MaskEdit*>())
            m->setEditText(QString());
        // "0" is the value for no choice: after this call the combos narrow nothing, as the cases
        // expecting all seven rows show.
        for (const char* n : {"CbOrigem", "CbSituacao", "CbCliente"})
            combo(f, n)->setValue(QStringLiteral("0"));
    }

    // Members are built in this order and destroyed in reverse, so the clock is already fixed when
    // the environment is created and stays fixed until it is gone.
    ScopedClock relogio{QDate(2024, 4, 20), QTime(10, 0)};
    TestEnv env;
    ScriptedForms forms;
    // Class name to the factory that was registered before SetUp; read back only in TearDown.
    QMap<QString, Forms::Factory> anteriores;
};

// Runs every case through the real button and compares the whole ordered list, so a wrong row and
// a wrong position both fail. Filters on columns that titles do not have must leave the titles in:
// with account 123-4 the cheques shrink to C7 while T3, T7 and T2 all stay.
TEST_F(PesquisaChequeTitulos, TheFiltersFindTheirChequesAndTitlesLatestDueDateFirst)
{
    struct Caso {
        const char* nome;
        std::function<void(Form&)> preenche;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"vencimento em abril: misturados, o mais tarde primeiro", vencimentoEmAbril,
         {"C7", "T7", "C10", "T2", "C9"}},
        {"conta: os cheques dela e todos os títulos",
         [](Form& f) { edit(f, "EdConta")->setText(QStringLiteral("123-4")); }, {"T3", "C7", "T7", "T2"}},
        {"agência com vencimento: a agência não toca os títulos",
         [](Form& f) {
             // Both filters together show which half each one reaches. The due dates leave T7 and
             // T2 of the titles, and the agency then cuts the cheques to C10 without touching
             // those two.
             vencimentoEmAbril(f);
             edit(f, "EdAgencia")->setText(QStringLiteral("0200"));
         },
         {"T7", "C10", "T2"}},
        {"número: o cheque e o título", [](Form& f) { edit(f, "EdnumChq")->setText(QStringLiteral("000123")); },
         {"C7", "T7"}},
        {"lançados no dia: as 23:50 contam",
         [](Form& f) {
             // The same day at both ends must cover that whole day. C7, entered at 23:50, and T7,
             // entered at 10:00, are in; C8, entered at the following midnight, is out.
             mask(f, "MeDtLancamentoIni")->setEditText(QStringLiteral("31/03/2024"));
             mask(f, "MeDtLancamentoFim")->setEditText(QStringLiteral("31/03/2024"));
         },
         {"C7", "T7"}},
        {"alterados", [](Form& f) {
             // The last day counts in full as well: T2 was changed at 09:00 on the closing day and
             // is expected, while C8, changed at midnight the day before the range opens, is not.
             mask(f, "MeDtAlteradoIni")->setEditText(QStringLiteral("02/04/2024"));
             mask(f, "MeDtAlteradoFim")->setEditText(QStringLiteral("06/04/2024"));
         },
         {"C7", "C10", "T2"}},
        {"titular", [](Form& f) { edit(f, "EdTitular")->setText(QStringLiteral("título")); }, {"T7", "T2"}},
        {"CPF", [](Form& f) { mask(f, "MeCPF")->setEditText(QStringLiteral("98765432100")); }, {"T7"}},
        {"valor", [](Form& f) { edit(f, "EdValorCheque")->setText(QStringLiteral("50")); }, {"T2"}},
        {"valor 0 não filtra", [](Form& f) { edit(f, "EdValorCheque")->setText(QStringLiteral("0")); },
         {"T3", "C8", "C7", "T7", "C10", "T2", "C9"}},
        {"destino", [](Form& f) { edit(f, "EdDestino")->setText(QStringLiteral("cart")); }, {"T7"}},
        {"situação", [](Form& f) { Drive::escolhe(combo(f, "CbSituacao"), 2); }, {"C8", "T2"}},
        {"cliente", [](Form& f) { Drive::escolhe(combo(f, "CbCliente"), 2); }, {"C8", "C10", "T2"}},
        // next-collection dates switched off: the range is hidden and never filters
        {"próxima cobrança escondida", [](Form& f) {
             // No row has a next-collection date in this range, so if the hidden masks did filter,
             // the list would be empty instead of holding all seven rows.
             mask(f, "MeDtProxCobranIni")->setEditText(QStringLiteral("01/01/2030"));
             mask(f, "MeDtProxCobranFIM")->setEditText(QStringLiteral("01/01/2030"));
         },
         {"T3", "C8", "C7", "T7", "C10", "T2", "C9"}},
    };
    TFrPesChequeTitulos& f = abre();
    for (const Caso& c : casos) {
        // Without this the filters would pile up from case to case and the later lists would come
        // out too short.
        limpa(f);
        c.preenche(f);
        Drive::click(botao(f, "BuLocalizar"));
        EXPECT_EQ(linhas(f), c.esperado) << c.nome;
    }
    f.reject();
    // Checked once after the loop: no case, including the value of 0, may raise a message.
    EXPECT_TRUE(env.dialogs.messages.empty()) << env.dialogs.texts().join(QLatin1Char('/')).toStdString();
}

// The setting in Config decides both whether the range is visible and whether it filters. It is
// changed before each opening, and the same dates are typed both times, so the setting is the only
// difference between the two passes.
TEST_F(PesquisaChequeTitulos, TheNextCollectionRangeCountsOnlyWhileShown)
{
    env.exec("UPDATE Cheque SET ProximaCobranca = '2024-06-01 00:00:00' WHERE id = 8");
    env.exec("UPDATE TITULO SET ProximaCobranca = '2024-06-01 00:00:00' WHERE ID_TIT = 3");
    for (int usar : {0, 1}) {
        env.exec(QStringLiteral("UPDATE Config SET UsarProximaCobranca = %1").arg(usar));
        TFrPesChequeTitulos& f = abre();
        for (const char* n : {"MeDtProxCobranIni", "MeDtProxCobranFIM", "LbProxCobranca", "LbProxCobrancaE"})
            EXPECT_EQ(child<QWidget>(&f, n)->isVisible(), usar == 1) << n;
        EXPECT_EQ(child<QLabel>(&f, "LbProxCobranca")->text(), QStringLiteral("Próxima Cobrança entre"));
        mask(f, "MeDtProxCobranIni")->setEditText(QStringLiteral("01/06/2024"));
        mask(f, "MeDtProxCobranFIM")->setEditText(QStringLiteral("01/06/2024"));
        Drive::click(botao(f, "BuLocalizar"));
        // One cheque and one title carry the date typed at both ends, which gives 2 rows when the
        // range is shown. When it is hidden the typed dates are ignored and all 4 + 3 = 7 rows are
        // listed.
        EXPECT_EQ(linhas(f).size(), usar == 1 ? 2 : 7);
        f.reject();
    }
}

// The eight cleared fields are the six edits in the loop plus the CPF and CNPJ masks. Dates and
// value are filled too, so that the second showing can prove they survive.
TEST_F(PesquisaChequeTitulos, ShowingClearsEightEditsKeepsDatesAndValue)
{
    TFrPesChequeTitulos& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Pesquisa Cheques Recebidos + Títulos"));
    for (const char* n : {"EdTitular", "EdnumChq", "EdConta", "EdAgencia", "EdDestino", "EdObs"})
        edit(f, n)->setText(QStringLiteral("1"));
    mask(f, "MeCPF")->setEditText(QStringLiteral("12345678909"));
    mask(f, "MeCNPJ")->setEditText(QStringLiteral("11222333000181"));
    mask(f, "MeDtLancamentoIni")->setEditText(QStringLiteral("01/04/2024"));
    mask(f, "MeDtVenctoFIM")->setEditText(QStringLiteral("30/04/2024"));
    edit(f, "EdValorCheque")->setText(QStringLiteral("150"));
    // A search is run before closing so that the list has been open once; only then does finding
    // it closed on the next showing say something.
    Drive::click(botao(f, "BuLocalizar"));
    f.reject();
    EXPECT_EQ(f.v_cod_cli, 0);

    TFrPesChequeTitulos& g = abre();
    for (const char* n : {"EdTitular", "EdnumChq", "EdConta", "EdAgencia", "EdDestino", "EdObs"})
        EXPECT_TRUE(edit(g, n)->text().isEmpty()) << n;
    // An emptied mask still shows its separators and blanks, so it is compared with the blank
    // pattern and not with an empty string.
    EXPECT_EQ(mask(g, "MeCPF")->editText(), QStringLiteral("   .   .   -  "));
    EXPECT_EQ(mask(g, "MeCNPJ")->editText(), QStringLiteral("  .   .   /    -  "));
    EXPECT_EQ(mask(g, "MeDtLancamentoIni")->editText(), QStringLiteral("01/04/2024"));
    EXPECT_EQ(mask(g, "MeDtVenctoFIM")->editText(), QStringLiteral("30/04/2024"));
    EXPECT_EQ(edit(g, "EdValorCheque")->text(), QStringLiteral("150"));
    // Showing the form again leaves no result behind, and the three buttons that act on a result
    // are disabled along with it.
    EXPECT_FALSE(g.mecanismo().aberta());
    for (const char* b : {"BuEditar", "BuImprimir", "BuExcel"})
        EXPECT_FALSE(botao(g, b)->isEnabled()) << b;
    for (const char* b : {"BuNovoCheque", "BuNovoTitulo", "BuLocalizar"})
        EXPECT_TRUE(botao(g, b)->isEnabled()) << b;
    EXPECT_TRUE(edit(g, "EdTitular")->hasFocus());
    EXPECT_TRUE(forms.shown.isEmpty());   // no search of its own, nothing opened
    g.reject();
}

// Number 000123 belongs to one cheque and one title, which gives the smallest list with both
// kinds. The same two rows are then followed through the grid, the printed report and the sheet,
// where the title must leave the bank columns blank without shifting its other values.
TEST_F(PesquisaChequeTitulos, TitleRowsHaveNoBankAgencyOrAccount)
{
    TFrPesChequeTitulos& f = abre();
    edit(f, "EdnumChq")->setText(QStringLiteral("000123"));
    Drive::click(botao(f, "BuLocalizar"));
    ASSERT_EQ(linhas(f), (QStringList{"C7", "T7"}));
    EXPECT_EQ(f.legenda(), QStringLiteral("Relação de Cheques Cheque Nro 000123"));
    // the grid
    auto* grid = child<DbGrid>(&f, "DBGrid1");
    QStringList titulos;
    // Walks the columns by visual position and maps each to its logical index, skipping hidden
    // ones, so the joined headings are compared in the order the user sees them.
    for (int v = 0; v < grid->model()->columnCount(); ++v) {
        const int l = grid->horizontalHeader()->logicalIndex(v);
        if (!grid->isColumnHidden(l))
            titulos << grid->model()->headerData(l, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titulos.join(QLatin1Char(',')), QStringLiteral("T,Titular,Ban,Conta,Número,Valor,Vencimento,Emissão,"
                                                             "Destino,Situação,Nome do Cliente,Observação,Cadastro,"
                                                             "Alteração"));
    // Looks the cell up by field name through viewColumn, so it does not depend on where the
    // column stands in the grid.
    auto celula = [&](int r, const char* campo) {
        return grid->model()->index(r, grid->memModel()->viewColumn(QLatin1String(campo))).data().toString();
    };
    EXPECT_EQ(celula(0, "Banco") + celula(0, "Conta"), QStringLiteral("001123-4"));
    EXPECT_EQ(celula(1, "Banco") + celula(1, "Agencia") + celula(1, "Conta"), QString());
    EXPECT_EQ(celula(1, "Cheque"), QStringLiteral("000123"));
    EXPECT_EQ(edit(f, "EdRegistros")->text(), QStringLiteral("2"));
    // The total adds both kinds: 100 from the cheque and 300 from the title.
    EXPECT_EQ(edit(f, "EdValorTotal")->text(), QStringLiteral("R$ 400,00"));

    // the report: the cheques' layout, the title's line with no bank, agency or account
    Drive::click(botao(f, "BuImprimir"));
    ASSERT_EQ(env.reports.printed.size(), 1u);
    EXPECT_EQ(env.reports.printed[0].settings.documentName, QStringLiteral("Relação de Cheques Cheque Nro 000123"));
    const QStringList texto = env.reports.printed[0].text().split(QLatin1Char('\n'));
    // Returns the first printed line containing the text, or an empty string when there is none,
    // so the contains() checks on the result then simply fail.
    auto linhaCom = [&](const QString& s) {
        for (const QString& l : texto)
            if (l.contains(s))
                return l;
        return QString();
    };
    EXPECT_TRUE(linhaCom(QStringLiteral("Ban")).contains(QStringLiteral("Agência")));
    EXPECT_TRUE(linhaCom(QStringLiteral("Maria da Silva")).contains(QStringLiteral("0012")));
    const QString titulo = linhaCom(QStringLiteral("Ana Título"));
    ASSERT_FALSE(titulo.isEmpty()) << texto.join(QLatin1Char('\n')).toStdString();
    // Bank, agency and account come before the number in the layout. On the title's line they are
    // blank, so once the leading spaces are trimmed the line begins with its number.
    EXPECT_TRUE(titulo.trimmed().startsWith(QStringLiteral("000123"))) << titulo.toStdString();
    EXPECT_TRUE(titulo.contains(QStringLiteral("987.654.321-00")));
    EXPECT_FALSE(linhaCom(QStringLiteral("Número de Cheques")).isEmpty());
    EXPECT_TRUE(linhaCom(QStringLiteral("Número de Cheques")).contains(QStringLiteral("2")));
    EXPECT_FALSE(linhaCom(QStringLiteral("R$ 400,00")).isEmpty());

    // the sheet
    Drive::click(botao(f, "BuExcel"));
    ASSERT_EQ(env.dialogs.urls.size(), 1u);
    XlsxSheet s(env.dialogs.urls.back().toLocalFile());
    ASSERT_TRUE(s.ok());
    // One heading row plus the two records.
    EXPECT_EQ(s.rowCount(), 3);
    QMap<QString, int> coluna;
    // Maps each heading in row 1 to its column, so the checks below can ask for a column by name.
    for (int c = 0; c < f.CdListaCheques().columnCount(); ++c)
        coluna.insert(s.cell(XlsxSheet::coluna(c) + QLatin1Char('1')).value, c);
    auto planilha = [&](int linha, const char* titulo) {
        // An unknown heading falls back to column 99. QMap's own default would be 0, which is a
        // real column and could give a misleading match.
        return s.cell(XlsxSheet::coluna(coluna.value(QString::fromUtf8(titulo), 99)) + QString::number(linha)).value;
    };
    EXPECT_EQ(planilha(2, "T"), QStringLiteral("C"));
    EXPECT_EQ(planilha(2, "Agencia"), QStringLiteral("0012"));
    EXPECT_EQ(planilha(3, "T"), QStringLiteral("T"));
    EXPECT_EQ(planilha(3, "Ban") + planilha(3, "Agencia") + planilha(3, "Conta"), QString());
    EXPECT_EQ(planilha(3, "Número"), QStringLiteral("000123"));
    f.reject();
}

// Title 7 is the interesting row, because looking up id 7 alone would stop at the cheque above it.
// The second half sorts the list and moves the edited cheque, so returning to the old row number
// would not do either.
TEST_F(PesquisaChequeTitulos, AlterOpensTheRowsFormAndComesBackOnTheSameKindAndId)
{
    TFrPesChequeTitulos& f = abre();
    vencimentoEmAbril(f);
    Drive::click(botao(f, "BuLocalizar"));
    ASSERT_EQ(linhas(f), (QStringList{"C7", "T7", "C10", "T2", "C9"}));
    auto* grid = child<DbGrid>(&f, "DBGrid1");

    // title 7: cheque 7 is due later and comes first, the list comes back on the title
    grid->setCurrentRecord(1);
    const TituloRecebido* titulo = nullptr;
    // The callback runs when the next form is shown, inside the click below, so it must be queued
    // first. It keeps the form's address, and the fields are read after the click has returned.
    forms.then([&](Form& t) { titulo = static_cast<TituloRecebido*>(&t); });
    Drive::click(botao(f, "BuEditar"));
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->QuemChamou, QStringLiteral("Pesquisa"));
    EXPECT_EQ(titulo->Tag, 2);
    // The request carries the title's own id, client and number, taken from the current row.
    // Client 1 must also reach the form's EdCodCli box.
    EXPECT_EQ(titulo->pedido.idTitulo, QStringLiteral("7"));
    EXPECT_EQ(titulo->pedido.cliente, QStringLiteral("1"));
    EXPECT_EQ(titulo->pedido.nTitulo, QStringLiteral("000123"));
    EXPECT_EQ(child<QLineEdit>(const_cast<TituloRecebido*>(titulo), "EdCodCli")->text(), QStringLiteral("1"));
    EXPECT_EQ(atual(f), QStringLiteral("T7"));
    // Row 1 is T7; row 0 would be C7, the other record with id 7.
    EXPECT_EQ(f.mecanismo().linhaAtual(), 1);

    // the next Alterar opens that title again
    forms.then([&](Form& t) { titulo = static_cast<TituloRecebido*>(&t); });
    Drive::click(botao(f, "BuEditar"));
    EXPECT_EQ(titulo->pedido.idTitulo, QStringLiteral("7"));
    EXPECT_EQ(forms.shown, (QStringList{"FrTitulo", "FrTitulo"}));

    // a cheque, by a double click; a sort is forgotten and the search runs again
    grid->setCurrentRecord(2);   // C10
    // Leaves a sort by value in force with C10 as the current record, so the checks after the
    // double click can show that the sort was dropped.
    f.mecanismo().clicarTitulo(grid, grid->memModel()->viewColumn(QStringLiteral("Valor")));
    const ChequeRecebido* cheque = nullptr;
    forms.then([&](Form& c) {
        cheque = static_cast<ChequeRecebido*>(&c);
        // Changes the due date while the cheque form is showing, as saving an edit would. The
        // repeated search must then list C10 last, since the first of April is the earliest due
        // date in the range, and the selection must follow it from row 2 to row 4.
        env.exec("UPDATE Cheque SET Vencimento = '2024-04-01 00:00:00' WHERE id = 10");
    });
    emit f.mecanismo().duploClique();
    ASSERT_NE(cheque, nullptr);
    const ServicosCheque::PedidoCheque& p = cheque->pedido;
    EXPECT_EQ(cheque->QuemChamou, QStringLiteral("Pesquisa"));
    EXPECT_EQ(cheque->Tag, 2);
    // Joined into one string so that a single comparison covers all six fields and a failure shows
    // which of them moved.
    EXPECT_EQ(p.idCheque + '|' + p.cliente + '|' + p.banco + '|' + p.agencia + '|' + p.conta + '|' + p.ncheque,
              QStringLiteral("10|2|341|0200|777|000200"));
    EXPECT_TRUE(f.mecanismo().campoOrdenado().isEmpty());
    EXPECT_EQ(linhas(f), (QStringList{"C7", "T7", "T2", "C9", "C10"}));
    EXPECT_EQ(atual(f), QStringLiteral("C10"));
    f.reject();
}

// Each opening is recorded as caller/client/EdCodCli/Tag. With no client chosen both forms get
// "Menu///0", that is, an empty client and not "0". With client 1 the caller differs by form, and
// Tag stays 0, whereas opening an existing row passes 2.
TEST_F(PesquisaChequeTitulos, NewChequeAndNewTitleWithAndWithoutAClientChosen)
{
    TFrPesChequeTitulos& f = abre();
    QStringList vistos;
    for (const char* cli : {"0", "1"}) {
        combo(f, "CbCliente")->setValue(QString::fromLatin1(cli));
        forms.then([&](Form& c) {
            vistos << c.QuemChamou + '/' + static_cast<ChequeRecebido&>(c).pedido.cliente + '/' +
                          child<QLineEdit>(&c, "EdCodCli")->text() + '/' + QString::number(c.Tag);
        });
        Drive::click(botao(f, "BuNovoCheque"));
        EXPECT_TRUE(f.mecanismo().aberta());   // searched again
        EXPECT_TRUE(child<QWidget>(&f, "DBGrid1")->hasFocus());
        forms.then([&](Form& t) {
            vistos << t.QuemChamou + '/' + static_cast<TituloRecebido&>(t).pedido.cliente + '/' +
                          child<QLineEdit>(&t, "EdCodCli")->text() + '/' + QString::number(t.Tag);
        });
        // The new cheque has already reopened the list. Closing it here makes the aberta() check
        // after the title button prove that this button searches too.
        f.mecanismo().fechar();
        Drive::click(botao(f, "BuNovoTitulo"));
        EXPECT_TRUE(f.mecanismo().aberta());
    }
    EXPECT_EQ(vistos, (QStringList{"Menu///0", "Menu///0", "PesquisaChequeNovo/1/1/0", "Cliente/1/1/0"}));
    f.reject();
}

// Values in the April list run 50 (T2), 75.5 (C10), 100 (C7), 300 (T7) and 2000 (C9), so no two
// rows tie and both directions have exactly one right answer.
TEST_F(PesquisaChequeTitulos, TheTitleSortTogglesAndKeepsTheCurrentRecord)
{
    TFrPesChequeTitulos& f = abre();
    auto* grid = child<DbGrid>(&f, "DBGrid1");
    f.mecanismo().clicarTitulo(grid, 0);   // a closed list: nothing
    EXPECT_TRUE(f.mecanismo().campoOrdenado().isEmpty());
    vencimentoEmAbril(f);
    Drive::click(botao(f, "BuLocalizar"));
    grid->setCurrentRecord(2);   // C10
    const int valor = grid->memModel()->viewColumn(QStringLiteral("Valor"));
    const QStringList ascendente{"T2", "C10", "C7", "T7", "C9"};
    const QStringList descendente{"C9", "T7", "C7", "C10", "T2"};
    // Three clicks on the same heading: up, down, and up again, which shows that the third click
    // goes back to ascending and does not remove the sort.
    for (const QStringList& esperado : {ascendente, descendente, ascendente}) {
        f.mecanismo().clicarTitulo(grid, valor);
        EXPECT_EQ(linhas(f), esperado);
        EXPECT_EQ(atual(f), QStringLiteral("C10"));
        // The selection follows the record and not the row number: C10 sits at index 1, then 3,
        // then 1.
        EXPECT_EQ(grid->currentRecord(), esperado.indexOf(QStringLiteral("C10")));
    }
    // a new search forgets the sort
    Drive::click(botao(f, "BuLocalizar"));
    EXPECT_TRUE(f.mecanismo().campoOrdenado().isEmpty());
    EXPECT_EQ(linhas(f), (QStringList{"C7", "T7", "C10", "T2", "C9"}));
    f.reject();
}

// The stored choices are written before the form opens because it takes them up on showing.
// Situation and client are then both changed, so that closing can be seen to store one and not the
// other.
TEST_F(PesquisaChequeTitulos, OriginAndSituationShareTheChequeSearchsSection)
{
    env.dm().ArqIni.writeString("Pesquisa", "CbSituacao", "2");
    env.dm().ArqIni.writeString("Pesquisa", "CbCliente", "1");
    TFrPesChequeTitulos& f = abre();
    EXPECT_EQ(combo(f, "CbSituacao")->value().toString(), QStringLiteral("2"));
    EXPECT_EQ(combo(f, "CbCliente")->value().toString(), QStringLiteral("1"));
    combo(f, "CbSituacao")->setValue(QStringLiteral("3"));
    combo(f, "CbCliente")->setValue(QStringLiteral("2"));
    Drive::click(botao(f, "BuLocalizar"));
    // Situation 3 with client 2 leaves only C10; neither of client 2's other records, C8 and T2,
    // has that situation.
    EXPECT_EQ(linhas(f), QStringList{"C10"});
    EXPECT_EQ(f.legenda(), QStringLiteral("Relação de Cheques Situação: Devolvido Cliente: Bruno"));
    f.reject();
    EXPECT_EQ(env.dm().ArqIni.readString("Pesquisa", "CbSituacao"), QStringLiteral("3"));
    EXPECT_EQ(env.dm().ArqIni.readString("Pesquisa", "CbOrigem"), QStringLiteral("0"));
    // The client is read from the section but not written back: the form closed with 2 chosen and
    // the stored value is still 1.
    EXPECT_EQ(env.dm().ArqIni.readString("Pesquisa", "CbCliente"), QStringLiteral("1"));
}

// In this zone clocks jump from 00:00 to 01:00 on the chosen day, so its midnight does not exist
// as a local time. A range built by way of such a time could move by an hour or lose its bound,
// and T20's timestamps sit where that would show.
TEST_F(PesquisaChequeTitulos, DateRangesHoldWhereSummerTimeSkipsMidnight)
{
    FusoHorario fuso("America/Sao_Paulo");
    // Replaces the fixture's clock for this test, so that "today" is the day of the change. One
    // case depends on it: an impossible opening date is taken as today.
    ScopedClock dia(QDate(2018, 11, 4), QTime(10, 0));
    // Due at midnight of that day, entered at 23:50 and changed at the next midnight. The entry
    // range for the day must therefore include the row, and the change range must not, since its
    // end is exclusive.
    env.exec("INSERT INTO TITULO (ID_TIT, COD_CLI, COD_SIT, NUM_TIT, Nome, Valor, Emissao, Vencimento, DT_CADASTRO, "
             "DT_ALTERACAO) VALUES (20, 1, 1, '20', 'Verão', 10, '2018-11-03 00:00:00', '2018-11-04 00:00:00', "
             "'2018-11-04 23:50:00', '2018-11-05 00:00:00')");
    TFrPesChequeTitulos& f = abre();
    struct Caso { const char* a; const char* b; const char* ini; const char* fim; QStringList linhas; };
    const Caso casos[] = {
        {"MeDtVenctoINI", "MeDtVenctoFIM", "04/11/2018", "04/11/2018", {"T20"}},
        {"MeDtVenctoINI", "MeDtVenctoFIM", "99/99/9999", "04/11/2018", {"T20"}},   // no date: today
        {"MeDtLancamentoIni", "MeDtLancamentoFim", "04/11/2018", "04/11/2018", {"T20"}},
        {"MeDtLancamentoIni", "MeDtLancamentoFim", "03/11/2018", "03/11/2018", {}},
        {"MeDtAlteradoIni", "MeDtAlteradoFim", "04/11/2018", "04/11/2018", {}},
    };
    for (const Caso& c : casos) {
        limpa(f);
        mask(f, c.a)->setEditText(QString::fromLatin1(c.ini));
        mask(f, c.b)->setEditText(QString::fromLatin1(c.fim));
        Drive::click(botao(f, "BuLocalizar"));
        EXPECT_EQ(linhas(f), c.linhas) << c.a << " " << c.ini;
    }
    f.reject();
}

// Asks SQLite for the plan of the statement the form really ran, once for each of three date
// ranges. Both tables have to be reached through an index, because one half reading its whole
// table would slow the joint list on its own.
TEST_F(PesquisaChequeTitulos, TheMonthTheEntryAndTheChangeRangesUseIndexesInBothHalves)
{
    Indices::CriarIndices();   // as the main window's creation does
    TFrPesChequeTitulos& f = abre();
    for (const auto& [a, b] : {std::pair{"MeDtVenctoINI", "MeDtVenctoFIM"},
                               std::pair{"MeDtLancamentoIni", "MeDtLancamentoFim"},
                               std::pair{"MeDtAlteradoIni", "MeDtAlteradoFim"}}) {
        limpa(f);
        mask(f, a)->setEditText(QStringLiteral("01/04/2024"));
        mask(f, b)->setEditText(QStringLiteral("30/04/2024"));
        Drive::click(botao(f, "BuLocalizar"));
        QString sql = f.sqlUltimaPesquisa();
        // Replaces each named parameter, such as :Dt1, with a literal, so the statement can be
        // explained without binding values. Only the plan matters here, not the rows.
        sql.replace(QRegularExpression(QStringLiteral(":\\w+")), QStringLiteral("'1'"));
        const QString plano = Consulta::linhas(QStringLiteral("EXPLAIN QUERY PLAN ") + sql).join(QLatin1Char('\n'));
        for (const char* t : {"Cheque", "TITULO"}) {
            // The word boundary keeps the pattern to the exact table name, so another name that
            // merely begins with it does not match.
            EXPECT_FALSE(plano.contains(QRegularExpression(QStringLiteral("SCAN %1\\b").arg(QLatin1String(t)))))
                << a << "\n" << plano.toStdString();
            EXPECT_TRUE(plano.contains(QStringLiteral("SEARCH %1 USING INDEX").arg(QLatin1String(t))))
                << a << "\n" << plano.toStdString();
        }
        // both halves listed as they come, with no sort to drop doubles
        EXPECT_FALSE(plano.contains(QStringLiteral("UNION USING TEMP"))) << plano.toStdString();
    }
    f.reject();
}

// Uses JanelaPrincipal in place of the fixture, since the point is the path from the menu action
// to the form.
TEST(PesquisaChequeTitulosMenu, TheMainWindowOpensTheJointSearch)
{
    ScopedClock relogio(QDate(2024, 4, 20), QTime(10, 0));
    JanelaPrincipal janela;
    {
        ScriptedForms forms;
        // Starts as true so that the final EXPECT_FALSE holds only if the callback really ran and
        // found the list closed; opening from the menu must not search.
        bool pesquisou = true;
        forms.then<TFrPesChequeTitulos>([&](TFrPesChequeTitulos& f) { pesquisou = f.mecanismo().aberta(); });
        auto m = JanelaPrincipal::abrir();
        QAction* a = m->acao(QStringLiteral("AcPesquisaChequesTitulos"));
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrPesChequeTitulos")});
        EXPECT_FALSE(pesquisou);
        m->close();
    }
}

// both halves' conditions from the one filter table
namespace filtros {

using namespace FiltroPesquisa;
using EntradaFiltro::combo;

// montar receives the current day as an argument, so these tests need neither a clock nor a form.
const QDate Hoje(2024, 5, 20);

// Wraps the bare pairs in a Condicoes so that EntradaFiltro::parametros can format them. The
// result reads "Dt1=01/04/2024,Dt2=30/04/2024", which checks names, values and order in one
// comparison.
QString listaParametros(const std::vector<std::pair<QString, QVariant>>& p)
{
    Condicoes c;
    c.parametros = p;
    return EntradaFiltro::parametros(c).join(QLatin1Char(','));
}

// Calls montar directly with one filter filled at a time and splits the statement into its two
// halves. A filter that does not apply to titles must leave the second half with no WHERE at all,
// while its parameter and caption still appear.
TEST(FiltroPesquisaChequeTitulos, EachFilterAloneGivesItsConditionOnEachHalfItsParametersOnceAndItsCaption)
{
    struct Caso {
        std::vector<std::pair<const char*, Entrada>> entradas;
        const char* cheques;   // the cheque half's condition
        const char* titulos;   // the title half's; empty: none
        const char* parametros;
        const char* legenda;
    };
    const Entrada d1 = EntradaFiltro::texto(QStringLiteral("01/04/2024")), d2 = EntradaFiltro::texto(QStringLiteral("30/04/2024"));
    // Value and dates need ranges, not equality. A value of 150 matches from just above 149.99995
    // to just below 150.00005, which absorbs floating-point error. Due, issue and collection dates
    // include both ends, whereas entry and change times stop before the midnight after the last
    // day, so 30/04 becomes a limit of 01/05.
    const Caso casos[] = {
        {{{"EdTitular", EntradaFiltro::texto(QStringLiteral("Silva"))}}, "Cheque.Nome LIKE :Titular",
         "TITULO.Nome LIKE :Titular", "Titular=%Silva%", " do titular Silva"},
        {{{"MeCPF", EntradaFiltro::texto(QStringLiteral("123.456.789-09"))}}, "Cheque.CPF = :CPF", "TITULO.CPF = :CPF",
         "CPF=123.456.789-09", " do CPF 123.456.789-09"},
        {{{"MeCNPJ", EntradaFiltro::texto(QStringLiteral("11.222.333/0001-81"))}}, "Cheque.CNPJ = :CNPJ",
         "TITULO.CNPJ = :CNPJ", "CNPJ=11.222.333/0001-81", " do CNPJ 11.222.333/0001-81"},
        {{{"EdAgencia", EntradaFiltro::texto(QStringLiteral("0012"))}}, "Cheque.Agencia = :Agencia", "",
         "Agencia=0012", " Agência Nro 0012"},
        {{{"EdConta", EntradaFiltro::texto(QStringLiteral("123-4"))}}, "Cheque.Conta = :Conta", "", "Conta=123-4",
         " Conta Nro 123-4"},
        {{{"EdnumChq", EntradaFiltro::texto(QStringLiteral("000123"))}}, "Cheque.Cheque = :NumCheque",
         "TITULO.NUM_TIT = :NumCheque", "NumCheque=000123", " Cheque Nro 000123"},
        {{{"EdValorCheque", EntradaFiltro::texto(QStringLiteral("150"))}},
         "(Cheque.Valor > :ValorRef - 0.00005 AND Cheque.Valor < :ValorRef + 0.00005)",
         "(TITULO.Valor > :ValorRef - 0.00005 AND TITULO.Valor < :ValorRef + 0.00005)", "ValorRef=150.0000",
         " no valor de R$ 150,00"},
        {{{"MeDtVenctoINI", d1}, {"MeDtVenctoFIM", d2}}, "(Cheque.Vencimento >= :Dt1 AND Cheque.Vencimento <= :Dt2)",
         "(TITULO.Vencimento >= :Dt1 AND TITULO.Vencimento <= :Dt2)", "Dt1=01/04/2024,Dt2=30/04/2024",
         " com Vencimento entre 01/04/2024 e 30/04/2024"},
        {{{"MeDtEmiINI", d1}, {"MeDtEmiFIM", d2}}, "(Cheque.Emissao >= :Dt3 AND Cheque.Emissao <= :Dt4)",
         "(TITULO.Emissao >= :Dt3 AND TITULO.Emissao <= :Dt4)", "Dt3=01/04/2024,Dt4=30/04/2024",
         " com Emissão entre 01/04/2024 e 30/04/2024"},
        {{{"MeDtProxCobranIni", d1}, {"MeDtProxCobranFIM", d2}},
         "(Cheque.ProximaCobranca >= :Dt5 AND Cheque.ProximaCobranca <= :Dt6)",
         "(TITULO.ProximaCobranca >= :Dt5 AND TITULO.ProximaCobranca <= :Dt6)", "Dt5=01/04/2024,Dt6=30/04/2024",
         " com Próxima Cobrança entre 01/04/2024 e 30/04/2024"},
        // a day range: up to the next day's midnight
        {{{"MeDtLancamentoIni", d1}, {"MeDtLancamentoFim", d2}},
         "(Cheque.DT_CADASTRO >= :Dt55 AND Cheque.DT_CADASTRO < :Dt66)",
         "(TITULO.DT_CADASTRO >= :Dt55 AND TITULO.DT_CADASTRO < :Dt66)", "Dt55=01/04/2024,Dt66=01/05/2024",
         " com Lançamento entre 01/04/2024 e 30/04/2024"},
        {{{"MeDtAlteradoIni", d1}, {"MeDtAlteradoFim", d2}},
         "(Cheque.DT_ALTERACAO >= :Dt555 AND Cheque.DT_ALTERACAO < :Dt666)",
         "(TITULO.DT_ALTERACAO >= :Dt555 AND TITULO.DT_ALTERACAO < :Dt666)", "Dt555=01/04/2024,Dt666=01/05/2024",
         " com Alterado entre 01/04/2024 e 30/04/2024"},
        {{{"CbOrigem", combo(QStringLiteral("Balcão"), QStringLiteral("2"))}}, "Cheque.COD_ORI = :Origem",
         "TITULO.COD_ORI = :Origem", "Origem=2", " Origem: Balcão"},
        {{{"EdDestino", EntradaFiltro::texto(QStringLiteral("BB"))}}, "Cheque.Destino LIKE :Destino",
         "TITULO.Destino LIKE :Destino", "Destino=%BB%", " Destino: BB"},
        {{{"EdObs", EntradaFiltro::texto(QStringLiteral("urg"))}}, "Cheque.Observacao LIKE :Obs",
         "TITULO.Observacao LIKE :Obs", "Obs=%urg%", " Obs: urg"},
        {{{"CbSituacao", combo(QStringLiteral("Pendente"), QStringLiteral("1"))}}, "Cheque.cod_sit = :Situacao",
         "TITULO.cod_sit = :Situacao", "Situacao=1", " Situação: Pendente"},
        {{{"CbCliente", combo(QStringLiteral("Ana"), QStringLiteral("7"))}}, "Cheque.cod_cli = :Cliente",
         "TITULO.COD_CLI = :Cliente", "Cliente=7", " Cliente: Ana"},
        // the bank is no filter of this search
        {{{"EdBanco", EntradaFiltro::texto(QStringLiteral("001"))}}, "", "", "", ""},
    };
    for (const Caso& c : casos) {
        QMap<QString, Entrada> e;
        for (const auto& [nome, entrada] : c.entradas)
            e.insert(QLatin1String(nome), entrada);
        // A name not in the map yields a default Entrada, which stands for an unfilled control.
        // The true argument switches the next-collection range on so that its case can produce a
        // condition.
        const TFrPesChequeTitulos::Consulta r =
            TFrPesChequeTitulos::montar([&](const QString& n) { return e.value(n); }, true, Hoje);
        SCOPED_TRACE(c.cheques);
        const QString metade = r.sql.section(QStringLiteral(" UNION ALL "), 0, 0);
        // The ORDER BY follows the second half but applies to the whole union, so it is cut off
        // before the title condition is compared.
        const QString outra = r.sql.section(QStringLiteral(" UNION ALL "), 1, 1).section(QStringLiteral(" ORDER BY "), 0, 0);
        // Everything after the first WHERE, or an empty string when the half has none, which is
        // what the empty entries in the table expect.
        auto onde = [](const QString& s) { return s.contains(QStringLiteral(" WHERE ")) ? s.section(QStringLiteral(" WHERE "), 1) : QString(); };
        EXPECT_EQ(onde(metade), QString::fromUtf8(c.cheques));
        EXPECT_EQ(onde(outra), QString::fromUtf8(c.titulos));
        // Both halves refer to the same parameter name, so a filter used in both still lists its
        // value only once.
        EXPECT_EQ(listaParametros(r.parametros), QString::fromUtf8(c.parametros));
        EXPECT_EQ(r.legenda, QStringLiteral("Relação de Cheques") + QString::fromUtf8(c.legenda));
        EXPECT_TRUE(r.sql.endsWith(QStringLiteral(" ORDER BY Vencimento DESC, Nome")));
    }
}

// With everything filled at once, the caption shows the order in which filters are applied, and a
// parameter name shared by two filters would show up as a duplicate. Both settings of the
// next-collection range are tried.
TEST(FiltroPesquisaChequeTitulos, EveryFilterFilledGivesTheCaptionInOrderAndEachParameterOnce)
{
    QMap<QString, Entrada> e;
    for (const char* n : {"EdTitular", "EdAgencia", "EdConta", "EdnumChq", "EdDestino", "EdObs"})
        e.insert(QLatin1String(n), EntradaFiltro::texto(QStringLiteral("x")));
    e.insert(QStringLiteral("MeCPF"), EntradaFiltro::texto(QStringLiteral("111.111.111-11")));
    e.insert(QStringLiteral("MeCNPJ"), EntradaFiltro::texto(QStringLiteral("11.111.111/1111-11")));
    e.insert(QStringLiteral("EdValorCheque"), EntradaFiltro::texto(QStringLiteral("2")));
    for (const char* n : {"MeDtVenctoINI", "MeDtVenctoFIM", "MeDtEmiINI", "MeDtEmiFIM", "MeDtProxCobranIni",
                          "MeDtProxCobranFIM", "MeDtLancamentoIni", "MeDtLancamentoFim", "MeDtAlteradoIni",
                          "MeDtAlteradoFim"})
        e.insert(QLatin1String(n), EntradaFiltro::texto(QStringLiteral("01/01/2024")));
    for (const char* n : {"CbOrigem", "CbSituacao", "CbCliente"})
        e.insert(QLatin1String(n), combo(QStringLiteral("c"), QStringLiteral("1")));
    const QString d = QStringLiteral("01/01/2024 e 01/01/2024");
    for (bool prox : {true, false}) {
        const TFrPesChequeTitulos::Consulta r =
            TFrPesChequeTitulos::montar([&](const QString& n) { return e.value(n); }, prox, Hoje);
        // %1 stands for the same pair of dates in four places. %2 is the whole next-collection
        // phrase, or nothing when the range is off, so the caption closes up without a gap.
        const QString esperado =
            QStringLiteral("Relação de Cheques do titular x do CPF 111.111.111-11 do CNPJ 11.111.111/1111-11"
                           " Agência Nro x Conta Nro x Cheque Nro x no valor de R$ 2,00 com Vencimento entre %1"
                           " com Emissão entre %1%2 com Lançamento entre %1 com Alterado entre %1 Origem: c"
                           " Destino: x Obs: x Situação: c Cliente: c")
                .arg(d, prox ? QStringLiteral(" com Próxima Cobrança entre ") + d : QString());
        EXPECT_EQ(r.legenda, esperado);
        QStringList nomes;
        for (const auto& p : r.parametros)
            nomes << p.first;
        // A set drops repeated names, so equal sizes mean that no parameter was added twice.
        EXPECT_EQ(nomes.size(), QSet<QString>(nomes.begin(), nomes.end()).size()) << nomes.join(',').toStdString();
        EXPECT_EQ(nomes.contains(QStringLiteral("Dt5")), prox);
        // The holder's name filters both halves, so its placeholder occurs twice in the statement;
        // the agency occurs once, in the cheque half alone.
        EXPECT_EQ(r.sql.count(QStringLiteral(":Titular")), 2);
        EXPECT_EQ(r.sql.count(QStringLiteral(":Agencia")), 1);
        // The typed text must reach the statement only through parameters, so no quoted literal
        // beginning with the typed x may appear in it.
        EXPECT_FALSE(r.sql.contains(QLatin1Char('\'') + QStringLiteral("x")));
    }
}

} // namespace filtros

} // namespace
