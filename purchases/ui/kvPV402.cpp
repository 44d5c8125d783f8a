/*
 * Shows one purchase invoice with its delivery-note lines and carries out the commands on it, and
 * edits its VAT rows in a second window. In the card, menu items and field buttons run member
 * functions through guarded, while dataset events ask before edits and deletes and call
 * recordChanged to bring lines, ship-to address and the post action in step with the current
 * invoice. The VAT window works on the card's own invoice component when it gets one as master,
 * otherwise on one it opens itself. Each change of a VAT row ends in a recalculation on the
 * header. The state in Estado decides which commands are accepted.
 */
#include "purchases/ui/kvPV402.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QScopedValueRollback>

#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "purchases/PurchaseCardLayouts.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/dmFacturasCompras.h"
#include "purchases/kvFacturarCompras.h"
#include "purchases/ui/kvPV402C.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/Routines.h"

namespace talvo::purchases {

TkvPV402::TkvPV402(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvPV402::~TkvPV402() = default;

void TkvPV402::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Factura Compras"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    // The three data components below are created on this connection, so it has to exist and be
    // open first.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_invoices = TfwDataComponent::Create<TdcFacturasCompras>(
        this, QStringLiteral("FacturasCompras"), m_connection, SessionContext());
    m_lines = new TqcFacturasComprasLineas(this, m_connection, SessionContext());
    // The ship-to address shown is that of the note of the invoice's first line.
    m_shipTo = TfwDataComponent::Create<TdcAlbaranesComprasCab>(
        this, PurchaseInvoiceShipToDataSet(), m_connection, SessionContext());
    DataSets()->Add(m_invoices->DataSet());
    SetMainDataSet(m_invoices->DataSet());
    DesignDataSets()->Add(m_shipTo->DataSet());
    SetCaptionFields(QStringLiteral("Numero;FraProveedor;Nombre"));
    buildCommands();
    // Hooked after buildCommands, because the events end in recordChanged, which uses m_actPost
    // without a null check.
    hookEvents();

    auto *lineSource = new dataset::DataSource(this);
    lineSource->setDataSet(m_lines->GetQuery());
    // The grid is only created and bound here; AfterConstruction places it in the layout.
    m_grid = new TfwDBGrid(ClientArea());
    m_grid->setObjectName(QStringLiteral("GridLineas"));
    m_grid->SetDataSource(lineSource);
    ApplyGridColumnLayout(PurchaseInvoiceCardLayout().Lines, m_grid);
    SetRoomBelowDesign(QSize(960, 300));
}

QString TkvPV402::BuildDefaultLayout() const
{
    return BuildDescribedLayout(PurchaseInvoiceCardLayout());
}

