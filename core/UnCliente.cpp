/*
 * Registers the people of the CLIENTE table and prints a one-page style summary of the current
 * one. The row lives in DM->QrTbCliente, shared through the data module; fonte_ binds it to the
 * fields and ciclo_ drives opening, saving and deleting, with the user's rights applied in
 * ganchos. Tag carries a code both ways: FormShow opens the person it names, and a save stores the
 * code there before closing. The cheque button first settles the pending row, and the report
 * copies the row into impressao_ before laying it out.
 */
#include "core/UnCliente.h"

#include "base/db/TableRecord.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/FocusHandlers.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/PopupMenu.h"
#include "base/ui/ValueCombo.h"
#include "core/CicloCadastro.h"
#include "core/Clientes.h"
#include "core/Mensagem.h"
#include "core/ServicosCheque.h"
#include "core/TabelasCodigo.h"
#include "core/UnDm.h"
#include "ui_UnCliente.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

// Points to the form built last. The destructor clears it only if it still points to the form
// being destroyed, so an older form does not wipe out a newer one.
TFrCliente* FrCliente = nullptr;

namespace {

// Typed letters become capitals.
class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    // Never refuses input; it rewrites the text in place, so "sp" becomes "SP" as it is typed.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

const TabelaCodigo* tabelaCliente()
{
    return TabelasCodigo::pesquisa(QStringLiteral("CLIENTE"), QStringLiteral("COD_CLI"), QStringLiteral("nome"));
}

} // namespace

TFrCliente::TFrCliente(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrCliente>())
{
    ui_->setupUi(this);
    FrCliente = this;
    FieldLinks::bindForm(&fonte_, this);
    // The category is stored by its ID_CAT while the combo shows NOME_CAT; FormShow supplies the
    // list.
    linkTipo_ = new LookupComboLink(&fonte_, QStringLiteral("ID_CAT"), ui_->CbTipo, QStringLiteral("ID_CAT"),
                                    QStringLiteral("NOME_CAT"));
    ui_->EdUF->setValidator(new Maiusculas(ui_->EdUF));
    // Lets eventFilter see the Delete key, which clears the category.
    ui_->CbTipo->installEventFilter(this);
    SoNumeroFiltro::instalar(ui_->EdCod);

    ciclo_ = new CicloCadastro(this, {ui_->EdCod, ui_->BuIncluir, ui_->BuExcluir, nullptr, ui_->Bucancelar,
                                      ui_->BuFechar, ui_->EdNome});
    ciclo_->setTabela(tabelaCliente());
    ciclo_->setRegistro([] { return &DM->QrTbCliente; });
    ciclo_->setFonte(&fonte_);
    ciclo_->setProporAoEntrar(false);   // the proposal depends on the insert right
    ciclo_->setRotuloSalvar(false);
    ciclo_->obrigatorio(QStringLiteral("nome"), ui_->EdNome);
    ganchos();
    // F3 (Localizar1) as the find button: nothing chosen proposes a code
    if (auto* f3 = ciclo_->menu()->findChild<QAction*>(QStringLiteral("Localizar"))) {
        // The cycle's own handler is disconnected first; otherwise one press of F3 would run both
        // searches.
        f3->setObjectName(QStringLiteral("Localizar1"));
        disconnect(f3, &QAction::triggered, nullptr, nullptr);
        Application::connectGuarded(f3, &QAction::triggered, this, &TFrCliente::Localizar1Click);
    }

    Application::onClick(ui_->BuCheque, this, &TFrCliente::BuChequeClick);
    Application::onClick(ui_->BuVisualizar, this, &TFrCliente::BuVisualizarClick);
    Application::onClick(ui_->BuLocalizar, this, &TFrCliente::BuLocalizarClick);
    // Ties a button to a page: p is captured by value because the click comes long after this
    // local lambda's arguments are gone.
    auto pagina = [this](QAbstractButton* b, QWidget* p) {
        connect(b, &QAbstractButton::clicked, this, [this, p] { ui_->PageControl1->setCurrentWidget(p); });
    };
    pagina(ui_->BtP1, ui_->TsReferencias);
    pagina(ui_->BtA2, ui_->TsPessoal);
    pagina(ui_->BtP2, ui_->TsConjuge);
    pagina(ui_->BtA3, ui_->TsReferencias);
    pagina(ui_->BtP3, ui_->TsComercial);
    pagina(ui_->BtA4, ui_->TsConjuge);
    pagina(ui_->BtP4, ui_->TsObservacao);

    installConventions();
    ui_->BuLocalizar->setFocusPolicy(Qt::ClickFocus);   // skipped by Tab
}

