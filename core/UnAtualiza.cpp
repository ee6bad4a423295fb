#include "core/UnAtualiza.h"

#include "base/AppPaths.h"
#include "base/db/DbError.h"
#include "base/db/TableRebuild.h"
#include "core/UnDm.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <unistd.h>
#include <functional>

namespace {

// Runs one statement on the data module's statement query.
void Executa(const QString& sql)
{
    Query& q = DM->QrExecuta;
    q.close();
    q.clearSql();
    q.addLine(sql);
    q.exec();
}

// The guarded statement of a step: false when what it makes is there already
// (the table, index or column exists); any other error stops the update.
bool Protegido(const std::function<void()>& comando)
{
    try {
        comando();
        return true;
    } catch (const DbError& e) {
        if (e.alreadyThere())
            return false;
        throw;
    }
}

bool ProtegidoSql(const QString& sql)
{
    return Protegido([&] { Executa(sql); });
}

// Several commands that stand for one statement: all of them or none.
void Atomico(const std::function<void()>& comandos)
{
    Executa(QStringLiteral("SAVEPOINT AtualizaBanco"));
    try {
        comandos();
    } catch (...) {
        try {
            Executa(QStringLiteral("ROLLBACK TO AtualizaBanco"));
            Executa(QStringLiteral("RELEASE AtualizaBanco"));
        } catch (...) {
            // the engine has already undone the transaction
        }
        throw;
    }
    Executa(QStringLiteral("RELEASE AtualizaBanco"));
}

void AdicionaColunasAtomico(const QString& tabela, const QStringList& colunas)
{
    for (const QString& c : colunas)
        Executa(QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" ADD COLUMN ") + c);
}

// An ALTER TABLE that adds several columns at once.
bool AdicionaColunas(const QString& tabela, const QStringList& colunas)
{
    return Protegido([&] { Atomico([&] { AdicionaColunasAtomico(tabela, colunas); }); });
}

// An ALTER TABLE that SQLite can only make by rebuilding the table.
bool Reconstroi(const QString& tabela, const TableRebuild::Change& mudanca)
{
    return Protegido([&] {
        Atomico([&] { TableRebuild::alterInTransaction(*DM->QrExecuta.connection(), tabela, mudanca); });
    });
}

// The step in progress counts as done: its number is stored once it commits.
bool g_concluido = false;
std::function<void(int, MomentoPasso)> g_observador;

void GravaVersao(int numero)
{
    g_concluido = true;
    if (g_observador)
        g_observador(numero, MomentoPasso::DepoisDoProtegido);
}

void ReabreConfig()
{
    DM->QrConfig.close();
    DM->QrConfig.open();
}

// DEFAULT NOW of the original
#define AGORA "(datetime('now','localtime'))"
// Date() of the original: today at midnight
#define HOJE "(date('now','localtime') || ' 00:00:00')"

} // namespace

void AtualizaVersao1()
{
    if (!ProtegidoSql(QStringLiteral("CREATE TABLE SitCheque (COD_SIT INTEGER PRIMARY KEY, DESC_SIT TEXT(50) COLLATE PTBR)")))
        return;
    GravaVersao(1);
    Executa(QStringLiteral("INSERT INTO SitCheque (COD_SIT, DESC_SIT) VALUES (1, 'Pendente')"));
    Executa(QStringLiteral("INSERT INTO SitCheque (COD_SIT, DESC_SIT) VALUES (2, 'Recebido')"));
    Executa(QStringLiteral("INSERT INTO SitCheque (COD_SIT, DESC_SIT) VALUES (3, 'Devolvido')"));
    Executa(QStringLiteral("INSERT INTO SitCheque (COD_SIT, DESC_SIT) VALUES (4, 'Substituído')"));
}

void AtualizaVersao2()
{
    // a situation that cheques use cannot be deleted (no cascade on delete)
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE Cheque ADD COLUMN cod_sit INTEGER CONSTRAINT FKSituacao "
                                     "REFERENCES SitCheque (COD_SIT) ON UPDATE CASCADE")))
        return;
    Executa(QStringLiteral("UPDATE Cheque SET COD_SIT = 1 WHERE COD_SIT IS NULL"));
    GravaVersao(2);
}

void AtualizaVersao3()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE Cheque ADD COLUMN CPF TEXT(14) COLLATE PTBR")))
        return;
    GravaVersao(3);
}

void AtualizaVersao4()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE Cheque ADD COLUMN CNPJ TEXT(18) COLLATE PTBR")))
        return;
    GravaVersao(4);
}

void AtualizaVersao5()
{
    if (!ProtegidoSql(QStringLiteral("CREATE TABLE Origem (COD_ORI INTEGER PRIMARY KEY, DESC_ORI TEXT(50) COLLATE PTBR, "
                                     "OBS_ORI TEXT(240) COLLATE PTBR)")))
        return;
    GravaVersao(5);
    Executa(QStringLiteral("INSERT INTO Origem (COD_ORI, DESC_ORI, OBS_ORI) "
                           "VALUES (1, 'Origem', 'Cadastro Padrão, pode ser alterado ')"));
}

void AtualizaVersao6()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE Cheque ADD COLUMN COD_ORI INTEGER CONSTRAINT FKOrigem "
                                     "REFERENCES Origem (COD_ORI) ON UPDATE CASCADE")))
        return;
    GravaVersao(6);
}

void AtualizaVersao7()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE Cheque ADD COLUMN DataDeposito DATE")))
        return;
    GravaVersao(7);
}

void AtualizaVersao8()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE LogCheque ("
            "ID_LOG INTEGER PRIMARY KEY AUTOINCREMENT, "
            "Destino TEXT(200) COLLATE PTBR, "
            "DataDeposito DATE, "
            "DataHora DATE, "
            "COD_SIT_ORIGEM INTEGER CONSTRAINT FKLOGSituacaoOrigem REFERENCES SitCheque (COD_SIT) ON UPDATE CASCADE, "
            "COD_SIT_DESTINO INTEGER CONSTRAINT FKLOGSituacaoDestino REFERENCES SitCheque (COD_SIT) ON UPDATE CASCADE, "
            "ID_CHEQUE INTEGER CONSTRAINT FKLOGIDCheque REFERENCES Cheque (id) ON UPDATE CASCADE ON DELETE CASCADE, "
            "COD_ORI INTEGER CONSTRAINT FKLOGOrigem REFERENCES Origem (COD_ORI) ON UPDATE CASCADE)")))
        return;
    GravaVersao(8);
}

void AtualizaVersao10()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE CONTA ("
            "COD_CON INTEGER PRIMARY KEY, "
            "NOMEC_CON TEXT(200) COLLATE PTBR, "
            "AGENCIA_CON TEXT(10) COLLATE PTBR, "
            "CONTA_CON TEXT(30) COLLATE PTBR, "
            "NOMEBAN_CON TEXT(200) COLLATE PTBR)")))
        return;
    GravaVersao(10);
}

void AtualizaVersao11()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE ChequeEmi ("
            "COD_CON INTEGER NOT NULL CONSTRAINT FKContaChequeEmitido REFERENCES Conta (COD_CON) ON UPDATE CASCADE, "
            "Cheque INTEGER NOT NULL, "
            "Destino TEXT(200) COLLATE PTBR, "
            "Emissao DATE, "
            "Vencimento DATE, "
            "Valor MONEY, "
            "CONSTRAINT PkChaveCheque PRIMARY KEY (COD_CON, Cheque))")))
        return;
    GravaVersao(11);
}

void AtualizaVersao12()
{
    if (!AdicionaColunas(QStringLiteral("ChequeEmi"),
                         {QStringLiteral("DataDeposito DATE"),
                          QStringLiteral("cod_sit INTEGER CONSTRAINT FKSituacaoCEmitido REFERENCES SitCheque (COD_SIT) "
                                         "ON UPDATE CASCADE")}))
        return;
    Executa(QStringLiteral("UPDATE ChequeEmi SET COD_SIT = 1 WHERE COD_SIT IS NULL"));
    GravaVersao(12);
}

void AtualizaVersao13()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE Bordero ("
            "COD_BOR INTEGER PRIMARY KEY, "
            "DESC_BOR TEXT(200) COLLATE PTBR, "
            "tac INTEGER, "
            "NCheque INTEGER, "
            "ValorTotal MONEY, "
            "Cidade TEXT(200) COLLATE PTBR, "
            "Agencia TEXT(6) COLLATE PTBR, "
            "Operacao TEXT(10) COLLATE PTBR, "
            "Cedente TEXT(20) COLLATE PTBR, "
            "CedenteDV TEXT(5) COLLATE PTBR, "
            "Carteira TEXT(20) COLLATE PTBR, "
            "Titulo TEXT(20) COLLATE PTBR, "
            "Devedor TEXT(200) COLLATE PTBR, "
            "Responsavel TEXT(200) COLLATE PTBR, "
            "CNPJ TEXT(250) COLLATE PTBR, "
            "T06M MONEY, T06A MONEY, "
            "T31M MONEY, T31A MONEY, "
            "T61M MONEY, T61A MONEY, "
            "T91M MONEY, T91A MONEY, "
            "T121M MONEY, T121A MONEY, "
            "DtMov DATE)")))
        return;
    GravaVersao(13);
}

void AtualizaVersao14()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE BorderoDet ("
            "COD_BOR INTEGER NOT NULL CONSTRAINT FKBordero REFERENCES Bordero (COD_BOR) ON UPDATE CASCADE, "
            "ID_CHEQUE INTEGER NOT NULL CONSTRAINT FKBorderoCheque REFERENCES Cheque (id) ON UPDATE CASCADE, "
            "CONSTRAINT PkBorderDet PRIMARY KEY (COD_BOR, ID_CHEQUE))")))
        return;
    GravaVersao(14);
}

