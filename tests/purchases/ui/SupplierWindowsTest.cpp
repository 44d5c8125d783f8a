// The supplier card and its companion windows offscreen at 1280x800: new
// suppliers numbered by the counter with the ledger account in step, the
// read-only mode, the companion windows on the card's own row, the search
// with its status option and the NIF button without the tax area's check.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

#include "documents/ui/DocumentCardWindow.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwImportDlg.h"
#include "framework/util/fwExternalDefinition.h"
#include "masterdata/TaxIdVerification.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/SupplierCard.h"
#include "purchases/SupplierImport.h"
#include "purchases/ui/PurchasesArea.h"
#include "purchases/ui/SupplierReports.h"
#include "purchases/ui/SupplierWindows.h"
#include "purchases/ui/kvPV002.h"
#include "purchases/ui/kvPV010.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/PurchaseBuilders.h"
#include "tests/framework/forms/ui/StandardCardChecks.h"
#include "tests/support/CustomerCardBuilders.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SupplierBuilders.h"

namespace talvo::purchases {
namespace {

// Drives the supplier windows offscreen against a real test database. SetUp gives each test the
// same start: a company with its cash payment method, suppliers 1 to 3 and a supplier counter that
// lags behind them. A test then opens a window, acts through its datasets, commands or menu
// actions, and checks both what the window shows and what was stored, reading the rows back
// through s_db rather than through the window. Message boxes are captured in boxes, so a test can
// check their texts. closeWindow ends each window and drops any unsaved edit first.
class SupplierWindowsTest : public test::AreaWindowTest<SupplierWindowsTest, RegisterArea> {
protected:
    // The database is opened once for the suite, so rows written by one test are still there for
    // the next unless SetUp removes them.
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("purchases_supplier_windows")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        test::FxMasterCompany company;
        company.parameters = {QStringLiteral("FormaPagoContado=CONTADO")};
        test::writeCompany(*s_db, company);
        // The reload must follow writeCompany: it brings FormaPagoContado into the settings, and
        // the new supplier's CONTADO payment method is expected from there.
        ReloadCompanySettings(m_conn.get());
        // Suppliers or counters left by an earlier test would shift the numbering: with a leftover
        // supplier 4, the next new code could no longer be 4.
        test::deleteSuppliers(*s_db);
        test::deleteCounters(*s_db);
        for (int code = 1; code <= 3; ++code) {
            test::FxSupplier supplier;
            supplier.code = code;
            supplier.name = QStringLiteral("Proveedor ") + QString::number(code);
            test::writeSupplier(*s_db, supplier);
        }
        // The counter says 1 was the last number used while codes run to 3, so plain counter plus
        // one would give 2, which is taken.
        test::writeSupplierCounter(*s_db, QStringLiteral("1"));
    }
    // The default key is one of the suppliers SetUp writes; a test that needs another supplier
    // writes it first and passes its code.
    TkvPV002 *openCard(const QVariant &key = 2) { return open<TkvPV002>(QStringLiteral("TkvPV002"), key); }
    // The pointer must not be used after this call. A window that shares another's dataset is
    // closed before the window that owns it.
    void closeWindow(TfwModuleForm *w)
    {
        // The cast gives null for a window that is not a database form; such a window has no
        // changes to cancel and is just freed.
        if (auto *db = qobject_cast<TfwModuleDBForm *>(w))
            db->CancelChanges();
        w->Free();
        test::settle();
    }
};

TEST_F(SupplierWindowsTest, NewSupplierTakesTheCounterAndItsLedgerAccount)
{
    TkvPV002 *card = openCard();
    TdcProveedores *s = card->Suppliers();
    EXPECT_EQ(s->Codigo->AsInteger(), 2);
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Proveedor"));
    // The shared checks return one text per fault, so an empty list passes and a failure prints
    // each fault on its own line.
    const QStringList faults = test::StandardCardFaults(*card);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_FALSE(card->AutomaticCodeAction()->isEnabled());
    // No tax-identifier check installed: its command is off.
    EXPECT_FALSE(HasTaxIdVerifier());
    EXPECT_FALSE(card->VerifyTaxIdAction()->isEnabled());

    // Codes 2 and 3 exist, so the new record is offered 4. Appending also turns on the automatic
    // code command, which was off while the card showed a stored supplier.
    card->AppendMainRecord();
    EXPECT_EQ(s->Codigo->AsInteger(), 4); // the counter was behind the data
    EXPECT_EQ(s->FormaPago->AsString(), QStringLiteral("CONTADO"));
    EXPECT_TRUE(card->AutomaticCodeAction()->isEnabled());
    EXPECT_TRUE(card->CopyModelAction()->isEnabled());
    s->Nombre->setAsString(QStringLiteral("Nuevo proveedor"));
    s->NIF->setAsString(QStringLiteral("B12345674"));
    card->SaveChanges();
    test::settle();
    // Reporting each captured message as a failure puts its text in the test output, which a bare
    // check for an empty list would not do.
    for (const TfwMessageRequest &m : boxes.messages)
        ADD_FAILURE() << m.text.toStdString();
    const QString account = test::readSupplierRow(*s_db, 4).value(QStringLiteral("cuentacontable")).toString();
    // This stops the test on a missing or short account, because the value is the key for the
    // ledger lookup that follows.
    ASSERT_EQ(account.size(), 8);
    const QVariantMap ledger = test::readLedgerAccountRow(*s_db, account);
    EXPECT_EQ(ledger.value(QStringLiteral("titulo")).toString(), QStringLiteral("Nuevo proveedor"));
    EXPECT_EQ(ledger.value(QStringLiteral("gestionficha")).toInt(), 2);
    // Saving moves the counter from 1 straight to 4, the code actually stored.
    EXPECT_EQ(test::supplierCounterLastUsed(*s_db), QStringLiteral("4"));

    // An abandoned record costs no number: 5 is offered, the card is cancelled, and the stored
    // counter still reads 4.
    card->AppendMainRecord();
    EXPECT_EQ(s->Codigo->AsInteger(), 5);
    card->CancelChanges();
    test::settle();
    EXPECT_EQ(test::supplierCounterLastUsed(*s_db), QStringLiteral("4"));
    closeWindow(card);
}

TEST_F(SupplierWindowsTest, MessageBarAndReadOnlyUser)
{
    // Each of the three settings gives one part of the message bar: status 1 gives BAJA, the block
    // gives BLOQUEADO, and the warning follows as typed, joined by single blanks.
    test::FxSupplier blocked;
    blocked.code = 9;
    blocked.status = 1;
    blocked.blocked = true;
    blocked.warning = QStringLiteral("Pagar al contado");
    test::writeSupplier(*s_db, blocked);
    // Permission 1 lets the user look at suppliers but not change them; it is set before the card
    // opens.
    UserSessionRights rights;
    rights.supplierPermission = 1;
    State().SetUserRights(rights);
    TkvPV002 *card = openCard(9);
    TdcProveedores *s = card->Suppliers();
    EXPECT_TRUE(card->ReadOnly());
    EXPECT_EQ(card->Card()->MessageBarText(), QStringLiteral("BAJA BLOQUEADO Pagar al contado"));
    // The three ways to change data are tried in turn on the same open card: edit, append and
    // delete.
    for (const auto &change : std::initializer_list<std::function<void()>> {
             [s] { s->Edit(); }, [card] { card->AppendMainRecord(); }, [s] { s->Delete(); }}) {
        // A refusal may be silent or arrive as EAbort, and both are accepted. Another kind of
        // exception leaves the loop and fails the test.
        try {
            change();
        } catch (const EAbort &) {
        }
        test::settle();
    }
    // After the three attempts the dataset is still browsing, no message was shown, row 9 exists
    // and the counter is still 1, so the refused append drew no number.
    EXPECT_EQ(s->State(), dataset::DataSetState::Browse);
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_FALSE(test::readSupplierRow(*s_db, 9).isEmpty());
    EXPECT_EQ(test::supplierCounterLastUsed(*s_db), QStringLiteral("1"));
    closeWindow(card);
}

// The companion windows work on the card's own row and follow it.
TEST_F(SupplierWindowsTest, CompanionWindowsFollowTheCardsSupplier)
{
    // Bank code 2100 is how the account number below begins; without this row there would be no
    // BIC to find for it.
    test::writeBankBIC(*s_db, QStringLiteral("CAIXESBBXXX"), QStringLiteral("2100"));
    TkvPV002 *card = openCard();
    // These windows are only opened here; the trace names the one at fault if opening fails.
    for (const char *name : {"TkvPV003", "TkvPV005", "TkvPV007", "TkvPV008", "TkvPV009"}) {
        SCOPED_TRACE(name);
        card->OpenSubForm(QString::fromLatin1(name));
        test::settle();
    }
    // Passing the card's dataset makes the window work on the card's current row instead of
    // loading supplier 2 for itself, which SharedMaster confirms.
    auto *accounts = open<TkvPV005>(QStringLiteral("TkvPV005"), 2, card->Suppliers());
    EXPECT_TRUE(accounts->SharedMaster());
    EXPECT_EQ(accounts->ModuleCaption(), QStringLiteral("Transferencias"));
    TdcProveedoresCtaPago *a = accounts->Accounts();
    a->Append();
    EXPECT_EQ(a->Proveedor->AsInteger(), 2);
    a->Codigo->setAsString(QStringLiteral("1"));
    a->NumeroCuenta->setText(QStringLiteral("21000418450200051332"));
    a->Post();
    // The 20 digits typed are stored as an IBAN, with ES and the check digits 91 in front, and the
    // BIC is filled in from the bank code.
    EXPECT_EQ(test::readSupplierPaymentAccounts(*s_db, 2),
        (QList<QStringList> {
            {QStringLiteral("1"), QStringLiteral("ES9121000418450200051332"), QStringLiteral("CAIXESBBXXX")}}));
    // Only the card's dataset is moved. Supplier 3 has no accounts, so the detail dataset becomes
    // empty without a call to the accounts window.
    card->Suppliers()->SelectByPK(3);
    test::settle();
    EXPECT_TRUE(a->IsEmpty());
    closeWindow(accounts);
    closeWindow(card);
}

// "Pedido Nuevo" and "Albaran Nuevo" open their card on a new document of
// the card's supplier.
TEST_F(SupplierWindowsTest, NewPurchaseDocumentsAreTheSuppliers)
{
    // The user's centre the new documents take.
    test::writeBusinessCentre(*s_db, 1, QStringLiteral("Central"));
    for (const char *className : {"TkvPV202", "TkvPV302"}) {
        SCOPED_TRACE(className);
        TkvPV002 *card = openCard();
        card->NewPurchaseDocument(QString::fromLatin1(className));
        test::settle();
        documents::TDocumentCardWindow *document = nullptr;
        // The new window is found by searching the application's widgets for a document card whose
        // class name matches.
        for (QWidget *w : QApplication::allWidgets())
            if (auto *shown = qobject_cast<documents::TDocumentCardWindow *>(w);
                shown && shown->ClassName() == QLatin1String(className))
                document = shown;
        ASSERT_TRUE(document);
        // The document is still an unsaved insert, so closeWindow cancels it and the next turn
        // starts without it.
        EXPECT_EQ(document->MainDataSet()->State(), dataset::DataSetState::Insert);
        EXPECT_EQ(document->MainDataSet()->FieldByName(QStringLiteral("ComProveedor"))->AsInteger(), 2);
        closeWindow(document);
        closeWindow(card);
    }
}

// "Solo Activos" hides a de-registered supplier; "Todos" shows it; the
// simple search reaches the name.
TEST_F(SupplierWindowsTest, SearchHonoursTheStatusOption)
{
    test::FxSupplier gone;
    gone.code = 8;
    gone.name = QStringLiteral("Proveedor de Baja");
    gone.status = 1;
    test::writeSupplier(*s_db, gone);
    auto *find = open<TkvPV010>(QStringLiteral("TkvPV010"));
    EXPECT_EQ(find->ModuleCaption(), QStringLiteral("Buscar Proveedores"));
    // Runs one search and returns the codes found; status 0 keeps active suppliers and 1 includes
    // the de-registered ones.
    const auto codes = [find](const QString &text, int status) {
        find->Options().FindField(QStringLiteral("Estatus"))->SetValue(status);
        find->SearchEdit()->setText(text);
        find->Search();
        QList<int> found;
        dataset::DataSet *ds = find->Result();
        // No result dataset counts as nothing found, so the comparison fails with a readable list
        // instead of the test crashing.
        if (!ds)
            return found;
        for (ds->First(); !ds->Eof(); ds->Next())
            found << ds->FieldByName(QStringLiteral("Codigo"))->AsInteger();
        // Sorting keeps the comparison independent of the order in which the search returns its
        // rows.
        std::sort(found.begin(), found.end());
        return found;
    };
    // The lower-case text finds names beginning with a capital, so the match ignores case.
    // Supplier 8 also contains the word but is left out by its status.
    EXPECT_EQ(codes(QStringLiteral("proveedor"), 0), (QList<int> {1, 2, 3}));
    EXPECT_EQ(codes(QStringLiteral("proveedor"), 1), (QList<int> {1, 2, 3, 8}));
    EXPECT_EQ(codes(QStringLiteral("de baja"), 1), (QList<int> {8}));
    closeWindow(find);
}

// The quick label opened from the card's code: the supplier's lines in the
// memo, which a changed code refills.
TEST_F(SupplierWindowsTest, QuickLabelFillsItsMemoFromTheCode)
{
    test::setSupplierAddress(*s_db, 2, QStringLiteral("C/ Mayor 1"), QStringLiteral("08500"), QStringLiteral("Vic"),
        QStringLiteral("Barcelona"), QString());
    auto *label = open<TkvPV022>(QStringLiteral("TkvPV022"), 2);
    ASSERT_NE(label->MemoLabel(), nullptr);
    EXPECT_EQ(label->MemoLabel()->toPlainText(), QStringLiteral("Proveedor 2\nC/ Mayor 1\n08500 Vic (Barcelona)"));
    // No supplier has code 77. The memo must be emptied then, or it would go on showing supplier
    // 2's address under another code.
    label->FillLabel(77);
    EXPECT_TRUE(label->MemoLabel()->toPlainText().isEmpty());
    closeWindow(label);
}

// The import window stores its two paths and runs the import; a user who
// may only look at suppliers is refused before anything is read.
TEST_F(SupplierWindowsTest, ImportWindowRunsAndRefusesReadOnlyUsers)
{
    TfwExternalDefinitionData structure;
    // The field order matches the columns of the data line: 20 is Codigo, Importado is Nombre and
    // CONTADO is FormaPago.
    for (const char *name : {"Codigo", "Nombre", "FormaPago"})
        structure.RecordLayout().AddField(QString::fromLatin1(name), TfwRecordField::ftString, 0);
    const QString edd = m_dir.filePath(QStringLiteral("p.edd"));
    structure.SaveToFile(edd);
    const QString data = m_dir.filePath(QStringLiteral("p.txt"));
    {
        // The inner block closes the file at its end, so the line is on disk before the import
        // reads it.
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("20\tImportado\tCONTADO\r\n");
    }
    // The refused turn has to come first: once the permitted import has written supplier 20, the
    // check that the row is absent would fail.
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly);
        UserSessionRights rights = State().UserRights();
        rights.supplierPermission = readOnly ? 1 : 0;
        State().SetUserRights(rights);
        boxes.messages.clear();
        boxes.answer(TfwScriptedMessages::enter());
        auto *w = open<TkvPV070>(QStringLiteral("TkvPV070"));
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Importar Proveedores"));
        w->DataSheet()->FindNode(QStringLiteral("FicheroaImportar"))->SetValue(data);
        w->DataSheet()->FindNode(QStringLiteral("EstImpor"))->SetValue(edd);
        if (readOnly) {
            try {
                w->Execute();
                // Reached only when Execute returns normally, which means the read-only user was
                // not refused.
                ADD_FAILURE() << "no refusal";
            } catch (const EStop &e) {
                EXPECT_EQ(e.message(), SupplierImportRefusedText());
            }
            EXPECT_TRUE(test::readSupplierRow(*s_db, 20).isEmpty());
        } else {
            w->Execute();
            EXPECT_EQ(w->LastCount(), 1);
            EXPECT_EQ(test::readSupplierRow(*s_db, 20).value(QStringLiteral("nombre")).toString(),
                QStringLiteral("Importado"));
        }
        closeWindow(w);
    }
}

