#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "platform/dataset/core/DataSet.h"

namespace talvo::dataset {

class DataLink;

// Connects controls (through data links) to a data set and reports its data
// and state changes.
class DataSource : public QObject, private DataSetListener {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    ~DataSource() override;

    DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(DataSet *ds);
    bool AutoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool v) { m_autoEdit = v; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    DataSetState State() const { return m_state; }
    // Puts the data set into edit state when AutoEdit allows it.
    void Edit();
    const QList<DataLink *> &links() const { return m_links; }

signals:
    // A field changed (field given) or the whole record / data set (nullptr).
    void dataChange(talvo::dataset::Field *field);
    void stateChange();
    void updateData();
    // The data set was destroyed; the source is now empty.
    void dataSetDestroyed();

private:
    friend class DataLink;
    void dataEvent(DataEvent event, Field *field) override;
    void notifyLinks(DataEvent event, Field *field);
    void dataSetGone() override;
    void updateState();

    DataSet *m_dataSet = nullptr;
    bool m_autoEdit = true;
    bool m_enabled = true;
    DataSetState m_state = DataSetState::Inactive;
    QList<DataLink *> m_links;
};

// What a control keeps to follow a data set: a window of `BufferCount`
// records around the current one, which it can read one by one through
// `setActiveRecord` without moving the data set.
class DataLink {
public:
    DataLink();
    virtual ~DataLink();
    DataLink(const DataLink &) = delete;
    DataLink &operator=(const DataLink &) = delete;

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source);
    DataSet *dataSet() const;
    bool Active() const { return m_active; }
    bool Editing() const { return m_editing; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool ro);

    int BufferCount() const { return m_bufferCount; }
    void setBufferCount(int count);
    // Records in the window (at most BufferCount).
    int RecordCount() const;
    // Index of the record fields read, within the window.
    int ActiveRecord() const;
    void setActiveRecord(int index);
    // Window index of the data set's current record.
    int currentRecordIndex() const;
    // Position (0-based, in the data set's order) of the window's first record.
    int firstRecordPosition() const { return m_first; }

    // Starts editing through the source (AutoEdit); true when editing.
    bool Edit();
    void UpdateRecord();

protected:
    virtual void ActiveChanged() { }
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int distance);
    virtual void RecordChanged(Field *field) { Q_UNUSED(field); }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void EditingChanged() { }
    virtual void UpdateData() { }
    virtual void CheckBrowseMode() { }

private:
    friend class DataSource;
    void dataEvent(DataEvent event, Field *field);
    void updateState();
    int updateWindow();

    DataSource *m_source = nullptr;
    bool m_active = false;
    bool m_editing = false;
    bool m_readOnly = false;
    bool m_updating = false;
    int m_bufferCount = 1;
    int m_first = 0;
};

} // namespace talvo::dataset
