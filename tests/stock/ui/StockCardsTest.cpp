// The journal and transfer cards: numbers from the counters by series and
// given back, the protected period, every line through the stock check and
// the stock moved by the line tables' triggers.
#include <QSqlQuery>
#include <QSqlRecord>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "stock/dmDiarioMovProductos.h"
#include "stock/dmTraspasosProductos.h"
#include "stock/ui/StockDocumentCards.h"
#include "tests/stock/ui/StockWindowTest.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

using test::settle;

// Tests compare this text in full. Its closing date is the PeriodoProtegido value that
// SetUpTestSuite stores, written day first, so 2024-01-01 there and 01-01-2024 here have to change
// together.
const QString kLock = QStringLiteral(
    "Periodo Bloqueado: No se Permite Modificar o Realizar nuevos movimientos de Almacen con fecha inferior al "
    "01-01-2024");

// One database serves the whole suite: company, warehouses and product are written once, while
// documents, movements, stocks and counters start afresh for each test. Cards made through open()
// stay registered in m_cards until TearDown frees them. Answers for message boxes are queued in
// boxes before the action that raises them, because the action does not return until its boxes
// have been answered.
class StockCardsTest : public test::StockWindowTest<StockCardsTest> {
protected:
    // The last value of each warehouse row is its active flag, so BAJA exists but is inactive,
    // which the refusal tests rely on. SetUp does not restore these master rows, so a test that
    // changed them would affect the tests after it.
    static void SetUpTestSuite()
    {
        OpenStockDatabase(QStringLiteral("stock_ui_cards"));
        test::writeCompany(*s_db, {});
        // Has to follow writeCompany: an UPDATE that finds no row with ID 1 changes nothing and
        // raises no error, and the protected period would then be missing.
        s_db->exec(QStringLiteral("UPDATE Empresa SET PeriodoProtegido = '2024-01-01' WHERE ID = 1"));
        test::writeWarehouse(*s_db, {1, QStringLiteral("A1"), QStringLiteral("Uno"), QString(), true});
        test::writeWarehouse(*s_db, {1, QStringLiteral("A2"), QStringLiteral("Dos"), QString(), true});
        test::writeWarehouse(*s_db, {1, QStringLiteral("BAJA"), QStringLiteral("De baja"), QString(), false});
        test::FxProduct product;
        product.code = QStringLiteral("P1");
        test::writeProduct(*s_db, product);
    }
    void SetUp() override
    {
        test::StockWindowTest<StockCardsTest>::SetUp();
        // Line tables are emptied before their headers, and Movimientos and ProductosStocks after
        // both, so anything the line triggers write during the deletes is cleared too. The INSERT
        // crosses three counter codes with two series, giving six rows. chr(64 + s) makes the
        // letter: series 1 starts at A000000 and series 2 at B000000, so the first numbers handed
        // out are A000001 and B000001.
        s_db->exec(QStringLiteral("DELETE FROM DiarioMovProductosLin; DELETE FROM DiarioMovProductosCab;"
                                  " DELETE FROM TraspasosProductosLin; DELETE FROM TraspasosProductosCab;"
                                  " DELETE FROM Movimientos; DELETE FROM ProductosStocks; DELETE FROM Contadores;"
                                  // Counters in force since before every date the tests use.
                                  "INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado,"
                                  " Incremento, Activo) SELECT 1, c, s, '2020-01-01', chr(64 + s) || '000000', 1, 1"
                                  " FROM (VALUES (13), (14), (15)) AS k(c), (VALUES (1), (2)) AS t(s)"));
        // The protected period was stored with plain SQL, so the company settings are loaded again
        // before a card is opened.
        ReloadCompanySettings(m_conn.get());
    }
    void TearDown() override
    {
        // A QPointer turns null when its object is destroyed, so a card that is already gone is
        // skipped instead of being freed twice. as_const keeps the loop from detaching the list.
        for (TfwModuleForm *card : std::as_const(m_cards))
            if (card)
                card->Free();
        test::StockWindowTest<StockCardsTest>::TearDown();
    }
    // Creates the card by class name, hands it the key and only then shows it, since the key
    // decides which document is opened. An invalid QVariant means no key and gives a new document;
    // {0, 1000002} opens a stored journal. The cast is unchecked, so className must name Card or a
    // class derived from it. The fixture frees the card, not the caller.
    template<class Card> Card *open(const QString &className, const QVariant &key = QVariant())
    {
        auto *card = static_cast<Card *>(CreateModule(className));
        card->Link()->KeyValue = key;
        card->ShowModule();
        settle();
        m_cards << card;
        return card;
    }
    // Gives one string per row with the columns joined by "|", such as "0|2000001|2". It reads the
    // tables themselves, so the checks see what was stored and not what a card still holds in its
    // data sets.
    QStringList sql(const QString &text) { return testsupport::QueryRows(s_db->connection(), text); }
    // Without a matching counter row the result is an empty string, because value(0) tolerates an
    // empty list. A missing counter can therefore be told apart from one standing at A000000.
    QString lastUsed(int code, int series)
    {
        return sql(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = %1 AND Serie = %2")
                       .arg(code)
                       .arg(series))
            .value(0);
    }
    // Appends a line and fills it but leaves it pending, so the checks run later, when the test
    // calls SaveChanges. Tipo 0 is an entry and 1 an exit; FindField is asked first so that the
    // helper also serves line data sets without that field. Unidades and Cantidad get the same
    // amount.
    static void setLine(dataset::DataSet *lines, int tipo, const QString &almacen, const char *unidades)
    {
        lines->Append();
        if (lines->FindField(QStringLiteral("Tipo")))
            lines->FieldByName(QStringLiteral("Tipo"))->setValue(tipo);
        lines->FieldByName(QStringLiteral("Producto"))->setValue(QStringLiteral("P1"));
        // An empty almacen marks a transfer line: the value then goes to AlmacenOrigen and is A1.
        // With "BAJA" the field is Almacen and the value is BAJA.
        lines->FieldByName(almacen.isEmpty() ? QStringLiteral("AlmacenOrigen") : QStringLiteral("Almacen"))
            ->setValue(almacen.isEmpty() ? QStringLiteral("A1") : almacen);
        lines->FieldByName(QStringLiteral("Unidades"))->setAsCurrency(Currency::parse(QLatin1String(unidades)));
        lines->FieldByName(QStringLiteral("Cantidad"))->setAsCurrency(Currency::parse(QLatin1String(unidades)));
    }
    // An empty result means that the action ran to its end without a MessageError, which is how
    // the tests assert success. Exceptions of unrelated types are not caught here and reach the
    // test.
    static QString messageOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }

    QList<QPointer<TfwModuleForm>> m_cards;
};

