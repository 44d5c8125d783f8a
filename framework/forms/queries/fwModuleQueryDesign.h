#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

namespace talvo {

class TfwCustomQueryMaker;
class TfwQueryViews;

// "Diseñar Consulta": the columns, filters and order of a query window's
// design maker; afterwards the flags tell what changed.
class TfwModuleQueryDesign final : public QDialog {
    Q_OBJECT
public:
    explicit TfwModuleQueryDesign(TfwCustomQueryMaker *maker, QWidget *owner = nullptr);

    bool ColumnsChanged = false;
    bool FiltersChanged = false;
    bool OrderChanged = false;

    // Clears the flags and shows the dialog modally.
    bool Execute();

    void btnColumnasClick();
    void btnFitrosClick();
    void btnOrdenClick();

    QPushButton *FiltersButton() const { return m_filters; }
    QPushButton *ColumnsButton() const { return m_columns; }
    QPushButton *OrderButton() const { return m_order; }
    QPushButton *CloseButton() const { return m_close; }

private:
    TfwCustomQueryMaker *m_maker;
    QPushButton *m_filters;
    QPushButton *m_columns;
    QPushButton *m_order;
    QPushButton *m_close;
};

// "Diseñar Vistas": the stored views of one window, to create, delete and
// rename them and choose the selected one's columns, filters and order.
class TfwModuleViewDesign final : public QDialog {
    Q_OBJECT
public:
    // The views (their store, window class, kind and design maker) are not owned.
    explicit TfwModuleViewDesign(TfwQueryViews *views, QWidget *owner = nullptr);

    // The caller's active view, selected when the list shows it.
    QString ActiveView;
    // Whether "Columnas" changed a view's columns.
    bool ColumnsChanged = false;

    // Fills the list and shows the dialog modally.
    bool Execute();
    QString SelectedName() const;

    void btnNewViewClick();
    void btnDeleteClick();
    void btnRenameClick();
    void btnColumnsClick();
    void btnFiltersClick();
    void btnOrderByClick();

    QListWidget *ListBox() const { return m_list; }
    QPushButton *FiltersButton() const { return m_filters; }
    QPushButton *CloseButton() const { return m_close; }

    // The list as it is now (also while the dialog is not shown).
    void FillList();

private:
    bool loadSelectedView();
    void designSelected(int part);

    TfwQueryViews *m_views;
    QListWidget *m_list;
    QPushButton *m_filters;
    QPushButton *m_close;
};

} // namespace talvo
