// The packaging windows offscreen: the packages of a note on the card's
// header or one of their own, and the assignment of packs into a new
// package with "Confirmar".
#include <QAction>
#include <QLabel>
#include <QStatusBar>

#include "framework/data/fwFields.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/DeliveryNotePackaging.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/ui/SalesWindows.h"
#include "sales/ui/kvVE303.h"
#include "shell/core/CompanyParameters.h"
#include "stock/ui/StockWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::sales {
namespace {

// Runs the packaging windows against one test database, from a note with two lines to packages
// holding its packs. The function below is the fixture's registration hook. Customer and product
// are written once for the suite, the company before each test, and the note by the test itself.
// The first test hands the packages data set of one window to the next, so what one window writes
// is checked through another. The second opens the packages window on a header the test has
// already loaded.
void registerPackagingWindows()
{
    RegisterStockWindows();
    RegisterSalesWindows();
}

class DeliveryNotePackagingWindowTest
    : public test::AreaWindowTest<DeliveryNotePackagingWindowTest, registerPackagingWindows> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("sales_note_packaging_windows"));
        test::writeCustomer(*s_db, test::FxMasterCustomer {});
        test::writeProduct(*s_db, test::FxProduct {});
    }

    void SetUp() override
    {
        test::AreaWindowTest<DeliveryNotePackagingWindowTest, registerPackagingWindows>::SetUp();
        test::FxMasterCompany company;
        // The manufacturer prefix comes back in the package code: the first test expects an EAN
        // starting with "1" followed by 8412345.
        company.parameters = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("NumeroEANFabricante=8412345")};
        test::writeCompany(*s_db, company);
        // Reloaded after the company row is written, so that the windows work with the parameters
        // above.
        ReloadCompanySettings(m_conn.get());
    }

    // Note `numero`: line 10000 of 4 packs of "Caja", 20000 of 2 of "KG".
    void writeNote(const QString &numero)
    {
        test::FxSalesHeader h;
        h.numero = numero;
        test::FxSalesLine first;
        first.linea = 10000;
        test::FxSalesLine second;
        second.linea = 20000;
        test::writeSalesDocument(*s_db, h, {first, second});
        // The document has to exist first: these calls then fill the pack columns of its lines,
        // found by line number.
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, numero, 10000,
            {{QStringLiteral("Envases"), 4}, {QStringLiteral("UnidadMedida"), QStringLiteral("Caja")}});
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, numero, 20000,
            {{QStringLiteral("Envases"), 2}, {QStringLiteral("UnidadMedida"), QStringLiteral("KG")},
                {QStringLiteral("CantPorEnvase"), 6}});
    }

    // Gives each row as "a|b" in the data set's own order, so one comparison covers values and
    // sorting; no rows give an empty list. It moves the cursor and leaves it on the first row,
    // which the calls that follow it rely on. Numbers come out with a decimal comma, as in
    // "10000|2,5".
    static QStringList rowsOf(TfwMemoryDataSet *rows, const char *a, const char *b)
    {
        QStringList out;
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->FieldByName(QString::fromLatin1(a))->AsString() + QLatin1Char('|')
                    + rows->FieldByName(QString::fromLatin1(b))->AsString();
        rows->First();
        return out;
    }
};

