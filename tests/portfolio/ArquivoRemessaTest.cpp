/*
 * Pins down, byte by byte, the fixed-width custody file that lists cheques for a bank.
 * GerarArquivo turns an agreement, a list of cheques and a date into a header, one detail per
 * cheque and a trailer, or into a list of problems with no file; GravarArquivo puts such bytes in
 * the bank's folder. The tests go from check digits and field formats up to whole files, wrong
 * input and failed writes. Those that generate files start from the samples convenio() and
 * cheque(), so changing a sample shifts expected values in many places.
 */
#include "LimiteArquivo.h"
#include "FusoHorario.h"
#include "portfolio/ArquivoRemessa.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <functional>

using namespace ArquivoRemessa;

namespace {

// Goes through text so that amounts are exact decimals and not rounded doubles. EXPECT is used
// because ASSERT cannot return from a function with a result; a bad text is reported and the test
// goes on.
Currency m(const char* texto)
{
    Currency c;
    EXPECT_TRUE(Currency::tryParse(QString::fromLatin1(texto), c)) << texto;
    return c;
}

// Opened without QIODevice::Text, so CR LF is compared as it stands on disk. The marker text keeps
// a file that cannot be opened from passing for an empty one.
QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<não abriu>");
    return f.readAll();
}

const QDate Hoje(2024, 3, 15);

Convenio convenio()
{
    // The accented name matters: in Latin-1 its 22 characters are 22 bytes, while UTF-8 would need
    // 25 and push the header past its width.
    return {QStringLiteral("748"), 101, QStringLiteral("2"), 12345, QStringLiteral("6"),
            QStringLiteral("Comércio São João Ltda")};
}

// A valid cheque that a test copies and then varies in the fields it examines. Its cnpj stays
// unset, so the CPF fills the document field; conta has 7 digits, so it also exercises the zero
// padding to 10.
ChequeRemessa cheque()
{
    ChequeRemessa c;
    c.idCheque = 7;
    c.banco = QStringLiteral("748");
    c.agencia = QStringLiteral("0101");
    c.conta = QStringLiteral("1234567");
    c.cheque = QStringLiteral("000123");
    c.valor = m("1234.56");
    c.vencimento = QDate(2024, 4, 10);
    c.fComp = QStringLiteral("018");
    c.fTipificacao = QStringLiteral("5");
    c.cpf = QStringLiteral("123.456.789-09");
    return c;
}

// The three cheques of the hand-written file MVTO1503.TXT, in the list's order
// (the third falls due first and still comes last).
QList<ChequeRemessa> tresCheques()
{
    ChequeRemessa a = cheque();
    a.idCheque = 11;

    ChequeRemessa b;
    b.idCheque = 12;
    b.banco = QStringLiteral("1");
    b.agencia = QStringLiteral("2345");
    b.conta = QStringLiteral("12345678901");     // 11 characters: the first ten
    b.cheque = QStringLiteral("4567");
    b.valor = m("50.005");                       // the third decimal is dropped
    b.vencimento = QDate(2024, 5, 1);
    b.cnpj = QStringLiteral("12.345.678/0001-90");

    // Neither CPF nor CNPJ, blanks around the bank and a short agency. With the 50.005 above,
    // 10.005 makes the total 1294.57, where adding the cut values would give 1294.56.
    ChequeRemessa c;
    c.idCheque = 13;
    c.banco = QStringLiteral(" 237 ");
    c.agencia = QStringLiteral("33");
    c.conta = QStringLiteral("987654");
    c.cheque = QStringLiteral("999999");
    c.valor = m("10.005");
    c.vencimento = QDate(2024, 3, 20);
    c.fComp = QStringLiteral("041");
    c.fTipificacao = QStringLiteral("6");
    return {a, b, c};
}

