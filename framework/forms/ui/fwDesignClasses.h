/*
 * Defines the vocabulary of stored layouts: enumerations, per-control layout state, and the
 * classes that publish that state as Qt properties. Visual classes mix ILayoutControl into a Qt or
 * framework widget, and two macros supply shared accessors, which pass geometry to
 * SetControlBounds and alignment to AlignControls. Data controls store only the name of their
 * source; BindDataSource connects the real one later. A load builds the objects under a
 * TLayoutLoadGuard, adopts them, and then, with the guard gone, aligns the tree. After that, a
 * change to a geometry or alignment property can start a new alignment pass.
 */
#pragma once

#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QPointer>
#include <QStringList>

#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwPanels.h"
#include "framework/forms/ui/fwSpeedButton.h"
#include "platform/core/Color.h"
#include "platform/dataset/core/DataSource.h"

class QTabBar;

// The classes card layouts and designed forms are made of. Each publishes
// its stored state as Qt properties under the names layout texts use
// ("Left", "Align", "DataField"); Qt's own widget properties are not part of
// a layout. Only the classes registered here are ever created from a text.
namespace talvo::layout {
// Q_ENUM_NS and Q_FLAG_NS below need this: it gives the namespace a meta-object that holds the
// enumerator names. A lookup by name depends on the exact spelling, so renaming an enumerator
// changes which names are accepted.
Q_NAMESPACE

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)
enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
// bvLowered and bvRaised draw lines; bvSpace draws none but keeps the one-pixel margin; bvNone has
// neither.
Q_ENUM_NS(TBevelCut)
enum TBorderStyle { bsNone, bsSingle };
Q_ENUM_NS(TBorderStyle)
enum TFontCharset { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, OEM_CHARSET = 255 };
Q_ENUM_NS(TFontCharset)
enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
// The styles combine freely; bold and underline together are 1 + 4 = 5. An empty set is a plain
// font, since Apply switches every style not in the set off.
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)
enum TEdgeBorder { ebLeft = 1, ebTop = 2, ebRight = 4, ebBottom = 8 };
// These bits go on to the base frame as a plain int, so their values must agree with the ones it
// tests.
Q_DECLARE_FLAGS(TEdgeBorders, TEdgeBorder)
Q_FLAG_NS(TEdgeBorders)
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
// The square and circle kinds use the largest centred square that fits; the others fill the whole
// widget.
Q_ENUM_NS(TShapeType)

// What every layout control keeps beside its geometry.
struct TControlLayout {
    // Any value but alNone hands the control's place to AlignControls, and the anchors are then
    // ignored.
    TAlign align = alNone;
    // Left and top mean no movement when the container is resized. Adding right or bottom
    // stretches the control; right or bottom alone moves it.
    TAnchors anchors = TAnchors(akLeft | akTop);
    // Any negative value leaves the control out of FirstControlInTabOrder.
    int tabOrder = -1;
    // The wish of the layout, not the present state: isVisible() is false under a hidden parent,
    // while this stays true. Only controls with it set take up room when aligned.
    bool visible = true;
};

// Mixed into widget classes as a second base and found by dynamic_cast from the child objects. A
// child without it is left alone by alignment, anchoring and the tab-order search.
class ILayoutControl {
public:
    virtual ~ILayoutControl() = default;
    TControlLayout LayoutState;
};

// Controls bound to a data source by the name of its component.
class ILayoutDataControl {
public:
    virtual ~ILayoutDataControl() = default;
    // The component name as the layout stores it; it may be empty, and it says nothing about
    // whether a source is bound.
    virtual QString DataSourceName() const = 0;
    // Takes the source itself, which the caller has to find by name first. The implementations
    // below leave the stored name unchanged.
    virtual void BindDataSource(dataset::DataSource *source) = 0;
};

// Places the children of a container: aligned ones by kind (top, bottom,
// left, right, client), each kind in creation order, in what the others
// left; the rest keep their place.
void AlignControls(QWidget *container);
// After a load: aligns every container of the tree from the root down.
void AlignTree(QWidget *root);
// While a text is read, sizes are raw values: nothing is aligned or anchored.
class TLayoutLoadGuard {
public:
    // Opens a loading phase on the current thread. Guards may nest; loading lasts until the last
    // one is gone.
    TLayoutLoadGuard();
    // Only ends the phase, with no alignment of its own: AlignTree has to be called afterwards.
    ~TLayoutLoadGuard();
    // True while any guard lives on the calling thread; other threads are not affected.
    static bool Loading();
};
// Widgets a text created are parented as plain objects; this makes them
// proper child widgets, keeping their order, geometry and visibility.
void AdoptLoadedWidgets(QObject *root);
// Sets bounds and realigns the parent when the control is aligned.
void SetControlBounds(QWidget *control, int left, int top, int width, int height);
// Makes a widget a container whose aligned and anchored children follow it.
void InstallContainer(QWidget *container);
// The first control in tab order under root (deepest first); none when no
// control has a tab order.
QWidget *FirstControlInTabOrder(QWidget *root);

