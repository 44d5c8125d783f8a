/*
 * Builds the rental product card and the grids shown on its pages. In the card, a change of
 * product reaches the master-change handler of m_productWarehouses, which reloads the location
 * row, the stock panel and the tariff; m_warehouse is the shared state that says which warehouse
 * they and the listings refer to. Each grid creates its detail on DetailConnection() and passes it
 * to SetUpProductGrid, the movement grids by way of SetUpMovements. That order matters, because
 * DetailConnection() is what finds and stores the product component SetUpProductGrid then uses as
 * master.
 */
#include "rental/ui/kvAL011.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/util/fwClass.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/TextCodeCounter.h"
#include "masterdata/qmCentros.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/ProductStockPanel.h"
#include "rental/RentalCardRules.h"
#include "rental/RentalQueries.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo::rental {

namespace {

// Document counter of the rental products.
constexpr int kProductCounter = 37;
// Movement rows are linked to their product by Producto, while accessories, characteristics and
// meters are linked by Codigo.
const QString kAL011Codigo = QStringLiteral("Codigo");
const QString kAL011Producto = QStringLiteral("Producto");
const QString kAL011Fecha = QStringLiteral("Fecha");

// Opening and deleting the linked files both build the folder here, so they agree on it: product
// "A1" gives "Productos Alquiler/A1".
QString linkedFolder(const QString &code)
{
    return QStringLiteral("Productos Alquiler/") + code;
}

} // namespace

// ---- the card

TkvAL011::TkvAL011(QWidget *owner, bool embedded, QObject *master)
    : TkvALCard(owner, embedded, master)
{
}

