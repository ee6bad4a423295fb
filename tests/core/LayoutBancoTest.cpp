// The layout a first database reaches after every step, read back from the
// engine (table_info, foreign_key_list, index_list, column metadata) and
// compared with the tables of columns, keys and references below.

#include "TestEnv.h"
#include "core/UnAtualiza.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// colunas: "name TYPE [pk] [ai] [nn] [uq] [=default]" joined by ", "
//          (=AGORA is the current date-time)
// chaves:  "column>Table.column[:U][:D]" joined by ", " (U: cascade on update, D: on delete)
// nomes:   "Name=column[+column]" joined by " ": each named constraint of the table
//          with the columns it applies to
struct TabelaEsperada {
    const char* nome;
    // Order counts: the n-th entry is compared with the n-th row of table_info. Names must match
    // in case, types need not. Words are split at single spaces, so neither a type nor a default
    // may contain one. A flag left out is a claim too: without nn the column has to be nullable in
    // its declaration.
    const char* colunas;
    // Order and case don't matter, as both sides are sorted and put in upper case before they are
    // compared. The list must be complete, though: a reference in the database that is absent here
    // fails the test, and so does the reverse. When both marks apply, :U comes before :D.
    const char* chaves;
    // These are looked up one by one in the text of the definition, so a constraint that isn't
    // listed goes unnoticed. In a constraint over several columns their order counts:
    // PkBorderDet=COD_BOR+ID_CHEQUE does not match a key declared as (ID_CHEQUE, COD_BOR).
    const char* nomes;
};

