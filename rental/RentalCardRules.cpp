/*
 * Holds the rules of the rental cards and grids as free functions that work on data components and
 * fields, with no window involved. The Hook functions install handlers that capture their
 * components and fields by reference or pointer, so these must outlive the handlers. Some hooks
 * call the handler that was there before, while others replace it, which makes the order of
 * installation matter. The remaining functions build texts or refusals from plain values, and the
 * meter hooks and checks turn those refusals into field errors.
 */
#include "rental/RentalCardRules.h"

#include <memory>

#include "framework/data/fwDataComponent.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/TextCodeCounter.h"
#include "masterdata/qmClientes.h"
#include "masterdata/qmProveedores.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "rental/RentalRules.h"
#include "rental/dmALquiler.h"
#include "framework/data/fwFields.h"

namespace talvo::rental {

bool FollowTypedCode(TfwDataComponent &main, TfwDataComponent &check, const QString &code,
    const std::function<void(const QString &)> &warn)
{
    switch (main.State()) {
    case dataset::DataSetState::Edit:
        // The edit is cancelled before the lookup, so an unknown code leaves the card on its
        // record without the typed changes.
        main.Cancel();
        if (check.SelectByPK(code)) {
            main.SelectByPKOrRaise(code);
            return true;
        }
        if (warn)
            warn(QStringLiteral("Codigo Inexistente: ") + code);
        return false;
    case dataset::DataSetState::Insert:
        // No warning here, as a code nobody has is what a new record needs; the insertion simply
        // goes on.
        if (code.trimmed().isEmpty() || !check.SelectByPK(code))
            return false;
        main.Cancel();
        main.SelectByPKOrRaise(code);
        return true;
    default:
        return false;
    }
}

// The three events are set without calling an earlier handler, so a card passes its own work in
// `extra` instead of setting them itself.
void HookCodeProposal(TfwDataComponent &main, TTextCodeCounter &counter, dataset::Field &codigo, TProposalSteps extra)
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = main.DataSet();
    ds->setEvent(E::OnNewRecord, [&counter, &codigo, step = extra.afterNewRecord](dataset::DataSet &) {
        const QString code = counter.Take();
        // With no number to propose the field is not touched.
        if (!code.isEmpty())
            codigo.setAsString(code);
        if (step)
            step();
    });
    ds->setEvent(E::AfterPost, [&counter, &codigo, step = extra.afterPost](dataset::DataSet &) {
        // The counter gets the code as posted, which may differ from the proposed one, and decides
        // from it whether the number was used.
        counter.Settle(codigo.AsString());
        if (step)
            step();
    });
    ds->setEvent(E::AfterCancel, [&counter, step = extra.afterCancel](dataset::DataSet &) {
        counter.GiveBack();
        if (step)
            step();
    });
}

QString ZeroAmountWarning(const dataset::Field &field)
{
    // Only an exact zero warns; a negative amount gives an empty text.
    return field.AsCurrency() == Currency() ? field.DisplayLabel() + QStringLiteral(" es cero. ") : QString();
}

QString TariffMinimumText(const TTariffPrice &price)
{
    const QString count = QString::number(price.minimo);
    // Price and minimum in the same period: a minimum of 3 gives "(Mín. 3)", while 0 or 1 adds
    // nothing to the price and is left out.
    if (price.minimoPeriodo == price.periodo)
        return price.minimo < 2 ? QString() : QStringLiteral("(Mín. ") + count + u')';
    // In another period the minimum is shown whatever its size, and only 1 takes the singular
    // name.
    return QStringLiteral("(Mín. ") + count + u' '
        + (price.minimo == 1 ? RentalPeriodText(price.minimoPeriodo) : RentalPeriodPluralText(price.minimoPeriodo))
        + u')';
}

QString TariffPriceText(const TTariffPrice &price, const QString &format)
{
    // The space before the minimum stays when that text is empty, so such a price ends in a space.
    return FormatCurr(format, price.precio) + QStringLiteral(" / ") + RentalPeriodText(price.periodo) + u' '
        + TariffMinimumText(price);
}

