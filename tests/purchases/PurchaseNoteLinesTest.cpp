// The line rules of the purchase delivery-note controller: product entry by
// barcode and weight code, tariff prices on a quantity change, units,
// packages, VAT by regime and freight; then the life cycle: numbering, the
// checks before a post, quality analysis, the linked product, inserted
// lines and the running total.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/MasterDataServices.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/purchases/PurchaseNoteSupport.h"
#include "tests/support/AreaServiceScope.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases::notetest {
namespace {

using dataset::DataSetState;
using testsupport::C;

// Beyond the shared master data: P-CAJA bought in boxes it has no measure
// for; P-ENV in packs of 12; the weight product 12345; the traceable P-LOTE;
// the variant product P-VAR (one dimension, value "ROJO"); P-ENL linked to
// P002.
const char *const kLineProducts
    = "INSERT INTO Productos (Empresa, Codigo, Nombre, GrupoContable, TipoIVA, TCCosteEstandard, UltimoCoste,"
      " DimVariantes, CantPorEnvase, UnidadMedidaCompra, Trazabilidad, EnlazarCon, CodBarras) VALUES"
      " (1, 'P-CAJA', 'Caja', 'MERC', 'GENERAL', 1, 1, 0, 0, 'CAJA', 0, NULL, NULL),"
      " (1, 'P-ENV', 'Envasado', 'MERC', 'GENERAL', 1, 1, 0, 12, NULL, 0, NULL, NULL),"
      " (1, '12345', 'A peso', 'MERC', 'GENERAL', 3, 3, 0, 0, NULL, 0, NULL, NULL),"
      " (1, 'P-LOTE', 'Con lote', 'MERC', 'GENERAL', 2, 2, 0, 0, NULL, 1, NULL, NULL),"
      " (1, 'P-VAR', 'Variantes', 'MERC', 'GENERAL', 2, 2, 1, 0, NULL, 0, NULL, NULL),"
      " (1, 'P-ENL', 'Enlazado', 'MERC', 'GENERAL', 2, 2, 0, 0, NULL, 0, 'P002', NULL),"
      " (1, 'P-EAN', 'Con codigo', 'MERC', 'GENERAL', 2, 2, 0, 0, NULL, 0, NULL, '8412345678905')";

// One database serves the suite, while a fresh fixture object, with its own scripted messages and
// fake card, serves each test. A test stores a note through openNote or newLine, sets fields on
// the controller's line dataset, and checks both the fields and the rows read back from the
// database. Questions are answered from a script, so an answer must be queued before the step that
// asks it.
class PurchaseNoteLinesTest : public test::DataConnectionTest<PurchaseNoteLinesTest> {
protected:
    // The shared master data and the products of these tests go in as one script. The semicolon
    // between them is needed because the two texts are separate SQL statements.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("pu_note_lines"),
            QString::fromUtf8(kNoteMasterData) + QStringLiteral(";") + QString::fromUtf8(kLineProducts));
    }

    void SetUp() override
    {
        test::DataConnectionTest<PurchaseNoteLinesTest>::SetUp();
        // Lines go before their headers. Counters are emptied as well, which lets the lot test
        // prove that no counter other than 23 was touched. Productos is not in this list, so a
        // test that changes a product's pricing has to put it back itself.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesComprasLin; DELETE FROM AlbaranesComprasCab;"
                                  " DELETE FROM Contadores; DELETE FROM Movimientos; DELETE FROM ProductosStocks;"
                                  " DELETE FROM ProductosProveedores; DELETE FROM DocumentosComprasLin;"
                                  " DELETE FROM DocumentosComprasCab"));
    }

    // The stored note C1 of supplier 1 (regime `regime`) with `lines` lines
    // numbered 10000 apart, opened.
    TpcEdicionAlbaranesCompras *openNote(
        int regime = 0, const QList<int> &lines = {}, const TPurchaseNoteEnvironment &env = NoteEnvironment())
    {
        // The number is fixed at C1, so a test that calls this in a loop works on the same note
        // number every time.
        test::FxPurchaseHeader h;
        h.numero = QStringLiteral("C1");
        QList<test::FxPurchaseLine> rows;
        for (int linea : lines) {
            test::FxPurchaseLine l;
            l.linea = linea;
            rows << l;
        }
        test::writePurchaseDocument(*s_db, h, rows);
        // Neither UPDATE has a WHERE, so both apply to whatever notes are stored. They have to run
        // before OpenDocument, which is to see these values. The supplier discount of 0 keeps the
        // expected amounts simple: a line of 100 at 7.5 less 5% is 712.5, with nothing more taken
        // off. Stored lines get type GENERAL whatever the regime.
        s_db->exec(
            QStringLiteral("UPDATE AlbaranesComprasCab SET Serie = 1, Almacen = 'Central', DtoProveedor = 0,"
                           " Centro = 'CENTRAL', FormaPago = 'CONTADO', GrupoContable = 'NAC', FrarProveedor = 1,"
                           " RegimenIVA = ")
            + QString::number(regime)
            + QStringLiteral("; UPDATE AlbaranesComprasLin SET TipoIVA = 'GENERAL', GrupoContable = 'MERC'"));
        auto *c = new TpcEdicionAlbaranesCompras(m_owner.get(), m_conn.get(), env);
        // The card and the ask are connected before the document is opened, so they are in place
        // for whatever opening or a later step calls on them.
        c->Card = &card;
        c->Ask = WindowAsk();
        c->OpenDocument(QStringLiteral("C1"));
        return c;
    }

    // Opens C1 without lines and leaves a new line in insert state. Nothing of that line reaches
    // the table until it is posted, so Cancel is enough to drop it at the end of a case.
    TpcEdicionAlbaranesCompras *newLine(int regime = 0, const TPurchaseNoteEnvironment &env = NoteEnvironment())
    {
        TpcEdicionAlbaranesCompras *c = openNote(regime, {}, env);
        c->Lin->Append();
        return c;
    }

    // Turns the outcome of a step into text that can be compared: empty when it succeeds, "abort"
    // for a silent stop, otherwise the message of the exception. EAbort has its own handler in
    // front of the general one, so a silent stop is never mistaken for an error with a message.
    static QString errorOf(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const EAbort &) {
            return QStringLiteral("abort");
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    int countOf(const QString &sql) { return CountOf(*s_db, sql); }

    // Holds the queued answers and records the texts and option requests shown. The record grows
    // during a test, so loops that count questions clear it at the start of each turn.
    TfwScriptedMessages messages;
    // Stands in for the note's window and records what the controller asks of it, such as
    // refreshes and moves to the first column.
    FakeNoteCard card;
};

