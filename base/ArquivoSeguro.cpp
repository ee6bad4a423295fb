/*
 * Puts new contents in place by finishing a temporary file before the destination name changes.
 * The Temporario constructor makes an empty file beside the destination, gravar or a library fills
 * it, and confirmar checks, syncs and renames it. The field temp_ carries the state: while it
 * holds a name, the object still has a file to unlink, and descartar, which the destructor also
 * calls, does that. System errors are kept as errno numbers, become Portuguese phrases in
 * motivoErrno and reach the caller in a Resultado.
 */
#include "ArquivoSeguro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ArquivoSeguro {

namespace {

QString motivoErrno(int e)
{
    switch (e) {
    case ENOSPC: return QStringLiteral("o disco está cheio");
    case EDQUOT: return QStringLiteral("a cota de disco do usuário acabou");
    case EFBIG: return QStringLiteral("o arquivo passou do tamanho máximo permitido");
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão de gravação");
    case EROFS: return QStringLiteral("o disco é somente leitura");
    case ENOENT: return QStringLiteral("a pasta não existe");
    case ENOTDIR: return QStringLiteral("o caminho não é uma pasta");
    case EEXIST: return QStringLiteral("já existe um arquivo com esse nome");
    case EISDIR: return QStringLiteral("o nome é de uma pasta");
    case EIO: return QStringLiteral("erro de leitura ou gravação no disco");
    default: return QString::fromLocal8Bit(std::strerror(e));
    }
}


QByteArray nativo(const QString& s) { return QFile::encodeName(s); }

unsigned modoPadrao()
{
    // The umask can be read only by setting another, so it is set to 0 and put back at once. With
    // a umask of 022 the result is 0666 less 022, which is 0644.
    const mode_t m = ::umask(0);
    ::umask(m);
    return 0666u & ~static_cast<unsigned>(m);
}

bool escreverTudo(int fd, const char* p, qint64 n, int& erro)
{
    // One write may take fewer bytes than asked, so the loop moves p forward and goes on with the
    // rest until n reaches 0.
    while (n > 0) {
        const ssize_t w = ::write(fd, p, static_cast<size_t>(n));
        if (w < 0) {
            // A signal came before any byte was written; the same piece is tried again.
            if (errno == EINTR)
                continue;
            erro = errno;
            return false;
        }
        // No progress and no errno: treated as an I/O error, since trying again could loop
        // forever.
        if (w == 0) {
            erro = EIO;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

// Renames temp onto dest; with soSeLivre only when dest does not exist.
bool colocar(const QByteArray& temp, const QByteArray& dest, bool soSeLivre, int& erro)
{
    // rename replaces an existing destination in one step, so a reader finds either the old file
    // or the new one.
    if (!soSeLivre) {
        if (::rename(temp.constData(), dest.constData()) == 0)
            return true;
        erro = errno;
        return false;
    }
    // link fails with EEXIST when the name is taken, so the test and the creation are one step; a
    // separate existence check would leave a gap between them. Afterwards the file has two names
    // and the temporary one is dropped.
    if (::link(temp.constData(), dest.constData()) == 0) {
        ::unlink(temp.constData());
        return true;
    }
    erro = errno;
    // A taken name is final. Any other error, such as a file system without hard links, goes on to
    // renameat2 where the platform has it.
    if (erro == EEXIST)
        return false;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, dest.constData(), RENAME_NOREPLACE) == 0)
        return true;
    erro = errno;
#endif
    return false;
}

} // namespace

QString mensagemErro(const QString& caminho, const QString& motivo)
{
    QString m = motivo;
    // The sentence below ends with its own full stop, so those of the reason are cut first.
    while (m.endsWith(QLatin1Char('.')))
        m.chop(1);
    return QStringLiteral("Não foi possível gravar \"%1\": %2.").arg(QDir::toNativeSeparators(caminho), m);
}

QString motivoDoErro(int erro) { return motivoErrno(erro); }

QString Resultado::mensagem() const { return ok ? QString() : mensagemErro(caminho, motivo); }

bool sincronizarPasta(const QString& pasta)
{
    const int fd = ::open(nativo(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

Temporario::Temporario(const QString& destino, const Opcoes& opcoes)
    : destino_(QFileInfo(destino).absoluteFilePath()), opcoes_(opcoes)
{
    const QFileInfo fi(destino_);
    if (!opcoes_.nomeTemporario.isEmpty()) {
        // Only the file name of nomeTemporario counts; a folder in it is dropped. The temporary
        // file must lie in the destination's folder because rename and link do not cross file
        // systems.
        const QString fixo = fi.absolutePath() + QLatin1Char('/') + QFileInfo(opcoes_.nomeTemporario).fileName();
        const QByteArray n = nativo(fixo);
        ::unlink(n.constData());
        // O_EXCL insists on a file made here and now. Mode 0600 keeps it private to the user until
        // confirmar sets the final mode.
        const int fd = ::open(n.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            motivo_ = motivoErrno(errno);
            return;
        }
        ::close(fd);
        temp_ = fixo;
        return;
    }
    // For "/dados/a.ini" the model is "/dados/.a.ini.tmp-XXXXXX"; mkostemp writes the unique
    // letters into this same buffer, which is why the name is read back from it below.
    QByteArray modelo = nativo(fi.absolutePath() + QLatin1String("/.") + fi.fileName() + QLatin1String(".tmp-XXXXXX"));
    const int fd = ::mkostemp(modelo.data(), O_CLOEXEC);
    if (fd < 0) {
        motivo_ = motivoErrno(errno);
        return;
    }
    ::close(fd);
    temp_ = QFile::decodeName(modelo);
}

Temporario::~Temporario() { descartar(); }

void Temporario::descartar()
{
    if (!temp_.isEmpty())
        ::unlink(nativo(temp_).constData());
    temp_.clear();
}

Resultado Temporario::confirmar(qint64 tamanhoEsperado)
{
    Resultado r;
    r.caminho = destino_;
    // Also the way out of a second call: a confirmed or discarded object has no temporary name
    // left, so each object can be confirmed once.
    if (temp_.isEmpty()) {
        r.motivo = motivo_.isEmpty() ? QStringLiteral("o arquivo temporário não foi feito") : motivo_;
        return r;
    }
    const QByteArray t = nativo(temp_);
    // Opened again by name, because whoever filled the file used its own handle.
    const int fd = ::open(t.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        r.motivo = motivoErrno(errno);
        descartar();
        return r;
    }
    struct stat st {};
    int erro = 0;
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok)
        erro = errno;
    if (ok && tamanhoEsperado >= 0 && st.st_size != tamanhoEsperado) {
        ok = false;
        r.motivo = QStringLiteral("gravação incompleta");
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name on an incomplete file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        erro = errno;
    }
    if (ok) {
        struct stat antigo {};
        // The first that applies: the mode asked for, the permission bits of the file being
        // replaced, the default for a new file. It is set before the rename, so the destination
        // does not appear with the temporary 0600.
        unsigned modo = opcoes_.modo ? *opcoes_.modo
                        : ::stat(nativo(destino_).constData(), &antigo) == 0 ? (antigo.st_mode & 07777u)
                                                                              : modoPadrao();
        if (::fchmod(fd, static_cast<mode_t>(modo)) != 0 && !opcoes_.tolerarPermissoes) {
            ok = false;
            erro = errno;
        }
    }
    // Some file systems report a failed write only at close. An earlier error is kept, as it is
    // the real cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        erro = errno;
    }
    if (ok && !colocar(t, nativo(destino_), opcoes_.soSeLivre, erro))
        ok = false;
    if (!ok) {
        // A wrong size has already set its own reason and left erro at 0.
        if (r.motivo.isEmpty())
            r.motivo = motivoErrno(erro ? erro : EIO);
        descartar();
        return r;
    }
    // The name now belongs to the destination's past; cleared so that the destructor has nothing
    // to unlink.
    temp_.clear();
    if (opcoes_.sincronizarPasta && !sincronizarPasta(QFileInfo(destino_).absolutePath()) && !opcoes_.tolerarPermissoes) {
        r.motivo = QStringLiteral("a pasta não pôde ser sincronizada");
        return r;
    }
    r.ok = true;
    return r;
}

Resultado gravar(const QString& caminho, const QByteArray& bytes, const Opcoes& opcoes)
{
    Temporario t(caminho, opcoes);
    Resultado r;
    r.caminho = t.destino();
    // On this and the later early returns the destructor of t removes whatever temporary file
    // exists.
    if (t.caminho().isEmpty()) {
        r.motivo = t.motivo();
        return r;
    }
    const int fd = ::open(nativo(t.caminho()).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        r.motivo = motivoErrno(errno);
        return r;
    }
    int erro = 0;
    const bool ok = escreverTudo(fd, bytes.constData(), bytes.size(), erro);
    if (::close(fd) != 0 && ok)
        erro = errno;
    if (!ok || erro) {
        r.motivo = motivoErrno(erro ? erro : EIO);
        return r;
    }
    // Passing the size makes confirmar refuse a file whose length differs from the bytes given.
    return t.confirmar(bytes.size());
}

Resultado remover(const QString& caminho)
{
    Resultado r;
    r.caminho = caminho;
    // A file already absent counts as removed.
    if (::unlink(nativo(caminho).constData()) != 0 && errno != ENOENT) {
        r.motivo = motivoErrno(errno);
        return r;
    }
    // The result is not used: the file is already gone, and the sync only makes that last through
    // a power cut.
    sincronizarPasta(QFileInfo(caminho).absolutePath());
    r.ok = true;
    return r;
}

} // namespace ArquivoSeguro
