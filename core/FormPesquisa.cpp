/*
 * Serves a search form: it fills the filter combos, turns the controls into conditions and keeps
 * the rows found in one in-memory list, lista_. The grids, total boxes, report and spreadsheet all
 * draw on that list, so a sort or a new search reaches each of them. listar() closes the old list,
 * loads the new one, and then sets up the columns before it refreshes grids, totals and buttons.
 * aberta_ tells an open list without rows from a closed one. Grids and totals are registered first
 * through addGrid() and addTotal(), since a refresh covers only those already known.
 */
#include "core/FormPesquisa.h"

#include "base/Formats.h"
#include "base/db/MemTableModel.h"
#include "base/db/Query.h"
#include "base/ui/Application.h"
#include "base/ui/DbGrid.h"
#include "base/ui/Form.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "base/ui/CaixaTotal.h"
#include "core/UnDm.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <algorithm>
#include <utility>

FormPesquisa::FormPesquisa(Form* form, const QString& secao) : QObject(form), form_(form), secao_(secao) {}

void FormPesquisa::preencherCombo(ValueCombo* combo, const QString& primeiro, const QString& sql,
                                  const QString& campoTexto, const QString& campoValor, const QString& padrao)
{
    // With the combo's signals blocked, handlers connected to it do not run for each item added or
    // for the restored choice.
    QSignalBlocker bloqueio(combo);
    combo->clear();
    combo->addValue(primeiro, QStringLiteral("0"));
    Query& q = DM->QrAux;
    q.close();
    // QrAux is shared, so parameters left by an earlier statement are dropped before this one is
    // set.
    q.clearParams();
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next())
        combo->addValue(q.field(campoTexto).asString(), q.field(campoValor).asString());
    q.close();
    // The key is the section plus the control's object name, the same pair lembrarCombos() writes;
    // renaming the control loses the remembered choice.
    const QString lembrado = DM->ArqIni.readString(secao_, combo->objectName(), padrao);
    combo->setValue(lembrado);
    // a value no longer listed (deleted since) chooses the first item
    if (combo->currentIndex() < 0)
        combo->setCurrentIndex(0);
}

void FormPesquisa::preencherSituacoes(ValueCombo* combo)
{
    preencherCombo(combo, QStringLiteral("Todas"), QStringLiteral("SELECT COD_SIT, DESC_SIT FROM SITCHEQUE ORDER BY DESC_SIT"),
                   QStringLiteral("DESC_SIT"), QStringLiteral("COD_SIT"));
}

void FormPesquisa::preencherOrigens(ValueCombo* combo)
{
    preencherCombo(combo, QStringLiteral("Todas"), QStringLiteral("SELECT COD_ORI, DESC_ORI FROM ORIGEM ORDER BY DESC_ORI"),
                   QStringLiteral("DESC_ORI"), QStringLiteral("COD_ORI"));
}

void FormPesquisa::preencherClientes(ValueCombo* combo)
{
    preencherCombo(combo, QStringLiteral("Todos"), QStringLiteral("SELECT COD_CLI, NOME FROM CLIENTE ORDER BY NOME"),
                   QStringLiteral("NOME"), QStringLiteral("COD_CLI"));
}

void FormPesquisa::lembrarCombos(const QList<ValueCombo*>& combos)
{
    for (ValueCombo* c : combos)
        DM->ArqIni.writeString(secao_, c->objectName(), c->value().toString());
}

FiltroPesquisa::Entrada FormPesquisa::ler(const QWidget* controle)
{
    FiltroPesquisa::Entrada e;
    if (!controle)
        return e;
    // The order of the tests matters for a control that fits more than one type: the first match
    // wins. Only the plain line edit branch fills numero, and only the combo branch fills valor.
    if (auto* m = qobject_cast<const MaskEdit*>(controle)) {
        e.texto = m->editText();
    } else if (auto* c = qobject_cast<const ValueCombo*>(controle)) {
        e.texto = c->currentText();
        e.valor = c->value();
    } else if (auto* l = qobject_cast<const QLineEdit*>(controle)) {
        e.texto = l->text();
        e.numero = Currency::parse(l->text());
    }
    return e;
}

