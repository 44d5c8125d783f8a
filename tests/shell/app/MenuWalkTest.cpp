// The first user's path through the whole menu: a new installation with
// every installation switch on, its administrator at 1280x800, every entry
// the menu does not grey opened from the catalogue and closed again. A window that fails to open,
// shows an error box, opens as an empty card, a card whose fields are not each
// shown beside their label, or squeezes its grid fails the walk; the menu
// shows every area tab, and the warehouse card its fields.
// With TALVO_SCREENSHOTS_DIR set the pictures are written there
// (scripts/screenshots), otherwise into the test's own folder.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/util/fwClass.h"
#include "shell/core/MenuTree.h"
#include "shell/ui/ShellWindowServices.h"
#include "shell/ui/TfrmAccessoAreaRestringida.h"
#include "tests/framework/forms/ui/StandardCardChecks.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/shell/app/FreshInstallation.h"

#include <gtest/gtest.h>

namespace menuwalktest {

using namespace talvo;

// The folder the pictures go to.
QString screenshotFolder(const FreshInstallation &home)
{
    const QString wanted = qEnvironmentVariable("TALVO_SCREENSHOTS_DIR");
    const QString folder = wanted.isEmpty() ? home.filePath(QStringLiteral("screenshots")) : wanted;
    QDir().mkpath(folder);
    return folder;
}

TfwModuleForm *windowOfClass(const ScriptedMainForm &form, const QString &className)
{
    for (QMdiSubWindow *sub : form.mdiArea()->subWindowList())
        if (auto *w = qobject_cast<TfwModuleForm *>(sub->widget()))
            if (w->ClassName().compare(className, Qt::CaseInsensitive) == 0)
                return w;
    return nullptr;
}

bool shownIn(const QWidget *widget, const QWidget *window)
{
    return widget->isVisibleTo(window) && widget->width() > 0 && widget->height() > 0;
}

// The controls a user types or picks in.
int inputControls(const QWidget *within)
{
    int n = 0;
    for (const QWidget *w : within->findChildren<QWidget *>()) {
        const bool input = qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const QComboBox *>(w) || qobject_cast<const QCheckBox *>(w)
            || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
            || (qobject_cast<const QAbstractItemView *>(w) && !qobject_cast<const QHeaderView *>(w));
        if (input && shownIn(w, within))
            ++n;
    }
    return n;
}

// Whether Ctrl+A reaches the widget instead of a program command: Qt asks
// the focus widget first with a shortcut-override event.
bool keepsSelectAll(QWidget *widget)
{
    QKeyEvent e(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    e.ignore();
    QApplication::sendEvent(widget, &e);
    return e.isAccepted();
}

// What is wrong with a window just opened, at its size on a 1280x800 screen.
QStringList faultsOf(TfwModuleForm *w)
{
    QStringList faults;
    if (auto *card = qobject_cast<TfwMFData *>(w); card && card->DesignPanel()) {
        if (inputControls(card->DesignPanel()) == 0)
            faults << QStringLiteral("ficha sin campos");
        // Nothing is designed on a new installation: every card shows the
        // standard layout of its fields.
        faults << test::StandardCardFaults(*card);
    }
    // A data-aware edit whose data set never opened shows its own name.
    for (const QLineEdit *edit : w->findChildren<QLineEdit *>())
        if (shownIn(edit, w) && !edit->objectName().isEmpty() && edit->text() == edit->objectName())
            faults << QStringLiteral("campo sin datos: %1").arg(edit->objectName());
    // A start button given a caption of its own is the window's command:
    // it shows.
    for (const QPushButton *start : w->findChildren<QPushButton *>(QStringLiteral("btnStart")))
        if (start->text() != QStringLiteral("&Iniciar") && !start->isVisibleTo(w))
            faults << QStringLiteral("botón \"%1\" oculto").arg(start->text());
    const QSize room = w->size();
    for (QAbstractItemView *grid : w->findChildren<QAbstractItemView *>()) {
        if (qobject_cast<QHeaderView *>(grid) || !shownIn(grid, w))
            continue;
        if (room.width() >= 400 && room.height() >= 300 && (grid->width() < 200 || grid->height() < 100))
            faults << QStringLiteral("rejilla aplastada %1x%2 en %3x%4 (%5)")
                          .arg(grid->width())
                          .arg(grid->height())
                          .arg(room.width())
                          .arg(room.height())
                          .arg(grid->objectName());
        if (!keepsSelectAll(grid))
            faults << QStringLiteral("Ctrl+A no llega a la rejilla %1").arg(grid->objectName());
    }
    return faults;
}

TEST(MenuWalkTest, EveryEntryOpensAUsableWindowAtItsSize)
{
    FreshInstallation home;
    ASSERT_TRUE(home.isValid());
    // The entries of single installations show under their switches: all on.
    {
        TfwApplicationRegistry registry(InstallationKey());
        for (const char *name : {"VentasTiendas", "VerticalTravia", "IntegracionMecalux", "AnalisisPlazos"})
            registry.WriteInteger(QLatin1String(name), 1);
    }
    // The restricted entries ask the administrator's password again: given.
    int passwordsAsked = 0;
    const RestrictedAreaDialogRunner previousRunner = ShellWindowServices::Replace(
        &TShellWindowServices::restrictedAreaDialogRunner,
        [&passwordsAsked](TfrmAccessoAreaRestringida &) {
            ++passwordsAsked;
            return int(QDialog::Accepted);
        },
        "restrictedAreaDialogRunner");
    struct RestoreRunner {
        RestrictedAreaDialogRunner runner;
        ~RestoreRunner()
        {
            ShellWindowServices::Replace(
                &TShellWindowServices::restrictedAreaDialogRunner, runner, "restrictedAreaDialogRunner");
        }
    } restoreRunner {previousRunner};
    const QString shots = screenshotFolder(home);
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::option(0)); // "&Crear Nueva Base de Datos"
    ScriptedMainForm form;
    form.FormCreate({});
    {
        const CreateDatabaseAnswer create;
        ASSERT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
    }
    form.resize(1280, 800);
    form.show();
    form.activateWindow();
    test::settle();
    TMainMenuForm *menu = mainMenuOf(form);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(CurrentUserRights().isAdmin());

    // Every area tab whole in the menu as it first opens.
    EXPECT_EQ(menu->AreaCount(), 16);
    EXPECT_FALSE(menu->AreaScrollRight()->isVisible());
    const TMenuAreaGrid *tabs = menu->AreaGrid();
    EXPECT_LE(tabs->x() + tabs->width(), menu->AreaStripRight());
    EXPECT_TRUE(QRect(QPoint(0, 0), form.mdiArea()->viewport()->size()).contains(menu->FrameWidget()->geometry()));
    EXPECT_TRUE(form.grab().save(QDir(shots).filePath(QStringLiteral("menu-1280x800.png"))));

    // Ctrl+A: the menu's own lists leave it to "Abrir Empresa...".
    EXPECT_FALSE(keepsSelectAll(menu->SubAreaGrid()));

    // The walk, in menu order.
    const TfwModulesCollection &catalogue = ModuleCatalogue();
    QStringList faults;
    int walked = 0;
    QStringList walkedCodes;
    QString area, subArea;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const TfwModule entry = *catalogue.GetItem(i);
        if (entry.Level == 0)
            area = entry.Caption;
        if (entry.Level == 1)
            subArea = entry.Caption;
        if (entry.Level != 2 || entry.Code.isEmpty() || !entry.Visible)
            continue;
        // The entries the menu greys are the ones docs/MENU.md names as
        // without a window (MenuListTest holds them).
        if (!TkvMainForm::IsMenuEntryBuilt(entry.Code))
            continue;
        // The main window's own commands and dialogs have tests of their own.
        if (entry.Code.startsWith(QLatin1String("SI")) || entry.Code == QLatin1String("GN900"))
            continue;
        const QString where = area + QStringLiteral(" > ") + subArea + QStringLiteral(" > ") + entry.Caption
            + QStringLiteral(" (") + entry.Code + QStringLiteral("): ");
        const qsizetype boxes = messages.messages.size();
        ++walked;
        walkedCodes << entry.Code;
        try {
            form.ExecuteMenuCommand(entry);
        } catch (const std::exception &e) {
            faults << where + QString::fromUtf8(e.what());
        }
        test::settle();
        for (qsizetype b = boxes; b < messages.messages.size(); ++b)
            if (messages.messages.at(b).type == mtError)
                faults << where + QStringLiteral("caja de error: ") + messages.messages.at(b).text;
        if (TfwModuleForm *w = windowOfClass(form, ModuleClassOfCode(entry.Code))) {
            for (const QString &fault : faultsOf(w))
                faults << where + fault;
        } else {
            faults << where + QStringLiteral("no se abre ninguna ventana");
        }
        form.CloseModuleWindows();
        test::settle();
        for (QMdiSubWindow *sub : form.mdiArea()->subWindowList())
            if (auto *w = qobject_cast<TfwModuleForm *>(sub->widget()); w && w != menu)
                w->Free();
        test::settle();
    }
    EXPECT_GE(walked, 20);
    for (const char *code : {"TP021", "OD001", "PR910"})
        EXPECT_TRUE(walkedCodes.contains(QLatin1String(code))) << code;
    // The fixed-asset windows of the accounting menu.
    for (const char *code : {"LDG516", "LDG516A", "LDG516B", "LDG516I"})
        EXPECT_TRUE(walkedCodes.contains(QLatin1String(code))) << code;
    EXPECT_GT(passwordsAsked, 0);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    // The warehouse card from the menu, a new row started: its fields show.
    form.ExecuteMenuCommand(*catalogue.FindByCode(QStringLiteral("GN014")));
    test::settle();
    QPointer<TfwModuleForm> card = windowOfClass(form, QStringLiteral("TkvGN014"));
    ASSERT_TRUE(card);
    form.mdiArea()->setActiveSubWindow(card->SubWindow());
    form.Action(QStringLiteral("actDataSetInsert"))->trigger();
    test::settle();
    auto *data = qobject_cast<TfwMFData *>(card.data());
    ASSERT_NE(data, nullptr);
    EXPECT_GE(inputControls(data->DesignPanel()), 5);
    EXPECT_EQ(test::StandardCardFaults(*data), QStringList());
    EXPECT_TRUE(card->SubWindow()->grab().save(QDir(shots).filePath(QStringLiteral("almacen-card.png"))));
    form.CloseModuleWindows();
    test::settle();
    form.Shutdown();
}

} // namespace menuwalktest
