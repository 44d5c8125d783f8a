// Products entering quote and order lines besides a typed code: barcodes
// (the reader's lead character, unit and weight codes), the product finder,
// the catalogues, the lot picker and the product menu, with the windows of
// other areas recorded through the module opener.
#include <gtest/gtest.h>

#include <QVariantMap>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvDocumentosVentas.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::sales {
namespace {

using dataset::DataSetState;

// P1 has its own barcode, P2 a box barcode, 12345 is sold by weight.
const char kEntryProducts[]
    = "DELETE FROM Productos; DELETE FROM ProductosUnidadesMed; DELETE FROM TiposIVA;"
      " INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'GENERAL', 21), (1, 'REDUCIDO', 10);"
      " INSERT INTO Productos (Empresa, Codigo, Nombre, CodBarras, TipoIVA, GrupoContable) VALUES"
      " (1, 'P1', 'Tornillo', 'ABC123', 'GENERAL', 'MERC'),"
      " (1, 'P2', 'Tuerca', NULL, 'GENERAL', 'MERC'),"
      " (1, 'P3', 'Arandela', NULL, 'GENERAL', 'MERC'),"
      " (1, '12345', 'Queso', NULL, 'GENERAL', 'MERC');"
      " INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad, EAN) VALUES"
      " (1, 'P2', 'CAJA', 10, '8412345678905')";

// One database is opened for the whole suite and only the document tables are emptied between
// tests, so a test must not change the products written by kEntryProducts. Windows are not shown:
// the replaced opener records each request in opened and replies from answers.
class SalesLineEntryTest : public test::DataConnectionTest<SalesLineEntryTest> {
protected:
    static void SetUpTestSuite()
    {
        // Runs once, before the first test; the product script is therefore not repeated in SetUp.
        OpenDatabase(QStringLiteral("sales_line_entry"), QString::fromUtf8(kEntryProducts));
    }

    void SetUp() override
    {
        // The base set-up comes first and its tear-down last, so that s_db is ready when the
        // tables are emptied and the replaced services are put back while the base is still up.
        test::DataConnectionTest<SalesLineEntryTest>::SetUp();
        // storedLines reads the table without a filter by document, and newLine writes number E-1
        // each time, so rows left by an earlier test would mix with the new ones. Lines go before
        // their headers.
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab"));
        MasterDataServices::Replace(
            &TMasterDataServices::skipAssociatedProductQuestion, [] { return false; }, "skipAssociatedProductQuestion");
        // The lambda captures this, so it must not outlive the fixture: TearDown puts the earlier
        // opener back. An empty queue gives an invalid QVariant, which stands for a window closed
        // without a choice.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool modal) {
            opened << Opened {className, key, modal};
            return answers.isEmpty() ? QVariant() : answers.takeFirst();
        });
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        // An empty function under the same name takes away the answer given in SetUp.
        MasterDataServices::Replace(
            &TMasterDataServices::skipAssociatedProductQuestion, {}, "skipAssociatedProductQuestion");
        test::DataConnectionTest<SalesLineEntryTest>::TearDown();
    }

    // An empty order with a new line being typed.
    static TSalesDocumentEnvironment entryEnvironment()
    {
        TSalesDocumentEnvironment env = TestEnvironment();
        // These two defaults give a new line a VAT type and an accounting group, which a line
        // needs in order to be posted. A catalogue row brings no group of its own.
        env.Settings.TipoIVA = QStringLiteral("GENERAL");
        env.Settings.GrupoContableProd = QStringLiteral("MERC");
        return env;
    }

    // Writes the header straight to the database, opens it through the controller and leaves the
    // controller with one unposted line. Tests use the returned pointer without deleting it;
    // m_owner is passed as its owner.
    TpcEdicionDocumentosVentas *newLine(const TSalesDocumentEnvironment &env = entryEnvironment())
    {
        test::FxSalesHeader h;
        h.kind = test::FxSalesKind::Order;
        h.numero = QStringLiteral("E-1");
        test::writeSalesDocument(*s_db, h, {});
        auto *c = new TpcEdicionDocumentosVentas(m_owner.get(), m_conn.get(), env);
        c->SetAsk(WindowAsk());
        // The document type is set and the card connected before OpenDocument, so that both are in
        // place when the document is loaded.
        c->Cab->SetTipoDoc(sdkOrder);
        c->Card = &card;
        c->OpenDocument(QVariantList {sdkOrder, h.numero});
        // Append only puts the lines in insert state. The row is absent from storedLines until
        // something posts it.
        c->Lin->DataSet()->Append();
        return c;
    }

    // "Linea:Producto:Cantidad" of the stored lines.
    QStringList storedLines(const QString &columns = QStringLiteral("Producto || ':' || Cantidad"))
    {
        // Reads the database, not the controller's dataset, so only posted lines appear. The
        // default expression gives texts such as "P1:1.0000", with the four decimals of the
        // quantity, in the order of the line numbers.
        return testsupport::QueryRows(
            s_db->connection(), QStringLiteral("SELECT %1 FROM DocumentosVentasLin ORDER BY Linea").arg(columns));
    }

    // Builds the reply of a window that can return several kinds of choice: ResultKind says how
    // Value is to be read. "MS" carries products joined by bars and "TARBASE" a list of catalogue
    // values; a single product comes back as a plain string instead.
    static QVariant result(const QString &kind, const QVariant &value)
    {
        return QVariantMap {{QStringLiteral("ResultKind"), kind}, {QStringLiteral("Value"), value}};
    }

    // One call of the module opener, with the three arguments just as the controller passed them.
    struct Opened {
        QString className;
        QVariant key;
        bool modal;
    };
    // Grows through a test unless it is cleared, hence opened[0] for the first window and
    // opened.last() after later ones.
    QList<Opened> opened;
    // Taken from the front, one for each window opened, so replies must be queued in the order of
    // the openings.
    QVariantList answers;
    TfwModuleWindowOpener m_previousOpener;
    TfwScriptedMessages messages;
    // Stands in for the window: newLine gives the controller its address and the tests read the
    // column selections it has recorded.
    FakeSalesCard card;
};