FiltroPesquisa::Condicoes FormPesquisa::condicoes(const QString& legendaInicial) const
{
    Form* f = form_;
    // Controls are looked up by object name at each call, so the conditions reflect what is typed
    // now. A name without a control yields an empty entry, because ler() accepts null.
    return FiltroPesquisa::montar(
        filtros_, [f](const QString& nome) { return ler(f->findChild<QWidget*>(nome)); }, legendaInicial);
}

void FormPesquisa::addGrid(DbGrid* grid, const std::vector<ColunaGrade>& colunas, Ordenacao ordenacao)
{
    for (const ColunaGrade& c : colunas) {
        // one list column has one title, type and mask, whichever grid shows it
        for (const Grid& g : grids_)
            for (const ColunaGrade& o : g.colunas)
                if (o.campo.compare(c.campo, Qt::CaseInsensitive) == 0) {
                    // These asserts vanish in release builds. There a conflict between grids goes
                    // unnoticed, and ajustarColunas() lets the grid added last decide.
                    Q_ASSERT_X(c.titulo.isEmpty() || o.titulo.isEmpty() || c.titulo == o.titulo, "addGrid",
                               qPrintable(c.campo));
                    Q_ASSERT_X(!c.tipo || !o.tipo || *c.tipo == *o.tipo, "addGrid", qPrintable(c.campo));
                    Q_ASSERT_X(c.mascara.isEmpty() || o.mascara.isEmpty() || c.mascara == o.mascara, "addGrid",
                               qPrintable(c.campo));
                }
        if (!c.total.isEmpty()) {
            // The total box is found by object name, so it must already exist in the form when the
            // grid is added.
            QLineEdit* caixa = form_->findChild<QLineEdit*>(c.total);
            Q_ASSERT_X(caixa, "addGrid", qPrintable(c.total));
            if (caixa)
                addTotal(caixa, c.campo);
        }
    }
    grid->setTable(&lista_);
    if (corLinha_)
        grid->memModel()->setTextColor(corLinha_);
    grids_.push_back({grid, colunas, ordenacao});
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { emit duploClique(); });
    // Without a sort mode the header gets no click handler, so its titles do nothing here.
    if (ordenacao != Ordenacao::Nenhuma) {
        grid->horizontalHeader()->setSectionsClickable(true);
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, grid](int logico) {
            Application::guarded([&] { clicarTitulo(grid, logico); });
        });
    }
    connect(grid, &DbGrid::recordChanged, this, [this](int row) {
        // the other grids follow the list's current row when they show it next
        if (row >= 0)
            lista_.setCurrent(row);
    });
}

void FormPesquisa::addTotal(QLineEdit* caixa, const QString& campo)
{
    // An empty field name means the box shows the number of rows; otherwise it shows the sum of
    // that field as money.
    if (campo.isEmpty())
        CaixaTotal::estilo(caixa);
    else
        CaixaTotal::valor(caixa);
    totais_.push_back({caixa, campo});
}

void FormPesquisa::fechar()
{
    // Cleared before the totals are refreshed, so the boxes become blank instead of showing a
    // zero.
    aberta_ = false;
    lista_.clear();
    recarregarGrids();
    atualizarTotais();
    habilitarBotoes(false);
}

int FormPesquisa::listar(Query& q)
{
    fechar();
    q.close();
    // the statement's rows read straight into a new list (a failure leaves the old one)
    MemTable nova;
    // Should loading throw, the list stays closed and empty, since fechar() has already run and
    // lista_ is replaced only after a complete load.
    nova.loadFrom(std::move(q));
    lista_ = std::move(nova);
    ajustarColunas();
    aberta_ = true;
    recarregarGrids();
    atualizarTotais();
    habilitarBotoes(lista_.rowCount() > 0);
    return lista_.rowCount();
}

int FormPesquisa::listar(Query& q, const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros)
{
    fechar();
    q.close();
    q.setSql(sql);
    // A query object reused with another statement must not keep the parameters of the previous
    // one.
    q.clearParams();
    for (const auto& [nome, valor] : parametros)
        q.setParam(nome, valor);
    return listar(q);
}

// Shows rows already placed in lista_, with no query run; otherwise it follows the same steps as
// listar(), and `linha` becomes the current row.
void FormPesquisa::exibir(int linha)
{
    ajustarColunas();
    aberta_ = true;
    recarregarGrids(linha);
    atualizarTotais();
    habilitarBotoes(lista_.rowCount() > 0);
}

