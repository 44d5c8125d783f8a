#include "shell/admin/CompanyData.h"

#include <QDir>
#include <QFileInfo>

#include "framework/data/fwAudit.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "platform/sql/DbScript.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/client/ClientDataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/fwBDScript.h"

namespace talvo {

namespace {

const QStringList kWholeCompanyTables = {
    "Actividades",
    "Almacenes",
    "CentralesCompra",
    "Centros",
    "FormasPago",
    "TiposIRPF",
    "Clientes",
    "Contadores",
    "Portes",
    "PuntosOperacionales",
    "Series",
    "Tarifas",
    "TextoEmails",
    "TiposEfecto",
    "TiposIVA",
    "Transportistas",
    "UnidadesMedida",
    "Vendedores",
    "Zonas",
    "GruposContablesNegocio",
    "GruposContablesProductos",
    "GruposContablesCtas",
    "PedidosPeriocidad",
    "Rutas",
    "TablasClasificacion",
    "RHCategorias",
    "RHCategoriasTarifas",
    "RHCalendarioFiestas",
    "RHCentros",
    "RHCualificaciones",
    "RHDepartamentos",
    "RHMotivosAusencia",
    "RHCausasInactividad",
    "RHTerminales",
    "Bancos",
    "RHEmpleados",
    "RHEmpleadosConfidenciales",
    "RHEmpleadosCualificaciones",
    "RHEmpleadosIdentificacion",
    "RHEmpleadosImagen",
    "RHEmpleadosNotas",
    "RHEmpleadosRecursos",
    "RHEmpleadosVinculos",
    "RHHorariosCab",
    "RHHorariosLin",
    "RHHorariosLinDia",
    "RHMarcajes",
    "RHPresencia",
    "LDGCuentas",
    "LDGCentros",
    "LDGCentrosIndirectosReparto",
    "LDGDiarios",
    "LDGEjercicios",
    "ProductosAtributos1",
    "ProductosAtributos2",
    "ProductosAtributos3",
    "ProductosAtributos4",
    "ProductosCategorias",
    "ProductosFabricantes",
    "ProductosTipos",
    "Productos",
    "ProductosCodBarras",
    "ProductosConjuntos",
    "ProductosDtosCompra",
    "ProductosDtosVenta",
    "ProductosFasesFabricacion",
    "ProductosFasesFabricacionInstrucciones",
    "ProductosImagenes",
    "ProductosLotes",
    "ProductosLotesMotivosBloqueo",
    "ProductosNotas",
    "ProductosProveedores",
    "ProductosStocks",
    "ProductosTarifas",
    "ProductosTraducciones",
    "ProductosUnidadesMed",
    "ProductosVinculos",
    "ProductosClasificacionFitosanitarios",
    "ProductosFichaTecnica",
    "ProductosFichaTecnicaAnalisisNutricional",
    "ProductosFichaTecnicaCaracteres",
    "ProductosFichaTecnicaNormas",
    "ProductosFichaTecnicaTextos",
    "ClientesCategorias",
    "ClientesContactos",
    "ClientesCtaPago",
    "ClientesDirEnvio",
    "ClientesDtos",
    "ClientesNotas",
    "ClientesPrecios",
    "ClientesVinculos",
    "ProveedoresCategorias",
    "Proveedores",
    "ProveedoresContactos",
    "ProveedoresCtaPago",
    "ProveedoresNotas",
    "ProveedoresVinculos",
    "Proyectos",
    "ProyectosCompra",
    "ProyectosCompraProductos",
    "ProyectosCompraVinculos",
    "ProyectosProductos",
    "ProyectosVinculos",
    "AlmacenesInspecciones",
    "AlmacenesInspeccionesAnalisis",
    "AlbaranesComprasCab",
    "AlbaranesComprasLin",
    "AlbaranesComprasLinAnalisis",
    "AlbaranesComprasLinProyecto",
    "AlbaranesVentasCab",
    "AlbaranesVentasEmbalajes",
    "AlbaranesVentasEmbalajesContenido",
    "AlbaranesVentasLin",
    "AlbaranesVentasLinComponentes",
    "ALTarifasCategorias",
    "ALTipoTarifas",
    "ALTarifasCab",
    "ALTarifasLin",
    "ALServicios",
    "ALProductosTablaCaracteristicas",
    "ALProductosTablaAccesorios",
    "ALProductos",
    "ALProductosAlmacenes",
    "ALProductosCaracteristicas",
    "ALProductosIndemnizaciones",
    "ALProductosServiciosAsociados",
    "ALProductosAccesorios",
    "ALProductosContadores",
    "ALContratosCab",
    "ALContratosLin",
    "ALContratosAlquileres",
    "ALContratosLinContadores",
    "ALContratoServicios",
    "ALMovimientos",
    "ALPresupuestosCab",
    "ALPresupuestosLin",
    "ALPresupuestosServicios",
    "CajasFormasPago",
    "CajasOperaciones",
    "Cajas",
    "CajasUsuarios",
    "CajasMovimientos",
    "CajasMovimientosCierre",
    "CajasMovimientosCierreLineas",
    "CajasMovimientosDocumentos",
    "CajasMovimientosFormasPago",
    "CampanyasCab",
    "CampanyasLin",
    "CategoriasDtos",
    "ComisionesGrupos",
    "Comisiones",
    "CRMMedios",
    "CRMTiposActividad",
    "CRMTiposActividadResultados",
    "CRMActividades",
    "DiarioMovProductosCab",
    "DiarioMovProductosLin",
    "DocumentosComprasCab",
    "DocumentosComprasLin",
    "DocumentosComprasLinProyecto",
    "DocumentosVentasCab",
    "DocumentosVentasLin",
    "DocumentosVentasLinComponentes",
    "Efectos",
    "FacturasCompras",
    "FacturasComprasAlba",
    "FacturasComprasIVA",
    "FacturasVentas",
    "FacturasVentasAlba",
    "FacturasVentasComi",
    "FacturasVentasIVA",
    "OrdenesProduccionCab",
    "OrdenesProduccionCabComponentes",
    "OrdenesProduccionLin",
    "OrdenesProduccionLinComponentes",
    "OrdenesProduccionCon",
    "OrdenesProduccionEnt",
    "OrdenesProduccionExp",
    "OrdenesProduccionHoras",
    "OrdenesProduccionIncidencias",
    "OrdenesProduccionPalets",
    "OrdenesProduccionSecciones",
    "OrdenesProduccionTiempos",
    "OrdenesProduccionPlanificacion",
    "OrdenesProduccionPlanificacionTipos",
    "OTMarcas",
    "OTAsesores",
    "OTOperacionesTipos",
    "OTExpedientesTipos",
    "OTOrdenTipos",
    "OTTareasTipos",
    "OTCompanyias",
    "OTOperaciones",
    "OTOperacionesTarifas",
    "OTOperacionesTarifasClientes",
    "OTOperarios",
    "OTExpedientes",
    "OTOrdenCab",
    "OTOrdenAlbaranes",
    "OTOrdenComentarios",
    "OTOrdenLin",
    "OTOrdenLinProductos",
    "OTMarcajes",
    "Promociones",
    "PromocionesClientes",
    "PromocionesProductos",
    "RemesasCobros",
    "RemesasPagos",
    "TarjetasTipos",
    "TarjetasOperaciones",
    "Tarjetas",
    "TarjetasMovimientos",
    "TPVPlantillas",
    "TPVPlantillasGrupos",
    "TPVPlantillasGruposAcciones",
    "TPVPlantillasGruposSubAcciones",
    "TransportistasTarifas",
    "TraspasosProductosCab",
    "TraspasosProductosLin",
    "LDGAsientosCab",
    "LDGAsientosLin",
    "LDGFacturasCab",
    "LDGFacturasIVA",
    "LDGFacturasIVACaja",
    "LDGInmovilizado",
    "LDGPresupuestos",
    "LDGPresupuestosCuentas",
};

std::unique_ptr<TfwConnection> OpenOwnConnection()
{
    auto connection = std::make_unique<TfwConnection>();
    connection->SetCommandTimeout(0);
    connection->Open();
    return connection;
}

// "Vaciar Tabla" (2) and "Importar Tabla" (0), when the session audits data changes.
void AuditTable(int company, const QString &table, const QString &comment, qint16 action)
{
    if (TAuditComponent *audit = Session().AuditWriter())
        audit->WriteEntry(
            qint16(company), qint16(Session().Values().CurrentUserId), false, comment, QString(), table, action);
}

void AuditEmptying(int company, const QString &table)
{
    AuditTable(company, table, QStringLiteral("Vaciar Tabla"), TAuditComponent::Delete);
}

void AuditImport(int company, const QString &table)
{
    AuditTable(company, table, QStringLiteral("Importar Tabla"), TAuditComponent::Insert);
}

void Phase(const TCompanyRunReport &report, const QString &phase)
{
    if (report.progress)
        report.progress->SetPhase(phase);
}

void Task(const TCompanyRunReport &report, const QString &task)
{
    if (report.progress)
        report.progress->SetTask(task);
}

void Bar(const TCompanyRunReport &report, int total)
{
    if (report.progress)
        report.progress->BeginProgress(total);
}

void Step(const TCompanyRunReport &report)
{
    if (report.progress)
        report.progress->StepProgress();
}

void Warn(const TCompanyRunReport &report, const QString &text)
{
    if (report.warn)
        report.warn(text);
}

// The progress window for the life of a run, closed on every exit.
class CompanyRunScope final {
public:
    explicit CompanyRunScope(const TCompanyRunReport &report)
        : m_progress(report.progress)
    {
        if (m_progress)
            m_progress->Begin();
    }
    ~CompanyRunScope()
    {
        if (m_progress)
            m_progress->End();
    }
    CompanyRunScope(const CompanyRunScope &) = delete;
    CompanyRunScope &operator=(const CompanyRunScope &) = delete;

private:
    TfwScriptProgress *m_progress;
};

int Execute(TfwConnection &connection, const QString &text, const sql::SqlParams &params = {})
{
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandTimeout(0);
    command.SetCommandText(text);
    return command.Execute(params);
}

void DeleteCompanyRows(TfwConnection &connection, const QString &table, int company)
{
    Execute(connection,
        QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE EMPRESA = ") + QString::number(company));
}

bool CompanyExists(TfwConnection &connection, int company)
{
    TfwQuery q;
    q.SetDBConnection(&connection);
    q.SetSQLText(QStringLiteral("SELECT ID FROM Empresa WHERE ID = ") + QString::number(company));
    q.Open();
    return !q.Eof();
}

void RequireCompany(TfwConnection &connection, int company)
{
    if (!CompanyExists(connection, company))
        throw MessageError(QStringLiteral("No existe la empresa %1.").arg(company));
}

// The accounting tables emptied for the company, each audited.
void DeleteAccountingRows(TfwConnection &connection, int company, const TCompanyRunReport &report)
{
    Bar(report, int(AccountingTablesDeleted().size()));
    for (const QString &table : AccountingTablesDeleted()) {
        Step(report);
        if (!TableExists(connection, table))
            continue;
        Task(report, table);
        AuditEmptying(company, table);
        DeleteCompanyRows(connection, table, company);
    }
}

// The open company's settings read again after its rows changed.
void ReloadOpenCompany(TfwConnection &connection, int company)
{
    if (Session().Values().CurrentCompany == company && CompanyExists(connection, company))
        ReloadCompanySettings(&connection);
}

QString CompanyFile(const QString &folder)
{
    return ExportFileOf(folder, QStringLiteral("Empresa"));
}

// The company's row into its export file, without the certificate password:
// it is a secret of this installation, and the export leaves it.
void ExportCompanyRow(TfwConnection &connection, int company, const QString &folder)
{
    ExportTableRows(connection, QStringLiteral("SELECT * FROM EMPRESA WHERE Id = ") + QString::number(company),
        CompanyFile(folder), [](dataset::DataSet &rows) {
            dataset::Field *parameters = rows.FieldByName(QStringLiteral("Parametros"));
            for (rows.First(); parameters && !rows.Eof(); rows.Next()) {
                const QString text = parameters->AsString();
                const QString kept = WithoutCertificatePassword(text);
                if (kept == text)
                    continue;
                rows.Edit();
                parameters->setAsString(kept);
                rows.Post();
            }
        });
}

} // namespace

const QStringList &AccountingTablesDeleted()
{
    static const QStringList tables = {"LDGEjercicios", "LDGAsientosLin", "LDGAsientosCab", "LDGFacturasCab",
        "LDGInmovilizado", "LDGPresupuestos", "LDGDiarios", "LDGCentros", "RemesasCobros", "RemesasPagos", "Efectos",
        "BancosMovimientosConciliacion", "BancosMovimientos", "Bancos", "LDGCuentas"};
    return tables;
}

const QStringList &AccountingTablesCopied()
{
    static const QStringList tables
        = {"LDGCuentas", "LDGCentros", "LDGCentrosIndirectosReparto", "LDGDiarios", "LDGEjercicios", "LDGAsientosCab",
            "LDGAsientosLin", "LDGFacturasCab", "LDGFacturasIVA", "LDGFacturasIVACaja", "LDGInmovilizado",
            "LDGPresupuestos", "LDGPresupuestosCuentas", "Bancos", "Efectos", "RemesasCobros", "RemesasPagos"};
    return tables;
}

const QStringList &DocumentTablesOfDeletedCompany()
{
    static const QStringList tables = {"Movimientos", "FacturasVentas", "AlbaranesVentasLin", "AlbaranesVentasCab",
        "DocumentosVentasLin", "DocumentosVentasCab", "FacturasCompras", "DocumentosComprasLin", "DocumentosComprasCab",
        "DiarioMovProductosLin", "DiarioMovProductosCab", "TraspasosProductosLin", "TraspasosProductosCab",
        "OrdenesProduccionEnt", "OrdenesProduccionCon", "OrdenesProduccionLin", "OrdenesProduccionCab",
        "ProductosDtosCompra", "ProductosDtosVenta", "ProductosStocks", "TextoEmails", "RHTerminales",
        "ProductosFabricantes", "ProyectosProductos", "BancosMovimientosConciliacion", "BancosMovimientos"};
    return tables;
}

const QStringList &WholeCompanyTables()
{
    return kWholeCompanyTables;
}

QString ServerErrorText(const std::exception &error)
{
    if (const auto *sqlError = dynamic_cast<const sql::SqlError *>(&error))
        return sqlError->serverMessage().isEmpty() ? sqlError->message() : sqlError->serverMessage();
    return QString::fromUtf8(error.what());
}

bool TableExists(TfwConnection &connection, const QString &table)
{
    try {
        TfwQuery q;
        q.SetDBConnection(&connection);
        q.SetSQLText(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 0"));
        q.Open();
        return true;
    } catch (const sql::SqlError &e) {
        if (e.sqlState() == QLatin1String("42P01"))
            return false;
        throw;
    }
}

void TfwCopiarRegistro::MapFields(const dataset::DataSet &source, const dataset::DataSet &target)
{
    m_map.clear();
    for (const dataset::Field *field : target.Fields()) {
        if (field->Kind() == dataset::FieldKind::Lookup) {
            m_map << -2;
            continue;
        }
        int index = -1;
        if ((field->Kind() == dataset::FieldKind::Data || field->Kind() == dataset::FieldKind::InternalCalc)
            && !field->ReadOnly()) {
            const QList<dataset::Field *> &sourceFields = source.Fields();
            for (int i = 0; i < sourceFields.size(); ++i) {
                if (sourceFields.at(i)->FieldName().compare(field->FieldName(), Qt::CaseInsensitive) == 0) {
                    index = i;
                    break;
                }
            }
        }
        m_map << index;
    }
}

void TfwCopiarRegistro::CopyRecord(const dataset::DataSet &source, dataset::DataSet &target) const
{
    const QList<dataset::Field *> &targetFields = target.Fields();
    for (int i = 0; i < m_map.size() && i < targetFields.size(); ++i) {
        if (m_map.at(i) < 0)
            continue;
        const QVariant value = source.Fields().at(m_map.at(i))->Value();
        if (value.isValid())
            targetFields.at(i)->setValue(value);
        else
            targetFields.at(i)->Clear();
    }
}

QString ExportFileOf(const QString &folder, const QString &table)
{
    return QDir(folder).filePath(QStringLiteral("TALVO_") + table + QStringLiteral(".xml"));
}

bool ReadExportedCompanyName(const QString &folder, QString &name)
{
    name.clear();
    const QString file = CompanyFile(folder);
    if (!QFileInfo(file).isFile())
        return false;
    dataset::ClientDataSet rows;
    rows.LoadFromFile(file);
    rows.First();
    if (dataset::Field *field = rows.FieldByName(QStringLiteral("Nombre")); field && !rows.Eof())
        name = field->AsString();
    return true;
}

void ExportTableRows(TfwConnection &connection, const QString &select, const QString &file,
    const std::function<void(dataset::DataSet &rows)> &adjust)
{
    TfwQuery q;
    q.SetDBConnection(&connection);
    q.SetCommandTimeout(0);
    q.SetSQLText(select);
    q.Open();
    dataset::ClientDataSet rows;
    rows.LoadFromDataSet(&q);
    if (adjust)
        adjust(rows);
    rows.SaveToFile(file);
}

int LoadTableRows(TfwConnection &connection, const QString &table, dataset::DataSet &rows, int company,
    const TLoadOptions &options, const TCompanyRunReport &report)
{
    // The target's columns come from the database, never from the file.
    TfwQuery target;
    target.SetDBConnection(&connection);
    target.SetSQLText(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + options.companyColumn
        + QStringLiteral(" = -99"));
    target.Open();
    TfwCopiarRegistro map;
    map.MapFields(rows, target);
    QStringList columns;
    QStringList markers;
    QList<int> sources;
    const QList<dataset::Field *> &targetFields = target.Fields();
    for (int i = 0; i < targetFields.size(); ++i) {
        const QString name = targetFields.at(i)->FieldName();
        if (name.compare(options.companyColumn, Qt::CaseInsensitive) == 0 || map.Map().at(i) < 0)
            continue;
        QString bracketed = name;
        bracketed.replace(u']', QStringLiteral("]]"));
        columns << u'[' + bracketed + u']';
        markers << QStringLiteral(":P%1").arg(sources.size());
        sources << map.Map().at(i);
    }
    target.Close();
    columns << options.companyColumn;
    markers << QStringLiteral(":PCOMPANY");
    const QString insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(u',')
        + QStringLiteral(") VALUES (") + markers.join(u',') + u')';

    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandTimeout(0);
    command.SetCommandText(insert);
    auto group = std::make_unique<TfwTransaction>(connection);
    if (options.emptyFirst) {
        AuditEmptying(company, table);
        Execute(connection,
            QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + options.companyColumn
                + QStringLiteral(" = ") + QString::number(company));
    }
    const QList<dataset::Field *> &sourceFields = rows.Fields();
    int loaded = 0;
    int inGroup = 0;
    sql::SqlParams params(size_t(sources.size()) + 1);
    for (int i = 0; i < sources.size(); ++i)
        params[size_t(i)].first = QStringLiteral("P%1").arg(i);
    params.back() = {QStringLiteral("PCOMPANY"), company};
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (report.beforeRow)
            report.beforeRow(table, loaded + 1);
        for (int i = 0; i < sources.size(); ++i)
            params[size_t(i)].second = sourceFields.at(sources.at(i))->Value();
        command.Execute(params);
        ++loaded;
        if (options.rowsPerCommit > 0 && ++inGroup == options.rowsPerCommit) {
            group->Commit();
            if (report.committed)
                report.committed(table, inGroup);
            group = std::make_unique<TfwTransaction>(connection);
            inGroup = 0;
        } else if (options.rowsPerCommit <= 0) {
            ++inGroup;
        }
    }
    group->Commit();
    if (report.committed && inGroup > 0)
        report.committed(table, inGroup);
    // The rows came with their identity values: new rows go on after them.
    if (loaded > 0)
        sql::advanceIdentitySequences(connection.Database(), table);
    return loaded;
}

int LoadTableFile(TfwConnection &connection, const QString &table, const QString &file, int company,
    const TLoadOptions &options, const TCompanyRunReport &report)
{
    if (!QFileInfo(file).isFile())
        throw MessageError(QStringLiteral("No existe el fichero ") + QDir::toNativeSeparators(file));
    dataset::ClientDataSet rows;
    rows.LoadFromFile(file);
    return LoadTableRows(connection, table, rows, company, options, report);
}

QString CompanyNotDeletedText()
{
    return QStringLiteral("No se ha borrado la empresa: las tablas indicadas conservan datos.");
}

TEmpresaBorrar::TEmpresaBorrar()
    : m_connection(OpenOwnConnection())
{
}

TEmpresaBorrar::~TEmpresaBorrar() = default;

bool TEmpresaBorrar::DeleteCompany(int company, const TCompanyRunReport &report)
{
    RequireCompany(*m_connection, company);
    CompanyRunScope scope(report);
    Bar(report, int(DocumentTablesOfDeletedCompany().size()));
    Phase(report, QStringLiteral("Fase 1 de 3: Borrando Documentos Gestón"));
    bool refused = false;
    for (const QString &table : DocumentTablesOfDeletedCompany()) {
        Step(report);
        if (!TableExists(*m_connection, table))
            continue;
        Task(report, table);
        try {
            AuditEmptying(company, table);
            DeleteCompanyRows(*m_connection, table, company);
        } catch (const std::exception &e) {
            Warn(report,
                QStringLiteral("ERROR Borrando datos en Tabla: ") + table + QStringLiteral("\n\n")
                    + ServerErrorText(e));
            refused = true;
        }
    }
    Phase(report, QStringLiteral("Fase 2 de 3: Borrando Datos Contables"));
    DeleteAccountingRows(*m_connection, company, report);
    Bar(report, 0);
    Task(report, QStringLiteral("Espere..."));
    Phase(report, QStringLiteral("Fase 3 de 3: Borrando Empresa"));
    // Rows left behind would belong to the next company given this number.
    if (refused) {
        Warn(report, CompanyNotDeletedText());
        return false;
    }
    Execute(*m_connection, QStringLiteral("DELETE FROM Empresa WHERE ID = ") + QString::number(company));
    return true;
}

TLDGEmpresas::TLDGEmpresas()
    : m_connection(OpenOwnConnection())
{
}

TLDGEmpresas::~TLDGEmpresas() = default;

void TLDGEmpresas::DeleteAccountingData(int company, const TCompanyRunReport &report)
{
    DeleteAccountingRows(*m_connection, company, report);
}

void TLDGEmpresas::CopyCompany(int source, int target, const QString &targetName, const TCompanyRunReport &report)
{
    if (source == target)
        throw EStop(QStringLiteral("La Empresa Destino no puede ser igual a la empresa Origen"));
    RequireCompany(*m_connection, source);
    CompanyRunScope scope(report);
    const sql::SqlParams ids {
        {QStringLiteral("SOURCE"), source}, {QStringLiteral("TARGET"), target}, {QStringLiteral("NAME"), targetName}};
    if (CompanyExists(*m_connection, target)) {
        Execute(*m_connection,
            QStringLiteral("UPDATE Empresa SET NIF = (SELECT NIF FROM Empresa WHERE ID = :SOURCE), Parametros = "
                           "(SELECT Parametros FROM Empresa WHERE ID = :SOURCE) WHERE ID = :TARGET"),
            ids);
    } else {
        Execute(*m_connection,
            QStringLiteral("INSERT INTO Empresa (ID, Nombre, NIF, Parametros) SELECT :TARGET, :NAME, NIF, Parametros "
                           "FROM Empresa WHERE ID = :SOURCE"),
            ids);
    }
    ReloadOpenCompany(*m_connection, target);
    Phase(report, QStringLiteral("Fase 1 de 2 - Borrando datos empresa Destino"));
    {
        TfwTransaction transaction(*m_connection);
        DeleteAccountingRows(*m_connection, target, report);
        transaction.Commit();
    }
    Phase(report, QStringLiteral("Fase 2 de 2 - Copiando Tablas de Empresa Origen a Destino"));
    Bar(report, int(AccountingTablesCopied().size()));
    for (const QString &table : AccountingTablesCopied()) {
        Step(report);
        if (!TableExists(*m_connection, table))
            continue;
        Task(report, table);
        TfwQuery rows;
        rows.SetDBConnection(m_connection.get());
        rows.SetCommandTimeout(0);
        rows.SetSQLText(
            QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE EMPRESA = ") + QString::number(source));
        rows.Open();
        AuditImport(target, table);
        LoadTableRows(*m_connection, table, rows, target, {}, report);
    }
    ReloadOpenCompany(*m_connection, target);
}

void TLDGEmpresas::ExportCompany(int company, const QString &folder, const TCompanyRunReport &report)
{
    CompanyRunScope scope(report);
    Phase(report, QStringLiteral("Exportando Datos"));
    Bar(report, int(AccountingTablesCopied().size()));
    ExportCompanyRow(*m_connection, company, folder);
    for (const QString &table : AccountingTablesCopied()) {
        Step(report);
        if (!TableExists(*m_connection, table))
            continue;
        Task(report, table);
        ExportTableRows(*m_connection,
            QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE Empresa = ") + QString::number(company),
            ExportFileOf(folder, table));
    }
}

void TLDGEmpresas::ImportCompany(int target, const QString &folder, const TCompanyRunReport &report)
{
    CompanyRunScope scope(report);
    Phase(report, QStringLiteral("Fase 1 de 2 - Borrando Datos Actuales"));
    {
        TfwTransaction transaction(*m_connection);
        DeleteAccountingRows(*m_connection, target, report);
        transaction.Commit();
    }
    RequireCompany(*m_connection, target);
    {
        dataset::ClientDataSet company;
        company.LoadFromFile(CompanyFile(folder));
        company.First();
        dataset::Field *nif = company.FieldByName(QStringLiteral("NIF"));
        dataset::Field *parameters = company.FieldByName(QStringLiteral("Parametros"));
        Execute(*m_connection, QStringLiteral("UPDATE Empresa SET NIF = :NIF, Parametros = :PARAMETROS WHERE ID = :ID"),
            {{QStringLiteral("NIF"), nif && !company.Eof() ? nif->Value() : QVariant()},
                {QStringLiteral("PARAMETROS"), parameters && !company.Eof() ? parameters->Value() : QVariant()},
                {QStringLiteral("ID"), target}});
    }
    Phase(report, QStringLiteral("Fase 2 de 2 - Importando Datos"));
    Bar(report, int(AccountingTablesCopied().size()));
    for (const QString &table : AccountingTablesCopied()) {
        Step(report);
        if (!TableExists(*m_connection, table))
            continue;
        Task(report, table);
        try {
            AuditImport(target, table);
            LoadTableFile(*m_connection, table, ExportFileOf(folder, table), target, {}, report);
        } catch (const std::exception &e) {
            Warn(report,
                QStringLiteral("Problema al Importar la Tabla ") + table + QStringLiteral(": ") + ServerErrorText(e));
        }
        if (table.compare(QLatin1String("LDGFacturasCab"), Qt::CaseInsensitive) == 0) {
            TfwTransaction transaction(*m_connection);
            Execute(*m_connection,
                QStringLiteral(
                    "UPDATE LDGFacturasCab SET FechaEmision = Fecha WHERE FechaEmision IS NULL and Empresa = ")
                    + QString::number(target));
            transaction.Commit();
        }
    }
    ReloadOpenCompany(*m_connection, target);
}

QString NoCompanyToImportText(const QString &folder)
{
    return QStringLiteral("No se ha encontrado ninguna empresa para importar en la carpeta: ") + folder;
}

TTALVOEmpresas::TTALVOEmpresas()
    : m_connection(OpenOwnConnection())
{
}

TTALVOEmpresas::~TTALVOEmpresas() = default;

void TTALVOEmpresas::ExportCompany(int company, const QString &folder, const TCompanyRunReport &report)
{
    CompanyRunScope scope(report);
    Phase(report, QStringLiteral("Exportando Datos"));
    Bar(report, int(WholeCompanyTables().size()));
    ExportCompanyRow(*m_connection, company, folder);
    for (const QString &table : WholeCompanyTables()) {
        if (TableExists(*m_connection, table)) {
            Task(report, table);
            QString select = QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE Empresa = ")
                + QString::number(company);
            if (table == QLatin1String("ALMovimientos"))
                select += QStringLiteral(" AND Origen <> 2");
            try {
                ExportTableRows(*m_connection, select, ExportFileOf(folder, table));
            } catch (const std::exception &e) {
                Warn(report,
                    QStringLiteral("ERROR Exportando Tabla ") + table + QStringLiteral(": ") + ServerErrorText(e));
            }
        }
        Step(report);
    }
}

void TTALVOEmpresas::ImportCompany(int target, const QString &folder, const TCompanyRunReport &report)
{
    // Nothing is deleted unless the folder holds a company to load.
    QString name;
    if (!ReadExportedCompanyName(folder, name))
        throw EStop(NoCompanyToImportText(folder));
    if (CompanyExists(*m_connection, target)) {
        TEmpresaBorrar deletion;
        if (!deletion.DeleteCompany(target, report))
            throw MessageError(CompanyNotDeletedText());
    }
    CompanyRunScope scope(report);
    LoadTableFile(*m_connection, QStringLiteral("Empresa"), CompanyFile(folder), target,
        {.rowsPerCommit = 0, .emptyFirst = false, .companyColumn = QStringLiteral("ID")}, report);
    Phase(report, QStringLiteral("Importando Datos"));
    Bar(report, int(WholeCompanyTables().size()));
    for (const QString &table : WholeCompanyTables()) {
        if (TableExists(*m_connection, table)) {
            Task(report, table);
            try {
                AuditImport(target, table);
                // Emptied first, so the import replaces what the company held.
                LoadTableFile(*m_connection, table, ExportFileOf(folder, table), target,
                    {.rowsPerCommit = kRowsPerCommit, .emptyFirst = true}, report);
            } catch (const std::exception &e) {
                Warn(report,
                    QStringLiteral("Problema al Importar la Tabla ") + table + QStringLiteral(": ")
                        + ServerErrorText(e));
            }
        }
        Step(report);
    }
    ReloadOpenCompany(*m_connection, target);
}

} // namespace talvo