// Checks which counter a new document draws from for each form of key. The number is taken as soon
// as the card opens, before anything is saved, and cancelling puts the counter back.
TEST_F(StockCardsTest, ANewDocumentTakesTheNextNumberOfItsCounterAndSeries)
{
    struct Case {
        const char *className;
        QVariant key;
        int counter;
    };
    // The first element of a journal key chooses the counter, 0 for 13 and 1 for 14, and a key
    // outranks the default of the class: TkvPR320 uses 14 without a key but 13 with {0}. A number
    // of 0, as in {1, 0}, still means a new document. Transfers use 15.
    const QList<Case> cases {
        {"TkvPR310", QVariant(), 13},
        {"TkvPR310", QVariantList {0}, 13},
        {"TkvPR310", QVariantList {1}, 14},
        {"TkvPR310", QVariantList {1, 0}, 14},
        {"TkvPR320", QVariant(), 14},
        {"TkvPR320", QVariantList {0}, 13},
        {"TkvPR335", QVariant(), 15},
        {"TkvPR335", 0, 15},
    };
    for (const Case &c : cases) {
        // Removes the rows SetUp made, so each case also shows that the card creates a missing
        // counter. After the cancel the row is still there, back at A000000.
        s_db->exec(QStringLiteral("DELETE FROM Contadores"));
        auto *card = open<TkvStockDocumentCard>(QLatin1String(c.className), c.key);
        EXPECT_EQ(card->MainDataSet()->State(), dataset::DataSetState::Insert) << c.className;
        EXPECT_EQ(card->NumberText(), "A000001") << c.className;
        // The stored number is the series followed by six digits: A000001 is 1 * 1000000 + 1 =
        // 1000001, and B000001 is 2000001.
        EXPECT_EQ(card->MainDataSet()->FieldByName(QStringLiteral("Numero"))->AsInteger(), 1000001);
        EXPECT_EQ(lastUsed(c.counter, 1), "A000001") << c.className << " counter " << c.counter;
        // Cancelling the new document gives its number back.
        card->CancelChanges();
        EXPECT_EQ(lastUsed(c.counter, 1), "A000000") << c.className;
    }
}