void TkvAL011::mfOnCreate()
{
    TkvALCard::mfOnCreate();
    SetModuleCaption(QStringLiteral("Productos Alquiler"));
    TfwConnection *connection = SessionConnection;
    m_products
        = TfwDataComponent::Create<TdcALProductos>(this, QStringLiteral("ALProductos"), connection, SessionContext());
    // Used to test whether a code exists, so that the search leaves the current record of
    // m_products where it is.
    m_check = TfwDataComponent::Create<TdcALProductos>(
        this, QStringLiteral("ALProductosExiste"), connection, SessionContext());
    SetUpCard(m_products, m_check, m_products->Codigo, QStringLiteral("TkvAL012"));
    SetDockMaster(m_products);
    m_products->Ask = WindowAsk();

    // The names given to this component and to the stock panel are the ones BuildDefaultLayout
    // writes into its edits, so they have to be changed together.
    m_productWarehouses = TfwDataComponent::Create<TdcALProductosAlmacenes>(
        this, QStringLiteral("ALProductosAlmacenes"), connection, SessionContext());
    m_tariff
        = TfwDataComponent::Create<TdcALTarifasCab>(this, QStringLiteral("ALTarifasCab"), connection, SessionContext());
    m_stock = new TALGetStock(this, connection);
    m_panel = TfwMemoryDataComponent::Create<TDSStocks>(this, QStringLiteral("DSStocks"));
    DataSets()->Add(m_productWarehouses->DataSet());
    DataSets()->Add(m_tariff->DataSet());
    DesignDataSets()->Add(m_panel->DataSet());

    // Needed before the panel is started and before the master link is made below, since both use
    // this warehouse.
    m_warehouse = WorkCentreWarehouse(
        connection, m_products->Company(), State().UserCentre(), CompanySettings(*m_products)->AlmacenCentral);
    m_panel->Restart(m_warehouse);
    // Attached after Restart, so starting the panel does not call warehouseChanged while the card
    // is still being built.
    m_panel->Almacen->OnChange = [this](dataset::Field &f) { warehouseChanged(f.AsString()); };
    // A new location row gets its warehouse here and its product code from the master fields,
    // which together form the key used in RefreshProductData.
    m_productWarehouses->OnNewRecord
        = [this](TfwDataComponent &) { m_productWarehouses->Almacen->setAsString(m_warehouse); };
    // Set before the master data set is assigned, so that a change signalled during the assignment
    // is already handled.
    m_productWarehouses->OnMasterChange = [this](TfwDataComponent &) { RefreshProductData(); };
    m_productWarehouses->SetMasterDataSet(m_products->DataSet());
    // A new location row takes the product's code.
    m_productWarehouses->SetMasterFields(QStringLiteral("Codigo"));

    // Menus.
    QMenu *product = AddMenu(QStringLiteral("Producto"), QStringLiteral("ProductoItem"));
    AddAction(QStringLiteral("Movimientos"), product, 0, -1, QStringLiteral("MovimientosItem"), QString(),
        [this](QAction *) { OpenMovements(); });
    AddAction(QStringLiteral("Alquilados"), product, 0, -1, QStringLiteral("AlquiladosItem"), QString(),
        [this](QAction *) { OpenRented(); });
    AddMenuSeparator(product);
    AddAction(QStringLiteral("Archivos Vinculados"), product, 0, -1, QStringLiteral("ArchivosVinculadosItem"),
        QStringLiteral("Alt+F6"), [this](QAction *) { OpenLinkedFiles(); });
    QMenu *actions = AddNewMenu(QStringLiteral("Nuevo"));
    AddMenuSeparator(actions);
    m_actCopyPrevious = AddAction(QStringLiteral("Copiar Anterior"), actions, 0, -1,
        QStringLiteral("CopiarAnteriorItem"), QStringLiteral("Ctrl+F7"), [this](QAction *) { CopyPrevious(); });
    // Starts disabled; DataChanged enables it once a new product has an earlier one to copy from.
    m_actCopyPrevious->setEnabled(false);

    // Fields.
    SetFieldPopup(*this, m_products->Codigo, QStringLiteral("Contadores..."),
        [] { OpenModuleWindow(QStringLiteral("TkvGN031")); });
    // The tariff code is read when the menu entry is chosen, so it is that of the product shown at
    // that moment.
    SetFieldPopup(*this, m_products->Tarifa, QStringLiteral("Editar Tarifas"),
        [this] { OpenModuleWindow(QStringLiteral("TkvAL001"), m_products->Tarifa->AsString()); });
    // A field may have no annex, hence the test. The buttons beside the available and rented
    // quantities open the same listings as the menu.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_panel->Disponible))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { OpenMovements(); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_panel->Alquilado))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { OpenRented(); };

    // The new product's number and the product it was started from.
    m_counter = new TTextCodeCounter(this, connection, m_products->Company(), kProductCounter,
        [this](const QString &code) { return m_check->SelectByPK(code); });
    TProposalSteps steps;
    // The stock panel is a memory component apart from the product record, so cancelling the
    // product does not by itself bring the panel back. It is restarted on the current warehouse
    // and then filled again for the product that is current after the cancel.
    steps.afterCancel = [this] {
        m_panel->Restart(m_warehouse);
        RefreshProductData();
    };
    HookCodeProposal(*m_products, *m_counter, *m_products->Codigo, steps);
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_products->DataSet();
    // The code has to be taken before the insert, while the old record is still current;
    // afterwards Codigo belongs to the new one. With a closed or empty set the previous code
    // becomes empty, which keeps the copy command disabled.
    ds->setEvent(E::BeforeInsert, [this](dataset::DataSet &) {
        m_previousCode = m_products->Active() && !m_products->IsEmpty() ? m_products->Codigo->AsString() : QString();
    });
    // Runs before the delete because the folder name comes from the code of the record about to
    // go.
    ds->setEvent(E::BeforeDelete,
        [this](dataset::DataSet &) { RemoveLinkedFilesFolder(linkedFolder(m_products->Codigo->AsString())); });
}

