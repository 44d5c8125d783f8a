// The purchase delivery-note controller without a screen: numbering by
// counter 5, the supplier's copy and its series, the exempt series, a
// supplier change on a stored note, the warehouse refusal, invoiced and
// edited notes, typed numbers, Intrastat and the series change with its
// roll-back; as a document: an assigned number given back, the lines of an
// invoiced note refused, the header re-posted (and stamped) before every
// line change, the warehouse lock over the note, its lines and its series,
// and a series change of a note gone meanwhile, which only informs.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/dmConta.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "tests/support/StockMirror.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/purchases/PurchaseNoteSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/PurchaseBuilders.h"
#include "shell/core/ShellServices.h"

namespace talvo::purchases::notetest {
namespace {

using dataset::DataSetState;
using testsupport::C;

// Fixture shared by all the tests here. The database is opened once for the suite and its master
// data stays, while documents, counters, movements and stocks are emptied before each test. Tests
// queue answers in `messages` before the call that will ask, then read back what was asked; `card`
// stands in for the screen and records what the controller showed or requested.
class PurchaseNoteControllerTest : public test::DataConnectionTest<PurchaseNoteControllerTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("pu_note_controller"), QString::fromUtf8(kNoteMasterData));
    }

    void SetUp() override
    {
        // The base goes first; m_owner and m_conn, which controller() hands out, are not set up in
        // this class.
        test::DataConnectionTest<PurchaseNoteControllerTest>::SetUp();
        // An empty Contadores matters as much as empty notes: several tests prove that no number
        // was used up by counting zero rows in it. Tests that loop over cases call SetUp again to
        // get the same clean tables, so C1 can be written anew each round.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesComprasLin; DELETE FROM AlbaranesComprasCab;"
                                  " DELETE FROM Contadores; DELETE FROM Movimientos; DELETE FROM ProductosStocks"));
    }

    // Builds a controller with no note open. A test may hold several at once; they share the
    // connection, the fake card and the scripted messages, so whatever one of them reports lands
    // in the same lists.
    TpcEdicionAlbaranesCompras *controller(const TPurchaseNoteEnvironment &env = NoteEnvironment())
    {
        // Created with m_owner as its owner; no test deletes a controller itself.
        auto *c = new TpcEdicionAlbaranesCompras(m_owner.get(), m_conn.get(), env);
        c->Card = &card;
        c->Ask = WindowAsk();
        return c;
    }

    // The stored note `numero` of supplier 1 with lines of P001 (10 each),
    // in `estado`, opened.
    TpcEdicionAlbaranesCompras *openNote(
        const QString &numero, int lines = 1, int estado = 0, const TPurchaseNoteEnvironment &env = NoteEnvironment())
    {
        test::FxPurchaseHeader h;
        h.numero = numero;
        h.estado = estado;
        QList<test::FxPurchaseLine> rows;
        for (int i = 1; i <= lines; ++i) {
            test::FxPurchaseLine l;
            // Lines are numbered 10000, 20000 and so on, so ORDER BY Linea returns them in the
            // order they were built.
            l.linea = i * 10000;
            rows << l;
        }
        // The note is written straight to the tables, not through a controller, so it draws no
        // number: Contadores is still empty after openNote.
        test::writePurchaseDocument(*s_db, h, rows);
        // Completes the columns the header and line builders are not given here. Serie 1 is the
        // series offered as "A". The header update is limited to this note, but the line update
        // has no WHERE and touches the lines of every note already stored in the test.
        s_db->exec(QStringLiteral("UPDATE AlbaranesComprasCab SET Serie = 1, Almacen = 'Central', RegimenIVA = 0,"
                                  " DtoProveedor = 0, Centro = 'CENTRAL', FormaPago = 'CONTADO', GrupoContable = 'NAC',"
                                  " FrarProveedor = 1 WHERE Numero = '")
            + numero + QStringLiteral("'; UPDATE AlbaranesComprasLin SET TipoIVA = 'GENERAL', GrupoContable = 'MERC'"));
        // The controller comes after the SQL so that it loads the completed row. A column changed
        // by SQL after this point is not in its datasets until it is refreshed or opened again.
        TpcEdicionAlbaranesCompras *c = controller(env);
        c->OpenDocument(numero);
        return c;
    }

    // Compares the stock movements of origin 4, the one these notes use in Movimientos, with what
    // the stored notes call for. An empty list means that both sides agree.
    QStringList movementDifferences()
    {
        return test::StockMirrorDifferences(
            s_db->connection(), QStringLiteral("4"), test::PurchaseNoteMovementMirror());
    }

    int countOf(const QString &sql) { return CountOf(*s_db, sql); }
    QString textOf(const QString &sql) { return TextOf(*s_db, sql); }

    TfwScriptedMessages messages;
    FakeNoteCard card;
};

