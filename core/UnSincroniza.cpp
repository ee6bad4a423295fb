/*
 * Exports cheques to an XML file and imports them from one. For the export, a search fills
 * CdListaCheques, whose visible columns feed the grid and whose hidden ones complete the fields of
 * the file. For the import, a file is read and checked into pacote_, which is what gets imported;
 * CdArquivo is only its copy for display. Whether the export and import buttons are enabled
 * depends on these two stores, and importando_ keeps the form from closing or starting a second
 * import while one runs.
 */
#include "core/UnSincroniza.h"

#include "base/AppPaths.h"
#include "base/ArquivoSeguro.h"
#include "base/Clock.h"
#include "base/db/DbError.h"
#include "base/db/MemTableModel.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/ProgressoQt.h"
#include "core/IntercambioCheques.h"
#include "core/RotData.h"
#include "core/UnDm.h"
#include "ui_UnSincroniza.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>

namespace {

const QString SecaoExportar = QStringLiteral("Exportar");
const QString SecaoImportar = QStringLiteral("Importar");
const QString MascaraData = QStringLiteral("99/99/9999");

// the seven columns of both grids, in their order
struct ColunaGrade {
    const char* nome;
    const char* titulo;
    ColType tipo;
    int largura;
    const char* formato;
};
const ColunaGrade Grade[] = {
    {"Nome", "Titular", ColType::String, 34, ""},
    {"Cheque", "Cheque", ColType::String, 8, ""},
    {"DESC_SIT", "Situação", ColType::String, 16, ""},
    {"Emissao", "Emissão", ColType::DateTime, 14, "dd/mm/yyyy"},
    {"Vencimento", "Vencimento", ColType::DateTime, 14, "dd/mm/yyyy"},
    {"Valor", "Valor", ColType::Money, 16, "R$ ,0.00"},
    {"NomeCliente", "Nome do Cliente", ColType::String, 30, ""},
};

// Serves only the hidden columns: a field that is already in the grid keeps the type given in
// Grade, so a grid date stays DateTime while a hidden one becomes String.
ColType tipoColuna(PacoteCheques::Tipo t)
{
    switch (t) {
    case PacoteCheques::Tipo::Inteiro:
    case PacoteCheques::Tipo::Autoinc: return ColType::Integer;
    case PacoteCheques::Tipo::Dinheiro: return ColType::Money;
    // hidden dates keep their stored text: what the file takes, with no time zone read
    default: return ColType::String;
    }
}

// A text that gives no valid date counts as today; the search passes the typed texts along beside
// the dates.
QDate dataOuHoje(const QString& texto)
{
    const QDate d = TextoParaData(texto);
    return d.isValid() ? d : Clock::today();
}

} // namespace

TFrSincronizar::TFrSincronizar(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrSincronizar>())
{
    ui_->setupUi(this);
    ui_->MeDtEmiINI->setMask(MascaraData);
    ui_->MeDtEmiFIM->setMask(MascaraData);
    colunasGrade(CdArquivo);
    // Has to stay the last column: BuAbrirClick matches the columns before it to fields of the
    // file and writes the row's position in pacote_ into this one.
    CdArquivo.addColumn(QStringLiteral("Linha"), ColType::Integer);
    CdArquivo.column(CdArquivo.columnCount() - 1).visible = false;
    ui_->RzDBGrid1->setTable(&CdListaCheques);
    ui_->RzDBGrid2->setTable(&CdArquivo);

    Application::onClick(ui_->BuPesquisar, this, &TFrSincronizar::BuPesquisarClick);
    Application::onClick(ui_->BuExportar, this, &TFrSincronizar::BuExportarClick);
    Application::onClick(ui_->BuAbrir, this, &TFrSincronizar::BuAbrirClick);
    Application::onClick(ui_->BuImportar, this, &TFrSincronizar::BuImportarClick);
    connect(ui_->RzDBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { Application::guarded([this, c] { RzDBGrid1TitleClick(c); }); });
    connect(ui_->RzDBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { Application::guarded([this, c] { RzDBGrid2TitleClick(c); }); });
    Application::guarded([this] { FormCreate(); });
    installConventions();
}

