/*
 * Compares, account by account, the ledger balance with the pending amount of the bills and shows
 * the difference. Execute may stop the run because of draft entries. DoSetupQuery joins the
 * accounts to a subquery of bill sums and loads the ledger balances into Saldos. FilterRecord then
 * looks up both figures for each account and leaves them in m_balance and m_pending, from which
 * the columns and AccumulateTotals read, so it has to run before them on a line. DoAfterGenerate
 * unloads the balances.
 */
#include "treasury/kvCA426.h"

#include "treasury/PortfolioReportParts.h"

#include "accounting/dmLDG.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::treasury {

namespace {

const QString kCuentas = QStringLiteral("LDGCuentas");
const QString kCartera = QStringLiteral("#CARTERA");
const QString kCarteraColumn = QStringLiteral("#Cartera_ImportePdte");
const QString kSoloCuentasConCartera = QStringLiteral("SoloCuentasConCartera");
const QString kSoloDescuadres = QStringLiteral("SoloDescuadres");

// The pending amount of every account with pending bills of the company.
QString portfolioByAccount(int company)
{
    const QString crlf = QStringLiteral("\r\n");
    // One row per account, with side 0 added and the other side subtracted: pending bills of 100
    // on side 0 and 30 on side 1 give 70. An account without pending bills has no row here.
    return QStringLiteral(
               "  SELECT Cuenta, ImportePdte = SUM(CASE Cartera WHEN 0 THEN ImportePdte ELSE ImportePdte * -1 END)")
        + crlf + QStringLiteral("  FROM Efectos") + crlf
        + QStringLiteral("  WHERE (Empresa = %1 AND Cancelado = 0 )").arg(company) + crlf
        + QStringLiteral("  GROUP BY Cuenta") + crlf;
}

} // namespace

// Joins both lists and turns their semicolons into bars: "43;44" and "40;41" become "43|44|40|41".
// The bar between the lists is added even when one of them is empty.
QString PortfolioAccountGroupsFilter(const QString &customerGroups, const QString &supplierGroups)
{
    QString text = customerGroups + u'|' + supplierGroups;
    text.replace(u';', u'|');
    return text;
}

TqrCACuadre::TqrCACuadre(const TfwContext &context, TfwConnection *connection, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    if (!connection)
        connection = SessionConnection;
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, kCuentas, connection, context);
    Cuentas->SetGroupMode(true);
    const TCompanySettings companySettings = CompanySettings(*Cuentas);
    const TkvRegistroEmpresa &company = *companySettings;
    // The field's list gets a single entry holding all the groups, not one entry per group.
    Cuentas->Cuenta->GetAnnex()->GetEnumItems()
        = QStringList {PortfolioAccountGroupsFilter(company.ContableGruposClientes, company.ContableGruposProveedores)};
    Saldos = new TLDGSaldoActualCuentas(this, connection);
    Borrador = new TLDGContarAsientosEnElBorrador(this, connection, Cuentas->Company());
    GetSources().Add(Cuentas);
    GetKeyCols().Add(kCuentas, QStringLiteral("Cuenta"));
    DrillDownColumns()->Add(kCuentas, QStringLiteral("Cuenta"));
    // FilterRecord fetches the balance and the pending amount besides rejecting lines, so the
    // money columns and totals depend on this switch even when no line is to be filtered out.
    UseFilterRecord = true;
    DesignTitle << QStringLiteral("Cuadre Cartera con Cuentas");
    Filters()->Add(kCuentas, QStringLiteral("Cuenta"));

    // The pending amount, read from the derived table, offered to the views.
    SelectColumns()->Add(kCartera, QStringLiteral("ImportePdte"));
    reports::TfwQueryReportCol *cartera
        = AddMoneyColumn(*this, kCarteraColumn, QStringLiteral("Importe Cartera"), 120, kZeroBlankMoney, false);
    // A detail line shows the figure FilterRecord stored for the current account; a total band
    // shows the sum kept for its level.
    cartera->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        column.SetValueAsCurrency(level == reports::TLineSummaryLevel::slNone ? m_pending : m_pendings.At(int(level)));
    };
    DesignColumns()->Add(QStringLiteral("Cuenta"), kCuentas);
    DesignColumns()->Add(QStringLiteral("Titulo"), kCuentas);
    DesignColumns()->Add(kCarteraColumn)->Total = true;

    reports::TfwQueryReportCol *saldo
        = AddMoneyColumn(*this, QStringLiteral("_Saldo"), QStringLiteral("Saldo"), 120, kZeroBlankMoney, true);
    saldo->Total = true;
    saldo->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        column.SetValueAsCurrency(level == reports::TLineSummaryLevel::slNone ? m_balance : m_balances.At(int(level)));
    };
    reports::TfwQueryReportCol *diferencia = AddMoneyColumn(
        *this, QStringLiteral("_Diferencia"), QStringLiteral("Diferencia"), 120, kZeroBlankMoney, true);
    diferencia->Total = true;
    diferencia->FontColor = QColor(Qt::red);
    diferencia->RedStyle = 2;
    // Total bands subtract the two sums of their level. Accounts with balances 500 and 200 and
    // pending amounts 450 and 210 show 50 and -10 on their lines and 40 in the total.
    diferencia->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        column.SetValueAsCurrency(level == reports::TLineSummaryLevel::slNone
                ? m_balance - m_pending
                : m_balances.At(int(level)) - m_pendings.At(int(level)));
    };

    Options()
        ->Add(QStringLiteral("Solo Cuentas con Cartera"), kSoloCuentasConCartera, TfwInputField::vtBoolean)
        ->SetValue(false);
    // On from the start, so an untouched report lists just the accounts whose two figures differ.
    Options()->Add(QStringLiteral("Solo Descuadres"), kSoloDescuadres, TfwInputField::vtBoolean)->SetValue(true);
}

