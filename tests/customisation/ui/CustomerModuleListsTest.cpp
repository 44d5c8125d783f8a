// The lists of customer modules offscreen: automatic names, the name check,
// the menu each user's rights give, and an import over an existing module.
#include <QAction>
#include <QFile>
#include <QMenu>

#include "customisation/modules/kvCustomerModules.h"
#include "customisation/modules/kvCustomerModulesXML.h"
#include "customisation/ui/CustomisationArea.h"
#include "customisation/ui/kvGN060Base.h"
#include "customisation/ui/kvGN061.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/CustomerModuleBuilders.h"

namespace talvo {
namespace {

// Opens the lists of customer modules and works them as a user would, through their methods or
// their menu items, then compares fields, messages and stored rows. Reports are kind 0 and
// processes kind 1, and each list works on its own kind. Rights are set before a window is opened,
// and the menu is read from that window. Message boxes are scripted: answers are queued before the
// action that asks, and boxes.messages is emptied before an action whose messages are counted. The
// database is opened once for the suite, so SetUp clears the modules each time.
class CustomerModuleListsTest : public test::AreaWindowTest<CustomerModuleListsTest, customisation::RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customisation_lists_ui")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        test::clearCustomerModules(*s_db);
        // Full rights are the starting point; the rights test lowers them itself.
        setRights(true, true, true);
        // The group of every user here may open the two lists from the menu.
        SetModuleCatalogueLookup([](const QString &code) -> std::optional<TfwCatalogueEntry> {
            // Any code asked for gets an entry, with the code itself standing in for both texts.
            return TfwCatalogueEntry {code, code, true};
        });
    }
    void TearDown() override
    {
        // The lookup is set for the whole program, so it is taken out again before the base class
        // tears down.
        SetModuleCatalogueLookup(nullptr);
        AreaWindowTest::TearDown();
    }
    // The group name and the administrator flag are kept in two places and must agree. For
    // example, (true, true, false) gives design and restricted access to a user of OFICINA without
    // the flag.
    static void setRights(bool design, bool restricted, bool admin)
    {
        CurrentUserRights().mayDesign = design;
        CurrentUserRights().groupName = admin ? QStringLiteral("ADMIN") : QStringLiteral("OFICINA");
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = restricted;
        rights.isAdmin = admin;
        State().SetUserRights(rights);
    }
    static QStringList menuItems(TkvGN060Base *w)
    {
        QStringList items;
        // Separators have no caption to compare, and the "&" of the keyboard shortcut is removed
        // from a copy of the text, so the menu itself does not change.
        for (QAction *a : w->TopMenu()->actions())
            if (!a->isSeparator())
                items << a->text().remove(u'&');
        return items;
    }
    static void trigger(TkvGN060Base *w, const QString &caption)
    {
        // Matched by the caption the user reads, shortcut mark removed; the first match is
        // triggered and ends the search.
        for (QAction *a : w->TopMenu()->actions())
            if (a->text().remove(u'&') == caption) {
                a->trigger();
                return;
            }
        // Records a failure without stopping the test, so a check made afterwards may fail as
        // well.
        ADD_FAILURE() << "no item " << caption.toStdString();
    }
};

