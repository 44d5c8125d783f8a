// The customer report designer offscreen: the SQL test's placeholder
// errors, "Ejemplo SQL", the margin, the two-group limit, the field choice of
// a group and the names of new items; and the SQL error window.
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>

#include "customisation/modules/kvCustomerQueryLineReport.h"
#include "customisation/ui/CustomisationArea.h"
#include "customisation/ui/CustomisationWindowServices.h"
#include "customisation/ui/kvModCustomerQueryLineReportDesign.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwFormSQLError.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"
#include "tests/support/CustomerModuleBuilders.h"
#include "tests/support/FixtureTables.h"
#include "framework/util/fwServices.h"

#include <QLabel>

namespace talvo {
namespace {

using Design = TkvModuleCustomerQueryLineReportDesign;

// The fixture's tests prepare a report in memory, call dialog() to build a designer on it, drive
// the designer by its methods and rows, and then check both the widgets and the report. SQL text
// and margin reach the report through WriteBack(), while items added to a list are in the report
// at once. The field chooser is replaced by one that answers with m_choice and notes in m_offered
// what it was given. Answers to message boxes are queued in boxes before the call that asks for
// them.
class CustomerReportDesignTest : public test::AreaWindowTest<CustomerReportDesignTest, customisation::RegisterArea> {
protected:
    // Runs once for the suite, so the tests share this database and its single sales row.
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("customisation_design_ui"));
        test::createZoneSales(*s_db, {{.line = 1, .zone = "N", .customer = "C1", .product = "P1", .amount = "1"}});
    }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        m_report = std::make_unique<TkvCustomerQueryLineReport>();
        // Replace() hands back the service it displaces, which TearDown() puts back. The lambda
        // holds this, so it must not stay registered after the fixture is gone.
        m_previousChooser = CustomisationWindowServices::Replace(
            &TCustomisationWindowServices::customerReportFieldChooser,
            [this](const QStringList &available, QStringList &chosen) {
                m_offered = available;
                chosen = m_choice;
                // With m_choice left empty the chooser reports that nothing was chosen, so a test
                // has to fill it before ChooseFields().
                return !m_choice.isEmpty();
            },
            "test");
    }
    void TearDown() override
    {
        // The dialog works on a raw pointer to the report, so it has to go before the report does.
        m_dialog.reset();
        CustomisationWindowServices::Replace(
            &TCustomisationWindowServices::customerReportFieldChooser, m_previousChooser, "test");
        m_report.reset();
        AreaWindowTest::TearDown();
    }
    // Builds a new designer on m_report and loads it. The report's SQL must be set before the
    // call, because LoadReport() reads it; a second call destroys the earlier dialog and leaves
    // pointers to it dangling.
    Design *dialog()
    {
        m_dialog = std::make_unique<Design>(nullptr, m_report.get());
        m_dialog->LoadReport();
        return m_dialog.get();
    }
    // Declared before m_dialog, so that member destruction, which runs in reverse order, also ends
    // the dialog first.
    std::unique_ptr<TkvCustomerQueryLineReport> m_report;
    std::unique_ptr<Design> m_dialog;
    decltype(TCustomisationWindowServices::customerReportFieldChooser) m_previousChooser;
    QStringList m_choice;
    QStringList m_offered;
};

TEST_F(CustomerReportDesignTest, TestStopsOnAMissingOptionWithItsPlaceholderSelected)
{
    m_report->SQL = test::reportSqlWithClienteOption().split(u'\n');
    Design *d = dialog();
    try {
        d->Test();
        // FAIL() returns from the test and throws nothing, so the handler below cannot swallow it.
        // An exception of another type would leave the test and be reported by googletest.
        FAIL() << "tested";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Debe crear la opción: {Cliente}"));
    }
    // The selection takes in the braces, so the user can type straight over the whole placeholder.
    EXPECT_EQ(d->SqlEdit()->textCursor().selectedText(), QStringLiteral("{Cliente}"));

    // With the option, the test runs and says so.
    TkvCustomerQueryReportOption *o = m_report->Options()->Add();
    // The option's name is the placeholder without its braces. It goes straight into the report,
    // and the next Test() finds it without another LoadReport().
    o->Name = QStringLiteral("Cliente");
    boxes.answer(TfwScriptedMessages::enter());
    d->Test();
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Test Correcto"));
}