TEST_F(StockCardsTest, ClosingANewJournalWithoutSavingGivesTheNumberBackAndTheNextGetsItAgain)
{
    auto *card = open<TkvPR310>(QStringLiteral("TkvPR310"));
    // The edit makes the card ask about saving when it closes. An untouched new card closes
    // without that question.
    card->Header()->Motivo->setAsString(QStringLiteral("Prueba"));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_TRUE(card->CloseModule());
    settle();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("¿Desea guardar los cambios pendientes?")});
    EXPECT_EQ(lastUsed(13, 1), "A000000");
    EXPECT_TRUE(sql(QStringLiteral("SELECT Numero FROM DiarioMovProductosCab")).isEmpty());

    // The counter is back at A000000, so the second card gets the same number. Had the first one
    // been spent, this would be A000002.
    auto *again = open<TkvPR310>(QStringLiteral("TkvPR310"));
    EXPECT_EQ(again->NumberText(), "A000001");
}

TEST_F(StockCardsTest, ASeriesChangedBeforeSavingTakesItsOwnCounter)
{
    auto *card = open<TkvPR310>(QStringLiteral("TkvPR310"));
    card->Header()->Fecha->setAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // The card already holds A000001 from series 1. Saving under series 2 has to give that number
    // back and take B000001, so both counters are checked below.
    card->Header()->Serie->setAsInteger(2);
    setLine(card->Lines()->DataSet(), 0, QStringLiteral("A1"), "1");
    card->SaveChanges();
    EXPECT_EQ(card->NumberText(), "B000001");
    EXPECT_EQ(lastUsed(13, 1), "A000000");
    EXPECT_EQ(lastUsed(13, 2), "B000001");
    EXPECT_EQ(sql(QStringLiteral("SELECT CodDiario, Numero, Serie FROM DiarioMovProductosCab")),
        QStringList {QStringLiteral("0|2000001|2")});
}

// Tries three saves on one card: refused without lines, refused with a line, accepted once the
// date is moved. The dates sit on both sides of the limit: 2023-12-31 is refused and 2024-01-01
// passes.
TEST_F(StockCardsTest, AHeaderDateBeforeTheProtectedPeriodIsRefused)
{
    for (const char *className : {"TkvPR310", "TkvPR335"}) {
        auto *card = open<TkvStockDocumentCard>(QLatin1String(className));
        dataset::DataSet *header = card->MainDataSet();
        header->FieldByName(QStringLiteral("Fecha"))->setAsDateTime(QDateTime(QDate(2023, 12, 31), QTime(0, 0)));
        // No line has been added yet, so getting the period message shows that the date is checked
        // before the refusal of a document without lines.
        EXPECT_EQ(messageOf([&] { card->SaveChanges(); }), kLock) << className;
        // A header is saved with its lines: an entry, or a transfer whose
        // exit goes on although the origin holds nothing.
        const bool journal = QLatin1String(className) == QLatin1String("TkvPR310");
        setLine(card->LinesComponent()->DataSet(), 0, journal ? QStringLiteral("A1") : QString(), "1");
        EXPECT_EQ(messageOf([&] { card->SaveChanges(); }), kLock) << className;
        header->FieldByName(QStringLiteral("Fecha"))->setAsDateTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        // SetUp emptied the stocks, so a transfer out of A1 raises the stock question, and option
        // 1 goes on with the exit. The journal line is an entry and raises none, so no answer is
        // queued for it.
        if (!journal)
            boxes.answer(TfwScriptedMessages::option(1));
        EXPECT_EQ(messageOf([&] { card->SaveChanges(); }), QString()) << "the lock date itself passes";
    }
    // A single row in each table, numbered 1000001, shows that the two refused saves stored
    // nothing and used up no further number.
    EXPECT_EQ(sql(QStringLiteral("SELECT Numero, Fecha::date FROM DiarioMovProductosCab")),
        QStringList {QStringLiteral("1000001|2024-01-01")});
    EXPECT_EQ(sql(QStringLiteral("SELECT Numero, Fecha::date FROM TraspasosProductosCab")),
        QStringList {QStringLiteral("1000001|2024-01-01")});
}

