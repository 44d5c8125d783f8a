// The label reports of production order lines, their records prepared: the output labels' copies (units half to even,
// no label without description), their SSCC and box strings with and without a box unit, the consumption labels'
// quantity (consumed, batch stock or product stock) and allergens, and the new SSCC of an output label.
#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwPageReports.h"
#include "manufacturing/kvPR550ET.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::manufacturing {
namespace {

// Runs the label reports against a test database and reads back the fields they calculate, without
// printing. A test writes order lines, creates a report through a subclass that exposes
// PrepareRecord, sets filters and options, calls CollectRecords, and then hands a record's keys to
// prepared() to read its fields. That order matters, since the collection works from the filters
// set before it. The database lives for the whole suite, while SetUp writes the order anew and
// resets the parameter and the Trazabilidad flag that tests change.
class ProductionLabelsTest : public test::DataConnectionTest<ProductionLabelsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_labels"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        test::writeWarehouse(*s_db, test::FxWarehouse {});
        for (const char *code : {"P1", "P2", "C1"})
            test::writeProductionProduct(*s_db, {.code = QString::fromLatin1(code)});
        // P1 alone gets a unit Cajas with an EAN, which makes P2 the product whose box fields stay
        // empty. The allergens go in as SOJA, GLUTEN, so the alphabetical order expected on the
        // label does not simply repeat the order of insertion.
        s_db->exec(QStringLiteral(
            "INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, EAN) VALUES (1, 'P1', 'Cajas', "
            "'8412345678905');"
            "INSERT INTO ProductosAlergenos (Empresa, Producto, Alergeno) VALUES (1, 'C1', 'SOJA'), (1, 'C1', "
            "'GLUTEN')"));
    }
    void SetUp() override
    {
        test::DataConnectionTest<ProductionLabelsTest>::SetUp();
        // Orders left by the previous test go first, so that OP1 can be written anew below.
        test::clearProductionOrders(*s_db);
        // Set again before each test because the SSCC test leaves ABC here.
        SetCompanyParameter(m_conn.get(), 1, QStringLiteral("NumeroEANFabricante"), QStringLiteral("8410000"));
        // The last mode of the consumption test leaves this at 1 for all products.
        s_db->exec(QStringLiteral("UPDATE Productos SET Trazabilidad = 0"));
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .state = 1});
    }
    // Matches on the line number alone, whatever the order, so a number must be unique in that
    // table among the orders a test has written. The text goes into the statement as it is and
    // must hold no single quote.
    void describe(const char *table, int linea, const QString &text)
    {
        s_db->exec(QStringLiteral("UPDATE %1 SET Descripcion = '%2' WHERE Linea = %3")
                       .arg(QString::fromLatin1(table), text)
                       .arg(linea));
    }
    // The "label: value" of the fields once a record is prepared.
    template<class Report> static QStringList prepared(Report &report, const QVariant &keys, const QStringList &fields)
    {
        // PrepareRecord writes to both through references. Just skip is checked here; the tests
        // compare the copies on the collected record.
        quint16 copies = 1;
        bool skip = false;
        report.PrepareRecord(keys, 1, copies, skip);
        EXPECT_FALSE(skip);
        QStringList out;
        // Calculated() is read straight after its record is prepared and the values are copied
        // out, so one report can serve several records in turn. Trimming turns an empty value into
        // "EANCaja:" with no space after it.
        for (const QString &name : fields)
            out << QString(name + QStringLiteral(": ") + report.Calculated()->FieldByName(name)->AsString()).trimmed();
        return out;
    }
    static TfwContext context() { return TfwContext {.Company = 1}; }
};

// The reports with their record step in reach.
class OutputLabels final : public kvPR550ET::TqrLiniaEtiquetas {
public:
    using kvPR550ET::TqrLiniaEtiquetas::PrepareRecord;
    using kvPR550ET::TqrLiniaEtiquetas::TqrLiniaEtiquetas;
};
// The second using-declaration inherits the constructors, which lets the test create the report
// with the stock flag as a further argument.
class ConsumptionLabels final : public kvPR551ET::TqrLiniaEtiquetas {
public:
    using kvPR551ET::TqrLiniaEtiquetas::PrepareRecord;
    using kvPR551ET::TqrLiniaEtiquetas::TqrLiniaEtiquetas;
};

