#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "framework/util/fwClass.h"

// The rights editor's own copy of the menu tree: which entries one group may
// run. Nothing changed here reaches the program's catalogue.
namespace talvo {

class TMenuAccessTree {
public:
    // Every entry of the catalogue with its caption, code, level and
    // Restricted flag, none permitted, hidden ones listed too.
    void LoadTree(const TfwModulesCollection &catalogue);
    const TfwModulesCollection &Tree() const { return m_tree; }

    // Marks every entry bearing one of the codes (letter case ignored).
    void SetPermittedCodes(const QStringList &codes);
    // The codes to store: permitted, not restricted, not blank, each once.
    QStringList PermittedCodes() const;

    // Tree positions of the areas, of an area's sub-areas and of a sub-area's entries.
    QList<int> Areas() const;
    QList<int> SubAreas(int areaIndex) const;
    QList<int> Entries(int subAreaIndex) const;

    static bool IsSeparator(const TfwModule &m) { return m.Caption == QLatin1String("-"); }
    // Whether the sub-area holds a permitted entry that can be granted.
    bool SubAreaHasPermitted(int subAreaIndex) const;
    // With a permitted entry, every grantable entry becomes not permitted;
    // otherwise every one becomes permitted. Always records a change.
    void SetSubAreaEntries(int subAreaIndex);
    // Inverts one entry; separators and restricted entries stay as they are.
    // Records a change in every case.
    void ToggleEntry(int index);

    bool Changed() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }

private:
    bool grantable(int index) const;

    TfwModulesCollection m_tree;
    bool m_changed = false;
};

} // namespace talvo
