#include "core/UnDm.h"

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/InstallSettings.h"
#include "base/db/DbError.h"
#include "base/ui/Dialogs.h"
#include "core/Numeracao.h"
#include "core/RotData.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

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

    VerificaSomenteLeitura(AppPaths::programFolder());
    VerificaSomenteLeitura(ArqIni.path());
    VerificaSomenteLeitura(NomeArquivoBd);

    if (QFileInfo(NomeArquivoBd).isFile()) {
        ADOConnection1.close();
        ADOConnection1.setDatabaseFile(NomeArquivoBd);
        ADOConnection1.setPassword(InstallSettings::databasePassword());
        QrConfig.open();
        try {
            AtualizarVariaveisJuro();
        } catch (...) {
            // the fields not reached keep their values
        }
        return;
    }

    const QString contato = QStringLiteral(CHEQUESVELT_EMAIL_CONTATO);
    MessageRequest box;
    box.caption = QStringLiteral("ChequeVELT");
    box.text = QStringLiteral("Não encontro o Banco de Dados,\r\nentre em contato com o desenvolvedor,\r\nemail: ") +
               contato + QStringLiteral(" \r\no sistema será fechado!");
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

    terminateRequested_ = true;
    QCoreApplication::exit(0);
}

void TDM::VerificaSomenteLeitura(const QString& Caminho)
{
    // the read-only attribute is the owner's missing write permission
    QFileInfo info(Caminho);
    if (!info.exists())
        return;
    if (!(info.permissions() & QFileDevice::WriteOwner)) {
        QFile::setPermissions(Caminho, info.permissions() | QFileDevice::WriteOwner);
        info.refresh();
    }
    if (!(info.permissions() & QFileDevice::WriteOwner)) {
        Dialogs::messageDlg(QStringLiteral(" Para o sistema funcionar corretamente \r o arquivo/diretório ") +
                                QLatin1Char('"') + Caminho + QLatin1Char('"') + QStringLiteral("\r") +
                                QStringLiteral(" não pode ser somente leitura"),
                            Dlg::Warning, Dlg::Ok);
    }
}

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

bool TDM::CaixaFechado()
{
    QrAux.close();
    QrAux.clearSql();
    QrAux.clearParams();
    QrAux.setSql(QStringLiteral(" select FECHADO from CAIXA WHERE DateValue(DATA) = :DT "));
    QrAux.setParam(QStringLiteral("DT"), DataSemHora(Clock::now()));
    QrAux.open();
    bool fechado = false;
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
        QSaveFile out(Dest);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        QNetworkReply* reply = nam.get(req);
        QEventLoop loop;
        bool writeFailed = false;
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
            QByteArray chunk = reply->readAll();
            if (out.write(chunk) != chunk.size())
                writeFailed = true;
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        QByteArray rest = reply->readAll();
        if (out.write(rest) != rest.size())
            writeFailed = true;
        int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && !writeFailed &&
                  reply->url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        reply->deleteLater();
        if (!ok) {
            out.cancelWriting();
            return false;
        }
        return out.commit();
    } catch (...) {
        return false;
    }
}
