/*
 * Ties a script text, a message pane and a list with a property sheet for process parameters to
 * one definition object and one compiler. The list shows display names, m_definition holds the
 * parameters, and the sheet edits the one at index m_shown: storeSheet copies the rows into it and
 * showParam fills them from it, so a store has to come before m_shown moves on. m_showing marks
 * stretches where the code itself changes widgets, and the signal handlers then do nothing.
 * m_modified decides whether CanClose asks to save. ModuleShown runs the virtual Load first and
 * fills the list from the definition afterwards.
 */
#include "customisation/ui/kvModuleEditScriptText.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QSyntaxHighlighter>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

#include "customisation/host/uScriptCompiler.h"
#include "customisation/modules/kvCustomerProcess.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"

namespace talvo {

namespace {

// These captions are also the keys by which SheetRow finds a row, so building, showing and storing
// must all use the same constants.
const QString kRowName = QStringLiteral("Nombre");
const QString kRowType = QStringLiteral("Tipo");
const QString kRowLabel = QStringLiteral("Nombre a Mostrar");
const QString kRowEnumerated = QStringLiteral("Texto Enumerado");
const QString kRowRequired = QStringLiteral("Obligatorio");
const QString kRowLookup = QStringLiteral("Módulo de Búsqueda");

// Pascal colouring: comments green, key words navy, strings blue.
class TScriptHighlighter final : public QSyntaxHighlighter {
public:
    // The \b at both ends keeps a key word from matching inside a longer name: "end" is coloured,
    // "endpoint" is not. Case is ignored, as in Pascal itself.
    explicit TScriptHighlighter(QTextDocument *document)
        : QSyntaxHighlighter(document)
        , m_keywords(
              QStringLiteral(
                  "\\b(and|array|as|begin|case|const|div|do|downto|else|end|except|exit|finally|for|forward|function|"
                  "if|in|"
                  "is|mod|nil|not|of|or|out|procedure|program|raise|record|repeat|set|shl|shr|string|then|to|try|type|"
                  "until|uses|var|while|with|xor|true|false)\\b"),
              QRegularExpression::CaseInsensitiveOption)
    {
        m_comment.setForeground(QColor(0, 128, 0));
        m_keyword.setForeground(QColor(0, 0, 128));
        m_keyword.setFontWeight(QFont::Bold);
        m_string.setForeground(QColor(0, 0, 255));
    }

protected:
    // Called by Qt for one line at a time. The only thing known about earlier lines is the number
    // the previous line left as its block state.
    void highlightBlock(const QString &text) override
    {
        // Key words are coloured first over the whole line. A later setFormat replaces an earlier
        // one, so a "begin" inside a string or comment ends up in that colour instead.
        for (auto it = m_keywords.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), m_keyword);
        }
        // Strings and comments over the key words; block comments may span lines.
        setCurrentBlockState(0);
        int i = 0;
        // Qt gives -1 when there is no previous line; that is neither 1 nor 2, so the scan starts
        // outside a comment.
        int open = previousBlockState(); // 1 inside { }, 2 inside (* *)
        while (i < text.size()) {
            // A comment opened on this line also comes through here, on the next turn of the loop
            // with i still at its opening mark, so the mark is coloured too. In "x { a } y" i is
            // 2, end is 6 and stop is 7, which colours five characters.
            if (open == 1 || open == 2) {
                const int end = open == 1 ? int(text.indexOf(u'}', i)) : int(text.indexOf(QLatin1String("*)"), i));
                const int stop = end < 0 ? int(text.size()) : end + (open == 1 ? 1 : 2);
                setFormat(i, stop - i, m_comment);
                if (end < 0) {
                    // The closing mark was not found, so the rest of the line is comment and the
                    // next line learns the kind of comment from this state.
                    setCurrentBlockState(open);
                    return;
                }
                i = stop;
                open = 0;
                continue;
            }
            const QChar c = text.at(i);
            // A doubled quote needs no case of its own: 'it''s' is read as two strings side by
            // side and coloured without a gap. Without a closing quote the colour runs to the end
            // of the line, and i then lies past the text, which ends the loop.
            if (c == u'\'') {
                int end = i + 1;
                while (end < text.size() && text.at(end) != u'\'')
                    ++end;
                setFormat(i, end - i + 1, m_string);
                i = end + 1;
            } else if (c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'/') {
                // Nothing after // can open a string or block comment, so the scan stops here and
                // the state stays 0.
                setFormat(i, int(text.size()) - i, m_comment);
                return;
            } else if (c == u'{') {
                // i stays on the brace, so that the comment branch above starts its colour there.
                open = 1;
            } else if (c == u'(' && i + 1 < text.size() && text.at(i + 1) == u'*') {
                open = 2;
            } else {
                ++i;
            }
        }
    }

private:
    QRegularExpression m_keywords;
    QTextCharFormat m_comment;
    QTextCharFormat m_keyword;
    QTextCharFormat m_string;
};

