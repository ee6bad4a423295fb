#pragma once
// Data-aware controls: a control bound to one field of the record of a data
// source shows the field and writes what the user types or chooses into it.
// A record in browse is put into edit by the first change (the original's
// auto edit); while the record is closed or the control is unbound, the
// control shows nothing and refuses changes.

#include "base/db/Field.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class DataSource;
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

protected:
    virtual void show(const Field& field) = 0;   // an invalid field: show nothing
    // Writes a value the user gave; false when the record cannot take it.
    bool write(const QVariant& value);
    bool updating() const { return updating_; }

private:
    QPointer<DataSource> source_;
    QString fieldName_;
    bool updating_ = false;   // the control is being changed by the link
};

class EditLink : public FieldLink {
    Q_OBJECT
public:
    EditLink(DataSource* source, const QString& fieldName, QLineEdit* edit);

protected:
    void show(const Field& field) override;

private:
    QLineEdit* edit_;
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
