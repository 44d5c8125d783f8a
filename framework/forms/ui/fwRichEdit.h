#pragma once

#include "framework/forms/ui/fwModuleStoreForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTextCharFormat;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace talvo {

struct TfwParagraphIndents;

// A small word processor for formatted texts: formatting tool bar, a ruler
// with draggable indent markers and the caret's line and column. Whoever
// opens it sets the text, shows it modally and, on OK, reads the text back.
class TfwRichEdit : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwRichEdit(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    enum TfwRulerMarker { rmFirst, rmLeft, rmRight };

    // The formatted text as stored (Qt's HTML); a text that is not rich text
    // is read as plain lines. Setting it leaves the editor unmodified.
    QString RichText() const;
    void SetRichText(const QString &text);

    // The paragraph indents at the caret, in points, and setting them.
    TfwParagraphIndents Indents() const;
    void SetIndents(const TfwParagraphIndents &indents);
    // A marker released with its left edge at `left` (ruler pixels).
    void ReleaseMarker(TfwRulerMarker marker, int left);

    QTextEdit *Editor() const { return m_editor; }
    QWidget *Ruler() const { return m_ruler; }
    QLabel *Marker(TfwRulerMarker marker) const;
    QStatusBar *StatusBar() const { return m_statusBar; }
    QString StatusText() const;
    QComboBox *FontName() const { return m_fontName; }
    QLineEdit *FontSize() const { return m_fontSize; }
    QToolButton *BoldButton() const { return m_bold; }
    QToolButton *ItalicButton() const { return m_italic; }
    QToolButton *UnderlineButton() const { return m_underline; }
    QToolButton *BulletsButton() const { return m_bullets; }
    QToolButton *LeftAlign() const { return m_alignLeft; }
    QToolButton *CenterAlign() const { return m_alignCenter; }
    QToolButton *RightAlign() const { return m_alignRight; }

    QAction *EditUndoCmd = nullptr;
    QAction *EditCutCmd = nullptr;
    QAction *EditCopyCmd = nullptr;
    QAction *EditPasteCmd = nullptr;
    QAction *EditFontCmd = nullptr;

    // Refills the tool bar, ruler and status bar from the caret's place.
    void SelectionChange();
    // Enables the edit actions for the selection, undo and clipboard.
    void UpdateEditActions();

    bool CanClose() override;

protected:
    void mfOnCreate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void buildRuler();
    void mergeFormat(const QTextCharFormat &format);
    void styleClicked(QToolButton *button);
    void bulletsClicked();
    void fontSizeEdited(const QString &text);
    void stepFontSize(int step);
    void chooseFont();
    void placeMarkers();
    void guarded(const std::function<void()> &action);

    QTextEdit *m_editor = nullptr;
    QToolBar *m_toolBar = nullptr;
    QWidget *m_ruler = nullptr;
    QLabel *m_markers[3] = {nullptr, nullptr, nullptr};
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_statusPanel = nullptr;
    QComboBox *m_fontName = nullptr;
    QLineEdit *m_fontSize = nullptr;
    QToolButton *m_bold = nullptr;
    QToolButton *m_italic = nullptr;
    QToolButton *m_underline = nullptr;
    QToolButton *m_bullets = nullptr;
    QToolButton *m_alignLeft = nullptr;
    QToolButton *m_alignCenter = nullptr;
    QToolButton *m_alignRight = nullptr;
    bool m_updating = false;
    QLabel *m_dragged = nullptr;
    int m_dragHalfWidth = 0;
};

} // namespace talvo
