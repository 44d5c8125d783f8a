/*
 * Takes a rental quote from entry to contract and to paper. The card owns a TRentalQuoteDocument,
 * and the docked grids work on that same document, reaching it through their master; a grid opened
 * alone builds its own. Accepting hands the quote's number to a dialog that works over a separate
 * connection and gives back a contract number, after which the card reads the quote again.
 * Printing hands the number over as a preset filter. The card's commands save pending changes
 * first, because the windows they open start from the number and not from the card's unsaved
 * values.
 */
#include "rental/ui/kvAL201.h"

#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwSheetNodeValues.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/TaxIdVerification.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/QuoteAcceptance.h"
#include "rental/QuoteCard.h"
#include "rental/QuotePrint.h"
#include "rental/RentalCardRules.h"
#include "rental/dmALquilerDocumentos.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo::rental {

namespace {

const QString kLineColumns = QStringLiteral(
    "Producto;Descripcion;Cantidad;Precio;PorcSeguro;DtoCliente;TarifaPeriodo;Minimo;PeriodoMinimo;Fianza;");
const QString kServiceColumns = QStringLiteral("Codigo;Descripcion;Cantidad;Precio;Importe;Comentario");
const QString kQuoteHeaders = QStringLiteral("ALPresupuestosCab");

// The acceptance dialog's nodes.
const QString kFecha = QStringLiteral("Fecha");
// These names tie the dialog's methods together: mfOnCreate adds the nodes under them, LoadQuote
// fills them and Execute reads them back. LoadQuote uses the found nodes without a null check, so
// a name it fills must have been added.
const QString kHora = QStringLiteral("Hora");
const QString kEntregadoNombre = QStringLiteral("EntregadoNombre");
const QString kEntregadoNIF = QStringLiteral("EntregadoNIF");
const QString kEntregadoTelefono = QStringLiteral("EntregadoTelefono");
const QString kFechaPrevDevol = QStringLiteral("FechaPrevDevol");
const QString kServidoPor = QStringLiteral("ServidoPor");

// Gathers the session values a quote document needs. It is called when a document is created, so a
// document keeps working with the values of that moment. The initialisers must stay in the order
// in which the struct declares its members.
TRentalQuoteEnvironment sessionEnvironment()
{
    return {.CentroUsuario = State().UserCentre(),
        .TPVClienteContado = CompanySettings(*SessionConnection, SessionContext())->TPVClienteContado,
        .AccesoAreasRestingidas = State().UserRights().restrictedAreaAccess};
}

// A node that is not in the sheet reads as an empty string, the same as one left blank.
QString nodeText(TfwDataSheet *sheet, const QString &name)
{
    const TfwDataSheetNode *node = sheet->FindNode(name);
    return node ? node->GetValue().toString() : QString();
}

// Drops the time of day. A blank or invalid value becomes a null QDate, which callers can tell
// from a real date with isValid.
QDate nodeDate(TfwDataSheet *sheet, const QString &name)
{
    const QDateTime value = NodeDateTime(sheet->FindNode(name));
    return value.isValid() ? value.date() : QDate();
}

} // namespace

// ---- the card

TkvAL201::TkvAL201(QWidget *owner, bool embedded, QObject *master)
    : TkvALCard(owner, embedded, master)
{
}

