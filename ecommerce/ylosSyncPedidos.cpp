/*
 * Takes web orders from the shop and writes them as sales orders through the program's own
 * document editor. ReceiveOrders walks the pending headers and receiveCurrent decides for each
 * whether it is refused, already present, failed or received; ReceiveOne fetches a single order by
 * its key. In both paths m_cab and m_lin must stand on the order before anything is written,
 * because FillLocal and the line writers read straight from them. createOrder fills and posts the
 * header first and then writes the lines, which take their document number from it. m_numero and
 * m_linea carry the current order number and the last line number between these steps.
 */
#include "ecommerce/ylosSyncPedidos.h"

#include <cmath>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/YlosLinks.h"
#include "ecommerce/YlosPedidos.h"
#include "ecommerce/YlosWebOrderRules.h"
#include "ecommerce/YlosCustomerRules.h"
#include "ecommerce/ylosSyncArticulo.h"
#include "ecommerce/ylosSyncClientes.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwException.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmVendedores.h"
#include "platform/sql/SqlSession.h"
#include "sales/SalesTexts.h"
#include "sales/SalesWebOrders.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvDocumentosVentas.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::ecommerce {

using sales::TdcDocumentosVentasCab;
using sales::TdcDocumentosVentasLin;

namespace {

// These three columns together identify one shop order. EJE is read as a floating-point number, so
// it has to be narrowed to an int before it can go into the program's order number.
const QString kCAN = QStringLiteral("CAN");
const QString kEJE = QStringLiteral("EJE");
const QString kNUMPED = QStringLiteral("NUMPED");

QDateTime datePart(const QDateTime &time)
{
    // Keeps the day and sets the time to midnight: 14:20 becomes 00:00 of the same day.
    return QDateTime(time.date(), QTime(0, 0));
}

// Tells a real shop date from an empty one. Only the day is compared, and strictly, so any time on
// the epoch day itself still counts as empty.
bool afterZero(const QDateTime &time)
{
    // The shop's empty date-times are its epoch ("2000-01-01") or null.
    return time.isValid() && time.date() > QDate(2000, 1, 1);
}

// The editor as a job writes with it: its questions answered the cautious
// way, the credit and margin warnings of a person typing off (the shop took
// the order already).
sales::TSalesDocumentEnvironment jobEnvironment(TfwConnection &program, const TfwContext &context)
{
    // The environment is a local copy, so the overrides below hold for this job's editor and leave
    // other editors of the session as they are.
    sales::TSalesDocumentEnvironment env
        = sales::TSalesDocumentEnvironment::OfSession(context.Company, *CompanySettings(program, context));
    env.Settings.AvisaLimiteCredito = false;
    env.Settings.AvisaMargenMinimo = false;
    env.Settings.PermiteMargenMinimo = true;
    env.Settings.PermiteVentaACosteZero = true;
    env.Settings.VentasOfrecerProductoAlternativo = false;
    env.Rights.PermisoCambiarPrecios = true;
    env.Rights.PermisoCambioCentro = true;
    return env;
}

} // namespace

TylosSyncPedidos::TylosSyncPedidos(QObject *owner, const TylosSyncSetup &setup)
    : TylosSyncBase(owner, setup)
{
    // The editor gets this job as its owner, whereas the customer job below gets none because its
    // unique_ptr already owns it.
    m_editor = new sales::TpcEdicionDocumentosVentas(this, &Program(), jobEnvironment(Program(), Context()));
    m_editor->Cab->SetTipoDoc(int(sales::sdkOrder));
    // The order keeps the shop's change time.
    m_editor->Cab->KeepChangeTime = true;
    m_cab = std::make_unique<TYlosPedidosCab>();
    m_cab->SetConnection(Platform());
    m_lin = std::make_unique<TYlosPedidosLin>();
    m_lin->SetConnection(Platform());
    // The customer of each order is brought up to date first, on the same
    // two connections (inside the order's transaction); of its lines only
    // the errors reach this job's log.
    m_customers = std::make_unique<TylosSyncClientes>(nullptr,
        TylosSyncSetup {.platform = &Platform(), .program = &Program(), .context = Context(), .settings = Settings()});
    m_customers->OnLog = [this](TylosSyncBase &, const QString &text, bool error) {
        if (error)
            Log(text, true);
    };
}

