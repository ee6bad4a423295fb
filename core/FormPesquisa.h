#pragma once
// Shared by every search form: what the searches of cheques, titles, both
// together, interest, own cheques and payables (and the lists built like
// them, the discount batches) do alike around their filters (base/FiltroPesquisa):
//  - filter combos filled with "Todas"/"Todos" (value "0") and their rows,
//    choosing the value remembered in the form's section of ArqIni under the
//    combo's objectName (a value no longer listed chooses the first item);
//    only the combos the form names are written back;
//  - the filters read from the form's controls by objectName;
//  - the result list (MemTable) shown by one or more grids, each with its
//    own table of columns (field, title, width, mask, type, total box);
//    the buttons that work only while the last search found rows;
//  - the sort by a column title: ascending, then descending on a second click
//    of the same title, ascending again on a third ("forget sort" drops it);
//  - the row found again after the list is loaded anew (after an edit);
//  - the report over the list from its own table of columns (the report's
//    columns and captions are not the grids'), printed with the program's
//    output settings; the sheet.
//
//     const std::vector<FormPesquisa::ColunaGrade> Grade = {
//         {.campo = "Nome", .titulo = "Titular", .largura = 190},
//         {.campo = "Valor", .largura = 85, .tipo = ColType::Money, .total = "EdValorTotal"},
//     };
//     const std::vector<FormPesquisa::ColunaRelatorio> Colunas = {
//         {.titulo = "Valor", .campo = "Valor", .x = 56, .largura = 19, .formato = "#,0.00;-#,0.00", .direita = true},
//         {.titulo = "Correntista", .campo = "Nome", .x = 148, .largura = 30, .quebra = true},
//     };
//     pesquisa->addGrid(ui->DBGrid1, Grade, FormPesquisa::Ordenacao::Alterna);
//     auto r = pesquisa->novoRelatorio("Relação de Cheques", [this](auto&) { return legenda_; }, Colunas);

#include "base/db/MemTable.h"
#include "base/FiltroPesquisa.h"

#include "base/report/Report.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DbGrid;
class Form;
class Query;
class QLineEdit;
class QWidget;
class ValueCombo;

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
    // The filter combos of situations ("Todas", by description), origins
    // ("Todas", by description) and clients ("Todos", by name).
    void preencherSituacoes(ValueCombo* combo);
    void preencherOrigens(ValueCombo* combo);
    void preencherClientes(ValueCombo* combo);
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
    // One column of a grid over the list. The title, type and mask are the
    // list column's (so the sheet's header too): the grids of one list give a
    // field the same ones. Money shows "R$ ,0.00;-R$ ,0.00" unless masked.
    struct ColunaGrade {
        QString campo{};
        QString titulo{};              // empty: the column's own
        int largura = 0;               // pixels; 0: the column's own width
        QString mascara{};             // display format; empty: the type's
        std::optional<ColType> tipo{}; // none: as the statement gives it
        QString total{};               // objectName of a read-only box showing the column's sum
    };
    // Alterna moves to the first row after a sort; AlternaNoLugar keeps the
    // current record current (wherever the sort puts it)
    enum class Ordenacao { Nenhuma, Alterna, AlternaNoLugar, Simples };
    // A grid over the list showing these columns in this order.
    void addGrid(DbGrid* grid, const std::vector<ColunaGrade>& colunas, Ordenacao ordenacao);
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
    // The same with the statement's text and its named parameters given first.
    int listar(Query& q, const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros);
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
    // Makes the first row whose columns all equal their values the current
    // row of every grid; false (the first row stays current) when none does.
    bool posicionar(const std::vector<std::pair<QString, QVariant>>& chave);
    bool posicionar(const QString& campo, const QVariant& valor) { return posicionar({{campo, valor}}); }
    // The rows selected in a grid, in list order.
    QList<int> selecionadas(DbGrid* grid) const;

    // ---- outputs
    // One column of the report: its title in the page header, its field (or
    // its text from a callback) in the detail. Positions in millimetres.
    struct ColunaRelatorio {
        QString titulo{};
        QString campo{};
        double x = 0;
        double largura = 0;        // 0 reaches the right margin
        QString formato{};         // display mask
        bool direita = false;      // title and value on the right
        bool quebra = false;       // long values wrap
        report::TextFn calculo{};  // the value's text instead of the field
    };
    // A report over the list: A4, margins 6.35 mm, DejaVu Sans 8 pt; the
    // title's text (14 pt, bold, centred, wrapped); the page header of the
    // columns' titles (bold, a line under) and the detail of their values;
    // the page footer (print date and time, "Página N de M"). Groups, the
    // summary and the output settings are the form's. fonteTitulo: the
    // title's font family; empty: the report's.
    std::unique_ptr<report::Report> novoRelatorio(const QString& documento, report::TextFn titulo,
                                                  const std::vector<ColunaRelatorio>& colunas,
                                                  const QString& fonteTitulo = QString());
    // The columns' titles into the page header and their values into the
    // detail of any report (the cheque and client reports use it too).
    static void colunasRelatorio(report::Report& r, const std::vector<ColunaRelatorio>& colunas);
    // Only with rows: the program's output settings, then print (preview).
    bool imprimir(report::Report& relatorio);
    void excel();

signals:
    // a double click on any grid (the forms click "Alterar")
    void duploClique();

private:
    struct Grid {
        QPointer<DbGrid> grid;
        std::vector<ColunaGrade> colunas;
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
    QString campoOrdem_;
    std::function<QColor(const MemTable&, int)> corLinha_;
    bool descendente_ = false;
};
