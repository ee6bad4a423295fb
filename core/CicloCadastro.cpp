#include "core/CicloCadastro.h"

#include "base/db/TableRecord.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FocusHandlers.h"
#include "base/ui/FormRegistry.h"
#include "core/Mensagem.h"
#include "core/RegistroEmUso.h"
#include "core/TabelasCodigo.h"
#include "core/UnDm.h"
#include "core/UnPesquisa.h"

#include <QLineEdit>
#include <QPushButton>

void CicloCadastro::propor(TableRecord& registro, const TabelaCodigo& tabela)
{
    registro.cancel();
    registro.close();
    incluir_->setText(QStringLiteral("&Incluir"));
    incluir_->setEnabled(false);
    excluir_->setEnabled(false);
    codigo_->setText(QString::number(TabelasCodigo::ProximoCodigo(DM->QrAux, tabela)));
    codigo_->selectAll();
}

CicloCadastro::Linha CicloCadastro::abrir(TableRecord& registro, const TabelaCodigo& tabela)
{
    const QString codigo = codigo_->text();
    if (codigo.trimmed().isEmpty())
        return Linha::Nenhuma;
    if (!TabelasCodigo::CodigoValido(tabela, codigo)) {
        Dialogs::showMessage(TabelasCodigo::MsgCodigoInvalido(codigo));
        FocusHandlers::returnFocus(codigo_);
        return Linha::Nenhuma;
    }
    const QString coluna = QLatin1String(tabela.codigo);
    const QVariant valor = TabelasCodigo::valorCodigo(tabela, codigo);
    registro.close();
    registro.open(QStringLiteral("WHERE ") + coluna + QStringLiteral(" = :valor "), {{QStringLiteral("valor"), valor}});
    incluir_->setEnabled(true);
    if (registro.isEmpty()) {
        registro.append();
        registro.setField(coluna, valor);
        incluir_->setText(QStringLiteral("&Incluir"));
        excluir_->setEnabled(false);
        return Linha::Nova;
    }
    registro.edit();
    incluir_->setText(QStringLiteral("&Alterar"));
    excluir_->setEnabled(true);
    return Linha::Existente;
}

bool CicloCadastro::excluir(TableRecord& registro, const TabelaCodigo& tabela)
{
    if (registro.state() != TableRecord::State::Edit)
        return false;
    const QString nome = QLatin1String(tabela.tabela);
    const QStringList usos =
        RegistroEmUso::usos(DM->QrAux, nome, registro.field(QLatin1String(tabela.codigo)).value());
    if (!usos.isEmpty()) {
        Dialogs::showMessage(RegistroEmUso::MsgEmUso(nome, usos));
        return false;
    }
    if (!ConfirmaExclusao())
        return false;
    registro.remove();
    codigo_->setFocus();
    return true;
}

bool CicloCadastro::localizar(const TabelaCodigo& tabela, const QString& quemChamou)
{
    TFrPesquisa& p = Forms::get<TFrPesquisa>();
    p.Tabela = QLatin1String(tabela.tabela);
    p.Chave = QLatin1String(tabela.codigo);
    p.Nome = QLatin1String(tabela.descricao);
    p.QuemChamou = quemChamou;
    Forms::showModal(p);
    codigo_->setText(p.CodRetorno);
    return !p.CodRetorno.isEmpty();
}