void TkvPV402::AfterConstruction()
{
    TfwMFData::AfterConstruction();
    // The panel's minimum is the height of the finished design form, so the grid added below takes
    // the remaining room and does not squeeze the fields.
    DesignPanel()->setMinimumHeight(DesignForm()->height());
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

void TkvPV402::buildCommands()
{
    // Turns a member function into a menu handler that runs inside guarded. The pointer is
    // captured by value, since the handler outlives this method.
    const auto run = [this](void (TkvPV402::*step)()) {
        return [this, step](QAction *) { guarded([this, step] { (this->*step)(); }); };
    };
    QMenu *invoice = AddMenu(QStringLiteral("&Factura"), QStringLiteral("maFactura"));
    AddAction(QStringLiteral("Albaranes"), invoice, 0, -1, QStringLiteral("AlbaranesItem"), QString(),
        run(&TkvPV402::OpenDeliveryNote));
    AddMenuSeparator(invoice);
    AddAction(
        QStringLiteral("Efectos"), invoice, 0, -1, QStringLiteral("EfectosItem"), QString(), run(&TkvPV402::OpenBills));
    AddAction(QStringLiteral("IVA"), invoice, 0, -1, QStringLiteral("IVAItem"), QString(), run(&TkvPV402::OpenVAT));
    AddMenuSeparator(invoice);
    AddAction(
        QStringLiteral("Asiento"), invoice, 0, -1, QStringLiteral("AsientoItem"), QString(), run(&TkvPV402::OpenEntry));

    QMenu *actions = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("maAcciones"));
    m_actPost = AddAction(QStringLiteral("Contabilizar"), actions, 0, -1, QStringLiteral("ContabilizarItem"),
        QStringLiteral("Ctrl+F"), run(&TkvPV402::PostInvoice));
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Retroceder Factura"), actions, 0, -1, QStringLiteral("RetrocederItem"),
        QStringLiteral("Alt+F9"), run(&TkvPV402::RollBackInvoice));
    AddAction(QStringLiteral("Modificar Factura"), actions, 0, -1, QStringLiteral("ModificarItem"), QString(),
        run(&TkvPV402::ModifyInvoice));
    AddMenuSeparator(actions);
    m_actDeleteInvoice = AddAction(QStringLiteral("Borrar... "), actions, 0, -1, QStringLiteral("BorrarItem"),
        QString(), run(&TkvPV402::DeleteInvoice));
    // Depends on the user's right and is set once here, unlike the post action, which
    // recordChanged sets again for every invoice.
    m_actDeleteInvoice->setEnabled(CurrentUserHoldsRestrictedAreaRight());
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Imprimir"), actions, 0, -1, QStringLiteral("ImprimirItem"), QString(),
        run(&TkvPV402::PrintInvoice));

    // Replaces what the field's button would open with a step of this card, by clearing EditModule
    // and setting a click handler. A field without an annex is passed over.
    const auto button = [this](dataset::Field *field, void (TkvPV402::*step)()) {
        if (TfwFieldAnnex *annex = FieldAnnexOf(field)) {
            annex->EditModule.clear();
            annex->OnButtonClick = [this, step](TfwFieldAnnex &) { guarded([this, step] { (this->*step)(); }); };
        }
    };
    button(m_invoices->Numero, &TkvPV402::Find);
    button(m_invoices->Observaciones, &TkvPV402::EditObservations);
    button(m_invoices->ImporteIVA, &TkvPV402::OpenVAT);
    button(m_invoices->FormaPago, &TkvPV402::OpenBills);
    auto *popup = new QMenu(this);
    QAction *card = popup->addAction(QStringLiteral("Ficha"));
    popup->setDefaultAction(card);
    connect(card, &QAction::triggered, this, [this] { guarded([this] { OpenSupplier(); }); });
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_invoices->Proveedor))
        annex->PopupMenu = popup;
    if (actFind)
        actFind->setEnabled(true);
}

void TkvPV402::hookEvents()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_invoices->DataSet();
    // Asks before an edit starts, and Abort keeps the record out of edit mode. SetObservations
    // raises m_savingObservations to get past this question.
    ds->setEvent(E::BeforeEdit, [this](dataset::DataSet &) {
        if (!m_savingObservations
            && !m_editGuard.Confirm(m_invoices->Numero->AsString(), m_invoices->Estado->AsInteger(), WindowAsk()))
            Abort();
    });
    // The question sits on the event and not in DeleteInvoice, so a delete started elsewhere on
    // this dataset is asked about too.
    ds->setEvent(E::BeforeDelete, [this](dataset::DataSet &) {
        if (!ConfirmPurchaseInvoiceDelete(m_invoices->Estado->AsInteger(), WindowAsk()))
            Abort();
    });
    // Scrolling, opening and saving can each change the invoice shown or its state, so all three
    // lead to the same refresh.
    ds->setEvent(E::AfterScroll, [this](dataset::DataSet &) { recordChanged(); });
    ds->setEvent(E::AfterOpen, [this](dataset::DataSet &) { recordChanged(); });
    ds->setEvent(E::AfterPost, [this](dataset::DataSet &) { recordChanged(); });
}

// Works in a fixed order: the lines are opened for the invoice, the first line gives the note's
// number, and that number selects the ship-to address. With no invoice or no lines the number
// stays empty, and the selection still runs so that it follows the current record.
void TkvPV402::recordChanged()
{
    const bool any = m_invoices->Active() && !m_invoices->IsEmpty();
    QString note;
    if (any) {
        m_lines->Open(m_invoices->Numero->AsString());
        if (!m_lines->GetQuery()->IsEmpty())
            note = m_lines->GetQuery()->FieldByName(QStringLiteral("NumAlbaran"))->AsString();
    }
    m_shipTo->SelectByPK(note);
    m_actPost->setEnabled(any && PurchaseInvoiceCanBePosted(m_invoices->Estado->AsInteger()));
}