// ---- entry and pricing

TEST_F(PurchaseNoteLinesTest, ScannerPrefixAndEanCodesFillTheProduct)
{
    // The reader's lead character is a setting, so the test sets its own instead of relying on the
    // default environment.
    TPurchaseNoteEnvironment env = NoteEnvironment();
    env.Settings.TPVCharLectorOptico = QStringLiteral("#");
    struct Case {
        const char *typed;
        const char *product; // nullptr: refused
    };
    const Case cases[] = {
        {"#8412345678905", "P-EAN"}, // the reader's lead character
        {"8412345678905", "P-EAN"}, // a valid EAN without it
        {"P001", "P001"}, // a code as typed
    };
    for (const Case &k : cases) {
        TpcEdicionAlbaranesCompras *c = newLine(0, env);
        // The text goes in through setText, as typed input. For "#8412345678905" the lead
        // character is dropped and the rest matches the CodBarras of P-EAN, so the field ends up
        // with the product code and not the barcode.
        c->Lin->Producto->setText(QString::fromLatin1(k.typed));
        EXPECT_EQ(c->Lin->Producto->AsString(), QString::fromLatin1(k.product)) << k.typed;
        c->Lin->Cancel();
    }
    TpcEdicionAlbaranesCompras *c = newLine(0, env);
    // With the lead character the rest is looked up as a barcode. No product has 999, and the
    // message quotes the code without the "#".
    EXPECT_EQ(errorOf([c] { c->Lin->Producto->setText(QStringLiteral("#999")); }),
        QStringLiteral("No existe ningun Producto con el Código de Barras: 999"));
}

TEST_F(PurchaseNoteLinesTest, WeightBarcodePostsTheWeighedLineAndAppendsANewOne)
{
    TPurchaseNoteEnvironment env = NoteEnvironment();
    // These lengths split 2112345012506 into prefix 21, product 12345, weight 01250 and the EAN
    // check digit 6. Three decimals turn 01250 into 1.250, the quantity expected below.
    env.Settings.EANPesoDigitosPrefijo = QStringLiteral("21");
    env.Settings.EANPesoCodigoLong = 5;
    env.Settings.EANPesoPesoLong = 5;
    env.Settings.EANPesoPesoPosDecimales = 3;
    TpcEdicionAlbaranesCompras *c = newLine(0, env);
    // The abort comes after the work is done: by then the weighed line is stored and the next one
    // is open. It ends the entry in the field, whose line is no longer the one being typed.
    EXPECT_THROW(c->Lin->Producto->setText(QStringLiteral("2112345012506")), EAbort) << "the entry ends silently";
    EXPECT_EQ(c->Lin->State(), DataSetState::Insert) << "a new line is appended";
    // The query sees one row, because the appended line is not stored yet. The whole barcode is
    // kept in CodEAN next to the product taken from it.
    EXPECT_EQ(testsupport::QueryRows(
                  s_db->connection(), QStringLiteral("SELECT Producto, Cantidad, CodEAN FROM AlbaranesComprasLin")),
        QStringList {QStringLiteral("12345|1.25|2112345012506")});
    // The card gets exactly one request to select its first column, with the argument false.
    EXPECT_EQ(card.firstColumnSelections, QList<bool> {false});
}

