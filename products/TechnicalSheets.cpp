/*
 * Keeps the technical sheets of products: a header per product and revision, with text lines,
 * characteristics, standards and nutrients in tables that share those two key fields. The data
 * components describe their tables to the framework, and the suggestion lookups offer values
 * already used in a column, from one list of sources. TSheetEditing hooks the header's dataset
 * events, so a sheet past the editing state refuses edits and deletes there. ChangeState asks for
 * the new state and ApplyState checks it, passes that guard by a flag and stamps user and time.
 */
#include "products/TechnicalSheets.h"

#include <QDate>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <utility>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/util/fwExecut.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

namespace {

// Shared by the four detail tables, which all have an EstiloTexto field with the TextStyleTexts
// choices.
const QString SheetStyleLabel = QStringLiteral("Estilo Texto");

// The suggestion lookups: the column offered, its table and the key values
// that filter it (the row's group, then its key).
struct TSheetSuggestionSource {
    // The bare class name, letter for letter: describeSheetSuggestion finds the row by the name
    // the macro below turns into text.
    const char *lookupClass;
    // Serves as the selected column, the sort column and both the key and list field of the
    // lookup.
    const char *column;
    const char *table;
    // The number of colons in this text is taken as the number of parameters, so a colon may
    // appear only in front of a parameter name. The names must come in the order PARAM_GRUPO,
    // PARAM_CLAVE, because values are bound by position.
    const char *filter; // empty: no condition
};

// The two sources on ProductosFichaTecnicaCaracteres differ only in the column offered, Valor or
// Detalles.
constexpr TSheetSuggestionSource SheetSuggestionSources[] = {
    {"TluProductosFichaTecnicaFormatoImpresion", "FormatoImpresion", "ProductosFichaTecnica", ""},
    {"TluProductosFichaTecnicaTextos", "Texto", "ProductosFichaTecnicaTextos", "Grupo = :PARAM_GRUPO"},
    {"TluProductosFichaTecnicaCaracteres", "Valor", "ProductosFichaTecnicaCaracteres",
        "GrupoCaracter = :PARAM_GRUPO AND ClaveCaracter = :PARAM_CLAVE"},
    {"TluProductosFichaTecnicaCaracteresDetalles", "Detalles", "ProductosFichaTecnicaCaracteres",
        "GrupoCaracter = :PARAM_GRUPO AND ClaveCaracter = :PARAM_CLAVE"},
    {"TluProductosFichaTecnicaNormasDetalles", "Detalles", "ProductosFichaTecnicaNormas",
        "GrupoNormas = :PARAM_GRUPO AND ClaveNorma = :PARAM_CLAVE"},
};

// The reference points into the constant table above, so callers may keep it. A name without a row
// is a programming error and throws instead of giving an empty list.
const TSheetSuggestionSource &sheetSuggestionSource(const QString &lookupClass)
{
    for (const TSheetSuggestionSource &s : SheetSuggestionSources)
        if (lookupClass == QLatin1String(s.lookupClass))
            return s;
    throw std::logic_error("unknown technical-sheet suggestion lookup");
}

QStringList sheetSuggestionLines(const TSheetSuggestionSource &s)
{
    // For the text lines this gives SELECT DISTINCT Texto, FROM ProductosFichaTecnicaTextos, WHERE
    // Grupo = :PARAM_GRUPO, ORDER BY Texto. Only names from the constant table are joined into the
    // statement; the row's own values travel as parameters.
    QStringList lines {
        QStringLiteral("SELECT DISTINCT ") + QLatin1String(s.column), QStringLiteral("FROM ") + QLatin1String(s.table)};
    if (*s.filter)
        lines << QStringLiteral("WHERE ") + QLatin1String(s.filter);
    // Sorting by the selected column keeps the statement valid together with DISTINCT.
    lines << QStringLiteral("ORDER BY ") + QLatin1String(s.column);
    return lines;
}

// The lookup key as a list: one value or several.
QVariantList sheetKeyValues(const QVariant &value)
{
    // A key of several fields can come as a list of variants or of strings; both end as one
    // variant per key part.
    if (value.metaType().id() == QMetaType::QVariantList)
        return value.toList();
    if (value.metaType().id() == QMetaType::QStringList) {
        QVariantList out;
        for (const QString &s : value.toStringList())
            out << s;
        return out;
    }
    // An invalid value gives an empty list, not a list with one empty element, and OpenList then
    // binds nulls.
    return value.isValid() ? QVariantList {value} : QVariantList {};
}

} // namespace

