/*
 * Lets the user view and change a picture held in a data set field. The image control reads and
 * writes through a private data source, which SetImageDataSet points at a data set while
 * SetImageField picks the field. Import, export and the clipboard commands all go through that
 * control, and CanClose passes a pending picture to the record before the base class decides. The
 * control is made in mfOnCreate, so the commands and SetImageField need that step first, whereas
 * the data source exists from construction.
 */
#include "framework/forms/ui/fwModulImags.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

using dataset::DataSetState;

TfwModuleFormImages::TfwModuleFormImages(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleDBForm(owner, embedded, master)
    , m_imageSource(new dataset::DataSource(this))
{
}

QString TfwModuleFormImages::PictureFilter()
{
    return QStringLiteral("Bitmaps (*.bmp)|*.bmp");
}

void TfwModuleFormImages::mfOnCreate()
{
    TfwModuleDBForm::mfOnCreate();
    BottomBar()->setVisible(true);

    QMenu *menu = AddMenu(QStringLiteral("&Imagen"), QStringLiteral("mnuImagen"));
    actImport = AddAction(QStringLiteral("Importar..."), menu, 0, -1, QStringLiteral("actImportar"), QString(),
        [this](QAction *) { ImportPicture(); });
    actExport = AddAction(QStringLiteral("Exportar..."), menu, 0, -1, QStringLiteral("actExportar"), QString(),
        [this](QAction *) { ExportPicture(); });
    AddMenuSeparator(menu);
    // The handler looks up m_image when it is triggered, so the action can be created before the
    // control is.
    actPasteImage = AddAction(QStringLiteral("Pegar del Portapapeles"), menu, 0, -1, QStringLiteral("actPegar"),
        QStringLiteral("Ctrl+V"), [this](QAction *) { m_image->PasteFromClipboard(); });
    actCopyImage = AddAction(QStringLiteral("Copiar al Portapapeles"), menu, 0, -1, QStringLiteral("actCopiar"),
        QStringLiteral("Ctrl+C"), [this](QAction *) { m_image->CopyToClipboard(); });
    AddMenuSeparator(menu);
    actCutImage = AddAction(QStringLiteral("Cortar"), menu, 0, -1, QStringLiteral("actCortar"),
        QStringLiteral("Ctrl+X"), [this](QAction *) { m_image->CutToClipboard(); });

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    m_image = new TfwDBImage(ClientArea());
    m_image->setObjectName(QStringLiteral("DBImage"));
    m_image->SetDataSource(m_imageSource);
    // The control gets context actions of its own. Paste is passed on to the menu's action, so it
    // does nothing while that one is disabled; copy goes straight to the control.
    auto *copy = new QAction(QStringLiteral("Copiar"), m_image);
    auto *paste = new QAction(QStringLiteral("Pegar"), m_image);
    connect(copy, &QAction::triggered, m_image, &TfwDBImage::CopyToClipboard);
    connect(paste, &QAction::triggered, actPasteImage, &QAction::trigger);
    m_image->addActions({copy, paste});
    layout->addWidget(m_image, 1);
}

// The base class sets the states first and this window then overrides them: New stays off, because
// the window works on the picture of an existing row, and the others stay on.
void TfwModuleFormImages::UpdateEditActions()
{
    TfwModuleDBForm::UpdateEditActions();
    actNew->setEnabled(false);
    for (QAction *a : {actSave, actSaveAndClose, actZoom, actRefresh, actDelete})
        a->setEnabled(true);
}

void TfwModuleFormImages::ModuleShown()
{
    TfwModuleDBForm::ModuleShown();
    dataset::DataSet *ds = GetImageDataSet();
    // Runs after the base class so that its result stands. A data set that is closed or missing
    // leaves Delete as it was.
    if (ds && ds->Active() && !ds->CanModify())
        actDelete->setEnabled(false);
}

void TfwModuleFormImages::SetImageDataSet(dataset::DataSet *dataSet)
{
    m_imageSource->setDataSet(dataSet);
}

dataset::DataSet *TfwModuleFormImages::GetImageDataSet() const
{
    return m_imageSource->dataSet();
}

// m_image is null until mfOnCreate has run, so calling this earlier would dereference a null
// pointer.
void TfwModuleFormImages::SetImageField(const QString &fieldName)
{
    m_image->SetDataField(fieldName);
}

bool TfwModuleFormImages::CanClose()
{
    if (dataset::DataSet *ds = GetImageDataSet()) {
        const DataSetState state = ds->State();
        // UpdateRecord is called only in the states where the record accepts changes. It has to
        // come before the base call, so that the base class sees the picture as part of the
        // record.
        if (state == DataSetState::Edit || state == DataSetState::Insert || state == DataSetState::SetKey)
            m_image->UpdateRecord();
    }
    return TfwModuleDBForm::CanClose();
}

void TfwModuleFormImages::ImportPicture()
{
    TfwHourglass hourglass;
    TfwFileRequest request;
    request.kind = TfwFileRequest::Open;
    request.defaultExt = QStringLiteral("bmp");
    request.filter = PictureFilter();
    request.mustExist = true;
    std::optional<QString> chosen;
    {
        // The hourglass covers the whole import, so the normal cursor is brought back just while
        // the user chooses a file.
        TfwNormalCursorWhileAsking asking;
        chosen = MessageService()->chooseFile(request);
    }
    if (!chosen || chosen->isEmpty())
        return;
    QImageReader reader(*chosen);
    QImage picture;
    if (!reader.read(&picture))
        RaiseStop(
            QStringLiteral("No se ha podido leer la imagen ") + *chosen + QStringLiteral(": ") + reader.errorString());
    // The file is decoded before the data set enters edit mode, and edit mode comes before
    // SetPicture because the control writes to the current record. Without a data set, the picture
    // is only handed to the control.
    if (dataset::DataSet *ds = GetImageDataSet())
        ds->Edit();
    m_image->SetPicture(picture);
}

void TfwModuleFormImages::ExportPicture()
{
    TfwFileRequest request;
    request.kind = TfwFileRequest::Save;
    request.defaultExt = QStringLiteral("bmp");
    request.filter = PictureFilter();
    const auto chosen = MessageService()->chooseFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    QImageWriter writer(*chosen);
    // No format was passed to the writer, and with "bmp" set it does not go by the file name. A
    // name typed without an extension is therefore still saved as a bitmap.
    if (writer.format().isEmpty())
        writer.setFormat("bmp");
    if (!writer.write(m_image->Picture()))
        RaiseStop(QStringLiteral("No se ha podido guardar la imagen en ") + *chosen + QStringLiteral(": ")
            + writer.errorString());
}

} // namespace talvo
