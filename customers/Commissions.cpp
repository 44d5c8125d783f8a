/*
 * Warns about zero commission factors and sets up two reports on stored commission rows, a journal
 * and an agents' settlement. Both create invoices, commission rows and agents under the same three
 * aliases and take their joins from AddCommissionJoins when the query is set up. Their sources
 * differ in order, because the first one carries the company restriction. The settlement also
 * reads its number of copies and loads the agent before the first copy of each document.
 */
#include "customers/Commissions.h"

#include "customers/CustomerBankAccounts.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "masterdata/dmVendedores.h"
#include "platform/dataset/core/Field.h"
#include "sales/dmFacturasVentas.h"

namespace talvo::customers {

namespace {

// The joins, filters and columns refer to the sources by these aliases, so a component created
// under another name would not be matched.
const QString kInvoices = QStringLiteral("FacturasVentas");
const QString kCommissions = QStringLiteral("FacturasVentasComi");
const QString kAgents = QStringLiteral("Vendedores");
const QString kCopias = QStringLiteral("Copias");

bool isZero(const dataset::Field *factor)
{
    // Null is tested first and counts as zero. The comparison is exact, so a factor of 0.001 gives
    // no warning.
    return factor->IsNull() || factor->AsFloat() == 0;
}

} // namespace

QString ZeroDirectFactorWarning()
{
    return QStringLiteral("Atención el factor Directo es 0, las ventas Directas no tendrán comisión");
}

QString ZeroIndirectFactorWarning()
{
    return QStringLiteral("Atención el factor Indirecto es 0, las ventas Indirectas no tendrán comisión");
}

QStringList CommissionFactorWarnings(const TdcComisiones &row)
{
    QStringList out;
    if (isZero(row.FactorDirecto))
        out << ZeroDirectFactorWarning();
    if (isZero(row.FactorIndirecto))
        out << ZeroIndirectFactorWarning();
    return out;
}

void WarnOnZeroCommissionFactors(const TdcComisiones &row, const TfwAsk &ask)
{
    // Nothing is returned, so the caller cannot learn of a warning here and goes on to post.
    for (const QString &text : CommissionFactorWarnings(row))
        Tell(ask, text);
}

void AddCommissionJoins(TfwQueryMaker &maker)
{
    // An invoice with 2 commission rows gives 2 result rows, and one with none gives no row. The
    // left join keeps a commission row whose agent is missing, with empty agent columns. That
    // shows in the journal; in the settlement the company restriction on the agents removes such
    // rows again.
    maker.Joins().Add(kInvoices, QStringLiteral("Numero"), kCommissions, QStringLiteral("Numero"), jtInner);
    maker.Joins().Add(kCommissions, QStringLiteral("Vendedor"), kAgents, QStringLiteral("Codigo"), jtLeft);
}

// ---------------------------------------------------------------------------

TqrDiarioComisiones::TqrDiarioComisiones(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrSalesJournal(connection, context, owner)
{
    DesignTitle << QStringLiteral("Diario de Comisiones");
    Comisiones = TfwDataComponent::Create<sales::TdcFacturasVentasComi>(this, kCommissions, connection, context);
    Comisiones->Caption = QStringLiteral("Comisiones");
    Vendedores = TfwDataComponent::Create<TdcVendedores>(this, kAgents, connection, context);
    // The commission rows first: the company restriction goes on them.
    GetSources().Add(Comisiones);
    GetSources().Add(Facturas);
    GetSources().Add(Vendedores);
    Filters()->Add(kInvoices, QStringLiteral("Fecha"));
    Filters()->Add(kInvoices, QStringLiteral("Numero"));
    Filters()->Add(kCommissions, QStringLiteral("Vendedor"));
    // The columns are added in reading order: the invoice first, then the agent, then the amounts.
    for (const char *f : {"Fecha", "Numero", "Cliente"})
        DesignColumns()->Add(QLatin1String(f), kInvoices);
    DesignColumns()->Add(QStringLiteral("Vendedor"), kCommissions);
    DesignColumns()->Add(QStringLiteral("Nombre"), kAgents);
    for (const char *f : {"Base", "PorcComision", "ImporteComision"}) {
        reports::TfwQueryReportCol *col = DesignColumns()->Add(QLatin1String(f), kCommissions);
        // qstrcmp gives 0 for equal text, so Base and ImporteComision are totalled and the
        // percentage is not: rows at 5 and 10 percent would add up to a meaningless 15.
        col->Total = qstrcmp(f, "PorcComision") != 0;
    }
}

void TqrDiarioComisiones::DoSetupQuery(TfwQueryMaker *maker)
{
    AddCommissionJoins(*maker);
}

// ---------------------------------------------------------------------------

namespace kvVE906 {

TqrReport::TqrReport(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Liquidación Comisiones");
    SetAllowDesign(true);
    m_vendedores = TfwDataComponent::Create<TdcVendedores2>(this, kAgents, connection, context);
    m_facturas = TfwDataComponent::Create<sales::TdcFacturasVentas>(this, kInvoices, connection, context);
    m_comisiones = TfwDataComponent::Create<sales::TdcFacturasVentasComi>(this, kCommissions, connection, context);
    // The agents first: the company restriction on them leaves out the
    // commission rows of an unknown agent.
    GetSources().Add(m_vendedores);
    GetSources().Add(m_facturas);
    GetSources().Add(m_comisiones);
    // The agent's key is the query's key, which is why PrepareRecord receives an agent code.
    GetKeyCols().AssignKeyFields(m_vendedores);
    DataSets().Add(m_vendedores->DataSet());
    DataSets().Add(m_facturas->DataSet());
    DataSets().Add(m_comisiones->DataSet());
    Options().Add(kCopias, kCopias, TfwInputField::vtInteger)->SetValue(1);
}

void TqrReport::DoReadOptions()
{
    reports::TfwQueryPageReport::DoReadOptions();
    TfwInputField *option = Options().FindField(kCopias);
    const int requested = option ? option->GetValue().toInt() : 1;
    // A missing option counts as 1, and a value that is not a number reaches MandateCopies as 0.
    // The option is rewritten only when the number changed. The cast below relies on the result
    // fitting a quint8, as 260 would turn into 4.
    const int copies = MandateCopies(requested);
    if (option && copies != requested)
        option->SetValue(copies);
    SetCopies(quint8(copies));
}

void TqrReport::DoSetupQuery(TfwQueryMaker &maker)
{
    AddCommissionJoins(maker);
}

void TqrReport::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // Further copies print from the agent row loaded for copy 1, so only that copy looks it up and
    // can decide to skip.
    if (currentCopy != 1)
        return;
    // The key may come as a list or as a plain value: a list holding 7 and a plain 7 both give 7.
    // An empty list gives an invalid value instead of failing.
    const QVariant code = keys.typeId() == QMetaType::QVariantList ? keys.toList().value(0) : keys;
    skip = !m_vendedores->SelectByPK(code) || m_vendedores->IsEmpty();
}

} // namespace kvVE906

} // namespace talvo::customers
