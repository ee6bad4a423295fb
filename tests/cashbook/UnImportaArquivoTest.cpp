// The statement import: the list and its totals, the register chosen by the
// stored account number, and the import into the cash book, read back from
// the file.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "PlanoConsulta.h"
#include "FusoHorario.h"
#include "Digitar.h"
#include "ScriptedForms.h"
#include "DuasInstalacoes.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/DateCodec.h"
#include "base/db/DbError.h"
#include "base/db/Connection.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/DbGrid.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/ImportacaoExtrato.h"
#include "cashbook/MovContas.h"
#include "cashbook/PXOFXReader.h"
#include "cashbook/UnImportaArquivo.h"
#include "core/Indices.h"

#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <atomic>
#include <sqlite3.h>
#include <gtest/gtest.h>
#include <thread>

using Drive::child;

// lists compared as one text, so a failure shows them
std::string txt(const QStringList& l)
{
    // One entry per line, so a failed comparison of two lists prints both texts with the differing
    // row visible.
    return l.join(QLatin1Char('\n')).toStdString();
}
std::string txt(const QString& s)
{
    return s.toStdString();
}

namespace {

// TEST_FIXTURES_DIR must expand to a string literal, because it is joined to "/" at compile time
// inside QStringLiteral.
QString fixture(const char* nome)
{
    return QStringLiteral(TEST_FIXTURES_DIR "/") + QLatin1String(nome);
}
// The statement most tests share: six lines, one of them with value zero, account 12345-6, dates
// from 1 to 12 March 2024, newest first.
const QString Marco = fixture("importa/extrato_marco.ofx");

// The zero line is the "SALDO DO DIA" of 11/03. The message comes with each completed import of
// the March statement, even one that writes nothing.
const QString TextoZerado = QStringLiteral("1 lançamento com valor zero não foi importado.");

class ImportaArquivoTest : public ::testing::Test {
protected:
    // The user code set here is the value the expected rows of marcoGravado carry in their second
    // column, COD_USU. Changing one means changing the other.
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        env.dm().CodUsu = QStringLiteral("1");
    }
    TFrImportaArquivo& abre()
    {
        auto& f = Forms::get<TFrImportaArquivo>();
        ScriptedForms::showAndActivate(f);
        return f;
    }
    // the user picks a file in the file dialog
    void escolheArquivo(TFrImportaArquivo& f, const QString& caminho)
    {
        // The answer is queued before the click, because the click itself opens the dialog and
        // takes the answer. An empty path stands for a cancelled dialog.
        env.dialogs.answerFile(caminho);
        Drive::click(child<QPushButton>(&f, "BuImportarArquivo"));
    }
    // The register is given by its code (COD_CAIXA), not by its position in the combo: 1 is
    // "Caixa", 2 is "Conta Corrente Banco".
    static void escolheCaixa(TFrImportaArquivo& f, int caixa) { Drive::escolhe(child<ValueCombo>(&f, "CbCaixa"), caixa); }
    void importa(TFrImportaArquivo& f) { Drive::click(child<QPushButton>(&f, "BuImportarLancamentos")); }
    // reads the file and imports it into the register, the form shown anew
    TFrImportaArquivo& importaArquivo(const QString& caminho, int caixa)
    {
        // The file comes before the register: reading a file sets the combo anew, to the register
        // holding the account number or to none, so a register chosen earlier would be lost.
        TFrImportaArquivo& f = abre();
        escolheArquivo(f, caminho);
        escolheCaixa(f, caixa);
        importa(f);
        return f;
    }
    // Writes the bytes unchanged into the test's own directory and returns the full path. The file
    // is closed when the local QFile goes out of scope, so the content is complete before a caller
    // hands the path to the form. EXPECT is used since gtest's ASSERT macros need a function
    // returning void.
    QString escreve(const char* nome, const QByteArray& bytes)
    {
        const QString p = env.path(QLatin1String(nome));
        QFile a(p);
        EXPECT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(bytes);
        return p;
    }
    static QString box(Form& f, const char* n) { return child<QLineEdit>(&f, n)->text(); }
    static QColor cor(Form& f, const char* n) { return child<QLineEdit>(&f, n)->palette().color(QPalette::Text); }
    static bool habilitado(Form& f) { return child<QPushButton>(&f, "BuImportarLancamentos")->isEnabled(); }
    // One text per row of the form's list: date|history|document|income|expense|value. A null
    // amount shows as "-", while a null text shows as an empty string, so the two kinds of column
    // read differently here.
    static QStringList lista(TFrImportaArquivo& f)
    {
        QStringList r;
        for (int i = 0; i < f.CdArq.rowCount(); ++i) {
            QStringList c;
            c << DateCodec::toBr(f.CdArq.field(i, QStringLiteral("Data")).asDate());
            for (const char* n : {"Historico", "Documento"})
                c << f.CdArq.value(i, QLatin1String(n)).toString();
            for (const char* n : {"Receita", "Despesa", "Valor"}) {
                // Null and zero must stay apart: the zero line of March reads "0.0000|-|0.0000",
                // that is, an income of zero and no expense at all.
                const QVariant v = f.CdArq.value(i, QLatin1String(n));
                c << (v.isNull() ? QStringLiteral("-") : Currency::fromVariant(v).toPlainString());
            }
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    // The stored rows in the order they were inserted, with "-" for NULL. Comparing them with
    // marcoGravado checks the order of writing as well as the content.
    static QStringList movimentos()
    {
        return Consulta::linhas(QStringLiteral(
            "SELECT COD_CAIXA, COD_USU, Dthora, COD_TMOV, DTACONTA, HISTORICO, NRODOCUMENTO, VLRENTRADA, VLRSAIDA, "
            "ID_PLANOCONTAS, COD_ORI FROM MOVCONTAS ORDER BY ID_MOVCONTAS"));
    }
    static int contaMovimentos() { return Consulta::valor(QStringLiteral("SELECT count(*) FROM MOVCONTAS")).toInt(); }
    // Gives "-" when the register has no account number, so an expected "-" means NULL and not a
    // stored dash.
    static QString numConta(int caixa)
    {
        return Consulta::texto(QStringLiteral("SELECT NUM_CONTA FROM MOV_CAIXA WHERE COD_CAIXA = %1").arg(caixa));
    }

    // Declared before env, so the fixed time is already in force when the environment is built and
    // lasts until after it is destroyed. The Dthora of the expected rows, 2024-03-13 09:15:30,
    // comes from here.
    ScopedClock relogio{QDate(2024, 3, 13), QTime(9, 15, 30)};
    TestEnv env;
    ScriptedForms forms;
};

// what the March statement writes into register 2, in file order (the zero line left out)
QStringList marcoGravado()
{
    // Compared with the list on the form: amounts are positive and sit in VLRENTRADA with COD_TMOV
    // 1 or in VLRSAIDA with COD_TMOV 2, outer blanks of the history are gone ("  SAQUE TERMINAL"
    // becomes "SAQUE TERMINAL"), and an empty document is NULL. Dthora is the moment of the
    // import, DTACONTA the statement's day at midnight. The two equal tariff lines both stay.
    return {
        "2|1|2024-03-13 09:15:30|2|2024-03-12 00:00:00|TARIFA MANUTENCAO CONTA|0312|-|5|-|-",
        "2|1|2024-03-13 09:15:30|2|2024-03-12 00:00:00|TARIFA MANUTENCAO CONTA|0312|-|5|-|-",
        "2|1|2024-03-13 09:15:30|1|2024-03-08 00:00:00|TED RECEBIDA CLIENTE|7788|1500.5|-|-|-",
        "2|1|2024-03-13 09:15:30|2|2024-03-05 00:00:00|PAGTO BOLETO|-|-|35|-|-",
        "2|1|2024-03-13 09:15:30|2|2024-03-01 00:00:00|SAQUE TERMINAL|000101|-|200|-|-",
    };
}

TEST_F(ImportaArquivoTest, ShowingStartsWithAnEmptyListAndNoRegisterChosen)
{
    TFrImportaArquivo& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Importa Arquivos do Banco (OFX)"));
    EXPECT_EQ(f.Tag, 0);
    EXPECT_TRUE(f.CdArq.isEmpty());
    auto* cb = child<ValueCombo>(&f, "CbCaixa");
    ASSERT_EQ(cb->count(), 2);
    EXPECT_EQ(cb->itemText(0), QStringLiteral("Caixa"));
    EXPECT_EQ(cb->itemText(1), QStringLiteral("Conta Corrente Banco"));
    // No register is preselected, so the user has to choose one unless the statement's account
    // number does it.
    EXPECT_EQ(cb->currentIndex(), -1);
    EXPECT_FALSE(habilitado(f));
    EXPECT_TRUE(child<QPushButton>(&f, "BuImportarArquivo")->hasFocus());
    for (const char* n : {"EdNomeArquivo", "EdBanco", "EdConta"})
        EXPECT_TRUE(box(f, n).isEmpty()) << n;
    // The balance reads as a formatted zero, not as a blank, even before a file was read.
    EXPECT_EQ(txt(box(f, "RzDBEdSaldo")), txt(QStringLiteral("R$ 0,00")));
    EXPECT_EQ(f.CdArq.column(0).name, QStringLiteral("Data"));
}

TEST_F(ImportaArquivoTest, AStatementIsListedInFileOrderWithItsTotals)
{
    TFrImportaArquivo& f = abre();
    escolheArquivo(f, Marco);
    // Reading a statement opens the file dialog once and, as checked below, shows no message: the
    // notice about the zero line belongs to the import, not to the listing.
    ASSERT_EQ(env.dialogs.files.size(), 1u);
    EXPECT_EQ(env.dialogs.files[0].caption, QStringLiteral("Localizar Arquivo"));
    EXPECT_EQ(env.dialogs.files[0].filter, QStringLiteral("Arquivo OFX (*.ofx *.OFX);;Arquivo OFC (*.ofc *.OFC)"));
    EXPECT_TRUE(env.dialogs.messages.empty());
    EXPECT_EQ(txt(box(f, "EdNomeArquivo")), txt(Marco));
    EXPECT_EQ(txt(box(f, "EdBanco")), txt(QStringLiteral("BANCO EXEMPLO S.A.")));
    EXPECT_EQ(txt(box(f, "EdConta")), txt(QStringLiteral("12345-6")));
    EXPECT_EQ(txt(lista(f)), txt((QStringList{
                            "12/03/2024|TARIFA MANUTENCAO CONTA|0312|-|5.0000|-5.0000",
                            "12/03/2024|TARIFA MANUTENCAO CONTA|0312|-|5.0000|-5.0000",
                            "11/03/2024|SALDO DO DIA||0.0000|-|0.0000",
                            "08/03/2024|TED RECEBIDA CLIENTE|7788|1500.5000|-|1500.5000",
                            "05/03/2024|PAGTO BOLETO||-|35.0000|-35.0000",
                            "01/03/2024|  SAQUE TERMINAL|000101|-|200.0000|-200.0000",
                        })));
    // Traced from the rows above: income 1500.50; expenses 5 + 5 + 35 + 200 = 245.00; balance
    // 1500.50 - 245.00 = 1255.50. The expense total is shown without a sign.
    EXPECT_EQ(txt(box(f, "EdTotalReceitas")), txt(QStringLiteral("R$ 1.500,50")));
    EXPECT_EQ(txt(box(f, "EdTotalDespesas")), txt(QStringLiteral("R$ 245,00")));
    EXPECT_EQ(txt(box(f, "RzDBEdSaldo")), txt(QStringLiteral("R$ 1.255,50")));
    EXPECT_EQ(cor(f, "EdTotalReceitas"), QColor(0, 0, 255));
    EXPECT_EQ(cor(f, "EdTotalDespesas"), QColor(255, 0, 0));
    EXPECT_EQ(cor(f, "RzDBEdSaldo"), QColor(0, 0, 255));
    EXPECT_TRUE(habilitado(f));
    // The grid shows the zero line too; it is left out when writing, which gives five stored rows.
    EXPECT_EQ(child<DbGrid>(&f, "RzDBGrid1")->model()->rowCount(), 6);
    // no register holds the account yet
    EXPECT_EQ(child<ValueCombo>(&f, "CbCaixa")->currentIndex(), -1);

    // a balance below zero shows in red
    const QString negativo = escreve("negativo.ofx", "<OFX>\n<ACCTID>1\n<STMTTRN>\n<DTPOSTED>20240301\n"
                                                      "<TRNAMT>10.00\n</STMTTRN>\n<STMTTRN>\n<DTPOSTED>20240302\n"
                                                      "<TRNAMT>-10.01\n</STMTTRN>\n</OFX>\n");
    escolheArquivo(f, negativo);
    // Two rows and not eight: a new file replaces the list. The balance is 10.00 - 10.01 = -0.01,
    // the smallest amount below zero in cents, so a colour chosen after rounding to whole units
    // would show up here.
    EXPECT_EQ(f.CdArq.rowCount(), 2);
    EXPECT_EQ(txt(box(f, "RzDBEdSaldo")), txt(QStringLiteral("R$ -0,01")));
    EXPECT_EQ(cor(f, "RzDBEdSaldo"), QColor(255, 0, 0));
}

TEST_F(ImportaArquivoTest, TheRegisterHoldingTheAccountNumberIsChosen)
{
    // The second register is used, so a form that simply picked the first entry would fail.
    env.exec(QStringLiteral("UPDATE MOV_CAIXA SET NUM_CONTA = '12345-6' WHERE COD_CAIXA = 2"));
    TFrImportaArquivo& f = abre();
    escolheArquivo(f, Marco);
    EXPECT_EQ(child<ValueCombo>(&f, "CbCaixa")->currentText(), QStringLiteral("Conta Corrente Banco"));
    // another statement whose account no register holds leaves the choice to the user
    escolheArquivo(f, fixture("ofx/extrato.ofc"));
    // The choice made for the first file must be dropped, otherwise these lines could go into the
    // register of the other account.
    EXPECT_EQ(txt(box(f, "EdConta")), txt(QStringLiteral("445566")));
    EXPECT_EQ(child<ValueCombo>(&f, "CbCaixa")->currentIndex(), -1);
}

TEST_F(ImportaArquivoTest, TheFirstImportWritesEveryLineTheSecondNothing)
{
    TFrImportaArquivo& f = importaArquivo(Marco, 2);
    EXPECT_EQ(txt(env.dialogs.texts()), txt(QStringList{TextoZerado}));
    EXPECT_EQ(env.dialogs.last().icon, Dlg::Information);
    // A completed import hides the form and leaves Tag at 1; a refused or failed one keeps it open
    // with Tag at 0.
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Tag, 1);
    // the period runs from the earliest to the latest date (the bank lists newest first)
    EXPECT_EQ(f.property("DataInicial").toDateTime().date(), QDate(2024, 3, 1));
    EXPECT_EQ(f.property("DataFinal").toDateTime().date(), QDate(2024, 3, 12));
    EXPECT_EQ(child<ValueCombo>(&f, "CbCaixa")->value().toInt(), 2);
    EXPECT_EQ(txt(movimentos()), txt(marcoGravado()));
    // the account number now finds the register by itself
    EXPECT_EQ(txt(numConta(2)), txt(QStringLiteral("12345-6")));

    // The messages pile up over the test, so they are emptied to see those of the second import
    // alone.
    env.dialogs.messages.clear();
    TFrImportaArquivo& g = abre();
    escolheArquivo(g, Marco);
    EXPECT_EQ(child<ValueCombo>(&g, "CbCaixa")->currentText(), QStringLiteral("Conta Corrente Banco"));
    importa(g);
    EXPECT_EQ(txt(env.dialogs.texts()), txt(QStringList{TextoZerado}));
    // Tag is 1 although no row was written: an import that finds every line already stored still
    // counts as done.
    EXPECT_EQ(g.Tag, 1);
    EXPECT_EQ(txt(movimentos()), txt(marcoGravado()));
}

// Two identical lines of one statement against what was stored before: the
// number written is the count in the file minus the count stored.
struct Guardado {
    // Also the suffix of the gtest name, so it must be unique in the list and hold just letters,
    // digits and underscores.
    const char* nome;
    QStringList antes;   // (historico, documento) of stored exits of 5.00 on 12/03 in register 2
    // Two in the file minus the matching ones stored, but not below zero: with one stored 2 - 1 =
    // 1 is written, with three stored none is, and the surplus row stays.
    int tarifasNovas;
};

class ImportaArquivoRepetidos : public ImportaArquivoTest, public ::testing::WithParamInterface<Guardado> {};

TEST_P(ImportaArquivoRepetidos, StoredRowsCountAgainstTheFilesLines)
{
    for (const QString& par : GetParam().antes) {
        const QStringList hd = par.split(QLatin1Char('|'));
        // Dthora is left out and so stays NULL, which later tells these rows from the imported
        // ones. A "-" as document becomes SQL NULL; any other text is put in quotes.
        env.exec(QStringLiteral("INSERT INTO MOVCONTAS (COD_CAIXA, COD_TMOV, HISTORICO, NRODOCUMENTO, VLRSAIDA, "
                                "DTACONTA) VALUES (2, 2, '%1', %2, 5, '2024-03-12 00:00:00')")
                     .arg(hd[0], hd[1] == QLatin1String("-") ? QStringLiteral("NULL") : "'" + hd[1] + "'"));
    }
    const int antes = contaMovimentos();
    importaArquivo(Marco, 2);
    // The import fills Dthora, so this counts the tariffs it wrote and passes over those inserted
    // above.
    const int tarifas = Consulta::valor(QStringLiteral("SELECT count(*) FROM MOVCONTAS WHERE Dthora IS NOT NULL AND "
                                                       "VLRSAIDA = 5"))
                            .toInt();
    EXPECT_EQ(tarifas, GetParam().tarifasNovas);
    // The 3 are the other non-zero lines of the statement: TED, PAGTO BOLETO and SAQUE. Case "uma"
    // gives 1 + 3 + 1 = 5 rows in total, case "tres" 3 + 3 + 0 = 6.
    EXPECT_EQ(contaMovimentos(), antes + 3 + GetParam().tarifasNovas);
    // and a second import adds nothing
    importaArquivo(Marco, 2);
    EXPECT_EQ(contaMovimentos(), antes + 3 + GetParam().tarifasNovas);
}

// The last two cases show that the document is part of the match: a stored 0313 or NULL does not
// stand for the file's 0312, so both tariff lines are written.
INSTANTIATE_TEST_SUITE_P(
    Casos, ImportaArquivoRepetidos,
    ::testing::Values(Guardado{"nenhuma", {}, 2}, Guardado{"uma", {"TARIFA MANUTENCAO CONTA|0312"}, 1},
                      Guardado{"duas", {"TARIFA MANUTENCAO CONTA|0312", "TARIFA MANUTENCAO CONTA|0312"}, 0},
                      Guardado{"tres", {"TARIFA MANUTENCAO CONTA|0312", "TARIFA MANUTENCAO CONTA|0312",
                                         "TARIFA MANUTENCAO CONTA|0312"}, 0},
                      // texts compare as the database compares them: without regard to case
                      Guardado{"maiusculas", {"Tarifa Manutencao Conta|0312"}, 1},
                      Guardado{"outro_documento", {"TARIFA MANUTENCAO CONTA|0313"}, 2},
                      Guardado{"sem_documento", {"TARIFA MANUTENCAO CONTA|-"}, 2}),
    [](const ::testing::TestParamInfo<Guardado>& i) { return std::string(i.param.nome); });

TEST_F(ImportaArquivoTest, ALineWithoutDocumentOrMemoIsNotWrittenTwice)
{
    // Two lines equal in date and value, the first without MEMO, the second with a MEMO of blanks.
    // Both must end up with NULL texts and count as the same line.
    const QString p = escreve("sem_textos.ofx", "<OFX>\n<ACCTID>9\n<STMTTRN>\n<DTPOSTED>20240301\n<TRNAMT>-7.00\n"
                                                "</STMTTRN>\n<STMTTRN>\n<DTPOSTED>20240301\n<TRNAMT>-7.00\n"
                                                "<MEMO>   \n</STMTTRN>\n</OFX>\n");
    importaArquivo(p, 1);
    // Both are written on the first import: two in the file, none stored. On the second the stored
    // NULLs have to match the missing texts, which a plain SQL "=" would not do, since NULL = NULL
    // is not true.
    EXPECT_EQ(txt(Consulta::linhas(QStringLiteral("SELECT HISTORICO, NRODOCUMENTO, VLRSAIDA FROM MOVCONTAS"))), txt((QStringList{"-|-|7", "-|-|7"})));
    importaArquivo(p, 1);
    EXPECT_EQ(contaMovimentos(), 2);
    // the same lines into another register are new there
    importaArquivo(p, 2);
    // Stored lines are counted per register, so the two in register 1 do not hold back register 2:
    // 2 + 2 = 4.
    EXPECT_EQ(contaMovimentos(), 4);
}

TEST_F(ImportaArquivoTest, AFailureInTheMiddleLeavesNothingAndTheFormOpen)
{
    // the third movement fails after two were written
    env.exec(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON MOVCONTAS WHEN (SELECT count(*) FROM MOVCONTAS) >= 2 "
                            "BEGIN SELECT RAISE(ABORT, 'falha de teste'); END"));
    TFrImportaArquivo& f = importaArquivo(Marco, 2);
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    // The text raised by the trigger must reach the user inside the one message shown.
    EXPECT_TRUE(env.dialogs.texts()[0].contains(QStringLiteral("falha de teste"))) << env.dialogs.texts()[0].toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Tag, 0);
    // Movements and account number belong to one transaction: the two rows already written are
    // undone, and the register must not keep a number from an import that failed.
    EXPECT_EQ(contaMovimentos(), 0);
    EXPECT_EQ(txt(numConta(2)), txt(QStringLiteral("-")));
    // The list survives the failure, so the user can try again without picking the file or the
    // register again, which is what the next click does.
    EXPECT_EQ(f.CdArq.rowCount(), 6);

    // once the fault is gone the same click imports the whole statement, once
    env.exec(QStringLiteral("DROP TRIGGER falha"));
    env.dialogs.messages.clear();
    importa(f);
    EXPECT_EQ(f.Tag, 1);
    EXPECT_EQ(txt(movimentos()), txt(marcoGravado()));
    EXPECT_EQ(txt(numConta(2)), txt(QStringLiteral("12345-6")));
}

