// The technical sheet without its windows: header defaults and stamps, the
// nutritional figures, the state changes, the edition lock over the
// sections, line insertion and moves, the new revision's copy and the
// detail rows that go with a deleted header.
#include <QSqlQuery>

#include "platform/sql/SqlSession.h"

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "products/QualityListings.h"
#include "products/SheetRevisionCopy.h"
#include "products/SheetSections.h"
#include "products/TechnicalSheets.h"
#include "shell/core/CompanyOpening.h"
#include "shell/core/RestrictedArea.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "shell/core/ShellServices.h"

namespace talvo {
namespace {

// A percentage is the value over the reference intake and a serving is the value times the serving
// over 100. With value 5, intake 50 and serving 30 that gives 5/50 = 10 %, 5 x 30 / 100 = 1.5 per
// serving, and 1.5/50 = 3 % per serving.
TEST(SheetNutritionTest, FiguresPerHundredWithEmptyIntakeLeftEmpty)
{
    const struct {
        double valor, ir, serving;
        // Empty means that no percentage can be worked out, which is not the same as 0. An intake
        // of 0 empties both percentages and leaves the amount per serving at 1.5, while a serving
        // of 0 gives real zeros.
        std::optional<double> pct;
        double perServing;
        std::optional<double> pctServing;
    } cases[] = {
        {5, 50, 30, 10.0, 1.5, 3.0},
        {5, 0, 30, std::nullopt, 1.5, std::nullopt},
        {5, 50, 0, 10.0, 0, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ir);
        const TNutritionFigures f = CalculateNutrition(c.valor, c.ir, c.serving);
        // Presence is compared before the values, so a figure that is empty on one side fails here
        // and the dereference below is skipped.
        EXPECT_EQ(f.ir.has_value(), c.pct.has_value());
        if (f.ir && c.pct) {
            EXPECT_DOUBLE_EQ(*f.ir, *c.pct);
        }
        EXPECT_DOUBLE_EQ(f.serving, c.perServing);
        EXPECT_EQ(f.irServing.has_value(), c.pctServing.has_value());
        if (f.irServing && c.pctServing) {
            EXPECT_DOUBLE_EQ(*f.irServing, *c.pctServing);
        }
    }
}

// The literals are the user's texts letter by letter, spelling and the \r\n included, so a change
// to the wording must be made here as well.
TEST(SheetTextsTest, RevisionInForceNamedTwice)
{
    EXPECT_EQ(SheetRevisionInForceText(2),
        QStringLiteral("La revisión \"2\" aún esta vigente.\r\nPara poner esta revisión como vigente, antes deberá "
                       "cambiar a estado histórico la revisión \"2\""));
    EXPECT_EQ(SheetNotApprovedText(), QStringLiteral("La Ficha no esta Aprobada"));
    EXPECT_EQ(SheetSubFolder(QStringLiteral("P1"), 3), QStringLiteral("Productos\\P1\\Ficha Tecnica\\3"));
}

// Each test gets a new fixture object over the database opened once for the suite. What one test
// stores would be seen by the next, hence the clean-up in SetUp.
class TechnicalSheetTest : public test::DataConnectionTest<TechnicalSheetTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("products_technical_sheets")); }
    void SetUp() override
    {
        test::DataConnectionTest<TechnicalSheetTest>::SetUp();
        // Company 2 is there for the tests that write a sheet outside company 1: the refused copy,
        // the suggestions and the listing.
        for (int id : {1, 2}) {
            test::FxMasterCompany company;
            company.id = id;
            test::writeCompany(*s_db, company);
        }
        // Several tests read or count these tables without a filter, so they must start empty.
        // Leftover classification rows would also be copied into an empty section when it loads,
        // and a leftover group row could change which companies a copy may use.
        s_db->exec(QStringLiteral("DELETE FROM ProductosFichaTecnica; DELETE FROM UsuariosGruposEmpresa; "
                                  "DELETE FROM FichaTecnicaTiposAnalisisNutricional; "
                                  "DELETE FROM FichaTecnicaCaracteres"));
        // The lambda reads m_right at the moment of the call, so a test can withdraw the right
        // halfway by changing the member.
        ShellServices::Replace(
            &TShellServices::restrictedAreaRightReader, [this] { return m_right; }, "restrictedAreaRightReader");
    }
    void TearDown() override
    {
        // The reader holds a pointer to this fixture and the services outlive it, so it is
        // replaced by an empty one before the fixture goes away.
        ShellServices::Replace(&TShellServices::restrictedAreaRightReader, {}, "restrictedAreaRightReader");
        test::DataConnectionTest<TechnicalSheetTest>::TearDown();
    }
    // Stores a header with a reference quantity of 50 and a serving of 30, the figures behind the
    // nutrient labels and amounts below. States from 2 upwards get approver 7 and lower ones get
    // NULL, so a sheet written as approved or in force carries a signature.
    void writeSheet(const QString &code, int revision, int estado, int company = 1)
    {
        s_db->exec(QStringLiteral("INSERT INTO ProductosFichaTecnica (Empresa, CodProducto, Revision, FechaRevision, "
                                  "Estado, FormatoImpresion, Comentario, AnalisisNutricionalCant, "
                                  "AnalisisNutricionalRacionCant, FechaCreado, FechaModificado, Operador, "
                                  "AprobadoPor, LibreTexto1) VALUES (%1, '%2', %3, now(), %4, 'Formato', 'Com', 50, "
                                  "30, now(), now(), 1, %5, 'Libre')")
                       .arg(company)
                       .arg(code)
                       .arg(revision)
                       .arg(estado)
                       .arg(estado >= 2 ? QStringLiteral("7") : QStringLiteral("NULL")));
    }
    void writeTexts(const QString &code, int revision, int count, int company = 1)
    {
        for (int i = 1; i <= count; ++i)
            s_db->exec(QStringLiteral("INSERT INTO ProductosFichaTecnicaTextos (Empresa, CodProducto, Revision, "
                                      "Grupo, Posicion, Texto, EstiloTexto) VALUES (%1, '%2', %3, 1, %4, 'T%4', %5)")
                           .arg(company)
                           .arg(code)
                           .arg(revision)
                           .arg(i)
                           .arg(i % 8));
    }
    // Nutrients are numbered in steps of ten, unlike the texts: N2 has value 2 and position 20. No
    // reference intake is written, so a test that needs percentages inserts its own rows.
    void writeNutrients(const QString &code, int revision, int count)
    {
        for (int i = 1; i <= count; ++i)
            s_db->exec(QStringLiteral("INSERT INTO ProductosFichaTecnicaAnalisisNutricional (Empresa, CodProducto, "
                                      "Revision, Clave, Valor, Posicion) VALUES (1, '%1', %2, 'N%3', %3, %4)")
                           .arg(code)
                           .arg(revision)
                           .arg(i)
                           .arg(i * 10));
    }
    // A row comes back as one string with its columns joined by a bar, as in "1|T1". Queries that
    // may meet a NULL wrap the column in COALESCE so that the expected text is plain.
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // The key given is product and revision, without a company. The sheets opened through here are
    // all written for company 1.
    TdcProductosFichaTecnica *openSheet(const QString &code, int revision)
    {
        auto *sheet = create<TdcProductosFichaTecnica>(QStringLiteral("Ficha"));
        sheet->SelectByPK(QVariantList {code, revision});
        return sheet;
    }
    // Starts granted for each test, because the fixture object is new. The state test sets it to
    // false to see the change refused.
    bool m_right = true;
};

