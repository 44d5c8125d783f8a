/*
 * Turns one deposit line into a sales delivery note. InvoiceDepositLine takes a copy of the line
 * and its deposit, looks up the lot's first entry, builds a proposal, has the caller's callback
 * complete it and passes the result to a TpuDepositInvoice. That object writes the header, then
 * the deposit and storage lines, and finally stores the note's number in the deposit lines, all
 * inside one transaction. The stored number also steers later runs: it triggers the question
 * before billing a line again and decides whether deposit charges are still proposed for the lot.
 */
#include "customs/DepositInvoicing.h"

#include "customs/dmDepositoAlmacen.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/dataset/core/DataSet.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "platform/core/FormatFloat.h"
#include "sales/SalesFillers.h"
#include "sales/dmAlbaranesVentas.h"
#include "shell/core/CompanyParameterList.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::customs {

namespace {

// The distance between line numbers of a note: the first line is 10000, the second 20000, which
// leaves room for lines in between.
constexpr int kNoteLineStep = 10000;
constexpr double kMsecsPerDay = 86400000.0;

} // namespace

Currency TDepositInvoiceStored::Amount(const QString &text)
{
    return ParameterAmount(text);
}

QString TDepositInvoiceStored::AmountText(Currency value)
{
    return AmountParameterText(value);
}

// Copies plain values out of both components, so the note does not depend on the rows they stand
// on once the user has answered.
TDepositInvoiceSource TDepositInvoiceSource::Of(const TdcDepositoAlmacenCab &cab, const TdcDepositoAlmacenLin &lin)
{
    TDepositInvoiceSource s;
    s.Numero = cab.Numero->AsString();
    s.Centro = cab.Centro->AsString();
    s.AlmacenCab = cab.Almacen->AsString();
    s.VenCliente = cab.VenCliente->AsInteger();
    s.Agente = cab.Agente->AsString();
    s.Linea = lin.Linea->AsInteger();
    s.TipoMov = lin.TipoMov->AsInteger();
    s.Fecha = lin.Fecha->AsDateTime();
    s.Producto = lin.Producto->AsString();
    s.Partida = lin.Partida->AsString();
    s.DUA = lin.DUA->AsString();
    s.Comentario = lin.Comentario->AsString();
    s.Almacen = lin.Almacen->AsString();
    s.Albaran = lin.Albaran->AsString();
    s.Unidades = lin.Unidades->AsCurrency();
    return s;
}

TDepositFirstEntry TDepositFirstEntry::Read(
    TkvGetPrimeraEntradaPartida &query, int empresa, const TDepositInvoiceSource &source)
{
    TDepositFirstEntry e;
    // The query fills the members directly. When it reports no entry they are all reset, so
    // Found() is false and no half-filled value reaches the proposal.
    if (!query.Execute(empresa, source.VenCliente, source.Producto, source.Partida, e.Fecha, e.Cantidad, e.Albaran,
            e.Numero, e.Linea))
        e = TDepositFirstEntry();
    return e;
}

QDateTime DepositZeroDate()
{
    return QDateTime(ParameterZeroDate, QTime(0, 0));
}

double DepositFortnights(const QDateTime &from, const QDateTime &to)
{
    // A start without a date counts from the zero date, not from an invalid one. Parts of a
    // fortnight are kept: 45 days give 3.0 and 20 days about 1.33.
    const QDateTime start = from.isValid() ? from : DepositZeroDate();
    return double(start.msecsTo(to)) / kMsecsPerDay / 15.0;
}

QString DepositReinvoiceQuestion(const QString &albaran)
{
    return QStringLiteral("Esta línea ya tiene asignado el albaran: ") + albaran
        + QStringLiteral(", ¿Desea volverla a Facturar?");
}

