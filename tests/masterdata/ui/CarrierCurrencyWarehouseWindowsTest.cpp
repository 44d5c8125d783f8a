// The carrier tariff, currency, warehouse, web-shop and analytic windows on a
// database, offscreen with scripted message boxes.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QFileInfo>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDebug.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/store/fwModulesXML.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/BalanceRegeneration.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/WebShopParams.h"
#include "shell/core/SharedSecretKey.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/ui/CarrierCurrencyWarehouseWindows.h"
#include "masterdata/ui/kvGN002T.h"
#include "masterdata/ui/kvGN012A.h"
#include "masterdata/ui/kvGN014.h"
#include "masterdata/ui/kvGN071.h"
#include "masterdata/ui/kvGeneralTables.h"
#include "masterdata/ui/kvLDG592F.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyCreation.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/StoreWindowSession.h"

namespace talvo {
namespace {

// Opens master-data windows by their registered names on a test database and checks what they
// show, what they return and what they leave in the tables. The base fixture registers the windows
// once, then gives each test emptied tables, a company and a store session; derived fixtures add
// carriers with tariffs, or warehouses. Message boxes go to a scripted recorder, and windows
// opened by the code under test are found and closed from timers queued beforehand. Results are
// read back with plain SQL over s_db, apart from the windows' own datasets, so a value that stayed
// in a grid is not taken for a stored one.
class WindowsIVTest : public test::DataConnectionTest<WindowsIVTest> {
protected:
    static void SetUpTestSuite()
    {
        // Registration comes before any test because make finds a window by its class name through
        // CreateModule.
        RegisterGeneralTableWindows();
        RegisterCarrierCurrencyWarehouseWindows();
        OpenDatabase(QStringLiteral("md_windows_iv"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Each test gets its own ini file in a fresh folder. It is set before the base SetUp and
        // the store session, so both already start with the redirected file.
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        DataConnectionTest::SetUp();
        s_db->exec(
            QStringLiteral("DELETE FROM Transportistas; DELETE FROM TransportistasTarifas; DELETE FROM Monedas;"
                           " DELETE FROM MonedasFracciones; DELETE FROM MonedasCotizaciones; DELETE FROM Almacenes;"
                           " DELETE FROM AlmacenesInspecciones; DELETE FROM AlmacenesInspeccionesAnalisis;"
                           " DELETE FROM CodigosAnalisis; DELETE FROM _ModulesUser; DELETE FROM _Modules"));
        test::writeCompany(*s_db, {});
        m_session = std::make_unique<test::TStoreWindowSession>(m_dir.path(), *s_db, m_conn.get());
    }
    void TearDown() override
    {
        // The session was built last, on the connection and the folder, so it is dropped first,
        // while both still exist.
        m_session.reset();
        DataConnectionTest::TearDown();
        // The folder is removed together with the fixture, so the registry must not keep a path
        // into it.
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    // Creates the window without showing it, so that a test can still set its link before
    // ShowModule. The cast is unchecked: T must be the class registered under className. A null
    // key means that the window opens without one. The window stays with the test, which frees it,
    // through a QPointer where closing may already have destroyed it.
    template<class T> T *make(const QString &className, QObject *master = nullptr, const QVariant &key = QVariant())
    {
        auto *w = static_cast<T *>(CreateModule(className, master));
        w->Link()->KeyValue = key;
        return w;
    }
    template<class T> T *open(const QString &className, QObject *master = nullptr, const QVariant &key = QVariant())
    {
        T *w = make<T>(className, master, key);
        w->ShowModule();
        test::settle();
        return w;
    }
    // Gives one string per row with the columns joined by a bar, so company 1 and carrier MRW read
    // as 1|MRW. A null column becomes empty text, the same as an empty string. A statement that
    // fails marks the test as failed and returns an empty list.
    QStringList rows(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString();
            out << cols.join(u'|');
        }
        return out;
    }
    // Lists the message boxes shown so far in this test, in order. Several tests expect it to be
    // empty, and print its contents when it is not, so an unexpected error can be read in the test
    // output.
    QStringList texts() const
    {
        QStringList out;
        for (const TfwMessageRequest &m : boxes.messages)
            out << m.text;
        return out;
    }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    std::unique_ptr<test::TStoreWindowSession> m_session;
};

// ---- carrier tariffs

class CarrierTariffsTest : public WindowsIVTest {
protected:
    void SetUp() override
    {
        WindowsIVTest::SetUp();
        // SEUR exists in companies 1 and 2, and tariff 08 under two carriers, so a window that
        // filtered by company or by carrier alone would show a row too many. NADA has no tariffs
        // at all.
        s_db->exec(QStringLiteral(
            "INSERT INTO Transportistas (Empresa, Codigo, Descripcion) VALUES (1, 'SEUR', 'Seur'),"
            " (1, 'MRW', 'Mrw'), (1, 'NADA', 'Sin tarifas'), (2, 'SEUR', 'Otra empresa');"
            " INSERT INTO TransportistasTarifas (Empresa, Transportista, Codigo, Descripcion, Precio) VALUES"
            " (1, 'SEUR', '28', 'Madrid', 12.5), (1, 'SEUR', '08', 'Barcelona', 9.75), (1, 'SEUR', '46', 'Valencia', "
            "11),"
            " (1, 'MRW', '08', 'Barcelona', 7), (2, 'SEUR', '08', 'Otra', 1)"));
    }
};

TEST_F(CarrierTariffsTest, TheTariffsWindowFollowsTheCarriersGrid)
{
    auto *carriers = open<TkvGeneralTable>(QStringLiteral("TkvGN002"));
    TfwDataComponent *dc = carriers->Component();
    ASSERT_TRUE(dc->DataSet()->Locate(QStringLiteral("Codigo"), QStringLiteral("SEUR")));
    // A pending edit of the carrier is saved first.
    dc->Edit();
    dc->DataSet()->FieldByName(QStringLiteral("Descripcion"))->setValue(QStringLiteral("Seur Express"));
    QAction *tariffsItem = carriers->findChild<QAction *>(QStringLiteral("TarifasItem"));
    ASSERT_NE(tariffsItem, nullptr);
    EXPECT_EQ(tariffsItem->text(), QStringLiteral("&Tarifas"));
    // The edit above has not been posted by the test. The SQL below reads the table and not the
    // grid, so it finds the new name only if the menu action saved the row.
    tariffsItem->trigger();
    test::settle();
    EXPECT_EQ(rows(QStringLiteral("SELECT Descripcion FROM Transportistas WHERE Empresa = 1 AND Codigo = 'SEUR'")),
        QStringList {QStringLiteral("Seur Express")});

    // The action hands back no window, so it is looked for among all the widgets of the
    // application. The carriers grid stays usable beside it, which the second half of the test
    // depends on.
    TkvGN002T *tariffs = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *t = qobject_cast<TkvGN002T *>(w))
            tariffs = t;
    ASSERT_NE(tariffs, nullptr);
    EXPECT_EQ(tariffs->ModuleCaption(), QStringLiteral("Tarifa Transportista"));
    // The window works with the carriers grid as its master, which is why a Locate in that grid is
    // enough to change the tariffs shown here.
    EXPECT_TRUE(tariffs->SharedMaster());
    EXPECT_EQ(tariffs->GetDefaultColumns(), QStringLiteral("Codigo;Descripcion;Precio"));
    // The tariffs were inserted as 28, 08, 46 and must come out ordered by code. Company 2 also
    // has a SEUR tariff 08, and a second 08 here would mean that it had leaked in.
    EXPECT_EQ(
        test::ColumnValues(tariffs->Tariffs()->DataSet(), QStringLiteral("Codigo")), (QStringList {"08", "28", "46"}));

    // Moving in the carriers grid shows that carrier's tariffs; a new one takes its key.
    ASSERT_TRUE(dc->DataSet()->Locate(QStringLiteral("Codigo"), QStringLiteral("MRW")));
    test::settle();
    EXPECT_EQ(test::ColumnValues(tariffs->Tariffs()->DataSet(), QStringLiteral("Codigo")), QStringList {"08"});
    // The test fills in just the code and the price. Company and carrier have to come from the
    // current master row, so the new tariff is stored as 1|MRW next to the existing 1|SEUR.
    tariffs->Tariffs()->Append();
    tariffs->Tariffs()->DataSet()->FieldByName(QStringLiteral("Codigo"))->setValue(QStringLiteral("28"));
    tariffs->Tariffs()->DataSet()->FieldByName(QStringLiteral("Precio"))->setValue(8.0);
    tariffs->Tariffs()->Post();
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa, Transportista FROM TransportistasTarifas WHERE Codigo = '28'"
                                  " ORDER BY Transportista")),
        (QStringList {"1|MRW", "1|SEUR"}));
}

