#include "cashbook/RegistroFormsCashbook.h"

#include "base/ui/FormRegistry.h"
#include "cashbook/UnCadCaixa.h"

void registrarFormsCashbook()
{
    Forms::registerClass<TFrCadCaixa>();
}
