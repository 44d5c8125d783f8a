// The workshop masters: the wording of the object under repair, the
// warnings a chosen file puts, the masters' defaults and navigation, the
// lookups, the delivery-note links and the seams the CRM uses.
#include <gtest/gtest.h>

#include <QDateTime>

#include "customers/CRMActivityLists.h"
#include "customers/CRMWorkOrderFiles.h"
#include "customers/CustomersServices.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/PasswordHash.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/AreaServiceScope.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "workorders/WorkshopSeams.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {
namespace {

// Runs the workshop masters, lookup lists and CRM seam against a real test database. The suite
// opens one database, and each test starts from empty workshop tables and a company without
// parameters, so a test writes the rows it needs and loads them through the components. Company
// parameters reach the components through loaded settings, so company() has to run before a
// component that depends on them is created. Screens are not involved: warnings go to a callback
// that returns a scripted answer, and lists are read straight from their datasets.
class WorkshopMastersTest : public test::DataConnectionTest<WorkshopMastersTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workshop_masters"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
    // The base SetUp comes first because company() reloads the settings through m_conn. Loading an
    // empty parameter list undoes what an earlier test set, such as a product group or the vehicle
    // wording.
    void SetUp() override
    {
        test::DataConnectionTest<WorkshopMastersTest>::SetUp();
        company({});
        test::clearWorkshop(*s_db);
    }
    // The settings are loaded outside the fixture's own members, so they are cleared here;
    // otherwise the last parameters would still be loaded when the next suite starts.
    void TearDown() override
    {
        test::DataConnectionTest<WorkshopMastersTest>::TearDown();
        ClearCompanySettings();
    }
    // Rewrites the company row and then reloads, in that order, since writing the row alone would
    // leave the settings already loaded as they were. The list replaces the previous parameters
    // and is not merged with them.
    void company(const QStringList &parameters)
    {
        test::writeCompany(*s_db, test::FxMasterCompany {.parameters = parameters});
        ReloadCompanySettings(m_conn.get());
    }
    // Stores the file and returns a master placed on it. The check is an EXPECT because a gtest
    // ASSERT returns without a value and cannot be used in a function that returns a pointer. A
    // failed select therefore still hands back the component, with the failure recorded.
    TdcOTExpedientes *file(const test::FxWorkshopFile &f)
    {
        test::writeWorkshopFile(*s_db, f);
        auto *files = create<TdcOTExpedientes>(QStringLiteral("Expedientes"));
        EXPECT_TRUE(files->SelectByPK(f.id));
        return files;
    }
};

