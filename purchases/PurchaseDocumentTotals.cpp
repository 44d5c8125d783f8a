/*
 * Adds up the stored summary rows of one purchase document and lets TTotalesFra work out the taxes
 * and the total. The constructor fixes the query text for its kind of document, and Calculate
 * rebinds and reopens that same query on each call, so one object can serve many documents in
 * turn. DefineVariables must have added the two fields to a dataset before WriteVariables looks
 * them up there by name.
 */
#include "purchases/PurchaseDocumentTotals.h"

#include "documents/TotalesFra.h"
#include "framework/data/fwDBQuery.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/Field.h"

namespace talvo::purchases {

namespace {

const QString kTaxesField = QStringLiteral("ImporteIVA");
const QString kTotalField = QStringLiteral("TotalConIVA");

Currency storedAmount(const TfwQuery &q, const char *name)
{
    const dataset::Field *field = q.FieldByName(QLatin1String(name));
    return field->AsCurrency();
}

} // namespace

// Both SELECTs yield the same four column names, the second by renaming ImporteSuplidos, so
// Calculate reads either view with one loop. PARAM_TIPODOC exists in the Documents text alone,
// which is why it is bound conditionally.
TPurchaseStoredTotals::TPurchaseStoredTotals(QObject *owner, TfwConnection *connection, Kind kind)
    : QObject(owner)
    , m_kind(kind)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    if (kind == Kind::DeliveryNotes)
        m_query->SQL() << QStringLiteral("SELECT Importe, IVA, RE, Suplidos")
                       << QStringLiteral("FROM VistaAlbaranesComprasTotales WITH (NOEXPAND)")
                       << QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO");
    else
        m_query->SQL() << QStringLiteral("SELECT Importe, IVA, RE, ImporteSuplidos AS Suplidos")
                       << QStringLiteral("FROM VistaDocumentosComprasTotales WITH (NOEXPAND)")
                       << QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND TipoDoc = :PARAM_TIPODOC")
                       << QStringLiteral("  AND Numero = :PARAM_NUMERO");
}

TPurchaseStoredTotals::~TPurchaseStoredTotals() = default;

TPurchaseTaxTotals TPurchaseStoredTotals::Calculate(int company, int tipoDoc, const QString &numero, int decimals)
{
    TTotalesFra totals;
    totals.SetDecimals(decimals);
    // A blank number skips the query, and the result then comes from a TTotalesFra that was given
    // nothing but its decimals.
    if (!numero.trimmed().isEmpty()) {
        m_query->Close();
        m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
        m_query->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
        if (m_kind == Kind::Documents)
            m_query->ParamByName(QStringLiteral("PARAM_TIPODOC"))->setValue(tipoDoc);
        m_query->Open();
        int group = 0;
        for (m_query->First(); !m_query->Eof(); m_query->Next()) {
            const Currency base = storedAmount(*m_query, "Importe");
            totals.NetAmount += base;
            totals.OutlaysAmount += storedAmount(*m_query, "Suplidos");
            // Each row goes in under its own running number, so rows of 100.00 and 50.00 become
            // groups "1" and "2" and NetAmount ends at 150.00.
            totals.Bases.AddBase(QString::number(++group), false, base, storedAmount(*m_query, "IVA"),
                storedAmount(*m_query, "RE"), Currency());
        }
        m_query->Close();
        totals.CalculateTaxes();
    }
    return {.Bases = totals.NetAmount, .Taxes = totals.Bases.TaxTotal(), .Total = totals.GetTotal()};
}

void TPurchaseStoredTotals::DefineVariables(TfwMemoryDataSet &variables, const QString &moneyFormat)
{
    const struct {
        // Held by reference, which works because both names live at namespace scope and outlast
        // this array.
        const QString &name;
        const char *label;
    } fields[] = {{kTaxesField, "Importe IVA"}, {kTotalField, "Total Con IVA"}};
    for (const auto &f : fields) {
        auto *field = new dataset::BCDField(&variables);
        field->setFieldName(f.name);
        field->setSize(4);
        field->setDisplayLabel(QString::fromUtf8(f.label));
        field->setDisplayFormat(moneyFormat);
        field->setDataSet(&variables);
    }
}

void TPurchaseStoredTotals::WriteVariables(TfwMemoryDataSet &variables, const TPurchaseTaxTotals &totals)
{
    // Edit and Post enclose both writes, so the two values reach the current record as one change.
    variables.Edit();
    variables.FieldByName(kTaxesField)->setAsCurrency(totals.Taxes);
    variables.FieldByName(kTotalField)->setAsCurrency(totals.Total);
    variables.Post();
}

} // namespace talvo::purchases