// The strip at the left of the editor. It has no drawing of its own, because the block geometry it
// needs is protected in QPlainTextEdit and only the editor can read it.
class TLineGutter final : public QWidget {
public:
    explicit TLineGutter(TScriptTextEdit *editor)
        : QWidget(editor)
        , m_editor(editor)
    {
    }
    QSize sizeHint() const override { return {m_editor->GutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { m_editor->PaintGutter(event); }

private:
    TScriptTextEdit *m_editor;
};

// The style hint lets Qt pick another fixed-width font where the named one is not installed. The
// size is in pixels, so it does not follow the screen's DPI.
QFont monospaceFont()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(16);
    return font;
}

// The find and replace dialog: the texts, match case, whole words, the direction.
class TFindReplaceDialog final : public QDialog {
public:
    TFindReplaceDialog(QWidget *parent, bool replace, const TScriptSearch &last)
        : QDialog(parent)
    {
        setWindowTitle(replace ? QStringLiteral("Reemplazar") : QStringLiteral("Buscar"));
        auto *form = new QFormLayout(this);
        m_find = new QLineEdit(last.text, this);
        form->addRow(QStringLiteral("Buscar:"), m_find);
        if (replace) {
            m_replace = new QLineEdit(last.replacement, this);
            form->addRow(QStringLiteral("Reemplazar por:"), m_replace);
        }
        m_case = new QCheckBox(QStringLiteral("Mayúsculas/minúsculas"), this);
        m_whole = new QCheckBox(QStringLiteral("Palabras completas"), this);
        m_backward = new QCheckBox(QStringLiteral("Hacia atrás"), this);
        m_case->setChecked(last.matchCase);
        m_whole->setChecked(last.wholeWord);
        m_backward->setChecked(last.backward);
        form->addRow(m_case);
        form->addRow(m_whole);
        form->addRow(m_backward);
        auto *buttons = new QDialogButtonBox(this);
        buttons->addButton(
            replace ? QStringLiteral("Reemplazar") : QStringLiteral("Buscar"), QDialogButtonBox::AcceptRole);
        if (replace)
            connect(buttons->addButton(QStringLiteral("Reemplazar Todo"), QDialogButtonBox::ActionRole),
                &QPushButton::clicked, this, [this] {
                    // A button with ActionRole does not trigger the box's accepted signal, so the
                    // handler notes the choice and closes the dialog itself.
                    m_all = true;
                    accept();
                });
        buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(buttons);
    }
    // Read after the dialog was accepted and while it still exists, as the values come straight
    // from its widgets. Whether m_replace was created tells a replace from a find.
    TScriptSearch Search() const
    {
        return {.text = m_find->text(),
            .replacement = m_replace ? m_replace->text() : QString(),
            .matchCase = m_case->isChecked(),
            .wholeWord = m_whole->isChecked(),
            .backward = m_backward->isChecked(),
            .replace = m_replace != nullptr,
            .replaceAll = m_all};
    }

private:
    QLineEdit *m_find;
    QLineEdit *m_replace = nullptr;
    QCheckBox *m_case;
    QCheckBox *m_whole;
    QCheckBox *m_backward;
    bool m_all = false;
};

} // namespace

// ---- TScriptTextEdit

TScriptTextEdit::TScriptTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_gutter(new TLineGutter(this))
{
    // The font comes first, because the tab distance and the gutter width below are measured with
    // its metrics.
    setFont(monospaceFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabStopDistance(2 * fontMetrics().horizontalAdvance(u' '));
    // The highlighter becomes a child of the document and is deleted with it, so no pointer is
    // kept.
    new TScriptHighlighter(document());
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(GutterWidth(), 0, 0, 0); });
    // A nonzero dy means that the text was scrolled, and the gutter's pixels move along with it.
    // Otherwise only the rows beside the changed rectangle are painted again.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy)
            m_gutter->scroll(0, dy);
        else
            m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
    });
    // blockCountChanged has not fired yet at this point, so the first margin is set by hand;
    // without it the text would start underneath the gutter.
    setViewportMargins(GutterWidth(), 0, 0, 0);
}