TEST_F(PurchaseNoteControllerTest, NewNoteIsNumberedByCounterFiveOfItsSeries)
{
    TpcEdicionAlbaranesCompras *c = controller();
    c->Cab->OpenAndAppend();
    EXPECT_EQ(c->Cab->Almacen->AsString(), QStringLiteral("Central"));
    EXPECT_EQ(c->Cab->GrupoContable->AsString(), QStringLiteral("NAC"));
    c->Cab->Fecha->setAsDateTime(QDateTime(QDate(2024, 3, 1), QTime()));
    c->Cab->Serie->setAsInteger(2);
    // The supplier is chosen after the series on purpose: supplier 1 must leave the typed series 2
    // in place, or the number below would come from another counter row.
    c->Cab->ComProveedor->setAsInteger(1);
    c->Cab->Post();
    const QString numero = c->Cab->Numero->AsString();
    EXPECT_FALSE(numero.trimmed().isEmpty());
    EXPECT_EQ(textOf(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 5 AND Serie = 2")), numero);
    // Catches a number drawn first for the default series and then again for series 2, which would
    // leave a second counter row behind.
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Contadores WHERE Codigo = 5 AND Serie <> 2")), 0);
}

TEST_F(PurchaseNoteControllerTest, SeriesZeroIsRefusedOnPostWithTheRequiredText)
{
    TpcEdicionAlbaranesCompras *c = controller();
    c->Cab->OpenAndAppend();
    c->Cab->Fecha->setAsDateTime(QDateTime(QDate(2024, 3, 1), QTime()));
    // Zero counts as not filled in. The expected text is built before the post, so it carries the
    // number as it stands in the unposted note.
    c->Cab->Serie->setAsInteger(0);
    // The refusal names the series and the note's number beside it.
    const QString expected = c->Cab->Serie->DisplayName() + QStringLiteral(": No puede quedarse sin rellenar. (")
        + c->Cab->Numero->DisplayLabel() + QStringLiteral(": ") + c->Cab->Numero->Text() + u')';
    try {
        c->Cab->Post();
        // FAIL returns from the test, so the checks after the catch run only when the post was
        // refused.
        FAIL() << "posted without a series";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(expected)) << e.what();
    }
    // A refused post keeps the note in insertion, so the user can fill in the series and post
    // again.
    EXPECT_EQ(c->Cab->State(), DataSetState::Insert);
    // The refusal has to come before the numbering, otherwise each failed attempt would use up a
    // number.
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Contadores")), 0);
}

// The two rights act independently: with {false, true} the centre and the line's warehouse are
// closed while Conforme stays open, with {true, false} it is the reverse, and with {true, true}
// nothing is closed.
TEST_F(PurchaseNoteControllerTest, RightsCloseCentreWarehouseAndConformeToTyping)
{
    struct Case {
        bool centre, restricted;
    };
    for (const Case &k : {Case {false, true}, Case {true, false}, Case {true, true}}) {
        TPurchaseNoteEnvironment env = NoteEnvironment();
        env.Rights = {.PermisoCambioCentro = k.centre, .AccesoAreasRestingidas = k.restricted};
        TpcEdicionAlbaranesCompras *c = controller(env);
        const auto closed = [](const dataset::Field *field) {
            return FieldAnnexOf(field)->EditRestriction == TfwEditRestriction::Never;
        };
        EXPECT_EQ(closed(c->Cab->Centro), !k.centre);
        EXPECT_EQ(closed(c->Lin->Almacen), !k.centre);
        EXPECT_EQ(closed(c->Cab->Conforme), !k.restricted);
    }
}

TEST_F(PurchaseNoteControllerTest, SupplierSeriesClearsATypedNumberAndFillsTheHeader)
{
    TpcEdicionAlbaranesCompras *c = controller();
    c->Cab->OpenAndAppend();
    // Typed before the supplier is known. Supplier 2 brings its own series 3, and a number typed
    // under the previous series no longer applies, so it is emptied.
    c->Cab->Numero->setAsString(QStringLiteral("TECLEADO"));
    c->Cab->ComProveedor->setAsInteger(2);
    EXPECT_EQ(c->Cab->Serie->AsInteger(), 3);
    EXPECT_TRUE(c->Cab->Numero->AsString().isEmpty());
    EXPECT_EQ(c->Cab->ComNombre->AsString(), QStringLiteral("Proveedor Dos"));
    EXPECT_EQ(c->Cab->EnvDirec1->AsString(), QStringLiteral("Calle 2"));
    // The regime, discount, group and invoicing supplier differ from those openNote writes for
    // supplier 1 (0, 0, NAC, 1), so a header that was not filled from supplier 2 would show.
    EXPECT_EQ(c->Cab->RegimenIVA->AsInteger(), 1);
    EXPECT_EQ(c->Cab->DtoProveedor->AsCurrency(), C("10"));
    EXPECT_EQ(c->Cab->GrupoContable->AsString(), QStringLiteral("UE"));
    EXPECT_EQ(c->Cab->FrarProveedor->AsInteger(), 2);
    EXPECT_TRUE(messages.messages.isEmpty()) << "a new note asks nothing";
}

TEST_F(PurchaseNoteControllerTest, ExemptSeriesGivesRegimeTwoAndLeavingItRestoresTheSupplier)
{
    // Makes series 4 the exempt one for this controller only.
    TPurchaseNoteEnvironment env = NoteEnvironment();
    env.Settings.SerieIVAExento = 4;
    TpcEdicionAlbaranesCompras *c = controller(env);
    c->Cab->OpenAndAppend();
    c->Cab->Fecha->setAsDateTime(QDateTime(QDate(2024, 3, 1), QTime()));
    c->Cab->Serie->setAsInteger(4);
    // Supplier 1 has regime 0, as the check after the series change shows, so the 2 expected next
    // can only come from the series.
    c->Cab->ComProveedor->setAsInteger(1);
    EXPECT_EQ(c->Cab->RegimenIVA->AsInteger(), 2) << "the supplier's regime gives way to the exempt series";
    c->Cab->Post();
    const QString old = c->Cab->Numero->AsString();

    // Options count from 0 and series from 1: option 0 is series 1, option 2 is series 3.
    messages.answer(TfwScriptedMessages::option(0)); // series A
    ASSERT_TRUE(c->ChangeSeries());
    EXPECT_EQ(c->Cab->Serie->AsInteger(), 1);
    EXPECT_EQ(c->Cab->RegimenIVA->AsInteger(), 0);
    EXPECT_NE(c->Cab->Numero->AsString(), old);
    // The note is moved, not copied: no row may remain under the old number.
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AlbaranesComprasCab WHERE Numero = '") + old
                  + QStringLiteral("'")),
        0);
}

