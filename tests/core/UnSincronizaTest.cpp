// Export and import of cheques between installations: the period, the file
// read back, the merge into a second installation (codes mapped by name, the
// three counts, LOCAL_EXPORTADO), and the import whole or nothing (a full
// database, another installation holding the lock, the process killed, files
// refused at "Abrir").

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "FilhoInterrompido.h"
#include "FusoHorario.h"
#include "JanelaPrincipal.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/Connection.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "core/IntercambioCheques.h"
#include "core/PacoteCheques.h"
#include "core/UnSincroniza.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressBar>
#include <QTabWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>

using Drive::child;

namespace {

// Converts to std::string so that gtest prints readable text when a comparison fails. Lines are
// joined with a newline, so a list holding one message equals that message alone: comparing
// dialogs.texts() with a single text also proves that no second box appeared.
std::string txt(const QStringList& l)
{
    return l.join(QLatin1Char('\n')).toStdString();
}
std::string txt(const QString& s)
{
    return s.toStdString();
}

// Raw bytes, without text mode, so that line ends and encoding reach the tests exactly as they
// were written.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return f.readAll();
}

// Truncate matters because one name is reused for several contents: the end of a longer earlier
// file must not remain. The bytes are on disk when the function returns, since f closes as it goes
// out of scope.
void grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Four cheques placed around the period 01/08 to 12/08/2020. 000101 was entered and changed on the
// first day; 000102 was entered in July but changed on 12/08 at 23:59; 000103 belongs wholly to
// 13/08; 000104 was last changed one second before the period starts. They also carry what a file
// can easily lose: markup characters and a line break in the note, a value of 0.0001, null and
// empty fields, and a place already filled in.
const char* const Cheques =
    "INSERT INTO Cheque (cod_cli, Banco, Agencia, Conta, Cheque, Emissao, Vencimento, Valor, Nome, cod_sit, "
    "COD_ORI, Observacao, LOCAL_EXPORTADO, DT_CADASTRO, DT_ALTERACAO) VALUES "
    "(5, '341', '0001', '12345', '000101', '2020-08-01 08:30:00', '2020-09-10 00:00:00', 1500.25, 'Maria Souza', "
    " 60, 50, 'nota & <x>\r\nsegunda', NULL, '2020-08-01 00:00:00', '2020-08-01 08:30:00'),"
    "(6, '341', '0001', '12345', '000102', '2020-07-10 00:00:00', '2020-10-10 00:00:00', 0.0001, 'João Lima', "
    " 60, 50, NULL, 'Filial Norte', '2020-07-10 00:00:00', '2020-08-12 23:59:00'),"
    "(NULL, '', '0002', '777', '000103', '2020-08-13 00:00:00', '2020-11-13 00:00:00', 20, 'Sem Cliente', "
    " NULL, NULL, '', NULL, '2020-08-13 00:00:00', '2020-08-13 09:00:00'),"
    "(6, '341', '0001', '12345', '000104', '2020-07-01 00:00:00', '2020-07-30 00:00:00', 5, 'João Lima', "
    " 60, 50, NULL, NULL, '2020-07-01 00:00:00', '2020-07-31 23:59:59')";

// One installation: its own folder, database and forms.
struct Instalacao {
    // Destroyed after forms, because members go in reverse order: the folder and the database are
    // still there while the forms are taken down.
    TestEnv env;
    ScriptedForms forms;

