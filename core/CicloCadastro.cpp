/*
 * Runs a register form through its cycle: entering the code drops the pending row, leaving it
 * opens or begins one, and the buttons save or delete that row. The record's state links the
 * steps: sair() puts it in Edit or Insert, and salvar() and excluir() act on what they find. The
 * form must supply the table and the record first, since without them most steps return early.
 * Hooks run at fixed points, and some replace the default post, delete or close.
 */
#include "core/CicloCadastro.h"

#include "base/db/TableRecord.h"
#include "base/ui/Application.h"
#include "base/ui/DataSource.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FocusHandlers.h"
#include "base/ui/Form.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/PopupMenu.h"
#include "core/Mensagem.h"
#include "core/RegistroEmUso.h"
#include "core/TabelasCodigo.h"
#include "core/UnDm.h"
#include "core/UnPesquisa.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <cstdint>

CicloCadastro::CicloCadastro(Form* form, const Controles& controles) : QObject(form), form_(form), c_(controles)
{
    menu_ = new PopupMenu(form, QStringLiteral("PopupMenu1"));
    menu_->addItem(QStringLiteral("Localizar"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3),
                   [this] { localizar(); });
    menu_->attach(c_.codigo);
    form->focusHandlers().onEnter(c_.codigo, [this] { entrar(); });
    form->focusHandlers().onExit(c_.codigo, [this] { sair(); });
    // Buttons left null are skipped. The function is captured by value because the connection
    // outlives this constructor.
    auto clique = [this](QAbstractButton* b, std::function<void()> fn) {
        if (b)
            connect(b, &QAbstractButton::clicked, this, [fn] { Application::guarded(fn); });
    };
    clique(c_.salvar, [this] { salvar(); });
    clique(c_.excluir, [this] { excluir(); });
    clique(c_.localizar, [this] { localizar(); });
    clique(c_.cancelar, [this] { cancelar(); });
    clique(c_.fechar, [this] { form_->close(); });
}

QString CicloCadastro::MsgCodigoGrande(const QString& codigo)
{
    return QStringLiteral("O código \"%1\" é grande demais: informe um número de até %2.")
        .arg(codigo.trimmed())
        .arg(INT32_MAX);
}

void CicloCadastro::setTabela(const TabelaCodigo* tabela)
{
    tabela_ = tabela;
    // an integer code takes digits only, also when pasted (a paste with
    // anything else is refused whole)
    if (tabela_ && tabela_->codigoInteiro) {
        // A validator already on the field is kept, so calling this again for another integer
        // table does not pile up new ones.
        if (!c_.codigo->validator())
            c_.codigo->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), c_.codigo));
    } else if (const QValidator* v = c_.codigo->validator()) {
        // Taken off the field before it is deleted, because QLineEdit does not own its validator
        // and would be left pointing at freed memory.
        c_.codigo->setValidator(nullptr);
        delete v;
    }
}

void CicloCadastro::setFonte(DataSource* fonte)
{
    fonte_ = fonte;
}

void CicloCadastro::mostrar()
{
    // The record is asked for at each showing, as the function behind registro() may return
    // another one than last time.
    if (fonte_)
        fonte_->setRecord(registro());
}

void CicloCadastro::fechar()
{
    if (TableRecord* r = registro()) {
        r->cancel();
        r->close();
    }
    // the record is let go while the form is closed
    if (fonte_)
        fonte_->setRecord(nullptr);
}

// Puts the form in its waiting state: no open row, and saving and deleting disabled until sair()
// has a row. The proposed code is only text in the field, selected so that typing replaces it; no
// row is begun with it yet.
void CicloCadastro::propor(TableRecord& registro)
{
    registro.cancel();
    registro.close();
    if (!legendaFixa_)
        c_.salvar->setText(QStringLiteral("&Incluir"));
    c_.salvar->setEnabled(false);
    c_.excluir->setEnabled(false);
    if (propor_ && tabela_) {
        c_.codigo->setText(QString::number(TabelasCodigo::ProximoCodigo(DM->QrAux, *tabela_)));
        c_.codigo->selectAll();
    }
}

void CicloCadastro::entrar()
{
    // The hook runs before the row is cancelled, so a pending row is still there while it works.
    if (ganchos.aoEntrar)
        ganchos.aoEntrar();
    if (TableRecord* r = registro())
        propor(*r);
}

// Needs tabela_ set, which sair() checks first. On refusal the user is told and the focus goes
// back to the code.
bool CicloCadastro::codigoAceito(const QString& texto)
{
    if (!TabelasCodigo::CodigoValido(*tabela_, texto)) {
        Dialogs::showMessage(TabelasCodigo::MsgCodigoInvalido(texto));
        FocusHandlers::returnFocus(c_.codigo);
        return false;
    }
    if (tabela_->codigoInteiro) {
        // Compared in 64 bits so that a number just past the column's range is seen as such:
        // 2147483648 is refused, 2147483647 passes.
        const qint64 n = TabelasCodigo::valorCodigo(*tabela_, texto).toLongLong();
        if (n > INT32_MAX || n < INT32_MIN) {
            Dialogs::showMessage(MsgCodigoGrande(texto));
            FocusHandlers::returnFocus(c_.codigo);
            return false;
        }
    }
    return true;
}

// Text that is empty, not a number or out of range gives 0: " 12 " gives 12, "3000000000" gives 0.
qint64 CicloCadastro::codigo() const
{
    bool ok = false;
    const qint64 n = c_.codigo->text().trimmed().toLongLong(&ok);
    return ok && n >= INT32_MIN && n <= INT32_MAX ? n : 0;
}

