/*
 * Turns a sales quote into an order, and a sales order into delivery notes or a warehouse
 * transfer. Both processes work on a connection of their own and on a Parts object that lives from
 * BeforeProcess to AfterProcess, so ProcessItem can run only between the two. ProcessItem checks
 * the source document, makes the target's header and then its lines, writes served quantities back
 * to the source lines on the way, and at the end closes, trims or deletes the source. The
 * functions at the bottom wrap a process with readers for its result, to be called after the run.
 */
#include "sales/kvServirVentas.h"

#include <QDateTime>
#include <initializer_list>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/data/fwMemData.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/spAuxiliares.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesEditorPrivate.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmDocumentosVentas.h"
#include "shell/core/CompanyParameters.h"
#include "stock/StockDocuments.h"
#include "stock/dmTraspasosProductos.h"
#include "stock/kvStock.h"
#include "stock/spProductos.h"

namespace talvo::kvServirVentas {

using namespace sales;
using sales::controller::blankText;
using sales::controller::selectOrRaise;

namespace {

// Values of TipoDoc, which is part of the key: quotes and orders use the same component classes
// and differ by this number.
constexpr int kQuote = 1;
constexpr int kOrder = 2;
constexpr int kSplitSeries = 12;

dataset::Field *fieldOf(const TfwDataComponent &dc, const char *name)
{
    return dc.DataSet()->FieldByName(QString::fromLatin1(name));
}

Currency money(const TfwDataComponent &dc, const char *name)
{
    return fieldOf(dc, name)->AsCurrency();
}

// A null column counts as 0, so totals such as EnvasesEnviados can be added up on lines where they
// were not filled in yet.
double number(const TfwDataComponent &dc, const char *name)
{
    dataset::Field *f = fieldOf(dc, name);
    return f->IsNull() ? 0 : f->AsFloat();
}

void setMoney(TfwDataComponent &dc, const char *name, Currency value)
{
    fieldOf(dc, name)->setAsCurrency(value);
}

void setNumber(TfwDataComponent &dc, const char *name, double value)
{
    fieldOf(dc, name)->setAsFloat(value);
}

// The same-named columns of both rows; a column either table lacks is left
// out.
void copyNamed(const TfwDataComponent &from, TfwDataComponent &to, std::initializer_list<const char *> names)
{
    // A name that is missing on either side is passed over without an error, so a misspelt name in
    // one of the long lists below shows only as a column that stays unfilled.
    for (const char *name : names) {
        const QString n = QString::fromLatin1(name);
        dataset::Field *source = from.DataSet()->FindField(n);
        dataset::Field *target = to.DataSet()->FindField(n);
        if (source && target)
            target->setValue(source->Value());
    }
}

QVariantList keyFields(std::initializer_list<const char *> names)
{
    QVariantList out;
    for (const char *name : names)
        out << QString::fromLatin1(name);
    return out;
}

// One operator for each key field: the count passed here has to match the lists of names and
// values given to SelectWhere.
QVariantList equalOperators(int count)
{
    QVariantList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("=");
    return out;
}

// The share r(x) = x x P / 100 of a split serving, to whole units.
Currency shareOf(Currency value, int percent)
{
    // Halves go away from zero: 30 percent of 5 is 1.5 and gives 2, of -5 it gives -2, and of 1 it
    // gives 0. The overload for double rounds the same way, so quantities and containers split
    // alike.
    return value.mulRoundEven(percent / 100.0).roundHalfAwayFromZero(0);
}

double shareOf(double value, int percent)
{
    return std::round(value * percent / 100.0);
}

// Gives 0 when Execute finds no rate; the callers then keep the rate copied from the source
// document.
double exchangeRate(TspGetCotizacionMoneda &rates, const QString &moneda, const QDateTime &fecha)
{
    rates.Moneda = moneda;
    rates.Fecha = fecha;
    return rates.Execute() ? rates.Cotizacion : 0;
}

} // namespace

TServeSettings TServeSettings::Of(const TkvRegistroEmpresa &company)
{
    TServeSettings s;
    s.PedidosGuardarHistorico = company.PedidosGuardarHistorico;
    s.PedidosVentasAutoRellenarCantEnviar = company.PedidosVentasAutoRellenarCantEnviar;
    s.TPV_RepartoPedidosActivado = company.TPV_RepartoPedidosActivado;
    s.SerieIVAExento = company.SerieIVAExento;
    return s;
}

// ---- quote to order

struct TpuServirPresupuesto::Parts : QObject {
    // Everything made here is a child of this object, so deleting Parts frees it all. Quote and
    // order get separate components of the same classes, because a quote line stays open while its
    // order line is written.
    explicit Parts(QObject *owner, TfwConnection *c, const TfwContext &context)
        : QObject(owner)
    {
        cabQ = TfwDataComponent::Create<TdcDocumentosVentasCab>(this, QString(), c, context);
        cabQ->SetTipoDoc(kQuote);
        linQ = TfwDataComponent::Create<TdcDocumentosVentasLin>(this, QString(), c, context);
        cabO = TfwDataComponent::Create<TdcDocumentosVentasCab>(this, QString(), c, context);
        cabO->SetTipoDoc(kOrder);
        linO = TfwDataComponent::Create<TdcDocumentosVentasLin>(this, QString(), c, context);
        compQ = TfwDataComponent::Create<TdcDocumentosVentasLinComponentes>(this, QString(), c, context);
        compO = TfwDataComponent::Create<TdcDocumentosVentasLinComponentes>(this, QString(), c, context);
        contadores = TfwDataComponent::Create<TdcContadores>(this, QString(), c, context);
        coste = new TspGetCosteVenta(this, c);
        connection = c;
    }
    TspGetCotizacionMoneda *rates()
    {
        if (!cotizacion)
            cotizacion = new TspGetCotizacionMoneda(this, connection);
        return cotizacion;
    }
    TfwConnection *connection = nullptr;
    TdcDocumentosVentasCab *cabQ = nullptr;
    TdcDocumentosVentasLin *linQ = nullptr;
    TdcDocumentosVentasCab *cabO = nullptr;
    TdcDocumentosVentasLin *linO = nullptr;
    TdcDocumentosVentasLinComponentes *compQ = nullptr;
    TdcDocumentosVentasLinComponentes *compO = nullptr;
    TdcContadores *contadores = nullptr;
    TspGetCosteVenta *coste = nullptr;
    TspGetCotizacionMoneda *cotizacion = nullptr;
    // Goes false when the components of a line cannot be read; the rest of the run then copies no
    // kits. A new Parts starts at true again.
    bool kits = true;
};

TpuServirPresupuesto::TpuServirPresupuesto(QObject *owner, const TSalesDocumentEnvironment &environment)
    : TfwProcessUnit(owner)
    , OrderDate(QDate::currentDate())
    , m_connection(new TfwConnection(this))
    , m_env(environment)
{
    IncidencesTitle = QStringLiteral("Crear Pedido");
    ProcessConnection = m_connection;
}

TpuServirPresupuesto::~TpuServirPresupuesto() = default;

// Made for every run: the components read their tables' design on the open
// connection, which the run closes.
void TpuServirPresupuesto::BeforeProcess()
{
    delete m_parts;
    m_parts = new Parts(this, m_connection, TfwContext {.Company = m_env.Company});
}

void TpuServirPresupuesto::AfterProcess()
{
    delete m_parts;
    m_parts = nullptr;
    if (OnStatus)
        OnStatus(QString());
}

// Makes the order from the quote's header, lines and kit components, then closes or deletes the
// quote. The refusals come first, so a quote that is missing, not agreed or without lines uses up
// no order number.
void TpuServirPresupuesto::ProcessItem()
{
    // Cleared here and set only after the last step, so an empty OrderNumber means that no order
    // was completed.
    OrderNumber.clear();
    Parts &p = *m_parts;
    const int company = m_env.Company;
    if (!p.cabQ->SelectByPKInCompany(company, QVariantList {kQuote, QuoteNumber}) || p.cabQ->IsEmpty()) {
        Incidences()->Add(QuoteNumber + QStringLiteral(": Número de Presupuesto Inexistente"), ikError);
        return;
    }
    if (p.cabQ->Conforme->AsInteger() != 1) {
        Incidences()->Add(QuoteNumber + QStringLiteral(": Presupuesto no Conforme"), ikWarning);
        return;
    }
    p.linQ->SelectWhere(company, keyFields({"TipoDoc", "Numero"}), 0, QStringLiteral("Linea"),
        QVariantList {kQuote, QuoteNumber}, equalOperators(2));
    if (p.linQ->IsEmpty()) {
        Incidences()->Add(QuoteNumber + QStringLiteral(" Presupuesto sin Lineas"), ikWarning);
        return;
    }

    // The header: the quote's, renumbered as an order.
    TdcDocumentosVentasCab &cab = *p.cabO;
    cab.OpenAndAppend();
    // The whole record is copied first and the assignments after it replace what must differ; a
    // field set before the copy would be overwritten.
    CopyRecordFields(p.cabQ->DataSet(), cab.DataSet(), QStringLiteral("Empresa"), true);
    cab.TipoDoc->setAsInteger(kOrder);
    cab.Serie->setAsInteger(p.cabQ->Serie->AsInteger());
    QString numero;
    p.contadores->NextNumber(ccPedidoVentas, cab.Serie->AsInteger(), OrderDate, false, QString(), company, numero);
    cab.Numero->setAsString(numero);
    if (OnStatus)
        OnStatus(QStringLiteral("Creando Pedido: ") + numero);
    cab.Fecha->setAsDateTime(QDateTime(OrderDate, QTime()));
    const QDateTime now = QDateTime::currentDateTime();
    cab.FechaCreado->setAsDateTime(now);
    cab.FechaActualizado->setAsDateTime(now);
    cab.Estado->setAsInteger(0);
    cab.PresupuestoOrigen->setAsString(QuoteNumber);
    // The rate of the order date replaces the one copied from the quote. If none is found the
    // quote's rate stays.
    if (!blankText(cab.Moneda)) {
        const double rate = exchangeRate(*p.rates(), cab.Moneda->AsString(), cab.Fecha->AsDateTime());
        if (rate != 0)
            cab.Cotizacion->setAsFloat(rate);
    }
    cab.Post();

    int linea = 0;
    for (p.linQ->First(); !p.linQ->Eof(); p.linQ->Next()) {
        TdcDocumentosVentasLin &q = *p.linQ;
        TdcDocumentosVentasLin &lin = *p.linO;
        lin.OpenAndAppend();
        CopyRecordFields(q.DataSet(), lin.DataSet(), QStringLiteral("Empresa"), true);
        linea += 10000;
        lin.TipoDoc->setAsInteger(kOrder);
        lin.Numero->setAsString(numero);
        lin.Linea->setAsInteger(linea);
        // The order gets the quantities marked for sending, not the quote's full ones: a line of
        // 10 with 4 to send is ordered as 4. Lines with nothing to send are not skipped and arrive
        // with quantity 0.
        lin.Unidades->setAsCurrency(money(q, "UnidadesAEnviar"));
        lin.Cantidad->setAsCurrency(money(q, "CantAEnviar"));
        lin.CantAFacturar->setAsCurrency(q.CantAFacturar->AsCurrency());
        setNumber(lin, "Envases", number(q, "EnvasesAEnviar"));

        // The running totals of what the quote has delivered. They outlive the run only with
        // KeepQuote, as the lines are deleted otherwise.
        q.Edit();
        setMoney(q, "CantEnviada", money(q, "CantEnviada") + money(q, "CantAEnviar"));
        setMoney(q, "UnidadesEnviadas", money(q, "UnidadesEnviadas") + money(q, "UnidadesAEnviar"));
        setNumber(q, "EnvasesEnviados", number(q, "EnvasesEnviados") + number(q, "EnvasesAEnviar"));
        setMoney(q, "ImporteEnviado", money(q, "ImporteEnviado") + q.Importe->AsCurrency());
        q.Post();

        // A product line gets a fresh cost for the quote's warehouse and loses its manual cost. A
        // line without a product has no such cost to look up, so the quote's manual cost fills
        // both columns.
        if (!blankText(lin.Producto)) {
            lin.PrecioCosteManualDL->setAsCurrency(Currency());
            lin.PrecioCosteDL->setAsCurrency(
                p.coste->Execute(company, lin.Producto->AsString(), p.cabQ->Almacen->AsString()));
        } else {
            lin.PrecioCosteManualDL->setAsCurrency(q.PrecioCosteManualDL->AsCurrency());
            lin.PrecioCosteDL->setAsCurrency(q.PrecioCosteManualDL->AsCurrency());
        }
        lin.CalculateAmounts(cab);
        lin.Post();

        if (!p.kits)
            continue;
        // A failure to read the components must not stop the order: it only switches kit copying
        // off, and the lines go on without it.
        try {
            p.compQ->SelectWhere(company, keyFields({"TipoDoc", "Numero", "Linea"}), 0,
                QStringLiteral("LineaComponente"), QVariantList {kQuote, QuoteNumber, q.Linea->AsInteger()},
                equalOperators(3));
        } catch (const std::exception &) {
            p.kits = false;
            continue;
        }
        int copied = 0;
        for (p.compQ->First(); !p.compQ->Eof(); p.compQ->Next()) {
            p.compO->OpenAndAppend();
            CopyRecordFields(p.compQ->DataSet(), p.compO->DataSet(), QStringLiteral("Empresa"), true);
            fieldOf(*p.compO, "TipoDoc")->setAsInteger(kOrder);
            fieldOf(*p.compO, "Numero")->setAsString(numero);
            fieldOf(*p.compO, "Linea")->setAsInteger(linea);
            p.compO->Post();
            ++copied;
        }
        // A line with components takes the quote's own cost in place of the one looked up above,
        // so its amounts are worked out and posted a second time.
        if (copied > 0) {
            lin.Edit();
            lin.PrecioCosteDL->setAsCurrency(q.PrecioCosteDL->AsCurrency());
            lin.CalculateAmounts(cab);
            lin.Post();
        }
    }

    if (KeepQuote) {
        p.cabQ->Edit();
        p.cabQ->Estado->setAsInteger(1);
        // On an order this column names the quote it came from; on a kept quote it names the order
        // made from it.
        p.cabQ->PresupuestoOrigen->setAsString(numero);
        p.cabQ->Post();
    } else {
        p.linQ->First();
        // Deleting moves on to the next line, so the loop needs no Next and ends when the set is
        // empty. The lines go before their header.
        while (!p.linQ->IsEmpty())
            p.linQ->Delete();
        p.cabQ->Delete();
    }
    OrderNumber = numero;
    DoItemProcessed();
}

// ---- order to delivery notes or a transfer

struct TpuServirPedido::Parts : QObject {
    // Holds the parts for both targets, notes and transfers, although one order uses only one of
    // them. The components for kits are not made here; they come with the first line that needs
    // them.
    explicit Parts(QObject *owner, TfwConnection *c, const TSalesDocumentEnvironment &env)
        : QObject(owner)
        , connection(c)
        , context {.Company = env.Company}
    {
        cab = TfwDataComponent::Create<TdcDocumentosVentasCab>(this, QString(), c, context);
        cab->SetTipoDoc(kOrder);
        lin = TfwDataComponent::Create<TdcDocumentosVentasLin>(this, QString(), c, context);
        noteCab = TfwDataComponent::Create<TdcAlbaranesVentasCab>(this, QString(), c, context);
        noteLin = TfwDataComponent::Create<TdcAlbaranesVentasLin>(this, QString(), c, context);
        contadores = TfwDataComponent::Create<TdcContadores>(this, QString(), c, context);
        clientes = TfwDataComponent::Create<TdcClientes>(this, QString(), c, context);
        productos = TfwDataComponent::Create<TdcProductos>(this, QString(), c, context);
        trCab = TfwDataComponent::Create<TdcTraspasosProductosCab>(this, QString(), c, context);
        trLin = TfwDataComponent::Create<TdcTraspasosProductosLin>(this, QString(), c, context);
        stock = new TkvStock(this, c, env.Company);
    }
    TspGetCotizacionMoneda *rates()
    {
        if (!cotizacion)
            cotizacion = new TspGetCotizacionMoneda(this, connection);
        return cotizacion;
    }
    TfwConnection *connection = nullptr;
    TfwContext context;
    TdcDocumentosVentasCab *cab = nullptr;
    TdcDocumentosVentasLin *lin = nullptr;
    TdcAlbaranesVentasCab *noteCab = nullptr;
    TdcAlbaranesVentasLin *noteLin = nullptr;
    TdcContadores *contadores = nullptr;
    TdcClientes *clientes = nullptr;
    TdcProductos *productos = nullptr;
    TdcTraspasosProductosCab *trCab = nullptr;
    TdcTraspasosProductosLin *trLin = nullptr;
    TkvStock *stock = nullptr;
    TspGetCotizacionMoneda *cotizacion = nullptr;
    TdcDocumentosVentasLinComponentes *compOrder = nullptr;
    TdcAlbaranesVentasLinComponentes *compNote = nullptr;
    bool kits = true;
};

// Without settings from the caller, the company's are read at the start of each run. The flag is
// set after the other constructor has finished, and BeforeProcess then replaces the default
// settings passed on here.
TpuServirPedido::TpuServirPedido(QObject *owner, const TSalesDocumentEnvironment &environment)
    : TpuServirPedido(owner, environment, TServeSettings())
{
    m_companySettings = true;
}

TpuServirPedido::TpuServirPedido(
    QObject *owner, const TSalesDocumentEnvironment &environment, const TServeSettings &settings)
    : TfwProcessUnit(owner)
    , DeliveryDate(QDate::currentDate())
    , m_connection(new TfwConnection(this))
    , m_env(environment)
    , m_settings(settings)
{
    IncidencesTitle = QStringLiteral("Crear Albaranes");
    ProcessConnection = m_connection;
    // Belongs to the process and not to Parts, so the list can still be read after the run. One
    // row stands for one document made: Tipo A with the customer's name, or Tipo T with the
    // destination warehouse in NombreCliente.
    m_resultado = new TfwMemoryDataSet(this);
    m_resultado->setObjectName(QStringLiteral("Resultado"));
    m_resultado->addFieldDef(QStringLiteral("Tipo"), dataset::FieldType::String, 10);
    m_resultado->addFieldDef(QStringLiteral("NumAlbaran"), dataset::FieldType::String, 15);
    m_resultado->addFieldDef(QStringLiteral("NombreCliente"), dataset::FieldType::String, 50);
    m_resultado->CreateTable();
    m_resultado->FieldByName(QStringLiteral("Tipo"))->setDisplayLabel(QStringLiteral("Tipo"));
    m_resultado->FieldByName(QStringLiteral("NumAlbaran"))->setDisplayLabel(QStringLiteral("Número"));
    m_resultado->FieldByName(QStringLiteral("NombreCliente"))->setDisplayLabel(QStringLiteral("Nombre"));
}

TpuServirPedido::~TpuServirPedido() = default;

void TpuServirPedido::status(const QString &text)
{
    if (OnStatus)
        OnStatus(text);
}

void TpuServirPedido::BeforeProcess()
{
    // Read on the run's connection, open from here on.
    if (m_companySettings)
        m_settings = TServeSettings::Of(*CompanySettings(*m_connection, m_env.Company));
    m_resultado->EmptyTable();
    delete m_parts;
    m_parts = new Parts(this, m_connection, m_env);
}

void TpuServirPedido::AfterProcess()
{
    delete m_parts;
    m_parts = nullptr;
    status(QString());
}

void TpuServirPedido::addResult(const QString &tipo, const QString &numero, const QString &nombre)
{
    m_resultado->Append();
    m_resultado->FieldByName(QStringLiteral("Tipo"))->setAsString(tipo);
    m_resultado->FieldByName(QStringLiteral("NumAlbaran"))->setAsString(numero);
    m_resultado->FieldByName(QStringLiteral("NombreCliente"))->setAsString(nombre);
    m_resultado->Post();
}

// Checks the order, serves it into one kind of document and then tidies it up. The refusals come
// before the first write, so they leave the order and the counters as they were.
void TpuServirPedido::ProcessItem()
{
    Parts &p = *m_parts;
    const int company = m_env.Company;
    if (!p.cab->SelectByPKInCompany(company, QVariantList {kOrder, OrderNumber}) || p.cab->IsEmpty()) {
        Incidences()->Add(OrderNumber + QStringLiteral(": Número de Pedido Inexistente"), ikError);
        return;
    }
    if (p.cab->Conforme->AsInteger() != 1) {
        Incidences()->Add(OrderNumber + QStringLiteral(": Pedido no Conforme"), ikWarning);
        return;
    }
    p.lin->SelectWhere(company, keyFields({"TipoDoc", "Numero"}), 0, QStringLiteral("Linea"),
        QVariantList {kOrder, OrderNumber}, equalOperators(2));
    if (p.lin->IsEmpty()) {
        Incidences()->Add(OrderNumber + QStringLiteral(" Pedido sin Lineas"), ikWarning);
        return;
    }
    bool pending = false;
    // The first line with a quantity other than zero is enough; a negative one, as on a credit
    // order, counts too. The cursor is left wherever the search ended, so the serving starts again
    // with First.
    for (p.lin->First(); !p.lin->Eof() && !pending; p.lin->Next())
        pending = money(*p.lin, "CantAEnviar") != Currency();
    if (!pending) {
        Incidences()->Add(OrderNumber + QStringLiteral(" No hay lineas Pendientes de Servir"), ikWarning);
        return;
    }
    if (OnOrderRead)
        OnOrderRead(OrderNumber);

    QString made;
    // A destination warehouse on the order means that the goods move between warehouses, so a
    // transfer is made instead of delivery notes. Either way made returns the number that
    // cleanUpOrder writes to the order.
    if (!blankText(fieldOf(*p.cab, "AlmacenDestinoTPV")))
        serveIntoTransfer(made);
    else
        serveIntoDeliveryNotes(made);
    cleanUpOrder(made);
    DoItemProcessed();
}

bool TpuServirPedido::serveIntoDeliveryNotes(QString &made)
{
    Parts &p = *m_parts;
    // Selected before any note is made, because createNoteHeader reads ValorarAlbaran from this
    // record.
    selectOrRaise(*p.clientes, m_env.Company, p.cab->VenCliente->AsInteger());
    int share = 0;
    if (m_settings.TPV_RepartoPedidosActivado) {
        const double value = p.clientes->LibreNumerico1->IsNull() ? 0 : p.clientes->LibreNumerico1->AsFloat();
        // The customer's percentage, rounded to a whole number; outside 0 to 100 it counts as 0.
        // So 33.4 gives 33, while 120 gives 0 and a single note. At 100 only pass 2 runs, and from
        // 1 to 99 the order is split.
        share = value < 0 || value > 100 ? 0 : int(std::lround(value));
    }
    bool handledGoods = false;
    if (share == 0)
        return servePass(0, 0, true, handledGoods, made);
    if (share < 100) {
        servePass(1, share, false, handledGoods, made);
        // Pass 1 took nothing but lines of kind 1, or none at all, so there are no goods to divide
        // and pass 2 is left out.
        if (!handledGoods)
            return true;
    }
    return servePass(2, share, true, handledGoods, made);
}

// One delivery note of the order's lines: pass 0 alone, or the first (1)
// and second (2, series 12) of a split. The note is made with the first line
// it takes.
bool TpuServirPedido::servePass(int pass, int share, bool lastPass, bool &handledGoods, QString &made)
{
    Parts &p = *m_parts;
    const int serie = pass == 2 ? kSplitSeries : p.cab->Serie->AsInteger();
    int counter = 0;
    bool header = false;
    for (p.lin->First(); !p.lin->Eof(); p.lin->Next()) {
        TdcDocumentosVentasLin &lin = *p.lin;
        // In a split, a line that pass 1 took whole has nothing left to send when pass 2 meets it;
        // its update happens here. Waiting for the last pass keeps a line from being updated
        // twice.
        if (money(lin, "CantAEnviar") == Currency()) {
            if (lastPass)
                updateOrderLineServed();
            continue;
        }
        // With this setting on, lines measured in KG get no note line and no update, so they keep
        // their quantities; blanks and case are ignored, so kg matches as well.
        if (m_settings.TPV_RepartoPedidosActivado
            && lin.UnidadMedida->AsString().trimmed().compare(QLatin1String("KG"), Qt::CaseInsensitive) == 0)
            continue;
        if (!header) {
            createNoteHeader(serie);
            header = true;
            // When both passes make a note, the second number replaces the first.
            made = p.noteCab->Numero->AsString();
        }
        if (lin.LineKind() != 1)
            handledGoods = true;
        serveNoteLine(counter + 10000, share, pass, lastPass);
        counter += 10000;
    }
    return true;
}

void TpuServirPedido::createNoteHeader(int serie)
{
    Parts &p = *m_parts;
    TdcDocumentosVentasCab &o = *p.cab;
    TdcAlbaranesVentasCab &n = *p.noteCab;
    n.OpenAndAppend();
    n.Serie->setAsInteger(serie);
    QString numero;
    p.contadores->NextNumber(ccAlbaranVentas, serie, DeliveryDate, false, QString(), m_env.Company, numero);
    n.Numero->setAsString(numero);
    status(QStringLiteral("Creando Albaran: ") + numero);
    const bool credit = fieldOf(o, "EsAbono")->AsInteger() == 1;
    // A credit order's note carries the order's delivery date, others carry DeliveryDate at
    // midnight. The number is drawn for DeliveryDate in both cases.
    n.Fecha->setValue(credit ? o.FechaEntrega->Value() : QVariant(QDateTime(DeliveryDate, QTime())));
    n.NumPedido->setAsString(o.Numero->AsString());
    n.NumPresupuesto->setValue(o.PresupuestoOrigen->Value());
    n.FechaPedido->setValue(o.Fecha->Value());
    n.FechaEntregaSolicitada->setValue(o.FechaEntrega->Value());
    const QDateTime now = QDateTime::currentDateTime();
    n.FechaCreado->setAsDateTime(now);
    n.FechaActualizado->setAsDateTime(now);
    // A column that is neither here nor in the assignments around this call does not reach the
    // note, so a new column shared by both tables has to be added.
    copyNamed(o, n,
        {"Centro", "Proyecto", "VenCliente", "VenNombre", "VenDirec1", "VenDirec2", "VenPoblacion", "VenCPostal",
            "VenEstado", "VenPais", "VenResponsable", "VenTelefono", "NIF", "TipoNIF", "SuReferencia", "Departamento",
            "FraCliente", "EnvCodigo", "EnvNombre", "EnvDirec1", "EnvDirec2", "EnvPoblacion", "EnvCPostal", "EnvEstado",
            "EnvPais", "EnvResponsable", "FormaPago", "CtaPago", "PagoTarjetaTipo", "PagoTarjetaNumero",
            "PagoTarjetaTitular", "PagoTarjetaCaduca", "TipoIRPF", "Tarifa", "DtoCliente", "GrupoContable", "TipoFra",
            "AgrupaAlbaranes", "Zona", "Vendedor", "GrupoComision", "ModalidadComision", "Almacen", "Portes",
            "IncotermsCodigo", "IncotermsPoblacion", "Ruta", "HorarioReparto", "Bultos", "Moneda", "MonedaDecimales",
            "NumOT", "Comentario", "Peso", "Volumen", "Operador", "PermiteDtoCant", "CentralCompras",
            "PuntoOperacional", "ReciboACuenta", "PreciosConIVAIncluido", "IntrastatDeclarar", "IntrastatNaturaleza",
            "IntrastatModoTransporte", "IntrastatPuerto", "CodPalets", "TipoCarnetManipulador", "NoCarnetManipulador",
            "RecargoEnergetico", "AplicarIPV", "LibreClave1", "LibreClave2", "LibreTexto1", "LibreTexto2",
            "LibreFecha1", "LibreEntero1", "LibreNumerico1"});
    // The exempt series forces regime 2 on the note. If it is set to 12, an order of series 1 that
    // is split keeps its own regime on the first note and gets regime 2 on the second, where
    // serveNoteLine then leaves out the VAT type.
    n.RegimenIVA->setAsInteger(serie == m_settings.SerieIVAExento ? 2 : o.RegimenIVA->AsInteger());
    n.Transportista->setAsString(Carrier.isEmpty() ? o.Transportista->AsString() : Carrier);
    n.ValorarAlbaran->setValue(p.clientes->ValorarAlbaran->Value());
    dataset::Field *eCommerce = o.DataSet()->FindField(QStringLiteral("eCommerceId"));
    if (eCommerce && !eCommerce->IsNull())
        copyNamed(o, n, {"eCommerceId"});
    n.Cotizacion->setValue(o.Cotizacion->Value());
    if (!blankText(n.Moneda)) {
        const double rate = exchangeRate(*p.rates(), n.Moneda->AsString(), n.Fecha->AsDateTime());
        if (rate != 0)
            n.Cotizacion->setAsFloat(rate);
    }
    n.Post();
    addResult(QStringLiteral("A"), numero, n.VenNombre->AsString());
}

// Writes one note line from the current order line and keeps the order line in step. Pass 0 takes
// all that is marked for sending; in a split each pass takes its part and subtracts it from the
// order line.
void TpuServirPedido::serveNoteLine(int linea, int share, int pass, bool lastPass)
{
    Parts &p = *m_parts;
    TdcDocumentosVentasCab &o = *p.cab;
    TdcDocumentosVentasLin &ol = *p.lin;
    TdcAlbaranesVentasCab &n = *p.noteCab;
    TdcAlbaranesVentasLin &nl = *p.noteLin;
    const int kind = ol.LineKind();
    nl.OpenAndAppend();
    nl.Numero->setAsString(n.Numero->AsString());
    nl.Linea->setAsInteger(linea);
    if (pass == 0) {
        if (kind == 1 || kind == 3) {
            for (const char *name : {"Unidades", "Cantidad", "CantAFacturar", "CantPdte"})
                setMoney(nl, name, Currency());
            setNumber(nl, "Envases", 0);
        } else {
            const Currency unidades = money(ol, "Unidades"), unidadesAEnviar = money(ol, "UnidadesAEnviar");
            const Currency cantidad = money(ol, "Cantidad"), cantAEnviar = money(ol, "CantAEnviar");
            const double envases = number(ol, "Envases"), envasesAEnviar = number(ol, "EnvasesAEnviar");
            nl.Unidades->setAsCurrency(unidadesAEnviar);
            nl.Cantidad->setAsCurrency(cantAEnviar);
            nl.CantAFacturar->setAsCurrency(ol.CantAFacturar->AsCurrency());
            setNumber(nl, "Envases", envasesAEnviar);
            // Of 10 units with 4 to send, 6 are noted as pending. When more is sent than ordered,
            // say 12 of 10, the pending column is not written, which avoids a negative figure.
            if (unidadesAEnviar <= unidades)
                setMoney(nl, "UnidadesPdtes", unidades - unidadesAEnviar);
            if (envasesAEnviar <= envases)
                setNumber(nl, "EnvasesPdtes", envases - envasesAEnviar);
            if (cantAEnviar <= cantidad)
                setMoney(nl, "CantPdte", cantidad - cantAEnviar);
        }
        // Copied before the update, as that may run CalculateSurcharge on the order line.
        nl.ImporteRecargo->setAsCurrency(ol.ImporteRecargo->AsCurrency());
        updateOrderLineServed();
    } else {
        Currency unidades, cantidad, cantAFacturar;
        double envases = 0;
        if (kind != 1) {
            unidades = money(ol, "UnidadesAEnviar");
            cantidad = money(ol, "CantAEnviar");
            cantAFacturar = ol.CantAFacturar->AsCurrency();
            envases = number(ol, "EnvasesAEnviar");
            // Pass 1 keeps the customer's share back: with 10 to send and 30 percent, r is 3, this
            // note takes 7 and pass 2 finds 3. One unit at 60 percent rounds r up to 1, so the
            // note takes it whole. A credit order has negative quantities, hence the reversed
            // comparison: -10 against -3 is split into -7 and -3.
            if (pass == 1) {
                const bool credit = fieldOf(o, "EsAbono")->AsInteger() == 1;
                const Currency r = shareOf(cantidad, share);
                const bool whole = credit ? !(cantidad < r) : cantidad <= r;
                if (!whole) {
                    unidades = unidades - shareOf(unidades, share);
                    cantidad = cantidad - r;
                    cantAFacturar = cantAFacturar - shareOf(cantAFacturar, share);
                    envases = envases - shareOf(envases, share);
                }
            }
        }
        // Whatever this note takes leaves the order line at once; that remainder is how pass 2
        // learns its quantity.
        ol.Edit();
        setMoney(ol, "UnidadesAEnviar", money(ol, "UnidadesAEnviar") - unidades);
        setMoney(ol, "CantAEnviar", money(ol, "CantAEnviar") - cantidad);
        ol.CantAFacturar->setAsCurrency(ol.CantAFacturar->AsCurrency() - cantAFacturar);
        setNumber(ol, "EnvasesAEnviar", number(ol, "EnvasesAEnviar") - envases);
        ol.Post();
        nl.Unidades->setAsCurrency(unidades);
        nl.Cantidad->setAsCurrency(cantidad);
        nl.CantAFacturar->setAsCurrency(cantAFacturar);
        setNumber(nl, "Envases", envases);
        if (lastPass)
            updateOrderLineServed();
    }

    const int regimen = n.RegimenIVA->AsInteger();
    // Under these regimes the note line carries no VAT type, whatever the order line says.
    nl.TipoIVA->setAsString(regimen == 2 || regimen == 4 || regimen == 5 ? QString() : ol.TipoIVA->AsString());
    // The zero date 1899-12-30 is a filled column without a real expiry, so it is treated like
    // null.
    if (!ol.FechaCaducidad->IsNull() && ol.FechaCaducidad->AsDateTime().isValid()
        && ol.FechaCaducidad->AsDateTime().date() != QDate(1899, 12, 30))
        nl.FechaCaducidad->setValue(ol.FechaCaducidad->Value());
    nl.NumPedido->setAsString(o.Numero->AsString());
    if (dataset::Field *f = nl.DataSet()->FindField(QStringLiteral("NumPresupuesto")))
        f->setValue(o.PresupuestoOrigen->Value());
    // Quantities must stay out of this list: the order line has been changed by now and no longer
    // holds what this note took.
    copyNamed(ol, nl,
        {"Producto", "Descripcion", "Atributo1", "Atributo2", "Atributo3", "Atributo4", "Almacen", "UnidadMedida",
            "GrupoContable", "PrecioVenta", "PrecioVentaConIVA", "DtoLinea1", "DtoLinea2", "DtoLinea3", "DtoCantidad",
            "DtoCliente", "IVA", "RE", "IPV", "Comision", "CantPorUnidadMedida", "CantPorEnvase", "CodEAN",
            "NumeroSerie", "LibreClave1", "LibreClave2", "LibreTexto1", "LibreFecha1", "LibreEntero1", "LibreNumerico1",
            "Memo", "CodigoClienteProducto", "ToleranciaHumedImpur", "ToleranciaAcidez", "ImporteSuplidos",
            "IntrastatCodigoNC", "IntrastatPaisOrigen", "IntrastatRegimenEstadistico", "IntrastatMasaNeta",
            "IntrastatUnidadSuplementaria", "CodPalets", "Fitosanitario", "NumeroOP", "PesoBruto", "PesoNeto",
            "Volumen", "FacturacionPor", "MedidaAncho", "MedidaAlto", "ManufacturaAncho", "ManufacturaAlto",
            "DimVariantes"});

    if (!blankText(nl.Producto)) {
        selectOrRaise(*p.productos, m_env.Company, nl.Producto->AsString());
        const QDate caducidad = nl.FechaCaducidad->IsNull() ? QDate() : nl.FechaCaducidad->AsDateTime().date();
        const bool accepted
            = p.stock->Check(nl.Producto->AsString(), nl.Almacen->AsString(), nl.NumeroSerie->AsString(),
                nl.Atributo1->AsString(), nl.Atributo2->AsString(), nl.Atributo3->AsString(), caducidad,
                nl.Unidades->AsCurrency(), n.Fecha->AsDateTime().date(), nl.DimVariantes->AsInteger(), false, true);
        // A refused line is still built; the refusal goes to the incidences as an error, and an
        // accepted line can leave a warning there.
        if (!accepted)
            Incidences()->Add(p.stock->Message(), ikError);
        else if (!p.stock->Message().isEmpty())
            Incidences()->Add(p.stock->Message(), ikWarning);
        nl.PrecioCosteManualDL->setAsCurrency(Currency());
        nl.PrecioCosteDL->setAsCurrency(
            p.stock->GetCost(nl.Producto->AsString(), nl.Almacen->AsString(), nl.NumeroSerie->AsString(), caducidad));
    } else {
        nl.PrecioCosteManualDL->setAsCurrency(ol.PrecioCosteManualDL->AsCurrency());
        nl.PrecioCosteDL->setAsCurrency(ol.PrecioCosteManualDL->AsCurrency());
    }
    nl.CalculateAmounts(n);
    // The note's own amount: the order line, already updated, holds only
    // what is still pending, and the invoicing's Intrastat check compares
    // these figures with the line's amount.
    nl.IntrastatImporteFacturado->setAsCurrency(nl.Importe->AsCurrency());
    nl.IntrastatValorEstadistico->setAsCurrency(nl.Importe->AsCurrency());
    nl.Post();
    copyKitComponents();
}

void TpuServirPedido::copyKitComponents()
{
    Parts &p = *m_parts;
    if (!p.kits)
        return;
    try {
        if (!p.compOrder) {
            p.compOrder
                = TfwDataComponent::Create<TdcDocumentosVentasLinComponentes>(&p, QString(), p.connection, p.context);
            p.compNote
                = TfwDataComponent::Create<TdcAlbaranesVentasLinComponentes>(&p, QString(), p.connection, p.context);
        }
        p.compOrder->SelectWhere(m_env.Company, keyFields({"TipoDoc", "Numero", "Linea"}), 0,
            QStringLiteral("LineaComponente"),
            QVariantList {kOrder, p.lin->Numero->AsString(), p.lin->Linea->AsInteger()}, equalOperators(3));
    } catch (const std::exception &) {
        p.kits = false;
        return;
    }
    for (p.compOrder->First(); !p.compOrder->Eof(); p.compOrder->Next()) {
        p.compNote->OpenAndAppend();
        CopyRecordFields(p.compOrder->DataSet(), p.compNote->DataSet(), QStringLiteral("Empresa;TipoDoc"), true);
        fieldOf(*p.compNote, "Numero")->setAsString(p.noteLin->Numero->AsString());
        fieldOf(*p.compNote, "Linea")->setAsInteger(p.noteLin->Linea->AsInteger());
        p.compNote->Post();
    }
}

// Books what the current order line has sent and works out what remains. Of 10 with 4 to send,
// CantEnviada rises by 4 and Cantidad drops to 6. It overwrites the quantities to send, so a
// caller has to copy them first.
void TpuServirPedido::updateOrderLineServed()
{
    Parts &p = *m_parts;
    TdcDocumentosVentasLin &l = *p.lin;
    l.Edit();
    setMoney(l, "CantEnviada", money(l, "CantEnviada") + money(l, "CantAEnviar"));
    setMoney(l, "UnidadesEnviadas", money(l, "UnidadesEnviadas") + money(l, "UnidadesAEnviar"));
    setNumber(l, "EnvasesEnviados", number(l, "EnvasesEnviados") + number(l, "EnvasesAEnviar"));
    setMoney(l, "ImporteEnviado", money(l, "ImporteEnviado") + l.Importe->AsCurrency());
    Currency unidades = money(l, "Unidades"), cantidad = money(l, "Cantidad");
    double envases = number(l, "Envases");
    // An order with a Periodicidad keeps its full quantity after a serving: 10 stays 10 and can be
    // served again.
    if (blankText(fieldOf(*p.cab, "Periodicidad"))) {
        const Currency unidadesAEnviar = money(l, "UnidadesAEnviar");
        const double envasesAEnviar = number(l, "EnvasesAEnviar");
        if (unidadesAEnviar <= unidades)
            unidades -= unidadesAEnviar;
        if (envasesAEnviar <= envases)
            envases -= envasesAEnviar;
        cantidad -= money(l, "CantAEnviar");
    }
    // Serving 12 of 10 leaves Cantidad at -2, which counts as finished, and the three figures go
    // to 0 together. A negative quantity, as on a credit order, ends at 0 as well.
    if (unidades <= Currency() || cantidad <= Currency()) {
        unidades = Currency();
        cantidad = Currency();
        envases = 0;
    }
    l.Unidades->setAsCurrency(unidades);
    l.Cantidad->setAsCurrency(cantidad);
    setNumber(l, "Envases", envases);
    const bool refill = m_settings.PedidosVentasAutoRellenarCantEnviar;
    // With the refill setting the remaining 6 of the example are proposed for the next serving;
    // without it that serving starts from 0.
    setMoney(l, "UnidadesAEnviar", refill ? unidades : Currency());
    setMoney(l, "CantAEnviar", refill ? cantidad : Currency());
    setNumber(l, "EnvasesAEnviar", refill ? envases : 0);
    l.CantAFacturar->setAsCurrency(cantidad);
    if (l.IPV->AsCurrency() != Currency())
        l.CalculateSurcharge(*p.cab);
    l.CalculateAmounts(*p.cab);
    l.IntrastatImporteFacturado->setAsCurrency(l.Importe->AsCurrency());
    l.IntrastatValorEstadistico->setAsCurrency(l.Importe->AsCurrency());
    l.Post();
}

void TpuServirPedido::serveIntoTransfer(QString &made)
{
    Parts &p = *m_parts;
    TdcDocumentosVentasCab &o = *p.cab;
    TdcTraspasosProductosCab &t = *p.trCab;
    const QString destino = fieldOf(o, "AlmacenDestinoTPV")->AsString();
    t.OpenAndAppend();
    t.Serie->setAsInteger(o.Serie->AsInteger());
    QString text;
    p.contadores->NextNumber(
        ccMovimientoTraspaso, o.Serie->AsInteger(), DeliveryDate, false, QString(), m_env.Company, text);
    // The counter gives text, while transfers are numbered with an integer; made takes the number
    // from the field, in the form that was stored.
    t.Numero->setAsInteger(StockDocumentNumber(text));
    status(QStringLiteral("Creando Albaran: ") + text);
    t.Fecha->setAsDateTime(QDateTime(DeliveryDate, QTime()));
    t.DocumentoExterno->setAsString(o.Numero->AsString());
    const QDateTime now = QDateTime::currentDateTime();
    t.FechaCreado->setAsDateTime(now);
    t.FechaActualizado->setAsDateTime(now);
    copyNamed(o, t,
        {"Centro", "Operador", "LibreClave1", "LibreClave2", "LibreTexto1", "LibreTexto2", "LibreFecha1",
            "LibreEntero1", "LibreNumerico1"});
    t.Post();
    made = t.Numero->AsString();
    addResult(QStringLiteral("T"), made, destino);

    int linea = 0;
    for (p.lin->First(); !p.lin->Eof(); p.lin->Next()) {
        TdcDocumentosVentasLin &ol = *p.lin;
        if (money(ol, "CantAEnviar") == Currency())
            continue;
        TdcTraspasosProductosLin &tl = *p.trLin;
        tl.OpenAndAppend();
        linea += 10000;
        tl.Numero->setAsInteger(t.Numero->AsInteger());
        tl.Linea->setAsInteger(linea);
        // Kind 1 is a text line: it goes along with zero quantities. The quantities are read
        // before updateOrderLineServed clears or refills them.
        const bool text = ol.LineKind() == 1;
        tl.Unidades->setAsCurrency(text ? Currency() : money(ol, "UnidadesAEnviar"));
        tl.Cantidad->setAsCurrency(text ? Currency() : money(ol, "CantAEnviar"));
        updateOrderLineServed();
        if (!blankText(ol.Producto)) {
            selectOrRaise(*p.productos, m_env.Company, ol.Producto->AsString());
            // CALCosteNeto steps in when UltimoCoste is 0 or less.
            const Currency ultimo = p.productos->UltimoCoste->AsCurrency();
            tl.Precio->setAsCurrency(ultimo > Currency() ? ultimo : p.productos->CALCosteNeto->AsCurrency());
        } else {
            tl.Precio->setAsCurrency(ol.PrecioCosteManualDL->AsCurrency());
        }
        copyNamed(ol, tl,
            {"Producto", "Descripcion", "Atributo1", "Atributo2", "Atributo3", "Atributo4", "UnidadMedida",
                "CantPorUnidadMedida", "LibreClave1", "LibreClave2", "LibreTexto1", "LibreFecha1", "LibreEntero1",
                "LibreNumerico1"});
        tl.AlmacenOrigen->setAsString(ol.Almacen->AsString());
        tl.AlmacenDestino->setAsString(destino);
        tl.CalculateAmounts();
        tl.Post();
    }
}

// Removes from the order what is finished, and the order itself once no line is left. Otherwise
// the header notes the last document made.
void TpuServirPedido::cleanUpOrder(const QString &made)
{
    Parts &p = *m_parts;
    TdcDocumentosVentasLin &l = *p.lin;
    const bool credit = fieldOf(*p.cab, "EsAbono")->AsInteger() == 1;
    // A credit order is used up by one serving, so its lines go whatever remains on them, and the
    // header follows.
    if (credit) {
        l.First();
        while (!l.IsEmpty())
            l.Delete();
    } else if (!m_settings.PedidosGuardarHistorico && blankText(p.cab->Proyecto)) {
        l.First();
        while (!l.Eof()) {
            // A line goes when nothing remains and something was sent. Lines with nothing sent
            // stay, and so do the lines of an order with a project or with history switched on.
            // Delete already moves to the next line, hence Next only in the other branch.
            if (money(l, "Cantidad") <= Currency() && money(l, "CantEnviada") != Currency())
                l.Delete();
            else
                l.Next();
        }
    }
    if (l.IsEmpty()) {
        p.cab->Delete();
        return;
    }
    bool anyPending = false;
    for (l.First(); !l.Eof() && !anyPending; l.Next())
        anyPending = money(l, "Cantidad") > Currency();
    p.cab->Edit();
    // Estado 1 closes an order kept as history once no quantity is pending; with the TPV setting
    // it does so after the first serving, whatever remains.
    if (m_settings.PedidosGuardarHistorico && (!anyPending || m_settings.TPV_RepartoPedidosActivado))
        p.cab->Estado->setAsInteger(1);
    fieldOf(*p.cab, "NumAlbaran")->setAsString(made);
    p.cab->Post();
}

// ---- the cards' serving

namespace {

// The user's centre and rights working for `company` with its settings.
TSalesDocumentEnvironment environmentOf(int company)
{
    TfwConnection connection;
    return TSalesDocumentEnvironment::OfSession(company, *CompanySettings(connection, company));
}

} // namespace

TSalesServingRun TSalesServeProcesses::QuoteServing(
    const TSalesDocumentEnvironment &environment, const QString &numero, int mode)
{
    auto process = std::make_unique<TpuServirPresupuesto>(nullptr, environment);
    process->QuoteNumber = numero;
    // Mode 1 keeps the quote; any other value has it deleted after serving.
    process->KeepQuote = mode == 1;
    // Taken before the move, which empties process. The reader uses this plain pointer, so it may
    // be called only while the returned run still owns the process.
    const TpuServirPresupuesto *run = process.get();
    return {std::move(process), [run] { return run->OrderNumber; }, {}};
}

TSalesServingRun TSalesServeProcesses::OrderServing(
    const TSalesDocumentEnvironment &environment, const QString &numero, const QDate &fecha)
{
    auto process = std::make_unique<TpuServirPedido>(nullptr, environment);
    process->OrderNumber = numero;
    process->DeliveryDate = fecha;
    const TpuServirPedido *run = process.get();
    // The reader for an order number stays empty here, as that for documents does for a quote. The
    // list comes from Resultado, which is still filled after the run.
    return {std::move(process), {}, [run] {
                QList<TServedDocument> documents;
                TfwMemoryDataSet *r = run->Resultado();
                for (r->First(); !r->Eof(); r->Next())
                    documents << TServedDocument {r->FieldByName(QStringLiteral("Tipo"))->AsString(),
                        r->FieldByName(QStringLiteral("NumAlbaran"))->AsString()};
                return documents;
            }};
}

bool TSalesServeProcesses::ServeQuote(int company, const QString &numero, int mode, QString &orderNumber)
{
    const TSalesServingRun run = QuoteServing(environmentOf(company), numero, mode);
    const bool committed = run.Process->Execute(true);
    // The process can hold a number although the run was not committed, so a failed run gives back
    // an empty one.
    orderNumber = committed ? run.OrderNumber() : QString();
    return committed;
}

bool TSalesServeProcesses::ServeOrder(
    int company, const QString &numero, const QDate &fecha, QList<TServedDocument> &documents)
{
    const TSalesServingRun run = OrderServing(environmentOf(company), numero, fecha);
    documents.clear();
    if (!run.Process->Execute(true))
        return false;
    documents = run.Documents();
    return true;
}

} // namespace talvo::kvServirVentas
