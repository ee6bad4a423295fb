#pragma once
// The import of a bank statement file (OFX or OFC) into the cash book: the
// file is read, its transactions listed with their totals, the register
// holding the statement's account number chosen, and on the user's word the
// transactions not stored yet are written as movements of that register, all
// in one write transaction. Closes with Tag 1 after an import; the cash book
// then reads CbCaixa and the period DataInicial..DataFinal.

#include "base/db/MemTable.h"
#include "base/ui/Form.h"

#include <QDateTime>
#include <memory>

namespace Ui {
class TFrImportaArquivo;
}
class TPXOFXReader;

class TFrImportaArquivo : public Form {
    Q_OBJECT
    Q_PROPERTY(QDateTime DataInicial MEMBER DataInicial)
    Q_PROPERTY(QDateTime DataFinal MEMBER DataFinal)
public:
    explicit TFrImportaArquivo(QWidget* parent = nullptr);
    ~TFrImportaArquivo() override;

    MemTable CdArq;
    // the earliest and the latest transaction date of the list, set when importing
    QDateTime DataInicial;
    QDateTime DataFinal;

    void BuImportarArquivoClick();
    void BuImportarLancamentosClick();
    // Reads a statement file into the list (the file dialog's choice goes here).
    void LerArquivoOFX(const QString& caminho);
    // Takes a chosen file: a statement is read, another extension empties the list.
    void EscolheArquivo(const QString& caminho);
    void ListaCaixas();
    void SelecionaCaixaConta();

    Currency TotalReceitas() const { return CdArq.sum(QStringLiteral("Receita")); }
    Currency TotalDespesas() const { return CdArq.sum(QStringLiteral("Despesa")); }
    Currency TotalSaldo() const { return CdArq.sum(QStringLiteral("Valor")); }

protected:
    void FormShow() override;

private:
    void limpaLista();
    void mostraTotais();
    std::unique_ptr<Ui::TFrImportaArquivo> ui_;
    TPXOFXReader* leitor_ = nullptr;
};
