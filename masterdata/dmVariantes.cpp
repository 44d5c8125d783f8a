/*
 * Stores and checks product variants, where a product varies in up to three dimensions such as
 * size and colour. Templates and their values are shared by all companies, while the values and
 * prices of a product's variants are kept apart from them in tables of their own. The lookup lists
 * read these tables with their own queries, and opening the template list on an empty table first
 * writes the default templates through the data components. TkvExisteVariante checks typed values
 * against the rows of one product. Dimensions are numbered from 1 in the NumVariante column, and
 * code that loops from 0 has to add 1.
 */
#include "masterdata/dmVariantes.h"

#include "framework/data/fwFieldTable.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/MasterNavigation.h"

#include <QDateTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "platform/core/MessageError.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

namespace {

// Requeried when open, reopened when the server refuses the requery.
void runQuery(TfwQuery *q)
{
    if (q->Active()) {
        try {
            q->Requery();
        } catch (const MessageError &) {
            // Close first, so that Open runs the statement afresh with the parameters set now. An
            // error from this second attempt is not caught here and reaches the caller.
            q->Close();
            q->Open();
        }
    } else {
        q->Open();
    }
}

TfwConnection *orSession(TfwConnection *connection)
{
    // The cast gives both branches the same pointer type, which the conditional operator needs. A
    // null connection thus means the session's, both for TkvExisteVariante and for
    // CreateDefaultVariantTemplates.
    return connection ? connection : static_cast<TfwConnection *>(SessionConnection);
}

// The shorter lists are the beginning of the longer ones: the first five of nine colours, then the
// first six. The semicolon separates values, so no value may contain one.
const QString Colores5 = QStringLiteral("Blanco;Beige;Marron;Negro;Azul");
const QString Colores6 = QStringLiteral("Blanco;Beige;Marron;Negro;Azul;Rojo");
const QString Colores9 = QStringLiteral("Blanco;Beige;Marron;Negro;Azul;Rojo;Amarillo;Verde;Gris");

// One default template. The two arrays run in parallel: valores[d] holds the semicolon-separated
// values of the dimension named in definicion[d], and an empty pair means that the template does
// not use that dimension.
struct TemplateRow {
    QString codigo;
    QString descripcion;
    QString definicion[3];
    QString valores[3];
};

// Dimensions are filled from the first on without gaps, and the first is never empty because
// Variante1Definicion is a required field. "Zapatos H", for example, has 11 numbers in dimension 1
// and 5 colours in dimension 2, which become 16 value rows.
QList<TemplateRow> defaultTemplates()
{
    const QString talla = QStringLiteral("Talla");
    const QString color = QStringLiteral("Color");
    const QString numero = QStringLiteral("Número");
    const QString tallas = QStringLiteral("XS;S;M;L;XL;XXL");
    return {
        {QStringLiteral("Colores"), QStringLiteral("Colores Básicos"), {color, {}, {}}, {Colores9, {}, {}}},
        {QStringLiteral("Zapatos H"), QStringLiteral("Zapatos Hombre"), {numero, color, {}},
            {QStringLiteral("36;37;38;39;40;41;42;43;44;45;46"), Colores5, {}}},
        {QStringLiteral("Zapatos M"), QStringLiteral("Zapatos Mujer"), {numero, color, {}},
            {QStringLiteral("32;33;34;35;36;37;38;39;40;41;42;43"), Colores6, {}}},
        {QStringLiteral("Tallas"), QStringLiteral("Tallas Básicas"), {talla, {}, {}}, {tallas, {}, {}}},
        {QStringLiteral("Tallas+Color"), QStringLiteral("Tallas y Colores Básicos"), {talla, color, {}},
            {tallas, Colores9, {}}},
        {QStringLiteral("Pantalones H"), QStringLiteral("Pantalones Hombre"), {talla, color, {}},
            {QStringLiteral("40;42;44;46;48;50;52;54"), Colores5, {}}},
        {QStringLiteral("Pantalones M"), QStringLiteral("Pantalones Mujer"), {talla, color, {}},
            {QStringLiteral("36;38;40;42;44;46"), Colores6, {}}},
        {QStringLiteral("Sujetadores"), QStringLiteral("Sujetadores"), {talla, QStringLiteral("Copa"), color},
            {QStringLiteral("75;80;85;90;95;105;110"), QStringLiteral("A;B;C;D;E;"), Colores5}},
    };
}

} // namespace

