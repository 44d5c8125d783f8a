// The entry and exit controller without its windows, answers scripted:
// numbering per series and centre, typed numbers, the printed-document
// question, the exit lines' stock check, the running sums, the line rules
// and the storage period written with the line that decided on it.
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/kvMFSEntradasSalidas.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/MasterDataBuilders.h"

#include <gtest/gtest.h>

namespace talvo::goodsstorage {
namespace {

using dataset::DataSetState;

// Answers questions from a list (then `rest`), keeping every text put.
struct ScriptedAsk {
    QStringList texts;
    QList<int> answers;
    int rest = 1;
    TfwAsk ask()
    {
        return [this](const TfwRuleNote &note) {
            texts << note.Text;
            if (note.Kind != TfwRuleKind::Question)
                return 1;
            return answers.isEmpty() ? rest : answers.takeFirst();
        };
    }
    int count(const QString &text) const { return int(texts.count(text)); }
};

class HostDouble final : public IMFSDocumentHost {
public:
    int wizards = 0;
    int focused = 0;
    bool IsActiveField(const dataset::Field *) const override { return false; }
    void FocusField(dataset::Field *) override { ++focused; }
    void RunExitWizard() override { ++wizards; }
    bool PickLot(const TMFSPickerFilter &, TMFSPickedLot &) override { return false; }
    bool PickCustomerStock(const TMFSPickerFilter &, TMFSPickedLot &) override { return false; }
    void OpenWindow(const QString &, const QVariant &, bool) override { }
    void EditText(dataset::Field *) override { }
};

class EntryExitControllerTest : public test::DataConnectionTest<EntryExitControllerTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("goods_entries_exits"));
        test::writeCompany(*s_db, {.parameters = {QStringLiteral("AlmacenCentral=Central")}});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        test::clearGoodsStorage(*s_db);
        test::writeStorageCounter(*s_db, ccMFSEntradas, 1, QStringLiteral("100"));
        test::writeStorageCounter(*s_db, ccMFSEntradas, 2, QStringLiteral("200"));
        test::writeStorageCounter(*s_db, ccMFSSalidas, 1, QStringLiteral("500"));
        test::writeStorageCounter(*s_db, ccMFSPartida, 0, QStringLiteral("7000"));
        test::writeStorageCentre(*s_db, QStringLiteral("C1"), QStringLiteral("A1"), 1);
        test::writeStorageCentre(*s_db, QStringLiteral("C2"), QStringLiteral("A2"), 2);
        for (const char *code : {"A1", "A2"})
            test::writeWarehouse(*s_db, {.code = QLatin1String(code), .name = QLatin1String(code)});
        test::writeCustomer(*s_db, {.code = 7, .name = QStringLiteral("Cliente siete")});
        test::writeCustomer(*s_db, {.code = 8, .name = QStringLiteral("Cliente ocho")});
        // Billed by the storage-time tariff of GRANEL where a test writes one.
        test::writeStorageProduct(*s_db, {.attribute = QStringLiteral("GRANEL")});
        test::writeStorageProduct(*s_db, {.code = QStringLiteral("CD"), .name = QStringLiteral("Cebolla")});
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }

    TpcEdicionMFSEntradasSalidas *controller(int kind, const QString &centre = QStringLiteral("C1"))
    {
        auto *c = new TpcEdicionMFSEntradasSalidas(m_owner.get(), m_conn.get(),
            {.Company = 1, .User = SessionContext().User, .CentroUsuario = centre, .FmtCantidad = {}});
        c->SetDocumentKind(kind);
        c->Ask = m_ask.ask();
        c->Host = &m_host;
        c->Document()->Resolver = [](const TfwRuleNotes &) { return true; };
        return c;
    }
    // A new document of customer 7, saved alone; its number.
    static QString newDocument(TpcEdicionMFSEntradasSalidas &c, int customer = 7)
    {
        c.Document()->NewDocument();
        c.Header()->Cliente->setAsInteger(customer);
        c.Header()->Post();
        return c.Header()->Numero->AsString();
    }
    static void addLine(TpcEdicionMFSEntradasSalidas &c, const char *lot, int units, int quantity,
        const char *product = "AB", const char *package = "CAJA")
    {
        TdcMFSEntradasSalidasLin &l = *c.Lines();
        l.Append();
        l.Producto->setAsString(QLatin1String(product));
        l.Almacen->setAsString(QStringLiteral("A1"));
        l.Partida->setAsString(QLatin1String(lot));
        l.Envase->setAsString(QLatin1String(package));
        l.Unidades->setAsInteger(units);
        l.Cantidad->setAsInteger(quantity);
        l.Post();
    }
    // The refusal text of `run`, empty when it went through.
    static QString refusal(const std::function<void()> &run)
    {
        try {
            run();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }
    // Stock of customer 7: lot L1 10 units of CAJA and lot L2 5 units.
    void stockTenAndFive()
    {
        test::FxStorageDocument entry;
        test::writeStorageDocument(*s_db, entry);
        test::writeStorageLine(*s_db, entry, {});
        test::writeStorageLine(*s_db, entry,
            {.line = 2, .lot = QStringLiteral("L2"), .units = QStringLiteral("5"), .quantity = QStringLiteral("50")});
    }

    ScriptedAsk m_ask;
    HostDouble m_host;
};

