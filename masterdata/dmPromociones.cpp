/*
 * Defines the promotion record and its two detail tables, the customers and the products it
 * applies to, which share the promotion code as the first part of their keys. The field
 * definitions fill the member pointers that defaults and validation then read, so they have to run
 * first. Validation depends on the kind of promotion, whose number is the position of its text in
 * the field's item list. Product attributes take their titles and masks from the company settings,
 * so their definitions differ from one company to another.
 */
#include "masterdata/dmPromociones.h"

#include "framework/data/fwFieldTable.h"
#include "masterdata/MasterNavigation.h"

#include <QDateTime>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

namespace {

// Shows 0 as an empty cell.
const QString PromoZeroBlank = QStringLiteral(";; ");

// Puts the field's display label in quotes, so that messages name fields as the screen does.
QString promoQuoted(const dataset::Field *f)
{
    return u'"' + f->DisplayLabel() + u'"';
}

} // namespace

void TdcPromociones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Promociones");
    params.TableName = QStringLiteral("Promociones");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // Creation and last change are stamped in separate pairs of fields; the detail tables below
    // have just the creation pair.
    params.Stamp = {.At = QStringLiteral("FechaModificado"),
        .By = QStringLiteral("ModificadoPorUsuario"),
        .CreatedAt = QStringLiteral("FechaCreado"),
        .CreatedBy = QStringLiteral("CreadoPorUsuario")};
}

void TdcPromociones::DefineFields()
{
    // AddFields stores the created fields through the member addresses given here. The order of
    // items carries meaning: in TipoPromocion, 0 is a price, 1 free units and 2 both, and Validate
    // tests these numbers. Reordering the texts would change the meaning of stored rows.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Cód. Promoción", .required = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción Promoción", .required = true},
        {.field = &FechaInicio, .name = "FechaInicio", .label = "Fecha Inicio Promoción", .required = true},
        {.field = &FechaFin, .name = "FechaFin", .label = "Fecha Fin Promoción", .required = true},
        {.field = &UnidadesPedidoMinimo,
            .name = "UnidadesPedidoMinimo",
            .label = "Unid. Pedido Mínimo",
            .required = true},
        {.field = &TipoPromocion,
            .name = "TipoPromocion",
            .label = "Tipo Promoción",
            .items = {"Precio", "Unidades Sin Cargo", "Todo"}},
        {.field = &Precio, .name = "Precio", .label = "Precio", .format = PromoZeroBlank},
        {.field = &Dto1, .name = "Dto1", .label = "% Dto. 1", .format = PromoZeroBlank},
        {.field = &Dto2, .name = "Dto2", .label = "% Dto. 2", .format = PromoZeroBlank},
        {.field = &Dto3, .name = "Dto3", .label = "% Dto. 3", .format = PromoZeroBlank},
        {.field = &UnidadesCalculoSinCargo,
            .name = "UnidadesCalculoSinCargo",
            .label = "Unid. Base Calculo sin Cargo",
            .format = PromoZeroBlank},
        {.field = &UnidadesSinCargo, .name = "UnidadesSinCargo", .label = "Unid. Regalo", .format = PromoZeroBlank},
        {.field = &MostrarMensajeAviso,
            .name = "MostrarMensajeAviso",
            .label = "Tipo Unid. Regalo ",
            .items = {"Restar de Cant. Pedida", "Agregar a Cant. Pedida"}},
        {.field = &Clientes,
            .name = "Clientes",
            .label = "Clientes",
            .items = {"Todos", "Selección"},
            .edit = TfwEditRestriction::Never},
        {.field = &Estado, .name = "Estado", .label = "Estado Promoción", .items = {"Activa", "Finalizada"}},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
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
        {.field = &CreadoPorUsuario,
            .name = "CreadoPorUsuario",
            .label = "Creado por Usuario",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
        {.field = &ModificadoPorUsuario,
            .name = "ModificadoPorUsuario",
            .label = "Modificado por Usuario",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreFecha2, .name = "LibreFecha2", .label = "Libre Fecha 2"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numerico 1"},
    });
    // This has to follow AddFields, because Comentario is null until then.
    Comentario->GetAnnex()->TextEditorButton = true;
}

void TdcPromociones::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // The explicit zeros leave a new promotion of kind 0, for all customers and active. Kind 0
    // needs a price or a discount, so the defaults alone do not pass Validate.
    UnidadesPedidoMinimo->setAsFloat(0);
    TipoPromocion->setAsInteger(0);
    for (TfwBCDField *f : {Precio, Dto1, Dto2, Dto3})
        f->setAsCurrency(Currency());
    UnidadesCalculoSinCargo->setAsFloat(0);
    UnidadesSinCargo->setAsFloat(0);
    Clientes->setAsInteger(0);
    Estado->setAsInteger(0);
}

