#pragma once
// A drop-down list whose items show one text and store another value
// ("Não"/"Sim" stored as 0 and 1; a description shown, a code stored).

#include <QComboBox>
#include <QVariant>

class ValueCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ValueCombo(QWidget* parent = nullptr);

    void addValue(const QString& text, const QVariant& value);
    void setItems(const QStringList& texts, const QVariantList& values);

    // The stored value of the chosen item; invalid when none is chosen.
    QVariant value() const;
    // Chooses the item of that value (compared as text); none when no item has it.
    void setValue(const QVariant& value);
    int indexOfValue(const QVariant& value) const;

signals:
    // the user chose an item
    void valueChosen(const QVariant& value);
};