QString TariffPricesText(const QList<TTariffPrice> &prices, const QString &format)
{
    QString text;
    for (const TTariffPrice &price : prices)
        text += (text.isEmpty() ? QStringLiteral("   ") : QStringLiteral("   -   ")) + TariffPriceText(price, format);
    return text;
}

QString TariffPeriodText(const QList<TTariffPrice> &prices, int periodo, const QString &format)
{
    // The first price of the period wins if the list has several.
    for (const TTariffPrice &price : prices)
        if (price.periodo == periodo)
            return QStringLiteral("  ") + FormatCurr(format, price.precio) + u' ' + TariffMinimumText(price);
    return QString();
}

// The lambdas hold references to the three fields and share the flag through a shared_ptr, which
// lives as long as one of the handlers does.
void HookMovementAmounts(
    dataset::Field &cantidad, dataset::Field &precioNeto, dataset::Field &importe, std::function<int()> decimals)
{
    // One guard for the three fields: what a recomputation writes is not followed.
    auto busy = std::make_shared<bool>(false);
    auto amount = [&cantidad, &precioNeto, &importe, decimals, busy] {
        // Asked at each recomputation, so a changed number of decimals counts at once; without a
        // function it is 2.
        const int places = decimals ? decimals() : 2;
        importe.setAsCurrency(
            RoundCurrency(places, precioNeto.AsCurrency().mulRoundEven(cantidad.AsCurrency().toDouble())));
    };
    auto price = [&cantidad, &precioNeto, &importe] {
        // A window that shows the price read-only keeps it.
        if (precioNeto.ReadOnly())
            return;
        const Currency quantity = cantidad.AsCurrency();
        // An amount of 10 for a quantity of -4 gives -2.5, stored as 2.5, so the sign stays with
        // the quantity and the amount.
        Currency value = QuotientOrZero(importe.AsCurrency(), quantity);
        if (value < Currency())
            value = -value;
        precioNeto.setAsCurrency(value);
    };
    // Wraps a field's OnChange. Without the flag, an amount of 100 typed for a quantity of 300
    // would set the price to 0.3333, and that change would turn the amount into 99.99.
    const auto chain = [busy](dataset::Field &field, std::function<void()> step) {
        std::function<void(dataset::Field &)> before = field.OnChange;
        field.OnChange = [busy, step = std::move(step), before](dataset::Field &f) {
            if (!*busy) {
                *busy = true;
                // A failed step must clear the flag too, or no later change would be followed. The
                // exception then goes on and the earlier handler is not run.
                try {
                    step();
                } catch (...) {
                    *busy = false;
                    throw;
                }
                *busy = false;
            }
            // Runs also for changes written by a recomputation, so the field's earlier handler
            // misses none of them.
            if (before)
                before(f);
        };
    };
    chain(cantidad, amount);
    chain(precioNeto, amount);
    chain(importe, price);
}

QString MeterValueRefusal(int tipo, const QString &field, const QVariant &value)
{
    // Invalid, null and blank values count as empty and pass, so a field can be cleared under
    // either kind. A 0 is not empty: kind 1 refuses it in RevisarCadaCantidad.
    const bool empty = !value.isValid() || value.isNull() || value.toString().trimmed().isEmpty();
    if (tipo == 1 && !empty
        && (field == QLatin1String("RevisarCadaCantidad") || field == QLatin1String("UltimaRevision")))
        return QStringLiteral("Para un contador de tipo \"Diferencia\" no es posible rellenar este campo");
    // A quantity of 0 is accepted for kind 2, unlike the fields of kind 1 above.
    if (tipo == 2 && field == QLatin1String("Cantidad") && !empty && value.toDouble() != 0)
        return QStringLiteral("Para un contador de tipo \"Dias Revision\" no es posible rellenar este campo.");
    return QString();
}

QString MeterIntervalRefusal(int tipo, const QVariant &revisarCadaCantidad)
{
    // A null interval counts as 0, so kind 2 refuses null, 0 and 0.5 and accepts 1.
    const double interval = revisarCadaCantidad.isNull() ? 0 : revisarCadaCantidad.toDouble();
    return tipo == 2 && interval < 1 ? QStringLiteral("No puede ser 0") : QString();
}

