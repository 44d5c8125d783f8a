#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace talvo::reports {

// The expression builder of page formats: the expression's text beside what
// it may name: the fields of the report's data sets ("DataSet.Field"), the
// functions of the expression library with their descriptions, and the
// global values ("Empresa_..."). A double click puts the name at the cursor.
class TfwExprBuilderForm final : public QDialog {
    Q_OBJECT
public:
    // The component is the element being designed: its format's data sets
    // give the fields.
    TfwExprBuilderForm(QObject *component, const QString &text, QWidget *parent = nullptr);

    QString Expression() const;
    void SetExpression(const QString &text);
    QStringList Fields() const { return m_fields; }
    QStringList Functions() const { return m_functions; }
    QStringList Globals() const { return m_globals; }
    // A function's syntax line and help, as the library describes it.
    QString FunctionSyntax(const QString &name) const;
    QString FunctionHelp(const QString &name) const;
    // What the help line shows now (the chosen function's).
    QString ShownHelp() const;

    // Puts text at the cursor (replacing the selection).
    void Insert(const QString &text);
    void InsertField(const QString &field) { Insert(field); }
    // The function's name and its parentheses, the cursor between them.
    void InsertFunction(const QString &name);
    void InsertGlobal(const QString &name) { Insert(name); }
    void ShowFunction(const QString &name);

    QPlainTextEdit *Editor() const { return m_editor; }
    QListWidget *FieldList() const { return m_fieldList; }
    QListWidget *FunctionList() const { return m_functionList; }
    QListWidget *GlobalList() const { return m_globalList; }

private:
    QPlainTextEdit *m_editor;
    QListWidget *m_fieldList;
    QListWidget *m_functionList;
    QListWidget *m_globalList;
    QLabel *m_syntax;
    QLabel *m_help;
    QStringList m_fields;
    QStringList m_functions;
    QStringList m_globals;
};

// The designer's expression editor: the new text, none when cancelled.
std::optional<QString> RunExpressionBuilder(QObject *component, const QString &text);

} // namespace talvo::reports
