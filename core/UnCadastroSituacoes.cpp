/*
 * Edits the rows of SitCheque and lists them in a grid. The code field, the buttons and the saving
 * are driven by ciclo_, and the lambdas set in Ganchos add what is particular to this form.
 * QrTbSituacao holds the row being edited and feeds the combos through fonte_, while the grid
 * shows CdLista, a separate copy that ListarContas refills from a query. FormShow has to accept
 * the table names before the cycle is started.
 */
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
// The order must match the combos array of the constructor, which pairs the two by index.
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
    ValueCombo* combos[] = {ui_->CbDevolvido, ui_->CbCompensado, ui_->CbLimite};
    for (int i = 0; i < 3; ++i) {
        // The combo shows the words and stores the numbers: "Não" is 0 and "Sim" is 1, the value
        // ListarContas tests for.
        combos[i]->setItems({QStringLiteral("Não"), QStringLiteral("Sim")}, {0, 1});
        new ComboLink(&fonte_, QLatin1String(Indicadores[i]), combos[i]);
    }
    CdLista.addColumn(QStringLiteral("COD_SIT"), ColType::Integer, QStringLiteral("Cod"), 5);
    CdLista.addColumn(QStringLiteral("DESC_SIT"), ColType::String, QStringLiteral("Situação"), 30);
    // The flags are text columns here because the query already turns them into words.
    CdLista.addColumn(QStringLiteral("IN_DEVOLVIDO"), ColType::String, QStringLiteral("Devolvidos"), 13);
    CdLista.addColumn(QStringLiteral("IN_COMPENSADO"), ColType::String, QStringLiteral("Compensados"), 14);
    CdLista.addColumn(QStringLiteral("IN_LIMITE"), ColType::String, QStringLiteral("Limite"), 8);
    ui_->DBGrid1->setTable(&CdLista);

    ciclo_ = new CicloCadastro(this, {ui_->EdCod, ui_->BuIncluir, ui_->BuExcluir, nullptr, ui_->BuCancelar,
                                      ui_->BuFechar, ui_->EdNome});
    ciclo_->setRegistro([this] { return &QrTbSituacao; });
    ciclo_->setFonte(&fonte_);
    ciclo_->setQuemChamou(QStringLiteral("CadastroSituacao"));
    ciclo_->obrigatorio(QStringLiteral("DESC_SIT"), ui_->EdNome);
    Ganchos();
    installConventions();

    Application::onClick(ui_->BuNovo, this, &TFrCadSituacao::BuNovoClick);
    Application::connectGuarded(ui_->DBGrid1, &QAbstractItemView::doubleClicked, this, &TFrCadSituacao::DBGrid1DblClick);

    // Comes last because FormCreate uses ciclo_ and fills the list, which needs the columns added
    // above.
    Application::guarded([this] { FormCreate(); });
}

void TFrCadSituacao::Ganchos()
{
    CicloCadastro::Ganchos& g = ciclo_->ganchos;
    g.aoEntrar = [this] {
        // BuNovo goes off on entering the code and before a row is opened; linhaExistente turns it
        // on again once a stored row is loaded.
        ui_->BuNovo->setEnabled(false);
        if (!tabela_)
            return;
        ListarContas();
        ui_->EdNome->clear();
    };
    g.antesDeAbrir = [this] { ui_->BuNovo->setEnabled(false); };
    g.novaLinha = [this] {
        ui_->EdNome->clear();
        // A new situation starts with the three flags at 0, so a combo left untouched is saved as
        // "Não" and not as null.
        for (const char* in : Indicadores)
            QrTbSituacao.setField(QLatin1String(in), 0);
    };
    g.linhaExistente = [this] {
        ui_->BuNovo->setEnabled(true);
        ui_->EdNome->setText(QrTbSituacao.field(QStringLiteral("DESC_SIT")).asString().trimmed());
        // A stored null becomes 0 in the row being edited, so the combo shows "Não", as the grid
        // does. Flags that hold 0 or 1 are left alone.
        for (const char* in : Indicadores)
            if (QrTbSituacao.field(QLatin1String(in)).isNull())
                QrTbSituacao.setField(QLatin1String(in), 0);
    };
    // the description is a plain edit, copied into the row when it is saved
    g.antesDeGravar = [this] { QrTbSituacao.setField(QStringLiteral("DESC_SIT"), ui_->EdNome->text()); };
    g.aposGravar = [this](CicloCadastro::Linha linha) {
        ListarContas();
        // After a new row the form closes; after a change to an existing one it stays open with
        // the refreshed list.
        if (linha == CicloCadastro::Linha::Nova)
            close();
    };
    // nothing saved: from the list the form stays
    g.semGravar = [this] {
        if (QuemChamou.toUpper() == QLatin1String("MENU"))
            ui_->EdCod->setFocus();
        else
            close();
    };
}

