/*
 * Edits one entry of LANCAMENTOS and, for a new one, can also write its instalments or start the
 * next cheque as a copy. FormShow fills the lookups, then AbrirLancamento puts QrTbLanc in edit or
 * insert; the widgets reach that record through fonte_. BuOK goes to ciclo_, which works through
 * the hooks set in the constructor: alterado and antesDeAlterar for a change, checaNovo and
 * salvarNovo for a new entry. vRepetir carries the outcome of salvarNovo back to the hook, which
 * decides whether the form may close.
 */
#include "cashbook/UnCadLanc.h"

#include "base/Clock.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/Lancamentos.h"
#include "cashbook/ParcelasLancamento.h"
#include "cashbook/UnLancLote.h"
#include "core/Bancos.h"
#include "core/CicloRegistro.h"
#include "core/Mensagem.h"
#include "core/UnCliente.h"
#include "core/UnDm.h"
#include "core/Usuarios.h"
#include "ui_UnCadLanc.h"

#include <QKeyEvent>

namespace {

using Falta = CicloRegistro::Obrigatorio::Falta;

// The columns that count as the user's input. alterado compares them with the values read, and
// salvarNovo puts them back after a failed save, so a column added to the form belongs here too.
// DT_ALTERACAO is left out because the form stamps it itself.
const char* const Comparados[] = {"DT_VENCIMENTO", "DT_PAGAMENTO", "IN_PAGO", "VALOR", "ID_PGTO", "COD_ORI",
                                  "COD_CLI", "NR_PARCELA", "NR_PARCELAS", "NRO_DOCUMENTO", "DS_LANCAMENTO",
                                  "OBS_LANCAMENTO", "COD_USU", "Banco", "Agencia", "Conta", "Cheque",
                                  "NomeCorrentista", "Emissao", "CPF", "CNPJ"};

// The code of the logged user as a number; text that is no integer, empty text included, gives
// user 1.
int usuarioLogado()
{
    bool ok = false;
    const int u = DM->CodUsu.trimmed().toInt(&ok);
    return ok ? u : 1;
}

// the Delete key empties a lookup's choice
class ApagaEscolha : public QObject {
public:
    // The combo is the parent, so the filter is deleted with it. The record is only borrowed and
    // has to outlive the combo's use.
    ApagaEscolha(ValueCombo* combo, TableRecord* rec, const QString& campo)
        : QObject(combo), combo_(combo), rec_(rec), campo_(campo)
    {
        combo->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Delete is swallowed even when the record is not being edited, so the combo never handles
        // the key itself. While editing, the column becomes null, which is not the same as zero or
        // empty text.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
            if (rec_->isEditing())
                Application::guarded([&] { rec_->setField(campo_, QVariant()); });
            return true;
        }
        return false;
    }

private:
    ValueCombo* combo_;
    TableRecord* rec_;
    QString campo_;
};

} // namespace

