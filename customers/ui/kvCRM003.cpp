/*
 * Edits one CRM activity together with its customer, contact, linked documents and neighbouring
 * activities. On creation the card makes its activities component and attaches a rules object to
 * it; menus and field buttons then call either those rules or other windows, most of them created
 * by class name. A normal opening selects the activity by the link key or the last key, while a
 * caller adding one fills an appended row before the card is shown, and loading leaves that row
 * alone. Saving goes through the rules before the base form posts. The free functions at the end
 * give other code a temporary card and a date picker.
 */
#include "customers/ui/kvCRM003.h"

#include <QAction>
#include <QMenu>

#include "customers/CRMActivityCard.h"
#include "customers/CustomerCardRules.h"
#include "customers/dmCRM.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwFieldPopups.h"
#include "framework/forms/ui/fwModuleNavigate.h"
#include "framework/forms/ui/fwModulePick.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

// Assigning replaces any handler the field's button had. A field without an annex is skipped
// silently, so its button does nothing here.
void onFieldButton(dataset::Field *field, std::function<void()> run)
{
    if (TfwFieldAnnex *annex = FieldAnnexOf(field))
        annex->OnButtonClick = [run = std::move(run)](TfwFieldAnnex &) { run(); };
}

} // namespace

TkvCRM003::TkvCRM003(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvCRM003::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("CRM - Actividad"));
    KeyFieldNames = QStringLiteral("Numero");
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_activities = TfwDataComponent::Create<TdcCRMActividades>(
        this, QStringLiteral("CRMActividades"), m_connection, SessionContext());
    const UserSessionRights &rights = State().UserRights();
    // The user's centre, salesman and area access are read from the session once, when the card is
    // created, and handed to the rules with the means to ask questions.
    TCRMActivityContext context;
    context.userCentre = State().UserCentre();
    context.userSalesman = rights.crmUser;
    context.restrictedAreaAccess = rights.restrictedAreaAccess;
    context.ask = WindowAsk();
    // The rules are attached before the data set joins the form and before hookFields, whose
    // handlers call m_rules.
    m_rules = new TCRMActivityCard(this, m_activities, context);
    m_rules->Attach();
    DataSets()->Add(m_activities->DataSet());
    SetMainDataSet(m_activities->DataSet());
    SetCaptionFields(QStringLiteral("FechaInicio;Tipo;ClienteNombre"));

    if (actFind)
        actFind->setEnabled(true);
    buildMenus();
    hookFields();
}

QString TkvCRM003::BuildDefaultLayout() const
{
    m_activities->ReadColumnSizes();
    QStringList fields;
    for (const char *name : {"Numero", "Estado", "FechaInicio", "HoraInicio", "FechaFin", "HoraFin", "Vendedor", "Tipo",
             "Descripcion", "Medio", "Prioridad", "Cliente", "ClienteNombre", "ContactoNombre", "ContactoTelefono1",
             "ContactoEMail", "Resultado", "Evaluacion", "FechaProximoContacto", "HoraInicioProximoContacto",
             "TipoProxima", "MedioProxima", "NumActividadAnterior", "NumProximaActividad", "VinculoTipo",
             "VinculoDocumento", "Comentario"})
        fields << QString::fromLatin1(name);
    QString layout = BuildStandardCardLayout(*m_activities->DataSet(), fields);
    // The longer labels, shortened to fit the layout's label column.
    const std::pair<const dataset::Field *, const char *> shorter[] = {
        {m_activities->Cliente, "Cliente/Prospecto"},
        {m_activities->ClienteNombre, "Nombre Cliente"},
        {m_activities->FechaProximoContacto, "Próximo Contacto"},
        {m_activities->HoraInicioProximoContacto, "Hora Próx. Cont."},
        {m_activities->TipoProxima, "Tipo Próxima"},
        {m_activities->MedioProxima, "Medio Próxima"},
        {m_activities->NumActividadAnterior, "Act. Anterior"},
        {m_activities->NumProximaActividad, "Act. Próxima"},
        {m_activities->VinculoDocumento, "Doc. Vinculado"},
    };
    // The match covers the whole caption with its quotes and colon, so a label that is merely part
    // of a longer one is not touched. The linked document's caption, for example, ends as "Caption
    // = 'Doc. Vinculado:'". A label not found leaves the layout as it was.
    for (const auto &[field, label] : shorter)
        layout.replace(QStringLiteral("Caption = '") + field->DisplayLabel() + QStringLiteral(":'"),
            QStringLiteral("Caption = '") + QString::fromUtf8(label) + QStringLiteral(":'"));
    return layout;
}