TFrCadSituacao::~TFrCadSituacao() = default;

void TFrCadSituacao::FormCreate()
{
    Tabela = QStringLiteral("SitCheque");
    Codigo = QStringLiteral("COD_SIT");
    Descricao = QStringLiteral("DESC_SIT");
    tabela_ = TabelasCodigo::cadastro(Tabela, Codigo, Descricao);
    ciclo_->setTabela(tabela_);
    ListarContas();
}

void TFrCadSituacao::ListarContas()
{
    CdLista.clear();
    QrListaSitContas.close();
    QrListaSitContas.clearSql();
    QrListaSitContas.addLine(QStringLiteral(" select S.COD_SIT, s.DESC_SIT,    "));
    // A null flag is not equal to 1, so it is listed as "Não".
    QrListaSitContas.addLine(QStringLiteral(" IIf( [IN_DEVOLVIDO]  = 1 , 'Sim', 'Não') as IN_DEVOLVIDO, "));
    QrListaSitContas.addLine(QStringLiteral(" IIf( [IN_COMPENSADO] = 1 , 'Sim', 'Não') as IN_COMPENSADO, "));
    QrListaSitContas.addLine(QStringLiteral(" IIf( [IN_LIMITE] = 1 , 'Sim', 'Não') as IN_LIMITE "));
    QrListaSitContas.addLine(QStringLiteral(" FROM SitCheque s  "));
    QrListaSitContas.addLine(QStringLiteral(" Order by s.DESC_SIT "));
    try {
        CdLista.reloadFrom(QrListaSitContas);
    } catch (...) {
        // CdLista was emptied above, so the grid is refreshed on failure as well before the error
        // goes on; otherwise it would still show rows that are gone.
        ui_->DBGrid1->reload();
        throw;
    }
    ui_->DBGrid1->reload();
}

void TFrCadSituacao::FormShow()
{
    // names that are not the situations' are refused
    tabela_ = TabelasCodigo::cadastro(Tabela, Codigo, Descricao);
    // The names are public and may have been changed since FormCreate, so they are checked at
    // every showing. A table that is permitted but is not the one QrTbSituacao was built for is
    // refused too.
    if (!tabela_ || QrTbSituacao.table().compare(QLatin1String(tabela_->tabela), Qt::CaseInsensitive) != 0) {
        tabela_ = nullptr;
        ciclo_->setTabela(nullptr);
        Dialogs::showError(TabelasCodigo::MsgNaoPermitida(Tabela));
        // Queued because the form is still being shown; the rejection runs when control is back in
        // the event loop.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    ciclo_->setTabela(tabela_);
    ciclo_->mostrar();
    ui_->EdCod->clear();
    ui_->EdCod->setFocus();   // entering it proposes a code
}

void TFrCadSituacao::FormClose()
{
    CdLista.clear();
    ui_->DBGrid1->reload();
    ciclo_->fechar();
}

void TFrCadSituacao::EdCodEnter()
{
    ciclo_->entrar();
}

void TFrCadSituacao::EdCodExit()
{
    ui_->BuNovo->setEnabled(false);
    ciclo_->sair();
}

void TFrCadSituacao::BuIncluirClick()
{
    ciclo_->salvar();
}

void TFrCadSituacao::BuNovoClick()
{
    // Passes through the code field by hand: entering runs the cycle's entry on an empty field,
    // and leaving acts on the code found there.
    ui_->EdCod->clear();
    EdCodEnter();
    EdCodExit();
    ui_->EdNome->setFocus();
}

void TFrCadSituacao::BuExcluirClick()
{
    ciclo_->excluir();
}

void TFrCadSituacao::BuCancelarClick()
{
    ciclo_->cancelar();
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
    // The code is copied before EdCodEnter, because entering calls ListarContas, which empties
    // CdLista and makes the row number useless.
    const QString codigo = CdLista.field(row, QStringLiteral("COD_SIT")).asString();
    if (codigo.isEmpty())
        return;
    EdCodEnter();
    ui_->EdCod->setText(codigo);
    EdCodExit();
    // With "Menu" as the caller, semGravar returns to the code field instead of closing the form.
    QuemChamou = QStringLiteral("Menu");
    // The reload lost the grid's current row, so it is found again by code.
    ui_->DBGrid1->setCurrentRecord(CdLista.locate(QStringLiteral("COD_SIT"), codigo.toLongLong()));
    ui_->EdNome->setFocus();
}

void TFrCadSituacao::LocalizarClick()
{
    ciclo_->localizar();
}