TEST_F(SalesLineEntryTest, ScannedCodesAddALineEach)
{
    TSalesDocumentEnvironment env = entryEnvironment();
    env.Settings.TPVCharLectorOptico = QStringLiteral("*");
    TpcEdicionDocumentosVentas *c = newLine(env);

    // With the reader's character the code is looked up as it comes, even
    // when it is no valid EAN.
    c->Lin->Producto->setText(QStringLiteral("*ABC123"));
    // A unit's barcode sets the unit.
    c->Lin->Producto->setText(QStringLiteral("8412345678905"));
    // No test line calls Post: setting the text of Producto stores the line by itself. The box
    // code gives quantity 1 in unit CAJA, not the 10 pieces of the box. COALESCE is needed because
    // a NULL unit would turn the whole joined text into NULL.
    EXPECT_EQ(storedLines(
                  QStringLiteral("Producto || ':' || CodEAN || ':' || Cantidad || ':' || COALESCE(UnidadMedida, '')")),
        (QStringList {"P1:ABC123:1.0000:", "P2:8412345678905:1.0000:CAJA"}));
    EXPECT_EQ(c->Lin->State(), DataSetState::Insert) << "a new line waits for the next code";
    EXPECT_TRUE(c->Lin->Producto->AsString().isEmpty());
    // One entry for each accepted scan, both false, whereas several products from the finder leave
    // a single true.
    EXPECT_EQ(card.firstColumnSelections, (QList<bool> {false, false}));

    // An unknown scan is refused with its code; nothing is stored.
    try {
        // The lead character is taken off before the search, as the message names NOHAY without
        // the asterisk.
        c->Lin->Producto->setText(QStringLiteral("*NOHAY"));
        FAIL() << "an unknown barcode was taken";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No existe ningun Producto con el Código de Barras: NOHAY"));
    }
    // The refused code must not stay in the field, or the next scan would not start from an empty
    // line.
    EXPECT_TRUE(c->Lin->Producto->AsString().isEmpty());

    // A valid EAN that matches nothing goes to the product rules as typed,
    // which refuse it as an unknown product.
    const QString unknownEan = EAN13CheckDigit(QStringLiteral("841999999999"));
    // The check digit of 841999999999 is 8 (weighted sum 192, next ten 200), so the code is a
    // well-formed EAN. The exception type shows the path taken: a DatabaseError from the product
    // rules here, an EStop from the barcode search above.
    try {
        c->Lin->Producto->setText(unknownEan);
        FAIL() << "an unknown code was taken";
    } catch (const dataset::DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(unknownEan)) << e.message().toStdString();
    }
    EXPECT_EQ(storedLines().size(), 2);

    // The same code as a barcode field is refused; a product code there
    // adds the product.
    c->Lin->Producto->Clear();
    // CodEAN does not pass an unmatched code on to the product rules as Producto does; it stops
    // with an EStop.
    EXPECT_THROW(c->Lin->CodEAN->setAsString(unknownEan), EStop);
    EXPECT_TRUE(c->Lin->CodEAN->IsNull()) << "the refused code is not kept";
    c->Lin->CodEAN->setAsString(QStringLiteral("P3"));
    EXPECT_EQ(storedLines().last(), QStringLiteral("P3:1.0000"));
}