TylosSyncPedidos::~TylosSyncPedidos() = default;

// Receives the pending orders changed since the given time and returns the mark for the next run.
// The mark is the latest change time seen, unless an order failed earlier than that; then it is
// the failed order's time, so the next run goes back to it. With orders at 10:05, 10:10 and 10:20
// of which the second fails, 10:10 is returned. Reading the third again does no harm, since
// receiveCurrent passes over orders that exist.
QDateTime TylosSyncPedidos::ReceiveOrders(const QDateTime &since)
{
    Status(Format("Extrayendo Datos de %s", {PlatformName}), false);
    m_cab->OpenPending(Settings().PedidosSerieYlos, since);
    Progress(Format("Recibiendo %s de %s", {QStringLiteral("Pedidos"), PlatformName}), m_cab->RecordCount());
    m_lin->OpenForUpdate();
    // Starts from the caller's mark, so a run without orders returns it unchanged; an invalid mark
    // gives way to the first order's time.
    QDateTime latest = since;
    QDateTime earliestFailed;
    for (m_cab->First(); !m_cab->Eof(); m_cab->Next()) {
        const QDateTime ts = m_cab->AsDateTime(QStringLiteral("TS"));
        Status(YlosOrderKeyText(m_cab->AsString(kCAN), m_cab->AsFloat(kEJE), m_cab->AsInteger(kNUMPED)), true);
        if (!latest.isValid() || ts > latest)
            latest = ts;
        // Only Failed holds the mark back. A refused order would be refused again on each run and
        // would keep the mark from moving on.
        if (receiveCurrent() == Outcome::Failed && (!earliestFailed.isValid() || ts < earliestFailed))
            earliestFailed = ts;
    }
    if (earliestFailed.isValid() && earliestFailed < latest)
        return earliestFailed;
    return latest;
}

// Handles the order m_cab stands on, in a fixed sequence: build the program's number, skip the
// order if it exists, find its lines, write everything in one transaction, then tell the listener.
TylosSyncPedidos::Outcome TylosSyncPedidos::receiveCurrent()
{
    const double eje = m_cab->AsFloat(kEJE);
    const int numped = m_cab->AsInteger(kNUMPED);
    QString numero;
    QString refusal;
    try {
        // A year or number the program's order number cannot hold would
        // read back as another web order.
        if (eje != std::floor(eje) || std::abs(eje) > 1e9)
            throw EStop(YlosOrderKeyText(m_cab->AsString(kCAN), eje, numped)
                + QStringLiteral(": no se recibe porque su año (EJE) no es un número entero."));
        numero = sales::MakeWebOrderNumber(SalesLinkSettings(Settings()), int(eje), numped);
    } catch (const EStop &e) {
        // The number rules may stop an order with EStop as well, so both kinds of refusal end up
        // in the same message; other exceptions pass through.
        refusal = e.message();
    }
    if (!refusal.isEmpty()) {
        // Refused for good: it never counts as waiting to be received.
        Log(refusal, true);
        return Outcome::Refused;
    }
    // An order already in the program is left as it is, even if the shop changed it since;
    // ReceiveOne is the path that rewrites a header.
    if (orderExists(numero))
        return Outcome::Passed;
    m_lin->LocateForUpdateOrRaise(m_cab->AsString(kCAN), numped, eje);
    m_numero = numero;
    {
        // The block ends the transaction before the listener is called, so OnOrderReceived learns
        // only of committed orders. On failure the block is left without a commit.
        TfwTransaction transaction(Program());
        if (!createOrder(numero))
            return Outcome::Failed;
        transaction.Commit();
    }
    if (OnOrderReceived)
        OnOrderReceived(*this, numero);
    return Outcome::Received;
}

