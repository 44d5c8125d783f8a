#pragma once

#include <QHash>
#include <QString>

#include "framework/forms/data/fwMemData.h"
#include "platform/core/Currency.h"
#include "tax/kvLDGBaseComunicacionSII.h"

// The yearly report to SII of the cash each customer paid: the totals of the
// cash desks compared with what the agency holds for the year, and the send
// of the new and changed ones. Nothing is stored in the database.
namespace talvo {

class TdmCobrosSII;
class TMovimientosEfectivoCajaPorCuenta;
class TMovimientosEfectivoCajaPorFraVentas;

// One row per customer: Id (the exchange key), NIF, Nombre, TipoID, Pais,
// ImporteTotal (the program's total), Estado, Incidencia,
// SII_EstadoHacienda, SII_ImporteTotal (the agency's), SII_CSV and the
// agency's time stamps.
class TdcCobrosMetalicoSII : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    TdcCobrosMetalicoSII(QObject *owner, const QString &name);
    // Appends `text` to the current row's incidences ("; " between them).
    void AddIncidence(const QString &text);

protected:
    void CreateFields() override;
};

class TkvLDGCobrosMetalicoSII : public TkvLDGBaseComunicacionSII {
    Q_OBJECT
public:
    static constexpr int BatchLimit = 10000;

    // The reporting company is `company`.
    TkvLDGCobrosMetalicoSII(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TkvLDGCobrosMetalicoSII() override;

    int Year = 0;
    TdcCobrosMetalicoSII *List() const { return m_list; }

    // Downloads the agency's totals of the year, adds the cash desks' and
    // sets each row's state; left on the first row with an incidence.
    void Calculate();
    // Sends the rows to register (state 0), then those to change (state 1).
    void SendAll();

private:
    void download();
    void addProgramTotals();
    void setStates();
    void sendState(int state);
    void processAnswers(int state);
    void firstIncidence();
    bool locateId(int id);

    TdcCobrosMetalicoSII *m_list = nullptr;
    TdmCobrosSII *m_exchange = nullptr;
    TMovimientosEfectivoCajaPorFraVentas *m_byInvoice = nullptr;
    TMovimientosEfectivoCajaPorCuenta *m_byAccount = nullptr;
    int m_counter = 0;
};

} // namespace talvo
