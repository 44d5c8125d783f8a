/*
 * Searches rental contracts, quotes and units, then hands the chosen key back or opens a card on
 * it. The two document windows share one base, which gets its header component from a virtual
 * factory, fills in a default design and runs it; the product window builds on the framework's
 * finder instead. In both, a chosen row takes the same fork: under a modal loop or in "LOOKUP"
 * mode the answer goes back to the caller, otherwise the card is created by class name. Components
 * and connections are made in mfOnCreate, so it has to run before a search.
 */
#include "rental/ui/RentalFindWindows.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "rental/RentalReports.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"

namespace talvo::rental {

namespace {

// The component is created under this name, and the key, columns and filters are added under it
// too, so all these uses must keep the same text.
const QString kProductos = QStringLiteral("ALProductos");
const QString kStatusOption = QStringLiteral("Estatus");

// When no module can be created for the class name, the request ends here without a message.
void openCard(const QString &className, const QVariant &key)
{
    TfwModuleForm *card = CreateModule(className);
    if (!card)
        return;
    // The link is filled before ShowModule, so the card has its key from the moment it is shown.
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

} // namespace

// ---- contract and quote queries ------------------------------------------

TkvALDocumentQuery::TkvALDocumentQuery(
    QWidget *owner, bool embedded, QObject *master, QString caption, QString cardClass)
    : TfwModuleQuery(owner, embedded, master)
    , m_caption(std::move(caption))
    , m_cardClass(std::move(cardClass))
{
}

// MakeHeader is pure virtual, so it is called here and not in the constructor, where the derived
// class's override could not be reached yet.
void TkvALDocumentQuery::mfOnCreate()
{
    SetModuleCaption(m_caption);
    auto *connection = new TfwConnection(this);
    connection->Open();
    m_header = MakeHeader(connection);
    const QString table = m_header->TableName();
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_header, table);
    design->SetConnection(connection);
    // The defaults go in only when the design has no columns yet; a design that already has some
    // keeps its own columns, filters and order.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "VenCliente", "VenNombre", "Estado"})
            design->Cols().Add(table, QLatin1String(f));
        for (const char *f : {"Numero", "Fecha", "VenCliente", "VenNombre", "Estado"})
            design->Filters().Add(table, QLatin1String(f));
        design->Order().Add(table, QStringLiteral("Numero"));
    }
    RunMaker()->SetConnection(connection);
}

void TkvALDocumentQuery::BuildQuery()
{
    RunDesign(m_header);
}

void TkvALDocumentQuery::RowChosen()
{
    TfwQuery *result = RunMaker()->QueryData();
    if (!result || !result->Active() || result->IsEmpty())
        return;
    // One value is taken from the key columns, and the caller's link and the card get that same
    // value.
    const QVariant key = FirstKeyValue(RunMaker()->KeyCols().FieldValues());
    // A modal caller waits for an answer even if it set no mode, so either condition is enough to
    // return the key instead of opening a card.
    if (ModalLoop() || Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    openCard(m_cardClass, key);
}

TkvAL302::TkvAL302(QWidget *owner, bool embedded, QObject *master)
    : TkvALDocumentQuery(
        owner, embedded, master, QStringLiteral("Buscar Contratos Alquiler"), QStringLiteral("TkvAL301"))
{
}

TfwDataComponent *TkvAL302::MakeHeader(TfwConnection *connection)
{
    return TfwDataComponent::Create<TdcALContratosCab>(
        this, QStringLiteral("ALContratosCab"), connection, SessionContext());
}

TkvAL202::TkvAL202(QWidget *owner, bool embedded, QObject *master)
    : TkvALDocumentQuery(
        owner, embedded, master, QStringLiteral("Buscar Presupuestos Alquiler"), QStringLiteral("TkvAL201"))
{
}

TfwDataComponent *TkvAL202::MakeHeader(TfwConnection *connection)
{
    return TfwDataComponent::Create<TdcALPresupuestosCab>(
        this, QStringLiteral("ALPresupuestosCab"), connection, SessionContext());
}

// ---- product finder ------------------------------------------------------

TkvAL012::TkvAL012(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvAL012::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Productos Alquiler"));
    m_products = TfwDataComponent::Create<TdcALProductos>(this, kProductos, SessionConnection, SessionContext());
    // Both makers need the table: the design for the view's columns and filters, the run for its
    // key column and the filter BuildQuery adds.
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(m_products);
    // ShowCard reads the chosen unit from the key columns, so Codigo is declared here and does not
    // depend on the columns of the view.
    RunMaker()->KeyCols().Add(kProductos, QStringLiteral("Codigo"));
    TfwInputField *status = Options().Add(QStringLiteral("Estatus"), kStatusOption, TfwInputField::vtList);
    status->GetItems() << QStringLiteral("Solo Activos") << QStringLiteral("Todos");
    status->SetValue(0);
    QMenu *menu = AddMenu(QStringLiteral("Producto"), QStringLiteral("ProductoItem"));
    AddAction(QStringLiteral("Ficha"), menu, 0, -1, QStringLiteral("FichaItem"), QString(),
        [this](QAction *) { ShowCard(); });
    AddSelectMenu();
}

void TkvAL012::DefineStandardView()
{
    for (const char *f : {"Codigo", "Descripcion", "NumSerie", "Tipo", "Comentario"})
        DesignMaker()->Cols().Add(kProductos, QLatin1String(f));
    for (const char *f : {"Codigo", "Descripcion", "NumSerie", "Tipo"})
        DesignMaker()->Filters().Add(kProductos, QLatin1String(f));
    DesignMaker()->Order().Add(kProductos, QStringLiteral("Descripcion"));
}

void TkvAL012::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    // A key looked up is that unit whatever its state (an empty key finds
    // nothing); a search keeps to the active units under "Solo Activos".
    BuildStandardQuery(kProductos, QStringLiteral("Codigo"), RentalProductSearchCondition(GetSearchText()), [this] {
        if (const QVariant key = LinkKey(); key.isValid() && !key.isNull())
            return;
        const TfwInputField *status = Options().FindField(kStatusOption);
        // A missing option counts as "Solo Activos". Value 0 adds the filter Estatus = 0; value 1
        // adds none, so units of any state are found.
        if (!status || status->GetValue().toInt() == 0)
            RunMaker()->Filters().Add(kProductos, QStringLiteral("Estatus"))->Expression = QStringLiteral("0");
    });
}

void TkvAL012::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    if (ModalLoop() || Link()->Mode() == QLatin1String("LOOKUP")) {
        ReturnSelectedRows();
        return;
    }
    ShowCard();
}

void TkvAL012::ShowCard()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    // The whole set of key values is passed, where the document queries pass a single one, so the
    // card opened here has to accept a set.
    openCard(QStringLiteral("TkvAL011"), RunMaker()->KeyCols().FieldValues());
}

} // namespace talvo::rental