TEST_F(ImportaArquivoTest, WithoutARegisterNothingIsWritten)
{
    TFrImportaArquivo& f = abre();
    escolheArquivo(f, Marco);
    // The March account is stored in no register here, so the combo is empty after reading. The
    // import button is enabled all the same; the check comes with the click and puts the focus on
    // the combo.
    importa(f);
    EXPECT_EQ(txt(env.dialogs.texts()), txt(QStringList{QStringLiteral("Informe o Caixa de Destino")}));
    EXPECT_EQ(env.dialogs.last().icon, Dlg::NoIcon);
    EXPECT_TRUE(child<ValueCombo>(&f, "CbCaixa")->hasFocus());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(contaMovimentos(), 0);
}

TEST_F(ImportaArquivoTest, AClosedCashDayRefusesTheImport)
{
    // The closed day is today by the fixed clock, 13/03. The statement's lines end on 12/03, so it
    // is the day of the import that is judged here, not the dates of the lines.
    env.exec(QStringLiteral("INSERT INTO CAIXA (DATA, FECHADO) VALUES ('2024-03-13 00:00:00', 'SIM')"));
    TFrImportaArquivo& f = importaArquivo(Marco, 2);
    EXPECT_EQ(txt(env.dialogs.texts()), txt(QStringList{QStringLiteral("Caixa FECHADO, não pode mais alterar/cadastrar os cheques")}));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Tag, 0);
    EXPECT_EQ(contaMovimentos(), 0);
    EXPECT_EQ(txt(numConta(2)), txt(QStringLiteral("-")));
}