TEST_F(CustomerModuleListsTest, NewModulesTakeTheNextNameOfTheirKind)
{
    test::writeCustomerModule(*s_db, QStringLiteral("R0001"), 0, QStringLiteral("Uno"));
    // Leaves a gap after R0001: the next name must be R0008, one above the highest, and not R0002
    // or a name taken from the number of modules. P0003 has a series of its own and leads to
    // P0004.
    test::writeCustomerModule(*s_db, QStringLiteral("R0007"), 0, QStringLiteral("Siete"));
    test::writeCustomerModule(*s_db, QStringLiteral("P0003"), 1, QStringLiteral("Tres"));

    auto *reports = open<TkvGN060>(QStringLiteral("TkvGN060"));
    EXPECT_EQ(reports->ModuleCaption(), QStringLiteral("Informes Personalizados"));
    EXPECT_EQ(reports->TopMenu()->title(), QStringLiteral("Informe"));
    EXPECT_EQ(reports->Modules()->DataSet()->RecordCount(), 2) << "only the reports";
    reports->NewModule();
    EXPECT_EQ(reports->Modules()->Name->AsString(), QStringLiteral("R0008"));
    // Drops the unsaved row, so R0008 is never stored.
    reports->Modules()->Cancel();

    auto *processes = open<TkvGN061>(QStringLiteral("TkvGN061"));
    EXPECT_EQ(processes->ModuleCaption(), QStringLiteral("Procesos Personalizados"));
    EXPECT_EQ(processes->TopMenu()->title(), QStringLiteral("Proceso"));
    processes->NewModule();
    EXPECT_EQ(processes->Modules()->Name->AsString(), QStringLiteral("P0004"));
    // The kind is filled in by the list, not by the user.
    EXPECT_EQ(processes->Modules()->Type->AsInteger(), 1);
}

TEST_F(CustomerModuleListsTest, NamesMustBeIdentifiers)
{
    auto *w = open<TkvGN060>(QStringLiteral("TkvGN060"));
    const QString rule
        = QStringLiteral("El nombre debe estar compuesto de letras y/o números sin espacios ni simbolos");
    // Refused are an empty name, one that starts with a digit and one with a space; digits and an
    // underscore after the first letter are accepted.
    const struct {
        const char *name;
        bool accepted;
    } cases[] = {{"", false}, {"1Ventas", false}, {"Ventas 2024", false}, {"Ventas_2024", true}};
    for (const auto &c : cases) {
        w->NewModule();
        Tdc_CustomerModules *m = w->Modules();
        m->Name->setAsString(QString::fromLatin1(c.name));
        // Filled in so that the name is the only thing left to refuse.
        m->Description->setAsString(QStringLiteral("Ventas"));
        // Stays empty when SaveChanges does not throw, which is how acceptance is told from
        // refusal.
        QString refusal;
        try {
            w->SaveChanges();
        } catch (const MessageError &e) {
            refusal = e.message();
        }
        if (c.accepted) {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
            EXPECT_EQ(m->State(), dataset::DataSetState::Browse) << c.name;
            continue;
        }
        // The text wraps the rule in the field's caption and the value typed: for "1Ventas" it
        // ends in "(Nombre: 1Ventas)", for the empty name in "(Nombre: )".
        EXPECT_EQ(refusal,
            QStringLiteral("Nombre: ") + rule + QStringLiteral(" (Nombre: ") + QString::fromLatin1(c.name)
                + QStringLiteral(")"))
            << c.name;
        // A refused row stays in insert state with its values, so it can be corrected; the test
        // cancels it before the next NewModule.
        EXPECT_EQ(m->State(), dataset::DataSetState::Insert) << c.name;
        m->Cancel();
    }
    // Of the four attempts, one row exists, with kind 0 taken from the report list.
    EXPECT_EQ(test::readCustomerModules(*s_db), QStringList {QStringLiteral("Ventas_2024|0|Ventas")});
}