TFrCliente::~TFrCliente()
{
    if (FrCliente == this)
        FrCliente = nullptr;
}

// The row belongs to the data module, not to the form, so a change made here is seen by other
// users of DM->QrTbCliente.
TableRecord& TFrCliente::registro() const
{
    return DM->QrTbCliente;
}

QString TFrCliente::MsgSemPermissao()
{
    return QStringLiteral("você não tem permissão de cadastrar novos clientes");
}

// Deleting needs a stored row and the delete right; the cheque and print buttons need just the
// stored row.
void TFrCliente::botoesDoRegistro(bool existente)
{
    ui_->BuExcluir->setEnabled(existente && DM->CLID_USU);
    ui_->BuCheque->setEnabled(existente);
    ui_->BuVisualizar->setEnabled(existente);
}

void TFrCliente::proporCodigo()
{
    ui_->PageControl1->setCurrentWidget(ui_->TsPessoal);
    // without the insert right the greatest code itself: leaving the field
    // opens the last person instead of beginning a new one
    qint64 codigo = TabelasCodigo::ProximoCodigo(DM->QrAux, *tabelaCliente());
    // If the next free code is 58, a user with the insert right is offered 58 and one without it
    // 57.
    if (!DM->CLII_USU)
        codigo -= 1;
    ui_->EdCod->setText(QString::number(codigo));
    ui_->EdCod->selectAll();
    botoesDoRegistro(false);
}

void TFrCliente::ganchos()
{
    CicloCadastro::Ganchos& g = ciclo_->ganchos;
    g.aoEntrar = [this] { proporCodigo(); };
    g.novaLinha = [this] {
        TableRecord& r = registro();
        // The cycle has already begun the new row at this point, so it is cancelled and closed
        // before the message. Saving is turned off and the focus goes back to the code, where
        // another person can be chosen.
        if (!DM->CLII_USU) {
            r.cancel();
            r.close();
            ui_->BuIncluir->setEnabled(false);
            Dialogs::showMessage(MsgSemPermissao());
            FocusHandlers::returnFocus(ui_->EdCod);
            return;
        }
        // a person begun by an opener that names a category starts in it
        int categoria = 1;
        // The opener's category counts only if it is in the list, so an unknown IdCat falls back
        // to 1. QrListaTipo must be filled by now, which FormShow does before it enters the code
        // field.
        if (IdCat > 0 && QrListaTipo.locate(QStringLiteral("ID_CAT"), IdCat))
            categoria = IdCat;
        r.setField(QStringLiteral("ID_CAT"), categoria);
        botoesDoRegistro(false);
    };
    g.linhaExistente = [this] {
        // The service is a hook that may be unset, so it is tested before the call.
        if (ServicosCheque::listarChequesDevolvidos)
            ServicosCheque::listarChequesDevolvidos(ui_->EdCod->text().trimmed(), QString(), QString());
        // Without the alter right an existing person can be looked at but the save button stays
        // off.
        ui_->BuIncluir->setEnabled(DM->CLIA_USU);
        botoesDoRegistro(true);
    };
    g.aposGravar = [this](CicloCadastro::Linha) {
        // Set before close so that the opener can read which person was saved.
        Tag = int(ciclo_->codigo());
        close();
    };
    g.semGravar = [this] { ciclo_->cancelar(); };
    g.podeExcluir = [] { return DM->CLID_USU; };
}

void TFrCliente::FormShow()
{
    // The categories are loaded before any person is opened, since both the combo and novaLinha
    // look them up.
    Clientes::categorias(QrListaTipo);
    linkTipo_->setList(QrListaTipo);
    setWindowTitle(QStringLiteral("Cadastro de ") + DM->CadastroDe);
    ciclo_->mostrar();
    // Entering comes before the Tag is applied because aoEntrar writes a proposed code into the
    // field. With Tag 12 the proposal is replaced by 12, and EdCodExit then opens that person. A
    // Tag below 1 leaves the proposal in place.
    EdCodEnter();
    if (Tag < 1) {
        ui_->EdCod->setFocus();
        return;
    }
    ui_->EdCod->setText(QString::number(Tag));
    EdCodExit();
    if (QuemChamou == QLatin1String("LIMITE")) {
        // The page is switched first, because a field on a hidden page cannot take the focus.
        ui_->PageControl1->setCurrentWidget(ui_->TsComercial);
        ui_->EdLimite->setFocus();
    } else {
        ui_->EdNome->setFocus();
    }
}

void TFrCliente::FormClose()
{
    // an unsaved row is dropped; the opener's category holds for one showing
    ciclo_->fechar();
    IdCat = 0;
}

