#include "core/UnDm.h"

#include "base/AppPaths.h"
#include "base/ArquivoSeguro.h"
#include "base/Clock.h"
#include "base/InstallSettings.h"
#include "base/db/DbError.h"
#include "base/ui/Dialogs.h"
#include "core/Numeracao.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <unistd.h>

TDM* DM = nullptr;

TDM::TDM()
    : QrPesquisaGeral(&ADOConnection1),
      QrListaCheque(&ADOConnection1),
      QrCheque(QStringLiteral("Cheque"), QStringLiteral("id"), &ADOConnection1),
      QrAux(&ADOConnection1),
      QrAux2(&ADOConnection1),
      QrConta(&ADOConnection1),
      QrTbCliente(QStringLiteral("Cliente"), QStringLiteral("cod_cli"), &ADOConnection1),
      QrRelCheque(&ADOConnection1),
      QrRelClientesGeral(&ADOConnection1),
      QrConfig(QStringLiteral("Config"), QStringLiteral("rowid"), &ADOConnection1),
      QrListaSitucao(&ADOConnection1),
      QrExecuta(&ADOConnection1),
      QrListaOrigem(QStringLiteral("Select * from origem order by desc_ori"), &ADOConnection1),
      QrTbOrigem(QStringLiteral("Origem"), QStringLiteral("COD_ORI"), &ADOConnection1)
{
    // The first module becomes the default; a second one leaves that alone, and the destructor
    // withdraws the default only when it is its own.
    if (!Connection::defaultConnection())
        Connection::setDefaultConnection(&ADOConnection1);
}

TDM::~TDM()
{
    if (Connection::defaultConnection() == &ADOConnection1)
        Connection::setDefaultConnection(nullptr);
    if (DM == this)
        DM = nullptr;
}

QString TDM::caminhoArqIni()
{
    return AppPaths::file(QStringLiteral("ArqIni.ini"));
}

