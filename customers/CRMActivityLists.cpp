/*
 * Supplies the activity lists that hang from a master record (a customer, a project, a document)
 * and the work lists by salesman. A fixed table describes each list, and its entry drives the
 * rest: which master component is created, which activities are selected for the master's current
 * row and which values a new activity starts with. Masters are created through factories kept in
 * the customers services, so a class has to be registered before a list can ask for it. The
 * selections fill the caller's activities component, and the positioning functions then move its
 * cursor, relying on the order the selection gave.
 */
#include "customers/CRMActivityLists.h"

#include <QHash>

#include "customers/CustomerCardRules.h"
#include "customers/CustomersServices.h"
#include "customers/dmCRM.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProyectos.h"
#include "framework/data/fwSession.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlLiteral.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmDocumentosVentas.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

// A field the master doesn't have reads as an empty text instead of failing. That lets the same
// reading code serve masters with different columns, but a misspelt name goes unnoticed too.
QString masterText(const TfwDataComponent &master, const char *name)
{
    const dataset::Field *f = master.DataSet()->FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

// The same tolerance for numbers: a missing field gives 0, which a new activity takes as "not
// given".
int masterInteger(const TfwDataComponent &master, const QString &name)
{
    const dataset::Field *f = master.DataSet()->FindField(name);
    return f ? f->AsInteger() : 0;
}

// The lambda keeps only the `name` pointer and runs long after this call, so `name` must outlive
// the registration. String literals, as RegisterCRMListMasters passes, do.
template<class T> void registerListMaster(const char *className, const char *name)
{
    RegisterCRMListMaster(
        QLatin1String(className), [name](QObject *owner, TfwConnection *connection, const TfwContext &context) {
            // The cast gives the factory the base type every master shares, whatever T is.
            return static_cast<TfwDataComponent *>(
                TfwDataComponent::Create<T>(owner, QLatin1String(name), connection, context));
        });
}

// Active is tested first, so a closed data set counts as having no row and IsEmpty isn't asked of
// it.
bool masterHasRow(const TfwDataComponent &master)
{
    const dataset::DataSet *ds = master.DataSet();
    return ds->Active() && !ds->IsEmpty();
}

// Copies the customer as written on the document, not as it stands in the customer's own record:
// name, address and contact come from the document's Ven columns. Serves sales documents, rental
// contracts and work orders, which share these column names.
void documentCustomer(TCRMNewActivity &v, const TfwDataComponent &m)
{
    v.cliente = masterInteger(m, QStringLiteral("VenCliente"));
    v.clienteNombre = masterText(m, "VenNombre");
    v.clienteNIF = masterText(m, "NIF");
    v.clienteDirec1 = masterText(m, "VenDirec1");
    v.clienteDirec2 = masterText(m, "VenDirec2");
    v.clientePoblacion = masterText(m, "VenPoblacion");
    v.clienteCPostal = masterText(m, "VenCPostal");
    v.clienteEstado = masterText(m, "VenEstado");
    v.clientePais = masterText(m, "VenPais");
    v.contactoNombre = masterText(m, "VenResponsable");
    v.contactoTelefono1 = masterText(m, "VenTelefono");
}

} // namespace