TEST_F(TechnicalSheetTest, NewHeaderDefaultsAndStamps)
{
    auto *sheet = create<TdcProductosFichaTecnica>();
    TSheetEditing editing(m_owner.get(), sheet);
    editing.Ask = WindowAsk();
    sheet->OpenAndAppend();
    // The defaults are filled into the record that OpenAndAppend has just opened, so the append
    // has to come first.
    editing.InitNewSheet(QStringLiteral("P1"));
    EXPECT_EQ(sheet->Estado->AsInteger(), 0);
    EXPECT_DOUBLE_EQ(sheet->AnalisisNutricionalCant->AsFloat(), 100);
    EXPECT_DOUBLE_EQ(sheet->AnalisisNutricionalRacionCant->AsFloat(), 200);
    EXPECT_DOUBLE_EQ(sheet->AnalisisNutricionalRacionesEnvase->AsFloat(), 0);
    EXPECT_EQ(sheet->AnalisisNutricionalUnidadMedida->DisplayText(), QStringLiteral("ml"));
    EXPECT_EQ(sheet->FormatoImpresion->AsString(), QStringLiteral("Estandard"));
    // The revision date is a day without a time of day.
    EXPECT_EQ(sheet->FechaRevision->AsDateTime().time(), QTime(0, 0));
    // The revision number is part of the key and is set here by hand before the record is posted.
    sheet->Revision->setAsInteger(1);
    sheet->Post();
    // The first post gives both stamps the same instant. The second post below may move the
    // modification stamp but must leave the creation stamp as it was.
    EXPECT_EQ(sheet->FechaCreado->AsDateTime(), sheet->FechaModificado->AsDateTime());
    const QDateTime created = sheet->FechaCreado->AsDateTime();
    sheet->Edit();
    sheet->Pack->setAsString(QStringLiteral("x"));
    sheet->Post();
    EXPECT_EQ(sheet->FechaCreado->AsDateTime(), created);
    // Greater or equal, since both posts can fall within the same clock reading.
    EXPECT_GE(sheet->FechaModificado->AsDateTime(), created);
    // The next number follows the stored revision 1, and a product without sheets starts at 1.
    EXPECT_EQ(editing.NextRevision(QStringLiteral("P1")), 2);
    EXPECT_EQ(editing.NextRevision(QStringLiteral("P2")), 1);
}

