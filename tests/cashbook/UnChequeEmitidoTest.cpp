// The issued-cheque form, driven as the user drives it and read back from the file.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "DuasInstalacoes.h"
#include "FusoHorario.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/UnCadastroConta.h"
#include "cashbook/UnChequeEmitido.h"
#include "portfolio/UnCheque.h"
#include "portfolio/UnChequeAssistente.h"
#include "app/RegistroForms.h"
#include "core/UnAtualiza.h"
#include "core/UnCliente.h"
#include "core/UnMenu.h"

#include <QAction>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

using Drive::child;

namespace {

// Works through the issued-cheque form: choosing the account, proposing and looking up a number,
// checking the dates, saving, deleting and splitting a cheque into instalments. Two accounts are
// in place before each test, and the clock is fixed because issue dates and the closed-day check
// depend on it. Moving the focus matters as much as typing, since the form proposes a number on
// entering the field and looks the cheque up on leaving it. Handlers for forms that open on the
// way are queued before the click that opens them. Results are read from the table and from the
// form's lists and totals.
class ChequeEmitidoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // The trailing spaces of "Zeca" must not reach the account list, which shows "Zeca -
        // Itaú".
        env.exec(QStringLiteral("INSERT INTO CONTA (COD_CON, NOMEC_CON, NOMEBAN_CON, AGENCIA_CON, CONTA_CON) "
                                "VALUES (2, 'Zeca  ', 'Itaú', '0001', '123-4')"));
        env.exec(QStringLiteral("INSERT INTO CONTA (COD_CON, NOMEC_CON, NOMEBAN_CON, AGENCIA_CON, CONTA_CON) "
                                "VALUES (1, 'Ana', 'Banco do Brasil', '0123', '45678-9')"));
    }
    // The tag is set before the form is shown, because the form acts on it while opening. Zero is
    // an ordinary opening; the test with an opener passes the cheque's number.
    TFrChequeEmitido& abre(int tag = 0)
    {
        auto& f = Forms::get<TFrChequeEmitido>();
        f.Tag = tag;
        ScriptedForms::showAndActivate(f);
        return f;
    }
    static QLineEdit* ed(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
    static MaskEdit* me(Form& f, const char* n) { return child<MaskEdit>(&f, n); }
    static QPushButton* bu(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    static ValueCombo* cb(Form& f, const char* n) { return child<ValueCombo>(&f, n); }
    // enters the number (the proposal), types it and leaves it (the lookup)
    static void numero(Form& f, const QString& n)
    {
        Drive::focus(ed(f, "EdNumCheque"));
        // Replaces the proposal that entering the field has just written. Set before the focus
        // arrived, the number could be overwritten by that proposal.
        ed(f, "EdNumCheque")->setText(n);
        Drive::focus(ed(f, "DBEdValor"));
    }
    static void digita(QLineEdit* e, const QString& texto)
    {
        Drive::focus(e);
        // Selects what is there so that the typed text replaces it instead of being added to it.
        e->selectAll();
        Drive::type(e, texto);
    }
    // Leaves the focus in the date field. A check made on leaving the field therefore runs only
    // when the test moves on.
    static void data(MaskEdit* e, const QString& texto)
    {
        Drive::focus(e);
        e->setEditText(texto);
    }
    // Stores a cheque directly, without the form, always with a value of 100, issued on 1 March
    // and with 20 March as its deposit date. The argument ordem sets the order of registration, on
    // which the next proposed number depends. The instalment columns are not given and read back
    // as "-".
    void cheque(int conta, int numero, const char* venc, int ordem)
    {
        env.exec(QStringLiteral("INSERT INTO ChequeEmi (COD_CON, Cheque, Emissao, Vencimento, Valor, cod_sit, "
                                "ORDEM_CADASTRO, DataDeposito) VALUES (%1, %2, '2024-03-01 00:00:00', '%3', 100, 1, %4, "
                                "'2024-03-20 00:00:00')")
                     .arg(conta)
                     .arg(numero)
                     .arg(QLatin1String(venc))
                     .arg(ordem));
    }

    TestEnv env;
    ScriptedForms forms;
    // Today is 10 March 2024 unless a test sets the clock again, and new cheques take it as their
    // issue date.
    ScopedClock relogio{QDate(2024, 3, 10)};
};

TEST_F(ChequeEmitidoTest, TheAccountsAreListedByHolderWithTheirCodes)
{
    TFrChequeEmitido& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Cheques Emitidos"));
    ValueCombo* c = cb(f, "CbConta");
    ASSERT_EQ(c->count(), 2);
    EXPECT_EQ(c->itemText(0), QStringLiteral("Ana - Banco do Brasil ( 0123 - 45678-9 ) - Código: 1"));
    EXPECT_EQ(c->itemText(1), QStringLiteral("Zeca - Itaú ( 0001 - 123-4 ) - Código: 2"));
    EXPECT_EQ(c->value().toString(), QStringLiteral("1"));
    EXPECT_TRUE(c->hasFocus());
    // Nothing can be saved or deleted until a number has been looked up.
    EXPECT_FALSE(bu(f, "BuOK")->isEnabled());
    EXPECT_FALSE(bu(f, "BuExcluir")->isEnabled());
}

TEST_F(ChequeEmitidoTest, WithoutAccountsThePromptReturnsUntilOneIsSavedAndThenNeverAgain)
{
    env.exec(QStringLiteral("DELETE FROM CONTA"));
    int vezes = 0;
    auto fechaSemSalvar = [&](Form& p) {
        ++vezes;
        Drive::click(child<QPushButton>(&p, "BuFechar"));
    };
    // Handlers are used in the order they are queued: the first prompt is closed without saving,
    // which makes the form ask again, and the second one saves an account.
    forms.then(fechaSemSalvar);
    forms.then([&](Form& p) {
        ++vezes;
        Drive::focus(child<QLineEdit>(&p, "EdNome"));
        Drive::type(child<QLineEdit>(&p, "EdNome"), QStringLiteral("Loja"));
        Drive::click(child<QPushButton>(&p, "BuIncluir"));
    });
    TFrChequeEmitido& f = abre();
    EXPECT_EQ(vezes, 2);
    EXPECT_EQ(env.dialogs.texts(), (QStringList{QStringLiteral("É necessário cadastrar pelo menos uma conta!"),
                                                QStringLiteral("É necessário cadastrar pelo menos uma conta!")}));
    // The bank, branch and account number were left blank, so their places in the text are empty.
    // The code is 1 because the table had no rows.
    EXPECT_EQ(cb(f, "CbConta")->itemText(0), QStringLiteral("Loja -  (  -  ) - Código: 1"));
    f.close();
    // The accounts are removed again, but the form that has already had one saved opens with an
    // empty list and without the message. It is the same form object, so f stays usable after the
    // close.
    env.exec(QStringLiteral("DELETE FROM CONTA"));
    env.dialogs.messages.clear();
    abre();
    EXPECT_TRUE(env.dialogs.texts().isEmpty());
    EXPECT_EQ(cb(f, "CbConta")->count(), 0);
}

TEST_F(ChequeEmitidoTest, TheProposalFollowsTheChequeRegisteredLast)
{
    TFrChequeEmitido& f = abre();
    Drive::focus(ed(f, "EdNumCheque"));
    EXPECT_TRUE(ed(f, "EdNumCheque")->text().isEmpty());   // an account without cheques
    // Cheque 500 has the higher number but 120 was registered later, so the proposal for account 1
    // is 121 and not 501. Cheque 999999 is the latest of the three but belongs to account 2 and
    // must not count here.
    cheque(1, 500, "2024-04-01 00:00:00", 1);
    cheque(1, 120, "2024-04-02 00:00:00", 2);
    cheque(2, 999999, "2024-04-02 00:00:00", 3);
    // The proposal is made on entering the number, so the focus has to leave the field and come
    // back for the new cheques to be seen.
    Drive::focus(ed(f, "DBEdValor"));
    Drive::focus(ed(f, "EdNumCheque"));
    EXPECT_EQ(ed(f, "EdNumCheque")->text(), QStringLiteral("121"));
    EXPECT_EQ(ed(f, "EdNumCheque")->selectedText(), QStringLiteral("121"));
    Drive::focus(cb(f, "CbConta"));
    cb(f, "CbConta")->setValue(QStringLiteral("2"));
    Drive::focus(ed(f, "EdNumCheque"));
    // Six digits are a minimum: 999999 is followed by 1000000 with nothing cut off.
    EXPECT_EQ(ed(f, "EdNumCheque")->text(), QStringLiteral("1000000"));
}

TEST_F(ChequeEmitidoTest, ANumberIsShownInSixDigitsForANewAndAStoredCheque)
{
    cheque(1, 45, "2024-04-01 00:00:00", 1);
    TFrChequeEmitido& f = abre();
    numero(f, QStringLiteral("45"));
    EXPECT_EQ(ed(f, "EdNumCheque")->text(), QStringLiteral("000045"));
    EXPECT_EQ(me(f, "MeDtVencto")->text(), QStringLiteral("01/04/2024"));
    // The payment date on the form is the DataDeposito column of the stored cheque.
    EXPECT_EQ(me(f, "DtPagamento")->text(), QStringLiteral("20/03/2024"));
    EXPECT_TRUE(bu(f, "BuExcluir")->isEnabled());
    // Number 46 is not stored, so the same lookup now starts a new cheque: it is issued today, has
    // no due date yet, and can be saved but not deleted.
    numero(f, QStringLiteral("46"));
    EXPECT_EQ(ed(f, "EdNumCheque")->text(), QStringLiteral("000046"));
    EXPECT_EQ(me(f, "MeDtEmi")->text(), QStringLiteral("10/03/2024"));
    EXPECT_TRUE(me(f, "MeDtVencto")->isEmptyMask());
    EXPECT_TRUE(bu(f, "BuOK")->isEnabled());
    EXPECT_FALSE(bu(f, "BuExcluir")->isEnabled());
}

TEST_F(ChequeEmitidoTest, ANewChequeIsSavedListedAndTotalled)
{
    TFrChequeEmitido& f = abre();
    numero(f, QStringLiteral("101"));
    digita(ed(f, "DBEdValor"), QStringLiteral("250,00"));
    data(me(f, "MeDtVencto"), QStringLiteral("15/04/2024"));
    digita(ed(f, "DBEdit1"), QStringLiteral("aluguel"));
    Drive::click(bu(f, "BuOK"));
    EXPECT_TRUE(env.dialogs.texts().isEmpty());
    // The issue date comes from the fixed clock. A cheque without instalments is stored as number
    // 1 of 1.
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT COD_CON, Cheque, Valor, Destino, date(Emissao), date(Vencimento), "
                                              "cod_sit, NRO_PARCELA, TOTAL_PARCELAS FROM ChequeEmi")),
              QStringList{QStringLiteral("1|101|250|aluguel|2024-03-10|2024-04-15|1|1|1")});
    EXPECT_EQ(child<QTabWidget>(&f, "RzPageControl1")->tabText(0), QStringLiteral("Total de 1 cheques"));
    EXPECT_EQ(f.QrTotais.rowCount(), 1);
    EXPECT_EQ(f.QrTotalAno.value(0, QStringLiteral("AnoVencimento")).toInt(), 2024);
    // After saving, the form proposes the next number straight away, but OK stays off until that
    // number is looked up.
    EXPECT_EQ(ed(f, "EdNumCheque")->text(), QStringLiteral("102"));
    EXPECT_FALSE(bu(f, "BuOK")->isEnabled());
}