// Both tests run from this array: the first checks each row in depth, the second takes the names
// as the full set of allowed tables. A step that adds a table needs a row here, and one that
// appends a column needs it at the end of colunas, where ALTER TABLE ADD COLUMN puts it.
const TabelaEsperada Esperadas[] = {
    {"Cheque",
     "id INTEGER pk ai, cod_cli INTEGER, Banco TEXT(3), Agencia TEXT(20), Conta TEXT(20), Cheque TEXT(6), "
     "Emissao DATETIME, Vencimento DATETIME, Valor MONEY, Nome TEXT(250), Destino TEXT(200), cod_sit INTEGER, "
     "CPF TEXT(14), CNPJ TEXT(18), COD_ORI INTEGER, DataDeposito DATE, Observacao TEXT(250), Contrato TEXT(200), "
     "ProximaCobranca DATE, percJuro MONEY, PercMulta MONEY, ValorTaxa MONEY, Operador INTEGER, ValorFinal MONEY, "
     "ValorJuro MONEY, ValorMulta MONEY, FCMC7 TEXT(50), FComp TEXT(3), FTipificacao TEXT(1), FDvCCT TEXT(1), "
     "FDvBcoAg TEXT(1), FDvCMC7 TEXT(1), LOCAL_EXPORTADO TEXT(50), DT_CADASTRO DATE =AGORA, "
     "DT_ALTERACAO DATE =AGORA, COD_USU INTEGER, ID_CARGA INTEGER, DS_PEDIDOS TEXT(100), DataBaseDesconto DATE, "
     "LoteDesconto INTEGER, DiasJuroDesconto INTEGER, TaxaDesconto MONEY, ValorJuroDesconto MONEY, "
     "ValorLiquidoDesconto MONEY",
     "cod_sit>SitCheque.COD_SIT:U, COD_ORI>Origem.COD_ORI:U, COD_USU>USUARIO.COD_USU, ID_CARGA>Carga.ID",
     "FKSituacao=cod_sit FKOrigem=COD_ORI FKChequeCarga=ID_CARGA"},
    {"Cliente",
     "cod_cli INTEGER pk, nome TEXT(250), endereco TEXT(200), cidade TEXT(100), telefone TEXT(50), "
     "fonepro TEXT(50), celular TEXT(50), email TEXT(100), site TEXT(100), Contato TEXT(100), obs LONGTEXT, "
     "aniver DATETIME, anivercasamento DATETIME, Bairro TEXT(250), TrabalhoEmpresa TEXT(200), "
     "Residencial TEXT(100), Ref1Nome TEXT(200), Ref2Nome TEXT(200), Ref3Nome TEXT(200), Ref1Fone TEXT(100), "
     "Ref2Fone TEXT(100), Ref3Fone TEXT(100), UF TEXT(2), CEP TEXT(14), CPF_CLI TEXT(20), Conjuge TEXT(100), "
     "ConjugeFone TEXT(50), ConjugeTrabalho TEXT(100), EnderecoTrabalho TEXT(200), Salario MONEY, "
     "ContaDesde TEXT(10), LIMITE MONEY, ID_LEGADO INTEGER, TIPO INTEGER =0, ID_MUNICIPIO1 INTEGER, "
     "ID_CAT INTEGER =1",
     "ID_CAT>CLIENTE_CATEGORIA.ID_CAT", ""},
    {"BANCO", "COD_BAN TEXT(3) pk nn, DESC_BAN TEXT(100), ABRV_BAN TEXT(20)", "", ""},
    {"Config",
     "nome TEXT(100), endereco TEXT(200), cidade TEXT(100), telefone TEXT(50), site TEXT(100), email TEXT(100), "
     "textCliente TEXT(50), UsarCobranca INTEGER, PercMulta MONEY, PercJuroMes MONEY, CampoJuro TEXT(50), "
     "Imagem BLOB, UsuarioPodeAlterarJuro INTEGER, JuroOperador MONEY, ValorTaxa MONEY, UsarAssis INTEGER, "
     "UsarRemessa INTEGER, UsarContrato INTEGER, UsarProximaCobranca INTEGER, LOCAL_EXPORTADO TEXT(50), "
     "UsarLimite INTEGER",
     "", ""},
    {"equipe", "id INTEGER, NOME TEXT(100), Telefone TEXT(50), EMAIL TEXT(100), aniver DATETIME", "", ""},
    {"SitCheque",
     "COD_SIT INTEGER pk, DESC_SIT TEXT(50), ID_CONTA INTEGER, IN_DEVOLVIDO INTEGER =0, IN_LIMITE INTEGER =0, "
     "IN_COMPENSADO INTEGER =0",
     "ID_CONTA>CONTA_TOLMAR.ID", "FKSitChequeConta=ID_CONTA"},
    {"Origem", "COD_ORI INTEGER pk, DESC_ORI TEXT(50), OBS_ORI TEXT(240)", "", ""},
    {"LogCheque",
     "ID_LOG INTEGER pk ai, Destino TEXT(200), DataDeposito DATE, DataHora DATE, COD_SIT_ORIGEM INTEGER, "
     "COD_SIT_DESTINO INTEGER, ID_CHEQUE INTEGER, COD_ORI INTEGER, COD_USU INTEGER, COD_OPERACAO INTEGER",
     "COD_SIT_ORIGEM>SitCheque.COD_SIT:U, COD_SIT_DESTINO>SitCheque.COD_SIT:U, ID_CHEQUE>Cheque.id:U:D, "
     "COD_ORI>Origem.COD_ORI:U, COD_USU>USUARIO.COD_USU",
     "FKLOGSituacaoOrigem=COD_SIT_ORIGEM FKLOGSituacaoDestino=COD_SIT_DESTINO FKLOGIDCheque=ID_CHEQUE "
     "FKLOGOrigem=COD_ORI"},
    {"MOVCONTA",
     "ID_INTERNO INTEGER pk ai, ID_CHEQUE INTEGER, COD_USU INTEGER, ID INTEGER, ID_CONTA INTEGER, TIPO INTEGER, "
     "HISTORICO TEXT(100), ID_PLANCONTA INTEGER, ID_CCUSTO INTEGER, STATUS INTEGER, ID_CLIENTE INTEGER, "
     "FAVORECIDO TEXT(100), NUMERO TEXT(20), DATA DATE, VALOR MONEY, ID_PLANODEMON INTEGER, GROUPED INTEGER, "
     "ID_CONTA_FROM INTEGER, ID_MOVCONTA INTEGER, ID_RECIBO INTEGER, AUTENTICACAO TEXT(100), COMPENSACAO DATE, "
     "OBSERVACOES TEXT(200), COMPETENCIA DATE, COTACAO MONEY, CREATEAT DATE, UPDATEAT DATE, CLASSNAME TEXT(100), "
     "ID_ORIGEM INTEGER, TRANSFERENCIA INTEGER, COD_OPERACAO INTEGER",
     "", ""},
    {"Usuario",
     "COD_USU INTEGER pk, NOME_USU TEXT(200), LOGIN_USU TEXT(200) uq, SENHA_USU TEXT(200), CLII_USU INTEGER, "
     "CLIA_USU INTEGER, CLID_USU INTEGER, CHEI_USU INTEGER, CHEA_USU INTEGER, CHED_USU INTEGER, CLIS_USU INTEGER, "
     "CHES_USU INTEGER",
     "", ""},
    {"UsuarioMenu", "COD_USU INTEGER, Nome TEXT(200), Caption TEXT(200), ID_SISTEMA INTEGER =1", "", ""},
    {"CAIXA", "DATA DATE =AGORA, FECHADO TEXT(3), HORA_REABRIU TIME, COD_USU INTEGER, COD_USU_REABRIU INTEGER",
     "COD_USU>USUARIO.COD_USU, COD_USU_REABRIU>USUARIO.COD_USU", ""},
    {"CLIENTE_CATEGORIA", "ID_CAT INTEGER pk, NOME_CAT TEXT(100) nn", "", ""},
    {"CONTA_TOLMAR", "ID INTEGER pk, NOME TEXT(200), INATIVO INTEGER", "", "PKCONTA=ID"},

    {"TITULO",
     "ID_TIT INTEGER pk ai, COD_CLI INTEGER, COD_SIT INTEGER, COD_ORI INTEGER, NUM_TIT TEXT(100) nn, "
     "Emissao DATE, Vencimento DATE, DataDeposito DATE, Valor MONEY, Nome TEXT(200), Destino TEXT(200), "
     "CPF TEXT(14), CNPJ TEXT(18), Observacao TEXT(250), Contrato TEXT(200), ProximaCobranca DATE, "
     "percJuro MONEY, PercMulta MONEY, ValorTaxa MONEY, Operador INTEGER, ValorFinal MONEY, ValorJuro MONEY, "
     "ValorMulta MONEY, COD_USU INTEGER =1, DT_CADASTRO DATE =AGORA, DT_ALTERACAO DATE =AGORA",
     "COD_CLI>CLIENTE.COD_CLI, COD_SIT>SITCHEQUE.COD_SIT, COD_ORI>ORIGEM.COD_ORI, COD_USU>USUARIO.COD_USU", ""},
    {"Bordero",
     "COD_BOR INTEGER pk, DESC_BOR TEXT(200), tac INTEGER, NCheque INTEGER, ValorTotal MONEY, Cidade TEXT(200), "
     "Agencia TEXT(6), Operacao TEXT(10), Cedente TEXT(20), CedenteDV TEXT(5), Carteira TEXT(20), "
     "Titulo TEXT(20), Devedor TEXT(200), Responsavel TEXT(200), CNPJ TEXT(250), T06M MONEY, T06A MONEY, "
     "T31M MONEY, T31A MONEY, T61M MONEY, T61A MONEY, T91M MONEY, T91A MONEY, T121M MONEY, T121A MONEY, "
     "DtMov DATE",
     "", ""},
    {"BorderoDet", "COD_BOR INTEGER pk nn, ID_CHEQUE INTEGER pk nn",
     "COD_BOR>Bordero.COD_BOR:U, ID_CHEQUE>Cheque.id:U", "FKBordero=COD_BOR FKBorderoCheque=ID_CHEQUE PkBorderDet=COD_BOR+ID_CHEQUE"},
    {"Convenio",
     "COD_CON INTEGER pk, COD_BAN TEXT(3), NOME TEXT(200), AGENCIA INTEGER, AGENCIADV TEXT(1), CONTA INTEGER, "
     "CONTADV TEXT(1)",
     "", ""},
    {"Fotos", "ID_CHEQUE INTEGER pk nn, data DATE, frente BLOB, verso BLOB", "ID_CHEQUE>CHEQUE.id:U:D",
     "PrimaryKeyFoto=ID_CHEQUE FKChequeFoto=ID_CHEQUE"},

    {"CONTA",
     "COD_CON INTEGER pk, NOMEC_CON TEXT(200), AGENCIA_CON TEXT(10), CONTA_CON TEXT(30), NOMEBAN_CON TEXT(200)",
     "", ""},
    {"ChequeEmi",
     "COD_CON INTEGER pk nn, Cheque INTEGER pk nn, Destino TEXT(200), Emissao DATE, Vencimento DATE, Valor MONEY, "
     "DataDeposito DATE, cod_sit INTEGER, COD_FOR INTEGER, ORDEM_CADASTRO INTEGER, NRO_PARCELA INTEGER, "
     "TOTAL_PARCELAS INTEGER",
     "COD_CON>Conta.COD_CON:U, cod_sit>SitCheque.COD_SIT:U, COD_FOR>CLIENTE.COD_CLI",
     "PkChaveCheque=COD_CON+Cheque FKContaChequeEmitido=COD_CON FKSituacaoCEmitido=cod_sit"},
    {"MOV_CAIXA",
     "COD_CAIXA INTEGER pk, DESC_CAIXA TEXT(250) nn, SALDO_INICIAL_CAIXA MONEY =0, OBS_CAIXA TEXT(250), "
     "NUM_CONTA TEXT(100)",
     "", ""},
    {"MOV_TIPO", "COD_TMOV INTEGER pk, DESC_TMOV TEXT(250) nn", "", ""},
    {"PLANOCONTAS",
     "COD_CDC INTEGER pk ai, MASC_CDC TEXT(20) nn, DESC_CDC TEXT(250) nn, CODCONTABIL TEXT(30), "
     "CONTAMAE INTEGER, CONTASISTEMA INTEGER, ATIVO_CDC INTEGER, NIVEL_CDC INTEGER nn",
     "", ""},
    {"MOVCONTAS",
     "ID_MOVCONTAS INTEGER pk ai, ID_PLANOCONTAS INTEGER, COD_TMOV INTEGER, COD_CAIXA INTEGER, COD_USU INTEGER, "
     "HISTORICO CHAR(250), NRODOCUMENTO CHAR(250), VLRENTRADA MONEY, VLRSAIDA MONEY, VINCULADO INTEGER, "
     "Obs TEXT(250), COD_ORI INTEGER, DTACONTA DATE, Dthora DATETIME",
     "ID_PLANOCONTAS>PLANOCONTAS.COD_CDC, COD_TMOV>MOV_TIPO.COD_TMOV, COD_CAIXA>MOV_CAIXA.COD_CAIXA, "
     "COD_USU>USUARIO.COD_USU",
     ""},
    {"CONTAS_FORMA_PGTO", "ID_PGTO INTEGER pk, NOME_PGTO TEXT(250) nn", "", ""},
    {"LANCAMENTOS",
     "ID_LANCAMENTO INTEGER pk ai, TIPO TEXT(1) ='D', DT_VENCIMENTO DATE nn, DT_PAGAMENTO DATE, "
     "IN_PAGO TEXT(1) ='N', VALOR MONEY, ID_PGTO INTEGER =1, COD_ORI INTEGER, COD_CLI INTEGER, "
     "NR_PARCELA INTEGER =1, NR_PARCELAS INTEGER =1, NRO_DOCUMENTO TEXT(250) nn, DS_LANCAMENTO TEXT(250), "
     "OBS_LANCAMENTO TEXT(250), DT_CADASTRO DATE =AGORA, DT_ALTERACAO DATE =AGORA, COD_USU INTEGER =1, "
     "ID_LOTE INTEGER, Banco TEXT(3), Agencia TEXT(20), Conta TEXT(20), Cheque TEXT(6), "
     "NomeCorrentista TEXT(200), Emissao DATE, CPF TEXT(14), CNPJ TEXT(18)",
     "ID_PGTO>CONTAS_FORMA_PGTO.ID_PGTO, COD_ORI>Origem.COD_ORI, COD_CLI>CLIENTE.COD_CLI, "
     "COD_USU>USUARIO.COD_USU",
     ""},

    {"REMESSA", "COD_REM INTEGER pk, COD_CON INTEGER, COD_USU INTEGER, DATA_MOV DATE, DATA_CAD DATETIME",
     "COD_CON>Convenio.COD_CON, COD_USU>USUARIO.COD_USU", ""},
    {"REMESSA_DET", "COD_REM INTEGER pk nn, ID_CHEQUE INTEGER, ORDEM_REM INTEGER pk nn, DATA_CAD DATETIME",
     "COD_REM>REMESSA.COD_REM, ID_CHEQUE>CHEQUE.id", "PkRemessaDet=COD_REM+ORDEM_REM"},
    {"PEDIDO",
     "ID_PEDIDO INTEGER pk, ID_CLIENTE INTEGER, STATUS INTEGER, DATA DATE, NUMERO INTEGER, DESCONTO MONEY, "
     "ID_VENDEDOR INTEGER, ID_CONDPAG INTEGER, OBSERVACAO TEXT(200), ACRESCIMO MONEY, VALETROCA MONEY, "
     "TABELA_PRECO INTEGER, ENDERECO TEXT(200), SIT_ENTREGA INTEGER, ID_MODELPEDIDO INTEGER, "
     "SIT_RECEBIMENTO INTEGER, NUMEXTRA TEXT(200), ID_MOEDA INTEGER, CREATEAT DATE, UPDATEAT DATE, "
     "CLASSNAME TEXT(200), ID_ALMOXARIFADO INTEGER, NUMERO_NF TEXT(100), VALOR_TOTAL MONEY",
     "ID_CLIENTE>CLIENTE.COD_CLI:U:D", "PrimaryKeyPedido=ID_PEDIDO FKPedidoCliente=ID_CLIENTE"},
    {"PEDIDO_CHEQUE", "ID_PEDIDO INTEGER pk nn, ID_CHEQUE INTEGER pk nn",
     "ID_CHEQUE>CHEQUE.id:U:D, ID_PEDIDO>PEDIDO.ID_PEDIDO:U:D",
     "PKPedidoCheque=ID_PEDIDO+ID_CHEQUE FKPedidoChequeCheque=ID_CHEQUE FKPedidoChequePedido=ID_PEDIDO"},
    {"PRODUTO", "ID INTEGER pk, CODIGO TEXT(50), DESCRICAO TEXT(200), ID_CATEGORIA INTEGER",
     "ID_CATEGORIA>CATPRODUTO.ID", "PKPRODUTO=ID FKPRODUTO_CATEGERIA=ID_CATEGORIA"},
    {"PEDIDO_ITENS",
     "ID INTEGER pk, ID_PEDIDO INTEGER, ID_PRODUTO INTEGER, QUANTIDADE INTEGER, VALOR MONEY, DESCONTO MONEY, "
     "VALOR_ORIGINAL MONEY, CUSTO_ORIGINAL MONEY",
     "ID_PRODUTO>PRODUTO.ID:U:D, ID_PEDIDO>PEDIDO.ID_PEDIDO:U:D",
     "PKPEDIDO_ITENS=ID FKPEDIDO_ITENS_PRODUTO=ID_PRODUTO FKPEDIDO_ITENS_PEDIDO=ID_PEDIDO"},
    {"PEDIDO_ENT",
     "ID INTEGER pk nn, NUMERO INTEGER, DATA DATE, STATUS INTEGER, ID_EMPRESA INTEGER, ID_CLIENTE INTEGER, "
     "ID_COLABORADOR INTEGER, ID_CONDPAG INTEGER, PREVISAO DATE, CONCLUSAO DATE, ENTREGA DATE, DESCONTO MONEY, "
     "OBSERVACAO TEXT(250), HISTORICO TEXT(100), SIT_ENTREGA INTEGER, ENDERECO TEXT(25), "
     "SIT_RECEBIMENTO INTEGER, UPDATEAT DATE, CREATEAT DATE, CLASSNAME TEXT(100), ID_ALMOXARIFADO INTEGER",
     "", "PKPEDIDO_ENT=ID"},
    {"PED_ENT_ITENS", "ID INTEGER pk, ID_PEDIDO INTEGER, ID_PRODUTO INTEGER, QUANTIDADE INTEGER",
     "ID_PRODUTO>PRODUTO.ID:U:D, ID_PEDIDO>PEDIDO_ENT.ID:U:D",
     "PKPED_ENT_ITENS=ID FKPED_ENT_ITENS_PRODUTO=ID_PRODUTO FKPED_ENT_ITENS_PEDIDO=ID_PEDIDO"},
    {"FATURA_ENT",
     "ID INTEGER pk nn, ID_EMPRESA INTEGER, ID_PEDIDO INTEGER, TIPO INTEGER, STATUS INTEGER, DATA DATE, "
     "DATA_SAIDA DATE, HORA_SAIDA DATE, NUMERO INTEGER, NUMERO_NF INTEGER, ID_CLIENTE INTEGER, DESCONTO MONEY, "
     "ID_COLABORADOR INTEGER, OBSERVACAO TEXT(250)",
     "", "PKFATURA_ENT=ID"},
    {"FAT_ENT_ITENS", "ID INTEGER pk, ID_FATURA_ENT INTEGER, ID_PRODUTO INTEGER, QUANTIDADE INTEGER",
     "ID_PRODUTO>PRODUTO.ID:U:D", "PKFAT_ENT_ITENS=ID FKFAT_ENT_ITENS_PRODUTO=ID_PRODUTO"},
    {"CATPRODUTO", "ID INTEGER pk, DESCRICAO TEXT(50)", "", "PK_CAT_PRODUTO=ID"},
    {"ETIQUETA",
     "ID INTEGER pk ai, STATUS INTEGER, ID_PRODUTO INTEGER, ID_FATURA_ENT_ITEM INTEGER, ID_PEDIDO_ITEM INTEGER, "
     "COD_USU_CAD INTEGER, COD_USU_ALT INTEGER, DATA_CAD DATE, DATA_ALT DATE, DATA_IMPRESSAO DATE, "
     "OBSERVACOES TEXT(100), ID_DEVOLUCAO_ITEM INTEGER",
     "", ""},
    {"CARGA",
     "ID INTEGER pk ai, DESCRICAO TEXT(250), COD_USU_CAD INTEGER, DATA_CAD DATE, COD_SIT INTEGER nn, "
     "EXCLUIDO INTEGER =0, PLACA TEXT(10), ID_MUNICIPIO INTEGER, MOTORISTA TEXT(200), KM_RODADO INTEGER, "
     "VALOR_FRETE MONEY, DESPESAS_EXTRAS MONEY, COD_USU_RES INTEGER, SIT_CONFERENCIA INTEGER =0, "
     "SIT_FINANCEIRO INTEGER =0, SIT_ACOMPANHA INTEGER =0, SIT_POSVENDA INTEGER =0",
     "COD_SIT>CARGA_SIT.COD_SIT, COD_USU_RES>USUARIO.COD_USU, SIT_CONFERENCIA>SIT_PADRAO.ID, "
     "SIT_FINANCEIRO>SIT_PADRAO.ID, SIT_ACOMPANHA>SIT_PADRAO.ID, SIT_POSVENDA>SIT_PADRAO.ID",
     "FKCARGA_SITUACAO=COD_SIT FKCargaResponsavel=COD_USU_RES"},
    {"CARGA_PEDIDO",
     "ID INTEGER pk ai, ORDEM INTEGER, ID_CARGA INTEGER, ID_PEDIDO INTEGER, COD_USU_CAD INTEGER, DATA_CAD DATE, "
     "COD_SIT INTEGER =0, CONFERIDO TEXT(3), EXCLUIDO INTEGER =0, ID_ORCAMENTO INTEGER, "
     "ACOMPANHAMENTO INTEGER =0, OBS_ACOMPANHAMENTO TEXT(250), ID_SITPOSVENDA INTEGER =0, "
     "OBS_POSVENDA TEXT(250), COD_USU_ACOMPANHAMENTO INTEGER, COD_USU_POSVENDA INTEGER, "
     "DATA_ACOMPANHAMENTO DATE, DATA_POSVENDA DATE",
     "ID_CARGA>CARGA.ID, ID_SITPOSVENDA>SitPosVenda.ID, COD_USU_ACOMPANHAMENTO>USUARIO.COD_USU, "
     "COD_USU_POSVENDA>USUARIO.COD_USU",
     "FKCargaPedidoCarga=ID_CARGA"},
    {"CARGA_SIT", "COD_SIT INTEGER pk, DS_SIT TEXT(100), DATA_CAD DATE", "", ""},
    {"ESTADO", "ID INTEGER pk, SIGLA TEXT(2), NOME TEXT(100)", "", ""},
    {"MUNICIPIO", "ID INTEGER pk, NOME TEXT(100), ID_ESTADO INTEGER", "", ""},
    {"CRECEBER",
     "ID INTEGER pk, ID_EMPRESA INTEGER, ID_PEDIDO INTEGER, ID_CLIENTE INTEGER, ID_PLANCONTA INTEGER, "
     "ID_CCUSTO INTEGER, HISTORICO TEXT(100), DATA DATE, NUMERO INTEGER, STATUS INTEGER, ID_TIPODOC INTEGER, "
     "ID_BANCO INTEGER, NUMDOC TEXT(20), PORTADOR TEXT(50), VENCIMENTO DATE, VALOR MONEY, JUROS MONEY, "
     "TIPOJUROS INTEGER, MULTA MONEY, FREQUENCIA INTEGER, NOVEZES INTEGER, ULTVENCIMENTO DATE, "
     "OBSERVACOES TEXT(200), FIMFREQUENCIA INTEGER, PARCATUAL INTEGER, NOPARCELAS INTEGER, "
     "ID_NOTAFISCAL INTEGER, ID_PLANODEMON INTEGER, ID_CATPRODUTO INTEGER, ID_CONDPAG INTEGER, ID_CONTA INTEGER, "
     "FORMAPGTO INTEGER, NOBOLETO TEXT(100), COMPETENCIA DATE, SERIEDOC TEXT(10), RESIDUO INTEGER, "
     "ID_CRECEBER INTEGER, PARCELA INTEGER, NUMPARCELA TEXT(20), ID_TIPOPGTO INTEGER, ID_FATURA INTEGER, "
     "PARCELAS_ABERTO INTEGER, TOTAL_ABERTO MONEY, ID_ORIGEM INTEGER, TIPOORIGEM INTEGER, CREATEAT DATE, "
     "UPDATEAT DATE, CLASSNAME TEXT(100), VELT_ID_PEDIDO INTEGER, VELT_VALOR MONEY, VELT_ID_CHEQUE INTEGER, "
     "VELT_STATUS INTEGER, VELT_DATA_ALTER DATE, VELT_DATA_IMPORTA DATE, VELT_COD_USU INTEGER",
     "", ""},
    {"LogTolmar", "ID_LOG INTEGER pk ai, COD_USU INTEGER, OBS TEXT(250), DataHora DATE =AGORA",
     "COD_USU>USUARIO.COD_USU", ""},
    {"ORCAMENTO",
     "ID INTEGER, ID_CLIENTE INTEGER, STATUS INTEGER, DATA DATE, NUMERO INTEGER, DESCONTO MONEY, "
     "ID_COLABORADOR INTEGER, ID_CONDPAG INTEGER, OBSERVACOES TEXT(250), HISTORICO TEXT(100), PREVISAO DATE, "
     "CONCLUSAO DATE, ENTREGA DATE",
     "", ""},
    {"ORCAMENTO_ITENS", "ID INTEGER pk, ID_ORCAMENTO INTEGER, ID_PRODUTO INTEGER, QUANTIDADE INTEGER", "",
     "PKPEDIDO_ITENS=ID"},
    {"DEVOLUCAO",
     "ID INTEGER pk, ID_CLIENTE INTEGER, STATUS INTEGER, DATA DATE, NUMERO INTEGER, ID_COLABORADOR INTEGER, "
     "OBSERVACOES TEXT(250), DATA_CONFERIDO DATE, DATA_EXPORTACAO DATE, VALOR_PARA_EXPORTACAO MONEY, "
     "ID_VALE_TROCA INTEGER",
     "", ""},
    {"DEVOLUCAO_ITENS",
     "ID INTEGER, ID_DEVOLUCAO INTEGER, ID_PRODUTO INTEGER, ID_PEDIDO INTEGER, QUANTIDADE INTEGER, VALOR MONEY",
     "", ""},
    {"VALETROCA", "ID INTEGER pk, ID_VENDA INTEGER, ID_DEVOLUCAO INTEGER, STATUS INTEGER, VALOR MONEY", "", ""},
    {"SitAcompanhamento", "ID INTEGER pk, DS TEXT(50)", "", ""},
    {"SitPosVenda", "ID INTEGER pk, DS TEXT(50)", "", ""},
    {"SIT_PADRAO", "ID INTEGER pk, DS TEXT(50)", "", ""},
};