TEST_F(PurchaseNoteLinesTest, QuantityChangeKeepsThePriceOfASingleTariffRow)
{
    // The tariff is stored before the line is opened, so that entering the product finds it.
    test::writeSupplierTariff(*s_db, {.precio = QStringLiteral("8"), .dto1 = QStringLiteral("5")});
    TpcEdicionAlbaranesCompras *c = newLine();
    c->Lin->Producto->setAsString(QStringLiteral("P001"));
    EXPECT_EQ(c->Lin->PrecioCompra->AsCurrency(), C("8"));
    EXPECT_EQ(c->Lin->DtoLinea1->AsCurrency(), C("5"));
    // A price typed by hand replaces the 8 of the tariff. If the quantity change read the single
    // tariff row again, the price would go back to 8 and the amount would be 100 x 8 less 5%, that
    // is 760, instead of 750 less 5%, that is 712.5.
    c->Lin->PrecioCompra->setAsCurrency(C("7.5"));
    c->Lin->Cantidad->setAsCurrency(C("100"));
    EXPECT_EQ(c->Lin->PrecioCompra->AsCurrency(), C("7.5"));
    EXPECT_EQ(c->Lin->Importe->AsCurrency(), C("712.5"));
}

TEST_F(PurchaseNoteLinesTest, PurchaseUnitWithoutMeasureIsRefused)
{
    TpcEdicionAlbaranesCompras *c = newLine();
    // P-CAJA is bought in CAJA, and without a measure for it there is no way to tell how many
    // units a box holds. The refusal also leaves the product field empty, so the line does not
    // keep a half-entered product.
    EXPECT_FALSE(errorOf([c] { c->Lin->Producto->setAsString(QStringLiteral("P-CAJA")); }).isEmpty());
    EXPECT_TRUE(c->Lin->Producto->AsString().isEmpty());
    s_db->exec(
        QStringLiteral("INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad, CantPorEnvase)"
                       " VALUES (1, 'P-CAJA', 'CAJA', 6, 6)"));
    // The same line accepts the product once the measure exists, which shows that the earlier
    // refusal left it usable. The box of 6 becomes the quantity per unit of measure.
    c->Lin->Producto->setAsString(QStringLiteral("P-CAJA"));
    EXPECT_EQ(c->Lin->UnidadMedida->AsString(), QStringLiteral("CAJA"));
    EXPECT_EQ(c->Lin->CantPorUnidadMedida->AsCurrency(), C("6"));
}

TEST_F(PurchaseNoteLinesTest, PackagesUnitsAndQuantitiesFollowEachOther)
{
    // Expected quantities are texts turned into Currency, so they compare exactly. The packs are a
    // floating-point field and are compared as doubles.
    struct Case {
        const char *name;
        const char *product;
        std::function<void(TdcAlbaranesComprasLin &)> step;
        const char *unidades, *cantidad, *aFacturar;
        double envases;
    };
    // With 12 to a pack, 3 packs give 36 units and 24 units give 2 packs. P001 shows the case with
    // no pack size to convert by: 10 units leave the 2 typed packs alone. In all three cases the
    // quantity and the quantity to invoice follow the units.
    const Case cases[] = {
        {"3 packs of 12", "P-ENV", [](TdcAlbaranesComprasLin &l) { l.Envases->setAsFloat(3); }, "36", "36", "36", 3},
        {"no pack size keeps the packs", "P001",
            [](TdcAlbaranesComprasLin &l) {
                l.Envases->setAsFloat(2);
                l.Unidades->setAsCurrency(C("10"));
            },
            "10", "10", "10", 2},
        {"units give packs", "P-ENV", [](TdcAlbaranesComprasLin &l) { l.Unidades->setAsCurrency(C("24")); }, "24", "24",
            "24", 2},
    };
    for (const Case &k : cases) {
        TpcEdicionAlbaranesCompras *c = newLine();
        c->Lin->Producto->setAsString(QString::fromLatin1(k.product));
        k.step(*c->Lin);
        EXPECT_EQ(c->Lin->Unidades->AsCurrency(), C(k.unidades)) << k.name;
        EXPECT_EQ(c->Lin->Cantidad->AsCurrency(), C(k.cantidad)) << k.name;
        EXPECT_EQ(c->Lin->CantAFacturar->AsCurrency(), C(k.aFacturar)) << k.name;
        EXPECT_DOUBLE_EQ(c->Lin->Envases->AsFloat(), k.envases) << k.name;
        c->Lin->Cancel();
    }
}

TEST_F(PurchaseNoteLinesTest, VatTypeAndSurchargeFollowTheRegime)
{
    struct Case {
        int regime;
        const char *tipo, *iva, *re;
    };
    // Regimes 0 and 1 both take the 21% of GENERAL, and 1 adds the 5.2% surcharge. Regimes 2, 4
    // and 6 leave the type empty and both rates at 0, although the product itself has type
    // GENERAL.
    const Case cases[] = {{0, "GENERAL", "21", "0"}, {1, "GENERAL", "21", "5.2"}, {2, "", "0", "0"}, {4, "", "0", "0"},
        {6, "", "0", "0"}};
    for (const Case &k : cases) {
        // The regime belongs to the note's header, so each case needs its own note and not just
        // another line.
        TpcEdicionAlbaranesCompras *c = newLine(k.regime);
        c->Lin->Producto->setAsString(QStringLiteral("P001"));
        EXPECT_EQ(c->Lin->TipoIVA->AsString(), QString::fromLatin1(k.tipo)) << k.regime;
        EXPECT_EQ(c->Lin->IVA->AsCurrency(), C(k.iva)) << k.regime;
        EXPECT_EQ(c->Lin->RE->AsCurrency(), C(k.re)) << k.regime;
        c->Lin->Cancel();
    }
}