// Built on the first call and kept until the program ends, so pointers and references to its
// entries stay valid. An entry ties activities to its master in one of two ways: without
// `vinculoTipo`, `activityField` holds the master's key; with it, the activity's VinculoTipo and
// VinculoDocumento do. TkvCRM007 and TkvCRM008 share a master class and differ in that number (2
// and 1), so a new entry needs the right one or it shows another list's activities.
const QList<TCRMActivityList> &CRMActivityLists()
{
    using N = TCRMListNewValues;
    static const QList<TCRMActivityList> lists = {
        {.className = QStringLiteral("TkvCRM002"),
            .caption = QStringLiteral("CRM - Actividades Cliente"),
            .captionFields = QStringLiteral("Codigo;Nombre"),
            .masterClass = QStringLiteral("TdcClientes"),
            .activityField = QStringLiteral("Cliente"),
            .masterField = QStringLiteral("Codigo"),
            .newValues = N::Customer},
        {.className = QStringLiteral("TkvCRM006"),
            .caption = QStringLiteral("CRM - Actividades del Proyecto"),
            .captionFields = QStringLiteral("Codigo;Nombre"),
            .masterClass = QStringLiteral("TdcProyectos"),
            .activityField = QStringLiteral("Proyecto"),
            .masterField = QStringLiteral("Codigo"),
            .newValues = N::Project},
        {.className = QStringLiteral("TkvCRM007"),
            .caption = QStringLiteral("CRM - Actividades Pedido"),
            .captionFields = QStringLiteral("Numero;VenNombre"),
            .masterClass = QStringLiteral("TdcDocumentosVentasCab"),
            .masterField = QStringLiteral("Numero"),
            .vinculoTipo = 2,
            .newValues = N::SalesDocument},
        {.className = QStringLiteral("TkvCRM008"),
            .caption = QStringLiteral("CRM - Actividades Presupuesto"),
            .captionFields = QStringLiteral("Numero;VenNombre"),
            .masterClass = QStringLiteral("TdcDocumentosVentasCab"),
            .masterField = QStringLiteral("Numero"),
            .vinculoTipo = 1,
            .newValues = N::SalesDocument},
        {.className = QStringLiteral("TkvCRM009"),
            .caption = QStringLiteral("CRM - Actividades Albarán"),
            .captionFields = QStringLiteral("Numero;VenNombre"),
            .masterClass = QStringLiteral("TdcAlbaranesVentasCab"),
            .masterField = QStringLiteral("Numero"),
            .vinculoTipo = 3,
            .newValues = N::SalesDocument},
        {.className = QStringLiteral("TkvCRM011"),
            .captionFields = QStringLiteral("ID;Descripcion"),
            .masterClass = QStringLiteral("TdcOTExpedientes"),
            .activityField = QStringLiteral("Expediente"),
            .masterField = QStringLiteral("ID"),
            .newValues = N::WorkOrderFile},
        {.className = QStringLiteral("TkvCRM012"),
            .caption = QStringLiteral("CRM - Actividades Efecto"),
            .captionFields = QStringLiteral("Numero;Documento;Nombre"),
            .masterClass = QStringLiteral("TdcEfectos"),
            .masterField = QStringLiteral("Numero"),
            .vinculoTipo = 4,
            .integerNumber = true,
            .newValues = N::MasterCustomer,
            .customerField = QStringLiteral("ClienteProveedor")},
        {.className = QStringLiteral("TkvCRM013"),
            .caption = QStringLiteral("CRM - Actividades Contracto Alquiler"),
            .captionFields = QStringLiteral("Numero;VenNombre"),
            .masterClass = QStringLiteral("TdcALContratosCab"),
            .masterField = QStringLiteral("Numero"),
            .vinculoTipo = 6,
            .newValues = N::RentalContract},
        {.className = QStringLiteral("TkvCRM014"),
            .caption = QStringLiteral("CRM - Actividades OT"),
            .captionFields = QStringLiteral("Numero;VenNombre"),
            .masterClass = QStringLiteral("TdcOTOrdenCab"),
            .masterField = QStringLiteral("Numero"),
            .vinculoTipo = 5,
            .newValues = N::WorkOrder},
        {.className = QStringLiteral("TkvCRM015"),
            .caption = QStringLiteral("CRM - Actividades GDA"),
            .captionFields = QStringLiteral("Numero;Matricula;ClienteNombre"),
            .masterClass = QStringLiteral("TdcGDAContenedores"),
            .masterField = QStringLiteral("Numero"),
            .vinculoTipo = 7,
            .integerNumber = true,
            .newValues = N::MasterCustomer,
            .customerField = QStringLiteral("Cliente")},
        {.className = QStringLiteral("TkvCRM017"),
            .caption = QStringLiteral("CRM - Actividades O.P."),
            .captionFields = QStringLiteral("Numero;Descripcion"),
            .masterClass = QStringLiteral("TdcOrdenesProduccionCab"),
            .masterField = QStringLiteral("Numero"),
            .vinculoTipo = 8,
            .newValues = N::MasterCustomer,
            .customerField = QStringLiteral("Cliente")},
    };
    return lists;
}

// Case doesn't matter: "tkvcrm002" finds TkvCRM002. An unknown class gives null, which the caller
// has to test.
const TCRMActivityList *FindCRMActivityList(const QString &className)
{
    for (const TCRMActivityList &list : CRMActivityLists())
        if (list.className.compare(className, Qt::CaseInsensitive) == 0)
            return &list;
    return nullptr;
}

// Only the work-order file list (TkvCRM011) has no fixed caption; its last word depends on
// `otTipo`.
QString CRMActivityListCaption(const TCRMActivityList &list, int otTipo)
{
    if (!list.caption.isEmpty())
        return list.caption;
    return QStringLiteral("CRM - Actividades ") + customers::WorkOrderObjectWord(otTipo);
}

// GoToCurrentCRMActivity walks back from the last row and needs FechaInicio ascending as the first
// key; changing that here breaks the positioning.
QString CRMActivityListOrder()
{
    return QStringLiteral("FechaInicio, Estado DESC, HoraInicio");
}

