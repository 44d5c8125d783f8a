/*
 * Runs the card of one sales invoice together with the dialogs it opens for choosing a series,
 * changing fiscal data and setting PDF options. The invoice data set drives the card: when it
 * opens or scrolls, the lines are read again and the delivery note of the first line supplies the
 * ship-to address. Editing, inserting and deleting are blocked by a guard that steps aside only
 * while m_internalEdit is raised, which the card's own writing commands do for their duration.
 * Commands that change stored data, or may have, reload the card afterwards, on failure too where
 * they catch it. The dialogs keep their values in data sheet nodes found by name, and the card
 * reads them back only after an OK.
 */
#include "sales/ui/kvVE402.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>

#include "accounting/kvDiagnosisAsiento.h"
#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwPageReports.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "reports/ui/fwPDFOptions.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsTexts.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/TaxIdVerification.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "reports/DocumentOutputSources.h"
#include "reports/dmTextoEmails.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmFacturasVentas.h"
#include "sales/kvFacturarVentas.h"
#include "sales/kvVE410.h"
#include "sales/qcFacturasVentas.h"
#include "sales/DocumentCardLayouts.h"
#include "sales/ui/SalesModalWindows.h"
#include "sales/ui/SalesPrintOptions.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/Routines.h"

namespace talvo::sales {

namespace {

const QString k402NoRightText = QStringLiteral("No tiene permiso para realizar esta acción");

// Turns the exception of the permission check into a plain answer. Only MessageError counts as a
// refusal; another kind of exception passes through to the caller.
bool mayOpenModule(const QString &className)
{
    try {
        CheckModulePermission(className);
        return true;
    } catch (const MessageError &) {
        return false;
    }
}

} // namespace

// ---- TkvVE402

TkvVE402::TkvVE402(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvVE402::~TkvVE402() = default;

// The order matters: the data components must exist before buildCommands, which attaches handlers
// to their fields, and before hookEvents, which sets events on the invoice data set. The grid is
// created here too, but it is placed in the window only in AfterConstruction.
void TkvVE402::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Factura Ventas"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    m_connection = SessionConnection;
    m_invoices = TfwDataComponent::Create<TdcFacturasVentas>(
        this, QStringLiteral("FacturasVentas"), m_connection, SessionContext());
    m_lines = new TqcFacturasVentasLineas(this, m_connection, CurrentCompany);
    // The ship-to address shown is that of the note of the invoice's first line.
    m_shipTo
        = TfwDataComponent::Create<TdcAlbaranesVentasCab>(this, InvoiceShipToDataSet(), m_connection, SessionContext());
    DataSets()->Add(m_invoices->DataSet());
    SetMainDataSet(m_invoices->DataSet());
    DesignDataSets()->Add(m_shipTo->DataSet());
    SetCaptionFields(QStringLiteral("Numero;Nombre"));
    buildCommands();
    hookEvents();

    // The source wraps the query of m_lines, so the grid follows the same rows and current
    // position that ShowDeliveryNote reads.
    auto *lineSource = new dataset::DataSource(this);
    lineSource->setDataSet(m_lines->Query());
    m_grid = new TfwDBGrid(ClientArea());
    m_grid->setObjectName(QStringLiteral("GridLineas"));
    m_grid->SetDataSource(lineSource);
    ApplyGridColumnLayout(SalesInvoiceCardLayout().Lines, m_grid);
    SetRoomBelowDesign(QSize(960, 300));
}

QString TkvVE402::BuildDefaultLayout() const
{
    return BuildDescribedLayout(SalesInvoiceCardLayout());
}

// The design panel keeps at least the height of its form, and the grid is added with stretch 1 so
// that it takes up spare room below it. If the client area has no box layout, the grid is not
// added to one.
void TkvVE402::AfterConstruction()
{
    TfwMFData::AfterConstruction();
    DesignPanel()->setMinimumHeight(DesignForm()->height());
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

// Builds the menus and gives the field buttons the same commands, so a command behaves alike
// whichever way it is started. Must run after the invoice data set is created, because the field
// pointers are read here.
void TkvVE402::buildCommands()
{
    // Wraps a member function as a menu handler that runs inside guarded. The step is captured by
    // value because the handler outlives this call; a new command should go through here rather
    // than connect directly.
    const auto run = [this](void (TkvVE402::*step)()) {
        return [this, step](QAction *) { guarded([this, step] { (this->*step)(); }); };
    };
    QMenu *invoice = AddMenu(QStringLiteral("&Factura"), QStringLiteral("maFactura"));
    AddAction(QStringLiteral("Asiento"), invoice, 0, -1, QStringLiteral("AsientoItem"), QString(),
        run(&TkvVE402::ShowJournalEntry));
    AddMenuSeparator(invoice);
    AddAction(QStringLiteral("Albaran"), invoice, 0, -1, QStringLiteral("AlbaranItem"), QString(),
        run(&TkvVE402::ShowDeliveryNote));
    AddMenuSeparator(invoice);
    AddAction(
        QStringLiteral("Efectos"), invoice, 0, -1, QStringLiteral("EfectosItem"), QString(), run(&TkvVE402::ShowBills));
    AddAction(QStringLiteral("IVA"), invoice, 0, -1, QStringLiteral("IVAItem"), QString(), run(&TkvVE402::ShowVAT));
    AddAction(QStringLiteral("Comisiones"), invoice, 0, -1, QStringLiteral("ComisionesItem"), QString(),
        run(&TkvVE402::ShowCommissions));

    QMenu *actions = AddMenu(QStringLiteral("&Acciones"), QStringLiteral("maAcciones"));
    AddAction(QStringLiteral("Imprimir Factura..."), actions, 0, -1, QStringLiteral("ImprimirItem"),
        QStringLiteral("F8"), run(&TkvVE402::PrintInvoice));
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Crear Factura Rectificativa o Abono... "), actions, 0, -1,
        QStringLiteral("RectificativaItem"), QString(), run(&TkvVE402::CreateCorrective));
    AddAction(QStringLiteral("Duplicar Factura... "), actions, 0, -1, QStringLiteral("DuplicarItem"), QString(),
        run(&TkvVE402::DuplicateInvoice));
    AddAction(QStringLiteral("Modificar Datos Fiscales... "), actions, 0, -1, QStringLiteral("DatosFiscalesItem"),
        QString(), run(&TkvVE402::ChangeFiscalData));
    AddMenuSeparator(actions);
    m_actRollBack = AddAction(QStringLiteral("Retroceder... "), actions, 0, -1, QStringLiteral("RetrocederItem"),
        QString(), run(&TkvVE402::RollBackInvoice));
    // Evaluated once, when the menu is built. Nothing here updates it as the record changes, so an
    // invoice already rolled back is refused in RollBackInvoice and not by a disabled item.
    m_actRollBack->setEnabled(mayRollBack());

    // A field without an annex is skipped. EditModule is cleared so that the button has just the
    // command given here and no edit module beside it.
    const auto button = [this](dataset::Field *field, void (TkvVE402::*step)()) {
        if (TfwFieldAnnex *annex = FieldAnnexOf(field)) {
            annex->EditModule.clear();
            annex->OnButtonClick = [this, step](TfwFieldAnnex &) { guarded([this, step] { (this->*step)(); }); };
        }
    };
    button(m_invoices->Numero, &TkvVE402::FindInvoice);
    button(m_invoices->Observaciones, &TkvVE402::EditObservaciones);
    button(m_invoices->ImporteIVA, &TkvVE402::ShowVAT);
    button(m_invoices->Comision, &TkvVE402::ShowCommissions);
    button(m_invoices->FormaPago, &TkvVE402::ShowBills);
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_invoices->CertificacionTexto)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) {
            guarded([this] {
                // Whatever the dialog hands back is dropped: it gets a copy of the text, and
                // nothing is assigned to the field, so this button does not change the invoice.
                QString unused;
                EditTextDialog(m_invoices->CertificacionTexto->DisplayLabel(),
                    m_invoices->CertificacionTexto->AsString(), unused, true);
            });
        };
    }
    // The field's value is read when the item is chosen, not when the menu is built, so the card
    // opened belongs to the invoice then on screen. A null or blank value opens nothing.
    const auto cardPopup = [this](dataset::Field *field, const QString &cardClass) {
        auto *popup = new QMenu(this);
        QAction *card = popup->addAction(QStringLiteral("Ficha"));
        popup->setDefaultAction(card);
        connect(card, &QAction::triggered, this, [this, field, cardClass] {
            guarded([field, cardClass] {
                if (!field->IsNull() && !field->AsString().isEmpty())
                    OpenModuleWindow(cardClass, field->Value());
            });
        });
        if (TfwFieldAnnex *annex = FieldAnnexOf(field))
            annex->PopupMenu = popup;
    };
    cardPopup(m_invoices->Cliente, QStringLiteral("TkvVE002"));
    cardPopup(m_invoices->Proyecto, QStringLiteral("TkvPY002"));
    if (actFind)
        actFind->setEnabled(true);
}

