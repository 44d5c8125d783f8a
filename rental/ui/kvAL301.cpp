/*
 * Wires one contract controller to a card window: menu commands and field buttons collect input
 * here and call the controller, which comes back through the host methods near the end when it
 * needs a window, the focus or stored edits. Creation has to go in order, connection, controller,
 * menus, because each uses the one before. Commands are kept in a map by menu title and caption,
 * and DataChanged finds them there to switch them by the contract's state. Other windows are
 * created by class name, so the code needs no header for most of them.
 */
#include "rental/ui/kvAL301.h"

#include <QMenu>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModuleNavigate.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/ContractBilling.h"
#include "rental/dmALquilerDocumentos.h"
#include "rental/ui/kvAL301F.h"
#include "sales/SalesEditor.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::rental {

namespace {

// The key the finder or a postal-code choice returns: its first value.
QVariant firstValue(const QVariant &value)
{
    // A single value passes through unchanged, a list such as {"A12", 3} gives "A12", and an empty
    // list gives an invalid variant, which the callers' toString() turns into an empty string.
    if (value.typeId() != QMetaType::QVariantList)
        return value;
    const QVariantList list = value.toList();
    return list.isEmpty() ? QVariant() : list.first();
}

} // namespace

TkvAL301::TkvAL301(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvAL301::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Contrato Alquiler"));
    // Opened before the controller and the billing process receive it: both work over this one
    // connection, and RunFinish passes it on to the finish dialog.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_controller = new TpcContratoAlquiler(
        this, m_connection, TRentalContractEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()));
    // Card and Ask are the controller's way back to the user: windows and focus go through this
    // form, questions through the window asker.
    m_controller->Card = this;
    m_controller->Ask = WindowAsk();
    // Rule notes that the document hands to its resolver are put to the user, and the answer is
    // returned to the document.
    m_controller->Document()->Resolver = [](const TfwRuleNotes &notes) { return AskNotes(WindowAsk(), notes); };
    // The card is given as owner because the steps taken from this object below are run long after
    // this method has ended.
    auto *billing = new TpuFacturacionContratos(this, m_connection, m_controller->Context(),
        sales::TSalesDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()));
    billing->Ask = WindowAsk();
    m_controller->Billing = RentalContractBillingOf(*billing);

    TdcALContratosCab *header = m_controller->Header();
    // The header serves as main data set and as master of the docked panels, so the card and the
    // grids below it follow the same contract.
    DataSets()->Add(header->DataSet());
    SetMainDataSet(header->DataSet());
    SetDockMaster(header);
    SetCaptionFields(QStringLiteral("Numero;VenNombre"));
    // LoadData falls back on LastKey when the card is opened without a link key.
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    // A field without an annex has no button to wire, hence the test. EditModule is emptied so
    // that the button of the card's own key leads to the finder instead of an edit module.
    if (TfwFieldAnnex *annex = FieldAnnexOf(header->Numero)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    // Either link opens the neighbouring contract in a window of its own and leaves this card
    // where it is; a blank link does nothing. The lambda copies the pointer, since the loop
    // variable is gone by the time of the click.
    for (TfwStringField *link : {header->NumeroAnterior, header->NumeroSiguiente})
        if (TfwFieldAnnex *annex = FieldAnnexOf(link))
            annex->OnButtonClick = [this, link](TfwFieldAnnex &) {
                const QString numero = link->AsString().trimmed();
                if (!numero.isEmpty())
                    OpenContract(numero);
            };
    if (TfwFieldAnnex *annex = FieldAnnexOf(header->EnvCodigo))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { chooseShipTo(); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(header->NIF))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { m_controller->VerifyTaxId(); };
    // One handler serves both fields: the comparison gives true for EnvCPostal and false for
    // VenCPostal, which tells the controller which address the choice is for.
    for (TfwStringField *postal : {header->VenCPostal, header->EnvCPostal})
        if (TfwFieldAnnex *annex = FieldAnnexOf(postal))
            annex->OnButtonClick = [this, postal](TfwFieldAnnex &) {
                m_controller->ChoosePostalCode(postal == m_controller->Header()->EnvCPostal);
            };
    // The inherited action may be null; it is switched on here because this card has its own
    // Find().
    if (actFind) {
        actFind->setEnabled(true);
    }
    // Needs the controller, since the command handlers capture its header.
    buildMenus();
}

