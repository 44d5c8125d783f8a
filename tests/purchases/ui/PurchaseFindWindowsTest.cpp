// The purchase finders, the supplier's price history, the supplier
// histories, the supplier statistics card and the invoice dialog of a
// delivery note, offscreen on fixture documents.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

#include "framework/data/fwContext.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/Field.h"
#include "products/kvPR034.h"
#include "purchases/PurchasePriceHistory.h"
#include "purchases/kvPV031.h"
#include "purchases/ui/PurchaseFinders.h"
#include "purchases/ui/PurchaseWindows.h"
#include "purchases/ui/kvPV002E.h"
#include "purchases/ui/kvPV031.h"
#include "purchases/ui/kvPV302C.h"
#include "purchases/ui/kvPV302H.h"
#include "reports/ui/ReportEngineProgressForm.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/FindWindowTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/CustomerListBuilders.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases {
namespace {

using testsupport::C;

// The exported file is not handed to a desktop program.
class QuietPurchaseDesktop final : public TfwDesktop {
public:
    // Answers true, the value for success, without launching anything, so an export can run to its
    // end on a machine with no desktop.
    bool OpenUrl(const QUrl &) override { return true; }
};

// Suppliers 3, 7 (a name with a quote), 12 and 20 (the price history's).
const int kHistorySupplier = 20;
// Has to stay above PurchasePriceHistoryRows, or the price history's row limit would never cut
// anything off. The delivery note finder's expected count is built from it as well.
const int kHistoryNotes = 300;

// The fixture rows are written once and shared by the tests, which assert exact counts, sums and
// number lists over them. A row added for one test therefore changes what others find: one more
// delivery note alters the "*" count, and one more line for supplier 3 alters the printed total.
class PurchaseFindWindowsTest : public test::AreaWindowTest<PurchaseFindWindowsTest, RegisterPurchaseWindows> {
protected:
    // GoogleTest runs this once, before the first test of the suite. The database has to be open
    // before the writers run, since each of them writes through s_db.
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("purchase_find_windows"));
        // Each std::pair deduces to int and const char *, because the literals decay to pointers.
        // Names of different length thus still give one element type, which the braced list needs.
        for (const auto &[code, name] : {std::pair {3, "Ferralla Sur"}, std::pair {7, "O'Brien Hierros"},
                 std::pair {12, "Suministros Norte"}, std::pair {kHistorySupplier, "Maderas Este"}}) {
            test::FxSupplier supplier;
            supplier.code = code;
            supplier.name = QString::fromUtf8(name);
            test::writeSupplier(*s_db, supplier);
        }
        writeQuotesAndOrders();
        writeDeliveryNotes();
        writeInvoices();
        writePriceHistory();
    }

    // Fills only the line's number, product and amount; the other members keep the defaults of
    // FxPurchaseLine. The price history sets its price and discounts on the returned line
    // afterwards.
    static test::FxPurchaseLine line(int linea, const char *producto, const char *importe)
    {
        test::FxPurchaseLine l;
        l.linea = linea;
        l.producto = QLatin1String(producto);
        l.importe = QLatin1String(importe);
        return l;
    }

    // Orders found by "12": 120001 (number), P000002 (name), P000003
    // (supplier 12); not P000004 nor P000112 (a 12 inside the number), nor
    // the quote 120009.
    static void writeQuotesAndOrders()
    {
        // The name is stored on the document apart from the supplier's own record. P000002 belongs
        // to supplier 3 but carries "12 Hermanos", so a search for "12" can reach it only through
        // the name.
        const struct {
            test::FxPurchaseKind kind;
            const char *numero;
            int proveedor;
            const char *nombre;
            QList<test::FxPurchaseLine> lines;
        } documents[] = {
            {test::FxPurchaseKind::Order, "120001", 3, "Ferralla Sur", {line(1, "P001", "10"), line(2, "P002", "5")}},
            {test::FxPurchaseKind::Order, "P000002", 3, "12 Hermanos", {line(1, "P002", "7"), line(2, "P002", "1")}},
            {test::FxPurchaseKind::Order, "P000003", 12, "Suministros Norte", {}},
            {test::FxPurchaseKind::Order, "P000004", 7, "O'Brien Hierros", {line(1, "P001", "3")}},
            {test::FxPurchaseKind::Order, "P000112", 3, "Ferralla Sur", {}},
            {test::FxPurchaseKind::Quote, "120009", 12, "Suministros Norte", {line(1, "P001", "4")}},
        };
        // Dates follow the array order, from 1 to 6 February 2024. P000112 is fifth, so 5 February
        // makes it the newest order, the one the finder test expects in first place; moving an
        // entry changes that.
        int day = 1;
        for (const auto &d : documents) {
            test::FxPurchaseHeader h;
            h.kind = d.kind;
            h.numero = QLatin1String(d.numero);
            h.proveedor = d.proveedor;
            h.nombre = QString::fromUtf8(d.nombre);
            h.fecha = QDate(2024, 2, day++);
            test::writePurchaseDocument(*s_db, h, d.lines);
        }
    }

    // Notes found by "12": 120000 (number), A000002 (the supplier's note
    // number 12-77), A000001 (supplier 12); not A000003. A000001 is dated
    // this month, at a rate of 2.
    static void writeDeliveryNotes()
    {
        // Today's date on A000001 makes it the newest note and puts its amount in the current
        // month of the statistics card. The other three have fixed dates in March 2024.
        const struct {
            const char *numero;
            int proveedor;
            const char *nombre;
            const char *provAlbaran;
            QDate fecha;
            double cotizacion;
        } notes[] = {
            {"A000001", 12, "Suministros Norte", "", QDate::currentDate(), 2},
            {"A000002", 7, "O'Brien Hierros", "12-77", QDate(2024, 3, 2), 1},
            {"A000003", 3, "Ferralla Sur", "X1", QDate(2024, 3, 3), 1},
            {"120000", 3, "Ferralla Sur", "", QDate(2024, 3, 4), 1},
        };
        for (const auto &n : notes) {
            // The kind is left at the header's default, unlike in writeQuotesAndOrders, and the
            // rows are expected in the delivery note finder.
            test::FxPurchaseHeader h;
            h.numero = QLatin1String(n.numero);
            h.proveedor = n.proveedor;
            h.nombre = QString::fromUtf8(n.nombre);
            h.provAlbaran = QLatin1String(n.provAlbaran);
            h.fecha = n.fecha;
            h.cotizacion = n.cotizacion;
            // Each note gets the same two lines, 10 and 5, so it sums to 15. At A000001's rate of
            // 2 the lines become 20 and 10 in local currency, 30 together.
            test::writePurchaseDocument(*s_db, h, {line(1, "P001", "10"), line(2, "P002", "5")});
        }
    }

    // "12" finds only supplier 12's (FC000002), not 12000001; "ABC" finds
    // ABC001 and the supplier named "ABC Metales".
    static void writeInvoices()
    {
        // FC000005 has supplier 3 but the name "ABC Metales", so "ABC" finds it by name while
        // "ferralla" does not, although the supplier is the same.
        const struct {
            const char *numero;
            int proveedor;
            const char *nombre;
        } invoices[] = {
            {"12000001", 3, "Ferralla Sur"},
            {"FC000002", 12, "Suministros Norte"},
            {"FC000003", 7, "O'Brien Hierros"},
            {"ABC001", 3, "Ferralla Sur"},
            {"FC000005", 3, "ABC Metales"},
        };
        for (const auto &i : invoices) {
            // No date is set here, and the finder test accordingly leaves the order of the
            // invoices unchecked.
            test::FxPurchaseInvoice invoice;
            invoice.numero = QLatin1String(i.numero);
            invoice.proveedor = i.proveedor;
            invoice.nombre = QString::fromUtf8(i.nombre);
            test::writePurchaseInvoice(*s_db, invoice);
        }
    }

    // Supplier 20 bought P300 on 300 days of 2020 and 2021: the price is the
    // day's number, discounts 1, 2 and 3; one line of another product and
    // one of another supplier lie between.
    static void writePriceHistory()
    {
        for (int i = 1; i <= kHistoryNotes; ++i) {
            test::FxPurchaseHeader h;
            // Pads the counter with zeros to six digits, so 290 becomes H000290. The price history
            // test looks up that number and expects the price 290.
            h.numero = QStringLiteral("H%1").arg(i, 6, 10, QLatin1Char('0'));
            h.proveedor = kHistorySupplier;
            h.fecha = historyDate(i);
            // The amount stays 1 on each line, so only the price tells one day's purchase from
            // another.
            test::FxPurchaseLine l = line(1, "P300", "1");
            l.precio = QString::number(i);
            l.dtoLinea1 = QStringLiteral("1");
            l.dtoLinea2 = QStringLiteral("2");
            l.dtoCantidad = QStringLiteral("3");
            test::writePurchaseDocument(*s_db, h, {l});
        }
        // Both extra notes are dated one day after the last of the 300. If the history ignored the
        // product or the supplier, one of them would turn up as its newest row and the date check
        // would fail.
        test::FxPurchaseHeader other;
        other.numero = QStringLiteral("H999998");
        other.proveedor = kHistorySupplier;
        other.fecha = historyDate(kHistoryNotes + 1);
        test::writePurchaseDocument(*s_db, other, {line(1, "P001", "1")});
        // The header is reused, so the second note keeps the date and changes only number and
        // supplier. Its line of 1 also counts towards supplier 3's printed total.
        other.numero = QStringLiteral("H999999");
        other.proveedor = 3;
        test::writePurchaseDocument(*s_db, other, {line(1, "P300", "1")});
    }
    // Day 1 is 2 January 2020 and day 300 is 27 October 2020. One note per day gives the rows a
    // definite order by date.
    static QDate historyDate(int i) { return QDate(2020, 1, 1).addDays(i); }

    void SetUp() override
    {
        AreaWindowTest::SetUp();
        // Views stored by an earlier test are dropped first, so that each test starts from the
        // same window settings.
        test::forgetStoredViews(*s_db);
        // A new recorder for each test means its opened list starts empty, which the tests that
        // count opened cards without clearing it rely on.
        m_recorder = std::make_unique<test::RecordedWindowOpener>();
    }
    void TearDown() override
    {
        // Released before the base class tears down, the reverse of the order in SetUp.
        m_recorder.reset();
        AreaWindowTest::TearDown();
    }

    // Every purchase row of the fixtures, to tell that a search wrote nothing.
    QString rowCounts()
    {
        // Row counts show inserted and deleted rows. Joining them into one text lets a single
        // comparison cover the six tables, and a failure prints all the counts side by side.
        QStringList counts;
        for (const char *table : {"DocumentosComprasCab", "DocumentosComprasLin", "AlbaranesComprasCab",
                 "AlbaranesComprasLin", "FacturasCompras", "Proveedores"})
            counts << QString::number(s_db->rowCount(QLatin1String(table)));
        return counts.join(u'|');
    }

    std::unique_ptr<test::RecordedWindowOpener> m_recorder;
};

