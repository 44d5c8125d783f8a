#pragma once

#include <QHash>
#include <QPointer>

#include "framework/forms/ui/fwModuleStoreForm.h"

namespace talvo {

namespace dataset {
class DataSet;
class DataSource;
} // namespace dataset

class TfwCustomDataSheet;
class TfwZoomSheet;
class TSizeGripPanel;

// The read-only window showing every field of the current row of a data set,
// opened by the data-editing windows' "Zoom" command.
class TfwDBZoomForm : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwDBZoomForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwDBZoomForm() override;

    void SetDataSet(dataset::DataSet *dataSet);
    dataset::DataSet *GetDataSet() const { return m_dataSet; }
    TfwCustomDataSheet *Sheet() const;
    dataset::DataSource *dsPV() const { return m_source; }

    // A node name for a field: the field's own name when it is a valid
    // identifier not taken yet, else one made valid and unique.
    static QString NodeNameFor(const QString &fieldName, const QHash<QString, bool> &taken);

protected:
    void LoadUserData() override;
    void SaveUserData() override;

private:
    QPointer<dataset::DataSet> m_dataSet;
    dataset::DataSource *m_source;
    TfwZoomSheet *m_sheet;
    QFrame *m_statusPanel;
    TSizeGripPanel *m_grip;
};

// Registers the zoom window by its class name.
void InstallDBZoomForm();

} // namespace talvo
