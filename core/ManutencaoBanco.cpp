#include "core/ManutencaoBanco.h"

#include "base/ArquivoSeguro.h"
#include "base/Progresso.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/db/DbPassword.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ManutencaoBanco {

namespace {

// A handle closed when it goes.
struct Handle {
    sqlite3* db = nullptr;
    Handle() = default;
    explicit Handle(sqlite3* d) : db(d) {}
    ~Handle()
    {
        if (db)
            sqlite3_close_v2(db);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

class Falha : public std::runtime_error {
public:
    explicit Falha(const QString& motivo) : std::runtime_error(motivo.toStdString()), motivo_(motivo) {}
    const QString& motivo() const { return motivo_; }

private:
    QString motivo_;
};

QByteArray nativo(const QString& s) { return QFile::encodeName(s); }

QString erroDe(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// The reason of an engine's failed read or write: the system's, when it tells
// one of the disk (the last errno may be of another call), else SQLite's.
QString motivoDoMotor(sqlite3* db)
{
    const int primario = sqlite3_extended_errcode(db) & 0xff;
    const int sistema = sqlite3_system_errno(db);
    if (primario == SQLITE_IOERR || primario == SQLITE_FULL || primario == SQLITE_CANTOPEN) {
        for (int e : {ENOSPC, EFBIG, EDQUOT, EROFS, EACCES, EPERM, EIO})
            if (sistema == e)
                return ArquivoSeguro::motivoDoErro(sistema);
        if (primario == SQLITE_FULL)
            return QStringLiteral("o disco está cheio");
        return QStringLiteral("erro de gravação no disco (disco cheio ou sem permissão)");
    }
    return erroDe(db);
}

[[noreturn]] void falhaDoMotor(sqlite3* db)
{
    throw Falha(motivoDoMotor(db));
}

// A read-only handle with our collation (the indexes of text columns use it).
void abrirLeitura(const QString& arquivo, Handle& h)
{
    const int rc = sqlite3_open_v2(nativo(arquivo).constData(), &h.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(h.db ? erroDe(h.db) : QStringLiteral("sem memória"), rc);
    sqlite3_extended_result_codes(h.db, 1);
    sqlite3_busy_timeout(h.db, Connection::busyTimeoutMs);
    Connection::registerExtensions(h.db);
}

void executar(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : erroDe(db);
        sqlite3_free(err);
        throw DbError(msg, sqlite3_extended_errcode(db));
    }
}

// The first column of the first row (empty when none).
QString valor(sqlite3* db, const QString& sql, const QString& parametro = QString())
{
    sqlite3_stmt* st = nullptr;
    const QByteArray t = sql.toUtf8();
    if (sqlite3_prepare_v2(db, t.constData(), int(t.size()), &st, nullptr) != SQLITE_OK)
        throw DbError(erroDe(db), sqlite3_extended_errcode(db));
    const QByteArray p = parametro.toUtf8();
    if (!parametro.isNull())
        sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    QString r;
    if (rc == SQLITE_ROW) {
        const unsigned char* v = sqlite3_column_text(st, 0);
        r = QString::fromUtf8(v ? reinterpret_cast<const char*>(v) : "");
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw DbError(erroDe(db), sqlite3_extended_errcode(db));
    return r;
}

// Rows of every table of the file.
QHash<QString, qint64> contagens(sqlite3* db)
{
    QStringList tabelas;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
                       &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        tabelas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    QHash<QString, qint64> r;
    for (const QString& t : tabelas) {
        QString nome = t;
        nome.replace(QLatin1Char('"'), QLatin1String("\"\""));
        r.insert(t, valor(db, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(nome)).toLongLong());
    }
    return r;
}

bool cabecalhoSqlite(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Why a copy is not a whole database of this installation (empty when it is).
QString motivoCopiaRuim(const QString& arquivo, const QString& senha, bool integral)
{
    if (!cabecalhoSqlite(arquivo))
        return QStringLiteral("o arquivo não é um banco de dados");
    try {
        Handle h;
        abrirLeitura(arquivo, h);
        const QString r = valor(h.db, integral ? QStringLiteral("PRAGMA integrity_check(1)")
                                               : QStringLiteral("PRAGMA quick_check(1)"));
        if (r != QLatin1String("ok"))
            return QStringLiteral("o arquivo está danificado ou incompleto");
        if (!DbPassword::present(h.db))
            return QStringLiteral("o arquivo não é um banco de dados do Controle de Cheques VELT");
        if (!DbPassword::verify(h.db, senha))
            return QStringLiteral("o arquivo é de outra instalação (a senha do banco de dados não confere)");
    } catch (const DbError&) {
        return QStringLiteral("o arquivo está danificado ou incompleto");
    }
    return QString();
}

void limparRestos(const QString& pasta, const QString& prefixo)
{
    // a leftover of a copy that was killed: no process holds its lock any more
    const QStringList restos = QDir(pasta).entryList({prefixo + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString& n : restos) {
        const QByteArray c = nativo(QDir(pasta).filePath(n));
        const int fd = ::open(c.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(c.constData());
        ::close(fd);
    }
}

// The snapshot: one read transaction from the first page to the last.
void instantaneo(const QString& banco, const QString& destino, Progresso& progresso)
{
    Handle origem(Connection::openRaw(banco, false));
    executar(origem.db, "BEGIN");
    valor(origem.db, QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    Handle alvo;
    if (sqlite3_open_v2(nativo(destino).constData(), &alvo.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw DbError(alvo.db ? erroDe(alvo.db) : QStringLiteral("sem memória"));
    sqlite3_backup* b = sqlite3_backup_init(alvo.db, "main", origem.db, "main");
    if (!b)
        throw DbError(erroDe(alvo.db), sqlite3_extended_errcode(alvo.db));
    bool iniciado = false;
    int rc;
    do {
        rc = sqlite3_backup_step(b, 512);
        if (!iniciado) {
            progresso.inicio(sqlite3_backup_pagecount(b), QStringLiteral("Copiando o banco de dados..."));
            iniciado = true;
        }
        progresso.avanco(sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b));
    } while (rc == SQLITE_OK);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        falhaDoMotor(alvo.db);
    executar(origem.db, "COMMIT");
}

void copiarBytes(const QString& de, const QString& para, Progresso& progresso)
{
    const int in = ::open(nativo(de).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw Falha(ArquivoSeguro::motivoDoErro(errno));
    const int out = ::open(nativo(para).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        throw Falha(ArquivoSeguro::motivoDoErro(e));
    }
    struct stat st {};
    ::fstat(in, &st);
    progresso.inicio(st.st_size, QStringLiteral("Gravando o backup..."));
    QByteArray buf(1 << 20, Qt::Uninitialized);
    qint64 feito = 0;
    int erro = 0;
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), size_t(buf.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            erro = errno;
            break;
        }
        if (n == 0)
            break;
        const char* p = buf.constData();
        ssize_t resta = n;
        while (resta > 0 && !erro) {
            const ssize_t w = ::write(out, p, size_t(resta));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                erro = w < 0 ? errno : EIO;
            else {
                p += w;
                resta -= w;
            }
        }
        if (erro)
            break;
        feito += n;
        progresso.avanco(feito);
    }
    ::close(in);
    if (::close(out) != 0 && !erro)
        erro = errno;
    if (erro)
        throw Falha(ArquivoSeguro::motivoDoErro(erro));
}

QString motivoDe(const std::exception& e)
{
    if (auto* f = dynamic_cast<const Falha*>(&e))
        return f->motivo();
    if (auto* d = dynamic_cast<const DbError*>(&e)) {
        const int primario = d->code() & 0xff;
        if (primario == SQLITE_FULL)
            return QStringLiteral("o disco está cheio");
        if (d->busy())
            return QStringLiteral("outra estação está gravando no banco de dados; tente de novo em instantes");
        return d->message();
    }
    return QString::fromUtf8(e.what());
}

} // namespace

QString MsgRestauracaoFalhou(const QString& motivo)
{
    return QStringLiteral("Não foi possível restaurar o backup: %1.\r\nO banco de dados continua como estava.").arg(motivo);
}

QString NomeBackup(const QDate& dia)
{
    return QStringLiteral("Backup Cheques %1_%2_%3.bak").arg(dia.year()).arg(dia.month()).arg(dia.day());
}

QString ArquivoCompactacao(const QString& banco)
{
    return QFileInfo(banco).absolutePath() + QStringLiteral("/ChequesX.her");
}

Resultado Backup(const QString& banco, const QString& senha, const QString& pasta, const QDate& dia,
                 Progresso& progresso)
{
    Resultado r;
    r.arquivo = QDir(pasta).filePath(NomeBackup(dia));
    int trava = -1;
    int travaDestino = -1;
    try {
        struct stat st {};
        if (::stat(nativo(banco).constData(), &st) != 0)
            throw Falha(ArquivoSeguro::motivoDoErro(errno));
        const QFileInfo fb(banco);
        const QString copia = fb.fileName() + QStringLiteral(".copia");
        limparRestos(fb.absolutePath(), QLatin1Char('.') + copia + QStringLiteral(".tmp-"));
        // beside the database first, so no slow folder holds other installations' commits
        ArquivoSeguro::Temporario local(fb.absolutePath() + QLatin1Char('/') + copia);
        if (local.caminho().isEmpty())
            throw Falha(local.motivo());
        trava = ::open(nativo(local.caminho()).constData(), O_RDONLY | O_CLOEXEC);
        if (trava >= 0)
            ::flock(trava, LOCK_EX | LOCK_NB);
        instantaneo(banco, local.caminho(), progresso);

        ArquivoSeguro::Opcoes op;
        op.modo = unsigned(st.st_mode) & 0666u;
        limparRestos(pasta, QLatin1Char('.') + NomeBackup(dia) + QStringLiteral(".tmp-"));
        ArquivoSeguro::Temporario destino(r.arquivo, op);
        if (destino.caminho().isEmpty())
            throw Falha(destino.motivo());
        travaDestino = ::open(nativo(destino.caminho()).constData(), O_RDONLY | O_CLOEXEC);
        if (travaDestino >= 0)
            ::flock(travaDestino, LOCK_EX | LOCK_NB);
        copiarBytes(local.caminho(), destino.caminho(), progresso);
        const qint64 tamanho = QFileInfo(local.caminho()).size();
        const QString ruim = motivoCopiaRuim(destino.caminho(), senha, false);
        if (!ruim.isEmpty())
            throw Falha(QStringLiteral("a cópia gravada não confere (%1)").arg(ruim));
        local.descartar();
        const ArquivoSeguro::Resultado c = destino.confirmar(tamanho);
        if (!c)
            throw Falha(c.motivo);
        r.ok = true;
    } catch (const std::exception& e) {
        r.motivo = motivoDe(e);
    }
    for (int fd : {trava, travaDestino})
        if (fd >= 0)
            ::close(fd);
    progresso.fim();
    return r;
}

QString VerificaBackup(const QString& arquivo, const QString& banco, const QString& senha)
{
    const QFileInfo fi(arquivo);
    if (!fi.isFile())
        return QStringLiteral("o arquivo não existe");
    if (fi.size() == 0)
        return QStringLiteral("o arquivo está vazio");
    struct stat a {}, b {};
    if (::stat(nativo(arquivo).constData(), &a) == 0 && ::stat(nativo(banco).constData(), &b) == 0 &&
        a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return QStringLiteral("é o próprio banco de dados em uso");
    if (!cabecalhoSqlite(arquivo))
        return QStringLiteral("o arquivo não é um banco de dados");
    try {
        Handle h;
        abrirLeitura(arquivo, h);
        if (valor(h.db, QStringLiteral("PRAGMA integrity_check(1)")) != QLatin1String("ok"))
            return QStringLiteral("o arquivo está danificado ou incompleto");
        for (const char* t : {"Cheque", "Cliente", "BANCO", "Config", "equipe"})
            if (valor(h.db, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
                      QString::fromLatin1(t)).isEmpty())
                return QStringLiteral("o arquivo não é um backup do Controle de Cheques VELT (falta a tabela %1)")
                    .arg(QString::fromLatin1(t));
        if (valor(h.db, QStringLiteral("SELECT count(*) FROM Config")).toLongLong() < 1)
            return QStringLiteral("o arquivo não tem a linha de configurações (tabela Config)");
        if (!DbPassword::present(h.db))
            return QStringLiteral("o arquivo não é um backup do Controle de Cheques VELT");
        if (!DbPassword::verify(h.db, senha))
            return QStringLiteral("o arquivo é de outra instalação (a senha do banco de dados não confere)");
    } catch (const DbError&) {
        return QStringLiteral("o arquivo está danificado ou incompleto");
    }
    return QString();
}

void Restaura(Connection& conexao, const QString& arquivo, Progresso& progresso)
{
    sqlite3* vivo = conexao.handle();
    Connection::checkNotMoved(vivo);
    Handle origem;
    abrirLeitura(arquivo, origem);
    // the live file's write transaction spans every step: a kill rolls it back whole
    sqlite3_backup* b = sqlite3_backup_init(vivo, "main", origem.db, "main");
    if (!b)
        throw DbError(erroDe(vivo), sqlite3_extended_errcode(vivo));
    bool iniciado = false;
    int rc;
    do {
        rc = sqlite3_backup_step(b, 512);
        if (!iniciado) {
            progresso.inicio(sqlite3_backup_pagecount(b), QStringLiteral("Restaurando o backup..."));
            iniciado = true;
        }
        progresso.avanco(sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b));
    } while (rc == SQLITE_OK);
    sqlite3_backup_finish(b);
    progresso.fim();
    if (rc != SQLITE_DONE) {
        const int codigo = sqlite3_extended_errcode(vivo);
        const int primario = codigo & 0xff;
        QString motivo = motivoDoMotor(vivo);
        if (primario == SQLITE_BUSY || primario == SQLITE_LOCKED)
            motivo = QStringLiteral("outra estação está usando o banco de dados; tente de novo em instantes");
        throw DbError(MsgRestauracaoFalhou(motivo), codigo);
    }
}

Resultado Compacta(const QString& banco, const QString& senha, Progresso& progresso)
{
    Resultado r;
    r.arquivo = banco;
    try {
        // no other installation commits from before the copy until after the swap
        Handle guarda(Connection::openRaw(banco, false));
        executar(guarda.db, "BEGIN IMMEDIATE");
        const QHash<QString, qint64> antes = contagens(guarda.db);

        const QString alvo = ArquivoCompactacao(banco);
        ::unlink(nativo(alvo + QStringLiteral("-journal")).constData());
        ArquivoSeguro::Opcoes op;
        op.nomeTemporario = QFileInfo(alvo).fileName();
        ArquivoSeguro::Temporario temp(banco, op);
        if (temp.caminho().isEmpty())
            throw Falha(temp.motivo());
        {
            Handle leitor(Connection::openRaw(banco, false));
            progresso.inicio(0, QStringLiteral("Compactando o banco de dados..."));
            struct Passo {
                Progresso* p;
                qint64 n = 0;
            } passo{&progresso};
            sqlite3_progress_handler(
                leitor.db, 20000,
                [](void* d) -> int {
                    auto* s = static_cast<Passo*>(d);
                    s->p->avanco(++s->n);
                    return s->p->cancelado() ? 1 : 0;
                },
                &passo);
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(leitor.db, "VACUUM INTO ?1", -1, &st, nullptr) != SQLITE_OK)
                throw DbError(erroDe(leitor.db), sqlite3_extended_errcode(leitor.db));
            const QByteArray caminho = temp.caminho().toUtf8();
            sqlite3_bind_text(st, 1, caminho.constData(), int(caminho.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(st);
            sqlite3_finalize(st);
            if (rc == SQLITE_INTERRUPT)
                throw Falha(QStringLiteral("a compactação foi cancelada"));
            if (rc != SQLITE_DONE)
                falhaDoMotor(leitor.db);
        }
        progresso.inicio(0, QStringLiteral("Conferindo a cópia compactada..."));
        const QString ruim = motivoCopiaRuim(temp.caminho(), senha, false);
        if (!ruim.isEmpty())
            throw Falha(QStringLiteral("a cópia compactada não confere (%1)").arg(ruim));
        {
            Handle copia;
            abrirLeitura(temp.caminho(), copia);
            if (contagens(copia.db) != antes)
                throw Falha(QStringLiteral("a cópia compactada não tem as mesmas linhas do banco de dados"));
        }
        // the database's group (the mode follows the file it replaces)
        struct stat st {};
        if (::stat(nativo(banco).constData(), &st) == 0)
            (void)::chown(nativo(temp.caminho()).constData(), uid_t(-1), st.st_gid);
        const ArquivoSeguro::Resultado c = temp.confirmar();
        if (!c)
            throw Falha(c.motivo);
        executar(guarda.db, "ROLLBACK");
        r.ok = true;
    } catch (const std::exception& e) {
        r.motivo = motivoDe(e);
    }
    progresso.fim();
    return r;
}

} // namespace ManutencaoBanco
