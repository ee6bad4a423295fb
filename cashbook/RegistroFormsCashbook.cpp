#include "cashbook/RegistroFormsCashbook.h"

#include "base/ui/FormRegistry.h"
#include "cashbook/MovContas.h"
#include "cashbook/UnCadCaixa.h"
#include "cashbook/UnCadPlanoContaDetalhe.h"
#include "cashbook/UnCadPlanoContas.h"
#include "cashbook/UnImportaArquivo.h"
#include "cashbook/UnMovLanc.h"
#include "cashbook/UnMovTransfere.h"

void registrarFormsCashbook()
{
    Forms::registerClass<TFrMovContas>();
    Forms::registerClass<TFrCadCaixa>();
    Forms::registerClass<TFrCadPlanoConta>();
    Forms::registerClass<TFrCadPlanoContaDetalhe>();
    Forms::registerClass<TFrMovLanc>();
    Forms::registerClass<TFrMovTransferencia>();
    Forms::registerClass<TFrImportaArquivo>();
}
