#pragma once
// Bank statements in the OFX and OFC formats, as banks export them for
// download: the transactions plus the statement's bank, account and balances.
// Not a full parser of either format: the text is read line by line and the
// values of a fixed set of tags are picked out of the lines. A pure rule
// (bytes in, statement or a message out); the import form calls it.
//
// What real files need on top of that:
// - the text is decoded by its byte-order mark, else as UTF-8 when it is
//   valid UTF-8, else as Windows-1252; lines end at CR LF, LF or a lone CR;
// - a line holding more than two tags is cut before each "<", and a line is
//   always cut before a "<STMTTRN>" or "</STMTTRN>" that does not begin it,
//   so statements written on a single line read as the others;
// - the value of a tag is the text after that tag up to the next "<";
// - a "<STMTTRN>" met inside a transaction ends that transaction there;
// - amounts are read straight into Currency: blanks around, an optional sign,
//   digits with one "." or "," as the decimal separator, below 10^11;
// - a transaction without a valid date and amount, a date or amount that does
//   not convert, a file that ends inside a transaction and a file with more
//   than one account stop the reading with a message naming the line;
// - an empty "<LEDGER>" is no balance;
// - a file without "</OFX>" ("</OFC>") after its last transaction was cut
//   short (a download that stopped) and is refused.

#include "base/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// One transaction of the statement.
struct TOFXItem {
    QString MovType;     // <TRNTYPE>, as the bank writes it (DEBIT, CREDIT…)
    QDate MovDate;       // <DTPOSTED>, its first eight characters
    Currency Value;      // <TRNAMT>, negative for money leaving the account
    QString ID;          // <FITID>
    QString Document;    // the last of <CHKNUM>, <CHECKNUM>, <REFNUM>
    QString Desc;        // <MEMO>

    bool operator==(const TOFXItem&) const = default;
};

struct TOFXExtrato {
    int BankID = 0;              // <BANKID>; 0 when it is no integer
    QString BankName;            // <ORG>
    QString AccountID;           // <ACCTID>
    QString AccountType;         // <ACCTTYPE>
    // <LEDGER>; none when the file has no such tag or leaves it empty
    std::optional<Currency> FinalBalance;
    // FinalBalance minus the sum of the amounts; none without FinalBalance
    std::optional<Currency> InitialBalance;
    QList<TOFXItem> Items;       // in file order

    bool operator==(const TOFXExtrato&) const = default;
};

struct TOFXLeitura {
    enum Situacao {
        Lido,            // the file holds "<OFX>" or "<OFC>", was read to the end and closes it
        ArquivoAusente,  // no such file
        NaoEOFX,         // neither "<OFX>" nor "<OFC>" in it: nothing read
        Erro,            // the file cannot be read as a statement
    };
    Situacao situacao = NaoEOFX;
    QString mensagem;       // empty only when Lido
    TOFXExtrato extrato;    // empty unless Lido

    bool lido() const { return situacao == Lido; }
};

namespace PXOFXReader {

// Greatest file LerArquivo reads.
inline constexpr qint64 TamanhoMaximo = 50LL * 1024 * 1024;

// The whole text of a file: by its byte-order mark (UTF-8, UTF-16, UTF-32),
// else UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString DecodificarTexto(const QByteArray& bytes);

// An amount: blanks around, an optional sign, digits and at most one "." or
// "," as decimal separator, rounded half away from zero to 4 decimals, below
// 10^11 in size. False for anything else (an empty text too).
bool LerValor(QStringView texto, Currency& valor);

// The statement in the bytes of a file; arquivo names it in the messages.
TOFXLeitura LerExtrato(const QByteArray& bytes, const QString& arquivo = {});

// The statement in a file; a file above TamanhoMaximo is refused.
TOFXLeitura LerArquivo(const QString& caminho);

} // namespace PXOFXReader

// The reader as the import form owns it: set OFXFile, run Process, then read
// the header fields and the items. Every Process starts from nothing: the
// fields and the items are those of the last file read, or empty.
class TPXOFXReader : public QObject {
public:
    explicit TPXOFXReader(QObject* owner = nullptr) : QObject(owner) {}

    int BankID = 0;
    QString BankName;
    QString AccountID;
    QString AccountType;
    std::optional<Currency> InitialBalance;
    std::optional<Currency> FinalBalance;
    QString OFXFile;

    // True when the file exists, holds "<OFX>" or "<OFC>" and was read to the
    // end. Otherwise everything is empty and Mensagem says why.
    bool Process();
    int Count() const { return int(itens_.size()); }
    const TOFXItem& Get(int posicao) const { return itens_.at(posicao); }

    TOFXLeitura::Situacao Situacao() const { return situacao_; }
    const QString& Mensagem() const { return mensagem_; }

private:
    QList<TOFXItem> itens_;
    TOFXLeitura::Situacao situacao_ = TOFXLeitura::NaoEOFX;
    QString mensagem_;
};
