/*
 * Turns one saved entry into its later instalments and switches entries between paid and unpaid,
 * straight in LANCAMENTOS. gerar reads the saved row, has validar accept its numbers, then asks
 * vencimento and cheque for the date and number of each step and inserts a copy of the row. The
 * calculating functions touch no database, so a form can call validar before it writes. gerar
 * works inside the caller's transaction and leaves the commit to it, while marcarPago opens and
 * commits its own.
 */
#include "cashbook/ParcelasLancamento.h"

#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "core/RotData.h"

namespace ParcelasLancamento {

namespace {
// Also bounds the month count in vencimento: yearly, 359 steps make 12 * 359 = 4308, well inside
// uint16_t.
const int MaxParcelas = 360;

bool seisDigitos(const QString& s)
{
    if (s.size() != 6)
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}
} // namespace

Periodo periodoDoItem(const QString& item)
{
    // The texts must equal the form's items letter for letter: an item reworded there alone falls
    // to Nenhum, and salvarNovo then writes no instalments.
    static const std::pair<const char*, Periodo> itens[] = {
        {"Sim, Semanalmente", Periodo::Semanal},       {"Sim, Quinzenalmente", Periodo::Quinzenal},
        {"Sim, Mensalmente", Periodo::Mensal},         {"Sim, Bimestralmente", Periodo::Bimestral},
        {"Sim, Trimestralmente", Periodo::Trimestral}, {"Sim, Semestralmente", Periodo::Semestral},
        {"Sim, Anualmente", Periodo::Anual}};
    for (const auto& [texto, p] : itens)
        if (item == QString::fromUtf8(texto))
            return p;
    return Periodo::Nenhum;
}

QDate vencimento(const QDate& salvo, Periodo periodo, int passos)
{
    // Weeks and fortnights are plain days, a fortnight counting 15; the other periods become
    // months, so Bimestral with 3 steps moves the date by 6 months.
    int meses = 0;
    switch (periodo) {
    case Periodo::Nenhum: return salvo;
    case Periodo::Semanal: return salvo.addDays(7LL * passos);
    case Periodo::Quinzenal: return salvo.addDays(15LL * passos);
    case Periodo::Mensal: meses = 1; break;
    case Periodo::Bimestral: meses = 2; break;
    case Periodo::Trimestral: meses = 3; break;
    case Periodo::Semestral: meses = 6; break;
    case Periodo::Anual: meses = 12; break;
    }
    // noon: the day alone matters, whatever the zone does at midnight
    return IncMesData(uint16_t(meses * passos), QDateTime(salvo, QTime(12, 0))).date();
}

QString cheque(const QString& salvo, int passos)
{
    if (!seisDigitos(salvo))
        return QString();
    // toInt drops the leading zeros and the padding below restores them: "000123" with 2 steps
    // gives 125, then "000125".
    const int n = salvo.toInt() + passos;
    if (n < 0 || n > 999999)
        return QString();
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

QString validar(int parcela, int parcelas, bool modoCheque, const QString& numeroCheque)
{
    if (parcela < 1)
        return QStringLiteral("A parcela deve ser 1 ou maior");
    if (parcelas < parcela)
        return QStringLiteral("O número de parcelas não pode ser menor que a parcela");
    if (parcelas > MaxParcelas)
        return QStringLiteral("O número de parcelas não pode passar de %1").arg(MaxParcelas);
    if (modoCheque) {
        if (!seisDigitos(numeroCheque))
            return QStringLiteral("Informe o número do Cheque com 6 dígitos");
        // The last number stands for the whole run, since numbers only grow: from "999998",
        // instalment 1 of 2 ends at 999999 and passes, 1 of 3 would need 1000000 and is refused.
        if (cheque(numeroCheque, parcelas - parcela).isEmpty())
            return QStringLiteral("O número do último cheque passaria de 999999");
    }
    return QString();
}

// A saved entry 2 of 5 yields rows 3, 4 and 5 and returns 3; an entry that is already the last
// yields none and returns 0. Errors are thrown, so the caller must not commit after one.
int gerar(WriteTransaction& t, int id, int lote, Periodo periodo, int usuario)
{
    Connection* c = &t.connection();
    Query s(QStringLiteral("SELECT NR_PARCELA, NR_PARCELAS, DT_VENCIMENTO, ID_PGTO, Cheque FROM LANCAMENTOS "
                           "WHERE ID_LANCAMENTO = :id"),
            c);
    s.setParam(QStringLiteral("id"), id);
    s.open();
    if (s.isEmpty())
        throw DbError(QStringLiteral("Lançamento %1 não encontrado.").arg(id));
    const int parcela = s.field(QStringLiteral("NR_PARCELA")).asInteger();
    const int parcelas = s.field(QStringLiteral("NR_PARCELAS")).asInteger();
    const bool modoCheque = s.field(QStringLiteral("ID_PGTO")).asInteger() == 3;
    const QString numero = s.field(QStringLiteral("Cheque")).asString();
    const QString erro = validar(parcela, parcelas, modoCheque, numero);
    if (!erro.isEmpty())
        throw DbError(erro);
    const QDate base = s.field(QStringLiteral("DT_VENCIMENTO")).asDate();

    // The database copies the row itself; parameters carry just what differs. A null :cheque keeps
    // the document number, otherwise the cheque number replaces it. Bank and holder columns are
    // copied for payment form 3 alone.
    Query ins(QStringLiteral(
                  "INSERT INTO LANCAMENTOS (ID_LOTE, TIPO, COD_USU, NR_PARCELA, DT_VENCIMENTO, IN_PAGO, NR_PARCELAS, "
                  "VALOR, ID_PGTO, COD_ORI, COD_CLI, NRO_DOCUMENTO, DS_LANCAMENTO, OBS_LANCAMENTO, Emissao, Banco, "
                  "Agencia, Conta, NomeCorrentista, CPF, CNPJ, Cheque) "
                  "SELECT :lote, 'D', :usu, :n, :venc, IN_PAGO, NR_PARCELAS, VALOR, ID_PGTO, COD_ORI, COD_CLI, "
                  "IIf(:cheque IS NULL, NRO_DOCUMENTO, :cheque), DS_LANCAMENTO, OBS_LANCAMENTO, Emissao, "
                  "IIf(ID_PGTO = 3, Banco, NULL), IIf(ID_PGTO = 3, Agencia, NULL), IIf(ID_PGTO = 3, Conta, NULL), "
                  "IIf(ID_PGTO = 3, NomeCorrentista, NULL), IIf(ID_PGTO = 3, CPF, NULL), "
                  "IIf(ID_PGTO = 3, CNPJ, NULL), :cheque "
                  "FROM LANCAMENTOS WHERE ID_LANCAMENTO = :id"),
              c);
    int feitas = 0;
    for (int n = parcela + 1; n <= parcelas; ++n) {
        // Steps count from the saved instalment, not from 1: for 2 of 5, instalment 4 is 2 steps
        // on.
        const int passos = n - parcela;
        ins.clearParams();
        ins.setParam(QStringLiteral("lote"), lote);
        ins.setParam(QStringLiteral("usu"), usuario);
        ins.setParam(QStringLiteral("n"), n);
        ins.setParam(QStringLiteral("venc"), vencimento(base, periodo, passos));
        ins.setParam(QStringLiteral("cheque"), modoCheque ? QVariant(cheque(numero, passos)) : QVariant());
        ins.setParam(QStringLiteral("id"), id);
        ins.exec();
        ++feitas;
    }
    return feitas;
}

int marcarPago(const QList<int>& ids, bool pago, const QDateTime& quando)
{
    if (ids.isEmpty())
        return 0;
    WriteTransaction t;
    // Asking for the opposite state in :antes leaves entries already there untouched, with their
    // old payment date, and makes an id repeated in the list count once.
    Query u(QStringLiteral("UPDATE LANCAMENTOS SET DT_PAGAMENTO = :pg, IN_PAGO = :novo, DT_ALTERACAO = :alt "
                           "WHERE ID_LANCAMENTO = :id AND IN_PAGO = :antes"),
            &t.connection());
    int n = 0;
    for (int id : ids) {
        u.clearParams();
        u.setParam(QStringLiteral("pg"), pago ? QVariant(quando) : QVariant());
        u.setParam(QStringLiteral("novo"), pago ? QStringLiteral("S") : QStringLiteral("N"));
        u.setParam(QStringLiteral("alt"), quando);
        u.setParam(QStringLiteral("id"), id);
        u.setParam(QStringLiteral("antes"), pago ? QStringLiteral("N") : QStringLiteral("S"));
        n += u.exec();
    }
    t.commit();
    return n;
}

} // namespace ParcelasLancamento
