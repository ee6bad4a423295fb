#include "base/ui/FieldLinks.h"

#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/ValueCombo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

FieldLink::FieldLink(DataSource* source, const QString& fieldName, QWidget* control)
    : QObject(control), source_(source), fieldName_(fieldName)
{
    connect(source, &DataSource::changed, this, &FieldLink::refresh);
}

void FieldLink::setFieldName(const QString& fieldName)
{
    fieldName_ = fieldName;
    refresh();
}

bool FieldLink::isBound() const
{
    return source_ && source_->record() && !fieldName_.isEmpty();
}

void FieldLink::refresh()
{
    updating_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{updating_};
    TableRecord* rec = isBound() ? source_->record() : nullptr;
    if (!rec || !rec->isActive() || (!rec->isEditing() && rec->eof()))
        show(Field());
    else
        show(rec->field(fieldName_));
}

bool FieldLink::write(const QVariant& value)
{
    if (updating_ || !isBound())
        return false;
    TableRecord* rec = source_->record();
    if (!rec->isActive())
        return false;
    if (!rec->isEditing()) {
        if (rec->eof())
            return false;
        rec->edit();
    }
    rec->setField(fieldName_, value);
    return true;
}

// --- line edit

EditLink::EditLink(DataSource* source, const QString& fieldName, QLineEdit* edit)
    : FieldLink(source, fieldName, edit), edit_(edit)
{
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!write(text))
            refresh();
    });
    refresh();
}

void EditLink::show(const Field& field)
{
    QString text = field.name().isEmpty() ? QString() : field.asString();
    if (edit_->text() != text)
        edit_->setText(text);
}

// --- memo

MemoLink::MemoLink(DataSource* source, const QString& fieldName, QPlainTextEdit* memo)
    : FieldLink(source, fieldName, memo), memo_(memo)
{
    connect(memo, &QPlainTextEdit::textChanged, this, [this] {
        if (updating())
            return;
        if (!write(memo_->toPlainText()))
            refresh();
    });
    refresh();
}

void MemoLink::show(const Field& field)
{
    QString text = field.name().isEmpty() ? QString() : field.asString();
    if (memo_->toPlainText() != text)
        memo_->setPlainText(text);
}

// --- drop-down list of values

ComboLink::ComboLink(DataSource* source, const QString& fieldName, ValueCombo* combo)
    : FieldLink(source, fieldName, combo), combo_(combo)
{
    connect(combo, &ValueCombo::valueChosen, this, [this](const QVariant& v) {
        if (!write(v))
            refresh();
    });
    refresh();
}

void ComboLink::show(const Field& field)
{
    QSignalBlocker block(combo_);
    combo_->setValue(field.name().isEmpty() ? QVariant() : field.value());
}

LookupComboLink::LookupComboLink(DataSource* source, const QString& fieldName, ValueCombo* combo,
                                 const QString& keyField, const QString& textField)
    : ComboLink(source, fieldName, combo), keyField_(keyField), textField_(textField)
{
}

void LookupComboLink::setList(const Query& list)
{
    {
        QSignalBlocker block(combo_);
        combo_->clear();
        int key = list.fieldIndex(keyField_);
        int text = list.fieldIndex(textField_);
        if (key >= 0 && text >= 0)
            for (int r = 0; r < list.recordCount(); ++r)
                combo_->addValue(list.row(r)[size_t(text)].toString(), list.row(r)[size_t(key)]);
    }
    refresh();
}

// --- check box

CheckLink::CheckLink(DataSource* source, const QString& fieldName, QCheckBox* check, const QVariant& checkedValue,
                     const QVariant& uncheckedValue)
    : FieldLink(source, fieldName, check), check_(check), checked_(checkedValue), unchecked_(uncheckedValue)
{
    connect(check, &QCheckBox::clicked, this, [this](bool on) {
        if (!write(on ? checked_ : unchecked_))
            refresh();
    });
    refresh();
}

void CheckLink::show(const Field& field)
{
    QSignalBlocker block(check_);
    check_->setChecked(!field.name().isEmpty() && !field.isNull() &&
                       field.value().toString() == checked_.toString());
}
