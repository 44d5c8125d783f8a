// The purchase delivery-note card, its line card and its line analysis grid
// offscreen on a database.
#include <QAction>

#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/ui/PurchaseWindows.h"
#include "purchases/ui/kvPV302.h"
#include "purchases/ui/kvPV302A.h"
#include "purchases/ui/kvPV302D.h"
#include "shell/core/SessionState.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases {
namespace {

using test::FxPurchaseHeader;
using test::FxPurchaseLine;

// A line that names no product, so none has to exist in the database. The number is set by the
// caller and must differ within a note, as the tests identify lines by it.
FxPurchaseLine noteLine(int linea)
{
    FxPurchaseLine l;
    l.linea = linea;
    l.producto.clear();
    return l;
}

// Fixture for the note card and its line windows. The company, supplier and business centre are
// written once for the whole suite, while the notes, their lines and the analysis data are cleared
// before each test.
class PurchaseNoteCardTest : public test::AreaWindowTest<PurchaseNoteCardTest, RegisterPurchaseWindows> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("purchase_note_card"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        test::writeSupplier(*s_db, test::FxSupplier {});
        test::writeBusinessCentre(*s_db, 1, QStringLiteral("Central"));
    }
    void SetUp() override
    {
        test::AreaWindowTest<PurchaseNoteCardTest, RegisterPurchaseWindows>::SetUp();
        s_db->clearTables({QStringLiteral("AlbaranesComprasCab"), QStringLiteral("AlbaranesComprasLin"),
            QStringLiteral("AlbaranesComprasLinAnalisis"), QStringLiteral("CodigosAnalisis")});
        // Taken before the rights are changed, so that TearDown can put back what was there. The
        // session state is shared and would otherwise carry this test's rights into the next one.
        m_rights = State().UserRights();
        setUser(true, true);
        // The right to delete is granted throughout, so a delete that is refused in these tests is
        // refused because of the note.
        CurrentUserRights().mayDelete = true;
    }
    void TearDown() override
    {
        State().SetUserRights(m_rights);
        test::AreaWindowTest<PurchaseNoteCardTest, RegisterPurchaseWindows>::TearDown();
    }

    // Works on a copy of the current rights and replaces only these two, leaving the others as
    // they were.
    static void setUser(bool admin, bool restricted)
    {
        UserSessionRights rights = State().UserRights();
        rights.isAdmin = admin;
        rights.restrictedAreaAccess = restricted;
        State().SetUserRights(rights);
    }

    // Writes a note for the centre created in SetUpTestSuite. It is called again with the same
    // number to bring a note into another state.
    static void note(const char *numero, int estado, const QList<FxPurchaseLine> &lines = {})
    {
        FxPurchaseHeader h;
        h.numero = QString::fromLatin1(numero);
        h.estado = estado;
        h.centro = QStringLiteral("Central");
        test::writePurchaseDocument(*s_db, h, lines);
    }

    // Creates the card by its class name. The key has to be set before ShowModule, because that is
    // where the card learns which note to load.
    TkvPV302 *card(const QVariant &key)
    {
        auto *w = static_cast<TkvPV302 *>(CreateModule(QStringLiteral("TkvPV302")));
        w->Link()->KeyValue = key;
        m_main->activateWindow();
        w->ShowModule();
        test::settle();
        return w;
    }

    // Tells whether a command can be used. An unknown caption is recorded as a failure in its own
    // right; without that, a renamed command would look like a disabled one and pass wherever
    // false is expected. The captions contain accents, hence the UTF-8 conversion.
    static bool enabled(TkvPV302 *w, const char *caption)
    {
        QAction *action = w->Command(QString::fromUtf8(caption));
        EXPECT_TRUE(action) << caption;
        return action && action->isEnabled();
    }

    UserSessionRights m_rights;
};

