#pragma once
// The register of the situations of cheques, titles and issued cheques (table
// SitCheque) with the three flags that decide how a situation counts, and the
// list of every situation under the editing fields.

#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/Form.h"
#include "core/CicloCadastro.h"

#include <memory>

namespace Ui {
class TFrCadSituacao;
}
class ComboLink;
struct TabelaCodigo;

class TFrCadSituacao : public Form {
    Q_OBJECT
public:
    explicit TFrCadSituacao(QWidget* parent = nullptr);
    ~TFrCadSituacao() override;

    QString Tabela;
    QString Codigo;
    QString Descricao;

    TableRecord QrTbSituacao;
    Query QrListaSitContas;
    MemTable CdLista;

    void FormCreate();
    void ListarContas();
    void EdCodEnter();
    void EdCodExit();
    void BuIncluirClick();
    void BuNovoClick();
    void BuExcluirClick();
    void BuCancelarClick();
    void BuSairClick();
    void DBGrid1DblClick();
    void LocalizarClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void Ganchos();

    std::unique_ptr<Ui::TFrCadSituacao> ui_;
    const TabelaCodigo* tabela_ = nullptr;
    DataSource fonte_;
    CicloCadastro* ciclo_;
};
