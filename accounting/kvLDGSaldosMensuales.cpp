/*
 * Fills an in-memory table with an account's monthly amounts in two fiscal years and compares them
 * row by row. The constructor defines the columns once; Execute then empties and refills the same
 * rows on each call. It lays out the month rows first, reads one grouped query per year into its
 * own amount column, and derives the differences last from what both years left in the table. The
 * methods share the table's cursor as well as its rows, so they rely on the row order that
 * buildRows sets.
 */
#include "accounting/kvLDGSaldosMensuales.h"

#include <QSqlQuery>

#include "accounting/LedgerFieldHelpers.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

namespace {

constexpr int kSaldosRoundingScale = 10000;

} // namespace

// Amounts are integers scaled by 10000, so the factor 100 * 10000 makes the quotient a scaled
// percentage again. With a = 150 and b = 120, 1500000 * 1000000 / 1200000 gives 1250000, which is
// 125.0000, and the result is 25.0000.
Currency PercentDeviation(Currency b, Currency a)
{
    if (b.raw() == 0)
        return Currency();
    // a * 100 / b in currency units, rounded half away from zero.
    const __int128 numerator = static_cast<__int128>(a.raw()) * 100 * kSaldosRoundingScale;
    // The product needs 128 bits: from about 922 million currency units in a, it would no longer
    // fit in 64.
    const __int128 denominator = b.raw();
    __int128 quotient = numerator / denominator;
    const __int128 remainder = numerator % denominator;
    // Integer division drops the fraction, and a quotient of 0 carries no sign, so the direction
    // of rounding comes from the operands. For a = 2 and b = 3 the quotient is 666666 with
    // remainder 20000; twice that reaches 30000, so it becomes 66.6667 and the result is -33.3333.
    const bool negative = (numerator < 0) != (denominator < 0);
    const __int128 absRemainder = remainder < 0 ? -remainder : remainder;
    const __int128 absDenominator = denominator < 0 ? -denominator : denominator;
    if (absRemainder * 2 >= absDenominator)
        quotient += negative ? -1 : 1;
    return Currency::fromRaw(static_cast<std::int64_t>(quotient)) - Currency::fromInt(100);
}

QString MonthlyAmountCaption(QChar mode, int year)
{
    const QString word = mode == u'D' ? QStringLiteral("Debe ")
        : mode == u'H'                ? QStringLiteral("Haber ")
                                      : QStringLiteral("Saldo ");
    return word + QString::number(year);
}

void OpenMonthlyBalances(const QString &account, int year, int compareYear, QChar mode)
{
    OpenModuleWindow(QStringLiteral("TkvLDG511S"), QVariantList {account, year, compareYear, QString(mode)});
}

const QStringList &MonthNames()
{
    static const QStringList names {QStringLiteral("Enero"), QStringLiteral("Febrero"), QStringLiteral("Marzo"),
        QStringLiteral("Abril"), QStringLiteral("Mayo"), QStringLiteral("Junio"), QStringLiteral("Julio"),
        QStringLiteral("Agosto"), QStringLiteral("Septiembre"), QStringLiteral("Octubre"), QStringLiteral("Noviembre"),
        QStringLiteral("Diciembre")};
    return names;
}

