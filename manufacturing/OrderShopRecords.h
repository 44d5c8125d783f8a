#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "manufacturing/dmProduccion.h"

// What the shop floor keeps around one production order besides its lines:
// dated incidence notes, the hours worked per section, and the operators'
// time punches booked on it.
namespace talvo {

class TdcOrdenesProduccionHoras;
class TdcOTMarcajes;

// The rows of one table of the header's order, on the header's connection
// and company, following the header. They change only while the order is
// launched or closed; every change re-posts the header first.
class TOrderShopRecords : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TOrderShopRecords)
public:
    ~TOrderShopRecords() override;

    TdcOrdenesProduccionCab *Header() const { return m_header; }
    TfwDataComponent *Component() const { return m_rows; }

    // Tells the user of an order hidden by its restricted access.
    TfwAsk Ask;
    // Where a new row's date is read; empty: the system clock.
    std::function<QDateTime()> Now;

    // Selects the rows of the header's order by date, none for an order of
    // restricted access the user may not see (told so).
    void SelectRows();

protected:
    // `rows` is owned by this object; `dateOnly`: a new row's date has no
    // time of day.
    TOrderShopRecords(QObject *owner, TdcOrdenesProduccionCab *header, const TProductionRights &rights,
        TfwDataComponent *rows, bool dateOnly);

private:
    void installEvents();
    void beforeChange();

    TdcOrdenesProduccionCab *m_header = nullptr;
    TfwDataComponent *m_rows = nullptr;
    TProductionRights m_rights;
    bool m_dateOnly = false;
    bool m_reposting = false;
};

// "Incidencias": a new note is dated now, with its time.
class TProductionIncidences : public TOrderShopRecords {
    Q_OBJECT
public:
    TProductionIncidences(QObject *owner, TdcOrdenesProduccionCab *header, const TProductionRights &rights);
    TdcOrdenesProduccionIncidencias *Rows() const;
};

// "Horas Producción": a new row is dated today, without a time.
class TProductionHours : public TOrderShopRecords {
    Q_OBJECT
public:
    TProductionHours(QObject *owner, TdcOrdenesProduccionCab *header, const TProductionRights &rights);
    TdcOrdenesProduccionHoras *Rows() const;
};

// The time punches booked on the header's order, on a connection of their
// own, read only; a punch is edited by the work orders' punch editor.
class TProductionPunches : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TProductionPunches)
public:
    // `connection` is the punches' own; `header` is followed as master.
    TProductionPunches(QObject *owner, TfwConnection *connection, TdcOrdenesProduccionCab *header);
    ~TProductionPunches() override;

    TdcOTMarcajes *Punches() const { return m_punches; }

    // Selects the punches of the header's order by their start.
    void SelectPunches();
    // The current punch's key [Operario, FechaInicio] goes to `editor`; the
    // punches are read again afterwards and stand on that key. Nothing
    // without a current punch.
    void EditPunch(const std::function<void(const QVariantList &key)> &editor);

private:
    TdcOrdenesProduccionCab *m_header = nullptr;
    TdcOTMarcajes *m_punches = nullptr;
};

} // namespace talvo