void AtualizaVersao15()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE Usuario ("
            "COD_USU INTEGER PRIMARY KEY, "
            "NOME_USU TEXT(200) COLLATE PTBR, "
            "LOGIN_USU TEXT(200) COLLATE PTBR UNIQUE, "
            "SENHA_USU TEXT(200) COLLATE PTBR, "
            "CLII_USU INTEGER, CLIA_USU INTEGER, CLID_USU INTEGER, "
            "CHEI_USU INTEGER, CHEA_USU INTEGER, CHED_USU INTEGER, "
            "CLIS_USU INTEGER, CHES_USU INTEGER)")))
        return;
    GravaVersao(15);
    Executa(QStringLiteral(
        "INSERT INTO Usuario (COD_USU, NOME_USU, LOGIN_USU, SENHA_USU, CLII_USU, CLIA_USU, CLID_USU, "
        "CHEI_USU, CHEA_USU, CHED_USU, CLIS_USU, CHES_USU) "
        "VALUES (1, 'Administrador', 'Administrador', '', 1, 1, 1, 1, 1, 1, 1, 1)"));
}

void AtualizaVersao16()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE UsuarioMenu (COD_USU INTEGER, Nome TEXT(200) COLLATE PTBR, Caption TEXT(200) COLLATE PTBR)")))
        return;
    GravaVersao(16);
}

void AtualizaVersao17()
{
    TableRebuild::Change m;
    m.types = {{QStringLiteral("obs"), QStringLiteral("LONGTEXT")}};
    if (!Reconstroi(QStringLiteral("Cliente"), m))
        return;
    GravaVersao(17);
}

void AtualizaVersao18()
{
    if (!AdicionaColunas(QStringLiteral("Config"),
                         {QStringLiteral("textCliente TEXT(50) COLLATE PTBR"), QStringLiteral("UsarCobranca INTEGER"),
                          QStringLiteral("PercMulta MONEY"), QStringLiteral("PercJuroMes MONEY"),
                          QStringLiteral("CampoJuro TEXT(50) COLLATE PTBR")}))
        return;
    Executa(QStringLiteral("UPDATE Config SET textCliente = 'Cliente', UsarCobranca = 0, PercMulta = 0, "
                           "PercJuroMes = 0, CampoJuro = 'Vencimento'"));
    GravaVersao(18);
    ReabreConfig();
    DM->CadastroDe = DM->QrConfig.field(QStringLiteral("textCliente")).asString().trimmed();
    DM->CampoJuro = DM->QrConfig.field(QStringLiteral("CampoJuro")).asString().trimmed();
    DM->PercJuroMensal = DM->QrConfig.field(QStringLiteral("PercJuroMes")).asCurrency();
    DM->PercMulta = DM->QrConfig.field(QStringLiteral("PercMulta")).asCurrency();
    DM->UsarCobranca = DM->QrConfig.field(QStringLiteral("UsarCobranca")).asInteger() == 1;
}

void AtualizaVersao19()
{
    if (!AdicionaColunas(QStringLiteral("Cheque"),
                         {QStringLiteral("Observacao TEXT(250) COLLATE PTBR"),
                          QStringLiteral("Contrato TEXT(200) COLLATE PTBR"), QStringLiteral("ProximaCobranca DATE")}))
        return;
    GravaVersao(19);
}

void AtualizaVersao20()
{
    if (!AdicionaColunas(QStringLiteral("Cliente"),
                         {QStringLiteral("Bairro TEXT(250) COLLATE PTBR"),
                          QStringLiteral("TrabalhoEmpresa TEXT(200) COLLATE PTBR"),
                          QStringLiteral("Residencial TEXT(100) COLLATE PTBR"),
                          QStringLiteral("Ref1Nome TEXT(200) COLLATE PTBR"),
                          QStringLiteral("Ref2Nome TEXT(200) COLLATE PTBR"),
                          QStringLiteral("Ref3Nome TEXT(200) COLLATE PTBR"),
                          QStringLiteral("Ref1Fone TEXT(100) COLLATE PTBR"),
                          QStringLiteral("Ref2Fone TEXT(100) COLLATE PTBR"),
                          QStringLiteral("Ref3Fone TEXT(100) COLLATE PTBR")}))
        return;
    GravaVersao(20);
}

void AtualizaVersao21()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE Config ADD COLUMN Imagem BLOB")))
        return;
    GravaVersao(21);
}

void AtualizaVersao22()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE ChequeEmi ADD COLUMN COD_FOR INTEGER REFERENCES CLIENTE (COD_CLI)")))
        return;
    GravaVersao(22);
}

void AtualizaVersao23()
{
    if (!AdicionaColunas(QStringLiteral("Config"),
                         {QStringLiteral("UsuarioPodeAlterarJuro INTEGER"), QStringLiteral("JuroOperador MONEY"),
                          QStringLiteral("ValorTaxa MONEY")}))
        return;
    GravaVersao(23);
}

void AtualizaVersao24()
{
    if (!AdicionaColunas(QStringLiteral("Cheque"),
                         {QStringLiteral("percJuro MONEY"), QStringLiteral("PercMulta MONEY"),
                          QStringLiteral("ValorTaxa MONEY"), QStringLiteral("Operador INTEGER"),
                          QStringLiteral("ValorFinal MONEY"), QStringLiteral("ValorJuro MONEY"),
                          QStringLiteral("ValorMulta MONEY")}))
        return;
    Query& q = DM->QrExecuta;
    q.close();
    q.clearSql();
    q.addLine(QStringLiteral("UPDATE Cheque SET percJuro = 0, PercMulta = 0, ValorTaxa = 0, ValorFinal = 0, "
                             "ValorJuro = 0, ValorMulta = 0, Operador = :Operador WHERE percJuro IS NULL"));
    q.setParam(QStringLiteral("Operador"), DM->JuroOperador);
    try {
        q.exec();
    } catch (...) {
        q.clearParams();
        throw;
    }
    q.clearParams();
    GravaVersao(24);
}

void AtualizaVersao27()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE TITULO ("
            "ID_TIT INTEGER PRIMARY KEY AUTOINCREMENT, "
            "COD_CLI INTEGER REFERENCES CLIENTE (COD_CLI), "
            "COD_SIT INTEGER REFERENCES SITCHEQUE (COD_SIT), "
            "COD_ORI INTEGER REFERENCES ORIGEM (COD_ORI), "
            "NUM_TIT TEXT(100) COLLATE PTBR NOT NULL, "
            "Emissao DATE, "
            "Vencimento DATE, "
            "DataDeposito DATE, "
            "Valor MONEY, "
            "Nome TEXT(200) COLLATE PTBR, "
            "Destino TEXT(200) COLLATE PTBR, "
            "CPF TEXT(14) COLLATE PTBR, "
            "CNPJ TEXT(18) COLLATE PTBR, "
            "Observacao TEXT(250) COLLATE PTBR, "
            "Contrato TEXT(200) COLLATE PTBR, "
            "ProximaCobranca DATE, "
            "percJuro MONEY, PercMulta MONEY, ValorTaxa MONEY, "
            "Operador INTEGER, "
            "ValorFinal MONEY, ValorJuro MONEY, ValorMulta MONEY)")))
        return;
    GravaVersao(27);
}

void AtualizaVersao28()
{
    // the counter: existing rows are numbered in the order they were entered,
    // a new row without a number gets the next one
    bool ok = Protegido([] {
        Atomico([] {
            AdicionaColunasAtomico(QStringLiteral("ChequeEmi"),
                                   {QStringLiteral("ORDEM_CADASTRO INTEGER"), QStringLiteral("NRO_PARCELA INTEGER"),
                                    QStringLiteral("TOTAL_PARCELAS INTEGER")});
            Executa(QStringLiteral("UPDATE ChequeEmi SET ORDEM_CADASTRO = rowid"));
            Executa(QStringLiteral(
                "CREATE TRIGGER ChequeEmi_ORDEM_CADASTRO AFTER INSERT ON ChequeEmi "
                "FOR EACH ROW WHEN NEW.ORDEM_CADASTRO IS NULL BEGIN "
                "UPDATE ChequeEmi SET ORDEM_CADASTRO = (SELECT IFNULL(MAX(ORDEM_CADASTRO), 0) + 1 FROM ChequeEmi) "
                "WHERE rowid = NEW.rowid; END"));
        });
    });
    if (!ok)
        return;
    GravaVersao(28);
}

void AtualizaVersao29()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE MOV_CAIXA ("
            "COD_CAIXA INTEGER PRIMARY KEY, "
            "DESC_CAIXA TEXT(250) COLLATE PTBR NOT NULL, "
            "SALDO_INICIAL_CAIXA MONEY DEFAULT 0, "
            "OBS_CAIXA TEXT(250) COLLATE PTBR)")))
        return;
    GravaVersao(29);
    Executa(QStringLiteral("INSERT INTO MOV_CAIXA (COD_CAIXA, DESC_CAIXA, SALDO_INICIAL_CAIXA) VALUES (1, 'Caixa', 0)"));
    Executa(QStringLiteral(
        "INSERT INTO MOV_CAIXA (COD_CAIXA, DESC_CAIXA, SALDO_INICIAL_CAIXA) VALUES (2, 'Conta Corrente Banco', 0)"));
}

void AtualizaVersao30()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE MOV_TIPO (COD_TMOV INTEGER PRIMARY KEY, DESC_TMOV TEXT(250) COLLATE PTBR NOT NULL)")))
        return;
    GravaVersao(30);
    Executa(QStringLiteral("INSERT INTO MOV_TIPO (COD_TMOV, DESC_TMOV) VALUES (0, 'Transferência entre Contas')"));
    Executa(QStringLiteral("INSERT INTO MOV_TIPO (COD_TMOV, DESC_TMOV) VALUES (1, 'Receitas')"));
    Executa(QStringLiteral("INSERT INTO MOV_TIPO (COD_TMOV, DESC_TMOV) VALUES (2, 'Despesas')"));
}