    Instalacao()
    {
        usaBancoAtualizado(env);
        env.createDm();
        env.dm().CodUsu = QStringLiteral("1");
    }
    // The form belongs to Forms and is only lent here; tests close it themselves when they finish
    // with it.
    TFrSincronizar& abre()
    {
        auto& f = Forms::get<TFrSincronizar>();
        ScriptedForms::showAndActivate(f);
        return f;
    }
    // the sending side: clients, origin, situation, bank and four cheques
    void preencheOrigem()
    {
        // The blanks around "Maria Souza" are deliberate: the import test expects the name to
        // arrive without them. The same goes for the blank that ends the origin's note below.
        env.exec("INSERT INTO Cliente (cod_cli, nome, cidade, Salario) VALUES (5, ' Maria Souza ', 'Recife', 1500.5), "
                 "(6, 'João Lima', 'Natal', NULL)");
        env.exec("INSERT INTO Origem (COD_ORI, DESC_ORI, OBS_ORI) VALUES (50, 'Feira', 'Feira de sábado ')");
        env.exec("INSERT INTO SitCheque (COD_SIT, DESC_SIT) VALUES (60, 'Em Análise')");
        // OR REPLACE, because a fresh database may hold bank 341 already.
        env.exec("INSERT OR REPLACE INTO BANCO (COD_BAN, DESC_BAN, ABRV_BAN) VALUES ('341', 'Banco Itaú S.A.', 'Itaú')");
        env.exec(QString::fromUtf8(Cheques));
    }
    static void periodo(TFrSincronizar& f, const char* ini, const char* fim)
    {
        child<QRadioButton>(&f, "RbEntreDatas")->setChecked(true);
        child<MaskEdit>(&f, "MeDtEmiINI")->setText(QString::fromLatin1(ini));
        child<MaskEdit>(&f, "MeDtEmiFIM")->setText(QString::fromLatin1(fim));
    }
    // searches, then exports into the folder; the file's name
    QString exporta(TFrSincronizar& f, const QString& pasta)
    {
        Drive::click(child<QPushButton>(&f, "BuPesquisar"));
        // Queued after the search and before the export, since the click on BuExportar is what
        // asks for the folder.
        env.dialogs.answerFile(pasta);
        Drive::click(child<QPushButton>(&f, "BuExportar"));
        // The name is worked out from the test clock and not read from the form, so it comes back
        // even when the export failed; the test with a missing folder relies on that.
        return IntercambioCheques::nomeArquivo(pasta, Clock::today()) + QStringLiteral(".xml");
    }
    void abreArquivo(TFrSincronizar& f, const QString& arquivo)
    {
        env.dialogs.answerFile(arquivo);
        Drive::click(child<QPushButton>(&f, "BuAbrir"));
    }
    // The import runs inside the click, so its message and its rows can be checked on the next
    // line.
    void importa(TFrSincronizar& f) { Drive::click(child<QPushButton>(&f, "BuImportar")); }
    static QString campo(TFrSincronizar& f, const char* nome) { return child<QLineEdit>(&f, nome)->text(); }
    // cheques of n numbers for the tests of faults, exported and then removed
    QString arquivoGrande(TFrSincronizar& f, const QString& pasta, int n)
    {
        // The recursive query counts from 1 to n; cheque 7 becomes number 000007 with the value
        // 0.07. arg() fills the lowest marker, %1, and leaves the %06d meant for SQLite's printf.
        // A second arg() chained here would take that %06 for a marker and spoil the number
        // format.
        env.exec(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                                "INSERT INTO Cheque (Banco, Agencia, Conta, Cheque, Valor, Nome, Observacao, "
                                "DT_CADASTRO, DT_ALTERACAO) SELECT '341', '0001', '999', printf('%06d', i), i / 100.0, "
                                "'Titular ' || i, 'Cliente número ' || i, '2020-08-01 00:00:00', "
                                "'2020-08-01 00:00:00' FROM s").arg(n));
        const QString arquivo = exporta(f, pasta);
        // Removed after the export, so that importing the file finds none of the cheques and
        // counts all n as new.
        env.exec("DELETE FROM Cheque");
        return arquivo;
    }
};

// every row of the tables an import writes
QStringList retrato()
{
    // A snapshot to compare before and after a failed import. The order by rowid is fixed, so two
    // snapshots differ only if the content does, and the title before each table shows where a
    // difference lies.
    QStringList r;
    for (const char* t : {"Cheque", "Cliente", "BANCO", "Origem", "SitCheque"})
        r << QStringLiteral("== ") + QLatin1String(t)
          << Consulta::linhas(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t)));
    return r;
}

class Sincroniza : public ::testing::Test {
protected:
    // File names, and period dates that cannot be read, depend on today's date, so the clock is
    // fixed. It is reset afterwards so that the fixed time does not leak into later tests.
    void SetUp() override { Clock::set(QDate(2020, 9, 1), QTime(10, 0)); }
    void TearDown() override { Clock::reset(); }
    // Outside the folder of any installation, so a file can pass from the one that exports to the
    // one that imports.
    QTemporaryDir pasta;
};

} // namespace

