/*
 * Works out interest, fine and final amount of a cheque or title from one input, without touching
 * anything outside it. CalcularJuro settles the rate, then the period, then the interest, on which
 * the fine depends, and joins them with the fee in the final amount. Amounts are handled as raw
 * integers of ten-thousandths, so the points where cents are dropped or rounded are explicit. The
 * small helpers write the status texts directly into the result's strings.
 */
#include "portfolio/CalculoJuro.h"

namespace CalculoJuro {

namespace {

// a / b rounded to the nearest integer, half to even (b > 0)
__int128 arredondaPar(__int128 a, __int128 b)
{
    // Division truncates toward zero, so a negative remainder is moved up to make q the floor. For
    // -25 / 10, q goes from -2 to -3 and r from -5 to 5; that is a tie with q odd, so the result
    // is -2.
    __int128 q = a / b;
    __int128 r = a % b;
    if (r < 0) { r += b; q -= 1; }
    const __int128 dobro = r * 2;
    if (dobro > b || (dobro == b && (q & 1)))
        q += 1;
    return q;
}

// n must lie between 0 and 99, as each half is written as a single character.
void doisDigitos(QString& out, int n)
{
    out += QLatin1Char(char('0' + n / 10));
    out += QLatin1Char(char('0' + n % 10));
}

// "dd/mm"
void diaMes(QString& out, const QDate& d)
{
    doisDigitos(out, d.day());
    out += QLatin1Char('/');
    doisDigitos(out, d.month());
}

// The mask "R$ #,#0.00" written directly (the rule runs for every cheque of a
// search): cents rounded half away from zero, "." between thousands.
void reais(QString& out, Currency v)
{
    int64_t raw = v.raw();
    if (raw < 0) {
        out += QLatin1Char('-');
        raw = -raw;
    }
    // Raw units are ten-thousandths, so 100 of them make a cent and adding 50 rounds halves up.
    // The sign was taken off before, which makes it away from zero.
    const int64_t centavos = (raw + 50) / 100;
    const int64_t inteiro = centavos / 100;
    char digitos[24];
    int n = 0;
    int64_t resto = inteiro;
    do {
        digitos[n++] = char('0' + resto % 10);
        resto /= 10;
    } while (resto > 0);
    out += QLatin1String("R$ ");
    for (int i = n - 1; i >= 0; --i) {
        out += QLatin1Char(digitos[i]);
        // i is the number of digits still to come, so 1234567 gets its points after the 1 and the
        // 4: "1.234.567".
        if (i > 0 && i % 3 == 0)
            out += QLatin1Char('.');
    }
    out += QLatin1Char(',');
    doisDigitos(out, int(centavos % 100));
}

} // namespace

Resultado CalcularJuro(const Entrada& e)
{
    Resultado r;

    // Leaving here, or at the two returns below, keeps calculado false and both panels empty,
    // which tells the caller to leave the record's amounts alone.
    if (e.emissao.isNull() || e.vencimento.isNull() || e.valor <= Currency() || !e.cobranca)
        return r;

    // A default applies only to a rate of exactly zero; a negative one ends the calculation. The
    // default is reported in r.percJuro even if the period then turns out empty.
    Currency p = e.percJuro;
    if (p.isZero() && e.padroes.percJuroMensal > Currency()) {
        p = e.padroes.percJuroMensal;
        r.percJuro = p;
    }
    if (p <= Currency())
        return r;

    QDate inicio, fim;
    if (e.campoJuro == QLatin1String("Emissao")) {
        inicio = e.emissao;
        fim = e.hoje;
    } else if (e.campoJuro == QLatin1String("VencimentoHoje")) {
        inicio = e.vencimento;
        fim = e.hoje;
    } else {
        inicio = e.emissao;
        fim = e.vencimento;
    }
    const qint64 dias = inicio.daysTo(fim);
    if (dias <= 0)
        return r;

    // A month is 30 days whatever the calendar says: 45 days give 1.5000.
    const Currency meses = Currency::fromRaw(dias * Currency::Scale) / int64_t(30);

    // Int(V * M * P) / 100: the product of three 4-decimal amounts is exact
    // in 12 decimals; whole units of it are cents of interest, never rounded up.
    constexpr __int128 escala3 = __int128(Currency::Scale) * Currency::Scale * Currency::Scale;
    // The product of three raw values can exceed 64 bits, hence __int128. For 100.50 over one
    // month at 1.5 percent, the product is 150.75; the division keeps 150, which is 1.50 of
    // interest.
    const __int128 produto = __int128(e.valor.raw()) * meses.raw() * p.raw();
    const Currency juro = Currency::fromRaw(int64_t(produto / escala3) * (Currency::Scale / 100));

    if (juro > Currency()) {
        QString& t = r.painelJuro;
        t.reserve(64);
        t += QLatin1String("Juro entre ");
        diaMes(t, inicio);
        t += QLatin1String(" e ");
        diaMes(t, fim);
        t += QLatin1String(" ( ");
        t += QString::number(dias);
        t += QLatin1String(" dias )  ");
        reais(t, juro);
    }

    // The fee does not depend on the interest: it is charged even when the interest was cut to
    // zero.
    Currency taxa = e.valorTaxa;
    if (taxa.isZero() && e.padroes.valorTaxa > Currency()) {
        taxa = e.padroes.valorTaxa;
        r.valorTaxa = taxa;
    }

    Currency multa;
    // No interest means no fine, and then the default fine rate is not reported either.
    if (juro > Currency()) {
        Currency pm = e.percMulta;
        if (pm.isZero() && e.padroes.percMulta > Currency()) {
            pm = e.padroes.percMulta;
            r.percMulta = pm;
        }
        const Currency x = e.valor * pm;
        if (x > Currency()) {
            // Round(X) / 100: X rounded to whole units (half to even) is cents of fine
            const __int128 unidades = arredondaPar(x.raw(), Currency::Scale);
            multa = Currency::fromRaw(int64_t(unidades) * (Currency::Scale / 100));
        }
    }

    // With operador 0 the charges cancel out and the final amount equals valor, though they are
    // still reported separately.
    const Currency final_ = e.valor + (taxa + juro + multa) * int64_t(e.operador);

    r.calculado = true;
    r.valorJuro = juro;
    r.valorMulta = multa;
    r.valorFinal = final_;
    r.inicio = inicio;
    r.fim = fim;
    r.dias = int(dias);
    r.meses = meses;

    // Subtracted charges can bring the final amount to zero or below; calculado is then true but
    // the panel stays empty.
    if (final_ > Currency()) {
        r.painelFinal.reserve(32);
        r.painelFinal += QLatin1String("Final ");
        reais(r.painelFinal, final_);
    }
    return r;
}

} // namespace CalculoJuro
