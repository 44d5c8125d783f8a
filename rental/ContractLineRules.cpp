/*
 * Drives the field rules of rental document rows: product lines, services, meter readings and
 * accumulated rentals. Each rule object hooks handlers onto the fields of the data set it is
 * given, so setting one field fills others: a product brings its tariff, the tariff its period,
 * and the period the price and minimums. Row-level checks return notes for the caller to show, or
 * raise and abort. For lines the calls build on each other: BeforeInsert or BeforeEdit sets the
 * quantity baseline, CheckLine compares stock with it and remembers the accessories, and AfterPost
 * offers to add them. The meter rules depend on Mode, 0 for exit readings and 1 for entry
 * readings.
 */
#include "rental/ContractLineRules.h"

#include <QDateTime>
#include <QScopedValueRollback>

#include <cmath>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "masterdata/dmAuxiliares.h"
#include "rental/RentalQueries.h"
#include "rental/RentalRules.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "sales/dmAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::rental {

namespace {

const QString kCrlf2 = QStringLiteral("\r\n\r\n");
// Lines whose product has this Tipo skip the stock check in CheckLine.
constexpr int kServiceProduct = 2;
constexpr int kRegimeSurcharge = 1;
constexpr int kRegimeExempt = 2;
constexpr int kAccessoryProduct = 1;

// Text of spaces counts as blank, so the rules treat it like a null field.
bool isBlank(const dataset::Field *field)
{
    return field->IsNull() || field->AsString().trimmed().isEmpty();
}

// Chains a handler before the one a field had.
void before(std::function<void(dataset::Field &)> &slot, std::function<void(dataset::Field &)> rule)
{
    // The old handler is copied into the new one, so several rules can stack on one slot. When
    // `rule` throws, the old handler does not run. Assigning to the slot directly afterwards would
    // drop the whole chain.
    const auto old = slot;
    slot = [rule, old](dataset::Field &f) {
        rule(f);
        if (old)
            old(f);
    };
}

// The VAT rules of a line or service: a typed type must exist; its change
// copies IVA and, for the surcharge regime, RE.
void hookVatType(
    TfwDataComponent *vat, TdcALDocumentoCab *header, dataset::Field *tipoIVA, dataset::Field *iva, dataset::Field *re)
{
    before(tipoIVA->OnValidate, [vat](dataset::Field &f) {
        if (!isBlank(&f))
            vat->SelectByPKOrRaise(f.AsString());
    });
    // A blank type leaves IVA and RE as they were; no default is put in their place.
    before(tipoIVA->OnChange, [vat, header, iva, re](dataset::Field &f) {
        if (isBlank(&f))
            return;
        // An unknown code is passed over here without an error, because refusing it is the job of
        // the validation above.
        if (!vat->SelectByPK(f.AsString()))
            return;
        dataset::DataSet *v = vat->DataSet();
        iva->setAsCurrency(v->FieldByName(QStringLiteral("IVA"))->AsCurrency());
        // Outside the surcharge regime RE is written as zero and not skipped, so a surcharge from
        // an earlier type does not stay on the row.
        re->setAsCurrency(header->RegimenIVA->AsInteger() == kRegimeSurcharge
                ? v->FieldByName(QStringLiteral("RE"))->AsCurrency()
                : Currency());
    });
}

Currency round4(double value)
{
    // Currency counts in ten-thousandths, and llround takes halves away from zero: 1.23456 becomes
    // raw 12346, which is 1.2346.
    return Currency::fromRaw(std::llround(value * 10000.0));
}

} // namespace

// ---- texts

QString NoStockText(const QString &product, const QString &description)
{
    return QStringLiteral("No hay Stock Disponible para la Salida del Producto: ") + product + QStringLiteral(" - ")
        + description + kCrlf2 + QStringLiteral("¿Desea ver la ficha del Producto?");
}

QString NoTariffForPeriodQuestion(int periodo)
{
    return QStringLiteral("No Existe ninguna tarifa para el periodo: ") + QLatin1Char('"') + RentalPeriodText(periodo)
        + QLatin1Char('"') + kCrlf2 + QStringLiteral("¿Confirma el Periodo? ");
}

QString AccessoriesQuestion()
{
    return QStringLiteral("¿Desea agregar los accesorios?");
}

QString AccessoryFailedQuestion(const QString &error)
{
    return error + kCrlf2 + QStringLiteral("¿Desea continuar con el resto de accesorios?");
}

QString ServicesOfFinishedContractText()
{
    return QStringLiteral("No es posible Introducir/Modificar/Borrar servicios una vez el contrato ha Finalizado");
}