bool TFrCliente::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->CbTipo && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Index -1 only empties the display; valueChosen is emitted by hand with an empty value to
        // announce the choice as a user's pick would. Returning true keeps the key from the combo.
        ui_->CbTipo->setCurrentIndex(-1);
        emit ui_->CbTipo->valueChosen(QVariant());
        return true;
    }
    return Form::eventFilter(watched, event);
}

void TFrCliente::EdCodEnter()
{
    ciclo_->entrar();
}

void TFrCliente::EdCodExit()
{
    ciclo_->sair();
}

void TFrCliente::BuIncluirClick()
{
    ciclo_->salvar();
}

void TFrCliente::BucancelarClick()
{
    ciclo_->cancelar();
}

void TFrCliente::BuExcluirClick()
{
    ciclo_->excluir();
}

void TFrCliente::BuChequeClick()
{
    TableRecord& r = registro();
    // Edits still in the fields are moved into the row first; if that fails, the cheque form is
    // not opened.
    if (!fonte_.commitEdits())
        return;
    // A new person has to be posted before a cheque can refer to it, and needs a name for that.
    // For an existing one, changes are posted with the alter right and dropped without it. A row
    // in neither state goes straight on.
    if (r.state() == TableRecord::State::Insert) {
        if (r.field(QStringLiteral("nome")).asString().trimmed().isEmpty()) {
            ciclo_->faltaPreencher(ui_->EdNome);
            return;
        }
        r.post();
    } else if (r.state() == TableRecord::State::Edit) {
        if (DM->CLIA_USU)
            r.post();
        else
            r.cancel();
    }
    ServicosCheque::PedidoCheque p;
    p.quemChamou = QStringLiteral("Cliente");
    p.tag = 1;
    p.cliente = ui_->EdCod->text();
    if (!ServicosCheque::abrirCheque(p))
        Dialogs::showMessage(QStringLiteral("O cadastro de cheques não está disponível nesta instalação."));
    // Runs whether or not the cheque form could be opened, so this form ends up reset either way.
    ciclo_->cancelar();
}

