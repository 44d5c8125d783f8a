#pragma once

#include <QPointer>
#include <QVariant>
#include <memory>

#include "framework/forms/ui/fwModuleStoreForm.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace dataset {
class DataSource;
class Field;
} // namespace dataset

class TfwBookmarkList;
class TfwDataSetCollection;

// The module window that edits database rows: one main data set drives the
// caption and the record hooks; the registered data sets are saved,
// cancelled and checked for pending edits together.
class TfwModuleDBForm : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwModuleDBForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleDBForm() override;

    void AfterConstruction() override;

    dataset::DataSet *MainDataSet() const { return m_mainDataSet; }
    dataset::DataSource *MainSource() const { return m_mainSource; }
    void SetMainDataSet(dataset::DataSet *ds);
    void SetCaptionFields(const QString &text);
    QString CaptionFieldsText() const { return m_captionFieldsText; }
    void SetEditMode(int mode);
    int EditMode() const { return m_editMode; }
    void SetSharedMaster(bool on);
    bool SharedMaster() const { return m_sharedMaster; }
    TfwDataSetCollection *DataSets() const { return m_dataSets.get(); }
    TfwDataSetCollection *DesignDataSets() const { return m_designDataSets.get(); }
    QObject *DockMaster() const { return m_dockMaster; }
    void SetDockMaster(QObject *master) { m_dockMaster = master; }
    bool EmbeddedOnCreate() const { return CreatedEmbedded(); }
    QString MainTableName() const { return m_mainTableName; }
    void SetMainTableName(const QString &name) { m_mainTableName = name; }
    bool DataLoaded() const { return m_dataLoaded; }
    bool Deleting() const { return m_deleting; }
    bool Refreshing() const { return m_refreshing; }

    // Remember the current row of the main data set per user ("MasterPos").
    bool RememberRecord = false;
    // The ";"-separated key fields of the main data set whose values are remembered.
    QString KeyFieldNames;
    QVariant LastKey;

    dataset::DataSet *GetActiveDataSet() const;
    bool HasPendingEdits() const;
    bool HasLinkKey() const;
    void SaveChanges();
    void CancelChanges();
    void ModifyRecord();
    void NewRecord();
    void DeleteRecord();
    void RefreshData();
    void GoToRecord(int direction);
    void ShowZoom();
    void ShowChangeAudit();

    // The delete confirmation of a document with lines.
    static QString HeaderDeleteConfirmText(int lines);

    QMenu *ModuleMenuItem() const { return m_moduleMenuItem; }
    QMenu *RecordMenuItem() const { return m_recordMenuItem; }
    QAction *actNew = nullptr;
    QAction *actReplace = nullptr;
    QAction *actFind = nullptr;
    QAction *actSave = nullptr;
    QAction *actModify = nullptr;
    QAction *actSaveAndClose = nullptr;
    QAction *actDelete = nullptr;
    QAction *actGoTo = nullptr;
    QAction *actFindNext = nullptr;
    QAction *actRefresh = nullptr;
    QAction *actProperties = nullptr;
    QAction *actDesign = nullptr;
    QAction *actPrintWindow = nullptr;
    QAction *actCopyWindow = nullptr;
    QAction *actZoom = nullptr;
    QAction *actChangeAudit = nullptr;
    QAction *actImportDesign = nullptr;
    QAction *actExportDesign = nullptr;

    // Virtual operations.
    virtual void UpdateEditActions();
    virtual void StateChanged() { }
    virtual void MainDataSetChanged() { }
    virtual void ReloadData() { }
    virtual void PostPendingEdits();
    virtual void UpdatePendingRecords();
    virtual void CancelPendingEdits();
    virtual void EditMainDataSet();
    virtual void LoadData() { }
    virtual void GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
    {
        Q_UNUSED(ds);
        Q_UNUSED(text);
    }
    virtual void DataChanged() { }
    virtual void RecordChanged() { }
    virtual void NavigateRecord(int direction) { Q_UNUSED(direction); }
    virtual void AppendRecord();
    virtual void AppendMainRecord();

    void LoadUserData() override;
    void SaveUserData() override;
    void UpdateCaption() override;
    bool CanCloseOnEscape() override;
    void ExecuteCommand(int code) override;
    void HandleAction(QAction *action) override;
    bool CanClose() override;
    void PlaceWindow() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void deleteSelectedRows(dataset::DataSet *ds, TfwBookmarkList *selected);
    void rebuildCaptionFields();
    void loadDataOnce();
    void mainDataChange(dataset::Field *field);
    QList<dataset::DataSet *> registered() const;
    QString questionCaption() const;

    QPointer<dataset::DataSet> m_mainDataSet;
    dataset::DataSource *m_mainSource;
    QString m_captionFieldsText;
    QList<QPointer<dataset::Field>> m_captionFields;
    std::unique_ptr<TfwDataSetCollection> m_dataSets;
    std::unique_ptr<TfwDataSetCollection> m_designDataSets;
    QPointer<QObject> m_dockMaster;
    QString m_mainTableName;
    QMenu *m_moduleMenuItem = nullptr;
    QMenu *m_recordMenuItem = nullptr;
    int m_editMode = 0;
    bool m_sharedMaster = false;
    bool m_refreshing = false;
    bool m_mainActive = false;
    bool m_dataLoaded = false;
    bool m_deleting = false;
    bool m_destroyingForm = false;
};

} // namespace talvo
