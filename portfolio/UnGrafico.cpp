#include "portfolio/UnGrafico.h"

#include "base/ArquivoSeguro.h"
#include "base/Clock.h"
#include "base/Formats.h"
#include "base/report/ReportOutput.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/PopupMenu.h"
#include "core/RotData.h"
#include "core/UnDm.h"
#include "portfolio/DadosGrafico.h"
#include "portfolio/RelatorioCheques.h"
#include "ui_UnGrafico.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLegendMarker>
#include <QStackedBarSeries>

#include <cmath>

// One chart: a bar set per bar (each its own colour, zero under the other
// bars), the values written above the bars and the value axis in pt-BR.
class TFrGrafico::Grafico {
public:
    Grafico(QWidget* pagina, const QString& nome, const QString& titulo, const QString& tituloEixo, const QString& mascaraEixo,
            const QString& tituloBase, const QString& serie, const QString& mascaraValor)
        : view(new QChartView(pagina)), chart(new QChart), mascaraEixo_(mascaraEixo), tituloEixo_(tituloEixo),
          tituloBase_(tituloBase), serie_(serie), mascaraValor_(mascaraValor)
    {
        view->setObjectName(nome);
        view->setChart(chart);
        view->setRenderHint(QPainter::Antialiasing);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        chart->setTitle(titulo);
        chart->legend()->setAlignment(Qt::AlignRight);
        pagina->layout()->addWidget(view);
        QObject::connect(chart, &QChart::plotAreaChanged, view, [this] { posicionarRotulos(); });
    }

    void limpar()
    {
        for (QGraphicsSimpleTextItem* r : rotulos_)
            delete r;
        rotulos_.clear();
        chart->removeAllSeries();
        for (QAbstractAxis* a : chart->axes())
            chart->removeAxis(a), delete a;
        serie = nullptr;
        barras.clear();
        eixo.clear();
    }

    void preencher(Query& q)
    {
        limpar();
        for (q.first(); !q.eof(); q.next()) {
            const QString rotulo = q.field(0).asString();
            const Currency v = q.field(QStringLiteral("Total")).asCurrency();
            barras.push_back({rotulo, v, Formats::formatCurrency(mascaraValor_, v)});
        }
        serie = new QStackedBarSeries;
        serie->setName(serie_);
        QStringList categorias;
        double maior = 0, menor = 0;
        for (size_t i = 0; i < barras.size(); ++i) {
            auto* set = new QBarSet(barras[i].rotulo + QStringLiteral(": ") + barras[i].texto);
            const double v = barras[i].valor.toDouble();
            for (size_t j = 0; j < barras.size(); ++j)
                *set << (i == j ? v : 0.0);
            set->setColor(cor(int(i)));
            set->setBorderColor(cor(int(i)).darker(130));
            serie->append(set);
            categorias << barras[i].rotulo;
            maior = std::max(maior, v);
            menor = std::min(menor, v);
        }
        chart->addSeries(serie);
        auto* x = new QBarCategoryAxis;
        x->append(categorias);
        x->setTitleText(tituloBase_);
        chart->addAxis(x, Qt::AlignBottom);
        serie->attachAxis(x);
        auto* y = new QCategoryAxis;
        y->setTitleText(tituloEixo_);
        y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // about five steps of 1, 2 or 5 times a power of ten, a little room above the tallest bar
        const double alcance = std::max(maior - menor, 1.0);
        const double bruto = alcance / 5;
        const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
        double passo = potencia;
        for (double m : {1.0, 2.0, 5.0, 10.0})
            if (potencia * m >= bruto) {
                passo = potencia * m;
                break;
            }
        passo = std::max(passo, 1.0);
        const double inicio = std::floor(menor / passo) * passo;
        const double fim = std::ceil(maior * 1.12 / passo) * passo;
        for (double t = inicio; t <= fim + passo / 2; t += passo) {
            const QString r = Formats::formatCurrency(mascaraEixo_, Currency::fromDouble(t));
            y->append(r, t);
            eixo << r;
        }
        y->setStartValue(inicio);
        y->setRange(inicio, std::max(fim, inicio + passo));
        chart->addAxis(y, Qt::AlignLeft);
        serie->attachAxis(y);
        QFont f = chart->font();
        f.setBold(true);
        for (const Barra& b : barras) {
            auto* t = new QGraphicsSimpleTextItem(b.texto, chart);
            t->setFont(f);
            t->setZValue(10);
            rotulos_.push_back(t);
        }
        posicionarRotulos();
    }