void TqrCACuadre::Execute()
{
    // The question comes up only when the draft count is above zero; otherwise the report starts
    // at once.
    if (Borrador->Execute() > 0
        && !AskYes(Ask,
            QStringLiteral(
                "ATENCIÓN: Hay Asientos en el Borrador pendientes de pasar al Diario. Para que los saldos de "
                "las cuentas sean actuales recomendamos realizar la \"Diagnosis del Borrador\".\n\n¿Desea "
                "continuar con el informe?"),
            1))
        return;
    reports::TfwQueryLineReport::Execute();
}

void TqrCACuadre::DoSetupQuery(TfwQueryMaker *maker)
{
    const TCompanySettings companySettings = CompanySettings(*Cuentas);
    const TkvRegistroEmpresa &company = *companySettings;
    const QString levels = QString::number(int(company.ContableNivelesPC));
    const QString postable = AccountLevelsFilter(levels, kCuentas);
    if (!postable.isEmpty())
        AddRawFilter(maker, postable);
    // Cleared first, so that a filter from an earlier run does not linger. If several filters
    // match the account field, the last one wins.
    m_accountFilter.clear();
    for (const auto &f : *Filters())
        if (f->TableName.compare(kCuentas, Qt::CaseInsensitive) == 0
            && f->FieldName.compare(QStringLiteral("Cuenta"), Qt::CaseInsensitive) == 0)
            m_accountFilter = f->Expression;
    // The left join keeps accounts without pending bills; the right join drops them, because the
    // subquery has no row for them.
    TfwQueryJoin *join = maker->Joins().Add(kCuentas, QStringLiteral("Cuenta"), kCartera, QStringLiteral("Cuenta"),
        OptionOn(*Options(), kSoloCuentasConCartera) ? jtRight : jtLeft);
    join->SubQuery = portfolioByAccount(Cuentas->Company());
    // Loads the balances with the same levels and account filter as the query, ready for the
    // lookups in FilterRecord.
    Saldos->Load(qint16(Cuentas->Company()), levels, m_accountFilter);
    // The account is the key FilterRecord searches by, so it must be in the query even if the user
    // removed the column. The check avoids adding it twice.
    if (!maker->Cols().Find(kCuentas, QStringLiteral("Cuenta")))
        maker->Cols().Add(kCuentas, QStringLiteral("Cuenta"));
}

void TqrCACuadre::DoBeforeGenerate(reports::TLineReport *)
{
    m_balances.Clear();
    m_pendings.Clear();
}

void TqrCACuadre::FilterRecord(const QVariant &keyValues, bool &reject)
{
    const QString cuenta = keyValues.toString();
    // An account that Saldos does not hold counts as a zero balance.
    m_balance = Saldos->Locate(cuenta) ? Saldos->Saldo() : Currency();
    const TfwQueryCol *pending = SelectColumns()->Find(kCartera, QStringLiteral("ImportePdte"));
    m_pending = pending && pending->Field() ? pending->Field()->AsCurrency() : Currency();
    // The comparison is exact: 120.00 against 120.00 is rejected while the option is on, 120.01
    // against 120.00 stays.
    reject = OptionOn(*Options(), kSoloDescuadres) && m_balance - m_pending == Currency();
}

// Adds the figures of the last FilterRecord call, and both sums move together because the
// difference column subtracts one from the other.
void TqrCACuadre::AccumulateTotals()
{
    m_balances.Add(m_balance);
    m_pendings.Add(m_pending);
}

void TqrCACuadre::ResetTotals(reports::TLineSummaryLevel level)
{
    m_balances.ResetLevel(int(level));
    m_pendings.ResetLevel(int(level));
}

// The balances have to stay loaded until the last line is done, since FilterRecord searches them
// line by line.
void TqrCACuadre::DoAfterGenerate()
{
    Saldos->Unload();
}

void TqrCACuadre::DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key)
{
    // A click on a band, or a line without an account, opens nothing.
    if (band || !key.isValid() || key.toString().isEmpty())
        return;
    // The portfolio amount leads to one window; any other column, or no column at all, leads to
    // the other.
    const bool portfolio = column && column->Name == kCarteraColumn;
    OpenModuleWindow(portfolio ? QStringLiteral("TkvLDG521E") : QStringLiteral("TkvLDG531"), key);
}

} // namespace talvo::treasury
