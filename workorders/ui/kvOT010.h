#pragma once

#include "reports/ui/fwModLRep.h"

// The work-order listing windows: the menu's listing, the same opened from
// the purchase cards with its filters preset, and the totals of one work
// order opened from its card.
namespace talvo::workorders {

namespace kvOT010 {
class TqrOTOrden;
} // namespace kvOT010

// The work-order listing made for `window` on the session's connection,
// set to the documents of `clase` (work orders unless told) and bound to it
// under `caption`.
kvOT010::TqrOTOrden *BindWorkOrderListing(reports::TfwModuleLinesReport &window, const QString &caption, int clase = 2);

// "Listado Ordenes de Trabajo".
class TkvOT010 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    kvOT010::TqrOTOrden *Listing() const { return m_report; }

protected:
    void mfOnCreate() override;

private:
    kvOT010::TqrOTOrden *m_report = nullptr;
};

// The listing as the purchase cards open it: the open work orders that
// still need a product in a warehouse (their filters come preset).
class TkvOT010Directo : public TkvOT010 {
    Q_OBJECT
public:
    using TkvOT010::TkvOT010;
};

// "Totales Orden de Trabajo": the listing of the card's own work order.
class TkvOT010Totales : public TkvOT010 {
    Q_OBJECT
public:
    using TkvOT010::TkvOT010;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::workorders