    void posicionarRotulos()
    {
        if (!serie)
            return;
        for (size_t i = 0; i < rotulos_.size(); ++i) {
            const QPointF topo = chart->mapToPosition(QPointF(double(i), barras[i].valor.toDouble()), serie);
            const QRectF r = rotulos_[i]->boundingRect();
            rotulos_[i]->setPos(topo.x() - r.width() / 2, topo.y() - r.height() - 2);
        }
    }

    static QColor cor(int i)
    {
        static const QColor cores[] = {QColor(214, 39, 40),  QColor(31, 119, 180), QColor(44, 160, 44),
                                       QColor(255, 127, 14), QColor(148, 103, 189), QColor(140, 86, 75),
                                       QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34),
                                       QColor(23, 190, 207)};
        return cores[i % int(std::size(cores))];
    }

    QChartView* view;
    QChart* chart;
    QStackedBarSeries* serie = nullptr;
    std::vector<Barra> barras;
    QStringList eixo;

private:
    QString mascaraEixo_, tituloEixo_, tituloBase_, serie_, mascaraValor_;
    std::vector<QGraphicsSimpleTextItem*> rotulos_;
};

TFrGrafico::TFrGrafico(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrGrafico>()), QrSituacao(&DM->ADOConnection1), QrMes(&DM->ADOConnection1),
      QrMesQtd(&DM->ADOConnection1), QrListaSituacao(&DM->ADOConnection1)
{
    ui_->setupUi(this);
    ui_->CbOpcao->addValue(QStringLiteral("Data e Situação"), QStringLiteral("0"));
    ui_->CbOpcao->addValue(QStringLiteral("Situação"), QStringLiteral("1"));
    const QString valores = QStringLiteral("Valores"), reais = QStringLiteral("R$ #,##0.###");
    graficos_.push_back(std::make_unique<Grafico>(ui_->TsSituacao, QStringLiteral("DBChSituacao"), QStringLiteral("Cheques por Situação"),
                                                  valores, reais, QStringLiteral("Situação"), QStringLiteral("Por Situação"),
                                                  QStringLiteral("R$ #,##0.00#")));
    graficos_.push_back(std::make_unique<Grafico>(ui_->TsMesValores, QStringLiteral("DBChMesValores"), QStringLiteral("Cheques por Mês"),
                                                  valores, reais, QStringLiteral("Ano-Mês"), QStringLiteral("Por Mês"),
                                                  QStringLiteral("R$ #,##0.00#")));
    graficos_.push_back(std::make_unique<Grafico>(ui_->TsMesQtd, QStringLiteral("DBChMesQtd"), QStringLiteral("Cheques por Mês"),
                                                  QStringLiteral("Quantidade de Cheques"), QStringLiteral("#,##0"),
                                                  QStringLiteral("Ano-Mês"), QStringLiteral("Por Mês"), QStringLiteral("#,##0.#")));
    for (int i = 0; i < 3; ++i) {
        const Qual qual = Qual(i);
        auto* menu = new PopupMenu(this, QStringLiteral("PopupMenu%1").arg(i + 1));
        menu->addItem(QStringLiteral("SalvarImagem%1").arg(i + 1), QStringLiteral("Salvar Gráfico como Imagem"), QKeySequence(),
                      [this, qual] { Application::guarded([&] { SalvarImagem(qual); }); });
        menu->addItem(QStringLiteral("Imprimir%1").arg(i + 1), QStringLiteral("Imprimir"), QKeySequence(),
                      [this, qual] { Application::guarded([&] { Imprimir(qual); }); });
        menu->attach(graficos_[size_t(i)]->view);
    }
    installConventions();
    connect(ui_->BuListar, &QPushButton::clicked, this, [this] {
        Application::guarded([&] {
            ListarSituacao();
            ListarMeses();
            ListarMesesQtd();
        });
    });
    RelatorioCheques::ligarFechar(this, ui_->BuFechar);
    // the period, once: from the first of this month to today
    const QDate hoje = Clock::today();
    ui_->DtIni->setDate(QDate(hoje.year(), hoje.month(), 1));
    ui_->DtFim->setDate(hoje);
}

