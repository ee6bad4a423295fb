#pragma once
// Shared: the picking of pending cheques of the deposit and of the borderô
// discount. The lists' columns and order, the combos of origin and
// situations, the earliest pending due date, the listing's statement, the
// checks before a move ("Depósito" boxes), the move of the picked cheques and
// the edit of a listed cheque; each form adds its own filters and what follows
// the move.

#include "base/ui/ListaEscolha.h"
#include "portfolio/MovimentoCheques.h"

#include <QDate>
#include <QString>

class QGroupBox;
class QLineEdit;
class Query;
class ValueCombo;

class EscolhaPendentes {
public:
    struct Controles {
        ListaEscolha::Controles lista;
        ValueCombo* origem = nullptr;            // CbListaOrigem
        ValueCombo* situacaoLista = nullptr;     // CbSituacaoLista
        ValueCombo* situacaoDestino = nullptr;   // CbSituacaoDestino
        QLineEdit* destino = nullptr;            // EdDestino
        QGroupBox* grupoPendentes = nullptr;     // retitled by a listing
    };

    EscolhaPendentes(const Controles& controles, QObject* parent);

    // The controls of a form laid out as the deposit (the same object names).
    template <class Tela>
    static Controles daTela(Tela& u)
    {
        Controles c;
        c.lista.gradeOrigem = u.GrPendentes;
        c.lista.gradeDestino = u.GrDepositar;
        c.lista.incluir = u.BuIncluir1;
        c.lista.incluirTodos = u.BuIncluirTodos;
        c.lista.excluir = u.BuExcluir1;
        c.lista.excluirTodos = u.BuExcluirTodos;
        c.lista.seguemIncluir = {u.BuAlterarCheque};
        c.lista.seguemExcluir = {u.BuDepositar};
        c.lista.totalOrigem = u.EdTotalPendentes;
        c.lista.totalDestino = u.EdTotalDepositar;
        c.origem = u.CbListaOrigem;
        c.situacaoLista = u.CbSituacaoLista;
        c.situacaoDestino = u.CbSituacaoDestino;
        c.destino = u.EdDestino;
        c.grupoPendentes = u.GbPendentes;
        return c;
    }

    ListaEscolha& lista() { return *lista_; }
    const ListaEscolha& lista() const { return *lista_; }

    // The earliest due date of the pending cheques when not later than today, else today.
    static QDate MenorDataPendente();

    // "Todas" and every origin; "Todas" and every situation, 1 chosen; every situation, 2 chosen.
    void ListarOrigem();
    void ListarSituacaoPendente();
    void ListarSituacaoRecebido();

    // Showing a form that picks: buttons off, no destination, the combos filled anew.
    void mostrar();

    // the combos' codes as text, "0" for "Todas"
    QString GetCodOrigemCheque() const;
    QString getSituacaoOrigem() const;
    QString getSituacaoDestino() const;

    // The listing's statement up to its conditions, with the chosen situation and origin.
    void iniciarListagem(Query& q) const;
    // Runs it by due date into the first list; "Não Encontrou!" when empty (false).
    bool carregar(Query& q);

    // The destination is trimmed and required and the two situations differ;
    // false after the box that says which.
    bool conferirDestino();
    // The picked cheques as the move service takes them.
    MovimentoCheques::Movimento movimento() const;

    // Opens the cheque form on the current listed cheque; its key, or 0 when none was opened.
    int alterarAtual();

private:
    Controles c_;
    ListaEscolha* lista_;
};
