/*
 * Turns a designed query over customers, work-order files and work orders into changes of a
 * campaign's member list, and prints labels for the members. BuildCampaignSelection fills and
 * opens the query whose rows carry the customer key. Lists of such customer codes go to
 * AddCampaignMembers or RemoveCampaignMembers, which look up each code before touching a row and
 * end by posting the campaign header. The label report runs later over the stored members and
 * loads each member with its customer just before printing.
 */
#include "customers/CampaignSelection.h"

#include <memory>

#include "customers/Campaigns.h"
#include "customers/CustomerListings.h"
#include "customers/dmCRM.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::customers {

namespace {

// These names are the aliases that the filters and joins below refer to. The last two are also the
// table names of the components in this file, so changing one changes both uses.
const QString kClientes = QStringLiteral("Clientes");
const QString kExpedientes = QStringLiteral("OTExpedientes");
const QString kOrdenes = QStringLiteral("OTOrdenCab");

// The header stamped once after a run.
void stampCampaign(TfwConnection *connection, int company, int campaign)
{
    std::unique_ptr<TdcCampanyasCab> header(TfwDataComponent::Create<TdcCampanyasCab>(
        nullptr, QStringLiteral("CampanyaSeleccion"), connection, TfwContext {.Company = company}));
    header->SelectByPKInCompanyOrRaise(company, campaign);
    // No field is assigned between Edit and Post, so the stamp has to come from what the header
    // component does when it posts.
    header->Edit();
    header->Post();
}

} // namespace

void TdcOTExpedientes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Expedientes");
    params.TableName = kExpedientes;
    params.PrimaryKeyFields = QStringLiteral("ID");
}

void TdcOTExpedientes::DefineFields()
{
    // Each entry hands over the address of a member pointer, which is null until the field is
    // defined here. A field added to the class needs its entry here before it can be used.
    AddFields({
        {.field = &ID, .name = "ID", .label = "Expediente"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
        {.field = &Cliente, .name = "Cliente", .label = "Cliente"},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo"},
        {.field = &Matricula, .name = "Matricula", .label = "Matrícula"},
        {.field = &Marca, .name = "Marca", .label = "Marca"},
        {.field = &CodigoModelo, .name = "CodigoModelo", .label = "Código Modelo"},
        {.field = &Modelo, .name = "Modelo", .label = "Modelo"},
        {.field = &Version, .name = "Version", .label = "Versión"},
        {.field = &Color, .name = "Color", .label = "Color"},
        {.field = &PrecioVenta, .name = "PrecioVenta", .label = "Precio Venta"},
        {.field = &Bloqueado, .name = "Bloqueado", .label = "Bloqueado"},
        {.field = &Estatus, .name = "Estatus", .label = "Estatus"},
    });
}

void TdcOTOrdenCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Ordenes de Trabajo");
    params.TableName = kOrdenes;
    // The key is the pair, so the same Numero may stand under two values of Clase and a lookup
    // needs both.
    params.PrimaryKeyFields = QStringLiteral("Clase;Numero");
}

void TdcOTOrdenCab::DefineFields()
{
    AddFields({
        {.field = &Clase, .name = "Clase", .label = "Clase"},
        {.field = &Numero, .name = "Numero", .label = "Número"},
        {.field = &Estado, .name = "Estado", .label = "Estado"},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha"},
        {.field = &VenCliente, .name = "VenCliente", .label = "Cliente"},
        {.field = &VenNombre, .name = "VenNombre", .label = "Nombre"},
        {.field = &Expediente, .name = "Expediente", .label = "Expediente"},
    });
}

void BuildCampaignSelection(TfwQueryMaker &run, TfwQueryMaker &design, TfwDataComponent &customers)
{
    run.Close();
    // The run query uses the design's own data components under the same aliases. The fixed
    // conditions and joins name Clientes, OTExpedientes and OTOrdenCab, so the design has to bring
    // sources with those aliases.
    for (const auto &s : design.Sources())
        run.Sources().Add(s->DataComponent, s->Alias);
    run.Filters().AddCopiesOf(design.Filters());
    run.Filters().Add(kClientes, QStringLiteral("Estatus"))->Expression = QStringLiteral("0");
    // The NULL part belongs to the left join below: a customer without a file has NULL here, and
    // with "0" alone would drop out of the selection. The condition on Clase works the same way
    // for customers without orders.
    run.Filters().Add(kExpedientes, QStringLiteral("Estatus"))->Expression = QStringLiteral("0|NULL");
    run.Filters().Add(kOrdenes, QStringLiteral("Clase"))->Expression = QStringLiteral("2|NULL");
    run.Cols().AddFieldsOf(design.Cols());
    run.Order().AddCopiesOf(design.Order());
    // Files and orders are joined to the customer independently of each other, so their rows
    // multiply: a customer with 2 files and 3 matching orders gives 2 x 3 = 6 rows before the
    // grouping folds those that are equal in the shown columns.
    run.Joins().Add(kClientes, QStringLiteral("Codigo"), kExpedientes, QStringLiteral("Cliente"), jtLeft);
    run.Joins().Add(kClientes, QStringLiteral("Codigo"), kOrdenes, QStringLiteral("VenCliente"), jtLeft);
    run.KeyCols().AssignKeyFields(&customers);
    run.PrepareQuery(true);
    run.Open();
}

