/*
 * Sends master data from the program to the warehouse and builds the set of objects a run works
 * with. For each export the run's step calls back with a batch and a date; the row method queries
 * the program, fills the warehouse gateway record by record and returns how many main rows it
 * inserted. Products, customers and suppliers are read from the master company, while the company
 * row describes the open one. TmxObjetos opens both connections, creates the exporters and
 * importers on them and installs their steps, so it has to outlive the execution of those steps.
 */
#include "warehouse/MecaluxMaestros.h"

#include <cmath>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/util/fwException.h"
#include "platform/core/FormatDateTime.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/ProgramStart.h"
#include "warehouse/MecaluxConfiguracion.h"
#include "warehouse/MecaluxConsultas.h"
#include "warehouse/MecaluxDocumentos.h"
#include "warehouse/MecaluxErrores.h"
#include "warehouse/MecaluxExpediciones.h"
#include "warehouse/MecaluxRecepciones.h"
#include "warehouse/MecaluxRun.h"
#include "warehouse/dmMecaluxConexion.h"
#include "warehouse/dmMecaluxTablaAcc.h"
#include "warehouse/dmMecaluxTablaInputQueue.h"
#include "warehouse/dmMecaluxTablaItm.h"
#include "warehouse/dmMecaluxTablaOwn.h"
#include "warehouse/dmMecaluxTablaSup.h"
#include "warehouse/kvServidorCorreo.h"

