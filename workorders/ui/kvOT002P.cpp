/*
 * Lays out the product-lines grid and joins it to a rules object that holds the header and the
 * lines. mfOnCreate makes that object from the card when the master belongs to one, and otherwise
 * from a header and lines of its own, then fills in its callbacks, through which the rules ask
 * questions, move the grid's column and open windows. The later methods reach the data through the
 * rules, whichever footing was chosen. Column moves are queued, while the windows run modally
 * within the call.
 */
#include "workorders/ui/kvOT002P.h"

#include <QPointer>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/dmProductos.h"
#include "stock/kvStock.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "workorders/ProductLines.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"
#include "workorders/ui/kvOT002CP.h"

namespace talvo::workorders {

TkvOT002P::TkvOT002P(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvOT002P::~TkvOT002P() = default;

void TkvOT002P::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Productos"));
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion;Cantidad;PrecioVenta;Importe;Tarea;CantidadACargar;"
                                     "CALCantCargada;CALCantPendiente;CantAFacturar;ClienteAFacturar;PedidoCompra;"
                                     "GrupoContable;PrecioCosteDL;"));
    const TCompanySettings company = CompanySettings(*SessionConnection, SessionContext());
    const TOTProductSettings settings = TOTProductSettings::Of(*company);
    if (TpcOT002Base *card = TpcOT002Base::Of(Link()->Master.data())) {
        SetSharedMaster(true);
        m_rules = new TOTProductLines(this, *card, settings);
    } else {
        auto *header = TfwDataComponent::Create<TdcOTOrdenCab>(
            this, QStringLiteral("OTOrdenCab"), SessionConnection, SessionContext());
        // The class is set before LoadData selects a header by its key.
        header->SetClass(otcOrden);
        auto *lines = TfwDataComponent::Create<TdcOTOrdenLin>(
            this, QStringLiteral("OTOrdenLin"), SessionConnection, SessionContext());
        m_rules = new TOTProductLines(this, header, lines, *SessionConnection, SessionContext(), settings);
    }
    // Taken from the rules and not from the branches above, so the rest of the set-up is the same
    // for the card's lines and for the form's own.
    TdcOTOrdenLin *lines = m_rules->Lines();
    // The casts are needed: a braced list in a range-for takes its element type from its items,
    // which must all agree, and these fields differ in class.
    for (dataset::Field *f : {static_cast<dataset::Field *>(lines->UnidadesACargar),
             static_cast<dataset::Field *>(lines->CantidadACargar), static_cast<dataset::Field *>(lines->Facturacion)})
        f->setVisible(true);
    for (dataset::Field *f : {static_cast<dataset::Field *>(lines->FechaInicioOperacion),
             static_cast<dataset::Field *>(lines->FechaFinOperacion), static_cast<dataset::Field *>(lines->Operador)})
        f->setVisible(false);
    m_rules->GridFocused = [this] { return Grid() && Grid()->hasFocus(); };
    m_rules->Resolver = [](const TfwRuleNotes &notes) { return ShowRuleNotes(notes); };
    m_rules->AskAssociated = [](const QString &product) { return AskAddAssociatedProduct(product); };
    m_rules->Stock()->Ask = WindowAsk();
    m_rules->LoadedProductsWindow = [this] { openLoadedProducts(); };
    // The grid moves once the typed code has been taken, not in its midst.
    m_rules->FocusQuantity
        = [this] { moveToColumn([](TfwDBGrid *g, TdcOTOrdenLin *l) { g->SetSelectedField(l->Cantidad); }); };
    m_rules->FirstColumn = [this] { moveToColumn([](TfwDBGrid *g, TdcOTOrdenLin *) { g->SetSelectedIndex(0); }); };
    // The index is read when the queued move runs, not when it is asked for, so moves queued
    // earlier count: from column 2, FirstColumn followed by NextColumn ends on column 1.
    m_rules->NextColumn
        = [this] { moveToColumn([](TfwDBGrid *g, TdcOTOrdenLin *) { g->SetSelectedIndex(g->SelectedIndex() + 1); }); };
    m_rules->PurchaseOrderDialog = [this] { return createPurchaseOrder(); };
    DataSets()->Add(m_rules->Header()->DataSet());
    DataSets()->Add(lines->DataSet());
    SetMainDataSet(m_rules->Header()->DataSet());
    SetGridDataSet(lines->DataSet());
}

void TkvOT002P::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A form with a master never selects a header by key, since the master decides the document.
    if (!Link()->Master && Link()->KeyValue.isValid())
        m_rules->Header()->SelectByPK(Link()->KeyValue);
    // Under a card the selection of the lines is left to the card. Otherwise they are selected
    // here, after the header has been given its record.
    if (!TpcOT002Base::Of(Link()->Master.data()))
        m_rules->SelectLines();
}

void TkvOT002P::NavigateRecord(int direction)
{
    if (!m_rules->Header()->NavigateRecord(direction))
        WarningBeep();
}

// Takes a plain function pointer, so the lambdas passed in can capture nothing and get the grid
// and the lines as arguments.
void TkvOT002P::moveToColumn(void (*move)(TfwDBGrid *, TdcOTOrdenLin *))
{
    // By the time the event loop runs this, the form or its grid may be gone: the QPointer turns
    // null with the form, and the grid is looked up anew.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<TkvOT002P>(this), move] {
            if (self && self->Grid())
                move(self->Grid(), self->m_rules->Lines());
        },
        Qt::QueuedConnection);
}

void TkvOT002P::openLoadedProducts()
{
    // The window gets this grid's own lines component as its master, so both stand on the same
    // current line; the grid stays disabled until the window closes.
    if (Grid())
        Grid()->setEnabled(false);
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvOT002PC"), m_rules->Lines());
    ShowModuleModalOwned(w);
    if (Grid())
        Grid()->setEnabled(true);
}

QString TkvOT002P::createPurchaseOrder()
{
    TdcOTOrdenLin *lines = m_rules->Lines();
    // Declared outside the block so that the hourglass ends with the block, before the dialog is
    // shown and waits for the user.
    TkvOT002CP *dialog = nullptr;
    {
        TfwHourglass hourglass;
        dialog = qobject_cast<TkvOT002CP *>(CreateModule(QStringLiteral("TkvOT002CP"), lines));
    }
    // A module that is not a TkvOT002CP casts to null and gives an empty number, as does closing
    // the dialog with a result other than mrOk.
    if (!dialog)
        return {};
    dialog->Prepare(lines->Numero->AsString(), lines->Codigo->AsString(), lines->CALUnidadesPendientes->AsCurrency());
    QString number;
    // The number is taken inside the callback; the dialog pointer is not touched once the owning
    // call has returned.
    ShowModuleModalOwned(dialog, {}, [dialog, &number](int result) {
        if (result == mrOk)
            number = dialog->OrderNumber();
    });
    return number;
}

} // namespace talvo::workorders
