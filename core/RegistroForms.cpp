#include "core/RegistroForms.h"

#include "base/ui/FormRegistry.h"
#include "core/UnLogin.h"
#include "core/UnPesquisa.h"
#include "core/UnSeguranca.h"

void RegistrarForms()
{
    Forms::registerClass<TFrPesquisa>();
    Forms::registerClass<TFrLogin>();
    Forms::registerClass<TFrCadUsuarios>();
}
