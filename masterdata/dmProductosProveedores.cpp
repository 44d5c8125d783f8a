/*
 * Defines the rows that link a product to a supplier and works out their calculated columns.
 * DefineFields creates the fields first, then the two name lookups, which DataCalcFields runs
 * again for each row it calculates. Each lookup costs a query per row and therefore depends on its
 * own switch, while the net cost comes from the row's own fields and is always filled in. The
 * display formats are those of the current company's settings.
 */
#include "masterdata/dmProductosProveedores.h"

#include "framework/data/fwFieldTable.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwLookUpList.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/qmProveedores.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

// The second discount applies to what the first one leaves, so the two percentages are not added
// up: a cost of 100 with discounts of 10 and 5 goes to 90 and then to 85.5, not to 85.
Currency SupplierNetCost(Currency costeEstandard, Currency dto1, Currency dto2)
{
    return ApplyDiscountChain({dto1, dto2}, costeEstandard);
}

void TdcProductosProveedores::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("ProductosProveedores");
    // A product has at most one row per supplier, so a second set of terms for the same pair is
    // not possible.
    params.PrimaryKeyFields = QStringLiteral("Producto;Proveedor");
    AuditFields = QStringLiteral("Referencia");
    params.Stamp = {.By = QStringLiteral("Operador")};
}

void TdcProductosProveedores::DefineFields()
{
    const TCompanySettings companySettings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *companySettings;
    AddFields({
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .width = 12,
            .required = true,
            .code = true,
            .window = "TkvPR010",
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Proveedor,
            .name = "Proveedor",
            .label = "Proveedor",
            .width = 5,
            .required = true,
            .window = "TkvPV010"},
        {.field = &CantMinima, .name = "CantMinima", .label = "Cant. Mínima", .width = 8},
        {.field = &Referencia, .name = "Referencia", .label = "Referencia Proveedor", .width = 12},
        {.field = &TCCosteEstandard,
            .name = "TCCosteEstandard",
            .label = "Coste Estandard",
            .width = 10,
            .format = company.FmtPrecioCoste},
        {.field = &TCDto1, .name = "TCDto1", .label = "Dto. 1", .width = 6, .format = company.FmtDtos},
        {.field = &TCDto2, .name = "TCDto2", .label = "Dto. 2", .width = 6, .format = company.FmtDtos},
        {.field = &PlazoEntrega, .name = "PlazoEntrega", .label = "Dias Plazo Entrega", .format = company.FmtEntero},
        {.field = &UnidadMedida,
            .name = "UnidadMedida",
            .label = "Unidad Medida",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosUnidadesMed"},
        {.field = &IntrastatPaisOrigen,
            .name = "IntrastatPaisOrigen",
            .label = "País Origen (Intrastat)",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluPaises"},
        {.field = &FechaActualizacion, .name = "FechaActualizacion", .label = "Fecha Actualización", .width = 10},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
        {.field = &Operador,
            .name = "Operador",
            .label = "Operador",
            .lookup = "TluUsuarios",
            .edit = TfwEditRestriction::Never},
        {.field = &CALNombreProveedor,
            .name = "CALNombreProveedor",
            .label = "Nombre Proveedor",
            .width = 30,
            .size = 50,
            .calculated = true},
        {.field = &CALNombreProducto,
            .name = "CALNombreProducto",
            .label = "Nombre Producto",
            .width = 30,
            .size = 50,
            .calculated = true},
        {.field = &CALCosteNeto,
            .name = "CALCosteNeto",
            .label = "Coste Neto",
            .width = 10,
            .format = company.FmtPrecioCoste,
            .calculated = true},
    });
    // Both lookups take this component as owner and use its connection. They are created once here
    // because DataCalcFields uses them without a null check.
    m_supplierName = new TkvGetNombreProveedor(this, Connection(), Company());
    m_productName = new TfwQuery(this);
    m_productName->SetDBConnection(Connection());
    m_productName->SQL() << QStringLiteral("SELECT Nombre, Atributo1, Atributo2, Atributo3, Atributo4")
                         << QStringLiteral("FROM") << QStringLiteral("    Productos") << QStringLiteral("WHERE")
                         << QStringLiteral("    (") << QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND")
                         << QStringLiteral("     \tCodigo = :PARAM_PRODUCTO") << QStringLiteral("    )");
    // Prepared once; DataCalcFields then only changes the two parameters and runs the same
    // statement for the next row.
    m_productName->Prepare();
    // The units offered are those of this row's product.
    UnidadMedida->GetAnnex()->OnListDropDown = [this](TfwLookUpList *list) { list->SetFilterValue(Producto->Value()); };
}

void TdcProductosProveedores::DataCalcFields()
{
    // With the switch off neither the query nor the assignment happens, so the column stays empty
    // and costs nothing.
    if (ShowSupplierName) {
        m_supplierName->Execute(Proveedor->AsInteger());
        CALNombreProveedor->setAsString(m_supplierName->Nombre);
    }
    if (ShowProductName) {
        QString name;
        const QString code = Producto->AsString();
        // A blank code skips the query and leaves `name` empty.
        if (!code.trimmed().isEmpty()) {
            m_productName->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
            m_productName->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(code);
            // After the first row the query is normally still open, so new parameter values need a
            // requery to take effect. If that throws, the query is closed and opened afresh with
            // the same parameters; an error from this second attempt goes on to the caller.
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
        // Assigned in every case, so a blank code or a product that is not found shows an empty
        // name.
        CALNombreProducto->setAsString(name);
    }
    // Outside both switches: it needs no query, and it follows the cost and discounts of the row
    // as they are being edited.
    CALCosteNeto->setAsCurrency(
        SupplierNetCost(TCCosteEstandard->AsCurrency(), TCDto1->AsCurrency(), TCDto2->AsCurrency()));
}

} // namespace talvo
