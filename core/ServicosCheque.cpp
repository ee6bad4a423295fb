#include "core/ServicosCheque.h"

#include "base/ui/Form.h"
#include "base/ui/FormRegistry.h"

namespace ServicosCheque {

std::function<void(const QString&, const QString&, const QString&)> listarChequesDevolvidos;

namespace {

// The form of that class, given the caller and the tag, the request handed
// over (to a receiver of R, else as properties), shown modally.
template <class R, class P>
bool abrir(const char* classe, const P& p, const std::function<void(Form*)>& propriedades)
{
    Form* f = Forms::get(QLatin1String(classe));
    if (!f)
        return false;
    f->QuemChamou = p.quemChamou;
    f->Tag = p.tag;
    if (auto* r = dynamic_cast<R*>(f))
        r->receberPedido(p);
    else
        propriedades(f);
    Forms::showModal(*f);
    return true;
}

} // namespace

bool abrirCheque(const PedidoCheque& p)
{
    return abrir<RecebePedidoCheque>("TFrCheque", p, [&p](Form* f) {
        f->setProperty("Cliente", p.cliente);
        f->setProperty("Ncheque", p.ncheque);
        f->setProperty("IDCheque", p.idCheque);
    });
}

bool abrirTitulo(const PedidoTitulo& p)
{
    return abrir<RecebePedidoTitulo>("TFrTitulo", p, [&p](Form* f) {
        f->setProperty("Cliente", p.cliente);
        f->setProperty("NTitulo", p.nTitulo);
        f->setProperty("IDTitulo", p.idTitulo);
    });
}

} // namespace ServicosCheque
