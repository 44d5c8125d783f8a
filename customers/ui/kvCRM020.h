#pragma once

#include <QString>

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// The salesman's work list "CRM - Actividades Pendientes" (TkvCRM020): a
// salesman and a due date in a parameter row that is never saved, with the
// activities pending up to that day (TkvCRM020A) and those finished on it
// (TkvCRM020F) embedded below.
namespace talvo {

class TColumn;
class TdcCRMActividades;
class TdcLDGTemporal;
class TfwConnection;
class TfwCustomDBGrid;
class TkvCRM020List;

class TkvCRM020 : public TfwMFDataRO {
    Q_OBJECT
public:
    explicit TkvCRM020(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcLDGTemporal *Parameters() const { return m_parameters; }
    TkvCRM020List *Pending() const;
    TkvCRM020List *Finished() const;

    void NewActivity();
    void PrintPending();
    void ChooseDueDate();
    void RelocateLists();
    QString BuildDefaultLayout() const override;
    void ExecuteCommand(int code) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcCRMActividades *m_activities = nullptr;
    TdcLDGTemporal *m_parameters = nullptr;
    QString m_salesman;
};

// The two embedded lists: alike but for their rows and columns.
class TkvCRM020List : public TfwModuleFormGrid {
    Q_OBJECT
public:
    TdcCRMActividades *Activities() const { return m_activities; }
    TdcLDGTemporal *Parameters() const { return m_parameters; }

    void OpenActivity(bool isNew);
    // Selects the rows again and stays on the same activity (else the first).
    void Relocate();
    void SelectRow() override;
    void MainDataChange(dataset::Field *field) override;

protected:
    TkvCRM020List(QWidget *owner, bool embedded, QObject *master, bool finished);
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void selectRows();
    void drawCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column);

    bool m_finished;
    TfwConnection *m_connection = nullptr;
    TdcCRMActividades *m_activities = nullptr;
    TdcLDGTemporal *m_parameters = nullptr;
    bool m_busy = false;
};

class TkvCRM020A : public TkvCRM020List {
    Q_OBJECT
public:
    explicit TkvCRM020A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

class TkvCRM020F : public TkvCRM020List {
    Q_OBJECT
public:
    explicit TkvCRM020F(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

} // namespace talvo
