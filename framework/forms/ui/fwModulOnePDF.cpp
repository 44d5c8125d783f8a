/*
 * Keeps one PDF for a record as a plain file on disk and lets the user open, attach, delete or
 * look for it through a menu, two buttons and clickable icons. SetDocument works out m_folder and
 * m_path, and the commands act on those two fields. RefreshDocument derives what is shown from
 * whether the file exists, so no separate flag can fall out of step. The widgets are made in
 * mfOnCreate, which has to run before SetDocument, since RefreshDocument uses them unchecked.
 */
#include "framework/forms/ui/fwModulOnePDF.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwExecut.h"

namespace talvo {

namespace {

// A sheet with a folded corner and a band, in the given colour.
QPixmap pdfDocumentIcon(const QColor &colour)
{
    // Drawn in code so that one shape serves both states: the caller asks for it once in red and
    // once in grey.
    QPixmap pixmap(32, 40);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(Qt::white);
    // The step from (22, 1) to (31, 10) cuts the top right corner off the 30 by 38 sheet, which
    // gives the fold.
    const QPointF sheet[] = {{1, 1}, {22, 1}, {31, 10}, {31, 39}, {1, 39}};
    p.drawPolygon(sheet, 5);
    p.setBrush(colour);
    p.drawRect(QRectF(1, 24, 30, 10));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(1, 24, 30, 10), Qt::AlignCenter, QStringLiteral("PDF"));
    return pixmap;
}

} // namespace

