/*
 * Hands four search and discount form classes to the form registry in one call, which
 * registrarFormsPortfolio makes after registering its own forms.
 */
#include "portfolio/RegistroFormsPesquisa.h"

#include "base/ui/FormRegistry.h"
#include "portfolio/UnPesquisaCheque.h"
#include "portfolio/UnPesquisaChequeTitulos.h"
#include "portfolio/UnPesquisaTitulos.h"
#include "portfolio/UniDescontoCheques.h"

void registrarFormsPesquisa()
{
    Forms::registerClass<TFrPesCheque>();
    Forms::registerClass<TFrPesTitulo>();
    Forms::registerClass<TFrPesChequeTitulos>();
    Forms::registerClass<TFrDescontoCheque>();
}