// The position of a text is the number stored in Estado, and ChangeState uses the chosen position
// directly as the new state. Reordering the texts would change the meaning of stored sheets.
const QStringList &SheetStateTexts()
{
    static const QStringList texts {QStringLiteral("Edición"), QStringLiteral("Elaborada"), QStringLiteral("Aprobada"),
        QStringLiteral("Vigente"), QStringLiteral("Histórico")};
    return texts;
}

const QStringList &SheetTextGroupTexts()
{
    // The position is the stored Grupo of a text line, so a further group can only go at the end.
    static const QStringList texts {QStringLiteral("Descripcion"), QStringLiteral("Ingredientes"),
        QStringLiteral("Proceso Productivo"), QStringLiteral("Claims"), QStringLiteral("Grupos Sensibles")};
    return texts;
}

// The position is the stored style, and it is not a set of bits: 1, 2 and 3 are the single styles,
// 4 to 6 the pairs and 7 all three. Position 0 is the empty text, for no style.
const QStringList &TextStyleTexts()
{
    static const QStringList texts {QString(), QStringLiteral("Negrito"), QStringLiteral("Subrayado"),
        QStringLiteral("Cursivo"), QStringLiteral("Negr. y Subr."), QStringLiteral("Negr. y Curs."),
        QStringLiteral("Subr. y Curs."), QStringLiteral("Negr., Subr. y Curs.")};
    return texts;
}

const QStringList &SheetUnitTexts()
{
    // Stored by position, 0 for g and 1 for ml.
    static const QStringList texts {QStringLiteral("g"), QStringLiteral("ml")};
    return texts;
}

QString SheetNotEditableText()
{
    return QStringLiteral("Solo es posible modificar/borrar la ficha si el estado es \"Edición\"");
}

QString SheetNoRightText()
{
    return QStringLiteral("No tiene permiso para realizar esta acción");
}

QString SheetStateQuestion()
{
    return QStringLiteral("¿Seleccione el Nuevo Estado?");
}

QString SheetNotApprovedText()
{
    // The state's name comes from the shared list, so the message follows a change of its caption.
    return QStringLiteral("La Ficha no esta ") + SheetStateTexts().at(SheetAprobada);
}

QString SheetRevisionInForceText(int revision)
{
    // The quoted number is put in twice, once for the revision in force and once for the one to be
    // made historic first; both are the same revision.
    const QString n = u'"' + QString::number(revision) + u'"';
    return QStringLiteral("La revisión ") + n + QStringLiteral(" aún esta vigente.\r\n")
        + QStringLiteral("Para poner esta revisión como vigente, antes deberá cambiar a estado histórico la revisión ")
        + n;
}

QString SheetSubFolder(const QString &code, int revision)
{
    // Revision 2 of product A100 gives Productos\A100\Ficha Tecnica\2. Each revision has its own
    // folder, which lets a deleted revision take its files along without touching the others.
    // Another pattern here would lose sight of folders already made.
    return QStringLiteral("Productos\\") + code + QStringLiteral("\\Ficha Tecnica\\") + QString::number(revision);
}

QString SheetFolder(const QString &code, int revision)
{
    // Can throw a MessageError when there is no linked-files folder; the delete handler of
    // TSheetEditing catches it.
    return LinkedFilesFolder(SheetSubFolder(code, revision));
}

// Takes valor as the amount per 100 units and irAdultos as the adult reference intake. With valor
// 12, reference 60 and a serving of 200, the serving holds 24, ir is 12 x 100 / 60 = 20 percent
// and irServing is 24 x 100 / 60 = 40 percent.
TNutritionFigures CalculateNutrition(double valor, double irAdultos, double servingQuantity)
{
    TNutritionFigures f;
    f.serving = valor * servingQuantity / 100;
    // Without a reference both percentages stay unset, which avoids a division by zero and lets
    // the caller tell "no percentage" from 0 percent.
    if (irAdultos != 0) {
        f.ir = valor * 100 / irAdultos;
        f.irServing = f.serving * 100 / irAdultos;
    }
    return f;
}

// ---- Header

