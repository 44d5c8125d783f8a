#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "framework/data/fwProcess.h"
#include "framework/forms/ui/fwDataAware.h"
#include "platform/core/MessageError.h"

class QLineEdit;
class QMenu;

namespace talvo::dataset {
class DataSource;
class Field;
} // namespace talvo::dataset

// The property-sheet grid of option, query, find and report windows: a tree of
// typed, named nodes shown as a caption column and an editable value column,
// optionally bound to the current record of a data source.
namespace talvo {

class TfwCustomDataSheet;
class TfwDataSheetDataLink;
class TfwDBGridInplaceEdit;

enum TfwNodeType : quint8 {
    ntString = 0,
    ntList = 1,
    ntInteger = 2,
    ntFloat = 3,
    ntCurrency = 4,
    ntBoolean = 5,
    ntDate = 6,
    ntGroup = 7,
    ntButtonText = 8,
};

// The node an input field is shown with. The two numberings agree up to
// ntDate; an input field's text with a button (7) is ntButtonText (8), since
// 7 is the heading ntGroup among the nodes, and a code outside the list is
// plain text.
TfwNodeType NodeTypeOfInputValue(TfwInputField::ValueType type);

class ENodeError : public MessageError {
public:
    using MessageError::MessageError;
};

// Drawing bits of the sheet.
enum TfwSheetOption : quint8 {
    soSeparator = 0x01, // caption/value separator and vertical grid lines
    soCaptionLine = 0x02, // a line under every caption cell
    soHorzLines = 0x04,
    soCurrentBold = 0x08, // current caption in the current-caption colour, bold
    soTreeLines = 0x10,
    soButtons = 0x20, // plus and minus buttons
    soIndentTop = 0x40, // indent top-level nodes
};

// One row of the sheet. Owned by its parent node; the hidden root by the sheet.
// The public fields below are set by the builders right after adding a node.
class TfwDataSheetNode final {
public:
    using NodeEvent = std::function<void(TfwDataSheetNode *node)>;
    using GetTextEvent = std::function<void(TfwDataSheetNode *node, QString &text, bool display)>;
    using SetTextEvent = std::function<void(TfwDataSheetNode *node, const QString &text)>;
    using ValidateEvent = std::function<void(TfwDataSheetNode *node, QVariant &value)>;

    // A node outside any sheet; nodes of a sheet come from AddNode/AddChildNode.
    TfwDataSheetNode();
    ~TfwDataSheetNode();
    TfwDataSheetNode(const TfwDataSheetNode &) = delete;
    TfwDataSheetNode &operator=(const TfwDataSheetNode &) = delete;

    // Values ------------------------------------------------------------
    QVariant GetValue() const;
    void SetValue(const QVariant &value);
    int AsInteger() const;
    // The value as a user typed it.
    void SetText(const QString &text);
    QString GetDisplayText() const;
    QString GetEditText() const;

    // Identity ----------------------------------------------------------
    QString Name() const { return m_name; }
    // Must be a valid identifier unique in the sheet (ignoring case), or empty.
    void SetName(const QString &name);
    QString GetCaption() const;
    void SetCaption(const QString &caption) { m_caption = caption; }
    TfwNodeType ValueType() const { return m_type; }
    TfwCustomDataSheet *Sheet() const { return m_sheet; }
    // The bound data-set field, or none.
    dataset::Field *Field() const;
    bool IsBound() const { return Field() != nullptr; }

    QStringList &Items() { return m_items; }
    const QStringList &Items() const { return m_items; }
    bool HasItems() const { return !m_items.isEmpty(); }

    // Caption font: the sheet's fixed font while ParentFont is on.
    bool ParentFont() const { return m_ownFont == nullptr; }
    void SetParentFont(bool on);
    QFont &Font();

    // Tree --------------------------------------------------------------
    TfwDataSheetNode *Parent() const { return m_parent; }
    int ChildCount() const { return int(m_children.size()); }
    TfwDataSheetNode *Child(int i) const;
    bool HasChildren() const { return !m_children.empty(); }
    bool Expanded() const { return m_expanded; }
    // Number of ancestors: top-level nodes have level 1, the root 0.
    int Level() const;
    // Position in pre-order over every node (the root is 0); -1 outside a sheet.
    int Index() const;
    bool IsVisible() const;
    void Expand();
    // Collapses this node and every descendant.
    void Collapse();
    void FullExpand();

