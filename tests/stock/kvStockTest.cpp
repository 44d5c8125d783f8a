// The stock check of one movement, the cost of an outgoing line and the two
// small checks of warehouse state and period lock, over movements written
// straight into the database.
#include <QSqlError>
#include <QSqlQuery>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatDateTime.h"
#include "shell/core/CompanyParameters.h"
#include "stock/StockServices.h"
#include "stock/kvStock.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/AreaServiceScope.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Seeds one database for the whole suite with three warehouses, six products and their movements,
// then puts TkvStock::Check through refusals, warnings and the shortage question. A refusal makes
// the check return false, or throw EStop when raising. A warning returns true and leaves its text
// in Message(). A shortage while raising becomes a question, whose cancel answer throws EAbort.
// Tests share the seeded rows but get a fresh TkvStock and freshly loaded company settings, so a
// test that changes rows must use ones that no other test reads, or remove them.
const QDate LockDate(2024, 3, 10);
// The date of a check unless a case gives another. It lies after LockDate, so the period lock
// stays out of the way, and after the expiry of batch L2 but before those of L1 and LB.
const QDate Today(2024, 4, 1);

class StockCheckTest : public test::DataConnectionTest<StockCheckTest> {
protected:
    // Runs once for the suite, in a fixed order: warehouses and products first, then the product
    // flags, then the movements, then the minimum stock and the batch rows. The quantities are the
    // base of the numbers in the expected messages, so changing one here changes texts further
    // down.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("stock_check"));
        test::writeWarehouse(*s_db, {1, QStringLiteral("Central"), QStringLiteral("Central"), {}, true});
        test::writeWarehouse(*s_db, {1, QStringLiteral("Tienda"), QStringLiteral("Tienda"), {}, true});
        test::writeWarehouse(*s_db, {1, QStringLiteral("Cerrado"), QStringLiteral("Cerrado"), {}, false});
        for (const char *code : {"P", "SINMIN", "BLOQ", "TRAZ", "LIBRE", "VAR"}) {
            test::FxProduct p;
            p.code = QString::fromLatin1(code);
            p.name = QStringLiteral("Nombre ") + p.code;
            p.blocked = p.code == QLatin1String("BLOQ");
            p.variantDimensions = p.code == QLatin1String("VAR") ? 1 : 0;
            test::writeProduct(*s_db, p);
        }
        // TRAZ becomes the product that must name batch and expiry date. LIBRE has its shortage
        // notice switched off, which is why taking 100 of its single unit passes without a word.
        s_db->exec(QStringLiteral("UPDATE Productos SET Trazabilidad = 1 WHERE Codigo = 'TRAZ';"
                                  " UPDATE Productos SET AvisaFaltaStock = 0 WHERE Codigo = 'LIBRE'"));
        move("P", "Central", 0, "10");
        move("SINMIN", "Central", 0, "10");
        move("BLOQ", "Central", 0, "10");
        move("LIBRE", "Central", 0, "1");
        // Three batches make 4 + 10 + 5 = 19 units of TRAZ. Asking for 5 of L1 is therefore short
        // in the batch while the product as a whole has plenty, which keeps the two checks apart.
        move("TRAZ", "Central", 0, "4", "L1", QDate(2025, 6, 30));
        move("TRAZ", "Central", 0, "10", "L2", QDate(2024, 1, 31));
        move("TRAZ", "Central", 0, "5", "LB", QDate(2025, 1, 1));
        move("VAR", "Central", 0, "3", {}, {}, "ROJO");
        move("VAR", "Central", 0, "30", {}, {}, "AZUL");
        // An UPDATE changes only rows that exist, and this fixture inserts none into
        // ProductosStocks itself, so the statement has to follow the movements. SINMIN gets no
        // minimum here and can show the message for stock reaching zero. LB is the batch stored as
        // blocked.
        s_db->exec(QStringLiteral("UPDATE ProductosStocks SET StockMinimo = 5 WHERE Producto = 'P';"
                                  " INSERT INTO ProductosLotes (Empresa, Producto, Lote, FechaCaducidad, Bloqueado)"
                                  " VALUES (1, 'TRAZ', 'LB', '2025-01-01', 1), (1, 'TRAZ', 'L1', '2025-06-30', 0)"));
    }

    // The base SetUp comes first because m_conn and m_owner are used right after it. The company
    // starts with warnings on and negative stock allowed, the setting in which a shortage is a
    // warning and not a refusal.
    void SetUp() override
    {
        test::DataConnectionTest<StockCheckTest>::SetUp();
        setCompany(true, true);
        m_stock = new TkvStock(m_owner.get(), m_conn.get(), 1);
    }
    void TearDown() override
    {
        // The loaded company settings live outside the fixture, so they are dropped here before
        // the base tears the test down, and a later test starts from its own setCompany.
        ClearCompanySettings();
        test::DataConnectionTest<StockCheckTest>::TearDown();
    }

    // One movement of origin 0 "Ent/Sal".
    static void move(const char *producto, const char *almacen, int tipo, const char *unidades,
        const char *lote = nullptr, const QDate &caducidad = {}, const char *atributo1 = nullptr,
        const char *precio = "0", int origen = 0)
    {
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral(
            "INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Atributo1, NumeroSerie,"
            " FechaCaducidad, Unidades, Cantidad, PrecioNeto) VALUES (1, '2024-01-15', ?, ?, ?, ?, ?, ?, ?,"
            " CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric))"));
        // Tipo 0 is an entry and 1 an exit; the units are passed positive in both cases and the
        // type decides the sign.
        q.addBindValue(tipo);
        q.addBindValue(origen);
        q.addBindValue(QString::fromLatin1(producto));
        q.addBindValue(QString::fromLatin1(almacen));
        q.addBindValue(QString::fromLatin1(atributo1 ? atributo1 : ""));
        q.addBindValue(QString::fromLatin1(lote ? lote : ""));
        // A missing expiry date is bound as a typed null, not as an empty text, so the column
        // holds NULL. A check without expiry date can still find such a batch, as the recheck test
        // does with L9.
        q.addBindValue(
            caducidad.isValid() ? QVariant(caducidad.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime)));
        // Quantities travel as text and are cast to numeric by the database, so no binary floating
        // point gets between the literal and the stored value. The same text fills Unidades and
        // Cantidad.
        q.addBindValue(QString::fromLatin1(unidades));
        q.addBindValue(QString::fromLatin1(unidades));
        q.addBindValue(QString::fromLatin1(precio));
        // ASSERT leaves only this helper: the caller goes on after a failed insert, with the
        // failure recorded.
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // Writes the two switches, then the lock date, then reloads. The UPDATE needs the company row
    // to exist, and without the reload the checks would go on with the settings loaded before.
    // Tests call it again after SetUp, and the existing m_stock follows the new values, so the
    // settings are read at check time.
    void setCompany(bool warnNegative, bool allowNegative)
    {
        test::FxMasterCompany company;
        company.parameters = {QStringLiteral("AvisaStockNegativo=") + (warnNegative ? "-1" : "0"),
            QStringLiteral("PermiteSalidaStockNegativo=") + (allowNegative ? "-1" : "0")};
        test::writeCompany(*s_db, company);
        s_db->exec(QStringLiteral("UPDATE Empresa SET PeriodoProtegido = '2024-03-10' WHERE ID = 1"));
        ReloadCompanySettings(m_conn.get());
    }

    static Currency units(int n) { return Currency::fromInt(n); }

    // Puts the arguments in the order Check expects and fills in what most cases leave alone.
    // Positive units are an exit and negative ones an entry. raise and warn are neighbouring
    // bools, so swapping them compiles without complaint and changes the meaning: the first turns
    // refusals into exceptions, the second allows stock warnings.
    bool check(const QString &producto, const QString &almacen, int unidades, const QString &lote = {},
        const QDate &caducidad = {}, const QDate &fecha = Today, bool raise = false, bool warn = true,
        const QString &atributo1 = {}, int dim = 0)
    {
        return m_stock->Check(
            producto, almacen, lote, atributo1, {}, {}, caducidad, units(unidades), fecha, dim, raise, warn);
    }

    // Built anew in SetUp for each test with m_owner as its owner, so the fixture does not delete
    // it. It carries state between calls, namely Message(), Ask and the previous line, which a
    // test must reckon with when it checks several times.
    TkvStock *m_stock = nullptr;
};

