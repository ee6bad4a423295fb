/*
 * Checks the chart form by listing cheques under different filters and comparing the bars, titles
 * and axis labels of its three charts: one by situation, and two by month with values and with
 * quantities. The fixture's listar does the whole round of setting the filters, listing and
 * copying the results out, and an optional callback reaches the form while it is still open. Later
 * tests save a chart as a bitmap, print it, and check that no text is cut when there are many
 * bars.
 */
#include "ChequesRelatorio.h"
#include "FusoHorario.h"
#include "TextosGrafico.h"
#include "base/ui/GraficoBarras.h"
#include "base/ui/ValueCombo.h"
#include "portfolio/UnGrafico.h"

#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using Drive::child;

// Adds the chart form's round to the shared report fixture, whose seeded cheques give the amounts
// expected below. The results stay in the fixture after the form closes, and each call to listar
// overwrites them.
class Grafico : public ChequesRelatorio {
protected:
    // shows the form, sets the filters and lists; `depois` runs on the form before it closes
    void listar(const QString& situacao, const QString& opcao, const QDate& ini, const QDate& fim,
                const std::function<void(TFrGrafico&)>& depois = {})
    {
        // Queued before showModal, which blocks until the form closes. The lambda captures the
        // arguments by reference; that holds because it runs before listar returns.
        forms.then<TFrGrafico>([&](TFrGrafico& f) {
            child<QDateEdit>(&f, "DtIni")->setDate(ini);
            child<QDateEdit>(&f, "DtFim")->setDate(fim);
            auto* sit = child<ValueCombo>(&f, "CbSituacao");
            sit->setCurrentIndex(sit->findText(situacao));
            // The option "0" restricts the cheques to the period and "1" charts them whatever
            // their date.
            child<ValueCombo>(&f, "CbOpcao")->setValue(opcao);
            Drive::click(child<QPushButton>(&f, "BuListar"));
            // Read after the click, since the listing is what fills the bars and sets the titles.
            for (auto q : {TFrGrafico::Situacao, TFrGrafico::MesValores, TFrGrafico::MesQtd}) {
                barras[q] = texto(f.barras(q));
                titulos[q] = f.grafico(q)->chart()->title();
            }
            if (depois)
                depois(f);
        });
        Forms::showModal(Forms::get<TFrGrafico>());
    }
    // Flattens the bars into one line in chart order, such as "Pendente=R$ 100,00 Recebido=R$
    // 200,50", so that one comparison covers labels, amounts and sorting. A chart without bars
    // gives an empty string.
    static QString texto(const std::vector<TFrGrafico::Barra>& b)
    {
        QStringList r;
        for (const auto& x : b)
            r << x.rotulo + QLatin1Char('=') + x.texto;
        return r.join(QLatin1Char(' '));
    }
    // Indexed by the chart enumerators of the form, so their values have to stay within 0 to 2.
    QString barras[3], titulos[3];
};

TEST_F(Grafico, ThePeriodIsSetOnceAndShowingEmptiesTheChartsAndResetsTheFilters)
{
    QString ini, fim, sit, opcao, valorTodos;
    int series = -1;
    forms.then<TFrGrafico>([&](TFrGrafico& f) {
        ini = child<QDateEdit>(&f, "DtIni")->text();
        fim = child<QDateEdit>(&f, "DtFim")->text();
        // This date has to survive the closing of the form, unlike the option set below, which has
        // to be reset at the next showing.
        child<QDateEdit>(&f, "DtIni")->setDate(QDate(2024, 6, 1));
        Drive::click(child<QPushButton>(&f, "BuListar"));
        // Changed after the listing, so that the "0" found at the second showing can only come
        // from a reset.
        child<ValueCombo>(&f, "CbOpcao")->setValue(QStringLiteral("1"));
    });
    Forms::showModal(Forms::get<TFrGrafico>());
    EXPECT_EQ(ini, "01/01/2025");
    EXPECT_EQ(fim, "10/01/2025");
    forms.then<TFrGrafico>([&](TFrGrafico& f) {
        ini = child<QDateEdit>(&f, "DtIni")->text();
        sit = child<ValueCombo>(&f, "CbSituacao")->currentText();
        valorTodos = child<ValueCombo>(&f, "CbSituacao")->value().toString();
        opcao = child<ValueCombo>(&f, "CbOpcao")->value().toString();
        // The first showing did list, so zero series here means that showing the form again
        // emptied the chart.
        series = int(f.grafico(TFrGrafico::Situacao)->chart()->series().size());
    });
    Forms::showModal(Forms::get<TFrGrafico>());
    EXPECT_EQ(ini, "01/06/2024");   // kept
    EXPECT_EQ(sit, "Todos");
    EXPECT_EQ(valorTodos, "0");     // the smallest code less one
    EXPECT_EQ(opcao, "0");
    EXPECT_EQ(series, 0);
}