// One entry of colunas after parsing. The defaults describe a nullable column with no key,
// counter, uniqueness or default value, and the test asserts these negatives just as it asserts
// the flags that are set.
struct Coluna {
    QString nome;
    QString tipo;
    // pk is set on each column of a compound key, and doesn't imply nn: SQLite reports NOT NULL
    // for a key column of an ordinary table only when the declaration says so, hence both "pk" and
    // "pk nn" in the expectations.
    bool pk = false, ai = false, nn = false, uq = false;
    QString padrao;   // empty when none
};

// Turns the compact text into one Coluna per entry, in the same order. For example "TIPO TEXT(1)
// ='D'" gives nome TIPO, tipo TEXT(1) and padrao 'D' with its quotes, because the engine reports a
// text default as the SQL literal, quotes included.
QList<Coluna> colunasEsperadas(const char* texto)
{
    QList<Coluna> r;
    // The separator is comma plus space, so a comma with no space after it would stay inside its
    // entry. The text must not be empty: split would then return one empty part, and so a column
    // without a name.
    for (const QString& parte : QString::fromUtf8(texto).split(QStringLiteral(", "))) {
        QStringList w = parte.split(QLatin1Char(' '));
        Coluna c;
        // value() gives an empty string when the word is absent, where indexing would be out of
        // range. A malformed entry then shows up as a failed comparison of name or type instead of
        // a crash.
        c.nome = w.value(0);
        c.tipo = w.value(1);
        // Flags may follow the type in any order. An unknown word is reported as a failure and
        // parsing goes on, so that a mistyped flag cannot quietly turn into the expectation that
        // the property is absent.
        for (int i = 2; i < w.size(); ++i) {
            if (w[i] == QLatin1String("pk")) c.pk = true;
            else if (w[i] == QLatin1String("ai")) c.ai = true;
            else if (w[i] == QLatin1String("nn")) c.nn = true;
            else if (w[i] == QLatin1String("uq")) c.uq = true;
            else if (w[i].startsWith(QLatin1Char('='))) c.padrao = w[i].mid(1);
            else ADD_FAILURE() << "bad expectation " << parte.toStdString();
        }
        // The engine returns a default as the text of its expression, so this has to match the
        // declaration character by character, including the lack of a space after the comma. Outer
        // parentheses around the expression are not part of what table_info reports.
        if (c.padrao == QLatin1String("AGORA"))
            c.padrao = QStringLiteral("datetime('now','localtime')");
        r << c;
    }
    return r;
}