// Gives the width for the largest line number, with room for at least two digits and never less
// than 34 pixels. It serves both as the text's left margin and as the gutter's width, which keeps
// the two in step.
int TScriptTextEdit::GutterWidth() const
{
    int digits = 2;
    // Adds a digit for each power of ten from 100 up: 99 lines keep 2 digits, 100 lines give 3,
    // and 1000 lines pass through 1000 and 100 to give 4.
    for (int n = blockCount(); n >= 100; n /= 10)
        ++digits;
    return std::max(34, 13 + fontMetrics().horizontalAdvance(u'9') * digits);
}

void TScriptTextEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    // The gutter is in no layout, so it has to be placed by hand each time the editor is resized.
    m_gutter->setGeometry(QRect(r.left(), r.top(), GutterWidth(), r.height()));
}

// Paints the numbers for the gutter's paint event. It walks down from the first visible block and
// stops below the area to be painted, so the cost depends on the visible lines and not on the
// length of the script.
void TScriptTextEdit::PaintGutter(QPaintEvent *event)
{
    QPainter painter(m_gutter);
    painter.fillRect(event->rect(), palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    QTextBlock block = firstVisibleBlock();
    // The content offset turns document coordinates into viewport coordinates, so each number
    // stands level with its line.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible())
            painter.drawText(0, top, m_gutter->width() - 4, height, Qt::AlignRight | Qt::AlignVCenter,
                QString::number(block.blockNumber() + 1));
        block = block.next();
        top += height;
    }
}

// ---- TkvModuleEditScriptText

TkvModuleEditScriptText::TkvModuleEditScriptText(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_pages(new QTabWidget(ClientArea()))
    , m_editor(new TScriptTextEdit)
    , m_pane(new QPlainTextEdit)
    , m_list(new QListWidget)
    , m_sheet(new TfwCustomDataSheet)
    , m_definition(new TkvCustomerProcess(this))
    , m_host(new TScriptCompiler(SessionIdentity(), this))
{
    // The editor, pane, list and sheet were created without a parent; the splitter and the layouts
    // below take ownership when they are added.
    m_editor->setObjectName(QStringLiteral("SynEdit"));
    m_pane->setObjectName(QStringLiteral("MemoCompile"));
    m_pane->setReadOnly(true);
    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(m_editor);
    splitter->addWidget(m_pane);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    m_pages->addTab(splitter, QStringLiteral("Script"));

    auto *params = new QWidget;
    auto *buttons = new QVBoxLayout;
    const struct {
        const char *caption;
        std::function<void()> run;
    } actions[] = {{"Añadir", [this] { AddParam(); }}, {"Borrar", [this] { DeleteParam(); }},
        {"Subir", [this] { MoveParam(-1); }}, {"Bajar", [this] { MoveParam(1); }}};
    for (const auto &a : actions) {
        auto *button = new QPushButton(QString::fromUtf8(a.caption), params);
        // The function is copied into the handler, since the actions array is gone once the
        // constructor returns.
        connect(button, &QPushButton::clicked, this, [this, run = a.run] { guarded(run); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto *paramLayout = new QHBoxLayout(params);
    paramLayout->addLayout(buttons);
    paramLayout->addWidget(m_list, 1);
    paramLayout->addWidget(m_sheet, 2);
    m_sheet->SetCaptionWidth(140);
    m_sheet->SetSheetOptions(soSeparator | soButtons | soIndentTop);
    m_pages->addTab(params, QStringLiteral("Parámetros"));
    m_pages->setCurrentIndex(0);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    // Text that Load puts into the editor is not a user's edit, so the flag is left alone while
    // m_showing is set.
    connect(m_editor->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_showing)
            m_modified = true;
    });
    // Clicks and arrow keys in the list arrive here. The code's own setCurrentRow calls run under
    // m_showing, or they would store and reload the sheet halfway through an operation.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing)
            guarded([this, row] { SelectParam(row); });
    });
    buildSheet();

    QMenu *edit = AddMenu(QStringLiteral("Editar"), QStringLiteral("maEditar"));
    AddAction(QStringLiteral("Buscar"), edit, 0, -1, QStringLiteral("BuscarItem"), QStringLiteral("Ctrl+F"),
        [this](QAction *) { ShowFindDialog(false); });
    AddAction(QStringLiteral("Reemplazar"), edit, 0, -1, QStringLiteral("ReemplazarItem"), QStringLiteral("Ctrl+R"),
        [this](QAction *) { ShowFindDialog(true); });
    AddMenuSeparator(edit);
    AddAction(QStringLiteral("Buscar Siguiente"), edit, 0, -1, QStringLiteral("BuscarSiguienteItem"),
        QStringLiteral("F3"), [this](QAction *) { SearchNext(); });
    m_scriptMenu = AddMenu(QStringLiteral("Script"), QStringLiteral("maScript"));
    AddAction(QStringLiteral("Compile"), m_scriptMenu, 0, -1, QStringLiteral("CompileItem"), QStringLiteral("Ctrl+F9"),
        [this](QAction *) { Compile(); });
}

