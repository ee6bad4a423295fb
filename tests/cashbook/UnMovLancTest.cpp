// Movements and transfers of the cash book, read back from the file.

#include "Consultas.h"
#include "Digitar.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/ArvorePlanoContas.h"
#include "cashbook/MovContas.h"
#include "cashbook/MovimentosCaixa.h"
#include "cashbook/UnMovLanc.h"
#include "cashbook/UnMovTransfere.h"
#include "BancoAtualizado.h"
#include "FusoHorario.h"
#include "cashbook/UnCadPlanoContas.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using Drive::child;
using Drive::escolhe;

namespace {

using Drive::digita;

// Tests drive the forms through their controls, found by object name, and judge the outcome by the
// rows in the file and the dialog texts gathered in env.
class MovLancTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // Rows saved by the forms carry this code in COD_USU, and the user's last exit is looked
        // up by it.
        env.dm().CodUsu = QStringLiteral("1");
    }
    // Inserts a row directly, past the form and its checks, so a test can start from rows the form
    // would refuse as new, such as one with both amounts zero. The account goes in as bare SQL
    // text: "15" becomes a number and "NULL" a real null. Obs and Dthora are left unset.
    int mov(int tipo, int caixa, int usuario, const char* historico, double entrada, double saida, const char* conta)
    {
        env.exec(QStringLiteral("INSERT INTO MOVCONTAS (COD_TMOV, COD_CAIXA, COD_USU, HISTORICO, NRODOCUMENTO, "
                                "VLRENTRADA, VLRSAIDA, DTACONTA, ID_PLANOCONTAS) VALUES (%1, %2, %3, '%4', 'D1', %5, %6, "
                                "'2024-03-05 00:00:00', %7)")
                     .arg(tipo)
                     .arg(caixa)
                     .arg(usuario)
                     .arg(QString::fromUtf8(historico))
                     .arg(entrada)
                     .arg(saida)
                     .arg(QLatin1String(conta)));
        // The highest key is taken as that of the row just inserted, which holds as long as keys
        // only grow.
        return Consulta::valor(QStringLiteral("SELECT max(ID_MOVCONTAS) FROM MOVCONTAS")).toInt();
    }
    // the movement form as the cash book opens it, left open for the test
    TFrMovLanc& abre(int tipo, int chave = 0)
    {
        // The form gets its input from two tags: the type in a dynamic property of CbTipo and the
        // row's key in the form's own Tag, where 0 means a new movement. Both have to be set
        // before the form is shown, because it loads its boxes as it opens.
        auto& f = Forms::get<TFrMovLanc>();
        child<ValueCombo>(&f, "CbTipo")->setProperty("Tag", tipo);
        f.Tag = chave;
        ScriptedForms::showAndActivate(f);
        return f;
    }
    TFrMovTransferencia& abreTransferencia()
    {
        // A transfer is opened as type 2 with no key. Both rows it writes carry that type, the
        // entry included, so the type alone does not tell an entry from an exit.
        auto& f = Forms::get<TFrMovTransferencia>();
        child<ValueCombo>(&f, "CbTipo")->setProperty("Tag", 2);
        f.Tag = 0;
        ScriptedForms::showAndActivate(f);
        return f;
    }
    static QLineEdit* ed(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
    static QPushButton* bu(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    static ArvorePlanoContas* arvore(Form& f) { return child<ArvorePlanoContas>(&f, "CbPlanoContas"); }
    // Gives one string per row with the columns joined by '|'. A null reads '-' while an empty
    // text stays empty, so the tests can tell the two apart. Ordering by key gives the order of
    // writing, which puts a transfer's exit before its entry.
    static QStringList movimentos()
    {
        return Consulta::linhas(QStringLiteral(
            "SELECT COD_TMOV, COD_CAIXA, COD_USU, HISTORICO, NRODOCUMENTO, VLRENTRADA, VLRSAIDA, Obs, "
            "DTACONTA, Dthora, ID_PLANOCONTAS FROM MOVCONTAS ORDER BY ID_MOVCONTAS"));
    }

    // The forms take today's date and time from this clock. It stands at 8 March while mov() dates
    // its rows 5 March, so a date kept from the row cannot be mistaken for one filled in on
    // opening. Being declared before env, it is also destroyed after it.
    ScopedClock relogio{QDate(2024, 3, 8), QTime(10, 30, 15)};
    TestEnv env;
    ScriptedForms forms;
};

// Opens the form twice: first with no movement in the file, which gives the first register and no
// account, then with earlier movements to take a suggestion from.
TEST_F(MovLancTest, ANewExitStartsFromTheUsersLastExitOrOnTheFirstRegister)
{
    TFrMovLanc& f = abre(2);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Lançamentos"));
    EXPECT_EQ(child<ValueCombo>(&f, "CbCaixa")->currentText(), QStringLiteral("Caixa"));
    EXPECT_TRUE(arvore(f)->text().isEmpty());
    EXPECT_EQ(child<MaskEdit>(&f, "EdData")->text(), QStringLiteral("08/03/2024"));
    EXPECT_EQ(ed(f, "EdDthora")->text(), QStringLiteral("08/03/2024 10:30:15"));
    EXPECT_EQ(child<ValueCombo>(&f, "CbTipo")->currentText(), QStringLiteral("Despesas"));
    EXPECT_TRUE(child<ValueCombo>(&f, "CbCaixa")->hasFocus());
    EXPECT_FALSE(bu(f, "BuExcluir")->isEnabled());
    f.close();

    env.exec(QStringLiteral("INSERT INTO USUARIO (COD_USU, NOME_USU, LOGIN_USU) VALUES (2, 'Outro', 'outro')"));
    // Only this row is both an exit and user 1's. The two after it are newer decoys: ignoring the
    // user would suggest account 5, and ignoring the type would suggest account 51.
    mov(2, 2, 1, "salário", 0, 900, "4");
    mov(2, 1, 2, "outro usuário", 0, 5, "5");
    mov(1, 1, 1, "uma entrada", 5, 0, "51");
    abre(2);
    EXPECT_EQ(child<ValueCombo>(&f, "CbCaixa")->currentText(), QStringLiteral("Conta Corrente Banco"));
    EXPECT_EQ(arvore(f)->text(), QStringLiteral("Salários - 3.1.01.01"));
    // The form gives back the key of the chosen account, not just the text shown in the box.
    EXPECT_EQ(f.GetCodPlanoConta(), 4);
}

// Checks the top of the tree by text and the rest by count, so an account left out or hung twice
// at any depth changes the total.
TEST_F(MovLancTest, TheTreeHoldsEveryAccountUnderItsParentByDescription)
{
    TFrMovLanc& f = abre(2);
    QTreeWidget* t = arvore(f)->arvore();
    ASSERT_EQ(t->topLevelItemCount(), 2);
    EXPECT_EQ(t->topLevelItem(0)->text(0), QStringLiteral("CUSTOS E DESPESAS - 3"));
    EXPECT_EQ(t->topLevelItem(1)->text(0), QStringLiteral("RECEITAS - 4"));
    QTreeWidgetItem* receitas = t->topLevelItem(1);
    ASSERT_EQ(receitas->childCount(), 2);
    // Siblings are ordered by description and not by code: 4.2 comes first under 4 because its
    // text begins with a bracket.
    EXPECT_EQ(receitas->child(0)->text(0), QStringLiteral("(-) DEDUÇÕES DA RECEITA - 4.2"));
    int total = 0;
    // The lambda calls itself, so it needs a named std::function captured by reference; a plain
    // auto variable could not be used inside its own initialiser.
    std::function<void(QTreeWidgetItem*)> conta = [&](QTreeWidgetItem* i) {
        ++total;
        for (int k = 0; k < i->childCount(); ++k)
            conta(i->child(k));
    };
    for (int k = 0; k < t->topLevelItemCount(); ++k)
        conta(t->topLevelItem(k));
    EXPECT_EQ(total, 76);
}

// One refused attempt. An empty receita or despesa leaves that box untouched, while historico and
// conta are typed even when empty. foco is the object name of the control that must hold the focus
// after the refusal.
struct Recusa {
    const char* nome;
    int tipo;
    const char* historico;
    const char* receita;
    const char* despesa;
    const char* conta;   // typed into the tree's box
    const char* texto;
    const char* foco;
};

TEST_F(MovLancTest, ANewMovementIsRefusedInOrderAndNothingIsWritten)
{
    const Recusa casos[] = {
        {"conta", 2, "luz", "", "10", "Conta que não existe", "Escolha uma conta válida", "EdPlanoContas"},
        {"historico", 2, "", "", "10", "", "Informe o Histórico", "EdHistorico"},
        {"receita vazia", 1, "venda", "", "", "", "Informe a Receita", "EdReceita"},
        {"receita zero", 1, "venda", "0,00", "", "", "Informe a Receita", "EdReceita"},
        {"despesa zero", 2, "luz", "", "0", "", "Informe a Despesa", "EdDespesa"},
    };
    for (const Recusa& c : casos) {
        SCOPED_TRACE(c.nome);
        // The texts pile up in env across the loop, and each case compares the whole list with a
        // single message, so the list has to start empty.
        env.dialogs.messages.clear();
        TFrMovLanc& f = abre(c.tipo);
        digita(ed(f, "EdHistorico"), QString::fromUtf8(c.historico));
        // An untouched box and one holding "0,00" are separate cases because one has no amount and
        // the other has a zero; both are refused with the same message.
        if (*c.receita)
            digita(ed(f, "EdReceita"), QString::fromLatin1(c.receita));
        if (*c.despesa)
            digita(ed(f, "EdDespesa"), QString::fromLatin1(c.despesa));
        // An empty text means no account, which is allowed: the cases with "" here go on to be
        // refused for their history or amount. Only a text that names no account is an error.
        digita(arvore(f)->edit(), QString::fromUtf8(c.conta));
        Drive::click(bu(f, "BuOK"));
        EXPECT_EQ(env.dialogs.texts(), QStringList{QString::fromUtf8(c.texto)});
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.foco));
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(movimentos().isEmpty());
        // The next case opens the same form again, so this one is closed first.
        f.close();
    }
    // without any register
    env.exec(QStringLiteral("DELETE FROM MOV_CAIXA"));
    env.dialogs.messages.clear();
    TFrMovLanc& f = abre(2);
    Drive::click(bu(f, "BuOK"));
    // History and amount are empty here as well, yet the register is the one thing asked for: its
    // check comes first and ends the attempt.
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Informe o Caixa")});
}

