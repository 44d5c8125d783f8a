/*
 * Holds the rules of a CRM activity while it is edited: what a changed field fills in, what may be
 * saved, and the follow-up that a finished activity brings. Attach hooks the rules onto the
 * activities component, so they run for any control or code that sets a field. The validating
 * handlers load a lookup row and the change handlers copy from it. Save posts the activity and its
 * follow-up in one transaction, and the flags m_saving, m_internalUpdate and m_fileCopy keep the
 * card's own writes from setting off rules meant for the user.
 */
#include "customers/CRMActivityCard.h"

#include <QSet>
#include <QTime>

#include "customers/dmCRM.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProyectos.h"
#include "masterdata/qmProductos.h"

namespace talvo {

namespace {

const QString kRequired = QStringLiteral("No puede quedarse sin rellenar.");
const QString kNotAllowed = QStringLiteral("No se puede rellenar");

// Columns a follow-up never takes from the activity it follows.
const QSet<QString> &followUpExclusions()
{
    // A list of exceptions: a new data column of the table is copied to follow-ups unless it is
    // named here. Resultado, Evaluacion and TipoProxima must stay on it, since checkBeforePost
    // refuses them on a pending activity. Some of the others, such as FechaInicio and Tipo, are
    // filled by createFollowUp from the "next contact" columns instead.
    static const QSet<QString> names = {QStringLiteral("Numero"), QStringLiteral("Estado"), QStringLiteral("Tipo"),
        QStringLiteral("Medio"), QStringLiteral("FechaInicio"), QStringLiteral("FechaFin"),
        QStringLiteral("HoraInicio"), QStringLiteral("HoraFin"), QStringLiteral("Evaluacion"),
        QStringLiteral("FechaFinalizada"), QStringLiteral("TiempoEmpleado"), QStringLiteral("FechaProximoContacto"),
        QStringLiteral("Resultado"), QStringLiteral("HoraInicioProximoContacto"),
        QStringLiteral("FechaFinProximoContacto"), QStringLiteral("HoraFinProximoContacto"),
        QStringLiteral("TipoProxima"), QStringLiteral("MedioProxima"), QStringLiteral("NumProximaActividad"),
        QStringLiteral("NumActividadAnterior"), QStringLiteral("FechaCreado"), QStringLiteral("FechaModificado"),
        QStringLiteral("CreadoPorUsuario"), QStringLiteral("ModificadoPorUsuario")};
    return names;
}

bool blank(const dataset::Field *field)
{
    return field->AsString().trimmed().isEmpty();
}

bool editing(const TfwDataComponent &dc)
{
    const dataset::DataSetState s = dc.State();
    return s == dataset::DataSetState::Edit || s == dataset::DataSetState::Insert;
}

// Flag on for a scope, back off on every exit.
class FlagOn final {
public:
    // The destructor sets false and does not restore an earlier value, so two scopes on the same
    // flag must not be nested: the inner one would switch it off for the rest of the outer.
    explicit FlagOn(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~FlagOn() { m_flag = false; }
    FlagOn(const FlagOn &) = delete;
    FlagOn &operator=(const FlagOn &) = delete;

private:
    bool &m_flag;
};

} // namespace

// Days are plain calendar days, and only the day landed on is moved. From a Friday, 1 day gives
// Saturday and moves on 2 to Monday; 2 days give Sunday and move on 1 to the same Monday; 7 days
// give the next Friday, with the weekend in between counted. Holidays are not taken into account.
QDate CRMNextWorkingDay(const QDate &today, int days)
{
    QDate d = today.addDays(days);
    const int weekday = DayOfWeekMondayFirst(d);
    if (weekday == 6)
        d = d.addDays(2);
    else if (weekday == 7)
        d = d.addDays(1);
    return d;
}

QString CRMFinishedNoRightText()
{
    return QStringLiteral("Actividad Finalizada! No tiene permisios para esta acción");
}

QString CRMFinishedConfirmText()
{
    return QStringLiteral("Actividad Finalizada! ¿Confirma?");
}

QString CRMPastDateWarningText()
{
    return QStringLiteral("ATENCION: Fecha Actividad ya pasada");
}

QString CRMProspectQuestionText()
{
    return QStringLiteral("¿Actualizar los datos del cliente, para esta actividad?");
}

// Gives the window class and the key it opens with. Type 2 with document "125" gives TkvVE202 and
// the key {2, "125"}. The kind inside the key is the document's own and not vinculoTipo: type 5
// also uses kind 2. An unknown type gives an empty class name, which OpenLinkedDocument takes as
// nothing to open.
TCRMLinkedDocument CRMLinkedDocument(int vinculoTipo, const QString &documento)
{
    // Quotes, orders and work orders are keyed by their kind and number.
    const auto kindAndNumber = [&documento](int kind) { return QVariant(QVariantList {kind, documento}); };
    switch (vinculoTipo) {
    case 1:
        return {QStringLiteral("TkvVE102"), kindAndNumber(1)};
    case 2:
        return {QStringLiteral("TkvVE202"), kindAndNumber(2)};
    case 3:
        return {QStringLiteral("TkvVE302"), documento};
    case 4:
        return {QStringLiteral("TkvCA401"), documento};
    case 5:
        return {QStringLiteral("TkvOT002"), kindAndNumber(2)};
    case 6:
        return {QStringLiteral("TkvAL301"), documento};
    case 7:
        return {QStringLiteral("TkvGD031"), documento};
    case 8:
        return {QStringLiteral("TkvPR550"), documento};
    default:
        return {};
    }
}

// Creates the lookups but hooks nothing; the rules work from Attach on. m_followUps is a second
// component of the activities' own type, so that a follow-up can be appended without moving the
// row on the card.
TCRMActivityCard::TCRMActivityCard(QObject *owner, TdcCRMActividades *activities, const TCRMActivityContext &context)
    : QObject(owner)
    , m_activities(activities)
    , m_context(context)
{
    TfwConnection *connection = activities->Connection();
    m_followUps = activities->CreateCompanion<TdcCRMActividades>(this, QStringLiteral("CRMActividades2"));
    m_customers = activities->CreateCompanion<TdcClientes>(this, QStringLiteral("Clientes"));
    m_types = activities->CreateCompanion<TdcCRMTiposActividad>(this, QStringLiteral("CRMTiposActividad"));
    m_results = activities->CreateCompanion<TdcCRMTiposActividadResultados>(
        this, QStringLiteral("CRMTiposActividadResultados"));
    m_projects = activities->CreateCompanion<TdcProyectos>(this, QStringLiteral("Proyectos"));
    m_contacts = activities->CreateCompanion<TdcClientesContactos>(this, QStringLiteral("ClientesContactos"));
    m_product = new TkvGetNombreProducto(this, connection, activities->Company());
}

TCRMActivityCard::~TCRMActivityCard() = default;

// The context's date, when valid, replaces the clock for the card's date rules. The start hour in
// newActivity still comes from the clock.
QDate TCRMActivityCard::today() const
{
    return m_context.today.isValid() ? m_context.today : QDate::currentDate();
}

void TCRMActivityCard::Attach()
{
    hookFields();
    hookEvents();
    // The customer is shown, never changed here.
    using E = dataset::DataSetEvent;
    // Abort in the Before events stops the change, so a control bound to this component cannot
    // alter the customer.
    for (const E event : {E::BeforeEdit, E::BeforeInsert, E::BeforeDelete})
        m_customers->DataSet()->setEvent(event, [](dataset::DataSet &) { Abort(); });
}

// Where a field has both handlers, the pair depends on OnValidate running first: it loads m_types,
// m_results, m_projects, m_file or m_product, and OnChange reads what it finds there. Several
// handlers assign other hooked fields and so set off further ones, such as project to customer, or
// registration to file.
void TCRMActivityCard::hookFields()
{
    TdcCRMActividades *a = m_activities;
    a->Cliente->OnChange = [this](dataset::Field &) { customerChanged(); };
    a->FechaInicio->OnChange = [this](dataset::Field &) { startDateChanged(); };
    a->HoraFin->OnChange = [this](dataset::Field &) { endHourChanged(); };
    a->Tipo->OnValidate = [this](dataset::Field &) { typeValidate(); };
    a->Tipo->OnChange = [this](dataset::Field &) { typeChanged(); };
    a->Resultado->OnValidate = [this](dataset::Field &) { resultValidate(); };
    a->Resultado->OnChange = [this](dataset::Field &) { resultChanged(); };
    a->TipoProxima->OnValidate = [this](dataset::Field &) { nextTypeValidate(); };
    a->TipoProxima->OnChange = [this](dataset::Field &) { nextTypeChanged(); };
    a->Proyecto->OnValidate = [this](dataset::Field &) { projectValidate(); };
    a->Proyecto->OnChange = [this](dataset::Field &) { projectChanged(); };
    a->ContactoEMail->OnValidate = [this](dataset::Field &) { emailValidate(); };
    a->Expediente->OnValidate = [this](dataset::Field &) { fileValidate(); };
    a->Expediente->OnChange = [this](dataset::Field &) { fileChanged(); };
    a->ExpedienteMatricula->OnValidate = [this](dataset::Field &) { registrationValidate(); };
    a->Producto->OnValidate = [this](dataset::Field &) { productValidate(); };
    a->Producto->OnChange = [this](dataset::Field &) { productChanged(); };
}

void TCRMActivityCard::hookEvents()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_activities->DataSet();
    ds->setEvent(E::OnNewRecord, [this](dataset::DataSet &) { newActivity(); });
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) { checkBeforePost(); });
    // createFollowUp edits an activity that is already finished to store the follow-up's number.
    // Without the flag, the user would be asked to confirm the card's own write.
    ds->setEvent(E::BeforeEdit, [this](dataset::DataSet &) {
        if (!m_internalUpdate)
            guardFinished();
    });
    ds->setEvent(E::BeforeDelete, [this](dataset::DataSet &) { guardFinished(); });
    // Covers a Post that did not come through Save. The post inside createFollowUp arrives here
    // again, and m_internalUpdate ends it.
    ds->setEvent(E::AfterPost, [this](dataset::DataSet &) {
        // Save() makes the follow-up inside its own transaction.
        if (m_internalUpdate || m_saving || !followUpDue())
            return;
        TfwTransaction transaction(*m_activities->Connection());
        createFollowUp();
        transaction.Commit();
    });
}

