#pragma once

#include "reports/ui/fwModLRep.h"

// The rental listing and report windows; each owns one report of the area's
// library. The "Directo" windows are opened by other windows with preset
// filters, so that their views stay apart from the menu's.
namespace talvo::rental {

// "Histórico Movimientos Alquiler".
class TkvAL014 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado Contratos Alquiler".
class TkvAL305 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado Productos Alquilados".
class TkvAL306 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Revisiones Productos Alquiler".
class TkvAL013 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado Productos Alquiler".
class TkvAL015 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Inventario Físico Productos a Alquiler".
class TkvAL018 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Inventario Valorado Productos a Alquiler".
class TkvAL019 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado Productos Alquilados por Cliente".
class TkvAL307 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Informe Rentabilidad".
class TkvAL401 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Estadística de Alquileres".
class TkvAL402 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

class TkvAL014Directo final : public TkvAL014 {
    Q_OBJECT
public:
    using TkvAL014::TkvAL014;
};

class TkvAL306Directo final : public TkvAL306 {
    Q_OBJECT
public:
    using TkvAL306::TkvAL306;
};

// The finders, listings and reports of the area, by class name.
void RegisterRentalReportWindows();

} // namespace talvo::rental
