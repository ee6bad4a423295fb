#pragma once
// The trial balance of the chart of accounts: each account with the balance of
// its movements (its own and its sub-accounts') before a period, the receipts
// and expenses within it and the balance at its end; printed and exported.

#include "base/Currency.h"
#include "base/db/MemTable.h"
#include "base/ui/Form.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class TFrRelBalancete;
}
namespace report {
class Report;
}
class Progresso;

class TFrRelBalancete : public Form {
    Q_OBJECT
public:
    explicit TFrRelBalancete(QWidget* parent = nullptr);
    ~TFrRelBalancete() override;

    MemTable CdContas;
    report::Report& ppRpBalancete() { return *relatorio_; }

    void BuListarClick();
    void BuVisualizarClick();
    void BuExcelClick();
    void BuFecharClick();

protected:
    void FormShow() override;

private:
    struct Conta {
        qint64 cod;
        QString masc;
        QString conta;
        int nivel;
        Currency anterior, entradas, saidas;
    };
    void Listar();
    void CarregarContas();
    void CalcularSaldosAnteriores();
    void CalcularMovimentoPeriodo();
    void ExcluirContasZeradas();
    void ListaCaixas();
    // the receipts and expenses of the accounts moved under the date condition,
    // added to each account and to every account above it
    void somar(const QString& condicaoData, const std::function<void(Conta&, Currency, Currency)>& somarEm);

    std::unique_ptr<Ui::TFrRelBalancete> ui_;
    std::unique_ptr<report::Report> relatorio_;
    // while the list is built: the accounts, by code and by trimmed mask
    std::vector<Conta> contas_;
    QHash<qint64, qsizetype> porCodigo_;
    QHash<QString, QList<qsizetype>> porMascara_;
};
