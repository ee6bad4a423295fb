#include "core/ServicosCheque.h"

#include "base/ui/Form.h"
#include "base/ui/FormRegistry.h"

namespace ServicosCheque {

std::function<void(const QString&, const QString&, const QString&)> listarChequesDevolvidos;

bool abrirCheque(const PedidoCheque& p)
{
    Form* f = Forms::get(QStringLiteral("TFrCheque"));
    if (!f)
        return false;
    f->QuemChamou = p.quemChamou;
    f->Tag = p.tag;
    if (auto* r = dynamic_cast<RecebePedidoCheque*>(f)) {
        r->receberPedido(p);
    } else {
        f->setProperty("Cliente", p.cliente);
        f->setProperty("Ncheque", p.ncheque);
        f->setProperty("IDCheque", p.idCheque);
    }
    Forms::showModal(*f);
    return true;
}

} // namespace ServicosCheque
