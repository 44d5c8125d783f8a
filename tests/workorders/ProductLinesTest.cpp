// The product lines of a work order without a window: the save checks and
// the variant texts, typed codes with barcodes, the loading of stock line by
// line (a refused line keeps what it had and a new load does not load the
// lines done before again) and the close's pending check; and the loadings of
// one line, whose stock check counts an edited loading's old units back.
#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwCodeChecks.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "stock/kvStock.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/OrderListingBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "workorders/LoadedProducts.h"
#include "workorders/ProductLines.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {
namespace {

using dataset::DataSetState;

class ProductLinesTest : public test::DataConnectionTest<ProductLinesTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workorder_product_lines"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
    void SetUp() override
    {
        test::DataConnectionTest<ProductLinesTest>::SetUp();
        ReloadCompanySettings(m_conn.get());
        test::clearWorkshop(*s_db);
        s_db->clearTables({QStringLiteral("Productos"), QStringLiteral("Movimientos"),
            QStringLiteral("ProductosStocks"), QStringLiteral("ProductosVariantes")});
        test::writeWarehouse(*s_db, {});
        test::writeVatTypes(*s_db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")}});
        test::writeCustomer(*s_db, {.code = 100});
        test::writeProduct(*s_db, {.code = QStringLiteral("P1"), .name = QStringLiteral("Tornillo")});
        test::writeProduct(*s_db, {.code = QStringLiteral("P2"), .name = QStringLiteral("Tuerca")});
        test::writeProduct(*s_db, {.code = QStringLiteral("12345"), .name = QStringLiteral("Queso")});
        test::writeProduct(
            *s_db, {.code = QStringLiteral("V1"), .name = QStringLiteral("Camisa"), .variantDimensions = 2});
        test::setWorkshopProductExtras(*s_db, QStringLiteral("P1"), QStringLiteral("ABC123"));
    }
    void TearDown() override
    {
        test::DataConnectionTest<ProductLinesTest>::TearDown();
        ClearCompanySettings();
    }

    static TOTProductSettings settings()
    {
        TOTProductSettings s;
        s.TipoIVA = QStringLiteral("GENERAL");
        s.Barcodes = {.ReaderPrefix = QStringLiteral("#"),
            .WeightPrefix = QStringLiteral("21"),
            .CodeLength = 5,
            .WeightLength = 5,
            .WeightDecimalsAt = 3};
        return s;
    }

    // The rules over the stored order `number`, its product lines selected;
    // the shortage question of the stock check answered `stockAnswer`.
    TOTProductLines *open(const QString &number, int stockAnswer = 1, int clase = otcOrden)
    {
        auto *header = create<TdcOTOrdenCab>(QStringLiteral("Cab"));
        header->SetClass(clase);
        auto *lines = create<TdcOTOrdenLin>(QStringLiteral("Lin"));
        auto *rules = new TOTProductLines(m_owner.get(), header, lines, *m_conn, SessionContext(), settings());
        rules->RepostsHeader = false;
        rules->Stock()->Ask = [this, stockAnswer](const TfwRuleNote &note) {
            stockQuestions << note.Text;
            return stockAnswer;
        };
        header->SelectByPK(QVariantList {clase, number});
        rules->SelectLines();
        return rules;
    }

    // A product line stored invoiced to customer 100, from the Central
    // warehouse.
    static test::FxWorkOrderLine productLine(int line, const char *code, const char *quantity, const char *toLoad = "")
    {
        return {.kind = 1,
            .line = line,
            .code = QString::fromLatin1(code),
            .quantity = QString::fromLatin1(quantity),
            .warehouse = QStringLiteral("Central"),
            .invoiceTo = 100,
            .toLoad = QString::fromLatin1(toLoad)};
    }

    static test::FxWorkOrderLine noCustomer(test::FxWorkOrderLine line)
    {
        line.invoiceTo = 0;
        return line;
    }
    static test::FxWorkOrderLine named(test::FxWorkOrderLine line, const char *description)
    {
        line.description = QString::fromUtf8(description);
        return line;
    }

    QStringList stockQuestions;
};

// A line about to be saved: a price wants a quantity, a VAT type (except
// under the exempt, intra-EU and export regimes) and an accounting group;
// a quantity wants a customer to invoice; a variant product wants
// attributes that form a stored variant.
TEST_F(ProductLinesTest, SaveChecksAndVariantTexts)
{
    test::writeWorkOrder(*s_db, {.invoiceTo = 100});
    struct Case {
        const char *name;
        int regime;
        QString code;
        QString price, quantity, vat, group;
        int invoiceTo;
        QString attribute;
        QString field; // refused about; empty: saved
        QString text; // part of the refusal
    };
    const QString empty = QStringLiteral("No puede quedarse sin rellenar.");
    const QList<Case> cases {
        {"priced without quantity", 0, {}, "5", "0", "GENERAL", "MERC", 100, {}, "Cantidad", "No puede ser 0"},
        {"priced without VAT type", 0, {}, "5", "1", {}, "MERC", 100, {}, "TipoIVA", empty},
        {"exempt without VAT type", 2, {}, "5", "1", {}, "MERC", 100, {}, {}, {}},
        {"export without VAT type", 5, {}, "5", "1", {}, "MERC", 100, {}, {}, {}},
        {"special regime without VAT type", 6, {}, "5", "1", {}, "MERC", 100, {}, "TipoIVA", empty},
        {"priced without group", 0, {}, "5", "1", "GENERAL", {}, 100, {}, "GrupoContable", empty},
        {"quantity without customer", 0, {}, "0", "1", {}, {}, 0, {}, "ClienteAFacturar", empty},
        {"free text line", 0, {}, "0", "0", {}, {}, 0, {}, {}, {}},
        {"variant without attributes", 0, "V1", "0", "1", {}, "MERC", 100, {}, "Codigo",
            "V1 es un producto con variantes. Debe rellenar algún atributo o haga clic en el botón del campo "
            "cantidad "},
        {"variant not stored", 0, "V1", "0", "1", {}, "MERC", 100, "ROJO", "Codigo",
            "V1 no existe con la variante: ROJO. Asegurese que ha rellenado todos los atributos de este producto"},
    };
    TOTProductLines *rules = open(QStringLiteral("OT-1"));
    TdcOTOrdenLin &l = *rules->Lines();
    rules->Header()->Edit();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rules->Header()->RegimenIVA->setAsInteger(c.regime);
        l.Append();
        if (!c.code.isEmpty())
            l.Codigo->setAsString(c.code);
        l.Atributo1->setAsString(c.attribute);
        l.PrecioVenta->setAsCurrency(Currency::parse(c.price));
        l.Cantidad->setAsCurrency(Currency::parse(c.quantity));
        l.TipoIVA->setAsString(c.vat);
        l.GrupoContable->setAsString(c.group);
        l.ClienteAFacturar->setAsInteger(c.invoiceTo);
        const TfwRuleNotes notes = rules->CheckLine();
        if (c.field.isEmpty()) {
            EXPECT_FALSE(notes.Refused()) << notes.RefusalText().toStdString();
        } else {
            ASSERT_TRUE(notes.Refused());
            EXPECT_EQ(notes.Notes().first().Field, c.field);
            EXPECT_TRUE(notes.RefusalText().contains(c.text)) << notes.RefusalText().toStdString();
        }
        l.Cancel();
    }
}