// Sets only what follows from the line and its lot. Series, product codes, prices and display
// texts stay as the caller or the callback provides them, and Desde and Hasta stay untouched
// unless the line is an exit.
void PresetDepositInvoice(
    TDepositInvoiceOptions &options, const TDepositInvoiceSource &source, const TDepositFirstEntry &entry)
{
    options.Fecha = source.Fecha;
    options.FacturarGastos = false;
    // A note number on the first entry means the lot's deposit charges are already billed. A lot
    // without a first entry also passes this test, and its charges are then proposed with quantity
    // 0.
    if (entry.Albaran.trimmed().isEmpty()) {
        options.FacturarGastos = true;
        options.DepositoCant = entry.Cantidad.toDouble();
    }
    options.FacturarAlmacenaje = false;
    if (source.TipoMov == kMovSalida) {
        options.FacturarAlmacenaje = true;
        // Exits carry negative units, so the sign is turned: -12 units are proposed as a quantity
        // of 12.
        options.AlmacenajeCant = -source.Unidades.toDouble();
        options.Desde = entry.Fecha.isValid() ? entry.Fecha : DepositZeroDate();
        options.Hasta = source.Fecha;
        options.AlmacenajeQuincenas = Currency::fromDouble(DepositFortnights(options.Desde, source.Fecha));
    }
}

QString InvoiceDepositLine(TfwConnection *connection, const TfwContext &context, const TfwAsk &ask,
    const TdcDepositoAlmacenCab &cab, const TdcDepositoAlmacenLin &lin, TkvGetPrimeraEntradaPartida &firstEntry,
    const std::function<bool(TDepositInvoiceOptions &options)> &askValues)
{
    if (cab.Closed())
        return QString();
    // Everything from here on works with this copy: the question, the search for the first entry,
    // the proposal and the note.
    const TDepositInvoiceSource source = TDepositInvoiceSource::Of(cab, lin);
    if (!source.Albaran.trimmed().isEmpty() && !AskYes(ask, DepositReinvoiceQuestion(source.Albaran)))
        return QString();
    const TDepositFirstEntry entry = TDepositFirstEntry::Read(firstEntry, context.Company, source);
    TDepositInvoiceOptions options;
    PresetDepositInvoice(options, source, entry);
    if (!askValues(options))
        return QString();
    // The writer lives only for this one note, and the components it creates go with it. Handlers
    // are tried in order, so EAbort stands first to end the run without a message, while other
    // exceptions are told to the user. Both paths return an empty number.
    try {
        TpuDepositInvoice invoice(nullptr, connection, context);
        return invoice.CreateStorageDeliveryNote(options, source, entry);
    } catch (const EAbort &) {
        return QString(); // left silently: nothing was kept
    } catch (const std::exception &e) {
        Tell(ask, QString::fromUtf8(e.what()));
    }
    return QString();
}

TpuDepositInvoice::TpuDepositInvoice(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
}

TpuDepositInvoice::~TpuDepositInvoice() = default;

