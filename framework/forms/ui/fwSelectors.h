#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <vector>

class QTableWidget;
class QTreeWidgetItem;

// Dialogs on the dual list that choose which fields of a query maker's
// sources are filtered, shown, sorted or grouped.
namespace talvo {

class TfwFormDualList;
class TfwQuerySources;
class TfwQueryCols;
class TfwQueryFilters;
class TfwQueryOrder;
class TfwQueryFilter;

class TfwBaseSelectorEx : public QObject {
    Q_OBJECT
public:
    explicit TfwBaseSelectorEx(QObject *owner = nullptr);
    ~TfwBaseSelectorEx() override;

    TfwQuerySources *Sources = nullptr;
    TfwQueryCols *CalculatedCols = nullptr; // may be none
    TfwFormDualList *Dialog() const { return m_dialog; }

    // The caption of the last parent entry holding the calculated columns.
    static QString CalculatedCaption() { return QStringLiteral("Calculados BD"); }

protected:
    // One entry of a target collection, and one chosen line.
    struct Entry {
        QString TableName;
        QString FieldName;
        int State = -1;
    };
    struct Choice {
        QString TableName;
        QString FieldName;
        bool Calculated = false;
        int State = -1;
    };
    // Fills and runs the dialog; true with the chosen lines when the user
    // confirmed a change.
    bool run(const QString &caption, const std::vector<Entry> &current, std::vector<Choice> &chosen);

private:
    void fillTree();
    QTreeWidgetItem *findEntry(const Entry &entry) const;

    TfwFormDualList *m_dialog;
};

class TfwFiltersSelectorEx final : public TfwBaseSelectorEx {
    Q_OBJECT
public:
    using TfwBaseSelectorEx::TfwBaseSelectorEx;
    // A field chosen again takes over its old filter, expression included.
    bool Execute(TfwQueryFilters &filters);
};

class TfwColumnsSelectorEx final : public TfwBaseSelectorEx {
    Q_OBJECT
public:
    using TfwBaseSelectorEx::TfwBaseSelectorEx;
    bool Execute(TfwQueryCols &columns);
};

class TfwOrderSelectorEx final : public TfwBaseSelectorEx {
    Q_OBJECT
public:
    using TfwBaseSelectorEx::TfwBaseSelectorEx;
    bool Execute(TfwQueryOrder &order);
};

class TfwGroupBySelector final : public TfwBaseSelectorEx {
    Q_OBJECT
public:
    using TfwBaseSelectorEx::TfwBaseSelectorEx;
    bool Execute(TfwQueryCols &columns);
};

// "Criterios en Filtros": what the filter symbols mean. Frees itself on close.
class TfrmHelpFilters final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHelpFilters(QWidget *owner = nullptr);
    QTableWidget *Grid() const { return m_grid; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitLastColumn();
    QTableWidget *m_grid;
};

} // namespace talvo
