#include "masterdata/dmProductosClasificacion.h"

#include <QDateTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/ProductFieldFlags.h"
#include "masterdata/dmProductos.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

TfwStringField *classText(TfwDataComponent *dc, const char *name, const QString &label, int width = 0)
{
    TfwStringField *f = dc->AddStringField(QString::fromLatin1(name));
    f->setDisplayLabel(label);
    if (width > 0)
        f->setDisplayWidth(width);
    return f;
}

} // namespace

int CategoryLevel(const QString &codigo, QChar separator)
{
    return int(codigo.count(separator));
}

QString CategoryPyramidText(const QString &codigo, const QString &descripcion, QChar separator)
{
    return QString(1 + 4 * CategoryLevel(codigo, separator), u' ') + codigo + QStringLiteral("  ") + descripcion;
}

// --- categories ---

void TdcProductosCategorias::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Categorías Productos");
    params.TableName = QStringLiteral("ProductosCategorias");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcProductosCategorias::DefineFields()
{
    using namespace productfields;
    Codigo = classText(this, "Codigo", QStringLiteral("Cód. Categoria"));
    Codigo->setRequired(true);
    Code(Codigo);
    Descripcion = classText(this, "Descripcion", QStringLiteral("Descripción Categoría"));
    GrupoContable = classText(this, "GrupoContable", QStringLiteral("Grupo Contable"));
    Code(GrupoContable, true);
    Lookup(GrupoContable, "TluGruposContablesProductos");
    CALPiramide = Calculated(AddStringField(QStringLiteral("CALPiramide")), QStringLiteral("Nombre (Piramidal)"), 255);
    CALPiramide->setDisplayWidth(50);
    PublicarWeb = AddSmallintField(QStringLiteral("PublicarWeb"));
    Boolean(PublicarWeb, QStringLiteral("Publicar en Web"));
    FechaCreada = AddDateTimeField(QStringLiteral("FechaCreada"));
    FechaCreada->setDisplayLabel(QStringLiteral("Fecha Creación"));
    ReadOnly(FechaCreada);
    FechaModificada = AddDateTimeField(QStringLiteral("FechaModificada"));
    FechaModificada->setDisplayLabel(QStringLiteral("Fecha Modificación"));
    ReadOnly(FechaModificada);
}

int TdcProductosCategorias::Level() const
{
    return CategoryLevel(Codigo->AsString(), kvRegistroEmpresaActiva().SepSubCategorias);
}

bool TdcProductosCategorias::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

void TdcProductosCategorias::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    PublicarWeb->setAsInteger(1);
}

void TdcProductosCategorias::DataBeforePost()
{
    if (!KeepUpdateStamp)
        FechaModificada->setAsDateTime(QDateTime::currentDateTime());
    if (FechaCreada->IsNull())
        FechaCreada->setValue(FechaModificada->Value());
}

void TdcProductosCategorias::DataCalcFields()
{
    CALPiramide->setAsString(
        CategoryPyramidText(Codigo->AsString(), Descripcion->AsString(), kvRegistroEmpresaActiva().SepSubCategorias));
}

// --- attributes, types, seasons, manufacturers ---

void TdcProductosAtributos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Atributos Productos %1").arg(m_number);
    params.TableName = QStringLiteral("ProductosAtributos%1").arg(m_number);
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcProductosAtributos::DefineFields()
{
    Codigo = classText(this, "Codigo", QStringLiteral("Código"), 14);
    Codigo->setRequired(true);
    productfields::Code(Codigo);
    Descripcion = classText(this, "Descripcion", QStringLiteral("Descripción Atributo %1").arg(m_number), 35);
}

void TdcProductosTipos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tipos Productos");
    params.TableName = QStringLiteral("ProductosTipos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcProductosTipos::DefineFields()
{
    Codigo = classText(this, "Codigo", QStringLiteral("Código"));
    Codigo->setRequired(true);
    Descripcion = classText(this, "Descripcion", QStringLiteral("Descripción"));
    EsRecurso = AddSmallintField(QStringLiteral("EsRecurso"));
    EsRecurso->setDisplayLabel(QStringLiteral("Es Recurso"));
    EsRecurso->setVisible(false);
}

void TdcProductosTipos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    EsRecurso->setAsInteger(1);
}