QString TpuDepositInvoice::CreateStorageDeliveryNote(
    const TDepositInvoiceOptions &options, const TDepositInvoiceSource &source, const TDepositFirstEntry &entry)
{
    // The components are created together on the first note and reused afterwards, so testing one
    // of them is enough. All share the caller's connection, which puts their writes under the
    // transaction below.
    if (!m_cab) {
        m_cab = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(this, QString(), m_connection, m_context);
        m_lin = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(this, QString(), m_connection, m_context);
        m_clientes = TfwDataComponent::Create<TdcClientes>(this, QString(), m_connection, m_context);
        m_productos = TfwDataComponent::Create<TdcProductos>(this, QString(), m_connection, m_context);
        m_tiposIVA = TfwDataComponent::Create<TdcTiposIVA>(this, QString(), m_connection, m_context);
        m_contadores = TfwDataComponent::Create<TdcContadores>(this, QString(), m_connection, m_context);
        m_depositLines = TfwDataComponent::Create<TdcDepositoAlmacenLin>(this, QString(), m_connection, m_context);
    }
    // An earlier call that ended in an exception may have left the note components open with an
    // unposted row. They are closed and the line counter restarts before the new transaction
    // begins.
    closeNote();
    m_settings = CompanySettings(*m_connection, m_context);
    m_lineAlmacen = source.Almacen;
    m_linea = 0;

    TfwTransaction transaction(*m_connection);
    writeHeader(options, source);
    // With a comment in the source these lines are numbered 10000 to 70000: DUA, lot, comment,
    // blank, first product, second product, blank. The storage lines then follow from 80000.
    // Without a comment each later line moves up by one step.
    if (options.FacturarGastos) {
        addTextLine(QStringLiteral("DUA: ") + source.DUA);
        addTextLine(QStringLiteral("CONT.: ") + source.Partida);
        if (!source.Comentario.trimmed().isEmpty())
            addTextLine(source.Comentario);
        addTextLine(QString());
        addDeliveryNoteLine(
            options.DepositoCodigo, QString(), Currency::fromDouble(options.DepositoCant), options.DepositoPrecio);
        // The second product goes in with quantity and price 0. If its code is empty, the line is
        // written as an empty text line.
        addDeliveryNoteLine(options.DepositoCodigo2, QString(), Currency(), Currency());
        addTextLine(QString());
    }
    if (options.FacturarAlmacenaje) {
        // The unit price covers the whole storage period and is rounded to 2 decimals before it is
        // multiplied by the units: 2.70 for 3 fortnights gives 8.10 per unit. The text line below
        // shows this same rounded price, so the explanation matches the amount billed.
        const Currency precio
            = RoundCurrency(2, options.AlmacenajePrecio.mulRoundEven(options.AlmacenajeQuincenas.toDouble()));
        addDeliveryNoteLine(options.AlmacenajeCodigo, QString(), Currency::fromDouble(options.AlmacenajeCant), precio);
        addTextLine(options.DesdeTexto + QStringLiteral("..") + options.HastaTexto);
        addTextLine(options.AlmacenajePrecioTexto + QStringLiteral(" * ") + options.AlmacenajeQuincenasTexto
            + QStringLiteral(" (15 days) = ") + FormatCurr(m_settings->FmtPrecioVenta, precio));
        addTextLine(QString());
    }
    const QString numero = m_cab->Numero->AsString();
    // The marks go with the note: a note that is not kept leaves the lines
    // to be proposed and billed again, and a kept one is never billed twice.
    markLine(source.Numero, source.Linea, numero);
    // The first entry is marked only when its deposit charges were billed; this keeps them from
    // being proposed again with the lot's next exit. When the invoiced line is itself the first
    // entry, the call above has already marked it.
    if (options.FacturarGastos && entry.Found() && !(entry.Numero == source.Numero && entry.Linea == source.Linea))
        markLine(entry.Numero, entry.Linea, numero);
    closeNote();
    transaction.Commit();
    return numero;
}

// Lines are closed before their header. Cancel drops a pending row so that closing cannot carry it
// along; components that are not open are left alone.
void TpuDepositInvoice::closeNote()
{
    for (TfwDataComponent *dc : {static_cast<TfwDataComponent *>(m_lin), static_cast<TfwDataComponent *>(m_cab)}) {
        if (dc->DataSet()->Active()) {
            dc->Cancel();
            dc->Close();
        }
    }
}