// Typed text matches a number or a name from its start and, all digits, the
// supplier's code; invoices take an all-digit text as the supplier alone.
// Quotes and statements are only text to look for and write nothing.
TEST_F(PurchaseFindWindowsTest, SimpleSearchFindsByNumberNameAndSupplier)
{
    // The expected numbers are in ascending text order, not the finder's newest-first order. "12
    // herm" finds "12 Hermanos" whatever the case, and the asterisk in "P*12" stands for the
    // characters between P and 12. "[P]%" finds nothing, so brackets and percent sign do not act
    // as patterns. The long row of nines is too large for a 64-bit integer and has to give an
    // empty result, not an error.
    const struct {
        const char *className;
        const char *text;
        QStringList numbers;
    } cases[] = {
        {"TkvPV201", "12", {"120001", "P000002", "P000003"}},
        {"TkvPV101", "12", {"120009"}},
        {"TkvPV301", "12", {"120000", "A000001", "A000002"}},
        {"TkvPV401", "12", {"FC000002"}},
        {"TkvPV401", "ABC", {"ABC001", "FC000005"}},
        {"TkvPV401", "ferralla", {"12000001", "ABC001"}},
        {"TkvPV201", "12 herm", {"P000002"}},
        {"TkvPV201", "P*12", {"P000112"}},
        {"TkvPV201", "O'Brien", {"P000004"}},
        {"TkvPV301", "O'Brien", {"A000002"}},
        {"TkvPV401", "O'Brien", {"FC000003"}},
        {"TkvPV301", "x' OR '1'='1", {}},
        {"TkvPV301", "A000001'--", {}},
        {"TkvPV401", "'; DELETE FROM FacturasCompras; --", {}},
        {"TkvPV201", "[P]%", {}},
        {"TkvPV401", "99999999999999999999999", {}},
    };
    // Taken before the first search and compared after the last, so one check covers the whole
    // table of cases.
    const QString before = rowCounts();
    for (const auto &c : cases) {
        // Adds the window class and the text to a failure message, since the cases share the same
        // assertions.
        SCOPED_TRACE(std::string(c.className) + " " + c.text);
        auto *w = open<TkvPurchaseFinder>(QLatin1String(c.className));
        EXPECT_EQ(test::FoundNumbers(w, QString::fromUtf8(c.text)), c.numbers);
        w->Free();
        test::settle();
    }
    EXPECT_EQ(rowCounts(), before) << "a search changed rows";
}