TFrGrafico::~TFrGrafico() = default;

QChartView* TFrGrafico::grafico(Qual q) const
{
    return graficos_[size_t(q)]->view;
}

std::vector<TFrGrafico::Barra> TFrGrafico::barras(Qual q) const
{
    return graficos_[size_t(q)]->barras;
}

QStringList TFrGrafico::rotulosEixo(Qual q) const
{
    return graficos_[size_t(q)]->eixo;
}

void TFrGrafico::FormShow()
{
    for (Query* q : {&QrSituacao, &QrMes, &QrMesQtd})
        q->close();
    for (auto& g : graficos_)
        g->limpar();
    ui_->CbOpcao->setValue(QStringLiteral("0"));
    MostrarSitucoes();
}

void TFrGrafico::MostrarSitucoes()
{
    Query& q = QrListaSituacao;
    const DadosGrafico::Faixa faixa = DadosGrafico::faixaSituacoes(q);
    sitMenos1_ = faixa.menos1;
    sitMaior_ = faixa.maior;
    ui_->CbSituacao->clear();
    ui_->CbSituacao->addValue(QStringLiteral("Todos"), sitMenos1_);
    DadosGrafico::situacoes(q);
    for (q.first(); !q.eof(); q.next())
        ui_->CbSituacao->addValue(q.field(QStringLiteral("DESC_SIT")).asString(), q.field(QStringLiteral("COD_SIT")).asInteger());
    q.close();
    ui_->CbSituacao->setCurrentIndex(0);
}

std::optional<DadosGrafico::Periodo> TFrGrafico::periodo() const
{
    if (ui_->CbOpcao->value().toString() != QLatin1String("0"))
        return std::nullopt;
    return DadosGrafico::Periodo{ui_->DtIni->date(), ui_->DtFim->date()};
}

void TFrGrafico::ListarSituacao()
{
    DadosGrafico::porSituacao(QrSituacao, periodo());
    graficos_[Situacao]->preencher(QrSituacao);
}

void TFrGrafico::ListarMeses()
{
    listarMeses(MesValores);
}

void TFrGrafico::ListarMesesQtd()
{
    listarMeses(MesQtd);
}

void TFrGrafico::listarMeses(Qual qual)
{
    Query& q = qual == MesValores ? QrMes : QrMesQtd;
    bool ok = false;
    int escolhida = ui_->CbSituacao->value().toInt(&ok);
    if (!ok)
        escolhida = 0;
    QString titulo = QStringLiteral("Cheques por Mês");
    int sit1 = escolhida, sit2 = escolhida;
    if (escolhida == sitMenos1_) {
        sit1 = sitMenos1_;
        sit2 = sitMaior_;
    } else {
        titulo += QStringLiteral(" - ") + ui_->CbSituacao->currentText();
    }
    DadosGrafico::porMes(q, qual == MesValores ? DadosGrafico::Total::Valores : DadosGrafico::Total::Quantidade, periodo(),
                         sit1, sit2);
    graficos_[size_t(qual)]->chart->setTitle(titulo);
    graficos_[size_t(qual)]->preencher(q);
}

void TFrGrafico::SalvarImagem(Qual q)
{
    QString arquivo = Dialogs::saveFile(QStringLiteral("Salvar Gráfico"), QString(), QStringLiteral("Bitmaps (*.bmp)"));
    if (arquivo.isEmpty())
        return;
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".bmp");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!grafico(q)->grab().toImage().save(&buffer, "BMP")) {
        Dialogs::messageDlg(ArquivoSeguro::mensagemErro(arquivo, QStringLiteral("a imagem não pôde ser gerada")), Dlg::Critical);
        return;
    }
    const ArquivoSeguro::Resultado r = ArquivoSeguro::gravar(arquivo, bytes);
    if (!r)
        Dialogs::messageDlg(r.mensagem(), Dlg::Critical);
}

void TFrGrafico::Imprimir(Qual q)
{
    report::output().printPicture(grafico(q)->grab().toImage(), graficos_[size_t(q)]->chart->title());
}