// Looks for the order by company, document type and number, the series playing no part. This works
// because createOrder always posts under the web order's number.
bool TylosSyncPedidos::orderExists(const QString &numero) const
{
    TfwQuery query;
    query.SetDBConnection(&Program());
    query.SetSQLText(QStringLiteral("SELECT 1 FROM DocumentosVentasCab WHERE Empresa = :PARAM_Empresa"
                                    " AND TipoDoc = :PARAM_TipoDoc AND Numero = :PARAM_Numero"));
    query.ParamByName(QStringLiteral("PARAM_Empresa"))->setValue(Context().Company);
    query.ParamByName(QStringLiteral("PARAM_TipoDoc"))->setValue(int(sales::sdkOrder));
    query.ParamByName(QStringLiteral("PARAM_Numero"))->setValue(numero);
    query.Open();
    return !query.IsEmpty();
}

// Opens the transaction that createOrder itself does not open; receiveCurrent does the same for
// its own call. The shop records must already stand on the order.
void TylosSyncPedidos::CreateLocal(const QVariant &key)
{
    m_numero = key.toString();
    TfwTransaction transaction(Program());
    if (createOrder(m_numero))
        transaction.Commit();
}

bool TylosSyncPedidos::createOrder(const QString &numero)
{
    // Line numbers start over for each order.
    m_linea = 0;
    return RunRecordStep(
        numero,
        [this, numero] {
            TdcDocumentosVentasCab &cab = *m_editor->Cab;
            // Header and lines form one record step: an error in the header leaves no lines to
            // write, and the cancel step drops whatever is still being edited.
            cab.OpenAndAppend();
            // The series first: a header holding a number keeps its series.
            cab.Serie->setAsInteger(Settings().PedidosSerieTalvo);
            cab.Numero->setAsString(numero);
            FillLocal();
            // The work centre's and the customer's series give way to the
            // link's, under the web order's number.
            if (cab.Serie->AsInteger() != Settings().PedidosSerieTalvo) {
                // The number has to be emptied before the series is changed, since a header that
                // holds a number keeps its series; it is put back right after.
                cab.Numero->Clear();
                cab.Serie->setAsInteger(Settings().PedidosSerieTalvo);
            }
            // Set again in either case, so that the header is posted under exactly the number
            // orderExists will look for.
            cab.Numero->setAsString(numero);
            cab.Post();
            // The header must be posted by now: the lines copy its type, number and warehouse.
            writeOrderLines();
        },
        [this] { cancelEdits(); });
}

// An error can strike in the header or in a line, so each is cancelled only if it is being edited,
// the line before its header.
void TylosSyncPedidos::cancelEdits()
{
    if (m_editor->Lin->IsEditing())
        m_editor->Lin->Cancel();
    if (m_editor->Cab->IsEditing())
        m_editor->Cab->Cancel();
}

// Rewrites only the header of the order the editor stands on; its lines stay as they were received
// or as they were edited since.
void TylosSyncPedidos::UpdateLocal()
{
    const QString numero = m_editor->Cab->Numero->AsString();
    TfwTransaction transaction(Program());
    const bool written = RunRecordStep(
        numero,
        [this] {
            m_editor->Cab->Edit();
            FillLocal();
            m_editor->Cab->Post();
        },
        [this] { cancelEdits(); });
    if (written)
        transaction.Commit();
}

// Runs inside the transaction of the order being written, because the customer job shares this
// job's program connection.
void TylosSyncPedidos::receiveCustomer(int codcli)
{
    m_customers->ReceiveOne(codcli);
}

