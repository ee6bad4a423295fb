/*
 * Formats and checks CPF and CNPJ numbers, rounds money values, limits typing to digits and shows
 * the standard boxes. The formatters only pad and punctuate, without testing check digits; the
 * validators recompute both check digits and compare them with the ones given. SoNumeroFiltro
 * hands each typed character to SoNumeroKeyPress and swallows the event when it comes back as the
 * null character. The four confirmations share one Yes/No box.
 */
#include "core/Mensagem.h"

#include "base/ui/Dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <stdexcept>

namespace {

// Text that is already long enough comes back unchanged; nothing is cut.
QString preencheZeros(const QString& t, int tamanho)
{
    QString s = t;
    while (s.size() < tamanho)
        s.prepend(QLatin1Char('0'));
    return s;
}

// only "0" to "9" are digits here, as in the original's conversion
int digitoOuZero(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.digitValue() : 0;
}

// Unlike digitoOuZero, this throws on a non-digit, and ValidaCNPJ lets the exception reach its
// caller.
int digitoInteiro(QChar c)
{
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        throw std::invalid_argument(
            QStringLiteral("'%1' não é um valor inteiro válido").arg(c).toStdString());
    return c.digitValue();
}

// Only Yes gives true; whatever else the box returns counts as a refusal.
bool confirma(const QString& texto)
{
    return Dialogs::message(QStringLiteral("Cheque VELT - Confirmação"), texto, Dlg::Question, Dlg::Yes | Dlg::No) ==
           Dlg::Yes;
}

} // namespace

QString FormataCPF(const QString& texto)
{
    QString s = texto.trimmed();
    // Seven to ten characters are taken as a number that lost its leading zeros: "12345678"
    // becomes "00012345678" and then "000.123.456-78". Text that already has its dots and dash is
    // 14 long and gives an empty string.
    if (s.size() >= 7 && s.size() <= 10)
        s = preencheZeros(s, 11);
    if (s.size() != 11)
        return QString();
    return s.mid(0, 3) + '.' + s.mid(3, 3) + '.' + s.mid(6, 3) + '-' + s.mid(9, 2);
}

QString FormataCNPJ(const QString& texto)
{
    QString s = texto.trimmed();
    if (s.size() == 12 || s.size() == 13)
        s = preencheZeros(s, 14);
    if (s.size() != 14)
        return QString();
    return s.mid(0, 2) + '.' + s.mid(2, 3) + '.' + s.mid(5, 3) + '/' + s.mid(8, 4) + '-' + s.mid(12, 2);
}

bool ValidaCPF(const QString& texto)
{
    QString limpo = texto;
    limpo.remove(QLatin1Char('.'));
    limpo.remove(QLatin1Char('-'));
    // The sums need nine characters; missing check digits are caught by the comparison at the end.
    if (limpo.size() < 9)
        return false;
    int v[9];
    for (int i = 0; i < 9; ++i)
        v[i] = digitoOuZero(limpo[i]);
    // A remainder of 0 or 1 gives digit 0. For 123456789 the first sum is 210, remainder 1, digit
    // 0; the second is 255, remainder 2, digit 9, so 123.456.789-09 is valid.
    auto digito = [](int soma) {
        int r = soma % 11;
        return (r == 0 || r == 1) ? 0 : 11 - r;
    };
    int soma = 0;
    for (int i = 0; i < 9; ++i)
        soma += v[i] * (10 - i);
    int d1 = digito(soma);
    soma = 0;
    for (int i = 0; i < 9; ++i)
        soma += v[i] * (11 - i);
    soma += d1 * 2;
    int d2 = digito(soma);
    // The whole cleaned text is compared, so missing or extra characters fail too.
    QString esperado = limpo.left(9) + QString::number(d1) + QString::number(d2);
    return esperado.trimmed() == limpo.trimmed();
}

bool ValidaCNPJ(const QString& texto)
{
    QString s = texto.trimmed();
    s.remove(QLatin1Char('.'));
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char('/'));
    if (s.size() != 14)
        return false;
    // Twelve base digits plus the first check digit, which the second sum needs as its thirteenth
    // term.
    int d[13];
    for (int i = 0; i < 12; ++i)
        d[i] = digitoInteiro(s[i]);
    // Remainders 0 and 1 give 11 and 10, and both become 0, the same rule as for the CPF.
    auto digito = [](int soma) {
        int r = 11 - (soma % 11);
        return r >= 10 ? 0 : r;
    };
    const int p1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const int p2[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += d[i] * p1[i];
    d[12] = digito(soma);
    soma = 0;
    for (int i = 0; i < 13; ++i)
        soma += d[i] * p2[i];
    int d2 = digito(soma);
    return s.mid(12, 2) == QString::number(d[12]) + QString::number(d2);
}

// Rounds half away from zero on the raw value, which counts ten-thousandths. With two places
// 1.2350 is raw 12350: (12350 + 50) / 100 * 100 = 12400, so 1.24. Four or more places change
// nothing, and a negative count works as 0.
Currency Arredonda(int casas, Currency valor)
{
    if (casas >= 4 || valor.isZero())
        return valor;
    static const int64_t divisores[4] = {10000, 1000, 100, 10};
    int64_t d = divisores[casas < 0 ? 0 : casas];
    int64_t v = valor.raw();
    if (v > 0)
        return Currency::fromRaw(((v + d / 2) / d) * d);
    // Integer division cuts toward zero, so a negative value needs the half subtracted: -1.2350
    // becomes -1.24.
    return Currency::fromRaw(((v - d / 2) / d) * d);
}

void SoNumeroKeyPress(QChar& key)
{
    ushort u = key.unicode();
    if ((u >= '0' && u <= '9') || u == 13 || u == 8 || u == 27)
        return;
    QApplication::beep();
    key = QChar(0);
}

void SoNumeroFiltro::instalar(QWidget* edit)
{
    edit->installEventFilter(new SoNumeroFiltro(edit));
}

bool SoNumeroFiltro::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        QString t = ke->text();
        // keys that type no character (arrows, Tab, Delete, shortcuts) are not filtered
        const bool control = !t.isEmpty() && (t.at(0).unicode() < 32 || t.at(0).unicode() == 127) &&
                             ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter &&
                             ke->key() != Qt::Key_Backspace && ke->key() != Qt::Key_Escape;
        if (!t.isEmpty() && !control && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QChar c = t.at(0);
            // Both Enter keys become 13, the value that SoNumeroKeyPress lets through, whatever
            // text the event carries.
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
                c = QChar(13);
            SoNumeroKeyPress(c);
            // Returning true ends the event here, so the edit never sees the refused character.
            if (c.isNull())
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void MsgNaoEncontrou()
{
    Dialogs::message(QApplication::applicationName(), QStringLiteral("Não Encontrou!"), Dlg::NoIcon, Dlg::Ok);
}

void MsgCaixaFechado()
{
    Dialogs::message(QStringLiteral("Cheque VELT - Informação"),
                     QStringLiteral("Caixa FECHADO, não pode mais alterar/cadastrar os cheques"), Dlg::Warning,
                     Dlg::Ok);
}

bool ConfirmaAlteracao() { return confirma(QStringLiteral("Confirma a alteração?")); }
bool ConfirmaMaisTitulos() { return confirma(QStringLiteral("Lançar mais títulos para esse cliente?")); }
bool ConfirmaExclusao() { return confirma(QStringLiteral("Confirma a exclusão do registro?")); }
bool ConfirmaInclusao() { return confirma(QStringLiteral("Confirma a inclusão do registro?")); }
