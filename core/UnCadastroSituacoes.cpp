#include "core/UnCadastroSituacoes.h"

#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/PopupMenu.h"
#include "core/Mensagem.h"
#include "core/TabelasCodigo.h"
#include "core/UnDm.h"
#include "ui_UnCadastroSituacoes.h"

namespace {
const char* const Indicadores[] = {"IN_DEVOLVIDO", "IN_COMPENSADO", "IN_LIMITE"};
}

TFrCadSituacao::TFrCadSituacao(QWidget* parent)
    : Form(parent),
      QrTbSituacao(QStringLiteral("SitCheque"), QStringLiteral("COD_SIT"), &DM->ADOConnection1),
      QrListaSitContas(&DM->ADOConnection1),
      ui_(std::make_unique<Ui::TFrCadSituacao>()),
      fonte_(&QrTbSituacao)
{
    ui_->setupUi(this);
    ciclo_ = std::make_unique<CicloCadastro>(ui_->EdCod, ui_->BuIncluir, ui_->BuExcluir);
    ValueCombo* combos[] = {ui_->CbDevolvido, ui_->CbCompensado, ui_->CbLimite};
    for (int i = 0; i < 3; ++i) {
        combos[i]->setItems({QStringLiteral("Não"), QStringLiteral("Sim")}, {0, 1});
        new ComboLink(&fonte_, QLatin1String(Indicadores[i]), combos[i]);
    }
    CdLista.addColumn(QStringLiteral("COD_SIT"), ColType::Integer, QStringLiteral("Cod"), 5);
    CdLista.addColumn(QStringLiteral("DESC_SIT"), ColType::String, QStringLiteral("Situação"), 30);
    CdLista.addColumn(QStringLiteral("IN_DEVOLVIDO"), ColType::String, QStringLiteral("Devolvidos"), 13);
    CdLista.addColumn(QStringLiteral("IN_COMPENSADO"), ColType::String, QStringLiteral("Compensados"), 14);
    CdLista.addColumn(QStringLiteral("IN_LIMITE"), ColType::String, QStringLiteral("Limite"), 8);
    ui_->DBGrid1->setTable(&CdLista);

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    PopupMenu1->addItem(QStringLiteral("Localizar"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3),
                        [this] { LocalizarClick(); });
    PopupMenu1->attach(ui_->EdCod);
    installConventions();

    focusHandlers().onEnter(ui_->EdCod, [this] { EdCodEnter(); });
    focusHandlers().onExit(ui_->EdCod, [this] { EdCodExit(); });
    auto clique = [this](QPushButton* b, void (TFrCadSituacao::*fn)()) {
        connect(b, &QPushButton::clicked, this, [this, fn] { Application::guarded([this, fn] { (this->*fn)(); }); });
    };
    clique(ui_->BuIncluir, &TFrCadSituacao::BuIncluirClick);
    clique(ui_->BuNovo, &TFrCadSituacao::BuNovoClick);
    clique(ui_->BuExcluir, &TFrCadSituacao::BuExcluirClick);
    clique(ui_->BuCancelar, &TFrCadSituacao::BuCancelarClick);
    clique(ui_->BuFechar, &TFrCadSituacao::BuSairClick);
    connect(ui_->DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { Application::guarded([this] { DBGrid1DblClick(); }); });

    Application::guarded([this] { FormCreate(); });
}

TFrCadSituacao::~TFrCadSituacao() = default;

void TFrCadSituacao::FormCreate()
{
    Tabela = QStringLiteral("SitCheque");
    Codigo = QStringLiteral("COD_SIT");
    Descricao = QStringLiteral("DESC_SIT");
    tabela_ = TabelasCodigo::cadastro(Tabela, Codigo, Descricao);
    ListarContas();
}

void TFrCadSituacao::ListarContas()
{
    CdLista.clear();
    QrListaSitContas.close();
    QrListaSitContas.clearSql();
    QrListaSitContas.addLine(QStringLiteral(" select S.COD_SIT, s.DESC_SIT,    "));
    QrListaSitContas.addLine(QStringLiteral(" IIf( [IN_DEVOLVIDO]  = 1 , 'Sim', 'Não') as IN_DEVOLVIDO, "));
    QrListaSitContas.addLine(QStringLiteral(" IIf( [IN_COMPENSADO] = 1 , 'Sim', 'Não') as IN_COMPENSADO, "));
    QrListaSitContas.addLine(QStringLiteral(" IIf( [IN_LIMITE] = 1 , 'Sim', 'Não') as IN_LIMITE "));
    QrListaSitContas.addLine(QStringLiteral(" FROM SitCheque s  "));
    QrListaSitContas.addLine(QStringLiteral(" Order by s.DESC_SIT "));
    try {
        QrListaSitContas.open();
        CdLista.loadFrom(QrListaSitContas);
    } catch (...) {
        QrListaSitContas.close();
        ui_->DBGrid1->reload();
        throw;
    }
    QrListaSitContas.close();
    ui_->DBGrid1->reload();
}

