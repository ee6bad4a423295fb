// The indexes after the schema steps: every reference column and the listed
// searches have one, the routine runs again without a change, and the
// statements of the main road never scan a big table.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "PlanoConsulta.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/Form.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/FormRegistry.h"
#include "core/Indices.h"
#include "app/RegistroForms.h"
#include "core/UnAtualiza.h"
#include "core/UnMenu.h"

#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using Consulta::linhas;

namespace {

Query abre(const QString& sql)
{
    Query q(sql);
    q.open();
    return q;
}

QStringList tabelas()
{
    return linhas(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                 "ORDER BY name"));
}

// the columns of every index of the table, in order, upper case, joined by ','
QStringList indicesDe(const QString& tabela)
{
    QStringList r;
    Query il = abre(QStringLiteral("PRAGMA index_list(\"%1\")").arg(tabela));
    for (; !il.eof(); il.next()) {
        Query ii = abre(QStringLiteral("PRAGMA index_info(\"%1\")").arg(il.field("name").asString()));
        QStringList cols;
        for (; !ii.eof(); ii.next())
            cols << ii.field("name").asString().toUpper();
        r << cols.join(QLatin1Char(','));
    }
    return r;
}

// the INTEGER PRIMARY KEY that is the table's rowid, upper case
QString chaveRowid(const QString& tabela)
{
    Query ti = abre(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabela));
    QStringList chaves;
    QString tipo;
    for (; !ti.eof(); ti.next())
        if (ti.field("pk").asInteger() > 0) {
            chaves << ti.field("name").asString().toUpper();
            tipo = ti.field("type").asString().toUpper();
        }
    return chaves.size() == 1 && tipo == QLatin1String("INTEGER") ? chaves.first() : QString();
}

QStringList retratoDosIndices()
{
    return linhas(QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_schema WHERE type = 'index' ORDER BY name"));
}

class IndicesDoBanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);   // every step, no index yet
        env.createDm();
    }
    TestEnv env;
};

} // namespace

TEST_F(IndicesDoBanco, EveryReferenceColumnAndEveryListedSearchHasAnIndex)
{
    Indices::CriarIndices();
    int referencias = 0;
    for (const QString& t : tabelas()) {
        SCOPED_TRACE(t.toStdString());
        const QStringList indices = indicesDe(t);
        const QString rowid = chaveRowid(t);
        Query fk = abre(QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(t));
        for (; !fk.eof(); fk.next()) {
            if (fk.field("seq").asInteger() != 0)
                continue;
            ++referencias;
            const QString col = fk.field("from").asString().toUpper();
            bool tem = col == rowid;
            for (const QString& i : indices)
                tem = tem || i.section(QLatin1Char(','), 0, 0) == col;
            EXPECT_TRUE(tem) << "reference column without an index: " << col.toStdString();
        }
    }
    EXPECT_GT(referencias, 40);

    int n = 0;
    const Indices::Indice* lista = Indices::lista(&n);
    for (int i = 0; i < n; ++i) {
        const QString t = QString::fromLatin1(lista[i].tabela);
        EXPECT_TRUE(indicesDe(t).contains(QString::fromLatin1(lista[i].colunas).toUpper()))
            << t.toStdString() << "(" << lista[i].colunas << ")";
    }

    // text columns keep their PTBR collation in the index
    Query x = abre(QStringLiteral("PRAGMA index_xinfo(\"IX_Cheque_Banco_Agencia_Conta_Cheque\")"));
    QStringList colacoes;
    for (; !x.eof(); x.next())
        if (x.field("key").asInteger() == 1)
            colacoes << x.field("name").asString() + QLatin1Char(' ') + x.field("coll").asString();
    EXPECT_EQ(colacoes, (QStringList{"Banco PTBR", "Agencia PTBR", "Conta PTBR", "Cheque PTBR"}));
    // "=" with another case finds the row through the index
    env.exec("INSERT INTO Cheque (Banco, Agencia, Conta, Cheque) VALUES ('001', '12a', 'x-9', '000123')");
    EXPECT_EQ(Consulta::texto("SELECT count(*) FROM Cheque INDEXED BY IX_Cheque_Banco_Agencia_Conta_Cheque "
                              "WHERE Banco = '001' AND Agencia = '12A' AND Conta = 'X-9' AND Cheque = '000123'"),
              QStringLiteral("1"));
}

