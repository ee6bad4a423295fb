#pragma once
// Shared by the cash-book forms: the statements of the lists their combos show
// (registers, movement types, users), the user a movement is written by, and a new
// movement's first values. Use it, do not repeat it.

#include <QString>
#include <initializer_list>

class DataSource;
class LookupComboLink;
class TableRecord;
class ValueCombo;

namespace CamposCaixa {

// the registers by name: COD_CAIXA, DESC_CAIXA
inline const QString SqlCaixas = QStringLiteral(" SELECT COD_CAIXA, DESC_CAIXA FROM MOV_CAIXA ORDER BY DESC_CAIXA ");

// A register filter: "Todas" (value "0", chosen) and then the registers by name.
void filtroCaixas(ValueCombo* combo);
// The registers into every one of the links, from one reading.
void listaCaixas(std::initializer_list<LookupComboLink*> links);
// The movement types by name (Cod, DescValor).
void listaTipos(LookupComboLink* link);
// The users by name (COD_USU, NOME_USU).
void listaUsuarios(LookupComboLink* link);

// The links of a movement's register, type and user combos (the user's combo read
// only, the type's in the read-only colour).
struct Links {
    LookupComboLink* caixa;
    LookupComboLink* tipo;
    LookupComboLink* usuario;
};
Links ligar(DataSource* fonte, ValueCombo* caixa, ValueCombo* tipo, ValueCombo* usuario);
// A register combo's link.
LookupComboLink* ligarCaixa(DataSource* fonte, ValueCombo* caixa);

// The code of the user logged in; 1 when it is no number.
int usuario();
// A new movement's user, date and time, day and type.
void valoresNovos(TableRecord& r, int tipo);

} // namespace CamposCaixa