void TdcProductosFichaTecnica::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Ficha Técnica");
    params.TableName = QStringLiteral("ProductosFichaTecnica");
    // The detail tables start their keys with these same two fields, which ties their rows to one
    // revision.
    params.PrimaryKeyFields = QStringLiteral("CodProducto;Revision");
    // The three stamp columns are also closed to editing in DefineFields.
    params.Stamp = {.At = QStringLiteral("FechaModificado"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaCreado")};
}

void TdcProductosFichaTecnica::DefineFields()
{
    using E = TfwEditRestriction;
    // Fields marked E::Never are written by code: the product by InitNewSheet, the state with its
    // users and dates by TSheetEditing::ApplyState. Revision can be typed only while the record is
    // being inserted. The designated initialisers must keep the member order of the field
    // description, or they do not compile.
    AddFields({
        {.field = &CodProducto, .name = "CodProducto", .label = "Cód. Producto", .required = true, .edit = E::Never},
        {.field = &Revision, .name = "Revision", .label = "Nº Revisión", .required = true, .edit = E::WhileInserting},
        {.field = &FechaRevision, .name = "FechaRevision", .label = "Fecha Revisión", .required = true},
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .width = 12,
            .required = true,
            .items = SheetStateTexts(),
            .edit = E::Never},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
        {.field = &Pack, .name = "Pack", .label = "Pack"},
        {.field = &CodigoEnvase, .name = "CodigoEnvase", .label = "Código Envase", .code = true},
        {.field = &CodigoFCE, .name = "CodigoFCE", .label = "Código FCE", .code = true},
        {.field = &CodigoSID, .name = "CodigoSID", .label = "Código SID", .code = true},
        {.field = &FormatoImpresion,
            .name = "FormatoImpresion",
            .label = "FormatoImpresion",
            .code = true,
            .list = &TluProductosFichaTecnicaFormatoImpresion::staticMetaObject},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &AnalisisNutricionalCant,
            .name = "AnalisisNutricionalCant",
            .label = "Análisis Nutricional Cant.",
            .required = true},
        {.field = &AnalisisNutricionalUnidadMedida,
            .name = "AnalisisNutricionalUnidadMedida",
            .label = "Análisis Nutricional Unidad",
            .width = 8,
            .required = true,
            .items = SheetUnitTexts()},
        {.field = &AnalisisNutricionalRacionCant,
            .name = "AnalisisNutricionalRacionCant",
            .label = "Análisis Nutricional Ración Cant.",
            .required = true},
        {.field = &AnalisisNutricionalRacionesEnvase,
            .name = "AnalisisNutricionalRacionesEnvase",
            .label = "Análisis Nutricional Raciones Envase",
            .required = true},
        {.field = &AnalisisNutricionalTexto, .name = "AnalisisNutricionalTexto", .label = "Análisis Nutricional Texto"},
        {.field = &AnalisisNutricionalRacionTexto,
            .name = "AnalisisNutricionalRacionTexto",
            .label = "Análisis Nutricional Ración Texto"},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .required = true, .edit = E::Never},
        {.field = &FechaModificado,
            .name = "FechaModificado",
            .label = "Fecha Modificado",
            .required = true,
            .edit = E::Never},
        {.field = &Operador,
            .name = "Operador",
            .label = "Usuario",
            .required = true,
            .list = &TluUsuarios::staticMetaObject,
            .edit = E::Never},
        {.field = &ElaboradoPor,
            .name = "ElaboradoPor",
            .label = "Elaborada Por",
            .list = &TluUsuarios::staticMetaObject,
            .edit = E::Never},
        {.field = &FechaElaborado, .name = "FechaElaborado", .label = "Fecha Elaborada", .edit = E::Never},
        {.field = &AprobadoPor,
            .name = "AprobadoPor",
            .label = "Aprobado Por",
            .list = &TluUsuarios::staticMetaObject,
            .edit = E::Never},
        {.field = &FechaAprobado, .name = "FechaAprobado", .label = "Fecha Aprobada", .edit = E::Never},
        {.field = &FechaCambioEstado, .name = "FechaCambioEstado", .label = "Fecha Cambio Estado", .edit = E::Never},
        {.field = &CambioEstadoPor,
            .name = "CambioEstadoPor",
            .label = "Cambio Estado Por",
            .list = &TluUsuarios::staticMetaObject,
            .edit = E::Never},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreTexto3, .name = "LibreTexto3", .label = "Libre Texto 3"},
        {.field = &LibreTexto4, .name = "LibreTexto4", .label = "Libre Texto 4"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Númerico 1"},
        {.field = &LibreNumerico2, .name = "LibreNumerico2", .label = "Libre Númerico 2"},
        {.field = &LibreNumerico3, .name = "LibreNumerico3", .label = "Libre Númerico 3"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreEntero2, .name = "LibreEntero2", .label = "Libre Entero 2"},
        {.field = &LibreEntero3, .name = "LibreEntero3", .label = "Libre Entero 3"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreFecha2, .name = "LibreFecha2", .label = "Libre Fecha 2"},
        {.field = &LibreFecha3, .name = "LibreFecha3", .label = "Libre Fecha 3"},
    });
    // Has to follow AddFields, which receives the address of the Comentario pointer and fills it.
    Comentario->GetAnnex()->TextEditorButton = true;
}

