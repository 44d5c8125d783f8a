// The table customisations offscreen: a new field goes after the last one,
// a change of a field restamps its table's row, and the list asks for the
// "ADMIN" group.
#include <QAction>
#include <QMenu>
#include <QPointer>

#include "customisation/modules/dmCustomerDC.h"
#include "customisation/ui/CustomisationArea.h"
#include "customisation/ui/kvGN062.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/CustomerModuleBuilders.h"

namespace talvo {
namespace {

// Opens the list of customised tables and, beside it, the fields window built on the same Tables()
// data module, then edits through the data sets and reads the rows back with the test helpers. The
// fields window works on whichever table is current in the list, so a test has to Locate the table
// before opening it. SetUp fixes the user id, the rights and a catalogue lookup that accepts every
// code; setRights switches between the "ADMIN" group and an ordinary one.
class TableCustomisationTest : public test::AreaWindowTest<TableCustomisationTest, customisation::RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customisation_tables_ui")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        test::clearCustomerModules(*s_db);
        setRights(true);
        // This id comes back in the stamp of a changed table, "recent|5".
        CurrentUserId = 5;
        // Every group here may open the list from the menu.
        SetModuleCatalogueLookup([](const QString &code) -> std::optional<TfwCatalogueEntry> {
            return TfwCatalogueEntry {code, code, true};
        });
    }
    void TearDown() override
    {
        // The lookup is installed by a free function and not held by the fixture, so it is taken
        // out here or it would outlive the test.
        SetModuleCatalogueLookup(nullptr);
        AreaWindowTest::TearDown();
    }
    // The group name and the session's isAdmin flag change together, while the design right and
    // the restricted area stay granted. What differs between the two users is thus the group
    // alone. The session rights are fetched, altered and set back.
    static void setRights(bool admin)
    {
        CurrentUserRights().mayDesign = true;
        CurrentUserRights().groupName = admin ? QStringLiteral("ADMIN") : QStringLiteral("OFICINA");
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = true;
        rights.isAdmin = admin;
        State().SetUserRights(rights);
    }
    // The fields window of the list's current table, shown beside it.
    TkvGN062F *openFields(TkvGN062 *list)
    {
        QPointer<TkvGN062F> fields;
        CreateModuleOfClass<TkvGN062F>(QStringLiteral("TkvGN062F"), fields, list->Tables());
        fields->ShowModule();
        test::settle();
        return fields;
    }
};

TEST_F(TableCustomisationTest, ANewFieldGoesAfterTheLastAndRestampsTheTable)
{
    // The gap before 5 tells the two ways of numbering apart: one past the last position gives 6,
    // one past the count would give 4.
    test::writeCustomerTable(*s_db, QStringLiteral("Clientes"), {1, 2, 5});
    test::writeCustomerTable(*s_db, QStringLiteral("Proveedores"));
    auto *list = open<TkvGN062>(QStringLiteral("TkvGN062"));
    EXPECT_EQ(list->ModuleCaption(), QStringLiteral("Personalización Tablas"));
    ASSERT_TRUE(list->Tables()->DataSet()->Locate(QStringLiteral("TableName"), QStringLiteral("Clientes")));
    EXPECT_EQ(list->Tables()->CALCampos->AsString(), QStringLiteral("[Campos]"));
    EXPECT_EQ(list->Tables()->CALEventos->AsString(), QStringLiteral("[Eventos]"));

    TkvGN062F *fields = openFields(list);
    EXPECT_EQ(fields->ModuleCaption(), QStringLiteral("Clientes - Campos"));
    EXPECT_EQ(fields->Fields()->DataSet()->RecordCount(), 3);
    fields->Fields()->OpenAndAppend();
    // The position and the table name are already filled in by the append, before anything is
    // typed or posted.
    EXPECT_EQ(fields->Fields()->Pos->AsInteger(), 6);
    EXPECT_EQ(fields->Fields()->TableName->AsString(), QStringLiteral("Clientes"));
    fields->Fields()->FieldName->setAsString(QStringLiteral("Zona"));
    fields->Fields()->FieldType->setValue(0);
    fields->Fields()->DisplayLabel->setAsString(QStringLiteral("Zona"));
    fields->Fields()->Post();
    EXPECT_EQ(test::readCustomerFields(*s_db, QStringLiteral("Clientes")).last(), QStringLiteral("6|Zona|0|0"));
    // Posting the field stamps its own table with the present time and user 5; Proveedores keeps
    // the old stamp and user 0.
    EXPECT_EQ(test::readCustomerTableStamp(*s_db, QStringLiteral("Clientes")), QStringLiteral("recent|5"));
    EXPECT_EQ(test::readCustomerTableStamp(*s_db, QStringLiteral("Proveedores")), QStringLiteral("old|0"));
    // This window goes before the list moves on to another table, and the next one is opened
    // afresh on that table.
    fields->Free();

    // A table without fields starts at 1.
    ASSERT_TRUE(list->Tables()->DataSet()->Locate(QStringLiteral("TableName"), QStringLiteral("Proveedores")));
    TkvGN062F *empty = openFields(list);
    empty->Fields()->OpenAndAppend();
    EXPECT_EQ(empty->Fields()->Pos->AsInteger(), 1);
    // Drops the unfinished row, so the window is freed with no insert pending.
    empty->Fields()->Cancel();
    empty->Free();
}

TEST_F(TableCustomisationTest, ADesignerOutsideAdminGetsTheAdminText)
{
    test::writeCustomerTable(*s_db, QStringLiteral("Clientes"), {1});
    // Set before the list opens, so the window is built for the ordinary user too. That user still
    // sees all five entries; the group is checked when one is triggered.
    setRights(false);
    auto *list = open<TkvGN062>(QStringLiteral("TkvGN062"));
    QStringList items;
    for (QAction *a : list->TopMenu()->actions())
        if (!a->isSeparator())
            items << a->text();
    EXPECT_EQ(items,
        (QStringList {QStringLiteral("Nueva"), QStringLiteral("Campos"), QStringLiteral("Eventos"),
            QStringLiteral("Importar"), QStringLiteral("Exportar")}));
    const QString noAdmin = QStringLiteral("Solo los Usuarios del Grupo \"Admin\" pueden realizar esta acción");
    for (QAction *a : list->TopMenu()->actions()) {
        if (a->isSeparator())
            continue;
        // Emptied for each entry, so that the count of 1 below belongs to this entry alone.
        boxes.messages.clear();
        a->trigger();
        ASSERT_EQ(boxes.messages.size(), 1) << a->text().toStdString();
        EXPECT_EQ(boxes.messages[0].text, noAdmin) << a->text().toStdString();
    }
    // "Nueva" was among the entries triggered; had it got past the check, the data set would be
    // inserting.
    EXPECT_EQ(list->Tables()->State(), dataset::DataSetState::Browse) << "no new row started";
}

} // namespace
} // namespace talvo