// The commands restricted by the note's state, for an administrator with
// the restricted-area right, an administrator without it and a plain user
// with it: only the first may edit an invoiced note.
TEST_F(PurchaseNoteCardTest, CommandsFollowTheNoteState)
{
    struct User {
        bool admin;
        bool restricted;
    };
    // Three users by four states give twelve cards. Each of the last two users lacks exactly one
    // of the two rights, which shows that neither is enough alone.
    for (const User user : {User {true, true}, User {true, false}, User {false, true}}) {
        setUser(user.admin, user.restricted);
        for (int estado : {0, 1, 2, 3}) {
            SCOPED_TRACE(QStringLiteral("admin %1 restricted %2 Estado %3")
                             .arg(user.admin)
                             .arg(user.restricted)
                             .arg(estado)
                             .toStdString());
            // Written anew for each round; the previous card has been freed by then.
            note("A-1", estado);
            TkvPV302 *w = card(QStringLiteral("A-1"));
            // Stops the test when the card is not on the note, since the commands checked below
            // would then say nothing about its state.
            ASSERT_EQ(w->Controller()->Cab->Numero->AsString(), QStringLiteral("A-1"));
            EXPECT_EQ(enabled(w, "Insertar"), estado == 0);
            EXPECT_EQ(enabled(w, "Crear desde Pedidos Pendientes..."), estado == 0);
            // Only state 2 blocks invoicing; state 3 allows it, so this is not a simple upper
            // limit like the one for the series.
            EXPECT_EQ(enabled(w, "Facturar..."), estado != 2);
            EXPECT_EQ(enabled(w, "Cambiar la Serie..."), estado <= 1);
            // True in just one of the twelve rounds: state 2 with both rights.
            EXPECT_EQ(enabled(w, "Modificar Albarán Facturado"), estado == 2 && user.admin && user.restricted);
            for (const char *always : {"Nuevo", "Impimir Albarán...", "Impimir Etiquetas...",
                     "Crear Albarán de Venta...", "Crear Traspaso...", "Crear Entrada en Empresa...",
                     "Pedidos Ventas  Pendientes", "Ordenes Trabajo Pendientes"})
                EXPECT_TRUE(enabled(w, always)) << always;
            w->Free();
        }
    }
}

TEST_F(PurchaseNoteCardTest, CardCaptionAndNewNoteForSupplier)
{
    note("A-1", 0);
    TkvPV302 *w = card(QStringLiteral("A-1"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Albarán Compra"));
    EXPECT_TRUE(enabled(w, "Cambiar la Serie..."));
    // Starts a new header in the card that already shows A-1 and fills in the supplier's data. It
    // stays unposted, which the next checks depend on.
    w->NewForSupplier(1);
    EXPECT_EQ(w->Controller()->Cab->ComProveedor->AsInteger(), 1);
    EXPECT_EQ(w->Controller()->Cab->ComNombre->AsString(), QStringLiteral("Proveedor de Pruebas"));
    // A header not yet posted cannot change series.
    EXPECT_FALSE(enabled(w, "Cambiar la Serie..."));
    // The new header is not stored yet, but lines can already be inserted.
    EXPECT_TRUE(enabled(w, "Insertar"));
    // Discards the new header before the window is freed, so no note is left behind.
    w->CancelChanges();
    w->Free();
}

// A note past "Edición" keeps its lines: the delete ends with a beep and no
// box at all.
TEST_F(PurchaseNoteCardTest, LineOfAnEditedNoteIsNotDeleted)
{
    note("A-1", 1, {noteLine(10000), noteLine(20000)});
    TkvPV302 *w = card(QStringLiteral("A-1"));
    // The focus decides what the delete action works on. With the grid focused it is the lines;
    // without this step it would be the header, as in the test that deletes the note.
    w->LinesGrid()->setFocus();
    test::settle();
    ASSERT_EQ(w->GetActiveDataSet(), w->Controller()->Lin->DataSet());
    // The action is a plain pointer that is used on the next line, so a missing one ends the test
    // here.
    ASSERT_TRUE(w->actDelete);
    w->actDelete->trigger();
    test::settle();
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.texts().join(u'\n').toStdString();
    // The stored lines are read as well, because the absence of a box alone would not show whether
    // a line was deleted.
    EXPECT_EQ(test::purchaseNoteLineNumbers(*s_db, QStringLiteral("A-1")),
        (QStringList {QStringLiteral("10000"), QStringLiteral("20000")}));
    w->Free();
}

// Deleting a note in "Edición" asks with the text that counts its lines;
// No keeps everything.
TEST_F(PurchaseNoteCardTest, DeletingTheHeaderAsksWithItsLineCount)
{
    // State 0 lets the delete get as far as its question, and the two lines are the count expected
    // in the text.
    note("A-1", 0, {noteLine(10000), noteLine(20000)});
    TkvPV302 *w = card(QStringLiteral("A-1"));
    // No focus was set, so the card starts on its header and the delete below applies to the whole
    // note.
    ASSERT_EQ(w->GetActiveDataSet(), w->Controller()->Cab->DataSet());
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->actDelete->trigger();
    test::settle();
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("¿Borrar Cabecera y Líneas?\r\n\r\nATENCIÓN: Si confirma la orden borrará la"
                                    " cabecera con sus 2 líneas.")});
    EXPECT_EQ(test::purchaseNoteLineNumbers(*s_db, QStringLiteral("A-1")),
        (QStringList {QStringLiteral("10000"), QStringLiteral("20000")}));
    w->Free();
}

