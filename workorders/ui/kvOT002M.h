#pragma once

#include <QVariant>

#include "framework/forms/ui/fwModuleFormGrid.h"

// The punches of one work order (its header: the card's, shared, or one of
// its own selected by the key): "Marcajes OT" lists them and adds or changes
// one in the punch card; "Resumen Marcajes OT" sums them per task against
// the order's operation hours.
namespace talvo::workorders {

class TdcOTMarcajes;
class TdcOTOrdenCab;
class TqpResumentMarcajesOT;
class TqpTotalHorasOperacionesOT;

// What both share: the order header.
class TkvOTPunchesOfOrder : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;
    TdcOTOrdenCab *Header() const { return m_header; }

protected:
    void openHeader();
    void LoadData() override;
    void NavigateRecord(int direction) override;
    // The order's rows read again.
    virtual void reload() = 0;
    QString orderNumber() const;

    TdcOTOrdenCab *m_header = nullptr;
    bool m_ownHeader = false;
};

class TkvOT002M : public TkvOTPunchesOfOrder {
    Q_OBJECT
public:
    explicit TkvOT002M(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcOTMarcajes *Punches() const { return m_punches; }
    // Only the punches of one task, description and type; set before the
    // window is shown.
    void SetTaskFilter(const QVariant &tarea, const QVariant &descripcion, const QVariant &tipo);
    void SelectPunches();
    // The current punch (or a new one of the order) in the punch card; back
    // on the punch that was current.
    void EditPunch(bool isNew);
    void SelectRow() override { EditPunch(false); }
    void ExecuteCommand(int code) override;

protected:
    void mfOnCreate() override;
    void reload() override { SelectPunches(); }

private:
    TdcOTMarcajes *m_punches = nullptr;
    bool m_filtered = false;
    QVariant m_tarea;
    QVariant m_descripcion;
    QVariant m_tipo;
};

class TkvOT002MR : public TkvOTPunchesOfOrder {
    Q_OBJECT
public:
    explicit TkvOT002MR(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TqpResumentMarcajesOT *Summary() const { return m_summary; }
    void Reload();
    // The punches of the current row, or all of the order.
    void OpenTaskDetail();
    void OpenAllPunches();
    void SelectRow() override { OpenTaskDetail(); }

protected:
    void mfOnCreate() override;
    void reload() override { Reload(); }

private:
    void openPunches(bool detail);

    TqpResumentMarcajesOT *m_summary = nullptr;
    TqpTotalHorasOperacionesOT *m_operations = nullptr;
};

} // namespace talvo::workorders