// Runs after each load because the column settings live in lista_, which a load replaces. A column
// the statement did not return is skipped.
void FormPesquisa::ajustarColunas()
{
    for (const Grid& g : grids_)
        for (const ColunaGrade& c : g.colunas) {
            MemColumn* m = lista_.columnByName(c.campo);
            if (!m)
                continue;
            if (c.tipo) {
                m->type = *c.tipo;
                // Money without a mask of its own gets the default format; a mask given for the
                // column is applied below in its place.
                if (*c.tipo == ColType::Money && c.mascara.isEmpty())
                    m->displayFormat = QStringLiteral("R$ ,0.00;-R$ ,0.00");
            }
            if (!c.mascara.isEmpty())
                m->displayFormat = c.mascara;
            if (!c.titulo.isEmpty())
                m->title = c.titulo;
        }
}

void FormPesquisa::recarregarGrids(int linha)
{
    for (Grid& g : grids_) {
        if (!g.grid)
            continue;
        g.grid->reload();
        aplicarColunas(g);
        if (linha > 0)
            g.grid->setCurrentRecord(linha);
    }
    // Comes after the grids, because their recordChanged handlers also write the list's current
    // row and could leave another one there.
    if (linha >= 0 && linha < lista_.rowCount())
        lista_.setCurrent(linha);
}

void FormPesquisa::aplicarColunas(Grid& g)
{
    MemTableModel* m = g.grid->memModel();
    if (!m)
        return;
    QHeaderView* h = g.grid->horizontalHeader();
    const int n = m->columnCount();
    // Everything is hidden first, so a field selected by the statement but not named in the grid's
    // columns stays out of sight.
    for (int v = 0; v < n; ++v)
        g.grid->setColumnHidden(v, true);
    int visual = 0;
    for (const ColunaGrade& c : g.colunas) {
        const int logico = m->viewColumn(c.campo);
        if (logico < 0)
            continue;
        g.grid->setColumnHidden(logico, false);
        // The visual index is read again for each column because earlier moves shift the rest.
        // With fields A, B, C and the wanted order C, A, C moves from 2 to 0, which pushes A to 1,
        // where it already belongs. A field that is absent uses up no position.
        h->moveSection(h->visualIndex(logico), visual++);
        if (c.largura > 0)
            g.grid->setColumnWidth(logico, c.largura);
    }
}

void FormPesquisa::atualizarTotais()
{
    for (Total& t : totais_) {
        if (!t.caixa)
            continue;
        // A closed list blanks the box, while an open list without rows shows its count or sum.
        if (!aberta_)
            t.caixa->clear();
        else if (t.campo.isEmpty())
            t.caixa->setText(Formats::formatInteger(QStringLiteral("#,0"), lista_.rowCount()));
        else
            t.caixa->setText(Formats::money(lista_.sum(t.campo)));
    }
}

void FormPesquisa::habilitarBotoes(bool on)
{
    for (QWidget* b : botoes_)
        b->setEnabled(on);
}

void FormPesquisa::limparOrdenacao()
{
    // With no remembered field, the next title click sorts ascending, whatever the previous
    // direction was.
    campoOrdem_.clear();
    descendente_ = false;
}

void FormPesquisa::clicarTitulo(DbGrid* grid, int coluna)
{
    if (!aberta_)
        return;   // a click while the list is closed does nothing
    auto g = std::find_if(grids_.begin(), grids_.end(), [grid](const Grid& x) { return x.grid == grid; });
    if (g == grids_.end() || g->ordenacao == Ordenacao::Nenhuma || !grid->memModel())
        return;
    // The header reports a column of the grid's model, while the sort needs the column of lista_.
    const int c = grid->memModel()->tableColumn(coluna);
    if (c < 0)
        return;
    const QString campo = lista_.column(c).name;
    // Simples sorts ascending on every click. In the other modes, clicks on NOME, NOME, NOME,
    // VALOR give ascending, descending, ascending, ascending.
    if (g->ordenacao == Ordenacao::Simples) {
        campoOrdem_ = campo;
        descendente_ = false;
    } else {
        // a second click on the same title after an ascending sort reverses it
        descendente_ = campo.compare(campoOrdem_, Qt::CaseInsensitive) == 0 && !descendente_;
        // Must follow the comparison above, which needs the previously sorted field.
        campoOrdem_ = campo;
    }
    const bool noLugar = g->ordenacao == Ordenacao::AlternaNoLugar;
    // In this mode the current row is brought into range before the sort, and the grids then go to
    // the row the list reports as current. The other modes pass row 0.
    if (noLugar)
        lista_.setCurrent(linhaAtual());
    lista_.sort({{c, descendente_}}, noLugar);
    recarregarGrids(noLugar ? lista_.current() : 0);
}

