#pragma once
// The portfolio's openers of the title form: each builds its request and
// opens the form through ServicosCheque::abrirTitulo. Each returns false when
// this build has no title form.

#include <QString>

// A search's Alterar: the listed title ("Pesquisa", Tag 2).
struct TituloDaPesquisa {
    int id = 0;
    QString cliente{}, numero{};
};
bool editarTituloPesquisa(const TituloDaPesquisa& t);

// The joint search's "Novo Título": a new title of the chosen client
// ("Cliente"), or from the client field when none is chosen ("Menu").
bool novoTituloDaPesquisa(const QString& cliente);
