#pragma once
// Data-aware controls: a control bound to one field of the record of a data
// source shows the field and writes what the user types or chooses into it.
// A record in browse is put into edit by the first change (the original's
// auto edit); while the record is closed or the control is unbound, the
// control shows nothing and refuses changes.
//
// The record converts what a link writes by the column's type and refuses a
// text that does not convert (a box says why and the control shows the stored
// value again). A text column is written on every key; a number, an amount or
// a date is written when the control is left (editingFinished) or when the
// form saves (DataSource::commitEdits), and only then shown again in its form
// ("1.234,50", "dd/MM/yyyy").
//
// A form binds its controls once: one line per control (new MoneyLink(...)),
// or the dynamic property "campo" on each control of the .ui and one call of
// FieldLinks::bindForm.

#include "base/db/Field.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <QList>

class DataSource;
class MaskEdit;
class Query;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class ValueCombo;

class FieldLink : public QObject {
    Q_OBJECT
public:
    FieldLink(DataSource* source, const QString& fieldName, QWidget* control);

    // Binds another field; an empty name unbinds the control.
    void setFieldName(const QString& fieldName);
    const QString& fieldName() const { return fieldName_; }
    bool isBound() const;

    // Shows the field again.
    void refresh();
    // Writes what the user typed and the control has not written yet; false
    // when the record refused it (the user was told).
    virtual bool commit() { return true; }

protected:
    virtual void show(const Field& field) = 0;   // an invalid field: show nothing
    // Writes a value the user gave; false when the record cannot take it.
    // A value the record refuses throws its DbError.
    bool write(const QVariant& value);
    // The same for a value written when the control is left: a refusal is shown
    // in a box and the stored value shown again.
    bool writeChecked(const QVariant& value);
    bool updating() const { return updating_; }
    QString columnType() const;   // the bound column's declared type, upper case
    DataSource* source() const { return source_; }

private:
    QPointer<DataSource> source_;
    QString fieldName_;
    bool updating_ = false;   // the control is being changed by the link
};

// A line edit. Format Auto follows the column: a text column is written on
// every key, a money column as Money, an integer column as Integer, a date
// column as Date.
class EditLink : public FieldLink {
    Q_OBJECT
public:
    enum class Format { Auto, Text, Integer, Money, Percent, Date };

    EditLink(DataSource* source, const QString& fieldName, QLineEdit* edit, Format format = Format::Auto);

    bool commit() override;
    Format format() const;   // the format in use (Auto resolved by the column)

protected:
    void show(const Field& field) override;
    virtual QString text() const;
    virtual void setText(const QString& text);
    QLineEdit* edit_;

private:
    Format format_;
    bool pending_ = false;   // typed and not yet written
};

// An amount: "1.234,50", written when the field is left.
class MoneyLink : public EditLink {
    Q_OBJECT
public:
    MoneyLink(DataSource* source, const QString& fieldName, QLineEdit* edit)
        : EditLink(source, fieldName, edit, Format::Money) {}
};

// A percentage: "12,50", written when the field is left.
class PercentLink : public EditLink {
    Q_OBJECT
public:
    PercentLink(DataSource* source, const QString& fieldName, QLineEdit* edit)
        : EditLink(source, fieldName, edit, Format::Percent) {}
};

// A whole number, written when the field is left.
class IntegerLink : public EditLink {
    Q_OBJECT
public:
    IntegerLink(DataSource* source, const QString& fieldName, QLineEdit* edit)
        : EditLink(source, fieldName, edit, Format::Integer) {}
};

// A date in the masked edit "  /  /    " (an empty mask is no date), written
// when the field is left.
class DateLink : public EditLink {
    Q_OBJECT
public:
    DateLink(DataSource* source, const QString& fieldName, MaskEdit* edit);

protected:
    QString text() const override;
    void setText(const QString& text) override;

private:
    MaskEdit* mask_;
};

class MemoLink : public FieldLink {
    Q_OBJECT
public:
    MemoLink(DataSource* source, const QString& fieldName, QPlainTextEdit* memo);

protected:
    void show(const Field& field) override;

private:
    QPlainTextEdit* memo_;
};

// A drop-down list of shown texts and stored values.
class ComboLink : public FieldLink {
    Q_OBJECT
public:
    ComboLink(DataSource* source, const QString& fieldName, ValueCombo* combo);

protected:
    void show(const Field& field) override;
    ValueCombo* combo_;
};

// A drop-down list filled from the rows of a list query: the key column is
// stored in the field, the text column shown.
class LookupComboLink : public ComboLink {
    Q_OBJECT
public:
    LookupComboLink(DataSource* source, const QString& fieldName, ValueCombo* combo, const QString& keyField,
                    const QString& textField);

    // Fills the items again from the list's rows (after the list was reopened).
    void setList(const Query& list);

private:
    QString keyField_;
    QString textField_;
};

class CheckLink : public FieldLink {
    Q_OBJECT
public:
    CheckLink(DataSource* source, const QString& fieldName, QCheckBox* check, const QVariant& checkedValue = 1,
              const QVariant& uncheckedValue = 0);

protected:
    void show(const Field& field) override;

private:
    QCheckBox* check_;
    QVariant checked_;
    QVariant unchecked_;
};

namespace FieldLinks {

// Binds every control under root that has the dynamic property "campo" (the
// column's name) to it: a MaskEdit as a date, a QLineEdit by the column's type
// (the property "formato" "percentual" makes it a percentage), a
// QPlainTextEdit as a memo, a QCheckBox storing 1 and 0, a ValueCombo as a
// drop-down list. Returns the links made.
QList<FieldLink*> bindForm(DataSource* source, QWidget* root);

} // namespace FieldLinks
