#pragma once
// Shared: the half that the entry forms of a received item (cheque, title)
// have in common, over the widgets of the same names in both layouts: the
// settings-driven visibility, the status panels, the two lists around the
// client (totals per situation, today's interest) with their total boxes,
// the date and CPF/CNPJ exits, showing the loaded item, the interest input
// and the defaults of a new item, and opening the situation and origin
// registers. What differs between the forms comes in as parameters; the rest
// (the lookup, the save, the situation register) stays each form's own.

#include "portfolio/AvisoDevolvidos.h"
#include "base/db/Field.h"
#include "portfolio/CalculoJuro.h"

#include <QString>
#include <QStringList>
#include <functional>

class DataSource;
class DbGrid;
class FocusHandlers;
class Form;
class LookupComboLink;
class MaskEdit;
class MemTable;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTabWidget;
class QWidget;
class TableRecord;
class ValueCombo;

class EntradaRecebida {
public:
    struct Campos {
        QLabel* LbCliente = nullptr;
        QGroupBox* GbInfCliente = nullptr;
        QGroupBox* GbJuro = nullptr;
        QWidget* DBEdContrato = nullptr;
        QWidget* LbDBEdContrato = nullptr;
        MaskEdit* MeDtEmi = nullptr;
        MaskEdit* MeDtVencto = nullptr;
        MaskEdit* MeDtProxCobranca = nullptr;
        QWidget* LbProxCobranca = nullptr;
        MaskEdit* MeCPF = nullptr;
        MaskEdit* MeCNPJ = nullptr;
        QLineEdit* EdCorrentista = nullptr;
        QLineEdit* DBEdValor = nullptr;
        QWidget* BuCancelar = nullptr;
        QLineEdit* DbEdPercJuro = nullptr;
        QLineEdit* DbEdPercMulta = nullptr;
        QLineEdit* DbEdValorTaxa = nullptr;
        QLineEdit* DbEdValorFinal = nullptr;
        QStatusBar* StatusBar1 = nullptr;
        DbGrid* RzDBGrid1 = nullptr;   // totals per situation
        DbGrid* RzDBGrid2 = nullptr;   // today's interest
        QLineEdit* EdTotalN = nullptr;
        QLineEdit* EdTotalValor = nullptr;
        QLineEdit* EdTotJuroValor = nullptr;
        QLineEdit* EdTotJuroQtd = nullptr;
        QLineEdit* EdTotJuroTaxa = nullptr;
        QLineEdit* EdTotJuroJuro = nullptr;
        QLineEdit* EdTotJuroMulta = nullptr;
        QLineEdit* EdTotJuroFinal = nullptr;
        ValueCombo* DBLookupComboBox1 = nullptr;   // situation
        ValueCombo* DBLookupComboBox2 = nullptr;   // origin
        QTabWidget* paginas = nullptr;
        QWidget* TsJuroDia = nullptr;

        // The widgets of those names in a form's layout (Ui::TFrCheque, Ui::TFrTitulo).
        template <class U>
        static Campos de(U& u, QTabWidget* paginas, QLineEdit* totalN)
        {
            Campos c;
            c.LbCliente = u.LbCliente;
            c.GbInfCliente = u.GbInfCliente;
            c.GbJuro = u.GbJuro;
            c.DBEdContrato = u.DBEdContrato;
            c.LbDBEdContrato = u.LbDBEdContrato;
            c.MeDtEmi = u.MeDtEmi;
            c.MeDtVencto = u.MeDtVencto;
            c.MeDtProxCobranca = u.MeDtProxCobranca;
            c.LbProxCobranca = u.LbProxCobranca;
            c.MeCPF = u.MeCPF;
            c.MeCNPJ = u.MeCNPJ;
            c.EdCorrentista = u.EdCorrentista;
            c.DBEdValor = u.DBEdValor;
            c.BuCancelar = u.BuCancelar;
            c.DbEdPercJuro = u.DbEdPercJuro;
            c.DbEdPercMulta = u.DbEdPercMulta;
            c.DbEdValorTaxa = u.DbEdValorTaxa;
            c.DbEdValorFinal = u.DbEdValorFinal;
            c.StatusBar1 = u.StatusBar1;
            c.RzDBGrid1 = u.RzDBGrid1;
            c.RzDBGrid2 = u.RzDBGrid2;
            c.EdTotalN = totalN;
            c.EdTotalValor = u.EdTotalValor;
            c.EdTotJuroValor = u.EdTotJuroValor;
            c.EdTotJuroQtd = u.EdTotJuroQtd;
            c.EdTotJuroTaxa = u.EdTotJuroTaxa;
            c.EdTotJuroJuro = u.EdTotJuroJuro;
            c.EdTotJuroMulta = u.EdTotJuroMulta;
            c.EdTotJuroFinal = u.EdTotJuroFinal;
            c.DBLookupComboBox1 = u.DBLookupComboBox1;
            c.DBLookupComboBox2 = u.DBLookupComboBox2;
            c.paginas = paginas;
            c.TsJuroDia = u.TsJuroDia;
            return c;
        }
    };

