/*
 * Drives a project record through handlers set on its data set and fields, which do nothing until
 * Attach installs them. A new record takes its code from a counter, and the number goes back if
 * the record is cancelled or saved under another code. Choosing a customer validates it and copies
 * its details into the project, and changing the state fills in a date. Customers, counters and
 * the code lookup use helper components created on first need. The free functions at the end
 * supply the copied columns, the document filters and the linked folder's path.
 */
#include "workorders/ProjectCard.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProyectos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo::workorders {

namespace {

const QString kProjectCodeMask = QStringLiteral("00000");
constexpr int kProjectStateActive = 1;
// Also used by StateBarText as an index into ProjectStateNames, so the constant and that list's
// order must stay in step.
constexpr int kProjectStateFinished = 2;

bool projectInserting(const TfwDataComponent &dc)
{
    return dc.DataSet()->State() == dataset::DataSetState::Insert;
}

} // namespace

// The projects component becomes the QObject parent, so these rules are destroyed with it. An
// empty today function means the system date.
TProjectCardRules::TProjectCardRules(TdcProyectos *projects, TfwConnection *connection, std::function<QDate()> today)
    : QObject(projects)
    , m_projects(projects)
    , m_connection(connection)
    , m_today(std::move(today))
{
}

TProjectCardRules::~TProjectCardRules() = default;

QDate TProjectCardRules::today() const
{
    return m_today ? m_today() : QDate::currentDate();
}

void TProjectCardRules::Attach()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_projects->DataSet();
    ds->setEvent(E::OnNewRecord, [this](dataset::DataSet &) { AssignCode(); });
    ds->setEvent(E::AfterPost, [this](dataset::DataSet &) { ReleaseCode(true); });
    ds->setEvent(E::AfterCancel, [this](dataset::DataSet &) { ReleaseCode(false); });
    // An empty linked-files folder goes with the project; one still holding
    // files stops the delete.
    ds->setEvent(E::BeforeDelete,
        [this](dataset::DataSet &) { RemoveLinkedFilesFolder(ProjectLinkedFolder(m_projects->Codigo->AsString())); });
    // Null skips the check, so the customer can be cleared.
    m_projects->Cliente->OnValidate = [this](dataset::Field &f) {
        if (!f.IsNull())
            ValidateCustomer(f.AsInteger());
    };
    m_projects->Cliente->OnChange = [this](dataset::Field &) { CustomerChanged(true); };
    m_projects->Estado->OnChange = [this](dataset::Field &) { StateChanged(); };
}

TdcClientes *TProjectCardRules::Customers()
{
    if (!m_customers)
        m_customers = TfwDataComponent::Create<TdcClientes>(
            this, QStringLiteral("Clientes"), m_connection, m_projects->Context());
    return m_customers;
}

void TProjectCardRules::AssignCode()
{
    if (!projectInserting(*m_projects))
        return;
    if (!m_counters) {
        m_counters = TfwDataComponent::Create<TdcContadores>(
            this, QStringLiteral("Contadores"), m_connection, m_projects->Context());
        // The counter gets the same date source, so numbering and the dates written here agree on
        // what today is.
        if (m_today)
            m_counters->TodayProvider = m_today;
    }
    // A code given before goes back first: asking again takes no second
    // number and leaves no gap in the counter.
    ReleaseCode(false);
    QString code;
    m_counters->NextNumber(kProjectCounter, 0, today(), false, kProjectCodeMask, m_counters->Company(), code);
    m_code = code;
    // Raised only while the field is written, so that CodeChanged ignores a code that nobody
    // typed. The catch lowers it again, otherwise every later typed code would be ignored too.
    m_assigning = true;
    try {
        m_projects->Codigo->setAsString(code);
    } catch (...) {
        m_assigning = false;
        throw;
    }
    m_assigning = false;
    m_assigned = true;
}

// Runs after both a post and a cancel, and does nothing unless a counter number is held. That
// guard also ensures m_counters exists, since AssignCode creates it before setting m_assigned.
void TProjectCardRules::ReleaseCode(bool afterPost)
{
    if (!m_assigned)
        return;
    // A saved record keeps its number only if it still carries it. Given 00012 and saved as 00100,
    // 00012 is handed back; a cancel always hands it back.
    if (!afterPost || m_projects->Codigo->AsString() != m_code)
        m_counters->UndoLastNumber(kProjectCounter, 0, today(), m_code, m_counters->Company());
    m_assigned = false;
    m_code.clear();
}

bool TProjectCardRules::SelectProject(const QString &code)
{
    return m_projects->SelectByPK(code);
}

QString TProjectCardRules::MissingCodeWarning(const QString &code)
{
    return QStringLiteral("Codigo Inexistente: ") + code;
}

