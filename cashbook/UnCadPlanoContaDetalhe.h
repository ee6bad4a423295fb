#pragma once
// One account of the chart of accounts: a new sub-account (Tag 0, with the
// parent's level and mask set by the opener) or an existing one (its key in Tag).

#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/Form.h"

#include <QStringList>
#include <memory>

class CicloRegistro;

namespace Ui {
class TFrCadPlanoContaDetalhe;
}

class TFrCadPlanoContaDetalhe : public Form {
    Q_OBJECT
public:
    explicit TFrCadPlanoContaDetalhe(QWidget* parent = nullptr);
    ~TFrCadPlanoContaDetalhe() override;

    QString Nivel;      // the level of a new account, as text
    QString Mascara;    // the parent's mask
    QString ContaMae;   // the parent's description and mask, shown

    TableRecord QrTbConta;

    void ListarConta();
    QString GerarProximaMascara();
    void BuOKClick();
    void BuExcluirClick();
    void BuFecharClick();

    static QString MsgMascaraExiste(const QString& mascara);
    static QString MsgTemSubContas();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    bool mascaraLivre();
    bool semSubContas();
    std::unique_ptr<CicloRegistro> ciclo_;
    std::unique_ptr<Ui::TFrCadPlanoContaDetalhe> ui_;
    DataSource fonte_;
};