TFrCadLanc::TFrCadLanc(QWidget* parent)
    : Form(parent), QrTbLanc(QStringLiteral("LANCAMENTOS"), QStringLiteral("ID_LANCAMENTO")),
      ui_(std::make_unique<Ui::TFrCadLanc>())
{
    ui_->setupUi(this);
    ui_->DBComboBoxPago->addValue(QStringLiteral("N"), QStringLiteral("N"));
    ui_->DBComboBoxPago->addValue(QStringLiteral("S"), QStringLiteral("S"));
    FieldLinks::bindForm(&fonte_, this);
    // The first column name is the one written in the entry, the next two are the key and the text
    // shown from the list. The lists themselves come later, from listas().
    linkTipo_ = new LookupComboLink(&fonte_, QStringLiteral("ID_PGTO"), ui_->DBLookupTipoDocumento,
                                    QStringLiteral("ID_PGTO"), QStringLiteral("NOME_PGTO"));
    linkFornecedor_ = new LookupComboLink(&fonte_, QStringLiteral("COD_CLI"), ui_->DBLookupFornecedor,
                                          QStringLiteral("COD_CLI"), QStringLiteral("nome"));
    linkOrigem_ = new LookupComboLink(&fonte_, QStringLiteral("COD_ORI"), ui_->DBLookupOrigem,
                                      QStringLiteral("COD_ORI"), QStringLiteral("DESC_ORI"));
    linkUsuario_ = new LookupComboLink(&fonte_, QStringLiteral("COD_USU"), ui_->DBLookupUsuario,
                                       QStringLiteral("COD_USU"), QStringLiteral("NOME_USU"));
    new ComboLink(&fonte_, QStringLiteral("IN_PAGO"), ui_->DBComboBoxPago);
    linkPago_ = nullptr;
    for (auto [cb, campo] : {std::pair{ui_->DBLookupTipoDocumento, "ID_PGTO"}, {ui_->DBLookupFornecedor, "COD_CLI"},
                             {ui_->DBLookupOrigem, "COD_ORI"}, {ui_->DBLookupUsuario, "COD_USU"}})
        new ApagaEscolha(cb, &QrTbLanc, QLatin1String(campo));
    ui_->BuNovoFornecedor->setFocusPolicy(Qt::NoFocus);
    // the payment form decides the panel
    connect(ui_->DBLookupTipoDocumento, &ValueCombo::valueChosen, this, [this] { AjustarPaineis(); });
    Application::connectGuarded(ui_->DBEdBanco, &QLineEdit::editingFinished, this, &TFrCadLanc::DBEdBancoExit);
    Application::onClick(ui_->BuOK, this, &TFrCadLanc::BuOKClick);
    Application::onClick(ui_->BuExcluir, this, &TFrCadLanc::BuExcluirClick);
    Application::onClick(ui_->BuCancelar, this, &TFrCadLanc::BuCancelarClick);
    Application::onClick(ui_->BuNovoFornecedor, this, &TFrCadLanc::BuNovoFornecedorClick);
    connect(ui_->BuFechar, &QAbstractButton::clicked, this, [this] { close(); });
    installConventions();

    ciclo_ = std::make_unique<CicloRegistro>(this, &fonte_, &QrTbLanc);
    ciclo_->fecharSemRegistro = true;   // the instalments were written: nothing more to save
    ciclo_->focoAoRecusar = ui_->DBLookupTipoDocumento;
    // Both conditions are lambdas so that they read the payment form at the time of the check, not
    // the one in force when the form was built.
    auto cheque = [this] { return modoCheque(); };
    auto documento = [this] { return !modoCheque(); };
    // VALOR stands twice because each panel has its own edit for it, and the focus must go to the
    // visible one. NRO_DOCUMENTO is asked for only outside cheque mode: for a cheque,
    // preparaCheque fills it from the cheque number.
    ciclo_->obrigatorios = {
        {QStringLiteral("VALOR"), Falta::Vazio, QStringLiteral("Informe o valor"), ui_->DBEdValorCheque, true, cheque},
        {QStringLiteral("VALOR"), Falta::Vazio, QStringLiteral("Informe o valor"), ui_->DBEdValor, true, documento},
        {QStringLiteral("NRO_DOCUMENTO"), Falta::Vazio, QStringLiteral("Informe o Número do Documento"),
         ui_->DBEdNumDocumento, true, documento},
        {QStringLiteral("ID_PGTO"), Falta::Vazio, QStringLiteral("Informe o Tipo de Documento"),
         ui_->DBLookupTipoDocumento, true},
        {QStringLiteral("DS_LANCAMENTO"), Falta::Vazio, QStringLiteral("Informe a descrição"), ui_->DBEdDs, true},
        {QStringLiteral("COD_ORI"), Falta::Vazio, QStringLiteral("Informe a Origem"), ui_->DBLookupOrigem, true},
        {QStringLiteral("COD_CLI"), Falta::Vazio, QStringLiteral("Informe o Fornecedor"), ui_->DBLookupFornecedor, true},
    };
    ciclo_->ganchos.validarNovo = [this] { return checaNovo(); };
    ciclo_->ganchos.alterado = [this] { return alterado(); };
    // Keeps DT_PAGAMENTO in step with IN_PAGO: an entry set back to N loses its date, one set to S
    // without a date gets the current moment, and a date already there stays.
    ciclo_->ganchos.antesDeAlterar = [this] {
        const QString pago = QrTbLanc.field(QStringLiteral("IN_PAGO")).asString();
        const bool temData = !QrTbLanc.field(QStringLiteral("DT_PAGAMENTO")).isNull();
        if (pago == QLatin1String("N") && temData)
            QrTbLanc.setField(QStringLiteral("DT_PAGAMENTO"), QVariant());
        else if (pago == QLatin1String("S") && !temData)
            QrTbLanc.setField(QStringLiteral("DT_PAGAMENTO"), Clock::now());
        QrTbLanc.setField(QStringLiteral("DT_ALTERACAO"), Clock::now());
        preparaCheque();
    };
    ciclo_->ganchos.gravarNovo = [this] {
        preparaCheque();
        // a paid entry has its payment date, or it never shows among "Pagos entre"
        if (QrTbLanc.field(QStringLiteral("IN_PAGO")).asString() == QLatin1String("S") &&
            QrTbLanc.field(QStringLiteral("DT_PAGAMENTO")).isNull())
            QrTbLanc.setField(QStringLiteral("DT_PAGAMENTO"), Clock::now());
        salvarNovo();
        // True asks for the form to close. salvarNovo sets vRepetir when instalments were written
        // or the next cheque was prepared, and then the form stays open. The flag is cleared at
        // once, so that it holds for one save only.
        const bool fecha = !vRepetir;
        vRepetir = false;
        return fecha;
    };
}

