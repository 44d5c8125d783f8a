/*
 * Keeps an editable copy of the menu as a flat list in tree order, where Level 0, 1 and 2 mark
 * areas, sub-areas and entries and a position is an index into that list. LoadTree comes first,
 * then SetPermittedCodes; the toggles edit the flags, and PermittedCodes reads the result.
 */
#include "shell/admin/MenuAccess.h"

#include <QSet>

namespace talvo {

void TMenuAccessTree::LoadTree(const TfwModulesCollection &catalogue)
{
    m_tree.Clear();
    for (int i = 0; i < catalogue.Count(); ++i) {
        const TfwModule *m = catalogue.Items(i);
        m_tree.Add(m->Level, m->Code, m->Caption, m->Restricted, false, m->Spare, true);
    }
    m_changed = false;
}

// Only adds marks and never clears one, so LoadTree must run again before another group's codes
// are set. Codes the tree lacks are ignored.
void TMenuAccessTree::SetPermittedCodes(const QStringList &codes)
{
    QSet<QString> wanted;
    for (const QString &c : codes)
        wanted.insert(AsciiUpper(c.trimmed()));
    for (int i = 0; i < m_tree.Count(); ++i) {
        TfwModule *m = m_tree.Items(i);
        if (!m->Code.isEmpty() && wanted.contains(m->Code))
            m->Permitted = true;
    }
}

QStringList TMenuAccessTree::PermittedCodes() const
{
    QStringList out;
    for (int i = 0; i < m_tree.Count(); ++i) {
        const TfwModule *m = m_tree.Items(i);
        if (m->Permitted && !m->Restricted && !m->Code.isEmpty() && !out.contains(m->Code))
            out << m->Code;
    }
    return out;
}

QList<int> TMenuAccessTree::Areas() const
{
    QList<int> out;
    for (int i = 0; i < m_tree.Count(); ++i) {
        if (m_tree.Items(i)->Level == 0)
            out << i;
    }
    return out;
}

// An area reaches to the next Level 0. With levels 0 1 2 2 1 2 0, SubAreas(0) gives 1 and 4, and
// Entries(1) gives 2 and 3.
QList<int> TMenuAccessTree::SubAreas(int areaIndex) const
{
    QList<int> out;
    for (int i = areaIndex + 1; i < m_tree.Count() && m_tree.Items(i)->Level != 0; ++i) {
        if (m_tree.Items(i)->Level == 1)
            out << i;
    }
    return out;
}

QList<int> TMenuAccessTree::Entries(int subAreaIndex) const
{
    QList<int> out;
    for (int i = subAreaIndex + 1; i < m_tree.Count() && m_tree.Items(i)->Level == 2; ++i)
        out << i;
    return out;
}

bool TMenuAccessTree::grantable(int index) const
{
    if (index < 0 || index >= m_tree.Count())
        return false;
    const TfwModule *m = m_tree.Items(index);
    return m->Level == 2 && !IsSeparator(*m) && !m->Restricted;
}

bool TMenuAccessTree::SubAreaHasPermitted(int subAreaIndex) const
{
    for (int i : Entries(subAreaIndex)) {
        if (grantable(i) && m_tree.Items(i)->Permitted)
            return true;
    }
    return false;
}

void TMenuAccessTree::SetSubAreaEntries(int subAreaIndex)
{
    // Decided once before the loop; asked again inside it, the answer would change with the first
    // entry set.
    const bool value = !SubAreaHasPermitted(subAreaIndex);
    for (int i : Entries(subAreaIndex)) {
        if (grantable(i))
            m_tree.Items(i)->Permitted = value;
    }
    m_changed = true;
}

void TMenuAccessTree::ToggleEntry(int index)
{
    if (grantable(index))
        m_tree.Items(index)->Permitted = !m_tree.Items(index)->Permitted;
    m_changed = true;
}

} // namespace talvo
