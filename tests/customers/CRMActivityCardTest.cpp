/*
 * Drives the CRM activity card against a test database, mostly by setting fields on its dataset
 * and looking at what the card then copies, refuses, asks or saves. Each fixture test first calls
 * card(), which builds the dataset and attaches a card to it; from then on a plain assignment,
 * Edit, Post or Delete on the dataset runs the card's rules. Outcomes are read from the dataset,
 * from the table through SQL, and from the messages shown. Customer 5 and the activity types are
 * written once for the suite, while CRMActividades is emptied before each test. Tests that replace
 * a shared service or window opener keep the earlier one and put it back on their last line.
 */
#include "customers/CustomersServices.h"
#include "customers/CRMActivityCard.h"

#include <gtest/gtest.h>

#include "customers/dmCRM.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "platform/core/MessageError.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

using namespace talvo;

namespace {

// The day every card here takes as today. A fixed date keeps the weekend sums the same whenever
// the tests run: from Tuesday 17, four days lead to Saturday 21 and five to Sunday 22.
const QDate kTuesday(2026, 3, 17);

// Date fields are compared as QDateTime, so an expected day has to be given at 00:00 to be equal.
QDateTime midnight(QDate d)
{
    return QDateTime(d, QTime(0, 0));
}

class CRMActivityCardTest : public talvo::test::DataConnectionTest<CRMActivityCardTest> {
protected:
    // Runs once for the suite. The tests count on these rows as they stand, so a change here, such
    // as giving the customer a phone, alters what several of them expect.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customers_crm_card"));
        talvo::test::FxMasterCustomer customer;
        customer.code = 5;
        customer.name = QStringLiteral("Ferreteria Lopez");
        customer.nif = QStringLiteral("B12345678");
        customer.contact = QStringLiteral("Ana");
        customer.town = QStringLiteral("Teruel");
        talvo::test::writeCustomer(*s_db, customer);
        // The two results of OFERTAR cover both outcomes: LLAMAR leads to SEGUIMIENTO after 5
        // days, while FINALIZADA has no next activity and an interval of 0, so it proposes
        // nothing.
        s_db->exec(QStringLiteral(
            "INSERT INTO CRMTiposActividad (Empresa, Codigo, Descripcion) VALUES (1, 'OFERTAR', 'NUEVA OFERTA'), "
            "(1, 'SEGUIMIENTO', 'SEGUIMIENTO ACTIVIDAD'); "
            "INSERT INTO CRMTiposActividadResultados (Empresa, CodigoActividad, CodigoResultado, SiguienteActividad, "
            "IntervaloDiasSiguienteActividad) VALUES (1, 'OFERTAR', 'LLAMAR', 'SEGUIMIENTO', 5), "
            "(1, 'OFERTAR', 'FINALIZADA', '', 0)"));
    }
    // Deleting the activities first makes the totals of activityCount() exact for the test that
    // follows.
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM CRMActividades"));
    }

    // Points activities at a new dataset with no record chosen. A test that calls this a second
    // time must select its record again by number, and a card returned earlier still works on its
    // own, older dataset.
    TCRMActivityCard *card(bool right = false)
    {
        activities = create<TdcCRMActividades>(QStringLiteral("CRMActividades"));
        TCRMActivityContext context;
        context.userCentre = QStringLiteral("C1");
        context.userSalesman = QStringLiteral("V1");
        // Decides how finished activities are guarded: false refuses to edit or delete them, true
        // asks first.
        context.restrictedAreaAccess = right;
        context.today = kTuesday;
        context.ask = WindowAsk();
        auto *c = new TCRMActivityCard(m_owner.get(), activities, context);
        // Attached before the dataset is opened, so that the first append already gets the card's
        // defaults.
        c->Attach();
        return c;
    }
    // A new pending activity on the card, ready to save.
    void fillNew()
    {
        // Cliente is left empty and a name typed instead, which makes this a prospect's activity.
        // Setting Cliente afterwards replaces the typed name and phone, so tests that need both
        // set the customer first and retype the phone.
        activities->OpenAndAppend();
        activities->Tipo->setAsString(QStringLiteral("OFERTAR"));
        activities->Medio->setAsString(QStringLiteral("TELEFONO"));
        activities->HoraInicio->setAsInteger(1000);
        activities->ClienteNombre->setAsString(QStringLiteral("Prospecto"));
        activities->ContactoTelefono1->setAsString(QStringLiteral("600000000"));
    }
    // Gives one string per row with the columns joined by a bar. Conditions come out as true or
    // false, so "0|true|true" is state 0 with both IS NULL tests met.
    QStringList rows(const QString &sql) { return talvo::testsupport::QueryRows(m_conn->Database(), sql); }
    int activityCount() { return rows(QStringLiteral("SELECT COUNT(*) FROM CRMActividades")).value(0).toInt(); }

    TdcCRMActividades *activities = nullptr;
    // An answer has to be given before the step that opens the message. The messages shown are
    // kept in order with their text and default button.
    TfwScriptedMessages messages;
};