// The document comes first, since the card set-up, the field handlers and the menu actions all
// reach the quote through it.
void TkvAL201::mfOnCreate()
{
    TkvALCard::mfOnCreate();
    SetModuleCaption(QStringLiteral("Presupuesto Alquiler"));
    m_document = new TRentalQuoteDocument(this, *SessionConnection, SessionContext(), sessionEnvironment());
    m_document->Ask = WindowAsk();
    // Rule notes raised by the document are put to the user over whichever window WindowAsk gives,
    // so the document itself needs no knowledge of forms.
    m_document->Resolver = [](const TfwRuleNotes &notes) { return AskNotes(WindowAsk(), notes); };
    m_document->ShowMessageBar = [this](const QString &text) { ShowMessageBar(text); };
    // Lets the document find out whether the user is in the number field at that moment.
    m_document->EditingNumber = [this] { return CardFieldHasFocus(*this, m_document->Cab->Numero); };
    // A second header component for looking numbers up, so that checking a typed number does not
    // move the quote on the card.
    m_check = TfwDataComponent::Create<TdcALPresupuestosCab>(
        this, QStringLiteral("ALPresupuestosCabExiste"), SessionConnection, SessionContext());
    TdcALPresupuestosCab *cab = m_document->Cab;
    SetUpCard(cab, m_check, cab->Numero, QStringLiteral("TkvAL202"));
    KeyFieldNames = QStringLiteral("Numero");
    SetCaptionFields(QStringLiteral("Numero;VenNombre"));
    SetDockMaster(cab);
    // Numero changes both when the user types and when the document assigns it. Only typing should
    // lead to another quote; without the SettingNumber test, numbering a new quote would be taken
    // as a request to go to that number.
    cab->Numero->OnChange = [this](dataset::Field &field) {
        if (!m_document->SettingNumber())
            followNumber(field.AsString());
    };

    QMenu *customerMenu = AddMenu(QStringLiteral("&Cliente"), QStringLiteral("ClienteItem"));
    AddAction(QStringLiteral("Ficha"), customerMenu, 0, -1, QStringLiteral("FichaClienteItem"), QString(),
        [this](QAction *) { openCustomer(QStringLiteral("TkvVE002")); });
    AddAction(QStringLiteral("Explorar"), customerMenu, 0, -1, QStringLiteral("ExplorarClienteItem"), QString(),
        [this](QAction *) { openCustomer(QStringLiteral("TkvVE015")); });
    AddMenuSeparator(customerMenu);
    AddAction(QStringLiteral("Consumo"), customerMenu, 0, -1, QStringLiteral("ConsumoItem"), QString(),
        [this](QAction *) { openCustomer(QStringLiteral("TkvVE002C")); });
    AddAction(QStringLiteral("Histórico"), customerMenu, 0, -1, QStringLiteral("HistoricoItem"), QString(),
        [this](QAction *) { openCustomer(QStringLiteral("TkvVE002H")); });
    AddMenuSeparator(customerMenu);
    // Does not go through openCustomer because it passes an extra argument to OpenModuleWindow, so
    // it repeats the test for a missing customer.
    AddAction(QStringLiteral("Estadísticas"), customerMenu, 0, -1, QStringLiteral("EstadisticasItem"), QString(),
        [this](QAction *) {
            if (customer() != 0)
                OpenModuleWindow(QStringLiteral("TkvVE002E"), customer(), true);
        });
    QMenu *lineMenu = AddMenu(QStringLiteral("Línea"), QStringLiteral("LineaItem"));
    m_insertLine = AddAction(QStringLiteral("Insertar Línea..."), lineMenu, 0, -1, QStringLiteral("InsertarLineaItem"),
        QStringLiteral("Ctrl+Insert"), [this](QAction *) { InsertLine(); });
    QMenu *quoteMenu = AddMenu(QStringLiteral("Presupuesto"), QStringLiteral("PresupuestoItem"));
    AddAction(QStringLiteral("Nuevo"), quoteMenu, 0, -1, QStringLiteral("NuevoItem"), QStringLiteral("F6"),
        [this](QAction *) { NewQuote(); });
    AddMenuSeparator(quoteMenu);
    m_accept = AddAction(QStringLiteral("Aceptar"), quoteMenu, 0, -1, QStringLiteral("AceptarItem"),
        QStringLiteral("Ctrl+F"), [this](QAction *) { Accept(); });
    QMenu *printMenu = AddMenu(QStringLiteral("Imprimir"), QStringLiteral("ImprimirItem"));
    AddAction(QStringLiteral("Imprimir Presupuesto..."), printMenu, 0, -1, QStringLiteral("ImprimirPresupuestoItem"),
        QString(), [this](QAction *) { Print(); });

    SetFieldPopup(
        *this, cab->VenCliente, QStringLiteral("Ficha"), [this] { openCustomer(QStringLiteral("TkvVE002")); });
    // The field may have no annex on this card, in which case there is no button to connect.
    if (TfwFieldAnnex *annex = FieldAnnexOf(cab->NIF))
        annex->OnButtonClick = [this](TfwFieldAnnex &) {
            const TdcALPresupuestosCab *c = m_document->Cab;
            VerifyTaxIdWithAgency(c->TipoNIF->AsInteger(), c->NIF->AsString(), c->VenNombre->AsString(), false);
        };
    if (TfwFieldAnnex *annex = FieldAnnexOf(cab->EnvCodigo))
        annex->OnButtonClick = [this](TfwFieldAnnex &) {
            // The window returns the key of the chosen address. An invalid or empty result means
            // nothing was chosen, and the quote is then not even put into edit mode.
            const QVariant code = OpenModuleWindow(QStringLiteral("TkvVE004B"), customer(), true);
            if (code.isValid() && !code.toString().isEmpty()) {
                // The record must be in edit mode before a field can be assigned.
                m_document->Cab->Edit();
                m_document->Cab->EnvCodigo->setValue(FirstKeyValue(code));
            }
        };
}

