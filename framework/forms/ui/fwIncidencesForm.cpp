/*
 * Shows incidents to the user in two forms: a text window that numbers them and can print them,
 * and a grid over an in-memory table. The text window is filled either from a collection, with
 * coloured headings, or from plain text, one number per line; both ways share the helpers that
 * start paragraphs and keep a single list. Content and title are set first and the window is then
 * run modally. InstallIncidencesForm registers both classes and routes the incidents service to
 * this window.
 */
#include "framework/forms/ui/fwIncidencesForm.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

#include "framework/data/fwDBNavigator.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// Registration and CreateModule must use the same name, so both take it from here.
const QString kIncidencesClass = QStringLiteral("TfwIncidencesForm");

QTextCharFormat headingFormat(const QColor &color)
{
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    f.setForeground(color);
    return f;
}

QTextCharFormat plainCharFormat()
{
    QTextCharFormat f;
    f.setFontWeight(QFont::Normal);
    f.setForeground(QColor(Qt::black));
    return f;
}

QTextBlockFormat plainBlockFormat()
{
    QTextBlockFormat f;
    f.setTextIndent(10);
    f.setLeftMargin(0);
    return f;
}

// Appends a paragraph; the document's first block is reused for the first one.
void startParagraph(QTextCursor &cursor, bool &first, const QTextBlockFormat &block, const QTextCharFormat &chars)
{
    if (first) {
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(chars);
        first = false;
    } else {
        cursor.insertBlock(block, chars);
    }
}

// Puts the cursor's paragraph in the document's one numbered list.
void numberParagraph(QTextCursor &cursor, QTextList *&list)
{
    // The caller keeps the list pointer between calls, so numbering goes on across the plain
    // paragraphs in between. A new list for each heading would start at 1 again.
    if (list) {
        list->add(cursor.block());
    } else {
        QTextListFormat numbered;
        numbered.setStyle(QTextListFormat::ListDecimal);
        list = cursor.createList(numbered);
    }
}

// QTextList::remove turns the list's indent into an indent of the paragraph, so the plain block
// format is set again after it.
void removeFromList(QTextCursor &cursor)
{
    if (QTextList *list = cursor.block().textList())
        list->remove(cursor.block());
    cursor.setBlockFormat(plainBlockFormat());
}

// An installed printerSetup service takes the place of the standard dialog, and its result is
// returned as it is. Null means that nothing is to be printed.
std::unique_ptr<QPrinter> pickPrinter(QWidget *parent)
{
    if (const auto setup = Service(&TfwServices::printerSetup))
        return setup(parent);
    auto printer = std::make_unique<QPrinter>();
    QPrintDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

void showCollectionWindow(const TfwIncidenceCollection &incidences, const QString &title)
{
    // ShowModuleModal runs an event loop in which the form may be destroyed. The QPointer then
    // turns null, and Free is called only on a form that still exists.
    QPointer<TfwIncidencesForm> form = qobject_cast<TfwIncidencesForm *>(CreateModule(kIncidencesClass));
    if (!form)
        return;
    form->ShowCollection(&incidences);
    form->SetTitle(title);
    form->ShowModuleModal();
    if (form)
        form->Free();
}

} // namespace

TfwIncidencesForm::TfwIncidencesForm(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Incidencias"));
    m_image = new QLabel(ClientArea());
    m_image->setObjectName(QStringLiteral("Image"));
    m_image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_memo = new QTextEdit(ClientArea());
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->installEventFilter(this);
    auto *layout = new QHBoxLayout(ClientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_image);
    layout->addWidget(m_memo, 1);
    // Needs m_image, so it comes after the label is created.
    setIcon(false);
}

void TfwIncidencesForm::mfOnCreate()
{
    BottomBar()->show();
    CloseOnEscape = true;
    QAction *print = ModuleMenu()->addAction(QStringLiteral("Imprimir"));
    print->setObjectName(QStringLiteral("PrintMenuItem"));
    connect(print, &QAction::triggered, this, [this] { Print(); });
    QAction *ok = ModuleMenu()->addAction(QStringLiteral("Conforme"));
    ok->setObjectName(QStringLiteral("OkMenuItem"));
    connect(ok, &QAction::triggered, this, [this] { CloseModule(); });
}

void TfwIncidencesForm::BeforeShowModule()
{
    // SetTitle only stores the text, and the caption is built here. With the title "Ventas" it
    // reads "Ventas - Incidencias".
    SetModuleCaption(m_title.isEmpty() ? QStringLiteral("Incidencias") : m_title + QStringLiteral(" - Incidencias"));
}

void TfwIncidencesForm::SetTitle(const QString &title)
{
    m_title = title;
}

void TfwIncidencesForm::setIcon(bool error)
{
    m_errorIcon = error;
    const QIcon icon = style()->standardIcon(error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning);
    m_image->setPixmap(icon.pixmap(32, 32));
}

