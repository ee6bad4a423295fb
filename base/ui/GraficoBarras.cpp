#include "base/ui/GraficoBarras.h"

#include "base/Formats.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLayout>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QResizeEvent>
#include <QStackedBarSeries>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr double menorFonte = 7.0;   // points: texts shrink no further

QColor cor(size_t i)
{
    static const QColor cores[] = {QColor(214, 39, 40),   QColor(31, 119, 180), QColor(44, 160, 44), QColor(255, 127, 14),
                                   QColor(148, 103, 189), QColor(140, 86, 75),  QColor(227, 119, 194), QColor(127, 127, 127),
                                   QColor(188, 189, 34),  QColor(23, 190, 207)};
    return cores[i % std::size(cores)];
}

double maiorLargura(const QFont& f, const QStringList& textos)
{
    const QFontMetricsF fm(f);
    double w = 0;
    for (const QString& t : textos)
        w = std::max(w, fm.horizontalAdvance(t));
    return w;
}

// The largest size, down to the smallest, at which `cabe` holds; the smallest otherwise.
QFont fonteQueCabe(QFont f, const std::function<bool(const QFont&)>& cabe)
{
    for (double pt = f.pointSizeF(); pt > menorFonte; pt -= 0.5) {
        f.setPointSizeF(pt);
        if (cabe(f))
            return f;
    }
    f.setPointSizeF(menorFonte);
    return f;
}

} // namespace

GraficoBarras::GraficoBarras(QWidget* parent, const QString& nome, const Textos& textos)
    : QChartView(parent), textos_(textos)
{
    setObjectName(nome);
    setChart(new QChart);
    setRenderHint(QPainter::Antialiasing);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setMinimumSize(700, 420);   // below this the texts of a year and more no longer fit
    chart()->setTitle(textos.titulo);
    chart()->legend()->hide();   // drawn below, wrapped into columns
    margens_ = chart()->margins();
    if (parent && parent->layout())
        parent->layout()->addWidget(this);
    connect(chart(), &QChart::plotAreaChanged, this, [this] { ajustar(); });
    connect(chart(), &QGraphicsWidget::geometryChanged, this, [this] { ajustar(); });
}

void GraficoBarras::limpar()
{
    for (auto* lista : {&rotulos_, &legenda_, &rotulosBase_})
        for (QGraphicsSimpleTextItem* t : *lista)
            delete t;
    for (QGraphicsRectItem* m : marcas_)
        delete m;
    rotulos_.clear();
    legenda_.clear();
    rotulosBase_.clear();
    delete tituloBase_;
    tituloBase_ = nullptr;
    marcas_.clear();
    chart()->removeAllSeries();
    for (QAbstractAxis* a : chart()->axes())
        chart()->removeAxis(a), delete a;
    serie_ = nullptr;
    base_ = nullptr;
    valores_ = nullptr;
    barras_.clear();
    eixo_.clear();
    chart()->setMargins(margens_);
}