QString InvoicedServiceText()
{
    return QStringLiteral("No es posible Modificar/Borrar un servicio ya facturado.");
}

QString AssignedServiceQuestion(const QString &albaran)
{
    return QStringLiteral("Este Servicio ya sido asignado al albarán: ") + albaran
        + QStringLiteral(" Recuerde que los cambios que realize ahora en esta línea no quedaran reflejados en el. ")
        + QStringLiteral("En caso de continuar no olvide modificar el albarán: ") + albaran
        + QStringLiteral(". ¿Desea continar?");
}

QString InvoicedRentalText()
{
    return QStringLiteral("No es posible Modificar/Borrar un alquiler ya facturado.");
}

QString AssignedRentalQuestion(const QString &albaran)
{
    return QStringLiteral("Esta línea ya sido asignado al albarán: ") + albaran + kCrlf2
        + QStringLiteral("¿Confirma que desea continuar?") + QStringLiteral("\r\n")
        + QStringLiteral("En el caso de continuar no olvide modificar si és necesario también el albarán: ") + albaran
        + QStringLiteral(".");
}

QString CurrentLineDeleteText()
{
    return QStringLiteral("No es posible Borrar una Contrato Vigente o Finalizado.");
}

QString MeterRevisionComment(double faltaParaRevision)
{
    // QString::number keeps six significant digits by default, so 1234.567 appears in the comment
    // as 1234.57.
    return QStringLiteral("ATENCIÓN: Pendiente de Revisión. Valor Excedido: %1")
        .arg(QString::number(faltaParaRevision));
}

// ---- figures

std::optional<Currency> CalcCantAFacturar(int tipo, std::optional<double> contSalida, std::optional<double> contEntrada,
    std::optional<double> cantIncluida, std::optional<double> frarPorTramosDe)
{
    // Without both readings there is no quantity at all, which the caller must tell apart from a
    // quantity of zero.
    if (!contSalida || !contEntrada)
        return std::nullopt;
    // This type counts down: an exit reading of 80 and an entry reading of 30 give 50. The
    // included quantity and the step play no part, and a higher entry reading gives a negative
    // result.
    if (tipo == 1)
        return round4(*contSalida - *contEntrada);
    // Use within the included quantity bills nothing. Exit 100, entry 350 and 50 included leave
    // 200 to bill; with an entry of 120 the difference is -30 and the result is zero.
    const double d = *contEntrada - *contSalida - cantIncluida.value_or(0.0);
    if (d < 0)
        return Currency();
    // A null, zero or negative step means no division. With a step of 100, 200 units give 2 and
    // 250 give 2.5, as part steps are not rounded up to whole ones.
    const double step = frarPorTramosDe.value_or(0.0);
    return round4(step > 0 ? d / step : d);
}

std::optional<int> DeliveryNoteState(TfwConnection &connection, int company, const QString &numero)
{
    // The component is created without an owner, so the unique_ptr below is what deletes it on
    // each way out.
    sales::TdcAlbaranesVentasCab *notes = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(
        nullptr, QStringLiteral("AlbaranesVentasCab"), &connection, TfwContext {.Company = company});
    const std::unique_ptr<sales::TdcAlbaranesVentasCab> owner(notes);
    // A number with no delivery note behind it yields nullopt, which AssignedRowNotes handles
    // differently from a high state.
    if (!notes->SelectByPK(numero))
        return std::nullopt;
    return notes->DataSet()->FieldByName(QStringLiteral("Estado"))->AsInteger();
}

TfwRuleNotes AssignedRowNotes(
    TfwConnection &connection, int company, const QString &albaran, const QString &refusal, const QString &question)
{
    TfwRuleNotes notes;
    const QString number = albaran.trimmed();
    // A row not assigned to a delivery note may change freely, and no query is made for it.
    if (number.isEmpty())
        return notes;
    const std::optional<int> state = DeliveryNoteState(connection, company, number);
    // Only a note found with a state above 1 blocks the change. A lower state, or a number whose
    // note cannot be found, leaves the decision to the user.
    if (state && *state > 1)
        notes.Refuse(refusal);
    else
        notes.Confirm(question, 2);
    return notes;
}

// ---- lines

