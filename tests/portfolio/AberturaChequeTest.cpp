// The real cheque form opened by the units of other folders and forms: the client
// register, the deposit and the cheque search.

#include "BancoAtualizado.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "app/RegistroForms.h"
#include "base/Clock.h"
#include "core/UnCliente.h"
#include "core/UnDm.h"
#include "portfolio/EditarCheque.h"
#include "portfolio/UnCheque.h"
#include "portfolio/UnPesquisaCheque.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using Drive::child;

namespace {

// The person's code is typed in the register, the focus moves on, and the button opens the cheque
// form while the register is still in its modal run. What the forms showed is copied into locals,
// because the expectations run after the outer showModal has returned.
TEST(AberturaCheque, LoadingAPersonWarnsOfHisReturnedChequesAndChequesOpensHisChequeForm)
{
    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    TestEnv env;
    usaBancoAtualizado(env);
    env.createDm();
    RegistrarForms();
    env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome) VALUES (7, 'Bruno Lima')"));
    // This row, with cod_sit 3 and the code of Bruno Lima, is what both warnings are about;
    // without it the message list would be empty.
    env.exec(QStringLiteral("INSERT INTO Cheque (cod_cli, Banco, Agencia, Conta, Cheque, Valor, cod_sit, Vencimento) "
                            "VALUES (7, '341', '0001', '123', '000001', 50, 3, '2024-03-01 00:00:00')"));
    ScriptedForms forms;
    QString codigoNoCheque;
    int tagCheque = -1;
    TFrCliente& f = Forms::get<TFrCliente>();
    f.Tag = 0;
    f.QuemChamou = QStringLiteral("LISTA");
    // The steps are queued before showModal, since the test gets control back from that call only
    // when the form has closed.
    forms.then<TFrCliente>([&](TFrCliente& c) {
        Drive::focus(child<QLineEdit>(&c, "EdCod"));
        child<QLineEdit>(&c, "EdCod")->setText(QStringLiteral("7"));
        // Moving the focus to EdNome takes it out of EdCod, as when a user goes on to the next
        // field after typing the code.
        Drive::focus(child<QLineEdit>(&c, "EdNome"));
        // Queued before the click on BuCheque, because the click is what opens the cheque form.
        forms.then<TFrCheque>([&](TFrCheque& ch) {
            tagCheque = ch.Tag;
            codigoNoCheque = child<QLineEdit>(&ch, "EdCodCli")->text();
        });
        Drive::click(child<QPushButton>(&c, "BuCheque"));
        Drive::settle();
    });
    Forms::showModal(f);
    // the register warns when the person is loaded, the cheque form again when it takes his code
    ASSERT_EQ(env.dialogs.messages.size(), 2u) << env.dialogs.texts().join(QStringLiteral(" / ")).toStdString();
    // The count was asserted first because messages[0] serves as the reference here: the two
    // warnings must carry the same text, not just the same caption.
    for (const auto& m : env.dialogs.messages) {
        EXPECT_EQ(m.caption, QStringLiteral("Cheques DEVOLVIDOS"));
        EXPECT_EQ(m.text, env.dialogs.messages[0].text);
    }
    EXPECT_EQ(forms.shown, (QStringList{QStringLiteral("FrCliente"), QStringLiteral("FrCheque")}));
    EXPECT_EQ(tagCheque, 1);
    EXPECT_EQ(codigoNoCheque, QStringLiteral("7"));
}

// The deposit's entry point is called directly with the cheque's id; the deposit form itself is
// not shown. The handler records how the cheque form was set up by its caller.
TEST(AberturaCheque, TheDepositOpensTheRealChequeFormOnTheChosenCheque)
{
    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    TestEnv env;
    usaBancoAtualizado(env);
    env.createDm();
    RegistrarForms();
    // The id is given in the insert so that the call below can name the cheque.
    env.exec(QStringLiteral("INSERT INTO Cheque (id, Banco, Agencia, Conta, Cheque, Valor, cod_sit, Vencimento) "
                            "VALUES (42, '341', '0001', '123', '000077', 50, 1, '2024-03-20 00:00:00')"));
    ScriptedForms forms;
    QString quem, id, numero;
    int tag = -1;
    forms.then<TFrCheque>([&](TFrCheque& ch) {
        quem = ch.QuemChamou;
        tag = ch.Tag;
        id = ch.IDCheque;
        numero = child<QLineEdit>(&ch, "EdnumChq")->text();
    });
    EXPECT_TRUE(editarChequeDeposito(42));
    EXPECT_EQ(quem, QStringLiteral("Deposito"));
    // The starting value is -1, so a cheque form that never opened fails here.
    EXPECT_EQ(tag, 2);
    EXPECT_EQ(id, QStringLiteral("42"));
    EXPECT_EQ(numero, QStringLiteral("000077"));
}

// Goes the whole way of a user: search, one row listed, then the edit button.
TEST(AberturaCheque, TheSearchsAlterarOpensTheRealChequeFormOnTheListedCheque)
{
    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    TestEnv env;
    usaBancoAtualizado(env);
    env.createDm();
    RegistrarForms();
    env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome) VALUES (7, 'Bruno Lima')"));
    env.exec(QStringLiteral("INSERT INTO Cheque (id, cod_cli, Banco, Agencia, Conta, Cheque, Valor, cod_sit, Nome, "
                            "Emissao, Vencimento) VALUES (42, 7, '341', '0001', '123', '000077', 50, 1, 'Bruno Lima', "
                            "'2024-03-01 00:00:00', '2024-03-20 00:00:00')"));
    ScriptedForms forms;
    TFrPesCheque& p = Forms::get<TFrPesCheque>();
    p.v_cod_cli = 0;
    ScriptedForms::showAndActivate(p);
    Drive::click(child<QPushButton>(&p, "BuLocalizar"));
    // Stops here unless exactly one cheque was found, since the edit button is meant to act on
    // that row.
    ASSERT_EQ(p.CdListaCheques().rowCount(), 1);
    QString quem, id, numero, cliente;
    int tag = -1;
    forms.then<TFrCheque>([&](TFrCheque& ch) {
        quem = ch.QuemChamou;
        tag = ch.Tag;
        id = ch.IDCheque;
        numero = child<QLineEdit>(&ch, "EdnumChq")->text();
        cliente = child<QLineEdit>(&ch, "EdCodCli")->text();
    });
    Drive::click(child<QPushButton>(&p, "BuEditar"));
    // The search was shown without a blocking call, so the test closes it itself before checking.
    p.reject();
    EXPECT_EQ(quem, QStringLiteral("Pesquisa"));
    EXPECT_EQ(tag, 2);
    EXPECT_EQ(id, QStringLiteral("42"));
    EXPECT_EQ(numero, QStringLiteral("000077"));
    EXPECT_EQ(cliente, QStringLiteral("7"));
}

} // namespace
