/*
 * Replaces the database with a backup chosen by the user. The checks and the confirmation come
 * first, while nothing has been touched; only then is the connection closed, the update mark set
 * to 0, the backup copied and the schema brought up to date. The configuration query is reopened
 * last, so that it reads the restored data.
 */
#include "core/UnRestaurarBackup.h"

#include "base/InstallSettings.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/ProgressoQt.h"
#include "core/ManutencaoBanco.h"
#include "core/Mensagem.h"
#include "core/UnAtualiza.h"
#include "core/UnDm.h"
#include "ui_UnRestaurarBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

// Used twice per restore, after the connection is closed and after the copy: at 2000 the calling
// thread sleeps 4 seconds in all, and 0 or less skips both waits.
int TFrRestaurarBackup::espera = 2000;

TFrRestaurarBackup::TFrRestaurarBackup(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrRestaurarBackup>())
{
    ui_->setupUi(this);
    Application::onClick(ui_->RzBuAbrir, this, &TFrRestaurarBackup::RzBuAbrirClick);
    Application::onClick(ui_->RzBuSalvar, this, &TFrRestaurarBackup::RzBuSalvarClick);
    connect(ui_->BuFechar, &QAbstractButton::clicked, this, &QWidget::close);
    installConventions();
}

TFrRestaurarBackup::~TFrRestaurarBackup() = default;

QString TFrRestaurarBackup::MsgRecusado(const QString& arquivo, const QString& motivo)
{
    // Both texts go in with one arg call, so a marker inside the path is left alone: with chained
    // calls a file named a%2.bak would get the reason put into its name.
    return QStringLiteral("O arquivo \"%1\" não pode ser restaurado: %2.\r\nNada foi alterado.")
        .arg(QDir::toNativeSeparators(arquivo), motivo);
}

void TFrRestaurarBackup::FormShow()
{
    ui_->EdOrigem->clear();
    ui_->RzBuSalvar->setEnabled(true);
    ui_->PbProgresso->setValue(0);
    ui_->LbProgresso->clear();
    pastaInicial_ = DM->ArqIni.readString(QStringLiteral("backup"), QStringLiteral("destino"), QString()).trimmed();
    ui_->EdOrigem->setFocus();
}

void TFrRestaurarBackup::RzBuAbrirClick()
{
    const QString arquivo = Dialogs::openFile(QStringLiteral("Arquivo de Origem"), pastaInicial_,
                                              QStringLiteral("Backup (*.bak)"));
    if (!arquivo.isEmpty())
        ui_->EdOrigem->setText(QDir::toNativeSeparators(arquivo));
}

void TFrRestaurarBackup::RecuperaArquivo()
{
    ProgressoQt progresso(ui_->PbProgresso, ui_->LbProgresso);
    ManutencaoBanco::Restaura(DM->ADOConnection1, ui_->EdOrigem->text(), progresso);
}

void TFrRestaurarBackup::RzBuSalvarClick()
{
    const QString arquivo = ui_->EdOrigem->text();
    if (arquivo.isEmpty()) {
        Dialogs::messageDlg(QStringLiteral("Informe o arquivo de backup"), Dlg::Warning);
        // The file dialog follows the warning at once, but the restore does not go on by itself:
        // the user presses the button again and the new choice passes the checks from the top.
        RzBuAbrirClick();
        return;
    }
    if (!QFileInfo(arquivo).isFile()) {
        Dialogs::messageDlg(QStringLiteral("Arquivo inválido"), Dlg::Warning);
        RzBuAbrirClick();
        return;
    }
    // An empty text means that the backup is accepted; otherwise it is the reason to show.
    const QString motivo =
        ManutencaoBanco::VerificaBackup(arquivo, DM->NomeArquivoBd, InstallSettings::databasePassword());
    if (!motivo.isEmpty()) {
        Dialogs::messageDlg(MsgRecusado(arquivo, motivo), Dlg::Critical);
        return;
    }
    if (!ConfirmaAlteracao())
        return;
    ui_->RzBuSalvar->setEnabled(false);
    DM->ADOConnection1.close();
    if (espera > 0)
        QThread::msleep(ulong(espera));
    // a kill after the copy runs the guarded steps again at the next start
    DM->ArqIni.writeInteger(QStringLiteral("Config"), QStringLiteral("Atualizacao"), 0);
    RecuperaArquivo();
    if (espera > 0)
        QThread::msleep(ulong(espera));
    // Comes after the copy because a backup may be older than some of the schema steps.
    AtualizarBd(true);
    DM->QrConfig.close();
    DM->QrConfig.open();
    Dialogs::showMessage(QStringLiteral("Restauração realizada com sucesso"));
    ui_->RzBuSalvar->setEnabled(true);
}