// Splits the references without interpreting them. The check for empty text is there because split
// on an empty string returns a list with one empty entry, while a table without references should
// give a list with none.
QStringList lista(const char* texto)
{
    QString t = QString::fromUtf8(texto);
    return t.isEmpty() ? QStringList() : t.split(QStringLiteral(", "));
}

// The columns a named constraint of a table's definition applies to ("a+b"),
// empty when the definition has no constraint of that name.
QString colunasDaRestricao(const QString& createSql, const QString& nome)
{
    // The body of the CREATE TABLE is first cut into its top-level items, column definitions and
    // table constraints alike, and the name is then searched in each item. Cutting first is what
    // tells which column a constraint written inside a column definition belongs to.
    QStringList itens;
    // Without any parenthesis abre is -1, the loop doesn't run and the result is empty, which the
    // caller sees as a mismatch with the expected columns.
    const int abre = createSql.indexOf(QLatin1Char('('));
    // nivel counts the parentheses open inside the body, and inicio marks where the current item
    // starts. A comma ends an item at level 0 only: the ones in TEXT(3) or PRIMARY KEY (a, b) lie
    // at level 1 or would, and must not split it.
    int nivel = 0, inicio = abre + 1;
    for (int i = abre + 1; abre >= 0 && i < createSql.size(); ++i) {
        const QChar c = createSql[i];
        // Jumps over a quoted literal, so that commas and parentheses within it are not counted. A
        // doubled quote inside a literal needs no special case, as it reads as two literals side
        // by side. If the closing quote is absent, the scan stops with the items found so far.
        if (c == QLatin1Char('\'')) {
            i = createSql.indexOf(QLatin1Char('\''), i + 1);
            if (i < 0)
                break;
        } else if (c == QLatin1Char('(')) {
            ++nivel;
        } else if (c == QLatin1Char(')') && nivel-- == 0) {
            // Reached at the parenthesis that closes the body. The condition lowers nivel at each
            // closing parenthesis but tests the value before that: for the end of TEXT(3) it sees
            // 1 and goes on with 0, for the end of the body it sees 0. The last item has no comma
            // after it, so it is added here.
            itens << createSql.mid(inicio, i - inicio);
            break;
        } else if (c == QLatin1Char(',') && nivel == 0) {
            itens << createSql.mid(inicio, i - inicio);
            inicio = i + 1;
        }
    }
    // The blank required after the name keeps FKBordero from matching FKBorderoCheque. The key
    // words and the column list are optional, so the pattern also matches a constraint within a
    // column definition, and the capture is then empty. Columns are captured for PRIMARY KEY and
    // FOREIGN KEY; another kind of table constraint gives an empty result.
    const QRegularExpression re(QStringLiteral("\\bCONSTRAINT\\s+") + QRegularExpression::escape(nome) +
                                    QStringLiteral("\\s+(?:PRIMARY\\s+KEY|FOREIGN\\s+KEY)?\\s*(?:\\(([^)]*)\\))?"),
                                QRegularExpression::CaseInsensitiveOption);
    for (const QString& item : itens) {
        const QRegularExpressionMatch m = re.match(item);
        if (!m.hasMatch())
            continue;
        // An item that begins with CONSTRAINT stands on its own and lists its columns. From
        // "CONSTRAINT PkBorderDet PRIMARY KEY (COD_BOR, ID_CHEQUE)" the capture is "COD_BOR,
        // ID_CHEQUE", which becomes "COD_BOR+ID_CHEQUE", the form used in nomes. Items still carry
        // the blanks around them, hence the trim.
        if (item.trimmed().startsWith(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive))
            return m.captured(1).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('+'));
        // Here the constraint applies to the column being defined, which is the first word of the
        // item: "COD_ORI INTEGER CONSTRAINT FKOrigem REFERENCES ..." gives COD_ORI.
        return item.trimmed().section(QLatin1Char(' '), 0, 0);   // on the column's own definition
    }
    return QString();
}

