#pragma once
// The interest search: received cheques by fifteen filters; every search
// brings the interest, fine, fee and final value of the listed cheques up to
// date and stores them (all or nothing), then lists them again with their
// totals, printed per situation, exported, opened in the cheque form.

#include "base/db/Query.h"
#include "base/ui/Form.h"

#include <memory>
#include <vector>

namespace Ui {
class TFrPesJuro;
}
namespace report { class Report; }
class FormPesquisa;
class MemTable;
class Progresso;
namespace FiltroPesquisa { struct Filtro; }

class TFrPesJuro : public Form {
    Q_OBJECT
public:
    explicit TFrPesJuro(QWidget* parent = nullptr);
    ~TFrPesJuro() override;

    // The filters in the order of their conditions and caption texts.
    static std::vector<FiltroPesquisa::Filtro> filtros();

    // "Localizar": the list, the recompute and store, the list again.
    void BuLocalizarClick();
    void ListarCheques();
    // Recomputes and stores every listed cheque in one transaction, its
    // inputs read inside it; false (nothing stored) on an error or a cancel.
    bool RecalcularJuros(Progresso& progresso);
    void BuEditarClick();
    void BuImprimirClick();
    void BuExcelClick();

    MemTable& CdListaCheques();
    FormPesquisa& mecanismo() { return *pesquisa_; }
    const QString& legenda() const { return legenda_; }
    // rows written by the last recompute
    int gravados() const { return gravados_; }
    report::Report& ppReport1();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void montarRelatorio();

    std::unique_ptr<Ui::TFrPesJuro> ui_;
    FormPesquisa* pesquisa_;
    Query QrListaCheque;
    QString legenda_;
    int gravados_ = 0;
    std::unique_ptr<report::Report> relatorio_;
};
