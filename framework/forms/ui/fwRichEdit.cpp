/*
 * Runs a module window that edits formatted text, with a toolbar, a ruler whose markers set
 * paragraph indents, and a status line with the caret's line and column. mfOnCreate builds the
 * widgets and then ties the editor's signals to SelectionChange, which copies the state at the
 * caret to the bar, the ruler and the status line. In the other direction, toolbar handlers and
 * dropped markers change the format at the cursor or over the selection. m_updating is raised
 * while state is being copied, and the handlers that test it then do nothing. SetRichText clears
 * the document's modified flag, which CanClose reads to decide whether to ask about changes.
 */
#include "framework/forms/ui/fwRichEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwRichEditRules.h"

namespace talvo {

namespace {

// Half of this, 4 pixels, lies between a marker's left edge and the position it points at.
constexpr int kMarkerWidth = 8;
// Default tab stops of the ruler's ticks: half an inch.
constexpr int kRulerTabStop = 48;

// The editor whose text keeps 6 pixels from its left and right edges.
class TfwRichTextArea final : public QTextEdit {
public:
    explicit TfwRichTextArea(QWidget *parent)
        : QTextEdit(parent)
    {
        // setViewportMargins is protected in Qt, which is why a subclass is needed to set it.
        setViewportMargins(6, 0, 6, 0);
    }
};

// The ruler: tick marks drawn from its tab-and-bar text.
class TfwRulerPanel final : public QWidget {
public:
    explicit TfwRulerPanel(QWidget *parent)
        : QWidget(parent)
    {
        setFont(QFont(QStringLiteral("Arial"), 8));
        setFixedHeight(28);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
        // Tabs in the text advance to multiples of this distance, so ticks fall 48, 96, 144 pixels
        // from the left.
        option.setTabStopDistance(kRulerTabStop);
        // Without wrapping, a narrow window cuts the ticks off instead of moving them to a second
        // line.
        option.setWrapMode(QTextOption::NoWrap);
        p.drawText(QRectF(0, 6, width(), 14), RulerText(), option);
    }
};

// Tells a whole HTML document from plain text by how it starts, ignoring leading blanks and case.
// A fragment such as "<b>x</b>" does not match, so SetRichText loads it as plain text with its
// tags visible.
bool richTextIsHtml(const QString &text)
{
    const QString start = text.trimmed().left(14);
    return start.startsWith(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive)
        || start.startsWith(QLatin1String("<html"), Qt::CaseInsensitive);
}

QToolButton *richToolButton(QToolBar *bar, const QString &name, const QString &text, bool checkable)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(checkable);
    bar->addWidget(button);
    return button;
}

} // namespace

// The widgets are made in mfOnCreate, not here.
TfwRichEdit::TfwRichEdit(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
{
}

// Runs an action and reports its exception through the application's handler. Slots use it because
// an exception must not pass through Qt's signal and event dispatch.
void TfwRichEdit::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
}

void TfwRichEdit::mfOnCreate()
{
    TfwModuleStoreForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Rich Edit Control Demo"));
    setFont(QFont(QStringLiteral("Verdana"), font().pointSize()));

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_editor = new TfwRichTextArea(ClientArea());
    m_editor->setObjectName(QStringLiteral("Editor"));
    m_editor->setFont(QFont(QStringLiteral("Verdana"), 10));
    m_editor->setAcceptRichText(true);
    // Lets eventFilter see F4 before the editor does.
    m_editor->installEventFilter(this);
    buildToolBar();
    buildRuler();
    layout->addWidget(m_toolBar);
    layout->addWidget(m_ruler);
    layout->addWidget(m_editor, 1);
    m_statusBar = new QStatusBar(ClientArea());
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusPanel = new QLabel(m_statusBar);
    m_statusBar->addWidget(m_statusPanel, 1);
    layout->addWidget(m_statusBar);

    // Connected only after the bar, ruler and status panel exist, because SelectionChange writes
    // to all of them. A caret move, a selection change and a format change each need a refresh, as
    // one can happen without the others.
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &TfwRichEdit::SelectionChange);
    connect(m_editor, &QTextEdit::selectionChanged, this, &TfwRichEdit::SelectionChange);
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, &TfwRichEdit::SelectionChange);
    connect(m_editor, &QTextEdit::copyAvailable, this, &TfwRichEdit::UpdateEditActions);
    connect(m_editor, &QTextEdit::undoAvailable, this, &TfwRichEdit::UpdateEditActions);
    // Whether Paste is possible depends on the clipboard, which can change while the editor is
    // idle.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TfwRichEdit::UpdateEditActions);

    QTextCharFormat start;
    start.setFontFamilies({QStringLiteral("Trebuchet MS")});
    start.setFontPointSize(10);
    // Sets the format for text typed next, which differs from the editor's own font set above. The
    // two calls that follow give the bar its first state.
    m_editor->mergeCurrentCharFormat(start);
    SelectionChange();
    UpdateEditActions();
}

