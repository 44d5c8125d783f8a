#pragma once

#include <QVariant>

class QObject;

namespace talvo::dataset {

class DataSet;
class Field;

enum class DataSetState : quint8 { Inactive, Browse, Edit, Insert, SetKey, CalcFields };

// What a data set tells its data sources and links.
enum class DataEvent : quint8 {
    FieldChange,
    RecordChange,
    DataSetChange,
    DataSetScroll,
    LayoutChange,
    UpdateRecord,
    UpdateState,
    CheckBrowseMode,
};

// What a field asks of the data set it belongs to: its state, its values in
// the current row and whether it may change them. DataSet is the one host; a
// field sees it only through this, so fields need nothing of the rest of it.
class FieldHost {
public:
    FieldHost(const FieldHost &) = delete;
    FieldHost &operator=(const FieldHost &) = delete;

    virtual bool CanModify() const = 0;

protected:
    FieldHost() = default;
    virtual ~FieldHost() = default;

    virtual QVariant fieldValue(int index) const = 0;
    virtual QVariant fieldOldValue(int index) const = 0;
    virtual void setFieldValue(Field *field, const QVariant &value) = 0;
    // Binds a field to the host (its dataSet() and index) or lets it go.
    virtual void addField(Field *field) = 0;
    virtual void removeField(Field *field) = 0;
    // The data set behind the host, and the object whose destruction ends it.
    virtual DataSet *hostDataSet() = 0;
    virtual QObject *hostObject() = 0;

private:
    friend class DataSet;
    friend class Field;
    // Kept here so a field reads it without a call on every value.
    DataSetState m_state = DataSetState::Inactive;
};

// Who follows a data set (its data sources): told of every change and of
// the data set's end.
class DataSetListener {
public:
    virtual void dataEvent(DataEvent event, Field *field) = 0;
    virtual void dataSetGone() = 0;

protected:
    virtual ~DataSetListener() = default;
};

} // namespace talvo::dataset
