// The operations list: moves of the log grouped into operations, their cheques,
// the cancel of one move and the two printed forms, read back from the file and the PDF.

#include "Consultas.h"
#include "FusoHorario.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "BancoAtualizado.h"
#include "PlanoConsulta.h"
#include "core/Indices.h"
#include "portfolio/UnCadBordero.h"
#include "base/Clock.h"
#include "base/ui/DbGrid.h"
#include "portfolio/MovimentoCheques.h"
#include "portfolio/UnListaOperacoes.h"
#include "portfolio/UnRemessaCustodia.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Exercises the operations form through its widgets on a prepared database. SetUp writes five
// cheques and five log rows, abre shows the form, and the tests press its buttons, then read back
// the grids, the tables and the recorded reports. The helpers operacoes and cheques flatten the
// two in-memory lists into strings, so one comparison covers content and order. The clock stands
// at 15:00 on 6 January 2020, which decides both the period the form opens with and the stamp a
// cancel leaves.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// The overloads stand in the global namespace because gtest finds PrintTo by argument-dependent
// lookup and the Qt types live there; inside the anonymous namespace below they would not be
// found.
static void PrintTo(const QStringList& l, std::ostream* os) { *os << "{" << l.join(QStringLiteral("; ")).toStdString() << "}"; }

namespace {

using Consulta::linhas;
using Consulta::texto;
using Drive::child;

const QDate Hoje(2020, 1, 6);   // a Monday

class OperacoesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        // User 1, origin 1 and the situations are used below without being inserted, so the
        // prepared database must already hold them.
        env.createDm().CodUsu = QStringLiteral("1");
        env.exec("INSERT INTO Usuario (COD_USU, NOME_USU, LOGIN_USU) VALUES (2, 'Beatriz', 'bia')");
        env.exec("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (2, 'Balcão')");
        env.exec("UPDATE Config SET nome = 'Comércio Exemplo Ltda', UsarRemessa = 0");
        DM->QrConfig.refresh();
        // cheques 1-3 deposited at 10:00 by user 1; 4 discounted into a borderô at 11:00 by user 2
        // (same day, destination and situations); 5 moved the day before without user or origin
        env.exec("INSERT INTO Cheque (id, Banco, Agencia, Conta, Cheque, Emissao, Vencimento, Valor, Nome, Destino, "
                 "cod_sit, COD_ORI, DataDeposito) VALUES "
                 "(1, '001', '0101', '111', '000001', '2019-12-01 00:00:00', '2020-02-10 00:00:00', 100, 'Ana', "
                 "'Banco do Brasil', 2, 1, '2020-01-06 00:00:00'), "
                 "(2, '237', '0202', '222', '000002', '2019-12-01 00:00:00', '2020-01-20 00:00:00', 250.5, 'Bruno', "
                 "'Banco do Brasil', 2, 2, '2020-01-06 00:00:00'), "
                 "(3, '104', '0303', '333', '000003', '2019-12-01 00:00:00', '2020-03-01 00:00:00', 49.5, 'Carla', "
                 "'Banco do Brasil', 2, 1, '2020-01-06 00:00:00'), "
                 "(4, '104', '0303', '333', '000004', '2019-12-01 00:00:00', '2020-03-01 00:00:00', 1000, 'Davi', "
                 "'Banco do Brasil', 2, 1, '2020-01-06 00:00:00'), "
                 "(5, '341', '0505', '555', '000005', '2019-12-01 00:00:00', '2020-03-05 00:00:00', 70, 'Eva', "
                 "'Banco do Brasil', 2, 2, '2020-01-05 00:00:00')");
        // Rows 1 to 3 are up to a second apart in DataHora and still count as one operation, so
        // the time shown for a group is its latest, 10:00:01. Row 4 shares day, destination and
        // situations with them but not the user. Row 5 has a null user and origin, which the
        // grouping and the lookup of the details must both cope with.
        env.exec("INSERT INTO LogCheque (ID_LOG, ID_CHEQUE, Destino, DataDeposito, DataHora, COD_SIT_ORIGEM, "
                 "COD_SIT_DESTINO, COD_ORI, COD_USU, COD_OPERACAO) VALUES "
                 "(1, 1, 'Banco do Brasil', '2020-01-06 00:00:00', '2020-01-06 10:00:00', 1, 2, 1, 1, 5), "
                 "(2, 2, 'Banco do Brasil', '2020-01-06 00:00:00', '2020-01-06 10:00:00', 1, 2, 1, 1, 5), "
                 "(3, 3, 'Banco do Brasil', '2020-01-06 00:00:00', '2020-01-06 10:00:01', 1, 2, 1, 1, 5), "
                 "(4, 4, 'Banco do Brasil', '2020-01-06 00:00:00', '2020-01-06 11:00:00', 1, 2, 1, 2, NULL), "
                 "(5, 5, 'Banco do Brasil', '2020-01-05 00:00:00', '2020-01-05 09:00:00', 1, 2, NULL, NULL, 4)");
    }
    TFrOperacoes& abre()
    {
        auto& f = Forms::get<TFrOperacoes>();
        ScriptedForms::showAndActivate(f);
        return f;
    }
    void lista(TFrOperacoes& f, QDate ini, QDate fim)
    {
        child<QDateEdit>(&f, "DtIni")->setDate(ini);
        child<QDateEdit>(&f, "DtFim")->setDate(fim);
        Drive::click(bu(f, "BuListar"));
    }
    static QPushButton* bu(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    static DbGrid* grade(Form& f, const char* n) { return child<DbGrid>(&f, n); }
    // Gives one string per operation: count, total, current situation, user, then day and time.
    // Cheques 1 to 3 give 3|400|Recebido|Administrador|06 10:00:01, from 100 + 250.5 + 49.5. A
    // null user comes out as an empty piece between two bars.
    static QStringList operacoes(TFrOperacoes& f)
    {
        QStringList l;
        MemTable& t = f.QrListaOperacaoes;
        for (int r = 0; r < t.rowCount(); ++r)
            l << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(t.field(r, QStringLiteral("NCheques")).asString(),
                          QString::number(t.field(r, QStringLiteral("Total")).asCurrency().toDouble()),
                          t.field(r, QStringLiteral("DESC_SIT_ATUAL")).asString(),
                          t.field(r, QStringLiteral("NOME_USU")).asString(),
                          t.field(r, QStringLiteral("Realizado em")).asDateTime().toString(QStringLiteral("dd hh:mm:ss")));
        return l;
    }
    static QStringList cheques(TFrOperacoes& f)
    {
        QStringList l;
        for (int r = 0; r < f.QrDetalhes.rowCount(); ++r)
            l << f.QrDetalhes.field(r, QStringLiteral("Cheque")).asString();
        return l;
    }

    TestEnv env;
    ScriptedForms forms;
    ScopedClock relogio{Hoje, QTime(15, 0)};
};

