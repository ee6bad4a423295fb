/*
 * Tests the form that turns the cheques of one deposit into a fixed-width remittance file,
 * checking what is shown, the agreement table, the remembered key and the bytes on disk. The
 * fixture fills the tables and fixes the clock; a test then queues a script, shows the form
 * modally, and the script works on the form while it is open. Values copied out to locals are
 * checked after the form closes, along with the dialogs recorded in env. The script has to be
 * queued first, because the modal call does not return until the form is done.
 */
#include "Consultas.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/MemTableModel.h"
#include "base/ui/DbGrid.h"
#include "base/ui/ValueCombo.h"
#include "BancoAtualizado.h"
#include "portfolio/UnRemessaCustodia.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using Consulta::linhas;
using Consulta::texto;
using Drive::child;

// This day is also written out by hand in the LogCheque rows and in the MVTO1503 file name, so
// changing it means changing those too.
const QDate Hoje(2024, 3, 15);

// Holds the data, clock and form driving shared by the tests. The expected lists, totals and codes
// below all follow from the rows inserted here.
class RemessaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // Codes 1 and 3 leave a gap at 2, which shows how the next code is chosen, and the
        // trailing space in "Zeta Ltda " shows that names are trimmed for display.
        env.exec("INSERT INTO Convenio (COD_CON, COD_BAN, NOME, AGENCIA, AGENCIADV, CONTA, CONTADV) VALUES "
                 "(3, '748', 'Zeta Ltda ', 101, '2', 12345, '6'), (1, '748', 'Alfa', 202, 'X', 999, '0')");
        // Cheque 2 has neither CPF nor CNPJ, and its one-digit bank has to be padded in the file.
        // Cheque 3 goes to situation 3, so a deposit for situation 2 leaves it out.
        env.exec("INSERT INTO Cheque (id, Banco, Agencia, Conta, Cheque, Vencimento, Valor, Nome, cod_sit, CPF, CNPJ, "
                 "FComp, FTipificacao) VALUES "
                 "(1, '748', '0101', '0187480101', '000123', '2024-04-10 00:00:00', 1234.56, 'Beto', 2, "
                 "'123.456.789-09', NULL, '018', '5'), "
                 "(2, '1', '0202', '22222', '000456', '2024-04-01 00:00:00', 100, 'Ana', 2, NULL, NULL, '018', '5'), "
                 "(3, '237', '0303', '33333', '000789', '2024-04-01 00:00:00', 50, 'Caio', 2, NULL, "
                 "'12.345.678/0001-90', '018', '5')");
        // cheque 2 moved twice today to 2; 3 today to another situation; 1 yesterday and today
        env.exec("INSERT INTO LogCheque (ID_CHEQUE, COD_SIT_ORIGEM, COD_SIT_DESTINO, DataDeposito, COD_OPERACAO) VALUES "
                 "(1, 1, 2, '2024-03-15 00:00:00', 5), (2, 1, 2, '2024-03-15 00:00:00', 5), "
                 "(2, 3, 2, '2024-03-15 00:00:00', 6), (3, 1, 3, '2024-03-15 00:00:00', 6), "
                 "(1, 1, 2, '2024-03-14 00:00:00', 4)");
    }

    // Sets the deposit date and target situation before showing, since the cheque list is loaded
    // from them on show. It blocks until the form closes, so scripts may capture the caller's
    // locals by reference.
    void abre(std::function<void(TFrRemessaCustodia&)> script, QDate dia = Hoje, int sit = 2)
    {
        TFrRemessaCustodia& f = Forms::get<TFrRemessaCustodia>();
        f.DataDeposito = dia;
        f.COD_SIT_DESTINO = sit;
        forms.then<TFrRemessaCustodia>(std::move(script));
        Forms::showModal(f);
    }
    static QLineEdit* ed(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
    static ValueCombo* cb(Form& f) { return child<ValueCombo>(&f, "CbBanco"); }
    // Joins the ids in row order and keeps repeats, so one string checks sorting and duplicates
    // together.
    static QString ids(const MemTable& t)
    {
        QStringList r;
        for (int i = 0; i < t.rowCount(); ++i)
            r << t.value(i, QStringLiteral("ID_CHEQUE")).toString();
        return r.join(QLatin1Char(','));
    }
    // The 1503 is day and month of the fixed clock, not of the deposit: the test that opens a
    // deposit of 1 March still finds its file under this name.
    QString arquivo() const { return env.folder() + QStringLiteral("Remessa_Banco748/MVTO1503.TXT"); }
    // A missing file and an empty one both give an empty array, so tests that expect no file ask
    // QFile::exists instead.
    QByteArray lido() const
    {
        QFile f(arquivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The "(nada)" default tells a key that was never written from one that was written empty; the
    // tests rely on both outcomes.
    QString chaveGuardada() { return env.dm().ArqIni.readString("REMESSA", "CODIGO", "(nada)"); }

    TestEnv env;
    ScopedClock relogio{Hoje, QTime(10, 0)};
    ScriptedForms forms;
};

TEST_F(RemessaTest, ShowingListsTheAgreementsLoadsTheRememberedOneAndTheDepositsCheques)
{
    // The spaces around the 3 are deliberate: the remembered code must still find agreement 3.
    env.dm().ArqIni.writeString("REMESSA", "CODIGO", " 3 ");
    QStringList itens;
    QString banco, agencia, agenciaDv, conta, contaDv, nome, titulo, n, total, cpfs;
    QString lista;
    abre([&](TFrRemessaCustodia& f) {
        titulo = f.windowTitle();
        for (int i = 0; i < cb(f)->count(); ++i)
            itens << cb(f)->itemText(i) + "=" + cb(f)->itemData(i).toString();
        banco = ed(f, "EdBanco")->text();
        agencia = ed(f, "EdAgencia")->text();
        agenciaDv = ed(f, "EdAgenciaDV")->text();
        conta = ed(f, "EdConta")->text();
        contaDv = ed(f, "EdContaDV")->text();
        nome = ed(f, "EdNome")->text();
        lista = ids(f.CdCheques());
        n = ed(f, "EdNCheques")->text();
        total = ed(f, "EdValorTotal")->text();
        for (int i = 0; i < f.CdCheques().rowCount(); ++i)
            cpfs += "[" + f.CdCheques().value(i, "CPF_CNPJ").toString() + "]";
    });
    EXPECT_EQ(titulo, "Remessa para Custodia - Sicredi");
    // Account and agency are shown with their check digits appended, so 999 and 0 read 9990, and
    // 202 and X read 202X. The part after "=" is the item's data, the agreement code.
    EXPECT_EQ(itens, (QStringList{"Alfa / Conta:9990 / Agência:202X=1", "Zeta Ltda / Conta:123456 / Agência:1012=3"}));
    EXPECT_EQ(banco, "748");
    EXPECT_EQ(agencia, "101");
    EXPECT_EQ(agenciaDv, "2");
    EXPECT_EQ(conta, "12345");
    EXPECT_EQ(contaDv, "6");
    EXPECT_EQ(nome, "Zeta Ltda");
    // due date, then name; the cheque moved twice today is there twice
    EXPECT_EQ(lista, "2,2,1");
    // Counts rows, not distinct cheques. The total does the same: 100 + 100 + 1234.56 = 1434.56.
    EXPECT_EQ(n, "3");
    EXPECT_EQ(total, "R$ 1.434,56");
    // The document number loses its punctuation and is padded with spaces to 14 characters, the
    // length of a CNPJ. Cheque 2, with both columns NULL, gives a padded "0".
    EXPECT_EQ(cpfs, "[0             ][0             ][12345678909   ]");
    EXPECT_EQ(env.dialogs.messages.size(), 0u);
}

TEST_F(RemessaTest, WithoutAccountAndNameNothingIsStoredOrWritten)
{
    QString focado;
    abre([&](TFrRemessaCustodia& f) {
        Drive::click(child<QPushButton>(&f, "BuGerarRemessa"));
        Drive::settle();
        // Focus has to be read while the form is still open, and focusWidget() may be null.
        focado = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    });
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_EQ(env.dialogs.last().caption, "Remessa");
    EXPECT_EQ(env.dialogs.last().text, "Informe o Número da Agênica, Conta e Nome do Cliente");
    EXPECT_EQ(env.dialogs.last().icon, Dlg::Warning);
    EXPECT_EQ(focado, "EdConta");
    // Still the default, so the required fields are checked before the chosen code is stored.
    EXPECT_EQ(chaveGuardada(), "(nada)");
    EXPECT_FALSE(QFile::exists(arquivo()));
    EXPECT_EQ(texto("SELECT count(*) FROM Convenio"), "2");
}

TEST_F(RemessaTest, ANewAgreementGetsTheNextCodeAndTheFileIsWritten)
{
    abre([&](TFrRemessaCustodia& f) {
        Drive::focus(ed(f, "EdAgencia"));
        // Typed key by key so that the input filter drops the "a" and leaves 303; setText, used
        // for the other edits, would bypass it.
        Drive::type(ed(f, "EdAgencia"), "3a03");   // digits only
        ed(f, "EdAgenciaDV")->setText("9");
        ed(f, "EdConta")->setText("4321");
        ed(f, "EdContaDV")->setText("1");
        ed(f, "EdNome")->setText("  Nova Empresa  ");
        Drive::click(child<QPushButton>(&f, "BuGerarRemessa"));
        // Checked inside the script because the combo must already show the new agreement while
        // the form is open. The code is one above the highest, 3 + 1 = 4; the free code 2 is not
        // reused.
        EXPECT_EQ(cb(f)->value().toString(), "4");
    });
    EXPECT_EQ(linhas("SELECT COD_CON, COD_BAN, AGENCIA, AGENCIADV, CONTA, CONTADV, NOME FROM Convenio WHERE COD_CON = 4"),
              QStringList{"4|748|303|9|4321|1|Nova Empresa"});
    // stored before the agreement was saved: nothing was chosen
    EXPECT_EQ(chaveGuardada(), "");
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_EQ(env.dialogs.last().caption, "Arquivo de Custódia");
    EXPECT_EQ(env.dialogs.last().text, "Terminou");
    const QByteArray b = lido();
    // Header, three details and trailer, each 105 characters plus CR and LF. It is an ASSERT
    // because the lines below index into the split records.
    ASSERT_EQ(b.size(), 5 * 107);
    const QList<QByteArray> r = b.split('\n');
    // Record type 1, sequence 000001, the account in six digits without its check digit, the name
    // padded to 50 and 42 blanks. Splitting on LF leaves the CR at the end of each record.
    EXPECT_EQ(r[0], "1000001004321Nova Empresa" + QByteArray(38, ' ') + QByteArray(42, ' ') + "\r");
    // the details in the list's order, dated today
    EXPECT_EQ(r[1].mid(0, 16), "2000002E20240315");
    // Bank "1" of cheque 2 is padded to three digits. Cheque 1 comes last, in r[3], with 1234.56
    // written as cents in 14 digits.
    EXPECT_EQ(r[1].mid(16, 3), "001");
    EXPECT_EQ(r[3].mid(16, 3), "748");
    EXPECT_EQ(r[3].mid(39, 14), "00000000123456");
    // The trailer carries its own sequence number, 5, and the sum of the details in cents, with
    // the repeated cheque counted twice.
    EXPECT_EQ(r[4], "3000005000000000143456" + QByteArray(83, ' ') + "\r");
}

TEST_F(RemessaTest, AMatchingAgreementOnlyGetsItsCheckDigitsAndNameAndTheChoiceIsRemembered)
{
    struct Caso {
        const char* nome;
        const char* agencia;
        const char* conta;
        int codigo;
    };
    // A NULL agency must match the empty edit. SQL equality never holds for NULL, so a plain
    // comparison would miss this row and add a fourth agreement.
    env.exec("INSERT INTO Convenio (COD_CON, COD_BAN, NOME, AGENCIA, CONTA) VALUES (7, '748', 'Sem agência', NULL, 555)");
    const Caso casos[] = {{"both", "101", "12345", 3}, {"no agency", "", "555", 7}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abre([&](TFrRemessaCustodia& f) {
            cb(f)->setValue(QString::number(c.codigo));
            // The combo needs focus first, or there would be no leaving it. In the second round
            // the form opens with agreement 3 remembered from the first, so seeing 555 proves that
            // the fields were reloaded.
            Drive::focus(cb(f));
            Drive::focus(ed(f, "EdNome"));   // leaving the combo loads the agreement
            EXPECT_EQ(ed(f, "EdAgencia")->text(), c.agencia);
            EXPECT_EQ(ed(f, "EdConta")->text(), c.conta);
            ed(f, "EdContaDV")->setText("8");
            ed(f, "EdNome")->setText("Outro Nome ");
            Drive::click(child<QPushButton>(&f, "BuGerarRemessa"));
        });
        EXPECT_EQ(texto("SELECT count(*) FROM Convenio"), "3");
        EXPECT_EQ(texto(QStringLiteral("SELECT CONTADV || NOME FROM Convenio WHERE COD_CON = %1").arg(c.codigo)),
                  "8Outro Nome");
        EXPECT_EQ(chaveGuardada(), QString::number(c.codigo));
    }
}

TEST_F(RemessaTest, AChequeTheFileCannotHoldStopsTheGenerationAndKeepsTheOldFile)
{
    QDir().mkpath(env.folder() + "Remessa_Banco748");
    {
        // The inner scope closes the file, so its content is on disk before the form runs.
        QFile velho(arquivo());
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("antigo");
    }
    // Cheque 2 is in the deposit, so its account reaches the generation; the dash cannot go into a
    // numeric field.
    env.exec("UPDATE Cheque SET Conta = '12345-6' WHERE id = 2");
    abre([&](TFrRemessaCustodia& f) {
        ed(f, "EdConta")->setText("12345");
        ed(f, "EdNome")->setText("Zeta");
        Drive::click(child<QPushButton>(&f, "BuGerarRemessa"));
    });
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_EQ(env.dialogs.last().caption, "Remessa");
    EXPECT_TRUE(env.dialogs.last().text.startsWith("O arquivo de custódia não foi gerado:"));
    EXPECT_TRUE(env.dialogs.last().text.contains("a conta \"12345-6\" tem caracteres que não são dígitos"));
    // The old content survives whole, so a failed generation neither truncates nor partly
    // overwrites an earlier file.
    EXPECT_EQ(lido(), "antigo");
}

TEST_F(RemessaTest, ADepositWithoutChequesSaysSoAndWritesHeaderAndTrailerOnly)
{
    abre([&](TFrRemessaCustodia& f) {
        EXPECT_EQ(f.CdCheques().rowCount(), 0);
        ed(f, "EdConta")->setText("12345");
        ed(f, "EdNome")->setText("Zeta");
        Drive::click(child<QPushButton>(&f, "BuGerarRemessa"));
    }, QDate(2024, 3, 1));
    // The first message comes from showing the empty list, the second from generating. An empty
    // deposit does not block the file: two records of 107 bytes make 214.
    EXPECT_EQ(env.dialogs.texts(), (QStringList{"Não Encontrou!", "Terminou"}));
    EXPECT_EQ(lido().size(), 214);
}

TEST_F(RemessaTest, ADoubleClickEditsTheChequeAndFindsItAgain)
{
    // Registration outlives a single test, hence the guard. A bare Form is enough here, as only
    // the values handed to it are checked.
    if (!Forms::isRegistered(QStringLiteral("TFrCheque")))
        Forms::registerClass(QStringLiteral("TFrCheque"), [] {
            auto* f = new Form;
            f->setObjectName(QStringLiteral("FrCheque"));
            return f;
        });
    QString id, quem, atual;
    int tag = -1;
    // abre is not used because two scripts are needed: the double click opens the cheque form from
    // inside the first script, and the second must already be queued by then.
    forms.then<TFrRemessaCustodia>([&](TFrRemessaCustodia& f) {
        DbGrid* g = child<DbGrid>(&f, "GrCheques");
        g->setCurrentRecord(2);   // cheque 1
        // The emit returns only after the cheque form has closed and the list has been reloaded,
        // so the next line sees the new order.
        emit g->doubleClicked(g->memModel()->index(2, 0));
        atual = f.CdCheques().value(g->currentRecord(), "ID_CHEQUE").toString();
    });
    forms.then([&](Form& c) {
        quem = c.QuemChamou;
        id = c.property("IDCheque").toString();
        tag = c.Tag;
        // The new due date moves cheque 1 from row 2 to row 0. Keeping the old row number would
        // land on cheque 2, so the form has to search by id.
        env.exec("UPDATE Cheque SET Vencimento = '2024-03-20 00:00:00' WHERE id = 1");   // now first
    });
    TFrRemessaCustodia& f = Forms::get<TFrRemessaCustodia>();
    f.DataDeposito = Hoje;
    f.COD_SIT_DESTINO = 2;
    Forms::showModal(f);
    EXPECT_EQ(quem, "Deposito");
    EXPECT_EQ(id, "1");
    EXPECT_EQ(tag, 2);
    EXPECT_EQ(atual, "1");
    EXPECT_EQ(ids(f.CdCheques()), "1,2,2");
}

// the edits bypass the typing filter here, as a paste through another way would
TEST_F(RemessaTest, AnAgencyOrAccountThatIsNoWholeNumberIsRefused)
{
    struct Caso {
        const char* agencia;
        const char* conta;
        const char* texto;
        const char* focado;
    };
    // The last account is all digits and would fit a signed 64-bit integer, but its 19 digits
    // exceed the limit of 18. Focus must go to the edit that was refused.
    const Caso casos[] = {
        {"1a", "12345", "A agência deve ter só dígitos.", "EdAgencia"},
        {"101", "12345-6", "A conta deve ter só dígitos, no máximo 18.", "EdConta"},
        {"101", "1234567890123456789", "A conta deve ter só dígitos, no máximo 18.", "EdConta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conta);
        // The rounds share one fixture, so earlier messages are cleared to keep the count of one
        // meaningful.
        env.dialogs.messages.clear();
        QString focado;
        abre([&](TFrRemessaCustodia& f) {
            ed(f, "EdAgencia")->setText(c.agencia);
            ed(f, "EdConta")->setText(c.conta);
            ed(f, "EdNome")->setText("Zeta");
            Drive::click(child<QPushButton>(&f, "BuGerarRemessa"));
            Drive::settle();
            focado = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        });
        ASSERT_EQ(env.dialogs.messages.size(), 1u);
        EXPECT_EQ(env.dialogs.last().text, QString::fromUtf8(c.texto));
        EXPECT_EQ(focado, c.focado);
        // The refusal comes before saving: no agreement is added and no file appears.
        EXPECT_EQ(texto("SELECT count(*) FROM Convenio"), "2");
        EXPECT_FALSE(QFile::exists(arquivo()));
    }
}

} // namespace
