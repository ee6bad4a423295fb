#include "portfolio/RegistroFormsPortfolio.h"

#include "base/ui/FormRegistry.h"
#include "portfolio/UnCheque.h"

void registrarFormsPortfolio()
{
    Forms::registerClass<TFrCheque>();
}