// 01/08-12/08/2020: entered on 01/08 at any hour and changed on 12/08 at 23:59
// are in; entered and changed on 13/08 is out. The file read back counts as
// many cheques as the export's message.
TEST_F(Sincroniza, ExportsThePeriodBothEndsIncludedAndReadsBackTheSameCount)
{
    for (const char* zona : {"UTC", "America/Sao_Paulo"}) {
        SCOPED_TRACE(zona);
        FusoHorario fuso(zona);
        // Half past midnight on the day summer time began in São Paulo: the clocks jumped from
        // 00:00 to 01:00, so this local time does not exist there. The file must still be named
        // after 04/11/2018, as it is in UTC.
        Clock::set(QDate(2018, 11, 4), QTime(0, 30));
        Instalacao a;
        a.preencheOrigem();
        a.env.dm().ArqIni.writeString(QStringLiteral("Exportar"), QStringLiteral("Local"), QStringLiteral("Matriz Centro"));
        TFrSincronizar& f = a.abre();
        // Nothing to export before a search, and nothing to import before a file is opened.
        EXPECT_FALSE(child<QPushButton>(&f, "BuExportar")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(&f, "BuImportar")->isEnabled());
        Instalacao::periodo(f, "01/08/2020", "12/08/2020");
        Drive::click(child<QPushButton>(&f, "BuPesquisar"));
        ASSERT_EQ(f.CdListaCheques.rowCount(), 2);
        EXPECT_EQ(txt(f.CdListaCheques.value(0, QStringLiteral("Cheque")).toString()), "000101");
        EXPECT_EQ(txt(f.CdListaCheques.value(1, QStringLiteral("Cheque")).toString()), "000102");
        EXPECT_TRUE(child<QPushButton>(&f, "BuExportar")->isEnabled());

        const QString arquivo = a.exporta(f, pasta.path());
        EXPECT_TRUE(arquivo.endsWith(QStringLiteral("/Cheques_2018_11_04.xml")));
        EXPECT_EQ(txt(a.env.dialogs.texts()), txt(QStringLiteral("2 cheques exportados em:\r") + arquivo));
        // After the export the field shows the path without its ".xml", hence the four characters
        // cut. The place kept in the settings is not replaced by it, as the check of "Local" below
        // shows.
        EXPECT_EQ(txt(Instalacao::campo(f, "EdLocal")), txt(arquivo.chopped(4)));
        EXPECT_EQ(txt(a.env.dm().ArqIni.readString(QStringLiteral("Exportar"), QStringLiteral("destino"))),
                  txt(pasta.path()));
        EXPECT_EQ(txt(a.env.dm().ArqIni.readString(QStringLiteral("Exportar"), QStringLiteral("Local"))), "Matriz Centro");

        child<QTabWidget>(&f, "RzPageControl1")->setCurrentIndex(1);
        a.abreArquivo(f, arquivo);
        EXPECT_EQ(txt(Instalacao::campo(f, "EdQuantidade")), "2");
        EXPECT_EQ(txt(Instalacao::campo(f, "EdOrigem")), "Matriz Centro");
        EXPECT_EQ(txt(Instalacao::campo(f, "EdDados")), "Moventos Entre 01/08/2020 e 12/08/2020");
        EXPECT_TRUE(child<QPushButton>(&f, "BuImportar")->isEnabled());
        // The folder of the opened file is remembered under its own key, apart from the folder of
        // exports.
        EXPECT_EQ(txt(a.env.dm().ArqIni.readString(QStringLiteral("Importar"), QStringLiteral("Origem"))),
                  txt(pasta.path()));
        // Still the one message of the export: opening a good file shows no box.
        EXPECT_EQ(a.env.dialogs.messages.size(), 1u);
        // the dialogs start where the settings say (the program's folder at first)
        ASSERT_EQ(a.env.dialogs.files.size(), 2u);
        EXPECT_EQ(a.env.dialogs.files[0].kind, FileRequest::Folder);
        EXPECT_EQ(txt(a.env.dialogs.files[0].directory), txt(a.env.folder()));
        EXPECT_EQ(txt(a.env.dialogs.files[1].caption), "Localizar Arquivo");
        EXPECT_EQ(txt(a.env.dialogs.files[1].filter), "XML (*.xml)");
        // Still the program's folder and not the one just exported to, because the two dialogs
        // remember their folders separately.
        EXPECT_EQ(txt(a.env.dialogs.files[1].directory), txt(a.env.folder()));
        f.close();
    }
}

