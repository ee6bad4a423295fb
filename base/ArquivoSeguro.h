#pragma once
// Shared: the one checked writer every file of the program goes through
// (settings, installation file, custody file, pictures, backups, exports).
// The bytes go to a temporary file in the same folder; every write is checked,
// the file is synced and then renamed over the name, and the folder is synced.
// On any failure (full disk, size limit, no permission) the old file stays
// byte-identical, the temporary file is removed and the caller gets the reason.

#include <QByteArray>
#include <QString>
#include <optional>

namespace ArquivoSeguro {

struct Opcoes {
    // Mode of the new file; without one the old file's mode, else 0644 less the umask.
    std::optional<unsigned> modo;
    // Rename only onto a free name: an existing file is kept and the write fails.
    bool soSeLivre = false;
    // A chmod or folder sync that the file system refuses (vfat, CIFS) is not a failure.
    bool tolerarPermissoes = true;
    // Sync the folder after the rename; off for a caller that writes several files
    // into one folder and syncs it once after the last (each file stays whole either way).
    bool sincronizarPasta = true;
    // Temporario only: a fixed name for the temporary file, in the destination's
    // folder (a stale one of that name is removed first); empty: a new unique name.
    QString nomeTemporario;
};

struct Resultado {
    bool ok = false;
    QString caminho;   // the final name
    QString motivo;    // why it failed, in Portuguese (empty when ok)

    explicit operator bool() const { return ok; }
    // "Não foi possível gravar "<arquivo>": <motivo>."
    QString mensagem() const;
};

// "Não foi possível gravar "<arquivo>": <motivo>."
QString mensagemErro(const QString& caminho, const QString& motivo);

// Writes the whole file at once.
Resultado gravar(const QString& caminho, const QByteArray& bytes, const Opcoes& opcoes = {});

// For a file that a library writes itself (spreadsheet, PDF, a database copy):
// the library writes to caminho(), then confirmar() checks, syncs and renames it
// onto the destination. Destroyed without confirmar(), the temporary file goes.
class Temporario {
public:
    explicit Temporario(const QString& destino, const Opcoes& opcoes = {});
    ~Temporario();
    Temporario(const Temporario&) = delete;
    Temporario& operator=(const Temporario&) = delete;

    // Empty when no temporary name could be made (see motivo()).
    const QString& caminho() const { return temp_; }
    const QString& destino() const { return destino_; }
    const QString& motivo() const { return motivo_; }

    // tamanhoEsperado < 0 checks only that the file exists and is readable.
    Resultado confirmar(qint64 tamanhoEsperado = -1);
    void descartar();

private:
    QString destino_;
    QString temp_;
    QString motivo_;
    Opcoes opcoes_;
};

// Removes a file; one that is not there is no error.
Resultado remover(const QString& caminho);

// The reason of a system error (errno) in Portuguese ("o disco está cheio").
QString motivoDoErro(int erro);

// Syncs a folder (after a rename into it). False when the file system refuses.
bool sincronizarPasta(const QString& pasta);

} // namespace ArquivoSeguro