namespace talvo::warehouse {

// A gateway is made just for the exports switched on in the run's settings. The row methods use
// these pointers without testing them, so an export step may run only if its setting was on when
// this object was built. The queue gateway is made regardless, since the warehouse callbacks need
// it for announcing a batch.
TmxMaestros::TmxMaestros(
    TmxRun &run, TmxConexion &wms, TfwConnection &program, const TmxEmpresa &empresa, QObject *owner)
    : QObject(owner)
    , m_run(run)
    , m_wms(wms)
    , m_program(program)
    , m_empresa(empresa)
{
    const TmxParametros &p = run.Params();
    if (p.Productos) {
        m_itm = new TmxTablaItm(wms, this);
        m_conversions = new TmxTablaItmConversions(wms, this);
    }
    if (p.Empresas)
        m_own = new TmxTablaOwn(wms, this);
    if (p.Clientes)
        m_acc = new TmxTablaAcc(wms, this);
    if (p.Proveedores)
        m_sup = new TmxTablaSup(wms, this);
    m_queue = new TmxTablaInputQueue(wms, this);
}

TmxMaestros::~TmxMaestros() = default;

void TmxMaestros::Install()
{
    // The callbacks are given by position: begin, commit, roll back, and announce a batch for a
    // table. The rows and the queue entry go through the same warehouse connection, so an entry
    // inserted between begin and commit is kept or undone together with its rows.
    m_run.Almacen = {[this] { m_wms.BeginTransaction(); }, [this] { m_wms.Commit(); },
        [this] {
            // The test lets the run call this when no transaction is open, for instance after a
            // failure to begin one.
            if (m_wms.InTransaction())
                m_wms.Rollback();
        },
        [this](const QString &batch, const QString &table) {
            m_queue->Clear();
            m_queue->Batch = batch;
            // The message is the position of the table's name in MensajeTablas(). A negative
            // result is raised to 0, so a name that isn't in the list is announced as the message
            // with value 0.
            m_queue->Message = TmxMensaje(qMax(0, IndexOfText(MensajeTablas(), MensajeCount - 1, table)));
            m_queue->Insert();
        }};
    m_run.SetStep(TmxPaso::ExportProducts, [this] { ExportProducts(); });
    m_run.SetStep(TmxPaso::ExportCompanies, [this] { ExportCompanies(); });
    m_run.SetStep(TmxPaso::ExportCustomers, [this] { ExportCustomers(); });
    m_run.SetStep(TmxPaso::ExportSuppliers, [this] { ExportSuppliers(); });
}

int TmxMaestros::masterCompany() const
{
    return MasterCompanyOf(m_run.Params());
}

void TmxMaestros::ExportProducts()
{
    m_run.RunExportStep({QStringLiteral("Exportando productos..."), SubjectProductos, QStringLiteral("ITM01"),
        [this](const QString &batch, const QDateTime &since) { return productRows(batch, since); }});
}

void TmxMaestros::ExportCompanies()
{
    m_run.RunExportStep({QStringLiteral("Exportando empresas..."), QString(), QStringLiteral("OWN01"),
        [this](const QString &batch, const QDateTime &) { return companyRow(batch); }});
}

void TmxMaestros::ExportCustomers()
{
    m_run.RunExportStep({QStringLiteral("Exportando clientes..."), SubjectClientes, QStringLiteral("ACC01"),
        [this](const QString &batch, const QDateTime &since) { return customerRows(batch, since); }});
}

void TmxMaestros::ExportSuppliers()
{
    m_run.RunExportStep({QStringLiteral("Exportando proveedores..."), SubjectProveedores, QStringLiteral("SUP01"),
        [this](const QString &batch, const QDateTime &since) { return supplierRows(batch, since); }});
}

// Writes one ITM01 row per active product of the wanted types, followed by its unit conversions.
// The date test is inclusive: a product updated exactly at `since` is sent. The result counts
// products, so a product with three units adds 1.
int TmxMaestros::productRows(const QString &batch, const QDateTime &since)
{
    const TmxParametros &p = m_run.Params();
    // The list is read before the statement is built because its size decides how many markers the
    // IN clause gets; the same list is bound to them below.
    const QVariantList types = ItemsOf(p.TiposProductos, FaltanTiposProductos);
    const QString sql = QStringLiteral("SELECT * FROM Productos WHERE Empresa = :PARAM_EMPRESA "
                                       "AND Estatus = 0"
                                       " AND Actualizado >= :PARAM_FECHA AND TipoProducto IN (")
        + ListMarkers(QStringLiteral("PARAM_TIPO"), types.size()) + QStringLiteral(") ORDER BY Empresa, Codigo");
    m_run.WriteWarehouseLog(QStringLiteral("Consulta: ") + sql, 1);
    ProgramQuery products(m_program, sql);
    products.param(QStringLiteral("PARAM_EMPRESA"), masterCompany());
    products.param(QStringLiteral("PARAM_FECHA"), since);
    products.list(QStringLiteral("PARAM_TIPO"), types);
    products.query.Open();
    const QString unitsSql = QStringLiteral("SELECT * FROM ProductosUnidadesMed WHERE Empresa = :PARAM_EMPRESA AND"
                                            " Producto = :PARAM_PRODUCTO ORDER BY UnidadMedida");
    int rows = 0;
    for (TfwQuery &q = products.query; !q.Eof(); q.Next()) {
        const QString code = FieldText(q, "Codigo");
        m_run.WriteWarehouseLog(QStringLiteral("Insertando producto '") + code + QStringLiteral(" - ")
                + FieldText(q, "Nombre") + QStringLiteral("' a la tabla ") + QStringLiteral("ITM01"),
            1);
        const QString type = FieldText(q, "TipoProducto");
        // Chooses between the two sets of logistic, reception and shipping profiles. Any type
        // other than the packaging one gets the Acabado set.
        const bool packaging = type == TipoProductoEnvase;
        // One gateway object serves the whole loop, so it is cleared to keep values of the
        // previous product out of this row.
        m_itm->Clear();
        Synchronise(*m_itm, batch);
        m_itm->ItemCode = code;
        m_itm->Description = FieldText(q, "Nombre");
        m_itm->ShortDesc = FieldText(q, "Alias");
        m_itm->Stack = 0;
        m_itm->UoMCode = FieldText(q, "UnidadMedidaBase");
        m_itm->ItmTypeCode = type;
        m_itm->ItmFamilyCode = FieldText(q, "Categoria");
        m_itm->LogPrfCode = packaging ? p.LogisticProfileEnvasado : p.LogisticProfileAcabado;
        m_itm->RecPrfCode = packaging ? p.ReceptionProfileEnvasado : p.ReceptionProfileAcabado;
        m_itm->ShpPrfCode = packaging ? p.ShippingProfileEnvasado : p.ShippingProfileAcabado;
        const QString ownCode = FieldText(q, "LibreClave2");
        // LibreClave2 replaces the product's code here when it is filled in. Product P-1 with an
        // empty LibreClave2 sends P-1, and with X9 it sends X9; ItemCode stays P-1 in both cases.
        m_itm->CstAtt01 = ownCode.isEmpty() ? code : ownCode;
        m_itm->Insert();
        // The id is read back straight after the insert, before another insert can follow, because
        // the conversion rows name their product by it in IdParent.
        m_itm->ReadIdentity();
        const int parent = m_itm->Id;

        m_run.WriteWarehouseLog(QStringLiteral("Consulta unidades medida: ") + unitsSql, 2);
        ProgramQuery units(m_program, unitsSql);
        units.param(QStringLiteral("PARAM_EMPRESA"), q.FieldByName(QStringLiteral("Empresa"))->AsInteger());
        units.param(QStringLiteral("PARAM_PRODUCTO"), code);
        units.query.Open();
        for (TfwQuery &u = units.query; !u.Eof(); u.Next()) {
            const QString unit = FieldText(u, "UnidadMedida");
            m_run.WriteWarehouseLog(QStringLiteral("Insertando unidad de medida '") + unit
                    + QStringLiteral("' a la tabla ") + QStringLiteral("ITM01CONVERSIONSV2"),
                2);
            m_conversions->Clear();
            m_conversions->IdParent = parent;
            m_conversions->CnvUoMCode = unit;
            // Rounded to four decimals before it becomes a Currency: 0.16667 is scaled to 1666.7,
            // rounded to 1667 and stored as 0.1667.
            m_conversions->CnvQuantity = Currency::fromDouble(
                std::round(u.FieldByName(QStringLiteral("CantPorEnvase"))->AsFloat() * 10000.0) / 10000.0);
            m_conversions->CnvAliCode = FieldText(u, "EAN");
            m_conversions->Insert();
        }
        ++rows;
    }
    return rows;
}

// Sends the open company, not the master company, and takes no account of the step's date, so the
// row is written whenever the step calls this. Number and name come from the run's company data;
// address and telephone come from the company's parameters in the program.
int TmxMaestros::companyRow(const QString &batch)
{
    const int company = m_empresa.Numero;
    const QString name = m_empresa.Nombre;
    m_run.WriteWarehouseLog(QStringLiteral("Insertando empresa '") + QString::number(company) + QStringLiteral(" - ")
            + name + QStringLiteral("' a la tabla ") + QStringLiteral("OWN01"),
        1);
    const auto parameter
        = [this, company](const char *key) { return GetCompanyParameter(&m_program, company, QLatin1String(key)); };
    m_own->Clear();
    Synchronise(*m_own, batch);
    m_own->OwnerCode = QString::number(company);
    m_own->Description = name;
    m_own->AddLine01 = parameter("DomicilioFiscal");
    m_own->AddZipCode = parameter("CPostal");
    m_own->AddCity = parameter("Poblacion");
    m_own->AddState = parameter("Provincia");
    m_own->CntPhone = parameter("Telefono");
    m_own->CntFax = parameter("Fax");
    m_own->Insert();
    return 1;
}

// Follows the pattern of productRows() without child rows: customers of the master company with
// Estatus 0, updated at or after `since`, one ACC01 row each. The gateway is cleared for each
// customer, since it is shared by the loop.
int TmxMaestros::customerRows(const QString &batch, const QDateTime &since)
{
    const QString sql = QStringLiteral("SELECT * FROM Clientes WHERE Empresa = :PARAM_EMPRESA AND Estatus = 0"
                                       " AND Actualizado >= :PARAM_FECHA ORDER BY Empresa, Codigo");
    m_run.WriteWarehouseLog(QStringLiteral("Consulta: ") + sql, 1);
    ProgramQuery customers(m_program, sql);
    customers.param(QStringLiteral("PARAM_EMPRESA"), masterCompany());
    customers.param(QStringLiteral("PARAM_FECHA"), since);
    customers.query.Open();
    int rows = 0;
    for (TfwQuery &q = customers.query; !q.Eof(); q.Next()) {
        m_run.WriteWarehouseLog(QStringLiteral("Insertando cliente '") + FieldText(q, "Codigo") + QStringLiteral(" - ")
                + FieldText(q, "Nombre") + QStringLiteral("' a la tabla ") + QStringLiteral("ACC01"),
            1);
        m_acc->Clear();
        Synchronise(*m_acc, batch);
        m_acc->AccountCode = FieldText(q, "Codigo");
        m_acc->Name = FieldText(q, "Nombre");
        m_acc->Description = FieldText(q, "Comentario");
        m_acc->AddLine01 = FieldText(q, "DirFiscal1");
        m_acc->AddZipCode = FieldText(q, "CPostal");
        m_acc->AddCity = FieldText(q, "Poblacion");
        m_acc->AddState = QString();
        m_acc->CntPhone = FieldText(q, "Telefono1");
        m_acc->CntFax = FieldText(q, "Fax");
        m_acc->Insert();
        ++rows;
    }
    return rows;
}

// Works as customerRows() does, but into SUP01, where the address goes to the shipping address
// fields and the state is taken from the supplier's Estado.
int TmxMaestros::supplierRows(const QString &batch, const QDateTime &since)
{
    const QString sql = QStringLiteral("SELECT * FROM Proveedores WHERE Empresa = :PARAM_EMPRESA AND Estatus = 0"
                                       " AND Actualizado >= :PARAM_FECHA ORDER BY Empresa, Codigo");
    m_run.WriteWarehouseLog(QStringLiteral("Consulta: ") + sql, 1);
    ProgramQuery suppliers(m_program, sql);
    suppliers.param(QStringLiteral("PARAM_EMPRESA"), masterCompany());
    suppliers.param(QStringLiteral("PARAM_FECHA"), since);
    suppliers.query.Open();
    int rows = 0;
    for (TfwQuery &q = suppliers.query; !q.Eof(); q.Next()) {
        m_run.WriteWarehouseLog(QStringLiteral("Insertando proveedor '") + FieldText(q, "Codigo")
                + QStringLiteral(" - ") + FieldText(q, "Nombre") + QStringLiteral("' a la tabla ")
                + QStringLiteral("SUP01"),
            1);
        m_sup->Clear();
        Synchronise(*m_sup, batch);
        m_sup->SupplierCode = FieldText(q, "Codigo");
        m_sup->SupplierName = FieldText(q, "Nombre");
        m_sup->Description = FieldText(q, "Comentario");
        m_sup->ShiAddLine01 = FieldText(q, "DirFiscal1");
        m_sup->ShiAddZipCode = FieldText(q, "CPostal");
        m_sup->ShiAddCity = FieldText(q, "Poblacion");
        m_sup->ShiAddState = FieldText(q, "Estado");
        m_sup->Insert();
        ++rows;
    }
    return rows;
}

// The warehouse connection is made first, in the initialiser list, so if that throws, neither the
// program connection nor a step has been set up. The order afterwards matters too: each exporter
// and importer receives references to both connections, so both must exist before the first one is
// created.
TmxObjetos::TmxObjetos(TmxRun &run, const TmxEmpresa &empresa, const QString &connectionString, QObject *owner)
    : QObject(owner)
    , m_wms(CreateMxConexion(connectionString))
{
    m_program = new TfwConnection(this);
    m_program->Open();
    m_maestros = new TmxMaestros(run, *m_wms, *m_program, empresa, this);
    m_maestros->Install();
    m_documentos = new TmxDocumentos(run, *m_wms, *m_program, ReadInstalacion(InstallationKey()).CuentaTraspasos, this);
    m_documentos->Install();
    const TmxParametros &p = run.Params();
    if (p.NotificarErrores) {
        m_servidor = new TServidorCorreo(this, p.Servidor, p.Puerto, p.Usuario, p.Contrasena);
        // The step runs after this constructor has returned, so the lambda keeps the run as a
        // pointer copied by value. The mail server is built from the settings as they are now;
        // sender and recipient are read when the step runs.
        TmxRun *r = &run;
        run.SetStep(TmxPaso::NotifyErrors, [this, r] {
            r->AddMessage(QStringLiteral("Notificando errores..."));
            try {
                NotifyErrors(*m_wms, *m_servidor, r->Params().Remitente, r->Params().Destinatario,
                    [r](const QString &text, int indent) { r->WriteWarehouseLog(text, indent); });
            } catch (const std::exception &e) {
                // The run ends here and shows it; the log keeps it too.
                r->WriteWarehouseLog(QString::fromUtf8(e.what()), 0);
                throw;
            }
        });
    }
    m_recepciones = new TmxRecepciones(run, *m_wms, *m_program, empresa.Usuario, this);
    m_recepciones->Install();
    m_expediciones = new TmxExpediciones(run, *m_wms, *m_program, empresa.Usuario, this);
    m_expediciones->Install();
}

// The children hold references to the warehouse connection. Left to QObject they would be deleted
// in its base destructor, after the member m_wms is already gone, so they are deleted here while
// the connection still exists, and it is closed last. Deleting a child removes it from its parent,
// so none is deleted twice. The program connection and the mail server remain children and go with
// the base class. The installed steps point to these objects and must not run afterwards.
TmxObjetos::~TmxObjetos()
{
    delete m_documentos;
    delete m_expediciones;
    delete m_recepciones;
    delete m_maestros;
    if (m_wms)
        m_wms->Close();
}

} // namespace talvo::warehouse