TEST_F(PurchaseNoteControllerTest, SupplierChangeOnAStoredNoteAsksPostsAndReappliesLines)
{
    // Two lines, so that the reapplied VAT and discount are checked on more than the current line.
    TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 2);
    c->Cab->Edit();
    messages.answer(TfwScriptedMessages::enter()); // Yes
    c->Cab->ComProveedor->setAsInteger(2);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().text, QStringLiteral("¿Confirma el cambio de Proveedor para este documento?"));
    // The test calls no Post: accepting the supplier change stores the header by itself, and the
    // lines are then rewritten against it.
    EXPECT_EQ(c->Cab->State(), DataSetState::Browse) << "the header was posted";
    // Read from the table, not the dataset, to show that both the supplier and its regime 1 were
    // stored.
    EXPECT_EQ(textOf(QStringLiteral("SELECT ComProveedor || '|' || RegimenIVA FROM AlbaranesComprasCab")),
        QStringLiteral("2|1"));
    // Regime 1 brings the surcharge of the VAT type; the discount is the new supplier's.
    EXPECT_EQ(testsupport::QueryRows(s_db->connection(),
                  QStringLiteral("SELECT TipoIVA, IVA, RE, DtoProveedor FROM AlbaranesComprasLin ORDER BY Linea")),
        QStringList({QStringLiteral("GENERAL|21|5.2|10"), QStringLiteral("GENERAL|21|5.2|10")}));
}

TEST_F(PurchaseNoteControllerTest, SupplierChangeAnsweredNoLeavesTheNote)
{
    TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 1);
    c->Cab->Edit();
    // Escape counts as No. The abort leaves through the field assignment itself, so the code that
    // sets the supplier sees the exception and the old value stays.
    messages.answer(TfwScriptedMessages::escape());
    EXPECT_THROW(c->Cab->ComProveedor->setAsInteger(2), EAbort);
    EXPECT_EQ(c->Cab->ComProveedor->AsInteger(), 1);
}

TEST_F(PurchaseNoteControllerTest, WarehouseChangeIsRefusedOnlyWithLines)
{
    struct Case {
        const char *name;
        int lines;
        bool refused;
    };
    const Case cases[] = {{"with lines", 1, true}, {"without lines", 0, false}};
    for (const Case &k : cases) {
        // The case name becomes part of the number, so the two notes, "C-with lines" and
        // "C-without lines", can sit in the table together without emptying it between rounds.
        TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C-") + QString::fromLatin1(k.name), k.lines);
        c->Cab->Edit();
        if (k.refused) {
            try {
                c->Cab->Almacen->setAsString(QStringLiteral("Norte"));
                ADD_FAILURE() << k.name;
            } catch (const EStop &e) {
                EXPECT_EQ(e.message(),
                    QStringLiteral("No es posible modificar el almacen en la cabecera del albarán una vez se han "
                                   "introducido líneas. Si desea modificarlo debera cambirarlo en cada línea"));
            }
            // The refusal is raised before the value is kept, so the field still reads as it was
            // stored.
            EXPECT_EQ(c->Cab->Almacen->AsString(), QStringLiteral("Central")) << k.name;
        } else {
            c->Cab->Almacen->setAsString(QStringLiteral("Norte"));
            EXPECT_EQ(c->Cab->Almacen->AsString(), QStringLiteral("Norte")) << k.name;
        }
        // Ends the edit in both cases; the accepted warehouse of the second one is dropped and not
        // stored.
        c->Cab->Cancel();
    }
}