// A plain TEST, as the date rule needs neither database nor card. Zero days from a working day
// gives the same day back, so the function does not move on by at least one.
TEST(CRMNextWorkingDay, WeekendsMoveToMonday)
{
    const struct {
        QDate from;
        int days;
        QDate expected;
    } cases[] = {
        {kTuesday, 5, QDate(2026, 3, 23)}, // Sunday -> Monday
        {kTuesday, 4, QDate(2026, 3, 23)}, // Saturday -> Monday
        {kTuesday, 3, QDate(2026, 3, 20)}, // Friday stays
        {kTuesday, 0, kTuesday},
    };
    // The number of days is added to the failure text, as it tells the cases apart.
    for (const auto &c : cases)
        EXPECT_EQ(CRMNextWorkingDay(c.from, c.days), c.expected) << c.days;
}

// Follows one unsaved activity through the rules that run when a field is set. The steps build on
// each other, since later expectations rely on values set earlier on the same record.
TEST_F(CRMActivityCardTest, NewActivityTakesTheUsersDefaultsAndTheCustomer)
{
    card();
    activities->OpenAndAppend();
    // Centre and salesman come from the context given in card(), the start date from its today.
    EXPECT_EQ(activities->Centro->AsString(), QStringLiteral("C1"));
    EXPECT_EQ(activities->Vendedor->AsString(), QStringLiteral("V1"));
    EXPECT_EQ(activities->FechaInicio->AsDateTime(), midnight(kTuesday));
    EXPECT_EQ(activities->Estado->AsInteger(), kActividadPendiente);
    EXPECT_EQ(activities->Prioridad->AsInteger(), 1);

    // Setting the code alone copies the customer's name, tax number, contact and town into the
    // activity.
    activities->Cliente->setAsInteger(5);
    EXPECT_EQ(activities->ClienteNombre->AsString(), QStringLiteral("Ferreteria Lopez"));
    EXPECT_EQ(activities->ClienteNIF->AsString(), QStringLiteral("B12345678"));
    EXPECT_EQ(activities->ContactoNombre->AsString(), QStringLiteral("Ana"));
    EXPECT_EQ(activities->ClientePoblacion->AsString(), QStringLiteral("Teruel"));
    // Zero stands for no customer and is stored as null, so code that tests for a missing customer
    // can rely on IsNull.
    activities->Cliente->setAsInteger(0);
    EXPECT_TRUE(activities->Cliente->IsNull());

    activities->Tipo->setAsString(QStringLiteral("OFERTAR"));
    EXPECT_EQ(activities->Descripcion->AsString(), QStringLiteral("NUEVA OFERTA"));
    // An unknown type is refused at the assignment, not at Post, and the field goes back to the
    // value it had.
    EXPECT_ANY_THROW(activities->Tipo->setAsString(QStringLiteral("NOEXISTE")));
    EXPECT_EQ(activities->Tipo->AsString(), QStringLiteral("OFERTAR"));

    // The end date was not set by the test; giving an end hour fills it.
    activities->HoraFin->setAsInteger(1100);
    EXPECT_EQ(activities->FechaFin->AsDateTime(), midnight(kTuesday));

    // A past day on a new activity records it as finished.
    activities->FechaInicio->setAsDateTime(midnight(kTuesday.addDays(-1)));
    EXPECT_EQ(activities->Estado->AsInteger(), kActividadFinalizada);
    // The record was never posted, so Cancel drops it.
    activities->Cancel();
}

