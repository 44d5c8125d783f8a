/*
 * Checks the small rules around printing page reports: the document title, the question before
 * large label runs, the output chosen by a button and the counting of copies. The first three are
 * plain functions tested by value, and the last uses a collection of records.
 */
#include "framework/forms/core/fwPageReports.h"

#include <gtest/gtest.h>

#include "tests/support/Printers.h"

using namespace talvo;

// Just one final point is removed, so "Dos.." keeps its first. The separator stays even when the
// company name is empty.
TEST(PageReportRulesTest, PdfTitleIsCaptionAndCompanyWithoutItsFinalPoint)
{
    struct Case {
        const char *company;
        const char *title;
    };
    for (const Case c :
        {Case {"Talleres S.L.", "Albaranes - Talleres S.L"}, Case {"Sin Punto", "Albaranes - Sin Punto"},
            Case {"", "Albaranes - "}, Case {"Dos..", "Albaranes - Dos."}}) {
        SCOPED_TRACE(c.company);
        EXPECT_EQ(PageReportDocumentTitle("Albaranes", QString::fromUtf8(c.company)), QString::fromUtf8(c.title));
    }
}

TEST(PageReportRulesTest, OnlyMoreThanAHundredLabelsAreAskedAbout)
{
    // An empty text means that no question is needed. The limit itself, 100, still passes without
    // one.
    EXPECT_TRUE(LabelConfirmText(100).isEmpty());
    EXPECT_EQ(LabelConfirmText(101), "¿Confirma la Impresión de 101 Etiquetas?");
    EXPECT_EQ(PageReportBusyText("Etiquetas"), "Espere a que Etiquetas termine.");
}

// Tag 1 gives the screen whatever the flag says. Tag 2 gives PDF if the flag is true and the
// printer otherwise, and the other tags shown also print.
TEST(PageReportRulesTest, ButtonTagsChooseTheOutput)
{
    struct Case {
        int tag;
        bool pdf;
        TfwPageReportOutput output;
    };
    for (const Case c : {Case {1, true, proScreen}, Case {2, true, proPDF}, Case {0, true, proPrinter},
             Case {7, true, proPrinter}, Case {1, false, proScreen}, Case {2, false, proPrinter}}) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(PageReportOutputOfTag(c.tag, c.pdf), c.output);
    }
}

// A negative count is stored as 0, so it cannot reduce the total.
TEST(PageReportRulesTest, CopiesAreNeverNegativeAndOnlySelectedRecordsCount)
{
    TfwRecordToPrintCollection records;
    EXPECT_EQ(records.TotalCopies(), 0);
    records.Add()->SetCopies(-3);
    records.Add()->SetCopies(2);
    TfwRecordToPrint *unselected = records.Add();
    unselected->SetCopies(5);
    unselected->SetSelected(false);
    EXPECT_EQ(records.GetItem(0)->Copies(), 0);
    EXPECT_EQ(unselected->Copies(), 0) << "unselecting drops the copies";
    // Copies set after unselecting still do not count: the total is 0 + 2, without these 4.
    unselected->SetCopies(4);
    EXPECT_EQ(records.TotalCopies(), 2);
}
