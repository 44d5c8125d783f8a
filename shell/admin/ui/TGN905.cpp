/*
 * Two dialogs ask for a backup file and share one layout and one file request. TGN905 proposes a
 * file name and runs the backup itself when accepted. TGN906 restores nothing: it checks the file,
 * asks the user and leaves the answer in its modal result, with the path available from FileName.
 * Both build their controls in mfOnCreate, so the pointers behind their accessors are null until
 * then.
 */
#include "shell/admin/ui/TGN905.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "shell/admin/DatabaseBackup.h"
#include "shell/ui/fwCreateBD.h"

namespace talvo {

namespace {

// The label, the file box with its "···" button and the two buttons.
struct TBackupFileLayout {
    // Plain pointers for wiring the signals: the widgets belong to the client widget they are
    // created on.
    QLineEdit *file;
    QPushButton *accept;
    QPushButton *cancel;
    QToolButton *browse;
};

// Installs a layout on the client, so it is meant to run once for each window.
TBackupFileLayout LayOutBackupFile(QWidget *client, const QString &label)
{
    auto *layout = new QVBoxLayout(client);
    layout->addWidget(new QLabel(label, client));
    auto *row = new QHBoxLayout;
    TBackupFileLayout parts {};
    parts.file = new QLineEdit(client);
    parts.file->setObjectName(QStringLiteral("edtFichero"));
    parts.file->setMinimumWidth(420);
    parts.browse = new QToolButton(client);
    parts.browse->setText(QStringLiteral("···"));
    row->addWidget(parts.file, 1);
    row->addWidget(parts.browse);
    layout->addLayout(row);
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    parts.accept = new QPushButton(QStringLiteral("Aceptar"), client);
    parts.accept->setDefault(true);
    parts.accept->setAutoDefault(true);
    parts.cancel = new QPushButton(QStringLiteral("Cancelar"), client);
    buttons->addWidget(parts.accept);
    buttons->addWidget(parts.cancel);
    layout->addLayout(buttons);
    return parts;
}

// An empty result means that no file was chosen, and the callers then leave the box as it was. The
// file must exist for Open but not for Save, where a new name is the usual case.
std::optional<QString> AskBackupFile(
    TfwFileRequest::Kind kind, const QString &title, const QString &current, const QString &filter)
{
    TfwFileRequest request;
    request.kind = kind;
    request.title = title;
    request.fileName = current;
    request.defaultExt = QStringLiteral("bak");
    request.filter = filter;
    request.mustExist = kind == TfwFileRequest::Open;
    return MessageService()->chooseFile(request);
}

} // namespace

void TGN905::mfOnCreate()
{
    TfwModuleForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Copia de Seguridad"));
    // The archive is written by this workstation's pg_dump, so any folder of
    // this computer will do: no note about the server's folders.
    const TBackupFileLayout parts = LayOutBackupFile(ClientArea(), QStringLiteral("Nombre Archivo Destino:"));
    m_file = parts.file;
    m_accept = parts.accept;
    // The proposal is derived from the session's database name; the user may overwrite it or
    // browse for another file.
    m_file->setText(ProposedBackupFile(Session().Values().DBName));
    connect(parts.browse, &QToolButton::clicked, this, [this] { guarded([this] { ChooseFile(); }); });
    connect(m_accept, &QPushButton::clicked, this, [this] { guarded([this] { RunBackup(); }); });
    connect(parts.cancel, &QPushButton::clicked, this, [this] { CloseWithResult(mrCancel); });
}

void TGN905::ChooseFile()
{
    if (const auto chosen
        = AskBackupFile(TfwFileRequest::Save, ModuleCaption(), m_file->text(), QStringLiteral("Bakcup (*.bak)|*.bak")))
        m_file->setText(*chosen);
}

void TGN905::RunBackup()
{
    // Set before the work starts: the failure path returns without closing, so this value stays in
    // place until a later success or Cancel replaces it. OK is therefore no sign that a backup was
    // written.
    SetModalResult(mrOk);
    const QString file = m_file->text().trimmed();
    try {
        // Both objects live in the try block alone, so they are destroyed before the error or the
        // completion message is shown.
        TfwHourglass wait;
        TfwProcessWindowProgress progress;
        RunDatabaseBackup(Session().Values(), file, &progress);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    // Brings this window to the front again before the message, after the progress display has
    // gone.
    raise();
    ShowInformation(QStringLiteral("Copia Finalizada"));
    CloseWithResult(mrCancel);
}

void TGN906::mfOnCreate()
{
    TfwModuleForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Restaurar Copia de Seguridad"));
    const TBackupFileLayout parts
        = LayOutBackupFile(ClientArea(), QStringLiteral("Archivo de Copia de Seguridad a Restautar:"));
    m_file = parts.file;
    m_accept = parts.accept;
    connect(parts.browse, &QToolButton::clicked, this, [this] { guarded([this] { ChooseFile(); }); });
    connect(m_accept, &QPushButton::clicked, this, [this] { guarded([this] { Confirm(); }); });
    connect(parts.cancel, &QPushButton::clicked, this, [this] { CloseWithResult(mrCancel); });
}

// The same trimmed path is tested by Confirm and given to the caller, so blanks around a pasted
// name do not make the two differ.
QString TGN906::FileName() const
{
    return m_file->text().trimmed();
}

void TGN906::ChooseFile()
{
    // Besides *.bak the filter offers all files, so a backup stored under another extension can be
    // picked.
    if (const auto chosen = AskBackupFile(
            TfwFileRequest::Open, ModuleCaption(), m_file->text(), QStringLiteral("Bakcup (*.bak)|*.bak|*.*|*.*")))
        m_file->setText(*chosen);
}

void TGN906::Confirm()
{
    // Cancel is the starting result, so leaving early through an exception cannot pass for a
    // confirmed restore.
    SetModalResult(mrCancel);
    // An empty text means that the file was found. Otherwise the text is shown and the whole
    // window closes with Cancel, without asking the question.
    const QString missing = MissingRestoreFileText(FileName());
    if (!missing.isEmpty()) {
        ShowInformation(missing);
        CloseWithResult(mrCancel);
        return;
    }
    // Only an explicit Yes becomes OK; any other way out of the message box counts as a refusal.
    const bool yes
        = ShowMessageBox(RestoreQuestionText(), QString(), mtWarning, MsgButtons({mbYes, mbNo}), 2, true, 0) == mrYes;
    CloseWithResult(yes ? mrOk : mrCancel);
}

} // namespace talvo
