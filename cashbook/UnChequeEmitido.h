#pragma once
// The cheques the business writes on its own bank accounts (table ChequeEmi),
// one account at a time: the next number proposed, a cheque loaded or begun
// by its number, saved or deleted, the account's list and its totals by
// situation and by year of due date.
//
// Opened on one cheque: Tag of CbConta = the account, Tag of EdNumCheque =
// the number and the form's Tag above 0. Closing sets the form's Tag to 0.

#include "base/db/MemTable.h"
#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/Form.h"

#include <QHash>
#include <functional>
#include <memory>

namespace Ui {
class TFrChequeEmitido;
}
class LookupComboLink;
class MaskEdit;

class TFrChequeEmitido : public Form {
    Q_OBJECT
public:
    explicit TFrChequeEmitido(QWidget* parent = nullptr);
    ~TFrChequeEmitido() override;

    TableRecord QrTbChequeEmi;
    MemTable CdListaCheques;
    MemTable QrTotais;
    MemTable QrTotalAno;

    void ListaContas();
    void ListarCheques();
    void EdNumChequeEnter();
    void EdNumChequeExit();
    bool MeDtVenctoExit();
    bool DtPagamentoExit();
    void BuOKClick();
    void BuExcluirClick();
    void BuCadastroFornecedoresClick();
    void BuContasClick();
    void BuFecharClick();
    void DBGrid1DblClick();
    // The other instalments of a saved cheque, through the series assistant.
    void GerarParcelas(const QString& conta, const QString& cheque);
    static QString MsgSerieRecusada(qint64 numero, int parcelas);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    qint64 conta() const;
    void listaDestinatarios();
    void vaiParaNumero();
    void abreCheque(const QString& numero);
    // Runs a save or delete of the loaded row; refused as changed by another
    // installation: the box, and the cheque shown as it is now (false).
    bool grava(const std::function<void()>& escrita, const QString& msgAlterado);
    void carregaDatas();
    bool recusa(MaskEdit* data);
    bool recusadaAgora(MaskEdit* data) const;

    std::unique_ptr<Ui::TFrChequeEmitido> ui_;
    DataSource fonte_;
    LookupComboLink* linkSituacao_;
    LookupComboLink* linkDestinatario_;
    bool promptContaFeito_ = false;
    QHash<MaskEdit*, QString> recusados_;   // the date texts an exit refused last
};