// Returns a warning to show, or an empty string when there is none. The lookup runs on a separate
// component, so the card's own record and its unsaved edits are untouched until the outcome is
// known.
QString TProjectCardRules::CodeChanged(const QString &typed)
{
    const dataset::DataSetState state = m_projects->DataSet()->State();
    // Only a typed code moves the card: the counter's own is no search.
    if (m_assigning || (state != dataset::DataSetState::Edit && state != dataset::DataSetState::Insert))
        return QString();
    if (!m_probe)
        m_probe = TfwDataComponent::Create<TdcProyectos>(
            this, QStringLiteral("ProyectosProbe"), m_connection, m_projects->Context());
    const bool exists = !typed.trimmed().isEmpty() && m_probe->SelectByPK(typed) && !m_probe->IsEmpty();
    m_probe->Close();
    // Unsaved edits are dropped even when the typed code does not exist; the warning then comes
    // back with the original record still selected.
    if (state == dataset::DataSetState::Edit) {
        // A saved project's code never changes: the card moves to the code.
        m_projects->Cancel();
        if (!exists)
            return MissingCodeWarning(typed);
        SelectProject(typed);
        return QString();
    }
    // An existing code abandons the new record, and the cancel triggers ReleaseCode, which returns
    // its counter number. An unknown code simply stays as the new project's code.
    if (exists) {
        m_projects->Cancel();
        SelectProject(typed);
    }
    return QString();
}

// With copy false this only brings the customer data set in line with the project. A null customer
// closes that data set but leaves the details copied earlier in the project.
void TProjectCardRules::CustomerChanged(bool copy)
{
    TdcClientes *customers = Customers();
    const int cliente = m_projects->Cliente->AsInteger();
    if (m_projects->Cliente->IsNull()) {
        customers->Close();
        return;
    }
    // The card asks after every change: the customer shown is read again
    // only to copy it.
    const bool shown = customers->Active() && !customers->IsEmpty() && customers->Codigo->AsInteger() == cliente;
    // Showing customer 7 again with copy false runs no query, while copy true always reads again
    // so that current values are copied.
    if (!shown || copy)
        customers->SelectWhere(QStringLiteral("Codigo"), 0, QString(), cliente, QStringLiteral("="));
    if (!copy || customers->IsEmpty() || customers->Codigo->AsInteger() != cliente)
        return;
    dataset::DataSet *project = m_projects->DataSet();
    dataset::DataSet *customer = customers->DataSet();
    for (const TProjectCustomerColumn &c : ProjectCustomerColumns())
        project->FieldByName(QLatin1String(c.Project))
            ->setValue(customer->FieldByName(QLatin1String(c.Customer))->Value());
}

void TProjectCardRules::ValidateCustomer(int code)
{
    TdcClientes *customers = Customers();
    customers->SelectByPKOrRaise(code);
    customers->CheckUseInDocument();
}

void TProjectCardRules::StateChanged()
{
    // Fills a date only while it is null, with midnight as its time. A project finished, reopened
    // and finished again keeps its first FechaFinal.
    const auto fill = [this](const char *name) {
        dataset::Field *f = m_projects->DataSet()->FieldByName(QLatin1String(name));
        if (f->IsNull())
            f->setValue(QDateTime(today(), QTime(0, 0)));
    };
    switch (m_projects->Estado->AsInteger()) {
    case kProjectStateActive:
        fill("FechaInicio");
        break;
    case kProjectStateFinished:
        fill("FechaFinal");
        break;
    default:
        break;
    }
}

QString TProjectCardRules::StateBarText() const
{
    if (!m_projects->Active() || m_projects->IsEmpty() || m_projects->Estado->AsInteger() != kProjectStateFinished)
        return QString();
    return ProjectStateNames().at(kProjectStateFinished).toUpper() + u' ';
}

// Each pair is the project's column, then the customer's. Comunidad is read from the customer's
// Estado, which is unrelated to the project's own Estado, so copying never triggers StateChanged.
const QList<TProjectCustomerColumn> &ProjectCustomerColumns()
{
    static const QList<TProjectCustomerColumn> columns {{"Nombre", "Nombre"}, {"Direccion1", "DirFiscal1"},
        {"Direccion2", "DirFiscal2"}, {"CPostal", "CPostal"}, {"Poblacion", "Poblacion"}, {"Comunidad", "Estado"},
        {"Pais", "Pais"}, {"Responsable", "Responsable"}, {"Ruta", "Ruta"}, {"Transportista", "Transportista"},
        {"Telefono", "Telefono1"}, {"EMail", "EMail1"}};
    return columns;
}

QList<TProjectFilter> ProjectSalesDocumentFilters(const QString &codigo)
{
    return {{QStringLiteral("DocumentosVentasCab"), QStringLiteral("Proyecto"), codigo}};
}

QList<TProjectFilter> ProjectTransferFilters(const QString &codigo, const QString &almacen)
{
    return {{QStringLiteral("Movimientos"), QStringLiteral("Proyecto"), codigo},
        {QStringLiteral("Movimientos"), QStringLiteral("Almacen"), almacen}};
}

// Method 1 narrows the delivery notes to those marked Si for certification; any other value
// filters by project alone.
QList<TProjectFilter> ProjectInvoicingFilters(const QString &codigo, int metodoFacturacion)
{
    QList<TProjectFilter> filters {{QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Proyecto"), codigo}};
    if (metodoFacturacion == 1)
        filters.append({QStringLiteral("AlbaranesVentasCab"), QStringLiteral("ProyectoIncluirEnCertificacion"),
            QStringLiteral("Si")});
    return filters;
}

// The BeforeDelete handler finds the folder through this path, so a changed prefix would leave
// existing folders behind.
QString ProjectLinkedFolder(const QString &codigo)
{
    return QStringLiteral("Proyectos/") + codigo;
}

} // namespace talvo::workorders