// While the import runs, its buttons are disabled and the form does not close.
TEST_F(Sincroniza, NothingOnTheFormRunsWhileAnImportRuns)
{
    Instalacao a;
    TFrSincronizar& f = a.abre();
    const QString arquivo = a.arquivoGrande(f, pasta.path(), 2000);
    a.abreArquivo(f, arquivo);
    // The starting values are the opposite of what is expected, so if the timer never fires during
    // the import the checks below fail instead of passing unnoticed.
    bool importando = false, botoes = true, visivel = false;
    // A timer of 0 ms fires as soon as events are processed, which here happens while the import
    // is running. That makes it possible to look at the form from inside the click.
    QTimer::singleShot(0, &f, [&] {
        importando = f.importando();
        botoes = false;
        // One enabled button is enough to make the result true.
        for (const char* b : {"BuPesquisar", "BuExportar", "BuAbrir", "BuImportar"})
            botoes = botoes || child<QPushButton>(&f, b)->isEnabled();
        // Both ways out are tried, closing the window and rejecting the dialog; neither may hide
        // it during the import.
        f.close();
        f.reject();
        visivel = f.isVisible();
    });
    a.importa(f);
    EXPECT_TRUE(importando);
    EXPECT_FALSE(botoes);
    EXPECT_TRUE(visivel);
    EXPECT_TRUE(f.isVisible());
    // The buttons come back once the import ends.
    EXPECT_TRUE(child<QPushButton>(&f, "BuImportar")->isEnabled());
    EXPECT_EQ(txt(a.env.dialogs.last().text),
              "Importação de cheques concluída:\r2000 novos\r0 alterados\r0 ignorados(já estavam cadastrados)");
    f.close();
}

TEST_F(Sincroniza, AFileThatCannotBeWrittenIsSaidAndNothingIsReportedExported)
{
    Instalacao a;
    a.preencheOrigem();
    TFrSincronizar& f = a.abre();
    // The folder is never created, so the file cannot be opened for writing.
    const QString pastaFalta = pasta.path() + QStringLiteral("/nao-existe");
    const QString arquivo = a.exporta(f, pastaFalta);
    // A single box: the failure is not followed by the message that counts exported cheques.
    ASSERT_EQ(a.env.dialogs.messages.size(), 1u);
    EXPECT_TRUE(a.env.dialogs.last().text.startsWith(QStringLiteral("Não foi possível gravar"))) << txt(a.env.dialogs.last().text);
    EXPECT_FALSE(QFile::exists(arquivo));
    f.close();
}

TEST_F(Sincroniza, APeriodDateThatIsNoDateCountsAsToday)
{
    Clock::set(QDate(2020, 8, 13), QTime(18, 0));
    Instalacao a;
    a.preencheOrigem();
    TFrSincronizar& f = a.abre();
    // Neither the empty text nor 31 February is a date, so both ends become 13/08/2020, the day on
    // the clock. Only 000103 was entered or changed on that day.
    Instalacao::periodo(f, "", "31/02/2020");
    Drive::click(child<QPushButton>(&f, "BuPesquisar"));
    ASSERT_EQ(f.CdListaCheques.rowCount(), 1);
    EXPECT_EQ(txt(f.CdListaCheques.value(0, QStringLiteral("Cheque")).toString()), "000103");
    f.close();
}

// The place text names, after an export, where it was written; the file and
// LOCAL_EXPORTADO carry it cut to 50 characters.
TEST_F(Sincroniza, TheNextExportSendsThePlaceTextCutToFiftyCharacters)
{
    Instalacao a;
    a.preencheOrigem();
    TFrSincronizar& f = a.abre();
    // The folder's name is long enough to take the path past 50 characters, whatever the temporary
    // folder is called.
    const QString funda = pasta.path() + QStringLiteral("/uma pasta de nome bem comprido para exportar");
    ASSERT_TRUE(QDir().mkpath(funda));
    a.exporta(f, funda);
    const QString local = Instalacao::campo(f, "EdLocal");
    ASSERT_GT(local.size(), 50);
    // The first export only leaves its path in the field; this second one is the first to send
    // that path as the place, so this is the file to read.
    const QString arquivo = a.exporta(f, funda);
    const PacoteCheques::Leitura l = PacoteCheques::ler(le(arquivo));
    ASSERT_TRUE(l.ok) << txt(l.erro);
    // The place travels as a column of the rows; indice turns the column's name into its position.
    EXPECT_EQ(txt(l.pacote.linhas[0][size_t(l.pacote.indice(QStringLiteral("NomeLocal")))].toString()),
              txt(local.left(50)));
    f.close();
}

