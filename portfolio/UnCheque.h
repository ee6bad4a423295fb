#pragma once
// The cheque entry form: a received cheque is typed (client, bank, agency,
// account and number), then loaded for editing or begun with the business
// defaults; around it the client's or the account's cheques, the client's
// totals per situation, the interest of the cheques entered today and the
// client's limit.

#include "base/Currency.h"
#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/ui/DataSource.h"
#include "base/ui/Form.h"
#include "core/ServicosCheque.h"
#include "portfolio/BandaCMC7.h"

#include <memory>

class DbError;

namespace Ui {
class TFrCheque;
}
class EditLink;
class EntradaRecebida;
class LookupComboLink;
class PopupMenu;
class QLabel;
class TableRecord;
class WriteTransaction;

class TFrCheque : public Form, public ServicosCheque::RecebePedidoCheque {
    Q_OBJECT
    // openers of other units hand the client's code and the cheque by name
    Q_PROPERTY(QString Cliente MEMBER Cliente)
    Q_PROPERTY(QString Ncheque MEMBER Ncheque)
    Q_PROPERTY(QString IDCheque MEMBER IDCheque)
public:
    explicit TFrCheque(QWidget* parent = nullptr);
    ~TFrCheque() override;

    // set by the openers (ServicosCheque::abrirCheque)
    QString Cliente;
    QString Ncheque;
    QString IDCheque;
    void receberPedido(const ServicosCheque::PedidoCheque& p) override;

    bool vClienteTemLimite = true;
    Currency limiteMostrado_;   // the client's limit as the limits page showed it
    // the band of the last reading and the cheque it belongs to
    QString FCMC7, FComp, FTipificacao, FDvCCT, FDvBcoAg, FDvCMC7;
    int v_id_cheque = 0;
    int v_cod_sit = 0;
    QString v_destino;

    // The interest, fine, fee and final value of the record (also on a form
    // never shown); never posts.
    void CalcularJuro(TableRecord& dados);
    // the interest panel's switch (on while the form was never shown)
    bool juroVisivel() const;
    // Needs no form: the client register calls it too.
    static void ListarChequesDevolvidos(const QString& codCli, const QString& cpf, const QString& cnpj);
    static Currency getLimiteCliente(const QString& codCli);
    static Currency getLimiteUsado(const QString& codCli);
    void CalculaLimites();
    // After a new cheque: the series assistant from the saved cheque of that
    // account and number, and the copy of the series it returns.
    void ChamarAssistente(const QString& banco, const QString& agencia, const QString& conta, const QString& cheque);

    // A reading of the CMC-7 reader: the fields and the band.
    void aplicarLeitura(const BandaCMC7::CamposCMC7& campos);

    // the handlers, as the user's actions run them
    void EdCodCliEnter();
    void EdCodCliExit();
    void LocalizarClienteClick();
    void EdBanEnter();
    void EdBanExit();
    void EdContaExit();
    void EdnumChqEnter();
    void EdnumChqExit();
    void BuOKClick();
    void BuCancelarClick();
    void BuExcluirClick();
    void BuImagensClick();
    void BuSalvarLimiteClick();
    void RzBitBtn1Click();
    void BuCadastroOrigemClick();
    void Leitora1Click();
    void DBGrid1DblClick();

    bool FormKeyDown(QWidget* focused, QKeyEvent* event) override;

    // the texts of the status bar's six panels
    QString painel(int i) const;
    const MemTable& listaCheques() const { return CdListaCheques; }
    const MemTable& listaSituacao() const { return CdValorSituacao; }
    const MemTable& listaJuroHoje() const { return CdListaJuroCliHoje; }
    bool prefill() const;
    int origemNova() const;

    // messages of this form
    static const QString MsgSeisDigitos;
    static const QString MsgSemPermissao;
    static const QString MsgCodigoNaoCadastrado;
    static const QString MsgVencimentoMenor;
    static const QString MsgInformeVencimento;
    static const QString MsgFaltaCorrentista;
    static const QString MsgMaisCheques;
    static const QString MsgChequeExiste;
    static const QString MsgChequeAlterado;
    static const QString MsgChequeAlteradoExclusao;
    static const QString MsgLimiteAlterado;
    static const QString MsgLimiteSemDireito;
    static const QString MsgLimiteInvalido;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    // Inside the handler of a save or delete: a row another installation changed
    // is shown as it is now with `msg`; any other error goes on.
    void recusadoPorOutra(const DbError& e, const QString& msg);
    TableRecord& registro() const;
    void ligarControles();
    void habilitaBotoes(bool ok, bool excluir, bool imagens);
    void setPainel(int i, const QString& texto);
    void fechaRegistro();
    void BuscaBanco();
    void BuscarDadosCorrentista(const QString& banco, const QString& agencia, const QString& conta);
    void CadastrarClienteCorrentista(const QString& banco, const QString& agencia, const QString& nome,
                                     const QString& conta);
    void AtualizaListaCheques();
    void ListaTotalSituacao();
    void ListaJuroCliHoje();
    void listasELimites();
    void mostraChequeCarregado();
    void mostraClienteDoCheque();
    void CarregarPorId();
    void carregar(const QVariant& id);
    void aplicarBanda();
    bool bandaDoCheque() const;
    bool datasValidas();
    bool gravarNovo();
    bool checagensDeOK();
    void aposNovoGravado();
    void modoCompacto(bool compacto);

    std::unique_ptr<Ui::TFrCheque> ui_;
    std::unique_ptr<EntradaRecebida> entrada_;
    DataSource fonte_;
    MemTable CdListaCheques;
    MemTable CdValorSituacao;
    MemTable CdListaJuroCliHoje;
    LookupComboLink* linkSituacao_ = nullptr;
    LookupComboLink* linkOrigem_ = nullptr;
    QList<EditLink*> linksJuro_;
    PopupMenu* pmCliente_ = nullptr;
    PopupMenu* pmLeitora_ = nullptr;
    bool compacto_ = false;
    bool juroVisivel_ = true;   // the interest panel's own flag: true on a form never shown
    // the cheque the band was read from
    QString bandaBanco_, bandaAgencia_, bandaConta_, bandaNumero_;
};