// "&Estrucura" opens the structure wizard over the import's target and the
// file to import; without a file it only says so.
TEST_F(SupplierWindowsTest, StructureMenuOpensTheWizardOnTheFileToImport)
{
    const QString data = m_dir.filePath(QStringLiteral("w.txt"));
    {
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("20\tImportado\r\n");
    }
    auto *w = open<TkvPV070>(QStringLiteral("TkvPV070"));
    auto action = [w](const QString &text) {
        for (QAction *a : w->findChildren<QAction *>())
            if (a->text() == text)
                return a;
        // The cast gives both returns the same type, which the lambda's deduced return type
        // requires.
        return static_cast<QAction *>(nullptr);
    };
    ASSERT_NE(action(QStringLiteral("Crear...")), nullptr);
    ASSERT_NE(action(QStringLiteral("Modificar...")), nullptr);
    // The path is emptied explicitly because the window stores its paths and could open with one
    // already filled in.
    w->DataSheet()->FindNode(QStringLiteral("FicheroaImportar"))->SetValue(QString());
    action(QStringLiteral("Crear..."))->trigger();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Primero debe indicar que fichero se debe Importar")});

    w->DataSheet()->FindNode(QStringLiteral("FicheroaImportar"))->SetValue(data);
    const test::DeferredContext context = test::NewDeferredContext();
    auto seen = std::make_shared<QStringList>();
    // The callback is queued before the trigger because the wizard is modal: the trigger does not
    // return until the wizard closes, so the callback has to run inside the wizard's own event
    // loop. The list is shared so that it stays valid whenever the callback runs.
    QTimer::singleShot(0, context.get(), [seen] {
        auto *wizard = qobject_cast<TfrmImportDlg *>(QApplication::activeModalWidget());
        // If no wizard is open the list stays empty, and the two checks after the trigger report
        // it.
        if (!wizard)
            return;
        // The field name is read from the item's own data role, not from the text displayed.
        for (int i = 0; i < wizard->FieldList()->count(); ++i)
            *seen << wizard->FieldList()->item(i)->data(Qt::UserRole + 1).toString();
        // Cancelling closes the wizard and lets the waiting trigger return.
        wizard->CancelButton()->click();
    });
    action(QStringLiteral("Crear..."))->trigger();
    EXPECT_TRUE(seen->contains(QStringLiteral("Codigo")));
    EXPECT_TRUE(seen->contains(QStringLiteral("Nombre")));

    w->DataSheet()->FindNode(QStringLiteral("EstImpor"))->SetValue(m_dir.filePath(QStringLiteral("no.edd")));
    action(QStringLiteral("Modificar..."))->trigger();
    // The message about the missing import file is still in the list, so the last entry is the one
    // compared.
    EXPECT_EQ(
        boxes.texts().last(), m_dir.filePath(QStringLiteral("no.edd")) + QStringLiteral(": Fichero Inexistente."));
    closeWindow(w);
}

} // namespace
} // namespace talvo::purchases
