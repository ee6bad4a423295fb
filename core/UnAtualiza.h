#pragma once
// The numbered steps that bring the database file from its base tables to the
// current layout. The number of the last step that completed is kept in the
// settings file (section "Config", key "Atualizacao").

#include "base/db/TableRebuild.h"

#include <functional>
#include <initializer_list>
#include <vector>

// Runs, in order, every step whose number is greater than Versao. Each step
// runs in one transaction and its number is stored after the commit. A step
// whose guarded statement finds its change there already (the table or column
// exists) ends without storing its number; any other error undoes the step and
// raises a DbError naming it, and no later step runs.
void AtualizaBanco(int Versao);

// What the main window calls: the stored number (0 when missing or not a
// number), or 0 when Forcar (after a restore); then reads Config again.
void AtualizarBd(bool Forcar);

// One step as the update runs it (its own transaction, its number stored).
void ExecutaPasso(int numero);

// When the original stored a step's number: right after its guarded statement
// or after its last one. Each step is now one transaction whose number is
// stored after the commit either way; the column is kept as the record of it.
enum GravacaoDoNumero { AntesDasSementes, NoFim };

// One row of the step table. The guarded statements are `sql`, then `colunas`
// (added to `tabela` all or none), then `reconstrucao` (a rebuild of `tabela`),
// each when given; one that finds its change there already ends the step.
// Then the seed rows (a row whose key exists is left as it is), the fixes of
// existing rows and `codigo`, in that order; `concluido` runs after the commit.
struct PassoAtualizacao {
    struct Sementes {
        Sementes() = default;
        Sementes(const char* tabela, std::initializer_list<const char*> valores) : em(tabela), linhas(valores) {}
        const char* em = nullptr;           // "Tabela (colunas)"
        std::vector<const char*> linhas;    // what follows VALUES, one row each
    };
    int numero;
    const char* tabela;
    const char* sql = nullptr;
    std::vector<const char*> colunas = {};
    TableRebuild::Change reconstrucao = {};
    Sementes sementes = {};
    std::vector<const char*> depois = {};
    GravacaoDoNumero grava = NoFim;
    void (*codigo)() = nullptr;
    void (*concluido)() = nullptr;
};

// The steps in the order they run.
const std::vector<PassoAtualizacao>& PassosAtualizacao();

// For tests: called before each step and after its guarded statements, inside
// its transaction; an exception thrown there fails the step.
enum class MomentoPasso { Antes, DepoisDoProtegido };
void ObservaPassos(std::function<void(int numero, MomentoPasso momento)> observador);
