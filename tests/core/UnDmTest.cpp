/*
 * Checks the data module on small SQLite files: how it starts with and without a database, how it
 * copies business settings out of Config, what CaixaFechado and getCodOperacaoLOG read from their
 * tables, and the static helpers. Each test builds its own TestEnv and, where it needs the module,
 * creates it from there, shapes the tables with env.exec and looks at the module's results. The
 * module keeps its fields and its open query between calls, so QrConfig is opened again after
 * Config changes and before the settings are copied.
 */
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/DbError.h"
#include "base/db/WriteTransaction.h"
#include "core/UnDm.h"

#include <QFile>
#include <QUrlQuery>
#include <gtest/gtest.h>

TEST(UnDm, MissingDatabaseShowsTheBoxOpensTheMailAndEnds)
{
    // With false no Cheques.her is put in the folder, so createDm has nothing to open and takes
    // its failure path.
    TestEnv env(false);
    TDM& dm = env.createDm();
    EXPECT_TRUE(dm.terminateRequested());
    // ASSERT rather than EXPECT, because last() below needs at least one recorded message.
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    const MessageRequest& box = env.dialogs.last();
    EXPECT_EQ(box.caption, QStringLiteral("ChequeVELT"));
    EXPECT_EQ(box.text, QStringLiteral("Não encontro o Banco de Dados na pasta \"") + env.folder() +
                            QStringLiteral("\",\r\nentre em contato com o desenvolvedor,\r\nemail: ") +
                            QStringLiteral(CHEQUESVELT_EMAIL_CONTATO) +
                            QStringLiteral(" \r\no sistema será fechado!\r\n(Um primeiro banco de dados é feito pela "
                                           "ferramenta do instalador, criabanco.)"));
    EXPECT_EQ(box.icon, Dlg::Warning);
    EXPECT_TRUE(box.topmost);
    ASSERT_EQ(env.dialogs.urls.size(), 1u);
    const QUrl& mail = env.dialogs.urls[0];
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QStringLiteral(CHEQUESVELT_EMAIL_CONTATO));
    QUrlQuery q(mail);
    // The mailto query carries its text percent-encoded, so both values are fully decoded before
    // they are compared with plain text.
    EXPECT_EQ(q.queryItemValue("Subject", QUrl::FullyDecoded), QStringLiteral("Cheques VELT"));
    EXPECT_EQ(q.queryItemValue("Body", QUrl::FullyDecoded), QStringLiteral("Erro, não encontrou Banco de Dados."));
    // SQLite can create a missing file on opening it; a failed start must not leave such an empty
    // database behind.
    EXPECT_FALSE(QFile::exists(env.path("Cheques.her")));
}

TEST(UnDm, CreationGrantsRightsOpensConfigAndChangesNoMode)
{
    TestEnv env;
    QString db = env.path("Cheques.her");
    // Taken before createDm, so that the later comparison shows any change of file mode made while
    // opening.
    const QFileDevice::Permissions modo = QFile::permissions(db);
    TDM& dm = env.createDm();
    EXPECT_FALSE(dm.terminateRequested());
    EXPECT_TRUE(env.dialogs.messages.empty());
    EXPECT_EQ(QFile::permissions(db), modo);
    // All six rights are granted before any login, while CodUsu is still empty.
    EXPECT_TRUE(dm.CLII_USU && dm.CLIA_USU && dm.CLID_USU && dm.CHEI_USU && dm.CHEA_USU && dm.CHED_USU);
    EXPECT_TRUE(dm.CodUsu.isEmpty());
    EXPECT_EQ(dm.NomeArquivoBd, db);
    EXPECT_EQ(dm.QrConfig.recordCount(), 1);
    EXPECT_EQ(dm.ArqIni.path(), env.path("ArqIni.ini"));
}

TEST(UnDm, BusinessSettingsFromConfig)
{
    TestEnv env;
    TDM& dm = env.createDm();
    env.exec("ALTER TABLE Config ADD COLUMN textCliente TEXT(50)");
    env.exec("ALTER TABLE Config ADD COLUMN UsarLimite INTEGER");
    env.exec("ALTER TABLE Config ADD COLUMN UsarCobranca INTEGER");
    env.exec("ALTER TABLE Config ADD COLUMN PercJuroMes MONEY");
    env.exec("ALTER TABLE Config ADD COLUMN JuroOperador MONEY");
    // The values cover one rule each: blanks around a text are trimmed, 2 is not accepted as a
    // yes, 1 is, and a negative number is kept as it stands.
    env.exec("UPDATE Config SET textCliente = ' Paciente ', UsarLimite = 2, UsarCobranca = 1, PercJuroMes = 2.5, "
             "JuroOperador = -1");
    // createDm opened this query before the columns existed, so it is opened again to fetch them;
    // the same holds after the second group of columns.
    dm.QrConfig.open();
    // columns that a file does not have yet stop the copy; the fields before them are set
    EXPECT_THROW(dm.AtualizarVariaveisJuro(), DbError);
    EXPECT_EQ(dm.CadastroDe, QStringLiteral("Paciente"));
    env.exec("ALTER TABLE Config ADD COLUMN CampoJuro TEXT(50)");
    env.exec("ALTER TABLE Config ADD COLUMN PercMulta MONEY");
    env.exec("ALTER TABLE Config ADD COLUMN ValorTaxa MONEY");
    env.exec("ALTER TABLE Config ADD COLUMN UsuarioPodeAlterarJuro INT");
    dm.QrConfig.open();
    dm.AtualizarVariaveisJuro();
    EXPECT_FALSE(dm.UsarLimite);   // only 1 switches limits on
    EXPECT_TRUE(dm.UsarCobranca);
    // The raw form counts ten-thousandths: 2.5 x 10000 = 25000.
    EXPECT_EQ(dm.PercJuroMensal, Currency::fromRaw(25000));
    EXPECT_EQ(dm.JuroOperador, -1);
    // ValorTaxa was added without a default, so the existing row holds NULL there, which is read
    // as zero.
    EXPECT_EQ(dm.ValorTaxa, Currency());
}

