/*
 * Builds the detail windows of a production order: results, products to invoice, hours and
 * samples. The first three share a grid base whose SetUpDetail() picks the connection, finds or
 * creates the order's header and ties the rows to a rules object, while their mfOnCreate()
 * supplies the kind, the columns and the factory of the rows. Opened from the order card they work
 * on the card's own header; opened alone they load one by key. SetUpDetail() has to run before
 * LoadData(), NavigateRecord() or the lot picker, which use the objects it creates.
 */
#include "goodsstorage/ui/kvMF051.h"

#include <QDateTime>
#include <QMenu>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDocument.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/kvMFSOrdenesProduccion.h"
#include "platform/dataset/core/DataSet.h"
#include "products/LabSamples.h"
#include "shell/core/Routines.h"

namespace talvo::goodsstorage {

namespace {

constexpr int kOrigenProduccionMFS = 2; // OPOrigen "Producción MFS"

// Returns null for no master or one of another type, and SetUpDetail() takes that as the sign to
// create its own header.
TdcMFSOrdenesProduccionCab *orderHeaderOf(QObject *master)
{
    return qobject_cast<TdcMFSOrdenesProduccionCab *>(master);
}

void productCardPopup(QWidget *owner, dataset::Field *field, const QString &cardClass)
{
    TfwFieldAnnex *annex = FieldAnnexOf(field);
    if (!annex)
        return;
    auto *menu = new QMenu(owner);
    // The field is read when the entry is clicked, so the card opened is that of the current row.
    // A null value or one of blanks alone, such as "  ", opens nothing.
    QAction *card = menu->addAction(QStringLiteral("Ficha"), owner, [field, cardClass] {
        if (!field->IsNull() && !field->AsString().trimmed().isEmpty())
            OpenModuleWindow(cardClass, field->AsString());
    });
    menu->setDefaultAction(card);
    annex->PopupMenu = menu;
}

} // namespace

// Replaces what the field's edit button does: the module name is cleared so that just the handler
// remains. A field without an annex is left alone.
void SetMFSFieldButton(dataset::Field *field, std::function<void()> run)
{
    if (TfwFieldAnnex *annex = FieldAnnexOf(field)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [run = std::move(run)](TfwFieldAnnex &) { run(); };
    }
}

// ---- the common grid

TkvMFSOrderDetailGrid::TkvMFSOrderDetailGrid(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// The steps depend on each other: the connection is needed by the header and the rows, and both of
// these by the rules. "make" is called once, before this method returns, so callers may let it
// fill their local pointers by reference.
void TkvMFSOrderDetailGrid::SetUpDetail(TMFSOrderDetailKind kind, bool ownConnection, const QString &caption,
    const QString &columns, const std::function<TfwDataComponent *(TfwConnection *)> &make)
{
    SetModuleCaption(caption);
    if (ownConnection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    } else {
        m_connection = SessionConnection;
    }
    m_header = orderHeaderOf(Link()->Master.data());
    if (m_header) {
        // The header belongs to the opener here, so LoadData() must not select another record in
        // it.
        SetSharedMaster(true);
    } else {
        m_header = TfwDataComponent::Create<TdcMFSOrdenesProduccionCab>(
            this, QStringLiteral("MFSOrdenesProduccionCab"), m_connection, SessionContext());
    }
    TfwDataComponent *rows = make(m_connection);
    m_rules = new TMFSOrderDetailRules(this, kind, m_header, rows, m_connection, SessionContext());
    DataSets()->Add(m_header->DataSet());
    DataSets()->Add(rows->DataSet());
    SetMainDataSet(m_header->DataSet());
    SetGridDataSet(rows->DataSet());
    SetCaptionFields(QStringLiteral("Numero"));
    SetDefaultColumns(columns);
}

void TkvMFSOrderDetailGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // Just a header created by this window is positioned by the link's key; a shared one already
    // stands on the opener's order.
    if (!SharedMaster())
        m_header->SelectByPK(FirstKeyValue(Link()->KeyValue));
    // Comes after the header is in place, so that the rows are fetched for the right order.
    m_rules->Rows()->MasterChanged();
}

void TkvMFSOrderDetailGrid::NavigateRecord(int direction)
{
    // With a shared header this moves the opener's order too, as both windows use the same object.
    // The beep tells the user there is no further record.
    if (!m_header->Navigate(direction))
        WarningBeep();
}

// ---- TkvMF051

TkvMF051::TkvMF051(QWidget *owner, bool embedded, QObject *master)
    : TkvMFSOrderDetailGrid(owner, embedded, master)
{
}

void TkvMF051::mfOnCreate()
{
    TkvMFSOrderDetailGrid::mfOnCreate();
    TdcMFSOrdenesProduccionResultado *results = nullptr;
    // Uses the session's connection, unlike the products and hours windows, which open their own.
    SetUpDetail(TMFSOrderDetailKind::Results, false, QStringLiteral("Resultado OP"),
        QStringLiteral("Producto;Descripcion;Envase;Unidades;Cantidad;Almacen;Comentario;"),
        [this, &results](TfwConnection *connection) {
            results = TfwDataComponent::Create<TdcMFSOrdenesProduccionResultado>(
                this, QStringLiteral("MFSOrdenesProduccionResultado"), connection, SessionContext());
            return results;
        });
    // The order card's totals follow its results.
    m_rules->AfterResultsChanged = [this] {
        // The controller is looked up from the header at each change. A header opened without the
        // order card has none, and the recount is then skipped.
        if (auto *controller = DocumentControllerOf<TpcEdicionMFSOrdenesProduccion>(m_header)) {
            try {
                controller->RecountResultTotals();
            } catch (...) {
            }
        }
    };
    // "results" was filled by the factory during SetUpDetail(), so it can be used from here on.
    productCardPopup(this, results->Producto, QStringLiteral("TkvMF002"));
}

// ---- TkvMF052

TkvMF052::TkvMF052(QWidget *owner, bool embedded, QObject *master)
    : TkvMFSOrderDetailGrid(owner, embedded, master)
{
}

void TkvMF052::mfOnCreate()
{
    TkvMFSOrderDetailGrid::mfOnCreate();
    TdcMFSOrdenesProduccionProductosAFacturar *products = nullptr;
    SetUpDetail(TMFSOrderDetailKind::Products, true, QStringLiteral("A Facturar"),
        QStringLiteral("Producto;Descripcion;NumeroSerie;FechaCaducidad;Cantidad"),
        [this, &products](TfwConnection *connection) {
            products = TfwDataComponent::Create<TdcMFSOrdenesProduccionProductosAFacturar>(
                this, QStringLiteral("MFSOrdenesProduccionProductosAFacturar"), connection, SessionContext());
            return products;
        });
    productCardPopup(this, products->Producto, QStringLiteral("TkvPR002"));
    SetMFSFieldButton(products->Descripcion,
        [products] { ShowFieldTextForm(products->DataSet(), QStringLiteral("Descripcion"), true); });
    // The serial number and the expiry date open the same picker, because ApplyLot() takes the two
    // values together.
    SetMFSFieldButton(products->NumeroSerie, [this] { PickLot(); });
    SetMFSFieldButton(products->FechaCaducidad, [this] { PickLot(); });
}

void TkvMF052::PickLot()
{
    // The cast is unchecked and relies on mfOnCreate() having created the rows as this type.
    auto *products = static_cast<TdcMFSOrdenesProduccionProductosAFacturar *>(m_rules->Rows());
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(QStringLiteral("TkvPR002F"));
        // The setters are called by name through Qt's meta-object system, so this code needs no
        // declaration of the picker's class; renaming them there would not show up at compile
        // time.
        QMetaObject::invokeMethod(w, "SetProducto", Q_ARG(QString, products->Producto->AsString()));
        QMetaObject::invokeMethod(w, "SetAlmacen", Q_ARG(QString, products->Almacen->AsString()));
    }
    QString lot;
    QDate expiry;
    bool chosen = false;
    ShowModuleModalOwned(w, {}, [&](int modalResult) {
        chosen = modalResult == mrOk;
        lot = w->property("Lote").toString();
        const QDateTime date = w->property("FechaCaducidad").toDateTime();
        // An invalid date, or one up to and including 30 December 1899, becomes a null QDate,
        // meaning no expiry. 31 December 1899 would be the first date kept.
        expiry = date.isValid() && date.date() > QDate(1899, 12, 30) ? date.date() : QDate();
    });
    // The lot and date are read on any close but applied just after mrOk, so a cancel leaves the
    // row as it was.
    if (chosen)
        m_rules->ApplyLot(lot, expiry);
}