void TfwRichEdit::buildToolBar()
{
    m_toolBar = new QToolBar(ClientArea());
    m_toolBar->setObjectName(QStringLiteral("StandardToolBar"));
    EditCutCmd = AddAction(QStringLiteral("Cu&t"), nullptr, 0, -1, QStringLiteral("EditCutCmd"), QString(),
        [this](QAction *) { m_editor->cut(); });
    EditCopyCmd = AddAction(QStringLiteral("&Copy"), nullptr, 0, -1, QStringLiteral("EditCopyCmd"), QString(),
        [this](QAction *) { m_editor->copy(); });
    EditPasteCmd = AddAction(QStringLiteral("&Paste"), nullptr, 0, -1, QStringLiteral("EditPasteCmd"), QString(),
        [this](QAction *) { m_editor->paste(); });
    EditUndoCmd = AddAction(QStringLiteral("&Undo"), nullptr, 0, -1, QStringLiteral("EditUndoCmd"), QString(),
        [this](QAction *) { m_editor->undo(); });
    EditFontCmd = AddAction(QStringLiteral("&Font..."), nullptr, 0, -1, QStringLiteral("EditFontCmd"), QString(),
        [this](QAction *) { chooseFont(); });
    // The font command is created with the others but is not put on this bar.
    for (QAction *a : {EditCutCmd, EditCopyCmd, EditPasteCmd, EditUndoCmd})
        m_toolBar->addAction(a);
    m_toolBar->addSeparator();

    m_fontName = new QComboBox(m_toolBar);
    m_fontName->setObjectName(QStringLiteral("FontName"));
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    m_fontName->addItems(families);
    m_toolBar->addWidget(m_fontName);
    // textActivated follows a user's choice only, so filling the box from SelectionChange does not
    // reformat text.
    connect(m_fontName, &QComboBox::textActivated, this, [this](const QString &family) {
        if (m_updating)
            return;
        QTextCharFormat f;
        f.setFontFamilies({family});
        mergeFormat(f);
    });

    m_fontSize = new QLineEdit(m_toolBar);
    m_fontSize->setObjectName(QStringLiteral("FontSize"));
    m_fontSize->setMaximumWidth(36);
    m_toolBar->addWidget(m_fontSize);
    // textEdited is not emitted by setText, so sizes written by the code do not come back here as
    // typing.
    connect(m_fontSize, &QLineEdit::textEdited, this,
        [this](const QString &text) { guarded([this, text] { fontSizeEdited(text); }); });
    auto *upDown = new QWidget(m_toolBar);
    upDown->setObjectName(QStringLiteral("UpDown1"));
    auto *upDownLayout = new QVBoxLayout(upDown);
    upDownLayout->setContentsMargins(0, 0, 0, 0);
    upDownLayout->setSpacing(0);
    // The two arrows differ only in their step, which the click handler captures by value: 1 for
    // up and -1 for down.
    for (int step : {1, -1}) {
        auto *b = new QToolButton(upDown);
        b->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(14, 10);
        upDownLayout->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, step] { guarded([this, step] { stepFontSize(step); }); });
    }
    m_toolBar->addWidget(upDown);
    m_toolBar->addSeparator();

    m_bold = richToolButton(m_toolBar, QStringLiteral("BoldButton"), QStringLiteral("N"), true);
    m_italic = richToolButton(m_toolBar, QStringLiteral("ItalicButton"), QStringLiteral("K"), true);
    m_underline = richToolButton(m_toolBar, QStringLiteral("UnderlineButton"), QStringLiteral("S"), true);
    QFont f = m_bold->font();
    f.setBold(true);
    m_bold->setFont(f);
    f = m_italic->font();
    f.setItalic(true);
    m_italic->setFont(f);
    f = m_underline->font();
    f.setUnderline(true);
    m_underline->setFont(f);
    // One handler serves the three buttons and tells them apart by pointer.
    for (QToolButton *b : {m_bold, m_italic, m_underline})
        connect(b, &QToolButton::clicked, this, [this, b] { styleClicked(b); });
    m_toolBar->addSeparator();
    m_bullets = richToolButton(m_toolBar, QStringLiteral("BulletsButton"), QStringLiteral("•"), true);
    connect(m_bullets, &QToolButton::clicked, this, &TfwRichEdit::bulletsClicked);
    m_toolBar->addSeparator();
    m_alignLeft = richToolButton(m_toolBar, QStringLiteral("LeftAlign"), QStringLiteral("≡<"), true);
    m_alignCenter = richToolButton(m_toolBar, QStringLiteral("CenterAlign"), QStringLiteral("≡"), true);
    m_alignRight = richToolButton(m_toolBar, QStringLiteral("RightAlign"), QStringLiteral(">≡"), true);
    const std::pair<QToolButton *, Qt::Alignment> aligns[]
        = {{m_alignLeft, Qt::AlignLeft}, {m_alignCenter, Qt::AlignHCenter}, {m_alignRight, Qt::AlignRight}};
    for (const auto &[button, alignment] : aligns) {
        connect(button, &QToolButton::clicked, this, [this, alignment] {
            if (m_updating)
                return;
            m_editor->setAlignment(alignment);
            // The buttons are checkable but not exclusive. Clicking the one already down releases
            // it, and this refresh presses it again and raises the other two.
            SelectionChange();
        });
    }
}

