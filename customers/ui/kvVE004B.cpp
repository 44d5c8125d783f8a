/*
 * Searches the ship-to addresses of one customer. DoShow takes the customer from the link key,
 * BuildQuery assembles and opens the query with that customer as an added filter, and AcceptRow
 * returns the chosen address code through the link.
 */
#include "customers/ui/kvVE004B.h"

#include "customers/ShipToSearch.h"
#include "customers/ui/CustomerSubForm.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

const QString kTable = QString::fromLatin1(customers::ShipToTable);

} // namespace

TkvVE004B::TkvVE004B(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvVE004B::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Dirección Envío"));
    AutoSearch = true;
    m_addresses = TfwDataComponent::Create<TdcClientesDirEnvio>(this, kTable, SessionConnection, SessionContext());
    RunMaker()->Sources().Add(m_addresses);
    DesignMaker()->Sources().Add(m_addresses);
    RunMaker()->KeyCols().AssignKeyFields(m_addresses);
    AddSelectMenu();
}

void TkvVE004B::DoShow()
{
    // The key names the customer only: it is never searched as an address.
    m_customer = TCustomerSubForm::CustomerKey(Link()->KeyValue).toInt();
    // The customer is set before the base shows the window, so a search started from there already
    // has it. A key that is no number gives 0.
    TfwModuleFind::DoShow();
}

void TkvVE004B::DefineStandardView()
{
    for (const char *f :
        {"Codigo", "Nombre", "Responsable", "Direccion1", "Poblacion", "Transportista", "HorarioReparto", "Comentario"})
        DesignMaker()->Cols().Add(kTable, QString::fromLatin1(f));
    for (const char *f : {"Codigo", "Nombre", "Poblacion"})
        DesignMaker()->Filters().Add(kTable, QString::fromLatin1(f));
    DesignMaker()->Order().Add(kTable, QStringLiteral("Codigo"));
}

void TkvVE004B::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    if (SimpleMode())
        customers::AddShipToSimpleFilters(*run, GetSearchText());
    else
        CopyDesignFilters();
    // Added in both modes, after the user's own filters, so the limit to one customer does not
    // depend on the search text or the design filters.
    customers::AddShipToCustomerFilter(*run, m_customer);
    CopyDesignColumns();
    // AcceptRow reads Codigo from the result by name, so the column is added when the chosen
    // layout lacks it.
    if (!run->Cols().Find(kTable, QStringLiteral("Codigo")))
        run->Cols().Add(kTable, QStringLiteral("Codigo"));
    run->Prepare();
    run->Open();
}

void TkvVE004B::AcceptRow()
{
    // With no open result or no rows the window stays open and ResultValue is untouched.
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    Link()->ResultValue = Result()->FieldByName(QStringLiteral("Codigo"))->AsString();
    CloseWithResult(mrOk);
}

} // namespace talvo