// Opening sets today's period and leaves printing off; a listing enables it and loads the details
// of row 0. Grouping looks at the cheque's present situation as well as at the move, so an
// operation can split after the fact.
TEST_F(OperacoesTest, MovesGroupIntoOperationsLatestFirstAndSplitByUserAndCurrentSituation)
{
    TFrOperacoes& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Operações realizadas"));
    EXPECT_EQ(child<QDateEdit>(&f, "DtIni")->date(), Hoje);
    EXPECT_FALSE(bu(f, "BuImprimirGrupo")->isEnabled());
    EXPECT_FALSE(bu(f, "BuGerarRemessa")->isVisible());
    Drive::click(bu(f, "BuListar"));
    EXPECT_EQ(operacoes(f), (QStringList{QStringLiteral("1|1000|Recebido|Beatriz|06 11:00:00"),
                                         QStringLiteral("3|400|Recebido|Administrador|06 10:00:01")}));
    // the first operation's cheques are listed at once
    EXPECT_EQ(cheques(f), QStringList{QStringLiteral("000004")});
    EXPECT_TRUE(bu(f, "BuImprimirGrupo")->isEnabled());
    EXPECT_TRUE(bu(f, "BuVisualizar")->isEnabled());

    // one cheque of the deposit moved on to situation 3 since: the operation splits
    env.exec("UPDATE Cheque SET cod_sit = 3 WHERE id = 2");
    // Cheque 2 now stands in situation 3, so the 400 divides into 149.5 for cheques 1 and 3,
    // latest at 10:00:01, and 250.5 for cheque 2 at 10:00:00. The order by latest time puts cheque
    // 2 last.
    Drive::click(bu(f, "BuListar"));
    EXPECT_EQ(operacoes(f), (QStringList{QStringLiteral("1|1000|Recebido|Beatriz|06 11:00:00"),
                                         QStringLiteral("2|149.5|Recebido|Administrador|06 10:00:01"),
                                         QStringLiteral("1|250.5|Devolvido|Administrador|06 10:00:00")}));
    // Records count from 0. The record is set first because the double click is emitted with the
    // grid's current index.
    grade(f, "DBGrid1")->setCurrentRecord(1);
    emit grade(f, "DBGrid1")->doubleClicked(grade(f, "DBGrid1")->currentIndex());
    EXPECT_EQ(cheques(f), (QStringList{QStringLiteral("000001"), QStringLiteral("000003")}));   // by due date

    // nothing in the period
    lista(f, QDate(2019, 1, 1), QDate(2019, 1, 31));
    EXPECT_TRUE(env.dialogs.sawText(QStringLiteral("Não Encontrou!")));
    EXPECT_FALSE(bu(f, "BuImprimirGrupo")->isEnabled());
    f.close();
}

