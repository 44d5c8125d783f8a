// The sales invoice card and its dialogs offscreen: editing refused without
// a word, the corrective note opened in the delivery-note card and a failing
// copy shown, the roll-back refused inside the command without the rights,
// the fiscal data of a counter sale written everywhere at once, the fiscal
// dialog's checks, and the PDF options with the invoice's PDF and mail.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <memory>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "sales/qcFacturasVentas.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "reports/fwQueryPageReport.h"
#include "sales/dmFacturasVentas.h"
#include "sales/ui/SalesWindows.h"
#include "sales/ui/kvVE402.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/RestrictedArea.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/DocumentFormats.h"
#include "tests/support/DocumentPrintBuilders.h"
#include "tests/support/InvoicingBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "shell/core/ShellServices.h"

namespace talvo::sales {
namespace {

// The mail program: records what would have been started.
class CardMailDesktop final : public TfwDesktop {
public:
    // One entry per recorded start, holding that start's whole argument list in order, so a test
    // can find an option and read the argument after it.
    QList<QStringList> mails;
    // Always reports success without starting a process, so the code under test carries on as if
    // the program had run. Programs other than xdg-email are let through unrecorded.
    bool StartDetached(const QString &program, const QStringList &arguments) override
    {
        if (program == QLatin1String("xdg-email"))
            mails << arguments;
        return true;
    }
};

// Fixture in which the tests that use the card start from the same invoice F-1. The database is
// shared by the whole suite, while rows, parameters, the right and the opener are set again for
// each test.
class SalesInvoiceCardTest : public test::AreaWindowTest<SalesInvoiceCardTest, RegisterSalesWindows> {
protected:
    using Base = test::AreaWindowTest<SalesInvoiceCardTest, RegisterSalesWindows>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("sales_invoice_card")); }
    void SetUp() override
    {
        Base::SetUp();
        // The suite opens its database once, so rows left by an earlier test would still be here.
        // Clearing comes before writing, otherwise F-1, its notes and the number counters would
        // depend on the test order.
        s_db->clearTables({QStringLiteral("FacturasVentas"), QStringLiteral("FacturasVentasIVA"),
            QStringLiteral("FacturasVentasComi"), QStringLiteral("FacturasVentasAlba"), QStringLiteral("Efectos"),
            QStringLiteral("AlbaranesVentasCab"), QStringLiteral("AlbaranesVentasLin"), QStringLiteral("Contadores"),
            QStringLiteral("_ModulesUser"), QStringLiteral("FormatosDocumentosLin")});
        // TPVClienteContado=9 must match the customer given to F-1 below, because the fiscal data
        // may be changed for that customer alone. SerieAbonos=2 is the series the corrective
        // dialog is expected to show on opening.
        test::writeCompany(*s_db,
            {.parameters = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("TPVClienteContado=9"),
                 QStringLiteral("SerieAbonos=2")}});
        // The reload follows the write of the company row, so the windows work with the parameters
        // just stored and not with those of an earlier test.
        ReloadCompanySettings(m_conn.get());
        test::writeInvoicingMasters(*s_db, {{.code = 9, .name = QStringLiteral("Contado")}});
        // Invoice F-1 of notes N1 (3 lines) and N2 (2 lines).
        for (const auto &[numero, lines] : {std::pair {"N1", 3}, std::pair {"N2", 2}}) {
            test::FxSalesHeader h;
            h.numero = QString::fromLatin1(numero);
            h.estado = 2;
            h.cliente = 9;
            QList<test::FxSalesLine> rows;
            // The units equal the line number, which makes copied lines recognisable: N1 gives 1,
            // 2, 3 and N2 gives 1, 2. The corrective note is later compared with these values
            // negated.
            for (int i = 1; i <= lines; ++i)
                rows << test::FxSalesLine {.linea = i, .unidades = QString::number(i)};
            test::writeSalesDocument(*s_db, h, rows);
        }
        test::FxInvoiced f;
        f.header.numero = QStringLiteral("F-1");
        f.header.cliente = 9;
        f.nombre = QStringLiteral("Contado");
        f.albaranes = {QStringLiteral("N1"), QStringLiteral("N2")};
        test::writeInvoiced(*s_db, f);
        // The reader looks at holdsRight when it is called, not when it is installed, so a test
        // can withdraw the right by changing the field before it opens the card.
        ShellServices::Replace(
            &TShellServices::restrictedAreaRightReader, [this] { return holdsRight; }, "restrictedAreaRightReader");
        // Nothing is opened here. The request is kept as class name, a bar and the key, for
        // example "TkvVE302|B000001", and the caller gets an empty QVariant back.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool) {
            opened << className + QStringLiteral("|") + key.toString();
            return QVariant();
        });
    }
    // Both replacements capture this fixture by pointer, so they have to be taken out before it is
    // destroyed. Otherwise a later call would reach a dead object.
    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        ShellServices::Replace(&TShellServices::restrictedAreaRightReader, {}, "restrictedAreaRightReader");
        Base::TearDown();
    }
    // Opens on the row as it is in the database at that moment. A test that changes F-1 directly
    // does it before this call, or calls RefreshData afterwards.
    TkvVE402 *card() { return open<TkvVE402>(QStringLiteral("TkvVE402"), QStringLiteral("F-1")); }
    // Finds the action by its object name. findChild gives null for an unknown name and the
    // callers use the result at once, so a renamed action crashes the test instead of failing an
    // expectation.
    static QAction *action(TkvVE402 *w, const char *name) { return w->findChild<QAction *>(QString::fromLatin1(name)); }

    // True by default, so tests that don't deal with rights run with the right granted.
    bool holdsRight = true;
    QStringList opened;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(SalesInvoiceCardTest, EditingIsRefusedWithoutAWord)
{
    TkvVE402 *w = card();
    EXPECT_EQ(w->Invoices()->Numero->AsString(), QStringLiteral("F-1"));
    dataset::DataSet *ds = w->Invoices()->DataSet();
    // EAbort is the silent way to stop: the operation ends by exception, but no message is
    // recorded, as the empty list below confirms.
    EXPECT_THROW(ds->Edit(), EAbort);
    EXPECT_THROW(ds->Delete(), EAbort);
    // The refusal has to come before the dataset changes state. A card left in edit or insert
    // state would pass the exception checks above and fail here.
    EXPECT_EQ(ds->State(), dataset::DataSetState::Browse);
    EXPECT_TRUE(boxes.messages.isEmpty());
    // Its own write passes.
    w->SetObservaciones(QStringLiteral("Revisada"));
    // Read from the table and not from the card, so the check covers the stored value. It shows
    // that the refusal of Edit does not block the card's own way of writing the remarks.
    EXPECT_EQ(test::rowColumn(*s_db, QStringLiteral("FacturasVentas"), {{"Empresa", 1}, {"Numero", "F-1"}},
                  QStringLiteral("Observaciones")),
        QStringLiteral("Revisada"));
    w->CloseModule();
}