// OTClave 0 reads as the frame number for vehicles and as the machine's
// code otherwise; every label the workshop shows follows.
TEST_F(WorkshopMastersTest, TheWordingFollowsTheCompanysWorkshopParameters)
{
    struct Case {
        QStringList parameters;
        const char *caption;
        const char *identifier;
        const char *second;
        const char *counter;
        const char *firstDate;
        const char *type;
    };
    // With OTTipo=1, OTClave 0 puts the frame number first and the registration second, 3 swaps
    // the two, and 1 puts the machine code first with the registration second. The last row has no
    // parameters and expects the same texts as OTTipo=0 with OTClave=0, which fixes the defaults.
    const Case cases[] = {
        {{"OTTipo=1", "OTClave=0"}, "Vehículo", "Nº Bastidor", "Nº Matrícula", "Km.", "Fecha 1ª Matriculación",
            "Tipo Vehículo"},
        {{"OTTipo=0", "OTClave=0"}, "Máquina", "Cód. Máquina", "Número Série", "Contador (Horas/Copias/...)",
            "Fecha Incicio Actividad", "Tipo Máquina"},
        {{"OTTipo=1", "OTClave=3"}, "Vehículo", "Nº Matrícula", "Nº Bastidor", "Km.", "Fecha 1ª Matriculación",
            "Tipo Vehículo"},
        {{"OTTipo=1", "OTClave=1"}, "Vehículo", "Cód. Máquina", "Nº Matrícula", "Km.", "Fecha 1ª Matriculación",
            "Tipo Vehículo"},
        {{}, "Máquina", "Cód. Máquina", "Número Série", "Contador (Horas/Copias/...)", "Fecha Incicio Actividad",
            "Tipo Máquina"},
    };
    for (const Case &c : cases) {
        // Reloading comes before the components are created further down, because their labels are
        // set while the fields are defined. A component made before the reload would be checked
        // against the wrong wording.
        company(c.parameters);
        const TkvRegistroEmpresa &settings = *CompanySettings(*m_conn, TfwContext {.Company = 1});
        const QString tag = c.parameters.join(u' ');
        EXPECT_EQ(WorkshopCaption(settings), QString::fromUtf8(c.caption)) << tag.toStdString();
        EXPECT_EQ(WorkshopLabelIdentifier(settings), QString::fromUtf8(c.identifier)) << tag.toStdString();
        EXPECT_EQ(WorkshopLabelSecondIdentifier(settings), QString::fromUtf8(c.second)) << tag.toStdString();
        EXPECT_EQ(WorkshopLabelCounter(settings), QString::fromUtf8(c.counter)) << tag.toStdString();
        EXPECT_EQ(WorkshopLabelFirstDate(settings), QString::fromUtf8(c.firstDate)) << tag.toStdString();
        EXPECT_EQ(WorkshopLabelType(settings), QString::fromUtf8(c.type)) << tag.toStdString();

        // Components take the wording when they define their fields.
        auto *files = create<TdcOTExpedientes>(QStringLiteral("Expedientes"));
        auto *headers = create<TdcOTOrdenCab>(QStringLiteral("Cab"));
        EXPECT_EQ(files->GetCaption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(files->ID->DisplayLabel(), QString::fromUtf8(c.identifier));
        EXPECT_EQ(files->Matricula->DisplayLabel(), QString::fromUtf8(c.second));
        EXPECT_EQ(headers->Expediente->DisplayLabel(), QString::fromUtf8(c.identifier));
        EXPECT_EQ(headers->KM->DisplayLabel(), QString::fromUtf8(c.counter));
        EXPECT_EQ(headers->SituacionExpedienteInicio->DisplayLabel(),
            WorkshopLabelSituation(settings) + QStringLiteral(" Inicio O.T."));
    }
}

// Each warning of a chosen file is a note its caller asks, in turn; any
// answer but going on stops silently before the next.
TEST_F(WorkshopMastersTest, AChosenFilesWarningsAreAskedInTurn)
{
    struct Case {
        const char *name;
        test::FxWorkshopFile file;
        bool right;
        QList<int> answers;
        int asked;
        bool goesOn;
    };
    // One file that raises the three warnings together. Its blocked flag, status 1 and notice text
    // produce the notes in that order, so the position of an answer decides which warning it
    // replies to.
    const test::FxWorkshopFile all {
        .id = QStringLiteral("TODO"), .blocked = 1, .status = 1, .notice = QStringLiteral("Revisar frenos")};
    // Answer 1 goes on and 0 stops, except that without the right a blocked file stops even on 1,
    // as the first case shows. For "all three, no at Baja" the answers are 1, 0, 1: the blocked
    // note passes, the second stops, and the third answer is never used, so asked is 2. A notice
    // of blanks counts as no notice.
    const Case cases[] = {
        {"blocked, no right", {.id = QStringLiteral("B1"), .blocked = 1}, false, {1}, 1, false},
        {"blocked, cancelled", {.id = QStringLiteral("B2"), .blocked = 1}, true, {0}, 1, false},
        {"blocked, right", {.id = QStringLiteral("B3"), .blocked = 1}, true, {1}, 1, true},
        {"all three", all, true, {1, 1, 1}, 3, true},
        {"all three, no at Baja", all, true, {1, 0, 1}, 2, false},
        {"all three, notice cancelled", all, true, {1, 1, 0}, 3, false},
        {"blank notice", {.id = QStringLiteral("N1"), .notice = QStringLiteral("   ")}, false, {}, 0, true},
        {"nothing", {.id = QStringLiteral("N2")}, false, {}, 0, true},
    };
    for (const Case &c : cases) {
        test::clearWorkshop(*s_db);
        TdcOTExpedientes *files = file(c.file);
        QList<TfwRuleNote> notes;
        // The number of notes so far is the index of the next answer, so it has to be read before
        // the note is appended; the other way round, the first question would take the second
        // answer. Past the end of the script the answer is 0, which cancels, so an unexpected
        // extra question shows up as a stop.
        const TfwAsk ask = [&](const TfwRuleNote &note) {
            const int answer = c.answers.value(int(notes.size()), 0);
            notes << note;
            return answer;
        };
        bool wentOn = true;
        // A refused warning leaves CheckWarnings as EAbort, the silent abort, and not as a return
        // value. Other exception types are not caught here and would fail the test.
        try {
            files->CheckWarnings(ask, c.right);
        } catch (const EAbort &) {
            wentOn = false;
        }
        EXPECT_EQ(notes.size(), c.asked) << c.name;
        EXPECT_EQ(wentOn, c.goesOn) << c.name;
        // The blocked note is the first one whenever the file is blocked. The emptiness test keeps
        // first() from being called on an empty list if no note arrived. Without the right, the
        // second option carries a leading "!" in its text.
        if (c.file.blocked && !notes.isEmpty()) {
            const TfwRuleNote &blocked = notes.first();
            EXPECT_EQ(blocked.Text, QStringLiteral("Máquina Bloqueada/o: ") + c.file.id) << c.name;
            EXPECT_EQ(blocked.Options,
                (QStringList {
                    QStringLiteral("Cancelar"), c.right ? QStringLiteral("Continuar") : QStringLiteral("!Continuar")}))
                << c.name;
            EXPECT_EQ(blocked.DefaultAnswer, 0) << "Cancelar preselected";
        }
    }
    // The question and the notice as they are put.
    test::clearWorkshop(*s_db);
    // WarningNotes gathers the notes without asking, so all three are there to inspect even though
    // an answer could have stopped the sequence.
    const TfwRuleNotes notes = file(all)->WarningNotes(true);
    ASSERT_EQ(notes.Notes().size(), 3);
    const TfwRuleNote &baja = notes.Notes().at(1);
    EXPECT_EQ(baja.Text, QStringLiteral("Máquina esta de Baja\r\n\r\n¿Desea Continuar?"));
    // This note brings no options of its own, so its default of 2 is not an index into Options,
    // unlike the blocked note, where 0 points at "Cancelar".
    EXPECT_TRUE(baja.Options.isEmpty());
    EXPECT_EQ(baja.DefaultAnswer, 2) << "No by default";
    EXPECT_EQ(baja.Caption, QStringLiteral("TODO"));
    const TfwRuleNote &notice = notes.Notes().at(2);
    EXPECT_EQ(notice.Text, QStringLiteral("Revisar frenos"));
    EXPECT_EQ(notice.Options, (QStringList {QStringLiteral("&Cancelar"), QStringLiteral("&Continuar")}));
    EXPECT_EQ(notice.Caption, QStringLiteral("Aviso para TODO"));
}

// New files start active and unblocked in the company's product group;
// files and operations move in the order of their key as text.
TEST_F(WorkshopMastersTest, MastersStartAsTheirDefaultsAndMoveByKeyText)
{
    // The product group is loaded before the master is created, and the appended row is expected
    // to copy it.
    company({"GrupoContableProd=REP"});
    auto *files = create<TdcOTExpedientes>(QStringLiteral("Expedientes"));
    // Selecting a key that no row has opens the master without a record, which is enough for
    // Append. The Cancel further down drops the new row, so the navigation checks see just the
    // three files written next.
    files->SelectByPK(QStringLiteral("NINGUNO"));
    files->Append();
    EXPECT_EQ(files->Bloqueado->AsInteger(), 0);
    EXPECT_EQ(files->Estatus->AsInteger(), 0);
    EXPECT_EQ(files->GrupoContable->AsString(), QStringLiteral("REP"));
    EXPECT_TRUE(files->Estado->IsNull());
    EXPECT_FALSE(files->FechaCreado->IsNull());
    files->Cancel();

    // As text "10" sorts before "9", and "A" after both. In numeric order 9 would come first, so
    // these keys tell the two orders apart.
    for (const char *id : {"9", "10", "A"})
        test::writeWorkshopFile(*s_db, {.id = QString::fromLatin1(id)});
    // The argument selects the move: 0 goes to the first record, 1 to the previous, 2 to the next
    // and 3 to the last. At the end, a further 2 returns false and leaves the master on "A" rather
    // than emptying it, so the following 1 reaches "9".
    ASSERT_TRUE(files->NavigateRecord(0));
    EXPECT_EQ(files->ID->AsString(), QStringLiteral("10"));
    ASSERT_TRUE(files->NavigateRecord(2));
    EXPECT_EQ(files->ID->AsString(), QStringLiteral("9"));
    ASSERT_TRUE(files->NavigateRecord(3));
    EXPECT_EQ(files->ID->AsString(), QStringLiteral("A"));
    EXPECT_FALSE(files->NavigateRecord(2));
    EXPECT_EQ(files->ID->AsString(), QStringLiteral("A"));
    ASSERT_TRUE(files->NavigateRecord(1));
    EXPECT_EQ(files->ID->AsString(), QStringLiteral("9"));

    auto *operators = create<TdcOTOperarios>(QStringLiteral("Operarios"));
    operators->SelectByPK(0);
    operators->Append();
    EXPECT_EQ(operators->Planificar->AsInteger(), 1);
    operators->Cancel();
    // The punch-clock password is stored as a hash only.
    operators->Append();
    operators->Empleado->setAsInteger(9);
    // The field takes the plain password and Post turns it into the hash. The stored value is read
    // back from the database, so the check does not depend on what the component still holds.
    operators->ContrasenyaFichador->setAsString(QStringLiteral("4321"));
    operators->Post();
    const QString stored = test::readWorkshopOperatorPassword(*s_db, 9);
    EXPECT_TRUE(IsPasswordHash(stored)) << stored.toStdString();
    EXPECT_TRUE(VerifyPasswordHash(QStringLiteral("4321"), stored));
    // The second save changes another field only. Hashing on every Post would hash the stored
    // hash, and "4321" would then no longer verify.
    operators->Edit();
    operators->Planificar->setAsInteger(0);
    operators->Post();
    EXPECT_EQ(test::readWorkshopOperatorPassword(*s_db, 9), stored) << "a hash is not hashed again";
    auto *tasks = create<TdcOTTareasTipos>(QStringLiteral("Tareas"));
    tasks->SelectByPK(QStringLiteral("NINGUNA"));
    tasks->Append();
    EXPECT_EQ(tasks->Grupo->AsInteger(), 0);
    tasks->Cancel();
    auto *operations = create<TdcOTOperaciones>(QStringLiteral("Operaciones"));
    operations->SelectByPK(QStringLiteral("NINGUNA"));
    operations->Append();
    EXPECT_EQ(operations->UT->AsFloat(), 0.0);
    EXPECT_FALSE(operations->FechaCreado->IsNull());
    operations->Cancel();
}

// The operator lists keep to active employees; an operator whose employee
// left keeps its row and its alias.
TEST_F(WorkshopMastersTest, OperatorListsOfferActiveEmployeesOnly)
{
    test::writeWorkshopOperator(*s_db, {.employee = 7, .alias = QStringLiteral("Luis"), .adviser = true});
    test::writeWorkshopOperator(*s_db, {.employee = 3, .alias = QStringLiteral("Eva")});
    // This operator is an adviser but has status 1, so it must be missing from both lists. In the
    // adviser list that leaves 7 alone, since 3 is active but not an adviser.
    test::writeWorkshopOperator(*s_db, {.employee = 5, .alias = QStringLiteral("Baja"), .status = 1, .adviser = true});
    // Joins the employee codes, a blank and the aliases into one text, so a single comparison
    // covers which rows are listed, their order and the pairing of code and alias.
    const auto listed = [&](TluOTQueryList &list) -> QString {
        list.SetCompany(1);
        list.PrepareList();
        list.OpenList();
        return test::ColumnValues(list.GetListDataSet(), QStringLiteral("Empleado")).join(u',') + u' '
            + test::ColumnValues(list.GetListDataSet(), QStringLiteral("Alias")).join(u',');
    };
    TluOTOperarios operatorsList(m_owner.get());
    EXPECT_EQ(listed(operatorsList), QStringLiteral("3,7 Eva,Luis"));
    TluOTAsesores advisers(m_owner.get());
    EXPECT_EQ(listed(advisers), QStringLiteral("7 Luis"));

    auto *operators = create<TdcOTOperarios>(QStringLiteral("Operarios"));
    // Selecting by key is not limited to active employees as the lists are, so old documents can
    // still show the alias of someone who left.
    ASSERT_TRUE(operators->SelectByPK(5));
    EXPECT_EQ(operators->CALAlias->AsString(), QStringLiteral("Baja"));

    // A line names its operator by the employee's alias.
    test::writeWorkOrder(*s_db, {.number = QStringLiteral("OP-1"), .lines = {{.line = 1}}});
    auto *lines = create<TdcOTOrdenLin>(QStringLiteral("Lin"));
    // The key has four parts, ending in the order number, the line's kind and the line number. The
    // line was written without an operator, so its name starts empty and must follow once Operario
    // is posted.
    ASSERT_TRUE(lines->SelectByPK(QVariantList {2, QStringLiteral("OP-1"), 0, 1}));
    EXPECT_EQ(lines->CALNombreOperario->AsString(), QString());
    lines->Edit();
    lines->Operario->setAsInteger(3);
    lines->Post();
    EXPECT_EQ(lines->CALNombreOperario->AsString(), QStringLiteral("Eva"));
}

// The model list is empty until the row has a brand, then offers only the
// models already used on files of that brand; colours are every file's.
TEST_F(WorkshopMastersTest, ModelsAreThoseOfTheBrandsFiles)
{
    test::writeWorkshopFile(*s_db,
        {.id = QStringLiteral("1"),
            .brand = QStringLiteral("SEAT"),
            .model = QStringLiteral("Ibiza"),
            .colour = QStringLiteral("Rojo")});
    test::writeWorkshopFile(
        *s_db, {.id = QStringLiteral("2"), .brand = QStringLiteral("SEAT"), .model = QStringLiteral("Leon")});
    // A second SEAT Ibiza in another colour: the model must be listed once, while its colour still
    // counts. Files 2 and 4 have no colour and must not add a blank entry to the colour list.
    test::writeWorkshopFile(*s_db,
        {.id = QStringLiteral("3"),
            .brand = QStringLiteral("SEAT"),
            .model = QStringLiteral("Ibiza"),
            .colour = QStringLiteral("Azul")});
    test::writeWorkshopFile(
        *s_db, {.id = QStringLiteral("4"), .brand = QStringLiteral("FIAT"), .model = QStringLiteral("Panda")});
    struct Case {
        QVariant key;
        QStringList models;
    };
    // The filter value is the brand and model of the row being edited, and the brand decides. An
    // empty brand and a null key both give an empty list, not the models of every brand.
    const Case cases[] = {
        {QVariantList {QStringLiteral("SEAT"), QString()}, {"Ibiza", "Leon"}},
        {QVariantList {QStringLiteral("FIAT"), QString()}, {"Panda"}},
        {QVariantList {QString(), QString()}, {}},
        {QVariant(), {}},
    };
    for (const Case &c : cases) {
        TluOTModelos models(m_owner.get());
        models.SetCompany(1);
        models.PrepareList();
        // The filter is set between preparing and opening, so the query already runs for the
        // brand.
        models.SetFilterValue(c.key);
        models.OpenList();
        EXPECT_EQ(test::ColumnValues(models.GetListDataSet(), QStringLiteral("Modelo")), c.models);
    }
    TluOTColores colours(m_owner.get());
    colours.SetCompany(1);
    colours.PrepareList();
    colours.OpenList();
    EXPECT_EQ(test::ColumnValues(colours.GetListDataSet(), QStringLiteral("Color")), (QStringList {"Azul", "Rojo"}));
}

// A delivery-note link shows its note's customer and state only while
// asked to.
TEST_F(WorkshopMastersTest, DeliveryNoteLinksShowTheirNoteWhenAsked)
{
    const test::FxWorkOrder order {.number = QStringLiteral("AL-1")};
    test::writeWorkOrder(*s_db, order);
    test::writeWorkshopDeliveryNote(*s_db, QStringLiteral("A-100"), QStringLiteral("Talleres Ruiz"), 1);
    test::writeWorkOrderNoteLink(*s_db, order, QStringLiteral("A-100"));
    // This link points at a note that is never written, to show that a link outlives its note.
    test::writeWorkOrderNoteLink(*s_db, order, QStringLiteral("A-999"));
    auto *links = create<TdcOTOrdenAlbaranes>(QStringLiteral("Albaranes"));
    // LookupNotes has not been set yet, so the customer stays null even though note A-100 exists.
    ASSERT_TRUE(links->SelectByPK(QVariantList {2, QStringLiteral("AL-1"), QStringLiteral("A-100")}));
    EXPECT_TRUE(links->CALCliente->IsNull());
    // The row is already loaded, so it is read again after the flag is set; the customer and state
    // are expected from that second read.
    links->LookupNotes = true;
    links->Refresh();
    EXPECT_EQ(links->CALCliente->AsString(), QStringLiteral("Talleres Ruiz"));
    EXPECT_EQ(links->CALEstado->AsInteger(), 1);
    ASSERT_TRUE(links->SelectByPK(QVariantList {2, QStringLiteral("AL-1"), QStringLiteral("A-999")}));
    EXPECT_TRUE(links->CALCliente->IsNull()) << "a note that is gone shows nothing";
}

// The CRM's files: found by key or registration, copied, checked through
// the file's warnings; the CRM lists' masters of files and documents.
TEST_F(WorkshopMastersTest, TheCRMFindsChecksAndCopiesFilesThroughTheSeam)
{
    // Both CRM services start out empty for this test, so the seam and the masters found below can
    // only come from InstallWorkshopSeams.
    test::AreaServiceScope files(&TCustomersServices::crmWorkOrderFiles, std::shared_ptr<ICRMWorkOrderFiles>());
    test::AreaServiceScope masters(&TCustomersServices::crmListMasters, QHash<QString, TCRMListMasterFactory>());
    QStringList asked;
    // The callbacks hold this and asked by reference, so they must not be called once the test has
    // ended. The ask callback records the text and answers 0, which cancels.
    InstallWorkshopSeams({.connection = [this] { return m_conn.get(); },
        .context = [] { return TfwContext {.Company = 1}; },
        .ask =
            [&](const TfwRuleNote &note) {
                asked << note.Text;
                return 0;
            },
        .restrictedAreaRight = [] { return false; }});
    test::writeWorkshopFile(*s_db,
        {.id = QStringLiteral("F1"),
            .description = QStringLiteral("Tractor"),
            .registration = QStringLiteral("1234ABC"),
            .brand = QStringLiteral("JD"),
            .model = QStringLiteral("6120"),
            .salePrice = QStringLiteral("1500")});
    test::writeWorkshopFile(*s_db, {.id = QStringLiteral("F2"), .registration = QStringLiteral("BLOQ"), .blocked = 1});

    const std::shared_ptr<ICRMWorkOrderFiles> seam = CRMWorkOrderFiles();
    ASSERT_TRUE(seam);
    const std::optional<TCRMWorkOrderFile> f1 = seam->Find(QStringLiteral("F1"));
    ASSERT_TRUE(f1);
    EXPECT_EQ(f1->descripcion, QStringLiteral("Tractor"));
    EXPECT_EQ(f1->matricula, QStringLiteral("1234ABC"));
    EXPECT_EQ(f1->marca, QStringLiteral("JD"));
    EXPECT_EQ(f1->modelo, QStringLiteral("6120"));
    EXPECT_EQ(f1->precioVenta, Currency::fromInt(1500));
    // F1 has no warnings, so Check returns true without asking.
    EXPECT_TRUE(seam->Check(*f1));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(seam->Find(QStringLiteral("F9")));
    ASSERT_TRUE(seam->FindByRegistration(QStringLiteral("BLOQ")));
    EXPECT_EQ(seam->FindByRegistration(QStringLiteral("BLOQ"))->id, QStringLiteral("F2"));
    // F2 is blocked and the answer is 0, so Check returns false. The abort inside the file's
    // warnings does not reach the CRM caller as an exception.
    EXPECT_FALSE(seam->Check(*seam->Find(QStringLiteral("F2"))));
    EXPECT_EQ(asked, QStringList {QStringLiteral("Máquina Bloqueada/o: F2")});
    // The company has no parameters here, so the seam gives the machine wording, and the
    // registration label is the second identifier's.
    EXPECT_EQ(seam->TableCaption(), QStringLiteral("Máquina"));
    EXPECT_EQ(seam->RegistrationLabel(), QStringLiteral("Número Série"));

    // The CRM asks for masters by their plain class name, while Qt's className() includes the
    // namespace, hence the prefix in the comparison.
    for (const char *name : {"TdcOTExpedientes", "TdcOTOrdenCab"}) {
        TfwDataComponent *master
            = CreateCRMListMaster(QString::fromLatin1(name), m_owner.get(), m_conn.get(), TfwContext {.Company = 1});
        ASSERT_TRUE(master) << name;
        EXPECT_EQ(QString::fromLatin1(master->metaObject()->className()),
            QStringLiteral("talvo::workorders::") + QString::fromLatin1(name));
    }
}

} // namespace
} // namespace talvo::workorders