TEST_F(ChequeEmitidoTest, TheDueDateIsCheckedOnExitAndAgainAtOk)
{
    TFrChequeEmitido& f = abre();
    numero(f, QStringLiteral("101"));
    digita(ed(f, "DBEdValor"), QStringLiteral("10,00"));
    // The due date has not been entered, so the exit check has not seen it; the check at OK
    // catches it and puts the focus there.
    Drive::click(bu(f, "BuOK"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Informe a data de Vencimento do Cheque")});
    EXPECT_TRUE(me(f, "MeDtVencto")->hasFocus());

    env.dialogs.messages.clear();
    // February has no 31st day. Leaving the field is enough to get the message, and the focus goes
    // back to the date.
    data(me(f, "MeDtVencto"), QStringLiteral("31/02/2024"));
    Drive::focus(ed(f, "DBEdit1"));
    Drive::settle();
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("A data não é válida!")});
    EXPECT_TRUE(me(f, "MeDtVencto")->hasFocus());

    env.dialogs.messages.clear();
    // A real date, but before the issue date of 10 March, so it is refused when OK is clicked.
    data(me(f, "MeDtVencto"), QStringLiteral("01/03/2024"));
    Drive::click(bu(f, "BuOK"));
    EXPECT_EQ(env.dialogs.texts(),
              QStringList{QStringLiteral("A Data de Vencimento não pode ser Menor que a Data do Cadastro")});
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM ChequeEmi")).toInt(), 0);
}