void TfwRichEdit::buildRuler()
{
    m_ruler = new TfwRulerPanel(ClientArea());
    m_ruler->setObjectName(QStringLiteral("Ruler"));
    auto *line = new QFrame(m_ruler);
    line->setObjectName(QStringLiteral("RulerLine"));
    line->setFrameShape(QFrame::HLine);
    // Far wider than a usual window, so the line needs no resizing with the ruler; the part beyond
    // the ruler is clipped.
    line->setGeometry(0, 13, 4000, 2);
    auto *bevel = new QFrame(m_ruler);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(0, 26, 4000, 2);
    // The order must match the values of TfwRulerMarker, because Marker indexes m_markers with
    // them and eventFilter turns the index back into the enum. The first-line marker sits at the
    // top and the other two below it.
    const struct {
        const char *name;
        const char *arrow;
        int top;
    } markers[] = {{"FirstInd", "▼", 0}, {"LeftInd", "▲", 16}, {"RightInd", "▲", 16}};
    for (int i = 0; i < 3; ++i) {
        // The arrows are outside ASCII and are decoded as UTF-8; the object names are plain ASCII.
        auto *label = new QLabel(QString::fromUtf8(markers[i].arrow), m_ruler);
        label->setObjectName(QString::fromLatin1(markers[i].name));
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setPixelSize(9);
        label->setFont(f);
        label->setGeometry(0, markers[i].top, kMarkerWidth, 10);
        label->setCursor(Qt::SizeHorCursor);
        // A label has no dragging of its own, so its mouse events are handled in eventFilter.
        label->installEventFilter(this);
        m_markers[i] = label;
    }
}

QLabel *TfwRichEdit::Marker(TfwRulerMarker marker) const
{
    return m_markers[marker];
}

// Qt writes a complete document starting with a DOCTYPE, so the result is recognised as HTML when
// given to SetRichText again.
QString TfwRichEdit::RichText() const
{
    return m_editor->toHtml();
}

void TfwRichEdit::SetRichText(const QString &text)
{
    if (richTextIsHtml(text))
        m_editor->setHtml(text);
    else
        m_editor->setPlainText(text);
    // Loading is not an edit by the user; without this reset CanClose could ask to save an
    // untouched text.
    m_editor->document()->setModified(false);
    SelectionChange();
    UpdateEditActions();
}