void TFrCadSituacao::FormShow()
{
    // names that are not the situations' are refused
    tabela_ = TabelasCodigo::cadastro(Tabela, Codigo, Descricao);
    if (!tabela_ || QrTbSituacao.table().compare(QLatin1String(tabela_->tabela), Qt::CaseInsensitive) != 0) {
        tabela_ = nullptr;
        Dialogs::showError(TabelasCodigo::MsgNaoPermitida(Tabela));
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    ui_->EdCod->clear();
    ui_->EdCod->setFocus();   // entering it proposes a code
}

void TFrCadSituacao::FormClose()
{
    CdLista.clear();
    ui_->DBGrid1->reload();
    QrTbSituacao.cancel();
    QrTbSituacao.close();
}

void TFrCadSituacao::EdCodEnter()
{
    ui_->BuNovo->setEnabled(false);
    if (!tabela_)
        return;
    ListarContas();
    ui_->EdNome->clear();
    ciclo_->propor(QrTbSituacao, *tabela_);
}

void TFrCadSituacao::EdCodExit()
{
    ui_->BuNovo->setEnabled(false);
    if (!tabela_)
        return;
    const CicloCadastro::Linha linha = ciclo_->abrir(QrTbSituacao, *tabela_);
    if (linha == CicloCadastro::Linha::Nova) {
        ui_->EdNome->clear();
        for (const char* in : Indicadores)
            QrTbSituacao.setField(QLatin1String(in), 0);
    } else if (linha == CicloCadastro::Linha::Existente) {
        ui_->BuNovo->setEnabled(true);
        ui_->EdNome->setText(QrTbSituacao.field(QStringLiteral("DESC_SIT")).asString().trimmed());
        for (const char* in : Indicadores)
            if (QrTbSituacao.field(QLatin1String(in)).isNull())
                QrTbSituacao.setField(QLatin1String(in), 0);
    }
}

void TFrCadSituacao::BuIncluirClick()
{
    const auto estado = QrTbSituacao.state();
    if (estado == TableRecord::State::Edit && ConfirmaAlteracao()) {
        QrTbSituacao.setField(QStringLiteral("DESC_SIT"), ui_->EdNome->text());
        QrTbSituacao.post();
        CodRetorno = ui_->EdCod->text();
        ListarContas();
        return;
    }
    if (estado == TableRecord::State::Insert) {
        QrTbSituacao.setField(QStringLiteral("DESC_SIT"), ui_->EdNome->text());
        if (ui_->EdNome->text().trimmed().isEmpty()) {
            Dialogs::showMessage(QStringLiteral("Falta preencher alguns campos!"));
            ui_->EdNome->setFocus();
            return;
        }
        QrTbSituacao.post();
        ListarContas();
        CodRetorno = ui_->EdCod->text();
        close();
        return;
    }
    // nothing being saved (or the alteration not confirmed)
    if (QuemChamou.toUpper() == QLatin1String("MENU"))
        ui_->EdCod->setFocus();
    else
        close();
}

void TFrCadSituacao::BuNovoClick()
{
    ui_->EdCod->clear();
    EdCodEnter();
    EdCodExit();
    ui_->EdNome->setFocus();
}

void TFrCadSituacao::BuExcluirClick()
{
    if (tabela_)
        ciclo_->excluir(QrTbSituacao, *tabela_);
}

void TFrCadSituacao::BuCancelarClick()
{
    ui_->EdCod->setFocus();
}

void TFrCadSituacao::BuSairClick()
{
    close();
}

void TFrCadSituacao::DBGrid1DblClick()
{
    int row = ui_->DBGrid1->currentRecord();
    if (row < 0)
        return;
    const QString codigo = CdLista.field(row, QStringLiteral("COD_SIT")).asString();
    if (codigo.isEmpty())
        return;
    EdCodEnter();
    ui_->EdCod->setText(codigo);
    EdCodExit();
    QuemChamou = QStringLiteral("Menu");
    ui_->DBGrid1->setCurrentRecord(CdLista.locate(QStringLiteral("COD_SIT"), codigo.toLongLong()));
    ui_->EdNome->setFocus();
}

void TFrCadSituacao::LocalizarClick()
{
    if (!tabela_)
        return;
    if (ciclo_->localizar(*tabela_, QStringLiteral("CadastroSituacao"))) {
        EdCodExit();
        ui_->EdNome->setFocus();
    }
}