// Copies the shop header into the editor's header, for new and existing orders alike. The order of
// the assignments matters: setting the customer fills many fields by rule, so the values the shop
// order states for itself are set after it and win.
void TylosSyncPedidos::FillLocal()
{
    TdcDocumentosVentasCab &cab = *m_editor->Cab;
    const TYlosPedidosCab &p = *m_cab;
    const TkvRegistroEmpresa &company = *CompanySettings(Program(), Context());
    const TYlosLinkSettings &s = Settings();

    const QDateTime fecped = p.AsDateTime(QStringLiteral("FECPED"));
    const QDateTime fecent = p.AsDateTime(QStringLiteral("FECENT"));
    cab.Fecha->setAsDateTime(fecped);
    // An empty delivery date falls back to the order date. The time of day is cut off here, while
    // the order date above keeps it.
    cab.FechaEntrega->setAsDateTime(datePart(afterZero(fecent) ? fecent : fecped));
    cab.Centro->setAsString(m_editor->Environment().CentroUsuario);
    cab.Almacen->setAsString(s.PedidosAlmacenTalvo.isEmpty() ? company.AlmacenCentral : s.PedidosAlmacenTalvo);
    cab.GrupoContable->setAsString(company.GrupoContableNego);

    const int codcli = p.AsInteger(QStringLiteral("CODCLI"));
    // The customer must be in the program before it is selected, as the selection raises when it
    // finds none.
    receiveCustomer(codcli);
    m_editor->Clientes->SelectByPKOrRaise(codcli);
    // The editor's customer rule fills the header from the customer.
    cab.VenCliente->setAsInteger(codcli);
    // Clears the discount after the customer has been set, so no customer discount comes on top of
    // the amounts agreed in the shop.
    cab.DtoCliente->setAsCurrency(Currency());
    cab.ModalidadComision->setAsInteger(1);
    const QString vendedor = cab.Vendedor->AsString().trimmed();
    // The commission group comes from the salesperson now on the header, so it is read after the
    // customer rule. An unknown salesperson is passed over without an error.
    if (company.CalculoComisiones && !vendedor.isEmpty() && m_editor->Vendedores()->SelectByPK(vendedor))
        cab.GrupoComision->setAsString(m_editor->Vendedores()->GrupoComis->AsString());
    cab.VenTelefono->setAsString(p.AsString(QStringLiteral("TELEFONOENVIO")));
    cab.FraCliente->setAsInteger(codcli);
    cab.EnvNombre->setAsString(p.AsString(QStringLiteral("NOMBREENVIO")));
    const QString calenv = p.AsString(QStringLiteral("CALENV"));
    cab.EnvDirec1->setAsString(calenv);
    cab.EnvDirec2->setAsString(calenv.mid(40, 40));
    cab.EnvPoblacion->setAsString(p.AsString(QStringLiteral("POBENVIO")));
    cab.EnvCPostal->setAsString(p.AsString(QStringLiteral("CODPOSENV")));
    cab.EnvEstado->setAsString(p.AsString(QStringLiteral("PROVENVIO")));
    cab.EnvPais->setAsString(QString::number(p.AsInteger(QStringLiteral("PAISENVIO"))));
    const QString forpag = p.AsString(QStringLiteral("FORPAG"));
    // The code "PP", in upper or lower case, leaves the payment method already on the header. Any
    // other code replaces it and empties the payment account, which belonged to the former method.
    if (forpag.toUpper() != u"PP") {
        cab.FormaPago->setAsString(forpag);
        cab.CtaPago->Clear();
    }
    // "E" gives regime 2; every other value, an empty one included, gives 0.
    cab.RegimenIVA->setAsInteger(p.AsString(QStringLiteral("TIPIVACLI")) == u"E" ? 2 : 0);
    TShopTariffs tariffs;
    // The shop's tariff is translated through the link's own table, so s.Tarifas needs at least as
    // many entries as TShopTariffs.
    for (int i = 0; i < int(tariffs.size()); ++i)
        tariffs[i] = s.Tarifas[i];
    cab.Tarifa->setAsString(TariffFromYlos(p.AsInteger(QStringLiteral("TARCLI")), tariffs));
    cab.Peso->setAsFloat(p.AsFloat(QStringLiteral("PESO")));
    const QString coddiv = p.AsString(QStringLiteral("CODDIV"));
    // No currency code, or EUR, leaves the header's currency as it is. Any other code must exist
    // in the program's currency table, or the order fails.
    if (!coddiv.isEmpty() && coddiv != u"EUR") {
        TdcMonedas *monedas = m_editor->Monedas();
        monedas->SelectByPKOrRaise(coddiv);
        cab.MonedaDecimales->setAsInteger(
            monedas->DataSet()->FieldByName(QStringLiteral("DecimalesImportes"))->AsInteger());
        cab.Moneda->setAsString(coddiv);
        const double ultval = p.AsFloat(QStringLiteral("ULTVAL"));
        // A zero rate means the shop gave none, so the header keeps the one it has.
        if (ultval != 0)
            cab.Cotizacion->setAsFloat(ultval);
    }
    cab.Comentario->setAsString(p.AsString(QStringLiteral("OBSERVA")));
    cab.SuReferencia->setAsString(p.AsString(QStringLiteral("CODFACTURA")));
    const int estado = p.AsInteger(QStringLiteral("ESTADO"));
    // The shop's state is kept twice: unchanged here, and brought into the program's range for
    // WebEstatus.
    cab.LibreEntero1->setAsInteger(estado);
    const int web = sales::ClampWebState(estado);
    cab.WebEstatus->setAsInteger(web);
    // Estado becomes 1 for each clamped state other than 0, 3 and 5; for those three it is not
    // touched.
    if (web != 0 && web != 3 && web != 5)
        cab.Estado->setAsInteger(1);
    cab.ComentarioCliente->setAsString(p.AsString(QStringLiteral("SITUACION")));
    // Together with KeepChangeTime, set in the constructor, this stores the shop's change time
    // instead of the time of writing.
    cab.FechaActualizado->setAsDateTime(p.AsDateTime(QStringLiteral("TS")));
}

