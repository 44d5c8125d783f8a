#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "framework/forms/ui/fwDesignClasses.h"

namespace talvo {

namespace dataset {
class DataSet;
}

// The holder of a designable layout: the layout text read into the form's
// components, the design area found among them, and the run-time design of
// it (move, size, add and delete the registered controls) with the save
// question when the designer closes.
class TfwDesignForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int PixelsPerInch MEMBER m_pixelsPerInch)
    Q_PROPERTY(int TextHeight MEMBER m_textHeight)
public:
    // ownerName: the class name of the window the layout belongs to.
    TfwDesignForm(const QString &ownerName, const QString &layoutText, QWidget *parent = nullptr);
    ~TfwDesignForm() override;

    int Left() const { return m_left; }
    void SetLeft(int v) { m_left = v; }
    int Top() const { return m_top; }
    void SetTop(int v) { m_top = v; }
    int Width() const { return width(); }
    void SetWidth(int v) { layout::SetControlBounds(this, x(), y(), v, height()); }
    int Height() const { return height(); }
    void SetHeight(int v) { layout::SetControlBounds(this, x(), y(), width(), v); }

    QString OwnerName() const { return m_ownerName; }
    QString LayoutText() const { return m_layoutText; }
    void SetLayoutText(const QString &text) { m_layoutText = text; }
    bool Modified() const { return m_modified; }
    bool DesignMode() const { return m_designMode; }
    layout::TPanel *GetDesignArea() const { return m_designArea; }
    // What the layout is built on (the design area; a report's report), never deleted in design.
    virtual QWidget *DesignRoot() const;
    // Every component of the layout, the design area's too where it is shown.
    QObjectList LayoutObjects() const;

    virtual void ReadLayout();
    virtual void WriteLayout();
    // Reads the layout and finds the design area; a failure shows the load
    // error box and ends in a silent abort.
    void LoadDesign();
    void SetEmptyLayout();
    // Renames the form after its owner, writes the layout, marks it modified.
    void ApplyChanges();
    // The first page of the page control holding the first control in tab order.
    void ShowFirstPage();

    // Modal design: runs until the designer's close is answered Yes or No.
    void Design();
    void SetDesignMode(bool on);
    // The designer asks to close: false when the user cancelled.
    bool DesignerClosing();
    // The designer while design mode is on (FormDesigner gives it typed).
    QObject *DesignerObject() const { return m_designer; }
    // Told after design mode changed.
    std::function<void(TfwDesignForm *, bool)> OnDesignModeChanged;

protected:
    virtual void DesignModeChanging(bool on);
    // Finds what the layout must hold among the form's direct children;
    // raises when it is missing.
    virtual void FindLayoutRoot();
    virtual void LayoutRead() { }

private:
    QString m_ownerName;
    QString m_layoutText;
    QPointer<layout::TPanel> m_designArea;
    QPointer<QObject> m_designer;
    int m_left = 0;
    int m_top = 0;
    int m_pixelsPerInch = 96;
    int m_textHeight = 13;
    bool m_designMode = false;
    bool m_modified = false;
};

// A card's layout: the data sets the layout binds to by name and the dock
// panels that embed module windows.
class TfwDesignDBForm : public TfwDesignForm {
    Q_OBJECT
public:
    TfwDesignDBForm(
        const QString &ownerName = QString(), const QString &layoutText = QString(), QWidget *parent = nullptr);
    ~TfwDesignDBForm() override;

    layout::TfwGridPanel *GetGridPanel() const { return m_gridPanel; }
    QList<layout::TfwDockPanel *> DockPanels() const;

    // Data sets offered to the layout; a read-only one is shown, not edited.
    void AddDataSet(dataset::DataSet *dataSet, bool readOnly);
    void ClearDataSets() { m_dataSets.clear(); }
    int DataSetCount() const { return int(m_dataSets.size()); }
    // "DS" + data set name gets the data set (created when missing) and
    // every data control naming it is bound.
    void BindDataSources();

protected:
    void LayoutRead() override;

private:
    struct Item {
        QPointer<dataset::DataSet> dataSet;
        bool readOnly = false;
    };
    QList<Item> m_dataSets;
    QPointer<layout::TfwGridPanel> m_gridPanel;
};

// Makes the designer of a form entering design mode (its child, deleted when
// design mode ends). The designer's library puts it in the framework's
// services (designerFactory); without one a form does not enter design mode.
using TfwDesignerFactory = std::function<QObject *(TfwDesignForm *form)>;

// Registers the layout root classes and every layout control (once).
void RegisterDesignClasses();

} // namespace talvo
