/*
 * Makes two form classes known to the registry, one template call per class.
 */
#include "portfolio/RegistroFormsDeposito.h"

#include "base/ui/FormRegistry.h"
#include "portfolio/UnDeposito.h"
#include "portfolio/UnRemessaCustodia.h"

void registrarFormsDeposito()
{
    Forms::registerClass<TFrDeposito>();
    Forms::registerClass<TFrRemessaCustodia>();
}
