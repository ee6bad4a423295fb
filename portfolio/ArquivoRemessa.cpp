/*
 * Builds the custody file in memory and writes it to disk in a separate step. GerarArquivo formats
 * each record from fixed-width fields and goes on after a problem, so that one run reports
 * everything wrong; the bytes are handed out only when the list of problems is empty. One sequence
 * number runs through header, details and trailer. Some field helpers cut and others let a long
 * value through, and the record length check catches the latter. GravarArquivo checks the bank and
 * the date, makes the folder and stores the bytes.
 */
#include "portfolio/ArquivoRemessa.h"

#include "base/ArquivoSeguro.h"
#include "base/Cp1252.h"
#include "base/Formats.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace ArquivoRemessa {

namespace {

bool soDigitos(const QByteArray& bytes)
{
    // An empty text passes, so callers that need at least one digit test for emptiness themselves.
    for (char c : bytes)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool soDigitos(const QString& texto)
{
    // Only ASCII 0 to 9 pass; QChar::isDigit would also let in digits of other scripts.
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QByteArray preencher(QByteArray campo, int largura, char com, bool aEsquerda)
{
    const qsizetype falta = largura - campo.size();
    if (falta <= 0)
        return campo;
    return aEsquerda ? QByteArray(falta, com) + campo : campo + QByteArray(falta, com);
}

QByteArray data(const QDate& d)
{
    // A null date gives no bytes, which would leave the record 8 short; GerarArquivo reports a
    // null due date on its own.
    return d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

QString descricao(const ChequeRemessa& c)
{
    return QStringLiteral("Cheque %1 (banco %2, agência %3, conta %4, valor %5, código %6)")
        .arg(Formats::trimmed(c.cheque), Formats::trimmed(c.banco), Formats::trimmed(c.agencia), Formats::trimmed(c.conta), Formats::money(c.valor))
        .arg(c.idCheque);
}

QString comDv(const std::optional<qint64>& numero, const QString& dv)
{
    // Without a number the check digit is left out too.
    if (!numero)
        return QString();
    const QString d = Formats::trimmed(dv);
    return d.isEmpty() ? QString::number(*numero) : QString::number(*numero) + QLatin1Char('-') + d;
}

QString descricao(const Convenio& c)
{
    return QStringLiteral("Convênio \"%1\" (banco %2, agência %3, conta %4)")
        .arg(Formats::trimmed(c.nome), Formats::trimmed(c.banco), comDv(c.agencia, c.agenciaDv), comDv(c.conta, c.contaDv));
}

QString tamanhoErrado(const char* registro, qsizetype tamanho)
{
    return QStringLiteral("Tamanho do \"%1\" Inválido (%2 caracteres em vez de %3)")
        .arg(QLatin1String(registro))
        .arg(tamanho)
        .arg(TamanhoRegistro);
}

const QByteArray Fim("\r\n");

} // namespace

QString Resultado::textoProblemas() const
{
    QStringList linhas{QStringLiteral("O arquivo de custódia não foi gerado:")};
    for (const Problema& p : problemas)
        linhas << p.mensagem;
    return linhas.join(QLatin1Char('\n'));
}

QString CalcularModulo11(const QString& digitos)
{
    if (digitos.isEmpty() || !soDigitos(digitos))
        return QString();
    int soma = 0;
    int peso = 2;
    // For "1234": 4*2 + 3*3 + 2*4 + 1*5 = 30, 30 % 11 = 8, and 11 - 8 gives "3".
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos.at(i).unicode() - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which don't fit one character, so both become "0".
    return QString(QLatin1Char(r <= 1 ? '0' : char('0' + 11 - r)));
}

QByteArray FormataInteiro(qint64 valor, int largura)
{
    // A minus sign counts as a character and ends up after the zeros: -5 in width 4 is "00-5".
    // GerarArquivo therefore reports negative accounts and amounts itself.
    return preencher(QByteArray::number(valor), largura, '0', true);
}

QByteArray FormataValor(Currency valor, int largura)
{
    // raw() counts ten-thousandths, so dividing by 100 leaves cents: 12.3456 is raw 123456 and
    // becomes 1234, padded with zeros.
    return FormataInteiro(valor.raw() / (Currency::Scale / 100), largura);
}

QByteArray FormataTexto(const QString& texto, int largura)
{
    // Encoding comes before the cut, so the width counts bytes of the file and not QString
    // characters.
    return preencher(Cp1252::codificar(Formats::trimmed(texto)).left(largura), largura, ' ', false);
}

QByteArray FormataNumero(const QString& texto, int largura)
{
    // A short text is padded on the left and a long one loses its right end: in width 4, "12"
    // gives "0012" and "12345" gives "1234". A blank text becomes all zeros.
    return preencher(Cp1252::codificar(Formats::trimmed(texto)), largura, '0', true).left(largura);
}

QString CampoCpfCnpj(const std::optional<QString>& cpf, const std::optional<QString>& cnpj)
{
    auto dado = [](const std::optional<QString>& t) { return t && !Formats::trimmed(*t).isEmpty(); };
    QString v = dado(cpf) ? Formats::trimmed(*cpf) : dado(cnpj) ? Formats::trimmed(*cnpj) : QStringLiteral("0");
    v.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
    // "111.222.333-44" becomes "11122233344" and three blanks.
    return v.leftJustified(14, QLatin1Char(' '), true);
}

Resultado GerarArquivo(const Convenio& convenio, const QList<ChequeRemessa>& cheques, const QDate& hoje)
{
    Resultado r;
    QByteArray arquivo;
    // Two records more than the cheques, for header and trailer, and two bytes more per record for
    // CR LF.
    arquivo.reserve((cheques.size() + 2) * (TamanhoRegistro + 2));
    qint64 sequencia = 0;

    // header
    {
        ++sequencia;
        const qint64 conta = convenio.conta.value_or(0);
        QByteArray reg;
        reg.reserve(TamanhoRegistro);
        reg += '1';
        reg += FormataInteiro(sequencia, 6);
        reg += FormataInteiro(conta, 6);
        reg += FormataTexto(convenio.nome, 50);
        reg += QByteArray(42, ' ');
        // The account is tested before the length because a short negative one pads to the right
        // size: -5 gives "0000-5" and a record of 105.
        if (conta < 0 || conta > 999999)
            r.problemas.append({-1, 0, Motivo::ContaConvenio,
                                QStringLiteral("%1: a conta %2 %3.")
                                    .arg(descricao(convenio))
                                    .arg(conta)
                                    .arg(conta < 0 ? QStringLiteral("é negativa")
                                                   : QStringLiteral("tem mais de 6 dígitos"))});
        else if (reg.size() != TamanhoRegistro)
            r.problemas.append({-1, 0, Motivo::TamanhoHeader,
                                QStringLiteral("%1: %2.").arg(descricao(convenio),
                                                              tamanhoErrado("Header de Arquivo", reg.size()))});
        arquivo += reg;
        arquivo += Fim;
    }

    // details
    const QByteArray dataGeracao = data(hoje);
    qint64 total = 0;   // in 1/10000, the full values
    bool totalEstourou = false;
    for (qsizetype i = 0; i < cheques.size(); ++i) {
        const ChequeRemessa& c = cheques.at(i);
        ++sequencia;
        // The flag stays set once the sum has overflowed, since later additions to the wrapped
        // total may succeed.
        if (__builtin_add_overflow(total, c.valor.raw(), &total))
            totalEstourou = true;

        // The same formatted bytes go into the digit test, the record and the check digits, so
        // these agree with what the file holds.
        const QByteArray banco = FormataNumero(c.banco, 3);
        const QByteArray agencia = FormataNumero(c.agencia, 4);
        const QByteArray numero = FormataNumero(c.cheque, 6);
        const QByteArray conta = FormataNumero(c.conta, 10);
        const QByteArray comp = FormataNumero(c.fComp, 3);

        // Remembers the count so that the length is checked only for a cheque with no other
        // problem; a missing date or check digit would make it short anyway.
        const qsizetype antes = r.problemas.size();
        auto problema = [&](Motivo m, const QString& oQue) {
            r.problemas.append({int(i), c.idCheque, m, QStringLiteral("%1: %2.").arg(descricao(c), oQue)});
        };
        auto exigirDigitos = [&](const QByteArray& campo, const char* nome, const QString& digitado) {
            // The test is on the padded and cut field, so a blank one passes as zeros; the message
            // quotes the text as stored.
            if (!soDigitos(campo))
                problema(Motivo::NaoDigito, QStringLiteral("%1 \"%2\" tem caracteres que não são dígitos")
                                                .arg(QString::fromUtf8(nome), Formats::trimmed(digitado)));
        };
        exigirDigitos(banco, "o banco", c.banco);
        exigirDigitos(agencia, "a agência", c.agencia);
        exigirDigitos(conta, "a conta", c.conta);
        exigirDigitos(numero, "o número do cheque", c.cheque);
        exigirDigitos(comp, "o código de compensação", c.fComp);
        if (c.vencimento.isNull())
            problema(Motivo::VencimentoNulo, QStringLiteral("o cheque não tem data de vencimento"));
        if (c.valor < Currency())
            problema(Motivo::ValorNegativo, QStringLiteral("o valor é negativo"));

        QByteArray reg;
        reg.reserve(TamanhoRegistro);
        reg += '2';
        reg += FormataInteiro(sequencia, 6);
        reg += 'E';
        reg += dataGeracao;
        reg += banco;
        reg += agencia;
        reg += numero;
        reg += conta;
        // An amount of more than 14 digits isn't cut: it lengthens the record and the size check
        // below reports it.
        reg += FormataValor(c.valor, 14);
        reg += data(c.vencimento);
        reg += "01";
        reg += comp;
        reg += FormataNumero(c.fTipificacao, 1);
        // This digit covers compensation code, bank and branch in that order, which isn't their
        // order in the record.
        reg += CalcularModulo11(QString::fromLatin1(comp + banco + agencia)).toLatin1();
        reg += CalcularModulo11(QString::fromLatin1(conta)).toLatin1();
        reg += CalcularModulo11(QString::fromLatin1(numero)).toLatin1();
        reg += "000";
        // The text is already 14 wide; FormataTexto turns it into bytes and puts back the blanks
        // that it trims.
        reg += FormataTexto(CampoCpfCnpj(c.cpf, c.cnpj), 14);
        reg += QByteArray(18, ' ');
        if (r.problemas.size() == antes && reg.size() != TamanhoRegistro)
            problema(Motivo::TamanhoRegistro, tamanhoErrado("Registro do Arquivo", reg.size()));
        arquivo += reg;
        arquivo += Fim;
    }

    // trailer
    {
        ++sequencia;
        QByteArray reg;
        reg.reserve(TamanhoRegistro);
        reg += '3';
        reg += FormataInteiro(sequencia, 6);
        // After an overflow the total has no meaning, so the field is left empty and the problem
        // below is reported. A total over 15 digits shows up as a wrong length instead.
        const QByteArray campoTotal = totalEstourou ? QByteArray() : FormataValor(Currency::fromRaw(total), 15);
        reg += campoTotal;
        reg += QByteArray(83, ' ');
        if (totalEstourou)
            r.problemas.append({-1, 0, Motivo::TamanhoTrailler,
                                QStringLiteral("Tamanho do \"Trailler de Arquivo\" Inválido: "
                                               "o total dos cheques não cabe no arquivo.")});
        else if (reg.size() != TamanhoRegistro)
            r.problemas.append({-1, 0, Motivo::TamanhoTrailler,
                                tamanhoErrado("Trailler de Arquivo", reg.size())
                                    + (campoTotal.size() > 15 ? QStringLiteral(": o total dos cheques não cabe no arquivo.")
                                                              : QStringLiteral("."))});
        arquivo += reg;
        arquivo += Fim;
    }

    // With any problem the bytes are dropped and arquivo stays empty. An empty cheque list is no
    // problem in itself: it gives header 1 and trailer 2.
    if (r.problemas.isEmpty())
        r.arquivo = std::move(arquivo);
    return r;
}

QString CaminhoArquivo(const QString& pastaPrograma, const QString& banco, const QDate& hoje)
{
    // Bank "123" on 5 March gives "Remessa_Banco123/MVTO0503.TXT". The name has no year and no
    // counter, so a second file for the same bank and day takes the place of the first.
    return pastaPrograma + QStringLiteral("Remessa_Banco") + Formats::trimmed(banco) + QLatin1Char('/') + QStringLiteral("MVTO")
           + hoje.toString(QStringLiteral("ddMM")) + QStringLiteral(".TXT");
}

Gravacao GravarArquivo(const QString& pastaPrograma, const QString& banco, const QDate& hoje,
                       const QByteArray& arquivo)
{
    Gravacao g;
    const QString b = Formats::trimmed(banco);
    // The code becomes part of a folder name, where a separator would change the path.
    if (b.isEmpty() || !soDigitos(b)) {
        g.erro = QStringLiteral("O código do banco \"%1\" deve ter só dígitos.").arg(b);
        return g;
    }
    if (!hoje.isValid()) {
        g.erro = QStringLiteral("A data do arquivo de custódia não é válida.");
        return g;
    }
    g.caminho = CaminhoArquivo(pastaPrograma, b, hoje);
    const QString pasta = QFileInfo(g.caminho).absolutePath();
    // The folder is looked up again after mkpath, so the write starts only when it is really
    // there.
    if (!QDir().mkpath(pasta) || !QFileInfo(pasta).isDir()) {
        g.erro = QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(QDir::toNativeSeparators(pasta));
        return g;
    }
    // caminho is already filled, so it is set on a failed write too; callers go by ok.
    const ArquivoSeguro::Resultado r = ArquivoSeguro::gravar(g.caminho, arquivo);
    if (!r) {
        g.erro = QStringLiteral("Não foi possível gravar o arquivo de custódia \"%1\": %2")
                     .arg(QDir::toNativeSeparators(g.caminho), r.motivo);
        return g;
    }
    g.ok = true;
    return g;
}

} // namespace ArquivoRemessa