TRentalLineRules::TRentalLineRules(QObject *owner, TdcALDocumentoLin &lines, TdcALDocumentoCab &header)
    : QObject(owner)
    , m_lines(lines)
    , m_header(header)
{
    TfwConnection *c = lines.Connection();
    const TfwContext &context = lines.Context();
    m_products = TfwDataComponent::Create<TdcALProductos>(this, QStringLiteral("ALProductos"), c, context);
    m_accessories
        = TfwDataComponent::Create<TdcALProductosAccesorios>(this, QStringLiteral("ALProductosAccesorios"), c, context);
    m_tariffs = TfwDataComponent::Create<TdcALTarifasCab>(this, QStringLiteral("ALTarifasCab"), c, context);
    m_periods = TfwDataComponent::Create<TdcALTarifasLin>(this, QStringLiteral("ALTarifasLin"), c, context);
    m_vat = TfwDataComponent::Create<TdcTiposIVA>(this, QStringLiteral("TiposIVA"), c, context);
    m_stock = new TALGetStock(this, c);
    // Ask is read when the question comes up, not now, so the owner may install it after
    // construction.
    m_products->Ask = [this](const TfwRuleNote &note) { return AskNote(Ask, note); };
    // Hooking comes last because the handlers take the component pointers as they stand at this
    // moment. They also capture this object and nothing unhooks them, so it has to live for as
    // long as the line's fields can still fire.
    hookFields();
}

TRentalLineRules::~TRentalLineRules() = default;

TALGetStock &TRentalLineRules::Stock()
{
    return *m_stock;
}

void TRentalLineRules::selectProduct(const QString &code)
{
    if (m_products->Active() && !m_products->IsEmpty() && m_products->Codigo->AsString() == code)
        return;
    m_products->SelectByPKOrRaise(code);
}

// The handlers form a cascade. Producto sets Tarifa, Tarifa sets TipoIVA and TarifaPeriodo, and
// those set the VAT rates, the price and the minimums. Validation loads the lookup row that the
// change handler then copies from, so a refused value copies nothing.
void TRentalLineRules::hookFields()
{
    TdcALDocumentoLin *l = &m_lines;
    TdcALDocumentoCab *h = &m_header;
    before(l->Producto->OnValidate, [this, l](dataset::Field &f) {
        if (isBlank(&f)) {
            // Closing the lookup drops the previous product, so its data cannot be taken for that
            // of the blank line.
            m_products->Close();
            return;
        }
        m_products->SelectByPKOrRaise(f.AsString());
        m_products->CheckUsable();
        m_stock->Execute(l->Company(), f.AsString(), l->Almacen->AsString());
        // A stock total of exactly 1 leaves only one sensible quantity, so it is filled in. With
        // any other total the quantity stays as it is.
        if (m_stock->Total == Currency::fromInt(1))
            l->Cantidad->setAsCurrency(Currency::fromInt(1));
    });
    before(l->Producto->OnChange, [this, l](dataset::Field &f) {
        if (isBlank(&f) || !m_products->Active() || m_products->IsEmpty())
            return;
        l->Descripcion->setAsString(m_products->Descripcion->AsString());
        l->Tarifa->setValue(m_products->Tarifa->Value());
    });
    before(l->Tarifa->OnValidate, [this](dataset::Field &f) {
        if (!isBlank(&f))
            m_tariffs->SelectByPKOrRaise(f.AsString());
    });
    before(l->Tarifa->OnChange, [this, l, h](dataset::Field &f) {
        if (isBlank(&f))
            return;
        // Validation has normally selected this tariff already; the query is repeated only when
        // the lookup holds nothing or another code.
        if (!m_tariffs->Active() || m_tariffs->IsEmpty() || m_tariffs->Codigo->AsString() != f.AsString())
            m_tariffs->SelectByPKOrRaise(f.AsString());
        // The tariff's deposit is copied only when the header has a non-zero Fianza; otherwise the
        // line's own deposit is not touched.
        if (!h->Fianza->IsNull() && h->Fianza->AsInteger() != 0)
            l->Fianza->setAsCurrency(m_tariffs->Fianza->AsCurrency());
        l->TipoIVA->setValue(m_tariffs->TipoIVA->Value());
        l->PorcSeguro->setAsCurrency(m_tariffs->PorcSeguro->AsCurrency());
        // A tariff without an accounting group keeps the one the line already has, such as the
        // company default from NewLineDefaults.
        if (!isBlank(m_tariffs->GrupoContable))
            l->GrupoContable->setAsString(m_tariffs->GrupoContable->AsString());
        m_periods->SelectWhere(
            QStringLiteral("Codigo"), 0, QStringLiteral("Periodo"), f.AsString(), QStringLiteral("="));
        // The first row of the selection becomes the line's period, and that change in turn sets
        // the price. A caller that wants another period must set it after the product and the
        // tariff.
        if (!m_periods->IsEmpty())
            l->TarifaPeriodo->setAsInteger(m_periods->Periodo->AsInteger());
    });
    // Whether the line's tariff has a price for a period; the period's row
    // is current when it has.
    const auto locatePeriod = [this, l](int periodo) {
        const QString tariff = l->Tarifa->AsString();
        // The period rows are kept between calls and loaded again only when they are empty or
        // belong to another tariff.
        if (!m_periods->Active() || m_periods->IsEmpty() || m_periods->Codigo->AsString() != tariff)
            m_periods->SelectWhere(QStringLiteral("Codigo"), 0, QStringLiteral("Periodo"), tariff, QStringLiteral("="));
        for (m_periods->First(); !m_periods->Eof(); m_periods->Next())
            if (m_periods->Periodo->AsInteger() == periodo)
                return true;
        return false;
    };
    before(l->TarifaPeriodo->OnValidate, [this, l, locatePeriod](dataset::Field &f) {
        if (isBlank(l->Tarifa) || f.IsNull())
            return;
        // A period the tariff does not price is accepted only on a yes; the change handler then
        // gives it a price of zero. Any other answer aborts the edit of the field.
        if (!locatePeriod(f.AsInteger()) && !AskYes(Ask, NoTariffForPeriodQuestion(f.AsInteger()), 2))
            Abort();
    });
    before(l->TarifaPeriodo->OnChange, [l, locatePeriod, this](dataset::Field &f) {
        if (isBlank(l->Tarifa))
            return;
        const bool priced = !f.IsNull() && locatePeriod(f.AsInteger());
        l->Precio->setAsCurrency(priced ? m_periods->Precio->AsCurrency() : Currency());
        // A period without a price has no minimum: its minimum's period is
        // the period itself, which the line's own rule (never shorter than
        // the period) accepts.
        l->PeriodoMinimo->setAsInteger(priced ? m_periods->MinimoPeriodo->AsInteger() : f.AsInteger());
        l->Minimo->setAsInteger(priced ? m_periods->Minimo->AsInteger() : 0);
    });
    hookVatType(m_vat, h, l->TipoIVA, l->IVA, l->RE);
    // Each change of Cantidad overwrites CantAFacturar, so a different quantity to invoice has to
    // be set after Cantidad.
    before(l->Cantidad->OnChange, [l](dataset::Field &f) { l->CantAFacturar->setAsCurrency(f.AsCurrency()); });
}

