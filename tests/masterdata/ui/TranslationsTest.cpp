// Document texts and their translations through "Traducción Textos", and the
// mail texts of a document code through "Tabla Texto Emails".
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwGrids.h"
#include "masterdata/dmTextos.h"
#include "masterdata/kvTextos.h"
#include "masterdata/ui/kvGN029.h"
#include "masterdata/ui/kvGeneralTables.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/reports/QueryPageReportFixture.h"
#include "tests/support/PdfTools.h"

namespace talvo {
namespace {

// Texts typed with closing punctuation are followed from the two string functions, through the
// translation window, to the rows stored in Textos and TextosIdiomas and to a printed document.
// The window works on a pivot data set that it fills when it opens and that writes to both tables
// on Post and Delete. Tests therefore insert their rows before opening the window, change the
// pivot, and read the tables back with SQL instead of asking the window.
TEST(Translations, TrailingPunctuationIsStrippedWholeAndOneMarkOnOffer)
{
    // The stored form loses the whole run of closing marks and the outer spaces, the offered form
    // just one mark: "Ref.:;" is stored as "Ref" and offered as "Ref.:". Digits alone offer
    // nothing, yet "12345." offers "12345".
    const struct {
        const char *typed;
        const char *stored;
        const char *offered;
    } cases[] = {
        {"Total:", "Total", "Total"},
        {"  Importe. ", "Importe", "Importe"},
        {"Amount,,", "Amount", "Amount,"},
        {"Ref.:;", "Ref", "Ref.:"},
        {"Sin marca", "Sin marca", "Sin marca"},
        {",.:;", "", ",.:"},
        {"", "", ""},
        {"12345", "12345", ""},
        {"12345.", "12345", "12345"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(StripTrailingPunctuation(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored));
        EXPECT_EQ(TextToOffer(QString::fromUtf8(c.typed)), QString::fromUtf8(c.offered));
    }
}

// Adds the two languages that decide the pivot's columns to the common window fixture, and a
// reader for the stored translations.
class TranslationsTest : public test::MasterDataWindowTest<TranslationsTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterGeneralTableWindows();
        OpenDatabase(QStringLiteral("md_translations"));
    }
    void SetUp() override
    {
        MasterDataWindowTest::SetUp();
        // FR and EN are the languages each test starts with; a translation in another language has
        // no column to appear in.
        s_db->exec(QStringLiteral("DELETE FROM TextosIdiomas; DELETE FROM Textos; DELETE FROM Idiomas;"
                                  " INSERT INTO Idiomas (Codigo, Descripcion) VALUES ('FR', 'Francés'),"
                                  " ('EN', 'Inglés')"));
    }
    TkvGN029 *openTexts(const QVariant &key = QVariant()) { return open<TkvGN029>(QStringLiteral("TkvGN029"), key); }
    // Gives lines such as "Total|EN|Amount". The join leaves out translations whose base text is
    // gone, so a check for leftovers has to query TextosIdiomas itself.
    static QStringList translations()
    {
        return rows(QStringLiteral("SELECT t.TextoBase, i.Idioma, i.Texto FROM TextosIdiomas i"
                                   " JOIN Textos t ON t.Id = i.MasterId ORDER BY t.TextoBase, i.Idioma"));
    }
};

TEST_F(TranslationsTest, ThePivotHasOneRowPerTextAndOneColumnPerKnownLanguage)
{
    // Four translations for three texts, two of which must not show: DE is not in Idiomas, and the
    // FR text of 'fecha' is blank.
    s_db->exec(QStringLiteral("INSERT INTO Textos (Id, TextoBase) VALUES (1, 'fecha'), (2, 'Albarán'), (3, 'Base');"
                              " INSERT INTO TextosIdiomas (MasterId, Idioma, Texto) VALUES (1, 'EN', 'Date'),"
                              " (1, 'DE', 'Datum'), (1, 'FR', '  '), (2, 'FR', 'Bon de livraison')"));
    // The QPointer becomes null once the window is destroyed, so it cannot be left pointing at a
    // freed object.
    QPointer<TkvGN029> w = openTexts();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Traducción Textos"));
    dataset::DataSet *pivot = w->Pivot();
    EXPECT_EQ(pivot->Name(), QStringLiteral("TablaTextos"));
    EXPECT_EQ(w->MainDataSet(), pivot);
    QStringList fields;
    for (const dataset::Field *f : pivot->Fields())
        fields << f->FieldName();
    // FR was inserted before EN, so the columns follow the order of the codes, not of insertion.
    EXPECT_EQ(fields, (QStringList {"Id", "Texto", "EN", "FR"}));
    EXPECT_EQ(pivot->FieldByName(QStringLiteral("Texto"))->DisplayLabel(), QStringLiteral("Texto Base"));
    // Ordered by the base text without regard to case; a language no longer
    // in Idiomas and a blank translation are not shown.
    QStringList shown;
    for (pivot->First(); !pivot->Eof(); pivot->Next())
        shown << pivot->FieldByName(QStringLiteral("Texto"))->AsString() + u'|'
                + pivot->FieldByName(QStringLiteral("EN"))->AsString() + u'|'
                + pivot->FieldByName(QStringLiteral("FR"))->AsString();
    EXPECT_EQ(shown, (QStringList {"Albarán||Bon de livraison", "Base||", "fecha|Date|"}));
    // The columns: the base text, then the languages with their text-window button.
    TfwDBGrid *grid = w->Grid();
    // Four fields but three columns: Id has none. The test stops here on another count, because
    // the columns are then read by index.
    ASSERT_EQ(grid->ColumnCount(), 3);
    EXPECT_EQ(grid->ColumnAt(0)->FieldName(), QStringLiteral("Texto"));
    EXPECT_EQ(grid->ColumnAt(0)->ButtonStyle(), TColumn::cbsAuto);
    EXPECT_EQ(grid->ColumnAt(2)->ButtonStyle(), TColumn::cbsEllipsis);
    // Loading writes nothing back: the hidden and blank rows stay.
    EXPECT_EQ(translations().size(), 4);
    w->Free();
}

TEST_F(TranslationsTest, SavingStripsPunctuationAndAnEmptiedCellDeletesItsTranslation)
{
    QPointer<TkvGN029> w = openTexts();
    dataset::DataSet *pivot = w->Pivot();
    pivot->Append();
    pivot->FieldByName(QStringLiteral("Texto"))->setAsString(QStringLiteral("Total:"));
    pivot->FieldByName(QStringLiteral("EN"))->setAsString(QStringLiteral("Amount,,"));
    // Blanks count as no translation, so this cell must not create a row.
    pivot->FieldByName(QStringLiteral("FR"))->setAsString(QStringLiteral("   "));
    pivot->Post();
    EXPECT_EQ(rows(QStringLiteral("SELECT TextoBase FROM Textos")), QStringList {"Total"});
    EXPECT_EQ(translations(), QStringList {"Total|EN|Amount"});
    // The row keeps what was typed, with the Id the database gave it.
    EXPECT_EQ(pivot->FieldByName(QStringLiteral("Texto"))->AsString(), QStringLiteral("Total:"));
    // value(0) gives an empty string when the query finds no row, so a missing text shows up as a
    // difference and not as a crash.
    EXPECT_EQ(
        pivot->FieldByName(QStringLiteral("Id"))->AsString(), rows(QStringLiteral("SELECT Id FROM Textos")).value(0));

    // The second save changes the same row. One text left in Textos shows that it was renamed and
    // not added again; EN was emptied, so its translation is deleted, and FR is inserted.
    pivot->Edit();
    pivot->FieldByName(QStringLiteral("Texto"))->setAsString(QStringLiteral("Total factura."));
    pivot->FieldByName(QStringLiteral("EN"))->setAsString(QString());
    pivot->FieldByName(QStringLiteral("FR"))->setAsString(QStringLiteral("Total facture;"));
    pivot->Post();
    EXPECT_EQ(rows(QStringLiteral("SELECT TextoBase FROM Textos")), QStringList {"Total factura"});
    EXPECT_EQ(translations(), QStringList {"Total factura|FR|Total facture"});
    w->Free();
}

// What the window stores is what a document printed in another language finds:
// the layout's "Total:" prints the translation of "Total" and its colon.
TEST_F(TranslationsTest, ADocumentPrintsTheStoredTranslationWithTheLayoutsMark)
{
    QPointer<TkvGN029> w = openTexts();
    dataset::DataSet *pivot = w->Pivot();
    pivot->Append();
    pivot->FieldByName(QStringLiteral("Texto"))->setAsString(QStringLiteral("Total:"));
    pivot->FieldByName(QStringLiteral("EN"))->setAsString(QStringLiteral("Amount."));
    pivot->Post();
    // The window is gone before the report runs, so the document can only find what was stored:
    // "Total" with "Amount", both without their marks.
    w->Free();

    reports::test::createSales(*s_db);
    std::unique_ptr<reports::test::TqpVentas> report(
        reports::TfwQueryPageReport::Create<reports::test::TqpVentas>(m_conn.get()));
    report->SetFormatText(reports::test::documentFormat());
    report->Filters().Add(QStringLiteral("qr_ventas"), QStringLiteral("Codigo"))->Expression = QStringLiteral("V01");
    report->SetOutput(proPDF);
    // The run has to finish unattended: no question about the file name, and no opening of the PDF
    // afterwards.
    report->ConfirmPDFFileName = false;
    report->OpenPDFAfterRun = false;
    report->PDFEmailMode = 0;
    // The folder is set with its closing slash and the name without an extension; the file is read
    // back below as Factura.pdf.
    report->PDFFolder = m_dir.path() + QStringLiteral("/");
    report->PDFFileName = QStringLiteral("Factura");
    // Translation is switched on and the language chosen separately; EN is the code the
    // translation was stored under.
    report->SetTranslateTexts(true);
    report->LanguageOption()->SetValue(QStringLiteral("EN"));
    report->Execute();
    const QString printed = testsupport::pdfText(m_dir.filePath(QStringLiteral("Factura.pdf")));
    // The full stop typed in "Amount." was dropped on saving, so the colon printed here comes from
    // the layout's "Total:".
    EXPECT_TRUE(printed.contains(QStringLiteral("Amount:"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Total"))) << printed.toStdString();
}

TEST_F(TranslationsTest, BaseTextsAreUniqueWithoutRegardToCase)
{
    s_db->exec(QStringLiteral("INSERT INTO Textos (Id, TextoBase) VALUES (1, 'Total')"));
    QPointer<TkvGN029> w = openTexts();
    dataset::DataSet *pivot = w->Pivot();
    pivot->Append();
    // Without its colon this is "TOTAL", which equals the stored "Total" once case is ignored.
    pivot->FieldByName(QStringLiteral("Texto"))->setAsString(QStringLiteral("TOTAL:"));
    pivot->FieldByName(QStringLiteral("EN"))->setAsString(QStringLiteral("Amount"));
    // Any exception will do: what matters is that Post fails and leaves the row and the tables as
    // checked below.
    EXPECT_ANY_THROW(pivot->Post());
    // The row stays to be corrected; nothing was written.
    EXPECT_EQ(pivot->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(rows(QStringLiteral("SELECT TextoBase FROM Textos")), QStringList {"Total"});
    EXPECT_TRUE(translations().isEmpty());
    pivot->Cancel();
    w->Free();
}

TEST_F(TranslationsTest, DeletingABaseTextDeletesItsTranslations)
{
    s_db->exec(QStringLiteral("INSERT INTO Textos (Id, TextoBase) VALUES (1, 'Total'), (2, 'Fecha');"
                              " INSERT INTO TextosIdiomas (MasterId, Idioma, Texto) VALUES (1, 'EN', 'Amount'),"
                              " (1, 'FR', 'Montant'), (2, 'EN', 'Date')"));
    QPointer<TkvGN029> w = openTexts();
    dataset::DataSet *pivot = w->Pivot();
    // Delete acts on the current row, so the test stops if the cursor could not be placed on
    // "Total".
    ASSERT_TRUE(pivot->Locate(QStringLiteral("Texto"), QStringLiteral("Total"), 0));
    pivot->Delete();
    EXPECT_EQ(rows(QStringLiteral("SELECT TextoBase FROM Textos")), QStringList {"Fecha"});
    EXPECT_EQ(translations(), QStringList {"Fecha|EN|Date"});
    // Also straight in the database: the translations go with their text.
    s_db->exec(QStringLiteral("DELETE FROM Textos WHERE Id = 2"));
    // Asks TextosIdiomas directly, because translations() joins with Textos and would be empty
    // even if a translation had stayed behind.
    EXPECT_TRUE(rows(QStringLiteral("SELECT MasterId FROM TextosIdiomas")).isEmpty());
    w->Free();
}

TEST_F(TranslationsTest, SavingATextAnotherUserDeletedNamesTheTable)
{
    s_db->exec(QStringLiteral("INSERT INTO Textos (Id, TextoBase) VALUES (7, 'Total')"));
    QPointer<TkvGN029> w = openTexts();
    dataset::DataSet *pivot = w->Pivot();
    // Deleted after the window has loaded, so the pivot still holds text 7 and the save is the
    // first to meet its absence.
    s_db->exec(QStringLiteral("DELETE FROM Textos"));
    pivot->Edit();
    pivot->FieldByName(QStringLiteral("EN"))->setAsString(QStringLiteral("Amount"));
    try {
        pivot->Post();
        // Reached only if Post did not throw.
        ADD_FAILURE() << "saved a text that is gone";
    } catch (const MessageError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Textos"))) << e.message().toStdString();
    }
    // The failed save keeps the row in edit, so the typed translation is not lost until Cancel.
    EXPECT_EQ(pivot->State(), dataset::DataSetState::Edit);
    EXPECT_TRUE(translations().isEmpty());
    pivot->Cancel();
    w->Free();
}

TEST_F(TranslationsTest, OpenedOnAMissingTextItOffersToAddIt)
{
    s_db->exec(QStringLiteral("INSERT INTO Textos (Id, TextoBase) VALUES (1, 'Importe total'), (2, 'Total')"));
    // The key is compared without its closing mark, as a whole and without regard to case:
    // "total:" finds "Total", but "Importe." does not find "Importe total". "12345" is not found
    // either, yet raises no question, and the window stays on the first row.
    const struct {
        const char *key;
        bool asked;
        bool yes;
        const char *current;
    } cases[] = {
        {"Importe.", true, true, "Importe"},
        {"Importe.", true, false, "Importe total"},
        {"total:", false, false, "Total"},
        {"12345", false, false, "Importe total"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        boxes.messages.clear();
        // Enter takes the default button, so the first case also shows that Yes is the default.
        boxes.answer(c.yes ? TfwScriptedMessages::enter() : TfwScriptedMessages::result(mrNo));
        QPointer<TkvGN029> w = openTexts(QString::fromLatin1(c.key));
        dataset::DataSet *pivot = w->Pivot();
        if (c.asked) {
            EXPECT_EQ(boxes.texts(),
                QStringList {
                    QStringLiteral("El Texto \"Importe\" no existe en la tabla de traducciones. ¿Desea Añadirlo?")});
        } else {
            EXPECT_TRUE(boxes.messages.isEmpty());
        }
        // Yes only begins the new row with the text filled in; nothing is stored until it is
        // posted.
        EXPECT_EQ(pivot->State(), c.yes ? dataset::DataSetState::Insert : dataset::DataSetState::Browse);
        EXPECT_EQ(pivot->FieldByName(QStringLiteral("Texto"))->AsString(), QString::fromLatin1(c.current));
        // Without a save "Importe" stays missing from the table, which the second case needs in
        // order to be asked again.
        if (c.yes)
            pivot->Cancel();
        w->Free();
        test::settle();
    }
}

TEST_F(TranslationsTest, MailTextsOfACodeWithoutRowsGetTheirDefaults)
{
    s_db->exec(QStringLiteral("DELETE FROM TextoEmails"));
    QPointer<TkvGeneralTable> w = open<TkvGeneralTable>(QStringLiteral("TkvGN046"), QStringLiteral("FacturaV"));
    // The key is the document code; its three default rows are one without a language, one in
    // Català and one in Ingles.
    EXPECT_EQ(test::ColumnValues(w->Component()->DataSet(), QStringLiteral("Idioma")),
        (QStringList {QString(), QStringLiteral("Català"), QStringLiteral("Ingles")}));
    // A new row belongs to the window's document.
    w->Component()->Append();
    // Only the language is set here; the document code must be filled in by the window, as the
    // grouping at the end confirms.
    w->Component()->DataSet()->FieldByName(QStringLiteral("Idioma"))->setAsString(QStringLiteral("FR"));
    w->Component()->Post();
    w->Free();
    test::settle();
    // Opened again, the code has rows: nothing is added.
    w = open<TkvGeneralTable>(QStringLiteral("TkvGN046"), QStringLiteral("FacturaV"));
    // Three defaults and the added FR row make 4; adding the defaults again would give more.
    EXPECT_EQ(w->Component()->DataSet()->RecordCount(), 4);
    w->Free();
    EXPECT_EQ(rows(QStringLiteral("SELECT Documento, COUNT(*) FROM TextoEmails GROUP BY Documento")),
        QStringList {"FacturaV|4"});
}

} // namespace
} // namespace talvo