// Posts the header before any line is added, because each line copies its number from here.
void TpuDepositInvoice::writeHeader(const TDepositInvoiceOptions &options, const TDepositInvoiceSource &source)
{
    const TkvRegistroEmpresa &settings = *m_settings;
    sales::TdcAlbaranesVentasCab &cab = *m_cab;
    cab.OpenAndAppend();
    cab.Fecha->setAsDateTime(options.Fecha);
    const QDateTime now = QDateTime::currentDateTime();
    cab.FechaCreado->setAsDateTime(now);
    cab.FechaActualizado->setAsDateTime(now);
    cab.Estado->setAsInteger(0);
    cab.SuReferencia->setAsString(source.Partida);
    cab.NumPedido->setAsString(source.Numero);
    cab.Centro->setAsString(source.Centro);
    // The header takes the deposit's warehouse, or the company's central one when that is blank.
    // The lines use the warehouse of the invoiced line instead.
    cab.Almacen->setAsString(source.AlmacenCab.trimmed().isEmpty() ? settings.AlmacenCentral : source.AlmacenCab);
    cab.VenCliente->setAsInteger(source.VenCliente);
    m_clientes->SelectByPKOrRaise(source.VenCliente);
    sales::FillDeliveryNoteFromCustomer(cab, *m_clientes, sales::TSalesFillSettings::Of(settings));
    // Agent and accounting group are set after the fill from the customer, so these values stand
    // whatever the fill wrote.
    cab.Vendedor->setAsString(source.Agente);
    cab.GrupoContable->setAsString(settings.GrupoContableNego);
    cab.LibreTexto2->setAsString(QStringLiteral("ModuloDeposito"));
    cab.Serie->setAsInteger(options.Serie);
    QString numero;
    m_contadores->NextNumber(
        ccAlbaranVentas, options.Serie, options.Fecha.date(), false, QString(), m_context.Company, numero);
    cab.Numero->setAsString(numero);
    cab.Post();
}

// Appends and posts one line. An empty product code makes it a pure text line without any product
// lookup; a code that does not exist raises and so ends the whole note.
void TpuDepositInvoice::addDeliveryNoteLine(
    const QString &producto, const QString &descripcion, Currency cantidad, Currency precio)
{
    sales::TdcAlbaranesVentasCab &cab = *m_cab;
    sales::TdcAlbaranesVentasLin &lin = *m_lin;
    lin.OpenAndAppend();
    m_linea += kNoteLineStep;
    lin.Numero->setAsString(cab.Numero->AsString());
    lin.Linea->setAsInteger(m_linea);
    lin.Almacen->setAsString(m_lineAlmacen);
    // The company's VAT type is the starting value; for a product line the calls below work on it
    // further, first the type and then the rates.
    lin.TipoIVA->setAsString(m_settings->TipoIVA);
    lin.Producto->setAsString(producto);
    if (!producto.trimmed().isEmpty()) {
        m_productos->SelectByPKOrRaise(producto);
        sales::FillDeliveryNoteLineFromProduct(lin, *m_productos);
        sales::SetLineTipoIVA(cab, lin, *m_productos);
        sales::SetLineVATRates(cab, lin, *m_tiposIVA);
        // A given description replaces the one from the product; an empty one leaves it.
        if (!descripcion.isEmpty())
            lin.Descripcion->setAsString(descripcion);
    } else {
        lin.Descripcion->setAsString(descripcion);
    }
    // Quantity and price come after the product fill, so the note's own values count, and before
    // CalculateAmounts, which needs both.
    lin.Cantidad->setAsCurrency(cantidad);
    lin.CantAFacturar->setAsCurrency(cantidad);
    lin.Unidades->setAsCurrency(cantidad);
    lin.PrecioCosteDL->setAsCurrency(Currency());
    lin.SetPrecioVenta(cab, precio);
    lin.CalculateAmounts(cab);
    lin.Post();
}

void TpuDepositInvoice::markLine(const QString &numero, int linea, const QString &albaran)
{
    TdcDepositoAlmacenLin &lines = *m_depositLines;
    // A line that is no longer there is passed over without an error, and the note is still kept.
    if (!lines.SelectByPK(QVariantList {numero, linea}) || lines.IsEmpty())
        return;
    lines.Edit();
    lines.Albaran->setAsString(albaran);
    lines.Post();
}

} // namespace talvo::customs
