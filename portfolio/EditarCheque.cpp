#include "portfolio/EditarCheque.h"

#include "base/ui/FormRegistry.h"

bool editarChequeDeposito(int idCheque)
{
    Form* f = Forms::get(QStringLiteral("TFrCheque"));
    if (!f)
        return false;
    f->QuemChamou = QStringLiteral("Deposito");
    // the cheque form reads the cheque to load from IDCheque
    f->setProperty("IDCheque", QString::number(idCheque));
    f->Tag = 2;
    Forms::showModal(*f);
    return true;
}