// Saves an exit with every box filled and then an entry with the fewest possible, and compares
// both rows column by column.
TEST_F(MovLancTest, ANewExitIsSavedWithItsAccountOrWithNone)
{
    TFrMovLanc& f = abre(2);
    escolhe(child<ValueCombo>(&f, "CbCaixa"), 2);
    digita(ed(f, "EdHistorico"), QStringLiteral("conta de luz"));
    digita(ed(f, "EdDocumento"), QStringLiteral("NF 12"));
    // Typed with a point for thousands and a comma for decimals; the row below holds it as
    // 1234.56.
    digita(ed(f, "EdDespesa"), QStringLiteral("1.234,56"));
    digita(ed(f, "EdObs"), QStringLiteral("março"));
    arvore(f)->escolher(15);
    Drive::click(bu(f, "BuOK"));
    EXPECT_TRUE(env.dialogs.messages.empty()) << env.dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(f.isVisible());

    // The result is ignored because f still refers to the same form, which survives closing. The
    // second row also shows that nothing typed for the first is left over: its document, note and
    // account are null.
    abre(1);
    digita(ed(f, "EdHistorico"), QStringLiteral("venda"));
    digita(ed(f, "EdReceita"), QStringLiteral("10"));
    Drive::click(bu(f, "BuOK"));
    // The unused amount is stored as null, not as zero. DTACONTA holds the day at midnight, while
    // Dthora keeps the full time from the clock.
    EXPECT_EQ(movimentos(),
              (QStringList{QStringLiteral("2|2|1|conta de luz|NF 12|-|1234.56|março|2024-03-08 00:00:00|2024-03-08 "
                                          "10:30:15|15"),
                           QStringLiteral("1|1|1|venda|-|10|-|-|2024-03-08 00:00:00|2024-03-08 10:30:15|-")}));
}