// RunFinish reads the controller's steps at the moment of the finish, so a replacement made here
// counts from the next finish on.
void TkvAL301::SetBilling(const TRentalContractBilling &billing)
{
    m_controller->Billing = billing;
}

// Files the action under the menu title without its ampersand, a slash and the caption: "&Cliente"
// with "Ficha" gives "Cliente/Ficha". The caption is kept as it is, so a lookup must include
// trailing dots. Two commands with the same title and caption would share one entry, the later one
// winning.
QAction *TkvAL301::command(
    QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run, const QString &needsClass)
{
    QAction *action
        = AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
    // Without its window class the command stays disabled, and the property keeps DataChanged from
    // enabling it again by state.
    if (!needsClass.isEmpty() && !IsModuleClassRegistered(needsClass)) {
        action->setEnabled(false);
        action->setProperty("talvoMissingWindow", true);
    }
    m_commands.insert(QString(menu->title()).remove(QLatin1Char('&')).trimmed() + QLatin1Char('/') + caption, action);
    return action;
}

// Stores the card's edits first, so that the new window reads current data. An invalid key leaves
// the link untouched. The class is not tested here: the commands that call this name it as their
// needsClass and are disabled without it.
void TkvAL301::openWindow(const QString &className, const QVariant &key, bool modal)
{
    SaveChanges();
    TfwModuleForm *w = nullptr;
    {
        // The block ends the wait cursor before the window is shown; otherwise a modal window
        // would keep it for as long as it is open.
        TfwHourglass hourglass;
        w = CreateModule(className);
        if (key.isValid())
            w->Link()->KeyValue = key;
    }
    if (modal)
        ShowModuleModalOwned(w);
    else
        w->ShowModule();
}

// Calls the method by name on each docked module without asking which grid it is. One that has no
// such method is passed over, because invokeMethod then just returns false. The names must match
// the grids' invokable methods exactly.
void TkvAL301::onLineGrids(const char *method)
{
    for (TfwModuleForm *module : DockModules())
        QMetaObject::invokeMethod(module, method);
}

