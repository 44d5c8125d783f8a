// The operations catalogue: counter 42 numbering new operations (the
// catch-up past codes in use, the number given back, two sessions at once),
// a code typed on the card, the finder's two-word search, the sample tariffs
// and the master tables' sample rows, the operators' employee check.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <latch>
#include <set>
#include <thread>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "hr/dmPersonal.h"
#include "masterdata/ReferenceRows.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/WorkOrderCardBuilders.h"
#include "tests/support/WorkshopCatalogBuilders.h"
#include "workorders/OperationCatalog.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {
namespace {

// Saves operations through the catalogue's component while a TOTOperationCodes is attached to it,
// then reads codes and counter back from the database. SetUp empties the catalogue and joins the
// two, so Post, Cancel and a typed Codigo run through the numbering, and m_said collects its
// messages. The test with several sessions gives each thread its own connection, component and
// numbering instead of the fixture's. The later tests check the search condition, the sample rows
// and the employee check against the same database.
const QDate kCatalogueDay(2026, 3, 2);

class OperationCatalogTest : public test::DataConnectionTest<OperationCatalogTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workorder_catalogue"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        test::clearWorkshopCatalogue(*s_db);
        m_operations = create<TdcOTOperaciones>(QStringLiteral("OTOperaciones"));
        // The day comes from a function, fixed here, so the clock plays no part in the result. The
        // company, 1, is the one whose operations the tests read back.
        m_codes = new TOTOperationCodes(m_owner.get(), m_operations, 1, [] { return kCatalogueDay; });
        m_codes->Attach([this](const TfwRuleNote &note) {
            m_said << note.Text;
            return 1;
        });
    }
    // Asks the database and not m_codes, so it shows the counter as stored and not what the
    // numbering object believes.
    QString lastUsed() { return test::workshopCounterLastUsed(*s_db, OperationCounterCode, 0); }
    // A new operation saved as the card saves it.
    void saveNew(const QString &code = QString())
    {
        // Without a code, Codigo stays empty and the number is taken during Post. With one, the
        // code is set first and no number is taken.
        m_operations->OpenAndAppend();
        if (!code.isEmpty())
            m_operations->Codigo->setAsString(code);
        m_operations->Tipo->setAsString(QStringLiteral("MEC"));
        m_operations->Descripcion->setAsString(QStringLiteral("Nueva"));
        m_operations->UT->setAsFloat(1);
        m_operations->Post();
    }

    TdcOTOperaciones *m_operations = nullptr;
    TOTOperationCodes *m_codes = nullptr;
    QStringList m_said;
};

