/*
 * Computes a fixed asset's amortization schedule into an in-memory table, one row per month,
 * quarter or year. The Calculate overloads gather their input into a TLDGDatosAmortizacion and end
 * in the one that runs compute, which turns exceptions into m_lastError and a message. compute
 * carries the pending value from row to row until it runs out or the periods end. The readers work
 * on the table's cursor, so GoToFirstPending and AmountsAtDate change what the Current methods
 * return.
 */
#include "accounting/kvLDGCuadroAmortizacion.h"

#include <QTime>
#include <cstdint>
#include <exception>

#include "accounting/dmLDGCentros.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/MessageError.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// The first three are values of Periodicidad, and any other value there gives no rows. The last is
// compared with Metodo: from 5 upwards nothing is amortized.
constexpr int kScheduleMonthly = 0;
constexpr int kScheduleQuarterly = 1;
constexpr int kScheduleAnnual = 2;
constexpr int kScheduleNoAmortization = 5;

const QString kFecha = QStringLiteral("Fecha");
const QString kPeriodo = QStringLiteral("Periodo");
const QString kValorPendiente = QStringLiteral("ValorPendiente");
const QString kCuota = QStringLiteral("CuotaAmortizada");
const QString kAcumulado = QStringLiteral("AmortizacionAcumulada");
const QString kPorcAcumulado = QStringLiteral("PorcAcumulado");
const QString kPendiente = QStringLiteral("Pendiente");

// The fixed-point value of a wide result; too large a value stops the
// computation.
Currency scheduleNarrow(__int128 raw)
{
    if (raw > INT64_MAX || raw < INT64_MIN)
        throw CurrencyError(QStringLiteral("Desbordamiento en un importe"));
    return Currency::fromRaw(static_cast<std::int64_t>(raw));
}

// a × b / divisor to four decimals, ties to even, without overflow on the way.
Currency scheduleMulDiv(Currency a, Currency b, std::int64_t divisor)
{
    // Both raw values carry the scale, so dividing by one Scale leaves a raw result. 1000 × 20 /
    // 100 gives 200; 0.0003 × 50 / 100 is 1.5 raw units and goes to the even 2, that is 0.0002.
    // The division truncates towards zero, so the correction steps away from zero by the sign. The
    // divisor must be positive.
    const __int128 num = static_cast<__int128>(a.raw()) * b.raw();
    const __int128 den = static_cast<__int128>(Currency::Scale) * divisor;
    __int128 q = num / den;
    const __int128 r = num % den;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > den || (twice == den && (q % 2) != 0))
        q += (num < 0) != (den < 0) ? -1 : 1;
    return scheduleNarrow(q);
}

// part × 100 / whole to four decimals, ties to even.
Currency schedulePercent(Currency part, Currency whole)
{
    // The whole must not be zero; compute makes sure of it by leaving early on a base that is not
    // positive. A part of 250 in a whole of 1000 gives 25.0000.
    const __int128 num = static_cast<__int128>(part.raw()) * 100 * Currency::Scale;
    const __int128 den = whole.raw();
    __int128 q = num / den;
    const __int128 r = num % den;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    const __int128 absDen = den < 0 ? -den : den;
    if (twice > absDen || (twice == absDen && (q % 2) != 0))
        q += (num < 0) != (den < 0) ? -1 : 1;
    return scheduleNarrow(q);
}

QDate scheduleEndOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), date.daysInMonth());
}

QDateTime scheduleMidnight(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

// A null gives an invalid date, which compute tests with isValid.
QDate scheduleDate(const TfwDateTimeField *field)
{
    if (!field || field->IsNull())
        return QDate();
    return field->AsDateTime().date();
}

Currency scheduleAmount(const TfwBCDField *field)
{
    return field && !field->IsNull() ? field->AsCurrency() : Currency();
}

// A null counts as 0, which is a real choice for two of the fields: Metodo 0 is the fixed yearly
// amount and Periodicidad 0 is monthly.
int scheduleInteger(const TfwSmallintField *field)
{
    return field && !field->IsNull() ? field->AsInteger() : 0;
}

} // namespace