// Installs the edit guard and the refresh of the dependent data. Code that must write to the
// invoice data set has to raise m_internalEdit before Edit, as SetObservaciones does, or
// BeforeEdit aborts it.
void TkvVE402::hookEvents()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_invoices->DataSet();
    // Invoices are made by the invoicing alone: the card edits nothing but
    // through its own commands, and refuses without a word.
    const auto guard = [this](dataset::DataSet &) {
        if (!m_internalEdit)
            Abort();
    };
    ds->setEvent(E::BeforeEdit, guard);
    ds->setEvent(E::BeforeDelete, guard);
    ds->setEvent(E::BeforeInsert, guard);
    ds->setEvent(E::AfterScroll, [this](dataset::DataSet &) { recordChanged(); });
    ds->setEvent(E::AfterOpen, [this](dataset::DataSet &) { recordChanged(); });
}

// The usual precondition of the commands. Active is tested first, so IsEmpty is asked only of an
// open data set.
bool TkvVE402::hasInvoice() const
{
    return m_invoices->Active() && !m_invoices->IsEmpty();
}

// Brings the lines and the ship-to address in step with the current invoice. The note number comes
// from the row the lines query stands on just after opening. Without an invoice or when the lines
// do not open, the number stays blank, and the selection still runs so that the address is not
// simply left as the previous invoice had it.
void TkvVE402::recordChanged()
{
    QString note;
    if (hasInvoice() && m_lines->Open(m_invoices->Numero->AsString()))
        note = m_lines->Query()->FieldByName(QStringLiteral("NumAlbaran"))->AsString();
    m_shipTo->SelectByPK(note);
}

