#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/forms/ui/fwDesignElements.h"
#include "framework/forms/ui/fwDesignForm.h"

class QComboBox;
class QListWidget;
class QTableWidget;

namespace talvo {

class TfwInspector;
class TfwPalette;

// The report engine's expression builder: the new text, or none when
// cancelled. Until the report engine puts one in the framework's services
// (expressionBuilder), expressions are edited as text.
using TfwExpressionBuilder = std::function<std::optional<QString>(QObject *component, const QString &text)>;
TfwExpressionBuilder ExpressionBuilder();

// A dialog that edits one stored property of a class (a picture from a file,
// say): the new value as the layout text writes it, or none when cancelled.
// The inspector gives such a property a "..." button. Kept in the
// framework's services (propertyDialogs); none removes the dialog.
using TfwPropertyDialog = std::function<std::optional<QString>(QObject *component, const QString &property)>;
void SetPropertyDialog(const QString &className, const QString &property, TfwPropertyDialog dialog);
TfwPropertyDialog PropertyDialog(const QString &className, const QString &property);

// The run-time designer of a layout holder: a transparent surface over the
// form takes every mouse and key event; the palette adds registered classes
// and the inspector edits the selected component's stored properties.
// Changes go through form-text snapshots, so undo and paste read the same
// text the layout is saved as.
class TfwDesigner : public QObject {
    Q_OBJECT
public:
    explicit TfwDesigner(TfwDesignForm *form);
    ~TfwDesigner() override;

    static constexpr int HandleSize = 5;

    TfwDesignForm *Form() const { return m_form; }
    QWidget *Surface() const { return m_surface; }
    TfwPalette *Palette() const { return m_palette; }
    TfwInspector *Inspector() const { return m_inspector; }

    QList<QWidget *> Selection() const;
    void Select(QWidget *control, bool add = false);
    void ClearSelection();
    // The innermost registered control at a point of the form (inner parts
    // of a control, such as a grid panel's grid, count as the control).
    QWidget *ControlAt(const QPoint &formPos) const;
    // The eight grab handles of a control, in form coordinates.
    QList<QRect> Handles(QWidget *control) const;

    void MoveSelection(int dx, int dy);
    void SizeSelection(int dw, int dh);
    void SelectParent();
    void DeleteSelection();
    void CopySelection();
    void CutSelection();
    void Paste();
    void Undo();
    bool CanUndo() const { return !m_undo.isEmpty(); }

    // The class the next click into a container creates (empty: none).
    void SetPaletteClass(const QString &className) { m_paletteClass = className; }
    QString PaletteClass() const { return m_paletteClass; }
    // Creates a control of the class in the container at the point (form
    // coordinates); a page control gets a new page.
    QWidget *AddControl(const QString &className, const QPoint &formPos);
    // A name not used in the form: class name without "T" and a number.
    QString FreeName(const QString &className) const;

    // The designer's close request: the holder asks whether to save.
    void RequestClose();

    // Input, as the surface receives it.
    void MousePress(const QPoint &pos, Qt::KeyboardModifiers modifiers);
    void MouseMove(const QPoint &pos);
    void MouseRelease(const QPoint &pos);
    void KeyPress(int key, Qt::KeyboardModifiers modifiers);

signals:
    void SelectionChanged();
    void Changed();

private:
    friend class TfwInspector;
    void snapshot();
    void reload(const QString &text);
    void changed();
    // The container a new control of the class goes into; none when the
    // layout's containers refuse the class.
    QWidget *containerAt(const QPoint &formPos, const QString &className = QString()) const;
    QWidget *acceptingContainer(QWidget *from, const QString &className) const;
    QRect formRect(QWidget *w) const;
    bool mayDelete(QWidget *w) const;
    void renameClashes(QObject *root);

    QPointer<TfwDesignForm> m_form;
    QWidget *m_surface = nullptr;
    TfwPalette *m_palette = nullptr;
    TfwInspector *m_inspector = nullptr;
    QList<QPointer<QWidget>> m_selection;
    QStringList m_undo;
    QString m_clipboard;
    QString m_paletteClass;
    enum class Drag { None, Move, Size } m_drag = Drag::None;
    int m_handle = -1;
    QPoint m_dragStart;
    QPoint m_dragLast;
    bool m_dragSnapshotTaken = false;
};

// The palette: pages of registered classes and the close button.
class TfwPalette : public QWidget {
    Q_OBJECT
public:
    explicit TfwPalette(TfwDesigner *designer);
    QStringList Pages() const;
    QListWidget *PageList(const QString &page) const;
    void Choose(const QString &className);

private:
    TfwDesigner *m_designer;
    QMap<QString, QListWidget *> m_pages;
    QStringList m_order;
};

// The inspector: the stored properties of the one selected component,
// sorted, sub-properties as "Font.Name"; values are edited as the text the
// layout stores them as and applied through the same reader.
class TfwInspector : public QWidget {
    Q_OBJECT
public:
    explicit TfwInspector(TfwDesigner *designer);
    QObject *Component() const { return m_component; }
    void SetComponent(QObject *component);
    QStringList PropertyNames() const;
    QString Value(const QString &name) const;
    // The choices the editor offers (enumerations, Booleans, data fields,
    // component references); empty for free text.
    QStringList Choices(const QString &name) const;
    // Applies a value as the editor would; false (and nothing changed) when
    // the component refuses it.
    bool SetValue(const QString &name, const QString &value);
    // Expressions of report elements open the report engine's expression
    // builder once one is registered; false (edit as text) until then or
    // when the builder is cancelled.
    bool EditExpression(const QString &name);
    // Whether the property is an expression (a report element's
    // `Expression`, an expression memo's `Lines`): its row has the builder's
    // button once a builder is registered.
    bool IsExpression(const QString &name) const;
    // Properties with a registered dialog: their row has its "..." button.
    bool HasDialog(const QString &name) const;
    // Runs the property's dialog and applies its value; false when there is
    // none, it was cancelled or the component refused the value.
    bool EditWithDialog(const QString &name);
    QTableWidget *Table() const { return m_table; }

private:
    void refresh();
    QStringList dataFieldChoices(const QString &name) const;

    TfwDesigner *m_designer;
    QPointer<QObject> m_component;
    QTableWidget *m_table;
    QList<QPair<QString, QString>> m_rows;
    bool m_filling = false;
};

// The designer of a form in design mode (none otherwise).
TfwDesigner *FormDesigner(const TfwDesignForm *form);

// Makes this designer the one layout holders enter design mode with
// (the framework services' designerFactory). The program installs it at start.
void InstallLayoutDesigner();

} // namespace talvo
