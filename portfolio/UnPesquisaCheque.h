#pragma once
// The cheque search: received cheques by up to eighteen filters, in three
// views of one list (plain, with interest, for discount), totalled, printed,
// exported, opened in the cheque form, and handed to the discount batches.

#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/ui/Form.h"

#include <memory>
#include <vector>

namespace Ui {
class TFrPesCheque;
}
namespace report { class Report; }
class FormPesquisa;
namespace FiltroPesquisa { struct Filtro; }

class TFrPesCheque : public Form {
    Q_OBJECT
    // openers that cannot see this class set it by name
    Q_PROPERTY(int v_cod_cli MEMBER v_cod_cli)
public:
    explicit TFrPesCheque(QWidget* parent = nullptr);
    ~TFrPesCheque() override;

    // the client whose cheques the opener wants listed; 0: none preset
    int v_cod_cli = 0;

    // The filters in the order of their conditions and caption texts.
    static std::vector<FiltroPesquisa::Filtro> filtros(bool proximaCobranca);
    // Shows the next-collection range of a search form (its edits and labels)
    // exactly when next-collection dates are switched on; returns whether they are.
    static bool mostrarProximaCobranca(Form& form);

    void ListarCheques();
    void LimparOrdenacao();
    void BuEditarClick();
    void BuNovoClick();
    void BuImprimirClick();
    void BuExcelClick();
    void BuDescontarClick();
    void BuSelecionarTodosClick();
    void BuDesmarcarTodosClick();

    MemTable& CdListaCheques();
    // the statement of the last search
    const QString& sqlUltimaPesquisa() const { return QrListaCheque.sql(); }
    const QHash<QString, QVariant>& parametrosUltimaPesquisa() const { return QrListaCheque.params(); }
    FormPesquisa& mecanismo() { return *pesquisa_; }
    // the caption the last search built, and the report's title lines
    const QString& legenda() const { return legenda_; }
    const QStringList& ppMmTitulo() const { return titulo_; }
    report::Report& ppReport1();
    // the report's CPF/CNPJ column of a row
    static QString LbCPFCNPJ(const QString& cpf, const QString& cnpj);

protected:
    void FormShow() override;
    void FormClose() override;

private:

    std::unique_ptr<Ui::TFrPesCheque> ui_;
    FormPesquisa* pesquisa_;
    Query QrListaCheque;
    QString legenda_;
    QStringList titulo_;
    std::unique_ptr<report::Report> relatorio_;
};
