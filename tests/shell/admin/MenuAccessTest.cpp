// The rights editor's copy of the menu tree: every entry listed, restricted
// ones never granted, the sub-area check and the codes to store.
#include "shell/admin/MenuAccess.h"
#include "shell/core/MenuTree.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// Loads a rights tree from a freshly built menu catalogue and checks which entries can be granted
// and which codes come out for storing. Tests find their way by area caption, sub-area caption and
// entry code; the three finders return indexes into the copied tree, which the toggling and
// checking calls take. Grants go in through single toggles, a sub-area check or a list of stored
// codes, and PermittedCodes() gives the list to save. The catalogue is marked as fully permitted
// before the copy, so a copy without grants proves that loading resets them.
class MenuAccessTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildMenuTree(m_catalogue, TMenuSwitches());
        // The running menu's own state must not leak into the copy.
        for (int i = 0; i < m_catalogue.Count(); ++i)
            m_catalogue.Items(i)->Permitted = true;
        m_tree.LoadTree(m_catalogue);
    }
    int area(const QString &caption) const
    {
        for (int i : m_tree.Areas())
            if (m_tree.Tree().Items(i)->Caption == caption)
                return i;
        // No real entry has index -1, so callers can tell a failed search apart; several tests
        // assert on it before using the index.
        return -1;
    }
    int subArea(int areaIndex, const QString &caption) const
    {
        for (int i : m_tree.SubAreas(areaIndex))
            if (m_tree.Tree().Items(i)->Caption == caption)
                return i;
        return -1;
    }
    int entry(int subAreaIndex, const QString &code) const
    {
        // The search stays inside one sub-area because a code may occur in more than one place in
        // the menu.
        for (int i : m_tree.Entries(subAreaIndex))
            if (m_tree.Tree().Items(i)->Code == code)
                return i;
        return -1;
    }

    TfwModulesCollection m_catalogue;
    TMenuAccessTree m_tree;
};

TEST_F(MenuAccessTreeTest, CopyListsEveryEntryNonePermitted)
{
    ASSERT_EQ(m_tree.Tree().Count(), m_catalogue.Count());
    for (int i = 0; i < m_tree.Tree().Count(); ++i) {
        EXPECT_FALSE(m_tree.Tree().Items(i)->Permitted);
        EXPECT_TRUE(m_tree.Tree().Items(i)->Visible); // PV032 and VE032 too
    }
    EXPECT_FALSE(m_tree.Changed());
    // The hidden entries can be granted.
    m_tree.SetPermittedCodes({QStringLiteral("pv032")});
    // The code was given in lower case and comes back as the tree spells it, so matching ignores
    // case.
    EXPECT_EQ(m_tree.PermittedCodes(), QStringList {QStringLiteral("PV032")});
}

TEST_F(MenuAccessTreeTest, CodeInTwoAreasStoredOnceAndMarkedInBoth)
{
    const int banks = subArea(area(QStringLiteral("Contable")), QStringLiteral("Bancos"));
    const int ca003 = entry(banks, QStringLiteral("CA003"));
    // Stops here if the menu no longer has the entry, before -1 is used as an index.
    ASSERT_GE(ca003, 0);
    m_tree.ToggleEntry(ca003);
    EXPECT_TRUE(m_tree.Changed());
    EXPECT_EQ(m_tree.PermittedCodes(), QStringList {QStringLiteral("CA003")});

    // A second tree, filled only from the stored codes, stands for the next time the editor opens.
    // One stored code must mark the entry wherever it appears.
    TMenuAccessTree reloaded;
    reloaded.LoadTree(m_catalogue);
    reloaded.SetPermittedCodes(m_tree.PermittedCodes());
    int marked = 0;
    for (int i = 0; i < reloaded.Tree().Count(); ++i)
        if (reloaded.Tree().Items(i)->Code == QLatin1String("CA003")) {
            EXPECT_TRUE(reloaded.Tree().Items(i)->Permitted);
            ++marked;
        }
    EXPECT_GE(marked, 2);
}

