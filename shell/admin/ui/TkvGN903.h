#pragma once

#include "framework/forms/ui/fwModuleForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// "Puesta a cero": deletes the open company's transactions, all series or
// one, after the user typed the password again.
namespace talvo {

class TkvGN903 : public TfwModuleForm {
    Q_OBJECT
public:
    using TfwModuleForm::TfwModuleForm;

    QComboBox *cbSerie() const { return m_series; }
    QLineEdit *edtClau() const { return m_password; }
    QPushButton *btnBorrar() const { return m_delete; }
    // "BORRAR".
    void Run();

protected:
    void mfOnCreate() override;

private:
    QComboBox *m_series = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_delete = nullptr;
};

} // namespace talvo
