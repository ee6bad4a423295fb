#include "core/RegistroForms.h"

#include "base/ui/FormRegistry.h"
#include "core/UnPesquisa.h"

void RegistrarForms()
{
    Forms::registerClass<TFrPesquisa>();
}