// Decides which collation the first test expects: PTBR for these types, BINARY for the others.
// LONGTEXT counts through TEXT, and CHAR is needed for the CHAR(250) columns of MOVCONTAS. A text
// type with a different name has to be added here.
bool ehTexto(const QString& tipo)
{
    QString t = tipo.toUpper();
    return t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CHAR"));
}

// GoogleTest builds a new fixture for each test, so each one goes through the whole creation again
// and neither depends on what the other did.
class LayoutBanco : public ::testing::Test {
protected:
    // The order matters: the data module is created first, then the update steps run, and the test
    // bodies read the result through DM afterwards.
    void SetUp() override
    {
        env.createDm();
        AtualizarBd(false);
    }
    // Returns an opened query of its own at each call, so a loop over one result can run further
    // queries inside it, as the index and reference loops do. Callers read the current record
    // straight away, without a call to move to the first one.
    Query consulta(const QString& sql)
    {
        Query q(sql);
        q.open();
        return q;
    }
    // A member rather than a local of SetUp, so that the environment lasts until the test body has
    // finished its queries.
    TestEnv env;
};

} // namespace

TEST_F(LayoutBanco, EveryTableHoldsItsColumnsKeysAndReferences)
{
    // The raw handle is needed for sqlite3_table_column_metadata, which tells the collation and
    // AUTOINCREMENT of a column; table_info has neither.
    sqlite3* db = DM->ADOConnection1.handle();
    for (const TabelaEsperada& t : Esperadas) {
        const QString tabela = QString::fromUtf8(t.nome);
        // Adds the table name to each failure message raised in this pass of the loop, since the
        // assertions themselves don't mention it.
        SCOPED_TRACE(tabela.toStdString());

        Query info = consulta(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabela));
        QList<Coluna> esperadas = colunasEsperadas(t.colunas);
        // Has to stop the test, not just record a failure: the loop further down pairs
        // expectations and rows by position, and would read past the last row if there were fewer.
        // It also means the tables after this one are not checked in that run.
        ASSERT_EQ(info.recordCount(), esperadas.size()) << "number of columns";

        // unique columns, from the indexes the engine made for UNIQUE
        QSet<QString> unicas;
        Query idx = consulta(QStringLiteral("PRAGMA index_list(\"%1\")").arg(tabela));
        for (; !idx.eof(); idx.next()) {
            // The origin is "u" for a UNIQUE in the table definition, "pk" for a primary key and
            // "c" for CREATE INDEX. Just the first kind corresponds to uq, so a unique index
            // created separately doesn't count.
            if (idx.field("origin").asString() != QLatin1String("u"))
                continue;
            Query cols = consulta(QStringLiteral("PRAGMA index_info(\"%1\")").arg(idx.field("name").asString()));
            // index_info has one row per indexed column. The uq flag belongs to a single column
            // and cannot express uniqueness over a combination, so such a constraint fails here.
            ASSERT_EQ(cols.recordCount(), 1);
            unicas.insert(cols.field("name").asString().toUpper());
        }

        // info advances together with i, which is what makes the declared order of the columns
        // part of the check.
        for (int i = 0; i < esperadas.size(); ++i, info.next()) {
            const Coluna& e = esperadas[i];
            SCOPED_TRACE(e.nome.toStdString());
            EXPECT_EQ(info.field("name").asString().toStdString(), e.nome.toStdString()) << "column order";
            EXPECT_EQ(info.field("type").asString().toUpper().toStdString(), e.tipo.toUpper().toStdString());
            // table_info gives the position of the column within the key, starting at 1, and 0
            // outside it. The columns of a two-column key report 1 and 2, so a comparison with 1
            // would be wrong for the second.
            EXPECT_EQ(info.field("pk").asInteger() > 0, e.pk);
            EXPECT_EQ(info.field("notnull").asInteger() != 0, e.nn);
            // Compared as SQL text, not as a value: a numeric default is the text 0 or 1. A column
            // without a default has NULL here, and the comparison counts on reading it as empty
            // text.
            EXPECT_EQ(info.field("dflt_value").asString().toStdString(), e.padrao.toStdString());
            EXPECT_EQ(unicas.contains(e.nome.toUpper()), e.uq);

            const char* declType = nullptr;
            const char* collation = nullptr;
            // The declared type, NOT NULL and key flags were already compared through table_info;
            // from this call just the collation and autoinc are used.
            int notNull = 0, primaryKey = 0, autoinc = 0;
            // The null database name makes SQLite search the attached databases for the table. The
            // result must be SQLITE_OK before the outputs mean anything, and the strings it hands
            // out belong to SQLite and last until the next call to it, so they are used at once.
            ASSERT_EQ(sqlite3_table_column_metadata(db, nullptr, t.nome, e.nome.toUtf8().constData(), &declType,
                                                    &collation, &notNull, &primaryKey, &autoinc),
                      SQLITE_OK);
            // Set for a column declared with AUTOINCREMENT. A plain INTEGER PRIMARY KEY also gets
            // its number from the engine when none is given, yet reports 0, which is why "pk" and
            // "pk ai" are different expectations.
            EXPECT_EQ(autoinc != 0, e.ai);
            // text compares as Jet does: without regard to case
            EXPECT_STREQ(collation, ehTexto(e.tipo) ? "PTBR" : "BINARY");
        }

        QStringList chaves;
        Query fk = consulta(QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(tabela));
        for (; !fk.eof(); fk.next()) {
            // A reference over several columns has one row per column, with seq 0, 1 and so on.
            // The notation in chaves describes one column, so a higher seq stops the test.
            ASSERT_EQ(fk.field("seq").asInteger(), 0) << "one column per reference";
            // Rebuilds the notation of chaves, for example COD_BOR>Bordero.COD_BOR and then :U for
            // BorderoDet. The "to" field is NULL when REFERENCES names no column, so the
            // definitions have to name it for this text to match.
            QString c = fk.field("from").asString() + QLatin1Char('>') + fk.field("table").asString() +
                        QLatin1Char('.') + fk.field("to").asString();
            // With two outcomes in the notation, the absence of :U has to mean NO ACTION. SET
            // NULL, SET DEFAULT or RESTRICT would otherwise pass unseen as "no cascade".
            if (fk.field("on_update").asString() == QLatin1String("CASCADE"))
                c += QStringLiteral(":U");
            else
                EXPECT_EQ(fk.field("on_update").asString(), QStringLiteral("NO ACTION"));
            if (fk.field("on_delete").asString() == QLatin1String("CASCADE"))
                c += QStringLiteral(":D");
            else
                EXPECT_EQ(fk.field("on_delete").asString(), QStringLiteral("NO ACTION"));
            chaves << c;
            // the referenced column is the key of an existing table
            Query alvo = consulta(QStringLiteral("PRAGMA table_info(\"%1\")").arg(fk.field("table").asString()));
            // SQLite accepts a reference to a table or column that doesn't exist and complains
            // later, when rows are written. If the table is absent the loop has no rows and this
            // stays false. Case is ignored because references such as CLIENTE.COD_CLI point to a
            // column declared as cod_cli.
            bool chaveDoAlvo = false;
            for (; !alvo.eof(); alvo.next())
                if (alvo.field("pk").asInteger() > 0 &&
                    alvo.field("name").asString().compare(fk.field("to").asString(), Qt::CaseInsensitive) == 0)
                    chaveDoAlvo = true;
            EXPECT_TRUE(chaveDoAlvo) << c.toStdString();
        }
        QStringList esperadasChaves = lista(t.chaves);
        // The engine doesn't list references in the order of their declaration, so both lists are
        // sorted. The sort has to ignore case like the comparison after it: otherwise cod_sit
        // would sort after COD_USU on one side and COD_SIT before it on the other.
        chaves.sort(Qt::CaseInsensitive);
        esperadasChaves.sort(Qt::CaseInsensitive);
        EXPECT_EQ(chaves.join(QStringLiteral(", ")).toUpper().toStdString(),
                  esperadasChaves.join(QStringLiteral(", ")).toUpper().toStdString());

        Query sql = consulta(QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = '%1'").arg(tabela));
        // Skipping empty parts makes an empty nomes give no passes at all, instead of one with an
        // empty name.
        for (const QString& par : QString::fromUtf8(t.nomes).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString nome = par.section(QLatin1Char('='), 0, 0);
            EXPECT_EQ(colunasDaRestricao(sql.field(0).asString(), nome).toUpper().toStdString(),
                      par.section(QLatin1Char('='), 1).toUpper().toStdString())
                << nome.toStdString();
        }
    }
}

