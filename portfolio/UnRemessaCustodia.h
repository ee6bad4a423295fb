#pragma once
// The custody remittance file of one deposit (the day the cheques were moved
// and the situation they were moved to) for one bank agreement, which the
// form keeps in table Convenio and remembers in the settings.

#include "base/db/MemTable.h"
#include "base/ui/Form.h"

#include <QDate>
#include <memory>

namespace Ui {
class TFrRemessaCustodia;
}

class TFrRemessaCustodia : public Form {
    Q_OBJECT
public:
    explicit TFrRemessaCustodia(QWidget* parent = nullptr);
    ~TFrRemessaCustodia() override;

    // set by the opener before showing
    QDate DataDeposito;
    int COD_SIT_DESTINO = 0;

    void BuGerarRemessaClick();
    void GrChequesDblClick();

    const MemTable& CdCheques() const { return CdCheques_; }

protected:
    void FormShow() override;

private:
    void LimparConvenio();
    void ListaConvenios();
    void CarregarConvenio();
    // false (after a message) when an edit does not hold a valid number
    bool GravarConvenio();
    void ListarCheques();
    void GerarArquivo();
    void mostrarTotais();

    std::unique_ptr<Ui::TFrRemessaCustodia> ui_;
    MemTable CdCheques_;
};