// Picks one of the three percentages on the shop order's header, so lines carry the rate the shop
// charged and not one looked up in the program.
double TylosSyncPedidos::headerVatPercent(const QString &letter) const
{
    return VatPercentForLetter(letter, m_cab->AsFloat(QStringLiteral("TPCIVA1")),
        m_cab->AsFloat(QStringLiteral("TPCIVA2")), m_cab->AsFloat(QStringLiteral("TPCIVA3")));
}

// Starts a line with the values common to all kinds; callers then overwrite what differs and
// finish with postLine. The letter "N" and a quantity to send of 1 are only starting values.
void TylosSyncPedidos::newOrderLine()
{
    TdcDocumentosVentasLin &lin = *m_editor->Lin;
    const TdcDocumentosVentasCab &cab = *m_editor->Cab;
    // The number advances before the line is posted, so the first line gets one whole step and a
    // line that fails leaves a gap.
    m_linea += WebOrderLineStep;
    // The first line of the job has to open the line set; later ones append to the set that is
    // already open.
    if (lin.Active())
        lin.Append();
    else
        lin.OpenAndAppend();
    lin.TipoDoc->setAsInteger(cab.TipoDoc->AsInteger());
    lin.Numero->setAsString(cab.Numero->AsString());
    lin.Linea->setAsInteger(m_linea);
    lin.Almacen->setAsString(cab.Almacen->AsString());
    lin.GrupoContable->setAsString(CompanySettings(Program(), Context())->GrupoContableProd);
    lin.TipoIVA->setAsString(VatTypeFromYlos(Settings(), QStringLiteral("N")));
    lin.IVA->setAsCurrency(Currency::fromDouble(headerVatPercent(QStringLiteral("N"))));
    lin.UnidadesAEnviar->setAsCurrency(Currency::fromInt(1));
    lin.CantAEnviar->setAsCurrency(Currency::fromInt(1));
}

// Each line has its own transaction inside the order's. A line that fails is cancelled and logged
// under order number and description, and as the outcome is not passed on, the remaining lines are
// still written.
void TylosSyncPedidos::postLine()
{
    TdcDocumentosVentasLin &lin = *m_editor->Lin;
    const QString key = QStringLiteral("Pedido: ") + m_numero + u'/' + lin.Descripcion->AsString();
    TfwTransaction line(Program());
    if (RunRecordStep(
            key, [&lin] { lin.Post(); },
            [&lin] {
                if (lin.IsEditing())
                    lin.Cancel();
            }))
        line.Commit();
}

