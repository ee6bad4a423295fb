/*
 * Runs the core, portfolio and cashbook form registrations once each, in that order.
 */
#include "app/RegistroForms.h"

#include "cashbook/RegistroFormsCashbook.h"
#include "core/RegistroForms.h"
#include "portfolio/RegistroFormsPortfolio.h"

void RegistrarForms()
{
    registrarFormsCore();
    registrarFormsPortfolio();
    registrarFormsCashbook();
}
