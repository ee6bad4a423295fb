#include "base/ui/DataSource.h"

#include "base/db/TableRecord.h"

DataSource::DataSource(TableRecord* record, QObject* parent) : QObject(parent)
{
    setRecord(record);
}

DataSource::~DataSource()
{
    if (record_)
        record_->setStateChanged({});
}

void DataSource::setRecord(TableRecord* record)
{
    if (record_)
        record_->setStateChanged({});
    record_ = record;
    if (record_)
        record_->setStateChanged([this] { emit changed(); });
    emit changed();
}