TLDGDatosAmortizacion TLDGDatosAmortizacion::Of(const TdcLDGInmovilizado &asset)
{
    // Copies the values out of the record, so that compute needs no dataset and the overload with
    // plain arguments can share it.
    TLDGDatosAmortizacion d;
    d.Codigo = asset.Codigo->IsNull() ? 0 : asset.Codigo->AsInteger();
    d.Metodo = scheduleInteger(asset.Metodo);
    d.Anyos = scheduleInteger(asset.Anyos);
    d.Periodicidad = scheduleInteger(asset.Periodicidad);
    d.FechaCompra = scheduleDate(asset.FechaCompra);
    d.FechaAjuste = scheduleDate(asset.FechaAjuste);
    d.UltimaFechaAmort = scheduleDate(asset.UltimaFechaAmort);
    d.ValorCompra = scheduleAmount(asset.ValorCompra);
    d.ValorAjuste = scheduleAmount(asset.ValorAjuste);
    d.ValorPendiente = scheduleAmount(asset.ValorPendiente);
    d.MetodoImporte = scheduleAmount(asset.MetodoImporte);
    return d;
}

TLDGCuadroAmortizacion::TLDGCuadroAmortizacion(QObject *owner, int decimales)
    : QObject(owner)
    , m_decimales(decimales)
{
    using dataset::FieldType;
    m_table = new TfwMemoryDataSet(this);
    m_table->setObjectName(QStringLiteral("CuadroAmortizacion"));
    m_table->addFieldDef(kFecha, FieldType::DateTime);
    m_table->addFieldDef(kPeriodo, FieldType::String, 15);
    m_table->addFieldDef(kValorPendiente, FieldType::BCD);
    m_table->addFieldDef(kCuota, FieldType::BCD);
    m_table->addFieldDef(kAcumulado, FieldType::BCD);
    m_table->addFieldDef(kPorcAcumulado, FieldType::BCD);
    m_table->addFieldDef(kPendiente, FieldType::Boolean);
    m_table->CreateTable();
    const struct {
        const QString &name;
        const char *label;
    } amounts[] = {{kValorPendiente, "Valor Pendiente"}, {kCuota, "Cuota Amortizada"},
        {kAcumulado, "Amortización Acumulada"}, {kPorcAcumulado, "% Acumulado"}};
    for (const auto &a : amounts) {
        dataset::Field *f = m_table->FieldByName(a.name);
        f->setDisplayLabel(QString::fromUtf8(a.label));
        f->setDisplayFormat(QStringLiteral("#,##0.00##;;"));
    }
    dataset::Field *fecha = m_table->FieldByName(kFecha);
    fecha->setDisplayLabel(QStringLiteral("Fecha Amortización"));
    fecha->setDisplayWidth(10);
    m_table->FieldByName(kPeriodo)->setDisplayWidth(10);
    // Rows are written only while a schedule is computed.
    m_table->setEvent(dataset::DataSetEvent::BeforeDelete, [](dataset::DataSet &) { Abort(); });
}

TLDGCuadroAmortizacion::~TLDGCuadroAmortizacion() = default;

bool TLDGCuadroAmortizacion::IsEmpty() const
{
    return m_table->IsEmpty();
}

int TLDGCuadroAmortizacion::RowCount() const
{
    return m_table->RecordCount();
}

void TLDGCuadroAmortizacion::Calculate(int codigo, int metodo, int anyos, int periodicidad, const QDate &fechaCompra,
    const QDate &fechaAjuste, const QDate &ultimaFechaAmort, Currency valorCompra, Currency valorAjuste,
    Currency valorPendiente, Currency metodoImporte)
{
    TLDGDatosAmortizacion d;
    d.Codigo = codigo;
    d.Metodo = metodo;
    d.Anyos = anyos;
    d.Periodicidad = periodicidad;
    d.FechaCompra = fechaCompra;
    d.FechaAjuste = fechaAjuste;
    d.UltimaFechaAmort = ultimaFechaAmort;
    d.ValorCompra = valorCompra;
    d.ValorAjuste = valorAjuste;
    d.ValorPendiente = valorPendiente;
    d.MetodoImporte = metodoImporte;
    Calculate(d);
}