TEST(UnDm, CaixaFechadoAndOperationNumbers)
{
    TestEnv env;
    TDM& dm = env.createDm();
    // Fixes today as 10 May 2024, so the literal dates below fall on yesterday, today or tomorrow
    // whenever the test runs.
    ScopedClock relogio(QDate(2024, 5, 10), QTime(17, 20));
    env.exec("CREATE TABLE CAIXA (DATA DATE DEFAULT (datetime('now','localtime')), FECHADO TEXT(3) COLLATE PTBR)");
    EXPECT_FALSE(dm.CaixaFechado());
    env.exec("INSERT INTO CAIXA (DATA, FECHADO) VALUES ('2024-05-09 08:00:00', 'SIM')");
    EXPECT_FALSE(dm.CaixaFechado());   // yesterday's row
    env.exec("INSERT INTO CAIXA (DATA, FECHADO) VALUES ('2024-05-10 08:00:00', 'SIM ')");
    EXPECT_FALSE(dm.CaixaFechado());   // SIM followed by a blank
    env.exec("DELETE FROM CAIXA");
    env.exec("INSERT INTO CAIXA (DATA, FECHADO) VALUES ('2024-05-10 08:00:00', 'sim')");
    // The state is matched without regard to case, although the trailing blank above was enough to
    // refuse it.
    EXPECT_TRUE(dm.CaixaFechado());
    // the day's bounds: its midnight and its last second count, the next midnight and a bare
    // date of today too
    struct Caso {
        const char* data;
        bool fechado;
    };
    // As text, the bare "2024-05-10" sorts before "2024-05-10 00:00:00", so a lower bound written
    // with a time would miss it; the last case guards that.
    for (Caso c : {Caso{"2024-05-10 00:00:00", true}, Caso{"2024-05-10 23:59:59", true},
                   Caso{"2024-05-11 00:00:00", false}, Caso{"2024-05-10", true}}) {
        // One row at a time, or a row left from an earlier case could decide the answer.
        env.exec("DELETE FROM CAIXA");
        env.exec(QStringLiteral("INSERT INTO CAIXA (DATA, FECHADO) VALUES ('%1', 'SIM')").arg(QLatin1String(c.data)));
        EXPECT_EQ(dm.CaixaFechado(), c.fechado) << c.data;
    }

    env.exec("CREATE TABLE LogCheque (ID_LOG INTEGER PRIMARY KEY AUTOINCREMENT, COD_OPERACAO INTEGER)");
    {
        // The inner scope ends this write before the rows are inserted and the second write
        // begins. The table is empty here, so numbering starts at 1.
        WriteTransaction t(&dm.ADOConnection1);
        EXPECT_EQ(dm.getCodOperacaoLOG(t), 1);
    }
    env.exec("INSERT INTO LogCheque (COD_OPERACAO) VALUES (41), (7)");
    WriteTransaction t(&dm.ADOConnection1);
    // The next number follows the highest one, not the latest row: 41 + 1 = 42, where the last row
    // inserted would give 8.
    EXPECT_EQ(dm.getCodOperacaoLOG(t), 42);
    t.commit();
    // only inside a write in progress
    EXPECT_THROW(dm.getCodOperacaoLOG(t), DbError);
}

TEST(UnDm, SoNumeroAndDownloadFailures)
{
    EXPECT_EQ(TDM::SoNumero("123.456.789-09"), QStringLiteral("12345678909"));
    EXPECT_EQ(TDM::SoNumero("12.345.678/0001-95"), QStringLiteral("12345678000195"));
    // Letters are kept; what goes is punctuation and blanks, so the result is not always made of
    // digits.
    EXPECT_EQ(TDM::SoNumero("AB 1.2"), QStringLiteral("AB12"));

    TestEnv env(false);
    QString dest = env.path("baixado.bin");
    EXPECT_FALSE(TDM::DownloadFile("http://127.0.0.1:9/x", dest));     // only HTTPS
    EXPECT_FALSE(TDM::DownloadFile("https://127.0.0.1:9/x", dest));    // refused
    EXPECT_FALSE(TDM::DownloadFile("nada", dest));
    // None of the three failed downloads may leave a file at the destination, not even an empty
    // one.
    EXPECT_FALSE(QFile::exists(dest));
}