// The stored account number: written when the statement has one; replacing
// another number asks first.
struct CasoConta {
    const char* nome;
    const char* guardado;    // NUM_CONTA before, nullptr for NULL
    // True takes the March statement, false a small file written without ACCTID, so there is no
    // number to store or to ask about.
    bool extratoTemConta;
    int resposta;            // the answer to the question, NoButton when none is asked
    const char* depois;      // NUM_CONTA after ("-" for NULL)
    // False for Cancel alone among the cases: answering No keeps the old number but still imports.
    bool importou;
};

class ImportaArquivoConta : public ImportaArquivoTest, public ::testing::WithParamInterface<CasoConta> {};

// Each case starts with a fresh fixture, so register 1 has a NULL number unless the case stores
// one.
TEST_P(ImportaArquivoConta, TheNumberIsWrittenOnlyWhenTheStatementHasOneAndReplacingAsks)
{
    const CasoConta& c = GetParam();
    if (c.guardado)
        env.exec(QStringLiteral("UPDATE MOV_CAIXA SET NUM_CONTA = '%1' WHERE COD_CAIXA = 1").arg(QLatin1String(c.guardado)));
    QString caminho = Marco;
    if (!c.extratoTemConta)
        caminho = escreve("sem_conta.ofx", "<OFX>\n<STMTTRN>\n<DTPOSTED>20240301\n<TRNAMT>-7.00\n<MEMO>X\n"
                                           "<CHECKNUM>1\n</STMTTRN>\n</OFX>\n");
    // Queued before the import, because the question comes up while the import button's click is
    // being handled.
    if (c.resposta != Dlg::NoButton)
        env.dialogs.answer(c.resposta);
    importaArquivo(caminho, 1);
    // Questions are picked out by their icon, since the March statement also brings the
    // information message about its zero line.
    QStringList perguntas;
    for (const MessageRequest& m : env.dialogs.messages)
        if (m.icon == Dlg::Question)
            perguntas << m.text;
    if (c.resposta == Dlg::NoButton) {
        EXPECT_TRUE(perguntas.isEmpty());
    } else {
        // ASSERT, because the next check reads the first element and must not run on an empty
        // list.
        ASSERT_EQ(perguntas.size(), 1);
        EXPECT_TRUE(perguntas[0].startsWith(QStringLiteral("O caixa/conta \"Caixa\" está ligado à conta 999. "
                                                           "Trocar pela conta 12345-6 deste extrato?")))
            << perguntas[0].toStdString();
    }
    EXPECT_EQ(txt(numConta(1)), txt(QLatin1String(c.depois)));
    EXPECT_EQ(contaMovimentos() > 0, c.importou);
}

