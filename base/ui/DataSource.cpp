/*
 * Relays a record's change notices as the changed() signal, holding one listener on the current
 * record and removing it before switching records or being destroyed.
 */
#include "base/ui/DataSource.h"

#include "base/db/TableRecord.h"

DataSource::DataSource(TableRecord* record, QObject* parent) : QObject(parent)
{
    setRecord(record);
}

DataSource::~DataSource()
{
    if (record_)
        record_->removeListener(listener_);
}

void DataSource::setRecord(TableRecord* record)
{
    if (record_)
        record_->removeListener(listener_);
    record_ = record;
    listener_ = 0;
    if (record_)
        listener_ = record_->addListener([this] { emit changed(); });
    emit changed();
}
