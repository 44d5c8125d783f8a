/*
 * Searches production orders and either returns the accepted one or opens its card. The kind fixed
 * by the constructor drives both the standard view and the search condition. Extra filters come in
 * through the virtual AddFixedFilters, so the launched variant narrows the query without
 * rebuilding it.
 */
#include "manufacturing/ui/kvPR511.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "manufacturing/dmProduccion.h"

namespace talvo {

TkvPR511::TkvPR511(QWidget *owner, bool embedded, QObject *master)
    : TkvPR511(TProductionOrderFindKind::All, owner, embedded, master)
{
}

TkvPR511::TkvPR511(TProductionOrderFindKind kind, QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
    , m_kind(kind)
{
}

void TkvPR511::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Ordenes Producción"));
    m_orders = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
        this, ProductionOrderFindTable(), SessionConnection, SessionContext());
    // Both query makers receive the same table component, not a copy each.
    for (TfwQueryMaker *maker : {RunMaker(), DesignMaker()})
        maker->Sources().Add(m_orders);
    // AcceptRow reads the chosen order's key from these columns, so they must be assigned before a
    // row can be accepted.
    RunMaker()->KeyCols().AssignKeyFields(m_orders);
    AddSelectMenu();
}

void TkvPR511::DefineStandardView()
{
    DefineProductionOrderView(*DesignMaker(), m_kind);
}

void TkvPR511::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    BuildStandardQuery(ProductionOrderFindTable(), QStringLiteral("Numero"),
        ProductionOrderSearchCondition(m_kind, GetTypedSearchText()), [this] { AddFixedFilters(); });
}

void TkvPR511::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    const QVariant key = RunMaker()->KeyCols().FieldValues();
    // Either condition is enough: a window in LOOKUP mode returns the key even when it is not
    // running modally.
    if (ModalLoop() || Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPR550"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

TkvPR511D::TkvPR511D(QWidget *owner, bool embedded, QObject *master)
    : TkvPR511(TProductionOrderFindKind::Launched, owner, embedded, master)
{
}

void TkvPR511D::mfOnCreate()
{
    TkvPR511::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Ordenes Producción Lanzadas"));
}

void TkvPR511D::AddFixedFilters()
{
    // m_validation is read when the filters are added, so a value set after construction still
    // counts if it comes before the search.
    AddLaunchedOrderFilters(*RunMaker(), m_validation);
}

void TkvPR511D::AcceptRow()
{
    // Without an open result or any rows there is no key to return, and the window stays open.
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    Link()->SetResultKind(QStringLiteral("PK"));
    Link()->ResultValue = RunMaker()->KeyCols().FieldValues();
    CloseWithResult(mrOk);
}

} // namespace talvo
