/*
 * Prints the VAT settlement and the VAT summary as page reports over the company record. The base
 * class reads the number of copies and rereads the company for its first copy, while each subclass
 * owns its calculators and fills them once the query is open. The formats see the results through
 * the tables registered in DataSets(). The period must be set before a run, because the
 * calculators work from it.
 */
#include "tax/kvLDG568L.h"

#include <QVariantList>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFilterParser.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/dataset/core/MemTable.h"
#include "tax/kvLDGTotalesFacturas.h"
#include "treasury/RemittanceReports.h"

namespace talvo::tax {

namespace {

const QString kCarriedOption = QStringLiteral("CuotaACompensar");
const QString kCopiesOption = QStringLiteral("Copias");

// A connection passed in is used as it comes; otherwise one is opened here with the report as its
// owner.
TfwConnection *reportConnection(QObject *owner, TfwConnection *connection)
{
    if (connection)
        return connection;
    auto *own = new TfwConnection(owner);
    own->Open();
    return own;
}

// Turns an option's value into money whatever type the field holds. Currency is tested first so
// that its exact amount does not pass through a double; an unset value counts as zero.
Currency moneyOf(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    if (!v.isValid() || v.isNull())
        return Currency();
    if (v.typeId() == QMetaType::QString)
        return CleanStrToCurr(v.toString());
    return Currency::fromDouble(v.toDouble());
}

// A calculator's table after the last run closed it: open and empty again.
void reopen(dataset::MemTable *table)
{
    if (!table->Active())
        table->Open();
}

} // namespace

QString CarriedCreditCaption(const QString &account)
{
    return QStringLiteral("Cuota a Compensar (") + account + QStringLiteral(") de Periodos Anteriores");
}

// ---- shared

TqrVatPeriodReport::TqrVatPeriodReport(
    const TfwContext &context, QObject *owner, TfwConnection *connection, const QString &caption)
    : TfwQueryPageReport(owner)
    , m_connection(reportConnection(this, connection))
{
    ReportCaption = caption;
    // No format is built in: the users design theirs.
    SetAllowDesign(true);
    // Two components of one type: this one is the query's source and supplies the keys, while
    // m_company is reread key by key and is the one the formats see.
    m_source = TfwDataComponent::Create<TdcEmpresa>(this, QStringLiteral("EmpresaQR"), m_connection, context);
    GetSources().Add(m_source);
    GetKeyCols().AssignKeyFields(m_source);
    m_company = TfwDataComponent::Create<TdcEmpresa>(this, QStringLiteral("Empresa"), m_connection, context);
    DataSets().Add(m_company->DataSet());
}

TqrVatPeriodReport::~TqrVatPeriodReport() = default;

void TqrVatPeriodReport::DoReadOptions()
{
    // Without the option one copy is printed; DocumentCopies also turns 0 or 250 into 1.
    const TfwInputField *copies = Options().FindField(kCopiesOption);
    Copies = quint8(DocumentCopies(copies ? copies->GetValue().toInt() : 1));
}

void TqrVatPeriodReport::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // Later copies print what the first one read.
    if (currentCopy != 1)
        return;
    // The key can arrive as a list or as a bare value; only the first element of a list is used.
    const QVariant key = keys.typeId() == QMetaType::QVariantList ? keys.toList().value(0) : keys;
    if (!m_company->SelectByPK(key) || m_company->IsEmpty()) {
        // A company that cannot be read is left out of the print.
        skip = true;
        return;
    }
    CompanyPrepared();
}

// ---- settlement

TqrLiquidacionIVA::TqrLiquidacionIVA(const TfwContext &context, QObject *owner, TfwConnection *connection)
    : TqrVatPeriodReport(context, owner, connection, QStringLiteral("Liquidación IVA"))
{
    m_settlement = new TLDGLiquidacionIVA(this, Connection(), Maker().CompanyNumber);
    DataSets().Add(m_settlement->Table());
    TfwInputField *carried = Options().Add(CarriedCreditCaption(QString()), kCarriedOption, TfwInputField::vtCurrency);
    // Proposed for each period: a value of an earlier run would mislead.
    carried->SetRestoreValue(false);
    carried->SetValue(QVariant::fromValue(Currency()));
    Options().Add(kCopiesOption, kCopiesOption, TfwInputField::vtInteger)->SetValue(1);
}

TqrLiquidacionIVA::~TqrLiquidacionIVA() = default;

void TqrLiquidacionIVA::SetPeriod(const QString &periodFilter, const QString &debtorAccount)
{
    m_period = periodFilter;
    m_account = debtorAccount;
    // The constructor added this option, so it is found here. Setting the period replaces an
    // amount typed earlier, so it has to come before the user edits the options.
    TfwInputField *carried = Options().FindField(kCarriedOption);
    carried->SetCaption(CarriedCreditCaption(debtorAccount));
    carried->SetValue(QVariant::fromValue(m_settlement->GetCuotaACompensar(periodFilter, debtorAccount)));
}

Currency TqrLiquidacionIVA::CuotaACompensar()
{
    const TfwInputField *carried = Options().FindField(kCarriedOption);
    return carried ? moneyOf(carried->GetValue()) : Currency();
}

void TqrLiquidacionIVA::DoAfterOpenQuery(TfwQueryMaker &)
{
    // The table must be open before Calculate fills it. The credit is read only now, so an amount
    // changed after SetPeriod counts.
    reopen(m_settlement->Table());
    m_settlement->Calculate(m_period, CuotaACompensar());
}

// ---- summary

TqrResumenIVA::TqrResumenIVA(const TfwContext &context, QObject *owner, TfwConnection *connection)
    : TqrVatPeriodReport(context, owner, connection, QStringLiteral("Resumen IVA"))
{
    m_received = new TLDGTotalesFacturaIVASoportado(this, Connection(), Maker().CompanyNumber);
    m_issued = new TLDGTotalesFacturaIVARepercutido(this, Connection(), Maker().CompanyNumber);
    DataSets().Add(m_received->Table());
    DataSets().Add(m_issued->Table());
    Options().Add(kCopiesOption, kCopiesOption, TfwInputField::vtInteger)->SetValue(1);
}

TqrResumenIVA::~TqrResumenIVA() = default;

void TqrResumenIVA::DoDefineVariables(dataset::MemTable &variables)
{
    variables.addFieldDef(QStringLiteral("Periodo"), dataset::FieldType::String, 255);
}

void TqrResumenIVA::DoAfterOpenQuery(TfwQueryMaker &)
{
    m_received->Calculate(m_period, true);
    m_issued->Calculate(m_period, true);
}

void TqrResumenIVA::CompanyPrepared()
{
    // Runs for the first copy only, and later copies keep the text. The field exists because
    // DoDefineVariables declared it.
    VarsDataSet()->FieldByName(QStringLiteral("Periodo"))->setAsString(ResolvePeriodName(m_period));
}

} // namespace talvo::tax
