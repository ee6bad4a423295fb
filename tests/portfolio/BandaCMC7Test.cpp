/*
 * Checks the reading of the CMC7 band of a cheque, from raw characters to separate fields.
 * BufferLeitor joins the chunks of a reader into a frame, AceitarTextoCMC7 trims and mends a text,
 * and ProcessarBandaCMC7 checks the layout and the check digits before it splits the band. A band
 * has 34 characters: 30 digits and four marks, at positions 1, 10, 21 and 34. The check digits are
 * crossed: the one at position 9, next to the agency, covers the compensation block, and the one
 * at 22 covers bank and agency.
 */
#include "portfolio/BandaCMC7.h"

#include <gtest/gtest.h>

using namespace BandaCMC7;

namespace {

// Hand-made bands. For each: bank+agency (weights 2,1,...), compensation +
// number + typification (1,2,...) and the account block (1,2,...); a product
// above 9 counts as the sum of its digits; digit = (10 - sum mod 10) mod 10.
//
// 341 1234 | 018 000123 5 | 0000123456
//   3411234:    6 4 2 1 4 3 8        = 28 -> 2 (position 22)
//   0180001235: 0 2 8 0 0 0 1 4 3 1  = 19 -> 1 (position 9; 5x2 = 10 -> 1)
//   0000123456: 0 0 0 0 1 4 3 8 5 3  = 24 -> 6 (position 33; 6x2 = 12 -> 3)
const char* const Itau = "<34112341<0180001235>200001234566:";
// 104 0620 | 018 900001 5 | 0013000123
//   1040620:    2 0 8 0 3 2 0        = 15 -> 5
//   0189000015: 0 2 8 9 0 0 0 0 1 1  = 21 -> 9 (9x2 = 18 -> 9)
//   0013000123: 0 0 1 6 0 0 0 2 2 6  = 17 -> 3
const char* const Caixa = "<10406209<0189000015>500130001233:";
// 237 2386 | 018 001234 5 | 0000654321
//   2372386:    4 3 5 2 6 8 3        = 31 -> 9
//   0180012345: 0 2 8 0 0 2 2 6 4 1  = 25 -> 5
//   0000654321: 0 0 0 0 6 1 4 6 2 2  = 21 -> 9
const char* const Bradesco = "<23723865<0180012345>900006543219:";
// 001 3072 | 018 000501 5 | 0000123453
//   0013072: 0 0 2 3 0 7 4 = 16 -> 4;  0180005015: 17 -> 3;  0000123453: 27 -> 3
const char* const Brasil = "<00130723<0180005015>400001234533:";
// 479 0001 | 018 000777 5 | 0012345678
//   4790001: 8 7 9 0 0 0 2 = 26 -> 4;  0180007775: 0 2 8 0 0 0 7 5 7 1 = 30 -> 0;  0012345678: 38 -> 2
const char* const BankBoston = "<47900010<0180007775>400123456782:";
// 041 0100 | 018 123456 5 | 3500123456
//   0410100: 0 4 2 0 2 0 0 = 8 -> 2;  0181234565: 32 -> 8;  3500123456: 28 -> 2
const char* const Banrisul = "<04101008<0181234565>235001234562:";
// 033 4455 | 018 000042 5 | 0001300789
//   0334455: 27 -> 3;  0180000425: 21 -> 9;  0001300789: 27 -> 3
const char* const Santander = "<03344559<0180000425>300013007893:";

QString s(const char* t) { return QString::fromLatin1(t); }

// Replaces one character, counting positions from 1 as the messages do. The result differs from a
// good band in a single place, so a refusal can be put down to that place.
QString comCaracter(const char* banda, int posicao, char c)
{
    QString b = s(banda);
    b[posicao - 1] = QLatin1Char(c);
    return b;
}

} // namespace

TEST(BandaCMC7, Modulo10)
{
    // peso is the weight of the first digit; the weights then alternate between 1 and 2 from left
    // to right. The starting weight matters: bank and agency begin with 2, the other two blocks
    // with 1.
    struct Caso { const char* bloco; int peso; int digito; };
    const Caso casos[] = {
        {"3411234", 2, 2},       // 6+4+2+1+4+3+8 = 28
        {"0180001235", 1, 1},    // 19
        {"0000123456", 1, 6},    // 24
        {"0189000015", 1, 9},    // 9x2 = 18 counts 9; 21
        {"0180007775", 1, 0},    // 30: a sum ending in 0 gives 0
        {"9", 2, 1},             // 18 -> 9
        {"", 1, 0},
        {"0 1", 1, 8},           // the blank takes no weight: 0x1 + 1x2 = 2
        {"0-1", 2, 9},           // 0x2 + 1x1 = 1
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CalcularModulo10(s(c.bloco), c.peso), c.digito) << c.bloco;
}