// The two closing lines that name product and warehouse as they were passed in. They end the texts
// read from Message() and the text of the shortage question, but not the message of an EStop.
QString tail(const char *producto, const char *almacen)
{
    return QStringLiteral("\r\nProducto: ") + QString::fromLatin1(producto) + QStringLiteral("\r\nAlmacen: ")
        + QString::fromLatin1(almacen);
}

// All cases run on the same m_stock, and many expect an empty message right after one that left a
// text. The check must therefore clear Message() at its start, or the earlier warning would show
// up in the next case.
TEST_F(StockCheckTest, ChecksOneMovementWithoutRaising)
{
    // The date goes through DateToStr, so the expected text follows the program's date format and
    // does not fix one of its own.
    const QString period = QStringLiteral("Periodo Bloqueado: No se Permite Modificar o Realizar nuevos movimientos "
                                          "de Almacen con fecha inferior al ")
        + DateToStr(LockDate);
    struct Case {
        const char *name;
        // An empty product ends the check before anything else is looked at: the last case names
        // the inactive warehouse and still passes with no message.
        const char *producto;
        const char *almacen;
        // The sign matters. An inactive warehouse or a blocked product refuses 1 and -1 alike,
        // while a blocked batch refuses the exit and accepts the entry. For P, with 10 in stock
        // and a minimum of 5, taking 5 leaves 5 and is silent, taking 6 leaves 4 and warns, and
        // taking 11 is short.
        int unidades;
        const char *lote;
        // The expiry date is part of what identifies a batch: L1 asked for with 2025-06-29 finds 0
        // units, although L1 of 2025-06-30 has 4. For a traceable product both batch and date are
        // required.
        QDate caducidad;
        // Both date limits are strict. The lock refuses 9 March and lets 10 March through, and a
        // null date passes. Expiry is measured against this date too: L1 may still leave on 30
        // June 2025, its last day, without a warning.
        QDate fecha;
        // When false, taking 11 of 10 returns true with an empty message. That holds because the
        // company allows negative stock; where it does not, the refusal comes regardless of this
        // flag.
        bool warn;
        // True does not mean silent: an expired batch, a shortage or stock below the minimum
        // returns true and leaves a message.
        bool ok;
        QString message; // the whole text; "~" + text: the text is within
    } cases[] = {
        {"inactive warehouse", "P", "Cerrado", 1, "", {}, Today, true, false,
            QStringLiteral("Almacén Inactivo. \r\n\r\nNo se permiten movimientos en el Almacén: Cerrado.")
                + tail("P", "Cerrado")},
        {"inactive warehouse refuses entries too", "P", "Cerrado", -1, "", {}, Today, true, false,
            QStringLiteral("~Almacén Inactivo.")},
        {"unknown warehouse", "P", "Nada", 1, "", {}, Today, true, false,
            QStringLiteral("~El Almacén no existe: Nada")},
        {"no warehouse", "P", "", 1, "", {}, Today, true, false, QStringLiteral("~Debe indicar el Almacén")},
        {"day before the lock", "P", "Central", 1, "", {}, LockDate.addDays(-1), true, false,
            period + tail("P", "Central")},
        {"the lock date passes", "P", "Central", 1, "", {}, LockDate, true, true, QString()},
        {"a date without a day passes the lock", "P", "Central", 1, "", {}, QDate(), true, true, QString()},
        {"blocked product", "BLOQ", "Central", 1, "", {}, Today, true, false,
            QStringLiteral("~Producto Bloqueado: Nombre BLOQ")},
        {"blocked product refuses entries too", "BLOQ", "Central", -1, "", {}, Today, true, false,
            QStringLiteral("~Producto Bloqueado")},
        {"blocked batch", "TRAZ", "Central", 1, "LB", QDate(2025, 1, 1), Today, true, false,
            QStringLiteral("~Lote Bloqueado: LB")},
        {"a blocked batch may come back in", "TRAZ", "Central", -1, "LB", QDate(2025, 1, 1), Today, true, true,
            QString()},
        {"traceable without batch", "TRAZ", "Central", 1, "", QDate(2025, 6, 30), Today, true, false,
            QStringLiteral("~debe indicar el Lote")},
        {"traceable entry without batch", "TRAZ", "Central", -1, "", QDate(2025, 6, 30), Today, true, false,
            QStringLiteral("~debe indicar el Lote")},
        {"traceable without expiry", "TRAZ", "Central", 1, "L1", {}, Today, true, false,
            QStringLiteral("~debe indicar la Fecha de Caducidad")},
        {"expired batch warns", "TRAZ", "Central", 1, "L2", QDate(2024, 1, 31), Today, true, true,
            QStringLiteral("Lote Caducado: L2 (Fecha de Caducidad ") + DateToStr(QDate(2024, 1, 31))
                + QStringLiteral(").") + tail("TRAZ", "Central")},
        {"batch expiring on the day is not expired", "TRAZ", "Central", 1, "L1", QDate(2025, 6, 30), QDate(2025, 6, 30),
            true, true, QString()},
        {"short batch stock", "TRAZ", "Central", 5, "L1", QDate(2025, 6, 30), Today, true, true,
            QStringLiteral("Stock insuficiente del Lote L1: hay 4 y se necesitan 5.") + tail("TRAZ", "Central")},
        {"batch of another expiry date has no stock", "TRAZ", "Central", 1, "L1", QDate(2025, 6, 29), Today, true, true,
            QStringLiteral("~Stock insuficiente del Lote L1: hay 0")},
        {"stock reaching zero", "SINMIN", "Central", 10, "", {}, Today, true, true,
            QStringLiteral("El Stock del Producto queda a cero.") + tail("SINMIN", "Central")},
        {"below minimum", "P", "Central", 6, "", {}, Today, true, true,
            QStringLiteral("El Stock del Producto queda por debajo del mínimo (5).") + tail("P", "Central")},
        {"at the minimum", "P", "Central", 5, "", {}, Today, true, true, QString()},
        {"short stock warns", "P", "Central", 11, "", {}, Today, true, true,
            QStringLiteral("Stock insuficiente: hay 10 y se necesitan 11.") + tail("P", "Central")},
        {"stock of another warehouse does not count", "P", "Tienda", 1, "", {}, Today, true, true,
            QStringLiteral("~Stock insuficiente: hay 0 y se necesitan 1.")},
        {"without stock warnings", "P", "Central", 11, "", {}, Today, false, true, QString()},
        {"entries are never short", "P", "Tienda", -100, "", {}, Today, true, true, QString()},
        {"product without stock control", "LIBRE", "Central", 100, "", {}, Today, true, true, QString()},
        {"enough stock", "P", "Central", 2, "", {}, Today, true, true, QString()},
        {"no product: nothing to check", "", "Cerrado", 1, "", {}, Today, true, true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool ok = check(QString::fromLatin1(c.producto), QString::fromLatin1(c.almacen), c.unidades,
            QString::fromLatin1(c.lote), c.caducidad, c.fecha, false, c.warn);
        EXPECT_EQ(ok, c.ok);
        // Cases marked with "~" check a fragment and, separately, that the text ends with the
        // product and warehouse lines. An empty expected message has no mark and so demands that
        // Message() is empty.
        if (c.message.startsWith(u'~')) {
            EXPECT_TRUE(m_stock->Message().contains(c.message.mid(1))) << m_stock->Message().toStdString();
            EXPECT_TRUE(m_stock->Message().endsWith(tail(c.producto, c.almacen))) << m_stock->Message().toStdString();
        } else {
            EXPECT_EQ(m_stock->Message(), c.message);
        }
    }
}

// VAR holds 3 ROJO and 30 AZUL, 33 in all. Taking 4 ROJO must be short although the product has
// enough, and the same 4 of AZUL must pass. The last argument is 1 to match the product's
// variantDimensions.
TEST_F(StockCheckTest, VariantStockCountsTheVariantOnly)
{
    EXPECT_TRUE(check(
        QStringLiteral("VAR"), QStringLiteral("Central"), 4, {}, {}, Today, false, true, QStringLiteral("ROJO"), 1));
    EXPECT_TRUE(m_stock->Message().startsWith(QStringLiteral("Stock insuficiente: hay 3 y se necesitan 4.")))
        << m_stock->Message().toStdString();
    EXPECT_TRUE(check(
        QStringLiteral("VAR"), QStringLiteral("Central"), 4, {}, {}, Today, false, true, QStringLiteral("AZUL"), 1));
    EXPECT_EQ(m_stock->Message(), QString());
}

TEST_F(StockCheckTest, RaisingStopsWithTheRefusalAlone)
{
    try {
        check(QStringLiteral("P"), QStringLiteral("Cerrado"), 1, {}, {}, Today, true);
        // FAIL records the failure and returns; it does not throw, so the handler below cannot
        // take it for the expected stop.
        FAIL() << "no stop";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Almacén Inactivo. \r\n\r\nNo se permiten movimientos en el Almacén: "
                           "Cerrado."));
    }
    // The period lock stops in the same way as the warehouse, although P has enough stock for the
    // exit.
    EXPECT_THROW(check(QStringLiteral("P"), QStringLiteral("Central"), 1, {}, {}, LockDate.addDays(-1), true), EStop);
    // Warnings never raise; they stay readable.
    EXPECT_TRUE(check(QStringLiteral("SINMIN"), QStringLiteral("Central"), 10, {}, {}, Today, true));
    EXPECT_TRUE(m_stock->Message().startsWith(QStringLiteral("El Stock del Producto queda a cero.")));
}

