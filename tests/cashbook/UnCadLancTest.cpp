// The payable entry form and its batch form against a small database: the
// checks of a new entry, instalments at each period, the cheque mode, the copy
// for the next cheque, the paid flag and its date, changes and deletion.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "Digitar.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/UnCadLanc.h"
#include "cashbook/UnLancLote.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QCoreApplication>
#include <gtest/gtest.h>

// GoogleTest finds this printer by argument-dependent lookup, and QString lives in the global
// namespace, so the function has to stay outside the unnamed namespace below. With it a failed
// EXPECT_EQ prints readable text instead of a dump of the string's contents.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

using Drive::child;
using Drive::escolhe;

namespace {

// Replaces a field's content through key events, as a user would. Select all plus Backspace
// empties the field first, so an empty texto is the way to clear it, and text left from an earlier
// entry cannot mix with the new one.
void digita(QLineEdit* e, const QString& texto)
{
    Drive::focus(e);
    e->selectAll();
    Drive::key(e, Qt::Key_Backspace);
    if (!texto.isEmpty())
        Drive::type(e, texto);
    // Qt emits this signal on Return or when the focus leaves. Neither happens here, so it is sent
    // by hand to run whatever the form does at the end of an edit.
    emit e->editingFinished();
}

// GoogleTest builds a new fixture for each test, so rows and answers do not carry over through
// env. The members are built in the order they are declared and destroyed in reverse, and SetUp
// runs after them.
class CadLanc : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        env.dm().CodUsu = QStringLiteral("1");
        // The two rows differ in ID_CAT: client 7 with category 2 has to appear among the
        // suppliers, and client 8 with category 1 must not.
        env.exec("INSERT INTO Cliente (cod_cli, nome, ID_CAT) VALUES (7, 'Fornecedor X', 2), (8, 'Cliente Y', 1)");
        env.exec("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (2, 'Balcão')");
        env.exec("INSERT INTO BANCO (COD_BAN, DESC_BAN) VALUES ('001', 'Banco do Brasil')");
    }
    // Opens the entry form; id 0 starts a new entry and another id loads that row for a change.
    // Forms::get hands back the same form on later calls, so the id and vRepetir are set again
    // before it is shown, and a reference from an earlier call stays usable.
    TFrCadLanc& abre(int id = 0)
    {
        auto& f = Forms::get<TFrCadLanc>();
        f.IdLancamento = id;
        f.vRepetir = false;
        ScriptedForms::showAndActivate(f);
        return f;
    }
    static QLineEdit* edit(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
    static QPushButton* botao(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    // the fields of a new entry that every check asks for
    void preenche(TFrCadLanc& f, int pgto, const QString& venc, const QString& valor)
    {
        // The form of payment comes first because it decides which panel is visible: 3 shows the
        // cheque panel, 2 the document panel. The date and value fields differ between the two,
        // and a hidden field cannot take the focus that typing needs.
        escolhe(child<ValueCombo>(&f, "DBLookupTipoDocumento"), pgto);
        escolhe(child<ValueCombo>(&f, "DBLookupFornecedor"), 7);
        escolhe(child<ValueCombo>(&f, "DBLookupOrigem"), 2);
        digita(edit(f, "DBEdDs"), QStringLiteral("Aluguel"));
        // A cheque entry gets no document number here, since the saved row takes the cheque number
        // for it. The other forms of payment need one typed, or OK stops with a message.
        if (pgto == 3) {
            digita(child<MaskEdit>(&f, "DBEditVencimentoCheque"), venc);
            digita(edit(f, "DBEdValorCheque"), valor);
        } else {
            digita(child<MaskEdit>(&f, "DBEditVencimentoTitulo"), venc);
            digita(edit(f, "DBEdValor"), valor);
            digita(edit(f, "DBEdNumDocumento"), QStringLiteral("NF-10"));
        }
    }
    // Call it after preenche with form of payment 3, when the cheque panel is visible. Several
    // values are typed differently from how they are stored: bank 1 becomes 001, and CPF and CNPJ
    // lose their dots, slash and dash.
    void cheque(TFrCadLanc& f, const QString& numero)
    {
        digita(edit(f, "DBEdBanco"), QStringLiteral("1"));
        digita(edit(f, "DBEditAgencia"), QStringLiteral("0012"));
        digita(edit(f, "DBEditConta"), QStringLiteral("555-1"));
        digita(edit(f, "DBEditCheque"), numero);
        digita(edit(f, "DBEdit5"), QStringLiteral("Maria"));
        digita(edit(f, "DBEdit7"), QStringLiteral("123.456.789-09"));
        digita(edit(f, "DBEdit8"), QStringLiteral("11.222.333/0001-81"));
    }
    static QStringList lancamentos()
    {
        // Each row becomes one string with its columns joined by a bar, for example
        // 1|4|2025-01-31|250.1|NF-10|-|5|N for the first of four instalments in batch 5. A null
        // cheque reads as a dash, and substr cuts the time off the due date. The order is that of
        // insertion.
        return Consulta::linhas(QStringLiteral(
            "SELECT NR_PARCELA, NR_PARCELAS, substr(DT_VENCIMENTO, 1, 10), VALOR, NRO_DOCUMENTO, ifnull(Cheque, '-'), "
            "ID_LOTE, IN_PAGO FROM LANCAMENTOS ORDER BY ID_LANCAMENTO"));
    }
    // The batch id is only known after saving, so tests read it back to build their expected rows.
    // It is meaningful while the table holds a single batch; with no batch max gives null, which
    // becomes 0.
    static int lote() { return Consulta::valor(QStringLiteral("SELECT max(ID_LOTE) FROM LANCAMENTOS")).toInt(); }

    // Declared first, so the fixed time is already in force while env and forms are built. The
    // expected default due date of 20/01/2025 and the payment stamp 2025-01-20 14:30:05 both come
    // from it.
    ScopedClock relogio{QDate(2025, 1, 20), QTime(14, 30, 5)};
    TestEnv env;
    ScriptedForms forms;
};

TEST_F(CadLanc, ANewEntryOpensWithItsDefaults)
{
    TFrCadLanc& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Novo Lançamento"));
    EXPECT_FALSE(botao(f, "BuExcluir")->isEnabled());
    EXPECT_EQ(child<QComboBox>(&f, "CbRepete")->currentText(), QStringLiteral("Não se repete"));
    EXPECT_EQ(f.QrTbLanc.field(QStringLiteral("IN_PAGO")).asString(), QStringLiteral("N"));
    // The default is checked twice, in the record as a date and in the mask field as the text
    // 20/01/2025, so a default that reaches the record but not the screen also fails.
    EXPECT_EQ(f.QrTbLanc.field(QStringLiteral("DT_VENCIMENTO")).asDate(), QDate(2025, 1, 20));
    EXPECT_EQ(child<MaskEdit>(&f, "DBEditVencimentoTitulo")->editText(), QStringLiteral("20/01/2025"));
    EXPECT_TRUE(child<QWidget>(&f, "PanelDocumento")->isVisible());
    EXPECT_FALSE(child<QWidget>(&f, "PanelCheque")->isVisible());
    // the supplier list holds only suppliers
    auto* forn = child<ValueCombo>(&f, "DBLookupFornecedor");
    // A value missing from the list gives a negative index, so these two lines ask for presence
    // and absence.
    EXPECT_GE(forn->indexOfValue(7), 0);
    EXPECT_LT(forn->indexOfValue(8), 0);
    escolhe(child<ValueCombo>(&f, "DBLookupTipoDocumento"), 3);
    EXPECT_TRUE(child<QWidget>(&f, "PanelCheque")->isVisible());
    EXPECT_FALSE(child<QWidget>(&f, "PanelDocumento")->isVisible());
    EXPECT_TRUE(child<QWidget>(&f, "CbChequeMesmoCorrentista")->isVisible());
    f.reject();
}

// Each case fills in a complete entry and then spoils one thing, so the message can only come from
// that one check. The two limits are tested just outside their range: 0 instead of 1, and 361
// instead of 360.
TEST_F(CadLanc, TheChecksOfANewEntryStopAtTheFirstMissingField)
{
    struct Caso {
        const char* falta;
        const char* mensagem;
    } casos[] = {{"VALOR", "Informe o valor"},
                 {"NRO_DOCUMENTO", "Informe o Número do Documento"},
                 {"DS_LANCAMENTO", "Informe a descrição"},
                 {"COD_ORI", "Informe a Origem"},
                 {"COD_CLI", "Informe o Fornecedor"},
                 {"NR_PARCELA0", "A parcela deve ser 1 ou maior"},
                 {"NR_PARCELAS361", "O número de parcelas não pode passar de 360"}};
    for (const Caso& c : casos) {
        TFrCadLanc& f = abre();
        preenche(f, 2, QStringLiteral("31/01/2025"), QStringLiteral("100,00"));
        const QString falta = QLatin1String(c.falta);
        // NR_PARCELA0 and NR_PARCELAS361 are case names, not columns: the digits at the end are
        // the bad value to set. The other names are real columns and are set to null.
        if (falta == QLatin1String("NR_PARCELA0"))
            f.QrTbLanc.setField(QStringLiteral("NR_PARCELA"), 0);
        else if (falta == QLatin1String("NR_PARCELAS361"))
            f.QrTbLanc.setField(QStringLiteral("NR_PARCELAS"), 361);
        else
            f.QrTbLanc.setField(falta, QVariant());
        // Cleared just before the click, so that only messages raised by OK are compared.
        env.dialogs.messages.clear();
        Drive::click(botao(f, "BuOK"));
        // Comparing with a list of one text also proves that checking stopped there, since a
        // second message would make the lists differ.
        EXPECT_EQ(env.dialogs.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.falta;
        EXPECT_TRUE(f.isVisible()) << c.falta;
        f.reject();
    }
    // One count after the loop covers all the cases: a row saved by one of the refused entries
    // would still be there.
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM LANCAMENTOS")).toInt(), 0);
}

TEST_F(CadLanc, ChoosingAFormOfPaymentNeverShrinksTheFormBelowItsOwnSize)
{
    // Taken before abre, because showing the form may already change its size. It is the lower
    // bound for each later check.
    const QSize proprio = Forms::get<TFrCadLanc>().size();   // as laid out, before it is shown
    TFrCadLanc& f = abre();
    EXPECT_GE(f.height(), proprio.height());
    // The order makes the form go from the document panel to the cheque panel and back, so a size
    // lost while switching in either direction is noticed.
    for (int pgto : {4, 3, 4, 2}) {   // boleto, cheque, boleto, cash
        escolhe(child<ValueCombo>(&f, "DBLookupTipoDocumento"), pgto);
        // Qt posts layout requests as events, so without this the sizes could be read before the
        // new panel has been laid out.
        QCoreApplication::processEvents();
        EXPECT_GE(f.width(), proprio.width()) << pgto;
        EXPECT_GE(f.height(), proprio.height()) << pgto;
        EXPECT_GE(f.height(), f.minimumSizeHint().height()) << pgto;   // what it shows fits
    }
    f.reject();
}

// The cases separate the rules for a cheque number: empty, too short with five digits, and six
// characters with a letter among them. In the third case the number is valid, so only repeating
// together with copying can be refused. In the last one 999999 with three instalments would end at
// 1000001, which no longer fits in six digits.
TEST_F(CadLanc, ChequeChecksAndTheCombinationOfRepeatAndCopy)
{
    struct Caso {
        const char* numero;
        int repete, copia;
        const char* mensagem;
    } casos[] = {{"", 0, 0, "Informe o número do Cheque"},
                 {"12345", 0, 0, "Informe o número do Cheque com 6 dígitos"},
                 {"000120", 3, 1,
                  "A combinação de repete e mesmo correntista não é possível, \r repete criar automaticamente os "
                  "próximos registros  \r enquanto mesmo correntista vai lançando novo registro como uma cópia"},
                 {"12a456", 3, 0, "Informe o número do Cheque com 6 dígitos"},
                 {"999999", 3, 0, "O número do último cheque passaria de 999999"}};
    for (const Caso& c : casos) {
        TFrCadLanc& f = abre();
        preenche(f, 3, QStringLiteral("31/01/2025"), QStringLiteral("100,00"));
        cheque(f, QLatin1String(c.numero));
        // Three instalments are set on the record for each case; the check on the last number
        // needs more than one to go past 999999.
        f.QrTbLanc.setField(QStringLiteral("NR_PARCELAS"), 3);
        child<QComboBox>(&f, "CbRepete")->setCurrentIndex(c.repete);
        child<QComboBox>(&f, "CbChequeMesmoCorrentista")->setCurrentIndex(c.copia);
        env.dialogs.messages.clear();
        Drive::click(botao(f, "BuOK"));
        EXPECT_EQ(env.dialogs.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.numero;
        f.reject();
    }
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM LANCAMENTOS")).toInt(), 0);
}

TEST_F(CadLanc, MonthlyInstalmentsFromTheLastDayOfJanuaryInOneBatch)
{
    TFrCadLanc& f = abre();
    // The 31st is chosen because February has no such day. The due dates must be 28/02 and then
    // 31/03 again, which holds only if each one is counted from the first date; adding a month to
    // the previous one would give 28/03.
    preenche(f, 2, QStringLiteral("31/01/2025"), QStringLiteral("250,10"));
    digita(edit(f, "DBEdParcelas"), QStringLiteral("4"));
    child<QComboBox>(&f, "CbRepete")->setCurrentText(QStringLiteral("Sim, Mensalmente"));
    QStringList vistos;
    // The script is queued before the click because the batch form opens and is answered while
    // that click is still being handled. It reads the grid first, as its OK closes the form.
    forms.then([&](Form& l) {
        auto* g = child<QTableWidget>(&l, "DBGrid1");
        for (int r = 0; r < g->rowCount(); ++r)
            vistos << g->item(r, 0)->text() + QLatin1Char(' ') + g->item(r, 2)->text() + QLatin1Char(' ') +
                          g->item(r, 3)->text();
        Drive::click(child<QPushButton>(&l, "BuOK"));
    });
    Drive::click(botao(f, "BuOK"));
    EXPECT_EQ(vistos, (QStringList{"1 31/01/2025 250,10", "2 28/02/2025 250,10", "3 31/03/2025 250,10",
                                   "4 30/04/2025 250,10"}));
    // Read from the database after saving, since the four expected rows must share one batch id
    // that is not known beforehand.
    const QString b = QString::number(lote());
    EXPECT_EQ(lancamentos(), (QStringList{"1|4|2025-01-31|250.1|NF-10|-|" + b + "|N",
                                          "2|4|2025-02-28|250.1|NF-10|-|" + b + "|N",
                                          "3|4|2025-03-31|250.1|NF-10|-|" + b + "|N",
                                          "4|4|2025-04-30|250.1|NF-10|-|" + b + "|N"}));
    // the form stays on the saved entry; OK closes it and writes nothing more
    EXPECT_TRUE(f.isVisible());
    Drive::click(botao(f, "BuOK"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(lancamentos().size(), 4);
    // The second OK must not open the batch form again, so its name may appear only once.
    EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrLancLote")});
}

TEST_F(CadLanc, AFailedInstalmentLeavesNeitherEntryNorBatchAndTheEntryAsTyped)
{
    // The trigger fails on the third instalment, when two rows are already in. RAISE(ABORT) undoes
    // only the failing statement in SQLite, so a count of zero afterwards means the form itself
    // rolled the earlier rows back.
    env.exec("CREATE TRIGGER falha BEFORE INSERT ON LANCAMENTOS WHEN NEW.NR_PARCELA = 3 "
             "BEGIN SELECT RAISE(ABORT, 'falhou'); END");
    TFrCadLanc& f = abre();
    preenche(f, 2, QStringLiteral("31/01/2025"), QStringLiteral("250,10"));
    digita(edit(f, "DBEdParcelas"), QStringLiteral("4"));
    child<QComboBox>(&f, "CbRepete")->setCurrentText(QStringLiteral("Sim, Mensalmente"));
    Drive::click(botao(f, "BuOK"));
    EXPECT_EQ(env.dialogs.messages.size(), 1u);   // the database's error
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM LANCAMENTOS")).toInt(), 0);
    // The batch form is for instalments that were saved, so after the failure it must not have
    // been opened.
    EXPECT_TRUE(forms.shown.isEmpty());
    EXPECT_TRUE(f.isVisible());
    // The record must still be in insert state with its typed values. Otherwise the next OK would
    // not add the entry again with its four instalments.
    EXPECT_EQ(f.QrTbLanc.state(), TableRecord::State::Insert);
    EXPECT_EQ(f.QrTbLanc.field(QStringLiteral("DS_LANCAMENTO")).asString(), QStringLiteral("Aluguel"));
    EXPECT_EQ(f.QrTbLanc.field(QStringLiteral("NR_PARCELAS")).asInteger(), 4);
    // once the fault is gone the same entry saves with all its instalments
    env.exec("DROP TRIGGER falha");
    // Removes the database error from the first attempt, so that the empty list below speaks for
    // the second one.
    env.dialogs.messages.clear();
    forms.then([](Form& l) { Drive::click(child<QPushButton>(&l, "BuOK")); });
    Drive::click(botao(f, "BuOK"));
    EXPECT_TRUE(env.dialogs.messages.empty());
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM LANCAMENTOS WHERE ID_LOTE IS NOT NULL")).toInt(), 4);
    // The first OK left the saved entry on screen; this one closes it.
    Drive::click(botao(f, "BuOK"));
}

// The three cases share the first date 10/05/2025 and differ in the step: a year, seven days, or
// no step at all for a single instalment, which must still open the batch form with one row.
TEST_F(CadLanc, YearlyWeeklyAndOneInstalment)
{
    struct Caso {
        const char* item;
        int parcelas;
        QStringList datas;
    } casos[] = {{"Sim, Anualmente", 3, {"2025-05-10", "2026-05-10", "2027-05-10"}},
                 {"Sim, Semanalmente", 3, {"2025-05-10", "2025-05-17", "2025-05-24"}},
                 {"Sim, Mensalmente", 1, {"2025-05-10"}}};
    for (const Caso& c : casos) {
        // The queries below count the whole table, so rows of the previous case have to go first.
        env.exec("DELETE FROM LANCAMENTOS");
        TFrCadLanc& f = abre();
        preenche(f, 2, QStringLiteral("10/05/2025"), QStringLiteral("10,00"));
        digita(edit(f, "DBEdParcelas"), QString::number(c.parcelas));
        child<QComboBox>(&f, "CbRepete")->setCurrentText(QString::fromUtf8(c.item));
        // Starts at -1, which no grid can return, so a batch form that never opened fails the
        // comparison instead of passing by chance.
        int linhas = -1;
        forms.then([&](Form& l) {
            linhas = child<QTableWidget>(&l, "DBGrid1")->rowCount();
            Drive::click(child<QPushButton>(&l, "BuOK"));
        });
        Drive::click(botao(f, "BuOK"));
        EXPECT_EQ(linhas, c.parcelas) << c.item;
        EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT substr(DT_VENCIMENTO, 1, 10) FROM LANCAMENTOS ORDER BY "
                                                  "NR_PARCELA")),
                  c.datas)
            << c.item;
        EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(DISTINCT ID_LOTE) FROM LANCAMENTOS")).toInt(), 1);
        // the batch is named by its first entry, also when it has one instalment
        EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM LANCAMENTOS WHERE ID_LOTE = "
                                                 "(SELECT min(ID_LANCAMENTO) FROM LANCAMENTOS)")).toInt(),
                  c.parcelas)
            << c.item;
        // Closes the form that stayed open on the saved entry, so the next case starts from a
        // closed one.
        Drive::click(botao(f, "BuOK"));
    }
}