TLDGSaldosMensuales::TLDGSaldosMensuales(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_connection(connection)
    , m_company(company)
    , m_table(new TfwMemoryDataSet(this))
{
    // Without a connection from the caller, the object opens one and owns it as its Qt parent.
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    defineStructure();
}

void TLDGSaldosMensuales::defineStructure()
{
    m_table->addFieldDef(QStringLiteral("Mes"), dataset::FieldType::Integer);
    // Ten characters are just enough for "Septiembre", the longest name written here.
    m_table->addFieldDef(QStringLiteral("NombreMes"), dataset::FieldType::String, 10);
    for (const char *name : {"Importe1", "Importe2", "Diferencia", "Desviacion"})
        m_table->addFieldDef(QLatin1String(name), dataset::FieldType::BCD);
    m_table->CreateTable();
    dataset::Field *mes = m_table->FieldByName(QStringLiteral("Mes"));
    mes->setDisplayLabel(QStringLiteral("Nº Mes"));
    mes->setDisplayWidth(8);
    dataset::Field *name = m_table->FieldByName(QStringLiteral("NombreMes"));
    name->setDisplayLabel(QStringLiteral("Mes"));
    name->setDisplayWidth(10);
    // The labels of the two amounts are provisional: Execute replaces them with captions that
    // carry the mode and the year.
    const struct {
        const char *name;
        const char *label;
    } amounts[]
        = {{"Importe1", "Saldo"}, {"Importe2", "Saldo"}, {"Diferencia", "Diferencia"}, {"Desviacion", "% Desv."}};
    for (const auto &a : amounts) {
        dataset::Field *f = m_table->FieldByName(QLatin1String(a.name));
        f->setDisplayLabel(QLatin1String(a.label));
        f->setDisplayFormat(QStringLiteral("#,##0.00##;;"));
        f->setAlignment(dataset::Alignment::Right);
    }
}

// Gives 14 rows, or 16 with totals. Mes stays null in the blank and "TOTALES" rows, so the month
// search in loadYear passes over them, while "Inicial" has the real month 0. "TOTALES" must remain
// the last row, because loadYear finds it by position.
void TLDGSaldosMensuales::buildRows(bool totales)
{
    m_table->EmptyTable();
    const auto add = [this](const QVariant &mes, const QString &name) {
        m_table->Append();
        if (mes.isValid())
            m_table->FieldByName(QStringLiteral("Mes"))->setAsInteger(mes.toInt());
        m_table->FieldByName(QStringLiteral("NombreMes"))->setAsString(name);
        m_table->Post();
    };
    add(0, QStringLiteral("Inicial"));
    add(QVariant(), QString());
    for (int month = 1; month <= 12; ++month)
        add(month, MonthNames().at(month - 1));
    if (totales) {
        add(QVariant(), QString());
        add(QVariant(), QStringLiteral("TOTALES"));
    }
}

// Writes one year into the given amount column. A month the query doesn't return keeps a null
// amount, which is different from a zero. The totales flag must be the one buildRows received;
// otherwise the total would land in the December row.
void TLDGSaldosMensuales::loadYear(const QString &cuenta, QChar modo, int ejercicio, const char *column, bool totales)
{
    // The roll-up view holds the group prefixes; sub-accounts are read from
    // the balances they roll up from.
    const QString view = cuenta.size() > 6 ? QStringLiteral("LDGSubcuentasSaldos") : QStringLiteral("LDGCuentasSaldos");
    QSqlQuery q = m_connection->ADOConnection().exec(
        QStringLiteral("SELECT %1.Mes, Sum(%1.Debe), Sum(%1.Haber) FROM %1 WHERE (%1.Empresa = :PARAM_EMPRESA AND "
                       "%1.Estado = 1 AND %1.Ejercicio = :PARAM_EJERCICIO AND %1.Cuenta = :PARAM_CUENTA) GROUP BY "
                       "%1.Mes ORDER BY %1.Mes")
            .arg(view),
        {{QStringLiteral("PARAM_EMPRESA"), m_company}, {QStringLiteral("PARAM_EJERCICIO"), ejercicio},
            {QStringLiteral("PARAM_CUENTA"), cuenta}});
    dataset::Field *mes = m_table->FieldByName(QStringLiteral("Mes"));
    dataset::Field *target = m_table->FieldByName(QLatin1String(column));
    Currency total;
    while (q.next()) {
        const int month = q.value(0).toInt();
        // Skipping here also keeps the month out of the total, so the total matches the rows on
        // display.
        if (month < 0 || month > 12)
            continue;
        bool found = false;
        // The search leaves the cursor on the month's row, and the Edit below writes to that row.
        for (m_table->First(); !m_table->Eof(); m_table->Next())
            if (!mes->IsNull() && mes->AsInteger() == month) {
                found = true;
                break;
            }
        if (!found)
            continue;
        // A sum is null when all the values it adds are null; it then counts as zero.
        const Currency debe = q.value(1).isNull() ? Currency() : Currency::parse(q.value(1).toString());
        const Currency haber = q.value(2).isNull() ? Currency() : Currency::parse(q.value(2).toString());
        const Currency amount = modo == u'D' ? debe : modo == u'H' ? haber : debe - haber;
        total += amount;
        m_table->Edit();
        target->setAsCurrency(amount);
        m_table->Post();
    }
    // The total is written even if the year returned no months, so this row shows 0 where the
    // month rows stay empty.
    if (totales) {
        m_table->Last();
        m_table->Edit();
        target->setAsCurrency(total);
        m_table->Post();
    }
}

// Rows without an amount in either year, such as the blank ones, keep both results empty. The
// deviation in "TOTALES" is worked out from the two totals and isn't a sum of the monthly
// percentages. For 120 against 100 the row gets 20 and 20; against 0 it gets a difference of 120
// but a deviation of 0.
void TLDGSaldosMensuales::computeDifferences()
{
    dataset::Field *a = m_table->FieldByName(QStringLiteral("Importe1"));
    dataset::Field *b = m_table->FieldByName(QStringLiteral("Importe2"));
    for (m_table->First(); !m_table->Eof(); m_table->Next()) {
        if (a->IsNull() && b->IsNull())
            continue;
        m_table->Edit();
        m_table->FieldByName(QStringLiteral("Diferencia"))->setAsCurrency(a->AsCurrency() - b->AsCurrency());
        m_table->FieldByName(QStringLiteral("Desviacion"))
            ->setAsCurrency(PercentDeviation(b->AsCurrency(), a->AsCurrency()));
        m_table->Post();
    }
}

// Controls are disabled during the refill and enabled again on failure too, before the exception
// goes on to the caller. After such a failure the table may hold rows that are partly filled. On
// success the cursor rests on "Inicial".
void TLDGSaldosMensuales::Execute(const QString &cuenta, QChar modo, int ejercicioA, int ejercicioB, bool totales)
{
    m_table->DisableControls();
    try {
        buildRows(totales);
        m_table->FieldByName(QStringLiteral("Importe1"))->setDisplayLabel(MonthlyAmountCaption(modo, ejercicioA));
        m_table->FieldByName(QStringLiteral("Importe2"))->setDisplayLabel(MonthlyAmountCaption(modo, ejercicioB));
        loadYear(cuenta, modo, ejercicioA, "Importe1", totales);
        loadYear(cuenta, modo, ejercicioB, "Importe2", totales);
        computeDifferences();
        m_table->First();
    } catch (...) {
        m_table->EnableControls();
        throw;
    }
    m_table->EnableControls();
}

} // namespace talvo
