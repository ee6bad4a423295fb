#pragma once
// The updater of the main window: fetched over HTTPS when missing, started only
// when its detached Ed25519 signature verifies against the build's public key.

#include <QString>
#include <functional>

namespace Atualizador {

struct Config {
    QString pasta;          // the program's folder, with its separator
    QString nome;           // the updater's file name
    QString urlPasta;       // the maker's download folder (HTTPS)
    QString chavePublica;   // hex Ed25519 public key
};

Config configDaCompilacao();

using Download = std::function<bool(const QString& origem, const QString& destino)>;

// Brings the updater, checks it and starts it. True when it was started (the
// caller then closes the connection and ends); on any failure the user is told
// "Não foi possível atualizar o Sistema." and nothing is run.
bool executar(const Config& config, const Download& baixar);

} // namespace Atualizador
