/*
 * Lets the user compose an expression by typing or by double-clicking names in three lists. The
 * constructor gathers the names once, so the lists are a snapshot that does not follow later
 * changes to the data sets. Double clicks insert through the editor's text cursor, while the
 * current row of the function list drives the two labels under the lists. RunExpressionBuilder
 * wraps the whole exchange: text in, modal dialog, text or nothing out.
 */
#include "reports/ui/PageFormatExprBuilder.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "framework/forms/ui/fwDesignReport.h"
#include "framework/util/fwReportConstants.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/pagereport/PageExpression.h"

namespace talvo::reports {

namespace {

// "DataSet.Field" of every data set the element's format is designed with:
// the data set's fields, or its field definitions while it is closed.
QStringList builderFields(QObject *component)
{
    QStringList out;
    // The walk starts at the component itself and goes up through its QObject parents. The nearest
    // TfwDesignReport supplies the data sets and the break keeps outer ones out. A null component,
    // or one with no such ancestor, gives an empty list.
    for (QObject *o = component; o; o = o->parent()) {
        auto *holder = qobject_cast<TfwDesignReport *>(o);
        if (!holder)
            continue;
        for (dataset::DataSet *ds : holder->RealDataSets()) {
            QStringList names;
            for (const dataset::Field *f : ds->Fields())
                names << f->FieldName();
            // The fallback depends on the field list being empty, not on a check of the open
            // state. A data set with neither fields nor definitions adds nothing.
            if (names.isEmpty())
                for (const dataset::FieldDef &def : ds->FieldDefs())
                    names << def.name;
            // A data set named "Ventas" with a field "Fecha" gives "Ventas.Fecha".
            for (const QString &name : names)
                out << ds->Name() + QLatin1Char('.') + name;
        }
        break;
    }
    return out;
}

// Callers must be ready for null: FunctionSyntax and FunctionHelp turn it into an empty string.
const pagereport::TEvFunctionEntry *builderFunction(const QString &name)
{
    return pagereport::TEvFunctionLibrary::Global().Find(name);
}

QListWidget *builderList(const QStringList &items, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->addItems(items);
    return list;
}

} // namespace

TfwExprBuilderForm::TfwExprBuilderForm(QObject *component, const QString &text, QWidget *parent)
    : QDialog(parent)
    , m_editor(new QPlainTextEdit(this))
    , m_syntax(new QLabel(this))
    , m_help(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Expresión"));
    m_fields = builderFields(component);
    for (const pagereport::TEvFunctionEntry &entry : pagereport::TEvFunctionLibrary::Global().Entries())
        m_functions << entry.name;
    m_globals = ReportConstantNames();

    m_fieldList = builderList(m_fields, this);
    m_functionList = builderList(m_functions, this);
    m_globalList = builderList(m_globals, this);
    m_help->setWordWrap(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_editor, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Campos"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Funciones"), this), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Variables"), this), 1, 2);
    grid->addWidget(m_fieldList, 2, 0);
    grid->addWidget(m_functionList, 2, 1);
    grid->addWidget(m_globalList, 2, 2);
    grid->addWidget(m_syntax, 3, 0, 1, 3);
    grid->addWidget(m_help, 4, 0, 1, 3);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    grid->addWidget(buttons, 5, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(m_fieldList, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { InsertField(item->text()); });
    connect(m_functionList, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { InsertFunction(item->text()); });
    // Help follows the current row, so moving with the arrow keys updates it too; only a double
    // click changes the expression.
    connect(
        m_functionList, &QListWidget::currentTextChanged, this, [this](const QString &name) { ShowFunction(name); });
    connect(m_globalList, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { InsertGlobal(item->text()); });

    // Leaves the cursor after the given text, so a first double click appends to it.
    SetExpression(text);
}

QString TfwExprBuilderForm::Expression() const
{
    return m_editor->toPlainText();
}

void TfwExprBuilderForm::SetExpression(const QString &text)
{
    // setPlainText leaves the cursor at the start and clears the undo history, so the cursor has
    // to be moved afterwards.
    m_editor->setPlainText(text);
    m_editor->moveCursor(QTextCursor::End);
}

QString TfwExprBuilderForm::FunctionSyntax(const QString &name) const
{
    const pagereport::TEvFunctionEntry *entry = builderFunction(name);
    // The description holds the syntax before the first bar and the help after it.
    // "F(x)|Text|more" gives "F(x)" here and "Text|more" in FunctionHelp, which keeps later bars.
    // Without a bar, the whole description is the syntax and the help is empty.
    return entry ? entry->description.section(QLatin1Char('|'), 0, 0) : QString();
}

QString TfwExprBuilderForm::FunctionHelp(const QString &name) const
{
    const pagereport::TEvFunctionEntry *entry = builderFunction(name);
    return entry ? entry->description.section(QLatin1Char('|'), 1) : QString();
}

QString TfwExprBuilderForm::ShownHelp() const
{
    return m_syntax->text() + QLatin1Char('\n') + m_help->text();
}

void TfwExprBuilderForm::ShowFunction(const QString &name)
{
    m_syntax->setText(FunctionSyntax(name));
    m_help->setText(FunctionHelp(name));
}

void TfwExprBuilderForm::Insert(const QString &text)
{
    // textCursor() returns a copy, but inserting through it edits the document itself and the
    // editor's own cursor moves along with the text. Focus then goes back from the clicked list to
    // the editor, so typing can go on.
    m_editor->textCursor().insertText(text);
    m_editor->setFocus();
}

void TfwExprBuilderForm::InsertFunction(const QString &name)
{
    QTextCursor cursor = m_editor->textCursor();
    // A selection is replaced, not wrapped in the parentheses. Inserting "SUM" at position 4
    // writes "SUM()" up to position 9, and one step left gives 8, between the parentheses.
    cursor.insertText(name + QStringLiteral("()"));
    cursor.movePosition(QTextCursor::Left);
    // The step left moved only the copy, so it must be handed back to the editor to take effect.
    m_editor->setTextCursor(cursor);
    ShowFunction(name);
    m_editor->setFocus();
}

std::optional<QString> RunExpressionBuilder(QObject *component, const QString &text)
{
    TfwExprBuilderForm form(component, text);
    // Cancelling gives nullopt, which differs from accepting an emptied editor: that returns an
    // empty string.
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Expression();
}

} // namespace talvo::reports