// Covers raising with a shortage that the company tolerates: the user decides. Answers are
// scripted in advance and used up in order, one for each question, so their number must match the
// questions the check will ask.
TEST_F(StockCheckTest, AShortageIsPutToTheUserWhenRaising)
{
    QList<std::pair<QString, QVariant>> opened;
    // The opener is global and captures the local list by reference, so it has to be reset before
    // the test ends. It records the window class and the key it was asked to open.
    SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool modal) {
        EXPECT_TRUE(modal);
        opened.append({className, key});
        return QVariant();
    });
    TfwScriptedMessages messages;
    // Without an ask of the caller's, the stock windows' puts the question.
    const test::AreaServiceScope ask(&TStockServices::ask, WindowAsk());
    // "&Ver Stocks" shows the stocks and asks again; then the exit goes on.
    messages.answer({TfwScriptedMessages::option(2), TfwScriptedMessages::option(1)});
    EXPECT_TRUE(check(QStringLiteral("P"), QStringLiteral("Central"), 12, {}, {}, Today, true));
    ASSERT_EQ(messages.optionRequests.size(), 2);
    // A reference into the recorded requests. It is read before the next check, because a new
    // question appends to that list and may move its elements.
    const TfwOptionsRequest &asked = messages.optionRequests.at(0);
    EXPECT_EQ(asked.options,
        (QStringList {
            QStringLiteral("&Cancelar"), QStringLiteral("&Continuar con la salida"), QStringLiteral("&Ver Stocks")}));
    EXPECT_EQ(asked.optionIndex, 0) << "cancelling is the default";
    // The question carries the same text that a check without raising leaves in Message(), closing
    // lines included.
    EXPECT_EQ(asked.message, QStringLiteral("Stock insuficiente: hay 10 y se necesitan 12.") + tail("P", "Central"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).first, QStringLiteral("TkvPR032"));
    EXPECT_EQ(opened.at(0).second.toString(), QStringLiteral("P"));

    // "&Cancelar" and the dialog's own Cancel leave silently.
    messages.answer(TfwScriptedMessages::option(0));
    // EAbort, not EStop: the user has already chosen to leave, so there is no refusal text to
    // show.
    EXPECT_THROW(check(QStringLiteral("P"), QStringLiteral("Central"), 12, {}, {}, Today, true), EAbort);
    messages.answer(TfwScriptedMessages::cancel());
    EXPECT_THROW(check(QStringLiteral("P"), QStringLiteral("Central"), 12, {}, {}, Today, true), EAbort);

    // Without the warning switch nothing is asked.
    EXPECT_TRUE(check(QStringLiteral("P"), QStringLiteral("Central"), 12, {}, {}, Today, true, false));
    // Either switch is enough to silence the question: above, the caller's warn flag was false,
    // and here the company's own setting is off.
    setCompany(false, true);
    EXPECT_TRUE(check(QStringLiteral("P"), QStringLiteral("Central"), 12, {}, {}, Today, true));
    // Four in all: two from the check that looked at the stocks first and one for each cancelled
    // check. The last two checks added none.
    EXPECT_EQ(messages.optionRequests.size(), 4);
    EXPECT_EQ(messages.pendingAnswers(), 0);
    SetModuleWindowOpener({});
}