void TdcProductosFichaTecnica::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Estado cannot be typed, so a new sheet gets its starting state here. It is also the state in
    // which TSheetEditing allows edits.
    Estado->setAsInteger(SheetEdicion);
    // These fields are required, so the starting values let a sheet be saved without filling in
    // the nutrition part. The serving of 200 is what the nutrient rows use for their calculated
    // columns.
    AnalisisNutricionalCant->setAsFloat(100);
    AnalisisNutricionalRacionCant->setAsFloat(200);
    AnalisisNutricionalRacionesEnvase->setAsFloat(0);
    // Position 1 of SheetUnitTexts, ml.
    AnalisisNutricionalUnidadMedida->setAsInteger(1);
}

// ---- Text lines

void TdcProductosFichaTecnicaTextos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Ficha Técnica Textos");
    params.TableName = QStringLiteral("ProductosFichaTecnicaTextos");
    // The id in the key allows several lines in one group; characteristics and standards use a key
    // text there and so hold one row for each.
    params.PrimaryKeyFields = QStringLiteral("CodProducto;Revision;Grupo;id");
}

void TdcProductosFichaTecnicaTextos::DefineFields()
{
    using E = TfwEditRestriction;
    // Texto takes its suggestions from lines of the same Grupo, the single parameter of its
    // source.
    AddFields({
        {.field = &CodProducto, .name = "CodProducto", .label = "Cód. Producto", .required = true, .edit = E::Never},
        {.field = &Revision, .name = "Revision", .label = "Revisión", .required = true, .edit = E::Never},
        {.field = &Grupo,
            .name = "Grupo",
            .label = "Grupo",
            .width = 12,
            .required = true,
            .items = SheetTextGroupTexts(),
            .edit = E::Never},
        {.field = &id, .name = "id", .label = "Id", .edit = E::Never},
        {.field = &Posicion, .name = "Posicion", .label = "Posición"},
        {.field = &Texto,
            .name = "Texto",
            .label = "Texto",
            .width = 250,
            .list = &TluProductosFichaTecnicaTextos::staticMetaObject,
            .keyFields = "Grupo"},
        {.field = &EstiloTexto, .name = "EstiloTexto", .label = SheetStyleLabel, .width = 5, .items = TextStyleTexts()},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
    });
}

// ---- Characteristics

void TdcProductosFichaTecnicaCaracteres::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Ficha Técnica Características");
    params.TableName = QStringLiteral("ProductosFichaTecnicaCaracteres");
    // A characteristic can appear once in a group of a revision, whatever its value.
    params.PrimaryKeyFields = QStringLiteral("CodProducto;Revision;GrupoCaracter;ClaveCaracter");
}

void TdcProductosFichaTecnicaCaracteres::DefineFields()
{
    using E = TfwEditRestriction;
    // The position is the stored GrupoCaracter and also the value that filters the suggestions, so
    // the order must stay as it is.
    QStringList groups {QStringLiteral("Organolepticos"), QStringLiteral("Físico Químicos"),
        QStringLiteral("Microbiológicos"), QStringLiteral("Utilización y Conservación"), QStringLiteral("Envase"),
        QStringLiteral("Embalaje"), QStringLiteral("Paletización"), QStringLiteral("Alérgenos")};
    // Valor and Detalles name the group before the key in keyFields, the order in which the
    // suggestion query binds its two parameters. Swapping them would look for the key among the
    // groups.
    AddFields({
        {.field = &CodProducto, .name = "CodProducto", .label = "Cód. Producto", .required = true, .edit = E::Never},
        {.field = &Revision, .name = "Revision", .label = "Nº Revisión", .required = true, .edit = E::Never},
        {.field = &GrupoCaracter,
            .name = "GrupoCaracter",
            .label = "Grupo",
            .width = 12,
            .required = true,
            .items = groups,
            .edit = E::Never},
        {.field = &ClaveCaracter,
            .name = "ClaveCaracter",
            .label = "Clave",
            .width = 25,
            .lookup = "TluFichaTecnicaCaracteres",
            .keyFields = "GrupoCaracter"},
        {.field = &Valor,
            .name = "Valor",
            .label = "Valor",
            .width = 50,
            .list = &TluProductosFichaTecnicaCaracteres::staticMetaObject,
            .keyFields = "GrupoCaracter;ClaveCaracter"},
        {.field = &Detalles,
            .name = "Detalles",
            .label = "Detalles",
            .width = 20,
            .list = &TluProductosFichaTecnicaCaracteresDetalles::staticMetaObject,
            .keyFields = "GrupoCaracter;ClaveCaracter"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &EstiloTexto, .name = "EstiloTexto", .label = SheetStyleLabel, .width = 5, .items = TextStyleTexts()},
        {.field = &Posicion, .name = "Posicion", .label = "Posición"},
    });
}

