#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The computed fields ("Calculados") that production and pallet label
// formats print, as text or as GS1-128 barcodes. The barcode strings are
// element strings without parentheses or added check digits: "00" + SSCC,
// "02" + the box EAN brought to 14 digits + "37" + the quantity, "15" +
// expiry "yymmdd" + "10" + batch (the batch alone without an expiry date).
// Each "...Texto" field is the same data with the AIs in parentheses.
namespace talvo::manufacturing {

// `Producto` + " " + batch, trimmed.
QString ProductAndBatchText(const QString &producto, const QString &numeroSerie);
// `Producto` + " " + batch + " " + expiry "ddmmyy", trimmed.
QString ProductBatchAndExpiryText(const QString &producto, const QString &numeroSerie, const QDate &fechaCaducidad);
// The SSCC in groups of 1, 4, 4, 4, 4 and 1 characters split by blanks, as
// the mask "9 9999 9999 9999 9999 9;0; " shows it.
QString SSCCWithBlanks(const QString &sscc);

// The GS1 fields both label kinds share.
struct TGS1LabelFields {
    QString SSCC128;
    QString SSCC128Texto;
    QString EANCajaYCantidad128;
    QString EANCajaYCantidad128Texto;
    QString Lote128;
    QString Lote128Texto;
    QString FechaCaducidadYLote128;
    QString FechaCaducidadYLote128Texto;
};

// What a label is made from.
struct TLabelSource {
    QString Producto;
    QString NumeroSerie;
    QDate FechaCaducidad;
    QString SSCC;
    QString BoxEAN;
    qint64 BoxQuantity = 0;
};

// A pallet's label: every field filled; the box fields from the pallet's
// `EAN14` and `CantPorPalet` even when the EAN is empty.
struct TPalletLabelFields : TGS1LabelFields {
    QString ProductoYLote;
    QString ProductoLoteYFechaCaducidad;
    QString SSCCTextoConEspacios;
};
TPalletLabelFields PalletLabelFields(const TLabelSource &source);

// An output line's label: the box fields empty without a box EAN, the SSCC
// fields empty without an SSCC.
struct TOutputLabelFields : TGS1LabelFields {
    QString ProductoYLote;
    QString ProductoLoteYFechaCaducidad;
    QString EANCaja;
    QString SSCC;
    qint64 CantidadXPalet = 0;
};
TOutputLabelFields OutputLabelFields(const TLabelSource &source);

// The pallet summary of a transfer: "Palets: " and, per distinct quantity in
// the order it first appears, the pallets, " x " and the quantity, joined by
// " + " ("Palets: 3 x 40 + 1 x 25"). At most 26 quantities are counted;
// pallets of a further one are left out.
QString PalletSummaryText(const QList<int> &cantPorPalet);

} // namespace talvo::manufacturing
