#include "masterdata/dmClientesPrecios.h"

#include "framework/data/fwFieldTable.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/dmClientes.h"
#include "masterdata/qmClientes.h"

#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

std::unique_ptr<ICustomerPriceProductQueries> makePriceProductQueries(QObject *owner, TfwConnection *connection)
{
    const CustomerPriceProductQueriesMaker maker
        = MasterDataServices::Get(&TMasterDataServices::customerPriceProductQueries);
    return maker ? maker(owner, connection) : nullptr;
}

TfwBCDField *priceAmount(TfwDataComponent *dc, const QString &name, const QString &label, const QString &format)
{
    TfwBCDField *f = dc->AddBCDField(name);
    f->setDisplayLabel(label);
    f->setDisplayFormat(format);
    return f;
}

dataset::Field *priceCalc(TfwDataComponent *dc, const QString &name, int size, const QString &label, int width = 0)
{
    dataset::Field *f = dc->AddCalcField(name, dataset::FieldType::String, size);
    f->setDisplayLabel(label);
    if (width > 0)
        f->setDisplayWidth(width);
    return f;
}

void priceDiscounts(TfwDataComponent *dc, TfwBCDField *&d1, TfwBCDField *&d2, TfwBCDField *&d3, const QString &prefix)
{
    const QString format = CompanySettings(*dc)->FmtDtos;
    d1 = priceAmount(dc, QStringLiteral("Dto1"), prefix + u'1', format);
    d2 = priceAmount(dc, QStringLiteral("Dto2"), prefix + u'2', format);
    d3 = priceAmount(dc, QStringLiteral("Dto3"), prefix + u'3', format);
}

void pricePeriod(TfwDataComponent *dc, TfwDateTimeField *&start, TfwDateTimeField *&end)
{
    start = dc->AddDateTimeField(QStringLiteral("FechaInicio"));
    start->setDisplayLabel(QStringLiteral("Fecha Inicio"));
    end = dc->AddDateTimeField(QStringLiteral("FechaFin"));
    end->setDisplayLabel(QStringLiteral("Fecha Fin"));
}

// A start after the end is refused; an empty end counts as no date at all,
// so a start without an end is refused too.
void checkPricePeriod(const TfwDataComponent &dc, const TfwDateTimeField *start, const TfwDateTimeField *end)
{
    if (start->IsNull())
        return;
    if (end->IsNull() || start->AsDateTime() > end->AsDateTime())
        dc.RaiseError(u'"' + end->DisplayLabel() + QStringLiteral("\" inferior a \"") + start->DisplayLabel() + u'"');
}

QString productCategoryText(ICustomerPriceProductQueries *products, const QString &code)
{
    if (!products || code.trimmed().isEmpty())
        return QString();
    return products->CategoryDescription(code);
}

} // namespace

ICustomerPriceProductQueries::~ICustomerPriceProductQueries() = default;

// ---- TdcClientesDtos

TdcClientesDtos::TdcClientesDtos(QObject *owner)
    : TfwDataComponent(owner)
{
}

TdcClientesDtos::~TdcClientesDtos() = default;

void TdcClientesDtos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Clientes Dtos.");
    params.TableName = QStringLiteral("ClientesDtos");
    params.PrimaryKeyFields = QStringLiteral("Cliente;CategoriaProducto");
}