TEST_F(SalesInvoiceCardTest, WalksInvoicesInKeyOrderWithTheirLines)
{
    // F-2 is written without naming any delivery notes. Moving to it must therefore empty the
    // lines, which would go unnoticed if both invoices had some.
    test::FxInvoiced second;
    second.header.numero = QStringLiteral("F-2");
    test::writeInvoiced(*s_db, second);
    TkvVE402 *w = card();
    // Three lines of N1 and two of N2: the card shows the lines of all the invoice's notes as one
    // set.
    EXPECT_EQ(w->Lines()->Query()->RecordCount(), 5);
    // With two invoices in the table, argument 2 moves from F-1 forward to F-2 and argument 0,
    // used further down, moves back to F-1.
    w->NavigateRecord(2);
    EXPECT_EQ(w->Invoices()->Numero->AsString(), QStringLiteral("F-2"));
    EXPECT_TRUE(w->Lines()->Query()->IsEmpty());
    EXPECT_TRUE(boxes.sounds.isEmpty());
    // There is no invoice after F-2, so the card stays where it is and gives exactly one sound.
    // The successful move before it gave none.
    w->NavigateRecord(2);
    EXPECT_EQ(w->Invoices()->Numero->AsString(), QStringLiteral("F-2"));
    EXPECT_EQ(boxes.sounds.size(), 1);
    w->NavigateRecord(0);
    EXPECT_EQ(w->Invoices()->Numero->AsString(), QStringLiteral("F-1"));
    EXPECT_EQ(w->Lines()->Query()->RecordCount(), 5);
    w->CloseModule();
}

