#pragma once
// One movement of the cash book: an entry or an exit of a register, charged
// to an account of the chart (or to none); a new one (Tag 0) or an existing
// one opened for change or deletion (its key in Tag). The movement type of a
// new one comes in the property "Tag" of CbTipo.

#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/Form.h"

#include <memory>

class CicloRegistro;

namespace Ui {
class TFrMovLanc;
}
class LookupComboLink;
class QLineEdit;

class TFrMovLanc : public Form {
    Q_OBJECT
public:
    explicit TFrMovLanc(QWidget* parent = nullptr);
    ~TFrMovLanc() override;

    TableRecord QrTbLanc;

    void ListarMovimento();
    void DadosUltimoLancamento();
    void ListaPlanoContas();
    void ListaCaixas();
    void ListaTipo();
    void ListaUsuario();
    // the chosen node's account (0: none, -1: a text that is no node's)
    int GetCodPlanoConta() const;
    QString GetDescPlanoConta(int codigo) const;

    void BuOKClick();
    void BuExcluirClick();
    void BuFecharClick();
    void BuCadastraCaixaClick();
    void RzBitBtn1Click();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void aplicaValores(bool aoAbrir);
    void editavel(QLineEdit* e, bool sim);
    std::unique_ptr<Ui::TFrMovLanc> ui_;
    std::unique_ptr<CicloRegistro> ciclo_;
    DataSource fonte_;
    LookupComboLink* linkCaixa_;
    LookupComboLink* linkTipo_;
    LookupComboLink* linkUsuario_;
};
