/*
 * Runs a preparation station: an order card whose embedded consumption grid is filtered by the
 * station's stored product types and warehouses. The controller loads the order and holds its
 * header; menu commands go to the controller, to the card itself or through forward() to the
 * consumption lines. updateCommands() enables them by order state whenever data changes. Settings
 * are read with the user data and reach the grid through filterGrid(), once the module is shown
 * and after each change.
 */
#include "manufacturing/ui/kvPR551.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "manufacturing/ProductionOrderCardRules.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/ui/kvPR550.h"
#include "manufacturing/ui/ShopFloorCards.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProyectos.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/dmDocumentosVentas.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::manufacturing {

namespace {

const QString kStationConsumption = QStringLiteral("TkvPR550C");
// These captions double as lookup keys: updateCommands() finds an action in m_commands by the text
// buildMenus() gave it, so both must use the same string.
const QString kStationOptions = QStringLiteral("Opciones");
const QString kStationExtract = QStringLiteral("Extracto");

} // namespace

TkvPR551::TkvPR551(QWidget *owner, bool embedded, QObject *master)
    : TkvProductionOrderHost(owner, embedded, master)
{
}

void TkvPR551::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Entrada Consumos O.P."));
    createController(QStringLiteral("Numero;Descripcion;Estado"));
    // The mode is held by the controller; AfterShowModule() later copies it from there to the
    // embedded lines.
    m_controller->SetPreparationMode(true);
    if (actFind) {
        actFind->setText(QStringLiteral("Buscar... "));
        actFind->setEnabled(true);
    }
    if (actGoTo)
        actGoTo->setText(QStringLiteral("Ir a... "));
    buildMenus();
}

void TkvPR551::buildMenus()
{
    QMenu *order = AddMenu(QStringLiteral("O.P."), QStringLiteral("OPItem"));
    command(order, ConfirmationCaption(TOrderConfirmation::Process, false), QString(),
        [this] { ToggleProcessConfirmation(); });

    QMenu *consumption = AddMenu(QStringLiteral("Consumo"), QStringLiteral("ConsumoItem"));
    command(consumption, kStationOptions, QString(), [this] { ShowOptions(); });
    AddMenuSeparator(consumption);
    command(consumption, kStationExtract, QString(),
        [this] { forward([](IpcProductionConsumption &c) { c.ShowExtract(); }); });
    AddMenuSeparator(consumption);
    command(consumption, QStringLiteral("Asignar Línea"), QStringLiteral("Ctrl+K"),
        [this] { forward([](IpcProductionConsumption &c) { c.AssignLine(); }); });
    command(consumption, QStringLiteral("Duplicar Línea"), QStringLiteral("Ctrl+D"),
        [this] { forward([](IpcProductionConsumption &c) { c.DuplicateLine(); }); });
    AddMenuSeparator(consumption);
    command(consumption, QStringLiteral("Stocks"), QStringLiteral("Ctrl+S"),
        [this] { m_controller->ShowConsumptionStocks(); });

    QMenu *print = AddMenu(QStringLiteral("&Imprimir"), QStringLiteral("ImprimirItem"));
    command(print, QStringLiteral("Etiquetas Preparación..."), QString(),
        [this] { forward([](IpcProductionConsumption &c) { c.PrintPreparationLabels(); }); });
    command(print, QStringLiteral("Etiquetas Stock..."), QString(),
        [this] { forward([](IpcProductionConsumption &c) { c.PrintStockLabels(); }); });
    updateCommands();
}

void TkvPR551::updateCommands()
{
    const TdcOrdenesProduccionCab *header = m_controller->Cab;
    const bool shown = header->Active() && !header->IsEmpty();
    // Without an order the state falls back to poPlanificada. That disables each state-dependent
    // command below: it is not poLanzada, and the extract needs a state above poPlanificada.
    const int estado = shown ? header->Estado->AsInteger() : poPlanificada;
    const bool process = shown && OrderConfirmed(*header, TOrderConfirmation::Process);
    // The key is the caption for the unconfirmed state even while the action shows the other one,
    // since it was registered under that text.
    if (QAction *action = m_commands.value(ConfirmationCaption(TOrderConfirmation::Process, false))) {
        action->setEnabled(estado == poLanzada);
        action->setText(ConfirmationCaption(TOrderConfirmation::Process, process));
    }
    if (QAction *action = m_commands.value(kStationOptions))
        action->setEnabled(CurrentUserRights().isAdmin());
    if (QAction *action = m_commands.value(kStationExtract))
        action->setEnabled(estado > poPlanificada && m_controller->Environment().AccesoAreasRestingidas);
    // The captions must match those in buildMenus() letter for letter, accents included; a
    // mismatch finds no action and leaves its state unchanged.
    for (const char *caption : {"Asignar Línea", "Duplicar Línea", "Stocks"})
        if (QAction *action = m_commands.value(QString::fromUtf8(caption)))
            action->setEnabled(estado == poLanzada);
}

