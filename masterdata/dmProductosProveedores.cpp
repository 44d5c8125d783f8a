#include "masterdata/dmProductosProveedores.h"

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwLookUpList.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/ProductFieldFlags.h"
#include "masterdata/qmProveedores.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

Currency SupplierNetCost(Currency costeEstandard, Currency dto1, Currency dto2)
{
    return ApplyDiscountChain({dto1, dto2}, costeEstandard);
}

void TdcProductosProveedores::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("ProductosProveedores");
    params.PrimaryKeyFields = QStringLiteral("Producto;Proveedor");
    AuditFields = QStringLiteral("Referencia");
}

void TdcProductosProveedores::DefineFields()
{
    using namespace productfields;
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    Producto = AddStringField(QStringLiteral("Producto"));
    Producto->setDisplayLabel(QStringLiteral("Producto"));
    Producto->setRequired(true);
    Code(Producto);
    FixedAfterInsert(Producto);
    Producto->setDisplayWidth(12);
    Window(Producto, "TkvPR010");
    Proveedor = AddIntegerField(QStringLiteral("Proveedor"));
    Proveedor->setDisplayLabel(QStringLiteral("Proveedor"));
    Proveedor->setRequired(true);
    Proveedor->setDisplayWidth(5);
    Window(Proveedor, "TkvPV010");
    CantMinima = AddFloatField(QStringLiteral("CantMinima"));
    CantMinima->setDisplayLabel(QStringLiteral("Cant. Mínima"));
    CantMinima->setDisplayWidth(8);
    Referencia = AddStringField(QStringLiteral("Referencia"));
    Referencia->setDisplayLabel(QStringLiteral("Referencia Proveedor"));
    Referencia->setDisplayWidth(12);
    TCCosteEstandard = AddBCDField(QStringLiteral("TCCosteEstandard"));
    TCCosteEstandard->setDisplayLabel(QStringLiteral("Coste Estandard"));
    TCCosteEstandard->setDisplayFormat(company.FmtPrecioCoste);
    TCCosteEstandard->setDisplayWidth(10);
    TCDto1 = AddBCDField(QStringLiteral("TCDto1"));
    TCDto1->setDisplayLabel(QStringLiteral("Dto. 1"));
    TCDto1->setDisplayFormat(company.FmtDtos);
    TCDto1->setDisplayWidth(6);
    TCDto2 = AddBCDField(QStringLiteral("TCDto2"));
    TCDto2->setDisplayLabel(QStringLiteral("Dto. 2"));
    TCDto2->setDisplayFormat(company.FmtDtos);
    TCDto2->setDisplayWidth(6);
    PlazoEntrega = AddSmallintField(QStringLiteral("PlazoEntrega"));
    PlazoEntrega->setDisplayLabel(QStringLiteral("Dias Plazo Entrega"));
    PlazoEntrega->setDisplayFormat(company.FmtEntero);
    UnidadMedida = AddStringField(QStringLiteral("UnidadMedida"));
    UnidadMedida->setDisplayLabel(QStringLiteral("Unidad Medida"));
    Code(UnidadMedida, true);
    Lookup(UnidadMedida, "TluProductosUnidadesMed");
    // The units offered are those of this row's product.
    UnidadMedida->GetAnnex()->OnListDropDown = [this](TfwLookUpList *list) { list->SetFilterValue(Producto->Value()); };
    IntrastatPaisOrigen = AddStringField(QStringLiteral("IntrastatPaisOrigen"));
    IntrastatPaisOrigen->setDisplayLabel(QStringLiteral("País Origen (Intrastat)"));
    Code(IntrastatPaisOrigen, true);
    Lookup(IntrastatPaisOrigen, "TluPaises");
    FechaActualizacion = AddDateTimeField(QStringLiteral("FechaActualizacion"));
    FechaActualizacion->setDisplayLabel(QStringLiteral("Fecha Actualización"));
    FechaActualizacion->setDisplayWidth(10);
    Comentario = AddStringField(QStringLiteral("Comentario"));
    Comentario->setDisplayLabel(QStringLiteral("Comentario"));
    Comentario->setDisplayWidth(30);
    Operador = AddSmallintField(QStringLiteral("Operador"));
    Operador->setDisplayLabel(QStringLiteral("Operador"));
    ReadOnly(Operador);
    Lookup(Operador, "TluUsuarios");
    CALNombreProveedor
        = Calculated(AddStringField(QStringLiteral("CALNombreProveedor")), QStringLiteral("Nombre Proveedor"), 50);
    CALNombreProveedor->setDisplayWidth(30);
    CALNombreProducto
        = Calculated(AddStringField(QStringLiteral("CALNombreProducto")), QStringLiteral("Nombre Producto"), 50);
    CALNombreProducto->setDisplayWidth(30);
    CALCosteNeto = Calculated(AddBCDField(QStringLiteral("CALCosteNeto")), QStringLiteral("Coste Neto"));
    CALCosteNeto->setDisplayFormat(company.FmtPrecioCoste);
    CALCosteNeto->setDisplayWidth(10);

    m_supplierName = new TkvGetNombreProveedor(this, Connection());
    m_productName = new TfwQuery(this);
    m_productName->SetDBConnection(Connection());
    m_productName->SQL() << QStringLiteral("SELECT Nombre, Atributo1, Atributo2, Atributo3, Atributo4")
                         << QStringLiteral("FROM") << QStringLiteral("    Productos") << QStringLiteral("WHERE")
                         << QStringLiteral("    (") << QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND")
                         << QStringLiteral("     \tCodigo = :PARAM_PRODUCTO") << QStringLiteral("    )");
    m_productName->Prepare();
}

void TdcProductosProveedores::DataBeforePost()
{
    Operador->setAsInteger(CurrentUserId);
}

void TdcProductosProveedores::DataCalcFields()
{
    if (ShowSupplierName) {
        m_supplierName->Execute(Proveedor->AsInteger());
        CALNombreProveedor->setAsString(m_supplierName->Nombre);
    }
    if (ShowProductName) {
        QString name;
        const QString code = Producto->AsString();
        if (!code.trimmed().isEmpty()) {
            m_productName->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
            m_productName->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(code);
            if (m_productName->Active()) {
                try {
                    m_productName->Requery();
                } catch (...) {
                    m_productName->Close();
                    m_productName->Open();
                }
            } else {
                m_productName->Open();
            }
            if (!m_productName->IsEmpty())
                name = m_productName->FieldByName(QStringLiteral("Nombre"))->AsString();
        }
        CALNombreProducto->setAsString(name);
    }
    CALCosteNeto->setAsCurrency(
        SupplierNetCost(TCCosteEstandard->AsCurrency(), TCDto1->AsCurrency(), TCDto2->AsCurrency()));
}

} // namespace talvo