TEST_F(CadLanc, ChequeInstalmentsStoreDigitsAndNextNumbers)
{
    TFrCadLanc& f = abre();
    preenche(f, 3, QStringLiteral("10/05/2025"), QStringLiteral("80,00"));
    cheque(f, QStringLiteral("000120"));
    EXPECT_EQ(child<QLineEdit>(&f, "EdDescBan")->text(), QStringLiteral("Banco do Brasil"));
    digita(edit(f, "DBEdParcelas"), QStringLiteral("3"));
    child<QComboBox>(&f, "CbRepete")->setCurrentText(QStringLiteral("Sim, Mensalmente"));
    forms.then([&](Form& l) {
        // a document number changed in the grid goes back to the cheque on OK
        auto* g = child<QTableWidget>(&l, "DBGrid1");
        // Moving the current cell away from row 1 is what makes the grid write the changed text.
        // The count that follows is taken before OK, so it shows that the change had reached the
        // table by then.
        g->setCurrentCell(1, 1);
        g->item(1, 1)->setText(QStringLiteral("outro"));
        g->setCurrentCell(0, 1);
        EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM LANCAMENTOS WHERE NRO_DOCUMENTO = 'outro'"))
                      .toInt(),
                  1);
        Drive::click(child<QPushButton>(&l, "BuOK"));
    });
    Drive::click(botao(f, "BuOK"));
    // The second row must show 000121 in both columns, although its document number was briefly
    // outro. The numbers rise by one with their leading zeros kept: 000120, 000121, 000122.
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT Cheque, NRO_DOCUMENTO, Banco, CPF, CNPJ, substr(DT_VENCIMENTO, 1, "
                                              "10) FROM LANCAMENTOS ORDER BY NR_PARCELA")),
              (QStringList{"000120|000120|001|12345678909|11222333000181|2025-05-10",
                           "000121|000121|001|12345678909|11222333000181|2025-06-10",
                           "000122|000122|001|12345678909|11222333000181|2025-07-10"}));
    f.reject();
}