void TdcClientesDtos::DefineFields()
{
    AddFields({
        {.field = &Cliente, .name = "Cliente", .label = "Cliente"},
        {.field = &CategoriaProducto,
            .name = "CategoriaProducto",
            .label = "Cat. Producto",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosCategorias"},
    });
    CALDescripcionCategoriaProducto
        = priceCalc(this, QStringLiteral("CALDescripcionCategoriaProducto"), 50, QStringLiteral("Descripción"), 30);
    AddFields({
        {.field = &Tarifa,
            .name = "Tarifa",
            .label = "Tarifa",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluTarifas"},
    });
    priceDiscounts(this, Dto1, Dto2, Dto3, QStringLiteral("Dto. "));
    pricePeriod(this, FechaInicio, FechaFin);
    m_products = makePriceProductQueries(this, Connection());
}

void TdcClientesDtos::Validate()
{
    checkPricePeriod(*this, FechaInicio, FechaFin);
}

void TdcClientesDtos::DataCalcFields()
{
    CALDescripcionCategoriaProducto->setAsString(productCategoryText(m_products.get(), CategoriaProducto->AsString()));
}

// ---- TdcCategoriasDtos

TdcCategoriasDtos::TdcCategoriasDtos(QObject *owner)
    : TfwDataComponent(owner)
{
}

TdcCategoriasDtos::~TdcCategoriasDtos() = default;

void TdcCategoriasDtos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Dtos. por Categorias");
    params.TableName = QStringLiteral("CategoriasDtos");
    params.PrimaryKeyFields = QStringLiteral("CategoriaCliente;CategoriaProducto");
}

void TdcCategoriasDtos::DefineFields()
{
    AddFields({
        {.field = &CategoriaCliente,
            .name = "CategoriaCliente",
            .label = "Cat. Cliente",
            .code = true,
            .emptyIsNull = true,
            .list = &TluClientesCategorias::staticMetaObject},
    });
    CALDescripcionCategoriaCliente = priceCalc(
        this, QStringLiteral("CALDescripcionCategoriaCliente"), 50, QStringLiteral("Cat. Cliente Desc."), 30);
    AddFields({
        {.field = &CategoriaProducto,
            .name = "CategoriaProducto",
            .label = "Cat. Producto",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosCategorias"},
    });
    CALDescripcionCategoriaProducto = priceCalc(
        this, QStringLiteral("CALDescripcionCategoriaProducto"), 50, QStringLiteral("Cat. Producto Desc."), 30);
    AddFields({
        {.field = &Tarifa,
            .name = "Tarifa",
            .label = "Tarifa",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluTarifas"},
    });
    priceDiscounts(this, Dto1, Dto2, Dto3, QStringLiteral("% Dto. "));
    pricePeriod(this, FechaInicio, FechaFin);
    m_products = makePriceProductQueries(this, Connection());
    m_customerCategory = new TkvGetDescripcionCategoriaCliente(this, Connection(), Company());
}

void TdcCategoriasDtos::Validate()
{
    checkPricePeriod(*this, FechaInicio, FechaFin);
}

void TdcCategoriasDtos::DataCalcFields()
{
    CALDescripcionCategoriaProducto->setAsString(productCategoryText(m_products.get(), CategoriaProducto->AsString()));
    QString description;
    m_customerCategory->Execute(CategoriaCliente->AsString(), description);
    CALDescripcionCategoriaCliente->setAsString(description);
}

// ---- TdcClientesPrecios

TdcClientesPrecios::TdcClientesPrecios(QObject *owner)
    : TfwDataComponent(owner)
{
}

TdcClientesPrecios::~TdcClientesPrecios() = default;

void TdcClientesPrecios::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Clientes Precios");
    params.TableName = QStringLiteral("ClientesPrecios");
    params.PrimaryKeyFields = QStringLiteral("Cliente;Producto");
}

void TdcClientesPrecios2::GetParams(TfwDCParams &params)
{
    TdcClientesPrecios::GetParams(params);
    params.PrimaryKeyFields = QStringLiteral("Producto;Cliente");
}

void TdcClientesPrecios::DefineFields()
{
    AddFields({
        {.field = &Cliente,
            .name = "Cliente",
            .label = "Cliente",
            .width = 10,
            .emptyIsNull = true,
            .window = "TkvVE010"},
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .window = "TkvPR010"},
    });
    CALNombreProducto = priceCalc(this, QStringLiteral("CALNombreProducto"), 50, QStringLiteral("Nombre Producto"));
    dataset::Field **attributes[] = {&CALAtributo1, &CALAtributo2, &CALAtributo3, &CALAtributo4};
    for (int n = 1; n <= 4; ++n) {
        const QString title
            = GetCompanyParameter(Connection(), Company(), QStringLiteral("ProAtributo%1Titulo").arg(n));
        *attributes[n - 1] = priceCalc(this, QStringLiteral("CALAtributo%1").arg(n), 12,
            title.trimmed().isEmpty() ? QStringLiteral("Atributo %1").arg(n) : title);
    }
    CALNombreCliente = priceCalc(this, QStringLiteral("CALNombreCliente"), 50, QStringLiteral("Nombre Cliente"));
    AddFields({
        {.field = &Tarifa,
            .name = "Tarifa",
            .label = "Tarifa",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluTarifas"},
        {.field = &Precio, .name = "Precio", .label = "Precio", .format = CompanySettings(*this)->FmtPrecioVenta},
    });
    priceDiscounts(this, Dto1, Dto2, Dto3, QStringLiteral("Dto. "));
    pricePeriod(this, FechaInicio, FechaFin);
    AddFields({
        {.field = &ReferenciaCliente,
            .name = "ReferenciaCliente",
            .label = "Referéncia Cliente",
            .width = 10,
            .code = true,
            .emptyIsNull = true},
    });
    m_products = makePriceProductQueries(this, Connection());
    m_customerName = new dmClientes::TkvGetNombreCliente(this, Connection(), Company());
}

void TdcClientesPrecios::Validate()
{
    checkPricePeriod(*this, FechaInicio, FechaFin);
    const bool tariff = !Tarifa->AsString().isEmpty();
    const bool price = Precio->AsCurrency().raw() != 0;
    if (tariff && price)
        RaiseError(QStringLiteral(
            "Llene el campo Tarifa o llene el campo Precio, pero no puede dejar llenos los dos campos. "));
    if (!tariff && !price && Dto1->AsCurrency().raw() == 0 && Dto2->AsCurrency().raw() == 0
        && Dto3->AsCurrency().raw() == 0 && ReferenciaCliente->AsString().isEmpty())
        RaiseError(QStringLiteral(
            "Como mínimo debe rellenar uno de estos campos: Tarifa, Precio, Descuentos o Referéncia Cliente"));
}

void TdcClientesPrecios::DataCalcFields()
{
    if (ShowProductName) {
        QString name;
        QStringList attributes;
        if (!m_products || !m_products->ProductName(Producto->AsString(), name, attributes)) {
            name.clear();
            attributes.clear();
        }
        CALNombreProducto->setAsString(name);
        dataset::Field *fields[] = {CALAtributo1, CALAtributo2, CALAtributo3, CALAtributo4};
        for (int i = 0; i < 4; ++i)
            fields[i]->setAsString(attributes.value(i));
    }
    if (ShowCustomerName) {
        QString name;
        if (!Cliente->IsNull() && m_customerName->Execute(Cliente->AsInteger()))
            name = m_customerName->Nombre;
        CALNombreCliente->setAsString(name);
    }
}

// ---- TdcOTOperacionesTarifasClientes

TdcOTOperacionesTarifasClientes::TdcOTOperacionesTarifasClientes(QObject *owner)
    : TfwDataComponent(owner)
{
}

TdcOTOperacionesTarifasClientes::~TdcOTOperacionesTarifasClientes() = default;

void TdcOTOperacionesTarifasClientes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Precios por Operación Taller");
    params.TableName = QStringLiteral("OTOperacionesTarifasClientes");
    params.PrimaryKeyFields = QStringLiteral("Cliente;Tipo");
    params.Stamp = {.At = QStringLiteral("FechaActualizado"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaCreado")};
}

void TdcOTOperacionesTarifasClientes::DefineFields()
{
    const QString prices = CompanySettings(*this)->FmtPrecioVenta;
    const QString discounts = CompanySettings(*this)->FmtDtos;
    AddFields({
        {.field = &Cliente, .name = "Cliente", .label = "Cliente"},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo Operación", .required = true, .code = true},
        {.field = &Precio, .name = "Precio", .label = "Precio", .format = prices},
        {.field = &Dto1, .name = "Dto1", .label = "% Dto. 1", .format = discounts},
        {.field = &Dto2, .name = "Dto2", .label = "% Dto. 2", .format = discounts},
        {.field = &Coste, .name = "Coste", .label = "Coste", .format = CompanySettings(*this)->FmtPrecioCoste},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .edit = TfwEditRestriction::Never},
        {.field = &FechaActualizado,
            .name = "FechaActualizado",
            .label = "Fecha Actualizado",
            .edit = TfwEditRestriction::Never},
        {.field = &Operador, .name = "Operador", .label = "Operador", .edit = TfwEditRestriction::Never},
    });
}

} // namespace talvo
