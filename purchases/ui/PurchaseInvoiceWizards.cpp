/*
 * Gives the purchase invoice wizards a common query cycle. PreparePurchaseInvoiceWizard must come
 * first, as it sets both connections and the default view; BuildPurchaseInvoiceQuery then derives
 * the run query from that view and opens it, and SelectedPurchaseInvoices reads the ticked rows
 * back from the open result.
 */
#include "purchases/ui/PurchaseInvoiceWizards.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/queries/fwModuleQueryWizard.h"

namespace talvo::purchases {

namespace {

const QString kPV412Invoices = QStringLiteral("FacturasCompras");

} // namespace

// Must return the same text as kPV412Invoices, the alias under which the invoices are registered
// in both makers.
QString PurchaseInvoicesAlias()
{
    return QStringLiteral("FacturasCompras");
}

// The ticked rows' invoice numbers, in the order they were ticked.
QStringList SelectedPurchaseInvoices(TfwModuleQueryWizard &wizard)
{
    QStringList numbers;
    TfwQuery *q = wizard.RunMaker()->GetQuery();
    // Before the first run there is no open query, and the list is simply empty.
    if (!q || !q->Active())
        return numbers;
    for (int i = 0; i < wizard.Selection()->Count(); ++i) {
        q->GotoBookmark(dataset::Bookmark::fromText(wizard.Selection()->Items(i)));
        numbers << q->FieldByName(QStringLiteral("Numero"))->AsString();
    }
    return numbers;
}

// The invoice finders' common view until the user designs one.
void PreparePurchaseInvoiceWizard(TfwModuleQueryWizard &wizard, TfwDataComponent *invoices, TfwConnection *connection)
{
    TfwQueryMaker *design = wizard.DesignMaker();
    design->Sources().Add(invoices, kPV412Invoices);
    design->SetConnection(connection);
    wizard.RunMaker()->SetConnection(connection);
    // Columns decide for the whole view: a design with columns but no filters gets no default
    // filters either.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "FechaFra", "FraProveedor", "Proveedor", "Nombre", "TotalFactura", "Estado"})
            design->Cols().Add(kPV412Invoices, QString::fromLatin1(f));
        for (const char *f : {"Numero", "FechaFra", "Serie", "Proveedor"})
            design->Filters().Add(kPV412Invoices, QString::fromLatin1(f));
        design->Order().Add(kPV412Invoices, QStringLiteral("Numero"));
    }
}

// The run query: the view with the state condition, and the invoice number.
void BuildPurchaseInvoiceQuery(TfwModuleQueryWizard &wizard, TfwDataComponent *invoices, const QString &estado)
{
    TfwQueryMaker *run = wizard.RunMaker();
    run->Close();
    run->Clear();
    run->Sources().Add(invoices, kPV412Invoices);
    run->Filters().AddCopiesOf(wizard.DesignMaker()->Filters());
    // The condition goes into the run query only, so the user's design never stores it.
    run->Filters().Add(kPV412Invoices, QStringLiteral("Estado"))->Expression = estado;
    run->Cols().AddFieldsOf(wizard.DesignMaker()->Cols());
    // SelectedPurchaseInvoices reads this field by name, so it must be in the result even when the
    // user's view leaves it out.
    if (!run->Cols().Find(kPV412Invoices, QStringLiteral("Numero")))
        run->Cols().Add(kPV412Invoices, QStringLiteral("Numero"));
    run->Order().AddCopiesOf(wizard.DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(invoices);
    run->Prepare();
    run->Open();
}

} // namespace talvo::purchases