void TkvVE402::LoadData()
{
    TfwMFData::LoadData();
    // A key passed by the caller wins over the last one remembered, so a card opened from another
    // window shows the record asked for.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    m_invoices->SelectByPK(FirstKeyValue(key));
    recordChanged();
}

// Rereading the invoice is not relied on to raise a scroll event, so the lines and the ship-to
// address are refreshed explicitly. Commands that may have changed the invoice end here.
void TkvVE402::ReloadCardData()
{
    RefreshData();
    recordChanged();
}

// Opens the invoice list in lookup mode and moves to the row picked. The result is copied out in
// the closing callback, while the list window is at hand; a cancelled window or a null key leaves
// the card where it was.
void TkvVE402::FindInvoice()
{
    QVariant chosen;
    const int result = RunModalWindow(
        QStringLiteral("TkvVE401"), [](TfwModuleForm *finder) { finder->Link()->SetMode(QStringLiteral("LOOKUP")); },
        [&chosen](TfwModuleForm *finder, int) { chosen = finder->Link()->ResultValue; });
    if (result == mrOk && !chosen.isNull())
        m_invoices->SelectByPK(chosen);
}

// Offers the current number as the starting value. Unlike the finder, a number typed by hand may
// not exist, so the raising form of the selection is used; a cancelled question does nothing.
void TkvVE402::GoToInvoice()
{
    const QString current = hasInvoice() ? m_invoices->Numero->AsString() : QString();
    if (const std::optional<QString> typed = AskRecordToGoTo(current))
        m_invoices->SelectByPKOrRaise(*typed);
}

// Moves to the neighbouring invoice in key order and beeps when there is none in that direction.
// The dependent data is refreshed in both cases.
void TkvVE402::NavigateRecord(int direction)
{
    if (!NavigateInKeyOrder(*m_invoices, direction))
        WarningBeep();
    recordChanged();
}

void TkvVE402::EditObservaciones()
{
    if (!hasInvoice())
        return;
    QString edited;
    const QString before = m_invoices->Observaciones->AsString();
    // Text accepted without a change is not posted, which spares the invoice a pointless write.
    if (EditTextDialog(m_invoices->Observaciones->DisplayLabel(), before, edited, true) && edited != before)
        SetObservaciones(edited);
}

// Writes the remarks past the edit guard. The flag goes up before Edit, since BeforeEdit tests it,
// and is restored on leaving, also by exception. If the assignment or Post fails, Cancel takes the
// data set out of edit mode before the error travels on; otherwise the card would stay half
// edited.
void TkvVE402::SetObservaciones(const QString &text)
{
    QScopedValueRollback<bool> internal(m_internalEdit, true);
    dataset::DataSet *ds = m_invoices->DataSet();
    ds->Edit();
    try {
        m_invoices->Observaciones->setAsString(text);
        ds->Post();
    } catch (...) {
        ds->Cancel();
        throw;
    }
}

void TkvVE402::ShowVAT()
{
    if (hasInvoice())
        OpenModuleWindow(QStringLiteral("TkvVE403"), m_invoices->Numero->AsString());
}