void TCRMActivityCard::newActivity()
{
    TdcCRMActividades *a = m_activities;
    a->Centro->setAsString(m_context.userCentre);
    a->Vendedor->setAsString(m_context.userSalesman);
    // Runs startDateChanged, which leaves the state alone because the date is today and not
    // earlier.
    a->FechaInicio->setAsDateTime(QDateTime(today(), QTime(0, 0)));
    a->HoraInicio->setAsInteger(TimeToHHMMInt(QTime::currentTime()));
}

// Copies the customer's data over what the activity holds, blanks included, so a customer without
// a fax empties ContactoFax. A code that is not found leaves the other fields as they were.
void TCRMActivityCard::customerChanged()
{
    TdcCRMActividades *a = m_activities;
    if (a->Cliente->IsNull())
        return;
    const int code = a->Cliente->AsInteger();
    // Zero stands for no customer and is stored as null. If Clear fires this handler again, the
    // null test above ends it.
    if (code == 0) {
        a->Cliente->Clear();
        return;
    }
    if (!m_customers->SelectByPK(code))
        return;
    const TdcClientes *c = m_customers;
    const std::pair<dataset::Field *, const dataset::Field *> copies[] = {
        {a->ClienteNIF, c->NIF},
        {a->ClienteNombre, c->Nombre},
        {a->ClienteNombreFiscal, c->NombreFiscal},
        {a->ClienteDirec1, c->DirFiscal1},
        {a->ClienteDirec2, c->DirFiscal2},
        {a->ClientePoblacion, c->Poblacion},
        {a->ClienteCPostal, c->CPostal},
        {a->ClienteEstado, c->Estado},
        {a->ClientePais, c->Pais},
        {a->ContactoNombre, c->Responsable},
        {a->ContactoTelefono1, c->Telefono1},
        {a->ContactoTelefono2, c->Telefono2},
        {a->ContactoTelefono3, c->Telefono3},
        {a->ContactoFax, c->Fax},
        {a->ContactoEMail, c->EMail1},
        {a->ClienteRuta, c->Ruta},
        {a->ClienteDirEnvio, c->DirEnvio},
    };
    // A target column may be missing from the activity, its pointer then being null; that copy is
    // skipped.
    for (const auto &[to, from] : copies)
        if (to)
            to->setValue(from->Value());
}

