#pragma once

#include <functional>

#include "framework/forms/ui/fwModuleForm.h"
#include "shell/core/fwBDScript.h"
#include "shell/ui/fwCreateBD.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// The database update wizard: a page that warns, one that offers a backup,
// one that confirms, and the log of the update itself.
namespace talvo {

class TkvActualizarBD : public TfwModuleForm {
    Q_OBJECT
public:
    using TfwModuleForm::TfwModuleForm;

    enum Page { Inici, Copia, Default, Procesar };
    Page CurrentPage() const;

    QPushButton *btnNextPage() const { return m_next; }
    QPushButton *btnAtras() const { return m_back; }
    QPushButton *btnSalir() const { return m_exit; }
    QPlainTextEdit *Log() const { return m_log; }
    QLabel *PageTitle() const;
    QLabel *PageText() const;
    TfwBDScript &Script() { return m_script; }

    int OldVersion = 0;
    int OldRevision = 0;

    // "Seguir >" and "< Atras".
    void NextPage();
    void PreviousPage();
    // The backup page's step: the backup window, shown modally (by default).
    std::function<void()> RunBackup;
    // The steps that ran after the version changed, in order.
    QStringList CompletedSteps() const { return m_steps; }

protected:
    void mfOnCreate() override;

private:
    void showPage(Page page);
    void runUpdate();
    void runBackupWindow();

    TfwBDScript m_script;
    TfwProcessWindowProgress m_progress;
    QStackedWidget *m_pages = nullptr;
    QList<QLabel *> m_titles;
    QList<QLabel *> m_texts;
    QPlainTextEdit *m_log = nullptr;
    QPushButton *m_exit = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QStringList m_steps;
};

} // namespace talvo
