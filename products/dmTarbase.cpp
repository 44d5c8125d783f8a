/*
 * Describes two stored tables and one in-memory table as lists of fields. For the stored ones,
 * GetParams gives the framework base the table and key, and DefineFields binds the class's field
 * pointers to columns. The in-memory staging table builds its fields in CreateFields from the
 * static column table that Width also searches. The stored lines and the staging rows share most
 * column names and captions, so a change to an article column usually concerns both. A lookup over
 * the brand headers completes the set and serves the Marca field of the lines.
 */
#include "products/dmTarbase.h"

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

// ---- TdcTarbaseCab

void TdcTarbaseCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tarbase Cab.");
    params.TableName = QStringLiteral("TarbaseCab");
    params.PrimaryKeyFields = QStringLiteral("Marca");
    params.PerCompany = false;
    // Names the columns for the change date, the operator and the creation date. DefineFields
    // makes these same three required and never editable, so a user cannot type them.
    // TdcTarbaseLin declares no such stamp and tests its dates in DataBeforePost instead.
    params.Stamp = {.At = QStringLiteral("FechaModificado"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaCreado")};
}

void TdcTarbaseCab::DefineFields()
{
    // Each entry binds a member pointer to its column. The pointers are null until this call has
    // run, so nothing may use Marca or the others before it.
    AddFields({
        {.field = &Marca, .name = "Marca", .label = "Origen", .required = true, .code = true},
        {.field = &Nombre, .name = "Nombre", .label = "Descripción"},
        {.field = &Proveedor, .name = "Proveedor", .label = "Cód. Proveedor", .required = true, .window = "TkvPV010"},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluGruposContablesProductos"},
        {.field = &Categoria,
            .name = "Categoria",
            .label = "Categoria",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosCategorias",
            .window = "TkvPR004B"},
        {.field = &Margen, .name = "Margen", .label = "Margen"},
        {.field = &SiglasCodigo, .name = "SiglasCodigo", .label = "Prefijo Código"},
        {.field = &Modulo, .name = "Modulo", .label = "Módulo"},
        {.field = &Formato, .name = "Formato", .label = "Formato", .hidden = true},
        {.field = &TipoIVA, .name = "TipoIVA", .label = "Tipo IVA", .lookup = "TluTiposIVA"},
        {.field = &FechaUltimaCarga,
            .name = "FechaUltimaCarga",
            .label = "Fecha Última Importación",
            .edit = TfwEditRestriction::Never},
        {.field = &FechaCreado,
            .name = "FechaCreado",
            .label = "Fecha Creado",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &FechaModificado,
            .name = "FechaModificado",
            .label = "Fecha Modificado",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Operador,
            .name = "Operador",
            .label = "Operador",
            .required = true,
            .lookup = "TluUsuarios",
            .edit = TfwEditRestriction::Never},
    });
}

// ---- TdcTarbaseLin

void TdcTarbaseLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tarbase Líneas");
    params.TableName = QStringLiteral("TarbaseLin");
    // A reference is unique only within its brand: two brands may both carry the same Referencia
    // as separate rows.
    params.PrimaryKeyFields = QStringLiteral("Marca;Referencia");
    params.PerCompany = false;
    // A price list is tens of thousands of rows a load: never audited.
    AuditEnabled = false;
}

void TdcTarbaseLin::DefineFields()
{
    // The rows are shared by the companies but the discount format is not: it comes from the
    // settings of the component's company, read when the fields are defined.
    const QString discounts = CompanySettings(*this)->FmtDtos;
    AddFields({
        {.field = &Marca, .name = "Marca", .label = "Origen", .required = true, .lookup = "TluTarbaseCab"},
        {.field = &Referencia, .name = "Referencia", .label = "Referéncia"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
        {.field = &Atribuo1, .name = "Atribuo1", .label = "Atribuo 1", .hidden = true},
        {.field = &Atribuo2, .name = "Atribuo2", .label = "Atribuo 2", .hidden = true},
        {.field = &Atribuo3, .name = "Atribuo3", .label = "Atribuo 3", .hidden = true},
        {.field = &Atribuo4, .name = "Atribuo4", .label = "Atribuo 4", .hidden = true},
        {.field = &Tarifa, .name = "Tarifa", .label = "Precio Compra"},
        {.field = &Dto1, .name = "Dto1", .label = "% Dto. Compra 1", .format = discounts},
        {.field = &Dto2, .name = "Dto2", .label = "% Dto. Compra 2", .format = discounts},
        {.field = &PVP, .name = "PVP", .label = "Precio Venta (sin IVA)"},
        {.field = &PVP_IVA_Incluido, .name = "PVP_IVA_Incluido", .label = "PVP (IVA Incluido)"},
        {.field = &CantMinima, .name = "CantMinima", .label = "Cant. Minima"},
        {.field = &EAN, .name = "EAN", .label = "EAN"},
        {.field = &TipoIVA, .name = "TipoIVA", .label = "Tipo IVA"},
        {.field = &PorcIVA, .name = "PorcIVA", .label = "% IVA"},
        {.field = &CodFabricante,
            .name = "CodFabricante",
            .label = "Marca / Fabricante",
            .lookup = "TluProductosFabricantes"},
        {.field = &UnidadesEnvase, .name = "UnidadesEnvase", .label = "Unidades Envase"},
        {.field = &SustituyeA, .name = "SustituyeA", .label = "Sustituye A", .hidden = true},
        {.field = &SustituidaPor, .name = "SustituidaPor", .label = "Sustituida Por", .hidden = true},
        {.field = &Notas, .name = "Notas", .label = "Notas"},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .required = true},
        {.field = &FechaModificado, .name = "FechaModificado", .label = "Fecha Modificado", .required = true},
    });
    // Has to follow AddFields, because Descripcion is still null before it.
    Descripcion->GetAnnex()->ContainsFilter = true;
}

