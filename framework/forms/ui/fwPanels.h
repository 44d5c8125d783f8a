#pragma once

#include <QColor>
#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>

class QLayout;

// The framework's visual building blocks: the view bar, framed control,
// panels, the size grip of the module windows' bottom bar, page control and
// the speed button that opens a linked module.
namespace talvo {

enum TTextBevel { tbNone, tbLowered, tbRaised, tbShadowed };
enum TfwArrowAlignment { vbLeftCenter, vbLeftTop, vbLeftBottom, vbRightCenter, vbRightTop, vbRightBottom };
enum TfwBevel { bvNone, bvLowered, bvRaised };

// A caption strip with a drop-down arrow that opens a list of views or choices.
class TfwViewBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int BevelInner MEMBER BevelInner)
    Q_PROPERTY(int BevelOuter MEMBER BevelOuter)
    Q_PROPERTY(int BevelWidth MEMBER BevelWidth)
    Q_PROPERTY(int BorderWidth MEMBER BorderWidth)
    Q_PROPERTY(int TextBevel MEMBER TextBevel)
    Q_PROPERTY(QColor TextHighlight MEMBER TextHighlight)
    Q_PROPERTY(QColor TextShadow MEMBER TextShadow)
    Q_PROPERTY(QColor ColorArrowIn MEMBER ColorArrowIn)
    Q_PROPERTY(QColor ColorArrowOut MEMBER ColorArrowOut)
    Q_PROPERTY(bool Arrow3D MEMBER Arrow3D)
    Q_PROPERTY(QColor BevelColorHighLight MEMBER BevelColorHighLight)
    Q_PROPERTY(QColor BevelColorShadow MEMBER BevelColorShadow)
    Q_PROPERTY(bool AutoChangeColorArrow MEMBER AutoChangeColorArrow)
    Q_PROPERTY(int ArrowAlignment MEMBER ArrowAlignment)
    Q_PROPERTY(bool ArrowVisible MEMBER ArrowVisible)
    Q_PROPERTY(bool Transparent MEMBER Transparent)
    Q_PROPERTY(QColor Color MEMBER Color)
public:
    explicit TfwViewBar(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    void SetViewBarPopUpMenu(QMenu *menu) { m_menu = menu; }
    QMenu *ViewBarPopUpMenu() const { return m_menu; }

    // A click on the bar: the first arms it, the second (or a click while the
    // mouse is over it) opens the menu.
    void DropDown();
    // The caption's accelerator key.
    void AcceleratorPressed();
    bool isHot() const { return m_hot; }
    QRect arrowRect() const;
    QColor arrowColor() const;

    int BevelInner = bvNone;
    int BevelOuter = bvRaised;
    int BevelWidth = 1;
    int BorderWidth = 0;
    int TextBevel = tbNone;
    QColor TextHighlight;
    QColor TextShadow;
    QColor ColorArrowIn = Qt::yellow;
    QColor ColorArrowOut;
    bool Arrow3D = true;
    QColor BevelColorHighLight;
    QColor BevelColorShadow;
    bool AutoChangeColorArrow = true;
    int ArrowAlignment = vbLeftCenter;
    bool ArrowVisible = true;
    bool Transparent = false;
    QColor Color;

signals:
    // Runs before the menu opens (the owner may refresh the menu here).
    void OnDropDown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setHot(bool hot);
    QString m_caption;
    QPointer<QMenu> m_menu;
    bool m_hot = false;
};

// A control with separately sized and coloured frame bands and edge lines.
class TfwCustomFrame : public QWidget {
    Q_OBJECT
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    struct Sizes {
        int Bottom = 0, Left = 0, Right = 0, Top = 0;
    };
    struct EdgeColors {
        QColor Bottom, Left, Right, Top;
    };

    explicit TfwCustomFrame(QWidget *parent = nullptr);

    void SetFrameSizes(const Sizes &sizes);
    Sizes FrameSizes() const { return m_sizes; }
    void SetFrameColor(const QColor &c);
    void SetInnerEdges(int edges);
    void SetOuterEdges(int edges);
    void SetInnerEdgesColors(const EdgeColors &c);
    void SetOuterEdgesColors(const EdgeColors &c);
    void SetColor(const QColor &c);
    QColor BorderColor;
    int BorderStyle = 1; // kept for descendants, not painted here

    // Where children are placed: the control minus frame bands and edge lines.
    QRect clientArea() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout();
    Sizes m_sizes;
    QColor m_frameColor;
    int m_innerEdges = 0;
    int m_outerEdges = 0;
    EdgeColors m_inner;
    EdgeColors m_outer;
    QColor m_color;
};

class TfwFrame : public TfwCustomFrame {
    Q_OBJECT
public:
    using TfwCustomFrame::TfwCustomFrame;
};

// A panel that paints its own background.
class TfwPanel : public QFrame {
    Q_OBJECT
public:
    explicit TfwPanel(QWidget *parent = nullptr);
};

// A panel into which a card form embeds the module window named by Module.
class TfwDockPanel : public TfwPanel {
    Q_OBJECT
    Q_PROPERTY(QString Module MEMBER Module)
public:
    using TfwPanel::TfwPanel;
    QString Module;
};

class TfwSplitter : public QSplitter {
    Q_OBJECT
public:
    using QSplitter::QSplitter;
};

class TfwShape : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
};

// The bottom-right grip of module windows: dragging it resizes the window
// (or the panel itself when it is free-standing); a free-standing panel
// is moved by dragging it anywhere else.
class TSizeGripPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(bool ShowGrip MEMBER ShowGrip)
    Q_PROPERTY(bool ColoredGrip MEMBER ColoredGrip)
    Q_PROPERTY(bool FreezeTop MEMBER FreezeTop)
    Q_PROPERTY(int FreezeTopAt MEMBER FreezeTopAt)
public:
    explicit TSizeGripPanel(QWidget *parent = nullptr);
    // A grip of the windows' bar width, last in bar's layout.
    static TSizeGripPanel *AddToBar(QWidget *bar, QLayout *layout);
    bool ShowGrip = true;
    bool ColoredGrip = true;
    bool FreezeTop = false;
    int FreezeTopAt = 0;
    // The panel sits in its parent's layout (it then sizes the window, not itself).
    bool isAligned() const;
    QRect gripRect() const;

signals:
    void OnMove();
    void OnSize();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Drag { None, Move, Size } m_drag = Drag::None;
    QPoint m_pressGlobal;
    QRect m_pressGeometry;
    QPointer<QWidget> m_sized;
};

// A page control whose pages fill it without an inner frame.
class TfwPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TfwPageControl(QWidget *parent = nullptr);
};

} // namespace talvo
