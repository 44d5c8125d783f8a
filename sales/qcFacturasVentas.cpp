/*
 * Reads the lines of the delivery notes billed on one invoice with a single join, and borrows
 * captions and widths from the delivery-note line component. The constructor fixes the SQL and the
 * connection once, and Open binds the keys and runs the query again for each invoice.
 */
#include "sales/qcFacturasVentas.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/Field.h"
#include "sales/dmAlbaranesVentas.h"

namespace talvo {

TqcFacturasVentasLineas::TqcFacturasVentasLineas(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    // Serves here only as the source of labels and widths; the rows come from m_query.
    m_lines = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(
        this, QString(), connection, TfwContext {.Company = company});
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    m_query->SQL() << QStringLiteral("SELECT FA.NumAlbaran, L.*") << QStringLiteral("FROM FacturasVentasAlba FA")
                   << QStringLiteral(
                          "  JOIN AlbaranesVentasLin L ON (L.Empresa = FA.Empresa AND L.Numero = FA.NumAlbaran)")
                   << QStringLiteral("WHERE FA.Empresa = :PARAM_EMPRESA AND FA.Numero = :PARAM_NUMERO")
                   << QStringLiteral("ORDER BY FA.NumAlbaran, L.Linea");
}

TqcFacturasVentasLineas::~TqcFacturasVentasLineas() = default;

bool TqcFacturasVentasLineas::Open(const QString &numeroFactura)
{
    // Closed before the parameters change, so a second call replaces the rows of the previous
    // invoice.
    m_query->Close();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numeroFactura);
    m_query->Open();
    // Runs after Open because L.* leaves the column list to the table. A column unknown to the
    // line component keeps its own label and width.
    for (dataset::Field *field : m_query->Fields()) {
        const dataset::Field *source = m_lines->DataSet()->FindField(field->FieldName());
        if (!source)
            continue;
        field->setDisplayLabel(source->DisplayLabel());
        field->setDisplayWidth(source->DisplayWidth());
    }
    if (dataset::Field *note = m_query->FindField(QStringLiteral("NumAlbaran")))
        note->setDisplayLabel(QStringLiteral("Nº Albarán"));
    return !m_query->IsEmpty();
}

} // namespace talvo
