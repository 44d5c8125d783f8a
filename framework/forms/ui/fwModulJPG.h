#pragma once

#include <QFrame>
#include <QImage>
#include <QWidget>

#include "framework/forms/ui/fwModuleDBForm.h"

class QAction;
class QLabel;

namespace talvo {

// Shows one picture scaled to fit, keeping its proportions; its popup menu
// holds the actions added to it.
class TfwPictureView final : public QWidget {
    Q_OBJECT
public:
    explicit TfwPictureView(QWidget *parent = nullptr);
    QImage Picture() const { return m_picture; }
    void SetPicture(const QImage &picture);
    bool Empty() const { return m_picture.isNull(); }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
};

// The strip above a picture that tells why it could not be shown: hidden
// until a text is given, the text centred both ways.
class TfwErrorStrip final : public QFrame {
    Q_OBJECT
public:
    TfwErrorStrip(const QString &objectName, QWidget *parent = nullptr);
    QLabel *Label() const { return m_label; }
    void ShowText(const QString &text);

private:
    QLabel *m_label = nullptr;
};

// A JPEG picture kept as a file (a product's picture in the company's folder
// of product pictures, named after the product key), with save, clipboard
// and delete commands.
class TfwFormJPG : public TfwModuleDBForm {
    Q_OBJECT
public:
    explicit TfwFormJPG(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Clears the picture and shows the one of the key (nothing for a blank key).
    void ShowImageOfKey(const QString &key);

    QString ImagePath() const { return m_path; }
    TfwPictureView *Image() const { return m_image; }
    QFrame *ErrorPanel() const { return m_errorPanel; }
    QLabel *ErrorLabel() const { return m_errorPanel->Label(); }
    QMenu *ImageMenu() const { return m_imageMenu; }

    QAction *actSaveAs = nullptr;
    QAction *actCopy = nullptr;
    QAction *actPaste = nullptr;
    QAction *actClear = nullptr;

    // The commands.
    void SavePictureAs();
    void CopyPicture();
    void PastePicture();
    void DeletePicture();

    // "JPG|*.JPG".
    static QString SaveFilter();
    // The text shown when the company has no folder of product pictures.
    static QString NoFolderText();

protected:
    void mfOnCreate() override;
    void SetImagePath(const QString &path) { m_path = path; }
    // Reads the picture file; its errors go to the error panel.
    void LoadPicture();
    void ShowLoadError(const QString &text);
    virtual bool MayDeletePicture() { return true; }

private:
    static void writeJpeg(const QImage &picture, const QString &fileName);

    TfwPictureView *m_image = nullptr;
    TfwErrorStrip *m_errorPanel = nullptr;
    QMenu *m_imageMenu = nullptr;
    QString m_path;
};

} // namespace talvo