TEST_F(TechnicalSheetTest, NutrientFiguresFollowTheServingNotTheReferenceQuantity)
{
    writeSheet(QStringLiteral("P1"), 1, 0);
    // Both nutrients have value 5 and differ in the intake, 50 against NULL, so any difference in
    // the figures comes from the intake alone.
    s_db->exec(QStringLiteral("INSERT INTO ProductosFichaTecnicaAnalisisNutricional (Empresa, CodProducto, Revision, "
                              "Clave, Valor, ValorIRAdultos, Posicion) VALUES (1, 'P1', 1, 'Grasas', 5, 50, 10), "
                              "(1, 'P1', 1, 'Sal', 5, NULL, 20)"));
    TdcProductosFichaTecnica *sheet = openSheet(QStringLiteral("P1"), 1);
    TSheetSection section(m_owner.get(), TSheetSectionKind::Nutrients, 0, sheet);
    section.LoadData();
    // The cast is unchecked and holds because the section was made with the Nutrients kind. With
    // another kind, Detail() would have to be cast to that kind's class.
    auto *n = static_cast<TdcProductosFichaTecnicaAnalisisNutricional *>(section.Detail());
    n->First();
    EXPECT_DOUBLE_EQ(n->CAL_IR->AsFloat(), 10);
    // The amount per serving is per hundred, 5 x 30 / 100 = 1.5. Taking the sheet's reference
    // quantity of 50 as the base would give 3 instead.
    EXPECT_DOUBLE_EQ(n->CAL_ValorRacion->AsFloat(), 1.5);
    EXPECT_DOUBLE_EQ(n->CAL_IR_Racion->AsFloat(), 3);
    EXPECT_EQ(n->CAL_ValorRacion->DisplayLabel(), QStringLiteral("30 ml"));
    // The reference quantity of 50 shows in the caption of the percentage column, though it takes
    // no part in the amounts.
    EXPECT_EQ(n->CAL_IR->DisplayLabel(), QStringLiteral("% I.R. (50 ml)"));
    n->Next();
    // Without an intake both percentages are empty rather than 0, and the amount per serving is
    // still worked out.
    EXPECT_TRUE(n->CAL_IR->IsNull());
    EXPECT_TRUE(n->CAL_IR_Racion->IsNull());
    EXPECT_DOUBLE_EQ(n->CAL_ValorRacion->AsFloat(), 1.5);
}

