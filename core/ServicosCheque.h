#pragma once
// What the core's forms ask of the cheque portfolio without including it:
// the portfolio sets these when it registers its forms; an empty one does
// nothing. And the one way into the cheque form and into the title form: a
// request handed to the form registered as "TFrCheque" or "TFrTitulo"
// (portfolio/EditarCheque and portfolio/EditarTitulo build the requests of the
// portfolio's own openers).

#include <QString>
#include <functional>

namespace ServicosCheque {

// The warning of a person's returned cheques (code, CPF, CNPJ as text), shown
// by the client register each time an existing person is loaded.
extern std::function<void(const QString& codCli, const QString& cpf, const QString& cnpj)> listarChequesDevolvidos;

// What an opener hands the cheque form.
struct PedidoCheque {
    QString quemChamou;   // the opener: "Menu", "Cliente", "Pesquisa", "PesquisaChequeNovo", "Deposito"
    int tag = 0;          // 0 stays for the next cheque, 1 and 2 close after a change, 3 after a new one
    QString cliente;      // the client's code
    QString idCheque;     // the cheque to load by its id
    QString ncheque;      // the cheque's number
    QString banco, agencia, conta;
};

// A form that takes the request itself (the cheque form, or one standing in for it).
class RecebePedidoCheque {
public:
    virtual ~RecebePedidoCheque() = default;
    virtual void receberPedido(const PedidoCheque& p) = 0;
};

// Shows the cheque form modally on the request; false when this build has none.
// A form that is no RecebePedidoCheque gets the client, number and id in its
// properties "Cliente", "Ncheque" and "IDCheque".
bool abrirCheque(const PedidoCheque& p);

// What an opener hands the title form.
struct PedidoTitulo {
    QString quemChamou;   // the opener: "Menu", "Cliente", "Pesquisa"
    int tag = 0;          // 0 from the main window and for a new title, 2 from the searches
    QString cliente;      // the client's code (also the client field's text)
    QString nTitulo;      // the title's number
    QString idTitulo;     // the title to load by its ID_TIT
};

class RecebePedidoTitulo {
public:
    virtual ~RecebePedidoTitulo() = default;
    virtual void receberPedido(const PedidoTitulo& p) = 0;
};

// Shows the title form modally on the request; false when this build has none.
// A form that is no RecebePedidoTitulo gets the client, number and id in its
// properties "Cliente", "NTitulo" and "IDTitulo".
bool abrirTitulo(const PedidoTitulo& p);

} // namespace ServicosCheque
