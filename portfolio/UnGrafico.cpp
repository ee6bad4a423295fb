/*
 * Turns the rows of three queries into three bar charts, which a pop-up menu can save as a bitmap
 * or print. The constructor builds the charts in the order of Qual, because the enum value is used
 * as the index into graficos_ from then on. Showing the form empties the charts and reloads the
 * situations, and BuListar then runs the queries. The two monthly charts share listarMeses, which
 * depends on the bounds that MostrarSitucoes stored when it filled CbSituacao.
 */
#include "portfolio/UnGrafico.h"

#include "base/ArquivoSeguro.h"
#include "base/Clock.h"
#include "base/Formats.h"
#include "base/report/ReportOutput.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/GraficoBarras.h"
#include "base/ui/PopupMenu.h"
#include "core/RotData.h"
#include "core/UnDm.h"
#include "portfolio/DadosGrafico.h"
#include "portfolio/RelatorioCheques.h"
#include "ui_UnGrafico.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QImage>

namespace {

// each row's label (first column) and Total
void preencher(GraficoBarras* g, Query& q)
{
    std::vector<std::pair<QString, Currency>> linhas;
    // The loop starts with first(), so the result is read from its top whatever row the query
    // stood on. Without rows the list stays empty and the chart is given no bars.
    for (q.first(); !q.eof(); q.next())
        linhas.emplace_back(q.field(0).asString(), q.field(QStringLiteral("Total")).asCurrency());
    g->preencher(linhas);
}

} // namespace

TFrGrafico::TFrGrafico(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrGrafico>()), QrSituacao(&DM->ADOConnection1), QrMes(&DM->ADOConnection1),
      QrMesQtd(&DM->ADOConnection1), QrListaSituacao(&DM->ADOConnection1)
{
    ui_->setupUi(this);
    ui_->CbOpcao->addValue(QStringLiteral("Data e Situação"), QStringLiteral("0"));
    ui_->CbOpcao->addValue(QStringLiteral("Situação"), QStringLiteral("1"));
    const QString valores = QStringLiteral("Valores"), reais = QStringLiteral("R$ #,##0.###");
    // The order of these three push_back calls must stay that of Qual: Situacao is 0, MesValores 1
    // and MesQtd 2. Swapping two of them would send a query's rows to the wrong chart.
    graficos_.push_back(new GraficoBarras(ui_->TsSituacao, QStringLiteral("DBChSituacao"),
                                          {QStringLiteral("Cheques por Situação"), valores, reais, QStringLiteral("Situação"),
                                           QStringLiteral("Por Situação"), QStringLiteral("R$ #,##0.00#")}));
    graficos_.push_back(new GraficoBarras(ui_->TsMesValores, QStringLiteral("DBChMesValores"),
                                          {QStringLiteral("Cheques por Mês"), valores, reais, QStringLiteral("Ano-Mês"),
                                           QStringLiteral("Por Mês"), QStringLiteral("R$ #,##0.00#")}));
    graficos_.push_back(new GraficoBarras(ui_->TsMesQtd, QStringLiteral("DBChMesQtd"),
                                          {QStringLiteral("Cheques por Mês"), QStringLiteral("Quantidade de Cheques"),
                                           QStringLiteral("#,##0"), QStringLiteral("Ano-Mês"), QStringLiteral("Por Mês"),
                                           QStringLiteral("#,##0.#")}));
    // The object names count from 1 and Qual from 0, so i = 0 gives PopupMenu1 for Situacao. The
    // lambdas copy qual, since the variable is gone when a menu item is chosen.
    for (int i = 0; i < 3; ++i) {
        const Qual qual = Qual(i);
        auto* menu = new PopupMenu(this, QStringLiteral("PopupMenu%1").arg(i + 1));
        menu->addItem(QStringLiteral("SalvarImagem%1").arg(i + 1), QStringLiteral("Salvar Gráfico como Imagem"), QKeySequence(),
                      [this, qual] { Application::guarded([&] { SalvarImagem(qual); }); });
        menu->addItem(QStringLiteral("Imprimir%1").arg(i + 1), QStringLiteral("Imprimir"), QKeySequence(),
                      [this, qual] { Application::guarded([&] { Imprimir(qual); }); });
        menu->attach(graficos_[size_t(i)]);
    }
    installConventions();
    connect(ui_->BuListar, &QPushButton::clicked, this, [this] {
        // One guard covers the three listings, so an exception in the first leaves the other two
        // charts as they were.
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

// Defined here because unique_ptr needs the complete Ui::TFrGrafico to delete it, and the header
// only declares that class.
TFrGrafico::~TFrGrafico() = default;

QChartView* TFrGrafico::grafico(Qual q) const
{
    return graficos_[size_t(q)];
}

std::vector<TFrGrafico::Barra> TFrGrafico::barras(Qual q) const
{
    return graficos_[size_t(q)]->barras();
}

QStringList TFrGrafico::rotulosEixo(Qual q) const
{
    return graficos_[size_t(q)]->rotulosEixo();
}

// Resets the charts and both filters at every showing. The period is left alone, as the
// constructor sets it.
void TFrGrafico::FormShow()
{
    for (Query* q : {&QrSituacao, &QrMes, &QrMesQtd})
        q->close();
    for (GraficoBarras* g : graficos_)
        g->limpar();
    ui_->CbOpcao->setValue(QStringLiteral("0"));
    MostrarSitucoes();
}

void TFrGrafico::MostrarSitucoes()
{
    Query& q = QrListaSituacao;
    // The bounds are taken out of the query's result before the same query is used again for the
    // list below.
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
    // Without a period the two date fields have no effect on the queries.
    if (ui_->CbOpcao->value().toString() != QLatin1String("0"))
        return std::nullopt;
    return DadosGrafico::Periodo{ui_->DtIni->date(), ui_->DtFim->date()};
}

void TFrGrafico::ListarSituacao()
{
    // This chart ignores CbSituacao and takes just the period.
    DadosGrafico::porSituacao(QrSituacao, periodo());
    preencher(graficos_[Situacao], QrSituacao);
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
    // A value that is not an integer, as with nothing selected, counts as situation 0.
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
    // The title is set at every listing, so the name of a situation chosen earlier does not
    // remain. Imprimir uses it as well.
    graficos_[size_t(qual)]->chart()->setTitle(titulo);
    preencher(graficos_[size_t(qual)], q);
}

void TFrGrafico::SalvarImagem(Qual q)
{
    QString arquivo = Dialogs::saveFile(QStringLiteral("Salvar Gráfico"), QString(), QStringLiteral("Bitmaps (*.bmp)"));
    if (arquivo.isEmpty())
        return;
    // A typed "grafico" becomes "grafico.bmp"; a name that already has a suffix is kept.
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".bmp");
    // The picture is encoded in memory first, so a failure to encode it is reported before the
    // chosen file is touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!graficos_[size_t(q)]->imagem().save(&buffer, "BMP")) {
        Dialogs::messageDlg(ArquivoSeguro::mensagemErro(arquivo, QStringLiteral("a imagem não pôde ser gerada")), Dlg::Critical);
        return;
    }
    const ArquivoSeguro::Resultado r = ArquivoSeguro::gravar(arquivo, bytes);
    if (!r)
        Dialogs::messageDlg(r.mensagem(), Dlg::Critical);
}

void TFrGrafico::Imprimir(Qual q)
{
    report::output().printPicture(graficos_[size_t(q)]->imagem(), graficos_[size_t(q)]->chart()->title());
}
