#pragma once

#include <QAbstractTableModel>
#include <memory>

namespace talvo::dataset {

class DataSet;
class DataSource;
class Field;

// Shows a data set to Qt's item views through a data link: one row per record
// in the data set's order, one column per visible field. Reading a row never
// moves the data set; editing a cell moves to its record, starts editing (the
// source's AutoEdit) and sets the field's text; the record is posted when the
// data set moves on, as in the program's grids.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);
    ~DataSetModel() override;

    DataSource *dataSource() const;
    void setDataSource(DataSource *source);
    DataSet *dataSet() const;
    Field *fieldAt(int column) const;
    bool readOnly() const;
    void setReadOnly(bool ro);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The data set's current record as a model row (-1 when none).
    int currentRow() const;

signals:
    void currentRowChanged(int row);
    // A cell edit the field or the data set refused (setData then returns
    // false): exceptions must not cross Qt's view code.
    void editRefused(const QString &message);

private:
    class Link;
    friend class Link;
    void reset();
    void recordChanged(Field *field);
    void scrolled();

    std::unique_ptr<Link> m_link;
    QList<Field *> m_columns;
    int m_lastCurrent = -1;
};

} // namespace talvo::dataset