TEST_F(Sincroniza, ImportsIntoASecondInstallationMappingCodesByName)
{
    QString arquivo;
    {
        // The sender has a block of its own so that it is gone before the receiver is created.
        // Only the file is left to carry anything across.
        Instalacao a;
        a.preencheOrigem();
        a.env.dm().ArqIni.writeString(QStringLiteral("Exportar"), QStringLiteral("Local"), QStringLiteral("Matriz Centro"));
        TFrSincronizar& f = a.abre();
        arquivo = a.exporta(f, pasta.path());
        f.close();
    }
    Instalacao b;
    // "  JOÃO LIMA " must match the sender's "João Lima" in spite of case and blanks, so code 6
    // there becomes 2 here. Maria Souza is unknown here and gets the next code, 3.
    b.env.exec("INSERT INTO Cliente (cod_cli, nome) VALUES (1, 'Ana'), (2, '  JOÃO LIMA ')");
    // Removed so that the bank can only come from the file.
    b.env.exec("DELETE FROM BANCO WHERE COD_BAN = '341'");
    // Origins and situations that are new here take the highest code plus one; the sender's 50 and
    // 60 are not kept. The codes are read before the import, while the maximum is still the old
    // one.
    const int origem = Consulta::valor(QStringLiteral("SELECT MAX(COD_ORI) FROM Origem")).toInt() + 1;
    const int situacao = Consulta::valor(QStringLiteral("SELECT MAX(COD_SIT) FROM SitCheque")).toInt() + 1;
    TFrSincronizar& f = b.abre();
    b.abreArquivo(f, arquivo);
    EXPECT_EQ(txt(Instalacao::campo(f, "EdQuantidade")), "4");
    EXPECT_EQ(txt(Instalacao::campo(f, "EdDados")), "Todos");
    b.importa(f);
    EXPECT_EQ(txt(b.env.dialogs.texts()),
              "Importação de cheques concluída:\r4 novos\r0 alterados\r0 ignorados(já estavam cadastrados)");
    auto* barra = child<QProgressBar>(&f, "ProgressBar1");
    // The bar has to finish full, not stop a step short.
    EXPECT_EQ(barra->value(), barra->maximum());

    const QString cheques = QStringLiteral(
        "SELECT Cheque.Cheque, Cheque.cod_cli, Cheque.Banco, Cheque.COD_ORI, Cheque.cod_sit, printf('%.4f', Valor), "
        "Cheque.Observacao, Cheque.LOCAL_EXPORTADO, Cheque.Emissao, Cheque.DT_CADASTRO, Cheque.DT_ALTERACAO "
        "FROM Cheque ORDER BY Cheque.Cheque");
    const QString o = QString::number(origem), s = QString::number(situacao);
    // A null shows as "-" and an empty text as nothing, so the row of 000103 also proves that the
    // two are not mixed up. Cheque 000102 keeps "Filial Norte", the place it already carried,
    // while the three that had none take the sender's "Matriz Centro".
    EXPECT_EQ(txt(Consulta::linhas(cheques)),
              txt(QStringList{
                  "000101|3|341|" + o + "|" + s + "|1500.2500|nota & <x>\r\nsegunda|Matriz Centro|2020-08-01 08:30:00|"
                                                  "2020-08-01 00:00:00|2020-08-01 08:30:00",
                  "000102|2|341|" + o + "|" + s + "|0.0001|-|Filial Norte|2020-07-10 00:00:00|2020-07-10 00:00:00|"
                                                  "2020-08-12 23:59:00",
                  "000103|-||-|-|20.0000||Matriz Centro|2020-08-13 00:00:00|2020-08-13 00:00:00|2020-08-13 09:00:00",
                  "000104|2|341|" + o + "|" + s + "|5.0000|-|Matriz Centro|2020-07-01 00:00:00|2020-07-01 00:00:00|"
                                                  "2020-07-31 23:59:59",
              }));
    // The client matched by name keeps his local spelling, blanks included; only the new one is
    // stored trimmed.
    EXPECT_EQ(txt(Consulta::linhas(QStringLiteral("SELECT cod_cli, nome, cidade, Salario FROM Cliente ORDER BY cod_cli"))),
              "1|Ana|-|-\n2|  JOÃO LIMA |-|-\n3|Maria Souza|Recife|1500.5");
    // The empty code is asked for too: cheque 000103 names no bank, and that must not create a
    // bank without a code.
    EXPECT_EQ(txt(Consulta::linhas(QStringLiteral("SELECT COD_BAN, DESC_BAN, ABRV_BAN FROM BANCO WHERE COD_BAN IN ('341', '')"))),
              "341|Banco Itaú S.A.|Itaú");
    EXPECT_EQ(txt(Consulta::linhas(QStringLiteral("SELECT DESC_ORI, OBS_ORI FROM Origem WHERE COD_ORI = ") + o)),
              "Feira|Feira de sábado");
    EXPECT_EQ(txt(Consulta::texto(QStringLiteral("SELECT DESC_SIT FROM SitCheque WHERE COD_SIT = ") + s)), "Em Análise");

    // the same file again: every cheque is there already
    b.env.dialogs.messages.clear();
    // The file stays loaded after an import, so it can run again without "Abrir".
    b.importa(f);
    EXPECT_EQ(txt(b.env.dialogs.texts()),
              "Importação de cheques concluída:\r0 novos\r0 alterados\r4 ignorados(já estavam cadastrados)");

    // one second earlier here: the file's version replaces it; a cheque
    // without client in the file keeps the client given here
    b.env.exec("UPDATE Cheque SET DT_ALTERACAO = '2020-08-12 23:58:59', Valor = 9, LOCAL_EXPORTADO = 'X' "
               "WHERE Cheque = '000102'");
    // 08:59:59 here against 09:00:00 in the file, so the file's version wins and the value is
    // written again, but client 1 stays because the file has none to offer.
    b.env.exec("UPDATE Cheque SET cod_cli = 1, DT_ALTERACAO = '2020-08-13 08:59:59' WHERE Cheque = '000103'");
    b.env.dialogs.messages.clear();
    b.importa(f);
    // 000102 and 000103 are older here and count as changed; 000101 and 000104 have equal times
    // and are ignored.
    EXPECT_EQ(txt(b.env.dialogs.texts()),
              "Importação de cheques concluída:\r0 novos\r2 alterados\r2 ignorados(já estavam cadastrados)");
    EXPECT_EQ(txt(Consulta::linhas(QStringLiteral("SELECT Cheque, cod_cli, printf('%.4f', Valor), LOCAL_EXPORTADO, DT_ALTERACAO FROM Cheque "
                                                  "WHERE Cheque IN ('000102', '000103') ORDER BY Cheque"))),
              "000102|2|0.0001|Filial Norte|2020-08-12 23:59:00\n000103|1|20.0000|Matriz Centro|2020-08-13 09:00:00");
    // Ana, João and Maria: three imports of the same names added no client twice.
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT COUNT(*) FROM Cliente")).toInt(), 3);
    f.close();
}

