#pragma once
// What the core's forms ask of the cheque portfolio without including it:
// the portfolio sets these when it registers its forms; an empty one does
// nothing.

#include <QString>
#include <functional>

namespace ServicosCheque {

// The warning of a person's returned cheques (code, CPF, CNPJ as text), shown
// by the client register each time an existing person is loaded.
extern std::function<void(const QString& codCli, const QString& cpf, const QString& cnpj)> listarChequesDevolvidos;

} // namespace ServicosCheque
