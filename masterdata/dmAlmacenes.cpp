/*
 * Binds three levels of tables to editing components: warehouses, inspections keyed by warehouse
 * and date, and analyses keyed by those two plus an analysis code. Each component names its table
 * and key in GetParams and creates its fields in DefineFields. Control goes down the levels by
 * window: a warehouse row is saved and opens its inspections with its code, and an inspection row
 * does the same for its analyses with code and date. Apart from that, three free functions turn a
 * company's active warehouses into filter choices and a choice back into codes, through one query
 * helper.
 */
#include "masterdata/dmAlmacenes.h"

#include "framework/data/fwFieldTable.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/CommercialFields.h"
#include "masterdata/MasterNavigation.h"
#include "platform/sql/SqlLiteral.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

using namespace commercial;

namespace {

// FillWarehouseChoices writes this prefix and ExpandWarehouseChoice recognises it and strips it by
// its length, 7 characters with the trailing space.
const QString WarehouseGroupPrefix = QStringLiteral("Grupo: ");

// Adds a calculated column, which has no value of its own in the table: the owner's DataCalcFields
// must give it its "..." text.
dataset::Field *warehouseDots(TfwDataComponent &dc, const char *name, const QString &label)
{
    dataset::Field *f = dc.AddCalcField(QString::fromLatin1(name), dataset::FieldType::String, 30);
    f->setDisplayLabel(label);
    f->setDisplayWidth(5);
    return f;
}

// True while the row may hold changes that are not stored yet, whether it is an existing row or a
// new one. The Show methods use it to post before they open a window.
bool warehouseInEdit(const TfwDataComponent &dc)
{
    const dataset::DataSetState state = dc.State();
    return state == dataset::DataSetState::Edit || state == dataset::DataSetState::Insert;
}

// The active warehouses of `company`: `select` is the first line, `extra`
// adds to the condition, `order` the sort column.
QStringList warehouseColumn(int company, const QString &select, const QString &extra, const QString &order)
{
    // The pieces form one statement whose condition is Empresa = n AND Activo = 1 followed by
    // extra, so extra must be empty or begin with its own AND. It goes in as raw SQL, which means
    // that a caller has to quote a value in it first.
    TfwQuery q;
    q.SetDBConnection(SessionConnection);
    q.SQL() << select << QStringLiteral("FROM") << QStringLiteral("    Almacenes") << QStringLiteral("WHERE")
            << QStringLiteral("    (")
            << QStringLiteral("\t    Empresa = ") + QString::number(company) + QStringLiteral(" AND Activo = ")
            + QStringLiteral("1") + extra
            << QStringLiteral("    )") << QStringLiteral("ORDER BY ") + order;
    q.Open();
    QStringList values;
    // Only the first selected column is read, as text, so the caller gets one string per row in
    // the sort order it asked for, and an empty list when nothing matches.
    for (; !q.Eof(); q.Next())
        values << q.Fields().at(0)->AsString();
    return values;
}

} // namespace

// ---- TdcAlmacenes

void TdcAlmacenes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Almacenes");
    params.TableName = QStringLiteral("Almacenes");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // DefineFields makes these same three columns required and read-only, so a renamed column has
    // to change in both places.
    params.Stamp = {.At = QStringLiteral("FechaModificado"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaCreado")};
}

void TdcAlmacenes::DefineFields()
{
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Código",
            .code = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Descripcion, .name = "Descripcion", .label = "Nombre"},
        {.field = &Activo, .name = "Activo", .label = "Activo", .boolean = true},
        {.field = &Direccion1, .name = "Direccion1", .label = "Dirección", .width = 30},
        {.field = &Direccion2, .name = "Direccion2", .label = "Dirección (Cont.)", .width = 30},
        {.field = &Poblacion, .name = "Poblacion", .label = "Población", .width = 20},
        {.field = &CPostal, .name = "CPostal", .label = "Cod. Postal", .width = 5},
        {.field = &Provincia, .name = "Provincia", .label = "Provincia"},
        {.field = &Pais, .name = "Pais", .label = "País"},
        {.field = &Responsable, .name = "Responsable", .label = "Responsable"},
        {.field = &Telefono1, .name = "Telefono1", .label = "Teléfono 1"},
        {.field = &Telefono2, .name = "Telefono2", .label = "Teléfono 2"},
        {.field = &Telefono3, .name = "Telefono3", .label = "Teléfono 3"},
        {.field = &Fax, .name = "Fax", .label = "Fax"},
        {.field = &EMail1, .name = "EMail1", .label = "EMail 1"},
        {.field = &EMail2, .name = "EMail2", .label = "EMail 2"},
        {.field = &Transportista,
            .name = "Transportista",
            .label = "Transportista",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluTransportistas"},
        {.field = &Grupo, .name = "Grupo", .label = "Grupo", .code = true, .emptyIsNull = true},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
    });
    // The Libre fields come from a shared helper instead of the list above; without these
    // assignments the members would stay null.
    const FreeColumns free = freeColumns(*this);
    LibreTexto1 = free.LibreTexto1;
    LibreTexto2 = free.LibreTexto2;
    LibreFecha1 = free.LibreFecha1;
    LibreEntero1 = free.LibreEntero1;
    LibreNumerico1 = free.LibreNumerico1;
    AddFields({
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado"},
        {.field = &FechaModificado, .name = "FechaModificado", .label = "Fecha Modificado"},
        {.field = &Operador, .name = "Operador", .label = "Operador", .list = &TluUsuarios::staticMetaObject},
    });
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {FechaCreado, FechaModificado, Operador}) {
        f->setRequired(true);
        readOnly(f);
    }
    AddFields({
        {.field = &CodigoTienda, .name = "CodigoTienda", .label = "Código Tienda"},
    });
    CALInspeccion = warehouseDots(*this, "CALInspeccion", QStringLiteral("Inspección..."));
}