void TkvCRM003::buildMenus()
{
    // Wraps a step as a menu handler that runs under guarded(). The step is moved into the
    // handler, which outlives this method, so steps may capture only what lives as long as the
    // card.
    const auto run
        = [this](std::function<void()> step) { return [this, step = std::move(step)](QAction *) { guarded(step); }; };
    QMenu *customer = AddMenu(QStringLiteral("&Cliente"), QStringLiteral("maCliente"));
    AddAction(QStringLiteral("Nuevo Prospecto"), customer, 0, -1, QStringLiteral("NuevoProspectoItem"), QString(),
        run([this] { NewProspect(); }));
    AddMenuSeparator(customer);
    AddAction(QStringLiteral("Ficha"), customer, 0, -1, QStringLiteral("FichaItem"), QString(),
        run([this] { openWithCustomer(QStringLiteral("TkvCRM001")); }));
    AddAction(QStringLiteral("Explorar"), customer, 0, -1, QStringLiteral("ExplorarItem"), QString(), run([this] {
        TfwHourglass hourglass;
        auto *explorer = qobject_cast<TfwModuleNavigateForm *>(CreateModule(QStringLiteral("TkvVE015")));
        if (!explorer)
            return;
        // The explorer's method is called by name through the meta-object, which spares this file
        // its concrete type. The customer is set before the window is shown and Explore runs.
        QMetaObject::invokeMethod(explorer, "SetCliente", Q_ARG(QString, m_activities->Cliente->AsString()));
        explorer->ShowModule();
        explorer->Explore();
    }));
    AddMenuSeparator(customer);
    AddAction(QStringLiteral("Contactos"), customer, 0, -1, QStringLiteral("ContactosItem"), QString(),
        run([this] { PickContact(); }));
    AddMenuSeparator(customer);
    AddAction(QStringLiteral("Estadísticas"), customer, 0, -1, QStringLiteral("EstadisticasItem"), QString(),
        run([this] { openWithCustomerMaster(QStringLiteral("TkvVE002E"), true); }));
    AddAction(
        QStringLiteral("Efectos Pendientes"), customer, 0, -1, QStringLiteral("EfectosItem"), QString(), run([this] {
            // Pending edits are saved before the window opens on the card's customers component.
            PostPendingEdits();
            openWithCustomerMaster(QStringLiteral("TkvVE002T"), false);
        }));
    AddAction(QStringLiteral("Consumo..."), customer, 0, -1, QStringLiteral("ConsumoItem"), QString(),
        run([this] { openCustomerReport(QStringLiteral("TkvVE002C")); }));
    AddAction(QStringLiteral("Histórico..."), customer, 0, -1, QStringLiteral("HistoricoItem"), QString(),
        run([this] { openCustomerReport(QStringLiteral("TkvVE002H")); }));
    AddMenuSeparator(customer);
    AddAction(QStringLiteral("Enviar EMail..."), customer, 0, -1, QStringLiteral("EnviarEMailItem"), QString(),
        run([this] { OpenMailTo(m_activities->ContactoEMail->AsString()); }));
    AddMenuSeparator(customer);
    AddAction(customers::WorkOrderObjectWord(kvRegistroEmpresaActiva().OTTipo) + QStringLiteral("(s)"), customer, 0, -1,
        QStringLiteral("ExpedientesItem"), QString(), run([this] {
            TfwModuleForm *w = CreateModule(QStringLiteral("TkvOT023"));
            // The key kind is set along with the key so that the window takes the customer code as
            // a primary key.
            w->Link()->SetKeyKind(QStringLiteral("PK"));
            w->Link()->KeyValue = m_activities->Cliente->AsInteger();
            ShowModuleModalOwned(w);
        }));
    AddMenuSeparator(customer);
    AddAction(QStringLiteral("CRM - Actividades"), customer, 0, -1, QStringLiteral("ActividadesClienteItem"), QString(),
        run([this] {
            PostPendingEdits();
            openWithCustomer(QStringLiteral("TkvCRM002"));
        }));
    QMenu *activities = AddMenu(QStringLiteral("&Actividades"), QStringLiteral("maActividades"));
    AddAction(QStringLiteral("Nueva"), activities, 0, -1, QStringLiteral("NuevaItem"), QStringLiteral("F6"),
        run([this] { AppendMainRecord(); }));
}

