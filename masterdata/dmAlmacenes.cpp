#include "masterdata/dmAlmacenes.h"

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

const QString WarehouseGroupPrefix = QStringLiteral("Grupo: ");

dataset::Field *warehouseDots(TfwDataComponent &dc, const char *name, const QString &label)
{
    dataset::Field *f = dc.AddCalcField(QString::fromLatin1(name), dataset::FieldType::String, 30);
    f->setDisplayLabel(label);
    f->setDisplayWidth(5);
    return f;
}

bool warehouseInEdit(const TfwDataComponent &dc)
{
    const dataset::DataSetState state = dc.State();
    return state == dataset::DataSetState::Edit || state == dataset::DataSetState::Insert;
}

// The active warehouses of the current company: `select` is the first line,
// `extra` adds to the condition, `order` the sort column.
QStringList warehouseColumn(const QString &select, const QString &extra, const QString &order)
{
    TfwQuery q;
    q.SetDBConnection(SessionConnection);
    q.SQL() << select << QStringLiteral("FROM") << QStringLiteral("    Almacenes") << QStringLiteral("WHERE")
            << QStringLiteral("    (")
            << QStringLiteral("\t    Empresa = ") + QString::number(int(CurrentCompany))
            + QStringLiteral(" AND Activo = ") + QStringLiteral("1") + extra
            << QStringLiteral("    )") << QStringLiteral("ORDER BY ") + order;
    q.Open();
    QStringList values;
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
}

void TdcAlmacenes::DefineFields()
{
    Codigo = text(*this, "Codigo", QStringLiteral("Código"));
    code(Codigo);
    newRowOnly(Codigo);
    Descripcion = text(*this, "Descripcion", QStringLiteral("Nombre"));
    Activo = boolean(*this, "Activo", QStringLiteral("Activo"));
    Direccion1 = text(*this, "Direccion1", QStringLiteral("Dirección"), 30);
    Direccion2 = text(*this, "Direccion2", QStringLiteral("Dirección (Cont.)"), 30);
    Poblacion = text(*this, "Poblacion", QStringLiteral("Población"), 20);
    CPostal = text(*this, "CPostal", QStringLiteral("Cod. Postal"), 5);
    Provincia = text(*this, "Provincia", QStringLiteral("Provincia"));
    Pais = text(*this, "Pais", QStringLiteral("País"));
    Responsable = text(*this, "Responsable", QStringLiteral("Responsable"));
    Telefono1 = text(*this, "Telefono1", QStringLiteral("Teléfono 1"));
    Telefono2 = text(*this, "Telefono2", QStringLiteral("Teléfono 2"));
    Telefono3 = text(*this, "Telefono3", QStringLiteral("Teléfono 3"));
    Fax = text(*this, "Fax", QStringLiteral("Fax"));
    EMail1 = text(*this, "EMail1", QStringLiteral("EMail 1"));
    EMail2 = text(*this, "EMail2", QStringLiteral("EMail 2"));
    Transportista = text(*this, "Transportista", QStringLiteral("Transportista"));
    code(Transportista, true);
    lookup(Transportista, "TluTransportistas");
    Grupo = text(*this, "Grupo", QStringLiteral("Grupo"));
    code(Grupo, true);
    Comentario = text(*this, "Comentario", QStringLiteral("Comentario"), 30);
    const FreeColumns free = freeColumns(*this);
    LibreTexto1 = free.LibreTexto1;
    LibreTexto2 = free.LibreTexto2;
    LibreFecha1 = free.LibreFecha1;
    LibreEntero1 = free.LibreEntero1;
    LibreNumerico1 = free.LibreNumerico1;
    FechaCreado = dateTime(*this, "FechaCreado", QStringLiteral("Fecha Creado"));
    FechaModificado = dateTime(*this, "FechaModificado", QStringLiteral("Fecha Modificado"));
    Operador = AddSmallintField(QStringLiteral("Operador"));
    Operador->setDisplayLabel(QStringLiteral("Operador"));
    Operador->GetAnnex()->LookupListClass = &TluUsuarios::staticMetaObject;
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {FechaCreado, FechaModificado, Operador}) {
        f->setRequired(true);
        readOnly(f);
    }
    CodigoTienda = AddIntegerField(QStringLiteral("CodigoTienda"));
    CodigoTienda->setDisplayLabel(QStringLiteral("Código Tienda"));
    CALInspeccion = warehouseDots(*this, "CALInspeccion", QStringLiteral("Inspección..."));
}

