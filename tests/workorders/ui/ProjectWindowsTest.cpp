// The project windows offscreen: the card's menus and code action, its
// finished bar, the transfers reconciliation opened from the card with
// the project's filters; the explorer on a key, its lines' windows and the
// ledger's right; the products grid saving a new project before its first
// line and filling the product's unit and price; the links opening by
// kind (no program ever runs) and an attached file becoming a document.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QUrl>

#include "customers/CustomerExplorer.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwExecut.h"
#include "masterdata/dmProyectos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/ui/fwModLRep.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProjectBuilders.h"
#include "tests/support/WorkOrderCardBuilders.h"
#include "workorders/ProjectCard.h"
#include "workorders/ProjectLines.h"
#include "workorders/ui/WorkordersArea.h"
#include "workorders/ui/kvPY002.h"
#include "workorders/ui/kvPY006.h"
#include "workorders/ui/kvPY015.h"

namespace talvo::workorders {
namespace {

// What the shell would have opened or started, and the errors it showed.
class RecordedDesktop final : public TfwDesktop {
public:
    // Takes the place of the current desktop for as long as the object lives and keeps the
    // previous one to put back. Windows that open links meanwhile reach this recorder and nothing
    // is really started.
    RecordedDesktop() { m_previous = SetDesktop(this); }
    ~RecordedDesktop() override { SetDesktop(m_previous); }
    // A copy would restore the previous desktop when it ended, while the first recorder was still
    // meant to be in place.
    RecordedDesktop(const RecordedDesktop &) = delete;
    RecordedDesktop &operator=(const RecordedDesktop &) = delete;
    bool OpenUrl(const QUrl &url) override
    {
        // Answers true, so the caller goes on as if the address had been opened.
        calls << url.toString();
        return true;
    }
    bool StartDetached(const QString &program, const QStringList &) override
    {
        // The prefix keeps a started program apart from an opened address in the one list, so an
        // unexpected start shows up in the comparison. The arguments are not recorded.
        calls << QStringLiteral("run:") + program;
        return true;
    }
    void ShowError(const QString &text) override { errors << text; }
    QStringList calls;
    QStringList errors;

private:
    TfwDesktop *m_previous = nullptr;
};

// The item of a window's bar menu, by the menu's and the item's texts.
QAction *menuItem(TfwModuleForm *w, const QString &menu, const QString &item)
{
    // Surrounding blanks are ignored but the "&" of the shortcut is not, so callers write
    // "Acci&ones". Top items without a menu are passed over, and null means that no item matched.
    for (QAction *m : w->ModuleMenu()->actions())
        if (m->menu() && m->text().trimmed() == menu)
            for (QAction *a : m->menu()->actions())
                if (a->text().trimmed() == item)
                    return a;
    return nullptr;
}

// The bar's menus and top items after the framework's own, "-" for
// separators, "Menu:item" each.
QStringList barCommands(TfwModuleForm *w)
{
    QStringList out;
    for (QAction *m : w->ModuleMenu()->actions()) {
        // The two menus left out are matched by their full texts, shortcut mark included.
        if (m->text().trimmed() == u"&Módulo" || m->text().trimmed() == u"&Registro")
            continue;
        if (!m->menu()) {
            out << m->text().trimmed();
            continue;
        }
        // The item Ficha under the customer menu becomes "&Cliente:Ficha" and a separator there
        // "&Cliente:-". A top item without a menu, such as "Explorar", was added above with no
        // colon.
        for (QAction *a : m->menu()->actions())
            out << m->text().trimmed() + u':' + (a->isSeparator() ? QStringLiteral("-") : a->text().trimmed());
    }
    return out;
}

template<class W> W *shown(const QString &className)
{
    // Finds a window that another window's action opened, where the test has no pointer to it.
    // Top-level windows are searched first, then all widgets, and null is returned when neither
    // holds one of that type and class name.
    for (QWidget *widget : QApplication::topLevelWidgets() + QApplication::allWidgets())
        if (auto *w = qobject_cast<W *>(widget); w && w->ClassName().compare(className, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// Every test starts from the same customer, product and project. The tests rely on these values,
// so a change in SetUp() reaches several of them.
class ProjectWindowsTest : public test::AreaWindowTest<ProjectWindowsTest, RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("workorders_project_windows")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        test::clearProjects(*s_db);
        test::writeCustomer(*s_db, {.code = 7, .name = QStringLiteral("Obras Norte")});
        // The price 0.45 and the unit UD set after it are what the products grid is expected to
        // fill in when LADR is typed.
        test::writeProduct(*s_db,
            {.code = QStringLiteral("LADR"), .name = QStringLiteral("Ladrillo"), .salesPrice = QStringLiteral("0.45")});
        test::setProductBaseUnit(*s_db, QStringLiteral("LADR"), QStringLiteral("UD"));
        // State 2 is the finished project behind the card's "FINALIZADO" bar. The description
        // becomes the explorer's caption, and the warehouse becomes the second filter of the
        // reconciliation.
        test::writeProjectRow(*s_db,
            {.code = QStringLiteral("OB1"),
                .description = QStringLiteral("Reforma"),
                .customer = 7,
                .warehouse = QStringLiteral("ALM"),
                .state = 2});
    }
};

TEST_F(ProjectWindowsTest, TheCardsMenusCodeActionAndFinishedBar)
{
    auto *card = open<TkvPY002>(QStringLiteral("TkvPY002"), QStringLiteral("OB1"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Proyecto"));
    // The whole bar is compared in order, separators included, so an item added, moved or renamed
    // in the card has to be changed here too.
    EXPECT_EQ(barCommands(card),
        (QStringList {"&Proyecto:Productos", "&Proyecto:-", "&Proyecto:Archivos Vinculados", "&Proyecto:Vinculos",
            "&Proyecto:-", "&Proyecto:Facturas...", "&Proyecto:Albaranes...", "&Proyecto:-", "&Proyecto:Pedidos...",
            "&Proyecto:Presupuestos...", "&Proyecto:-", "&Proyecto:Cuadrar Traspasos...", "&Proyecto:-",
            "&Proyecto:CRM - Actividades ...", "&Cliente:Ficha", "&Cliente:-", QStringLiteral("&Cliente:Estadísticas"),
            "&Cliente:-", "&Cliente:Consumo", QStringLiteral("&Cliente:Histórico"), "Explorar", "Acci&ones:Nuevo",
            QStringLiteral("Acci&ones:Asignar Código Automático"), "Acci&ones:-", "Acci&ones:Facturar", "Acci&ones:-",
            "Acci&ones:Enviar EMail..."}));
    EXPECT_EQ(card->GetMessageBarText().trimmed(), QStringLiteral("FINALIZADO"));
    QAction *assign = menuItem(card, QStringLiteral("Acci&ones"), QStringLiteral("Asignar Código Automático"));
    ASSERT_NE(assign, nullptr);
    EXPECT_FALSE(assign->isEnabled()) << "only while inserting";
    // A new project takes its code at once: the counter already stands at 00001 while the record
    // is still unsaved. The finished bar goes as well, because it belongs to the project shown
    // before.
    card->AppendMainRecord();
    EXPECT_TRUE(assign->isEnabled());
    EXPECT_EQ(card->Projects()->Codigo->AsString(), QStringLiteral("00001"));
    EXPECT_EQ(card->GetMessageBarText().trimmed(), QString());
    EXPECT_EQ(test::workshopCounterLastUsed(*s_db, kProjectCounter, 0), QStringLiteral("00001"));
    // Cancelling undoes both effects: the action is disabled again and the counter goes back to
    // 00000, so the next new project can have 00001.
    card->Projects()->Cancel();
    EXPECT_FALSE(assign->isEnabled());
    EXPECT_EQ(test::workshopCounterLastUsed(*s_db, kProjectCounter, 0), QStringLiteral("00000"))
        << "the cancelled project's code is given back";
    card->CloseModule();
}

TEST_F(ProjectWindowsTest, AnUnknownCodeTypedOnASavedProjectIsWarned)
{
    auto *card = open<TkvPY002>(QStringLiteral("TkvPY002"), QStringLiteral("OB1"));
    ASSERT_NE(card, nullptr);
    // Drops whatever opening the card may have shown, so that the count of one below concerns the
    // typed code alone.
    boxes.messages.clear();
    card->Projects()->Edit();
    // On a saved project a typed code is looked up, not taken as a new name for it. ZZ does not
    // exist, so one warning appears, the edit ends and OB1 stays.
    card->Projects()->Codigo->setAsString(QStringLiteral("ZZ"));
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().text, QStringLiteral("Codigo Inexistente: ZZ"));
    EXPECT_EQ(card->Projects()->DataSet()->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(card->Projects()->Codigo->AsString(), QStringLiteral("OB1")) << "the edit is cancelled";
    card->CloseModule();
}

TEST_F(ProjectWindowsTest, TheReconciliationOpensFromTheCardWithTheProjectsFilters)
{
    auto *card = open<TkvPY002>(QStringLiteral("TkvPY002"), QStringLiteral("OB1"));
    ASSERT_NE(card, nullptr);
    QAction *transfers = menuItem(card, QStringLiteral("&Proyecto"), QStringLiteral("Cuadrar Traspasos..."));
    ASSERT_NE(transfers, nullptr);
    // The action returns no window, so the report it opens is looked up by its class name.
    transfers->trigger();
    auto *report = shown<TkvPY022>(QStringLiteral("TkvPY022"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->ModuleCaption(), QStringLiteral("Cuadre Traspasos"));
    QStringList filters;
    for (int i = 0; i < report->FieldFilters()->Count(); ++i) {
        const TfwFieldFilter *f = report->FieldFilters()->GetItem(i);
        filters << f->TableName + u'.' + f->FieldName + u'=' + f->Expression;
    }
    // Compared as a whole list, so exactly these two filters are expected, in this order: the
    // project's code and then the warehouse stored in the project's row.
    EXPECT_EQ(filters, (QStringList {"Movimientos.Proyecto=OB1", "Movimientos.Almacen=ALM"}));
    report->CloseModule();
    card->CloseModule();
}

// The line of `codigo` made current and Enter pressed on the grid.
void openLine(TkvPY015 *w, int codigo)
{
    TfwMemoryDataSet *t = w->ResultTable();
    // Leaves the table on the wanted line. When no line has the code the loop ends at Eof and the
    // check below fails; it leaves only this helper, and the calling test goes on.
    for (t->First(); !t->Eof(); t->Next())
        if (t->FieldByName(QStringLiteral("Codigo"))->AsInteger() == codigo)
            break;
    ASSERT_FALSE(t->Eof()) << "no line " << codigo;
    // Sent straight to the grid, so the result does not depend on which widget has the focus.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w->Grid(), &enter);
    test::settle();
}

TEST_F(ProjectWindowsTest, TheExplorerOnAKeyOpensEachLinesWindow)
{
    CurrentUserRights().groupName = QStringLiteral("VENTAS");
    // The catalogue is shared beyond this test: it is emptied and filled before the explorer opens
    // and emptied again at the end. The two entries' flags differ in the second one alone, which
    // is false for LDG531.
    ModuleCatalogue().Clear();
    ModuleCatalogue().Add(2, QStringLiteral("PY015"), QStringLiteral("Explorar"), false, true, true, true);
    ModuleCatalogue().Add(2, QStringLiteral("LDG531"), QStringLiteral("Extractos"), false, false, true, true);
    auto *explorer = open<TkvPY015>(QStringLiteral("TkvPY015"), QVariantList {QStringLiteral("OB1")});
    ASSERT_NE(explorer, nullptr);
    QStringList opened;
    // Replaces the opening of windows with a note of class and filters. A filter on the state with
    // the value >=Cerrada reads "Estado=>=Cerrada", the first "=" being the one added here.
    explorer->OpenDetailWith = [&opened](const customers::TCustomerExplorerDetail &d) {
        QStringList filters;
        for (const auto &f : d.Filters)
            filters << f.Table + u'.' + f.Field + u'=' + f.Value;
        opened << d.ClassName + u'|' + filters.join(u',');
    };
    TfwMemoryDataSet *table = explorer->ResultTable();
    ASSERT_TRUE(table && table->Active()) << "a key explores at once";
    EXPECT_EQ(explorer->ModuleCaption(), QStringLiteral("Reforma - "));
    // Five lines are entered but three windows are expected. The other two are titles, and Enter
    // on them must leave no entry.
    for (int codigo : {41, 94, 205, 10, 199})
        openLine(explorer, codigo);
    EXPECT_EQ(opened,
        (QStringList {"TkvVE301|AlbaranesVentasCab.Proyecto=OB1,AlbaranesVentasCab.Estado=<Facturado",
            "TkvOT001|OTOrdenCab.Proyecto=OB1,OTOrdenCab.Estado=>=Cerrada",
            "TkvPR002H|Movimientos.Proyecto=OB1,Movimientos.Origen=Venta"}))
        << "titles open nothing";
    boxes.messages.clear();
    opened.clear();
    openLine(explorer, 61);
    EXPECT_EQ(opened, QStringList()) << "the journal needs the account statement";
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().text, customers::CustomerExplorerLedgerRefusal());
    ModuleCatalogue().Clear();
    explorer->CloseModule();
}

TEST_F(ProjectWindowsTest, ExplorarOpensTheExplorerOnTheCardsProject)
{
    auto *card = open<TkvPY002>(QStringLiteral("TkvPY002"), QStringLiteral("OB1"));
    ASSERT_NE(card, nullptr);
    QAction *explore = nullptr;
    // menuItem() cannot find this one, because "Explorar" stands on the bar itself and has no
    // menu.
    for (QAction *a : card->ModuleMenu()->actions())
        if (!a->menu() && a->text().trimmed() == u"Explorar")
            explore = a;
    ASSERT_NE(explore, nullptr);
    explore->trigger();
    auto *explorer = shown<TkvPY015>(QStringLiteral("TkvPY015"));
    ASSERT_NE(explorer, nullptr);
    ASSERT_NE(explorer->ResultTable(), nullptr);
    EXPECT_TRUE(explorer->ResultTable()->Active()) << "explored at once";
    EXPECT_EQ(explorer->ModuleCaption(), QStringLiteral("Reforma - "));
    explorer->CloseModule();
    card->CloseModule();
}

TEST_F(ProjectWindowsTest, ANewProjectIsSavedBeforeItsFirstProduct)
{
    auto *card = open<TkvPY002>(QStringLiteral("TkvPY002"), QStringLiteral("OB1"));
    ASSERT_NE(card, nullptr);
    // From here until the first product the project exists only in the card, with a code but no
    // row in the database.
    card->AppendMainRecord();
    const QString code = card->Projects()->Codigo->AsString();
    card->Projects()->Descripcion->setAsString(QStringLiteral("Nave"));
    card->Projects()->Cliente->setAsInteger(7);
    // Hands over the card's own project object besides the code. The products window then works on
    // the same unsaved record and is able to save it, which the code alone would not allow.
    auto *products = open<TkvPY006>(QStringLiteral("TkvPY006"), code, card->Projects());
    ASSERT_NE(products, nullptr);
    EXPECT_TRUE(products->SharesProject());
    TdcProyectosProductos *rows = products->Rules()->Rows();
    // Starting a line is enough to save the project; the line itself has no product yet.
    rows->DataSet()->Append();
    EXPECT_FALSE(test::readProjectRow(*s_db, code).isEmpty()) << "the project is saved first";
    // Typing the product fills price, unit and name from the product's data, as the next three
    // checks show.
    rows->Producto->setAsString(QStringLiteral("LADR"));
    EXPECT_EQ(rows->Precio->AsCurrency(), Currency::parse(QStringLiteral("0.45")));
    EXPECT_EQ(rows->UnidadMedida->AsString(), QStringLiteral("UD"));
    EXPECT_EQ(rows->CALNombreProducto->AsString(), QStringLiteral("Ladrillo"));
    // The price filled in is only a proposal: the one typed over it is kept when the line is
    // posted, so 0.40 is stored and not 0.45.
    rows->Precio->setAsCurrency(Currency::parse(QStringLiteral("0.40")));
    rows->DataSet()->Post();
    EXPECT_EQ(test::readProjectProducts(*s_db, code), QStringList {QStringLiteral("LADR|UD|0.40")});
    products->CloseModule();
    card->CloseModule();
}

TEST_F(ProjectWindowsTest, LinksOpenByKindAndNoProgramRuns)
{
    const QString script = m_dir.filePath(QStringLiteral("lanzar.desktop"));
    {
        // The inner block closes the file, and so writes it out, before any link to it is opened.
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nExec=touch hecho\n");
    }
    const QString program = m_dir.filePath(QStringLiteral("programa"));
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ntouch hecho\n");
        // Marks the file as executable by its owner, so the link points at something the system
        // could really run.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // Type 1 is a file, 2 a mail address and 3 a web address. For each link the exact calls are
    // expected, and refused tells whether an error must be shown; a refused link makes no call.
    const struct {
        const char *name;
        int type;
        QString link;
        QStringList calls;
        bool refused;
    } cases[] = {
        {"a launcher file", 1, script, {}, true},
        {"an executable", 1, program, {}, true},
        {"a mail address", 2, QStringLiteral("obras@norte.es"), {QStringLiteral("mailto:obras@norte.es")}, false},
        {"a web address", 3, QStringLiteral("www.norte.es"), {QStringLiteral("http://www.norte.es")}, false},
        {"a script as a web address", 3, QStringLiteral("javascript:alert(1)"), {}, true},
        // Read as a web name: it can only leave over http.
        {"a file as a web address", 3, QStringLiteral("file:///etc/passwd"),
            {QStringLiteral("http://www.file///etc/passwd")}, false},
        {"kind blank", 0, QStringLiteral("www.norte.es"), {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the project with the one link of this case, so OpenLink() cannot act on another.
        test::clearProjectLinks(*s_db);
        test::writeProjectLink(*s_db, QStringLiteral("OB1"), QStringLiteral("Enlace"), c.type, c.link);
        auto *links = open<TkvPY008>(QStringLiteral("TkvPY008"), QStringLiteral("OB1"));
        ASSERT_NE(links, nullptr);
        // Lives for one case only, so calls and errors start empty each time and the previous
        // desktop is back before the next window opens.
        RecordedDesktop desktop;
        links->OpenLink();
        EXPECT_EQ(desktop.calls, c.calls);
        // A link without a kind is neither opened nor refused: no call and no error.
        EXPECT_EQ(!desktop.errors.isEmpty(), c.refused) << desktop.errors.join(u'|').toStdString();
        links->CloseModule();
    }
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("hecho"))));
}

TEST_F(ProjectWindowsTest, AnAttachedFileBecomesADocument)
{
    test::writeProjectLink(*s_db, QStringLiteral("OB1"), QStringLiteral("Web"), 3, QStringLiteral("www.norte.es"));
    const QString file = m_dir.filePath(QStringLiteral("plano.pdf"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    auto *links = open<TkvPY008>(QStringLiteral("TkvPY008"), QStringLiteral("OB1"));
    ASSERT_NE(links, nullptr);
    // The answer to the file dialog is queued first, because AttachDocument() asks for it while
    // running.
    boxes.answer(TfwScriptedMessages::file(file));
    links->AttachDocument();
    // The attached file reaches the database with this Post, so the row is read only afterwards.
    links->Rules()->Rows()->DataSet()->Post();
    // The existing link is turned into a document, not joined by a second one: the name "Web"
    // stays, the type goes from 3 to 1 and the file's path replaces the address.
    EXPECT_EQ(test::readProjectLinks(*s_db, QStringLiteral("OB1")), QStringList {QStringLiteral("Web|1|") + file});
    // Without a folder of its own the start is built from the base folder, "Vinculos" and the
    // number. A folder that is given wins and is used as it stands, without the number and without
    // its final slash.
    EXPECT_EQ(
        ProjectLinksStartFolder(QString(), QStringLiteral("/opt/talvo"), 3), QStringLiteral("/opt/talvo/Vinculos/3"));
    EXPECT_EQ(ProjectLinksStartFolder(QStringLiteral("/srv/vinculos/"), QStringLiteral("/opt/talvo"), 3),
        QStringLiteral("/srv/vinculos"));
    links->CloseModule();
}

} // namespace
} // namespace talvo::workorders