void TkvCRM003::hookFields()
{
    TdcCRMActividades *a = m_activities;
    SetFieldPopup(*this, a->Cliente,
        {{QStringLiteral("Ficha"), [this] { openWithCustomer(QStringLiteral("TkvCRM001")); }},
            {QStringLiteral("Nuevo Prospecto"), [this] { NewProspect(); }}});
    SetFieldPopup(*this, a->Proyecto,
        {{QStringLiteral("Ficha"),
            [this] { OpenModuleWindow(QStringLiteral("TkvPY002"), m_activities->Proyecto->AsString(), false); }}});
    SetFieldPopup(*this, a->Expediente,
        {{QStringLiteral("Ficha"),
             [this] {
                 TfwModuleForm *w = CreateModule(QStringLiteral("TkvOT021"));
                 w->Link()->KeyValue = m_activities->Expediente->AsString();
                 ShowModuleModalOwned(w);
             }},
            {QStringLiteral("Histórico OT..."), [this] { OpenFileHistory(); }}});
    SetFieldPopup(*this, a->ContactoEMail,
        {{QStringLiteral("Enviar EMail..."), [this] { OpenMailTo(m_activities->ContactoEMail->AsString()); }}});
    onFieldButton(a->ContactoNombre, [this] { guarded([this] { PickContact(); }); });
    // Both date fields share one handler. The field pointer is captured by value because the loop
    // variable is gone by the time the button is clicked.
    for (dataset::Field *date :
        {static_cast<dataset::Field *>(a->FechaInicio), static_cast<dataset::Field *>(a->FechaProximoContacto)})
        onFieldButton(date, [this, date] { guarded([this, date] { PickDate(date); }); });
    onFieldButton(a->VinculoDocumento, [this] { guarded([this] { m_rules->OpenLinkedDocument(); }); });
    for (dataset::Field *number :
        {static_cast<dataset::Field *>(a->NumActividadAnterior), static_cast<dataset::Field *>(a->NumProximaActividad)})
        onFieldButton(number, [this, number] { guarded([this, number] { OpenChainedActivity(number); }); });
}

void TkvCRM003::openWithCustomer(const QString &className)
{
    // Code 0 stands for no customer and is passed as an invalid QVariant, so the window opens
    // without a key rather than with key 0.
    const int code = m_activities->Active() ? m_activities->Cliente->AsInteger() : 0;
    OpenModuleWindow(className, code == 0 ? QVariant() : QVariant(code), false);
}

