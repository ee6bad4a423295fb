#pragma once
// Discount batches: for each cheque, from a base date and a monthly rate, the
// days to the due date, the discount interest and the net value; saved into
// the cheques under a new batch number, a saved batch reloaded, the list printed.

#include "base/db/MemTable.h"
#include "portfolio/DescontoCheque.h"
#include "base/ui/Form.h"

#include <QDate>
#include <QStringList>
#include <memory>

namespace Ui {
class TFrDescontoCheque;
}
namespace report { class Report; }
class FormPesquisa;


class TFrDescontoCheque : public Form {
    Q_OBJECT
public:
    explicit TFrDescontoCheque(QWidget* parent = nullptr);
    ~TFrDescontoCheque() override;

    // the batch list (the list of the form's grid)
    MemTable& CdCheques();
    QStringList ppMmTitulo;   // the lines of the report's title

    // What the opener sets before each showing: Tag 0, base date today,
    // "Salvar" disabled, the remembered rate, the report title, the list emptied.
    void prepararAbertura(const QStringList& titulo);

    void BuGerarValoresClick();
    void BuLimparDadosLoteClick();
    void BuSalvarRelacaoClick();
    void RzBitBtn1Click();   // "Buscar Lote"
    void BuImprimirClick();
    // The report as it prints (for tests).
    report::Report& relatorio();
    FormPesquisa& mecanismo() { return *lista_; }

protected:
    void FormShow() override;

private:
    void montarRelatorio();
    bool valorada(int row) const;

    std::unique_ptr<Ui::TFrDescontoCheque> ui_;
    FormPesquisa* lista_;
    std::unique_ptr<report::Report> relatorio_;
};
