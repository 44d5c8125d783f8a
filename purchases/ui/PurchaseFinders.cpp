/*
 * Builds the search windows of four kinds of purchase document from one class, whose kind selects
 * the table, view, card and header component. The constructor hands that description to
 * TfwDocumentFind, and mfOnCreate then adds the totals' columns where the kind has them.
 * BuildQuery sets up the joins of a run: the totals first, then whatever AddJoins contributes,
 * which is where TkvPV201L brings in the order lines.
 */
#include "purchases/ui/PurchaseFinders.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/dmDocumentosCompras.h"
#include "purchases/dmFacturasCompras.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

namespace {

// The same name prefixes the view's columns and the expressions in mfOnCreate, so all of them must
// change together.
const QString kTotals = QStringLiteral("TOTALES");

// Caption, card and standard view (columns, then filters) of each kind.
TfwDocumentFindKind purchaseFinderKind(TPurchaseFinderKind kind)
{
    TfwDocumentFindKind k;
    k.table = PurchaseFinderTable(kind);
    k.tipoDoc = PurchaseFinderDocumentKind(kind);
    switch (kind) {
    case TPurchaseFinderKind::Quote:
    case TPurchaseFinderKind::Order:
        k.caption = kind == TPurchaseFinderKind::Quote ? QStringLiteral("Buscar Presupuestos")
                                                       : QStringLiteral("Buscar Pedidos Compras");
        k.cardClass = kind == TPurchaseFinderKind::Quote ? QStringLiteral("TkvPV102") : QStringLiteral("TkvPV202");
        k.columns = {"Fecha", "Numero", "ComProveedor", "ComNombre", "Estado", "TOTALES.SumaImportes", "TOTALES.Lineas",
            "Comentario"};
        k.filters = {"ComNombre", "ComProveedor", "Fecha", "Estado", "Numero"};
        return k;
    case TPurchaseFinderKind::DeliveryNote:
        k.caption = QStringLiteral("Buscar Albaranes Compras");
        k.cardClass = QStringLiteral("TkvPV302");
        k.columns = {"Fecha", "Numero", "ComProveedor", "ComNombre", "Estado", "ProvAlbaran", "TOTALES.SumaImportes",
            "TOTALES.Lineas", "Comentario"};
        k.filters = {"Numero", "ComProveedor", "ComNombre", "ProvAlbaran", "Fecha", "Estado"};
        return k;
    case TPurchaseFinderKind::Invoice:
        // Leaving the switch instead of returning gives every path a result: a value outside the
        // enumerators is described as an invoice too.
        break;
    }
    k.caption = QStringLiteral("Buscar Facturas Compras");
    k.cardClass = QStringLiteral("TkvPV402");
    // Invoices alone replace the default date field, and they show their own TotalFactura instead
    // of joined totals.
    k.dateField = QStringLiteral("FechaFra");
    k.columns = {"FechaFra", "Proveedor", "Nombre", "FraProveedor", "Estado", "TotalFactura"};
    k.filters = {"FechaFra", "Numero", "Proveedor", "Nombre", "FraProveedor", "Estado", "TotalFactura"};
    return k;
}

} // namespace

TkvPurchaseFinder::TkvPurchaseFinder(TPurchaseFinderKind kind, QWidget *owner, bool embedded, QObject *master)
    : TfwDocumentFind(purchaseFinderKind(kind), owner, embedded, master)
    , m_kind(kind)
{
}

TfwDataComponent *TkvPurchaseFinder::CreateHeaders()
{
    const QString table = DocumentKind().table;
    switch (m_kind) {
    case TPurchaseFinderKind::Quote:
    case TPurchaseFinderKind::Order: {
        auto *headers
            = TfwDataComponent::Create<TdcDocumentosComprasCab>(this, table, SessionConnection, SessionContext());
        // Quotes and orders share one component class, so the document kind set here is what tells
        // them apart.
        headers->SetTipoDoc(PurchaseFinderDocumentKind(m_kind));
        return headers;
    }
    case TPurchaseFinderKind::DeliveryNote:
        return TfwDataComponent::Create<TdcAlbaranesComprasCab>(this, table, SessionConnection, SessionContext());
    case TPurchaseFinderKind::Invoice:
        break;
    }
    return TfwDataComponent::Create<TdcFacturasCompras>(this, table, SessionConnection, SessionContext());
}

void TkvPurchaseFinder::mfOnCreate()
{
    TfwDocumentFind::mfOnCreate();
    // The invoice view names no TOTALES column, so there is nothing to add.
    if (m_kind == TPurchaseFinderKind::Invoice)
        return;
    // The totals' columns come from the joined table, titled here.
    TfwQueryCols &calculated = DesignMaker()->CalculatedCols();
    calculated
        .AddExpression(QStringLiteral("SumaImportes"), QStringLiteral("TOTALES.SumaImportes"),
            QStringLiteral("Suma Importes"), FilterFieldType::Currency, kvRegistroEmpresaActiva().FmtMoneda)
        ->TableName
        = kTotals;
    calculated
        .AddExpression(QStringLiteral("Lineas"), QStringLiteral("TOTALES.Lineas"), QStringLiteral("Nº de Líneas"),
            FilterFieldType::Integer)
        ->TableName
        = kTotals;
}

void TkvPurchaseFinder::BuildQuery()
{
    // Typed text reaches the statement as literals only; presets and the
    // sheet's values go through the filter parser.
    BuildStandardQuery(
        DocumentKind().table, QStringLiteral("Numero"), PurchaseSimpleSearchCondition(m_kind, GetSearchText()), [this] {
            AddDocumentKindFilter();
            TfwQueryMaker *run = RunMaker();
            run->Joins().Clear();
            const QString table = DocumentKind().table;
            // The text is either the bare table name or that name, one separator and the join.
            // Skipping size + 1 characters leaves the join alone: with a 20-character name,
            // mid(21) drops the name and the separator.
            const QString from = PurchaseFinderFrom(m_kind, run->CompanyNumber);
            // The totals join is written straight after the headers' table.
            if (from != table)
                run->Joins().AddSQLDirect(from.mid(table.size() + 1))->LeftTable = table;
            // Subclass joins follow the totals' join, and must be added here because the list was
            // cleared above.
            AddJoins();
        });
}

void TkvPV201L::mfOnCreate()
{
    TkvPV201::mfOnCreate();
    m_lines = TfwDataComponent::Create<TdcDocumentosComprasLin>(
        this, QStringLiteral("DocumentosComprasLin"), SessionConnection, SessionContext());
    // The lines are a source of both makers, so that filters can be designed on their fields and
    // also resolved when the query runs.
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(m_lines);
    // The join with the lines repeats an order per matching line: three matches would give three
    // equal rows, which Distinct folds into one. This holds only while no line field is among the
    // selected columns.
    RunMaker()->Distinct = true;
}

void TkvPV201L::AddJoins()
{
    // Numero alone would also pair an order with lines of another document kind that has the same
    // number. The left join keeps orders without lines, unless a filter on a line field drops
    // them.
    RunMaker()->Joins().Add(DocumentKind().table, QStringLiteral("TipoDoc;Numero"),
        QStringLiteral("DocumentosComprasLin"), QStringLiteral("TipoDoc;Numero"), jtLeft);
}

} // namespace talvo::purchases