// Describes three field groups, a comment row set to fill, and two docked panels. The panels name
// the grid classes TkvAL201S and TkvAL201L as strings, so renaming those classes has to be
// followed here.
QString TkvAL201::BuildDefaultLayout() const
{
    m_document->Cab->ReadColumnSizes();
    TfwCardLayoutDescription card;
    card.Groups = {
        {.Caption = QStringLiteral("Presupuesto"),
            .Rows = {CardLayoutRow({"Numero", "Serie", "Estado"}), CardLayoutRow({"Fecha", "Hora", "TipoContrato"}),
                CardLayoutRow({"FechaPrevDevolucion", "FechaEntrega", "Cotizacion"}), CardLayoutRow({"NumeroContrato"}),
                CardLayoutRow({"Centro", "Almacen", "GrupoContable"})}},
        {.Caption = QStringLiteral("Cliente"),
            .Rows = {CardLayoutRow({"VenCliente", "FraCliente"}), CardLayoutRow({"VenNombre"}),
                CardLayoutRow({"VenDirec1"}), CardLayoutRow({"VenCPostal", "VenPoblacion"}),
                CardLayoutRow({"TipoNIF", "NIF", "VenTelefono"}), CardLayoutRow({"FormaPago", "CtaPago", "Fianza"}),
                CardLayoutRow({"RegimenIVA", "TipoFra", "DtoCliente"}), CardLayoutRow({"Proyecto", "SuReferencia"})}},
        {.Caption = QStringLiteral("Entrega"),
            .Rows = {CardLayoutRow({"EntregaNombre"}), CardLayoutRow({"EntregaNIF", "EntregaTelefono"}),
                CardLayoutRow({"Transportista", "Portes"}), CardLayoutRow({"EnvCodigo", "EnvNombre"}),
                CardLayoutRow({"EnvDirec1"}), CardLayoutRow({"EnvCPostal", "EnvPoblacion"})}},
    };
    card.Rows = {CardLayoutRow({"Comentario"})};
    card.Rows.last().last().Fill = true;
    return AddBottomDockPanels(BuildDescribedLayout(card),
        {{.Name = QStringLiteral("DockServicios"), .Module = QStringLiteral("TkvAL201S"), .Height = 140},
            {.Name = QStringLiteral("DockLineas"), .Module = QStringLiteral("TkvAL201L"), .Height = 220}});
}

// Any set other than the header gets the line question, which covers the services as well as the
// lines.
void TkvAL201::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    text = ds == m_document->Cab->DataSet() ? QStringLiteral("¿Borrar Cabecera y Lineas?")
                                            : QStringLiteral("¿Borrar Línea?");
}

// The actions are null until mfOnCreate has added its menus, and the checks allow for a call
// before that. Disabling them is only a hint to the user: InsertLine and Accept test the state
// again after saving.
void TkvAL201::DataChanged()
{
    TkvALCard::DataChanged();
    const bool open = !m_document->Accepted();
    if (m_insertLine)
        m_insertLine->setEnabled(open);
    if (m_accept)
        m_accept->setEnabled(open);
}