// Chooses one of two accounts with identical text by its key, then types that text, to show that
// the key is what gets saved and that a typed text must name exactly one account.
TEST_F(MovLancTest, TheAccountIsKeptByItsNodeNotFoundAgainByItsText)
{
    // a second account of the same text (an older file may hold one)
    env.exec(QStringLiteral("INSERT INTO PLANOCONTAS (MASC_CDC, DESC_CDC, NIVEL_CDC) VALUES ('3.1.01.01', 'Salários', 4)"));
    const int segunda = Consulta::valor(QStringLiteral("SELECT max(COD_CDC) FROM PLANOCONTAS")).toInt();
    TFrMovLanc& f = abre(2);
    digita(ed(f, "EdHistorico"), QStringLiteral("salário"));
    digita(ed(f, "EdDespesa"), QStringLiteral("900"));
    arvore(f)->escolher(segunda);
    // The text is the same for account 4 and for the new one, so finding the account again by its
    // text could save 4 instead of segunda.
    EXPECT_EQ(arvore(f)->text(), QStringLiteral("Salários - 3.1.01.01"));
    Drive::click(bu(f, "BuOK"));
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT ID_PLANOCONTAS FROM MOVCONTAS")).toInt(), segunda);
    // typed, that text names two accounts: refused
    abre(2);
    digita(ed(f, "EdHistorico"), QStringLiteral("salário"));
    digita(ed(f, "EdDespesa"), QStringLiteral("900"));
    EXPECT_EQ(f.GetCodPlanoConta(), segunda);   // the user's last exit
    // Drops the suggestion brought in from the last exit. Otherwise the form would already hold a
    // valid key before the typing, and the typed text would not be tested on its own.
    arvore(f)->escolher(0);
    digita(arvore(f)->edit(), QStringLiteral("Salários - 3.1.01.01"));
    Drive::click(bu(f, "BuOK"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Escolha uma conta válida")});
}

// Goes through one change three times: answered No, refused for its date, and answered Yes.
TEST_F(MovLancTest, AChangeAsksAndChecksNeitherHistoryNorAmountsButNeedsADate)
{
    const int id = mov(2, 1, 1, "luz", 0, 10, "15");
    TFrMovLanc& f = abre(2, id);
    EXPECT_TRUE(bu(f, "BuExcluir")->isEnabled());
    EXPECT_EQ(ed(f, "EdID")->text(), QString::number(id));
    EXPECT_EQ(arvore(f)->text(), QStringLiteral("Água e Luz - 3.1.02.02"));
    // A new movement would be refused for either of these two values. Here the confirmation
    // question is reached, which shows that neither is checked on a change.
    digita(ed(f, "EdHistorico"), QString());
    digita(ed(f, "EdDespesa"), QStringLiteral("0"));
    // The answer is queued before the click because the question is asked and answered while the
    // click is being handled.
    env.dialogs.answer(Dlg::No);
    Drive::click(bu(f, "BuOK"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a alteração?")});
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Consulta::texto(QStringLiteral("SELECT HISTORICO FROM MOVCONTAS")), QStringLiteral("luz"));

    // a cleared date is refused: the row would drop out of every list and balance
    env.dialogs.messages.clear();
    auto* data = child<MaskEdit>(&f, "EdData");
    // Emptied by keyboard, as a user would do it, so the clearing goes through the mask editing of
    // the box and not around it.
    Drive::focus(data);
    data->selectAll();
    Drive::key(data, Qt::Key_Backspace);
    Drive::click(bu(f, "BuOK"));
    // The date is checked before the question is asked: no confirmation appears and no answer had
    // to be queued.
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Informe a Data")});
    EXPECT_EQ(Consulta::texto(QStringLiteral("SELECT DTACONTA FROM MOVCONTAS")), QStringLiteral("2024-03-05 00:00:00"));

    env.dialogs.messages.clear();
    Drive::focus(data);
    data->selectAll();
    // Digits only, as the mask supplies the slashes: 06032024 becomes 06/03/2024 and is stored as
    // 2024-03-06.
    Drive::type(data, QStringLiteral("06032024"));
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuOK"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a alteração?")});
    EXPECT_FALSE(f.isVisible());
    // The cleared history is saved as an empty text and not as null, which would read '-', and the
    // amount is saved as 0.
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT HISTORICO, VLRSAIDA, DTACONTA FROM MOVCONTAS")),
              QStringList{QStringLiteral("|0|2024-03-06 00:00:00")});
}