void TkvPR551::ToggleProcessConfirmation()
{
    TdcOrdenesProduccionCab *header = m_controller->Cab;
    if (!header->Active() || header->IsEmpty())
        return;
    // Read before the question so that its wording fits the current state, confirming or
    // withdrawing. Declining leaves the header untouched.
    const bool confirmed = OrderConfirmed(*header, TOrderConfirmation::Process);
    if (!AskYes(WindowAsk(), ConfirmationQuestion(TOrderConfirmation::Process, confirmed), 0, TfwRuleLook::Caution))
        return;
    ToggleOrderConfirmation(*header, TOrderConfirmation::Process, CurrentUserId, QDateTime::currentDateTime());
    // The toggle changes the header, so saving comes after it; the commands are then updated to
    // show the caption of the new state.
    SaveChanges();
    updateCommands();
}

void TkvPR551::ShowOptions()
{
    // Tested here as well as in updateCommands(), because this method is public and can be called
    // without the menu.
    if (!CurrentUserRights().isAdmin())
        return;
    SaveChanges();
    if (m_settings.Edit(*this))
        filterGrid();
}

void TkvPR551::ApplyStationSettings(const QString &types, const QString &warehouses)
{
    // The members are set first, as both Write() and filterGrid() work from m_settings.
    m_settings.MostrarSoloTipo = types;
    m_settings.MostrarSoloAlmacenes = warehouses;
    m_settings.Write(*this);
    filterGrid();
}

void TkvPR551::filterGrid()
{
    for (IpcProductionLines *lines : EmbeddedLines())
        if (IpcProductionConsumption *consumption = lines->AsConsumption()) {
            // Both filters are set before the one refresh, so the rows are not read with a new
            // type filter and an old warehouse filter. Embedded lines that are not consumption
            // lines are passed over.
            consumption->SetProductTypeFilter(m_settings.MostrarSoloTipo);
            consumption->SetWarehouseFilter(m_settings.MostrarSoloAlmacenes);
            lines->RefreshLines();
        }
}

// ---- framework slots

void TkvPR551::LoadUserData()
{
    TfwMFData::LoadUserData();
    m_settings.Read(*this);
}

void TkvPR551::LoadData()
{
    TfwMFData::LoadData();
    // A key from the link wins; LastKey is used only when the window was opened without one.
    m_controller->LoadOrder(HasLinkKey() ? Link()->KeyValue : FirstKeyValue(LastKey));
}

void TkvPR551::NavigateRecord(int direction)
{
    // Stepping to a neighbouring record does nothing on this card, and the base is not called
    // either.
    Q_UNUSED(direction);
}

void TkvPR551::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    // The header gets an empty text; other datasets get the controller's.
    if (ds == m_controller->Cab->DataSet())
        text.clear();
    else
        m_controller->GetDeleteConfirmation(ds, text);
}

void TkvPR551::DataChanged()
{
    TfwMFData::DataChanged();
    updateCommands();
}

void TkvPR551::AfterShowModule()
{
    TfwMFData::AfterShowModule();
    IpcProductionLines *lines = ProductionLinesOf(FindDockModule(kStationConsumption));
    // Without the consumption grid in the layout the user is warned and neither mode nor filters
    // are applied.
    if (!lines) {
        ShowWarning(QStringLiteral("DockModule no encontrado"));
        return;
    }
    lines->SetPreparationMode(m_controller->PreparationMode());
    filterGrid();
}

void TkvPR551::Find()
{
    SaveChanges();
    // Edits are saved before the order can change. An invalid result from the search keeps the
    // current order loaded.
    if (const QVariant chosen = FindLaunchedOrder(TOrderValidationFilter::Preparation); chosen.isValid())
        m_controller->LoadOrder(chosen);
}

QString TkvPR551::BuildDefaultLayout() const
{
    m_controller->Cab->ReadColumnSizes();
    return StationCardLayout(*this, QStringLiteral("DockConsumo"), kStationConsumption);
}

} // namespace talvo::manufacturing
