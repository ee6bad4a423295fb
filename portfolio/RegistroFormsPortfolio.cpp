#include "portfolio/RegistroFormsPortfolio.h"

#include "base/ui/FormRegistry.h"
#include "core/ServicosCheque.h"
#include "portfolio/LimiteCliente.h"
#include "portfolio/RegistroFormsDeposito.h"
#include "portfolio/RegistroFormsPesquisa.h"
#include "portfolio/UnCheque.h"

void registrarFormsPortfolio()
{
    Forms::registerClass<TFrCheque>();
    registrarFormsDeposito();
    registrarFormsPesquisa();
    ServicosCheque::listarChequesDevolvidos = &LimiteCliente::ListarChequesDevolvidos;
}