// ---- Standards

void TdcProductosFichaTecnicaNormas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Ficha Técnica Normas");
    params.TableName = QStringLiteral("ProductosFichaTecnicaNormas");
    // The group is part of the key, so the same ClaveNorma may stand under more than one group of
    // a revision.
    params.PrimaryKeyFields = QStringLiteral("CodProducto;Revision;GrupoNormas;ClaveNorma");
}

void TdcProductosFichaTecnicaNormas::DefineFields()
{
    using E = TfwEditRestriction;
    // Detalles is suggested from rows with the same group and standard. Pais is defined but
    // hidden, so it belongs to the record without being offered as a visible column.
    AddFields({
        {.field = &CodProducto, .name = "CodProducto", .label = "Cód. Producto", .required = true, .edit = E::Never},
        {.field = &Revision, .name = "Revision", .label = "Revisión", .required = true, .edit = E::Never},
        {.field = &GrupoNormas,
            .name = "GrupoNormas",
            .label = "Grupo",
            .width = 12,
            .required = true,
            .items = {QStringLiteral("Etiquetado"), QStringLiteral("Calidad"), QStringLiteral("Otras")},
            .edit = E::Never},
        {.field = &ClaveNorma,
            .name = "ClaveNorma",
            .label = "Clave",
            .width = 30,
            .lookup = "TluFichaTecnicaNormas",
            .keyFields = "GrupoNormas"},
        {.field = &Detalles,
            .name = "Detalles",
            .label = "Detalles",
            .width = 40,
            .list = &TluProductosFichaTecnicaNormasDetalles::staticMetaObject,
            .keyFields = "GrupoNormas;ClaveNorma"},
        {.field = &Pais, .name = "Pais", .label = "País", .hidden = true},
        {.field = &Posicion, .name = "Posicion", .label = "Posición"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &EstiloTexto, .name = "EstiloTexto", .label = SheetStyleLabel, .width = 5, .items = TextStyleTexts()},
    });
}

// ---- Nutrients

void TdcProductosFichaTecnicaAnalisisNutricional::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Ficha Tecnica Análisis Nutricional");
    params.TableName = QStringLiteral("ProductosFichaTecnicaAnalisisNutricional");
    // There is no group here: a nutrient appears once in a revision.
    params.PrimaryKeyFields = QStringLiteral("CodProducto;Revision;Clave");
}

void TdcProductosFichaTecnicaAnalisisNutricional::DefineFields()
{
    using E = TfwEditRestriction;
    // The three CAL_ fields are marked as calculated and get their values in DataCalcFields.
    // ValorIRAdultos may be left empty, and an emptied value becomes null; ValorIRNinyos is hidden
    // and takes no part in the calculation.
    AddFields({
        {.field = &CodProducto, .name = "CodProducto", .label = "Cód. Producto", .required = true, .edit = E::Never},
        {.field = &Revision, .name = "Revision", .label = "Nº Revisión", .required = true, .edit = E::Never},
        {.field = &Clave,
            .name = "Clave",
            .label = "Clave",
            .width = 25,
            .required = true,
            .lookup = "TluFichaTecnicaTiposAnalisisNutricional"},
        {.field = &SignoValor, .name = "SignoValor", .label = "Signo Valor", .width = 5},
        {.field = &Valor, .name = "Valor", .label = "Valor", .required = true, .format = "#,##0.###;;"},
        {.field = &ValorIRAdultos, .name = "ValorIRAdultos", .label = "Valor I.R. Adultos", .emptyIsNull = true},
        {.field = &ValorIRNinyos,
            .name = "ValorIRNinyos",
            .label = "Valor I.R. Niños",
            .emptyIsNull = true,
            .edit = E::Never,
            .hidden = true},
        {.field = &UnidadMedida,
            .name = "UnidadMedida",
            .label = "Análisis Nutricional Unidad",
            .width = 8,
            .items = SheetUnitTexts(),
            .hidden = true},
        {.field = &Posicion, .name = "Posicion", .label = "Posición", .required = true},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &EstiloTexto, .name = "EstiloTexto", .label = SheetStyleLabel, .width = 5, .items = TextStyleTexts()},
        {.field = &CAL_IR, .name = "CAL_IR", .label = "% I.R.", .format = "#,##0.0;; ", .calculated = true},
        {.field = &CAL_ValorRacion,
            .name = "CAL_ValorRacion",
            .label = "Valor Ración",
            .format = "#,##0.###;; ",
            .calculated = true},
        {.field = &CAL_IR_Racion,
            .name = "CAL_IR_Racion",
            .label = "% I.R. Ración",
            .format = "#,##0.0;; ",
            .calculated = true},
    });
}

