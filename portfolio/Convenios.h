#pragma once
// The bank agreements of the custody remittance (table Convenio) and the
// cheques of one deposit, with no widgets: the remittance form calls them.

#include <QDate>
#include <QString>
#include <optional>

class Query;

namespace Convenios {

// Every agreement (every column).
Query todos();
// Every column of the agreement of that code (no row when there is none).
Query ler(qint64 codigo);

struct Dados {
    QString banco;
    std::optional<qint64> agencia, conta;   // none: NULL
    QString agenciaDv, contaDv, nome;
};
// The agreement of that bank, agency and account (an empty one is NULL and
// finds the agreement whose one is NULL) gets the check digits and the name;
// a new one (code: the greatest + 1) when there is none, all in one write
// transaction. Its code.
qint64 gravar(const Dados& d);

// Every column of the cheques moved on that day into that situation, by due
// date, name and number.
Query chequesDoDeposito(const QDate& dia, int codSitDestino);

} // namespace Convenios
