/*
 * Turns a quote still in edition into a rental contract within one transaction. Open selects the
 * quote and must come first: InitialValues reads its row for the dialog and Accept uses the number
 * it remembered. Accept writes the header, whose new number the lines and services then carry,
 * checks stock line by line, and marks the quote as accepted last. A raise at any of these steps
 * leaves neither a contract nor a changed quote.
 */
#include "rental/QuoteAcceptance.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/ContractLineRules.h"
#include "rental/RentalQueries.h"
#include "rental/RentalRules.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"

namespace talvo::rental {

namespace {

// Rental product kind whose units never leave the warehouse.
constexpr int kServiceProductKind = 2;

// What the contract header does not take from the quote: its own number,
// date and time, its return and its own stamps.
const QString kHeaderNotCopied
    = QStringLiteral("Empresa;Numero;Fecha;Hora;FechaDevolucion;HoraDevolucion;FechaCreado;FechaActualizado");

} // namespace

// Returns a text and never raises, so the caller decides what an unrecognised number means. Blank
// input gives no warning, and the number is normalised before it is checked.
QString AcceptanceTaxIdWarning(const QString &text)
{
    const QString nif = text.trimmed();
    if (nif.isEmpty() || ValidateTaxId(NormalizeTaxId(nif)))
        return {};
    return QStringLiteral("NIF no reconocido");
}

TpuAceptarPresupuestoAlquiler::TpuAceptarPresupuestoAlquiler(
    QObject *owner, TfwConnection &connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    TfwConnection *c = &connection;
    // Quote and contract have separate components, so a source row stays current while its copy is
    // written. All of them, the stock query included, use the one connection and so see the rows
    // of the open transaction.
    m_quote = TfwDataComponent::Create<TdcALPresupuestosCab>(this, QStringLiteral("Presupuesto"), c, context);
    m_quoteLines = TfwDataComponent::Create<TdcALPresupuestosLin>(this, QStringLiteral("PresupuestoLin"), c, context);
    m_quoteServices = TfwDataComponent::Create<TdcALPresupuestosServicios>(
        this, QStringLiteral("PresupuestoServicios"), c, context);
    m_contract = TfwDataComponent::Create<TdcALContratosCab>(this, QStringLiteral("Contrato"), c, context);
    m_contractLines = TfwDataComponent::Create<TdcALContratosLin>(this, QStringLiteral("ContratoLin"), c, context);
    m_contractServices
        = TfwDataComponent::Create<TdcALContratoServicios>(this, QStringLiteral("ContratoServicios"), c, context);
    m_products = TfwDataComponent::Create<TdcALProductos>(this, QStringLiteral("Productos"), c, context);
    m_counters = TfwDataComponent::Create<TdcContadores>(this, QStringLiteral("Contadores"), c, context);
    m_stock = new TALGetStock(this, c);
}

TpuAceptarPresupuestoAlquiler::~TpuAceptarPresupuestoAlquiler() = default;

void TpuAceptarPresupuestoAlquiler::Open(const QString &numero)
{
    m_numero = numero;
    m_quote->SelectByPKOrRaise(numero);
}

TQuoteAcceptanceValues TpuAceptarPresupuestoAlquiler::InitialValues(const QDate &today, const QTime &now) const
{
    // A null date becomes an invalid QDate, which the header writer tests with isValid.
    const auto dateOf
        = [](const TfwDateTimeField *field) { return field->IsNull() ? QDate() : field->AsDateTime().date(); };
    return {.Fecha = today,
        .Hora = now.toString(QStringLiteral("hh:mm")),
        .EntregadoNombre = m_quote->EntregaNombre->AsString(),
        .EntregadoNIF = m_quote->EntregaNIF->AsString(),
        .EntregadoTelefono = m_quote->EntregaTelefono->AsString(),
        .FechaPrevDevol = dateOf(m_quote->FechaPrevDevolucion),
        .ServidoPor = QString()};
}

QString TpuAceptarPresupuestoAlquiler::Accept(const TQuoteAcceptanceValues &values)
{
    // The time and date are dealt with before the transaction starts, so a bad date costs neither
    // a contract number nor a rollback.
    const int hora = RentalTimeOfText(values.Hora);
    if (!values.Fecha.isValid())
        RaiseStop(QStringLiteral("Debe indicar la Fecha Contrato."));
    TfwTransaction transaction(m_connection);
    try {
        // Selected again because the quote may have changed since Open. The state test must use
        // this fresh row, or a quote accepted in the meantime would give a second contract.
        m_quote->SelectByPKOrRaise(m_numero);
        if (m_quote->Estado->AsInteger() != epEdicion)
            RaiseStop(QStringLiteral("El Presupuesto ") + m_numero + QStringLiteral(" ya está aceptado."));
        writeHeader(values, hora);
        const QString contract = m_contract->Numero->AsString();
        writeLines(contract);
        writeServices(contract, values.Fecha);
        // Number and state go into the same post, after all contract rows are written, so an
        // accepted quote always names its contract.
        m_quote->Edit();
        m_quote->NumeroContrato->setAsString(contract);
        m_quote->Estado->setAsInteger(epAceptado);
        m_quote->Post();
        transaction.Commit();
        return contract;
    } catch (...) {
        // The components hold rows the rolled-back transaction never kept.
        for (TfwDataComponent *dc :
            std::initializer_list<TfwDataComponent *> {m_contract, m_contractLines, m_contractServices, m_quote})
            if (dc->Active() && dc->IsEditing())
                dc->Cancel();
        // Passed on after the cancels, so the caller still learns why the acceptance failed, for
        // example from the stock refusal.
        throw;
    }
}

// Creates the contract row and leaves it current, which is how Accept gets the new number.
void TpuAceptarPresupuestoAlquiler::writeHeader(const TQuoteAcceptanceValues &values, int hora)
{
    QString number;
    // The number comes from the quote's series and the contract date, not the quote's own date.
    m_counters->NextNumber(
        ccAlquilerContratos, m_quote->Serie->AsInteger(), values.Fecha, false, QString(), m_context.Company, number);
    m_contract->OpenAndAppend();
    // The copy has to come before the assignments below: the delivery name, tax number and
    // telephone are copied from the quote too, and the dialog's values must win.
    CopyRecordFields(m_quote->DataSet(), m_contract->DataSet(), kHeaderNotCopied, false);
    m_contract->Numero->setAsString(number);
    m_contract->NumeroPresupuesto->setAsString(m_numero);
    m_contract->ServidoPor->setAsString(values.ServidoPor);
    m_contract->EntregaNombre->setAsString(values.EntregadoNombre);
    m_contract->EntregaNIF->setAsString(values.EntregadoNIF);
    m_contract->EntregaTelefono->setAsString(values.EntregadoTelefono);
    m_contract->Fecha->setAsDateTime(values.Fecha.startOfDay());
    m_contract->PrimeraFechaFactura->setAsDateTime(values.Fecha.startOfDay());
    m_contract->Hora->setAsInteger(hora);
    if (values.FechaPrevDevol.isValid())
        m_contract->FechaPrevDevolucion->setAsDateTime(values.FechaPrevDevol.startOfDay());
    m_contract->Post();
}

// Copies the quote's lines in line order and raises at the first one the warehouse cannot cover.
// Each copy is posted before the next line is checked, so lines of the same product compete for
// the same stock: with 5 available and two lines of 3, the first passes and the second finds 2 and
// stops the acceptance.
void TpuAceptarPresupuestoAlquiler::writeLines(const QString &contract)
{
    m_quoteLines->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), m_numero, QStringLiteral("="));
    m_contractLines->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), contract, QStringLiteral("="));
    for (m_quoteLines->First(); !m_quoteLines->Eof(); m_quoteLines->Next()) {
        m_contractLines->Append();
        CopyRecordFields(m_quoteLines->DataSet(), m_contractLines->DataSet(), QStringLiteral("Empresa;Numero"), false);
        m_contractLines->Numero->setAsString(contract);
        const QString product = m_quoteLines->Producto->AsString();
        // Lines without a product, with a product not found or of the service kind skip the stock
        // check but are still copied.
        if (!product.trimmed().isEmpty() && m_products->SelectByPK(product)
            && m_products->Tipo->AsInteger() != kServiceProductKind) {
            // The lines written before this one are already out of the
            // warehouse inside this transaction.
            m_stock->Execute(m_context.Company, product, m_quoteLines->Almacen->AsString());
            // Asking for exactly what is available passes. The check runs before this line's own
            // post, otherwise its quantity would already be taken from the figure it is compared
            // with.
            if (m_stock->Disponible() < m_quoteLines->Cantidad->AsCurrency())
                RaiseStop(NoStockText(product, m_quoteLines->Descripcion->AsString()));
        }
        m_contractLines->Post();
    }
}

// Copies the services without a stock check. Their date becomes the contract's, replacing whatever
// the copied row brought.
void TpuAceptarPresupuestoAlquiler::writeServices(const QString &contract, const QDate &fecha)
{
    m_quoteServices->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), m_numero, QStringLiteral("="));
    m_contractServices->SelectWhere(
        QStringLiteral("Numero"), 0, QStringLiteral("Linea"), contract, QStringLiteral("="));
    for (m_quoteServices->First(); !m_quoteServices->Eof(); m_quoteServices->Next()) {
        m_contractServices->Append();
        CopyRecordFields(
            m_quoteServices->DataSet(), m_contractServices->DataSet(), QStringLiteral("Empresa;Numero"), false);
        m_contractServices->Numero->setAsString(contract);
        m_contractServices->Fecha->setAsDateTime(fecha.startOfDay());
        m_contractServices->Post();
    }
}

} // namespace talvo::rental