// entrada and saida are the amounts the row holds on opening; existente tells a row already in the
// file from a new one, and it can change the answer for the same type and amounts.
struct CasoValor {
    int tipo;
    double entrada, saida;
    bool existente;
    MovimentosCaixa::Valor esperado;
};

// A plain TEST, as the rule is a function of its arguments and needs neither database nor form.
TEST(MovimentosCaixaValor, TheEditableAmountFollowsTheTypeAndOpensOnTheAmountHeld)
{
    using V = MovimentosCaixa::Valor;
    const CasoValor casos[] = {
        {1, 0, 0, false, V::Receita}, {2, 0, 0, false, V::Despesa},  {0, 0, 0, false, V::Receita},
        {0, 0, 5, false, V::Despesa}, {7, 0, 0, false, V::Nenhum},   {0, 0, 0, true, V::Receita},
        // the entry row of a transfer has type 2
        {2, 100, 0, true, V::Receita}, {1, 0, 100, true, V::Despesa}, {2, 0, 100, true, V::Despesa},
        {2, 100, 0, false, V::Despesa},
    };
    // For an existing row the amount held beats the type: type 2 with an entry of 100 opens on
    // Receita, whereas the same values on a new row give Despesa. On a new row types 1 and 2
    // decide by themselves, type 0 goes by the amount and falls back to Receita, and an unknown
    // type such as 7 opens neither.
    for (const CasoValor& c : casos)
        EXPECT_EQ(MovimentosCaixa::valorAoAbrir(c.tipo, Currency::fromDouble(c.entrada), Currency::fromDouble(c.saida),
                                                c.existente),
                  c.esperado)
            << c.tipo << " " << c.entrada << " " << c.saida;
}

