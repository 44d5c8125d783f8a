#pragma once

#include "framework/forms/ui/fwModuleForm.h"

class QLineEdit;
class QPushButton;

// "Copia de Seguridad" and "Restaurar Copia de Seguridad": the file of the
// backup to write or to restore, and the buttons that run or confirm it.
namespace talvo {

class TGN905 : public TfwModuleForm {
    Q_OBJECT
public:
    using TfwModuleForm::TfwModuleForm;

    QLineEdit *edtFichero() const { return m_file; }
    QPushButton *btnAceptar() const { return m_accept; }
    // "Aceptar": backs the database up into the box's file. On success the
    // window closes with Cancel; on failure it stays open with OK.
    void RunBackup();
    void ChooseFile();

protected:
    void mfOnCreate() override;

private:
    QLineEdit *m_file = nullptr;
    QPushButton *m_accept = nullptr;
};

class TGN906 : public TfwModuleForm {
    Q_OBJECT
public:
    using TfwModuleForm::TfwModuleForm;

    QLineEdit *edtFichero() const { return m_file; }
    QPushButton *btnAceptar() const { return m_accept; }
    QString FileName() const;
    // "Aceptar": OK only for an existing file the user confirmed.
    void Confirm();
    void ChooseFile();

protected:
    void mfOnCreate() override;

private:
    QLineEdit *m_file = nullptr;
    QPushButton *m_accept = nullptr;
};

} // namespace talvo
