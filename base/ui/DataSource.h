#pragma once
// The link between one edited table and the controls bound to it: it takes
// the record's change callback and tells every bound control and the form.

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

signals:
    // the record changed its state, its row or a field
    void changed();

private:
    TableRecord* record_ = nullptr;
};