TEST_F(PurchaseNoteLinesTest, FreightCostGivesThePricePerUnit)
{
    TpcEdicionAlbaranesCompras *c = newLine();
    c->Lin->Producto->setAsString(QStringLiteral("P001"));
    // A price is set first so that the next step can show it is kept: with quantity 0 there is
    // nothing to divide the cost by.
    c->Lin->PrecioPortes->setAsFloat(1);
    c->Lin->CostePortes->setAsCurrency(C("10")); // on quantity 0: price kept
    EXPECT_DOUBLE_EQ(c->Lin->PrecioPortes->AsFloat(), 1);
    c->Lin->Cantidad->setAsCurrency(C("4"));
    // The cost is entered again now that there is a quantity, and 10 / 4 gives 2.5 per unit. The
    // cost must still be 10 afterwards, so the new price does not write a different cost back.
    c->Lin->CostePortes->setAsCurrency(C("10"));
    EXPECT_DOUBLE_EQ(c->Lin->PrecioPortes->AsFloat(), 2.5);
    EXPECT_EQ(c->Lin->CostePortes->AsCurrency(), C("10"));
}

TEST_F(PurchaseNoteLinesTest, VariantSelectorOnAMiddleLineOnlyWarns)
{
    TpcEdicionAlbaranesCompras *c = openNote(0, {10000, 20000});
    // The variant product is written straight into the table, past the controller's entry rules,
    // so the controller has to reload before it sees it.
    s_db->exec(QStringLiteral("UPDATE AlbaranesComprasLin SET Producto = 'P-VAR', DimVariantes = 1"));
    c->Refresh();
    // The first of two stored lines is neither new nor the last, which is the position where
    // choosing variants is turned down. The line stays in browse state, so the warning comes
    // without starting an edit.
    c->Lin->First();
    c->SelectVariants();
    EXPECT_EQ(messages.texts(),
        QStringList {
            QStringLiteral("Solo es posible seleccionar Variantes si la línea es nueva o es la última de la lista")});
    EXPECT_EQ(c->Lin->State(), DataSetState::Browse);
}

TEST_F(PurchaseNoteLinesTest, ProductWithPendingOrdersOffersTheReceivingWindow)
{
    test::FxPurchaseHeader order;
    order.kind = test::FxPurchaseKind::Order;
    order.numero = QStringLiteral("P-1");
    // The order on file is what makes entering its product on a note open the receiving window.
    test::writePurchaseDocument(*s_db, order, {test::FxPurchaseLine {}});
    struct Case {
        const char *name;
        QVariant answer; // what the window gives back
        bool appendedAgain;
    };
    // An empty QVariant stands for a window closed without OK, and the note's number for an
    // accepted one. On a closed window the user goes on with the line being typed; on an accepted
    // one no line is left open.
    const Case cases[] = {{"closed without OK", QVariant(), true}, {"accepted", QVariant(QStringLiteral("C1")), false}};
    for (const Case &k : cases) {
        QList<QVariant> keys;
        const QVariant answer = k.answer;
        // The replaced opener plays the window: it notes the key when the expected window is
        // opened modally and returns the answer of the case.
        const TfwModuleWindowOpener previous
            = SetModuleWindowOpener([&keys, answer](const QString &name, const QVariant &key, bool modal) {
                  if (name == QLatin1String("TkvPV302P") && modal)
                      keys << key;
                  return answer;
              });
        TpcEdicionAlbaranesCompras *c = openNote(0, {10000});
        c->Lin->Append();
        // The number is read before the product is entered, because the line may be dropped and
        // appended again. The new one must get the same number, leaving no gap.
        const int linea = c->Lin->Linea->AsInteger();
        const QString error = errorOf([c] { c->Lin->Producto->setAsString(QStringLiteral("P001")); });
        // The earlier opener is put back before the assertions. The lambda refers to the local
        // list of keys, and a failed ASSERT leaves the test at once, which would leave an opener
        // pointing at a list that no longer exists.
        SetModuleWindowOpener(previous);
        ASSERT_EQ(keys.size(), 1) << k.name;
        EXPECT_EQ(keys.first().toList(),
            (QVariantList {QStringLiteral("C1"), 1, QStringLiteral("Central"), QStringLiteral("P001")}))
            << k.name;
        EXPECT_EQ(card.refreshes > 0, true) << k.name;
        EXPECT_EQ(error, QStringLiteral("abort")) << k.name << ": the typing ends";
        if (k.appendedAgain) {
            EXPECT_EQ(c->Lin->State(), DataSetState::Insert) << k.name;
            EXPECT_EQ(c->Lin->Linea->AsInteger(), linea) << k.name;
            EXPECT_EQ(c->Lin->Producto->AsString(), QStringLiteral("P001")) << k.name;
            c->Lin->Cancel();
        } else {
            EXPECT_EQ(c->Lin->State(), DataSetState::Browse) << k.name;
        }
    }
}

// ---- life cycle