    // What differs between the forms.
    struct Tipo {
        AvisoDevolvidos::Itens itens;   // whose returned items the CPF/CNPJ exits warn of
        QString campoNumero;            // the item's number in today's interest list
        QString tituloNumero;
        QString campoQuantidade;        // the count per situation
        QString tituloQuantidade;
        int largurasJuro[7];            // today's interest list's column widths
        bool emissaoValida;             // an issue date that is no date refuses the due date too
    };

    EntradaRecebida(const Campos& campos, const Tipo& tipo, TableRecord& registro);

    // Wiring, once: masks, panels (with their first texts), lists, links and total boxes.
    void montar(const QStringList& paineisIniciais, MemTable& situacao, MemTable& juroHoje,
                LookupComboLink* linkSituacao, LookupComboLink* linkOrigem);

    void setPainel(int i, const QString& texto);
    QString painel(int i) const;

    // The settings' visibility on showing; whether the interest panel is shown.
    bool aplicarConfiguracao();
    void listarSituacoes();
    void listarOrigens();

    // The total boxes of the two lists as loaded.
    void mostrarTotaisSituacao(const MemTable& situacao);
    void mostrarJuroHoje(const MemTable& juroHoje);

    // The loaded item's drawer, CPF, CNPJ and dates (the drawer in `campoNome`).
    void mostrarCarregado(const QString& campoNome);
    // The interest defaults of a new item.
    void padroesDeJuro();
    // The interest rule's input from a record of the item's table.
    static CalculoJuro::Entrada entradaJuro(const TableRecord& r, bool cobranca);
    // A received cheque's input: the columns as one reader gives them (a
    // record, a row of a search), the cheque form's switch and the data
    // module's defaults. The cheque form and the interest search use it.
    using LerCampo = std::function<Field(const QString& campo)>;
    static CalculoJuro::Entrada entradaJuroCheque(const LerCampo& campo, bool cobranca,
                                                  const QString& campoJuro = campoJuroAtual());
    // Config.CampoJuro as the interest reads it now (a long run reads it once).
    static QString campoJuroAtual();

    // The exits of the dates, CPF, CNPJ and the amounts: `recalcular` runs the
    // interest again after a date or an amount (committed from `fonte`) is written.
    void ligarSaidas(FocusHandlers& h, DataSource& fonte, const std::function<void()>& recalcular,
                     const QString& msgVencimentoMenor);
    void MeDtEmiExit();
    void MeDtVenctoExit();
    void MeDtProxCobrancaExit();
    void MeCPFExit();
    void MeCNPJExit();
    // The CPF or CNPJ box into the record: an empty mask clears it, an invalid
    // number is refused with its box and the focus back; false when refused.
    bool gravaDocumento(bool cnpj, bool avisarDevolvidos);
    // A CPF or CNPJ the form filled (client, account lookup) without the user
    // passing through its box, stored as its exit would store it (no warning
    // of returned items); false when one is refused.
    bool documentosDeOK();

    // Delete of the loaded item after the closed-cash check and the question;
    // false when nothing was deleted.
    bool excluir();

    // Shows a situation or origin register; what it returns goes into the record and its combo.
    void abrirCadastro(Form* f, bool situacao);

private:
    Campos c_;
    Tipo tipo_;
    TableRecord& r_;
    QLabel* paineis_[6] = {};
    LookupComboLink* linkSituacao_ = nullptr;
    LookupComboLink* linkOrigem_ = nullptr;
    std::function<void()> recalcular_;
    QString msgVencimentoMenor_;
};
