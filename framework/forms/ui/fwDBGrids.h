#pragma once

#include <algorithm>

#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>

#include "framework/forms/ui/fwDataAware.h"
#include "platform/core/Color.h"
#include "platform/core/FormText.h"

class QPainter;

namespace talvo {

namespace dataset {
class DataSet;
class DataSource;
class DataSetModel;
class Field;
} // namespace dataset

class TfwBookmarkList;
class TTalvoCustomDBGrid;

// A platform colour on this screen (system colours through the palette).
QColor GridQColor(TColor c);

// A font as grid layouts store it. An empty name or a size of 0 keeps what
// the font it is laid over has.
class TGridFont : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::TColor Color MEMBER m_color)
    Q_PROPERTY(QString Name MEMBER m_name)
    Q_PROPERTY(int Size MEMBER m_size)
    Q_PROPERTY(TFontStyles Style READ Style WRITE setStyle)
public:
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

    explicit TGridFont(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    TColor Color() const { return m_color; }
    void setColor(TColor c) { m_color = c; }
    QString Name() const { return m_name; }
    int Size() const { return m_size; }
    TFontStyles Style() const { return m_style; }
    void setStyle(TFontStyles s) { m_style = s; }
    void Assign(const TGridFont &other);
    bool operator==(const TGridFont &other) const;
    // This font laid over `base`.
    QFont toQFont(const QFont &base) const;
    void setFromQFont(const QFont &font);

private:
    TColor m_color = colors::clWindowText;
    QString m_name;
    int m_size = 0;
    TFontStyles m_style;
};

class TColumnTitle : public QObject {
    Q_OBJECT
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(talvo::TColor Color MEMBER m_color)
    Q_PROPERTY(talvo::TGridFont *Font READ Font)
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)

    explicit TColumnTitle(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    TAlignment Alignment() const { return m_alignment; }
    void setAlignment(TAlignment a) { m_alignment = a; }
    // The caption set, else the field's display label (see TColumn::TitleCaption).
    QString Caption() const { return m_caption; }
    void setCaption(const QString &c) { m_caption = c; }
    TColor Color() const { return m_color; }
    void setColor(TColor c) { m_color = c; }
    TGridFont *Font() { return &m_font; }
    const TGridFont *Font() const { return &m_font; }
    void Assign(const TColumnTitle &other);
    void RestoreDefaults();

private:
    TAlignment m_alignment = taLeftJustify;
    QString m_caption;
    TColor m_color = colors::clBtnFace;
    TGridFont m_font;
};

