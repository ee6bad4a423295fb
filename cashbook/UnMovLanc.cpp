/*
 * Edits one row of MOVCONTAS: the one whose id is in Tag, or a new one. FormShow binds QrTbLanc to
 * the widgets through fonte_, fills the combos and then opens the row; FormClose drops what was
 * not saved and unbinds. Saving, deleting and cancelling are left to ciclo_, which the constructor
 * equips with the required fields and two checks. The chart of accounts takes its own path:
 * ListarMovimento selects the row's account in the tree, and the first check copies the user's
 * choice back to the record.
 */
#include "cashbook/UnMovLanc.h"

#include "base/Clock.h"
#include "base/db/Query.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/ValueCombo.h"
#include "base/ui/CaixaTotal.h"
#include "cashbook/ArvorePlanoContas.h"
#include "cashbook/CamposCaixa.h"
#include "cashbook/MovimentosCaixa.h"
#include "cashbook/PlanoContas.h"
#include "cashbook/UnCadCaixa.h"
#include "cashbook/UnCadPlanoContas.h"
#include "core/CicloRegistro.h"
#include "core/Mensagem.h"
#include "core/UnDm.h"
#include "ui_UnMovLanc.h"

#include <QHash>
#include <QTreeWidgetItem>
#include <algorithm>
#include <vector>

namespace {

using Falta = CicloRegistro::Obrigatorio::Falta;

// One account as read from the query; the tree is built from pointers to these, so the vector
// holding them must outlive the building and not grow during it.
struct Conta {
    int codigo;
    QString mascara;
    QString descricao;
    int nivel;
};

// Depth first: under a node of level n and mask M, the accounts of level
// n + 1 whose mask is M, a point and anything, by description.
void listaSubContas(ArvorePlanoContas* arvore, QTreeWidgetItem* pai, const Conta& mae,
                    const QHash<int, std::vector<const Conta*>>& porNivel)
{
    // The point keeps neighbours apart: under "1.1" the mask "1.1.3" belongs and "1.10.3" doesn't,
    // though it too begins with "1.1".
    const QString prefixo = mae.mascara + QLatin1Char('.');
    // A level with no accounts gives an empty vector, which ends the recursion.
    for (const Conta* c : porNivel.value(mae.nivel + 1))
        if (c->mascara.startsWith(prefixo)) {
            QTreeWidgetItem* item =
                arvore->adicionar(pai, c->descricao + QStringLiteral(" - ") + c->mascara, c->codigo);
            listaSubContas(arvore, item, *c, porNivel);
        }
}

} // namespace

TFrMovLanc::TFrMovLanc(QWidget* parent)
    : Form(parent), QrTbLanc(QStringLiteral("MOVCONTAS"), QStringLiteral("ID_MOVCONTAS")),
      ui_(std::make_unique<Ui::TFrMovLanc>())
{
    ui_->setupUi(this);
    FieldLinks::bindForm(&fonte_, this);
    const CamposCaixa::Links links = CamposCaixa::ligar(&fonte_, ui_->CbCaixa, ui_->CbTipo, ui_->CbUsuario);
    linkCaixa_ = links.caixa;
    linkTipo_ = links.tipo;
    linkUsuario_ = links.usuario;
    // a changed type makes its amount box the editable one
    connect(ui_->CbTipo, &ValueCombo::valueChosen, this, [this] { aplicaValores(false); });

    Application::onClick(ui_->BuOK, this, &TFrMovLanc::BuOKClick);
    Application::onClick(ui_->BuExcluir, this, &TFrMovLanc::BuExcluirClick);
    Application::onClick(ui_->BuCancelar, this, &TFrMovLanc::BuFecharClick);
    Application::onClick(ui_->BuFechar, this, &TFrMovLanc::BuFecharClick);
    Application::onClick(ui_->BuCadastraCaixa, this, &TFrMovLanc::BuCadastraCaixaClick);
    Application::onClick(ui_->RzBitBtn1, this, &TFrMovLanc::RzBitBtn1Click);
    installConventions();
    // The tree is loaded here and again after RzBitBtn1Click, not at each FormShow.
    ListaPlanoContas();

    // a movement without a date or a register would drop out of every list and balance
    ciclo_ = std::make_unique<CicloRegistro>(this, &fonte_, &QrTbLanc);
    ciclo_->validarAntesDaPergunta = true;
    ciclo_->obrigatorios = {
        {QStringLiteral("COD_CAIXA"), Falta::Nulo, QStringLiteral("Informe o Caixa"), ui_->CbCaixa},
        {QStringLiteral("DTACONTA"), Falta::Nulo, QStringLiteral("Informe a Data"), ui_->EdData},
        {QStringLiteral("HISTORICO"), Falta::Branco, QStringLiteral("Informe o Histórico"), ui_->EdHistorico, true},
    };
    // Three outcomes by code: below 0 the save is refused with the focus on the tree, 0 is stored
    // as null (a movement without an account), above 0 the code itself is stored.
    ciclo_->ganchos.validarPrimeiro = [this] {
        const int conta = GetCodPlanoConta();
        if (conta < 0)
            return CicloRegistro::recusa(QStringLiteral("Escolha uma conta válida"), ui_->CbPlanoContas);
        QrTbLanc.setField(QStringLiteral("ID_PLANOCONTAS"), conta > 0 ? QVariant(conta) : QVariant());
        return true;
    };
    // Type 1 needs a receipt above zero and type 2 an expense above zero: 0.00 is refused, 0.01
    // passes. Any other type passes without an amount.
    ciclo_->ganchos.validarNovo = [this] {
        const int tipo = QrTbLanc.field(QStringLiteral("COD_TMOV")).asInteger();
        if (tipo == 1 && !(QrTbLanc.field(QStringLiteral("VLRENTRADA")).asCurrency() > Currency()))
            return CicloRegistro::recusa(QStringLiteral("Informe a Receita"), ui_->EdReceita);
        if (tipo == 2 && !(QrTbLanc.field(QStringLiteral("VLRSAIDA")).asCurrency() > Currency()))
            return CicloRegistro::recusa(QStringLiteral("Informe a Despesa"), ui_->EdDespesa);
        return true;
    };
}