// Follows revision 1 from edition to approved, to in force and back to edition, with revision 2 in
// force at the start to block the way. The steps build on each other, so their order matters.
TEST_F(TechnicalSheetTest, StateChangesSignAndGuardTheRevisionInForce)
{
    writeSheet(QStringLiteral("P1"), 1, 0);
    writeSheet(QStringLiteral("P1"), 2, 3);
    TdcProductosFichaTecnica *sheet = openSheet(QStringLiteral("P1"), 1);
    TSheetEditing editing(m_owner.get(), sheet);
    editing.Ask = WindowAsk();
    {
        // The answer has to be queued before ChangeState asks for the new state. The block ends
        // the scripted messages there, and the steps after it call ApplyState, which is given the
        // state directly.
        TfwScriptedMessages boxes;
        boxes.answer(TfwScriptedMessages::option(SheetAprobada));
        EXPECT_TRUE(editing.ChangeState());
    }
    EXPECT_EQ(sheet->Estado->AsInteger(), 2);
    // The header was written without an author. Approving a sheet that nobody had signed as author
    // fills that signature too, with the approver's user and the same instant.
    EXPECT_FALSE(sheet->ElaboradoPor->IsNull());
    EXPECT_EQ(sheet->ElaboradoPor->AsInteger(), sheet->AprobadoPor->AsInteger());
    EXPECT_EQ(sheet->FechaElaborado->AsDateTime(), sheet->FechaAprobado->AsDateTime());

    // Caught by hand instead of with EXPECT_THROW because the message matters: it must name
    // revision 2, the one in force.
    try {
        editing.ApplyState(SheetVigente);
        ADD_FAILURE() << "a second revision in force";
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), SheetRevisionInForceText(2));
    }
    // A refused change leaves the sheet approved, not halfway to the new state.
    EXPECT_EQ(sheet->Estado->AsInteger(), 2);
    {
        // Revision 2 has to become historical before revision 1 can take its place, which is what
        // the refusal text asks of the user.
        TdcProductosFichaTecnica *other = openSheet(QStringLiteral("P1"), 2);
        TSheetEditing otherEditing(m_owner.get(), other);
        otherEditing.ApplyState(SheetHistorico);
    }
    editing.ApplyState(SheetVigente);
    // Read from the table, not from the open record, to show that ApplyState stores the change and
    // that one revision is in force.
    EXPECT_EQ(rows(QStringLiteral("SELECT Revision FROM ProductosFichaTecnica WHERE Estado = 3")),
        QStringList {QStringLiteral("1")});

    // Going back to edition removes both signatures, so the sheet has to be approved anew before
    // it can be put in force.
    editing.ApplyState(SheetEdicion);
    EXPECT_TRUE(sheet->ElaboradoPor->IsNull());
    EXPECT_TRUE(sheet->AprobadoPor->IsNull());
    // By now no revision is in force, 2 being historical and 1 in edition, so the refusal cannot
    // come from the check on the other revision.
    EXPECT_THROW(editing.ApplyState(SheetVigente), MessageError); // no approver

    m_right = false;
    EXPECT_THROW(editing.ChangeState(), MessageError);
}

