#pragma once

#include "customisation/ui/kvGN060Base.h"
#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

class QPushButton;

// The customer forms: windows over any table that the rows of
// _CustomerDCFields describe (a grid, a card with a designable layout, a
// lookup), the design window of one form and the list of forms.
namespace talvo {

class TdcGeneric;
class TfwCustomDataSheet;
class TfwDataSheetNode;
class TkvCustomerForm;

// Opens the customer form whose module row holds `definition`: nothing for
// an empty one; a grid or card as a child window with `caption`, a lookup
// modally (freed when it closes). A window that cannot take its table is
// freed before the error goes on, so none stays open.
void OpenCustomerForm(const QString &name, const QString &definition, const QString &caption);

// All rows of the table, ordered by the key; grid layouts kept per form.
class TkvModCustomerFormGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvModCustomerFormGrid(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void SetCustomerForm(const TkvCustomerForm &form);
    TdcGeneric *Generic() const { return m_generic; }

protected:
    void LoadData() override;

private:
    TdcGeneric *m_generic = nullptr;
};

// One row of the table in the layout stored under the form's name.
class TkvModCustomerFormCard : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvModCustomerFormCard(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    // The identity of the per-user values and of the layout row (the form's name).
    void SetFormName(const QString &name);
    void SetCustomerForm(const TkvCustomerForm &form);
    TdcGeneric *Generic() const { return m_generic; }
    // The lookup module the single key field's button opens; empty when none.
    QString KeyLookupModule() const { return m_lookupModule; }

    void Find() override;
    void NavigateRecord(int direction) override;

protected:
    bool BringsOwnLayout() const override { return true; }
    QString OwnLayoutText() const override;
    void LoadData() override;

private:
    TdcGeneric *m_generic = nullptr;
    QString m_formName;
    QString m_lookupModule;
};

// "Buscar": finds and picks a row of the table of a customer lookup form.
class TkvLookupGeneric : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvLookupGeneric(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    Q_INVOKABLE void SetLookupModule(const QString &name);
    TdcGeneric *Generic() const { return m_generic; }

    void DefineStandardView() override { }
    void BuildQuery() override;
    void AcceptRow() override;

protected:
    void mfOnCreate() override;

private:
    TdcGeneric *m_generic = nullptr;
};

// The design of one customer form: its kind and table, and "Ejecutar".
class TkvModulCustomerForm : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TkvModulCustomerForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void SetModuleName(const QString &name);
    TfwCustomDataSheet *Sheet() const { return m_sheet; }
    TfwDataSheetNode *TypeNode() const { return m_type; }
    TfwDataSheetNode *TableNode() const { return m_table; }
    QPushButton *RunButton() const { return m_run; }
    // Stores the sheet's kind and table in the module's definition.
    void StoreDefinition();
    void Run();

    bool CanClose() override;

protected:
    void mfOnCreate() override;

private:
    void showDefinition();

    TfwCustomDataSheet *m_sheet = nullptr;
    TfwDataSheetNode *m_type = nullptr;
    TfwDataSheetNode *m_table = nullptr;
    QPushButton *m_run = nullptr;
    QString m_name;
    QString m_definition;
};

// "Formularios Personalizados".
class TkvGN063 final : public TkvGN060Base {
    Q_OBJECT
public:
    explicit TkvGN063(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void OpenModule(bool design) override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