int FormPesquisa::linhaAtual() const
{
    // The stored position can lie past the end of a shorter list: with 5 rows, a current row of 7
    // gives 4. An empty list gives -1, which callers must test for.
    return lista_.rowCount() == 0 ? -1 : std::min(lista_.current(), lista_.rowCount() - 1);
}

QVariant FormPesquisa::valorAtual(const QString& campo) const
{
    const int r = linhaAtual();
    // An empty list yields an invalid QVariant rather than an error.
    return r < 0 ? QVariant() : lista_.value(r, campo);
}

bool FormPesquisa::posicionar(const std::vector<std::pair<QString, QVariant>>& chave)
{
    const int r = lista_.locate(chave);
    // When the key is not found, the grids and the list keep their current row.
    if (r < 0)
        return false;
    for (Grid& g : grids_)
        if (g.grid)
            g.grid->setCurrentRecord(r);
    lista_.setCurrent(r);
    return true;
}

QList<int> FormPesquisa::selecionadas(DbGrid* grid) const
{
    QList<int> r;
    if (!grid->selectionModel())
        return r;
    for (const QModelIndex& i : grid->selectionModel()->selectedRows())
        r << i.row();
    // Qt does not promise any order for the selected rows, so they are sorted into list order. The
    // numbers are positions in the list and stop being valid after a sort or a new search.
    std::sort(r.begin(), r.end());
    return r;
}

std::unique_ptr<report::Report> FormPesquisa::novoRelatorio(const QString& documento, report::TextFn titulo,
                                                            const std::vector<ColunaRelatorio>& colunas,
                                                            const QString& fonteTitulo)
{
    // Builds the common frame: centred title, bold column headings with a line below, the rows,
    // and a footer with date and page. The caller owns the report and can add to it before passing
    // it to imprimir().
    auto r = std::make_unique<report::Report>();
    r->setDocumentName(documento);
    r->setData(lista_);
    r->setMargins(6.35);
    r->setFont(QStringLiteral("DejaVu Sans"), 8);
    report::Cell& t = r->title().calc(std::move(titulo), 0, 0).size(14).bold().center().wrap();
    if (!fonteTitulo.isEmpty())
        t.font(fonteTitulo);
    report::Band& h = r->pageHeader();
    h.bold();
    colunasRelatorio(*r, colunas);
    h.line().atBottom();
    r->pageFooter().printDateTime(0, 60);
    r->pageFooter().pageOfPages(150, 0).right();
    return r;
}

void FormPesquisa::colunasRelatorio(report::Report& r, const std::vector<ColunaRelatorio>& colunas)
{
    report::Band& h = r.pageHeader();
    report::Band& d = r.detail();
    for (const ColunaRelatorio& c : colunas) {
        report::Cell& cabeca = h.text(c.titulo, c.x, c.largura);
        // A calculation takes precedence over the field name when a column has both. Heading and
        // value share position and width, so they line up.
        report::Cell& valor = c.calculo ? d.calc(c.calculo, c.x, c.largura) : d.field(c.campo, c.x, c.largura);
        if (!c.formato.isEmpty())
            valor.format(c.formato);
        if (c.direita) {
            cabeca.right();
            valor.right();
        }
        if (c.quebra)
            valor.wrap();
    }
}

bool FormPesquisa::imprimir(report::Report& relatorio)
{
    // False means there was nothing to print: the list is closed or has no rows.
    if (!aberta_ || lista_.rowCount() == 0)
        return false;
    // Applied just before printing, so it acts on the finished report, including whatever the
    // caller added.
    DM->ConfiguraRelatorio(relatorio);
    relatorio.print();
    return true;
}

void FormPesquisa::excel()
{
    // Unlike imprimir(), this also passes on an open list that has no rows; a closed list is
    // ignored without a message.
    if (aberta_)
        DM->GerarXLS(lista_);
}
