#pragma once
// Shared by the cheque and title entry forms: the client code field. A code
// as the integer the column holds, the "no client" caption of code "00" and
// the client read by its code.

#include <QString>
#include <QVariant>
#include <optional>

namespace CampoCliente {

// The code typed for "no client": the entry is stored without one.
inline const QString SemCliente = QStringLiteral("00");

// A code as the integer the column holds (a text that is no number stays text).
QVariant codigo(const QString& texto);
// The code as a number; a text that is no number counts as 0.
qint64 numero(const QString& texto);
// "Nome do(a) " + the word for a client + " Não Informado".
QString nomeNaoInformado(const QString& cadastroDe);

struct Cliente {
    qint64 cod = 0;
    QString nome;     // as stored
    QString cpfCli;   // CPF_CLI as stored
};
// The client of that code; none when no client has it.
std::optional<Cliente> ler(const QString& cod);
// The trimmed name of the client of that code; empty when there is none.
QString nome(qint64 cod);

} // namespace CampoCliente
