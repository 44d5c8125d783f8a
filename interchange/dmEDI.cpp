/*
 * Turns invoices, delivery notes and invoice relations into fixed-width text records appended to
 * exchange files, and reads incoming orders from similar files. Outgoing records are driven by
 * layout tables: ediRecord walks a table, gets a value per row and formats it to the row's width.
 * The WriteFiles methods check their input, take the folder lock through EdiSend, number and
 * format the records in memory, append them, run the caller's commit and finally create the flag
 * file. A failure up to and including the commit cuts the files back. Orders go the other way,
 * with ReadOrder joining three files on an eight-column key.
 */
#include "interchange/dmEDI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsDates.h"
#include "framework/util/fwUtilsNumbers.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/core/Convert.h"
#include "platform/core/DecimalNumber.h"
#include "platform/core/FormatSettings.h"

namespace talvo {

const QStringList EDIPackageTypes {QStringLiteral("Palet ISO"), QStringLiteral("Caja Cartón")};
const QStringList EDIEANCodeTypes {QStringLiteral("EAN 128"), QStringLiteral("EAN-13")};

namespace {

// ---------------------------------------------------------------------------
// Values and their formats

// What a field of a record is written from; a blank value writes blanks
// whatever the field's format.
struct EdiValue {
    // Tells which of the members below holds the value. The others keep their defaults, so reading
    // the wrong one yields empty text, 0 or a null date and raises no error.
    enum Kind { Blank, Text, Number, Amount, Date } kind = Blank;
    QString text;
    qint64 number = 0;
    Currency amount;
    QDate date;
};

// This and the next three functions set the kind together with the one member that kind uses. The
// layout macros pass them as the value argument.
EdiValue ediText(const QString &text)
{
    EdiValue v;
    v.kind = EdiValue::Text;
    v.text = text;
    return v;
}

EdiValue ediNumber(qint64 number)
{
    EdiValue v;
    v.kind = EdiValue::Number;
    v.number = number;
    return v;
}

EdiValue ediAmount(Currency amount)
{
    EdiValue v;
    v.kind = EdiValue::Amount;
    v.amount = amount;
    return v;
}

EdiValue ediDate(const QDate &date)
{
    EdiValue v;
    v.kind = EdiValue::Date;
    v.date = date;
    return v;
}

EdiValue ediBlank()
{
    return EdiValue();
}

// Day 0 of the platform's dates, what a null date stands for.
const QDate kEdiDayZero {1899, 12, 30};

// A date counts as set from 31/12/1899 on. Day zero itself is treated like a null date, so both
// leave a DOrBlank field blank.
bool ediDateSet(const QDate &date)
{
    return date.isValid() && date > kEdiDayZero;
}

// The sign takes one of the positions: -42 in width 5 gives "-0042". rightJustified does not cut,
// so 123456 in width 5 stays six characters long, which is how ediRecord notices that it does not
// fit.
QString ediZeroFilled(qint64 number, int width)
{
    if (number < 0)
        return u'-' + QString::number(-number).rightJustified(width - 1, u'0');
    return QString::number(number).rightJustified(width, u'0');
}

// Readable form of a value for the error message of ediRecord, not for the files: texts are
// quoted, amounts use the local decimal separator and dates are written day first.
QString ediValueText(const EdiValue &value)
{
    switch (value.kind) {
    case EdiValue::Text:
        return u'"' + value.text + u'"';
    case EdiValue::Number:
        return QString::number(value.number);
    case EdiValue::Amount:
        return DecimalNumber::fromCurrency(value.amount).toPlainString(formatSettings().decimalSeparator);
    case EdiValue::Date:
        return value.date.toString(QStringLiteral("dd/MM/yyyy"));
    case EdiValue::Blank:
        break;
    }
    return QString();
}

// The field's text; longer than the field when the value does not fit a
// number format (the caller refuses it), texts are cut to the width.
QString ediFieldText(TEDIFormat format, int len, int decimals, const EdiValue &value)
{
    // Blank is tested before the format, so a number field can be left empty instead of
    // zero-filled. The CantidadInterior row of the package layout relies on this.
    const QString blanks(len, u' ');
    if (value.kind == EdiValue::Blank || format == TEDIFormat::Blanks)
        return blanks;
    switch (format) {
    case TEDIFormat::X:
        return PadRight(len, value.text);
    case TEDIFormat::Z:
        return ediZeroFilled(value.number, len);
    // Six zero-filled digits, then blanks up to the width: 1234 in a field of 35 becomes "001234"
    // and 29 blanks. A seven-digit number still fits, as it just takes one of the blanks.
    case TEDIFormat::Z6Blanks:
        return ediZeroFilled(value.number, 6).leftJustified(len, u' ');
    case TEDIFormat::I:
        return QString::number(value.number).leftJustified(len, u' ');
    // An unset date is still written here, as 18991230, while DOrBlank leaves the field empty.
    // Rows for dates that may be missing therefore use EDI_DB and not EDI_D.
    case TEDIFormat::D:
        return (value.date.isValid() ? value.date : kEdiDayZero)
            .toString(QStringLiteral("yyyyMMdd"))
            .leftJustified(len, u' ');
    case TEDIFormat::DOrBlank:
        return ediDateSet(value.date) ? value.date.toString(QStringLiteral("yyyyMMdd")).leftJustified(len, u' ')
                                      : blanks;
    // FormatEDINumber returns more than len characters when the digits do not fit, and the text is
    // passed on uncut so that ediRecord can refuse it.
    case TEDIFormat::N:
        return FormatEDINumber(len, decimals, value.amount);
    case TEDIFormat::Unit: {
        // The unit is compared trimmed and in upper case, so " kgm" is written as KGM. A unit
        // outside the three known codes leaves the field blank and does not stop the send.
        const QString unit = value.text.trimmed().toUpper();
        const bool known = unit == QLatin1String("GRM") || unit == QLatin1String("KGM") || unit == QLatin1String("LTR");
        return known ? PadRight(len, unit) : blanks;
    }
    case TEDIFormat::Blanks:
        break;
    }
    return blanks;
}

// ---------------------------------------------------------------------------
// Layouts: one table a file, a row a field in column order.

template<class R> struct EdiField {
    // First column, counted from 1. ediRecord joins the fields in row order and uses pos just for
    // its error message, so a field's real place comes from the lengths before it. Keep pos equal
    // to the previous pos plus the previous len, or the table and the file disagree.
    int pos;
    int len;
    TEDIFormat format;
    int decimals;
    const char *source; // nullptr: filler
    // Gets the value from the record; nullptr for filler, which ediRecord takes as blank. It is a
    // plain function pointer, so the lambdas in the tables cannot capture anything.
    EdiValue (*get)(const R &);
};

// The order of the rows is the order of the fields in the file.
template<class R> using EdiLayout = std::vector<EdiField<R>>;

// The macros name the record type explicitly as ediField<Rec>. With R known, the captureless
// lambda converts to the function pointer; R could not be deduced from a lambda.
template<class R>
EdiField<R> ediField(int pos, int len, TEDIFormat format, int decimals, const char *source, EdiValue (*get)(const R &))
{
    return {pos, len, format, decimals, source, get};
}

// Each row names the member it writes; the macros keep the name and the
// member one text. `Rec` is the record type of the table being declared.
#define EDI_MEMBER(pos, len, format, decimals, member, value)                                                          \
    ediField<Rec>(pos, len, format, decimals, #member, [](const Rec &r) { return value(r.member); })
// These macros pair a format with the value function it needs. ediFieldText reads the member its
// format calls for without looking at the kind, so a text value under the Z format would be
// written as zeros and not reported. Keep the pairs matched when adding one.
#define EDI_X(pos, len, member) EDI_MEMBER(pos, len, TEDIFormat::X, 0, member, ediText)
#define EDI_N(pos, len, decimals, member) EDI_MEMBER(pos, len, TEDIFormat::N, decimals, member, ediAmount)
#define EDI_Z(pos, len, member) EDI_MEMBER(pos, len, TEDIFormat::Z, 0, member, ediNumber)
#define EDI_Z6(pos, len, member) EDI_MEMBER(pos, len, TEDIFormat::Z6Blanks, 0, member, ediNumber)
#define EDI_I(pos, len, member) EDI_MEMBER(pos, len, TEDIFormat::I, 0, member, ediNumber)
#define EDI_D(pos, len, member) EDI_MEMBER(pos, len, TEDIFormat::D, 0, member, ediDate)
#define EDI_DB(pos, len, member) EDI_MEMBER(pos, len, TEDIFormat::DOrBlank, 0, member, ediDate)
#define EDI_UNIT(pos, len, member) EDI_MEMBER(pos, len, TEDIFormat::Unit, 0, member, ediText)
// A field no member fills: blanks (an X field) or zero (an N field).
#define EDI_NONE_X(pos, len)                                                                                           \
    ediField<Rec>(pos, len, TEDIFormat::X, 0, "(vacío)", [](const Rec &) { return ediBlank(); })
// The zero goes through the N format, so it carries a sign: a field of 15 holds "+" and 14 zeros,
// not blanks.
#define EDI_NONE_N(pos, len, decimals)                                                                                 \
    ediField<Rec>(pos, len, TEDIFormat::N, decimals, "(cero)", [](const Rec &) { return ediAmount(Currency()); })
// A field written from a rule over the record's members.
#define EDI_RULE(pos, len, format, decimals, name, ...)                                                                \
    ediField<Rec>(                                                                                                     \
        pos, len, format, decimals, name, []([[maybe_unused]] const Rec &r) -> EdiValue { return __VA_ARGS__; })
// The null source and null getter go together. ediRecord uses source in its error text without
// testing it, which holds because a filler row is built from len blanks and cannot fail the width
// test.
#define EDI_FILL(pos, len) ediField<Rec>(pos, len, TEDIFormat::Blanks, 0, nullptr, nullptr)

// "A" and "TD" mark a discount whose rate is not 0.
EdiValue ediDiscountMark(Currency rate, const char *mark)
{
    // The test is on the stored rate, so a negative rate is marked as well. Each discount calls
    // this twice, for "A" and for "TD", and the amount columns beside the marks are written with
    // zeros even when the marks are blank.
    return rate.raw() != 0 ? ediText(QString::fromLatin1(mark)) : ediBlank();
}

// Invoice header, 1953 columns. The same member may fill several fields: EAN_PuntoOperacional is
// written at 16, 33 and 50, EAN_Facturado at 114 and 131, and Fecha at 165 and 1295.
const EdiLayout<TEDIFacturaCab> &cabfacLayout()
{
    using Rec = TEDIFacturaCab;
    // Built on the first call and shared afterwards. The table holds no record data, so one copy
    // serves both the writing and the EDILayout query.
    static const EdiLayout<Rec> layout {
        EDI_X(1, 15, NumFactura),
        EDI_X(16, 17, EAN_PuntoOperacional),
        EDI_X(33, 17, EAN_PuntoOperacional),
        EDI_X(50, 17, EAN_PuntoOperacional),
        EDI_X(67, 17, EAN_Comprador),
        EDI_X(84, 13, Departamento),
        EDI_X(97, 17, EAN_Receptor),
        EDI_X(114, 17, EAN_Facturado),
        EDI_X(131, 17, EAN_Facturado),
        EDI_X(148, 17, SuReferencia),
        EDI_D(165, 12, Fecha),
        EDI_X(177, 3, TipoDocumento),
        EDI_X(180, 3, CalificadorReferencia),
        EDI_X(183, 70, ClienteNombre),
        EDI_X(253, 35, ClienteDireccion),
        EDI_X(288, 35, ClientePoblacion),
        EDI_X(323, 5, ClienteCPostal),
        EDI_X(328, 17, ClienteNIF),
        EDI_X(345, 3, CodigoAbono),
        EDI_X(348, 17, NumAlbaran),
        EDI_NONE_X(365, 17),
        EDI_X(382, 17, FacturaAbonada),
        EDI_X(399, 3, FormaPagoEDI),
        EDI_X(402, 3, Moneda),
        EDI_N(405, 15, 3, ImporteBruto),
        EDI_N(420, 15, 3, ImporteNeto),
        EDI_N(435, 15, 3, CargoFinanciero),
        EDI_N(450, 15, 3, DescuentoProntoPago),
        EDI_N(465, 15, 3, IVA[0].Base),
        EDI_X(480, 3, IVA[0].TipoImpuesto),
        EDI_N(483, 8, 3, IVA[0].PorcIVA),
        EDI_N(491, 15, 3, IVA[0].CuotaIVA),
        EDI_N(506, 15, 3, IVA[1].Base),
        EDI_X(521, 3, IVA[1].TipoImpuesto),
        EDI_N(524, 8, 3, IVA[1].PorcIVA),
        EDI_N(532, 15, 3, IVA[1].CuotaIVA),
        EDI_N(547, 15, 3, IVA[2].Base),
        EDI_X(562, 3, IVA[2].TipoImpuesto),
        EDI_N(565, 8, 3, IVA[2].PorcIVA),
        EDI_N(573, 15, 3, IVA[2].CuotaIVA),
        EDI_N(588, 15, 3, IVA[3].Base),
        EDI_X(603, 3, IVA[3].TipoImpuesto),
        EDI_N(606, 8, 3, IVA[3].PorcIVA),
        EDI_N(614, 15, 3, IVA[3].CuotaIVA),
        EDI_N(629, 15, 3, IVA[4].Base),
        EDI_X(644, 3, IVA[4].TipoImpuesto),
        EDI_N(647, 8, 3, IVA[4].PorcIVA),
        EDI_N(655, 15, 3, IVA[4].CuotaIVA),
        EDI_N(670, 15, 3, IVA[5].Base),
        EDI_X(685, 3, IVA[5].TipoImpuesto),
        EDI_N(688, 8, 3, IVA[5].PorcIVA),
        EDI_N(696, 15, 3, IVA[5].CuotaIVA),
        EDI_N(711, 15, 3, TotalBases),
        EDI_N(726, 15, 3, TotalCuotas),
        EDI_N(741, 15, 3, TotalFactura),
        EDI_DB(756, 8, Vencimientos[0].FechaVto),
        EDI_N(764, 15, 3, Vencimientos[0].Importe),
        EDI_DB(779, 8, Vencimientos[1].FechaVto),
        EDI_N(787, 15, 3, Vencimientos[1].Importe),
        EDI_DB(802, 8, Vencimientos[2].FechaVto),
        EDI_N(810, 15, 3, Vencimientos[2].Importe),
        EDI_NONE_N(825, 15, 3),
        EDI_X(840, 3, IndicadorCargoDescuento),
        EDI_Z(843, 2, SecuenciaCargoDescuento),
        EDI_X(845, 3, CodigoCargoDescuento),
        EDI_N(848, 8, 3, PorcCargoDescuento),
        EDI_N(856, 15, 3, ImporteCargoDescuento),
        EDI_FILL(871, 124),
        EDI_X(995, 70, ProveedorNombre),
        EDI_X(1065, 35, ProveedorDireccion),
        EDI_X(1100, 35, ProveedorPoblacion),
        EDI_X(1135, 5, ProveedorCPostal),
        EDI_X(1140, 17, ProveedorNIF),
        EDI_X(1157, 70, ProveedorRegistroMercantil),
        EDI_NONE_X(1227, 17),
        EDI_NONE_X(1244, 17),
        EDI_NONE_X(1261, 17),
        EDI_X(1278, 17, EAN_CentralCompras),
        EDI_D(1295, 12, Fecha),
        EDI_FILL(1307, 139),
        EDI_X(1446, 25, SuCodigoProveedor),
        EDI_FILL(1471, 483),
    };
    return layout;
}

// Invoice line, 669 columns. The four discounts repeat one block: mark "A", filler, mark "TD",
// rate, amount. Columns 454-468 are computed while writing as Cantidad minus CantAFacturar, so 12
// against 10 gives "+00000000002000". Cantidad at 209 has no decimals and is rounded to whole
// units there, while the difference uses the unrounded quantities.
const EdiLayout<TEDIFacturaLin> &linfacLayout()
{
    using Rec = TEDIFacturaLin;
    static const EdiLayout<Rec> layout {
        EDI_X(1, 15, NumFactura),
        EDI_Z(16, 5, NumLinea),
        EDI_X(21, 17, EAN_Producto),
        EDI_X(38, 35, CodigoClienteProducto),
        EDI_X(73, 35, Producto),
        EDI_NONE_X(108, 2),
        EDI_FILL(110, 14),
        EDI_X(124, 70, Descripcion),
        EDI_N(194, 15, 3, CantAFacturar),
        EDI_N(209, 10, 0, Cantidad),
        EDI_UNIT(219, 3, UnidadMedida),
        EDI_N(222, 15, 3, PrecioVenta),
        EDI_N(237, 15, 3, PrecioNeto),
        EDI_RULE(252, 3, TEDIFormat::X, 0, "\"VAT\"", ediText(QStringLiteral("VAT"))),
        EDI_N(255, 8, 3, IVA),
        EDI_N(263, 15, 3, CuotaIVA),
        EDI_FILL(278, 52),
        EDI_RULE(330, 3, TEDIFormat::X, 0, "DtoLinea1 (A)", ediDiscountMark(r.DtoLinea1, "A")),
        EDI_FILL(333, 2),
        EDI_RULE(335, 3, TEDIFormat::X, 0, "DtoLinea1 (TD)", ediDiscountMark(r.DtoLinea1, "TD")),
        EDI_N(338, 8, 3, DtoLinea1),
        EDI_N(346, 15, 3, ImporteDtoLinea1),
        EDI_RULE(361, 3, TEDIFormat::X, 0, "DtoLinea2 (A)", ediDiscountMark(r.DtoLinea2, "A")),
        EDI_FILL(364, 2),
        EDI_RULE(366, 3, TEDIFormat::X, 0, "DtoLinea2 (TD)", ediDiscountMark(r.DtoLinea2, "TD")),
        EDI_N(369, 8, 3, DtoLinea2),
        EDI_N(377, 15, 3, ImporteDtoLinea2),
        EDI_RULE(392, 3, TEDIFormat::X, 0, "DtoLinea3 (A)", ediDiscountMark(r.DtoLinea3, "A")),
        EDI_FILL(395, 2),
        EDI_RULE(397, 3, TEDIFormat::X, 0, "DtoLinea3 (TD)", ediDiscountMark(r.DtoLinea3, "TD")),
        EDI_N(400, 8, 3, DtoLinea3),
        EDI_N(408, 15, 3, ImporteDtoLinea3),
        EDI_RULE(423, 3, TEDIFormat::X, 0, "DtoCantidad (A)", ediDiscountMark(r.DtoCantidad, "A")),
        EDI_FILL(426, 2),
        EDI_RULE(428, 3, TEDIFormat::X, 0, "DtoCantidad (TD)", ediDiscountMark(r.DtoCantidad, "TD")),
        EDI_N(431, 8, 3, DtoCantidad),
        EDI_N(439, 15, 3, ImporteDtoCantidad),
        EDI_RULE(454, 15, TEDIFormat::N, 3, "Cantidad - CantAFacturar", ediAmount(r.Cantidad - r.CantAFacturar)),
        EDI_N(469, 15, 3, Importe),
        EDI_N(484, 15, 3, IPV),
        EDI_X(499, 17, SuReferencia),
        EDI_X(516, 17, NumAlbaran),
        EDI_X(533, 35, NumeroSerie),
        EDI_FILL(568, 102),
    };
    return layout;
}

// Delivery note header, 2481 columns. NumMensaje must stay in columns 1-10, because
// ediHighestMessage reads those columns back to continue the numbering in the next send.
const EdiLayout<TEDIAlbaranCab> &cabalbLayout()
{
    using Rec = TEDIAlbaranCab;
    static const EdiLayout<Rec> layout {
        EDI_Z(1, 10, NumMensaje),
        EDI_Z6(11, 35, NumExpedicion),
        EDI_X(46, 3, TipoDocumento),
        EDI_X(49, 3, FuncionMensaje),
        EDI_D(52, 12, FechaMensaje),
        EDI_DB(64, 12, FechaEntregaAprox),
        EDI_DB(76, 12, FechaEntregaSolicitada),
        EDI_FILL(88, 27),
        EDI_X(115, 35, NumAlbaran),
        EDI_D(150, 12, FechaAlbaran),
        EDI_X(162, 35, SuReferencia),
        EDI_DB(197, 12, FechaPedido),
        EDI_FILL(209, 47),
        EDI_X(256, 17, EAN_EmisorMensajeMS),
        EDI_X(273, 17, EAN_DestinoMensajeMR),
        EDI_X(290, 17, EAN_EmisorMensajeMS),
        EDI_X(307, 17, EAN_QuienPideBY),
        EDI_X(324, 17, Departamento),
        EDI_X(341, 17, EAN_QuienRecibeMercanciaDP),
        EDI_FILL(358, 167),
        EDI_N(525, 15, 3, CantidadTotal),
        EDI_X(540, 3, CodigoExpedicion),
        EDI_FILL(543, 1939),
    };
    return layout;
}

// Delivery note line, 1840 columns. NumMensaje links it to its header and NumEmbalaje to its
// package, both zero-filled to ten digits as in the package layout.
const EdiLayout<TEDIAlbaranLin> &linalbLayout()
{
    using Rec = TEDIAlbaranLin;
    static const EdiLayout<Rec> layout {
        EDI_Z(1, 10, NumMensaje),
        EDI_Z(11, 10, NumEmbalaje),
        EDI_Z(21, 10, NumLinea),
        EDI_X(31, 35, EAN_Producto),
        EDI_FILL(66, 2),
        EDI_X(68, 35, Producto),
        EDI_X(103, 35, CodigoClienteProducto),
        EDI_FILL(138, 35),
        EDI_X(173, 35, EAN_UnidadMedida),
        EDI_X(208, 70, Descripcion),
        EDI_X(278, 3, TipoUnidad),
        EDI_N(281, 15, 3, Cantidad),
        EDI_NONE_N(296, 15, 3),
        EDI_FILL(311, 15),
        EDI_N(326, 15, 3, CantPorEnvase),
        EDI_UNIT(341, 3, UnidadMedida),
        EDI_FILL(344, 607),
        EDI_DB(951, 12, FechaCaducidad),
        EDI_X(963, 35, NumeroSerie),
        EDI_FILL(998, 843),
    };
    return layout;
}

// The inner package columns are filled just for a pallet that states how many packages it holds;
// the type and the count share this test, so they are both written or both blank.
bool ediPalletWithInner(const TEDIAlbaranEmbalajeLin &r)
{
    return r.TipoEmbalaje == kEDIPaletISO && r.CantidadInterior > 0;
}

// Codes for the outer package. A type that is neither of the two known ones is written as "CS" and
// does not stop the send.
QString ediPackageCode(qint16 type)
{
    switch (type) {
    case kEDIPaletISO:
        return QStringLiteral("201");
    case kEDICajaCarton:
        return QStringLiteral("CT");
    default:
        return QStringLiteral("CS");
    }
}

// Package record, 587 columns. NumEmbalaje appears twice in different forms: package 7 is
// "0000000007" at column 11 and "7" followed by blanks at column 21. EmbalajePadre uses the second
// form and stays blank for 0, which stands for no parent. The EAN type at 60 is 52 for kEDIEAN128
// and 50 otherwise, but blank when there is no EAN.
const EdiLayout<TEDIAlbaranEmbalajeLin> &embalbLayout()
{
    using Rec = TEDIAlbaranEmbalajeLin;
    static const EdiLayout<Rec> layout {
        EDI_Z(1, 10, NumMensaje),
        EDI_Z(11, 10, NumEmbalaje),
        EDI_I(21, 12, NumEmbalaje),
        EDI_RULE(
            33, 12, TEDIFormat::I, 0, "EmbalajePadre", r.EmbalajePadre != 0 ? ediNumber(r.EmbalajePadre) : ediBlank()),
        EDI_Z(45, 12, Cantidad),
        EDI_RULE(57, 3, TEDIFormat::X, 0, "\"000\"", ediText(QStringLiteral("000"))),
        EDI_RULE(60, 3, TEDIFormat::X, 0, "TipoCodigoEAN",
            r.EAN.isEmpty() ? ediBlank()
                            : ediText(r.TipoCodigoEAN == kEDIEAN128 ? QStringLiteral("52") : QStringLiteral("50"))),
        EDI_FILL(63, 3),
        EDI_RULE(66, 3, TEDIFormat::X, 0, "TipoEmbalaje", ediText(ediPackageCode(r.TipoEmbalaje))),
        EDI_FILL(69, 237),
        EDI_X(306, 35, EAN),
        EDI_FILL(341, 175),
        EDI_RULE(516, 3, TEDIFormat::X, 0, "TipoEmbalajeInterior",
            ediPalletWithInner(r)
                ? ediText(r.TipoEmbalajeInterior == kEDICajaCarton ? QStringLiteral("CT") : QStringLiteral("CS"))
                : ediBlank()),
        EDI_RULE(519, 15, TEDIFormat::Z, 0, "CantidadInterior",
            ediPalletWithInner(r) ? ediNumber(r.CantidadInterior) : ediBlank()),
        EDI_FILL(534, 54),
    };
    return layout;
}

// Relation header, 403 columns, one per send. ImporteTotal is written at 332 and again at 386. The
// three amounts come from the lines, so the record can be built just after WriteFiles has added
// them up.
const EdiLayout<TEDIRelacionFacturas> &cabrelLayout()
{
    using Rec = TEDIRelacionFacturas;
    static const EdiLayout<Rec> layout {
        EDI_Z(1, 10, NumMensaje),
        EDI_Z6(11, 35, NumRelacion),
        EDI_X(46, 6, TipoMensaje),
        EDI_D(52, 12, FechaRelacion),
        EDI_D(64, 12, PeriodoDesde),
        EDI_D(76, 12, PeriodoHasta),
        EDI_X(88, 17, EAN_PuntoOperacional),
        EDI_X(105, 17, EAN_CentralCompras),
        EDI_NONE_X(122, 17),
        EDI_X(139, 17, EAN_PuntoOperacional),
        EDI_X(156, 17, EAN_PuntoOperacional),
        EDI_NONE_X(173, 17),
        EDI_X(190, 3, Moneda),
        EDI_DB(193, 12, FechaVto),
        EDI_FILL(205, 124),
        EDI_X(329, 3, FormaPagoEDI),
        EDI_N(332, 18, 3, ImporteTotal),
        EDI_N(350, 18, 3, ImporteDescuentos),
        EDI_N(368, 18, 3, ImporteImpuestos),
        EDI_N(386, 18, 3, ImporteTotal),
    };
    return layout;
}

// Relation line, 328 columns. The document code at 38 depends on the total alone: -0.50 gives 380,
// while exactly -1.00 gives 381 because the comparison is strict.
const EdiLayout<TEDIRelacionFacturasLin> &linrelLayout()
{
    using Rec = TEDIRelacionFacturasLin;
    static const EdiLayout<Rec> layout {
        EDI_Z(1, 10, NumMensaje),
        EDI_Z(11, 10, NumLinea),
        EDI_X(21, 17, NumFactura),
        // A total down to -0.99 is still an invoice.
        EDI_RULE(38, 3, TEDIFormat::X, 0, "ImporteTotal (380/381)",
            ediText(
                r.ImporteTotal > Currency::fromRaw(-Currency::Scale) ? QStringLiteral("380") : QStringLiteral("381"))),
        EDI_D(41, 12, FechaFactura),
        EDI_DB(53, 12, FechaVto),
        EDI_X(65, 17, EAN_PuntoOperacional),
        EDI_X(82, 17, EAN_Facturado),
        EDI_NONE_X(99, 17),
        EDI_NONE_X(116, 17),
        EDI_X(133, 17, EAN_Receptor),
        EDI_X(150, 17, EAN_Comprador),
        EDI_FILL(167, 26),
        EDI_N(193, 18, 3, ImporteTotal),
        EDI_FILL(211, 118),
    };
    return layout;
}

#undef EDI_MEMBER
#undef EDI_X
#undef EDI_N
#undef EDI_Z
#undef EDI_Z6
#undef EDI_I
#undef EDI_D
#undef EDI_DB
#undef EDI_UNIT
#undef EDI_NONE_X
#undef EDI_NONE_N
#undef EDI_RULE
#undef EDI_FILL

// Copies a layout into plain columns without the getters, so callers can inspect the very tables
// that write the files. Filler rows get a null source name.
template<class R> QList<TEDILayoutColumn> ediColumns(const EdiLayout<R> &layout)
{
    QList<TEDILayoutColumn> columns;
    for (const EdiField<R> &f : layout)
        columns.append({f.pos, f.len, f.format, f.decimals, f.source ? QString::fromUtf8(f.source) : QString()});
    return columns;
}

// One record of `file`; a value that does not fit its field stops the send
// before anything is written.
template<class R> QString ediRecord(const EdiLayout<R> &layout, const R &record, TEDIFile file, int recordNo)
{
    QString line;
    for (const EdiField<R> &f : layout) {
        // Filler has no getter and is given a blank value, which ediFieldText turns into len
        // spaces.
        const EdiValue value = f.get ? f.get(record) : ediBlank();
        const QString text = ediFieldText(f.format, f.len, f.decimals, value);
        // The text has to fill the field exactly, since one extra character would shift the fields
        // after it. For example, line number 100000 in the five columns of NumLinea gives six
        // characters and stops here. Long texts do not get this far, because they are cut to the
        // width.
        if (text.size() != f.len)
            RaiseStop(
                QStringLiteral("No es posible enviar a EDI: el valor %1 del campo %2 no cabe en las %3 posiciones "
                               "(%4-%5) del registro %6 de %7. No se ha escrito nada.")
                    .arg(ediValueText(value), QString::fromUtf8(f.source), QString::number(f.len),
                        QString::number(f.pos), QString::number(f.pos + f.len - 1), QString::number(recordNo),
                        EDIFileName(file)));
        line += text;
    }
    return line;
}

// ---------------------------------------------------------------------------
// The send: lock, append, commit, flag.

const QString kEdiLockName = QStringLiteral("salida.lck");
// Created empty after a successful commit. Its mere existence is the signal, and EDIOutputLocked
// looks for the same name.
const QString kEdiOutputFlag = QStringLiteral("salida.flg");

// One output file and the finished records to add to it. The records are complete before append is
// called, so formatting errors come up while the files are still untouched.
struct EdiFileRecords {
    TEDIFile file;
    QStringList records;
};

// One send to one folder. The object holds the folder lock from its construction to its
// destruction, so it must live across the numbering, the append, the commit and the flag. Use it
// in that order: construct, path, append once, finish.
class EdiSend final {
public:
    // Returns with the lock held or throws. It is constructed before the highest message number is
    // read; otherwise two senders could read the same number and write duplicates.
    explicit EdiSend(const QString &folder)
        : m_folder(folder)
        , m_lock(QDir(folder).filePath(kEdiLockName))
    {
        // Only a lock left by a process that died on another machine grows
        // this old; a send of the day's files takes seconds.
        m_lock.setStaleLockTime(std::chrono::minutes(10));
        // A second sender waits up to a minute for the first to finish before it gives up.
        if (m_lock.tryLock(std::chrono::minutes(1)))
            return;
        const QString lockPath = QDir(folder).filePath(kEdiLockName);
        // This error means that another holder has the lock, so trying again later can help. The
        // errors handled below concern the folder itself, where waiting would not.
        if (m_lock.error() == QLockFile::LockFailedError)
            RaiseStop(QStringLiteral("Otro envío a EDI está escribiendo en la carpeta: ") + folder
                + QStringLiteral(". Inténtelo de nuevo cuando termine."));
        // QLockFile reports its own error kinds and no system error number, so the cause is worked
        // out here: an existing folder is reported as access denied, a missing one as path not
        // found.
        const bool folderExists = QFileInfo(folder).isDir();
        const int err = folderExists ? EACCES : ENOENT;
        throw EfwTextFileError(IOErrorMessage(folderExists ? int(ioAccessDenied) : int(ioPathNotFound), lockPath,
            QString::fromLocal8Bit(std::strerror(err))));
    }
    // A copy would be a second owner of the same lock and of the same list of files to cut back.
    EdiSend(const EdiSend &) = delete;
    EdiSend &operator=(const EdiSend &) = delete;

    // Finds an existing file whatever the case of its name. The numbering and the append both go
    // through here, so they work on the same file.
    QString path(TEDIFile file) const { return EDIFindFile(m_folder, EDIFileName(file)); }

    // Appends the records file by file; on any failure every file is cut back
    // to what it held before.
    void append(const QList<EdiFileRecords> &files)
    {
        // The state of all the files is noted before the first one is opened, so a failure in the
        // second file can also undo the first. m_kept is later read with the index of files, which
        // requires append to run once per object.
        for (const EdiFileRecords &f : files) {
            const QString p = path(f.file);
            const QFileInfo info(p);
            m_kept.append({p, info.exists(), info.exists() ? info.size() : 0});
        }
        try {
            for (int i = 0; i < files.size(); ++i) {
                // Declared inside the loop, so on an exception it is destroyed before the catch
                // block starts to resize or remove files.
                TfwTextFile text;
                text.FileName = m_kept.at(i).path;
                text.Mode = TfwTextFile::fmAppend;
                text.Open();
                for (const QString &record : files.at(i).records) {
                    text.TextLine = record;
                    text.Post();
                }
                text.Close();
            }
        } catch (...) {
            // Files not reached yet are handled too: one that existed is resized to the size it
            // already has, and one that was not there is simply not found.
            cutBack();
            throw;
        }
    }

    // The caller commits; then the flag tells the partner the files are whole.
    void finish(const TEDICommit &commit)
    {
        // The commit runs after the records are written and before the flag exists. A commit that
        // throws removes the records again, so the caller's data and the files do not disagree. An
        // empty function is allowed and skips the step.
        if (commit) {
            try {
                commit();
            } catch (...) {
                cutBack();
                throw;
            }
        }
        // Past the commit nothing is cut back: the caller's data already counts these records as
        // sent. An error while creating the flag goes to the caller with the records left in
        // place.
        TfwTextFile flag;
        flag.FileName = EDIFindFile(m_folder, kEdiOutputFlag);
        flag.Mode = TfwTextFile::fmRewrite;
        flag.ConfirmOverwrite = false;
        flag.Open();
        flag.Close();
    }

private:
    // Puts the files back to the state noted by append. It works by size, which is enough because
    // append adds at the end and the lock keeps other senders out meanwhile.
    void cutBack()
    {
        for (const Kept &k : m_kept) {
            // A file that cannot be cut back leaves nothing better to do: the
            // error that made the send fail is the one the user sees.
            if (!k.existed)
                QFile::remove(k.path);
            else if (QFileInfo(k.path).isFile())
                QFile::resize(k.path, k.size);
        }
    }

    // State of one file before the append. existed separates a file to be removed from an empty
    // one to be kept, as both have size 0.
    struct Kept {
        QString path;
        bool existed;
        qint64 size;
    };
    QString m_folder;
    // Releases the lock in its destructor, so the lock ends with the EdiSend object on success and
    // on exceptions alike.
    QLockFile m_lock;
    QList<Kept> m_kept;
};

// The highest number in columns 1-10 of a header file (0 without the file;
// text that is no number counts as 0).
int ediHighestMessage(const QString &path)
{
    // No file means that numbering restarts: the base is 0 and the first message is number 1.
    if (!QFileInfo(path).isFile())
        return 0;
    TfwTextFile text;
    text.FileName = path;
    text.Mode = TfwTextFile::fmRead;
    text.Open();
    int highest = 0;
    while (!text.Eof()) {
        // The whole file is scanned for the maximum, so the records need not be in order: 41, 43,
        // 42 gives 43. The ten columns match the NumMensaje field that opens the header layouts
        // using this.
        highest = std::max(highest, StrToIntOrZero(text.TextLine.left(10)));
        text.Next();
    }
    text.Close();
    return highest;
}

// The absolute form tells the caller where the files go even when Folder was relative. WriteFiles
// sets it before taking the lock, so it is filled in even if the send then fails.
QString ediFolderUsed(const QString &folder)
{
    return QDir(folder).absolutePath();
}

// A folder of blanks counts as missing. This looks at the text alone; whether the folder exists
// comes out when the lock is taken.
void ediCheckFolder(const QString &folder, const QString &owner)
{
    if (folder.trimmed().isEmpty())
        RaiseStop(owner + QStringLiteral(": No se ha indicado el la carpeta destino."));
}

// a x b / divisor rounded half away from zero to `decimals`, exactly.
Currency ediProductRounded(Currency a, Currency b, int divisor, int decimals)
{
    // Raw amounts count ten-thousandths, so 4 - decimals is the number of digits to round away.
    // decimals must lie between 0 and 4, or the index leaves the table.
    static constexpr qint64 kPow10[] = {1, 10, 100, 1000, 10000};
    // The product of two 64-bit raw values can need up to 128 bits. It carries the scale twice,
    // which is why unit contains the scale once.
    const __int128 product = static_cast<__int128>(a.raw()) * b.raw();
    // One step of the wanted precision. For 21 % of 2.50 to 2 decimals the product is 210000 x
    // 25000 = 5250000000 and the unit is 10000 x 100 x 100 = 100000000, giving quotient 52 and
    // rest 50000000.
    const __int128 unit = static_cast<__int128>(Currency::Scale) * divisor * kPow10[4 - decimals];
    __int128 quotient = product / unit;
    const __int128 rest = product % unit;
    // Twice the rest reaches the unit in that example, so 52 becomes 53 and the result is 0.53.
    // The rest has the sign of the product, so its absolute value is compared and a negative
    // product moves away from zero too, to -0.53.
    if ((rest < 0 ? -rest : rest) * 2 >= unit)
        quotient += product < 0 ? -1 : 1;
    return Currency::fromRaw(static_cast<qint64>(quotient * kPow10[4 - decimals]));
}

// ---------------------------------------------------------------------------
// Incoming records

template<class R> struct EdiInField {
    // First column, counted from 1; ediReadFields subtracts one for mid. Unlike the outgoing
    // tables, these need not cover the whole record: columns without a row are skipped.
    int pos;
    int len;
    // Converts the raw columns and stores them in the record. What happens to blanks and to bad
    // data depends on the macro that builds the row.
    void (*set)(R &, const QString &);
};

template<class R> EdiInField<R> ediInField(int pos, int len, void (*set)(R &, const QString &))
{
    return {pos, len, set};
}

// The key is stored untrimmed because ediOrderKey compares columns as they stand. A trimmed key
// with blanks in it would match no line or observation.
#define EDI_IN_KEY(pos, len, member) ediInField<Rec>(pos, len, [](Rec &r, const QString &s) { r.member = s; })
#define EDI_IN_TEXT(pos, len, member)                                                                                  \
    ediInField<Rec>(pos, len, [](Rec &r, const QString &s) { r.member = s.trimmed(); })
#define EDI_IN_DATE(pos, len, member)                                                                                  \
    ediInField<Rec>(pos, len, [](Rec &r, const QString &s) { r.member = EDIStrToDate(s); })
#define EDI_IN_AMOUNT(pos, len, member)                                                                                \
    ediInField<Rec>(pos, len, [](Rec &r, const QString &s) { r.member = EDIStrToCurr(s); })

// Order header. Columns between the rows are not read, such as 38-41 between the first two dates.
// A date column with text that is no date makes the whole read throw, while blanks give a null
// date.
const std::vector<EdiInField<TEDIOrdersCab>> &cabpedLayout()
{
    using Rec = TEDIOrdersCab;
    static const std::vector<EdiInField<Rec>> layout {
        EDI_IN_KEY(1, 8, Clave),
        EDI_IN_TEXT(9, 3, TipoPedido),
        EDI_IN_TEXT(12, 3, Reservado12),
        EDI_IN_TEXT(15, 15, NumPedido),
        EDI_IN_DATE(30, 8, FechaPedido),
        EDI_IN_DATE(42, 8, FechaEntrega1),
        EDI_IN_DATE(54, 8, FechaEntrega2),
        EDI_IN_DATE(66, 8, FechaEntrega3),
        EDI_IN_TEXT(81, 3, Reservado81),
        EDI_IN_TEXT(147, 17, EAN_Emisor),
        EDI_IN_TEXT(164, 17, EDI_Pide),
        EDI_IN_TEXT(181, 17, EAN_AQuienSeFacturaIV),
        EDI_IN_TEXT(198, 17, Departamento),
        EDI_IN_TEXT(215, 17, EAN_ReceptorMercancia),
        EDI_IN_TEXT(249, 17, Reservado249),
        EDI_IN_TEXT(359, 3, Reservado359),
        EDI_IN_TEXT(517, 3, Reservado517),
        EDI_IN_AMOUNT(757, 15, TotalPedido),
        EDI_IN_TEXT(951, 17, Reservado951),
        EDI_IN_TEXT(968, 13, EAN_DestinoMensajeMR),
    };
    return layout;
}

// Order line. The description is not in the table because it comes from two separate fields;
// ReadOrder adds it after these.
const std::vector<EdiInField<TEDIOrdersLin>> &linpedLayout()
{
    using Rec = TEDIOrdersLin;
    static const std::vector<EdiInField<Rec>> layout {
        EDI_IN_KEY(1, 8, Clave),
        EDI_IN_TEXT(14, 13, EAN),
        EDI_IN_TEXT(47, 35, CodigoClienteProducto),
        EDI_IN_TEXT(82, 35, Reservado82),
        EDI_IN_AMOUNT(257, 15, Cantidad),
        EDI_IN_AMOUNT(275, 15, CantidadGratuita),
        EDI_IN_TEXT(290, 15, Reservado290),
        EDI_IN_TEXT(332, 15, Reservado332),
        EDI_IN_TEXT(347, 15, Reservado347),
        EDI_IN_AMOUNT(377, 15, Importe),
    };
    return layout;
}

#undef EDI_IN_KEY
#undef EDI_IN_TEXT
#undef EDI_IN_DATE
#undef EDI_IN_AMOUNT

// A record shorter than the layout is accepted: mid returns what is there, or an empty string past
// the end. The setters are called in table order.
template<class R> void ediReadFields(const std::vector<EdiInField<R>> &layout, const QString &record, R &target)
{
    for (const EdiInField<R> &f : layout)
        f.set(target, record.mid(f.pos - 1, f.len));
}

// Columns 1-8 of an incoming record, compared as they stand.
QString ediOrderKey(const QString &record)
{
    return record.left(8);
}

// Every record of an incoming file, read from the start.
template<class F> void ediEachRecord(const QString &path, F &&onRecord)
{
    TfwTextFile text;
    text.FileName = path;
    text.Mode = TfwTextFile::fmRead;
    text.Open();
    while (!text.Eof()) {
        onRecord(text.TextLine);
        text.Next();
    }
    text.Close();
}

} // namespace

// ---------------------------------------------------------------------------

QString EDIFileName(TEDIFile file)
{
    switch (file) {
    case TEDIFile::CABFAC:
        return QStringLiteral("CABFAC.TXT");
    case TEDIFile::LINFAC:
        return QStringLiteral("LINFAC.TXT");
    case TEDIFile::CABALB:
        return QStringLiteral("CABALB.TXT");
    case TEDIFile::LINALB:
        return QStringLiteral("LINALB.TXT");
    case TEDIFile::EMBALB:
        return QStringLiteral("EMBALB.TXT");
    case TEDIFile::CABREL:
        return QStringLiteral("CABREL.TXT");
    case TEDIFile::LINREL:
        return QStringLiteral("LINREL.TXT");
    }
    // Reached just for a value outside the enumeration. The switch has no default, so compilers
    // that warn about unhandled enumerators point out a new file missing here.
    return QString();
}

// Gives the columns that WriteFiles really uses, since both read the same tables. A value outside
// the enumeration gives an empty list.
QList<TEDILayoutColumn> EDILayout(TEDIFile file)
{
    switch (file) {
    case TEDIFile::CABFAC:
        return ediColumns(cabfacLayout());
    case TEDIFile::LINFAC:
        return ediColumns(linfacLayout());
    case TEDIFile::CABALB:
        return ediColumns(cabalbLayout());
    case TEDIFile::LINALB:
        return ediColumns(linalbLayout());
    case TEDIFile::EMBALB:
        return ediColumns(embalbLayout());
    case TEDIFile::CABREL:
        return ediColumns(cabrelLayout());
    case TEDIFile::LINREL:
        return ediColumns(linrelLayout());
    }
    return {};
}

QString EDIFindFile(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    // The exact name wins over variants that differ in case, and it also avoids listing the folder
    // in the usual case.
    if (QFileInfo::exists(exact))
        return exact;
    // Needed on case-sensitive file systems, where CABFAC.TXT and cabfac.txt are different names.
    // The list is sorted, so with several variants present the first in name order is taken.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    // With no match the exact path is returned and not an empty one, so the caller can create the
    // file under its standard name.
    return exact;
}

// Tells whether the flag of an earlier send is still in the folder. WriteFiles does not ask this
// itself, so a caller that must not add to pending files has to check before sending.
bool EDIOutputLocked(const QString &Folder, QString *Warning)
{
    const bool locked = QFileInfo(EDIFindFile(Folder, kEdiOutputFlag)).isFile();
    if (Warning) {
        // Cleared first, so a string reused from an earlier call does not keep an old warning.
        // Passing a null pointer skips the text.
        Warning->clear();
        if (locked)
            *Warning
                = QStringLiteral("No es posible enviar datos a EDI porque hay ficheros pendientes de procesar. (El "
                                 "motivo de este aviso es por que el archivo \"salida.flg\" existe en la carpeta: ")
                + Folder + u')';
    }
    return locked;
}

QString FormatEDINumber(int Width, int Decimals, Currency Value)
{
    // A width under 1 has no room even for the sign and gives an empty text, before the decimals
    // are checked.
    if (Width < 1)
        return QString();
    if (Decimals < 0 || Decimals > 4)
        throw EfwException(QStringLiteral("Demasiados Decimales"));
    // Rounding comes before scaling, so the digits beyond Decimals are gone when the point is
    // moved.
    const Currency rounded = RoundCurrency(Decimals, Value);
    DecimalNumber scaled = DecimalNumber::fromCurrency(rounded);
    // Raising the exponent moves the decimal point out of the number, as the field holds none.
    // 12.5 with width 15 and 3 decimals becomes 12500 and is written as "+00000000012500".
    scaled.exponent += Decimals;
    scaled = scaled.roundedToPrecision(15);
    // The sign comes from the rounded value: -0.0004 with 3 decimals is written as plus zero, not
    // minus zero. Positive amounts carry a sign as well, which leaves Width - 1 positions for the
    // digits.
    const QChar sign = rounded.raw() < 0 ? u'-' : u'+';
    return sign + scaled.integerDigits().rightJustified(Width - 1, u'0');
}

Currency EDIStrToCurr(const QString &Text)
{
    // Incoming amounts have 12 whole digits and 3 decimals with no separator. The local one is
    // inserted because CleanStrToCurr parses local text: "000000000012500" becomes 12.5.
    return CleanStrToCurr(Text.left(12) + formatSettings().decimalSeparator + Text.mid(12, 3));
}

QDate EDIStrToDate(const QString &Text)
{
    // A blank field is a missing date, not an error.
    if (Text.trimmed().isEmpty())
        return QDate();
    // Parts that are not numbers become 0 and then fail the test below, so "2024AB01" is refused
    // just like "20240230". Text after the eighth character is not looked at.
    const int year = StrToIntOrZero(Text.left(4));
    const int month = StrToIntOrZero(Text.mid(4, 2));
    const int day = StrToIntOrZero(Text.mid(6, 2));
    const QDate date(year, month, day);
    if (year < 1 || year > 9999 || !date.isValid())
        throw ConvertError(QStringLiteral("'%1' no es una fecha válida").arg(Text));
    return date;
}

// Same rule as the DOrBlank format, but without padding: an unset date or day zero gives an empty
// string.
QString EDIDateOrEmpty(const QDate &Date)
{
    return ediDateSet(Date) ? Date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

// Derives the tax and discount amounts from prices, quantity and rates. WriteFiles writes these
// fields as it finds them, so this has to be called before sending if they are to be current.
void TEDIFacturaLin::CalculateAmounts()
{
    // The tax is taken on Importe as the caller set it. The discounts below do not change Importe.
    CuotaIVA = ediProductRounded(IVA, Importe, 100, 2);
    Currency rest = ediProductRounded(PrecioVenta, CantAFacturar, 1, 2);
    // Discounts apply in cascade, each on what the previous ones left. From 100.00, a 10 %
    // discount is 10.00 and leaves 90.00; then 5 % is 4.50 and leaves 85.50. A zero rate sets its
    // amount to zero, which also clears a value from an earlier call.
    const auto discount = [&rest](Currency rate, Currency &amount) {
        amount = rate.raw() != 0 ? ediProductRounded(rate, rest, 100, 2) : Currency();
        rest -= amount;
    };
    discount(DtoLinea1, ImporteDtoLinea1);
    discount(DtoLinea2, ImporteDtoLinea2);
    discount(DtoLinea3, ImporteDtoLinea3);
    // The quantity discount comes last, on the rest after the three line discounts: 2 % of 85.50
    // is 1.71. Nothing is calculated after it, so rest is not reduced again.
    ImporteDtoCantidad = DtoCantidad.raw() != 0 ? ediProductRounded(DtoCantidad, rest, 100, 2) : Currency();
}

// ---------------------------------------------------------------------------

void TEDIFacturas::Clear()
{
    Cabeceras.Clear();
    Lineas.Clear();
}

void TEDIFacturas::WriteFiles(const QString &Folder, QString &WrittenFolder, const TEDICommit &Commit)
{
    if (Cabeceras.Count() == 0)
        RaiseStop(QStringLiteral("TEDIFacturas: No Hay Facturas para Enviar"));
    // These checks come before the lock, so a send with nothing to write or no folder fails at
    // once and does not wait for another sender.
    ediCheckFolder(Folder, QStringLiteral("TEDIFacturas"));
    WrittenFolder = ediFolderUsed(Folder);

    EdiSend send(Folder);
    QStringList headers;
    // All records are formatted before the append, so a value that does not fit leaves both files
    // as they were.
    for (int i = 0; i < Cabeceras.Count(); ++i)
        headers << ediRecord(cabfacLayout(), Cabeceras.Items(i), TEDIFile::CABFAC, i + 1);
    QStringList lines;
    for (int i = 0; i < Lineas.Count(); ++i) {
        TEDIFacturaLin &line = Lineas.Items(i);
        // Numbers run through the whole send and do not restart per invoice. They are stored in
        // the caller's lines and stay there afterwards.
        line.NumLinea = i + 1;
        lines << ediRecord(linfacLayout(), line, TEDIFile::LINFAC, i + 1);
    }
    // Both files are opened even when there are no lines, in which case LINFAC gets no new
    // records.
    send.append({{TEDIFile::CABFAC, headers}, {TEDIFile::LINFAC, lines}});
    send.finish(Commit);
}

void TEDIAlbaranes::Clear()
{
    Cabeceras.Clear();
    Embalajes.Clear();
    Lineas.Clear();
}

void TEDIAlbaranes::WriteFiles(const QString &Folder, QString &WrittenFolder, const TEDICommit &Commit)
{
    if (Cabeceras.Count() == 0)
        RaiseStop(QStringLiteral("TEDIAlbaranes: No Hay Albaranes para Enviar"));
    ediCheckFolder(Folder, QStringLiteral("TEDIAlbaranes"));
    WrittenFolder = ediFolderUsed(Folder);

    // The base is read under the lock: a send waiting for it numbers on from
    // the one before.
    EdiSend send(Folder);
    const int base = ediHighestMessage(send.path(TEDIFile::CABALB));
    QStringList headers;
    for (int i = 0; i < Cabeceras.Count(); ++i) {
        TEDIAlbaranCab &header = Cabeceras.Items(i);
        // Secuencia numbers the notes within this send and base moves them past those already in
        // the file: with 42 as the highest, sequences 1 and 2 become messages 43 and 44. Sequences
        // must start at 1, as 0 would repeat number 42. Secuencia itself is not changed, so a
        // repeated send takes a new base.
        header.NumMensaje = header.Secuencia + base;
        headers << ediRecord(cabalbLayout(), header, TEDIFile::CABALB, i + 1);
    }
    QStringList lines;
    for (int i = 0; i < Lineas.Count(); ++i) {
        TEDIAlbaranLin &line = Lineas.Items(i);
        // The same base is added for headers, lines and packages. This keeps them linked, provided
        // the caller gave a line the Secuencia of its header.
        line.NumMensaje = line.Secuencia + base;
        line.NumLinea = i + 1;
        lines << ediRecord(linalbLayout(), line, TEDIFile::LINALB, i + 1);
    }
    QStringList packages;
    for (int i = 0; i < Embalajes.Count(); ++i) {
        TEDIAlbaranEmbalajeLin &package = Embalajes.Items(i);
        package.NumMensaje = package.Secuencia + base;
        // The package numbers and parent links are written as the caller set them; just the
        // message number is assigned here.
        packages << ediRecord(embalbLayout(), package, TEDIFile::EMBALB, i + 1);
    }
    send.append({{TEDIFile::CABALB, headers}, {TEDIFile::LINALB, lines}, {TEDIFile::EMBALB, packages}});
    send.finish(Commit);
}

// The relation is dated today unless the caller sets another date before sending.
TEDIRelacionFacturas::TEDIRelacionFacturas()
    : FechaRelacion(Today())
{
}

void TEDIRelacionFacturas::WriteFiles(const QString &Folder, QString &WrittenFolder, const TEDICommit &Commit)
{
    if (Count() == 0)
        RaiseStop(QStringLiteral("TEDIRelacionFacturas: No Hay Lineas para Exportar"));
    ediCheckFolder(Folder, QStringLiteral("TEDIRelacionFacturas"));
    // An open-ended range would be written as day 0 or 31/12/9999, which the
    // partner cannot take for the period of the relation.
    if (!ediDateSet(PeriodoDesde) || !ediDateSet(PeriodoHasta) || PeriodoHasta >= QDate(9999, 12, 31))
        RaiseStop(QStringLiteral("TEDIRelacionFacturas: El Periodo Relación debe tener fecha inicial y fecha final."));
    WrittenFolder = ediFolderUsed(Folder);

    EdiSend send(Folder);
    // One relation is one message, so the next free number is used directly and shared by the
    // header and all its lines.
    NumMensaje = ediHighestMessage(send.path(TEDIFile::CABREL)) + 1;
    // The totals are cleared first because the loop adds to them; a second call on the same object
    // would otherwise count the lines twice.
    ImporteTotal = Currency();
    ImporteDescuentos = Currency();
    ImporteImpuestos = Currency();
    QStringList lines;
    for (int i = 0; i < Count(); ++i) {
        TEDIRelacionFacturasLin &line = Items(i);
        line.NumMensaje = NumMensaje;
        line.NumLinea = i + 1;
        ImporteTotal += line.ImporteTotal;
        ImporteDescuentos += line.ImporteDtos;
        ImporteImpuestos += line.ImporteImpuestos;
        lines << ediRecord(linrelLayout(), line, TEDIFile::LINREL, i + 1);
    }
    // Built after the loop, since the header carries the totals. It is also appended after the
    // lines, unlike in the other two sends.
    const QStringList header {ediRecord(cabrelLayout(), *this, TEDIFile::CABREL, 1)};
    send.append({{TEDIFile::LINREL, lines}, {TEDIFile::CABREL, header}});
    send.finish(Commit);
}

// Empties the lines and the observations, which ReadOrder adds to. The other header fields keep
// their values until the next order overwrites them.
void TEDIOrdersCab::Clear()
{
    m_lines.Clear();
    Observaciones.clear();
}

// Reads order number Index, counted from 0, with its observations and lines. With three orders, 0
// to 2 return true and 3 returns false and leaves the object unchanged. Call Clear before reusing
// the object, because the observations are added to what is already there.
bool TEDIOrdersCab::ReadOrder(const QString &Folder, int Index)
{
    QString record;
    {
        TfwTextFile orders;
        orders.FileName = EDIFindFile(Folder, QStringLiteral("cabped.txt"));
        orders.Mode = TfwTextFile::fmRead;
        orders.Open();
        // The records have to be passed one by one to reach the wanted one. Eof is tested at each
        // step so that an Index past the end stops there.
        for (int i = 0; i < Index && !orders.Eof(); ++i)
            orders.Next();
        if (orders.Eof())
            return false;
        record = orders.TextLine;
        orders.Close();
    }
    // This has to come first: it sets Clave, against which the two passes below compare their
    // records.
    ediReadFields(cabpedLayout(), record, *this);

    int pieces = 0;
    ediEachRecord(EDIFindFile(Folder, QStringLiteral("obsped.txt")), [this, &pieces](const QString &obs) {
        if (ediOrderKey(obs) != Clave)
            return;
        // The line break goes between pieces, not after the last. Matching records are counted
        // rather than the text tested, so a blank observation still keeps its own line.
        if (pieces++ > 0)
            Observaciones += QStringLiteral("\r\n");
        // The text is in columns 17-382.
        Observaciones += obs.mid(16, 366).trimmed();
    });
    ediEachRecord(EDIFindFile(Folder, QStringLiteral("linped.txt")), [this](const QString &lin) {
        // Both detail files are read in full and filtered by key, so the lines of an order need
        // not stand together. They are added in file order.
        if (ediOrderKey(lin) != Clave)
            return;
        TEDIOrdersLin &line = Add();
        ediReadFields(linpedLayout(), lin, line);
        // The description is split over columns 152-186 and 187-221. The halves are joined with
        // one blank, and the outer trim removes that blank when one half is empty.
        line.Descripcion = QString(lin.mid(151, 35).trimmed() + u' ' + lin.mid(186, 35).trimmed()).trimmed();
    });
    return true;
}

} // namespace talvo