// Blanks around a stored number do not count: "  " is taken as no number and filled without
// asking, while " 12345-6 " equals the statement's number and is left as it is, blanks included.
// With 999 stored, Yes replaces it, No imports and keeps it, and Cancel writes nothing. A
// statement without a number leaves whatever is stored.
INSTANTIATE_TEST_SUITE_P(
    Casos, ImportaArquivoConta,
    ::testing::Values(CasoConta{"nenhum_guardado", nullptr, true, Dlg::NoButton, "12345-6", true},
                      CasoConta{"guardado_vazio", "  ", true, Dlg::NoButton, "12345-6", true},
                      CasoConta{"o_mesmo", "12345-6", true, Dlg::NoButton, "12345-6", true},
                      CasoConta{"o_mesmo_com_brancos", " 12345-6 ", true, Dlg::NoButton, " 12345-6 ", true},
                      CasoConta{"outro_sim_troca", "999", true, Dlg::Yes, "12345-6", true},
                      CasoConta{"outro_nao_mantem", "999", true, Dlg::No, "999", true},
                      CasoConta{"outro_cancelar_nada", "999", true, Dlg::Cancel, "999", false},
                      CasoConta{"extrato_sem_conta_mantem", "999", false, Dlg::NoButton, "999", true},
                      CasoConta{"extrato_sem_conta_nada_guardado", nullptr, false, Dlg::NoButton, "-", true}),
    [](const ::testing::TestParamInfo<CasoConta>& i) { return std::string(i.param.nome); });

