// What the shop floor keeps of an order besides its lines: incidence notes
// and hours (refused on a planned order, dated on entry, hidden with the
// order's restricted access) and the time punches booked on it (listed,
// edited elsewhere and found again).
#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "manufacturing/OrderShopRecords.h"
#include "manufacturing/dmOTMarcajes.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// Tests the incidence, hours and punch records that hang on one order header, m_header. The record
// objects are made first and the header is then placed with SelectByPK, which brings in the rows
// of that order and runs the check of restricted access. Incidences and hours are written through
// Rows(), while punches are only listed and handed to an editor. The clock is fixed, and notices
// to the user are collected in m_told.
const QDateTime Now0(QDate(2026, 3, 4), QTime(10, 15, 30));

class OrderShopRecordsTest : public test::DataConnectionTest<OrderShopRecordsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("order_shop_records"));
        test::TestDatabase &db = *s_db;
        test::writeCompany(db, test::FxMasterCompany {});
        test::writeWarehouse(db, {1, QStringLiteral("Central"), QStringLiteral("Central"), {}, true});
        test::writeProductionProduct(db, {.code = QStringLiteral("KIT")});
    }

    void SetUp() override
    {
        test::DataConnectionTest<OrderShopRecordsTest>::SetUp();
        // The company settings are held outside the fixture: each test loads them through its own
        // connection, and TearDown clears them so that they do not reach the next test.
        ReloadCompanySettings(m_conn.get());
        TfwContext c;
        c.Company = 1;
        c.User = 1;
        m_header
            = TfwDataComponent::Create<TdcOrdenesProduccionCab>(m_owner.get(), QStringLiteral("Cab"), m_conn.get(), c);
    }
    void TearDown() override
    {
        test::DataConnectionTest<OrderShopRecordsTest>::TearDown();
        ClearCompanySettings();
    }

    // The marks row is written only for a restricted order; the others have none from here.
    void order(const QString &numero, int state, bool restricted = false)
    {
        test::writeProductionOrder(*s_db, {.number = numero, .state = state});
        if (restricted)
            test::writeOrderShopMarks(*s_db, numero, {.restricted = true});
    }
    // Both record classes are built from the same owner, header and rights and have the same Now
    // and Ask, so one template serves them. The callbacks must be set before the header is placed,
    // because the notice of a restricted order comes at that moment.
    template<class T> T *records(bool rights = true)
    {
        auto *r = new T(m_owner.get(), m_header, {.AccesoAreasRestingidas = rights});
        r->Now = [] { return Now0; };
        r->Ask = [this](const TfwRuleNote &note) {
            m_told << note.Text;
            return 1;
        };
        return r;
    }
    static QStringList rows(const QString &sql) { return test::FirstColumn(s_db->connection(), sql); }
    // Gives the text of a refusal, or an empty text when the call went through. Any exception
    // other than MessageError passes on and fails the test.
    static QString stopText(const std::function<void()> &run)
    {
        try {
            run();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }

    TdcOrdenesProduccionCab *m_header = nullptr;
    QStringList m_told;
};

TEST_F(OrderShopRecordsTest, ANewIncidenceCarriesTheTimeAndANewHoursRowOnlyTheDate)
{
    order(QStringLiteral("SR1"), poLanzada);
    TProductionIncidences *incidences = records<TProductionIncidences>();
    TProductionHours *hours = records<TProductionHours>();
    m_header->SelectByPK(QStringLiteral("SR1"));

    incidences->Rows()->Append();
    incidences->Rows()->Incidencia->setAsString(QStringLiteral("Atasco en la envasadora"));
    incidences->Rows()->Post();

    hours->Rows()->Append();
    // Hours are whole numbers read as hours and minutes: 800 is 8:00 and 1030 is 10:30. That makes
    // 2.5 hours, where a plain subtraction would give 230.
    hours->Rows()->HoraInicio->setAsInteger(800);
    hours->Rows()->HoraFin->setAsInteger(1030);
    // Two operators do not double the total: TotalHoras is stored as 2.5, the length of the shift.
    hours->Rows()->NumeroOperarios->setAsFloat(2);
    // The total is worked out by this call, after both hours are set and before the row is posted.
    hours->Rows()->CalcTotalHoras();
    hours->Rows()->Post();

    EXPECT_EQ(rows(QStringLiteral("SELECT Numero || ' ' || to_char(Fecha, 'YYYY-MM-DD HH24:MI:SS') || ' ' || Incidencia"
                                  " FROM OrdenesProduccionIncidencias")),
        QStringList {QStringLiteral("SR1 2026-03-04 10:15:30 Atasco en la envasadora")});
    // The same clock gives midnight here and 10:15:30 on the incidence, so an hours row keeps the
    // day alone.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero || ' ' || to_char(Fecha, 'YYYY-MM-DD HH24:MI:SS') || ' ' || TotalHoras"
                                  " FROM OrdenesProduccionHoras")),
        QStringList {QStringLiteral("SR1 2026-03-04 00:00:00 2.5")});
}