// A window that passes its ask answers the shortage: the box is its own,
// "&Ver Stocks" still shows the stocks and asks again.
TEST_F(StockCheckTest, AShortageIsAnsweredThroughTheWindowsAsk)
{
    int opened = 0;
    SetModuleWindowOpener([&opened](const QString &, const QVariant &, bool) {
        ++opened;
        return QVariant();
    });
    // Each case scripts the chosen option indexes, 0 cancel, 1 continue and 2 view stocks. With
    // {2, 2, 1} the question comes three times, the stocks open twice and the exit goes on; with
    // {2, 0} they open once and the check aborts.
    const struct {
        QList<int> answers;
        bool goesOn;
        int opened;
    } cases[] = {
        {{1}, true, 0},
        {{0}, false, 0},
        {{2, 2, 1}, true, 2},
        {{2, 0}, false, 1},
    };
    TfwScriptedMessages messages; // nothing reaches the message service
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answers.size());
        opened = 0;
        QList<TfwRuleNote> asked;
        // The callback captures this round's list and case by reference, so it is set again in
        // every round and cleared after the loop, before anything could call it with those locals
        // gone.
        m_stock->Ask = [&asked, &c](const TfwRuleNote &note) {
            asked.append(note);
            // The note is appended first, so size() - 1 is the index of the current question. A
            // question beyond the script gets 0, cancel, which ends a check that would otherwise
            // keep asking.
            return c.answers.value(asked.size() - 1, 0);
        };
        if (c.goesOn)
            EXPECT_TRUE(check(QStringLiteral("P"), QStringLiteral("Central"), 12, {}, {}, Today, true));
        else
            EXPECT_THROW(check(QStringLiteral("P"), QStringLiteral("Central"), 12, {}, {}, Today, true), EAbort);
        EXPECT_EQ(asked.size(), c.answers.size());
        EXPECT_EQ(opened, c.opened);
        ASSERT_FALSE(asked.isEmpty());
        const TfwRuleNote &question = asked.first();
        EXPECT_EQ(question.Kind, TfwRuleKind::Question);
        EXPECT_EQ(question.Caption, QStringLiteral("Aviso de Stock"));
        EXPECT_EQ(question.Look, TfwRuleLook::Caution);
        EXPECT_EQ(question.DefaultAnswer, 0) << "cancelling is the default";
        EXPECT_EQ(question.Options, StockShortageOptions());
        EXPECT_EQ(question.Subject.toString(), QStringLiteral("P"));
        EXPECT_EQ(
            question.Text, QStringLiteral("Stock insuficiente: hay 10 y se necesitan 12.") + tail("P", "Central"));
    }
    m_stock->Ask = nullptr;
    // The scripted service was in place all along and saw nothing, which shows that the callback
    // replaces the message box and does not merely precede it.
    EXPECT_TRUE(messages.optionRequests.isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty());
    SetModuleWindowOpener({});
}

