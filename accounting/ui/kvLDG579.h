/*
 * Holds the declarations of two separate wizard windows, one closing a fiscal year and one
 * reopening it. Each keeps a connection, an engine of its own kind, a stack of pages, and a step
 * and a year that start at 0. The buttons and inputs are exposed through read-only accessors, so
 * other code can reach the controls but can't replace the pointers. The windows share no state
 * with each other.
 */
#pragma once

#include <array>

#include "framework/forms/ui/fwModuleStoreForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// "Cerrar Ejercicio" and "Reabrir Ejercicio": the wizards that close the
// first open fiscal year step by step and reopen the most recent closed one.
namespace talvo {

// Only pointers to these types appear below, so forward declarations are enough and the engines'
// headers stay out of this one.
class TfwConnection;
class TLDGCierreEjercicio;
class TLDGReabrirEjercicio;

class TkvLDG579 : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TkvLDG579(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvLDG579() override;

    int Step() const { return m_step; }
    // Null until the window assigns its engine, as are the control accessors below until their
    // controls exist.
    TLDGCierreEjercicio *Engine() const { return m_engine; }
    QPushButton *NextButton() const { return m_btnSiguiente; }
    QPushButton *FinishButton() const { return m_btnFinalizar; }
    QPushButton *CancelButton() const { return m_btnCancelar; }
    // The index is checked by at(): 0 to 2 are valid, while 3 throws std::out_of_range. So does
    // -1, which becomes a huge std::size_t.
    QPushButton *GenerateButton(int step) const { return m_generate.at(std::size_t(step)); }
    QLineEdit *AccountEdit() const { return m_edtCuentaPYG; }
    // Valid groups are 0 to 9, checked in the same way as the steps of GenerateButton.
    QCheckBox *GroupBox(int group) const { return m_chk.at(std::size_t(group)); }

protected:
    void mfOnCreate() override;
    void PrepareShow() override;
    bool CanClose() override;

private:
    void next();
    void generate(int step);
    void finish();
    void highlight(int phase);
    void findAccount();

    TfwConnection *m_connection = nullptr;
    TLDGCierreEjercicio *m_engine = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_lblEjercicio = nullptr;
    // The empty braces on these arrays set their entries to null; without them the pointers would
    // be indeterminate.
    std::array<QLabel *, 6> m_phases {};
    QComboBox *m_cmbEjercicio = nullptr;
    std::array<QCheckBox *, 10> m_chk {};
    QLineEdit *m_edtCuentaPYG = nullptr;
    QLineEdit *m_edtConceptoRegularizacion = nullptr;
    QLineEdit *m_edtConceptoCierre = nullptr;
    QLineEdit *m_edtConceptoApertura = nullptr;
    std::array<QPushButton *, 3> m_generate {};
    std::array<QWidget *, 3> m_panels {};
    QPushButton *m_btnCancelar = nullptr;
    QPushButton *m_btnSiguiente = nullptr;
    QPushButton *m_btnFinalizar = nullptr;
    int m_step = 0;
    int m_year = 0;
    bool m_finished = false;
};

// Unlike the closing wizard, this one has no per-step generate buttons and no CanClose of its own,
// so the base class decides about closing. The user's choice is held by a pair of radio buttons.
class TkvLDG578 : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TkvLDG578(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvLDG578() override;

    int Step() const { return m_step; }
    QPushButton *NextButton() const { return m_btnSiguiente; }
    QPushButton *FinishButton() const { return m_btnFinalizar; }
    QRadioButton *KeepButton() const { return m_rbtGuardarAsientos; }
    QRadioButton *DeleteButton() const { return m_rbtBorrarAsientos; }
    QListWidget *EntriesList() const { return m_list; }

protected:
    void mfOnCreate() override;
    void PrepareShow() override;

private:
    void next();

    TfwConnection *m_connection = nullptr;
    TLDGReabrirEjercicio *m_engine = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_lblEjercicio = nullptr;
    QComboBox *m_cmbEjercicio = nullptr;
    QListWidget *m_list = nullptr;
    QRadioButton *m_rbtGuardarAsientos = nullptr;
    QRadioButton *m_rbtBorrarAsientos = nullptr;
    QPushButton *m_btnCancelar = nullptr;
    QPushButton *m_btnSiguiente = nullptr;
    QPushButton *m_btnFinalizar = nullptr;
    int m_step = 0;
    int m_year = 0;
};

void RegisterYearEndWindows();

} // namespace talvo