TEST_F(PurchaseNoteLinesTest, FirstLineNumbersTheNote)
{
    // The note is built by hand here because openNote gives one that is already stored and
    // numbered, while this test needs a header still being entered.
    auto *c = new TpcEdicionAlbaranesCompras(m_owner.get(), m_conn.get(), NoteEnvironment());
    c->Card = &card;
    c->Ask = WindowAsk();
    c->Cab->OpenAndAppend();
    c->Cab->Fecha->setAsDateTime(QDateTime(QDate(2024, 3, 1), QTime()));
    c->Cab->ComProveedor->setAsInteger(1);
    // Appending the first line posts the pending header, which gives it its number. A line is
    // stored under the number of its note, so the header has to come first.
    c->Lin->Append();
    EXPECT_EQ(c->Cab->State(), DataSetState::Browse);
    EXPECT_FALSE(c->Cab->Numero->AsString().isEmpty());
    EXPECT_EQ(c->Lin->Linea->AsInteger(), 10000);
    // The new line starts with defaults without any product. The discount of 5 shows here because
    // this note did not go through openNote, which sets it to 0.
    EXPECT_EQ(c->Lin->Almacen->AsString(), QStringLiteral("Central"));
    EXPECT_EQ(c->Lin->TipoIVA->AsString(), QStringLiteral("GENERAL"));
    EXPECT_EQ(c->Lin->DtoProveedor->AsCurrency(), C("5"));
}

TEST_F(PurchaseNoteLinesTest, ChecksBeforePosting)
{
    const QString required = QStringLiteral("No puede quedarse sin rellenar.");
    struct Case {
        const char *name;
        int regime;
        std::function<void(TdcAlbaranesComprasLin &)> fill;
        const char *refusedField; // nullptr: posts
    };
    // The lot and expiry checks of a traceable product apply once there is a quantity, and the lot
    // is checked first: with both empty, the error names NumeroSerie. On a line without product,
    // the VAT type and the group are required when it has a price, so a line of plain text may go
    // without them.
    const Case cases[] = {
        {"traceable without quantity", 0,
            [](TdcAlbaranesComprasLin &l) {
                l.Producto->setAsString("P-LOTE");
                l.PrecioCompra->setAsCurrency(Currency());
            },
            nullptr},
        {"traceable without lot", 0,
            [](TdcAlbaranesComprasLin &l) {
                l.Producto->setAsString("P-LOTE");
                l.Cantidad->setAsCurrency(C("2"));
            },
            "NumeroSerie"},
        {"traceable without expiry", 0,
            [](TdcAlbaranesComprasLin &l) {
                l.Producto->setAsString("P-LOTE");
                l.Cantidad->setAsCurrency(C("2"));
                l.NumeroSerie->setAsString("L1");
            },
            "FechaCaducidad"},
        {"traceable with lot and expiry", 0,
            [](TdcAlbaranesComprasLin &l) {
                l.Producto->setAsString("P-LOTE");
                l.Cantidad->setAsCurrency(C("2"));
                l.NumeroSerie->setAsString("L1");
                l.FechaCaducidad->setAsDateTime(QDateTime(QDate(2025, 1, 1), QTime()));
            },
            nullptr},
        {"free line without price", 0,
            [](TdcAlbaranesComprasLin &l) {
                l.Descripcion->setAsString("Texto");
                // A new line already comes with a VAT type, so it has to be cleared to test an
                // empty one. The line still posts because it has no price.
                l.TipoIVA->setAsString(QString());
                l.GrupoContable->setAsString(QString());
            },
            nullptr},
        {"priced free line without VAT type", 0,
            [](TdcAlbaranesComprasLin &l) {
                l.Descripcion->setAsString("Portes");
                l.Cantidad->setAsCurrency(C("1"));
                l.PrecioCompra->setAsCurrency(C("5"));
                l.TipoIVA->setAsString(QString());
            },
            "TipoIVA"},
        {"priced free line without VAT type, exempt", 2,
            [](TdcAlbaranesComprasLin &l) {
                l.Descripcion->setAsString("Portes");
                l.Cantidad->setAsCurrency(C("1"));
                l.PrecioCompra->setAsCurrency(C("5"));
            },
            nullptr},
        {"priced free line under regime 6 needs a type", 6,
            [](TdcAlbaranesComprasLin &l) {
                // Regimes 2 and 6 both empty the type when a product is entered, yet they differ
                // here: a priced line without product posts under 2 and is refused under 6 when
                // its type is empty.
                l.Descripcion->setAsString("Portes");
                l.Cantidad->setAsCurrency(C("1"));
                l.PrecioCompra->setAsCurrency(C("5"));
                l.TipoIVA->setAsString(QString());
            },
            "TipoIVA"},
        {"priced free line without group", 0,
            [](TdcAlbaranesComprasLin &l) {
                l.Descripcion->setAsString("Portes");
                l.Cantidad->setAsCurrency(C("1"));
                l.PrecioCompra->setAsCurrency(C("5"));
                l.GrupoContable->setAsString(QString());
            },
            "GrupoContable"},
    };
    for (const Case &k : cases) {
        TpcEdicionAlbaranesCompras *c = newLine(k.regime);
        k.fill(*c->Lin);
        const QString error = errorOf([c] { c->Lin->Post(); });
        if (k.refusedField) {
            // The message starts with the label of the field and not with its name, so the label
            // is read from the dataset.
            const QString label = c->Lin->DataSet()->FieldByName(QString::fromLatin1(k.refusedField))->DisplayName();
            EXPECT_TRUE(error.startsWith(label + QStringLiteral(": ") + required))
                << k.name << ": " << error.toStdString();
            // A refused post leaves the line open for correction, so it has to be cancelled before
            // the next case opens its note.
            EXPECT_NE(c->Lin->State(), DataSetState::Browse) << k.name;
            c->Lin->Cancel();
        } else {
            EXPECT_EQ(error, QString()) << k.name;
        }
    }
}