TFrMovLanc::~TFrMovLanc() = default;

// The order counts: the record is bound first, and the lists are filled before ListarMovimento,
// since a new movement may take the first register of CbCaixa.
void TFrMovLanc::FormShow()
{
    fonte_.setRecord(&QrTbLanc);
    ListaCaixas();
    ListaUsuario();
    ListaTipo();
    ListarMovimento();
    ui_->CbCaixa->setFocus();
}

// Pending edits are cancelled before the record closes; the next FormShow binds it again.
void TFrMovLanc::FormClose()
{
    QrTbLanc.cancel();
    QrTbLanc.close();
    fonte_.setRecord(nullptr);
}

void TFrMovLanc::ListaCaixas()
{
    CamposCaixa::listaCaixas({linkCaixa_});
}

void TFrMovLanc::ListaTipo()
{
    CamposCaixa::listaTipos(linkTipo_);
}

void TFrMovLanc::ListaUsuario()
{
    CamposCaixa::listaUsuarios(linkUsuario_);
}

// Reads the whole chart with one query and nests it in memory, instead of querying for the
// children of each node. The query's order by description survives the grouping, so siblings come
// out sorted.
void TFrMovLanc::ListaPlanoContas()
{
    ArvorePlanoContas* a = ui_->CbPlanoContas;
    a->limpar();
    Query q = PlanoContas::contasPorDescricao();
    std::vector<Conta> contas;
    contas.reserve(size_t(q.recordCount()));
    for (; !q.eof(); q.next())
        contas.push_back({q.field(QStringLiteral("COD_CDC")).asInteger(), q.field(QStringLiteral("MASC_CDC")).asString(),
                          q.field(QStringLiteral("DESC_CDC")).asString(), q.field(QStringLiteral("NIVEL_CDC")).asInteger()});
    // Holds pointers into contas, so it is filled only once that vector is complete; a later
    // push_back could move the accounts and leave the pointers dangling.
    QHash<int, std::vector<const Conta*>> porNivel;   // each level by description
    for (const Conta& c : contas)
        porNivel[c.nivel].push_back(&c);
    // The roots are the accounts of level 1; every other one is reached through its parent, by
    // level and mask.
    for (const Conta* c : porNivel.value(1)) {
        QTreeWidgetItem* item = a->adicionar(nullptr, c->descricao + QStringLiteral(" - ") + c->mascara, c->codigo);
        listaSubContas(a, item, *c, porNivel);
    }
}

int TFrMovLanc::GetCodPlanoConta() const
{
    return ui_->CbPlanoContas->codigo();
}

QString TFrMovLanc::GetDescPlanoConta(int codigo) const
{
    return ui_->CbPlanoContas->textoDe(codigo);
}

// A locked box can still be clicked, so its text can be selected and copied, but the Tab key
// passes it by. Unlocking takes the background from the form's own palette, which undoes the
// colour set when locking.
void TFrMovLanc::editavel(QLineEdit* e, bool sim)
{
    e->setReadOnly(!sim);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, sim ? palette().color(QPalette::Base) : CaixaTotal::fundo());
    e->setPalette(p);
    e->setFocusPolicy(sim ? Qt::StrongFocus : Qt::ClickFocus);
}

// Decides which amount box accepts typing; the amounts themselves are not touched. On opening,
// both amounts and whether the row already exists count; after a change of type, only the new type
// and the expense do. Nenhum leaves both boxes as they are, any other answer opens at most one and
// locks the other.
void TFrMovLanc::aplicaValores(bool aoAbrir)
{
    const int tipo = QrTbLanc.field(QStringLiteral("COD_TMOV")).asInteger();
    const Currency entrada = QrTbLanc.field(QStringLiteral("VLRENTRADA")).asCurrency();
    const Currency saida = QrTbLanc.field(QStringLiteral("VLRSAIDA")).asCurrency();
    const bool existente = QrTbLanc.state() == TableRecord::State::Edit;
    using MovimentosCaixa::Valor;
    const Valor v = aoAbrir ? MovimentosCaixa::valorAoAbrir(tipo, entrada, saida, existente)
                            : MovimentosCaixa::valorEditavel(tipo, saida);
    if (v == Valor::Nenhum)
        return;
    editavel(ui_->EdReceita, v == Valor::Receita);
    editavel(ui_->EdDespesa, v == Valor::Despesa);
}

