#include "masterdata/dmAlergenos.h"

#include <QDateTime>

#include "framework/data/fwFieldTable.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"

namespace talvo {

namespace {

TfwConnection *phaseQueryConnection(QObject *owner, TfwConnection *given, TfwConnection *&own)
{
    if (given)
        return given;
    own = new TfwConnection(owner);
    own->SetMode(1);
    return own;
}

// Sets the company, then requeries an open statement (reopening it when the
// server refuses) or opens it.
void runPhaseQuery(TfwQuery *q, TfwConnection *own, int company)
{
    if (own && !own->Connected())
        own->Open();
    q->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    if (q->Active()) {
        try {
            q->Requery();
        } catch (...) {
            q->Close();
            q->Open();
        }
    } else {
        q->Open();
    }
}

} // namespace

void TdcProductosAlergenos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Alérgenos");
    params.TableName = QStringLiteral("ProductosAlergenos");
    params.PrimaryKeyFields = QStringLiteral("Producto;Alergeno");
}

void TdcProductosAlergenos::DefineFields()
{
    AddFields({
        {.field = &Producto, .name = "Producto", .label = "Producto", .edit = TfwEditRestriction::Never},
        {.field = &Alergeno,
            .name = "Alergeno",
            .label = "Alergeno",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlergenos"},
    });
}

void TdcProductosClasificacionFitosanitarios::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Clasificación Fitosanitarios");
    params.TableName = QStringLiteral("ProductosClasificacionFitosanitarios");
    params.PrimaryKeyFields = QStringLiteral("Producto;ClasificacionFitosanitario");
}

void TdcProductosClasificacionFitosanitarios::DefineFields()
{
    AddFields({
        {.field = &Producto, .name = "Producto", .label = "Producto", .edit = TfwEditRestriction::Never},
        {.field = &ClasificacionFitosanitario,
            .name = "ClasificacionFitosanitario",
            .label = "Clasificación Fitosanitario",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluClasificacionFitosanitarios"},
    });
}

void TdcProductosFasesFabricacion::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Fases Fabricación");
    params.TableName = QStringLiteral("ProductosFasesFabricacion");
    params.PrimaryKeyFields = QStringLiteral("Producto;Codigo");
    params.Stamp = {.At = QStringLiteral("Actualizado"),
        .By = QStringLiteral("ActualizadoPor"),
        .CreatedAt = QStringLiteral("FechaCreado"),
        .CreatedBy = QStringLiteral("CreadoPor")};
}

void TdcProductosFasesFabricacion::DefineFields()
{
    AddFields({
        {.field = &Producto, .name = "Producto", .required = true},
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true},
        {.field = &Orden, .name = "Orden", .label = "Nº Orden", .required = true},
        {.field = &Nombre, .name = "Nombre", .width = 15, .required = true},
        {.field = &TipoProductos,
            .name = "TipoProductos",
            .label = "Filtro Tipo Productos",
            .width = 30,
            .window = "TkvPR026"},
        {.field = &Aplicacble, .name = "Aplicacble", .width = 8, .boolean = true},
        {.field = &CreadoPor,
            .name = "CreadoPor",
            .label = "Creado Por",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &FechaCreado,
            .name = "FechaCreado",
            .label = "Fecha Creado",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &ActualizadoPor,
            .name = "ActualizadoPor",
            .label = "Modificado Por",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Actualizado,
            .name = "Actualizado",
            .label = "Fecha Modificado",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &CALInstrucciones,
            .name = "CALInstrucciones",
            .label = "Instrucciones",
            .width = 30,
            .size = PhaseInstructionsSize,
            .calculated = true},
    });
}

void TdcProductosFasesFabricacion::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Aplicacble->setAsInteger(1);
}

void TdcProductosFasesFabricacion::DataCalcFields()
{
    CALInstrucciones->Clear();
    if (!ShowInstructions)
        return;
    if (!m_instructions)
        m_instructions = new TBuscarInstruccionesFasesFabricacion(this, SessionConnection, Company());
    QString text;
    m_instructions->Execute(Producto->AsString(), Codigo->AsString(), text);
    CALInstrucciones->setAsString(text.left(PhaseInstructionsSize));
}

void TdcProductosFasesFabricacionInstrucciones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Instrucciones Fase Fabricación");
    params.TableName = QStringLiteral("ProductosFasesFabricacionInstrucciones");
    params.PrimaryKeyFields = QStringLiteral("Producto;Fase;Linea");
}

void TdcProductosFasesFabricacionInstrucciones::DefineFields()
{
    AddFields({
        {.field = &Producto, .name = "Producto", .required = true, .hidden = true},
        {.field = &Fase, .name = "Fase", .required = true, .hidden = true},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true, .hidden = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Instrucción", .width = 60},
    });
}

TqpProductosClasficacionFitosanitario::TqpProductosClasficacionFitosanitario(
    QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(phaseQueryConnection(this, connection, m_ownConnection));
    m_query->SQL() << QStringLiteral("SELECT ClasificacionFitosanitario")
                   << QStringLiteral("FROM ProductosClasificacionFitosanitarios")
                   << QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND Producto = :PARAM_CODIGO")
                   << QStringLiteral("ORDER BY ClasificacionFitosanitario");
    m_query->Prepare();
}

void TqpProductosClasficacionFitosanitario::Execute(const QString &codigo, QString &text)
{
    text.clear();
    m_query->ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(codigo);
    runPhaseQuery(m_query, m_ownConnection, m_company);
    QStringList parts;
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        parts << m_query->Fields().at(0)->AsString();
    text = parts.join(QStringLiteral("; "));
}

TBuscarInstruccionesFasesFabricacion::TBuscarInstruccionesFasesFabricacion(
    QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(phaseQueryConnection(this, connection, m_ownConnection));
    m_query->SQL() << QStringLiteral("SELECT Descripcion") << QStringLiteral("FROM")
                   << QStringLiteral("    ProductosFasesFabricacionInstrucciones") << QStringLiteral("WHERE")
                   << QStringLiteral("    (")
                   << QStringLiteral(
                          "     \tEmpresa = :PARAM_EMPRESA AND Producto = :PARAM_CODIGO AND Fase = :PARAM_FASE ")
                   << QStringLiteral("    )");
    m_query->Prepare();
}

void TBuscarInstruccionesFasesFabricacion::Execute(const QString &producto, const QString &fase, QString &text)
{
    text.clear();
    m_query->ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(producto);
    m_query->ParamByName(QStringLiteral("PARAM_FASE"))->setValue(fase);
    runPhaseQuery(m_query, m_ownConnection, m_company);
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        if (!text.isEmpty())
            text += QStringLiteral("; ");
        text += m_query->FieldByName(QStringLiteral("Descripcion"))->AsString();
        if (text.size() > 100)
            break;
    }
}

QString PhytosanitaryClassificationJoin()
{
    return QStringLiteral(
        "LEFT JOIN (SELECT PCF.Empresa, PCF.Producto, (SELECT C.ClasificacionFitosanitario + ';' "
        "FROM ProductosClasificacionFitosanitarios C WHERE C.Empresa = PCF.Empresa AND C.Producto = PCF.Producto "
        "ORDER BY C.ClasificacionFitosanitario FOR XML PATH('')) AS ClasificacionFitosanitario "
        "FROM ProductosClasificacionFitosanitarios PCF GROUP BY PCF.Empresa, PCF.Producto) #CF "
        "ON Productos.Empresa = #CF.Empresa AND Productos.Codigo = #CF.Producto");
}

} // namespace talvo