TfwFormOnePDF::TfwFormOnePDF(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleDBForm(owner, embedded, master)
{
}

QString TfwFormOnePDF::RegistryKey()
{
    return QStringLiteral("\\Software\\TALVO\\PDF");
}

// Runs one command and hands whatever it throws to the application's handler. Button slots and the
// event filter need this because Qt does not support exceptions passing through its event
// dispatch.
void TfwFormOnePDF::guarded(void (TfwFormOnePDF::*command)())
{
    try {
        (this->*command)();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
}

// The base class builds its part first, as the menu and the client area are used below.
// RefreshDocument comes last because it touches the labels and the open button; with no path set
// yet it shows the grey icon and disables "Abrir".
void TfwFormOnePDF::mfOnCreate()
{
    TfwModuleDBForm::mfOnCreate();
    BottomBar()->setVisible(true);
    SetEditMode(1);
    SetModuleCaption(QStringLiteral("PDF Vinculado"));

    QMenu *menu = AddMenu(QStringLiteral("PDF"), QStringLiteral("mnuPDF"));
    actOpen = AddAction(QStringLiteral("Abrir"), menu, 0, -1, QStringLiteral("actAbrir"), QString(),
        [this](QAction *) { OpenDocument(); });
    actAttach = AddAction(QStringLiteral("Adjuntar..."), menu, 0, -1, QStringLiteral("actAdjuntar"), QString(),
        [this](QAction *) { AttachDocument(); });
    AddMenuSeparator(menu);
    actDeleteDocument = AddAction(QStringLiteral("Eliminar..."), menu, 0, -1, QStringLiteral("actEliminarPDF"),
        QString(), [this](QAction *) { DeleteDocument(); });
    AddMenuSeparator(menu);
    actOpenFolder = AddAction(QStringLiteral("Abrir Carpeta"), menu, 0, -1, QStringLiteral("actAbrirCarpeta"),
        QString(), [this](QAction *) { OpenFolder(); });

    auto *layout = new QVBoxLayout(ClientArea());
    m_panel = new QFrame(ClientArea());
    m_panel->setObjectName(QStringLiteral("pnlPDF"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    // Child widgets without a cursor of their own inherit this one, so the hand also shows over
    // the icons and the file name.
    m_panel->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(m_panel);
    m_colourIcon = new QLabel(m_panel);
    m_colourIcon->setObjectName(QStringLiteral("imgPDF"));
    m_colourIcon->setPixmap(pdfDocumentIcon(QColor(200, 16, 16)));
    m_greyIcon = new QLabel(m_panel);
    m_greyIcon->setObjectName(QStringLiteral("imgPDFGris"));
    m_greyIcon->setPixmap(pdfDocumentIcon(QColor(150, 150, 150)));
    m_fileLabel = new QLabel(m_panel);
    m_fileLabel->setObjectName(QStringLiteral("lblArchivo"));
    // Both icons stay in the row for good; RefreshDocument shows one and hides the other.
    row->addWidget(m_colourIcon);
    row->addWidget(m_greyIcon);
    row->addWidget(m_fileLabel, 1);
    layout->addWidget(m_panel);
    auto *buttons = new QHBoxLayout;
    m_openButton = new QPushButton(QStringLiteral("Abrir"), ClientArea());
    m_openButton->setObjectName(QStringLiteral("btnAbrir"));
    m_attachButton = new QPushButton(QStringLiteral("Adjuntar"), ClientArea());
    m_attachButton->setObjectName(QStringLiteral("btnAdjuntar"));
    buttons->addWidget(m_openButton);
    buttons->addWidget(m_attachButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(m_openButton, &QPushButton::clicked, this, [this] { guarded(&TfwFormOnePDF::OpenDocument); });
    connect(m_attachButton, &QPushButton::clicked, this, [this] { guarded(&TfwFormOnePDF::AttachDocument); });
    // The labels and the panel have no click signal, so eventFilter turns their mouse events into
    // commands.
    for (QWidget *w : {static_cast<QWidget *>(m_panel), static_cast<QWidget *>(m_colourIcon),
             static_cast<QWidget *>(m_greyIcon), static_cast<QWidget *>(m_fileLabel)})
        w->installEventFilter(this);
    RefreshDocument();
}

bool TfwFormOnePDF::eventFilter(QObject *watched, QEvent *event)
{
    // Only the underline changes here; the event is not consumed and still reaches the base class
    // at the end.
    if (watched == m_fileLabel && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        QFont font = m_fileLabel->font();
        font.setUnderline(event->type() == QEvent::Enter);
        m_fileLabel->setFont(font);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_fileLabel || watched == m_colourIcon) {
            guarded(&TfwFormOnePDF::OpenDocument);
            // Consuming the release matters: a label ignores mouse events, so it would travel on
            // to the panel, which is filtered too and would start a second command.
            return true;
        }
        if (watched == m_greyIcon) {
            guarded(&TfwFormOnePDF::AttachDocument);
            return true;
        }
        if (watched == m_panel) {
            // Reached for clicks on the margins and gaps between the labels. Here the disk decides
            // which command fits.
            guarded(QFileInfo::exists(m_path) ? &TfwFormOnePDF::OpenDocument : &TfwFormOnePDF::AttachDocument);
            return true;
        }
    }
    return TfwModuleDBForm::eventFilter(watched, event);
}

// The name comes without an extension, since ".pdf" is added here: "F12", if CheckedFileName
// returns it unchanged, becomes m_folder/F12.pdf. The folder is not created yet; AttachDocument
// and OpenFolder do that. Errors go to the caller, as nothing here is guarded.
void TfwFormOnePDF::SetDocument(const QString &subFolder, const QString &name)
{
    m_folder = LinkedFilesFolder(subFolder);
    m_path = m_folder + u'/' + CheckedFileName(name) + QStringLiteral(".pdf");
    // Done before the document is opened or asked for, so the display already matches the new path
    // if the user cancels or an error is raised.
    RefreshDocument();
    if (QFileInfo::exists(m_path))
        OpenDocument();
    else
        AttachDocument();
}

// Sets the "no document" state first and turns it round only when the file is found, so the early
// return leaves a complete state. It must be called after each change to the file, as nothing
// watches the folder.
void TfwFormOnePDF::RefreshDocument()
{
    m_openButton->setEnabled(false);
    m_fileLabel->clear();
    m_fileLabel->setToolTip(QString());
    m_colourIcon->setVisible(false);
    m_greyIcon->setVisible(true);
    if (m_path.isEmpty() || !QFileInfo::exists(m_path))
        return;
    m_fileLabel->setText(QFileInfo(m_path).fileName());
    m_fileLabel->setToolTip(m_path);
    m_openButton->setEnabled(true);
    m_greyIcon->setVisible(false);
    m_colourIcon->setVisible(true);
}

void TfwFormOnePDF::OpenDocument()
{
    TfwHourglass hourglass;
    OpenByKind(lkDocument, m_path);
}

void TfwFormOnePDF::AttachDocument()
{
    if (m_path.isEmpty())
        return;
    TfwHourglass hourglass;
    TfwApplicationRegistry registry(RegistryKey());
    TfwFileRequest request;
    request.kind = TfwFileRequest::Open;
    request.title = QStringLiteral("Adjuntar Archivo PDF");
    // The folder of the last attached file is the starting point of the dialog; the text is empty
    // on first use.
    request.fileName = registry.ReadString(QStringLiteral("CarpetaOrigen"), QString());
    request.filter = QStringLiteral("pdf|*.pdf");
    request.mustExist = true;
    std::optional<QString> chosen;
    {
        // The inner block ends this object as soon as the dialog closes, before the copying
        // starts.
        TfwNormalCursorWhileAsking asking;
        chosen = MessageService()->chooseFile(request);
    }
    // A cancelled dialog leaves the document and the remembered folder as they were.
    if (!chosen || chosen->isEmpty())
        return;
    // When no document exists yet, the canonical path of m_path is empty, so it differs from that
    // of the chosen file and the copy goes ahead.
    const QFileInfo source(*chosen);
    // QFile::copy does not create folders, so this one has to exist first.
    QDir().mkpath(m_folder);
    // Attaching the document to itself must not delete it first.
    if (source.canonicalFilePath() != QFileInfo(m_path).canonicalFilePath()) {
        // Copied beside the document first, so a failed copy leaves the old one.
        const QString copy = m_path + QStringLiteral(".nuevo");
        // QFile::copy refuses to overwrite, so a leftover such as F12.pdf.nuevo would block the
        // new copy.
        QFile::remove(copy);
        if (!QFile::copy(source.absoluteFilePath(), copy)) {
            QFile::remove(copy);
            RaiseStop(QStringLiteral("No se ha podido copiar el archivo ") + source.absoluteFilePath()
                + QStringLiteral(" en ") + m_path);
        }
        // QFile::rename does not replace an existing file either, so the old document has to give
        // up its name first.
        QFile::remove(m_path);
        QFile::rename(copy, m_path);
    }
    RefreshDocument();
    // Written after the copy, so an attachment that raised an error does not change the remembered
    // folder.
    registry.WriteString(QStringLiteral("CarpetaOrigen"), source.absolutePath());
    OpenDocument();
}

void TfwFormOnePDF::DeleteDocument()
{
    // Checked before asking, so the user is not asked to confirm the deletion of a file that is
    // not there.
    if (m_path.isEmpty() || !QFileInfo::exists(m_path))
        return;
    if (!ConfirmYes(QStringLiteral("¿Borrar Archivo ") + m_path + u'?'))
        return;
    QFile::remove(m_path);
    // Looks at the disk again, so a file that could not be removed is still shown as present.
    RefreshDocument();
}

void TfwFormOnePDF::OpenFolder()
{
    if (m_folder.isEmpty())
        return;
    // The folder may not exist before the first attachment, and the file explorer needs one to
    // show.
    QDir().mkpath(m_folder);
    ShellOpen(QStringLiteral("explore"), m_folder, QString(), QString(), 1, true);
}

} // namespace talvo