TEST_F(PurchaseNoteLinesTest, VariantProductsNeedAnExistingVariant)
{
    struct Case {
        const char *attribute;
        const char *text;
    };
    // An empty attribute and a value the product does not have are refused with different
    // messages: the first asks the user to fill one in, the second names the value that was not
    // found.
    const Case cases[] = {
        {"",
            "P-VAR es un producto con variantes. Debe rellenar algún atributo o haga clic en el botón del campo "
            "cantidad "},
        {"AZUL",
            "P-VAR no existe con la variante: AZUL. Asegurese que ha rellenado todos los atributos de este producto"},
    };
    for (const Case &k : cases) {
        TpcEdicionAlbaranesCompras *c = newLine();
        c->Lin->Producto->setAsString(QStringLiteral("P-VAR"));
        c->Lin->Atributo1->setAsString(QString::fromLatin1(k.attribute));
        EXPECT_TRUE(errorOf([c] { c->Lin->Post(); }).contains(QString::fromUtf8(k.text))) << k.attribute;
        c->Lin->Cancel();
    }
}

TEST_F(PurchaseNoteLinesTest, HumidityAndImpuritiesReduceTheQuantityToInvoice)
{
    struct Case {
        double tolerance;
        double percent;
        double discounted;
        const char *toInvoice;
    };
    // Humidity 14 and impurities 2 add up to 16. Over a tolerance of 15 that is 1%, so 10 of the
    // 1000 are taken off and 990 are invoiced. Under a tolerance of 20 the difference would be -4,
    // and the discount stays at 0 instead of adding quantity.
    for (const Case &k : {Case {15, 1, 10, "990"}, Case {20, 0, 0, "1000"}}) {
        TpcEdicionAlbaranesCompras *c = newLine();
        c->Lin->Producto->setAsString(QStringLiteral("P001"));
        c->Lin->Cantidad->setAsCurrency(C("1000"));
        c->Lin->ToleranciaHumedImpur->setAsFloat(k.tolerance);
        c->Lin->Humeded->setAsFloat(14);
        c->Lin->Impurezas->setAsFloat(2);
        EXPECT_DOUBLE_EQ(c->Lin->PorcDtoHumedImpur->AsFloat(), k.percent) << k.tolerance;
        EXPECT_DOUBLE_EQ(c->Lin->CantDtoPorHumedImpur->AsFloat(), k.discounted) << k.tolerance;
        EXPECT_EQ(c->Lin->CantAFacturar->AsCurrency(), C(k.toInvoice)) << k.tolerance;
        // At a price of 10 the first case gives 9900. The received quantity stays 1000, and an
        // amount based on it would be 10000.
        EXPECT_EQ(c->Lin->Importe->AsCurrency(), C(k.toInvoice) * 10) << "the line is priced on what is invoiced";
        c->Lin->Cancel();
    }
}

TEST_F(PurchaseNoteLinesTest, LinkedProductIsOfferedOnTheNextLine)
{
    // The master components ask through the master data's ask, as the
    // program's windows give it.
    const test::AreaServiceScope ask(&TMasterDataServices::ask, WindowAsk());
    TpcEdicionAlbaranesCompras *c = newLine();
    c->Lin->Producto->setAsString(QStringLiteral("P-ENL"));
    c->Lin->Cantidad->setAsCurrency(C("5"));
    // Options count from 0, so 1 picks the second one. The answer is queued before the post, ahead
    // of the question about the linked product.
    messages.answer(TfwScriptedMessages::option(1)); // "&Si, pero con solo 1 unidad"
    c->Lin->Post();
    c->Lin->Append();
    ASSERT_EQ(messages.optionRequests.size(), 1);
    EXPECT_EQ(messages.optionRequests.first().options.value(1), QStringLiteral("&Si, pero con solo 1 unidad"));
    // The linked line is stored with 1 unit and not with the 5 of the line above it, as the chosen
    // option says. The user still ends up on an empty new line after it.
    EXPECT_EQ(testsupport::QueryRows(s_db->connection(),
                  QStringLiteral("SELECT Producto, Cantidad FROM AlbaranesComprasLin ORDER BY Linea")),
        QStringList({QStringLiteral("P-ENL|5"), QStringLiteral("P002|1")}));
    EXPECT_EQ(c->Lin->State(), DataSetState::Insert);
    EXPECT_TRUE(c->Lin->Producto->AsString().isEmpty());
}