TEST_F(PurchaseNoteControllerTest, InvoicedNoteRefusesEditsExceptItsCommands)
{
    // Estado 2 is an invoiced note, 0 one still in edition.
    TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 1, 2);
    EXPECT_THROW(c->Cab->Edit(), EAbort);
    // EAbort carries no message to the user, so the reason has to appear in the card's message
    // bar.
    ASSERT_EQ(card.messageBar.size(), 1);
    EXPECT_EQ(card.messageBar.first(), TpcEdicionAlbaranesCompras::FacturadoText);
    EXPECT_EQ(c->Cab->State(), DataSetState::Browse);

    // The number's box may still be typed in.
    card.focused = c->Cab->Numero;
    // The guard looks at which field has the focus: with the number's box focused the edit may
    // start, because typing there is how the user moves to another note.
    c->Cab->Edit();
    c->Cab->Cancel();
    // The focus is cleared so that the next edit is allowed by AllowEditInvoiced alone.
    card.focused = nullptr;

    // Besides lifting the refusal, this puts the header into edit at once; the test makes no Edit
    // call of its own.
    c->AllowEditInvoiced();
    EXPECT_EQ(c->Cab->State(), DataSetState::Edit);
    c->Cab->ProvAlbaran->setAsString(QStringLiteral("PA-7"));
    c->Cab->Post();
    EXPECT_EQ(textOf(QStringLiteral("SELECT ProvAlbaran FROM AlbaranesComprasCab")), QStringLiteral("PA-7"));
}

TEST_F(PurchaseNoteControllerTest, CommentIsWrittenOnAnInvoicedNote)
{
    TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 1, 2);
    // Replaces the text editor window: it hands back the new text and answers true, as if the user
    // had accepted. It has to be in place before EditComment asks for it.
    ShellServices::Replace(
        &TShellServices::editTextRunner,
        [](const QString &, const QString &, bool, QString *edited) {
            *edited = QStringLiteral("Llegó mojado");
            return true;
        },
        "editTextRunner");
    c->EditComment();
    // The service is shared by the whole program, so it is emptied again or later tests would get
    // this canned text.
    ShellServices::Replace(&TShellServices::editTextRunner, {}, "editTextRunner");
    EXPECT_EQ(textOf(QStringLiteral("SELECT Comentario FROM AlbaranesComprasCab")), QStringLiteral("Llegó mojado"));
    // The comment command gets past the invoiced refusal without showing its text.
    EXPECT_TRUE(card.messageBar.isEmpty());
}

TEST_F(PurchaseNoteControllerTest, DuplicateSupplierNoteNumberAsksAndKeepsTheValue)
{
    // The other note has the same supplier 1 as C1. The duplicate is looked for per supplier, so
    // that is needed for the question to appear.
    openNote(QStringLiteral("C2"), 0);
    s_db->exec(QStringLiteral("UPDATE AlbaranesComprasCab SET ProvAlbaran = 'PA-1' WHERE Numero = 'C2'"));
    TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 0);
    QStringList opened;
    // Catches the window that would open and notes its name and key. The previous opener is put
    // back before the checks, so a failed assertion cannot leave this one installed.
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &name, const QVariant &key, bool) {
              opened << name + QStringLiteral(" ") + key.toString();
              return QVariant();
          });
    c->Cab->Edit();
    // One answer serves both assignments: PA-1 is found on C2 and asks, PA-2 is on no other note
    // and must not ask.
    messages.answer(TfwScriptedMessages::result(mrYes));
    c->Cab->ProvAlbaran->setAsString(QStringLiteral("PA-1"));
    c->Cab->ProvAlbaran->setAsString(QStringLiteral("PA-2"));
    SetModuleWindowOpener(previous);
    ASSERT_EQ(messages.messages.size(), 1) << "a number of no other note asks nothing";
    // The date in the question is that of the other note, 15 January 2024, which the header
    // builder gives by default.
    EXPECT_EQ(messages.messages.first().text,
        QStringLiteral("Ya existe otro albarán de este proveedor con la misma numeración y con fecha ")
            + DateToStr(QDate(2024, 1, 15)) + QStringLiteral(". ¿Desea verlo?"));
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvPV302 C2")});
    EXPECT_EQ(c->Cab->ProvAlbaran->AsString(), QStringLiteral("PA-2"));
}

TEST_F(PurchaseNoteControllerTest, OnlyNotesInEditionMayBeDeleted)
{
    struct Case {
        int estado;
        bool refused;
    };
    // Only state 0 may be deleted, and the rule holds for the header and the lines alike, so both
    // datasets are tried in each state.
    for (const Case &k : {Case {0, false}, Case {1, true}, Case {2, true}}) {
        TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 2, k.estado);
        QStringList texts;
        for (dataset::DataSet *ds : {c->Cab->DataSet(), c->Lin->DataSet()}) {
            // The text is passed in and may be replaced: on an allowed deletion both the header
            // and the line come back with a question of their own.
            QString text = QStringLiteral("¿Borrar?");
            if (k.refused) {
                EXPECT_THROW(c->DeleteConfirmText(ds, text), EAbort) << k.estado;
            } else {
                c->DeleteConfirmText(ds, text);
            }
            texts << text;
        }
        if (!k.refused) {
            // The header asks with the card's text of its line count.
            EXPECT_EQ(texts, QStringList({QStringLiteral("borrar 2"), QStringLiteral("¿Borrar Línea?")}));
        }
    }
    // Two refused states times two datasets makes four beeps; the allowed state adds none.
    EXPECT_EQ(messages.sounds.size(), 4) << "each refusal beeps";
}

