#pragma once
// Shared by the form tests: a field filled in, or an item chosen, as the user does it.

#include "ScriptedForms.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"

#include <QLineEdit>
#include <gtest/gtest.h>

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

// The combo's item at i chosen as the user does it: current, then activated.
inline void escolheIndice(ValueCombo* cb, int i)
{
    cb->setCurrentIndex(i);
    emit cb->activated(i);
}

// The item of that value (compared as text) chosen as the user does it.
inline void escolhe(ValueCombo* cb, const QVariant& valor)
{
    const int i = cb->indexOfValue(valor);
    ASSERT_GE(i, 0) << valor.toString().toStdString();
    escolheIndice(cb, i);
}

// The item showing that text chosen as the user does it.
inline void escolheTexto(ValueCombo* cb, const QString& texto)
{
    const int i = cb->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    escolheIndice(cb, i);
}

} // namespace Drive