// the single detail of a file of one cheque
QByteArray detalhe(const ChequeRemessa& c)
{
    // With a list of one, the header takes bytes 0 to 106 and the detail starts at 107; a length
    // of 105 leaves its CR LF out. A refused cheque gives an empty file, so the caller's
    // comparisons fail along with this check.
    const Resultado r = GerarArquivo(convenio(), {c}, Hoje);
    EXPECT_TRUE(r.ok()) << r.textoProblemas().toStdString();
    return r.arquivo.mid(107, 105);
}

} // namespace

// Digits are weighted 2, 3, 4 and so on from the right, and the check digit is 11 minus the sum's
// remainder by 11, with 0 where that gives 10 or 11. For "99", 9 x 2 + 9 x 3 = 45, remainder 1, 11
// - 1 = 10, hence 0. Empty text, or text with anything but digits, gives an empty answer.
TEST(ArquivoRemessa, CheckDigits)
{
    const struct {
        const char* digitos;
        const char* dv;
    } casos[] = {
        {"123456", "0"},       // sum 77, remainder 0
        {"0000000001", "9"},   // 2
        {"0010001000", "8"},   // sum 14, remainder 3
        {"000019", "1"},       // remainder 10
        {"99", "0"},           // remainder 1
        {"0187480101", "8"},   // sum 212, the weights start over after 9
        {"", ""},
        {"12345-6", ""},
        {"12 3", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitos);
        EXPECT_EQ(CalcularModulo11(QString::fromLatin1(c.digitos)), QString::fromLatin1(c.dv));
    }
}

// Texts are trimmed, padded with blanks on the right and cut; numbers held as text are trimmed,
// padded with zeros on the left and cut at the right end. Values lose what lies beyond the cent
// without rounding: 1234.5678 gives 123456. FormataNumero lets a dash through, so GerarArquivo has
// to refuse such texts itself.
TEST(ArquivoRemessa, FieldFormats)
{
    EXPECT_EQ(FormataInteiro(1, 3), "001");
    EXPECT_EQ(FormataInteiro(1, 6), "000001");
    EXPECT_EQ(FormataInteiro(1000000, 6), "1000000");   // never cut
    EXPECT_EQ(FormataValor(m("1234.56"), 14), "00000000123456");
    EXPECT_EQ(FormataValor(m("1234.5678"), 14), "00000000123456");
    EXPECT_EQ(FormataValor(m("0.0099"), 14), "00000000000000");
    EXPECT_EQ(FormataValor(Currency(), 15), "000000000000000");
    EXPECT_EQ(FormataTexto(QStringLiteral("  José  "), 6), "Jos\xe9  ");
    EXPECT_EQ(FormataTexto(QStringLiteral("abcdefgh"), 5), "abcde");
    EXPECT_EQ(FormataTexto(QString(), 3), "   ");
    EXPECT_EQ(FormataNumero(QStringLiteral("1"), 3), "001");
    EXPECT_EQ(FormataNumero(QStringLiteral(" 41 "), 3), "041");
    EXPECT_EQ(FormataNumero(QStringLiteral("12345678901"), 10), "1234567890");
    EXPECT_EQ(FormataNumero(QString(), 3), "000");
    EXPECT_EQ(FormataNumero(QStringLiteral("12345-6"), 10), "00012345-6");
}

