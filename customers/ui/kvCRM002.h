#pragma once

#include <QString>

#include "framework/forms/ui/fwModuleFormGrid.h"

// The read-only activity lists of a customer, project, document or
// work-order file (TkvCRM002 ... TkvCRM017): the master row's activities,
// from which an activity is opened in the card or a new one made, filled
// from the master.
namespace talvo {

class TColumn;
class TdcCRMActividades;
class TfwConnection;
class TfwCustomDBGrid;
class TfwDataComponent;
struct TCRMActivityList;

class TkvCRM002Base : public TfwModuleFormGrid {
    Q_OBJECT
public:
    TdcCRMActividades *Activities() const { return m_activities; }
    TfwDataComponent *Master() const { return m_master; }
    bool SharedMaster() const { return m_shared; }

    void NewActivity();
    void OpenActivity(bool isNew);
    void SelectRow() override;
    void ExecuteCommand(int code) override;

protected:
    TkvCRM002Base(QWidget *owner, bool embedded, QObject *master, const QString &listClass);

    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void setMaster(TfwDataComponent *master, bool shared);
    void drawCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column);

    QString m_listClass;
    const TCRMActivityList *m_list = nullptr;
    TfwConnection *m_connection = nullptr;
    TdcCRMActividades *m_activities = nullptr;
    TfwDataComponent *m_master = nullptr;
    bool m_shared = false;
};

// One list per master; the class name picks its row of CRMActivityLists().
template<const char *ListClass> class TkvCRM002Of : public TkvCRM002Base {
public:
    explicit TkvCRM002Of(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvCRM002Base(owner, embedded, master, QLatin1String(ListClass))
    {
    }
};

// The registered lists.
void RegisterCRMActivityLists();

} // namespace talvo
