#pragma once
// The data module: the one connection, the shared queries, the settings file,
// the logged-in user's state and the business settings of table Config.

#include "base/Currency.h"
#include "base/IniFile.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"

#include <QString>
#include <memory>

class MemTable;
class WriteTransaction;

// How the program ends.
namespace SaidaPrograma {
enum : int {
    Normal = 0,
    Erro = 1,              // an error that no handler caught
    SemBanco = 2,          // no database file in the program's folder
    BancoNaoAbre = 3,      // the file or the installation's settings do not open it
    SomenteLeitura = 4,    // the database or its folder cannot be written
    AtualizacaoParou = 5,  // a schema step stopped the update
};
}

// Why the program cannot start: the text shown to the user and the exit status.
class ErroInicio : public DbError {
public:
    ErroInicio(int status, const QString& message) : DbError(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};
namespace report { class Report; }

class TDM {
public:
    TDM();
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // creation: rights, paths, write checks, the connection and the settings;
    // throws ErroInicio when the database cannot be used
    void DataModuleCreate();
    // The creation as the program starts it: any failure shown in one box.
    // SaidaPrograma::Normal to go on, else the status with which the program ends.
    int Inicia();
    void AtualizarVariaveisJuro();
    bool CaixaFechado();
    // The next operation number of the cheque log, taken inside the caller's
    // write transaction (the log rows that use it are written in the same one).
    int getCodOperacaoLOG(WriteTransaction& t);
    static QString SoNumero(const QString& ps);
    // HTTPS only; false on any failure, never throws; the file appears only when complete.
    static bool DownloadFile(const QString& Source, const QString& Dest);
    // Every row and field of the data set into a new spreadsheet, then shown;
    // a failure shows "Erro ao gerar a planilha: " and the reason.
    void GerarXLS(Query& DSPadrao);
    void GerarXLS(MemTable& DSPadrao);
    // The program's output settings of a report, just before it prints.
    void ConfiguraRelatorio(report::Report& ppReport1);

    // true when creation found no database file and the program must end
    bool terminateRequested() const { return terminateRequested_; }

    // components
    Connection ADOConnection1;
    Query QrPesquisaGeral;
    Query QrListaCheque;
    TableRecord QrCheque;
    Query QrAux;
    Query QrAux2;
    Query QrConta;
    TableRecord QrTbCliente;
    Query QrRelCheque;
    Query QrRelClientesGeral;
    TableRecord QrConfig;
    std::unique_ptr<TableRecord> QrTbCadGeral;   // the table the code register edits
    IniFile ArqIni;
    Query QrListaSitucao;
    Query QrExecuta;
    Query QrListaOrigem;
    TableRecord QrTbOrigem;

    // public fields
    QString NomeArquivoBd;
    QString CodUsu;
    QString NomeVendedor;
    QString CadastroDe;
    QString CampoJuro;
    Currency PercJuroMensal;
    Currency PercMulta;
    bool UsarCobranca = false;
    bool UsarLimite = false;
    int JuroOperador = 0;
    int UsuarioPodeAlterarJuro = 0;
    Currency ValorTaxa;
    bool CLII_USU = false, CLIA_USU = false, CLID_USU = false;
    bool CHEI_USU = false, CHEA_USU = false, CHED_USU = false;

    // the settings file's path ("ArqIni.ini" in the program's folder)
    static QString caminhoArqIni();

private:
    // false (after its message) when the user cannot write the file or folder
    bool VerificaSomenteLeitura(const QString& Caminho);
    // the installation's settings and the file itself, before the engine opens it
    void VerificaArquivoBanco();

    bool terminateRequested_ = false;
};

extern TDM* DM;
