#pragma once

#include "rental/ui/RentalWindows.h"
#include "reports/ui/fwModLRep.h"

// The tariff windows: the card, its period prices, the finder, the
// categories and the listing.
namespace talvo {
class TTextCodeCounter;
}

namespace talvo::rental {
class TdcALTarifasCab;
class TdcALTarifasLin;
class TdcALTarifasCategorias;

// "Tarifas Alquiler": the card; a new tariff is numbered by counter 36.
class TkvAL001 : public TkvALCard {
    Q_OBJECT
public:
    explicit TkvAL001(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcALTarifasCab *Tariffs() const { return m_tariffs; }
    TTextCodeCounter *CodeCounter() const { return m_counter; }
    // The standard layout with the prices docked below.
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void DataChanged() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcALTarifasCab *m_tariffs = nullptr;
    TdcALTarifasCab *m_check = nullptr;
    TTextCodeCounter *m_counter = nullptr;
};

// "Tarifas Alquiler": the prices of one tariff by period, inside the card
// or alone.
class TkvAL001L : public TkvALDetailGrid {
    Q_OBJECT
public:
    explicit TkvAL001L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcALTarifasCab *Tariffs() const;
    TdcALTarifasLin *Lines() const { return m_lines; }

protected:
    void mfOnCreate() override;

private:
    TdcALTarifasLin *m_lines = nullptr;
};

// "Buscar Tarifas Alquiler".
class TkvAL002 : public TkvALFind {
    Q_OBJECT
public:
    explicit TkvAL002(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// "Categorías Tarifas Alquiler".
class TkvAL004 : public TkvALTableGrid {
    Q_OBJECT
public:
    explicit TkvAL004(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// "Listado Tarifas Alquiler".
class TkvAL005 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    explicit TkvAL005(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

} // namespace talvo::rental