// The CPF wins when both are present; a blank one lets the CNPJ in. Punctuation is dropped, the
// digits are left-aligned in 14 positions, and longer input is cut: 18 digits keep the first 14.
// With neither, the field is a single 0 followed by 13 blanks.
TEST(ArquivoRemessa, CpfOrCnpjField)
{
    using O = std::optional<QString>;
    const struct {
        O cpf, cnpj;
        const char* campo;
    } casos[] = {
        {QStringLiteral("123.456.789-09"), O(), "12345678909   "},
        {QStringLiteral("123.456.789-09"), QStringLiteral("12.345.678/0001-90"), "12345678909   "},
        {O(), QStringLiteral("12.345.678/0001-90"), "12345678000190"},
        {O(), O(), "0             "},
        // a cleared edit is stored as an empty text: it counts as no CPF
        {QString(), QStringLiteral("12.345.678/0001-90"), "12345678000190"},
        {QStringLiteral("   "), QString(), "0             "},
        {QStringLiteral(" 12345678909 "), O(), "12345678909   "},
        {QStringLiteral("123456789012345678"), O(), "12345678901234"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        EXPECT_EQ(CampoCpfCnpj(c.cpf, c.cnpj), QString::fromLatin1(c.campo));
    }
}

TEST(ArquivoRemessa, ThreeChequesAsTheHandWrittenFile)
{
    const QByteArray esperado = ler(QStringLiteral(TEST_FIXTURES_DIR "/remessa/MVTO1503.TXT"));
    // Five records of 105 characters plus CR LF are 535 bytes. Checking this first stops the test
    // on an unreadable or converted fixture, which would otherwise look like a generator error.
    ASSERT_EQ(esperado.size(), 5 * 107);

    const Resultado r = GerarArquivo(convenio(), tresCheques(), Hoje);
    ASSERT_TRUE(r.ok()) << r.textoProblemas().toStdString();
    EXPECT_EQ(r.arquivo, esperado);
    EXPECT_EQ(r.arquivo.size(), (3 + 2) * 107);
}

TEST(ArquivoRemessa, EveryRecordIs105CharactersAndCrLfWithoutBom)
{
    const Resultado r = GerarArquivo(convenio(), tresCheques(), Hoje);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.arquivo.front(), '1');   // no byte-order mark
    const QList<QByteArray> linhas = r.arquivo.split('\n');
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_TRUE(linhas.last().isEmpty());   // CR LF after the last record too
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(linhas[i].size(), 106) << i;
        EXPECT_TRUE(linhas[i].endsWith('\r')) << i;
        EXPECT_EQ(linhas[i].count('\r'), 1) << i;
    }
}