// The counter is behind or among the codes in use: the code given is the
// next number no operation has, and the counter ends on it. Codes compare
// as numbers, so "10" is above "9" and text codes do not count.
TEST_F(OperationCatalogTest, ANewOperationTakesTheNextFreeNumber)
{
    // The counter holds the last number used. With 7 there and 8, 9 and 10 in use, the code is 11;
    // compared as text, "9" would be the highest and 10 would be tried again. With 2 there and 3
    // and 5 in use it is 6, although 4 is free, so gaps are not filled. "0003" counts as 3, which
    // makes the last case 4.
    const struct {
        const char *name;
        QString counter; // empty: no counter yet
        QStringList taken;
        QString code;
    } cases[] {
        {"no counter yet", {}, {}, QStringLiteral("1")},
        {"counter ahead of the codes", QStringLiteral("4"), {QStringLiteral("2")}, QStringLiteral("5")},
        {"the next number is taken", QStringLiteral("2"), {QStringLiteral("3"), QStringLiteral("5")},
            QStringLiteral("6")},
        {"8, 9 and 10 taken", QStringLiteral("7"), {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10")},
            QStringLiteral("11")},
        {"text codes are not numbers", QStringLiteral("0"),
            {QStringLiteral("1"), QStringLiteral("ZZ"), QStringLiteral("A9")}, QStringLiteral("2")},
        {"a number with zeros in front", QStringLiteral("0"),
            {QStringLiteral("1"), QStringLiteral("0003"), QStringLiteral("2")}, QStringLiteral("4")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::clearWorkshopCatalogue(*s_db);
        // An empty text writes no counter row at all, so the first case also proves that the
        // numbering creates the counter and leaves it on 1.
        if (!c.counter.isEmpty())
            test::writeWorkshopCounter(*s_db, OperationCounterCode, 0, c.counter);
        test::writeOperationCodes(*s_db, c.taken);
        ASSERT_NO_THROW(saveNew());
        EXPECT_EQ(m_operations->Codigo->AsString(), c.code);
        EXPECT_EQ(lastUsed(), c.code);
        // Once the operation is saved its number is no longer held, so nothing is left to give
        // back on a later Cancel.
        EXPECT_FALSE(m_codes->CodeTaken());
    }
}

// A number not kept goes back to the counter: a failed save then cancelled,
// or a save with a code of the user's own; a typed code takes none.
TEST_F(OperationCatalogTest, ANumberNotKeptGoesBackToTheCounter)
{
    test::writeWorkshopCounter(*s_db, OperationCounterCode, 0, QStringLiteral("20"));

    m_operations->OpenAndAppend();
    m_operations->Tipo->setAsString(QStringLiteral("MEC"));
    m_operations->UT->setAsFloat(1);
    // No description: the save fails after the number was taken.
    EXPECT_ANY_THROW(m_operations->Post());
    // The insert is still open after the failed save and keeps its number: the counter already
    // says 21 although no operation has that code.
    EXPECT_EQ(m_codes->TakenCode(), QStringLiteral("21"));
    EXPECT_EQ(lastUsed(), QStringLiteral("21"));
    // Cancel is what returns the number. The counter goes from 21 back to 20, which is why the
    // next insert gets 21 again.
    m_operations->Cancel();
    EXPECT_FALSE(m_codes->CodeTaken());
    EXPECT_EQ(lastUsed(), QStringLiteral("20"));

    m_operations->OpenAndAppend();
    // Takes the number before the save and shows it in Codigo, so the code typed next replaces a
    // number that is already counted.
    m_codes->AssignNextCode();
    EXPECT_EQ(m_operations->Codigo->AsString(), QStringLiteral("21"));
    // No operation is called CAMBIO, so the insert stays open with the typed code. Post then finds
    // that 21 was not used and sets the counter back to 20.
    m_operations->Codigo->setAsString(QStringLiteral("CAMBIO"));
    m_operations->Tipo->setAsString(QStringLiteral("MEC"));
    m_operations->Descripcion->setAsString(QStringLiteral("Cambio"));
    m_operations->UT->setAsFloat(1);
    m_operations->Post();
    EXPECT_EQ(lastUsed(), QStringLiteral("20"));

    // Here the code is typed before any number was taken, so the counter stays at 20 without a
    // return.
    saveNew(QStringLiteral("MIA"));
    EXPECT_EQ(lastUsed(), QStringLiteral("20"));
    EXPECT_EQ(test::readOperationCodes(*s_db), (QStringList {QStringLiteral("CAMBIO"), QStringLiteral("MIA")}));
    // Taking and returning numbers must be silent, so no message may have been collected.
    EXPECT_TRUE(m_said.isEmpty());
}

// Sessions saving new operations at the same moment each get a code of their
// own and every save succeeds.
TEST_F(OperationCatalogTest, SessionsSavingAtOnceGetDistinctCodes)
{
    constexpr int kSessions = 3;
    constexpr int kEach = 6;
    test::writeWorkshopCounter(*s_db, OperationCounterCode, 0, QStringLiteral("0"));
    // Codes in use among the numbers the counter will give.
    test::writeOperationCodes(*s_db, {QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("10")});
    // The values are copied on the main thread before the others start, and every connection is
    // built from this copy.
    const TfwSessionValues values = Session().Snapshot();
    // Both vectors have their full size before the threads start, and each thread writes only to
    // its own index n. That is why they need no lock; adding elements while the threads run would
    // break this.
    std::vector<QStringList> codes(kSessions);
    std::vector<QString> errors(kSessions);
    std::latch start(kSessions);
    std::vector<std::thread> sessions;
    for (int n = 0; n < kSessions; ++n) {
        sessions.emplace_back([n, &values, &codes, &errors, &start] {
            // Declared before the owner so that it is destroyed after it: the component and the
            // numbering must go while the connection they use still exists.
            std::unique_ptr<TfwConnection> connection;
            QObject owner;
            TdcOTOperaciones *operations = nullptr;
            try {
                // Opened inside the thread because a Qt database connection may be used only from
                // the thread that created it.
                connection = std::make_unique<TfwConnection>(values);
                connection->Open();
                operations = TfwDataComponent::Create<TdcOTOperaciones>(
                    &owner, QStringLiteral("OTOperaciones"), connection.get(), TfwContext {.Company = 1});
                auto *numbering = new TOTOperationCodes(&owner, operations, 1, [] { return kCatalogueDay; });
                numbering->Attach({});
            } catch (const std::exception &e) {
                // An exception that leaves a thread's function ends the whole program, so its text
                // is kept here and checked on the main thread.
                errors[n] = QString::fromUtf8(e.what());
            }
            // A session that failed to open must arrive here too. The latch waits for all three,
            // and one missing arrival would leave the others waiting for ever; only afterwards
            // does the failed session return.
            start.arrive_and_wait();
            if (!errors[n].isEmpty())
                return;
            try {
                for (int i = 0; i < kEach; ++i) {
                    operations->OpenAndAppend();
                    operations->Tipo->setAsString(QStringLiteral("MEC"));
                    operations->Descripcion->setAsString(QStringLiteral("Sesión"));
                    operations->UT->setAsFloat(1);
                    operations->Post();
                    // Read after Post, because the code is empty until the save assigns it.
                    codes[n] << operations->Codigo->AsString();
                }
            } catch (const std::exception &e) {
                errors[n] = QString::fromUtf8(e.what());
            }
        });
    }
    // The results may be read only after every thread has been joined, which also makes their
    // writes visible here.
    for (std::thread &t : sessions)
        t.join();
    std::set<QString> all;
    for (int n = 0; n < kSessions; ++n) {
        EXPECT_EQ(errors[n], QString()) << "session " << n;
        // insert() reports false in second when the code is already in the set, so a number given
        // to two sessions is named in the message.
        for (const QString &code : codes[n])
            EXPECT_TRUE(all.insert(code).second) << "code " << code.toStdString() << " given twice";
    }
    // Three sessions with six saves each make 18 different codes. The table holds 21 rows with the
    // three written beforehand, so no new operation replaced 4, 9 or 10.
    EXPECT_EQ(int(all.size()), kSessions * kEach);
    EXPECT_EQ(test::readOperationCodes(*s_db).size(), kSessions * kEach + 3);
}

// A code typed on the card: on an existing operation it moves to the
// operation of that code (or warns and stays); on a new one an existing code
// moves to it and a new code is kept.
TEST_F(OperationCatalogTest, ATypedCodeMovesToItsOperation)
{
    test::writeCatalogueOperations(
        *s_db, {{QStringLiteral("A1"), QStringLiteral("Alineado")}, {QStringLiteral("B2"), QStringLiteral("Bujías")}});
    using T = TOTOperationCodes::TTyped;
    // MovedTo and Unknown both leave the card browsing. The operation shown and the message tell
    // them apart: B2's description and silence, or A1's description and a warning.
    const struct {
        const char *name;
        bool inserting;
        QString typed;
        T result;
        QString shown; // the operation on the card afterwards
        QString said;
    } cases[] {
        {"an existing operation, another code", false, QStringLiteral("B2"), T::MovedTo, QStringLiteral("Bujías"), {}},
        {"an existing operation, an unknown code", false, QStringLiteral("ZZ"), T::Unknown, QStringLiteral("Alineado"),
            QStringLiteral("Numero Inexistente: ZZ")},
        {"a new operation, an existing code", true, QStringLiteral("B2"), T::MovedTo, QStringLiteral("Bujías"), {}},
        {"a new operation, a new code", true, QStringLiteral("C3"), T::Kept, QString(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_said.clear();
        // Every case starts from A1, so "Alineado" afterwards means the card stayed and "Bujías"
        // means it moved.
        ASSERT_TRUE(m_operations->SelectByPK(QStringLiteral("A1")));
        if (c.inserting)
            m_operations->OpenAndAppend();
        else
            m_operations->Edit();
        // The rule runs as soon as the field is set. Nothing is posted in this test, so the state
        // checked below is the work of this line alone.
        m_operations->Codigo->setAsString(c.typed);
        if (c.result == T::Kept) {
            EXPECT_EQ(m_operations->State(), dataset::DataSetState::Insert);
            EXPECT_EQ(m_operations->Codigo->AsString(), c.typed);
            // Drops the insert that was kept open, so C3 is not stored and the final list still
            // holds only A1 and B2.
            m_operations->Cancel();
        } else {
            EXPECT_EQ(m_operations->State(), dataset::DataSetState::Browse);
            EXPECT_EQ(m_operations->Descripcion->AsString(), c.shown);
        }
        // With no message the join is empty, and it equals the null text of the cases because Qt
        // compares null and empty strings as equal.
        EXPECT_EQ(m_said.join(u'/'), c.said);
        // The rule answers the same when called again on the state it met.
    }
    EXPECT_EQ(test::readOperationCodes(*s_db), (QStringList {QStringLiteral("A1"), QStringLiteral("B2")}));
}

// Two words find the operations whose code or description holds the first
// followed later by the second; typed wildcard-like characters match
// themselves and a quote cannot break the statement.
TEST_F(OperationCatalogTest, TheSimpleSearchFindsTwoWordsInOrder)
{
    test::writeCatalogueOperations(*s_db,
        {{QStringLiteral("M1"), QStringLiteral("Cambio de aceite y filtro")},
            {QStringLiteral("M2"), QStringLiteral("Filtro y cambio de aceite")},
            {QStringLiteral("M3"), QStringLiteral("Descuento 50% mano de obra")},
            {QStringLiteral("M4"), QStringLiteral("Descuento 500 en pintura")},
            {QStringLiteral("ACEITE"), QStringLiteral("Revisión")}, {QStringLiteral("M5"), QStringLiteral("O'Neil")}});
    // Runs the condition in a real statement, so its syntax is tested along with its matches. The
    // brackets around it are needed: AND binds tighter than OR, and without them the company limit
    // would cover only part of a condition that looks in code or description.
    const auto found = [this](const QString &typed) {
        QStringList codes;
        QSqlQuery q
            = m_conn->ADOConnection().exec(QStringLiteral("SELECT Codigo FROM OTOperaciones WHERE Empresa = 1 AND (")
                + OperationSearchCondition(typed) + QStringLiteral(") ORDER BY Codigo"));
        while (q.next())
            codes << q.value(0).toString();
        return codes.join(u',');
    };
    // "50%" must find M3 alone; if the percent sign were a wildcard, the 500 of M4 would match as
    // well. A star does stand for any text between, so "desc*obra" finds "Descuento 50% mano de
    // obra". Case does not count, as "aceite" also finds the code ACEITE.
    const struct {
        QString typed;
        QString codes;
    } cases[] {
        {QStringLiteral("cambio filtro"), QStringLiteral("M1")},
        {QStringLiteral("filtro cambio"), QStringLiteral("M2")},
        {QStringLiteral("aceite"), QStringLiteral("ACEITE,M1,M2")},
        {QStringLiteral("50%"), QStringLiteral("M3")},
        {QStringLiteral("desc*obra"), QStringLiteral("M3")},
        {QStringLiteral("o'neil"), QStringLiteral("M5")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(found(c.typed), c.codes) << c.typed.toStdString();
    // The two helpers treat empty input in opposite ways. A search of blanks gives no condition,
    // which a caller has to leave out since "AND ()" is not valid SQL, while an empty key gives a
    // condition that no row meets.
    EXPECT_EQ(OperationSearchCondition(QStringLiteral("   ")), QString());
    EXPECT_EQ(OperationKeyCondition(QString()), QStringLiteral("1 = 0"));
}

// The sample tariffs: the three types first when there are none, then one
// tariff of each at the user's centre.
TEST_F(OperationCatalogTest, TheSampleTariffsBringTheirTypesOnlyWhenNoneExist)
{
    // Each pass clears the catalogue first, so the second cannot live off the types that the first
    // one loaded.
    for (const bool typesThere : {false, true}) {
        SCOPED_TRACE(typesThere ? "types there" : "no types");
        test::clearWorkshopCatalogue(*s_db);
        if (typesThere) {
            // One type is enough to count as existing. Its description differs from the sample's
            // "MECANICA", so an overwritten row would show.
            auto *types = create<TdcOTOperacionesTipos>();
            types->OpenAndAppend();
            types->Codigo->setAsString(QStringLiteral("MEC"));
            types->Descripcion->setAsString(QStringLiteral("Mecánica propia"));
            types->Post();
        }
        auto *tariffs = create<TdcOTOperacionesTarifas>();
        tariffs->SelectAll(QString());
        LoadSampleTariffs(*tariffs, QStringLiteral("Norte"));
        // All three tariffs are expected in both passes, even when only MEC exists as a type. The
        // centre is the name passed to the loader.
        EXPECT_EQ(test::readWorkshopRows(*s_db, QStringLiteral("OTOperacionesTarifas"),
                      QStringLiteral("Centro, Tipo, Precio, Coste"), QStringLiteral("Tipo")),
            (QStringList {QStringLiteral("Norte|CyP|40|20"), QStringLiteral("Norte|ELE|40|20"),
                QStringLiteral("Norte|MEC|40|20")}));
        // With MEC already there, the table keeps that single row: CyP and ELE are not added and
        // the user's description stays.
        EXPECT_EQ(test::readWorkshopRows(*s_db, QStringLiteral("OTOperacionesTipos"),
                      QStringLiteral("Codigo, Descripcion"), QStringLiteral("Codigo")),
            (typesThere ? QStringList {QStringLiteral("MEC|Mecánica propia")}
                        : QStringList {QStringLiteral("CyP|CHAPA Y PINTURA"), QStringLiteral("ELE|ELECTRICIDAD"),
                            QStringLiteral("MEC|MECANICA")}));
    }
}

// The master tables' sample rows, exactly, through each table's component.
TEST_F(OperationCatalogTest, TheSampleRowsOfTheMasterTables)
{
    // Takes the common base class so that one helper serves all five tables. SelectAll opens the
    // dataset before the rows are appended, and they are appended for company 1.
    const auto load = [this](TfwDataComponent *dc, const TReferenceRows &rows) {
        dc->SelectAll(QString());
        AppendReferenceRows(*dc, rows, 1);
    };
    load(create<TdcOTTareasTipos>(), SampleTaskTypes());
    load(create<TdcOTOrdenTipos>(), SampleWorkOrderTypes());
    load(create<TdcOTExpedientesTipos>(), SampleFileTypes());
    load(create<TdcOTExpedientesSituacion>(), SampleFileSituations());
    load(create<TdcOTOperacionesTipos>(), SampleOperationTypes());
    // The rows are read in the order of Codigo, so the expected lists follow the codes and say
    // nothing about the order in which the samples were loaded.
    EXPECT_EQ(test::readWorkshopRows(*s_db, QStringLiteral("OTTareasTipos"),
                  QStringLiteral("Codigo, Descripcion, Grupo, PedirOT, Facturacion"), QStringLiteral("Codigo")),
        (QStringList {QStringLiteral("B|Baja|1|0|0"), QStringLiteral("C|Cliente|0|1|0"),
            QStringLiteral("F|Formación|1|0|2"), QStringLiteral("G|Garantia|0|1|1"), QStringLiteral("I|Interna|0|1|2"),
            QStringLiteral("P|Producción|0|1|2"), QStringLiteral("T|Taller|1|0|2")}));
    EXPECT_EQ(test::readWorkshopRows(
                  *s_db, QStringLiteral("OTOrdenTipos"), QStringLiteral("Codigo, Nombre"), QStringLiteral("Codigo")),
        (QStringList {QStringLiteral("Garantia|Garantia"), QStringLiteral("Normal|Normal"),
            QStringLiteral("Peritaje|Peritaje"), QStringLiteral("Preentrega|Preentrega"),
            QStringLiteral("Reacondic.|Reacondic.")}));
    EXPECT_EQ(test::readWorkshopRows(*s_db, QStringLiteral("OTExpedientesTipos"), QStringLiteral("Codigo, Descripcion"),
                  QStringLiteral("Codigo")),
        (QStringList {QStringLiteral("Auto|Auto"), QStringLiteral("Máquina|Máquina"), QStringLiteral("Moto|Moto"),
            QStringLiteral("Ordenador|Ordenador"), QStringLiteral("Otros|Otros")}));
    EXPECT_EQ(test::readWorkshopRows(*s_db, QStringLiteral("OTExpedientesSituacion"),
                  QStringLiteral("Codigo, Descripcion"), QStringLiteral("Codigo")),
        (QStringList {
            QStringLiteral("En Producción|En Producción"), QStringLiteral("Fuera Producción|Fuera Producción")}));
    EXPECT_EQ(test::readWorkshopRows(*s_db, QStringLiteral("OTOperacionesTipos"), QStringLiteral("Codigo, Descripcion"),
                  QStringLiteral("Codigo")),
        (QStringList {QStringLiteral("CyP|CHAPA Y PINTURA"), QStringLiteral("ELE|ELECTRICIDAD"),
            QStringLiteral("MEC|MECANICA")}));
}

// An operator or adviser must be an employee of the company.
TEST_F(OperationCatalogTest, AnOperatorMustBeAnEmployee)
{
    test::writeEmployee(*s_db, {.code = 7, .name = QStringLiteral("Ana")});
    // Code 8 exists, but in company 2. It must be refused for company 1 just like 99, which exists
    // nowhere, so the check has to look at company and code together.
    test::writeEmployee(*s_db, {.company = 2, .code = 8, .name = QStringLiteral("Otra")});
    auto *employees = create<hr::TdcRHEmpleados>();
    EXPECT_NO_THROW(CheckEmployeeExists(*employees, 1, 7));
    EXPECT_ANY_THROW(CheckEmployeeExists(*employees, 1, 8));
    EXPECT_ANY_THROW(CheckEmployeeExists(*employees, 1, 99));
}

} // namespace
} // namespace talvo::workorders
