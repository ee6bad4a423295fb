/*
 * Keeps each stored value as its item's data and finds it again by string comparison, so the
 * number 1 and the text "1" choose the same item.
 */
#include "base/ui/ValueCombo.h"

ValueCombo::ValueCombo(QWidget* parent) : QComboBox(parent)
{
    // Qt sends activated only for user choices, so setValue does not emit valueChosen.
    connect(this, &QComboBox::activated, this, [this](int) { emit valueChosen(value()); });
}

void ValueCombo::addValue(const QString& text, const QVariant& value)
{
    addItem(text, value);
}

void ValueCombo::setItems(const QStringList& texts, const QVariantList& values)
{
    clear();
    // A text without a matching value stores itself: texts A, B with the single value 1 store 1
    // and "B".
    for (int i = 0; i < texts.size(); ++i)
        addItem(texts[i], i < values.size() ? values[i] : QVariant(texts[i]));
    setCurrentIndex(-1);
}

QVariant ValueCombo::value() const
{
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

int ValueCombo::indexOfValue(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return -1;
    const QString v = value.toString();
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toString() == v)
            return i;
    return -1;
}

void ValueCombo::setValue(const QVariant& value)
{
    setCurrentIndex(indexOfValue(value));
}
