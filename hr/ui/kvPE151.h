#pragma once

#include <QPointer>

#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "hr/ui/HeaderCard.h"
#include "reports/ui/fwModulOptions.h"

// The payroll windows: the card with its lines docked, the duplicate and
// remittance dialogs and the payroll finder.
namespace talvo {
class TfwConnection;
class TfwDataSheetNode;
} // namespace talvo

namespace talvo::hr {

class TPayrollDocument;
class TdcRHEmpleadosNomina;
class TkvPE151L;

// " Nóminas": the payroll header and its actions ("Nómina").
class TkvPE151 : public TkvHeaderCard {
    Q_OBJECT
public:
    explicit TkvPE151(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TPayrollDocument *Document() const { return m_document; }
    TkvPE151L *Lines() const;

    void NewPayroll();
    void Duplicate();
    void PasteFromSpreadsheet();
    void ShowTotals();
    void Print();
    void GenerateRemittance();

    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TPayrollDocument *m_document = nullptr;
};

// "Líneas Nómina": the lines of the card's payroll (or, alone, of the
// payroll of its key).
class TkvPE151L : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPE151L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TPayrollDocument *Document() const { return m_document; }
    void PasteFromSpreadsheet();
    void ShowTotals();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    TPayrollDocument *m_document = nullptr;
    bool m_shared = false;
};

// "Duplicar Nómina": "Nueva Fecha".
class TkvPE151D : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPE151D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Raises the key-not-found error for a payroll that is gone.
    void LoadSource(int number);
    int Duplicate();
    int NewNumber() const { return m_newNumber; }

    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    int m_source = 0;
    int m_newNumber = 0;
};

// "Remesar Nómina": "Forma de Pago", remembered per user.
class TkvPE151R : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPE151R(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void LoadSource(int number);
    int CreateRemittance();
    int RemittanceNumber() const { return m_remittance; }

    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TfwDataSheetNode *m_method = nullptr;
    int m_source = 0;
    int m_remittance = 0;
};

// "Buscar Nóminas".
class TkvPE152 : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvPE152(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHEmpleadosNomina *m_payrolls = nullptr;
};

} // namespace talvo::hr
