/*
 * Runs the format picker as a modal window on a test database and checks the list it shows and the
 * result it leaves for its caller. The suite inserts the formats once, and the test creates the
 * window by its class name. ShowModuleModal blocks until the window ends, so a timer queued
 * beforehand plays the user from inside the modal loop: it reads the rows, moves to one and
 * selects it. The link then holds the chosen code.
 */
#include "reports/ui/kvGN097C.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "reports/dmFormatosDocumentos.h"
#include "reports/ui/ReportPreviewWindows.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"

using namespace talvo;
using talvo::test::settle;

namespace {

class FormatPickerTest : public ::talvo::test::FormsDatabaseTest<FormatPickerTest> {
protected:
    static void SetUpTestSuite()
    {
        talvo::reports::RegisterReportPreviewWindows();
        OpenDatabase(QStringLiteral("reports_formatpicker"));
        // The codes are inserted out of alphabetical order, so the sorted list expected later
        // cannot come from the order of insertion.
        s_db->exec(QStringLiteral("INSERT INTO FormatosDocumentosCab (Codigo, Descripcion) VALUES "
                                  "('TIENDA', 'Tienda'), ('ALMACEN', 'Almacén'), ('OFICINA', 'Oficina')"));
    }
    void SetUp() override
    {
        talvo::test::PointSessionAt(*s_db);
        OpenMainWindow(QSize(900, 600));
        // A user of a group without rights: the picker only lists codes.
        CurrentUserRights().groupName = QStringLiteral("TIENDA");
    }
    void TearDown() override
    {
        settle();
        CloseMainWindow();
    }
};

} // namespace

TEST_F(FormatPickerTest, ListsTheFormatsByCodeAndReturnsThePickedCode)
{
    QPointer<TfwModuleForm> form = CreateModule(QStringLiteral("TkvGN097C"));
    ASSERT_TRUE(form);
    auto *picker = qobject_cast<TkvGN097C *>(form.data());
    ASSERT_NE(picker, nullptr);
    // The format code's button of the formats component opens this picker.
    EXPECT_EQ(picker->Formats()->Codigo->GetAnnex()->EditModule, QStringLiteral("TkvGN097C"));

    QStringList codes;
    bool readOnly = false;
    // Context object of the timer: being declared after the variables the lambda writes to, it is
    // destroyed before them, and Qt then drops a call still pending.
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        readOnly = picker->Grid() && picker->Grid()->ReadOnly();
        dataset::DataSet *rows = picker->Formats()->DataSet();
        for (rows->First(); !rows->Eof(); rows->Next())
            codes << rows->FieldByName(QStringLiteral("Codigo"))->AsString();
        // Reading left the cursor at the end. First and Next put it on the second row, OFICINA,
        // which is the code expected as the result.
        rows->First();
        rows->Next();
        picker->SelectRow();
    });
    EXPECT_EQ(form->ShowModuleModal(), int(mrOk));
    EXPECT_EQ(form->ModuleCaption(), QStringLiteral("Fomatos"));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(codes, (QStringList {"ALMACEN", "OFICINA", "TIENDA"}));
    EXPECT_EQ(form->Link()->ResultKind(), QStringLiteral("PK"));
    EXPECT_EQ(form->Link()->ResultValue.toString(), QStringLiteral("OFICINA"));
    form->Free();
}
