#pragma once
// The payables search: entries of LANCAMENTOS by up to fifteen filters, with
// the days left to each due date, coloured by paid state and due date,
// totalled, set paid or not paid, opened in the entry form, printed grouped
// by due date and exported.

#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/ui/Form.h"

#include <QColor>
#include <QDate>
#include <memory>
#include <vector>

namespace Ui {
class TFrPesLancamentos;
}
namespace report { class Report; }
class FormPesquisa;
namespace FiltroPesquisa { struct Filtro; }

class TFrPesLancamentos : public Form {
    Q_OBJECT
public:
    explicit TFrPesLancamentos(QWidget* parent = nullptr);
    ~TFrPesLancamentos() override;

    static std::vector<FiltroPesquisa::Filtro> filtros();
    // The text colour of an entry: red when unpaid and due before today, green when paid.
    static QColor corDaLinha(const QString& inPago, const QDate& vencimento, const QDate& hoje);

    void ListarLancamentos();
    void BuEditarClick();
    void BuNovoClick();
    void BuMarcarPagoClick();
    void BuMarcarNaoPagoClick();
    void BuImprimirClick();
    void BuExcelClick();

    MemTable& CdListaLanc();
    FormPesquisa& mecanismo() { return *pesquisa_; }
    const QString& sqlUltimaPesquisa() const { return QrListaLanc.sql(); }
    const QString& legenda() const { return legenda_; }
    report::Report& ppReport1();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void marcar(bool pago);
    void abrirLancamento(int id);
    void montarRelatorio();
    std::unique_ptr<Ui::TFrPesLancamentos> ui_;
    FormPesquisa* pesquisa_;
    Query QrListaLanc;
    QString legenda_;
    std::unique_ptr<report::Report> relatorio_;
};