// Checks the same rule on the form itself, where the box that is not in use is locked.
TEST_F(MovLancTest, TheAmountBoxesFollowTheTypeWhenOpenedAndWhenTheTypeChanges)
{
    const int zero = mov(0, 1, 1, "ajuste", 0, 0, "NULL");
    const int destino = mov(2, 2, 1, "transferência", 100, 0, "NULL");
    const int entrada = mov(1, 1, 1, "venda", 10, 0, "51");
    // Type 2 is passed for all three rows, yet each opens with the entry box editable: what the
    // row holds decides, not the tag given by the caller.
    TFrMovLanc& f = abre(2, zero);
    EXPECT_FALSE(ed(f, "EdReceita")->isReadOnly());
    EXPECT_TRUE(ed(f, "EdDespesa")->isReadOnly());
    // The locked box also gets a background of its own, so the user can see which amount is
    // editable.
    EXPECT_EQ(ed(f, "EdDespesa")->palette().color(QPalette::Base), QColor(255, 255, 225));
    f.close();
    abre(2, destino);
    EXPECT_FALSE(ed(f, "EdReceita")->isReadOnly());
    EXPECT_EQ(ed(f, "EdReceita")->text(), QStringLiteral("100,00"));
    f.close();
    abre(2, entrada);
    EXPECT_FALSE(ed(f, "EdReceita")->isReadOnly());
    // A type chosen by hand wins over the amount held. The row still has its entry of 10, but the
    // form switches to the exit box.
    escolhe(child<ValueCombo>(&f, "CbTipo"), 2);
    EXPECT_TRUE(ed(f, "EdReceita")->isReadOnly());
    EXPECT_FALSE(ed(f, "EdDespesa")->isReadOnly());
    // The box was locked when the form opened, so unlocking has to restore its focus policy too;
    // StrongFocus makes it reachable by both Tab and click.
    EXPECT_EQ(ed(f, "EdDespesa")->focusPolicy(), Qt::StrongFocus);
}