void TkvAL301::buildMenus()
{
    TdcALContratosCab *h = m_controller->Header();
    QMenu *customer = AddMenu(QStringLiteral("&Cliente"), QStringLiteral("MenuCliente"));
    command(
        customer, QStringLiteral("Ficha"), QString(),
        [this, h] {
            // Customer 0 counts as none and opens the window without a key, while 57 is passed as
            // the integer key 57.
            const int cliente = int(h->VenCliente->AsInteger());
            openWindow(QStringLiteral("TkvVE002"), cliente != 0 ? QVariant(cliente) : QVariant(), false);
        },
        QStringLiteral("TkvVE002"));
    command(
        customer, QStringLiteral("Explorar"), QString(),
        [this, h] {
            // Does not go through openWindow because the customer has to be set between creation
            // and display, and Explore() has to follow ShowModule(). A class of another kind gives
            // a null cast and ends the command.
            SaveChanges();
            TfwHourglass hourglass;
            auto *explorer = qobject_cast<TfwModuleNavigateForm *>(CreateModule(QStringLiteral("TkvVE015")));
            if (!explorer)
                return;
            QMetaObject::invokeMethod(explorer, "SetCliente", Q_ARG(QString, h->VenCliente->AsString()));
            explorer->ShowModule();
            explorer->Explore();
        },
        QStringLiteral("TkvVE015"));
    AddMenuSeparator(customer);
    command(
        customer, QStringLiteral("Consumo"), QString(),
        [this, h] { openWindow(QStringLiteral("TkvVE002C"), h->VenCliente->AsString(), false); },
        QStringLiteral("TkvVE002C"));
    command(
        customer, QStringLiteral("Histórico"), QString(),
        [this, h] { openWindow(QStringLiteral("TkvVE002H"), h->VenCliente->AsString(), false); },
        QStringLiteral("TkvVE002H"));
    AddMenuSeparator(customer);
    command(
        customer, QStringLiteral("Estadísticas"), QString(),
        [this, h] { openWindow(QStringLiteral("TkvVE002E"), h->VenCliente->AsInteger(), true); },
        QStringLiteral("TkvVE002E"));
    AddMenuSeparator(customer);
    QMenu *crm = customer->addMenu(QStringLiteral("CRM"));
    command(
        crm, QStringLiteral("Actividades Cliente..."), QString(),
        [this, h] {
            // The save happens even without a customer; the window opens just for a code other
            // than 0.
            SaveChanges();
            if (h->VenCliente->AsInteger() != 0)
                openWindow(QStringLiteral("TkvCRM002"), h->VenCliente->AsInteger(), false);
        },
        QStringLiteral("TkvCRM002"));
    AddMenuSeparator(crm);
    command(
        crm, QStringLiteral("Actividades Contrato..."), QString(),
        [this, h] {
            SaveChanges();
            // The header goes in as the window's master, so it takes the contract from the card
            // and no key is set.
            TfwModuleForm *w = CreateModule(QStringLiteral("TkvCRM013"), h);
            w->ShowModule();
        },
        QStringLiteral("TkvCRM013"));

    // These commands act on the docked grids and not on the controller. DataChanged switches the
    // first two by state and leaves Contadores alone.
    QMenu *lines = AddMenu(QStringLiteral("Línea"), QStringLiteral("MenuLinea"));
    command(lines, QStringLiteral("Insertar Línea..."), QStringLiteral("Ctrl+Insert"),
        [this] { onLineGrids("InsertLine"); });
    command(lines, QStringLiteral("Alquileres Acumulados..."), QString(),
        [this] { onLineGrids("ShowAccumulatedRentals"); });
    command(lines, QStringLiteral("Contadores..."), QString(), [this] { onLineGrids("ShowMeters"); });

    QMenu *contract = AddMenu(QStringLiteral("Contrato"), QStringLiteral("MenuContrato"));
    // Edits of the present contract are stored before the card moves on to the new one.
    command(contract, QStringLiteral("Nuevo"), QStringLiteral("F6"), [this] {
        SaveChanges();
        m_controller->NewContract();
    });
    AddMenuSeparator(contract);
    // Runs the same controller step as Imprimir Contrato below, but DataChanged allows this one
    // only in ecEdicion.
    command(contract, QStringLiteral("Confirmar..."), QString(), [this] { m_controller->PrintContract(); });
    AddMenuSeparator(contract);
    command(contract, QStringLiteral("Cambiar Condiciones..."), QString(), [this] { changeConditions(); });
    AddMenuSeparator(contract);
    // Unless the controller throws, the refresh follows a cancelled finish too, so that the card
    // and its commands show the state now stored.
    command(contract, QStringLiteral("Finalizar..."), QStringLiteral("Ctrl+F"), [this] {
        m_controller->FinishContract();
        RefreshData();
    });

    QMenu *print = AddMenu(QStringLiteral("Imprimir"), QStringLiteral("MenuImprimir"));
    command(print, QStringLiteral("Imprimir Contrato..."), QStringLiteral("Ctrl+I"),
        [this] { m_controller->PrintContract(); });
    // The report reads stored data, hence the save; with no contract the number is empty and
    // PrintReturnReport returns at once.
    command(print, QStringLiteral("Imprimir Informe Devolución..."), QString(), [this] {
        SaveChanges();
        PrintReturnReport(m_controller->Numero());
    });

    // The customer's context menu: the card's own commands, "Ficha" first.
    auto *menu = new QMenu(this);
    // Each item triggers the card's own action, so the handler exists once. Copying the enabled
    // state a single time is enough because DataChanged does not touch these two commands. The
    // Cliente menu must be built already, or Command() would return null here.
    for (const char *caption : {"Ficha", "Explorar"}) {
        QAction *target = Command(QStringLiteral("Cliente/") + QLatin1String(caption));
        QAction *item = menu->addAction(QLatin1String(caption));
        item->setEnabled(target->isEnabled());
        connect(item, &QAction::triggered, target, &QAction::trigger);
        if (!menu->defaultAction())
            menu->setDefaultAction(item);
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(h->VenCliente))
        annex->PopupMenu = menu;
}

