/*
 * Shows one customer's stock, with the work kept in a card object and the rows in a calculator
 * that the docked grid shares. The window passes the calculator on as dock master, and the grid
 * picks it up from its link or builds its own when opened alone. Loading starts the card; reloads
 * and data changes recalculate it. The menu commands act on the docked grids or on the
 * calculator's current row, and the storage-period command calculates again after its window
 * closes and returns to the row it left.
 */
#include "goodsstorage/ui/kvMF020.h"

#include <QAction>
#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "goodsstorage/MFSCustomerStockCard.h"
#include "goodsstorage/kvMFStocksCliente.h"
#include "goodsstorage/ui/kvMF081.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::goodsstorage {

namespace {

// The key under which the customer number is written and read back, so changing it loses the
// remembered customer.
const QString kRememberedCustomer = QStringLiteral("Cliente");

} // namespace

// ---- TkvMF020

TkvMF020::TkvMF020(QWidget *owner, bool embedded, QObject *master)
    : TfwMFDataRO(owner, embedded, master)
{
}

void TkvMF020::mfOnCreate()
{
    TfwMFDataRO::mfOnCreate();
    SetModuleCaption(QStringLiteral("Stock Cliente"));
    auto *connection = new TfwConnection(this);
    connection->Open();
    m_card = new TMFSCustomerStockCard(this, SessionContext(), connection);
    DataSets()->Add(m_card->Customers()->DataSet());
    DataSets()->Add(m_card->Work()->DataSet());
    SetMainDataSet(m_card->Customers()->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    // The docked grid receives this object as its link's master and casts it to the calculator
    // type. Given anything else, it would calculate on its own and no longer follow this card.
    SetDockMaster(m_card->Calculator());

    QMenu *stock = AddMenu(QStringLiteral("Stock"), QStringLiteral("StockItem"));
    AddAction(QStringLiteral("Movimientos"), stock, 0, -1, QStringLiteral("MovimientosItem"), QString(),
        [this](QAction *) { guarded([this] { OpenMovements(); }); });
    AddAction(QStringLiteral("Imprimir"), stock, 0, -1, QStringLiteral("ImprimirItem"), QString(),
        [this](QAction *) { guarded([this] { PrintStock(); }); });
    QMenu *periods = AddMenu(QStringLiteral("Permanencia"), QStringLiteral("PermanenciaItem"));
    AddAction(QStringLiteral("Histórico"), periods, 0, -1, QStringLiteral("HistoricoItem"), QStringLiteral("Ctrl+P"),
        [this](QAction *) { guarded([this] { OpenStoragePeriods(false); }); });
    AddMenuSeparator(periods);
    AddAction(QStringLiteral("Agregar"), periods, 0, -1, QStringLiteral("AgregarItem"), QStringLiteral("F6"),
        [this](QAction *) { guarded([this] { OpenStoragePeriods(true); }); });
}

QString TkvMF020::BuildDefaultLayout() const
{
    const QString text
        = BuildStandardCardLayout(*m_card->Work()->DataSet(), QStringList {m_card->Work()->Cliente->FieldName()});
    // The module name must match the class that StockGrids looks for, or the stock commands find
    // no grid to act on.
    return AddBottomDockPanels(
        text, {{.Name = QStringLiteral("DockStock"), .Module = QStringLiteral("TkvMF020ST"), .Height = 420}});
}

// The list is built anew at each call from the modules docked at that moment. It can be empty, and
// the commands that loop over it then do nothing.
QList<TkvMF020ST *> TkvMF020::StockGrids() const
{
    QList<TkvMF020ST *> grids;
    for (TfwModuleForm *form : DockModules())
        if (auto *grid = qobject_cast<TkvMF020ST *>(form))
            grids << grid;
    return grids;
}

void TkvMF020::LoadUserData()
{
    TfwMFDataRO::LoadUserData();
    // The default of 0 stands for no remembered customer stored yet. The number is only handed to
    // the card here; Start is called from LoadData.
    m_card->SetRemembered(ReadInteger(kRememberedCustomer, 0));
}

void TkvMF020::SaveUserData()
{
    TfwMFDataRO::SaveUserData();
    WriteInteger(kRememberedCustomer, m_card->Remembered());
}

void TkvMF020::LoadData()
{
    TfwMFDataRO::LoadData();
    m_card->Start();
    ActivateAllPages();
}

void TkvMF020::ReloadData()
{
    TfwMFDataRO::ReloadData();
    // Both reloads and DataChanged end in Recalculate, because the stock rows are calculated and
    // refreshing the base data alone would leave them as they were.
    m_card->Recalculate();
}

void TkvMF020::ReloadCardData()
{
    TfwMFDataRO::ReloadCardData();
    m_card->Recalculate();
}

void TkvMF020::DataChanged()
{
    TfwMFDataRO::DataChanged();
    m_card->Recalculate();
}

void TkvMF020::NavigateRecord(int direction)
{
    if (!m_card->Navigate(direction))
        WarningBeep();
}

// Codes 0, 1, 2 and 5 stop here and do not reach the base class; any other code is handled there
// as usual.
void TkvMF020::ExecuteCommand(int code)
{
    // Nothing here is new, saved, deleted or cancelled.
    if (code == 0 || code == 1 || code == 2 || code == 5)
        return;
    TfwMFDataRO::ExecuteCommand(code);
}

void TkvMF020::OpenMovements()
{
    // This runs the same step as choosing a row in the grid, so the test for a current row is made
    // in one place, SelectRow.
    for (TkvMF020ST *grid : StockGrids())
        grid->SelectRow();
}

void TkvMF020::PrintStock()
{
    for (TkvMF020ST *grid : StockGrids())
        grid->GridPanel()->PrintGrid();
}

void TkvMF020::OpenStoragePeriods(bool addPeriod)
{
    // Without a current stock row there is no lot to show or to add a period to, so nothing is
    // opened.
    if (!MFSHasStockRow(*m_card->Calculator()))
        return;
    TDSStockCliente *stock = m_card->Calculator()->StockCliente();
    // The position is saved and the lot copied before the window opens, because the calculation at
    // the end rebuilds the rows they come from.
    stock->SavePosition();
    const TMFSStockRowLot lot = m_card->LotOfRow();
    auto *window = qobject_cast<TkvMF081 *>(CreateModule(QStringLiteral("TkvMF081")));
    if (!window)
        return;
    // The lot is captured by reference, which holds because it lives in this function and the
    // window is shown modally. Adding a period also passes the lot's start date; the history does
    // not need it.
    ShowModuleModalOwned(window, [window, addPeriod, &lot] {
        if (addPeriod)
            window->AddPeriod(
                lot.cliente, lot.producto, lot.partida, lot.envase, lot.unidades, lot.cantidad, lot.desde);
        else
            window->OpenHistory(lot.cliente, lot.producto, lot.partida, lot.envase, lot.unidades, lot.cantidad);
    });
    // Periods may have changed in the window, so the customer is calculated again first. Restoring
    // the position only makes sense afterwards, on the new rows.
    m_card->Calculator()->Calculate(lot.cliente);
    stock->RestorePosition();
}

// ---- TkvMF020ST

TkvMF020ST::TkvMF020ST(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvMF020ST::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Stock "));
    // A null cast means that the grid was opened without a calculator as master. It then creates
    // one on its own connection, so the code below can use m_calculator in either case.
    m_calculator = qobject_cast<TMFSCalcularStockCliente *>(Link()->Master.data());
    if (m_calculator) {
        // The host's calculator: shared, never closed here.
        SetSharedMaster(true);
    } else {
        auto *connection = new TfwConnection(this);
        connection->Open();
        m_calculator = new TMFSCalcularStockCliente(this, SessionContext(), connection);
    }
    // The grid shows the calculator's own data set, so with a shared calculator the row selected
    // here is also the one OpenStoragePeriods works on in the card.
    dataset::DataSet *rows = m_calculator->StockCliente()->DataSet();
    DataSets()->Add(rows);
    SetGridDataSet(rows);
    SetDefaultColumns(QStringLiteral("Situacion;Descripcion;Producto;Partida;Envase;Unidades;Cantidad;DiasEnStock;"
                                     "FechaUltimoCalculoPermanencia;DiasPermanenciaSinCalcular;"
                                     "PermanenciaPdteFacturar"));
    SetGridMode(1);
    SetEditMode(1);
}

void TkvMF020ST::SelectRow()
{
    // The statement is built from the calculator's current row, so the row is checked first; an
    // empty stock opens nothing.
    if (MFSHasStockRow(*m_calculator))
        guarded([this] { OpenMFSStatement(MFSStatementOfStockRow(*m_calculator)); });
}

} // namespace talvo::goodsstorage