// Setting Resultado is enough to finish the activity and to fill the next contact from the row of
// that type and result. Nothing is posted here, so the fields are seen as the card leaves them.
TEST_F(CRMActivityCardTest, ResultFinishesAndProposesTheNextContact)
{
    card();
    fillNew();
    activities->Resultado->setAsString(QStringLiteral("LLAMAR"));
    EXPECT_EQ(activities->Estado->AsInteger(), kActividadFinalizada);
    // LLAMAR has an interval of 5 days: 17 + 5 is Sunday 22, which moves on to Monday 23.
    EXPECT_EQ(activities->FechaProximoContacto->AsDateTime(), midnight(QDate(2026, 3, 23)));
    // The inserted result row holds no hour, so 900 is supplied by the card.
    EXPECT_EQ(activities->HoraInicioProximoContacto->AsInteger(), 900);
    EXPECT_EQ(activities->TipoProxima->AsString(), QStringLiteral("SEGUIMIENTO"));
    activities->Cancel();

    fillNew();
    // With an empty next activity and 0 days the activity is finished all the same, but date and
    // type of the next contact stay null. A date equal to today would wrongly ask for a follow-up.
    activities->Resultado->setAsString(QStringLiteral("FINALIZADA"));
    EXPECT_EQ(activities->Estado->AsInteger(), kActividadFinalizada);
    EXPECT_TRUE(activities->FechaProximoContacto->IsNull());
    EXPECT_TRUE(activities->TipoProxima->IsNull());
    activities->Cancel();
}

// Runs the checks made before a post. Each refused case breaks one rule and meets the others, so
// the message can be tied to that rule.
TEST_F(CRMActivityCardTest, BeforePostChecksInOrder)
{
    // Holds the values to put on a new activity, then the field label and text expected in the
    // refusal. An estado of 1 is finished and 0 is pending.
    struct Case {
        const char *what;
        int estado;
        const char *resultado;
        int evaluacion;
        const char *tipoProxima;
        const char *medio;
        const char *field; // empty: saved
        const char *text;
    };
    // The medium is required while pending, yet "finished complete" saves with it empty. Result,
    // evaluation and next type work the other way: a pending activity may not have them.
    const Case cases[] = {
        {"finished without result", 1, "", 3, "", "TELEFONO", "Resultado", "No puede quedarse sin rellenar."},
        {"finished without evaluation", 1, "FINALIZADA", 0, "", "TELEFONO", "Evaluación",
            "No puede quedarse sin rellenar."},
        {"pending with result", 0, "FINALIZADA", 0, "", "TELEFONO", "Resultado", "No se puede rellenar"},
        {"pending with evaluation", 0, "", 2, "", "TELEFONO", "Evaluación", "No se puede rellenar"},
        {"pending with next type", 0, "", 0, "SEGUIMIENTO", "TELEFONO", "Tipo Proxima Actividad",
            "No se puede rellenar"},
        {"pending without medium", 0, "", 0, "", "", "Medio", "No puede quedarse sin rellenar."},
        {"finished complete", 1, "FINALIZADA", 4, "", "", "", ""},
        {"pending complete", 0, "", 0, "", "TELEFONO", "", ""},
    };
    card();
    for (const Case &c : cases) {
        fillNew();
        // Resultado has to be set before the other fields. It turns the state to finished and
        // fills the next type, so "pending with result" exists only because estado 0 is written
        // after it; in the opposite order the activity would end up finished.
        activities->Resultado->setAsString(QString::fromUtf8(c.resultado));
        activities->Estado->setAsInteger(c.estado);
        activities->Evaluacion->setAsInteger(c.evaluacion);
        activities->TipoProxima->setAsString(QString::fromUtf8(c.tipoProxima));
        activities->Medio->setAsString(QString::fromUtf8(c.medio));
        // An empty field name marks a case that must be saved.
        if (!*c.field) {
            EXPECT_NO_THROW(activities->Post()) << c.what;
            continue;
        }
        try {
            activities->Post();
            ADD_FAILURE() << c.what << ": saved";
        } catch (const std::exception &e) {
            const QString text = QString::fromUtf8(e.what());
            // Compared as a beginning, label, colon and text, so whatever follows in the message
            // does not matter.
            EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.field) + QStringLiteral(": ") + QString::fromUtf8(c.text)))
                << c.what << ": " << text.toStdString();
        }
        // Drops the refused record, so that the next fillNew starts from a new one.
        activities->Cancel();
    }
}

