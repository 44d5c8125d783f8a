/*
 * Presents a production order for palletisation: a card with the order's header above a docked
 * output module that holds the lines. The controller loads and keeps the order, whether it comes
 * from the link key, the last key or a search. The docked module is looked up once the window is
 * shown, and the pallets command is passed on to it through its interfaces.
 */
#include "manufacturing/ui/kvPR554.h"

#include <QApplication>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/ui/kvPR511.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// The layout docks the module under this name and AfterShowModule() finds it by the same name.
const QString kPalletisationOutput = QStringLiteral("TkvPR550E");

} // namespace

TkvPR554::TkvPR554(QWidget *owner, bool embedded, QObject *master)
    : TkvProductionOrderHost(owner, embedded, master)
{
}

void TkvPR554::mfOnCreate()
{
    // Calls TfwMFData directly, past the immediate base class, and then creates the controller
    // itself with the caption fields wanted here.
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Paletización"));
    createController(QStringLiteral("Numero;Descripcion;Estado"));
    TdcOrdenesProduccionCab *header = m_controller->Cab;
    if (actFind) {
        actFind->setText(QStringLiteral("Buscar... "));
        actFind->setEnabled(true);
    }
    if (actGoTo)
        actGoTo->setText(QStringLiteral("Ir a... "));
    QMenu *pallets = AddMenu(QStringLiteral("Palets"), QStringLiteral("PaletsItem"));
    // The menu's own action is connected, so "Palets" works as a command and not as a list of
    // entries.
    connect(pallets->menuAction(), &QAction::triggered, this, [this] { ShowPallets(); });
    // Deleting the order from here is refused without a word.
    header->DataSet()->setEvent(dataset::DataSetEvent::BeforeDelete, [](dataset::DataSet &) { Abort(); });
}

void TkvPR554::LoadData()
{
    TfwMFData::LoadData();
    // Opened without a key, the window starts from the order FirstKeyValue() gives for LastKey.
    if (!HasLinkKey()) {
        m_controller->LoadOrder(FirstKeyValue(LastKey));
        return;
    }
    m_controller->LoadOrder(Link()->KeyValue);
}

void TkvPR554::AfterShowModule()
{
    TfwMFData::AfterShowModule();
    // The dock modules come from the layout, so the search waits until the window is shown. Later
    // uses go through ProductionLinesOf() and test its result, so a dock that isn't found is
    // passed over.
    m_output = FindDockModule(kPalletisationOutput);
    if (IpcProductionLines *lines = ProductionLinesOf(m_output))
        lines->SetPreparationMode(m_controller->PreparationMode());
}

void TkvPR554::ShowPallets()
{
    {
        TfwHourglass hourglass;
        // Pending edits are saved before the pallets open on the same order, and the block ends
        // the hourglass before that window appears.
        SaveChanges();
    }
    if (IpcProductionLines *lines = ProductionLinesOf(m_output))
        if (IpcProductionOutput *output = lines->AsOutput())
            output->ShowPallets();
    // Runs even if no output module answered, and brings in what the pallets window changed.
    RefreshData();
}

void TkvPR554::Find()
{
    SaveChanges();
    auto *find = qobject_cast<TkvPR511D *>(CreateModule(QStringLiteral("TkvPR511D")));
    if (!find)
        return;
    // Filter, automatic search and lookup mode all have to be set before the window is shown.
    find->SetValidationFilter(TOrderValidationFilter::Process);
    find->AutoSearch = true;
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    QVariant chosen;
    ShowModuleModalOwned(find, {}, [&](int modalResult) {
        // The result is copied inside the callback, while the search window still exists; the
        // variable lives outside it and stays invalid unless the user chose with OK.
        if (modalResult == mrOk)
            chosen = find->Link()->ResultValue;
    });
    // A cancelled search keeps the present order loaded.
    if (chosen.isValid() && !chosen.isNull())
        m_controller->LoadOrder(chosen);
}

QString TkvPR554::BuildDefaultLayout() const
{
    TdcOrdenesProduccionCab *header = m_controller->Cab;
    // The column sizes are read before the layout that is built from the header's fields.
    header->ReadColumnSizes();
    const auto row = [](std::initializer_list<const char *> fields) {
        TfwCardLayoutRow items;
        for (const char *f : fields)
            items.append({.Field = QString::fromLatin1(f)});
        return items;
    };
    TfwCardLayoutDescription card;
    card.Rows = {row({"Numero", "Fecha"}), row({"CodConjunto", "DescripcionConjunto"}), row({"Descripcion"}),
        row({"Lote", "FechaCaducidad"})};
    // Adds the output module as a bottom panel with a height of 300 beneath the header rows.
    return AddBottomDockPanels(BuildDescribedLayout(card),
        {{.Name = QStringLiteral("DockResultado"), .Module = kPalletisationOutput, .Height = 300}});
}

} // namespace talvo