QString TkvAL011::BuildDefaultLayout() const
{
    // The stock panel's edits, numbered apart from the standard page's.
    QString stock;
    // The captions hold accented letters and are decoded as UTF-8 below; the data set and field
    // names are plain ASCII, so Latin-1 is enough for them.
    const struct {
        const char *dataSet;
        const char *field;
        const char *caption;
    } edits[] = {
        {"DSStocks", "Almacen", "Almacen"},
        {"ALProductosAlmacenes", "Ubicacion", "Ubicación"},
        {"DSStocks", "Total", "Total"},
        {"DSStocks", "Alquilado", "Alquilado"},
        {"DSStocks", "EnReparacion", "En Reparación"},
        {"DSStocks", "Disponible", "Disponible"},
    };
    // The six edits take the numbers 900, 902 and so on to 910, at heights 12, 36 and so on to
    // 132. An edit added to the table continues both series without further changes.
    int index = 900;
    int top = 12;
    for (const auto &e : edits) {
        stock += CardLayoutEdit(
            index, 140, top, 120, QLatin1String(e.dataSet), QLatin1String(e.field), QString::fromUtf8(e.caption));
        index += 2;
        top += 24;
    }
    QList<TfwLayoutPage> pages {
        {.Name = QStringLiteral("TabStock"), .Caption = QStringLiteral("Stock"), .Objects = stock}};
    // Each page finds its grid through the class name in the last column, so an entry must match
    // the name of the grid class exactly.
    const struct {
        const char *name;
        const char *caption;
        const char *module;
    } grids[] = {
        {"TabCompras", "Compras", "TkvAL011C"},
        {"TabVentas", "Ventas", "TkvAL011V"},
        {"TabReparaciones", "Reparaciones", "TkvAL011R"},
        {"TabRevisiones", "Revisiones", "TkvAL011RE"},
        {"TabBajas", "Bajas", "TkvAL011B"},
        {"TabAccesorios", "Accesorios", "TkvAL011AC"},
        {"TabCaracteristicas", "Características", "TkvAL011CA"},
        {"TabContadores", "Contadores", "TkvAL011CO"},
    };
    for (const auto &g : grids)
        pages.append({.Name = QLatin1String(g.name),
            .Caption = QString::fromUtf8(g.caption),
            .Module = QLatin1String(g.module)});
    return AddStandardLayoutPages(TkvALCard::BuildDefaultLayout(), pages);
}

// Reloads what depends on the product: the location row by product and warehouse, in that key
// order, then the stock figures and the tariff. When the product set is closed the lookups run
// with blank codes, so they are not left asking for the previous product.
void TkvAL011::RefreshProductData()
{
    const QString code = m_products->Active() ? m_products->Codigo->AsString() : QString();
    m_productWarehouses->SelectByPK(QVariantList {code, m_warehouse});
    refreshStock();
    m_tariff->SelectByPK(m_products->Active() ? m_products->Tarifa->AsString() : QString());
}

// Separate from RefreshProductData because a change of warehouse recalculates the stock without
// looking up the tariff again. No warehouse is passed, as the panel holds its own in Almacen.
void TkvAL011::refreshStock()
{
    const QString code = m_products->Active() ? m_products->Codigo->AsString() : QString();
    m_panel->Show(*m_stock, m_products->Company(), code);
}

// Keeps m_warehouse in step with the panel before the figures are recalculated. Listings opened
// later filter by it, and new location rows take it as their warehouse.
void TkvAL011::warehouseChanged(const QString &warehouse)
{
    m_warehouse = warehouse;
    refreshStock();
}

void TkvAL011::DataChanged()
{
    TkvALCard::DataChanged();
    // A product being entered into an empty set counts as a row through IsEditing; without a row
    // the message text is not requested and the bar is cleared.
    const bool hasRow = m_products->Active() && (m_products->IsEditing() || !m_products->IsEmpty());
    ShowMessageBar(hasRow ? m_products->MessageBarText() : QString());
    // Copying is offered only during an insert, as it would otherwise overwrite the fields of an
    // existing product.
    m_actCopyPrevious->setEnabled(m_products->State() == dataset::DataSetState::Insert && !m_previousCode.isEmpty());
}

// Fills the new product from the one that was current when the insert began. The state is checked
// again here because the method is public and can be called without going through the menu action.
// If the previous product can no longer be found, nothing is copied.
void TkvAL011::CopyPrevious()
{
    if (m_products->State() != dataset::DataSetState::Insert || m_previousCode.isEmpty())
        return;
    TfwHourglass hourglass;
    // The previous product is read through a temporary component, since moving m_products to it
    // would mean leaving the record being inserted.
    auto *source = TfwDataComponent::Create<TdcALProductos>(
        this, QStringLiteral("ALProductosAnterior"), m_products->Connection(), SessionContext());
    try {
        if (source->SelectByPK(m_previousCode))
            CopyRecordFields(source->DataSet(), m_products->DataSet(),
                QStringLiteral("Codigo;FechaAlta;Actualizado;Operador"), true);
    } catch (...) {
        // Deleted on the failing path as well as the normal one, so repeated copies do not leave
        // components behind in the window. The error still goes on to the caller.
        delete source;
        throw;
    }
    delete source;
}