// A past start day on a pending activity is a warning, not a refusal: the post goes through once
// the message is answered.
TEST_F(CRMActivityCardTest, PendingActivityOfAPastDayWarnsAndSaves)
{
    card();
    fillNew();
    activities->Post();
    const int numero = activities->Numero->AsInteger();
    // The date is moved by SQL because setting a past day on a new activity through the dataset
    // would turn it into a finished one, and the warning for pending activities would not be
    // reached.
    s_db->exec(QStringLiteral("UPDATE CRMActividades SET FechaInicio = '2026-03-10' WHERE Numero = %1").arg(numero));
    // Reads the row again, as the dataset still holds the date from before the update.
    ASSERT_TRUE(activities->SelectByPK(numero));
    activities->Edit();
    activities->Comentario->setAsString(QStringLiteral("llamar otra vez"));
    // Given before Post, because the warning opens during it.
    messages.answer(TfwScriptedMessages::enter());
    EXPECT_NO_THROW(activities->Post());
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, CRMPastDateWarningText());
}

TEST_F(CRMActivityCardTest, FinishedActivitiesAreGuarded)
{
    // Without the right: refused; with it: asked, No by default.
    const int numero = [this] {
        // Leaves one saved, finished activity behind and returns its number. The evaluation is
        // needed, since a finished activity without one is refused at Post. The dataset stays on
        // that record, which the checks just below use.
        card();
        fillNew();
        activities->Resultado->setAsString(QStringLiteral("FINALIZADA"));
        activities->Evaluacion->setAsInteger(3);
        activities->Post();
        return activities->Numero->AsInteger();
    }();
    // Without the right the refusal is an EStop with its own text and no question is asked, which
    // is why a single message is counted further down.
    try {
        activities->Edit();
        ADD_FAILURE() << "edited";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), CRMFinishedNoRightText());
    }
    EXPECT_THROW(activities->Delete(), EStop);

    // Replaces the dataset by one whose card has the right, so the record must be selected again.
    card(true);
    ASSERT_TRUE(activities->SelectByPK(numero));
    messages.answer(TfwScriptedMessages::result(mrNo));
    // Answering No ends in EAbort and leaves the dataset browsing; the record must not be half
    // open for editing.
    EXPECT_THROW(activities->Edit(), EAbort);
    EXPECT_EQ(activities->State(), dataset::DataSetState::Browse);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, CRMFinishedConfirmText());
    // The second button is the default, so pressing Enter by habit does not open a finished
    // activity.
    EXPECT_EQ(messages.messages[0].defaultButton, 2);
    messages.answer(TfwScriptedMessages::result(mrYes));
    activities->Edit();
    EXPECT_EQ(activities->State(), dataset::DataSetState::Edit);
    activities->Cancel();
    messages.answer(TfwScriptedMessages::result(mrNo));
    // Delete asks as Edit does. After No the row must still be in the table.
    EXPECT_THROW(activities->Delete(), EAbort);
    EXPECT_EQ(activityCount(), 1);
}

// Save on a finished activity with a next contact also inserts the next activity, then each row
// holds the number of the other.
TEST_F(CRMActivityCardTest, SavingMakesOneFollowUpLinkedBothWays)
{
    TCRMActivityCard *c = card();
    fillNew();
    activities->Cliente->setAsInteger(5);
    // The customer has no phone: its copy emptied the one typed.
    EXPECT_TRUE(activities->ContactoTelefono1->IsNull());
    // Typed again after the customer was set; in the other order the copy would empty it.
    activities->ContactoTelefono1->setAsString(QStringLiteral("600000000"));
    activities->Resultado->setAsString(QStringLiteral("LLAMAR"));
    activities->Evaluacion->setAsInteger(4);
    activities->Medio->setAsString(QStringLiteral("TELEFONO"));
    // MedioProxima becomes the Medio of the follow-up, seen below as VISITA.
    activities->MedioProxima->setAsString(QStringLiteral("VISITA"));
    c->Save();
    const int first = activities->Numero->AsInteger();
    const int next = activities->NumProximaActividad->AsInteger();
    EXPECT_GT(next, 0);
    // Read from the table as well, since a number shown by the dataset alone would not prove that
    // the link was stored.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Numero, NumProximaActividad FROM CRMActividades WHERE Numero = %1").arg(first)),
        QStringList {QStringLiteral("%1|%2").arg(first).arg(next)});
    // The follow-up starts pending on the proposed day and hour, 17 + 5 moved from Sunday 22 to
    // Monday 23 at 900, with the type from the result and the customer of the first. Its result
    // and finishing date are empty, so it can go through the same cycle later.
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado, Tipo, Medio, FechaInicio, HoraInicio, NumActividadAnterior, Cliente, "
                                  "ClienteNombre, Resultado IS NULL, FechaFinalizada IS NULL FROM CRMActividades WHERE "
                                  "Numero = %1")
                       .arg(next)),
        QStringList {QStringLiteral("0|SEGUIMIENTO|VISITA|2026-03-23T00:00:00.000|900|%1|5|Ferreteria Lopez|true|true")
                         .arg(first)});

    // Saving the finished activity again makes no second follow-up.
    TCRMActivityCard *again = card(true);
    ASSERT_TRUE(activities->SelectByPK(first));
    // The activity is finished by now, so Edit asks first and needs a Yes.
    messages.answer(TfwScriptedMessages::result(mrYes));
    activities->Edit();
    activities->Comentario->setAsString(QStringLiteral("revisado"));
    again->Save();
    // Two rows are the activity and its first follow-up. The link already present keeps Save from
    // inserting a third.
    EXPECT_EQ(activityCount(), 2);
}