// Each case changes the sample cheque through ajuste and compares just the slice that starts at
// posicao and is as long as campo. The three check digits sit at 68 to 70 and are worked out on
// padded fields: account "1" becomes 0000000001, sum 2, digit 9.
TEST(ArquivoRemessa, DetailFields)
{
    using Ajuste = std::function<void(ChequeRemessa&)>;
    const struct {
        const char* nome;
        Ajuste ajuste;
        int posicao;    // 1-based, as the layout counts
        const char* campo;
    } casos[] = {
        {"constant parts", [](ChequeRemessa&) {}, 1, "2000002E20240315"},
        {"value", [](ChequeRemessa& c) { c.valor = m("1234.56"); }, 40, "00000000123456"},
        {"fourth decimal dropped", [](ChequeRemessa& c) { c.valor = m("1234.5699"); }, 40, "00000000123456"},
        {"under a cent", [](ChequeRemessa& c) { c.valor = m("0.0099"); }, 40, "00000000000000"},
        {"bank 1", [](ChequeRemessa& c) { c.banco = QStringLiteral("1"); }, 17, "001"},
        {"agency padded", [](ChequeRemessa& c) { c.agencia = QStringLiteral("33"); }, 20, "0033"},
        {"cheque number padded", [](ChequeRemessa& c) { c.cheque = QStringLiteral("123"); }, 24, "000123"},
        {"account of 11", [](ChequeRemessa& c) { c.conta = QStringLiteral("12345678901"); }, 30, "1234567890"},
        {"due date", [](ChequeRemessa& c) { c.vencimento = QDate(2024, 2, 29); }, 54, "2024022901"},
        {"no clearing data", [](ChequeRemessa& c) { c.fComp.clear(); c.fTipificacao.clear(); }, 64, "0000"},
        {"digit of clearing, bank and agency",
         [](ChequeRemessa& c) {
             // Joined, these read 0010001000: weights 5 and 9 meet the two ones, sum 14, remainder
             // 3, digit 8.
             c.fComp = QStringLiteral("001");
             c.banco = QStringLiteral("000");
             c.agencia = QStringLiteral("1000");
         },
         68, "8"},
        {"digit of the account", [](ChequeRemessa& c) { c.conta = QStringLiteral("1"); }, 69, "9"},
        {"digit of the cheque number", [](ChequeRemessa& c) { c.cheque = QStringLiteral("19"); }, 70, "1"},
        {"digit of 123456", [](ChequeRemessa& c) { c.cheque = QStringLiteral("123456"); }, 70, "0000"},
        {"CPF with punctuation", [](ChequeRemessa&) {}, 74, "12345678909   "},
        {"no CPF nor CNPJ", [](ChequeRemessa& c) { c.cpf.reset(); }, 74, "0             "},
        {"CNPJ", [](ChequeRemessa& c) {
             c.cpf.reset();
             c.cnpj = QStringLiteral("12.345.678/0001-90");
         },
         74, "12345678000190"},
        {"blank end", [](ChequeRemessa&) {}, 88, "                  "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ChequeRemessa ch = cheque();
        c.ajuste(ch);
        const QByteArray d = detalhe(ch);
        EXPECT_EQ(d.size(), 105);
        EXPECT_EQ(d.mid(c.posicao - 1, qstrlen(c.campo)), QByteArray(c.campo));
    }
}

// An empty list is no error. The header holds type 1, number 000001, the account in 6 positions,
// the name in 50 (22 plus 28 blanks) and 42 blanks; the trailer holds type 3, number 000002, a
// total of 15 zeros and 83 blanks.
TEST(ArquivoRemessa, NoChequeGivesHeaderAndTrailerOnly)
{
    const Resultado r = GerarArquivo(convenio(), {}, Hoje);
    ASSERT_TRUE(r.ok());
    const QByteArray esperado = "1000001012345Com\xe9rcio S\xe3o Jo\xe3o Ltda" + QByteArray(28 + 42, ' ') + "\r\n"
                                "3000002000000000000000" + QByteArray(83, ' ') + "\r\n";
    EXPECT_EQ(r.arquivo, esperado);
    EXPECT_EQ(r.arquivo.size(), 2 * 107);
}

TEST(ArquivoRemessa, TrailerTotalIsTheSumOfFullValuesCutToCents)
{
    ChequeRemessa c = cheque();
    c.valor = m("0.005");
    const Resultado r = GerarArquivo(convenio(), {c, c, c}, Hoje);
    ASSERT_TRUE(r.ok());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(r.arquivo.mid(i * 107 + 39, 14), "00000000000000") << i;
    // 0.015 once cut: one cent, though every detail shows none
    EXPECT_EQ(r.arquivo.mid(4 * 107, 22), "3000005000000000000001");
}

TEST(ArquivoRemessa, AChequeListedTwiceIsWrittenTwiceInTheGivenOrder)
{
    ChequeRemessa a = cheque();
    ChequeRemessa b = cheque();
    b.idCheque = 8;
    b.cheque = QStringLiteral("000200");
    // Earlier than a's 10 April, so sorting by due date would put b first and fail the checks on
    // order.
    b.vencimento = QDate(2024, 3, 16);
    const Resultado r = GerarArquivo(convenio(), {a, b, a}, Hoje);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.arquivo.size(), 5 * 107);
    EXPECT_EQ(r.arquivo.mid(1 * 107, 29), "2000002E202403157480101000123");
    EXPECT_EQ(r.arquivo.mid(2 * 107, 29), "2000003E202403157480101000200");
    EXPECT_EQ(r.arquivo.mid(3 * 107, 29), "2000004E202403157480101000123");
    // The first 7 bytes are the record type and the running number; from there on the two copies
    // must be identical, CR LF included.
    EXPECT_EQ(r.arquivo.mid(1 * 107 + 7, 100), r.arquivo.mid(3 * 107 + 7, 100));
    EXPECT_EQ(r.arquivo.mid(4 * 107, 22), "3000005000000000370368");   // 3 x 1234.56
}

