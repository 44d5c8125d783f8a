/*
 * Reads a stored sales document's totals back as VAT groups. Each constructor prepares one query
 * over a totals view; each Calculate binds the document's key, then hands over to a shared loop
 * that binds the company, runs the query and fills the caller's totals. The prepared query is
 * kept, so one reader can serve many documents in turn.
 */
#include "sales/kvFacturarVentas.h"

#include "accounting/LedgerQueries.h"
#include "documents/TotalesFra.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"

namespace talvo::kvFacturarVentas {

namespace {

// `view` and `where` become part of the SQL text itself, so pass only fixed text here and leave
// values to the parameters.
TfwQuery *prepareBasesQuery(QObject *owner, TfwConnection *connection, const QString &view, const QString &where)
{
    auto *q = new TfwQuery(owner);
    q->SetDBConnection(ledger::QueryConnection(owner, connection));
    // NOEXPAND makes SQL Server read the view's own index, so the view must be an indexed one.
    q->SQL() << QStringLiteral("SELECT Importe, IVA, RE, Suplidos, ImporteConIVA, Coste")
             << QStringLiteral("FROM %1 WITH (NOEXPAND)").arg(view)
             << QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND %1").arg(where);
    q->Prepare();
    return q;
}

Currency amountOf(const TfwQuery &q, const char *name)
{
    const auto *field = q.FieldByName(QLatin1String(name));
    return field->AsCurrency();
}

// Runs the prepared query and adds every row as a VAT group of the totals.
void addGroups(TfwQuery &q, int empresa, TTotalesFra &totalesFra)
{
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    // The document's own parameters must be bound before this point; both callers do so first.
    ledger::OpenOrRequery(q);
    int position = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        const Currency base = amountOf(q, "Importe");
        const Currency conIVA = amountOf(q, "ImporteConIVA");
        // Sums are added to, not reset: rows of 100 and 50 raise NetAmount by 150, and a second
        // call on the same totals raises it by 150 again.
        totalesFra.NetAmount += base;
        totalesFra.GrossAmount += conIVA;
        totalesFra.OutlaysAmount += amountOf(q, "Suplidos");
        totalesFra.CostAmount += amountOf(q, "Coste");
        totalesFra.Bases.AddBase(
            QString::number(++position), false, base, amountOf(q, "IVA"), amountOf(q, "RE"), conIVA);
    }
    // Runs once after the last row, also when the document has none.
    totalesFra.CalculateTaxes();
}

} // namespace

TkvDesglosarBasesAlbaran::TkvDesglosarBasesAlbaran(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_query(prepareBasesQuery(
          this, connection, QStringLiteral("VistaAlbaranesVentasTotales"), QStringLiteral("Numero = :PARAM_ALBARAN")))
{
}

TkvDesglosarBasesAlbaran::~TkvDesglosarBasesAlbaran() = default;

void TkvDesglosarBasesAlbaran::Calculate(int empresa, const QString &numAlbaran, TTotalesFra &totalesFra)
{
    m_query->ParamByName(QStringLiteral("PARAM_ALBARAN"))->setValue(numAlbaran);
    addGroups(*m_query, empresa, totalesFra);
}

TkvDesglosarBasesDocumentosVentas::TkvDesglosarBasesDocumentosVentas(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_query(prepareBasesQuery(this, connection, QStringLiteral("VistaDocumentosVentasTotales"),
          QStringLiteral("Numero = :PARAM_DOC AND TipoDoc = :PARAM_TIPO")))
{
}

TkvDesglosarBasesDocumentosVentas::~TkvDesglosarBasesDocumentosVentas() = default;

void TkvDesglosarBasesDocumentosVentas::Calculate(
    int empresa, const QString &numero, int tipoDoc, TTotalesFra &totalesFra)
{
    m_query->ParamByName(QStringLiteral("PARAM_DOC"))->setValue(numero);
    // The view is filtered by number and type together, so both must be set on each call.
    m_query->ParamByName(QStringLiteral("PARAM_TIPO"))->setValue(tipoDoc);
    addGroups(*m_query, empresa, totalesFra);
}

} // namespace talvo::kvFacturarVentas