TEST_F(PurchaseNoteControllerTest, TypedNumbersMoveToTheNoteOrWarn)
{
    openNote(QStringLiteral("C2"), 2);
    TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 1);
    c->Cab->Edit();
    // On a stored note, typing a number searches for that note and does not rename the current
    // one. An unknown number warns, puts C1 back and leaves the edit.
    c->Cab->Numero->setAsString(QStringLiteral("NOEXISTE"));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().text, QStringLiteral("Numero Inexistente: NOEXISTE"));
    EXPECT_EQ(c->Cab->Numero->AsString(), QStringLiteral("C1"));
    EXPECT_EQ(c->Cab->State(), DataSetState::Browse);

    c->Cab->Edit();
    c->Cab->Numero->setAsString(QStringLiteral("C2"));
    EXPECT_EQ(c->Cab->Numero->AsString(), QStringLiteral("C2"));
    // The lines follow the header to C2: two lines of 10 each, so the sum is 20, where C1 would
    // give 10.
    EXPECT_EQ(c->Lin->DataSet()->RecordCount(), 2);
    EXPECT_EQ(c->SumaImportes(), C("20"));
}

TEST_F(PurchaseNoteControllerTest, RegimeFourSetsIntrastatOnlyWhenTheCompanyDeclares)
{
    struct Case {
        bool declares;
        int regime;
        int declarar;
    };
    const Case cases[] = {{true, 4, 1}, {true, 0, 0}, {false, 4, 0}};
    for (const Case &k : cases) {
        TPurchaseNoteEnvironment env = NoteEnvironment();
        env.Settings.IntrastatCompras = k.declares;
        TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 0, 0, env);
        c->Cab->Edit();
        // Regime 4 is set first in every case, so the second case, {true, 0, 0}, goes from 4 to 0
        // and shows that leaving the regime also clears the mark. With a final regime of 4 the
        // second assignment repeats the value.
        c->Cab->RegimenIVA->setAsInteger(4);
        c->Cab->RegimenIVA->setAsInteger(k.regime);
        EXPECT_EQ(c->Cab->IntrastatDeclarar->AsInteger(), k.declarar) << k.declares << " " << k.regime;
        c->Cab->Cancel();
    }
}

TEST_F(PurchaseNoteControllerTest, SeriesChangeMovesNoteLinesAndMovementsInOneTransaction)
{
    TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 2);
    // Checked before the move as well: with no movements to begin with, the comparisons afterwards
    // would prove nothing. Each of the two lines has its own.
    ASSERT_EQ(movementDifferences(), QStringList());
    ASSERT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Origen = 4")), 2);
    messages.answer(TfwScriptedMessages::option(2)); // series C
    ASSERT_TRUE(c->ChangeSeries());
    ASSERT_EQ(messages.optionRequests.size(), 1);
    const TfwOptionsRequest &asked = messages.optionRequests.first();
    EXPECT_EQ(asked.caption, QStringLiteral("Canviar la Serie"));
    EXPECT_EQ(asked.message, QStringLiteral("Seleccione la nueva serie\r\npara el albarán C1:"));
    // One option per letter, A to Z, whether or not the series has a counter yet.
    ASSERT_EQ(asked.options.size(), 26);
    EXPECT_EQ(asked.options.first(), QStringLiteral("A (Serie Actual)"));
    EXPECT_EQ(asked.options.last(), QStringLiteral("Z"));
    const QString nuevo = c->Cab->Numero->AsString();
    // The aggregate runs over the whole table, so the single entry "number/3" shows both the new
    // series and that the old header is gone.
    EXPECT_EQ(textOf(QStringLiteral("SELECT string_agg(Numero || '/' || Serie, ',') FROM AlbaranesComprasCab")),
        nuevo + QStringLiteral("/3"));
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AlbaranesComprasLin WHERE Numero = '") + nuevo
                  + QStringLiteral("'")),
        2);
    EXPECT_EQ(movementDifferences(), QStringList());
    // The movements are carried over to the new number too; one left on C1 would belong to a note
    // that no longer exists.
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Documento = 'C1'")), 0);
    // The line dataset has to be opened again on the new number; still filtered by C1 it would be
    // empty.
    EXPECT_EQ(c->Lin->DataSet()->RecordCount(), 2);
}

