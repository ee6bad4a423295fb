// The filters of the search forms as data: one table of cases per kind (the
// order of the cheque search's caption texts is tried with that search).

#include "EntradaFiltro.h"
#include "base/Currency.h"
#include "base/FiltroPesquisa.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace FiltroPesquisa;

namespace {

const QDate Hoje(2024, 5, 20);

struct Caso {
    const char* nome;
    Filtro filtro;
    QMap<QString, Entrada> entradas;
    QString where;         // expected
    QString parametros;    // "name=value;..." (dates yyyy-MM-dd, amounts plain)
    QString legenda;       // expected, after "R"
};

QString mostra(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().toString(Qt::ISODate);
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toPlainString();
    return v.toString();
}

using EntradaFiltro::combo;
using EntradaFiltro::texto;

class Filtros : public ::testing::TestWithParam<Caso> {};

TEST_P(Filtros, WhereParametersAndCaption)
{
    const Caso& c = GetParam();
    Condicoes r = montar({c.filtro}, [&](const QString& nome) { return c.entradas.value(nome); }, QStringLiteral("R"),
                         Hoje);
    EXPECT_EQ(r.where(), c.where);
    QStringList ps;
    for (const auto& [n, v] : r.parametros)
        ps << n + QLatin1Char('=') + mostra(v);
    EXPECT_EQ(ps.join(QLatin1Char(';')), c.parametros);
    EXPECT_EQ(r.legenda, QStringLiteral("R") + c.legenda);
}

const QString CpfVazio = QStringLiteral("   .   .   -  ");

const Caso Casos[] = {
    // text contained: the untrimmed text between "%", the caption trimmed
    {"ContemVazio", Filtro::contem("E", "T.Nome", "p", " do titular "), {{"E", texto("")}}, "", "", ""},
    {"ContemSoBrancos", Filtro::contem("E", "T.Nome", "p", " do titular "), {{"E", texto("   ")}}, "", "", ""},
    {"ContemPreenchido", Filtro::contem("E", "T.Nome", "p", " do titular "), {{"E", texto(" silva ")}},
     "T.Nome LIKE :p", "p=% silva %", " do titular silva"},
    // equality on the text as typed: blanks alone count as filled
    {"IgualVazio", Filtro::igual("E", "T.Banco", "b", " Banco Nro "), {{"E", texto("")}}, "", "", ""},
    {"IgualPreenchido", Filtro::igual("E", "T.Banco", "b", " Banco Nro "), {{"E", texto("001 ")}}, "T.Banco = :b",
     "b=001 ", " Banco Nro 001"},
    {"IgualBrancos", Filtro::igual("E", "T.Banco", "b", " Banco Nro "), {{"E", texto(" ")}}, "T.Banco = :b", "b= ",
     " Banco Nro "},
    // masked CPF: the empty mask adds nothing; a part typed is compared as typed
    {"MascaraVazia", Filtro::mascara("M", "T.CPF", "c", " do CPF ", CpfVazio), {{"M", texto(CpfVazio)}}, "", "", ""},
    {"MascaraCheia", Filtro::mascara("M", "T.CPF", "c", " do CPF ", CpfVazio), {{"M", texto("123.456.789-09")}},
     "T.CPF = :c", "c=123.456.789-09", " do CPF 123.456.789-09"},
    {"MascaraParcial", Filtro::mascara("M", "T.CPF", "c", " do CPF ", CpfVazio), {{"M", texto("123.4  .   -  ")}},
     "T.CPF = :c", "c=123.4  .   -  ", " do CPF 123.4  .   -"},
    // masked CPF stored as digits: the typed digits, the caption as shown
    {"DigitosVazio", Filtro::digitos("M", "T.CPF", "c", " do CPF ", CpfVazio), {{"M", texto(CpfVazio)}}, "", "", ""},
    {"DigitosCheio", Filtro::digitos("M", "T.CPF", "c", " do CPF ", CpfVazio), {{"M", texto("123.456.789-09")}},
     "T.CPF = :c", "c=12345678909", " do CPF 123.456.789-09"},
    {"DigitosParcial", Filtro::digitos("M", "T.CPF", "c", " do CPF ", CpfVazio), {{"M", texto("123.4  .   -  ")}},
     "T.CPF = :c", "c=1234", " do CPF 123.4  .   -"},
    // a date range: both ends or nothing; a text that is no date counts as today
    {"DatasUmaPonta", Filtro::datas("A", "B", "T.Vencimento", "d1", "d2", " com Vencimento entre "),
     {{"A", texto("01/05/2024")}, {"B", texto("  /  /    ")}}, "", "", ""},
    {"DatasOutraPonta", Filtro::datas("A", "B", "T.Vencimento", "d1", "d2", " com Vencimento entre "),
     {{"A", texto("  /  /    ")}, {"B", texto("31/05/2024")}}, "", "", ""},
    {"DatasCheias", Filtro::datas("A", "B", "T.Vencimento", "d1", "d2", " com Vencimento entre "),
     {{"A", texto("01/05/2024")}, {"B", texto("31/05/2024")}}, "(T.Vencimento >= :d1 AND T.Vencimento <= :d2)",
     "d1=2024-05-01;d2=2024-05-31", " com Vencimento entre 01/05/2024 e 31/05/2024"},
    {"DataInvalidaEHoje", Filtro::datas("A", "B", "T.Vencimento", "d1", "d2", " com Vencimento entre "),
     {{"A", texto("31/02/2024")}, {"B", texto("31/05/2024")}}, "(T.Vencimento >= :d1 AND T.Vencimento <= :d2)",
     "d1=2024-05-20;d2=2024-05-31", " com Vencimento entre 31/02/2024 e 31/05/2024"},
    // a day range on a date-time column: up to the start of the day after
    {"DiasCheios", Filtro::dias("A", "B", "T.DT_CADASTRO", "d55", "d66", " com Lançamento entre "),
     {{"A", texto("01/05/2024")}, {"B", texto("31/05/2024")}}, "(T.DT_CADASTRO >= :d55 AND T.DT_CADASTRO < :d66)",
     "d55=2024-05-01;d66=2024-06-01", " com Lançamento entre 01/05/2024 e 31/05/2024"},
    {"DiasVazios", Filtro::dias("A", "B", "T.DT_CADASTRO", "d55", "d66", " com Lançamento entre "),
     {{"A", texto("")}, {"B", texto("")}}, "", "", ""},
    // amounts: 0 adds nothing; the caption shows pt-BR with the currency sign
    {"ValorZero", Filtro::valor("V", "T.Valor", "ValorRef", " no valor de "), {{"V", texto("0")}}, "", "", ""},
    {"ValorNegativo", Filtro::valor("V", "T.Valor", "ValorRef", " no valor de "), {{"V", texto("-5")}}, "", "", ""},
    {"ValorCento50", Filtro::valor("V", "T.Valor", "ValorRef", " no valor de "), {{"V", texto("150")}},
     "(T.Valor > :ValorRef - 0.00005 AND T.Valor < :ValorRef + 0.00005)", "ValorRef=150.0000",
     " no valor de R$ 150,00"},
    {"ValorMilhar", Filtro::valor("V", "T.Valor", "ValorRef", " no valor de "), {{"V", texto("1.234,5")}},
     "(T.Valor > :ValorRef - 0.00005 AND T.Valor < :ValorRef + 0.00005)", "ValorRef=1234.5000",
     " no valor de R$ 1.234,50"},
    // combos: "0" and no item chosen add nothing
    {"ComboTodas", Filtro::combo("C", "T.cod_sit", "s", " Situação: "), {{"C", combo("Todas", "0")}}, "", "", ""},
    {"ComboSemItem", Filtro::combo("C", "T.cod_sit", "s", " Situação: "), {{"C", combo("", QVariant())}}, "", "",
     ""},
    {"ComboEscolhido", Filtro::combo("C", "T.cod_sit", "s", " Situação: "), {{"C", combo(" Em Aberto ", "3")}},
     "T.cod_sit = :s", "s=3", " Situação: Em Aberto"},
    {"ComboTodosN", Filtro::combo("C", "T.IN_PAGO", "p", " Pago: ", "T"), {{"C", combo("Todos", "T")}}, "", "", ""},
    // a filter without a column of its own (the titles' half of a joint search) adds its caption only
    {"SoLegenda", Filtro::igual("E", "", "a", " Agência Nro "), {{"E", texto("0012")}}, "", "", " Agência Nro 0012"},
};

INSTANTIATE_TEST_SUITE_P(Tipos, Filtros, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

} // namespace
