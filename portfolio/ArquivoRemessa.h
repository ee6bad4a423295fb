#pragma once
// The custody remittance file for the bank (Sicredi layout): one header, one
// detail per cheque, one trailer; records of 105 characters, each followed by
// CR LF, in Windows-1252 without a BOM. Pure rules: the remittance form
// (TFrRemessaCustodia) fills the agreement and the rows from its list, calls
// GerarArquivo and, when nothing is wrong, GravarArquivo.
//
// Every record is built in memory first; when one of them is wrong nothing is
// written and the result lists what is wrong with which cheque.

#include "base/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace ArquivoRemessa {

inline constexpr int TamanhoRegistro = 105;   // without the CR LF

// The bank agreement (a row of Convenio). Only the account and the name
// enter the file; the rest names the agreement in messages.
struct Convenio {
    QString banco;                  // COD_BAN
    std::optional<qint64> agencia;  // AGENCIA; nullopt is NULL
    QString agenciaDv;
    std::optional<qint64> conta;    // CONTA; nullopt is NULL (written as 0)
    QString contaDv;
    QString nome;                   // NOME
};

// One cheque of the deposit, as the list reads it from Cheque; texts as
// stored (they are trimmed and cut here).
struct ChequeRemessa {
    qint64 idCheque = 0;            // ID_CHEQUE
    QString banco;
    QString agencia;
    QString conta;
    QString cheque;                 // the cheque number
    Currency valor;
    QDate vencimento;               // a null QDate is a null column
    QString fComp;
    QString fTipificacao;
    std::optional<QString> cpf;     // nullopt is NULL
    std::optional<QString> cnpj;
};

enum class Motivo {
    ContaConvenio,       // the agreement's account does not fit the header's 6 digits
    NaoDigito,           // a field that enters a check digit is not all digits
    VencimentoNulo,
    ValorNegativo,
    TamanhoHeader,       // a record that is not 105 characters
    TamanhoRegistro,
    TamanhoTrailler,
};

struct Problema {
    int linha = -1;      // index of the cheque in the list; -1 for the header or trailer
    qint64 idCheque = 0;
    Motivo motivo;
    QString mensagem;    // names the cheque (or the agreement) and what is wrong
};

struct Resultado {
    QByteArray arquivo;            // empty when anything is wrong
    QList<Problema> problemas;
    bool ok() const { return problemas.isEmpty(); }
    // One text for the message box: a first line, then one line per problem.
    QString textoProblemas() const;
};

// The whole file for the cheques in the given order; hoje dates the details.
Resultado GerarArquivo(const Convenio& convenio, const QList<ChequeRemessa>& cheques, const QDate& hoje);

// The 14 characters of positions 74-87: the CPF when given, else the CNPJ,
// else "0" (a blank text counts as not given), trimmed; ".", "-" and "/" removed,
// blanks on the right, cut to 14.
QString CampoCpfCnpj(const std::optional<QString>& cpf, const std::optional<QString>& cnpj);

// Module-11 check digit of a string of digits (weights 2 to 9 from the right,
// over again); an empty text for an empty input or one that is not all digits.
QString CalcularModulo11(const QString& digitos);

// Field formats, as bytes of the file:
// the integer's digits with "0" on the left up to the width, never cut
QByteArray FormataInteiro(qint64 valor, int largura);
// whole cents (fraction dropped), "0" on the left up to the width, never cut
QByteArray FormataValor(Currency valor, int largura);
// trimmed, blanks on the right, cut to the width
QByteArray FormataTexto(const QString& texto, int largura);
// trimmed, "0" on the left up to the width, cut to its first width characters
QByteArray FormataNumero(const QString& texto, int largura);

// "<pasta>Remessa_Banco<banco>/MVTO<ddMM>.TXT"; pastaPrograma ends with a separator.
QString CaminhoArquivo(const QString& pastaPrograma, const QString& banco, const QDate& hoje);

struct Gravacao {
    bool ok = false;
    QString caminho;
    QString erro;        // why nothing was written
};

// Writes the bytes to CaminhoArquivo, creating the folder and replacing an
// existing file as a whole; on any failure the file that was there stays.
// The bank (trimmed) must be digits only.
Gravacao GravarArquivo(const QString& pastaPrograma, const QString& banco, const QDate& hoje,
                       const QByteArray& arquivo);

} // namespace ArquivoRemessa