// Fills the calculated columns of a nutrient row from its own values and the serving size of the
// header that Sheet points to.
void TdcProductosFichaTecnicaAnalisisNutricional::DataCalcFields()
{
    // Without an open header the serving counts as 0. CAL_IR does not depend on it and still comes
    // out right, while the serving amount becomes 0.
    const double serving = Sheet && Sheet->Active() ? Sheet->AnalisisNutricionalRacionCant->AsFloat() : 0;
    const TNutritionFigures f = CalculateNutrition(Valor->AsFloat(), ValorIRAdultos->AsFloat(), serving);
    // An unset percentage clears the column instead of writing 0, so a nutrient without a
    // reference intake differs from one that contributes nothing.
    if (f.ir)
        CAL_IR->setAsFloat(*f.ir);
    else
        CAL_IR->Clear();
    CAL_ValorRacion->setAsFloat(f.serving);
    if (f.irServing)
        CAL_IR_Racion->setAsFloat(*f.irServing);
    else
        CAL_IR_Racion->Clear();
}

// ---- Suggestions

void TluProductosFichaTecnicaSuggestion::PrepareList()
{
    QString column;
    QString table;
    QString filter;
    int keys = 0;
    // The subclass supplies all four values through Describe; this method uses only the column.
    Describe(column, table, filter, keys);
    TfwLookUpList::PrepareList();
    // The statement depends on the class alone, so the query is built and prepared once and kept
    // for the life of the lookup. OpenList later changes only its parameter values.
    if (!m_query) {
        // Checked before the query is created, so a later call with a connection can still build
        // it.
        if (!SessionConnection)
            throw dataset::DatabaseError(QStringLiteral("No hay conexión con la base de datos"));
        m_query = new TfwQuery(this);
        m_query->SetSession(&SessionConnection->ADOConnection());
        const TSheetSuggestionSource &s = sheetSuggestionSource(QLatin1String(metaObject()->className()));
        m_query->SetSQLText(sheetSuggestionLines(s).join(u'\n'));
        m_query->Prepare();
    }
    SetListDataSet(m_query);
    // Key and list field are the same column: what is shown is also what is stored, since a
    // suggestion is plain text and not a reference to another record.
    SetKeyField(column);
    SetListField(column);
    SetWidthMode(50);
}

// Binds the current row's filter values and loads the list; false means that there is nothing to
// suggest. PrepareList must have run before, because it creates the query used here.
bool TluProductosFichaTecnicaSuggestion::OpenList()
{
    QString column;
    QString table;
    QString filter;
    int keys = 0;
    Describe(column, table, filter, keys);
    const QVariantList values = sheetKeyValues(GetFilterValue());
    // Two names cover the sources in the table, whose filters hold 0, 1 or 2 parameters. A filter
    // with a third would need another name here and in SheetSuggestions.
    const char *names[] = {"PARAM_GRUPO", "PARAM_CLAVE"};
    // A missing value is bound as null, and a comparison with null matches no row, so an
    // incomplete key gives an empty list rather than values of other groups.
    for (int i = 0; i < keys; ++i)
        m_query->ParamByName(QLatin1String(names[i]))->setValue(i < values.size() ? values[i] : QVariant());
    // An open query would keep the rows of the previous key, so it is run again with the new
    // values. If that fails it is closed and opened afresh, and an error of this second attempt
    // reaches the caller.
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
    return !m_query->IsEmpty();
}

namespace {
void describeSheetSuggestion(const char *cls, QString &column, QString &table, QString &filter, int &keys)
{
    const TSheetSuggestionSource &s = sheetSuggestionSource(QLatin1String(cls));
    column = QLatin1String(s.column);
    table = QLatin1String(s.table);
    filter = QLatin1String(s.filter);
    // "GrupoCaracter = :PARAM_GRUPO AND ClaveCaracter = :PARAM_CLAVE" has two colons and gives 2;
    // an empty filter gives 0.
    keys = int(filter.count(u':'));
}
} // namespace

