/*
 * Leads the user through a database update as a wizard: introduction, backup, confirmation, and a
 * log page on which the update runs. The page index of the stack is the wizard's only state;
 * NextPage and PreviousPage switch on it to decide what a button does. The update itself is done
 * by m_script, whose lines go to the log, and further steps follow when the database version has
 * changed. The buttons are locked while this runs, and "Seguir" comes back as "Cerrar" only after
 * success.
 */
#include "shell/admin/ui/TkvActualizarBD.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/admin/DatabaseUpdate.h"
#include "shell/core/CompanyOpening.h"
#include "shell/ui/ScriptBoxes.h"

namespace talvo {

namespace {

struct TUpdatePageText {
    const char *title;
    const char *text;
};

// The entries become stack pages in this order, with the log page added after them. Page values
// are converted to and from stack positions, so a page inserted or moved here needs the same
// change in the enumeration.
const TUpdatePageText kUpdatePages[] = {
    {"Actualizar Base Datos",
        "Este proceso actualiza la Base de Datos de TALVO Sql para que sea compatible con la versión actual de la "
        "Aplicación.\n\nATENCION: Asegurese que nadie esta trabajando con la aplicación TALVO sql\n\nPulse Seguir "
        "para Iniciar el proceso."},
    {"Copia de Seguridad",
        "Antes de Actualizar es muy importante realizar una Copia se Seguridad de la Base de Datos.\n\nPulse el Boton "
        "\"Seguir\" para realizar la Copia de Seguridad"},
    {"Confirmar Actualización",
        "Si la Copia de Seguridad se ha realizado correctamente pulse Seguir para Iniciar la Actualización de la Base "
        "de Datos, en caso contrario pulse el Boton \"Atras\" para repetir el proceso.\n\n\nPulse el Boton \"Seguir\" "
        "para Iniciar la Actualización."},
};

} // namespace

void TkvActualizarBD::mfOnCreate()
{
    TfwModuleForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("TALVO sql"));
    m_script.SetScriptFile(DatabaseScriptFile());
    m_script.SetProgress(&m_progress);
    ShowScriptBoxes(m_script);
    auto *layout = new QVBoxLayout(ClientArea());
    m_pages = new QStackedWidget(ClientArea());
    for (const TUpdatePageText &page : kUpdatePages) {
        auto *widget = new QWidget(m_pages);
        auto *column = new QVBoxLayout(widget);
        // The texts hold accented letters as UTF-8 bytes, so they are decoded as such; read as
        // Latin-1, each "ó" would become two characters.
        auto *title = new QLabel(QString::fromUtf8(page.title), widget);
        QFont bold = title->font();
        bold.setBold(true);
        bold.setPointSize(bold.pointSize() + 4);
        title->setFont(bold);
        auto *text = new QLabel(QString::fromUtf8(page.text), widget);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        column->addWidget(title);
        column->addWidget(text, 1);
        m_titles << title;
        m_texts << text;
        m_pages->addWidget(widget);
    }
    m_log = new QPlainTextEdit(m_pages);
    m_log->setObjectName(QStringLiteral("Log"));
    m_log->setReadOnly(true);
    m_pages->addWidget(m_log);
    m_script.SetLogMemo([this](const QString &line) { m_log->appendPlainText(line); });
    layout->addWidget(m_pages, 1);
    auto *buttons = new QHBoxLayout;
    m_exit = new QPushButton(QStringLiteral("Salir"), ClientArea());
    m_back = new QPushButton(QStringLiteral("< Atras"), ClientArea());
    m_back->setObjectName(QStringLiteral("btnAtras"));
    m_next = new QPushButton(QStringLiteral("Seguir >"), ClientArea());
    m_next->setObjectName(QStringLiteral("btnNextPage"));
    buttons->addWidget(m_exit);
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    layout->addLayout(buttons);
    m_back->setEnabled(false);
    connect(m_exit, &QPushButton::clicked, this, [this] { CloseModule(); });
    connect(m_next, &QPushButton::clicked, this, [this] { guarded([this] { NextPage(); }); });
    connect(m_back, &QPushButton::clicked, this, [this] { guarded([this] { PreviousPage(); }); });
    // Set as a default during creation, so a replacement has to be assigned afterwards or it is
    // overwritten here. An empty function makes NextPage skip the backup.
    RunBackup = [this] { runBackupWindow(); };
    resize(640, 420);
}

