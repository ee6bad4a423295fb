#pragma once
// Three bar charts of the received cheques of a period: the amount per
// situation, the amount per month and the number of cheques per month; each
// printed or saved as a bitmap from its pop-up menu.

#include "base/Currency.h"
#include "base/db/Query.h"
#include "base/ui/Form.h"
#include "base/ui/GraficoBarras.h"
#include "portfolio/DadosGrafico.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TFrGrafico;
}
class QChartView;

class TFrGrafico : public Form {
    Q_OBJECT
public:
    explicit TFrGrafico(QWidget* parent = nullptr);
    ~TFrGrafico() override;

    void ListarSituacao();
    void ListarMeses();
    void ListarMesesQtd();
    void MostrarSitucoes();

    enum Qual { Situacao, MesValores, MesQtd };
    QChartView* grafico(Qual q) const;
    // what a chart shows: each bar's label and value, the texts above the bars
    using Barra = GraficoBarras::Barra;
    std::vector<Barra> barras(Qual q) const;
    QStringList rotulosEixo(Qual q) const;   // the value axis
    // the pop-up menu's items
    void SalvarImagem(Qual q);
    void Imprimir(Qual q);

protected:
    void FormShow() override;

private:
    void listarMeses(Qual q);
    std::optional<DadosGrafico::Periodo> periodo() const;   // none with filter "1"

    std::unique_ptr<Ui::TFrGrafico> ui_;
    std::vector<GraficoBarras*> graficos_;   // owned by their pages
    Query QrSituacao, QrMes, QrMesQtd, QrListaSituacao;
    int sitMenos1_ = -1, sitMaior_ = 0;   // the range of "Todos"
};