// Writes the constructor and Describe of one lookup class. The class name is turned into text to
// find its source, so a renamed class needs the same change in SheetSuggestionSources.
#define TALVO_SHEET_SUGGESTION(Class)                                                                                  \
    Class::Class(QObject *owner)                                                                                       \
        : TluProductosFichaTecnicaSuggestion(owner)                                                                    \
    {                                                                                                                  \
    }                                                                                                                  \
    void Class::Describe(QString &column, QString &table, QString &filter, int &keys) const                            \
    {                                                                                                                  \
        describeSheetSuggestion(#Class, column, table, filter, keys);                                                  \
    }

// A class listed here without a source row still compiles; the error comes as an exception when
// Describe is first called.
TALVO_SHEET_SUGGESTION(TluProductosFichaTecnicaFormatoImpresion)
TALVO_SHEET_SUGGESTION(TluProductosFichaTecnicaTextos)
TALVO_SHEET_SUGGESTION(TluProductosFichaTecnicaCaracteres)
TALVO_SHEET_SUGGESTION(TluProductosFichaTecnicaCaracteresDetalles)
TALVO_SHEET_SUGGESTION(TluProductosFichaTecnicaNormasDetalles)

#undef TALVO_SHEET_SUGGESTION

QStringList SheetSuggestions(TfwConnection &connection, const QString &lookupClass, const QStringList &keys)
{
    // Runs the same statement as the lookup classes without a lookup object, on the connection
    // given. The keys come in the order group, key; those beyond the filter's parameters are
    // ignored.
    const TSheetSuggestionSource &s = sheetSuggestionSource(lookupClass);
    sql::SqlParams params;
    const char *names[] = {"PARAM_GRUPO", "PARAM_CLAVE"};
    const int count = int(QString::fromLatin1(s.filter).count(u':'));
    // As in OpenList, a key that was not given is bound as null and matches nothing.
    for (int i = 0; i < count; ++i)
        params.emplace_back(QLatin1String(names[i]), i < keys.size() ? QVariant(keys[i]) : QVariant());
    QSqlQuery q = connection.ADOConnection().exec(sheetSuggestionLines(s).join(u'\n'), params);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// ---- Editing rules

TSheetEditing::TSheetEditing(QObject *owner, TdcProductosFichaTecnica *sheet)
    : QObject(owner)
    , m_sheet(sheet)
    , m_query(sheet->CreateCompanion<TdcProductosFichaTecnica>(this, QStringLiteral("FichaQuery")))
{
    // The handlers capture this object, so it has to live as long as the sheet's dataset can raise
    // these events. They also cover edits and deletes started elsewhere on the same dataset, not
    // only those made through this class.
    dataset::DataSet *ds = m_sheet->DataSet();
    ds->setEvent(dataset::DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { ensureEditable(); });
    ds->setEvent(dataset::DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        // Comes first, so a refused delete never gets as far as noting a folder.
        ensureEditable();
        // Drops a folder left from a delete that did not reach AfterDelete.
        m_deletedFolder.clear();
        if (!m_sheet->CodProducto->IsNull()) {
            try {
                // Worked out while the record is still current; after the delete its product and
                // revision can no longer be read from it.
                m_deletedFolder = SheetFolder(m_sheet->CodProducto->AsString(), m_sheet->Revision->AsInteger());
            } catch (const MessageError &) {
                // No linked-files folder: nothing to remove afterwards.
            }
        }
    });
    ds->setEvent(dataset::DataSetEvent::AfterDelete, [this](dataset::DataSet &) {
        // The files go only after the record is really deleted, so a failed delete keeps them. The
        // exchange empties the member, and the same folder cannot be removed twice.
        const QString folder = std::exchange(m_deletedFolder, QString());
        if (!folder.isEmpty())
            DeleteFolder(folder, true);
    });
}

// The common guard of BeforeEdit and BeforeDelete: returns to let the action go on, or stops it
// with Abort.
void TSheetEditing::ensureEditable()
{
    // The flag is raised only by ApplyState, which has to edit sheets in any state, for example to
    // make a sheet in force historic.
    if (m_changingState || m_sheet->Estado->AsInteger() <= SheetEdicion)
        return;
    if (ShowMessageBar)
        ShowMessageBar(SheetNotEditableText());
    // Stops the action even when no message bar is connected; the text is only an explanation.
    Abort();
}

void TSheetEditing::InitNewSheet(const QString &productCode)
{
    // Expects a sheet already being inserted, since the fields are set without opening an edit.
    // The product cannot be typed by the user, so it is given here; the revision number is left to
    // the caller.
    m_sheet->CodProducto->setAsString(productCode);
    // A null time with a valid date gives midnight, so the revision date carries no time of day.
    m_sheet->FechaRevision->setAsDateTime(QDateTime(QDate::currentDate(), QTime()));
    m_sheet->FormatoImpresion->setAsString(QStringLiteral("Estandard"));
}

int TSheetEditing::NextRevision(const QString &productCode)
{
    // Descending order puts the highest revision first: 1, 2 and 5 give 6, so gaps are not filled.
    // The search runs on m_query, a companion, which leaves the sheet being edited on its own
    // record.
    m_query->SelectWhere(
        QStringLiteral("CodProducto"), 1, QStringLiteral("Revision DESC"), productCode, QStringLiteral("="));
    // A product without sheets starts at 1, which keeps 0 free as the "none" answer of
    // RevisionInForce.
    const int next = m_query->IsEmpty() ? 1 : m_query->Revision->AsInteger() + 1;
    m_query->Close();
    return next;
}

int TSheetEditing::RevisionInForce(const QString &productCode)
{
    // Returns 0 when no sheet of the product is in force. Should several be, the ascending order
    // picks the lowest revision.
    m_query->SelectWhere(QStringList {QStringLiteral("CodProducto"), QStringLiteral("Estado")}, 1,
        QStringLiteral("Revision"), QVariantList {productCode, int(SheetVigente)},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
    const int revision = m_query->IsEmpty() ? 0 : m_query->Revision->AsInteger();
    m_query->Close();
    return revision;
}

bool TSheetEditing::ChangeState()
{
    // The right is checked before the question, so a user without it is stopped and not asked
    // first.
    if (!CurrentUserHoldsRestrictedAreaRight())
        RaiseStop(SheetNoRightText());
    // With no way to ask, nothing changes and the caller sees the same false as after a cancel.
    if (!Ask)
        return false;
    TfwRuleNotes notes;
    // Every option is a state, the first one too: a cancel answers -1.
    const TfwRuleNote &question
        = notes.Ask(SheetStateQuestion(), SheetStateTexts()).Default(m_sheet->Estado->AsInteger()).Cancelled(-1);
    // The answer is the position in SheetStateTexts, which is the state number itself; 0 is
    // therefore a real choice and only negative values mean a cancel.
    const int state = AskNote(Ask, question);
    if (state < 0)
        return false;
    // Its stops pass through as exceptions, so true is returned only once the new state is posted.
    ApplyState(state);
    return true;
}

void TSheetEditing::ApplyState(int newState, const QDateTime &now)
{
    // Both conditions are tested before Edit, so a refusal leaves the sheet without an open edit.
    // A sheet goes into force only with an approver recorded and no revision of the product in
    // force.
    if (newState == SheetVigente) {
        if (m_sheet->AprobadoPor->IsNull())
            RaiseStop(SheetNotApprovedText());
        if (const int inForce = RevisionInForce(m_sheet->CodProducto->AsString()); inForce != 0)
            RaiseStop(SheetRevisionInForceText(inForce));
    }
    // The user belongs to the sheet's own connection; the session's user is the fallback for a
    // sheet without one.
    const int user = m_sheet->Connection() ? m_sheet->Connection()->ProgramUserId() : int(CurrentUserId);
    // Set before Edit, because Edit raises BeforeEdit and ensureEditable would refuse a sheet past
    // the editing state. The rollback restores the flag on leaving, also by an exception, so the
    // guard does not stay open.
    const QScopedValueRollback<bool> changing(m_changingState, true);
    m_sheet->Edit();
    switch (newState) {
    // Back to editing, both signatures are removed and the sheet must be approved again before it
    // can go into force.
    case SheetEdicion:
        for (dataset::Field *f : std::initializer_list<dataset::Field *> {
                 m_sheet->ElaboradoPor, m_sheet->FechaElaborado, m_sheet->AprobadoPor, m_sheet->FechaAprobado})
            f->Clear();
        break;
    // Signs the sheet anew even if it had a preparer, and drops an approval, which applied to the
    // earlier state.
    case SheetElaborada:
        m_sheet->ElaboradoPor->setAsInteger(user);
        m_sheet->FechaElaborado->setAsDateTime(now);
        m_sheet->AprobadoPor->Clear();
        m_sheet->FechaAprobado->Clear();
        break;
    case SheetAprobada:
        // A sheet approved straight from editing has no preparer, so the approver is entered as
        // both. An existing preparer is kept.
        if (m_sheet->ElaboradoPor->IsNull()) {
            m_sheet->ElaboradoPor->setAsInteger(user);
            m_sheet->FechaElaborado->setAsDateTime(now);
        }
        m_sheet->AprobadoPor->setAsInteger(user);
        m_sheet->FechaAprobado->setAsDateTime(now);
        break;
    // In force and historic keep both signatures, so a historic sheet still shows who prepared and
    // approved it.
    default:
        break;
    }
    // The state, its user and its time are written for every change, whichever branch ran, and a
    // single Post stores them with the signatures.
    m_sheet->Estado->setAsInteger(newState);
    m_sheet->CambioEstadoPor->setAsInteger(user);
    m_sheet->FechaCambioEstado->setAsDateTime(now);
    m_sheet->Post();
}

void TSheetEditing::DeleteRevision()
{
    // The rules sit in the dataset events: outside the editing state the delete is aborted, and
    // after a successful one the revision's folder is removed.
    m_sheet->Delete();
}

} // namespace talvo
