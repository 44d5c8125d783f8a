/*
 * Keeps the figures of a sales line in step while any of them is edited. installLineQuantityRules
 * hangs OnValidate and OnChange handlers on the line's fields; a handler derives the other
 * quantities and ends up at CantAFacturar, whose own rule recalculates the line. Since a write to
 * one field can start the rule of another, handlers hold a TSalesGuard while they work and test
 * the guards of the others, so the guard held decides which rules run in cascade. Lines billed by
 * dimensions go through ApplyDimensions instead. m_toDeliver is a second set of quantities, empty
 * for delivery notes.
 */
#include "sales/SalesEditor.h"

#include "sales/SalesDocumentComponents.h"

#include <QVariantList>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwCalculoMultiplesCristal.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/ProductWindowKeys.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesLineRules.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/SalesEditorPrivate.h"

// The quantity rules of a line: the ordered, delivered and invoiced
// quantities in units of measure, base units and packages kept in step,
// the unit of measure change, billing by dimensions and the variant
// selector.
namespace talvo::sales {

using dataset::DataSetState;
using namespace controller;

namespace {

// The variant selector: key [Producto, Atributo1, Atributo2, Atributo3,
// Cantidad], result one [Producto, Atributo1, Atributo2, Atributo3,
// Cantidad] per variant, in the selector's order.
const char kVariantSelector[] = "TkvPR002VU";

Currency fromDouble4(double value)
{
    return Currency::fromDouble(value).roundHalfAwayFromZero(4);
}

} // namespace

bool TpcSalesEditor::autofill() const
{
    // m_toDeliver tests false when the document has no quantities to deliver, so callers may write
    // its fields once this returns true.
    return m_toDeliver && m_env.Settings.PedidosVentasAutoRellenarCantEnviar;
}

// On a credit document a positive quantity is stored negative; storing it
// runs the field's rule again on the negative value, so the caller stops.
bool TpcSalesEditor::creditSign(dataset::Field &field)
{
    // Zero and negative values pass untouched, which ends the recursion: 5 is stored as -5, the
    // nested run of the rule sees -5, gets false here and does the work, and the outer run gets
    // true and returns.
    if (!creditDocument() || field.AsCurrency() <= Currency())
        return false;
    field.setAsCurrency(-field.AsCurrency());
    return true;
}

void TpcSalesEditor::intrastatQuantities()
{
    // What leaves the warehouse: the quantities to deliver of an order, the
    // quantities of a delivery note.
    TfwBCDField *quantity = m_toDeliver ? m_toDeliver.Cantidad : Lin->Cantidad;
    const Currency units = ValueOf(m_toDeliver ? m_toDeliver.Unidades : Lin->Unidades);
    Lin->IntrastatMasaNeta->setAsFloat(quantity->AsFloat());
    // The supplementary units are filled only when they differ from the quantity: 10 units against
    // a quantity of 2.5 store 10, while 10 against 10 store 0.
    Lin->IntrastatUnidadSuplementaria->setAsFloat(units != ValueOf(quantity) ? units.toDouble() : 0);
}

// Works the quantity back from the rounded price of one piece, so that quantity times net price
// gives units times that piece price. With a measure of 0.333, a net price of 12.55, two decimals
// and 10 units, the piece is 4.18, the total 41.80 and the quantity 41.80 / 12.55 = 3.3307; a bare
// 3.33 would bill 41.79.
Currency TpcSalesEditor::BillingQuantity(Currency units, double measure) const
{
    if (units == Currency())
        return Currency();
    const Currency net = ApplyDiscountChainRounded(4,
        {ValueOf(Lin->DtoLinea1), ValueOf(Lin->DtoLinea2), ValueOf(Lin->DtoLinea3), ValueOf(Lin->DtoCantidad),
            ValueOf(Lin->DtoCliente)},
        ValueOf(Lin->PrecioVenta), Currency());
    // Without a net price there is nothing to divide by, so the plain measure is billed.
    if (net == Currency())
        return fromDouble4(measure * units.toDouble());
    // One rounding, straight to the document's decimals: going through four
    // decimals first would carry x.xx495 up to the next cent.
    const Currency piece = Currency::fromDouble(RoundFloat(Cab->Decimals(), measure * net.toDouble()));
    const double quantity = units.toDouble() * piece.toDouble() / net.toDouble();
    return Currency::parse(QString::number(quantity, 'f', 4));
}

// Turns the line's measures into the quantity to bill. The trigger tells who asked: the units to
// deliver change just the delivered and invoiced quantities, while another field recalculates the
// ordered quantity and carries it over to the rest. The guard keeps the writes below from starting
// the unit and quantity rules or entering here again.
void TpcSalesEditor::ApplyDimensions(const dataset::Field *trigger)
{
    const int billing = Lin->FacturacionPor->AsInteger();
    if (Guarded(TSalesGuard::AplicandoDimensiones) || billing == 0 || !LineHasProduct(*Lin))
        return;
    const TSalesGuardScope applying(*this, TSalesGuard::AplicandoDimensiones);
    const QString code = Lin->Producto->AsString();
    // Productos() may still stand on the product of another line; it is selected again only when
    // the code differs, ignoring case.
    if (Productos()->Codigo->AsString().compare(code, Qt::CaseInsensitive) != 0)
        selectOrRaise(*Productos(), m_env.Company, code);
    const TdcProductos &product = *Productos();
    TfwCalculoMultiplesCristal &calc = *CalculoCristal();
    calc.Ancho = Lin->MedidaAncho->AsFloat();
    calc.Alto = Lin->MedidaAlto->AsFloat();
    calc.MultiploAncho = product.MultiploAncho->AsFloat();
    calc.MultiploAlto = product.MultiploAlto->AsFloat();
    calc.MinimoAFacturar = product.MinimoAFacturar->AsFloat();
    calc.Grosor = product.Grosor->AsFloat();
    calc.CantosAncho = Lin->ManufacturaAncho->AsInteger();
    calc.CantosAlto = Lin->ManufacturaAlto->AsInteger();

    const bool toDeliver = m_toDeliver && trigger == m_toDeliver.Unidades;
    const Currency units = ValueOf(toDeliver ? m_toDeliver.Unidades : Lin->Unidades);
    Currency quantity;
    double weight = 0;
    switch (billing) {
    case 2: // "m. Lineales"
        quantity = BillingQuantity(units, calc.MetrosLineales());
        break;
    case 1: { // "m2"
        const double surface = calc.Superficie();
        quantity = ValueOf(Lin->PrecioVenta) != Currency() ? BillingQuantity(units, surface)
                                                           : fromDouble4(surface * units.toDouble());
        weight = surface * calc.Grosor * 2.5;
        break;
    }
    default: // 3 "Kg"
        break;
    }
    if (toDeliver) {
        // The delivered quantity is stored before the invoiced one, here and in the other branch.
        // The check on CantAFacturar stays active under this guard and would otherwise compare
        // with the old figure: going from 2 to 3 in the opposite order can raise.
        m_toDeliver.Cantidad->setAsCurrency(quantity);
        Lin->CantAFacturar->setAsCurrency(quantity);
    } else {
        Lin->Cantidad->setAsCurrency(quantity);
        if (m_toDeliver)
            m_toDeliver.Cantidad->setValue(Lin->Cantidad->Value());
        Lin->CantAFacturar->setValue(Lin->Cantidad->Value());
        if (m_toDeliver)
            m_toDeliver.Unidades->setAsCurrency(units);
    }
    // Storing the weight starts energySurcharge, so IPV is already up to date when the line is
    // recalculated below.
    Lin->PesoBruto->setAsFloat(weight);
    Lin->CalculateSurcharge(*Cab);
    // The rule of CantAFacturar does not recalculate while AplicandoDimensiones is held, so it is
    // done once here, after all the fields are set.
    RecalculateLine();
}

// ---- field rules

void TpcSalesEditor::installLineQuantityRules()
{
    // The handlers capture just the editor and look up Lin and m_toDeliver each time they run, so
    // the editor must live as long as the fields can call them.
    TdcSalesLine &lin = *Lin;
    const TSalesQuantitiesToDeliver toDeliver = m_toDeliver;

    QList<dataset::Field *> linked {lin.Cantidad, lin.Unidades};
    if (toDeliver)
        linked << toDeliver.Cantidad;
    for (dataset::Field *field : linked)
        field->OnValidate = [this](dataset::Field &) { CheckProductionOrderLink(false); };

    // CambiandoCantidad is not among the guards tested here. packagesChanged holds it and relies
    // on this rule running when it writes Cantidad; testing it too would leave the price and the
    // Intrastat figures behind.
    lin.Cantidad->OnChange = [this](dataset::Field &field) {
        if (Guarded(TSalesGuard::CambiandoUnidades) || Guarded(TSalesGuard::AplicandoDimensiones))
            return;
        if (creditSign(field))
            return;
        const TSalesGuardScope changing(*this, TSalesGuard::CambiandoCantidad);
        {
            // A discount granted for the old quantity does not carry over. It is zeroed before the
            // pricing below, so a discount that ApplyPriceAndDiscounts stores is not wiped
            // afterwards.
            const TSalesGuardScope cancelling(*this, TSalesGuard::AnulandoDtoCantidad);
            Lin->DtoCantidad->setAsCurrency(Currency());
        }
        // A product with scaled tariffs is priced again for the quantity.
        if (LineHasProduct(*Lin) && BuscarPrecioYDtos()->HasScaledTariffs(Lin->Producto->AsString()))
            ApplyPriceAndDiscounts();
        // The rules of the quantities to deliver are silent while CambiandoCantidad is held, so
        // their units and packages have to be copied by hand further down.
        if (autofill())
            m_toDeliver.Cantidad->setValue(field.Value());
        // Below 1 the line is not billed by dimensions and its units follow from the quantity.
        // Otherwise the units count pieces, and a quantity typed by hand leaves them alone.
        if (Lin->FacturacionPor->AsInteger() < 1) {
            Lin->Unidades->setAsCurrency(Lin->UnidadesFromCantidad());
            Lin->Envases->setAsFloat(CalcEnvasesFromUnidades(
                ValueOf(Lin->Unidades), Lin->Envases->AsFloat(), Lin->CantPorEnvase->AsFloat()));
            if (autofill()) {
                m_toDeliver.Unidades->setValue(Lin->Unidades->Value());
                m_toDeliver.Envases->setValue(Lin->Envases->Value());
            }
            Lin->CalculateSurcharge(*Cab);
        }
        // The check against the delivered quantity is skipped under CambiandoCantidad. An order
        // without autofill needs that, because its quantity to deliver may still be lower than the
        // new quantity. The write comes after units and price, as it recalculates the line.
        Lin->CantAFacturar->setValue(field.Value());
        intrastatQuantities();
    };

    lin.Unidades->OnChange = [this](dataset::Field &field) {
        if (Guarded(TSalesGuard::CambiandoUnidades) || Guarded(TSalesGuard::CambiandoCantidad)
            || Guarded(TSalesGuard::AplicandoDimensiones))
            return;
        if (creditSign(field))
            return;
        const TSalesGuardScope changing(*this, TSalesGuard::CambiandoUnidades);
        if (Lin->FacturacionPor->AsInteger() < 1) {
            Lin->Cantidad->setAsCurrency(Lin->CantidadFromUnidades());
            // CambiandoUnidades does not silence the packages rule, which would write units and
            // quantity back, hence the quiet write.
            setEnvasesQuietly(false);
            // An order without autofill takes neither branch: what it delivers and invoices stays
            // as it was.
            if (autofill()) {
                m_toDeliver.Cantidad->setAsCurrency(Lin->CantidadFromUnidades());
                Lin->CantAFacturar->setValue(Lin->Cantidad->Value());
                // The write to m_toDeliver.Cantidad above runs that field's own rule, which
                // derives units from the quantity. Storing the typed units after it makes them the
                // final value.
                m_toDeliver.Unidades->setValue(field.Value());
                setEnvasesQuietly(true, Lin->Envases->AsFloat());
            } else if (!m_toDeliver) {
                // A delivery note invoices what it delivers.
                Lin->CantAFacturar->setValue(Lin->Cantidad->Value());
                Lin->CalculateSurcharge(*Cab);
            }
        } else {
            ApplyDimensions(Lin->Unidades);
        }
        intrastatQuantities();
    };

    lin.Envases->OnChange = [this](dataset::Field &) {
        if (!Guarded(TSalesGuard::CambiandoCantidad))
            packagesChanged();
    };
    if (toDeliver)
        installToDeliverRules();
    lin.CantPorEnvase->OnValidate = [this](dataset::Field &field) {
        if (field.AsFloat() < 0)
            RaiseFieldError(&field, QStringLiteral("Valor Incorrecto"), Lin->Producto);
    };
    lin.CantPorEnvase->OnChange = [this](dataset::Field &) {
        // The packages rule, with its own silencing.
        if (!Guarded(TSalesGuard::AplicandoProducto) && !Guarded(TSalesGuard::CambiandoCantidad))
            packagesChanged();
    };

    // Applies to changes made outside these two guards, since inside them the delivered and
    // invoiced quantities are halfway through an update. With 5 to deliver, invoicing 5 passes and
    // 6 raises.
    lin.CantAFacturar->OnValidate = [this](dataset::Field &field) {
        if (Guarded(TSalesGuard::CambiandoCantidad) || Guarded(TSalesGuard::CambiandoCantAEnviar))
            return;
        // What is invoiced cannot pass what is delivered.
        TfwBCDField *delivered = m_toDeliver ? m_toDeliver.Cantidad : Lin->Cantidad;
        if (field.AsCurrency() > ValueOf(delivered))
            RaiseStop(QStringLiteral("La ") + field.DisplayLabel() + QStringLiteral(" no puede ser superior a ")
                + delivered->DisplayLabel() + QStringLiteral(": ") + delivered->AsString() + QStringLiteral("."));
    };
    lin.CantAFacturar->OnChange = [this](dataset::Field &) {
        if (!Guarded(TSalesGuard::AplicandoDimensiones))
            RecalculateLine();
    };
    lin.Importe->OnChange = [this](dataset::Field &field) {
        Lin->IntrastatImporteFacturado->setValue(field.Value());
        Lin->IntrastatValorEstadistico->setValue(field.Value());
    };

    lin.UnidadMedida->OnChange = [this](dataset::Field &) { changeUnitOfMeasure(); };

    // None of these fields is m_toDeliver.Unidades, so a change in them recalculates the ordered
    // quantity and what follows from it.
    const QList<dataset::Field *> dimensions
        = {lin.FacturacionPor, lin.MedidaAncho, lin.MedidaAlto, lin.ManufacturaAncho, lin.ManufacturaAlto};
    for (dataset::Field *field : dimensions) {
        field->OnValidate = [this](dataset::Field &) { checkDimensions(); };
        field->OnChange = [this](dataset::Field &changed) { ApplyDimensions(&changed); };
    }
    lin.PesoBruto->OnChange = [this](dataset::Field &) { energySurcharge(); };

    QList<dataset::Field *> variants {lin.Cantidad, lin.Unidades};
    if (toDeliver)
        variants << toDeliver.Cantidad << toDeliver.Unidades;
    for (dataset::Field *field : variants)
        FieldAnnexOf(field)->OnButtonClick = [this](TfwFieldAnnex &) { chooseVariants(); };
}

// The rules of the quantities to deliver of a quote or order line.
void TpcSalesEditor::installToDeliverRules()
{
    const TSalesQuantitiesToDeliver toDeliver = m_toDeliver;
    // Changes what is delivered now and leaves the ordered quantity alone. CambiandoUnidades and
    // CambiandoCantAEnviar are not tested, so this rule does run when the units rule or the
    // packages to deliver write the field.
    toDeliver.Cantidad->OnChange = [this](dataset::Field &field) {
        if (Guarded(TSalesGuard::CambiandoCantidad) || Guarded(TSalesGuard::AplicandoDimensiones)
            || Guarded(TSalesGuard::CambiandoUnidadesAEnviar))
            return;
        if (creditSign(field))
            return;
        const TSalesGuardScope changing(*this, TSalesGuard::CambiandoCantAEnviar);
        // The units go first because the packages below are derived from them. A null
        // CantPorEnvase counts as 0.
        m_toDeliver.Unidades->setAsCurrency(CalcUnidadesFromCantidad(Lin->UnidadMedida->AsString(),
            ValueOf(m_toDeliver.Unidades), ValueOf(m_toDeliver.Cantidad), ValueOf(Lin->CantPorUnidadMedida),
            Lin->CantPorEnvase->IsNull() ? 0 : Lin->CantPorEnvase->AsFloat()));
        Lin->CantAFacturar->setValue(field.Value());
        m_toDeliver.Envases->setAsFloat(CalcEnvasesFromUnidades(
            ValueOf(m_toDeliver.Unidades), Lin->Envases->AsFloat(), Lin->CantPorEnvase->AsFloat()));
        Lin->CalculateSurcharge(*Cab);
        intrastatQuantities();
    };

    toDeliver.Unidades->OnChange = [this](dataset::Field &field) {
        // The rules here that write these units each hold one of these guards, so what gets past
        // is a direct entry. A new rule that writes them needs its guard in this list.
        for (TSalesGuard guard :
            {TSalesGuard::CambiandoUnidades, TSalesGuard::CambiandoCantidad, TSalesGuard::AplicandoDimensiones,
                TSalesGuard::CambiandoCantAEnviar, TSalesGuard::CambiandoUnidadesAEnviar}) {
            if (Guarded(guard))
                return;
        }
        const TSalesGuardScope changing(*this, TSalesGuard::CambiandoUnidadesAEnviar);
        if (Lin->FacturacionPor->AsInteger() < 1) {
            // No units to deliver leave the ordered quantity to deliver.
            m_toDeliver.Cantidad->setAsCurrency(CalcCantidadFromUnidades(Lin->UnidadMedida->AsString(),
                ValueOf(m_toDeliver.Unidades), ValueOf(Lin->Cantidad), ValueOf(Lin->CantPorUnidadMedida)));
            // Checked against the quantity to deliver stored just above, so the two writes cannot
            // be swapped.
            Lin->CantAFacturar->setValue(m_toDeliver.Cantidad->Value());
            setEnvasesQuietly(true,
                CalcEnvasesFromUnidades(
                    ValueOf(m_toDeliver.Unidades), Lin->Envases->AsFloat(), Lin->CantPorEnvase->AsFloat()));
        } else {
            // The field passed is m_toDeliver.Unidades itself, which makes ApplyDimensions leave
            // the ordered quantity alone.
            ApplyDimensions(&field);
        }
        Lin->CalculateSurcharge(*Cab);
        intrastatQuantities();
    };

    toDeliver.Envases->OnChange = [this](dataset::Field &) {
        if (Guarded(TSalesGuard::CambiandoCantidad) || Guarded(TSalesGuard::CambiandoCantAEnviar))
            return;
        const TSalesGuardScope changing(*this, TSalesGuard::CambiandoCantAEnviar);
        m_toDeliver.Unidades->setAsCurrency(CalcUnidadesFromEnvases(
            ValueOf(m_toDeliver.Unidades), m_toDeliver.Envases->AsFloat(), Lin->CantPorEnvase->AsFloat()));
        // The quantity takes the base units as they are. Its rule is not silenced by
        // CambiandoCantAEnviar, so it runs here and brings the surcharge and the Intrastat figures
        // up to date.
        m_toDeliver.Cantidad->setValue(m_toDeliver.Unidades->Value());
        Lin->CantAFacturar->setValue(m_toDeliver.Cantidad->Value());
    };
}

// Packages derived inside a rule are written without their own rule: it
// would count base units as the quantity.
void TpcSalesEditor::setEnvasesQuietly(bool toDeliver, double packages)
{
    // The packages argument counts only for the quantities to deliver; the line's own packages are
    // derived below from its units. Each branch holds a guard that the rule of the field it writes
    // tests.
    if (toDeliver) {
        const TSalesGuardScope quiet(*this, TSalesGuard::CambiandoCantAEnviar);
        m_toDeliver.Envases->setAsFloat(packages);
        return;
    }
    const TSalesGuardScope quiet(*this, TSalesGuard::CambiandoCantidad);
    Lin->Envases->setAsFloat(
        CalcEnvasesFromUnidades(ValueOf(Lin->Unidades), Lin->Envases->AsFloat(), Lin->CantPorEnvase->AsFloat()));
}

// Works out base units from the packages and gives the quantity the same figure: 36 base units
// make a quantity of 36. CambiandoCantidad silences the rules of Envases and Unidades, while the
// write to Cantidad runs its full rule, pricing included.
void TpcSalesEditor::packagesChanged()
{
    const TSalesGuardScope changing(*this, TSalesGuard::CambiandoCantidad);
    Lin->Unidades->setAsCurrency(
        CalcUnidadesFromEnvases(ValueOf(Lin->Unidades), Lin->Envases->AsFloat(), Lin->CantPorEnvase->AsFloat()));
    Lin->Cantidad->setValue(Lin->Unidades->Value());
    if (autofill() || !m_toDeliver) {
        if (m_toDeliver)
            m_toDeliver.Cantidad->setValue(Lin->Cantidad->Value());
        Lin->CantAFacturar->setValue(Lin->Cantidad->Value());
    }
}

// Refuses measures that the billing mode does not use: all four must be 0 without billing by
// dimensions, and the two Manufactura fields must be 0 in mode 1. FacturacionPor runs this check
// too, so a line with a width of 1.2 cannot go back to mode 0 until the width is cleared.
void TpcSalesEditor::checkDimensions()
{
    const int billing = Lin->FacturacionPor->AsInteger();
    QList<dataset::Field *> zero;
    if (billing == 0)
        zero = {Lin->MedidaAncho, Lin->MedidaAlto, Lin->ManufacturaAncho, Lin->ManufacturaAlto};
    else if (billing == 1)
        zero = {Lin->ManufacturaAncho, Lin->ManufacturaAlto};
    for (dataset::Field *field : zero) {
        if (field->AsFloat() != 0)
            RaiseFieldError(field, QStringLiteral("Valor Incorrecto"), Lin->Linea);
    }
}

void TpcSalesEditor::changeUnitOfMeasure()
{
    // A product being applied sets its unit and factors itself.
    if (Guarded(TSalesGuard::AplicandoProducto))
        return;
    // The factor in force before the change: the package size, failing that the factor of the
    // unit, or 0 with neither. It is read before ProductChanged, like the units, because that call
    // can replace them.
    Currency oldFactor;
    if (Lin->CantPorEnvase->AsFloat() != 0)
        oldFactor = fromDouble4(Lin->CantPorEnvase->AsFloat());
    else if (ValueOf(Lin->CantPorUnidadMedida) != Currency())
        oldFactor = ValueOf(Lin->CantPorUnidadMedida);
    const Currency units = ValueOf(Lin->Unidades);
    ProductChanged();
    const double perPackage = Lin->CantPorEnvase->AsFloat();
    const Currency perUnit = ValueOf(Lin->CantPorUnidadMedida);
    // With 24 base units, a new package size of 12 gives 2 packages, and a new unit factor of 6
    // gives a quantity of 4. When neither differs from the old factor, the quantity is the 24
    // units. Whichever field is written, its own rule brings the other figures along.
    if (perPackage != 0 && fromDouble4(perPackage) != oldFactor)
        Lin->Envases->setAsFloat(units.toDouble() / perPackage);
    else if (perUnit != Currency() && perUnit != oldFactor)
        Lin->Cantidad->setAsCurrency(fromDouble4(units.toDouble() / perUnit.toDouble()));
    else
        Lin->Cantidad->setAsCurrency(units);
}

// Sets IPV to the header's rate times the gross weight, to two decimals: 0.04 by 30.2 gives 1.21.
// A line billed by dimensions is always written, with 0 when the product carries no surcharge or
// the price is 0, so an old amount does not survive. Other lines keep their IPV.
void TpcSalesEditor::energySurcharge()
{
    if (Lin->FacturacionPor->AsInteger() <= 0)
        return;
    const QString code = Lin->Producto->AsString();
    if (Productos()->Codigo->AsString().compare(code, Qt::CaseInsensitive) != 0)
        selectOrRaise(*Productos(), m_env.Company, code);
    Currency surcharge;
    if (Productos()->RecargoEnergetico->AsInteger() == 1 && ValueOf(Lin->PrecioVenta) != Currency())
        surcharge = Currency::fromDouble(RoundFloat(2, Cab->RecargoEnergetico->AsFloat() * Lin->PesoBruto->AsFloat()));
    Lin->IPV->setAsCurrency(surcharge);
}

void TpcSalesEditor::chooseVariants()
{
    if (!LineHasProduct(*Lin))
        return;
    const QString code = Lin->Producto->AsString();
    if (Productos()->Codigo->AsString().compare(code, Qt::CaseInsensitive) != 0)
        selectOrRaise(*Productos(), m_env.Company, code);
    if (Productos()->DimVariantes->AsInteger() < 1) {
        // The product's stock window instead.
        OpenModuleWindow(QStringLiteral("TkvPR032"), code, true);
        return;
    }
    dataset::DataSet *lines = Lin->DataSet();
    const bool inserting = Lin->State() == DataSetState::Insert;
    // Further variants are appended at the end of the lines, so starting from a line in the middle
    // would separate them from the first one.
    if (!inserting && lines->RecNo() != lines->RecordCount()) {
        Tell(m_ask,
            QStringLiteral("Solo es posible seleccionar Variantes si la línea es nueva o es la última de la lista"));
        return;
    }
    TfwHourglass hourglass;
    if (Lin->State() == DataSetState::Browse)
        Lin->Edit();
    const QList<TVariantChoice> rows = ReadVariantSelectorAnswer(OpenModuleWindow(QString::fromLatin1(kVariantSelector),
        VariantSelectorKey(
            code, Lin->Atributo1->Value(), Lin->Atributo2->Value(), Lin->Atributo3->Value(), Lin->Cantidad->Value()),
        true));
    int added = 0;
    // The first row fills the current line and each later one the line appended before it. With
    // three rows, three lines are filled and a fourth is left open. An empty answer changes no
    // quantity or attribute.
    for (const TVariantChoice &row : rows) {
        // The product is written only when it differs, as on an appended line. It goes before the
        // quantity because the rule of Cantidad looks up the tariffs of the line's product.
        if (Lin->Producto->AsString().compare(row.Producto, Qt::CaseInsensitive) != 0)
            Lin->Producto->setAsString(row.Producto);
        Lin->Atributo1->setValue(row.Atributo1);
        Lin->Atributo2->setValue(row.Atributo2);
        Lin->Atributo3->setValue(row.Atributo3);
        Lin->Cantidad->setAsCurrency(row.Cantidad);
        Lin->Append();
        ++added;
    }
    // The lines grid takes the focus at its first column.
    if (added > 0 && Card)
        Card->SelectFirstLineColumn(true);
}

} // namespace talvo::sales
