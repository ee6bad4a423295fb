#include "portfolio/RegistroFormsPortfolio.h"

#include "base/ui/FormRegistry.h"
#include "portfolio/UnCheque.h"
#include "portfolio/UnConfLeitor.h"
#include "portfolio/UnLeitor.h"

void registrarFormsPortfolio()
{
    Forms::registerClass<TFrCheque>();
    Forms::registerClass<TFrLeitor>();
    Forms::registerClass<TFrConfLeitor>();
}
