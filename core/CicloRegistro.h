#pragma once
// Shared: the cycle of a form opened on one record by its id (a payable, a
// cash movement, an account of the chart), beside the code registers'
// CicloCadastro. OK commits the edits; a changed record asks "Confirma a
// alteração?" and posts, a new one posts after its checks; Excluir runs the
// in-use checks, asks and removes; Cancelar drops the edits; each closes the
// form. The required fields are a table; a form adds only hooks.

#include <QList>
#include <QString>
#include <functional>

class DataSource;
class Form;
class QWidget;
class TableRecord;

class CicloRegistro {
public:
    // A required field: the box's text and the control that gets the focus.
    struct Obrigatorio {
        enum class Falta { Nulo, Vazio, Branco };   // null; null or ""; null or blanks only
        QString campo;
        Falta falta;
        QString mensagem;
        QWidget* foco;
        bool soNovo = false;                  // checked on a new record only
        std::function<bool()> quando = {};    // checked only when this holds
    };
    using Obrigatorios = QList<Obrigatorio>;

    struct Ganchos {
        std::function<bool()> validarPrimeiro;   // before the table (false: stop, the user was told)
        std::function<bool()> validar;           // after the table
        std::function<bool()> validarNovo;       // after the table, a new record only
        std::function<bool()> alterado;          // a loaded record: false closes without asking
        std::function<void()> antesDeAlterar;    // last copies into a changed record
        std::function<bool()> gravarNovo;        // the save of a new record (default: post); true closes
        std::function<bool()> podeExcluir;       // besides the in-use check
    };

    CicloRegistro(Form* form, DataSource* fonte, TableRecord* registro);

    Obrigatorios obrigatorios;
    Ganchos ganchos;
    bool validarAntesDaPergunta = false;   // the checks of a changed record before "Confirma a alteração?"
    bool fecharSemRegistro = false;        // OK on a record neither new nor loaded closes the form
    QWidget* focoAoRecusar = nullptr;      // where the focus goes after a No
    QString tabelaEmUso;                   // the in-use check's table (empty: none)

    void salvar();     // BuOK
    bool excluir();    // BuExcluir; true when removed
    void cancelar();   // BuCancelar, BuFechar

    // The first required field of the table that is missing: its box and focus; false then.
    static bool preenchidos(const TableRecord& r, const Obrigatorios& tabela, bool novo);
    // The box of a refusal and the focus on its control; false.
    static bool recusa(const QString& texto, QWidget* foco);

private:
    bool valido(bool novo);
    void recusou();

    Form* form_;
    DataSource* fonte_;
    TableRecord* r_;
};
