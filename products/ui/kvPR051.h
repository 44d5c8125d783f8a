/*
 * Declares an editor form, an options dialog and a grid, each built on a different framework form
 * class and completed through overridden hooks such as mfOnCreate. The editor and the grid keep
 * raw pointers to their data objects that start null, so nothing may dereference them before they
 * are set. The dialog declares no data object: it is fed with plain strings and numbers.
 */
#pragma once

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModulOptions.h"

// The technical-sheet editor "Ficha Técnica Producto" (TkvPR051), whose
// stored layout embeds the section windows; the new-revision dialog
// (TkvPR051D) and the revisions of a product (TkvPR050). The rules are
// TSheetEditing's, TSheetSection's and CreateSheetRevision's.
namespace talvo {

// Declared by name only, as this header uses them just as pointers; code that calls through
// Sheet() or Editing() needs their own headers.
class TdcProductos;
class TdcProductosFichaTecnica;
class TSheetEditing;

class TkvPR051 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPR051(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR051() override;

    TdcProductosFichaTecnica *Sheet() const;
    // Null until m_editing has been set.
    TSheetEditing *Editing() const { return m_editing; }
    void NewSheet();
    void ChangeState();
    void InsertLine();
    void MoveLineUp();
    void MoveLineDown();
    void OpenLinkedFiles();
    // The allergens listing of the product.
    void ShowAllergens();
    void NavigateRecord(int direction) override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadCardData() override;
    void DataChanged() override;
    void AfterShowModule() override;

private:
    void askNewRevision();
    void refreshNutrition();
    // Has no body here, so each use must be compiled where the definition is visible.
    template<class F> void eachSection(F f);
    // W appears in no parameter and can't be deduced, so a call has to name it, as in
    // print<Window>(className).
    template<class W> void print(const QString &className);

    TdcProductos *m_product = nullptr;
    TSheetEditing *m_editing = nullptr;
};

class TkvPR051D : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR051D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR051D() override;

    // Plain public strings: assigning them triggers nothing, so they must be set before the code
    // that reads them runs.
    QString ProductCode;
    QString ProductName;
    // The proposal the editor hands over.
    void Propose(int revision, int company, const QString &product, int modelRevision, bool copyModel);
    int Revision() const;
    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
};

class TkvPR050 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR050(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR050() override;

    TdcProductosFichaTecnica *Revisions() const { return m_revisions; }
    void OpenEditor(bool newRevision);
    void DeleteSheet();
    void SelectRow() override;
    void ExecuteCommand(int command) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    void selectSheets();
    void runEditor(const QString &mode);

    TdcProductos *m_product = nullptr;
    TdcProductosFichaTecnica *m_revisions = nullptr;
    bool m_opening = false;
};

} // namespace talvo