TEST_F(ChequeEmitidoTest, AStoredChequeChangesOnlyAfterYesAndKeepsAnEmptiedPaymentDate)
{
    cheque(1, 45, "2024-04-01 00:00:00", 1);
    TFrChequeEmitido& f = abre();
    numero(f, QStringLiteral("45"));
    digita(ed(f, "DBEdValor"), QStringLiteral("80,00"));
    // The two emptied dates end differently. The payment date keeps its stored 20 March, while the
    // issue date becomes today, 10 March, instead of the stored 1 March.
    me(f, "DtPagamento")->clear();
    me(f, "MeDtEmi")->clear();
    env.dialogs.answer(Dlg::No);
    Drive::click(bu(f, "BuOK"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a alteração?")});
    // After No the table still has the value of 100, and the 80 typed stays in the form for the
    // second click.
    EXPECT_EQ(Consulta::texto(QStringLiteral("SELECT Valor FROM ChequeEmi")), QStringLiteral("100"));
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuOK"));
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT Valor, date(Emissao), date(DataDeposito) FROM ChequeEmi")),
              QStringList{QStringLiteral("80|2024-03-10|2024-03-20")});
}

TEST_F(ChequeEmitidoTest, AClosedCashDayRefusesSaveAndDelete)
{
    // The closed day is today by the fixed clock. Neither the issue date nor the due date of the
    // cheque falls on it, so it is the current day that blocks the change.
    env.exec(QStringLiteral("INSERT INTO CAIXA (DATA, FECHADO) VALUES ('2024-03-10 00:00:00', 'SIM')"));
    cheque(1, 45, "2024-04-01 00:00:00", 1);
    TFrChequeEmitido& f = abre();
    numero(f, QStringLiteral("45"));
    Drive::click(bu(f, "BuOK"));
    Drive::click(bu(f, "BuExcluir"));
    // Saving and deleting give the same message, and neither asks for confirmation first.
    EXPECT_EQ(env.dialogs.texts(),
              (QStringList{QStringLiteral("Caixa FECHADO, não pode mais alterar/cadastrar os cheques"),
                           QStringLiteral("Caixa FECHADO, não pode mais alterar/cadastrar os cheques")}));
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM ChequeEmi")).toInt(), 1);
}

TEST_F(ChequeEmitidoTest, DeleteRemovesOnlyThatAccountsCheque)
{
    cheque(1, 45, "2024-04-01 00:00:00", 1);
    // The same number on the other account: a deletion by number alone would remove both rows.
    cheque(2, 45, "2024-04-01 00:00:00", 2);
    TFrChequeEmitido& f = abre();
    numero(f, QStringLiteral("45"));
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuExcluir"));
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT COD_CON, Cheque FROM ChequeEmi")),
              QStringList{QStringLiteral("2|45")});
    // The tab counts the cheques of the chosen account, so it shows 0 although account 2 still has
    // one.
    EXPECT_EQ(child<QTabWidget>(&f, "RzPageControl1")->tabText(0), QStringLiteral("Total de 0 cheques"));
}

