#pragma once
// Shared by the cheque reports and the client reports: the statement of the
// report query (DM.QrRelCheque), the titles of a period, the columns as data
// (one list gives the page header and the detail), the common bands (title
// with the business's name, summary, page footer), the month and day groups
// and the common end of a listing (print or sheet, or "Não Encontrou!").

#include "base/report/Report.h"
#include "core/FormPesquisa.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

class Query;
class QAbstractButton;
class QComboBox;
class QDateEdit;
class Form;

namespace RelatorioCheques {

// ---- the report query
enum class NomeBanco { Nenhum, Branco, Banco };
struct Consulta {
    Consulta(NomeBanco n = NomeBanco::Nenhum, bool s = false, const QString& a = {}) : nomeBan(n), situacao(s), aposDestino(a) {}
    NomeBanco nomeBan = NomeBanco::Nenhum;  // ' ' As NomeBan, or BANCO.DESC_BAN (inner join of BANCO)
    bool situacao = false;                  // inner join of SitCheque and DESC_SIT before NomeCorrentista
    QString aposDestino;                    // a column of Cheque after Destino (fixed text: "Observacao", "CPF")
};
// SELECT ... FROM Cheque LEFT JOIN Cliente ... (no WHERE)
QString select(const Consulta& c);

// " IN (:s1, :s2 ...) " with one parameter per code; " IN (NULL) " for none.
QString emCodigos(Query& q, const QStringList& codigos);
// " AND <coluna> Between :<pIni> And :<pFim> " with the two dates (fixed names only)
void entreDatas(Query& q, const QString& coluna, const QString& pIni, const QString& pFim, const QDate& ini, const QDate& fim);
// Reopens q with the fixed statement and fills the combo with `campo` of every row, the first chosen.
void preencherCombo(Query& q, const QString& sql, QComboBox* combo, const QString& campo);
// `campoCodigo` of the row of q whose `campoTexto` is `texto`; "0" when none is.
QString codigoDe(Query& q, const QString& campoTexto, const QString& texto, const QString& campoCodigo);
// "Relatório de Cheques", the period when it filters, then " (" descricao ")"
QString tituloComDescricao(bool periodo, const QDate& ini, const QDate& fim, const QString& descricao);
// the pickers to today
void hoje(std::initializer_list<QDateEdit*> pickers);

// The business's name (nome of the Config row).
QString empresa();
// prefixo + " que vencem em " d1, or " que vencem entre " d1 " e " d2
QString tituloPeriodo(const QString& prefixo, const QDate& ini, const QDate& fim);
// dd/MM/yyyy
QString data(const QDate& d);
// the date part of a picker
QDate dataDe(const QDateEdit* picker);

// ---- the layouts
// A column of a report (title in the page header, value in the detail).
using Coluna = FormPesquisa::ColunaRelatorio;
// The columns side by side from the left margin, 1 mm apart (their x set
// here); one without title, field and text is only room between its neighbours.
void colunas(report::Report& r, std::vector<Coluna> cols);
// The columns of the cheque reports, without "Cliente"/"Correntista"/"Situação" as asked.
struct Escolha {
    Escolha(bool cli = true, bool cor = true, bool sit = false) : cliente(cli), correntista(cor), situacao(sit) {}
    bool cliente = true;
    bool correntista = true;
    bool situacao = false;
};
std::vector<Coluna> colunasCheque(const Escolha& e);
// where the amounts of those columns end (170 with the client's column)
double fimDoValor(const Escolha& e);

// Page, fonts, the page header's style and line, the page footer (a line,
// print date and time, page of pages).
void paginaComum(report::Report& r, const QString& documento, QPageLayout::Orientation orientacao);
// paginaComum (landscape), the title band (the title and the business's name
// beside it) and the summary ("Total em Cheques:", "Nº de Cheques:").
void bandasComuns(report::Report& r, const QString& documento, const QString* titulo, const QString* empresa);

// label and its value in a footer: sums of Valor or counts of cheques
struct Total {
    Total(const QString& r, bool s = true, const QString& m = {}) : rotulo(r), soma(s), mascaraVencimento(m) {}
    QString rotulo;
    bool soma = true;            // false: the count
    QString mascaraVencimento;   // when set, the label is Vencimento in this mask
};
// the pairs at the right of a landscape page
// fimValor: where the detail's amounts end (the sums end there too)
void totais(report::Band& b, const std::vector<Total>& t, double top = 0, double fimValor = 170);
// the summary band: a line, then the pairs in bold
void resumo(report::Report& r, const std::vector<Total>& t, double fimValor = 170);

// A group on the year and month of Vencimento, header "mmmm - yyyy".
report::Group& grupoMes(report::Report& r);
// A group on the day of Vencimento, header in that mask.
report::Group& grupoDia(report::Report& r, const QString& mascaraCabecalho);
// the key of the due month: year * 100 + month
int chaveMes(const QDate& d);

// The common end of a listing on an open query: with rows, `antes` (the
// title), then the sheet (excel) or the program's output settings and print;
// without rows "Não Encontrou!". True with rows.
bool concluir(Query& q, report::Report& r, bool excel, const std::function<void()>& antes = {});

// The close button closes the form.
void ligarFechar(Form* form, QAbstractButton* fechar);

} // namespace RelatorioCheques
