#pragma once

#include <QObject>
#include <QString>

// The delivery-note lines of one sales invoice, in note and line order.
namespace talvo {

class TfwConnection;
class TfwQuery;

class TqcFacturasVentasLineas final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TqcFacturasVentasLineas)
public:
    TqcFacturasVentasLineas(QObject *owner, TfwConnection *connection, int company);
    ~TqcFacturasVentasLineas() override;

    // Reopens on the invoice; false when it has no lines.
    bool Open(const QString &numeroFactura);
    // Every column of the lines and NumAlbaran.
    TfwQuery *Query() const { return m_query; }

private:
    TfwQuery *m_query = nullptr;
    int m_company = 0;
};

} // namespace talvo