TEST_F(ChequeEmitidoTest, AChequeAnotherInstallationChangedSinceItWasLoadedIsNeitherSavedNorDeleted)
{
    Connection outra(QStringLiteral("outra"));
    abrirOutraInstalacao(outra, env.path(QStringLiteral("Cheques.her")));
    struct Caso {
        const char* botao;
        QString pergunta;
        QString aviso;
    };
    const Caso casos[] = {
        {"BuOK", QStringLiteral("Confirma a alteração?"), TFrCheque::MsgChequeAlterado},
        {"BuExcluir", QStringLiteral("Confirma a exclusão do registro?"), TFrCheque::MsgChequeAlteradoExclusao},
    };
    for (const Caso& c : casos) {
        // Both cases start from one freshly stored cheque, without the change that the other
        // installation made in the round before.
        env.exec(QStringLiteral("DELETE FROM ChequeEmi"));
        cheque(1, 45, "2024-04-01 00:00:00", 1);
        env.dialogs.messages.clear();
        TFrChequeEmitido& f = abre();
        numero(f, QStringLiteral("45"));
        digita(ed(f, "DBEdValor"), QStringLiteral("80,00"));
        // The order is the point of the test: the form has loaded the cheque, the other connection
        // changes it, and only then is the button clicked. The column changed is not the one
        // edited here, so a conflict counts for the whole record.
        Query(QStringLiteral("UPDATE ChequeEmi SET Destino = 'luz' WHERE Cheque = 45"), &outra).exec();
        env.dialogs.answer(Dlg::Yes);
        Drive::click(bu(f, c.botao));
        // The conflict is found after the user has said Yes, so the question comes first and the
        // notice second.
        EXPECT_EQ(env.dialogs.texts(), (QStringList{c.pergunta, c.aviso})) << c.botao;
        EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT Cheque, Valor, Destino FROM ChequeEmi")),
                  QStringList{QStringLiteral("45|100|luz")})
            << c.botao;
        // the cheque shown again as it is now, ready for another try
        EXPECT_EQ(ed(f, "EdNumCheque")->text(), QStringLiteral("000045")) << c.botao;
        EXPECT_EQ(ed(f, "DBEdit1")->text(), QStringLiteral("luz")) << c.botao;
        // The 80 typed has been dropped: the form has read the record again and is back in the
        // edit state, so the user's next try starts from the current data.
        EXPECT_EQ(f.QrTbChequeEmi.field(QStringLiteral("Valor")).asCurrency(), Currency::parse(QStringLiteral("100"))) << c.botao;
        EXPECT_EQ(f.QrTbChequeEmi.state(), TableRecord::State::Edit) << c.botao;
        EXPECT_TRUE(bu(f, "BuExcluir")->isEnabled()) << c.botao;
        EXPECT_EQ(child<QTabWidget>(&f, "RzPageControl1")->tabText(0), QStringLiteral("Total de 1 cheques")) << c.botao;
        f.close();
    }
    outra.close();
}

