#pragma once
// Qt's own texts (the edit menu's "Desfazer", "Copiar", the standard buttons)
// in Brazilian Portuguese, whatever the machine's locale.

class QCoreApplication;

namespace Traducao {

// Installs Qt's pt-BR translations into the application (once); false when
// they are not installed on this machine (Qt's texts then stay English).
bool carregar(QCoreApplication* app);

} // namespace Traducao
