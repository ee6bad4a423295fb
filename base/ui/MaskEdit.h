#pragma once
// A masked edit: a line edit with an input mask whose blanks show as "_", and
// the original's edit text, in which every position not yet typed is a blank
// ("  /  /    " for an empty date), so an empty mask can be told by its text.

#include <QLineEdit>

class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget* parent = nullptr);

    // Qt's input mask syntax ("99/99/9999" for a date, "999.999.999-99" for a CPF).
    void setMask(const QString& mask);
    QString mask() const { return mask_; }

    // The text with literals and a blank for every position not typed.
    QString editText() const;
    // Puts a text into the mask (typed positions from the text, blanks elsewhere).
    void setEditText(const QString& text);
    // The edit text of the empty mask.
    QString emptyText() const;
    bool isEmptyMask() const { return editText() == emptyText(); }

private:
    QList<bool> literals() const;   // one entry per position of the mask

    QString mask_;
};
