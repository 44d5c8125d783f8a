#pragma once

#include <QHash>
#include <QList>

#include "framework/forms/data/fwMemData.h"
#include "platform/core/Currency.h"
#include "tax/kvLDGBaseComunicacionSII.h"

// The reconciliation of one month of one VAT book with what the agency
// holds: one result row per invoice with every difference found, and a row
// for each record only the agency has. Nothing is written to the database.
namespace talvo {

class TdcLDGFacturasCabSII;
class TdcLDGFacturasIVASII;
class TdmFrasSII;
class TdmFrasEmitidasSII;
class TdmFrasRecibidaSII;

// The result rows of a reconciliation.
class TdcFacturasConciliacionSII : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

protected:
    void CreateFields() override;
};

class TkvLDGConciliacionSII : public TkvLDGBaseComunicacionSII {
    Q_OBJECT
public:
    // The reporting company is `company`.
    TkvLDGConciliacionSII(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TkvLDGConciliacionSII() override;

    int Ejercicio = 0;
    int Mes = 1; // 1..12
    int Libro = 1; // 1 received, 2 issued

    TdcFacturasConciliacionSII *Results() const { return m_results; }

    void ReconcileMonth();
    void DownloadBook(int year, int month);
    // Adds a difference to the current result row (see the format there).
    void AddIncidence(const QString &text);
    void AddIncidence(const QString &text, const QString &local, const QString &agency);

private:
    void compare(TdmFrasSII &set);
    void compareText(const QString &label, const QString &local, const QString &agency);
    void compareGroups(TdmFrasSII &set);
    void closingPasses(TdmFrasSII &set);
    bool locateResult(const QVariantList &key);
    TdmFrasSII &exchange() const;

    TdcFacturasConciliacionSII *m_results = nullptr;
    TdcLDGFacturasCabSII *m_headers = nullptr;
    TdcLDGFacturasIVASII *m_lines = nullptr;
    TfwMemoryDataSet *m_lineCopy = nullptr;
    TdmFrasEmitidasSII *m_issued = nullptr;
    TdmFrasRecibidaSII *m_received = nullptr;
    Currency m_localTotal;
    // The copied lines of each invoice, by position.
    QHash<QString, QList<int>> m_invoiceLines;
};

// Reconciles the months first..last of `year`, for each month the received
// book then the issued one (bookPosition 0), or only one (1 received, 2
// issued), appending every result row to `target` (emptied first). An error
// ends the run; the rows gathered so far stay. Returns the rows that did not
// reconcile, leaving `target` on the first of them (on the first row when
// all did).
int ReconcileMonths(
    TkvLDGConciliacionSII &engine, int year, int first, int last, int bookPosition, TfwMemoryDataSet &target);

// The rows of `target` that did not reconcile; leaves it on the first of
// them, or on the first row when all did.
int PositionOnFirstUnreconciled(TfwMemoryDataSet &target);

// The months of the reconciliation's "Periodo" text: empty 1..12; "n" one
// month; "a..b" with either side optional. Stops with "Rango Incorrecto.
// Falta un punto entre los meses" or "El Rango de Meses Incorrecto".
void ParseMonthRange(const QString &text, int &first, int &last);

} // namespace talvo
