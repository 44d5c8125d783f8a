/*
 * Carries out the counter sale's commands on a delivery-note controller, whose header and line
 * datasets hold the state, so these functions keep none between calls. A sale is continued or
 * started, its lines are completed as columns are left, and cash checks the lines and the header's
 * Estado before the controller takes over. The rest supplies the card layout, the panel width, the
 * cash window classes and a lookup from invoice number to note.
 */
#include "pos/CounterSale.h"

#include <QStringList>
#include <algorithm>

#include "documents/DocumentCardParts.h"
#include "documents/DocumentLines.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranesVentas.h"

namespace talvo::pos {

using dataset::DataSetState;
using documents::ValueOf;
using sales::TpcEdicionAlbaranesVentas;

namespace {

constexpr int kEdicion = 0;
constexpr int kFacturado = 2;

bool blank(const dataset::Field *field)
{
    return field->AsString().trimmed().isEmpty();
}

// Focus and grid moves belong to the screen: a card that cannot make them
// loses nothing of the sale.
template<class Step> void ignoringScreenErrors(Step step)
{
    // Swallows only exceptions derived from std::exception; anything else still reaches the
    // caller.
    try {
        step();
    } catch (const std::exception &) {
    }
}

} // namespace

TfwCardLayoutDescription CounterSaleCardLayout()
{
    using documents::CardField;
    TfwCardLayoutDescription d;
    d.Groups = {{QStringLiteral("Venta"),
                    {{CardField("Serie")}, {CardField("Numero", 12)}, {CardField("Fecha")}, {CardField("Estado")},
                        {CardField("Vendedor", 10)}, {CardField("NumFactura", 12)}}},
        {QStringLiteral("Cliente"),
            {{CardField("VenCliente", 7)}, {CardField("VenNombre", 28)}, {CardField("NIF", 12)},
                {CardField("VenDirec1", 25)}, {CardField("VenPoblacion", 18)}}},
        documents::ControllerTotalsCardGroup("TotalAlbaranConIVA")};
    d.Lines = documents::DocumentLineColumns("PrecioVenta");
    documents::AddHiddenKeyColumns(d.Lines, {"Numero", "Linea"});
    return d;
}

// Raises a stored width below the minimum and keeps larger ones: 0 gives 5, 284 stays 284.
int DockPanelButtonsWidth(int stored)
{
    return std::max(stored, kDockPanelButtonsMinimumWidth);
}

QString CashModuleClass(int tag)
{
    static const QStringList classes {QStringLiteral("TkvCX011"), QStringLiteral("TkvCX012"),
        QStringLiteral("TkvCX013"), QStringLiteral("TkvCX021"), QStringLiteral("TkvCX030")};
    // Tags count from 1 and the list from 0, so tag 1 gives TkvCX011 and tag 5 gives TkvCX030. The
    // range test comes first because at() requires a valid index; 0 and 6 give an empty string.
    return tag >= 1 && tag <= classes.size() ? classes.at(tag - 1) : QString();
}

void ContinueOrStartSale(TpcEdicionAlbaranesVentas &controller)
{
    sales::TdcAlbaranesVentasCab *cab = controller.AlbaranesVentasCab;
    // A header still being inserted does not count as stored, so it leads to NewSale even when its
    // Estado is 0.
    const bool stored = cab->Active() && !cab->IsEmpty() && cab->State() != DataSetState::Insert;
    if (stored && cab->Estado->AsInteger() == kEdicion) {
        sales::TdcAlbaranesVentasLin *lin = controller.AlbaranesVentasLin;
        lin->DataSet()->Last();
        lin->OpenAndAppend();
        return;
    }
    controller.NewSale();
}

void LinesColExit(TpcEdicionAlbaranesVentas &controller, const QString &column)
{
    sales::TdcAlbaranesVentasLin *lin = controller.AlbaranesVentasLin;
    if (lin->State() != DataSetState::Insert)
        return;
    documents::IdcDocumentCard *card = controller.Card;
    // In quick mode leaving the quantity finishes the line, but only once price and units are both
    // nonzero; with either at zero the cursor stays on the same line. Both outcomes return here,
    // so the product handling below is not reached.
    if (controller.QuickMode() && column.compare(QLatin1String("Cantidad"), Qt::CaseInsensitive) == 0) {
        if (ValueOf(lin->PrecioVenta) != Currency() && ValueOf(lin->Unidades) != Currency()) {
            lin->Append();
            if (card)
                ignoringScreenErrors([card] { card->SelectFirstLineColumn(true); });
        }
        return;
    }
    if (column.compare(QLatin1String("Producto"), Qt::CaseInsensitive) != 0 || blank(lin->Producto))
        return;
    ignoringScreenErrors([&] {
        // A product sold by a unit of measure without a fixed quantity per
        // unit: one unit, its quantity left to be typed.
        if (!blank(lin->UnidadMedida) && ValueOf(lin->CantPorUnidadMedida) == Currency()
            && ValueOf(lin->Unidades) == Currency() && ValueOf(lin->Cantidad) == Currency()) {
            lin->Unidades->setAsCurrency(Currency::fromInt(1));
            // The units above are written under the rules as they stood; only the quantity write
            // below runs with them suspended. The guard puts back the earlier setting rather than
            // plain false, so a caller's own suspension survives, and it does so even if that
            // write throws.
            const bool suspended = controller.RulesSuspended();
            controller.SetRulesSuspended(true);
            struct Restore {
                TpcEdicionAlbaranesVentas &c;
                bool was;
                ~Restore() { c.SetRulesSuspended(was); }
            } restore {controller, suspended};
            lin->Cantidad->setAsCurrency(Currency());
        }
    });
    // Reached even when the step above failed, since its error was swallowed; the focus still goes
    // to the quantity.
    if (card)
        ignoringScreenErrors([card, lin] { card->FocusField(lin->Cantidad); });
}

void AddProductFromTile(TpcEdicionAlbaranesVentas &controller, const QString &producto, Currency units)
{
    controller.AddProduct(producto, units);
}

void PassThroughCash(TpcEdicionAlbaranesVentas &controller)
{
    sales::TdcAlbaranesVentasLin *lin = controller.AlbaranesVentasLin;
    // Active is tested first, so a closed dataset is reported as having no lines without being
    // asked whether it is empty.
    if (!lin->Active() || lin->IsEmpty())
        RaiseStop(QStringLiteral("Documento sin líneas"));
    // Estado 0 and 1 may go on to cash; 2 and above are refused.
    if (controller.AlbaranesVentasCab->Estado->AsInteger() >= kFacturado)
        RaiseStop(QStringLiteral("Este documento ya esta facturado"));
    controller.PassThroughCash();
}

void PrintSimplifiedInvoice(TpcEdicionAlbaranesVentas &controller)
{
    // An Estado of 2 or more calls the controller directly, because the free function of the same
    // name would refuse it as already invoiced. With 0 or 1 that function is used, so its check
    // for lines still applies.
    if (controller.AlbaranesVentasCab->Estado->AsInteger() > 1)
        controller.PassThroughCash();
    else
        PassThroughCash(controller);
}

QString NoteOfInvoice(TfwConnection &connection, int company, const QString &numFactura)
{
    if (numFactura.trimmed().isEmpty())
        return QString();
    TfwQuery q;
    q.SetDBConnection(&connection);
    // Should several notes share the invoice number, the ordering makes the first row, the one
    // returned, the lowest Numero.
    q.SetSQLText(QStringLiteral("SELECT Numero FROM AlbaranesVentasCab"
                                " WHERE Empresa = :PARAM_EMPRESA AND NumFactura = :PARAM_FACTURA ORDER BY Numero"));
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    q.ParamByName(QStringLiteral("PARAM_FACTURA"))->setValue(numFactura);
    q.Open();
    const QString numero = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("Numero"))->AsString();
    q.Close();
    return numero;
}

} // namespace talvo::pos