TEST(BandaCMC7, CheckDigits)
{
    // This function looks at the digits alone and demands exactly 30 of them; the marks are the
    // business of ProcessarBandaCMC7. In the altered bands a single digit changes: an agency with
    // 3 in place of 2 at position 6 raises the sum from 28 to 30, which asks for digit 0 where the
    // band has 2.
    struct Caso { QString banda; bool valida; };
    const Caso casos[] = {
        {s(Itau), true}, {s(Caixa), true}, {s(Bradesco), true}, {s(Brasil), true},
        {s(BankBoston), true}, {s(Banrisul), true}, {s(Santander), true},
        {s("34112341 0180001235 200001234566"), true},   // only the digits count
        {comCaracter(Itau, 9, '2'), false},     // compensation block's digit
        {comCaracter(Itau, 22, '3'), false},    // bank and agency's digit
        {comCaracter(Itau, 33, '7'), false},    // account block's digit
        {comCaracter(Itau, 30, '9'), false},    // a digit of the account
        {comCaracter(Itau, 6, '3'), false},     // a digit of the agency
        {comCaracter(Itau, 15, '1'), false},    // a digit of the number
        {s("<3411234<0180001235>200001234566:"), false},    // 29 digits
        {s("<341123411<0180001235>200001234566:"), false},  // 31 digits
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidarDigitosCMC7(c.banda), c.valida) << qPrintable(c.banda);
}

TEST(BandaCMC7, BankOffsets)
{
    // k is how many leading characters of the ten in the account block are skipped for a bank. For
    // 341 it is 4, so the account starts at position 23 + 4 = 27 and has 6 characters. Banks
    // without a rule of their own, such as 0 and 999 here, get 3.
    struct Caso { int banco; int k; };
    const Caso casos[] = {{1, 2}, {479, 2}, {41, 0}, {104, 0}, {341, 4}, {237, 3}, {33, 3}, {0, 3}, {999, 3}};
    for (const Caso& c : casos)
        EXPECT_EQ(DeslocamentoConta(c.banco), c.k) << c.banco;
}

TEST(BandaCMC7, FieldsOfAcceptedBands)
{
    // In the order of the band the digits are dvCCT at position 9, tip at 20, dvBcoAg at 22 and
    // dvCMC7 at 33. The account's length varies with the bank's offset.
    struct Caso {
        const char* banda;
        const char *banco, *agencia, *comp, *numero, *conta;
        char dvCCT, tip, dvBcoAg, dvCMC7;
    };
    const Caso casos[] = {
        {Itau, "341", "1234", "018", "000123", "123456", '1', '5', '2', '6'},         // from 27, 6 characters
        {Caixa, "104", "0620", "018", "900001", "0013000123", '9', '5', '5', '3'},    // from 23, 10 characters
        {Bradesco, "237", "2386", "018", "001234", "0654321", '5', '5', '9', '9'},    // from 26, 7 characters
        {Brasil, "001", "3072", "018", "000501", "00123453", '3', '5', '4', '3'},     // from 25, 8 characters
        {BankBoston, "479", "0001", "018", "000777", "12345678", '0', '5', '4', '2'},
        {Banrisul, "041", "0100", "018", "123456", "3500123456", '8', '5', '2', '2'},
        {Santander, "033", "4455", "018", "000042", "1300789", '9', '5', '3', '3'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.banda);
        const Resultado r = ProcessarBandaCMC7(s(c.banda));
        // Stops at a refused band, whose fields are empty, and shows the message that explains it.
        ASSERT_EQ(r.situacao, Resultado::Aceita) << qPrintable(r.mensagem);
        EXPECT_TRUE(r.mensagem.isEmpty());
        // The band is kept whole beside its parts, marks included.
        EXPECT_EQ(r.campos.FCMC7, s(c.banda));
        EXPECT_EQ(r.campos.FBanco, s(c.banco));
        EXPECT_EQ(r.campos.FAgencia, s(c.agencia));
        EXPECT_EQ(r.campos.FComp, s(c.comp));
        EXPECT_EQ(r.campos.FNumero, s(c.numero));
        EXPECT_EQ(r.campos.FConta, s(c.conta));
        EXPECT_EQ(r.campos.FDvCCT, QLatin1Char(c.dvCCT));
        EXPECT_EQ(r.campos.FTipificacao, QLatin1Char(c.tip));
        EXPECT_EQ(r.campos.FDvBcoAg, QLatin1Char(c.dvBcoAg));
        EXPECT_EQ(r.campos.FDvCMC7, QLatin1Char(c.dvCMC7));
    }
}