TEST_F(OrderShopRecordsTest, OnAPlannedOrderIncidencesAndHoursRefuseEveryChange)
{
    order(QStringLiteral("SR2"), poLanzada);
    // The rows go in by SQL, since the components refuse to add any once Estado is 0. They are
    // needed so that Edit and Delete have something to act on.
    s_db->exec(
        QStringLiteral("INSERT INTO OrdenesProduccionIncidencias (Empresa, Numero, Fecha, Incidencia)"
                       " VALUES (1, 'SR2', '2026-03-01 09:00', 'Antes');"
                       " INSERT INTO OrdenesProduccionHoras (Empresa, Numero, Contador, Fecha, HoraInicio,"
                       " HoraFin, TotalHoras, NumeroOperarios) VALUES (1, 'SR2', 1, '2026-03-01', 800, 900, 1, 1);"
                       " UPDATE OrdenesProduccionCab SET Estado = 0 WHERE Numero = 'SR2'"));
    TProductionIncidences *incidences = records<TProductionIncidences>();
    TProductionHours *hours = records<TProductionHours>();
    m_header->SelectByPK(QStringLiteral("SR2"));
    // A braced list needs a single element type, so both pointers are cast to their common base,
    // which is enough for the three changes tried.
    for (TfwDataComponent *rows :
        {static_cast<TfwDataComponent *>(incidences->Rows()), static_cast<TfwDataComponent *>(hours->Rows())}) {
        SCOPED_TRACE(rows->TableName().toStdString());
        // On an empty set Edit and Delete could fail for another reason, so a row must be there
        // first.
        ASSERT_FALSE(rows->IsEmpty());
        const std::function<void()> changes[]
            = {[rows] { rows->Append(); }, [rows] { rows->Edit(); }, [rows] { rows->Delete(); }};
        for (const auto &change : changes)
            EXPECT_EQ(stopText(change), QStringLiteral("O.P. NO LANZADA"));
        // The refusal comes before the change begins, so the dataset is left browsing, not in
        // insert or edit.
        EXPECT_FALSE(rows->IsEditing());
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM OrdenesProduccionIncidencias WHERE Numero = 'SR2'")),
        QStringList {QStringLiteral("1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM OrdenesProduccionHoras WHERE Numero = 'SR2'")),
        QStringList {QStringLiteral("1")});
}

TEST_F(OrderShopRecordsTest, AChangedHeaderIsPostedBeforeTheRow)
{
    // A closed order still takes incidences; the refusal tested above is for the planned state.
    order(QStringLiteral("SR3"), poCerrada);
    TProductionIncidences *incidences = records<TProductionIncidences>();
    m_header->SelectByPK(QStringLiteral("SR3"));
    // The header is left in edit on purpose: adding the incidence has to post it, so that the
    // comment is not lost and the row is not saved under an unsaved order.
    m_header->Edit();
    m_header->Comentario->setAsString(QStringLiteral("Revisada"));
    incidences->Rows()->Append();
    incidences->Rows()->Incidencia->setAsString(QStringLiteral("Cerrada con merma"));
    incidences->Rows()->Post();
    EXPECT_FALSE(m_header->IsEditing());
    EXPECT_EQ(rows(QStringLiteral("SELECT Comentario FROM OrdenesProduccionCab WHERE Numero = 'SR3'")),
        QStringList {QStringLiteral("Revisada")});
}

