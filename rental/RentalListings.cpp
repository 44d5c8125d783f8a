/*
 * Prints the rental tariffs and the rental services as listings whose detail lines open a card.
 * Each report creates its own connection and puts the code first in the key, which is what the
 * drill-down reads back. The tariff listing also has text columns that no query column feeds: the
 * filter step loads a tariff's price lines into a member, and the column callbacks format them
 * from there. That step must run before the calculated columns of the same row.
 */
#include "rental/RentalListings.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/RentalRules.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "rental/RentalRules.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::rental {

namespace {

const QString kTariffs = QStringLiteral("ALTarifasCab");
const QString kCategories = QStringLiteral("ALTarifasCategorias");
const QString kServices = QStringLiteral("ALServicios");
const QString kCode = QStringLiteral("Codigo");

// Opens `cardClass` on the code of a detail line's key.
void openCardOn(const QString &cardClass, reports::TLineReportBand *band, const QVariant &key)
{
    // An empty key gives an invalid QVariant here instead of failing, so it opens nothing; a call
    // that comes with a band opens nothing either.
    const QVariant code = KeyValues(key).value(0);
    if (band || !code.isValid() || code.isNull())
        return;
    OpenModuleWindow(cardClass, code.toString(), false);
}

} // namespace

// Moves the cursor of lines, so a caller can't count on its position afterwards. A tariff without
// price lines gives an empty list.
QList<TTariffPrice> TariffPrices(TdcALTarifasLin &lines, const QString &tariff)
{
    QList<TTariffPrice> prices;
    lines.SelectWhere(kCode, 0, QStringLiteral("Periodo"), tariff, QStringLiteral("="));
    for (lines.First(); !lines.Eof(); lines.Next())
        prices.append({lines.Periodo->AsInteger(), lines.Precio->AsCurrency(), lines.Minimo->AsInteger(),
            lines.MinimoPeriodo->AsInteger()});
    return prices;
}

TqrALTarifasCab::TqrALTarifasCab(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_tariffs = TfwDataComponent::Create<TdcALTarifasCab>(this, kTariffs, m_connection, context);
    // Not added to GetSources: it is read separately for each tariff, as joining it would repeat
    // the tariff once per price line.
    m_lines = TfwDataComponent::Create<TdcALTarifasLin>(this, QStringLiteral("ALTarifasLin"), m_connection, context);
    GetSources().Add(m_tariffs);
    GetSources().Add(TfwDataComponent::Create<TdcALTarifasCategorias>(this, kCategories, m_connection, context));
    // FilterRecord and openCardOn both take the first key value as the code, so a column added
    // ahead of it would break both.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        cols->Add(kTariffs, kCode);
    // Turns on the FilterRecord step; without it m_prices would stay empty.
    UseFilterRecord = true;
    m_format = CompanySettings(*m_tariffs)->FmtPrecioVenta;

    const struct {
        const char *name;
        const char *caption;
        int size;
        int period; // -1: every price
    } columns[] = {
        {"_Tarifa", "Tarifas", 255, -1},
        {"_TarifaDia", "Tarifa Dia", 50, rpDia},
        {"_TarifaSemana", "Tarifa Semana", 50, rpSemana},
        {"_TarifaMes", "Tarifa Mes", 50, rpMes},
    };
    for (const auto &c : columns) {
        reports::TfwQueryReportCol *col = CalculatedColumns()->Add(QLatin1String(c.name));
        col->Title()->SetCaption(QString::fromUtf8(c.caption));
        col->ContentsType = reports::TLineContentsType::ctString;
        col->Alignment = reports::TTextAlignment::taLeftJustify;
        col->DataSize = c.size;
        // Copied into a local that the callback captures by value, because the callback outlives
        // this loop and the columns table.
        const int period = c.period;
        col->OnCalcValue = [this, period](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            // m_prices holds the prices of a single tariff, so a summary level has no text to
            // show.
            if (level != reports::TLineSummaryLevel::slNone)
                return;
            // _Tarifa has period -1 and gets the text of the whole list; _TarifaSemana gets the
            // text for rpSemana alone.
            column.SetValueAsString(
                period < 0 ? TariffPricesText(m_prices, m_format) : TariffPeriodText(m_prices, period, m_format));
        };
    }
    DesignTitle << QStringLiteral("Listado Tarifas Alquiler");
    for (const char *f : {"Codigo", "Descripcion", "Categoria"})
        DesignColumns()->Add(QLatin1String(f), kTariffs);
    DesignColumns()->Add(QStringLiteral("_Tarifa"));
    for (const char *f : {"Codigo", "Descripcion", "Categoria", "Estatus"})
        Filters()->Add(kTariffs, QLatin1String(f));
}

void TqrALTarifasCab::DoSetupQuery(TfwQueryMaker *maker)
{
    // The left join keeps tariffs that have no matching category in the listing.
    maker->Joins().Add(kTariffs, QStringLiteral("Categoria"), kCategories, kCode, jtLeft);
}

void TqrALTarifasCab::FilterRecord(const QVariant &keyValues, bool &reject)
{
    // No record is rejected. Replacing the whole list each time keeps one tariff's prices from
    // showing on the next.
    reject = false;
    m_prices = TariffPrices(*m_lines, KeyValues(keyValues).value(0).toString());
}

void TqrALTarifasCab::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    openCardOn(QStringLiteral("TkvAL001"), band, key);
}

// Every column is stored in ALServicios, so this report needs neither a join nor a filter step.
TqrALServicios::TqrALServicios(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    GetSources().Add(TfwDataComponent::Create<TdcALServicios>(this, kServices, m_connection, context));
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        cols->Add(kServices, kCode);
    DesignTitle << QStringLiteral("Listado Servicios Alquiler");
    for (const char *f : {"Codigo", "Descripcion", "Precio", "Coste", "TipoIVA"})
        DesignColumns()->Add(QLatin1String(f), kServices);
    for (const char *f : {"Codigo", "Descripcion", "Estatus"})
        Filters()->Add(kServices, QLatin1String(f));
}

void TqrALServicios::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    openCardOn(QStringLiteral("TkvAL021"), band, key);
}

} // namespace talvo::rental
