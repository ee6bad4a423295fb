#pragma once
// Shared: the pick list of two lists (the deposit, the borderôs). The rows of
// the first list (what the filter found) are moved one by one or all at once
// into the second (what was picked) and back. Both lists have the same
// columns and keep one sort order; a moved row takes its place in that order.
//
// It drives controls that the form lays out: two grids, the four move
// buttons, and optionally the total boxes under the grids and controls that
// follow the "include" or the "exclude" button (the deposit's "Alterar" and
// "Depositar"). A double click on a grid clicks its move button when that is
// enabled. Button rule: a side's buttons are enabled exactly when its list
// has rows (all disabled before a listing).

#include "base/db/MemTable.h"

#include <QList>
#include <QObject>
#include <QStringList>

class DbGrid;
class Query;
class QAbstractButton;
class QLineEdit;
class QWidget;

class ListaEscolha : public QObject {
    Q_OBJECT
public:
    struct Controles {
        DbGrid* gradeOrigem = nullptr;
        DbGrid* gradeDestino = nullptr;
        QAbstractButton* incluir = nullptr;
        QAbstractButton* incluirTodos = nullptr;
        QAbstractButton* excluir = nullptr;
        QAbstractButton* excluirTodos = nullptr;
        QList<QWidget*> seguemIncluir;   // enabled with "include"
        QList<QWidget*> seguemExcluir;   // enabled with "exclude"
        QLineEdit* totalOrigem = nullptr;
        QLineEdit* totalDestino = nullptr;
    };

    ListaEscolha(const Controles& controles, QObject* parent = nullptr);

    // The columns of both lists, the sort order (column names, ascending), the
    // key column (a row is found again by it) and the money column of the totals.
    void definirColunas(const std::vector<MemColumn>& colunas, const QStringList& ordem, const QString& chave,
                        const QString& colunaTotal);

    MemTable& origem() { return origem_; }
    MemTable& destino() { return destino_; }
    const MemTable& origem() const { return origem_; }
    const MemTable& destino() const { return destino_; }

    // The rows of a listing into the first list; the second list is emptied.
    void carregar(const Query& q);
    // Both lists emptied, every button disabled.
    void limpar();
    // Every button disabled (the lists stay).
    void desabilitar();

    // The current row of one list into the other; nothing when that list is empty.
    void incluirAtual();
    void excluirAtual();
    // Every row of one list into the other (the grids are refreshed once).
    void incluirTodos();
    void excluirTodos();

    // Makes the row with that key current in the first list; false when absent.
    bool localizarOrigem(const QVariant& chave);

signals:
    // the lists changed (a load, a move)
    void mudou();

private:
    void mover(MemTable& de, DbGrid* gradeDe, MemTable& para, DbGrid* gradePara, bool todas);
    void ordenar(MemTable& t);
    void mostrar(DbGrid* grade, int linha);
    void atualizarBotoes();
    void atualizarTotais();
    void habilitar(bool incluir, bool excluir);

    Controles c_;
    MemTable origem_;
    MemTable destino_;
    std::vector<MemTable::SortKey> ordem_;
    QString chave_;
    QString colunaTotal_;
};
