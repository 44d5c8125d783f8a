/*
 * Keeps a product's sales tariffs and its quantity scale, and derives prices from costs and
 * margins. The tariff component reads costs, VAT and the margin kind through ProductComponent, and
 * each calculation does nothing useful until that product is open. Price and margin can each be
 * worked out from the other; two flags shared by both directions stop one recalculation from
 * starting the other. Validation covers the dates and the margin limit, while the check of price
 * against cost is a separate call. After a post or a delete the product may be passed on to the
 * e-commerce service.
 */
#include "masterdata/dmProductosTarifas.h"

#include <QDateTime>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessageTexts.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmProductosUnidades.h"
#include "platform/core/FormatFloat.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

namespace {

// Clears a recalculation flag on every way out.
class TTariffGuard final {
public:
    // The destructor sets the flag to false rather than to its earlier value, so a guard may only
    // be made while the flag is down. Both recalculation methods return early when either flag is
    // up, which keeps this rule.
    explicit TTariffGuard(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~TTariffGuard() { m_flag = false; }
    // A copy would lower the flag when it goes out of scope, while the first guard is still at
    // work.
    TTariffGuard(const TTariffGuard &) = delete;
    TTariffGuard &operator=(const TTariffGuard &) = delete;

private:
    bool &m_flag;
};

// The position in the list is the value stored in BaseCalculo and has to agree with the cases in
// CalculationCost: 1 standard cost, 2 net cost, 3 last cost. The blank entry 0 means no base,
// which turns recalculation off.
QStringList tariffBaseTexts()
{
    return {QString(), QStringLiteral("Coste Estandard"), QStringLiteral("Coste Neto"), QStringLiteral("Ultimo Coste")};
}

// The position is the value stored in Redondeo and handed to RoundingModeOf, so reordering the
// texts would change the meaning of saved rows. A new entry also needs the field maximum in
// DefineFields raised.
QStringList tariffRoundingTexts()
{
    return {QStringLiteral("No"), QStringLiteral("0 Decim."), QStringLiteral("1 Decim."), QStringLiteral("2 Decim."),
        QStringLiteral("3 Decim."), QStringLiteral("5 Centimos")};
}

} // namespace

void TdcProductosTarifas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tarifas Producto");
    params.TableName = QStringLiteral("ProductosTarifas");
    params.PrimaryKeyFields = QStringLiteral("Producto");
    AuditEnabled = true;
    AuditFields = QStringLiteral("Tarifa;PrecioVenta");
    // Both stamp fields are closed to edit controls in DefineFields.
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

void TdcProductosTarifas::DefineFields()
{
    const TCompanySettings companySettings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *companySettings;
    Contador = AddIntegerField(QStringLiteral("Contador"));
    Contador->setDisplayLabel(QStringLiteral("Contador"));
    Producto = AddStringField(QStringLiteral("Producto"));
    Producto->setDisplayLabel(QStringLiteral("Producto"));
    Producto->setRequired(true);
    Producto->GetAnnex()->SetIsCode(true);
    Producto->GetAnnex()->UpperCase = true;
    Tarifa = AddStringField(QStringLiteral("Tarifa"));
    Tarifa->setDisplayLabel(QStringLiteral("Tarifa"));
    Tarifa->GetAnnex()->SetIsCode(true);
    Tarifa->GetAnnex()->EmptyMeansNull = true;
    Tarifa->GetAnnex()->LookupListClass = &TluTarifas::staticMetaObject;
    Unidad = AddStringField(QStringLiteral("Unidad"));
    Unidad->setDisplayLabel(QStringLiteral("Und. Medida"));
    Unidad->GetAnnex()->EmptyMeansNull = true;
    Unidad->GetAnnex()->LookupListClass = &TluProductosUnidadesMed::staticMetaObject;
    Unidad->GetAnnex()->KeyFields = QStringLiteral("Producto");
    Moneda = AddStringField(QStringLiteral("Moneda"));
    Moneda->setDisplayLabel(QStringLiteral("Moneda"));
    Moneda->GetAnnex()->EmptyMeansNull = true;
    Moneda->GetAnnex()->LookupListClass = &TluMonedas::staticMetaObject;
    FechaInicio = AddDateTimeField(QStringLiteral("FechaInicio"));
    FechaInicio->setDisplayLabel(QStringLiteral("Fecha Inicio"));
    FechaFin = AddDateTimeField(QStringLiteral("FechaFin"));
    FechaFin->setDisplayLabel(QStringLiteral("Fecha Fin"));
    Margen = AddBCDField(QStringLiteral("Margen"));
    Margen->setDisplayLabel(QStringLiteral("% Margen"));
    Margen->setDisplayFormat(company.FmtMargen);
    Redondeo = AddSmallintField(QStringLiteral("Redondeo"));
    Redondeo->setDisplayLabel(QStringLiteral("Redondeo"));
    Redondeo->SetEnumText(MakeEnumText(tariffRoundingTexts()));
    Redondeo->setAlignment(dataset::Alignment::Left);
    // The last position in the list of rounding texts.
    SetFieldMaximum(Redondeo, 5);
    PrecioVenta = AddBCDField(QStringLiteral("PrecioVenta"));
    PrecioVenta->setDisplayLabel(QStringLiteral("Precio Venta"));
    PrecioVenta->setDisplayFormat(company.FmtPrecioVenta);
    Dto = AddBCDField(QStringLiteral("Dto"));
    Dto->setDisplayLabel(QStringLiteral("% Dto."));
    Dto->setDisplayFormat(company.FmtDtos);
    BaseCalculo = AddSmallintField(QStringLiteral("BaseCalculo"));
    BaseCalculo->setDisplayLabel(QStringLiteral("Base Cálculo"));
    BaseCalculo->SetEnumText(MakeEnumText(tariffBaseTexts()));
    Actualizado = AddDateTimeField(QStringLiteral("Actualizado"));
    Actualizado->setDisplayLabel(QStringLiteral("Actualizado"));
    Actualizado->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Operador = AddSmallintField(QStringLiteral("Operador"));
    Operador->setDisplayLabel(QStringLiteral("Actualizado por"));
    Operador->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Operador->GetAnnex()->LookupListClass = &TluUsuarios::staticMetaObject;
    // With VAT included in sales prices the column shows up to four decimals, otherwise two:
    // 12.3456 appears as 12.3456 or as 12.35. The blank third section hides a zero price.
    const QString withVat
        = company.VentasConIVAIncluido ? QStringLiteral("#,##0.00##;; ") : QStringLiteral("#,##0.00;; ");
    CALPrecioConIVA = AddCalcField(QStringLiteral("CALPrecioConIVA"), dataset::FieldType::BCD);
    CALPrecioConIVA->setDisplayLabel(QStringLiteral("Precio con IVA"));
    CALPrecioConIVA->setDisplayFormat(withVat);
    CALPrecioNeto = AddCalcField(QStringLiteral("CALPrecioNeto"), dataset::FieldType::BCD);
    CALPrecioNeto->setDisplayLabel(QStringLiteral("Precio Neto"));
    CALPrecioNeto->setDisplayFormat(company.FmtPrecioVenta);
    CALPrecioNetoConIVA = AddCalcField(QStringLiteral("CALPrecioNetoConIVA"), dataset::FieldType::BCD);
    CALPrecioNetoConIVA->setDisplayLabel(QStringLiteral("Precio Neto + IVA"));
    CALPrecioNetoConIVA->setDisplayFormat(company.FmtPrecioVenta);
}

// False as well when no product component has been assigned, so the callers can use this one test
// before they touch ProductComponent.
bool TdcProductosTarifas::productReady() const
{
    return ProductComponent && ProductComponent->TariffProductOpen();
}

// Reads a stored value outside 0 to 3 as 0, so that a 7, for example, means no base instead of
// reaching the cost switch.
int TdcProductosTarifas::PriceBase() const
{
    const int base = BaseCalculo->AsInteger();
    return base >= 0 && base <= 3 ? base : 0;
}

// Zero stands both for a missing product and for no base, so a caller that must tell these from a
// real zero cost has to test them first, as the two recalculation methods do.
Currency TdcProductosTarifas::CalculationCost() const
{
    if (!productReady())
        return Currency();
    const ITariffProduct::Columns p = ProductComponent->TariffColumns();
    switch (PriceBase()) {
    case 1:
        return p.TCCosteEstandard->AsCurrency();
    case 2:
        return p.CALCosteNeto->AsCurrency();
    case 3:
        return ProductComponent->LastOrNetCost();
    default:
        return Currency();
    }
}

// True only for the first answer, whose index is 0. That answer is the default, and closing the
// question gives -1, which counts as a refusal.
bool AskTariffChange(const TfwAsk &ask, const QString &caption, const QString &text, const QString &description)
{
    TfwRuleNotes notes;
    TfwRuleNote &note = notes.Ask(text, {QStringLiteral("&Si"), QStringLiteral("&No")}).Default(0).Cancelled(-1);
    note.Descriptions = {description, QString()};
    note.Shown(TfwRuleLook::Usual, caption);
    return AskNote(ask, note) == 0;
}

// Returns true only when a price was written. False covers a closed product, a recalculation
// already running, no margin kind, no cost base and a refused question; in all of these the row
// stays as it was.
bool TdcProductosTarifas::RecalculatePrice(bool ask)
{
    if (!productReady() || m_marginRunning || m_priceRunning)
        return false;
    const int kind = ProductComponent->MarginKind();
    if (kind == 0 || PriceBase() == 0)
        return false;
    // Kind 0 has been ruled out above, so whatever is not ckOnCost is calculated as a margin on
    // sale.
    const Currency price = PriceFromCost(kind == ckOnCost ? ckOnCost : ckOnSale, RoundingModeOf(Redondeo->AsInteger()),
        CalculationCost(), Margen->AsCurrency(), ProductComponent->VATPercent());
    const Currency old = PrecioVenta->AsCurrency();
    // Asks only about a row that already exists and only when the price really changes. New rows
    // and equal prices go straight on to the assignment.
    if (ask && State() != dataset::DataSetState::Insert && price != old) {
        const QString format = PrecioVenta->DisplayFormat();
        // Old and new price are shown in the field's own format, with plain text when it has none.
        const auto text = [&format](Currency c) { return format.isEmpty() ? CurrToStr(c) : FormatCurr(format, c); };
        const QString tariff = Tarifa->AsString();
        if (!AskTariffChange(MasterDataAsk(),
                ProductComponent->TariffColumns().Codigo->AsString() + u' '
                    + ProductComponent->TariffColumns().Nombre->AsString(),
                FormatText(QStringLiteral("¿Confirma el cambio de la Tarifa\r\n de Venta: %s?"), {tariff}),
                tariff + QStringLiteral(" - Actual: ") + text(old) + QStringLiteral("\r\n") + tariff
                    + QStringLiteral(" - Nueva: ") + text(price)))
            return false;
    }
    // Raised before the edit and the assignment, so a change handler that calls RecalculateMargin
    // during them gets an immediate return and the margin the price came from is kept.
    TTariffGuard guard(m_priceRunning);
    // A field can only be assigned while the row is being edited or inserted. Calling Edit on a
    // row already in one of these states is avoided.
    if (State() != dataset::DataSetState::Edit && State() != dataset::DataSetState::Insert)
        Edit();
    PrecioVenta->setAsCurrency(price);
    return true;
}

// The reverse of RecalculatePrice, with the same conditions but without a question: the price is
// taken as given and the margin is adjusted to it.
void TdcProductosTarifas::RecalculateMargin()
{
    if (!productReady() || m_marginRunning || m_priceRunning)
        return;
    const int kind = ProductComponent->MarginKind();
    if (kind == 0 || PriceBase() == 0)
        return;
    TTariffGuard guard(m_marginRunning);
    const Currency margin
        = MarginPercent(kind == ckOnCost ? ckOnCost : ckOnSale, CalculationCost(), PrecioVenta->AsCurrency());
    if (State() != dataset::DataSetState::Edit && State() != dataset::DataSetState::Insert)
        Edit();
    Margen->setAsCurrency(margin);
}

// Applies to margins on sale only. Such a margin is a share of the price, so at 100 % no price
// could cover a cost; a margin on cost may well be 150 %.
void TdcProductosTarifas::CheckMarginLimit()
{
    if (!productReady() || ProductComponent->MarginKind() != ckOnSale)
        return;
    // The raw value counts ten-thousandths, so this is 99.9999, the highest four-decimal value
    // below 100. A margin of exactly 100 is therefore refused.
    if (Margen->AsCurrency() > Currency::fromRaw(999999))
        RaiseFieldError(Margen,
            QStringLiteral("El margen sobre venta no puede ser superior al ") + CurrToStr(Currency::fromInt(100))
                + QStringLiteral(" %"),
            Producto);
}

// Asks at most one question: the last cost is compared only when the net cost is not above the
// price. A price equal to the cost passes. Any answer but yes ends in Abort. Validate does not
// call this, so the caller decides when it runs.
void TdcProductosTarifas::ConfirmPriceBelowCost()
{
    if (!productReady())
        return;
    const Currency price = PrecioVenta->AsCurrency();
    QString question;
    if (ProductComponent->TariffColumns().CALCosteNeto->AsCurrency() > price)
        question = QStringLiteral("El Coste Neto es superior a la Tarifa ");
    else if (ProductComponent->TariffColumns().UltimoCoste->AsCurrency() > price)
        question = QStringLiteral("El Ultimo Coste es superior a la Tarifa ");
    if (!question.isEmpty()
        && !AskYes(
            MasterDataAsk(), question + Tarifa->AsString() + QStringLiteral("\r\n") + QStringLiteral("¿Confirma?"), 2))
        Abort();
}

void TdcProductosTarifas::Validate()
{
    // A date equal to 30 December 1899, the zero of the date-time type used by Delphi-style
    // datasets, counts as not set, just like null.
    const auto isSet = [](const TfwDateTimeField *f) {
        return !f->IsNull() && f->AsDateTime() > QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    };
    // Equal dates are accepted, and without an end date the period is open and nothing is
    // compared.
    if (isSet(FechaFin) && !FechaInicio->IsNull() && FechaInicio->AsDateTime() > FechaFin->AsDateTime())
        RaiseError(FechaFin->DisplayLabel() + QStringLiteral(" inferior ") + FechaInicio->DisplayLabel());
    // A row may do without a tariff code only if it has both dates. With a code the dates are
    // optional.
    if (Tarifa->AsString().isEmpty() && (!isSet(FechaInicio) || !isSet(FechaFin)))
        RaiseFieldError(Tarifa, QStringLiteral("No puede quedarse sin rellenar."), Producto);
    CheckMarginLimit();
}

void TdcProductosTarifas::DataCalcFields()
{
    if (!productReady())
        return;
    const int decimals = CompanySettings(*this)->Decimales;
    const Currency vat = ProductComponent->TariffColumns().CALIVA->AsCurrency();
    const Currency price = PrecioVenta->AsCurrency();
    // A price of 100 with a 10 % discount and 21 % VAT gives 121 with VAT, 90 net and 108.90 net
    // with VAT. The discount is taken off before the tax is added.
    const Currency net = ApplyDiscountChain({Dto->AsCurrency()}, price);
    CALPrecioConIVA->setAsCurrency(CalcPriceWithTaxesRounded(decimals, price, vat, Currency(), Currency()));
    CALPrecioNeto->setAsCurrency(net);
    CALPrecioNetoConIVA->setAsCurrency(CalcPriceWithTaxesRounded(decimals, net, vat, Currency(), Currency()));
}

void TdcProductosTarifas::DataBeforeDelete()
{
    TfwDataComponent::DataBeforeDelete();
    // Kept now because after the delete the fields no longer stand on the removed row.
    m_deletedTarifa = Tarifa->AsString();
    m_deletedProducto = Producto->AsString();
}

void TdcProductosTarifas::DataAfterDelete()
{
    // Copied and cleared before the service call, so no old key remains in the members even if
    // that call throws.
    const QString product = m_deletedProducto;
    m_deletedTarifa.clear();
    m_deletedProducto.clear();
    const TProductServices &s = ProductServices();
    // The service is optional: it runs only if this component is set to synchronize, the link is
    // active and a function has been supplied.
    if (SyncToECommerce && ProductECommerceLinkActive() && s.saveProductToECommerce)
        s.saveProductToECommerce(Connection(), product);
}

void TdcProductosTarifas::DataAfterPost()
{
    // Rows that hold only a dated price, without a tariff code, are not passed on.
    if (Tarifa->AsString().isEmpty())
        return;
    const TProductServices &s = ProductServices();
    if (SyncToECommerce && ProductECommerceLinkActive() && s.saveProductToECommerce)
        s.saveProductToECommerce(Connection(), Producto->AsString());
}

// ---- Quantity scale

void TdcProductosDtosVenta::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Precios/Dtos. por Cantidad");
    params.TableName = QStringLiteral("ProductosDtosVenta");
    // The minimum quantity is part of the key, so a product has one price and discount per
    // quantity step.
    params.PrimaryKeyFields = QStringLiteral("Producto;CantMinima");
    AuditEnabled = true;
    AuditFields = QStringLiteral("PrecioVenta;Dto");
}

void TdcProductosDtosVenta::DefineFields()
{
    Producto = AddStringField(QStringLiteral("Producto"));
    Producto->setDisplayLabel(QStringLiteral("Producto"));
    Producto->setRequired(true);
    Producto->GetAnnex()->SetIsCode(true);
    CantMinima = AddBCDField(QStringLiteral("CantMinima"));
    CantMinima->setDisplayLabel(QStringLiteral("Cant. Mínima"));
    CantMinima->setRequired(true);
    CantMinima->setDisplayWidth(8);
    PrecioVenta = AddBCDField(QStringLiteral("PrecioVenta"));
    PrecioVenta->setDisplayLabel(QStringLiteral("Precio Venta"));
    PrecioVenta->setDisplayWidth(12);
    Dto = AddBCDField(QStringLiteral("Dto"));
    Dto->setDisplayLabel(QStringLiteral("% Dto."));
    Dto->setDisplayWidth(8);
}

void TdcProductosDtosVenta::Validate()
{
    // Quantity 1 is the lowest step allowed: 0.5 is refused and 1 is accepted.
    if (CantMinima->AsCurrency() < Currency::fromInt(1))
        RaiseError(MinimumValueMessage(CantMinima->DisplayLabel(), 1));
}

} // namespace talvo
