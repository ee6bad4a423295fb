/*
 * Defines the callback, which stays empty until another part assigns it.
 */
#include "core/ServicosCheque.h"

namespace ServicosCheque {

std::function<void(const QString&, const QString&, const QString&)> listarChequesDevolvidos;

} // namespace ServicosCheque
