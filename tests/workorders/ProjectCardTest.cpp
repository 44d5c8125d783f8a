// The project card's rules on a database: the automatic code from counter
// 27 given back unless it is saved (and only while it is the counter's
// last), sessions numbering at once, a typed code moving to that project,
// the customer's copy and checks, the dates the state fills, the state
// bar and the preset filters of the windows the card opens.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/util/fwServices.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProyectos.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProjectBuilders.h"
#include "tests/support/SessionsAtOnce.h"
#include "tests/support/WorkOrderCardBuilders.h"
#include "workorders/ProjectCard.h"

namespace talvo::workorders {
namespace {

// Every rules object in these tests gets this day as its clock, so the dates the state fills can
// be compared with a fixed value whatever day the tests run.
const QDate kProjectToday(2026, 12, 29);

// Each test starts with no projects, customer 7 stored and an unopened m_projects with its rules
// attached. A test that needs the counter at a known number writes it itself.
class ProjectCardTest : public test::DataConnectionTest<ProjectCardTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workorders_project_card"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
    void SetUp() override
    {
        test::DataConnectionTest<ProjectCardTest>::SetUp();
        // The company row is written once for the suite, but TearDown clears the loaded settings,
        // so they have to be loaded again for each test.
        ReloadCompanySettings(m_conn.get());
        test::clearProjects(*s_db);
        test::writeCustomer(*s_db, {.code = 7, .name = QStringLiteral("Obras Norte")});
        // The source of the customer copy: TheCustomerOverwritesTheTwelveColumns expects these
        // very values back in the project, so a change here has to be repeated there.
        test::setCustomerColumns(*s_db, 7,
            {{QStringLiteral("DirFiscal1"), QStringLiteral("Calle Mayor 1")},
                {QStringLiteral("DirFiscal2"), QStringLiteral("Bajo")},
                {QStringLiteral("CPostal"), QStringLiteral("46001")},
                {QStringLiteral("Poblacion"), QStringLiteral("Valencia")},
                {QStringLiteral("Estado"), QStringLiteral("Valencia")}, {QStringLiteral("Pais"), QStringLiteral("ES")},
                {QStringLiteral("Responsable"), QStringLiteral("Ana")}, {QStringLiteral("Ruta"), QStringLiteral("R1")},
                {QStringLiteral("Transportista"), QStringLiteral("T1")},
                {QStringLiteral("Telefono1"), QStringLiteral("960000000")},
                {QStringLiteral("EMail1"), QStringLiteral("obras@norte.es")}});
        m_projects = create<TdcProyectos>(QStringLiteral("Proyectos"));
        m_rules = new TProjectCardRules(m_projects, m_conn.get(), [] { return kProjectToday; });
        // Attached before any test opens the data, so that the first OpenAndAppend already takes
        // its code from the counter.
        m_rules->Attach();
    }
    void TearDown() override
    {
        test::DataConnectionTest<ProjectCardTest>::TearDown();
        ClearCompanySettings();
    }
    // Reads the number from the stored counter rather than from the rules, and as text, so the
    // leading zeros are compared too.
    QString counter() { return test::workshopCounterLastUsed(*s_db, kProjectCounter, 0); }