// Nenhuma means no row was opened: there is no record or table, the code is blank, or it was
// refused.
CicloCadastro::Linha CicloCadastro::sair()
{
    TableRecord* r = registro();
    const QString texto = c_.codigo->text();
    if (!r || !tabela_ || texto.trimmed().isEmpty())
        return Linha::Nenhuma;
    if (!codigoAceito(texto))
        return Linha::Nenhuma;
    if (ganchos.antesDeAbrir)
        ganchos.antesDeAbrir();
    const QString coluna = QLatin1String(tabela_->codigo);
    // Read from the field again, not from texto, so a code rewritten by antesDeAbrir is the one
    // searched for.
    const QVariant valor = TabelasCodigo::valorCodigo(*tabela_, c_.codigo->text());
    r->close();
    r->open(QStringLiteral("WHERE ") + coluna + QStringLiteral(" = :valor "), {{QStringLiteral("valor"), valor}});
    c_.salvar->setEnabled(true);
    if (r->isEmpty()) {
        r->append();
        // The new row gets its code here, so the post stores it under the code that was typed.
        r->setField(coluna, valor);
        if (!legendaFixa_)
            c_.salvar->setText(QStringLiteral("&Incluir"));
        c_.excluir->setEnabled(false);
        if (ganchos.novaLinha)
            ganchos.novaLinha();
        return Linha::Nova;
    }
    r->edit();
    if (!legendaFixa_)
        c_.salvar->setText(QStringLiteral("&Alterar"));
    c_.excluir->setEnabled(true);
    if (ganchos.linhaExistente)
        ganchos.linhaExistente();
    return Linha::Existente;
}

void CicloCadastro::faltaPreencher(QWidget* foco)
{
    const QString texto = QStringLiteral("Falta preencher alguns campos!");
    if (avisoDialogo_)
        Dialogs::messageDlg(texto, Dlg::Warning, Dlg::Ok);
    else
        Dialogs::showMessage(texto);
    if (foco)
        foco->setFocus();
}

// An existing row needs the user's confirmation; a new one needs its required fields instead. With
// no row in Edit or Insert nothing is written and semGravar decides what follows. Past that
// branching r is never null.
void CicloCadastro::salvar()
{
    TableRecord* r = registro();
    // an amount or a date still being typed is written first
    if (fonte_ && !fonte_->commitEdits())
        return;
    const auto estado = r ? r->state() : TableRecord::State::Inactive;
    auto semGravar = [this] {
        if (ganchos.semGravar)
            ganchos.semGravar();
        else
            form_->close();
    };
    Linha linha;
    if (estado == TableRecord::State::Edit) {
        if (!ConfirmaAlteracao()) {
            semGravar();
            return;
        }
        linha = Linha::Existente;
        if (ganchos.antesDeGravar)
            ganchos.antesDeGravar();
    } else if (estado == TableRecord::State::Insert) {
        linha = Linha::Nova;
        if (ganchos.antesDeGravar)
            ganchos.antesDeGravar();
        // Checked after antesDeGravar, so values that hook copies into the row count as filled in.
        // Blanks alone count as empty.
        for (const Obrigatorio& o : obrigatorios_)
            if (r->field(o.campo).asString().trimmed().isEmpty()) {
                faltaPreencher(o.foco);
                return;
            }
    } else {
        semGravar();
        return;
    }
    if (ganchos.validar && !ganchos.validar())
        return;
    if (ganchos.gravar)
        ganchos.gravar();
    else
        r->post();
    // Set before aposGravar or the close, so the saved code is in place when the form ends.
    form_->CodRetorno = c_.codigo->text();
    if (ganchos.aposGravar)
        ganchos.aposGravar(linha);
    else
        form_->close();
}

bool CicloCadastro::excluir()
{
    TableRecord* r = registro();
    // A row still in Insert is not in the table yet, so there is nothing to delete.
    if (!r || !tabela_ || r->state() != TableRecord::State::Edit)
        return false;
    if (ganchos.podeExcluir && !ganchos.podeExcluir())
        return false;
    const QString nome = QLatin1String(tabela_->tabela);
    // The confirmation comes last, so the user is not asked about a delete that would then be
    // refused.
    const QStringList usos = RegistroEmUso::usos(DM->QrAux, nome, r->field(QLatin1String(tabela_->codigo)).value());
    if (!usos.isEmpty()) {
        Dialogs::showMessage(RegistroEmUso::MsgEmUso(nome, usos));
        return false;
    }
    if (!ConfirmaExclusao())
        return false;
    if (ganchos.remover)
        ganchos.remover();
    else
        r->remove();
    if (ganchos.aposExcluir)
        ganchos.aposExcluir();
    c_.codigo->setFocus();
    return true;
}

void CicloCadastro::cancelar()
{
    c_.codigo->setFocus();
    // entering the code drops the pending row, also when the code had the focus
    if (form_->focusHandlers().current() == c_.codigo)
        entrar();
}

bool CicloCadastro::localizar()
{
    if (!tabela_)
        return false;
    TFrPesquisa& p = Forms::get<TFrPesquisa>();
    p.Tabela = QLatin1String(tabela_->tabela);
    p.Chave = QLatin1String(tabela_->codigo);
    p.Nome = QLatin1String(tabela_->descricao);
    p.QuemChamou = quemChamou_;
    Forms::showModal(p);
    // The field takes the answer even when it is empty; in that case no row is loaded.
    c_.codigo->setText(p.CodRetorno);
    if (p.CodRetorno.isEmpty())
        return false;
    // Setting the text does not leave the field, so the exit step is called directly to load the
    // chosen row.
    sair();
    if (c_.descricao)
        c_.descricao->setFocus();
    return true;
}
