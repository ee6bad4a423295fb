#pragma once
// The cheques of one origin in the ticked situations, in a period or all of
// them; printed or copied into a sheet.

#include "base/db/Query.h"
#include "base/report/Report.h"
#include "base/ui/Form.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

namespace Ui {
class TFrRelChequesOrigem;
}

class TFrRelChequesOrigem : public Form {
    Q_OBJECT
public:
    explicit TFrRelChequesOrigem(QWidget* parent = nullptr);
    ~TFrRelChequesOrigem() override;

    void ListarCheques(bool Excel, const QDateTime& DtIni, const QDateTime& DtFim);
    // the code of the origin the combo shows; "0" when none has that description
    QString GetCodOrigemCheque() const;
    // the codes of the ticked situations, joined by ", "
    QString MontarFiltroSituacoes();
    // refills the situation list, every item ticked
    void ListaSituacoes();

    report::Report& ppReport1() { return relatorio_; }
    const QString& titulo() const { return titulo_; }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QStringList codigosMarcados();
    void botao(bool excel);

    std::unique_ptr<Ui::TFrRelChequesOrigem> ui_;
    Query QrListaSituacoes;
    report::Report relatorio_;
    QString titulo_, empresa_;
};