void TdcPromociones::Validate()
{
    // Equal dates pass, which allows a promotion of a single day. If either date is null the
    // comparison is skipped.
    if (!FechaInicio->IsNull() && !FechaFin->IsNull() && FechaInicio->AsDateTime() > FechaFin->AsDateTime())
        RaiseError(QStringLiteral("La \" ") + FechaFin->DisplayLabel() + QStringLiteral("\" es inferior a ")
            + promoQuoted(FechaInicio));
    const int kind = TipoPromocion->AsInteger();
    // Kinds 0 and 2 grant a price or discount. One non-zero value among the four is enough: a
    // price of 0 with Dto1 at 5 passes.
    if (kind == 0 || kind == 2) {
        const bool allZero = Precio->AsCurrency() == Currency() && Dto1->AsCurrency() == Currency()
            && Dto2->AsCurrency() == Currency() && Dto3->AsCurrency() == Currency();
        if (allZero)
            RaiseStop(QStringLiteral("Debe rellenar al menus uno de los siguientes campos: ")
                + QStringList {Precio->DisplayLabel(), Dto1->DisplayLabel(), Dto2->DisplayLabel(), Dto3->DisplayLabel()}
                      .join(QStringLiteral(", ")));
    }
    // Kinds 1 and 2 grant free units, so kind 2 has to satisfy this block as well as the one
    // above.
    if (kind == 1 || kind == 2) {
        const double base = UnidadesCalculoSinCargo->AsFloat();
        // The base is tested first, so an unfilled base gets the message about missing fields and
        // not the comparison message below.
        if (base == 0)
            RaiseStop(QStringLiteral("Debe rellenar los campos: ") + QStringLiteral("Unid. Base Calculo sin Cargo")
                + QStringLiteral(", ") + QStringLiteral("Unid. Regalo"));
        // The gift must be strictly smaller than the base: 2 free on a base of 12 passes, while 12
        // on 12 is stopped.
        if (!(base > UnidadesSinCargo->AsFloat()))
            RaiseStop(QStringLiteral("Las ") + promoQuoted(UnidadesSinCargo)
                + QStringLiteral(" deben ser inferiores a ") + promoQuoted(UnidadesCalculoSinCargo));
    }
}

bool TdcPromociones::NavigateRecord(int direction)
{
    // The shared helper does the moving, and its result is returned unchanged.
    return NavigateInKeyOrder(*this, direction);
}

// ---- Customers of a promotion

void TdcPromocionesClientes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Promociones Clientes");
    params.TableName = QStringLiteral("PromocionesClientes");
    // The pair as key means a customer is listed at most once in a promotion.
    params.PrimaryKeyFields = QStringLiteral("Codigo;Cliente");
    // These rows record who added them and when; there is no separate stamp for later changes.
    params.Stamp = {.At = QStringLiteral("FechaCreado"), .By = QStringLiteral("CreadoPorUsuario")};
}

void TdcPromocionesClientes::DefineFields()
{
    // The customer is picked through the window named here, while the name and both stamp fields
    // are closed to editing.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Códi. Promoción"},
        {.field = &Cliente, .name = "Cliente", .label = "Cód. Cliente", .required = true, .window = "TkvVE010"},
        {.field = &ClienteNombre,
            .name = "ClienteNombre",
            .label = "Nombre Cliente",
            .edit = TfwEditRestriction::Never},
        {.field = &FechaCreado,
            .name = "FechaCreado",
            .label = "Fecha Creado",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &CreadoPorUsuario,
            .name = "CreadoPorUsuario",
            .label = "Creado por Usuario",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
    });
}

// ---- Products of a promotion

void TdcPromocionesProductos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Promociones Productos");
    params.TableName = QStringLiteral("PromocionesProductos");
    // The four attributes are not part of the key, so they do not tell apart two rows of the same
    // product.
    params.PrimaryKeyFields = QStringLiteral("Codigo;Producto");
    params.Stamp = {.At = QStringLiteral("FechaCreado"), .By = QStringLiteral("CreadoPorUsuario")};
}

void TdcPromocionesProductos::DefineFields()
{
    // The settings object stays in a local variable because the reference on the next line is
    // taken from it and is used until the attribute loop ends.
    const TCompanySettings companySettings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *companySettings;
    // The fields are added in two calls so that the attributes made in the loop come between the
    // product name and the stamp fields.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Cód. Promoción"},
        {.field = &Producto, .name = "Producto", .label = "Cód. Producto", .required = true, .window = "TkvPR010"},
        {.field = &NombreProducto,
            .name = "NombreProducto",
            .label = "Nombre Producto",
            .edit = TfwEditRestriction::Never},
    });
    // Index i of this table and the next belongs to attribute i + 1. The fourth attribute uses a
    // list from a differently named family.
    const char *variantLists[] = {"TluVariante1", "TluVariante2", "TluVariante3", "TluProductosAtributos4"};
    // These are the addresses of the member pointers, so the loop can fill the members themselves.
    TfwStringField **attributes[] = {&Atributo1, &Atributo2, &Atributo3, &Atributo4};
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("Atributo%1").arg(i + 1);
        TfwStringField *f = AddStringField(name);
        // The settings arrays are read from index 1: i = 0 defines Atributo1 with title 1 and mask
        // 1.
        f->setDisplayLabel(company.ProAtributoTitulo[size_t(i + 1)]);
        f->setEditMask(company.ProAtributoMascara[size_t(i + 1)]);
        f->GetAnnex()->SetIsCode(true);
        f->GetAnnex()->EmptyMeansNull = true;
        // The list is given by class name instead of by meta-object, so this unit needs no
        // declaration of these classes.
        f->GetAnnex()->LookupListClassName = QString::fromLatin1(variantLists[i]);
        // The first three attributes are looked up together with the product, as in
        // "Producto;Atributo1"; the fourth has no product key.
        if (i < 3)
            f->GetAnnex()->KeyFields = QStringLiteral("Producto;") + name;
        *attributes[i] = f;
    }
    // Hidden but still defined, so code that reads the member finds a field. It has to come after
    // the loop, which sets the pointer.
    Atributo4->setVisible(false);
    AddFields({
        {.field = &FechaCreado,
            .name = "FechaCreado",
            .label = "Fecha Creado",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &CreadoPorUsuario,
            .name = "CreadoPorUsuario",
            .label = "Creado por Usuario",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
    });
}

} // namespace talvo
