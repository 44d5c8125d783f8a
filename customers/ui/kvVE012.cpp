/*
 * Lets the user build a customer query in a wizard and tick rows of its result. The design maker
 * holds the user's choices; BuildQuery copies them into the run maker, adds what the window itself
 * needs and opens the result. Ticked rows are kept as bookmarks, which a caller resolves one by
 * one against that same result, so it has to stay open until they are read.
 */
#include "customers/ui/kvVE012.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmClientes.h"

namespace talvo {

namespace {

const QString kVE012Customers = QStringLiteral("Clientes");

} // namespace

TkvVE012::TkvVE012(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

void TkvVE012::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Seleccionar Clientes"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_customers = TfwDataComponent::Create<TdcClientes>(this, kVE012Customers, m_connection, SessionContext());
    DesignMaker()->Sources().Add(m_customers, kVE012Customers);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The view until the user designs one.
    if (DesignMaker()->Cols().Count() == 0) {
        // Filled in only when the design has no columns, so a view already present keeps its own
        // columns, filters and order.
        for (const char *f : {"Codigo", "Nombre", "Poblacion", "Categoria"})
            DesignMaker()->Cols().Add(kVE012Customers, QString::fromLatin1(f));
        for (const char *f : {"Codigo", "Nombre", "Categoria", "Zona"})
            DesignMaker()->Filters().Add(kVE012Customers, QString::fromLatin1(f));
        DesignMaker()->Order().Add(kVE012Customers, QStringLiteral("Codigo"));
    }
}

void TkvVE012::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    run->Close();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    // Copies are taken so that the status filter added next stays out of the user's design.
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    // Active customers only, whatever the user's filters.
    run->Filters().Add(kVE012Customers, QStringLiteral("Estatus"))->Expression = QStringLiteral("0");
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // SelectedCustomer reads Codigo by name, so the column is added when the user's view leaves it
    // out, and Find avoids having it twice.
    if (!run->Cols().Find(kVE012Customers, QStringLiteral("Codigo")))
        run->Cols().Add(kVE012Customers, QStringLiteral("Codigo"));
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_customers);
    run->Prepare();
    run->Open();
}

void TkvVE012::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    QVariant key;
    RunMaker()->KeyCols().GetFieldValues(key);
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvVE002"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

void TkvVE012::ProcessSelected()
{
    TfwHourglass hourglass;
    // With nothing ticked the window stays open, so an OK result means at least one customer.
    if (SelectedCount() > 0)
        CloseWithResult(mrOk);
}

int TkvVE012::SelectedCount() const
{
    return Selection()->Count();
}

int TkvVE012::SelectedCustomer(int index)
{
    TfwQuery *q = RunMaker()->GetQuery();
    // The selection stores bookmarks as text, not codes, so the row must be made current before
    // its code is read. With three rows ticked, valid indexes are 0 to 2; the index is not checked
    // here.
    q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(index)));
    return q->FieldByName(QStringLiteral("Codigo"))->AsInteger();
}

} // namespace talvo
