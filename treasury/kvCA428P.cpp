/*
 * Keeps an in-memory list of recurring payments and receipts and works out their amounts and due
 * dates. ResetDefaults or CopyRowsFrom fills the rows; RecalculateAll then walks them, with
 * ComputeAmount summing ledger balances and ComputeDate deriving the date from the settlement
 * kind. Both act on the current row, so the dataset's cursor is state the methods share. The
 * balance and title readers are created on first use with the connection set at that moment, so
 * connection and company must be set before the first calculation.
 */
#include "treasury/kvCA428P.h"

#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwUtilsDates.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

const QString kSinRellenar = QStringLiteral("No puede quedarse sin rellenar.");
const QString kNoRellenar = QStringLiteral("No se puede rellenar");

// The default rows: the tax and payroll accounts of the Spanish chart.
const struct {
    const char *cuenta;
    int liquidacion;
} kDefaults[] = {
    {"4720", TdcPeriodicos::lqTrimestral},
    {"4770", TdcPeriodicos::lqTrimestral},
    {"4751", TdcPeriodicos::lqTrimestral},
    {"4650", TdcPeriodicos::lqFinMes},
    {"4760", TdcPeriodicos::lqFinMes},
};

} // namespace

// The tests run from the earliest due date to the latest, and the due day itself still counts.
// January comes first for both kinds: 5 January gives 30 January, while 31 January falls through
// to 20 April for quarterly and 20 February for monthly.
QDate NextTaxDate(int kind, const QDate &today)
{
    const int y = today.year();
    const int m = today.month();
    const int d = today.day();
    if (m == 1 && d <= 30)
        return QDate(y, 1, 30);
    if (kind == TdcPeriodicos::lqTrimestral) {
        if (m <= 3 || (m == 4 && d <= 20))
            return QDate(y, 4, 20);
        if (m <= 6 || (m == 7 && d <= 20))
            return QDate(y, 7, 20);
        if (m <= 9 || (m == 10 && d <= 20))
            return QDate(y, 10, 20);
        return QDate(y + 1, 1, 30);
    }
    if (d <= 20)
        return QDate(y, m, 20);
    // Past 20 December the next date is 30 January, not the 20th: 21 December 2014 gives 30
    // January 2015.
    if (m == 12)
        return QDate(y + 1, 1, 30);
    return QDate(y, m + 1, 20);
}

TdcPeriodicos::TdcPeriodicos(QObject *owner, const QString &name)
    : TfwMemoryDataComponent(owner, name)
{
}

TfwConnection *TdcPeriodicos::connection() const
{
    return m_connection ? m_connection : static_cast<TfwConnection *>(SessionConnection);
}

void TdcPeriodicos::CreateFields()
{
    Tipo = AddSmallintField(QStringLiteral("Tipo"));
    Tipo->setDisplayLabel(QStringLiteral("Tipo"));
    // The texts follow the numeric order of the enum values, here and in the two formats below,
    // where the empty first text stands for 0. A new enum value needs its text at the same
    // position.
    Tipo->setDisplayFormat(QStringLiteral("|Saldo Cuenta|Importe Fijo|"));
    Cuenta = AddStringField(QStringLiteral("Cuenta"), 12);
    Cuenta->setDisplayLabel(QStringLiteral("Cuenta"));
    Descripcion = AddStringField(QStringLiteral("Descripcion"), 250);
    Descripcion->setDisplayLabel(QStringLiteral("Descripción"));
    Descripcion->setDisplayWidth(30);
    PagoCobro = AddSmallintField(QStringLiteral("PagoCobro"));
    PagoCobro->setDisplayLabel(QStringLiteral("Pago / Cobro"));
    PagoCobro->setDisplayFormat(QStringLiteral("||Pago|Cobro|"));
    Importe = AddBCDField(QStringLiteral("Importe"));
    Importe->setDisplayLabel(QStringLiteral("Importe"));
    Liquidacion = AddSmallintField(QStringLiteral("Liquidacion"));
    Liquidacion->setDisplayLabel(QStringLiteral("Calculo Fecha"));
    Liquidacion->setDisplayFormat(
        QStringLiteral("||Impuestos Trimestral|Impuestos Mensual|Fin Mes actual|Fin Trimestre actual"));
    Fecha = AddDateTimeField(QStringLiteral("Fecha"));
    Fecha->setDisplayLabel(QStringLiteral("Fecha"));
}

QDate TdcPeriodicos::TodayDate() const
{
    return FixedToday.isValid() ? FixedToday : Today();
}

