#pragma once
// The printed lists of the searches of received cheques and titles: the
// cheques' list (the cheque search and the joint search of cheques and
// titles print it) and the titles' list (the title search). Both over the
// search's list, under the caption the search built, with the same output
// settings (document "Relação de Cheques", PDF and e-mail texts).

#include "base/report/Report.h"

#include <QString>
#include <memory>

class FormPesquisa;

namespace RelacaoCheques {

// The CPF/CNPJ column of a row: the CPF when it is whole (14 characters
// trimmed), else the CNPJ when longer than 14, else empty.
QString LbCPFCNPJ(const QString& cpf, const QString& cnpj);

// Bank, agency, account, number, value, due date, situation, CPF/CNPJ,
// drawer, destination; "Valor Total" and "Número de Cheques" (every row).
std::unique_ptr<report::Report> cheques(FormPesquisa& pesquisa, report::TextFn titulo);

// Number, situation, CPF/CNPJ, value, due date, drawer, destination;
// "Número de Títulos" and "Valor Total".
std::unique_ptr<report::Report> titulos(FormPesquisa& pesquisa, report::TextFn titulo);

} // namespace RelacaoCheques
