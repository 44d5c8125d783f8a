/*
 * Defines the data components for the tables that classify products or hang off one product, a
 * reader for category descriptions, and the lookup lists over the classification tables. Each
 * component names its table and key in GetParams and binds its field pointers in DefineFields; the
 * Data hooks then fill defaults, stamps and calculated text. A lookup list builds its component
 * through a factory in PrepareList and loads the rows in OpenList, so PrepareList has to run
 * first. Posting or deleting notes can also send the product on to the e-commerce service.
 */
#include "masterdata/dmProductosClasificacion.h"

#include <QDateTime>

#include "framework/data/fwFieldTable.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/dmProductos.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

// Every separator counts, including leading, trailing and doubled ones. With '.' as separator, 01
// gives 0 and 01.02.03 gives 2; an empty code gives 0.
int CategoryLevel(const QString &codigo, QChar separator)
{
    return int(codigo.count(separator));
}

// With '.' as separator, code 01.02 is at level 1 and gets 1 + 4 * 1 = 5 blanks, while a top-level
// code gets 1.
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
    // AddFields receives the address of each pointer and fills it in, so the members can be used
    // only after this call. CALPiramide is marked calculated, so its text has to come from
    // DataCalcFields.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Cód. Categoria", .required = true, .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción Categoría"},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluGruposContablesProductos"},
        {.field = &CALPiramide,
            .name = "CALPiramide",
            .label = "Nombre (Piramidal)",
            .width = 50,
            .size = 255,
            .calculated = true},
        {.field = &PublicarWeb, .name = "PublicarWeb", .label = "Publicar en Web", .boolean = true},
        {.field = &FechaCreada, .name = "FechaCreada", .label = "Fecha Creación", .edit = TfwEditRestriction::Never},
        {.field = &FechaModificada,
            .name = "FechaModificada",
            .label = "Fecha Modificación",
            .edit = TfwEditRestriction::Never},
    });
}

int TdcProductosCategorias::Level() const
{
    // The separator is looked up on each call, so the level follows the settings of this
    // component's company.
    return CategoryLevel(Codigo->AsString(), CompanySettings(*this)->SepSubCategorias);
}

bool TdcProductosCategorias::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

void TdcProductosCategorias::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Set after the base class has prepared the row, so that this default stands: a new category
    // starts out published.
    PublicarWeb->setAsInteger(1);
}

// With KeepUpdateStamp on, FechaModificada stays as the caller left it, so the caller has to fill
// it in before posting.
void TdcProductosCategorias::DataBeforePost()
{
    if (!KeepUpdateStamp)
        FechaModificada->setAsDateTime(QDateTime::currentDateTime());
    // The modification stamp must be settled first, because a row without a creation date copies
    // it. A first save then holds the same moment in both fields, and later saves leave
    // FechaCreada alone.
    if (FechaCreada->IsNull())
        FechaCreada->setValue(FechaModificada->Value());
}

// TluProductosCategorias shows this text as its only column, so a change to its layout also
// changes that list.
void TdcProductosCategorias::DataCalcFields()
{
    CALPiramide->setAsString(
        CategoryPyramidText(Codigo->AsString(), Descripcion->AsString(), CompanySettings(*this)->SepSubCategorias));
}

// --- attributes, types, seasons, manufacturers ---

void TdcProductosAtributos::GetParams(TfwDCParams &params)
{
    // The number picks the table: 3 gives ProductosAtributos3 and the caption to match.
    Caption = QStringLiteral("Atributos Productos %1").arg(m_number);
    params.TableName = QStringLiteral("ProductosAtributos%1").arg(m_number);
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcProductosAtributos::DefineFields()
{
    // One definition serves all four tables, so a column added here must exist in each of them.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .width = 14, .required = true, .code = true},
        {.field = &Descripcion,
            .name = "Descripcion",
            .label = QStringLiteral("Descripción Atributo %1").arg(m_number),
            .width = 35},
    });
}

void TdcProductosTipos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tipos Productos");
    params.TableName = QStringLiteral("ProductosTipos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcProductosTipos::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
        {.field = &EsRecurso, .name = "EsRecurso", .label = "Es Recurso", .hidden = true},
    });
}

void TdcProductosTipos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // EsRecurso is marked hidden in DefineFields, so its starting value is given here.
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
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
        {.field = &DiaMesInicio, .name = "DiaMesInicio", .label = "Día/Mes Inicio", .hidden = true},
        {.field = &DiaMesFin, .name = "DiaMesFin", .label = "Día/Mes Fin", .hidden = true},
    });
    // Has to follow AddFields, which sets these four pointers; before that they are still null.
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
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código"},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre"},
    });
}

// --- notes, pictures, links, translations ---

void TdcProductosNotas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Notas Productos");
    params.TableName = QStringLiteral("ProductosNotas");
    // Producto is the only key field named, so a product has one notes row at most.
    params.PrimaryKeyFields = QStringLiteral("Producto");
}

void TdcProductosNotas::DefineFields()
{
    AddFields({
        {.field = &Producto, .name = "Producto", .label = "Producto", .required = true, .code = true},
        {.field = &Notas, .name = "Notas", .label = "Notas"},
    });
}