// With the copy chosen, OK saves the entry and leaves the form on a new one for the next cheque.
// Bank, date and value are kept, the cheque number is emptied, and the instalment goes from 1 to
// 2.
TEST_F(CadLanc, TheCopyForTheNextChequeKeepsDateAndValueAndRaisesTheInstalment)
{
    TFrCadLanc& f = abre();
    preenche(f, 3, QStringLiteral("10/05/2025"), QStringLiteral("80,00"));
    cheque(f, QStringLiteral("000120"));
    digita(edit(f, "DBEdParcelas"), QStringLiteral("2"));
    child<QComboBox>(&f, "CbChequeMesmoCorrentista")->setCurrentIndex(1);
    Drive::click(botao(f, "BuOK"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Novo Lançamento"));
    EXPECT_EQ(f.QrTbLanc.state(), TableRecord::State::Insert);
    EXPECT_EQ(f.QrTbLanc.field(QStringLiteral("NR_PARCELA")).asInteger(), 2);
    // The number has to be typed anew for each cheque; a copied one would store the same cheque
    // twice.
    EXPECT_TRUE(f.QrTbLanc.field(QStringLiteral("Cheque")).isNull());
    EXPECT_EQ(f.QrTbLanc.field(QStringLiteral("Banco")).asString(), QStringLiteral("001"));
    EXPECT_EQ(f.QrTbLanc.field(QStringLiteral("DT_VENCIMENTO")).asDate(), QDate(2025, 5, 10));
    EXPECT_EQ(f.QrTbLanc.field(QStringLiteral("VALOR")).asCurrency(), Currency(80));
    // the second copy stays at the last instalment and keeps the batch
    digita(edit(f, "DBEditCheque"), QStringLiteral("000121"));
    // Chosen again for the second copy. The third OK is pressed without choosing it, and there the
    // form closes instead of offering another entry.
    child<QComboBox>(&f, "CbChequeMesmoCorrentista")->setCurrentIndex(1);
    Drive::click(botao(f, "BuOK"));
    // The instalment was already 2 of 2, so it stays there rather than becoming 3 of 2.
    EXPECT_EQ(f.QrTbLanc.field(QStringLiteral("NR_PARCELA")).asInteger(), 2);
    digita(edit(f, "DBEditCheque"), QStringLiteral("000122"));
    Drive::click(botao(f, "BuOK"));
    EXPECT_FALSE(f.isVisible());
    const QString b = QString::number(lote());
    // The replacement turns the final dash of the third row into N, so all three rows are expected
    // as not paid. The dates are untouched, because their dashes do not follow a bar.
    EXPECT_EQ(lancamentos(), (QStringList{"1|2|2025-05-10|80|000120|000120|" + b + "|N",
                                          "2|2|2025-05-10|80|000121|000121|" + b + "|N",
                                          "2|2|2025-05-10|80|000122|000122|" + b + "|-"}
                                  .replaceInStrings(QStringLiteral("|-"), QStringLiteral("|N"))));
    // Copies share a batch id like instalments do, but they are entered one by one, so the batch
    // form is not shown for them.
    EXPECT_TRUE(forms.shown.isEmpty());
}

// Follows one row through its life: saved as paid, opened unchanged, set to not paid, paid again,
// and finally deleted. Each step relies on the state left by the one before, so their order
// matters.
TEST_F(CadLanc, APaidNewEntryGetsItsDateAndAChangeBringsFlagAndDateIntoStep)
{
    TFrCadLanc& f = abre();
    preenche(f, 2, QStringLiteral("10/05/2025"), QStringLiteral("10,00"));
    escolhe(child<ValueCombo>(&f, "DBComboBoxPago"), QStringLiteral("S"));
    Drive::click(botao(f, "BuOK"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Consulta::texto(QStringLiteral("SELECT DT_PAGAMENTO FROM LANCAMENTOS")), QStringLiteral("2025-01-20 14:30:05"));
    const int id = Consulta::valor(QStringLiteral("SELECT ID_LANCAMENTO FROM LANCAMENTOS")).toInt();

    // not changed: closes without a question
    TFrCadLanc& g = abre(id);
    EXPECT_EQ(g.windowTitle(), QStringLiteral("Editando Documento Número: NF-10"));
    // Repeating creates further instalments, which is offered for a new entry only.
    EXPECT_FALSE(child<QWidget>(&g, "CbRepete")->isVisible());
    env.dialogs.messages.clear();
    Drive::click(botao(g, "BuOK"));
    EXPECT_FALSE(g.isVisible());
    EXPECT_TRUE(env.dialogs.messages.empty());

    // set not paid: the date goes; an empty description is saved (no checks on a change)
    Clock::set(QDate(2025, 2, 1), QTime(8, 0));
    // The result is dropped because g already refers to this form, which is now loaded again with
    // the row from the database.
    abre(id);
    escolhe(child<ValueCombo>(&g, "DBComboBoxPago"), QStringLiteral("N"));
    digita(edit(g, "DBEdDs"), QString());
    // The answer is queued before the click, since the question is asked and answered while the
    // click is being handled.
    env.dialogs.answer(Dlg::Yes);
    Drive::click(botao(g, "BuOK"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a alteração?")});
    // The row ends with nothing after the last bar: the cleared description is stored as an empty
    // string, as a null would read as a dash. The null payment date does show as one.
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT IN_PAGO, ifnull(DT_PAGAMENTO, '-'), DT_ALTERACAO, "
                                              "ifnull(DS_LANCAMENTO, '-') FROM LANCAMENTOS")),
              QStringList{QStringLiteral("N|-|2025-02-01 08:00:00|")});

    // paid again without a date: the date is now
    abre(id);
    escolhe(child<ValueCombo>(&g, "DBComboBoxPago"), QStringLiteral("S"));
    env.dialogs.answer(Dlg::Yes);
    Drive::click(botao(g, "BuOK"));
    EXPECT_EQ(Consulta::texto(QStringLiteral("SELECT DT_PAGAMENTO FROM LANCAMENTOS")), QStringLiteral("2025-02-01 08:00:00"));

    // No keeps the entry in edit; delete after Yes
    abre(id);
    digita(edit(g, "DBEdObs"), QStringLiteral("x"));
    env.dialogs.answer(Dlg::No);
    Drive::click(botao(g, "BuOK"));
    EXPECT_TRUE(g.isVisible());
    // Refusing the question must leave the change pending, neither saved nor discarded, so the
    // user can go on editing.
    EXPECT_EQ(g.QrTbLanc.state(), TableRecord::State::Edit);
    env.dialogs.answer(Dlg::Yes);
    Drive::click(botao(g, "BuExcluir"));
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM LANCAMENTOS")).toInt(), 0);
}

TEST_F(CadLanc, ANewSupplierComesFromTheClientForm)
{
    // A bare form takes the place of the real client form, so the test covers only what the two
    // forms exchange: the caller's name going in and the chosen client's id coming back.
    struct ClienteSubstituto : Form {
        ClienteSubstituto() { setObjectName(QStringLiteral("FrCliente")); }
    };
    // The registration outlives this test, so the former factory is kept and put back at the end;
    // otherwise later tests in the same run would get the bare form.
    const Forms::Factory anterior = Forms::factory(QStringLiteral("TFrCliente"));
    Forms::registerClass(QStringLiteral("TFrCliente"), [] { return new ClienteSubstituto; });
    TFrCadLanc& f = abre();
    QString quem;
    // Plays the user's part while the client form is open: it stores supplier 9 and leaves that id
    // in Tag, from which the entry form takes its new COD_CLI.
    forms.then([&](Form& c) {
        quem = c.QuemChamou;
        env.exec("INSERT INTO Cliente (cod_cli, nome, ID_CAT) VALUES (9, 'Novo Fornecedor', 2)");
        c.Tag = 9;
    });
    child<QAbstractButton>(&f, "BuNovoFornecedor")->click();
    EXPECT_EQ(quem, QStringLiteral("Lancamento"));
    EXPECT_EQ(f.QrTbLanc.field(QStringLiteral("COD_CLI")).asInteger(), 9);
    // The supplier was added after the list had been filled, so the name can only appear if the
    // list is read again on return.
    EXPECT_EQ(child<ValueCombo>(&f, "DBLookupFornecedor")->currentText(), QStringLiteral("Novo Fornecedor"));
    f.reject();
    Forms::registerClass(QStringLiteral("TFrCliente"), anterior);
}

} // namespace
