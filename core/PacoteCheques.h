#pragma once
// The file of cheques sent from one installation to another: an XML data
// packet (DATAPACKET, METADATA/FIELDS, ROWDATA/ROW). Pure: bytes in, fields
// and rows out, and back; no database, no widgets.
//
// Writing: UTF-8 with every character beyond ASCII as a numeric reference;
// null values have no attribute; money with "." and up to 4 decimals without
// trailing zeros; dates "yyyyMMddThh:mm:ss000".
// Reading: lenient where older files may differ (field names without regard
// to case, unknown fields and undeclared attributes ignored, a date
// "yyyyMMdd", any decimal or exponent syntax for money, a file without an
// encoding declaration that is not UTF-8 read as Windows-1252); refused with a
// reason in Portuguese when not well formed, with a DTD, without the packet's
// elements, or with a value that does not convert by its field's type.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QIODevice;

namespace PacoteCheques {

enum class Tipo {
    Texto,      // string, WIDTH n
    Memo,       // bin.hex SUBTYPE Text, written as plain text
    Inteiro,    // i4
    Autoinc,    // i4 SUBTYPE Autoinc
    Dinheiro,   // r8 SUBTYPE Money
    DataHora,   // dateTime
};

struct Campo {
    QString nome;
    Tipo tipo = Tipo::Texto;
    int largura = 0;   // texts only
};

// A row's values, one per field: a null QVariant, or by the field's type a
// QString (texts), qint64 (integers), Currency (money) or the stored date text
// "yyyy-MM-dd hh:mm:ss" (dates).
using Linha = std::vector<QVariant>;

struct Pacote {
    std::vector<Campo> campos;
    std::vector<Linha> linhas;

    // The field of that name (without regard to case); -1 when absent.
    int indice(const QString& nome) const;
};

// Writes the packet; false when the device refused a write.
// The values of a row may also be as the database gives them (REAL money, a
// stored date text); a date that is no date is left out as a null.
bool escrever(const std::vector<Campo>& campos, int linhas,
              const std::function<QVariant(int linha, int campo)>& valor, QIODevice& destino);
bool escrever(const Pacote& pacote, QIODevice& destino);
QByteArray escrever(const Pacote& pacote);

// One value as the writer puts it in an attribute (escaped); used by the
// writer and its tests. A null value has no text (empty).
QByteArray valorTexto(const Campo& campo, const QVariant& valor);

struct Leitura {
    bool ok = false;
    QString erro;   // why the file was refused (empty when ok)
    Pacote pacote;
};

Leitura ler(const QByteArray& bytes);

} // namespace PacoteCheques