// A column of a data grid. Only the properties are streamed with a layout
// and copied by Assign: the display format and the edit mask are not.
class TColumn : public QObject {
    Q_OBJECT
    Q_PROPERTY(TColumnTitle::TAlignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(ButtonStyleType ButtonStyle MEMBER m_buttonStyle)
    Q_PROPERTY(talvo::TColor Color MEMBER m_color)
    Q_PROPERTY(int DropDownRows MEMBER m_dropDownRows)
    Q_PROPERTY(bool Expanded MEMBER m_expanded)
    Q_PROPERTY(QString FieldName READ FieldName WRITE setFieldName)
    Q_PROPERTY(talvo::TGridFont *Font READ Font)
    Q_PROPERTY(QStringList PickList MEMBER m_pickList)
    Q_PROPERTY(bool ReadOnly MEMBER m_readOnly)
    Q_PROPERTY(talvo::TColumnTitle *Title READ Title)
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(bool Visible MEMBER m_visible)
public:
    enum ButtonStyleType { cbsAuto, cbsEllipsis, cbsNone };
    Q_ENUM(ButtonStyleType)

    explicit TColumn(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    QString FieldName() const { return m_fieldName; }
    void setFieldName(const QString &name) { m_fieldName = name; }
    TColumnTitle *Title() { return &m_title; }
    const TColumnTitle *Title() const { return &m_title; }
    // The width assigned, or -1 while the default width applies.
    int Width() const { return m_width; }
    void setWidth(int w) { m_width = w; }
    bool WidthAssigned() const { return m_width >= 0; }
    TColumnTitle::TAlignment Alignment() const { return m_alignment; }
    void setAlignment(TColumnTitle::TAlignment a)
    {
        m_alignment = a;
        m_alignmentAssigned = true;
    }
    bool AlignmentAssigned() const { return m_alignmentAssigned; }
    TColor Color() const { return m_color; }
    void setColor(TColor c) { m_color = c; }
    TGridFont *Font() { return &m_font; }
    const TGridFont *Font() const { return &m_font; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool ro) { m_readOnly = ro; }
    bool Visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    ButtonStyleType ButtonStyle() const { return m_buttonStyle; }
    void setButtonStyle(ButtonStyleType s) { m_buttonStyle = s; }
    int DropDownRows() const { return m_dropDownRows; }
    QStringList PickList() const { return m_pickList; }
    void setPickList(const QStringList &l) { m_pickList = l; }

    // Not part of a layout.
    QString Format;
    QString Mask;

    // Copies the streamed properties; Format and Mask stay as they are.
    void Assign(const TColumn &other);
    // Forgets every assigned value of the column and its title; the pick list
    // goes and the button style returns to cbsAuto (Format and Mask stay).
    void RestoreDefaults();

private:
    QString m_fieldName;
    TColumnTitle m_title;
    int m_width = -1;
    TColumnTitle::TAlignment m_alignment = TColumnTitle::taLeftJustify;
    bool m_alignmentAssigned = false;
    TColor m_color = colors::clWindow;
    TGridFont m_font;
    bool m_readOnly = false;
    bool m_visible = true;
    ButtonStyleType m_buttonStyle = cbsAuto;
    int m_dropDownRows = 7;
    QStringList m_pickList;
    bool m_expanded = true;
};

using TDBGridColumns = FormCollectionOf<TColumn>;

enum TDBGridOption : unsigned {
    dgEditing = 1u << 0,
    dgAlwaysShowEditor = 1u << 1,
    dgTitles = 1u << 2,
    dgIndicator = 1u << 3,
    dgColumnResize = 1u << 4,
    dgColLines = 1u << 5,
    dgRowLines = 1u << 6,
    dgTabs = 1u << 7,
    dgRowSelect = 1u << 8,
    dgAlwaysShowSelection = 1u << 9,
    dgConfirmDelete = 1u << 10,
    dgCancelOnExit = 1u << 11,
    dgMultiSelect = 1u << 12,
};
using TDBGridOptions = unsigned;

// Draw state of a cell.
enum TGridDrawStateFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

// The data-aware grid the framework grids are built on: a table view over
// the data set's model whose columns are the grid's own column collection.
// The current row is the data set's current record, both ways; the
// multi-selection is a bookmark list, never the view's selection model.
class TTalvoCustomDBGrid : public QTableView, public IfwDataGridControl {
    Q_OBJECT
public:
    explicit TTalvoCustomDBGrid(QWidget *parent = nullptr);
    ~TTalvoCustomDBGrid() override;

    dataset::DataSource *DataSource() const;
    void SetDataSource(dataset::DataSource *source);
    dataset::DataSet *DataSet() const;
    bool LinkActive() const;

    TDBGridOptions Options() const { return m_options; }
    void SetOptions(TDBGridOptions options);
    bool HasOption(TDBGridOption o) const { return (m_options & o) != 0; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool ro);
    // The in-place editor's button of a column with an ellipsis was clicked.
    std::function<void()> OnEditButtonClick;

    // The stored columns. Empty: one default column per visible field.
    TDBGridColumns &Columns() { return m_columns; }
    // Turns the default columns into stored ones (before the user changes them).
    void MaterializeColumns();
    // The columns shown (the stored ones, or the default ones).
    int ColumnCount() const;
    TColumn *ColumnAt(int index) const;
    int IndexOfColumn(const TColumn *column) const;
    dataset::Field *ColumnField(const TColumn *column) const;
    // The column's caption: its own, else the field's display label.
    QString TitleCaption(const TColumn *column) const;
    // The column's alignment: its own when assigned, else the field's.
    TColumnTitle::TAlignment ColumnAlignment(const TColumn *column) const;
    int DefaultWidth(const TColumn *column) const;
    int ColumnWidth(const TColumn *column) const;
    int DefaultColumnWidth() const { return m_defaultColumnWidth; }
    // The column under the cursor (the view's current column).
    TColumn *SelectedColumn() const;
    int SelectedIndex() const;
    void SetSelectedIndex(int index);
    // The field of the current column (none when it has none); setting it
    // makes the first column of that field current.
    dataset::Field *SelectedField() const;
    void SetSelectedField(const dataset::Field *field);

    // Data columns kept at the left while the others scroll by whole columns
    // (the columns scrolled off are hidden). Setting them scrolls back.
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int count);
    // The first scrolling column shown.
    int LeftCol() const { return std::max(m_leftCol, m_fixedCols); }
    void SetLeftCol(int column);

    TGridFont *Font() { return &m_font; }
    TGridFont *TitleFont() { return &m_titleFont; }
    QFont CellFont(const TColumn *column) const;
    QFont TitleQFont(const TColumn *column) const;
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int h);
    TColor Color() const { return m_color; }
    void SetColor(TColor c) { m_color = c; }
    TColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(TColor c) { m_fixedColor = c; }

    bool ToggleSelectOnClick = false;
    bool KeepSelection = false;

    // The edit mask of a cell's editor: the column's Mask, else the field's.
    QString GetEditMask(const TColumn *column) const;