// Follows the stock of one product in A1: 10 come in, 4 go out and 6 remain, so an exit of 100 is
// more than there is. Each line is saved on its own, because the check has to see the stock left
// by the lines before it.
TEST_F(StockCardsTest, JournalLinesPassTheStockCheckAndMoveTheStockThroughTheTriggers)
{
    auto *card = open<TkvPR310>(QStringLiteral("TkvPR310"));
    card->Header()->Fecha->setAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    dataset::DataSet *lines = card->Lines()->DataSet();
    setLine(lines, 0, QStringLiteral("A1"), "10");
    lines->FieldByName(QStringLiteral("Precio"))->setAsCurrency(Currency::parse(QStringLiteral("2.5")));
    card->SaveChanges();
    setLine(lines, 1, QStringLiteral("A1"), "4");
    card->SaveChanges();
    // An exit beyond the stock is put to the user: cancelling keeps the
    // line out.
    setLine(lines, 1, QStringLiteral("A1"), "100");
    // Option 0 is "&Cancelar". Cancelling ends the save with EAbort and not with a message, which
    // is why messageOf is not used here.
    boxes.answer(TfwScriptedMessages::option(0));
    EXPECT_THROW(card->SaveChanges(), EAbort);
    // One request in total also proves that the entry of 10 and the exit of 4 raised no question.
    // It is an ASSERT because at(0) below needs the element to exist.
    ASSERT_EQ(boxes.optionRequests.size(), 1);
    EXPECT_EQ(boxes.optionRequests.at(0).options,
        QStringList(
            {QStringLiteral("&Cancelar"), QStringLiteral("&Continuar con la salida"), QStringLiteral("&Ver Stocks")}));
    // The refused line is still pending in the data set; it is dropped so that the next save deals
    // only with the line added after it.
    lines->Cancel();
    // A line the stock check refuses (an inactive warehouse) is not stored.
    setLine(lines, 1, QStringLiteral("BAJA"), "1");
    EXPECT_EQ(messageOf([&] { card->SaveChanges(); }),
        QStringLiteral("Almacén Inactivo. \r\n\r\nNo se permiten movimientos en el Almacén: BAJA."));
    lines->Cancel();

    // Importe is units times price, 10 * 2.5 = 25. The exit was given no price and stays at 0.
    // Neither refused line left a row.
    EXPECT_EQ(sql(QStringLiteral("SELECT CodDiario, Numero, Linea, Tipo, Almacen, Unidades, Importe"
                                 " FROM DiarioMovProductosLin ORDER BY Linea")),
        QStringList({QStringLiteral("0|1000001|1|0|A1|10|25"), QStringLiteral("0|1000001|2|1|A1|4|0")}));
    // The test writes no movement itself. Each one repeats the number, line, type, warehouse and
    // units of its journal line and takes the date from the header.
    EXPECT_EQ(sql(QStringLiteral("SELECT Origen, Documento, DocumentoLin, Tipo, Almacen, Unidades, Fecha::date"
                                 " FROM Movimientos ORDER BY DocumentoLin")),
        QStringList(
            {QStringLiteral("0|1000001|1|0|A1|10|2024-03-01"), QStringLiteral("0|1000001|2|1|A1|4|2024-03-01")}));
}