TEST_F(Grafico, TodosChartsEveryChequeWithASituationPerSituationAndPerMonth)
{
    listar(QStringLiteral("Todos"), QStringLiteral("0"), QDate(2025, 1, 1), QDate(2026, 12, 31));
    // The two groupings cover the same cheques, so their sums agree: 50 + 800 + 270,50 + 80 by
    // situation and 600,50 + 400 + 80 + 50 + 70 by month are both 1.200,50.
    EXPECT_EQ(barras[TFrGrafico::Situacao],
              "Devolvido=R$ 50,00 Pendente=R$ 800,00 Recebido=R$ 270,50 Substituído=R$ 80,00");
    // Months sort by date and carry no leading zero, and a month without cheques gets no bar:
    // after 2025-3 comes 2026-1.
    EXPECT_EQ(barras[TFrGrafico::MesValores],
              "2025-1=R$ 600,50 2025-2=R$ 400,00 2025-3=R$ 80,00 2026-1=R$ 50,00 2026-3=R$ 70,00");
    EXPECT_EQ(barras[TFrGrafico::MesQtd], "2025-1=3 2025-2=1 2025-3=1 2026-1=1 2026-3=1");
    EXPECT_EQ(titulos[TFrGrafico::Situacao], "Cheques por Situação");
    EXPECT_EQ(titulos[TFrGrafico::MesValores], "Cheques por Mês");
    EXPECT_EQ(titulos[TFrGrafico::MesQtd], "Cheques por Mês");
}

TEST_F(Grafico, ASituationFiltersTheMonthChartsAndNamesThemButNotTheSituationChart)
{
    QStringList eixo;
    int barrasNaSerie = 0;
    // The axis and the legend belong to the live chart, so they are read in the callback and not
    // after the form has closed.
    listar(QStringLiteral("Pendente"), QStringLiteral("0"), QDate(2025, 1, 1), QDate(2026, 12, 31), [&](TFrGrafico& f) {
        eixo = f.rotulosEixo(TFrGrafico::MesValores);
        barrasNaSerie = int(f.grafico(TFrGrafico::MesValores)->chart()->legend()->markers().size());
    });
    // The two months add up to the R$ 800,00 of the "Pendente" bar in the situation chart, which
    // keeps its other bars in spite of the filter.
    EXPECT_EQ(barras[TFrGrafico::MesValores], "2025-1=R$ 400,00 2025-2=R$ 400,00");
    EXPECT_EQ(barras[TFrGrafico::MesQtd], "2025-1=2 2025-2=1");
    EXPECT_EQ(titulos[TFrGrafico::MesValores], "Cheques por Mês - Pendente");
    EXPECT_EQ(titulos[TFrGrafico::MesQtd], "Cheques por Mês - Pendente");
    EXPECT_EQ(barras[TFrGrafico::Situacao], "Devolvido=R$ 50,00 Pendente=R$ 800,00 Recebido=R$ 270,50 Substituído=R$ 80,00");
    EXPECT_EQ(barrasNaSerie, 2);   // the legend: one entry per bar
    ASSERT_FALSE(eixo.isEmpty());
    EXPECT_EQ(eixo.first(), "R$ 0");
    EXPECT_TRUE(eixo.contains("R$ 100"));
    // "Todos" again: the titles come back
    listar(QStringLiteral("Todos"), QStringLiteral("0"), QDate(2025, 1, 1), QDate(2026, 12, 31));
    EXPECT_EQ(titulos[TFrGrafico::MesValores], "Cheques por Mês");
    EXPECT_EQ(titulos[TFrGrafico::MesQtd], "Cheques por Mês");
}