TEST_F(PurchaseNoteControllerTest, SeriesChangeThatFailsLeavesNoteMovementsAndCounters)
{
    TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 2);
    // A note already holding the next number of series C makes the copy fail midway.
    s_db->exec(QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento,"
                              " Activo) VALUES (1, 5, 3, '2000-01-01', 'X0', 1, 1)"));
    // Taken before anything draws a number, to compare with after the failure. The row inserted
    // above makes this a check that a changed counter goes back, and not only that a new row
    // disappears.
    const QString counters = textOf(QStringLiteral("SELECT string_agg(Codigo || '/' || Serie || '/' ||"
                                                   " COALESCE(UltimoUsado, ''), ',') FROM Contadores"));
    messages.answer(TfwScriptedMessages::option(2));
    // A second controller, so that finding out the next number does not disturb the one under
    // test.
    TpcEdicionAlbaranesCompras *probe = controller();
    QString next;
    {
        // The number the move would take, then given back.
        TfwTransaction t(*m_conn);
        // Counter 5, series 3 and the note's own date, to obtain the number the move will ask for.
        // The transaction ends without a commit, so the counter steps back while `next` keeps the
        // number.
        probe->Contadores()->NextNumber(5, 3, QDate(2024, 1, 15), false, QString(), 1, next);
    }
    test::FxPurchaseHeader blocker;
    blocker.numero = next;
    // Occupies that number with a header without lines, so the move collides after it has already
    // advanced the counter.
    test::writePurchaseDocument(*s_db, blocker, {});
    // Counted after the blocking note is stored, so that only the failed move could change it.
    const int movements = countOf(QStringLiteral("SELECT COUNT(*) FROM Movimientos"));
    EXPECT_ANY_THROW(c->ChangeSeries());
    // The counter was stepped inside the same transaction as the copy, so the failure must undo
    // that step as well.
    EXPECT_EQ(textOf(QStringLiteral("SELECT string_agg(Codigo || '/' || Serie || '/' || COALESCE(UltimoUsado, ''), ',')"
                                    " FROM Contadores")),
        counters);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AlbaranesComprasLin WHERE Numero = 'C1'")), 2);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), movements);
    EXPECT_EQ(movementDifferences(), QStringList());
}

TEST_F(PurchaseNoteControllerTest, SeriesChangeToTheCurrentSeriesDoesNothing)
{
    TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 1);
    // Option 0 is series A, the one the note already has.
    messages.answer(TfwScriptedMessages::option(0));
    EXPECT_FALSE(c->ChangeSeries());
    // The choice is compared with the current series before any number is drawn.
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Contadores")), 0);
    EXPECT_EQ(c->Cab->Numero->AsString(), QStringLiteral("C1"));
}

TEST_F(PurchaseNoteControllerTest, InvoicedNoteIsNotInvoicedAgain)
{
    TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 1, 2);
    try {
        c->InvoiceDeliveryNote();
        FAIL();
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ya esta facturado!"));
    }
    // The refusal comes before the card is asked for the invoice's data.
    EXPECT_TRUE(card.asked.isEmpty());
}

TEST_F(PurchaseNoteControllerTest, InvoiceDialogIsPresetFromTheNote)
{
    TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 1, 0);
    // The supplier's invoice number is written by SQL behind the controller, so the Refresh below
    // is needed for it to be seen.
    s_db->exec(QStringLiteral("UPDATE AlbaranesComprasCab SET ProvFactura = 'F-77'"));
    c->Refresh();
    c->InvoiceDeliveryNote();
    // The dialog starts with the supplier's invoice number and the note's date.
    EXPECT_EQ(card.asked, QStringList {QStringLiteral("F-77|2024-01-15")});
    EXPECT_TRUE(card.shownInvoices.isEmpty()) << "cancelled";
}