// Opens a listing limited to the current product and warehouse. For product "A1" in warehouse
// "01", OpenMovements sets ALMovimientos.Producto to "A1" and ALMovimientos.Almacen to "01". If
// the listing's class is not registered, the command does nothing.
void TkvAL011::openListing(const QString &className, const QString &table, const QString &productField)
{
    if (!IsModuleClassRegistered(className))
        return;
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(className);
        // The filters are added before the window is shown, so it starts with them in place. A
        // window without preset filters is still opened, just not narrowed.
        if (TfwFieldFilters *presets = PresetFiltersOf(w)) {
            presets->Add(table, productField, m_products->Codigo->AsString());
            presets->Add(table, QStringLiteral("Almacen"), m_warehouse);
        }
    }
    // Outside the inner block, so the hourglass has already been destroyed when the listing
    // appears.
    w->ShowModule();
}

void TkvAL011::OpenMovements()
{
    openListing(QStringLiteral("TkvAL014Directo"), QStringLiteral("ALMovimientos"), kAL011Producto);
}

void TkvAL011::OpenRented()
{
    openListing(QStringLiteral("TkvAL306Directo"), QStringLiteral("ALContratosLin"), kAL011Producto);
}

void TkvAL011::OpenLinkedFiles()
{
    // Pending edits are posted first, so the folder is opened for the code as saved. If posting
    // throws, no folder is opened.
    if (m_products->IsEditing())
        m_products->Post();
    const QString code = m_products->Active() ? m_products->Codigo->AsString() : QString();
    // A blank code would name the common parent folder instead of one product's own.
    if (!code.trimmed().isEmpty())
        OpenLinkedFilesFolder(linkedFolder(code), WindowAsk());
}

// ---- the grids of a product

TkvAL011Grid::TkvAL011Grid(QWidget *owner, bool embedded, QObject *master)
    : TkvALDetailGrid(owner, embedded, master)
{
}

// The cast is unchecked and holds because SetUpProductGrid passes only product components as
// master.
TdcALProductos *TkvAL011Grid::Products() const
{
    return static_cast<TdcALProductos *>(MasterComponent());
}

// Has a side effect the set-up depends on: it stores the card's product component in m_given if
// the link master is one. Call it before SetUpProductGrid, as the derived grids do when they
// create their detail; otherwise m_given is still null and the grid would create its own product
// component even inside the card.
TfwConnection *TkvAL011Grid::DetailConnection()
{
    if (!m_given)
        m_given = qobject_cast<TdcALProductos *>(Link()->Master.data());
    return m_given ? m_given->Connection() : Connection();
}

void TkvAL011Grid::SetUpProductGrid(const QString &caption, const QString &columns, TfwDataComponent *detail,
    const QString &productField, const QString &order)
{
    SetModuleCaption(caption);
    SetDefaultColumns(columns);
    TdcALProductos *own = nullptr;
    // Exactly one of m_given and own is set when SetUpDetail is called: the card's component if
    // there is one, otherwise a new one on the window's connection.
    if (!m_given)
        own = TfwDataComponent::Create<TdcALProductos>(
            this, QStringLiteral("ALProductos"), DetailConnection(), SessionContext());
    SetUpDetail(m_given, own, detail, productField, order);
}

// ---- movements

TkvAL011Movements::TkvAL011Movements(QWidget *owner, bool embedded, QObject *master)
    : TkvAL011Grid(owner, embedded, master)
{
}

