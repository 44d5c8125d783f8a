/*
 * Keeps selected rows twice: m_items sorted for searching and m_order as selected. Find does the
 * binary search and remembers its last answer, so a repeated question about one row costs no
 * search. Anything that alters m_items must call `changed`, or Find would return a stale place.
 */
#include "framework/forms/data/fwBookmarkList.h"

namespace talvo {

TfwBookmarkList::TfwBookmarkList(dataset::DataSet *dataSet)
    : m_dataSet(dataSet)
{
}

TfwBookmarkList::~TfwBookmarkList()
{
    Clear();
}

int TfwBookmarkList::compare(const QString &a, const QString &b) const
{
    const dataset::Bookmark ba = dataset::Bookmark::fromText(a);
    const dataset::Bookmark bb = dataset::Bookmark::fromText(b);
    if (m_dataSet)
        return m_dataSet->CompareBookmarks(ba, bb);
    // Once the data set is gone the bookmarks are ordered by id.
    return ba.id < bb.id ? -1 : (ba.id > bb.id ? 1 : 0);
}

void TfwBookmarkList::changed()
{
    m_cachePos = -1;
    m_cacheKey.clear();
}

bool TfwBookmarkList::Find(const QString &bookmark, int *position) const
{
    // m_cachePos is -1 when nothing is cached, which keeps an empty bookmark from matching the
    // cleared key.
    if (bookmark == m_cacheKey && m_cachePos >= 0) {
        if (position)
            *position = m_cachePos;
        return m_cacheFound;
    }
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int c = compare(m_items[mid], bookmark);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                // With high at mid - 1, setting low to mid ends the loop and leaves low on the
                // match. Without a match, low ends at the insertion place.
                low = mid;
            }
        }
    }
    m_cacheKey = bookmark;
    m_cachePos = low;
    m_cacheFound = found;
    if (position)
        *position = low;
    return found;
}

bool TfwBookmarkList::CurrentRowSelected() const
{
    if (!m_dataSet)
        return false;
    const QString current = m_dataSet->GetBookmark().toText();
    return !current.isEmpty() && Find(current, nullptr);
}

void TfwBookmarkList::setCurrentRowSelected(bool selected)
{
    if (!m_dataSet)
        return;
    const QString current = m_dataSet->GetBookmark().toText();
    int pos = 0;
    // Nothing to do when the row is already in the wanted state; otherwise `pos` is where to
    // insert or remove.
    if (current.isEmpty() || Find(current, &pos) == selected)
        return;
    if (selected) {
        m_items.insert(pos, current);
        m_order.append(current);
    } else {
        // The text is read from m_items before that entry is removed.
        m_order.removeOne(m_items.at(pos));
        m_items.removeAt(pos);
    }
    changed();
}

void TfwBookmarkList::Clear()
{
    // No reset is needed here: an answer cached on an empty list is "not found, place 0", which
    // still holds.
    if (m_items.isEmpty())
        return;
    m_items.clear();
    m_order.clear();
    changed();
}

} // namespace talvo
