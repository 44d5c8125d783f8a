#pragma once

#include <QObject>
#include <QString>

// The delivery-note lines of one sales invoice, in note and line order.
namespace talvo {

class TfwConnection;
class TfwQuery;
namespace sales {
class TdcAlbaranesVentasLin;
} // namespace sales

class TqcFacturasVentasLineas final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TqcFacturasVentasLineas)
public:
    TqcFacturasVentasLineas(QObject *owner, TfwConnection *connection, int company);
    ~TqcFacturasVentasLineas() override;

    // Reopens on the invoice, the columns labelled and sized as the note's
    // lines show them; false when it has no lines.
    bool Open(const QString &numeroFactura);
    // Every column of the lines and NumAlbaran.
    TfwQuery *Query() const { return m_query; }

private:
    TfwQuery *m_query = nullptr;
    sales::TdcAlbaranesVentasLin *m_lines = nullptr;
    int m_company = 0;
};

} // namespace talvo