void TkvVE402::ShowCommissions()
{
    if (hasInvoice())
        OpenModuleWindow(QStringLiteral("TkvVE404"), m_invoices->Numero->AsString());
}

// The bills window is modal, so the reload runs after it closes and shows the invoice as stored by
// then.
void TkvVE402::ShowBills()
{
    if (!hasInvoice())
        return;
    const QString numero = m_invoices->Numero->AsString();
    RunModalWindow(QStringLiteral("TkvVE405"), [&numero](TfwModuleForm *bills) { bills->Link()->KeyValue = numero; });
    ReloadCardData();
}

// An entry number of 0 means the invoice has no journal entry. The series decides which company
// the invoice is posted in, so the entry may lie outside the current company, and then it is
// refused with a message instead of opened. The entry's key is the pair of fiscal year and number,
// in that order.
void TkvVE402::ShowJournalEntry()
{
    if (!hasInvoice())
        return;
    if (m_invoices->AsientoNumero->AsInteger() == 0)
        throw EStop(QStringLiteral("Esta factura no esta vinculada con ningún asiento"));
    if (GetPostingCompany(*m_invoices->Connection(), CurrentCompany, m_invoices->Serie->AsInteger()) != CurrentCompany)
        throw EStop(QStringLiteral("Este Asiento pertenece a otra Empresa. Para Visualizarlo debe cambiar de Empresa"));
    OpenModuleWindow(QStringLiteral("TkvLDG521"),
        QVariantList {m_invoices->AsientoEjercicio->AsInteger(), m_invoices->AsientoNumero->AsInteger()});
}

// Uses the row the lines query is on, so on an invoice gathering several notes the selected line
// decides which one opens. The ship-to address, by contrast, stays with the first line.
void TkvVE402::ShowDeliveryNote()
{
    TfwQuery *q = m_lines->Query();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvVE302"), q->FieldByName(QStringLiteral("NumAlbaran"))->Value());
}

// State 0 marks a rolled back invoice, which is not printed. Otherwise the options window is
// prepared with series, customer and number, and the card is reloaded once it closes.
void TkvVE402::PrintInvoice()
{
    if (!hasInvoice())
        return;
    if (m_invoices->Estado->AsInteger() == 0) {
        ShowWarning(
            QStringLiteral("No es posible imprimir una factura retrocedida, primero se debe volver a facturar el "
                           "albaran origen de la factura."));
        return;
    }
    RunModalWindow(QStringLiteral("TkvVE402C"), [this](TfwModuleForm *form) {
        TfwHourglass hourglass;
        if (auto *options = qobject_cast<TkvSalesPrintOptions *>(form))
            options->PrepareDocument(
                m_invoices->Serie->AsInteger(), m_invoices->Cliente->AsInteger(), m_invoices->Numero->AsString());
    });
    ReloadCardData();
}

// Both rights are needed: the restricted area and the module TkvVE412. When the first is lacking,
// the second is not checked.
bool TkvVE402::mayRollBack() const
{
    return CurrentUserHoldsRestrictedAreaRight() && mayOpenModule(QStringLiteral("TkvVE412"));
}

// The checks run from right to state to confirmation, so the user is not asked to confirm
// something that would be refused anyway. The number is copied beforehand, as it is used for the
// status text and for the roll back itself.
void TkvVE402::RollBackInvoice()
{
    if (!hasInvoice())
        return;
    // The menu item is off without these, but the command checks them itself.
    if (!mayRollBack())
        throw EStop(k402NoRightText);
    if (m_invoices->Estado->AsInteger() == 0) {
        ShowWarning(QStringLiteral("Esta factura ya esta retrocedida"));
        return;
    }
    if (!ConfirmYes(QStringLiteral("¿Seguro que desea retroceder la factura?"), QString(), 1))
        return;
    const QString numero = m_invoices->Numero->AsString();
    try {
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Retrocediendo Factura: ") + numero);
        kvFacturarVentas::TpuRetrocederFactura rollBack(CurrentCompany);
        rollBack.Retroceder(numero);
    } catch (...) {
        // A failed roll back also reloads, so the card shows what the database holds and not what
        // it displayed before the attempt. The error is then passed on.
        ReloadCardData();
        throw;
    }
    ReloadCardData();
}

