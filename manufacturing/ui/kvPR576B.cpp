/*
 * Provides three search windows built on one pattern. Creation adds a data component to both query
 * makers and names the key column, the standard view sets columns, filters and order, and
 * BuildQuery adds the columns that a typed search looks in. AcceptRow turns the chosen row into
 * the link's result and closes with OK. The searches for operations and plans return one key,
 * while the one for orders returns a text of one or more numbers. The plan search can also open
 * the plan's card instead of returning.
 */
#include "manufacturing/ui/kvPR576B.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwFindRules.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "manufacturing/kvPR576L.h"

namespace talvo {

namespace {

// The three table constants serve both as the name given to the component and as the table in key
// columns, filters and queries, so one constant feeds both sides and keeps them equal.
const QString kOperations = QStringLiteral("ProduccionOperaciones");
const QString kOrders = QStringLiteral("OrdenesProduccionCab");
const QString kPlans = QStringLiteral("ProduccionPlanificacionMaquinasCab");
const QString kOrderStatus = QStringLiteral("Estatus");

// Prefixes each field with its table: kPlans with "Titulo" gives
// "ProduccionPlanificacionMaquinasCab.Titulo".
QList<TfwSearchColumn> planningSearchColumns(const QString &table, std::initializer_list<const char *> fields)
{
    QList<TfwSearchColumn> columns;
    for (const char *f : fields)
        columns.append({table + u'.' + QLatin1String(f)});
    return columns;
}

// Takes the key from the run maker's current row, so callers check first that the result is open
// and has rows. The result must be in the link before the window closes, since openers read it
// once they see mrOk.
void returnKey(TfwModuleFind &find)
{
    find.Link()->SetResultKind(QStringLiteral("PK"));
    find.Link()->ResultValue = find.RunMaker()->KeyCols().FieldValues();
    find.CloseWithResult(mrOk);
}

} // namespace

// ---- TkvPR575B

TkvPR575B::TkvPR575B(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvPR575B::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Operaciones Producción"));
    m_operations
        = TfwDataComponent::Create<TdcProduccionOperaciones>(this, kOperations, SessionConnection, SessionContext());
    // Both makers need the source: the standard view is defined on the design maker, while the key
    // columns belong to the run maker.
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(m_operations);
    RunMaker()->KeyCols().Add(kOperations, QStringLiteral("Codigo"));
    AddSelectMenu();
}

void TkvPR575B::DefineStandardView()
{
    // TiempoPreparacion is shown but not offered as a filter.
    for (const char *f : {"Codigo", "Descripcion", "TiempoPreparacion"})
        DesignMaker()->Cols().Add(kOperations, QLatin1String(f));
    for (const char *f : {"Codigo", "Descripcion"})
        DesignMaker()->Filters().Add(kOperations, QLatin1String(f));
    DesignMaker()->Order().Add(kOperations, QStringLiteral("Descripcion"));
}

void TkvPR575B::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    BuildStandardQuery(
        kOperations, QStringLiteral("Codigo"), planningSearchColumns(kOperations, {"Codigo", "Descripcion"}), true);
}

void TkvPR575B::AcceptRow()
{
    // With no open result or no rows nothing happens and the window stays open.
    if (ResultOpen() && ResultRowCount() > 0)
        returnKey(*this);
}

// ---- TkvPR576OP

TkvPR576OP::TkvPR576OP(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvPR576OP::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Seleccionar Ordenes Producción "));
    m_orders = TfwDataComponent::Create<TdcOrdenesProduccionCab>(this, kOrders, SessionConnection, SessionContext());
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(m_orders);
    RunMaker()->KeyCols().Add(kOrders, QStringLiteral("Numero"));
    TfwInputField *status = Options().Add(QStringLiteral("Estatus O.P."), kOrderStatus, TfwInputField::vtList);
    // The position in this list is the option's value, which BuildQuery hands as a number to
    // PlanOrderStatusCondition: 0 pending, 1 assigned, 2 all. Reordering the texts would change
    // what each one selects. The window starts on 0.
    status->GetItems() << QStringLiteral("Pendientes de Asignar a Máquinas") << QStringLiteral("Asignadas a Máquinas")
                       << QStringLiteral("Todas");
    status->SetValue(0);
    SetMultiSelect(true);
    AddSelectMenu();
}