// Calls the import directly, without the form, to reproduce a number that changed between the
// question and the write: the user was shown 888, but the register now holds 999.
TEST_F(ImportaArquivoTest, ANumberChangedByAnotherInstallationMeanwhileStopsTheImport)
{
    env.exec(QStringLiteral("UPDATE MOV_CAIXA SET NUM_CONTA = '999' WHERE COD_CAIXA = 1"));
    WriteTransaction t;
    ImportacaoExtrato::Pedido p;
    p.caixa = 1;
    p.agora = Clock::now();
    p.gravarConta = true;
    p.conta = QStringLiteral("12345-6");
    p.contaVista = QStringLiteral("888");   // what the user was asked about
    p.lancamentos = {{QDate(2024, 3, 1), QStringLiteral("X"), QStringLiteral("1"), Currency(5)}};
    try {
        ImportacaoExtrato::importar(t, p);
        // Reached only when importar did not throw; without it a missing refusal would pass
        // unnoticed up to here.
        ADD_FAILURE() << "no refusal";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), ImportacaoExtrato::MsgContaAlterada());
    }
    // The caller owns the transaction: importar reports the refusal by throwing, and ending the
    // transaction is left to whoever opened it.
    t.rollback();
    EXPECT_EQ(txt(numConta(1)), txt(QStringLiteral("999")));
    EXPECT_EQ(contaMovimentos(), 0);
}

