/*
 * Puts eight report form classes into the form registry, one registerClass call each.
 * registrarFormsPortfolio runs this as the last of its three groups; a new report form joins the
 * group with its include and its own line.
 */
#include "portfolio/RegistroFormsRelatorios.h"

#include "base/ui/FormRegistry.h"
#include "portfolio/UnGrafico.h"
#include "portfolio/UnRelCheques.h"
#include "portfolio/UnRelChequesCliente.h"
#include "portfolio/UnRelChequesClienteAberto.h"
#include "portfolio/UnRelClientes.h"
#include "portfolio/UnRelChequesCPF.h"
#include "portfolio/UnRelChequesOrigem.h"
#include "portfolio/UnRelChequesSit.h"

void registrarFormsRelatorios()
{
    Forms::registerClass<TFrRelCheques>();
    Forms::registerClass<TFrRelChequesSit>();
    Forms::registerClass<TFrRelChequesCPF>();
    Forms::registerClass<TFrRelChequesOrigem>();
    Forms::registerClass<TFrGrafico>();
    Forms::registerClass<TFrRelChequesCliente>();
    Forms::registerClass<TFrRelChequesClienteAberto>();
    Forms::registerClass<TFrRelClientes>();
}