// The account fills 6 positions, zeros when absent, and the name 50. A letter followed by a
// combining accent is composed before conversion, or the accent would be lost; what Latin-1 lacks
// becomes a question mark, and the emoji gives just one although it takes two QChars.
TEST(ArquivoRemessa, HeaderAccountAndName)
{
    const struct {
        const char* nome;
        std::optional<qint64> conta;
        QString nomeConvenio;
        QByteArray inicio;   // positions 1-63
    } casos[] = {
        {"no account", std::nullopt, QStringLiteral("Loja"), "1000001000000Loja" + QByteArray(46, ' ')},
        {"six digits", 999999, QStringLiteral("Loja"), "1000001999999Loja" + QByteArray(46, ' ')},
        {"composed first", 1, QStringLiteral("Jose\u0301 Ac\u0327a\u0303o"),
         "1000001000001Jos\xe9 A\xe7\xe3o" + QByteArray(41, ' ')},
        {"missing characters", 1, QStringLiteral("Łódź 😀"), "1000001000001?\xf3" "d? ?" + QByteArray(44, ' ')},
        {"long name cut", 1, QString(60, QLatin1Char('x')), "1000001000001" + QByteArray(50, 'x')},
        {"no name", 12, QString(), "1000001000012" + QByteArray(50, ' ')},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Convenio conv = convenio();
        conv.conta = c.conta;
        conv.nome = c.nomeConvenio;
        const Resultado r = GerarArquivo(conv, {}, Hoje);
        ASSERT_TRUE(r.ok()) << r.textoProblemas().toStdString();
        EXPECT_EQ(r.arquivo.left(63), c.inicio);
        EXPECT_EQ(r.arquivo.mid(63, 44), QByteArray(42, ' ') + "\r\n");
        EXPECT_EQ(r.arquivo.size(), 2 * 107);
    }
}