// A code typed into a new line: with the reader's lead character it must
// be a barcode; a valid EAN nobody has is taken as a plain code; a weight
// barcode gives one unit of the weight and opens the next line.
TEST_F(ProductLinesTest, TypedCodesAndBarcodes)
{
    test::writeWorkOrder(*s_db, {.invoiceTo = 100});
    TOTProductLines *rules = open(QStringLiteral("OT-1"));
    TdcOTOrdenLin &l = *rules->Lines();

    // The reader's barcode: the product, quantity 1, the typed text dropped.
    int focused = 0;
    rules->FocusQuantity = [&focused] { ++focused; };
    l.Append();
    EXPECT_THROW(l.Codigo->setText(QStringLiteral("#ABC123")), EAbort);
    EXPECT_EQ(l.Codigo->AsString(), QStringLiteral("P1"));
    EXPECT_EQ(l.Descripcion->AsString(), QStringLiteral("Tornillo"));
    EXPECT_EQ(l.Cantidad->AsCurrency(), Currency::fromInt(1));
    EXPECT_EQ(focused, 1);
    l.Cancel();

    // The reader's text that is no barcode stops with it.
    l.Append();
    try {
        l.Codigo->setText(QStringLiteral("#NADA"));
        ADD_FAILURE() << "an unknown barcode passed";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No existe ningun Producto con el Código de Barras: NADA"));
    }
    l.Cancel();

    // A valid EAN of no product is the code typed: the product's own check
    // refuses it, not the barcode text.
    const QString ean = AppendGS1CheckDigit(QStringLiteral("841234567890"));
    l.Append();
    try {
        l.Codigo->setText(ean);
        ADD_FAILURE() << "an unknown code passed";
    } catch (const EStop &e) {
        ADD_FAILURE() << "taken as a barcode: " << e.message().toStdString();
    } catch (const std::exception &) {
    }
    l.Cancel();

    // Weight barcode: prefix 21, product 12345, weight 01250 read as 1.250.
    int firstColumn = 0;
    rules->FirstColumn = [&firstColumn] { ++firstColumn; };
    l.Append();
    EXPECT_THROW(l.Codigo->setText(AppendGS1CheckDigit(QStringLiteral("211234501250"))), EAbort);
    EXPECT_EQ(l.State(), DataSetState::Insert); // the next line
    EXPECT_EQ(firstColumn, 1);
    l.Cancel();
    rules->SelectLines();
    ASSERT_FALSE(l.IsEmpty());
    EXPECT_EQ(l.Codigo->AsString(), QStringLiteral("12345"));
    EXPECT_EQ(l.Unidades->AsCurrency(), Currency::fromInt(1));
    EXPECT_EQ(l.Cantidad->AsCurrency(), Currency::parse(QStringLiteral("1.25")));
    EXPECT_EQ(l.Linea->AsInteger(), 10000);
}