    // Rebuild after the columns, fonts or options changed.
    void LayoutChanged();
    // Opens or closes the in-place editor on the current cell.
    void ShowEditor();
    bool EditorMode() const;

    // IfwDataGridControl
    dataset::DataSource *ControlDataSource() const override { return DataSource(); }
    void CloseEditor() override;
    bool GridReadOnly() const override { return m_readOnly; }
    TfwBookmarkList *SelectedRows() const override;

    // The grid's in-place editor for a cell of `column`, parented to
    // `parent`. Its user property (a QLineEdit's text) carries the cell's
    // text both ways. This is the one place a grid chooses its editor.
    virtual QWidget *CreateEditor(QWidget *parent, TColumn *column);
    // A column whose cells offer a button: their editor opens even where
    // the value may not be changed, so the button is within reach.
    virtual bool ColumnOffersButton(const TColumn *column) const
    {
        return column->ButtonStyle() == TColumn::cbsEllipsis;
    }
    // Puts the data set into editing for a change of the current cell;
    // false when the cell may not be changed.
    bool CanEditModify();
    // The in-place editor open now, or null.
    QWidget *InplaceEditor() const;

    // Painting entry points (title row d = -1).
    virtual void DrawCell(QPainter &painter, const QRect &rect, int dataColumn, int dataRow, TGridDrawState state);
    virtual void DrawIndicator(QPainter &painter, const QRect &rect, int dataRow);
    virtual void DrawTitle(QPainter &painter, const QRect &rect, int dataColumn);
    // The text a data cell shows.
    virtual QString CellText(const TColumn *column, dataset::Field *field) const;
    // Whether the row (0-based in the data set's order) is in the selection.
    bool IsRowSelected(int row) const;

    // Data row under the view's current index (-1 when none).
    int CurrentRow() const;

signals:
    void titleClicked(talvo::TColumn *column);
    void columnMoved(int from, int to);

protected:
    // Events of the core under the platform's names.
    virtual void TitleClick(TColumn *column);
    virtual void DefineFieldMap() { }
    virtual void SetColumnAttributes();
    virtual void ColumnMoved(int from, int to);
    virtual void ColWidthsChanged() { }
    // The key handling of the core; returns true when the key was used.
    virtual bool GridKeyDown(QKeyEvent *event);

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    // A key pressed in the in-place editor, before the editor sees it; true
    // when the grid used it.
    virtual bool EditorKeyPress(QKeyEvent *event)
    {
        Q_UNUSED(event);
        return false;
    }
    // The focus left the grid and its editor for another control: an
    // unchanged new row is dropped (dgCancelOnExit), else the editor's text
    // goes to its field.
    virtual void GridExit();
    // A right-button press on a title; true when it was used (a menu).
    virtual bool TitleRightPress(int dataColumn, QPoint globalPos);

    // Appends a row after the last one (Down on the last row of an editable grid).
    bool CanAppend() const;
    void AppendRow();
    bool m_columnMovedFlag = false;
    bool m_userSizing = false;

private:
    class Model;
    class Delegate;
    class TitleHeader;
    class IndicatorHeader;
    class EditorLink;
    friend class Model;
    friend class Delegate;
    friend class TitleHeader;
    friend class IndicatorHeader;

    void modelReset();
    void scrolledTo(int row);
    void rebuildDefaultColumns();
    void applyColumnSizes();
    void moveColumnInCollection(int from, int to);
    // Before the data set posts: the editor's changed text goes to its field.
    bool writeEditorText();

    dataset::DataSetModel *m_source = nullptr;
    Model *m_model = nullptr;
    std::unique_ptr<EditorLink> m_editorLink;
    TitleHeader *m_titles = nullptr;
    IndicatorHeader *m_indicator = nullptr;
    TDBGridColumns m_columns;
    std::vector<std::unique_ptr<TColumn>> m_defaultColumns;
    std::unique_ptr<TfwBookmarkList> m_selection;
    QPointer<dataset::DataSet> m_selectionDataSet;
    QList<dataset::Field *> m_lastFields;
    bool m_lastActive = false;
    TGridFont m_font;
    TGridFont m_titleFont;
    TDBGridOptions m_options = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs
        | dgConfirmDelete | dgCancelOnExit;
    TColor m_color = colors::clWindow;
    TColor m_fixedColor = colors::clBtnFace;
    int m_defaultColumnWidth = 64;
    int m_fixedCols = 0;
    int m_leftCol = 0;
    int m_defaultRowHeight = 24;
    bool m_readOnly = false;
    bool m_syncing = false;
    bool m_rebuilding = false;
};

} // namespace talvo

Q_DECLARE_OPERATORS_FOR_FLAGS(talvo::TGridFont::TFontStyles)
