/*
 * Explores one customer's records, optionally narrowed to a document or project, and shows them as
 * summary rows that open their detail. The three sheet nodes are the only store of the filter:
 * BuildTree trims them, runs the explorer and fills the result table, and painting and OpenDetail
 * rebuild each row from that table. Changing a node drops the result, so the rows on screen belong
 * to the filter shown. The account found by the last exploration is kept for the detail windows.
 */
#include "customers/ui/kvVE015.h"

#include <QPainter>

#include "customers/CustomerExplorer.h"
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
#include "reports/ui/fwOpenWithFilters.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/MenuTree.h"

namespace talvo::customers {

namespace {

const QString kExplorerCaption = QStringLiteral("Clientes: Explorar");
const QString kClienteNode = QStringLiteral("Cliente");
const QString kDocumentoNode = QStringLiteral("Documento");
const QString kProyectoNode = QStringLiteral("Proyecto");

TfwNavigateInk customerExplorerInk(TCustomerExplorerLook look)
{
    switch (look) {
    case TCustomerExplorerLook::Heading:
        return TfwNavigateInk::Heading;
    case TCustomerExplorerLook::Empty:
        return TfwNavigateInk::Grey;
    case TCustomerExplorerLook::Alert:
        return TfwNavigateInk::Red;
    case TCustomerExplorerLook::Good:
        return TfwNavigateInk::Green;
    case TCustomerExplorerLook::Normal:
        break;
    }
    // Reached by Normal through its break, and by a value outside the enumeration. With no default
    // in the switch, a compiler can warn when a new look is not handled.
    return TfwNavigateInk::Normal;
}

} // namespace

TkvVE015::TkvVE015(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleNavigateForm(owner, embedded, master)
{
    SetModuleCaption(kExplorerCaption);
}

TkvVE015::~TkvVE015() = default;

void TkvVE015::mfOnCreate()
{
    TfwModuleNavigateForm::mfOnCreate();
    m_explorer = new TCustomerExplorer(this, SessionConnection, SessionCreditCheckSettings(kvRegistroEmpresaActiva()));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Cliente"), kClienteNode, ntString)->EditModule = QStringLiteral("TkvVE010");
    sheet->AddNode(QStringLiteral("Nº Documento"), kDocumentoNode, ntString);
    TfwDataSheetNode *project = sheet->AddNode(QStringLiteral("Proyecto"), kProyectoNode, ntString);
    project->ButtonStyle = 1;
    project->OnButtonClick = [this](TfwDataSheetNode *) { PickProject(); };
    sheet->EndUpdate();
    // A link value [customer, document, project] fills the nodes and explores at once.
    SetFilterNodes({kClienteNode, kDocumentoNode, kProyectoNode});
    // Rows found for an earlier filter must not stay beside a changed one: OpenDetail combines the
    // row with the nodes' present text.
    for (const QString &name : {kClienteNode, kDocumentoNode, kProyectoNode})
        sheet->FindNode(name)->OnChange = [this](TfwDataSheetNode *) { SetResultDataSet(nullptr); };

    TfwDBGrid *grid = Grid();
    // The grid's own drawing is turned off because the handler paints each cell in the ink of its
    // row.
    grid->DefaultDrawing = false;
    grid->OnDrawColumnCell = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column,
                                 TGridDrawState) { drawResultCell(g, p, r, column); };
}

void TkvVE015::LoadUserData()
{
    TfwModuleNavigateForm::LoadUserData();
    // Only the customer comes back: the explorer reopens on the last one.
    SetNodeText(kDocumentoNode, QString());
    SetNodeText(kProyectoNode, QString());
}

void TkvVE015::SetCliente(const QString &cliente)
{
    // Document and project are emptied along with the change, since values left from the previous
    // customer would narrow the new one's result.
    SetNodeText(kClienteNode, cliente);
    SetNodeText(kDocumentoNode, QString());
    SetNodeText(kProyectoNode, QString());
}

TCustomerExplorerFilter TkvVE015::filter() const
{
    return {NodeText(kClienteNode), NodeText(kDocumentoNode), NodeText(kProyectoNode)};
}

void TkvVE015::PickProject()
{
    TfwModuleForm *finder = CreateModule(QStringLiteral("TkvPY010"));
    const QString customer = NodeText(kClienteNode).trimmed();
    // With a customer entered, the finder starts limited to that customer's projects; with none it
    // opens without this preset.
    if (!customer.isEmpty())
        if (TfwFieldFilters *presets = PresetFiltersOf(finder))
            presets->Add(QStringLiteral("Proyectos"), QStringLiteral("Cliente"), customer);
    QVariant picked;
    bool ok = false;
    // The lambda writes to locals of this method by reference, so it must run before the method
    // returns. It also copies the result while the finder is at hand; if it never runs, ok stays
    // false and the node is left alone.
    ShowModuleModalOwned(finder, {}, [&](int modalResult) {
        ok = modalResult == mrOk;
        picked = finder->Link()->ResultValue;
    });
    if (!ok)
        return;
    // The finder may return a composite key or a single value. A list such as ["P7", 2] puts P7 in
    // the node, and an empty list gives an empty text.
    SetNodeText(kProyectoNode,
        picked.typeId() == QMetaType::QVariantList ? picked.toList().value(0).toString() : picked.toString());
    Explore();
}

void TkvVE015::BuildTree()
{
    // A stop leaves no result on screen, even with unchanged filters.
    SetResultDataSet(nullptr);
    // Cleared with the result, so a stopped exploration cannot leave the previous customer's
    // account behind.
    m_account.clear();
    const TCustomerExplorerFilter f = filter().Trimmed();
    // The trimmed texts go back to the nodes, so the filter shown is the one explored: " 120 "
    // becomes "120". This comes before any row is added because a node's change handler discards
    // the result.
    SetNodeText(kClienteNode, f.Cliente);
    SetNodeText(kDocumentoNode, f.Documento);
    SetNodeText(kProyectoNode, f.Proyecto);

    const TCustomerExploration result = m_explorer->Explore(CurrentCompany, kvRegistroEmpresaActiva().Decimales, f);
    // Tested before the caption, the account and the rows are touched, so a stop puts nothing of
    // the failed exploration on screen.
    if (!result.Stop.isEmpty())
        RaiseStop(result.Stop);
    // Without a customer in the filter, as when exploring by document alone, the general caption
    // is used.
    SetModuleCaption(f.Cliente.isEmpty() ? kExplorerCaption : result.Nombre);
    m_account = result.CuentaContable;
    // Warnings, unlike a stop, do not end the exploration: each is shown and the rows still
    // follow.
    for (const QString &warning : result.Warnings)
        ShowError(warning);

    for (const TCustomerExplorerRow &row : result.Rows)
        AppendResultRow(row.Codigo, row.Tipo, row.Registros, Currency(), row.Importe, row.Fecha);
}

void TkvVE015::drawResultCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column)
{
    // The painted row is the data set's read position: the fields read it.
    const TCustomerExplorerRow row = ExplorerResultRow(*ResultTable());
    // The look is worked out at each painting from today's date and the company's DiasCirculante,
    // not stored with the row, so a window left open overnight can change its colours when
    // repainted.
    DrawResultCell(grid, painter, rect, column,
        customerExplorerInk(CustomerExplorerLook(row, QDate::currentDate(), kvRegistroEmpresaActiva().DiasCirculante)));
}