namespace {

struct ContaPlano {
    const char* mascara;
    const char* descricao;
    int nivel;
    bool contaMae;
    bool contaSistema;
};

const ContaPlano PlanoInicial[] = {
    {"3", "CUSTOS E DESPESAS", 1, true, true},
    {"3.1", "DESPESAS OPERACIONAIS", 2, true, true},
    {"3.1.01", "DESPESAS COM FUNCIONÁRIOS", 3, true, true},
    {"3.1.01.01", "Salários", 4, false, false},
    {"3.1.01.02", "Rescisões", 4, false, false},
    {"3.1.01.03", "Vales", 4, false, false},
    {"3.1.01.04", "Comissões", 4, false, false},
    {"3.1.01.05", "Outras Despesas com Funcionários", 4, false, false},
    {"3.1.01.06", "Pagamento de 13º Salário", 4, false, false},
    {"3.1.01.07", "Férias", 4, false, false},
    {"3.1.01.08", "INSS", 4, false, false},
    {"3.1.01.09", "FGTS", 4, false, false},
    {"3.1.02", "DESPESAS COMERCIAIS", 3, true, true},
    {"3.1.02.01", "Telefone", 4, false, false},
    {"3.1.02.02", "Água e Luz", 4, false, false},
    {"3.1.02.03", "Limpeza e Conservação", 4, false, false},
    {"3.1.02.04", "Despesas com Veículos", 4, false, false},
    {"3.1.02.05", "Descontos de Contas a Receber", 4, false, true},
    {"3.1.02.06", "Juros de Contas a Pagar", 4, false, true},
    {"3.1.02.07", "Internet", 4, false, false},
    {"3.1.02.08", "Escritório de Contabilidade", 4, false, false},
    {"3.1.02.09", "Aluguel", 4, false, false},
    {"3.1.02.10", "Marketing", 4, false, false},
    {"3.1.02.11", "Gráfica", 4, false, false},
    {"3.1.02.12", "Transporte", 4, false, false},
    {"3.1.02.13", "Despesas com Viagem", 4, false, false},
    {"3.1.02.14", "Correio", 4, false, false},
    {"3.1.02.15", "ACI", 4, false, false},
    {"3.1.03", "DESPESAS ADMINISTRATIVAS", 3, true, true},
    {"3.1.03.01", "Material de Expediente", 4, false, false},
    {"3.1.03.02", "Honorários", 4, false, false},
    {"3.1.03.03", "Pró-Labore", 4, false, false},
    {"3.1.03.04", "Cartório", 4, false, false},
    {"3.1.04", "DESPESAS FINANCEIRAS", 3, true, true},
    {"3.1.04.01", "Juros Pagos", 4, false, true},
    {"3.1.04.02", "Taxas Bancárias", 4, false, false},
    {"3.1.04.03", "Despesas Bancárias", 4, false, false},
    {"3.1.04.04", "Juros Pagos a Fornecedores", 4, false, false},
    {"3.1.04.05", "Multas Bancárias", 4, false, false},
    {"3.1.04.06", "Juros Empréstimos Externos", 4, false, false},
    {"3.1.04.07", "Despesas com Boletos", 4, false, false},
    {"3.1.05", "DESPESAS TRIBUTÁRIAS", 3, true, true},
    {"3.1.05.01", "IPTU", 4, false, false},
    {"3.1.05.02", "CPMF", 4, false, false},
    {"3.1.05.03", "IPVA", 4, false, false},
    {"3.1.05.04", "Contribuição Sindical", 4, false, false},
    {"3.1.06", "Outras Despesas", 3, false, false},
    {"4", "RECEITAS", 1, true, true},
    {"4.1", "RECEITAS OPERACIONAIS", 2, true, true},
    {"4.1.01", "VENDAS E PRESTAÇÃO DE SERVIÇOS", 3, true, true},
    {"4.1.01.01", "Vendas de Mercadorias a Vista", 4, false, false},
    {"4.1.01.02", "Vendas de Mercadorias a Prazo", 4, false, false},
    {"4.1.01.03", "Prestação de Serviços a Vista", 4, false, false},
    {"4.1.01.04", "Outras Vendas", 4, false, false},
    {"4.1.01.05", "Cadastro de Distribuidores", 4, false, false},
    {"4.1.01.06", "Treinamentos", 4, false, false},
    {"4.1.01.06.01", "Locação de Espaços", 5, false, false},
    {"4.1.02", "OUTRAS RECEITAS", 3, true, true},
    {"4.1.02.01", "Descontos de Contas a Pagar", 4, false, true},
    {"4.1.02.02", "Venda de Imobilizados", 4, false, false},
    {"4.1.02.03", "Recuperação de Despesas", 4, false, false},
    {"4.1.02.04", "Juros de Contas a Receber", 4, false, true},
    {"4.2", "(-) DEDUÇÕES DA RECEITA", 2, true, true},
    {"4.2.01", "DEVOLUÇÕES E DESCONTOS", 3, true, true},
    {"4.2.01.01", "Devoluções de Mercadorias", 4, false, false},
    {"4.2.01.02", "Devoluções de Produtos", 4, false, false},
    {"4.2.01.03", "Descontos Concedidos", 4, false, false},
    {"4.2.02", "TRIBUTOS SOBRE VENDAS", 3, true, true},
    {"4.2.02.01", "PIS", 4, false, false},
    {"4.2.02.02", "Cofins", 4, false, false},
    {"4.2.02.03", "Simnples Federal", 4, false, false},
    {"4.2.02.04", "Simples Estadual", 4, false, false},
    {"4.2.02.05", "Imposto de Renda", 4, false, false},
    {"4.2.02.06", "Contribuição Social", 4, false, false},
    {"4.2.02.07", "IPI", 4, false, false},
    {"4.2.02.08", "ISS", 4, false, false},
};

} // namespace

void AtualizaVersao31()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE PLANOCONTAS ("
            "COD_CDC INTEGER PRIMARY KEY AUTOINCREMENT, "
            "MASC_CDC TEXT(20) COLLATE PTBR NOT NULL, "
            "DESC_CDC TEXT(250) COLLATE PTBR NOT NULL, "
            "CODCONTABIL TEXT(30) COLLATE PTBR, "
            "CONTAMAE INTEGER, "
            "CONTASISTEMA INTEGER, "
            "ATIVO_CDC INTEGER, "
            "NIVEL_CDC INTEGER NOT NULL)")))
        return;
    GravaVersao(31);
    Query& q = DM->QrExecuta;
    try {
        for (const ContaPlano& c : PlanoInicial) {
            q.close();
            q.clearSql();
            q.addLine(QStringLiteral("INSERT INTO PLANOCONTAS (MASC_CDC, DESC_CDC, NIVEL_CDC, CONTAMAE, CONTASISTEMA, "
                                     "ATIVO_CDC) VALUES (:MASC, :DESC, :NIVEL, :MAE, :SISTEMA, 1)"));
            q.setParam(QStringLiteral("MASC"), QString::fromUtf8(c.mascara));
            q.setParam(QStringLiteral("DESC"), QString::fromUtf8(c.descricao));
            q.setParam(QStringLiteral("NIVEL"), c.nivel);
            q.setParam(QStringLiteral("MAE"), c.contaMae ? 1 : 0);
            q.setParam(QStringLiteral("SISTEMA"), c.contaSistema ? 1 : 0);
            q.exec();
        }
    } catch (...) {
        q.clearParams();
        throw;
    }
    q.clearParams();
}

void AtualizaVersao32()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE MOVCONTAS ("
            "ID_MOVCONTAS INTEGER PRIMARY KEY AUTOINCREMENT, "
            "ID_PLANOCONTAS INTEGER REFERENCES PLANOCONTAS (COD_CDC), "
            "COD_TMOV INTEGER REFERENCES MOV_TIPO (COD_TMOV), "
            "COD_CAIXA INTEGER REFERENCES MOV_CAIXA (COD_CAIXA), "
            "COD_USU INTEGER REFERENCES USUARIO (COD_USU), "
            "HISTORICO CHAR(250) COLLATE PTBR, "
            "NRODOCUMENTO CHAR(250) COLLATE PTBR, "
            "VLRENTRADA MONEY, "
            "VLRSAIDA MONEY, "
            "VINCULADO INTEGER, "
            "Obs TEXT(250) COLLATE PTBR, "
            "COD_ORI INTEGER, "
            "DTACONTA DATE, "
            "Dthora DATETIME)")))
        return;
    GravaVersao(32);
}

void AtualizaVersao33()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE MOV_CAIXA ADD COLUMN NUM_CONTA TEXT(100) COLLATE PTBR")))
        return;
    GravaVersao(33);
}

void AtualizaVersao34()
{
    if (!AdicionaColunas(QStringLiteral("Config"), {QStringLiteral("UsarAssis INTEGER"), QStringLiteral("UsarRemessa INTEGER")}))
        return;
    Executa(QStringLiteral("UPDATE Config SET UsarAssis = 1, UsarRemessa = 0"));
    GravaVersao(34);
}

void AtualizaVersao35()
{
    if (!AdicionaColunas(QStringLiteral("Cheque"),
                         {QStringLiteral("FCMC7 TEXT(50) COLLATE PTBR"), QStringLiteral("FComp TEXT(3) COLLATE PTBR"),
                          QStringLiteral("FTipificacao TEXT(1) COLLATE PTBR"),
                          QStringLiteral("FDvCCT TEXT(1) COLLATE PTBR"), QStringLiteral("FDvBcoAg TEXT(1) COLLATE PTBR"),
                          QStringLiteral("FDvCMC7 TEXT(1) COLLATE PTBR")}))
        return;
    GravaVersao(35);
}

