/*
 * Drives an explorer form through its button, numbered commands, key events and direct calls, and
 * checks what reaches the result table, the grid and the parameter panel. A small subclass plays
 * the explorer: its BuildTree appends fixed lines to the result table and counts its runs, while
 * Find and OpenDetail only record that they were called. The tests create the form by its
 * registered name, fill in the customer where an exploration needs one, and free the form
 * themselves. Registration and the database are set up once for the suite; the main window is
 * opened and closed around each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModuleNavigate.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/core/Currency.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"

using namespace talvo;
using talvo::test::settle;

namespace {

// An explorer of one customer: the first exploration gives three lines,
// every later one two; an empty customer is refused as the program's
// explorers refuse it.
class TkvFxExplorar : public TfwModuleNavigateForm {
public:
    using TfwModuleNavigateForm::TfwModuleNavigateForm;
    // Raised only after the customer check has passed, so a refused exploration leaves it
    // unchanged. BuildTree also reads it to decide whether to add the third line.
    int explorations = 0;
    int finds = 0;
    // The Codigo of the current line at each OpenDetail call, in call order.
    QList<int> opened;

protected:
    void mfOnCreate() override
    {
        DataSheet()->AddNode(QStringLiteral("Filtros"), QStringLiteral("Filtros"), ntString);
        DataSheet()->AddNode(QStringLiteral("Cliente"), QStringLiteral("Cliente"), ntString);
    }
    void BuildTree() override
    {
        // The text is trimmed, so "  " is refused like an empty customer. The stop comes before
        // the counter and the first line, so a refused run appends nothing.
        if (DataSheet()->NodeByName(QStringLiteral("Cliente"))->GetValue().toString().trimmed().isEmpty())
            RaiseStop(QStringLiteral("Debe rellenar al menos uno de los Filtros"));
        ++explorations;
        add(10, QStringLiteral(" VENTAS"));
        add(11, QStringLiteral("     Pedidos pendientes"), 3, Currency::parse(QStringLiteral("120.5")));
        if (explorations == 1)
            add(-1, QStringLiteral(" "));
    }
    // Takes whichever record the result table stands on, so a test must position the table before
    // it triggers this.
    void OpenDetail() override { opened << ResultTable()->FieldByName(QStringLiteral("Codigo"))->AsInteger(); }
    void Find() override { ++finds; }

private:
    // Appends and posts one line. Count and amount fall back to zero, as for the heading with code
    // 10; Unidades, Fecha and Libre are not set here.
    void add(int code, const QString &caption, qint64 count = 0, Currency amount = Currency())
    {
        ResultTable()->Append();
        ResultTable()->FieldByName(QStringLiteral("Codigo"))->setAsInteger(code);
        ResultTable()->FieldByName(QStringLiteral("Descripcion"))->setAsString(caption);
        ResultTable()->FieldByName(QStringLiteral("Registros"))->setAsLargeInt(count);
        ResultTable()->FieldByName(QStringLiteral("Importe"))->setAsCurrency(amount);
        ResultTable()->Post();
    }
};

class ModuleNavigateTest : public test::FormsDatabaseTest<ModuleNavigateTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvFxExplorar>(QStringLiteral("TkvFxExplorar"));
        OpenDatabase(QStringLiteral("fwforms_navigate"));
    }
    void SetUp() override
    {
        OpenMainWindow(QSize(900, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
    }
    void TearDown() override
    {
        settle();
        CloseMainWindow();
    }
    // The cast is unchecked and relies on the name having been registered for exactly this class.
    // The caller has to Free the form.
    TkvFxExplorar *open()
    {
        auto *form = static_cast<TkvFxExplorar *>(CreateModule(QStringLiteral("TkvFxExplorar")));
        form->ShowModule();
        settle();
        return form;
    }
    static void setCustomer(TkvFxExplorar *form, const QString &text)
    {
        form->DataSheet()->NodeByName(QStringLiteral("Cliente"))->SetValue(text);
    }
    // Walks the real table rather than a copy, so it leaves it at the end; a test that reads a
    // field afterwards has to call First again.
    static QStringList captions(TkvFxExplorar *form)
    {
        QStringList out;
        dataset::DataSet *ds = form->ResultTable();
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName(QStringLiteral("Descripcion"))->AsString();
        return out;
    }
};

} // namespace

TEST_F(ModuleNavigateTest, ResultTableHasTheSummaryFieldsInOrder)
{
    QPointer<TkvFxExplorar> form = open();
    // A width of -1 marks a column whose width is not compared.
    const struct {
        const char *name;
        dataset::FieldType type;
        const char *label;
        const char *format;
        int width;
        bool visible;
    } expected[] = {
        {"Codigo", dataset::FieldType::Smallint, "Código", "", -1, false},
        {"Descripcion", dataset::FieldType::String, "Tipo", "", 30, true},
        {"Registros", dataset::FieldType::Largeint, "Nº Registros", "#,##0;; ", 8, true},
        {"Unidades", dataset::FieldType::Currency, "Unidades", "#,##0.####;; ", 10, false},
        {"Importe", dataset::FieldType::Currency, "Importe", "#,##0.00##;; ", 15, true},
        {"Fecha", dataset::FieldType::DateTime, "Última Fecha", "", 12, true},
        {"Libre", dataset::FieldType::Largeint, "Libre", "", -1, false},
    };
    TfwMemoryDataSet *table = form->ResultTable();
    // These two are assertions because the loop below indexes seven fields and could not go on
    // without them.
    ASSERT_TRUE(table->Active());
    ASSERT_EQ(table->Fields().size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(expected[i].name);
        dataset::Field *f = table->Fields().at(i);
        EXPECT_EQ(f->FieldName(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(f->DataType(), expected[i].type);
        EXPECT_EQ(f->DisplayLabel(), QString::fromUtf8(expected[i].label));
        EXPECT_EQ(f->DisplayFormat(), QString::fromUtf8(expected[i].format));
        if (expected[i].width > 0) {
            EXPECT_EQ(f->DisplayWidth(), expected[i].width);
        }
        EXPECT_EQ(f->Visible(), expected[i].visible);
    }
    EXPECT_EQ(table->FieldByName(QStringLiteral("Descripcion"))->Size(), 40);
    EXPECT_TRUE(table->FieldByName(QStringLiteral("Codigo"))->Required());
    EXPECT_EQ(table->FieldByName(QStringLiteral("Fecha"))->Alignment(), dataset::Alignment::Center);
    EXPECT_FALSE(form->Grid()->isVisible()) << "hidden until a result is bound";
    EXPECT_TRUE(form->Grid()->ReadOnly());
    EXPECT_FALSE(form->Grid()->TitleSort);
    EXPECT_EQ(form->SizeMode, 2);
    form->Free();
}

TEST_F(ModuleNavigateTest, EveryExplorationStartsFromAnEmptyTable)
{
    QPointer<TkvFxExplorar> form = open();
    setCustomer(form, QStringLiteral("430001"));
    form->ExecuteButton()->click();
    EXPECT_EQ(captions(form), (QStringList {" VENTAS", "     Pedidos pendientes", " "}));
    EXPECT_TRUE(form->Grid()->isVisible());
    EXPECT_TRUE(form->Grid()->hasFocus());

    // Command 4 explores like the button. The second run is the shorter one, so lines left over
    // from the first would show up as extra captions.
    form->ExecuteCommand(4);
    EXPECT_EQ(captions(form), (QStringList {" VENTAS", "     Pedidos pendientes"}));
    EXPECT_EQ(form->explorations, 2);
    form->ResultTable()->First();
    // The first line is the heading, added without an amount, so zero is expected here and not the
    // 120.5 of the line below it.
    EXPECT_EQ(form->ResultTable()->FieldByName(QStringLiteral("Importe"))->AsCurrency(), Currency());
    form->Free();
}

TEST_F(ModuleNavigateTest, AStopInBuildTreeLeavesTheTableEmptyAndTheCursorRestored)
{
    QPointer<TkvFxExplorar> form = open();
    setCustomer(form, QStringLiteral("430001"));
    // Fills the table first; otherwise the record count of 0 after the stop would prove nothing
    // about clearing.
    form->Explore();
    setCustomer(form, QStringLiteral("  "));
    try {
        // Called directly, Explore lets the stop reach its caller; started from the button, the
        // same stop ends as a message box.
        form->Explore();
        FAIL() << "no stop";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Debe rellenar al menos uno de los Filtros"));
    }
    EXPECT_EQ(form->ResultTable()->RecordCount(), 0);
    EXPECT_TRUE(IsDefaultCursor());
    form->Free();
}

TEST_F(ModuleNavigateTest, EnterExploresFromTheSheetAndOpensTheLineFromTheGrid)
{
    QPointer<TkvFxExplorar> form = open();
    setCustomer(form, QStringLiteral("430001"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(form->DataSheet(), &enter);
    EXPECT_EQ(form->explorations, 1);

    // First and Next put the table on its second line, so Enter must open code 11 and not the
    // heading's 10.
    form->ResultTable()->First();
    form->ResultTable()->Next();
    QKeyEvent enterGrid(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(form->Grid(), &enterGrid);
    EXPECT_EQ(form->opened, (QList<int> {11}));
    form->Free();
}

TEST_F(ModuleNavigateTest, FindCommandRunsTheInheritedFindOnce)
{
    QPointer<TkvFxExplorar> form = open();
    // No customer is set: command 3 must reach Find without passing through BuildTree.
    form->ExecuteCommand(3);
    EXPECT_EQ(form->finds, 1);
    EXPECT_EQ(form->explorations, 0);
    form->Free();
}

TEST_F(ModuleNavigateTest, ParameterPanelHeightAndCaptionWidthComeBackOnReopening)
{
    QPointer<TkvFxExplorar> form = open();
    EXPECT_EQ(form->ParameterPanel()->height(), 75) << "the designed height";
    QList<int> sizes = form->Splitter()->sizes();
    // Moves the divider but keeps the total: the panel gets 120 and the other pane gets what
    // remains of both sizes.
    form->Splitter()->setSizes({120, sizes[0] + sizes[1] - 120});
    form->DataSheet()->SetCaptionWidth(170);
    settle();
    // Checked before the form goes, so that a height the splitter did not accept is not mistaken
    // for one that was not restored.
    ASSERT_EQ(form->ParameterPanel()->height(), 120);
    form->Free();
    settle();

    form = open();
    EXPECT_EQ(form->ParameterPanel()->height(), 120);
    EXPECT_EQ(form->DataSheet()->CaptionWidth(), 170);
    form->Free();
}

TEST_F(ModuleNavigateTest, TheExploreButtonShowsTheStopMessageOfTheSubclass)
{
    // Must exist before the click, since it is what records the message box the button raises.
    TfwScriptedMessages boxes;
    QPointer<TkvFxExplorar> form = open();
    setCustomer(form, QString());
    form->ExecuteButton()->click();
    EXPECT_EQ(boxes.texts(), (QStringList {"Debe rellenar al menos uno de los Filtros"}));
    EXPECT_EQ(form->ResultTable()->RecordCount(), 0);
    EXPECT_TRUE(IsDefaultCursor());
    form->Free();
}