TEST_F(ImportaArquivoTest, AnotherExtensionEmptiesTheList)
{
    TFrImportaArquivo& f = abre();
    escolheArquivo(f, Marco);
    ASSERT_EQ(f.CdArq.rowCount(), 6);
    // The content is a well-formed statement, so what empties the list is the extension alone.
    const QString outro = escreve("extrato.txt", "<OFX>\n<STMTTRN>\n<DTPOSTED>20240301\n<TRNAMT>1\n</STMTTRN>\n</OFX>\n");
    escolheArquivo(f, outro);
    // The box shows the new path even though nothing was read from it, and no message appears.
    EXPECT_EQ(txt(box(f, "EdNomeArquivo")), txt(outro));
    EXPECT_TRUE(f.CdArq.isEmpty());
    EXPECT_EQ(child<DbGrid>(&f, "RzDBGrid1")->model()->rowCount(), 0);
    EXPECT_FALSE(habilitado(f));
    EXPECT_TRUE(box(f, "EdBanco").isEmpty());
    EXPECT_TRUE(box(f, "EdConta").isEmpty());
    EXPECT_EQ(txt(box(f, "EdTotalReceitas")), txt(QStringLiteral("R$ 0,00")));
    EXPECT_TRUE(env.dialogs.messages.empty());
    // the extension is judged without regard to case
    const QString maiusculo = env.path("EXTRATO.OFX");
    // The copy must succeed, or the check after it would fail for want of a file and not because
    // of the upper-case extension.
    ASSERT_TRUE(QFile::copy(Marco, maiusculo));
    escolheArquivo(f, maiusculo);
    EXPECT_EQ(f.CdArq.rowCount(), 6);
    // a cancelled dialog changes nothing
    env.dialogs.answerFile(QString());
    Drive::click(child<QPushButton>(&f, "BuImportarArquivo"));
    EXPECT_EQ(f.CdArq.rowCount(), 6);
    EXPECT_EQ(txt(box(f, "EdNomeArquivo")), txt(maiusculo));
}

// A file the reader refuses shows why, and nothing of it (nor of the file before) is listed.
struct Recusado {
    const char* nome;
    // With bytes empty this names a fixture that exists; otherwise it is the name under which the
    // bytes are written to the test's directory.
    const char* arquivo;   // fixture, or a file written by the test
    QByteArray bytes;
    // Only the beginning is compared, because some of the messages go on with details such as a
    // line number or the path.
    const char* inicioMensagem;
};

class ImportaArquivoRecusado : public ImportaArquivoTest, public ::testing::WithParamInterface<Recusado> {};

TEST_P(ImportaArquivoRecusado, TheListIsFilledOnlyAfterTheReaderSucceeded)
{
    // Makes the March statement select register 2, so that the later index of -1 proves the
    // refused file cleared the choice.
    env.exec(QStringLiteral("UPDATE MOV_CAIXA SET NUM_CONTA = '12345-6' WHERE COD_CAIXA = 2"));
    const Recusado& c = GetParam();
    TFrImportaArquivo& f = abre();
    escolheArquivo(f, Marco);
    ASSERT_EQ(f.CdArq.rowCount(), 6);
    ASSERT_EQ(child<ValueCombo>(&f, "CbCaixa")->value().toInt(), 2);
    const QString caminho = c.bytes.isEmpty() ? fixture(c.arquivo) : escreve(c.arquivo, c.bytes);
    escolheArquivo(f, caminho);
    // One message in total: the first file was read without any, so this one belongs to the
    // refused file.
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_EQ(env.dialogs.last().icon, Dlg::Critical);
    EXPECT_TRUE(env.dialogs.last().text.startsWith(QString::fromUtf8(c.inicioMensagem)))
        << env.dialogs.last().text.toStdString();
    EXPECT_TRUE(f.CdArq.isEmpty());
    EXPECT_FALSE(habilitado(f));
    EXPECT_TRUE(box(f, "EdConta").isEmpty());
    EXPECT_TRUE(box(f, "EdBanco").isEmpty());
    EXPECT_EQ(child<ValueCombo>(&f, "CbCaixa")->currentIndex(), -1);
    EXPECT_EQ(txt(box(f, "RzDBEdSaldo")), txt(QStringLiteral("R$ 0,00")));
}

// In "cortado" the first transaction is whole and so is the second; what is missing is the closing
// of OFX. The reader must refuse the file as a whole and not hand over the two lines it could
// read.
INSTANTIATE_TEST_SUITE_P(
    Casos, ImportaArquivoRecusado,
    ::testing::Values(Recusado{"truncado", "ofx/truncado.ofx", {}, "O arquivo termina no meio do lançamento"},
                      Recusado{"milhar", "ofx/milhar.ofx", {}, "Valor inválido na linha"},
                      Recusado{"duas_contas", "ofx/duas_contas.ofx", {}, "O arquivo traz mais de uma conta"},
                      Recusado{"nao_e_extrato", "pagina.ofx", "<html><body>sessão expirada</body></html>\n",
                               "O arquivo não é um extrato bancário OFX ou OFC."},
                      // a download that stopped after a whole transaction
                      Recusado{"cortado", "cortado.ofx",
                               "<OFX>\n<ACCTID>12345-6\n<STMTTRN>\n<DTPOSTED>20240301\n<TRNAMT>-7.00\n"
                               "</STMTTRN>\n<STMTTRN>\n<DTPOSTED>20240302\n<TRNAMT>-8.00\n</STMTTRN>\n",
                               "O arquivo \""}),
    [](const ::testing::TestParamInfo<Recusado>& i) { return std::string(i.param.nome); });