void AtualizaVersao36()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE Convenio ("
            "COD_CON INTEGER PRIMARY KEY, "
            "COD_BAN TEXT(3) COLLATE PTBR, "
            "NOME TEXT(200) COLLATE PTBR, "
            "AGENCIA INTEGER, "
            "AGENCIADV TEXT(1) COLLATE PTBR, "
            "CONTA INTEGER, "
            "CONTADV TEXT(1) COLLATE PTBR)")))
        return;
    GravaVersao(36);
}

void AtualizaVersao37()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE REMESSA ("
            "COD_REM INTEGER PRIMARY KEY, "
            "COD_CON INTEGER REFERENCES Convenio (COD_CON), "
            "COD_USU INTEGER REFERENCES USUARIO (COD_USU), "
            "DATA_MOV DATE, "
            "DATA_CAD DATETIME)")))
        return;
    GravaVersao(37);
}

void AtualizaVersao38()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE REMESSA_DET ("
            "COD_REM INTEGER NOT NULL REFERENCES REMESSA (COD_REM), "
            "ID_CHEQUE INTEGER REFERENCES CHEQUE (id), "
            "ORDEM_REM INTEGER NOT NULL, "
            "DATA_CAD DATETIME, "
            "CONSTRAINT PkRemessaDet PRIMARY KEY (COD_REM, ORDEM_REM))")))
        return;
    GravaVersao(38);
}

void AtualizaVersao39()
{
    if (!AdicionaColunas(QStringLiteral("Config"),
                         {QStringLiteral("UsarContrato INTEGER"), QStringLiteral("UsarProximaCobranca INTEGER")}))
        return;
    Executa(QStringLiteral("UPDATE Config SET UsarContrato = 0, UsarProximaCobranca = 0"));
    GravaVersao(39);
}

void AtualizaVersao40()
{
    if (!AdicionaColunas(QStringLiteral("Cliente"),
                         {QStringLiteral("UF TEXT(2) COLLATE PTBR"), QStringLiteral("CEP TEXT(14) COLLATE PTBR"),
                          QStringLiteral("CPF_CLI TEXT(20) COLLATE PTBR"), QStringLiteral("Conjuge TEXT(100) COLLATE PTBR"),
                          QStringLiteral("ConjugeFone TEXT(50) COLLATE PTBR"),
                          QStringLiteral("ConjugeTrabalho TEXT(100) COLLATE PTBR"),
                          QStringLiteral("EnderecoTrabalho TEXT(200) COLLATE PTBR"), QStringLiteral("Salario MONEY"),
                          QStringLiteral("ContaDesde TEXT(10) COLLATE PTBR")}))
        return;
    GravaVersao(40);
}

void AtualizaVersao41()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE Fotos ("
            "ID_CHEQUE INTEGER NOT NULL, "
            "data DATE, "
            "frente BLOB, "
            "verso BLOB, "
            "CONSTRAINT PrimaryKeyFoto PRIMARY KEY (ID_CHEQUE), "
            "CONSTRAINT FKChequeFoto FOREIGN KEY (ID_CHEQUE) REFERENCES CHEQUE (id) ON UPDATE CASCADE ON DELETE CASCADE)")))
        return;
    GravaVersao(41);
}

void AtualizaVersao42()
{
    // SQLite adds a column whose default is the current time only by rebuilding a table with rows
    TableRebuild::Change m;
    m.columns = {QStringLiteral("LOCAL_EXPORTADO TEXT(50) COLLATE PTBR"),
                 QStringLiteral("DT_CADASTRO DATE DEFAULT " AGORA),
                 QStringLiteral("DT_ALTERACAO DATE DEFAULT " AGORA)};
    if (!Reconstroi(QStringLiteral("Cheque"), m))
        return;
    Executa(QStringLiteral("UPDATE Cheque SET DT_CADASTRO = Emissao, DT_ALTERACAO = Emissao"));
    GravaVersao(42);
}

void AtualizaVersao43()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE Config ADD COLUMN LOCAL_EXPORTADO TEXT(50) COLLATE PTBR")))
        return;
    GravaVersao(43);
}

void AtualizaVersao44()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE LogCheque ADD COLUMN COD_USU INTEGER REFERENCES USUARIO (COD_USU)")))
        return;
    GravaVersao(44);
}

void AtualizaVersao45()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE Cheque ADD COLUMN COD_USU INTEGER REFERENCES USUARIO (COD_USU)")))
        return;
    GravaVersao(45);
}

void AtualizaVersao46()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE Cliente ADD COLUMN LIMITE MONEY")))
        return;
    GravaVersao(46);
}

void AtualizaVersao47()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE CAIXA ("
            "DATA DATE DEFAULT " AGORA ", "
            "FECHADO TEXT(3) COLLATE PTBR, "
            "HORA_REABRIU TIME, "
            "COD_USU INTEGER REFERENCES USUARIO (COD_USU), "
            "COD_USU_REABRIU INTEGER REFERENCES USUARIO (COD_USU))")))
        return;
    GravaVersao(47);
}

void AtualizaVersao48()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE Cliente ADD COLUMN ID_LEGADO INTEGER")))
        return;
    GravaVersao(48);
}

void AtualizaVersao49()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE PEDIDO ("
            "ID_PEDIDO INTEGER, "
            "ID_CLIENTE INTEGER, "
            "STATUS INTEGER, "
            "DATA DATE, "
            "NUMERO INTEGER, "
            "DESCONTO MONEY, "
            "ID_VENDEDOR INTEGER, "
            "ID_CONDPAG INTEGER, "
            "OBSERVACAO TEXT(200) COLLATE PTBR, "
            "ACRESCIMO MONEY, "
            "VALETROCA MONEY, "
            "TABELA_PRECO INTEGER, "
            "ENDERECO TEXT(200) COLLATE PTBR, "
            "SIT_ENTREGA INTEGER, "
            "ID_MODELPEDIDO INTEGER, "
            "SIT_RECEBIMENTO INTEGER, "
            "NUMEXTRA TEXT(200) COLLATE PTBR, "
            "ID_MOEDA INTEGER, "
            "CREATEAT DATE, "
            "UPDATEAT DATE, "
            "CLASSNAME TEXT(200) COLLATE PTBR, "
            "ID_ALMOXARIFADO INTEGER, "
            "NUMERO_NF TEXT(100) COLLATE PTBR, "
            "CONSTRAINT PrimaryKeyPedido PRIMARY KEY (ID_PEDIDO), "
            "CONSTRAINT FKPedidoCliente FOREIGN KEY (ID_CLIENTE) REFERENCES CLIENTE (COD_CLI) "
            "ON UPDATE CASCADE ON DELETE CASCADE)")))
        return;
    GravaVersao(49);
}

void AtualizaVersao50()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE PEDIDO_CHEQUE ("
            "ID_PEDIDO INTEGER NOT NULL, "
            "ID_CHEQUE INTEGER NOT NULL, "
            "CONSTRAINT PKPedidoCheque PRIMARY KEY (ID_PEDIDO, ID_CHEQUE), "
            "CONSTRAINT FKPedidoChequeCheque FOREIGN KEY (ID_CHEQUE) REFERENCES CHEQUE (id) "
            "ON UPDATE CASCADE ON DELETE CASCADE, "
            "CONSTRAINT FKPedidoChequePedido FOREIGN KEY (ID_PEDIDO) REFERENCES PEDIDO (ID_PEDIDO) "
            "ON UPDATE CASCADE ON DELETE CASCADE)")))
        return;
    GravaVersao(50);
}

void AtualizaVersao51()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE PRODUTO ("
            "ID INTEGER, "
            "CODIGO TEXT(50) COLLATE PTBR, "
            "DESCRICAO TEXT(200) COLLATE PTBR, "
            "CONSTRAINT PKPRODUTO PRIMARY KEY (ID))")))
        return;
    GravaVersao(51);
}

void AtualizaVersao52()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE PEDIDO_ITENS ("
            "ID INTEGER, "
            "ID_PEDIDO INTEGER, "
            "ID_PRODUTO INTEGER, "
            "QUANTIDADE INTEGER, "
            "CONSTRAINT PKPEDIDO_ITENS PRIMARY KEY (ID), "
            "CONSTRAINT FKPEDIDO_ITENS_PRODUTO FOREIGN KEY (ID_PRODUTO) REFERENCES PRODUTO (ID) "
            "ON UPDATE CASCADE ON DELETE CASCADE, "
            "CONSTRAINT FKPEDIDO_ITENS_PEDIDO FOREIGN KEY (ID_PEDIDO) REFERENCES PEDIDO (ID_PEDIDO) "
            "ON UPDATE CASCADE ON DELETE CASCADE)")))
        return;
    GravaVersao(52);
}

void AtualizaVersao53()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE PEDIDO_ENT ("
            "ID INTEGER NOT NULL, "
            "NUMERO INTEGER, "
            "DATA DATE, "
            "STATUS INTEGER, "
            "ID_EMPRESA INTEGER, "
            "ID_CLIENTE INTEGER, "
            "ID_COLABORADOR INTEGER, "
            "ID_CONDPAG INTEGER, "
            "PREVISAO DATE, "
            "CONCLUSAO DATE, "
            "ENTREGA DATE, "
            "DESCONTO MONEY, "
            "OBSERVACAO TEXT(250) COLLATE PTBR, "
            "HISTORICO TEXT(100) COLLATE PTBR, "
            "SIT_ENTREGA INTEGER, "
            "ENDERECO TEXT(25) COLLATE PTBR, "
            "SIT_RECEBIMENTO INTEGER, "
            "UPDATEAT DATE, "
            "CREATEAT DATE, "
            "CLASSNAME TEXT(100) COLLATE PTBR, "
            "ID_ALMOXARIFADO INTEGER, "
            "CONSTRAINT PKPEDIDO_ENT PRIMARY KEY (ID))")))
        return;
    GravaVersao(53);
}