void TDM::DataModuleCreate()
{
    CLII_USU = CLIA_USU = CLID_USU = true;
    CHEI_USU = CHEA_USU = CHED_USU = true;
    ArqIni.setPath(caminhoArqIni());
    NomeArquivoBd = AppPaths::file(QStringLiteral("Cheques.her"));

    // All three paths are tried before any result is judged, so the user gets a warning for each.
    // The result for ArqIni is not kept: a read-only settings file warns but does not stop the
    // start.
    const bool pastaGravavel = VerificaSomenteLeitura(AppPaths::programFolder());
    VerificaSomenteLeitura(ArqIni.path());
    const bool bancoGravavel = VerificaSomenteLeitura(NomeArquivoBd);

    if (QFileInfo(NomeArquivoBd).isFile()) {
        // no step may begin on a file that cannot take its changes
        if (!bancoGravavel)
            throw ErroInicio(SaidaPrograma::SomenteLeitura,
                             QStringLiteral("O banco de dados \"%1\" não pode ser gravado por este usuário.").arg(NomeArquivoBd));
        // A writable file is not enough: SQLite creates its journal beside the database, so the
        // folder must take new files too.
        if (!pastaGravavel)
            throw ErroInicio(SaidaPrograma::SomenteLeitura,
                             QStringLiteral("O banco de dados \"%1\" não pode ser gravado por este usuário: a pasta \"%2\" "
                                            "é somente leitura.").arg(NomeArquivoBd, AppPaths::programFolder()));
        // Before the connection, because SQLite takes a file of 0 bytes for a new, empty database
        // and would not complain.
        VerificaArquivoBanco();
        ADOConnection1.close();
        ADOConnection1.setDatabaseFile(NomeArquivoBd);
        ADOConnection1.setPassword(InstallSettings::databasePassword());
        try {
            ADOConnection1.open();
        } catch (const DbError& e) {
            QString texto;
            // Translates the code into a message the user can act on. SQLite's extended codes keep
            // the basic code in the low byte, hence the mask: 267 & 0xff is 11, a damaged
            // database.
            if (e.code() == DbError::WrongPassword)
                texto = QStringLiteral("A senha do banco de dados guardada em \"%1\" não confere com a do arquivo \"%2\".")
                            .arg(InstallSettings::path(), NomeArquivoBd);
            else if (e.code() == DbError::NotOurDatabase)
                texto = QStringLiteral("O arquivo \"%1\" é um banco de dados SQLite de outro programa, não do Controle de "
                                       "Cheques VELT.").arg(NomeArquivoBd);
            else if (e.busy())
                texto = QStringLiteral("O banco de dados \"%1\" está bloqueado por outro programa ou outra instalação; "
                                       "abra o sistema de novo em instantes.").arg(NomeArquivoBd);
            else if ((e.code() & 0xff) == 26)   // SQLITE_NOTADB
                texto = QStringLiteral("O arquivo \"%1\" não é um banco de dados (ou está danificado).").arg(NomeArquivoBd);
            else if ((e.code() & 0xff) == 11)   // SQLITE_CORRUPT
                texto = QStringLiteral("O banco de dados \"%1\" está danificado.").arg(NomeArquivoBd);
            else
                texto = e.message();
            throw ErroInicio(SaidaPrograma::BancoNaoAbre, texto);
        }
        // Must be open before AtualizarVariaveisJuro, which reads its current row.
        QrConfig.open();
        try {
            AtualizarVariaveisJuro();
        } catch (...) {
            // the fields not reached keep their values
        }
        return;
    }

    // Reached only when there is no database file: the branch above either returns or throws.
    const QString contato = QStringLiteral(CHEQUESVELT_EMAIL_CONTATO);
    MessageRequest box;
    box.caption = QStringLiteral("ChequeVELT");
    box.text = QStringLiteral("Não encontro o Banco de Dados na pasta \"%1\",\r\nentre em contato com o desenvolvedor,\r\nemail: ")
                   .arg(QDir::toNativeSeparators(AppPaths::programFolder())) +
               contato + QStringLiteral(" \r\no sistema será fechado!\r\n") +
               QStringLiteral("(Um primeiro banco de dados é feito pela ferramenta do instalador, criabanco.)");
    box.icon = Dlg::Warning;
    box.buttons = Dlg::Ok;
    box.topmost = true;
    Dialogs::service().message(box);

    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(contato);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("Subject"), QStringLiteral("Cheques VELT"));
    q.addQueryItem(QStringLiteral("Body"), QStringLiteral("Erro, não encontrou Banco de Dados."));
    mail.setQuery(q);
    Dialogs::openUrl(mail);

    // QCoreApplication::exit does nothing while no event loop is running, so the flag is what lets
    // Inicia return SemBanco at startup.
    terminateRequested_ = true;
    QCoreApplication::exit(SaidaPrograma::SemBanco);
}

int TDM::Inicia()
{
    try {
        DataModuleCreate();
    } catch (const std::exception& e) {
        int status = SaidaPrograma::Erro;
        QString texto;
        // ErroInicio brings its own status and text, a DbError counts as a database that does not
        // open, and another standard exception gives the general status with the text of what().
        if (const auto* ei = dynamic_cast<const ErroInicio*>(&e)) {
            status = ei->status();
            texto = ei->message();
        } else if (const auto* d = dynamic_cast<const DbError*>(&e)) {
            status = SaidaPrograma::BancoNaoAbre;
            texto = d->message();
        } else {
            texto = QString::fromUtf8(e.what());
        }
        Dialogs::message(QStringLiteral("Controle de Cheques VELT"), texto + QStringLiteral("\no sistema será fechado!"),
                         Dlg::Critical, Dlg::Ok);
        return status;
    }
    // A missing database throws nothing, so it is told from a normal start by the flag.
    return terminateRequested_ ? int(SaidaPrograma::SemBanco) : int(SaidaPrograma::Normal);
}