TFrCadLanc::~TFrCadLanc() = default;

// Reads the four lists again at every show, so records added since the last time can be chosen.
void TFrCadLanc::listas()
{
    linkTipo_->setList(Lancamentos::formasPagamento());
    linkUsuario_->setList(Usuarios::lista());
    linkFornecedor_->setList(Lancamentos::fornecedores());
    linkOrigem_->setList(Lancamentos::origens());
}

// The record is attached and the lists are filled before AbrirLancamento, so the lookups can
// already find the name for each code when the values arrive.
void TFrCadLanc::FormShow()
{
    fonte_.setRecord(&QrTbLanc);
    listas();
    // These fields are filled by the form or seldom typed in, so Tab passes over them; those still
    // enabled take the focus by a click.
    for (QWidget* w : {static_cast<QWidget*>(ui_->DBLookupUsuario), static_cast<QWidget*>(ui_->DBEdCadastradoEm),
                       static_cast<QWidget*>(ui_->DBEdAlteradoEm), static_cast<QWidget*>(ui_->DBEdDataPagamento)})
        w->setFocusPolicy(Qt::ClickFocus);
    ui_->DBLookupUsuario->setEnabled(false);
    AbrirLancamento();
    ui_->DBLookupTipoDocumento->setFocus();
}

// A pending insert or edit is dropped before the record is closed and detached, so the next show
// starts from AbrirLancamento alone.
void TFrCadLanc::FormClose()
{
    QrTbLanc.cancel();
    QrTbLanc.close();
    fonte_.setRecord(nullptr);
}