// In ecEdicion lines can be inserted and the contract confirmed, in ecVigente its conditions
// changed or the contract finished, and in ecFinalizado the return report printed. Accumulated
// rentals use a greater-than test, so they rely on ecEdicion being numbered below the later
// states.
void TkvAL301::DataChanged()
{
    TfwMFData::DataChanged();
    const int estado = m_controller->Estado();
    // An unknown path is ignored without a message, so the paths must match menu title and caption
    // letter by letter, accents included. The accents are also why the text is read as UTF-8.
    const auto enable = [this](const char *path, bool on) {
        if (QAction *a = Command(QString::fromUtf8(path)); a && !a->property("talvoMissingWindow").toBool())
            a->setEnabled(on);
    };
    enable("Línea/Insertar Línea...", estado == ecEdicion);
    enable("Línea/Alquileres Acumulados...", estado > ecEdicion);
    enable("Contrato/Confirmar...", estado == ecEdicion);
    enable("Contrato/Cambiar Condiciones...", estado == ecVigente);
    enable("Contrato/Finalizar...", estado == ecVigente);
    enable("Imprimir/Imprimir Informe Devolución...", estado == ecFinalizado);
}

// The dialog's Run works over a connection of its own, so the card's edits must be stored before
// it and the record read again after it. The refresh happens on a cancel as well.
void TkvAL301::changeConditions()
{
    SaveChanges();
    if (!m_controller->HasContract())
        return;
    {
        TfwHourglass hourglass;
        TkvAL301CC::Run(this, m_controller->Numero(), m_controller->Environment().AccesoAreasRestingidas);
    }
    RefreshData();
}

// Opens the finder on the contract's customer. Without OK, or with a null result, the ship-to
// address stays as it was; from a list result the first value is the code handed to the
// controller.
void TkvAL301::chooseShipTo()
{
    if (!IsModuleClassRegistered(QStringLiteral("TkvVE004B")))
        return;
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvVE004B"));
    w->Link()->SetKeyKind(QStringLiteral("PK"));
    w->Link()->KeyValue = m_controller->Header()->VenCliente->AsInteger();
    QVariant chosen;
    // The result is taken in the callback, while the window is known to exist, and used after the
    // call has returned.
    ShowModuleModalOwned(w, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = w->Link()->ResultValue;
    });
    if (chosen.isValid() && !chosen.isNull())
        m_controller->SetShipTo(firstValue(chosen).toString());
}

// ---- framework overrides

void TkvAL301::Find()
{
    // The choice moves the card to another contract, so edits are stored first, even if the finder
    // is then cancelled or its class is not registered.
    SaveChanges();
    if (!IsModuleClassRegistered(QStringLiteral("TkvAL302")))
        return;
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvAL302"));
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    QVariant chosen;
    ShowModuleModalOwned(find, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = find->Link()->ResultValue;
    });
    if (chosen.isValid() && !chosen.isNull())
        m_controller->SelectContract(firstValue(chosen).toString());
}

// A missing or blank answer leaves the card on its present contract, though its edits have been
// stored by then.
void TkvAL301::GoToKey()
{
    SaveChanges();
    const std::optional<QString> typed = AskRecordToGoTo(m_controller->Numero());
    if (typed && !typed->trimmed().isEmpty())
        m_controller->SelectContract(*typed);
}

// A link key wins over the remembered one: a card opened by OpenContract shows the number it was
// given, another one starts at LastKey. Either may be a list, whose first value counts. With no
// key at all the controller is asked for an empty number.
void TkvAL301::LoadData()
{
    TfwMFData::LoadData();
    m_controller->SelectContract(firstValue(HasLinkKey() ? Link()->KeyValue : LastKey).toString());
}