void TLDGCuadroAmortizacion::Calculate(const TdcLDGInmovilizado &asset)
{
    // The company's decimals replace those given to the constructor and stay in force for later
    // calculations, also those started with plain arguments.
    m_decimales = CompanySettings(asset)->Decimales;
    Calculate(TLDGDatosAmortizacion::Of(asset));
}

void TLDGCuadroAmortizacion::Calculate(const TLDGDatosAmortizacion &datos)
{
    // Errors are caught here so that the cursor is reset and the controls are enabled again before
    // the user is told. Rows posted before an error stay in the table.
    m_lastError.clear();
    m_table->DisableControls();
    try {
        compute(datos);
    } catch (const MessageError &e) {
        m_lastError = e.message();
    } catch (const std::exception &e) {
        m_lastError = QString::fromUtf8(e.what());
    }
    // An exception between Append and Post leaves a half-filled row, which is dropped here.
    if (m_table->State() == dataset::DataSetState::Insert)
        m_table->Cancel();
    m_table->First();
    m_table->EnableControls();
    if (!m_lastError.isEmpty())
        Tell(Ask,
            QStringLiteral("Error Calculando Cuadro Amortización Código: ") + QString::number(datos.Codigo)
                + QStringLiteral("\n\n") + m_lastError,
            TfwRuleLook::Information);
}