// Saving the activity and inserting its follow-up must succeed or fail together. What the card
// shows after a failure differs between an activity saved before and a new one.
TEST_F(CRMActivityCardTest, FollowUpThatCannotBeSavedLeavesNeitherItNorTheLink)
{
    TCRMActivityCard *c = card();
    fillNew();
    // A pending activity without a next contact is saved alone; the later count of 1 depends on
    // this.
    c->Save();
    const int numero = activities->Numero->AsInteger();

    // Finish it with a next contact but no next start hour.
    activities->Edit();
    activities->Resultado->setAsString(QStringLiteral("FINALIZADA"));
    activities->Evaluacion->setAsInteger(3);
    // FINALIZADA proposes no next contact, so the date is set by hand. It is this date that makes
    // Save try a follow-up, and the missing hour that makes it fail.
    activities->FechaProximoContacto->setAsDateTime(midnight(kTuesday.addDays(7)));
    activities->HoraInicioProximoContacto->Clear();
    EXPECT_ANY_THROW(c->Save());
    EXPECT_EQ(activityCount(), 1);
    // The stored row is as it was before the edit: pending, no link, no result. Had the activity
    // been posted on its own, it would be finished with its follow-up missing.
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado, NumProximaActividad IS NULL, Resultado IS NULL FROM CRMActividades "
                                  "WHERE Numero = %1")
                       .arg(numero)),
        QStringList {QStringLiteral("0|true|true")});
    // The dataset has to agree with the table again, and not go on showing the finished state that
    // was undone.
    EXPECT_EQ(activities->Estado->AsInteger(), kActividadPendiente) << "shown as saved before";
    // The dataset used for follow-ups must not stay in insert, or the refused record would still
    // be there at the next save.
    EXPECT_EQ(c->FollowUps()->State(), dataset::DataSetState::Browse);

    // A new activity in the same case stays on the card, unsaved.
    fillNew();
    activities->ClienteNombre->setAsString(QStringLiteral("Nuevo"));
    activities->Resultado->setAsString(QStringLiteral("FINALIZADA"));
    activities->Evaluacion->setAsInteger(3);
    activities->FechaProximoContacto->setAsDateTime(midnight(kTuesday.addDays(7)));
    // There is no earlier version to go back to here, so the record stays in insert with what was
    // typed, and the user can add the hour and save again. The count of 1 is the activity from the
    // first half.
    EXPECT_ANY_THROW(c->Save());
    EXPECT_EQ(activityCount(), 1);
    EXPECT_EQ(activities->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(activities->ClienteNombre->AsString(), QStringLiteral("Nuevo"));
    EXPECT_EQ(activities->Estado->AsInteger(), kActividadFinalizada);
    activities->Cancel();
}

} // namespace