TEST_F(SalesInvoiceCardTest, CorrectiveNoteOpensInTheNoteCardAndAFailureIsShown)
{
    TkvVE402 *w = card();
    // The series dialog preset with SerieAbonos, accepted.
    auto caption = std::make_shared<QString>();
    // Starts at -1, a value the test does not expect, so a dialog that never came up cannot be
    // mistaken for one that opened with series 2. The handler shares ownership of both results.
    auto preset = std::make_shared<int>(-1);
    {
        // The answer must be in place before the action is triggered, because the dialog is modal
        // and is answered while trigger() is still running. The block ends this answering before
        // the next one is set up.
        const test::DeferredContext answering = test::answerModals<TkvVE402S>({[caption, preset](TkvVE402S *d) {
            *caption = d->ModuleCaption();
            *preset = d->Serie();
            d->Execute();
        }});
        action(w, "RectificativaItem")->trigger();
    }
    EXPECT_EQ(*caption, QStringLiteral("Seleccione la Serie de la Factura Rectificativa"));
    EXPECT_EQ(*preset, 2);
    // One request and no more: the card for delivery notes, with the number of the note just
    // created as its key.
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvVE302|B000001")});
    // The lines of both notes run on in one numbering with steps of 10000: N1 takes 10000 to 30000
    // and N2 takes 40000 and 50000. The units are the originals with the sign turned, -1, -2, -3,
    // then -1, -2.
    EXPECT_EQ(test::copiedNoteLines(*s_db, QStringLiteral("F-1")),
        (QStringList {QStringLiteral("B000001|10000|-1|-10"), QStringLiteral("B000001|20000|-2|-10"),
            QStringLiteral("B000001|30000|-3|-10"), QStringLiteral("B000001|40000|-1|-10"),
            QStringLiteral("B000001|50000|-2|-10")}));

    // No series chosen: stopped with its text.
    {
        const test::DeferredContext answering = test::answerModals<TkvVE402S>({[](TkvVE402S *d) {
            // Zero means that no series is chosen. The command stops with a message before it
            // copies anything, which the line count at the end of the test also covers.
            d->SetSerie(0);
            d->Execute();
        }});
        action(w, "DuplicarItem")->trigger();
    }
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Debe Seleccionar una Serie ")});

    // A copy that fails says so and opens nothing.
    boxes.messages.clear();
    // The list still holds the request from the corrective note, which would make the check for
    // "nothing opened" fail.
    opened.clear();
    test::setSalesInvoiceColumns(*s_db, QStringLiteral("F-1"), {{QStringLiteral("Estado"), 0}});
    // The state was changed behind the card's back, directly in the table. The refresh makes the
    // card read the row again, so it works with state 0.
    w->RefreshData();
    {
        const test::DeferredContext answering = test::answerModals<TkvVE402S>({[](TkvVE402S *d) { d->Execute(); }});
        action(w, "DuplicarItem")->trigger();
    }
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Factura Retrocedida!")});
    EXPECT_TRUE(opened.isEmpty());
    // Still the five lines of the corrective note. Neither the attempt without a series nor the
    // failed copy left lines behind.
    EXPECT_EQ(test::copiedNoteLines(*s_db, QStringLiteral("F-1")).size(), 5);
    w->CloseModule();
}

