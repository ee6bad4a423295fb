#pragma once
// The editing cycle that the registers of a code and a description share:
// entering the code proposes the next one, leaving it opens that row or begins
// a new one, a delete passes the in-use check and the confirmation, and F3
// looks the code up in the same table.

#include <QString>

class QLineEdit;
class QPushButton;
class TableRecord;
struct TabelaCodigo;

class CicloCadastro {
public:
    CicloCadastro(QLineEdit* codigo, QPushButton* incluir, QPushButton* excluir)
        : codigo_(codigo), incluir_(incluir), excluir_(excluir) {}

    // Entering the code: drops any unsaved row and proposes the greatest code + 1.
    void propor(TableRecord& registro, const TabelaCodigo& tabela);

    enum class Linha { Nenhuma, Nova, Existente };
    // Leaving the code: opens that row for editing ("&Alterar") or begins a new
    // row with the code ("&Incluir"); Nenhuma for no code or a code the table
    // refuses (the user is told and the focus returns to the code).
    Linha abrir(TableRecord& registro, const TabelaCodigo& tabela);

    // Deletes the row being edited unless something still uses it, after
    // ConfirmaExclusao; true when it was deleted.
    bool excluir(TableRecord& registro, const TabelaCodigo& tabela);

    // The lookup form on the same table; puts its code into the code field and
    // returns whether one was chosen.
    bool localizar(const TabelaCodigo& tabela, const QString& quemChamou);

private:
    QLineEdit* codigo_;
    QPushButton* incluir_;
    QPushButton* excluir_;
};
