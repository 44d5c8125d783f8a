/*
 * Keeps the touch-button templates as three linked data components, templates, groups and buttons,
 * where each lower level selects its rows again when the level above moves to another row.
 * FollowTemplates and FollowGroups set up that link through TdcTPVPlantillasDetail::Follow. Before
 * a group or button is inserted or posted, a pending edit of its master is posted, with the
 * reselection held back by a flag. Buttons can also show a product's name and price, looked up by
 * code in a prepared query.
 */
#include "pos/dmTPVPlantillas.h"

#include <QScopedValueRollback>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwRequery.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwPriceCalc.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::pos {

namespace {

constexpr std::int32_t kPositionStep = 1000;

void centred(dataset::Field *f)
{
    f->setAlignment(dataset::Alignment::Center);
}

} // namespace

// ---- product data

TkvGetDatosProducto::TkvGetDatosProducto(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    // The query is owned by this object and prepared once, so Execute only sets the two parameters
    // and runs it again.
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    // The left join keeps a product whose VAT type has no row in TiposIVA, so its name and price
    // are still found.
    m_query->SQL() << QStringLiteral("SELECT Productos.Nombre, Productos.Alias, TiposIVA.IVA, Productos.TVTarifaVenta")
                   << QStringLiteral("FROM Productos")
                   << QStringLiteral("LEFT JOIN TiposIVA ON (TiposIVA.Empresa = Productos.Empresa AND "
                                     "TiposIVA.Nombre = Productos.TipoIVA)")
                   << QStringLiteral("WHERE Productos.Empresa = :PARAM_EMPRESA AND Productos.Codigo = :PARAM_PRODUCTO");
    m_query->Prepare();
}

// Both results are cleared first, so a blank or unknown code can't leave the previous product's
// name and price behind. The buttons' DataCalcFields relies on this and ignores the return value.
bool TkvGetDatosProducto::Execute(const QString &code)
{
    Nombre.clear();
    Precio = Currency();
    if (code.trimmed().isEmpty())
        return false;
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(qint16(m_company));
    m_query->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(code);
    RequeryOrReopen(*m_query);
    if (m_query->IsEmpty())
        return false;
    // Trimming serves only the blank test: an alias of spaces gives way to the name, any other
    // alias is shown as stored.
    const QString alias = m_query->FieldByName(QStringLiteral("Alias"))->AsString();
    Nombre = alias.trimmed().isEmpty() ? m_query->FieldByName(QStringLiteral("Nombre"))->AsString() : alias;
    Precio = m_query->FieldByName(QStringLiteral("TVTarifaVenta"))->AsCurrency();
    const TCompanySettings company = CompanySettings(*m_query->DBConnection(), m_company);
    // The stored price is taken as it is unless the company sells with VAT included. Then the
    // product's rate is added: 10.00 at a rate of 21, with two decimals, becomes 12.10.
    if (company->VentasConIVAIncluido)
        Precio = CalcPriceWithTaxesRounded(company->Decimales, Precio,
            m_query->FieldByName(QStringLiteral("IVA"))->AsCurrency(), Currency(), Currency());
    return true;
}

// With the cursor on position 3000 the result is 4000. The closed and empty cases are settled
// first, because the field can be read only with a current row.
std::int32_t NextTemplatePosition(dataset::DataSet &rows, const QString &positionField)
{
    if (!rows.Active() || rows.IsEmpty())
        return kPositionStep;
    // Counted in 32 bits: a list of more than 32 rows passes 32767.
    return std::int32_t(rows.FieldByName(positionField)->AsInteger()) + kPositionStep;
}

// ---- templates

void TdcTPVPlantillas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Plantillas TPV");
    params.TableName = QStringLiteral("TPVPlantillas");
    params.PrimaryKeyFields = QStringLiteral("CodPlantilla");
    // The stamp fills these three columns, so DefineFields closes them to editing; the names here
    // and there have to agree.
    params.Stamp = {.At = QStringLiteral("FechaModificacion"),
        .By = QStringLiteral("Usuario"),
        .CreatedAt = QStringLiteral("FechaCreacion")};
}