void TkvVE015::OpenDetail()
{
    TfwMemoryDataSet *table = ResultTable();
    if (!table->Active() || table->IsEmpty())
        return;
    // No detail for a row is a normal outcome, and the command then ends silently.
    const std::optional<TCustomerExplorerDetail> detail
        = CustomerExplorerDetail(ExplorerResultRow(*table), filter(), m_account);
    if (!detail)
        return;
    // The permission is checked before either way of opening, so a handler set in OpenDetailWith
    // is subject to it too. An empty RequiredModule means that no permission is needed.
    if (!detail->RequiredModule.isEmpty() && !IsModuleAllowed(detail->RequiredModule))
        RaiseStop(CustomerExplorerLedgerRefusal());
    if (OpenDetailWith)
        OpenDetailWith(*detail);
    else
        openDetail(*detail);
}

void TkvVE015::openDetail(const TCustomerExplorerDetail &detail)
{
    // The explorer's filters are rewritten as the report module's own type, field by field and in
    // the same order.
    QList<reports::TfwPresetFilter> filters;
    for (const TCustomerExplorerFieldFilter &f : detail.Filters)
        filters.append({f.Table, f.Field, f.Value});
    reports::OpenWindowWithFilters(detail.ClassName, detail.Key, filters, detail.Modal);
}

} // namespace talvo::customers