void TkvPV402::LoadData()
{
    TfwMFData::LoadData();
    // A key passed by the caller wins over the last record remembered, so a card opened for a
    // given invoice does not land on the previous one.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    m_invoices->SelectByPK(FirstKeyValue(key));
    recordChanged();
}

void TkvPV402::ReloadCardData()
{
    RefreshData();
    recordChanged();
}

bool TkvPV402::openedByInvoicing() const
{
    // The word is the one TkvPV391::Invoice puts into the link; changing it on one side only would
    // silence the offer to post.
    return Link()->CallerValue.compare(QLatin1String("Facturando"), Qt::CaseInsensitive) == 0;
}

bool TkvPV402::CanClose()
{
    // Pending edits are saved before the state is read, so the question below rests on the stored
    // invoice.
    PostPendingEdits();
    if (m_invoices->Active() && !m_invoices->IsEmpty()
        && AskToPostOnClose(
            openedByInvoicing(), m_closingAfterRollBack, m_invoices->Estado->AsInteger(), WindowAsk())) {
        // Accepting the offer opens the posting dialog and keeps the card open. The next attempt
        // to close runs the check again with the state read after posting.
        PostInvoice();
        return false;
    }
    return TfwMFData::CanClose();
}

void TkvPV402::Find()
{
    TfwModuleForm *finder = CreateModule(QStringLiteral("TkvPV401"));
    finder->Link()->SetMode(QStringLiteral("LOOKUP"));
    if (ShowModuleModalOwned(finder) == mrOk) {
        // A null result, like a cancelled finder, leaves the card on its current invoice.
        const QVariant chosen = finder->Link()->ResultValue;
        if (!chosen.isNull())
            m_invoices->SelectByPK(chosen);
    }
}

void TkvPV402::OpenDeliveryNote()
{
    if (!m_lines->GetQuery() || !m_lines->GetQuery()->Active() || m_lines->GetQuery()->IsEmpty())
        return;
    // Takes the note from the current row of the lines query, the one the grid shows as current,
    // since an invoice can cover several notes.
    OpenModuleWindow(
        QStringLiteral("TkvPV302"), m_lines->GetQuery()->FieldByName(QStringLiteral("NumAlbaran"))->Value());
}

void TkvPV402::OpenBills()
{
    if (!m_invoices->Active() || m_invoices->IsEmpty())
        return;
    TfwModuleForm *bills = CreateModule(QStringLiteral("TkvPV405"), m_invoices);
    bills->Link()->KeyValue = m_invoices->Numero->AsString();
    ShowModuleModalOwned(bills);
    // The header is read again once the bills window closes, so changes made there show on the
    // card.
    RefreshData();
}

void TkvPV402::OpenVAT()
{
    // The VAT window receives this very component as master and posts it while recalculating, so
    // half-typed header values are saved before it opens.
    PostPendingEdits();
    if (!m_invoices->Active() || m_invoices->IsEmpty())
        return;
    TfwModuleForm *vat = CreateModule(QStringLiteral("TkvPV403"), m_invoices);
    vat->Link()->KeyValue = m_invoices->Numero->AsString();
    ShowModuleModalOwned(vat);
}

void TkvPV402::OpenEntry()
{
    if (!m_invoices->Active() || m_invoices->IsEmpty())
        return;
    // An entry number of 0 means the invoice has no ledger entry, and there is nothing to open.
    if (m_invoices->AsientoNumero->AsInteger() == 0)
        throw EStop(QStringLiteral("Esta factura no esta vinculada con ningún asiento"));
    // The entry belongs to the company that the invoice's series posts to, which can differ from
    // the current one. Opening the year and number here would then look in the wrong company.
    if (GetPostingCompany(*m_invoices->Connection(), CurrentCompany, m_invoices->Serie->AsInteger()) != CurrentCompany)
        throw EStop(QStringLiteral("Este Asiento pertenece a otra Empresa. Para Visualizarlo debe cambiar de Empresa"));
    // The key is a pair in the order year, number: entry 118 of 2024 is passed as {2024, 118}.
    OpenModuleWindow(QStringLiteral("TkvLDG521"),
        QVariantList {m_invoices->AsientoEjercicio->AsInteger(), m_invoices->AsientoNumero->AsInteger()});
}