// Log 5 has a null user and origin. Log 1 is moved to the same day, so the two agree on
// destination and situations. In SQL a null equals nothing: details matched by plain equality
// would lose cheque 5, and details matched without the null fields would add cheque 1.
TEST_F(OperacoesTest, AnOperationWithoutUserOrOriginHoldsOnlyItsOwnCheques)
{
    // a move of the same day, destination and situations, with user and origin
    env.exec("UPDATE LogCheque SET DataDeposito = '2020-01-05 00:00:00', DataHora = '2020-01-05 08:00:00' "
             "WHERE ID_LOG = 1");
    TFrOperacoes& f = abre();
    lista(f, QDate(2020, 1, 5), QDate(2020, 1, 5));
    ASSERT_EQ(operacoes(f), (QStringList{QStringLiteral("1|70|Recebido||05 09:00:00"),
                                         QStringLiteral("1|100|Recebido|Administrador|05 08:00:00")}));
    EXPECT_EQ(cheques(f), QStringList{QStringLiteral("000005")});
    f.close();
}

// A cancel deletes the log row, puts the cheque back in the situation it came from, 1, and stamps
// the change. The test goes through a No from the user, a success, and a refusal by the program.
TEST_F(OperacoesTest, CancellingOneChequesMoveTakesItOutOfTheOperation)
{
    TFrOperacoes& f = abre();
    Drive::click(bu(f, "BuListar"));
    grade(f, "DBGrid1")->setCurrentRecord(1);
    emit grade(f, "DBGrid1")->doubleClicked(grade(f, "DBGrid1")->currentIndex());
    ASSERT_EQ(cheques(f), (QStringList{QStringLiteral("000002"), QStringLiteral("000001"), QStringLiteral("000003")}));
    // Due dates 20/01, 10/02 and 01/03 fix the order, so record 0 is cheque 2.
    grade(f, "DBGrid2")->setCurrentRecord(0);
    env.dialogs.answer(Dlg::No);
    Drive::click(bu(f, "BuExcluirCheque"));
    EXPECT_EQ(texto("SELECT COUNT(*) FROM LogCheque"), QStringLiteral("5"));
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuExcluirCheque"));
    EXPECT_EQ(linhas("SELECT cod_sit, Destino, DataDeposito, DT_ALTERACAO FROM Cheque WHERE id = 2"),
              QStringList{QStringLiteral("1|Deposito Cancelado|-|2020-01-06 15:00:00")});
    EXPECT_EQ(cheques(f), (QStringList{QStringLiteral("000001"), QStringLiteral("000003")}));
    // the list keeps its counts until the next listing
    EXPECT_EQ(f.QrListaOperacaoes.field(1, QStringLiteral("NCheques")).asInteger(), 3);

    // a cheque another installation moved since the listing is refused, nothing changed
    env.exec("UPDATE Cheque SET cod_sit = 3 WHERE id = 1");
    // No record is set again: with cheque 2 gone from the details, the click must act on cheque 1,
    // whose stored situation 3 no longer agrees with the 2 of its move. The log count stays at 4,
    // five less the one cancelled.
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuExcluirCheque"));
    EXPECT_TRUE(env.dialogs.sawText(MovimentoCheques::MsgListaDesatualizada()));
    EXPECT_EQ(texto("SELECT cod_sit FROM Cheque WHERE id = 1"), QStringLiteral("3"));
    EXPECT_EQ(texto("SELECT COUNT(*) FROM LogCheque"), QStringLiteral("4"));
    f.close();
}