// Rebuilds the memo from the collection and keeps only a pointer to it. An error "A" followed by a
// warning "B" gives "1. Error", A, "2. Aviso", B. Null empties the memo and shows the warning
// icon.
void TfwIncidencesForm::ShowCollection(const TfwIncidenceCollection *collection)
{
    m_collection = collection;
    m_memo->clear();
    QTextCursor cursor(m_memo->document());
    QTextList *list = nullptr;
    bool first = true;
    for (int i = 0; collection && i < collection->Count(); ++i) {
        const TfwIncidenceItem *item = collection->Items(i);
        // Blank items are left out before the heading is written, so they use up no number.
        if (item->Text.trimmed().isEmpty())
            continue;
        // Items of other kinds get no heading and no number, only their text.
        if (item->Kind == ikError || item->Kind == ikWarning) {
            const bool error = item->Kind == ikError;
            const QTextCharFormat heading = headingFormat(error ? QColor(Qt::red) : QColor(Qt::blue));
            startParagraph(cursor, first, QTextBlockFormat(), heading);
            numberParagraph(cursor, list);
            cursor.insertText(error ? QStringLiteral("Error ") : QStringLiteral("Aviso "), heading);
        }
        startParagraph(cursor, first, plainBlockFormat(), plainCharFormat());
        removeFromList(cursor);
        cursor.insertText(item->Text, plainCharFormat());
    }
    setIcon(collection && collection->ErrorCount() > 0);
}

void TfwIncidencesForm::ShowText(const QString &text)
{
    m_text = text;
    m_memo->clear();
    QTextCursor cursor(m_memo->document());
    QTextList *list = nullptr;
    bool first = true;
    QString lines = text;
    // Both line endings are brought to one before splitting. Blank lines are dropped without using
    // a number, so "a\r\n\r\nb" becomes 1. a and 2. b. m_text keeps the text as it came.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &line : lines.split(u'\n')) {
        if (line.trimmed().isEmpty())
            continue;
        startParagraph(cursor, first, QTextBlockFormat(), plainCharFormat());
        numberParagraph(cursor, list);
        cursor.insertText(line, plainCharFormat());
    }
    setIcon(false);
}

void TfwIncidencesForm::Print()
{
    std::unique_ptr<QPrinter> printer = pickPrinter(this);
    if (!printer)
        return;
    printer->setDocName(windowTitle());
    m_memo->document()->print(printer.get());
}

bool TfwIncidencesForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_memo && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Closing is queued so that the form is not taken down while the memo's key event is still
        // being delivered. The QPointer covers a form that has gone by the time the call runs.
        QMetaObject::invokeMethod(
            this,
            [self = QPointer<TfwIncidencesForm>(this)] {
                if (self)
                    self->CloseModule();
            },
            Qt::QueuedConnection);
        return true;
    }
    return TfwModuleStoreForm::eventFilter(watched, event);
}

// The table is a child of the form and is created here with its two fields, so it is ready before
// mfOnCreate hands it to the grid. Only the text is a default column; the kind is kept for
// HasIncidenceOfKind.
TkvIncidencias::TkvIncidencias(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
    , m_table(new TfwMemoryDataSet(this))
{
    SetModuleCaption(QStringLiteral("Incidencias"));
    SetDefaultColumns(QStringLiteral("Incidencia"));
    m_table->setObjectName(QStringLiteral("Incidencias"));
    m_table->addFieldDef(QStringLiteral("Incidencia"), dataset::FieldType::String, 255);
    m_table->addFieldDef(QStringLiteral("Tipo"), dataset::FieldType::Integer);
    m_table->CreateTable();
}

void TkvIncidencias::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    DataSets()->Add(m_table);
    SetMainDataSet(m_table);
    SetGridMode(1);
    SetEditMode(1);
}

void TkvIncidencias::AddIncidence(const QString &text, int kind)
{
    m_table->Append();
    m_table->FieldByName(QStringLiteral("Incidencia"))->setAsString(text);
    m_table->FieldByName(QStringLiteral("Tipo"))->setAsInteger(kind);
    m_table->Post();
}

bool TkvIncidencias::HasIncidences() const
{
    return m_table->RecordCount() > 0;
}

// Scans by moving the table's own cursor, which is why it is not const. The cursor stays on the
// first match, or at the end when there is none.
bool TkvIncidencias::HasIncidenceOfKind(int kind)
{
    for (m_table->First(); !m_table->Eof(); m_table->Next())
        if (m_table->FieldByName(QStringLiteral("Tipo"))->AsInteger() == kind)
            return true;
    return false;
}

void ShowIncidences(const QString &title, const QString &text)
{
    // Builds the window directly instead of asking CreateModule for it, then follows the same
    // order: title and text first, modal run last.
    QPointer<TfwIncidencesForm> form = new TfwIncidencesForm();
    detail::finishCreate(form, kIncidencesClass);
    form->SetTitle(title);
    form->ShowText(text);
    form->ShowModuleModal();
    if (form)
        form->Free();
}

void InstallIncidencesForm()
{
    RegisterModuleClass<TfwIncidencesForm>(
        kIncidencesClass, TfwModuleAccessRule {TfwModuleAccess::Free, QString(), QString()});
    RegisterModuleClass<TkvIncidencias>(
        QStringLiteral("TkvIncidencias"), TfwModuleAccessRule {TfwModuleAccess::Free, QString(), QString()});
    // From here on, callers of the incidencesWindow service reach showCollectionWindow, which
    // creates its form by the class name registered above.
    ReplaceService(&TfwServices::incidencesWindow, showCollectionWindow, "IncidencesWindow");
    // The status bar is asked at each call, not at installation, so callers get the text of that
    // moment.
    ReplaceService(
        &TfwServices::statusText, [] { return TfwModuleStatusBar::Instance().GetStatusText(); }, "StatusText");
}

} // namespace talvo