TkvActualizarBD::Page TkvActualizarBD::CurrentPage() const
{
    return Page(m_pages->currentIndex());
}

// Only the three text pages have a title. On the log page the index is 3, equal to the size of
// m_titles, and the result is null; PageText behaves the same way.
QLabel *TkvActualizarBD::PageTitle() const
{
    const int page = m_pages->currentIndex();
    return page < m_titles.size() ? m_titles.at(page) : nullptr;
}

QLabel *TkvActualizarBD::PageText() const
{
    const int page = m_pages->currentIndex();
    return page < m_texts.size() ? m_texts.at(page) : nullptr;
}

void TkvActualizarBD::showPage(Page page)
{
    m_pages->setCurrentIndex(int(page));
}

// Does the work of the page being left, then moves on. From the log page it closes the window,
// which the button allows only once runUpdate has enabled it again.
void TkvActualizarBD::NextPage()
{
    switch (CurrentPage()) {
    case Inici:
        m_back->setEnabled(true);
        showPage(Copia);
        break;
    case Copia:
        m_back->setEnabled(true);
        if (RunBackup)
            RunBackup();
        // The update may go on without a backup.
        showPage(Default);
        break;
    case Default:
        runUpdate();
        break;
    case Procesar:
        CloseModule();
        break;
    }
}

// Going back changes only the page and the button state. From the confirmation it returns to the
// backup page, where "Seguir" runs the backup again. Nothing leads back from the log page.
void TkvActualizarBD::PreviousPage()
{
    switch (CurrentPage()) {
    case Inici:
        m_back->setEnabled(false);
        break;
    case Copia:
        m_back->setEnabled(false);
        showPage(Inici);
        break;
    case Default:
        showPage(Copia);
        break;
    case Procesar:
        break;
    }
}

void TkvActualizarBD::runBackupWindow()
{
    TfwHourglass wait;
    // The window runs the backup itself on "Aceptar" and stays open while it
    // fails, so the user may try again or leave without one.
    ShowModuleModalOwned(CreateModule(QStringLiteral("TGN905"), this));
}

// The log page is shown and both buttons are disabled before any work, so the progress is visible
// and a second click cannot start another run.
void TkvActualizarBD::runUpdate()
{
    showPage(Procesar);
    m_next->setEnabled(false);
    m_back->setEnabled(false);
    // The pointer is dereferenced below, so the code relies on Abort() not returning when there is
    // no connection.
    TfwConnection *connection = SessionConnection;
    if (!connection)
        Abort();
    // Must be read before the script runs: afterwards the old version can no longer be obtained
    // from the database, and both the comparison and the follow-up steps need it.
    const DBVersion old = ReadDBVersion(*connection);
    OldVersion = old.version;
    OldRevision = old.revision;
    // One snapshot serves both the script and the later steps, so both work with the same session
    // values.
    const TfwSessionValues settings = Session().Snapshot();
    m_script.SetConnectionSettings(settings);
    bool updated = false;
    {
        TfwHourglass wait;
        updated = m_script.UpdateDatabase();
    }
    // A failed update keeps its errors in the log and runs nothing more: the
    // window is left with "Salir".
    if (!updated)
        return;
    // The version is read again rather than assumed. Only the version counts, not the revision:
    // going from version 7 revision 3 to version 7 revision 4 runs no steps, while going to
    // version 8 runs them with 7 as the old version.
    if (ReadDBVersion(*connection).version != OldVersion) {
        TfwHourglass wait;
        RunStepsAfterVersionChange(
            *connection, settings, OldVersion, &m_progress, [this](const QString &step) { m_steps << step; });
    }
    // The page is still Procesar, so the next click makes NextPage close the window.
    m_next->setText(QStringLiteral("Cerrar"));
    m_next->setEnabled(true);
}

} // namespace talvo
