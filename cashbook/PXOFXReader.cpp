/*
 * Reads a bank statement in OFX or OFC from a file or from bytes into a TOFXExtrato. LerArquivo
 * checks the path and the size, and LerExtrato decodes the text and feeds it line by line to a
 * Leitor, which keeps the state between lines. A line is cut into pieces where needed, and each
 * piece goes to cabecalho outside a transaction or to transacao inside one. The first failure
 * stops the walk, and the data is handed over only when the whole file was read and properly
 * closed. TPXOFXReader copies the outcome into its own members.
 */
#include "cashbook/PXOFXReader.h"

#include "base/Cp1252.h"
#include "base/Formats.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <array>

namespace PXOFXReader {

namespace {

// The tags the reader looks for.
enum Tag {
    // The values index NomesTags and the arrays in Tags, so a new tag needs its name at the same
    // place there, and NumTags has to stay last.
    TagOFX, TagOFC, TagBANKID, TagORG, TagACCTID, TagACCTTYPE, TagLEDGER,
    TagSTMTTRN, TagFimSTMTTRN, TagTRNTYPE, TagDTPOSTED, TagTRNAMT, TagFITID,
    TagCHKNUM, TagCHECKNUM, TagREFNUM, TagMEMO, TagFimOFX, TagFimOFC, NumTags
};

constexpr std::array<QLatin1StringView, NumTags> NomesTags = {
    QLatin1StringView("OFX"), QLatin1StringView("OFC"), QLatin1StringView("BANKID"),
    QLatin1StringView("ORG"), QLatin1StringView("ACCTID"), QLatin1StringView("ACCTTYPE"),
    QLatin1StringView("LEDGER"), QLatin1StringView("STMTTRN"), QLatin1StringView("/STMTTRN"),
    QLatin1StringView("TRNTYPE"), QLatin1StringView("DTPOSTED"), QLatin1StringView("TRNAMT"),
    QLatin1StringView("FITID"), QLatin1StringView("CHKNUM"), QLatin1StringView("CHECKNUM"),
    QLatin1StringView("REFNUM"), QLatin1StringView("MEMO"), QLatin1StringView("/OFX"),
    QLatin1StringView("/OFC"),
};

// Exclusive bound, in raw units of four decimals, so 10^15. One amount is thus far from the limits
// of int64_t, and only the sum over a file needs overflow checks.
constexpr int64_t LimiteValor = int64_t(100000000000) * Currency::Scale;   // 10^11

// Only the letters a to z are folded.
char16_t maiuscula(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// The names in the table are upper case, so only the text read is folded. Comparing the sizes
// first means that a longer name beginning like a known one does not match.
int tagDoNome(QStringView nome)
{
    for (int t = 0; t < NumTags; ++t) {
        const QLatin1StringView n = NomesTags[t];
        if (n.size() != nome.size())
            continue;
        qsizetype i = 0;
        while (i < n.size() && maiuscula(nome[i].unicode()) == char16_t(n[i].unicode()))
            ++i;
        if (i == n.size())
            return t;
    }
    return -1;
}

// The tags of one line: where each one first occurs, and the number of "<".
struct Tags {
    std::array<qsizetype, NumTags> inicio;   // of "<", -1 when absent
    std::array<qsizetype, NumTags> valor;    // just after ">"
    // Counts each "<", also one that begins no known tag; linhaDoArquivo decides by it whether to
    // cut the line.
    int menores = 0;
    bool cortarTransacao = false;   // a "<STMTTRN>" or "</STMTTRN>" past the start

    bool tem(int t) const { return inicio[t] >= 0; }
};

// A tag "<X>" occurs where a "<" is followed by X and ">" with no "<" or ">"
// between: the same as looking for the text "<X>" in the line. The tag that
// begins at position i (a "<"), or -1.
int tagEm(QStringView linha, qsizetype i, qsizetype* fim = nullptr)
{
    const qsizetype n = linha.size();
    qsizetype j = i + 1;
    while (j < n && linha[j] != u'>' && linha[j] != u'<')
        ++j;
    if (j >= n || linha[j] != u'>')
        return -1;
    if (fim)
        *fim = j + 1;
    return tagDoNome(linha.sliced(i + 1, j - i - 1));
}

Tags escanear(QStringView linha)
{
    Tags r;
    r.inicio.fill(-1);
    r.valor.fill(-1);
    const qsizetype n = linha.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (linha[i] != u'<')
            continue;
        ++r.menores;
        qsizetype fim = 0;
        const int t = tagEm(linha, i, &fim);
        if (t < 0)
            continue;
        // The first occurrence of a tag wins; a repeat within the same piece is ignored.
        if (r.inicio[t] < 0) {
            r.inicio[t] = i;
            r.valor[t] = fim;
        }
        if ((t == TagSTMTTRN || t == TagFimSTMTTRN) && i > 0)
            r.cortarTransacao = true;
    }
    return r;
}

// The state of one walk through a file. Outside a transaction cabecalho fills extrato; inside one
// transacao fills item, which reaches extrato.Items only when the transaction ends. Once an
// opening tag has set dentro it stays set.
struct Leitor {
    TOFXExtrato extrato;
    bool dentro = false;
    bool emTransacao = false;
    bool fechado = false;   // a "</OFX>" or "</OFC>" after the last transaction
    // Where the open transaction began, for messages that are only raised at its end.
    int linhaTransacao = 0;
    // These two tell a missing date or amount from one that was given: an amount of zero is valid.
    bool temData = false;
    bool temValor = false;
    TOFXItem item;
    int64_t soma = 0;
    QString erro;