// The product is sent only when SyncToECommerce is on, the product link is active and a save
// function is registered. The last test keeps an empty callback from being called.
void TdcProductosNotas::push(const QString &producto)
{
    if (SyncToECommerce && ProductECommerceLinkActive() && ProductServices().saveProductToECommerce)
        ProductServices().saveProductToECommerce(Connection(), producto);
}

void TdcProductosNotas::DataBeforeDelete()
{
    // Keeps the code while the row still exists, because DataAfterDelete needs it once the row is
    // gone.
    m_deleted = Producto->AsString();
    TfwDataComponent::DataBeforeDelete();
}

void TdcProductosNotas::DataAfterDelete()
{
    push(m_deleted);
}

void TdcProductosNotas::DataAfterPost()
{
    // The posted row is still current, so the code can be read from the field, for new and edited
    // notes alike.
    push(Producto->AsString());
}

void TdcProductosImagenes::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("ProductosImagenes");
    params.PrimaryKeyFields = QStringLiteral("Producto");
}

void TdcProductosImagenes::DefineFields()
{
    AddFields({
        {.field = &Producto, .name = "Producto", .label = "Producto"},
        {.field = &Imagen, .name = "Imagen", .label = "Imagen"},
    });
}

void TdcProductosVinculos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Vínculos Productos");
    params.TableName = QStringLiteral("ProductosVinculos");
    // A product can have many links, told apart by Nombre; two links of the same product can't
    // share a name.
    params.PrimaryKeyFields = QStringLiteral("Producto;Nombre");
}

void TdcProductosVinculos::DefineFields()
{
    AddFields({
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre", .width = 30},
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo",
            .items = {" ", "Documento", "EMail", "WEB Internet"},
            .left = true},
        {.field = &Vinculo, .name = "Vinculo", .label = "Vínculo", .width = 40},
    });
}

void TdcProductosTraducciones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Traducciones Productos");
    params.TableName = QStringLiteral("ProductosTraducciones");
    // The key pairs code and language, so each product has one translated name per language.
    params.PrimaryKeyFields = QStringLiteral("Codigo;Idioma");
}

void TdcProductosTraducciones::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .code = true},
        {.field = &Idioma, .name = "Idioma", .label = "Idioma", .required = true, .code = true, .lookup = "TluIdiomas"},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre Producto", .required = true},
    });
}

// --- category description ---

TkvGetDescripcionCategoriaProducto::TkvGetDescripcionCategoriaProducto(
    QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    // A connection passed in is used as it stands and is never opened by this class. Without one,
    // the object makes its own as a child, so Qt deletes both together, and Execute opens it when
    // it finds it closed.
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
    // The text is fixed and only the two parameters change, so one prepared query serves every
    // call.
    m_query->Prepare();
}

void TkvGetDescripcionCategoriaProducto::Execute(const QString &categoria, QString &descripcion)
{
    // Cleared before anything else, so that a blank or unknown code can't leave the caller's old
    // text in place.
    descripcion.clear();
    if (categoria.trimmed().isEmpty())
        return;
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_CATEGORIA"))->setValue(categoria);
    // A query left open by the last call is run again with the new parameters. If that throws, the
    // exception is dropped and a full close and open is tried; an error from that second try does
    // reach the caller.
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
    // Column 0 is Descripcion, the only one selected, so any column added to the query must come
    // after it.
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
    // Zero, the default, leaves the base class's setting in place; only the category list passes a
    // number, 20.
    if (m_dropDownRows > 0)
        SetDropDownRows(m_dropDownRows);
    // The component is built once and kept, so later calls only bind it to the list again.
    if (!m_dc)
        m_dc = m_factory(
            this, m_ownConnection ? ReadConnection() : static_cast<TfwConnection *>(SessionConnection), ListContext());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QString::fromLatin1(m_shown));
    SetEditModule(QString::fromLatin1(m_editModule));
}

bool TluProductosClasificacion::OpenList()
{
    // The context is set again at each opening, because it may have changed since PrepareList
    // built the component. Code order matters for the category tree: a child such as 01.02 then
    // comes after its parent 01.
    m_dc->SetContext(ListContext());
    return m_dc->SelectAll(QStringLiteral("Codigo"));
}

namespace {
// Turns a component type into a plain function with the signature of Factory, so the shared list
// class can build any of them without being a template itself.
template<class T>
TfwDataComponent *makeClassification(QObject *owner, TfwConnection *connection, const TfwContext &context)
{
    return TfwDataComponent::Create<T>(owner, QString(), connection, context);
}
} // namespace

// One column is enough here, since the calculated tree text already holds both code and
// description.
TluProductosCategorias::TluProductosCategorias(QObject *owner)
    : TluProductosClasificacion(owner, &makeClassification<TdcProductosCategorias>, true, "CALPiramide", "TkvPR004", 20)
{
}
// The attribute and season lists load over the session's connection, while categories, types and
// manufacturers ask for ReadConnection.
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
// Names Nombre where the other code lists name Descripcion, because the manufacturers component
// has no Descripcion field.
TluProductosFabricantes::TluProductosFabricantes(QObject *owner)
    : TluProductosClasificacion(owner, &makeClassification<TdcProductosFabricantes>, true, "Codigo;Nombre", "TkvPR024")
{
}

} // namespace talvo