// Common set-up of the movement grids. The product link comes first, then the rules that tie
// quantity, net price and amount together and those for the party in CodigoOrigen. The rules are
// hooked to the fields of the component, so they do not depend on which columns a grid shows.
void TkvAL011Movements::SetUpMovements(const QString &caption, const QString &columns, TdcALMovimientos *movements,
    TMovementParty party, bool warnZeroAmount)
{
    m_movements = movements;
    SetUpProductGrid(caption, columns, movements, kAL011Producto, kAL011Fecha);
    // The number of decimals is passed as a function, so it is read from the company settings when
    // an amount is worked out and not fixed when the window is created.
    HookMovementAmounts(*m_movements->Cantidad, *m_movements->PrecioNeto, *m_movements->Importe,
        [this] { return int(CompanySettings(*m_movements)->Decimales); });
    HookMovementParty(*m_movements, party);
    // Purchases and sales ask for this warning; repairs, revisions and disposals do not. It is
    // shown without stopping the post.
    if (warnZeroAmount)
        BeforeDetailPost = [this] {
            if (const QString warning = ZeroAmountWarning(*m_movements->Importe); !warning.isEmpty())
                ShowWarning(warning);
        };
}

TkvAL011C::TkvAL011C(QWidget *owner, bool embedded, QObject *master)
    : TkvAL011Movements(owner, embedded, master)
{
}

void TkvAL011C::mfOnCreate()
{
    TkvAL011Movements::mfOnCreate();
    auto *rows = TfwDataComponent::Create<TdcALProductosCompra>(
        this, QStringLiteral("ALProductosCompra"), DetailConnection(), SessionContext());
    SetUpMovements(QStringLiteral("Compra Productos de Alquiler"),
        QStringLiteral("Fecha;CodigoOrigen;NombreOrigen;Cantidad;PrecioNeto;Importe;Almacen;Documento;"
                       "FechaFinGarantia;Comentario"),
        rows, TMovementParty::Supplier, true);
    // A new purchase row starts in the company's central warehouse. The setting is read for each
    // new row, and the value is only a starting one, as Almacen is among the grid's columns.
    rows->OnNewRecord
        = [rows](TfwDataComponent &) { rows->Almacen->setAsString(CompanySettings(*rows)->AlmacenCentral); };
}

TkvAL011V::TkvAL011V(QWidget *owner, bool embedded, QObject *master)
    : TkvAL011Movements(owner, embedded, master)
{
}

void TkvAL011V::mfOnCreate()
{
    TkvAL011Movements::mfOnCreate();
    SetUpMovements(QStringLiteral("Venta Productos de Alquiler"),
        QStringLiteral("Fecha;CodigoOrigen;NombreOrigen;Cantidad;PrecioNeto;Importe;Almacen;Documento;Comentario"),
        TfwDataComponent::Create<TdcALProductosVenta>(
            this, QStringLiteral("ALProductosVenta"), DetailConnection(), SessionContext()),
        TMovementParty::Customer, true);
}

TkvAL011R::TkvAL011R(QWidget *owner, bool embedded, QObject *master)
    : TkvAL011Movements(owner, embedded, master)
{
}

void TkvAL011R::mfOnCreate()
{
    TkvAL011Movements::mfOnCreate();
    // Repairs have a supplier as party, like purchases, but may have a zero amount without a
    // warning.
    SetUpMovements(QStringLiteral("Reparación Productos de Alquiler"),
        QStringLiteral("Fecha;CodigoOrigen;NombreOrigen;Tipo;Cantidad;PrecioNeto;Importe;Almacen;Documento;Comentario"),
        TfwDataComponent::Create<TdcALProductosReparacion>(
            this, QStringLiteral("ALProductosReparacion"), DetailConnection(), SessionContext()),
        TMovementParty::Supplier, false);
}

TkvAL011RE::TkvAL011RE(QWidget *owner, bool embedded, QObject *master)
    : TkvAL011Movements(owner, embedded, master)
{
}

void TkvAL011RE::mfOnCreate()
{
    TkvAL011Movements::mfOnCreate();
    auto *rows = TfwDataComponent::Create<TdcALProductosRevision>(
        this, QStringLiteral("ALProductosRevision"), DetailConnection(), SessionContext());
    // The quantity, price and party columns are not shown for a revision; HookRevisionRows adds
    // the rules particular to these rows on top of the common movement ones.
    SetUpMovements(QStringLiteral("Revisiones Productos de Alquiler"),
        QStringLiteral("Fecha;Comentario;Documento;Importe"), rows, TMovementParty::Supplier, false);
    // The label changes on this component's field only, so the other movement grids keep their own
    // heading for Comentario.
    rows->Comentario->setDisplayLabel(QStringLiteral("Descripción"));
    HookRevisionRows(*rows);
}