// Expects QrTbLanc to be open already, since it appends at once. The combos go back to their first
// item so that a repetition or copy chosen for one entry does not carry over to the next.
void TFrCadLanc::novo()
{
    setWindowTitle(QStringLiteral("Novo Lançamento"));
    ui_->BuExcluir->setEnabled(false);
    ui_->CbRepete->setVisible(true);
    ui_->CbRepete->setCurrentIndex(0);
    ui_->CbChequeMesmoCorrentista->setCurrentIndex(0);
    QrTbLanc.append();
    QrTbLanc.setField(QStringLiteral("TIPO"), QStringLiteral("D"));
    QrTbLanc.setField(QStringLiteral("COD_USU"), usuarioLogado());
    QrTbLanc.setField(QStringLiteral("IN_PAGO"), QStringLiteral("N"));
    QrTbLanc.setField(QStringLiteral("NR_PARCELA"), 1);
    QrTbLanc.setField(QStringLiteral("NR_PARCELAS"), 1);
    QrTbLanc.setField(QStringLiteral("DT_VENCIMENTO"), Clock::today());
    QrTbLanc.setField(QStringLiteral("Emissao"), Clock::today());
    ui_->DBEdCadastradoEm->clear();
    ui_->DBEdAlteradoEm->clear();
}

void TFrCadLanc::AbrirLancamento()
{
    ui_->EdDescBan->clear();
    lido_.clear();
    QrTbLanc.close();
    // When IdLancamento is not found the form turns to a new entry; abrir has to leave the table
    // open in that case too, because novo appends to it.
    if (!Lancamentos::abrir(QrTbLanc, IdLancamento)) {
        novo();
    } else {
        QrTbLanc.edit();
        setWindowTitle(QStringLiteral("Editando Documento Número: ") +
                       QrTbLanc.field(QStringLiteral("NRO_DOCUMENTO")).asString());
        ui_->BuExcluir->setEnabled(true);
        ui_->CbRepete->setVisible(false);
        const QString fmt = QStringLiteral("dd/MM/yyyy hh:mm:ss");
        ui_->DBEdCadastradoEm->setText(QrTbLanc.field(QStringLiteral("DT_CADASTRO")).asDateTime().toString(fmt));
        ui_->DBEdAlteradoEm->setText(QrTbLanc.field(QStringLiteral("DT_ALTERACAO")).asDateTime().toString(fmt));
        // Runs before the values are kept in lido_: it may rewrite the bank code in its registered
        // form, and that must not count as a change by the user.
        DBEdBancoExit();
        for (const char* c : Comparados)
            lido_.insert(QLatin1String(c), QrTbLanc.field(QLatin1String(c)).value());
    }
    AjustarPaineis();
    // isVisibleTo tells whether the combo would show once the form does; isVisible would be false
    // for as long as the form itself is hidden.
    ui_->LbRepete->setVisible(ui_->CbRepete->isVisibleTo(this));
}

// Payment form 3 is the cheque. A closed record answers false without its fields being read.
bool TFrCadLanc::modoCheque() const
{
    return QrTbLanc.isActive() && QrTbLanc.field(QStringLiteral("ID_PGTO")).asInteger() == 3;
}

void TFrCadLanc::AjustarPaineis()
{
    const bool cheque = modoCheque();
    ui_->PanelCheque->setVisible(cheque);
    ui_->PanelDocumento->setVisible(!cheque);
    // The copy for the same account holder is offered only while inserting, because it is
    // salvarNovo that acts on it.
    const bool copia = cheque && QrTbLanc.state() == TableRecord::State::Insert;
    ui_->CbChequeMesmoCorrentista->setVisible(copia);
    ui_->LbChequeMesmoCorrentista->setVisible(copia);
    // grows for the cheque's panel, never shrinks below what the user sees
    layout()->activate();
    // With a size of 600 x 400 and a hint of 580 x 460 the form becomes 600 x 460: width and
    // height are compared apart.
    resize(size().expandedTo(sizeHint()));
}