void AtualizaVersao54()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE PED_ENT_ITENS ("
            "ID INTEGER, "
            "ID_PEDIDO INTEGER, "
            "ID_PRODUTO INTEGER, "
            "QUANTIDADE INTEGER, "
            "CONSTRAINT PKPED_ENT_ITENS PRIMARY KEY (ID), "
            "CONSTRAINT FKPED_ENT_ITENS_PRODUTO FOREIGN KEY (ID_PRODUTO) REFERENCES PRODUTO (ID) "
            "ON UPDATE CASCADE ON DELETE CASCADE, "
            "CONSTRAINT FKPED_ENT_ITENS_PEDIDO FOREIGN KEY (ID_PEDIDO) REFERENCES PEDIDO_ENT (ID) "
            "ON UPDATE CASCADE ON DELETE CASCADE)")))
        return;
    GravaVersao(54);
}

void AtualizaVersao55()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE CONTA_TOLMAR ("
            "ID INTEGER, "
            "NOME TEXT(200) COLLATE PTBR, "
            "INATIVO INTEGER, "
            "CONSTRAINT PKCONTA PRIMARY KEY (ID))")))
        return;
    GravaVersao(55);
}

void AtualizaVersao56()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE SitCheque ADD COLUMN ID_CONTA INTEGER CONSTRAINT FKSitChequeConta "
                                     "REFERENCES CONTA_TOLMAR (ID)")))
        return;
    GravaVersao(56);
}

void AtualizaVersao57()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE MOVCONTA ("
            "ID_INTERNO INTEGER PRIMARY KEY AUTOINCREMENT, "
            "ID_CHEQUE INTEGER, "
            "COD_USU INTEGER, "
            "ID INTEGER, "
            "ID_CONTA INTEGER, "
            "TIPO INTEGER, "
            "HISTORICO TEXT(100) COLLATE PTBR, "
            "ID_PLANCONTA INTEGER, "
            "ID_CCUSTO INTEGER, "
            "STATUS INTEGER, "
            "ID_CLIENTE INTEGER, "
            "FAVORECIDO TEXT(100) COLLATE PTBR, "
            "NUMERO TEXT(20) COLLATE PTBR, "
            "DATA DATE, "
            "VALOR MONEY, "
            "ID_PLANODEMON INTEGER, "
            "GROUPED INTEGER, "
            "ID_CONTA_FROM INTEGER, "
            "ID_MOVCONTA INTEGER, "
            "ID_RECIBO INTEGER, "
            "AUTENTICACAO TEXT(100) COLLATE PTBR, "
            "COMPENSACAO DATE, "
            "OBSERVACOES TEXT(200) COLLATE PTBR, "
            "COMPETENCIA DATE, "
            "COTACAO MONEY, "
            "CREATEAT DATE, "
            "UPDATEAT DATE, "
            "CLASSNAME TEXT(100) COLLATE PTBR, "
            "ID_ORIGEM INTEGER, "
            "TRANSFERENCIA INTEGER)")))
        return;
    GravaVersao(57);
}

void AtualizaVersao58()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE LogCheque ADD COLUMN COD_OPERACAO INTEGER")))
        return;
    GravaVersao(58);
}

void AtualizaVersao59()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE MOVCONTA ADD COLUMN COD_OPERACAO INTEGER")))
        return;
    GravaVersao(59);
}

void AtualizaVersao60()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE FATURA_ENT ("
            "ID INTEGER NOT NULL, "
            "ID_EMPRESA INTEGER, "
            "ID_PEDIDO INTEGER, "
            "TIPO INTEGER, "
            "STATUS INTEGER, "
            "DATA DATE, "
            "DATA_SAIDA DATE, "
            "HORA_SAIDA DATE, "
            "NUMERO INTEGER, "
            "NUMERO_NF INTEGER, "
            "ID_CLIENTE INTEGER, "
            "DESCONTO MONEY, "
            "ID_COLABORADOR INTEGER, "
            "OBSERVACAO TEXT(250) COLLATE PTBR, "
            "CONSTRAINT PKFATURA_ENT PRIMARY KEY (ID))")))
        return;
    GravaVersao(60);
}

void AtualizaVersao61()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE FAT_ENT_ITENS ("
            "ID INTEGER, "
            "ID_FATURA_ENT INTEGER, "
            "ID_PRODUTO INTEGER, "
            "QUANTIDADE INTEGER, "
            "CONSTRAINT PKFAT_ENT_ITENS PRIMARY KEY (ID), "
            "CONSTRAINT FKFAT_ENT_ITENS_PRODUTO FOREIGN KEY (ID_PRODUTO) REFERENCES PRODUTO (ID) "
            "ON UPDATE CASCADE ON DELETE CASCADE)")))
        return;
    GravaVersao(61);
}

void AtualizaVersao62()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE CATPRODUTO ("
            "ID INTEGER, "
            "DESCRICAO TEXT(50) COLLATE PTBR, "
            "CONSTRAINT PK_CAT_PRODUTO PRIMARY KEY (ID))")))
        return;
    GravaVersao(62);
}

void AtualizaVersao63()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE PRODUTO ADD COLUMN ID_CATEGORIA INTEGER CONSTRAINT FKPRODUTO_CATEGERIA "
                                     "REFERENCES CATPRODUTO (ID)")))
        return;
    GravaVersao(63);
}

void AtualizaVersao64()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE ETIQUETA ("
            "ID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "STATUS INTEGER, "
            "ID_PRODUTO INTEGER, "
            "ID_FATURA_ENT_ITEM INTEGER, "
            "ID_PEDIDO_ITEM INTEGER, "
            "COD_USU_CAD INTEGER, "
            "COD_USU_ALT INTEGER, "
            "DATA_CAD DATE, "
            "DATA_ALT DATE, "
            "DATA_IMPRESSAO DATE, "
            "OBSERVACOES TEXT(100) COLLATE PTBR)")))
        return;
    GravaVersao(64);
}

void AtualizaVersao65()
{
    TableRebuild::Change m;
    m.types = {{QStringLiteral("nome"), QStringLiteral("TEXT(250)")}};
    if (!Reconstroi(QStringLiteral("Cliente"), m))
        return;
    GravaVersao(65);
}

void AtualizaVersao66()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE CARGA ("
            "ID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "DESCRICAO TEXT(250) COLLATE PTBR, "
            "COD_USU_CAD INTEGER, "
            "DATA_CAD DATE)")))
        return;
    GravaVersao(66);
}

void AtualizaVersao67()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE CARGA_PEDIDO ("
            "ID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "ORDEM INTEGER, "
            "ID_CARGA INTEGER, "
            "ID_PEDIDO INTEGER, "
            "COD_USU_CAD INTEGER, "
            "DATA_CAD DATE)")))
        return;
    GravaVersao(67);
}

void AtualizaVersao68()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE CARGA_SIT (COD_SIT INTEGER PRIMARY KEY, DS_SIT TEXT(100) COLLATE PTBR, DATA_CAD DATE)")))
        return;
    Executa(QStringLiteral("INSERT INTO CARGA_SIT (COD_SIT, DS_SIT, DATA_CAD) VALUES (0, 'Em Montagem', " HOJE ")"));
    Executa(QStringLiteral("INSERT INTO CARGA_SIT (COD_SIT, DS_SIT, DATA_CAD) VALUES (1, 'Aguardando Conferência', " HOJE ")"));
    Executa(QStringLiteral(
        "INSERT INTO CARGA_SIT (COD_SIT, DS_SIT, DATA_CAD) VALUES (3, 'Aguardando Lançamentos de Cheques', " HOJE ")"));
    Executa(QStringLiteral("INSERT INTO CARGA_SIT (COD_SIT, DS_SIT, DATA_CAD) VALUES (4, 'Concluída', " HOJE ")"));
    GravaVersao(68);
}

void AtualizaVersao69()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE CARGA ADD COLUMN COD_SIT INTEGER NOT NULL CONSTRAINT FKCARGA_SITUACAO "
                                     "REFERENCES CARGA_SIT (COD_SIT)")))
        return;
    GravaVersao(69);
}

void AtualizaVersao70()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE CLIENTE ADD COLUMN TIPO INTEGER DEFAULT 0")))
        return;
    GravaVersao(70);
}

void AtualizaVersao71()
{
    if (!AdicionaColunas(QStringLiteral("CARGA_PEDIDO"),
                         {QStringLiteral("COD_SIT INTEGER DEFAULT 0"), QStringLiteral("CONFERIDO TEXT(3) COLLATE PTBR")}))
        return;
    GravaVersao(71);
}

void AtualizaVersao72()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE ESTADO (ID INTEGER PRIMARY KEY, SIGLA TEXT(2) COLLATE PTBR, NOME TEXT(100) COLLATE PTBR)")))
        return;
    GravaVersao(72);
}

void AtualizaVersao73()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE MUNICIPIO (ID INTEGER PRIMARY KEY, NOME TEXT(100) COLLATE PTBR, ID_ESTADO INTEGER)")))
        return;
    GravaVersao(73);
}

void AtualizaVersao74()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE Cliente ADD COLUMN ID_MUNICIPIO1 INTEGER")))
        return;
    GravaVersao(74);
}

