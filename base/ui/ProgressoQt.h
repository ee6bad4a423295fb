#pragma once
// Shared: the Qt side of Progresso, over a form's own bar and/or label.
// It repaints at most every few tens of milliseconds. From the first report
// to fim(), the user's input reaches only the cancel button (when one is
// given): nothing typed or clicked elsewhere runs in the middle of the work
// (and so inside its write transaction), and it is dropped, not run after.
// The cancel button only raises the flag (give one whose click does nothing
// else while the work runs); the work asks cancelado() between steps and
// rolls back whole. A stage of unknown total shows a busy bar until fim().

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
    // The least time between two repaints (40 ms unless changed).
    void setIntervalo(qint64 ms) { intervaloMs_ = ms; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void repintar(bool agora);

    QPointer<QProgressBar> barra_;
    QPointer<QLabel> rotulo_;
    QPointer<QAbstractButton> botao_;
    qint64 total_ = 0;
    qint64 intervaloMs_ = 40;
    bool cancelado_ = false;
    bool filtrando_ = false;
    QElapsedTimer relogio_;
};