TEST_F(SalesInvoiceCardTest, RollBackIsRefusedInsideTheCommandWithoutTheRight)
{
    // Set before the card is opened, since the test looks at the enabled state of the action
    // straight after opening.
    holdsRight = false;
    TkvVE402 *w = card();
    EXPECT_FALSE(w->RollBackAction()->isEnabled());
    // Called all the same: refused before anything is asked or undone.
    w->RollBackAction()->setEnabled(true);
    // QAction::trigger does nothing while the action is disabled. Without enabling it first, the
    // test would pass without ever reaching the check inside the command.
    w->RollBackAction()->trigger();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("No tiene permiso para realizar esta acción")});
    // The invoice is still there with the state 1 it had before. Together with the single message,
    // this shows that the command stopped before changing it.
    EXPECT_EQ(test::salesInvoiceStates(*s_db), QStringList {QStringLiteral("F-1|1")});
    w->CloseModule();
}

TEST_F(SalesInvoiceCardTest, PrintingARolledBackInvoiceIsRefused)
{
    // Written before the card is opened, so no refresh is needed here. State 0 is what the program
    // treats as a rolled-back invoice.
    test::setSalesInvoiceColumns(*s_db, QStringLiteral("F-1"), {{QStringLiteral("Estado"), 0}});
    TkvVE402 *w = card();
    // No dialog answer is prepared, because the refusal has to come before any print options are
    // asked for.
    w->PrintInvoice();
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("No es posible imprimir una factura retrocedida, primero se debe volver a facturar "
                                    "el albaran origen de la factura.")});
    w->CloseModule();
}

TEST_F(SalesInvoiceCardTest, FiscalDataOfACounterSaleChangeEverywhereAtOnce)
{
    // A bill that carries the old name, so the test can see the change reach the bills as well as
    // the invoice and its notes.
    test::writeBill(*s_db,
        {.number = 1,
            .document = QStringLiteral("F-1"),
            .invoice = QStringLiteral("F-1"),
            .name = QStringLiteral("Contado")});
    TkvVE402 *w = card();
    {
        const test::DeferredContext answering = test::answerModals<TkvVE402DF>({[](TkvVE402DF *d) {
            // The dialog must arrive filled with the invoice's present data. The test changes a
            // copy and hands it back whole, so fields it does not touch keep what the dialog had
            // loaded.
            TInvoiceFiscalData data = d->Data();
            EXPECT_EQ(data.Nombre, QStringLiteral("Contado"));
            data.Nombre = QStringLiteral("Juan Pérez");
            data.Direc1 = QStringLiteral("Calle Mayor 1");
            data.CPostal = QStringLiteral("28001");
            data.Poblacion = QStringLiteral("Madrid");
            data.Pais = QStringLiteral("ES");
            data.TipoNIF = 1;
            // Typed with dots, a hyphen and a small letter, and stored as 12345678Z. The letter is
            // right: 12345678 divided by 23 leaves 14, which stands for Z, so no question about
            // the NIF is expected.
            data.NIF = QStringLiteral("12.345.678-z");
            d->SetData(data);
            d->Execute();
        }});
        w->ChangeFiscalData();
    }
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.texts().join(u'\n').toStdString();
    // The customer code stays 9 while name, NIF, country and NIF type change. The new data belong
    // to this invoice and do not move it to another customer.
    EXPECT_EQ(
        test::salesInvoiceFiscalData(*s_db, QStringLiteral("F-1")), QStringLiteral("F-1|9|Juan Pérez||12345678Z|ES|1"));
    EXPECT_EQ(test::invoiceBillNames(*s_db, QStringLiteral("F-1")), QStringList {QStringLiteral("1|Juan Pérez")});
    // Both notes behind the invoice take the new name and the cleaned NIF, not just the first one.
    EXPECT_EQ(test::invoiceNoteCustomerData(*s_db, QStringLiteral("F-1")),
        (QStringList {QStringLiteral("N1|Juan Pérez|12345678Z"), QStringLiteral("N2|Juan Pérez|12345678Z")}));
    w->CloseModule();
    test::settle();

    // Another customer's invoice: the exact text, nothing written.
    test::setSalesInvoiceColumns(*s_db, QStringLiteral("F-1"), {{QStringLiteral("Cliente"), 1}});
    // The card is opened again so that it reads customer 1. This differs from the 9 in
    // TPVClienteContado, and the refusal names that configured code and not the invoice's own.
    w = card();
    boxes.messages.clear();
    // Goes through the menu action, where the first half called the method directly. No answer for
    // the dialog is prepared, as the command must stop before showing it.
    action(w, "DatosFiscalesItem")->trigger();
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral(
            "Solo es posible intoducir los datos fiscales para los clientes de Contado (con el código: 9)")});
    w->CloseModule();
}

