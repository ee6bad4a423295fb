#pragma once
// Shared by every search form (cheques, titles, both together, interest,
// the business's own cheques, payables): a filter set as data. Each definition names its
// control, its kind, the column it tests and its caption text; from the
// controls' values (read through a small accessor, never from widgets here)
// it yields the WHERE text, made only of fixed fragments of the code, the
// named parameters and the report caption, in the order of the definitions.
//
//     std::vector<Filtro> f = {
//         Filtro::contem("EdTitular", "Cheque.Nome", "Titular", " do titular "),
//         Filtro::datas("MeDtVenctoINI", "MeDtVenctoFIM", "Cheque.Vencimento", "Dt1", "Dt2",
//                       " com Vencimento entre "),
//         Filtro::combo("CbSituacao", "Cheque.cod_sit", "Situacao", " Situação: "),
//     };
//     Condicoes c = montar(f, leitor, "Relação de Cheques");
//     // c.where: "Cheque.Nome LIKE :Titular AND ..."; c.parametros; c.legenda

#include "base/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace FiltroPesquisa {

enum class Tipo {
    Contem,     // text: LIKE with "%" around the untrimmed text, when the trimmed one is not empty
    Igual,      // text: equal to the text as typed, when it is not empty
    Mascara,    // masked CPF/CNPJ: equal to the masked text, when it differs from the empty mask
    Digitos,    // masked CPF/CNPJ stored as digits: equal to the typed digits, same "used when"
    Datas,      // date range on a date column: col >= :d1 AND col <= :d2, when both ends are filled
    Dias,       // day range on a date-time column: col >= :d1 AND col < :d2 + 1 day
    Valor,      // amount: equal to the value (to 1/10000), when it is greater than 0
    Combo,      // a value of a combo; the "all" value adds nothing
};

struct Filtro {
    Tipo tipo = Tipo::Contem;
    QString controle;    // objectName of the control (the first date of a range)
    QString controle2;   // the second date of a range
    QString coluna;      // a fixed column of the code ("Cheque.Nome"); empty: caption only
    QString parametro;   // named parameter, without the colon
    QString parametro2;  // the second date's parameter
    QString legenda;     // the caption text put before the value
    QString mascaraVazia;             // Mascara: the edit text of the empty mask
    QString valorTodos = QStringLiteral("0");   // Combo: the value of "Todas"/"Todos"

    static Filtro contem(const QString& controle, const QString& coluna, const QString& parametro,
                         const QString& legenda);
    static Filtro igual(const QString& controle, const QString& coluna, const QString& parametro,
                        const QString& legenda);
    static Filtro mascara(const QString& controle, const QString& coluna, const QString& parametro,
                          const QString& legenda, const QString& mascaraVazia);
    static Filtro digitos(const QString& controle, const QString& coluna, const QString& parametro,
                          const QString& legenda, const QString& mascaraVazia);
    static Filtro datas(const QString& ini, const QString& fim, const QString& coluna, const QString& p1,
                        const QString& p2, const QString& legenda);
    static Filtro dias(const QString& ini, const QString& fim, const QString& coluna, const QString& p1,
                       const QString& p2, const QString& legenda);
    static Filtro valor(const QString& controle, const QString& coluna, const QString& parametro,
                        const QString& legenda);
    static Filtro combo(const QString& controle, const QString& coluna, const QString& parametro,
                        const QString& legenda, const QString& valorTodos = QStringLiteral("0"));
};

// What a control holds: the text of an edit (the edit text with its blanks for
// a masked one), the item text and the item value of a combo (an invalid value
// when no item is chosen), the amount of a value edit.
struct Entrada {
    QString texto;
    QVariant valor;
    Currency numero;
};
using Leitor = std::function<Entrada(const QString& controle)>;

struct Condicoes {
    QStringList condicoes;                               // one per filled filter, in order
    std::vector<std::pair<QString, QVariant>> parametros;   // name (no colon), value
    QString legenda;                                     // the caption: start + texts
    QString where() const;                               // the conditions joined by " AND "
    bool vazio() const { return condicoes.isEmpty(); }
};

// A date edit's text as a date: the date of the text, today when it is no date.
QDate dataDoTexto(const QString& texto, const QDate& hoje);
// Whether a date edit holds text (blanks and the separators of the mask aside).
bool dataPreenchida(const QString& texto);

// Builds the conditions of the filled filters. hoje: the date a text that is no date counts as.
Condicoes montar(const std::vector<Filtro>& filtros, const Leitor& leitor, const QString& legendaInicial,
                 const QDate& hoje);
// The same with today from the program's clock.
Condicoes montar(const std::vector<Filtro>& filtros, const Leitor& leitor, const QString& legendaInicial);

} // namespace FiltroPesquisa
