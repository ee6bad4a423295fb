#pragma once
// The cheques sent from one installation to another: the export's statement
// and fields, and the merge of a read file into this database inside the
// caller's write transaction (the form opens it, so an import is whole or
// nothing). The clients, banks, origins and situations the file names are
// found by their texts or created; a cheque is found by bank, agency, account
// and number, and replaced only by a later version.

#include "core/PacoteCheques.h"

#include <QDate>
#include <QString>
#include <stdexcept>
#include <vector>

class Connection;
class Progresso;
class Query;
class WriteTransaction;

namespace IntercambioCheques {

// ---- export

struct Periodo {
    bool todos = true;
    QDate inicio;            // days of the period, both included
    QDate fim;
    QString textoInicio;     // as typed, for OrigemDados
    QString textoFim;
};

// "Todos" or "Moventos Entre <início> e <fim>".
QString origemDados(const Periodo& p);
// The place text as the file and LOCAL_EXPORTADO carry it: trimmed, at most 50 characters.
QString localGravado(const QString& local);

// Puts the export's statement and parameters on q (closed first).
void preparaConsulta(Query& q, const Periodo& p, const QString& nomeLocal);

// The packet's fields of the export's statement, in its order, typed by the
// columns they come from.
std::vector<PacoteCheques::Campo> camposExportacao(Connection* connection = nullptr);

// folder + "/Cheques_YYYY_MM_DD" (without the extension)
QString nomeArquivo(const QString& pasta, const QDate& dia);

// ---- import

// Why this database cannot take the file (a field the import uses missing, a
// text longer than its column); empty when it can.
QString verificar(const PacoteCheques::Pacote& pacote, Connection* connection = nullptr);

struct Resultado {
    int novos = 0;
    int alterados = 0;
    int ignorados = 0;
};

// A row that could not be written: the file row, the cheque and the reason.
class ErroImportacao : public std::runtime_error {
public:
    ErroImportacao(const QString& mensagem, int codigo)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem), codigo_(codigo) {}
    const QString& mensagem() const { return mensagem_; }
    int codigo() const { return codigo_; }   // SQLite's code, 0 when none
private:
    QString mensagem_;
    int codigo_;
};

// Merges the file's rows, in file order, inside t. origem is the sending
// installation's place text (the first row's NomeLocal), written as
// LOCAL_EXPORTADO where the file carries none. Throws ErroImportacao (t then
// rolls everything back). The file must have passed verificar().
Resultado importar(WriteTransaction& t, const PacoteCheques::Pacote& pacote, const QString& origem,
                   Progresso& progresso);

// The texts shown to the user.
QString MsgSemCheques();
QString MsgExportados(int quantos, const QString& arquivo);
QString MsgResumo(const Resultado& r);

} // namespace IntercambioCheques
