/*
 * Looks up, for one company, what a sales line takes from the tables: price and discounts,
 * promotion quantities, VAT rates and commission, and also the customers who share a tax number.
 * The lookup classes build their queries once in the constructor and rerun them with new
 * parameters, so a result row lasts only until the same query runs again. The price lookup goes
 * from the most specific source to the most general, using the tariff lookup as one of its steps.
 * Discounts and commissions share the climb from a product category to its parents. Nothing found
 * is reported as zero, an empty text or false, not as an error.
 */
#include "sales/kvVentasBuscar.h"

#include <QVariantMap>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwModuleOpener.h"
#include "shell/core/CompanyParameters.h"
#include "stock/kvStock.h"

namespace talvo {

namespace {

using Params = std::initializer_list<std::pair<const char *, QVariant>>;

// The query is created under the given owner, which is why callers keep plain pointers and do not
// delete them. An empty list gives a query without text, to be filled by the caller before it is
// used.
TfwQuery *makeQuery(QObject *owner, TfwConnection *connection, std::initializer_list<const char *> lines)
{
    auto *q = new TfwQuery(owner);
    q->SetDBConnection(connection);
    for (const char *line : lines)
        q->SQL() << QString::fromUtf8(line);
    return q;
}

// Runs the query afresh with the parameters; true when it found rows.
bool run(TfwQuery *q, Params params)
{
    // Closing first drops the previous rows, so values needed from an earlier run must have been
    // copied out by then.
    q->Close();
    for (const auto &[name, value] : params)
        q->ParamByName(QString::fromLatin1(name))->setValue(value);
    q->Open();
    return !q->IsEmpty();
}

// Midnight of the day, so that a comparison such as FechaFin >= the parameter still accepts a row
// whose last day is that same day.
QVariant dateParam(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

// The row's FechaInicio..FechaFin (each optional) holds the date.
bool datesHold(TfwQuery *q, const QDate &date)
{
    const auto *start = q->FieldByName(QStringLiteral("FechaInicio"));
    const auto *end = q->FieldByName(QStringLiteral("FechaFin"));
    // Only the day part is compared and both ends are inclusive: a row from 1 March to 31 March
    // holds on the 1st and on the 31st, whatever time is stored with them.
    if (!start->IsNull() && start->AsDateTime().date() > date)
        return false;
    if (!end->IsNull() && end->AsDateTime().date() < date)
        return false;
    return true;
}

Currency money(TfwQuery *q, const char *name)
{
    return q->FieldByName(QString::fromLatin1(name))->AsCurrency();
}

// Trimming makes a field of blanks count as empty, which the matching rules read as "not
// restricted" and the category rules as "none".
QString text(TfwQuery *q, const char *name)
{
    return q->FieldByName(QString::fromLatin1(name))->AsString().trimmed();
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A price per base unit, for a unit of measure of `factor` base units.
Currency perUnitOfMeasure(Currency price, const QString &unit, Currency factor)
{
    // Without a unit of measure, or with a factor of 0, the price stays per base unit instead of
    // dropping to zero. Otherwise a price of 2.50 with a unit of 12 base units becomes 30.00.
    if (unit.trimmed().isEmpty() || factor.raw() == 0)
        return price;
    return price.mulRoundEven(factor.toDouble());
}

} // namespace

// Returns a snapshot by value. The price lookup keeps its own copy, so a later change in the
// company record does not reach a lookup already built.
TSalesLookupSettings CompanySalesLookupSettings(const TkvRegistroEmpresa &r)
{
    TSalesLookupSettings s;
    s.PromocionesVentasActivas = r.PromocionesVentasActivas;
    s.CalculoComisiones = r.CalculoComisiones;
    s.SepSubCategorias = r.SepSubCategorias;
    s.TPVClienteContado = r.TPVClienteContado;
    return s;
}

// Lists the category itself first and then its ancestors, nearest first; callers rely on that
// order to let the closest category win. With "." as separator, "A.B.C" gives "A.B.C", "A.B", "A".
// An empty category gives an empty list.
QStringList CategoryAndParents(const QString &category, QChar separator)
{
    QStringList out;
    QString c = category.trimmed();
    while (!c.isEmpty()) {
        out << c;
        const qsizetype cut = c.lastIndexOf(separator);
        if (cut < 0)
            break;
        // Each round shortens the text by at least the separator, so the loop ends; a leading
        // separator leaves an empty text, which is not added.
        c = c.left(cut).trimmed();
    }
    return out;
}

// ---------------------------------------------------------------------------
// Tariff prices

TkvVentasBuscarPrecios::TkvVentasBuscarPrecios(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    // The order decides ties in Execute: among equally specific rows the latest start wins, and
    // for the same start the highest Contador.
    m_query = makeQuery(this, connection,
        {"SELECT Tarifa, Unidad, Moneda, FechaInicio, FechaFin, PrecioVenta, Dto", "FROM ProductosTarifas",
            "WHERE Empresa = :PARAM_EMPRESA AND Producto = :PARAM_PRODUCTO",
            "ORDER BY FechaInicio DESC, Contador DESC"});
}

TkvVentasBuscarPrecios::~TkvVentasBuscarPrecios() = default;

// Returns the price of the most specific row in force, or zero when no row fits. The discount of
// that row is left in the member Dto, so the caller must read it before the next call.
Currency TkvVentasBuscarPrecios::Execute(const Request &request)
{
    // Reset before the early returns, so that a product without tariffs does not keep the discount
    // of the previous one.
    Dto = Currency();
    if (request.Producto.trimmed().isEmpty())
        return Currency();
    if (!run(m_query, {{"PARAM_EMPRESA", m_company}, {"PARAM_PRODUCTO", request.Producto}}))
        return Currency();
    const QString tariff = request.Tarifa.trimmed();
    const QString unit = request.UnidadMedida.trimmed();
    const QString currency = request.Moneda.trimmed();
    // Score: tariff rows before rows of no tariff; then the unit, then the
    // currency; rows come latest start first, so the first best one wins.
    int best = -1;
    Currency price;
    bool bestOfUnit = false;
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        const QString rowTariff = text(m_query, "Tarifa");
        const QString rowUnit = text(m_query, "Unidad");
        const QString rowCurrency = text(m_query, "Moneda");
        // An empty tariff, unit or currency in the row fits every request; a filled one must equal
        // the requested value, ignoring case. A row for another tariff is thus dropped, not merely
        // ranked lower.
        if (!rowTariff.isEmpty() && !sameText(rowTariff, tariff))
            continue;
        if (!rowUnit.isEmpty() && !sameText(rowUnit, unit))
            continue;
        if (!rowCurrency.isEmpty() && !sameText(rowCurrency, currency))
            continue;
        if (!datesHold(m_query, request.Fecha))
            continue;
        // The weights 4, 2 and 1 make the score a strict ranking: a row naming only the tariff (4)
        // beats one naming both unit and currency (2 + 1 = 3).
        const int score = (rowTariff.isEmpty() ? 0 : 4) + (rowUnit.isEmpty() ? 0 : 2) + (rowCurrency.isEmpty() ? 0 : 1);
        // Strictly greater, so a later row with the same score cannot replace the earlier one;
        // with >= the oldest start would win.
        if (score > best) {
            best = score;
            price = money(m_query, "PrecioVenta");
            Dto = money(m_query, "Dto");
            bestOfUnit = !rowUnit.isEmpty();
        }
    }
    if (best < 0)
        return Currency();
    // A row that names the unit already holds the price of that unit. Multiplying it again would
    // charge a box of 12 twelve times over, so only rows without a unit are converted.
    return bestOfUnit ? price : perUnitOfMeasure(price, unit, request.CantPorUnidadMedida);
}

// ---------------------------------------------------------------------------
// Price and discounts

struct TkvVentasBuscarPrecioYDtos::Private {
    int company = 0;
    TSalesLookupSettings settings;
    TkvVentasBuscarPrecios *tariffs = nullptr;
    TfwQuery *product = nullptr;
    TfwQuery *customer = nullptr;
    // Run by both Execute and CustomerReferenceOfProduct; each run replaces the rows of the other.
    TfwQuery *special = nullptr;
    TfwQuery *byReference = nullptr;
    TfwQuery *project = nullptr;
    TfwQuery *scale = nullptr;
    TfwQuery *customerDtos = nullptr;
    TfwQuery *categoryDtos = nullptr;
    TfwQuery *promotions = nullptr;
    // Has no fixed text: SaveCustomerReference sets its statement each time.
    TfwQuery *write = nullptr;

