#pragma once

#include <QPointer>
#include <QStringList>

#include "platform/dataset/core/DataSet.h"

namespace talvo {

// A multi-selection of rows of a data set: bookmark texts kept in the data
// set's bookmark order, so membership is a binary search; the order the rows
// were selected in is kept beside it.
class TfwBookmarkList final {
public:
    explicit TfwBookmarkList(dataset::DataSet *dataSet);
    ~TfwBookmarkList();
    TfwBookmarkList(const TfwBookmarkList &) = delete;
    TfwBookmarkList &operator=(const TfwBookmarkList &) = delete;

    int Count() const { return int(m_items.size()); }
    QString Items(int index) const { return m_items.value(index); }
    // The same bookmarks in the order they were selected (a row unselected
    // and selected again counts from the second time).
    const QStringList &SelectionOrder() const { return m_order; }
    bool CurrentRowSelected() const;
    void setCurrentRowSelected(bool selected);
    void Clear();
    // True when the bookmark is listed; `position` is its place, or where it
    // would be inserted.
    bool Find(const QString &bookmark, int *position) const;

private:
    int compare(const QString &a, const QString &b) const;
    void changed();

    QPointer<dataset::DataSet> m_dataSet;
    QStringList m_items;
    QStringList m_order;
    mutable QString m_cacheKey;
    mutable int m_cachePos = -1;
    mutable bool m_cacheFound = false;
};

} // namespace talvo
