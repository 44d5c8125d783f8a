#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// The designer of a customer report: its SQL with a test against the
// database, titles and fonts, columns, filters, options, groups, drill-down
// entries and printer settings. It edits the run window's report in place.
namespace talvo {

class TfwDataSheet;
class TfwDataSheetNode;
class TfwQuery;
class TkvCustomerQueryLineReport;

class TkvModuleCustomerQueryLineReportDesign final : public QDialog {
    Q_OBJECT
public:
    enum Tab { tbColumns, tbFilters, tbOptions, tbGroups, tbDrillDown, TabCount };

    TkvModuleCustomerQueryLineReportDesign(QWidget *owner, TkvCustomerQueryLineReport *report);
    ~TkvModuleCustomerQueryLineReportDesign() override;

    // Loads, shows modally and writes back; always true.
    bool Execute();
    // The two halves of Execute, apart for tests.
    void LoadReport();
    void WriteBack();

    void LoadFields();
    void Test();
    void ExampleSql();
    void InsertPlaceholder(const QString &placeholder);
    void Add(Tab tab);
    void Delete(Tab tab);
    void Move(Tab tab, int delta);
    void SelectItem(Tab tab, int index);
    // 0 the group's "Campos", 1 the group's "Campos a Mostrar", 2 the drill-down's "Campos".
    void ChooseFields(int which);
    void ChooseFont(bool titles);
    void ChooseOblongColor();

    QPlainTextEdit *SqlEdit() const { return m_sql; }
    QPlainTextEdit *TitleEdit() const { return m_title; }
    QTabWidget *Tabs() const { return m_tabs; }
    QListWidget *List(Tab tab) const { return m_lists[tab]; }
    TfwDataSheet *Sheet(Tab tab) const { return m_sheets[tab]; }
    TfwDataSheetNode *Row(Tab tab, const QString &name) const;
    QSpinBox *MarginEdit() const { return m_margin; }
    QComboBox *OrientationBox() const { return m_orientation; }
    QCheckBox *OblongBox() const { return m_oblong; }
    QCheckBox *ShowFiltersBox() const { return m_showFilters; }
    QPushButton *ExampleButton() const { return m_example; }
    QPushButton *OblongColorButton() const { return m_oblongColor; }
    QStringList FieldNames() const { return m_fieldNames; }
    bool SqlChanged() const { return m_sqlChanged; }

private:
    QWidget *collectionTab(Tab tab);
    void buildSheet(Tab tab);
    void loadItem(Tab tab);
    void writeItem(Tab tab);
    void fillList(Tab tab);
    int itemCount(Tab tab) const;
    QString displayName(Tab tab, int index) const;
    void keyRowChanged(Tab tab, TfwDataSheetNode *node);
    void paintOblongSample();

    TkvCustomerQueryLineReport *m_report;
    TfwQuery *m_testQuery;
    QTabWidget *m_tabs;
    QPlainTextEdit *m_sql;
    QPlainTextEdit *m_title;
    QPushButton *m_example;
    std::array<QListWidget *, TabCount> m_lists {};
    std::array<TfwDataSheet *, TabCount> m_sheets {};
    std::array<int, TabCount> m_shown {};
    QComboBox *m_orientation;
    QSpinBox *m_margin;
    QCheckBox *m_oblong;
    QPushButton *m_oblongColor;
    QList<QLabel *> m_sampleLines;
    QCheckBox *m_showFilters;
    QStringList m_fieldNames;
    bool m_sqlChanged = true;
    bool m_loading = false;
};

} // namespace talvo