TEST_F(TechnicalSheetTest, SectionsOfARevisionNotInEditionRefuseEdits)
{
    writeSheet(QStringLiteral("P1"), 1, 2);
    writeTexts(QStringLiteral("P1"), 1, 2);
    TdcProductosFichaTecnica *sheet = openSheet(QStringLiteral("P1"), 1);
    TSheetEditing editing(m_owner.get(), sheet);
    editing.Ask = WindowAsk();
    QStringList bar;
    // The refusals below are EAbort, which carries no text for the user. The reason goes to the
    // message bar, collected here in a list.
    editing.ShowMessageBar = [&bar](const QString &text) { bar << text; };
    TSheetSection texts(m_owner.get(), TSheetSectionKind::Texts, 1, sheet);
    texts.LoadData();
    // The lock on the sheet's state reaches its sections: editing a line, inserting one and
    // deleting the header are all stopped in state 2.
    EXPECT_THROW(texts.Detail()->Edit(), EAbort);
    EXPECT_THROW(texts.InsertLine(), EAbort);
    EXPECT_THROW(sheet->Delete(), EAbort);
    // value(0) gives an empty string when nothing was shown, so a silent refusal fails the
    // comparison and does not read past the end of the list.
    EXPECT_EQ(bar.value(0), SheetNotEditableText());
    // InsertLine would shift positions before adding its line. Finding 1 and 2 untouched shows
    // that it was refused before it stored anything.
    EXPECT_EQ(rows(QStringLiteral("SELECT Posicion FROM ProductosFichaTecnicaTextos ORDER BY Posicion")),
        (QStringList {QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(TechnicalSheetTest, InsertLineShiftsTheLinesFromTheCurrentOne)
{
    writeSheet(QStringLiteral("P1"), 1, 0);
    writeTexts(QStringLiteral("P1"), 1, 5);
    TdcProductosFichaTecnica *sheet = openSheet(QStringLiteral("P1"), 1);
    TSheetEditing editing(m_owner.get(), sheet);
    editing.Ask = WindowAsk();
    TSheetSection texts(m_owner.get(), TSheetSectionKind::Texts, 1, sheet);
    texts.LoadData();
    // First and two Next put the cursor on T3, the line whose place the new one takes.
    texts.Detail()->First();
    texts.Detail()->Next();
    texts.Detail()->Next();
    texts.InsertLine();
    // The new line gets position 3 and T3, T4 and T5 move to 4, 5 and 6, while the lines above
    // keep their places. COALESCE lets the new line's text compare as empty even when it is NULL.
    EXPECT_EQ(rows(QStringLiteral("SELECT Posicion, COALESCE(Texto, '') FROM ProductosFichaTecnicaTextos "
                                  "ORDER BY Posicion")),
        (QStringList {QStringLiteral("1|T1"), QStringLiteral("2|T2"), QStringLiteral("3|"), QStringLiteral("4|T3"),
            QStringLiteral("5|T4"), QStringLiteral("6|T5")}));
    // The cursor ends on the new line, ready to be typed in, and not on the T3 that was pushed
    // down.
    EXPECT_EQ(texts.Detail()->DataSet()->FieldByName(QStringLiteral("Posicion"))->AsInteger(), 3);
}

TEST_F(TechnicalSheetTest, MovesSwapNeighboursAndNutrientsKeepStepsOfTen)
{
    writeSheet(QStringLiteral("P1"), 1, 0);
    writeTexts(QStringLiteral("P1"), 1, 3);
    writeNutrients(QStringLiteral("P1"), 1, 3);
    TdcProductosFichaTecnica *sheet = openSheet(QStringLiteral("P1"), 1);
    TSheetEditing editing(m_owner.get(), sheet);
    editing.Ask = WindowAsk();
    TSheetSection texts(m_owner.get(), TSheetSectionKind::Texts, 1, sheet);
    texts.LoadData();
    texts.Detail()->First();
    texts.MoveRowDown();
    EXPECT_EQ(rows(QStringLiteral("SELECT Texto FROM ProductosFichaTecnicaTextos ORDER BY Posicion")),
        (QStringList {QStringLiteral("T2"), QStringLiteral("T1"), QStringLiteral("T3")}));
    texts.Detail()->Delete();
    // Deleting closes the gap: whichever of the three lines goes, the two that stay are numbered 1
    // and 2.
    EXPECT_EQ(rows(QStringLiteral("SELECT Posicion FROM ProductosFichaTecnicaTextos ORDER BY Posicion")),
        (QStringList {QStringLiteral("1"), QStringLiteral("2")}));

    // Puts N2 off the steps of ten, so the positions are 10, 15 and 30. This is done before
    // LoadData so that the section reads the odd number.
    s_db->exec(QStringLiteral("UPDATE ProductosFichaTecnicaAnalisisNutricional SET Posicion = 15 WHERE Clave = 'N2'"));
    TSheetSection nutrients(m_owner.get(), TSheetSectionKind::Nutrients, 0, sheet);
    nutrients.LoadData();
    nutrients.Detail()->Last();
    nutrients.MoveRowUp();
    // A mere exchange of 15 and 30 would leave N3 at 15. The expected 10, 20 and 30 show that the
    // move renumbers the whole list as well.
    EXPECT_EQ(rows(QStringLiteral("SELECT Clave, Posicion FROM ProductosFichaTecnicaAnalisisNutricional ORDER BY "
                                  "Posicion")),
        (QStringList {QStringLiteral("N1|10"), QStringLiteral("N3|20"), QStringLiteral("N2|30")}));
    // The cursor follows the moved nutrient, so a second move up would act on the same row.
    EXPECT_EQ(nutrients.Detail()->DataSet()->FieldByName(QStringLiteral("Clave"))->AsString(), QStringLiteral("N3"));
}

TEST_F(TechnicalSheetTest, EmptySectionsAreFilledFromTheClassificationWhateverTheState)
{
    // State 3 would refuse edits by the user, yet loading a section without rows still fills it.
    writeSheet(QStringLiteral("P1"), 1, 3);
    // Gluten is inserted before Soja but has the higher position, to show that the order comes
    // from the position. The pH row belongs to group 1 and must not turn up in the section for
    // group 7.
    s_db->exec(QStringLiteral("INSERT INTO FichaTecnicaCaracteres (Grupo, Clave, Posicion) VALUES "
                              "(7, 'Gluten', 2), (7, 'Soja', 1), (1, 'pH', 1); "
                              "INSERT INTO FichaTecnicaTiposAnalisisNutricional (Clave, ValorIRAdultos, Posicion) "
                              "VALUES ('Grasas', 70, 1)"));
    TdcProductosFichaTecnica *sheet = openSheet(QStringLiteral("P1"), 1);
    TSheetEditing editing(m_owner.get(), sheet);
    editing.Ask = WindowAsk();
    TSheetSection allergens(m_owner.get(), TSheetSectionKind::Characteristics, 7, sheet);
    allergens.LoadData();
    TSheetSection nutrients(m_owner.get(), TSheetSectionKind::Nutrients, 0, sheet);
    nutrients.LoadData();
    EXPECT_EQ(rows(QStringLiteral("SELECT ClaveCaracter, Posicion FROM ProductosFichaTecnicaCaracteres ORDER BY "
                                  "Posicion")),
        (QStringList {QStringLiteral("Soja|1"), QStringLiteral("Gluten|2")}));
    // A nutrient starts with value 0 and takes the reference intake from its type. Its position
    // becomes 10 although the type says 1, because nutrients go in steps of ten, whereas the
    // characteristics above keep 1 and 2.
    EXPECT_EQ(rows(QStringLiteral("SELECT Clave, Valor, ValorIRAdultos, Posicion FROM "
                                  "ProductosFichaTecnicaAnalisisNutricional")),
        QStringList {QStringLiteral("Grasas|0|70|10")});
}

TEST_F(TechnicalSheetTest, DeletingAHeaderTakesItsRowsWithIt)
{
    writeSheet(QStringLiteral("P1"), 1, 0);
    writeTexts(QStringLiteral("P1"), 1, 2);
    writeNutrients(QStringLiteral("P1"), 1, 2);
    // Adds a characteristic and a norm, so that with the texts and nutrients each of the four
    // detail tables has something to lose.
    s_db->exec(QStringLiteral("INSERT INTO ProductosFichaTecnicaCaracteres (Empresa, CodProducto, Revision, "
                              "GrupoCaracter, ClaveCaracter) VALUES (1, 'P1', 1, 0, 'Color'); "
                              "INSERT INTO ProductosFichaTecnicaNormas (Empresa, CodProducto, Revision, GrupoNormas, "
                              "ClaveNorma) VALUES (1, 'P1', 1, 0, 'N1')"));
    TdcProductosFichaTecnica *sheet = openSheet(QStringLiteral("P1"), 1);
    TSheetEditing editing(m_owner.get(), sheet);
    editing.Ask = WindowAsk();
    editing.DeleteRevision();
    // The table name is added to the failure message, since the five checks otherwise look the
    // same.
    for (const char *table : {"ProductosFichaTecnica", "ProductosFichaTecnicaTextos", "ProductosFichaTecnicaCaracteres",
             "ProductosFichaTecnicaNormas", "ProductosFichaTecnicaAnalisisNutricional"})
        EXPECT_EQ(
            rows(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), QStringList {QStringLiteral("0")})
            << table;
}

TEST_F(TechnicalSheetTest, NewRevisionCopiesTheModelInEdition)
{
    // The model is in force and has an approver, two things the copy must not inherit. Revision 5
    // lies above it without being the model.
    writeSheet(QStringLiteral("P1"), 3, 3);
    writeSheet(QStringLiteral("P1"), 5, 0);
    writeTexts(QStringLiteral("P1"), 3, 3);
    writeNutrients(QStringLiteral("P1"), 3, 2);
    s_db->exec(QStringLiteral("INSERT INTO ProductosFichaTecnicaNormas (Empresa, CodProducto, Revision, GrupoNormas, "
                              "ClaveNorma, Posicion, EstiloTexto) VALUES (1, 'P1', 3, 1, 'ISO', 1, 3)"));
    auto *sheet = create<TdcProductosFichaTecnica>();
    TSheetEditing editing(m_owner.get(), sheet);
    editing.Ask = WindowAsk();
    // One above the highest, 5 + 1 = 6. Counting the two sheets or adding one to the model's 3
    // would give another number.
    EXPECT_EQ(editing.NextRevision(QStringLiteral("P1")), 6);

    CreateSheetRevision(*m_conn, 1,
        {.group = QStringLiteral("G"),
            .productCode = QStringLiteral("P1"),
            .productName = QStringLiteral("Zumo"),
            .revision = 6,
            .originProduct = QStringLiteral("P1"),
            .originRevision = 3});
    // The copy starts in edition without an approver, shown as -1, and takes its name from the
    // request. Format, quantity, comment and free text come from the model.
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado, COALESCE(AprobadoPor, -1), Descripcion, FormatoImpresion, "
                                  "AnalisisNutricionalCant, Comentario, LibreTexto1 FROM ProductosFichaTecnica WHERE "
                                  "Revision = 6")),
        QStringList {QStringLiteral("0|-1|Zumo|Formato|50|Com|Libre")});
    const QString texts = QStringLiteral("SELECT Posicion, Texto, EstiloTexto FROM ProductosFichaTecnicaTextos "
                                         "WHERE Revision = %1 ORDER BY Posicion");
    // The same query runs over both revisions, so position, text and style must all match line by
    // line.
    EXPECT_EQ(rows(texts.arg(6)), rows(texts.arg(3)));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT COUNT(*) FROM ProductosFichaTecnicaTextos a JOIN "
                            "ProductosFichaTecnicaTextos b ON a.id = b.id AND a.Revision = 3 AND b.Revision = 6")),
        QStringList {QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Clave, Posicion FROM ProductosFichaTecnicaAnalisisNutricional WHERE "
                                  "Revision = 6 ORDER BY Posicion")),
        (QStringList {QStringLiteral("N1|10"), QStringLiteral("N2|20")}));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT ClaveNorma, EstiloTexto FROM ProductosFichaTecnicaNormas WHERE Revision = 6")),
        QStringList {QStringLiteral("ISO|3")});
}

