/*
 * Passes a data set's events on to the controls that follow it: DataSource drops them while
 * inactive, hands them to its links and then emits its signals, and each DataLink turns them into
 * virtual callbacks. UpdateState events take their own path through both updateState() methods,
 * since they must also reach an inactive source or link to wake it. Each link keeps a window of
 * m_bufferCount rows starting at m_first, which follows the cursor.
 */
#include "platform/dataset/core/DataSource.h"

#include <algorithm>

namespace talvo::dataset {

DataSource::DataSource(QObject *parent)
    : QObject(parent)
{
}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->m_sources.removeAll(static_cast<DataSetListener *>(this));
    m_dataSet = nullptr;
    // Iterates over a copy because each setDataSource(nullptr) removes that link from m_links.
    const QList<DataLink *> links = m_links;
    for (DataLink *l : links)
        l->setDataSource(nullptr);
}

void DataSource::setDataSet(DataSet *ds)
{
    if (ds == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->m_sources.removeAll(static_cast<DataSetListener *>(this));
    m_dataSet = ds;
    if (ds)
        ds->m_sources << static_cast<DataSetListener *>(this);
    updateState();
    // A new data set of the same state still changes every record shown.
    if (m_state != DataSetState::Inactive)
        notifyLinks(DataEvent::LayoutChange, nullptr);
}

void DataSource::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    updateState();
}

void DataSource::Edit()
{
    if (m_autoEdit && m_dataSet && m_dataSet->State() == DataSetState::Browse)
        m_dataSet->Edit();
}

void DataSource::updateState()
{
    const DataSetState s = (m_dataSet && m_enabled) ? m_dataSet->State() : DataSetState::Inactive;
    // CalcFields is ignored and the previous state kept, so links don't drop out of editing while
    // fields are calculated.
    if (s == DataSetState::CalcFields)
        return;
    if (s == m_state) {
        notifyLinks(DataEvent::UpdateState, nullptr);
        return;
    }
    m_state = s;
    notifyLinks(DataEvent::UpdateState, nullptr);
    emit stateChange();
}

void DataSource::notifyLinks(DataEvent event, Field *field)
{
    // A callback may detach or destroy another link. The copy keeps the loop valid, and the
    // contains() test skips a link that has since left, so its pointer is not used.
    const QList<DataLink *> links = m_links;
    for (DataLink *l : links)
        if (m_links.contains(l))
            l->dataEvent(event, field);
}

void DataSource::dataEvent(DataEvent event, Field *field)
{
    if (event == DataEvent::UpdateState) {
        updateState();
        return;
    }
    if (m_state == DataSetState::Inactive)
        return;
    notifyLinks(event, field);
    switch (event) {
    case DataEvent::FieldChange:
    case DataEvent::RecordChange:
        emit dataChange(field);
        break;
    case DataEvent::DataSetChange:
    case DataEvent::DataSetScroll:
    case DataEvent::LayoutChange:
        emit dataChange(nullptr);
        break;
    case DataEvent::UpdateRecord:
        emit updateData();
        break;
    default:
        break;
    }
}

void DataSource::dataSetGone()
{
    // Cleared first so that updateState() arrives at Inactive without calling the dying data set.
    m_dataSet = nullptr;
    updateState();
    emit dataSetDestroyed();
}

// ---- DataLink ------------------------------------------------------------

DataLink::DataLink() = default;

DataLink::~DataLink()
{
    // Leaves without any callback: the subclass part is already destroyed here, so its overrides
    // could not run.
    if (m_source)
        m_source->m_links.removeAll(this);
}

void DataLink::setDataSource(DataSource *source)
{
    if (source == m_source)
        return;
    if (m_source)
        m_source->m_links.removeAll(this);
    m_source = source;
    if (source)
        source->m_links << this;
    updateState();
}

DataSet *DataLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void DataLink::setReadOnly(bool ro)
{
    if (m_readOnly == ro)
        return;
    m_readOnly = ro;
    // Turning read-only on during an edit makes the link report that editing ended, though the
    // data set's own state is not touched.
    updateState();
}

