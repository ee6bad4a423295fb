/*
 * Turns the text of a cheque's CMC-7 band into checked fields. A reader's chunks go through
 * BufferLeitor until a frame is complete; AceitarTextoCMC7 then repairs the separators of a
 * received or typed text and hands it to ProcessarBandaCMC7, which tests length, layout and check
 * digits in that order and splits the band last. The later steps rely on the earlier ones, since
 * the split cuts fixed positions without testing them again.
 */
#include "portfolio/BandaCMC7.h"

#include "base/Formats.h"

namespace BandaCMC7 {

namespace {

constexpr int Tamanho = 34;

// Only ASCII digits pass, because the arithmetic below subtracts '0' from the character code.
// QChar::isDigit would also let in digits of other scripts.
bool digito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

Resultado recusa(const QString& banda, const QString& mensagem)
{
    Resultado r;
    r.situacao = Resultado::Recusada;
    r.banda = banda;
    r.mensagem = mensagem;
    return r;
}

} // namespace

std::optional<QString> BufferLeitor::receber(const QByteArray& pedaco)
{
    if (pedaco.isEmpty())
        return std::nullopt;
    if (pedaco.front() == STX)
        buffer_ = pedaco;
    else
        buffer_ += pedaco;
    // The oldest bytes go first, so the end of the buffer, where ETX is looked for, is kept.
    if (buffer_.size() > Limite)
        buffer_.remove(0, buffer_.size() - Limite);
    // The size test comes first, since it also keeps the index size - 2 from going negative.
    if (buffer_.size() > 2 && buffer_.at(buffer_.size() - 2) == ETX) {
        // Latin-1 maps each byte to one character. The text still holds STX, ETX and the character
        // after it.
        const QString texto = QString::fromLatin1(buffer_);
        buffer_.clear();
        return texto;
    }
    return std::nullopt;
}

QString Aparar(const QString& texto)
{
    return Formats::trimmed(texto);
}

Resultado AceitarTextoCMC7(const QString& texto)
{
    QString t = Aparar(texto);
    // The 30 digits split as 8 + 10 + 12, and the four separators bring the text to the 34
    // characters that the layout test demands.
    if (t.size() == 30 && !t.startsWith(QLatin1Char('<')))
        t = QLatin1Char('<') + t.mid(0, 8) + QLatin1Char('<') + t.mid(8, 10) + QLatin1Char('>') + t.mid(18, 12)
            + QLatin1Char(':');
    // The last character is replaced, not appended to, so the length stays 34 and the other 33
    // positions are still tested as received.
    if (t.size() == Tamanho && t.back() != QLatin1Char(':'))
        t.back() = QLatin1Char(':');
    return ProcessarBandaCMC7(t);
}

Resultado ProcessarBandaCMC7(const QString& entrada)
{
    const QString banda = Aparar(entrada);
    if (banda.isEmpty())
        return Resultado();
    if (banda.size() != Tamanho)
        return recusa(banda, QStringLiteral("Banda CMC7 deve ter 34 caracteres"));
    // p counts from 1 so that the messages give the position on the band; both texts are indexed
    // with p - 1. The length test above keeps the index in range.
    for (int p = 1; p <= Tamanho; ++p) {
        const QChar c = banda.at(p - 1);
        const QChar esperado = QLatin1Char(Modelo[p - 1]);
        if (esperado == QLatin1Char('9')) {
            if (!digito(c))
                return recusa(banda, QStringLiteral("Caracter da posição %1 da Banda deve ser numérico").arg(p));
        } else if (c != esperado) {
            return recusa(banda, QStringLiteral("Caracter da posição %1 da Banda deve ser %2").arg(p).arg(esperado));
        }
    }
    if (!ValidarDigitosCMC7(banda))
        return recusa(banda, QStringLiteral("CMC7 Inválido"));

    Resultado r;
    r.situacao = Resultado::Aceita;
    r.banda = banda;
    CamposCMC7& f = r.campos;
    // positions below are 1-based, as on the band
    auto trecho = [&](int de, int ate) { return banda.mid(de - 1, ate - de + 1); };
    f.FCMC7 = banda;
    f.FBanco = trecho(2, 4);
    f.FAgencia = trecho(5, 8);
    f.FDvCCT = banda.at(9 - 1);
    f.FComp = trecho(11, 13);
    f.FNumero = trecho(14, 19);
    f.FTipificacao = banda.at(20 - 1);
    f.FDvBcoAg = banda.at(22 - 1);
    // The account ends at 32 and starts later by the bank's shift: bank "001" gives 2, so 25-32 (8
    // digits); bank "341" gives 4, so 27-32 (6 digits).
    f.FConta = trecho(23 + DeslocamentoConta(f.FBanco.toInt()), 32);
    f.FDvCMC7 = banda.at(33 - 1);
    return r;
}

// Without the separators, band positions 2-9 become digits 1-8, 11-20 become 9-18 and 22-33 become
// 19-30. The check digits cross over: digit 8, in the first block, covers the second block, and
// digit 19, which opens the third, covers digits 1-7. Digit 30 covers the ten before it.
bool ValidarDigitosCMC7(const QString& banda)
{
    QString d;
    d.reserve(30);
    for (QChar c : banda)
        if (digito(c))
            d += c;
    if (d.size() != 30)
        return false;
    // 1-based positions in the digit string
    auto bloco = [&](int de, int ate) { return d.mid(de - 1, ate - de + 1); };
    auto valor = [&](int p) { return d.at(p - 1).unicode() - '0'; };
    return CalcularModulo10(bloco(9, 18), 1) == valor(8)
        && CalcularModulo10(bloco(1, 7), 2) == valor(19)
        && CalcularModulo10(bloco(20, 29), 1) == valor(30);
}

// For "79" with a first weight of 2, 7 x 2 = 14 counts as 5 and 9 x 1 as 9; the sum 14 gives 10 -
// 4 = 6. The outer % 10 turns a result of 10 into 0 when the sum is a multiple of ten.
int CalcularModulo10(const QString& bloco, int pesoInicial)
{
    int soma = 0;
    int peso = pesoInicial;
    for (QChar c : bloco) {
        if (!digito(c))
            continue;
        const int produto = (c.unicode() - '0') * peso;
        soma += produto > 9 ? produto / 10 + produto % 10 : produto;
        peso = peso == 1 ? 2 : 1;
    }
    return (10 - soma % 10) % 10;
}

int DeslocamentoConta(int banco)
{
    switch (banco) {
    case 1:
    case 479:
        return 2;
    case 41:
    case 104:
        return 0;
    case 341:
        return 4;
    default:
        return 3;
    }
}

} // namespace BandaCMC7