void TLDGCuadroAmortizacion::compute(const TLDGDatosAmortizacion &d)
{
    // Emptied before the checks, so an asset that cannot be amortized ends with no rows instead of
    // the previous schedule.
    m_table->EmptyTable();
    m_base = Currency();
    if (d.Metodo >= kScheduleNoAmortization)
        return;
    const Currency zero;
    // An adjusted value replaces the purchase value as the amount to amortize; zero means there is
    // no adjustment. The adjustment date takes over the start in the same way, each independently
    // of the other.
    m_base = d.ValorAjuste != zero ? d.ValorAjuste : d.ValorCompra;
    const Currency base = m_base;
    if (base <= zero)
        return;
    const QDate start = d.FechaAjuste.isValid() ? d.FechaAjuste : d.FechaCompra;
    if (!start.isValid())
        return;

    const int decimals = m_decimales;
    const auto round = [decimals](Currency amount) { return RoundCurrency(decimals, amount); };
    Currency pending = base;
    // The yearly amount of year index k, on the value pending now.
    const auto yearly = [&](int k) {
        // Methods 0 to 2 take a fixed amount, a percentage of the pending value and a percentage
        // of the purchase value. Methods 3 and 4 multiply the amount by a rising or falling
        // factor: over 5 years, method 4 takes it five times at k = 0 and once at k = 4. Since
        // pending is read at the call, method 1 declines from year to year.
        switch (d.Metodo) {
        case 0:
            return round(d.MetodoImporte);
        case 1:
            return round(scheduleMulDiv(pending, d.MetodoImporte, 100));
        case 2:
            return round(scheduleMulDiv(d.ValorCompra, d.MetodoImporte, 100));
        case 3:
            return round(d.MetodoImporte * (k + 1));
        case 4:
            return round(d.MetodoImporte * (d.Anyos - k));
        default:
            return Currency();
        }
    };
    const auto monthly = [&](Currency year) { return round(year.divRoundEven(12)); };

    // A start other than 1 January spreads the amortization over one more calendar year: 5 years
    // from 1 July touch 6. The resulting count of periods is a ceiling, as the loop leaves sooner
    // once the value runs out.
    const bool firstOfYear = start.month() == 1 && start.day() == 1;
    const int years = d.Anyos + (firstOfYear ? 0 : 1);
    int periods = 0;
    QDate end;
    switch (d.Periodicidad) {
    case kScheduleMonthly:
        periods = 12 * years;
        end = scheduleEndOfMonth(start);
        break;
    case kScheduleQuarterly:
        periods = 4 * years;
        // The last month of the start's quarter: May gives (4 / 3 + 1) * 3 = 6, so the first row
        // ends on 30 June.
        end = scheduleEndOfMonth(QDate(start.year(), ((start.month() - 1) / 3 + 1) * 3, 1));
        break;
    case kScheduleAnnual:
        periods = years;
        end = QDate(start.year(), 12, 31);
        break;
    default:
        return;
    }

    // The daily amount, truncated to three decimals.
    const Currency firstYear = yearly(0);
    // A yearly 1200 over 365 days gives 3287 thousandths, a daily 3.287.
    const std::int64_t daysOfYear = QDate::isLeapYear(start.year()) ? 366 : 365;
    const __int128 thousandths = static_cast<__int128>(firstYear.raw()) * 1000 / (Currency::Scale * daysOfYear);
    const Currency daily = scheduleNarrow(thousandths * (Currency::Scale / 1000));
    const Currency firstMonth = monthly(firstYear);
    // A month begun after its first day is charged by days, both ends included: from 21 April that
    // is 10 days, 32.87 at a daily 3.287.
    const Currency firstMonthAmount
        = start.day() == 1 ? firstMonth : round(daily * (start.daysTo(scheduleEndOfMonth(start)) + 1));

    // What the adjustment already took off counts as amortized: bought at 1000 and adjusted to
    // 800, the schedule starts at 200.
    Currency accumulated = d.ValorAjuste != zero ? d.ValorCompra - d.ValorAjuste : zero;
    Currency instalment;
    int recomputedYear = 0;
    bool recomputed = false;
    const QStringList &monthNames = formatSettings().shortMonthNames;
    for (int i = 0; i < periods; ++i) {
        // Counts calendar years from the start, not years of service, so k changes each January.
        const int k = end.year() - start.year();
        if (i == 0) {
            switch (d.Periodicidad) {
            case kScheduleMonthly:
                instalment = firstMonthAmount;
                break;
            case kScheduleQuarterly:
                instalment = firstMonthAmount + firstMonth * (end.month() - start.month());
                break;
            default:
                instalment = round(daily * (start.daysTo(QDate(start.year(), 12, 31)) + 1));
                break;
            }
        } else if (!recomputed || end.year() != recomputedYear) {
            // The yearly amount is taken once per calendar year and its instalment reused for that
            // year's other rows; otherwise method 1 would shrink with every row. The first row,
            // charged by days, does not count as that calculation.
            const Currency year = yearly(k);
            switch (d.Periodicidad) {
            case kScheduleMonthly:
                instalment = monthly(year);
                break;
            case kScheduleQuarterly:
                instalment = monthly(year) * 3;
                break;
            default:
                instalment = year;
                break;
            }
            recomputed = true;
            recomputedYear = end.year();
        }
        bool last = false;
        // The row that would overdraw takes what is left and ends the schedule: 50 pending with an
        // instalment of 100 gives 50. The last period also takes the whole remainder, so rounding
        // leaves nothing over: 1000 in three years at 333.33 ends with 333.34.
        if (pending - instalment < zero) {
            instalment = pending;
            last = true;
        } else if (i == periods - 1) {
            instalment = pending;
        }
        accumulated += instalment;
        // Rows up to and including the asset's last posted date are done; without such a date
        // every row is pending.
        const bool notPosted = !(d.UltimaFechaAmort.isValid() && end <= d.UltimaFechaAmort);

        QString period = QString::number(end.year());
        if (d.Periodicidad != kScheduleAnnual && monthNames.size() >= end.month())
            period += QStringLiteral(" - ") + monthNames.at(end.month() - 1);
        m_table->Append();
        m_table->FieldByName(kFecha)->setAsDateTime(scheduleMidnight(end));
        m_table->FieldByName(kPeriodo)->setAsString(period);
        // The value before this row's instalment; AmountsAtDate relies on this when it reads the
        // next row.
        m_table->FieldByName(kValorPendiente)->setAsCurrency(pending);
        m_table->FieldByName(kCuota)->setAsCurrency(instalment);
        m_table->FieldByName(kAcumulado)->setAsCurrency(accumulated);
        m_table->FieldByName(kPorcAcumulado)->setAsCurrency(schedulePercent(accumulated, base));
        m_table->FieldByName(kPendiente)->setAsBoolean(notPosted);
        m_table->Post();
        if (last)
            break;
        pending -= instalment;
        // Adding months keeps the day or shortens it, so 28 February would lead to 28 March; going
        // to the month's end again gives 31 March.
        end = scheduleEndOfMonth(end.addMonths(d.Periodicidad == kScheduleMonthly ? 1
                : d.Periodicidad == kScheduleQuarterly                            ? 3
                                                                                  : 12));
    }
}

