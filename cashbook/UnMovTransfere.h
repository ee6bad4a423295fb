#pragma once
// A transfer between two registers: an exit of the amount on the source
// register and an entry on the destination, written together in one write
// transaction (both rows or neither).

#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrMovTransferencia;
}
class LookupComboLink;

class TFrMovTransferencia : public Form {
    Q_OBJECT
public:
    explicit TFrMovTransferencia(QWidget* parent = nullptr);
    ~TFrMovTransferencia() override;

    TableRecord QrTbLanc;    // the source row, edited through the controls
    TableRecord QrTbLanc2;   // the destination row, filled when saving

    void ListarMovimento();
    void ListaCaixas();
    void ListaTipo();
    void ListaUsuario();
    void BuOKClick();
    void BuFecharClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    bool recusa(const QString& texto, QWidget* foco);
    std::unique_ptr<Ui::TFrMovTransferencia> ui_;
    DataSource fonte_;
    DataSource fonte2_;
    LookupComboLink* linkCaixa_;
    LookupComboLink* linkCaixa2_;
    LookupComboLink* linkTipo_;
    LookupComboLink* linkUsuario_;
};