void GraficoBarras::preencher(const std::vector<std::pair<QString, Currency>>& linhas)
{
    limpar();
    for (const auto& [rotulo, valor] : linhas)
        barras_.push_back({rotulo, valor, Formats::formatCurrency(textos_.mascaraValor, valor)});
    serie_ = new QStackedBarSeries;
    serie_->setName(textos_.serie);
    QStringList categorias;
    menor_ = maior_ = 0;
    // one set per bar, zero under the other bars: each bar its own colour
    for (size_t i = 0; i < barras_.size(); ++i) {
        auto* set = new QBarSet(barras_[i].rotulo + QStringLiteral(": ") + barras_[i].texto);
        const double v = barras_[i].valor.toDouble();
        for (size_t j = 0; j < barras_.size(); ++j)
            *set << (i == j ? v : 0.0);
        set->setColor(cor(i));
        set->setBorderColor(cor(i).darker(130));
        serie_->append(set);
        categorias << barras_[i].rotulo;
        maior_ = std::max(maior_, v);
        menor_ = std::min(menor_, v);
    }
    chart()->addSeries(serie_);
    base_ = new QBarCategoryAxis;
    base_->append(categorias);
    base_->setLabelsVisible(false);   // drawn below the bars, whole
    chart()->addAxis(base_, Qt::AlignBottom);
    serie_->attachAxis(base_);
    valores_ = new QCategoryAxis;
    valores_->setTitleText(textos_.tituloEixo);
    valores_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    topo_ = 0;
    escalar(maior_ * 1.12);
    chart()->addAxis(valores_, Qt::AlignLeft);
    serie_->attachAxis(valores_);

    const QFont f = chart()->font();
    for (size_t i = 0; i < barras_.size(); ++i) {
        auto* t = new QGraphicsSimpleTextItem(barras_[i].texto, chart());
        t->setZValue(10);
        rotulos_.push_back(t);
        auto* m = new QGraphicsRectItem(chart());
        m->setBrush(cor(i));
        m->setPen(QPen(cor(i).darker(130)));
        marcas_.push_back(m);
        auto* l = new QGraphicsSimpleTextItem(barras_[i].rotulo + QStringLiteral(": ") + barras_[i].texto, chart());
        l->setFont(f);
        legenda_.push_back(l);
        rotulosBase_.push_back(new QGraphicsSimpleTextItem(chart()));
    }
    tituloBase_ = new QGraphicsSimpleTextItem(textos_.tituloBase, chart());
    QFont negrito = f;
    negrito.setBold(true);
    tituloBase_->setFont(negrito);
    ajustar();
}

// about five steps of 1, 2 or 5 times a power of ten, from the lowest bar to at least `alvo`
void GraficoBarras::escalar(double alvo)
{
    const double alcance = std::max(alvo - menor_, 1.0);
    const double bruto = alcance / 5;
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    double passo = potencia;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (potencia * m >= bruto) {
            passo = potencia * m;
            break;
        }
    passo = std::max(passo, 1.0);
    const double inicio = std::floor(menor_ / passo) * passo;
    const double fim = std::max(std::ceil(alvo / passo) * passo, inicio + passo);
    if (fim == topo_)
        return;
    topo_ = fim;
    for (const QString& r : valores_->categoriesLabels())
        valores_->remove(r);
    eixo_.clear();
    for (double t = inicio; t <= fim + passo / 2; t += passo) {
        const QString r = Formats::formatCurrency(textos_.mascaraEixo, Currency::fromDouble(t));
        valores_->append(r, t);
        eixo_ << r;
    }
    valores_->setStartValue(inicio);
    valores_->setRange(inicio, fim);
}

void GraficoBarras::ajustar()
{
    if (ajustando_)
        return;
    ajustando_ = true;
    ajustarLegenda(ajustarBase());
    ajustarValores();
    ajustando_ = false;
}