TEST_F(SalesInvoiceCardTest, FiscalDialogRefusesBlanksAndAsksAboutAnUnknownNif)
{
    auto *d = open<TkvVE402DF>(QStringLiteral("TkvVE402DF"));
    EXPECT_EQ(d->ModuleCaption(), QStringLiteral("Modificar Datos Fiscales"));
    // A complete record that serves as the base for the cases. Each case blanks one field of a
    // copy, so the message can be about that field alone.
    const TInvoiceFiscalData full {.Nombre = QStringLiteral("Ana"),
        .Direc1 = QStringLiteral("Calle 2"),
        .CPostal = QStringLiteral("28002"),
        .Poblacion = QStringLiteral("Madrid"),
        .Pais = QStringLiteral("ES"),
        .TipoNIF = 1,
        .NIF = QStringLiteral("12345678Z")};
    const struct {
        const char *blank;
        TInvoiceFiscalData data;
        const char *text;
    } blanks[] = {
        {"name",
            [&] {
                auto x = full;
                x.Nombre.clear();
                return x;
            }(),
            "Nombre Fiscal: No puede quedarse sin rellenar."},
        {"address",
            [&] {
                auto x = full;
                // Two spaces count as blank, just as an empty text does in the other cases.
                x.Direc1 = QStringLiteral("  ");
                return x;
            }(),
            "Dirección: No puede quedarse sin rellenar."},
        {"postal code",
            [&] {
                auto x = full;
                x.CPostal.clear();
                return x;
            }(),
            "Cód. Postal: No puede quedarse sin rellenar."},
        {"town",
            [&] {
                auto x = full;
                x.Poblacion.clear();
                return x;
            }(),
            "Población: No puede quedarse sin rellenar."},
        {"nif",
            [&] {
                auto x = full;
                x.NIF.clear();
                return x;
            }(),
            "NIF: No puede quedarse sin rellenar."},
    };
    for (const auto &c : blanks) {
        SCOPED_TRACE(c.blank);
        d->SetData(c.data);
        // The exception is caught by hand because its text is part of the check. If Execute
        // returns normally, the failure is recorded explicitly. The same dialog serves all the
        // cases, so a refusal must leave it usable.
        try {
            d->Execute();
            ADD_FAILURE() << "accepted";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
        }
    }

    // An unknown Spanish NIF: Cancel stops silently, Ignore goes on with it
    // upper-cased and cleaned.
    TInvoiceFiscalData wrong = full;
    // For the number 12345678 the check letter is Z (remainder 14 after division by 23), so the
    // letter A makes this NIF wrong although its form is right.
    wrong.NIF = QStringLiteral("12.345.678-a");
    d->SetData(wrong);
    boxes.answer(TfwScriptedMessages::result(mrCancel));
    // Cancel ends in EAbort, which shows nothing further: the question itself stays the single
    // message recorded.
    EXPECT_THROW(d->Execute(), EAbort);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("NIF: no reconocido")});
    // The dialog still holds the wrong NIF from before, so the second Execute meets the same
    // question. This time it is answered with Ignore and the dialog accepts.
    boxes.answer(TfwScriptedMessages::result(mrIgnore));
    d->Execute();
    EXPECT_EQ(d->Data().NIF, QStringLiteral("12345678A"));
    test::settle();
}