// "Crear Entrada en Empresa..." on a note already linked asks first; No
// opens nothing.
TEST_F(PurchaseNoteCardTest, EntryInCompanyAsksWhenTheNoteIsLinked)
{
    note("A-1", 0);
    TkvPV302 *w = card(QStringLiteral("A-1"));
    TdcAlbaranesComprasCab *cab = w->Controller()->Cab;
    // The link is entered but not posted. The question must therefore take the document number E-9
    // from the open record and not from the database.
    cab->Edit();
    cab->DestinoNumDoc->setAsString(QStringLiteral("E-9"));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->CreateEntryInCompany();
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("Este albarán ya se vinculado con el documento: E-9. ¿Desea continuar?")});
    // Nothing was opened, so nothing was saved either.
    EXPECT_EQ(cab->State(), dataset::DataSetState::Edit);
    w->CancelChanges();
    w->Free();
}

// The invoiced note is released for editing only after the warning is
// answered Yes.
TEST_F(PurchaseNoteCardTest, InvoicedNoteEditedAfterTheWarning)
{
    note("A-1", 2);
    TkvPV302 *w = card(QStringLiteral("A-1"));
    TdcAlbaranesComprasCab *cab = w->Controller()->Cab;
    // The first round answers No and must leave the header in Browse, so the Edit state seen later
    // can only come from the second round.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->EditInvoicedNote();
    EXPECT_EQ(cab->State(), dataset::DataSetState::Browse);
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->EditInvoicedNote();
    EXPECT_EQ(cab->State(), dataset::DataSetState::Edit);
    // The warning came both times: an earlier answer is not remembered.
    EXPECT_EQ(boxes.messages.size(), 2);
    w->CancelChanges();
    w->Free();
}

