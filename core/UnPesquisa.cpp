#include "core/UnPesquisa.h"

#include "base/db/DbError.h"
#include "base/db/MemTableModel.h"
#include "base/ui/Application.h"
#include "core/TabelasCodigo.h"
#include "core/UnDm.h"
#include "ui_UnPesquisa.h"

#include <QKeyEvent>

TFrPesquisa::TFrPesquisa(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrPesquisa>())
{
    ui_->setupUi(this);
    ui_->GrResultado->setTable(&lista_);
    installConventions();

    FocusHandlers& h = focusHandlers();
    h.onEnter(ui_->EdPesqNome, [this] { EdPesqNomeEnter(); });
    h.onEnter(ui_->GrResultado, [this] { GrResultadoEnter(); });

    connect(ui_->EdPesqNome, &QLineEdit::textEdited, this,
            [this](const QString& t) { Application::guarded([&] { EdPesqNomeChange(t); }); });
    Application::onClick(ui_->BuOk, this, &TFrPesquisa::BuOkClick);
    Application::onClick(ui_->BuAtualizar, this, &TFrPesquisa::BuAtualizarClick);
    Application::onClick(ui_->BuCancelar, this, &TFrPesquisa::BuCancelarClick);
    Application::connectGuarded(ui_->GrResultado, &QAbstractItemView::doubleClicked, this, &TFrPesquisa::BuOkClick);
    ui_->GrResultado->installEventFilter(this);
}

TFrPesquisa::~TFrPesquisa() = default;

void TFrPesquisa::limpaLista()
{
    lista_.clear();
    ui_->GrResultado->reload();
}

void TFrPesquisa::FormShow()
{
    CodRetorno.clear();
    // A closed query is what tells GrResultadoEnter to search afresh, perhaps in another table.
    DM->QrPesquisaGeral.close();
    limpaLista();
    ui_->EdPesqNome->clear();
    ui_->EdPesqNome->setFocus();
}

void TFrPesquisa::Atualizar()
{
    Query& q = DM->QrPesquisaGeral;
    q.close();
    q.clearSql();
    limpaLista();
    // Table and column names cannot be bound as parameters, so they are joined into the statement
    // only from the entry found here.
    const TabelaCodigo* t = TabelasCodigo::pesquisa(Tabela, Chave, Nome);
    if (!t)
        throw DbError(TabelasCodigo::MsgNaoPermitida(Tabela));
    const QString chave = QLatin1String(t->codigo);
    const QString nome = QLatin1String(t->descricao);
    q.addLine(QStringLiteral(" Select ") + chave + QStringLiteral(" as Cod "));
    q.addLine(QStringLiteral(" , ") + nome + QStringLiteral(" as Nome "));
    q.addLine(QStringLiteral(" from ") + QLatin1String(t->tabela));
    q.addLine(QStringLiteral(" where ") + nome + QStringLiteral(" like :p_nome "));
    q.addLine(QStringLiteral(" order by ") + nome);
    q.clearParams();
    // The trimmed text goes in as a bound value: " ANA " gives %ANA%, and an empty field gives %%,
    // which matches every name that is not null.
    q.setParam(QStringLiteral("p_nome"),
               QStringLiteral("%") + ui_->EdPesqNome->text().trimmed() + QStringLiteral("%"));
    // This also capitalises the aliases and the placeholder, while the code goes on asking for
    // Cod, Nome and p_nome.
    q.setSql(q.sql().toUpper());
    q.open();

    lista_.clearColumns();
    lista_.loadFrom(q);
    if (MemColumn* c = lista_.columnByName(QStringLiteral("Cod")))
        c->title = QStringLiteral("Código");
    if (MemColumn* c = lista_.columnByName(QStringLiteral("Nome")))
        c->title = QStringLiteral("Nome");
    ui_->GrResultado->reload();
    ui_->GrResultado->setColumnPixels(0, 47);
}

void TFrPesquisa::EdPesqNomeEnter()
{
    ui_->EdPesqNome->clear();
}

void TFrPesquisa::EdPesqNomeChange(const QString& text)
{
    // every typed letter becomes a capital
    const QString upper = text.toUpper();
    if (upper != text) {
        // setText moves the cursor to the end, which would disturb typing in the middle of a word.
        int pos = ui_->EdPesqNome->cursorPosition();
        ui_->EdPesqNome->setText(upper);
        ui_->EdPesqNome->setCursorPosition(pos);
    }
    Atualizar();
}

void TFrPesquisa::GrResultadoEnter()
{
    if (!DM->QrPesquisaGeral.isOpen())
        Atualizar();
    MostraNomeAtual();
}

void TFrPesquisa::MostraNomeAtual()
{
    int row = ui_->GrResultado->currentRecord();
    if (row >= 0)
        ui_->EdPesqNome->setText(lista_.value(row, QStringLiteral("Nome")).toString());
}

void TFrPesquisa::BuOkClick()
{
    // before any search has listed rows nothing is chosen
    int row = ui_->GrResultado->currentRecord();
    CodRetorno = row >= 0 ? lista_.value(row, QStringLiteral("Cod")).toString() : QString();
    accept();
}

void TFrPesquisa::BuCancelarClick()
{
    reject();
}

void TFrPesquisa::BuAtualizarClick()
{
    // The search must read the text before the focus moves, since entering the field clears it.
    Atualizar();
    ui_->EdPesqNome->setFocus();
}

bool TFrPesquisa::FormKeyDown(QWidget* focused, QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && focused == ui_->EdPesqNome) {
        reject();
        return true;
    }
    return false;
}

bool TFrPesquisa::eventFilter(QObject* watched, QEvent* event)
{
    // By the key's release the grid has already moved to the new row.
    if (watched == ui_->GrResultado && event->type() == QEvent::KeyRelease)
        MostraNomeAtual();
    return Form::eventFilter(watched, event);
}