void TFrCliente::montarRelatorio(report::Report& r)
{
    struct Coluna {
        const char* nome;
        ColType tipo;
    };
    // The names serve both as fields of the client's row and as columns of impressao_, and the
    // cells below refer to them, so a renamed entry must change in all these places.
    static const Coluna colunas[] = {
        {"cod_cli", ColType::Integer}, {"nome", ColType::String}, {"CPF_CLI", ColType::String},
        {"ContaDesde", ColType::String}, {"telefone", ColType::String}, {"Residencial", ColType::String},
        {"celular", ColType::String}, {"endereco", ColType::String}, {"Bairro", ColType::String},
        {"CEP", ColType::String}, {"cidade", ColType::String}, {"UF", ColType::String},
        {"email", ColType::String}, {"site", ColType::String}, {"Contato", ColType::String},
        {"Conjuge", ColType::String}, {"ConjugeFone", ColType::String}, {"ConjugeTrabalho", ColType::String},
        {"TrabalhoEmpresa", ColType::String}, {"EnderecoTrabalho", ColType::String}, {"fonepro", ColType::String},
        {"Salario", ColType::Money}, {"Ref1Nome", ColType::String}, {"Ref1Fone", ColType::String},
        {"Ref2Nome", ColType::String}, {"Ref2Fone", ColType::String}, {"Ref3Nome", ColType::String},
        {"Ref3Fone", ColType::String}, {"obs", ColType::String},
    };
    // impressao_ outlives the call, so its columns are removed first; a second print would
    // otherwise add them again.
    impressao_.clearColumns();
    impressao_.clear();
    for (const Coluna& c : colunas)
        impressao_.addColumn(QString::fromLatin1(c.nome), c.tipo);
    const TableRecord& reg = registro();
    // With no open row the table stays empty, and the report has no data line.
    if (reg.isActive()) {
        const int linha = impressao_.appendRow();
        for (const Coluna& c : colunas) {
            const QString nome = QString::fromLatin1(c.nome);
            const Field f = reg.field(nome);
            // A null is left unset in the new row instead of being converted to 0 or an empty
            // text.
            if (f.isNull())
                continue;
            if (c.tipo == ColType::Money)
                impressao_.setValue(linha, nome, QVariant::fromValue(f.asCurrency()));
            else
                impressao_.setValue(linha, nome, f.value());
        }
    }

    r.setDocumentName(QStringLiteral("Informações do Cliente"));
    r.setMargins(6.35);
    r.setData(impressao_);
    r.title().text(QStringLiteral("Informações do Cliente"), 0).bold().center().size(14);
    r.title().field(QStringLiteral("nome"), 0, 0).bold().center().size(12).top(8);
    r.title().setHeight(16);

    // one line of the detail: bold labels, each followed by its value
    report::Band& d = r.detail();
    d.line(0, 0);
    double topo = 2;
    const double altura = 5.5;
    struct Par {
        const char* rotulo;
        const char* campo;
        double x, largura;   // the label's left and the width of label and value
    };
    auto linha = [&](std::initializer_list<Par> pares) {
        for (const Par& p : pares) {
            const QString rotulo = QString::fromUtf8(p.rotulo);
            // The label's width is estimated from its length: "Telefone:" has 9 characters, giving
            // 9 * 1.9 + 2 = 19.1, so in a column 66 wide the value gets 46.9. The count is taken
            // after decoding UTF-8, where an accented letter counts once.
            const double larguraRotulo = rotulo.size() * 1.9 + 2;   // bold 9 points
            d.text(rotulo, p.x, larguraRotulo).bold().top(topo);
            report::Cell& c =
                d.field(QString::fromLatin1(p.campo), p.x + larguraRotulo, p.largura - larguraRotulo).top(topo);
            // Salario is the one money column, so it alone gets two decimals.
            if (QLatin1String(p.campo) == QLatin1String("Salario"))
                c.format(QStringLiteral("#,0.00"));
        }
        // Moves down one line after the whole group, so the pairs of one call share the same top.
        topo += altura;
    };
    // three columns across the page, a wide value taking two or three
    const double c1 = 0, c2 = 66, c3 = 132, fim = 197;
    linha({{"Código:", "cod_cli", c1, c2 - c1}, {"CPF/CNPJ:", "CPF_CLI", c2, c3 - c2},
           {"Conta Bancária Desde:", "ContaDesde", c3, fim - c3}});
    linha({{"Telefone:", "telefone", c1, c2 - c1}, {"Residencial:", "Residencial", c2, c3 - c2},
           {"Celular:", "celular", c3, fim - c3}});
    linha({{"Endereço:", "endereco", c1, c3 - c1}, {"Bairro:", "Bairro", c3, fim - c3}});
    linha({{"CEP:", "CEP", c1, c2 - c1}, {"Cidade:", "cidade", c2, c3 - c2}, {"UF:", "UF", c3, fim - c3}});
    linha({{"E-mail:", "email", c1, c3 - c1}, {"Site:", "site", c3, fim - c3}});
    linha({{"Contato:", "Contato", c1, fim - c1}});
    linha({{"Cônjuge:", "Conjuge", c1, c2 - c1}, {"Telefone:", "ConjugeFone", c2, c3 - c2},
           {"Trabalho:", "ConjugeTrabalho", c3, fim - c3}});
    linha({{"Empresa:", "TrabalhoEmpresa", c1, c2 - c1}, {"Endereço:", "EnderecoTrabalho", c2, c3 - c2},
           {"Telefone:", "fonepro", c3, fim - c3}});
    linha({{"Salário:", "Salario", c1, c2 - c1}});
    linha({{"Referência 1:", "Ref1Nome", c1, c3 - c1}, {"Telefone:", "Ref1Fone", c3, fim - c3}});
    linha({{"Referência 2:", "Ref2Nome", c1, c3 - c1}, {"Telefone:", "Ref2Fone", c3, fim - c3}});
    linha({{"Referência 3:", "Ref3Nome", c1, c3 - c1}, {"Telefone:", "Ref3Fone", c3, fim - c3}});
    // Twelve lines have moved topo from 2 to 68, and the notes start there. They come last because
    // their text wraps and can grow downwards.
    d.text(QStringLiteral("Obs."), 0, 12).bold().top(topo);
    d.field(QStringLiteral("obs"), 12, 0).wrap().top(topo);

    r.pageFooter().line(0, 0).color(Qt::gray);
    r.pageFooter().printDateTime(0, 60).top(1);
    r.pageFooter().pageOfPages(140, 0).right().top(1);
}

void TFrCliente::BuVisualizarClick()
{
    report::Report r;
    // The content is laid out first, then the data module applies its report settings, and
    // printing follows.
    montarRelatorio(r);
    DM->ConfiguraRelatorio(r);
    r.print();
}

void TFrCliente::BuLocalizarClick()
{
    Localizar1Click();
}

void TFrCliente::Localizar1Click()
{
    // nothing chosen: the code field proposes a code; in both cases on to "Nome"
    if (!ciclo_->localizar()) {
        // Cancelling starts the code field afresh, so the focus is moved to the name only
        // afterwards.
        ciclo_->cancelar();
        ui_->EdNome->setFocus();
    }
}

void TFrCliente::BuFecharClick()
{
    close();
}