void AtualizaVersao75()
{
    bool ok1 = ProtegidoSql(QStringLiteral("DELETE FROM CARGA_PEDIDO WHERE ID_CARGA NOT IN (SELECT ID FROM CARGA)"));
    TableRebuild::Change m;
    m.columns = {QStringLiteral("EXCLUIDO INTEGER DEFAULT 0")};
    m.constraints = {QStringLiteral("CONSTRAINT FKCargaPedidoCarga FOREIGN KEY (ID_CARGA) REFERENCES CARGA (ID)")};
    bool ok2 = Reconstroi(QStringLiteral("CARGA_PEDIDO"), m);
    if (!ok1 || !ok2)
        return;
    GravaVersao(75);
}

void AtualizaVersao76()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE CARGA ADD COLUMN EXCLUIDO INTEGER DEFAULT 0")))
        return;
    GravaVersao(76);
}

void AtualizaVersao77()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE CRECEBER ("
            "ID INTEGER PRIMARY KEY, "
            "ID_EMPRESA INTEGER, "
            "ID_PEDIDO INTEGER, "
            "ID_CLIENTE INTEGER, "
            "ID_PLANCONTA INTEGER, "
            "ID_CCUSTO INTEGER, "
            "HISTORICO TEXT(100) COLLATE PTBR, "
            "DATA DATE, "
            "NUMERO INTEGER, "
            "STATUS INTEGER, "
            "ID_TIPODOC INTEGER, "
            "ID_BANCO INTEGER, "
            "NUMDOC TEXT(20) COLLATE PTBR, "
            "PORTADOR TEXT(50) COLLATE PTBR, "
            "VENCIMENTO DATE, "
            "VALOR MONEY, "
            "JUROS MONEY, "
            "TIPOJUROS INTEGER, "
            "MULTA MONEY, "
            "FREQUENCIA INTEGER, "
            "NOVEZES INTEGER, "
            "ULTVENCIMENTO DATE, "
            "OBSERVACOES TEXT(200) COLLATE PTBR, "
            "FIMFREQUENCIA INTEGER, "
            "PARCATUAL INTEGER, "
            "NOPARCELAS INTEGER, "
            "ID_NOTAFISCAL INTEGER, "
            "ID_PLANODEMON INTEGER, "
            "ID_CATPRODUTO INTEGER, "
            "ID_CONDPAG INTEGER, "
            "ID_CONTA INTEGER, "
            "FORMAPGTO INTEGER, "
            "NOBOLETO TEXT(100) COLLATE PTBR, "
            "COMPETENCIA DATE, "
            "SERIEDOC TEXT(10) COLLATE PTBR, "
            "RESIDUO INTEGER, "
            "ID_CRECEBER INTEGER, "
            "PARCELA INTEGER, "
            "NUMPARCELA TEXT(20) COLLATE PTBR, "
            "ID_TIPOPGTO INTEGER, "
            "ID_FATURA INTEGER, "
            "PARCELAS_ABERTO INTEGER, "
            "TOTAL_ABERTO MONEY, "
            "ID_ORIGEM INTEGER, "
            "TIPOORIGEM INTEGER, "
            "CREATEAT DATE, "
            "UPDATEAT DATE, "
            "CLASSNAME TEXT(100) COLLATE PTBR, "
            "VELT_ID_PEDIDO INTEGER, "
            "VELT_VALOR MONEY, "
            "VELT_ID_CHEQUE INTEGER, "
            "VELT_STATUS INTEGER, "
            "VELT_DATA_ALTER DATE, "
            "VELT_DATA_IMPORTA DATE, "
            "VELT_COD_USU INTEGER)")))
        return;
    GravaVersao(77);
}

void AtualizaVersao78()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE PEDIDO ADD COLUMN VALOR_TOTAL MONEY")))
        return;
    GravaVersao(78);
}

void AtualizaVersao79()
{
    if (!AdicionaColunas(QStringLiteral("PEDIDO_ITENS"),
                         {QStringLiteral("VALOR MONEY"), QStringLiteral("DESCONTO MONEY"),
                          QStringLiteral("VALOR_ORIGINAL MONEY"), QStringLiteral("CUSTO_ORIGINAL MONEY")}))
        return;
    GravaVersao(79);
}

void AtualizaVersao80()
{
    if (!AdicionaColunas(QStringLiteral("CARGA"),
                         {QStringLiteral("PLACA TEXT(10) COLLATE PTBR"), QStringLiteral("ID_MUNICIPIO INTEGER"),
                          QStringLiteral("MOTORISTA TEXT(200) COLLATE PTBR"), QStringLiteral("KM_RODADO INTEGER"),
                          QStringLiteral("VALOR_FRETE MONEY"), QStringLiteral("DESPESAS_EXTRAS MONEY")}))
        return;
    GravaVersao(80);
}

void AtualizaVersao81()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE LogTolmar ("
            "ID_LOG INTEGER PRIMARY KEY AUTOINCREMENT, "
            "COD_USU INTEGER REFERENCES USUARIO (COD_USU), "
            "OBS TEXT(250) COLLATE PTBR, "
            "DataHora DATE DEFAULT " AGORA ")")))
        return;
    GravaVersao(81);
}

void AtualizaVersao82()
{
    if (!AdicionaColunas(QStringLiteral("Cheque"),
                         {QStringLiteral("ID_CARGA INTEGER CONSTRAINT FKChequeCarga REFERENCES Carga (ID)"),
                          QStringLiteral("DS_PEDIDOS TEXT(100) COLLATE PTBR")}))
        return;
    GravaVersao(82);
}

void AtualizaVersao83()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE Carga ADD COLUMN COD_USU_RES INTEGER CONSTRAINT FKCargaResponsavel "
                                     "REFERENCES USUARIO (COD_USU)")))
        return;
    GravaVersao(83);
}

void AtualizaVersao84()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE ORCAMENTO ("
            "ID INTEGER, "
            "ID_CLIENTE INTEGER, "
            "STATUS INTEGER, "
            "DATA DATE, "
            "NUMERO INTEGER, "
            "DESCONTO MONEY, "
            "ID_COLABORADOR INTEGER, "
            "ID_CONDPAG INTEGER, "
            "OBSERVACOES TEXT(250) COLLATE PTBR, "
            "HISTORICO TEXT(100) COLLATE PTBR, "
            "PREVISAO DATE, "
            "CONCLUSAO DATE, "
            "ENTREGA DATE)")))
        return;
    GravaVersao(84);
}

void AtualizaVersao85()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE ORCAMENTO_ITENS ("
            "ID INTEGER, "
            "ID_ORCAMENTO INTEGER, "
            "ID_PRODUTO INTEGER, "
            "QUANTIDADE INTEGER, "
            "CONSTRAINT PKPEDIDO_ITENS PRIMARY KEY (ID))")))
        return;
    GravaVersao(85);
}

void AtualizaVersao86()
{
    if (!AdicionaColunas(QStringLiteral("CARGA_PEDIDO"),
                         {QStringLiteral("ID_ORCAMENTO INTEGER"), QStringLiteral("ACOMPANHAMENTO INTEGER DEFAULT 0"),
                          QStringLiteral("OBS_ACOMPANHAMENTO TEXT(250) COLLATE PTBR")}))
        return;
    GravaVersao(86);
}

void AtualizaVersao87()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE DEVOLUCAO ("
            "ID INTEGER PRIMARY KEY, "
            "ID_CLIENTE INTEGER, "
            "STATUS INTEGER, "
            "DATA DATE, "
            "NUMERO INTEGER, "
            "ID_COLABORADOR INTEGER, "
            "OBSERVACOES TEXT(250) COLLATE PTBR)")))
        return;
    GravaVersao(87);
}

void AtualizaVersao88()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE DEVOLUCAO_ITENS ("
            "ID INTEGER, "
            "ID_DEVOLUCAO INTEGER, "
            "ID_PRODUTO INTEGER, "
            "ID_PEDIDO INTEGER, "
            "QUANTIDADE INTEGER, "
            "VALOR MONEY)")))
        return;
    GravaVersao(88);
}

void AtualizaVersao89()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE ETIQUETA ADD COLUMN ID_DEVOLUCAO_ITEM INTEGER")))
        return;
    GravaVersao(89);
}

void AtualizaVersao90()
{
    if (!ProtegidoSql(QStringLiteral("CREATE TABLE SitAcompanhamento (ID INTEGER PRIMARY KEY, DS TEXT(50) COLLATE PTBR)")))
        return;
    GravaVersao(90);
    Executa(QStringLiteral("INSERT INTO SitAcompanhamento (ID, DS) VALUES (0, 'Pendente')"));
    Executa(QStringLiteral("INSERT INTO SitAcompanhamento (ID, DS) VALUES (1, 'OK')"));
    Executa(QStringLiteral("INSERT INTO SitAcompanhamento (ID, DS) VALUES (2, 'Problema')"));
}

void AtualizaVersao91()
{
    if (!ProtegidoSql(QStringLiteral("CREATE TABLE SitPosVenda (ID INTEGER PRIMARY KEY, DS TEXT(50) COLLATE PTBR)")))
        return;
    GravaVersao(91);
    Executa(QStringLiteral("INSERT INTO SitPosVenda (ID, DS) VALUES (0, 'Pendente')"));
    Executa(QStringLiteral("INSERT INTO SitPosVenda (ID, DS) VALUES (1, 'OK')"));
    Executa(QStringLiteral("INSERT INTO SitPosVenda (ID, DS) VALUES (2, 'Problema')"));
}

