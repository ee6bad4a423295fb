/*
 * Moves an amount between two registers by keeping two new rows of MOVCONTAS open at once, one per
 * data source. FormShow attaches the sources, fills the lookups and opens both rows empty; the
 * user edits the source row and picks the destination register. BuOKClick checks the input, posts
 * the source, derives the destination from it and posts that inside the same transaction. If
 * saving fails, snapshots taken beforehand rebuild both rows, so the form stays usable for another
 * try.
 */
#include "cashbook/UnMovTransfere.h"

#include "base/Clock.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/CamposCaixa.h"
#include "core/UnDm.h"
#include "ui_UnMovTransfere.h"

#include <QHash>
#include <QVariant>

namespace {

// The columns a snapshot carries. A column missing here would not come back after a failed save.
// ID_MOVCONTAS is not listed, so a snapshot never brings an old key into a new row.
const char* const Colunas[] = {"COD_USU",  "Dthora",     "DTACONTA", "COD_TMOV", "HISTORICO", "NRODOCUMENTO",
                               "VLRENTRADA", "VLRSAIDA", "Obs",      "COD_CAIXA", "COD_ORI",  "ID_PLANOCONTAS"};

QHash<QString, QVariant> copia(const TableRecord& r)
{
    QHash<QString, QVariant> v;
    for (const char* c : Colunas)
        v.insert(QLatin1String(c), r.field(QLatin1String(c)).value());
    return v;
}

// Puts a record back into a new row holding those values.
void restaura(TableRecord& r, const QHash<QString, QVariant>& v)
{
    // A row still in Insert state can take the values directly. Otherwise it is reopened with a
    // condition that matches nothing and a fresh row is appended.
    if (r.state() != TableRecord::State::Insert) {
        r.close();
        r.open(QStringLiteral("WHERE 1 = 0"));
        r.append();
    }
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        r.setField(it.key(), it.value());
}

} // namespace

TFrMovTransferencia::TFrMovTransferencia(QWidget* parent)
    : Form(parent), QrTbLanc(QStringLiteral("MOVCONTAS"), QStringLiteral("ID_MOVCONTAS")),
      QrTbLanc2(QStringLiteral("MOVCONTAS"), QStringLiteral("ID_MOVCONTAS")),
      ui_(std::make_unique<Ui::TFrMovTransferencia>())
{
    ui_->setupUi(this);
    FieldLinks::bindForm(&fonte_, this);
    const CamposCaixa::Links links = CamposCaixa::ligar(&fonte_, ui_->CbCaixa, ui_->CbTipo, ui_->CbUsuario);
    linkCaixa_ = links.caixa;
    linkTipo_ = links.tipo;
    linkUsuario_ = links.usuario;
    // The second source serves the destination register; the amount, date and text are read from
    // the first row alone.
    linkCaixa2_ = CamposCaixa::ligarCaixa(&fonte2_, ui_->CbCaixa2);
    ui_->BuExcluir->setEnabled(false);
    Application::onClick(ui_->BuOK, this, &TFrMovTransferencia::BuOKClick);
    Application::onClick(ui_->BuCancelar, this, &TFrMovTransferencia::BuFecharClick);
    Application::onClick(ui_->BuFechar, this, &TFrMovTransferencia::BuFecharClick);
    installConventions();
}

TFrMovTransferencia::~TFrMovTransferencia() = default;

void TFrMovTransferencia::FormShow()
{
    fonte_.setRecord(&QrTbLanc);
    fonte2_.setRecord(&QrTbLanc2);
    ListaCaixas();
    ListaUsuario();
    ListaTipo();
    ListarMovimento();
    ui_->CbCaixa->setFocus();
}

void TFrMovTransferencia::FormClose()
{
    for (TableRecord* r : {&QrTbLanc, &QrTbLanc2}) {
        r->cancel();
        r->close();
    }
    fonte_.setRecord(nullptr);
    fonte2_.setRecord(nullptr);
}

void TFrMovTransferencia::ListaCaixas()
{
    // both lists from one reading
    CamposCaixa::listaCaixas({linkCaixa_, linkCaixa2_});
}

void TFrMovTransferencia::ListaTipo()
{
    CamposCaixa::listaTipos(linkTipo_);
}

void TFrMovTransferencia::ListaUsuario()
{
    CamposCaixa::listaUsuarios(linkUsuario_);
}

