/*
 * Describes to the data framework the tables for report definitions and for journal-entry models,
 * each as a header with its lines, and adds lookups over the two headers. A component names its
 * table and key in GetParams and binds its member pointers to columns in DefineFields; code that
 * uses those pointers, such as the new-record defaults and the calculated column, relies on that
 * binding. Header and lines share Codigo, with Linea telling the lines of one header apart. The
 * model header also shows a line count, which a small helper query fetches from the lines table
 * when the count is switched on.
 */
#include "accounting/dmLDGModelos.h"

#include "accounting/LedgerFieldHelpers.h"
#include "accounting/LedgerQueries.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFieldTable.h"

namespace talvo {

using namespace ledger;

namespace {

// Shared by ImprimirI and ImprimirD, so both halves of a report line offer the same choices. The
// texts carry no codes of their own: their order is what ties them to the number in the record, so
// inserting or moving one changes the meaning of stored rows.
QStringList printWhen()
{
    return {QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Importe > 0"), QStringLiteral("Importe < 0")};
}

} // namespace

// ---- TdcLDGInformesCab

void TdcLDGInformesCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Cabeceras Informes");
    params.TableName = QStringLiteral("LDGInformesCab");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // Report definitions are not kept per company, and the key accordingly holds Codigo alone.
    params.PerCompany = false;
    // Created when started; the first post copies the creation into the
    // change pair, so a definition never changed shows its creation as its last update.
    params.Stamp = {.At = QStringLiteral("Actualizado"),
        .By = QStringLiteral("ActualizadoPor"),
        .CreatedAt = QStringLiteral("FechaCreado"),
        .CreatedBy = QStringLiteral("CreadoPor"),
        .CreatedWhenStarted = true};
}

void TdcLDGInformesCab::DefineFields()
{
    // Each entry hands over the address of a member pointer with its column name, which is how the
    // member comes to point at its field. Codigo can be edited only while inserting, because the
    // report's lines carry the same code and a later change would leave them behind.
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Codigo",
            .required = true,
            .list = &TluLDGInformesCab::staticMetaObject,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre", .width = 50, .required = true},
        {.field = &CreadoPor, .name = "CreadoPor", .label = "CreadoPor"},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "FechaCreado", .required = true},
        {.field = &Actualizado, .name = "Actualizado", .label = "Actualizado", .required = true},
        {.field = &ActualizadoPor, .name = "ActualizadoPor", .label = "ActualizadoPor"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 50},
    });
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
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Codigo"},
        {.field = &Linea, .name = "Linea", .label = "Linea"},
        {.field = &TextoI, .name = "TextoI", .label = "Texto I.", .width = 30},
        {.field = &FormulaI, .name = "FormulaI", .label = "Formula I.", .width = 30},
        {.field = &ImprimirI, .name = "ImprimirI", .label = "Imprimir I.", .items = printWhen()},
        {.field = &TextoD, .name = "TextoD", .label = "Texto D.", .width = 30},
        {.field = &FormulaD, .name = "FormulaD", .label = "Formula D.", .width = 30},
        {.field = &ImprimirD, .name = "ImprimirD", .label = "Imprimir D.", .items = printWhen()},
        {.field = &EstiloLetra,
            .name = "EstiloLetra",
            .label = "Tipo Letra",
            .items = {"Normal", "Subrayada", "Negrita", "Italica"},
            .hidden = true},
    });
}

// The base class runs first, so the zeros set here are the last word on a new line. They give the
// three choice fields a definite value instead of leaving them unset.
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
    // Created when started; the first post copies the creation into the
    // change pair, so a definition never changed shows its creation as its last update.
    params.Stamp = {.At = QStringLiteral("Actualizado"),
        .By = QStringLiteral("ActualizadoPor"),
        .CreatedAt = QStringLiteral("FechaCreado"),
        .CreatedBy = QStringLiteral("CreadoPor"),
        .CreatedWhenStarted = true};
}