// Returns 0 for "no customer", whether the header is closed or the field is null. Callers test for
// 0 before opening a customer window, so 0 cannot serve as a real customer number here.
int TkvAL201::customer() const
{
    const TdcALPresupuestosCab *cab = m_document->Cab;
    return cab->Active() && !cab->VenCliente->IsNull() ? cab->VenCliente->AsInteger() : 0;
}

void TkvAL201::openCustomer(const QString &className)
{
    if (customer() != 0)
        OpenModuleWindow(className, customer());
}

// Moves the card to the quote whose number was typed. Moving the header changes Numero and so
// raises OnChange again; m_moving makes that nested call return at once.
void TkvAL201::followNumber(const QString &numero)
{
    if (m_moving)
        return;
    // The rollback restores the flag on every way out, including an exception; a flag left at true
    // would stop typed numbers from being followed.
    const QScopedValueRollback<bool> moving(m_moving, true);
    bool warned = false;
    // The lambda holds references to locals, so it must not be kept beyond this call.
    FollowTypedCode(*m_document->Cab, *m_check, numero, [&warned, &numero](const QString &) {
        warned = true;
        ShowWarning(QStringLiteral("Numero Inexistente: ") + numero);
    });
    // The warning takes the focus away, so it is given back once the lookup has finished.
    if (warned)
        FocusActiveEditor(this);
}

void TkvAL201::NewQuote()
{
    SaveChanges();
    m_document->NewDocument();
}

// Opens up a place for a line in the stored quote and moves to it. Saving comes first, and the
// tests follow it because saving can change the state they look at.
void TkvAL201::InsertLine()
{
    SaveChanges();
    if (m_document->Accepted() || !m_document->Lin->Active())
        return;
    const int linea = InsertLineNumber(m_document->Lin->Linea, true);
    // A negative number means no line was inserted, so there is nothing to read again.
    if (linea < 0)
        return;
    m_document->ReadLines();
    m_document->Lin->LocateByPK(QVariantList {m_document->Cab->Numero->AsString(), linea});
}

// Control passes from the saved card to the credit check, then to the dialog, and on to the
// contract window if one was made.
void TkvAL201::Accept()
{
    SaveChanges();
    TdcALPresupuestosCab *cab = m_document->Cab;
    // Stricter than the menu, which looks only at Accepted: a quote goes on only while its state
    // is epEdicion.
    if (!cab->Active() || cab->IsEmpty() || cab->Estado->AsInteger() != epEdicion)
        return;
    const QString numero = cab->Numero->AsString();
    {
        // The inner block ends the busy cursor before the dialog appears. No result is looked at,
        // so an exception is the only way the credit check can stop the acceptance.
        TfwHourglass hourglass;
        m_document->CheckCreditForAcceptance();
    }
    // The cast is unchecked, so the class name in the string must go on creating a TkvAL201A.
    auto *dialog = static_cast<TkvAL201A *>(CreateModule(QStringLiteral("TkvAL201A")));
    dialog->LoadQuote(numero);
    QString contract;
    // The contract number is copied out within the callback, so the dialog is not touched once the
    // modal run is over. Leaving by any result other than mrOk keeps it empty.
    ShowModuleModalOwned(dialog, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            contract = dialog->ContractNumber();
    });
    // The dialog changed the quote through its own component and connection, so the card has to
    // read it again, after a cancel too. Accepted() below then answers from the stored state.
    cab->SelectByPK(numero);
    if (!contract.isEmpty() && m_document->Accepted())
        OpenModuleWindow(QStringLiteral("TkvAL301"), contract);
}

void TkvAL201::Print()
{
    SaveChanges();
    TdcALPresupuestosCab *cab = m_document->Cab;
    if (!cab->Active() || cab->IsEmpty())
        return;
    TfwModuleForm *print = CreateModule(QStringLiteral("TkvAL201I"));
    // The preset holds the print to the quote on the card. A window without preset filters is
    // still shown, only without that choice made.
    if (TfwFieldFilters *presets = PresetFiltersOf(print))
        presets->Add(kQuoteHeaders, QStringLiteral("Numero"), cab->Numero->AsString());
    ShowModuleModalOwned(print);
    // Brings in what may have changed in the stored header while the print window was open.
    cab->Refresh();
}