TEST_F(CarrierTariffsTest, ThePickerOpensOnTheProvinceAndReturnsThePrice)
{
    // The start of the postal code picks the tariff: 08020 opens on 08, and 46 on 46. A code whose
    // province has no tariff, such as 99000, falls back to the first one, 08 at 9.75. An unknown
    // carrier behaves like one without tariffs.
    const struct {
        const char *carrier;
        const char *postalCode;
        const char *current; // the tariff the grid opens on
        QVariant result;
        int modalResult;
    } cases[] = {
        {"SEUR", "08020", "08", 9.75, mrOk},
        {"SEUR", "", "08", 9.75, mrOk}, // no province: the first tariff
        {"SEUR", "99000", "08", 9.75, mrOk},
        {"SEUR", "46", "46", 11.0, mrOk},
        {"NADA", "08020", "", QVariant(), 0}, // no tariffs: no price, no OK
        {"NOEXISTE", "08020", "", QVariant(), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.carrier) + " " + c.postalCode);
        auto *w = make<TkvGN002S>(QStringLiteral("TkvGN002S"), nullptr,
            QVariantList {QString::fromLatin1(c.carrier), QString::fromLatin1(c.postalCode)});
        // Accepting a row may close the window and let it be destroyed once events run, so the raw
        // pointer is not used after the last settle unless this one is still set.
        QPointer<TkvGN002S> alive(w);
        w->ShowModule();
        test::settle();
        EXPECT_EQ(w->EditMode(), 1);
        EXPECT_EQ(w->GridMode(), 1);
        dataset::DataSet *ds = w->Tariffs()->DataSet();
        // An empty grid has no current tariff to read, so it is compared as empty text, which is
        // what the last two cases expect.
        EXPECT_EQ(ds->IsEmpty() ? QString() : ds->FieldByName(QStringLiteral("Codigo"))->AsString(),
            QString::fromLatin1(c.current));
        w->SelectRow();
        // Without a row to take, the result stays a null value and the modal result 0, so the
        // caller can tell "nothing chosen" from a price.
        EXPECT_EQ(w->Link()->ResultValue, c.result);
        EXPECT_EQ(w->ModalResult(), c.modalResult);
        test::settle();
        if (alive)
            alive->Free();
    }
}

// ---- currencies

TEST_F(WindowsIVTest, EuroDenominationsAreAddedOnceAndOtherCurrenciesStartEmpty)
{
    s_db->exec(QStringLiteral("INSERT INTO Monedas (Codigo, Descripcion) VALUES ('USD', 'Dolar'), ('EUR', 'Euro')"));
    // Opening the window is what fills the euro, so it is opened twice. The first pass adds the 15
    // denominations and the second must find them and add none; filling again would leave 30 rows
    // in the table.
    for (int pass = 0; pass < 2; ++pass) {
        auto *w = open<TkvGN012A>(QStringLiteral("TkvGN012A"), nullptr, QStringLiteral("EUR"));
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Fracciones de la Moneda"));
        EXPECT_EQ(w->Fractions()->DataSet()->RecordCount(), 15);
        w->Free();
        test::settle();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MonedasFracciones WHERE CodigoMoneda = 'EUR'")),
        QStringList {QStringLiteral("15")});

    // The dollar exists as a currency but gets no denominations, so its grid opens empty, and
    // without any message.
    auto *usd = open<TkvGN012A>(QStringLiteral("TkvGN012A"), nullptr, QStringLiteral("USD"));
    EXPECT_TRUE(usd->Fractions()->IsEmpty());
    usd->Free();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
}