TEST_F(CustomerReportDesignTest, TestStopsOnAStrayClosingBrace)
{
    m_report->SQL = QStringList {test::reportSqlWithStrayBrace()};
    Design *d = dialog();
    try {
        d->Test();
        FAIL() << "tested";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Error en definición de opciones o variables. Se ha encontrado un \"}\" sin \"{\""));
    }
}

TEST_F(CustomerReportDesignTest, ASqlErrorGoesToTheSqlErrorWindow)
{
    // PostgreSQL folds unquoted names to lower case, so its message speaks of tablaquenoexiste
    // while the SQL handed to the window keeps the capitals typed here.
    m_report->SQL = QStringList {QStringLiteral("SELECT Zona FROM TablaQueNoExiste")};
    QString message, sql;
    // The lambda writes to locals of this test, so the earlier service is put back as soon as
    // Test() returns.
    const auto previous = ReplaceService(
        &TfwServices::sqlErrorShower,
        [&](const QString &m, const QString &s) {
            message = m;
            sql = s;
        },
        "sqlErrorShower");
    dialog()->Test();
    ReplaceService(&TfwServices::sqlErrorShower, previous, "sqlErrorShower");
    // The designer's own SQL: the server's words say what is wrong with it.
    EXPECT_TRUE(message.contains(QStringLiteral("tablaquenoexiste"))) << message.toStdString();
    EXPECT_EQ(sql, QStringLiteral("SELECT Zona FROM TablaQueNoExiste"));
}

TEST_F(CustomerReportDesignTest, ExampleSqlAnsweredYesLeavesTheTwelveLines)
{
    m_report->SQL = QStringList {QStringLiteral("anything")};
    Design *d = dialog();
    EXPECT_FALSE(d->ExampleButton()->isEnabled());
    boxes.answer(TfwScriptedMessages::enter());
    // Called directly, since the button is disabled while there is SQL; this reaches the question
    // asked before existing text is replaced.
    d->ExampleSql();
    EXPECT_EQ(boxes.texts().first(), QStringLiteral("¿Desea sustituir la sentencia SQL actual por una de ejemplo?"));
    // The example sits in the editor until WriteBack() copies it to the report.
    d->WriteBack();
    EXPECT_EQ(m_report->SQL, ExampleCustomerReportSql());
    EXPECT_EQ(m_report->SQL.size(), 12);
}

// A margin of 15 in the editor is stored as -1 and other values as they are: 16 stays 16, and
// setting 15 again gives -1. A report can therefore not tell a typed 15 from the default.
TEST_F(CustomerReportDesignTest, MarginFifteenStandsForTheDefault)
{
    Design *d = dialog();
    EXPECT_EQ(d->MarginEdit()->value(), 15);
    d->MarginEdit()->setValue(16);
    d->WriteBack();
    EXPECT_EQ(m_report->MarginLeft, 16);
    d->LoadReport();
    EXPECT_EQ(d->MarginEdit()->value(), 16);
    d->MarginEdit()->setValue(15);
    d->WriteBack();
    EXPECT_EQ(m_report->MarginLeft, -1);
}

TEST_F(CustomerReportDesignTest, AThirdGroupIsRefused)
{
    Design *d = dialog();
    d->Add(Design::tbGroups);
    d->Add(Design::tbGroups);
    try {
        d->Add(Design::tbGroups);
        FAIL() << "added";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Solo se permiten dos grupos"));
    }
    // The refusal comes before anything is made: neither the report nor the list on screen has
    // gained a third entry.
    EXPECT_EQ(m_report->Groups()->Count(), 2);
    EXPECT_EQ(d->List(Design::tbGroups)->count(), 2);
}