// A statement cut short names the file and asks for a new download.
TEST_F(ImportaArquivoTest, AStatementCutShortIsRefusedNamingTheFile)
{
    QFile marco(Marco);
    ASSERT_TRUE(marco.open(QIODevice::ReadOnly));
    QByteArray bytes = marco.readAll();
    // Cuts just before the tag that closes the transaction list, so the end of the list and
    // everything after it is missing.
    bytes.truncate(bytes.indexOf("</BANKTRANLIST>"));
    const QString p = escreve("cortado.ofx", bytes);
    TFrImportaArquivo& f = abre();
    escolheArquivo(f, p);
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_EQ(txt(env.dialogs.last().text),
              txt(QStringLiteral("O arquivo \"%1\" está incompleto: baixe o extrato de novo.").arg(p)));
    EXPECT_TRUE(f.CdArq.isEmpty());
    EXPECT_FALSE(habilitado(f));
}

// A whole statement without transactions is listed empty, and says so.
TEST_F(ImportaArquivoTest, AStatementWithoutTransactionsSaysSo)
{
    // The list is empty but properly closed, which sets this file apart from one cut short: it
    // gets a notice and not an error.
    const QString p = escreve("vazio.ofx", "<OFX>\n<ACCTID>1\n<BANKTRANLIST>\n</BANKTRANLIST>\n</OFX>\n");
    TFrImportaArquivo& f = abre();
    escolheArquivo(f, p);
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_EQ(txt(env.dialogs.last().text), txt(QStringLiteral("O extrato não tem lançamentos.")));
    EXPECT_NE(env.dialogs.last().icon, Dlg::Critical);
    EXPECT_TRUE(f.CdArq.isEmpty());
    EXPECT_FALSE(habilitado(f));
    // The account is still shown, unlike after a refused file, where the box is emptied.
    EXPECT_EQ(txt(box(f, "EdConta")), "1");
}

// Real-looking statements of several layouts, each imported twice.
class ImportaArquivoLeiautes : public ImportaArquivoTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ImportaArquivoLeiautes, ImportedTwiceWithoutDuplicates)
{
    const QString caminho = fixture(GetParam());
    // The expected count comes from reading the same file directly, so a fixture can change
    // without a number to adjust here.
    const TOFXLeitura l = PXOFXReader::LerArquivo(caminho);
    ASSERT_TRUE(l.lido()) << l.mensagem.toStdString();
    int naoZero = 0;
    for (const TOFXItem& i : l.extrato.Items)
        naoZero += i.Value.isZero() ? 0 : 1;
    // Without this a fixture holding nothing but zero lines would pass, with 0 expected and 0
    // written.
    ASSERT_GT(naoZero, 0);
    importaArquivo(caminho, 2);
    EXPECT_EQ(contaMovimentos(), naoZero);
    // Each comparison gives 0 or 1, so a sum of 1 means exactly one of the two amounts is filled:
    // NULL and 7 give 0 + 1. COALESCE is needed because NULL > 0 is NULL and would make the whole
    // sum NULL.
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM MOVCONTAS WHERE COD_CAIXA = 2 AND "
                                             "(COALESCE(VLRENTRADA, 0) > 0) + (COALESCE(VLRSAIDA, 0) > 0) = 1")).toInt(),
              naoZero);
    importaArquivo(caminho, 2);
    EXPECT_EQ(contaMovimentos(), naoZero);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ImportaArquivoLeiautes,
                         ::testing::Values("ofx/sgml_sem_fechamento.ofx", "ofx/xml_com_fechamento.ofx",
                                           "ofx/uma_linha.ofx", "ofx/extrato.ofc", "ofx/ofc_ledger_vazio.ofc",
                                           "ofx/cp1252.ofx", "ofx/separadores_mistos.ofx", "ofx/fim_cr.ofx",
                                           "ofx/sem_fim_stmttrn.ofx", "importa/extrato_marco.ofx"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             // gtest accepts just letters, digits and underscores in a name, so
                             // "ofx/uma_linha.ofx" becomes "ofx_uma_linha_ofx". The cast keeps
                             // isalnum defined for bytes above 127, which a signed char would pass
                             // as negative.
                             std::string s = i.param;
                             for (char& ch : s)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return s;
                         });

// Two installations import one statement at the same time: it is written once.
TEST_F(ImportaArquivoTest, TwoInstallationsCannotImportOneFileTwice)
{
    const TOFXLeitura l = PXOFXReader::LerArquivo(Marco);
    ASSERT_TRUE(l.lido());
    // One request serves both installations. contaVista stays unset; whoever comes second finds
    // 12345-6 already stored, which is the number it wants to write, and must not be refused for
    // it.
    ImportacaoExtrato::Pedido p;
    p.caixa = 2;
    p.agora = Clock::now();
    p.gravarConta = true;
    p.conta = QStringLiteral("12345-6");
    // All six lines go in, the zero one included. Leaving it out is the work of importar, as the
    // total of five below shows.
    for (const TOFXItem& i : l.extrato.Items)
        p.lancamentos.push_back({i.MovDate, i.Desc, i.Document, i.Value});

    // Starts at -1 to tell an installation that did not finish from one that wrote 0. Each thread
    // sets its own element, so no lock is needed.
    std::vector<int> gravados(2, -1);
    const std::vector<std::string> erros = duasInstalacoes(env.path("Cheques.her"), [&](int n, Connection& c) {
        // The transaction opens before importar counts the stored lines. If both could count
        // before either had committed, both would find none and ten rows would be written.
        WriteTransaction t(&c);
        // Gives the other thread a chance to run while this transaction is open, so that the two
        // are more likely to meet.
        std::this_thread::yield();
        gravados[size_t(n)] = ImportacaoExtrato::importar(t, p).gravados;
        t.commit();
    });
    EXPECT_EQ(erros[0], "");
    EXPECT_EQ(erros[1], "");
    // one wrote the five lines, the other found them all
    EXPECT_EQ(gravados[0] + gravados[1], 5);
    // Together with the sum of 5 this leaves 5 and 0 as the only outcome; a split such as 3 and 2
    // would also add up to 5.
    EXPECT_TRUE(gravados[0] == 0 || gravados[1] == 0);
    EXPECT_EQ(contaMovimentos(), 5);
    EXPECT_EQ(txt(numConta(2)), txt(QStringLiteral("12345-6")));
}