// Fills `activities` with those of the master's current row, so it has to be called again when the
// master moves to another row.
bool SelectCRMListActivities(TdcCRMActividades &activities, const TCRMActivityList &list, TfwDataComponent &master)
{
    const dataset::Field *key = master.DataSet()->FindField(list.masterField);
    if (!key || !masterHasRow(master)) {
        // No master row: no activities (an empty selection).
        return activities.SelectWhere(
            QStringLiteral("Numero"), 0, CRMActivityListOrder(), QVariant(0), QStringLiteral("="));
    }
    // Lists tied by a field of their own compare it with the master's key in the key's own type.
    if (list.vinculoTipo == 0)
        return activities.SelectWhere(list.activityField, 0, CRMActivityListOrder(), key->Value(), QStringLiteral("="));
    // VinculoDocumento is compared with an integer for masters numbered that way, with a text for
    // the others. For TkvCRM012 on number 45 the conditions are VinculoTipo = 4 and
    // VinculoDocumento = 45.
    const QVariant number = list.integerNumber ? QVariant(key->AsInteger()) : QVariant(key->AsString());
    return activities.SelectWhere(QStringList {QStringLiteral("VinculoTipo"), QStringLiteral("VinculoDocumento")}, 0,
        CRMActivityListOrder(), QVariantList {list.vinculoTipo, number},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
}

// Only collects the starting values; nothing is written to an activity here. Without a master row
// just the salesman and the date are given, and the fields left alone keep their "not given"
// values.
TCRMNewActivity CRMListNewActivity(
    const TCRMActivityList &list, const TfwDataComponent &master, const QString &salesman, const QDate &today)
{
    TCRMNewActivity v;
    v.vendedor = salesman;
    // The start is midnight of the day, with no hour proposed.
    v.fechaInicio = QDateTime(today, QTime(0, 0));
    if (!masterHasRow(master))
        return v;
    const TfwDataComponent &m = master;
    using N = TCRMListNewValues;
    switch (list.newValues) {
    case N::Customer:
        v.cliente = masterInteger(m, QStringLiteral("Codigo"));
        break;
    case N::Project:
        v.proyecto = masterText(m, "Codigo");
        break;
    case N::SalesDocument:
    case N::RentalContract:
        documentCustomer(v, m);
        v.proyecto = masterText(m, "Proyecto");
        // Rental contracts share the whole branch except the route, which is taken from sales
        // documents only.
        if (list.newValues == N::SalesDocument)
            v.clienteRuta = masterText(m, "Ruta");
        v.clienteDirEnvio = masterText(m, "EnvCodigo");
        break;
    case N::WorkOrder:
        documentCustomer(v, m);
        v.expediente = masterText(m, "Expediente");
        break;
    case N::WorkOrderFile:
        v.cliente = masterInteger(m, QStringLiteral("Cliente"));
        v.expediente = masterText(m, "ID");
        break;
    // The customer's column differs by master: ClienteProveedor for TdcEfectos, Cliente for the
    // others of this kind.
    case N::MasterCustomer:
        v.cliente = masterInteger(m, list.customerField);
        break;
    }
    // Sets the same pair SelectCRMListActivities filters on, so the new activity shows up in the
    // list it was made from. From TkvCRM008 on document "P100" it gets type 1 and document "P100".
    if (list.vinculoTipo != 0) {
        v.vinculoTipo = list.vinculoTipo;
        v.vinculoDocumento = masterText(m, "Numero");
    }
    return v;
}

// Puts the cursor on the last activity starting today or earlier. With starts on the 3rd, 5th and
// 9th and today the 6th, it steps over the 9th and stops on the 5th. Of several on the same day,
// the last in the list's order is taken.
void GoToCurrentCRMActivity(TdcCRMActividades &activities, const QDate &today)
{
    dataset::DataSet *ds = activities.DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    // Keeps attached controls from following every step of the walk; each path from here must
    // reach EnableControls.
    ds->DisableControls();
    ds->Last();
    while (!ds->Bof() && activities.FechaInicio->AsDateTime().date() > today) {
        ds->Prior();
    }
    // When all activities start after today the walk runs out at the top, and the earliest one
    // becomes current.
    if (ds->Bof())
        ds->First();
    ds->EnableControls();
}

// True only when the asked activity was found. Number 0 means none was asked for; then, or when it
// isn't in the selection, the cursor goes to the current activity and the result is false.
bool GoToCRMActivity(TdcCRMActividades &activities, int numero, const QDate &today)
{
    dataset::DataSet *ds = activities.DataSet();
    if (numero != 0 && ds->Active() && ds->Locate(QStringLiteral("Numero"), numero))
        return true;
    GoToCurrentCRMActivity(activities, today);
    return false;
}

namespace {

// A blank salesman means everybody's activities. The three lists are matched by position, so the
// salesman's condition goes to the front of each of them; they are taken by value, which leaves
// the caller's own untouched.
bool selectWorkList(TdcCRMActividades &activities, const QString &salesman, QStringList fields, QVariantList values,
    QStringList operators)
{
    if (!salesman.trimmed().isEmpty()) {
        fields.prepend(QStringLiteral("Vendedor"));
        values.prepend(salesman.trimmed());
        operators.prepend(QStringLiteral("="));
    }
    return activities.SelectWhere(fields, 0, QStringLiteral("FechaInicio, HoraInicio"), values, operators);
}

} // namespace

// Includes overdue activities, not just those of the day. The limit is the midnight `due` begins
// with, so an activity of that day is included only while its FechaInicio carries no time.
bool SelectCRMPendingActivities(TdcCRMActividades &activities, const QString &salesman, const QDate &due)
{
    return selectWorkList(activities, salesman, {QStringLiteral("FechaInicio"), QStringLiteral("Estado")},
        {QDateTime(due, QTime(0, 0)), kActividadPendiente}, {QStringLiteral("<="), QStringLiteral("=")});
}

bool SelectCRMFinishedActivities(TdcCRMActividades &activities, const QString &salesman, const QDate &due)
{
    // The finishing moment has its time of day: the whole day counts, with
    // a salesman or without. Both ends are the program's own dates; the
    // salesman goes in as a quoted literal.
    const auto day
        = [](const QDate &d) { return sql::quotedString(d.toString(Qt::ISODate) + QStringLiteral("T00:00:00")); };
    // The upper end is the next day's midnight, excluded: for 10 May the range runs from 10 May
    // 00:00:00 up to, but not including, 11 May 00:00:00, so 23:59:59 still counts. As the
    // statement is written out by hand, it names the company itself.
    QStringList lines {QStringLiteral("Select *"), QStringLiteral("   From CRMActividades"),
        QStringLiteral("   Where Empresa = ") + QString::number(activities.Company()) + QStringLiteral(" AND Estado = ")
            + QString::number(kActividadFinalizada) + QStringLiteral(" AND FechaFinalizada >= ") + day(due)
            + QStringLiteral(" AND FechaFinalizada < ") + day(due.addDays(1))};
    if (!salesman.trimmed().isEmpty())
        lines << QStringLiteral("     AND Vendedor = ") + sql::quotedString(salesman.trimmed());
    lines << QStringLiteral("   Order By FechaInicio, HoraInicio");
    return activities.OpenSQL(lines.join(u'\n'));
}

// Works on a copy of the table and puts it back whole. Keys are upper-cased here and in
// CreateCRMListMaster, so both must change together; registering a class again replaces its
// factory.
void RegisterCRMListMaster(const QString &masterClass, TCRMListMasterFactory factory)
{
    QHash<QString, TCRMListMasterFactory> masters = CustomersServices::Get(&TCustomersServices::crmListMasters);
    masters.insert(masterClass.toUpper(), std::move(factory));
    CustomersServices::Replace(&TCustomersServices::crmListMasters, std::move(masters), "crmListMasters");
}

TfwDataComponent *CreateCRMListMaster(
    const QString &masterClass, QObject *owner, TfwConnection *connection, const TfwContext &context)
{
    const TCRMListMasterFactory make
        = CustomersServices::Get(&TCustomersServices::crmListMasters).value(masterClass.toUpper());
    // An unregistered class yields an empty factory from the lookup; calling it would fail, so the
    // user gets a message naming the class instead.
    if (!make)
        throw MessageError(QStringLiteral("No se encuentra la clase %1").arg(masterClass));
    return make(owner, connection, context);
}

// Has to run before the first CreateCRMListMaster for these classes. The table's other masters,
// such as TdcOTOrdenCab, aren't registered here and need their own RegisterCRMListMaster call.
void RegisterCRMListMasters()
{
    registerListMaster<TdcClientes>("TdcClientes", "Clientes");
    registerListMaster<TdcProyectos>("TdcProyectos", "Proyectos");
    registerListMaster<sales::TdcDocumentosVentasCab>("TdcDocumentosVentasCab", "DocumentosVentasCab");
    registerListMaster<sales::TdcAlbaranesVentasCab>("TdcAlbaranesVentasCab", "AlbaranesVentasCab");
    registerListMaster<TdcEfectos>("TdcEfectos", "Efectos");
}

} // namespace talvo
