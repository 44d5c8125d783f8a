#pragma once

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

#include "reports/fwQueryReport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace talvo {
class TfwDataSheet;
}

namespace talvo::reports {

// "Personalizar Informe": title, columns, filters, order, two grouping
// levels and page settings of a listing's view, applied to the report.
class TfwModuleLinesReportDesign : public QDialog {
    Q_OBJECT
public:
    explicit TfwModuleLinesReportDesign(QWidget *owner = nullptr);
    ~TfwModuleLinesReportDesign() override;

    // Loads the report's settings, shows the dialog and writes them back.
    // Raises "QueryReport is nil" without a report.
    void Execute(TfwQueryLineReport *report);
    // The settings into the pages, and the pages into the report.
    void Load(TfwQueryLineReport *report);
    void WriteBack();

    // The text an item is listed by: its node in the tree of offered
    // columns; empty when the report offers no such column.
    static QString FindNode(const TfwQueryLineReport &report, const QString &tableName, const QString &fieldName);

    void ModifyColumns();
    void RefreshLists();

    QTabWidget *Pages() const { return m_pages; }
    QPlainTextEdit *TitleMemo() const { return m_title; }
    QListWidget *ColumnList() const { return m_columns; }
    QListWidget *FilterList() const { return m_filters; }
    QListWidget *OrderList() const { return m_order; }
    QComboBox *OrientationBox() const { return m_orientation; }
    QSpinBox *MarginBox() const { return m_margin; }
    QCheckBox *OblongBox() const { return m_oblong; }
    QCheckBox *ShowFiltersBox() const { return m_showFilters; }
    QCheckBox *NewPageBox(int level) const { return level == 2 ? m_newPage2 : m_newPage1; }

private:
    void refreshSample();
    void runSelector(int which);

    TfwQueryLineReport *m_report = nullptr;
    QTabWidget *m_pages;
    QPlainTextEdit *m_title;
    QListWidget *m_columns;
    QListWidget *m_filters;
    QListWidget *m_order;
    QListWidget *m_group1;
    QListWidget *m_show1;
    QListWidget *m_group2;
    QListWidget *m_show2;
    QCheckBox *m_newPage1;
    QCheckBox *m_newPage2;
    QComboBox *m_orientation;
    QSpinBox *m_margin;
    QCheckBox *m_oblong;
    QPushButton *m_color;
    QList<QLabel *> m_sample;
    QCheckBox *m_showFilters;
};

// "Formato Columnas": width, total, alignment, format, colour and title of
// each design column.
class TDlgCustomReportCols : public QDialog {
    Q_OBJECT
public:
    explicit TDlgCustomReportCols(QWidget *owner = nullptr);
    ~TDlgCustomReportCols() override;

    // Fills the list and the sheet, shows the dialog, stores the selected column.
    void Execute(TfwQueryLineReport *report);
    void Fill(TfwQueryLineReport *report);
    void ShowColumn(int index);
    void StoreColumn();

    QListWidget *ColumnList() const { return m_list; }
    TfwDataSheet *Sheet() const { return m_sheet; }
    static QStringList FormatSuggestions();

private:
    TfwQueryLineReport *m_report = nullptr;
    QListWidget *m_list;
    TfwDataSheet *m_sheet;
    int m_shown = -1;
};

} // namespace talvo::reports
