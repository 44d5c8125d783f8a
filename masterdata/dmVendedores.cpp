/*
 * Describes four data components and two lookups over the agent, commission group and commission
 * tables. For each component, GetParams names the table and its primary key, and DefineFields
 * passes AddFields the addresses of the field pointers declared in the header. Two components map
 * the same Vendedores table, one with four columns and one with the whole record, so a change to a
 * shared column has to be considered in both lists. Agents and commission rows both pick their
 * group through TluComisionesGrupos.
 */
#include "masterdata/dmVendedores.h"

#include "framework/data/fwFieldTable.h"
#include "masterdata/BankAccountCodes.h"
#include "masterdata/CommercialFields.h"

namespace talvo {

using namespace commercial;

void TdcVendedores::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Vendedores");
    params.TableName = QStringLiteral("Vendedores");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // Only this short component names an audit field; the full one over the same table sets none.
    AuditFields = QStringLiteral("Nombre");
}

void TdcVendedores::DefineFields()
{
    // The addresses of the pointer members are passed, not their values, because the members are
    // still null and AddFields fills them in. Designated initialisers must keep the order in which
    // the struct declares its members, so a new attribute goes at its place in that order.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Codigo", .code = true},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre", .width = 30},
        {.field = &GrupoComis,
            .name = "GrupoComis",
            .label = "Grupo Comisión",
            .list = &TluComisionesGrupos::staticMetaObject},
        {.field = &EMail1, .name = "EMail1", .label = "Email"},
    });
}

void TdcVendedores2::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Vendedores");
    params.TableName = QStringLiteral("Vendedores");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcVendedores2::DefineFields()
{
    // GrupoComis refers to its lookup by meta-object, whereas Pais names TluPaises as a string,
    // which needs no declaration of that class here.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .code = true},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre"},
        {.field = &GrupoComis,
            .name = "GrupoComis",
            .label = "Grupo Comisión",
            .code = true,
            .list = &TluComisionesGrupos::staticMetaObject},
        {.field = &Estatus,
            .name = "Estatus",
            .label = "Estatus",
            .width = 12,
            .items = {"Activo", "Baja"},
            .left = true,
            .hidden = true},
        {.field = &NIF, .name = "NIF", .label = "NIF"},
        {.field = &PorcRetencion, .name = "PorcRetencion", .label = "% Retención"},
        // The two address labels are spelled so on the agent card.
        {.field = &DirFiscal1, .name = "DirFiscal1", .label = "Dirrección"},
        {.field = &DirFiscal2, .name = "DirFiscal2", .label = "Dirrección (cont.)"},
        {.field = &Poblacion, .name = "Poblacion", .label = "Población"},
        {.field = &CPostal, .name = "CPostal", .label = "Cód. Postal", .window = "TkvGN039B"},
        {.field = &Estado, .name = "Estado", .label = "Provincia", .code = true, .emptyIsNull = true},
        {.field = &Pais, .name = "Pais", .label = "País", .code = true, .emptyIsNull = true, .lookup = "TluPaises"},
        {.field = &Telefono1, .name = "Telefono1", .label = "Teléfono 1"},
        {.field = &Telefono2, .name = "Telefono2", .label = "Teléfono 2"},
        {.field = &Telefono3, .name = "Telefono3", .label = "Teléfono 3"},
        {.field = &Fax, .name = "Fax", .label = "Fax"},
        {.field = &EMail1, .name = "EMail1", .label = "EMail 1"},
        {.field = &EMail2, .name = "EMail2", .label = "EMail 2"},
        {.field = &CCC, .name = "CCC", .label = "Cta. Bancária", .width = 24, .mask = ibanEditMask()},
        {.field = &PaginaWeb, .name = "PaginaWeb", .label = "Pagina Web"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 60},
    });
    // Must follow AddFields: CCC is null until then and is dereferenced here.
    MakeIbanField(*CCC);
    // The free columns are not in the list above; freeColumns supplies them, and they are copied
    // into members so that callers reach them like the other fields.
    const FreeColumns free = freeColumns(*this);
    LibreTexto1 = free.LibreTexto1;
    LibreTexto2 = free.LibreTexto2;
    LibreFecha1 = free.LibreFecha1;
    LibreEntero1 = free.LibreEntero1;
    LibreNumerico1 = free.LibreNumerico1;
}

void TdcComisionesGrupos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Grupos Comisiones");
    params.TableName = QStringLiteral("ComisionesGrupos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcComisionesGrupos::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
    });
}

void TdcComisiones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tabla Comisiones");
    params.TableName = QStringLiteral("Comisiones");
    // The key has two parts, separated by a semicolon. The dates are not in it, so group A with
    // category X has the same key whatever its FechaInicio and FechaFin.
    params.PrimaryKeyFields = QStringLiteral("GrupoComision;CategoriaProducto");
}

void TdcComisiones::DefineFields()
{
    AddFields({
        {.field = &GrupoComision,
            .name = "GrupoComision",
            .label = "Grupo Comisión",
            .code = true,
            .list = &TluComisionesGrupos::staticMetaObject},
        {.field = &CategoriaProducto,
            .name = "CategoriaProducto",
            .label = "Categoría Producto",
            .code = true,
            .lookup = "TluProductosCategorias"},
        {.field = &FechaInicio, .name = "FechaInicio", .label = "Fecha Inicio"},
        {.field = &FechaFin, .name = "FechaFin", .label = "Fecha Fin"},
        {.field = &Comision, .name = "Comision", .label = "% Comisión"},
        {.field = &FactorDirecto, .name = "FactorDirecto", .label = "Factor Directo"},
        {.field = &FactorIndirecto, .name = "FactorIndirecto", .label = "Factor Indirecto"},
    });
}

void TdcComisiones::DataNewRecord()
{
    // The base goes first, so nothing it puts in a new record can replace the factors set below.
    TfwDataComponent::DataNewRecord();
    // The percentage applies unchanged until a factor is set.
    FactorDirecto->setAsInteger(1);
    FactorIndirecto->setAsInteger(1);
}

// No condition on Estatus is given, so withdrawn agents are offered as well.
TluVendedores::TluVendedores(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luVendedores", .key = "Codigo", .list = "Codigo;Nombre", .window = "TkvVE901", .order = "Codigo"})
{
}

TluComisionesGrupos::TluComisionesGrupos(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luComisionesGrupos",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvVE902",
            .order = "Codigo"})
{
}

} // namespace talvo