// With negative stock forbidden a shortage is a refusal: false without raising, EStop with it, and
// no question in either case.
TEST_F(StockCheckTest, ExitsBeyondStockAreRefusedWhenTheCompanyForbidsThem)
{
    setCompany(true, false);
    TfwScriptedMessages messages;
    // The warning flag must make no difference here, since it governs warnings and this is a
    // refusal.
    for (bool warn : {true, false}) {
        SCOPED_TRACE(warn);
        EXPECT_FALSE(check(QStringLiteral("P"), QStringLiteral("Central"), 11, {}, {}, Today, false, warn));
        EXPECT_EQ(m_stock->Message(),
            QStringLiteral("Stock insuficiente: hay 10 y se necesitan 11.\r\nNo se permiten salidas con Stock "
                           "Negativo.")
                + tail("P", "Central"));
        // The batch alone can refuse: L1 has 4 units and 5 are asked for, although TRAZ has 19 in
        // Central.
        EXPECT_FALSE(check(QStringLiteral("TRAZ"), QStringLiteral("Central"), 5, QStringLiteral("L1"),
            QDate(2025, 6, 30), Today, false, warn));
        EXPECT_TRUE(m_stock->Message().startsWith(QStringLiteral("Stock insuficiente del Lote L1")));
    }
    EXPECT_THROW(check(QStringLiteral("P"), QStringLiteral("Central"), 11, {}, {}, Today, true), EStop);
    // Taking exactly what is there is no shortage: 10 - 10 = 0 is not negative, so the exit passes
    // even while raising.
    EXPECT_TRUE(check(QStringLiteral("P"), QStringLiteral("Central"), 10, {}, {}, Today, true));
    EXPECT_TRUE(messages.optionRequests.isEmpty());
}

