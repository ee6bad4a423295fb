#pragma once
// Shared by every search form: what the searches of cheques, titles, both
// together, interest, own cheques and payables do alike around their
// filters (portfolio/FiltroPesquisa):
//  - filter combos filled with "Todas"/"Todos" (value "0") and their rows,
//    choosing the value remembered in the form's section of ArqIni under the
//    combo's objectName (a value no longer listed chooses the first item);
//    only the combos the form names are written back;
//  - the filters read from the form's controls by objectName;
//  - the result list (MemTable) shown by one or more grids, each with its own
//    columns, titles and widths; totals in read-only boxes; the buttons that
//    work only while the last search found rows;
//  - the sort by a column title: ascending, then descending on a second click
//    of the same title, ascending again on a third ("forget sort" drops it);
//  - the row found again after the list is loaded anew (after an edit);
//  - the report (the program's output settings, then print) and the sheet.

#include "base/db/MemTable.h"
#include "portfolio/FiltroPesquisa.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class DbGrid;
class Form;
class Query;
class QLineEdit;
class QWidget;
class ValueCombo;
namespace report { class Report; }

class FormPesquisa : public QObject {
    Q_OBJECT
public:
    // secao: the form's section of ArqIni ("Pesquisa", "PesquisaTitulo", ...)
    FormPesquisa(Form* form, const QString& secao);

    const QString& secao() const { return secao_; }

    // ---- filter combos
    // Clears the combo; first item `primeiro` with value "0", then one item per
    // row of the fixed statement (text and value columns); then the value kept
    // under the combo's objectName (default "0").
    void preencherCombo(ValueCombo* combo, const QString& primeiro, const QString& sql, const QString& campoTexto,
                        const QString& campoValor, const QString& padrao = QStringLiteral("0"));
    // Writes the chosen values of these combos under their objectNames.
    void lembrarCombos(const QList<ValueCombo*>& combos);

    // ---- filters
    void setFiltros(std::vector<FiltroPesquisa::Filtro> filtros) { filtros_ = std::move(filtros); }
    const std::vector<FiltroPesquisa::Filtro>& filtros() const { return filtros_; }
    // The conditions of the filled filters, read from the form's controls.
    FiltroPesquisa::Condicoes condicoes(const QString& legendaInicial) const;
    // What a control holds, as the filters read it (MaskEdit: its edit text;
    // ValueCombo: item text and value; a line edit: its text and its amount).
    static FiltroPesquisa::Entrada ler(const QWidget* controle);

    // ---- the result list
    struct Coluna {
        Coluna(const QString& c, int l = 0) : campo(c), largura(l) {}
        QString campo;    // titles are the list's (setTitulo)
        int largura = 0;  // pixels; 0 for the default
    };
    enum class Ordenacao { Nenhuma, Alterna, Simples };
    // A grid over the list showing these columns in this order.
    void addGrid(DbGrid* grid, std::vector<Coluna> colunas, Ordenacao ordenacao);
    // Titles (and money display) of the list's columns after every load.
    void setTitulo(const QString& campo, const QString& titulo);
    void setMoeda(const QStringList& campos);
    // The text colour of each row in every grid of the list (an invalid
    // colour: the grid's default); give it before the grids.
    void setCorLinha(std::function<QColor(const MemTable&, int row)> fn) { corLinha_ = std::move(fn); }
    // A read-only total box: the sum of a money column, or the count of rows
    // (campo empty).
    void addTotal(QLineEdit* caixa, const QString& campo = QString());
    // Buttons enabled only while the last search found rows.
    void setBotoesResultado(const QList<QWidget*>& botoes) { botoes_ = botoes; }

    MemTable& lista() { return lista_; }
    bool aberta() const { return aberta_; }
    int registros() const { return aberta_ ? lista_.rowCount() : 0; }
    // Closes the list: no rows, totals empty, the buttons disabled.
    void fechar();
    // Opens the statement, loads its rows into the list and closes it; grids,
    // totals and buttons follow. Returns the number of rows. On an error the
    // list stays closed and the error goes on.
    int listar(Query& q);
    // Shows the list as the caller filled it (a list not loaded from a search).
    void exibir(int linha = 0);

    // ---- sort by a column title
    void limparOrdenacao();
    // As a click on the title of a grid's shown column.
    void clicarTitulo(DbGrid* grid, int coluna);
    QString campoOrdenado() const { return campoOrdem_; }
    bool ordemDescendente() const { return descendente_; }

    // ---- the current row
    int linhaAtual() const;
    QVariant valorAtual(const QString& campo) const;
    // Makes the first row whose column equals the value the current row of
    // every grid; false (the first row stays current) when none does.
    bool posicionar(const QString& campo, const QVariant& valor);
    // The rows selected in a grid, in list order.
    QList<int> selecionadas(DbGrid* grid) const;

    // ---- outputs
    // Only with rows: the program's output settings, then print (preview).
    bool imprimir(report::Report& relatorio);
    void excel();

signals:
    // a double click on any grid (the forms click "Alterar")
    void duploClique();

private:
    struct Grid {
        QPointer<DbGrid> grid;
        std::vector<Coluna> colunas;
        Ordenacao ordenacao;
    };
    struct Total {
        QPointer<QLineEdit> caixa;
        QString campo;
    };
    void recarregarGrids(int linha = 0);
    void aplicarColunas(Grid& g);
    void atualizarTotais();
    void habilitarBotoes(bool on);
    void ajustarColunas();

    Form* form_;
    QString secao_;
    std::vector<FiltroPesquisa::Filtro> filtros_;
    MemTable lista_;
    bool aberta_ = false;
    std::vector<Grid> grids_;
    std::vector<Total> totais_;
    QList<QWidget*> botoes_;
    QStringList moeda_;
    std::vector<std::pair<QString, QString>> titulos_;
    QString campoOrdem_;
    std::function<QColor(const MemTable&, int)> corLinha_;
    bool descendente_ = false;
};
