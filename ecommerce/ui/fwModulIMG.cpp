/*
 * Fetches one picture from the shop's database and shows it, turning failures into text in a strip
 * above it. ShowImage clears the window and catches errors, while loadPicture does the reading.
 * The connection is opened at the first lookup and kept for the next ones. mfOnCreate has to run
 * before any lookup, since it makes the connection, the record and both widgets.
 */
#include "ecommerce/ui/fwModulIMG.h"

#include <QBuffer>
#include <QEvent>
#include <QFont>
#include <QImageReader>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/YlosImagenes.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/ui/fwModulJPG.h"
#include "platform/core/MessageError.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::ecommerce {

TfwFormIMG::TfwFormIMG(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleDBForm(owner, embedded, master)
{
}

TfwFormIMG::~TfwFormIMG()
{
    // The record's prepared query goes before its connection.
    m_record.reset();
    m_connection.reset();
}

void TfwFormIMG::mfOnCreate()
{
    TfwModuleDBForm::mfOnCreate();
    // The link settings are taken once, when the window is created; a later change in the company
    // record does not reach a window already open.
    m_connection = std::make_unique<TYlosConnection>(YlosLinkSettingsOf(kvRegistroEmpresaActiva()));
    m_record = std::make_unique<TYlosImagenes>();
    BottomBar()->setVisible(true);
    SetEditMode(1);
    SetModuleCaption(QStringLiteral("Imagen"));
    setFont(QFont(QStringLiteral("Verdana")));

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    m_errorPanel = new TfwErrorStrip(QStringLiteral("panError"), ClientArea());
    layout->addWidget(m_errorPanel);
    m_image = new TfwPictureView(ClientArea());
    m_image->setObjectName(QStringLiteral("Image"));
    m_image->installEventFilter(this);
    layout->addWidget(m_image, 1);
}

void TfwFormIMG::ShowError(const QString &text)
{
    m_errorPanel->ShowText(text);
}

void TfwFormIMG::ShowImage(const QString &code)
{
    // The old error and picture go before the code is even looked at, so neither a blank code nor
    // a failed lookup leaves the previous picture standing.
    m_errorPanel->setVisible(false);
    TfwHourglass hourglass;
    m_image->SetPicture(QImage());
    if (code.trimmed().isEmpty())
        return;
    try {
        loadPicture(code);
    } catch (const MessageError &e) {
        // A server that went away leaves the connection open on Qt's side:
        // the next lookup connects afresh.
        m_connection->Disconnect();
        ShowError(e.message());
    } catch (const std::exception &e) {
        m_connection->Disconnect();
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TfwFormIMG::loadPicture(const QString &code)
{
    // These three steps belong together: after a disconnection the record must be bound to the new
    // connection and its query opened again. If one of them throws, ShowImage disconnects and the
    // next lookup repeats them all.
    if (!m_connection->Connected()) {
        m_connection->Connect();
        m_record->SetConnection(*m_connection);
        m_record->OpenForUpdate();
    }
    if (!m_record->LocateForUpdate(code, m_size))
        return;
    // The buffer below reads straight from these bytes, so they must stay alive and unchanged
    // until the picture is decoded.
    QByteArray bytes = m_record->AsBytes(QStringLiteral("CONTENIDO"));
    if (bytes.isEmpty())
        return;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    QImage picture;
    // A picture that cannot be decoded is a matter of its data: the text is shown and the
    // connection stays open, unlike the exceptions ShowImage catches.
    if (!reader.read(&picture)) {
        ShowError(reader.errorString());
        return;
    }
    m_image->SetPicture(picture);
}

// The click is not consumed here; the event still goes on to the base class, whose answer decides.
bool TfwFormIMG::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_image && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        PictureClicked();
    return TfwModuleDBForm::eventFilter(watched, event);
}

} // namespace talvo::ecommerce