    // The piece in hand, a view into the text held by LerExtrato. The positions in tags refer to
    // this view, so both are always set together in processar.
    QStringView linha;
    Tags tags;
    int numero = 0;

    // The text after the tag up to the next "<" or the end of the line.
    QStringView valor(int t) const
    {
        // To be called only for a tag that tem() reports, as the position is -1 otherwise.
        // "<TRNAMT>-12.50</TRNAMT>" and "<TRNAMT>-12.50" both give "-12.50".
        const qsizetype a = tags.valor[t];
        qsizetype b = linha.indexOf(u'<', a);
        if (b < 0)
            b = linha.size();
        return linha.sliced(a, b - a);
    }

    bool falhar(const QString& mensagem)
    {
        // Returns false so that a caller can store the message and stop in one statement.
        erro = mensagem;
        return false;
    }

    bool lerQuantia(int t, Currency& destino)
    {
        const QStringView v = valor(t);
        if (LerValor(v, destino))
            return true;
        return falhar(QStringLiteral("Valor inválido na linha %1 do arquivo: \"%2\".")
                          .arg(numero).arg(Formats::trimmed(v)));
    }

    bool lerData(QDate& destino)
    {
        const QStringView v = Formats::trimmed(valor(TagDTPOSTED));
        // Only the first eight characters count: "20240305120000" gives 5 March 2024 and the time
        // is dropped. The digits are tested because toInt alone would let a sign through, and
        // isValid then refuses days such as 20240230.
        bool digitos = v.size() >= 8;
        for (qsizetype i = 0; digitos && i < 8; ++i)
            digitos = v[i] >= u'0' && v[i] <= u'9';
        if (digitos) {
            const QDate d(v.first(4).toInt(), v.sliced(4, 2).toInt(), v.sliced(6, 2).toInt());
            if (d.isValid()) {
                destino = d;
                return true;
            }
        }
        return falhar(QStringLiteral("Data inválida na linha %1 do arquivo: \"%2\".")
                          .arg(numero).arg(v));
    }

