/*
 * Closes a current rental contract in steps driven by its dialog, and separately changes the
 * payment terms of one. Accept and ReviewLines have the closing rentals computed before the review
 * and keep two flags, so another OK repeats neither the computing nor an accepted review; Cancel
 * asks for those rentals to be deleted. Finish then bills, stores the return, updates the product
 * meters and opens the follow-on contract, in that order, because the new contract starts from the
 * return date just posted. The change of conditions shares none of this state: it checks, shows
 * its dialog and posts one edited header.
 */
#include "rental/ContractReturn.h"

#include <QDateTime>
#include <QScopeGuard>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwDBUtils.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "rental/RentalRules.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"

namespace talvo::rental {

using dataset::DataSet;
using dataset::Field;

namespace {

// Case and outer blanks do not count, so " ab" equals "AB"; Execute relies on this to tell a real
// change from a retyped value.
bool sameText(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- the finish

const QString TpcFinalizarContrato::RecepcionadoPorCaption = QStringLiteral("Recepcionado Por");

TpcFinalizarContrato::TpcFinalizarContrato(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    // The old and the new contract each get their own header and line components, because
    // createRentAgainContract reads one while it writes the other. They share one connection,
    // which puts their writes inside the transaction Finish opens.
    m_contract
        = TfwDataComponent::Create<TdcALContratosCab>(this, QStringLiteral("ALContratosCab"), connection, context);
    m_next
        = TfwDataComponent::Create<TdcALContratosCab>(this, QStringLiteral("ALContratosCabNuevo"), connection, context);
    m_lines = TfwDataComponent::Create<TdcALContratosLin>(this, QStringLiteral("ALContratosLin"), connection, context);
    m_nextLines
        = TfwDataComponent::Create<TdcALContratosLin>(this, QStringLiteral("ALContratosLinNuevo"), connection, context);
    m_counters = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, context);
    m_lineMeters = TfwDataComponent::Create<TdcALContratosLinContadores>(
        this, QStringLiteral("ALContratosLinContadores"), connection, context);
    m_productMeters = TfwDataComponent::Create<TdcALProductosContadores>(
        this, QStringLiteral("ALProductosContadores"), connection, context);
    Values.Hora = QTime::currentTime().toString(QStringLiteral("hh:mm"));
}

TpcFinalizarContrato::~TpcFinalizarContrato() = default;

bool TpcFinalizarContrato::Accept()
{
    // A name made only of blanks is refused like an empty one, and this happens before any closing
    // rental is computed.
    if (!AllServices && Values.RecepcionadoPor.trimmed().isEmpty())
        RaiseStop(QStringLiteral("Debe llenar el campo ") + RecepcionadoPorCaption);
    if (m_reviewed)
        return true;
    return ReviewLines();
}

bool TpcFinalizarContrato::ReviewLines()
{
    // Set only once the callback has returned, so a computation that throws is tried again at the
    // next review. After that, a changed Values.Hora or Values.Fecha no longer reaches the
    // computed rentals.
    if (!m_computed) {
        TfwHourglass hourglass;
        const int hhmm = RentalTimeOfText(Values.Hora);
        if (Billing.ComputeClosingRentals)
            Billing.ComputeClosingRentals(Numero, hhmm, Values.Fecha);
        m_computed = true;
    }
    // A refused review leaves the flag as it was: the next OK opens the window again, but an
    // acceptance given earlier still stands.
    if (!ReviewWindow || ReviewWindow(Numero))
        m_reviewed = true;
    return m_reviewed;
}

void TpcFinalizarContrato::Cancel()
{
    // Asked for whether or not a review has run, so the callback must cope with a contract that
    // has no closing rentals.
    if (Billing.DeleteClosingRentals)
        Billing.DeleteClosingRentals(Numero);
}

QString TpcFinalizarContrato::Finish()
{
    TfwHourglass hourglass;
    const int hhmm = RentalTimeOfText(Values.Hora);
    if (!m_connection->Connected())
        m_connection->Open();
    QStringList warnings;
    QString next;
    {
        // The inner block ends the transaction before any window opens, so no message waits for
        // the user while rows are held. An exception before Commit leaves the block with nothing
        // kept.
        TfwTransaction transaction(*m_connection);
        if (Billing.CreateClosingNote)
            Billing.CreateClosingNote(Numero, Values.Fecha);
        TdcALContratosCab &c = *m_contract;
        // Selected after the billing callback, so the edit starts from the row as billing left it.
        c.SelectByPKOrRaise(Numero);
        c.Edit();
        c.DevuelveNombre->setValue(Values.DevueltoPor);
        c.FechaDevolucion->setValue(Values.Fecha.startOfDay());
        c.HoraDevolucion->setAsInteger(hhmm);
        c.RecepcionadoPor->setValue(Values.RecepcionadoPor);
        c.Estado->setAsInteger(ecFinalizado);
        // Must be posted before the rent-again step, which selects this contract again and copies
        // its return date and time.
        c.Post();
        warnings = updateProductMeters();
        next = createRentAgainContract();
        transaction.Commit();
    }
    if (Billing.ShowResults)
        Billing.ShowResults();
    for (const QString &warning : warnings)
        Tell(Ask, warning);
    return next;
}

// Goes through each line's meters, carries the return reading to the product's own meter and
// collects the revision warnings. They are returned, not shown, because the transaction is still
// open here.
QStringList TpcFinalizarContrato::updateProductMeters()
{
    QStringList warnings;
    m_lines->SelectWhere(
        m_context.Company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"), Numero, QStringLiteral("="));
    for (m_lines->First(); !m_lines->Eof(); m_lines->Next()) {
        const QString product = m_lines->Producto->AsString().trimmed();
        m_lineMeters->SelectWhere(m_context.Company, QVariantList {QStringLiteral("Numero"), QStringLiteral("Linea")},
            0, QStringLiteral("CodContador"), QVariantList {Numero, m_lines->Linea->AsInteger()},
            QVariantList {QStringLiteral("="), QStringLiteral("=")});
        for (m_lineMeters->First(); !m_lineMeters->Eof(); m_lineMeters->Next()) {
            const QString meter = m_lineMeters->CodContador->AsString();
            // Lines without a product, and meters the product does not have, are passed over
            // without an error.
            if (product.isEmpty() || !m_productMeters->SelectByPK(QVariantList {product, meter}))
                continue;
            // Type 1 is the difference meter: its reading is not carried over to the product.
            if (m_lineMeters->Tipo->AsInteger() != 1) {
                m_productMeters->Edit();
                m_productMeters->Cantidad->setValue(m_lineMeters->ContEntrada->Value());
                m_productMeters->Post();
            }
            // Tested after the post, so a reading just carried over can itself make the revision
            // due.
            if (m_productMeters->RevisionDue())
                warnings << product + QLatin1Char(' ') + m_lines->Descripcion->AsString() + QStringLiteral("\r\n\r\n")
                        + meter + QStringLiteral(": Esta Pendiente de Revisar");
        }
    }
    return warnings;
}

// Copies header and lines into a new contract for the units rented again and links the two by
// number. It runs inside the transaction of Finish, so a raise here undoes the finish as well.
QString TpcFinalizarContrato::createRentAgainContract()
{
    TdcALContratosCab &old = *m_contract;
    old.SelectByPKOrRaise(Numero);
    m_lines->SelectWhere(
        m_context.Company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"), Numero, QStringLiteral("="));
    bool any = false;
    // Stops at the first line with a quantity to rent again. Without one the method leaves before
    // a number is drawn from the counter.
    for (m_lines->First(); !any && !m_lines->Eof(); m_lines->Next())
        any = m_lines->CantidadARealquilar->AsCurrency() != Currency();
    if (!any)
        return QString();
    const QDate fecha = old.Fecha->IsNull() ? QDate() : old.Fecha->AsDateTime().date();
    const QDate prevista = old.FechaPrevDevolucion->IsNull() ? QDate() : old.FechaPrevDevolucion->AsDateTime().date();
    // The planned length in days is kept, not the planned date. From 1 March to 8 March gives 7,
    // so a return on 10 March plans the next one for 17 March. A missing date, or a planned one up
    // to 30/12/1899, gives 0 and the new contract gets no planned return.
    const qint64 planned
        = prevista.isValid() && fecha.isValid() && prevista > QDate(1899, 12, 30) ? fecha.daysTo(prevista) : 0;

    TdcALContratosCab &n = *m_next;
    n.OpenAndAppend();
    // The listed fields belong to one contract alone: its key, links, dates, state, return details
    // and stamps. A new header field of that sort must be added here, or the old value goes into
    // the new contract.
    CopyRecordFields(old.DataSet(), n.DataSet(),
        QStringLiteral("Empresa;Numero;NumeroAnterior;NumeroSiguiente;Fecha;Hora;FechaDevolucion;HoraDevolucion;"
                       "FechaUltimaFacturacion;FechaPrevDevolucion;FechaExpiracion;Estado;DevuelveNombre;DevuelveNIF;"
                       "DevuelveTelefono;RecepcionadoPor;FechaCreado;FechaActualizado"),
        false);
    QString numero;
    m_counters->NextNumber(
        RentalContractCounter, int(old.Serie->AsInteger()), fecha, false, QString(), m_context.Company, numero);
    if (numero.trimmed().isEmpty())
        RaiseStop(QStringLiteral("No se ha podido obtener el número del nuevo contrato."));
    n.Numero->setValue(numero);
    n.NumeroAnterior->setValue(Numero);
    // The new contract starts at the moment the old one ended, and its first billing date is that
    // same day, which replaces the date copied above.
    n.Fecha->setValue(old.FechaDevolucion->Value());
    n.PrimeraFechaFactura->setValue(old.FechaDevolucion->Value());
    n.Hora->setValue(old.HoraDevolucion->Value());
    n.FechaPrevDevolucion->Clear();
    if (!n.Fecha->IsNull() && planned > 0)
        n.FechaPrevDevolucion->setValue(n.Fecha->AsDateTime().date().addDays(planned).startOfDay());
    n.Estado->setAsInteger(ecEdicion);
    n.Post();

    // Selects the lines of the new number, so that the appended ones join the set of that
    // contract.
    m_nextLines->SelectWhere(
        m_context.Company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    for (m_lines->First(); !m_lines->Eof(); m_lines->Next()) {
        const Currency again = m_lines->CantidadARealquilar->AsCurrency();
        if (again == Currency())
            continue;
        m_nextLines->Append();
        CopyRecordFields(m_lines->DataSet(), m_nextLines->DataSet(),
            QStringLiteral("Empresa;Numero;Cantidad;CantAFacturar;CantidadARealquilar;Imdemnizacion;"
                           "ObservacionesRecepcion;Actualizado"),
            false);
        m_nextLines->Numero->setValue(numero);
        // Both quantities become the units that stay out: a line of 10 with 4 to rent again gives
        // a new line of 4 that bills 4.
        m_nextLines->Cantidad->setAsCurrency(again);
        m_nextLines->CantAFacturar->setAsCurrency(again);
        m_nextLines->Post();
    }

    // m_contract is still on the finished contract, so the forward link can be written once the
    // new number exists and its lines are posted.
    old.Edit();
    old.NumeroSiguiente->setValue(numero);
    old.Post();
    return numero;
}

// ---- the change of conditions

TpcCambioCondiciones::TpcCambioCondiciones(
    QObject *owner, TfwConnection *connection, const TfwContext &context, bool accesoAreasRestingidas)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
    , m_right(accesoAreasRestingidas)
{
}

TpcCambioCondiciones::~TpcCambioCondiciones() = default;

void TpcCambioCondiciones::CheckComment(const QString &comentario)
{
    if (comentario.trimmed().isEmpty())
        RaiseStop(QStringLiteral("Debe rellenar el campo Comentario"));
}

bool TpcCambioCondiciones::Execute(const QString &numero)
{
    if (!m_right)
        RaiseStop(TpcContratoAlquiler::SinPermisoText);
    auto *contract = TfwDataComponent::Create<TdcALContratosCab>(this, QString(), m_connection, m_context);
    auto *customer = TfwDataComponent::Create<TdcClientes>(this, QString(), m_connection, m_context);
    // Frees both components on every way out, raises included; otherwise each call would leave two
    // more children on this object until it is destroyed.
    const auto cleanup = qScopeGuard([contract, customer] {
        delete contract;
        delete customer;
    });
    contract->SelectByPKOrRaise(numero);
    // Nothing below reads this row; it is selected so that a contract whose customer is not found
    // stops before the dialog.
    customer->SelectByPKOrRaise(contract->VenCliente->AsInteger());
    if (contract->Estado->AsInteger() != ecVigente)
        RaiseStop(TpcContratoAlquiler::ModificarFinalizadoText);
    TRentalConditions values {.FormaPago = contract->FormaPago->AsString(),
        .CtaPago = contract->CtaPago->AsString(),
        .Comentario = QStringLiteral("Cambio Condiciones el día ") + DateTimeToStr(QDateTime::currentDateTime())};
    // Without a dialog assigned the call ends as if the user had cancelled.
    if (!Dialog || !Dialog(values))
        return false;
    // Comes before the comparison, so an empty comment raises even when no payment value was
    // changed.
    CheckComment(values.Comentario);
    // With both values unchanged nothing is posted, and the comment from the dialog is dropped
    // too.
    if (sameText(values.FormaPago, contract->FormaPago->AsString())
        && sameText(values.CtaPago, contract->CtaPago->AsString()))
        return false;
    contract->Edit();
    contract->FormaPago->setValue(values.FormaPago.trimmed());
    contract->CtaPago->setValue(values.CtaPago.trimmed());
    // The new comment is added after the old one, not put in its place; the trim removes the
    // leading blank when there was none.
    contract->Comentario->setValue(
        QString(contract->Comentario->AsString() + QLatin1Char(' ') + values.Comentario).trimmed());
    contract->Post();
    return true;
}

} // namespace talvo::rental