// Loading what each line is to load: the second line's post is refused (no
// customer to invoice), so it keeps its quantity to load and gets no
// loading, the first stays loaded; once mended, a new load loads the second
// alone.
TEST_F(ProductLinesTest, LoadStopsAtARefusedLineAndNeverLoadsTwice)
{
    test::writeStockEntry(*s_db, QStringLiteral("P1"), QStringLiteral("Central"), QStringLiteral("10"));
    test::writeStockEntry(*s_db, QStringLiteral("P2"), QStringLiteral("Central"), QStringLiteral("10"));
    test::writeWorkOrder(*s_db,
        {.invoiceTo = 100,
            .lines = {productLine(10000, "P1", "2", "2"), noCustomer(productLine(20000, "P2", "3", "3"))}});
    TOTProductLines *rules = open(QStringLiteral("OT-1"));

    EXPECT_ANY_THROW(rules->LoadPending(TWorkOrderLoadMode::QuantityToLoad));
    EXPECT_EQ(
        test::readWorkOrderLoadings(*s_db, QStringLiteral("OT-1")), QStringList {QStringLiteral("10000|2.00|2.00")});
    EXPECT_EQ(test::readWorkOrderProductLines(*s_db, QStringLiteral("OT-1")),
        (QStringList {QStringLiteral("10000|2.00|0.00"), QStringLiteral("20000|3.00|3.00")}));
    // The window is left usable on the lines as stored.
    EXPECT_EQ(rules->Lines()->State(), DataSetState::Browse);

    TdcOTOrdenLin &l = *rules->Lines();
    ASSERT_TRUE(l.LocateByPK(QVariantList {int(otcOrden), QStringLiteral("OT-1"), 1, 20000}));
    l.Edit();
    l.ClienteAFacturar->setAsInteger(100);
    l.Post();
    rules->LoadPending(TWorkOrderLoadMode::QuantityToLoad);
    EXPECT_EQ(test::readWorkOrderLoadings(*s_db, QStringLiteral("OT-1")),
        (QStringList {QStringLiteral("10000|2.00|2.00"), QStringLiteral("20000|3.00|3.00")}));
    EXPECT_EQ(test::readWorkOrderProductLines(*s_db, QStringLiteral("OT-1")),
        (QStringList {QStringLiteral("10000|2.00|0.00"), QStringLiteral("20000|3.00|0.00")}));
}

