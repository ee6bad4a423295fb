/*
 * Fills a bar chart on a shown page, paints it and checks the texts that come out. One
 * parameterised test runs the same steps for a table of bar counts, label lengths, number masks
 * and page sizes. A second test fills a chart, empties it and looks at what is left. Both go
 * through the page's layout, then preencher() and imagem().
 */
#include "TextosGrafico.h"
#include "base/ui/GraficoBarras.h"

#include <QChart>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// One run of the parameterised test. The name becomes the suffix of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct Caso {
    const char* nome;
    int barras;
    bool situacoes;   // long situation names instead of months
    const char* mascara;
    QSize tamanho;
};

// Months run on into the next year: bar 12 gets "2025-1", from 2024 + 12 / 12 and 12 % 12 + 1.
std::vector<std::pair<QString, Currency>> linhas(const Caso& c)
{
    // The amounts repeat every ten bars. Bar 0 is 98765.43, bar 1 is 36419.83, and bar 9 falls
    // below zero: 98765.43 - 49382.4 - 50000 = -616.97.
    std::vector<std::pair<QString, Currency>> r;
    for (int i = 0; i < c.barras; ++i) {
        const QString rotulo = c.situacoes ? QStringLiteral("Devolvido pela %1ª vez e aguardando o cliente").arg(i + 1)
                                           : QStringLiteral("%1-%2").arg(2024 + i / 12).arg(i % 12 + 1);
        // unequal heights, neighbours of about the same size as well as far apart
        r.emplace_back(rotulo, Currency::fromDouble(98765.43 - (i % 5) * 12345.6 - (i % 2) * 50000));
    }
    return r;
}

class GraficoBarrasTextos : public ::testing::TestWithParam<Caso> {};

TEST_P(GraficoBarrasTextos, EveryTextIsWholeAndApart)
{
    const Caso& c = GetParam();
    QWidget pagina;
    pagina.setLayout(new QVBoxLayout);
    pagina.layout()->setContentsMargins(0, 0, 0, 0);
    GraficoBarras g(&pagina, QStringLiteral("Grafico"),
                    {QStringLiteral("Cheques por Mês - Devolvido"), QStringLiteral("Valores"), QStringLiteral("R$ #,##0.###"),
                     QStringLiteral("Ano-Mês"), QStringLiteral("Por Mês"), QString::fromLatin1(c.mascara)});
    pagina.resize(c.tamanho);
    pagina.show();
    g.preencher(linhas(c));
    const QImage imagem = g.imagem();
    // The picture is measured in device pixels: a chart of 900 by 480 at a ratio of 2 must give
    // 1800 by 960.
    EXPECT_EQ(imagem.size(), g.size() * g.devicePixelRatio());

    QStringList esperados{QStringLiteral("Cheques por Mês - Devolvido"), QStringLiteral("Valores"), QStringLiteral("Ano-Mês")};
    // Labels and values are taken from the chart itself, so this checks that they are drawn whole,
    // not how they are worded.
    for (const GraficoBarras::Barra& b : g.barras())
        esperados << b.rotulo << b.texto << b.rotulo + QStringLiteral(": ") + b.texto;
    esperados << g.rotulosEixo();
    textosInteiros(g, esperados);
}

const QSize tela(900, 480);          // the chart on the form at its size
const QSize pequeno(700, 420);       // the chart's smallest size
const char* const reais = "R$ #,##0.00#";

INSTANTIATE_TEST_SUITE_P(Tamanhos, GraficoBarrasTextos,
                         ::testing::Values(Caso{"UmMes", 1, false, reais, tela}, Caso{"DozeMeses", 12, false, reais, tela},
                                           Caso{"VinteESeisMeses", 26, false, reais, tela},
                                           Caso{"QuarentaMeses", 40, false, reais, tela},
                                           Caso{"Quantidades", 26, false, "#,##0.#", tela},
                                           Caso{"SituacoesLongas", 8, true, reais, tela},
                                           Caso{"UmaSituacaoLonga", 1, true, reais, tela},
                                           Caso{"VinteESeisMesesPequeno", 26, false, reais, pequeno},
                                           Caso{"SituacoesLongasPequeno", 8, true, reais, pequeno}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(GraficoBarras, EmptyingLeavesNoTextButTheTitle)
{
    QWidget pagina;
    pagina.setLayout(new QVBoxLayout);
    GraficoBarras g(&pagina, QStringLiteral("Grafico"),
                    {QStringLiteral("Cheques por Situação"), QStringLiteral("Valores"), QStringLiteral("R$ #,##0.###"),
                     QStringLiteral("Situação"), QStringLiteral("Por Situação"), QStringLiteral("R$ #,##0.00#")});
    pagina.resize(tela);
    pagina.show();
    g.preencher({{QStringLiteral("Pendente"), Currency::fromDouble(10)}});
    g.limpar();
    // The returned picture is dropped here; the texts are read from the chart afterwards.
    g.imagem();
    QStringList textos;
    for (const TextoDesenhado& t : textosDesenhados(g))
        textos << t.texto;
    EXPECT_EQ(textos, QStringList{"Cheques por Situação"});
    EXPECT_TRUE(g.barras().empty());
    // The margins must be those of a newly built chart, with nothing kept from the bar that was
    // there.
    EXPECT_EQ(g.chart()->margins(), QChart().margins());
}

} // namespace