// Returns 1 to 26 for a chosen series and -1 when the dialog is cancelled; OK on the blank item
// gives 0 and raises a message. Callers therefore go on only when the result is above 0. Choosing
// "C", for instance, returns 3.
int TkvVE402::askSeries(const QString &caption, int preset)
{
    int serie = -1;
    RunModalWindow(
        QStringLiteral("TkvVE402S"),
        [&caption, preset](TfwModuleForm *form) {
            form->SetModuleCaption(caption);
            if (auto *dialog = qobject_cast<TkvVE402S *>(form))
                dialog->SetSerie(preset);
        },
        [&serie](TfwModuleForm *form, int result) {
            if (auto *dialog = qobject_cast<TkvVE402S *>(form); dialog && result == mrOk)
                serie = dialog->Serie();
        });
    if (serie == 0)
        throw EStop(QStringLiteral("Debe Seleccionar una Serie "));
    return serie;
}

// The company's credit note series is the preset, whereas DuplicateInvoice proposes the invoice's
// own series. Both then go through the same copy and differ in the corrective flag.
void TkvVE402::CreateCorrective()
{
    if (!hasInvoice())
        return;
    const int serie = askSeries(
        QStringLiteral("Seleccione la Serie de la Factura Rectificativa"), kvRegistroEmpresaActiva().SerieAbonos);
    if (serie > 0)
        CopyInvoiceToDeliveryNote(serie, true);
}

void TkvVE402::DuplicateInvoice()
{
    if (!hasInvoice())
        return;
    const int serie
        = askSeries(QStringLiteral("Seleccione la Serie de la Nueva Factura"), m_invoices->Serie->AsInteger());
    if (serie > 0)
        CopyInvoiceToDeliveryNote(serie, false);
}

bool TkvVE402::openedFromPointOfSale() const
{
    return Link()->CallerClass.compare(QLatin1String("TkvTP303"), Qt::CaseInsensitive) == 0;
}

// Creates a delivery note from the invoice, opens its card and returns its number, or a blank
// string when there is no invoice or no note was made. The point of sale gets its own card back;
// other callers get the ordinary note card.
QString TkvVE402::CopyInvoiceToDeliveryNote(int serie, bool corrective)
{
    if (!hasInvoice())
        return QString();
    QString numero;
    {
        // The inner block ends the status text before the new card opens. The qualified call below
        // is needed because this member has the same name as the free function and would hide it.
        TfwStatusText status(QStringLiteral("Creando Albaran: "));
        // A failure is rolled back by the copy and shown here, so the user
        // knows no note was made.
        numero = sales::CopyInvoiceToDeliveryNote(
            m_connection, CurrentCompany, m_invoices->Numero->AsString(), serie, corrective);
    }
    if (!numero.isEmpty())
        OpenModuleWindow(openedFromPointOfSale() ? QStringLiteral("TkvTP303") : QStringLiteral("TkvVE302"), numero);
    return numero;
}

// Changes the fiscal data of an invoice and, through a callback, of its journal entry. The
// conditions are tested before the dialog appears: restricted access, a state from 1 to 3, and the
// cash customer of the company. A state outside the range, such as 0 for a rolled back invoice,
// ends the command silently, while another customer raises a message.
void TkvVE402::ChangeFiscalData()
{
    if (!hasInvoice())
        return;
    RequireRestrictedAreaAccess();
    const int estado = m_invoices->Estado->AsInteger();
    if (estado < 1 || estado > 3)
        return;
    const int cashCustomer = kvRegistroEmpresaActiva().TPVClienteContado;
    if (m_invoices->Cliente->AsInteger() != cashCustomer)
        throw EStop(CashCustomerOnlyText(cashCustomer));
    const QString numero = m_invoices->Numero->AsString();
    const int postingCompany = GetPostingCompany(*m_connection, CurrentCompany, m_invoices->Serie->AsInteger());
    const int ejercicio = m_invoices->AsientoEjercicio->AsInteger();
    const int asiento = m_invoices->AsientoNumero->AsInteger();
    // An invoice without an entry skips this test. Where there is one, the entry must accept the
    // change before the user is asked for data; a refusal ends the command with no further message
    // from here.
    if (asiento != 0) {
        TkvModificarDatosFiscalesAsiento check(nullptr, m_connection);
        if (!check.CanModify(postingCompany, ejercicio, asiento, numero))
            return;
    }

    TInvoiceFiscalData data;
    const QString fiscalName = m_invoices->NombreFiscal->AsString();
    // An invoice without a fiscal name starts the dialog with its ordinary name, so the field is
    // already filled in.
    data.Nombre = fiscalName.isEmpty() ? m_invoices->Nombre->AsString() : fiscalName;
    data.Direc1 = m_invoices->Direc1->AsString();
    data.Direc2 = m_invoices->Direc2->AsString();
    data.CPostal = m_invoices->CPostal->AsString();
    data.Poblacion = m_invoices->Poblacion->AsString();
    data.Provincia = m_invoices->ClienteEstado->AsString();
    data.Pais = m_invoices->Pais->AsString();
    data.NIF = m_invoices->NIF->AsString();
    data.TipoNIF = m_invoices->TipoNIF->AsInteger();

    // The same structure carries the values in and out. It is overwritten only on OK, and the
    // callbacks may hold references to these locals because the window is modal and finishes
    // before the call returns.
    bool accepted = false;
    RunModalWindow(
        QStringLiteral("TkvVE402DF"),
        [&data](TfwModuleForm *form) {
            if (auto *dialog = qobject_cast<TkvVE402DF *>(form))
                dialog->SetData(data);
        },
        [&data, &accepted](TfwModuleForm *form, int result) {
            auto *dialog = qobject_cast<TkvVE402DF *>(form);
            accepted = dialog && result == mrOk;
            if (accepted)
                data = dialog->Data();
        });
    if (!accepted)
        return;

    // Stays raised during the change and the reload, so the edit guard does not abort a write to
    // the card's data set in that time.
    QScopedValueRollback<bool> internal(m_internalEdit, true);
    try {
        ChangeInvoiceFiscalData(
            m_connection, CurrentCompany, numero, data, [this, postingCompany, numero, &data](int year, int entry) {
                // Year and entry are those handed to the callback, not the ones read from the card
                // earlier. The entry receives name, country, tax number and its type; the address
                // goes only to the invoice function.
                TkvModificarDatosFiscalesAsiento change(nullptr, m_connection);
                return change.Execute(postingCompany, year, entry, numero,
                    {.Nombre = data.Nombre, .Pais = data.Pais, .NIF = data.NIF, .TipoNIF = data.TipoNIF});
            });
    } catch (...) {
        ReloadCardData();
        throw;
    }
    ReloadCardData();
}