// The two rows of a transfer are independent once written: deleting the opened exit leaves
// register 2 with its entry of 100.
TEST_F(MovLancTest, DeletingOneRowOfATransferLeavesTheOther)
{
    const int saida = mov(2, 1, 1, "transferência", 0, 100, "NULL");
    mov(2, 2, 1, "transferência", 100, 0, "NULL");
    TFrMovLanc& f = abre(2, saida);
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuExcluir"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a exclusão do registro?")});
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT COD_CAIXA, VLRENTRADA FROM MOVCONTAS")),
              QStringList{QStringLiteral("2|100")});
}

// One amount is typed once and lands in VLRSAIDA of the source register and VLRENTRADA of the
// destination, with the opposite column null in each row. Everything else but the register is the
// same in both, and the account is null.
TEST_F(MovLancTest, ATransferWritesAnExitAndAnEntryWithTheSourceRowsData)
{
    TFrMovTransferencia& f = abreTransferencia();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("FrMovTransferencia"));
    EXPECT_FALSE(bu(f, "BuExcluir")->isEnabled());
    escolhe(child<ValueCombo>(&f, "CbCaixa"), 1);
    escolhe(child<ValueCombo>(&f, "CbCaixa2"), 2);
    digita(ed(f, "EdValor"), QStringLiteral("100"));
    digita(ed(f, "EdHistorico"), QStringLiteral("depósito"));
    digita(ed(f, "EdDocumento"), QStringLiteral("DOC 1"));
    digita(ed(f, "EdObs"), QStringLiteral("do caixa ao banco"));
    Drive::click(bu(f, "BuOK"));
    EXPECT_TRUE(env.dialogs.messages.empty()) << env.dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(movimentos(),
              (QStringList{QStringLiteral("2|1|1|depósito|DOC 1|-|100|do caixa ao banco|2024-03-08 00:00:00|2024-03-08 "
                                          "10:30:15|-"),
                           QStringLiteral("2|2|1|depósito|DOC 1|100|-|do caixa ao banco|2024-03-08 00:00:00|2024-03-08 "
                                          "10:30:15|-")}));
}