TFrSincronizar::~TFrSincronizar() = default;

void TFrSincronizar::FormCreate()
{
    const QString pasta = AppPaths::programFolder();
    pastaDestino_ = DM->ArqIni.readString(SecaoExportar, QStringLiteral("destino"), pasta);
    ui_->EdLocal->setText(DM->ArqIni.readString(SecaoExportar, QStringLiteral("Local")));
    pastaOrigem_ = DM->ArqIni.readString(SecaoImportar, QStringLiteral("Origem"), pasta);
}

void TFrSincronizar::colunasGrade(MemTable& t)
{
    t.clearColumns();
    // Names and formats are plain ASCII, but the titles carry accents and are decoded as UTF-8;
    // read as Latin-1, "Situação" would come out garbled.
    for (const ColunaGrade& c : Grade)
        t.addColumn(QString::fromLatin1(c.nome), c.tipo, QString::fromUtf8(c.titulo), c.largura,
                    QString::fromLatin1(c.formato));
}

// Each showing starts empty, with both action buttons off until a search finds rows or a file with
// rows is accepted. The last folders and the text of EdLocal are kept.
void TFrSincronizar::FormShow()
{
    ui_->BuExportar->setEnabled(false);
    ui_->BuImportar->setEnabled(false);
    QrListaCheque.close();
    CdListaCheques.clear();
    ui_->RzDBGrid1->reload();
    listaAberta_ = false;
    fechaArquivo();
    ui_->EdNomeArquivo->clear();
    ui_->EdDados->clear();
    ui_->EdOrigem->clear();
    ui_->EdQuantidade->clear();
    ui_->ProgressBar1->setRange(0, 100);
    ui_->ProgressBar1->setValue(0);
    ui_->RzPageControl1->setCurrentIndex(0);
}

void TFrSincronizar::fechaArquivo()
{
    pacote_ = PacoteCheques::Pacote();
    CdArquivo.clear();
    ui_->RzDBGrid2->reload();
}

void TFrSincronizar::BuPesquisarClick()
{
    CdListaCheques.clear();
    // Stays false until the reload below has succeeded, so that after an error in between a title
    // click does not sort a half-built table.
    listaAberta_ = false;
    IntercambioCheques::Periodo p;
    p.todos = ui_->RbTodos->isChecked();
    p.textoInicio = ui_->MeDtEmiINI->editText();
    p.textoFim = ui_->MeDtEmiFIM->editText();
    p.inicio = dataOuHoje(p.textoInicio);
    p.fim = dataOuHoje(p.textoFim);
    IntercambioCheques::preparaConsulta(QrListaCheque, p, ui_->EdLocal->text());
    campos_ = IntercambioCheques::camposExportacao();
    // the grid's seven columns first, then every other field of the file, hidden
    colunasGrade(CdListaCheques);
    for (const PacoteCheques::Campo& c : campos_)
        if (CdListaCheques.columnIndex(c.nome) < 0) {
            CdListaCheques.addColumn(c.nome, tipoColuna(c.tipo));
            CdListaCheques.column(CdListaCheques.columnCount() - 1).visible = false;
        }
    CdListaCheques.reloadFrom(QrListaCheque);
    listaAberta_ = true;
    ui_->RzDBGrid1->reload();
    ui_->BuExportar->setEnabled(!CdListaCheques.isEmpty());
}