// Registers every layout class with the form-text reader (once).
void RegisterLayoutClasses();
// Whether a class may be created from a layout.
bool IsLayoutClass(const QString &className);
// The classes of a designer palette page, in order. Other libraries (the
// report engine) add theirs to a page of their own.
QStringList PaletteClasses(const QString &page);
// Pages in the order of their first registration. A page that another library adds before
// RegisterLayoutClasses has run comes ahead of the standard one.
QStringList PalettePages();
// Registers the class with the form-text reader as well, so a class on a palette page can also be
// read from a text. The page is created on first use, and a class appears on it once however often
// this is called.
void RegisterPaletteClass(const QString &page, const QMetaObject *meta, std::function<QObject *()> factory);

// Geometry, alignment, visibility and tab-order properties for a class that is both a QWidget and
// an ILayoutControl. It must stand inside the class body and ends with private:, so members after
// it need their own access label. The geometry setters change one value and pass the other three
// on as they are. On an aligned control the new value may not last: Left set to 10 on an alTop
// child is put back to the left edge of the client area, while a new Height stays and moves the
// siblings. Under a load guard the values are kept raw.
#define TALVO_LAYOUT_CONTROL                                                                                           \
    Q_PROPERTY(int Left READ layoutLeft WRITE setLayoutLeft)                                                           \
    Q_PROPERTY(int Top READ layoutTop WRITE setLayoutTop)                                                              \
    Q_PROPERTY(int Width READ layoutWidth WRITE setLayoutWidth)                                                        \
    Q_PROPERTY(int Height READ layoutHeight WRITE setLayoutHeight)                                                     \
    Q_PROPERTY(talvo::layout::TAlign Align READ layoutAlign WRITE setLayoutAlign)                                      \
    Q_PROPERTY(talvo::layout::TAnchors Anchors READ layoutAnchors WRITE setLayoutAnchors)                              \
    Q_PROPERTY(bool Visible READ layoutVisible WRITE setLayoutVisible)                                                 \
    Q_PROPERTY(int TabOrder READ layoutTabOrder WRITE setLayoutTabOrder)                                               \
public:                                                                                                                \
    int layoutLeft() const                                                                                             \
    {                                                                                                                  \
        return x();                                                                                                    \
    }                                                                                                                  \
    void setLayoutLeft(int v)                                                                                          \
    {                                                                                                                  \
        talvo::layout::SetControlBounds(this, v, y(), width(), height());                                              \
    }                                                                                                                  \
    int layoutTop() const                                                                                              \
    {                                                                                                                  \
        return y();                                                                                                    \
    }                                                                                                                  \
    void setLayoutTop(int v)                                                                                           \
    {                                                                                                                  \
        talvo::layout::SetControlBounds(this, x(), v, width(), height());                                              \
    }                                                                                                                  \
    int layoutWidth() const                                                                                            \
    {                                                                                                                  \
        return width();                                                                                                \
    }                                                                                                                  \
    void setLayoutWidth(int v)                                                                                         \
    {                                                                                                                  \
        talvo::layout::SetControlBounds(this, x(), y(), v, height());                                                  \
    }                                                                                                                  \
    int layoutHeight() const                                                                                           \
    {                                                                                                                  \
        return height();                                                                                               \
    }                                                                                                                  \
    void setLayoutHeight(int v)                                                                                        \
    {                                                                                                                  \
        talvo::layout::SetControlBounds(this, x(), y(), width(), v);                                                   \
    }                                                                                                                  \
    talvo::layout::TAlign layoutAlign() const                                                                          \
    {                                                                                                                  \
        return LayoutState.align;                                                                                      \
    }                                                                                                                  \
    void setLayoutAlign(talvo::layout::TAlign a)                                                                       \
    {                                                                                                                  \
        LayoutState.align = a;                                                                                         \
        if (parentWidget())                                                                                            \
            talvo::layout::AlignControls(parentWidget());                                                              \
    }                                                                                                                  \
    talvo::layout::TAnchors layoutAnchors() const                                                                      \
    {                                                                                                                  \
        return LayoutState.anchors;                                                                                    \
    }                                                                                                                  \
    void setLayoutAnchors(talvo::layout::TAnchors a)                                                                   \
    {                                                                                                                  \
        LayoutState.anchors = a;                                                                                       \
    }                                                                                                                  \
    bool layoutVisible() const                                                                                         \
    {                                                                                                                  \
        return LayoutState.visible;                                                                                    \
    }                                                                                                                  \
    void setLayoutVisible(bool v)                                                                                      \
    {                                                                                                                  \
        LayoutState.visible = v;                                                                                       \
        setHidden(!v);                                                                                                 \
    }                                                                                                                  \
    int layoutTabOrder() const                                                                                         \
    {                                                                                                                  \
        return LayoutState.tabOrder;                                                                                   \
    }                                                                                                                  \
    void setLayoutTabOrder(int v)                                                                                      \
    {                                                                                                                  \
        LayoutState.tabOrder = v;                                                                                      \
    }                                                                                                                  \
                                                                                                                       \