TEST_F(Grafico, FilterOneChartsEveryDateAndAnEmptyPeriodGivesEmptyCharts)
{
    // A period of a single day: both ends count, so the cheques due on the 10th are still charted.
    listar(QStringLiteral("Todos"), QStringLiteral("0"), QDate(2025, 1, 10), QDate(2025, 1, 10));
    EXPECT_EQ(barras[TFrGrafico::Situacao], "Pendente=R$ 100,00 Recebido=R$ 200,50");
    listar(QStringLiteral("Recebido"), QStringLiteral("1"), QDate(2025, 1, 10), QDate(2025, 1, 10));
    EXPECT_EQ(barras[TFrGrafico::Situacao], "Devolvido=R$ 50,00 Pendente=R$ 800,00 Recebido=R$ 270,50 Substituído=R$ 80,00");
    // The dates are ignored but the situation is not: only received cheques remain, and 200,50 +
    // 70 is the "Recebido" bar of 270,50.
    EXPECT_EQ(barras[TFrGrafico::MesValores], "2025-1=R$ 200,50 2026-3=R$ 70,00");
    listar(QStringLiteral("Todos"), QStringLiteral("0"), QDate(2030, 1, 1), QDate(2030, 1, 31));
    for (const QString& b : barras)
        EXPECT_TRUE(b.isEmpty());
    // A listing without cheques just leaves the charts empty and raises no message.
    EXPECT_TRUE(env.dialogs.messages.empty());
}

TEST_F(Grafico, APopupSavesTheChartAsABitmapAndPrintsItOnOnePage)
{
    QTemporaryDir dir;
    // The name is given without an extension; the file looked for below is "grafico.bmp", so
    // saving has to add it.
    env.dialogs.answerFile(dir.filePath("grafico"));
    listar(QStringLiteral("Todos"), QStringLiteral("0"), QDate(2025, 1, 1), QDate(2026, 12, 31), [&](TFrGrafico& f) {
        f.resize(900, 600);
        f.SalvarImagem(TFrGrafico::MesValores);
        f.Imprimir(TFrGrafico::Situacao);
    });
    ASSERT_EQ(env.dialogs.files.size(), 1u);
    EXPECT_EQ(env.dialogs.files[0].caption, "Salvar Gráfico");
    EXPECT_EQ(env.dialogs.files[0].filter, "Bitmaps (*.bmp)");
    QFile bmp(dir.filePath("grafico.bmp"));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    // The two letters every Windows bitmap starts with. Loading the file as an image afterwards
    // shows that the rest of it is whole too.
    EXPECT_EQ(bmp.read(2), "BM");
    bmp.close();
    QImage lida(dir.filePath("grafico.bmp"));
    EXPECT_FALSE(lida.isNull());
    ASSERT_EQ(env.reports.printed.size(), 1u);
    EXPECT_EQ(env.reports.printed[0].settings.documentName, "Cheques por Situação");
    EXPECT_EQ(env.reports.printed[0].pages, 1);
    EXPECT_GT(QFile(env.reports.printed[0].pdf).size(), 0);
    // a cancelled save writes nothing
    env.dialogs.answerFile(QString());
    listar(QStringLiteral("Todos"), QStringLiteral("0"), QDate(2025, 1, 1), QDate(2026, 12, 31),
           [&](TFrGrafico& f) { f.SalvarImagem(TFrGrafico::MesQtd); });
    // The file is the one from the first save, so the cancelled one added nothing to the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"grafico.bmp"});
}

