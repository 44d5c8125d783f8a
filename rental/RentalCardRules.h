#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

#include "platform/core/Currency.h"

// What the rental cards and their grids do without a screen: a code typed
// on a card, the tariff listing's price texts, the
// amount and price of a movement row, the meter-kind refusals, the sample
// meter types and the holiday calendar's first row.
namespace talvo {
class TfwDataComponent;
class TTextCodeCounter;
namespace dataset {
class Field;
}
} // namespace talvo

namespace talvo::rental {

// A code typed in the key field of a card over `main` (`check` is a second
// component of the same table that only tells whether a code exists): an
// edited record is left (its edit cancelled) for the record of that code,
// or `warn` gets "Codigo Inexistente: " + code; a new record whose code
// exists is dropped for that record. True when the card moved.
bool FollowTypedCode(TfwDataComponent &main, TfwDataComponent &check, const QString &code,
    const std::function<void(const QString &)> &warn);

// Ties a card's new records to its counter: a new row proposes the next
// number (left empty when a record has it), a post keeps it or, under
// another code, gives it back, a cancel gives it back. The extra steps run
// after those (null: none).
struct TProposalSteps {
    std::function<void()> afterNewRecord;
    std::function<void()> afterPost;
    std::function<void()> afterCancel;
};
void HookCodeProposal(
    TfwDataComponent &main, TTextCodeCounter &counter, dataset::Field &codigo, TProposalSteps extra = {});

// The warning for an amount or price of 0: the field's label + " es cero. ";
// empty otherwise.
QString ZeroAmountWarning(const dataset::Field &field);

// One price line of a tariff, as the listing reads it.
struct TTariffPrice {
    int periodo = 0;
    Currency precio;
    int minimo = 0;
    int minimoPeriodo = 0;
};
// "" when the minimum counts in the price's period and is below 2;
// "(Mín. n)" in that period from 2 on; "(Mín. 1 Semana)" in another period,
// "(Mín. 2 Semanas)" for more than one.
QString TariffMinimumText(const TTariffPrice &price);
// The price in `format`, " / ", the period, " ", the minimum text.
QString TariffPriceText(const TTariffPrice &price, const QString &format);
// "_Tarifa": "   " + the first price text, "   -   " before each further one.
QString TariffPricesText(const QList<TTariffPrice> &prices, const QString &format);
// "_TarifaDia" and its kin: "  " + the price of `periodo` + " " + its
// minimum text; empty when the tariff has no price for that period.
QString TariffPeriodText(const QList<TTariffPrice> &prices, int periodo, const QString &format);

// The amount of a movement row follows its quantity and price, the price its
// amount: Importe = Cantidad x PrecioNeto rounded to the company decimals;
// PrecioNeto = |Importe / Cantidad| (four decimals), 0 for a quantity of 0.
// The changes one recomputation makes are not followed. The handlers run
// before those the fields had.
void HookMovementAmounts(
    dataset::Field &cantidad, dataset::Field &precioNeto, dataset::Field &importe, std::function<int()> decimals);

// A rental master's accounting group: the company's products group
// (GrupoContableProd), which a record posted with it empty takes too.
QString ProductAccountingGroup(const TfwDataComponent &rows);
void FillEmptyAccountingGroupBeforePost(TfwDataComponent &rows, dataset::Field &group);

// The movement rows' other party (the supplier of a purchase or repair, the
// customer of a sale): a typed CodigoOrigen writes its name in NombreOrigen
// (empty when there is none). The handler runs before the one it had.
class TdcALMovimientos;
enum class TMovementParty { Supplier, Customer, None };
void HookMovementParty(TdcALMovimientos &movements, TMovementParty party);

// A revision row counts in no stock: kind 2 and no quantity, which its new
// row sets; the user types neither them nor a price (Tipo, Cantidad and
// PrecioNeto are read-only but while a new row is set up).
class TdcALProductosRevision;
void HookRevisionRows(TdcALProductosRevision &rows);

// The refusal of a value typed in a product's meter of kind `tipo` (0
// "Incremental", 1 "Diferencia", 2 "Dias Revisión"); empty when it is
// allowed. `field` is RevisarCadaCantidad, UltimaRevision or Cantidad.
QString MeterValueRefusal(int tipo, const QString &field, const QVariant &value);
// A kind-2 meter saved without an interval of at least 1: "No puede ser 0".
QString MeterIntervalRefusal(int tipo, const QVariant &revisarCadaCantidad);

// The rules of a product's meter rows (the products' meters grid): a meter
// type that must exist (the component's not-found refusal), the kind and,
// for kind 2, today as last revision taken from the type, the kind's
// refusals of typed values, and (CheckMeterBeforePost) the kind-2 interval.
// Refusals are field errors naming the product code.
class TdcALProductosContadores;
class TdcALContadores;
void HookProductMeterRules(TdcALProductosContadores &meters, TdcALContadores &types, std::function<QDate()> today = {});
void CheckMeterBeforePost(const TdcALProductosContadores &meters);

// The sample meter types offered on an empty table.
struct TSampleMeterType {
    const char *codigo;
    const char *descripcion;
    int tipo;
};
const QList<TSampleMeterType> &SampleMeterTypes();
// "La tabla "caption" esta vacia. ¿Desea cargarla con datos de ejemplo?"
QString EmptyTableQuestion(const QString &caption);
// Appends and posts the samples, in their order, on a component of
// ALContadores.
void LoadSampleMeterTypes(TfwDataComponent &meters);

// Moves the open calendar (ordered by Fecha) to its first row dated `today`
// or later, or to its last row.
void PositionOnToday(TfwDataComponent &calendar, QDate today);

} // namespace talvo::rental