TEST_F(CustomerReportDesignTest, ChoosingAGroupsFieldsFillsTheShownFields)
{
    // The fields offered come from the columns of this query, so the SQL has to be there before
    // the dialog loads.
    m_report->SQL = test::zoneSalesReportSql();
    Design *d = dialog();
    m_choice = QStringList {QStringLiteral("zona"), QStringLiteral("cliente")};
    // Index 0 is asked for while the report has no group yet, which makes ChooseFields() create
    // it.
    d->ChooseFields(0);
    ASSERT_EQ(m_report->Groups()->Count(), 1) << "a group is made first";
    // The names come in the lower case the server gives them.
    EXPECT_EQ(m_offered, (QStringList {"zona", "cliente", "producto", "linea", "importe"}));
    EXPECT_EQ(m_report->Groups()->Items(0)->FieldNames, m_choice);
    EXPECT_EQ(m_report->Groups()->Items(0)->FieldNamesShow, m_choice);
    // The row joins the names with semicolons: zona and cliente read "zona;cliente". No
    // WriteBack() is needed for the report to have them.
    EXPECT_EQ(d->Row(Design::tbGroups, QStringLiteral("CamposMostrar"))->GetEditText(), QStringLiteral("zona;cliente"));
    EXPECT_EQ(d->List(Design::tbGroups)->item(0)->text(), QStringLiteral("zona;cliente"));
}

TEST_F(CustomerReportDesignTest, NewItemsTakeTheirNamesAndAFieldNamesTheColumn)
{
    Design *d = dialog();
    d->Add(Design::tbColumns);
    d->Add(Design::tbFilters);
    d->Add(Design::tbOptions);
    d->Add(Design::tbDrillDown);
    EXPECT_EQ(m_report->Columns()->Items(0)->FieldName, QStringLiteral("Columna1"));
    EXPECT_EQ(d->List(Design::tbColumns)->item(0)->text(), QStringLiteral("Columna1"));
    EXPECT_EQ(m_report->Filters()->Items(0)->DisplayLabel, QStringLiteral("Filtro1"));
    EXPECT_EQ(m_report->Options()->Items(0)->DisplayLabel, QStringLiteral("Opción1"));
    EXPECT_TRUE(m_report->Options()->Items(0)->Required);
    EXPECT_EQ(m_report->DrillDown()->Items(0)->Title, QStringLiteral("DrillDown1"));
    // A caption of its own is typed first, to show that the later change of field overwrites it.
    d->Row(Design::tbColumns, QStringLiteral("NombreMostrar"))->SetText(QStringLiteral("Otro"));
    d->Row(Design::tbColumns, QStringLiteral("Campo"))->SetText(QStringLiteral("zona"));
    EXPECT_EQ(d->Row(Design::tbColumns, QStringLiteral("NombreMostrar"))->GetEditText(), QStringLiteral("zona"));
    d->WriteBack();
    EXPECT_EQ(m_report->Columns()->Items(0)->FieldName, QStringLiteral("zona"));
    EXPECT_EQ(m_report->Columns()->Items(0)->Title()->Caption, QStringLiteral("zona"));
}

TEST_F(CustomerReportDesignTest, TypingIntoAnEmptyListMakesTheItem)
{
    Design *d = dialog();
    d->Row(Design::tbOptions, QStringLiteral("NombreOpcion"))->SetText(QStringLiteral("Cliente"));
    // Stops here if no option was made, because the next lines read item 0.
    ASSERT_EQ(m_report->Options()->Count(), 1);
    EXPECT_EQ(m_report->Options()->Items(0)->Name, QStringLiteral("Cliente"));
    // The label was never typed; it follows the name.
    EXPECT_EQ(m_report->Options()->Items(0)->DisplayLabel, QStringLiteral("Cliente"));
}

TEST(CustomerReportSqlErrorWindow, BoldMessageOverReadOnlySql)
{
    TkvFormSQLError window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("SQL Error"));
    EXPECT_TRUE(window.MessageLabel()->font().bold());
    EXPECT_TRUE(window.MessageLabel()->wordWrap());
    EXPECT_TRUE(window.SqlText()->isReadOnly());
    EXPECT_EQ(window.SqlText()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(window.SqlText()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(window.SqlText()->palette().color(QPalette::Base), QColor(255, 244, 244));
    // Shown first, as otherwise the check after Escape would pass on a window that was never
    // visible.
    window.show();
    test::pressKey(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace talvo
