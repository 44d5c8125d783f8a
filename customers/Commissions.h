#pragma once

#include <QString>
#include <QStringList>

#include "framework/data/fwRuleNotes.h"
#include "reports/fwQueryPageReport.h"
#include "customers/SalesJournals.h"

// Sales commissions: the check of the commission table's factors, the
// commissions journal and the agents' settlement. Both reports only read
// the commission rows the invoicing wrote.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcComisiones;
class TdcVendedores;
class TdcVendedores2;
namespace sales {
class TdcFacturasVentas;
class TdcFacturasVentasComi;
} // namespace sales
} // namespace talvo

namespace talvo::customers {

QString ZeroDirectFactorWarning();
QString ZeroIndirectFactorWarning();
// The warnings a commission row earns before it is posted, direct first;
// an empty factor counts as 0.
QStringList CommissionFactorWarnings(const TdcComisiones &row);
// Puts each warning through `ask`; the row is posted all the same.
void WarnOnZeroCommissionFactors(const TdcComisiones &row, const TfwAsk &ask);

// "Diario de Comisiones": one line per commission row of an invoice, with
// the invoice's and the agent's data. A line opens the invoice card.
class TqrDiarioComisiones : public TqrSalesJournal {
    Q_OBJECT
public:
    explicit TqrDiarioComisiones(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    sales::TdcFacturasVentasComi *Comisiones = nullptr;
    TdcVendedores *Vendedores = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
};

// The joins both reports share: the invoices to their commission rows
// (only invoices with rows) and those to their agents (when the agent exists).
void AddCommissionJoins(TfwQueryMaker &maker);

namespace kvVE906 {

// "Liquidación Comisiones": one document per commission row of a known
// agent, in the user's layout, each printed "Copias" times.
class TqrReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    explicit TqrReport(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    sales::TdcFacturasVentas *Facturas() const { return m_facturas; }
    sales::TdcFacturasVentasComi *Comisiones() const { return m_comisiones; }
    TdcVendedores2 *Vendedores() const { return m_vendedores; }

protected:
    void DoReadOptions() override;
    void DoSetupQuery(TfwQueryMaker &maker) override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    sales::TdcFacturasVentas *m_facturas = nullptr;
    sales::TdcFacturasVentasComi *m_comisiones = nullptr;
    TdcVendedores2 *m_vendedores = nullptr;
};

} // namespace kvVE906

} // namespace talvo::customers
