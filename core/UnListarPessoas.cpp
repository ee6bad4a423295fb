/*
 * Searches the client table by part of a name and opens the chosen client, or a new one, in
 * TFrCliente. BuLocalizarClick copies the query's rows into CdLista, the table behind the grid;
 * after the register closes, localizarCodigo runs the search again and selects the client. aberta_
 * is true only while CdLista holds a search, and editing and sorting do nothing without it.
 */
#include "core/UnListarPessoas.h"

#include "base/db/MemTableModel.h"
#include "base/ui/Application.h"
#include "base/ui/DbGrid.h"
#include "base/ui/FormRegistry.h"
#include "core/UnCliente.h"
#include "ui_UnListarPessoas.h"

#include <QHeaderView>
#include <QPushButton>

TFrListaPessoas::TFrListaPessoas(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrListaPessoas>())
{
    ui_->setupUi(this);
    CdLista.addColumn(QStringLiteral("COD_CLI"), ColType::Integer, QStringLiteral("Id"), 6);
    CdLista.addColumn(QStringLiteral("nome"), ColType::String, QStringLiteral("Nome"), 32);
    CdLista.addColumn(QStringLiteral("endereco"), ColType::String, QStringLiteral("Endereço"), 24);
    CdLista.addColumn(QStringLiteral("cidade"), ColType::String, QStringLiteral("Cidade"), 16);
    ui_->DBGrid1->setTable(&CdLista);
    // Without clickable sections the header emits no sectionClicked, on which the sorting depends.
    ui_->DBGrid1->horizontalHeader()->setSectionsClickable(true);

    Application::onClick(ui_->BuLocalizar, this, &TFrListaPessoas::BuLocalizarClick);
    Application::onClick(ui_->BuNovo, this, &TFrListaPessoas::BuNovoClick);
    Application::onClick(ui_->BuEditar, this, &TFrListaPessoas::BuEditarClick);
    Application::onClick(ui_->BuFechar, this, &TFrListaPessoas::BuFecharClick);
    Application::connectGuarded(ui_->DBGrid1, &QAbstractItemView::doubleClicked, this, &TFrListaPessoas::DBGrid1DblClick);
    connect(ui_->DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { Application::guarded([this, c] { DBGrid1TitleClick(c); }); });
    installConventions();
}

TFrListaPessoas::~TFrListaPessoas() = default;

// Empties query, table, grid and count together so that they agree; BuEditar is not touched here.
void TFrListaPessoas::fecharLista()
{
    QrLista.close();
    CdLista.clear();
    aberta_ = false;
    ui_->DBGrid1->reload();
    ui_->EdRegistros->clear();
}

void TFrListaPessoas::FormShow()
{
    fecharLista();
    ui_->EdDescricao->clear();
    ui_->BuEditar->setEnabled(false);
    ui_->EdDescricao->setFocus();
}

void TFrListaPessoas::FormClose()
{
    fecharLista();
}

void TFrListaPessoas::BuLocalizarClick()
{
    ui_->BuEditar->setEnabled(false);
    // New rows come ordered by name, so the first title click after a search sorts ascending
    // again.
    OldColumn = -1;
    fecharLista();
    QString sql = QStringLiteral(" SELECT cod_cli AS COD_CLI, nome, endereco, cidade FROM Cliente ");
    const QString filtro = ui_->EdDescricao->text();
    QrLista.clearParams();
    if (!filtro.trimmed().isEmpty()) {
        sql += QStringLiteral(" WHERE nome LIKE :nome ");
        QrLista.setParam(QStringLiteral("nome"), QStringLiteral("%") + filtro + QStringLiteral("%"));
    }
    sql += QStringLiteral(" ORDER BY nome ");
    QrLista.setSql(sql);
    CdLista.reloadFrom(QrLista);
    aberta_ = true;
    ui_->DBGrid1->reload();
    ui_->EdRegistros->setText(QString::number(CdLista.count()));
    ui_->BuEditar->setEnabled(!CdLista.isEmpty());
}

// The filter text still applies, so a client whose new name does not match it is not found, and
// locate's negative result then leaves the selection alone.
void TFrListaPessoas::localizarCodigo(int codigo)
{
    BuLocalizarClick();
    const int linha = CdLista.locate(QStringLiteral("COD_CLI"), codigo);
    if (linha >= 0)
        ui_->DBGrid1->setCurrentRecord(linha);
    ui_->DBGrid1->setFocus();
}

// Tag carries the code both ways: codigo goes in, 0 for a new client, and a Tag above 0 after
// closing is the new client's code to select. If it is still 0 the list stays as it was.
void TFrListaPessoas::abrirCliente(int codigo, bool novo)
{
    TFrCliente& f = Forms::get<TFrCliente>();
    f.Tag = codigo;
    f.QuemChamou = QStringLiteral("LISTA");
    Forms::showModal(f);
    if (!novo)
        localizarCodigo(codigo);
    else if (f.Tag > 0)
        localizarCodigo(f.Tag);
}

void TFrListaPessoas::BuEditarClick()
{
    if (!aberta_)
        return;
    const int linha = ui_->DBGrid1->currentRecord();
    if (linha < 0 || CdLista.field(linha, QStringLiteral("COD_CLI")).isNull())
        return;
    abrirCliente(CdLista.field(linha, QStringLiteral("COD_CLI")).asInteger(), false);
}

void TFrListaPessoas::BuNovoClick()
{
    abrirCliente(0, true);
}

void TFrListaPessoas::DBGrid1DblClick()
{
    if (ui_->BuEditar->isEnabled())
        BuEditarClick();
}

void TFrListaPessoas::DBGrid1TitleClick(int column)
{
    if (!aberta_)
        return;
    // descending when the same column was last sorted ascending
    const bool descendente = column == OldColumn && ultimaAscendente_;
    // The click gives the grid's column, while sort wants the table's.
    const int coluna = ui_->DBGrid1->memModel()->tableColumn(column);
    CdLista.sort({{coluna, descendente}});
    // Clicks on one title alternate through these two fields: the first sorts ascending and sets
    // ultimaAscendente_, the second descending and clears it, the third ascending again.
    OldColumn = column;
    ultimaAscendente_ = !descendente;
    ui_->DBGrid1->reload();
}

void TFrListaPessoas::BuFecharClick()
{
    close();
}
