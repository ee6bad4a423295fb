#pragma once
// A date edit of the searches: the masked "dd/mm/aaaa" edit with a drop-down
// calendar (the button at its right end, or Alt+Down) whose buttons read
// "Hoje" (today), "Limpar" (the empty date) and "Definir" (the day chosen in
// the calendar; a double click on a day does the same).

#include "base/ui/MaskEdit.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QPointer>

class DataCalendario : public MaskEdit {
    Q_OBJECT
public:
    explicit DataCalendario(QWidget* parent = nullptr);

    void abrirCalendario();
    // The open calendar (nullptr when closed), for the tests.
    QFrame* calendario() const { return popup_; }
    QCalendarWidget* grade() const { return grade_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void escolher(const QString& texto);
    int larguraNecessaria() const;

    QPointer<QFrame> popup_;
    QPointer<QCalendarWidget> grade_;
};