// With every row posted the cursor ends past the last row.
void TLDGCuadroAmortizacion::GoToFirstPending()
{
    m_table->First();
    while (!m_table->Eof() && !m_table->FieldByName(kPendiente)->AsBoolean())
        m_table->Next();
}

void TLDGCuadroAmortizacion::AmountsAtDate(
    const QDateTime &fecha, Currency &pending, Currency &accumulated, Currency &amortised)
{
    amortised = Currency();
    pending = Currency();
    accumulated = Currency();
    if (m_table->IsEmpty())
        return;
    m_table->First();
    const Currency first = m_table->FieldByName(kValorPendiente)->AsCurrency();
    // Rows are dated at midnight, so a time later in the day on a period's end already moves on to
    // the next period.
    while (!m_table->Eof() && m_table->FieldByName(kFecha)->AsDateTime() < fecha)
        m_table->Next();
    // Past the end of the schedule only the accumulated amount is given, from the last row.
    const bool reached = !m_table->Eof();
    if (!reached)
        m_table->Last();
    accumulated = m_table->FieldByName(kAcumulado)->AsCurrency();
    if (!reached)
        return;
    m_table->Next();
    if (m_table->Eof())
        return;
    // The next row's value is what remains after the period reached. With rows starting at 1000
    // and 800, a date in the first gives 800 pending and 200 amortized.
    pending = m_table->FieldByName(kValorPendiente)->AsCurrency();
    amortised = first - pending;
}

TLDGImportesAFecha TLDGCuadroAmortizacion::AmountsAtDate(const QDateTime &fecha)
{
    TLDGImportesAFecha out;
    AmountsAtDate(fecha, out.Pendiente, out.Acumulado, out.Amortizado);
    return out;
}

// This and the following Current methods read the row under the cursor and give an empty value
// when there are no rows.
QDate TLDGCuadroAmortizacion::CurrentFecha() const
{
    return m_table->IsEmpty() ? QDate() : m_table->FieldByName(kFecha)->AsDateTime().date();
}

QString TLDGCuadroAmortizacion::CurrentPeriodo() const
{
    return m_table->IsEmpty() ? QString() : m_table->FieldByName(kPeriodo)->AsString();
}

Currency TLDGCuadroAmortizacion::CurrentValorPendiente() const
{
    return m_table->IsEmpty() ? Currency() : m_table->FieldByName(kValorPendiente)->AsCurrency();
}

Currency TLDGCuadroAmortizacion::CurrentCuota() const
{
    return m_table->IsEmpty() ? Currency() : m_table->FieldByName(kCuota)->AsCurrency();
}

Currency TLDGCuadroAmortizacion::CurrentAcumulado() const
{
    return m_table->IsEmpty() ? Currency() : m_table->FieldByName(kAcumulado)->AsCurrency();
}

Currency TLDGCuadroAmortizacion::CurrentPorcAcumulado() const
{
    return m_table->IsEmpty() ? Currency() : m_table->FieldByName(kPorcAcumulado)->AsCurrency();
}

// False on an empty table, so a caller finds nothing left to post there.
bool TLDGCuadroAmortizacion::CurrentPendiente() const
{
    return !m_table->IsEmpty() && m_table->FieldByName(kPendiente)->AsBoolean();
}

} // namespace talvo