// ---- TkvVE402S

void TkvVE402S::mfOnCreate()
{
    TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Serie Factura"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *serie = sheet->AddNode(QStringLiteral("Serie"), QStringLiteral("Serie"), ntList);
    // The blank first item makes the position equal the series number: "A" is 1 and "Z" is 26.
    // Removing it would shift every letter by one and leave no value for "nothing chosen".
    serie->Items() << QString();
    for (char c = 'A'; c <= 'Z'; ++c)
        serie->Items() << QString(QLatin1Char(c));
    serie->SetValue(0);
    sheet->EndUpdate();
}

int TkvVE402S::Serie() const
{
    return DataSheet()->NodeByName(QStringLiteral("Serie"))->AsInteger();
}

void TkvVE402S::SetSerie(int serie)
{
    // A series outside the list, such as 27 or -1, selects the blank item, so the user has to
    // choose before askSeries accepts the answer.
    DataSheet()->NodeByName(QStringLiteral("Serie"))->SetValue(serie >= 0 && serie <= 26 ? serie : 0);
}

void TkvVE402S::Execute()
{
    CloseDialogWithOk(this);
}

// ---- TkvVE402DF

namespace {

// Text rows of the fiscal data sheet, in display order. The names are the keys Data and SetData
// look up, so a name changed here must be changed there too. Captions carry accents and are read
// as UTF-8.
const struct {
    const char *caption;
    const char *name;
} k402FiscalNodes[]
    = {{"Nombre Fiscal", "NombreFiscal"}, {"Dirección", "Direccion"}, {"Dirección (Cont.)", "Direccion2"},
        {"Cód. Postal", "CPostal"}, {"Población", "Poblacion"}, {"Provincía", "Provincia"}, {"País", "Pais"}};

} // namespace

void TkvVE402DF::mfOnCreate()
{
    TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Modificar Datos Fiscales"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    for (const auto &n : k402FiscalNodes) {
        TfwDataSheetNode *node = sheet->AddNode(QString::fromUtf8(n.caption), QString::fromLatin1(n.name), ntString);
        if (QLatin1String(n.name) == QLatin1String("Pais"))
            node->LookupClass = QStringLiteral("TluPaises");
    }
    TfwDataSheetNode *tipo = sheet->AddNode(QStringLiteral("Tipo Id"), QStringLiteral("TipoNIF"), ntList);
    // The position in this list is the stored type number, from 0 for blank to 7 for "No Censado".
    // The order must not change, and a new type has to go at the end, with the upper limit in
    // SetData raised to match.
    tipo->Items() << QString() << QStringLiteral("NIF") << QStringLiteral("NIF-IVA (Intracomunitario)")
                  << QStringLiteral("Pasaporte") << QStringLiteral("Doc. Oficial Identif. País Residencia")
                  << QStringLiteral("Cert. Residencia Fiscal") << QStringLiteral("Otro")
                  << QStringLiteral("No Censado");
    tipo->SetValue(0);
    TfwDataSheetNode *nif = sheet->AddNode(QStringLiteral("NIF"), QStringLiteral("NIF"), ntButtonText);
    nif->OnButtonClick = [this](TfwDataSheetNode *) { VerifyNIF(); };
    sheet->EndUpdate();
}

