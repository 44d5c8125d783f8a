/*
 * Copies one stored document, header and lines, into a new one under a fresh number. Run opens the
 * transaction and calls duplicate, which reads the source through one pair of data components and
 * writes through a second pair, so appending never moves the source cursor. The header is posted
 * before the lines, because each line's amounts are calculated against it.
 */
#include "workorders/kvOT002D.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwDBUtils.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"

namespace talvo::workorders {

// Clase is not listed, so the copy keeps the source's class. Fecha, Operador, Estado and the two
// stamps are not listed either: duplicate overwrites them after the copy.
const QString WorkOrderDuplicateHeaderExclusions
    = QStringLiteral("Serie;Numero;Entregado;OTDestino;OTPrevista;OTPresupuesto;FechaImpresion;Hora");
const QString WorkOrderDuplicateLineExclusions
    = QStringLiteral("Numero;UnidadesACargar;CantidadACargar;PedidoCompra;AlbaranVenta;AlbaranVentaLin;"
                     "PresupuestoCompra;FechaInicioOperacion;FechaFinOperacion;Operario");

TWorkOrderDuplicate::TWorkOrderDuplicate(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , Now([] { return QDateTime::currentDateTime(); })
    , m_connection(connection)
    , m_context(context)
{
    m_sourceHeader
        = TfwDataComponent::Create<TdcOTOrdenCab>(this, QStringLiteral("OTOrdenCabOrigen"), connection, context);
    m_newHeader = TfwDataComponent::Create<TdcOTOrdenCab>(this, QStringLiteral("OTOrdenCabNueva"), connection, context);
    m_sourceLines
        = TfwDataComponent::Create<TdcOTOrdenLin>(this, QStringLiteral("OTOrdenLinOrigen"), connection, context);
    m_newLines = TfwDataComponent::Create<TdcOTOrdenLin>(this, QStringLiteral("OTOrdenLinNueva"), connection, context);
    m_counters = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, context);
}

TWorkOrderDuplicate::~TWorkOrderDuplicate() = default;

QString TWorkOrderDuplicate::Run(const TWorkOrderDuplicateRequest &request)
{
    TfwTransaction transaction(*m_connection);
    QString numero;
    try {
        numero = duplicate(request);
        transaction.Commit();
    } catch (...) {
        // What was appended and not posted is dropped with the transaction.
        if (m_newHeader->Active() && m_newHeader->IsEditing())
            m_newHeader->Cancel();
        if (m_newLines->Active() && m_newLines->IsEditing())
            m_newLines->Cancel();
        throw;
    }
    return numero;
}

QString TWorkOrderDuplicate::duplicate(const TWorkOrderDuplicateRequest &request)
{
    const QVariantList key {request.Clase, request.Numero};
    m_sourceHeader->SelectByPKOrRaise(key);
    // A requested series 3 wins over a source in series 1; a request of 0 gives 1 here.
    const int serie = request.SerieDestino != 0 ? request.SerieDestino : m_sourceHeader->Serie->AsInteger();
    m_sourceLines->SelectWhere(m_context.Company, QVariantList {QStringLiteral("Clase"), QStringLiteral("Numero")}, 0,
        QStringLiteral("TipoLinea, Linea"), key, QVariantList {QStringLiteral("="), QStringLiteral("=")});

    // Read once, so the counter date and both stamps agree even if midnight passes during the
    // copy. The counter goes by this moment, not by the request's Fecha, which only dates the new
    // header.
    const QDateTime at = Now();
    QString numero;
    const int code = WorkOrderCounterCode(request.Clase);
    // A class without a counter stops here, before a number is drawn or a record appended.
    if (code == 0)
        RaiseStop(TpcOT002Base::ClaseIncorrectaText);
    m_counters->NextNumber(code, serie, at.date(), false, QString(), m_context.Company, numero);
    m_newHeader->SetClass(request.Clase);
    m_newHeader->OpenAndAppend();
    // The copy has to come before the assignments below; run later, it would put the source's
    // date, user and state back over them.
    CopyRecordFields(m_sourceHeader->DataSet(), m_newHeader->DataSet(), WorkOrderDuplicateHeaderExclusions, true);
    TdcOTOrdenCab &h = *m_newHeader;
    h.DataSet()->FieldByName(QStringLiteral("Empresa"))->setValue(m_context.Company);
    h.Serie->setAsInteger(serie);
    h.Numero->setValue(numero);
    h.Fecha->setValue(QDateTime(request.Fecha, QTime(0, 0)));
    h.Operador->setAsInteger(m_context.User);
    h.FechaCreado->setValue(at);
    h.FechaActualizado->setValue(at);
    h.Estado->setAsInteger(0);
    h.Post();

    TdcOTOrdenLin &l = *m_newLines;
    for (m_sourceLines->First(); !m_sourceLines->Eof(); m_sourceLines->Next()) {
        l.OpenAndAppend();
        CopyRecordFields(m_sourceLines->DataSet(), l.DataSet(), WorkOrderDuplicateLineExclusions, true);
        l.Numero->setValue(numero);
        l.DataSet()->FieldByName(QStringLiteral("Empresa"))->setValue(m_context.Company);
        // Needs the copied line fields and the finished header, hence its place after both and
        // just before the post.
        l.CalculateAmounts(&h);
        l.Post();
    }
    return numero;
}

} // namespace talvo::workorders