void DataLink::setBufferCount(int count)
{
    m_bufferCount = std::max(1, count);
    if (m_active)
        updateWindow();
}

// Returns how far the window moved, positive towards the end. With 20 rows, a buffer of 10 and
// m_first 0, a cursor at 12 gives m_first 3 and returns 3.
int DataLink::updateWindow()
{
    DataSet *ds = dataSet();
    if (!ds)
        return 0;
    const int old = m_first;
    const int count = int(ds->m_order.size());
    const int pos = ds->m_pos;
    if (pos < 0) {
        m_first = 0;
    } else {
        if (pos < m_first)
            m_first = pos;
        if (pos >= m_first + m_bufferCount)
            m_first = pos - m_bufferCount + 1;
        // Fills the window again after rows went away: 12 rows, a buffer of 10 and m_first 5 give
        // 2.
        m_first = std::min(m_first, std::max(0, count - m_bufferCount));
    }
    return m_first - old;
}

int DataLink::RecordCount() const
{
    DataSet *ds = dataSet();
    if (!m_active || !ds)
        return 0;
    return std::clamp(int(ds->m_order.size()) - m_first, 0, m_bufferCount);
}

int DataLink::ActiveRecord() const
{
    DataSet *ds = dataSet();
    if (!m_active || !ds)
        return 0;
    const int pos = ds->m_readPos >= 0 ? ds->m_readPos : ds->m_pos;
    return pos < 0 ? 0 : pos - m_first;
}

void DataLink::setActiveRecord(int index)
{
    DataSet *ds = dataSet();
    if (!m_active || !ds)
        return;
    // The index is relative to the window: m_first 3 and index 2 select position 5. The cursor
    // stays where it is, and the read position holds until it is set again.
    ds->setReadPosition(m_first + index);
}

int DataLink::currentRecordIndex() const
{
    DataSet *ds = dataSet();
    if (!m_active || !ds || ds->m_pos < 0)
        return 0;
    return ds->m_pos - m_first;
}

bool DataLink::Edit()
{
    if (!m_readOnly && m_source)
        m_source->Edit();
    return m_editing;
}

void DataLink::UpdateRecord()
{
    m_updating = true;
    try {
        UpdateData();
    } catch (...) {
        // Without this reset, a throwing UpdateData() would leave the link ignoring later field
        // and record changes.
        m_updating = false;
        throw;
    }
    m_updating = false;
}

void DataLink::DataSetScrolled(int distance)
{
    Q_UNUSED(distance);
    DataSetChanged();
}

void DataLink::updateState()
{
    DataSet *ds = dataSet();
    const bool active = m_source && m_source->Enabled() && ds && ds->Active();
    if (active != m_active) {
        m_active = active;
        // The window is set before ActiveChanged(), so the callback can already read rows through
        // it.
        if (active)
            updateWindow();
        else
            m_first = 0;
        ActiveChanged();
    }
    const bool editing = active && !m_readOnly && DataSet::isEditState(ds->State());
    if (editing != m_editing) {
        m_editing = editing;
        EditingChanged();
    }
}

void DataLink::dataEvent(DataEvent event, Field *field)
{
    if (event == DataEvent::UpdateState) {
        updateState();
        return;
    }
    if (!m_active)
        return;
    switch (event) {
    case DataEvent::FieldChange:
    case DataEvent::RecordChange:
        // Changes caused by the link's own UpdateData() are not echoed back to it while it is
        // still writing.
        if (!m_updating)
            RecordChanged(field);
        break;
    case DataEvent::DataSetChange:
    case DataEvent::DataSetScroll:
    case DataEvent::LayoutChange: {
        const int distance = updateWindow();
        if (event == DataEvent::DataSetScroll)
            DataSetScrolled(distance);
        else if (event == DataEvent::LayoutChange)
            LayoutChanged();
        else
            DataSetChanged();
        break;
    }
    case DataEvent::UpdateRecord:
        UpdateRecord();
        break;
    case DataEvent::CheckBrowseMode:
        CheckBrowseMode();
        break;
    case DataEvent::UpdateState:
        break;
    }
}

} // namespace talvo::dataset