TkvModuleEditScriptText::~TkvModuleEditScriptText() = default;

void TkvModuleEditScriptText::buildSheet()
{
    m_sheet->BeginUpdate();
    m_sheet->AddNode(kRowName, QStringLiteral("Name"), ntString)->OnChange
        = [this](TfwDataSheetNode *n) { nameRowChanged(n); };
    m_sheet->AddNode(kRowType, QStringLiteral("ParamType"), ntList)->Items() = ParamTypeDisplayNames();
    m_sheet->AddNode(kRowLabel, QStringLiteral("DisplayLabel"), ntString)->OnChange
        = [this](TfwDataSheetNode *n) { nameRowChanged(n); };
    m_sheet->AddNode(kRowEnumerated, QStringLiteral("EnumeratedText"), ntString);
    m_sheet->AddNode(kRowRequired, QStringLiteral("Required"), ntBoolean);
    m_sheet->AddNode(kRowLookup, QStringLiteral("LookupModule"), ntString);
    m_sheet->EndUpdate();
    // Has to follow the AddNode calls, because showParam uses every row without testing for null.
    // Index -1 shows the blank sheet.
    showParam(-1);
}

// Returns null for a caption that is not in the sheet. The callers here pass only the row
// constants that buildSheet added.
TfwDataSheetNode *TkvModuleEditScriptText::SheetRow(const QString &caption) const
{
    for (int i = 0; i < m_sheet->ItemCount(); ++i)
        if (m_sheet->GetItem(i)->GetCaption() == caption)
            return m_sheet->GetItem(i);
    return nullptr;
}

// Null when no parameter is shown or when m_shown lies outside the list; showParam then blanks the
// rows and storeSheet does nothing.
TkvCustomerProcessParam *TkvModuleEditScriptText::shownParam() const
{
    TkvCustomerProcessParams *params = m_definition->Params();
    return m_shown >= 0 && m_shown < params->Count() ? params->Items(m_shown) : nullptr;
}

void TkvModuleEditScriptText::showParam(int index)
{
    // Keeps nameRowChanged from taking these assignments for typing, which would copy the name
    // over the label and mark the script as modified. The flag is a plain bool and not a counter,
    // so a call to this method also ends a guarded stretch of its caller.
    m_showing = true;
    m_shown = index;
    const TkvCustomerProcessParam *p = shownParam();
    SheetRow(kRowName)->SetText(p ? p->Name : QString());
    SheetRow(kRowType)->SetValue(p ? int(p->ParamType) : 0);
    SheetRow(kRowLabel)->SetText(p ? p->DisplayLabel : QString());
    SheetRow(kRowEnumerated)->SetText(p ? p->EnumeratedText : QString());
    // The blank sheet starts with "required" set. A first parameter created by typing into that
    // sheet takes this value over through storeSheet.
    SheetRow(kRowRequired)->SetValue(p ? p->Required : true);
    SheetRow(kRowLookup)->SetText(p ? p->LookupModule : QString());
    m_showing = false;
}