void TRentalLineRules::BeforeInsert()
{
    // A new line has taken no stock yet, so its whole quantity counts as an increase in CheckLine.
    m_editQuantity = Currency();
}

void TRentalLineRules::NewLineDefaults()
{
    const TCompanySettings settings = CompanySettings(m_lines);
    // Customers under the exempt regime get no default VAT type, even when the company has one.
    if (m_header.RegimenIVA->AsInteger() != kRegimeExempt && !settings->TipoIVA.isEmpty())
        m_lines.TipoIVA->setAsString(settings->TipoIVA);
    if (!settings->GrupoContableProd.isEmpty())
        m_lines.GrupoContable->setAsString(settings->GrupoContableProd);
    // The warehouse must be in place before a product is set, because the product's validation
    // queries the stock with it.
    m_lines.Almacen->setValue(m_header.Almacen->Value());
    m_lines.DtoCliente->setValue(m_header.DtoCliente->Value());
}

void TRentalLineRules::BeforeEdit()
{
    // The stored quantity is the baseline, so only what is added needs stock: changing 3 to 5 asks
    // for 2 more units, not 5.
    m_editQuantity = m_lines.Cantidad->AsCurrency();
}

// Returns the stock question, if there is one, without showing it. On a new line that passes, it
// also records what AfterPost and AddAccessories need, so it has to run before the post, while the
// data set is still in the insert state.
TfwRuleNotes TRentalLineRules::CheckLine()
{
    TfwRuleNotes notes;
    const QString code = m_lines.Producto->AsString().trimmed();
    if (!code.isEmpty()) {
        m_products->SelectByPKOrRaise(code);
        if (m_products->Tipo->AsInteger() != kServiceProduct) {
            m_stock->Execute(m_lines.Company(), code, m_lines.Almacen->AsString());
            const Currency increase = m_lines.Cantidad->AsCurrency() - m_editQuantity;
            // A reduced quantity gives a negative increase, so it passes unless availability is
            // lower still. The product code travels as the note's subject, which CheckLineOrAbort
            // uses to open the product card.
            if (m_stock->Disponible() < increase)
                notes.Ask(NoStockText(code, m_products->Descripcion->AsString()), {}, code)
                    .Shown(TfwRuleLook::Error)
                    .Default(1);
        }
    }
    // The quantities and the period are copied now because the line data set moves to other rows
    // once accessories are appended. Lines that are themselves accessories record nothing, which
    // keeps the main product's figures intact for the whole loop.
    if (notes.IsEmpty() && m_lines.State() == dataset::DataSetState::Insert && !m_addingAccessories) {
        m_hasAccessories = false;
        if (!code.isEmpty()) {
            m_accessories->SelectWhere(
                QStringLiteral("Codigo"), 0, QStringLiteral("Accesorio"), code, QStringLiteral("="));
            m_hasAccessories = !m_accessories->IsEmpty();
        }
        m_accessoriesOf = code;
        m_baseCantidad = m_lines.Cantidad->AsCurrency();
        m_baseCantAFacturar = m_lines.CantAFacturar->AsCurrency();
        m_basePeriodo = m_lines.TarifaPeriodo->Value();
    }
    return notes;
}