TEST_F(IndicesDoBanco, RunsAgainWithoutAChangeAndLeavesTheStepNumber)
{
    env.dm().ArqIni.writeInteger(QStringLiteral("Config"), QStringLiteral("Atualizacao"), 108);
    AtualizarBd(false);   // nothing to run: only the indexes
    const QStringList depois = retratoDosIndices();
    EXPECT_GT(depois.size(), 40);
    Indices::CriarIndices();
    AtualizarBd(false);
    EXPECT_EQ(retratoDosIndices(), depois);
    EXPECT_EQ(env.dm().ArqIni.readInteger(QStringLiteral("Config"), QStringLiteral("Atualizacao"), 0), 108);
    EXPECT_EQ(Consulta::texto("PRAGMA integrity_check"), QStringLiteral("ok"));

    // refused inside another write, which it leaves as it was
    env.exec("DROP INDEX IX_Cheque_CPF");
    {
        WriteTransaction t(&env.dm().ADOConnection1);
        EXPECT_THROW(Indices::CriarIndices(), DbError);
        EXPECT_TRUE(t.active());
    }
    Indices::CriarIndices();
    EXPECT_EQ(retratoDosIndices(), depois);
}

TEST(IndicesSemPassos, AFileBeforeTheStepsGetsWhatFitsIt)
{
    TestEnv env;
    env.createDm();   // the base tables alone
    Indices::CriarIndices();
    const QStringList feitos = linhas(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' "
                                                     "AND sql IS NOT NULL ORDER BY name"));
    EXPECT_TRUE(feitos.contains(QStringLiteral("IX_Cheque_Banco_Agencia_Conta_Cheque")));
    EXPECT_TRUE(feitos.contains(QStringLiteral("IX_Cheque_Vencimento")));
    EXPECT_FALSE(feitos.contains(QStringLiteral("IX_Cheque_CPF")));   // a column of step 3
    for (const QString& f : feitos)
        EXPECT_FALSE(f.startsWith(QLatin1String("IX_LogCheque"))) << f.toStdString();
}