TEST_F(PurchaseNoteLinesTest, LotNumbersComeFromTheLotCounterAndAskBeforeReplacing)
{
    TpcEdicionAlbaranesCompras *c = newLine();
    c->Lin->Producto->setAsString(QStringLiteral("P-LOTE"));
    c->AssignLotNumber();
    const QString first = c->Lin->NumeroSerie->AsString();
    EXPECT_FALSE(first.trimmed().isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty()) << "an empty lot is filled without a question";
    // The number last used by counter 23 in series 1 is the lot just given, so the number was
    // really drawn and saved, not merely shown.
    EXPECT_EQ(
        TextOf(*s_db, QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 23 AND Serie = 1")), first);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Contadores WHERE Codigo <> 23")), 0)
        << "the note keeps its number until its header is posted";

    struct Replace {
        const char *name;
        TfwScriptedMessages::Answer answer;
        bool replaced;
    };
    const Replace cases[] = {
        {"No keeps the lot and the counter", TfwScriptedMessages::result(mrNo), false},
        {"Yes draws the next number", TfwScriptedMessages::result(mrYes), true},
    };
    // Both answers are tried on the same line, one after the other, so the lot to compare with is
    // read again each turn. Earlier messages are cleared so that the count of 1 belongs to this
    // turn.
    for (const Replace &k : cases) {
        SCOPED_TRACE(k.name);
        const QString before = c->Lin->NumeroSerie->AsString();
        messages.messages.clear();
        messages.answer(k.answer);
        c->AssignLotNumber();
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages.first().text, QStringLiteral("¿Desea sustituir el número actual?"));
        const QString counter
            = TextOf(*s_db, QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 23 AND Serie = 1"));
        EXPECT_EQ(c->Lin->NumeroSerie->AsString() != before, k.replaced);
        // This holds for both answers: on No neither the lot nor the counter moves, and on Yes
        // both move to the next number. A refused question therefore uses up no number.
        EXPECT_EQ(counter, c->Lin->NumeroSerie->AsString());
    }

    // A stored line is put in edit by the command.
    c->Lin->Cantidad->setAsCurrency(C("5"));
    // P-LOTE with a quantity does not post without lot and expiry. The lot is already there, so
    // the date is what the post still needs.
    c->Lin->FechaCaducidad->setAsDateTime(QDateTime(QDate(2025, 6, 30), QTime()));
    c->Lin->Post();
    // The stored line has a lot, so the command asks again before replacing it. Accepting takes
    // the line from browse to edit, and the Cancel below drops that change.
    messages.answer(TfwScriptedMessages::result(mrYes));
    c->AssignLotNumber();
    EXPECT_EQ(c->Lin->State(), DataSetState::Edit);
    c->Lin->Cancel();

    QStringList opened;
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &name, const QVariant &key, bool) {
              opened << name + QStringLiteral(" ") + VariantToText(key, QStringLiteral(","));
              return QVariant();
          });
    const QList<TPurchaseMenuItem> menu = c->NumeroSerieMenu();
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu.at(0).Caption, QStringLiteral("Asignar Automático"));
    EXPECT_TRUE(menu.at(0).Default);
    EXPECT_EQ(menu.at(1).Caption, QStringLiteral("Contadores..."));
    // The second entry opens the counters window on the key 23,1, the same counter and series the
    // lots are drawn from.
    menu.at(1).Action();
    SetModuleWindowOpener(previous);
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvGN031 23,1")});
}

// The sales tariff of a product priced on its last cost follows a deleted
// purchase line; other price bases are left alone.
TEST_F(PurchaseNoteLinesTest, DeletedLineOffersTheSalesTariffOfALastCostProduct)
{
    // The master components ask through the master data's ask, as the
    // program's windows give it.
    const test::AreaServiceScope ask(&TMasterDataServices::ask, WindowAsk());
    struct Base {
        const char *name;
        int base;
        TfwScriptedMessages::Answer answer;
        int questions;
        const char *tariff; // TVTarifaVenta stored afterwards
    };
    // Base 3 works from the last cost: a cost of 10 with a margin of 100% on cost gives 20, stored
    // when the user accepts. Refusing keeps the 7 set beforehand. Base 1 has the same cost and
    // margin, so its unchanged 7 comes from the base and not from the numbers.
    const Base cases[] = {
        {"last cost: asked and accepted", 3, TfwScriptedMessages::option(0), 1, "20"},
        {"last cost: asked and refused", 3, TfwScriptedMessages::option(1), 1, "7"},
        {"standard cost: nothing asked", 1, TfwScriptedMessages::option(0), 0, "7"},
    };
    // The margin mode and the number of decimals are company settings shared by the program, so
    // they are published for this test and cleared at its end.
    PublishCompanySettings([](TkvRegistroEmpresa &record) {
        record.TipoCalculoMArgen = 1; // margin on cost
        record.Decimales = 2;
    });
    for (const Base &k : cases) {
        SCOPED_TRACE(k.name);
        // SetUp runs once per test and not once per case, so the loop empties the note tables
        // itself.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesComprasLin; DELETE FROM AlbaranesComprasCab"));
        // All the pricing fields are set again in each case, because the accepted case leaves its
        // tariff at 20 and the next one has to start from 7.
        s_db->exec(QStringLiteral("UPDATE Productos SET TVBaseCalculo = %1, TVMargen = 100, TVRedondeo = 0,"
                                  " TVTarifaVenta = 7, UltimoCoste = 10, TCCosteEstandard = 10 WHERE Codigo = 'P001'")
                       .arg(k.base));
        TpcEdicionAlbaranesCompras *c = openNote(0, {10000});
        messages.optionRequests.clear();
        // An answer is queued just where a question is expected. Otherwise it would stay in the
        // queue and answer a later question.
        if (k.questions > 0)
            messages.answer(k.answer);
        c->Lin->Delete();
        EXPECT_EQ(messages.optionRequests.size(), k.questions);
        if (k.questions > 0) {
            EXPECT_EQ(messages.optionRequests.first().message,
                QStringLiteral("¿Confirma el cambio de la Tarifa\r\n de Venta?"));
        }
        // PostgreSQL's trim_scale removes trailing zeros, so the stored value can be compared as
        // the plain text 20 or 7.
        EXPECT_EQ(
            TextOf(*s_db, QStringLiteral("SELECT trim_scale(TVTarifaVenta) FROM Productos WHERE Codigo = 'P001'")),
            QString::fromLatin1(k.tariff));
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AlbaranesComprasLin")), 0);
        // The controller is deleted here so that none stays open on the note that the next case
        // removes and writes again.
        delete c;
    }
    // Productos is not reset between tests. Left on a last-cost base, P001 would make later
    // deletes ask about the tariff.
    s_db->exec(QStringLiteral("UPDATE Productos SET TVBaseCalculo = NULL, TVMargen = NULL, TVTarifaVenta = NULL,"
                              " UltimoCoste = 10, TCCosteEstandard = 10 WHERE Codigo = 'P001'"));
    ClearCompanySettings();
}