// Shows the name of the typed bank and, while editing, offers an unknown one for registration. A
// code that is not registered in the end stays in the field with the description empty.
void TFrCadLanc::DBEdBancoExit()
{
    ui_->EdDescBan->clear();
    if (!QrTbLanc.isActive())
        return;
    const QString banco = QrTbLanc.field(QStringLiteral("Banco")).asString().trimmed();
    if (banco.isEmpty())
        return;
    if (const std::optional<Bancos::Banco> b = Bancos::ler(banco.toInt())) {
        // The code is looked up as a number, so different spellings of it find the same bank; the
        // registered spelling then replaces the typed one.
        if (QrTbLanc.isEditing() && banco != b->codigo)
            QrTbLanc.setField(QStringLiteral("Banco"), b->codigo);
        ui_->EdDescBan->setText(b->descricao);
        return;
    }
    if (!QrTbLanc.isEditing())
        return;
    const QString volta = Bancos::cadastrar(banco, QStringLiteral("FrCadLancamentos")).trimmed();
    // A different code coming back is stored and goes through the whole check again, as if typed.
    // The same code only needs its description read.
    if (!volta.isEmpty() && volta != banco) {
        QrTbLanc.setField(QStringLiteral("Banco"), volta);
        DBEdBancoExit();
    } else if (!volta.isEmpty()) {
        if (const std::optional<Bancos::Banco> b = Bancos::ler(volta.toInt()))
            ui_->EdDescBan->setText(b->descricao);
    }
}

// Compares against lido_, which AbrirLancamento fills only for an existing entry; for a new one it
// is empty.
bool TFrCadLanc::alterado() const
{
    for (const char* c : Comparados)
        if (QrTbLanc.field(QLatin1String(c)).value() != lido_.value(QLatin1String(c)))
            return true;
    return false;
}

// Refuses at the first fault found, with the focus on the widget to correct. Nothing is written
// here, so a refusal leaves the entry as typed.
bool TFrCadLanc::checaNovo()
{
    auto vazio = [this](const char* c) {
        const Field f = QrTbLanc.field(QLatin1String(c));
        return f.isNull() || f.asString().isEmpty();
    };
    const bool cheque = modoCheque();
    if (cheque) {
        if (ui_->CbRepete->isVisibleTo(this) && ui_->CbChequeMesmoCorrentista->isVisibleTo(this) &&
            ui_->CbRepete->currentIndex() > 0 && ui_->CbChequeMesmoCorrentista->currentIndex() > 0)
            return CicloRegistro::recusa(QStringLiteral("A combinação de repete e mesmo correntista não é possível, \r repete criar "
                                         "automaticamente os próximos registros  \r enquanto mesmo correntista vai "
                                         "lançando novo registro como uma cópia"),
                          ui_->CbRepete);
        if (vazio("Banco"))
            return CicloRegistro::recusa(QStringLiteral("Informe o Banco"), ui_->DBEdBanco);
        if (vazio("Agencia"))
            return CicloRegistro::recusa(QStringLiteral("Informe a Agência"), ui_->DBEditAgencia);
        if (vazio("Conta"))
            return CicloRegistro::recusa(QStringLiteral("Informe a Conta"), ui_->DBEditConta);
        if (vazio("Cheque"))
            return CicloRegistro::recusa(QStringLiteral("Informe o número do Cheque"), ui_->DBEditCheque);
        if (QrTbLanc.field(QStringLiteral("Cheque")).asString().size() != 6)
            return CicloRegistro::recusa(QStringLiteral("Informe o número do Cheque com 6 dígitos"), ui_->DBEditCheque);
    }
    // the instalments are checked before anything is written
    const int parcela = QrTbLanc.field(QStringLiteral("NR_PARCELA")).asInteger();
    const int parcelas = QrTbLanc.field(QStringLiteral("NR_PARCELAS")).asInteger();
    // The copy goes first here as in salvarNovo: with it chosen no instalments are generated, so
    // the cheque number need not leave room for them.
    const bool repete = ui_->CbChequeMesmoCorrentista->currentIndex() == 0 && ui_->CbRepete->currentIndex() > 0;
    // The instalment numbers are checked for every new entry, the cheque range only when
    // repeating. Cheque 999998 as instalment 1 of 3 is refused, as the third would need 1000000.
    const QString erro = ParcelasLancamento::validar(parcela, parcelas, cheque && repete,
                                                     QrTbLanc.field(QStringLiteral("Cheque")).asString());
    if (!erro.isEmpty()) {
        // validar returns only text, so the widget is picked from its wording: a message of
        // validar about the cheque must keep that word, or the focus goes to an instalment field.
        QWidget* foco = erro.contains(QStringLiteral("Cheque")) || erro.contains(QStringLiteral("cheque"))
                            ? static_cast<QWidget*>(ui_->DBEditCheque)
                        : parcela < 1 ? static_cast<QWidget*>(ui_->DBEdNrParcela)
                                      : static_cast<QWidget*>(ui_->DBEdParcelas);
        return CicloRegistro::recusa(erro, foco);
    }
    return true;
}