TEST_F(WindowsIVTest, TheCurrenciesGridSharesItsCurrencyWithTheDenominations)
{
    // The euro sorts between the other two codes, so a grid that jumped to its first or last row
    // during the fill would be caught by the check on the current currency.
    s_db->exec(QStringLiteral("INSERT INTO Monedas (Codigo, Descripcion) VALUES ('AUD', 'Dolar Australiano'),"
                              " ('EUR', 'Euro'), ('USD', 'Dolar')"));
    auto *currencies = open<TkvGeneralTable>(QStringLiteral("TkvGN012"));
    dataset::DataSet *ds = currencies->Component()->DataSet();
    ASSERT_TRUE(ds->Locate(QStringLiteral("Codigo"), QStringLiteral("EUR")));
    QAction *fractions = currencies->findChild<QAction *>(QStringLiteral("FraccionesItem"));
    ASSERT_NE(fractions, nullptr);
    int shown = -1;
    bool shared = false;
    QString current;
    // Context object of the timer. Once it is destroyed, a call still pending is dropped, which
    // matters because the lambda refers to local variables of this test.
    QObject testScope;
    // Queued before the trigger, so that the window can be inspected and closed even while trigger
    // is still waiting for it. If no window is found, shown stays at -1, so the check for 15 also
    // proves that the window opened.
    QTimer::singleShot(0, &testScope, [&] {
        for (QWidget *top : QApplication::allWidgets())
            if (auto *w = qobject_cast<TkvGN012A *>(top)) {
                shown = w->Fractions()->DataSet()->RecordCount();
                shared = w->SharedMaster();
                current = ds->FieldByName(QStringLiteral("Codigo"))->AsString();
                w->CloseModule();
            }
    });
    fractions->trigger();
    test::settle();
    EXPECT_EQ(shown, 15);
    EXPECT_TRUE(shared);
    // The caller's grid keeps its rows and its current currency while the euro is filled.
    EXPECT_EQ(current, QStringLiteral("EUR"));
    EXPECT_EQ(test::ColumnValues(ds, QStringLiteral("Codigo")), (QStringList {"AUD", "EUR", "USD"}));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
}

