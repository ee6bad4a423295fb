#pragma once
// One payable entry (LANCAMENTOS, type "D"): a new one, repeated into its
// instalments at a chosen period or copied for the next cheque of the same
// holder, or an existing one changed or deleted. Opened by the payables search.

#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/Form.h"

#include <QHash>
#include <QVariant>
#include <memory>

class CicloRegistro;

namespace Ui {
class TFrCadLanc;
}
class LookupComboLink;
class QWidget;

class TFrCadLanc : public Form {
    Q_OBJECT
    Q_PROPERTY(int IdLancamento MEMBER IdLancamento)
    Q_PROPERTY(bool vRepetir MEMBER vRepetir)
public:
    explicit TFrCadLanc(QWidget* parent = nullptr);
    ~TFrCadLanc() override;

    int IdLancamento = 0;   // the entry to open; 0: a new one
    bool vRepetir = false;  // keep the form open after this save

    TableRecord QrTbLanc;

    void AbrirLancamento();
    void DBEdBancoExit();
    void AjustarPaineis();
    bool modoCheque() const;
    void BuOKClick();
    void BuExcluirClick();
    void BuCancelarClick();
    void BuNovoFornecedorClick();
    // after a new entry was written: the instalments (and the batch form) or the copy
    void GerarParcelas(int id);
    void PreparaProximoCheque(int id);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void listas();
    void novo();
    bool checaNovo();
    void preparaCheque();
    bool alterado() const;
    void salvarNovo();
    std::unique_ptr<Ui::TFrCadLanc> ui_;
    std::unique_ptr<CicloRegistro> ciclo_;
    DataSource fonte_;
    LookupComboLink* linkTipo_;
    LookupComboLink* linkFornecedor_;
    LookupComboLink* linkOrigem_;
    LookupComboLink* linkUsuario_;
    LookupComboLink* linkPago_;
    QHash<QString, QVariant> lido_;   // the entry as opened, to tell a change
};