namespace {

TEST_F(CRMActivityCardTest, LinkedDocumentOpensItsCardWithItsKey)
{
    // Holds one call to the window opener, as it was received.
    struct Opened {
        QString className;
        QVariant key;
        bool modal = true;
    };
    QList<Opened> opened;
    // The replaced opener is returned and kept for the last line. The lambda writes to the local
    // list opened, so it must not be called after this test has returned.
    const TfwModuleWindowOpener before
        = SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool modal) {
              opened.append({className, key, modal});
              return QVariant();
          });
    const QString doc = QStringLiteral("1234");
    // The key's shape depends on the link type: 1 takes the pair {1, doc}, 2 and 5 take {2, doc},
    // and the other types that open a window take the document alone.
    const QVariant pair2 = QVariantList {2, doc};
    // A null class name marks a type that opens nothing, as with 9 and 0.
    const struct {
        int tipo;
        const char *className;
        QVariant key;
    } cases[] = {
        {1, "TkvVE102", QVariantList {1, doc}},
        {2, "TkvVE202", pair2},
        {3, "TkvVE302", doc},
        {4, "TkvCA401", doc},
        {5, "TkvOT002", pair2},
        {6, "TkvAL301", doc},
        {7, "TkvGD031", doc},
        {8, "TkvPR550", doc},
        {9, nullptr, {}},
        {0, nullptr, {}},
    };
    TCRMActivityCard *c = card();
    fillNew();
    // Set once before the loop; changing the link type does not clear it.
    activities->VinculoDocumento->setAsString(doc);
    for (const auto &k : cases) {
        opened.clear();
        activities->VinculoTipo->setAsInteger(k.tipo);
        c->OpenLinkedDocument();
        if (!k.className) {
            EXPECT_TRUE(opened.isEmpty()) << k.tipo;
            continue;
        }
        // Stops the test when nothing was opened, because the lines below read the first entry.
        ASSERT_EQ(opened.size(), 1) << k.tipo;
        EXPECT_EQ(opened[0].className, QString::fromLatin1(k.className));
        EXPECT_EQ(opened[0].key, k.key) << k.tipo;
        EXPECT_FALSE(opened[0].modal);
    }
    opened.clear();
    // Type 2 opened a window in the loop, so here it is the empty document that prevents it.
    activities->VinculoTipo->setAsInteger(2);
    activities->VinculoDocumento->Clear();
    c->OpenLinkedDocument();
    EXPECT_TRUE(opened.isEmpty());
    activities->Cancel();
    SetModuleWindowOpener(before);
}

} // namespace

namespace {

// The work-order area's files as the card sees them, with what it was asked.
class RecordingWorkOrderFiles final : public ICRMWorkOrderFiles {
public:
    // Gives the first file with this id. An unknown id such as F9 gives nullopt, which the card
    // turns into its "no existe" message.
    std::optional<TCRMWorkOrderFile> Find(const QString &id) override
    {
        found << id;
        for (const TCRMWorkOrderFile &f : files)
            if (f.id == id)
                return f;
        return std::nullopt;
    }
    // Looks for the exact registration number, for the case where the user types that and not the
    // file's id.
    std::optional<TCRMWorkOrderFile> FindByRegistration(const QString &matricula) override
    {
        for (const TCRMWorkOrderFile &f : files)
            if (f.matricula == matricula)
                return f;
        return std::nullopt;
    }
    // Notes the id before deciding, so a refused file is listed in checked too.
    bool Check(const TCRMWorkOrderFile &file) override
    {
        checked << file.id;
        return !refused.contains(file.id);
    }
    // This caption and the label below end up inside the texts the card shows, so the expected
    // messages further down change with them.
    QString TableCaption() const override { return QStringLiteral("Expedientes"); }
    QString RegistrationLabel() const override { return QStringLiteral("Nº Matrícula"); }

    QList<TCRMWorkOrderFile> files;
    QStringList refused;
    QStringList found;
    QStringList checked;
};

} // namespace

