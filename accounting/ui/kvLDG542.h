#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Generador de Informes": the user's own financial statements, with their
// calculation, their structure and their definition files.
namespace talvo {

class TdcLDGInformesCab;
class TfwConnection;

class TkvLDG542 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvLDG542(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcLDGInformesCab *Informes() const { return m_headers; }
    TfwConnection *Connection() const { return m_connection; }

    // "Calcular": the statement print of the current statement, as a child
    // window; "Modificar Estructura": its editor, modally.
    void Calculate();
    void EditStructure();
    void Rename();
    void ImportFile();
    void ExportFile();
    void SelectRow() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void LoadUserData() override;
    void SaveUserData() override;

private:
    QString currentCode() const;
    void openWithHeader(const QString &className, bool modal);

    TfwConnection *m_connection = nullptr;
    TdcLDGInformesCab *m_headers = nullptr;
    QString m_last;
    QString m_newCode;
    QString m_newName;
};

void RegisterStatementGeneratorWindows();

} // namespace talvo
