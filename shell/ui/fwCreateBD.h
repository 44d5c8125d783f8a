#pragma once

#include <QDialog>
#include <QString>

#include "shell/core/fwBDScript.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace talvo {

// The runner's progress in the framework's progress window.
class TfwProcessWindowProgress final : public TfwScriptProgress {
public:
    void Begin() override;
    void SetTask(const QString &text) override;
    void SetPhase(const QString &text) override;
    void BeginProgress(int total) override;
    void StepProgress() override;
    void End() override;
};

// Creates the program's database when the server does not have it: checks
// the script and its version, lets the user place the data files, and runs
// the creation script.
class TfrmCreateBD final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCreateBD(QWidget *parent = nullptr);
    ~TfrmCreateBD() override;

    // The script box shows the program's data folder followed by the name.
    void SetScriptFile(const QString &fileName);
    // The database to create (the program's, by default the session's).
    void SetDatabaseName(const QString &name);
    int ExpectedVersion = 31;
    int ExpectedRevision = 0;

    // Modal; true when the database was created.
    bool Execute();
    bool Created() const { return m_created; }

    // "Crear BD": refuses with EStop, or creates and closes the dialog.
    void Button1Click();
    // "Estandard SQL Server" (false) or "Personalizada:" (true).
    void SetCustomLocation(bool custom);

    TfwBDScript &Script() { return m_script; }
    QLineEdit *ScriptBox() const { return m_scriptBox; }
    QLineEdit *FolderBox() const { return m_folderBox; }
    QLineEdit *NameBox() const { return m_nameBox; }
    QRadioButton *CustomRadio() const { return m_custom; }
    QRadioButton *StandardRadio() const { return m_standard; }
    QPushButton *CreateButton() const { return m_createButton; }
    QLabel *Header() const { return m_header; }
    // What "Estandard SQL Server" means on this server, shown under it.
    QLabel *StandardNote() const { return m_standardNote; }
    static QString StandardLocationNote();

private:
    void chooseScript();
    void chooseFolder();

    TfwBDScript m_script;
    TfwProcessWindowProgress m_progress;
    QLabel *m_header;
    QLineEdit *m_scriptBox;
    QToolButton *m_scriptButton;
    QLineEdit *m_nameBox;
    QRadioButton *m_standard;
    QLabel *m_standardNote;
    QRadioButton *m_custom;
    QLineEdit *m_folderBox;
    QToolButton *m_folderButton;
    QPushButton *m_createButton;
    bool m_created = false;
};

struct CreateDatabaseRequest;
// The dialog for the start-up (the shell services' createDatabaseDialog): the request's
// script, version and database, created on the server the start-up reached.
bool ExecuteCreateDatabaseDialog(const CreateDatabaseRequest &request);

} // namespace talvo
