#include "accounting/dmLDGModelos.h"

#include "accounting/LedgerFieldHelpers.h"
#include "accounting/LedgerQueries.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"

namespace talvo {

using namespace ledger;

namespace {

QStringList printWhen()
{
    return {QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Importe > 0"), QStringLiteral("Importe < 0")};
}

TfwSmallintField *rightEnumeration(
    TfwDataComponent &dc, const char *name, const QString &label, const QStringList &items)
{
    TfwSmallintField *f = enumeration(dc, name, label, items);
    f->setAlignment(dataset::Alignment::Right);
    return f;
}

// The four columns of who made and last changed a shared definition.
struct DefinitionStamps {
    TfwSmallintField *CreadoPor;
    TfwDateTimeField *FechaCreado;
    TfwDateTimeField *Actualizado;
    TfwSmallintField *ActualizadoPor;
};

DefinitionStamps definitionStamps(TfwDataComponent &dc)
{
    DefinitionStamps s {};
    s.CreadoPor = smallint(dc, "CreadoPor", QStringLiteral("CreadoPor"));
    s.FechaCreado = dateTime(dc, "FechaCreado", QStringLiteral("FechaCreado"));
    s.Actualizado = dateTime(dc, "Actualizado", QStringLiteral("Actualizado"));
    s.ActualizadoPor = smallint(dc, "ActualizadoPor", QStringLiteral("ActualizadoPor"));
    return s;
}

} // namespace

// ---- TdcLDGInformesCab

void TdcLDGInformesCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Cabeceras Informes");
    params.TableName = QStringLiteral("LDGInformesCab");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.PerCompany = false;
}

void TdcLDGInformesCab::DefineFields()
{
    Codigo = text(*this, "Codigo", QStringLiteral("Codigo"));
    Codigo->setRequired(true);
    newRowOnly(Codigo);
    Codigo->GetAnnex()->LookupListClass = &TluLDGInformesCab::staticMetaObject;
    Nombre = text(*this, "Nombre", QStringLiteral("Nombre"), 50);
    Nombre->setRequired(true);
    const DefinitionStamps s = definitionStamps(*this);
    CreadoPor = s.CreadoPor;
    FechaCreado = s.FechaCreado;
    FechaCreado->setRequired(true);
    Actualizado = s.Actualizado;
    Actualizado->setRequired(true);
    ActualizadoPor = s.ActualizadoPor;
    Comentario = text(*this, "Comentario", QStringLiteral("Comentario"), 50);
}

void TdcLDGInformesCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    StampCreation(FechaCreado, CreadoPor);
    StampCreation(Actualizado, ActualizadoPor);
}

void TdcLDGInformesCab::DataBeforePost()
{
    StampCreation(Actualizado, ActualizadoPor);
}

// ---- TdcLDGInformesLin

void TdcLDGInformesLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Líneas Informes");
    params.TableName = QStringLiteral("LDGInformesLin");
    params.PrimaryKeyFields = QStringLiteral("Codigo;Linea");
    params.PerCompany = false;
}

void TdcLDGInformesLin::DefineFields()
{
    Codigo = text(*this, "Codigo", QStringLiteral("Codigo"));
    Linea = integer(*this, "Linea", QStringLiteral("Linea"));
    TextoI = text(*this, "TextoI", QStringLiteral("Texto I."), 30);
    FormulaI = text(*this, "FormulaI", QStringLiteral("Formula I."), 30);
    ImprimirI = enumeration(*this, "ImprimirI", QStringLiteral("Imprimir I."), printWhen());
    TextoD = text(*this, "TextoD", QStringLiteral("Texto D."), 30);
    FormulaD = text(*this, "FormulaD", QStringLiteral("Formula D."), 30);
    ImprimirD = enumeration(*this, "ImprimirD", QStringLiteral("Imprimir D."), printWhen());
    EstiloLetra = enumeration(*this, "EstiloLetra", QStringLiteral("Tipo Letra"),
        {QStringLiteral("Normal"), QStringLiteral("Subrayada"), QStringLiteral("Negrita"), QStringLiteral("Italica")});
    EstiloLetra->setVisible(false);
}

void TdcLDGInformesLin::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    ImprimirD->setAsInteger(0);
    ImprimirI->setAsInteger(0);
    EstiloLetra->setAsInteger(0);
}

// ---- TdcLDGModelosAsientoCab

void TdcLDGModelosAsientoCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Modelos Asiento Cab.");
    params.TableName = QStringLiteral("LDGModelosAsientoCab");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.PerCompany = false;
}

void TdcLDGModelosAsientoCab::DefineFields()
{
    Codigo = smallint(*this, "Codigo", QStringLiteral("Código"));
    Codigo->setRequired(true);
    SetFieldRange(Codigo, 1, 32767);
    Descripcion = text(*this, "Descripcion", QStringLiteral("Descripción"), 30);
    Descripcion->setRequired(true);
    Grupo = text(*this, "Grupo", QStringLiteral("Grupo"));
    Comentario = text(*this, "Comentario", QStringLiteral("Comentario"));
    const DefinitionStamps s = definitionStamps(*this);
    CreadoPor = s.CreadoPor;
    FechaCreado = s.FechaCreado;
    Actualizado = s.Actualizado;
    ActualizadoPor = s.ActualizadoPor;
    CALLineas = AddCalcField(QStringLiteral("CALLineas"), dataset::FieldType::String, 100);
    CALLineas->setDisplayLabel(QStringLiteral("Líneas"));
    CALLineas->setDisplayWidth(10);
}

void TdcLDGModelosAsientoCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    StampCreation(FechaCreado, CreadoPor);
    StampCreation(Actualizado, ActualizadoPor);
}

void TdcLDGModelosAsientoCab::DataBeforePost()
{
    StampCreation(Actualizado, ActualizadoPor);
}

void TdcLDGModelosAsientoCab::DataCalcFields()
{
    if (!CalcLineasOn) {
        CALLineas->setAsString(QString());
        return;
    }
    if (!m_lines)
        m_lines = new TLDGBuscarLineas(this, Connection());
    CALLineas->setAsString(m_lines->Execute(Codigo->AsInteger()));
}

// ---- TdcLDGModelosAsientoLin

void TdcLDGModelosAsientoLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Modelos Asiento Lin.");
    params.TableName = QStringLiteral("LDGModelosAsientoLin");
    params.PrimaryKeyFields = QStringLiteral("Codigo;Linea");
    params.PerCompany = false;
}

void TdcLDGModelosAsientoLin::DefineFields()
{
    Codigo = smallint(*this, "Codigo", QStringLiteral("Código"));
    Linea = integer(*this, "Linea", QStringLiteral("Línea"));
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {Codigo, Linea}) {
        f->setRequired(true);
        readOnly(f);
    }
    Descripcion = text(*this, "Descripcion", QStringLiteral("Descripción"), 20);
    Cuenta = text(*this, "Cuenta", QStringLiteral("Cuenta"));
    code(Cuenta);
    Cuenta->GetAnnex()->EditModule = QStringLiteral("TkvLDG512D");
    Signo = rightEnumeration(
        *this, "Signo", QStringLiteral("Signo"), {QString(), QStringLiteral("Debe"), QStringLiteral("Haber")});
    Importe = text(*this, "Importe", QStringLiteral("Importe"), 15);
    LibroFras = rightEnumeration(*this, "LibroFras", QStringLiteral("Libro Fras."),
        {QString(), QStringLiteral("Recibida"), QStringLiteral("Emitida"), QStringLiteral("Recibida (IVA Pago)"),
            QStringLiteral("Emitida (IVA Cobro)")});
    TipoIVA = rightEnumeration(*this, "TipoIVA", QStringLiteral("Tipo IVA"),
        {QString(), QStringLiteral("General (Fra. Emitida)"), QStringLiteral("General (Fra. Recibida)"),
            QStringLiteral("No Deducible (Fra. Recibida)"), QStringLiteral("Importación/Exportación"),
            QStringLiteral("Intracomunitario"), QStringLiteral("Bienes Inversión"), QStringLiteral("Especial"),
            QStringLiteral("Exento (Fra. Emitida)"), QStringLiteral("Inv. de Sujeto Pasivo"),
            QStringLiteral("Criterio IVA de Caja"), QStringLiteral("Agencias de Viaje")});
    Cartera = rightEnumeration(
        *this, "Cartera", QStringLiteral("Cartera"), {QString(), QStringLiteral("Pagos"), QStringLiteral("Cobros")});
    Condicion = rightEnumeration(
        *this, "Condicion", QStringLiteral("Condición"), {QString(), QStringLiteral("Si importe <> cero")});
}

// ---- TLDGBuscarLineas

TLDGBuscarLineas::TLDGBuscarLineas(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(QueryConnection(this, connection));
    m_query->SQL() << QStringLiteral("SELECT Count(*)") << QStringLiteral("FROM")
                   << QStringLiteral("    LDGModelosAsientoLin") << QStringLiteral("WHERE")
                   << QStringLiteral("    Codigo = :PARAM_CODIGO");
    m_query->Prepare();
}

QString TLDGBuscarLineas::Execute(int codigo)
{
    if (codigo == 0)
        return QString();
    m_query->ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(codigo);
    OpenOrRequery(*m_query);
    const qint64 count = m_query->IsEmpty() ? 0 : m_query->Fields().at(0)->AsLargeInt();
    return QString::number(count) + QStringLiteral(" Líneas");
}

// ---- lookups

TluLDGInformesCab::TluLDGInformesCab(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluLDGInformesCab::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcLDGInformesCab>(this, QStringLiteral("luLDGInformesCab"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Nombre"));
}

bool TluLDGInformesCab::OpenList()
{
    return m_dc->SelectAllCurrentCompany(QStringLiteral("Codigo"));
}

TluLDGModelosAsientoCab::TluLDGModelosAsientoCab(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluLDGModelosAsientoCab::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcLDGModelosAsientoCab>(
            this, QStringLiteral("luLDGModelosAsientoCab"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Descripcion"));
    SetEditModule(QStringLiteral("TkvLDG513"));
}

bool TluLDGModelosAsientoCab::OpenList()
{
    return m_dc->SelectAllCurrentCompany(QStringLiteral("Codigo"));
}

} // namespace talvo
