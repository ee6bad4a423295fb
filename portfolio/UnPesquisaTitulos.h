#pragma once
// The title search: titles by up to thirteen filters, as a plain list and as
// a list with interest, totalled, printed, exported and opened in the title form.

#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/ui/Form.h"

#include <memory>
#include <vector>

namespace Ui {
class TFrPesTitulo;
}
namespace report { class Report; }
class FormPesquisa;
namespace FiltroPesquisa { struct Filtro; }

class TFrPesTitulo : public Form {
    Q_OBJECT
public:
    explicit TFrPesTitulo(QWidget* parent = nullptr);
    ~TFrPesTitulo() override;

    // The filters in the order of their conditions and caption texts.
    static std::vector<FiltroPesquisa::Filtro> filtros();

    void ListarTitulos();
    void BuEditarClick();
    void BuImprimirClick();
    void BuExcelClick();

    MemTable& CdListaTitulos();
    // the statement of the last search
    const QString& sqlUltimaPesquisa() const { return QrListaTitulos.sql(); }
    FormPesquisa& mecanismo() { return *pesquisa_; }
    // the caption the last search built, and the report's title lines
    const QString& legenda() const { return legenda_; }
    const QStringList& ppMmTitulo() const { return titulo_; }
    report::Report& ppReport1();

protected:
    void FormShow() override;
    void FormClose() override;

private:

    std::unique_ptr<Ui::TFrPesTitulo> ui_;
    FormPesquisa* pesquisa_;
    Query QrListaTitulos;
    QString legenda_;
    QStringList titulo_;
    std::unique_ptr<report::Report> relatorio_;
};