// Three cases: the client form closed without saving, a client saved while a cheque is open, and a
// client saved with no cheque open. The last one must add the client without creating a cheque.
TEST_F(ChequeEmitidoTest, TheRecipientButtonOpensANewClientAndPutsTheSavedOneOnTheCheque)
{
    struct Caso {
        const char* nome;   // also the new client's name
        bool chequeAberto;
        bool salvaCliente;
    };
    const Caso casos[] = {
        {"Cliente não salvo", true, false},
        {"Cliente salvo", true, true},
        {"Nenhum cheque aberto", false, true},
    };
    for (const Caso& c : casos) {
        env.exec(QStringLiteral("DELETE FROM ChequeEmi"));
        const QString nome = QString::fromUtf8(c.nome);
        TFrChequeEmitido& f = abre();
        if (c.chequeAberto) {
            numero(f, QStringLiteral("101"));
            data(me(f, "MeDtVencto"), QStringLiteral("15/04/2024"));
        }
        // Starts at a value the form is not expected to have, so 0 afterwards proves both that the
        // handler ran and that the tag was reset.
        int tagAoAbrir = -1;
        forms.then<TFrCliente>([&](TFrCliente& cli) {
            tagAoAbrir = cli.Tag;
            if (!c.salvaCliente) {
                cli.close();
                return;
            }
            Drive::focus(child<QLineEdit>(&cli, "EdNome"));
            Drive::type(child<QLineEdit>(&cli, "EdNome"), nome);
            Drive::click(child<QPushButton>(&cli, "BuIncluir"));
        });
        // The client form is shared by its openers, so a tag may still be set from before. The
        // button has to put it back to 0 before showing the form.
        Forms::get<TFrCliente>().Tag = 5;   // left by an earlier opener
        Drive::click(bu(f, "BuCadastroFornecedores"));
        EXPECT_EQ(forms.shown.last(), QStringLiteral("FrCliente")) << c.nome;
        EXPECT_EQ(tagAoAbrir, 0) << c.nome;
        // the recipients read again: the new client is there to choose
        EXPECT_EQ(cb(f, "CbDestinatario")->findText(nome) >= 0, c.salvaCliente) << c.nome;
        EXPECT_TRUE(cb(f, "CbDestinatario")->hasFocus()) << c.nome;
        if (c.chequeAberto)
            Drive::click(bu(f, "BuOK"));
        // Stays empty when no cheque was open. Otherwise it holds one entry: the code of the saved
        // client, or "-" for a cheque without a recipient.
        QStringList esperado;
        if (c.chequeAberto)
            esperado << (c.salvaCliente ? Consulta::texto(QStringLiteral("SELECT cod_cli FROM Cliente WHERE nome = '%1'")
                                                              .arg(nome))
                                        : QStringLiteral("-"));
        EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT COD_FOR FROM ChequeEmi")), esperado) << c.nome;
        EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM Cliente WHERE nome = '%1'").arg(nome)).toInt(),
                  c.salvaCliente ? 1 : 0)
            << c.nome;
        f.close();
    }
}