// ---- the grids

TkvAL201Grid::TkvAL201Grid(QWidget *owner, bool embedded, QObject *master, int set)
    : TfwModuleFormGrid(owner, embedded, master)
    , m_set(set)
{
}

// Finds the document to work on. A docked grid has the card's header component as master, and that
// component's parent is the document. With no master, or one of another type, qobject_cast gives
// null and the grid builds a document of its own.
void TkvAL201Grid::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    if (auto *given = qobject_cast<TdcALPresupuestosCab *>(Link()->Master.data()))
        m_document = qobject_cast<TRentalQuoteDocument *>(given->parent());
    if (m_document) {
        // The card has already set the callbacks of a shared document, so they are left alone
        // here; replacing them would send the card's messages to the grid.
        m_shared = true;
        SetSharedMaster(true);
    } else {
        m_document = new TRentalQuoteDocument(this, *SessionConnection, SessionContext(), sessionEnvironment());
        m_document->Ask = WindowAsk();
        m_document->Resolver = [](const TfwRuleNotes &notes) { return AskNotes(WindowAsk(), notes); };
        m_document->ShowMessageBar = [this](const QString &text) { ShowMessageBar(text); };
    }
    DataSets()->Add(m_document->Cab->DataSet());
    DataSets()->Add(m_document->Lines(m_set)->DataSet());
    // The header is the main set and the lines or services, picked by m_set, fill the grid. Moving
    // between records therefore changes the quote, not the row.
    SetMainDataSet(m_document->Cab->DataSet());
    SetGridDataSet(m_document->Lines(m_set)->DataSet());
}

void TkvAL201Grid::GetDeleteConfirmation(dataset::DataSet *, QString &text)
{
    text = QStringLiteral("¿Borrar Línea?");
}

// A shared document is positioned by the card, and selecting here would move the card's quote.
// Only a grid standing alone looks its quote up, by the first value of the key it was opened with.
void TkvAL201Grid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!m_shared)
        m_document->Cab->SelectByPK(FirstKeyValue(Link()->KeyValue));
}

// With a shared document this moves the card as well, as both use the same header. The beep tells
// the user that there was no quote to move to in that direction.
void TkvAL201Grid::NavigateRecord(int direction)
{
    if (!m_document->Cab->Navigate(direction))
        WarningBeep();
}

TkvAL201L::TkvAL201L(QWidget *owner, bool embedded, QObject *master)
    : TkvAL201Grid(owner, embedded, master, 0)
{
}

void TkvAL201L::mfOnCreate()
{
    // Document() is null until the base version has run, so the fields can only be reached after
    // it.
    TkvAL201Grid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Líneas Presupuesto Alquiler"));
    SetDefaultColumns(kLineColumns);
    TdcALPresupuestosLin *lines = Document()->Lin;
    SetRentalProductPopup(*this, lines->Producto, lines->Almacen);
}

TkvAL201S::TkvAL201S(QWidget *owner, bool embedded, QObject *master)
    : TkvAL201Grid(owner, embedded, master, TRentalQuoteDocument::kServicesSet)
{
}

void TkvAL201S::mfOnCreate()
{
    TkvAL201Grid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Servicios Presupuesto Alquiler"));
    SetDefaultColumns(kServiceColumns);
    TdcALPresupuestosServicios *services = Document()->Servicios;
    // The code is read when the menu entry is chosen, so it opens the service of the row that is
    // current then.
    SetFieldPopup(*this, services->Codigo, QStringLiteral("Ficha"),
        [services] { OpenModuleWindow(QStringLiteral("TkvAL021"), services->Codigo->AsString()); });
}

// ---- the acceptance