TEST_F(ProductionLabelsTest, OutputLabelsOnePerUnitWithTheirCodes)
{
    // 12.5 gives 12 and 13.5 gives 14: both halves go to the even neighbour, which neither
    // rounding up (13, 14) nor cutting off (12, 13) would produce. The line without description
    // expects no selection, and its 0 copies are not compared.
    const struct {
        int line;
        const char *product;
        const char *units;
        const char *description;
        int copies;
        bool selected;
    } lines[] = {
        {100000, "P1", "12.5", "Con caja", 12, true},
        {100001, "P2", "13.5", "Sin caja", 14, true},
        {100002, "P1", "3", "", 0, false},
    };
    for (const auto &l : lines) {
        test::writeOutputLine(*s_db, QStringLiteral("OP1"),
            {.line = l.line, .product = QString::fromLatin1(l.product), .produced = QString::fromLatin1(l.units)});
        describe("OrdenesProduccionEnt", l.line, QString::fromUtf8(l.description));
    }
    test::setOutputLineBatch(*s_db, QStringLiteral("OP1"), 100000, QStringLiteral("L1"), QStringLiteral("2027-03-31"));
    test::setOutputLineBatch(*s_db, QStringLiteral("OP1"), 100001, QStringLiteral("L2"), QString());

    auto report = reports::TfwQueryPageReport::Create<OutputLabels>(nullptr, context());
    report->Filters().Add(QStringLiteral("OrdenesProduccionEnt"), QStringLiteral("Numero"))->Expression
        = QStringLiteral("OP1");
    // One SSCC and one box count apply to the whole report, so both pages expect the same ones.
    report->Options().FindField(QString::fromLatin1(kLabelSSCCOption))->SetValue(QStringLiteral("184100000000001232"));
    report->Options().FindField(QString::fromLatin1(kLabelBoxesOption))->SetValue(40);
    // Needs the filter on OP1 set above. The line without description is collected too, which
    // makes three records; it is merely left unselected.
    report->CollectRecords();
    TfwRecordToPrintCollection &records = report->RecordsToPrint();
    ASSERT_EQ(records.Count(), 3);
    // Finds a record by its line number, the second of its keys, so the test does not depend on
    // the order of collection. It gives null when no record matches; the loop below asserts on
    // that before the pages dereference the result.
    const auto recordOf = [&records](int linea) -> TfwRecordToPrint * {
        for (int i = 0; i < records.Count(); ++i)
            if (records.GetItem(i)->Keys.toList().value(1).toInt() == linea)
                return records.GetItem(i);
        return nullptr;
    };
    for (const auto &l : lines) {
        SCOPED_TRACE(l.line);
        TfwRecordToPrint *record = recordOf(l.line);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->Selected(), l.selected);
        if (l.selected) {
            EXPECT_EQ(record->Copies(), l.copies);
            EXPECT_EQ(record->Description.toString(), QString::fromUtf8(l.description));
        }
    }
    const QStringList fields {QStringLiteral("ProductoLoteYFechaCaducidad"), QStringLiteral("EANCaja"),
        QStringLiteral("128SSCC"), QStringLiteral("128SSCCTexto"), QStringLiteral("128EANCajaYCantidad"),
        QStringLiteral("128EANCajaYCantidadTexto"), QStringLiteral("128FechaCaducidadYLote"),
        QStringLiteral("128FechaCaducidadYLoteTexto"), QStringLiteral("CantidadXPalet")};
    const QList<QStringList> pages {
        prepared(*report, recordOf(100000)->Keys, fields), prepared(*report, recordOf(100001)->Keys, fields)};
    ASSERT_EQ(pages.size(), 2);
    // The codes use GS1 identifiers: (02) takes the EAN filled up to 14 digits with a leading 0,
    // and (37) the count 40 as 0040. The expiry 2027-03-31 reads 310327, day first, in the plain
    // text but 270331, year first, after (15). The Texto fields hold the same data with brackets
    // round the identifiers.
    EXPECT_EQ(pages[0],
        (QStringList {QStringLiteral("ProductoLoteYFechaCaducidad: P1 L1 310327"),
            QStringLiteral("EANCaja: 8412345678905"), QStringLiteral("128SSCC: 00184100000000001232"),
            QStringLiteral("128SSCCTexto: (00)184100000000001232"),
            QStringLiteral("128EANCajaYCantidad: 0208412345678905370040"),
            QStringLiteral("128EANCajaYCantidadTexto: (02)08412345678905(37)0040"),
            QStringLiteral("128FechaCaducidadYLote: 1527033110L1"),
            QStringLiteral("128FechaCaducidadYLoteTexto: (15)270331(10)L1"), QStringLiteral("CantidadXPalet: 40")}));
    // No box unit: the box fields are empty; no expiry: no (15).
    EXPECT_EQ(pages[1],
        (QStringList {QStringLiteral("ProductoLoteYFechaCaducidad: P2 L2"), QStringLiteral("EANCaja:"),
            QStringLiteral("128SSCC: 00184100000000001232"), QStringLiteral("128SSCCTexto: (00)184100000000001232"),
            QStringLiteral("128EANCajaYCantidad:"), QStringLiteral("128EANCajaYCantidadTexto:"),
            QStringLiteral("128FechaCaducidadYLote: 10L2"), QStringLiteral("128FechaCaducidadYLoteTexto: (10)L2"),
            QStringLiteral("CantidadXPalet: 40")}));
}