// "M", "Rojo" and "" give "M:Rojo". The key records no positions, so the values must be filled in
// order for SplitVariantKey to return them to the same dimensions, and a value must not contain a
// colon itself.
QString MakeVariantKey(const QString &atributo1, const QString &atributo2, const QString &atributo3)
{
    QString key = atributo1;
    if (!atributo2.isEmpty())
        key += u':' + atributo2;
    if (!atributo3.isEmpty())
        key += u':' + atributo3;
    return key;
}

void SplitVariantKey(const QString &key, QString &atributo1, QString &atributo2, QString &atributo3)
{
    // The outputs are cleared before the key is read, so an early return leaves the remaining ones
    // empty instead of holding old values. For the same reason the key must not be one of the
    // output strings.
    atributo1.clear();
    atributo2.clear();
    atributo3.clear();
    const QStringList parts = key.split(u':');
    // QStringList::value returns an empty string for an index past the end, so short keys need no
    // length check. "M: Rojo" gives "M", "Rojo" and "", and parts after the third are ignored.
    atributo1 = parts.value(0).trimmed();
    if (atributo1.isEmpty())
        return;
    atributo2 = parts.value(1).trimmed();
    if (atributo2.isEmpty())
        return;
    atributo3 = parts.value(2).trimmed();
}

// ---- Templates

void TdcProductosVariantesPlantillas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Plantillas Variantes Productos");
    params.TableName = QStringLiteral("ProductosVariantesPlantillas");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // Without a company in the key, a template's code is unique across the whole database.
    params.PerCompany = false;
    // These names must match the fields of the same name in DefineFields. Users cannot edit those
    // four columns, as they carry the stamp of who created and changed the row and when.
    params.Stamp = {.At = QStringLiteral("FechaModificado"),
        .By = QStringLiteral("OperadorModificado"),
        .CreatedAt = QStringLiteral("FechaCreado"),
        .CreatedBy = QStringLiteral("OperadorCreado")};
}

void TdcProductosVariantesPlantillas::DefineFields()
{
    // Only the first dimension is required, so a template with a single dimension is valid. The
    // fourth is defined but hidden, and the default templates leave it unset.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
        {.field = &Variante1Definicion,
            .name = "Variante1Definicion",
            .label = "Definición Variante 1",
            .required = true,
            .code = true},
        {.field = &Variante2Definicion, .name = "Variante2Definicion", .label = "Definición Variante 2", .code = true},
        {.field = &Variante3Definicion, .name = "Variante3Definicion", .label = "Definición Variante 3", .code = true},
        {.field = &Variante4Definicion,
            .name = "Variante4Definicion",
            .label = "Definición Variante 4",
            .code = true,
            .hidden = true},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &FechaCreado,
            .name = "FechaCreado",
            .label = "Fecha Creado",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &OperadorCreado,
            .name = "OperadorCreado",
            .label = "Creado por",
            .required = true,
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
        {.field = &FechaModificado,
            .name = "FechaModificado",
            .label = "Fecha Modificado",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &OperadorModificado,
            .name = "OperadorModificado",
            .label = "Modificado por",
            .required = true,
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
    });
    // This has to follow AddFields, which sets the Comentario pointer; before that it is null.
    Comentario->GetAnnex()->TextEditorButton = true;
}

bool TdcProductosVariantesPlantillas::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

void TdcProductosVariantesPlantillasAtributos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Atributos Plantillas Variantes Productos");
    params.TableName = QStringLiteral("ProductosVariantesPlantillasAtributos");
    // The same value may appear in two dimensions of a template, but only once within each.
    params.PrimaryKeyFields = QStringLiteral("CodPlantilla;NumVariante;Atributo");
    params.PerCompany = false;
}