// the legend under the chart, in as many columns of one width as the chart holds
void GraficoBarras::ajustarLegenda(double acima)
{
    if (legenda_.empty())
        return;
    const QRectF r = chart()->rect();
    const double largura = r.width() - margens_.left() - margens_.right();
    const double espaco = 14;
    QStringList textos;
    for (auto* l : legenda_)
        textos << l->text();
    // columns of one width, as many as the chart's width holds; a quarter of its height at most, smaller otherwise
    int colunas = 1, linhas = 1;
    double quadro = 0, coluna = 0, linha = 0;
    const int n = int(legenda_.size());
    const auto medir = [&](const QFont& f) {
        const QFontMetricsF fm(f);
        quadro = std::round(fm.height() * 0.8);
        coluna = quadro + 4 + maiorLargura(f, textos) + espaco;
        colunas = std::clamp(int((largura + espaco) / coluna), 1, n);
        linhas = (n + colunas - 1) / colunas;
        linha = std::ceil(fm.height()) + 3;
        return coluna - espaco <= largura && linhas * linha <= r.height() / 4;
    };
    const QFont f = fonteQueCabe(chart()->font(), medir);
    medir(f);
    const int altura = int(linhas * linha) + 6;
    QMargins m = margens_;
    m.setBottom(margens_.bottom() + altura + int(std::ceil(acima)));
    if (chart()->margins() != m)
        chart()->setMargins(m);
    const double x0 = r.left() + std::max(margens_.left() * 1.0, (r.width() - colunas * coluna + espaco) / 2);
    const double y0 = r.bottom() - margens_.bottom() - altura + 6;
    for (int i = 0; i < n; ++i) {
        const double x = x0 + (i % colunas) * coluna, y = y0 + (i / colunas) * linha;
        marcas_[size_t(i)]->setRect(x, y + (linha - 3 - quadro) / 2, quadro, quadro);
        legenda_[size_t(i)]->setFont(f);
        legenda_[size_t(i)]->setPos(x + quadro + 4, y);
    }
}

// `texto` broken at spaces into lines of at most `largura`; none when a word is wider
static QStringList quebrar(const QString& texto, const QFontMetricsF& fm, double largura)
{
    QStringList linhas;
    for (const QString& palavra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (fm.horizontalAdvance(palavra) > largura)
            return {};
        if (!linhas.isEmpty() && fm.horizontalAdvance(linhas.last() + QLatin1Char(' ') + palavra) <= largura)
            linhas.last() += QLatin1Char(' ') + palavra;
        else
            linhas << palavra;
    }
    return linhas;
}

// The bottom labels under the bars and the axis' title under them: level, broken into lines, or turned, in
// the largest size that fits between the bars and within a quarter of the chart's height. Returns their height.
double GraficoBarras::ajustarBase()
{
    if (!base_ || barras_.empty())
        return 0;
    const QRectF area = chart()->plotArea();
    const double largura = area.width() / double(barras_.size()) - 4;
    const double limite = std::max(chart()->rect().height() / 4, 40.0);
    QStringList textos;
    bool deitado = true;
    QFont f = chart()->font();
    double altura = 0;
    const auto tenta = [&](const QFont& fonte, bool ultima) {
        const QFontMetricsF fm(fonte);
        const double h = fm.height();
        textos.clear();
        // level: each label on one line, or broken at spaces into at most four
        deitado = true;
        altura = 0;
        for (const Barra& b : barras_) {
            const QStringList l = quebrar(b.rotulo, fm, largura);
            if (l.isEmpty() || l.size() > 4) {
                altura = -1;
                break;
            }
            textos << l.join(QLatin1Char('\n'));
            altura = std::max(altura, l.size() * h);
        }
        if (altura >= 0 && altura <= limite)
            return true;
        // turned: lines as long as the limit, as many as fit between the bars
        deitado = false;
        textos.clear();
        altura = 0;
        for (const Barra& b : barras_) {
            QStringList l = fm.horizontalAdvance(b.rotulo) <= limite ? QStringList{b.rotulo} : quebrar(b.rotulo, fm, limite);
            if (l.isEmpty())
                l = QStringList{b.rotulo};
            if (!ultima && l.size() * h > largura + 4)
                return false;
            textos << l.join(QLatin1Char('\n'));
            for (const QString& x : l)
                altura = std::max(altura, fm.horizontalAdvance(x));
        }
        return ultima || altura <= limite;
    };
    f = fonteQueCabe(f, [&](const QFont& x) { return tenta(x, false); });
    if (!tenta(f, false))
        tenta(f, true);
    const QFontMetricsF fm(f);
    QRectF anterior;
    for (size_t i = 0; i < rotulosBase_.size(); ++i) {
        QGraphicsSimpleTextItem* t = rotulosBase_[i];
        t->setFont(f);
        t->setText(textos[qsizetype(i)]);
        t->setRotation(deitado ? 0 : -90);
        const QSizeF s = fm.size(0, textos[qsizetype(i)]);
        const double x = chart()->mapToPosition(QPointF(double(i), valores_->min()), serie_).x();
        const double y = area.bottom() + 4;
        t->setPos(deitado ? QPointF(x - s.width() / 2, y) : QPointF(x - s.height() / 2, y + s.width()));
        // at the smallest size, one that would still touch its neighbour is left out
        const QRectF r = t->mapRectToParent(QRectF(QPointF(0, 0), s));
        const bool cabe = anterior.isNull() || !r.intersects(anterior);
        t->setVisible(cabe);
        if (cabe)
            anterior = r;
    }
    const QFontMetricsF ft(tituloBase_->font());
    const double y = area.bottom() + 4 + altura + 4;
    tituloBase_->setPos(area.center().x() - ft.horizontalAdvance(textos_.tituloBase) / 2, y);
    return altura + 8 + ft.height();
}

