#pragma once

#include <QString>
#include <memory>

#include "framework/forms/ui/fwModuleDBForm.h"

namespace talvo {
class TfwErrorStrip;
class TfwPictureView;
} // namespace talvo

namespace talvo::ecommerce {

class TYlosConnection;
class TYlosImagenes;

// A read-only window of one picture of the shop (IMAGENES) in the size
// chosen, on a shop connection of its own made with the session's link
// settings. Nothing of a lookup is ever raised: a connection, a query or a
// picture that cannot be read tells its text in the error strip above the
// picture, and the next lookup hides it before trying.
class TfwFormIMG : public TfwModuleDBForm {
    Q_OBJECT
public:
    explicit TfwFormIMG(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwFormIMG() override;

    // Clears the picture and shows the one of the code in the current size;
    // a code without one leaves the picture empty and says nothing.
    void ShowImage(const QString &code);
    void ShowError(const QString &text);

    // "thumb", "normal" (at first) or "large".
    const QString &ImageSize() const { return m_size; }
    TfwPictureView *Image() const { return m_image; }
    TfwErrorStrip *ErrorPanel() const { return m_errorPanel; }

protected:
    void mfOnCreate() override;
    void SetImageSize(const QString &size) { m_size = size; }
    // A left click on the picture.
    virtual void PictureClicked() { }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadPicture(const QString &code);

    std::unique_ptr<TYlosConnection> m_connection;
    std::unique_ptr<TYlosImagenes> m_record;
    TfwPictureView *m_image = nullptr;
    TfwErrorStrip *m_errorPanel = nullptr;
    QString m_size = QStringLiteral("normal");
};

} // namespace talvo::ecommerce