TEST_F(SalesLineEntryTest, AWeightCodeGivesOneUnitOfTheWeight)
{
    // The four settings cut the code into parts: the prefix, then five digits of product and five
    // of weight, the last three of them decimals.
    TSalesDocumentEnvironment env = entryEnvironment();
    env.Settings.EANPesoDigitosPrefijo = QStringLiteral("2");
    env.Settings.EANPesoCodigoLong = 5;
    env.Settings.EANPesoPesoLong = 5;
    env.Settings.EANPesoPesoPosDecimales = 3;
    TpcEdicionDocumentosVentas *c = newLine(env);
    // Prefix 2, product 12345, weight 01250 (1.250 kg), a filler digit.
    const QString code = EAN13CheckDigit(QStringLiteral("212345012500"));
    // Checked with ASSERT because a code with a wrong check digit would not exercise the weight
    // rules. The parts add up to 1 + 5 + 5 digits, one filler and the check digit, 13 in all.
    ASSERT_TRUE(IsValidEAN13(code));
    c->Lin->Producto->setText(code);
    // The weight goes to Cantidad, 01250 with three decimals being 1.2500, while Unidades counts
    // one piece.
    EXPECT_EQ(storedLines(QStringLiteral("Producto || ':' || CodEAN || ':' || Unidades || ':' || Cantidad")),
        QStringList {QStringLiteral("12345:") + code + QStringLiteral(":1.0000:1.2500")});

    // The same through the barcode field.
    c->Lin->CodEAN->setAsString(code);
    // The second scan went into the line appended after the first one, so the same code gives two
    // lines and is not added up into one.
    EXPECT_EQ(storedLines().size(), 2);
    EXPECT_EQ(c->Lin->State(), DataSetState::Insert);
}

