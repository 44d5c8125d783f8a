// The roll-back of a purchase invoice and the wrapper that rolls back one
// invoice per call.
#include "framework/data/fwDBQuery.h"
#include "purchases/kvFacturarCompras.h"

namespace talvo::kvFacturarCompras {

using documents::QueryInt;

TpuRetrocesoFacturacion::TpuRetrocesoFacturacion(int company, QObject *owner)
    : TInvoiceRollBack(company, owner)
{
}

TpuRetrocesoFacturacion::~TpuRetrocesoFacturacion() = default;

// Rolls back the invoice named in NumFactura. The checks come before the first delete, so a
// refused invoice keeps its rows, and each early return skips DoItemProcessed.
void TpuRetrocesoFacturacion::ProcessItem()
{
    const QString numero = NumFactura;
    showStatus(numero);
    auto q
        = statement(QStringLiteral("SELECT Numero, Serie, FechaRegistro, Estado, AsientoEjercicio, AsientoNumero"
                                   " FROM FacturasCompras WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"),
            numero);
    q->Open();
    if (q->IsEmpty()) {
        Incidences()->Add(numero + QStringLiteral(" Número de factura inexistente"), ikError);
        return;
    }
    const int serie = QueryInt(*q, "Serie");
    const auto *registro = q->FieldByName(QStringLiteral("FechaRegistro"));
    // A missing registration date is passed on to checkPeriod as an invalid QDate.
    const QDate fechaRegistro = registro->IsNull() ? QDate() : registro->AsDateTime().date();
    const int estado = QueryInt(*q, "Estado");
    const int asientoEjercicio = QueryInt(*q, "AsientoEjercicio");
    const int asientoNumero = QueryInt(*q, "AsientoNumero");
    // The values needed later are already copied, so the query is released before the period check
    // and the deletes run.
    q.reset();

    if (!checkPeriod(fechaRegistro))
        return;
    // State 0 means that an earlier roll-back already did the work.
    if (estado == 0) {
        Incidences()->Add(numero + QStringLiteral(" Ya esta Retrocedida."), ikError);
        return;
    }
    // Bills are checked before they are deleted; a negative answer leaves the invoice as it is.
    if (!checkBills(numero, 1, false))
        return;

    // Cartera = 1 keeps the delete to the purchase side, matching the 1 given to checkBills. A
    // bill with the same invoice number under another Cartera stays.
    execute(QStringLiteral("DELETE FROM Efectos WHERE Empresa = :PARAM_EMPRESA AND Cartera = 1 AND Factura = "
                           ":PARAM_NUMERO"),
        numero);
    execute(QStringLiteral("DELETE FROM FacturasComprasIVA WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"),
        numero);
    // Reopening is not an edit: the notes' update stamps stay as they were.
    execute(QStringLiteral("UPDATE AlbaranesComprasCab SET Estado = 0, NumFactura = NULL WHERE Empresa = :PARAM_EMPRESA"
                           " AND Numero IN (SELECT NumAlbaran FROM FacturasComprasAlba"
                           " WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO)"),
        numero);

    // Only state 3 with an entry number has an accounting entry to remove. If it can't be deleted
    // the roll-back still goes on, and the warning tells the user to delete it by hand.
    if (estado == 3 && asientoNumero != 0) {
        const QString note = deleteEntry(serie, asientoEjercicio, asientoNumero, numero)
            ? QStringLiteral(" El Asiento Contable de la factura ha sido Borrado")
            : QStringLiteral("Factura Contabilizada. Debera borrar manualmente el asiento contable de esta factura.");
        Incidences()->Add(numero + u' ' + note, ikWarning);
    }
    // The invoice row goes last, after its bills and VAT rows are gone and its notes have been
    // reopened through the link table.
    execute(QStringLiteral("DELETE FROM FacturasCompras WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"),
        numero);
    DoItemProcessed();
}

// ---- TpuRetrocederFactura

TpuRetrocederFactura::TpuRetrocederFactura(int company, QObject *owner)
    : TInvoiceRollBackCall(owner)
    , m_company(company)
{
}

TpuRetrocederFactura::~TpuRetrocederFactura() = default;

// Passes the call on to the one process that this object keeps.
bool TpuRetrocederFactura::Retroceder(const QString &numFactura)
{
    // Created on first use with this object as owner, and kept for later calls, so Process()
    // returns the same object from then on.
    if (!m_process)
        m_process = new TpuRetrocesoFacturacion(m_company, this);
    return rollBack(m_process, numFactura);
}

} // namespace talvo::kvFacturarCompras