void TRentalLineRules::CheckLineOrAbort()
{
    const TfwRuleNotes notes = CheckLine();
    for (const TfwRuleNote &note : notes.Notes()) {
        if (note.Kind != TfwRuleKind::Question)
            continue;
        // The answer only decides whether the product card opens. The post is aborted either way,
        // so a line short of stock cannot be confirmed here.
        if (AskNote(Ask, note) == 1 && ShowProduct)
            ShowProduct(note.Subject.toString());
        Abort();
    }
}

void TRentalLineRules::AfterPost()
{
    if (m_addingAccessories || !m_hasAccessories)
        return;
    // Cleared before asking, so a later post of an edited line does not offer the same accessories
    // again.
    m_hasAccessories = false;
    if (AskYes(Ask, AccessoriesQuestion(), 1))
        AddAccessories();
}

void TRentalLineRules::AddAccessories()
{
    if (m_accessoriesOf.isEmpty())
        return;
    m_accessories->SelectWhere(
        QStringLiteral("Codigo"), 0, QStringLiteral("Accesorio"), m_accessoriesOf, QStringLiteral("="));
    // While this is set, CheckLine records nothing and AfterPost asks nothing, so an accessory's
    // own accessories are not offered. The old value comes back on the early returns and on
    // exceptions too.
    const QScopedValueRollback<bool> adding(m_addingAccessories, true);
    for (m_accessories->First(); !m_accessories->Eof(); m_accessories->Next()) {
        try {
            // An installed AppendLine replaces both the append and the defaults; without one, both
            // are done here.
            if (AppendLine)
                AppendLine();
            else {
                m_lines.Append();
                NewLineDefaults();
            }
            // Other types hold free text in Accesorio, which becomes the description of a line
            // without a product.
            if (m_accessories->Tipo->AsInteger() == kAccessoryProduct)
                m_lines.Producto->setAsString(m_accessories->Accesorio->AsString());
            else
                m_lines.Descripcion->setAsString(m_accessories->Accesorio->AsString());
            // Set after the product, whose tariff has just put in its own first period; the
            // accessory follows the period of the main line.
            m_lines.TarifaPeriodo->setValue(m_basePeriodo);
            const Currency per = m_accessories->Cantidad->AsCurrency();
            m_lines.Cantidad->setAsCurrency(per.mulRoundEven(m_baseCantidad.toDouble()));
            // Has to follow Cantidad, whose change has just copied itself into this field. With 2
            // accessories per unit and a main line of 3 with 2.5 to invoice, Cantidad is 6 and
            // CantAFacturar goes from 6 to 5.
            m_lines.CantAFacturar->setAsCurrency(per.mulRoundEven(m_baseCantAFacturar.toDouble()));
            m_lines.Post();
        } catch (const dataset::Abort &) {
            // The half-filled line is discarded before asking. Accessories already posted stay,
            // whether the user goes on or stops.
            if (m_lines.IsEditing())
                m_lines.Cancel();
            if (!AskYes(Ask, AccessoryFailedQuestion(QString()), 2, TfwRuleLook::Caution))
                return;
        } catch (const std::exception &e) {
            if (m_lines.IsEditing())
                m_lines.Cancel();
            if (!AskYes(Ask, AccessoryFailedQuestion(QString::fromUtf8(e.what())), 2, TfwRuleLook::Caution))
                return;
        }
    }
}

// ---- services

TRentalServiceRules::TRentalServiceRules(QObject *owner, TdcALDocumentoServicios &services, TdcALDocumentoCab &header)
    : QObject(owner)
    , m_services(services)
    , m_header(header)
{
    TfwConnection *c = services.Connection();
    m_catalogue = TfwDataComponent::Create<TdcALServicios>(this, QStringLiteral("ALServicios"), c, services.Context());
    m_vat = TfwDataComponent::Create<TdcTiposIVA>(this, QStringLiteral("TiposIVA"), c, services.Context());
    // The cast relies on m_catalogue having been created as TdcALServicios above; the same cast is
    // used in hookFields.
    static_cast<TdcALServicios *>(m_catalogue)->Ask = [this](const TfwRuleNote &note) { return AskNote(Ask, note); };
    hookFields();
}