TEST_F(TechnicalSheetTest, NewRevisionRefusalsStoreNothing)
{
    writeSheet(QStringLiteral("P1"), 3, 0);
    writeTexts(QStringLiteral("P1"), 3, 2);
    // P9 does exist in company 2, so the last case is refused because of the company and not for
    // want of a model.
    writeSheet(QStringLiteral("P9"), 1, 0, 2);
    s_db->exec(QStringLiteral("INSERT INTO UsuariosGruposEmpresa (Grupo, Empresa) VALUES ('G', 2)"));
    const auto count = [this] { return rows(QStringLiteral("SELECT COUNT(*) FROM ProductosFichaTecnica")); };
    const QStringList before = count();
    struct {
        TSheetRevisionRequest request;
        // Left empty when the text is not checked. The first case, whose revision 3 already
        // exists, only has to end in a MessageError.
        QString message;
    } cases[] = {
        {{.group = QStringLiteral("G"),
             .productCode = QStringLiteral("P1"),
             .revision = 3,
             .originProduct = QStringLiteral("P1"),
             .originRevision = 3},
            {}},
        {{.group = QStringLiteral("G"),
             .productCode = QStringLiteral("P1"),
             .revision = 7,
             .originProduct = QStringLiteral("P1"),
             .originRevision = 4},
            SheetModelNotFoundText()},
        {{.group = QStringLiteral("G"),
             .productCode = QStringLiteral("P1"),
             .revision = 7,
             .copyModel = false,
             .originProduct = QStringLiteral("P1")},
            SheetModelProductWithoutCopyText()},
        {{.group = QStringLiteral("G"),
             .productCode = QStringLiteral("P1"),
             .revision = 7,
             .originCompany = 2,
             .originProduct = QStringLiteral("P9"),
             .originRevision = 1},
            CompanyNotAllowedText()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request.revision);
        try {
            CreateSheetRevision(*m_conn, 1, c.request);
            ADD_FAILURE() << "stored";
        } catch (const MessageError &e) {
            if (!c.message.isEmpty()) {
                EXPECT_EQ(e.message(), c.message);
            }
        }
        // Checked after each case, so a header stored before the refusal would be reported against
        // the request that left it.
        EXPECT_EQ(count(), before);
    }
    // The details are counted too, because a copy stopped halfway could leave lines behind without
    // adding a header. The two written at the start are all there may be.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT COUNT(*) FROM ProductosFichaTecnicaTextos")), QStringList {QStringLiteral("2")});
}