// Serves both saving paths and has to run before the post, while the record can still be written.
void TFrCadLanc::preparaCheque()
{
    if (!QrTbLanc.isEditing())
        return;
    for (const char* c : {"CPF", "CNPJ"}) {
        const Field f = QrTbLanc.field(QLatin1String(c));
        // A null stays null; only what was filled in passes through SoNumero.
        if (!f.isNull())
            QrTbLanc.setField(QLatin1String(c), TDM::SoNumero(f.asString()));
    }
    if (modoCheque())
        QrTbLanc.setField(QStringLiteral("NRO_DOCUMENTO"), QrTbLanc.field(QStringLiteral("Cheque")).value());
}

void TFrCadLanc::BuOKClick()
{
    ciclo_->salvar();
}

// Posts the entry, ties it to a batch and writes the instalments in one transaction, so either all
// of it is stored or none. The windows and the next copy come only after the commit, so no
// transaction waits for the user.
void TFrCadLanc::salvarNovo()
{
    const bool copia = ui_->CbChequeMesmoCorrentista->currentIndex() > 0;
    const auto periodo = ParcelasLancamento::periodoDoItem(ui_->CbRepete->currentText());
    const bool repete = !copia && ui_->CbRepete->isVisibleTo(this) && periodo != ParcelasLancamento::Periodo::Nenhum;
    int id = 0;
    int lote = 0;
    // what was typed, to put back when the transaction fails after the post
    QHash<QString, QVariant> digitado;
    // Taken before the post, while the record still holds the input. TIPO and ID_LOTE are added
    // because they are not in Comparados, yet a copied cheque would lose its batch without them.
    for (const char* c : Comparados)
        digitado.insert(QLatin1String(c), QrTbLanc.field(QLatin1String(c)).value());
    for (const char* c : {"TIPO", "ID_LOTE"})
        digitado.insert(QLatin1String(c), QrTbLanc.field(QLatin1String(c)).value());
    try {
        WriteTransaction t;
        QrTbLanc.post();
        id = QrTbLanc.field(QStringLiteral("ID_LANCAMENTO")).asInteger();
        if (copia || repete) {
            // An entry saved as 40 without a batch gets batch 40; the copy made from it already
            // carries ID_LOTE 40 and keeps it when saved as 41.
            const Field atual = QrTbLanc.field(QStringLiteral("ID_LOTE"));
            // a new batch is named by its first entry
            lote = atual.isNull() || atual.asInteger() == 0 ? id : atual.asInteger();
            Lancamentos::ligarAoLote(t, id, lote);
        }
        if (repete)
            ParcelasLancamento::gerar(t, id, lote, periodo, usuarioLogado());
        t.commit();
    } catch (...) {
        // nothing was written: the entry is new again, as typed
        if (!QrTbLanc.isEditing() || QrTbLanc.state() != TableRecord::State::Insert) {
            // Reached when the record has left the insert state, as after a post followed by a
            // failing instalment. If the post itself failed with the record still inserting, the
            // input is in place and is not touched.
            QrTbLanc.close();
            Lancamentos::abrir(QrTbLanc, 0);
            QrTbLanc.append();
            for (auto it = digitado.cbegin(); it != digitado.cend(); ++it)
                if (!it.value().isNull())
                    QrTbLanc.setField(it.key(), it.value());
        }
        // Thrown on so that the caller learns of the failure; IdLancamento keeps its old value,
        // since it is set only after the commit.
        throw;
    }
    IdLancamento = id;
    if (copia)
        PreparaProximoCheque(id);
    else if (repete)
        GerarParcelas(lote);
}