// Applies to a new, still pending activity; moving the date of a stored one does not finish it.
// Once finished this way, checkBeforePost asks for a result and an evaluation before it can be
// saved.
void TCRMActivityCard::startDateChanged()
{
    TdcCRMActividades *a = m_activities;
    // An activity entered for a past day is recorded as finished.
    if (a->State() == dataset::DataSetState::Insert && a->Estado->AsInteger() == kActividadPendiente
        && !a->FechaInicio->IsNull() && a->FechaInicio->AsDateTime().date() < today())
        a->Estado->setAsInteger(kActividadFinalizada);
}

// Proposes the start day as the end day. An end date already entered is kept, and an hour of zero
// counts as not entered.
void TCRMActivityCard::endHourChanged()
{
    TdcCRMActividades *a = m_activities;
    if (a->HoraFin->AsInteger() > 0 && a->FechaFin->IsNull())
        a->FechaFin->setValue(a->FechaInicio->Value());
}

void TCRMActivityCard::typeValidate()
{
    const QString tipo = m_activities->Tipo->AsString();
    if (tipo.trimmed().isEmpty()) {
        // Closed so that typeChanged finds no active row and leaves the description as it is.
        m_types->Close();
        return;
    }
    m_types->SelectByPKOrRaise(tipo);
}