// A problem belongs either to a cheque, with its index in the list and its idCheque, or to the
// agreement or the total, with linha -1 and id 0. One problem is enough to withhold the whole
// file, yet checking goes on: cheques are reported in list order, and one cheque can appear more
// than once.
TEST(ArquivoRemessa, WrongInputStopsTheFileAndNamesTheCheque)
{
    using Ajuste = std::function<void(Convenio&, QList<ChequeRemessa>&)>;
    struct Esperado {
        int linha;
        qint64 id;
        Motivo motivo;
        const char* mensagem;
    };
    const char* const conv = "Convênio \"Comércio São João Ltda\" (banco 748, agência 101-2, conta ";
    const struct {
        const char* nome;
        Ajuste ajuste;
        QList<Esperado> esperados;
    } casos[] = {
        {"account typed with a dash",
         [](Convenio&, QList<ChequeRemessa>& l) { l[0].conta = QStringLiteral("12345-6"); },
         {{0, 7, Motivo::NaoDigito,
           "Cheque 000123 (banco 748, agência 0101, conta 12345-6, valor R$ 1.234,56, código 7): "
           "a conta \"12345-6\" tem caracteres que não são dígitos."}}},
        {"bank with a letter", [](Convenio&, QList<ChequeRemessa>& l) { l[0].banco = QStringLiteral("7A"); },
         {{0, 7, Motivo::NaoDigito,
           "Cheque 000123 (banco 7A, agência 0101, conta 1234567, valor R$ 1.234,56, código 7): "
           "o banco \"7A\" tem caracteres que não são dígitos."}}},
        {"agency with a dash", [](Convenio&, QList<ChequeRemessa>& l) { l[0].agencia = QStringLiteral("10-1"); },
         {{0, 7, Motivo::NaoDigito,
           "Cheque 000123 (banco 748, agência 10-1, conta 1234567, valor R$ 1.234,56, código 7): "
           "a agência \"10-1\" tem caracteres que não são dígitos."}}},
        {"cheque number with a blank", [](Convenio&, QList<ChequeRemessa>& l) { l[0].cheque = QStringLiteral("12 3"); },
         {{0, 7, Motivo::NaoDigito,
           "Cheque 12 3 (banco 748, agência 0101, conta 1234567, valor R$ 1.234,56, código 7): "
           "o número do cheque \"12 3\" tem caracteres que não são dígitos."}}},
        {"clearing code with a letter", [](Convenio&, QList<ChequeRemessa>& l) { l[0].fComp = QStringLiteral("0X8"); },
         {{0, 7, Motivo::NaoDigito, "…: o código de compensação \"0X8\" tem caracteres que não são dígitos."}}},
        {"no due date", [](Convenio&, QList<ChequeRemessa>& l) { l[0].vencimento = QDate(); },
         {{0, 7, Motivo::VencimentoNulo, "…: o cheque não tem data de vencimento."}}},
        {"negative value", [](Convenio&, QList<ChequeRemessa>& l) { l[0].valor = m("-1234.56"); },
         {{0, 7, Motivo::ValorNegativo,
           "Cheque 000123 (banco 748, agência 0101, conta 1234567, valor -R$ 1.234,56, código 7): "
           "o valor é negativo."}}},
        {"value beyond 14 digits",
         [](Convenio&, QList<ChequeRemessa>& l) { l[0].valor = m("1000000000000"); },
         {{0, 7, Motivo::TamanhoRegistro,
           "Cheque 000123 (banco 748, agência 0101, conta 1234567, valor R$ 1.000.000.000.000,00, código 7): "
           "Tamanho do \"Registro do Arquivo\" Inválido (106 caracteres em vez de 105)."}}},
        {"agreement account of 7 digits", [](Convenio& c, QList<ChequeRemessa>&) { c.conta = 1234567; },
         {{-1, 0, Motivo::ContaConvenio, "1234567-6): a conta 1234567 tem mais de 6 dígitos."}}},
        {"negative agreement account", [](Convenio& c, QList<ChequeRemessa>&) { c.conta = -5; },
         {{-1, 0, Motivo::ContaConvenio, "-5-6): a conta -5 é negativa."}}},
        {"total beyond 15 digits",
         [](Convenio&, QList<ChequeRemessa>& l) {
             // Eleven times 99999999999999 cents is 1099999999999989, 16 digits in a field of 15.
             // Each detail alone still fits, so the trailer is the sole problem.
             l[0].valor = m("999999999999.99");   // the most a detail holds
             l = QList<ChequeRemessa>(11, l[0]);
         },
         {{-1, 0, Motivo::TamanhoTrailler,
           "Tamanho do \"Trailler de Arquivo\" Inválido (106 caracteres em vez de 105): "
           "o total dos cheques não cabe no arquivo."}}},
        {"sum beyond the money type",
         [](Convenio&, QList<ChequeRemessa>& l) {
             // The raw value counts ten-thousandths, so this is 500 trillion: 17 digits in cents
             // where 14 fit, 3 characters too many. Twice the raw value, 10^19, is beyond a signed
             // 64-bit integer (about 9.2 x 10^18), so there is no total to write and the trailer
             // message gives no length.
             l[0].valor = Currency::fromRaw(5'000'000'000'000'000'000);
             l << l[0];
         },
         {{0, 7, Motivo::TamanhoRegistro,
           "Cheque 000123 (banco 748, agência 0101, conta 1234567, valor R$ 500.000.000.000.000,00, código 7): "
           "Tamanho do \"Registro do Arquivo\" Inválido (108 caracteres em vez de 105)."},
          {1, 7, Motivo::TamanhoRegistro,
           "Cheque 000123 (banco 748, agência 0101, conta 1234567, valor R$ 500.000.000.000.000,00, código 7): "
           "Tamanho do \"Registro do Arquivo\" Inválido (108 caracteres em vez de 105)."},
          {-1, 0, Motivo::TamanhoTrailler,
           "Tamanho do \"Trailler de Arquivo\" Inválido: o total dos cheques não cabe no arquivo."}}},
        {"every problem of every cheque, in order",
         [](Convenio&, QList<ChequeRemessa>& l) {
             // The first cheque stays valid and must add nothing to the list; b breaks two rules
             // at once and expects the digit problem before the missing date.
             ChequeRemessa b = l[0];
             b.idCheque = 9;
             b.conta = QStringLiteral("12345-6");
             b.vencimento = QDate();
             ChequeRemessa c = l[0];
             c.idCheque = 10;
             c.agencia = QStringLiteral("A");
             l << b << c;
         },
         {{1, 9, Motivo::NaoDigito, "…: a conta \"12345-6\" tem caracteres que não são dígitos."},
          {1, 9, Motivo::VencimentoNulo, "…: o cheque não tem data de vencimento."},
          {2, 10, Motivo::NaoDigito, "…: a agência \"A\" tem caracteres que não são dígitos."}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Convenio cv = convenio();
        QList<ChequeRemessa> lista{cheque()};
        c.ajuste(cv, lista);
        const Resultado r = GerarArquivo(cv, lista, Hoje);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.arquivo.isEmpty());
        ASSERT_EQ(r.problemas.size(), c.esperados.size());
        for (qsizetype i = 0; i < r.problemas.size(); ++i) {
            const Problema& p = r.problemas[i];
            const Esperado& e = c.esperados[i];
            EXPECT_EQ(p.linha, e.linha) << i;
            EXPECT_EQ(p.idCheque, e.id) << i;
            EXPECT_EQ(int(p.motivo), int(e.motivo)) << i;
            // "…" stands for the cheque's own description; a conta the agreement's
            QString msg = QString::fromUtf8(e.mensagem);
            // The short form writes the amount as a fixed R$ 1.234,56, so it suits cases that
            // leave valor alone. lista is read after ajuste, so altered fields appear as altered.
            if (msg.startsWith(QStringLiteral("…")))
                msg = QStringLiteral("Cheque %1 (banco %2, agência %3, conta %4, valor R$ 1.234,56, código %5)")
                          .arg(lista[e.linha].cheque, lista[e.linha].banco, lista[e.linha].agencia,
                               lista[e.linha].conta)
                          .arg(e.id)
                      + msg.mid(1);
            else if (e.motivo == Motivo::ContaConvenio)
                msg = QString::fromUtf8(conv) + msg;
            EXPECT_EQ(p.mensagem, msg) << i;
        }
        EXPECT_TRUE(r.textoProblemas().startsWith(QStringLiteral("O arquivo de custódia não foi gerado:\n")));
    }
}

// Going through local midnight could fail or slip to another day here; the record date, the due
// date and the file name must all keep the 4th. The name is MVTO plus day and month, hence 0411.
TEST(ArquivoRemessa, DatesAcrossASkippedMidnight)
{
    // In Sao Paulo 2018-11-04 began at 01:00; a day is still that day.
    FusoHorario fuso("America/Sao_Paulo");
    ChequeRemessa c = cheque();
    c.vencimento = QDate(2018, 11, 4);
    const Resultado r = GerarArquivo(convenio(), {c}, QDate(2018, 11, 4));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.arquivo.mid(107 + 8, 8), "20181104");
    EXPECT_EQ(r.arquivo.mid(107 + 53, 8), "20181104");
    EXPECT_EQ(CaminhoArquivo(QStringLiteral("/p/"), QStringLiteral("748"), QDate(2018, 11, 4)),
              QStringLiteral("/p/Remessa_Banco748/MVTO0411.TXT"));
}

