#pragma once

#include "framework/forms/ui/fwModuleDBForm.h"

class QAction;
class QFrame;
class QLabel;
class QPushButton;

namespace talvo {

// One PDF document of a record, kept in the record's sub-folder of the
// company's linked-files folder: open it, attach (copy in) another, delete it.
class TfwFormOnePDF : public TfwModuleDBForm {
    Q_OBJECT
public:
    explicit TfwFormOnePDF(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Points at <linked files>/<sub-folder>/<name>.pdf, then opens the
    // document, or asks for one to attach when there is none.
    void SetDocument(const QString &subFolder, const QString &name);

    QString Folder() const { return m_folder; }
    QString DocumentPath() const { return m_path; }

    void OpenDocument();
    void AttachDocument();
    void DeleteDocument();
    void OpenFolder();
    void RefreshDocument();

    // Where the folder of the last attached file is remembered.
    static QString RegistryKey();

    QFrame *Panel() const { return m_panel; }
    QLabel *ColourIcon() const { return m_colourIcon; }
    QLabel *GreyIcon() const { return m_greyIcon; }
    QLabel *FileLabel() const { return m_fileLabel; }
    QPushButton *OpenButton() const { return m_openButton; }
    QPushButton *AttachButton() const { return m_attachButton; }

    QAction *actOpen = nullptr;
    QAction *actAttach = nullptr;
    QAction *actDeleteDocument = nullptr;
    QAction *actOpenFolder = nullptr;

protected:
    void mfOnCreate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void guarded(void (TfwFormOnePDF::*command)());

    QFrame *m_panel = nullptr;
    QLabel *m_colourIcon = nullptr;
    QLabel *m_greyIcon = nullptr;
    QLabel *m_fileLabel = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_attachButton = nullptr;
    QString m_folder;
    QString m_path;
};

} // namespace talvo
