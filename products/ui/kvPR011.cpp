/*
 * Shows a product's figures as a result tree, filtered by product, warehouse, lot and three
 * variant attributes. The filter nodes hold the state: the setters fill them, BuildTree passes
 * them to the explorer and turns its answer into result rows, and OpenDetail reads them again to
 * open the window behind a row. Changing a filter drops the result, so the rows on screen match
 * the filters that OpenDetail will use. The grid's cells are painted here, in an ink chosen from
 * the whole row.
 */
#include "products/ui/kvPR011.h"

#include <QPainter>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/Field.h"
#include "products/ProductExplorer.h"
#include "reports/ui/fwModLRep.h"

namespace talvo {

namespace {

const QString kExplorerCaption = QStringLiteral("Productos: Explorar");
const QString kProductoNode = QStringLiteral("Producto");
const QString kAlmacenNode = QStringLiteral("Almacen");
const QString kLoteNode = QStringLiteral("Lote");
const QString kAtributoNodes[] = {
    QStringLiteral("VariantesAtributo1"), QStringLiteral("VariantesAtributo2"), QStringLiteral("VariantesAtributo3")};

// The filter nodes in the order a key array fills them.
QStringList explorerNodeNames()
{
    // The change handlers and the key array both work from this list, so a new filter node has to
    // be added here as well as to the sheet.
    return {kProductoNode, kAlmacenNode, kLoteNode, kAtributoNodes[0], kAtributoNodes[1], kAtributoNodes[2]};
}

TfwNavigateInk productExplorerInk(TProductExplorerLook look)
{
    switch (look) {
    case TProductExplorerLook::Heading:
        return TfwNavigateInk::Heading;
    case TProductExplorerLook::Empty:
        return TfwNavigateInk::Grey;
    case TProductExplorerLook::Negative:
        return TfwNavigateInk::Red;
    case TProductExplorerLook::Normal:
        // Normal leaves the switch and shares the final return, which also covers a value outside
        // the enumeration.
        break;
    }
    return TfwNavigateInk::Normal;
}

} // namespace

TkvPR011::TkvPR011(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleNavigateForm(owner, embedded, master)
{
    SetModuleCaption(kExplorerCaption);
}

TkvPR011::~TkvPR011() = default;

void TkvPR011::mfOnCreate()
{
    TfwModuleNavigateForm::mfOnCreate();
    m_explorer = new TProductExplorer(this, SessionConnection);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Producto"), kProductoNode, ntString)->EditModule = QStringLiteral("TkvPR010");
    sheet->AddNode(QStringLiteral("Almacen"), kAlmacenNode, ntString)->LookupClass = QStringLiteral("TluAlmacenes");
    sheet->AddNode(QStringLiteral("Lote"), kLoteNode, ntString);
    TfwDataSheetNode *variants = sheet->AddNode(QStringLiteral("Variantes"), QString(), ntGroup);
    for (int i = 0; i < 3; ++i) {
        TfwDataSheetNode *node
            = sheet->AddChildNode(variants, QStringLiteral("Atributo %1").arg(i + 1), ntString, kAtributoNodes[i]);
        // Each attribute has its own lookup: i = 0 gives "Atributo 1" with TluVariante1, i = 2
        // gives "Atributo 3" with TluVariante3.
        node->LookupClass = QStringLiteral("TluVariante%1").arg(i + 1);
    }
    sheet->EndUpdate();
    variants->Expand();
    SetFilterNodes(explorerNodeNames());
    // Any filter change discards the result, because old rows combined with new filters would open
    // the wrong detail. The nodes must already be on the sheet, as FindNode's answer is used
    // directly.
    for (const QString &name : explorerNodeNames())
        sheet->FindNode(name)->OnChange = [this](TfwDataSheetNode *) { SetResultDataSet(nullptr); };

    ResultTable()->FieldByName(QStringLiteral("Unidades"))->setVisible(true);
    TfwDBGrid *grid = Grid();
    // With default drawing off, the handler below is what paints the cells, and the ink can depend
    // on the row.
    grid->DefaultDrawing = false;
    grid->OnDrawColumnCell = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column,
                                 TGridDrawState) { drawResultCell(g, p, r, column); };
}

void TkvPR011::SetProducto(const QString &codigo)
{
    SetNodeText(kProductoNode, codigo);
    // Lot and variants belong to one product, so a new product clears them while the warehouse
    // stays. A caller that wants a lot must therefore call SetLote after SetProducto, not before.
    SetNodeText(kLoteNode, QString());
    for (const QString &name : kAtributoNodes)
        SetNodeText(name, QString());
}

void TkvPR011::SetAlmacen(const QString &almacen)
{
    SetNodeText(kAlmacenNode, almacen);
}

void TkvPR011::SetLote(const QString &lote)
{
    SetNodeText(kLoteNode, lote);
}

TProductExplorerFilter TkvPR011::filter() const
{
    return {NodeText(kProductoNode), NodeText(kAlmacenNode), NodeText(kLoteNode), NodeText(kAtributoNodes[0]),
        NodeText(kAtributoNodes[1]), NodeText(kAtributoNodes[2])};
}

void TkvPR011::BuildTree()
{
    // A stop leaves no result on screen, even with unchanged filters.
    SetResultDataSet(nullptr);
    const TProductExplorerFilter f = filter().Trimmed();
    // The trimmed values are written back so that the sheet shows what was really searched and
    // OpenDetail later reads the same texts. This is done before any row is appended, since a
    // node's change handler drops the result.
    SetNodeText(kProductoNode, f.Producto);
    SetNodeText(kAlmacenNode, f.Almacen);
    SetNodeText(kLoteNode, f.Lote);
    SetNodeText(kAtributoNodes[0], f.Atributo1);
    SetNodeText(kAtributoNodes[1], f.Atributo2);
    SetNodeText(kAtributoNodes[2], f.Atributo3);

    const TProductExploration result = m_explorer->Explore(CurrentCompany, f);
    // A stop is raised before the caption and the rows are touched, so no partial answer is shown.
    // Warnings, in contrast, are shown one by one and the rows still follow.
    if (!result.Stop.isEmpty())
        RaiseStop(result.Stop);
    // Without a product the caption returns to the general one, so the name from an earlier search
    // does not linger.
    SetModuleCaption(f.Producto.isEmpty() ? kExplorerCaption : result.Nombre);
    for (const QString &warning : result.Warnings)
        ShowWarning(warning);

    for (const TProductExplorerRow &row : result.Rows)
        AppendResultRow(row.Codigo, row.Tipo, row.Registros, row.Unidades, row.Importe, row.Fecha);
}

void TkvPR011::drawResultCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column)
{
    // The painted row is the data set's read position: the fields read it.
    const TfwMemoryDataSet *table = ResultTable();
    TProductExplorerRow row;
    row.Codigo = table->FieldByName(QStringLiteral("Codigo"))->AsInteger();
    row.Tipo = table->FieldByName(QStringLiteral("Descripcion"))->AsString();
    row.Registros = table->FieldByName(QStringLiteral("Registros"))->AsLargeInt();
    row.Unidades = table->FieldByName(QStringLiteral("Unidades"))->AsCurrency();
    row.Importe = table->FieldByName(QStringLiteral("Importe"))->AsCurrency();
    // The look is judged from the whole row and not from the cell being painted, so all cells of a
    // row get the same ink. The row's date is left unfilled here.
    DrawResultCell(grid, painter, rect, column, productExplorerInk(ProductExplorerLook(row)));
}

void TkvPR011::OpenDetail()
{
    TfwMemoryDataSet *table = ResultTable();
    if (!table->Active() || table->IsEmpty())
        return;
    // The row's code together with the current filters decides which window opens and with which
    // key. Rows without a detail give no value, and opening them does nothing.
    const std::optional<TProductExplorerDetail> detail
        = ProductExplorerDetail(table->FieldByName(QStringLiteral("Codigo"))->AsInteger(), filter());
    if (!detail)
        return;
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(detail->ClassName);
        w->Link()->KeyValue = detail->Key;
        // Only a lines report takes the extra field filters; other windows get the key alone. Both
        // are set before ShowModule, so the window opens already restricted.
        if (auto *report = qobject_cast<reports::TfwModuleLinesReport *>(w))
            for (const TProductExplorerFieldFilter &f : detail->Filters)
                report->FieldFilters()->Add(f.Table, f.Field, f.Value);
    }
    w->ShowModule();
}

} // namespace talvo
