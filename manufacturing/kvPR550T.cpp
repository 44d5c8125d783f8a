/*
 * Builds a stock transfer from a production order's consumption lines and marks each line with the
 * number of the transfer that took it. Run wraps CreateTransfer in a transaction; CreateTransfer
 * reads the order, walks its lines, posts the transfer header at the first line that qualifies and
 * then one transfer line for each. The mark left in NumeroTraspaso is also what keeps a line out
 * of later runs. Stock problems do not stop the work: they are collected in m_incidences for the
 * caller to read afterwards.
 */
#include "manufacturing/kvPR550T.h"

#include <QDateTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "manufacturing/dmProduccion.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "stock/StockDocuments.h"
#include "stock/dmTraspasosProductos.h"
#include "stock/kvStock.h"

namespace talvo {

namespace {

// Gives a null field as a null QDate, so that a line without expiry reaches the cost and stock
// calls with no date.
QDate transferDateOf(const dataset::Field *field)
{
    return field->IsNull() ? QDate() : field->AsDateTime().date();
}

} // namespace

QString NoPendingConsumptionText()
{
    return QStringLiteral("No hay líneas pendientes en consumo para crear Traspasos");
}

// The data components and the stock helper are all given the same connection, so what they write
// falls inside the transaction that Run opens on it.
TConsumptionTransfer::TConsumptionTransfer(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
    , m_incidences(std::make_unique<TfwIncidenceCollection>())
{
    m_op = TfwDataComponent::Create<TdcOrdenesProduccionCab>(this, QString(), connection, context);
    m_con = TfwDataComponent::Create<TdcOrdenesProduccionCon>(this, QString(), connection, context);
    m_cab = TfwDataComponent::Create<TdcTraspasosProductosCab>(this, QString(), connection, context);
    m_lin = TfwDataComponent::Create<TdcTraspasosProductosLin>(this, QString(), connection, context);
    m_contadores = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, context);
    m_stock = new TkvStock(this, connection, context.Company);
}

TConsumptionTransfer::~TConsumptionTransfer() = default;

QString TConsumptionTransfer::Run(const QString &numeroOP, const TConsumptionTransferOptions &options)
{
    if (!m_connection->Connected())
        m_connection->Open();
    TfwTransaction transaction(*m_connection);
    // The incidences are emptied here and not in CreateTransfer, so a caller that uses
    // CreateTransfer directly adds to those already collected.
    m_incidences->Clear();
    const QString numero = CreateTransfer(numeroOP, options);
    // An exception from CreateTransfer skips this commit, and the transaction is left uncommitted
    // as it goes out of scope.
    transaction.Commit();
    return numero;
}

QString TConsumptionTransfer::CreateTransfer(const QString &numeroOP, const TConsumptionTransferOptions &options)
{
    const int company = m_context.Company;
    // An unknown order raises here, before anything is written.
    m_op->SelectByPKInCompanyOrRaise(company, numeroOP);
    m_con->SelectWhere(company, QStringList {QStringLiteral("Numero")}, 0, QStringLiteral("Linea"),
        QVariantList {numeroOP}, QStringList {QStringLiteral("=")});
    const QString origen = options.AlmacenOrigen.trimmed();
    const QString destino = options.AlmacenDestino.trimmed();
    QString numero;
    int linea = 0;
    for (m_con->First(); !m_con->Eof(); m_con->Next()) {
        // A line qualifies when it has a product, is not yet linked to a transfer, needs more than
        // zero and belongs to the chosen level. Blank-padded product and transfer numbers count as
        // empty.
        if (m_con->Producto->AsString().trimmed().isEmpty() || !m_con->NumeroTraspaso->AsString().trimmed().isEmpty()
            || m_con->CantNecesaria->AsCurrency() <= Currency() || m_con->Nivel->AsInteger() != options.Nivel)
            continue;
        // The header waits for the first qualifying line, so an order with none takes no counter
        // number and leaves no empty transfer. From then on a filled numero means the header
        // exists.
        if (numero.isEmpty()) {
            m_cab->OpenAndAppend();
            m_cab->Serie->setValue(m_op->Serie->Value());
            m_cab->Fecha->setAsDateTime(QDateTime(options.FechaTraspaso, QTime(0, 0)));
            m_cab->Centro->setValue(m_op->Centro->Value());
            m_cab->DocumentoExterno->setAsString(QStringLiteral("OP ") + numeroOP);
            m_cab->Comentario->setValue(m_op->Descripcion->Value());
            QString counterText;
            // The number is drawn for the order's series and the transfer date. The counter
            // returns text, from which StockDocumentNumber takes the integer stored in the header
            // and, as text, in the links.
            m_contadores->NextNumber(StockTransferCounterCode, m_op->Serie->AsInteger(), options.FechaTraspaso, false,
                QString(), company, counterText);
            const int transfer = StockDocumentNumber(counterText);
            m_cab->Numero->setAsInteger(transfer);
            numero = QString::number(transfer);
            m_cab->Post();
        }
        // Lines are numbered 10000, 20000, 30000 and so on, counting the transferred lines and not
        // the order's own line numbers.
        linea += 10000;
        m_lin->OpenAndAppend();
        m_lin->Numero->setValue(m_cab->Numero->Value());
        m_lin->Linea->setAsInteger(linea);
        m_lin->Producto->setValue(m_con->Producto->Value());
        m_lin->Descripcion->setValue(m_con->Descripcion->Value());
        m_lin->Atributo1->setValue(m_con->Atributo1->Value());
        m_lin->Atributo2->setValue(m_con->Atributo2->Value());
        m_lin->Atributo3->setValue(m_con->Atributo3->Value());
        m_lin->Atributo4->setValue(m_con->Atributo4->Value());
        m_lin->UnidadMedida->setValue(m_con->UnidadMedida->Value());
        const QString almacen = m_con->Almacen->AsString();
        // Each side falls back on its own: with origin "A", no destination and a consumption line
        // in "B", the goods move from A to B.
        m_lin->AlmacenOrigen->setAsString(origen.isEmpty() ? almacen : origen);
        m_lin->AlmacenDestino->setAsString(destino.isEmpty() ? almacen : destino);
        m_lin->Unidades->setAsCurrency(m_con->CantNecesaria->AsCurrency());
        m_lin->Cantidad->setAsCurrency(m_con->CantNecesaria->AsCurrency());
        m_lin->NumeroSerie->setValue(m_con->NumeroSerie->Value());
        m_lin->FechaCaducidad->setValue(m_con->FechaCaducidad->Value());
        m_lin->LibreTexto1->setAsString(numeroOP);
        const QDate caducidad = transferDateOf(m_lin->FechaCaducidad);
        // The cost is looked up by product, origin warehouse, batch and expiry, so those fields
        // must be filled before this call, and the price before CalculateAmounts.
        m_lin->Precio->setAsCurrency(m_stock->GetCost(
            m_lin->Producto->AsString(), m_lin->AlmacenOrigen->AsString(), m_lin->NumeroSerie->AsString(), caducidad));
        m_lin->CalculateAmounts();
        const bool passed = m_stock->Check(m_lin->Producto->AsString(), m_lin->AlmacenOrigen->AsString(),
            m_lin->NumeroSerie->AsString(), m_lin->Atributo1->AsString(), m_lin->Atributo2->AsString(),
            m_lin->Atributo3->AsString(), caducidad, m_lin->Unidades->AsCurrency(), options.FechaTraspaso,
            m_lin->DimVariantes->AsInteger(), false, true);
        if (!passed) {
            // The line stays in the transfer, moving nothing, for the user
            // to complete once there is stock.
            m_lin->Unidades->setAsCurrency(Currency());
            m_lin->Cantidad->setAsCurrency(Currency());
            m_lin->Precio->setAsCurrency(Currency());
            // The amounts were worked out with the full quantity above, so they are calculated
            // again from the zeros.
            m_lin->CalculateAmounts();
        }
        // The message is tested apart from the result of the check, so a line that passed with a
        // message is reported too.
        if (!m_stock->Message().isEmpty())
            m_incidences->Add(m_stock->Message(), ikError);
        m_lin->Post();

        // The link is written once the transfer line is posted. A line whose units were set to
        // zero is linked as well, so the next run skips it.
        m_con->Edit();
        m_con->NumeroTraspaso->setAsString(numero);
        m_con->Post();
    }
    // Still empty when no line qualified, which is how the caller tells that nothing was created.
    return numero;
}

} // namespace talvo
