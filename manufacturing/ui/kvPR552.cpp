/*
 * Runs a processing station: a card over one order header with embedded line grids, filtered by
 * the station's product types and warehouses. Process() hands control to each grid in turn, with a
 * timer running around the call to read the header again. Settings are loaded with the user data
 * and pushed into the grids after the module is shown and whenever they change.
 */
#include "manufacturing/ui/kvPR552.h"

#include <QMenu>
#include <QTimer>

#include "framework/forms/core/fwMessages.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR552.h"
#include "manufacturing/ui/ShopFloorCards.h"
#include "manufacturing/ui/kvPR552L.h"

namespace talvo::manufacturing {

namespace {

const QString kProcessingGrid = QStringLiteral("TkvPR552L");

} // namespace

TkvPR552::TkvPR552(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvPR552::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Procesar O.P."));
    m_header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
        this, QStringLiteral("OrdenesProduccionCab"), SessionConnection, SessionContext());
    DataSets()->Add(m_header->DataSet());
    SetMainDataSet(m_header->DataSet());
    SetDockMaster(m_header);
    SetCaptionFields(QStringLiteral("Numero;Descripcion;Estado"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    if (actFind) {
        actFind->setText(QStringLiteral("Buscar... "));
        actFind->setEnabled(true);
    }
    if (actGoTo) {
        actGoTo->setText(QStringLiteral("Ir a... "));
        actGoTo->setEnabled(true);
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_header->Numero)) {
        // The order number's button leads to this card's own search instead of the annex's edit
        // module.
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    // Created stopped; Process() starts it and stops it again.
    m_refresh = new QTimer(this);
    m_refresh->setInterval(10000);
    connect(m_refresh, &QTimer::timeout, this, [this] {
        // A tick during an edit is skipped, so the refresh does not run over unsaved input in the
        // header.
        if (m_header->Active() && !m_header->IsEditing())
            m_header->Refresh();
    });

    const QList<QAction *> top = ModuleMenu()->actions();
    QMenu *first = nullptr;
    // Options joins the first top-level entry that has a submenu; a new menu is added only if
    // there is none. Procesar goes directly on the module menu.
    for (QAction *action : top)
        if (action->menu()) {
            first = action->menu();
            break;
        }
    if (!first)
        first = AddMenu(QStringLiteral("O.P."), QStringLiteral("OPItem"));
    AddMenuSeparator(first);
    AddAction(QStringLiteral("Opciones"), first, 0, -1, QStringLiteral("actOpciones"), QString(),
        [this](QAction *) { ShowOptions(); });
    AddAction(QStringLiteral("Procesar"), ModuleMenu(), 0, -1, QStringLiteral("actProcesar"), QString(),
        [this](QAction *) { Process(); });
}

QList<TkvPR552L *> TkvPR552::grids() const
{
    QList<TkvPR552L *> list;
    // Docked modules of other classes fail the cast and are left out. With an empty list Process()
    // and filterGrids() do nothing.
    for (TfwModuleForm *module : DockModules())
        if (auto *grid = qobject_cast<TkvPR552L *>(module))
            list << grid;
    return list;
}

void TkvPR552::Process()
{
    for (TkvPR552L *grid : grids()) {
        m_refresh->start();
        // The destructor stops the timer when the iteration ends, also when StartProcessing()
        // throws. With two grids the timer is therefore started and stopped twice.
        struct Stop {
            QTimer *timer;
            ~Stop() { timer->stop(); }
        } stop {m_refresh};
        grid->StartProcessing();
    }
}

void TkvPR552::ShowOptions()
{
    SaveChanges();
    if (m_settings.Edit(*this))
        filterGrids();
}

void TkvPR552::ApplyStationSettings(const QString &types, const QString &warehouses)
{
    // Members first: Write() and filterGrids() both take their values from m_settings.
    m_settings.MostrarSoloTipo = types;
    m_settings.MostrarSoloAlmacenes = warehouses;
    m_settings.Write(*this);
    filterGrids();
}

void TkvPR552::filterGrids()
{
    for (TkvPR552L *grid : grids()) {
        // Both filters have to be in place before SelectLines(), which is called once per grid.
        grid->Processing()->ProductTypeFilter = m_settings.MostrarSoloTipo;
        grid->Processing()->WarehouseFilter = m_settings.MostrarSoloAlmacenes;
        grid->Processing()->SelectLines();
    }
}

void TkvPR552::LoadUserData()
{
    TfwMFData::LoadUserData();
    m_settings.Read(*this);
}

void TkvPR552::LoadData()
{
    TfwMFData::LoadData();
    // The link key takes precedence; LastKey serves when there is none.
    m_header->SelectByPK(FirstKeyValue(HasLinkKey() ? Link()->KeyValue : LastKey));
}

void TkvPR552::NavigateRecord(int direction)
{
    if (!m_header->Navigate(direction))
        WarningBeep();
}

void TkvPR552::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    Q_UNUSED(ds);
    // The text is cleared for whichever dataset is passed.
    text.clear();
}

void TkvPR552::AfterShowModule()
{
    TfwMFData::AfterShowModule();
    filterGrids();
}

void TkvPR552::Find()
{
    SaveChanges();
    // An invalid result means no order was chosen, and the current one stays.
    if (const QVariant chosen = FindLaunchedOrder(TOrderValidationFilter::Process); chosen.isValid())
        m_header->SelectByPK(FirstKeyValue(chosen));
}

void TkvPR552::GoToKey()
{
    // The prompt starts from the current order's number, or from empty text when none is loaded.
    // If it returns no value the order stays, and the focus still goes back to the editor.
    const QString numero = m_header->Active() && !m_header->IsEmpty() ? m_header->Numero->AsString() : QString();
    if (const std::optional<QString> typed = AskRecordToGoTo(numero))
        m_header->SelectByPK(*typed);
    FocusActiveEditor(this);
}

QString TkvPR552::BuildDefaultLayout() const
{
    m_header->ReadColumnSizes();
    return StationCardLayout(*this, QStringLiteral("DockProcesar"), kProcessingGrid);
}

} // namespace talvo::manufacturing