TEST_F(MovLancTest, ATransferIsRefusedInOrder)
{
    // A 0 for origem or destino leaves that box as it opened. As the form is reused between cases,
    // these cases also need both register boxes to open empty and not with the previous choice.
    const struct {
        int origem, destino;
        const char* valor;
        const char* historico;
        const char* texto;
        const char* foco;
    } casos[] = {
        {0, 2, "100", "x", "Informe o Caixa", "CbCaixa"},
        {1, 0, "100", "x", "Informe o Caixa", "CbCaixa2"},
        {1, 2, "100", "", "Informe o Histórico", "EdHistorico"},
        {1, 2, "0", "x", "Informe a Receita", "EdValor"},
        {1, 1, "100", "x", "A conta ou Origem de destino deve ser diferente", "CbCaixa"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        env.dialogs.messages.clear();
        TFrMovTransferencia& f = abreTransferencia();
        if (c.origem)
            escolhe(child<ValueCombo>(&f, "CbCaixa"), c.origem);
        if (c.destino)
            escolhe(child<ValueCombo>(&f, "CbCaixa2"), c.destino);
        digita(ed(f, "EdValor"), QString::fromLatin1(c.valor));
        digita(ed(f, "EdHistorico"), QString::fromLatin1(c.historico));
        Drive::click(bu(f, "BuOK"));
        EXPECT_EQ(env.dialogs.texts(), QStringList{QString::fromUtf8(c.texto)});
        Drive::settle();
        // The first two cases show the same text, so only the focus tells which of the two
        // registers was missing.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.foco));
        EXPECT_TRUE(movimentos().isEmpty());
        f.close();
    }
}

TEST_F(MovLancTest, ATransferIsAllOrNothingAndAFailureLeavesBothRowsNew)
{
    // the entry row fails after the exit row was written
    env.exec(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON MOVCONTAS WHEN NEW.VLRENTRADA > 0 "
                            "BEGIN SELECT RAISE(ABORT, 'falha de teste'); END"));
    TFrMovTransferencia& f = abreTransferencia();
    escolhe(child<ValueCombo>(&f, "CbCaixa"), 1);
    escolhe(child<ValueCombo>(&f, "CbCaixa2"), 2);
    digita(ed(f, "EdValor"), QStringLiteral("100"));
    digita(ed(f, "EdHistorico"), QStringLiteral("depósito"));
    // The exit row has a null VLRENTRADA, so the trigger's condition is not true and the row goes
    // in; the entry of 100 then aborts. RAISE(ABORT) undoes just the failing statement, so the
    // exit disappears only if the form rolls back the whole transaction.
    Drive::click(bu(f, "BuOK"));
    // An ASSERT, because the next line reads the first text by index.
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_TRUE(env.dialogs.texts()[0].contains(QStringLiteral("falha de teste"))) << env.dialogs.texts()[0].toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(movimentos().isEmpty());
    // Both records must be back to inserting. If the first one counted as saved, the next OK would
    // try to change a row that the rollback had removed.
    EXPECT_EQ(f.QrTbLanc.state(), TableRecord::State::Insert);
    EXPECT_EQ(f.QrTbLanc2.state(), TableRecord::State::Insert);
    // The second record no longer holds the amount, although the box still shows it; the next
    // attempt has to set it again.
    EXPECT_TRUE(f.QrTbLanc2.field(QStringLiteral("VLRENTRADA")).isNull());
    EXPECT_EQ(ed(f, "EdValor")->text(), QStringLiteral("100,00"));
    EXPECT_EQ(ed(f, "EdHistorico")->text(), QStringLiteral("depósito"));
    EXPECT_EQ(child<ValueCombo>(&f, "CbCaixa2")->value().toInt(), 2);

    // once the fault is gone the same transfer is written whole, once
    env.exec(QStringLiteral("DROP TRIGGER falha"));
    env.dialogs.messages.clear();
    // Nothing is typed again: the boxes and the two records left by the failure are enough.
    // Exactly two rows afterwards show that the first attempt left nothing behind.
    Drive::click(bu(f, "BuOK"));
    EXPECT_TRUE(env.dialogs.messages.empty());
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT COD_CAIXA, VLRENTRADA, VLRSAIDA FROM MOVCONTAS ORDER BY 1")),
              (QStringList{QStringLiteral("1|-|100"), QStringLiteral("2|100|-")}));
}

TEST_F(MovLancTest, TheCashBookOpensTheFormsAndReturnsToTheEditedRow)
{
    mov(1, 1, 1, "primeiro", 10, 0, "51");
    const int segundo = mov(2, 1, 1, "segundo", 0, 5, "15");
    auto& livro = Forms::get<TFrMovContas>();
    ScriptedForms::showAndActivate(livro);
    ASSERT_EQ(livro.CdLista.rowCount(), 2);
    auto* grade = child<DbGrid>(&livro, "RzDBGrid1");
    grade->setCurrentRecord(1);
    // Both start at -1 because 0 is a real tag, that of a new movement; if the form never opened,
    // the checks below would fail instead of passing by chance.
    int tag = -1, tipo = -1;
    // The handler is queued for the next form shown and runs inside the key press further down, so
    // it has to be registered first, and what it captures can be read only afterwards.
    forms.then([&](Form& m) {
        tag = m.Tag;
        tipo = child<ValueCombo>(&m, "CbTipo")->property("Tag").toInt();
        digita(ed(m, "EdHistorico"), QStringLiteral("segundo, corrigido"));
        env.dialogs.answer(Dlg::Yes);
        Drive::click(bu(m, "BuOK"));
    });
    Drive::focus(grade);
    Drive::key(grade, Qt::Key_E);
    EXPECT_EQ(tag, segundo);
    EXPECT_EQ(tipo, 2);
    // Saving lists the movements again, and the grid must come back to the edited row and not to
    // the top.
    EXPECT_EQ(grade->currentRecord(), 1);
    EXPECT_EQ(livro.CdLista.value(1, QStringLiteral("HISTORICO")).toString(), QStringLiteral("segundo, corrigido"));

    // "Entrada" opens a new entry and lists it afterwards
    forms.then([&](Form& m) {
        tipo = child<ValueCombo>(&m, "CbTipo")->property("Tag").toInt();
        tag = m.Tag;
        digita(ed(m, "EdHistorico"), QStringLiteral("terceiro"));
        digita(ed(m, "EdReceita"), QStringLiteral("7"));
        Drive::click(bu(m, "BuOK"));
    });
    Drive::click(child<QPushButton>(&livro, "BuEntrada"));
    EXPECT_EQ(tipo, 1);
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(livro.CdLista.rowCount(), 3);
    // The list was refreshed along with its totals: the entry of 10 plus the new 7 gives 17.
    EXPECT_EQ(child<QLineEdit>(&livro, "EdTotalReceita")->text(), QStringLiteral("R$ 17,00"));
}

