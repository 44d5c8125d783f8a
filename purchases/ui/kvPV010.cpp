/*
 * Searches suppliers and either hands the chosen rows back to a caller or opens them in the
 * supplier card or the explorer. The design maker holds the columns, filters and order of the
 * view, while the run maker holds the query that is executed. BuildQuery fills the run maker from
 * the link key, the simple search text or the design filters. The commands on a row then read the
 * supplier code from the run maker's key columns.
 */
#include "purchases/ui/kvPV010.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/ui/fwModuleNavigate.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "masterdata/dmProveedores.h"
#include "purchases/PurchaseFindRules.h"
#include "purchases/ui/kvPV015.h"

namespace talvo::purchases {

namespace {

const QString kProveedores = QStringLiteral("Proveedores");
const QString kStatusOption = QStringLiteral("Estatus");

// Adds a condition as a raw expression, tied to no table or field. An empty condition adds no
// filter at all, so it does not narrow the search.
void addRawCondition(TfwQueryMaker &maker, const QString &condition)
{
    if (condition.isEmpty())
        return;
    TfwQueryFilter *f = maker.Filters().Add(QString(), QString());
    f->Raw = true;
    f->Expression = condition;
}

} // namespace

TkvPV010::TkvPV010(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvPV010::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Proveedores"));
    m_suppliers = TfwDataComponent::Create<TdcProveedores>(this, kProveedores, SessionConnection, SessionContext());
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(m_suppliers);
    // ShowCard and Explore take the supplier code from this key column, so it must stay the only
    // one: Explore turns the key values into a single text.
    RunMaker()->KeyCols().Add(kProveedores, QStringLiteral("Codigo"));
    TfwInputField *status = Options().Add(QStringLiteral("Estatus"), kStatusOption, TfwInputField::vtList);
    status->GetItems() << QStringLiteral("Solo Activos") << QStringLiteral("Todos");
    // The value is the position in the list, and BuildQuery tests for 0, so the active-only entry
    // has to stay first.
    status->SetValue(0);

    QMenu *menu = AddMenu(QStringLiteral("Proveedor"), QStringLiteral("ProveedorItem"));
    AddAction(QStringLiteral("Ficha"), menu, 0, -1, QStringLiteral("FichaItem"), QString(),
        [this](QAction *) { ShowCard(); });
    AddAction(QStringLiteral("Explorar"), menu, 0, -1, QStringLiteral("ExplorarItem"), QString(),
        [this](QAction *) { Explore(); });
    AddSelectMenu();
}

void TkvPV010::DefineStandardView()
{
    for (const char *f : {"Codigo", "Nombre", "Responsable", "Poblacion", "Telefono1", "Telefono2", "NombreFiscal"})
        DesignMaker()->Cols().Add(kProveedores, QLatin1String(f));
    for (const char *f : {"Codigo", "Nombre", "NombreFiscal", "Responsable"})
        DesignMaker()->Filters().Add(kProveedores, QLatin1String(f));
    DesignMaker()->Order().Add(kProveedores, QStringLiteral("Nombre"));
}

void TkvPV010::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    if (const QVariant key = LinkKey(); key.isValid() && !key.isNull()) {
        // A one-time search of a key: that supplier alone, whatever its state.
        if (VariantToText(key, QStringLiteral("\t")).trimmed().isEmpty())
            return;
        AddLinkKeyFilter(kProveedores, QStringLiteral("Codigo"));
    } else {
        if (SimpleMode())
            addRawCondition(*run, SupplierSearchCondition(GetSearchText()));
        else
            CopyDesignFilters();
        const TfwInputField *status = Options().FindField(kStatusOption);
        // A missing option counts as active only. Position 0 adds the filter Estatus = 0, and
        // position 1 adds none, so suppliers of every state are found.
        if (!status || status->GetValue().toInt() == 0)
            run->Filters().Add(kProveedores, QStringLiteral("Estatus"))->Expression = QStringLiteral("0");
    }
    CopyDesignColumns();
    run->PrepareQuery(false);
    run->Open();
}

void TkvPV010::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    // In a modal loop or a lookup the caller is waiting for the row, so it is returned; otherwise
    // the same gesture opens the card.
    if (ModalLoop() || Link()->Mode() == QLatin1String("LOOKUP")) {
        ReturnSelectedRows();
        return;
    }
    ShowCard();
}

void TkvPV010::ShowCard()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPV002"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    // The key kind and value go onto the link before the window is shown.
    card->Link()->KeyValue = RunMaker()->KeyCols().FieldValues();
    card->ShowModule();
}

void TkvPV010::Explore()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    TfwHourglass hourglass;
    auto *explorer = qobject_cast<TkvPV015 *>(CreateModule(QStringLiteral("TkvPV015")));
    if (!explorer)
        return;
    // The supplier has to be in the explorer's filter sheet before the exploration starts, because
    // the filter is read from there.
    explorer->SetSupplier(RunMaker()->KeyCols().FieldValues().toString());
    explorer->ShowModule();
    explorer->Explore();
}

} // namespace talvo::purchases