TEST_F(PurchaseNoteControllerTest, AssignedNumberIsShownAtOnceKeptByThePostAndGivenBackOnCancel)
{
    TpcEdicionAlbaranesCompras *c = controller();
    // Used for both notes so that they share date, series and supplier; the second can then be
    // offered exactly the number the first returned.
    const auto start = [c] {
        c->Cab->OpenAndAppend();
        c->Cab->Fecha->setAsDateTime(QDateTime(QDate(2024, 3, 1), QTime()));
        c->Cab->Serie->setAsInteger(2);
        c->Cab->ComProveedor->setAsInteger(1);
    };
    start();
    c->AssignNumber();
    const QString assigned = c->Cab->Numero->AsString();
    EXPECT_FALSE(assigned.trimmed().isEmpty());
    EXPECT_EQ(c->Cab->State(), DataSetState::Insert) << "shown, not stored";
    c->Cab->Cancel();

    // The number went back: the next note takes it, and keeps the one it
    // was assigned.
    start();
    c->AssignNumber();
    // Getting the same number again is the proof that Cancel returned it; otherwise the counter
    // would have gone one further.
    EXPECT_EQ(c->Cab->Numero->AsString(), assigned);
    c->Cab->Post();
    EXPECT_EQ(textOf(QStringLiteral("SELECT string_agg(Numero, ',') FROM AlbaranesComprasCab")), assigned);
    // The last number used equals the assigned one, so the post kept it and did not draw a second.
    EXPECT_EQ(textOf(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 5 AND Serie = 2")), assigned);
}

TEST_F(PurchaseNoteControllerTest, LinesOfAnInvoicedNoteAreRefusedUntilItIsReleased)
{
    const struct {
        const char *name;
        std::function<void(TdcAlbaranesComprasLin &)> change;
    } cases[] = {
        {"a new line", [](TdcAlbaranesComprasLin &l) { l.Append(); }},
        {"an edited line", [](TdcAlbaranesComprasLin &l) { l.Edit(); }},
        {"a deleted line", [](TdcAlbaranesComprasLin &l) { l.Delete(); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // Called by hand to empty the tables between rounds, so that the final count of one line
        // refers to this round only.
        SetUp();
        // The card belongs to the fixture and keeps its texts from round to round; uncleared, the
        // comparison with a single text would fail from the second case on.
        card.messageBar.clear();
        TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 1, 2);
        EXPECT_THROW(k.change(*c->Lin), EAbort);
        EXPECT_EQ(card.messageBar, QStringList {TpcEdicionAlbaranesCompras::FacturadoText});
        EXPECT_EQ(c->Lin->State(), DataSetState::Browse);
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AlbaranesComprasLin")), 1);
    }
    // C1 of the last round is still stored, so the check below names C2.
    TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C2"), 1, 2);
    // The release given on the header covers the lines too.
    c->AllowEditInvoiced();
    c->Lin->Edit();
    c->Lin->Cantidad->setAsCurrency(C("3"));
    c->Lin->Post();
    EXPECT_EQ(
        textOf(QStringLiteral("SELECT Cantidad FROM AlbaranesComprasLin WHERE Numero = 'C2'")), QStringLiteral("3"));
}

// Each case tries to change a note dated inside the protected period and must end in the same
// refusal with the tables untouched. The cases reach the lock by different ways: a line post, a
// line deletion, a header deletion, a series change and a header post.
TEST_F(PurchaseNoteControllerTest, TheWarehouseLockHoldsTheNoteItsLinesAndItsSeries)
{
    const struct {
        const char *name;
        std::function<void(TpcEdicionAlbaranesCompras &)> change;
    } cases[] = {
        {"a new line",
            [](TpcEdicionAlbaranesCompras &c) {
                c.Lin->Append();
                c.Lin->Producto->setAsString(QStringLiteral("P002"));
                c.Lin->Cantidad->setAsCurrency(C("1"));
                c.Lin->Post();
            }},
        {"an edited line",
            [](TpcEdicionAlbaranesCompras &c) {
                c.Lin->Edit();
                c.Lin->Cantidad->setAsCurrency(C("9"));
                c.Lin->Post();
            }},
        {"a deleted line", [](TpcEdicionAlbaranesCompras &c) { c.Lin->Delete(); }},
        {"the note deleted", [](TpcEdicionAlbaranesCompras &c) { c.Cab->Delete(); }},
        {"the series changed",
            [this](TpcEdicionAlbaranesCompras &c) {
                messages.answer(TfwScriptedMessages::option(2)); // series C
                c.ChangeSeries();
            }},
        {"the note's date moved out of the period",
            [](TpcEdicionAlbaranesCompras &c) {
                c.Cab->Edit();
                // The new date, 1 March, lies outside the period. The refusal has to look at the
                // stored date, 15 January, or a note could leave the locked period simply by being
                // redated.
                c.Cab->Fecha->setAsDateTime(QDateTime(QDate(2024, 3, 1), QTime()));
                c.Cab->Post();
            }},
    };
    // Protects up to 1 February 2024, which covers the 15 January of openNote. The setting is read
    // through the published company record, not through the controller's environment.
    PublishCompanySettings([](TkvRegistroEmpresa &record) { record.PeriodoProtegido = QDate(2024, 2, 1); });
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 2);
        const QString before = textOf(QStringLiteral("SELECT string_agg(Numero || '/' || Linea || '/' || Cantidad,"
                                                     " ',' ORDER BY Linea) FROM AlbaranesComprasLin"));
        // Stays empty if nothing is thrown, so a change that goes through fails on the text check.
        QString refusal;
        try {
            k.change(*c);
        } catch (const EStop &e) {
            refusal = e.message();
        }
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("Periodo Bloqueado"))) << refusal.toStdString();
        EXPECT_TRUE(refusal.endsWith(DateToStr(QDate(2024, 2, 1)))) << refusal.toStdString();
        EXPECT_EQ(textOf(QStringLiteral("SELECT string_agg(Numero || '/' || Linea || '/' || Cantidad, ','"
                                        " ORDER BY Linea) FROM AlbaranesComprasLin")),
            before);
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AlbaranesComprasCab WHERE Numero = 'C1'")), 1);
        // Matters for the series change: even if a number was drawn before the refusal, no counter
        // row may remain.
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Contadores")), 0);
        // A refused post leaves its dataset in insertion or edit. Both are cancelled, lines before
        // header, so that nothing is pending when the next round empties the tables.
        c->Lin->Cancel();
        c->Cab->Cancel();
    }
    // The company record is global; left published, the lock would refuse changes to the January
    // notes of later tests.
    ClearCompanySettings();
}