void TdcProductosVariantesPlantillasAtributos::DefineFields()
{
    // Code and dimension are closed to editing because they tie the row to its template;
    // CreateDefaultVariantTemplates sets them from code. That leaves the value itself for the
    // user.
    AddFields({
        {.field = &CodPlantilla,
            .name = "CodPlantilla",
            .label = "Código Plantilla",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &NumVariante,
            .name = "NumVariante",
            .label = "Nº Variante",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Atributo,
            .name = "Atributo",
            .label = "Atributo",
            .width = 15,
            .required = true,
            .code = true,
            .emptyIsNull = true},
    });
}

// ---- A product's dimension values and variant data

void TdcProductosVariantes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Variantes");
    params.TableName = QStringLiteral("ProductosVariantes");
    // One row per value, not per combination: a product with 3 sizes and 2 colours has 5 rows
    // here. PerCompany is not switched off as it is for the templates, and the queries on this
    // table filter by Empresa.
    params.PrimaryKeyFields = QStringLiteral("CodProducto;NumVariante;Atributo");
}

void TdcProductosVariantes::DefineFields()
{
    AddFields({
        {.field = &CodProducto,
            .name = "CodProducto",
            .label = "Cód. Producto",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &NumVariante,
            .name = "NumVariante",
            .label = "Nº Variante",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Atributo,
            .name = "Atributo",
            .label = "Atributo",
            .width = 15,
            .required = true,
            .code = true,
            .emptyIsNull = true},
    });
}

void TdcProductosVariantesPrecios::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Precios Productos Variantes");
    params.TableName = QStringLiteral("ProductosVariantesPrecios");
    // Here a row stands for a whole variant, identified by a single key column, whereas
    // ProductosVariantes has a row for each dimension value.
    params.PrimaryKeyFields = QStringLiteral("CodProducto;ClaveVariante");
}

void TdcProductosVariantesPrecios::DefineFields()
{
    AddFields({
        {.field = &CodProducto, .name = "CodProducto", .label = "Cód. Producto", .required = true},
        {.field = &ClaveVariante, .name = "ClaveVariante", .label = "Clave Variante", .required = true},
        {.field = &Referencia, .name = "Referencia", .label = "Referencia"},
        {.field = &CodBarras, .name = "CodBarras", .label = "Cód. EAN"},
    });
    AddFields({
        {.field = &PrecioCoste, .name = "PrecioCoste", .label = "Precio Coste"},
        {.field = &DtoCoste1, .name = "DtoCoste1", .label = "% Dto. Coste 1"},
        {.field = &DtoCoste2, .name = "DtoCoste2", .label = "% Dto. Coste 2"},
        {.field = &PrecioVenta, .name = "PrecioVenta", .label = "Precio Venta"},
        {.field = &DtoVenta, .name = "DtoVenta", .label = "% Dto. Venta"},
    });
}

// ---- Lookup lists

TluVarianteBase::TluVarianteBase(QObject *owner, int dimension)
    : TfwLookUpList(owner)
    , m_dimension(dimension)
{
}

QString TluVarianteBase::ListSql(bool forProduct)
{
    // Distinct is needed because many products share a value: "M" used by 40 products is listed
    // once.
    QString text = QStringLiteral("SELECT Distinct Atributo FROM ProductosVariantes Where  Empresa = :PARAM_Empresa "
                                  "AND NumVariante = :PARAM_NumVariante");
    // The product parameter exists only in this form of the statement, so OpenList must use the
    // same flag when it binds the parameters.
    if (forProduct)
        text += QStringLiteral("\nAND CodProducto = :PARAM_Producto");
    return text + QStringLiteral("\nOrder By Atributo");
}

void TluVarianteBase::PrepareList()
{
    TfwLookUpList::PrepareList();
    // The query is created once and owned by the list, so PrepareList can run again without making
    // a second one. Its SQL is left to OpenList, since it depends on the filter.
    if (!m_query) {
        m_query = new TfwQuery(this);
        m_query->SetDBConnection(SessionConnection);
    }
    SetListDataSet(m_query);
    SetKeyField(QStringLiteral("Atributo"));
    SetListField(QStringLiteral("Atributo"));
}