void TFrMovLanc::ListarMovimento()
{
    ui_->BuExcluir->setEnabled(false);
    QrTbLanc.close();
    // A Tag of 0 or less searches for -1. An empty result starts a new movement, and that includes
    // a positive id whose row has been deleted in the meantime.
    QrTbLanc.open(QStringLiteral("WHERE ID_MOVCONTAS = :id"), {{QStringLiteral("id"), Tag > 0 ? Tag : -1}});
    if (QrTbLanc.isEmpty()) {
        QrTbLanc.append();
        // Comes before DadosUltimoLancamento, which reads the type and the user from the new row
        // to find the movement to copy from.
        CamposCaixa::valoresNovos(QrTbLanc, ui_->CbTipo->property("Tag").toInt());
        DadosUltimoLancamento();
    } else {
        QrTbLanc.edit();
        // Only a stored row can be deleted, so the button, disabled at the top, comes back just
        // here.
        ui_->BuExcluir->setEnabled(true);
        // Trimmed in the record itself, so the bound boxes start without blanks at either end.
        QrTbLanc.setField(QStringLiteral("HISTORICO"), QrTbLanc.field(QStringLiteral("HISTORICO")).asString().trimmed());
        QrTbLanc.setField(QStringLiteral("NRODOCUMENTO"),
                          QrTbLanc.field(QStringLiteral("NRODOCUMENTO")).asString().trimmed());
    }
    const Field id = QrTbLanc.field(QStringLiteral("ID_MOVCONTAS"));
    // A new row may have no id yet; the box then stays empty.
    ui_->EdID->setText(id.isNull() ? QString() : id.asString());
    ui_->EdDthora->setText(QrTbLanc.field(QStringLiteral("Dthora")).asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    // Needs the row already in its append or edit state, because that state tells a new movement
    // from an existing one.
    aplicaValores(true);
    // Done last, as DadosUltimoLancamento may just have given the new row an account.
    ui_->CbPlanoContas->escolher(QrTbLanc.field(QStringLiteral("ID_PLANOCONTAS")).asInteger());
}

// Saves typing in a run of similar entries by carrying over three codes; amounts, date and text
// are not copied.
void TFrMovLanc::DadosUltimoLancamento()
{
    // the same user's last movement of the same type
    const Query q = MovimentosCaixa::ultimoDoUsuario(QrTbLanc.field(QStringLiteral("COD_TMOV")).asInteger(),
                                                     QrTbLanc.field(QStringLiteral("COD_USU")).asInteger());
    if (!q.isEmpty()) {
        for (const char* c : {"COD_ORI", "COD_CAIXA", "ID_PLANOCONTAS"}) {
            const Field f = q.field(QLatin1String(c));
            // A null in the earlier movement is skipped, so it doesn't wipe what the new row
            // already holds.
            if (!f.isNull())
                QrTbLanc.setField(QLatin1String(c), f.value());
        }
    } else if (ui_->CbCaixa->count() > 0) {
        // With no earlier movement the first register listed is proposed, and put in the record
        // too, where COD_CAIXA is a required field.
        ui_->CbCaixa->setCurrentIndex(0);
        QrTbLanc.setField(QStringLiteral("COD_CAIXA"), ui_->CbCaixa->value());
    }
}

void TFrMovLanc::BuOKClick()
{
    ciclo_->salvar();
}

void TFrMovLanc::BuExcluirClick()
{
    ciclo_->excluir();
}

// Serves both BuCancelar and BuFechar, so the two behave alike.
void TFrMovLanc::BuFecharClick()
{
    ciclo_->cancelar();
}

void TFrMovLanc::BuCadastraCaixaClick()
{
    Forms::showModal(Forms::get<TFrCadCaixa>());
    // Listed again because registers may have been added or renamed in the form just closed.
    ListaCaixas();
    ui_->CbCaixa->setFocus();
}

void TFrMovLanc::RzBitBtn1Click()
{
    // Choice and text are taken before the modal form, since ListaPlanoContas empties the tree to
    // rebuild it.
    const int escolhida = GetCodPlanoConta();
    const QString texto = ui_->CbPlanoContas->text();
    Forms::showModal(Forms::get<TFrCadPlanoConta>());
    ListaPlanoContas();
    // An account is selected again by its code, so a changed description shows up at once. Without
    // a valid choice the typed text is put back, and a half-typed search isn't lost.
    if (escolhida > 0)
        ui_->CbPlanoContas->escolher(escolhida);
    else
        ui_->CbPlanoContas->edit()->setText(texto);
}