// One transfer line yields two movements of the same amount, an exit from the origin and an entry
// into the destination. The stock question concerns the origin, while the inactive warehouse is
// tried as the destination.
TEST_F(StockCardsTest, TransferLinesLeaveTheOriginAndEnterTheDestination)
{
    auto *card = open<TkvPR335>(QStringLiteral("TkvPR335"));
    card->Header()->Fecha->setAsDateTime(QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
    card->Header()->AlmacenOrigen->setAsString(QStringLiteral("A1"));
    card->Header()->AlmacenDestino->setAsString(QStringLiteral("A2"));
    dataset::DataSet *lines = card->Lines()->DataSet();
    setLine(lines, 0, QString(), "3");
    EXPECT_EQ(card->Lines()->AlmacenDestino->AsString(), "A2") << "the header's warehouses are the line's defaults";
    // Nothing is in stock at the origin: the user goes on with the exit.
    boxes.answer(TfwScriptedMessages::option(1));
    card->SaveChanges();
    EXPECT_EQ(boxes.optionRequests.size(), 1);
    // An inactive destination refuses the line.
    setLine(lines, 0, QString(), "1");
    card->Lines()->AlmacenDestino->setAsString(QStringLiteral("BAJA"));
    // The first line took 3 out of an empty A1, leaving -3, so the origin is short again and an
    // answer is queued for that question.
    boxes.answer(TfwScriptedMessages::option(1));
    EXPECT_EQ(messageOf([&] { card->SaveChanges(); }),
        QStringLiteral("Almacén Inactivo. \r\n\r\nNo se permiten movimientos en el Almacén: BAJA."));
    lines->Cancel();

    EXPECT_EQ(sql(QStringLiteral("SELECT Numero, Linea, AlmacenOrigen, AlmacenDestino FROM TraspasosProductosLin")),
        QStringList {QStringLiteral("1000001|1|A1|A2")});
    // Ordering by Tipo puts the entry into A2 (0) ahead of the exit from A1 (1), so the two rows
    // come in a fixed order.
    EXPECT_EQ(sql(QStringLiteral("SELECT Origen, Documento, Tipo, Almacen, Unidades, Fecha::date"
                                 " FROM Movimientos ORDER BY Tipo")),
        QStringList({QStringLiteral("2|1000001|0|A2|3|2024-05-02"), QStringLiteral("2|1000001|1|A1|3|2024-05-02")}));
}

// Uses two journals, 1000001 in the open period and 1000002 before the protected date. Every
// change to the second is refused, while deleting the first must leave the rows of the second
// alone.
TEST_F(StockCardsTest, DeletingAJournalTakesItsLinesAndMovementsUnlessItIsProtected)
{
    // Plain SQL is needed because a card refuses to save a journal dated 2023-12-01. The line
    // triggers still run on these inserts, so the movements exist before a card is opened.
    s_db->exec(QStringLiteral(
        "INSERT INTO DiarioMovProductosCab (Empresa, CodDiario, Numero, Serie, Fecha) VALUES"
        " (1, 0, 1000001, 1, '2024-02-01'), (1, 0, 1000002, 1, '2023-12-01');"
        "INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto, Almacen, Unidades,"
        " Cantidad) VALUES (1, 0, 1000001, 1, 0, 'P1', 'A1', 6, 6), (1, 0, 1000001, 2, 0, 'P1', 'A2', 1, 1),"
        " (1, 0, 1000002, 1, 0, 'P1', 'A1', 9, 9);"));
    auto *locked = open<TkvPR310>(QStringLiteral("TkvPR310"), QVariantList {0, 1000002});
    EXPECT_EQ(messageOf([&] { locked->Header()->Delete(); }), kLock);
    EXPECT_EQ(messageOf([&] { locked->Lines()->Delete(); }), kLock);
    // The new date is itself allowed, so the refusal comes from the date already stored. Checking
    // the new date alone would let a protected journal be moved out and then changed.
    locked->Header()->Edit();
    locked->Header()->Fecha->setAsDateTime(QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    EXPECT_EQ(messageOf([&] { locked->SaveChanges(); }), kLock) << "nor moved out of the protected period";
    locked->CancelChanges();

    auto *card = open<TkvPR310>(QStringLiteral("TkvPR310"), QVariantList {0, 1000001});
    // Only the header is deleted by the test; its two lines, 6 units in A1 and 1 in A2, and their
    // movements go with it.
    card->Header()->Delete();
    EXPECT_EQ(sql(QStringLiteral("SELECT Numero, COUNT(*) FROM DiarioMovProductosLin GROUP BY Numero")),
        QStringList {QStringLiteral("1000002|1")});
    EXPECT_EQ(
        sql(QStringLiteral("SELECT Documento, Unidades FROM Movimientos")), QStringList {QStringLiteral("1000002|9")});
}

// No answer is queued, since no box may appear. Each card shows A000001 because the three draw on
// different counters, and closing gives the number back just as cancelling does.
TEST_F(StockCardsTest, AnUntouchedNewDocumentClosesWithoutAQuestionAndSpendsNoNumber)
{
    for (const char *className : {"TkvPR310", "TkvPR320", "TkvPR335"}) {
        auto *card = open<TkvStockDocumentCard>(QLatin1String(className));
        EXPECT_EQ(card->NumberText(), "A000001") << className;
        EXPECT_TRUE(card->CloseModule()) << className;
        settle();
        EXPECT_TRUE(boxes.texts().isEmpty()) << className;
    }
    EXPECT_TRUE(sql(QStringLiteral("SELECT Numero FROM DiarioMovProductosCab UNION ALL"
                                   " SELECT Numero FROM TraspasosProductosCab"))
                    .isEmpty());
    // The last six characters leave out the series letter, so one query finds a used number in
    // either series.
    EXPECT_TRUE(
        sql(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE right(UltimoUsado, 6) <> '000000'")).isEmpty());
}

TEST_F(StockCardsTest, AHeaderWithoutLinesIsNotSavedAndSpendsNoNumber)
{
    const QString noLines = QStringLiteral("El documento no tiene líneas: no se guarda.");
    auto *card = open<TkvPR310>(QStringLiteral("TkvPR310"));
    card->Header()->Motivo->setAsString(QStringLiteral("Sin líneas"));
    EXPECT_EQ(messageOf([&] { card->SaveChanges(); }), noLines);
    EXPECT_EQ(card->MainDataSet()->State(), dataset::DataSetState::Insert) << "what was typed stays";
    // Asked to save on closing, the refusal is shown and the user leaves.
    boxes.answer(
        {TfwScriptedMessages::result(mrYes), TfwScriptedMessages::enter(), TfwScriptedMessages::result(mrYes)});
    // The queued answers are used in order: yes to saving, enter to dismiss the refusal, and yes
    // to the box that follows it, which lets the card close although nothing was saved.
    EXPECT_TRUE(card->CloseModule());
    settle();
    // Three boxes are expected but only the first two texts are compared. The ASSERT stops the
    // test before a shorter list is examined.
    ASSERT_EQ(boxes.texts().size(), 3);
    EXPECT_EQ(
        boxes.texts().mid(0, 2), QStringList({QStringLiteral("¿Desea guardar los cambios pendientes?"), noLines}));
    EXPECT_TRUE(sql(QStringLiteral("SELECT Numero FROM DiarioMovProductosCab")).isEmpty());
    EXPECT_EQ(lastUsed(13, 1), "A000000");
    EXPECT_EQ(open<TkvPR310>(QStringLiteral("TkvPR310"))->NumberText(), "A000001");
}

TEST_F(StockCardsTest, TheEntriesCardShowsItsHeaderFieldsAboveALinesGridThatFillsTheWindow)
{
    auto *card = open<TkvPR310>(QStringLiteral("TkvPR310"));
    // A fixed size gives the pixel limits below a known base, whatever size the card would open
    // with.
    card->resize(1280, 800);
    settle();
    QStringList shown;
    for (const TfwDBEdit *edit : card->findChildren<TfwDBEdit *>())
        if (edit->isVisibleTo(card))
            shown << edit->DataField();
    for (const char *field : {"Numero", "Serie", "Fecha", "Motivo"})
        EXPECT_TRUE(shown.contains(QLatin1String(field))) << field << " in " << shown.join(u',').toStdString();
    // isVisibleTo asks whether the grid would show if the card did, so the check does not depend
    // on the state of the card's own window.
    const QWidget *grid = card->LinesGrid();
    ASSERT_TRUE(grid->isVisibleTo(card));
    const QRect area = card->ClientArea()->rect();
    EXPECT_GE(grid->width(), area.width() - 20);
    EXPECT_GE(grid->height(), 300);
    EXPECT_GE(grid->geometry().bottom(), area.bottom() - 20) << "the grid reaches the bottom of the window";
    for (const TfwDBEdit *edit : card->findChildren<TfwDBEdit *>()) {
        if (edit->isVisibleTo(card)) {
            // Both points are mapped to the card, because positions relative to different parents
            // cannot be compared. The bottom edge of each visible edit has to lie above the top
            // edge of the grid.
            EXPECT_LT(edit->mapTo(card, QPoint(0, edit->height())).y(), grid->mapTo(card, QPoint(0, 0)).y())
                << edit->DataField().toStdString() << " above the grid";
        }
    }
}

// Opens stored documents with the key forms in use: journal and number for TkvPR310, and a plain
// number or a list of one for TkvPR335.
TEST_F(StockCardsTest, SavedDocumentsOpenOnTheKeysTheirOpenersPass)
{
    // Two journals share the number 1000007 and differ in CodDiario, date and count of lines, so
    // opening the wrong one shows up in the date and the record count.
    s_db->exec(QStringLiteral(
        "INSERT INTO DiarioMovProductosCab (Empresa, CodDiario, Numero, Serie, Fecha) VALUES"
        " (1, 0, 1000007, 1, '2024-02-01'), (1, 1, 1000007, 1, '2024-02-02');"
        "INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto, Almacen, Unidades,"
        " Cantidad) VALUES (1, 1, 1000007, 1, 0, 'P1', 'A2', 6, 6);"
        "INSERT INTO TraspasosProductosCab (Empresa, Numero, Serie, Fecha) VALUES (1, 2000003, 2, '2024-02-03');"));
    struct Case {
        const char *className;
        QVariant key;
        const char *number;
        const char *fecha;
        int lines;
    };
    const QList<Case> cases {
        {"TkvPR310", QVariantList {0, 1000007}, "A000007", "2024-02-01", 0},
        {"TkvPR310", QVariantList {1, 1000007}, "A000007", "2024-02-02", 1},
        {"TkvPR335", 2000003, "B000003", "2024-02-03", 0},
        {"TkvPR335", QVariantList {2000003}, "B000003", "2024-02-03", 0},
    };
    for (const Case &c : cases) {
        auto *card = open<TkvStockDocumentCard>(QLatin1String(c.className), c.key);
        // Browse tells a stored document from a new one, which would be in Insert.
        EXPECT_EQ(card->MainDataSet()->State(), dataset::DataSetState::Browse) << c.className;
        EXPECT_EQ(card->NumberText(), QLatin1String(c.number)) << c.className;
        EXPECT_EQ(card->MainDataSet()->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date(),
            QDate::fromString(QLatin1String(c.fecha), Qt::ISODate));
        EXPECT_EQ(card->LinesComponent()->DataSet()->RecordCount(), c.lines) << c.className;
    }
    EXPECT_TRUE(
        sql(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE right(UltimoUsado, 6) <> '000000'")).isEmpty())
        << "opening takes no number";
}

} // namespace
} // namespace talvo
