/*
 * Ties form controls to the fields of a DataSource's record in both directions. A change in the
 * record arrives as changed(), and refresh() hands the field to the control's show(); user input
 * goes back through write(), which puts the record into edit mode when needed. Text, memo, combo
 * and check box input is written at once, while amounts, integers and dates wait in EditLink until
 * commit(). That runs when editing finishes or when the source emits committing() before a save,
 * and a refusal is reported back with markRefused().
 */
#include "base/ui/FieldLinks.h"

#include "base/Currency.h"
#include "base/DateCodec.h"
#include "base/Formats.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/ui/Application.h"
#include "base/ui/DataSource.h"
#include "base/ui/Dialogs.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

// The link is a child of its control and is deleted with it.
FieldLink::FieldLink(DataSource* source, const QString& fieldName, QWidget* control)
    : QObject(control), source_(source), fieldName_(fieldName)
{
    connect(source, &DataSource::changed, this, &FieldLink::refresh);
    connect(source, &DataSource::committing, this, [this] {
        if (!commit() && source_)
            source_->markRefused();
    });
}

QString FieldLink::columnType() const
{
    TableRecord* rec = isBound() ? source_->record() : nullptr;
    return rec ? rec->fieldType(fieldName_) : QString();
}

// Catches only DbError; other exceptions pass to the caller. False can also come without a box,
// when write() found nothing to write to. Either way the control goes back to showing the stored
// value.
bool FieldLink::writeChecked(const QVariant& value)
{
    try {
        if (write(value))
            return true;
    } catch (const DbError& e) {
        Dialogs::showError(e.message());
    }
    refresh();
    return false;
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
    // Filling a control can fire its change signal, and write() refuses while this flag is set, so
    // a displayed value is not written back to the record.
    updating_ = true;
    // Clears the flag on every way out, including an exception from show(); otherwise the control
    // would stop accepting input.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{updating_};
    TableRecord* rec = isBound() ? source_->record() : nullptr;
    // Past the last row there is nothing to show unless the record is being edited. A default
    // Field, with its empty name, tells show() to blank the control.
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
    // The first change puts the record into edit mode by itself; past the last row there is
    // nothing to edit and the write is refused.
    if (!rec->isEditing()) {
        if (rec->eof())
            return false;
        rec->edit();
    }
    rec->setField(fieldName_, value);
    return true;
}

// --- line edit

namespace {
// The tests are case-sensitive and expect type names in capitals. "SMALLINT" gives Integer and
// "DATETIME" gives Date; an empty type, as for an unbound link, ends as Text.
EditLink::Format byColumn(const QString& type)
{
    if (type.contains(QLatin1String("MONEY")) || type.contains(QLatin1String("CURRENCY")))
        return EditLink::Format::Money;
    if (type.contains(QLatin1String("INT")) || type.contains(QLatin1String("COUNTER")))
        return EditLink::Format::Integer;
    if (type.startsWith(QLatin1String("DATE")) || type.startsWith(QLatin1String("TIME")))
        return EditLink::Format::Date;
    return EditLink::Format::Text;
}
} // namespace

EditLink::EditLink(DataSource* source, const QString& fieldName, QLineEdit* edit, Format format)
    : FieldLink(source, fieldName, edit), edit_(edit), format_(format)
{
    // textEdited comes only from the user's typing, not from setText(). Formats other than Text
    // are merely marked as pending, because a half-typed amount or date is not yet a valid value.
    connect(edit, &QLineEdit::textEdited, this, [this] {
        if (updating())
            return;
        if (this->format() != Format::Text) {
            pending_ = isBound();
            if (!pending_)
                refresh();
            return;
        }
        Application::guarded([this] {
            if (!write(this->text()))
                refresh();
        });
    });
    connect(edit, &QLineEdit::editingFinished, this, [this] { commit(); });
    // Called in this constructor and not in the base one, where a virtual show() would not yet
    // reach this class.
    refresh();
}

EditLink::Format EditLink::format() const
{
    // Auto is resolved on each call, so the format follows the column type when another record or
    // field is bound.
    return format_ == Format::Auto ? byColumn(columnType()) : format_;
}

QString EditLink::text() const
{
    return edit_->text();
}

void EditLink::setText(const QString& text)
{
    if (edit_->text() != text)
        edit_->setText(text);
}

bool EditLink::commit()
{
    if (!pending_)
        return true;
    // Cleared before the write, and the text copied right after: the write can trigger a refresh,
    // which must be free to replace the text in the box.
    pending_ = false;
    QVariant value = text();
    if (format() == Format::Percent) {
        // "12,5%" is 12,5
        QString t = text().trimmed();
        if (t.endsWith(QLatin1Char('%')))
            t.chop(1);
        Currency c;
        // An empty entry is passed as an empty string, and text that does not parse is passed as
        // typed, which leaves it to the write to accept or refuse.
        value = t.trimmed().isEmpty() ? QVariant(QString()) : Currency::tryParse(t, c) ? QVariant::fromValue(c) : QVariant(t);
    }
    const bool ok = writeChecked(value);
    refresh();   // the display in its form, only now
    return ok;
}