void TRentalServiceRules::hookFields()
{
    TdcALDocumentoServicios *s = &m_services;
    TdcALDocumentoCab *h = &m_header;
    auto *catalogue = static_cast<TdcALServicios *>(m_catalogue);
    before(s->Codigo->OnValidate, [catalogue](dataset::Field &f) {
        if (isBlank(&f))
            return;
        catalogue->SelectByPKOrRaise(f.AsString());
        catalogue->CheckUsable();
    });
    before(s->Codigo->OnChange, [catalogue, s](dataset::Field &f) {
        if (isBlank(&f) || !catalogue->Active() || catalogue->IsEmpty())
            return;
        s->Descripcion->setAsString(catalogue->Descripcion->AsString());
        s->Precio->setAsCurrency(catalogue->Precio->AsCurrency());
        s->TipoIVA->setValue(catalogue->TipoIVA->Value());
        s->Coste->setAsCurrency(catalogue->Coste->AsCurrency());
        // A service without an accounting group leaves the row's current group, for instance the
        // default from NewRowDefaults.
        if (!isBlank(catalogue->GrupoContable))
            s->GrupoContable->setAsString(catalogue->GrupoContable->AsString());
    });
    // The copy fires the change of CantidadAFacturar, which recalculates the amount. That is why
    // Cantidad itself is not in the list below.
    before(s->Cantidad->OnChange, [s](dataset::Field &f) { s->CantidadAFacturar->setValue(f.Value()); });
    for (dataset::Field *f :
        {static_cast<dataset::Field *>(s->Precio), static_cast<dataset::Field *>(s->CantidadAFacturar),
            static_cast<dataset::Field *>(s->Dto1), static_cast<dataset::Field *>(s->Dto2)})
        before(f->OnChange, [s, h](dataset::Field &) {
            // The kind of service row decides which calculation runs, and the header is then cast
            // to the matching type without a check. The services and the header given to the
            // constructor must therefore belong to the same kind of document.
            if (auto *contract = dynamic_cast<TdcALContratoServicios *>(s))
                contract->CalcImporte(static_cast<const TdcALContratosCab *>(h));
            else if (auto *quote = dynamic_cast<TdcALPresupuestosServicios *>(s))
                quote->CalcImporte(static_cast<const TdcALPresupuestosCab *>(h));
        });
    hookVatType(m_vat, h, s->TipoIVA, s->IVA, s->RE);
}

void TRentalServiceRules::NewRowDefaults(const QDate &today)
{
    const TCompanySettings settings = CompanySettings(m_services);
    if (m_header.RegimenIVA->AsInteger() != kRegimeExempt && !settings->TipoIVA.isEmpty())
        m_services.TipoIVA->setAsString(settings->TipoIVA);
    if (!settings->GrupoContableProd.isEmpty())
        m_services.GrupoContable->setAsString(settings->GrupoContableProd);
    // Fecha is tested because not every kind of service row has that field. An invalid QTime makes
    // QDateTime use midnight, so the row carries the day alone.
    if (m_services.Fecha)
        m_services.Fecha->setAsDateTime(QDateTime(today, QTime()));
}

// Has three outcomes: true in edition, false for a current contract, and a raised stop for any
// state beyond that. The comparison depends on the order of the state values.
bool TRentalServiceRules::StateAllowsChange() const
{
    const int state = m_header.Estado->AsInteger();
    if (state > ecVigente)
        RaiseStop(ServicesOfFinishedContractText());
    return state == ecEdicion;
}

TfwRuleNotes TRentalServiceRules::ChangeNotes() const
{
    TfwRuleNotes notes;
    // Gives the same refusal as StateAllowsChange, but as a note the caller can show instead of an
    // exception.
    if (m_header.Estado->AsInteger() > ecVigente) {
        notes.Refuse(ServicesOfFinishedContractText());
        return notes;
    }
    // Rows of a kind without an Albaran field cannot be assigned to a delivery note, so they have
    // nothing more to check.
    if (!m_services.Albaran)
        return notes;
    const QString albaran = m_services.Albaran->AsString();
    return AssignedRowNotes(*m_services.Connection(), m_services.Company(), albaran, InvoicedServiceText(),
        AssignedServiceQuestion(albaran));
}

} // namespace talvo::rental

// ---- meters of a line