TEST_F(SalesLineEntryTest, FinderProductsBecomeLines)
{
    TpcEdicionDocumentosVentas *c = newLine();

    // Three products chosen at once: three lines and an empty fourth.
    answers << result(QStringLiteral("MS"), QStringLiteral("P1|P2| |P3|"));
    // Split at the bars the reply has five pieces, but the blank one and the empty one after the
    // last bar add no line: P1, P2 and P3 remain.
    c->FindProduct();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].className, QStringLiteral("TkvPR010"));
    EXPECT_TRUE(opened[0].modal);
    EXPECT_EQ(opened[0].key.toMap().value(QStringLiteral("KeyKind")).toString(), QStringLiteral("DOCUMENT"));
    EXPECT_EQ(FieldAnnexOf(c->Lin->CodEAN)->EditModule, QStringLiteral("TkvPR010")) << "the barcode's finder";
    EXPECT_EQ(storedLines(), (QStringList {"P1:1.0000", "P2:1.0000", "P3:1.0000"}));
    EXPECT_EQ(c->Lin->State(), DataSetState::Insert);
    EXPECT_TRUE(c->Lin->Producto->AsString().isEmpty());
    // A single selection for the whole batch, not one for each product.
    EXPECT_EQ(card.firstColumnSelections, QList<bool> {true});

    // One product: into the line, then the next column.
    answers << QVariant(QStringLiteral("P2"));
    // A plain string fills the current line without posting it, so the field still shows P2 and
    // the cursor moves on to the next column.
    c->FindProduct();
    EXPECT_EQ(c->Lin->Producto->AsString(), QStringLiteral("P2"));
    EXPECT_EQ(card.nextColumnSelections, 1);

    // A catalogue row: no product, its price and a cost after two discounts.
    answers << result(QStringLiteral("TARBASE"),
        QVariantList {QStringLiteral("REF-9"), QStringLiteral("Bisagra"), QStringLiteral("12.5"),
            QStringLiteral("GENERAL"), QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("50")});
    // The values arrive by position: reference, description, price, VAT type, cost and two
    // discounts. The discounts apply one after the other: 100 less 10% is 90, less 50% is 45;
    // adding them to 60% would give 40.
    c->FindProduct();
    // The line held P2 from the previous choice, so the catalogue row has to empty the product and
    // not just fill the other fields.
    EXPECT_TRUE(c->Lin->Producto->AsString().isEmpty());
    EXPECT_EQ(c->Lin->LibreTexto1->AsString(), QStringLiteral("REF-9"));
    EXPECT_EQ(c->Lin->Descripcion->AsString(), QStringLiteral("Bisagra"));
    EXPECT_EQ(ValueOf(c->Lin->PrecioVenta), Currency::parse(QStringLiteral("12.5")));
    EXPECT_EQ(ValueOf(c->Lin->Cantidad), Currency::fromInt(1));
    EXPECT_EQ(ValueOf(c->Lin->PrecioCosteManualDL), Currency::fromInt(45));
    EXPECT_EQ(card.nextColumnSelections, 2);

    // Closed without a choice: nothing changes.
    c->FindProduct();
    EXPECT_EQ(c->Lin->Descripcion->AsString(), QStringLiteral("Bisagra"));
}

TEST_F(SalesLineEntryTest, CataloguePricesAndLotsFillTheLine)
{
    TpcEdicionDocumentosVentas *c = newLine();
    // The same positions as in the finder's reply, here with numbers in place of texts, and an
    // eighth value that ends in LibreClave1. The cost is 20 less 50%, which is 10, less 10%, which
    // is 9.
    answers << result(QStringLiteral("TARBASE"),
        QVariantList {QStringLiteral("CR-1"), QStringLiteral("Cerradura"), 30, QStringLiteral("REDUCIDO"), 20, 50, 10,
            QStringLiteral("ACME")});
    c->ChooseFromBaseTariff();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].className, QStringLiteral("TkvPR410"));
    EXPECT_EQ(opened[0].key.toMap().value(QStringLiteral("Mode")).toString(), QStringLiteral("PRESUP"));
    EXPECT_EQ(c->Lin->Descripcion->AsString(), QStringLiteral("Cerradura"));
    // The row's VAT type replaces GENERAL, the default that the environment gave the new line.
    EXPECT_EQ(c->Lin->TipoIVA->AsString(), QStringLiteral("REDUCIDO"));
    EXPECT_EQ(c->Lin->LibreTexto1->AsString(), QStringLiteral("CR-1"));
    EXPECT_EQ(c->Lin->LibreClave1->AsString(), QStringLiteral("ACME"));
    EXPECT_EQ(ValueOf(c->Lin->PrecioCosteManualDL), Currency::fromInt(9));
    EXPECT_EQ(ValueOf(c->Lin->Cantidad), Currency::fromInt(1));

    // The lot picker: lot and expiry, a zero date clears it.
    c->Lin->Producto->setAsString(QStringLiteral("P1"));
    // The lot picker replies with a bare list of lot and expiry, without the ResultKind map of the
    // finder.
    answers << QVariant(QVariantList {QStringLiteral("LOTE-1"), QDateTime(QDate(2027, 3, 1), QTime())});
    c->ChooseLot();
    EXPECT_EQ(c->Lin->NumeroSerie->AsString(), QStringLiteral("LOTE-1"));
    EXPECT_EQ(c->Lin->FechaCaducidad->AsDateTime().date(), QDate(2027, 3, 1));
    // 30 December 1899 is day zero of the serial dates, used here for "no expiry". The date of
    // LOTE-1 is still on the line, so leaving the field untouched would give LOTE-2 a wrong
    // expiry.
    answers << QVariant(QVariantList {QStringLiteral("LOTE-2"), QDateTime(QDate(1899, 12, 30), QTime())});
    c->ChooseLot();
    EXPECT_EQ(c->Lin->NumeroSerie->AsString(), QStringLiteral("LOTE-2"));
    EXPECT_TRUE(c->Lin->FechaCaducidad->IsNull());
    EXPECT_EQ(opened.last().className, QStringLiteral("TkvPR002F"));
}