TEST_F(ChequeEmitidoTest, TheOpenerNamesAccountAndNumberAndClosingResetsTheTag)
{
    cheque(2, 77, "2024-04-01 00:00:00", 1);
    auto& f = Forms::get<TFrChequeEmitido>();
    // The opener passes its choice through the Tag property of two controls, the account on the
    // combo and the number on the edit. Both are set before the form is shown, which is when they
    // are used.
    cb(f, "CbConta")->setProperty("Tag", 2);
    ed(f, "EdNumCheque")->setProperty("Tag", 77);
    abre(77);
    EXPECT_EQ(cb(f, "CbConta")->value().toString(), QStringLiteral("2"));
    EXPECT_EQ(ed(f, "EdNumCheque")->text(), QStringLiteral("000077"));
    EXPECT_TRUE(bu(f, "BuExcluir")->isEnabled());
    // The number has already been looked up, so the focus goes on to the value instead of starting
    // at the account.
    EXPECT_TRUE(ed(f, "DBEdValor")->hasFocus());
    f.close();
    // Without this reset, the next ordinary opening would still be taken for a request for cheque
    // 77.
    EXPECT_EQ(f.Tag, 0);
}

TEST_F(ChequeEmitidoTest, ADoubleClickOnTheListOpensThatCheque)
{
    cheque(1, 45, "2024-04-01 00:00:00", 1);
    TFrChequeEmitido& f = abre();
    Drive::click(bu(f, "BuListarChequesConta"));
    DbGrid* g = child<DbGrid>(&f, "DBGrid1");
    ASSERT_EQ(f.CdListaCheques.rowCount(), 1);
    g->setCurrentRecord(0);
    // Calls the double-click slot directly; the cheque it opens is the grid's current record, set
    // just above.
    f.DBGrid1DblClick();
    EXPECT_EQ(ed(f, "EdNumCheque")->text(), QStringLiteral("000045"));
    EXPECT_TRUE(bu(f, "BuExcluir")->isEnabled());
}

TEST_F(ChequeEmitidoTest, TodayIsTheIssueDateAlsoOnADayWhoseMidnightIsSkipped)
{
    FusoHorario fuso("America/Sao_Paulo");
    // In São Paulo the clocks went from 00:00 to 01:00 on this day, so it has no local midnight. A
    // date kept as midnight could slip to another day or become invalid.
    relogio.set(QDate(2018, 11, 4), QTime(0, 30));
    TFrChequeEmitido& f = abre();
    numero(f, QStringLiteral("1"));
    EXPECT_EQ(me(f, "MeDtEmi")->text(), QStringLiteral("04/11/2018"));
    // The due date equals the issue date, which is allowed: only an earlier one is refused.
    data(me(f, "MeDtVencto"), QStringLiteral("04/11/2018"));
    Drive::click(bu(f, "BuOK"));
    EXPECT_EQ(Consulta::texto(QStringLiteral("SELECT date(Emissao) || ' ' || date(Vencimento) FROM ChequeEmi")),
              QStringLiteral("2018-11-04 2018-11-04"));
}

