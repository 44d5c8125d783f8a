#pragma once

#include <QPointer>
#include <functional>

#include "framework/forms/ui/fwModuleDBForm.h"

namespace talvo {

class TfwDCFormStore;
class TfwDesignDBForm;
struct TfwCardLayoutDescription;

// The data card: a record window whose controls come from a layout stored
// in _Modules (ID = class name, Name "Form", Type 1) that a user with the
// design right redesigns at run time.
class TfwMFData : public TfwModuleDBForm {
    Q_OBJECT
public:
    explicit TfwMFData(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwMFData() override;

    void AfterConstruction() override;

    TfwDesignDBForm *DesignForm() const { return m_design; }
    QWidget *DesignPanel() const { return m_designPanel; }
    TfwDCFormStore *LayoutStore() const { return m_store; }
    QList<TfwModuleForm *> DockModules() const;
    // The first embedded window of the class; none (with a warning) when
    // the layout embeds none.
    TfwModuleForm *FindDockModule(const QString &className) const;

    // "Diseñar ...": the layout designed on a copy; a saved change is stored
    // and the card closes so that it opens again with it.
    void Redesign();
    // The layout grid's columns and fonts, per user, under "Grid".
    void SaveGridLayout();
    void RestoreGridLayout();
    // "Modelos Disponibles": a grid layout another user stored for this card.
    void SelectGridModel();
    // The standard layout of the main data set; a card whose table has more
    // fields than a window shows names the ones its layout starts with.
    virtual QString BuildDefaultLayout() const;
    // The layout of a described card, measured in the card's fonts; its
    // fields are found in the card's data sets by name (an empty name is the
    // main data set).
    QString BuildDescribedLayout(const TfwCardLayoutDescription &description) const;
    // Activates every page of the layout's first page control, from the last
    // to the first, so that it ends on the first page.
    void ActivateAllPages();
    // The embedded data windows: each refreshed, or each saving its pending edits.
    void RefreshLinkedModules();
    void SaveEmbeddedChanges();

protected:
    // A card that brings its own layout text (the customer-defined card)
    // skips the stored layout.
    virtual bool BringsOwnLayout() const { return false; }
    virtual QString OwnLayoutText() const { return QString(); }
    // Replaces the layout by the stored one of another identity (the row
    // ID = layoutId, "Form", 1 of _Modules, appended empty when missing; an
    // empty one shows the standard layout of the main data set). For cards
    // whose data set is known only after construction.
    void LoadLayoutOf(const QString &layoutId);
    // What the card adds under its design area (a lines grid): its default
    // bounds make room for it, within the main window.
    void SetRoomBelowDesign(const QSize &room) { m_roomBelow = room; }

    void PrepareShow() override;
    void HandleAction(QAction *action) override;
    void SetDefaultBounds() override;
    void ReloadData() override;
    void PostPendingEdits() override;
    bool CanClose() override;
    // The focus on show: the first control in tab order, on the first page
    // when it lies on a page control.
    void ModuleShown() override;
    // Insert state: the insert picture, the first page and the first
    // control; edit state: the edit picture; otherwise none.
    void StateChanged() override;
    virtual void ReloadCardData() { }

private:
    QVariant layoutKey() const;
    // The stored layout text; the shipped designs file is read only for the
    // program's own cards.
    QString storedLayout(bool importShipped);
    void installLayout(const QString &text);
    void loadInto(TfwDesignDBForm *form);
    void offerDataSets(TfwDesignDBForm *form, bool flagReadOnly);

    QString m_cardClass;
    TfwDCFormStore *m_store = nullptr;
    TfwDesignDBForm *m_design = nullptr;
    QWidget *m_designPanel = nullptr;
    int m_designHeight = 0;
    int m_designWidth = 0;
    QSize m_roomBelow;
    QList<QPointer<TfwModuleForm>> m_docked;
    QPointer<QWidget> m_firstControl;
};

// The read-only card.
class TfwMFDataRO : public TfwMFData {
    Q_OBJECT
public:
    using TfwMFData::TfwMFData;
    bool CanClose() override { return true; }
    bool CanCloseOnEscape() override { return true; }

protected:
    void mfOnCreate() override;
};

} // namespace talvo