TEST_F(PurchaseNoteLinesTest, InsertLineTakesTheFreeNumberBeforeTheCurrentLine)
{
    TpcEdicionAlbaranesCompras *c = openNote(0, {20000, 30000});
    // The current line is 30000 and the one before it 20000, so the new line lands halfway, at
    // 25000. It is in the table as soon as the command returns, without a post by the test.
    c->Lin->Last();
    c->InsertLine();
    EXPECT_EQ(c->Lin->Linea->AsInteger(), 25000);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AlbaranesComprasLin WHERE Linea = 25000")), 1);

    // Between 10000 and 10001 there is no whole number left. The command refuses instead of
    // renumbering the stored lines.
    TpcEdicionAlbaranesCompras *full = openNote(0, {10000, 10001});
    full->Lin->Last();
    EXPECT_EQ(errorOf([full] { full->InsertLine(); }),
        QStringLiteral(
            "No es posible insertar una nueva línea aquí, porque no hay ningun número de línea libre entre la "
            "línea actual y la anterior."));
}

TEST_F(PurchaseNoteLinesTest, RunningTotalEqualsTheLinesAfterEditsDeletesAndReopening)
{
    TpcEdicionAlbaranesCompras *c = openNote(0, {});
    // The fixed seed gives the same series of steps on every run, so a failure reported at some
    // step can be repeated.
    QRandomGenerator random(20240315);
    const QStringList products {QStringLiteral("P001"), QStringLiteral("P002")};
    for (int step = 0; step < 30; ++step) {
        const int what = int(random.bounded(3));
        // An empty note has nothing to edit or delete, so it gets a new line whatever was drawn.
        // This also keeps the record count below at 1 or more, as the random choice of a line
        // needs.
        if (what == 0 || c->Lin->IsEmpty()) {
            c->Lin->Append();
            c->Lin->Producto->setAsString(products.at(int(random.bounded(2))));
            // Gives a quantity from 1 to 9, so no line has quantity 0.
            c->Lin->Cantidad->setAsCurrency(Currency::fromInt(1 + random.bounded(9)));
            c->Lin->Post();
        } else if (what == 1) {
            c->Lin->First();
            for (int i = int(random.bounded(c->Lin->DataSet()->RecordCount())); i > 0; --i)
                c->Lin->Next();
            c->Lin->Edit();
            c->Lin->Cantidad->setAsCurrency(Currency::fromInt(1 + random.bounded(9)));
            c->Lin->Post();
        } else {
            c->Lin->Last();
            c->Lin->Delete();
        }
        // SUM over no rows is NULL, so COALESCE gives 0 once the last line has been deleted. The
        // total is read from the table after each step, which makes it independent of the one the
        // controller keeps.
        const Currency stored
            = C(TextOf(*s_db, QStringLiteral("SELECT COALESCE(SUM(Importe), 0) FROM AlbaranesComprasLin"))
                    .toLatin1()
                    .constData());
        // ASSERT stops at the first step that differs, the one that broke the total. Later steps
        // would just repeat the difference.
        ASSERT_EQ(c->SumaImportes(), stored) << "step " << step;
        // The VAT and total follow what is stored.
        const Currency vat = c->Variables->FieldByName(QStringLiteral("ImporteIVA"))->AsCurrency();
        ASSERT_EQ(c->Variables->FieldByName(QStringLiteral("TotalConIVA"))->AsCurrency(), stored + vat)
            << "step " << step;
    }
    const Currency running = c->SumaImportes();
    // The reload starts again from the stored lines. An equal total shows that the sum carried
    // through inserts, edits and deletes matches the one obtained by opening the note afresh.
    c->Refresh();
    EXPECT_EQ(c->SumaImportes(), running);
}

} // namespace
} // namespace talvo::purchases::notetest