// A new cheque of 4 instalments saved from 000101; `assistente` drives the assistant.
class SerieEmitidos : public ChequeEmitidoTest {
protected:
    // Fills in cheque 101 with a value of 100, due on 31 March, in 4 instalments. The handler is
    // queued before OK because that click first saves this cheque and then opens the assistant for
    // the rest.
    void salvaSerie(std::function<void(TFrChequeAssistente&)> assistente)
    {
        TFrChequeEmitido& f = abre();
        numero(f, QStringLiteral("101"));
        digita(ed(f, "DBEdValor"), QStringLiteral("100,00"));
        data(me(f, "MeDtVencto"), QStringLiteral("31/03/2024"));
        digita(ed(f, "DBEdit1"), QStringLiteral("reforma"));
        digita(ed(f, "DBEdParcelas"), QStringLiteral("4"));
        data(me(f, "DtPagamento"), QStringLiteral("01/04/2024"));
        forms.then<TFrChequeAssistente>(std::move(assistente));
        Drive::click(bu(f, "BuOK"));
    }
    // Clicks OK to build the list of instalments and then the button that saves it; the order
    // cannot be swapped. A total given by the caller replaces the one proposed by the assistant.
    static void gera(TFrChequeAssistente& a, const char* total = nullptr)
    {
        // Read before any replacement, so it is the total handed over by the cheque form.
        baseTotal = child<QLineEdit>(&a, "EdTotalCheques")->text();
        if (total) {
            child<QLineEdit>(&a, "EdTotalCheques")->setText(QLatin1String(total));
        }
        Drive::click(child<QPushButton>(&a, "BuOK"));
        Drive::click(child<QPushButton>(&a, "BuSalvarRelacao"));
    }
    QStringList serie()
    {
        return Consulta::linhas(QStringLiteral(
            "SELECT Cheque, NRO_PARCELA, TOTAL_PARCELAS, Valor, date(Vencimento), Destino, date(Emissao), "
            "date(DataDeposito), cod_sit FROM ChequeEmi ORDER BY Cheque"));
    }
    // Static because gera is static. It keeps its value until gera runs again, so it should be
    // read after a call in the same test.
    static inline QString baseTotal;
};

TEST_F(SerieEmitidos, FourInstalmentsFrom101KeepTheSavedChequeAndCopyItsColumns)
{
    salvaSerie([](TFrChequeAssistente& a) { gera(a); });
    EXPECT_EQ(baseTotal, QStringLiteral("4"));
    // The due dates are counted from the first one: 31 March gives 30 April, and May returns to
    // the 31st. Counted from the cheque before, May would have stayed on the 30th.
    EXPECT_EQ(serie(), (QStringList{QStringLiteral("101|1|4|100|2024-03-31|reforma|2024-03-10|2024-04-01|1"),
                                    QStringLiteral("102|2|4|100|2024-04-30|reforma|2024-03-10|2024-04-01|1"),
                                    QStringLiteral("103|3|4|100|2024-05-31|reforma|2024-03-10|2024-04-01|1"),
                                    QStringLiteral("104|4|4|100|2024-06-30|reforma|2024-03-10|2024-04-01|1")}));
    // registered in order: the proposal follows the last one
    auto& f = Forms::get<TFrChequeEmitido>();
    EXPECT_EQ(ed(f, "EdNumCheque")->text(), QStringLiteral("105"));
    EXPECT_EQ(f.CdListaCheques.rowCount(), 4);
}

TEST_F(SerieEmitidos, ACountChangedInTheAssistantStillCopiesTheSavedTotal)
{
    salvaSerie([](TFrChequeAssistente& a) { gera(a, "2"); });
    // Two cheques come out of the changed total, but both carry 4 as their number of instalments,
    // copied from the cheque saved before the assistant opened.
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT Cheque, NRO_PARCELA, TOTAL_PARCELAS FROM ChequeEmi ORDER BY Cheque")),
              (QStringList{QStringLiteral("101|1|4"), QStringLiteral("102|2|4")}));
}

TEST_F(SerieEmitidos, ANumberTheAccountHasSavesNoInstalment)
{
    // Number 103 falls in the middle of the series 102 to 104. Cheque 102 is free and still must
    // not be written: the series goes in whole or not at all.
    cheque(1, 103, "2024-04-01 00:00:00", 1);
    salvaSerie([](TFrChequeAssistente& a) { gera(a); });
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT Cheque, TOTAL_PARCELAS FROM ChequeEmi ORDER BY Cheque")),
              (QStringList{QStringLiteral("101|4"), QStringLiteral("103|-")}));
    EXPECT_EQ(env.dialogs.texts(), QStringList{TFrChequeEmitido::MsgSerieRecusada(103, 4)});
}