// Both components are kept by pointer in the field handlers. `types` is moved to the typed code by
// these rules, so it should not be a component whose position matters elsewhere.
void HookProductMeterRules(TdcALProductosContadores &meters, TdcALContadores &types, std::function<QDate()> today)
{
    TdcALProductosContadores *m = &meters;
    TdcALContadores *t = &types;
    // Puts a rule in front of the field's own validation; a rule that raises keeps the earlier one
    // from running.
    const auto chainValidate = [](dataset::Field *field, std::function<void(dataset::Field &)> rule) {
        std::function<void(dataset::Field &)> before = field->OnValidate;
        field->OnValidate = [rule = std::move(rule), before](dataset::Field &f) {
            rule(f);
            if (before)
                before(f);
        };
    };
    chainValidate(meters.CodContador, [t](dataset::Field &f) {
        // A blank code passes, which lets the user empty the field.
        if (!f.AsString().trimmed().isEmpty())
            t->SelectByPKOrRaise(f.AsString());
    });
    std::function<void(dataset::Field &)> before = meters.CodContador->OnChange;
    meters.CodContador->OnChange = [m, t, today, before](dataset::Field &f) {
        if (!f.AsString().trimmed().isEmpty() && t->SelectByPK(f.AsString())) {
            // The kind is written before the date because the rule on UltimaRevision reads Tipo:
            // under kind 1 a date would be refused.
            m->Tipo->setValue(t->Tipo->Value());
            // A last revision already entered is kept when the type changes.
            if (t->Tipo->AsInteger() == rkDiasRevision && m->UltimaRevision->IsNull())
                m->UltimaRevision->setAsFloat(RentalDayNumber(today ? today() : QDate::currentDate()));
        }
        if (before)
            before(f);
    };
    for (dataset::Field *field :
        std::initializer_list<dataset::Field *> {meters.RevisarCadaCantidad, meters.UltimaRevision, meters.Cantidad})
        chainValidate(field, [m](dataset::Field &f) {
            // Tipo is read when the value is validated, so the same field follows another rule
            // once the meter type has changed.
            const QString refusal = MeterValueRefusal(m->Tipo->AsInteger(), f.FieldName(), f.Value());
            if (!refusal.isEmpty())
                RaiseFieldError(&f, refusal, m->Codigo);
        });
}

// No hook calls this; it is for the caller to run before posting. The rules on typed values cannot
// notice an interval that was left untouched.
void CheckMeterBeforePost(const TdcALProductosContadores &meters)
{
    const QString refusal = MeterIntervalRefusal(meters.Tipo->AsInteger(), meters.RevisarCadaCantidad->Value());
    if (!refusal.isEmpty())
        RaiseFieldError(meters.RevisarCadaCantidad, refusal, meters.Codigo);
}

const QList<TSampleMeterType> &SampleMeterTypes()
{
    // Built on the first call and kept, so the returned reference stays valid. The last number is
    // the meter kind that MeterValueRefusal tests.
    static const QList<TSampleMeterType> samples {
        {"COMBUSTIBLE", "Litros Combustible", 1},
        {"COPIAS", "Copias Impresas", 0},
        {"HORAS", "Horas Funcionamiento", 0},
        {"KM", "Kilometros", 0},
        {"REVISION", "Control de Revisiones Periódicas", 2},
    };
    return samples;
}

QString EmptyTableQuestion(const QString &caption)
{
    return QStringLiteral("La tabla \"%1\" esta vacia. ¿Desea cargarla con datos de ejemplo?").arg(caption);
}

void LoadSampleMeterTypes(TfwDataComponent &meters)
{
    dataset::DataSet *ds = meters.DataSet();
    // Controls stay disabled while the rows are added, and both ways out enable them again.
    meters.DisableControls();
    try {
        for (const TSampleMeterType &sample : SampleMeterTypes()) {
            meters.Append();
            ds->FieldByName(QStringLiteral("Codigo"))->setValue(QString::fromUtf8(sample.codigo));
            ds->FieldByName(QStringLiteral("Descripcion"))->setValue(QString::fromUtf8(sample.descripcion));
            ds->FieldByName(QStringLiteral("Tipo"))->setValue(sample.tipo);
            meters.Post();
        }
    } catch (...) {
        // Drops the row that failed before the exception goes on; the samples posted before it
        // remain.
        if (meters.IsEditing())
            meters.Cancel();
        meters.EnableControls();
        throw;
    }
    meters.EnableControls();
}

