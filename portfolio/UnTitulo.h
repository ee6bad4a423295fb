#pragma once
// The title entry form: a title (duplicata) is found by its number alone,
// then loaded for editing or begun with the business defaults; around it the
// chosen client's titles, his totals per situation and the interest of his
// titles emitted today.

#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/Form.h"
#include "core/ServicosCheque.h"

#include <memory>

namespace Ui {
class TFrTitulo;
}
class EditLink;
class EntradaRecebida;
class LookupComboLink;
class PopupMenu;
class QLabel;
class WriteTransaction;

class TFrTitulo : public Form, public ServicosCheque::RecebePedidoTitulo {
    Q_OBJECT
public:
    explicit TFrTitulo(QWidget* parent = nullptr);
    ~TFrTitulo() override;

    // set by the openers
    QString Cliente;
    QString NTitulo;
    QString IDTitulo;
    // what ServicosCheque::abrirTitulo hands over: the fields and the client field's text
    void receberPedido(const ServicosCheque::PedidoTitulo& p) override;

    // the operations of the form
    void AtualizaGrid();
    void ListarTotalTitulos();
    void ListarTitulosJuroCliHoje();
    static void ListarTItulosDevolvidos(const QString& codCli, const QString& cpf, const QString& cnpj);
    void ListarTituloPorID();
    void ListaNomeCliente();
    void ListaSituacao();
    void ListaOrigem();
    void CalcularJuroTitulo();
    void BuscarDadosCliente(const QString& codCli);
    // The series of further titles from the one of EdDocNum (the assistant and the copy).
    void AssistenteTitulos();

    // the handlers, as the user's actions run them
    void EdCodCliEnter();
    void EdCodCliExit();
    void LocalizarClienteClick();
    void BuLocalizarClick();
    void EdDocNumEnter();
    void EdDocNumExit();
    void BuOKClick();
    void BuCancelarClick();
    void BuExcluirClick();
    void RzBitBtn1Click();
    void BuCadastroOrigemClick();
    void DBGrid1DblClick();

    bool FormKeyDown(QWidget* focused, QKeyEvent* event) override;

    TableRecord& QrTbTitulo() { return titulo_; }
    QString painel(int i) const;
    const MemTable& listaTitulos() const { return CdListaTitulos; }
    const MemTable& listaSituacao() const { return CdValorSituacao; }
    const MemTable& listaJuroHoje() const { return CdListaJuroCliHoje; }
    int origemNova() const;

    // messages of this form
    static const QString MsgSemPermissao;
    static const QString MsgCodigoNaoCadastrado;
    static const QString MsgVencimentoMenor;
    static const QString MsgInformeVencimento;
    static const QString MsgFaltaCorrentista;
    static const QString MsgTituloExiste;
    static const QString MsgMaisTitulos;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void ligarControles();
    void habilitaBotoes(bool ok, bool excluir);
    void setPainel(int i, const QString& texto);
    void fechaTitulo();
    void mostraTitulo();
    bool gravarNovo();

    std::unique_ptr<Ui::TFrTitulo> ui_;
    std::unique_ptr<EntradaRecebida> entrada_;
    TableRecord titulo_;
    DataSource fonte_;
    MemTable CdListaTitulos;
    MemTable CdValorSituacao;
    MemTable CdListaJuroCliHoje;
    LookupComboLink* linkSituacao_ = nullptr;
    LookupComboLink* linkOrigem_ = nullptr;
    PopupMenu* pmCliente_ = nullptr;
    bool juroVisivel_ = true;   // the interest box's own flag: true on a form never shown
};