// SetPrevious tells the check which units the stored line already took, so that editing the line
// does not count them twice. The setting lasts over several checks until it is replaced or
// cleared. SINMIN in Tienda is used by no other test, so these movements disturb none.
TEST_F(StockCheckTest, ARecheckOfTheSameLineCountsItsOldUnitsBack)
{
    // The line being edited already took 8 of the 10.
    move("SINMIN", "Tienda", 0, "10", "L9");
    move("SINMIN", "Tienda", 1, "8", "L9");
    EXPECT_TRUE(check(QStringLiteral("SINMIN"), QStringLiteral("Tienda"), 9));
    EXPECT_TRUE(m_stock->Message().startsWith(QStringLiteral("Stock insuficiente: hay 2 y se necesitan 9.")));

    // Case is ignored when the old line is matched: "sinmin" and "TIENDA" still count. The stock
    // is then 2 + 8 = 10, so 9 leaves 1 in silence, while 10 leaves zero and says so.
    m_stock->SetPrevious(QStringLiteral("sinmin"), QStringLiteral("TIENDA"), QString(), {}, {}, {}, {}, units(8));
    EXPECT_TRUE(check(QStringLiteral("SINMIN"), QStringLiteral("Tienda"), 9));
    EXPECT_EQ(m_stock->Message(), QString());
    EXPECT_TRUE(check(QStringLiteral("SINMIN"), QStringLiteral("Tienda"), 10));
    EXPECT_TRUE(m_stock->Message().startsWith(QStringLiteral("El Stock del Producto queda a cero.")));

    // Moved to another warehouse, the old units are not there.
    EXPECT_TRUE(check(QStringLiteral("SINMIN"), QStringLiteral("Central"), 11));
    EXPECT_TRUE(m_stock->Message().startsWith(QStringLiteral("Stock insuficiente: hay 10 y se necesitan 11.")));

    // The batch stock counts them back only for the same batch.
    m_stock->SetPrevious(
        QStringLiteral("SINMIN"), QStringLiteral("Tienda"), QStringLiteral("L9"), {}, {}, {}, {}, units(8));
    EXPECT_TRUE(check(QStringLiteral("SINMIN"), QStringLiteral("Tienda"), 9, QStringLiteral("L9")));
    EXPECT_EQ(m_stock->Message(), QString());
    // The product as a whole has 2 + 8 = 10 and would cover 3, but the 8 belong to L9, so L8 stays
    // at 0.
    EXPECT_TRUE(check(QStringLiteral("SINMIN"), QStringLiteral("Tienda"), 3, QStringLiteral("L8")));
    EXPECT_TRUE(
        m_stock->Message().startsWith(QStringLiteral("Stock insuficiente del Lote L8: hay 0 y se necesitan 3.")))
        << m_stock->Message().toStdString();
    m_stock->SetPrevious(
        QStringLiteral("SINMIN"), QStringLiteral("Tienda"), QStringLiteral("L8"), {}, {}, {}, {}, units(8));
    // The mirror case: the old units are now credited to L8, so L9 keeps its real 10 - 8 = 2 and
    // is short for 3.
    EXPECT_TRUE(check(QStringLiteral("SINMIN"), QStringLiteral("Tienda"), 3, QStringLiteral("L9")));
    EXPECT_TRUE(
        m_stock->Message().startsWith(QStringLiteral("Stock insuficiente del Lote L9: hay 2 y se necesitan 3.")))
        << m_stock->Message().toStdString();

    m_stock->ClearPrevious();
    EXPECT_TRUE(check(QStringLiteral("SINMIN"), QStringLiteral("Tienda"), 9));
    EXPECT_TRUE(m_stock->Message().startsWith(QStringLiteral("Stock insuficiente: hay 2 y se necesitan 9.")));
}