TEST_F(DeliveryNotePackagingWindowTest, AssignedPacksBecomeOnePackage)
{
    writeNote(QStringLiteral("E1"));
    auto *packages = open<TkvVE303>(QStringLiteral("TkvVE303"), QStringLiteral("E1"));
    // Opened with a number and no header, so the rules load a header of their own.
    EXPECT_FALSE(packages->Rules()->SharedHeader());
    EXPECT_EQ(packages->Rules()->Cab->Numero->AsString(), QStringLiteral("E1"));
    EXPECT_TRUE(packages->Rules()->Packages->IsEmpty());

    // The window gets the packages data set of the first one, so a confirmed package can be
    // checked there without reopening anything.
    auto *assign = open<TkvVE303CE>(QStringLiteral("TkvVE303CE"), QStringLiteral("E1"), packages->Rules()->Packages);
    TfwMemoryDataSet *rows = assign->Rows();
    // Larger packs first, nothing assigned yet.
    EXPECT_EQ(rowsOf(rows, "Linea", "CALEnvasesAsignados"),
        (QStringList {QStringLiteral("20000|0"), QStringLiteral("10000|0")}));

    // Nothing assigned: a warning, nothing written.
    assign->Confirm();
    EXPECT_TRUE(boxes.texts().contains(NoLineSelectedText()));
    EXPECT_TRUE(packages->Rules()->Packages->IsEmpty());

    // Selecting the first row assigns all its pending packs; more than
    // pending is refused; 0 unselects.
    assign->ToggleSelection();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("CALEnvasesAsignados"))->AsFloat(), 2);
    EXPECT_FALSE(assign->Assign(3));
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("No puede ser superior a los Envases pendientes")));
    // A refused amount leaves the earlier assignment as it was.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("CALEnvasesAsignados"))->AsFloat(), 2);
    // Amount and selection move together: 0 clears the mark, and a positive amount sets it again
    // without ToggleSelection.
    EXPECT_TRUE(assign->Assign(0));
    EXPECT_FALSE(assign->Selection()->CurrentRowSelected());
    EXPECT_TRUE(assign->Assign(2));
    EXPECT_TRUE(assign->Selection()->CurrentRowSelected());
    rows->Next();
    EXPECT_TRUE(assign->Assign(1.5));

    assign->Confirm();
    // The fully packed line leaves the list; the other stays with the rest.
    EXPECT_EQ(rowsOf(rows, "Linea", "CALEnvasesPendientes"), QStringList {QStringLiteral("10000|2,5")});
    TdcAlbaranesVentasEmbalajes *made = packages->Rules()->Packages;
    // Both assigned lines go into a single package, not one each.
    ASSERT_EQ(made->DataSet()->RecordCount(), 1);
    made->First();
    EXPECT_EQ(made->Pos->AsInteger(), 10000);
    EXPECT_TRUE(made->EAN->AsString().startsWith(QStringLiteral("18412345")));
    // The last digit of the code has to agree with the GS1 check digit computed from the others.
    EXPECT_TRUE(GS1CheckDigitMatches(made->EAN->AsString()));
    assign->CloseModule();
    test::settle();

    // The rest into a second package through its contents window and the
    // pick list.
    made->Append();
    // No position is typed: the new package gets the next step of 10000 after the first one.
    made->Post();
    EXPECT_EQ(made->Pos->AsInteger(), 20000);
    // A package is addressed by its note number and its position together.
    auto *contents = open<TkvVE303C>(QStringLiteral("TkvVE303C"), QVariantList {QStringLiteral("E1"), 20000}, made);
    EXPECT_TRUE(contents->Contents()->IsEmpty());
    auto *pick = open<TkvVE303L>(QStringLiteral("TkvVE303L"), QStringLiteral("E1"), contents->Contents());
    ASSERT_EQ(pick->Lines()->DataSet()->RecordCount(), 1);
    pick->ToggleSelection();
    // The choice is kept in a list of its own, so it can still be added after the pick window has
    // closed.
    const QList<TPackAssignment> chosen = pick->Chosen();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].Linea, 10000);
    EXPECT_EQ(chosen[0].Envases, 2.5);
    pick->CloseModule();
    test::settle();
    contents->AddChosen(chosen);
    EXPECT_EQ(contents->Contents()->DataSet()->RecordCount(), 1);
    EXPECT_EQ(contents->Contents()->Cantidad->AsFloat(), 2.5);
    QStringList panels;
    for (const QLabel *label : contents->TotalsBar()->findChildren<QLabel *>(QStringLiteral("PackTotal")))
        panels << label->text();
    // One panel for the unit in the package and one for the total. The whole text is compared,
    // padding spaces included.
    EXPECT_EQ(panels, (QStringList {QStringLiteral("Caja: 2,5"), QStringLiteral("TOTAL:   2,5          ")}));
    contents->CloseModule();
    packages->CloseModule();
}

TEST_F(DeliveryNotePackagingWindowTest, SharesTheCardsHeader)
{
    writeNote(QStringLiteral("E2"));
    auto *cab = TfwDataComponent::Create<TdcAlbaranesVentasCab>(nullptr, QString(), m_conn.get(), SessionContext());
    // The test owns the header and frees it at its end, after the window that uses it has been
    // closed.
    std::unique_ptr<TdcAlbaranesVentasCab> own(cab);
    ASSERT_TRUE(cab->SelectByPKInCompany(1, QStringLiteral("E2")));
    // The key deliberately differs from the header's number: the header has to win, so the window
    // shows E2 and not "OTRO".
    auto *packages = open<TkvVE303>(QStringLiteral("TkvVE303"), QStringLiteral("OTRO"), cab);
    EXPECT_TRUE(packages->Rules()->SharedHeader());
    // Compares pointers: the window works on the very same header object, not on a second one
    // loaded with the same note.
    EXPECT_EQ(packages->Rules()->Cab, cab);
    EXPECT_EQ(packages->Rules()->Cab->Numero->AsString(), QStringLiteral("E2"));
    packages->CloseModule();
    test::settle();
}

} // namespace
} // namespace talvo::sales
