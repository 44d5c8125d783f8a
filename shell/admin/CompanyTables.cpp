/*
 * Works out which tables hold a company's rows and in what order to delete, copy, export or import
 * them. Read builds a TCompanyCatalogue from three queries on the database's own catalogue:
 * columns, primary keys and foreign keys. The free functions at the end pick tables from it by the
 * fixed lists and by primary key, then pass them to Ordered, which starts from a fixed list and
 * departs from it where foreign keys ask. A listed name the database lacks is skipped, and a
 * picked table that no list names still gets a place.
 */
#include "shell/admin/CompanyTables.h"

#include <QSet>

#include <algorithm>

#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/fwBDScript.h"

namespace talvo {

namespace {

// The whole-company export and import, in their order.
const QStringList kWholeCompanyOrder = {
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
    "OTExpedientesSituacion",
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

// The accounting copy: what it empties, what it copies, in their orders.
const QStringList kAccountingDeletedOrder = {"LDGEjercicios", "LDGAsientosLin", "LDGAsientosCab", "LDGFacturasCab",
    "LDGInmovilizado", "LDGPresupuestos", "LDGDiarios", "LDGCentros", "RemesasCobros", "RemesasPagos", "Efectos",
    "BancosMovimientosConciliacion", "BancosMovimientos", "Bancos", "LDGCuentas"};
// These two accounting lists also decide membership, since IsAccountingTable looks in both.
// Bancos, Efectos and the two Remesas tables count as accounting only because they are named here,
// having no "LDG" prefix. Adding a name to either list therefore also takes that table out of
// DocumentTablesOfDeletedCompany, unless kDocumentsDeletedOrder names it as well.
const QStringList kAccountingCopiedOrder
    = {"LDGCuentas", "LDGCentros", "LDGCentrosIndirectosReparto", "LDGDiarios", "LDGEjercicios", "LDGAsientosCab",
        "LDGAsientosLin", "LDGFacturasCab", "LDGFacturasIVA", "LDGFacturasIVACaja", "LDGInmovilizado",
        "LDGPresupuestos", "LDGPresupuestosCuentas", "Bancos", "Efectos", "RemesasCobros", "RemesasPagos"};
// A company's deletion, before its accounting: documents and stock.
const QStringList kDocumentsDeletedOrder = {"Movimientos", "FacturasVentas", "AlbaranesVentasLin", "AlbaranesVentasCab",
    "DocumentosVentasLin", "DocumentosVentasCab", "FacturasCompras", "DocumentosComprasLin", "DocumentosComprasCab",
    "DiarioMovProductosLin", "DiarioMovProductosCab", "TraspasosProductosLin", "TraspasosProductosCab",
    "OrdenesProduccionEnt", "OrdenesProduccionCon", "OrdenesProduccionLin", "OrdenesProduccionCab",
    "OTOrdenLinProductos", "OTOrdenAlbaranes", "OTOrdenLin", "OTOrdenCab", "ProductosDtosCompra", "ProductosDtosVenta",
    "ProductosStocks", "TextoEmails", "RHTerminales", "ProductosFabricantes", "ProyectosProductos",
    "BancosMovimientosConciliacion", "BancosMovimientos"};

// Tables with an `Empresa` column that are the installation's, not a
// company's: the groups' barred companies (names starting with "_" are
// the framework's own).
const QStringList kInstallationTables = {"UsuariosGruposEmpresa"};

// Rows only the triggers of other tables write.
const QStringList kWrittenByTriggers = {"Movimientos"};

// Rows the triggers keep figures of, loaded after the rest (see
// WholeCompanyTables).
const QStringList kStockFigures = {"ProductosStocks"};

// Case must not count here, because callers pass both the lower-case names of the catalogue
// queries and the script's spelling: Read asks for "usuariosgruposempresa" while the list holds
// "UsuariosGruposEmpresa".
bool Listed(const QStringList &list, const QString &table)
{
    return list.contains(table, Qt::CaseInsensitive);
}

// Takes the list by value, so the names are lowered in a copy and the caller's list keeps its
// spelling.
QStringList Lowered(QStringList names)
{
    for (QString &name : names)
        name = name.toLower();
    return names;
}

// The rows of a catalogue query, each as its texts.
QList<QStringList> CatalogueRows(TfwConnection &connection, const QString &sql)
{
    // Rows are returned as bare texts in the order of the SELECT list, and Read picks them by
    // position. A change to the columns of one of its queries must be matched in the row.at()
    // calls that read it.
    TfwQuery q;
    q.SetDBConnection(&connection);
    q.SetSQLText(sql);
    q.Open();
    QList<QStringList> rows;
    for (; !q.Eof(); q.Next()) {
        QStringList row;
        for (const dataset::Field *field : q.Fields())
            row << field->AsString();
        rows << row;
    }
    q.Close();
    return rows;
}

// The program's schema and the schemas areas keep their own tables in, whose
// tables the program names without a schema: a company's rows there go with
// the company too.
QString programSchemas(const QString &column)
{
    // The condition is a chain of ORs wrapped in parentheses, because the callers append AND
    // clauses after it. AND binds tighter than OR in SQL, so without the parentheses the later
    // conditions would apply to the last schema alone. The column goes in as raw SQL and must be a
    // column reference written in the code; the schema names are quoted as literals.
    QString condition = column + QStringLiteral(" = SCHEMA_NAME()");
    for (const QString &schema : sql::SearchSchemas())
        condition += QStringLiteral(" OR ") + column + QStringLiteral(" = ") + sql::quotedString(schema);
    return u'(' + condition + u')';
}

} // namespace

// The catalogue is filled in two steps whose order matters: first the tables that pass the filter,
// then the foreign keys, because AddForeignKey drops a key whose two tables are not both present
// yet.
TCompanyCatalogue TCompanyCatalogue::Read(TfwConnection &connection)
{
    // The base tables of the program's schema and their columns; a summary
    // table is the program's indexed view, registered as such.
    const QList<QStringList> columns = CatalogueRows(connection,
        QStringLiteral("SELECT c.TABLE_NAME, c.COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS c JOIN "
                       "INFORMATION_SCHEMA.TABLES t ON t.TABLE_SCHEMA = c.TABLE_SCHEMA AND t.TABLE_NAME = "
                       "c.TABLE_NAME WHERE ")
            + programSchemas(QStringLiteral("t.TABLE_SCHEMA"))
            + QStringLiteral(
                " AND t.TABLE_TYPE = 'BASE TABLE' AND NOT "
                "EXISTS (SELECT 1 FROM _SummaryTables s WHERE LOWER(s.Name) = LOWER(t.TABLE_NAME)) ORDER BY "
                "c.TABLE_NAME, c.ORDINAL_POSITION"));
    // The ordinal position keeps a composite key's columns in key order, so a caller can compare
    // the leading columns of two keys. Keys of tables that the first query leaves out are read
    // too, but are never looked up.
    const QList<QStringList> keys = CatalogueRows(connection,
        QStringLiteral("SELECT k.TABLE_NAME, k.COLUMN_NAME FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS c JOIN "
                       "INFORMATION_SCHEMA.KEY_COLUMN_USAGE k ON k.CONSTRAINT_SCHEMA = c.CONSTRAINT_SCHEMA AND "
                       "k.CONSTRAINT_NAME = c.CONSTRAINT_NAME AND k.TABLE_NAME = c.TABLE_NAME WHERE ")
            + programSchemas(QStringLiteral("c.TABLE_SCHEMA"))
            + QStringLiteral(" AND c.CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY k.TABLE_NAME, "
                             "k.ORDINAL_POSITION"));
    // Joining on POSITION_IN_UNIQUE_CONSTRAINT pairs each referring column with the one it refers
    // to. A key of two columns gives two rows; without that condition it would give four, every
    // column matched with every other. The sort by table, constraint and position keeps a key's
    // rows together, which the grouping loop further down relies on.
    const QList<QStringList> references = CatalogueRows(connection,
        QStringLiteral("SELECT k.CONSTRAINT_NAME, k.TABLE_NAME, k.COLUMN_NAME, p.TABLE_NAME, p.COLUMN_NAME FROM "
                       "INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS r JOIN INFORMATION_SCHEMA.KEY_COLUMN_USAGE k ON "
                       "k.CONSTRAINT_SCHEMA = r.CONSTRAINT_SCHEMA AND k.CONSTRAINT_NAME = r.CONSTRAINT_NAME JOIN "
                       "INFORMATION_SCHEMA.KEY_COLUMN_USAGE p ON p.CONSTRAINT_SCHEMA = r.UNIQUE_CONSTRAINT_SCHEMA AND "
                       "p.CONSTRAINT_NAME = r.UNIQUE_CONSTRAINT_NAME AND p.ORDINAL_POSITION = "
                       "k.POSITION_IN_UNIQUE_CONSTRAINT WHERE ")
            + programSchemas(QStringLiteral("r.CONSTRAINT_SCHEMA"))
            + QStringLiteral(" ORDER BY "
                             "k.TABLE_NAME, k.CONSTRAINT_NAME, k.ORDINAL_POSITION"));

    // Maps the lower-case name to the script's spelling. If the script cannot be read the map
    // stays empty, and the tables simply keep their lower-case names.
    QHash<QString, QString> spelled;
    QStringList scriptNames;
    if (TfwBDScript().ReadTableNames(scriptNames)) {
        for (const QString &name : std::as_const(scriptNames))
            spelled.insert(name.toLower(), name);
    }
    QHash<QString, QStringList> columnsOf;
    QStringList order;
    for (const QStringList &row : columns) {
        const QString table = row.at(0).toLower();
        // The test has to come before the append below, since operator[] creates the entry and the
        // table would then never enter the order list.
        if (!columnsOf.contains(table))
            order << table;
        columnsOf[table] << row.at(1).toLower();
    }
    QHash<QString, QStringList> keyOf;
    for (const QStringList &row : keys)
        keyOf[row.at(0).toLower()] << row.at(1).toLower();

    TCompanyCatalogue catalogue;
    for (const QString &table : std::as_const(order)) {
        const QStringList &tableColumns = columnsOf[table];
        // A table without an `Empresa` column has no rows that can be told apart by company, so it
        // stays out of every operation built on this catalogue.
        if (!tableColumns.contains(QLatin1String("empresa")) || table.startsWith(u'_')
            || Listed(kInstallationTables, table))
            continue;
        // A table without a primary key gets an empty list here, which MovesBetweenCompanies takes
        // as free to move.
        catalogue.AddTable(spelled.value(table, table), tableColumns, keyOf.value(table));
    }
    TCompanyForeignKey key;
    QString constraint;
    for (const QStringList &row : references) {
        // One foreign key spans as many rows as it has columns, and a change of constraint name or
        // table marks the next one. Two rows of one constraint, for `Empresa` and then `Numero`,
        // end as a single key with columns {empresa, numero} and the parent's columns in the same
        // positions. The table is compared as well, so that a constraint name used again on
        // another table starts a key of its own.
        if (row.at(0) != constraint || row.at(1).toLower() != key.table) {
            if (!constraint.isEmpty())
                catalogue.AddForeignKey(key);
            constraint = row.at(0);
            key = {row.at(1).toLower(), row.at(3).toLower(), {}, {}};
        }
        key.columns << row.at(2).toLower();
        key.parentColumns << row.at(4).toLower();
    }
    // The loop stores a key when the next one begins, so the last has to be stored here. With no
    // rows at all the constraint is still empty and nothing is added.
    if (!constraint.isEmpty())
        catalogue.AddForeignKey(key);
    return catalogue;
}

void TCompanyCatalogue::AddTable(const QString &name, const QStringList &columns, const QStringList &primaryKey)
{
    // The hash key is in lower case while the name keeps the spelling given, which is what Tables,
    // Name and Ordered return. Adding a table again under any case replaces the earlier entry.
    m_tables.insert(name.toLower(), {name, Lowered(columns), Lowered(primaryKey)});
}

void TCompanyCatalogue::AddForeignKey(const TCompanyForeignKey &key)
{
    TCompanyForeignKey lowered {
        key.table.toLower(), key.parent.toLower(), Lowered(key.columns), Lowered(key.parentColumns)};
    // A key to or from a table outside the catalogue is dropped silently, so both tables must have
    // been added before it.
    if (m_tables.contains(lowered.table) && m_tables.contains(lowered.parent))
        m_keys << lowered;
}

QStringList TCompanyCatalogue::Tables() const
{
    QStringList names;
    for (const Table &table : m_tables)
        names << table.name;
    // The hash has no defined order, so sorting is what makes the result the same from run to run.
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

bool TCompanyCatalogue::Contains(const QString &table) const
{
    return m_tables.contains(table.toLower());
}

QString TCompanyCatalogue::Name(const QString &table) const
{
    const auto it = m_tables.constFind(table.toLower());
    return it == m_tables.constEnd() ? QString() : it->name;
}

QStringList TCompanyCatalogue::Columns(const QString &table) const
{
    // An unknown table yields an empty list, not an error; PrimaryKey behaves the same way, so
    // there an empty result can mean either no key or no such table.
    return m_tables.value(table.toLower()).columns;
}

QStringList TCompanyCatalogue::PrimaryKey(const QString &table) const
{
    return m_tables.value(table.toLower()).primaryKey;
}

// A stable topological sort: a table leaves its place in the base order only when a foreign key
// requires it. It works on lower-case names throughout and turns them back into the catalogue's
// spelling as they are placed.
QStringList TCompanyCatalogue::Ordered(const QStringList &given, const QStringList &tables, TTableOrder order) const
{
    QSet<QString> wanted;
    for (const QString &table : tables) {
        if (Contains(table))
            wanted.insert(table.toLower());
    }
    // The given order, then the rest by name.
    QStringList base;
    for (const QString &table : given) {
        const QString key = table.toLower();
        // The base must hold each name once. The loop below runs until it has placed as many
        // tables as the base holds, and a repeated name could never be placed a second time.
        if (wanted.contains(key) && !base.contains(key))
            base << key;
    }
    QStringList rest;
    for (const QString &key : std::as_const(wanted)) {
        if (!base.contains(key))
            rest << key;
    }
    std::sort(rest.begin(), rest.end());
    base << rest;

    // Each table's tables to come before it.
    QHash<QString, QSet<QString>> before;
    for (const TCompanyForeignKey &key : m_keys) {
        // A table that refers to itself would wait for itself, and a table outside the wanted set
        // will never be placed, so either would block its partner for good. Keys to tables outside
        // this call therefore have no effect on the order.
        if (key.table == key.parent || !wanted.contains(key.table) || !wanted.contains(key.parent))
            continue;
        // Take a lines table that refers to its header. Parents first, the lines wait for the
        // header, as a load needs; children first, the header waits for the lines, so that no row
        // is deleted while others still refer to it.
        if (order == TTableOrder::ParentsFirst)
            before[key.table].insert(key.parent);
        else
            before[key.parent].insert(key.table);
    }
    QStringList ordered;
    QSet<QString> placed;
    // Each pass places one table and starts again from the front, so a table that was held back
    // goes in as soon as it is free. With the base lines, header, other and parents first, pass
    // one skips lines and places header, pass two returns to lines, and the result is header,
    // lines, other.
    while (ordered.size() < base.size()) {
        qsizetype next = -1;
        qsizetype firstLeft = -1;
        for (qsizetype i = 0; i < base.size() && next < 0; ++i) {
            if (placed.contains(base.at(i)))
                continue;
            if (firstLeft < 0)
                firstLeft = i;
            const QSet<QString> &needs = before.value(base.at(i));
            // A table with no entry has an empty set of needs, for which all_of is true, so it is
            // ready at once.
            if (std::all_of(needs.begin(), needs.end(), [&](const QString &t) { return placed.contains(t); }))
                next = i;
        }
        // A cycle of keys: the base order decides.
        if (next < 0)
            next = firstLeft;
        // When nothing is ready, the first table left is placed with its needs unmet. Every pass
        // therefore places exactly one table and the loop ends even when keys form a cycle.
        placed.insert(base.at(next));
        ordered << Name(base.at(next));
    }
    return ordered;
}

bool WrittenByTriggers(const QString &table)
{
    return Listed(kWrittenByTriggers, table);
}

bool MovesBetweenCompanies(const TCompanyCatalogue &catalogue, const QString &table)
{
    const QStringList key = catalogue.PrimaryKey(table);
    // PrimaryKey returns lower-case names, hence the lower-case literal. A name the catalogue
    // lacks would pass as movable because its key is empty, so callers should pass names taken
    // from Tables().
    return !WrittenByTriggers(table) && (key.isEmpty() || key.contains(QLatin1String("empresa")));
}

bool IsAccountingTable(const QString &table)
{
    return table.startsWith(QLatin1String("LDG"), Qt::CaseInsensitive) || Listed(kAccountingDeletedOrder, table)
        || Listed(kAccountingCopiedOrder, table);
}

QStringList AccountingTablesDeleted(const TCompanyCatalogue &catalogue)
{
    QStringList tables;
    for (const QString &table : catalogue.Tables()) {
        // Tables that do not move between companies are kept here, unlike in
        // AccountingTablesCopied: their rows still have to go when the company's accounting is
        // emptied.
        if (IsAccountingTable(table))
            tables << table;
    }
    return catalogue.Ordered(kAccountingDeletedOrder, tables, TTableOrder::ChildrenFirst);
}

QStringList AccountingTablesCopied(const TCompanyCatalogue &catalogue)
{
    QStringList tables;
    for (const QString &table : catalogue.Tables()) {
        // This is what leaves out a table such as BancosMovimientos when its primary key lacks
        // `Empresa`, although the accounting deletion covers it.
        if (IsAccountingTable(table) && MovesBetweenCompanies(catalogue, table))
            tables << table;
    }
    return catalogue.Ordered(kAccountingCopiedOrder, tables, TTableOrder::ParentsFirst);
}

QStringList DocumentTablesOfDeletedCompany(const TCompanyCatalogue &catalogue)
{
    QStringList tables;
    for (const QString &table : catalogue.Tables()) {
        // The second test matters for BancosMovimientos and BancosMovimientosConciliacion, which
        // are also in the accounting deletion list. The first test alone would drop them here; as
        // it stands they appear in both deletions.
        if (!IsAccountingTable(table) || Listed(kDocumentsDeletedOrder, table))
            tables << table;
    }
    return catalogue.Ordered(kDocumentsDeletedOrder, tables, TTableOrder::ChildrenFirst);
}

QStringList WholeCompanyTables(const TCompanyCatalogue &catalogue)
{
    QStringList tables;
    QStringList last;
    for (const QString &table : catalogue.Tables()) {
        if (!MovesBetweenCompanies(catalogue, table))
            continue;
        if (Listed(kStockFigures, table))
            last << table;
        else
            tables << table;
    }
    // The stock figures are appended after the sort, so foreign keys do not move them.
    // ProductosStocks also stands in kWholeCompanyOrder, but that place has no effect because the
    // table is not among those passed to Ordered.
    return catalogue.Ordered(kWholeCompanyOrder, tables, TTableOrder::ParentsFirst) << last;
}

} // namespace talvo
