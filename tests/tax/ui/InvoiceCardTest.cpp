// The VAT-book invoice card offscreen: the SII state rules of an edit, a
// post and a delete, the fields locked while the invoice is known to SII, a
// typed number, the checks before closing, the entry mode and the windows
// the card opens.
#include <QAction>
#include <QPointer>
#include <QVariantList>

#include "accounting/LedgerInvoiceCard.h"
#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "tax/kvLDG561Rules.h"
#include "tax/ui/kvLDG561.h"
#include "tax/ui/kvLDG561LS.h"
#include "tax/ui/kvLDG562.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/tax/ui/TaxWindowTest.h"

namespace talvo {
namespace {

// Drives the invoice card as a user would and checks the outcome in the header dataset, the
// message boxes and the stored row. A test writes its invoices first, opens one with card(), acts
// on Header() or on the window, and reads the database back through header(). Questions are
// answered from a script, so an answer has to be queued before the action that asks. Refusals
// arrive either as an exception, whose text RaisedBy returns (empty when nothing was raised), or
// as a box collected in boxes.
class InvoiceCardTest : public test::TaxWindowTest<InvoiceCardTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tax_invoice_card")); }

    // Both books use the same card class under different module names: TkvLDG565 for issued
    // invoices (book 1) and TkvLDG561 for received ones. The year is fixed at 2026.
    tax::TkvLDG561 *card(int book, int number)
    {
        return open<tax::TkvLDG561>(
            book == 1 ? QStringLiteral("TkvLDG565") : QStringLiteral("TkvLDG561"), QVariantList {2026, book, number});
    }
    // Closes the card without its closing questions getting in the way.
    void close(tax::TkvLDG561 *w)
    {
        // An edit still open is cancelled first, so that the closing checks look at the stored
        // invoice and not at half-made changes.
        if (dataset::DataSet::isEditState(w->Header()->State()))
            w->Header()->Cancel();
        // A Yes is queued only if there is something to ask about. The card may be gone after this
        // method, so the caller must not use its pointer again.
        if (!w->Rules()->ClosingChecks().isEmpty())
            boxes.answer(TfwScriptedMessages::result(mrYes));
        w->CloseModule();
        test::settle();
    }
    // Returns the stored header as fields joined with '|'. Counting from 0, the tests read field 2
    // as the SII state and field 5 as the document.
    QString header(int book, int number) { return test::vatInvoiceHeader(*s_db, 1, 2026, book, number); }
};

TEST_F(InvoiceCardTest, TheSIIStateOfAnInvoiceDecidesWhatAnEditMay)
{
    // The cancelled flag outranks the state: 3 alone may be edited after a question, while 3 with
    // the flag set is refused. Only the registered case changes state on saving, from 3 to 1;
    // state 4 stays 4.
    const struct {
        const char *title;
        int state, cancelled;
        QString refusal; // of the edit; empty: the edit goes on after the question
        bool asks;
        int savedState;
    } cases[] = {
        {"pending registration", 0, 0, {}, false, 0},
        {"registered: asked, saved as pending modification", 3, 0, {}, true, 1},
        {"pending cancellation", 2, 0, QStringLiteral("Registro pendiente de Anular en el sistema SII."), false, 2},
        {"cancelled in SII", 3, 1, QStringLiteral("Registro Anulado en el sistema SII."), false, 3},
        {"no need to register", 4, 0, {}, false, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        test::FxVatInvoice invoice;
        invoice.siiState = c.state;
        invoice.siiCancelled = c.cancelled;
        test::writeVatInvoice(*s_db, invoice);
        tax::TkvLDG561 *w = card(0, 1);
        TdcLDGFacturasCab *h = w->Header();
        // Leaves only the messages of this edit for the count below.
        boxes.messages.clear();
        if (c.asks)
            boxes.answer(TfwScriptedMessages::result(mrYes));
        // One comparison covers both outcomes: a refused edit gives its message, an allowed one
        // the empty string.
        EXPECT_EQ(test::RaisedBy([&] { h->Edit(); }), c.refusal);
        if (c.asks) {
            ASSERT_EQ(boxes.texts().size(), 1);
            EXPECT_EQ(boxes.texts().first(),
                QStringLiteral("Esta factura esta registrada en el Sistema de SII. ¿Confirma la Modificación?"));
        }
        // A refused edit never reaches Post, so the state read below must still be the one that
        // was written.
        if (c.refusal.isEmpty()) {
            h->Comentario->setAsString(QStringLiteral("corregida"));
            h->Post();
        }
        // Read from the database and not from the card, which shows that Post really stored the
        // new state.
        EXPECT_EQ(header(0, 1).section(u'|', 2, 2).toInt(), c.savedState);
        close(w);
    }
}

TEST_F(InvoiceCardTest, ARegisteredInvoiceKeepsItsDocumentAndStays)
{
    // State 0 is the control case with nothing locked; states 3 and 4 both lock, and the book then
    // decides which further fields join in.
    const struct {
        int book, state;
        bool locked;
    } cases[] = {{0, 0, false}, {0, 4, true}, {1, 4, true}, {1, 3, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("book %1 state %2").arg(c.book).arg(c.state).toStdString());
        test::FxVatInvoice invoice;
        invoice.book = c.book;
        invoice.siiState = c.state;
        test::writeVatInvoice(*s_db, invoice);
        tax::TkvLDG561 *w = card(c.book, 1);
        TdcLDGFacturasCab *h = w->Header();
        // A field counts as locked when its edit restriction is Never, so the test needs no edit
        // attempt to find out.
        const auto locked = [h](const char *name) {
            return FieldAnnexOf(h->DataSet()->FieldByName(QLatin1String(name)))->EditRestriction
                == TfwEditRestriction::Never;
        };
        for (const char *name : {"Documento", "HastaDocumento", "FechaEmision"})
            EXPECT_EQ(locked(name), c.locked) << name;
        // The locks differ by book: an issued invoice also fixes its date, whereas a received one
        // fixes the account and the tax identity of the other party.
        EXPECT_EQ(locked("Fecha"), c.locked && c.book == 1);
        for (const char *name : {"Cuenta", "NIF", "Pais", "TipoNIF"})
            EXPECT_EQ(locked(name), c.locked && c.book == 0) << name;
        if (c.locked) {
            EXPECT_EQ(test::RaisedBy([&] { h->Delete(); }),
                QStringLiteral("FACTURA REGISTRADA AL SISTEMA SII \r\n\r\nNo es posible borrar esta factura porque ya "
                               "se ha registrado en el sistema SII"));
            // The refusal alone would not prove that the row survived, so it is looked up again.
            EXPECT_FALSE(header(c.book, 1).isEmpty());
        }
        close(w);
    }
}

TEST_F(InvoiceCardTest, AnInvoiceOfAnEntryStillThereIsNotDeleted)
{
    // Both ends of the link are written, the entry number on the invoice and entry 7 itself in the
    // journal of the same year.
    test::FxVatInvoice invoice;
    invoice.entry = 7;
    test::writeVatInvoice(*s_db, invoice);
    test::writeJournalEntry(*s_db, {.company = 1, .year = 2026, .number = 7});
    tax::TkvLDG561 *w = card(0, 1);
    EXPECT_EQ(test::RaisedBy([&] { w->Header()->Delete(); }),
        QStringLiteral("No es posible borrar este registro porque esta vinculado con el asiento 7"));
    close(w);
}

TEST_F(InvoiceCardTest, ATypedNumberGoesToThatInvoice)
{
    // Each document carries its number, so "F-2" later proves that the card shows the stored
    // invoice 2 and not a new row with 2 typed in.
    for (int number : {1, 2}) {
        test::FxVatInvoice invoice;
        invoice.number = number;
        invoice.document = QStringLiteral("F-%1").arg(number);
        test::writeVatInvoice(*s_db, invoice);
    }
    tax::TkvLDG561 *w = card(0, 1);
    TdcLDGFacturasCab *h = w->Header();
    // Inserting: an existing number drops the new row and shows that invoice.
    h->Append();
    // The year goes in before the number, as setting the number is what makes the card look for
    // the invoice.
    h->Ejercicio->setAsInteger(2026);
    h->Numero->setAsInteger(2);
    // The move to the other invoice is complete only once pending events have run, so the state is
    // checked after this.
    test::settle();
    EXPECT_EQ(h->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(h->Numero->AsInteger(), 2);
    EXPECT_EQ(h->Documento->AsString(), QStringLiteral("F-2"));
    // Editing: a missing number warns and keeps the invoice shown.
    boxes.messages.clear();
    h->Edit();
    // Only 1 and 2 exist, so 9 cannot be found. The edit ends in Browse with number 2 shown again,
    // not the typed 9.
    h->Numero->setAsInteger(9);
    test::settle();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Numero Inexistente: 9")});
    EXPECT_EQ(h->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(h->Numero->AsInteger(), 2);
    close(w);
}

TEST_F(InvoiceCardTest, ANewInvoiceTakesTheNextNumberOfItsBook)
{
    // This invoice 1 belongs to the received book. The new one goes to the issued book and still
    // gets number 1, which shows that each book counts for itself.
    test::writeVatInvoice(*s_db, {});
    tax::TkvLDG561 *w = card(1, 1);
    TdcLDGFacturasCab *h = w->Header();
    h->Append();
    h->Fecha->setAsDateTime(QDateTime(QDate(2026, 5, 4), QTime()));
    h->Documento->setAsString(QStringLiteral("V-1"));
    // The refused Post leaves the row open, so the test can go on filling it. The message ends
    // with an empty number because none has been assigned yet.
    EXPECT_EQ(test::RaisedBy([&] { h->Post(); }), QStringLiteral("Nombre: No puede quedarse sin rellenar. (Número: )"));
    // Entering the account brings in the name and tax number asserted next; the issue date
    // likewise follows the date typed earlier.
    h->Cuenta->setAsString(QStringLiteral("43000001"));
    EXPECT_EQ(h->Nombre->AsString(), QStringLiteral("Cliente Uno SL"));
    EXPECT_EQ(h->NIF->AsString(), QStringLiteral("B76543214"));
    EXPECT_EQ(h->FechaEmision->AsDateTime().date(), QDate(2026, 5, 4));
    h->Post();
    test::settle();
    // Neither the year nor the number was set by the test; both are present once Post has
    // succeeded.
    EXPECT_EQ(h->Ejercicio->AsInteger(), 2026);
    EXPECT_EQ(h->Numero->AsInteger(), 1);
    EXPECT_EQ(header(1, 1).section(u'|', 5, 5), QStringLiteral("V-1"));
    close(w);
}

TEST_F(InvoiceCardTest, AKindChangedOffersItsRegimeToTheAccount)
{
    test::writeVatInvoice(*s_db, {});
    tax::TkvLDG561 *w = card(0, 1);
    TdcLDGFacturasCab *h = w->Header();
    // The cases build on one another, since they share one card and one account, so their order
    // matters. Kind 2 answered Yes stores regime 4; kind 3 answered No leaves that 4; kind 2 again
    // asks nothing because 4 is already there; kind 7 then replaces it with 7. The regime is
    // therefore not always the same number as the kind.
    const struct {
        int kind;
        bool asked;
        int answer;
        const char *regime; // of the account afterwards
    } cases[] = {
        {5, false, 0, "0|B12345674"},
        {2, true, mrYes, "4|B12345674"},
        {3, true, mrNo, "4|B12345674"},
        {2, false, 0, "4|B12345674"}, // the account has that regime already
        {7, true, mrYes, "7|B12345674"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        boxes.messages.clear();
        if (c.asked)
            boxes.answer(TfwScriptedMessages::result(c.answer));
        h->Edit();
        // The question comes with the change of the field, before Post, which is why its answer is
        // queued earlier and the boxes are checked right after.
        h->Tipo->setAsInteger(c.kind);
        if (c.asked) {
            ASSERT_EQ(boxes.texts().size(), 1);
            EXPECT_EQ(boxes.texts().first(),
                QStringLiteral("¿Desea guardar el Tipo de IVA: \"") + h->Tipo->DisplayText()
                    + QStringLiteral("\" a la Cuenta: 40000001"));
        } else {
            EXPECT_TRUE(boxes.messages.isEmpty());
        }
        h->Post();
        EXPECT_EQ(test::accountTaxData(*s_db, 1, QStringLiteral("40000001")), QLatin1String(c.regime));
    }
    close(w);
}

TEST_F(InvoiceCardTest, ALinkedInvoiceKeepsToItsIntraCommunityKinds)
{
    // The pair points at each other: received invoice 1 is linked to 4, and issued invoice 4 is
    // linked back to 1.
    test::FxVatInvoice received;
    received.kind = 2;
    received.linked = 4;
    test::writeVatInvoice(*s_db, received);
    test::FxVatInvoice twin;
    twin.book = 1;
    twin.number = 4;
    twin.kind = 2;
    twin.linked = 1;
    test::writeVatInvoice(*s_db, twin);
    tax::TkvLDG561 *w = card(0, 1);
    w->Header()->Edit();
    EXPECT_EQ(test::RaisedBy([&] { w->Header()->Tipo->setAsInteger(0); }),
        QStringLiteral("No es posible cambiar a este tipo de IVA porque la factura esta vinculada con el Libro de IVA "
                       "Repercutido"));
    // Kind 9 is accepted for the linked received invoice, so the link limits the choice of kinds
    // without freezing it.
    EXPECT_EQ(test::RaisedBy([&] { w->Header()->Tipo->setAsInteger(9); }), QString());
    close(w);
    tax::TkvLDG561 *issued = card(1, 4);
    issued->Header()->Edit();
    // The same rule seen from the issued side: kind 4 is refused and the message names the
    // received book, the one holding the other half.
    EXPECT_EQ(test::RaisedBy([&] { issued->Header()->Tipo->setAsInteger(4); }),
        QStringLiteral("No es posible cambiar a este tipo de IVA porque la factura esta vinculada con el Libro de IVA "
                       "Soportado"));
    close(issued);
}

TEST_F(InvoiceCardTest, TheClosingQuestionListsWhatDoesNotAddUp)
{
    // The parameters are in place before the card opens; they switch SII on with a start date of 1
    // January 2026.
    useParameters({QStringLiteral("SII_Activo=1"), QStringLiteral("SII_FechaInicio=01-01-2026")});
    test::FxVatInvoice invoice;
    // The default lines add up to 121, so a total of 131 gives the difference of 10,00 quoted in
    // the question.
    invoice.total = QStringLiteral("131");
    test::writeVatInvoice(*s_db, invoice);
    // A QPointer turns null when the card is destroyed, so the test can tell a card that stayed
    // open from one that closed without touching a dangling pointer.
    QPointer<tax::TkvLDG561> w = card(0, 1);
    const QString question
        = QStringLiteral("- El Total de la Factura no Cuadra con los Importes Introducidos (Diferencia: 10,00)\r\n"
                         "- Debe rellenar el campo \"Descripción Operación\"\r\n\r\n\r\n¿Confirma Registro Factura?");
    boxes.messages.clear();
    // Answering No must keep the card open, and the rest of the test goes on using it.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->CloseModule();
    test::settle();
    ASSERT_FALSE(w.isNull());
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().text, question);
    EXPECT_EQ(boxes.messages.first().caption, QStringLiteral("Factura Recibida"));
    // A matching total still asks for the description.
    test::FxVatInvoice matching;
    matching.number = 2;
    test::writeVatInvoice(*s_db, matching);
    // Moves the open card to invoice 2, whose default total agrees with its lines, so one of the
    // two complaints disappears.
    w->Rules()->SelectInvoice(2026, 2);
    boxes.messages.clear();
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->CloseModule();
    test::settle();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().text,
        QStringLiteral("- Debe rellenar el campo \"Descripción Operación\"\r\n\r\n\r\n¿Confirma Registro Factura?"));
    EXPECT_TRUE(w.isNull());
}

TEST_F(InvoiceCardTest, ResendingPutsTheInvoiceBackToPendingModification)
{
    test::FxVatInvoice invoice;
    invoice.siiState = 4;
    test::writeVatInvoice(*s_db, invoice);
    tax::TkvLDG561 *w = card(0, 1);
    // Queued first, because ResendToSII asks for confirmation before it changes the state from 4
    // to 1.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->ResendToSII();
    // value(0) gives an empty string if no box appeared, so the comparison fails cleanly instead
    // of reading past the end.
    EXPECT_EQ(boxes.texts().value(0),
        QStringLiteral("¿Confirma el cambio de Estado (SII) a \"Pendiente de Modificar al SII\" para que se vuelva an "
                       "enviar en la próxima remesa?"));
    EXPECT_EQ(header(0, 1).section(u'|', 2, 2), QStringLiteral("1"));
    close(w);
}

TEST_F(InvoiceCardTest, FromAnEntryLineNoNewInvoiceNorTwinNorFind)
{
    test::writeVatInvoice(*s_db, {});
    tax::TkvLDG561 *w = card(0, 1);
    TLDGEntryLineInvoice line {.Ejercicio = 2026, .Asiento = 7, .Numero = 1, .Cuenta = QStringLiteral("40000001")};
    w->SetEntryLine(line, false);
    boxes.messages.clear();
    // The two actions refuse in different ways: NewInvoice shows a box and leaves the dataset in
    // Browse, while OpenTwin raises an exception.
    w->NewInvoice();
    EXPECT_EQ(
        boxes.texts(), QStringList {QStringLiteral("No es posible realizar esta acción desde la Entrada de Asientos")});
    EXPECT_EQ(w->Header()->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(test::RaisedBy([&] { w->OpenTwin(); }), QStringLiteral("No permitido desde la Entrada de Asientos"));
    // An entry in the journal keeps its invoice as it is.
    line.EstadoAsiento = 1;
    // The changed line is handed over again before the edit is tried, so the card works with the
    // new entry state.
    w->SetEntryLine(line, false);
    EXPECT_EQ(test::RaisedBy([&] { w->Header()->Edit(); }),
        QStringLiteral("No es posible realizar esta acción si el asiento esta en el Diario. Para poder realizar "
                       "cambios debera pasar el asiento al Borrador"));
    close(w);
}

TEST_F(InvoiceCardTest, TheEntryEditorsCallShowsTheCardOfTheNewInvoice)
{
    QStringList seen;
    // The handler has to exist before EditEntryLineInvoice is called: the card runs modally inside
    // that call, and it is this handler that closes it. The answer queued there serves the closing
    // question.
    const test::DeferredContext answering = test::answerModals<tax::TkvLDG561>({[&](tax::TkvLDG561 *c) {
        seen << QStringLiteral("%1|%2|%3")
                    .arg(c->ModuleCaption())
                    .arg(c->Rules()->FromEntryLine())
                    .arg(c->Header()->Numero->AsInteger());
        boxes.answer(TfwScriptedMessages::result(mrYes));
        c->CloseModule();
    }});
    // Numero is left unset, meaning that the line has no invoice yet; the call creates one and
    // writes its number, 1, back into the line.
    TLDGEntryLineInvoice line {.Ejercicio = 2026,
        .Asiento = 7,
        .Cuenta = QStringLiteral("40000001"),
        .Documento = QStringLiteral("FP-9"),
        .Fecha = QDate(2026, 3, 2),
        .Importe = Currency::fromInt(121)};
    TLDGInvoiceTotals totals;
    EXPECT_TRUE(EditEntryLineInvoice(line, totals));
    EXPECT_EQ(seen, QStringList {QStringLiteral("Factura Recibida|1|1")});
    EXPECT_EQ(line.Numero, 1);
    // The amount of 121 is split into base and VAT: 100 plus 21 % of it, 21, makes 121 again.
    EXPECT_EQ(totals.Base, Currency::fromInt(100));
    EXPECT_EQ(totals.Cuota, Currency::fromInt(21));
}

TEST_F(InvoiceCardTest, TheCardOpensTheAccountEntryAndLogWindows)
{
    test::FxVatInvoice invoice;
    invoice.entry = 7;
    test::writeVatInvoice(*s_db, invoice);
    test::writeSiiLog(*s_db, {.sent = QDateTime(QDate(2026, 3, 2), QTime(10, 0)), .result = QStringLiteral("OK")});
    tax::TkvLDG561 *w = card(0, 1);
    for (const char *module : {"TkvLDG511", "TkvLDG531", "TkvLDG511R"})
        w->OpenAccountWindow(QLatin1String(module));
    w->OpenEntry();
    test::settle();
    EXPECT_EQ(test::OpenedStandIns(),
        (QStringList {QStringLiteral("TkvLDG511|40000001"), QStringLiteral("TkvLDG531|40000001"),
            QStringLiteral("TkvLDG511R|40000001"), QStringLiteral("TkvLDG521|2026;7")}));
    QStringList logged;
    const test::DeferredContext answering = test::answerModals<tax::TkvLDG561LS>({[&](tax::TkvLDG561LS *log) {
        logged << QString::number(log->Log()->DataSet()->RecordCount());
        // Compares pointers: the log window must work on the card's own header, not on a second
        // copy of it.
        logged << QString::number(log->Header() == w->Header());
        log->CloseModule();
    }});
    w->ShowSIILog();
    EXPECT_EQ(logged, (QStringList {QStringLiteral("1"), QStringLiteral("1")}));
    close(w);
}

TEST_F(InvoiceCardTest, TheCardsFindReturnsTheChosenKey)
{
    for (int number : {1, 2}) {
        test::FxVatInvoice invoice;
        invoice.number = number;
        invoice.document = QStringLiteral("F-%1").arg(number);
        test::writeVatInvoice(*s_db, invoice);
    }
    // An issued invoice acts as the decoy: number 3 would head the list if the search did not keep
    // to the card's book.
    test::FxVatInvoice issued;
    issued.book = 1;
    issued.number = 3;
    test::writeVatInvoice(*s_db, issued);
    tax::TkvLDG561 *w = card(0, 1);
    QStringList listed;
    const test::DeferredContext answering = test::answerModals<tax::TkvLDG562>({[&](tax::TkvLDG562 *find) {
        find->RunQuery();
        dataset::DataSet *rows = find->RunMaker()->GetQuery();
        for (rows->First(); !rows->Eof(); rows->Next())
            listed << rows->FieldByName(QStringLiteral("Numero"))->AsString();
        // The loop has left the cursor past the last row, so it goes back to the first, invoice 2,
        // before that row is chosen.
        rows->First();
        find->RowChosen();
    }});
    w->Find();
    test::settle();
    // Received invoices only, newest first; the card moves, no second card.
    EXPECT_EQ(listed, (QStringList {QStringLiteral("2"), QStringLiteral("1")}));
    // The card was opened on invoice 1, so showing 2 proves that the chosen key came back to this
    // same window.
    EXPECT_EQ(w->Header()->Numero->AsInteger(), 2);
    EXPECT_TRUE(test::OpenedStandIns().isEmpty());
    close(w);
}

} // namespace
} // namespace talvo
