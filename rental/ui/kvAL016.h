#pragma once

#include "rental/ui/RentalWindows.h"
#include "reports/ui/fwModLRep.h"

// The small windows of the rental area: the characteristics and accessories
// tables, the meter types, the services (card, finder, listing) and the
// holiday calendar.
namespace talvo::rental {
class TdcALServicios;

// "Tabla Características Alquiler".
class TkvAL016 : public TkvALTableGrid {
    Q_OBJECT
public:
    explicit TkvAL016(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// "Tabla Accesorios Alquiler".
class TkvAL017 : public TkvALTableGrid {
    Q_OBJECT
public:
    explicit TkvAL017(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// "Tabla Contadores Medición": an empty table is offered the samples.
class TkvAL020 : public TkvALTableGrid {
    Q_OBJECT
public:
    explicit TkvAL020(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
    void LoadData() override;
};

// "Servicios Alquiler".
class TkvAL021 : public TkvALCard {
    Q_OBJECT
public:
    explicit TkvAL021(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcALServicios *Services() const { return m_services; }

protected:
    void mfOnCreate() override;
    void DataChanged() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcALServicios *m_services = nullptr;
    TdcALServicios *m_check = nullptr;
};

// "Buscar Servicios Alquiler": "Solo Activos" by default.
class TkvAL022 : public TkvALFind {
    Q_OBJECT
public:
    explicit TkvAL022(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
    void AddFixedFilters() override;
};

// "Listado Servicios Alquiler".
class TkvAL025 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    explicit TkvAL025(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// "Calendario Fiestas": opens on the first holiday from today on.
class TkvAL080 : public TkvALTableGrid {
    Q_OBJECT
public:
    explicit TkvAL080(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
    void LoadData() override;
};

} // namespace talvo::rental
