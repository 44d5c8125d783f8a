// The menu's list in docs/MENU.md is the catalogue's: every entry, with every
// installation switch on, in menu order, each with the window it opens; and
// every entry's window is one the program holds but for the stock and
// production windows of no described behaviour, which the menu greys. With
// TALVO_WRITE_MENU_LIST set the test writes the list instead
// (scripts/menu-list).
#include <QFile>

#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "shell/app/Registrations.h"
#include "shell/app/TkvMainForm.h"
#include "shell/core/MenuTree.h"
#include "shell/core/MenuTreeData.h"

#include <gtest/gtest.h>

namespace menulisttest {

using namespace talvo;

// Entries the catalogue offers whose window nothing describes: the menu
// greys them. An entry missing from here must open its window.
const QStringList kWithoutWindow {
    QStringLiteral("PR031"),
    QStringLiteral("PR321"),
    QStringLiteral("PR311"),
    QStringLiteral("PR312"),
    QStringLiteral("PR335B"),
    QStringLiteral("PR337"),
    QStringLiteral("PR341"),
    QStringLiteral("PR351"),
    QStringLiteral("PR373"),
    QStringLiteral("PR355"),
    QStringLiteral("PR362"),
    QStringLiteral("PR355A"),
    QStringLiteral("PR360"),
    QStringLiteral("PR357"),
    QStringLiteral("PR358"),
    QStringLiteral("PR365"),
    QStringLiteral("PR903"),
    QStringLiteral("PR905"),
    QStringLiteral("PR581"),
    QStringLiteral("PR359"),
};

const char kGeneratedMark[] = "<!-- scripts/menu-list writes the rest of this file. -->\n";

QString docPath()
{
    return qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/docs/MENU.md");
}

// The installation switch an entry needs, by the row the catalogue took it from.
QString switchOf(const QString &code)
{
    using menutree::TMenuSwitch;
    for (int i = 0; i < menutree::kRowCount; ++i) {
        if (QString::fromUtf8(menutree::kRows[i].code) != code)
            continue;
        switch (menutree::kRows[i].only) {
        case TMenuSwitch::None:
            return {};
        case TMenuSwitch::IntegracionMecalux:
            return QStringLiteral("IntegracionMecalux");
        case TMenuSwitch::AnalisisPlazos:
            return QStringLiteral("AnalisisPlazos");
        case TMenuSwitch::VentasTiendas:
            return QStringLiteral("VentasTiendas");
        case TMenuSwitch::VerticalTravia:
            return QStringLiteral("VerticalTravia");
        }
    }
    return {};
}

QString windowOf(const QString &code)
{
    if (code.startsWith(QLatin1String("SI")))
        return QStringLiteral("the main window's command");
    if (code == QLatin1String("GN900"))
        return QStringLiteral("\"Abrir Empresa...\" (company chooser)");
    return u'`' + ModuleClassOfCode(code) + u'`';
}

// Markdown of the catalogue: a heading per area and sub-area, a table of
// the entries; separators are left out.
QString renderedList(const TfwModulesCollection &catalogue)
{
    QString out;
    bool inTable = false;
    const auto heading = [&](const QString &text) {
        out += inTable ? QStringLiteral("\n") : QString();
        out += text + QStringLiteral("\n\n");
        inTable = false;
    };
    for (int i = 0; i < catalogue.Count(); ++i) {
        const TfwModule &m = *catalogue.GetItem(i);
        if (m.Caption == QLatin1String("-"))
            continue;
        if (m.Level == 0) {
            heading(QStringLiteral("## ") + m.Caption);
        } else if (m.Level == 1) {
            heading(QStringLiteral("### ") + m.Caption);
        } else if (!m.Code.isEmpty()) {
            if (!inTable)
                out += QStringLiteral("| Code | Entry | Opens | Notes |\n|---|---|---|---|\n");
            inTable = true;
            QStringList notes;
            if (const QString s = switchOf(m.Code); !s.isEmpty())
                notes << QStringLiteral("with `%1`").arg(s);
            if (m.Restricted)
                notes << QStringLiteral("restricted area");
            if (!m.Visible)
                notes << QStringLiteral("listed with plant-protection control only");
            if (!TkvMainForm::IsMenuEntryBuilt(m.Code))
                notes << QStringLiteral("**no window yet**: greyed in the menu");
            out += QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                       .arg(m.Code, m.Caption.trimmed(), windowOf(m.Code), notes.join(QStringLiteral(", ")));
        }
    }
    return out;
}

TEST(MenuListTest, TheDocumentListsTheCatalogueAndOnlyTheUndescribedEntriesLackAWindow)
{
    RegisterProgramParts();
    TfwModulesCollection catalogue;
    AdjustMenuTree(catalogue, BuildMenuTree(catalogue, TMenuSwitches::All(DefaultShopChainName())), 0, false);
    ASSERT_GT(catalogue.Count(), 100);

    QStringList missing;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const TfwModule &m = *catalogue.GetItem(i);
        if (m.Level == 2 && !m.Code.isEmpty() && !TkvMainForm::IsMenuEntryBuilt(m.Code))
            missing << m.Code;
    }
    EXPECT_EQ(missing, kWithoutWindow) << "No se encuentra la clase de las entradas que faltan";

    QFile file(docPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << docPath().toStdString();
    QString doc = QString::fromUtf8(file.readAll());
    file.close();
    const qsizetype mark = doc.indexOf(QLatin1String(kGeneratedMark));
    ASSERT_GE(mark, 0) << "docs/MENU.md has lost its mark";
    const QString head = doc.left(mark + qsizetype(sizeof(kGeneratedMark)) - 1);
    const QString wanted = head + u'\n' + renderedList(catalogue);
    if (qEnvironmentVariableIsSet("TALVO_WRITE_MENU_LIST")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(wanted.toUtf8());
        return;
    }
    EXPECT_TRUE(doc == wanted) << "docs/MENU.md differs from the menu: run scripts/menu-list";
}

} // namespace menulisttest
