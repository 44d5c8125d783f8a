/*
 * Points the inherited picture window at a named file in a record's linked-files folder, and opens
 * that file on a double click.
 */
#include "framework/forms/ui/fwModulVinculoJPG.h"

#include <QDir>
#include <QFileInfo>

#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/util/fwExecut.h"

namespace talvo {

TfwFormVinculoJPG::TfwFormVinculoJPG(QWidget *owner, bool embedded, QObject *master)
    : TfwFormJPG(owner, embedded, master)
{
}

void TfwFormVinculoJPG::mfOnCreate()
{
    TfwFormJPG::mfOnCreate();
    connect(Image(), &TfwPictureView::doubleClicked, this, [this] {
        try {
            OpenPicture();
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    });
}

// Changes the name only. The path is put together in SetImageFolder, so a new name takes effect at
// the next call of that method.
void TfwFormVinculoJPG::SetFileName(const QString &name)
{
    m_fileName = CheckedFileName(name);
}

void TfwFormVinculoJPG::SetImageFolder(const QString &subFolder)
{
    m_folder = LinkedFilesFolder(subFolder);
    QDir().mkpath(m_folder);
    SetImagePath(m_folder + u'/' + m_fileName);
}

void TfwFormVinculoJPG::ShowImageOfFolder(const QString &subFolder)
{
    SetImageFolder(subFolder);
    LoadPicture();
}

void TfwFormVinculoJPG::OpenPicture()
{
    // Without a picture file, a double click does nothing.
    if (!ImagePath().isEmpty() && QFileInfo::exists(ImagePath()))
        OpenByKind(lkDocument, ImagePath());
}

} // namespace talvo
