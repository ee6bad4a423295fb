/*
 * Closes the program's database connection, lets ManutencaoBanco::Compacta work on the file while
 * the bar and label of the form show progress, then reopens the configuration query. The button
 * passes the data module's own file; CompactarBanco takes the path it is given and returns whether
 * the file was compacted.
 */
#include "core/UnRecuperarBaseDados.h"

#include "base/InstallSettings.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/ProgressoQt.h"
#include "core/ManutencaoBanco.h"
#include "core/UnDm.h"
#include "ui_UnRecuperarBaseDados.h"

TFrRecuperarCompactar::TFrRecuperarCompactar(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrRecuperarCompactar>())
{
    ui_->setupUi(this);
    Application::onClick(ui_->BuRecuperar, this, &TFrRecuperarCompactar::BuRecuperarClick);
    connect(ui_->BuFechar, &QAbstractButton::clicked, this, &QWidget::close);
    installConventions();
}

TFrRecuperarCompactar::~TFrRecuperarCompactar() = default;

QString TFrRecuperarCompactar::MsgFalhou(const QString& motivo)
{
    return QStringLiteral("Não foi possível compactar o banco de dados: %1.\r\n"
                          "Nada foi alterado: o banco de dados continua como estava.").arg(motivo);
}

void TFrRecuperarCompactar::BuRecuperarClick()
{
    CompactarBanco(DM->NomeArquivoBd);
}

bool TFrRecuperarCompactar::CompactarBanco(const QString& arquivo)
{
    // Closed before the file is handed over, so that this program's own connection does not hold
    // it.
    DM->ADOConnection1.close();
    ProgressoQt progresso(ui_->PbProgresso, ui_->LbProgresso);
    const ManutencaoBanco::Resultado r = ManutencaoBanco::Compacta(arquivo, InstallSettings::databasePassword(), progresso);
    // this installation's connection on the file now under the name
    DM->ADOConnection1.close();
    // Reopened after a failure too, and before the message box appears.
    DM->QrConfig.close();
    DM->QrConfig.open();
    if (!r)
        Dialogs::messageDlg(MsgFalhou(r.motivo), Dlg::Critical);
    return r.ok;
}
