/*
 * Converts between base units, quantities of a measure and packages, and maintains the table that
 * holds a product's conversion factors. The conversions depend only on their arguments: Currency
 * by Currency goes through the 128-bit helpers, while package counts go through double. The data
 * component lets a row carry a quantity factor or a package factor, not both at once. The lookup
 * list creates that component in PrepareList and selects one product's rows in OpenList, so
 * PrepareList has to run first.
 */
#include "masterdata/dmProductosUnidades.h"

#include <cmath>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/FieldTexts.h"
#include "platform/core/FormatFloat.h"

namespace talvo {

namespace {

// Exact product of two four-decimal values, back to four decimals (ties to even).
Currency unitsTimes(Currency a, Currency b)
{
    // The product of two raw values carries the scale twice and may not fit in 64 bits, hence the
    // 128-bit type; one division by Scale restores it.
    const __int128 p = static_cast<__int128>(a.raw()) * b.raw();
    __int128 q = p / Currency::Scale;
    __int128 r = p % Currency::Scale;
    // C++ division truncates toward zero. Moving a negative remainder into 0..Scale-1 turns q into
    // the floor, so the tie test below works for both signs.
    if (r < 0) {
        r += Currency::Scale;
        q -= 1;
    }
    // With a scale of 10000, p = -25000 gives q = -3 and r = 5000: a tie on an odd q, so q becomes
    // -2. The test is != 0 because q % 2 is -1 for a negative odd q.
    if (r * 2 > Currency::Scale || (r * 2 == Currency::Scale && (q % 2) != 0))
        q += 1;
    return Currency::fromRaw(static_cast<std::int64_t>(q));
}

// Exact quotient of two four-decimal values, back to four decimals (ties to even).
Currency unitsDivided(Currency a, Currency b)
{
    // Scaling the dividend first keeps four decimals in the quotient: 10 / 3 gives 33333 raw,
    // which is 3.3333. The divisor must not be zero; CalcCantidadFromUnidades checks that before
    // calling.
    __int128 n = static_cast<__int128>(a.raw()) * Currency::Scale;
    __int128 d = b.raw();
    // A positive divisor is needed for the remainder correction and the tie test, so the sign
    // moves to the dividend.
    if (d < 0) {
        d = -d;
        n = -n;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) {
        r += d;
        q -= 1;
    }
    if (r * 2 > d || (r * 2 == d && (q % 2) != 0))
        q += 1;
    return Currency::fromRaw(static_cast<std::int64_t>(q));
}

Currency unitsFromDouble(double value)
{
    // nearbyint follows the current rounding mode, which by default sends ties to the even
    // neighbour, as the integer helpers do.
    return Currency::fromRaw(static_cast<std::int64_t>(std::nearbyint(value * Currency::Scale)));
}

} // namespace

QString MinimumValueMessage(const QString &fieldName, double minimum)
{
    return QStringLiteral("El valor mínimo permitido para el campo \"") + fieldName + QStringLiteral("\" es ")
        + FormatFloat(QStringLiteral("#,##0.00"), minimum);
}

QString MaximumValueMessage(const QString &fieldName, double maximum)
{
    return QStringLiteral("El valor máximo permitido para el campo \"") + fieldName + QStringLiteral("\" es ")
        + FormatFloat(QStringLiteral("#,##0.00"), maximum);
}

void SetFieldMaximum(dataset::Field *field, int maximum)
{
    // Assigning OnValidate replaces a handler already set on the field. The limit is captured by
    // value because the handler runs after this function has returned. With a maximum of 100, both
    // 0 and 100 pass while -1 and 101 throw.
    field->OnValidate = [maximum](dataset::Field &f) {
        if (f.IsNull())
            return;
        const int value = f.AsInteger();
        if (value < 0 || value > maximum)
            throw dataset::DatabaseError(dataset::outOfRangeText(value, f.DisplayName(), 0, maximum));
    };
}

QString GetCantPorUnidadMedidaLabel()
{
    return QStringLiteral("Cant. por Und. Medida");
}

Currency CalcCantidadFromUnidades(
    const QString &unidadMedida, Currency unidades, Currency cantidad, Currency cantPorUnidadMedida)
{
    // Zero units mean there is nothing to convert, so the quantity already entered is kept.
    if (unidades.raw() == 0)
        return cantidad;
    // 24 units at 12 per measure give 2. Without a measure or a factor the units themselves are
    // the quantity.
    if (!unidadMedida.isEmpty() && cantPorUnidadMedida.raw() != 0)
        return unitsDivided(unidades, cantPorUnidadMedida);
    return unidades;
}

Currency CalcUnidadesFromCantidad(const QString &unidadMedida, Currency unidades, Currency cantidad,
    Currency cantPorUnidadMedida, double cantPorEnvase)
{
    // Unlike the opposite conversion, a zero quantity clears the units instead of keeping the
    // earlier value.
    if (cantidad.raw() == 0)
        return Currency();
    if (unidadMedida.isEmpty())
        return cantidad;
    // A quantity of 3 at 12 per measure gives 36 units.
    if (cantPorUnidadMedida.raw() != 0)
        return unitsTimes(cantidad, cantPorUnidadMedida);
    // A measure without a factor but with a package size counts its quantity in base units; with
    // neither, the units stay as they were.
    return cantPorEnvase > 0 ? cantidad : unidades;
}

double CalcEnvasesFromUnidades(Currency unidades, double envases, double cantPorEnvase)
{
    // The result may be fractional: 30 units in packages of 12 give 2.5, which
    // CalcUnidadesFromEnvases turns back into 30.
    if (cantPorEnvase > 0)
        return unidades.toDouble() / cantPorEnvase;
    return envases;
}

Currency CalcUnidadesFromEnvases(Currency unidades, double envases, double cantPorEnvase)
{
    if (cantPorEnvase > 0)
        return unitsFromDouble(envases * cantPorEnvase);
    return unidades;
}

// ---- TdcProductosUnidadesMed

void TdcProductosUnidadesMed::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Unidades Medida Producto");
    params.TableName = QStringLiteral("ProductosUnidadesMed");
    params.PrimaryKeyFields = QStringLiteral("Producto;UnidadMedida");
    AuditEnabled = true;
}