void TkvModuleEditScriptText::storeSheet()
{
    TkvCustomerProcessParam *p = shownParam();
    if (!p)
        return;
    // The open cell editor is committed before any row is read, so that the value being typed is
    // stored as well.
    m_sheet->CommitEdit();
    p->Name = SheetRow(kRowName)->GetEditText();
    // The row's integer is the enum value itself, as showParam wrote it, so the names from
    // ParamTypeDisplayNames must stand in enum order.
    p->ParamType = static_cast<TkvParamType>(SheetRow(kRowType)->AsInteger());
    p->DisplayLabel = SheetRow(kRowLabel)->GetEditText();
    p->EnumeratedText = SheetRow(kRowEnumerated)->GetEditText();
    p->Required = SheetRow(kRowRequired)->GetValue().toBool();
    p->LookupModule = SheetRow(kRowLookup)->GetEditText();
    if (QListWidgetItem *item = m_list->item(m_shown))
        item->setText(p->DisplayName());
}

// Runs when the name or the label changes. Typing "Cliente" as the name in an empty list creates
// parameter 0, sets its label to "Cliente" too and stores the sheet. A change of the label leaves
// the name alone.
void TkvModuleEditScriptText::nameRowChanged(TfwDataSheetNode *node)
{
    if (m_showing)
        return;
    if (m_definition->Params()->Count() == 0) {
        m_definition->Params()->Add();
        // Selecting the new row must not reach SelectParam, which would show the still empty
        // parameter over the text just typed.
        m_showing = true;
        m_list->addItem(QString());
        m_list->setCurrentRow(0);
        m_showing = false;
        // From here on storeSheet has a parameter to write to; with -1 the typed text would be
        // dropped.
        m_shown = 0;
    }
    // Only a name that is not empty is copied, so clearing the name keeps the label.
    if (node->GetCaption() == kRowName && !node->GetEditText().isEmpty()) {
        m_showing = true;
        SheetRow(kRowLabel)->SetText(node->GetEditText());
        m_showing = false;
    }
    storeSheet();
    m_modified = true;
}

void TkvModuleEditScriptText::fillParamList()
{
    m_showing = true;
    m_list->clear();
    TkvCustomerProcessParams *params = m_definition->Params();
    for (int i = 0; i < params->Count(); ++i)
        m_list->addItem(params->Items(i)->DisplayName());
    m_showing = false;
}

// Stores the sheet into the old parameter while m_shown still points at it, then shows the new
// one. Callers that have removed or reordered parameters must set m_shown to -1 first. An index of
// -1 empties the sheet.
void TkvModuleEditScriptText::SelectParam(int index)
{
    storeSheet();
    m_showing = true;
    m_list->setCurrentRow(index);
    m_showing = false;
    showParam(index);
}

void TkvModuleEditScriptText::AddParam()
{
    storeSheet();
    TkvCustomerProcessParam *p = m_definition->Params()->Add();
    // The number is the row the parameter will take: with two rows in the list the new label is
    // "Parametro3".
    p->DisplayLabel = QStringLiteral("Parametro%1").arg(m_list->count() + 1);
    m_showing = true;
    m_list->addItem(p->DisplayName());
    m_list->setCurrentRow(m_list->count() - 1);
    m_showing = false;
    showParam(m_list->count() - 1);
    m_sheet->setFocus();
}

void TkvModuleEditScriptText::DeleteParam()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    m_definition->Params()->removeAt(row);
    // The next parameter has moved up to the deleted index. Forgetting the shown one keeps the old
    // sheet values from being stored into it.
    m_shown = -1;
    fillParamList();
    // The selection stays at the same row or falls back to the new last one. Deleting row 2 of
    // three gives min(2, 1) = 1; deleting the only row gives -1, which blanks the sheet.
    const int next = std::min(row, m_list->count() - 1);
    m_showing = true;
    m_list->setCurrentRow(next);
    m_showing = false;
    showParam(next);
    m_modified = true;
}

void TkvModuleEditScriptText::MoveParam(int by)
{
    storeSheet();
    // The edits are stored, and after the move another parameter sits at the old index. If row 1
    // moves to 2 while m_shown is still 1, the store in SelectParam would overwrite the neighbour
    // that moved up.
    m_shown = -1;
    const int row = m_list->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= m_list->count())
        return;
    m_definition->Params()->move(row, to);
    m_modified = true;
    fillParamList();
    SelectParam(to);
}

void TkvModuleEditScriptText::Load()
{
    m_modified = false;
}

void TkvModuleEditScriptText::Save()
{
    storeSheet();
    m_modified = false;
}

