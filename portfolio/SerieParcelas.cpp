/*
 * Makes a series of instalments and stores it as copies of an existing row. gerar works out the
 * order, number, value and due date of each line; copiar then writes the lines whose number is not
 * taken yet, through inserirCopia. The writing uses the caller's transaction and does not commit
 * it, so that is left to the caller.
 */
#include "portfolio/SerieParcelas.h"

#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/db/WriteTransaction.h"
#include "core/RotData.h"

namespace SerieParcelas {

namespace {

// noon: a date whose midnight a summer time skips still has its day
QDateTime meioDia(const QDate& d)
{
    return QDateTime(d, QTime(12, 0));
}

} // namespace

QDate proximoMes(const QDate& anterior, const QDate& base)
{
    const QDate d = IncMesData(1, meioDia(anterior)).date();
    const int ultimo = UltimoDiaMes(meioDia(d));
    const int diaBase = base.day();
    // Brings back the base day lost in a short month: with base day 31, a step that lands on 28
    // March is moved to 31 March. If the month has no such day, the date stays as it came.
    if (d.day() < diaBase && d.day() < ultimo && diaBase <= ultimo) {
        const QDate r(d.year(), d.month(), diaBase);
        if (r.isValid())
            return r;
    }
    return d;
}

std::vector<Linha> gerar(const Pedido& p)
{
    std::vector<Linha> linhas;
    if (p.total <= 1 || !p.base.isValid())
        return linhas;
    // An interval of 30 means month by month, not 30 days; other intervals add p.dias.
    const bool mensal = p.intervalo.trimmed() == QLatin1String("30");
    // Orders count both ends, 2 to 4 being three lines; max stops a negative count from turning
    // into a huge size_t.
    linhas.reserve(size_t(std::max(0, p.total - p.primeiraOrdem + 1)));
    qint64 numero = p.primeiroNumero;
    QDate data = p.base;
    for (int i = p.primeiraOrdem; i <= p.total; ++i) {
        linhas.push_back({i, numero, p.valor, data});
        ++numero;
        data = mensal ? proximoMes(data, p.base) : data.addDays(p.dias);
    }
    return linhas;
}

void inserirCopia(TableRecord& destino, const Query& base, const QString& chave, const QHash<QString, QVariant>& sobre,
                  const std::function<void(TableRecord&)>& ajuste)
{
    destino.append();
    const QStringList& nomes = base.fieldNames();
    for (int i = 0; i < nomes.size(); ++i) {
        const QString& nome = nomes[i];
        if (nome.compare(chave, Qt::CaseInsensitive) == 0)
            continue;
        const Field f = base.field(i);
        destino.setField(nome, f.isNull() ? QVariant() : f.value());
    }
    // Later steps win: the base row first, then sobre, then ajuste.
    for (auto it = sobre.cbegin(); it != sobre.cend(); ++it)
        destino.setField(it.key(), it.value());
    if (ajuste)
        ajuste(destino);
    destino.post();
}

int copiar(WriteTransaction& t, const Query& base, const std::vector<Linha>& linhas, const Copia& c, Currency* somado)
{
    TableRecord novo(c.tabela, c.chave, &t.connection());
    novo.open(QStringLiteral("WHERE 0"));
    int gravados = 0;
    Currency soma;
    for (const Linha& l : linhas) {
        if (l.ordem <= 0)
            continue;
        const QString numero = c.numeroTexto(l.numero);
        c.existe->setParam(QStringLiteral("n"), numero);
        c.existe->open();
        const bool existe = !c.existe->isEmpty();
        c.existe->close();
        if (existe)
            continue;
        // Starts afresh from fixos for each line; the line's own values replace equal keys.
        QHash<QString, QVariant> sobre = c.fixos;
        sobre.insert(c.colunaNumero, numero);
        sobre.insert(c.colunaVencimento, l.vencimento);
        sobre.insert(c.colunaValor, QVariant::fromValue(l.valor));
        inserirCopia(novo, base, c.chave, sobre, c.ajuste);
        soma += l.valor;
        ++gravados;
    }
    // Holds just the rows written: three lines of 50.00 with one number taken give 100.00, and a
    // return of 2.
    if (somado)
        *somado = soma;
    return gravados;
}

} // namespace SerieParcelas