// Each finder lists its own documents, the newest first, with the totals of
// quotes, orders and notes; a chosen row opens the card on its key.
TEST_F(PurchaseFindWindowsTest, FindersListTheirDocumentsAndOpenTheCard)
{
    // Quotes and orders lie in the same table, so their key is a pair, 1 or 2 and then the number;
    // notes and invoices are keyed by the number alone. The note count is the 4 of
    // writeDeliveryNotes, the 300 of the price history and its 2 extra ones, 306 in all. A null
    // first skips the check of the order.
    const struct {
        const char *className;
        const char *caption;
        int count;
        const char *first;
        const char *chosen;
        const char *card;
        QVariant key;
    } cases[] = {
        {"TkvPV101", "Buscar Presupuestos", 1, "120009", "120009", "TkvPV102",
            QVariantList {1, QStringLiteral("120009")}},
        {"TkvPV201", "Buscar Pedidos Compras", 5, "P000112", "P000003", "TkvPV202",
            QVariantList {2, QStringLiteral("P000003")}},
        {"TkvPV301", "Buscar Albaranes Compras", 4 + kHistoryNotes + 2, "A000001", "A000002", "TkvPV302",
            QStringLiteral("A000002")},
        {"TkvPV401", "Buscar Facturas Compras", 5, nullptr, "FC000003", "TkvPV402", QStringLiteral("FC000003")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        auto *w = open<TkvPurchaseFinder>(QLatin1String(c.className));
        EXPECT_EQ(w->ModuleCaption(), QLatin1String(c.caption));
        EXPECT_EQ(test::FoundNumbers(w, QStringLiteral("*")).size(), c.count);
        dataset::DataSet *rows = w->Result();
        ASSERT_NE(rows, nullptr);
        if (c.first) {
            rows->First();
            EXPECT_EQ(rows->FieldByName(QStringLiteral("Numero"))->AsString(), QLatin1String(c.first));
        }
        // AcceptRow works on the current row, so the row has to be found before it is called; the
        // assertion stops the test if it is not.
        ASSERT_TRUE(rows->Locate(QStringLiteral("Numero"), QLatin1String(c.chosen)));
        // The recorder lasts for the whole test, so it is emptied to let each case expect exactly
        // one opened card.
        m_recorder->opened.clear();
        w->AcceptRow();
        ASSERT_EQ(m_recorder->opened.size(), 1);
        EXPECT_EQ(std::get<0>(m_recorder->opened[0]), QLatin1String(c.card));
        EXPECT_EQ(std::get<1>(m_recorder->opened[0]), c.key);
        EXPECT_FALSE(std::get<2>(m_recorder->opened[0]));
        w->Free();
        test::settle();
    }
}

// "Suma Importes" and "Nº de Líneas" come from the summaries: the lines'
// amounts and count, nothing for a document without lines.
TEST_F(PurchaseFindWindowsTest, TotalsColumnsSumTheLines)
{
    // 120001 has lines of 10 and 5, giving 15 and 2; P000002 has 7 and 1, giving 8 and 2. P000003
    // has no lines, and both of its columns have to read as 0.
    const struct {
        const char *className;
        const char *numero;
        Currency suma;
        int lineas;
    } cases[] = {
        {"TkvPV201", "120001", C("15"), 2},
        {"TkvPV201", "P000002", C("8"), 2},
        {"TkvPV201", "P000003", C("0"), 0},
        {"TkvPV101", "120009", C("4"), 1},
        {"TkvPV301", "A000003", C("15"), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.numero);
        auto *w = open<TkvPurchaseFinder>(QLatin1String(c.className));
        // The returned numbers are not needed here; the call runs the search that fills Result().
        test::FoundNumbers(w, QLatin1String(c.numero));
        dataset::DataSet *rows = w->Result();
        ASSERT_NE(rows, nullptr);
        ASSERT_TRUE(rows->Locate(QStringLiteral("Numero"), QLatin1String(c.numero)));
        // FindField gives null for a column that does not exist, so a missing totals column shows
        // up as a failed assertion before it is used.
        dataset::Field *suma = rows->FindField(QStringLiteral("SumaImportes"));
        dataset::Field *lineas = rows->FindField(QStringLiteral("Lineas"));
        ASSERT_NE(suma, nullptr);
        ASSERT_NE(lineas, nullptr);
        EXPECT_EQ(suma->DisplayLabel(), QStringLiteral("Suma Importes"));
        EXPECT_EQ(lineas->DisplayLabel(), QStringLiteral("Nº de Líneas"));
        EXPECT_EQ(suma->AsCurrency(), c.suma);
        EXPECT_EQ(lineas->AsInteger(), c.lineas);
        w->Free();
        test::settle();
    }
    // The invoice finder has no totals, so the column itself has to be absent, not merely empty.
    auto *invoices = open<TkvPurchaseFinder>(QStringLiteral("TkvPV401"));
    test::FoundNumbers(invoices, QStringLiteral("*"));
    EXPECT_EQ(invoices->Result()->FindField(QStringLiteral("SumaImportes")), nullptr);
    invoices->Free();
}

// Filters preset by the opener apply at once through the filter parser; the
// orders' finder by lines lists an order once however many lines match.
TEST_F(PurchaseFindWindowsTest, PresetFiltersSearchAtOnce)
{
    struct Preset {
        const char *table;
        const char *field;
        const char *expression;
    };
    // Both lines of P000002 are for P002, so a plain join would list that order twice. P001 is
    // also on the quote 120009, which the finder of orders must leave out. The values with a quote
    // character check that it is taken as part of the text: one finds O'Brien's note, the other
    // matches no invoice.
    const struct {
        const char *className;
        QList<Preset> presets;
        QStringList numbers;
    } cases[] = {
        {"TkvPV201", {{"DocumentosComprasCab", "ComProveedor", "3"}}, {"120001", "P000002", "P000112"}},
        {"TkvPV201L", {{"DocumentosComprasLin", "Producto", "P002"}}, {"120001", "P000002"}},
        {"TkvPV201L", {{"DocumentosComprasLin", "Producto", "P001"}}, {"120001", "P000004"}},
        {"TkvPV301", {{"AlbaranesComprasCab", "ComNombre", "O'Brien Hierros"}}, {"A000002"}},
        {"TkvPV401", {{"FacturasCompras", "Proveedor", "7"}}, {"FC000003"}},
        {"TkvPV401", {{"FacturasCompras", "Numero", "FC000003' OR '1'='1"}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        // The window is created without being shown, because the presets have to be in place
        // before ShowModule for the search to run on opening.
        auto *w = static_cast<TkvPurchaseFinder *>(CreateModule(QLatin1String(c.className)));
        for (const Preset &p : c.presets)
            w->GetPresetFilters()->Add(QLatin1String(p.table), QLatin1String(p.field), QString::fromUtf8(p.expression));
        w->ShowModule();
        test::settle();
        // Preset filters have to bring the window up in its filter mode, not with the single
        // search box.
        EXPECT_FALSE(w->SimpleMode());
        // Read straight from the result, since FoundNumbers would start a search of its own.
        // Repeated numbers stay in the list, so an order listed twice fails the comparison; a null
        // result counts as nothing found.
        QStringList listed;
        if (dataset::DataSet *ds = w->Result())
            for (ds->First(); !ds->Eof(); ds->Next())
                listed << ds->FieldByName(QStringLiteral("Numero"))->AsString();
        listed.sort();
        EXPECT_EQ(listed, c.numbers) << "each order once";
        w->Free();
        test::settle();
    }
}

// Linked in mode "LOOKUP" the finder hands back the chosen number and opens
// no card.
TEST_F(PurchaseFindWindowsTest, LookupReturnsTheChosenNumber)
{
    for (const char *className : {"TkvPV201", "TkvPV301"}) {
        SCOPED_TRACE(className);
        auto *w = static_cast<TkvPurchaseFinder *>(CreateModule(QLatin1String(className)));
        // Set before the window is shown, so that the mode already applies when the row is
        // accepted.
        w->Link()->SetMode(QStringLiteral("LOOKUP"));
        QPointer<TkvPurchaseFinder> guard(w);
        // Acts as the timer's context object: Qt drops a pending single shot when its context is
        // destroyed, so a step that has not run cannot reach into the next pass of the loop.
        const test::DeferredContext scope = test::NewDeferredContext();
        // Has to be queued before ShowModuleModal, which does not return until the window closes.
        // The zero delay makes the step run inside the modal event loop.
        QTimer::singleShot(0, scope.get(), [guard] {
            if (!guard)
                return;
            // "O'Brien" matches one order, P000004, and one note, A000002, so the row accepted
            // next is certain without a Locate.
            test::FoundNumbers(guard, QStringLiteral("O'Brien"));
            guard->AcceptRow();
            // If accepting the row did not end the dialog, it is cancelled here. The test then
            // fails on the modal result instead of waiting forever.
            if (guard && guard->Shown() && guard->ModalResult() != mrOk)
                guard->CloseWithResult(mrCancel);
        });
        EXPECT_EQ(w->ShowModuleModal(), mrOk);
        // Makes sure the window outlives its modal run, as the link is read from it afterwards.
        ASSERT_TRUE(guard);
        EXPECT_EQ(w->Link()->ResultKind(), QStringLiteral("PK"));
        // The string_view compares the characters; comparing two const char * would compare
        // addresses.
        EXPECT_EQ(w->Link()->ResultValue.toString(),
            QLatin1String(std::string_view(className) == "TkvPV201" ? "P000004" : "A000002"));
        EXPECT_TRUE(m_recorder->opened.isEmpty());
        w->Free();
        test::settle();
    }
}

// The price history shows the supplier's 255 latest lines of the product;
// OK on a row gives its price and three discounts, and with no row the
// window closes giving nothing.
TEST_F(PurchaseFindWindowsTest, PriceHistoryStopsAt255RowsAndReturnsFourValues)
{
    auto *w = static_cast<TkvPV302H *>(CreateModule(QStringLiteral("TkvPV302H")));
    // The key holds the supplier and then the product, the same two values the second half of the
    // test passes through setters.
    w->Link()->KeyValue = QVariantList {kHistorySupplier, QStringLiteral("P300")};
    QPointer<TkvPV302H> guard(w);
    // Filled by the timer step and checked after the dialog has closed. They are declared outside
    // the block, so they outlive the context that the step depends on.
    int listed = 0;
    QDate newest, oldest;
    {
        const test::DeferredContext scope = test::NewDeferredContext();
        QTimer::singleShot(0, scope.get(), [guard, &listed, &newest, &oldest] {
            if (!guard)
                return;
            TfwQuery *rows = guard->History()->Rows();
            listed = rows->RecordCount();
            rows->First();
            newest = rows->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date();
            rows->Last();
            oldest = rows->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date();
            // Day 290 lies within the rows kept, 46 to 300, so it can be found. Locate makes it
            // the current row, and SelectRow takes its values from there.
            if (rows->Locate(QStringLiteral("Numero"), QStringLiteral("H000290")))
                guard->SelectRow();
            if (guard && guard->Shown() && guard->ModalResult() != mrOk)
                guard->CloseWithResult(mrCancel);
        });
        EXPECT_EQ(w->ShowModuleModal(), mrOk);
    }
    ASSERT_TRUE(guard);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("20/P300 - Precios Históricos"));
    EXPECT_EQ(listed, PurchasePriceHistoryRows);
    EXPECT_EQ(newest, historyDate(kHistoryNotes));
    // With 300 notes and a limit of 255, the oldest row kept is day 300 - 255 + 1 = 46, which is
    // 16 February 2020. Days 1 to 45 fall away.
    EXPECT_EQ(oldest, historyDate(kHistoryNotes - PurchasePriceHistoryRows + 1));
    const QVariantList result = w->Link()->ResultValue.toList();
    ASSERT_EQ(result.size(), 4);
    // The order is part of the result: the price, the two line discounts, then the quantity
    // discount, as writePriceHistory stored them for day 290.
    const Currency expected[] = {C("290"), C("1"), C("2"), C("3")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(result[i].value<Currency>(), expected[i]) << i;
    w->Free();
    test::settle();

    auto *empty = static_cast<TkvPV302H *>(CreateModule(QStringLiteral("TkvPV302H")));
    // Supplier 12 exists but never bought P300, so the list is empty although both inputs are
    // valid.
    empty->SetProveedor(12);
    empty->SetProducto(QStringLiteral("P300"));
    QPointer<TkvPV302H> emptyGuard(empty);
    {
        const test::DeferredContext scope = test::NewDeferredContext();
        QTimer::singleShot(0, scope.get(), [emptyGuard] {
            // There is no cancel to fall back on here: the modal call returns because SelectRow
            // closes the window even without a row.
            if (emptyGuard)
                emptyGuard->SelectRow();
        });
        EXPECT_NE(empty->ShowModuleModal(), mrOk);
    }
    ASSERT_TRUE(emptyGuard);
    EXPECT_FALSE(empty->HasChoice());
    // An invalid value, not a list of four zeros, tells the caller that nothing was chosen.
    EXPECT_FALSE(empty->Link()->ResultValue.isValid());
    empty->Free();
}

// The supplier's history narrowed by its inputs: the lines with their amount
// in local currency; a line opens its note's card.
TEST_F(PurchaseFindWindowsTest, SupplierHistoryListsTheSuppliersLines)
{
    // A plain value is the supplier; in a list the first place is the supplier, the third the
    // product and the fourth the note number, and an empty place does not narrow the search. In
    // the last case the filter >6 applies to the amount in the note's own currency: of 10 and 5
    // only the 10 passes, shown as 20. Applied after the rate of 2, it would let both through.
    const struct {
        const char *name;
        QVariant key;
        QStringList lines; // "Numero|Linea|_ImporteDL"
    } cases[] = {
        {"supplier 12", 12, {"A000001|1|20", "A000001|2|10"}},
        {"supplier and product", QVariantList {7, QString(), QStringLiteral("P002")}, {"A000002|2|5"}},
        {"note number", QVariantList {QString(), QString(), QString(), QStringLiteral("120000")},
            {"120000|1|10", "120000|2|5"}},
        {"quoted text", QVariantList {QString(), QString(), QString(), QStringLiteral("x' OR '1'='1")}, {}},
        {"a statistic's cell, with its other filters",
            products::TPurchaseHistoryKey {.Proveedor = QStringLiteral("12"),
                .FieldFilters
                = {{QStringLiteral("AlbaranesComprasLin"), QStringLiteral("Importe"), QStringLiteral(">6")}}}
                .ToVariant(),
            {"A000001|1|20"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *w = static_cast<TkvPV002H *>(CreateModule(QStringLiteral("TkvPV002H")));
        w->Link()->KeyValue = c.key;
        w->ShowModule();
        test::settle();
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Histórico Proveedor"));
        // The report has to run before its query data is read below.
        w->StartReport(3);
        test::settle();
        QStringList out;
        TfwQuery *rows = w->Report()->Maker()->QueryData();
        // Each line is packed into one text so that a whole case is compared at once. The format
        // "0.##" leaves out empty decimals, so twenty prints as 20.
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->FieldByName(QStringLiteral("Numero"))->AsString() + u'|'
                    + rows->FieldByName(QStringLiteral("Linea"))->AsString() + u'|'
                    + FormatCurr(QStringLiteral("0.##"), rows->FieldByName(QStringLiteral("_ImporteDL"))->AsCurrency());
        out.sort();
        EXPECT_EQ(out, c.lines);
        w->Free();
        test::settle();
    }
    // The report is built on the connection without a window, which is enough to try the
    // drill-down by itself.
    TqrLineReport report(m_conn.get(), SessionContext());
    // The line's key is the note number and the line number, but only the number goes on to the
    // card. The invalid key in the next call opens nothing, so one window is recorded in total.
    report.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("A000002"), 2});
    report.DoDrillDown(nullptr, nullptr, QVariant()); // a totals line
    ASSERT_EQ(m_recorder->opened.size(), 1);
    EXPECT_EQ(std::get<0>(m_recorder->opened[0]), QStringLiteral("TkvPV302"));
    EXPECT_EQ(std::get<1>(m_recorder->opened[0]), QStringLiteral("A000002"));
}

// "Solo Totales" leaves the total lines alone in the output.
TEST_F(PurchaseFindWindowsTest, SoloTotalesPrintsTotalsOnly)
{
    reports::InstallReportEngineWindows();
    QuietPurchaseDesktop desktop;
    // The desktop is a local object, so the previous one has to be put back before the test
    // returns. An ASSERT inside the loop would return early and leave a pointer to a destroyed
    // object.
    TfwDesktop *previous = SetDesktop(&desktop);
    // Index 0 holds the full print and index 1 the one with totals only.
    QStringList outputs[2];
    for (int totalsOnly = 0; totalsOnly < 2; ++totalsOnly) {
        auto *w = static_cast<TkvPV031 *>(CreateModule(QStringLiteral("TkvPV031")));
        // Points to a file in the test's own folder that this test does not create, keeping stored
        // default views out of the output.
        w->Views()->DefaultsFile = QDir(m_dir.path()).filePath(QStringLiteral("none.xml"));
        w->FieldFilters()->Add(
            QStringLiteral("AlbaranesComprasCab"), QStringLiteral("ComProveedor"), QStringLiteral("3"));
        w->ShowModule();
        test::settle();
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Histórico Proveedores"));
        // The switch is set on the report after the window is shown, and the sheet is then rebuilt
        // so that it takes effect.
        static_cast<TqrLineReport *>(w->Report())->SetSoloTotales(totalsOnly == 1);
        w->RebuildSheet();
        const QString file = QDir(m_dir.path()).filePath(QStringLiteral("TkvPV031.txt"));
        // Both passes write to the same name. Without the removal, a second pass that wrote
        // nothing would read the first one's output.
        QFile::remove(file);
        // The answer to the file question has to be waiting before StartReport asks for it.
        boxes.answer(TfwScriptedMessages::file(file));
        w->StartReport(2);
        test::settle();
        QFile text(file);
        EXPECT_TRUE(text.open(QIODevice::ReadOnly)) << "no file written";
        QStringDecoder decode("windows-1252");
        // The text is decoded from windows-1252 and split at its line ends. Only rows with a tab
        // are kept, as those hold columns; titles and other plain lines drop out.
        for (const QString &row : QString(decode(text.readAll())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (row.contains(u'\t'))
                outputs[totalsOnly] << row;
        w->Free();
        test::settle();
    }
    SetDesktop(previous);
    // Supplier 3's notes A000003 and 120000, two lines each, and H999999's
    // one: 31 in all.
    const auto lineRows = [](const QStringList &rows) {
        // A purchase line is told by its product cell, a P and three digits between tabs. Total
        // rows have no such cell and are not counted.
        static const QRegularExpression product(QStringLiteral("\tP\\d{3}\t"));
        return rows.filter(product).size();
    };
    // Two lines each from A000003 and 120000 and one from H999999 make 5. Their amounts, 10 + 5 +
    // 10 + 5 + 1, give the 31 checked below.
    EXPECT_EQ(lineRows(outputs[0]), 5);
    EXPECT_EQ(lineRows(outputs[1]), 0);
    const QStringList totals = outputs[1].filter(QStringLiteral("TOTALES"));
    ASSERT_EQ(totals.size(), 1) << outputs[1].join(u'\n').toStdString();
    // The amount is the tenth cell. value() gives an empty text when the row is shorter, so a
    // changed layout fails the comparison without reading past the end.
    EXPECT_EQ(totals[0].split(u'\t').value(9), QStringLiteral("31"));
}

// The statistics card: this year's and last year's purchases by month; a
// supplier without purchases shows twelve months of 0.
TEST_F(PurchaseFindWindowsTest, StatisticsShowTwoYearsByMonth)
{
    // A000001 is dated on the day of the run, so the month expected to hold its amount is worked
    // out here too.
    const int month = QDate::currentDate().month();
    const struct {
        const char *name;
        QVariant key;
        Currency monthAmount;
    } cases[] = {
        {"supplier 12 at a rate of 2", 12, C("30")},
        {"supplier 7, nothing this year", 7, C("0")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *w = open<TkvPV002E>(QStringLiteral("TkvPV002E"), c.key);
        EXPECT_TRUE(w->ModuleCaption().startsWith(QStringLiteral("Estadísticas Proveedor")));
        dataset::DataSet *current = w->CurrentPurchases();
        dataset::DataSet *previous = w->PreviousPurchases();
        // One row per year, with the months as columns Mes1 to Mes12. A supplier without purchases
        // still gets its row, so the fields can be read without checking for an empty set.
        ASSERT_EQ(current->RecordCount(), 1);
        ASSERT_EQ(previous->RecordCount(), 1);
        EXPECT_EQ(current->FieldByName(QStringLiteral("Periodo"))->AsInteger(), QDate::currentDate().year());
        EXPECT_EQ(previous->FieldByName(QStringLiteral("Periodo"))->AsInteger(), QDate::currentDate().year() - 1);
        for (int m = 1; m <= 12; ++m) {
            const QString field = QStringLiteral("Mes") + QString::number(m);
            // Only the current month may hold an amount, for supplier 12 (10 + 5) x 2 = 30. The
            // other months, and the whole previous year, have to be exactly 0.
            EXPECT_EQ(current->FieldByName(field)->AsCurrency(), m == month ? c.monthAmount : Currency()) << m;
            EXPECT_EQ(previous->FieldByName(field)->AsCurrency(), Currency()) << m;
        }
        EXPECT_EQ(current->FieldByName(QStringLiteral("Total"))->AsCurrency(), c.monthAmount);
        EXPECT_EQ(current->FieldByName(QStringLiteral("Total"))->DisplayFormat(), QStringLiteral("#,###.##"));
        w->Free();
        test::settle();
    }

    // The caller's suppliers component: the card follows its supplier.
    TdcProveedores *suppliers = TfwDataComponent::Create<TdcProveedores>(
        nullptr, QStringLiteral("Proveedores"), m_conn.get(), SessionContext());
    // The component is created without an owner, so the test deletes it. The card that follows it
    // is freed first, at the end of the test.
    const std::unique_ptr<TdcProveedores> owned(suppliers);
    suppliers->SelectByPK(12);
    // The key is left empty, so the supplier can come only from the component passed in.
    auto *w = open<TkvPV002E>(QStringLiteral("TkvPV002E"), {}, suppliers);
    EXPECT_EQ(w->CurrentPurchases()->FieldByName(QStringLiteral("Total"))->AsCurrency(), C("30"));
    // Supplier 3 has notes, but none dated this year, so the total has to fall from 30 to 0. The
    // card may refresh later than the selection, hence the settle before it is read.
    suppliers->SelectByPK(3);
    test::settle();
    EXPECT_EQ(w->CurrentPurchases()->FieldByName(QStringLiteral("Total"))->AsCurrency(), Currency());
    w->Free();
}

// The invoice dialog shows what the caller preset and hands back what the
// user leaves in it on OK.
TEST_F(PurchaseFindWindowsTest, InvoiceDialogReturnsNumberAndDate)
{
    auto *w = static_cast<TkvPV302C *>(CreateModule(QStringLiteral("TkvPV302C")));
    // Both values are set before the dialog is shown, as a caller would do.
    w->SetNumeroFactura(QStringLiteral("PROV-77"));
    w->SetFechaFactura(QDate(2024, 3, 2));
    QPointer<TkvPV302C> guard(w);
    // Lives until the end of the test and so outlasts the modal call that runs the step below.
    const test::DeferredContext scope = test::NewDeferredContext();
    QTimer::singleShot(0, scope.get(), [guard] {
        if (!guard)
            return;
        EXPECT_EQ(guard->ModuleCaption(), QStringLiteral("Facturar Albarán Compras"));
        // Only the number is changed. The date then has to come back as it was preset, which shows
        // that an untouched field is returned too.
        guard->SetNumeroFactura(QStringLiteral("PROV-78"));
        // The handler is called directly with the OK button as its sender, in place of a mouse
        // click.
        guard->btnStartClick(guard->btnOk());
        // Ends the dialog if OK did not, so that a refused entry fails the test and does not block
        // it.
        if (guard && guard->Shown() && guard->ModalResult() != mrOk)
            guard->CloseWithResult(mrCancel);
    });
    EXPECT_EQ(w->ShowModuleModal(), mrOk);
    ASSERT_TRUE(guard);
    EXPECT_EQ(w->NumeroFactura(), QStringLiteral("PROV-78"));
    EXPECT_EQ(w->FechaFactura(), QDate(2024, 3, 2));
    w->Free();
}

} // namespace
} // namespace talvo::purchases