    TdcProyectos *m_projects = nullptr;
    TProjectCardRules *m_rules = nullptr;
};

// Three ways to end a new project that took 00042 from a counter at 00041. Only the one that
// stores a project under 00042 may leave the counter there.
TEST_F(ProjectCardTest, TheAutomaticCodeIsGivenBackUnlessItIsSaved)
{
    enum class End { Cancel, SaveOther, SaveCode };
    const struct {
        const char *name;
        End end;
        const char *counterAfter;
        const char *saved; // the code in Proyectos, empty: none
    } cases[] = {
        {"cancelled: the counter steps back", End::Cancel, "00041", ""},
        {"saved with a code typed over it: back too", End::SaveOther, "00041", "OBRA-X"},
        {"saved with it: the counter keeps it", End::SaveCode, "00042", "00042"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both resets belong inside the loop: the last two cases store a project, and the last one
        // also moves the counter, while each case expects 00042 as its next code.
        test::clearProjects(*s_db);
        test::writeWorkshopCounter(*s_db, kProjectCounter, 0, QStringLiteral("00041"));
        m_projects->OpenAndAppend();
        EXPECT_EQ(m_projects->Codigo->AsString(), QStringLiteral("00042")) << "the next code at once";
        EXPECT_TRUE(m_rules->CodeAssigned());
        // The number is really taken when the insert begins, not just shown: the stored counter
        // has moved before anything is posted. That is why a cancel has something to give back.
        EXPECT_EQ(counter(), QStringLiteral("00042"));
        if (c.end == End::Cancel) {
            m_projects->Cancel();
        } else {
            // The code is replaced while the rules still hold 00042. The number goes back although
            // the post succeeds, because what counts is the code saved, not that a project was
            // saved.
            if (c.end == End::SaveOther)
                m_projects->Codigo->setAsString(QStringLiteral("OBRA-X"));
            m_projects->Descripcion->setAsString(QStringLiteral("Reforma"));
            m_projects->Cliente->setAsInteger(7);
            m_projects->Post();
        }
        // However the insert ends, no number stays held, so a later cancel has nothing left to
        // give back.
        EXPECT_FALSE(m_rules->CodeAssigned());
        EXPECT_EQ(counter(), QString::fromLatin1(c.counterAfter));
        if (*c.saved) {
            EXPECT_FALSE(test::readProjectRow(*s_db, QString::fromLatin1(c.saved)).isEmpty());
        }
    }
}

// While a number is held, asking again has to return that same number. Taking 00043 instead would
// leave 00042 behind, since a cancel steps the counter back by one code only.
TEST_F(ProjectCardTest, AskingForTheCodeAgainTakesNoSecondNumber)
{
    test::writeWorkshopCounter(*s_db, kProjectCounter, 0, QStringLiteral("00041"));
    m_projects->OpenAndAppend();
    m_projects->Codigo->setAsString(QStringLiteral("OTRA"));
    // The typed OTRA is replaced by the held 00042 and the counter does not move; the single
    // cancel below then brings it back to 00041.
    m_rules->AssignCode();
    EXPECT_EQ(m_projects->Codigo->AsString(), QStringLiteral("00042"));
    EXPECT_EQ(counter(), QStringLiteral("00042"));
    m_projects->Cancel();
    EXPECT_EQ(counter(), QStringLiteral("00041"));
    // The card runs the code rule on every change of the code; the
    // counter's own code is no typed code and moves to no project, even
    // when a project already has it.
    test::writeProjectRow(*s_db, {.code = QStringLiteral("00042"), .customer = 7});
    QStringList warnings;
    // Connected the way the card does it, so that the rules' own writing of the code also passes
    // through CodeChanged. The first part of the test runs without it, as its warnings are not of
    // interest.
    m_projects->Codigo->OnChange
        = [this, &warnings](dataset::Field &f) { warnings << m_rules->CodeChanged(f.AsString()); };
    // The cancel left the counter at 00041, so the next number is 00042 again, this time the code
    // of a stored project.
    m_projects->OpenAndAppend();
    EXPECT_EQ(m_projects->Codigo->AsString(), QStringLiteral("00042"));
    EXPECT_EQ(m_projects->DataSet()->State(), dataset::DataSetState::Insert);
    // One entry, and empty: the code changed once and CodeChanged had nothing to warn about. Had
    // it moved to the stored 00042, the state above would be Browse.
    EXPECT_EQ(warnings, QStringList {QString()});
    m_projects->Cancel();
    // The handler holds a reference to the local list, and m_projects lives longer than this test
    // body, so it must be disconnected before returning.
    m_projects->Codigo->OnChange = nullptr;
}

// No counter is written here, so the first number also decides the width of the codes: 00001, not
// 1.
TEST_F(ProjectCardTest, AFirstProjectStartsTheCounterWithFiveDigits)
{
    m_projects->OpenAndAppend();
    EXPECT_EQ(m_projects->Codigo->AsString(), QStringLiteral("00001"));
    m_projects->Cancel();
}

// Traced: the counter goes from 00010 to 00011 for this card and to 00012 for the other.
// Cancelling 00011 changes nothing, as stepping back would hand out 00012 twice; cancelling 00012
// steps back to 00011. A number in the middle can therefore stay unused.
TEST_F(ProjectCardTest, ACodeIsGivenBackOnlyWhileItIsTheCountersLast)
{
    test::writeWorkshopCounter(*s_db, kProjectCounter, 0, QStringLiteral("00010"));
    m_projects->OpenAndAppend();
    ASSERT_EQ(m_projects->Codigo->AsString(), QStringLiteral("00011"));
    // Another session numbers a project meanwhile.
    auto *other = create<TdcProyectos>(QStringLiteral("Otros"));
    // The other session is played by a second data component with its own rules on the same
    // connection; the rules meet only at the stored counter.
    TProjectCardRules otherRules(other, m_conn.get(), [] { return kProjectToday; });
    otherRules.Attach();
    other->OpenAndAppend();
    EXPECT_EQ(other->Codigo->AsString(), QStringLiteral("00012"));
    m_projects->Cancel();
    EXPECT_EQ(counter(), QStringLiteral("00012")) << "00011 is no longer the last: nothing steps back";
    other->Cancel();
    EXPECT_EQ(counter(), QStringLiteral("00011"));
}

// One user creating projects over a connection of its own, in the shape
// expectNumbersOnceFromSessionsAtOnce takes as its template argument: built from session values,
// with create() returning the number obtained.
struct ProjectSession {
    explicit ProjectSession(const TfwSessionValues &values)
        : connection(values)
    {
        connection.Open();
        // Created without an owner, so the unique_ptr is the one that deletes it.
        projects.reset(TfwDataComponent::Create<TdcProyectos>(nullptr, QString(), &connection,
            TfwContext {.Company = values.CurrentCompany, .User = values.CurrentUserId}));
        rules = new TProjectCardRules(projects.get(), &connection, [] { return kProjectToday; });
        rules->Attach();
    }
    int create()
    {
        projects->OpenAndAppend();
        // Read before the post, while the insert is still open: this is the number as the counter
        // gave it.
        const QString code = projects->Codigo->AsString();
        projects->Descripcion->setAsString(QStringLiteral("Obra"));
        projects->Cliente->setAsInteger(7);
        projects->Post();
        // The width is checked here because the returned int loses it: 00012 becomes 12. An ASSERT
        // cannot be used in a function that returns a value.
        EXPECT_EQ(code.size(), 5) << code.toStdString();
        return code.toInt();
    }
    // Declared before the projects, which hold a pointer to it: members are destroyed in reverse
    // order, so the connection outlives them.
    TfwConnection connection;
    std::unique_ptr<TdcProyectos> projects;
    TProjectCardRules *rules = nullptr;
};

TEST_F(ProjectCardTest, SessionsCreatingProjectsAtOnceGetDistinctCodes)
{
    // 4 times 15 makes 60 projects. With no counter written beforehand and none of them cancelled,
    // the last number must be exactly 00060: a higher one would mean numbers lost, a lower one
    // numbers repeated.
    test::expectNumbersOnceFromSessionsAtOnce<ProjectSession>(4, 15);
    EXPECT_EQ(counter(), QStringLiteral("00060"));
}

TEST_F(ProjectCardTest, ATypedCodeMovesToThatProject)
{
    test::writeProjectRow(*s_db, {.code = QStringLiteral("A1"), .customer = 7});
    test::writeProjectRow(
        *s_db, {.code = QStringLiteral("B2"), .description = QStringLiteral("Segunda"), .customer = 7});
    const struct {
        const char *name;
        bool inserting;
        const char *typed;
        const char *warning;
        const char *shown; // the project the card shows afterwards; empty: a new one
    } cases[] = {
        {"a saved project, an existing code", false, "B2", "", "B2"},
        {"a saved project, an unknown code", false, "ZZ", "Codigo Inexistente: ZZ", "A1"},
        {"a new project, an existing code", true, "B2", "", "B2"},
        {"a new project, a new code", true, "NUEVA", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Back to A1 for every case, since some of them leave the card on B2.
        ASSERT_TRUE(m_rules->SelectProject(QStringLiteral("A1")));
        if (c.inserting)
            m_projects->OpenAndAppend();
        else
            m_projects->Edit();
        m_projects->Codigo->setAsString(QString::fromLatin1(c.typed));
        // No OnChange is connected in this test, so the rule is called by hand, after the field
        // already holds the typed code, as it would be inside the handler.
        EXPECT_EQ(m_rules->CodeChanged(QString::fromLatin1(c.typed)), QString::fromUtf8(c.warning));
        if (*c.shown) {
            // Browse shows that the open edit or insert was dropped, not saved, before the card
            // moved; for the unknown ZZ it returns to A1 itself.
            EXPECT_EQ(m_projects->DataSet()->State(), dataset::DataSetState::Browse);
            EXPECT_EQ(m_projects->Codigo->AsString(), QString::fromLatin1(c.shown));
        } else {
            EXPECT_EQ(m_projects->DataSet()->State(), dataset::DataSetState::Insert);
            m_projects->Cancel();
        }
    }
    // Typing over the code of a saved project is a search, never a renaming: after both edits A1
    // is still stored under its code.
    EXPECT_EQ(test::readProjectRow(*s_db, QStringLiteral("A1")).value("descripcion").toString(),
        QStringLiteral("Obra de pruebas"))
        << "the saved project is left as it was";
}

TEST_F(ProjectCardTest, TheCustomerOverwritesTheTwelveColumns)
{
    test::writeProjectRow(*s_db, {.code = QStringLiteral("A1"), .customer = 0});
    ASSERT_TRUE(m_rules->SelectProject(QStringLiteral("A1")));
    m_projects->Edit();
    // What the project held (the columns that are free texts).
    for (const char *name :
        {"Nombre", "Direccion1", "Direccion2", "CPostal", "Poblacion", "Comunidad", "Responsable", "Telefono", "EMail"})
        m_projects->DataSet()->FieldByName(QLatin1String(name))->setAsString(QStringLiteral("viejo"));
    // The copy happens on setting the customer, and it replaces values already there. The nine
    // texts above start as "viejo", so a column that was only filled when empty would show up
    // below.
    m_projects->Cliente->setAsInteger(7);
    m_projects->Post();
    const QVariantMap row = test::readProjectRow(*s_db, QStringLiteral("A1"));
    const QStringList expected {QStringLiteral("Obras Norte"), QStringLiteral("Calle Mayor 1"), QStringLiteral("Bajo"),
        QStringLiteral("46001"), QStringLiteral("Valencia"), QStringLiteral("Valencia"), QStringLiteral("ES"),
        QStringLiteral("Ana"), QStringLiteral("R1"), QStringLiteral("T1"), QStringLiteral("960000000"),
        QStringLiteral("obras@norte.es")};
    // Stops here on a different size, because the loop indexes the column list by the positions of
    // the expected values, which follow its order.
    ASSERT_EQ(ProjectCustomerColumns().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(
            row.value(QString::fromLatin1(ProjectCustomerColumns().at(i).Project).toLower()).toString(), expected.at(i))
            << ProjectCustomerColumns().at(i).Project;
}

// Both customers are refused as the field is set, without waiting for the post, so the stored
// project keeps customer 7.
TEST_F(ProjectCardTest, AMissingOrBlockedCustomerIsRefused)
{
    test::writeCustomer(*s_db, {.code = 8, .name = QStringLiteral("Bloqueado SL"), .blocked = true});
    test::writeProjectRow(*s_db, {.code = QStringLiteral("A1"), .customer = 7});
    ASSERT_TRUE(m_rules->SelectProject(QStringLiteral("A1")));
    m_projects->Edit();
    EXPECT_THROW(m_projects->Cliente->setAsInteger(999), std::exception);
    EXPECT_THROW(m_projects->Cliente->setAsInteger(8), std::exception) << "no one answered to go on";
    m_projects->Cancel();
    EXPECT_EQ(test::readProjectRow(*s_db, QStringLiteral("A1")).value("cliente").toInt(), 7);
}

TEST_F(ProjectCardTest, TheStateFillsOnlyEmptyDates)
{
    const QDate set(2026, 5, 4);
    const struct {
        const char *name;
        int state;
        QDate start;
        QDate end;
        QDate startAfter;
        QDate endAfter;
    } cases[] = {
        {"finished without an end date: today", 2, {}, {}, {}, kProjectToday},
        {"finished with one: kept", 2, {}, set, {}, set},
        {"active without a start date: today", 1, {}, {}, kProjectToday, {}},
        {"active with one: kept", 1, set, {}, set, {}},
        {"an offer fills nothing", 0, {}, {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The row starts in another state than the one under test (0 for the cases 1 and 2, 1 for
        // the case 0), so that setting the state is a real change.
        test::writeProjectRow(*s_db,
            {.code = QStringLiteral("A1"),
                .customer = 7,
                .state = c.state == 0 ? 1 : 0,
                .start = c.start,
                .end = c.end});
        ASSERT_TRUE(m_rules->SelectProject(QStringLiteral("A1")));
        m_projects->Edit();
        m_projects->Estado->setAsInteger(c.state);
        m_projects->Post();
        const QVariantMap row = test::readProjectRow(*s_db, QStringLiteral("A1"));
        EXPECT_EQ(row.value("fechainicio").toDate(), c.startAfter);
        EXPECT_EQ(row.value("fechafinal").toDate(), c.endAfter);
        // The bar has a text for the finished state alone, trailing space included; an offer and
        // an active project give an empty one.
        EXPECT_EQ(m_rules->StateBarText(), c.state == 2 ? QStringLiteral("FINALIZADO ") : QString());
    }
}

TEST_F(ProjectCardTest, DeletingAProjectRemovesItsEmptyFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Points the linked files folder at the temporary directory; the path is captured by value,
    // and any other parameter reads as empty.
    ReplaceService(
        &TfwServices::companyFolderReader,
        [path = root.path()](
            const QString &name) { return name == QLatin1String(kLinkedFilesFolderParameter) ? path : QString(); },
        "companyFolderReader");
    const struct {
        const char *name;
        bool withFile;
        bool deleted;
    } cases[] = {
        {"an empty folder goes with the project", false, true},
        {"a folder holding a file stops the delete", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::writeProjectRow(*s_db, {.code = QStringLiteral("A1"), .customer = 7});
        const QString folder = root.path() + QStringLiteral("/Proyectos/A1");
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.withFile) {
            QFile file(folder + QStringLiteral("/plano.pdf"));
            // Opening for writing is enough to create the file, and it is closed at the end of
            // this block, before the delete is tried.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(m_rules->SelectProject(QStringLiteral("A1")));
        if (c.deleted) {
            EXPECT_NO_THROW(m_projects->Delete());
        } else {
            EXPECT_ANY_THROW(m_projects->Delete());
        }
        // The folder and the row are checked against the same flag: they go together or, when a
        // file stops the delete, both stay.
        EXPECT_EQ(QDir(folder).exists(), !c.deleted);
        EXPECT_EQ(test::readProjectRow(*s_db, QStringLiteral("A1")).isEmpty(), c.deleted);
    }
    // Put back before the temporary directory is removed at the end of the test, or later tests
    // would be given a path that no longer exists.
    ReplaceService(&TfwServices::companyFolderReader, {}, "companyFolderReader");
}

TEST_F(ProjectCardTest, TheWindowsOfTheProjectGetItsFilters)
{
    using F = TProjectFilter;
    // The filters are compared as lists, so their order counts too: the project always comes
    // first, then the certification flag or the warehouse.
    EXPECT_EQ(ProjectInvoicingFilters(QStringLiteral("A1"), 0),
        (QList<F> {{QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Proyecto"), QStringLiteral("A1")}}));
    EXPECT_EQ(ProjectInvoicingFilters(QStringLiteral("A1"), 1),
        (QList<F> {{QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Proyecto"), QStringLiteral("A1")},
            {QStringLiteral("AlbaranesVentasCab"), QStringLiteral("ProyectoIncluirEnCertificacion"),
                QStringLiteral("Si")}}))
        << "billed by certification: only the notes flagged for it";
    EXPECT_EQ(ProjectTransferFilters(QStringLiteral("A1"), QStringLiteral("ALM")),
        (QList<F> {{QStringLiteral("Movimientos"), QStringLiteral("Proyecto"), QStringLiteral("A1")},
            {QStringLiteral("Movimientos"), QStringLiteral("Almacen"), QStringLiteral("ALM")}}));
}

} // namespace
} // namespace talvo::workorders
