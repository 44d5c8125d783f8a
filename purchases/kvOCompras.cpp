/*
 * Finds the purchase conditions of a product and carries the prices of purchase lines back to the
 * supplier tariff and the product card. A lookup starts from the card, lets variant conditions
 * override it and otherwise takes the supplier's quantity bracket. The update runs the other way:
 * it fills in the card's suppliers, writes the tariff, then offers to revise the sales price and
 * warns about a low margin. These steps share one product component, so its current row matters
 * between calls. The last part holds the definitions of the purchase summary views and rebuilds
 * them on request.
 */
#include "purchases/kvOCompras.h"

#include <QDateTime>

#include <memory>
#include <stdexcept>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmVariantes.h"
#include "platform/core/FormatFloat.h"
#include "platform/sql/SqlLiteral.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "shell/core/ViewRegeneration.h"

namespace talvo::purchases {

namespace {

using Params = std::initializer_list<std::pair<const char *, QVariant>>;

// A query of its own, opened with the parameters.
std::unique_ptr<TfwQuery> openQuery(TfwConnection *connection, const QString &sql, Params params)
{
    // Returned by pointer because the caller reads the open rows after this function ends.
    auto q = std::make_unique<TfwQuery>();
    q->SetDBConnection(connection);
    q->SetSQLText(sql);
    for (const auto &[name, value] : params)
        q->ParamByName(QString::fromLatin1(name))->setValue(value);
    q->Open();
    return q;
}

// For statements without rows; the callers here don't use the returned number.
int execute(TfwConnection *connection, const QString &sql, Params params)
{
    TfwQuery q;
    q.SetDBConnection(connection);
    q.SetSQLText(sql);
    for (const auto &[name, value] : params)
        q.ParamByName(QString::fromLatin1(name))->setValue(value);
    return q.ExecSQL();
}

bool parameterOn(const QString &value)
{
    // Case and surrounding blanks don't matter: " Si " is on, while an empty text or "no" is off.
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("si") || v == QLatin1String("sí")
        || v == QLatin1String("s");
}

} // namespace

// Copies the values out of the company record, so the result can be kept without the record.
// CosteCompraDesdeFichaProducto is the one setting that comes from a text parameter instead.
TPurchaseSettings TPurchaseSettings::OfCompany(TfwConnection *connection, int company)
{
    const TCompanySettings settings = CompanySettings(connection ? *connection : *Session().Connection(), company);
    const TkvRegistroEmpresa &record = *settings;
    TPurchaseSettings s;
    s.ComprasActualizarTarifasProveedores = record.ComprasActualizarTarifasProveedores;
    s.TratarRAEEComoCoste = record.TratarRAEEComoCoste;
    s.TipoCalculoMArgen = record.TipoCalculoMArgen;
    s.AvisaMargenMinimo = record.AvisaMargenMinimo;
    s.MargenMinimo = record.MargenMinimo;
    s.VentasConIVAIncluido = record.VentasConIVAIncluido;
    s.CosteCompraDesdeFichaProducto
        = parameterOn(GetCompanyParameter(connection, company, QStringLiteral("CosteCompraDesdeFichaProducto")));
    return s;
}

// Returns the index of the last bracket whose minimum the quantity reaches, or -1 without
// brackets. The minimums must be in ascending order, since the search stops at the first one that
// is too high. With 0, 10 and 50, a quantity of 12 gives 1, and exactly 10 also gives 1.
int TariffBracket(const QList<double> &minimums, Currency quantity)
{
    if (minimums.isEmpty())
        return -1;
    // The first bracket applies even below its own minimum: with 5 and 10, a quantity of 2 still
    // gives 0.
    int taken = 0;
    for (int i = 1; i < minimums.size(); ++i) {
        if (Currency::fromDouble(minimums[i]) > quantity)
            break;
        taken = i;
    }
    return taken;
}

// ---- TComunDocumentosCompras

TComunDocumentosCompras::TComunDocumentosCompras(
    QObject *owner, TfwConnection *connection, int company, TPurchaseSettings settings)
    : QObject(owner)
    , m_connection(connection ? connection : Session().Connection())
    , m_company(company)
    , m_settings(settings)
{
}

TComunDocumentosCompras::~TComunDocumentosCompras() = default;

// Creates the product component on first use. Later calls return the same one, so selecting a
// product in one method moves the current row for the others.
TdcProductos *TComunDocumentosCompras::products()
{
    if (!m_products) {
        m_products
            = TfwDataComponent::Create<TdcProductos>(this, QString(), m_connection, TfwContext {.Company = m_company});
        // Changes made here reach the e-commerce platform when it is linked.
        m_products->SyncToECommerce = true;
    }
    return m_products;
}

// Moves the shared product row; callers stop when the product is not found.
bool TComunDocumentosCompras::selectProduct(const QString &code)
{
    return products()->SelectByPKInCompany(m_company, code);
}

// Fills tarifa in layers: product card, then variant, then supplier tariff. Variant conditions end
// the search early. Clave becomes valid only when a supplier tariff row was used, and
// UpdateSupplierTariff relies on that to choose between inserting and updating.
void TComunDocumentosCompras::FindSupplierTariff(const QString &producto, const QString &atributo1,
    const QString &atributo2, const QString &atributo3, int proveedor, Currency cantidad, Currency cantPorUnidadMedida,
    TTarifaCompra &tarifa)
{
    // Clears what an earlier lookup left, so an unknown product returns empty conditions with just
    // the unit factor.
    tarifa = TTarifaCompra();
    tarifa.CantPorUnidadMedida = cantPorUnidadMedida;
    const QString code = producto.trimmed();
    if (code.isEmpty() || !selectProduct(code))
        return;
    TdcProductos *p = products();
    tarifa.Referencia = p->Referencia->AsString();
    tarifa.CodBarras = p->CodBarras->AsString();

    // The card's conditions belong to its usual supplier (any supplier when
    // it names none, or when the site takes costs from the card).
    const int usual = p->PreveedorHabitual->IsNull() ? 0 : p->PreveedorHabitual->AsInteger();
    if (usual == proveedor || usual == 0) {
        tarifa.Precio = p->TCCosteEstandard->AsCurrency();
        tarifa.Dto1 = p->TCDto1->AsCurrency();
        tarifa.Dto2 = p->TCDto2->AsCurrency();
    }
    // With this setting the card's cost applies to whichever supplier is asked for. A card without
    // standard cost gives its last cost, and the discounts stay as the step above left them.
    if (m_settings.CosteCompraDesdeFichaProducto) {
        if (p->TCCosteEstandard->AsCurrency().raw() != 0) {
            tarifa.Precio = p->TCCosteEstandard->AsCurrency();
            tarifa.Dto1 = p->TCDto1->AsCurrency();
            tarifa.Dto2 = p->TCDto2->AsCurrency();
        } else {
            tarifa.Precio = p->UltimoCoste->AsCurrency();
        }
    }
    // Turns the card's price per unit into the price of the purchase unit: 2.50 with 12 per unit
    // gives 30. A factor of 0 means no conversion. Variant and tariff prices found later replace
    // this result without being scaled.
    if (cantPorUnidadMedida.raw() != 0)
        tarifa.Precio = MultiplyByFactor(cantPorUnidadMedida, tarifa.Precio);

    bool variantReference = false;
    const int dimensions = p->DimVariantes->IsNull() ? 0 : p->DimVariantes->AsInteger();
    const QString variantKey = MakeVariantKey(atributo1, atributo2, atributo3);
    // Needs both a product with variant dimensions and a line that names a variant.
    if (dimensions >= 1 && !variantKey.isEmpty()) {
        const auto v = openQuery(m_connection,
            QStringLiteral("SELECT PrecioCoste, DtoCoste1, DtoCoste2, CodBarras, Referencia"
                           " FROM ProductosVariantesPrecios WHERE Empresa = :EMPRESA AND CodProducto = :PRODUCTO"
                           " AND ClaveVariante = :CLAVE"),
            {{"EMPRESA", m_company}, {"PRODUCTO", code}, {"CLAVE", variantKey}});
        if (!v->IsEmpty()) {
            const Currency cost = v->FieldByName(QStringLiteral("PrecioCoste"))->AsCurrency();
            const Currency d1 = v->FieldByName(QStringLiteral("DtoCoste1"))->AsCurrency();
            const Currency d2 = v->FieldByName(QStringLiteral("DtoCoste2"))->AsCurrency();
            // Cost and discounts override one by one, and a single one is enough to mark the
            // conditions as the variant's. A variant with cost 0 and first discount 5 keeps the
            // card's price, takes the 5 and skips the supplier tariff.
            if (cost.raw() > 0) {
                tarifa.Precio = cost;
                tarifa.DeVariante = true;
            }
            if (d1.raw() != 0) {
                tarifa.Dto1 = d1;
                tarifa.DeVariante = true;
            }
            if (d2.raw() != 0) {
                tarifa.Dto2 = d2;
                tarifa.DeVariante = true;
            }
            const QString barcode = v->FieldByName(QStringLiteral("CodBarras"))->AsString();
            const QString reference = v->FieldByName(QStringLiteral("Referencia"))->AsString();
            // A barcode or reference alone does not set DeVariante, so the supplier tariff is
            // still searched.
            if (!barcode.isEmpty())
                tarifa.CodBarras = barcode;
            if (!reference.isEmpty()) {
                tarifa.Referencia = reference;
                // Remembered so that the supplier tariff's reference does not replace the
                // variant's.
                variantReference = true;
            }
        }
        if (tarifa.DeVariante)
            return;
    }

    // The order by CantMinima is what TariffBracket needs, and it makes the index it returns match
    // the row position.
    const auto rows = openQuery(m_connection,
        QStringLiteral("SELECT Producto, Proveedor, CantMinima, Referencia, TCCosteEstandard, TCDto1, TCDto2,"
                       " UnidadMedida FROM ProductosProveedores WHERE Empresa = :EMPRESA AND Producto = :PRODUCTO"
                       " AND Proveedor = :PROVEEDOR ORDER BY CantMinima"),
        {{"EMPRESA", m_company}, {"PRODUCTO", code}, {"PROVEEDOR", proveedor}});
    QList<double> minimums;
    for (rows->First(); !rows->Eof(); rows->Next())
        minimums << rows->FieldByName(QStringLiteral("CantMinima"))->AsFloat();
    // A minimum is reported only for a single tariff row; with several, VariosTramos is set
    // instead.
    if (minimums.size() == 1)
        tarifa.CantMinima = Currency::fromDouble(minimums.first());
    tarifa.VariosTramos = minimums.size() > 1;
    const int taken = TariffBracket(minimums, cantidad);
    // Without tariff rows the card's conditions stand and Clave stays invalid.
    if (taken < 0)
        return;
    // Reading the minimums left the cursor at the end, so it goes back and steps to the chosen
    // bracket.
    rows->First();
    for (int i = 0; i < taken; ++i)
        rows->Next();
    tarifa.Clave = QVariantList {rows->FieldByName(QStringLiteral("Producto"))->AsString(),
        rows->FieldByName(QStringLiteral("Proveedor"))->AsInteger()};
    // From here the tariff replaces the card's price and discounts completely, also where its
    // values are 0.
    tarifa.Precio = rows->FieldByName(QStringLiteral("TCCosteEstandard"))->AsCurrency();
    tarifa.Dto1 = rows->FieldByName(QStringLiteral("TCDto1"))->AsCurrency();
    tarifa.Dto2 = rows->FieldByName(QStringLiteral("TCDto2"))->AsCurrency();
    const QString reference = rows->FieldByName(QStringLiteral("Referencia"))->AsString();
    if (!reference.isEmpty() && !variantReference)
        tarifa.Referencia = reference;
    const QString unit = rows->FieldByName(QStringLiteral("UnidadMedida"))->AsString();
    if (!unit.isEmpty()) {
        tarifa.UnidadMedida = unit;
        const auto u = openQuery(m_connection,
            QStringLiteral("SELECT Cantidad FROM ProductosUnidadesMed WHERE Empresa = :EMPRESA"
                           " AND Producto = :PRODUCTO AND UnidadMedida = :UNIDAD"),
            {{"EMPRESA", m_company}, {"PRODUCTO", code}, {"UNIDAD", unit}});
        // The tariff's own unit brings its own factor. A unit not defined for the product gives 0,
        // which the price calculations take as no conversion.
        tarifa.CantPorUnidadMedida
            = u->IsEmpty() ? Currency() : u->FieldByName(QStringLiteral("Cantidad"))->AsCurrency();
    }
}

// Looks up the conditions first, so tarifa is filled for the caller even when nothing is written.
// Writing needs a price other than 0 and the company setting that allows it.
void TComunDocumentosCompras::UpdateSupplierTariff(
    const TPurchaseLinePrice &line, Currency precio, TTarifaCompra &tarifa, const TfwAsk &ask)
{
    FindSupplierTariff(line.Producto, line.Atributo1, line.Atributo2, line.Atributo3, line.Proveedor, line.Cantidad,
        line.CantPorUnidadMedida, tarifa);
    if (precio.raw() == 0 || !m_settings.ComprasActualizarTarifasProveedores)
        return;
    const QString code = line.Producto.trimmed();
    // Midnight of the line's date; it is both the stamp stored in the tariff and the value
    // compared with the stored stamp.
    const QDateTime fecha(line.Fecha, QTime(0, 0));
    if (!tarifa.Clave.isValid()) {
        // FindSupplierTariff returns before reading the supplier's rows when the variant has
        // conditions. The missing key then doesn't prove that no tariff exists, so nothing is
        // inserted.
        if (tarifa.DeVariante)
            return;
        // A supplier's first tariff for the product is added without asking. Empty reference and
        // unit are stored as NULL.
        execute(m_connection,
            QStringLiteral("INSERT INTO ProductosProveedores (Empresa, Producto, Proveedor, TCCosteEstandard, TCDto1,"
                           " TCDto2, FechaActualizacion, Referencia, UnidadMedida) VALUES (:EMPRESA, :PRODUCTO,"
                           " :PROVEEDOR, :PRECIO, :DTO1, :DTO2, :FECHA, :REFERENCIA, :UNIDAD)"),
            {{"EMPRESA", m_company}, {"PRODUCTO", code}, {"PROVEEDOR", line.Proveedor}, {"PRECIO", precio.toString()},
                {"DTO1", line.DtoLinea1.toString()}, {"DTO2", line.DtoLinea2.toString()}, {"FECHA", fecha},
                {"REFERENCIA", line.Referencia.isEmpty() ? QVariant() : QVariant(line.Referencia)},
                {"UNIDAD", line.UnidadMedida.isEmpty() ? QVariant() : QVariant(line.UnidadMedida)}});
        return;
    }
    const QVariantList key = tarifa.Clave.toList();
    const auto row = openQuery(m_connection,
        QStringLiteral("SELECT TCCosteEstandard, TCDto1, TCDto2, FechaActualizacion FROM ProductosProveedores"
                       " WHERE Empresa = :EMPRESA AND Producto = :PRODUCTO AND Proveedor = :PROVEEDOR"),
        {{"EMPRESA", m_company}, {"PRODUCTO", key.value(0)}, {"PROVEEDOR", key.value(1)}});
    if (row->IsEmpty())
        return;
    // Price and both discounts have to match for the tariff to count as unchanged.
    const bool same = row->FieldByName(QStringLiteral("TCCosteEstandard"))->AsCurrency() == precio
        && row->FieldByName(QStringLiteral("TCDto1"))->AsCurrency() == line.DtoLinea1
        && row->FieldByName(QStringLiteral("TCDto2"))->AsCurrency() == line.DtoLinea2;
    const dataset::Field *updated = row->FieldByName(QStringLiteral("FechaActualizacion"));
    // An older document must not overwrite newer conditions: a line of 10 March leaves a tariff
    // updated on 11 March alone. An equal stamp doesn't count as later.
    const bool later = !updated->IsNull() && updated->Value().toDateTime() > fecha;
    if (same || later)
        return;
    // Changing existing conditions needs the user's consent, unlike the insert above.
    if (!AskYes(ask,
            QStringLiteral("¿Desea actualizar la Tarifa de Compra del Proveedor ") + QString::number(line.Proveedor)
                + u'?'))
        return;
    execute(m_connection,
        QStringLiteral("UPDATE ProductosProveedores SET TCCosteEstandard = :PRECIO, TCDto1 = :DTO1, TCDto2 = :DTO2,"
                       " FechaActualizacion = :FECHA, Referencia = :REFERENCIA, UnidadMedida = :UNIDAD"
                       " WHERE Empresa = :EMPRESA AND Producto = :PRODUCTO AND Proveedor = :PROVEEDOR"),
        {{"PRECIO", precio.toString()}, {"DTO1", line.DtoLinea1.toString()}, {"DTO2", line.DtoLinea2.toString()},
            {"FECHA", fecha}, {"REFERENCIA", line.Referencia.isEmpty() ? QVariant() : QVariant(line.Referencia)},
            {"UNIDAD", line.UnidadMedida.isEmpty() ? QVariant() : QVariant(line.UnidadMedida)}, {"EMPRESA", m_company},
            {"PRODUCTO", key.value(0)}, {"PROVEEDOR", key.value(1)}});
}

// Applies one purchase line to the master data in three steps: suppliers and reference on the
// card, the supplier's tariff, and the offer to revise the sales price. An empty or unknown
// product code ends it before anything is written.
void TComunDocumentosCompras::UpdateFromPurchaseLine(const TPurchaseLinePrice &line, const TfwAsk &ask)
{
    const QString code = line.Producto.trimmed();
    if (code.isEmpty() || !selectProduct(code))
        return;
    TdcProductos *p = products();
    const auto supplierOf = [](const TfwIntegerField *f) { return f->IsNull() ? 0 : f->AsInteger(); };
    // An empty supplier field counts as 0, so the first purchase sets both the last and the usual
    // supplier.
    const bool newLast = supplierOf(p->ProveedorUltimo) != line.Proveedor;
    const bool newUsual = supplierOf(p->PreveedorHabitual) == 0;
    const int usual = newUsual ? line.Proveedor : supplierOf(p->PreveedorHabitual);
    // The card takes the line's reference only from its usual supplier, which may be the one being
    // set now. It must have no reference yet and no variants, so an existing reference is never
    // overwritten.
    const bool takeReference = usual == line.Proveedor
        && (p->DimVariantes->IsNull() || p->DimVariantes->AsInteger() == 0) && p->Referencia->AsString().isEmpty()
        && !line.Referencia.trimmed().isEmpty();
    // The card is edited once for the three changes, and not at all when none applies.
    if (newLast || newUsual || takeReference) {
        p->Edit();
        if (newLast)
            p->ProveedorUltimo->setAsInteger(line.Proveedor);
        if (newUsual)
            p->PreveedorHabitual->setAsInteger(line.Proveedor);
        if (takeReference)
            p->Referencia->setAsString(line.Referencia.trimmed());
        p->Post();
    }

    Currency precio = line.PrecioCompra;
    // Brings the price back to a single unit, the reverse of the scaling in FindSupplierTariff: 30
    // for a unit of 12 gives 2.50. A factor of 0 or less leaves the price as it is and avoids
    // dividing by zero.
    if (line.CantPorUnidadMedida.raw() > 0)
        precio = Currency::fromDouble(line.PrecioCompra.toDouble() / line.CantPorUnidadMedida.toDouble());
    TTarifaCompra tarifa;
    UpdateSupplierTariff(line, precio, tarifa, ask);

    // Returns, lines without net price and variants with their own conditions say nothing about
    // the card's sales price, so no question follows.
    if (tarifa.DeVariante || line.Cantidad.raw() <= 0 || line.PrecioNetoDL.raw() <= 0)
        return;
    // Reads the card again before comparing, after the card and tariff steps above.
    if (!selectProduct(code))
        return;
    const Currency cost = p->TCCosteEstandard->AsCurrency();
    const bool discountsDiffer = p->TCDto1->AsCurrency() != line.DtoLinea1 || p->TCDto2->AsCurrency() != line.DtoLinea2;
    // The price base tells what counts as a change of cost. Base 1 looks at the price alone, and
    // base 2 also at the discounts and, if it is treated as cost, the IPV. Base 3 makes no
    // comparison here, because OfferSalesPriceUpdate compares the resulting sales price itself.
    switch (p->PriceBase()) {
    case 1:
        if (cost != precio)
            OfferSalesPriceUpdate(precio, line.DtoLinea1, line.DtoLinea2, line.PrecioNetoDL, line.IPV, ask);
        break;
    case 2:
        if (cost != precio || discountsDiffer || (m_settings.TratarRAEEComoCoste && p->IPV->AsCurrency() != line.IPV))
            OfferSalesPriceUpdate(precio, line.DtoLinea1, line.DtoLinea2, line.PrecioNetoDL, line.IPV, ask);
        break;
    case 3:
        OfferSalesPriceUpdate(precio, line.DtoLinea1, line.DtoLinea2, line.PrecioNetoDL, line.IPV, ask);
        break;
    default:
        // Other bases only suggest a review. A card with a standard cost is compared with the
        // line's price and discounts; a card without one compares the net price with the line's
        // last cost, and only when it has a sales price to review.
        if (cost.raw() != 0) {
            if (cost != precio || discountsDiffer)
                OfferTariffReview(line.PrecioNetoDL, ask);
        } else if (line.PrecioNetoDL != line.UltimoCoste && p->TVTarifaVenta->AsCurrency().raw() != 0) {
            OfferTariffReview(line.PrecioNetoDL, ask);
        }
        break;
    }
}

// Calculates the sales price that the new cost would give and asks whether to open the card,
// update it or leave it. It works on the product currently selected in products(), so the caller
// must have selected it.
void TComunDocumentosCompras::OfferSalesPriceUpdate(
    Currency precio, Currency dto1, Currency dto2, Currency precioNetoDL, Currency ipv, const TfwAsk &ask)
{
    TdcProductos *p = products();
    const int base = p->PriceBase();
    // For documents in OrderMode a price based on the last cost is not offered.
    if (OrderMode && base == 3)
        return;
    Currency newCost;
    // Base 1 takes the price before discounts and base 2 the price after them, with the IPV added
    // when it is treated as cost. Base 3 ignores the line and uses the card's last cost.
    if (base == 1) {
        newCost = precio;
    } else if (base == 2) {
        newCost = ApplyDiscountChain({dto1, dto2}, precio);
        if (m_settings.TratarRAEEComoCoste)
            newCost += ipv;
    } else {
        newCost = p->UltimoCoste->AsCurrency();
    }
    const int rounding = RoundingModeOf(p->TVRedondeo->IsNull() ? 0 : p->TVRedondeo->AsInteger());
    Currency newPrice;
    // Type 1 adds a markup on the cost and type 2 works from a margin. With another type no price
    // can be proposed, so neither the question nor the margin check follows.
    if (m_settings.TipoCalculoMArgen == 1)
        newPrice = PriceFromCostByMarkup(rounding, newCost, p->TVMargen->AsCurrency(), p->VATPercent());
    else if (m_settings.TipoCalculoMArgen == 2)
        newPrice = PriceFromCostByMargin(rounding, newCost, p->TVMargen->AsCurrency(), p->VATPercent());
    else
        return;
    const Currency current = p->TVTarifaVenta->AsCurrency();
    // Base 3 gets here for each qualifying line, so an unchanged price ends without bothering the
    // user.
    if (base == 3 && newPrice == current)
        return;
    // Used only for the text of the question; the price that gets stored is calculated by the
    // component itself.
    const Currency newWithVAT = CalcPriceWithTaxesAlt(newPrice, p->CALIVA->AsCurrency(), Currency(), Currency());
    const QString priceFormat = p->TVTarifaVenta->DisplayFormat();
    const QString withVATFormat = p->CALPrecioConIVA->DisplayFormat();
    const auto shown
        = [](const QString &format, Currency c) { return format.isEmpty() ? CurrToStr(c) : FormatCurr(format, c); };
    const auto suffix = [&](Currency withVAT) {
        return m_settings.VentasConIVAIncluido ? QStringLiteral(" (con IVA: ") + shown(withVATFormat, withVAT) + u')'
                                               : QString();
    };
    TfwRuleNotes review;
    // The question is a reference into review, which therefore has to live until the answer is in.
    // Cancelling gives 2, the same as "No".
    TfwRuleNote &question
        = review
              .Ask(QStringLiteral("El Coste del Producto ha Cambiado.\r\n¿Desea Actualizar el Precio de "
                                  "Venta en la Ficha del Producto?"),
                  {QStringLiteral("Manualmente"), QStringLiteral("Automaticamente"), QStringLiteral("No")})
              .Default(0)
              .Cancelled(2)
              .Shown(TfwRuleLook::Usual, QStringLiteral("Actualizar Ficha Producto: ") + p->Codigo->AsString());
    // One description per button, in the same order; only the automatic update has one, showing
    // the current and the new price.
    question.Descriptions = {QString(),
        QStringLiteral("Actual: ") + p->TVTarifaVenta->DisplayText() + suffix(p->CALPrecioConIVA->AsCurrency())
            + QStringLiteral("\r\n") + QStringLiteral("Nueva: ") + shown(priceFormat, newPrice) + suffix(newWithVAT),
        QString()};
    const int choice = AskNote(ask, question);
    if (choice == 0) {
        // The user now edits the card by hand, so the margin of the old price is not checked.
        OpenProductCard();
        return;
    }
    if (choice == 1) {
        // The cost has to be on the card before the tariffs are recalculated from it. Base 3 needs
        // no write, since its cost was read from the card.
        if (base == 1 || base == 2)
            WriteCostToProduct(p->Codigo->AsString(), precio, dto1, dto2, ipv);
        p->RecalculateSalesTariff(false, true);
        p->RecalculateSpecialTariffs(true);
    }
    // Reached after an automatic update and after "No", so the margin is checked against whichever
    // price the card now has.
    CheckSalesMargin(precioNetoDL, ask);
}

// Used where no new price can be calculated from the price base: the user can only open the card
// or decline.
void TComunDocumentosCompras::OfferTariffReview(Currency precioNetoDL, const TfwAsk &ask)
{
    TdcProductos *p = products();
    TfwRuleNotes review;
    const TfwRuleNote &question
        = review
              .Ask(QStringLiteral("El Coste del Producto ha Cambiado.\r\n¿Revisar Precio Venta?"),
                  {QStringLiteral("&Si"), QStringLiteral("&No")})
              .Default(0)
              .Cancelled(-1)
              .Shown(TfwRuleLook::Usual, QStringLiteral("Revisar Tarifas: ") + p->Codigo->AsString());
    // Cancelling returns -1 and is treated like "No", so the margin is checked in both cases.
    if (AskNote(ask, question) == 0)
        OpenProductCard();
    else
        CheckSalesMargin(precioNetoDL, ask);
}

// Stores the new purchase conditions on the card. The product is selected again by code, and a
// missing one raises instead of letting the edit fall on another row.
void TComunDocumentosCompras::WriteCostToProduct(
    const QString &producto, Currency precio, Currency dto1, Currency dto2, Currency ipv)
{
    TdcProductos *p = products();
    p->SelectByPKInCompanyOrRaise(m_company, producto);
    p->Edit();
    p->TCCosteEstandard->setAsCurrency(precio);
    p->TCDto1->setAsCurrency(dto1);
    p->TCDto2->setAsCurrency(dto2);
    // The IPV is left alone when it is not part of the cost.
    if (m_settings.TratarRAEEComoCoste)
        p->IPV->setAsCurrency(ipv);
    p->Post();
}

void TComunDocumentosCompras::OpenProductCard()
{
    OpenModuleWindow(QStringLiteral("TkvPR002"), products()->Codigo->AsString(), false);
}

// Warns when the card's sales price leaves less than the minimum margin over the given cost. It
// only informs: nothing is changed or stopped.
void TComunDocumentosCompras::CheckSalesMargin(Currency cost, const TfwAsk &ask)
{
    TdcProductos *p = products();
    // Without a selected product, a sales price or the company's warning setting there is nothing
    // to compare.
    if (!p->Active() || p->TVTarifaVenta->AsCurrency().raw() == 0 || !m_settings.AvisaMargenMinimo)
        return;
    // Reads the card again so that the margin uses the stored sales price.
    selectProduct(p->Codigo->AsString());
    const Currency margin = MarginPercent(m_settings.TipoCalculoMArgen, cost, p->TVTarifaVenta->AsCurrency());
    // A margin equal to the minimum is accepted: with a minimum of 20, a margin of 18 warns and 20
    // does not.
    if (m_settings.MargenMinimo > margin)
        Tell(ask, QStringLiteral("El Margen de Venta es inferior al Permitido"));
}

// Searches the supplier's tariffs first and then the cards that have this supplier as the usual
// one. If several products share the reference, the lowest code wins; without a match the result
// is empty.
QString TComunDocumentosCompras::FindProductBySupplierReference(int proveedor, const QString &referencia)
{
    const auto tariff = openQuery(m_connection,
        QStringLiteral("SELECT Producto FROM ProductosProveedores WHERE Empresa = :EMPRESA AND Referencia = :REFERENCIA"
                       " AND Proveedor = :PROVEEDOR ORDER BY Producto"),
        {{"EMPRESA", m_company}, {"REFERENCIA", referencia}, {"PROVEEDOR", proveedor}});
    if (!tariff->IsEmpty())
        return tariff->FieldByName(QStringLiteral("Producto"))->AsString();
    const auto card = openQuery(m_connection,
        QStringLiteral("SELECT Codigo FROM Productos WHERE Empresa = :EMPRESA AND Referencia = :REFERENCIA"
                       " AND PreveedorHabitual = :PROVEEDOR ORDER BY Codigo"),
        {{"EMPRESA", m_company}, {"REFERENCIA", referencia}, {"PROVEEDOR", proveedor}});
    return card->IsEmpty() ? QString() : card->FieldByName(QStringLiteral("Codigo"))->AsString();
}

// ---- Summaries

namespace {

// One summary view: its name, the grouped SELECT behind it and the columns of its unique index.
struct PurchaseView {
    const char *name;
    // SQL Server demands COUNT_BIG(*) and two-part table names in an indexed view with GROUP BY,
    // so these must survive changes to the query.
    const char *select;
    // Has to name the grouping columns, because together they identify a row. A note with lines at
    // 21 and 10 percent VAT has two rows in VistaAlbaranesComprasTotales, so Empresa and Numero
    // alone would not be unique.
    const char *indexColumns;
};

// The definitions as the indexed views have them; on this server each is
// also the definition its summary table was made with
// (purchases/schema/purchases-summaries.sql), and the tests hold the two
// together.
const PurchaseView kViews[] = {
    {"VistaAlbaranesComprasTotales",
        "SELECT L.Empresa, L.Numero, ISNULL(L.IVA, 0) AS IVA, ISNULL(L.RE, 0) AS RE,"
        " SUM(ISNULL(L.Importe, 0)) AS Importe, SUM(ISNULL(L.ImporteSuplidos, 0)) AS Suplidos,"
        " SUM(L.ImporteConIVA) AS ImporteConIVA, COUNT_BIG(*) AS NumMovi FROM dbo.AlbaranesComprasLin L"
        " GROUP BY L.Empresa, L.Numero, ISNULL(L.IVA, 0), ISNULL(L.RE, 0)",
        "Empresa, Numero, IVA, RE"},
    {"VistaDocumentosComprasTotales",
        "SELECT L.Empresa, L.TipoDoc, L.Numero, ISNULL(L.IVA, 0) AS IVA, ISNULL(L.RE, 0) AS RE,"
        " SUM(ISNULL(L.Importe, 0)) AS Importe, SUM(L.ImporteSuplidos) AS ImporteSuplidos,"
        " SUM(L.ImporteConIVA) AS ImporteConIVA, COUNT_BIG(*) AS NumMovi FROM dbo.DocumentosComprasLin L"
        " GROUP BY L.Empresa, L.TipoDoc, L.Numero, ISNULL(L.IVA, 0), ISNULL(L.RE, 0)",
        "Empresa, TipoDoc, Numero, IVA, RE"},
    {"VistaAlbaranesComprasProveedores",
        "SELECT C.Empresa, ISNULL(C.ComProveedor, 0) AS ComProveedor, C.Estado,"
        " SUM(ISNULL(L.Importe, 0) * CAST(ISNULL(C.Cotizacion, 0) AS DECIMAL(19, 8))) AS Importe,"
        " SUM(ISNULL(L.ImporteSuplidos, 0) * CAST(ISNULL(C.Cotizacion, 0) AS DECIMAL(19, 8))) AS ImporteSuplidos,"
        " SUM(L.ImporteConIVA * CAST(ISNULL(C.Cotizacion, 0) AS DECIMAL(19, 8))) AS ImporteConIVA, COUNT_BIG(*) AS "
        "NumMovi"
        " FROM dbo.AlbaranesComprasLin L JOIN dbo.AlbaranesComprasCab C ON C.Empresa = L.Empresa"
        " AND C.Numero = L.Numero GROUP BY C.Empresa, ISNULL(C.ComProveedor, 0), C.Estado",
        "Empresa, ComProveedor, Estado"},
    {"VistaDocumentosComprasProveedores",
        "SELECT C.Empresa, ISNULL(C.ComProveedor, 0) AS ComProveedor, C.TipoDoc, C.Estado,"
        " SUM(ISNULL(L.Importe, 0) * CAST(ISNULL(C.Cotizacion, 0) AS DECIMAL(19, 8))) AS Importe,"
        " SUM(L.ImporteSuplidos * CAST(ISNULL(C.Cotizacion, 0) AS DECIMAL(19, 8))) AS ImporteSuplidos,"
        " SUM(L.ImporteConIVA * CAST(ISNULL(C.Cotizacion, 0) AS DECIMAL(19, 8))) AS ImporteConIVA, COUNT_BIG(*) AS "
        "NumMovi"
        " FROM dbo.DocumentosComprasLin L JOIN dbo.DocumentosComprasCab C ON C.Empresa = L.Empresa"
        " AND C.TipoDoc = L.TipoDoc AND C.Numero = L.Numero"
        " GROUP BY C.Empresa, ISNULL(C.ComProveedor, 0), C.TipoDoc, C.Estado",
        "Empresa, ComProveedor, TipoDoc, Estado"},
};

// Compares names exactly and throws for an unknown one, since the names passed here are literals
// of this file and a miss is a programming error.
const PurchaseView &viewNamed(const char *name)
{
    for (const PurchaseView &v : kViews) {
        if (qstrcmp(v.name, name) == 0)
            return v;
    }
    throw std::logic_error("unknown purchase view");
}

// Builds the CREATE VIEW and index statements from the stored definition, has the view regenerated
// and then refills its summary table. The index is named after the view with "_INX" added.
void regenerate(TfwConnection &connection, const char *viewName)
{
    const PurchaseView &view = viewNamed(viewName);
    const QString name = QString::fromLatin1(view.name);
    RegenerateIndexedView(connection, name,
        QStringLiteral("CREATE VIEW ") + name + QStringLiteral(" WITH SCHEMABINDING AS ")
            + QString::fromLatin1(view.select),
        QStringLiteral("CREATE UNIQUE CLUSTERED INDEX ") + name + QStringLiteral("_INX ON ") + name
            + QStringLiteral(" (") + QString::fromLatin1(view.indexColumns) + QStringLiteral(")"));
    // The summary table standing in for the view outlives the statements
    // above: it is refilled from its definition in one transaction, so a
    // reader meanwhile sees the old rows and a failure keeps them.
    TfwTransaction transaction(connection);
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandTimeout(0);
    command.SetCommandText(QStringLiteral("EXEC talvo_summary_rebuild ") + sql::quotedString(name));
    command.Execute();
    // An exception before this point skips the commit, so the new rows never replace the old ones.
    transaction.Commit();
}

} // namespace

// Totals per delivery note and VAT rate. Like the three functions below it takes just the
// connection, the form that RegisterViewRegeneration is given.
void RegeneratePurchaseNoteTotalsView(TfwConnection &connection)
{
    regenerate(connection, "VistaAlbaranesComprasTotales");
}

// Keeps TipoDoc in the key, so documents of different types can share a number.
void RegeneratePurchaseDocumentTotalsView(TfwConnection &connection)
{
    regenerate(connection, "VistaDocumentosComprasTotales");
}

void RegeneratePurchaseNoteSupplierView(TfwConnection &connection)
{
    regenerate(connection, "VistaAlbaranesComprasProveedores");
}

// The same conversion for purchase documents, separated by document type as well.
void RegeneratePurchaseDocumentSupplierView(TfwConnection &connection)
{
    regenerate(connection, "VistaDocumentosComprasProveedores");
}

// Ignores case and returns an empty text for a name that is not a purchase view, so callers can
// try names freely; viewNamed throws instead.
QString PurchaseSummaryViewSelect(const QString &viewName)
{
    for (const PurchaseView &v : kViews) {
        if (viewName.compare(QLatin1String(v.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(v.select);
    }
    return {};
}

// Connects each regeneration request with its function. It has to run before such a request can
// reach the purchase views.
void RegisterPurchaseViewRegenerations()
{
    RegisterViewRegeneration(TViewRegeneration::RegeneratePurchaseDeliveryTotalsView, RegeneratePurchaseNoteTotalsView);
    RegisterViewRegeneration(
        TViewRegeneration::RegeneratePurchaseDeliverySupplierView, RegeneratePurchaseNoteSupplierView);
    RegisterViewRegeneration(
        TViewRegeneration::RegeneratePurchaseDocumentTotalsView, RegeneratePurchaseDocumentTotalsView);
    RegisterViewRegeneration(
        TViewRegeneration::RegeneratePurchaseDocumentSupplierView, RegeneratePurchaseDocumentSupplierView);
}

} // namespace talvo::purchases
