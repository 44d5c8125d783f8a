#pragma once

#include "framework/forms/ui/fwModulJPG.h"

namespace talvo {

// A JPEG picture kept in a record's own sub-folder of the company's
// linked-files folder; a double click opens it with the user's program.
class TfwFormVinculoJPG : public TfwFormJPG {
    Q_OBJECT
public:
    explicit TfwFormVinculoJPG(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // The picture's file name in the record's folder ("Imagen.jpg").
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &name);

    // Creates the record's folder when missing and points at the picture in it.
    void SetImageFolder(const QString &subFolder);
    void ShowImageOfFolder(const QString &subFolder);
    QString ImageFolder() const { return m_folder; }

    // Asked before a picture is deleted.
    virtual bool CanDeletePicture() { return true; }

    void OpenPicture();

protected:
    void mfOnCreate() override;
    bool MayDeletePicture() override { return CanDeletePicture(); }

private:
    QString m_fileName = QStringLiteral("Imagen.jpg");
    QString m_folder;
};

} // namespace talvo
