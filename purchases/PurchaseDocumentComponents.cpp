#include "purchases/PurchaseDocumentComponents.h"

#include <QDateTime>

#include "documents/PurchaseLineAmounts.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmProductosUnidades.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

// ---- TdcPurchaseHeader

int TdcPurchaseHeader::Decimals() const
{
    return MonedaDecimales->IsNull() ? 2 : MonedaDecimales->AsInteger();
}

double TdcPurchaseHeader::ExchangeRate() const
{
    const double rate = Cotizacion->IsNull() ? 0 : Cotizacion->AsFloat();
    return rate != 0 ? rate : 1;
}

void TdcPurchaseHeader::SharedNewRecord()
{
    const QDateTime now = QDateTime::currentDateTime();
    Serie->setAsInteger(1);
    FechaCreado->setValue(now);
    FechaActualizado->setValue(now);
    Conforme->setAsInteger(1);
    Cotizacion->setAsFloat(1);
    MonedaDecimales->setAsInteger(CompanySettings(*this)->Decimales);
    IntrastatDeclarar->setAsInteger(0);
    AplicarIPV->setAsInteger(0);
}

void TdcPurchaseHeader::DataBeforePost()
{
    TfwDataComponent::DataBeforePost();
    if (!StampUpdates)
        return;
    FechaActualizado->setValue(QDateTime::currentDateTime());
    Operador->setAsInteger(CurrentUserId);
}

bool TdcPurchaseHeader::NavigateByNumber(int direction, const QVariantList &fixedKeys)
{
    TfwSQLNavigator *nav = GetNavigator();
    const QList<dataset::Field *> keys = GetKeyFieldList();
    const QVariant numero = Active() && !IsEmpty() ? Numero->Value() : QVariant();
    QVariantList fixedOnly = fixedKeys;
    QVariantList equalOnly;
    for (qsizetype i = 0; i < fixedKeys.size(); ++i)
        equalOnly << QStringLiteral("=");
    fixedOnly << QVariant();
    equalOnly << QString();
    auto withNumber = [&fixedKeys, &numero](const QString &op, QVariantList &ops) {
        QVariantList values = fixedKeys;
        values << numero;
        ops.clear();
        for (qsizetype i = 0; i < fixedKeys.size(); ++i)
            ops << QStringLiteral("=");
        ops << op;
        return values;
    };
    bool found = false;
    QVariantList ops;
    switch (direction) {
    case 0:
        found = nav->First(keys, fixedOnly, equalOnly);
        break;
    case 1:
        if (numero.isNull()) {
            found = nav->Last(keys, fixedOnly, equalOnly);
        } else {
            const QVariantList values = withNumber(QStringLiteral("<"), ops);
            found = nav->Prior(keys, values, ops);
        }
        break;
    case 2:
        if (numero.isNull()) {
            found = nav->First(keys, fixedOnly, equalOnly);
        } else {
            const QVariantList values = withNumber(QStringLiteral(">"), ops);
            found = nav->Next(keys, values, ops);
        }
        break;
    case 3:
        found = nav->Last(keys, fixedOnly, equalOnly);
        break;
    default:
        return false;
    }
    return found && SelectByPK(nav->KeyValues());
}

// ---- TdcPurchaseLine

void TdcPurchaseLine::SharedNewRecord()
{
    CantPorEnvase->setAsFloat(1);
    DimVariantes->setAsInteger(0);
}

void TdcPurchaseLine::CalculateAmounts(const TdcPurchaseHeader *cab)
{
    if (!cab)
        return;
    const documents::PurchaseLineInput in {
        .decimals = cab->Decimals(),
        .cotizacion = cab->ExchangeRate(),
        .price = ValueOf(PrecioCompra),
        .quantityToInvoice = ValueOf(CantAFacturar),
        .quantity = ValueOf(Cantidad),
        .units = ValueOf(Unidades),
        .unitTax = ValueOf(IPV),
        .discounts = {ValueOf(DtoLinea1), ValueOf(DtoLinea2), ValueOf(DtoCantidad), ValueOf(DtoProveedor)},
        .hasUnitOfMeasure = !UnidadMedida->AsString().trimmed().isEmpty(),
        .unitsPerMeasure = ValueOf(CantPorUnidadMedida),
        .grossWeight = PesoBruto->IsNull() ? 0 : PesoBruto->AsFloat(),
        .yield = ValueOf(PorcRendimientoFS),
        .addend = AmountAddend(),
    };
    const documents::PurchaseLineResult r = CalculatePurchaseLine(in);
    Importe->setAsCurrency(r.Importe);
    ImporteDtos->setAsCurrency(r.ImporteDtos);
    if (r.PrecioNetoDL)
        PrecioNetoDL->setAsCurrency(*r.PrecioNetoDL);
    ImporteDL->setAsCurrency(r.ImporteDL);
}

int TdcPurchaseLine::LineKind() const
{
    if (!Producto->AsString().trimmed().isEmpty())
        return 0;
    if (ValueOf(Cantidad).raw() != 0)
        return 2;
    return Descripcion->AsString().trimmed().isEmpty() ? 3 : 1;
}

Currency TdcPurchaseLine::UnidadesFromCantidad() const
{
    return CalcUnidadesFromCantidad(UnidadMedida->AsString(), ValueOf(Unidades), ValueOf(Cantidad),
        ValueOf(CantPorUnidadMedida), CantPorEnvase->IsNull() ? 0 : CantPorEnvase->AsFloat());
}

Currency TdcPurchaseLine::CantidadFromUnidades() const
{
    return CalcCantidadFromUnidades(
        UnidadMedida->AsString(), ValueOf(Unidades), ValueOf(Cantidad), ValueOf(CantPorUnidadMedida));
}

void TdcPurchaseLine::CheckUnits(const TfwBCDField *quantity, const TfwBCDField *units, Currency expectedUnits)
{
    const Currency q = ValueOf(quantity);
    const Currency u = ValueOf(units);
    if (q.raw() == 0 && u.raw() == 0)
        return;
    if (q.raw() == 0 || u.raw() == 0 || expectedUnits != u)
        RaiseFieldError(units, QStringLiteral("Valor Incorrecto"), Producto);
}

void TdcPurchaseLine::ValidatePriceAndUnits()
{
    if (ValueOf(PrecioCompra).raw() < 0)
        RaiseFieldError(PrecioCompra, QStringLiteral("No puede ser Negativo"), Producto);
    CheckUnits(Cantidad, Unidades, UnidadesFromCantidad());
}

} // namespace talvo::purchases