// Collects the sheet's values by node name. A cell still being typed in is not included until
// CommitEdit has run, which is why Execute and VerifyNIF call that first.
TInvoiceFiscalData TkvVE402DF::Data() const
{
    const auto value = [this](const char *name) {
        return DataSheet()->NodeByName(QString::fromLatin1(name))->GetValue().toString();
    };
    TInvoiceFiscalData d;
    d.Nombre = value("NombreFiscal");
    d.Direc1 = value("Direccion");
    d.Direc2 = value("Direccion2");
    d.CPostal = value("CPostal");
    d.Poblacion = value("Poblacion");
    d.Provincia = value("Provincia");
    d.Pais = value("Pais");
    d.TipoNIF = DataSheet()->NodeByName(QStringLiteral("TipoNIF"))->AsInteger();
    d.NIF = value("NIF");
    return d;
}

// Fills the sheet from the invoice. A type outside 0 to 7 has no item in the list and is shown as
// blank.
void TkvVE402DF::SetData(const TInvoiceFiscalData &d)
{
    const auto set = [this](const char *name, const QVariant &v) {
        DataSheet()->NodeByName(QString::fromLatin1(name))->SetValue(v);
    };
    set("NombreFiscal", d.Nombre);
    set("Direccion", d.Direc1);
    set("Direccion2", d.Direc2);
    set("CPostal", d.CPostal);
    set("Poblacion", d.Poblacion);
    set("Provincia", d.Provincia);
    set("Pais", d.Pais);
    set("TipoNIF", d.TipoNIF >= 0 && d.TipoNIF <= 7 ? d.TipoNIF : 0);
    set("NIF", d.NIF);
}

void TkvVE402DF::VerifyNIF()
{
    DataSheet()->CommitEdit();
    const TInvoiceFiscalData d = Data();
    // The dialog's own values: no record of the company is renamed here.
    VerifyTaxIdWithAgency(d.TipoNIF, d.NIF, d.Nombre, false);
}

// Closes the dialog only when the data passes. A blank required field raises its message, and a
// tax number that fails validation may still be kept by answering Ignore; any other answer aborts.
// In both refusals the closing call is not reached, so the user can correct the values.
void TkvVE402DF::Execute()
{
    DataSheet()->CommitEdit();
    const TInvoiceFiscalData d = Data();
    if (const QString blank = FiscalDataBlankFieldText(d); !blank.isEmpty())
        throw EStop(blank);
    if (!ValidateTaxIdOfType(d.TipoNIF, d.Pais, d.NIF)) {
        const qint16 answer = ShowMessageBox(
            FiscalDataUnknownNifText(), QString(), mtConfirmation, MsgButtons({mbCancel, mbIgnore}), 1, false, 0);
        if (answer != mrIgnore)
            Abort();
    }
    // Written back before closing, because the card reads Data once the dialog ends and must get
    // the normalized number.
    DataSheet()->NodeByName(QStringLiteral("NIF"))->SetValue(NormalizeFiscalDataNif(d.NIF));
    CloseDialogWithOk(this);
}

// ---- TkvVE402F

namespace {

// Folder and batch size use their constant both as node name and as the key of the remembered
// setting. Changing either text would lose the value users have saved.
const QString k402PdfFolder = QStringLiteral("Carpeta");
const QString k402PdfKind = QStringLiteral("TipoeFactura");
const QString k402PdfSend = QStringLiteral("EnviarPorEmail");
const QString k402PdfBatch = QStringLiteral("EmailLotes");
const QString k402PdfTexts = QStringLiteral("TextoEmail");
const QString k402InvoiceMailCode = QStringLiteral("FacturaV");

} // namespace