    struct Discounts {
        // Tells a row with zero discounts from no row at all; the first still overrides the
        // tariff's discount.
        bool found = false;
        Currency d1, d2, d3;
        QString tariff;
    };
    // Takes the first row whose dates hold the date. When rows exist but none is in force, found
    // stays false and the caller goes on to the parent category.
    Discounts discountsOf(TfwQuery *q, Params params, const QDate &date)
    {
        Discounts out;
        if (!run(q, params))
            return out;
        for (q->First(); !q->Eof(); q->Next()) {
            if (!datesHold(q, date))
                continue;
            out.found = true;
            out.d1 = money(q, "Dto1");
            out.d2 = money(q, "Dto2");
            out.d3 = money(q, "Dto3");
            out.tariff = text(q, "Tarifa");
            break;
        }
        return out;
    }
};

TkvVentasBuscarPrecioYDtos::TkvVentasBuscarPrecioYDtos(
    QObject *owner, TfwConnection *connection, int company, const TSalesLookupSettings &settings)
    : QObject(owner)
    , d(new Private)
{
    d->company = company;
    d->settings = settings;
    d->tariffs = new TkvVentasBuscarPrecios(this, connection, company);
    // The product as the line's other rules read it.
    d->product = makeQuery(this, connection, {});
    // The shared statement has to accept PARAM_EMPRESA and PARAM_PRODUCTO and to return Categoria
    // and TVTarifaVenta, because Execute binds and reads them by name.
    d->product->SQL() << ProductLineFactsSql;
    d->customer = makeQuery(this, connection,
        {"SELECT Categoria FROM Clientes", "WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_CLIENTE"});
    d->special = makeQuery(this, connection,
        {"SELECT Tarifa, Precio, Dto1, Dto2, Dto3, FechaInicio, FechaFin, ReferenciaCliente", "FROM ClientesPrecios",
            "WHERE Empresa = :PARAM_EMPRESA AND Cliente = :PARAM_CLIENTE AND Producto = :PARAM_PRODUCTO"});
    // Several products may carry the same customer reference; the order makes the lookup return
    // the lowest product code each time.
    d->byReference = makeQuery(this, connection,
        {"SELECT Producto FROM ClientesPrecios",
            "WHERE Empresa = :PARAM_EMPRESA AND Cliente = :PARAM_CLIENTE AND ReferenciaCliente = :PARAM_REFERENCIA",
            "ORDER BY Producto"});
    d->project = makeQuery(this, connection,
        {"SELECT Precio, Dto1, Dto2, Dto3 FROM ProyectosProductos",
            "WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_PROYECTO AND Producto = :PARAM_PRODUCTO"});
    // Highest minimum first, so the first tier the quantity reaches is also the best one it is
    // entitled to.
    d->scale = makeQuery(this, connection,
        {"SELECT CantMinima, PrecioVenta, Dto FROM ProductosDtosVenta",
            "WHERE Empresa = :PARAM_EMPRESA AND Producto = :PARAM_PRODUCTO", "ORDER BY CantMinima DESC"});
    d->customerDtos = makeQuery(this, connection,
        {"SELECT Tarifa, Dto1, Dto2, Dto3, FechaInicio, FechaFin FROM ClientesDtos",
            "WHERE Empresa = :PARAM_EMPRESA AND Cliente = :PARAM_CLIENTE AND CategoriaProducto = :PARAM_CATEGORIA"});
    d->categoryDtos = makeQuery(this, connection,
        {"SELECT Tarifa, Dto1, Dto2, Dto3, FechaInicio, FechaFin FROM CategoriasDtos",
            "WHERE Empresa = :PARAM_EMPRESA AND CategoriaCliente = :PARAM_CATEGORIACLIENTE AND",
            "  CategoriaProducto = :PARAM_CATEGORIA"});
    // Active promotions listing the product whose dates hold the date; the
    // customer's selection is checked below.
    d->promotions = makeQuery(this, connection,
        {"SELECT P.Codigo, P.Clientes, P.TipoPromocion, P.Precio, P.Dto1, P.Dto2, P.Dto3, P.UnidadesPedidoMinimo,",
            "  P.UnidadesCalculoSinCargo, P.UnidadesSinCargo, P.MostrarMensajeAviso,",
            "  PP.Atributo1, PP.Atributo2, PP.Atributo3,",
            "  (SELECT Count(*) FROM PromocionesClientes PC WHERE PC.Empresa = P.Empresa AND",
            "     PC.Codigo = P.Codigo AND PC.Cliente = :PARAM_CLIENTE) AS DelCliente", "FROM Promociones P",
            "  JOIN PromocionesProductos PP ON (PP.Empresa = P.Empresa AND PP.Codigo = P.Codigo)",
            "WHERE P.Empresa = :PARAM_EMPRESA AND PP.Producto = :PARAM_PRODUCTO AND P.Estado = 0 AND",
            "  P.FechaInicio <= :PARAM_FECHA AND P.FechaFin >= :PARAM_FECHA", "ORDER BY P.Codigo"});
    d->write = makeQuery(this, connection, {});
}

TkvVentasBuscarPrecioYDtos::~TkvVentasBuscarPrecioYDtos()
{
    // Frees only the struct. The queries and the tariff lookup it points to were created with this
    // object as owner and go with it.
    delete d;
}

// Fills the result by falling through promotion, project, special price, tariff and general price,
// where the first source with a nonzero price fixes it. The numbers in the step comments give the
// rules' order, although the discount rows are read ahead of the tariff. The result is cleared
// first, and Encontrado stays false for an empty or unknown product.
void TkvVentasBuscarPrecioYDtos::Execute(const Request &request, TkvPrecioYDtos &result)
{
    result = TkvPrecioYDtos();
    const QString producto = request.Producto.trimmed();
    if (producto.isEmpty())
        return;
    if (!run(d->product, {{"PARAM_EMPRESA", d->company}, {"PARAM_PRODUCTO", producto}}))
        return;
    result.Encontrado = true;
    const QString productCategory = text(d->product, "Categoria");
    const Currency generalPrice = money(d->product, "TVTarifaVenta");
    const QVariant date = dateParam(request.Fecha);

    bool priceFixed = false; // by a promotion, the project or a special price
    // Kept apart from priceFixed because a promotion may give discounts without a price. With
    // price 0 and Dto1 10, the price still comes from a later step while the 10 stands. The
    // reverse does not occur: each step that fixes the price also settles the discounts.
    bool discountsGiven = false;
    QString tariff = request.Tarifa.trimmed();

    // 1. Promotions.
    if (request.Promociones && d->settings.PromocionesVentasActivas
        && run(d->promotions,
            {{"PARAM_EMPRESA", d->company}, {"PARAM_PRODUCTO", producto}, {"PARAM_CLIENTE", request.Cliente},
                {"PARAM_FECHA", date}})) {
        const QString attributes[3] = {request.Atributo1, request.Atributo2, request.Atributo3};
        struct Promotion {
            QString code;
            int kind = 0;
            Currency price, d1, d2, d3;
            double block = 0, free = 0;
            int mode = 0;
        };
        std::optional<Promotion> chosen;
        TfwQuery *q = d->promotions;
        // Pass 0: promotions for selected customers; pass 1: for everyone.
        for (int pass = 0; pass < 2 && !chosen; ++pass) {
            for (q->First(); !q->Eof() && !chosen; q->Next()) {
                const int clientes = q->FieldByName(QStringLiteral("Clientes"))->AsInteger();
                // A promotion for selected customers needs this customer in its list. If the
                // customer is missing from it, pass 1 does not pick it up either, since that pass
                // wants Clientes = 0.
                if (pass == 0 && (clientes != 1 || q->FieldByName(QStringLiteral("DelCliente"))->AsInteger() == 0))
                    continue;
                if (pass == 1 && clientes != 0)
                    continue;
                // An attribute left empty in the promotion accepts any value in the request; the
                // filled ones must all match.
                const QString own[3] = {text(q, "Atributo1"), text(q, "Atributo2"), text(q, "Atributo3")};
                bool match = true;
                for (int a = 0; a < 3; ++a)
                    match = match && (own[a].isEmpty() || sameText(own[a], attributes[a].trimmed()));
                // The quantity is compared with its sign, so a negative line does not reach even a
                // minimum of 0.
                if (!match || request.Cantidad < q->FieldByName(QStringLiteral("UnidadesPedidoMinimo"))->AsFloat())
                    continue;
                // The values are copied because the loop advances the query once more before it
                // sees that a promotion was chosen.
                chosen = Promotion {text(q, "Codigo"), q->FieldByName(QStringLiteral("TipoPromocion"))->AsInteger(),
                    money(q, "Precio"), money(q, "Dto1"), money(q, "Dto2"), money(q, "Dto3"),
                    q->FieldByName(QStringLiteral("UnidadesCalculoSinCargo"))->AsFloat(),
                    q->FieldByName(QStringLiteral("UnidadesSinCargo"))->AsFloat(),
                    q->FieldByName(QStringLiteral("MostrarMensajeAviso"))->AsInteger()};
            }
        }
        if (chosen) {
            result.CodPromocion = chosen->code;
            // Kinds 0 and 2 bring price and discounts, kinds 1 and 2 bring free units. With kind 1
            // the price and the discounts are therefore still open for the steps below.
            if (chosen->kind == 0 || chosen->kind == 2) {
                result.Precio = chosen->price;
                result.Dto1 = chosen->d1;
                result.Dto2 = chosen->d2;
                result.Dto3 = chosen->d3;
                // A price of zero means the promotion sets none, so the search for a price goes
                // on.
                priceFixed = result.Precio.raw() != 0;
                discountsGiven = true;
            }
            result.PromocionUnidades = result.PromocionCantidad = result.PromocionCantAFacturar = request.Cantidad;
            if ((chosen->kind == 1 || chosen->kind == 2) && chosen->block > 0) {
                // Only complete blocks count. For 25 units with a block of 10 and 1 free,
                // floor(2.5) = 2 units are free: mode 1 gives 27 units with 25 to invoice, the
                // other modes 25 units with 23 to invoice. The check for a block above 0 keeps the
                // division valid.
                const double free = std::floor(request.Cantidad / chosen->block) * chosen->free;
                if (chosen->mode == 1) // added to the ordered quantity
                    result.PromocionUnidades = result.PromocionCantidad = request.Cantidad + free;
                else // taken out of it
                    result.PromocionCantAFacturar = request.Cantidad - free;
            }
        }
    }

    // The customer's special price row, read once for the reference too.
    const bool hasSpecial = request.Cliente != 0
        && run(d->special,
            {{"PARAM_EMPRESA", d->company}, {"PARAM_CLIENTE", request.Cliente}, {"PARAM_PRODUCTO", producto}});
    // Read before any check of dates or price, so the customer's reference is returned even when
    // the special price has expired or a promotion sets the price.
    if (hasSpecial)
        result.ReferenciaCliente = text(d->special, "ReferenciaCliente");

    // 2. The project.
    if (!priceFixed && !request.Proyecto.trimmed().isEmpty()
        && run(d->project,
            {{"PARAM_EMPRESA", d->company}, {"PARAM_PROYECTO", request.Proyecto.trimmed()},
                {"PARAM_PRODUCTO", producto}})
        && money(d->project, "Precio").raw() != 0) {
        // Reached only with a nonzero project price; a project row without a price is ignored
        // together with its discounts.
        result.Precio = money(d->project, "Precio");
        priceFixed = true;
        if (!discountsGiven) {
            result.Dto1 = money(d->project, "Dto1");
            result.Dto2 = money(d->project, "Dto2");
            result.Dto3 = money(d->project, "Dto3");
            discountsGiven = true;
        }
    }

    // 3. The customer's special price.
    if (!priceFixed && hasSpecial && datesHold(d->special, request.Fecha)) {
        if (money(d->special, "Precio").raw() != 0) {
            result.Precio = money(d->special, "Precio");
            priceFixed = true;
            if (!discountsGiven) {
                result.Dto1 = money(d->special, "Dto1");
                result.Dto2 = money(d->special, "Dto2");
                result.Dto3 = money(d->special, "Dto3");
                discountsGiven = true;
            }
        } else if (!text(d->special, "Tarifa").isEmpty()) {
            // A special row without a price can still redirect the customer to another tariff,
            // replacing the requested one for step 4.
            tariff = text(d->special, "Tarifa");
        }
    }

    // 6 (read before the tariff, as a discount row may name the tariff).
    Private::Discounts discounts;
    // Skipped when discounts are already settled, which also means that no discount row can then
    // change the tariff.
    if (!discountsGiven && request.Cliente != 0) {
        const QStringList categories = CategoryAndParents(productCategory, d->settings.SepSubCategorias);
        // The customer's own rows are tried over the whole category chain first, so one on a
        // distant parent category still beats a row of the customer's category on the exact
        // product category.
        for (const QString &c : categories) {
            discounts = d->discountsOf(d->customerDtos,
                {{"PARAM_EMPRESA", d->company}, {"PARAM_CLIENTE", request.Cliente}, {"PARAM_CATEGORIA", c}},
                request.Fecha);
            if (discounts.found)
                break;
        }
        // The customer's category counts only with the product's.
        if (!discounts.found && !categories.isEmpty()
            && run(d->customer, {{"PARAM_EMPRESA", d->company}, {"PARAM_CLIENTE", request.Cliente}})) {
            const QString customerCategory = text(d->customer, "Categoria");
            if (!customerCategory.isEmpty()) {
                for (const QString &c : categories) {
                    discounts = d->discountsOf(d->categoryDtos,
                        {{"PARAM_EMPRESA", d->company}, {"PARAM_CATEGORIACLIENTE", customerCategory},
                            {"PARAM_CATEGORIA", c}},
                        request.Fecha);
                    if (discounts.found)
                        break;
                }
            }
        }
        // Applied last, so the tariff named by the discount row outranks both the special row's
        // tariff and the requested one.
        if (discounts.found && !discounts.tariff.isEmpty())
            tariff = discounts.tariff;
    }

    // 4. The tariff price.
    Currency tariffDiscount;
    if (!priceFixed) {
        TkvVentasBuscarPrecios::Request r;
        r.Producto = producto;
        r.Atributo1 = request.Atributo1;
        r.Atributo2 = request.Atributo2;
        r.Atributo3 = request.Atributo3;
        r.UnidadMedida = request.UnidadMedida;
        r.CantPorUnidadMedida = request.CantPorUnidadMedida;
        r.Tarifa = tariff;
        r.Moneda = request.Moneda;
        r.Fecha = request.Fecha;
        result.Precio = d->tariffs->Execute(r);
        // Kept even when the price found is zero: the general price below is then combined with
        // the discount of the tariff row.
        tariffDiscount = d->tariffs->Dto;
        if (result.Precio.raw() == 0)
            result.Precio = perUnitOfMeasure(generalPrice, request.UnidadMedida, request.CantPorUnidadMedida);
    }

    // 5. Scaled tariffs.
    if (request.PermiteDtoCant && run(d->scale, {{"PARAM_EMPRESA", d->company}, {"PARAM_PRODUCTO", producto}})) {
        for (d->scale->First(); !d->scale->Eof(); d->scale->Next()) {
            // The absolute quantity is used, so a return of 12 units reaches the same tier as a
            // sale of 12. With tiers 100 and 10, a quantity of 50 skips the first and takes the
            // second.
            if (d->scale->FieldByName(QStringLiteral("CantMinima"))->AsFloat() > std::abs(request.Cantidad))
                continue;
            // A tier's price replaces the tariff or general price but not one fixed by an earlier
            // step. Its discount is stored in DtoCantidad either way, beside Dto1 to Dto3.
            if (!priceFixed && money(d->scale, "PrecioVenta").raw() != 0)
                result.Precio = perUnitOfMeasure(
                    money(d->scale, "PrecioVenta"), request.UnidadMedida, request.CantPorUnidadMedida);
            result.DtoCantidad = money(d->scale, "Dto");
            break;
        }
    }

    // 6. Discounts.
    if (!discountsGiven) {
        // The discount row replaces the tariff's discount as a whole; the two are not added, even
        // if the row holds zeros.
        if (discounts.found) {
            result.Dto1 = discounts.d1;
            result.Dto2 = discounts.d2;
            result.Dto3 = discounts.d3;
        } else {
            result.Dto1 = tariffDiscount;
        }
    }
}

// Returns an empty text when the reference is blank or the customer has no such row. The dates of
// the price row play no part.
QString TkvVentasBuscarPrecioYDtos::ProductOfCustomerReference(int cliente, const QString &referencia)
{
    if (referencia.trimmed().isEmpty()
        || !run(d->byReference,
            {{"PARAM_EMPRESA", d->company}, {"PARAM_CLIENTE", cliente}, {"PARAM_REFERENCIA", referencia.trimmed()}}))
        return QString();
    return text(d->byReference, "Producto");
}

QString TkvVentasBuscarPrecioYDtos::CustomerReferenceOfProduct(int cliente, const QString &producto)
{
    if (producto.trimmed().isEmpty()
        || !run(d->special,
            {{"PARAM_EMPRESA", d->company}, {"PARAM_CLIENTE", cliente}, {"PARAM_PRODUCTO", producto.trimmed()}}))
        return QString();
    return text(d->special, "ReferenciaCliente");
}

void TkvVentasBuscarPrecioYDtos::SaveCustomerReference(int cliente, const QString &producto, const QString &referencia)
{
    // Both statements use the same four parameters, so the values are bound again after each
    // change of the SQL text.
    const auto bind = [&] {
        d->write->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(d->company);
        d->write->ParamByName(QStringLiteral("PARAM_CLIENTE"))->setValue(cliente);
        d->write->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(producto.trimmed());
        d->write->ParamByName(QStringLiteral("PARAM_REFERENCIA"))->setValue(referencia.trimmed());
    };
    d->write->SetSQLText(QStringLiteral("UPDATE ClientesPrecios SET ReferenciaCliente = :PARAM_REFERENCIA\n"
                                        "WHERE Empresa = :PARAM_EMPRESA AND Cliente = :PARAM_CLIENTE AND "
                                        "Producto = :PARAM_PRODUCTO"));
    bind();
    // A count above zero means the customer already had a row for the product, whose price and
    // discounts stay untouched. Otherwise the row is inserted with just its key and the reference.
    if (d->write->ExecSQL() > 0)
        return;
    d->write->SetSQLText(QStringLiteral("INSERT INTO ClientesPrecios (Empresa, Cliente, Producto, ReferenciaCliente)\n"
                                        "VALUES (:PARAM_EMPRESA, :PARAM_CLIENTE, :PARAM_PRODUCTO, :PARAM_REFERENCIA)"));
    bind();
    d->write->ExecSQL();
}

// Tells whether the product has any tier at all, whatever the quantity; Execute may still find
// none that the line reaches.
bool TkvVentasBuscarPrecioYDtos::HasScaledTariffs(const QString &producto)
{
    return !producto.trimmed().isEmpty()
        && run(d->scale, {{"PARAM_EMPRESA", d->company}, {"PARAM_PRODUCTO", producto.trimmed()}});
}

// ---------------------------------------------------------------------------
// VAT

TkvVentasBuscarIVA::TkvVentasBuscarIVA(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    m_query = makeQuery(
        this, connection, {"SELECT IVA, RE FROM TiposIVA", "WHERE Empresa = :PARAM_EMPRESA AND Nombre = :PARAM_TIPO"});
}

TkvVentasBuscarIVA::~TkvVentasBuscarIVA() = default;

// Both rates are set on every path, to zero when the type is blank or unknown. A type may itself
// have a rate of 0, so the return value, not the rate, tells whether it was found.
bool TkvVentasBuscarIVA::Execute(int regimenIVA, const QString &tipoIVA, Currency &iva, Currency &re)
{
    iva = re = Currency();
    if (tipoIVA.trimmed().isEmpty() || !run(m_query, {{"PARAM_EMPRESA", m_company}, {"PARAM_TIPO", tipoIVA.trimmed()}}))
        return false;
    iva = money(m_query, "IVA");
    // RE is filled only for regime 1; for the others it stays zero even if the VAT type defines
    // one.
    if (regimenIVA == 1)
        re = money(m_query, "RE");
    return true;
}

// ---------------------------------------------------------------------------
// Commissions

TkvVentasBuscarComision::TkvVentasBuscarComision(
    QObject *owner, TfwConnection *connection, int company, const TSalesLookupSettings &settings)
    : QObject(owner)
    , m_company(company)
    , m_settings(settings)
{
    m_product = makeQuery(this, connection,
        {"SELECT Categoria, PermiteComision FROM Productos",
            "WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_PRODUCTO"});
    m_rows = makeQuery(this, connection,
        {"SELECT FechaInicio, FechaFin, Comision, FactorDirecto, FactorIndirecto FROM Comisiones",
            "WHERE Empresa = :PARAM_EMPRESA AND GrupoComision = :PARAM_GRUPO AND CategoriaProducto = "
            ":PARAM_CATEGORIA"});
}

TkvVentasBuscarComision::~TkvVentasBuscarComision() = default;

// Multiplies the commission of the nearest product category that has a row by the factor of the
// sales mode. It returns zero when commissions are switched off, for mode 2, without a group or
// product, and for a product that does not allow them.
Currency TkvVentasBuscarComision::Execute(
    const QString &grupoComision, int modalidadComision, const QString &producto, const QDate &fecha)
{
    if (!m_settings.CalculoComisiones || modalidadComision == 2 || grupoComision.trimmed().isEmpty()
        || producto.trimmed().isEmpty())
        return Currency();
    if (!run(m_product, {{"PARAM_EMPRESA", m_company}, {"PARAM_PRODUCTO", producto.trimmed()}})
        || m_product->FieldByName(QStringLiteral("PermiteComision"))->AsInteger() != 1)
        return Currency();
    const QStringList categories = CategoryAndParents(text(m_product, "Categoria"), m_settings.SepSubCategorias);
    // The climb goes on only while a category has no row, unlike the discounts, where a row out of
    // its dates also sends the search to the parent.
    for (const QString &c : categories) {
        if (!run(m_rows,
                {{"PARAM_EMPRESA", m_company}, {"PARAM_GRUPO", grupoComision.trimmed()}, {"PARAM_CATEGORIA", c}}))
            continue;
        // The row of the nearest category decides, in its dates or not.
        if (!datesHold(m_rows, fecha))
            return Currency();
        // Mode 1 takes the indirect factor and the remaining modes the direct one: a Comision of 5
        // with a factor of 0.5 gives 2.5.
        const Currency factor = money(m_rows, modalidadComision == 1 ? "FactorIndirecto" : "FactorDirecto");
        return Currency::fromDouble(money(m_rows, "Comision").toDouble() * factor.toDouble());
    }
    return Currency();
}

// ---------------------------------------------------------------------------
// Work centres

// ---------------------------------------------------------------------------
// Duplicated tax identifiers

TkvBuscarNIFDuplicado::TkvBuscarNIFDuplicado(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    m_query = makeQuery(this, connection,
        {"SELECT Codigo FROM Clientes", "WHERE Empresa = :PARAM_EMPRESA AND NIF = :PARAM_NIF", "ORDER BY Codigo"});
}

TkvBuscarNIFDuplicado::~TkvBuscarNIFDuplicado() = default;

// Collects in Codigos the other customers with this number, leaving out the code in except so that
// a customer does not count as its own duplicate. The result is true when others exist, whatever
// the user answers, and the list stays available until the next call.
bool TkvBuscarNIFDuplicado::Execute(const QString &nif, int except, const TfwAsk &ask)
{
    // Cleared before the blank check, so an empty number does not leave the codes of an earlier
    // search behind.
    Codigos.clear();
    const QString value = nif.trimmed();
    if (value.isEmpty() || !run(m_query, {{"PARAM_EMPRESA", m_company}, {"PARAM_NIF", value}}))
        return false;
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        const int code = m_query->FieldByName(QStringLiteral("Codigo"))->AsInteger();
        if (code != except)
            Codigos << code;
    }
    if (Codigos.isEmpty())
        return false;
    // Without an ask function the question is skipped and no window opens, but the duplicates are
    // still reported through the return value.
    if (ask
        && AskYes(ask, QStringLiteral("Ya Existen otros Registros con este mismo número de NIF ¿Desea verlos?"), 1)) {
        // The finder gets the field and the value, never a filter text.
        OpenModuleWindow(QStringLiteral("TkvVE010"),
            QVariantMap {{QStringLiteral("Tabla"), QStringLiteral("Clientes")},
                {QStringLiteral("Campo"), QStringLiteral("NIF")}, {QStringLiteral("Valor"), value}},
            false);
    }
    return true;
}

} // namespace talvo
