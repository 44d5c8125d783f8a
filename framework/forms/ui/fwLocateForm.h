#pragma once

#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

#include "framework/forms/core/fwFindRules.h"
#include "framework/forms/ui/fwModuleStoreForm.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;

class QTabBar;

namespace talvo {

class TfwDataSheet;
class TfwDataSheetNode;
class TfwDBGrid;
class TfwGridPanel;
class TfwInputFields;
namespace dataset {
class DataSet;
class DataSource;
} // namespace dataset

// The base of the small locate windows: a search box searched after a pause
// in typing, the result grid, a fold-out options sheet (usually the maximum
// rows, shared by every user of the installation) and optional OK and record
// menus. Subclasses build their query from the text in Search and return the
// chosen key in AcceptRow.
class TfwLocateForm : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwLocateForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwLocateForm() override;

    void SetDataSet(dataset::DataSet *dataSet);
    dataset::DataSet *GetDataSet() const;
    void SetDefaultColumns(const QString &fieldNames);
    QString DefaultColumns() const { return m_defaultColumns; }

    // The options node "Nº Máx.de Filas en Resultado" (100..5000).
    void AddMaxRowsOption();
    TfwDataSheetNode *MaxRowsNode() const { return m_maxRowsNode; }
    int GetMaxRows() const;
    QAction *AddOkMenu();
    // Flags: 1 "Insertar", 2 "Modificar/Consultar", 4 "Borrar".
    QMenu *AddRecordMenu(int flags, const QString &caption);

    // Searches the text, then shows it selected without counting it as typed.
    void SetSearchText(const QString &text);
    void SearchCurrentText();
    void ClearSearchText();
    void ShowSearchPanel(bool show);
    // A tab bar under the search panel: " Todas " and then the `field` of
    // every row of `types` as it stands; `changed` gets each new index.
    QTabBar *AddTypeTabs(dataset::DataSet &types, const QString &field, std::function<void(int index)> changed);
    // Runs `search` with the grid's controls off and the hourglass, then
    // moves to the row whose `keyField` is `key` (none when empty).
    void SearchKeepingRow(const QString &keyField, const QVariant &key, const std::function<void()> &search);
    // A warning question, No by default, with a beep; true for Yes.
    bool ConfirmWarning(const QString &text);
    void RefreshData();
    void RunSearch(const QString &text);

    bool OptionsOpen() const;
    // The arrow button: opens the options, or closes them and searches.
    void SpeedButtonClick();
    void TimerTimer();
    bool ResultOpen() const;
    int ResultRowCount() const;

    QLineEdit *SearchEdit() const { return m_edtTexto; }
    QToolButton *OptionsButton() const { return m_speedButton; }
    QWidget *OptionsPanel() const { return m_panelOptions; }
    TfwDataSheet *OptionsSheet() const { return m_sheet; }
    TfwInputFields &Options() { return *m_options; }
    TfwGridPanel *GridPanel() const { return m_gridPanel; }
    TfwDBGrid *Grid() const;
    QTimer *Timer() const { return m_timer; }

    virtual void Search(const QString &text) { Q_UNUSED(text); }
    virtual void AcceptRow() { }
    virtual void SaveOptions();
    virtual void DoRefresh(const QString &key) { Q_UNUSED(key); }
    virtual void NavigateRecord(int direction);
    virtual void EditRecord() { }
    virtual void InsertRecord() { }
    virtual void DeleteRecord() { }

    void LoadUserData() override;
    void ExecuteCommand(int code) override;
    void Find() override;
    void ModuleShown() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool editKeyPress(QKeyEvent *event);
    bool gridKeyPress(QKeyEvent *event);
    void acceptIfRows();
    void acceptIfOpen();
    void showTextSelected(const QString &text);
    void saveLayout();
    void buildListMenu();

    QWidget *m_panel;
    QLabel *m_label;
    QLineEdit *m_edtTexto;
    QToolButton *m_speedButton;
    QWidget *m_panelOptions;
    TfwDataSheet *m_sheet;
    std::unique_ptr<TfwInputFields> m_options;
    TfwDataSheetNode *m_maxRowsNode = nullptr;
    dataset::DataSource *m_source;
    TfwGridPanel *m_gridPanel;
    QTimer *m_timer;
    QAction *m_okAction = nullptr;
    QMenu *m_recordMenu = nullptr;
    QMenu *m_listMenu = nullptr;
    TfwIncrementalSearch m_typing;
    QString m_defaultColumns;
    bool m_firstShow = true;
};

} // namespace talvo