TEST_F(MenuAccessTreeTest, RestrictedEntriesNeverGrantedNorStored)
{
    const int users = subArea(area(QStringLiteral("Sistema")), QStringLiteral("Usuarios"));
    ASSERT_GE(users, 0);
    const int gn081 = entry(users, QStringLiteral("GN081"));
    ASSERT_GE(gn081, 0);
    m_tree.ToggleEntry(gn081);
    EXPECT_FALSE(m_tree.Tree().Items(gn081)->Permitted);
    // The toggle has no effect on the grant, yet the tree still counts as changed.
    EXPECT_TRUE(m_tree.Changed());
    // A stored row of a restricted code is read but dropped at the next save.
    m_tree.SetPermittedCodes({QStringLiteral("GN081"), QStringLiteral("NOPE99")});
    // Loading marks the restricted entry, unlike a toggle, and ignores the unknown code NOPE99.
    // The filter sits in PermittedCodes(), which leaves both out.
    EXPECT_TRUE(m_tree.Tree().Items(gn081)->Permitted);
    EXPECT_TRUE(m_tree.PermittedCodes().isEmpty());
}

TEST_F(MenuAccessTreeTest, SubAreaCheckGrantsAllThenClearsAll)
{
    const int banks = subArea(area(QStringLiteral("Contable")), QStringLiteral("Bancos"));
    // Nothing is permitted yet, so this first call grants; the same call clears once any entry of
    // the sub-area is permitted.
    m_tree.SetSubAreaEntries(banks);
    EXPECT_TRUE(m_tree.SubAreaHasPermitted(banks));
    for (int i : m_tree.Entries(banks)) {
        const TfwModule *m = m_tree.Tree().Items(i);
        // Separators are listed among the entries but carry no right to compare.
        if (TMenuAccessTree::IsSeparator(*m))
            continue;
        EXPECT_EQ(m->Permitted, !m->Restricted) << m->Code.toStdString();
    }
    const int tools = subArea(area(QStringLiteral("Contable")), QStringLiteral("Utilidades"));
    m_tree.SetSubAreaEntries(tools);
    EXPECT_TRUE(m_tree.PermittedCodes().contains(QStringLiteral("LDG593")));
    EXPECT_FALSE(m_tree.PermittedCodes().contains(QStringLiteral("LDG597")));
    EXPECT_FALSE(m_tree.Tree().Items(entry(tools, QStringLiteral("LDG597")))->Permitted);
    // One permitted entry is enough for the check to clear them all.
    m_tree.SetSubAreaEntries(banks);
    EXPECT_FALSE(m_tree.SubAreaHasPermitted(banks));
    // With only CA005 granted, the next call must clear it, not grant the rest.
    m_tree.ToggleEntry(entry(banks, QStringLiteral("CA005")));
    m_tree.SetSubAreaEntries(banks);
    EXPECT_FALSE(m_tree.SubAreaHasPermitted(banks));
}

TEST_F(MenuAccessTreeTest, AllRestrictedSubAreaChangesNothingButCountsAsChange)
{
    // Find a sub-area whose entries are all restricted or separators.
    int found = -1;
    for (int a : m_tree.Areas())
        for (int s : m_tree.SubAreas(a)) {
            // An empty sub-area starts as false, since it would otherwise qualify without having
            // an entry. The search doesn't depend on captions, and the first match is kept.
            bool allRestricted = !m_tree.Entries(s).isEmpty();
            for (int e : m_tree.Entries(s)) {
                const TfwModule *m = m_tree.Tree().Items(e);
                if (!TMenuAccessTree::IsSeparator(*m) && !m->Restricted)
                    allRestricted = false;
            }
            if (allRestricted && found < 0)
                found = s;
        }
    ASSERT_GE(found, 0);
    m_tree.SetSubAreaEntries(found);
    // The check finds nothing to grant, but still marks the tree as changed, as a toggle on a
    // restricted entry does.
    EXPECT_TRUE(m_tree.Changed());
    EXPECT_TRUE(m_tree.PermittedCodes().isEmpty());
}

} // namespace
