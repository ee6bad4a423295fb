#pragma once
// Shared by the form tests: a field filled in as the user does it.

#include "ScriptedForms.h"
#include "base/ui/MaskEdit.h"

#include <QLineEdit>

namespace Drive {

// The focus into the field (its enter handler runs), then its text replaced: a masked
// edit gets the edit text, a plain field is typed into (Delete when the text is empty).
inline void poe(QLineEdit* e, const QString& t)
{
    focus(e);
    if (auto* m = qobject_cast<MaskEdit*>(e)) {
        m->setEditText(t);
    } else {
        e->selectAll();
        if (t.isEmpty())
            key(e, Qt::Key_Delete);
        else
            type(e, t);
    }
}

// The focus into a plain field, then its text replaced as typed (Backspace when the text
// is empty).
inline void digita(QLineEdit* e, const QString& texto)
{
    focus(e);
    e->selectAll();
    if (texto.isEmpty())
        key(e, Qt::Key_Backspace);
    else
        type(e, texto);
}

} // namespace Drive