// The close's check: an over-loaded line stops it naming the product and
// the line; a pending one asks (No stops silently); all loaded passes.
TEST_F(ProductLinesTest, PendingCheckBeforeTheClose)
{
    struct Case {
        const char *name;
        QString loaded;
        bool refused, asked;
    };
    const QList<Case> cases {
        {"over-loaded", "3", true, false},
        {"pending", "1", false, true},
        {"all loaded", "2", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::clearWorkshop(*s_db);
        test::writeWorkOrder(*s_db, {.invoiceTo = 100, .lines = {named(productLine(10000, "P1", "2"), "Tornillo")}});
        test::writeLoading(*s_db, {.line = 10000, .units = c.loaded, .quantity = c.loaded});
        TOTProductLines *rules = open(QStringLiteral("OT-1"));
        QStringList asked;
        rules->Resolver = [&asked](const TfwRuleNotes &notes) {
            asked << notes.Notes().first().Text;
            return false;
        };
        try {
            rules->CheckPendingToLoad();
            EXPECT_FALSE(c.refused || c.asked);
        } catch (const EStop &e) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(e.message(),
                QStringLiteral("Se ha cargado más Cantidad de la prevista del Producto: \"P1 - Tornillo\". Revise la "
                               "línea: 10000"));
        } catch (const EAbort &) {
            EXPECT_TRUE(c.asked);
        }
        EXPECT_EQ(asked.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(asked.first().startsWith(QStringLiteral("Hay Productos Pendientes de Cargar.")));
        }
    }
}

// The loaded and pending columns of every line come from one grouped query
// in a work order, and from none in a quote, whose pending is the line's own.
TEST_F(ProductLinesTest, LoadedColumnsFromOneQuery)
{
    struct Case {
        int clase;
        bool queried;
        QString pending; // of line 20000
    };
    for (const Case &c :
        {Case {otcPresupuesto, false, QStringLiteral("5")}, Case {otcOrden, true, QStringLiteral("3")}}) {
        SCOPED_TRACE(c.clase);
        test::clearWorkshop(*s_db);
        test::FxWorkOrder order {.clase = c.clase, .invoiceTo = 100};
        for (int line = 1; line <= 3; ++line)
            order.lines << productLine(line * 10000, "P1", "5");
        test::writeWorkOrder(*s_db, order);
        test::writeLoading(
            *s_db, {.clase = c.clase, .line = 20000, .units = QStringLiteral("2"), .quantity = QStringLiteral("2")});
        TOTProductLines *rules = open(QStringLiteral("OT-1"), 1, c.clase);
        TdcOTOrdenLin &l = *rules->Lines();
        const int selected = rules->Totals()->Runs();
        QList<Currency> pending;
        for (l.First(); !l.Eof(); l.Next())
            pending << l.CALCantPendiente->AsCurrency();
        ASSERT_EQ(pending.size(), 3);
        EXPECT_EQ(pending.at(1), Currency::parse(c.pending));
        EXPECT_EQ(rules->Totals()->Runs(), selected) << "reading the rows runs no query";
        EXPECT_EQ(selected > 0, c.queried);
    }
}