// The setting decides whether the button is visible, a listing whether it is enabled, so the
// setting is changed and read again before the form opens.
TEST_F(OperacoesTest, TheRemittanceIsOfferedWithTheSettingAndOpensForTheOperation)
{
    env.exec("UPDATE Config SET UsarRemessa = 1");
    DM->QrConfig.refresh();
    TFrOperacoes& f = abre();
    EXPECT_TRUE(bu(f, "BuGerarRemessa")->isVisible());
    EXPECT_FALSE(bu(f, "BuGerarRemessa")->isEnabled());
    Drive::click(bu(f, "BuListar"));
    EXPECT_TRUE(bu(f, "BuGerarRemessa")->isEnabled());
    // The handler is queued before the click that opens the remittance form. The operation listed
    // first supplies the values: deposit day 6 January and target situation 2.
    forms.then<TFrRemessaCustodia>([](TFrRemessaCustodia& r) {
        EXPECT_EQ(r.DataDeposito, QDate(2020, 1, 6));
        EXPECT_EQ(r.COD_SIT_DESTINO, 2);
        r.close();
    });
    Drive::click(bu(f, "BuGerarRemessa"));
    f.close();
}

// BuVisualizar prints the operation whose details are loaded, with its own 400,00, and
// BuImprimirGrupo prints the whole list, 1000 + 400 = 1.400,00. Recorded reports accumulate, so
// the second one is at index 1.
TEST_F(OperacoesTest, TheOperationAndTheListPrint)
{
    FusoHorario fuso("America/Sao_Paulo");
    TFrOperacoes& f = abre();
    Drive::click(bu(f, "BuListar"));
    grade(f, "DBGrid1")->setCurrentRecord(1);
    emit grade(f, "DBGrid1")->doubleClicked(grade(f, "DBGrid1")->currentIndex());
    Drive::click(bu(f, "BuVisualizar"));
    ASSERT_EQ(env.reports.printed.size(), 1u);
    EXPECT_EQ(env.reports.printed[0].settings.documentName, QStringLiteral("Relatório de Cheques"));
    QString t = env.reports.printed[0].text();
    for (const char* s : {"Relatório de Cheques Alterados", "Comércio Exemplo Ltda", "Nova Situação:", "Recebido",
                          "Data Operação:", "06/01/2020", "Destino:", "Banco do Brasil", "Total de Cheques:", "R$ 400,00",
                          "Bruno", "250,50"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;

    Drive::click(bu(f, "BuImprimirGrupo"));
    ASSERT_EQ(env.reports.printed.size(), 2u);
    t = env.reports.printed[1].text();
    for (const char* s : {"Relatório de Cheques Alterados - Com situação de origem/destino",
                          "segunda-feira, 06 de janeiro de 2020", "Quantidade", "Situação Atual", "Beatriz",
                          "Total :", "R$ 1.400,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    f.close();
}

// With the indexes in place, the statements the forms really execute are captured and their query
// plans examined, so a changed query is covered without keeping a copy of it here.
TEST_F(OperacoesTest, TheListTheDetailsTheCancelAndTheBorderoNeverScanTheLogOrTheBorderoRows)
{
    Indices::CriarIndices();
    sqlite3* db = env.dm().ADOConnection1.handle();
    TFrOperacoes& f = abre();
    QStringList sqls = PlanoConsulta::executadas(db, [&] { Drive::click(bu(f, "BuListar")); });
    grade(f, "DBGrid2")->setCurrentRecord(0);
    env.dialogs.answer(Dlg::Yes);
    sqls << PlanoConsulta::executadas(db, [&] { Drive::click(bu(f, "BuExcluirCheque")); });
    f.close();
    env.exec("INSERT INTO Bordero (COD_BOR, DESC_BOR) VALUES (1, 'um')");
    env.exec("INSERT INTO BorderoDet (COD_BOR, ID_CHEQUE) VALUES (1, 1)");
    TFrCadBordero& b = Forms::get<TFrCadBordero>();
    sqls << PlanoConsulta::executadas(db, [&] { b.ImprimirBordero(QStringLiteral("1")); });
    // The word boundary makes the last name match the table Cheque itself and not a longer name
    // that begins with it. A scan of Cheque is caught just in statements that also read one of the
    // other two tables, because of the filter below.
    static const QRegularExpression scan(QStringLiteral("^SCAN (LogCheque|BorderoDet|Cheque)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QStringList lidas = sqls.filter(QRegularExpression(QStringLiteral("\\b(LogCheque|BorderoDet)\\b")));
    // Guards against passing on nothing: had no statement been captured, the loop below would have
    // no iterations.
    ASSERT_GE(lidas.size(), 5);
    for (const QString& sql : lidas)
        EXPECT_EQ(PlanoConsulta::varreduras(db, sql, scan).join(QStringLiteral(" / ")).toStdString(), "")
            << sql.toStdString();
}

} // namespace
