#pragma once

#include <QPointer>
#include <functional>
#include <optional>

#include "framework/forms/ui/fwModuleDBForm.h"
#include "shell/admin/dmHelp.h"

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

// "Ayuda": the help texts of one window: its module text and notes, a text
// per entry of its menu, a text per field of its main data set and one for
// the table. Users with the restricted-area right edit them.
namespace talvo {

class TfwHelpForm : public TfwModuleDBForm {
    Q_OBJECT
public:
    TfwHelpForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    static QString TableNameOf(dataset::DataSet *dataSet);
    void SetTable(dataset::DataSet *dataSet);
    // Reads the texts of `target` (none: the empty module name).
    void ShowHelpFor(QWidget *target);
    void ListMenuEntries();
    void RequireEditRight();
    // Edits one text in the rich-text editor and stores it on OK.
    void EditText(THelpText kind);
    void SelectField(const QString &name);
    void SelectTopic(const QString &name);

    QString ModuleName() const { return m_moduleName; }
    QString TableName() const { return m_tableName; }
    QString Field() const { return m_field; }
    QString Topic() const { return m_topic; }
    QTabWidget *Pages() const { return m_pages; }
    QTreeWidget *Entries() const { return m_entries; }
    QTreeWidget *Fields() const { return m_fields; }
    QString ShownText(THelpText kind) const;
    // The text editor is TShellServices::helpTextEditor (tests answer it).

protected:
    void mfOnCreate() override;
    void BeforeShowModule() override;
    void ModuleShown() override;

private:
    QTextBrowser *textView(THelpText kind) const;
    THelpKey key() const;
    void loadText(THelpText kind);
    QTextBrowser *addTextView(QWidget *parent, THelpText kind);

    QPointer<QWidget> m_target;
    QPointer<dataset::DataSet> m_dataSet;
    QString m_moduleName;
    QString m_tableName;
    QString m_field;
    QString m_topic;
    QList<QPointer<QMenu>> m_entryMenus;
    bool m_targetSet = false;
    QTabWidget *m_pages = nullptr;
    QWidget *m_tablePage = nullptr;
    QLabel *m_moduleLabel = nullptr;
    QLabel *m_idLabel = nullptr;
    QTreeWidget *m_entries = nullptr;
    QTreeWidget *m_fields = nullptr;
    QTextBrowser *m_views[5] = {};
    QPushButton *m_noteButton = nullptr;
};

} // namespace talvo