void AtualizaVersao92()
{
    // a reference with a default: SQLite adds it to a table with rows only by rebuilding it
    TableRebuild::Change m;
    m.columns = {QStringLiteral("ID_SITPOSVENDA INTEGER DEFAULT 0 REFERENCES SitPosVenda (ID)"),
                 QStringLiteral("OBS_POSVENDA TEXT(250) COLLATE PTBR"),
                 QStringLiteral("COD_USU_ACOMPANHAMENTO INTEGER REFERENCES USUARIO (COD_USU)"),
                 QStringLiteral("COD_USU_POSVENDA INTEGER REFERENCES USUARIO (COD_USU)"),
                 QStringLiteral("DATA_ACOMPANHAMENTO DATE"),
                 QStringLiteral("DATA_POSVENDA DATE")};
    if (!Reconstroi(QStringLiteral("CARGA_PEDIDO"), m))
        return;
    GravaVersao(92);
}

void AtualizaVersao93()
{
    if (!AdicionaColunas(QStringLiteral("DEVOLUCAO"),
                         {QStringLiteral("DATA_CONFERIDO DATE"), QStringLiteral("DATA_EXPORTACAO DATE"),
                          QStringLiteral("VALOR_PARA_EXPORTACAO MONEY"), QStringLiteral("ID_VALE_TROCA INTEGER")}))
        return;
    GravaVersao(93);
}

void AtualizaVersao94()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE VALETROCA ("
            "ID INTEGER PRIMARY KEY, "
            "ID_VENDA INTEGER, "
            "ID_DEVOLUCAO INTEGER, "
            "STATUS INTEGER, "
            "VALOR MONEY)")))
        return;
    GravaVersao(94);
}

void AtualizaVersao95()
{
    if (!ProtegidoSql(QStringLiteral("CREATE TABLE SIT_PADRAO (ID INTEGER PRIMARY KEY, DS TEXT(50) COLLATE PTBR)")))
        return;
    GravaVersao(95);
    Executa(QStringLiteral("INSERT INTO SIT_PADRAO (ID, DS) VALUES (0, 'Aberto')"));
    Executa(QStringLiteral("INSERT INTO SIT_PADRAO (ID, DS) VALUES (1, 'Fechado')"));
}

void AtualizaVersao96()
{
    TableRebuild::Change m;
    m.columns = {QStringLiteral("SIT_CONFERENCIA INTEGER DEFAULT 0 REFERENCES SIT_PADRAO (ID)"),
                 QStringLiteral("SIT_FINANCEIRO INTEGER DEFAULT 0 REFERENCES SIT_PADRAO (ID)"),
                 QStringLiteral("SIT_ACOMPANHA INTEGER DEFAULT 0 REFERENCES SIT_PADRAO (ID)"),
                 QStringLiteral("SIT_POSVENDA INTEGER DEFAULT 0 REFERENCES SIT_PADRAO (ID)")};
    if (!Reconstroi(QStringLiteral("Carga"), m))
        return;
    GravaVersao(96);
}

void AtualizaVersao97()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE CLIENTE_CATEGORIA (ID_CAT INTEGER PRIMARY KEY, NOME_CAT TEXT(100) COLLATE PTBR NOT NULL)")))
        return;
    GravaVersao(97);
    Executa(QStringLiteral("INSERT INTO CLIENTE_CATEGORIA (ID_CAT, NOME_CAT) VALUES (1, 'Cliente')"));
    Executa(QStringLiteral("INSERT INTO CLIENTE_CATEGORIA (ID_CAT, NOME_CAT) VALUES (2, 'Fornecedor')"));
}

void AtualizaVersao98()
{
    TableRebuild::Change m;
    m.columns = {QStringLiteral("ID_CAT INTEGER DEFAULT 1 REFERENCES CLIENTE_CATEGORIA (ID_CAT)")};
    if (!Reconstroi(QStringLiteral("CLIENTE"), m))
        return;
    GravaVersao(98);
    Executa(QStringLiteral("UPDATE CLIENTE SET ID_CAT = 1"));
}

void AtualizaVersao99()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE CONTAS_FORMA_PGTO (ID_PGTO INTEGER PRIMARY KEY, NOME_PGTO TEXT(250) COLLATE PTBR NOT NULL)")))
        return;
    GravaVersao(99);
    Executa(QStringLiteral("INSERT INTO CONTAS_FORMA_PGTO (ID_PGTO, NOME_PGTO) VALUES (1, '----')"));
    Executa(QStringLiteral("INSERT INTO CONTAS_FORMA_PGTO (ID_PGTO, NOME_PGTO) VALUES (2, 'Dinheiro')"));
    Executa(QStringLiteral("INSERT INTO CONTAS_FORMA_PGTO (ID_PGTO, NOME_PGTO) VALUES (3, 'Cheque')"));
    Executa(QStringLiteral("INSERT INTO CONTAS_FORMA_PGTO (ID_PGTO, NOME_PGTO) VALUES (4, 'Boleto Bancário')"));
    Executa(QStringLiteral("INSERT INTO CONTAS_FORMA_PGTO (ID_PGTO, NOME_PGTO) VALUES (5, 'Transfererência Bancária')"));
    Executa(QStringLiteral("INSERT INTO CONTAS_FORMA_PGTO (ID_PGTO, NOME_PGTO) VALUES (6, 'Promissória')"));
    Executa(QStringLiteral("INSERT INTO CONTAS_FORMA_PGTO (ID_PGTO, NOME_PGTO) VALUES (7, 'Cartão de Crédito')"));
    Executa(QStringLiteral("INSERT INTO CONTAS_FORMA_PGTO (ID_PGTO, NOME_PGTO) VALUES (8, 'Débito Automático')"));
}

void AtualizaVersao100()
{
    if (!ProtegidoSql(QStringLiteral(
            "CREATE TABLE LANCAMENTOS ("
            "ID_LANCAMENTO INTEGER PRIMARY KEY AUTOINCREMENT, "
            "TIPO TEXT(1) COLLATE PTBR DEFAULT 'D', "
            "DT_VENCIMENTO DATE NOT NULL, "
            "DT_PAGAMENTO DATE, "
            "IN_PAGO TEXT(1) COLLATE PTBR DEFAULT 'N', "
            "VALOR MONEY, "
            "ID_PGTO INTEGER DEFAULT 1 REFERENCES CONTAS_FORMA_PGTO (ID_PGTO), "
            "COD_ORI INTEGER REFERENCES Origem (COD_ORI), "
            "COD_CLI INTEGER REFERENCES CLIENTE (COD_CLI), "
            "NR_PARCELA INTEGER DEFAULT 1, "
            "NR_PARCELAS INTEGER DEFAULT 1, "
            "NRO_DOCUMENTO TEXT(250) COLLATE PTBR NOT NULL, "
            "DS_LANCAMENTO TEXT(250) COLLATE PTBR, "
            "OBS_LANCAMENTO TEXT(250) COLLATE PTBR, "
            "DT_CADASTRO DATE DEFAULT " AGORA ", "
            "DT_ALTERACAO DATE DEFAULT " AGORA ", "
            "COD_USU INTEGER DEFAULT 1 REFERENCES USUARIO (COD_USU))")))
        return;
    GravaVersao(100);
}

void AtualizaVersao101()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE LANCAMENTOS ADD COLUMN ID_LOTE INTEGER")))
        return;
    GravaVersao(101);
}

void AtualizaVersao102()
{
    if (!AdicionaColunas(QStringLiteral("LANCAMENTOS"),
                         {QStringLiteral("Banco TEXT(3) COLLATE PTBR"), QStringLiteral("Agencia TEXT(20) COLLATE PTBR"),
                          QStringLiteral("Conta TEXT(20) COLLATE PTBR"), QStringLiteral("Cheque TEXT(6) COLLATE PTBR"),
                          QStringLiteral("NomeCorrentista TEXT(200) COLLATE PTBR"), QStringLiteral("Emissao DATE"),
                          QStringLiteral("CPF TEXT(14) COLLATE PTBR"), QStringLiteral("CNPJ TEXT(18) COLLATE PTBR")}))
        return;
    GravaVersao(102);
}

void AtualizaVersao103()
{
    if (!AdicionaColunas(QStringLiteral("Cheque"),
                         {QStringLiteral("DataBaseDesconto DATE"), QStringLiteral("LoteDesconto INTEGER"),
                          QStringLiteral("DiasJuroDesconto INTEGER"), QStringLiteral("TaxaDesconto MONEY"),
                          QStringLiteral("ValorJuroDesconto MONEY"), QStringLiteral("ValorLiquidoDesconto MONEY")}))
        return;
    GravaVersao(103);
}

void AtualizaVersao104()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE UsuarioMenu ADD COLUMN ID_SISTEMA INTEGER DEFAULT 1")))
        return;
    GravaVersao(104);
}

void AtualizaVersao105()
{
    TableRebuild::Change m;
    m.columns = {QStringLiteral("COD_USU INTEGER DEFAULT 1 REFERENCES USUARIO (COD_USU)"),
                 QStringLiteral("DT_CADASTRO DATE DEFAULT " AGORA),
                 QStringLiteral("DT_ALTERACAO DATE DEFAULT " AGORA)};
    if (!Reconstroi(QStringLiteral("TITULO"), m))
        return;
    Executa(QStringLiteral("UPDATE TITULO SET DT_CADASTRO = Emissao, DT_ALTERACAO = Emissao, COD_USU = 1"));
    GravaVersao(105);
}

void AtualizaVersao106()
{
    if (!AdicionaColunas(QStringLiteral("SitCheque"),
                         {QStringLiteral("IN_DEVOLVIDO INTEGER DEFAULT 0"), QStringLiteral("IN_LIMITE INTEGER DEFAULT 0"),
                          QStringLiteral("IN_COMPENSADO INTEGER DEFAULT 0")}))
        return;
    Executa(QStringLiteral("UPDATE SitCheque SET IN_DEVOLVIDO = 0, IN_LIMITE = 0, IN_COMPENSADO = 0"));
    Executa(QStringLiteral("UPDATE SitCheque SET IN_DEVOLVIDO = 1 WHERE COD_SIT = 3"));
    Executa(QStringLiteral("UPDATE SitCheque SET IN_COMPENSADO = 1 WHERE COD_SIT = 2"));
    Executa(QStringLiteral("UPDATE SitCheque SET IN_LIMITE = 1 WHERE COD_SIT = 1"));
    GravaVersao(106);
}