// Both records are opened on a condition that is never true, so each holds just the appended row.
// Defaults go to the source row alone, with the movement type taken from the "Tag" property of
// CbTipo, which must therefore be set before the form is shown; unset, it reads as 0.
void TFrMovTransferencia::ListarMovimento()
{
    ui_->BuExcluir->setEnabled(false);
    QrTbLanc2.close();
    QrTbLanc2.open(QStringLiteral("WHERE 1 = 0"));
    QrTbLanc2.append();
    QrTbLanc.close();
    QrTbLanc.open(QStringLiteral("WHERE 1 = 0"));
    QrTbLanc.append();
    CamposCaixa::valoresNovos(QrTbLanc, ui_->CbTipo->property("Tag").toInt());
}

bool TFrMovTransferencia::recusa(const QString& texto, QWidget* foco)
{
    Dialogs::showMessage(texto);
    foco->setFocus();
    return false;
}

void TFrMovTransferencia::BuOKClick()
{
    // Values still being typed must reach the rows before the checks and snapshots read them.
    if (!fonte_.commitEdits() || !fonte2_.commitEdits())
        return;
    // Once posted, a row has left Insert state, so a repeated click cannot write the transfer
    // twice.
    if (QrTbLanc.state() != TableRecord::State::Insert)
        return;
    const Field caixa = QrTbLanc.field(QStringLiteral("COD_CAIXA"));
    const Field caixa2 = QrTbLanc2.field(QStringLiteral("COD_CAIXA"));
    if (caixa.isNull()) {
        recusa(QStringLiteral("Informe o Caixa"), ui_->CbCaixa);
        return;
    }
    if (caixa2.isNull()) {
        recusa(QStringLiteral("Informe o Caixa"), ui_->CbCaixa2);
        return;
    }
    if (QrTbLanc.field(QStringLiteral("DTACONTA")).isNull()) {
        recusa(QStringLiteral("Informe a Data"), ui_->EdData);
        return;
    }
    if (QrTbLanc.field(QStringLiteral("HISTORICO")).asString().trimmed().isEmpty()) {
        recusa(QStringLiteral("Informe o Histórico"), ui_->EdHistorico);
        return;
    }
    if (!(QrTbLanc.field(QStringLiteral("VLRSAIDA")).asCurrency() > Currency())) {
        recusa(QStringLiteral("Informe a Receita"), ui_->EdValor);
        return;
    }
    // The same register is accepted when COD_ORI differs: register 3 to register 3 is refused with
    // COD_ORI 1 on both rows, but passes with 1 and 2.
    if (caixa.asInteger() == caixa2.asInteger() &&
        QrTbLanc.field(QStringLiteral("COD_ORI")).value() == QrTbLanc2.field(QStringLiteral("COD_ORI")).value()) {
        recusa(QStringLiteral("A conta ou Origem de destino deve ser diferente"), ui_->CbCaixa);
        return;
    }
    const auto origem = copia(QrTbLanc);
    const auto destino = copia(QrTbLanc2);
    try {
        WriteTransaction t;
        QrTbLanc.post();
        // Shared columns are copied after the source is posted, so the destination takes them as
        // they stand in the posted row. COD_CAIXA, COD_ORI and ID_PLANOCONTAS are not copied and
        // keep the destination's own values.
        for (const char* c : {"COD_USU", "Dthora", "DTACONTA", "COD_TMOV", "HISTORICO", "NRODOCUMENTO"})
            QrTbLanc2.setField(QLatin1String(c), QrTbLanc.field(QLatin1String(c)).value());
        // The exit becomes the entry: 150.00 in VLRSAIDA of the source is 150.00 in VLRENTRADA of
        // the destination.
        QrTbLanc2.setField(QStringLiteral("VLRENTRADA"), QrTbLanc.field(QStringLiteral("VLRSAIDA")).value());
        QrTbLanc2.setField(QStringLiteral("Obs"), QrTbLanc.field(QStringLiteral("Obs")).value());
        QrTbLanc2.post();
        t.commit();
    } catch (...) {
        // nothing was written: both rows are new again, as the user left them
        restaura(QrTbLanc, origem);
        restaura(QrTbLanc2, destino);
        // Rethrowing reports the failure to the caller and skips close(), so the form is not
        // closed by this path.
        throw;
    }
    close();
}

void TFrMovTransferencia::BuFecharClick()
{
    QrTbLanc.cancel();
    close();
}