TEST_F(WindowsIVTest, ARateWindowWithoutKeyStartsANewRowDatedToday)
{
    s_db->exec(QStringLiteral("INSERT INTO Monedas (Codigo, Descripcion) VALUES ('USD', 'Dolar');"
                              " INSERT INTO MonedasCotizaciones VALUES ('2026-01-02', 'USD', 1.1)"));
    auto *w = open<TkvGN013A>(QStringLiteral("TkvGN013A"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Tabla de Cotizaciones"));
    dataset::DataSet *ds = w->Rates()->DataSet();
    EXPECT_EQ(ds->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date(), QDate::currentDate());
    ds->FieldByName(QStringLiteral("Moneda"))->setValue(QStringLiteral("USD"));
    ds->FieldByName(QStringLiteral("Cotizacion"))->setValue(1.25);
    w->Rates()->Post();
    w->Free();
    // The rate 1.25 tells the new row from the seeded one at 1.1, so the count is 1 only if the
    // post reached the table.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MonedasCotizaciones WHERE Cotizacion = 1.25")),
        QStringList {QStringLiteral("1")});

    // With a key the window shows that one rate instead of starting a new row. The key is the
    // currency followed by the date, the same order in which the search window returns it. Qt
    // turns the invalid QTime() into midnight, so the value holds the plain date.
    auto *one = open<TkvGN013A>(QStringLiteral("TkvGN013A"), nullptr,
        QVariantList {QStringLiteral("USD"), QDateTime(QDate(2026, 1, 2), QTime())});
    EXPECT_EQ(one->Rates()->DataSet()->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(one->Rates()->DataSet()->FieldByName(QStringLiteral("Cotizacion"))->AsFloat(), 1.1);
    one->Free();
}

TEST_F(WindowsIVTest, RatesAreSearchedAndInsertOpensANewRateRow)
{
    s_db->exec(QStringLiteral("INSERT INTO Monedas (Codigo, Descripcion) VALUES ('USD', 'Dolar'), ('GBP', 'Libra');"
                              " INSERT INTO MonedasCotizaciones VALUES ('2026-01-02', 'USD', 1.1),"
                              " ('2026-01-01', 'USD', 1.2), ('2026-01-01', 'GBP', 0.8)"));
    auto *w = open<TkvGN013>(QStringLiteral("TkvGN013"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Cotizaciones Monedas"));
    w->RunQuery();
    dataset::DataSet *result = w->RunMaker()->QueryData();
    ASSERT_TRUE(result && result->Active());
    EXPECT_EQ(test::ColumnValues(result, QStringLiteral("Moneda")), (QStringList {"GBP", "USD", "USD"}));
    // Within a currency the rates run by date, so the last row is the dollar of 2 January,
    // although it was inserted before the one of 1 January. The key read from it must name that
    // row, currency first.
    result->Last();
    QVariant key;
    w->RunMaker()->KeyCols().GetFieldValues(key);
    EXPECT_EQ(key.toList().value(0).toString(), QStringLiteral("USD"));
    EXPECT_EQ(key.toList().value(1).toDateTime().date(), QDate(2026, 1, 2));

    // "&Insertar": the rate grid, modal, on a new row dated today.
    bool seen = false;
    QObject testScope;
    // InsertRate does not return until the rate window closes, so the check has to be queued
    // before the call. If no window appears, seen stays false and the test fails after it.
    QTimer::singleShot(0, &testScope, [&seen] {
        for (QWidget *top : QApplication::allWidgets())
            if (auto *rate = qobject_cast<TkvGN013A *>(top)) {
                seen = rate->Rates()->DataSet()->State() == dataset::DataSetState::Insert
                    && rate->Rates()->DataSet()->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date() == Today();
                // The new row is dropped before closing, so that no half-filled rate is left
                // pending when the window goes.
                rate->Rates()->Cancel();
                rate->CloseModule();
            }
    });
    w->InsertRate();
    EXPECT_TRUE(seen);
    w->Free();
}

// ---- warehouses

class WarehouseWindowsTest : public WindowsIVTest {
protected:
    // Seeds four warehouses of company 1. The names of 01 and 02 contain a quote, a double dash, a
    // semicolon and comment marks; 03 is the inactive one; 10 shares the word Nave with 01 and 03,
    // and the group Sur with 03. Several tests check afterwards that there are still four rows, so
    // adding one here changes their expected counts.
    void SetUp() override
    {
        WindowsIVTest::SetUp();
        test::writeWarehouse(
            *s_db, {1, QStringLiteral("01"), QStringLiteral("Nave de O'Brien"), QStringLiteral("Norte")});
        test::writeWarehouse(*s_db, {1, QStringLiteral("02"), QStringLiteral("Silo -- uno; /* dos */"), QString()});
        test::writeWarehouse(
            *s_db, {1, QStringLiteral("03"), QStringLiteral("Nave vieja"), QStringLiteral("Sur"), false});
        test::writeWarehouse(*s_db, {1, QStringLiteral("10"), QStringLiteral("Nave grande"), QStringLiteral("Sur")});
    }
    // Puts the text in the search box, runs the search and returns the codes in the order of the
    // result. When there is no result dataset the list is empty. The walk moves the window's own
    // cursor, which ends at the end of the result.
    QStringList found(TkvGN014B *w, const QString &text)
    {
        w->SearchEdit()->setText(text);
        w->Search();
        QStringList out;
        dataset::DataSet *ds = w->Result();
        if (!ds)
            return out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName(QStringLiteral("Codigo"))->AsString();
        return out;
    }
};

TEST_F(WarehouseWindowsTest, FindTakesTheTypedTextLiterally)
{
    auto *w = open<TkvGN014B>(QStringLiteral("TkvGN014B"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Buscar Almacenes"));
    // Words are looked for in the name and the group, while text made of digits must equal the
    // code: 1 finds nothing, although both 01 and 10 contain it, and 10 finds just itself.
    const struct {
        const char *text;
        QStringList expected;
    } cases[] = {
        {"O'Brien", {"01"}},
        {"--", {"02"}},
        {"; /*", {"02"}},
        {"nave", {"01", "10"}}, // the inactive one is left out
        {"nave grande", {"10"}},
        {"sur", {"10"}}, // the group too
        {"1", {}}, // digits: the code
        {"10", {"10"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(found(w, QString::fromUtf8(c.text)), c.expected);
    }
    // The SQL monitor shows the text inside one literal.
    fwTrace()->SetActive(true);
    found(w, QStringLiteral("x'; DELETE FROM Almacenes --"));
    const QString lines = fwTrace()->Lines().join(u'\n');
    fwTrace()->SetActive(false);
    // The typed quote is doubled, each blank becomes a percent sign and one more is put at both
    // ends, so the whole text stays inside a single LIKE pattern. Blanks acting as wildcards also
    // means that words need not be adjacent, but must appear in the typed order.
    EXPECT_TRUE(lines.contains(QStringLiteral("LIKE '%x'';%DELETE%FROM%Almacenes%--%'"))) << lines.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Almacenes")), QStringList {QStringLiteral("4")});

    // The search leaves out inactive warehouses until this option is changed. With it, nave also
    // finds 03.
    w->Options().FindField(QStringLiteral("Estatus"))->SetValue(1); // "Todos"
    EXPECT_EQ(found(w, QStringLiteral("nave")), (QStringList {"01", "03", "10"}));
    w->Free();
}

// Texts compare as the server's collation compares them for people: case
// never counts (accented capitals too), accents always do.
TEST_F(WarehouseWindowsTest, FindIgnoresCaseButNotAccents)
{
    test::writeWarehouse(*s_db, {1, QStringLiteral("04"), QStringLiteral("Almacén Central"), QStringLiteral("Ñandú")});
    auto *w = open<TkvGN014B>(QStringLiteral("TkvGN014B"));
    // Each text changes either the case or the accents of the stored name or group. ALMACÉN still
    // matches because É and é differ in case alone; ALMACEN does not, because E and É are
    // different letters here.
    const struct {
        const char *text;
        QStringList expected;
    } cases[] = {
        {"central", {"04"}},
        {"CENTRAL", {"04"}},
        {"almacén", {"04"}},
        {"ALMACÉN", {"04"}},
        {"ALMACEN", {}},
        {"almacen central", {}},
        {"ñandú", {"04"}},
        {"NANDU", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The literals hold UTF-8, where é takes two bytes. Reading them as Latin-1 would turn it
        // into two characters, and the accented cases would find nothing.
        EXPECT_EQ(found(w, QString::fromUtf8(c.text)), c.expected);
    }
    w->Free();
}

TEST_F(WarehouseWindowsTest, FindInLookupModeReturnsTheKey)
{
    auto *w = make<TkvGN014B>(QStringLiteral("TkvGN014B"));
    // The mode is set between make and ShowModule, so that the window already opens as a lookup;
    // open would have shown it first.
    w->Link()->SetMode(QStringLiteral("lookup"));
    QPointer<TkvGN014B> alive(w);
    w->ShowModule();
    test::settle();
    // This text matches warehouse 10 alone, so there is no doubt about which row AcceptRow takes
    // after found has walked through the result.
    found(w, QStringLiteral("grande"));
    w->AcceptRow();
    EXPECT_EQ(w->ModalResult(), mrOk);
    EXPECT_EQ(w->Link()->ResultKind(), QStringLiteral("PK"));
    EXPECT_EQ(w->Link()->ResultValue.toString(), QStringLiteral("10"));
    test::settle();
    if (alive)
        alive->Free();
}

// A view file as an attacker would write it: a column name that ends the
// select list and goes on as SQL, the sort on the same name.
QString hostileViewFile(const QString &folder, const QString &moduleId, const QString &table, const QString &field)
{
    // The name contains no blanks, with empty comments in their place. Its quotes are doubled
    // because it is written inside a quoted property of the design, where two quotes stand for
    // one.
    const QString hostile
        = QStringLiteral("1;UPDATE/**/Usuarios/**/SET/**/Grupo=''ADMIN''/**/WHERE/**/ID=5;SELECT/**/Almacenes.Codigo");
    // The first column is a real one, so the view still has something to show; the second is the
    // made-up name, which the order list repeats. The three values are put in by a single arg
    // call, so a percent sign inside one of them is not taken for another marker.
    const QString design = QStringLiteral("object TfwModuleQueryStore\r\n"
                                          "  Columns = <\r\n"
                                          "    item\r\n"
                                          "      TableName = '%1'\r\n"
                                          "      FieldName = '%3'\r\n"
                                          "    end\r\n"
                                          "    item\r\n"
                                          "      FieldName = '%2'\r\n"
                                          "    end>\r\n"
                                          "  Order = <\r\n"
                                          "    item\r\n"
                                          "      FieldName = '%2'\r\n"
                                          "    end>\r\n"
                                          "end\r\n")
                               .arg(table, hostile, field);
    const QString path = folder + QStringLiteral("/vista.xml");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The design goes into a CDATA section, where its angle brackets and quotes can stand as they
    // are without breaking the XML.
    file.write((QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>\r\n<TalvoModules Version=\"1.0\">\r\n"
                               "   <TalvoModule ID=\"%1\" Name=\"Estandard\" Type=\"2\" Desc=\"\">\r\n"
                               "<Form><![CDATA[%2]]></Form>\r\n   </TalvoModule>\r\n</TalvoModules>\r\n")
                    .arg(moduleId, design))
                   .toUtf8());
    return path;
}

TEST_F(WarehouseWindowsTest, AnImportedViewRunsOnlyTheNamesTheWindowOffers)
{
    // The fixture does not empty Usuarios, so user 5 is removed and inserted again to start from a
    // known group. If the group is still USER at the end, the statement hidden in the column name
    // did not run.
    s_db->exec(QStringLiteral("DELETE FROM Usuarios WHERE Id = 5;"
                              " INSERT INTO Usuarios (Id, Nombre, Login, Grupo) VALUES (5, 'Eva', 'eva', 'USER')"));
    TfwModulesXML xml;
    // The import itself is expected to succeed. What the test checks is what the window makes of
    // the stored view when it builds its search.
    ASSERT_TRUE(xml.ImportModuleDesign(hostileViewFile(m_dir.path(), QStringLiteral("TkvGN014B"),
                                           QStringLiteral("Almacenes"), QStringLiteral("Codigo")),
        TfwQueryViews::kQueryKind, m_conn.get(), QString(), QStringLiteral("TkvGN014B")));

    auto *w = open<TkvGN014B>(QStringLiteral("TkvGN014B"));
    QStringList codes = found(w, QStringLiteral("nave"));
    // The order of the rows is not part of this check, since the view's only sort column is the
    // made-up one, so the codes are sorted before they are compared.
    codes.sort();
    EXPECT_EQ(codes, (QStringList {"01", "10"}));
    QStringList fields;
    for (const dataset::Field *f : w->Result()->Fields())
        fields << f->FieldName().toLower();
    // Just the real column may be left in the result. Names are put in lower case first, so the
    // check does not depend on how the database spells them.
    EXPECT_EQ(fields, QStringList {QStringLiteral("codigo")});
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    w->Free();
    EXPECT_EQ(rows(QStringLiteral("SELECT Grupo FROM Usuarios WHERE Id = 5")), QStringList {QStringLiteral("USER")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Almacenes")), QStringList {QStringLiteral("4")});
}

// The same file through the rates window's "Importar...".
TEST_F(WindowsIVTest, AViewImportedIntoTheRatesWindowRunsOnlyItsOwnColumns)
{
    s_db->exec(QStringLiteral("DELETE FROM Usuarios WHERE Id = 5;"
                              " INSERT INTO Usuarios (Id, Nombre, Login, Grupo) VALUES (5, 'Eva', 'eva', 'USER');"
                              " INSERT INTO Monedas (Codigo, Descripcion) VALUES ('USD', 'Dolar');"
                              " INSERT INTO MonedasCotizaciones VALUES ('2026-01-02', 'USD', 1.1)"));
    CurrentUserRights().mayDesign = true; // importing designs asks for it
    QPointer<TkvGN013> first(open<TkvGN013>(QStringLiteral("TkvGN013")));
    // The answers are queued before the import starts, in the order in which its boxes ask: first
    // the file, then Enter for the message that follows.
    boxes.answer({TfwScriptedMessages::file(hostileViewFile(m_dir.path(), QStringLiteral("TkvGN013"),
                      QStringLiteral("MonedasCotizaciones"), QStringLiteral("Moneda"))),
        TfwScriptedMessages::enter()});
    first->ImportViews();
    test::settle();
    if (first)
        first->Free();

    // The imported view is checked in a newly opened window, since the import tells the user to
    // close and open again.
    auto *w = open<TkvGN013>(QStringLiteral("TkvGN013"));
    w->RunQuery();
    dataset::DataSet *result = w->RunMaker()->QueryData();
    ASSERT_TRUE(result && result->Active());
    EXPECT_EQ(test::ColumnValues(result, QStringLiteral("Moneda")), QStringList {QStringLiteral("USD")});
    for (const dataset::Field *f : result->Fields())
        EXPECT_FALSE(f->FieldName().contains(QStringLiteral("update"), Qt::CaseInsensitive));
    // The statement is checked as well as the columns, because foreign text could be part of the
    // SQL without showing up as a field of the result.
    EXPECT_FALSE(w->RunMaker()->SQLText().contains(QStringLiteral("UPDATE")));
    w->Free();
    EXPECT_EQ(texts().size(), 1) << texts().join(u'\n').toStdString(); // the import's "close and open again"
    EXPECT_EQ(rows(QStringLiteral("SELECT Grupo FROM Usuarios WHERE Id = 5")), QStringList {QStringLiteral("USER")});
}

TEST_F(WarehouseWindowsTest, TheCardShowsInactiveWarehousesAndNavigatesByCode)
{
    // Warehouse 03 is inactive. The search window leaves it out by default, but the card must open
    // it and say so in its message bar.
    auto *card = open<TkvGN014>(QStringLiteral("TkvGN014"), nullptr, QStringLiteral("03"));
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Almacenes"));
    EXPECT_EQ(card->GetMessageBarText().trimmed(), QStringLiteral("NO ACTIVO"));
    // The check above trims the text, so this one is needed to hold the blank that follows the
    // words.
    EXPECT_TRUE(card->GetMessageBarText().contains(QStringLiteral("NO ACTIVO ")));
    card->GoToRecord(2); // next: "10", active
    EXPECT_EQ(card->Warehouses()->Codigo->AsString(), QStringLiteral("10"));
    // The next code after 03 is 10, which is active, so the notice must disappear when the record
    // changes and not just be right on opening.
    EXPECT_TRUE(card->MessageBar()->isHidden());

    // A new card with an existing code jumps to that warehouse.
    card->NewWarehouse();
    // Assigning the code to the new row is enough to cause the jump. The insert is given up, the
    // dataset returns to Browse on 01, and the row count below shows that no second 01 was stored.
    card->Warehouses()->Codigo->setValue(QStringLiteral("01"));
    EXPECT_EQ(card->Warehouses()->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(card->Warehouses()->Descripcion->AsString(), QStringLiteral("Nave de O'Brien"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Almacenes")), QStringList {QStringLiteral("4")});

    // Typing over an existing one a code that does not exist warns and stays.
    card->Warehouses()->Edit();
    // The key of an existing warehouse is not renamed this way. An unknown code ends the edit and
    // leaves the card on 01 with one message; a known code, such as 02 further down, moves the
    // card to that warehouse.
    card->CodeChange(QStringLiteral("ZZ"));
    EXPECT_EQ(texts(), QStringList {QStringLiteral("Codigo Inexistente: ZZ")});
    EXPECT_EQ(card->Warehouses()->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(card->Warehouses()->Codigo->AsString(), QStringLiteral("01"));
    card->Warehouses()->Edit();
    card->CodeChange(QStringLiteral("02"));
    EXPECT_EQ(card->Warehouses()->Codigo->AsString(), QStringLiteral("02"));
    card->Free();

    // Opened again without a key, it shows the warehouse last shown.
    card = open<TkvGN014>(QStringLiteral("TkvGN014"));
    // The first card was freed while on 02, so the code must have been kept somewhere outside the
    // window.
    EXPECT_EQ(card->Warehouses()->Codigo->AsString(), QStringLiteral("02"));
    card->Free();
}

TEST_F(WarehouseWindowsTest, AnalysesAreFilledByOrderOnceAndAFailureIsShown)
{
    // Two orders are in play. The analyses are added by Orden, that is Humedad, Gluten, Proteina,
    // while the grid lists them by name, with Gluten first. The failing case below relies on the
    // difference.
    s_db->exec(QStringLiteral(
        "INSERT INTO CodigosAnalisis (Empresa, Codigo, Orden) VALUES (1, 'Proteina', 3), (1, 'Humedad', 1),"
        " (1, 'Gluten', 2);"
        " INSERT INTO AlmacenesInspecciones (Empresa, Almacen, Fecha) VALUES (1, '01', '2026-05-04'),"
        " (1, '01', '2026-06-01')"));
    const QVariantList may {QStringLiteral("01"), QDateTime(QDate(2026, 5, 4), QTime())};
    // Both passes open the inspection of 4 May. The first fills in its three analyses and the
    // second must add none, so the table ends with 3 rows and not 6.
    for (int pass = 0; pass < 2; ++pass) {
        auto *w = open<TkvGN014A>(QStringLiteral("TkvGN014A"), nullptr, may);
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Analisis Almacen"));
        EXPECT_EQ(test::ColumnValues(w->Analyses()->DataSet(), QStringLiteral("Analisis")),
            (QStringList {"Gluten", "Humedad", "Proteina"}));
        w->Free();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlmacenesInspeccionesAnalisis")), QStringList {"3"});

    // A row another user added meanwhile stops the fill with its error shown;
    // the rows posted before it stay.
    s_db->exec(QStringLiteral("CREATE FUNCTION fx_analisis_gluten() RETURNS trigger LANGUAGE plpgsql AS $$"
                              " BEGIN IF NEW.Analisis = 'Gluten' THEN RAISE EXCEPTION 'Gluten bloqueado'; END IF;"
                              " RETURN NEW; END $$;"
                              " CREATE TRIGGER fx_analisis_gluten BEFORE INSERT ON AlmacenesInspeccionesAnalisis"
                              " FOR EACH ROW EXECUTE FUNCTION fx_analisis_gluten()"));
    auto *w = open<TkvGN014A>(QStringLiteral("TkvGN014A"), nullptr,
        QVariantList {QStringLiteral("01"), QDateTime(QDate(2026, 6, 1), QTime())});
    // Trigger and function are removed before the first ASSERT that follows. A failed ASSERT
    // leaves the test at once, and a trigger left behind would go on refusing Gluten in this
    // database.
    s_db->exec(QStringLiteral("DROP TRIGGER fx_analisis_gluten ON AlmacenesInspeccionesAnalisis;"
                              " DROP FUNCTION fx_analisis_gluten()"));
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().type, mtError);
    EXPECT_TRUE(boxes.messages.first().text.contains(QStringLiteral("Gluten bloqueado")))
        << boxes.messages.first().text.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Analisis FROM AlmacenesInspeccionesAnalisis WHERE Fecha = '2026-06-01'")),
        QStringList {"Humedad"});
    // The refused row must not stay pending: the dataset has to be out of its insert state before
    // the window is freed.
    EXPECT_EQ(w->Analyses()->State(), dataset::DataSetState::Browse);
    w->Free();
}

TEST_F(WarehouseWindowsTest, TheInspectionsFollowTheWarehouse)
{
    // Warehouse 01 gets its later inspection first, and 10 gets one as well, so the window has to
    // sort by date and keep to its own warehouse to pass.
    s_db->exec(QStringLiteral("INSERT INTO AlmacenesInspecciones (Empresa, Almacen, Fecha) VALUES"
                              " (1, '01', '2026-06-01'), (1, '01', '2026-05-04'), (1, '10', '2026-01-01')"));
    auto *w = open<TkvGN014I>(QStringLiteral("TkvGN014I"), nullptr, QStringLiteral("01"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Inspecciones Almacen"));
    QStringList dates;
    dataset::DataSet *ds = w->Inspections()->DataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
        dates << ds->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date().toString(Qt::ISODate);
    EXPECT_EQ(dates, (QStringList {"2026-05-04", "2026-06-01"}));
    w->Free();
}

TEST_F(WarehouseWindowsTest, TheMultiSelectListsActiveWarehousesAndJoinsTheChoice)
{
    // The key is the earlier choice, with the codes joined by bars and here in no particular
    // order.
    auto *w = make<TkvGN015>(QStringLiteral("TkvGN015"), nullptr, QStringLiteral("10|03|01"));
    QPointer<TkvGN015> alive(w);
    w->ShowModule();
    test::settle();
    dataset::DataSet *ds = w->Warehouses()->DataSet();
    EXPECT_EQ(test::ColumnValues(ds, QStringLiteral("Codigo")), (QStringList {"01", "02", "10"}));
    EXPECT_EQ(w->Selection()->Count(), 2); // the inactive "03" cannot be chosen
    ASSERT_TRUE(ds->Locate(QStringLiteral("Codigo"), QStringLiteral("02")));
    w->ToggleSelection();
    w->SelectRow();
    EXPECT_EQ(w->ModalResult(), mrOk);
    // ToggleSelection added 02, the row located before it. The codes are joined in the order of
    // the grid, so a choice passed in as 10|03|01 comes back as 01|02|10, without the inactive
    // warehouse.
    EXPECT_EQ(w->Link()->ResultValue.toString(), QStringLiteral("01|02|10"));
    test::settle();
    if (alive)
        alive->Free();
}

// ---- web shop

TEST_F(WindowsIVTest, SavingTheShopValuesEnciphersTheTokensAndPublishesThem)
{
    // Registered before the window saves and before the settings are reloaded, because both are
    // expected to fill in the shop values of the active company.
    RegisterWebShopSettingsPublisher();
    // A token stored as plain text. The window must still read it, and saving must encipher it
    // too, although the test never edits that field.
    s_db->exec(QStringLiteral("INSERT INTO _ModulesUser (ID, Usr, VarName, V_String) VALUES"
                              " ('TkvGN071', -1, 'TokenClientes', 'claroantiguo')"));
    auto *w = open<TkvGN071>(QStringLiteral("TkvGN071"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Paramétros Conexión con PrestaShop"));
    EXPECT_EQ(w->Node(QStringLiteral("TokenClientes"))->GetValue().toString(), QStringLiteral("claroantiguo"));
    // The screen shows a mask, while GetValue above returns the token itself, which is what the
    // save works from.
    EXPECT_EQ(w->Node(QStringLiteral("TokenClientes"))->GetDisplayText(), QStringLiteral("************"));
    w->Node(QStringLiteral("URL"))->SetValue(QStringLiteral("https://tienda/admin"));
    w->Node(QStringLiteral("TokenProductos"))->SetValue(QStringLiteral("tokenproductos123"));
    QPointer<TkvGN071> alive(w);
    w->btnStartClick(w->btnOk());
    test::settle();
    // No key anywhere yet: the first save makes one and says where it should go.
    EXPECT_EQ(texts(), (QStringList {WebShopKeyMadeNotice(QSettings().fileName()), WebShopChangeNotice()}));
    EXPECT_EQ(WebShopChangeNotice(),
        QStringLiteral("ATENCIÓN: Si hay otros usuarios ahora conectados en TALVO, estos deberan salir de TALVO y "
                       "volver a entrar para que los cambios tengan efecto en su sesión."));
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());

    // The C collation makes strpos compare the characters as they are, whatever collation the
    // column has. No row may contain either token in plain text, neither the one just typed nor
    // the one that was there before.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM _ModulesUser WHERE ID = 'TkvGN071' AND ("
                                  "strpos(V_String COLLATE \"C\", 'tokenproductos123') > 0 OR "
                                  "strpos(V_String COLLATE \"C\", 'claroantiguo') > 0)")),
        QStringList {"0"});
    // The settings in memory hold the tokens in plain form, ready for use; it is the stored copy
    // that is enciphered.
    const TPrestaShopParams published = WebShopParamsOf(kvRegistroEmpresaActiva());
    EXPECT_EQ(published.URL, QStringLiteral("https://tienda/admin"));
    EXPECT_EQ(published.TokenProductos, QStringLiteral("tokenproductos123"));
    EXPECT_EQ(published.TokenClientes, QStringLiteral("claroantiguo"));
    EXPECT_EQ(PrestaShopPageAddress(published, TPrestaShopArea::Orders, QStringLiteral("7")),
        QStringLiteral("https://tienda/admin?controller=AdminOrders&id_order=7&vieworder"));

    // Opening a company copies the stored values, deciphered.
    ClearCompanySettings();
    // The values are shown to be empty first, so that the match after the reload can come only
    // from the database.
    EXPECT_EQ(WebShopParamsOf(kvRegistroEmpresaActiva()), TPrestaShopParams());
    ReloadCompanySettings(m_conn.get());
    EXPECT_EQ(WebShopParamsOf(kvRegistroEmpresaActiva()), published);
    ClearCompanySettings();
}

TEST_F(WindowsIVTest, AFailedStoreIsReportedAndTheDialogStaysOpen)
{
    auto *w = open<TkvGN071>(QStringLiteral("TkvGN071"));
    w->Node(QStringLiteral("TokenPedidos"))->SetValue(QString(200, u'p')); // too long once enciphered
    w->btnStartClick(w->btnOk());
    test::settle();
    ASSERT_EQ(boxes.messages.size(), 1);
    // The single box must be something other than the change notice, which would tell the user
    // that the values had been saved.
    EXPECT_NE(boxes.messages.first().text, WebShopChangeNotice());
    EXPECT_TRUE(w->isVisible());
    // The count covers all the rows of this window and not just the long token, so a save that had
    // stored some of the values before failing would be noticed.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM _ModulesUser WHERE ID = 'TkvGN071'")), QStringList {"0"});
    w->Free();
}

// ---- analytic groups and balances

TEST_F(WindowsIVTest, AnalyticGroupsWindowTicksAndReadsTheGroups)
{
    auto *w = make<TkvLDGGruposAnaliticos>(QStringLiteral("TkvLDGGruposAnaliticos"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Grupos Analíticos"));
    EXPECT_EQ(w->DataSheet()->FindNode(QStringLiteral("Grupo9"))->GetCaption(), QStringLiteral("Grupo 9"));
    EXPECT_EQ(w->GetSelectedGroups(), QString());
    // The call ticks groups and does not untick any. Here 0, 10 and a name no group and are
    // skipped, since the groups run from 1 to 9, and the later 6;7 is added to the 3 already
    // ticked.
    w->SetSelectedGroups(QStringLiteral("0;10;a;3"));
    EXPECT_EQ(w->GetSelectedGroups(), QStringLiteral("3"));
    w->SetSelectedGroups(QStringLiteral("6;7"));
    EXPECT_EQ(w->GetSelectedGroups(), QStringLiteral("3;6;7"));
    w->Free();

    // The company window's slot: OK gives the list, Cancel nothing.
    ASSERT_TRUE(CompanyWindowSlots().chooseAnalyticGroups);
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        // The slot shows the window and waits for it, so the answer is queued first. Group 1 is
        // ticked on top of the 6;7 passed in: OK returns 1;6;7 in ascending order, while Cancel
        // must give no value at all, neither an empty list nor the old one.
        QTimer::singleShot(0, [accept] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *g = qobject_cast<TkvLDGGruposAnaliticos *>(top)) {
                    g->SetSelectedGroups(QStringLiteral("1"));
                    if (accept)
                        g->btnStartClick(g->btnOk());
                    else
                        g->btnCancelClick();
                }
        });
        const std::optional<QString> chosen = CompanyWindowSlots().chooseAnalyticGroups(QStringLiteral("6;7"));
        if (accept)
            EXPECT_EQ(chosen, std::optional<QString>(QStringLiteral("1;6;7")));
        else
            EXPECT_FALSE(chosen.has_value());
    }
}

// Takes the place of the ledger service and writes down each step as text, in the order of the
// calls; deleting the accounts of length 5 in company 1 becomes "borrar 1 5". With fail set, the
// bank step throws, so a run can be stopped after the other steps have been recorded.
class FxLedgerSteps : public ILedgerRegeneration {
public:
    QStringList calls;
    bool fail = false;
    void DeleteAccountsOfLength(TfwConnection &, int company, int length) override
    {
        calls << QStringLiteral("borrar %1 %2").arg(company).arg(length);
    }
    void RegenerateHigherLevelAccounts(TfwConnection &, int company) override
    {
        calls << QStringLiteral("nivel mayor %1").arg(company);
    }
    void RegenerateLedgerBalanceViews(TfwConnection &) override { calls << QStringLiteral("saldos"); }
    void RegenerateBankBalanceView(TfwConnection &) override
    {
        // The throw comes before the entry is written, so "bancos" in the list means that this
        // step really finished.
        if (fail)
            throw std::runtime_error("sin vista de bancos");
        calls << QStringLiteral("bancos");
    }
};

TEST_F(WindowsIVTest, RegenerateBalancesRunsTheStepsAndClosesOrStaysOnAFailure)
{
    auto steps = std::make_shared<FxLedgerSteps>();
    // The services are shared by the whole program, so the former one is kept and put back at the
    // end of the test.
    const auto previous = MasterDataServices::Replace(&TMasterDataServices::ledgerRegeneration, steps, "steps");
    auto *w = open<TkvLDG592>(QStringLiteral("TkvLDG592"));
    QPointer<TkvLDG592> alive(w);
    EXPECT_EQ(w->Button1()->text(), QStringLiteral("Regenerar Saldos"));
    EXPECT_TRUE(w->Label5()->text().startsWith(QStringLiteral("ATENCIÓN: Ningun otro usuario")));

    steps->fail = true;
    w->Button1()->click();
    test::settle();
    // This is an ASSERT because w is used right after it, and would be a dangling pointer if the
    // failed run had destroyed the window. The window has to survive with its button enabled,
    // since the second attempt uses the same one.
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Button1()->isEnabled());
    EXPECT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages.first().text.contains(QStringLiteral("sin vista de bancos")));

    steps->fail = false;
    // The steps recorded by the failed run are cleared, so the list compared below belongs to the
    // second run alone and shows its complete order.
    steps->calls.clear();
    w->Button1()->click();
    test::settle();
    EXPECT_EQ(steps->calls, (QStringList {"borrar 1 5", "nivel mayor 1", "saldos", "bancos"}));
    // The message of the failed run is still the first in the list, so the closing notice is
    // looked for at the end.
    EXPECT_EQ(texts().last(), QStringLiteral("Proceso Finalizado Correctamente."));
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    MasterDataServices::Replace(&TMasterDataServices::ledgerRegeneration, previous, "steps");
}

} // namespace
} // namespace talvo
