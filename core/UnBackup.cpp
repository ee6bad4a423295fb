/*
 * Lets the user choose a folder and writes the dated backup of the database there. FormShow fills
 * the field with the folder kept in the settings, RzBuAbrirClick can change it, and
 * RzBuSalvarClick checks it, closes the connection, copies through SalvarArquivo and reports the
 * result. The settings are written only after a successful copy.
 */
#include "core/UnBackup.h"

#include "base/Clock.h"
#include "base/InstallSettings.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/ProgressoQt.h"
#include "core/UnDm.h"
#include "ui_UnBackup.h"

#include <QDir>

TFrBackup::TFrBackup(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrBackup>())
{
    ui_->setupUi(this);
    Application::onClick(ui_->RzBuAbrir, this, &TFrBackup::RzBuAbrirClick);
    Application::onClick(ui_->RzBuSalvar, this, &TFrBackup::RzBuSalvarClick);
    connect(ui_->BuFechar, &QAbstractButton::clicked, this, &QWidget::close);
    installConventions();
}

TFrBackup::~TFrBackup() = default;

QString TFrBackup::MsgFalhou(const ManutencaoBanco::Resultado& r)
{
    return QStringLiteral("Não foi possível fazer o backup em \"%1\": %2.\r\nO backup anterior, se houver, continua como estava.")
        .arg(QDir::toNativeSeparators(r.arquivo), r.motivo);
}

void TFrBackup::FormShow()
{
    ui_->EdDestino->clear();
    ui_->EdDestino->setText(DM->ArqIni.readString(QStringLiteral("backup"), QStringLiteral("destino"), QString()));
    ui_->PbProgresso->setValue(0);
    ui_->LbProgresso->clear();
    ui_->EdDestino->setFocus();
}

void TFrBackup::RzBuAbrirClick()
{
    const QString pasta = Dialogs::folder(QStringLiteral("Diretório de Destino"), ui_->EdDestino->text());
    if (!pasta.isEmpty())
        ui_->EdDestino->setText(QDir::toNativeSeparators(pasta));
}

ManutencaoBanco::Resultado TFrBackup::SalvarArquivo()
{
    ProgressoQt progresso(ui_->PbProgresso, ui_->LbProgresso);
    return ManutencaoBanco::Backup(DM->NomeArquivoBd, InstallSettings::databasePassword(), ui_->EdDestino->text(),
                                   Clock::today(), progresso);
}

void TFrBackup::RzBuSalvarClick()
{
    // A missing or unknown folder opens the folder dialog and ends the click, so the user has to
    // press save again once a folder is chosen.
    if (ui_->EdDestino->text().isEmpty()) {
        Dialogs::messageDlg(QStringLiteral("Informe o diretório para salvar o backup"), Dlg::Warning);
        RzBuAbrirClick();
        return;
    }
    if (!QDir(ui_->EdDestino->text()).exists()) {
        Dialogs::messageDlg(QStringLiteral("Diretório inválido"), Dlg::Warning);
        RzBuAbrirClick();
        return;
    }
    // The copy works on the database file itself, so this program lets go of its connection first.
    DM->ADOConnection1.close();
    const ManutencaoBanco::Resultado r = SalvarArquivo();
    // QrConfig is reopened before the result is tested, so it is open again after a failed copy
    // too.
    DM->QrConfig.close();
    DM->QrConfig.open();
    if (!r) {
        Dialogs::messageDlg(MsgFalhou(r), Dlg::Critical);
        return;
    }
    Dialogs::showMessage(QStringLiteral("Backup do dados realizado com sucesso."));
    // A failed copy has returned by now, so the remembered folder and date are those of the last
    // backup that succeeded.
    DM->ArqIni.writeString(QStringLiteral("backup"), QStringLiteral("destino"), ui_->EdDestino->text());
    DM->ArqIni.writeDate(QStringLiteral("Backup"), QStringLiteral("Ultimo"), Clock::today());
}