// Reads the paragraph that holds the cursor, even when the selection covers several.
TfwParagraphIndents TfwRichEdit::Indents() const
{
    const QTextBlockFormat f = m_editor->textCursor().blockFormat();
    return IndentsOfBlock(f.leftMargin(), f.textIndent(), f.rightMargin());
}

// Sets the three margins together and leaves other paragraph properties, such as alignment, as
// they are, because only properties present in the format are merged. It applies to every
// paragraph the selection touches.
void TfwRichEdit::SetIndents(const TfwParagraphIndents &indents)
{
    const TfwBlockMargins margins = BlockMarginsOf(indents);
    QTextBlockFormat f;
    f.setLeftMargin(margins.leftMargin);
    f.setTextIndent(margins.textIndent);
    f.setRightMargin(margins.rightMargin);
    QTextCursor cursor = m_editor->textCursor();
    cursor.mergeBlockFormat(f);
    // textCursor returns a copy, so the cursor is handed back to the editor after the change.
    m_editor->setTextCursor(cursor);
}

// Turns the place where a marker was dropped into paragraph indents. `left` is the marker's left
// edge in ruler coordinates. The indents that do not depend on the marker are kept from the
// current paragraph, and the refresh at the end puts the markers where the new indents say.
void TfwRichEdit::ReleaseMarker(TfwRulerMarker marker, int left)
{
    // A drag uses the half width noted when the button went down; a direct call takes it from the
    // marker, 8 / 2 = 4.
    const int half = m_dragged ? m_dragHalfWidth : Marker(marker)->width() / 2;
    TfwParagraphIndents indents = Indents();
    const int width = m_ruler->contentsRect().width();
    switch (marker) {
    case rmFirst: {
        // The other lines keep their place on the ruler.
        indents.first = FirstIndentFromMarker(left, half);
        // The left indent is worked out from the first-line indent, so it is recomputed from the
        // unmoved left marker, and only after indents.first has its new value.
        indents.left = LeftIndentFromMarker(Marker(rmLeft)->x(), half, indents.first);
        break;
    }
    case rmLeft:
        indents.left = LeftIndentFromMarker(left, half, indents.first);
        break;
    case rmRight:
        // The right indent is measured from the far edge, so this case also needs the ruler's
        // width.
        indents.right = RightIndentFromMarker(left, half, width);
        break;
    }
    SetIndents(indents);
    SelectionChange();
}

// Moves the markers sideways only. The right one depends on the ruler's present width.
void TfwRichEdit::placeMarkers()
{
    const TfwRulerMarkers m = RulerMarkersOf(Indents(), m_ruler->contentsRect().width());
    m_markers[rmFirst]->move(m.first, m_markers[rmFirst]->y());
    m_markers[rmLeft]->move(m.left, m_markers[rmLeft]->y());
    m_markers[rmRight]->move(m.right, m_markers[rmRight]->y());
}

QString TfwRichEdit::StatusText() const
{
    return m_statusPanel->text();
}