void TdcPeriodicos::ComputeAmount()
{
    if (Tipo->AsInteger() == tpImporteFijo)
        return;
    // Starts at zero and is written even when no account matches, so an amount from an earlier
    // calculation does not survive.
    Currency amount;
    const QString filter = Cuenta->AsString().trimmed();
    if (!filter.isEmpty()) {
        if (!m_balances)
            m_balances = new TLDGSaldoActualCuentas(this, connection());
        m_balances->Load(qint16(m_company), QString(), filter);
        for (; !m_balances->Eof(); m_balances->Next())
            amount = amount + m_balances->Saldo();
        m_balances->Unload();
    }
    Importe->setAsCurrency(amount);
}

void TdcPeriodicos::ComputeDate()
{
    const QDate today = TodayDate();
    QDate date;
    switch (Liquidacion->AsInteger()) {
    case lqTrimestral:
    case lqMensual:
        date = NextTaxDate(Liquidacion->AsInteger(), today);
        break;
    case lqFinMes:
        date = LastDayOfMonth(today.year(), today.month());
        break;
    case lqFinTrimestre: {
        // Integer division finds the quarter and multiplying by 3 gives its last month: May is (5
        // - 1) / 3 + 1 = 2, so month 6.
        const int lastMonth = ((today.month() - 1) / 3 + 1) * 3;
        date = LastDayOfMonth(today.year(), lastMonth);
        break;
    }
    // Returns before the write below, so a date typed by hand is kept.
    default:
        return;
    }
    Fecha->setAsDateTime(QDateTime(date, QTime(0, 0)));
}

// The dataset must be open. Edit comes first because both computations write to the row's fields,
// and Post stores them before the cursor moves on.
void TdcPeriodicos::RecalculateAll()
{
    dataset::DataSet *ds = DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        ds->Edit();
        ComputeAmount();
        ComputeDate();
        ds->Post();
    }
    ds->First();
}

QString TdcPeriodicos::AccountTitle(const QString &account)
{
    // The company is fixed in this reader when it is created, whereas the balance reader receives
    // it with each Load.
    if (!m_titles)
        m_titles = new TLDGGetNombreCuenta(this, connection(), m_company);
    QString title;
    m_titles->Execute(account, title);
    return title;
}

// Sets just type, account, title and settlement kind; amount and date stay unset until
// RecalculateAll runs.
void TdcPeriodicos::ResetDefaults()
{
    EmptyTable();
    for (const auto &row : kDefaults) {
        const QString cuenta = QLatin1String(row.cuenta);
        DataSet()->Append();
        Tipo->setAsInteger(tpSaldoCuenta);
        Cuenta->setAsString(cuenta);
        Descripcion->setAsString(AccountTitle(cuenta));
        Liquidacion->setAsInteger(row.liquidacion);
        DataSet()->Post();
    }
    DataSet()->First();
}

void TdcPeriodicos::EmptyTable()
{
    if (!DataSet()->Active())
        DataSet()->Open();
    DataSet()->EmptyTable();
}

int TdcPeriodicos::RecordCount() const
{
    return DataSet()->Active() ? DataSet()->RecordCount() : 0;
}

void TdcPeriodicos::CopyRowsFrom(TdcPeriodicos &source)
{
    if (!DataSet()->Active())
        DataSet()->Open();
    dataset::DataSet *from = source.DataSet();
    // A closed source adds nothing and leaves the existing rows as they are.
    if (!from->Active())
        return;
    for (from->First(); !from->Eof(); from->Next()) {
        DataSet()->Append();
        // Values are matched by field name, so a source field with no counterpart here is skipped.
        for (dataset::Field *f : from->Fields())
            if (dataset::Field *to = DataSet()->FindField(f->FieldName()))
                to->setValue(f->Value());
        DataSet()->Post();
    }
    from->First();
    DataSet()->First();
}

// Returns the first broken rule in the order tested. A fixed amount needs a payment or receipt
// mark and takes no settlement kind; an account balance row must leave that mark at 0.
TPeriodicRowError CheckPeriodicRow(const TdcPeriodicos &list)
{
    const int tipo = list.Tipo->AsInteger();
    if (tipo == TdcPeriodicos::tpImporteFijo && list.Liquidacion->AsInteger() != 0)
        return {list.Liquidacion, kNoRellenar};
    if (tipo == TdcPeriodicos::tpImporteFijo && list.PagoCobro->AsInteger() == 0)
        return {list.PagoCobro, kSinRellenar};
    if (tipo == TdcPeriodicos::tpSaldoCuenta && list.PagoCobro->AsInteger() != 0)
        return {list.PagoCobro, kNoRellenar};
    // A date up to 30 December 1899 counts as blank, just like null.
    if (list.Fecha->IsNull() || list.Fecha->AsDateTime().date() <= QDate(1899, 12, 30))
        return {list.Fecha, kSinRellenar};
    return {};
}

} // namespace talvo
