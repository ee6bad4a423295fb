/*
 * Date helpers that work on the calendar day and ignore the time of day. ValidaData and
 * TextoParaData share one parser, so they agree on what counts as a date.
 */
#include "core/RotData.h"

#include "base/DateCodec.h"
#include "base/ui/Dialogs.h"

QDateTime DataSemHora(const QDateTime& data)
{
    if (!data.isValid())
        return data;
    return DateCodec::local(data.date());
}

QDate TextoParaData(const QString& texto)
{
    return DateCodec::parseBr(texto);
}

bool ValidaData(const QString& texto)
{
    if (TextoParaData(texto).isValid())
        return true;
    Dialogs::messageDlg(QStringLiteral("A data não é válida!"), Dlg::Warning, Dlg::Ok);
    return false;
}

// The day is lowered when the target month is shorter: 30/11/2023 plus 3 months gives month 14, so
// February 2024, day 29.
QDateTime IncMesData(uint16_t meses, const QDateTime& data)
{
    QDate d = data.date();
    int ano = d.year();
    uint16_t mes = uint16_t(d.month() + meses);
    int dia = d.day();
    // Subtracting 1 first keeps December in its own year: 12 gives 0 and 13 gives 1.
    int q = (mes - 1) / 12;
    ano += q;
    mes = uint16_t(mes - 12 * q);
    QDate r;
    if ((mes == 4 || mes == 6 || mes == 9 || mes == 11) && dia == 31)
        dia = 30;
    if (mes == 2 && dia > 28) {
        // The 29th is tried first and is invalid outside leap years.
        r = QDate(ano, 2, 29);
        if (!r.isValid())
            r = QDate(ano, 2, 28);
    } else {
        r = QDate(ano, mes, dia);
    }
    return DateCodec::local(r);
}

uint16_t AnoData(const QDateTime& data) { return uint16_t(data.date().year()); }
uint16_t MesData(const QDateTime& data) { return uint16_t(data.date().month()); }
uint16_t DiaData(const QDateTime& data) { return uint16_t(data.date().day()); }

uint16_t UltimoDiaMes(const QDateTime& data)
{
    QDate d = data.date();
    int ano = d.year();
    int mes = d.month() + 1;
    int q = (mes - 1) / 12;
    ano += q;
    mes -= 12 * q;
    // The day before the 1st of the next month; December goes through 1 January of the next year
    // and gives 31.
    return uint16_t(QDate(ano, mes, 1).addDays(-1).day());
}