TkvAL201A::TkvAL201A(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

// The acceptance works on a connection opened here, apart from the session connection that the
// card uses. Everything LoadQuote needs, the acceptance object and the nodes, is made here.
void TkvAL201A::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Aceptar Presupuesto"));
    SetButtonsKind(reports::bkDialog);
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_acceptance = new TpuAceptarPresupuestoAlquiler(this, *m_connection, SessionContext());
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Fecha Contrato"), kFecha, ntDate);
    sheet->AddNode(QStringLiteral("Hora"), kHora, ntString);
    sheet->AddNode(QStringLiteral("Entregado a"), kEntregadoNombre, ntString);
    TfwDataSheetNode *nif = sheet->AddNode(QStringLiteral("Entregado NIF"), kEntregadoNIF, ntString);
    sheet->AddNode(QStringLiteral("Entregado Teléfono"), kEntregadoTelefono, ntString);
    sheet->AddNode(QStringLiteral("Fecha Prev. Devolución"), kFechaPrevDevol, ntDate);
    TfwDataSheetNode *servedBy = sheet->AddNode(QStringLiteral("Servido Por"), kServidoPor, ntString);
    servedBy->LookupClass = QStringLiteral("TluVendedores");
    servedBy->ButtonStyle = 2;
    sheet->EndUpdate();
    // This only informs: the number stays as typed, and an empty warning shows nothing.
    nif->OnChange = [](TfwDataSheetNode *node) {
        if (const QString warning = AcceptanceTaxIdWarning(node->GetValue().toString()); !warning.isEmpty())
            ShowWarning(warning);
    };
}

// Must run after creation and before Execute, since it opens the quote that Execute will accept.
// The served-by node is not filled and is left for the user.
void TkvAL201A::LoadQuote(const QString &numero)
{
    m_acceptance->Open(numero);
    const TQuoteAcceptanceValues v = m_acceptance->InitialValues(Today(), QTime::currentTime());
    TfwDataSheet *sheet = DataSheet();
    // The date nodes hold a date with time, so a date goes in as the start of its day; 5 March is
    // stored as 5 March 00:00 and nodeDate gives back 5 March.
    sheet->FindNode(kFecha)->SetValue(v.Fecha.startOfDay());
    sheet->FindNode(kHora)->SetValue(v.Hora);
    sheet->FindNode(kEntregadoNombre)->SetValue(v.EntregadoNombre);
    sheet->FindNode(kEntregadoNIF)->SetValue(v.EntregadoNIF);
    sheet->FindNode(kEntregadoTelefono)->SetValue(v.EntregadoTelefono);
    // Without a valid return date the node is left blank, which Execute later reads as a null
    // date.
    sheet->FindNode(kFechaPrevDevol)
        ->SetValue(v.FechaPrevDevol.isValid() ? QVariant(v.FechaPrevDevol.startOfDay()) : QVariant());
}

// Takes the values from the sheet as they stand, so the user's changes replace the suggested ones.
void TkvAL201A::Execute()
{
    TfwDataSheet *sheet = DataSheet();
    const TQuoteAcceptanceValues values {.Fecha = nodeDate(sheet, kFecha),
        .Hora = nodeText(sheet, kHora),
        .EntregadoNombre = nodeText(sheet, kEntregadoNombre),
        .EntregadoNIF = nodeText(sheet, kEntregadoNIF),
        .EntregadoTelefono = nodeText(sheet, kEntregadoTelefono),
        .FechaPrevDevol = nodeDate(sheet, kFechaPrevDevol),
        .ServidoPor = nodeText(sheet, kServidoPor)};
    {
        TfwHourglass hourglass;
        // If Accept raises, m_contract keeps its value and the line that closes the dialog with OK
        // is not reached, so the card does not take the quote as accepted.
        m_contract = m_acceptance->Accept(values);
    }
    CloseDialogWithOk(this);
}

// ---- the print

void TkvAL201I::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Presupuesto Alquiler"));
    SetReport(reports::TfwQueryPageReport::Create<TqrPresupuestoAlquiler>(SessionContext()));
}

void TkvAL201I::AfterRunReport()
{
    // The base finishes its own work on the report before the window is closed.
    TfwModulePageReport::AfterRunReport();
    closeAfterPrint();
}

} // namespace talvo::rental
