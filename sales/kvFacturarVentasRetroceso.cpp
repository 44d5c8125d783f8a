// The roll-back of a sales invoice and the wrapper that rolls back one
// invoice per call.
#include <QDateTime>
#include <QScopeGuard>

#include "accounting/kvDiagnosisAsiento.h"
#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmConta.h"
#include "platform/core/FormatDateTime.h"
#include "sales/dmFacturasVentas.h"
#include "sales/kvFacturarVentas.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"

namespace talvo::kvFacturarVentas {

using documents::QueryInt;
using documents::QueryText;

// Snapshot of the header row, taken before anything changes. The later steps work from it because
// the row itself is altered or deleted on the way: undoCertification clears the certification
// columns, and keepRolledBack zeroes the journal entry and blanks Proyecto. ProcessItem trims the
// payment account, credited invoice and project, so isEmpty() on them also covers a column of
// blanks.
struct TpuRetrocesoFacturacion::Invoice {
    QString Numero;
    int Serie = 0;
    QDate Fecha;
    // 0 is what keepRolledBack leaves and checkInvoice refuses; 3 makes deleteJournalEntry report
    // the invoice as posted even when it has no entry number.
    int Estado = 0;
    int Cliente = 0;
    QString CtaPago;
    QString FacturaAbonada;
    QString Proyecto;
    int MetodoFacturacion = 0;
    int CertificacionNum = 0;
    int AsientoEjercicio = 0;
    int AsientoNumero = 0;
    bool EnviadaEDI = false;
    bool Impresa = false;
};

TpuRetrocesoFacturacion::TpuRetrocesoFacturacion(int company, QObject *owner)
    : TInvoiceRollBack(company, owner)
{
}

TpuRetrocesoFacturacion::~TpuRetrocesoFacturacion() = default;

void TpuRetrocesoFacturacion::warn(const QString &text, quint8 kind)
{
    Incidences()->Add(text, kind);
}

// Reads the invoice, lets checkInvoice refuse it, then undoes the invoicing step by step. Whether
// the number went back to the counter decides the ending: the row is deleted, or it stays with
// Estado 0. A missing or refused invoice returns early, so neither NumFacturaProcesada nor
// DoItemProcessed is reached.
void TpuRetrocesoFacturacion::ProcessItem()
{
    const QString numero = NumFactura;
    // The components live for the item: the connection is closed after
    // every run, which their prepared statements would not survive.
    QObject components;
    const TfwContext context {.Company = m_empresa};
    m_facturas = TfwDataComponent::Create<sales::TdcFacturasVentas>(&components, QString(), m_connection, context);
    m_contadores = TfwDataComponent::Create<TdcContadores>(&components, QString(), m_connection, context);
    // Declared after components, so it runs before they are destroyed, on early returns and
    // exceptions too; the members are not left pointing at dead objects.
    const auto forget = qScopeGuard([this] {
        m_facturas = nullptr;
        m_contadores = nullptr;
    });
    showStatus(numero);
    auto q = statement(
        QStringLiteral(
            "SELECT Numero, Serie, Fecha, Estado, Cliente, Nombre, CtaPago, FacturaAbonada, Proyecto,"
            " MetodoFacturacion, CertificacionNum, AsientoEjercicio, AsientoNumero, EDIFechaEnvio,"
            " FechaPrimeraImpr FROM FacturasVentas WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"),
        numero);
    q->Open();
    if (q->IsEmpty()) {
        warn(numero + QStringLiteral(" Número de factura inexistente"), ikError);
        return;
    }
    Invoice invoice;
    invoice.Numero = QueryText(*q, "Numero");
    invoice.Serie = QueryInt(*q, "Serie");
    invoice.Fecha = q->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date();
    invoice.Estado = QueryInt(*q, "Estado");
    invoice.Cliente = QueryInt(*q, "Cliente");
    invoice.CtaPago = QueryText(*q, "CtaPago").trimmed();
    invoice.FacturaAbonada = QueryText(*q, "FacturaAbonada").trimmed();
    invoice.Proyecto = QueryText(*q, "Proyecto").trimmed();
    invoice.MetodoFacturacion = QueryInt(*q, "MetodoFacturacion");
    invoice.CertificacionNum = QueryInt(*q, "CertificacionNum");
    invoice.AsientoEjercicio = QueryInt(*q, "AsientoEjercicio");
    invoice.AsientoNumero = QueryInt(*q, "AsientoNumero");
    invoice.EnviadaEDI = !q->FieldByName(QStringLiteral("EDIFechaEnvio"))->IsNull();
    const auto *printed = q->FieldByName(QStringLiteral("FechaPrimeraImpr"));
    // Null and the zero date 1899-12-30 both count as not printed; a later date counts as printed.
    invoice.Impresa = !printed->IsNull() && printed->AsDateTime().date() > QDate(1899, 12, 30);
    Nombre = QueryText(*q, "Nombre");
    // printed points into this query, so it must not be used after the reset; what the later steps
    // need is in invoice by now.
    q.reset();

    if (!checkInvoice(invoice))
        return;

    giveBackMandate(invoice);
    for (const char *table : {"FacturasVentasComi", "FacturasVentasIVA"})
        execute(QStringLiteral("DELETE FROM %1 WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO")
                    .arg(QLatin1String(table)),
            invoice.Numero);
    execute(QStringLiteral(
                "DELETE FROM Efectos WHERE Empresa = :PARAM_EMPRESA AND Cartera = 0 AND Factura = :PARAM_NUMERO"),
        invoice.Numero);

    // Has to run while the invoice row still exists, since undoNumber compares it with the last
    // number of the series. The answer is needed twice: by the delivery notes, for their
    // NumFactura, and by the branch that deletes or keeps the row.
    const bool numberGivenBack = undoNumber(invoice);
    reopenDeliveryNotes(invoice, numberGivenBack);
    releaseCreditBill(invoice);
    undoCertification(invoice);
    deleteJournalEntry(invoice);

    const QString printedText = invoice.Impresa
        ? QStringLiteral(" Por favor destruya todas las copias impresas de esta factura.")
        : QString();
    // Deleting an invoice from the middle of a series would leave a hole in the numbering. With
    // 103, 104 and 105 in the series, rolling back 105 deletes it once the counter has stepped
    // back, while rolling back 103 keeps its row.
    if (numberGivenBack) {
        execute(QStringLiteral("DELETE FROM FacturasVentas WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"),
            invoice.Numero);
        warn(invoice.Numero + QStringLiteral(" La Factura ha sido Borrada.") + printedText, 0);
        // After the delete, so that LastNumber finds the invoice before the one just removed.
        fixCounterDate(invoice.Serie);
    } else {
        warn(invoice.Numero + QStringLiteral(" La Factura ha sido Retrocedida") + printedText, 0);
        keepRolledBack(invoice);
    }

    NumFacturaProcesada = invoice.Numero;
    DoItemProcessed();
}

// The refusals come before any change; false stops the item.
bool TpuRetrocesoFacturacion::checkInvoice(const Invoice &invoice)
{
    const QString &numero = invoice.Numero;
    // The period lock raises before the other refusals.
    CheckPeriodLock(*CompanySettings(*m_connection, m_empresa), invoice.Fecha);
    // A second roll-back would take another use off the customer's mandate, since keepRolledBack
    // leaves CtaPago in the row.
    if (invoice.Estado == 0) {
        warn(numero + QStringLiteral(" Esta Factura ya estaba Retrocedida."), ikError);
        return false;
    }
    if (!checkPeriod(invoice.Fecha))
        return false;
    if (invoice.EnviadaEDI)
        warn(numero + QStringLiteral(" AVISO: Esta factura ya ha sido enviada a EDI"), ikWarning);

    if (!checkBills(numero, 0, true))
        return false;

    auto cash = statement(QStringLiteral("SELECT COUNT(*) AS Movimientos FROM CajasMovimientosDocumentos"
                                         " WHERE Empresa = :PARAM_EMPRESA AND TipoMovimiento = 0 AND TipoDocumento = 2"
                                         " AND Documento = :PARAM_NUMERO"));
    cash->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    cash->Open();
    // COUNT(*) gives one row even when nothing matches, so the value is read without an IsEmpty
    // test. One movement is enough to refuse the item.
    if (QueryInt(*cash, "Movimientos") > 0) {
        warn(numero + QStringLiteral(" No es posible retroceder esta factura porque tiene movimientos de caja"),
            ikError);
        return false;
    }
    return true;
}

// The invoicing counted a use of the customer's mandate, and a one-off
// mandate was cancelled by it.
void TpuRetrocesoFacturacion::giveBackMandate(const Invoice &invoice)
{
    if (invoice.CtaPago.isEmpty())
        return;
    // SEPA_TipoPago 1 marks the one-off mandate, which becomes usable again; for other values
    // Cancelada keeps what it had. The last condition skips accounts whose mandate reference is
    // null, empty or only blanks.
    auto q = statement(
        QStringLiteral("UPDATE ClientesCtaPago SET ContadorUsada = COALESCE(ContadorUsada, 0) - 1,"
                       " Cancelada = CASE WHEN SEPA_TipoPago = 1 THEN 0 ELSE Cancelada END"
                       " WHERE Empresa = :PARAM_EMPRESA AND Cliente = :PARAM_CLIENTE AND Codigo = :PARAM_CTAPAGO"
                       " AND COALESCE(LTRIM(RTRIM(SEPA_ReferenciaMandato)), '') <> ''"));
    q->ParamByName(QStringLiteral("PARAM_CLIENTE"))->setValue(invoice.Cliente);
    q->ParamByName(QStringLiteral("PARAM_CTAPAGO"))->setValue(invoice.CtaPago);
    q->ExecSQL();
}

// Only the highest number of the series can go back to the counter, and
// only while the counter still ends on it.
bool TpuRetrocesoFacturacion::undoNumber(const Invoice &invoice)
{
    QString last;
    // LastNumber fills last with the highest number of the series. With 105 there, invoice 104
    // gives false and the counter is not asked at all.
    m_facturas->LastNumber(invoice.Serie, last);
    if (last != invoice.Numero)
        return false;
    return m_contadores->UndoLastNumber(ccFacturaVentas, invoice.Serie, invoice.Fecha, invoice.Numero, m_empresa);
}

// Puts the invoice's delivery notes back to Estado 1 and frees the receipts on account they had
// used. When the invoice row stays, the notes keep NumFactura, which ties them to the number that
// a new invoicing is to reuse; when the number went back, the column is cleared, as the invoice is
// about to be deleted.
void TpuRetrocesoFacturacion::reopenDeliveryNotes(const Invoice &invoice, bool numberGivenBack)
{
    auto links = statement(
        QStringLiteral("SELECT A.Numero, A.ReciboACuenta FROM FacturasVentasAlba L"
                       " INNER JOIN AlbaranesVentasCab A ON A.Empresa = L.Empresa AND A.Numero = L.NumAlbaran"
                       " WHERE L.Empresa = :PARAM_EMPRESA AND L.Numero = :PARAM_NUMERO ORDER BY L.NumAlbaran"));
    links->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(invoice.Numero);
    struct Note {
        QString Numero;
        int ReciboACuenta = 0;
    };
    // The notes are collected and the query is dropped first, because the loop below updates the
    // very table the query reads and opens further statements.
    QList<Note> notes;
    for (links->Open(); !links->Eof(); links->Next())
        notes.append({QueryText(*links, "Numero"), QueryInt(*links, "ReciboACuenta")});
    links.reset();

    // The notes' update stamps stay as they were: reopening is not an edit.
    auto reopen = statement(numberGivenBack
            ? QStringLiteral("UPDATE AlbaranesVentasCab SET Estado = 1, ImporteCobrado = 0, NumFactura = NULL"
                             " WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO")
            : QStringLiteral("UPDATE AlbaranesVentasCab SET Estado = 1, ImporteCobrado = 0"
                             " WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    for (const Note &note : notes) {
        reopen->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(note.Numero);
        reopen->ExecSQL();
        if (note.ReciboACuenta == 0)
            continue;
        auto receipt
            = statement(QStringLiteral("SELECT Situacion, Cancelado FROM Efectos WHERE Empresa = :PARAM_EMPRESA"
                                       " AND Numero = :PARAM_EFECTO AND CanceladoEnFactura = :PARAM_FACTURA"));
        receipt->ParamByName(QStringLiteral("PARAM_EFECTO"))->setValue(note.ReciboACuenta);
        receipt->ParamByName(QStringLiteral("PARAM_FACTURA"))->setValue(invoice.Numero);
        receipt->Open();
        // No row means that the receipt is not cancelled by this invoice, for instance because
        // another one used it, so it is left alone.
        if (receipt->IsEmpty())
            continue;
        // Only a receipt at Situacion 3 is released. Another value adds a warning and leaves the
        // receipt as it is, while the roll-back goes on with the next note.
        if (QueryInt(*receipt, "Situacion") != 3) {
            warn(QStringLiteral("El Recibo a Cuenta del Albarán: ") + note.Numero + QStringLiteral(" No es correcto"),
                ikWarning);
        } else if (QueryInt(*receipt, "Cancelado") == 1) {
            auto release = statement(QStringLiteral("UPDATE Efectos SET Cancelado = 0, CanceladoEnFactura = NULL"
                                                    " WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_EFECTO"));
            release->ParamByName(QStringLiteral("PARAM_EFECTO"))->setValue(note.ReciboACuenta);
            release->ExecSQL();
        }
    }
}

// The credit bill the invoice deducted is pending again.
void TpuRetrocesoFacturacion::releaseCreditBill(const Invoice &invoice)
{
    if (invoice.FacturaAbonada.isEmpty())
        return;
    // The bill this invoice cancelled: a credit invoice with several bills
    // may have its others deducted by other invoices, which keep theirs.
    // Rows that do not say which invoice cancelled them fall back to the
    // credit invoice's first bill.
    auto q = statement(
        QStringLiteral("UPDATE Efectos SET Cancelado = 0, FechaCancel = NULL, Comentario = NULL"
                       " WHERE Empresa = :PARAM_EMPRESA AND Numero = COALESCE((SELECT MIN(Numero) FROM Efectos"
                       " WHERE Empresa = :PARAM_EMPRESA AND Cartera = 0 AND Factura = :PARAM_FACTURA"
                       " AND Cancelado = 1 AND CanceladoEnFactura = :PARAM_NUMERO), (SELECT MIN(Numero) FROM Efectos"
                       " WHERE Empresa = :PARAM_EMPRESA AND Cartera = 0 AND Factura = :PARAM_FACTURA))"));
    // For a credit invoice with bills 501 and 502, of which this invoice cancelled 502, the first
    // subquery gives 502. If neither row names this invoice it gives null, and COALESCE takes 501.
    // With no bills at all Numero is compared with null, so no row changes.
    q->ParamByName(QStringLiteral("PARAM_FACTURA"))->setValue(invoice.FacturaAbonada);
    q->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(invoice.Numero);
    q->ExecSQL();
}

// The project's certification number goes back when this invoice took the
// last one.
void TpuRetrocesoFacturacion::undoCertification(const Invoice &invoice)
{
    if (invoice.Proyecto.isEmpty() || invoice.MetodoFacturacion != 1)
        return;
    auto project = statement(QStringLiteral(
        "SELECT UltimaCertificacion FROM Proyectos WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_PROYECTO"));
    project->ParamByName(QStringLiteral("PARAM_PROYECTO"))->setValue(invoice.Proyecto);
    project->Open();
    if (project->IsEmpty())
        RaiseStop(QStringLiteral("No existe el proyecto ") + invoice.Proyecto);
    // With the project at certification 4, an invoice with certification 4 brings it back to 3;
    // one with certification 3 changes nothing, because number 4 came after it.
    if (QueryInt(*project, "UltimaCertificacion") != invoice.CertificacionNum)
        return;
    auto step = statement(QStringLiteral("UPDATE Proyectos SET UltimaCertificacion = UltimaCertificacion - 1"
                                         " WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_PROYECTO"));
    step->ParamByName(QStringLiteral("PARAM_PROYECTO"))->setValue(invoice.Proyecto);
    step->ExecSQL();
    // Needed for a row that stays: keepRolledBack does not touch these three columns. If the row
    // is about to be deleted, the update has no lasting effect.
    auto clear = statement(QStringLiteral(
        "UPDATE FacturasVentas SET MetodoFacturacion = 0, CertificacionNum = 0, CertificacionTexto = NULL"
        " WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    clear->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(invoice.Numero);
    clear->ExecSQL();
}

void TpuRetrocesoFacturacion::deleteJournalEntry(const Invoice &invoice)
{
    QString note;
    // The advice to delete the entry by hand is the starting text and is replaced once deleteEntry
    // succeeds. An invoice at Estado 3 without an entry number keeps the advice; one with neither
    // gets no message.
    if (invoice.Estado == 3 || invoice.AsientoNumero != 0)
        note = QStringLiteral("Factura Contabilizada. Debera borrar manualmente el asiento contable de esta factura.");
    if (invoice.AsientoNumero != 0) {
        if (deleteEntry(invoice.Serie, invoice.AsientoEjercicio, invoice.AsientoNumero, invoice.Numero))
            note = QStringLiteral(" El Asiento Contable de la factura ha sido Borrado");
    }
    if (!note.isEmpty())
        warn(invoice.Numero + u' ' + note, 0);
}

// The counter's last-used date follows the invoice that is now the last.
void TpuRetrocesoFacturacion::fixCounterDate(int serie)
{
    QString last;
    m_facturas->LastNumber(serie, last);
    // No invoice is left in the series, so there is no date to follow and the counter keeps its
    // own.
    if (last.isEmpty())
        return;
    auto q = statement(
        QStringLiteral("SELECT Fecha FROM FacturasVentas WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    q->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(last);
    q->Open();
    if (q->IsEmpty())
        return;
    const QDateTime fecha = q->FieldByName(QStringLiteral("Fecha"))->AsDateTime();
    // Has to come before FechaUltUsado is read: the lines below work on the counter that this call
    // finds for the series and date.
    if (!m_contadores->HasActiveCounter(ccFacturaVentas, serie, fecha.date()))
        return;
    if (m_contadores->FechaUltUsado->AsDateTime() == fecha)
        return;
    m_contadores->Edit();
    m_contadores->FechaUltUsado->setAsDateTime(fecha);
    m_contadores->Post();
}

// The row stays with its number, date, customer and total so that invoicing
// its notes again reuses them.
void TpuRetrocesoFacturacion::keepRolledBack(const Invoice &invoice)
{
    // Estado 0 is what makes checkInvoice refuse the same invoice next time. The journal entry,
    // credited invoice and project are cleared here too, so the undoing steps take them from the
    // Invoice snapshot.
    auto q = statement(
        QStringLiteral("UPDATE FacturasVentas SET Estado = 0, FechaActualizado = :PARAM_AHORA, ImporteDtos = 0,"
                       " ImporteNeto = 0, ImporteIVA = 0, PorcFinan = 0, ImporteFinan = 0, PorcIRPF = 0,"
                       " ImporteIRPF = 0, ImporteSuplidos = 0, ImporteIPV = 0, ImporteCobrado = 0,"
                       " ImporteCobradoACuenta = 0, CosteDL = 0, Comision = 0, ImporteAbonado = 0, CalculoIRPF = 0,"
                       " GrupoIRPF = 0, AsientoEjercicio = 0, AsientoNumero = 0, TipoIRPF = NULL,"
                       " FacturaAbonada = NULL, Proyecto = NULL"
                       " WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    q->ParamByName(QStringLiteral("PARAM_AHORA"))->setValue(QDateTime::currentDateTime());
    q->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(invoice.Numero);
    q->ExecSQL();
}

// ---- TpuRetrocederFactura

TpuRetrocederFactura::TpuRetrocederFactura(int company, QObject *owner)
    : TInvoiceRollBackCall(owner)
    , m_company(company)
{
}

TpuRetrocederFactura::~TpuRetrocederFactura() = default;

// Returns whether the invoice was rolled back. The process is made at the first call and reused by
// later ones, with this object as its owner.
bool TpuRetrocederFactura::Retroceder(const QString &numFactura)
{
    if (!m_process) {
        m_process = new TpuRetrocesoFacturacion(m_company, this);
        m_process->ShowIncidencesAtEnd = false;
        m_process->OnItemProcessed = [](TfwProcessUnit *) {};
    }
    if (rollBack(m_process, numFactura))
        return true;
    // On failure, errors are shown even if the caller switched ShowIncidences off; with warnings
    // alone that switch decides. After a success nothing is shown from here.
    if (ShowIncidences || m_process->Incidences()->ErrorCount() > 0)
        m_process->Incidences()->Show();
    return false;
}

} // namespace talvo::kvFacturarVentas