void EditLink::show(const Field& field)
{
    if (field.name().isEmpty()) {
        pending_ = false;
        setText(QString());
        return;
    }
    TableRecord* rec = source()->record();
    // Pending text is kept only while the record is in edit mode. A change notice outside it, such
    // as a move to another row, drops the text and shows the stored value.
    if (pending_ && rec && rec->isEditing())
        return;   // what the user is typing stays until it is written
    pending_ = false;
    if (field.isNull()) {
        setText(QString());
        return;
    }
    switch (format()) {
    case Format::Money:
    case Format::Percent:
        setText(Formats::number2(field.asCurrency()));
        break;
    case Format::Integer:
        setText(QString::number(field.asLargeInt()));
        break;
    case Format::Date: {
        // The stored text has the date in its first 10 characters and the time in 8 more from
        // position 11. "2024-03-05 14:30:00" shows both parts, "2024-03-05 00:00:00" only the
        // date, and "1899-12-30 08:15:00" only "08:15:00", that day standing for a time without a
        // date. Text that does not start with a valid date is shown as it is.
        const QString stored = field.value().toString();
        const QDate d = QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
        const QString time = stored.mid(11, 8);
        if (!d.isValid())
            setText(field.asString());
        else if (d == QDate(1899, 12, 30) && stored.size() > 10)
            setText(time);
        else if (stored.size() > 10 && time != QLatin1String("00:00:00"))
            setText(DateCodec::toBr(d) + QLatin1Char(' ') + time);
        else
            setText(DateCodec::toBr(d));
        break;
    }
    default:
        setText(field.asString());
    }
}

DateLink::DateLink(DataSource* source, const QString& fieldName, MaskEdit* edit)
    : EditLink(source, fieldName, edit, Format::Date), mask_(edit)
{
    if (mask_->mask().isEmpty())
        mask_->setMask(QStringLiteral("99/99/9999"));
    // The refresh in the EditLink constructor ran before this class's setText() was in place, so
    // the value is shown again through the mask.
    refresh();
}

QString DateLink::text() const
{
    return mask_->editText();
}

void DateLink::setText(const QString& text)
{
    // An empty value is shown as the mask's blank form, and longer text is cut to that form's
    // length, which drops a time after the date.
    if (text.isEmpty())
        mask_->setEditText(mask_->emptyText());
    else if (mask_->editText() != text.left(mask_->emptyText().size()))
        mask_->setEditText(text.left(mask_->emptyText().size()));
}

// --- memo

MemoLink::MemoLink(DataSource* source, const QString& fieldName, QPlainTextEdit* memo)
    : FieldLink(source, fieldName, memo), memo_(memo)
{
    // Unlike textEdited, this signal also fires when the program sets the text, so the updating()
    // test is what keeps show() from causing a write.
    connect(memo, &QPlainTextEdit::textChanged, this, [this] {
        if (updating())
            return;
        Application::guarded([this] {
            if (!write(memo_->toPlainText()))
                refresh();
        });
    });
    refresh();
}

void MemoLink::show(const Field& field)
{
    QString text = field.name().isEmpty() ? QString() : field.asString();
    // Setting the text resets the cursor and the undo history, so it is skipped when nothing
    // differs, as after the user's own typing was stored.
    if (memo_->toPlainText() != text)
        memo_->setPlainText(text);
}

// --- drop-down list of values

ComboLink::ComboLink(DataSource* source, const QString& fieldName, ValueCombo* combo)
    : FieldLink(source, fieldName, combo), combo_(combo)
{
    connect(combo, &ValueCombo::valueChosen, this, [this](const QVariant& v) {
        if (!writeChecked(v))
            refresh();
    });
    refresh();
}

void ComboLink::show(const Field& field)
{
    // Blocked so that selecting the stored value does not count as a choice by the user.
    QSignalBlocker block(combo_);
    combo_->setValue(field.name().isEmpty() ? QVariant() : field.value());
}

LookupComboLink::LookupComboLink(DataSource* source, const QString& fieldName, ValueCombo* combo,
                                 const QString& keyField, const QString& textField)
    : ComboLink(source, fieldName, combo), keyField_(keyField), textField_(textField)
{
}

// Replaces the choices with the query's rows, showing textField_ and storing keyField_. If either
// column is absent from the query, the list stays empty.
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
    // Clearing the list lost the selection, so the field's current value is looked up again among
    // the new choices.
    refresh();
}

// --- check box

CheckLink::CheckLink(DataSource* source, const QString& fieldName, QCheckBox* check, const QVariant& checkedValue,
                     const QVariant& uncheckedValue)
    : FieldLink(source, fieldName, check), check_(check), checked_(checkedValue), unchecked_(uncheckedValue)
{
    // clicked fires for the user's action but not for setChecked().
    connect(check, &QCheckBox::clicked, this, [this](bool on) {
        if (!writeChecked(on ? checked_ : unchecked_))
            refresh();
    });
    refresh();
}

void CheckLink::show(const Field& field)
{
    QSignalBlocker block(check_);
    // Values are compared as text, so a stored number 1 matches a checked value of "1". A null or
    // missing field shows as unchecked.
    check_->setChecked(!field.name().isEmpty() && !field.isNull() &&
                       field.value().toString() == checked_.toString());
}

// --- one call per form

QList<FieldLink*> FieldLinks::bindForm(DataSource* source, QWidget* root)
{
    QList<FieldLink*> links;
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        const QString campo = w->property("campo").toString();
        if (campo.isEmpty())
            continue;
        // MaskEdit is tested before QLineEdit because it is one too, and would otherwise get a
        // plain EditLink without the mask handling.
        if (auto* m = qobject_cast<MaskEdit*>(w))
            links << new DateLink(source, campo, m);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            links << new EditLink(source, campo, e,
                                  w->property("formato").toString() == QLatin1String("percentual")
                                      ? EditLink::Format::Percent
                                      : EditLink::Format::Auto);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
            links << new MemoLink(source, campo, memo);
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            links << new CheckLink(source, campo, c);
        else if (auto* combo = qobject_cast<ValueCombo*>(w))
            links << new ComboLink(source, campo, combo);
    }
    return links;
}