namespace {

// Reads n bytes, the highest first: 0x10 0x00 gives 4096. The cast to quint8 matters where char is
// signed, as a byte from 0x80 up would otherwise spread its sign over the higher bits. The caller
// makes sure that at + n lies within b.
quint32 grandeEndian(const QByteArray& b, int at, int n)
{
    quint32 v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

} // namespace

// Returns quietly when the file may be opened; each failed check throws ErroInicio with
// BancoNaoAbre and its own text, so the user learns which file is at fault.
void TDM::VerificaArquivoBanco()
{
    const QString cfg = InstallSettings::path();
    if (!QFileInfo(cfg).isFile())
        throw ErroInicio(SaidaPrograma::BancoNaoAbre,
                         QStringLiteral("O arquivo \"%1\" não foi encontrado.\nEle guarda a senha do banco de dados desta "
                                        "instalação; sem ele o banco de dados não pode ser aberto.").arg(cfg));
    if (InstallSettings::databasePassword().isEmpty())
        throw ErroInicio(SaidaPrograma::BancoNaoAbre,
                         QStringLiteral("O arquivo \"%1\" não contém a senha do banco de dados desta instalação.").arg(cfg));

    QFile f(NomeArquivoBd);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroInicio(SaidaPrograma::BancoNaoAbre,
                         QStringLiteral("O arquivo \"%1\" não pôde ser lido: %2").arg(NomeArquivoBd, f.errorString()));
    const qint64 tamanho = f.size();
    if (tamanho == 0)
        throw ErroInicio(SaidaPrograma::BancoNaoAbre,
                         QStringLiteral("O arquivo \"%1\" está vazio (0 bytes): não é um banco de dados.").arg(NomeArquivoBd));
    const QByteArray cabecalho = f.read(100);
    // The length is given because the mark ends in a zero byte, which belongs to the comparison.
    if (!cabecalho.startsWith(QByteArray("SQLite format 3\0", 16)))
        throw ErroInicio(SaidaPrograma::BancoNaoAbre,
                         QStringLiteral("O arquivo \"%1\" não é um banco de dados (ou está danificado).").arg(NomeArquivoBd));
    // the size the file's header gives, when the header vouches for it; with
    // the journal of a write cut short the engine first puts the file back
    const bool diarioPendente = QFileInfo(NomeArquivoBd + QStringLiteral("-journal")).size() > 0 ||
                                QFileInfo(NomeArquivoBd + QStringLiteral("-wal")).size() > 0;
    // A header shorter than 100 bytes is already a cut file, and the reads below reach up to byte
    // 95.
    bool cortado = cabecalho.size() < 100;
    if (!cortado && !diarioPendente) {
        // The field has two bytes and cannot hold 65536, so the format writes 1 for that page
        // size.
        qint64 pagina = grandeEndian(cabecalho, 16, 2);
        if (pagina == 1)
            pagina = 65536;
        // The page count is believed only when it is not 0 and the two counters at 24 and 92
        // agree. Ten pages of 4096 need 40960 bytes: a file of 36864 is cut, while a longer one
        // passes.
        const qint64 paginas = grandeEndian(cabecalho, 28, 4);
        const bool valido = paginas > 0 && grandeEndian(cabecalho, 24, 4) == grandeEndian(cabecalho, 92, 4);
        cortado = valido && paginas * pagina > tamanho;
    }
    if (cortado)
        throw ErroInicio(SaidaPrograma::BancoNaoAbre,
                         QStringLiteral("O arquivo \"%1\" está incompleto (cortado ao ser copiado ou gravado): o banco de "
                                        "dados está danificado.").arg(NomeArquivoBd));
}

bool TDM::VerificaSomenteLeitura(const QString& Caminho)
{
    // what this user may do, as the system decides it; no mode is ever changed
    if (!QFileInfo::exists(Caminho))
        return true;
    // A path that does not exist has already returned true above, so a missing database brings no
    // warning here and is dealt with by DataModuleCreate.
    if (::access(QFile::encodeName(Caminho).constData(), W_OK) == 0)
        return true;
    Dialogs::messageDlg(QStringLiteral(" Para o sistema funcionar corretamente \r o arquivo/diretório ") +
                            QLatin1Char('"') + Caminho + QLatin1Char('"') + QStringLiteral("\r") +
                            QStringLiteral(" não pode ser somente leitura"),
                        Dlg::Warning, Dlg::Ok);
    return false;
}

// Needs QrConfig open. UsarCobranca and UsarLimite are on at exactly 1, while JuroOperador and
// UsuarioPodeAlterarJuro keep the number itself.
void TDM::AtualizarVariaveisJuro()
{
    CadastroDe = QrConfig.field(QStringLiteral("textCliente")).asString().trimmed();
    CampoJuro = QrConfig.field(QStringLiteral("CampoJuro")).asString().trimmed();
    PercJuroMensal = QrConfig.field(QStringLiteral("PercJuroMes")).asCurrency();
    PercMulta = QrConfig.field(QStringLiteral("PercMulta")).asCurrency();
    UsarCobranca = QrConfig.field(QStringLiteral("UsarCobranca")).asInteger() == 1;
    UsarLimite = QrConfig.field(QStringLiteral("UsarLimite")).asInteger() == 1;
    JuroOperador = QrConfig.field(QStringLiteral("JuroOperador")).asInteger();
    ValorTaxa = QrConfig.field(QStringLiteral("ValorTaxa")).asCurrency();
    UsuarioPodeAlterarJuro = QrConfig.field(QStringLiteral("UsuarioPodeAlterarJuro")).asInteger();
}

// Runs on the shared QrAux and closes it, so a caller must not be in the middle of reading a
// result from it.
bool TDM::CaixaFechado()
{
    QrAux.close();
    QrAux.clearSql();
    QrAux.clearParams();
    // today's day as a range on the stored text, so the index serves; bare dates as
    // bounds, so a value stored without a time of day counts too
    QrAux.setSql(QStringLiteral(" select FECHADO from CAIXA WHERE DATA >= :DT AND DATA < :DT1 "));
    // Taken once, so both bounds belong to the same day even around midnight. For 2024-03-31 they
    // are '2024-03-31' and '2024-04-01', and a stored '2024-03-31 18:20' sorts between them.
    const QDate hoje = Clock::today();
    QrAux.setParam(QStringLiteral("DT"), hoje.toString(QStringLiteral("yyyy-MM-dd")));
    QrAux.setParam(QStringLiteral("DT1"), hoje.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    QrAux.open();
    bool fechado = false;
    // No row for today means the cash is not closed. With several rows the one the query stands on
    // after opening decides, in capitals or not.
    if (!QrAux.isEmpty())
        fechado = QrAux.field(QStringLiteral("FECHADO")).asString().toUpper() == QLatin1String("SIM");
    QrAux.close();
    return fechado;
}

int TDM::getCodOperacaoLOG(WriteTransaction& t)
{
    return int(Numeracao::proximo(t, Numerado::OperacaoLog));
}

QString TDM::SoNumero(const QString& ps)
{
    // Takes out dots, hyphens, slashes and spaces and leaves the rest, letters included:
    // "12.345-6/A" becomes "123456A".
    QString s = ps;
    s.remove(QLatin1Char('.'));
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char('/'));
    s.remove(QLatin1Char(' '));
    return s;
}

bool TDM::DownloadFile(const QString& Source, const QString& Dest)
{
    try {
        QUrl url(Source);
        if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || Dest.isEmpty())
            return false;
        QNetworkAccessManager nam;
        QNetworkRequest req(url);
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        req.setTransferTimeout(60000);
        // unbuffered into a temporary name, every write checked; put in place by the checked writer
        ArquivoSeguro::Temporario temporario(Dest);
        if (temporario.caminho().isEmpty())
            return false;
        QFile out(temporario.caminho());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return false;
        qint64 total = 0;
        QNetworkReply* reply = nam.get(req);
        QEventLoop loop;
        bool writeFailed = false;
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
            QByteArray chunk = reply->readAll();
            if (out.write(chunk) != chunk.size())
                writeFailed = true;
            total += chunk.size();
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        QByteArray rest = reply->readAll();
        if (out.write(rest) != rest.size())
            writeFailed = true;
        total += rest.size();
        out.close();
        int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && !writeFailed &&
                  reply->url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        reply->deleteLater();
        if (!ok)
            return false;
        return temporario.confirmar(total).ok;
    } catch (...) {
        return false;
    }
}