TEST_F(Sincroniza, ImportingWithoutAFileSaysThereAreNoCheques)
{
    Instalacao a;
    TFrSincronizar& f = a.abre();
    // The method is called directly because the button is disabled until a file is opened, and a
    // click would do nothing.
    f.BuImportarClick();
    EXPECT_EQ(txt(a.env.dialogs.texts()), "Não tem Cheques para ser importados");
    f.close();
}

// Everything is checked at "Abrir", before any write.
TEST_F(Sincroniza, FilesThatCannotBeImportedAreRefusedAtAbrir)
{
    Instalacao a;
    a.preencheOrigem();
    TFrSincronizar& f = a.abre();
    // The faulty files are made from a real export with one thing changed in each, so the refusal
    // can only come from that change.
    const QByteArray bom = le(a.exporta(f, pasta.path()));
    const QStringList antes = retrato();
    QByteArray semCampo = bom;
    // replace() does nothing when the text is not found. If the format of the file changes, these
    // searched texts must follow, or the case would offer a good file.
    semCampo.replace("<FIELD attrname=\"DT_ALTERACAO\" fieldtype=\"dateTime\"/>", "");
    QByteArray longo = bom;
    // One character over the limit of 250 named in the expected message.
    longo.replace("Nome=\"Maria Souza\"", "Nome=\"" + QByteArray(251, 'x') + "\"");
    QByteArray valor = bom;
    valor.replace("Valor=\"1500.25\"", "Valor=\"mil\"");
    const struct {
        const char* caso;
        QByteArray bytes;
        const char* motivo;
    } casos[] = {
        {"empty", "", "O arquivo está vazio."},
        {"truncated", bom.left(bom.size() - 40), "O arquivo está incompleto (termina antes do fim do pacote)."},
        {"foreign", "OFXHEADER:100\r\nDATA:OFXSGML\r\n<OFX></OFX>",
         "O arquivo não é um pacote XML de cheques (o formato binário não é lido; exporte os cheques em XML)."},
        {"missing field", semCampo, "Falta no arquivo o campo DT_ALTERACAO."},
        {"too long", longo,
         "Linha 2 do arquivo, campo Nome: o texto tem 251 caracteres, e este banco de dados aceita até 250."},
        {"no money", valor, "Linha 2 do arquivo, campo Valor: \"mil\" não é um valor."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString arquivo = pasta.filePath(QStringLiteral("ruim.xml"));
        grava(arquivo, c.bytes);
        a.env.dialogs.messages.clear();
        a.abreArquivo(f, arquivo);
        // The whole text is compared, path and reason included, which also shows that there was
        // only one box.
        EXPECT_EQ(txt(a.env.dialogs.texts()),
                  txt(QStringLiteral("O arquivo \"%1\" não pode ser importado.\n\n").arg(arquivo) + QString::fromUtf8(c.motivo)));
        EXPECT_FALSE(child<QPushButton>(&f, "BuImportar")->isEnabled());
        // A refused file leaves nothing behind on the form that a later click could import.
        EXPECT_TRUE(Instalacao::campo(f, "EdQuantidade").isEmpty());
        EXPECT_EQ(f.CdArquivo.rowCount(), 0);
        EXPECT_EQ(txt(retrato()), txt(antes));
    }
    f.close();
}

TEST_F(Sincroniza, AFullDatabaseOrAnotherInstallationHoldingTheLockWritesNothing)
{
    Instalacao a;
    TFrSincronizar& f = a.abre();
    const QString arquivo = a.arquivoGrande(f, pasta.path(), 300);
    const QStringList antes = retrato();
    a.abreArquivo(f, arquivo);
    ASSERT_EQ(txt(Instalacao::campo(f, "EdQuantidade")), "300");

    // The import waits at most 100 ms for the lock, which keeps the test short.
    sqlite3_busy_timeout(a.env.dm().ADOConnection1.handle(), 100);
    sqlite3* outra = Connection::openRaw(a.env.path(QStringLiteral("Cheques.her")), false);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, so the import
    // cannot start its own transaction.
    ASSERT_EQ(sqlite3_exec(outra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    a.env.dialogs.messages.clear();
    a.importa(f);
    ASSERT_EQ(a.env.dialogs.messages.size(), 1u);
    EXPECT_TRUE(a.env.dialogs.last().text.startsWith(WriteTransaction::MsgOcupado())) << txt(a.env.dialogs.last().text);
    sqlite3_exec(outra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(outra);
    EXPECT_EQ(txt(retrato()), txt(antes));
    // The file is still loaded, so the user can try again once the other installation has
    // finished.
    EXPECT_TRUE(child<QPushButton>(&f, "BuImportar")->isEnabled());

    // Deleting the 300 cheques left free pages in the database, and the import could fill those
    // without growing. VACUUM gives them back, so that the limit set below leaves almost no room.
    a.env.exec("VACUUM");
    const QString paginas = Consulta::texto(QStringLiteral("PRAGMA page_count"));
    // With the limit at the present size, the first new page needed makes SQLite report a full
    // database. That happens in the middle of the rows, after some have already been inserted.
    a.env.exec(QStringLiteral("PRAGMA max_page_count = ") + paginas);
    a.env.dialogs.messages.clear();
    a.importa(f);
    ASSERT_EQ(a.env.dialogs.messages.size(), 1u);
    EXPECT_TRUE(a.env.dialogs.last().text.endsWith(QStringLiteral("Nada foi importado."))) << txt(a.env.dialogs.last().text);
    // Only the start is compared, because which row fails depends on how the pages happen to fill.
    EXPECT_TRUE(a.env.dialogs.last().text.startsWith(QStringLiteral("Linha "))) << txt(a.env.dialogs.last().text);
    EXPECT_EQ(txt(retrato()), txt(antes));

    // With the limit raised again, the same loaded file goes in whole: neither failure left rows
    // that would now count as ignored.
    a.env.exec("PRAGMA max_page_count = 1073741823");
    a.env.dialogs.messages.clear();
    a.importa(f);
    EXPECT_EQ(txt(a.env.dialogs.texts()),
              "Importação de cheques concluída:\r300 novos\r0 alterados\r0 ignorados(já estavam cadastrados)");
    f.close();
}

TEST_F(Sincroniza, GridsShowTheSevenColumnsAndATitleClickSortsAscending)
{
    Instalacao a;
    a.preencheOrigem();
    TFrSincronizar& f = a.abre();
    const QString arquivo = a.exporta(f, pasta.path());
    a.abreArquivo(f, arquivo);
    for (const char* nome : {"RzDBGrid1", "RzDBGrid2"}) {
        SCOPED_TRACE(nome);
        auto* grade = child<DbGrid>(&f, nome);
        QStringList titulos;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(txt(titulos), "Titular\nCheque\nSituação\nEmissão\nVencimento\nValor\nNome do Cliente");
        EXPECT_EQ(grade->selectionBehavior(), QAbstractItemView::SelectRows);
        MemTable& lista = *grade->table();
        // Clicked twice because a header often turns the order round on the second click; here it
        // must stay ascending.
        for (int vez = 0; vez < 2; ++vez) {
            // Column 5, counted from zero, is "Valor".
            emit grade->horizontalHeader()->sectionClicked(5);
            QStringList valores;
            for (int r = 0; r < lista.rowCount(); ++r)
                valores << lista.field(r, QStringLiteral("Valor")).asCurrency().toPlainString();
            // The order is by number. As text, "1500.2500" would come before "20.0000".
            EXPECT_EQ(txt(valores), "0.0001\n5.0000\n20.0000\n1500.2500");
        }
    }
    // the file is imported in its own order, whatever the grid shows
    EXPECT_EQ(txt(f.arquivo().linhas[0][size_t(f.arquivo().indice(QStringLiteral("Cheque")))].toString()), "000104");
    f.close();
}

// The import in a process of its own, killed at a moment chosen by the seed:
// the database is as before, or (killed after the commit) holds every cheque.
class ImportacaoInterrompida : public ::testing::TestWithParam<int> {};

TEST_P(ImportacaoInterrompida, LeavesTheDatabaseAsBeforeOrWhole)
{
    Clock::set(QDate(2020, 9, 1));
    QTemporaryDir pasta;
    QString arquivo;
    QStringList antes;
    Instalacao a;
    {
        TFrSincronizar& f = a.abre();
        arquivo = a.arquivoGrande(f, pasta.path(), 1000);
        f.close();
        // Taken after the file was made and its cheques removed, so "as before" means a table
        // without cheques.
        antes = retrato();
    }
    // The parameter is the seed, so a failing case can be run again with the same row and delay,
    // although the exact moment of the kill still depends on the machine.
    std::mt19937 sorte{static_cast<unsigned>(GetParam())};
    const int alvo = std::uniform_int_distribution<int>(1, 1000)(sorte);
    const int atrasoUs = std::uniform_int_distribution<int>(0, 3000)(sorte);

    bool morto = false;
    // The child is killed once its output shows the chosen row, plus the delay. The line breaks
    // around the number keep row 1 from matching 10 or 100.
    const QByteArray saida = rodaEMata(QStringLiteral("importa_filho"), {a.env.folder(), arquivo},
                                       "\n" + QByteArray::number(alvo) + "\n", atrasoUs, morto);
    ASSERT_TRUE(morto);
    SCOPED_TRACE("killed after row " + std::to_string(alvo) + " + " + std::to_string(atrasoUs) + " us");
    // Row 1 in the output proves that the import had really begun; without it an unchanged
    // database would prove nothing.
    ASSERT_TRUE(saida.contains("\n1\n"));

    EXPECT_EQ(txt(Consulta::texto(QStringLiteral("PRAGMA integrity_check"))), "ok");
    const int cheques = Consulta::valor(QStringLiteral("SELECT COUNT(*) FROM Cheque")).toInt();
    // "fim" in the output means that the child got past its commit, so all 1000 cheques must be
    // there.
    if (saida.contains("fim")) {
        EXPECT_EQ(cheques, 1000);
    } else if (cheques != 1000) {
        EXPECT_EQ(txt(retrato()), txt(antes));
    }
}

// The end of Range is not included: seeds 1 to 12, twelve runs.
INSTANTIATE_TEST_SUITE_P(Sementes, ImportacaoInterrompida, ::testing::Range(1, 13));

TEST(MenuSincronizar, TheMainWindowOpensTheFormOnItsExportPage)
{
    ScopedClock relogio(QDate(2024, 3, 15), QTime(10, 30));
    JanelaPrincipal janela;
    ScriptedForms forms;
    auto m = JanelaPrincipal::abrir();
    ASSERT_TRUE(m->acao("AcSincronizar")->isEnabled());
    QString titulo, pagina;
    // Both start as true, so the checks for false fail if the callback never runs.
    bool exportar = true, importar = true;
    // Registered before the action is triggered, because the form is examined while it is shown.
    // The values are copied out and compared after trigger() returns.
    forms.then([&](Form& f) {
        titulo = f.windowTitle();
        auto* paginas = child<QTabWidget>(&f, "RzPageControl1");
        pagina = paginas->tabText(paginas->currentIndex());
        exportar = child<QPushButton>(&f, "BuExportar")->isEnabled();
        importar = child<QPushButton>(&f, "BuImportar")->isEnabled();
    });
    m->acao("AcSincronizar")->trigger();
    EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrSincronizar")});
    EXPECT_EQ(txt(titulo), "Importar e Exportar Cheques");
    EXPECT_EQ(txt(pagina), "Exportar");
    EXPECT_FALSE(exportar);
    EXPECT_FALSE(importar);
}
