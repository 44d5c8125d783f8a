/*
 * Lists cash desk movements with their payment lines and a running balance. DoSetupQuery resets
 * m_saldo and sets the joins and filters, FilterRecord feeds it each row in query order, and the
 * balance column shows what it holds at that moment. The balance therefore depends on the sort
 * order and on rows being read once, from first to last. A click opens the movement's own card or,
 * failing that, the closing it belongs to.
 */
#include "treasury/kvCX020.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/Field.h"
#include "treasury/CashDeskCards.h"
#include "treasury/PortfolioReportParts.h"
#include "treasury/dmCajas.h"
#include "treasury/dmCajasMovimientos.h"

namespace talvo::treasury::kvCX020 {

namespace {

const QString kMovimientos = QStringLiteral("CajasMovimientos");
const QString kFormasPago = QStringLiteral("CajasMovimientosFormasPago");
const QString kCajas = QStringLiteral("Cajas");

} // namespace

// The pending variant differs in its title here and in one extra filter in DoSetupQuery. Without a
// connection the report opens its own and owns it.
TqrInforme::TqrInforme(bool pendingOnly, const TfwContext &context, TfwConnection *connection, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_pendingOnly(pendingOnly)
{
    if (!connection) {
        connection = new TfwConnection(this);
        connection->Open();
    }
    Movimientos = TfwDataComponent::Create<TdcCajasMovimientos>(this, kMovimientos, connection, context);
    FormasPago = TfwDataComponent::Create<TdcCajasMovimientosFormasPago>(this, kFormasPago, connection, context);
    Cajas = TfwDataComponent::Create<TdcCajas>(this, kCajas, connection, context);
    GetSources().Add(Movimientos);
    GetSources().Add(FormasPago);
    GetSources().Add(Cajas);
    // DoDrillDown reads the key by position, number first and movement type second, so these two
    // must keep their order.
    GetKeyCols().Add(kMovimientos, QStringLiteral("Numero"));
    GetKeyCols().Add(kMovimientos, QStringLiteral("TipoMovimiento"));
    DrillDownColumns()->Add(kMovimientos, QStringLiteral("Numero"));
    DrillDownColumns()->Add(kMovimientos, QStringLiteral("TipoMovimiento"));
    UseFilterRecord = true;
    DesignTitle << (pendingOnly ? QStringLiteral("Movimientos Caja Pdtes. Arqueo")
                                : QStringLiteral("Informe Movimientos Caja"));

    // Shows the amount with its sign: operation 0 keeps it, so 50 stays 50, and another operation
    // turns it into -50. The running balance does not use this column; it gets the plain amount
    // together with the operation type.
    ExpressionColumns()->AddExpression(QStringLiteral("CALImporte"),
        QStringLiteral("(CASE CajasMovimientosFormasPago.TipoOperacion WHEN 0 THEN CajasMovimientosFormasPago.Importe "
                       "ELSE CajasMovimientosFormasPago.Importe * -1 END )"),
        QStringLiteral("Importe"), FilterFieldType::Currency);
    // What the running balance reads of every line.
    SelectColumns()->Add(kFormasPago, QStringLiteral("TipoOperacion"));
    SelectColumns()->Add(kFormasPago, QStringLiteral("Importe"));
    SelectColumns()->Add(kMovimientos, QStringLiteral("SaldoArqueo"));
    SelectColumns()->Add(kFormasPago, QStringLiteral("Cuenta"));
    SelectColumns()->Add(kMovimientos, QStringLiteral("CuentaCaja"));
    reports::TfwQueryReportCol *saldo
        = AddMoneyColumn(*this, QStringLiteral("_Saldo"), QStringLiteral("Saldo"), 0, kZeroBlankMoney, true);
    // Ignores the summary level, so a total line shows the balance reached after the last row
    // read, not a sum of balances.
    saldo->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel) {
        column.SetValueAsCurrency(m_saldo.Saldo());
    };

    for (const char *f : {"Fecha", "Caja", "Numero", "DescripcionOperacion"})
        DesignColumns()->Add(QLatin1String(f), kMovimientos);
    DesignColumns()->Add(QStringLiteral("FormaPago"), kFormasPago);
    DesignColumns()->Add(QStringLiteral("CALImporte"));
    for (const char *f : {"Caja", "Fecha", "Numero", "TipoMovimiento", "NumeroCierre"})
        Filters()->Add(kMovimientos, QLatin1String(f));
    // Date, time and number put the movements in chronological order, which the running balance
    // needs to make sense line by line.
    GetOrder().Add(kMovimientos, QStringLiteral("Fecha"));
    GetOrder().Add(kMovimientos, QStringLiteral("Hora"));
    GetOrder().Add(kMovimientos, QStringLiteral("Numero"));
}

void TqrInforme::DoSetupQuery(TfwQueryMaker *maker)
{
    // Without the reset, a second run would go on from the final balance of the first.
    m_saldo.Reset();
    // Left joins keep a movement that has no payment line or no matching cash desk.
    maker->Joins().Add(kMovimientos, QStringLiteral("Caja"), kCajas, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(kMovimientos, QStringLiteral("Numero"), kFormasPago, QStringLiteral("Numero"), jtLeft);
    AddRawFilter(maker, QStringLiteral("CajasMovimientos.Estado = 1"));
    // A closing number counts as missing when it is either NULL or empty, and SQL needs a separate
    // test for each.
    if (m_pendingOnly)
        AddRawFilter(
            maker, QStringLiteral("(CajasMovimientos.NumeroCierre IS NULL OR CajasMovimientos.NumeroCierre = '')"));
}

void TqrInforme::FilterRecord(const QVariant &, bool &reject)
{
    // Rows are not rejected, so each one that enters the balance is also a line the reader can
    // follow.
    reject = false;
    // Looks a value up through the selected columns, which is why the constructor adds them
    // whatever the design shows. A column that is not found gives null, which the two helpers
    // below turn into empty text or zero.
    const auto value = [this](const QString &table, const char *field) -> const dataset::Field * {
        const TfwQueryCol *c = SelectColumns()->Find(table, QLatin1String(field));
        return c ? c->Field() : nullptr;
    };
    const auto text = [&](const QString &table, const char *field) {
        const dataset::Field *f = value(table, field);
        return f ? f->AsString() : QString();
    };
    const auto money = [&](const QString &table, const char *field) {
        const dataset::Field *f = value(table, field);
        return f ? f->AsCurrency() : Currency();
    };
    const dataset::Field *tipo = value(kFormasPago, "TipoOperacion");
    // A missing operation type is treated as a receipt.
    m_saldo.Add(text(kFormasPago, "Cuenta"), text(kMovimientos, "CuentaCaja"), money(kMovimientos, "SaldoArqueo"),
        tipo ? tipo->AsInteger() : kOperacionIngreso, money(kFormasPago, "Importe"));
}

void TqrInforme::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariantList values = key.toList();
    // A key that is not a list becomes an empty one and stops here, as do clicks on a band and
    // lines without a number.
    if (band || values.size() < 2 || values.at(0).toString().isEmpty())
        return;
    const QString numero = values.at(0).toString();
    const int tipo = values.at(1).toInt();
    const QString card = CashMovementCardClass(tipo);
    // The movement type decides the card; an empty class name means the type has none, and the
    // closing is tried next.
    if (!card.isEmpty()) {
        OpenModuleWindow(card, numero);
        return;
    }
    // The tests must stay in this order: the movement is loaded first, and its closing number is
    // read only if a record was found. A movement not yet closed opens nothing.
    if (Movimientos->SelectByPK(numero) && !Movimientos->IsEmpty() && !Movimientos->NumeroCierre->AsString().isEmpty())
        OpenModuleWindow(QStringLiteral("TkvCX030"), Movimientos->NumeroCierre->AsString());
}

} // namespace talvo::treasury::kvCX020