void TylosSyncPedidos::textLine(const QString &text)
{
    newOrderLine();
    m_editor->Lin->Descripcion->setAsString(text);
    postLine();
}

void TylosSyncPedidos::blankLine()
{
    newOrderLine();
    postLine();
}

// Writes the shop line m_lin stands on, followed by its comment and characteristic texts as lines
// of their own.
void TylosSyncPedidos::writeProductLine()
{
    TdcDocumentosVentasLin &lin = *m_editor->Lin;
    const TdcDocumentosVentasCab &cab = *m_editor->Cab;
    const TYlosPedidosLin &l = *m_lin;
    const TkvRegistroEmpresa &company = *CompanySettings(Program(), Context());
    newOrderLine();
    const int linea = m_linea;
    const QString codart = l.AsString(QStringLiteral("CODART"));
    const QString desmod = l.AsString(QStringLiteral("DESMOD"));
    const bool known = !codart.isEmpty() && m_editor->Productos()->SelectByPK(codart);
    if (known) {
        // The product goes first and the shop's values after it, because setting a product fills
        // fields of the line from the product.
        lin.Producto->setAsString(codart);
        lin.Descripcion->setAsString(desmod);
    } else {
        // An unknown product does not stop the order: the line is written without a product, and
        // code "A1" with text "Cable" gives the description "A1: Cable".
        lin.Descripcion->setAsString(codart + QStringLiteral(": ") + desmod);
        Log(m_numero + QStringLiteral(": Producto Inexistente: ") + codart + QStringLiteral(" en Línea Pedido: ")
                + QString::number(linea),
            false);
    }
    lin.Almacen->setAsString(cab.Almacen->AsString());
    lin.NumeroSerie->setAsString(YlosFloatText(l.AsFloat(QStringLiteral("UNILOT"))));
    const QDateTime feccad = l.AsDateTime(QStringLiteral("FECCAD"));
    if (afterZero(feccad))
        lin.FechaCaducidad->setAsDateTime(feccad);
    const QString letter = l.AsString(QStringLiteral("TIPIVAART"));
    QString tipoIva;
    try {
        tipoIva = VatTypeFromYlos(Settings(), letter);
    } catch (const EfwException &) {
        // An unknown VAT letter falls back to the company's VAT type, so the line is kept; the log
        // entry is an error so that someone looks at it.
        tipoIva = company.TipoIVA;
        Log(m_numero + QStringLiteral(": Tipo IVA Articulo en Ylos Desconocido: ") + letter
                + QStringLiteral(" en Línea Pedido: ") + QString::number(linea),
            true);
    }
    lin.TipoIVA->setAsString(tipoIva);
    lin.IVA->setAsCurrency(Currency::fromDouble(headerVatPercent(letter)));
    lin.GrupoContable->setAsString(company.GrupoContableProd);

    const TWebOrderLineFigures figures
        = WebOrderLineFigures({.DescuentoAplicado = m_cab->AsFloat(QStringLiteral("DESCUENTO_APLICADO")),
                                  .Subtot = l.AsFloat(QStringLiteral("SUBTOT")),
                                  .Canped = l.AsFloat(QStringLiteral("CANPED")),
                                  .Canser = l.AsFloat(QStringLiteral("CANSER")),
                                  .Tandescom = l.AsFloat(QStringLiteral("TANDESCOM"))},
            lin.PrecioVenta->AsCurrency());
    lin.Importe->setAsCurrency(figures.Importe);
    // The price is replaced only if the calculation asks for it; otherwise the one already on the
    // line stays.
    if (figures.SetsPrice)
        lin.SetPrecioVenta(cab, figures.PrecioVenta);
    lin.DtoLinea1->setAsCurrency(figures.DtoLinea1);
    // All five quantity fields take the same figure, which fits the one unit per measure set
    // below. What the shop has already served goes into the sent fields.
    for (TfwBCDField *field : {lin.Unidades, lin.UnidadesAEnviar, lin.Cantidad, lin.CantAEnviar, lin.CantAFacturar})
        field->setAsCurrency(figures.Unidades);
    lin.CantPorUnidadMedida->setAsCurrency(Currency::fromInt(1));
    lin.UnidadesEnviadas->setAsCurrency(figures.Servidas);
    lin.CantEnviada->setAsCurrency(figures.Servidas);
    // Commission starts at zero and is calculated only for a known product in a company that uses
    // commissions.
    lin.Comision->setAsCurrency(Currency());
    if (known && company.CalculoComisiones)
        m_editor->CalcCommission();
    postLine();

    // This must follow postLine, since each text starts a new line in the same editor set. A blank
    // line closes the group, but only if there were texts.
    const QStringList texts
        = WebOrderLineTexts(l.AsString(QStringLiteral("COMENTAR")), l.AsString(QStringLiteral("SERIE")),
            l.AsString(QStringLiteral("ITEMS_CARACTERISTICAS")), l.AsString(QStringLiteral("ITEMS_CAMPOSFORMULARIO")));
    for (const QString &text : texts)
        textLine(text);
    if (!texts.isEmpty())
        blankLine();
}