TEST_F(SalesInvoiceCardTest, PdfOptionsKeepABatchOfAtLeastOneAndMailTheInvoice)
{
    auto *options = open<TkvVE402F>(QStringLiteral("TkvVE402F"));
    EXPECT_EQ(options->ModuleCaption(), QStringLiteral("Opciones Factura PDF"));
    EXPECT_EQ(options->InvoiceKind(), QStringLiteral("PDF"));
    EXPECT_EQ(options->BatchSize(), 10);
    // A batch of 0 is entered on purpose. The value is checked after reopening the dialog, where
    // it must read 1, the smallest batch allowed.
    options->DataSheet()->NodeByName(QStringLiteral("EmailLotes"))->SetValue(0);
    options->DataSheet()->NodeByName(QStringLiteral("Carpeta"))->SetValue(m_dir.path());
    options->Execute();
    test::settle();

    // A new dialog, opened after the first was accepted. That it shows the folder and the batch
    // size shows that the options were stored and did not just live in the first window.
    options = open<TkvVE402F>(QStringLiteral("TkvVE402F"));
    EXPECT_EQ(options->BatchSize(), 1);
    EXPECT_EQ(options->Folder(), m_dir.path());

    CardMailDesktop desktop;
    TfwDesktop *previous = SetDesktop(&desktop);
    // The company name becomes part of the file name and the mail subject, which is why both are
    // expected as "Factura F-1 - Empresa".
    CurrentCompanyName = QStringLiteral("Empresa");
    // SetUp empties the table of format lines, so the format named in the PDF call below has to be
    // written here first.
    test::writeDocumentFormat(*s_db, QStringLiteral("Estandard"), 3,
        test::documentFormatText({.groupExpression = QStringLiteral("dcFacturasVentas.Numero"),
            .header = {{QStringLiteral("Numero"), QStringLiteral("dcFacturasVentas"), QStringLiteral("Numero")}}}));
    options->GenerateInvoicePDF(
        QStringLiteral("F-1"), QStringLiteral("cliente@x.es"), QString(), QStringLiteral("Estandard"));
    // Put back before the assertions. ASSERT_EQ leaves the test at once when it fails, and the
    // program would then keep a pointer to the destroyed local desktop.
    SetDesktop(previous);
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("Factura F-1 - Empresa.pdf"))));
    ASSERT_EQ(desktop.mails.size(), 1);
    const QStringList mail = desktop.mails.first();
    // The value of an option is the argument that follows it. If the option is absent, indexOf
    // gives -1 and the lookup falls on argument 0, which does not match, so the check fails
    // without reading out of range.
    EXPECT_EQ(mail.value(mail.indexOf(QStringLiteral("--subject")) + 1), QStringLiteral("Factura F-1 - Empresa"));
    EXPECT_TRUE(mail.value(mail.indexOf(QStringLiteral("--body")) + 1).contains(QStringLiteral("número: F-1.")));
    EXPECT_TRUE(
        mail.value(mail.indexOf(QStringLiteral("--attach")) + 1).endsWith(QStringLiteral("Factura F-1 - Empresa.pdf")));
    EXPECT_TRUE(mail.join(u' ').contains(QStringLiteral("cliente@x.es")));
    options->CloseModule();
}

} // namespace
} // namespace talvo::sales
