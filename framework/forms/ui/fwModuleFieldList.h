#pragma once

#include <QPointer>

#include "framework/forms/ui/fwModuleDBForm.h"

namespace talvo {

namespace dataset {
class DataSet;
class DataSource;
} // namespace dataset
class TfwDataSheet;

// The visible fields of a data set as an editable sheet, one node per field.
class TfwModuleFieldList : public TfwModuleDBForm {
    Q_OBJECT
public:
    explicit TfwModuleFieldList(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleFieldList() override;

    TfwDataSheet *Sheet() const { return m_sheet; }
    dataset::DataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(dataset::DataSet *ds);

protected:
    void mfOnCreate() override;

private:
    TfwDataSheet *m_sheet;
    dataset::DataSource *m_source;
    QPointer<dataset::DataSet> m_dataSet;
    QMetaObject::Connection m_goneWatch;
};

} // namespace talvo