TkvAL011B::TkvAL011B(QWidget *owner, bool embedded, QObject *master)
    : TkvAL011Movements(owner, embedded, master)
{
}

void TkvAL011B::mfOnCreate()
{
    TkvAL011Movements::mfOnCreate();
    // A disposal has no supplier or customer, hence the party None, and its grid shows a quantity
    // but no price or amount.
    SetUpMovements(QStringLiteral("Bajas Productos de Alquiler"), QStringLiteral("Fecha;Cantidad;Almacen;Comentario"),
        TfwDataComponent::Create<TdcALProductosBaja>(
            this, QStringLiteral("ALProductosBaja"), DetailConnection(), SessionContext()),
        TMovementParty::None, false);
}

// ---- accessories, characteristics, meters

TkvAL011AC::TkvAL011AC(QWidget *owner, bool embedded, QObject *master)
    : TkvAL011Grid(owner, embedded, master)
{
}

void TkvAL011AC::mfOnCreate()
{
    TkvAL011Grid::mfOnCreate();
    m_accessories = TfwDataComponent::Create<TdcALProductosAccesorios>(
        this, QStringLiteral("ALProductosAccesorios"), DetailConnection(), SessionContext());
    // Switched on before the component is handed to the set-up, so it is already in force if the
    // set-up opens the data.
    m_accessories->CalcNombreProducto = true;
    SetUpProductGrid(QStringLiteral("Accesorios Productos de Alquiler"), QStringLiteral("Accesorio"), m_accessories,
        kAL011Codigo, QStringLiteral("Accesorio"));
}

TkvAL011CA::TkvAL011CA(QWidget *owner, bool embedded, QObject *master)
    : TkvAL011Grid(owner, embedded, master)
{
}

void TkvAL011CA::mfOnCreate()
{
    TkvAL011Grid::mfOnCreate();
    SetUpProductGrid(QStringLiteral("Características Productos de Alquiler"), QStringLiteral("Caracteristica"),
        TfwDataComponent::Create<TdcALProductosCaracteristicas>(
            this, QStringLiteral("ALProductosCaracteristicas"), DetailConnection(), SessionContext()),
        kAL011Codigo, QStringLiteral("Caracteristica"));
}

TkvAL011CO::TkvAL011CO(QWidget *owner, bool embedded, QObject *master)
    : TkvAL011Grid(owner, embedded, master)
{
}

void TkvAL011CO::mfOnCreate()
{
    TkvAL011Grid::mfOnCreate();
    m_meters = TfwDataComponent::Create<TdcALProductosContadores>(
        this, QStringLiteral("ALProductosContadores"), DetailConnection(), SessionContext());
    // A separate component for the meter types, on the same connection as the meters, for
    // HookProductMeterRules to use alongside the product's own rows.
    m_types = TfwDataComponent::Create<TdcALContadores>(
        this, QStringLiteral("ALContadores"), DetailConnection(), SessionContext());
    SetUpProductGrid(QStringLiteral("Contadores Producto"),
        QStringLiteral("CodContador;Cantidad;RevisarCadaCantidad;UltimaRevision;CALProximaRevision;"
                       "CALFaltaParaRevision;"),
        m_meters, kAL011Codigo, QStringLiteral("CodContador"));
    HookProductMeterRules(*m_meters, *m_types);
    // Unlike the zero-amount warnings elsewhere, this hands the row about to be posted to a check
    // shared with the other rental rules.
    BeforeDetailPost = [this] { CheckMeterBeforePost(*m_meters); };
    // With this handler the grid's cell text is drawn here, so DrawCellText has to be called for
    // every cell, due or not. The pen is set before it, which turns the text red in all columns of
    // a meter whose revision is due.
    if (TfwDBGrid *grid = Grid())
        grid->OnDrawColumnCell
            = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column, TGridDrawState) {
                  // The painted row is the data set's read position.
                  if (m_meters->RevisionDue())
                      p.setPen(GridQColor(colors::clRed));
                  g.DrawCellText(p, r, column);
              };
}

} // namespace talvo::rental