void TFrSincronizar::BuExportarClick()
{
    // The search runs again, so the file holds what the filter on screen finds now, in the order
    // of the query and not in one chosen by a title click.
    BuPesquisarClick();
    const QString pasta = Dialogs::folder(QStringLiteral("Pasta de Destino"), pastaDestino_);
    if (pasta.isEmpty())
        return;
    pastaDestino_ = pasta;
    DM->ArqIni.writeString(SecaoExportar, QStringLiteral("destino"), pasta);
    DM->ArqIni.writeString(SecaoExportar, QStringLiteral("Local"), ui_->EdLocal->text());
    const QString nome = IntercambioCheques::nomeArquivo(pasta, Clock::today());
    ui_->EdLocal->setText(nome);
    const QString arquivo = nome + QStringLiteral(".xml");

    // Leads from a field's position in the file to its column in the table; the two can differ
    // because the grid's columns come first. If field 0 of the file sits in column 9, mapa[0] is 9
    // and the callback asked for (r, 0) reads column 9. No entry is negative, as the search added
    // each field that the grid lacked.
    std::vector<int> mapa;
    for (const PacoteCheques::Campo& c : campos_)
        mapa.push_back(CdListaCheques.columnIndex(c.nome));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PacoteCheques::escrever(
        campos_, CdListaCheques.rowCount(),
        [this, &mapa](int r, int c) { return CdListaCheques.value(r, mapa[size_t(c)]); }, buffer);
    buffer.close();
    const ArquivoSeguro::Resultado r = ArquivoSeguro::gravar(arquivo, bytes);
    if (!r) {
        Dialogs::showError(r.mensagem());
        return;
    }
    Dialogs::showMessage(IntercambioCheques::MsgExportados(CdListaCheques.rowCount(), arquivo));
}

void TFrSincronizar::BuAbrirClick()
{
    // The previous file is dropped before the dialog opens, so a cancelled choice or a refused
    // file leaves no rows and the import button off, instead of old rows under a new name.
    fechaArquivo();
    ui_->EdNomeArquivo->clear();
    ui_->EdOrigem->clear();
    ui_->EdDados->clear();
    ui_->EdQuantidade->clear();
    ui_->BuImportar->setEnabled(false);
    const QString arquivo = Dialogs::openFile(QStringLiteral("Localizar Arquivo"), pastaOrigem_,
                                              QStringLiteral("XML (*.xml)"));
    if (arquivo.isEmpty())
        return;
    ui_->EdNomeArquivo->setText(arquivo);
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        Dialogs::showError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2.").arg(arquivo, f.errorString()));
        return;
    }
    PacoteCheques::Leitura l = PacoteCheques::ler(f.readAll());
    f.close();
    // The folder is remembered once the file has been read, even when its content is refused
    // below.
    pastaOrigem_ = QFileInfo(arquivo).absolutePath();
    DM->ArqIni.writeString(SecaoImportar, QStringLiteral("Origem"), pastaOrigem_);
    // verificar sees only a package that could be parsed, and pacote_ is filled only when both
    // stages pass.
    QString erro = l.ok ? IntercambioCheques::verificar(l.pacote) : l.erro;
    if (!erro.isEmpty()) {
        Dialogs::showError(QStringLiteral("O arquivo \"%1\" não pode ser importado.\n\n%2").arg(arquivo, erro));
        return;
    }
    pacote_ = std::move(l.pacote);
    std::vector<int> mapa;
    // A grid column that the file lacks gets a negative index, and its cells are left unset.
    for (int c = 0; c < CdArquivo.columnCount() - 1; ++c)
        mapa.push_back(pacote_.indice(CdArquivo.column(c).name));
    for (size_t r = 0; r < pacote_.linhas.size(); ++r) {
        const int i = CdArquivo.appendRow();
        for (size_t c = 0; c < mapa.size(); ++c)
            if (mapa[c] >= 0) {
                const QVariant& v = pacote_.linhas[r][size_t(mapa[c])];
                // Money cells are converted to Currency and the others copied as read; a null
                // stays null instead of being turned into an amount.
                CdArquivo.setValue(i, int(c), CdArquivo.column(int(c)).type == ColType::Money && !v.isNull()
                                                  ? Currency::fromVariant(v).toVariant()
                                                  : v);
            }
        // mapa has one entry for each column but the last, so its size is the index of Linha: 7
        // after the grid's columns 0 to 6. The stored number moves with the row when the table is
        // sorted.
        CdArquivo.setValue(i, int(mapa.size()), qint64(r));
    }
    ui_->RzDBGrid2->reload();
    if (!pacote_.linhas.empty()) {
        ui_->BuImportar->setEnabled(true);
        // Both boxes are filled from the first row alone; a field absent from the file gives an
        // empty text.
        const int local = pacote_.indice(QStringLiteral("NomeLocal"));
        const int dados = pacote_.indice(QStringLiteral("OrigemDados"));
        ui_->EdOrigem->setText(local >= 0 ? pacote_.linhas[0][size_t(local)].toString() : QString());
        ui_->EdDados->setText(dados >= 0 ? pacote_.linhas[0][size_t(dados)].toString() : QString());
        ui_->EdQuantidade->setText(QString::number(pacote_.linhas.size()));
    }
}

