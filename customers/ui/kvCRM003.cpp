#include "customers/ui/kvCRM003.h"

#include <QAction>
#include <QMenu>

#include "customers/CRMActivityCard.h"
#include "customers/dmCRM.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

QVariant crm003Key(const QVariant &key)
{
    return key.typeId() == QMetaType::QVariantList ? key.toList().value(0) : key;
}

bool crm003Editing(const dataset::DataSet *ds)
{
    return ds && (ds->State() == dataset::DataSetState::Edit || ds->State() == dataset::DataSetState::Insert);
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
    m_activities = TfwDataComponent::Create<TdcCRMActividades>(this, QStringLiteral("CRMActividades"), m_connection);
    const UserSessionRights &rights = State().UserRights();
    TCRMActivityContext context;
    context.userCentre = State().UserCentre();
    context.userSalesman = rights.crmUser;
    context.restrictedAreaAccess = rights.restrictedAreaAccess;
    m_rules = new TCRMActivityCard(this, m_activities, context);
    m_rules->Attach();
    DataSets()->Add(m_activities->DataSet());
    SetMainDataSet(m_activities->DataSet());
    SetCaptionFields(QStringLiteral("FechaInicio;Tipo;ClienteNombre"));

    QMenu *customer = AddMenu(QStringLiteral("&Cliente"), QStringLiteral("maCliente"));
    AddAction(QStringLiteral("Nuevo Prospecto"), customer, 0, -1, QStringLiteral("NuevoProspectoItem"), QString(),
        [this](QAction *) { guarded([this] { OpenModuleWindow(QStringLiteral("TkvCRM001"), QVariant(), true); }); });
    AddMenuSeparator(customer);
    AddAction(QStringLiteral("Ficha"), customer, 0, -1, QStringLiteral("FichaItem"), QString(),
        [this](QAction *) { guarded([this] { openWithCustomer(QStringLiteral("TkvCRM001")); }); });
    AddAction(QStringLiteral("Explorar"), customer, 0, -1, QStringLiteral("ExplorarItem"), QString(),
        [this](QAction *) { guarded([this] { openWithCustomer(QStringLiteral("TkvVE015")); }); });
    AddMenuSeparator(customer);
    AddAction(QStringLiteral("CRM - Actividades"), customer, 0, -1, QStringLiteral("ActividadesClienteItem"), QString(),
        [this](QAction *) {
            guarded([this] {
                PostPendingEdits();
                openWithCustomer(QStringLiteral("TkvCRM002"));
            });
        });
    QMenu *activities = AddMenu(QStringLiteral("&Actividades"), QStringLiteral("maActividades"));
    AddAction(QStringLiteral("Nueva"), activities, 0, -1, QStringLiteral("NuevaItem"), QStringLiteral("F6"),
        [this](QAction *) { guarded([this] { AppendMainRecord(); }); });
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
    for (const auto &[field, label] : shorter)
        layout.replace(QStringLiteral("Caption = '") + field->DisplayLabel() + QStringLiteral(":'"),
            QStringLiteral("Caption = '") + QString::fromUtf8(label) + QStringLiteral(":'"));
    return layout;
}

void TkvCRM003::openWithCustomer(const QString &className)
{
    const int code = m_activities->Active() ? m_activities->Cliente->AsInteger() : 0;
    OpenModuleWindow(className, code == 0 ? QVariant() : QVariant(code), false);
}

void TkvCRM003::PrepareNewActivity(const TCRMNewActivity &v)
{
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
    a->VinculoTipo->setAsInteger(v.vinculoTipo);
    a->VinculoDocumento->setAsString(v.vinculoDocumento);
}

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
    if (m_newActivityMode || crm003Editing(m_activities->DataSet()))
        return;
    // Without a key the card shows no activity (an empty selection).
    const QVariant key = crm003Key(HasLinkKey() ? Link()->KeyValue : LastKey);
    m_activities->SelectByPK(key.isValid() && !key.isNull() ? key : QVariant(0));
}

void TkvCRM003::ReloadData()
{
    TfwMFData::ReloadData();
    if (m_activities->Active() && !m_activities->IsEmpty() && !crm003Editing(m_activities->DataSet()))
        m_activities->SelectByPK(m_activities->Numero->Value());
}

void TkvCRM003::NavigateRecord(int direction)
{
    // A user kept to the own activities does not step through the others.
    const UserSessionRights &rights = State().UserRights();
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
    const bool high = m_activities->Active() && !m_activities->IsEmpty()
        && m_activities->Estado->AsInteger() == kActividadPendiente && m_activities->Prioridad->AsInteger() == 2;
    ShowMessageBar(high ? QStringLiteral("ALTA ") : QString());
}

} // namespace talvo