void TdcProductosUnidadesMed::DefineFields()
{
    Producto = AddStringField(QStringLiteral("Producto"));
    Producto->setDisplayLabel(QStringLiteral("Producto"));
    Producto->setRequired(true);
    Producto->GetAnnex()->SetIsCode(true);
    Producto->GetAnnex()->UpperCase = true;
    UnidadMedida = AddStringField(QStringLiteral("UnidadMedida"));
    UnidadMedida->setDisplayLabel(QStringLiteral("Unidad Medida"));
    UnidadMedida->setRequired(true);
    UnidadMedida->GetAnnex()->SetIsCode(true);
    UnidadMedida->GetAnnex()->EmptyMeansNull = true;
    UnidadMedida->GetAnnex()->LookupListClass = &TluUnidadesMedida::staticMetaObject;
    Cantidad = AddBCDField(QStringLiteral("Cantidad"));
    Cantidad->setDisplayLabel(QStringLiteral("Cant. por Und. Medida"));
    Cantidad->setDisplayWidth(8);
    CantPorEnvase = AddFloatField(QStringLiteral("CantPorEnvase"));
    CantPorEnvase->setDisplayLabel(QStringLiteral("Cant. Por Envase"));
    CantPorEnvase->setDisplayWidth(8);
    CantPorPalet = AddSmallintField(QStringLiteral("CantPorPalet"));
    CantPorPalet->setDisplayLabel(QStringLiteral("Cant. Por Palet"));
    EAN = AddStringField(QStringLiteral("EAN"));
    EAN->setDisplayLabel(QStringLiteral("Cód. Barras (EAN)"));
}

void TdcProductosUnidadesMed::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Both factors start at zero, so a new row passes the either-or check in Validate until the
    // user fills in both.
    Cantidad->setAsCurrency(Currency());
    CantPorEnvase->setAsFloat(0.0);
    CantPorPalet->setAsInteger(0);
}

void TdcProductosUnidadesMed::Validate()
{
    if (Cantidad->AsCurrency().raw() < 0)
        RaiseError(MinimumValueMessage(Cantidad->FieldName(), 0));
    if (!CantPorEnvase->IsNull() && CantPorEnvase->AsFloat() < 0)
        RaiseError(MinimumValueMessage(CantPorEnvase->FieldName(), 0));
    if (!CantPorPalet->IsNull() && CantPorPalet->AsInteger() < 0)
        RaiseError(MinimumValueMessage(CantPorPalet->FieldName(), 0));
    // Zero counts as not filled in: 12 with a package quantity of 0 passes, 12 with 6 is stopped.
    if (Cantidad->AsCurrency().raw() != 0 && !CantPorEnvase->IsNull() && CantPorEnvase->AsFloat() != 0)
        RaiseStop(QStringLiteral("Solo puede rellenar uno de estos dos campos: ") + CantPorEnvase->DisplayLabel()
            + QStringLiteral(" o ") + Cantidad->DisplayLabel());
}

Currency TdcProductosUnidadesMed::GetCantidad() const
{
    return Cantidad->AsCurrency();
}

double TdcProductosUnidadesMed::GetCantPorEnvase() const
{
    // Null reads as 0, which the conversions treat as having no package size.
    return CantPorEnvase->IsNull() ? 0.0 : CantPorEnvase->AsFloat();
}

// ---- TluProductosUnidadesMed

TluProductosUnidadesMed::TluProductosUnidadesMed(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluProductosUnidadesMed::PrepareList()
{
    TfwLookUpList::PrepareList();
    // The component is created on the first call and reused later; until then Component() returns
    // null.
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcProductosUnidadesMed>(
            this, QStringLiteral("luProductosUnidadesMed"), ReadConnection(), ListContext());
    m_dc->Cantidad->setDisplayFormat(QStringLiteral("#,##0.##;; "));
    m_dc->CantPorEnvase->setDisplayFormat(QStringLiteral("#,##0.####;; "));
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("UnidadMedida"));
    SetListField(QStringLiteral("UnidadMedida;CantPorEnvase;Cantidad"));
    SetEditModule(QStringLiteral("TkvPR003"));
}

bool TluProductosUnidadesMed::OpenList()
{
    // The context is passed on again at each opening, since the component keeps the one it was
    // created with otherwise.
    m_dc->SetContext(ListContext());
    return m_dc->SelectWhere(QStringLiteral("Producto"), 0, QStringLiteral("UnidadMedida"), GetFilterValue().toString(),
        QStringLiteral("="));
}

} // namespace talvo
