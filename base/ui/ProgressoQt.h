#pragma once
// Shared: the Qt side of Progresso, over a form's own bar and/or label.
// It repaints at most every few tens of milliseconds. While it repaints, the
// user's input reaches only the cancel button (when one is given): nothing
// typed or clicked elsewhere runs in the middle of the work (and so inside its
// write transaction). The cancel button only raises the flag; the work asks
// cancelado() between steps and rolls back whole.

#include "base/Progresso.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QLabel;
class QProgressBar;

class ProgressoQt final : public QObject, public Progresso {
public:
    explicit ProgressoQt(QProgressBar* barra, QLabel* rotulo = nullptr,
                         QAbstractButton* cancelar = nullptr);
    ~ProgressoQt() override;

    void inicio(qint64 total, const QString& texto = QString()) override;
    void avanco(qint64 feito, const QString& texto = QString()) override;
    void fim() override;
    bool cancelado() const override { return cancelado_; }

    void cancelar() { cancelado_ = true; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void repintar(bool agora);

    QPointer<QProgressBar> barra_;
    QPointer<QLabel> rotulo_;
    QPointer<QAbstractButton> botao_;
    qint64 total_ = 0;
    bool cancelado_ = false;
    bool filtrando_ = false;
    QElapsedTimer relogio_;
};
