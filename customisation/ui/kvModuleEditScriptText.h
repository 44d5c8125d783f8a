#pragma once

#include <QPlainTextEdit>
#include <QString>

#include "customisation/modules/ScriptTextSearch.h"
#include "framework/forms/ui/fwModuleStoreForm.h"

class QListWidget;
class QPushButton;
class QTabWidget;

// The script editors: the common editor (script text with colouring and line
// numbers, compile pane, find and replace, the parameters of a process) and
// its two kinds, the process editor and the event-script editor.
namespace talvo {

class TfwCustomDataSheet;
class TfwDataSheetNode;
class TkvCustomerProcess;
class TkvCustomerProcessParam;
class TScriptCompiler;

// A plain-text editor with a line-number gutter.
class TScriptTextEdit final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TScriptTextEdit(QWidget *parent = nullptr);
    int GutterWidth() const;
    void PaintGutter(QPaintEvent *event);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_gutter;
};

class TkvModuleEditScriptText : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TkvModuleEditScriptText(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvModuleEditScriptText() override;

    TScriptTextEdit *Editor() const { return m_editor; }
    QPlainTextEdit *CompilePane() const { return m_pane; }
    QTabWidget *Pages() const { return m_pages; }
    QListWidget *ParamList() const { return m_list; }
    TfwCustomDataSheet *ParamSheet() const { return m_sheet; }
    TkvCustomerProcess *Definition() const { return m_definition; }
    bool Modified() const { return m_modified; }

    // The window's two hooks: Load clears the modified flag; Save stores the
    // shown parameter and clears it.
    virtual void Load();
    virtual void Save();
    // "Compile": the pane shows "Compile Ok" or the messages, the caret goes
    // to the first error. True when it compiled.
    bool Compile();
    // The remembered search runs (from the find and replace dialog or "Buscar
    // Siguiente"): "Texto No Encontrado" in the pane when nothing is found.
    void Search(const TScriptSearch &search);
    void SearchNext();
    // "Buscar" / "Reemplazar": the dialog with the last texts.
    void ShowFindDialog(bool replace);

    // The parameters tab.
    void SelectParam(int index);
    void AddParam();
    void DeleteParam();
    void MoveParam(int by);
    TfwDataSheetNode *SheetRow(const QString &caption) const;

    void ExecuteCommand(int code) override;

protected:
    bool CanClose() override;
    void ModuleShown() override;
    void SetModified(bool on) { m_modified = on; }
    QMenu *ScriptMenu() const { return m_scriptMenu; }
    void fillParamList();

private:
    void buildSheet();
    void showParam(int index);
    void storeSheet();
    void nameRowChanged(TfwDataSheetNode *node);
    TkvCustomerProcessParam *shownParam() const;

    QTabWidget *m_pages;
    TScriptTextEdit *m_editor;
    QPlainTextEdit *m_pane;
    QListWidget *m_list;
    TfwCustomDataSheet *m_sheet;
    QMenu *m_scriptMenu = nullptr;
    TkvCustomerProcess *m_definition;
    TScriptCompiler *m_host;
    int m_shown = -1;
    bool m_modified = false;
    bool m_showing = false;
    TScriptSearch m_search;
};

// The editor of a customer process: its row of _CustomerModules.
class TkvMCProcessEditScriptText final : public TkvModuleEditScriptText {
    Q_OBJECT
public:
    explicit TkvMCProcessEditScriptText(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetModuleName(const QString &name) { m_name = name; }
    QString ModuleName() const { return m_name; }
    void Load() override;
    void Save() override;
    // "Run": saves, compiles and runs the process, its output in the pane.
    void Run();
    void ExecuteCommand(int code) override;

protected:
    void mfOnCreate() override;

private:
    QString m_name;
};

// The editor of one event script of a table customisation.
class TkvMCDCEventEditScriptText final : public TkvModuleEditScriptText {
    Q_OBJECT
public:
    explicit TkvMCDCEventEditScriptText(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetEvent(const QString &tableName, int event);
    void Load() override;
    void Save() override;

private:
    QString m_table;
    int m_event = 0;
};

} // namespace talvo