// Walks forward from the first row and so relies on ascending dates. With rows for 1 January, 6
// January and 25 December, 7 January stops on 25 December, and 26 December runs off the end and
// goes back to that last row.
void PositionOnToday(TfwDataComponent &calendar, QDate today)
{
    if (!calendar.Active() || calendar.IsEmpty())
        return;
    dataset::Field *fecha = calendar.DataSet()->FieldByName(QStringLiteral("Fecha"));
    calendar.DisableControls();
    calendar.First();
    while (!calendar.Eof() && fecha->AsDateTime().date() < today)
        calendar.Next();
    if (calendar.Eof())
        calendar.Last();
    calendar.EnableControls();
}

void HookMovementParty(TdcALMovimientos &movements, TMovementParty party)
{
    if (party == TMovementParty::None)
        return;
    TdcALMovimientos *rows = &movements;
    const auto before = movements.CodigoOrigen->OnChange;
    movements.CodigoOrigen->OnChange = [rows, party, before](dataset::Field &f) {
        // The code is read from the row, as an integer, each time the field changes.
        const int code = rows->CodigoOrigen->AsInteger();
        QString name;
        if (party == TMovementParty::Supplier) {
            TkvGetNombreProveedor query(nullptr, rows->Connection(), rows->Company());
            if (query.Execute(code))
                name = query.Nombre;
        } else {
            dmClientes::TkvGetNombreCliente query(nullptr, rows->Connection(), rows->Company());
            if (query.Execute(code))
                name = query.Nombre;
        }
        // Written also when the query finds nobody, which clears the name of the previous code.
        rows->NombreOrigen->setAsString(name);
        if (before)
            before(f);
    };
}

void HookRevisionRows(TdcALProductosRevision &rows)
{
    const QList<dataset::Field *> fixed {rows.Tipo, rows.Cantidad, rows.PrecioNeto};
    // The list of field pointers is copied into the lambda, so the handlers below can use it after
    // this function has returned.
    const auto lock = [fixed](bool on) {
        for (dataset::Field *f : fixed)
            f->setReadOnly(on);
    };
    lock(true);
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = rows.DataSet();
    const dataset::DataSet::EventHandler beforeInsert = ds->event(E::BeforeInsert);
    // The fields are opened just before the insertion because OnNewRecord, which runs between
    // BeforeInsert and AfterInsert, writes two of them.
    ds->setEvent(E::BeforeInsert, [beforeInsert, lock](dataset::DataSet &d) {
        if (beforeInsert)
            beforeInsert(d);
        lock(false);
    });
    const dataset::DataSet::EventHandler afterInsert = ds->event(E::AfterInsert);
    ds->setEvent(E::AfterInsert, [afterInsert, lock](dataset::DataSet &d) {
        // Locked before the earlier handler runs, so that handler already finds the three fields
        // read-only.
        lock(true);
        if (afterInsert)
            afterInsert(d);
    });
    TdcALProductosRevision *r = &rows;
    rows.OnNewRecord = [r](TfwDataComponent &) {
        r->Tipo->setAsInteger(rmRevision);
        r->Cantidad->setAsCurrency(Currency());
    };
}

QString ProductAccountingGroup(const TfwDataComponent &rows)
{
    return CompanySettings(rows)->GrupoContableProd;
}

void FillEmptyAccountingGroupBeforePost(TfwDataComponent &rows, dataset::Field &group)
{
    TfwDataComponent *r = &rows;
    dataset::Field *g = &group;
    // The group is looked up at the time of the post, and only for a blank field; a typed group is
    // kept. Any BeforePost handler set earlier on this data set is replaced, not chained.
    rows.DataSet()->setEvent(dataset::DataSetEvent::BeforePost, [r, g](dataset::DataSet &) {
        if (g->AsString().trimmed().isEmpty())
            g->setAsString(ProductAccountingGroup(*r));
    });
}

} // namespace talvo::rental
