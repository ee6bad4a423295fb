#include "app/RegistroForms.h"

#include "cashbook/RegistroFormsCashbook.h"
#include "core/RegistroForms.h"

void RegistrarForms()
{
    registrarFormsCore();
    registrarFormsCashbook();
}
