/*
 * Lets the user pick rows by moving them between two in-memory tables, each shown in its own grid.
 * The columns, sort order and key are defined first; a load then fills the source and empties the
 * destination. Buttons and double clicks all end in one move routine, which sorts the receiving
 * table, reloads both grids, refreshes totals and buttons, and emits the change signal.
 */
#include "base/ui/ListaEscolha.h"

#include "base/Formats.h"
#include "base/db/Query.h"
#include "base/ui/Application.h"
#include "base/ui/DbGrid.h"

#include <QAbstractButton>
#include <QLineEdit>

ListaEscolha::ListaEscolha(const Controles& controles, QObject* parent) : QObject(parent), c_(controles)
{
    c_.gradeOrigem->setTable(&origem_);
    c_.gradeDestino->setTable(&destino_);
    Application::onClick(c_.incluir, this, &ListaEscolha::incluirAtual);
    Application::onClick(c_.incluirTodos, this, &ListaEscolha::incluirTodos);
    Application::onClick(c_.excluir, this, &ListaEscolha::excluirAtual);
    Application::onClick(c_.excluirTodos, this, &ListaEscolha::excluirTodos);
    // A double click goes through the button, so it follows the same path as a click and does
    // nothing while the button is disabled.
    connect(c_.gradeOrigem, &QAbstractItemView::doubleClicked, this, [this] {
        if (c_.incluir->isEnabled())
            c_.incluir->click();
    });
    connect(c_.gradeDestino, &QAbstractItemView::doubleClicked, this, [this] {
        if (c_.excluir->isEnabled())
            c_.excluir->click();
    });
    desabilitar();
}

void ListaEscolha::definirColunas(const std::vector<MemColumn>& colunas, const QStringList& ordem,
                                  const QString& chave, const QString& colunaTotal)
{
    // Both tables get the same columns in the same order, because mover() copies values by column
    // position.
    for (MemTable* t : {&origem_, &destino_}) {
        t->clear();
        t->clearColumns();
        for (const MemColumn& col : colunas)
            t->addColumn(col);
    }
    ordem_.clear();
    // The sort order is kept as column positions, so the names can be looked up only once the
    // columns have been added.
    for (const QString& nome : ordem)
        ordem_.push_back({origem_.columnIndex(nome), false});
    chave_ = chave;
    colunaTotal_ = colunaTotal;
    c_.gradeOrigem->setTable(&origem_);
    c_.gradeDestino->setTable(&destino_);
    atualizarTotais();
}

void ListaEscolha::ordenar(MemTable& t)
{
    t.sort(ordem_);
}

void ListaEscolha::carregar(const Query& q)
{
    // A load also drops whatever had been chosen before. Sorting comes before the reloads, so the
    // grids show the final order.
    origem_.clear();
    destino_.clear();
    origem_.loadFrom(q);
    ordenar(origem_);
    c_.gradeOrigem->reload();
    c_.gradeDestino->reload();
    atualizarTotais();
    atualizarBotoes();
    emit mudou();
}

void ListaEscolha::limpar()
{
    origem_.clear();
    destino_.clear();
    c_.gradeOrigem->reload();
    c_.gradeDestino->reload();
    atualizarTotais();
    // Everything stays disabled until a later load or move sets the buttons from the tables'
    // contents.
    desabilitar();
    emit mudou();
}

void ListaEscolha::desabilitar()
{
    habilitar(false, false);
}

void ListaEscolha::habilitar(bool incluir, bool excluir)
{
    c_.incluir->setEnabled(incluir);
    c_.incluirTodos->setEnabled(incluir);
    for (QWidget* w : c_.seguemIncluir)
        w->setEnabled(incluir);
    c_.excluir->setEnabled(excluir);
    c_.excluirTodos->setEnabled(excluir);
    for (QWidget* w : c_.seguemExcluir)
        w->setEnabled(excluir);
}

void ListaEscolha::atualizarBotoes()
{
    // With 3 rows loaded and none chosen, only the include side is enabled; after including all 3,
    // only the exclude side is.
    habilitar(!origem_.isEmpty(), !destino_.isEmpty());
}

void ListaEscolha::atualizarTotais()
{
    auto mostra = [this](QLineEdit* e, const MemTable& t) {
        // The field is optional. A total column the table does not have gives an empty text, not a
        // zero amount.
        if (e)
            e->setText(t.columnIndex(colunaTotal_) >= 0 ? Formats::money(t.sum(colunaTotal_)) : QString());
    };
    mostra(c_.totalOrigem, origem_);
    mostra(c_.totalDestino, destino_);
}

void ListaEscolha::incluirAtual()
{
    mover(origem_, c_.gradeOrigem, destino_, c_.gradeDestino, false);
}

void ListaEscolha::excluirAtual()
{
    mover(destino_, c_.gradeDestino, origem_, c_.gradeOrigem, false);
}

void ListaEscolha::incluirTodos()
{
    mover(origem_, c_.gradeOrigem, destino_, c_.gradeDestino, true);
}

void ListaEscolha::excluirTodos()
{
    mover(destino_, c_.gradeDestino, origem_, c_.gradeOrigem, true);
}

// Moves the current row, or every row when todas is set. With rows A, B, C and B current, B is
// copied and removed, and position 1 then holds C. With C current, position 2 no longer exists, so
// B at position 1 becomes current.
void ListaEscolha::mover(MemTable& de, DbGrid* gradeDe, MemTable& para, DbGrid* gradePara, bool todas)
{
    if (de.isEmpty())
        return;
    const int colunas = de.columnCount();
    auto copia = [&](int linha) {
        const int nova = para.appendRow();
        for (int c = 0; c < colunas; ++c)
            para.setValue(nova, c, de.value(linha, c));
    };
    int atualDe = 0;
    QVariant chaveMovida;
    if (todas) {
        for (int r = 0; r < de.rowCount(); ++r)
            copia(r);
        de.clear();
    } else {
        atualDe = gradeDe->currentRecord();
        // With no usable current record, the first row is the one moved.
        if (atualDe < 0 || atualDe >= de.rowCount())
            atualDe = 0;
        // The key is read before the removal, since afterwards this position belongs to another
        // row.
        chaveMovida = de.value(atualDe, chave_);
        copia(atualDe);
        de.removeRow(atualDe);
        // the next row becomes current (the last one when the moved row was last)
        if (atualDe >= de.rowCount())
            atualDe = de.rowCount() - 1;
    }
    // Sorting may carry the new row away from the end, so it is found again by its key below.
    ordenar(para);
    // each grid is reset once, whatever the number of rows moved
    gradeDe->reload();
    gradePara->reload();
    mostrar(gradeDe, atualDe);
    // After moving all rows there is no key to look for, and the first row is shown.
    mostrar(gradePara, chaveMovida.isValid() ? para.locate(chave_, chaveMovida) : 0);
    atualizarTotais();
    atualizarBotoes();
    emit mudou();
}

void ListaEscolha::mostrar(DbGrid* grade, int linha)
{
    // Emptying a table leaves position -1 or 0 with no row behind it; such a position is ignored
    // here.
    if (grade->table() && linha >= 0 && linha < grade->table()->rowCount())
        grade->setCurrentRecord(linha);
}

bool ListaEscolha::localizarOrigem(const QVariant& chave)
{
    // When the key is not among the source rows, for instance because its row was already moved,
    // the current record stays as it was.
    const int linha = origem_.locate(chave_, chave);
    if (linha < 0)
        return false;
    c_.gradeOrigem->setCurrentRecord(linha);
    return true;
}
