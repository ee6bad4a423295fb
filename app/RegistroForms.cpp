#include "app/RegistroForms.h"

#include "core/RegistroForms.h"

void RegistrarForms()
{
    registrarFormsCore();
}