TEST_F(CustomerModuleListsTest, TheMenuAndTheMessagesFollowTheRights)
{
    const QStringList all = {QStringLiteral("Nuevo"), QStringLiteral("Ejecutar"), QStringLiteral("Configurar"),
        QStringLiteral("Importar"), QStringLiteral("Exportar")};
    const QString noRight = QStringLiteral("No tiene permisos para realizar esta acción.");
    const QString noAdmin = QStringLiteral("Solo los Usuarios del Grupo \"Admin\" pueden realizar esta acción");
    // The process has an empty body, so a permitted run shows no message and any box that appears
    // is a refusal.
    test::writeCustomerModule(*s_db, QStringLiteral("P0001"), 1, QStringLiteral("Cierre"),
        QStringLiteral(
            "object TkvCustomerProcess\r\n  SourceCode.Strings = (\r\n    'begin'\r\n    'end.')\r\nend\r\n"));

    // Design right without the restricted area: running only, and refused.
    setRights(true, false, true);
    {
        // Design right and the "Admin" group together do not make up for the missing restricted
        // access.
        auto *w = open<TkvGN060>(QStringLiteral("TkvGN060"));
        EXPECT_EQ(menuItems(w), QStringList {QStringLiteral("Ejecutar")});
        // Written after the window opened, hence the RefreshData. It has no object text, which the
        // import check at the end relies on.
        test::writeCustomerModule(*s_db, QStringLiteral("R0001"), 0, QStringLiteral("Ventas"));
        w->RefreshData();
        boxes.messages.clear();
        trigger(w, QStringLiteral("Ejecutar"));
        // The item is in the menu, so the refusal has to come when it is chosen.
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_EQ(boxes.messages[0].text, noRight);
        w->CloseModule();
    }
    // Both rights, not an administrator: processes run, but their design,
    // import and export ask for the "Admin" group.
    setRights(true, true, false);
    {
        auto *w = open<TkvGN061>(QStringLiteral("TkvGN061"));
        // The menu shows every item although three of them will be refused: it follows the two
        // rights, not the group.
        EXPECT_EQ(menuItems(w), all);
        for (const QString &item :
            {QStringLiteral("Configurar"), QStringLiteral("Importar"), QStringLiteral("Exportar")}) {
            boxes.messages.clear();
            trigger(w, item);
            ASSERT_EQ(boxes.messages.size(), 1) << item.toStdString();
            EXPECT_EQ(boxes.messages[0].text, noAdmin) << item.toStdString();
        }
        boxes.messages.clear();
        trigger(w, QStringLiteral("Ejecutar"));
        // No message means the process ran without a refusal; the texts are printed if there was
        // one.
        EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.texts().join(u'\n').toStdString();
        w->CloseModule();
    }
    // Neither right: nothing but running, refused.
    setRights(false, false, false);
    {
        auto *w = open<TkvGN061>(QStringLiteral("TkvGN061"));
        // The same menu as with the design right alone.
        EXPECT_EQ(menuItems(w), QStringList {QStringLiteral("Ejecutar")});
        boxes.messages.clear();
        trigger(w, QStringLiteral("Ejecutar"));
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_EQ(boxes.messages[0].text, noRight);
        w->CloseModule();
    }
    // Both rights in reports: every item; a report's SQL is designed and
    // imported by administrators only, its export and its run need neither.
    setRights(true, true, false);
    {
        auto *w = open<TkvGN060>(QStringLiteral("TkvGN060"));
        EXPECT_EQ(menuItems(w), all);
        const QString file = m_dir.filePath(QStringLiteral("R0001.xml"));
        boxes.messages.clear();
        // Queued before the trigger, because the export asks for its file while the item is
        // running.
        boxes.answer(TfwScriptedMessages::file(file));
        trigger(w, QStringLiteral("Exportar"));
        EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.texts().join(u'\n').toStdString();
        EXPECT_TRUE(QFile::exists(file));
        // Replaces the file just exported with one that holds an object, so that an import that
        // got through would change R0001 and be noticed.
        TkvCustomerModulesXML().WriteModule(file, 0, QStringLiteral("R0001"), QStringLiteral("Ventas"),
            QStringLiteral("object TkvCustomerQueryLineReportStore\r\nend\r\n"));
        for (const QString &item : {QStringLiteral("Configurar"), QStringLiteral("Importar")}) {
            boxes.messages.clear();
            boxes.answer(TfwScriptedMessages::file(file));
            trigger(w, item);
            ASSERT_EQ(boxes.messages.size(), 1) << item.toStdString();
            EXPECT_EQ(boxes.messages[0].text, noAdmin) << item.toStdString();
        }
        // R0001 was stored without an object, so still empty means the file was not taken in.
        EXPECT_EQ(test::readCustomerModuleObject(*s_db, QStringLiteral("R0001")), QString())
            << "the refused import wrote nothing";
        w->CloseModule();
    }
}

