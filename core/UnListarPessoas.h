#pragma once
// The people list: the clients and suppliers whose name contains a text, from
// which a person is opened in the register or a new one begun.

#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrListaPessoas;
}

class TFrListaPessoas : public Form {
    Q_OBJECT
public:
    explicit TFrListaPessoas(QWidget* parent = nullptr);
    ~TFrListaPessoas() override;

    // set by the main window ("1"); the list shows every person all the same
    QString IdCategoria;
    // the grid column of the last sort (-1: none) and whether it was ascending
    int OldColumn = -1;

    Query QrLista;
    MemTable CdLista;

    void BuLocalizarClick();
    void BuNovoClick();
    void BuEditarClick();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);
    void BuFecharClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void fecharLista();
    void abrirCliente(int codigo, bool novo);
    void localizarCodigo(int codigo);

    std::unique_ptr<Ui::TFrListaPessoas> ui_;
    bool aberta_ = false;          // the list holds the rows of a search
    bool ultimaAscendente_ = false;
};
