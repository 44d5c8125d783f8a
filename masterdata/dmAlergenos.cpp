#include "masterdata/dmAlergenos.h"

#include <QDateTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "masterdata/ProductFieldFlags.h"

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
void runPhaseQuery(TfwQuery *q, TfwConnection *own)
{
    if (own && !own->Connected())
        own->Open();
    q->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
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
    using namespace productfields;
    Producto = AddStringField(QStringLiteral("Producto"));
    Producto->setDisplayLabel(QStringLiteral("Producto"));
    ReadOnly(Producto);
    Alergeno = AddStringField(QStringLiteral("Alergeno"));
    Alergeno->setDisplayLabel(QStringLiteral("Alergeno"));
    Alergeno->setRequired(true);
    Code(Alergeno, true);
    Lookup(Alergeno, "TluAlergenos");
}

void TdcProductosClasificacionFitosanitarios::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Clasificación Fitosanitarios");
    params.TableName = QStringLiteral("ProductosClasificacionFitosanitarios");
    params.PrimaryKeyFields = QStringLiteral("Producto;ClasificacionFitosanitario");
}

void TdcProductosClasificacionFitosanitarios::DefineFields()
{
    using namespace productfields;
    Producto = AddStringField(QStringLiteral("Producto"));
    Producto->setDisplayLabel(QStringLiteral("Producto"));
    ReadOnly(Producto);
    ClasificacionFitosanitario = AddStringField(QStringLiteral("ClasificacionFitosanitario"));
    ClasificacionFitosanitario->setDisplayLabel(QStringLiteral("Clasificación Fitosanitario"));
    ClasificacionFitosanitario->setRequired(true);
    Code(ClasificacionFitosanitario, true);
    Lookup(ClasificacionFitosanitario, "TluClasificacionFitosanitarios");
}

void TdcProductosFasesFabricacion::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Fases Fabricación");
    params.TableName = QStringLiteral("ProductosFasesFabricacion");
    params.PrimaryKeyFields = QStringLiteral("Producto;Codigo");
}

void TdcProductosFasesFabricacion::DefineFields()
{
    using namespace productfields;
    const auto text = [this](const char *name, const QString &label) {
        TfwStringField *f = AddStringField(QString::fromLatin1(name));
        f->setDisplayLabel(label);
        return f;
    };
    Producto = text("Producto", QStringLiteral("Producto"));
    Producto->setRequired(true);
    Codigo = text("Codigo", QStringLiteral("Código"));
    Codigo->setRequired(true);
    Orden = AddIntegerField(QStringLiteral("Orden"));
    Orden->setDisplayLabel(QStringLiteral("Nº Orden"));
    Orden->setRequired(true);
    Nombre = text("Nombre", QStringLiteral("Nombre"));
    Nombre->setRequired(true);
    Nombre->setDisplayWidth(15);
    TipoProductos = text("TipoProductos", QStringLiteral("Filtro Tipo Productos"));
    TipoProductos->setDisplayWidth(30);
    Window(TipoProductos, "TkvPR026");
    Aplicacble = AddSmallintField(QStringLiteral("Aplicacble"));
    Boolean(Aplicacble, QStringLiteral("Aplicacble"));
    Aplicacble->setDisplayWidth(8);
    CreadoPor = AddSmallintField(QStringLiteral("CreadoPor"));
    CreadoPor->setDisplayLabel(QStringLiteral("Creado Por"));
    FechaCreado = AddDateTimeField(QStringLiteral("FechaCreado"));
    FechaCreado->setDisplayLabel(QStringLiteral("Fecha Creado"));
    ActualizadoPor = AddSmallintField(QStringLiteral("ActualizadoPor"));
    ActualizadoPor->setDisplayLabel(QStringLiteral("Modificado Por"));
    Actualizado = AddDateTimeField(QStringLiteral("Actualizado"));
    Actualizado->setDisplayLabel(QStringLiteral("Fecha Modificado"));
    for (TfwAnnexedField *f :
        std::initializer_list<TfwAnnexedField *> {CreadoPor, FechaCreado, ActualizadoPor, Actualizado})
        ReadOnly(f);
    for (dataset::Field *f :
        std::initializer_list<dataset::Field *> {CreadoPor, FechaCreado, ActualizadoPor, Actualizado})
        f->setRequired(true);
    CALInstrucciones = Calculated(
        AddStringField(QStringLiteral("CALInstrucciones")), QStringLiteral("Instrucciones"), PhaseInstructionsSize);
    CALInstrucciones->setDisplayWidth(30);
}

void TdcProductosFasesFabricacion::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Aplicacble->setAsInteger(1);
}

void TdcProductosFasesFabricacion::DataBeforePost()
{
    Actualizado->setAsDateTime(QDateTime::currentDateTime());
    ActualizadoPor->setAsInteger(CurrentUserId);
    if (FechaCreado->IsNull()) {
        FechaCreado->setValue(Actualizado->Value());
        CreadoPor->setValue(ActualizadoPor->Value());
    }
}

void TdcProductosFasesFabricacion::DataCalcFields()
{
    CALInstrucciones->Clear();
    if (!ShowInstructions)
        return;
    if (!m_instructions)
        m_instructions = new TBuscarInstruccionesFasesFabricacion(this, SessionConnection);
    QString text;
    m_instructions->Execute(Producto->AsString(), Codigo->AsString(), text);
    CALInstrucciones->setAsString(text.left(PhaseInstructionsSize));
}

TqpProductosClasficacionFitosanitario::TqpProductosClasficacionFitosanitario(QObject *owner, TfwConnection *connection)
    : QObject(owner)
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
    runPhaseQuery(m_query, m_ownConnection);
    QStringList parts;
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        parts << m_query->Fields().at(0)->AsString();
    text = parts.join(QStringLiteral("; "));
}

TBuscarInstruccionesFasesFabricacion::TBuscarInstruccionesFasesFabricacion(QObject *owner, TfwConnection *connection)
    : QObject(owner)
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
    runPhaseQuery(m_query, m_ownConnection);
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        if (!text.isEmpty())
            text += QStringLiteral("; ");
        text += m_query->FieldByName(QStringLiteral("Descripcion"))->AsString();
        if (text.size() > 100)
            break;
    }
}

} // namespace talvo