void TkvCRM003::openWithCustomerMaster(const QString &className, bool modal)
{
    // The rules' customers component is passed as the master, so the window works on this card's
    // customer instead of selecting one by key. Modal windows go through ShowModuleModalOwned; the
    // others are simply shown and the card stays usable.
    TfwModuleForm *w = CreateModule(className, m_rules->Customers());
    if (modal)
        ShowModuleModalOwned(w);
    else
        w->ShowModule();
}

void TkvCRM003::openCustomerReport(const QString &className)
{
    TfwModuleForm *w = nullptr;
    {
        // The inner block ends the hourglass as soon as the report window is created, before it is
        // shown.
        TfwHourglass hourglass;
        w = CreateModule(className);
    }
    // The customer is given twice, as a property and as the link key, and both are set before the
    // window is shown.
    w->setProperty("Cliente", m_activities->Cliente->AsString());
    w->Link()->KeyValue = m_activities->Cliente->AsString();
    w->ShowModule();
}

void TkvCRM003::PickContact()
{
    if (!m_activities->Active() || m_activities->IsEmpty())
        return;
    // Edits are saved before the picker opens. The picker gets the customer's code, and an invalid
    // result means nothing was chosen, so the activity keeps its contact.
    PostPendingEdits();
    const QVariant contact = PickModuleKey(QStringLiteral("TkvVE011S"), m_activities->Cliente->AsInteger());
    if (contact.isValid())
        m_rules->TakeContact(contact);
}

// Opens the prospect card on a new row prefilled from this activity, then offers to put the saved
// prospect on the activity. The row is appended before the card is shown and its code is read when
// the card closes.
void TkvCRM003::NewProspect()
{
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvCRM001"));
    int code = 0;
    TdcClientes *prospect = nullptr;
    ShowModuleModalOwned(
        card,
        [&] {
            // Its load step selects nothing; the new prospect is its row.
            card->setProperty("NewRecordMode", true);
            // The card can own several customers components. The one wanted is the one whose data
            // set is the card's main one; if none matches, nothing is appended and the code stays
            // 0.
            auto *db = qobject_cast<TfwModuleDBForm *>(card);
            for (TdcClientes *c : card->findChildren<TdcClientes *>())
                if (db && c->DataSet() == db->MainDataSet())
                    prospect = c;
            if (prospect) {
                prospect->OpenAndAppend();
                // Values without a matching field, or whose field cannot be modified, are skipped
                // rather than raising an error.
                for (const auto &[name, value] : m_rules->ProspectValues())
                    if (dataset::Field *field = prospect->DataSet()->FindField(name); field && field->CanModify())
                        field->setValue(value);
            }
        },
        [&](int) {
            // Browse state shows that the row is no longer being inserted or edited. A card closed
            // with its row still in Insert leaves the code at 0.
            if (prospect && prospect->Active() && !prospect->IsEmpty()
                && prospect->State() == dataset::DataSetState::Browse)
                code = prospect->Codigo->AsInteger();
        });
    // The rules decide first whether the code is worth offering, and only then is the user asked.
    if (m_rules->OffersProspect(code) && ConfirmYes(CRMProspectQuestionText()))
        m_rules->TakeCustomer(code);
}

void TkvCRM003::PickDate(dataset::Field *date)
{
    if (!m_activities->Active() || m_activities->IsEmpty())
        return;
    // The calendar starts at the field's own date, or at today when the field is null.
    const std::optional<QDate> chosen = PickCRMDate(date->IsNull() ? QDate::currentDate() : date->AsDateTime().date());
    if (!chosen)
        return;
    // The record is put in edit state only after a date was chosen, so a cancelled picker leaves
    // the activity unmodified.
    if (!m_activities->DataSet()->IsEditing())
        m_activities->Edit();
    // The field gets midnight of the chosen day, so any time of day it held is dropped.
    date->setAsDateTime(QDateTime(*chosen, QTime(0, 0)));
}