// the values above the bars: level, or turned, or smaller; the value axis reaches high enough for them;
// one that would still touch its neighbour is left out (the legend has every value)
void GraficoBarras::ajustarValores()
{
    if (!serie_ || barras_.empty())
        return;
    const QRectF area = chart()->plotArea();
    if (area.height() <= 0 || area.width() <= 0)
        return;
    const double largura = area.width() / double(barras_.size());
    QStringList textos;
    for (const Barra& b : barras_)
        textos << b.texto;
    QFont negrito = chart()->font();
    negrito.setBold(true);
    bool deitado = true;
    const QFont f = fonteQueCabe(negrito, [&](const QFont& f) {
        deitado = maiorLargura(f, textos) + 4 <= largura;
        return deitado || QFontMetricsF(f).height() + 2 <= largura;
    });
    const QFontMetricsF fm(f);
    const auto altura = [&](size_t i) { return (deitado ? fm.height() : fm.horizontalAdvance(textos[qsizetype(i)])) + 4; };

    // the axis' start moves with its step: settle in a few rounds
    for (int volta = 0; volta < 3; ++volta) {
        const double base = valores_->min(), topo = topo_;
        double alvo = maior_ * 1.12;
        for (size_t i = 0; i < barras_.size(); ++i) {
            const double v = barras_[i].valor.toDouble(), h = altura(i) / area.height();
            if (v > 0 && h < 0.75)
                alvo = std::max(alvo, base + (v - base) / (1 - h));
        }
        escalar(alvo);
        if (topo_ == topo)
            break;
    }

    QRectF anterior;
    for (size_t i = 0; i < rotulos_.size(); ++i) {
        QGraphicsSimpleTextItem* t = rotulos_[i];
        t->setFont(f);
        t->setRotation(deitado ? 0 : -90);
        const QPointF topo = chart()->mapToPosition(QPointF(double(i), std::max(barras_[i].valor.toDouble(), 0.0)), serie_);
        const double w = fm.horizontalAdvance(textos[qsizetype(i)]), h = fm.height();
        t->setPos(deitado ? QPointF(topo.x() - w / 2, topo.y() - h - 2) : QPointF(topo.x() - h / 2, topo.y() - 2));
        const QRectF r = t->mapRectToParent(t->boundingRect());
        const bool cabe = r.top() >= area.top() && (anterior.isNull() || !r.intersects(anterior));
        t->setVisible(cabe);
        if (cabe)
            anterior = r;
    }
}

QImage GraficoBarras::imagem()
{
    // a page not shown yet still owes its resize and its chart's layout
    if (testAttribute(Qt::WA_PendingResizeEvent) || chart()->size() != QSizeF(viewport()->size())) {
        QResizeEvent e(size(), size());
        QCoreApplication::sendEvent(this, &e);
    }
    for (int i = 0; i < 4; ++i) {
        if (chart()->layout())
            chart()->layout()->activate();
        ajustar();
    }
    return grab().toImage();
}
