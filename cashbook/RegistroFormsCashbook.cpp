/*
 * Hands the form classes of the cash book to Forms::registerClass, which puts them within reach of
 * the form registry. Other forms then ask the registry for them instead of building them, as the
 * entry form does for TFrLancLote.
 */
#include "cashbook/RegistroFormsCashbook.h"

#include "base/ui/FormRegistry.h"
#include "cashbook/MovContas.h"
#include "cashbook/UnCadCaixa.h"
#include "cashbook/UnCadPlanoContaDetalhe.h"
#include "cashbook/UnCadastroConta.h"
#include "cashbook/UnChequeEmitido.h"
#include "cashbook/UnPesquisaChequeEmitidos.h"
#include "cashbook/UnRelChequeEmi.h"
#include "cashbook/UnCadLanc.h"
#include "cashbook/UnCadPlanoContas.h"
#include "cashbook/UnImportaArquivo.h"
#include "cashbook/UnLancLote.h"
#include "cashbook/UnMovLanc.h"
#include "cashbook/UnMovTransfere.h"
#include "cashbook/UnPesquisaLancamentos.h"
#include "cashbook/UnRelBalancete.h"

// A new form of the cash book needs both its header included above and a line here; the call needs
// the class itself, not a forward declaration.
void registrarFormsCashbook()
{
    Forms::registerClass<TFrMovContas>();
    Forms::registerClass<TFrCadCaixa>();
    Forms::registerClass<TFrCadPlanoConta>();
    Forms::registerClass<TFrCadPlanoContaDetalhe>();
    Forms::registerClass<TFrMovLanc>();
    Forms::registerClass<TFrMovTransferencia>();
    Forms::registerClass<TFrImportaArquivo>();
    Forms::registerClass<TFrCadLanc>();
    Forms::registerClass<TFrLancLote>();
    Forms::registerClass<TFrPesLancamentos>();
    Forms::registerClass<TFrCadConta>();
    Forms::registerClass<TFrChequeEmitido>();
    Forms::registerClass<TFrPesChequeEmitidos>();
    Forms::registerClass<TFrRelChequeEmi>();
    Forms::registerClass<TFrRelBalancete>();
}
