#include "portfolio/RegistroFormsPortfolio.h"

#include "base/ui/FormRegistry.h"
#include "portfolio/UnCheque.h"
#include "portfolio/UnTitulo.h"

void registrarFormsPortfolio()
{
    Forms::registerClass<TFrCheque>();
    Forms::registerClass<TFrTitulo>();
}
