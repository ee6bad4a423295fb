#pragma once
// Shared: the bar chart of the forms (Qt Charts). One bar per row, each its own
// colour, its value written above it, and a legend listing the bars with their
// values. Every text stays whole at any size: bottom labels are turned when
// they do not fit, value labels shrink or turn (room is kept above the bars),
// and the legend wraps into columns under the chart.

#include "base/Currency.h"

#include <QChartView>
#include <QString>
#include <vector>

class QBarCategoryAxis;
class QCategoryAxis;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QStackedBarSeries;

class GraficoBarras : public QChartView {
    Q_OBJECT
public:
    struct Textos {
        QString titulo;
        QString tituloEixo, mascaraEixo;   // the value axis
        QString tituloBase;                // the bottom axis
        QString serie, mascaraValor;       // the series' name, the values' format
    };
    struct Barra {
        QString rotulo;
        Currency valor;
        QString texto;   // the value as written above the bar
    };

    GraficoBarras(QWidget* parent, const QString& nome, const Textos& textos);

    void limpar();
    void preencher(const std::vector<std::pair<QString, Currency>>& linhas);
    const std::vector<Barra>& barras() const { return barras_; }
    const QStringList& rotulosEixo() const { return eixo_; }
    // the chart as painted at its current size, its texts laid out first
    QImage imagem();

private:
    void ajustar();
    double ajustarBase();
    void ajustarLegenda(double acima);
    void ajustarValores();
    void escalar(double maior);

    QStackedBarSeries* serie_ = nullptr;
    QBarCategoryAxis* base_ = nullptr;
    QCategoryAxis* valores_ = nullptr;
    std::vector<Barra> barras_;
    QStringList eixo_;
    Textos textos_;
    double menor_ = 0, maior_ = 0, topo_ = 0;
    QMargins margens_;
    bool ajustando_ = false;
    std::vector<QGraphicsSimpleTextItem*> rotulos_;
    std::vector<QGraphicsRectItem*> marcas_;
    std::vector<QGraphicsSimpleTextItem*> legenda_;
    std::vector<QGraphicsSimpleTextItem*> rotulosBase_;
    QGraphicsSimpleTextItem* tituloBase_ = nullptr;
};