    bool iniciarTransacao()
    {
        emTransacao = true;
        // An end tag seen before this transaction no longer counts: the file must be closed after
        // its last one.
        fechado = false;
        linhaTransacao = numero;
        temData = temValor = false;
        // A fresh item, so that no field of the previous transaction carries over.
        item = TOFXItem();
        return true;
    }

    bool terminarTransacao()
    {
        emTransacao = false;
        if (!temData)
            return falhar(QStringLiteral("O lançamento que começa na linha %1 do arquivo não tem data (<DTPOSTED>).")
                              .arg(linhaTransacao));
        if (!temValor)
            return falhar(QStringLiteral("O lançamento que começa na linha %1 do arquivo não tem valor (<TRNAMT>).")
                              .arg(linhaTransacao));
        // The sum runs along in raw units because LerExtrato derives the initial balance from it.
        // It is checked before the item is appended.
        if (__builtin_add_overflow(soma, item.Value.raw(), &soma))
            return falhar(QStringLiteral("A soma dos valores do arquivo é grande demais."));
        extrato.Items.append(item);
        return true;
    }

    bool cabecalho()
    {
        if (tags.tem(TagBANKID)) {
            bool ok = false;
            const int id = Formats::trimmed(valor(TagBANKID)).toInt(&ok);
            // A bank code that is no number becomes 0 instead of an error; leading zeros vanish,
            // so "0012" gives 12.
            extrato.BankID = ok ? id : 0;
        }
        if (tags.tem(TagORG))
            extrato.BankName = valor(TagORG).toString();
        if (tags.tem(TagACCTID)) {
            const QStringView conta = valor(TagACCTID);
            const QStringView nova = Formats::trimmed(conta);
            // a view of the member itself: trimmed(const QString&) would give a temporary
            const QStringView atual = Formats::trimmed(QStringView(extrato.AccountID));
            // One result holds one account, so a second, different number stops the reading. The
            // same number repeated passes, as both sides are compared trimmed.
            if (!atual.isEmpty() && !nova.isEmpty() && atual != nova)
                return falhar(QStringLiteral("O arquivo traz mais de uma conta (%1 e %2, linha %3): "
                                             "leia o extrato de uma conta por vez.")
                                  .arg(atual).arg(nova).arg(numero));
            // A later empty tag does not wipe a number already read.
            if (!nova.isEmpty() || atual.isEmpty())
                extrato.AccountID = conta.toString();
        }
        if (tags.tem(TagACCTTYPE))
            extrato.AccountType = valor(TagACCTTYPE).toString();
        if (tags.tem(TagLEDGER)) {
            if (Formats::trimmed(valor(TagLEDGER)).isEmpty()) {
                // A blank balance means none, not zero, and also drops one read earlier;
                // LerExtrato then derives no initial balance.
                extrato.FinalBalance.reset();
            } else {
                Currency saldo;
                if (!lerQuantia(TagLEDGER, saldo))
                    return false;
                extrato.FinalBalance = saldo;
            }
        }
        if (tags.tem(TagSTMTTRN)) {
            iniciarTransacao();
            if (tags.tem(TagFimSTMTTRN))
                return terminarTransacao();
        }
        return true;
    }

    bool transacao()
    {
        if (tags.tem(TagSTMTTRN)) {
            // the last one did not end: it ends here and a new one begins
            if (!terminarTransacao())
                return false;
            return cabecalho();
        }
        if (tags.tem(TagTRNTYPE))
            item.MovType = valor(TagTRNTYPE).toString();
        if (tags.tem(TagDTPOSTED)) {
            if (!lerData(item.MovDate))
                return false;
            temData = true;
        }
        if (tags.tem(TagTRNAMT)) {
            if (!lerQuantia(TagTRNAMT, item.Value))
                return false;
            temValor = true;
        }
        if (tags.tem(TagFITID))
            item.ID = valor(TagFITID).toString();
        // Three tags feed the same field. Across lines the last one read wins; within one piece
        // the order of these tests decides, REFNUM over CHECKNUM over CHKNUM.
        if (tags.tem(TagCHKNUM))
            item.Document = valor(TagCHKNUM).toString();
        if (tags.tem(TagCHECKNUM))
            item.Document = valor(TagCHECKNUM).toString();
        if (tags.tem(TagREFNUM))
            item.Document = valor(TagREFNUM).toString();
        if (tags.tem(TagMEMO))
            item.Desc = valor(TagMEMO).toString();
        if (tags.tem(TagFimSTMTTRN))
            return terminarTransacao();
        return true;
    }

