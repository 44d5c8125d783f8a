/*
 * Shows customer stock and turns the selected rows into an exit on the document controller that
 * opened the wizard. Creation finds that controller through the window's master and prepares the
 * design; BuildQuery copies the design into the query that runs and adds the columns and joins the
 * wizard needs; ProcessSelected reads the selection back and passes it on. SelectedRows relies on
 * column names that BuildQuery adds, so the two must change together.
 */
#include "goodsstorage/ui/kvMF047.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwModules.h"
#include "goodsstorage/MFSMovementReports.h"
#include "goodsstorage/dmMFS.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::goodsstorage {

namespace {

const QString kMovimientos = QStringLiteral("MFSMovimientos");
const QString kProductos = QStringLiteral("MFSProductos");
const QString kClientes = QStringLiteral("Clientes");
// The name the stock items go by in the query: both stock columns and the customer join refer to
// it, so it must match the alias used by MFSStockItemsJoin.
const QString kInventario = QStringLiteral("Inventario");
const QString kStockUnidades = QStringLiteral("StockUnidades");
const QString kCantidadUnidades = QStringLiteral("CantidadUnidades");

} // namespace

TkvMF047::TkvMF047(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

void TkvMF047::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Crear Salida MFS"));
    // Null when no controller is found behind the master; ProcessSelected then returns without
    // doing anything.
    m_target = TpcEdicionMFSEntradasSalidas::Of(Link()->Master.data());
    auto *connection = new TfwConnection(this);
    connection->Open();
    const TfwContext context = SessionContext();
    m_movements = TfwDataComponent::Create<TdcMFSMovimientos>(this, kMovimientos, connection, context);
    m_products = TfwDataComponent::Create<TdcMFSProductos>(this, kProductos, connection, context);
    m_customers = TfwDataComponent::Create<TdcClientes>(this, kClientes, connection, context);
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_movements, kMovimientos);
    design->Sources().Add(m_products, kProductos);
    design->Sources().Add(m_customers, kClientes);
    design->SetConnection(connection);
    RunMaker()->SetConnection(connection);
    // Defaults for a design that has no columns yet; an existing one is kept.
    if (design->Cols().Count() == 0) {
        design->Cols().Add(kClientes, QStringLiteral("Nombre"));
        design->Cols().Add(kProductos, QStringLiteral("Nombre"));
        for (const char *f : {"Cliente", "Producto", "Partida", "Proceso"})
            design->Filters().Add(kMovimientos, QLatin1String(f));
    }
}

void TkvMF047::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    TfwQueryMaker *design = DesignMaker();
    // The run is rebuilt from nothing each time, so sources, columns and joins of an earlier
    // search do not pile up.
    run->Close();
    run->Clear();
    for (const auto &s : design->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(design->Filters());
    run->Cols().AddFieldsOf(design->Cols());
    run->Cols().AddExpression(kStockUnidades, kInventario + QStringLiteral(".Unidades"),
        QStringLiteral("Stock Unidades"), FilterFieldType::Currency);
    run->Cols().AddExpression(kCantidadUnidades, kInventario + QStringLiteral(".Cantidad"),
        QStringLiteral("Cantidad Unidades"), FilterFieldType::Currency);
    // Added whatever the view shows, since SelectedRows reads most of them by name; Find keeps a
    // column already in the design from appearing twice.
    for (const char *f : {"Cliente", "Proceso", "ProcesoDescripcion", "Producto", "Almacen", "Partida", "Envase"})
        if (!run->Cols().Find(kMovimientos, QLatin1String(f)))
            run->Cols().Add(kMovimientos, QLatin1String(f));
    // The stock items beside their movements, an empty lot or package
    // matching an empty one, as the process lists join them.
    run->Joins().Add(kMovimientos, QStringLiteral("Producto"), kProductos, QStringLiteral("Codigo"), jtLeft);
    run->Joins().AddSQLDirect(MFSStockItemsJoin(SessionContext().Company));
    // This join starts from the stock items, so it has to follow the one that brings them in.
    run->Joins().Add(
        kInventario, QStringLiteral("Empresa;Cliente"), kClientes, QStringLiteral("Empresa;Codigo"), jtLeft);
    run->PrepareQuery(true);
    run->Open();
}

QList<TMFSExitRow> TkvMF047::SelectedRows() const
{
    QList<TMFSExitRow> rows;
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active())
        return rows;
    // Null and blank both become an empty string, so a row without a lot looks the same either
    // way.
    const auto text = [q](const char *name) {
        const dataset::Field *f = q->FieldByName(QLatin1String(name));
        return f->IsNull() ? QString() : f->AsString().trimmed();
    };
    for (int i = 0; i < Selection()->Count(); ++i) {
        // The fields below read the query's current row, so the cursor must move to each bookmark
        // first. It is left on the last selected row.
        q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
        rows << TMFSExitRow {.Cliente = int(q->FieldByName(QStringLiteral("Cliente"))->AsInteger()),
            .Producto = text("Producto"),
            .Almacen = text("Almacen"),
            .Partida = text("Partida"),
            .Envase = text("Envase"),
            .Unidades = q->FieldByName(kStockUnidades)->AsCurrency(),
            .Cantidad = q->FieldByName(kCantidadUnidades)->AsCurrency()};
    }
    return rows;
}

void TkvMF047::ProcessSelected()
{
    if (!m_target)
        return;
    const QList<TMFSExitRow> rows = SelectedRows();
    // With nothing selected the wizard stays open, so the user can still choose rows.
    if (rows.isEmpty())
        return;
    {
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Creando Salida"));
        m_target->CreateExit(rows);
    }
    // Closes only after the exit has been created and the wait cursor's scope has ended.
    CloseModule();
}

} // namespace talvo::goodsstorage
