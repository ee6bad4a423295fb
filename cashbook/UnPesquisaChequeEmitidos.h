#pragma once
// The search of the issued cheques: any combination of nine filters, the
// list totalled, printed, exported, and one cheque opened in its form.

#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/ui/Form.h"

#include <memory>
#include <vector>

namespace Ui {
class TFrPesChequeEmitidos;
}
namespace report { class Report; }
class FormPesquisa;
namespace FiltroPesquisa { struct Filtro; }

class TFrPesChequeEmitidos : public Form {
    Q_OBJECT
public:
    explicit TFrPesChequeEmitidos(QWidget* parent = nullptr);
    ~TFrPesChequeEmitidos() override;

    static std::vector<FiltroPesquisa::Filtro> filtros();

    void ListarCheques();
    void BuEditarClick();
    void BuImprimirClick();
    void BuExcelClick();

    MemTable& CdListaCheques();
    FormPesquisa& mecanismo() { return *pesquisa_; }
    const QString& sqlUltimaPesquisa() const { return QrListaCheque.sql(); }
    const QString& titulo() const { return titulo_; }
    report::Report& ppReport1();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void montarRelatorio();
    std::unique_ptr<Ui::TFrPesChequeEmitidos> ui_;
    FormPesquisa* pesquisa_;
    Query QrListaCheque;
    QString titulo_;
    std::unique_ptr<report::Report> relatorio_;
};