// Writes one charge as a line of quantity and price. The description given serves only until the
// product named in the settings is found; then that product and its name take its place. An empty
// or unknown product code still gives a line, without a product.
void TylosSyncPedidos::closingLine(
    const QString &description, const QString &productSetting, bool vatOff, double amount)
{
    TdcDocumentosVentasLin &lin = *m_editor->Lin;
    const TkvRegistroEmpresa &company = *CompanySettings(Program(), Context());
    newOrderLine();
    lin.Descripcion->setAsString(description);
    const QString product = productSetting.trimmed();
    if (!product.isEmpty() && m_editor->Productos()->SelectByPK(product)) {
        const QString name = m_editor->Productos()->Nombre->AsString();
        lin.Producto->setAsString(product);
        lin.Descripcion->setAsString(name);
        // The product's own group gives way to the one of web orders.
        lin.GrupoContable->setAsString(company.GrupoContableProd);
    }
    lin.TipoIVA->setAsString(company.TipoIVA);
    const double iva = headerVatPercent(QStringLiteral("N"));
    lin.IVA->setAsCurrency(Currency::fromDouble(iva));
    // Only a charge that includes VAT goes through PriceFromYlos with the rate for "N"; that is
    // the case for shipping. The payment surcharge is taken as it stands.
    const Currency importe
        = vatOff ? PriceFromYlos(Settings(), Currency::fromDouble(iva), amount) : Currency::fromDouble(amount);
    lin.Importe->setAsCurrency(importe);
    const TWebOrderClosingLine closing = WebOrderClosingLine(importe, 1);
    lin.SetPrecioVenta(*m_editor->Cab, closing.PrecioVenta);
    for (TfwBCDField *field : {lin.Unidades, lin.UnidadesAEnviar, lin.Cantidad, lin.CantAEnviar, lin.CantAFacturar})
        field->setAsCurrency(Currency::fromInt(closing.Quantity));
    postLine();
}