TEST_F(SalesLineEntryTest, PriceHistoryAndConsumptionFeedTheLines)
{
    TpcEdicionDocumentosVentas *c = newLine();
    // Without a product the call returns before it reaches the opener, so no reply is queued for
    // it.
    c->ChoosePriceFromHistory();
    EXPECT_TRUE(opened.isEmpty()) << "only lines with product";

    c->Lin->Producto->setAsString(QStringLiteral("P2"));
    // The reply is a map whose keys are the names of the line fields that receive the values.
    answers << QVariant(QVariantMap {{QStringLiteral("UnidadMedida"), QStringLiteral("CAJA")},
        {QStringLiteral("PrecioVenta"), 7}, {QStringLiteral("DtoLinea1"), 5}, {QStringLiteral("DtoLinea2"), 0},
        {QStringLiteral("DtoLinea3"), 0}, {QStringLiteral("DtoCantidad"), 2}, {QStringLiteral("DtoCliente"), 3}});
    c->ChoosePriceFromHistory();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].className, QStringLiteral("TkvVE302K"));
    // The key of this window is a list with the product in second place.
    EXPECT_EQ(opened[0].key.toList().value(1).toString(), QStringLiteral("P2"));
    EXPECT_EQ(c->Lin->UnidadMedida->AsString(), QStringLiteral("CAJA"));
    EXPECT_EQ(ValueOf(c->Lin->PrecioVenta), Currency::fromInt(7));
    EXPECT_EQ(ValueOf(c->Lin->DtoLinea1), Currency::fromInt(5));
    EXPECT_EQ(ValueOf(c->Lin->DtoCantidad), Currency::fromInt(2));
    EXPECT_EQ(ValueOf(c->Lin->DtoCliente), Currency::fromInt(3));

    // The consumption list gets the document's products; the line being
    // typed is posted before the chosen ones are added.
    c->Lin->Cantidad->setAsCurrency(Currency::fromInt(1));
    answers << result(QStringLiteral("MS"), QStringLiteral("P1|P3"));
    c->AddFromConsumption();
    EXPECT_EQ(opened.last().className, QStringLiteral("TkvVE508"));
    // A bar follows the product even when it is the only one. P2 is listed though it was still
    // being typed when the call began.
    EXPECT_EQ(opened.last().key.toMap().value(QStringLiteral("Key")).toString(), QStringLiteral("P2|"));
    // The typed line keeps the first place because it was posted before P1 and P3 were appended.
    EXPECT_EQ(storedLines(), (QStringList {"P2:1.0000", "P1:1.0000", "P3:1.0000"}));
    EXPECT_EQ(c->Lin->State(), DataSetState::Insert);
}