// Sets the defaults: documents folder, PDF, mail on and batches of 10. LoadUserData then replaces
// folder and batch size with remembered values, falling back on these.
void TkvVE402F::mfOnCreate()
{
    TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Opciones Factura PDF"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *folder = sheet->AddNode(QStringLiteral("Carpeta Destino"), k402PdfFolder, ntButtonText);
    folder->SetValue(GetMyDocumentsFolder());
    folder->OnButtonClick = [this](TfwDataSheetNode *) { PickFolder(); };
    TfwDataSheetNode *filter = sheet->AddNode(QStringLiteral("Filtro"), QStringLiteral("Filtro"), ntGroup);
    TfwDataSheetNode *kind = sheet->AddChildNode(filter, QStringLiteral("Tipo eFactura"), ntString, k402PdfKind);
    kind->Items() = {QString(), QStringLiteral("PDF"), QStringLiteral("Factura-e 3.2")};
    kind->SetValue(QStringLiteral("PDF"));
    TfwDataSheetNode *mail = sheet->AddNode(QStringLiteral("e-Mail"), QStringLiteral("email"), ntGroup);
    sheet->AddChildNode(mail, QStringLiteral("Enviar"), ntBoolean, k402PdfSend)->SetValue(true);
    sheet->AddChildNode(mail, QStringLiteral("Generar en Lotes de"), ntInteger, k402PdfBatch)->SetValue(10);
    TfwDataSheetNode *texts = sheet->AddChildNode(mail, QStringLiteral("Parámetros"), ntButtonText, k402PdfTexts);
    texts->OnButtonClick = [](TfwDataSheetNode *) { reports::EditDocumentMailTexts(k402InvoiceMailCode); };
    sheet->EndUpdate();
    sheet->FullExpand();
}

QString TkvVE402F::Folder() const
{
    return DataSheet()->NodeByName(k402PdfFolder)->GetValue().toString();
}

QString TkvVE402F::InvoiceKind() const
{
    return DataSheet()->NodeByName(k402PdfKind)->GetValue().toString();
}

bool TkvVE402F::SendByEmail() const
{
    return DataSheet()->NodeByName(k402PdfSend)->GetValue().toBool();
}

// Never below 1, so a caller that counts in batches always makes progress; a typed 0 or -5 gives
// 1.
int TkvVE402F::BatchSize() const
{
    return std::max(1, DataSheet()->NodeByName(k402PdfBatch)->AsInteger());
}

void TkvVE402F::PickFolder()
{
    const QString chosen = BrowseForFolder();
    if (!chosen.isEmpty())
        DataSheet()->NodeByName(k402PdfFolder)->SetValue(chosen);
}

// The node's present value serves as the default, so a user with nothing saved keeps what
// mfOnCreate set. The batch size is raised to at least 1 here as well, since the stored number may
// be lower.
void TkvVE402F::LoadUserData()
{
    TfwModuleOptionsForm::LoadUserData();
    TfwDataSheetNode *folder = DataSheet()->NodeByName(k402PdfFolder);
    folder->SetValue(ReadString(k402PdfFolder, folder->GetValue().toString()));
    TfwDataSheetNode *batch = DataSheet()->NodeByName(k402PdfBatch);
    batch->SetValue(std::max(1, ReadInteger(k402PdfBatch, batch->AsInteger())));
}

// Pending typing is committed first, then the corrected batch size is put back in the sheet so
// that it matches what is saved. Only folder and batch size are remembered here; the invoice kind
// and the mail choice are not written.
void TkvVE402F::Execute()
{
    DataSheet()->CommitEdit();
    const int batch = BatchSize();
    DataSheet()->NodeByName(k402PdfBatch)->SetValue(batch);
    WriteString(k402PdfFolder, Folder());
    WriteInteger(k402PdfBatch, batch);
    CloseDialogWithOk(this);
}

// Produces the PDF of one invoice without asking about the file name or opening the result, which
// suits running through many invoices in a row. Language affects the mail text, and the format is
// passed to the report. The address is used as given, and only when sending is ticked.
void TkvVE402F::GenerateInvoicePDF(
    const QString &numero, const QString &eMail, const QString &idioma, const QString &formato)
{
    const reports::TDocumentMail mail = reports::BuildDocumentMail(Session().Connection(), SessionContext(),
        k402InvoiceMailCode, QStringLiteral("Factura"), numero, idioma, CurrentCompanyName());
    TqrFacturasVentas report(nullptr, SessionConnection, SessionContext());
    report.Ask = WindowAsk();
    report.SetFormat(formato);
    report.DocumentNumber = numero;
    report.SetOutput(proPDF);
    report.Copies = 1;
    report.ConfirmPDFFileName = false;
    report.OpenPDFAfterRun = false;
    report.SetPDFEmailMode(0);
    report.PDFFolder = Folder();
    report.PDFFileName
        = QStringLiteral("Factura ") + numero + QStringLiteral(" - ") + RemoveTrailingDot(CurrentCompanyName());
    report.PrintDocument();
    // Has to follow PrintDocument, because the file it attaches is the one the report has just
    // produced.
    if (SendByEmail())
        SendMail(reports::MailThroughAccount(), eMail, QString(), mail.subject, mail.body, report.PDFFileName);
}

} // namespace talvo::sales