void TdcProductosTemporadas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Temporadas");
    params.TableName = QStringLiteral("ProductosTemporadas");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcProductosTemporadas::DefineFields()
{
    Codigo = classText(this, "Codigo", QStringLiteral("Código"));
    Descripcion = classText(this, "Descripcion", QStringLiteral("Descripción"));
    DiaMesInicio = classText(this, "DiaMesInicio", QStringLiteral("Día/Mes Inicio"));
    DiaMesInicio->setVisible(false);
    DiaMesFin = classText(this, "DiaMesFin", QStringLiteral("Día/Mes Fin"));
    DiaMesFin->setVisible(false);
    for (TfwStringField *f : {Codigo, Descripcion, DiaMesInicio, DiaMesFin})
        f->GetAnnex()->EmptyMeansNull = true;
}

void TdcProductosFabricantes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Fabricantes");
    params.TableName = QStringLiteral("ProductosFabricantes");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcProductosFabricantes::DefineFields()
{
    Codigo = classText(this, "Codigo", QStringLiteral("Código"));
    Nombre = classText(this, "Nombre", QStringLiteral("Nombre"));
}

// --- notes, pictures, links, translations ---

void TdcProductosNotas::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("ProductosNotas");
    params.PrimaryKeyFields = QStringLiteral("Producto");
}

void TdcProductosNotas::DefineFields()
{
    Producto = classText(this, "Producto", QStringLiteral("Producto"));
    Producto->setRequired(true);
    productfields::Code(Producto);
    Notas = AddMemoField(QStringLiteral("Notas"));
    Notas->setDisplayLabel(QStringLiteral("Notas"));
}

void TdcProductosNotas::push(const QString &producto)
{
    if (SyncToECommerce && ProductECommerceLinkActive() && ProductServices().saveProductToECommerce)
        ProductServices().saveProductToECommerce(Connection(), producto);
}

void TdcProductosNotas::DataBeforeDelete()
{
    m_deleted = Producto->AsString();
    TfwDataComponent::DataBeforeDelete();
}

void TdcProductosNotas::DataAfterDelete()
{
    push(m_deleted);
}

void TdcProductosNotas::DataAfterPost()
{
    push(Producto->AsString());
}

void TdcProductosImagenes::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("ProductosImagenes");
    params.PrimaryKeyFields = QStringLiteral("Producto");
}

void TdcProductosImagenes::DefineFields()
{
    Producto = classText(this, "Producto", QStringLiteral("Producto"));
    Imagen = AddBlobField(QStringLiteral("Imagen"));
    Imagen->setDisplayLabel(QStringLiteral("Imagen"));
}

void TdcProductosVinculos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Vínculos Productos");
    params.TableName = QStringLiteral("ProductosVinculos");
    params.PrimaryKeyFields = QStringLiteral("Producto;Nombre");
}

void TdcProductosVinculos::DefineFields()
{
    Producto = classText(this, "Producto", QStringLiteral("Producto"));
    Producto->setRequired(true);
    productfields::Code(Producto);
    productfields::ReadOnly(Producto);
    Nombre = classText(this, "Nombre", QStringLiteral("Nombre"), 30);
    Tipo = AddSmallintField(QStringLiteral("Tipo"));
    Tipo->setDisplayLabel(QStringLiteral("Tipo"));
    Tipo->SetEnumText(MakeEnumText(
        {QStringLiteral(" "), QStringLiteral("Documento"), QStringLiteral("EMail"), QStringLiteral("WEB Internet")}));
    Tipo->setAlignment(dataset::Alignment::Left);
    Vinculo = classText(this, "Vinculo", QStringLiteral("Vínculo"), 40);
}

void TdcProductosTraducciones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Traducciones Productos");
    params.TableName = QStringLiteral("ProductosTraducciones");
    params.PrimaryKeyFields = QStringLiteral("Codigo;Idioma");
}

void TdcProductosTraducciones::DefineFields()
{
    using namespace productfields;
    Codigo = classText(this, "Codigo", QStringLiteral("Código"));
    Codigo->setRequired(true);
    Code(Codigo);
    Idioma = classText(this, "Idioma", QStringLiteral("Idioma"));
    Idioma->setRequired(true);
    Code(Idioma);
    Lookup(Idioma, "TluIdiomas");
    Nombre = classText(this, "Nombre", QStringLiteral("Nombre Producto"));
    Nombre->setRequired(true);
}