// Switching off applies to the whole group, but switching on goes by the data: the loop enables
// export and import too, and the lines after it turn them off again when there is no list or no
// package.
void TFrSincronizar::habilita(bool sim)
{
    for (QWidget* w : {static_cast<QWidget*>(ui_->BuPesquisar), static_cast<QWidget*>(ui_->BuExportar),
                       static_cast<QWidget*>(ui_->BuAbrir), static_cast<QWidget*>(ui_->BuImportar),
                       static_cast<QWidget*>(ui_->RgTodos), static_cast<QWidget*>(ui_->MeDtEmiINI),
                       static_cast<QWidget*>(ui_->MeDtEmiFIM)})
        w->setEnabled(sim);
    if (sim) {
        ui_->BuExportar->setEnabled(listaAberta_ && !CdListaCheques.isEmpty());
        ui_->BuImportar->setEnabled(!pacote_.linhas.empty());
    }
}

void TFrSincronizar::BuImportarClick()
{
    if (importando_)
        return;
    if (pacote_.linhas.empty()) {
        Dialogs::showMessage(IntercambioCheques::MsgSemCheques());
        return;
    }
    ui_->ProgressBar1->setRange(0, int(pacote_.linhas.size()));
    ui_->ProgressBar1->setValue(0);
    ui_->ProgressBar1->setVisible(true);
    importando_ = true;
    habilita(false);
    IntercambioCheques::Resultado r;
    QString erro;
    try {
        ProgressoQt progresso(ui_->ProgressBar1);
        // The commit comes after importar has returned, so either of the errors caught below
        // leaves the transaction uncommitted; erro then carries the text out of the block, and an
        // empty erro means success.
        WriteTransaction t;
        r = IntercambioCheques::importar(t, pacote_, ui_->EdOrigem->text(), progresso);
        t.commit();
        progresso.fim();
    } catch (const IntercambioCheques::ErroImportacao& e) {
        erro = e.mensagem();
    } catch (const DbError& e) {
        erro = e.message() + QStringLiteral("\n\nNada foi importado.");
    }
    importando_ = false;
    habilita(true);
    if (!erro.isEmpty()) {
        ui_->ProgressBar1->setValue(0);
        Dialogs::showError(erro);
        return;
    }
    ui_->ProgressBar1->setValue(ui_->ProgressBar1->maximum());
    Dialogs::showMessage(IntercambioCheques::MsgResumo(r));
}

void TFrSincronizar::RzDBGrid1TitleClick(int coluna)
{
    if (!listaAberta_)
        return;
    // The clicked section is first turned into a column number of the table, which also has hidden
    // columns.
    CdListaCheques.sort({{ui_->RzDBGrid1->memModel()->tableColumn(coluna), false}});
    ui_->RzDBGrid1->reload();
}

void TFrSincronizar::RzDBGrid2TitleClick(int coluna)
{
    if (pacote_.linhas.empty())
        return;
    // Only the display copy is reordered; pacote_ keeps the order of the file, and the import
    // reads from there.
    CdArquivo.sort({{ui_->RzDBGrid2->memModel()->tableColumn(coluna), false}});
    ui_->RzDBGrid2->reload();
}

void TFrSincronizar::closeEvent(QCloseEvent* event)
{
    if (importando_) {
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

// A dialog can also end without its close button: Esc reaches done() through reject(), so the
// check made in closeEvent is needed here as well.
void TFrSincronizar::done(int result)
{
    if (importando_)
        return;
    Form::done(result);
}