// A line with loadings refuses a new code and a delete, and the header's
// delete is refused too.
TEST_F(ProductLinesTest, LoadedLinesRefuseCodeChangeAndDeletes)
{
    test::writeWorkOrder(*s_db, {.invoiceTo = 100, .lines = {productLine(10000, "P1", "2")}});
    test::writeLoading(*s_db, {.line = 10000, .units = QStringLiteral("1"), .quantity = QStringLiteral("1")});
    TOTProductLines *rules = open(QStringLiteral("OT-1"));
    TdcOTOrdenLin &l = *rules->Lines();
    EXPECT_EQ(l.CALCantCargada->AsCurrency(), Currency::fromInt(1));
    EXPECT_EQ(l.CALCantPendiente->AsCurrency(), Currency::fromInt(1));
    l.Edit();
    try {
        l.Codigo->setAsString(QStringLiteral("P2"));
        ADD_FAILURE() << "the code changed";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), TOTProductLines::LoadedCodeText);
    }
    l.Cancel();
    try {
        l.Delete();
        ADD_FAILURE() << "the line went";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), TOTProductLines::LoadedDeleteText);
    }
    try {
        rules->CheckNoLoadedProducts();
        ADD_FAILURE() << "the header may go";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), TOTProductLines::LoadedHeaderDeleteText);
    }
    EXPECT_EQ(test::readWorkOrderLines(*s_db, 2, QStringLiteral("OT-1")), QStringList {QStringLiteral("1/10000")});
}

// Editing a loading checks the stock of its new units with the old ones
// counted back: 3 in stock after a loading of 5, so 7 passes and 9 is short.
TEST_F(ProductLinesTest, EditedLoadingCountsItsOldUnitsBack)
{
    test::writeStockEntry(*s_db, QStringLiteral("P1"), QStringLiteral("Central"), QStringLiteral("8"));
    test::writeWorkOrder(*s_db, {.invoiceTo = 100, .lines = {productLine(10000, "P1", "9")}});
    test::writeLoading(*s_db, {.line = 10000, .units = QStringLiteral("5"), .quantity = QStringLiteral("5")});
    struct Case {
        int units;
        bool shortage;
    };
    for (const Case c : {Case {7, false}, Case {9, true}}) {
        SCOPED_TRACE(c.units);
        auto *line = create<TdcOTOrdenLin>(QStringLiteral("Line"));
        ASSERT_TRUE(line->SelectByPK(QVariantList {int(otcOrden), QStringLiteral("OT-1"), 1, 10000}));
        auto *loaded = new TOTLoadedProducts(m_owner.get(), line, *m_conn, SessionContext(), {});
        QStringList questions;
        loaded->Stock()->Ask = [&questions](const TfwRuleNote &note) {
            questions << note.Text;
            return 0; // cancel the exit
        };
        loaded->SelectLoadings();
        ASSERT_FALSE(loaded->Loadings()->IsEmpty());
        loaded->Loadings()->Edit();
        loaded->Loadings()->Cantidad->setAsFloat(c.units);
        EXPECT_EQ(loaded->Loadings()->Unidades->AsFloat(), c.units);
        if (c.shortage) {
            EXPECT_ANY_THROW(loaded->Loadings()->Post());
        } else {
            EXPECT_NO_THROW(loaded->Loadings()->Post());
        }
        EXPECT_EQ(questions.size(), c.shortage ? 1 : 0);
        if (loaded->Loadings()->State() != DataSetState::Browse)
            loaded->Loadings()->Cancel();
        else // back to the 5 of the fixture for the next case
            test::changeLoading(*s_db, {.line = 10000}, QStringLiteral("5"), QStringLiteral("5"));
    }
}

} // namespace
} // namespace talvo::workorders