void TdcLDGModelosAsientoCab::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30, .required = true},
        {.field = &Grupo, .name = "Grupo", .label = "Grupo"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &CreadoPor, .name = "CreadoPor", .label = "CreadoPor"},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "FechaCreado"},
        {.field = &Actualizado, .name = "Actualizado", .label = "Actualizado"},
        {.field = &ActualizadoPor, .name = "ActualizadoPor", .label = "ActualizadoPor"},
    });
    // Needs the field bound by AddFields above. The lower bound keeps out 0, which
    // TLDGBuscarLineas::Execute treats as no model; the upper one is the largest signed 16-bit
    // number.
    SetFieldRange(Codigo, 1, 32767);
    // Calculated, not a column of the table: DataCalcFields supplies its text.
    CALLineas = AddCalcField(QStringLiteral("CALLineas"), dataset::FieldType::String, 100);
    CALLineas->setDisplayLabel(QStringLiteral("Líneas"));
    CALLineas->setDisplayWidth(10);
}

void TdcLDGModelosAsientoCab::DataCalcFields()
{
    // The count costs a query for each calculation, so it is made only on request; otherwise the
    // text is emptied.
    if (!CalcLineasOn) {
        CALLineas->setAsString(QString());
        return;
    }
    // Built on first need and then reused, so the statement is prepared once per component. Being
    // owned by this component, the helper goes when it does.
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
    // Codigo and Linea are required yet never editable, so code has to fill them before a line is
    // posted. The choice lists open with an empty text, which keeps the first position for
    // "nothing chosen"; new choices belong at the end, or the stored numbers shift.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .edit = TfwEditRestriction::Never},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true, .edit = TfwEditRestriction::Never},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 20},
        {.field = &Cuenta, .name = "Cuenta", .label = "Cuenta", .code = true, .window = "TkvLDG512D"},
        {.field = &Signo, .name = "Signo", .label = "Signo", .items = {"", "Debe", "Haber"}},
        {.field = &Importe, .name = "Importe", .label = "Importe", .width = 15},
        {.field = &LibroFras,
            .name = "LibroFras",
            .label = "Libro Fras.",
            .items = {"", "Recibida", "Emitida", "Recibida (IVA Pago)", "Emitida (IVA Cobro)"}},
        {.field = &TipoIVA,
            .name = "TipoIVA",
            .label = "Tipo IVA",
            .items = {"", "General (Fra. Emitida)", "General (Fra. Recibida)", "No Deducible (Fra. Recibida)",
                "Importación/Exportación", "Intracomunitario", "Bienes Inversión", "Especial", "Exento (Fra. Emitida)",
                "Inv. de Sujeto Pasivo", "Criterio IVA de Caja", "Agencias de Viaje"}},
        {.field = &Cartera, .name = "Cartera", .label = "Cartera", .items = {"", "Pagos", "Cobros"}},
        {.field = &Condicion, .name = "Condicion", .label = "Condición", .items = {"", "Si importe <> cero"}},
    });
    // The choices of a line read as numbers in the model's grid.
    for (TfwSmallintField *f : {Signo, LibroFras, TipoIVA, Cartera, Condicion})
        f->setAlignment(dataset::Alignment::Right);
}

// ---- TLDGBuscarLineas

TLDGBuscarLineas::TLDGBuscarLineas(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(QueryConnection(this, connection));
    // The text must be complete before Prepare; only the parameter changes between calls.
    m_query->SQL() << QStringLiteral("SELECT Count(*)") << QStringLiteral("FROM")
                   << QStringLiteral("    LDGModelosAsientoLin") << QStringLiteral("WHERE")
                   << QStringLiteral("    Codigo = :PARAM_CODIGO");
    m_query->Prepare();
}

QString TLDGBuscarLineas::Execute(int codigo)
{
    // A model without a code yet gets an empty text and no query.
    if (codigo == 0)
        return QString();
    // Set before the query is opened or run again, so that the count belongs to this code and not
    // to the previous one.
    m_query->ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(codigo);
    OpenOrRequery(*m_query);
    // An aggregate without GROUP BY returns one row even when nothing matches, so a model without
    // lines reads "0 Líneas" and one with twelve "12 Líneas".
    const qint64 count = m_query->IsEmpty() ? 0 : m_query->Fields().at(0)->AsLargeInt();
    return QString::number(count) + QStringLiteral(" Líneas");
}

// ---- lookups

TluLDGInformesCab::TluLDGInformesCab(QObject *owner)
    : TfwLookUpOf(owner, {.name = "luLDGInformesCab", .key = "Codigo", .list = "Nombre", .order = "Codigo"})
{
}

// Lists the code beside the description, unlike the report lookup above, which lists the name
// alone, and also names a window.
TluLDGModelosAsientoCab::TluLDGModelosAsientoCab(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luLDGModelosAsientoCab",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvLDG513",
            .order = "Codigo"})
{
}

} // namespace talvo