TEST_F(Grafico, TwentySixMonthsAndALongSituationKeepEveryTextWholeOnTheFormItsPictureAndItsPrint)
{
    env.exec("INSERT INTO SITCHEQUE (COD_SIT, DESC_SIT) VALUES (9, 'Devolvido pela segunda vez e aguardando o cliente')");
    // One cheque a month from January 2027 to February 2029, which gives 26 bars. The amounts
    // cycle through one to seven times 12345,67, so they run from 12.345,67 up to 86.419,69 and
    // the bars differ in height and in width of text.
    for (int i = 0; i < 26; ++i)
        env.exec(QStringLiteral("INSERT INTO Cheque (id, Banco, Agencia, Conta, Cheque, Emissao, Vencimento, Valor, Nome, cod_sit) "
                                "VALUES (%1, '001', '0101', '12345', '%1', '2024-12-01 00:00:00', '%2', %3, 'Zé', 9)")
                     .arg(100 + i)
                     .arg(QDate(2027, 1, 1).addMonths(i).toString(QStringLiteral("yyyy-MM-dd 00:00:00")))
                     .arg(12345.67 * (i % 7 + 1)));
    QTemporaryDir dir;
    env.dialogs.answerFile(dir.filePath("grafico.bmp"));
    size_t meses = 0;
    QSize tamanho;
    listar(QStringLiteral("Todos"), QStringLiteral("0"), QDate(2027, 1, 1), QDate(2029, 2, 28), [&](TFrGrafico& f) {
        f.resize(900, 600);
        meses = f.barras(TFrGrafico::MesValores).size();
        for (auto q : {TFrGrafico::Situacao, TFrGrafico::MesValores, TFrGrafico::MesQtd}) {
            // Brings the chart's own page to the front before its texts are measured; the pages
            // stand in the order of the enumerators.
            child<QTabWidget>(&f, "PageControl1")->setCurrentIndex(int(q));
            auto* g = static_cast<GraficoBarras*>(f.grafico(q));
            g->imagem();
            // Everything that must be readable: the title, then for each bar its label, its amount
            // and the two joined as "label: amount". The axis labels are added in the call below.
            QStringList esperados{g->chart()->title()};
            for (const auto& b : f.barras(q))
                esperados << b.rotulo << b.texto << b.rotulo + QStringLiteral(": ") + b.texto;
            SCOPED_TRACE(esperados.first().toStdString());
            textosInteiros(*g, esperados + f.rotulosEixo(q));
        }
        // Taken while the form is open and at its final size, for comparison with the saved
        // picture, which must match the chart on screen pixel for pixel in size.
        tamanho = f.grafico(TFrGrafico::MesValores)->size();
        f.SalvarImagem(TFrGrafico::MesValores);
        f.Imprimir(TFrGrafico::MesValores);
    });
    EXPECT_EQ(meses, 26u);
    EXPECT_EQ(QImage(dir.filePath("grafico.bmp")).size(), tamanho);
    ASSERT_EQ(env.reports.printed.size(), 1u);
    EXPECT_EQ(env.reports.printed[0].pages, 1);
}

TEST_F(Grafico, ThePeriodStartsOnTheFirstOfTheMonthWhereSummerTimeSkipsMidnight)
{
    // In this zone summer time began on 4 November 2018 by going from 00:00 straight to 01:00, so
    // that day has no midnight.
    FusoHorario fuso("America/Sao_Paulo");
    relogio.set(QDate(2018, 11, 4), QTime(10, 0));
    // The due date is stored at the very midnight the zone skips. The cheque must still be found
    // on the last day of the period and be charted in 2018-11 with its R$ 100,00.
    env.exec("UPDATE Cheque SET Vencimento = '2018-11-04 00:00:00' WHERE id = 1");
    QString ini;
    listar(QStringLiteral("Todos"), QStringLiteral("0"), QDate(2018, 11, 1), QDate(2018, 11, 4));
    forms.then<TFrGrafico>([&](TFrGrafico& f) { ini = child<QDateEdit>(&f, "DtIni")->text(); });
    Forms::showModal(Forms::get<TFrGrafico>());
    EXPECT_EQ(ini, "01/11/2018");
    EXPECT_EQ(barras[TFrGrafico::MesValores], "2018-11=R$ 100,00");
}

} // namespace
