/*
 * Fills a small table and builds over it a data component and a listing, so that report tests run
 * against known rows. createSales has to run on the database before the listing is used. The
 * listing's constructor joins source, key, columns and options; during a run the rows then come to
 * FilterRecord, and a drill-down ends in DoDrillDown. Both note what they were handed in public
 * lists, which the tests read afterwards.
 */
#pragma once

#include <QStringList>
#include <QVariant>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "platform/dataset/core/Field.h"
#include "reports/fwQueryReport.h"
#include "tests/support/TestDatabase.h"

// A small sales table kept per company and a listing over it with every
// kind of column a listing declares.
namespace talvo::reports::test {

// Dropping the table first makes a second call end with the same five rows. V01 exists in both
// companies, so a listing that mixed companies would show it twice, and the 1000 of company 2
// would stand out in a total.
inline void createSales(talvo::test::TestDatabase &db)
{
    db.exec(QStringLiteral(
        "DROP TABLE IF EXISTS qr_ventas CASCADE;"
        "CREATE TABLE qr_ventas (Empresa smallint NOT NULL, Codigo varchar(10) COLLATE es_ci NOT NULL,"
        " Serie varchar(2) COLLATE es_ci NOT NULL, Zona varchar(20) COLLATE es_ci, Vendedor varchar(20) COLLATE es_ci,"
        " Importe numeric(19,4), Fecha timestamp, PRIMARY KEY (Empresa, Codigo, Serie));"
        "INSERT INTO qr_ventas VALUES"
        " (1, 'V01', 'A', 'Norte', 'Ana', 10.5, '2026-01-01'),"
        " (1, 'V02', 'A', 'Norte', 'Luis', 20, '2026-01-02'),"
        " (1, 'V03', 'A', 'Norte', 'Luis', 99, '2026-01-03'),"
        " (1, 'V04', 'B', 'Sur', 'Ana', 5, '2027-02-01'),"
        " (2, 'V01', 'A', 'Otra', 'Pepe', 1000, '2026-01-01');"));
}

class TdcQrVentas : public TfwDataComponent {
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = QStringLiteral("qr_ventas");
        // The order here is the order of the key values later: Codigo at 0, Serie at 1.
        p.PrimaryKeyFields = QStringLiteral("Codigo;Serie");
        Customizable = false;
        Caption = QStringLiteral("Ventas");
    }
    void DefineFields() override
    {
        AddStringField(QStringLiteral("Codigo"))->setDisplayLabel(QStringLiteral("Código"));
        AddStringField(QStringLiteral("Serie"));
        AddStringField(QStringLiteral("Zona"));
        AddStringField(QStringLiteral("Vendedor"));
        TfwBCDField *importe = AddBCDField(QStringLiteral("Importe"));
        importe->setDisplayFormat(QStringLiteral("#,##0.00"));
        AddDateTimeField(QStringLiteral("Fecha"))->setDisplayFormat(QStringLiteral("dd-mm-yyyy"));
    }
};

// The listing: a calculated column (twice the amount, computed per line), a
// query-backed one (half the amount, computed by the server), an expression
// column (the year), rows of series "B" refused in code, drill-down by key.
class TqrVentasPrueba : public TfwQueryLineReport {
public:
    // The session context is taken during construction, so the current company has to be set
    // before the listing is created.
    explicit TqrVentasPrueba(TfwConnection *connection, QObject *owner = nullptr)
        : TfwQueryLineReport(owner)
    {
        ventas = TfwDataComponent::Create<TdcQrVentas>(this, QStringLiteral("Ventas"), connection, SessionContext());
        GetSources().Add(ventas);
        DrillDownColumns()->AssignKeyFields(ventas);
        GetKeyCols().Add(QStringLiteral("qr_ventas"), QStringLiteral("Codigo"));
        GetKeyCols().Add(QStringLiteral("qr_ventas"), QStringLiteral("Serie"));
        SelectColumns()->Add(QStringLiteral("qr_ventas"), QStringLiteral("Importe"));
        // This shares its name with the calculated column "_Mitad" below, which is marked
        // QueryBacked and so shows the server's value: 10.5 gives 5.25.
        SelectColumns()->AddExpression(QStringLiteral("_Mitad"), QStringLiteral("qr_ventas.Importe / 2"),
            QStringLiteral("Mitad"), FilterFieldType::BCD);
        ExpressionColumns()->AddExpression(QStringLiteral("Anio"), QStringLiteral("YEAR(qr_ventas.Fecha)"),
            QStringLiteral("Año"), FilterFieldType::Integer);

        TfwQueryReportCol *doble = CalculatedColumns()->Add(QStringLiteral("_Doble"));
        doble->Title()->SetCaption(QStringLiteral("Doble"));
        doble->ContentsType = TLineContentsType::ctCurrency;
        doble->Alignment = TTextAlignment::taRightJustify;
        doble->Format = QStringLiteral("#,##0.00");
        doble->OnCalcValue = [this](TLineReportCol &column, TLineSummaryLevel level) {
            // Summary lines get no value from here; only detail lines are computed.
            if (level != TLineSummaryLevel::slNone)
                return;
            // The amount is found among the SelectColumns added above, so "_Doble" works even when
            // the design does not list Importe.
            const TfwQueryCol *importe = SelectColumns()->Find(QStringLiteral("qr_ventas"), QStringLiteral("Importe"));
            column.SetValueAsCurrency(Currency::fromRaw(importe->Field()->AsCurrency().raw() * 2));
        };
        TfwQueryReportCol *mitad = CalculatedColumns()->Add(QStringLiteral("_Mitad"));
        mitad->Title()->SetCaption(QStringLiteral("Mitad"));
        mitad->ContentsType = TLineContentsType::ctCurrency;
        mitad->QueryBacked = true;

        Options()->Add(QStringLiteral("Detallado"), QStringLiteral("Detallado"), TfwInputField::vtBoolean);
        TfwInputField *orden = Options()->Add(QStringLiteral("Orden"), QStringLiteral("Orden"), TfwInputField::vtList);
        orden->GetItems() << QStringLiteral("Por código") << QStringLiteral("Por zona");
        // Caption first, then name: the option prints as "Mínimo" but is looked up as "Minimo".
        Options()->Add(QStringLiteral("Mínimo"), QStringLiteral("Minimo"), TfwInputField::vtInteger);
        UseFilterRecord = true;
    }

    void FilterRecord(const QVariant &keyValues, bool &reject) override
    {
        // The key is Codigo and Serie: series B stays out.
        const QVariantList key = keyValues.toList();
        // A key without exactly two values is let through. The code is noted whether or not the
        // row is refused, so V04 of series B appears in filtered although it is not listed.
        reject = key.size() == 2 && key.at(1).toString() == QStringLiteral("B");
        filtered << key.value(0).toString();
    }
    void DoDrillDown(TLineReportCol *, TLineReportBand *, const QVariant &key) override { drilled << key; }

    TdcQrVentas *ventas = nullptr;
    QStringList filtered;
    QVariantList drilled;
};

} // namespace talvo::reports::test