void TkvPV402::PostInvoice()
{
    PostPendingEdits();
    if (!m_invoices->Active() || m_invoices->IsEmpty())
        return;
    if (m_invoices->Estado->AsInteger() == 3)
        throw EStop(QStringLiteral("Esta factura ya ha sido contabilizada."));
    TfwHourglass hourglass;
    TfwModuleForm *form = CreateModule(QStringLiteral("TkvPV402C"));
    if (auto *dialog = qobject_cast<TkvPV402C *>(form)) {
        dialog->Link()->KeyValue = m_invoices->Numero->AsString();
        // The invoice date replaces the current date the dialog starts with, so the entry is
        // proposed for the day of the invoice.
        dialog->SetFechaAsiento(m_invoices->FechaFra->AsDateTime().date());
    }
    ShowModuleModalOwned(form);
    // Read again whatever the dialog returned, since Estado may have changed; recordChanged then
    // sets the post action by the new state.
    RefreshData();
    recordChanged();
}

void TkvPV402::RollBackInvoice()
{
    if (!m_invoices->Active() || m_invoices->IsEmpty())
        return;
    // State 0 is the one already rolled back, so the process is not started for it.
    if (m_invoices->Estado->AsInteger() == 0) {
        ShowWarning(QStringLiteral("Esta factura ya esta retrocedida"));
        return;
    }
    if (!ConfirmYes(QStringLiteral("¿Seguro que desea retroceder la factura?"), QString(), 1))
        return;
    const QString numero = m_invoices->Numero->AsString();
    bool committed = false;
    {
        // The inner block ends the hourglass and the status text before any message appears.
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Retrocediendo Factura: ") + numero);
        kvFacturarCompras::TpuRetrocederFactura rollBack(CurrentCompany);
        committed = rollBack.Retroceder(numero);
    }
    // Set before CloseModule, because CanClose passes it to AskToPostOnClose. The card closes
    // whether or not the rollback was committed; only the message depends on that.
    m_closingAfterRollBack = true;
    if (committed)
        ShowInformation(QStringLiteral("Retroceso Finalizado Correctamente"));
    RefreshData();
    CloseModule();
}

void TkvPV402::ModifyInvoice()
{
    ModifyRecord();
}

void TkvPV402::DeleteInvoice()
{
    if (!m_invoices->Active() || m_invoices->IsEmpty())
        return;
    // The confirmation comes from the BeforeDelete handler, and refusing it there aborts the
    // delete.
    m_invoices->DataSet()->Delete();
}

void TkvPV402::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    // The invoice's own questions come with the delete itself.
    if (ds == m_invoices->DataSet()) {
        text.clear();
        DeleteInvoice();
    }
}

void TkvPV402::PrintInvoice()
{
    // Saved first, so the report does not print values older than those on screen.
    PostPendingEdits();
    if (!m_invoices->Active() || m_invoices->IsEmpty())
        return;
    TfwHourglass hourglass;
    TfwModuleForm *report = CreateModule(QStringLiteral("TkvPV410"));
    if (auto *page = qobject_cast<TfwModulePageReport *>(report))
        page->GetPresetFilters()->Add(
            QStringLiteral("FacturasCompras"), QStringLiteral("Numero"), m_invoices->Numero->AsString());
    // The report learns from the class name which module called it.
    report->Link()->Command = ClassName();
    ShowModuleModalOwned(report);
}

void TkvPV402::OpenSupplier()
{
    if (m_invoices->Active() && !m_invoices->Proveedor->IsNull())
        OpenModuleWindow(QStringLiteral("TkvPV002"), m_invoices->Proveedor->AsInteger());
}

