#pragma once
// Shared: the progress of long work (backup, restore, compaction, imports,
// recomputes, exports). The work takes a reporter as a parameter and tells it
// the total, what is done and a text; it asks cancelado() between steps and, when
// true, stops and rolls back whole. The widget side is in base/ui; the pure rules
// and core/ never see a widget.

#include <QString>
#include <QtGlobal>

class Progresso {
public:
    virtual ~Progresso() = default;
    // A new stage: total steps (0 when unknown) and its text.
    virtual void inicio(qint64 total, const QString& texto = QString()) = 0;
    // Steps done so far in this stage; an empty text keeps the last one.
    virtual void avanco(qint64 feito, const QString& texto = QString()) = 0;
    // The work is over (done, failed or cancelled).
    virtual void fim() = 0;
    virtual bool cancelado() const = 0;
};

// Reports nowhere; never cancelled.
class ProgressoNulo final : public Progresso {
public:
    void inicio(qint64, const QString& = QString()) override {}
    void avanco(qint64, const QString& = QString()) override {}
    void fim() override {}
    bool cancelado() const override { return false; }

    static Progresso& instancia()
    {
        static ProgressoNulo p;
        return p;
    }
};