TEST_F(PurchaseNoteControllerTest, EveryLineChangeRepostsTheHeaderWhichStampsItsUpdate)
{
    const struct {
        const char *name;
        std::function<void(TpcEdicionAlbaranesCompras &)> change;
    } cases[] = {
        {"a new line",
            [](TpcEdicionAlbaranesCompras &c) {
                c.Lin->Append();
                c.Lin->Producto->setAsString(QStringLiteral("P002"));
                c.Lin->Cantidad->setAsCurrency(C("1"));
                c.Lin->Post();
            }},
        {"an edited line",
            [](TpcEdicionAlbaranesCompras &c) {
                // Edits the second line, so the header is re-posted whichever line is current.
                c.Lin->Last();
                c.Lin->Edit();
                c.Lin->Cantidad->setAsCurrency(C("9"));
                c.Lin->Post();
            }},
        {"a deleted line", [](TpcEdicionAlbaranesCompras &c) { c.Lin->Delete(); }},
    };
    const int user = CurrentUserId;
    // Differs from the 99 written below, so the stamp of this session can be told from the old
    // one.
    CurrentUserId = 7;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        openNote(QStringLiteral("C1"), 2);
        s_db->exec(QStringLiteral("UPDATE AlbaranesComprasCab SET FechaActualizado = '2000-01-01', Operador = 99"));
        // The controller made by openNote loaded the note before the old stamp was written, so a
        // new one opens it and starts from those values.
        TpcEdicionAlbaranesCompras *c = controller();
        c->OpenDocument(QStringLiteral("C1"));
        k.change(*c);
        // The stored date starts in 2000, so it can pass the 2020 limit only if the line change
        // stamped the header again.
        EXPECT_EQ(textOf(QStringLiteral("SELECT Operador || '|' || (FechaActualizado > '2020-01-01')"
                                        " FROM AlbaranesComprasCab")),
            QStringLiteral("7|true"));
        EXPECT_EQ(c->Cab->State(), DataSetState::Browse);
    }
    // The user is also global and is put back before the last part, which does not depend on it.
    CurrentUserId = user;

    // A header value copied to the lines inside the header's own edit
    // leaves that edit open for the user.
    TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C2"), 2);
    c->Cab->Edit();
    // The discount reaches both stored lines at once, while the header still waits for its own
    // post. Re-posting the header for each line here would close the edit the user is in.
    c->Cab->DtoProveedor->setAsCurrency(C("3"));
    EXPECT_EQ(c->Cab->State(), DataSetState::Edit);
    EXPECT_EQ(
        countOf(QStringLiteral("SELECT COUNT(*) FROM AlbaranesComprasLin WHERE Numero = 'C2' AND DtoProveedor = 3")),
        2);
    c->Cab->Post();
}

TEST_F(PurchaseNoteControllerTest, SeriesChangeOfANoteNoLongerStoredInformsAndAnswersFalse)
{
    // The note is loaded before its rows are deleted, so the controller still shows C1 and only
    // finds out during the move.
    TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 2);
    // Another session deleted the note meanwhile.
    s_db->exec(QStringLiteral("DELETE FROM AlbaranesComprasLin; DELETE FROM AlbaranesComprasCab"));
    messages.answer(TfwScriptedMessages::option(2)); // series C
    // Starts as true so that the check below passes only if ChangeSeries really answered false.
    bool moved = true;
    EXPECT_NO_THROW(moved = c->ChangeSeries());
    EXPECT_FALSE(moved);
    EXPECT_EQ(card.informations, QStringList {TpcEdicionAlbaranesCompras::SerieNoCambiadaText});
    EXPECT_TRUE(messages.messages.isEmpty()) << "the card informs, not the controller";
    // The number is drawn before the missing note is noticed, so the transaction has to be rolled
    // back even though nothing is thrown.
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Contadores")), 0) << "the counter's step is undone";
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM AlbaranesComprasCab")), 0);
}

TEST_F(PurchaseNoteControllerTest, SeriesChangeAddsNoPeriodCheckOfItsOwn)
{
    PublishCompanySettings([](TkvRegistroEmpresa &record) { record.PeriodoProtegido = QDate(2024, 2, 1); });
    TpcEdicionAlbaranesCompras *c = openNote(QStringLiteral("C1"), 1);
    // Builds the change to series 3 without running it and looks only at the notes it raises. With
    // the period locked they are still empty, so the refusal ChangeSeries gives in the warehouse
    // lock test comes from the lock itself.
    TPurchaseNoteSeriesChange change(*c, 3);
    EXPECT_TRUE(change.Notes().IsEmpty()) << change.Notes().RefusalText().toStdString();
    ClearCompanySettings();
}

} // namespace
} // namespace talvo::purchases::notetest