void TkvCRM003::OpenFileHistory()
{
    const TCRMActivityCard::TWorkOrderHistoryFilters filters = m_rules->WorkOrderHistoryFilters();
    TfwHourglass hourglass;
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvOT025H"));
    // The filters are set before the window is shown. A window without preset filters simply opens
    // unfiltered.
    if (TfwFieldFilters *presets = PresetFiltersOf(w)) {
        presets->Add(QStringLiteral("OTExpedientes"), QStringLiteral("Id"), filters.id);
        presets->Add(QStringLiteral("OTExpedientes"), QStringLiteral("Matricula"), filters.matricula);
    }
    w->ShowModule();
}

void TkvCRM003::OpenChainedActivity(const dataset::Field *number)
{
    PostPendingEdits();
    // The number is read after the save, so a value that saving changes is the one used. Zero or a
    // negative number means there is no such activity and no card opens.
    const int numero = number->AsInteger();
    if (numero <= 0)
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvCRM003"));
    card->Link()->KeyValue = numero;
    card->ShowModule();
}

void TkvCRM003::Find()
{
    PostPendingEdits();
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvCRM004"));
    // The result is kept outside the callbacks and the activity selected once the lookup has
    // closed. Cancelling leaves it invalid, and the card stays on its present activity.
    QVariant result;
    ShowModuleModalOwned(
        find, [&] { find->Link()->SetMode(QStringLiteral("LOOKUP")); },
        [&](int modalResult) {
            if (modalResult == mrOk)
                result = find->Link()->ResultValue;
        });
    if (result.isValid())
        m_activities->SelectByPK(FirstKeyValue(result));
}

// Appends an activity and fills it from the caller's values, before the card is shown. Empty
// texts, an invalid date and customer 0 are skipped, so whatever the new row already holds stays
// in those fields.
void TkvCRM003::PrepareNewActivity(const TCRMNewActivity &v)
{
    // The flag makes the later LoadData return early; without it the load would select by key and
    // lose the appended row. It is not reset, so a card used this way stays in the mode.
    m_newActivityMode = true;
    TdcCRMActividades *a = m_activities;
    a->OpenAndAppend();
    if (v.fechaInicio.isValid())
        a->FechaInicio->setAsDateTime(v.fechaInicio);
    if (!v.vendedor.isEmpty())
        a->Vendedor->setAsString(v.vendedor);
    if (!v.proyecto.trimmed().isEmpty())
        a->Proyecto->setAsString(v.proyecto);
    if (v.cliente != 0)
        a->Cliente->setAsInteger(v.cliente);
    // These texts are written after the customer code, so a name or address given by the caller is
    // the last value set. The pointers refer to members of v and are used only within this call.
    const std::pair<dataset::Field *, const QString *> texts[] = {
        {a->Expediente, &v.expediente},
        {a->ClienteNombre, &v.clienteNombre},
        {a->ClienteNIF, &v.clienteNIF},
        {a->ClienteDirec1, &v.clienteDirec1},
        {a->ClienteDirec2, &v.clienteDirec2},
        {a->ClientePoblacion, &v.clientePoblacion},
        {a->ClienteCPostal, &v.clienteCPostal},
        {a->ClienteEstado, &v.clienteEstado},
        {a->ClientePais, &v.clientePais},
        {a->ContactoTelefono1, &v.contactoTelefono1},
        {a->ContactoNombre, &v.contactoNombre},
        {a->ClienteRuta, &v.clienteRuta},
        {a->ClienteDirEnvio, &v.clienteDirEnvio},
    };
    for (const auto &[field, text] : texts)
        if (field && !text->trimmed().isEmpty())
            field->setAsString(*text);
    // The link is written even when it is 0 or empty, unlike the values above.
    a->VinculoTipo->setAsInteger(v.vinculoTipo);
    a->VinculoDocumento->setAsString(v.vinculoDocumento);
}

