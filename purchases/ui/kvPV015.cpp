/*
 * Shows what is open with a supplier or under a document number, one coloured line per kind of
 * record. The two sheet nodes are the only source of the filter: BuildTree trims them, runs the
 * exploration and appends its rows to the result table. Painting and OpenDetail both rebuild a row
 * from that table's current line, and OpenDetail also needs the account kept from the last
 * exploration. Changing either node drops the result, so lines and filter stay in step.
 */
#include "purchases/ui/kvPV015.h"

#include <QPainter>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/Field.h"
#include "purchases/SupplierExplorer.h"
#include "reports/ui/fwModLRep.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/MenuTree.h"

namespace talvo::purchases {

namespace {

const QString kExplorerCaption = QStringLiteral("Proveedores: Explorar");
const QString kProveedorNode = QStringLiteral("Proveedor");
const QString kDocumentoNode = QStringLiteral("Documento");

// The result table's current line.
TSupplierExplorerRow explorerCurrentRow(const TfwMemoryDataSet *table)
{
    TSupplierExplorerRow row;
    row.Codigo = table->FieldByName(QStringLiteral("Codigo"))->AsInteger();
    // The line's description doubles as its kind, and both the colouring and the choice of detail
    // window receive it in this field.
    row.Tipo = table->FieldByName(QStringLiteral("Descripcion"))->AsString();
    row.Registros = table->FieldByName(QStringLiteral("Registros"))->AsLargeInt();
    row.Importe = table->FieldByName(QStringLiteral("Importe"))->AsCurrency();
    const dataset::Field *fecha = table->FieldByName(QStringLiteral("Fecha"));
    // A null date leaves Fecha at its initial value instead of storing a converted null.
    if (!fecha->IsNull())
        row.Fecha = fecha->AsDateTime();
    return row;
}

TfwNavigateInk supplierExplorerInk(TSupplierExplorerLook look)
{
    switch (look) {
    case TSupplierExplorerLook::Heading:
        return TfwNavigateInk::Heading;
    case TSupplierExplorerLook::Empty:
        return TfwNavigateInk::Grey;
    case TSupplierExplorerLook::Overdue:
        return TfwNavigateInk::Red;
    case TSupplierExplorerLook::Normal:
        break;
    }
    return TfwNavigateInk::Normal;
}

} // namespace

TkvPV015::TkvPV015(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleNavigateForm(owner, embedded, master)
{
    SetModuleCaption(kExplorerCaption);
}

TkvPV015::~TkvPV015() = default;

void TkvPV015::mfOnCreate()
{
    TfwModuleNavigateForm::mfOnCreate();
    m_explorer = new TSupplierExplorer(this, SessionConnection, SessionContext());
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Proveedor"), kProveedorNode, ntString)->EditModule = QStringLiteral("TkvPV010");
    sheet->AddNode(QStringLiteral("Nº Documento"), kDocumentoNode, ntString);
    sheet->EndUpdate();
    // A link value [supplier, document] fills both and explores at once.
    SetFilterNodes({kProveedorNode, kDocumentoNode});
    // Lines found for the old filter must not stay beside a new one, since OpenDetail combines the
    // current line with the current filter.
    for (const QString &name : {kProveedorNode, kDocumentoNode})
        sheet->FindNode(name)->OnChange = [this](TfwDataSheetNode *) { SetResultDataSet(nullptr); };

    TfwDBGrid *grid = Grid();
    // The grid's own painting is switched off because drawResultCell paints each cell.
    grid->DefaultDrawing = false;
    grid->OnDrawColumnCell = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column,
                                 TGridDrawState) { drawResultCell(g, p, r, column); };
}

void TkvPV015::SetSupplier(const QString &supplier)
{
    SetNodeText(kProveedorNode, supplier);
    SetNodeText(kDocumentoNode, QString());
}

TSupplierExplorerFilter TkvPV015::filter() const
{
    return {NodeText(kProveedorNode), NodeText(kDocumentoNode)};
}

void TkvPV015::BuildTree()
{
    // A stop leaves no result on screen, even with unchanged filters.
    SetResultDataSet(nullptr);
    // Cleared before exploring, so that a stop cannot leave the previous supplier's account for
    // OpenDetail.
    m_account.clear();
    const TSupplierExplorerFilter f = filter().Trimmed();
    // The trimmed texts go back to the sheet, so " 12 " becomes "12". This has to precede the
    // appending of rows, because a node change clears the result.
    SetNodeText(kProveedorNode, f.Proveedor);
    SetNodeText(kDocumentoNode, f.Documento);

    const TSupplierExploration result = m_explorer->Explore(CurrentCompany, f);
    // A stop ends the build here, before the caption, the account or any row is set.
    if (!result.Stop.isEmpty())
        RaiseStop(result.Stop);
    // An exploration by document number alone keeps the general caption; with a supplier, the
    // window carries the supplier's name.
    SetModuleCaption(f.Proveedor.isEmpty() ? kExplorerCaption : result.Nombre);
    m_account = result.CuentaContable;
    for (const QString &warning : result.Warnings)
        ShowWarning(warning);

    for (const TSupplierExplorerRow &row : result.Rows)
        AppendResultRow(row.Codigo, row.Tipo, row.Registros, Currency(), row.Importe, row.Fecha);
}

void TkvPV015::drawResultCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column)
{
    // The painted row is the data set's read position: the fields read it.
    const TSupplierExplorerRow row = explorerCurrentRow(ResultTable());
    // The ink depends on today's date and the company's DiasCirculante, both read at each
    // painting, so a line can turn red without a new exploration.
    DrawResultCell(grid, painter, rect, column,
        supplierExplorerInk(SupplierExplorerLook(row, QDate::currentDate(), kvRegistroEmpresaActiva().DiasCirculante)));
}

void TkvPV015::OpenDetail()
{
    TfwMemoryDataSet *table = ResultTable();
    if (!table->Active() || table->IsEmpty())
        return;
    const std::optional<TSupplierExplorerDetail> detail
        = SupplierExplorerDetail(explorerCurrentRow(table), filter(), m_account);
    // Not every line has records to open; a double click on such a line does nothing.
    if (!detail)
        return;
    // The permission is checked before the window is created, so a refusal leaves no window
    // behind.
    if (!detail->RequiredModule.isEmpty() && !IsModuleAllowed(detail->RequiredModule))
        RaiseStop(SupplierExplorerLedgerRefusal());
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(detail->ClassName);
        if (detail->Key.isValid())
            w->Link()->KeyValue = detail->Key;
        // The filters must be in the window's preset list before it is shown. Line reports may
        // keep theirs in their own field filters, which are tried when the general lookup finds
        // none.
        TfwFieldFilters *presets = PresetFiltersOf(w);
        if (!presets)
            if (auto *report = qobject_cast<reports::TfwModuleLinesReport *>(w))
                presets = report->FieldFilters();
        if (presets)
            for (const TSupplierExplorerFieldFilter &f : detail->Filters)
                presets->Add(f.Table, f.Field, f.Value);
    }
    // The inner block has ended by now, so the hourglass is gone before the window appears.
    w->ShowModule();
}

} // namespace talvo::purchases
