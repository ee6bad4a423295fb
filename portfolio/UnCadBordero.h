#pragma once
// The register of borderôs (table Bordero) and the printed borderô of the
// Caixa Econômica Federal.

#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrCadBordero;
}
namespace report {
class Report;
}
class CicloCadastro;
class EditLink;

class TFrCadBordero : public Form {
    Q_OBJECT
public:
    explicit TFrCadBordero(QWidget* parent = nullptr);
    ~TFrCadBordero() override;

    void EdCodEnter();
    void EdCodExit();
    void BuIncluirClick();
    void BuExcluirClick();
    void BuCancelarClick();
    void BuImprimirClick();
    void BuFecharClick();
    void LocalizarClick();

    // Totals, loads and prints the borderô of that code.
    void ImprimirBordero(const QString& codigo);
    // Copies the terms and rates of the borderô with the greatest other code.
    void BuscarUltimosValores();

    TableRecord QrTbBordero;
    Query QrImpBordero;
    // The borderô's own row: its columns print also when it has no cheques.
    Query QrBordero;

    // The texts of the last printing (the opening memo and the place and date).
    QString ppMmInicio;
    QString LbCidadeData;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    report::Report& relatorio();
    void montarRelatorio();
    void ArrumarTexto(const QString& codigo);
    void habilitarImprimir(bool sim);

    std::unique_ptr<Ui::TFrCadBordero> ui_;
    DataSource fonte_;
    CicloCadastro* ciclo_;
    EditLink* linkDescricao_;
    std::unique_ptr<report::Report> relatorio_;
};