TEST_F(SalesLineEntryTest, ProductMenuOpensItsWindows)
{
    TpcEdicionDocumentosVentas *c = newLine();
    c->Lin->Producto->setAsString(QStringLiteral("P1"));
    const QList<TSalesMenuItem> menu = c->MenuProducto();
    // Expected window and modality for each caption. Only the items that open a window for the
    // product are listed; the whole menu is compared further down.
    const struct {
        const char *caption, *className;
        bool modal;
    } items[] = {
        {"Ficha", "TkvPR002", false},
        {"Explorar", "TkvPR011", false},
        {"Extracto", "TkvPR030", true},
        {"Stocks", "TkvPR032", true},
        {"Consumo", "TkvPR002C", false},
        {"Histórico", "TkvPR002H", false},
    };
    for (const auto &item : items) {
        const auto found = std::find_if(menu.begin(), menu.end(),
            [&item](const TSalesMenuItem &m) { return m.Caption == QString::fromUtf8(item.caption); });
        // ASSERT, not EXPECT, because the iterator is dereferenced just below.
        ASSERT_NE(found, menu.end()) << item.caption;
        // Emptied for each item so that opened[0] belongs to the action just run.
        opened.clear();
        found->Action();
        ASSERT_EQ(opened.size(), 1) << item.caption;
        EXPECT_EQ(opened[0].className, QString::fromLatin1(item.className));
        EXPECT_EQ(opened[0].modal, item.modal) << item.caption;
        const QVariant key = opened[0].key;
        // Only the first value of the key is compared: whatever else a window receives, the
        // product must come first.
        const QVariant first = FirstKeyValue(key);
        EXPECT_EQ(first.toString(), QStringLiteral("P1")) << item.caption;
    }
    EXPECT_TRUE(menu.first().Default);

    // The items in the card's order, with their separators and shortcuts.
    QStringList layout;
    // Joins the menu into one text, adding the shortcut after a space when there is one, so a
    // moved item or separator shows up in a single comparison.
    for (const TSalesMenuItem &m : menu)
        layout << (m.Shortcut.isEmpty() ? m.Caption : m.Caption + u' ' + m.Shortcut);
    EXPECT_EQ(layout.join(u','),
        QStringLiteral("Ficha,Explorar,-,Extracto F3,-,-,Stocks,-,Precios,Tarbase Ctrl+T,-,Consumo,Histórico,-,"
                       "Componentes Conjunto"));

    // The quantity fields' menu opens the stocks, the price's the price history.
    const struct {
        // Held by value, so the menus and their actions stay alive while the loop runs them.
        QList<TSalesMenuItem> menu;
        const char *caption, *className;
    } small[] = {{c->QuantityMenu(), "Stocks", "TkvPR032"}, {c->PrecioVentaMenu(), "Precios", "TkvVE302K"}};
    for (const auto &one : small) {
        ASSERT_EQ(one.menu.size(), 1) << one.caption;
        EXPECT_EQ(one.menu.first().Caption, QString::fromUtf8(one.caption));
        EXPECT_TRUE(one.menu.first().Default);
        opened.clear();
        one.menu.first().Action();
        ASSERT_EQ(opened.size(), 1) << one.caption;
        EXPECT_EQ(opened[0].className, QString::fromLatin1(one.className));
        EXPECT_TRUE(opened[0].modal) << one.caption;
    }
}

// The memo shows on one line in grids and its button posts the line before
// opening the memo window on it.
TEST_F(SalesLineEntryTest, MemoShowsOnOneLineAndOpensOnThePostedLine)
{
    TpcEdicionDocumentosVentas *c = newLine();
    c->Lin->Descripcion->setAsString(QStringLiteral("Texto"));
    c->Lin->Memo->setAsString(QStringLiteral("Primera\r\nSegunda\r\nTercera"));
    // The line breaks turn into " | " in the display text only; Text keeps the original breaks, so
    // showing the memo in a grid does not alter it.
    EXPECT_EQ(c->Lin->Memo->DisplayText(), QStringLiteral("Primera | Segunda | Tercera"));
    EXPECT_EQ(c->Lin->Memo->Text(), QStringLiteral("Primera\r\nSegunda\r\nTercera"));

    // The click has to post first: Browse state and the stored memo below show that the row
    // existed when the window was asked for.
    FieldAnnexOf(c->Lin->Memo)->ButtonClick();
    EXPECT_EQ(c->Lin->State(), DataSetState::Browse);
    EXPECT_EQ(storedLines(QStringLiteral("Memo")), QStringList {QStringLiteral("Primera\r\nSegunda\r\nTercera")});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].className, QStringLiteral("TkvVE202M"));
    EXPECT_TRUE(opened[0].modal);
}

} // namespace
} // namespace talvo::sales
