#pragma once
// The client limits: every client with his credit limit and how much of it his
// received cheques use; a client's limit is corrected in the client register
// and his cheques are looked at in the cheque search.

#include "base/db/Query.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrLimites;
}
class FormPesquisa;
class MemTable;

class TFrLimites : public Form {
    Q_OBJECT
public:
    explicit TFrLimites(QWidget* parent = nullptr);
    ~TFrLimites() override;

    Query QrListaCheque;
    MemTable& CdListaCheques();
    FormPesquisa& pesquisa() { return *pesquisa_; }

    // The statement of the list for these filters (parameters set on q).
    static void montarConsulta(Query& q, const QString& nome, int percentual);

    void AtualizarLista();
    void BuLocalizarClick();
    void BuEditarClick();
    void BuListarChequesClick();
    void BuExcelClick();
    void BuFecharClick();
    void DBGrid1DblClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    std::unique_ptr<Ui::TFrLimites> ui_;
    FormPesquisa* pesquisa_;
};