TEST_F(MovLancTest, TheAccountButtonOpensTheChartAndTheTreeShowsANewAccount)
{
    TFrMovLanc& f = abre(2);
    arvore(f)->escolher(15);
    // Two forms open one inside the other, so the handlers are nested: the one for the detail form
    // is queued while the chart list is showing, just before the click that opens it.
    forms.then([&](Form& lista) {
        auto& l = static_cast<TFrCadPlanoConta&>(lista);
        // The current account becomes the parent of the new one: with 3.1.06 selected, the account
        // created gets the code 3.1.06.01.
        child<DbGrid>(&l, "DBGrid1")->setCurrentRecord(l.CdCDC.locate(QStringLiteral("MASC_CDC"), QStringLiteral("3.1.06")));
        forms.then([&](Form& d) {
            digita(ed(d, "EdDescricao"), QStringLiteral("Doações"));
            Drive::click(bu(d, "BuOK"));
        });
        Drive::click(bu(l, "BuNova"));
    });
    Drive::click(child<QToolButton>(&f, "RzBitBtn1"));
    EXPECT_EQ(forms.shown, (QStringList{QStringLiteral("FrCadPlanoConta"), QStringLiteral("FrCadPlanoContaDetalhe")}));
    EXPECT_FALSE(Forms::exists<TFrCadPlanoConta>());   // the list frees itself
    const int nova = Consulta::valor(QStringLiteral("SELECT COD_CDC FROM PLANOCONTAS WHERE MASC_CDC = '3.1.06.01'")).toInt();
    // Looked up by key in the tree of the form that stayed open, which shows that it was filled
    // again after the chart closed.
    EXPECT_EQ(arvore(f)->textoDe(nova), QStringLiteral("Doações - 3.1.06.01"));
    EXPECT_EQ(f.GetCodPlanoConta(), 15);   // the choice stays
}

TEST_F(MovLancTest, ANewMovementIsDatedTodayAlsoWhereMidnightIsSkipped)
{
    // In this zone clocks went from 00:00 straight to 01:00 on 4 November 2018, so that day has no
    // local midnight. A date built as local midnight would be invalid or moved, yet the row must
    // still hold 2018-11-04 00:00:00.
    FusoHorario fuso("America/Sao_Paulo");
    relogio.set(QDate(2018, 11, 4), QTime(9, 0));
    TFrMovLanc& f = abre(1);
    EXPECT_EQ(child<MaskEdit>(&f, "EdData")->text(), QStringLiteral("04/11/2018"));
    digita(ed(f, "EdHistorico"), QStringLiteral("venda"));
    digita(ed(f, "EdReceita"), QStringLiteral("10"));
    Drive::click(bu(f, "BuOK"));
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT DTACONTA, Dthora FROM MOVCONTAS")),
              QStringList{QStringLiteral("2018-11-04 00:00:00|2018-11-04 09:00:00")});
}

} // namespace