void TkvPR576OP::DefineStandardView()
{
    // These seven fields are columns and filters alike; the three in the next loop are filters
    // only. Estado still leads the sort order although it is not among the columns.
    for (const char *f : {"Numero", "Fecha", "Hora", "CodConjunto", "DescripcionConjunto", "Cantidad", "Comentario"}) {
        DesignMaker()->Cols().Add(kOrders, QLatin1String(f));
        DesignMaker()->Filters().Add(kOrders, QLatin1String(f));
    }
    for (const char *f : {"Estado", "Centro", "Bloqueada"})
        DesignMaker()->Filters().Add(kOrders, QLatin1String(f));
    DesignMaker()->Order().Add(kOrders, QStringLiteral("Estado"));
    DesignMaker()->Order().Add(kOrders, QStringLiteral("Fecha"));
}

void TkvPR576OP::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    BuildStandardQuery(kOrders, QStringLiteral("Numero"),
        planningSearchColumns(kOrders, {"Numero", "Descripcion", "Comentario"}), true, [this] {
            // The option is read each time the query is built, so a changed choice takes effect at
            // the next search. If the field is not found the status counts as 0, the same as the
            // starting choice.
            const TfwInputField *status = Options().FindField(kOrderStatus);
            const QString condition
                = PlanOrderStatusCondition(status ? status->GetValue().toInt() : 0, SessionContext().Company);
            // An empty condition means no restriction by status, so no filter is added.
            if (condition.isEmpty())
                return;
            // The condition is already a complete expression, so the filter is marked raw and gets
            // neither table nor field.
            TfwQueryFilter *f = RunMaker()->Filters().Add(QString(), QString());
            f->Raw = true;
            f->Expression = condition;
        });
}

void TkvPR576OP::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    QString keys;
    // The keys keep the order in which the rows were marked: marking 12 and then 7 gives "12|7".
    // With nothing marked, the current row's key is returned alone, so a single order can be
    // accepted without marking it.
    GetSelectedKeysInSelectionOrder(keys);
    if (keys.isEmpty())
        keys = RunMaker()->KeyCols().FieldValues().toString();
    Link()->SetResultKind(QStringLiteral("MS"));
    Link()->ResultValue = keys;
    CloseWithResult(mrOk);
}

// ---- TkvPR576B

TkvPR576B::TkvPR576B(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvPR576B::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Planificaciones Máquinas Producción"));
    m_plans = TfwDataComponent::Create<TdcProduccionPlanificacionMaquinasCab>(
        this, kPlans, SessionConnection, SessionContext());
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(m_plans);
    RunMaker()->KeyCols().Add(kPlans, QStringLiteral("Numero"));
    AddSelectMenu();
}

void TkvPR576B::DefineStandardView()
{
    // Estado is used for sorting below but is neither a column nor a filter here.
    for (const char *f :
        {"Numero", "FechaInicio", "FechaFin", "Titulo", "CodMaquina", "DescripcionMaquina", "Centro", "Comentario"}) {
        DesignMaker()->Cols().Add(kPlans, QLatin1String(f));
        DesignMaker()->Filters().Add(kPlans, QLatin1String(f));
    }
    DesignMaker()->Order().Add(kPlans, QStringLiteral("Estado"));
    DesignMaker()->Order().Add(kPlans, QStringLiteral("FechaFin"), true);
}

void TkvPR576B::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    BuildStandardQuery(kPlans, QStringLiteral("Numero"),
        planningSearchColumns(kPlans, {"Numero", "Titulo", "CodMaquina", "DescripcionMaquina", "Comentario"}), true);
}

void TkvPR576B::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    // Inside a modal loop or in LOOKUP mode an opener is waiting for the key. Otherwise the plan's
    // card is opened on that key, and this window is not closed, so the search can go on.
    if (ModalLoop() || Link()->Mode() == QLatin1String("LOOKUP")) {
        returnKey(*this);
        return;
    }
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPR576"));
    card->Link()->KeyValue = RunMaker()->KeyCols().FieldValues();
    card->ShowModule();
}

} // namespace talvo