TEST_F(SerieEmitidos, AnAssistantClosedWithoutSavingInsertsNothing)
{
    salvaSerie([](TFrChequeAssistente& a) { a.close(); });
    // The one row is cheque 101, which was saved before the assistant opened and is not undone by
    // closing it.
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM ChequeEmi")).toInt(), 1);
}

TEST_F(SerieEmitidos, AnotherInstallationHoldingTheWriteLockLeavesTheSeriesUnwritten)
{
    Connection outra(QStringLiteral("outra"));
    abrirOutraInstalacao(outra, env.path(QStringLiteral("Cheques.her")));
    salvaSerie([&](TFrChequeAssistente& a) {
        // In SQLite this takes the write lock at once. It is done inside the assistant's handler
        // because a lock taken earlier would already stop cheque 101 from being saved.
        Query(QStringLiteral("BEGIN IMMEDIATE"), &outra).exec();
        gera(a);
    });
    // Releases the lock held by the other connection; reading the table does not need it.
    Query(QStringLiteral("ROLLBACK"), &outra).exec();
    EXPECT_EQ(env.dialogs.texts(), QStringList{WriteTransaction::MsgOcupado()});
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT Cheque, TOTAL_PARCELAS FROM ChequeEmi")),
              QStringList{QStringLiteral("101|4")});
    // the saved cheque listed and totalled, the next number proposed
    auto& f = Forms::get<TFrChequeEmitido>();
    EXPECT_EQ(f.CdListaCheques.rowCount(), 1);
    EXPECT_EQ(child<QTabWidget>(&f, "RzPageControl1")->tabText(0), QStringLiteral("Total de 1 cheques"));
    EXPECT_EQ(f.QrTotais.value(0, QStringLiteral("NCheques")).toInt(), 1);
    EXPECT_EQ(f.QrTotalAno.value(0, QStringLiteral("AnoVencimento")).toInt(), 2024);
    // The failed series does not keep the form from moving on: it proposes the number after 101,
    // the one cheque that was stored.
    EXPECT_EQ(ed(f, "EdNumCheque")->text(), QStringLiteral("102"));
}

TEST(ChequeEmitidoMenu, TheMainWindowsActionsOpenTheThreeForms)
{
    ScopedClock relogio(QDate(2024, 4, 20), QTime(10, 0));
    TestEnv env;
    TFrMenu::esperaAoFechar = 0;
    RegistrarForms();
    env.createDm();
    AtualizarBd(false);
    // With no account in the table the cheque form would open its prompt for one first, and that
    // prompt would use up a handler meant for another form.
    env.exec(QStringLiteral("INSERT INTO CONTA (COD_CON, NOMEC_CON) VALUES (1, 'Ana')"));
    {
        // The scope makes the menu and the scripted handlers go before destroyAll runs at the end.
        ScriptedForms forms;
        int tag = -1;
        // The three handlers follow the order in which the actions are triggered below. The first
        // one also notes the tag of the cheque form, which must be 0 when it is opened from the
        // menu.
        forms.then<TFrChequeEmitido>([&](TFrChequeEmitido& f) {
            tag = f.Tag;
            f.close();
        });
        forms.then([](Form& f) { f.close(); });
        forms.then([](Form& f) { f.close(); });
        auto m = std::make_unique<TFrMenu>();
        m->show();
        for (const char* a : {"AcChequeEmitidos", "AcPesChequesEmitidos", "AcRelChequeEmi"}) {
            ASSERT_TRUE(m->acao(QLatin1String(a))->isEnabled()) << a;
            m->acao(QLatin1String(a))->trigger();
        }
        EXPECT_EQ(forms.shown, (QStringList{QStringLiteral("FrChequeEmitido"), QStringLiteral("FrPesChequeEmitidos"),
                                            QStringLiteral("FrRelChequeEmi")}));
        EXPECT_EQ(tag, 0);
        m->close();
    }
    Forms::destroyAll();
}

} // namespace