void TdcTPVPlantillas::DefineFields()
{
    AddFields({
        {.field = &CodPlantilla, .name = "CodPlantilla", .label = "Cód. Plantilla", .required = true, .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30},
        {.field = &CALGrupos, .name = "CALGrupos", .label = "Grupos", .width = 20, .size = 100, .calculated = true},
        {.field = &FechaCreacion,
            .name = "FechaCreacion",
            .label = "Fecha Creación",
            .edit = TfwEditRestriction::Never},
        {.field = &FechaModificacion,
            .name = "FechaModificacion",
            .label = "Fecha Modificación",
            .edit = TfwEditRestriction::Never},
        {.field = &Usuario, .name = "Usuario", .label = "Usuario", .edit = TfwEditRestriction::Never},
    });
    centred(CALGrupos);
}

void TdcTPVPlantillas::DataCalcFields()
{
    CALGrupos->setAsString(QStringLiteral(" [Editar Grupos] "));
}

// The default template is added only when the selection comes back empty, so a later call finds it
// and adds nothing.
void TdcTPVPlantillas::SelectAllOrCreateDefault()
{
    SelectAll(QStringLiteral("CodPlantilla"));
    if (!IsEmpty())
        return;
    Append();
    CodPlantilla->setAsString(QString::fromLatin1(kDefaultTemplate));
    Descripcion->setAsString(QStringLiteral("Plantilla Estandard"));
    Post();
}

// ---- rows that follow a master

void TdcTPVPlantillasDetail::Follow(TfwDataComponent &master, const QString &masterFields, std::function<void()> select)
{
    // The handler is in place before the link is made, so a change reported while linking is
    // already handled. The flag is tested at each call, since postMaster sets it just for the
    // length of one Post.
    OnMasterChange = [this, select = std::move(select)](TfwDataComponent &) {
        if (!m_postingMaster)
            select();
    };
    SetMasterDataSet(master.DataSet());
    SetMasterFields(masterFields);
}

void TdcTPVPlantillasDetail::postMaster()
{
    dataset::DataSet *master = MasterDataSet();
    if (!master || !dataset::DataSet::isEditState(master->State()))
        return;
    // Without the flag, the change reported by the posted master would select the detail rows
    // again in the middle of an insert or post. The rollback restores the flag even when Post
    // throws, so later master changes are followed again.
    const QScopedValueRollback<bool> hold(m_postingMaster, true);
    master->Post();
}

// The position is worked out now, while the cursor is still on the row the user was on; once the
// new row exists it is the current one and has no position yet. DataNewRecord then writes the
// number kept here.
void TdcTPVPlantillasDetail::DataBeforeInsert()
{
    TfwDataComponent::DataBeforeInsert();
    postMaster();
    m_nextPosition = NextTemplatePosition(*DataSet(), Posicion->FieldName());
}

// The master may have been edited again since the insertion started, so it is posted here too,
// ahead of the row that belongs to it.
void TdcTPVPlantillasDetail::DataBeforePost()
{
    TfwDataComponent::DataBeforePost();
    postMaster();
}

void TdcTPVPlantillasDetail::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Posicion->setAsInteger(m_nextPosition);
}

// ---- groups

void TdcTPVPlantillasGrupos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Grupos Plantillas TPV");
    params.TableName = QStringLiteral("TPVPlantillasGrupos");
    // Posicion is part of the key, so two groups of one template can't have the same position.
    params.PrimaryKeyFields = QStringLiteral("CodPlantilla;Posicion");
}

void TdcTPVPlantillasGrupos::DefineFields()
{
    AddFields({
        {.field = &CodPlantilla, .name = "CodPlantilla", .label = "Cód. Plantilla", .edit = TfwEditRestriction::Never},
        {.field = &Posicion, .name = "Posicion", .label = "Nº Orden", .required = true},
        {.field = &DescripcionGrupo,
            .name = "DescripcionGrupo",
            .label = "Descripción Grupo",
            .width = 30,
            .required = true},
        {.field = &CALBotones, .name = "CALBotones", .label = "Botones", .width = 20, .size = 100, .calculated = true},
    });
    centred(CALBotones);
}

void TdcTPVPlantillasGrupos::DataCalcFields()
{
    CALBotones->setAsString(QStringLiteral(" [Editar Botones] "));
}