private:

// A font as layouts store it; changes reach the control that owns it.
class TFont : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::layout::TFontCharset Charset READ Charset WRITE SetCharset)
    Q_PROPERTY(talvo::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(talvo::layout::TFontStyles Style READ Style WRITE SetStyle)
public:
    // The control becomes the QObject parent, so it deletes the font, and AdoptLoadedWidgets finds
    // the font among its children. Nothing is applied yet: the control keeps its own font until a
    // setter runs.
    explicit TFont(QWidget *control);
    TFontCharset Charset() const { return m_charset; }
    void SetCharset(TFontCharset c) { m_charset = c; }
    TColor Color() const { return m_color; }
    void SetColor(TColor c);
    int Height() const { return m_height; }
    // Measured in pixels with the sign ignored, so -11 and 11 give the same size; 0 leaves the
    // control's size as it is.
    void SetHeight(int h);
    QString Name() const { return m_name; }
    void SetName(const QString &n);
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles s);
    void Apply();
    // Does nothing unless a setter ran under a load guard since the last Apply.
    void ApplyPending();

private:
    void changed();
    // Also this object's parent, so it outlives the font. It must not be null, since Apply reads
    // its font and palette.
    QWidget *m_control;
    // Collapses any number of setter calls during a load into one Apply.
    bool m_pending = false;
    TFontCharset m_charset = DEFAULT_CHARSET;
    // These initial values reach the control only together with the first change: setting just the
    // style, for example, also brings in the name, height and colour held here.
    TColor m_color = colors::clWindowText;
    int m_height = -11;
    QString m_name = QStringLiteral("Tahoma");
    TFontStyles m_style;
};

// Colour, font and caption shared by the plain visual classes.
#define TALVO_LAYOUT_LOOK                                                                                              \
    Q_PROPERTY(talvo::TColor Color READ layoutColor WRITE setLayoutColor)                                              \
    Q_PROPERTY(bool ParentColor READ layoutParentColor WRITE setLayoutParentColor)                                     \
    Q_PROPERTY(talvo::layout::TFont *Font READ layoutFont)                                                             \
    Q_PROPERTY(bool ParentFont READ layoutParentFont WRITE setLayoutParentFont)                                        \
