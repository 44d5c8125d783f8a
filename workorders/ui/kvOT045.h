#pragma once

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

class QTimer;

// The punch clocks' windows: "Fichador" of the workshop (TkvOT045) and of
// the factory (TkvPR560), each a card over its entry row with the running
// clock, and their "En Curso" lists of the operators at work (TkvOT046,
// TkvPR560M), docked in the clock's card. The rules are TpcOT045's and
// TpcPR560's.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::workorders {

class TpcPunchClock;
class TpcOT045;
class TpcPR560;
class TqpEstadoMarcajesOperarios;

// What both clocks' cards share: their own connection, the "&Marcaje"
// menu (F4 confirms), the clock and the refresh of the docked lists.
class TkvPunchClockCard : public TfwMFDataRO {
    Q_OBJECT
public:
    using TfwMFDataRO::TfwMFDataRO;
    TpcPunchClock *Clock() const { return m_clock; }
    void ConfirmPunch();
    void CancelEntry();
    void EndOfDay();

protected:
    // Builds the window's clock on `connection`.
    virtual TpcPunchClock *createClock(TfwConnection *connection) = 0;
    // Refreshes the docked lists and stands them on `operario`.
    virtual void refreshInProgress(int operario) = 0;
    void mfOnCreate() override;
    void focusOperator();

    TfwConnection *m_connection = nullptr;
    TpcPunchClock *m_clock = nullptr;
    QTimer *m_timer = nullptr;
};

// "Fichador" of the workshop.
class TkvOT045 : public TkvPunchClockCard {
    Q_OBJECT
public:
    explicit TkvOT045(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TpcOT045 *WorkOrderClock() const;
    // The find screen of open work orders; its pick goes into OT.
    void PickOpenOrder();
    // "Histórico" of the entry's order: the history with its file's filters.
    void ShowOrderHistory();

protected:
    TpcPunchClock *createClock(TfwConnection *connection) override;
    void refreshInProgress(int operario) override;
    void mfOnCreate() override;
};

// "Fichador" of the factory.
class TkvPR560 : public TkvPunchClockCard {
    Q_OBJECT
public:
    explicit TkvPR560(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TpcPR560 *FactoryClock() const;
    // The find screen of launched production orders; its pick goes into OP.
    void PickOrder();

protected:
    TpcPunchClock *createClock(TfwConnection *connection) override;
    void refreshInProgress(int operario) override;
    void mfOnCreate() override;
};

// "En Curso": every active operator with his open punch, read on a
// connection of its own, every 30 seconds and after every punch.
class TkvOT046 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvOT046(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TqpEstadoMarcajesOperarios *Status() const { return m_status; }
    // Read again and stood on the operator's row (0 or less: read again
    // only); errors leave the list as it was.
    void RefreshAndLocate(int operario);

protected:
    virtual TqpEstadoMarcajesOperarios *createStatus(TfwConnection *connection);
    virtual QString defaultColumns() const;
    void mfOnCreate() override;
    void LoadData() override;

    TqpEstadoMarcajesOperarios *m_status = nullptr;
    QTimer *m_timer = nullptr;
};

// "En Curso" of the factory: the open punches on production orders and
// projects.
class TkvPR560M : public TkvOT046 {
    Q_OBJECT
public:
    using TkvOT046::TkvOT046;

protected:
    TqpEstadoMarcajesOperarios *createStatus(TfwConnection *connection) override;
    QString defaultColumns() const override;
};

} // namespace talvo::workorders
