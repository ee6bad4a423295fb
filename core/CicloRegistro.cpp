/*
 * Runs the save, delete and cancel of one record that a form edits through a data source. salvar()
 * commits the pending edits, then branches on the record's state, while excluir() accepts a loaded
 * record only. valido() runs the hooks and the required fields in a fixed order, and the first
 * failure stops the work with the form still open. The form, data source and record are plain
 * pointers that this class does not own, so they must outlive its use.
 */
#include "core/CicloRegistro.h"

#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/Dialogs.h"
#include "base/ui/Form.h"
#include "core/Mensagem.h"
#include "core/RegistroEmUso.h"
#include "core/UnDm.h"

#include <QWidget>

CicloRegistro::CicloRegistro(Form* form, DataSource* fonte, TableRecord* registro)
    : form_(form), fonte_(fonte), r_(registro)
{
}

bool CicloRegistro::recusa(const QString& texto, QWidget* foco)
{
    Dialogs::showMessage(texto);
    foco->setFocus();
    return false;
}

bool CicloRegistro::preenchidos(const TableRecord& r, const Obrigatorios& tabela, bool novo)
{
    for (const Obrigatorio& o : tabela) {
        if ((o.soNovo && !novo) || (o.quando && !o.quando()))
            continue;
        const Field f = r.field(o.campo);
        // Null is missing in every mode. A value of two blanks passes Nulo and Vazio but is
        // missing under Branco.
        bool falta = f.isNull();
        if (!falta && o.falta == Obrigatorio::Falta::Vazio)
            falta = f.asString().isEmpty();
        else if (!falta && o.falta == Obrigatorio::Falta::Branco)
            falta = f.asString().trimmed().isEmpty();
        if (falta)
            return recusa(o.mensagem, o.foco);
    }
    return true;
}

bool CicloRegistro::valido(bool novo)
{
    if (ganchos.validarPrimeiro && !ganchos.validarPrimeiro())
        return false;
    if (!preenchidos(*r_, obrigatorios, novo))
        return false;
    if (ganchos.validar && !ganchos.validar())
        return false;
    return !novo || !ganchos.validarNovo || ganchos.validarNovo();
}

void CicloRegistro::recusou()
{
    if (focoAoRecusar)
        focoAoRecusar->setFocus();
}

void CicloRegistro::salvar()
{
    if (!fonte_->commitEdits())
        return;
    const TableRecord::State estado = r_->state();
    if (estado == TableRecord::State::Edit) {
        // The checks of a changed record run once, here or after the question, as
        // validarAntesDaPergunta says.
        if (validarAntesDaPergunta && !valido(false))
            return;
        if (ganchos.alterado && !ganchos.alterado()) {
            form_->close();
            return;
        }
        if (!ConfirmaAlteracao()) {
            recusou();
            return;
        }
        if (!validarAntesDaPergunta && !valido(false))
            return;
        if (ganchos.antesDeAlterar)
            ganchos.antesDeAlterar();
        r_->post();
        form_->close();
        return;
    }
    if (estado != TableRecord::State::Insert) {
        if (fecharSemRegistro)
            form_->close();
        return;
    }
    if (!valido(true))
        return;
    if (ganchos.gravarNovo) {
        // This hook replaces the post, so it must store the record itself; false keeps the form
        // open.
        if (!ganchos.gravarNovo())
            return;
    } else {
        r_->post();
    }
    form_->close();
}

bool CicloRegistro::excluir()
{
    if (r_->state() != TableRecord::State::Edit)
        return false;
    if (ganchos.podeExcluir && !ganchos.podeExcluir())
        return false;
    if (!tabelaEmUso.isEmpty()) {
        // The check borrows the shared query DM->QrAux, so no caller may be reading from it.
        const QStringList usos = RegistroEmUso::usos(DM->QrAux, tabelaEmUso, r_->field(r_->keyColumn()).value());
        if (!usos.isEmpty()) {
            Dialogs::showMessage(RegistroEmUso::MsgEmUso(tabelaEmUso, usos));
            return false;
        }
    }
    if (!ConfirmaExclusao()) {
        recusou();
        return false;
    }
    r_->remove();
    form_->close();
    return true;
}

void CicloRegistro::cancelar()
{
    r_->cancel();
    form_->close();
}