// ---- TkvMF053

TkvMF053::TkvMF053(QWidget *owner, bool embedded, QObject *master)
    : TkvMFSOrderDetailGrid(owner, embedded, master)
{
}

void TkvMF053::mfOnCreate()
{
    TkvMFSOrderDetailGrid::mfOnCreate();
    // No field needs a popup or button here, so the factory returns the rows directly without
    // keeping a pointer.
    SetUpDetail(TMFSOrderDetailKind::Hours, true, QStringLiteral("Horas"),
        QStringLiteral("Fecha;HoraInicio;HoraFin;TotalHoras;NumeroOperarios;NombreOperarios"),
        [this](TfwConnection *connection) {
            return TfwDataComponent::Create<TdcMFSOrdenesProduccionHoras>(
                this, QStringLiteral("MFSOrdenesProduccionHoras"), connection, SessionContext());
        });
}

// ---- TkvMF054

TkvMF054::TkvMF054(QWidget *owner, bool embedded, QObject *master)
    : TMFSSamplesGrid(kOrigenProduccionMFS, owner, embedded, master)
{
}

// Limits the accepted master to a production order's header; anything else gives null, which
// NavigateRecord() has to allow for.
TfwDataComponent *TkvMF054::HeaderOf(QObject *master) const
{
    return orderHeaderOf(master);
}

void TkvMF054::NavigateRecord(int direction)
{
    // The null test comes first, so without a header the key press ends in the beep and Navigate()
    // is not called.
    if (!Header() || !Header()->Navigate(direction))
        WarningBeep();
}

} // namespace talvo::goodsstorage