// --- category description ---

TkvGetDescripcionCategoriaProducto::TkvGetDescripcionCategoriaProducto(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    if (!connection) {
        m_ownConnection = new TfwConnection(this);
        m_ownConnection->SetMode(1);
        connection = m_ownConnection;
    }
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    m_query->SQL() << QStringLiteral("SELECT Descripcion") << QStringLiteral("FROM")
                   << QStringLiteral("    ProductosCategorias") << QStringLiteral("WHERE") << QStringLiteral("    (")
                   << QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND")
                   << QStringLiteral("     \tCodigo = :PARAM_CATEGORIA") << QStringLiteral("    )");
    m_query->Prepare();
}

void TkvGetDescripcionCategoriaProducto::Execute(const QString &categoria, QString &descripcion)
{
    descripcion.clear();
    if (categoria.trimmed().isEmpty())
        return;
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
    m_query->ParamByName(QStringLiteral("PARAM_CATEGORIA"))->setValue(categoria);
    if (m_query->Active()) {
        try {
            m_query->Requery();
        } catch (...) {
            m_query->Close();
            m_query->Open();
        }
    } else {
        m_query->Open();
    }
    if (!m_query->IsEmpty())
        descripcion = m_query->Fields().at(0)->AsString();
}

// --- lookup lists ---

TluProductosClasificacion::TluProductosClasificacion(
    QObject *owner, Factory factory, bool ownConnection, const char *shown, const char *editModule, int dropDownRows)
    : TfwLookUpList(owner)
    , m_factory(factory)
    , m_ownConnection(ownConnection)
    , m_shown(shown)
    , m_editModule(editModule)
    , m_dropDownRows(dropDownRows)
{
}

void TluProductosClasificacion::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (m_dropDownRows > 0)
        SetDropDownRows(m_dropDownRows);
    if (!m_dc)
        m_dc = m_factory(this, m_ownConnection ? ReadConnection() : static_cast<TfwConnection *>(SessionConnection));
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QString::fromLatin1(m_shown));
    SetEditModule(QString::fromLatin1(m_editModule));
}

bool TluProductosClasificacion::OpenList()
{
    return m_dc->SelectAllCurrentCompany(QStringLiteral("Codigo"));
}

namespace {
template<class T> TfwDataComponent *makeClassification(QObject *owner, TfwConnection *connection)
{
    return TfwDataComponent::Create<T>(owner, QString(), connection);
}
} // namespace

TluProductosCategorias::TluProductosCategorias(QObject *owner)
    : TluProductosClasificacion(owner, &makeClassification<TdcProductosCategorias>, true, "CALPiramide", "TkvPR004", 20)
{
}
TluProductosAtributos1::TluProductosAtributos1(QObject *owner)
    : TluProductosClasificacion(
        owner, &makeClassification<TdcProductosAtributos1>, false, "Codigo;Descripcion", "TkvPR014")
{
}
TluProductosAtributos2::TluProductosAtributos2(QObject *owner)
    : TluProductosClasificacion(
        owner, &makeClassification<TdcProductosAtributos2>, false, "Codigo;Descripcion", "TkvPR015")
{
}
TluProductosAtributos3::TluProductosAtributos3(QObject *owner)
    : TluProductosClasificacion(
        owner, &makeClassification<TdcProductosAtributos3>, false, "Codigo;Descripcion", "TkvPR016")
{
}
TluProductosAtributos4::TluProductosAtributos4(QObject *owner)
    : TluProductosClasificacion(
        owner, &makeClassification<TdcProductosAtributos4>, false, "Codigo;Descripcion", "TkvPR017")
{
}
TluProductosTipos::TluProductosTipos(QObject *owner)
    : TluProductosClasificacion(owner, &makeClassification<TdcProductosTipos>, true, "Codigo;Descripcion", "TkvPR025")
{
}
TluProductosTemporadas::TluProductosTemporadas(QObject *owner)
    : TluProductosClasificacion(
        owner, &makeClassification<TdcProductosTemporadas>, false, "Codigo;Descripcion", "TkvPR036")
{
}
TluProductosFabricantes::TluProductosFabricantes(QObject *owner)
    : TluProductosClasificacion(owner, &makeClassification<TdcProductosFabricantes>, true, "Codigo;Nombre", "TkvPR024")
{
}

} // namespace talvo
