#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "sales/SalesCardCommands.h"

// What the delivery-note card decides without a screen: which of its
// commands are enabled for the note shown, and the text export of a note's
// lines for the outside partner (company setting ExportarAlbaranSocio).
namespace talvo::sales {

class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;

struct TDeliveryNoteCardState {
    int Estado = 0; // 0 "Edición", 1 "Impreso", 2 "Facturado", 3 "Histórico"
    bool Inserting = false; // the header is a new, unposted one
    QString NumPedido = {};
    QString NumPresupuesto = {};
    QString NumFactura = {};
    TSalesWebLink WebLink = TSalesWebLink::None;
    bool HasECommerceId = false;
};

// The enabling of every command whose state changes, by its caption.
QMap<QString, bool> DeliveryNoteCommandStates(const TDeliveryNoteCardState &state);

// The web-shop pages of a note's order, which the e-commerce area puts in
// the area's services (SalesServices.h):
// the PrestaShop back office of the order `eCommerceId`, or the ylos page of
// the order behind a sales order number. None installed: no web-shop link.
struct TWebShopOrderPages {
    std::function<void(const QVariant &eCommerceId)> OpenWebShopOrderPage = {};
    std::function<void(const QString &numPedido)> OpenYlosOrderPage = {};
};
// A copy of the ones in the area's services.
TWebShopOrderPages WebShopOrderPages();
// PrestaShop when its page is installed, else ylos when its page is, else none.
TSalesWebLink WebShopLinkInUse();

// The partner the lines are exported for: its name in the command's
// caption, the messages, the per-user file value and the default file.
extern const QString DeliveryNotePartnerName;
QString PartnerExportCaption(); // "Expotar a " + name + "..."
QString PartnerFileValueName(); // "Fichero" + name
QString PartnerDefaultFileName(); // name + ".txt"
QString PartnerExportQuestion(int count);

// The export lines of the note shown in `cab` with its lines `lin` (walked
// in their order, the current line kept): one text per line with
// LibreTexto1, each field followed by ";". A missing partner code on the
// header or on a line, or no line to export, raises EStop with the text the
// user reads; nothing is written then.
QStringList PartnerExportLines(const TdcAlbaranesVentasCab &cab, TdcAlbaranesVentasLin &lin);
// Writes the lines (CR LF after each, UTF-8), replacing the file. False when
// the file cannot be written.
bool WritePartnerExportFile(const QString &path, const QStringList &lines);

} // namespace talvo::sales