void AtualizaVersao107()
{
    if (!ProtegidoSql(QStringLiteral("ALTER TABLE Config ADD COLUMN UsarLimite INTEGER")))
        return;
    Executa(QStringLiteral("UPDATE Config SET UsarLimite = 0"));
    GravaVersao(107);
    ReabreConfig();
    DM->UsarLimite = DM->QrConfig.field(QStringLiteral("UsarLimite")).asInteger() == 1;
}

void AtualizaVersao108()
{
    TableRebuild::Change m;
    m.types = {{QStringLiteral("Nome"), QStringLiteral("TEXT(250)")}};
    if (!Reconstroi(QStringLiteral("Cheque"), m))
        return;
    GravaVersao(108);
}

const std::vector<PassoAtualizacao>& PassosAtualizacao()
{
    static const std::vector<PassoAtualizacao> passos = {
        {1, AtualizaVersao1},     {2, AtualizaVersao2},     {3, AtualizaVersao3},     {4, AtualizaVersao4},
        {5, AtualizaVersao5},     {6, AtualizaVersao6},     {7, AtualizaVersao7},     {8, AtualizaVersao8},
        {10, AtualizaVersao10},   {11, AtualizaVersao11},   {12, AtualizaVersao12},   {13, AtualizaVersao13},
        {14, AtualizaVersao14},   {15, AtualizaVersao15},   {16, AtualizaVersao16},   {17, AtualizaVersao17},
        {18, AtualizaVersao18},   {19, AtualizaVersao19},   {20, AtualizaVersao20},   {21, AtualizaVersao21},
        {22, AtualizaVersao22},   {23, AtualizaVersao23},   {24, AtualizaVersao24},   {27, AtualizaVersao27},
        {28, AtualizaVersao28},   {29, AtualizaVersao29},   {30, AtualizaVersao30},   {31, AtualizaVersao31},
        {32, AtualizaVersao32},   {33, AtualizaVersao33},   {34, AtualizaVersao34},   {35, AtualizaVersao35},
        {36, AtualizaVersao36},   {37, AtualizaVersao37},   {38, AtualizaVersao38},   {39, AtualizaVersao39},
        {40, AtualizaVersao40},   {41, AtualizaVersao41},   {42, AtualizaVersao42},   {43, AtualizaVersao43},
        {44, AtualizaVersao44},   {45, AtualizaVersao45},   {46, AtualizaVersao46},   {47, AtualizaVersao47},
        {48, AtualizaVersao48},   {49, AtualizaVersao49},   {50, AtualizaVersao50},   {51, AtualizaVersao51},
        {52, AtualizaVersao52},   {53, AtualizaVersao53},   {54, AtualizaVersao54},   {55, AtualizaVersao55},
        {56, AtualizaVersao56},   {57, AtualizaVersao57},   {58, AtualizaVersao58},   {59, AtualizaVersao59},
        {60, AtualizaVersao60},   {61, AtualizaVersao61},   {62, AtualizaVersao62},   {63, AtualizaVersao63},
        {64, AtualizaVersao64},   {65, AtualizaVersao65},   {66, AtualizaVersao66},   {67, AtualizaVersao67},
        {68, AtualizaVersao68},   {69, AtualizaVersao69},   {70, AtualizaVersao70},   {71, AtualizaVersao71},
        {72, AtualizaVersao72},   {73, AtualizaVersao73},   {74, AtualizaVersao74},   {75, AtualizaVersao75},
        {76, AtualizaVersao76},   {77, AtualizaVersao77},   {78, AtualizaVersao78},   {79, AtualizaVersao79},
        {80, AtualizaVersao80},   {81, AtualizaVersao81},   {82, AtualizaVersao82},   {83, AtualizaVersao83},
        {84, AtualizaVersao84},   {85, AtualizaVersao85},   {86, AtualizaVersao86},   {87, AtualizaVersao87},
        {88, AtualizaVersao88},   {89, AtualizaVersao89},   {90, AtualizaVersao90},   {91, AtualizaVersao91},
        {92, AtualizaVersao92},   {93, AtualizaVersao93},   {94, AtualizaVersao94},   {95, AtualizaVersao95},
        {96, AtualizaVersao96},   {97, AtualizaVersao97},   {98, AtualizaVersao98},   {99, AtualizaVersao99},
        {100, AtualizaVersao100}, {101, AtualizaVersao101}, {102, AtualizaVersao102}, {103, AtualizaVersao103},
        {104, AtualizaVersao104}, {105, AtualizaVersao105}, {106, AtualizaVersao106}, {107, AtualizaVersao107},
        {108, AtualizaVersao108},
    };
    return passos;
}

namespace {

// The rows whose reference finds nothing, one text per row.
QSet<QString> SemReferencia(Connection& c)
{
    QSet<QString> r;
    Query q(QStringLiteral("PRAGMA foreign_key_check"), &c);
    q.open();
    for (; !q.eof(); q.next())
        r.insert(q.field(0).asString() + QLatin1Char('|') + q.field(1).asString() + QLatin1Char('|') +
                 q.field(2).asString() + QLatin1Char('|') + q.field(3).asString());
    return r;
}

QString MotivoDoErro(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const DbError*>(&e)) {
        if (d->busy())
            return QStringLiteral("o banco de dados está em uso por outra instalação");
        return d->message();
    }
    return QString::fromUtf8(e.what());
}

[[noreturn]] void Parou(int numero, const std::exception& e, bool gravado)
{
    const auto* d = dynamic_cast<const DbError*>(&e);
    QString texto = QStringLiteral("A atualização do banco de dados parou no passo %1: %2.").arg(numero).arg(MotivoDoErro(e));
    if (!gravado)
        texto += QStringLiteral("\nNada deste passo foi gravado; ele será feito de novo na próxima vez que o sistema for aberto.");
    throw DbError(texto, d ? d->code() : 0);
}

// One step in one transaction: its statements, seed rows and table rebuilds
// are all there or none; the number is stored only after the commit.
void ExecutaUmPasso(const PassoAtualizacao& p, const QSet<QString>& jaSemReferencia)
{
    Connection& c = *DM->QrExecuta.connection();
    if (g_observador)
        g_observador(p.numero, MomentoPasso::Antes);
    g_concluido = false;
    try {
        c.beginTransaction();
        p.rotina();
        const QSet<QString> agora = SemReferencia(c);
        for (const QString& linha : agora)
            if (!jaSemReferencia.contains(linha))
                throw DbError(QStringLiteral("registros de %1 ficariam sem o registro a que se referem")
                                  .arg(linha.section(QLatin1Char('|'), 0, 0)));
        c.commit();
    } catch (const std::exception& e) {
        try {
            c.rollback();
        } catch (...) {
            // the engine has already undone the transaction
        }
        Parou(p.numero, e, false);
    }
    if (!g_concluido)
        return;
    try {
        DM->ArqIni.writeInteger(QStringLiteral("Config"), QStringLiteral("Atualizacao"), p.numero);
    } catch (const std::exception& e) {
        Parou(p.numero, e, true);
    }
}

// Foreign keys are off for the whole update: a table rebuild needs them off,
// and that cannot change inside a transaction. Each step checks its rows
// before it commits instead.
template <typename F>
void SemChavesEstrangeiras(F&& corpo)
{
    Connection& c = *DM->QrExecuta.connection();
    c.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    try {
        corpo(c);
    } catch (...) {
        c.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        throw;
    }
    c.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
}

} // namespace

void ObservaPassos(std::function<void(int, MomentoPasso)> observador)
{
    g_observador = std::move(observador);
}

void ExecutaPasso(int numero)
{
    for (const PassoAtualizacao& p : PassosAtualizacao())
        if (p.numero == numero)
            SemChavesEstrangeiras([&](Connection& c) { ExecutaUmPasso(p, SemReferencia(c)); });
}

void AtualizaBanco(int Versao)
{
    // a number that cannot be stored would leave every step to be made again
    const QString ini = DM->ArqIni.path();
    const bool algumPasso = !PassosAtualizacao().empty() && PassosAtualizacao().back().numero > Versao;
    if (algumPasso && !ini.isEmpty()) {
        const QByteArray alvo = QFile::encodeName(QFileInfo::exists(ini) ? ini : QFileInfo(ini).absolutePath());
        if (::access(alvo.constData(), W_OK) != 0)
            throw DbError(QStringLiteral("A atualização do banco de dados não pode começar: o arquivo \"%1\" não pode ser "
                                         "gravado por este usuário.").arg(ini));
    }
    SemChavesEstrangeiras([&](Connection& c) {
        const QSet<QString> jaSemReferencia = SemReferencia(c);
        // always compared with the number given, never with what the steps store
        for (const PassoAtualizacao& p : PassosAtualizacao())
            if (Versao < p.numero)
                ExecutaUmPasso(p, jaSemReferencia);
    });
}

void AtualizarBd(bool Forcar)
{
    DM->ArqIni.setPath(AppPaths::file(QStringLiteral("ArqIni.ini")));
    int versao = DM->ArqIni.readInteger(QStringLiteral("Config"), QStringLiteral("Atualizacao"), 0);
    AtualizaBanco(Forcar ? 0 : versao);
    // the settings as the steps (of this or another installation) left them
    DM->QrConfig.close();
    DM->QrConfig.open();
    try {
        DM->AtualizarVariaveisJuro();
    } catch (...) {
        // the fields not reached keep their values
    }
}