QString ExcludeSelectedMembersQuestion()
{
    return QStringLiteral("¿Confirma que desea excluir estos clientes de la campaña?");
}

// Works through the codes in order. A code listed twice is added once, because the second lookup
// finds the row just posted. With 10, 10, 20 and 20 already a member, the result is 1 while
// progress reports 1, 2, 3.
int AddCampaignMembers(TfwConnection *connection, int company, int campaign, const QList<int> &customers,
    const TCampaignSelectionProgress &progress)
{
    TfwHourglass hourglass;
    std::unique_ptr<TdcCampanyasLin> members(TfwDataComponent::Create<TdcCampanyasLin>(
        nullptr, QStringLiteral("CampanyasLinAlta"), connection, TfwContext {.Company = company}));
    std::unique_ptr<TdcClientes> clientes(TfwDataComponent::Create<TdcClientes>(
        nullptr, QStringLiteral("ClientesAlta"), connection, TfwContext {.Company = company}));
    int added = 0;
    int done = 0;
    std::unique_ptr<TdcCampanyasCab> check(TfwDataComponent::Create<TdcCampanyasCab>(
        nullptr, QStringLiteral("CampanyaAlta"), connection, TfwContext {.Company = company}));
    // Raises for an unknown campaign before any member is written; the loaded header is not used
    // further.
    check->SelectByPKInCompanyOrRaise(company, campaign);
    for (int customer : customers) {
        // The member lookup comes first, so the customer is read only for a code that will be
        // added if it exists. That read also leaves clientes on the row copied below.
        if (!members->SelectByPKInCompany(company, QVariantList {campaign, customer})
            && clientes->SelectByPKInCompany(company, customer)) {
            members->OpenAndAppend();
            // The handlers TCampaignMembers sets on its own list are not attached to this
            // component, so the campaign code, the customer code and the copy are all done by hand
            // here.
            members->Codigo->setAsInteger(campaign);
            members->Cliente->setAsInteger(customer);
            CopyCustomerToCampaignLine(*clientes, *members);
            members->Post();
            ++added;
        }
        // Counts skipped customers too, so the last call equals the length of the list. The
        // default argument is an empty function, which tests false.
        if (progress)
            progress(++done);
    }
    stampCampaign(connection, company, campaign);
    return added;
}

int RemoveCampaignMembers(TfwConnection *connection, int company, int campaign, const QList<int> &customers,
    const TCampaignSelectionProgress &progress)
{
    TfwHourglass hourglass;
    std::unique_ptr<TdcCampanyasLin> members(TfwDataComponent::Create<TdcCampanyasLin>(
        nullptr, QStringLiteral("CampanyasLinBaja"), connection, TfwContext {.Company = company}));
    std::unique_ptr<TdcCampanyasCab> check(TfwDataComponent::Create<TdcCampanyasCab>(
        nullptr, QStringLiteral("CampanyaBaja"), connection, TfwContext {.Company = company}));
    check->SelectByPKInCompanyOrRaise(company, campaign);
    int removed = 0;
    int done = 0;
    for (int customer : customers) {
        // The lookup puts the component on the one row of this campaign and customer, which is the
        // row Delete removes. A code listed twice counts once, as its row is gone by the second
        // pass.
        if (members->SelectByPKInCompany(company, QVariantList {campaign, customer})) {
            members->Delete();
            ++removed;
        }
        if (progress)
            progress(++done);
    }
    stampCampaign(connection, company, campaign);
    return removed;
}

// ---- labels

namespace kvOT028E {

// The members are the query's one source, keyed by campaign and customer. Clientes is added as a
// data set but not as a source, so PrepareRecord has to load its row for each label.
TqrClientesEtiquetas::TqrClientesEtiquetas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Etiquetas de Campaña");
    Miembros = TfwDataComponent::Create<TdcCampanyasLin>(this, QStringLiteral("CampanyasLin"), connection, context);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, kClientes, connection, context);
    GetSources().Add(Miembros);
    GetKeyCols().Add(QStringLiteral("CampanyasLin"), QStringLiteral("Codigo"));
    GetKeyCols().Add(QStringLiteral("CampanyasLin"), QStringLiteral("Cliente"));
    DataSets().Add(Miembros->DataSet());
    DataSets().Add(Clientes->DataSet());
    Options().Add(QStringLiteral("Copias"), QStringLiteral("Copias"), TfwInputField::vtInteger)->SetValue(1);
}

void TqrClientesEtiquetas::DoReadOptions()
{
    TfwInputField *option = Options().FindField(QStringLiteral("Copias"));
    // The corrected number is written back so the option shows what is printed. It also has to be
    // corrected before the cast below, since 300 put straight into a quint8 would become 44.
    const int copies = TqrClientesAddressReport::CopiesOf(option ? option->GetValue().toInt() : 1);
    if (option)
        option->SetValue(copies);
    SetCopies(quint8(copies));
}

void TqrClientesEtiquetas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // The rows loaded for copy 1 stay in place for the further copies, so those need no new
    // lookup. A member deleted since the query ran is skipped.
    if (currentCopy != 1)
        return;
    if (!Miembros->SelectByPK(keys)) {
        skip = true;
        return;
    }
    Clientes->SelectByPK(Miembros->Cliente->AsInteger());
}

} // namespace kvOT028E

} // namespace talvo::customers
