/*
 * Connects a data link to Qt's item views: the nested Link receives the data set's notifications,
 * and the model answers them with resets, dataChanged or currentRowChanged. Structural changes go
 * through reset(), which rebuilds the column list that fieldAt(), data() and flags() look into;
 * record and editing changes touch only the current row. Reads borrow the data set's read position
 * for one cell at a time, while setData() really moves the cursor before it writes.
 */
#include "platform/dataset/core/DataSetModel.h"

#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/DatabaseError.h"

namespace talvo::dataset {

class DataSetModel::Link final : public DataLink {
public:
    explicit Link(DataSetModel *model)
        : m_model(model)
    {
    }

protected:
    void ActiveChanged() override { m_model->reset(); }
    void DataSetChanged() override { m_model->reset(); }
    void LayoutChanged() override { m_model->reset(); }
    void DataSetScrolled(int) override { m_model->scrolled(); }
    void RecordChanged(Field *field) override { m_model->recordChanged(field); }
    void EditingChanged() override { m_model->recordChanged(nullptr); }

private:
    DataSetModel *m_model;
};

namespace {

// Reads another record through the data set's read position and restores it.
class ReadAt {
public:
    ReadAt(DataSet *ds, int row)
        : m_ds(ds)
        , m_old(ds->readPosition())
    {
        ds->setReadPosition(row);
    }
    // Puts back the position found on entry rather than -1, so a read nested inside another one
    // leaves the outer row selected.
    ~ReadAt() { m_ds->setReadPosition(m_old); }
    ReadAt(const ReadAt &) = delete;
    ReadAt &operator=(const ReadAt &) = delete;

private:
    DataSet *m_ds;
    int m_old;
};

} // namespace

DataSetModel::DataSetModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_link(std::make_unique<Link>(this))
{
}

DataSetModel::~DataSetModel() = default;

DataSource *DataSetModel::dataSource() const
{
    return m_link->dataSource();
}

void DataSetModel::setDataSource(DataSource *source)
{
    m_link->setDataSource(source);
    // Replacing one active source with another leaves the link's active flag unchanged, so
    // ActiveChanged() does not fire; the explicit reset picks up the new fields.
    reset();
}

DataSet *DataSetModel::dataSet() const
{
    return m_link->dataSet();
}

bool DataSetModel::readOnly() const
{
    return m_link->ReadOnly();
}

void DataSetModel::setReadOnly(bool ro)
{
    m_link->setReadOnly(ro);
}

Field *DataSetModel::fieldAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : nullptr;
}

void DataSetModel::reset()
{
    beginResetModel();
    m_columns.clear();
    // An active link implies a data set, so dataSet() is not null here; an inactive one leaves the
    // model with no columns.
    if (m_link->Active())
        for (Field *f : dataSet()->Fields())
            if (f->Visible())
                m_columns << f;
    endResetModel();
    // Runs after endResetModel() so that receivers of currentRowChanged already see the rebuilt
    // model.
    scrolled();
}

void DataSetModel::scrolled()
{
    const int cur = currentRow();
    // Stays silent when the row number is the same, even if a reset put another record there.
    if (cur != m_lastCurrent) {
        m_lastCurrent = cur;
        emit currentRowChanged(cur);
    }
}

void DataSetModel::recordChanged(Field *field)
{
    const int row = currentRow();
    if (row < 0 || m_columns.isEmpty())
        return;
    int first = 0;
    int last = int(m_columns.size()) - 1;
    if (field) {
        const int col = int(m_columns.indexOf(field));
        // Calculated fields may follow any change: refresh the whole row then.
        if (col >= 0) {
            first = col;
            last = col;
        }
    }
    emit dataChanged(index(row, first), index(row, last));
    emit headerDataChanged(Qt::Vertical, row, row);
}

int DataSetModel::currentRow() const
{
    DataSet *ds = dataSet();
    if (!m_link->Active() || !ds)
        return -1;
    return ds->currentPosition();
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_link->Active())
        return 0;
    DataSet *ds = dataSet();
    // An insert counts as one row beyond RecordCount(): a count of 5 makes the model report 6 rows
    // until the state leaves Insert.
    return ds->RecordCount() + (ds->State() == DataSetState::Insert ? 1 : 0);
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    Field *f = fieldAt(index.column());
    if (!f || !m_link->Active() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::UserRole: {
        // The result is built before the guard's destructor runs, so the field still reads the
        // requested row.
        ReadAt at(dataSet(), index.row());
        if (role == Qt::DisplayRole)
            return f->DisplayText();
        if (role == Qt::EditRole)
            return f->Text();
        return f->Value();
    }
    case Qt::TextAlignmentRole:
        switch (f->Alignment()) {
        case Alignment::Right:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case Alignment::Center:
            return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
        case Alignment::Left:
            break;
        }
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Field *f = fieldAt(index.column());
    if (role != Qt::EditRole || !f || !(flags(index) & Qt::ItemIsEditable))
        return false;
    DataSet *ds = dataSet();
    try {
        // setRecNo() counts from 1, so model row 4 becomes record 5. The move must precede Edit(),
        // which acts on the current record, and it lies inside the try so that a MessageError
        // raised by the move is reported like a refused text.
        if (ds->currentPosition() != index.row())
            ds->setRecNo(index.row() + 1);
        if (!m_link->Edit())
            return false;
        f->setText(value.toString());
    } catch (const MessageError &e) {
        // A refused text (a field rule's stop included) is shown, never thrown through the view.
        emit editRefused(e.message());
        return false;
    } catch (const Abort &) {
        return false; // the rule dropped the text silently (a cancelled search)
    }
    return true;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        Field *f = fieldAt(section);
        return f ? QVariant(f->DisplayLabel()) : QVariant();
    }
    return section + 1;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Field *f = fieldAt(index.column());
    if (!f)
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    DataSource *src = dataSource();
    // A cell is editable if the link is already editing or the source may start an edit by itself;
    // with AutoEdit off and the data set browsing, views offer no editor.
    const bool canEdit = !m_link->ReadOnly() && f->CanModify() && (m_link->Editing() || (src && src->AutoEdit()));
    if (canEdit)
        fl |= Qt::ItemIsEditable;
    return fl;
}

} // namespace talvo::dataset
