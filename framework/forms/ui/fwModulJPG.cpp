/*
 * Shows the JPEG file that belongs to a key and lets the user save, copy, paste or delete it.
 * ShowImageOfKey turns the key into m_path, and LoadPicture reads that file into the view or shows
 * the reason in the error strip. The later commands depend on m_path: paste writes to it, delete
 * removes it and the save dialog proposes it. An empty m_path means that there is no file to work
 * on, though a picture can still be in view.
 */
#include "framework/forms/ui/fwModulJPG.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"

namespace talvo {

TfwPictureView::TfwPictureView(QWidget *parent)
    : QWidget(parent)
{
    // With this policy Qt builds the right-click menu from the widget's own actions, which
    // mfOnCreate adds.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setMinimumSize(32, 32);
}

void TfwPictureView::SetPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

// A picture larger than the widget is shrunk with its proportions kept; a smaller one is drawn at
// its own size. Both are centred. In a widget of 200 by 200, a picture of 400 by 200 becomes 200
// by 100 and is drawn at x 0, y 50.
void TfwPictureView::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSize size = m_picture.size();
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawImage(target, m_picture);
}

void TfwPictureView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

TfwErrorStrip::TfwErrorStrip(const QString &objectName, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblError"));
    m_label->setText(QStringLiteral("lblError"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    layout->addWidget(m_label);
    // The strip takes no room in the layout until ShowText makes it visible; LoadPicture hides it
    // again.
    setVisible(false);
}

void TfwErrorStrip::ShowText(const QString &text)
{
    m_label->setText(text);
    setVisible(true);
}

TfwFormJPG::TfwFormJPG(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleDBForm(owner, embedded, master)
{
}

QString TfwFormJPG::SaveFilter()
{
    return QStringLiteral("JPG|*.JPG");
}

QString TfwFormJPG::NoFolderText()
{
    return QStringLiteral("No esta definida la carpeta donde se almacenan las imagenes.\n"
                          "Para definir la carpeta vaya a los datos de la empresa y en el apartado de "
                          "\"Almacen / Productos\" podrá indicar la carpeta para almacenar las imagenes");
}

void TfwFormJPG::mfOnCreate()
{
    TfwModuleDBForm::mfOnCreate();
    BottomBar()->setVisible(true);
    SetEditMode(1);
    SetModuleCaption(QStringLiteral("Imagen"));

    // An embedded picture leaves the keys to the window it sits in.
    const bool keys = !CreatedEmbedded();
    m_imageMenu = AddMenu(QStringLiteral("&Imagen"), QStringLiteral("mnuImagen"));
    actSaveAs = AddAction(QStringLiteral("Guardar..."), m_imageMenu, 0, -1, QStringLiteral("actGuardarComo"), QString(),
        [this](QAction *) { SavePictureAs(); });
    AddMenuSeparator(m_imageMenu);
    actCopy = AddAction(QStringLiteral("Copiar"), m_imageMenu, 0, -1, QStringLiteral("actCopiar"),
        keys ? QStringLiteral("Ctrl+C") : QString(), [this](QAction *) { CopyPicture(); });
    actPaste = AddAction(QStringLiteral("Pegar"), m_imageMenu, 0, -1, QStringLiteral("actPegar"),
        keys ? QStringLiteral("Ctrl+V") : QString(), [this](QAction *) { PastePicture(); });
    AddMenuSeparator(m_imageMenu);
    actClear = AddAction(QStringLiteral("Borrar"), m_imageMenu, 0, -1, QStringLiteral("actBorrar"), QString(),
        [this](QAction *) { DeletePicture(); });

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    m_errorPanel = new TfwErrorStrip(QStringLiteral("pnlError"), ClientArea());
    layout->addWidget(m_errorPanel);
    m_image = new TfwPictureView(ClientArea());
    m_image->setObjectName(QStringLiteral("Image"));
    m_image->addActions({actSaveAs, actCopy, actPaste, actClear});
    layout->addWidget(m_image, 1);
}

void TfwFormJPG::ShowLoadError(const QString &text)
{
    m_errorPanel->ShowText(text);
}

// The old picture and path are dropped first, so after a blank key or a missing folder no command
// can write to or delete the previous key's file.
void TfwFormJPG::ShowImageOfKey(const QString &key)
{
    m_image->SetPicture(QImage());
    m_path.clear();
    if (key.trimmed().isEmpty())
        return;
    const QString folder = CompanyFolder(QLatin1String(kProductPicturesFolderParameter));
    if (folder.isEmpty()) {
        ShowLoadError(NoFolderText());
        return;
    }
    m_path = ProductPicturePath(folder, key);
    LoadPicture();
}

// A missing file is not an error: the view just stays empty, and m_path is kept so that a pasted
// picture can be stored there. A file that exists but cannot be decoded leaves the view empty and
// shows the reader's message.
void TfwFormJPG::LoadPicture()
{
    m_errorPanel->setVisible(false);
    TfwHourglass hourglass;
    m_image->SetPicture(QImage());
    if (m_path.isEmpty() || !QFileInfo::exists(m_path))
        return;
    QImageReader reader(m_path);
    QImage picture;
    if (!reader.read(&picture)) {
        ShowLoadError(reader.errorString());
        return;
    }
    m_image->SetPicture(picture);
}

// The format is fixed, so JPEG data is written whatever extension the name has.
void TfwFormJPG::writeJpeg(const QImage &picture, const QString &fileName)
{
    QImageWriter writer(fileName, "jpeg");
    if (!writer.write(picture))
        RaiseStop(QStringLiteral("No se ha podido guardar la imagen en ") + fileName + QStringLiteral(": ")
            + writer.errorString());
}

void TfwFormJPG::SavePictureAs()
{
    if (m_image->Empty())
        return;
    TfwFileRequest request;
    request.kind = TfwFileRequest::Save;
    // The current path is only a proposal. Saving under another name does not change m_path, so
    // the window stays tied to the key's own file.
    request.fileName = m_path;
    request.filter = SaveFilter();
    const auto chosen = MessageService()->chooseFile(request);
    if (chosen && !chosen->isEmpty())
        writeJpeg(m_image->Picture(), *chosen);
}

void TfwFormJPG::CopyPicture()
{
    if (!m_image->Empty())
        QGuiApplication::clipboard()->setImage(m_image->Picture());
}

// What happens to the file depends on m_path. If it names an existing file, the user is asked
// where to save; if it names a file that does not exist yet, the picture is written there at once;
// if it is empty, the picture is only shown. A clipboard without an image changes nothing.
void TfwFormJPG::PastePicture()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return;
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    if (picture.isNull())
        return;
    // This must come before SavePictureAs, which saves the picture in the view and returns at once
    // when the view is empty.
    m_image->SetPicture(picture);
    // An existing picture is never overwritten unasked.
    if (QFileInfo::exists(m_path))
        SavePictureAs();
    else if (!m_path.isEmpty())
        writeJpeg(picture, m_path);
    m_errorPanel->setVisible(false);
}

// MayDeletePicture is consulted before the user is asked, so a refusal there shows no question.
void TfwFormJPG::DeletePicture()
{
    if (m_image->Empty() || !MayDeletePicture())
        return;
    if (!ConfirmYes(QStringLiteral("¿Borrar Imagen?")))
        return;
    // The clipboard keeps the picture, so a mistaken delete can be pasted back.
    QGuiApplication::clipboard()->setImage(m_image->Picture());
    // The view is emptied only when the file was really removed; if that fails, the picture stays
    // visible.
    if (QFile::remove(m_path))
        m_image->SetPicture(QImage());
}

} // namespace talvo
