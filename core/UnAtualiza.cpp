/*
 * Brings the database to the newest layout by running a list of numbered steps, each made of SQL,
 * columns, a table rebuild, seed rows, later updates or a function. AtualizarBd reads the stored
 * number and hands it to AtualizaBanco, which turns foreign keys off and sends the steps with a
 * higher number through ExecutaUmPasso. That opens a transaction, lets Aplica do the work, looks
 * for rows left without their reference, commits, and then stores the number of a completed step.
 * All of it works on the shared data module DM, which must exist first.
 */
#include "core/UnAtualiza.h"

#include "base/AppPaths.h"
#include "base/db/DbError.h"
#include "base/db/TableRebuild.h"
#include "core/Indices.h"
#include "core/UnDm.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <unistd.h>

namespace {

// DEFAULT NOW of the original
#define AGORA "(datetime('now','localtime'))"
// Date() of the original: today at midnight
#define HOJE "(date('now','localtime') || ' 00:00:00')"

// Steps 18 and 107 bring the columns they add into the data module.
void RecarregaJuroDoConfig()
{
    // A result opened before the step does not carry the new columns, so the query is closed and
    // run again before its fields are read. Step 18 calls this after its commit, so the values
    // come from the row as it was finally stored.
    DM->QrConfig.close();
    DM->QrConfig.open();
    // Right after step 18 the fields hold what its update wrote: 'Cliente' for CadastroDe,
    // 'Vencimento' for CampoJuro and 0 for both percentages. Blanks around the two texts are
    // dropped, so the data module keeps the bare words.
    DM->CadastroDe = DM->QrConfig.field(QStringLiteral("textCliente")).asString().trimmed();
    DM->CampoJuro = DM->QrConfig.field(QStringLiteral("CampoJuro")).asString().trimmed();
    DM->PercJuroMensal = DM->QrConfig.field(QStringLiteral("PercJuroMes")).asCurrency();
    DM->PercMulta = DM->QrConfig.field(QStringLiteral("PercMulta")).asCurrency();
    // The flag is true for exactly 1. Step 18 writes 0, so it starts as false, and a stored 2
    // would count as false too.
    DM->UsarCobranca = DM->QrConfig.field(QStringLiteral("UsarCobranca")).asInteger() == 1;
}

void RecarregaLimiteDoConfig()
{
    // The same reopening for the one column that step 107 adds. The step has just written 0 into
    // it, so UsarLimite becomes false here and stays so until the setting is changed and read
    // again.
    DM->QrConfig.close();
    DM->QrConfig.open();
    DM->UsarLimite = DM->QrConfig.field(QStringLiteral("UsarLimite")).asInteger() == 1;
}

// Step 24: the cheques that existed get no interest and the data module's operator sign.
void ZeraJurosDosCheques()
{
    // A column added without a default is NULL in the rows that are already there, so just after
    // step 24 adds percJuro this condition matches the stored cheques. A cheque that has a
    // percentage, even 0, is not touched. The query runs on the connection of QrExecuta and so
    // belongs to the step's transaction: if the step fails later, these zeros are rolled back
    // together with the columns.
    Query q(QStringLiteral("UPDATE Cheque SET percJuro = 0, PercMulta = 0, ValorTaxa = 0, ValorFinal = 0, "
                           "ValorJuro = 0, ValorMulta = 0, Operador = :Operador WHERE percJuro IS NULL"),
            DM->QrExecuta.connection());
    // The sign is known only at run time, so this update is a function with a bound parameter and
    // cannot be one of the fixed SQL texts in the step list.
    q.setParam(QStringLiteral("Operador"), DM->JuroOperador);
    q.exec();
}

// clang-format off
const std::vector<PassoAtualizacao> Passos = {
    {.numero = 1, .tabela = "SitCheque",
     .sql = "CREATE TABLE SitCheque (COD_SIT INTEGER PRIMARY KEY, DESC_SIT TEXT(50) COLLATE PTBR)",
     .sementes = {"SitCheque (COD_SIT, DESC_SIT)",
                   {
                       "1, 'Pendente'",
                       "2, 'Recebido'",
                       "3, 'Devolvido'",
                       "4, 'Substituído'",
                   }},
     .grava = AntesDasSementes},
    // a situation that cheques use cannot be deleted (no cascade on delete)
    {.numero = 2, .tabela = "Cheque",
     .sql = "ALTER TABLE Cheque ADD COLUMN cod_sit INTEGER CONSTRAINT FKSituacao "
            "REFERENCES SitCheque (COD_SIT) ON UPDATE CASCADE",
     .depois = {
         "UPDATE Cheque SET COD_SIT = 1 WHERE COD_SIT IS NULL",
     }},
    {.numero = 3, .tabela = "Cheque",
     .sql = "ALTER TABLE Cheque ADD COLUMN CPF TEXT(14) COLLATE PTBR"},
    {.numero = 4, .tabela = "Cheque",
     .sql = "ALTER TABLE Cheque ADD COLUMN CNPJ TEXT(18) COLLATE PTBR"},
    {.numero = 5, .tabela = "Origem",
     .sql = "CREATE TABLE Origem (COD_ORI INTEGER PRIMARY KEY, DESC_ORI TEXT(50) COLLATE PTBR, "
            "OBS_ORI TEXT(240) COLLATE PTBR)",
     .sementes = {"Origem (COD_ORI, DESC_ORI, OBS_ORI)",
                   {
                       "1, 'Origem', 'Cadastro Padrão, pode ser alterado '",
                   }},
     .grava = AntesDasSementes},
    {.numero = 6, .tabela = "Cheque",
     .sql = "ALTER TABLE Cheque ADD COLUMN COD_ORI INTEGER CONSTRAINT FKOrigem "
            "REFERENCES Origem (COD_ORI) ON UPDATE CASCADE"},
    {.numero = 7, .tabela = "Cheque",
     .sql = "ALTER TABLE Cheque ADD COLUMN DataDeposito DATE"},
    {.numero = 8, .tabela = "LogCheque",
     .sql = "CREATE TABLE LogCheque ("
            "ID_LOG INTEGER PRIMARY KEY AUTOINCREMENT, "
            "Destino TEXT(200) COLLATE PTBR, "
            "DataDeposito DATE, "
            "DataHora DATE, "
            "COD_SIT_ORIGEM INTEGER CONSTRAINT FKLOGSituacaoOrigem REFERENCES SitCheque (COD_SIT) ON UPDATE CASCADE, "
            "COD_SIT_DESTINO INTEGER CONSTRAINT FKLOGSituacaoDestino REFERENCES SitCheque (COD_SIT) ON UPDATE CASCADE, "
            "ID_CHEQUE INTEGER CONSTRAINT FKLOGIDCheque REFERENCES Cheque (id) ON UPDATE CASCADE ON DELETE CASCADE, "
            "COD_ORI INTEGER CONSTRAINT FKLOGOrigem REFERENCES Origem (COD_ORI) ON UPDATE CASCADE)"},
    {.numero = 10, .tabela = "CONTA",
     .sql = "CREATE TABLE CONTA ("
            "COD_CON INTEGER PRIMARY KEY, "
            "NOMEC_CON TEXT(200) COLLATE PTBR, "
            "AGENCIA_CON TEXT(10) COLLATE PTBR, "
            "CONTA_CON TEXT(30) COLLATE PTBR, "
            "NOMEBAN_CON TEXT(200) COLLATE PTBR)"},
    {.numero = 11, .tabela = "ChequeEmi",
     .sql = "CREATE TABLE ChequeEmi ("
            "COD_CON INTEGER NOT NULL CONSTRAINT FKContaChequeEmitido REFERENCES Conta (COD_CON) ON UPDATE CASCADE, "
            "Cheque INTEGER NOT NULL, "
            "Destino TEXT(200) COLLATE PTBR, "
            "Emissao DATE, "
            "Vencimento DATE, "
            "Valor MONEY, "
            "CONSTRAINT PkChaveCheque PRIMARY KEY (COD_CON, Cheque))"},
    {.numero = 12, .tabela = "ChequeEmi",
     .colunas = {
         "DataDeposito DATE",
         "cod_sit INTEGER CONSTRAINT FKSituacaoCEmitido REFERENCES SitCheque (COD_SIT) "
         "ON UPDATE CASCADE",
     },
     .depois = {
         "UPDATE ChequeEmi SET COD_SIT = 1 WHERE COD_SIT IS NULL",
     }},
    {.numero = 13, .tabela = "Bordero",
     .sql = "CREATE TABLE Bordero ("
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
            "DtMov DATE)"},
    {.numero = 14, .tabela = "BorderoDet",
     .sql = "CREATE TABLE BorderoDet ("
            "COD_BOR INTEGER NOT NULL CONSTRAINT FKBordero REFERENCES Bordero (COD_BOR) ON UPDATE CASCADE, "
            "ID_CHEQUE INTEGER NOT NULL CONSTRAINT FKBorderoCheque REFERENCES Cheque (id) ON UPDATE CASCADE, "
            "CONSTRAINT PkBorderDet PRIMARY KEY (COD_BOR, ID_CHEQUE))"},
    {.numero = 15, .tabela = "Usuario",
     .sql = "CREATE TABLE Usuario ("
            "COD_USU INTEGER PRIMARY KEY, "
            "NOME_USU TEXT(200) COLLATE PTBR, "
            "LOGIN_USU TEXT(200) COLLATE PTBR UNIQUE, "
            "SENHA_USU TEXT(200) COLLATE PTBR, "
            "CLII_USU INTEGER, CLIA_USU INTEGER, CLID_USU INTEGER, "
            "CHEI_USU INTEGER, CHEA_USU INTEGER, CHED_USU INTEGER, "
            "CLIS_USU INTEGER, CHES_USU INTEGER)",
     .sementes = {"Usuario (COD_USU, NOME_USU, LOGIN_USU, SENHA_USU, CLII_USU, CLIA_USU, CLID_USU, "
                  "CHEI_USU, CHEA_USU, CHED_USU, CLIS_USU, CHES_USU)",
                   {
                       "1, 'Administrador', 'Administrador', '', 1, 1, 1, 1, 1, 1, 1, 1",
                   }},
     .grava = AntesDasSementes},
    {.numero = 16, .tabela = "UsuarioMenu",
     .sql = "CREATE TABLE UsuarioMenu (COD_USU INTEGER, Nome TEXT(200) COLLATE PTBR, Caption TEXT(200) COLLATE PTBR)"},
    // a column's type or a table constraint: SQLite makes them by rebuilding the table
    {.numero = 17, .tabela = "Cliente",
     .reconstrucao = {.types = {{"obs", "LONGTEXT"}}}},
    {.numero = 18, .tabela = "Config",
     .colunas = {
         "textCliente TEXT(50) COLLATE PTBR",
         "UsarCobranca INTEGER",
         "PercMulta MONEY",
         "PercJuroMes MONEY",
         "CampoJuro TEXT(50) COLLATE PTBR",
     },
     .depois = {
         "UPDATE Config SET textCliente = 'Cliente', UsarCobranca = 0, PercMulta = 0, "
         "PercJuroMes = 0, CampoJuro = 'Vencimento'",
     },
     .concluido = RecarregaJuroDoConfig},
    {.numero = 19, .tabela = "Cheque",
     .colunas = {
         "Observacao TEXT(250) COLLATE PTBR",
         "Contrato TEXT(200) COLLATE PTBR",
         "ProximaCobranca DATE",
     }},
    {.numero = 20, .tabela = "Cliente",
     .colunas = {
         "Bairro TEXT(250) COLLATE PTBR",
         "TrabalhoEmpresa TEXT(200) COLLATE PTBR",
         "Residencial TEXT(100) COLLATE PTBR",
         "Ref1Nome TEXT(200) COLLATE PTBR",
         "Ref2Nome TEXT(200) COLLATE PTBR",
         "Ref3Nome TEXT(200) COLLATE PTBR",
         "Ref1Fone TEXT(100) COLLATE PTBR",
         "Ref2Fone TEXT(100) COLLATE PTBR",
         "Ref3Fone TEXT(100) COLLATE PTBR",
     }},
    {.numero = 21, .tabela = "Config",
     .sql = "ALTER TABLE Config ADD COLUMN Imagem BLOB"},
    {.numero = 22, .tabela = "ChequeEmi",
     .sql = "ALTER TABLE ChequeEmi ADD COLUMN COD_FOR INTEGER REFERENCES CLIENTE (COD_CLI)"},
    {.numero = 23, .tabela = "Config",
     .colunas = {
         "UsuarioPodeAlterarJuro INTEGER",
         "JuroOperador MONEY",
         "ValorTaxa MONEY",
     }},
    {.numero = 24, .tabela = "Cheque",
     .colunas = {
         "percJuro MONEY",
         "PercMulta MONEY",
         "ValorTaxa MONEY",
         "Operador INTEGER",
         "ValorFinal MONEY",
         "ValorJuro MONEY",
         "ValorMulta MONEY",
     },
     .codigo = ZeraJurosDosCheques},
    {.numero = 27, .tabela = "TITULO",
     .sql = "CREATE TABLE TITULO ("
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
            "ValorFinal MONEY, ValorJuro MONEY, ValorMulta MONEY)"},
    // the counter: existing rows are numbered in the order they were entered,
    // a new row without a number gets the next one
    {.numero = 28, .tabela = "ChequeEmi",
     .colunas = {
         "ORDEM_CADASTRO INTEGER",
         "NRO_PARCELA INTEGER",
         "TOTAL_PARCELAS INTEGER",
     },
     .depois = {
         "UPDATE ChequeEmi SET ORDEM_CADASTRO = rowid",
         "CREATE TRIGGER ChequeEmi_ORDEM_CADASTRO AFTER INSERT ON ChequeEmi "
         "FOR EACH ROW WHEN NEW.ORDEM_CADASTRO IS NULL BEGIN "
         "UPDATE ChequeEmi SET ORDEM_CADASTRO = (SELECT IFNULL(MAX(ORDEM_CADASTRO), 0) + 1 FROM ChequeEmi) "
         "WHERE rowid = NEW.rowid; END",
     }},
    {.numero = 29, .tabela = "MOV_CAIXA",
     .sql = "CREATE TABLE MOV_CAIXA ("
            "COD_CAIXA INTEGER PRIMARY KEY, "
            "DESC_CAIXA TEXT(250) COLLATE PTBR NOT NULL, "
            "SALDO_INICIAL_CAIXA MONEY DEFAULT 0, "
            "OBS_CAIXA TEXT(250) COLLATE PTBR)",
     .sementes = {"MOV_CAIXA (COD_CAIXA, DESC_CAIXA, SALDO_INICIAL_CAIXA)",
                   {
                       "1, 'Caixa', 0",
                       "2, 'Conta Corrente Banco', 0",
                   }},
     .grava = AntesDasSementes},
    {.numero = 30, .tabela = "MOV_TIPO",
     .sql = "CREATE TABLE MOV_TIPO (COD_TMOV INTEGER PRIMARY KEY, DESC_TMOV TEXT(250) COLLATE PTBR NOT NULL)",
     .sementes = {"MOV_TIPO (COD_TMOV, DESC_TMOV)",
                   {
                       "0, 'Transferência entre Contas'",
                       "1, 'Receitas'",
                       "2, 'Despesas'",
                   }},
     .grava = AntesDasSementes},
    {.numero = 31, .tabela = "PLANOCONTAS",
     .sql = "CREATE TABLE PLANOCONTAS ("
            "COD_CDC INTEGER PRIMARY KEY AUTOINCREMENT, "
            "MASC_CDC TEXT(20) COLLATE PTBR NOT NULL, "
            "DESC_CDC TEXT(250) COLLATE PTBR NOT NULL, "
            "CODCONTABIL TEXT(30) COLLATE PTBR, "
            "CONTAMAE INTEGER, "
            "CONTASISTEMA INTEGER, "
            "ATIVO_CDC INTEGER, "
            "NIVEL_CDC INTEGER NOT NULL)",
     .sementes = {"PLANOCONTAS (MASC_CDC, DESC_CDC, NIVEL_CDC, CONTAMAE, CONTASISTEMA, ATIVO_CDC)",
                  {
                      "'3', 'CUSTOS E DESPESAS', 1, 1, 1, 1",
                      "'3.1', 'DESPESAS OPERACIONAIS', 2, 1, 1, 1",
                      "'3.1.01', 'DESPESAS COM FUNCIONÁRIOS', 3, 1, 1, 1",
                      "'3.1.01.01', 'Salários', 4, 0, 0, 1",
                      "'3.1.01.02', 'Rescisões', 4, 0, 0, 1",
                      "'3.1.01.03', 'Vales', 4, 0, 0, 1",
                      "'3.1.01.04', 'Comissões', 4, 0, 0, 1",
                      "'3.1.01.05', 'Outras Despesas com Funcionários', 4, 0, 0, 1",
                      "'3.1.01.06', 'Pagamento de 13º Salário', 4, 0, 0, 1",
                      "'3.1.01.07', 'Férias', 4, 0, 0, 1",
                      "'3.1.01.08', 'INSS', 4, 0, 0, 1",
                      "'3.1.01.09', 'FGTS', 4, 0, 0, 1",
                      "'3.1.02', 'DESPESAS COMERCIAIS', 3, 1, 1, 1",
                      "'3.1.02.01', 'Telefone', 4, 0, 0, 1",
                      "'3.1.02.02', 'Água e Luz', 4, 0, 0, 1",
                      "'3.1.02.03', 'Limpeza e Conservação', 4, 0, 0, 1",
                      "'3.1.02.04', 'Despesas com Veículos', 4, 0, 0, 1",
                      "'3.1.02.05', 'Descontos de Contas a Receber', 4, 0, 1, 1",
                      "'3.1.02.06', 'Juros de Contas a Pagar', 4, 0, 1, 1",
                      "'3.1.02.07', 'Internet', 4, 0, 0, 1",
                      "'3.1.02.08', 'Escritório de Contabilidade', 4, 0, 0, 1",
                      "'3.1.02.09', 'Aluguel', 4, 0, 0, 1",
                      "'3.1.02.10', 'Marketing', 4, 0, 0, 1",
                      "'3.1.02.11', 'Gráfica', 4, 0, 0, 1",
                      "'3.1.02.12', 'Transporte', 4, 0, 0, 1",
                      "'3.1.02.13', 'Despesas com Viagem', 4, 0, 0, 1",
                      "'3.1.02.14', 'Correio', 4, 0, 0, 1",
                      "'3.1.02.15', 'ACI', 4, 0, 0, 1",
                      "'3.1.03', 'DESPESAS ADMINISTRATIVAS', 3, 1, 1, 1",
                      "'3.1.03.01', 'Material de Expediente', 4, 0, 0, 1",
                      "'3.1.03.02', 'Honorários', 4, 0, 0, 1",
                      "'3.1.03.03', 'Pró-Labore', 4, 0, 0, 1",
                      "'3.1.03.04', 'Cartório', 4, 0, 0, 1",
                      "'3.1.04', 'DESPESAS FINANCEIRAS', 3, 1, 1, 1",
                      "'3.1.04.01', 'Juros Pagos', 4, 0, 1, 1",
                      "'3.1.04.02', 'Taxas Bancárias', 4, 0, 0, 1",
                      "'3.1.04.03', 'Despesas Bancárias', 4, 0, 0, 1",
                      "'3.1.04.04', 'Juros Pagos a Fornecedores', 4, 0, 0, 1",
                      "'3.1.04.05', 'Multas Bancárias', 4, 0, 0, 1",
                      "'3.1.04.06', 'Juros Empréstimos Externos', 4, 0, 0, 1",
                      "'3.1.04.07', 'Despesas com Boletos', 4, 0, 0, 1",
                      "'3.1.05', 'DESPESAS TRIBUTÁRIAS', 3, 1, 1, 1",
                      "'3.1.05.01', 'IPTU', 4, 0, 0, 1",
                      "'3.1.05.02', 'CPMF', 4, 0, 0, 1",
                      "'3.1.05.03', 'IPVA', 4, 0, 0, 1",
                      "'3.1.05.04', 'Contribuição Sindical', 4, 0, 0, 1",
                      "'3.1.06', 'Outras Despesas', 3, 0, 0, 1",
                      "'4', 'RECEITAS', 1, 1, 1, 1",
                      "'4.1', 'RECEITAS OPERACIONAIS', 2, 1, 1, 1",
                      "'4.1.01', 'VENDAS E PRESTAÇÃO DE SERVIÇOS', 3, 1, 1, 1",
                      "'4.1.01.01', 'Vendas de Mercadorias a Vista', 4, 0, 0, 1",
                      "'4.1.01.02', 'Vendas de Mercadorias a Prazo', 4, 0, 0, 1",
                      "'4.1.01.03', 'Prestação de Serviços a Vista', 4, 0, 0, 1",
                      "'4.1.01.04', 'Outras Vendas', 4, 0, 0, 1",
                      "'4.1.01.05', 'Cadastro de Distribuidores', 4, 0, 0, 1",
                      "'4.1.01.06', 'Treinamentos', 4, 0, 0, 1",
                      "'4.1.01.06.01', 'Locação de Espaços', 5, 0, 0, 1",
                      "'4.1.02', 'OUTRAS RECEITAS', 3, 1, 1, 1",
                      "'4.1.02.01', 'Descontos de Contas a Pagar', 4, 0, 1, 1",
                      "'4.1.02.02', 'Venda de Imobilizados', 4, 0, 0, 1",
                      "'4.1.02.03', 'Recuperação de Despesas', 4, 0, 0, 1",
                      "'4.1.02.04', 'Juros de Contas a Receber', 4, 0, 1, 1",
                      "'4.2', '(-) DEDUÇÕES DA RECEITA', 2, 1, 1, 1",
                      "'4.2.01', 'DEVOLUÇÕES E DESCONTOS', 3, 1, 1, 1",
                      "'4.2.01.01', 'Devoluções de Mercadorias', 4, 0, 0, 1",
                      "'4.2.01.02', 'Devoluções de Produtos', 4, 0, 0, 1",
                      "'4.2.01.03', 'Descontos Concedidos', 4, 0, 0, 1",
                      "'4.2.02', 'TRIBUTOS SOBRE VENDAS', 3, 1, 1, 1",
                      "'4.2.02.01', 'PIS', 4, 0, 0, 1",
                      "'4.2.02.02', 'Cofins', 4, 0, 0, 1",
                      "'4.2.02.03', 'Simnples Federal', 4, 0, 0, 1",
                      "'4.2.02.04', 'Simples Estadual', 4, 0, 0, 1",
                      "'4.2.02.05', 'Imposto de Renda', 4, 0, 0, 1",
                      "'4.2.02.06', 'Contribuição Social', 4, 0, 0, 1",
                      "'4.2.02.07', 'IPI', 4, 0, 0, 1",
                      "'4.2.02.08', 'ISS', 4, 0, 0, 1",
                  }},
     .grava = AntesDasSementes},
    {.numero = 32, .tabela = "MOVCONTAS",
     .sql = "CREATE TABLE MOVCONTAS ("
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
            "Dthora DATETIME)"},
    {.numero = 33, .tabela = "MOV_CAIXA",
     .sql = "ALTER TABLE MOV_CAIXA ADD COLUMN NUM_CONTA TEXT(100) COLLATE PTBR"},
    {.numero = 34, .tabela = "Config",
     .colunas = {
         "UsarAssis INTEGER",
         "UsarRemessa INTEGER",
     },
     .depois = {
         "UPDATE Config SET UsarAssis = 1, UsarRemessa = 0",
     }},
    {.numero = 35, .tabela = "Cheque",
     .colunas = {
         "FCMC7 TEXT(50) COLLATE PTBR",
         "FComp TEXT(3) COLLATE PTBR",
         "FTipificacao TEXT(1) COLLATE PTBR",
         "FDvCCT TEXT(1) COLLATE PTBR",
         "FDvBcoAg TEXT(1) COLLATE PTBR",
         "FDvCMC7 TEXT(1) COLLATE PTBR",
     }},
    {.numero = 36, .tabela = "Convenio",
     .sql = "CREATE TABLE Convenio ("
            "COD_CON INTEGER PRIMARY KEY, "
            "COD_BAN TEXT(3) COLLATE PTBR, "
            "NOME TEXT(200) COLLATE PTBR, "
            "AGENCIA INTEGER, "
            "AGENCIADV TEXT(1) COLLATE PTBR, "
            "CONTA INTEGER, "
            "CONTADV TEXT(1) COLLATE PTBR)"},
    {.numero = 37, .tabela = "REMESSA",
     .sql = "CREATE TABLE REMESSA ("
            "COD_REM INTEGER PRIMARY KEY, "
            "COD_CON INTEGER REFERENCES Convenio (COD_CON), "
            "COD_USU INTEGER REFERENCES USUARIO (COD_USU), "
            "DATA_MOV DATE, "
            "DATA_CAD DATETIME)"},
    {.numero = 38, .tabela = "REMESSA_DET",
     .sql = "CREATE TABLE REMESSA_DET ("
            "COD_REM INTEGER NOT NULL REFERENCES REMESSA (COD_REM), "
            "ID_CHEQUE INTEGER REFERENCES CHEQUE (id), "
            "ORDEM_REM INTEGER NOT NULL, "
            "DATA_CAD DATETIME, "
            "CONSTRAINT PkRemessaDet PRIMARY KEY (COD_REM, ORDEM_REM))"},
    {.numero = 39, .tabela = "Config",
     .colunas = {
         "UsarContrato INTEGER",
         "UsarProximaCobranca INTEGER",
     },
     .depois = {
         "UPDATE Config SET UsarContrato = 0, UsarProximaCobranca = 0",
     }},
    {.numero = 40, .tabela = "Cliente",
     .colunas = {
         "UF TEXT(2) COLLATE PTBR",
         "CEP TEXT(14) COLLATE PTBR",
         "CPF_CLI TEXT(20) COLLATE PTBR",
         "Conjuge TEXT(100) COLLATE PTBR",
         "ConjugeFone TEXT(50) COLLATE PTBR",
         "ConjugeTrabalho TEXT(100) COLLATE PTBR",
         "EnderecoTrabalho TEXT(200) COLLATE PTBR",
         "Salario MONEY",
         "ContaDesde TEXT(10) COLLATE PTBR",
     }},
    {.numero = 41, .tabela = "Fotos",
     .sql = "CREATE TABLE Fotos ("
            "ID_CHEQUE INTEGER NOT NULL, "
            "data DATE, "
            "frente BLOB, "
            "verso BLOB, "
            "CONSTRAINT PrimaryKeyFoto PRIMARY KEY (ID_CHEQUE), "
            "CONSTRAINT FKChequeFoto FOREIGN KEY (ID_CHEQUE) REFERENCES CHEQUE (id) ON UPDATE CASCADE ON DELETE CASCADE)"},
    // SQLite adds a column whose default is the current time only by rebuilding a table with rows
    {.numero = 42, .tabela = "Cheque",
     .reconstrucao = {.columns = {
         "LOCAL_EXPORTADO TEXT(50) COLLATE PTBR",
         "DT_CADASTRO DATE DEFAULT " AGORA,
         "DT_ALTERACAO DATE DEFAULT " AGORA,
     }},
     .depois = {
         "UPDATE Cheque SET DT_CADASTRO = Emissao, DT_ALTERACAO = Emissao",
     }},
    {.numero = 43, .tabela = "Config",
     .sql = "ALTER TABLE Config ADD COLUMN LOCAL_EXPORTADO TEXT(50) COLLATE PTBR"},
    {.numero = 44, .tabela = "LogCheque",
     .sql = "ALTER TABLE LogCheque ADD COLUMN COD_USU INTEGER REFERENCES USUARIO (COD_USU)"},
    {.numero = 45, .tabela = "Cheque",
     .sql = "ALTER TABLE Cheque ADD COLUMN COD_USU INTEGER REFERENCES USUARIO (COD_USU)"},
    {.numero = 46, .tabela = "Cliente",
     .sql = "ALTER TABLE Cliente ADD COLUMN LIMITE MONEY"},
    {.numero = 47, .tabela = "CAIXA",
     .sql = "CREATE TABLE CAIXA ("
            "DATA DATE DEFAULT " AGORA ", "
            "FECHADO TEXT(3) COLLATE PTBR, "
            "HORA_REABRIU TIME, "
            "COD_USU INTEGER REFERENCES USUARIO (COD_USU), "
            "COD_USU_REABRIU INTEGER REFERENCES USUARIO (COD_USU))"},
    {.numero = 48, .tabela = "Cliente",
     .sql = "ALTER TABLE Cliente ADD COLUMN ID_LEGADO INTEGER"},
    {.numero = 49, .tabela = "PEDIDO",
     .sql = "CREATE TABLE PEDIDO ("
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
            "ON UPDATE CASCADE ON DELETE CASCADE)"},
    {.numero = 50, .tabela = "PEDIDO_CHEQUE",
     .sql = "CREATE TABLE PEDIDO_CHEQUE ("
            "ID_PEDIDO INTEGER NOT NULL, "
            "ID_CHEQUE INTEGER NOT NULL, "
            "CONSTRAINT PKPedidoCheque PRIMARY KEY (ID_PEDIDO, ID_CHEQUE), "
            "CONSTRAINT FKPedidoChequeCheque FOREIGN KEY (ID_CHEQUE) REFERENCES CHEQUE (id) "
            "ON UPDATE CASCADE ON DELETE CASCADE, "
            "CONSTRAINT FKPedidoChequePedido FOREIGN KEY (ID_PEDIDO) REFERENCES PEDIDO (ID_PEDIDO) "
            "ON UPDATE CASCADE ON DELETE CASCADE)"},
    {.numero = 51, .tabela = "PRODUTO",
     .sql = "CREATE TABLE PRODUTO ("
            "ID INTEGER, "
            "CODIGO TEXT(50) COLLATE PTBR, "
            "DESCRICAO TEXT(200) COLLATE PTBR, "
            "CONSTRAINT PKPRODUTO PRIMARY KEY (ID))"},
    {.numero = 52, .tabela = "PEDIDO_ITENS",
     .sql = "CREATE TABLE PEDIDO_ITENS ("
            "ID INTEGER, "
            "ID_PEDIDO INTEGER, "
            "ID_PRODUTO INTEGER, "
            "QUANTIDADE INTEGER, "
            "CONSTRAINT PKPEDIDO_ITENS PRIMARY KEY (ID), "
            "CONSTRAINT FKPEDIDO_ITENS_PRODUTO FOREIGN KEY (ID_PRODUTO) REFERENCES PRODUTO (ID) "
            "ON UPDATE CASCADE ON DELETE CASCADE, "
            "CONSTRAINT FKPEDIDO_ITENS_PEDIDO FOREIGN KEY (ID_PEDIDO) REFERENCES PEDIDO (ID_PEDIDO) "
            "ON UPDATE CASCADE ON DELETE CASCADE)"},
    {.numero = 53, .tabela = "PEDIDO_ENT",
     .sql = "CREATE TABLE PEDIDO_ENT ("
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
            "CONSTRAINT PKPEDIDO_ENT PRIMARY KEY (ID))"},
    {.numero = 54, .tabela = "PED_ENT_ITENS",
     .sql = "CREATE TABLE PED_ENT_ITENS ("
            "ID INTEGER, "
            "ID_PEDIDO INTEGER, "
            "ID_PRODUTO INTEGER, "
            "QUANTIDADE INTEGER, "
            "CONSTRAINT PKPED_ENT_ITENS PRIMARY KEY (ID), "
            "CONSTRAINT FKPED_ENT_ITENS_PRODUTO FOREIGN KEY (ID_PRODUTO) REFERENCES PRODUTO (ID) "
            "ON UPDATE CASCADE ON DELETE CASCADE, "
            "CONSTRAINT FKPED_ENT_ITENS_PEDIDO FOREIGN KEY (ID_PEDIDO) REFERENCES PEDIDO_ENT (ID) "
            "ON UPDATE CASCADE ON DELETE CASCADE)"},
    {.numero = 55, .tabela = "CONTA_TOLMAR",
     .sql = "CREATE TABLE CONTA_TOLMAR ("
            "ID INTEGER, "
            "NOME TEXT(200) COLLATE PTBR, "
            "INATIVO INTEGER, "
            "CONSTRAINT PKCONTA PRIMARY KEY (ID))"},
    {.numero = 56, .tabela = "SitCheque",
     .sql = "ALTER TABLE SitCheque ADD COLUMN ID_CONTA INTEGER CONSTRAINT FKSitChequeConta "
            "REFERENCES CONTA_TOLMAR (ID)"},
    {.numero = 57, .tabela = "MOVCONTA",
     .sql = "CREATE TABLE MOVCONTA ("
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
            "TRANSFERENCIA INTEGER)"},
    {.numero = 58, .tabela = "LogCheque",
     .sql = "ALTER TABLE LogCheque ADD COLUMN COD_OPERACAO INTEGER"},
    {.numero = 59, .tabela = "MOVCONTA",
     .sql = "ALTER TABLE MOVCONTA ADD COLUMN COD_OPERACAO INTEGER"},
    {.numero = 60, .tabela = "FATURA_ENT",
     .sql = "CREATE TABLE FATURA_ENT ("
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
            "CONSTRAINT PKFATURA_ENT PRIMARY KEY (ID))"},
    {.numero = 61, .tabela = "FAT_ENT_ITENS",
     .sql = "CREATE TABLE FAT_ENT_ITENS ("
            "ID INTEGER, "
            "ID_FATURA_ENT INTEGER, "
            "ID_PRODUTO INTEGER, "
            "QUANTIDADE INTEGER, "
            "CONSTRAINT PKFAT_ENT_ITENS PRIMARY KEY (ID), "
            "CONSTRAINT FKFAT_ENT_ITENS_PRODUTO FOREIGN KEY (ID_PRODUTO) REFERENCES PRODUTO (ID) "
            "ON UPDATE CASCADE ON DELETE CASCADE)"},
    {.numero = 62, .tabela = "CATPRODUTO",
     .sql = "CREATE TABLE CATPRODUTO ("
            "ID INTEGER, "
            "DESCRICAO TEXT(50) COLLATE PTBR, "
            "CONSTRAINT PK_CAT_PRODUTO PRIMARY KEY (ID))"},
    {.numero = 63, .tabela = "PRODUTO",
     .sql = "ALTER TABLE PRODUTO ADD COLUMN ID_CATEGORIA INTEGER CONSTRAINT FKPRODUTO_CATEGERIA "
            "REFERENCES CATPRODUTO (ID)"},
    {.numero = 64, .tabela = "ETIQUETA",
     .sql = "CREATE TABLE ETIQUETA ("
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
            "OBSERVACOES TEXT(100) COLLATE PTBR)"},
    {.numero = 65, .tabela = "Cliente",
     .reconstrucao = {.types = {{"nome", "TEXT(250)"}}}},
    {.numero = 66, .tabela = "CARGA",
     .sql = "CREATE TABLE CARGA ("
            "ID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "DESCRICAO TEXT(250) COLLATE PTBR, "
            "COD_USU_CAD INTEGER, "
            "DATA_CAD DATE)"},
    {.numero = 67, .tabela = "CARGA_PEDIDO",
     .sql = "CREATE TABLE CARGA_PEDIDO ("
            "ID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "ORDEM INTEGER, "
            "ID_CARGA INTEGER, "
            "ID_PEDIDO INTEGER, "
            "COD_USU_CAD INTEGER, "
            "DATA_CAD DATE)"},
    {.numero = 68, .tabela = "CARGA_SIT",
     .sql = "CREATE TABLE CARGA_SIT (COD_SIT INTEGER PRIMARY KEY, DS_SIT TEXT(100) COLLATE PTBR, DATA_CAD DATE)",
     .sementes = {"CARGA_SIT (COD_SIT, DS_SIT, DATA_CAD)",
                   {
                       "0, 'Em Montagem', " HOJE,
                       "1, 'Aguardando Conferência', " HOJE,
                       "3, 'Aguardando Lançamentos de Cheques', " HOJE,
                       "4, 'Concluída', " HOJE,
                   }}},
    {.numero = 69, .tabela = "CARGA",
     .sql = "ALTER TABLE CARGA ADD COLUMN COD_SIT INTEGER NOT NULL CONSTRAINT FKCARGA_SITUACAO "
            "REFERENCES CARGA_SIT (COD_SIT)"},
    {.numero = 70, .tabela = "CLIENTE",
     .sql = "ALTER TABLE CLIENTE ADD COLUMN TIPO INTEGER DEFAULT 0"},
    {.numero = 71, .tabela = "CARGA_PEDIDO",
     .colunas = {
         "COD_SIT INTEGER DEFAULT 0",
         "CONFERIDO TEXT(3) COLLATE PTBR",
     }},
    {.numero = 72, .tabela = "ESTADO",
     .sql = "CREATE TABLE ESTADO (ID INTEGER PRIMARY KEY, SIGLA TEXT(2) COLLATE PTBR, NOME TEXT(100) COLLATE PTBR)"},
    {.numero = 73, .tabela = "MUNICIPIO",
     .sql = "CREATE TABLE MUNICIPIO (ID INTEGER PRIMARY KEY, NOME TEXT(100) COLLATE PTBR, ID_ESTADO INTEGER)"},
    {.numero = 74, .tabela = "Cliente",
     .sql = "ALTER TABLE Cliente ADD COLUMN ID_MUNICIPIO1 INTEGER"},
    // the orphans go first; the reference is added when EXCLUIDO is not there yet
    {.numero = 75, .tabela = "CARGA_PEDIDO",
     .sql = "DELETE FROM CARGA_PEDIDO WHERE ID_CARGA NOT IN (SELECT ID FROM CARGA)",
     .reconstrucao = {.columns = {
         "EXCLUIDO INTEGER DEFAULT 0",
     }, .constraints = {
         "CONSTRAINT FKCargaPedidoCarga FOREIGN KEY (ID_CARGA) REFERENCES CARGA (ID)",
     }}},
    {.numero = 76, .tabela = "CARGA",
     .sql = "ALTER TABLE CARGA ADD COLUMN EXCLUIDO INTEGER DEFAULT 0"},
    {.numero = 77, .tabela = "CRECEBER",
     .sql = "CREATE TABLE CRECEBER ("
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
            "VELT_COD_USU INTEGER)"},
    {.numero = 78, .tabela = "PEDIDO",
     .sql = "ALTER TABLE PEDIDO ADD COLUMN VALOR_TOTAL MONEY"},
    {.numero = 79, .tabela = "PEDIDO_ITENS",
     .colunas = {
         "VALOR MONEY",
         "DESCONTO MONEY",
         "VALOR_ORIGINAL MONEY",
         "CUSTO_ORIGINAL MONEY",
     }},
    {.numero = 80, .tabela = "CARGA",
     .colunas = {
         "PLACA TEXT(10) COLLATE PTBR",
         "ID_MUNICIPIO INTEGER",
         "MOTORISTA TEXT(200) COLLATE PTBR",
         "KM_RODADO INTEGER",
         "VALOR_FRETE MONEY",
         "DESPESAS_EXTRAS MONEY",
     }},
    {.numero = 81, .tabela = "LogTolmar",
     .sql = "CREATE TABLE LogTolmar ("
            "ID_LOG INTEGER PRIMARY KEY AUTOINCREMENT, "
            "COD_USU INTEGER REFERENCES USUARIO (COD_USU), "
            "OBS TEXT(250) COLLATE PTBR, "
            "DataHora DATE DEFAULT " AGORA ")"},
    {.numero = 82, .tabela = "Cheque",
     .colunas = {
         "ID_CARGA INTEGER CONSTRAINT FKChequeCarga REFERENCES Carga (ID)",
         "DS_PEDIDOS TEXT(100) COLLATE PTBR",
     }},
    {.numero = 83, .tabela = "Carga",
     .sql = "ALTER TABLE Carga ADD COLUMN COD_USU_RES INTEGER CONSTRAINT FKCargaResponsavel "
            "REFERENCES USUARIO (COD_USU)"},
    {.numero = 84, .tabela = "ORCAMENTO",
     .sql = "CREATE TABLE ORCAMENTO ("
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
            "ENTREGA DATE)"},
    {.numero = 85, .tabela = "ORCAMENTO_ITENS",
     .sql = "CREATE TABLE ORCAMENTO_ITENS ("
            "ID INTEGER, "
            "ID_ORCAMENTO INTEGER, "
            "ID_PRODUTO INTEGER, "
            "QUANTIDADE INTEGER, "
            "CONSTRAINT PKPEDIDO_ITENS PRIMARY KEY (ID))"},
    {.numero = 86, .tabela = "CARGA_PEDIDO",
     .colunas = {
         "ID_ORCAMENTO INTEGER",
         "ACOMPANHAMENTO INTEGER DEFAULT 0",
         "OBS_ACOMPANHAMENTO TEXT(250) COLLATE PTBR",
     }},
    {.numero = 87, .tabela = "DEVOLUCAO",
     .sql = "CREATE TABLE DEVOLUCAO ("
            "ID INTEGER PRIMARY KEY, "
            "ID_CLIENTE INTEGER, "
            "STATUS INTEGER, "
            "DATA DATE, "
            "NUMERO INTEGER, "
            "ID_COLABORADOR INTEGER, "
            "OBSERVACOES TEXT(250) COLLATE PTBR)"},
    {.numero = 88, .tabela = "DEVOLUCAO_ITENS",
     .sql = "CREATE TABLE DEVOLUCAO_ITENS ("
            "ID INTEGER, "
            "ID_DEVOLUCAO INTEGER, "
            "ID_PRODUTO INTEGER, "
            "ID_PEDIDO INTEGER, "
            "QUANTIDADE INTEGER, "
            "VALOR MONEY)"},
    {.numero = 89, .tabela = "ETIQUETA",
     .sql = "ALTER TABLE ETIQUETA ADD COLUMN ID_DEVOLUCAO_ITEM INTEGER"},
    {.numero = 90, .tabela = "SitAcompanhamento",
     .sql = "CREATE TABLE SitAcompanhamento (ID INTEGER PRIMARY KEY, DS TEXT(50) COLLATE PTBR)",
     .sementes = {"SitAcompanhamento (ID, DS)",
                   {
                       "0, 'Pendente'",
                       "1, 'OK'",
                       "2, 'Problema'",
                   }},
     .grava = AntesDasSementes},
    {.numero = 91, .tabela = "SitPosVenda",
     .sql = "CREATE TABLE SitPosVenda (ID INTEGER PRIMARY KEY, DS TEXT(50) COLLATE PTBR)",
     .sementes = {"SitPosVenda (ID, DS)",
                   {
                       "0, 'Pendente'",
                       "1, 'OK'",
                       "2, 'Problema'",
                   }},
     .grava = AntesDasSementes},
    // a reference with a default: SQLite adds it to a table with rows only by rebuilding it
    {.numero = 92, .tabela = "CARGA_PEDIDO",
     .reconstrucao = {.columns = {
         "ID_SITPOSVENDA INTEGER DEFAULT 0 REFERENCES SitPosVenda (ID)",
         "OBS_POSVENDA TEXT(250) COLLATE PTBR",
         "COD_USU_ACOMPANHAMENTO INTEGER REFERENCES USUARIO (COD_USU)",
         "COD_USU_POSVENDA INTEGER REFERENCES USUARIO (COD_USU)",
         "DATA_ACOMPANHAMENTO DATE",
         "DATA_POSVENDA DATE",
     }}},
    {.numero = 93, .tabela = "DEVOLUCAO",
     .colunas = {
         "DATA_CONFERIDO DATE",
         "DATA_EXPORTACAO DATE",
         "VALOR_PARA_EXPORTACAO MONEY",
         "ID_VALE_TROCA INTEGER",
     }},
    {.numero = 94, .tabela = "VALETROCA",
     .sql = "CREATE TABLE VALETROCA ("
            "ID INTEGER PRIMARY KEY, "
            "ID_VENDA INTEGER, "
            "ID_DEVOLUCAO INTEGER, "
            "STATUS INTEGER, "
            "VALOR MONEY)"},
    {.numero = 95, .tabela = "SIT_PADRAO",
     .sql = "CREATE TABLE SIT_PADRAO (ID INTEGER PRIMARY KEY, DS TEXT(50) COLLATE PTBR)",
     .sementes = {"SIT_PADRAO (ID, DS)",
                   {
                       "0, 'Aberto'",
                       "1, 'Fechado'",
                   }},
     .grava = AntesDasSementes},
    {.numero = 96, .tabela = "Carga",
     .reconstrucao = {.columns = {
         "SIT_CONFERENCIA INTEGER DEFAULT 0 REFERENCES SIT_PADRAO (ID)",
         "SIT_FINANCEIRO INTEGER DEFAULT 0 REFERENCES SIT_PADRAO (ID)",
         "SIT_ACOMPANHA INTEGER DEFAULT 0 REFERENCES SIT_PADRAO (ID)",
         "SIT_POSVENDA INTEGER DEFAULT 0 REFERENCES SIT_PADRAO (ID)",
     }}},
    {.numero = 97, .tabela = "CLIENTE_CATEGORIA",
     .sql = "CREATE TABLE CLIENTE_CATEGORIA (ID_CAT INTEGER PRIMARY KEY, NOME_CAT TEXT(100) COLLATE PTBR NOT NULL)",
     .sementes = {"CLIENTE_CATEGORIA (ID_CAT, NOME_CAT)",
                   {
                       "1, 'Cliente'",
                       "2, 'Fornecedor'",
                   }},
     .grava = AntesDasSementes},
    {.numero = 98, .tabela = "CLIENTE",
     .reconstrucao = {.columns = {
         "ID_CAT INTEGER DEFAULT 1 REFERENCES CLIENTE_CATEGORIA (ID_CAT)",
     }},
     .depois = {
         "UPDATE CLIENTE SET ID_CAT = 1",
     },
     .grava = AntesDasSementes},
    {.numero = 99, .tabela = "CONTAS_FORMA_PGTO",
     .sql = "CREATE TABLE CONTAS_FORMA_PGTO (ID_PGTO INTEGER PRIMARY KEY, NOME_PGTO TEXT(250) COLLATE PTBR NOT NULL)",
     .sementes = {"CONTAS_FORMA_PGTO (ID_PGTO, NOME_PGTO)",
                   {
                       "1, '----'",
                       "2, 'Dinheiro'",
                       "3, 'Cheque'",
                       "4, 'Boleto Bancário'",
                       "5, 'Transfererência Bancária'",
                       "6, 'Promissória'",
                       "7, 'Cartão de Crédito'",
                       "8, 'Débito Automático'",
                   }},
     .grava = AntesDasSementes},
    {.numero = 100, .tabela = "LANCAMENTOS",
     .sql = "CREATE TABLE LANCAMENTOS ("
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
            "COD_USU INTEGER DEFAULT 1 REFERENCES USUARIO (COD_USU))"},
    {.numero = 101, .tabela = "LANCAMENTOS",
     .sql = "ALTER TABLE LANCAMENTOS ADD COLUMN ID_LOTE INTEGER"},
    {.numero = 102, .tabela = "LANCAMENTOS",
     .colunas = {
         "Banco TEXT(3) COLLATE PTBR",
         "Agencia TEXT(20) COLLATE PTBR",
         "Conta TEXT(20) COLLATE PTBR",
         "Cheque TEXT(6) COLLATE PTBR",
         "NomeCorrentista TEXT(200) COLLATE PTBR",
         "Emissao DATE",
         "CPF TEXT(14) COLLATE PTBR",
         "CNPJ TEXT(18) COLLATE PTBR",
     }},
    {.numero = 103, .tabela = "Cheque",
     .colunas = {
         "DataBaseDesconto DATE",
         "LoteDesconto INTEGER",
         "DiasJuroDesconto INTEGER",
         "TaxaDesconto MONEY",
         "ValorJuroDesconto MONEY",
         "ValorLiquidoDesconto MONEY",
     }},
    {.numero = 104, .tabela = "UsuarioMenu",
     .sql = "ALTER TABLE UsuarioMenu ADD COLUMN ID_SISTEMA INTEGER DEFAULT 1"},
    {.numero = 105, .tabela = "TITULO",
     .reconstrucao = {.columns = {
         "COD_USU INTEGER DEFAULT 1 REFERENCES USUARIO (COD_USU)",
         "DT_CADASTRO DATE DEFAULT " AGORA,
         "DT_ALTERACAO DATE DEFAULT " AGORA,
     }},
     .depois = {
         "UPDATE TITULO SET DT_CADASTRO = Emissao, DT_ALTERACAO = Emissao, COD_USU = 1",
     }},
    {.numero = 106, .tabela = "SitCheque",
     .colunas = {
         "IN_DEVOLVIDO INTEGER DEFAULT 0",
         "IN_LIMITE INTEGER DEFAULT 0",
         "IN_COMPENSADO INTEGER DEFAULT 0",
     },
     .depois = {
         "UPDATE SitCheque SET IN_DEVOLVIDO = 0, IN_LIMITE = 0, IN_COMPENSADO = 0",
         "UPDATE SitCheque SET IN_DEVOLVIDO = 1 WHERE COD_SIT = 3",
         "UPDATE SitCheque SET IN_COMPENSADO = 1 WHERE COD_SIT = 2",
         "UPDATE SitCheque SET IN_LIMITE = 1 WHERE COD_SIT = 1",
     }},
    {.numero = 107, .tabela = "Config",
     .sql = "ALTER TABLE Config ADD COLUMN UsarLimite INTEGER",
     .depois = {
         "UPDATE Config SET UsarLimite = 0",
     },
     .concluido = RecarregaLimiteDoConfig},
    {.numero = 108, .tabela = "Cheque",
     .reconstrucao = {.types = {{"Nome", "TEXT(250)"}}}},
};
// clang-format on

#undef AGORA
#undef HOJE

// Runs one statement on the data module's statement query.
void Executa(const QString& sql)
{
    // QrExecuta is one shared query object, and whatever it held is given up here: an open result
    // is closed and the text replaced. Code that runs inside a step must not keep rows open on it
    // across a call of Executa.
    Query& q = DM->QrExecuta;
    q.close();
    // The text is built by adding lines, so the statement of the previous call has to be cleared
    // before the new one goes in.
    q.clearSql();
    q.addLine(sql);
    q.exec();
}

// Several commands that stand for one statement: all of them or none.
template <typename F>
void Atomico(F&& comandos)
{
    // ExecutaUmPasso already holds a transaction and SQLite does not nest BEGIN, so a savepoint
    // marks the place to return to. SQLite keeps the earlier statements of a transaction when a
    // later one fails; without the savepoint, half of a column list could remain. It also leaves
    // alone what the same step did before this call, such as the rows that step 75 deletes before
    // its rebuild.
    Executa(QStringLiteral("SAVEPOINT AtualizaBanco"));
    try {
        comandos();
    } catch (...) {
        try {
            // ROLLBACK TO undoes the work but leaves the savepoint itself on SQLite's stack, so
            // the RELEASE after it is needed to take it off. Otherwise each refused command would
            // leave one more savepoint of the same name open until the transaction ends.
            Executa(QStringLiteral("ROLLBACK TO AtualizaBanco"));
            Executa(QStringLiteral("RELEASE AtualizaBanco"));
        } catch (...) {
            // the engine has already undone the transaction
        }
        // The inner handler has finished by now, so this throws again the exception that came out
        // of comandos and not one from the rollback. Protegido depends on that: it asks the
        // DbError whether the object existed already or something else went wrong.
        throw;
    }
    // On success RELEASE folds the changes into the surrounding transaction, and nothing is final
    // until ExecutaUmPasso commits. With no transaction around it the same RELEASE would commit at
    // once, so Atomico belongs inside a step.
    Executa(QStringLiteral("RELEASE AtualizaBanco"));
}

// A guarded statement: false when what it makes is there already (the table,
// index or column exists); any other error stops the update.
template <typename F>
bool Protegido(F&& comando)
{
    try {
        // The command has its own savepoint, so when the answer is false the database stands as it
        // did before the call. If PercMulta were there already in step 18, textCliente and
        // UsarCobranca, added just before it, would be taken back.
        Atomico(comando);
        return true;
    } catch (const DbError& e) {
        // Only this one kind of error becomes an answer. Other database errors go on to the
        // handler in ExecutaUmPasso, which rolls the step back, and an exception that is no
        // DbError is not caught here at all.
        if (e.alreadyThere())
            return false;
        throw;
    }
}

// Tells whether a step asks for a rebuild. Most steps leave reconstrucao at its default, with all
// three lists empty, and get false. One filled list is enough: step 17 gives only types, step 42
// only columns, step 75 columns and constraints.
bool MudaAlgo(const TableRebuild::Change& c)
{
    return !c.types.isEmpty() || !c.columns.isEmpty() || !c.constraints.isEmpty();
}

// Empty until ObservaPassos sets it, then used for every step that runs. Observa tests it before
// the call because calling an empty std::function throws std::bad_function_call.
std::function<void(int, MomentoPasso)> g_observador;

// The place of the call decides what a throwing observer does. Antes is reported before the step's
// try block, so the exception leaves ExecutaUmPasso as it is. DepoisDoProtegido is reported inside
// the transaction, so a std::exception rolls the step back and comes out as the DbError that Parou
// makes.
void Observa(int numero, MomentoPasso momento)
{
    if (g_observador)
        g_observador(numero, momento);
}

// The statements of one step, inside its transaction: true when it counts as done.
bool Aplica(const PassoAtualizacao& p)
{
    // The parts run in a fixed order: sql, colunas, reconstrucao, seed rows, depois, codigo. Later
    // parts rely on earlier ones, as step 2 can fill COD_SIT only once the column exists. The
    // first three are guarded, and each ends the step with false when what it makes is there
    // already.
    const QString tabela = QString::fromUtf8(p.tabela);
    // Leaving here skips the seed rows and the updates as well, which preserves what users changed
    // since. When step 1 is tried again on a database that has SitCheque, a situation renamed or
    // deleted in the meantime stays that way.
    if (p.sql && !Protegido([&] { Executa(QString::fromUtf8(p.sql)); }))
        return false;
    // The whole list is one guarded command, so the columns are added together or not at all. When
    // step 106 is tried again, its first column is refused as a duplicate and the step ends; the
    // updates that would put IN_DEVOLVIDO, IN_LIMITE and IN_COMPENSADO back to their first values
    // do not run.
    if (!p.colunas.empty() && !Protegido([&] {
            // SQLite's ALTER TABLE adds one column at a time, so each entry becomes a statement of
            // its own: step 34 sends "ALTER TABLE Config ADD COLUMN UsarAssis INTEGER" and then
            // the same for UsarRemessa.
            for (const char* c : p.colunas)
                Executa(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(tabela, QString::fromUtf8(c)));
        }))
        return false;
    // The rebuild comes after sql, so step 75 deletes the rows of CARGA_PEDIDO that have no CARGA
    // before it adds the reference to CARGA. If the rebuild is refused because EXCLUIDO exists,
    // the deletion is outside its savepoint and is still committed, although the step answers
    // false.
    if (MudaAlgo(p.reconstrucao) && !Protegido([&] {
            // The rebuild gets the connection that holds the step's transaction, so it is undone
            // with everything else if the step fails later.
            TableRebuild::alterInTransaction(*DM->QrExecuta.connection(), tabela, p.reconstrucao);
        }))
        return false;
    // Steps marked AntesDasSementes report here, between the guarded part and the seed rows, and
    // those marked NoFim report after all their statements. A step that ended early with false
    // does not report this moment.
    if (p.grava == AntesDasSementes)
        Observa(p.numero, MomentoPasso::DepoisDoProtegido);
    // Each row has its own guard and savepoint and the answer is ignored, so one row that exists
    // already does not keep the following ones out. For a step without seeds the list is empty and
    // the loop does nothing.
    for (const char* linha : p.sementes.linhas) {
        // em carries the table with its column list and linha the bare values, so step 1 sends
        // "INSERT INTO SitCheque (COD_SIT, DESC_SIT) VALUES (1, 'Pendente')". One arg call fills
        // both places, so a %1 inside the values would not be replaced in turn. Nothing is quoted
        // here: the rows must be constants of the step list, with their quotes written in them,
        // and never text typed by a user.
        const QString sql = QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                .arg(QString::fromUtf8(p.sementes.em), QString::fromUtf8(linha));
        // a seed row that is there already stays as it is
        Protegido([&] { Executa(sql); });
    }
    // These statements have no guard, so any error in them, even for something that exists
    // already, rolls the whole step back. Their order counts. Step 28 first copies rowid into
    // ORDEM_CADASTRO for the stored rows and then creates the trigger that numbers later ones:
    // with 7 as the greatest number, the next row inserted without one gets 8.
    for (const char* sql : p.depois)
        Executa(QString::fromUtf8(sql));
    // Only step 24 has a function here. It runs after the columns exist and before the reference
    // check, still inside the transaction, so such a function must neither begin nor commit one
    // itself.
    if (p.codigo)
        p.codigo();
    if (p.grava == NoFim)
        Observa(p.numero, MomentoPasso::DepoisDoProtegido);
    // Only this answer lets the caller store the step's number and run its concluido.
    return true;
}

// The rows whose reference finds nothing, one text per row: of the tables
// given and of those that refer to them, or of every table.
QSet<QString> SemReferencia(Connection& c, const QString& tabela = QString())
{
    // A step that writes to one table can break references in two places: in the table itself,
    // whose rows may point to nothing, and in the tables that point to it, whose target rows may
    // be gone. The list collects both. Without a name it stays empty, which asks for the full
    // check further down.
    QStringList tabelas;
    if (!tabela.isEmpty()) {
        tabelas << tabela;
        // The escaped underscore stands for itself, where LIKE would otherwise take it for any
        // single character. So SQLite's own tables, such as sqlite_sequence, are left out, while a
        // table named sqlitex would still be looked at.
        Query t(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"), &c);
        t.open();
        for (; !t.eof(); t.next()) {
            const QString nome = t.field(0).asString();
            Query fk(QStringLiteral("SELECT 1 FROM pragma_foreign_key_list(:t) WHERE \"table\" = :pai COLLATE NOCASE"), &c);
            fk.setParam(QStringLiteral("t"), nome);
            fk.setParam(QStringLiteral("pai"), tabela);
            fk.open();
            // A table that refers to itself is on the list from the start and would be checked
            // twice without the name comparison. One reference to tabela is enough to have a table
            // checked.
            if (!fk.isEmpty() && nome.compare(tabela, Qt::CaseInsensitive) != 0)
                tabelas << nome;
        }
    }
    // A set is enough because callers only ask whether a text is in it; order and repetition mean
    // nothing here.
    QSet<QString> r;
    // Makes one text from the four columns of a foreign key check: table, rowid, table referred to
    // and number of the reference. A row 12 of Cheque without its situation gives a text like
    // "Cheque|12|SitCheque|0". The rowid keeps two rows apart, and the last number two references
    // of the same row.
    auto junta = [&](Query& q) {
        q.open();
        for (; !q.eof(); q.next())
            r.insert(q.field(0).asString() + QLatin1Char('|') + q.field(1).asString() + QLatin1Char('|') +
                     q.field(2).asString() + QLatin1Char('|') + q.field(3).asString());
    };
    if (tabelas.isEmpty()) {
        Query q(QStringLiteral("PRAGMA foreign_key_check"), &c);
        junta(q);
    }
    for (const QString& t : tabelas) {
        Query q(QStringLiteral("SELECT * FROM pragma_foreign_key_check(:t)"), &c);
        q.setParam(QStringLiteral("t"), t);
        junta(q);
    }
    return r;
}

// Only rows written by a step can lose their reference (a rebuild checks its own).
bool EscreveLinhas(const PassoAtualizacao& p)
{
    // Step 75, whose sql is a DELETE, is the one step in the list that makes this true. Trimming
    // and upper case make the test independent of leading blanks and of how the word is written,
    // and a null sql ends the expression before a QByteArray is built from it.
    const bool dml = p.sql && !QByteArray(p.sql).trimmed().toUpper().startsWith("CREATE") &&
                     !QByteArray(p.sql).trimmed().toUpper().startsWith("ALTER");
    // True costs a foreign key check of the step's table and of those that refer to it. Step 3, a
    // plain ADD COLUMN, gives false; step 2 gives true because its depois fills COD_SIT. If a step
    // gets a new way of writing rows, it has to be added here, or those rows are committed without
    // the check.
    return dml || !p.sementes.linhas.empty() || !p.depois.empty() || p.codigo;
}

// The result stands between "parou no passo N: " and a full stop, so a fixed text added here
// should begin with a small letter and end without a stop.
QString MotivoDoErro(const std::exception& e)
{
    // The cast of a pointer gives nullptr for another type of exception instead of throwing, so
    // anything that is no DbError falls through to what(), which is read as UTF-8.
    if (const auto* d = dynamic_cast<const DbError*>(&e)) {
        if (d->busy())
            return QStringLiteral("o banco de dados está em uso por outra instalação");
        return d->message();
    }
    return QString::fromUtf8(e.what());
}

// Turns the cause of a failure into one message that names the step. It never returns, so the
// handlers that call it need nothing after it, and its DbError leaves the loop of AtualizaBanco,
// so no later step runs. gravado says whether the step's commit had gone through.
[[noreturn]] void Parou(int numero, const std::exception& e, bool gravado)
{
    const auto* d = dynamic_cast<const DbError*>(&e);
    // The number is filled in first and the cause last, so a percent sign in an error text is not
    // taken for a placeholder. A busy database in step 24 ends the sentence with "parou no passo
    // 24: o banco de dados está em uso por outra instalação."
    QString texto = QStringLiteral("A atualização do banco de dados parou no passo %1: %2.").arg(numero).arg(MotivoDoErro(e));
    // The added sentence is true only for a step that was rolled back. When the commit succeeded
    // and storing the number or concluido failed, the changes are in the database and the sentence
    // must be left out.
    if (!gravado)
        texto += QStringLiteral("\nNada deste passo foi gravado; ele será feito de novo na próxima vez que o sistema for aberto.");
    // The code of a DbError is handed on, so a caller can still tell the kind of failure; any
    // other exception has no code and gets 0.
    throw DbError(texto, d ? d->code() : 0);
}

// One step in one transaction: its statements, seed rows and table rebuilds
// are all there or none; the number is stored only after the commit.
void ExecutaUmPasso(const PassoAtualizacao& p, const QSet<QString>& jaSemReferencia)
{
    Connection& c = *DM->QrExecuta.connection();
    Observa(p.numero, MomentoPasso::Antes);
    // Declared outside the try block because it is needed after the commit, to decide whether the
    // number is stored.
    bool concluido = false;
    try {
        // SQLite takes CREATE TABLE and ALTER TABLE back on a rollback just like changed rows, and
        // that is what makes a whole step all or nothing. No other transaction may be open on this
        // connection when a step begins.
        c.beginTransaction();
        concluido = Aplica(p);
        // With foreign keys off, a reference to nothing is written without an error. If SitCheque
        // had no row 1, step 2 would still put 1 into the cheques without a situation; the check
        // finds those rows while they can be rolled back. It also runs when Aplica answered false,
        // because parts before the refused one may have written.
        if (EscreveLinhas(p)) {
            const QSet<QString> agora = SemReferencia(c, QString::fromUtf8(p.tabela));
            // Only a text that is missing from the baseline stops the step. The first one is
            // enough, and section takes its first field for the message: "LogCheque|7|SitCheque|1"
            // gives LogCheque.
            for (const QString& linha : agora)
                if (!jaSemReferencia.contains(linha))
                    throw DbError(QStringLiteral("registros de %1 ficariam sem o registro a que se referem")
                                      .arg(linha.section(QLatin1Char('|'), 0, 0)));
        }
        // The commit happens even when concluido is false. The refused part has then been undone
        // by its savepoint, and what remains is the work done before it.
        c.commit();
    } catch (const std::exception& e) {
        // A second exception from the rollback would replace the one that tells why the step
        // stopped, so it is dropped here and Parou still gets the first.
        try {
            c.rollback();
        } catch (...) {
            // the engine has already undone the transaction
        }
        Parou(p.numero, e, false);
    }
    // A step that found its table or column there already leaves the stored number as it was, and
    // the loop goes on. A later step that completes stores its own number: if 6 is refused and 7
    // completes, 7 is stored and the next normal run begins with 8.
    if (!concluido)
        return;
    try {
        // An interruption between the commit and this line only means that the step is tried
        // again, and a step that made a table or column is then refused by its guard. With the
        // number written first, a failed commit would leave the step marked as done while its
        // changes are missing, and a normal run would pass over it.
        DM->ArqIni.writeInteger(QStringLiteral("Config"), QStringLiteral("Atualizacao"), p.numero);
        // Steps 18 and 107 have such a function. It waits for the commit so that the data module
        // does not take over settings from a step that is rolled back.
        if (p.concluido)
            p.concluido();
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
        // The body is handed the connection because the setting belongs to that one connection and
        // not to the database file; work done on another connection would not be covered by it.
        corpo(c);
    } catch (...) {
        // Both ways out switch the keys on again, whatever their state was before. Left off after
        // a failed step, the connection would go on accepting rows without their reference and
        // would skip the cascades.
        c.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        throw;
    }
    c.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
}

} // namespace

// Gives out the list itself, not a copy. Its order is a rule: the steps run as listed, and the
// last one is taken as the highest number, so a new step goes at the end with a greater number.
// The gaps at 9, 25 and 26 do not matter, since numbers are only compared. The list is built
// during static initialisation, so the static initialisers of other source files must not rely on
// it.
const std::vector<PassoAtualizacao>& PassosAtualizacao()
{
    return Passos;
}

// There is one observer at a time: a second call replaces the first, and an empty function ends
// the reports. It stays set after an update, so whatever it refers to must live until it is
// replaced.
void ObservaPassos(std::function<void(int, MomentoPasso)> observador)
{
    g_observador = std::move(observador);
}

// Runs one step whatever number is stored, against a baseline taken just for it. A number that is
// not on the list does nothing. A step that completes writes its number to the ini file, even in
// place of a higher one.
void ExecutaPasso(int numero)
{
    for (const PassoAtualizacao& p : PassosAtualizacao())
        if (p.numero == numero)
            SemChavesEstrangeiras([&](Connection& c) { ExecutaUmPasso(p, SemReferencia(c)); });
}

// Runs the steps numbered above Versao in list order and stops at the first that throws. Those
// before it stay committed, so the next run can go on from the last stored number. With Versao 105
// the steps 106, 107 and 108 run; with 108 none does.
void AtualizaBanco(int Versao)
{
    // a number that cannot be stored would leave every step to be made again
    const QString ini = DM->ArqIni.path();
    // The last step is enough to look at because the list is in ascending order. The test for an
    // empty list comes first, since back() on an empty vector is undefined.
    const bool algumPasso = !PassosAtualizacao().empty() && PassosAtualizacao().back().numero > Versao;
    if (algumPasso && !ini.isEmpty()) {
        // A file that does not exist yet has to be created, and for that the right to write in its
        // folder counts, so the folder is tested in its place. encodeName gives the bytes that the
        // system call expects, also for names with accents.
        const QByteArray alvo = QFile::encodeName(QFileInfo::exists(ini) ? ini : QFileInfo(ini).absolutePath());
        // access answers 0 when writing is permitted. The test stands before the foreign key
        // switch and before the first transaction, so a refusal here leaves the database as it
        // was. An empty ini path skips it.
        if (::access(alvo.constData(), W_OK) != 0)
            throw DbError(QStringLiteral("A atualização do banco de dados não pode começar: o arquivo \"%1\" não pode ser "
                                         "gravado por este usuário.").arg(ini));
    }
    // nothing pending: no baseline either (a scan of every table with references)
    if (!algumPasso)
        return;
    SemChavesEstrangeiras([&](Connection& c) {
        // The baseline is taken once, before the first step, and describes the rows that were
        // without their reference when the run began. Each step that writes rows is compared with
        // it.
        const QSet<QString> jaSemReferencia = SemReferencia(c);
        // always compared with the number given, never with what the steps store
        for (const PassoAtualizacao& p : PassosAtualizacao())
            if (Versao < p.numero)
                ExecutaUmPasso(p, jaSemReferencia);
    });
}

// The order inside is fixed: ini path, stored number, steps, indices, settings. With Forcar each
// step is tried again; those whose table or column exists end early, so a forced run adds what is
// missing without seeding existing tables anew.
void AtualizarBd(bool Forcar)
{
    // The path comes first because three places depend on it: the number is read from this file
    // just below, AtualizaBanco tests whether it can be written, and ExecutaUmPasso stores each
    // number under the same section and key.
    DM->ArqIni.setPath(AppPaths::file(QStringLiteral("ArqIni.ini")));
    // Without a stored number the result is 0 and all the steps are tried, as for a new database.
    // If only the ini file was lost, the guards recognise the tables and columns that exist.
    int versao = DM->ArqIni.readInteger(QStringLiteral("Config"), QStringLiteral("Atualizacao"), 0);
    AtualizaBanco(Forcar ? 0 : versao);
    // An index can only name tables and columns that exist, so this follows the steps. It runs on
    // every call that gets this far, also when no step was pending.
    Indices::CriarIndices(&DM->ADOConnection1);
    // the settings as the steps (of this or another installation) left them
    DM->QrConfig.close();
    // Steps 18 and 107 reopen this query themselves, but others, such as 34, 39 and 43, add
    // columns to Config without doing so. Opening it here makes those columns readable too.
    DM->QrConfig.open();
    // An error while the settings are read does not reach the caller, unlike one from the steps,
    // the indices or the reopening above.
    try {
        DM->AtualizarVariaveisJuro();
    } catch (...) {
        // the fields not reached keep their values
    }
}