    // One line as the walk sees it: trimmed, its tags found.
    bool processar(QStringView texto, const Tags& t)
    {
        linha = texto;
        tags = t;
        // Everything before the first "<OFX>" or "<OFC>" is skipped. The piece holding that tag
        // goes on to the handler, so other tags in it count too.
        if (!dentro) {
            if (!tags.tem(TagOFX) && !tags.tem(TagOFC))
                return true;
            dentro = true;
        }
        if (!(emTransacao ? transacao() : cabecalho()))
            return false;
        // Looked at after the handler, which may have just opened or ended a transaction. An end
        // tag inside an open transaction does not close the file, and LerExtrato then reports the
        // unfinished transaction.
        if (!emTransacao && (tags.tem(TagFimOFX) || tags.tem(TagFimOFC)))
            fechado = true;
        return true;
    }

    // A line of the file, cut where needed.
    bool linhaDoArquivo(QStringView bruta)
    {
        const QStringView l = Formats::trimmed(bruta);
        if (l.isEmpty())
            return true;
        const Tags t = escanear(l);
        // The common forms "<TAG>text" and "<TAG>text</TAG>" have at most two "<" and are taken
        // whole.
        if (t.menores <= 2 && !t.cortarTransacao)
            return processar(l, t);
        // With more than two "<" the line is cut at each of them: "<OFX><BANKID>12<ACCTID>34"
        // becomes three pieces. With fewer it is cut only at the transaction tags:
        // "<MEMO>x</STMTTRN>" becomes "<MEMO>x" and "</STMTTRN>".
        auto cortar = [&](qsizetype i) {
            if (t.menores > 2)
                return true;
            const int tag = tagEm(l, i);
            return tag == TagSTMTTRN || tag == TagFimSTMTTRN;
        };
        qsizetype inicio = 0;
        // Starts at 1, as a cut at 0 would give an empty piece, and runs up to l.size() so that
        // the last piece is handed over too.
        for (qsizetype i = 1; i <= l.size(); ++i) {
            if (i < l.size() && (l[i] != u'<' || !cortar(i)))
                continue;
            const QStringView pedaco = Formats::trimmed(l.sliced(inicio, i - inicio));
            // Each piece is scanned anew, because the positions found in the whole line do not fit
            // it.
            if (!pedaco.isEmpty() && !processar(pedaco, escanear(pedaco)))
                return false;
            inicio = i;
        }
        return true;
    }
};

} // namespace

QString DecodificarTexto(const QByteArray& bytes)
{
    struct Marca { const char* bytes; int tamanho; QStringConverter::Encoding codificacao; };
    // The four-byte marks must come before the two-byte ones: the Utf32LE mark begins with the
    // bytes of the Utf16LE mark and would be taken for it.
    static const Marca marcas[] = {
        {"\x00\x00\xFE\xFF", 4, QStringConverter::Utf32BE},
        {"\xFF\xFE\x00\x00", 4, QStringConverter::Utf32LE},
        {"\xEF\xBB\xBF", 3, QStringConverter::Utf8},
        {"\xFE\xFF", 2, QStringConverter::Utf16BE},
        {"\xFF\xFE", 2, QStringConverter::Utf16LE},
    };
    for (const Marca& m : marcas) {
        if (bytes.startsWith(QByteArrayView(m.bytes, m.tamanho))) {
            QStringDecoder decodificador(m.codificacao, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
            return decodificador(QByteArrayView(bytes).sliced(m.tamanho));
        }
    }
    // Without a mark the text is tried as UTF-8, and one invalid sequence sends the whole of it to
    // Cp1252. Stateless makes a sequence cut off at the end count as an error too, instead of
    // being held back for more input.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    // The conversion happens on assignment to a QString; kept as auto, it would not have run yet
    // when hasError is asked.
    QString texto = utf8(bytes);
    if (!utf8.hasError())
        return texto;
    return Cp1252::decodificar(bytes);
}

// Reads an amount with an optional sign and either a point or a comma before the decimals. There
// is no thousands separator: "1.234,56" stops at the comma and is refused. On failure valor keeps
// what it had.
bool LerValor(QStringView texto, Currency& valor)
{
    const QStringView s = Formats::trimmed(texto);
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool negativo = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
        negativo = s[i] == u'-';
        ++i;
    }
    auto digito = [&](qsizetype k) { return k < n && s[k] >= u'0' && s[k] <= u'9'; };
    // Leading zeros are skipped so that they do not use up the eleven digits allowed; the last one
    // stays, so "0" still has a digit.
    while (digito(i) && s[i] == u'0' && digito(i + 1))
        ++i;
    int64_t inteiro = 0;
    int digitos = 0, significativos = 0;
    for (; digito(i); ++i, ++digitos) {
        if (++significativos > 11)
            return false;
        inteiro = inteiro * 10 + (s[i].unicode() - u'0');
    }
    int64_t fracao = 0;
    int decimais = 0;
    bool arredondar = false;
    if (i < n && (s[i] == u'.' || s[i] == u',')) {
        for (++i; digito(i); ++i, ++digitos, ++decimais) {
            const int d = s[i].unicode() - u'0';
            // Four decimals are kept and the fifth alone rounds: "1,23456" gives 2345 and rounds
            // up to 1.2346. Later ones are checked to be digits but have no effect.
            if (decimais < 4)
                fracao = fracao * 10 + d;
            else if (decimais == 4)
                arredondar = d >= 5;
        }
    }
    // Refuses text left over after the number, and a sign or separator without any digit.
    if (i != n || digitos == 0)
        return false;
    // Pads to four decimals: "12,5" turns 5 into 5000, which makes 125000 raw.
    for (int k = decimais; k < 4; ++k)
        fracao *= 10;
    const int64_t bruto = inteiro * Currency::Scale + fracao + (arredondar ? 1 : 0);
    // Eleven whole digits stay below the limit, so only rounding up can reach it, as with
    // 99999999999,99995. The sign is applied afterwards, so halves round away from zero.
    if (bruto >= LimiteValor)
        return false;
    valor = Currency::fromRaw(negativo ? -bruto : bruto);
    return true;
}

TOFXLeitura LerExtrato(const QByteArray& bytes, const QString& arquivo)
{
    const QString texto = DecodificarTexto(bytes);
    const QStringView v(texto);
    Leitor leitor;
    bool ok = true;
    qsizetype inicio = 0;
    const qsizetype n = v.size();
    // A carriage return, a line feed or the two together end one line. Blank lines are counted as
    // well, so the numbers in the messages match the file.
    for (qsizetype i = 0; ok && inicio <= n; ) {
        while (i < n && v[i] != u'\r' && v[i] != u'\n')
            ++i;
        ++leitor.numero;
        ok = leitor.linhaDoArquivo(v.sliced(inicio, i - inicio));
        if (i >= n)
            break;
        if (v[i] == u'\r' && i + 1 < n && v[i + 1] == u'\n')
            ++i;
        inicio = ++i;
    }

    TOFXLeitura r;
    // Tested before the missing end tag because this message can name the line where the open
    // transaction began.
    if (ok && leitor.emTransacao) {
        ok = leitor.falhar(QStringLiteral("O arquivo termina no meio do lançamento que começa na linha %1: "
                                          "falta o fim do lançamento (</STMTTRN>); o arquivo pode estar incompleto.")
                               .arg(leitor.linhaTransacao));
    }
    if (!ok) {
        r.situacao = TOFXLeitura::Erro;
        r.mensagem = leitor.erro;
        return r;
    }
    // Has its own status, as the file may be sound but of another kind.
    if (!leitor.dentro) {
        r.situacao = TOFXLeitura::NaoEOFX;
        r.mensagem = QStringLiteral("O arquivo não é um extrato bancário OFX ou OFC.");
        return r;
    }
    // every export ends so: without it the download stopped short
    if (!leitor.fechado) {
        r.situacao = TOFXLeitura::Erro;
        r.mensagem = arquivo.isEmpty()
            ? QStringLiteral("O arquivo está incompleto: baixe o extrato de novo.")
            : QStringLiteral("O arquivo \"%1\" está incompleto: baixe o extrato de novo.").arg(arquivo);
        return r;
    }
    if (leitor.extrato.FinalBalance) {
        int64_t inicial = 0;
        // The balance before the first transaction is the final one less the sum of all: a final
        // 500 with items of 200 and -50 gives 350.
        if (__builtin_sub_overflow(leitor.extrato.FinalBalance->raw(), leitor.soma, &inicial)) {
            r.situacao = TOFXLeitura::Erro;
            r.mensagem = QStringLiteral("A soma dos valores do arquivo é grande demais.");
            return r;
        }
        leitor.extrato.InitialBalance = Currency::fromRaw(inicial);
    }
    r.situacao = TOFXLeitura::Lido;
    r.extrato = std::move(leitor.extrato);
    return r;
}

TOFXLeitura LerArquivo(const QString& caminho)
{
    TOFXLeitura r;
    const QFileInfo info(caminho);
    if (caminho.isEmpty() || !info.exists() || info.isDir()) {
        r.situacao = TOFXLeitura::ArquivoAusente;
        r.mensagem = QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(caminho);
        return r;
    }
    const QString grande = QStringLiteral("O arquivo \"%1\" é grande demais para um extrato (mais de %2 MB).")
                               .arg(caminho).arg(TamanhoMaximo / (1024 * 1024));
    // Holds for every return below except the last, which brings the status from LerExtrato.
    r.situacao = TOFXLeitura::Erro;
    if (info.size() > TamanhoMaximo) {
        r.mensagem = grande;
        return r;
    }
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        r.mensagem = QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(caminho);
        return r;
    }
    // Asks for one byte more than allowed: if it arrives, the file is too big whatever size was
    // reported before it was opened.
    const QByteArray bytes = arquivo.read(TamanhoMaximo + 1);
    if (bytes.size() > TamanhoMaximo) {
        r.mensagem = grande;
        return r;
    }
    // After a read error the bytes may be only part of the file, so they are not parsed.
    if (arquivo.error() != QFileDevice::NoError) {
        r.mensagem = QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(caminho);
        return r;
    }
    return LerExtrato(bytes, caminho);
}

} // namespace PXOFXReader

bool TPXOFXReader::Process()
{
    // All members are overwritten even when reading fails. The failed result carries an empty
    // statement, so nothing of an earlier file remains beside the new status and message.
    TOFXLeitura r = PXOFXReader::LerArquivo(OFXFile);
    BankID = r.extrato.BankID;
    BankName = r.extrato.BankName;
    AccountID = r.extrato.AccountID;
    AccountType = r.extrato.AccountType;
    InitialBalance = r.extrato.InitialBalance;
    FinalBalance = r.extrato.FinalBalance;
    itens_ = std::move(r.extrato.Items);
    situacao_ = r.situacao;
    mensagem_ = r.mensagem;
    return r.lido();
}
