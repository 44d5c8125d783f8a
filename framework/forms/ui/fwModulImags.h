#pragma once

#include <QImage>
#include <QWidget>

#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModuleDBForm.h"

namespace talvo {

namespace dataset {
class DataSource;
}

// A picture kept in a blob field: shows the field's picture and stores a new
// one in it (as BMP, the form existing rows hold). Its popup menu holds the
// actions added to it.
class TfwDBImage final : public QWidget {
    Q_OBJECT
public:
    explicit TfwDBImage(QWidget *parent = nullptr);
    ~TfwDBImage() override;

    void SetDataSource(dataset::DataSource *source);
    void SetDataField(const QString &name);
    QString DataField() const { return m_link.FieldName(); }
    dataset::Field *BoundField() const { return m_link.Field(); }

    QImage Picture() const { return m_picture; }
    // Puts the data set in edit state and stores the picture in the field.
    void SetPicture(const QImage &picture);
    // Writes what the control holds into the record.
    void UpdateRecord();

    void CopyToClipboard();
    void PasteFromClipboard();
    void CutToClipboard();

    // The bytes a picture is stored as.
    static QByteArray StoredBytes(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void dataChange();

    TBorlandFieldDataLink m_link;
    QImage m_picture;
};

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