TEST_F(StockCheckTest, WarehouseStateAndPeriodLock)
{
    EXPECT_TRUE(m_stock->CheckWarehouseActive(QStringLiteral("Central"), true));
    // No warehouse counts as active in this small check, even while raising, whereas the full
    // check refuses a movement that names none.
    EXPECT_TRUE(m_stock->CheckWarehouseActive(QString(), true));
    EXPECT_FALSE(m_stock->CheckWarehouseActive(QStringLiteral("Cerrado"), false));
    EXPECT_EQ(m_stock->Message(),
        QStringLiteral("Almacén Inactivo. \r\n\r\nNo se permiten movimientos en el Almacén: Cerrado."));
    EXPECT_THROW(m_stock->CheckWarehouseActive(QStringLiteral("Cerrado"), true), EStop);

    // This class has no raise flag: an inactive warehouse throws at once, with a text that speaks
    // of purchases, sales and production.
    TkvAlmacenActivo almacen(nullptr, m_conn.get(), 1);
    almacen.Check(QStringLiteral("Central"));
    almacen.Check(QString());
    try {
        almacen.Check(QStringLiteral("Cerrado"));
        FAIL() << "no stop";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Almacén Inactivo. \r\n\r\nNo se permiten movimientos de Compra, Venta "
                           "y Producción en el Almacén: Cerrado."));
    }

    // CheckPeriod has no flag either and follows the same strict limit: the lock date and a null
    // date pass, the day before throws.
    m_stock->CheckPeriod(LockDate);
    m_stock->CheckPeriod(QDate());
    EXPECT_THROW(m_stock->CheckPeriod(LockDate.addDays(-1)), EStop);

    // Another company's lock is read from its row.
    test::FxMasterCompany other;
    other.id = 2;
    test::writeCompany(*s_db, other);
    s_db->exec(QStringLiteral("UPDATE Empresa SET PeriodoProtegido = '2024-06-01' WHERE ID = 2"));
    // Takes the company with each call and needs no ReloadCompanySettings, although the lock of
    // company 2 was written straight into its row a moment ago.
    TkvPeriodoProtegidoAlmacen2 period(nullptr, m_conn.get());
    period.Check(1, LockDate);
    period.Check(2, QDate(2024, 6, 1));
    // 1 May lies after company 1's lock of 10 March but before company 2's of 1 June. Passing
    // right after a check of company 2 shows that one company's lock is not kept for the other.
    period.Check(1, QDate(2024, 5, 1));
    try {
        period.Check(2, QDate(2024, 5, 31));
        FAIL() << "no stop";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Periodo Bloqueado: No se Permite Modificar o Realizar nuevos "
                           "movimientos de Almacen con fecha inferior al ")
                + DateToStr(QDate(2024, 6, 1)));
    }
    // The database is shared by the suite, so the second company is removed again.
    s_db->exec(QStringLiteral("DELETE FROM Empresa WHERE ID = 2"));
}

} // namespace
} // namespace talvo
