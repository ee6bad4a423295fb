#pragma once
// Discount batches: for each cheque, from a base date and a monthly rate, the
// days to the due date, the discount interest and the net value; saved into
// the cheques under a new batch number, a saved batch reloaded, the list printed.

#include "base/Currency.h"
#include "base/db/MemTable.h"
#include "base/ui/Form.h"

#include <QDate>
#include <QStringList>
#include <memory>

namespace Ui {
class TFrDescontoCheque;
}
namespace report { class Report; }
class Connection;
class FormPesquisa;

namespace DescontoCheque {

// Interest of a discount: Valor × Taxa / 30 × d / 100 (a monthly percentage,
// a month of 30 days), rounded once to four decimals half to even, then to
// two by Arredonda; 0 when d ≤ 0. Computed in 128 bits.
Currency juroQuatroCasas(Currency valor, Currency taxa, int dias);
Currency CalcularJuroDesconto(Currency valor, Currency taxa, int dias);

struct Gravacao {
    int lote = 0;       // the new batch number; 0 when none was taken
    int gravados = 0;   // cheques written
};
// Writes the valued rows of the list into their cheques, all in one write
// transaction on the connection: the unnumbered rows get one new batch number
// (the greatest LoteDesconto + 1), taken inside it. The rows get the number
// only after the commit; a failure writes nothing and leaves the rows as they were.
Gravacao salvar(MemTable& cheques, Connection* conexao = nullptr);

// The columns of the batch list.
void criarColunas(MemTable& cheques);

} // namespace DescontoCheque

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
