#pragma once
// The link between one edited table and the controls bound to it: it listens
// to the record (beside any other listener) and tells every bound control and
// the form.

#include <QObject>

class TableRecord;

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(TableRecord* record = nullptr, QObject* parent = nullptr);
    ~DataSource() override;

    // Binds another record (nullptr: none); the previous one is let go first.
    void setRecord(TableRecord* record);
    TableRecord* record() const { return record_; }

    // Has every bound control write what it holds unwritten (an amount or a
    // date being typed); a form calls it before it saves.
    // False when a control's text was refused (its box was shown).
    bool commitEdits()
    {
        commitOk_ = true;
        emit committing();
        return commitOk_;
    }
    void markRefused() { commitOk_ = false; }

signals:
    // the record changed its state, its row or a field
    void changed();
    void committing();

private:
    TableRecord* record_ = nullptr;
    int listener_ = 0;
    bool commitOk_ = true;
};