TEST(BandaCMC7, RefusedBands)
{
    // The checks come in order: length, then each position from left to right, then the check
    // digits. A wrong digit still passes the layout, so it ends in the general message, which
    // names no position.
    struct Caso { QString banda; const char* mensagem; };
    const Caso casos[] = {
        {s("<34112341<0180001235>20000123456:"), "Banda CMC7 deve ter 34 caracteres"},    // 33
        {s("<34112341<0180001235>2000012345666:"), "Banda CMC7 deve ter 34 caracteres"},  // 35
        {s("<3411"), "Banda CMC7 deve ter 34 caracteres"},
        {comCaracter(Itau, 5, 'A'), "Caracter da posição 5 da Banda deve ser numérico"},
        {comCaracter(Itau, 10, '*'), "Caracter da posição 10 da Banda deve ser <"},
        {comCaracter(Itau, 1, '>'), "Caracter da posição 1 da Banda deve ser <"},
        {comCaracter(Itau, 21, '<'), "Caracter da posição 21 da Banda deve ser >"},
        {comCaracter(Itau, 34, '.'), "Caracter da posição 34 da Banda deve ser :"},   // only the text path mends it
        {comCaracter(Itau, 33, ' '), "Caracter da posição 33 da Banda deve ser numérico"},
        // the first failing position decides
        {comCaracter(qPrintable(comCaracter(Itau, 10, '*')), 5, 'A'), "Caracter da posição 5 da Banda deve ser numérico"},
        {comCaracter(Itau, 9, '2'), "CMC7 Inválido"},
        {comCaracter(Itau, 22, '3'), "CMC7 Inválido"},
        {comCaracter(Itau, 33, '7'), "CMC7 Inválido"},
        {comCaracter(Itau, 12, '9'), "CMC7 Inválido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.banda));
        const Resultado r = ProcessarBandaCMC7(c.banda);
        EXPECT_EQ(r.situacao, Resultado::Recusada);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        // nothing of a refused band is handed over
        EXPECT_TRUE(r.campos.FBanco.isEmpty());
        // A caller that overlooks the refusal therefore finds empty texts and a blank digit, not
        // half of a cheque.
        EXPECT_TRUE(r.campos.FCMC7.isEmpty());
        EXPECT_TRUE(r.campos.FConta.isEmpty());
        EXPECT_EQ(r.campos.FDvCMC7, QLatin1Char(' '));
    }
}

TEST(BandaCMC7, AcceptingATypedOrReceivedText)
{
    const QString itau = s(Itau);
    // banda is the text after trimming and mending, and it is returned for a refused band too, so
    // the caller can show what was actually judged. For an empty input there is neither band nor
    // message.
    struct Caso { QString texto; Resultado::Situacao situacao; QString banda; const char* mensagem; };
    // The rows go through trimming, rebuilding from 30 characters and mending of the last mark.
    // Mending applies to texts of 34 characters: the refused one of 30 keeps its final 6. A
    // rebuilt band is judged like any other, and its positions count the inserted marks.
    const Caso casos[] = {
        {itau, Resultado::Aceita, itau, ""},
        {"  " + itau + "  ", Resultado::Aceita, itau, ""},
        {"\x02" + itau + "\x03\r", Resultado::Aceita, itau, ""},
        // the 30 digits alone are rebuilt with "<" at 1 and 10, ">" at 21, ":" at 34
        {s("341123410180001235200001234566"), Resultado::Aceita, itau, ""},
        {s(" 341123410180001235200001234566\r"), Resultado::Aceita, itau, ""},
        // a last "." (or anything but ":") becomes ":"
        {comCaracter(Itau, 34, '.'), Resultado::Aceita, itau, ""},
        {comCaracter(Itau, 34, ';'), Resultado::Aceita, itau, ""},
        // 30 characters beginning with "<" are not rebuilt
        {s("<41123410180001235200001234566"), Resultado::Recusada, s("<41123410180001235200001234566"),
         "Banda CMC7 deve ter 34 caracteres"},
        // 30 characters with a letter: rebuilt, then refused at its position (4 + 1)
        {s("341A23410180001235200001234566"), Resultado::Recusada, comCaracter(Itau, 5, 'A'),
         "Caracter da posição 5 da Banda deve ser numérico"},
        {comCaracter(Itau, 10, '*'), Resultado::Recusada, comCaracter(Itau, 10, '*'),
         "Caracter da posição 10 da Banda deve ser <"},
        {s("<34112341<0180001235>20000123456:"), Resultado::Recusada, s("<34112341<0180001235>20000123456:"),
         "Banda CMC7 deve ter 34 caracteres"},
        {comCaracter(Itau, 33, '7'), Resultado::Recusada, comCaracter(Itau, 33, '7'), "CMC7 Inválido"},
        // only blanks and control characters: nothing, quietly
        {s("\x02\x03\r"), Resultado::Vazia, QString(), ""},
        {s("   "), Resultado::Vazia, QString(), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.texto));
        const Resultado r = AceitarTextoCMC7(c.texto);
        EXPECT_EQ(r.situacao, c.situacao);
        EXPECT_EQ(r.banda, c.banda);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        // Fields are filled only on acceptance; both the refused and the empty result must leave
        // them blank.
        EXPECT_EQ(r.campos.FBanco.isEmpty(), c.situacao != Resultado::Aceita);
        if (c.situacao == Resultado::Aceita) {
            // Whatever form the text came in, the accepted band must be the same complete one with
            // its four marks.
            EXPECT_EQ(r.campos.FCMC7, itau);
            EXPECT_EQ(r.campos.FConta, s("123456"));
        }
    }
}