namespace talvo::rental {

namespace {

// Keeps a missing reading apart from a reading of zero, a difference CalcCantAFacturar depends on.
std::optional<double> reading(const dataset::Field *field)
{
    if (field->IsNull())
        return std::nullopt;
    return field->AsFloat();
}

} // namespace

QString ContractNotCurrentText()
{
    return QStringLiteral("Contrato no Vigente");
}

TRentalLineMeterRules::TRentalLineMeterRules(
    QObject *owner, TdcALContratosLinContadores &meters, TdcALDocumentoLin &line)
    : QObject(owner)
    , m_meters(meters)
    , m_line(line)
{
    m_productMeters = TfwDataComponent::Create<TdcALProductosContadores>(
        this, QStringLiteral("ALProductosContadores"), meters.Connection(), meters.Context());
    m_types = TfwDataComponent::Create<TdcALContadores>(
        this, QStringLiteral("ALContadores"), meters.Connection(), meters.Context());
    hookFields();
}

void TRentalLineMeterRules::hookFields()
{
    TdcALContratosLinContadores *m = &m_meters;
    before(m->CodContador->OnValidate, [this](dataset::Field &f) {
        if (!isBlank(&f))
            m_types->SelectByPKOrRaise(f.AsString());
    });
    before(m->CodContador->OnChange, [this, m](dataset::Field &f) {
        if (isBlank(&f) || !m_types->SelectByPK(f.AsString()))
            return;
        // Tipo is filled from the meter type because the reading checks and the quantity formula
        // below both branch on it.
        m->CodProducto->setValue(m_types->CodProducto->Value());
        m->Tipo->setAsInteger(m_types->Tipo->AsInteger());
    });
    before(m->ContSalida->OnValidate, [this, m](dataset::Field &f) {
        // Applies to typed exit readings of type 0 only. Rows being made by CreateExitRows are
        // exempt, since their value comes from the product's record.
        if (Mode != 0 || m_creating || m->Tipo->AsInteger() != 0 || f.IsNull())
            return;
        m_productMeters->SelectByPKOrRaise(QVariantList {m_line.Producto->AsString(), m->CodContador->AsString()});
        // The product's record sets the floor: with 500 recorded, 480 is refused and 500 passes. A
        // null record sets no floor.
        if (!m_productMeters->Cantidad->IsNull() && m_productMeters->Cantidad->AsFloat() > f.AsFloat())
            RaiseFieldError(&f, QStringLiteral("No puede ser inferior al valor de la ficha del Producto"));
    });
    before(m->ContEntrada->OnValidate, [this, m](dataset::Field &f) {
        if (Mode != 1 || m->Tipo->AsInteger() != 0 || f.IsNull() || m->ContSalida->IsNull())
            return;
        // An entry reading equal to the exit reading passes and stands for no use.
        if (m->ContSalida->AsFloat() > f.AsFloat())
            RaiseFieldError(&f, QStringLiteral("No puede ser inferior al valor de Salida"));
    });
    // A change in one of these four figures recalculates the quantity; a change of Tipo alone does
    // not.
    for (dataset::Field *f :
        {static_cast<dataset::Field *>(m->ContSalida), static_cast<dataset::Field *>(m->ContEntrada),
            static_cast<dataset::Field *>(m->CantIncluida), static_cast<dataset::Field *>(m->FrarPorTramosDe)})
        before(f->OnChange, [this](dataset::Field &) { recalculate(); });
}

void TRentalLineMeterRules::recalculate()
{
    const std::optional<Currency> quantity = CalcCantAFacturar(m_meters.Tipo->AsInteger(), reading(m_meters.ContSalida),
        reading(m_meters.ContEntrada), reading(m_meters.CantIncluida), reading(m_meters.FrarPorTramosDe));
    // With a reading missing, the quantity already stored is left alone and not set to zero.
    if (quantity)
        m_meters.CantAFacturar->setAsCurrency(*quantity);
}

bool TRentalLineMeterRules::CreateExitRows(int contractState)
{
    // Requiring an open, empty set means a second call adds no duplicates and leaves readings
    // already entered as they are.
    if (Mode != 0 || contractState != ecEdicion || !m_meters.Active() || !m_meters.IsEmpty())
        return false;
    const QString product = m_line.Producto->AsString();
    if (product.trimmed().isEmpty())
        return false;
    m_productMeters->SelectWhere(
        QStringLiteral("Codigo"), 0, QStringLiteral("CodContador"), product, QStringLiteral("="));
    bool made = false;
    // Besides skipping the floor check, this protects the loop: that check selects a single row in
    // m_productMeters, the very set being walked here.
    const QScopedValueRollback<bool> creating(m_creating, true);
    for (m_productMeters->First(); !m_productMeters->Eof(); m_productMeters->Next()) {
        if (m_productMeters->Tipo->AsInteger() == 2)
            continue;
        m_meters.Append();
        m_meters.Numero->setValue(m_line.Numero->Value());
        m_meters.Linea->setValue(m_line.Linea->Value());
        // Must come before the two values read from m_types below, because the change of this
        // field is what selects the meter's type there.
        m_meters.CodContador->setAsString(m_productMeters->CodContador->AsString());
        m_meters.ContSalida->setValue(m_productMeters->Cantidad->Value());
        m_meters.Tipo->setAsInteger(m_productMeters->Tipo->AsInteger());
        m_meters.CantIncluida->setValue(m_types->CantIncluida->Value());
        m_meters.FrarPorTramosDe->setValue(m_types->FrarPorTramosDe->Value());
        if (m_productMeters->RevisionDue())
            m_meters.Comentario->setAsString(MeterRevisionComment(m_productMeters->CALFaltaParaRevision->AsFloat()));
        m_meters.Post();
        made = true;
    }
    // Leaves the cursor on the first row, ready for the user to fill in the readings.
    m_meters.First();
    return made;
}

void TRentalLineMeterRules::CheckBeforePost() const
{
    // Type 1 quantities ignore both figures in CalcCantAFacturar, so a non-zero value would
    // suggest a deduction that is not made. Null and zero both pass.
    if (m_meters.Tipo->AsInteger() != 1)
        return;
    for (TfwFloatField *figure : {m_meters.CantIncluida, m_meters.FrarPorTramosDe})
        if (!figure->IsNull() && figure->AsFloat() != 0)
            RaiseFieldError(figure, QStringLiteral("El valor debe ser 0"));
}

QString TRentalLineMeterRules::MissingReadingText()
{
    const bool exit = Mode == 0;
    dataset::Field *wanted = exit ? static_cast<dataset::Field *>(m_meters.ContSalida)
                                  : static_cast<dataset::Field *>(m_meters.ContEntrada);
    // Stops at the first row without the wanted reading and leaves the cursor there, so the caller
    // can show it. An empty text means no reading is missing, which is also the result for a set
    // without rows.
    for (m_meters.First(); !m_meters.Eof(); m_meters.Next())
        if (wanted->IsNull())
            return (exit ? QStringLiteral("Debe asignar el \"Valor Salida\" en ")
                         : QStringLiteral("Debe asignar el \"Valor Entrada\" en "))
                + m_meters.CodContador->AsString();
    return QString();
}

// ---- accumulated rentals

void CheckRentalRowContract(TdcALContratosCab &header, const QString &contract)
{
    // Moves the header to the row's contract, raising when it does not exist. Only a contract in
    // edition is refused; later states pass.
    header.SelectByPKOrRaise(contract);
    if (header.Estado->AsInteger() == ecEdicion)
        RaiseStop(ContractNotCurrentText());
}

TfwRuleNotes RentalRowChangeNotes(const TdcALContratosAlquileres &rows)
{
    const QString albaran = rows.Albaran->AsString();
    // Follows the same rule as services: a free row passes, a delivery note state above 1 refuses,
    // and the rest asks.
    return AssignedRowNotes(
        *rows.Connection(), rows.Company(), albaran, InvoicedRentalText(), AssignedRentalQuestion(albaran.trimmed()));
}

// Brings the header's last billing date back after a deletion and chooses the row to stand on.
// With rows at days 30 and 60 left after deleting day 90, the header goes from 90 to 60 and the
// cursor ends on 60. The header must already be on the contract of these rows.
void FollowDeletedRentalRow(TdcALContratosAlquileres &rows, TdcALContratosCab &header, const QDateTime &deleted,
    const std::function<void()> &reselect)
{
    // The rows are read again first so that the deleted one is gone. Taking the last row as the
    // newest requires `reselect` to order them by ascending Fecha.
    reselect();
    rows.Last();
    dataset::Field *last = header.FechaUltimaFacturacion;
    if (rows.IsEmpty()) {
        // A date that is already null needs no change, so the header is not posted for nothing.
        if (!last->IsNull()) {
            header.Edit();
            last->Clear();
            header.Post();
        }
        return;
    }
    const QDateTime newest = rows.Fecha->AsDateTime();
    // The date only moves backwards here: deleting a row older than the newest one leaves the
    // header untouched.
    if (!last->IsNull() && newest < last->AsDateTime()) {
        header.Edit();
        last->setAsDateTime(newest);
        header.Post();
    }
    // The cursor goes to the first row dated at or after the deleted one, or to the last row when
    // there is none.
    for (rows.First(); !rows.Eof(); rows.Next())
        if (rows.Fecha->AsDateTime() >= deleted)
            return;
    rows.Last();
}

} // namespace talvo::rental