// Writes the order's lines in the sequence they have on the document: products, percentage
// promotion, exact promotion, a blank line, the remarks, shipping and payment surcharge. Amounts
// of zero write no line. The blank line is written in every case.
void TylosSyncPedidos::writeOrderLines()
{
    TdcDocumentosVentasLin &lin = *m_editor->Lin;
    const TdcDocumentosVentasCab &cab = *m_editor->Cab;
    const TkvRegistroEmpresa &company = *CompanySettings(Program(), Context());
    for (m_lin->First(); !m_lin->Eof(); m_lin->Next())
        writeProductLine();

    const double aplicado = m_cab->AsFloat(QStringLiteral("DESCUENTO_APLICADO"));
    if (aplicado != 0) {
        newOrderLine();
        lin.Descripcion->setAsString(PromotionPercentText(aplicado));
        lin.TipoIVA->setAsString(company.TipoIVA);
        lin.IVA->setAsCurrency(Currency::fromDouble(headerVatPercent(QStringLiteral("N"))));
        // No amount is set from the shop here; the editor works the line out again before it is
        // posted.
        m_editor->RecalculateLine();
        postLine();
    }
    const double exacto = m_cab->AsFloat(QStringLiteral("DESCUENTO_EXACTO"));
    if (exacto != 0) {
        newOrderLine();
        lin.Descripcion->setAsString(ExactPromotionText());
        lin.TipoIVA->setAsString(company.TipoIVA);
        lin.IVA->setAsCurrency(Currency::fromDouble(headerVatPercent(QStringLiteral("N"))));
        const Currency importe = Currency::fromDouble(exacto);
        lin.Importe->setAsCurrency(importe);
        // The discount passes -1 where the charges in closingLine pass 1; price and quantity are
        // both taken from the result, so they belong together.
        const TWebOrderClosingLine closing = WebOrderClosingLine(importe, -1);
        lin.SetPrecioVenta(cab, closing.PrecioVenta);
        for (TfwBCDField *field : {lin.Unidades, lin.UnidadesAEnviar, lin.Cantidad, lin.CantAEnviar, lin.CantAFacturar})
            field->setAsCurrency(Currency::fromInt(closing.Quantity));
        m_editor->RecalculateLine();
        postLine();
    }
    blankLine();
    const QString observa = m_cab->AsString(QStringLiteral("OBSERVA"));
    // Trimming serves only the test, so remarks of blanks alone are skipped and others are stored
    // unchanged.
    if (!observa.trimmed().isEmpty()) {
        newOrderLine();
        lin.Descripcion->setAsString(observa);
        // Undoes the starting quantity of 1 from newOrderLine, so a remark leaves nothing to send.
        lin.UnidadesAEnviar->setAsCurrency(Currency());
        lin.CantAEnviar->setAsCurrency(Currency());
        postLine();
    }
    const double imppor = m_cab->AsFloat(QStringLiteral("IMPPOR"));
    if (imppor != 0)
        closingLine(QStringLiteral("PORTES"), Settings().PedidosCodigoPortes, true, imppor);
    const double impforpag = m_cab->AsFloat(QStringLiteral("IMPFORPAG"));
    if (impforpag != 0)
        closingLine(QStringLiteral("Recargo por Forma de Pago"), Settings().PedidosCodigoRecargoFP, false, impforpag);
}

void TylosSyncPedidos::ReceiveAll()
{
    // An invalid start time sets no lower mark, and the new mark is not kept here. A caller that
    // wants to go on from it uses ReceiveOrders.
    ReceiveOrders({});
}

void TylosSyncPedidos::ReceiveOne(const QVariant &key)
{
    // The key is a list of CAN, EJE and NUMPED in that order; the locate calls take the number
    // before the year. Missing parts become an empty text or 0.
    const QVariantList parts = key.toList();
    const QString can = parts.value(0).toString();
    const double eje = parts.value(1).toDouble();
    const int numped = parts.value(2).toInt();
    m_cab->OpenForUpdate();
    m_cab->LocateForUpdateOrRaise(can, numped, eje);
    const QString numero = sales::MakeWebOrderNumber(SalesLinkSettings(Settings()), int(eje), numped);
    m_lin->OpenForUpdate();
    m_lin->LocateForUpdateOrRaise(can, numped, eje);
    m_numero = numero;
    // An order already in the program has only its header refreshed; a new one is created with its
    // lines. Both branches open their own transaction, and OnOrderReceived is not called on this
    // path.
    if (m_editor->Cab->SelectByPK(QVariantList {int(sales::sdkOrder), numero}))
        UpdateLocal();
    else
        CreateLocal(numero);
}

} // namespace talvo::ecommerce