TEST_F(CRMActivityCardTest, PickedContactGivesOnlyWhatItHas)
{
    // The first contact has every column filled. The second has a name, a second address line and
    // a postal code, but no first line and no town, to show which parts are taken on their own.
    s_db->exec(QStringLiteral(
        "INSERT INTO ClientesContactos (Empresa, Cliente, Contador, Nombre, Departamento, Direccion1, Direccion2, "
        "Poblacion, CPostal, Estado, Pais, Telefono1, EMail) VALUES "
        "(1, 5, 1, 'Luis', 'Compras', 'Calle Mayor 1', 'Bajo', 'Alcañiz', '44600', 'Teruel', 'ES', '978111222', "
        "'luis@example.com'), "
        "(1, 5, 2, 'Marta', NULL, NULL, 'Sin calle', NULL, '00000', NULL, NULL, NULL, NULL)"));
    TCRMActivityCard *c = card();
    fillNew();
    activities->Cliente->setAsInteger(5);
    // Comes after the customer, whose copy would write over it. It gives the contact's address
    // something to replace.
    activities->ClienteDirec1->setAsString(QStringLiteral("Calle del Cliente"));
    activities->ContactoTelefono1->setAsString(QStringLiteral("600000000"));
    // Posted so that TakeContact has to open the record for editing by itself.
    activities->Post();

    // The cases run in this order on one activity. Marta has no department, phone or town, so the
    // second row expects the values Luis left; her "Sin calle" and 00000 are not taken either, as
    // an address goes in as a whole or not at all.
    const struct {
        int contador;
        const char *name, *department, *direc1, *direc2, *town, *postal, *phone;
    } cases[] = {
        {1, "Luis", "Compras", "Calle Mayor 1", "Bajo", "Alcañiz", "44600", "978111222"},
        // No address and no town: the activity keeps the customer's.
        {2, "Marta", "Compras", "Calle Mayor 1", "Bajo", "Alcañiz", "44600", "978111222"},
    };
    for (const auto &k : cases) {
        // The key is the customer's code followed by the contact's counter.
        ASSERT_TRUE(c->TakeContact(QVariantList {5, k.contador})) << k.contador;
        EXPECT_EQ(activities->State(), dataset::DataSetState::Edit);
        EXPECT_EQ(activities->ClienteContacto->AsInteger(), k.contador);
        EXPECT_EQ(activities->ContactoNombre->AsString(), QString::fromUtf8(k.name));
        EXPECT_EQ(activities->ContactoDepartamento->AsString(), QString::fromUtf8(k.department));
        EXPECT_EQ(activities->ClienteDirec1->AsString(), QString::fromUtf8(k.direc1));
        EXPECT_EQ(activities->ClienteDirec2->AsString(), QString::fromUtf8(k.direc2));
        EXPECT_EQ(activities->ClientePoblacion->AsString(), QString::fromUtf8(k.town));
        EXPECT_EQ(activities->ClienteCPostal->AsString(), QString::fromUtf8(k.postal));
        EXPECT_EQ(activities->ContactoTelefono1->AsString(), QString::fromUtf8(k.phone));
        activities->Post();
    }
    // An unknown contact returns false and leaves the record browsing, without starting an edit.
    EXPECT_FALSE(c->TakeContact(QVariantList {5, 9})) << "no such contact";
    EXPECT_EQ(activities->State(), dataset::DataSetState::Browse);
}

TEST_F(CRMActivityCardTest, ProspectIsOfferedOnlyForAnActivityWithoutCustomer)
{
    TCRMActivityCard *c = card();
    fillNew();
    activities->ContactoEMail->setAsString(QStringLiteral("ana@example.com"));
    // The pairs of field name and value have a fixed order, which the checks by position depend
    // on; a pair added or moved means changing these indexes.
    const QList<std::pair<QString, QVariant>> values = c->ProspectValues();
    ASSERT_EQ(values.size(), 15);
    EXPECT_EQ(values[0], (std::pair<QString, QVariant>(QStringLiteral("Nombre"), QStringLiteral("Prospecto"))));
    EXPECT_EQ(values[10].first, QStringLiteral("Telefono1"));
    EXPECT_EQ(values[10].second.toString(), QStringLiteral("600000000"));
    EXPECT_EQ(values[14].first, QStringLiteral("EMail1"));
    EXPECT_EQ(values[14].second.toString(), QStringLiteral("ana@example.com"));
    // The argument is the code the prospect card saved; 0 means nothing was saved, so there is
    // nothing to offer.
    EXPECT_TRUE(c->OffersProspect(-3));
    EXPECT_FALSE(c->OffersProspect(0)) << "the prospect card saved nothing";
    activities->Post();

    // Once the activity has a customer the prospect values are empty, and the same -3 that was
    // accepted above is refused.
    c->TakeCustomer(5);
    EXPECT_EQ(activities->ClienteNombre->AsString(), QStringLiteral("Ferreteria Lopez"));
    EXPECT_TRUE(c->ProspectValues().isEmpty());
    EXPECT_FALSE(c->OffersProspect(-3));
    activities->Cancel();
}

