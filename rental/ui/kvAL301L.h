#pragma once

#include "rental/ui/RentalWindows.h"

// The grids of a rental contract: its lines and services (embedded in the
// contract card, following its header), the meters of one line and the
// accumulated rentals of one line. The rules live in
// rental/ContractLineRules.
namespace talvo {
class TfwConnection;
}

namespace talvo::rental {

class TdcALContratosAlquileres;
class TdcALContratosCab;
class TdcALContratosLin;
class TdcALContratosLinContadores;
class TdcALContratoServicios;
class TdcALProductosContadores;
class TRentalLineMeterRules;
class TRentalLineRules;
class TRentalServiceRules;

// "Contrato Alquiler - Líneas".
class TkvAL301L : public TkvALDetailGrid {
    Q_OBJECT
public:
    explicit TkvAL301L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcALContratosCab *Header() const;
    TdcALContratosLin *Lines() const { return m_lines; }
    TRentalLineRules *Rules() const { return m_rules; }

    // A line numbered between the current one and the one before it.
    Q_INVOKABLE void InsertLine();
    Q_INVOKABLE void ShowAccumulatedRentals();
    // The meters of the current line in exit mode; true when closed with OK.
    Q_INVOKABLE bool ShowMeters();
    Q_INVOKABLE bool AllProductsAreServices();
    Q_INVOKABLE bool HasLines() const;
    // The exit meters of every line whose product has meters, in turn; false
    // at the first not closed with OK.
    Q_INVOKABLE bool CaptureExitMeters();

protected:
    void mfOnCreate() override;

private:
    void positionAtOrAfter(int linea);

    TdcALContratosLin *m_lines = nullptr;
    TRentalLineRules *m_rules = nullptr;
    TdcALProductosContadores *m_productMeters = nullptr;
    int m_proposed = 0;
};

// "Contrato Alquiler - Servicios".
class TkvAL301S : public TkvALDetailGrid {
    Q_OBJECT
public:
    explicit TkvAL301S(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcALContratosCab *Header() const;
    TdcALContratoServicios *Services() const { return m_services; }

protected:
    void mfOnCreate() override;

private:
    void stateRule();

    TdcALContratoServicios *m_services = nullptr;
    TRentalServiceRules *m_rules = nullptr;
    int m_proposed = 0;
};

// "Contadores": the meters of one contract line, in exit (0) or return (1)
// mode, on a connection of its own so that its readings are stored whatever
// the caller does with its own work.
class TkvAL301CO : public TkvALDetailGrid {
    Q_OBJECT
public:
    explicit TkvAL301CO(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    Q_INVOKABLE void SetMode(int mode);
    int Mode() const { return m_mode; }
    TdcALContratosLinContadores *Meters() const { return m_meters; }
    void LoadProductMeters();
    // "  OK  ": saves and closes with OK when every row has the mode's
    // reading; otherwise warns and stays open.
    void SelectRow() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    void applyMode();

    TfwConnection *m_own = nullptr;
    TdcALContratosLinContadores *m_meters = nullptr;
    TRentalLineMeterRules *m_rules = nullptr;
    TdcALContratosCab *m_header = nullptr;
    int m_mode = 0;
};

// "Alquileres Acumulados": the calculated rental periods of one line.
class TkvAL301LA : public TkvALDetailGrid {
    Q_OBJECT
public:
    explicit TkvAL301LA(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcALContratosAlquileres *Rentals() const { return m_rentals; }

protected:
    void mfOnCreate() override;

private:
    void checkContract();
    void afterDelete();

    TdcALContratosAlquileres *m_rentals = nullptr;
    TdcALContratosCab *m_header = nullptr;
};

} // namespace talvo::rental