TEST(BandaCMC7, Trimming)
{
    EXPECT_EQ(Aparar(s("\x02 abc \x03\r")), s("abc"));
    // The literal is written in two parts because b is a hex digit: joined, \x03b would be read as
    // the single character with code 3B.
    EXPECT_EQ(Aparar(s("a\x03" "b")), s("a\x03" "b"));    // only the ends
    EXPECT_EQ(Aparar(s("\t\n ")), QString());
    EXPECT_EQ(Aparar(QString()), QString());
}

TEST(BandaCMC7, ReceiveBuffer)
{
    // STX (02) opens a frame and ETX (03) followed by one more character closes it, so the buffer
    // can deliver only when that last character has arrived.
    const QByteArray band(Itau);
    const QByteArray frame = "\x02" + band + "\x03\r";
    // Each row feeds its chunks in order to one buffer. An entry of saidas without a value means
    // that the text is still incomplete and was kept for the next chunk.
    struct Caso {
        const char* nome;
        std::vector<QByteArray> pedacos;
        std::vector<std::optional<QString>> saidas;   // one per chunk
        QByteArray sobra;                             // the buffer afterwards
    };
    const std::nullopt_t nada = std::nullopt;
    // An arriving STX drops what was waiting, so a broken frame or noise does not spoil the next
    // one. Without STX the pieces are simply joined. At least three characters are needed, which
    // is why ETX and CR alone stay in the buffer. A delivered text still has its control
    // characters.
    const Caso casos[] = {
        {"um pedaço", {frame}, {QString::fromLatin1(frame)}, {}},
        {"dois pedaços", {"\x02" + band.left(12), band.mid(12) + "\x03\r"}, {nada, QString::fromLatin1(frame)}, {}},
        {"três pedaços, vazio no meio", {"\x02" + band.left(5), QByteArray(), band.mid(5) + "\x03\r"},
         {nada, nada, QString::fromLatin1(frame)}, {}},
        {"ETX sem o caractere final espera", {"\x02" + band + "\x03", "\r"}, {nada, QString::fromLatin1(frame)}, {}},
        {"STX no meio descarta o quadro parcial", {"\x02" "<999", frame}, {nada, QString::fromLatin1(frame)}, {}},
        {"lixo antes do STX", {"xyz", frame}, {nada, QString::fromLatin1(frame)}, {}},
        {"sem STX vai junto", {"xy", "z\x03\r"}, {nada, QString::fromLatin1("xyz\x03\r")}, {}},
        {"dois caracteres não bastam", {"\x03\r"}, {nada}, "\x03\r"},
        {"quadro vazio", {"\x02\x03\r"}, {QString::fromLatin1("\x02\x03\r")}, {}},
        {"quadro seguinte começa limpo", {frame, "\x02" "<34"}, {QString::fromLatin1(frame), nada}, "\x02<34"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new buffer per row, since leftovers of one row would be joined to the chunks of the
        // next.
        BufferLeitor b;
        // Guards the indexing below, which reads saidas with the index of pedacos.
        ASSERT_EQ(c.pedacos.size(), c.saidas.size());
        for (size_t i = 0; i < c.pedacos.size(); ++i)
            EXPECT_EQ(b.receber(c.pedacos[i]), c.saidas[i]) << i;
        // Empty after a delivery, or the characters that have not yet formed a frame.
        EXPECT_EQ(b.conteudo(), c.sobra);
    }

    // a received frame goes through the same acceptance as a typed text
    BufferLeitor b;
    const auto texto = b.receber(frame);
    ASSERT_TRUE(texto);
    // The frame is passed on with STX, ETX and CR still around it; the trimming in
    // AceitarTextoCMC7 takes them off.
    EXPECT_EQ(AceitarTextoCMC7(*texto).situacao, Resultado::Aceita);

    // Leaves an open frame in the buffer, so that limpar has something to discard.
    b.receber("\x02" "<34");
    b.limpar();
    EXPECT_TRUE(b.conteudo().isEmpty());
}