void TkvModuleEditScriptText::ModuleShown()
{
    TfwModuleStoreForm::ModuleShown();
    guarded([this] {
        // Covers an override of Load that fills the editor, so the loaded text does not count as a
        // change.
        m_showing = true;
        Load();
        m_showing = false;
        m_modified = false;
        // Comes after Load, which may have filled the definition that the list is built from.
        fillParamList();
        if (m_definition->Params()->Count() > 0)
            SelectParam(0);
    });
}

bool TkvModuleEditScriptText::Compile()
{
    TfwHourglass hourglass;
    m_pane->clear();
    m_pane->appendPlainText(QStringLiteral("Compiling..."));
    m_host->Script = m_editor->toPlainText();
    const bool ok = m_host->Compile();
    m_pane->clear();
    if (ok) {
        m_pane->appendPlainText(QStringLiteral("Compile Ok"));
        return true;
    }
    for (const QString &line : std::as_const(m_host->Messages))
        m_pane->appendPlainText(line);
    // ErrorPos counts from 1 and the cursor from 0; a value of 0 or less leaves the caret where it
    // is. characterCount includes the closing paragraph mark, so for the text "ab" it is 3 and the
    // caret goes no further than 2.
    if (m_host->ErrorPos > 0) {
        QTextCursor cursor = m_editor->textCursor();
        cursor.setPosition(std::min(m_host->ErrorPos - 1, m_editor->document()->characterCount() - 1));
        m_editor->setTextCursor(cursor);
    }
    return false;
}

void TkvModuleEditScriptText::Search(const TScriptSearch &search)
{
    // Remembered before the search runs, so "Buscar Siguiente" and the next dialog start from it
    // even when nothing is found.
    m_search = search;
    m_pane->clear();
    // textCursor returns a copy; the caret moves on screen only when the cursor is set back after
    // the search.
    QTextCursor cursor = m_editor->textCursor();
    bool found = false;
    if (search.replace) {
        ReplaceScriptText(
            *m_editor->document(), cursor, search,
            [] {
                switch (MessageDialog(QStringLiteral("¿Confirma Reemplazo?"), mtConfirmation,
                    MsgButtons({mbYes, mbNo, mbCancel, mbYesToAll}), 0)) {
                case mrYes:
                    return TReplaceAnswer::Yes;
                case mrNo:
                    return TReplaceAnswer::No;
                case mrYesToAll:
                    return TReplaceAnswer::YesToAll;
                // Closing the question without an answer counts as a cancel, like the button.
                default:
                    return TReplaceAnswer::Cancel;
                }
            },
            &found);
    } else {
        found = FindScriptText(*m_editor->document(), cursor, search);
    }
    m_editor->setTextCursor(cursor);
    if (!found) {
        m_pane->appendPlainText(QStringLiteral("Texto No Encontrado"));
        MessageService()->sound(mtInformation);
    }
}

void TkvModuleEditScriptText::SearchNext()
{
    TScriptSearch next = m_search;
    // Only the search is repeated: after a replace, F3 finds the next match and changes nothing.
    next.replace = false;
    Search(next);
}

void TkvModuleEditScriptText::ShowFindDialog(bool replace)
{
    m_pane->clear();
    TFindReplaceDialog dialog(this, replace, m_search);
    // A cancelled dialog leaves the remembered search as it was.
    if (dialog.exec() == QDialog::Accepted)
        Search(dialog.Search());
}

void TkvModuleEditScriptText::ExecuteCommand(int code)
{
    switch (code) {
    case 1:
        Save();
        break;
    case 3:
        ShowFindDialog(false);
        break;
    case 5:
        m_editor->undo();
        break;
    default:
        TfwModuleStoreForm::ExecuteCommand(code);
    }
}

// The base class is asked first and its refusal is final, so the user is not asked to save a
// window that stays open anyway.
bool TkvModuleEditScriptText::CanClose()
{
    if (!TfwModuleStoreForm::CanClose())
        return false;
    if (!m_modified)
        return true;
    switch (MessageDialog(
        QStringLiteral("Script no guardado, ¿Guardar Ahora?"), mtWarning, MsgButtons({mbYes, mbNo, mbCancel}), 0)) {
    case mrYes:
        try {
            Save();
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
        // Save clears the flag as its last step. If it threw, the error has been shown, the flag
        // is still set and the window stays open with the text.
        return !m_modified;
    case mrNo:
        return true;
    default:
        return false;
    }
}

} // namespace talvo
