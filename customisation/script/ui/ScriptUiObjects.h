#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPen>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "customisation/host/ScriptImportSupport.h"

class QAction;
class QEventLoop;
class QMenu;
class QMenuBar;
class QPainter;

namespace talvo {
class TScriptCompiler;
}

// Native objects behind the visual script classes, and the rules they share:
// who owns them, when their handlers may run, how a failed handler ends its run.
namespace talvo::scriptui {

using script::CallContext;
using script::ClassImport;
using script::Environment;
using script::Value;
using scripthost::ScriptException;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// $BBGGRR (system colours by role) to a Qt colour and back.
QColor toQColor(std::int64_t color);
std::int64_t fromQColor(const QColor &color);

// One script procedure given to an event, bound to the run that gave it.
struct ScriptHandler {
    QPointer<TScriptCompiler> host;
    quint64 runSerial = 0;
    Value procedure;
};

// Calls the handler with the arguments (var ones written back). Does nothing
// once its run has ended or is ending. A handler ending with an unhandled
// error ends its run with that error and closes the run's modal windows.
// True when the handler ran to its end.
bool fireHandler(const ScriptHandler &handler, std::vector<Value> &args);
// Handlers running now (a freed control is deleted later while one does).
int handlerDepth();

// TFont, TPen, TBrush: values with a change notice for their user.
class ScriptFont final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QFont font;
    std::int64_t color = 0x000000;
signals:
    void changed();
};

class ScriptPen final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::int64_t color = 0x000000;
    int width = 1;
    int style = 0; // psSolid..psClear
    QPen pen() const;
};

class ScriptBrush final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::int64_t color = 0xFFFFFF;
    int style = 0; // bsSolid..bsDiagCross
    QBrush brush() const;
};

// TCanvas: draws on an image, or on a widget while its OnPaint runs.
class ScriptCanvas final : public QObject {
    Q_OBJECT
public:
    explicit ScriptCanvas(QObject *parent);
    ScriptFont *font;
    ScriptPen *pen;
    ScriptBrush *brush;
    QPoint penPos;
    QImage *image = nullptr; // a bitmap's
    QPainter *active = nullptr; // set during a widget's paint
    std::function<void()> changed; // after drawing on the image
    void paint(const std::function<void(QPainter &)> &draw);
};

// TBitmap.
class ScriptBitmap final : public QObject {
    Q_OBJECT
public:
    explicit ScriptBitmap(QObject *parent = nullptr);
    QImage image;
    QSize size; // kept while one side is still 0
    ScriptCanvas *canvas;
    void resize(int width, int height);
signals:
    void changed();
};

// TPicture: holds a bitmap (TImage.Picture).
class ScriptPicture final : public QObject {
    Q_OBJECT
public:
    explicit ScriptPicture(QObject *parent);
    ScriptBitmap *bitmap;
};

// What every script control keeps beside its Qt widget: alignment, colour,
// font, handlers, lists and the button roles.
class ScriptControl final : public QObject {
    Q_OBJECT
public:
    explicit ScriptControl(QWidget *widget);
    QWidget *widget() const { return static_cast<QWidget *>(parent()); }

    int align = alNone;
    std::int64_t color = 0x20000000; // clDefault
    bool visible = true;
    int tabOrder = -1;
    int modalResult = 0; // buttons
    bool isDefault = false;
    bool isCancel = false;
    ScriptFont *font = nullptr; // made on first use
    QObject *items = nullptr; // TStrings of lists, memos, radio groups
    QHash<QString, ScriptHandler> handlers;
    bool inKeyPress = false;

    ScriptFont *fontObject();
    void applyFont();
    void applyColor();
    bool fire(const QString &event);
    bool fireWith(const QString &event, std::vector<Value> &args);
    bool hasHandler(const QString &event) const { return handlers.contains(event); }
    Value selfValue() const;

    static ScriptControl *of(QWidget *widget);
    // Lays out the aligned children of a container.
    static void realign(QWidget *container);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// TForm.
class ScriptForm final : public QWidget {
    Q_OBJECT
public:
    explicit ScriptForm(QWidget *parent = nullptr);
    ~ScriptForm() override;

    int modalResult = 0;
    QPointer<TScriptCompiler> host;
    QPointer<QMenuBar> menuBar;
    ScriptCanvas *canvas;

    bool isModalRunning() const { return m_loop != nullptr; }
    int showModal();
    void setModalResult(int result);
    // Ends a modal loop without asking (the run is ending).
    void abortModal();
    void closeForm();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QEventLoop *m_loop = nullptr;
};

// TPaintBox, TShape, TImage, TBevel, TPanel: drawn by us.
class ScriptPaintWidget final : public QWidget {
    Q_OBJECT
public:
    enum Kind { PaintBox, Shape, Image, Bevel, Panel };
    ScriptPaintWidget(Kind kind, QWidget *parent = nullptr);
    Kind kind;
    ScriptCanvas *canvas = nullptr; // paint boxes
    ScriptPen *pen = nullptr; // shapes
    ScriptBrush *brush = nullptr;
    ScriptPicture *picture = nullptr; // images
    int shape = 0; // TShapeType, TBevelShape
    int bevelStyle = 0;
    bool stretch = false;
    QString caption; // panels

protected:
    void paintEvent(QPaintEvent *event) override;
};

// TTimer.
class ScriptTimer final : public QTimer {
    Q_OBJECT
public:
    explicit ScriptTimer(QObject *parent = nullptr);
    bool enabled = true;
    ScriptHandler onTimer;
    void update();
};

// TMenuItem / TMainMenu / TPopupMenu.
class ScriptMenuItem final : public QObject {
    Q_OBJECT
public:
    explicit ScriptMenuItem(QObject *parent = nullptr);
    QAction *action;
    QMenu *submenu = nullptr;
    QList<QPointer<ScriptMenuItem>> items;
    QPointer<ScriptMenuItem> parentItem;
    QWidget *rootWidget = nullptr; // the bar or popup of a root item
    ScriptHandler onClick;
    void add(ScriptMenuItem *item, int index = -1);
    void removeItem(ScriptMenuItem *item);
};

class ScriptMenu final : public QObject {
    Q_OBJECT
public:
    ScriptMenu(bool popup, QObject *parent = nullptr);
    ~ScriptMenu() override;
    bool popup;
    QPointer<QMenuBar> bar;
    QPointer<QMenu> menu;
    ScriptMenuItem *root;
};

// Records a new visual object with the running host: it is closed and freed
// when the run ends, or earlier when its owner or the script frees it.
void *adoptVisual(CallContext &ctx, QObject *object, QObject *owner);
void destroyVisual(void *instance);
// The script class of a native object (for Sender and lookups).
const ClassImport *classOf(QObject *object);
void setClassOf(QObject *object, const ClassImport *cls);
Value scriptValue(QObject *object);
// The widget children go into (the inner widget of scroll boxes and notebooks).
QWidget *containerOf(QWidget *widget);

// The groups.
void ImportGraphics(Environment &env);
void ImportControls(Environment &env);
void ImportStandardControls(Environment &env);
void ImportForms(Environment &env);
void ImportExtendedControls(Environment &env);
void ImportButtons(Environment &env);
void ImportMenus(Environment &env);
void ImportDataControls(Environment &env);

} // namespace talvo::scriptui
