/*
 * Runs the deposit form against a seeded test database, pressing its buttons from scripts while it
 * is shown modally. Each script is queued before the form opens, and answers to dialogs are queued
 * before the click that raises them. What the script reads is kept in local variables or checked
 * on the spot; once the form has closed, the tests compare it with the dialogs recorded and the
 * rows in Cheque and LogCheque. The clock is frozen, so default dates and the stamps a deposit
 * writes can be compared as exact text.
 */
#include "Consultas.h"
#include "Digitar.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/Connection.h"
#include "base/db/Query.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "BancoAtualizado.h"
#include "app/RegistroForms.h"
#include "core/UnMenu.h"
#include "base/ui/ListaEscolha.h"
#include "portfolio/UnDeposito.h"
#include "portfolio/UnRemessaCustodia.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>


namespace {

using Consulta::linhas;
using Consulta::texto;
using Drive::child;

// The seeded due dates are laid around this day: 1, 5 and 10 March fall before it and 20 April
// after it, which puts cheque 4 outside the default period. The deposit date expected in the
// tables is this day as well.
const QDate Hoje(2024, 3, 15);

// Gives each test the same five cheques and one earlier log row. gtest builds a new fixture per
// test, so a test may move cheques or change the settings without undoing it, but loops inside one
// test share the data and have to reset what they alter.
class DepositoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        // This code comes back as COD_USU in the log rows that a deposit writes.
        env.createDm().CodUsu = QStringLiteral("1");   // the user logged in
        env.exec("INSERT INTO Cliente (cod_cli, nome) VALUES (1, 'Ana   '), (2, 'Bruno')");
        // Adds a second origin beside code 1, which the lists show as "Origem". Only cheque 2 uses
        // code 2, so choosing one origin or the other gives different listings.
        env.exec("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (2, 'Balcão')");
        // pending 1..4, received 5; 4 falls outside the default period
        env.exec("INSERT INTO Cheque (id, cod_cli, Banco, Agencia, Conta, Cheque, Emissao, Vencimento, Valor, Nome, "
                 "Destino, cod_sit, COD_ORI) VALUES "
                 "(1, 1, '748', '0101', '12345', '000001', '2024-02-01 00:00:00', '2024-03-10 00:00:00', 100, 'Zé  ', NULL, 1, 1), "
                 "(2, 2, '001', '0202', '22222', '000002', '2024-02-05 00:00:00', '2024-03-01 00:00:00', 200.5, 'Maria', 'Caixa 1', 1, 2), "
                 "(3, NULL, '237', '0303', '33333', '000003', '2024-02-10 00:00:00', '2024-03-10 00:00:00', 300, 'Abel', NULL, 1, 1), "
                 "(4, 1, '748', '0101', '12345', '000004', '2024-02-01 00:00:00', '2024-04-20 00:00:00', 400, 'Zé', NULL, 1, 1), "
                 "(5, 2, '001', '0202', '22222', '000005', '2024-02-01 00:00:00', '2024-03-05 00:00:00', 500, 'Maria', 'Banco', 2, 1)");
        // The one earlier operation, number 41. It makes the next deposit operation 42, and it is
        // why a deposit that wrote nothing leaves exactly one row in LogCheque.
        env.exec("INSERT INTO LogCheque (ID_CHEQUE, COD_SIT_ORIGEM, COD_SIT_DESTINO, COD_OPERACAO) VALUES (5, 1, 2, 41)");
    }

    // Shows the form with a script that runs while it is open. The script is queued before
    // showModal because that call returns only after the form closes; by then the locals the
    // script captured by reference are filled. The form is taken from Forms::get, so a test that
    // needs freshly computed defaults calls Forms::destroyAll first.
    void abre(std::function<void(TFrDeposito&)> script)
    {
        TFrDeposito& f = Forms::get<TFrDeposito>();
        forms.then<TFrDeposito>(std::move(script));
        Forms::showModal(f);
    }

    static QPushButton* bu(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    static QLineEdit* ed(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
    static MaskEdit* data(Form& f, const char* n) { return child<MaskEdit>(&f, n); }
    static ValueCombo* cb(Form& f, const char* n) { return child<ValueCombo>(&f, n); }
    // Joins the ID column in row order, so one comparison checks both the contents and the
    // sorting: rows 2, 3 and 1 give "2,3,1", and a table without rows gives an empty string.
    static QString ids(const MemTable& t)
    {
        QStringList r;
        for (int i = 0; i < t.rowCount(); ++i)
            r << t.value(i, QStringLiteral("ID")).toString();
        return r.join(QLatin1Char(','));
    }
    // lists, picks every row and deposits to the destination typed
    void deposita(TFrDeposito& f, const QString& destino)
    {
        // Queued ahead of the clicks because the confirmation is raised inside the click on
        // BuDepositar, which does not return until it has been answered.
        env.dialogs.answer(Dlg::Yes);
        Drive::click(bu(f, "BuListar"));
        Drive::click(bu(f, "BuIncluirTodos"));
        ed(f, "EdDestino")->setText(destino);
        Drive::click(bu(f, "BuDepositar"));
    }

    // Declared before the clock and the scripts, so it is built first and destroyed last, and both
    // of them live inside its lifetime.
    TestEnv env;
    // The 09:15 shows up in DT_ALTERACAO and DataHora, while DataDeposito carries the day at
    // midnight.
    ScopedClock relogio{Hoje, QTime(9, 15)};
    ScriptedForms forms;
};

TEST_F(DepositoTest, ShowingSetsTheDefaultsAndDisablesTheListButtons)
{
    QString ini, fim, emi, origem, sit, dest, botoes, focado, titulo;
    abre([&](TFrDeposito& f) {
        titulo = f.windowTitle();
        ini = data(f, "DtIni")->text();
        fim = data(f, "DtFim")->text();
        // editText gives the mask with its blanks, so an empty date reads as two slashes among
        // spaces and not as an empty string.
        emi = data(f, "MeDtEmiINI")->editText();
        origem = cb(f, "CbListaOrigem")->currentText();
        sit = cb(f, "CbSituacaoLista")->currentText();
        dest = cb(f, "CbSituacaoDestino")->currentText();
        // One digit per button, in this order, so a failure shows at once which of the six is
        // enabled.
        for (const char* n : {"BuIncluir1", "BuIncluirTodos", "BuExcluir1", "BuExcluirTodos", "BuAlterarCheque", "BuDepositar"})
            botoes += bu(f, n)->isEnabled() ? "1" : "0";
        focado = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        EXPECT_EQ(cb(f, "CbListaOrigem")->count(), 3);   // Todas, Balcão, Origem
        EXPECT_EQ(cb(f, "CbSituacaoLista")->itemText(0), "Todas");
        // "Todas" is a choice for filtering only: a deposit writes one situation code into every
        // cheque it moves.
        EXPECT_EQ(cb(f, "CbSituacaoDestino")->findText("Todas"), -1);
    });
    EXPECT_EQ(titulo, "Depósito de Cheques Pendentes");
    EXPECT_EQ(ini, "01/03/2024");   // the earliest pending due date
    EXPECT_EQ(fim, "15/03/2024");
    EXPECT_EQ(emi, "  /  /    ");
    EXPECT_EQ(origem, "Todas");
    EXPECT_EQ(sit, "Pendente");
    EXPECT_EQ(dest, "Recebido");
    EXPECT_EQ(botoes, "000000");
    EXPECT_EQ(focado, "DtIni");
}

// Once no cheque is in situation 1 there is no earliest due date to take, and DtIni falls back to
// the frozen today, 15/03/2024.
TEST_F(DepositoTest, ThePeriodStartsTodayWhenNothingIsPendingBeforeToday)
{
    struct Caso {
        const char* nome;
        const char* sql;
    };
    const Caso casos[] = {
        {"nothing pending", "UPDATE Cheque SET cod_sit = 2"},
        {"the earliest after today", "UPDATE Cheque SET Vencimento = '2024-03-16 00:00:00'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        env.exec(c.sql);
        Forms::destroyAll();   // the period is computed when the form is made
        QString ini;
        abre([&](TFrDeposito& f) { ini = data(f, "DtIni")->text(); });
        EXPECT_EQ(ini, "15/03/2024");
    }
}

TEST_F(DepositoTest, DepositingMovesThePickedChequesUnderOneOperationAndListsAgain)
{
    QString pendentesDepois, depositarDepois, titulo;
    abre([&](TFrDeposito& f) {
        Drive::click(bu(f, "BuListar"));
        titulo = child<QGroupBox>(&f, "GbPendentes")->title();
        // Cheque 2 is due on 1 March; 3 and 1 are both due on 10 March, and there "Abel" sorts
        // before "Zé".
        EXPECT_EQ(ids(f.CdChPendentes()), "2,3,1");   // due date, account holder, number
        // 200,50 + 300 + 100 for the three listed cheques; the 400 of cheque 4 is outside the
        // period.
        EXPECT_EQ(ed(f, "EdTotalPendentes")->text(), "R$ 600,50");
        env.dialogs.answer(Dlg::Yes);
        Drive::click(bu(f, "BuIncluirTodos"));
        // The blanks around the name are there to be trimmed: the field, the cheques and the log
        // must all end up with "Sicredi".
        ed(f, "EdDestino")->setText("  Sicredi  ");
        Drive::click(bu(f, "BuDepositar"));
        EXPECT_EQ(ed(f, "EdDestino")->text(), "Sicredi");
        pendentesDepois = ids(f.CdChPendentes());
        depositarDepois = ids(f.CdDepositar());
        // One past the 41 of the seeded log row. All three cheques share it, which is what ties
        // them together as one deposit.
        EXPECT_EQ(f.codOperacao(), 42);
    });
    EXPECT_EQ(titulo, "Cheques na Situação: Pendente");
    // The second message comes from the listing that the form repeats by itself after the deposit:
    // the three cheques have left "Pendente" and cheque 4 is not due until 20 April, so it finds
    // no rows.
    ASSERT_EQ(env.dialogs.texts(), (QStringList{"Confirma a alteração?", "Não Encontrou!"}));
    // relisted: nothing is pending in the period any more
    EXPECT_EQ(pendentesDepois, "");
    EXPECT_EQ(depositarDepois, "");
    EXPECT_EQ(linhas("SELECT id, cod_sit, Destino, DataDeposito, DT_ALTERACAO FROM Cheque WHERE id <= 3 ORDER BY id"),
              (QStringList{"1|2|Sicredi|2024-03-15 00:00:00|2024-03-15 09:15:00",
                           "2|2|Sicredi|2024-03-15 00:00:00|2024-03-15 09:15:00",
                           "3|2|Sicredi|2024-03-15 00:00:00|2024-03-15 09:15:00"}));
    EXPECT_EQ(texto("SELECT cod_sit FROM Cheque WHERE id = 4"), "1");
    // Ordered by ID_LOG, so the rows follow the picked order 2, 3, 1. COD_ORI reads "-" even for
    // cheque 2, whose own origin is 2: the log takes the origin from the list filter, and none was
    // chosen here.
    EXPECT_EQ(linhas("SELECT ID_CHEQUE, COD_SIT_ORIGEM, COD_SIT_DESTINO, Destino, DataDeposito, DataHora, COD_ORI, "
                     "COD_USU, COD_OPERACAO FROM LogCheque WHERE COD_OPERACAO = 42 ORDER BY ID_LOG"),
              (QStringList{"2|1|2|Sicredi|2024-03-15 00:00:00|2024-03-15 09:15:00|-|1|42",
                           "3|1|2|Sicredi|2024-03-15 00:00:00|2024-03-15 09:15:00|-|1|42",
                           "1|1|2|Sicredi|2024-03-15 00:00:00|2024-03-15 09:15:00|-|1|42"}));
}

TEST_F(DepositoTest, WithTodasAndAnOriginTheLogKeepsEachChequesSituationAndTheOrigin)
{
    abre([&](TFrDeposito& f) {
        // With "Todas" the filter holds no single situation to log as the source, so it has to
        // come from each cheque: 5 is logged as leaving situation 2, while 1 and 3 leave situation
        // 1. "Devolvido" is code 3 and differs from both.
        Drive::escolheTexto(cb(f, "CbSituacaoLista"), "Todas");
        Drive::escolheTexto(cb(f, "CbListaOrigem"), "Origem");
        Drive::escolheTexto(cb(f, "CbSituacaoDestino"), "Devolvido");
        deposita(f, "Banco");
    });
    // 1, 3 pending and 5 received, all of origin 1, due in the period
    EXPECT_EQ(linhas("SELECT ID_CHEQUE, COD_SIT_ORIGEM, COD_SIT_DESTINO, COD_ORI FROM LogCheque "
                     "WHERE COD_OPERACAO = 42 ORDER BY ID_CHEQUE"),
              (QStringList{"1|1|3|1", "3|1|3|1", "5|2|3|1"}));
}

TEST_F(DepositoTest, ARefusedDepositWritesNothing)
{
    // One way of being refused and the dialog it must raise. A null focado means that the focus is
    // not checked for that case.
    struct Caso {
        const char* nome;
        const char* destino;
        const char* situacaoDestino;
        bool caixaFechado;
        const char* caption;
        const char* texto;
        const char* focado;
    };
    const Caso casos[] = {
        {"blank destination", "   ", "Recebido", false, "Depósito", "Informe o Destino dos Cheques", "EdDestino"},
        {"same situation", "Banco", "Pendente", false, "Depósito",
         "A situação de Destino tem que ser\rdiferente da situação de origem", "CbSituacaoDestino"},
        {"closed cash day", "Banco", "Recebido", true, "Cheque VELT - Informação",
         "Caixa FECHADO, não pode mais alterar/cadastrar os cheques", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes the closed day a previous case may have left, so each case is refused for its
        // own reason only.
        env.exec("DELETE FROM CAIXA");
        if (c.caixaFechado)
            env.exec("INSERT INTO CAIXA (DATA, FECHADO) VALUES ('2024-03-15 00:00:00', 'SIM')");
        // The messages pile up over the loop, and the check below wants exactly one per case.
        env.dialogs.messages.clear();
        QString focado;
        QString aDepositar;
        abre([&](TFrDeposito& f) {
            Drive::click(bu(f, "BuListar"));
            Drive::click(bu(f, "BuIncluirTodos"));
            Drive::escolheTexto(cb(f, "CbSituacaoDestino"), QString::fromUtf8(c.situacaoDestino));
            ed(f, "EdDestino")->setText(QString::fromUtf8(c.destino));
            Drive::click(bu(f, "BuDepositar"));
            Drive::settle();
            focado = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            aDepositar = ids(f.CdDepositar());
        });
        ASSERT_EQ(env.dialogs.messages.size(), 1u);
        EXPECT_EQ(env.dialogs.last().caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(env.dialogs.last().text, QString::fromUtf8(c.texto));
        if (c.focado) {
            EXPECT_EQ(focado, c.focado);
        }
        // The picked cheques stay picked after a refusal, so the user can correct the field and
        // press the button again without listing.
        EXPECT_EQ(aDepositar, "2,3,1");
        // The one row is the seeded operation 41, and the four pending cheques counted next are 1
        // to 4.
        EXPECT_EQ(texto("SELECT count(*) FROM LogCheque"), "1");
        EXPECT_EQ(texto("SELECT count(*) FROM Cheque WHERE cod_sit = 1"), "4");
    }
    // and No to the confirmation
    env.exec("DELETE FROM CAIXA");
    env.dialogs.answer(Dlg::No);
    abre([&](TFrDeposito& f) {
        Drive::click(bu(f, "BuListar"));
        Drive::click(bu(f, "BuIncluirTodos"));
        ed(f, "EdDestino")->setText("Banco");
        Drive::click(bu(f, "BuDepositar"));
        EXPECT_EQ(ids(f.CdDepositar()), "2,3,1");
    });
    EXPECT_EQ(texto("SELECT count(*) FROM LogCheque"), "1");
}

// another installation moved a listed cheque before the deposit
TEST_F(DepositoTest, AChequeMovedElsewhereAfterTheListingRollsTheDepositBack)
{
    // The remittance is switched on so that its form would open after a successful deposit; its
    // absence from forms.shown then proves that the failure stopped it.
    env.exec("UPDATE Config SET UsarRemessa = 1");
    // The settings were read when the data module was made, so a change made by SQL has to be
    // fetched again before the form looks at it.
    env.dm().QrConfig.refresh();
    QString pendentes, aDepositar;
    abre([&](TFrDeposito& f) {
        Drive::click(bu(f, "BuListar"));
        Drive::click(bu(f, "BuIncluirTodos"));
        {
            // A second connection to the same database file plays the other installation. The
            // block ends its life before the deposit starts.
            Connection outra(QStringLiteral("outra-instalacao"));
            outra.setDatabaseFile(env.path("Cheques.her"));
            outra.setPassword(QString::fromLatin1(TestEnv::Senha));
            outra.open();
            // Cheque 1 comes last in the picked order 2, 3, 1, so cheques 2 and 3 still being at
            // situation 1 afterwards shows that the rollback covers the rows ahead of the stale
            // one.
            Query(QStringLiteral("UPDATE Cheque SET cod_sit = 3 WHERE id = 1"), &outra).exec();
        }
        env.dialogs.answer(Dlg::Yes);
        ed(f, "EdDestino")->setText("Sicredi");
        Drive::click(bu(f, "BuDepositar"));
        pendentes = ids(f.CdChPendentes());
        aDepositar = ids(f.CdDepositar());
    });
    ASSERT_EQ(env.dialogs.texts(),
              (QStringList{"Confirma a alteração?", "A lista está desatualizada: liste novamente."}));
    // nothing moved, no remittance, no relisting
    EXPECT_EQ(forms.shown, QStringList{"FrDeposito"});
    EXPECT_EQ(aDepositar, "2,3,1");
    // Empty because all the rows had been moved to the other list, not because a new listing was
    // made.
    EXPECT_EQ(pendentes, "");
    // Cheque 1 keeps the 3 that the other connection wrote; the failed deposit must not put back
    // the situation it had listed.
    EXPECT_EQ(linhas("SELECT id, cod_sit FROM Cheque ORDER BY id"),
              (QStringList{"1|3", "2|1", "3|1", "4|1", "5|2"}));
    EXPECT_EQ(texto("SELECT count(*) FROM LogCheque"), "1");
}

TEST_F(DepositoTest, TheRemittanceFollowsOnlyWhenTheSettingsSwitchItOn)
{
    // The 2 shows that the setting has to be exactly 1 and not just different from zero. The 1
    // comes last.
    for (int usar : {0, 2, 1}) {
        SCOPED_TRACE(usar);
        // Every pass deposits cheque 1 to situation 3, so it is made pending again; without this
        // the later passes would have nothing to deposit.
        env.exec(QStringLiteral("UPDATE Cheque SET cod_sit = 1, Vencimento = '2024-03-10 00:00:00' WHERE id = 1"));
        env.exec(QStringLiteral("UPDATE Config SET UsarRemessa = %1").arg(usar));
        env.dm().QrConfig.refresh();
        // The names of the shown forms add up across the passes, and each pass compares the whole
        // list.
        forms.shown.clear();
        QDate dia;
        int sit = -1;
        abre([&](TFrDeposito& f) {
            // Both ends on the same day still match cheques due that day. The first pass picks
            // cheques 3 and 1; the later ones only 1, since 3 stays at "Devolvido".
            data(f, "DtIni")->setEditText("10/03/2024");
            data(f, "DtFim")->setEditText("10/03/2024");
            Drive::escolheTexto(cb(f, "CbSituacaoDestino"), "Devolvido");
            env.dialogs.answer(Dlg::Yes);
            Drive::click(bu(f, "BuListar"));
            Drive::click(bu(f, "BuIncluirTodos"));
            ed(f, "EdDestino")->setText("Sicredi");
            Drive::click(bu(f, "BuDepositar"));
        });
        if (usar == 1) {
            // Reads back what the deposit handed to the remittance: the deposit day and the
            // destination situation, 3 for "Devolvido".
            TFrRemessaCustodia& r = Forms::get<TFrRemessaCustodia>();
            dia = r.DataDeposito;
            sit = r.COD_SIT_DESTINO;
            EXPECT_EQ(forms.shown, (QStringList{"FrDeposito", "FrRemessaCustodia"}));
            EXPECT_EQ(dia, Hoje);
            EXPECT_EQ(sit, 3);
        } else {
            EXPECT_EQ(forms.shown, QStringList{"FrDeposito"});
        }
    }
}

TEST_F(DepositoTest, TheListingFiltersOnlyOnWhatIsSet)
{
    struct Caso {
        const char* nome;
        // Changes the filters of the open form just before the listing, on top of the defaults set
        // on showing.
        std::function<void(TFrDeposito&)> filtro;
        const char* ids;
    };
    // A pair of dates filters only when both are filled: clearing DtFim lets cheque 4 in, and a
    // lone emission date changes nothing. The destination matches anywhere in the text, so "aixa"
    // and " 1" both find "Caixa 1", while blanks alone count as no filter. With "Todas" cheque 5,
    // due on 5 March, comes between 2 and 3.
    const Caso casos[] = {
        {"defaults", [](TFrDeposito&) {}, "2,3,1"},
        {"whole period", [](TFrDeposito& f) { data(f, "DtFim")->setEditText("30/04/2024"); }, "2,3,1,4"},
        {"only one due date", [](TFrDeposito& f) { data(f, "DtFim")->setEditText(""); }, "2,3,1,4"},
        {"situation Todas", [](TFrDeposito& f) { Drive::escolheTexto(cb(f, "CbSituacaoLista"), "Todas"); }, "2,5,3,1"},
        {"origin", [](TFrDeposito& f) { Drive::escolheTexto(cb(f, "CbListaOrigem"), "Balcão"); }, "2"},
        {"destination inside", [](TFrDeposito& f) { ed(f, "EdDestinoFiltro")->setText("aixa"); }, "2"},
        {"destination with blanks kept", [](TFrDeposito& f) { ed(f, "EdDestinoFiltro")->setText(" 1"); }, "2"},
        {"destination blanks only", [](TFrDeposito& f) { ed(f, "EdDestinoFiltro")->setText("   "); }, "2,3,1"},
        {"emission dates", [](TFrDeposito& f) {
             // Both ends count: cheque 2 was issued on 5 February and cheque 3 on the 10th. Cheque
             // 1, issued on the 1st, drops out.
             data(f, "MeDtEmiINI")->setEditText("05/02/2024");
             data(f, "MeDtEmiFIM")->setEditText("10/02/2024");
         }, "2,3"},
        {"only one emission date", [](TFrDeposito& f) { data(f, "MeDtEmiINI")->setEditText("05/02/2024"); }, "2,3,1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new form per case keeps the filters of one case out of the next.
        Forms::destroyAll();
        QString achou;
        abre([&](TFrDeposito& f) {
            c.filtro(f);
            Drive::click(bu(f, "BuListar"));
            achou = ids(f.CdChPendentes());
        });
        EXPECT_EQ(achou, c.ids);
    }
}

TEST_F(DepositoTest, AListingEmptiesTheDepositListAndOneWithoutRowsSaysSo)
{
    QString depois, botoes;
    abre([&](TFrDeposito& f) {
        Drive::click(bu(f, "BuListar"));
        // Moves only the current row, which after a listing is the first one, cheque 2.
        Drive::click(bu(f, "BuIncluir1"));
        EXPECT_EQ(ids(f.CdDepositar()), "2");
        // Cheque 2 has to return to the pending list and leave the other one; otherwise it would
        // stand in both.
        Drive::click(bu(f, "BuListar"));
        EXPECT_EQ(ids(f.CdDepositar()), "");
        EXPECT_EQ(ids(f.CdChPendentes()), "2,3,1");
        // No Destino contains this text, so the listing comes back empty and the buttons that act
        // on rows go off again.
        ed(f, "EdDestinoFiltro")->setText("nenhum");
        Drive::click(bu(f, "BuListar"));
        depois = ids(f.CdChPendentes());
        for (const char* n : {"BuIncluir1", "BuIncluirTodos", "BuExcluir1", "BuExcluirTodos", "BuAlterarCheque", "BuDepositar"})
            botoes += bu(f, n)->isEnabled() ? "1" : "0";
    });
    EXPECT_EQ(depois, "");
    EXPECT_EQ(botoes, "000000");
    EXPECT_EQ(env.dialogs.texts(), QStringList{"Não Encontrou!"});
}

TEST_F(DepositoTest, ADateThatIsNoDateStopsTheListing)
{
    abre([&](TFrDeposito& f) {
        // Fits the layout of the mask but is no day of the calendar, so the form has to check the
        // date itself before it lists.
        data(f, "DtIni")->setEditText("31/02/2024");
        Drive::click(bu(f, "BuListar"));
        EXPECT_EQ(f.CdChPendentes().rowCount(), 0);
    });
    EXPECT_EQ(env.dialogs.texts(), QStringList{"A data não é válida!"});
}

TEST_F(DepositoTest, AlterarOpensTheChequeFormOnTheCurrentChequeAndListsAgain)
{
    // Registered only if the class is not known yet, because the registration is shared by the
    // whole test program. A plain form is enough: the test looks only at what the deposit form
    // hands over.
    if (!Forms::isRegistered(QStringLiteral("TFrCheque")))
        Forms::registerClass(QStringLiteral("TFrCheque"), [] {
            auto* f = new Form;
            f->setObjectName(QStringLiteral("FrCheque"));
            return f;
        });
    QString quem, id;
    int tag = -1;
    QString atual;
    forms.then<TFrDeposito>([&](TFrDeposito& f) {
        Drive::click(bu(f, "BuListar"));
        // Records count from zero: in 2, 3, 1 the record 1 is cheque 3.
        child<DbGrid>(&f, "GrPendentes")->setCurrentRecord(1);   // cheque 3
        Drive::click(bu(f, "BuAlterarCheque"));
        const DbGrid* g = child<DbGrid>(&f, "GrPendentes");
        // Cheque 2 has left the list, so cheque 3 went from record 1 to record 0. Reading the ID
        // through the grid's current record shows that the selection follows the cheque and not
        // the row number.
        atual = f.CdChPendentes().value(g->currentRecord(), "ID").toString();
        EXPECT_EQ(ids(f.CdChPendentes()), "3,1");
    });
    // Runs nested: the cheque form opens inside the click on BuAlterarCheque, so this script
    // finishes before the first one goes on to read the new listing.
    forms.then([&](Form& c) {
        quem = c.QuemChamou;
        id = c.property("IDCheque").toString();
        tag = c.Tag;
        // the cheque is changed there
        env.exec("UPDATE Cheque SET Vencimento = '2024-04-01 00:00:00' WHERE id = 2");
    });
    Forms::showModal(Forms::get<TFrDeposito>());
    EXPECT_EQ(forms.shown, (QStringList{"FrDeposito", "FrCheque"}));
    EXPECT_EQ(quem, "Deposito");
    EXPECT_EQ(id, "3");
    EXPECT_EQ(tag, 2);
    EXPECT_EQ(atual, "3");
}

TEST_F(DepositoTest, TheMainWindowsDepositActionOpensTheDeposit)
{
    // The action opens its form through the registered classes, so they have to be known before it
    // is triggered.
    RegistrarForms();
    TFrMenu::esperaAoFechar = 0;
    auto menu = std::make_unique<TFrMenu>();
    menu->show();
    QAction* a = menu->acao(QStringLiteral("AcDepositar"));
    // An assertion and not an expectation, since the next lines use the pointer.
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isEnabled());
    QString listados;
    forms.then<TFrDeposito>([&](TFrDeposito& f) {
        Drive::click(bu(f, "BuListar"));
        listados = ids(f.CdChPendentes());
    });
    // Returns only after the deposit form has closed, so the script queued above has already
    // filled listados.
    a->trigger();
    EXPECT_EQ(forms.shown, QStringList{"FrDeposito"});
    EXPECT_EQ(listados, "2,3,1");
}

} // namespace