// The controller goes first here, the reverse of LoadData, so that the base class reloads with the
// contract already read again.
void TkvAL301::ReloadData()
{
    m_controller->ReloadContract();
    TfwMFData::ReloadData();
}

// A move the header reports as failed gives a beep and no error.
void TkvAL301::NavigateRecord(int direction)
{
    if (!m_controller->Header()->Navigate(direction))
        WarningBeep();
}

// The controller's class supplies the wording; the flag is true when the row to delete belongs to
// the header, that is, when the contract itself would go.
void TkvAL301::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    text = TpcContratoAlquiler::DeleteConfirmation(ds == m_controller->Header()->DataSet());
}

QString TkvAL301::BuildDefaultLayout() const
{
    TdcALContratosCab *header = m_controller->Header();
    // Comes before the layout is described, so that the columns' sizes are known when the text is
    // built.
    header->ReadColumnSizes();
    TfwCardLayoutDescription card;
    card.Groups = {
        {.Caption = QStringLiteral("Contrato"),
            .Rows = {CardLayoutRow({"Numero", "Serie", "Estado"}), CardLayoutRow({"Fecha", "Hora", "TipoContrato"}),
                CardLayoutRow({"FechaPrevDevolucion", "PrimeraFechaFactura", "FechaExpiracion"}),
                CardLayoutRow({"NumeroAnterior", "NumeroSiguiente"}),
                CardLayoutRow({"Centro", "Almacen", "GrupoContable"})}},
        {.Caption = QStringLiteral("Cliente"),
            .Rows
            = {CardLayoutRow({"VenCliente", "FraCliente"}), CardLayoutRow({"VenNombre"}), CardLayoutRow({"VenDirec1"}),
                CardLayoutRow({"VenCPostal", "VenPoblacion"}), CardLayoutRow({"TipoNIF", "NIF", "VenTelefono"}),
                CardLayoutRow({"FormaPago", "CtaPago", "Fianza"}), CardLayoutRow({"Proyecto", "SuReferencia"})}},
        {.Caption = QStringLiteral("Entrega"),
            .Rows = {CardLayoutRow({"EntregaNombre"}), CardLayoutRow({"EntregaNIF", "EntregaTelefono"}),
                CardLayoutRow({"ServidoPor", "Transportista", "Portes"}), CardLayoutRow({"EnvCodigo", "EnvNombre"}),
                CardLayoutRow({"EnvDirec1"}), CardLayoutRow({"EnvCPostal", "EnvPoblacion"})}},
    };
    card.Rows = {CardLayoutRow({"Comentario"})};
    // The last field of the last row gets the remaining space. A row appended after Comentario
    // above would take the fill from it.
    card.Rows.last().last().Fill = true;
    // A panel is added only when its grid class is registered; with neither, the plain card layout
    // is returned.
    QList<TfwDockPanelLayout> docks;
    if (IsModuleClassRegistered(QStringLiteral("TkvAL301L")))
        docks << TfwDockPanelLayout {
            .Name = QStringLiteral("DockLineas"), .Module = QStringLiteral("TkvAL301L"), .Height = 180};
    if (IsModuleClassRegistered(QStringLiteral("TkvAL301S")))
        docks << TfwDockPanelLayout {
            .Name = QStringLiteral("DockServicios"), .Module = QStringLiteral("TkvAL301S"), .Height = 140};
    const QString layout = BuildDescribedLayout(card);
    return docks.isEmpty() ? layout : AddBottomDockPanels(layout, docks);
}

// ---- IRentalContractCardHost

void TkvAL301::ShowMessageBar(const QString &text)
{
    // The class name is needed: without it this override would call itself without end.
    TfwMFData::ShowMessageBar(text);
}

bool TkvAL301::IsActiveField(const dataset::Field *field) const
{
    return CardFieldHasFocus(*this, field);
}

void TkvAL301::FocusField(dataset::Field *field)
{
    FocusCardField(*this, field);
}