TEST_F(CustomerModuleListsTest, ReopeningReturnsToTheModuleLastCurrent)
{
    for (const char *name : {"R0001", "R0002", "R0003"})
        test::writeCustomerModule(*s_db, QString::fromLatin1(name), 0, QStringLiteral("Informe"));
    auto *w = open<TkvGN060>(QStringLiteral("TkvGN060"));
    // The middle row is chosen because a list that simply opened on its first or last row would
    // not pass.
    ASSERT_TRUE(w->Modules()->DataSet()->Locate(QStringLiteral("Name"), QStringLiteral("R0002")));
    // The place is remembered across the closing, so the close must succeed before the list is
    // opened again.
    ASSERT_TRUE(w->CloseModule());
    test::settle();
    auto *again = open<TkvGN060>(QStringLiteral("TkvGN060"));
    EXPECT_EQ(again->Modules()->Name->AsString(), QStringLiteral("R0002"));
}

TEST_F(CustomerModuleListsTest, ImportOverAnExistingNameAsksFirst)
{
    test::writeCustomerModule(
        *s_db, QStringLiteral("Ventas"), 0, QStringLiteral("Las de siempre"), QStringLiteral("objeto 1"));
    const QString file = m_dir.filePath(QStringLiteral("Ventas.xml"));
    // The file says kind 1 while the list below holds reports, kind 0, to show which of them
    // decides.
    TkvCustomerModulesXML().WriteModule(
        file, 1, QStringLiteral("Ventas"), QStringLiteral("Nuevas"), QStringLiteral("objeto 2"));

    auto *w = open<TkvGN060>(QStringLiteral("TkvGN060"));
    // The answers are used in order: the file dialog first, then No to the question about
    // overwriting.
    boxes.answer({TfwScriptedMessages::file(file), TfwScriptedMessages::result(mrNo)});
    w->ImportModule();
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text, QStringLiteral("¿Confirma que desea sobre escribir el Ventas?"));
    // After No, both the description and the object are as before.
    EXPECT_EQ(test::readCustomerModules(*s_db), QStringList {QStringLiteral("Ventas|0|Las de siempre")});
    EXPECT_EQ(test::readCustomerModuleObject(*s_db, QStringLiteral("Ventas")), QStringLiteral("objeto 1"));

    boxes.answer({TfwScriptedMessages::file(file), TfwScriptedMessages::result(mrYes)});
    w->ImportModule();
    // After Yes, the description and the object come from the file, while the kind stays 0.
    EXPECT_EQ(test::readCustomerModules(*s_db), QStringList {QStringLiteral("Ventas|0|Nuevas")})
        << "the list's kind, not the file's";
    EXPECT_EQ(test::readCustomerModuleObject(*s_db, QStringLiteral("Ventas")), QStringLiteral("objeto 2"));

    // A new name comes in as a new module of the list.
    const QString other = m_dir.filePath(QStringLiteral("Compras.xml"));
    TkvCustomerModulesXML().WriteModule(
        other, 0, QStringLiteral("Compras"), QStringLiteral("C"), QStringLiteral("objeto 3"));
    // Just the file is answered: Compras does not exist yet, so there is nothing to confirm.
    boxes.answer(TfwScriptedMessages::file(other));
    w->ImportModule();
    EXPECT_EQ(test::readCustomerModules(*s_db),
        (QStringList {QStringLiteral("Compras|0|C"), QStringLiteral("Ventas|0|Nuevas")}));
}

} // namespace
} // namespace talvo