public:                                                                                                                \
    talvo::TColor layoutColor() const                                                                                  \
    {                                                                                                                  \
        return m_look.color;                                                                                           \
    }                                                                                                                  \
    void setLayoutColor(talvo::TColor c)                                                                               \
    {                                                                                                                  \
        m_look.color = c;                                                                                              \
        m_look.parentColor = false;                                                                                    \
        talvo::layout::ApplyLook(this, m_look);                                                                        \
    }                                                                                                                  \
    bool layoutParentColor() const                                                                                     \
    {                                                                                                                  \
        return m_look.parentColor;                                                                                     \
    }                                                                                                                  \
    void setLayoutParentColor(bool v)                                                                                  \
    {                                                                                                                  \
        m_look.parentColor = v;                                                                                        \
        talvo::layout::ApplyLook(this, m_look);                                                                        \
    }                                                                                                                  \
    talvo::layout::TFont *layoutFont() const                                                                           \
    {                                                                                                                  \
        return m_font;                                                                                                 \
    }                                                                                                                  \
    bool layoutParentFont() const                                                                                      \
    {                                                                                                                  \
        return m_look.parentFont;                                                                                      \
    }                                                                                                                  \
    void setLayoutParentFont(bool v)                                                                                   \
    {                                                                                                                  \
        m_look.parentFont = v;                                                                                         \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    talvo::layout::TLook m_look;                                                                                       \
    talvo::layout::TFont *m_font = new talvo::layout::TFont(this);

// Colour state behind TALVO_LAYOUT_LOOK. The macro above may name it early because it is expanded
// only in the classes further down.
struct TLook {
    // Takes effect only while parentColor is false; setting a colour through the property clears
    // that flag.
    TColor color = colors::clBtnFace;
    bool parentColor = true;
    bool parentFont = true;
};
// Works on the background alone: the palette's Window colour and the fill flag. Fonts and text
// colour are TFont's part. A change to the look has no visible effect until this is called.
void ApplyLook(QWidget *control, const TLook &look);

// A caption. With AutoSize (the default) it is as large as its text: a
// right-justified one keeps its right edge, any other its left edge.
class TLabel : public QLabel, public ILayoutControl {
    Q_OBJECT
    TALVO_LAYOUT_CONTROL
    TALVO_LAYOUT_LOOK
    Q_PROPERTY(QString Caption READ text WRITE SetCaption)
    Q_PROPERTY(talvo::layout::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
public:
    Q_INVOKABLE explicit TLabel(QWidget *parent = nullptr);
    // Goes through here rather than setText so that an auto-sized label is refitted; a direct
    // setText leaves the bounds as they were.
    void SetCaption(const QString &caption);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment a);
    bool AutoSize() const { return m_autoSize; }
    // Switching it on fits the label at once, outside a load; switching it off keeps the present
    // size.
    void SetAutoSize(bool on);
    // Fits the label to its text now (a layout being read calls it once its
    // fonts are in place).
    void AdjustBounds();

protected:
    void changeEvent(QEvent *event) override;

private:
    TAlignment m_alignment = taLeftJustify;
    bool m_autoSize = true;
};

// The framework's caption. It starts without a width, so a right-justified
// one read from a layout ends where its Left says: the standard card layout
// puts each field's label there, ten pixels before the field's edit.
class TfwLabel : public TLabel {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfwLabel(QWidget *parent = nullptr);
};

// A container with a bevel and a centred caption. Its contents margins follow the bevel, and
// AlignControls takes the room for aligned children from them.
class TPanel : public QFrame, public ILayoutControl {
    Q_OBJECT
    TALVO_LAYOUT_CONTROL
    TALVO_LAYOUT_LOOK
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(talvo::layout::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
public:
    explicit TPanel(QWidget *parent = nullptr);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &c);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    // Changes the margin as well as the lines: going from bvRaised to bvNone gives aligned
    // children one more pixel on each side, so they are placed anew.
    void SetBevelOuter(TBevelCut b);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    TBevelCut m_bevelOuter = bvRaised;
};

// Adds a border style that is stored with the layout; the property writes the member directly, so
// setting it runs no code.
class TfwPanel : public TPanel {
    Q_OBJECT
    Q_PROPERTY(talvo::layout::TBorderStyle BorderStyle MEMBER m_borderStyle)
public:
    explicit TfwPanel(QWidget *parent = nullptr);

private:
    TBorderStyle m_borderStyle = bsNone;
};

// Names a module beside what a panel has. The inherited constructor gives it the panel's size,
// margins and container behaviour.
class TfwDockPanel : public TfwPanel {
    Q_OBJECT
    Q_PROPERTY(QString Module MEMBER Module)
public:
    using TfwPanel::TfwPanel;
    QString Module;
};

// Shares its name with the framework class it extends, so the base has to be written as
// ::talvo::TfwFrame. It keeps its own copy of colour and edges, which the properties read; change
// them through the setters here, or the copy no longer matches the base.
class TfwFrame : public ::talvo::TfwFrame, public ILayoutControl {
    Q_OBJECT
    TALVO_LAYOUT_CONTROL
    Q_PROPERTY(talvo::TColor Color READ Color WRITE SetLayoutColor)
    Q_PROPERTY(talvo::layout::TEdgeBorders InnerEdges READ InnerEdges WRITE SetInnerEdgeSet)
    Q_PROPERTY(talvo::layout::TEdgeBorders OuterEdges READ OuterEdges WRITE SetOuterEdgeSet)
public:
    explicit TfwFrame(QWidget *parent = nullptr);
    TColor Color() const { return m_color; }
    void SetLayoutColor(TColor c);
    TEdgeBorders InnerEdges() const { return m_inner; }
    void SetInnerEdgeSet(TEdgeBorders e);
    TEdgeBorders OuterEdges() const { return m_outer; }
    void SetOuterEdgeSet(TEdgeBorders e);

private:
    TColor m_color = colors::clWindow;
    TEdgeBorders m_inner = TEdgeBorders(ebLeft | ebTop | ebRight | ebBottom);
    TEdgeBorders m_outer = TEdgeBorders(ebLeft | ebTop | ebRight | ebBottom);
};

// Adds only a caption as stored state: position, size and visibility come from the page control.
// With the default state (alNone, left and top anchors) neither alignment nor anchoring touches
// it.
class TTabSheet : public QWidget, public ILayoutControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TTabSheet(QWidget *parent = nullptr);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &c);