TEST_F(ImportaArquivoTest, ADateWhoseMidnightSummerTimeSkipsIsImportedAsItsDay)
{
    // In São Paulo the clocks went from 00:00 to 01:00 on 4 November 2018, so that day has no
    // midnight, and the 00:30 set on the next line falls into the missing hour as well.
    FusoHorario sp("America/Sao_Paulo");
    ScopedClock dia(QDate(2018, 11, 4), QTime(0, 30));
    // The first date carries a time and an offset, exactly the midnight that does not exist; the
    // second is a bare date on the day before, as a control.
    const QString p = escreve("verao.ofx", "<OFX>\n<ACCTID>1\n<STMTTRN>\n<DTPOSTED>20181104000000[-3:BRT]\n"
                                           "<TRNAMT>-1.00\n<MEMO>A\n</STMTTRN>\n<STMTTRN>\n<DTPOSTED>20181103\n"
                                           "<TRNAMT>2.00\n<MEMO>B\n</STMTTRN>\n</OFX>\n");
    TFrImportaArquivo& f = abre();
    escolheArquivo(f, p);
    EXPECT_EQ(txt(lista(f)), txt((QStringList{"04/11/2018|A||-|1.0000|-1.0000", "03/11/2018|B||2.0000|-|2.0000"})));
    escolheCaixa(f, 1);
    importa(f);
    EXPECT_EQ(f.property("DataInicial").toDateTime().date(), QDate(2018, 11, 3));
    EXPECT_EQ(f.property("DataFinal").toDateTime().date(), QDate(2018, 11, 4));
    // The stored text has 00:00:00 for 4 November too. A date moved to 01:00 or to the day before
    // would differ here and might not be found by the second import.
    EXPECT_EQ(txt(Consulta::linhas(QStringLiteral("SELECT DTACONTA FROM MOVCONTAS ORDER BY ID_MOVCONTAS"))), txt((QStringList{"2018-11-04 00:00:00", "2018-11-03 00:00:00"})));
    importaArquivo(p, 1);
    EXPECT_EQ(contaMovimentos(), 2);
}

// The cash book's button opens the import and then lists the imported period of the register.
TEST_F(ImportaArquivoTest, TheCashBookShowsTheImportedPeriodOfTheRegister)
{
    auto& livro = Forms::get<TFrMovContas>();
    ScriptedForms::showAndActivate(livro);
    auto* botao = child<QPushButton>(&livro, "BuImportarArquivo");
    EXPECT_TRUE(botao->isEnabled());
    // Scripted before the click, because the button opens the import form and the steps have to
    // run while it is open. The casts rely on that form being the import, which the check of
    // forms.shown confirms.
    forms.then([&](Form& f) {
        escolheArquivo(static_cast<TFrImportaArquivo&>(f), Marco);
        escolheCaixa(static_cast<TFrImportaArquivo&>(f), 2);
        importa(static_cast<TFrImportaArquivo&>(f));
    });
    Drive::click(botao);
    EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrImportaArquivo")});
    // Register and period are taken over from the import: the combo now stands at 2, and the dates
    // are the first and last day of the statement, not of the month.
    EXPECT_EQ(child<ValueCombo>(&livro, "CbCaixa")->value().toInt(), 2);
    EXPECT_EQ(child<QDateEdit>(&livro, "DtIni")->date(), QDate(2024, 3, 1));
    EXPECT_EQ(child<QDateEdit>(&livro, "DtFim")->date(), QDate(2024, 3, 12));
    // The five stored movements, without the zero line, so the totals equal those the import form
    // had shown: 1500.50 and 245.
    EXPECT_EQ(livro.CdLista.rowCount(), 5);
    EXPECT_EQ(livro.TotalReceita(), Currency::parse(QStringLiteral("1500,50")));
    EXPECT_EQ(livro.TotalDespesa(), Currency(245));

    // closed without importing: the cash book stays as it was
    forms.then([](Form&) {});
    // A date the import did not set, so a cash book that took over the old period again would be
    // noticed.
    child<QDateEdit>(&livro, "DtIni")->setDate(QDate(2024, 1, 1));
    Drive::click(botao);
    EXPECT_EQ(forms.shown.size(), 2);
    EXPECT_EQ(child<QDateEdit>(&livro, "DtIni")->date(), QDate(2024, 1, 1));
}

// The import reads a register's movements of the statement's days through an
// index, never the whole movement table.
TEST_F(ImportaArquivoTest, TheImportReadsMovementsThroughAnIndex)
{
    Indices::CriarIndices();   // as the start-up makes them after the schema steps
    sqlite3* db = env.dm().ADOConnection1.handle();
    // Collects the SQL statements run during the import, whose query plans are then examined one
    // by one.
    const QStringList sqls = PlanoConsulta::executadas(db, [&] { importaArquivo(Marco, 2); });
    // Makes sure the import really ran; an import that stopped early would leave no meaningful
    // plan to judge. This count runs after the collecting and is not among the statements.
    ASSERT_EQ(contaMovimentos(), 5);
    // SQLite's query plan says SCAN when it walks a whole table or index and SEARCH when it looks
    // rows up by key. The word boundary keeps tables whose names merely begin with MOVCONTAS out.
    static const QRegularExpression scan(QStringLiteral("^SCAN MOVCONTAS\\b"), QRegularExpression::CaseInsensitiveOption);
    int leituras = 0;
    for (const QString& sql : sqls) {
        if (!sql.contains(QLatin1String("FROM MOVCONTAS"), Qt::CaseInsensitive))
            continue;
        ++leituras;
        EXPECT_EQ(PlanoConsulta::varreduras(db, sql, scan).join(QStringLiteral(" / ")).toStdString(), "")
            << sql.toStdString();
    }
    // One read serves the whole statement, not one per line. The check also fails if the filter
    // above matched nothing, in which case no plan would have been examined.
    EXPECT_EQ(leituras, 1);
}

} // namespace
