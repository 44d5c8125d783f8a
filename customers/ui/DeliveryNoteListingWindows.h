#pragma once

#include "reports/ui/fwModLRep.h"

// The sales delivery-note listings: the line list, the cash list and the two
// lists with the manual cost of each line's lot.
namespace talvo::customers {

// "Listado Albaranes Ventas", on the session's connection.
class TkvVE320 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado de Caja".
class TkvVE321 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado Albaranes Ventas (con Coste Lotes)", in quantities.
class TkvVE323 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// The same in units.
class TkvVE323E : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// TkvVE320, TkvVE321, TkvVE323 and TkvVE323E.
void RegisterDeliveryNoteListingWindows();

} // namespace talvo::customers