TEST_F(OrderShopRecordsTest, ARestrictedOrderHidesIncidencesAndHoursButNotItsPunches)
{
    order(QStringLiteral("SR4"), poLanzada, true);
    s_db->exec(
        QStringLiteral("INSERT INTO OrdenesProduccionIncidencias (Empresa, Numero, Fecha, Incidencia)"
                       " VALUES (1, 'SR4', '2026-03-01 09:00', 'Oculta');"
                       " INSERT INTO OrdenesProduccionHoras (Empresa, Numero, Contador, Fecha, HoraInicio,"
                       " HoraFin, TotalHoras, NumeroOperarios) VALUES (1, 'SR4', 1, '2026-03-01', 800, 900, 1, 1)"));
    test::writeTimePunch(
        *s_db, {.operario = 7, .start = QStringLiteral("2026-03-01 08:00:00"), .order = QStringLiteral("SR4")});
    // Without the right, these two objects must hide the rows of a restricted order.
    TProductionIncidences *incidences = records<TProductionIncidences>(false);
    TProductionHours *hours = records<TProductionHours>(false);
    // The punches have a connection of their own, separate from the one used by the header and the
    // other records.
    TfwConnection punchConnection;
    punchConnection.Open();
    TProductionPunches punches(m_owner.get(), &punchConnection, m_header);
    m_header->SelectByPK(QStringLiteral("SR4"));
    EXPECT_TRUE(incidences->Rows()->IsEmpty());
    EXPECT_TRUE(hours->Rows()->IsEmpty());
    // The same text twice, because incidences and hours each check the access and tell it for
    // themselves.
    EXPECT_EQ(m_told,
        (QStringList {
            QStringLiteral("Acceso Restringido a esta O.P."), QStringLiteral("Acceso Restringido a esta O.P.")}));
    // The punch list takes no rights, so operator 7 shows on the restricted order.
    EXPECT_EQ(test::ColumnValues(punches.Punches()->DataSet(), QStringLiteral("Operario")),
        QStringList {QStringLiteral("7")});
}

TEST_F(OrderShopRecordsTest, PunchesAreTheOrdersByStartAndStandOnTheEditedOneAfterTheEditor)
{
    order(QStringLiteral("SR5"), poLanzada);
    order(QStringLiteral("SR6"), poLanzada);
    // Written out of order, so that the list has to sort them. Operator 4 belongs to another order
    // and operator 5 to another company, and both start at 07:00: if either slipped through, it
    // would come first.
    for (const test::FxTimePunch &p : {
             test::FxTimePunch {
                 .operario = 2, .start = QStringLiteral("2026-03-02 09:00:00"), .order = QStringLiteral("SR5")},
             test::FxTimePunch {
                 .operario = 1, .start = QStringLiteral("2026-03-02 08:00:00"), .order = QStringLiteral("SR5")},
             test::FxTimePunch {
                 .operario = 3, .start = QStringLiteral("2026-03-02 10:00:00"), .order = QStringLiteral("SR5")},
             test::FxTimePunch {
                 .operario = 4, .start = QStringLiteral("2026-03-02 07:00:00"), .order = QStringLiteral("SR6")},
             test::FxTimePunch {.operario = 5,
                               .start = QStringLiteral("2026-03-02 07:00:00"),
                               .order = QStringLiteral("SR5"),
                               .company = 2},
         })
        test::writeTimePunch(*s_db, p);
    TfwConnection punchConnection;
    punchConnection.Open();
    TProductionPunches punches(m_owner.get(), &punchConnection, m_header);
    m_header->SelectByPK(QStringLiteral("SR5"));
    dataset::DataSet *ds = punches.Punches()->DataSet();
    // Sorted by start (8:00, 9:00, 10:00), which for these rows is also the order of the
    // operators.
    EXPECT_EQ(test::ColumnValues(ds, QStringLiteral("Operario")),
        (QStringList {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

    ASSERT_TRUE(ds->Locate(QStringLiteral("Operario"), 2));
    QVariantList edited;
    // The callback plays the external editor. It gets only the key of the current punch and
    // changes the table behind the list's back, so the list must be read again afterwards.
    punches.EditPunch([&](const QVariantList &key) {
        edited = key;
        // The editor changes the punch and another one is booked meanwhile.
        s_db->exec(QStringLiteral("UPDATE OTMarcajes SET Horas = 1.5 WHERE Operario = 2;"
                                  " INSERT INTO OTMarcajes (Empresa, Operario, FechaInicio, OP)"
                                  " VALUES (1, 9, '2026-03-02 06:00', 'SR5')"));
    });
    // The key has two parts, the operator and the start, in that order.
    ASSERT_EQ(edited.size(), 2);
    EXPECT_EQ(edited.at(0).toInt(), 2);
    EXPECT_EQ(edited.at(1).toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    // The new punch at 06:00 sorts first and pushes operator 2 from the second row to the third.
    // Going back to the same row position would land on operator 1, so the punch has to be found
    // by its key.
    EXPECT_EQ(punches.Punches()->Operario->AsInteger(), 2);
    EXPECT_DOUBLE_EQ(punches.Punches()->Horas->AsFloat(), 1.5);
    // Three punches plus the one booked meanwhile, which shows that the whole list was read again
    // and not just the edited row.
    EXPECT_EQ(ds->RecordCount(), 4);
}

} // namespace
} // namespace talvo