// The first write creates the folder, with the blanks around the bank code trimmed; the second
// replaces the content. Day and month alone name the file, so another file for the same bank and
// day lands on the same path.
TEST(ArquivoRemessa, WritesTheFileInTheBanksFolderAndReplacesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pasta = dir.path() + QLatin1Char('/');
    const QString caminho = pasta + QStringLiteral("Remessa_Banco748/MVTO1503.TXT");

    const Gravacao g1 = GravarArquivo(pasta, QStringLiteral(" 748 "), Hoje, "primeiro\r\n");
    ASSERT_TRUE(g1.ok) << g1.erro.toStdString();
    EXPECT_EQ(g1.caminho, caminho);
    EXPECT_EQ(ler(caminho), "primeiro\r\n");

    const Resultado r = GerarArquivo(convenio(), tresCheques(), Hoje);
    const Gravacao g2 = GravarArquivo(pasta, QStringLiteral("748"), Hoje, r.arquivo);
    ASSERT_TRUE(g2.ok) << g2.erro.toStdString();
    EXPECT_EQ(ler(caminho), ler(QStringLiteral(TEST_FIXTURES_DIR "/remessa/MVTO1503.TXT")));
    // QDir::Hidden also brings up dot files, so a leftover temporary file would show.
    EXPECT_EQ(QDir(pasta + QStringLiteral("Remessa_Banco748")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("MVTO1503.TXT")});
}

