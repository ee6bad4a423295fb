#pragma once
// The CPF and CNPJ edits of every form: their input masks, and their edit
// texts while nothing is typed (what the searches and the checks compare with).

#include <QString>

namespace Mascaras {

inline const QString Cpf = QStringLiteral("999.999.999-99");
inline const QString Cnpj = QStringLiteral("99.999.999/9999-99");
inline const QString CpfVazio = QStringLiteral("   .   .   -  ");
inline const QString CnpjVazio = QStringLiteral("  .   .   /    -  ");

} // namespace Mascaras