// Complements the first test, which looks at expected tables and would not notice an additional
// one.
TEST_F(LayoutBanco, NoOtherTablesIndexesOrTriggers)
{
    // These two have no row in Esperadas, so their columns are not compared. SQLite creates
    // sqlite_sequence itself as soon as a table uses AUTOINCREMENT.
    QSet<QString> esperadas{QStringLiteral("SENHABANCO"), QStringLiteral("SQLITE_SEQUENCE")};
    for (const TabelaEsperada& t : Esperadas)
        esperadas.insert(QString::fromUtf8(t.nome).toUpper());
    QSet<QString> tabelas;
    Query q = consulta(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table'"));
    for (; !q.eof(); q.next())
        tabelas.insert(q.field(0).asString().toUpper());
    // Set equality works in both directions: a table too many fails as well as one too few. Both
    // sides are in upper case, since SQLite treats table names that differ in case alone as the
    // same.
    EXPECT_EQ(tabelas, esperadas);

    // the indexes of core/Indices (IX_...) are checked by their own test
    Query outros = consulta(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_schema "
                                           "WHERE type IN ('view', 'trigger') OR (type = 'index' AND sql IS NOT NULL "
                                           "AND substr(name, 1, 3) <> 'IX_')"));
    // The indexes SQLite makes for UNIQUE and PRIMARY KEY have a NULL sql and are left out by the
    // query. What remains must be a single object, and the test stops otherwise because the lines
    // below read that one record.
    ASSERT_EQ(outros.recordCount(), 1);
    // the counter of issued cheques
    EXPECT_EQ(outros.field("type").asString(), QStringLiteral("trigger"));
    EXPECT_EQ(outros.field("tbl_name").asString(), QStringLiteral("ChequeEmi"));

    // every reference names an existing table and its key
    Query chk = consulta(QStringLiteral("PRAGMA foreign_key_check"));
    EXPECT_TRUE(chk.isEmpty());
    // integrity_check answers with the single row "ok" when it finds nothing, and with a list of
    // problems otherwise, so the first row is enough to decide.
    EXPECT_TRUE(consulta(QStringLiteral("PRAGMA integrity_check")).field(0).asString() == QLatin1String("ok"));
}