void TkvPV402::EditObservations()
{
    if (!m_invoices->Active() || m_invoices->IsEmpty())
        return;
    QString edited;
    if (EditTextDialog(m_invoices->Observaciones->DisplayLabel(), m_invoices->Observaciones->AsString(), edited, true))
        SetObservations(edited);
}

void TkvPV402::SetObservations(const QString &text)
{
    // Lets the edit pass the BeforeEdit question. The rollback object restores the flag on
    // leaving, also when Edit or Post throws.
    QScopedValueRollback<bool> saving(m_savingObservations, true);
    dataset::DataSet *ds = m_invoices->DataSet();
    // If the invoice is already being edited, that edit goes on, and the Post below saves its
    // other changed fields along with the observations.
    if (!ds->IsEditing())
        ds->Edit();
    m_invoices->Observaciones->setAsString(text);
    ds->Post();
}

// ---- the VAT window

TkvPV403::TkvPV403(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPV403::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("IVA"));
    TfwConnection *connection = nullptr;
    // With the card's component as master, both windows share one record and one connection, so
    // header changes made here show on the card. Without it, the window opens its own connection
    // and invoice component, which LoadData then positions by key.
    if (auto *given = qobject_cast<TdcFacturasCompras *>(Link()->Master.data())) {
        m_invoices = given;
        m_shared = true;
        SetSharedMaster(true);
        connection = given->Connection();
    } else {
        connection = new TfwConnection(this);
        connection->Open();
        m_invoices = TfwDataComponent::Create<TdcFacturasCompras>(
            this, QStringLiteral("FacturasCompras"), connection, SessionContext());
    }
    m_rows = TfwDataComponent::Create<TdcFacturasComprasIVA>(
        this, QStringLiteral("FacturasComprasIVA"), connection, SessionContext());
    // Set before the master is attached, so a change signalled during attaching already reaches
    // selectRows.
    m_rows->OnMasterChange = [this](TfwDataComponent &) { selectRows(); };
    m_rows->SetMasterDataSet(m_invoices->DataSet());
    using E = dataset::DataSetEvent;
    dataset::DataSet *rows = m_rows->DataSet();
    // Inserting, editing and deleting all pass through RepostMaster first, and saving or deleting
    // a row ends in recalculateVAT. A further way of changing rows needs both halves, or the
    // header's VAT drifts from its rows.
    for (E before : {E::BeforeInsert, E::BeforeEdit, E::BeforeDelete})
        rows->setEvent(before, [this](dataset::DataSet &) { m_rows->RepostMaster(); });
    for (E after : {E::AfterPost, E::AfterDelete})
        rows->setEvent(after, [this](dataset::DataSet &) { recalculateVAT(); });
    DataSets()->Add(rows);
    SetGridDataSet(rows);
    SetMainDataSet(m_invoices->DataSet());
    SetCaptionFields(QStringLiteral("Numero;Nombre"));
    SetDefaultColumns(QStringLiteral("Base;PorcIVA;CuotaIVA;PorcRE;CuotaRE;Tipo"));
    SetEditMode(1);
    SetGridMode(1);
}

void TkvPV403::selectRows()
{
    // Recalculating posts the header, which can signal a master change; reselecting the rows then
    // would reload them in the middle of their own post or delete event.
    if (m_recalculating)
        return;
    m_rows->SelectWhere(
        QStringLiteral("Numero"), 0, QStringLiteral("Tipo"), m_invoices->Numero->Value(), QStringLiteral("="));
}

void TkvPV403::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared component already stands on the card's invoice and must not be moved; only the
    // window's own one is positioned by the link's key.
    if (!m_shared) {
        const QVariant key = Link()->KeyValue;
        m_invoices->SelectByPK(FirstKeyValue(key));
    }
    selectRows();
}

void TkvPV403::recalculateVAT()
{
    QScopedValueRollback<bool> recalculating(m_recalculating, true);
    dataset::DataSet *invoice = m_invoices->DataSet();
    // An open header edit is posted before the recalculation, with the flag above already raised
    // so that this post does not reselect the rows.
    if (invoice->IsEditing())
        invoice->Post();
    RecalculatePurchaseInvoiceVat(*m_invoices);
}

} // namespace talvo::purchases
