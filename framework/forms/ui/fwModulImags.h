#pragma once

#include <QImage>
#include <QWidget>

#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModuleDBForm.h"

namespace talvo {

namespace dataset {
class DataSource;
}

// A window over a picture kept in a blob field of a table, with import,
// export and clipboard commands.
class TfwModuleFormImages : public TfwModuleDBForm {
    Q_OBJECT
public:
    explicit TfwModuleFormImages(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetImageDataSet(dataset::DataSet *dataSet);
    dataset::DataSet *GetImageDataSet() const;
    void SetImageField(const QString &fieldName);
    TfwDBImage *Image() const { return m_image; }

    QAction *actImport = nullptr;
    QAction *actExport = nullptr;
    QAction *actPasteImage = nullptr;
    QAction *actCopyImage = nullptr;
    QAction *actCutImage = nullptr;

    void ImportPicture();
    void ExportPicture();

    // "Bitmaps (*.bmp)|*.bmp".
    static QString PictureFilter();

    void UpdateEditActions() override;
    bool CanClose() override;

protected:
    void mfOnCreate() override;
    void ModuleShown() override;

private:
    dataset::DataSource *m_imageSource = nullptr;
    TfwDBImage *m_image = nullptr;
};

} // namespace talvo