TEST_F(CRMActivityCardTest, WorkOrderFileIsCheckedAndCopied)
{
    auto files = std::make_shared<RecordingWorkOrderFiles>();
    // F1 has every value the card copies. F2 exists but is refused, which sets it apart from F9,
    // an id that is not there at all.
    files->files = {{.id = QStringLiteral("F1"),
                        .descripcion = QStringLiteral("Tractor"),
                        .matricula = QStringLiteral("1234ABC"),
                        .marca = QStringLiteral("JD"),
                        .modelo = QStringLiteral("6120"),
                        .precioVenta = Currency::fromDouble(1500)},
        {.id = QStringLiteral("F2"), .matricula = QStringLiteral("BLOQ")}};
    files->refused = {QStringLiteral("F2")};
    // Replaced before card() is called, so the card finds this one whenever it asks for the
    // service.
    const std::shared_ptr<ICRMWorkOrderFiles> before
        = CustomersServices::Replace(&TCustomersServices::crmWorkOrderFiles, files, "crmWorkOrderFiles");
    card();
    fillNew();

    // Setting the id looks up the file, checks it, then copies its description, registration,
    // make, model and price.
    activities->Expediente->setAsString(QStringLiteral("F1"));
    EXPECT_EQ(activities->ExpedienteDescripcion->AsString(), QStringLiteral("Tractor"));
    EXPECT_EQ(activities->ExpedienteMatricula->AsString(), QStringLiteral("1234ABC")) << "copied, not refused";
    EXPECT_EQ(activities->ExpedienteMarca->AsString(), QStringLiteral("JD"));
    EXPECT_EQ(activities->ExpedienteModelo->AsString(), QStringLiteral("6120"));
    EXPECT_EQ(activities->Precio->AsCurrency(), Currency::fromDouble(1500));
    EXPECT_EQ(files->checked, QStringList {QStringLiteral("F1")});

    try {
        // While a file is set its registration cannot be typed over, yet the copy above wrote that
        // same field. The card therefore has to tell its own writing from the user's.
        activities->ExpedienteMatricula->setAsString(QStringLiteral("9999ZZZ"));
        ADD_FAILURE() << "registration changed with a file set";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No es posible modificar el campo \"Nº Matrícula\" desde aqui."));
    }
    try {
        activities->Expediente->setAsString(QStringLiteral("F9"));
        ADD_FAILURE() << "unknown file taken";
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("La clave \"F9\" no existe en la tabla \"Expedientes\"."));
    }
    // F2 is found but its check says no, which ends in EAbort and not in a message about a missing
    // key. After both refusals the field still holds F1.
    EXPECT_THROW(activities->Expediente->setAsString(QStringLiteral("F2")), EAbort) << "refused by its check";
    EXPECT_EQ(activities->Expediente->AsString(), QStringLiteral("F1"));

    // Without a file, a typed registration number finds its file.
    activities->Expediente->setAsString(QString());
    // Emptying the file first lifts the guard on the registration, and the number then leads back
    // to F1.
    activities->ExpedienteMatricula->setAsString(QStringLiteral("1234ABC"));
    EXPECT_EQ(activities->Expediente->AsString(), QStringLiteral("F1"));
    activities->Expediente->setAsString(QString());
    // An unknown registration is milder than an unknown id: the message is shown, nothing is
    // thrown and the text stays.
    activities->ExpedienteMatricula->setAsString(QStringLiteral("NOHAY"));
    EXPECT_EQ(activities->ExpedienteMatricula->AsString(), QStringLiteral("NOHAY")) << "the typed number stays";
    ASSERT_FALSE(messages.messages.isEmpty());
    EXPECT_EQ(
        messages.messages.last().text, QStringLiteral("La clave \"NOHAY\" no existe en la tabla \"Expedientes\"."));
    activities->Cancel();
    CustomersServices::Replace(&TCustomersServices::crmWorkOrderFiles, before, "crmWorkOrderFiles");
}

// With no service there is nothing to look up, so id and registration are taken as typed. The
// registration can even be set while a file is present, which is refused when the service exists.
TEST_F(CRMActivityCardTest, WithoutWorkOrderFilesTheFileIsPlainText)
{
    const std::shared_ptr<ICRMWorkOrderFiles> before
        = CustomersServices::Replace(&TCustomersServices::crmWorkOrderFiles, nullptr, "crmWorkOrderFiles");
    card();
    fillNew();
    activities->Expediente->setAsString(QStringLiteral("F1"));
    activities->ExpedienteMatricula->setAsString(QStringLiteral("1234ABC"));
    EXPECT_EQ(activities->Expediente->AsString(), QStringLiteral("F1"));
    EXPECT_TRUE(messages.messages.isEmpty());
    activities->Cancel();
    CustomersServices::Replace(&TCustomersServices::crmWorkOrderFiles, before, "crmWorkOrderFiles");
}