TEST_F(TechnicalSheetTest, SuggestionsComeFromEveryCompany)
{
    writeSheet(QStringLiteral("P1"), 1, 0, 1);
    writeSheet(QStringLiteral("P1"), 1, 0, 2);
    // Bio stands twice in company 2 and must be offered once, in alphabetical order before the
    // text of company 1. Agua is in group 1 and stays out, as group 3 is asked for.
    s_db->exec(QStringLiteral("INSERT INTO ProductosFichaTecnicaTextos (Empresa, CodProducto, Revision, Grupo, Texto) "
                              "VALUES (1, 'P1', 1, 3, 'Sin azúcar'), (2, 'P1', 1, 3, 'Bio'), "
                              "(2, 'P1', 1, 3, 'Bio'), (1, 'P1', 1, 1, 'Agua')"));
    EXPECT_EQ(SheetSuggestions(*m_conn, QStringLiteral("TluProductosFichaTecnicaTextos"), {QStringLiteral("3")}),
        (QStringList {QStringLiteral("Bio"), QStringLiteral("Sin azúcar")}));
}

TEST_F(TechnicalSheetTest, TheListingTakesTheLatestRevisionWhateverItsState)
{
    // P1 has an older revision in force and a newer one in edition, and the newer one is expected.
    // P3 belongs to company 2 and is left out by the company number given to the query.
    writeSheet(QStringLiteral("P1"), 1, 3);
    writeSheet(QStringLiteral("P1"), 2, 0);
    writeSheet(QStringLiteral("P2"), 4, 4);
    writeSheet(QStringLiteral("P3"), 9, 0, 2);
    // LatestRevisionsSql gives a SELECT that is used here as a subquery, so it must remain valid
    // inside the brackets. The order is set outside it.
    QSqlQuery q = m_conn->ADOConnection().exec(QStringLiteral("SELECT X.CodProducto, X.Revision, X.Estado FROM (")
        + TqrListadoFichasTecnicas::LatestRevisionsSql(1) + QStringLiteral(") AS X ORDER BY X.CodProducto"));
    QStringList latest;
    while (q.next())
        latest << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
    EXPECT_EQ(latest, (QStringList {QStringLiteral("P1|2|0"), QStringLiteral("P2|4|4")}));
}

} // namespace
} // namespace talvo
