// The series of instalments both assistants generate.

#include "FusoHorario.h"
#include "portfolio/SerieParcelas.h"

#include <gtest/gtest.h>

namespace {

// Takes day, month, year, the reverse of QDate's own order, so the table reads d(31, 1, 2025).
QDate d(int dia, int mes, int ano)
{
    return QDate(ano, mes, dia);
}

// The three vectors run in parallel, one element per expected line. They must have equal lengths:
// confere checks the size of datas and then uses the same index for all three.
struct Caso {
    const char* nome;
    SerieParcelas::Pedido pedido;
    std::vector<int> ordens;
    std::vector<qint64> numeros;
    std::vector<QDate> datas;
};

SerieParcelas::Pedido pedido(qint64 numero, const QDate& base, int n, const char* intervalo, int dias, int primeira)
{
    SerieParcelas::Pedido p;
    p.primeiroNumero = numero;
    p.valor = Currency::parse(QStringLiteral("100"));
    p.base = base;
    p.total = n;
    p.intervalo = QString::fromLatin1(intervalo);
    p.dias = dias;
    p.primeiraOrdem = primeira;
    return p;
}

void confere(const Caso& c)
{
    SCOPED_TRACE(c.nome);
    const std::vector<SerieParcelas::Linha> ls = SerieParcelas::gerar(c.pedido);
    // Stops before the indexing below when the count is wrong. It returns from this function
    // alone, so the remaining cases still run.
    ASSERT_EQ(ls.size(), c.datas.size());
    for (size_t i = 0; i < ls.size(); ++i) {
        EXPECT_EQ(ls[i].ordem, c.ordens[i]);
        EXPECT_EQ(ls[i].numero, c.numeros[i]);
        EXPECT_EQ(ls[i].vencimento, c.datas[i]) << ls[i].vencimento.toString().toStdString();
        EXPECT_EQ(ls[i].valor, c.pedido.valor);
    }
}

const std::vector<Caso>& casos()
{
    // The orders run from the first order to the total, so a total of 3 starting at 2 gives two
    // lines, and the first line gets the base date and the first number. Interval "30" steps by
    // calendar month from the base date, not from the previous line: 31 January, 28 February, then
    // 31 March again. Other intervals add days: 25 February 2025 plus 10 is 7 March. A total of 1
    // starting at 1 gives no line at all.
    static const std::vector<Caso> c{
        {"monthly from the 31st", pedido(123, d(31, 1, 2025), 5, "30", 30, 1), {1, 2, 3, 4, 5},
         {123, 124, 125, 126, 127}, {d(31, 1, 2025), d(28, 2, 2025), d(31, 3, 2025), d(30, 4, 2025), d(31, 5, 2025)}},
        {"monthly from the 30th, leap year", pedido(1, d(30, 1, 2024), 4, "30", 30, 1), {1, 2, 3, 4}, {1, 2, 3, 4},
         {d(30, 1, 2024), d(29, 2, 2024), d(30, 3, 2024), d(30, 4, 2024)}},
        {"weekly from a Friday", pedido(7, d(3, 1, 2025), 3, "7", 7, 1), {1, 2, 3}, {7, 8, 9},
         {d(3, 1, 2025), d(10, 1, 2025), d(17, 1, 2025)}},
        {"Dias 10", pedido(7, d(25, 2, 2025), 3, "0", 10, 1), {1, 2, 3}, {7, 8, 9},
         {d(25, 2, 2025), d(7, 3, 2025), d(17, 3, 2025)}},
        {"count 0", pedido(7, d(3, 1, 2025), 0, "30", 30, 1), {}, {}, {}},
        {"count 1", pedido(7, d(3, 1, 2025), 1, "30", 30, 1), {}, {}, {}},
        {"titles x3", pedido(101, d(31, 1, 2025), 3, "30", 30, 2), {2, 3}, {101, 102},
         {d(31, 1, 2025), d(28, 2, 2025)}},
        {"titles x4", pedido(101, d(31, 1, 2025), 4, "30", 30, 2), {2, 3, 4}, {101, 102, 103},
         {d(31, 1, 2025), d(28, 2, 2025), d(31, 3, 2025)}},
        {"Quinzenal", pedido(11, d(10, 3, 2025), 4, "15", 15, 2), {2, 3, 4}, {11, 12, 13},
         {d(10, 3, 2025), d(25, 3, 2025), d(9, 4, 2025)}},
        {"Parcelas 2", pedido(11, d(10, 3, 2025), 2, "30", 30, 2), {2}, {11}, {d(10, 3, 2025)}},
        // the day summer time began at midnight in Sao Paulo
        {"monthly onto a skipped midnight", pedido(1, d(4, 10, 2018), 3, "30", 30, 1), {1, 2, 3}, {1, 2, 3},
         {d(4, 10, 2018), d(4, 11, 2018), d(4, 12, 2018)}},
    };
    return c;
}

TEST(SerieParcelasTest, TheSeriesTable)
{
    for (const Caso& c : casos())
        confere(c);
}

TEST(SerieParcelasTest, TheSameUnderAZoneWhoseSummerTimeSkipsMidnight)
{
    // The zone lasts for the whole loop. The series must hold plain days: going through local
    // midnight could move 4 November 2018, which has none here.
    FusoHorario fuso("America/Sao_Paulo");
    for (const Caso& c : casos())
        confere(c);
}

} // namespace