void TdcAlmacenes::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Activo->setAsInteger(1);
}

void TdcAlmacenes::DataCalcFields()
{
    CALInspeccion->setAsString(QStringLiteral("..."));
}

void TdcAlmacenes::DataBeforePost()
{
    const QDateTime now = QDateTime::currentDateTime();
    FechaModificado->setValue(now);
    if (FechaCreado->IsNull())
        FechaCreado->setValue(now);
    Operador->setAsInteger(Session().Values().CurrentUserId);
}

bool TdcAlmacenes::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

void TdcAlmacenes::ShowInspections()
{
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
    Almacen = text(*this, "Almacen", QStringLiteral("Almacén"));
    Almacen->setRequired(true);
    Fecha = dateTime(*this, "Fecha", QStringLiteral("Fecha"));
    Fecha->setRequired(true);
    PorcHumedad = AddFloatField(QStringLiteral("PorcHumedad"));
    PorcHumedad->setDisplayLabel(QStringLiteral("% Humedad"));
    PorcAcidez = AddFloatField(QStringLiteral("PorcAcidez"));
    PorcAcidez->setDisplayLabel(QStringLiteral("% Acidez"));
    PorcImpurezas = AddFloatField(QStringLiteral("PorcImpurezas"));
    PorcImpurezas->setDisplayLabel(QStringLiteral("% Impurezas"));
    Comentario = text(*this, "Comentario", QStringLiteral("Comentario"), 30);
    CALAnalisis = warehouseDots(*this, "CALAnalisis", QStringLiteral("Analisis"));
}

void TdcAlmacenesInspecciones::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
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
    Almacen = text(*this, "Almacen", QStringLiteral("Almacén"));
    Almacen->setRequired(true);
    Fecha = dateTime(*this, "Fecha", QStringLiteral("Fecha"));
    Fecha->setRequired(true);
    Analisis = text(*this, "Analisis", QStringLiteral("Analisis"));
    Analisis->setRequired(true);
    lookup(Analisis, "TluCodigosAnalisis");
    Valor = AddFloatField(QStringLiteral("Valor"));
    Valor->setDisplayLabel(QStringLiteral("Valor"));
}

// ---- TluAlmacenes

TluAlmacenes::TluAlmacenes(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluAlmacenes::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcAlmacenes>(this, QStringLiteral("luAlmacenes"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Descripcion"));
    SetEditModule(QStringLiteral("TkvGN014"));
}

bool TluAlmacenes::OpenList()
{
    return m_dc->SelectWhereCurrentCompany(
        QStringLiteral("Activo"), 0, QStringLiteral("Codigo"), 1, QStringLiteral("="));
}

// ---- Warehouse choices

void FillWarehouseChoices(QStringList &strings)
{
    strings.clear();
    for (const QString &group :
        warehouseColumn(QStringLiteral("SELECT DISTINCT Grupo"), QString(), QStringLiteral("Grupo"))) {
        if (!group.isEmpty())
            strings << WarehouseGroupPrefix + group;
    }
    strings << warehouseColumn(QStringLiteral("SELECT Codigo"), QString(), QStringLiteral("Codigo"));
}

QString ExpandWarehouseChoice(const QString &choice)
{
    if (choice.left(WarehouseGroupPrefix.size()).compare(WarehouseGroupPrefix, Qt::CaseInsensitive) != 0)
        return choice;
    // The group goes in as a literal of its own, so quotes or comment marks
    // in a group name are matched, never run.
    const QString group = choice.mid(WarehouseGroupPrefix.size(), 100);
    return warehouseColumn(QStringLiteral("SELECT Codigo"), QStringLiteral(" AND  Grupo = ") + sql::quotedString(group),
        QStringLiteral("Codigo"))
        .join(u'|');
}

void FillActiveWarehouseCodes(QStringList &list)
{
    list = warehouseColumn(QStringLiteral("SELECT Codigo"), QString(), QStringLiteral("Codigo"));
}

} // namespace talvo
