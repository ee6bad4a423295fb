#include "core/UnConfig.h"

#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "core/Configuracoes.h"
#include "core/Mensagem.h"
#include "core/U_BlobImage.h"
#include "core/UnDm.h"
#include "ui_UnConfig.h"

#include <QButtonGroup>
#include <QFileInfo>

namespace {
const QString Figura = QStringLiteral("Figura");
const QString Opcao = QStringLiteral("Opcao");
const QString Local = QStringLiteral("Local");
const QString Imagem = QStringLiteral("Imagem");
} // namespace

TFrConfig::TFrConfig(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrConfig>())
{
    ui_->setupUi(this);
    ui_->CbCampoJuro->setItems({QStringLiteral("Emissão até Vencimento"), QStringLiteral("Emissão até hoje"),
                                QStringLiteral("Vencimento até hoje")},
                               {QStringLiteral("Vencimento"), QStringLiteral("Emissao"), QStringLiteral("VencimentoHoje")});
    ui_->CbJuroOperador->setItems({QStringLiteral("Somar ao Valor do Cheque"), QStringLiteral("Descontar do Valor do Cheque")},
                                  {1, -1});
    FieldLinks::bindForm(&fonte_, this);

    figura_ = new QButtonGroup(this);
    figura_->addButton(ui_->RbPadrao, 0);
    figura_->addButton(ui_->RbNaoMostrar, 1);
    figura_->addButton(ui_->RbLocalizar, 2);
    connect(figura_, &QButtonGroup::idClicked, this, [this](int) { HabilitarDesabilitarFigura(); });
    for (QAbstractButton* b : figura_->buttons())
        focusHandlers().onExit(b, [this] { HabilitarDesabilitarFigura(); });

    Application::onClick(ui_->BuAbrir, this, &TFrConfig::BuAbrirClick);
    Application::onClick(ui_->BuSalvar, this, &TFrConfig::BuSalvarClick);
    Application::onClick(ui_->BuFechar, this, &TFrConfig::BuFecharClick);
    installConventions();
}

TFrConfig::~TFrConfig() = default;

QString TFrConfig::MsgAlteradaPorOutra()
{
    return QStringLiteral("As configurações foram alteradas em outra estação depois que esta tela foi aberta.\r\n"
                          "Nada foi gravado: feche a tela e abra-a de novo para ver os valores atuais.");
}

void TFrConfig::FormShow()
{
    const int opcao = DM->ArqIni.readInteger(Figura, Opcao, 0);
    QAbstractButton* b = figura_->button(opcao);
    if (b)
        b->setChecked(true);
    else {
        figura_->setExclusive(false);
        for (QAbstractButton* r : figura_->buttons())
            r->setChecked(false);
        figura_->setExclusive(true);
    }
    ui_->MMOrigem->setText(DM->ArqIni.readString(Figura, Local, QString()));
    HabilitarDesabilitarFigura();
    // the row as it stands now, so the save can tell another installation's change
    DM->QrConfig.close();
    DM->QrConfig.open();
    guardarComoCarregada();
    fonte_.setRecord(&DM->QrConfig);
    DM->QrConfig.edit();
    ui_->PageControl1->setCurrentWidget(ui_->TsInformacoes);
    ui_->EdNome->setFocus();
}

void TFrConfig::FormClose()
{
    if (DM->QrConfig.isEditing())
        DM->QrConfig.cancel();
    fonte_.setRecord(nullptr);
}

void TFrConfig::HabilitarDesabilitarFigura()
{
    const bool arquivo = figura_->checkedId() == 2;
    ui_->MMOrigem->setEnabled(arquivo);
    ui_->BuAbrir->setEnabled(arquivo);
}

void TFrConfig::BuAbrirClick()
{
    const QString dir = QFileInfo(ui_->MMOrigem->text()).absolutePath();
    const QString arquivo = Dialogs::openFile(QStringLiteral("Abrir"), ui_->MMOrigem->text().isEmpty() ? QString() : dir,
                                              QStringLiteral("Imagens (*.jpg *.jpeg *.bmp);;Todos os arquivos (*)"));
    if (!arquivo.isEmpty())
        ui_->MMOrigem->setText(arquivo);
}

void TFrConfig::guardarComoCarregada()
{
    carregada_ = Configuracoes::carregada(DM->ADOConnection1, DM->QrConfig);
}

void TFrConfig::verificarNaoAlterada()
{
    if (!Configuracoes::inalterada(DM->ADOConnection1, carregada_, DM->QrConfig.field(QStringLiteral("rowid")).value()))
        throw DbError(MsgAlteradaPorOutra());
}

int TFrConfig::AtualizarOperador(WriteTransaction& t)
{
    // 0 (never chosen) would strip every cheque of its sign
    if (DM->JuroOperador != 1 && DM->JuroOperador != -1)
        return 0;
    Query q(QStringLiteral(" update cheque set Operador = :jr1 "
                           " where Operador <> :jr2 "),
            &t.connection());
    q.setParam(QStringLiteral("jr1"), DM->JuroOperador);
    q.setParam(QStringLiteral("jr2"), DM->JuroOperador);
    // every cheque's page stays in memory until the commit instead of spilling to the file
    Query cache(QStringLiteral("PRAGMA cache_size"), &t.connection());
    cache.open();
    const int antes = cache.field(0).asInteger();
    t.connection().exec(QStringLiteral("PRAGMA cache_size = -65536"));
    struct Devolve {
        Connection& c;
        int n;
        ~Devolve()
        {
            try {
                c.exec(QStringLiteral("PRAGMA cache_size = %1").arg(n));
            } catch (...) {
            }
        }
    } devolve{t.connection(), antes};
    return q.exec();
}

void TFrConfig::BuSalvarClick()
{
    TableRecord& cfg = DM->QrConfig;
    if (!cfg.isEditing() || !ConfirmaAlteracao())
        return;
    if (!fonte_.commitEdits())
        return;
    const int opcao = std::max(0, figura_->checkedId());
    const QString local = ui_->MMOrigem->text();

    // the picture first: a refused file leaves the row and the settings file as they were
    if (local.isEmpty()) {
        LimpaBlob(cfg, Imagem);
    } else {
        const bool jaGravado = local == DM->ArqIni.readString(Figura, Local, QString());
        // the stored picture of a file that has since gone stays
        if (!(jaGravado && !QFileInfo::exists(local)))
            GravaImagemBlob(cfg, Imagem, local);
    }

    std::vector<std::pair<QString, QVariant>> editados;
    for (const QString& c : carregada_.colunas)
        editados.emplace_back(c, cfg.field(c).value());
    try {
        WriteTransaction t(&DM->ADOConnection1);
        verificarNaoAlterada();
        cfg.post();
        DM->AtualizarVariaveisJuro();
        AtualizarOperador(t);
        t.commit();
    } catch (...) {
        // nothing stays written: the row as stored, the user's edits kept on screen
        if (!cfg.isEditing()) {
            cfg.close();
            cfg.open();
            try {
                DM->AtualizarVariaveisJuro();
            } catch (...) {
            }
            cfg.edit();
            for (const auto& [c, v] : editados)
                cfg.setField(c, v);
        }
        throw;
    }
    guardarComoCarregada();
    DM->ArqIni.writeInteger(Figura, Opcao, opcao);
    DM->ArqIni.writeString(Figura, Local, local);
    close();
}

void TFrConfig::BuFecharClick()
{
    close();
}