void TdcTarbaseLin::DataBeforePost()
{
    // The creation date is tested first, so when both are empty the message names that one. The
    // text takes the field's caption, for example 'Fecha Creado', and not its column name.
    for (TfwDateTimeField *stamp : {FechaCreado, FechaModificado}) {
        if (stamp->IsNull())
            RaiseStop(QStringLiteral("Es necesario que el campo '%1' contenga algún valor").arg(stamp->DisplayLabel()));
    }
}

// ---- TdcTarbaseTemp

namespace {

// One column of the staging table. A text column gives its length in width; a numeric one leaves
// it at 0, and Width hands that 0 on to its caller.
struct TStagingColumn {
    const char *name;
    dataset::FieldType type;
    int width = 0;
    bool hidden = false;
};

// The fields are created in this order, and row i here takes its caption from row i of
// kStagingLabels. Insert, move or remove a row in both lists together: otherwise the later columns
// get a neighbour's caption, or the read goes past the end of the shorter list.
const TStagingColumn kStagingColumns[] = {
    {"Referencia", dataset::FieldType::String, 20},
    {"Descripcion", dataset::FieldType::String, 250},
    {"Atribuo1", dataset::FieldType::String, 12, true},
    {"Atribuo2", dataset::FieldType::String, 12, true},
    {"Atribuo3", dataset::FieldType::String, 12, true},
    {"Atribuo4", dataset::FieldType::String, 12, true},
    {"Tarifa", dataset::FieldType::BCD},
    {"Dto1", dataset::FieldType::BCD},
    {"Dto2", dataset::FieldType::BCD},
    {"PVP", dataset::FieldType::BCD},
    {"PVP_IVA_Incluido", dataset::FieldType::BCD},
    {"CantMinima", dataset::FieldType::Float},
    {"EAN", dataset::FieldType::String, 13},
    {"PorcIVA", dataset::FieldType::BCD},
    {"CodFabricante", dataset::FieldType::String, 20},
    {"UnidadesEnvase", dataset::FieldType::Float},
    {"SustituyeA", dataset::FieldType::String, 20, true},
    {"SustituidaPor", dataset::FieldType::String, 20, true},
    {"Notas", dataset::FieldType::String, 100},
};

// Captions are found by position, not by the name beside them: index 6, 'Precio Compra', goes to
// the column at index 6, Tarifa.
const char *const kStagingLabels[][2] = {
    {"Referencia", "Referéncia"},
    {"Descripcion", "Descripción"},
    {"Atribuo1", "Atribuo 1"},
    {"Atribuo2", "Atribuo 2"},
    {"Atribuo3", "Atribuo 3"},
    {"Atribuo4", "Atribuo 4"},
    {"Tarifa", "Precio Compra"},
    {"Dto1", "% Dto. Compra 1"},
    {"Dto2", "% Dto. Compra 2"},
    {"PVP", "Precio Venta (sin IVA)"},
    {"PVP_IVA_Incluido", "PVP (IVA Incluido)"},
    {"CantMinima", "Cant. Minima"},
    {"EAN", "EAN"},
    {"PorcIVA", "% IVA"},
    {"CodFabricante", "Marca / Fabricante"},
    {"UnidadesEnvase", "Unidades Envase"},
    {"SustituyeA", "Sustituye A"},
    {"SustituidaPor", "Sustituida Por"},
    {"Notas", "Notas"},
};

} // namespace

int TdcTarbaseTemp::Width(const QString &field)
{
    // The name is compared without regard to case: "ean" gives 13. "PVP" is found but has no
    // width, so it gives 0, the same result as a name that is not in the list. A caller must
    // therefore read 0 as no text width and not as a length to cut to.
    for (const TStagingColumn &c : kStagingColumns) {
        if (field.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.width;
    }
    return 0;
}

void TdcTarbaseTemp::CreateFields()
{
    // Runs by index and not by element, because the same index picks the caption below.
    for (std::size_t i = 0; i < std::size(kStagingColumns); ++i) {
        const TStagingColumn &c = kStagingColumns[i];
        const QString name = QString::fromLatin1(c.name);
        dataset::Field *f = nullptr;
        switch (c.type) {
        case dataset::FieldType::String:
            f = AddStringField(name, c.width);
            break;
        case dataset::FieldType::BCD:
            f = AddBCDField(name);
            break;
        // Float columns arrive here, and so would a column of a new type: it needs its own case to
        // become anything but a float field.
        default:
            f = AddFloatField(name);
            break;
        }
        // The captions hold accented letters and are decoded as UTF-8; the column names are plain
        // ASCII, for which Latin-1 is enough.
        f->setDisplayLabel(QString::fromUtf8(kStagingLabels[i][1]));
        // A hidden column is still created and can hold data; it is only not shown.
        f->setVisible(!c.hidden);
    }
}

void TdcTarbaseTemp::ShowDiscountsAs(const QString &format)
{
    // The static column table cannot know a company's format, so it is set afterwards. The fields
    // must already exist, since they are looked up by name in the dataset.
    for (const char *name : {"Dto1", "Dto2"})
        DataSet()->FieldByName(QLatin1String(name))->setDisplayFormat(format);
}

// ---- TluTarbaseCab

TluTarbaseCab::TluTarbaseCab(QObject *owner)
    : TfwLookUpOf(owner, {.name = "luTarbaseCab", .key = "Marca", .list = "Marca;Nombre", .order = "Marca"})
{
}

} // namespace talvo