bool TluVarianteBase::OpenList()
{
    // The filter value is the editing control's key list; its first element is the product.
    const QVariant filter = GetFilterValue();
    // A plain value is accepted as well as a list. QList::value(0) on an empty list gives an
    // invalid QVariant, which turns into an empty string.
    const QString product
        = filter.typeId() == QMetaType::QVariantList ? filter.toList().value(0).toString() : filter.toString();
    // With a null filter, an empty list or an empty product code, the list falls back to the
    // values of all the company's products instead of finding none.
    const bool forProduct = !filter.isNull()
        && !(filter.typeId() == QMetaType::QVariantList && filter.toList().isEmpty()) && !product.isEmpty();
    m_query->Close();
    // The text is set before the parameters because they are looked up by the names it contains.
    m_query->SetSQLText(ListSql(forProduct));
    m_query->ParamByName(QStringLiteral("PARAM_Empresa"))->setValue(Company());
    m_query->ParamByName(QStringLiteral("PARAM_NumVariante"))->setValue(m_dimension);
    if (forProduct)
        m_query->ParamByName(QStringLiteral("PARAM_Producto"))->setValue(product);
    m_query->Open();
    return !m_query->IsEmpty();
}

TluProductosVariantesPlantillas::TluProductosVariantesPlantillas(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluProductosVariantesPlantillas::PrepareList()
{
    TfwLookUpList::PrepareList();
    // The statement never changes, so it is written once, when the query is created; OpenList only
    // has to reopen it.
    if (!m_query) {
        m_query = new TfwQuery(this);
        m_query->SetDBConnection(SessionConnection);
        m_query->SQL() << QStringLiteral("SELECT Codigo, Descripcion FROM ProductosVariantesPlantillas")
                       << QStringLiteral("ORDER BY Codigo");
    }
    SetListDataSet(m_query);
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Descripcion"));
    SetEditModule(QStringLiteral("TkvPR035"));
}

// Returns whether there is anything to show. The defaults are tried only when the table is empty,
// so templates that users have entered are never mixed with them.
bool TluProductosVariantesPlantillas::OpenList()
{
    m_query->Close();
    m_query->Open();
    if (!m_query->IsEmpty())
        return true;
    try {
        // Writing on the query's own connection lets the reopened query below see the new rows.
        CreateDefaultVariantTemplates(m_query->DBConnection());
    } catch (const MessageError &e) {
        // Another user may have filled the table meanwhile: then the list
        // simply shows theirs; otherwise the table stays empty and the user
        // is told why.
        m_query->Close();
        m_query->Open();
        // Only a table that is still empty makes the failure worth telling; the error is shown as
        // a refusal note and not raised again.
        if (m_query->IsEmpty()) {
            TfwRuleNotes failure;
            failure.Refuse(e.message());
            AskNotes(MasterDataAsk(), failure);
        }
        return !m_query->IsEmpty();
    }
    // The result opened earlier is the empty one, so the query must run again to pick up the
    // templates just written.
    m_query->Close();
    m_query->Open();
    return !m_query->IsEmpty();
}

// ---- Existence of a variant

TkvExisteVariante::TkvExisteVariante(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(orSession(connection));
    m_query->SQL() << QStringLiteral("SELECT NumVariante, Atributo") << QStringLiteral("FROM")
                   << QStringLiteral("    ProductosVariantes") << QStringLiteral("WHERE") << QStringLiteral("    (")
                   << QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND")
                   << QStringLiteral("     \tCodProducto = :PARAM_PRODUCTO") << QStringLiteral("    )");
    // Prepared once here and then run for each check with new parameter values, which suits
    // checking many document lines with one object.
    m_query->Prepare();
}

TkvExisteVariante::~TkvExisteVariante() = default;

bool TkvExisteVariante::Exists(
    const QString &product, const QString &value1, const QString &value2, const QString &value3, int dimVariantes)
{
    const QString code = product.trimmed();
    const QString v1 = value1.trimmed();
    const QString v2 = value2.trimmed();
    const QString v3 = value3.trimmed();
    // The first dimension is needed in every case, so without it or without a product the answer
    // is no and the database is not asked.
    if (code.isEmpty() || v1.isEmpty())
        return false;
    // The filled values must match the number of dimensions exactly. With 2 dimensions, "M" and
    // "Rojo" pass, while "M" alone or a filled third value fails. Any number outside 1 to 3 is
    // refused.
    switch (dimVariantes) {
    case 1:
        if (!v2.isEmpty() || !v3.isEmpty())
            return false;
        break;
    case 2:
        if (v2.isEmpty() || !v3.isEmpty())
            return false;
        break;
    case 3:
        if (v2.isEmpty() || v3.isEmpty())
            return false;
        break;
    default:
        return false;
    }
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    // All rows of the product are fetched, whatever the dimension, so one run serves up to three
    // lookups.
    m_query->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(code);
    runQuery(m_query);
    if (m_query->IsEmpty())
        return false;
    // Each call starts again from the first row, because the previous search leaves the cursor
    // where it stopped. Case and surrounding spaces are ignored, so a typed "rojo" matches a
    // stored "Rojo".
    auto found = [this](int dimension, const QString &value) {
        for (m_query->First(); !m_query->Eof(); m_query->Next()) {
            if (m_query->FieldByName(QStringLiteral("NumVariante"))->AsInteger() == dimension
                && m_query->FieldByName(QStringLiteral("Atributo"))
                        ->AsString()
                        .trimmed()
                        .compare(value, Qt::CaseInsensitive)
                    == 0)
                return true;
        }
        return false;
    };
    // Each value is looked up in its own dimension, so this confirms that the values exist for the
    // product, not that the combination has a row in ProductosVariantesPrecios. Empty values were
    // already accepted by the switch and are skipped.
    if (!v3.isEmpty() && !found(3, v3))
        return false;
    if (!v2.isEmpty() && !found(2, v2))
        return false;
    return found(1, v1);
}

// ---- Default templates

void CreateDefaultVariantTemplates(TfwConnection *connection)
{
    connection = orSession(connection);
    // Owns both components and deletes them on return or when an error passes through. It is
    // declared before the transaction, so the transaction object is destroyed first, while the
    // components still exist.
    QObject owner;
    // The templates are shared by every company: no company to work for.
    auto *templates = TfwDataComponent::Create<TdcProductosVariantesPlantillas>(
        &owner, QStringLiteral("dcDefaultTemplates"), connection, TfwContext {});
    auto *values = TfwDataComponent::Create<TdcProductosVariantesPlantillasAtributos>(
        &owner, QStringLiteral("dcDefaultTemplateValues"), connection, TfwContext {});
    // A template without its values would keep the list from ever completing
    // it, so every row goes in together or none does.
    TfwTransaction transaction(*connection);
    for (const TemplateRow &t : defaultTemplates()) {
        templates->OpenAndAppend();
        templates->Codigo->setAsString(t.codigo);
        templates->Descripcion->setAsString(t.descripcion);
        TfwStringField *definitions[]
            = {templates->Variante1Definicion, templates->Variante2Definicion, templates->Variante3Definicion};
        for (int d = 0; d < 3; ++d) {
            // Unused dimensions are left unset instead of being written as empty text.
            if (!t.definicion[d].isEmpty())
                definitions[d]->setAsString(t.definicion[d]);
        }
        // The template is posted before its values, so a value row never refers to a template that
        // has not been written yet.
        templates->Post();
        for (int d = 0; d < 3; ++d) {
            // Skipping empty parts keeps a list that ends in a semicolon from adding a blank
            // value: "A;B;C;D;E;" gives five. An unused dimension has an empty list and adds no
            // rows.
            for (const QString &value : t.valores[d].split(u';', Qt::SkipEmptyParts)) {
                values->OpenAndAppend();
                values->CodPlantilla->setAsString(t.codigo);
                // Array index 0 is dimension 1 in the table, the numbering that Exists and the
                // lookup lists search by.
                values->NumVariante->setAsInteger(d + 1);
                values->Atributo->setAsString(value);
                values->Post();
            }
        }
    }
    // Reached only when every row was posted; an error in the loop leaves the function before the
    // commit.
    transaction.Commit();
}

} // namespace talvo
