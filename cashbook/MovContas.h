#pragma once
// The cash book: the movements of one register (or of all) over a period,
// with receipts, expenses and the balances before, within and after it, and
// the statement report. Its buttons open the movement and transfer forms, the
// register, the trial balance and the statement import.

#include "base/Currency.h"
#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrMovContas;
}
namespace report {
class Report;
}
class QLineEdit;

class TFrMovContas : public Form {
    Q_OBJECT
public:
    explicit TFrMovContas(QWidget* parent = nullptr);
    ~TFrMovContas() override;

    Query QrLista;
    MemTable CdLista;
    // the balances as the window shows them (the report's labels take their texts)
    QString ppLbSaldoAnterior, ppLbSaldoPeriodo, ppLbSaldoFinal;

    void ListaCaixas();
    void ListarMovimentos();
    Currency CalcularSaldoAnterior();

    void BuEntradaClick();
    void BuSaidaClick();
    void BuTransferenciaClick();
    void ExtratoClick();
    void BalanceteClick();
    void BuCadastraCaixaClick();
    void BuImportarArquivoClick();
    void AlterarMovimento();   // a double click or E on the grid
    void OrdenarPor(const QString& coluna);

    Currency TotalReceita() const { return CdLista.sum(QStringLiteral("VLRENTRADA")); }
    Currency TotalDespesa() const { return CdLista.sum(QStringLiteral("VLRSAIDA")); }

    // The statement over rows (sorted by register, date and key).
    void montarExtrato(report::Report& r, MemTable& linhas);

    bool FormKeyDown(QWidget* focused, QKeyEvent* event) override;

protected:
    void FormShow() override;

private:
    void abrirLancamento(const char* classe, int tipo, int chave);
    void mostraSaldo(QLineEdit* e, Currency v);
    std::unique_ptr<Ui::TFrMovContas> ui_;
};
