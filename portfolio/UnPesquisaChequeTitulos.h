#pragma once
// The joint search of received cheques and titles: one list from two selects
// ("C" rows are cheques, "T" rows titles), totalled, printed as the cheques'
// list, exported, a row opened in its own form, a new cheque or title begun.

#include "base/FiltroPesquisa.h"
#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/ui/Form.h"

#include <QDate>
#include <memory>
#include <utility>
#include <vector>

namespace Ui {
class TFrPesChequeTitulos;
}
namespace report { class Report; }
class FormPesquisa;

class TFrPesChequeTitulos : public Form {
    Q_OBJECT
public:
    explicit TFrPesChequeTitulos(QWidget* parent = nullptr);
    ~TFrPesChequeTitulos() override;

    // 0 after creation and after every closing; no opener sets it
    int v_cod_cli = 0;

    // One filter of both halves: the cheque search's filter (its column on
    // the cheques) and its column on the titles (empty: it narrows only the cheques).
    struct Definicao {
        FiltroPesquisa::Filtro filtro;
        QString colunaTitulo;
    };
    static std::vector<Definicao> definicoes(bool proximaCobranca);

    // The union of both halves with their conditions, each parameter once,
    // and the caption (from the cheque half).
    struct Consulta {
        QString sql;
        std::vector<std::pair<QString, QVariant>> parametros;
        QString legenda;
    };
    static Consulta montar(const FiltroPesquisa::Leitor& leitor, bool proximaCobranca, const QDate& hoje);

    void ListarChequesTitulos();
    void LimparOrdenacao();
    void BuEditarClick();
    void BuNovoChequeClick();
    void BuNovoTituloClick();
    void BuImprimirClick();
    void BuExcelClick();

    MemTable& CdListaCheques();
    const QString& sqlUltimaPesquisa() const { return QrListaCheque.sql(); }
    FormPesquisa& mecanismo() { return *pesquisa_; }
    const QString& legenda() const { return legenda_; }
    const QStringList& ppMmTitulo() const { return titulo_; }
    report::Report& ppReport1();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QString clienteEscolhido() const;

    std::unique_ptr<Ui::TFrPesChequeTitulos> ui_;
    FormPesquisa* pesquisa_;
    Query QrListaCheque;
    bool proximaCobranca_ = false;
    QString legenda_;
    QStringList titulo_;
    std::unique_ptr<report::Report> relatorio_;
};
