/*
 * Opens the analysis rows of a delivery-note line and seeds them from the company's codes when
 * there are none. The selection runs first, and its empty result is what starts the seeding, so
 * opening a line that already has rows adds nothing.
 */
#include "purchases/PurchaseLineAnalysis.h"

#include <QStringList>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/dmAlbaranesCompras.h"

namespace talvo::purchases {

namespace {

QStringList analysisCodes(TfwConnection *connection, int company)
{
    TfwQuery query;
    query.SetDBConnection(connection);
    query.SetSQLText(QStringLiteral("SELECT Codigo FROM CodigosAnalisis WHERE Empresa = :PARAM_EMPRESA"
                                    " ORDER BY Orden, Codigo"));
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    query.Open();
    QStringList codes;
    for (query.First(); !query.Eof(); query.Next())
        codes << query.FieldByName(QStringLiteral("Codigo"))->AsString();
    return codes;
}

} // namespace

int OpenPurchaseLineAnalysis(TdcAlbaranesComprasLinAnalisis &analysis, const TdcAlbaranesComprasLin &line, int company)
{
    const bool onLine = line.Active() && !line.IsEmpty();
    const QVariant numero = onLine ? line.Numero->Value() : QVariant(QString());
    const QVariant linea = onLine ? line.Linea->Value() : QVariant(0);
    analysis.SelectWhere(company, QVariantList {QStringLiteral("AlbaranNumero"), QStringLiteral("AlbaranLinea")}, 0,
        QStringLiteral("Analisis"), QVariantList {numero, linea},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
    if (!onLine || !analysis.IsEmpty())
        return 0;
    int added = 0;
    // Controls stay off while rows are added. The handler below ends the loop without rethrowing,
    // so a refused row still leads to EnableControls.
    analysis.DisableControls();
    try {
        for (const QString &code : analysisCodes(analysis.Connection(), company)) {
            analysis.Append();
            analysis.Analisis->setAsString(code);
            analysis.Post();
            // Counted after Post, so a refused row is left out: with five codes and the third
            // refused, the result is 2.
            ++added;
        }
    } catch (const std::exception &) {
        // A code the table refuses ends the seeding; the user sees the rows made.
        if (analysis.State() != dataset::DataSetState::Browse)
            analysis.Cancel();
    }
    analysis.EnableControls();
    analysis.First();
    return added;
}

} // namespace talvo::purchases
