/*
 * Searches supply orders: the form makes its table's component a source of both query makers,
 * builds the query from the typed search text, then hands back or opens the row the user accepts.
 * The derived finder reuses this path and changes two points: one more source, and a join run
 * through the addLinks hook.
 */
#include "manufacturing/ui/kvPR591.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "manufacturing/dmOrdenesAprovisionamiento.h"
#include "manufacturing/kvPR591.h"

namespace talvo {

TkvPR591::TkvPR591(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvPR591::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Ordenes de Aprovisionamiento"));
    m_orders = TfwDataComponent::Create<TdcOrdenesAprovisionamiento>(
        this, SupplyOrderFindTable(), SessionConnection, SessionContext());
    for (TfwQueryMaker *maker : {RunMaker(), DesignMaker()})
        maker->Sources().Add(m_orders);
    // AcceptRow reads the row's key back from these columns, so they have to be assigned before a
    // row is accepted.
    RunMaker()->KeyCols().AssignKeyFields(m_orders);
    AddSelectMenu();
}

void TkvPR591::DefineStandardView()
{
    DefineSupplyOrderView(*DesignMaker());
}

void TkvPR591::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    // The callback reaches the derived class through the virtual call; in this class addLinks does
    // nothing and the orders stand alone.
    BuildStandardQuery(SupplyOrderFindTable(), QStringLiteral("Id"), SupplyOrderSearchCondition(GetSearchText()),
        [this] { addLinks(); });
}

void TkvPR591::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    const QVariant key = RunMaker()->KeyCols().FieldValues();
    if (ModalLoop() || Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPR590"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

TkvPR591A::TkvPR591A(QWidget *owner, bool embedded, QObject *master)
    : TkvPR591(owner, embedded, master)
{
}

void TkvPR591A::mfOnCreate()
{
    // The base goes first: it assigns the key from the orders, so a row joined with a link still
    // opens its order.
    TkvPR591::mfOnCreate();
    m_links = TfwDataComponent::Create<TdcOrdenesAprovisionamientoVinculos>(
        this, SupplyOrderLinksTable(), SessionConnection, SessionContext());
    for (TfwQueryMaker *maker : {RunMaker(), DesignMaker()})
        maker->Sources().Add(m_links);
}

void TkvPR591A::addLinks()
{
    JoinSupplyOrderLinks(*RunMaker());
}

} // namespace talvo
