// Excursion sales walked from the menu of a new installation at 1280x800
// with the installation's excursion switch on: "TRAVIA" opens its five
// windows; a guide's report copied to the clipboard and "Importar" give the
// sales, their journal entries and the listing of the report. Started again
// on a database without the excursion tables, the program warns and goes on.
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QPushButton>

#include "framework/data/fwRegist.h"
#include "pos/ui/ExcursionWindows.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/support/ExcursionBuilders.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class ExcursionWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        TfwApplicationRegistry(InstallationKey()).WriteInteger(QStringLiteral("VerticalTravia"), 1);
        FreshProgramTest::SetUp();
    }
    // The guide and a tour at 10 % VAT, posting to accounts the company's
    // chart is given.
    void writeMasters()
    {
        addAccounts({"4300", "43000001", "477", "4770", "47700000", "705", "7050", "70500001", "70500002", "70500003"});
        test::writeGuide(m_db->Database(), {.centre = QString()});
        test::writeTour(m_db->Database(), {.priceAdult = QStringLiteral("30"), .priceChild = QStringLiteral("20")});
    }
    static QString report()
    {
        const QString day = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        return QStringLiteral("PEDRO\t\r\nZReprt\tZr.Date\tSale Tar.\tTur Tar.\tOnline Voc.\tExcursion\tHotel\tRoom\t"
                              "Market\tAdl\tChd\tInf\tCnclStatus\tPayment\tDiscount\tRefund\r\n"
                              "Z100\t%1\t%1\t%1\tV1\tSAFARI\tSOL\t1\tES\t2\t1\t0\t\t110,00\t\t\r\n\t\t\r\n")
            .arg(day);
    }
};

TEST_F(ExcursionWalkTest, MenuWindowsAndAReportImportedFromTheClipboard)
{
    const struct {
        const char *code, *caption;
    } windows[] {{"OD001", "Guides"}, {"OD002", "Tours"}, {"OD003", "Importar Ventas"}, {"OD004", "Informes Ventas"},
        {"OD005", "Borrar Ventas"}};
    for (const auto &w : windows) {
        SCOPED_TRACE(w.code);
        auto *window = fromMenu<TfwModuleForm>(QString::fromLatin1(w.code));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->ModuleCaption(), QString::fromUtf8(w.caption));
        shot(w.code);
        noErrors(w.code);
        close(window);
    }

    writeMasters();
    QApplication::clipboard()->setText(report());
    auto *import = fromMenu<pos::TkvEX003>(QStringLiteral("OD003"));
    ASSERT_NE(import, nullptr);
    ASSERT_TRUE(test::clickButton(import->btnStart()));
    test::settle();
    noErrors("importar");
    EXPECT_EQ(test::excursionSales(m_db->Database(),
                  QStringLiteral("ZReport, OnlineVoucher, Adult, Child, to_char(TotalSalesPriceAdult, 'FM990.00'), "
                                 "to_char(TotalSalesPriceChild, 'FM990.00')")),
        QStringList {QStringLiteral("Z100|V1|2|1|80.00|20.00")});
    const QStringList entries = test::excursionEntryTotals(m_db->Database());
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries.first().endsWith(QStringLiteral("|110.00|110.00"))) << entries.first().toStdString();
    EXPECT_NE(shownWindow<TfwModuleForm>(QStringLiteral("TkvEX004D")), nullptr);
    shot("OD003-listing");
}

TEST_F(ExcursionWalkTest, WithoutTheExcursionTablesTheProgramWarnsAndGoesOn)
{
    test::dropExcursionSchema(m_db->Database());
    m_db.reset();
    m_form.Shutdown();

    TfwScriptedMessages messages;
    ScriptedMainForm form;
    form.logins = {{QStringLiteral("Admin"), m_form.autoNewPassword}};
    form.FormCreate({});
    ASSERT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
    const QStringList warnings = messages.texts().filter(QStringLiteral("Error abriendo Base de Datos: TRAVIA."));
    ASSERT_EQ(warnings.size(), 1) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(
        warnings.first().startsWith(QStringLiteral("Error abriendo Base de Datos: TRAVIA.\r\n\r\nMensaje Error: ")));
    EXPECT_TRUE(State().CompanyOpen());
    form.Shutdown();
}

} // namespace
} // namespace talvo::endtoend