// Refreshes the ruler, the toolbar and the status line from the caret's position and format. It
// writes nothing to the document.
void TfwRichEdit::SelectionChange()
{
    // Leaves when the editor is not there yet, or when a signal raised during a refresh would
    // start another one inside it.
    if (!m_editor || m_updating)
        return;
    m_updating = true;
    placeMarkers();
    const QTextCharFormat f = m_editor->currentCharFormat();
    const QFont font = f.font();
    m_bold->setChecked(font.bold());
    m_italic->setChecked(font.italic());
    m_underline->setChecked(font.underline());
    const QTextCursor cursor = m_editor->textCursor();
    m_bullets->setChecked(cursor.currentList() != nullptr);
    // A format without a point size of its own gives 0, and the editor's base font supplies the
    // number. The box shows whole points, so 10.5 is rounded.
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : m_editor->font().pointSizeF();
    m_fontSize->setText(QString::number(qRound(size)));
    const QStringList families = f.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? m_editor->font().family() : families.first();
    // The fixed-string match ignores case. A family that is not in the list gives -1, which leaves
    // the box with no choice instead of a wrong one.
    m_fontName->setCurrentIndex(m_fontName->findText(family, Qt::MatchFixedString));
    // Masks out the vertical bits, which would make the comparisons below fail. Justified text
    // matches none of the three, so no button is down.
    const Qt::Alignment alignment = m_editor->alignment() & Qt::AlignHorizontal_Mask;
    m_alignLeft->setChecked(alignment == Qt::AlignLeft || alignment == Qt::AlignLeading);
    m_alignCenter->setChecked(alignment == Qt::AlignHCenter);
    m_alignRight->setChecked(alignment == Qt::AlignRight || alignment == Qt::AlignTrailing);

    // Lines as shown (wrapped), the first line 1.
    const QTextBlock block = cursor.block();
    // Adds up the visual lines of the paragraphs before the caret's. One not laid out yet still
    // counts as one line. The walk starts at the top of the document, so its cost grows with the
    // caret's depth.
    int line = 0;
    for (QTextBlock b = m_editor->document()->begin(); b.isValid() && b != block; b = b.next())
        line += qMax(1, b.layout() ? b.layout()->lineCount() : 1);
    int lineStart = 0;
    if (QTextLayout *layout = block.layout()) {
        const QTextLine textLine = layout->lineForTextPosition(cursor.positionInBlock());
        if (textLine.isValid()) {
            line += textLine.lineNumber();
            lineStart = textLine.textStart();
        }
    }
    // The column counts from the start of the visual line: position 45 in a paragraph whose
    // wrapped line starts at 40 is column 6.
    m_statusPanel->setText(CaretStatusText(line + 1, cursor.positionInBlock() - lineStart + 1));
    m_updating = false;
}

// Cut and Copy need a selection, Undo follows the document's history, and Paste follows what the
// editor can take from the clipboard.
void TfwRichEdit::UpdateEditActions()
{
    if (!m_editor)
        return;
    const bool selected = m_editor->textCursor().hasSelection();
    EditCutCmd->setEnabled(selected);
    EditCopyCmd->setEnabled(selected);
    EditUndoCmd->setEnabled(m_editor->document()->isUndoAvailable());
    EditPasteCmd->setEnabled(m_editor->canPaste());
}

// Applies only the properties set in `format`, so making text bold keeps its font and colour. With
// no selection it affects what is typed next.
void TfwRichEdit::mergeFormat(const QTextCharFormat &format)
{
    m_editor->mergeCurrentCharFormat(format);
    SelectionChange();
}

void TfwRichEdit::styleClicked(QToolButton *button)
{
    if (m_updating)
        return;
    // The button shows the state after the click: down adds the style.
    const bool on = button->isChecked();
    QTextCharFormat f;
    if (button == m_bold)
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    else if (button == m_italic)
        f.setFontItalic(on);
    else
        f.setFontUnderline(on);
    mergeFormat(f);
}

void TfwRichEdit::bulletsClicked()
{
    if (m_updating)
        return;
    // The button has already toggled, so checked means bullets are wanted and unchecked means they
    // are to go.
    QTextCursor cursor = m_editor->textCursor();
    if (m_bullets->isChecked()) {
        // Puts the paragraphs of the selection, or the caret's own, into one new disc list.
        cursor.createList(QTextListFormat::ListDisc);
    } else {
        const QTextDocument *doc = m_editor->document();
        // Works from the paragraph where the selection starts to the one where it ends. Without a
        // selection both are the caret's paragraph and the loop runs once.
        QTextBlock block = doc->findBlock(cursor.selectionStart());
        const QTextBlock last = doc->findBlock(cursor.selectionEnd());
        for (;;) {
            if (QTextList *list = block.textList()) {
                // Qt gives a paragraph removed from a list the list's indent, so the indent is set
                // to 0 afterwards to bring the text back to the margin.
                list->remove(block);
                QTextCursor c(block);
                // Read after the removal, so that writing the format back does not return the
                // paragraph to the list.
                QTextBlockFormat f = c.blockFormat();
                f.setIndent(0);
                c.setBlockFormat(f);
            }
            // Tested after the work, so the last paragraph is handled too; the validity test ends
            // the walk at the end of the document.
            if (block == last || !block.isValid())
                break;
            block = block.next();
        }
    }
    SelectionChange();
}