void TdcAlmacenes::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // A new warehouse starts active, so once saved it meets the Activo = 1 condition of the lookup
    // list and of warehouseColumn unless the user clears it.
    Activo->setAsInteger(1);
}

void TdcAlmacenes::DataCalcFields()
{
    CALInspeccion->setAsString(QStringLiteral("..."));
}

bool TdcAlmacenes::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

void TdcAlmacenes::ShowInspections()
{
    // Posting comes first so that the warehouse row is stored before inspections are entered under
    // its code. If Codigo is null after that, no window opens.
    if (warehouseInEdit(*this))
        Post();
    if (Codigo->IsNull())
        return;
    OpenModuleWindow(QStringLiteral("TkvGN014I"), Codigo->AsString(), true);
}

// ---- TdcAlmacenesInspecciones

void TdcAlmacenesInspecciones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Inspecciones Almacenes");
    params.TableName = QStringLiteral("AlmacenesInspecciones");
    params.PrimaryKeyFields = QStringLiteral("Almacen;Fecha");
}

void TdcAlmacenesInspecciones::DefineFields()
{
    AddFields({
        {.field = &Almacen, .name = "Almacen", .label = "Almacén", .required = true},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true},
        {.field = &PorcHumedad, .name = "PorcHumedad", .label = "% Humedad"},
        {.field = &PorcAcidez, .name = "PorcAcidez", .label = "% Acidez"},
        {.field = &PorcImpurezas, .name = "PorcImpurezas", .label = "% Impurezas"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
    });
    CALAnalisis = warehouseDots(*this, "CALAnalisis", QStringLiteral("Analisis"));
}

void TdcAlmacenesInspecciones::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // The date is part of the key, so two inspections of one warehouse need different Fecha
    // values; the default is today with its time at midnight.
    Fecha->setValue(todayAtMidnight());
}

void TdcAlmacenesInspecciones::DataCalcFields()
{
    CALAnalisis->setAsString(QStringLiteral("..."));
}

void TdcAlmacenesInspecciones::ShowAnalyses()
{
    if (warehouseInEdit(*this))
        Post();
    if (Fecha->IsNull())
        return;
    OpenModuleWindow(QStringLiteral("TkvGN014A"), QVariantList {Almacen->AsString(), Fecha->AsDateTime()}, true);
}

// ---- TdcAlmacenesInspeccionesAnalisis

void TdcAlmacenesInspeccionesAnalisis::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Analisis Almacen");
    params.TableName = QStringLiteral("AlmacenesInspeccionesAnalisis");
    params.PrimaryKeyFields = QStringLiteral("Almacen;Fecha;Analisis");
}

void TdcAlmacenesInspeccionesAnalisis::DefineFields()
{
    AddFields({
        {.field = &Almacen, .name = "Almacen", .label = "Almacén", .required = true},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true},
        {.field = &Analisis, .name = "Analisis", .label = "Analisis", .required = true, .lookup = "TluCodigosAnalisis"},
        {.field = &Valor, .name = "Valor", .label = "Valor"},
    });
}

// ---- TluAlmacenes

TluAlmacenes::TluAlmacenes(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luAlmacenes",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvGN014",
            .order = "Codigo",
            .filter = {.field = "Activo", .value = 1}})
{
}

// ---- Warehouse choices

void FillWarehouseChoices(int company, QStringList &strings)
{
    strings.clear();
    // With active warehouses 01 and 03 in group Norte and 02 with no group, DISTINCT yields Norte
    // once and the blank group is skipped, so the list becomes Grupo: Norte, 01, 02, 03.
    for (const QString &group :
        warehouseColumn(company, QStringLiteral("SELECT DISTINCT Grupo"), QString(), QStringLiteral("Grupo"))) {
        if (!group.isEmpty())
            strings << WarehouseGroupPrefix + group;
    }
    strings << warehouseColumn(company, QStringLiteral("SELECT Codigo"), QString(), QStringLiteral("Codigo"));
}

QString ExpandWarehouseChoice(int company, const QString &choice)
{
    // The first 7 characters decide, without regard to case, so "grupo: Norte" is expanded while a
    // plain code such as 01 comes back unchanged.
    if (choice.left(WarehouseGroupPrefix.size()).compare(WarehouseGroupPrefix, Qt::CaseInsensitive) != 0)
        return choice;
    // The group goes in as a literal of its own, so quotes or comment marks
    // in a group name are matched, never run.
    const QString group = choice.mid(WarehouseGroupPrefix.size(), 100);
    // With warehouses 01 and 03 active in Norte the result is 01|03. A group without active
    // warehouses gives an empty string.
    return warehouseColumn(company, QStringLiteral("SELECT Codigo"),
        QStringLiteral(" AND  Grupo = ") + sql::quotedString(group), QStringLiteral("Codigo"))
        .join(u'|');
}

void FillActiveWarehouseCodes(int company, QStringList &list)
{
    list = warehouseColumn(company, QStringLiteral("SELECT Codigo"), QString(), QStringLiteral("Codigo"));
}

} // namespace talvo