// The bank code becomes part of a folder name, so it is limited to digits: "../x" or "7/8" would
// otherwise change the path. It is trimmed before the check, which is why three blanks are quoted
// as "" in the message.
TEST(ArquivoRemessa, BankOfTheFolderIsDigitsOnly)
{
    QTemporaryDir dir;
    const QString pasta = dir.path() + QLatin1Char('/');
    const struct {
        const char* banco;
        const char* erro;
    } casos[] = {
        {"", "O código do banco \"\" deve ter só dígitos."},
        {"   ", "O código do banco \"\" deve ter só dígitos."},
        {"74a", "O código do banco \"74a\" deve ter só dígitos."},
        {"../x", "O código do banco \"../x\" deve ter só dígitos."},
        {"7/8", "O código do banco \"7/8\" deve ter só dígitos."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.banco);
        const Gravacao g = GravarArquivo(pasta, QString::fromLatin1(c.banco), Hoje, "x\r\n");
        EXPECT_FALSE(g.ok);
        EXPECT_EQ(g.erro, QString::fromUtf8(c.erro));
    }
    EXPECT_TRUE(QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// A plain file already holds the folder's name, so the folder cannot be created. The error names
// that path, and the file in the way must stay at 0 bytes.
TEST(ArquivoRemessa, AFolderThatCannotBeMadeWritesNothing)
{
    QTemporaryDir dir;
    const QString pasta = dir.path() + QLatin1Char('/');
    QFile ocupa(pasta + QStringLiteral("Remessa_Banco748"));   // a file where the folder goes
    ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    ocupa.close();
    const Gravacao g = GravarArquivo(pasta, QStringLiteral("748"), Hoje, "x\r\n");
    EXPECT_FALSE(g.ok);
    EXPECT_EQ(g.erro, QStringLiteral("Não foi possível criar a pasta \"%1Remessa_Banco748\".").arg(pasta));
    EXPECT_EQ(QFileInfo(ocupa.fileName()).size(), 0);
}

// An earlier good file must survive a failed replacement. It is written before the limit applies;
// the new one needs 535 bytes, well past the 200 allowed.
TEST(ArquivoRemessa, AFailedWriteKeepsTheFileThatWasThere)
{
    QTemporaryDir dir;
    const QString pasta = dir.path() + QLatin1Char('/');
    const QString caminho = pasta + QStringLiteral("Remessa_Banco748/MVTO1503.TXT");
    ASSERT_TRUE(GravarArquivo(pasta, QStringLiteral("748"), Hoje, "bom\r\n").ok);

    // files of this process may not grow beyond 200 bytes: the new file fails half way
    const Resultado r = GerarArquivo(convenio(), tresCheques(), Hoje);
    // Declared outside the block so that the result outlives limite, whose limit is meant for the
    // single write and not for the checks after it.
    Gravacao g;
    {
        LimiteArquivo::NesteProcesso limite(200);
        ASSERT_TRUE(limite.ok());
        g = GravarArquivo(pasta, QStringLiteral("748"), Hoje, r.arquivo);
    }

    EXPECT_FALSE(g.ok);
    EXPECT_TRUE(g.erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo de custódia \"%1\": ").arg(caminho)))
        << g.erro.toStdString();
    EXPECT_EQ(ler(caminho), "bom\r\n");
    EXPECT_EQ(QDir(pasta + QStringLiteral("Remessa_Banco748")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("MVTO1503.TXT")});
}