private:
    QString m_caption;
};

// A page control whose pages are its own children, so that a layout nests
// them directly; the tab bar is an inner part.
class TfwPageControl : public QWidget, public ILayoutControl {
    Q_OBJECT
    TALVO_LAYOUT_CONTROL
    Q_CLASSINFO("FormTextReferences", "ActivePage")
    Q_PROPERTY(QString ActivePage READ ActivePageName WRITE SetActivePageName)
    Q_PROPERTY(bool HotTrack MEMBER m_hotTrack)
public:
    explicit TfwPageControl(QWidget *parent = nullptr);
    // Built anew from the child objects on each call. The index of a page here is also its tab's
    // index.
    QList<TTabSheet *> Pages() const;
    TTabSheet *ActivePage() const;
    // Remembers the page by object name, so names have to differ by more than letter case. A null
    // page clears the name.
    void SetActivePage(TTabSheet *page);
    // Gives the name of the page in use, which may differ from the stored one after a fallback;
    // without pages it is the stored name.
    QString ActivePageName() const;
    // May be called before the pages exist, as can happen when a text gives the property ahead of
    // the nested pages; the name is resolved at each lookup.
    void SetActivePageName(const QString &name);
    QTabBar *TabBar() const { return m_tabs; }
    // Rebuilds the tabs from the pages (after pages come or go).
    void RefreshPages();
    // The widget's area below the tab strip, never of negative height. Aligned children and pages
    // are placed by it.
    QRect PageArea() const;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePages();
    // Null until the constructor has created the bar; RefreshPages and PageArea may be reached
    // before that and check it.
    QTabBar *m_tabs = nullptr;
    // A name rather than a pointer, so a deleted page leaves nothing dangling and a page may
    // arrive later.
    QString m_activeName;
    bool m_hotTrack = false;
    // Set while RefreshPages edits the bar; it shuts out both the bar's own signal and a nested
    // refresh.
    bool m_refreshing = false;
};

// Reading a layout sets only the names; the source itself comes with BindDataSource, called with
// the one that DataSourceName stands for.
class TfwDBEdit : public ::talvo::TfwDBEdit, public ILayoutControl, public ILayoutDataControl {
    Q_OBJECT
    TALVO_LAYOUT_CONTROL
    Q_CLASSINFO("FormTextReferences", "DataSource")
    Q_PROPERTY(QString DataSource READ DataSourceName WRITE SetDataSourceName)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
public:
    explicit TfwDBEdit(QWidget *parent = nullptr);
    QString DataSourceName() const override { return m_dataSourceName; }
    void SetDataSourceName(const QString &name) { m_dataSourceName = name; }
    void BindDataSource(dataset::DataSource *source) override { SetDataSource(source); }

private:
    QString m_dataSourceName;
};

class TfwDBText : public ::talvo::TfwDBText, public ILayoutControl, public ILayoutDataControl {
    Q_OBJECT
    TALVO_LAYOUT_CONTROL
    TALVO_LAYOUT_LOOK
    Q_CLASSINFO("FormTextReferences", "DataSource")
    Q_PROPERTY(QString DataSource READ DataSourceName WRITE SetDataSourceName)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
public:
    explicit TfwDBText(QWidget *parent = nullptr);
    QString DataSourceName() const override { return m_dataSourceName; }
    void SetDataSourceName(const QString &name) { m_dataSourceName = name; }
    void BindDataSource(dataset::DataSource *source) override { SetDataSource(source); }

private:
    QString m_dataSourceName;
};