// Shows the prepared activity modally and returns its number. The result is 0 when no row is left
// or the row is still in Insert, meaning it was never posted.
int TkvCRM003::NewActivity(const TCRMNewActivity &values)
{
    PrepareNewActivity(values);
    ShowModuleModal();
    if (!m_activities->Active() || m_activities->IsEmpty() || m_activities->State() == dataset::DataSetState::Insert)
        return 0;
    return m_activities->Numero->AsInteger();
}

void TkvCRM003::LoadData()
{
    TfwMFData::LoadData();
    // A row prepared by the caller or already being edited must not be replaced by a selection.
    if (m_newActivityMode || m_activities->DataSet()->IsEditing())
        return;
    // Without a key the card shows no activity (an empty selection).
    const QVariant key = FirstKeyValue(HasLinkKey() ? Link()->KeyValue : LastKey);
    // With a link key of 57 the card selects activity 57. Without a link key it uses LastKey, and
    // if that is null or invalid too it selects 0.
    m_activities->SelectByPK(key.isValid() && !key.isNull() ? key : QVariant(0));
}

void TkvCRM003::ReloadData()
{
    TfwMFData::ReloadData();
    // Selects the same activity again to read its stored values. While it is being edited this is
    // skipped, so unsaved changes survive a reload.
    if (m_activities->Active() && !m_activities->IsEmpty() && !m_activities->DataSet()->IsEditing())
        m_activities->SelectByPK(m_activities->Numero->Value());
}

void TkvCRM003::NavigateRecord(int direction)
{
    // A user kept to the own activities does not step through the others.
    const UserSessionRights &rights = State().UserRights();
    // Applies when the activities restriction is on and a CRM user is set. The call then returns
    // without the beep that marks the end of the records.
    if (rights.crmActivities && !rights.crmUser.isEmpty())
        return;
    if (!m_activities->Navigate(direction))
        WarningBeep();
}

void TkvCRM003::PostPendingEdits()
{
    // The activity and its follow-up are saved together.
    m_rules->Save();
    TfwMFData::PostPendingEdits();
}

void TkvCRM003::DataChanged()
{
    TfwMFData::DataChanged();
    // The checks for an open, non-empty data set come first because the fields are read after
    // them. Only a pending activity with priority 2 shows the bar; any other state passes an empty
    // text, which replaces an earlier message.
    const bool high = m_activities->Active() && !m_activities->IsEmpty()
        && m_activities->Estado->AsInteger() == kActividadPendiente && m_activities->Prioridad->AsInteger() == 2;
    ShowMessageBar(high ? QStringLiteral("ALTA ") : QString());
}

// Lends a new activity card to the step and frees it afterwards, also when the step throws. The
// step must finish with the card before it returns and must not keep the reference.
void WithActivityCard(const std::function<void(TkvCRM003 &card)> &step)
{
    TfwModuleForm *form = CreateModule(QStringLiteral("TkvCRM003"));
    try {
        if (auto *card = qobject_cast<TkvCRM003 *>(form))
            step(*card);
    } catch (...) {
        form->Free();
        throw;
    }
    form->Free();
}

// Shows the calendar modally and returns the chosen day, or nullopt when it is cancelled. Both
// calendar methods are called by name, so renaming them there would go unnoticed by the compiler;
// without an answer the date stays invalid and counts as no choice.
std::optional<QDate> PickCRMDate(const QDate &initial)
{
    // By class name: the calendar opens this card too.
    TfwModuleForm *form = CreateModule(QStringLiteral("TkvCRM021"));
    QDate chosen;
    ShowModuleModalOwned(
        form, [&] { QMetaObject::invokeMethod(form, "SetCalendarDate", Q_ARG(QDate, initial)); },
        [&](int modalResult) {
            if (modalResult == mrOk)
                QMetaObject::invokeMethod(form, "SelectedDate", Q_RETURN_ARG(QDate, chosen));
        });
    return chosen.isValid() ? std::optional<QDate>(chosen) : std::nullopt;
}

} // namespace talvo