TEST_F(ProductionLabelsTest, ConsumptionLabelsTakeTheQuantityOfTheirMode)
{
    // Stock of C1 in Central: batch L9 30 - 4 consumed, batch L8 10.
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP2"), .state = 1});
    // Outputs of another order make the stock, so OP1's own consumption is the one thing taken
    // from it.
    test::writeOutputLine(*s_db, QStringLiteral("OP2"), {.line = 100000, .product = "C1", .produced = "30"});
    test::setOutputLineBatch(*s_db, QStringLiteral("OP2"), 100000, QStringLiteral("L9"), QString());
    test::writeOutputLine(*s_db, QStringLiteral("OP2"), {.line = 100001, .product = "C1", .produced = "10"});
    test::setOutputLineBatch(*s_db, QStringLiteral("OP2"), 100001, QStringLiteral("L8"), QString());
    test::writeConsumptionLine(*s_db, QStringLiteral("OP1"),
        {.line = 10000,
            .product = QStringLiteral("C1"),
            .consumed = QStringLiteral("4"),
            .date = QStringLiteral("2026-03-02"),
            .batch = QStringLiteral("L9")});
    describe("OrdenesProduccionCon", 10000, QStringLiteral("Harina"));

    // Without the stock flag the label takes the line's own 4. With it, Trazabilidad decides: at 0
    // the whole product counts, 30 + 10 - 4 = 36, and at 1 just the line's batch L9, 30 - 4 = 26.
    // The three results differ, so a mix-up of modes shows.
    const struct {
        const char *mode;
        bool stock;
        int trazabilidad;
        double cantidad;
    } cases[] = {
        {"consumed", false, 0, 4},
        {"product stock", true, 0, 36},
        {"batch stock", true, 1, 26},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        s_db->exec(QStringLiteral("UPDATE Productos SET Trazabilidad = %1").arg(c.trazabilidad));
        // Built anew for each mode, as the stock flag is given at creation, and after the update
        // above so that the report meets the new Trazabilidad.
        auto report = reports::TfwQueryPageReport::Create<ConsumptionLabels>(nullptr, context(), c.stock);
        report->Filters().Add(QStringLiteral("OrdenesProduccionCon"), QStringLiteral("Numero"))->Expression
            = QStringLiteral("OP1");
        report->Filters().Add(QStringLiteral("OrdenesProduccionCon"), QStringLiteral("Linea"))->Expression
            = QStringLiteral("10000");
        report->CollectRecords();
        TfwRecordToPrintCollection &records = report->RecordsToPrint();
        ASSERT_EQ(records.Count(), 1);
        // One label for the line, whatever the quantity: 4, 36 or 26 goes into a field of the
        // label and not into the copies.
        EXPECT_EQ(records.GetItem(0)->Copies(), 1);
        EXPECT_EQ(records.GetItem(0)->Description.toString(), QStringLiteral("Harina"));
        // The test sets no value for this option; the report has filled it by the end of the
        // collection, for the line the filters picked.
        EXPECT_DOUBLE_EQ(report->Options().ValueOf(QString::fromLatin1(kLabelQuantityOption)).toDouble(), c.cantidad);
        // The batch is shown even in product stock mode, where the sum of 36 is not limited to it.
        EXPECT_EQ(prepared(*report, records.GetItem(0)->Keys,
                      {QStringLiteral("ProductoYLote"), QStringLiteral("Stock"), QStringLiteral("Alergenos")}),
            (QStringList {QStringLiteral("ProductoYLote: C1 L9"),
                QStringLiteral("Stock: ") + QString::number(c.cantidad), QStringLiteral("Alergenos: GLUTEN, SOJA")}));
    }
}

TEST_F(ProductionLabelsTest, ANewOutputLabelSSCCTakesTheNextSerialWithExtensionOne)
{
    // With the row gone, the two calls below rely on no serial left from earlier.
    s_db->exec(QStringLiteral("DELETE FROM Contadores WHERE Codigo = 28"));
    const QString first = NewOutputLabelSSCC(m_conn.get(), 1, QDate(2026, 3, 2));
    const QString second = NewOutputLabelSSCC(m_conn.get(), 1, QDate(2026, 3, 2));
    EXPECT_EQ(first.size(), 18);
    // Extension digit 1, then the manufacturer number 8410000; the serial and a final check digit
    // fill the rest of the 18.
    EXPECT_TRUE(first.startsWith(QStringLiteral("18410000"))) << first.toStdString();
    EXPECT_NE(first, second);
    // Drops the 18th digit before comparing: as a check digit it follows from the other 17 and
    // does not count up with the serial.
    EXPECT_EQ(second.left(17).toLongLong(), first.left(17).toLongLong() + 1);
    // A manufacturer number that is no number takes no serial.
    SetCompanyParameter(m_conn.get(), 1, QStringLiteral("NumeroEANFabricante"), QStringLiteral("ABC"));
    // Read before the failing call, so the comparison below shows that a refused number leaves the
    // counter where it was.
    const QStringList before = testsupport::QueryRows(
        s_db->connection(), QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 28"));
    EXPECT_ANY_THROW(NewOutputLabelSSCC(m_conn.get(), 1, QDate(2026, 3, 2)));
    EXPECT_EQ(testsupport::QueryRows(
                  s_db->connection(), QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 28")),
        before);
}

} // namespace
} // namespace talvo::manufacturing