// A field's caption: its display label, with a colon when ShowColon.
class TfwDBFieldLabel : public TfwDBText {
    Q_OBJECT
    Q_PROPERTY(bool ShowColon MEMBER m_showColon)
public:
    using TfwDBText::TfwDBText;

protected:
    // Depends only on the field's display label and the colon setting; a label Amount becomes
    // "Amount:".
    QString FieldText(const dataset::Field &field) const override;

private:
    bool m_showColon = true;
};

class TfwShape : public QWidget, public ILayoutControl {
    Q_OBJECT
    TALVO_LAYOUT_CONTROL
    Q_PROPERTY(talvo::layout::TShapeType Shape READ Shape WRITE SetShape)
public:
    explicit TfwShape(QWidget *parent = nullptr);
    TShapeType Shape() const { return m_shape; }
    void SetShape(TShapeType s);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TShapeType m_shape = stRectangle;
};

// A strip 3 pixels wide that starts out left-aligned, so it lands to the right of the left-aligned
// children created before it.
class TfwSplitter : public QWidget, public ILayoutControl {
    Q_OBJECT
    TALVO_LAYOUT_CONTROL
public:
    explicit TfwSplitter(QWidget *parent = nullptr);
};

// Both a container and a data control: its children are aligned in it, and its source is bound by
// name like that of the edit.
class TfwGridPanel : public ::talvo::TfwGridPanel, public ILayoutControl, public ILayoutDataControl {
    Q_OBJECT
    TALVO_LAYOUT_CONTROL
    Q_CLASSINFO("FormTextReferences", "DataSource")
    Q_PROPERTY(QString DataSource READ DataSourceName WRITE SetDataSourceName)
public:
    explicit TfwGridPanel(QWidget *parent = nullptr);
    QString DataSourceName() const override { return m_dataSourceName; }
    void SetDataSourceName(const QString &name) { m_dataSourceName = name; }
    void BindDataSource(dataset::DataSource *source) override { SetDataSource(source); }

private:
    QString m_dataSourceName;
};

// The same control under a second class name. Q_OBJECT gives it a meta-object of its own, and with
// it the separate name it is registered by.
class TDBEdit : public TfwDBEdit {
    Q_OBJECT
public:
    using TfwDBEdit::TfwDBEdit;
};

class TShape : public TfwShape {
    Q_OBJECT
public:
    using TfwShape::TfwShape;
};

// Caption is the button's own text, so there is no second copy to keep in step.
class TButton : public QPushButton, public ILayoutControl {
    Q_OBJECT
    TALVO_LAYOUT_CONTROL
    Q_PROPERTY(QString Caption READ text WRITE setText)
public:
    explicit TButton(QWidget *parent = nullptr);
};

class TfwButton : public TButton {
    Q_OBJECT
public:
    using TButton::TButton;
};

// The speed button that opens its linked module (the framework's own).
class TfwSpeedButton : public ::talvo::TfwSpeedButton, public ILayoutControl {
    Q_OBJECT
    TALVO_LAYOUT_CONTROL
    Q_PROPERTY(QString Caption READ text WRITE setText)
public:
    explicit TfwSpeedButton(QWidget *parent = nullptr);
};

// Actions of a layout: kept so that stored layouts holding them read back.
class TAction : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(QString Hint MEMBER Hint)
    Q_PROPERTY(bool Enabled MEMBER Enabled)
    Q_PROPERTY(bool Visible MEMBER Visible)
public:
    Q_INVOKABLE explicit TAction(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    QString Caption;
    QString Hint;
    bool Enabled = true;
    bool Visible = true;
};

class TActionList : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TActionList(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};

// A named data source of a layout; data controls find it by name.
class TDataSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool AutoEdit READ AutoEdit WRITE SetAutoEdit)
public:
    explicit TDataSource(QObject *parent = nullptr);
    // The inner source belongs to this object and ends with it; callers may bind it but must not
    // delete it.
    dataset::DataSource *Source() { return &m_source; }
    bool AutoEdit() const { return m_source.AutoEdit(); }
    void SetAutoEdit(bool v) { m_source.setAutoEdit(v); }

private:
    dataset::DataSource m_source;
};

} // namespace talvo::layout

// Declared outside the namespace and after the types. Inside the classes above, joining two
// enumerators gives a plain int, which is why the default sets are wrapped in TEdgeBorders(...) or
// TAnchors(...).
Q_DECLARE_OPERATORS_FOR_FLAGS(talvo::layout::TAnchors)
Q_DECLARE_OPERATORS_FOR_FLAGS(talvo::layout::TFontStyles)
Q_DECLARE_OPERATORS_FOR_FLAGS(talvo::layout::TEdgeBorders)