    QString EditMask;
    QString DisplayFormat;
    // Characters the editor of a node without a field takes (0: no limit);
    // a node bound to a field takes its column's size.
    int MaxLength = 0;
    bool ReadOnly = false;
    bool Enabled = true;
    QMenu *PopupMenu = nullptr; // not owned
    quint8 ButtonStyle = 0; // 0 none, 1 ellipsis, 2 list
    // Lookup list class and the module that maintains the looked-up table.
    QString LookupClass;
    // Handed to the lookup list as its filter value instead of the node's
    // own value when set (a list that names its source, "|table|key|fields").
    QString LookupParameter;
    QString EditModule;
    QString EditModuleField;
    void *Data = nullptr; // what the node stands for; not owned

    NodeEvent OnButtonClick;
    GetTextEvent OnGetText;
    SetTextEvent OnSetText;
    ValidateEvent OnValidate;
    NodeEvent OnChange;
    NodeEvent OnReset;

private:
    friend class TfwCustomDataSheet;

    QString storedText() const;
    QString boundText(const dataset::Field *f, bool display) const;
    void collapseTree();
    void clearFields();

    TfwCustomDataSheet *m_sheet = nullptr;
    TfwDataSheetNode *m_parent = nullptr;
    std::vector<std::unique_ptr<TfwDataSheetNode>> m_children;
    QString m_name;
    QString m_caption;
    TfwNodeType m_type = ntString;
    QVariant m_value;
    QStringList m_items;
    std::unique_ptr<QFont> m_ownFont;
    QPointer<dataset::Field> m_field;
    bool m_expanded = false;
    bool m_attached = false; // part of its sheet's tree
    int m_index = -1;
    int m_row = -1; // visible row, -1 when hidden
};

// The sheet's behaviour; windows create TfwDataSheet.
class TfwCustomDataSheet : public QAbstractScrollArea, public IfwDataAwareControl {
    Q_OBJECT
public:
    using NodeChangeEvent = std::function<void(TfwCustomDataSheet *sender, int index)>;
    using KeyPressEvent = std::function<void(TfwCustomDataSheet *sender, QChar &key)>;

    explicit TfwCustomDataSheet(QWidget *parent = nullptr);
    ~TfwCustomDataSheet() override;

    // Tree ----------------------------------------------------------------
    TfwDataSheetNode *AddNode(const QString &caption, const QString &name, TfwNodeType type);
    TfwDataSheetNode *AddChildNode(
        TfwDataSheetNode *parent, const QString &caption, TfwNodeType type, const QString &name = QString());
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    // Clears the sheet, runs fill inside one update (ended also when fill
    // throws, the error then passes on) and expands every node.
    void Rebuild(const std::function<void()> &fill);
    bool IsUpdating() const { return m_updateCount > 0; }
    // Nodes plus the root; 0 for an empty sheet.
    int ItemCount() const;
    TfwDataSheetNode *GetItem(int index) const;
    int IndexOfName(const QString &name) const;
    TfwDataSheetNode *FindNode(const QString &name) const;
    TfwDataSheetNode *NodeByName(const QString &name) const;
    TfwDataSheetNode *Root() const { return m_root.get(); }
    void FullExpand();
    virtual void BindFields();

    // Rows and selection ----------------------------------------------------
    int RowCount() const;
    TfwDataSheetNode *RowNode(int row) const;
    TfwDataSheetNode *CurrentNode() const;
    int GetSelectedItem();
    void SetSelectedItem(int index);
    // As SetSelectedItem; false, the sheet keeping its own, when it has no
    // such node or making it current failed.
    bool TrySelectItem(int index);
    void SelectNode(TfwDataSheetNode *node);

    // Editing ---------------------------------------------------------------
    void RefreshEditor();
    void CommitEdit();
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // Whether the current node may be changed now (may put the data set in edit mode).
    bool CanEditModify();
    bool EditPending() const { return m_editPending; }
    void ShowNodeMenu(TfwDataSheetNode *node);
    // The calendar of date filter nodes (their OnButtonClick): the range
    // picker "Calendario", preset with the editor's text.
    void PickDate();
    // The in-place editor's line while it is shown, else none.
    QLineEdit *EditorLine() const;
    // Puts a text in place of the editor's selection as if typed (caret after
    // it) and applies the edited text to the current node.
    void InsertEditorText(const QString &text);

    // Data binding ------------------------------------------------------------
    dataset::DataSource *DataSource() const;
    dataset::DataSource *ControlDataSource() const override { return DataSource(); }
    void SetDataSource(dataset::DataSource *source);
    TfwDataSheetDataLink *DataLink() const { return m_dataLink.get(); }

