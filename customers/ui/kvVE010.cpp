/*
 * Finds customers by a search text, by the designed filters or by a key handed over in the link,
 * and then returns the chosen row or opens it. Creation gives the design and run query makers the
 * same customer source; BuildQuery turns the current criteria into the run query, whose key column
 * the card and the explorer read. Both therefore need an open result with at least one row. The
 * derived finder adds only the select menu.
 */
#include "customers/ui/kvVE010.h"

#include "customers/CustomerFindRules.h"
#include "customers/ui/FinderCommon.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModuleNavigate.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

const QString kClientes = QStringLiteral("Clientes");

} // namespace

TkvVE010Base::TkvVE010Base(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvVE010Base::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Clientes"));
    m_customers = TfwDataComponent::Create<TdcClientes>(this, kClientes, SessionConnection, SessionContext());
    // The design maker holds the user's columns, filters and order, the run maker the query
    // executed, and both name their fields through this source.
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(m_customers);
    // Registered once here, since accepting a row, the card and the explorer all identify the
    // customer through this column.
    RunMaker()->KeyCols().Add(kClientes, QStringLiteral("Codigo"));
    AddStatusOption(*this);

    QMenu *menu = AddMenu(QStringLiteral("Cliente"), QStringLiteral("ClienteItem"));
    AddAction(QStringLiteral("Ficha"), menu, 0, -1, QStringLiteral("FichaItem"), QString(),
        [this](QAction *) { ShowCard(); });
    AddAction(QStringLiteral("Explorar"), menu, 0, -1, QStringLiteral("ExplorarItem"), QString(),
        [this](QAction *) { Explore(); });
}

void TkvVE010Base::DefineStandardView()
{
    for (const char *f : {"Codigo", "Nombre", "Responsable", "Poblacion", "Telefono1", "Telefono2", "NombreFiscal"})
        DesignMaker()->Cols().Add(kClientes, QLatin1String(f));
    for (const char *f : {"Codigo", "Nombre", "NombreFiscal", "Responsable", "Poblacion"})
        DesignMaker()->Filters().Add(kClientes, QLatin1String(f));
    DesignMaker()->Order().Add(kClientes, QStringLiteral("Nombre"));
}

void TkvVE010Base::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    // A link key replaces the user's criteria altogether: the status option and the customers-only
    // limit sit in the other branch, so a row asked for by key is found even when a search would
    // hide it.
    if (const QVariant key = LinkKey(); key.isValid() && !key.isNull()) {
        if (key.metaType().id() == QMetaType::QVariantMap) {
            // A column of the customers and its value: {Tabla, Campo, Valor}.
            const QVariantMap link = key.toMap();
            const QString field = link.value(QStringLiteral("Campo")).toString();
            const bool known
                = link.value(QStringLiteral("Tabla")).toString().compare(kClientes, Qt::CaseInsensitive) == 0
                && m_customers->DataSet()->FindField(field);
            // The link's table and field must both be known. With Tabla "clientes" and Campo
            // "Nombre" the condition compares Nombre with Valor; an unknown field gives 1 = 0, an
            // empty result instead of an unfiltered list. The column name comes from the field
            // found, not from the link's text.
            AddRawCondition(*run,
                known ? CustomerFieldCondition(m_customers->DataSet()->FindField(field)->FieldName(),
                    link.value(QStringLiteral("Valor")).toString())
                      : QStringLiteral("1 = 0"));
        } else if (BlankLinkKey(*this)) {
            // Leaves before the query is prepared, so a blank key opens no result here.
            return;
        } else {
            AddLinkKeyFilter(kClientes, QStringLiteral("Codigo"));
        }
    } else {
        if (SimpleMode())
            AddRawCondition(*run, CustomerSearchCondition(GetSearchText()));
        else
            CopyDesignFilters();
        if (OnlyActive(*this))
            run->Filters().Add(kClientes, QStringLiteral("Estatus"))->Expression = QStringLiteral("0");
        if (CustomersOnly)
            AddRawCondition(*run, CustomersOnlyCondition());
    }
    // Placed after the branches so that the agent's limit applies to keyed lookups as well as to
    // searches.
    AddRawCondition(*run, CustomerAgentCondition(State().UserRights()));
    CopyDesignColumns();
    run->PrepareQuery(false);
    run->Open();
}

void TkvVE010Base::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    // As a lookup the finder hands its rows to the caller; opened on its own, the same gesture
    // shows the customer's card.
    if (PicksValue(*this)) {
        ReturnSelectedRows();
        return;
    }
    ShowCard();
}

void TkvVE010Base::ShowCard()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvVE002"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = RunMaker()->KeyCols().FieldValues();
    card->ShowModule();
}

void TkvVE010Base::Explore()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    TfwHourglass hourglass;
    auto *explorer = qobject_cast<TfwModuleNavigateForm *>(CreateModule(QStringLiteral("TkvVE015")));
    if (!explorer)
        return;
    const QString code = RunMaker()->KeyCols().FieldValues().toString();
    // Called by name through Qt's meta-object, so this code needs no header of the explorer.
    // Renaming the method or changing its parameter would still compile here and fail only at run
    // time. The customer must be set before Explore reads it.
    QMetaObject::invokeMethod(explorer, "SetCliente", Q_ARG(QString, code));
    explorer->ShowModule();
    explorer->Explore();
}

// ---- TkvVE010

void TkvVE010::mfOnCreate()
{
    TkvVE010Base::mfOnCreate();
    AddSelectMenu();
}

} // namespace talvo