void TkvAL301::SavePendingEdits()
{
    SaveChanges();
}

// Changes the choice only on success; after a cancel, or without the finder class, it returns
// false and leaves the caller's values alone. A row {"46001", "Valencia", "Valencia", "ES"} fills
// Codigo, Poblacion, Provincia and Pais in that order.
bool TkvAL301::ChoosePostalCode(const QString &code, TRentalPostalChoice &choice)
{
    if (!IsModuleClassRegistered(QStringLiteral("TkvGN039B")))
        return false;
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvGN039B"));
    w->Link()->SetKeyKind(QStringLiteral("PK"));
    w->Link()->KeyValue = code;
    QVariantList row;
    ShowModuleModalOwned(w, {}, [&](int modalResult) {
        // The finder leaves the chosen row in its key: code, town,
        // province, country.
        if (modalResult == mrOk && w->Link()->KeyValue.typeId() == QMetaType::QVariantList)
            row = w->Link()->KeyValue.toList();
    });
    // A cancelled finder leaves the row empty, so this test covers the cancel as well as a key
    // with too few values.
    if (row.size() < 4)
        return false;
    choice.Codigo = row.value(0).toString();
    choice.Poblacion = row.value(1).toString();
    choice.Provincia = row.value(2).toString();
    choice.Pais = row.value(3).toString();
    return true;
}

// The key is the pair of contract and line, for example {"A12", 3}. SetMode is called by name, so
// its parameter in the meters window has to stay an int.
bool TkvAL301::openMeters(const QString &numero, int linea, int mode)
{
    if (!IsModuleClassRegistered(QStringLiteral("TkvAL301CO")))
        return true;
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvAL301CO"));
    w->Link()->KeyValue = QVariantList {numero, linea};
    return ShowModuleModalOwned(w, [w, mode] { QMetaObject::invokeMethod(w, "SetMode", Q_ARG(int, mode)); }) == mrOk;
}

bool TkvAL301::CaptureExitMeters(const QString &numero, int linea)
{
    return openMeters(numero, linea, 0);
}

// The answer is the window's Prepared property and not the way it was closed: a report that was
// prepared and then dismissed still gives true. Without the window class the answer is false.
bool TkvAL301::PrintContract(const QString &numero)
{
    if (!IsModuleClassRegistered(QStringLiteral("TkvAL301I")))
        return false;
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(QStringLiteral("TkvAL301I"));
        // The preset narrows the report to this one contract; a window without preset filters is
        // shown as it is.
        if (TfwFieldFilters *presets = PresetFiltersOf(w))
            presets->Add(QStringLiteral("ALContratosCab"), QStringLiteral("Numero"), numero);
    }
    bool prepared = false;
    ShowModuleModalOwned(w, {}, [&](int) { prepared = w->property("Prepared").toBool(); });
    return prepared;
}

// The finish shares the card's connection and context and gets the billing steps as they stand
// now, including any set through SetBilling.
void TkvAL301::RunFinish(const QString &numero, const QString &devueltoPor, bool allServices)
{
    TkvAL301F::Run(
        this, m_connection, m_controller->Context(), numero, devueltoPor, allServices, m_controller->Billing);
}

// Reached from the menu and through the host interface, so it tests for an empty number itself.
// How the window was closed does not matter: the card is read again in either case.
void TkvAL301::PrintReturnReport(const QString &numero)
{
    if (numero.isEmpty() || !IsModuleClassRegistered(QStringLiteral("TkvAL301FI")))
        return;
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(QStringLiteral("TkvAL301FI"));
        if (TfwFieldFilters *presets = PresetFiltersOf(w))
            presets->Add(QStringLiteral("ALContratosCab"), QStringLiteral("Numero"), numero);
    }
    ShowModuleModalOwned(w);
    RefreshData();
}

// Creates a second card of this same class. The key is set before the window is shown, because
// LoadData reads it from the link.
void TkvAL301::OpenContract(const QString &numero)
{
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvAL301"));
    w->Link()->KeyValue = numero;
    w->ShowModule();
}

} // namespace talvo::rental