    // Look ------------------------------------------------------------------
    int CaptionWidth() const { return m_captionWidth; }
    void SetCaptionWidth(int width);
    quint8 SheetOptions() const { return m_sheetOptions; }
    void SetSheetOptions(quint8 options);
    QFont FixedFont() const { return m_fixedFont; }
    void SetFixedFont(const QFont &font);
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    QColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(const QColor &color);
    int RowHeight() const { return m_rowHeight; }
    // Row height for a font: 138% of its pixel height, made odd.
    static int RowHeightFor(const QFont &font, int logicalDpiY);
    // Whether the sheet or its editor has the focus.
    bool SheetFocused() const;

    NodeChangeEvent OnExpand;
    NodeChangeEvent OnCollapse;
    // Characters typed on the sheet or its editor (Enter is '\r'); a null key consumes it.
    KeyPressEvent OnKeyPress;

protected:
    // For sheets that bind some nodes themselves (BindFields overrides).
    static void SetNodeField(TfwDataSheetNode *node, dataset::Field *field);

    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TfwDataSheetNode;
    friend class TfwDataSheetDataLink;
    friend class TfwDataSheetEditorOwner;

    // Tree bookkeeping
    void attachNode(TfwDataSheetNode *parent, TfwDataSheetNode *node);
    void structureChanged();
    void ensureRows() const;
    void ensureIndexes() const;
    void registerName(TfwDataSheetNode *node, const QString &oldName);
    void nodeExpanded(TfwDataSheetNode *node);
    void nodeCollapsed(TfwDataSheetNode *node);
    void nodeValueChanged(TfwDataSheetNode *node);
    void nodeTextSet(TfwDataSheetNode *node);
    TfwDataSheetNode *addNode(TfwDataSheetNode *parent, const QString &caption, TfwNodeType type, const QString &name);

    // Editing cycle
    QString editorTextForRow(int row);
    void editorTextTyped(const QString &text);
    void dropPendingEdit();
    void revertEdit();
    bool nodeEditable(const TfwDataSheetNode *node) const;
    void updateEditor();
    void placeEditor();
    void setCurrent(TfwDataSheetNode *node);
    void moveToRow(int row);
    void toggle(TfwDataSheetNode *node);
    bool handleSheetKey(QKeyEvent *event);
    void runGuarded(const std::function<void()> &action);
    void focusChanged(QFocusEvent *event);

    // Geometry and painting
    void updateScrollBar();
    void updateColumns();
    void recomputeRowHeight();
    int rowAt(int y) const;
    QRect rowRect(int row) const;
    QRect valueRect(int row) const;
    int indentOf(const TfwDataSheetNode *node) const;
    QRect buttonRect(const TfwDataSheetNode *node, const QRect &row) const;
    void repaintNode(TfwDataSheetNode *node);
    void paintCaption(QPainter &p, const QRect &cell, TfwDataSheetNode *node, bool current);
    void paintValue(QPainter &p, const QRect &cell, TfwDataSheetNode *node, bool current);

    std::unique_ptr<TfwDataSheetNode> m_root;
    std::unique_ptr<TfwDataSheetDataLink> m_dataLink;
    TfwDBGridInplaceEdit *m_editor = nullptr;
    QHash<QString, TfwDataSheetNode *> m_names; // case-folded name -> node

    mutable std::vector<TfwDataSheetNode *> m_rows;
    mutable bool m_rowsDirty = false;
    mutable bool m_indexesDirty = false;
    int m_nodeCount = 0;
    TfwDataSheetNode *m_lastNode = nullptr; // last node in pre-order
    int m_updateCount = 0;

    TfwDataSheetNode *m_current = nullptr;
    bool m_editPending = false;
    QString m_typedText;
    QString m_shownText;
    TfwDataSheetNode *m_editingNode = nullptr;
    bool m_readOnly = false;
    bool m_lastFocused = false;

    int m_captionWidth = 198;
    quint8 m_sheetOptions = soHorzLines | soCurrentBold;
    QFont m_fixedFont;
    QColor m_color;
    QColor m_fixedColor;
    QColor m_currentCaptionColor;
    QColor m_separatorColor;
    int m_rowHeight = 17;
    bool m_sizing = false;
    bool m_shown = false; // caption widths are checked against the real width only after the first show
};

// The class the windows create.
class TfwDataSheet final : public TfwCustomDataSheet {
    Q_OBJECT
public:
    explicit TfwDataSheet(QWidget *parent = nullptr);
};

} // namespace talvo