namespace {

using PlanoConsulta::executadas;

// The lines of the plan that read a whole big table.
QStringList fullScans(const QString& sql)
{
    static const QRegularExpression scan(QStringLiteral("^SCAN (Cheque|LogCheque|TITULO|MOVCONTAS|ChequeEmi)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return PlanoConsulta::varreduras(DM->ADOConnection1.handle(), sql, scan);
}

} // namespace

TEST_F(IndicesDoBanco, TheMainRoadNeverScansABigTable)
{
    RegistrarForms();
    AtualizarBd(false);
    QStringList estrada = {
        // the cheque form: the cheque typed, the account's and the client's cheques
        " SELECT * FROM Cheque WHERE Banco = :Banco AND Agencia = :Agencia AND Conta = :Conta AND Cheque = :Cheque ",
        " SELECT * FROM Cheque WHERE Banco = :b AND Agencia = :a AND Conta = :c ORDER BY Vencimento DESC ",
        " SELECT * FROM Cheque WHERE cod_cli = :cod ORDER BY Vencimento DESC ",
        " SELECT SitCheque.COD_SIT, SitCheque.DESC_SIT, Count(Cheque.id) AS NCheques, Sum(Cheque.Valor) AS Valores "
        " FROM SitCheque INNER JOIN Cheque ON SitCheque.COD_SIT = Cheque.cod_sit WHERE Cheque.cod_cli = :cod "
        " GROUP BY SitCheque.COD_SIT, SitCheque.DESC_SIT ORDER BY SitCheque.DESC_SIT ",
        // the used limit of a client
        " SELECT Sum(Cheque.Valor) AS LimiteUsado FROM Cheque INNER JOIN SitCheque ON Cheque.cod_sit = SitCheque.COD_SIT "
        " WHERE SitCheque.IN_LIMITE = 1 AND Cheque.cod_cli = :cod ",
        // returned cheques of a person
        " SELECT Count(id) AS NCheques, Sum(Valor) AS Total FROM Cheque WHERE cod_sit = 3 AND cod_cli = :cod ",
        " SELECT Count(id) AS NCheques, Sum(Valor) AS Total FROM Cheque WHERE cod_sit = 3 AND CPF = :cpf ",
        " SELECT Count(id) AS NCheques, Sum(Valor) AS Total FROM Cheque WHERE cod_sit = 3 AND CNPJ = :cnpj ",
        // a cheque's log, an operation's rows, a borderô holding a cheque
        " SELECT * FROM LogCheque WHERE ID_CHEQUE = :id ORDER BY ID_LOG ",
        " SELECT * FROM LogCheque WHERE COD_OPERACAO = :op ",
        " SELECT 1 FROM BorderoDet WHERE ID_CHEQUE = :id ",
        // titles of a client and by number, a register's cash book of a period
        " SELECT * FROM TITULO WHERE COD_CLI = :cod ORDER BY Vencimento DESC ",
        " SELECT * FROM TITULO WHERE NUM_TIT = :num ",
        // the title form: by number, the client's titles, totals, today's, returned, newest emitter
        " SELECT * FROM TITULO WHERE NUM_TIT = :n ORDER BY ID_TIT LIMIT 1 ",
        " SELECT ID_TIT, NUM_TIT, Emissao, Vencimento, Valor FROM TITULO WHERE COD_CLI = :cod "
        " ORDER BY Vencimento DESC, ID_TIT DESC ",
        " SELECT SitCheque.COD_SIT, SitCheque.DESC_SIT, Count(Titulo.id_tit) AS NTitulos, Sum(Titulo.Valor) AS Valores "
        " FROM SitCheque INNER JOIN Titulo ON Titulo.COD_SIT = SitCheque.COD_SIT WHERE Titulo.COD_CLI = :cod "
        " GROUP BY SitCheque.COD_SIT, SitCheque.DESC_SIT ORDER BY SitCheque.DESC_SIT ",
        " SELECT Vencimento, NUM_TIT, Valor, ValorTaxa, ValorJuro, ValorMulta, ValorFinal FROM TITULO "
        " WHERE cod_cli = :CodCli AND Emissao >= :hoje AND Emissao < :amanha ORDER BY Vencimento, NUM_TIT ",
        " SELECT Count(ID_TIT) AS N, Sum(Valor) AS Total FROM TITULO WHERE cod_sit = 3 AND cod_cli = :p ",
        " SELECT nome, CPF, CNPJ FROM TITULO WHERE COD_CLI = :cod ORDER BY ID_TIT DESC LIMIT 1 ",
        " SELECT * FROM MOVCONTAS WHERE COD_CAIXA = :cx AND DTACONTA >= :d1 AND DTACONTA < :d2 ORDER BY DTACONTA ",
        // issued cheques: the insert trigger's order number, the proposal, an account's cheques, a due month
        " SELECT IFNULL(MAX(ORDEM_CADASTRO), 0) + 1 FROM ChequeEmi ",
        " SELECT Cheque FROM ChequeEmi WHERE COD_CON = :conta ORDER BY ORDEM_CADASTRO DESC, Emissao DESC, Cheque LIMIT 1 ",
        " SELECT Cheque, Valor FROM ChequeEmi WHERE COD_CON = :conta ORDER BY Vencimento DESC, Cheque DESC ",
        " SELECT * FROM ChequeEmi WHERE Vencimento >= :d1 AND Vencimento < :d2 ",
    };
    // the statements as the code runs them: the cheques due today, the operation number
    {
        TFrMenu m;
        sqlite3* db = env.dm().ADOConnection1.handle();
        const QStringList dia = executadas(db, [&] { m.listaChequeDia(); });
        ASSERT_EQ(dia.size(), 1);
        EXPECT_FALSE(dia.first().contains(QLatin1String("DateValue"), Qt::CaseInsensitive)) << dia.first().toStdString();
        estrada << dia;
        WriteTransaction t(&env.dm().ADOConnection1);
        const QStringList numero = executadas(db, [&] { env.dm().getCodOperacaoLOG(t); });
        ASSERT_EQ(numero.size(), 1);
        estrada << numero;
    }
    Forms::destroyAll();

    for (const QString& sql : estrada)
        EXPECT_EQ(fullScans(sql).join(QStringLiteral(" / ")).toStdString(), "") << sql.toStdString();

    // the check itself finds a scan where no index serves
    EXPECT_EQ(fullScans(" SELECT * FROM Cheque WHERE DateValue(Vencimento) = :Dt ").join(QStringLiteral(" / ")).toStdString(),
              "SCAN Cheque");
    EXPECT_EQ(fullScans(" SELECT * FROM ChequeEmi WHERE Destino = :d ").join(QStringLiteral(" / ")).toStdString(),
              "SCAN ChequeEmi");
}

namespace {

// The plan of the listing the search form ran when its "Localizar" was clicked
// (its statement with an order), one line per step.
QString planoDaPesquisa(const QString& forma, const std::function<void(QWidget&)>& filtros)
{
    Form* f = Forms::get(forma);
    EXPECT_NE(f, nullptr) << forma.toStdString();
    if (!f)
        return {};
    ScriptedForms::showAndActivate(*f);
    filtros(*f);
    sqlite3* db = DM->ADOConnection1.handle();
    const QStringList sqls = executadas(db, [&] { Drive::click(Drive::child<QPushButton>(f, "BuLocalizar")); })
                                 .filter(QStringLiteral(" ORDER BY "));
    f->close();
    EXPECT_FALSE(sqls.isEmpty());
    if (sqls.isEmpty())
        return {};
    static const QRegularExpression tudo(QStringLiteral("."));
    return PlanoConsulta::varreduras(db, sqls.last(), tudo).join(QStringLiteral(" / "));
}

std::function<void(QWidget&)> ordem(int indice, bool mes = false)
{
    return [indice, mes](QWidget& f) {
        if (QComboBox* c = f.findChild<QComboBox*>(QStringLiteral("CbOrdem")))
            c->setCurrentIndex(indice);
        if (mes) {
            Drive::child<MaskEdit>(&f, "MeDtVenctoINI")->setEditText(QStringLiteral("01/06/2021"));
            Drive::child<MaskEdit>(&f, "MeDtVenctoFIM")->setEditText(QStringLiteral("30/06/2021"));
        }
    };
}

} // namespace

// Every row of the big tables in the searches' orders: read from an index in that
// order, never sorted whole; a month of due dates read from the due date's index
// (and only its rows sorted).
TEST_F(IndicesDoBanco, TheSearchesReadEveryRowInTheirOrderWithoutSortingIt)
{
    RegistrarForms();
    AtualizarBd(false);
    ScriptedForms forms;
    struct Caso {
        const char* forma;
        std::function<void(QWidget&)> filtros;
        const char* leitura;   // the plan's step that reads the big table
        bool mes = false;      // a month: only its rows may be sorted
    } casos[] = {
        {"TFrPesCheque", ordem(0), "SCAN Cheque USING INDEX IX_Cheque_Nome_Vencimento"},
        {"TFrPesCheque", ordem(1), "SCAN Cheque USING INDEX IX_Cheque_Vencimento_Nome"},
        {"TFrPesCheque", ordem(0, true), "SEARCH Cheque USING INDEX IX_Cheque_Vencimento", true},
        {"TFrPesCheque", ordem(1, true), "SEARCH Cheque USING INDEX IX_Cheque_Vencimento", true},
        {"TFrPesJuro", ordem(0), "SCAN Cheque USING INDEX IX_Cheque_Nome_Vencimento"},
        {"TFrPesJuro", ordem(1), "SCAN Cheque USING INDEX IX_Cheque_Vencimento_Nome"},
        {"TFrPesTitulo", ordem(0), "SCAN TITULO USING INDEX IX_TITULO_Nome_Vencimento"},
        {"TFrPesTitulo", ordem(1), "SCAN TITULO USING INDEX IX_TITULO_Vencimento"},
        {"TFrPesTitulo", ordem(0, true), "SEARCH TITULO USING INDEX IX_TITULO_Vencimento", true},
        {"TFrPesChequeTitulos", ordem(0), "SCAN Cheque USING INDEX IX_Cheque_Vencimento_Nome"},
    };
    for (const Caso& c : casos) {
        const QString plano = planoDaPesquisa(QString::fromLatin1(c.forma), c.filtros);
        SCOPED_TRACE(std::string(c.forma) + ": " + plano.toStdString());
        EXPECT_TRUE(plano.contains(QLatin1String(c.leitura)));
        EXPECT_EQ(plano.contains(QLatin1String("(Vencimento>? AND Vencimento<?)")), c.mes);
        EXPECT_TRUE(c.mes || !plano.contains(QLatin1String("USE TEMP B-TREE FOR ORDER BY")));
    }
    Forms::destroyAll();
}