// A line without analysis values gets one row per code in the codes' order
// the first time; opening it again adds nothing and keeps what was typed.
TEST_F(PurchaseNoteCardTest, AnalysisGridSeedsEachCodeOnce)
{
    note("A-1", 0, {noteLine(10000), noteLine(20000)});
    // The second argument is the code's place in the list. The codes are written as 2, 1, 3, so
    // rows in the order of writing would put HUMEDAD first and fail the check.
    test::writeAnalysisCode(*s_db, QStringLiteral("HUMEDAD"), 2);
    test::writeAnalysisCode(*s_db, QStringLiteral("ACIDEZ"), 1);
    test::writeAnalysisCode(*s_db, QStringLiteral("PROTEINA"), 3);
    const auto open = [] {
        auto *w = static_cast<TkvPV302A *>(CreateModule(QStringLiteral("TkvPV302A")));
        // The analysis of a line is found by two values, the note's number and the line's number.
        w->Link()->KeyValue = QVariantList {QStringLiteral("A-1"), 10000};
        w->ShowModule();
        test::settle();
        return w;
    };
    TkvPV302A *w = open();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Análisis Compra"));
    // The rows are already stored once the window is open, before anything is typed. Nothing
    // follows the bar because the codes have no value yet.
    EXPECT_EQ(test::purchaseLineAnalysisRows(*s_db, QStringLiteral("A-1"), 10000),
        (QStringList {QStringLiteral("ACIDEZ|"), QStringLiteral("HUMEDAD|"), QStringLiteral("PROTEINA|")}));
    // The grid stands on the first code of the list.
    EXPECT_EQ(w->Analysis()->Analisis->AsString(), QStringLiteral("ACIDEZ"));
    w->Analysis()->Edit();
    // Typed into the first row, ACIDEZ. After reopening, that row must still read 0.5 and the
    // other two must still be empty, which rules out both a second set of rows and a reset of the
    // first.
    w->Analysis()->Valor->setAsFloat(0.5);
    w->Analysis()->Post();
    w->Free();

    w = open();
    EXPECT_EQ(test::purchaseLineAnalysisRows(*s_db, QStringLiteral("A-1"), 10000),
        (QStringList {QStringLiteral("ACIDEZ|0.5"), QStringLiteral("HUMEDAD|"), QStringLiteral("PROTEINA|")}));
    // Rows are made for the line that was opened, not for every line of the note.
    EXPECT_TRUE(test::purchaseLineAnalysisRows(*s_db, QStringLiteral("A-1"), 20000).isEmpty());
    w->Free();
}

// Opened on the note card's line, the line card and the analysis grid share
// it: the analysis follows the card's current line.
TEST_F(PurchaseNoteCardTest, LineWindowsShareTheCardsLine)
{
    note("A-1", 0, {noteLine(10000), noteLine(20000)});
    test::writeAnalysisCode(*s_db, QStringLiteral("ACIDEZ"), 1);
    TkvPV302 *w = card(QStringLiteral("A-1"));
    TdcAlbaranesComprasLin *lin = w->Controller()->Lin;
    // The card's line dataset is passed in place of a key, so the window uses the very same object
    // and whatever moves one moves the other.
    auto *line = static_cast<TkvPV302D *>(CreateModule(QStringLiteral("TkvPV302D"), lin));
    line->ShowModule();
    test::settle();
    EXPECT_EQ(line->Lines(), lin);
    EXPECT_EQ(line->ModuleCaption(), QStringLiteral("Línea"));
    line->NavigateRecord(3);
    // The move was made in the line card but is read from the note card's lines, which now stand
    // on 20000.
    EXPECT_EQ(lin->Linea->AsInteger(), 20000);
    line->Free();

    // Opens on the line the shared dataset stands on. That is 20000 after the move above, so this
    // line gets its analysis row first.
    auto *analysis = static_cast<TkvPV302A *>(CreateModule(QStringLiteral("TkvPV302A"), lin));
    analysis->ShowModule();
    test::settle();
    EXPECT_EQ(
        test::purchaseLineAnalysisRows(*s_db, QStringLiteral("A-1"), 20000), QStringList {QStringLiteral("ACIDEZ|")});
    // Moving the card's lines is enough: the open analysis window follows to 10000 and creates the
    // missing row there. The events are settled first so that it has time to react.
    lin->DataSet()->First();
    test::settle();
    EXPECT_EQ(
        test::purchaseLineAnalysisRows(*s_db, QStringLiteral("A-1"), 10000), QStringList {QStringLiteral("ACIDEZ|")});
    EXPECT_EQ(analysis->Analysis()->AlbaranLinea->AsInteger(), 10000);
    // The analysis window works on the card's lines, so it is freed before the card.
    analysis->Free();
    w->Free();
}

} // namespace
} // namespace talvo::purchases
