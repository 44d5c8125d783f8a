#pragma once

#include <QDate>
#include <QObject>
#include <functional>

class QMenu;
class QAction;

// Fills a data sheet with the filter nodes of a query maker and the option
// nodes of a window's input fields, and reads the typed values back.
namespace talvo {

class TfwCustomDataSheet;
class TfwCustomQueryMaker;
class TfwQuerySources;
class TfwQueryFilters;
class TfwQueryCols;
class TfwFieldFilters;
class TfwInputFields;

// Filter nodes of the maker's filters; calculated columns get a caption only.
void FillFilterNodes(TfwCustomDataSheet *sheet, TfwCustomQueryMaker *maker, const TfwFieldFilters *presets = nullptr);
// Filter nodes with full calculated-column nodes (`calculated` may be none).
void FillFilterNodesEx(TfwCustomDataSheet *sheet, TfwQuerySources &sources, TfwQueryFilters &filters,
    TfwQueryCols *calculated, const TfwFieldFilters *presets = nullptr);
// Filter nodes of source fields only.
void FillSourceFilterNodes(TfwCustomDataSheet *sheet, TfwQuerySources &sources, TfwQueryFilters &filters,
    const TfwFieldFilters *presets = nullptr);
// Option nodes of a window's parameters, grouped by group name.
void FillOptionNodes(TfwCustomDataSheet *sheet, TfwInputFields &fields);
void ReadFilterNodes(TfwCustomDataSheet *sheet);
void ReadOptionNodes(TfwCustomDataSheet *sheet);
void ClearFilterNodes(TfwCustomDataSheet *sheet);

// The popup menu of filter symbols shared by every filter node.
class TfwPopupMenuFilters final : public QObject {
    Q_OBJECT
public:
    explicit TfwPopupMenuFilters(QObject *owner = nullptr);
    ~TfwPopupMenuFilters() override;

    QMenu *PopupMenu() const { return m_menu; }
    // The menu's actions in order, separators included.
    QAction *Item(int index) const;
    // The date "Fecha" works with; the current date unless a test fixes it.
    std::function<QDate()> Today;

    // What choosing an item does on the active data sheet.
    void ItemClick(int index);
    // Resets "Fecha" for the active sheet's current node (runs on every popup).
    void Popup();

private:
    void insertText(const QString &text);
    void pickRange();

    QMenu *m_menu;
};

// The one menu of the program, made on first use.
TfwPopupMenuFilters *FilterSymbolsMenu();

} // namespace talvo