void TdcTPVPlantillasGrupos::FollowTemplates(TdcTPVPlantillas &templates)
{
    // The lambda keeps a reference to `templates`, which must live as long as the link does.
    // CodPlantilla is read only when there is a current template.
    Follow(templates, QStringLiteral("CodPlantilla"), [this, &templates] {
        const bool found = templates.Active() && !templates.IsEmpty();
        SelectOfTemplate(found ? templates.CodPlantilla->AsString() : QString());
    });
}

void TdcTPVPlantillasGrupos::SelectOfTemplate(const QString &code)
{
    SelectWhere(QStringLiteral("CodPlantilla"), 0, QStringLiteral("Posicion"), code, QStringLiteral("="));
}

// Looks at the current selection, so the template's groups must be selected before the call.
// Append runs DataBeforeInsert and DataNewRecord, which post a template still being edited and
// give the group position 1000.
void TdcTPVPlantillasGrupos::CreateMainGroupWhenEmpty()
{
    if (!IsEmpty())
        return;
    Append();
    DescripcionGrupo->setAsString(QStringLiteral("Principal"));
    Post();
}

// ---- buttons

void TdcTPVPlantillasGruposAcciones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Botones Plantillas TPV");
    params.TableName = QStringLiteral("TPVPlantillasGruposAcciones");
    // PosicionGrupo holds the Posicion of the button's group; SelectOfGroup finds the buttons by
    // it.
    params.PrimaryKeyFields = QStringLiteral("CodPlantilla;PosicionGrupo;Posicion");
}

void TdcTPVPlantillasGruposAcciones::DefineFields()
{
    const QString price = CompanySettings(*this)->FmtPrecioVenta;
    AddFields({
        {.field = &CodPlantilla, .name = "CodPlantilla", .label = "Cód. Plantilla", .edit = TfwEditRestriction::Never},
        {.field = &PosicionGrupo,
            .name = "PosicionGrupo",
            .label = "Nº Orden Grupo",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Posicion, .name = "Posicion", .label = "Nº Orden", .required = true},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo", .required = true, .hidden = true},
        {.field = &Accion, .name = "Accion", .label = "Acción", .hidden = true},
        {.field = &CodProducto,
            .name = "CodProducto",
            .label = "Cód. Producto",
            .required = true,
            .code = true,
            .window = "TkvPR010"},
        {.field = &CALNombre, .name = "CALNombre", .label = "Nombre", .width = 30, .size = 150, .calculated = true},
        {.field = &CALPrecio, .name = "CALPrecio", .label = "Precio", .format = price, .calculated = true},
        {.field = &Unidades, .name = "Unidades", .label = "Unidades"},
    });
}

// The base call gives the button its position. The button then starts with one unit.
void TdcTPVPlantillasGruposAcciones::DataNewRecord()
{
    TdcTPVPlantillasDetail::DataNewRecord();
    Tipo->setAsInteger(0);
    Accion->setAsInteger(0);
    Unidades->setAsFloat(1);
}

// Each calculated row costs a product query, so the lookup is skipped unless ShowProductData is
// set.
void TdcTPVPlantillasGruposAcciones::DataCalcFields()
{
    if (!ShowProductData)
        return;
    // Made on first use and kept, so one prepared query serves the later rows.
    if (!m_products)
        m_products = new TkvGetDatosProducto(this, Connection(), Company());
    m_products->Execute(CodProducto->AsString());
    CALNombre->setAsString(m_products->Nombre);
    CALPrecio->setAsCurrency(m_products->Precio);
}

void TdcTPVPlantillasGruposAcciones::FollowGroups(TdcTPVPlantillasGrupos &groups)
{
    Follow(groups, QStringLiteral("CodPlantilla;Posicion"), [this, &groups] {
        const bool found = groups.Active() && !groups.IsEmpty();
        SelectOfGroup(
            found ? groups.CodPlantilla->AsString() : QString(), found ? groups.Posicion->Value() : QVariant(0));
    });
}

// The three lists run in parallel: the first name goes with the first value and the first
// operator, so they must keep the same length and order.
void TdcTPVPlantillasGruposAcciones::SelectOfGroup(const QString &templateCode, const QVariant &groupPosition)
{
    SelectWhere(QStringList {QStringLiteral("CodPlantilla"), QStringLiteral("PosicionGrupo")}, 0,
        QStringLiteral("Posicion"), QVariantList {templateCode, groupPosition},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
}

} // namespace talvo::pos