TEST_F(EntryExitControllerTest, NumbersPerKindSeriesAndCentre)
{
    struct Case {
        const char *name;
        int kind;
        const char *centre;
        int series;
        const char *number;
        const char *centreWarehouse;
    };
    const Case cases[] = {
        {"entry of centre C1", 0, "C1", 1, "101", "A1"},
        {"entry of centre C2", 0, "C2", 2, "201", "A2"},
        {"exit of centre C1", 1, "C1", 1, "501", "A1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *pc = controller(c.kind, QLatin1String(c.centre));
        EXPECT_EQ(pc->DefaultSeries(), c.series);
        pc->Document()->NewDocument();
        EXPECT_EQ(pc->Header()->Serie->AsInteger(), c.series);
        EXPECT_EQ(pc->Header()->Tipo->AsInteger(), c.kind);
        EXPECT_EQ(pc->DefaultWarehouse(), QLatin1String(c.centreWarehouse));
        pc->Header()->Cliente->setAsInteger(7);
        EXPECT_EQ(pc->Header()->Nombre->AsString(), QStringLiteral("Cliente siete"));
        pc->Header()->Post();
        EXPECT_EQ(pc->Header()->Numero->AsString(), QLatin1String(c.number));
        EXPECT_EQ(m_host.wizards, c.kind == 1 ? 1 : 0) << "a new exit opens the wizard";
        m_host.wizards = 0;
    }
    EXPECT_EQ(
        test::storageDocumentRows(*s_db, 0), QStringList({"101|1|C1|0|7|Cliente siete", "201|2|C2|0|7|Cliente siete"}));

    // The first line saves and numbers a new header before it; lines go
    // 10000 apart.
    auto *pc = controller(0);
    pc->Document()->NewDocument();
    pc->Header()->Cliente->setAsInteger(8);
    addLine(*pc, "L1", 2, 20);
    addLine(*pc, "L1", 3, 30);
    EXPECT_EQ(test::storageDocumentLineRows(*s_db, 0, QStringLiteral("102")),
        QStringList({"10000|AB|A1|L1|CAJA|2|20", "20000|AB|A1|L1|CAJA|3|30"}));

    // Another centre on a new header changes the series and empties the
    // number; not once a number was typed.
    pc->Document()->NewDocument();
    pc->Header()->Centro->setAsString(QStringLiteral("C2"));
    EXPECT_EQ(pc->Header()->Serie->AsInteger(), 2);
    pc->Header()->Numero->setAsString(QStringLiteral("X9"));
    EXPECT_EQ(refusal([&] { pc->Header()->Centro->setAsString(QStringLiteral("C1")); }),
        TpcEdicionMFSEntradasSalidas::SerieNumeradaText);
    pc->Header()->Cancel();

    // A header without a series is refused, naming its number.
    pc->Document()->NewDocument();
    pc->Header()->Cliente->setAsInteger(7);
    pc->Header()->Serie->setAsInteger(0);
    EXPECT_EQ(
        refusal([&] { pc->Header()->Post(); }), QStringLiteral("Serie: No puede quedarse sin rellenar. (Número: )"));
    pc->Header()->Cancel();
}

TEST_F(EntryExitControllerTest, TypedNumbersOpenOrWarn)
{
    auto *pc = controller(0);
    const QString first = newDocument(*pc);
    const QString second = newDocument(*pc, 8);
    ASSERT_EQ(second, QStringLiteral("102"));

    // Editing: an unknown number warns and keeps the document shown.
    pc->Header()->Edit();
    pc->Header()->Numero->setAsString(QStringLiteral("999"));
    EXPECT_EQ(m_ask.texts.value(0), QStringLiteral("Numero Inexistente: 999"));
    EXPECT_EQ(m_host.focused, 1);
    EXPECT_EQ(pc->Header()->State(), DataSetState::Browse);
    EXPECT_EQ(pc->Header()->Numero->AsString(), second);
    // A known one opens it.
    pc->Header()->Edit();
    pc->Header()->Numero->setAsString(first);
    EXPECT_EQ(pc->Header()->Numero->AsString(), first);
    EXPECT_EQ(pc->Header()->Cliente->AsInteger(), 7);

    // On a new header an existing number opens that document, a free one
    // stays the new document's number.
    pc->Document()->NewDocument();
    pc->Header()->Numero->setAsString(second);
    EXPECT_EQ(pc->Header()->State(), DataSetState::Browse);
    EXPECT_EQ(pc->Header()->Cliente->AsInteger(), 8);
    pc->Document()->NewDocument();
    pc->Header()->Cliente->setAsInteger(7);
    pc->Header()->Numero->setAsString(QStringLiteral("E77"));
    pc->Header()->Post();
    EXPECT_EQ(test::storageDocumentRows(*s_db, 0).size(), 3);
    EXPECT_EQ(pc->Header()->Numero->AsString(), QStringLiteral("E77"));

    // A bare key opens an entry by its number; "Ir a" keeps to the kind.
    auto *exits = controller(1);
    exits->OpenDocument(first);
    EXPECT_EQ(exits->Header()->Numero->AsString(), first);
    exits->OpenDocument(QVariantList {1, first});
    EXPECT_TRUE(exits->Header()->IsEmpty());
}

TEST_F(EntryExitControllerTest, PrintedDocumentAsksOnce)
{
    struct Case {
        const char *name;
        int answer;
        int state; // stored afterwards
    };
    const Case cases[] = {{"yes edits it again", 1, 0}, {"no leaves it", 0, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::clearGoodsStorage(*s_db);
        test::writeStorageProduct(*s_db, {});
        auto *pc = controller(0);
        const QString number = newDocument(*pc);
        addLine(*pc, "L1", 2, 20);
        test::setStorageDocumentState(*s_db, 0, number, 1);
        pc->OpenDocument(number);
        m_ask = {};
        m_ask.rest = c.answer;
        if (c.answer == 1) {
            pc->Lines()->Edit();
            pc->Lines()->Unidades->setAsInteger(3);
            pc->Lines()->Post();
        } else {
            EXPECT_THROW(pc->Lines()->Edit(), EAbort);
        }
        EXPECT_EQ(m_ask.count(TpcEdicionMFSEntradasSalidas::ImpresoText), 1);
        const QString stored = test::storageDocumentRows(*s_db, 0).value(0);
        EXPECT_EQ(stored.section(QLatin1Char('|'), 3, 3).toInt(), c.state);
        EXPECT_EQ(test::storageDocumentLineRows(*s_db, 0, number).value(0).section(QLatin1Char('|'), 5, 5),
            c.answer == 1 ? QStringLiteral("3") : QStringLiteral("2"));
        if (pc->Lines()->IsEditing())
            pc->Lines()->Cancel();
    }
}

TEST_F(EntryExitControllerTest, ExitLinesTakeNoMoreUnitsThanTheLotHolds)
{
    stockTenAndFive();
    auto *pc = controller(1);
    const QString number = newDocument(*pc);
    const QString insufficient = QStringLiteral("Stock Insuficiente para la Salida del Producto: AB");

    // One unit more than in stock is refused and the line stays in edit;
    // exactly the stock is taken.
    EXPECT_EQ(refusal([&] { addLine(*pc, "L1", 11, 110); }), insufficient);
    EXPECT_EQ(pc->Lines()->State(), DataSetState::Insert);
    pc->Lines()->Unidades->setAsInteger(10);
    pc->Lines()->Post();
    // Only units are checked: a quantity above the stock passes.
    EXPECT_EQ(refusal([&] { addLine(*pc, "L1", 1, 1); }), insufficient);
    pc->Lines()->Cancel();

    // Editing the exit of 10 counts its own units back; a changed lot is
    // checked in full.
    pc->OpenDocument(QVariantList {1, number});
    pc->Lines()->First();
    pc->Lines()->Edit();
    pc->Lines()->Cantidad->setAsInteger(99);
    pc->Lines()->Post();
    pc->Lines()->Edit();
    pc->Lines()->Partida->setAsString(QStringLiteral("L2"));
    EXPECT_EQ(refusal([&] { pc->Lines()->Post(); }), insufficient);
    pc->Lines()->Unidades->setAsInteger(5);
    pc->Lines()->Post();
    EXPECT_EQ(test::storageDocumentLineRows(*s_db, 1, number), QStringList({"10000|AB|A1|L2|CAJA|5|99"}));
    EXPECT_EQ(test::storageLotStock(*s_db, 7, QStringLiteral("AB"), QStringLiteral("L2")), QStringLiteral("0"));

    // Without a package every package of the lot counts.
    addLine(*pc, "L1", 10, 100, "AB", "");
    EXPECT_EQ(refusal([&] { addLine(*pc, "L1", 1, 1, "AB", ""); }), insufficient);
    pc->Lines()->Cancel();
    // Entries check nothing.
    auto *entries = controller(0);
    newDocument(*entries);
    addLine(*entries, "L9", 50, 500);
}

TEST_F(EntryExitControllerTest, SumsFollowPostsAndDeletes)
{
    auto *pc = controller(0);
    newDocument(*pc);
    addLine(*pc, "L1", 3, 30);
    addLine(*pc, "L1", 4, 40);
    addLine(*pc, "L1", 5, 50);
    EXPECT_EQ(pc->SumaUnidades(), Currency::fromInt(12));
    pc->Lines()->First();
    pc->Lines()->Edit();
    pc->Lines()->Unidades->setAsInteger(6);
    pc->Lines()->Post();
    EXPECT_EQ(pc->SumaUnidades(), Currency::fromInt(15));
    EXPECT_EQ(pc->SumaCantidad(), Currency::fromInt(120));
    pc->Lines()->Next();
    pc->Lines()->Delete();
    EXPECT_EQ(pc->SumaUnidades(), Currency::fromInt(11));
    EXPECT_EQ(pc->SumaCantidad(), Currency::fromInt(80));
    pc->ReopenLines();
    EXPECT_EQ(pc->SumaUnidades(), Currency::fromInt(11));
    while (!pc->Lines()->IsEmpty())
        pc->Lines()->Delete();
    EXPECT_EQ(pc->SumaUnidades(), Currency());
    EXPECT_EQ(pc->SumaCantidad(), Currency());
}

TEST_F(EntryExitControllerTest, LineRules)
{
    auto *pc = controller(0);
    newDocument(*pc);
    TdcMFSEntradasSalidasLin &l = *pc->Lines();
    l.Append();
    EXPECT_EQ(l.Almacen->AsString(), QStringLiteral("A1")) << "the centre's warehouse";
    l.Producto->setAsString(QStringLiteral("AB"));
    EXPECT_EQ(l.Descripcion->AsString(), QStringLiteral("Aceituna"));
    l.Unidades->setAsInteger(2);
    l.Cantidad->setAsInteger(20);
    // Another package keeps the amounts; another product empties them.
    l.Envase->setAsString(QStringLiteral("SACO"));
    EXPECT_EQ(l.Unidades->AsInteger(), 2);
    l.Producto->setAsString(QStringLiteral("CD"));
    EXPECT_EQ(l.Descripcion->AsString(), QStringLiteral("Cebolla"));
    EXPECT_EQ(l.Unidades->AsInteger(), 0);
    EXPECT_EQ(l.Cantidad->AsInteger(), 0);
    EXPECT_EQ(refusal([&] { l.Unidades->setAsInteger(-1); }), TpcEdicionMFSEntradasSalidas::NegativosText);
    EXPECT_FALSE(refusal([&] { l.Producto->setAsString(QStringLiteral("ZZ")); }).isEmpty());
    EXPECT_EQ(l.Producto->AsString(), QStringLiteral("CD"));

    // Units and quantity 0 each ask; Cancel keeps the line in edit.
    l.Almacen->setAsString(QStringLiteral("A2"));
    l.Partida->setAsString(QStringLiteral("P1"));
    m_ask = {};
    m_ask.answers = {1, 0};
    EXPECT_THROW(l.Post(), EAbort);
    EXPECT_EQ(m_ask.texts, QStringList({"Unidades: es 0", "Cantidad: es 0"}));
    EXPECT_EQ(l.State(), DataSetState::Insert);
    m_ask.rest = 1;
    l.Post();
    // The next line takes the last warehouse and lot.
    l.Append();
    EXPECT_EQ(l.Almacen->AsString(), QStringLiteral("A2"));
    EXPECT_EQ(l.Partida->AsString(), QStringLiteral("P1"));
    // The automatic lot asks before replacing one.
    m_ask = {};
    m_ask.rest = 0;
    pc->AssignLot();
    EXPECT_EQ(l.Partida->AsString(), QStringLiteral("P1"));
    m_ask.rest = 1;
    pc->AssignLot();
    EXPECT_EQ(m_ask.texts, QStringList(2, TpcEdicionMFSEntradasSalidas::CambioPartidaText));
    EXPECT_EQ(l.Partida->AsString(), QStringLiteral("7001"));
    // A line without a product asks nothing.
    l.Producto->Clear();
    m_ask = {};
    l.Post();
    EXPECT_TRUE(m_ask.texts.isEmpty());
}

// The storage period an exit line's check decides on is written with the
// line, in its transaction: a line refused after the question, or a
// question answered No, leaves none, and the next post asks again.
TEST_F(EntryExitControllerTest, StoragePeriodGoesWithItsLine)
{
    test::writeStorageTariff(*s_db, {.price = QStringLiteral("0.01"), .grace = 0});
    stockTenAndFive();
    auto *pc = controller(1);
    const QString number = newDocument(*pc);
    const auto asked = [this] {
        int n = 0;
        for (const QString &text : std::as_const(m_ask.texts))
            n += text.endsWith(QStringLiteral("¿Desea Facturar la Permanencia?")) ? 1 : 0;
        return n;
    };

    // Units without quantity: asked, then refused by the table's row check.
    m_ask.rest = 1;
    EXPECT_EQ(refusal([&] { addLine(*pc, "L1", 4, 0); }), QStringLiteral("Unidades: Valor Incorrecto (Producto: AB)"));
    EXPECT_EQ(asked(), 1);
    EXPECT_TRUE(test::storagePeriodRows(*s_db).isEmpty());
    // Corrected, it asks again and the period goes with the line.
    pc->Lines()->Cantidad->setAsInteger(40);
    pc->Lines()->Post();
    EXPECT_EQ(asked(), 2);
    const QStringList periods = test::storagePeriodRows(*s_db);
    ASSERT_EQ(periods.size(), 1);
    EXPECT_TRUE(periods.first().startsWith(QStringLiteral("7|Central|AB|L1|CAJA|2026-03-02|")))
        << periods.first().toStdString();
    EXPECT_EQ(periods.first().section(u'|', -1), number);

    // Answered No: the line is stored without a period.
    m_ask.rest = 0;
    addLine(*pc, "L2", 5, 50);
    EXPECT_EQ(asked(), 3);
    EXPECT_EQ(test::storagePeriodRows(*s_db).size(), 1);
    EXPECT_EQ(test::storageDocumentLineRows(*s_db, 1, number).size(), 2);
}

} // namespace
} // namespace talvo::goodsstorage