void TCRMActivityCard::typeChanged()
{
    if (m_types->Active() && !m_types->IsEmpty())
        m_activities->Descripcion->setAsString(m_types->Descripcion->AsString());
}

// Loads the rows configured for this type and result, sorted by the next activity; resultChanged
// proposes from the first. Finding none is no error: the result is accepted and nothing is
// proposed.
void TCRMActivityCard::resultValidate()
{
    const TdcCRMActividades *a = m_activities;
    m_results->SelectWhere(QStringList {QStringLiteral("CodigoActividad"), QStringLiteral("CodigoResultado")}, 0,
        QStringLiteral("SiguienteActividad"), QVariantList {a->Tipo->AsString(), a->Resultado->AsString()},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
}

// Reads the current row of m_results, so a caller has to make sure there is one. An interval of 0
// means no next contact and leaves the dates alone. Otherwise the interval counts from today, not
// from the activity's date, and the hour 900 is 9:00 in the HHMM form the hours are kept in.
void TCRMActivityCard::proposeNextContact()
{
    const int days = m_results->IntervaloDiasSiguienteActividad->AsInteger();
    if (days == 0)
        return;
    m_activities->FechaProximoContacto->setAsDateTime(QDateTime(CRMNextWorkingDay(today(), days), QTime(0, 0)));
    m_activities->HoraInicioProximoContacto->setAsInteger(900);
}

void TCRMActivityCard::resultChanged()
{
    TdcCRMActividades *a = m_activities;
    if (a->Estado->AsInteger() == kActividadPendiente)
        a->Estado->setAsInteger(kActividadFinalizada);
    if (!m_results->Active() || m_results->IsEmpty() || m_results->IntervaloDiasSiguienteActividad->AsInteger() == 0)
        return;
    // Kept in a local because assigning TipoProxima runs nextTypeValidate, which selects m_results
    // anew.
    const QString next = m_results->SiguienteActividad->AsString();
    proposeNextContact();
    a->TipoProxima->setAsString(next);
}

// Narrows m_results to the next type chosen, so that nextTypeChanged proposes the date from that
// row's interval. With intervals of 3 days for one next type and 10 for another, switching between
// them moves the proposed date.
void TCRMActivityCard::nextTypeValidate()
{
    const TdcCRMActividades *a = m_activities;
    m_results->SelectWhere(QStringList {QStringLiteral("CodigoActividad"), QStringLiteral("CodigoResultado"),
                               QStringLiteral("SiguienteActividad")},
        0, QStringLiteral("SiguienteActividad"),
        QVariantList {a->Tipo->AsString(), a->Resultado->AsString(), a->TipoProxima->AsString()},
        QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
}

void TCRMActivityCard::nextTypeChanged()
{
    if (m_results->Active() && !m_results->IsEmpty())
        proposeNextContact();
}

// A blank code returns without closing m_projects, which may still hold the previous project;
// projectChanged therefore tests the field for blank itself.
void TCRMActivityCard::projectValidate()
{
    const QString code = m_activities->Proyecto->AsString();
    if (code.trimmed().isEmpty())
        return;
    m_projects->SelectByPKOrRaise(code);
    m_projects->CheckNotFinished();
}

void TCRMActivityCard::projectChanged()
{
    if (blank(m_activities->Proyecto) || !m_projects->Active() || m_projects->IsEmpty())
        return;
    // Runs customerChanged, so choosing a project also fills in its customer's name, address and
    // contact.
    m_activities->Cliente->setValue(m_projects->Cliente->Value());
}

void TCRMActivityCard::emailValidate()
{
    // A warning only, the value stays (it is also copied from customers and
    // contacts); the mail composer takes nothing but plain addresses.
    const QString address = m_activities->ContactoEMail->AsString();
    if (!address.trimmed().isEmpty() && !IsPlainEMailAddress(address))
        Tell(m_context.ask, QStringLiteral("eMail incorrecto") + QStringLiteral(": ") + address);
}

// Without an installed work order service, the text is accepted unchecked. With one, an unknown
// file raises and a file that Check turns down aborts. m_file is assigned last, so a refused entry
// leaves the file loaded before in place for fileChanged.
void TCRMActivityCard::fileValidate()
{
    const std::shared_ptr<ICRMWorkOrderFiles> files = CRMWorkOrderFiles();
    if (!files)
        return;
    const QString id = m_activities->Expediente->AsString();
    if (id.trimmed().isEmpty()) {
        m_file.reset();
        return;
    }
    std::optional<TCRMWorkOrderFile> file = files->Find(id);
    if (!file)
        throw EfwDCRecordNotFound::forKey({id}, files->TableCaption());
    if (!files->Check(*file))
        Abort();
    m_file = std::move(file);
}

void TCRMActivityCard::fileChanged()
{
    if (!CRMWorkOrderFiles() || !m_file || blank(m_activities->Expediente))
        return;
    TdcCRMActividades *a = m_activities;
    const TCRMWorkOrderFile &f = *m_file;
    a->ExpedienteDescripcion->setAsString(f.descripcion);
    {
        // By now Expediente is filled, and registrationValidate refuses a registration on such an
        // activity; the flag lets this one copy through.
        const FlagOn copying(m_fileCopy);
        a->ExpedienteMatricula->setAsString(f.matricula);
    }
    a->TipoExpediente->setAsString(f.tipo);
    a->ExpedienteMarca->setAsString(f.marca);
    a->ExpedienteCodigoModelo->setAsString(f.codigoModelo);
    a->ExpedienteModelo->setAsString(f.modelo);
    a->ExpedienteVersion->setAsString(f.version);
    a->ExpedienteColor->setAsString(f.color);
    a->Precio->setAsCurrency(f.precioVenta);
}

// The opposite way into a file: the registration is typed and the file is looked up. While a file
// is set, the registration belongs to it and cannot be changed here. An unknown registration gives
// a message and stays as typed.
void TCRMActivityCard::registrationValidate()
{
    const std::shared_ptr<ICRMWorkOrderFiles> files = CRMWorkOrderFiles();
    if (!files || m_fileCopy)
        return;
    TdcCRMActividades *a = m_activities;
    if (!blank(a->Expediente))
        RaiseStop(
            QStringLiteral("No es posible modificar el campo \"%1\" desde aqui.").arg(files->RegistrationLabel()));
    const QString matricula = a->ExpedienteMatricula->AsString();
    if (matricula.trimmed().isEmpty())
        return;
    if (const std::optional<TCRMWorkOrderFile> file = files->FindByRegistration(matricula))
        a->Expediente->setAsString(file->id);
    else
        Tell(m_context.ask, EfwDCRecordNotFound::forKey({matricula}, files->TableCaption()).message());
}

void TCRMActivityCard::productValidate()
{
    m_product->Execute(m_activities->Producto->AsString());
}

// Uses the name and attributes that productValidate has just left in m_product. The trim removes
// the spaces that empty attributes leave at the ends, so a product without attributes gives its
// bare name.
void TCRMActivityCard::productChanged()
{
    const TkvGetNombreProducto *p = m_product;
    const QString text = p->Nombre + QLatin1Char(' ') + p->Atributo1 + QLatin1Char(' ') + p->Atributo2 + p->Atributo3
        + QLatin1Char(' ') + p->Atributo4;
    m_activities->DescripcionProducto->setAsString(text.trimmed());
}

// The key must be a list of two values. A malformed key or an unknown contact returns false before
// the activity is touched. Unlike customerChanged, blank contact data does not erase what the
// activity has.
bool TCRMActivityCard::TakeContact(const QVariant &contactKey)
{
    const QVariantList key = contactKey.toList();
    if (key.size() != 2 || !m_contacts->SelectByPK(contactKey))
        return false;
    TdcCRMActividades *a = m_activities;
    const TdcClientesContactos *c = m_contacts;
    if (!editing(*a))
        a->Edit();
    a->ClienteContacto->setAsInteger(c->Contador->AsInteger());
    const auto take = [](dataset::Field *to, const dataset::Field *from) {
        if (!blank(from))
            to->setAsString(from->AsString());
    };
    take(a->ContactoNombre, c->Nombre);
    take(a->ContactoDepartamento, c->Departamento);
    // An address or a town comes with the fields that belong to it.
    if (!blank(c->Direccion1)) {
        // Both lines are taken together, even when the second is blank; otherwise the old
        // address's second line would stay under the new first one.
        a->ClienteDirec1->setAsString(c->Direccion1->AsString());
        a->ClienteDirec2->setAsString(c->Direccion2->AsString());
    }
    if (!blank(c->Poblacion)) {
        a->ClientePoblacion->setAsString(c->Poblacion->AsString());
        a->ClienteCPostal->setAsString(c->CPostal->AsString());
        a->ClienteEstado->setAsString(c->Estado->AsString());
        a->ClientePais->setAsString(c->Pais->AsString());
    }
    take(a->ContactoTelefono1, c->Telefono1);
    take(a->ContactoTelefono2, c->Telefono2);
    take(a->ContactoFax, c->Fax);
    take(a->ContactoEMail, c->EMail);
    return true;
}

bool TCRMActivityCard::HasCustomer() const
{
    return m_activities->Active() && !m_activities->IsEmpty() && m_activities->Cliente->AsInteger() != 0;
}

// The reverse of the copy in customerChanged: the names are the customer's columns, the values
// what was typed on the activity. With a customer already set, or no current activity, the list is
// empty.
QList<std::pair<QString, QVariant>> TCRMActivityCard::ProspectValues() const
{
    QList<std::pair<QString, QVariant>> values;
    const TdcCRMActividades *a = m_activities;
    if (HasCustomer() || !a->Active() || a->IsEmpty())
        return values;
    const std::pair<const char *, const dataset::Field *> copies[] = {
        {"Nombre", a->ClienteNombre},
        {"NombreFiscal", a->ClienteNombreFiscal},
        {"Responsable", a->ContactoNombre},
        {"NIF", a->ClienteNIF},
        {"DirFiscal1", a->ClienteDirec1},
        {"DirFiscal2", a->ClienteDirec2},
        {"Poblacion", a->ClientePoblacion},
        {"CPostal", a->ClienteCPostal},
        {"Estado", a->ClienteEstado},
        {"Pais", a->ClientePais},
        {"Telefono1", a->ContactoTelefono1},
        {"Telefono2", a->ContactoTelefono2},
        {"Telefono3", a->ContactoTelefono3},
        {"Fax", a->ContactoFax},
        {"EMail1", a->ContactoEMail},
    };
    for (const auto &[name, from] : copies)
        values.append({QString::fromLatin1(name), from->Value()});
    return values;
}

bool TCRMActivityCard::OffersProspect(int code) const
{
    return code != 0 && m_activities->Active() && !m_activities->IsEmpty() && !HasCustomer();
}

// Assigning the code runs customerChanged, which brings the customer's data with it.
void TCRMActivityCard::TakeCustomer(int code)
{
    if (!editing(*m_activities))
        m_activities->Edit();
    m_activities->Cliente->setAsInteger(code);
}

// At most one filter is filled: the file when there is one, otherwise the registration. Both stay
// empty when the activity has neither.
TCRMActivityCard::TWorkOrderHistoryFilters TCRMActivityCard::WorkOrderHistoryFilters() const
{
    const TdcCRMActividades *a = m_activities;
    if (!a->Active() || a->IsEmpty())
        return {};
    if (!blank(a->Expediente))
        return {.id = a->Expediente->AsString()};
    if (!blank(a->ExpedienteMatricula))
        return {.matricula = a->ExpedienteMatricula->AsString()};
    return {};
}

// The state decides which fields are required and which are forbidden. Any state but pending needs
// a result and an evaluation above zero. A pending activity must have neither, nor a next type,
// but needs its medium; a past start date just brings a warning. The first field that fails
// raises, so the user hears of one at a time. The card's own writes skip all of it.
void TCRMActivityCard::checkBeforePost()
{
    if (m_internalUpdate)
        return;
    TdcCRMActividades *a = m_activities;
    if (a->Estado->AsInteger() != kActividadPendiente) {
        if (blank(a->Resultado))
            RaiseFieldError(a->Resultado, kRequired, a->Numero);
        if (a->Evaluacion->AsInteger() <= 0)
            RaiseFieldError(a->Evaluacion, kRequired, a->Numero);
        return;
    }
    if (!a->FechaInicio->IsNull() && a->FechaInicio->AsDateTime().date() < today())
        Tell(m_context.ask, CRMPastDateWarningText());
    if (!blank(a->Resultado))
        RaiseFieldError(a->Resultado, kNotAllowed, a->Numero);
    if (a->Evaluacion->AsInteger() > 0)
        RaiseFieldError(a->Evaluacion, kNotAllowed, a->Numero);
    if (!blank(a->TipoProxima))
        RaiseFieldError(a->TipoProxima, kNotAllowed, a->Numero);
    if (blank(a->Medio))
        RaiseFieldError(a->Medio, kRequired, a->Numero);
}

// Runs before an edit or a delete. Without access to the restricted area the action is refused
// outright; with it, the user has to confirm, and any answer but yes aborts.
void TCRMActivityCard::guardFinished()
{
    if (m_activities->Estado->AsInteger() != kActividadFinalizada)
        return;
    if (!m_context.restrictedAreaAccess)
        RaiseStop(CRMFinishedNoRightText());
    // No is the default answer.
    if (!AskYes(m_context.ask, CRMFinishedConfirmText(), 2))
        Abort();
}

// A follow-up is due once: when its number is stored in NumProximaActividad, saving the activity
// again makes no second one, even if the next contact date is changed.
bool TCRMActivityCard::followUpDue() const
{
    const TdcCRMActividades *a = m_activities;
    return a->Estado->AsInteger() == kActividadFinalizada && a->NumProximaActividad->AsInteger() == 0
        && !a->FechaProximoContacto->IsNull() && a->FechaProximoContacto->AsDateTime().isValid();
}

// Must be called with the activity posted and a transaction open, as it writes two rows: the
// follow-up, and the activity's link to it. The general copy goes first, and the fields set one by
// one after it take their values from the "next contact" columns. Type and medium are left unset
// when no next ones were given.
void TCRMActivityCard::createFollowUp()
{
    TdcCRMActividades *a = m_activities;
    TdcCRMActividades *f = m_followUps;
    f->OpenAndAppend();
    try {
        const QSet<QString> &excluded = followUpExclusions();
        for (dataset::Field *from : a->DataSet()->Fields()) {
            // Calculated and lookup fields hold nothing to store, so data fields alone are copied,
            // and of those just the ones the target has and lets be written.
            if (from->Kind() != dataset::FieldKind::Data || excluded.contains(from->FieldName()))
                continue;
            if (dataset::Field *to = f->DataSet()->FindField(from->FieldName()); to && to->CanModify())
                to->setValue(from->Value());
        }
        f->NumActividadAnterior->setAsInteger(a->Numero->AsInteger());
        f->FechaInicio->setValue(a->FechaProximoContacto->Value());
        if (a->HoraInicioProximoContacto->AsInteger() > 0)
            f->HoraInicio->setAsInteger(a->HoraInicioProximoContacto->AsInteger());
        if (!a->FechaFinProximoContacto->IsNull())
            f->FechaFin->setValue(a->FechaFinProximoContacto->Value());
        if (a->HoraFinProximoContacto->AsInteger() > 0)
            f->HoraFin->setAsInteger(a->HoraFinProximoContacto->AsInteger());
        if (!blank(a->TipoProxima))
            f->Tipo->setAsString(a->TipoProxima->AsString());
        if (!blank(a->MedioProxima))
            f->Medio->setAsString(a->MedioProxima->AsString());
        f->Post();
    } catch (...) {
        // Leaves m_followUps out of insert state, so a later attempt does not start on a
        // half-filled row.
        if (editing(*f))
            f->Cancel();
        throw;
    }
    // Set after the follow-up is posted and its number known. It lets this edit pass the
    // BeforeEdit guard, skips the checks before posting and keeps AfterPost from coming back here.
    const FlagOn internal(m_internalUpdate);
    a->Edit();
    a->NumProximaActividad->setAsInteger(f->Numero->AsInteger());
    a->Post();
}

void TCRMActivityCard::OpenLinkedDocument()
{
    if (blank(m_activities->VinculoDocumento))
        return;
    const TCRMLinkedDocument document
        = CRMLinkedDocument(m_activities->VinculoTipo->AsInteger(), m_activities->VinculoDocumento->AsString());
    if (!document.className.isEmpty())
        OpenModuleWindow(document.className, document.key, false);
}

// Does nothing when no edit is open. On failure the exception always goes on to the caller, after
// the card has been brought back in line with the database where that is needed.
void TCRMActivityCard::Save()
{
    TdcCRMActividades *a = m_activities;
    if (!editing(*a))
        return;
    const bool inserting = a->State() == dataset::DataSetState::Insert;
    // Read before the Post, as the failure path needs it to reload a stored activity.
    const QVariant key = inserting ? QVariant() : a->Numero->Value();
    // What the user typed, to put back when a new activity's save fails.
    QList<std::pair<dataset::Field *, QVariant>> typed;
    // Numero is left out: the number belongs to the failed save, and the new row must not take it
    // back.
    for (dataset::Field *field : a->DataSet()->Fields())
        if (field->Kind() == dataset::FieldKind::Data && field != a->Numero)
            typed.append({field, field->Value()});
    try {
        // Declared inside the try, so it has already been undone when the catch block runs and the
        // reload there reads what is really stored.
        TfwTransaction transaction(*a->Connection());
        {
            // Keeps AfterPost from making the follow-up in a transaction of its own; it is made
            // below, to be kept or undone with the activity.
            const FlagOn saving(m_saving);
            a->Post();
            if (followUpDue())
                createFollowUp();
        }
        transaction.Commit();
    } catch (...) {
        if (a->State() != dataset::DataSetState::Browse)
            throw; // refused before anything was written: the row stays in edit
        // The transaction is undone: show the activity as it was saved
        // before, or the new one again, unsaved.
        const FlagOn internal(m_internalUpdate);
        if (!inserting) {
            a->SelectByPK(key);
        } else {
            // The undone number is looked up to get rid of the row that no longer exists in the
            // database. Append then starts a new one with newActivity's defaults, and the loop
            // puts the typed values over them.
            a->SelectByPK(a->Numero->Value());
            a->Append();
            for (const auto &[field, value] : typed)
                if (field->CanModify())
                    field->setValue(value);
        }
        throw;
    }
}

} // namespace talvo