void TfwRichEdit::fontSizeEdited(const QString &text)
{
    if (m_updating)
        return;
    const int size = FontSizeFromText(text);
    // A text that gives no positive size, as may happen halfway through typing, leaves the format
    // alone.
    if (size <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(size);
    m_editor->mergeCurrentCharFormat(f);
    // The box keeps what is being typed; the rest of the bar follows the text.
    m_updating = true;
    placeMarkers();
    m_updating = false;
}

// Works from the number in the box and not from the format at the caret. A box reading 10 becomes
// 11 or 9, and a step down from 1 gives 0 and is ignored.
void TfwRichEdit::stepFontSize(int step)
{
    const int size = FontSizeFromText(m_fontSize->text()) + step;
    if (size <= 0)
        return;
    m_fontSize->setText(QString::number(size));
    QTextCharFormat f;
    f.setFontPointSize(size);
    mergeFormat(f);
}

void TfwRichEdit::chooseFont()
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, m_editor->currentCharFormat().font(), this);
    if (ok) {
        QTextCharFormat f;
        // Takes over all the font's properties, so the selection gets one uniform font even where
        // it was mixed before.
        f.setFont(chosen);
        m_editor->mergeCurrentCharFormat(f);
    }
    // Runs after a cancel as well, and the focus returns to the text in both cases.
    SelectionChange();
    m_editor->setFocus();
}

bool TfwRichEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Plain F4 closes the window; with a modifier held, as in Alt+F4, the key takes its normal
    // course.
    if (watched == m_editor && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F4
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        // Queued, so the window closes after this key event has left the editor and not while the
        // editor is still handling it. The QPointer covers a window destroyed before the call
        // runs.
        QMetaObject::invokeMethod(
            this,
            [self = QPointer<TfwRichEdit>(this)] {
                if (self)
                    self->CloseModule();
            },
            Qt::QueuedConnection);
        return true;
    }
    for (int i = 0; i < 3; ++i) {
        if (watched != m_markers[i])
            continue;
        QLabel *marker = m_markers[i];
        const QEvent::Type type = event->type();
        // Other events of a marker, such as painting, go to the base class.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            break;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        switch (type) {
        case QEvent::MouseButtonPress:
            m_dragged = marker;
            // Noted once, so that every move of this drag and its release use the same offset.
            m_dragHalfWidth = marker->width() / 2;
            // Mouse positions are relative to the label and must be mapped to the ruler. The
            // marker is centred on the pointer: at ruler position 100 with half width 4, its left
            // edge goes to 96. Its height never changes.
            marker->move(marker->mapToParent(mouse->position().toPoint()).x() - m_dragHalfWidth, marker->y());
            return true;
        case QEvent::MouseMove:
            // The marker only slides during the drag; the paragraph changes on release.
            if (m_dragged == marker)
                marker->move(marker->mapToParent(mouse->position().toPoint()).x() - m_dragHalfWidth, marker->y());
            return true;
        case QEvent::MouseButtonRelease:
            if (m_dragged == marker) {
                // ReleaseMarker checks m_dragged to choose its half width, so m_dragged is cleared
                // only afterwards. Because guarded catches a failure, the drag is ended in that
                // case too.
                guarded([this, i, marker] { ReleaseMarker(TfwRulerMarker(i), marker->x()); });
                m_dragged = nullptr;
            }
            return true;
        default:
            break;
        }
    }
    return TfwModuleStoreForm::eventFilter(watched, event);
}

// The base class may refuse first, and then no question is asked. An unmodified document closes
// without one.
bool TfwRichEdit::CanClose()
{
    if (!TfwModuleStoreForm::CanClose())
        return false;
    if (!m_editor->document()->isModified())
        return true;
    switch (MessageDialog(
        QStringLiteral("¿Guardar los cambios?"), mtConfirmation, MsgButtons({mbYes, mbNo, mbCancel}), 0)) {
    case mrYes:
        // Yes stores nothing here: it sets the modal result to mrOk and lets the window close. No
        // closes without touching the result.
        SetModalResult(mrOk);
        return true;
    case mrNo:
        return true;
    // Cancel, or any other way out of the question, keeps the window open.
    default:
        return false;
    }
}

} // namespace talvo
