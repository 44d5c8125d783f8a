/*
 * Turns a stored appointment or quote into a new work order and marks the source as processed.
 * CheckSource must run first: it remembers the source's key, and Run stops without one. Run then
 * wraps CopyToWorkOrder in a transaction; that method locks and rereads the source, posts the new
 * header, then the lines, and finally writes the new number back to the source.
 */
#include "workorders/kvOT005F.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwDBUtils.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "workorders/WorkshopLocks.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"

namespace talvo::workorders {

const QString TWorkOrderCreation::ProspectoText
    = QStringLiteral("No es posible crear una OT de un Prospecto, primero debe convertir el Prospecto en Cliente");

namespace {

// What a work order does not take from its source's header.
const QString kHeaderExclusions = QStringLiteral("Clase;Numero;Fecha;Hora;Estado;FechaCreado;FechaActualizado");
// Only the key is replaced; the remaining line fields, amounts included, are taken from the
// source, and no recalculation is called for them.
const QString kLineExclusions = QStringLiteral("Clase;Numero");

} // namespace

TWorkOrderCreation::TWorkOrderCreation(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    m_sourceHeader
        = TfwDataComponent::Create<TdcOTOrdenCab>(this, QStringLiteral("OTOrdenCabOrigen"), connection, context);
    m_newHeader = TfwDataComponent::Create<TdcOTOrdenCab>(this, QStringLiteral("OTOrdenCabNueva"), connection, context);
    // The target class never varies, so it is set once here, before the header is first opened.
    m_newHeader->SetClass(otcOrden);
    m_sourceLines
        = TfwDataComponent::Create<TdcOTOrdenLin>(this, QStringLiteral("OTOrdenLinOrigen"), connection, context);
    m_newLines = TfwDataComponent::Create<TdcOTOrdenLin>(this, QStringLiteral("OTOrdenLinNueva"), connection, context);
    m_counters = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, context);
}

TWorkOrderCreation::~TWorkOrderCreation() = default;

QString TWorkOrderCreation::NotPendingText(int clase, const QString &numero)
{
    const QString what = clase == otcPresupuesto ? QStringLiteral("el Presupuesto") : QStringLiteral("la Cita");
    return QStringLiteral("No es posible crear la OT: ") + what + QStringLiteral(" Nº: ") + numero
        + QStringLiteral(" ya no está pendiente.");
}

void TWorkOrderCreation::RefuseProspect(qint64 venCliente)
{
    // A customer of -15 is refused; 0 and 15 pass.
    if (venCliente < 0)
        RaiseStop(ProspectoText);
}

void TWorkOrderCreation::CheckSource(const QVariant &key)
{
    m_sourceHeader->SelectByPKOrRaise(key);
    if (m_sourceHeader->Clase->AsInteger() == otcOrden)
        RaiseStop(TpcOT002Base::ClaseIncorrectaText);
    // Built from the record's own fields in the order Clase, Numero; CopyToWorkOrder reads them
    // back by position 0 and 1.
    m_key = QVariantList {m_sourceHeader->Clase->AsInteger(), m_sourceHeader->Numero->AsString()};
}

QString TWorkOrderCreation::Run(const TWorkOrderCreationRequest &request)
{
    if (m_key.isEmpty())
        RaiseStop(TpcOT002Base::ClaseIncorrectaText);
    TfwTransaction transaction(*m_connection);
    QString numero;
    try {
        numero = CopyToWorkOrder(request);
        // Runs inside the try block, so an exception from the callback also undoes the creation.
        if (BeforeCommit)
            BeforeCommit();
        transaction.Commit();
    } catch (...) {
        // What was appended and not posted goes with the transaction.
        for (TfwDataComponent *c : {static_cast<TfwDataComponent *>(m_newHeader),
                 static_cast<TfwDataComponent *>(m_newLines), static_cast<TfwDataComponent *>(m_sourceHeader)})
            if (c->Active() && c->IsEditing())
                c->Cancel();
        throw;
    }
    return numero;
}

// Relies on m_key being filled by CheckSource and does not test it itself. A caller using this
// method directly must supply the transaction and handle the rollback that Run otherwise provides.
QString TWorkOrderCreation::CopyToWorkOrder(const TWorkOrderCreationRequest &request)
{
    const int clase = m_key.value(0).toInt();
    const QString source = m_key.value(1).toString();
    // The source is held until the end, and another session's creation
    // from it (waiting here) finds it processed.
    if (LockWorkshopDocument(*m_connection, m_context.Company, clase, source) != 0)
        RaiseStop(NotPendingText(clase, source));
    // Read again under the lock: CheckSource ran earlier, so its copy, including the customer
    // tested next, may be out of date.
    m_sourceHeader->SelectByPKOrRaise(m_key);
    RefuseProspect(m_sourceHeader->VenCliente->AsInteger());

    TdcOTOrdenCab &h = *m_newHeader;
    h.OpenAndAppend();
    CopyRecordFields(m_sourceHeader->DataSet(), h.DataSet(), kHeaderExclusions, false);
    h.Clase->setAsInteger(otcOrden);
    QString numero;
    // The number follows the source's series and the requested date, not today's.
    m_counters->NextNumber(WorkOrderCounterCode(otcOrden), m_sourceHeader->Serie->AsInteger(), request.Fecha, false,
        QString(), m_context.Company, numero);
    h.Numero->setValue(numero);
    // The link goes to a different column by source class. The else branch stands for a quote, as
    // CheckSource has already refused work orders.
    if (clase == otcCita)
        h.OTPrevista->setValue(source);
    else
        h.OTPresupuesto->setValue(source);
    if (request.Asesor != 0)
        h.Asesor->setAsInteger(request.Asesor);
    // Only a phase still pending is raised to otfEnDeposito; a phase copied from the source that
    // is already different is kept.
    if (h.Entregado->AsInteger() == otfPendiente)
        h.Entregado->setAsInteger(otfEnDeposito);
    h.Post();

    m_sourceLines->SelectWhere(m_context.Company, QVariantList {QStringLiteral("Clase"), QStringLiteral("Numero")}, 0,
        QStringLiteral("Linea"), m_key, QVariantList {QStringLiteral("="), QStringLiteral("=")});
    TdcOTOrdenLin &l = *m_newLines;
    for (m_sourceLines->First(); !m_sourceLines->Eof(); m_sourceLines->Next()) {
        l.OpenAndAppend();
        CopyRecordFields(m_sourceLines->DataSet(), l.DataSet(), kLineExclusions, false);
        l.Clase->setAsInteger(otcOrden);
        l.Numero->setValue(numero);
        l.Post();
    }

    // Written last, when the new number and all lines are posted. Sharing their transaction, the
    // source can never point to a work order that was rolled back.
    m_sourceHeader->Edit();
    m_sourceHeader->OTDestino->setValue(numero);
    m_sourceHeader->Estado->setAsInteger(1);
    m_sourceHeader->Post();
    return numero;
}

} // namespace talvo::workorders