// Shows the batch just written in its own form. The entry stays open behind it, which is why
// vRepetir is set.
void TFrCadLanc::GerarParcelas(int lote)
{
    vRepetir = true;
    // The batch number was written by ligarAoLote, not through this record, so it is read again
    // here, and once more after the batch form, where the entry may have changed.
    QrTbLanc.refresh();
    ui_->CbRepete->setCurrentIndex(0);
    auto& l = Forms::get<TFrLancLote>();
    l.abrirLote(lote);
    Forms::showModal(l);
    QrTbLanc.refresh();
}

// Starts a new entry from the saved one, leaving the cheque number for the user to type. The
// source is read by its own query, because QrTbLanc is closed and emptied for the new entry.
void TFrCadLanc::PreparaProximoCheque(int id)
{
    vRepetir = true;
    const Query s = Lancamentos::ler(id);
    if (s.isEmpty())
        return;
    QrTbLanc.close();
    Lancamentos::abrir(QrTbLanc, 0);
    // novo sets its defaults first and the copies below overwrite them; in the other order today's
    // due date and instalment 1 of 1 would win.
    novo();
    auto copia = [&](const char* c) { QrTbLanc.setField(QLatin1String(c), s.field(QLatin1String(c)).value()); };
    const int parcela = s.field(QStringLiteral("NR_PARCELA")).asInteger();
    const int parcelas = s.field(QStringLiteral("NR_PARCELAS")).asInteger();
    for (const char* c : {"ID_LOTE", "IN_PAGO", "NR_PARCELAS", "DT_VENCIMENTO", "VALOR", "ID_PGTO", "COD_ORI", "COD_CLI",
                          "NRO_DOCUMENTO", "DS_LANCAMENTO", "OBS_LANCAMENTO"})
        copia(c);
    // Instalment 1 of 3 is followed by 2; after 3 of 3 the number stays 3, so it never passes
    // NR_PARCELAS.
    QrTbLanc.setField(QStringLiteral("NR_PARCELA"), parcela + 1 <= parcelas ? parcela + 1 : parcela);
    if (s.field(QStringLiteral("ID_PGTO")).asInteger() == 3)
        for (const char* c : {"Banco", "Agencia", "Conta", "NomeCorrentista", "CPF", "CNPJ", "Emissao"})
            copia(c);
    AjustarPaineis();
    ui_->DBEditCheque->setFocus();
}

void TFrCadLanc::BuExcluirClick()
{
    ciclo_->excluir();
}

void TFrCadLanc::BuCancelarClick()
{
    ciclo_->cancelar();
}

// Opens the customer form to register a supplier and takes its code back through Tag.
void TFrCadLanc::BuNovoFornecedorClick()
{
    Form* f = Forms::get(QStringLiteral("TFrCliente"));
    if (!f)
        return;
    // Cleared first, so that a positive Tag after the window closes can only come from this visit,
    // not from an earlier one.
    f->Tag = 0;
    if (auto* c = qobject_cast<TFrCliente*>(f))
        c->IdCat = 2;
    f->QuemChamou = QStringLiteral("Lancamento");
    Forms::showModal(*f);
    if (f->Tag > 0) {
        const int cod = f->Tag;
        // The list is read again before the code is set, or the lookup would have no name for the
        // new supplier.
        linkFornecedor_->setList(Lancamentos::fornecedores());
        if (QrTbLanc.isEditing()) {
            QrTbLanc.setField(QStringLiteral("COD_CLI"), cod);
            ui_->DBLookupFornecedor->setFocus();
        }
    }
}
