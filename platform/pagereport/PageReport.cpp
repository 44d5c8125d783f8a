/*
 * Turns a band format and its data sets into recorded pages. Prepare starts a Run that walks the
 * main data set, or asks OnNeedData when there is none, and places bands down the page in
 * millimetres. A band's elements fetch their text or picture from the report that owns them and
 * draw into the QPicture of the current page. endPage stores that picture in m_pages, and
 * PaintPage and PrintTo later replay it at the size of the target. Expressions reach fields and
 * the page number through EvContext, which reads the report's live state, so their values depend
 * on when they are evaluated. The last functions read and write the format as form text.
 */
#include "platform/pagereport/PageReport.h"

#include <QFont>
#include <QHash>
#include <QBuffer>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>
#include <utility>
#include <zint.h>

#include "platform/core/FormText.h"
#include "platform/core/GS1Elements.h"
#include "platform/core/FormatFloat.h"

namespace talvo::pagereport {

namespace {
// Pictures are recorded in tenths of a millimetre; fonts by pixel size so a
// replay at any scale keeps their proportions.
constexpr double kUnitsPerMm = kPageUnitsPerMm;

QRectF toUnits(const QRectF &mm)
{
    return {mm.x() * kUnitsPerMm, mm.y() * kUnitsPerMm, mm.width() * kUnitsPerMm, mm.height() * kUnitsPerMm};
}
} // namespace

// The mask applies to numbers alone; strings, Booleans and error messages come back as their plain
// text. In a float's mask "%m" is replaced where it stands, so text around it is kept: "Total %m"
// prints the word followed by the amount.
QString FormatWithMask(const TEvResult &value, const QString &mask)
{
    switch (value.kind) {
    case TEvResult::Integer:
    case TEvResult::Float:
        if (mask.isEmpty())
            return value.AsText();
        if (value.kind == TEvResult::Float && mask.contains(QStringLiteral("%m")))
            // The money format of the program's settings: grouped, two decimals, the euro after it.
            return QString(mask).replace(
                QStringLiteral("%m"), FormatFloat(QStringLiteral("#,##0.00"), value.floatValue) + QStringLiteral(" €"));
        return FormatFloat(mask, value.AsFloat());
    default:
        return value.AsText();
    }
}

// ---- elements -------------------------------------------------------------------

TfwQRElement::TfwQRElement(QObject *parent)
    : QObject(parent)
{
}

void TfwQRElement::SetGeometry(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

// Walks up the QObject parents to the owning report, since an element normally sits in a band and
// the band in the report. An element outside a report gets nullptr, which the callers here treat
// as having no data.
TfwQuickReport *TfwQRElement::Report() const
{
    for (QObject *o = parent(); o; o = o->parent()) {
        if (auto *r = qobject_cast<TfwQuickReport *>(o))
            return r;
    }
    return nullptr;
}

void TfwQRElement::Paint(QPainter &, const QRectF &)
{
}

// Gives the OnPrint handler the chance to change the text through its reference parameter. It
// takes a copy, so the change affects this printing and not the element's stored text.
QString TfwQRElement::PrintedText(QString text)
{
    if (OnPrint)
        OnPrint(this, text);
    return text;
}

QFont TfwQRElement::PageFont() const
{
    QFont font(m_fontName);
    // Converts points to recording units: 10 pt is 10 * 25.4 / 72 = 3.53 mm, which at ten units
    // per millimetre rounds to 35 pixels. The lower bound of 1 is there because Qt rejects a pixel
    // size of zero or less.
    font.setPixelSize(std::max(1, qRound(m_fontSize * 25.4 / 72.0 * kUnitsPerMm)));
    font.setBold(m_fontBold);
    font.setItalic(m_fontItalic);
    font.setUnderline(m_fontUnderline);
    return font;
}

void TfwQRElement::PaintText(QPainter &painter, const QRectF &rectMm, const QString &text, double angle)
{
    painter.setFont(PageFont());
    painter.setPen(Qt::black);
    const QRectF r = toUnits(rectMm);
    // TextDontClip lets a text that is wider or taller than its element run past the edges instead
    // of being cut off.
    int flags = Qt::AlignVCenter | Qt::TextDontClip;
    flags |= m_alignment == taRightJustify ? Qt::AlignRight
        : m_alignment == taCenter          ? Qt::AlignHCenter
                                           : Qt::AlignLeft;
    if (angle == 0) {
        painter.drawText(r, flags, text);
        return;
    }
    painter.save();
    painter.translate(r.center());
    // Qt turns clockwise for positive angles, so the minus sign makes a positive angle turn the
    // text counter-clockwise.
    painter.rotate(-angle);
    const QRectF turned(-r.height() / 2, -r.width() / 2, r.height(), r.width());
    painter.drawText(turned, flags, text);
    painter.restore();
}

void TfwQRLabel::Paint(QPainter &painter, const QRectF &rectMm)
{
    PaintText(painter, rectMm, PrintText());
}

void TfwQRRotateLabel::Paint(QPainter &painter, const QRectF &rectMm)
{
    PaintText(painter, rectMm, PrintText(), m_angle);
}

// Reads the current record of the named data set. An element without a report, an unknown data set
// and a data set past its last record all give nullopt, so callers need one test for "nothing to
// print".
std::optional<QVariant> TfwQRDataElement::FieldValue() const
{
    TfwQuickReport *report = Report();
    if (!report)
        return std::nullopt;
    TPageDataSet *ds = report->DataSetByName(m_dataSet);
    if (!ds || ds->Eof())
        return std::nullopt;
    return ds->FieldValue(m_dataField);
}

std::optional<QString> TfwQRDataElement::FieldText() const
{
    TfwQuickReport *report = Report();
    if (!report)
        return std::nullopt;
    TPageDataSet *ds = report->DataSetByName(m_dataSet);
    if (!ds || ds->Eof())
        return std::nullopt;
    return ds->FieldText(m_dataField);
}

// Picks the text in order: the data set's own display text when there is no mask, then the masked
// number, then the plain text of the value. A missing value leaves the text empty but still passes
// through PrintedText, so an OnPrint handler can fill it in.
QString TfwQRDBText::PrintText()
{
    const auto v = FieldValue();
    QString text;
    // Without a mask the field prints as its data set shows it.
    const std::optional<QString> shown = m_mask.isEmpty() && v ? FieldText() : std::nullopt;
    if (shown) {
        text = *shown;
    } else if (v) {
        const TEvResult r = TEvResult::FromVariant(*v);
        text = r.IsNumber() && !m_mask.isEmpty() ? FormatWithMask(r, m_mask) : r.AsText();
    }
    return PrintedText(text);
}

void TfwQRDBText::Paint(QPainter &painter, const QRectF &rectMm)
{
    PaintText(painter, rectMm, PrintText());
}

void TfwQRDBRotateText::Paint(QPainter &painter, const QRectF &rectMm)
{
    PaintText(painter, rectMm, PrintText(), m_angle);
}

// Reduces the field to its visible characters, so a value that holds markup but no words counts as
// empty when a child band looks for content.
QString TfwQRDBRichText::PrintText()
{
    const auto v = FieldValue();
    if (!v)
        return QString();
    QTextDocument doc;
    const QString raw = v->toString();
    if (Qt::mightBeRichText(raw))
        doc.setHtml(raw);
    else
        doc.setPlainText(raw);
    return doc.toPlainText();
}

void TfwQRDBRichText::Paint(QPainter &painter, const QRectF &rectMm)
{
    const auto v = FieldValue();
    if (!v)
        return;
    // The document is laid out anew for each painting because the field changes from record to
    // record. The default font has to be set as a pixel size, like the other texts, to keep its
    // proportions when the page is replayed.
    QTextDocument doc;
    doc.setDefaultFont(PageFont());
    const QString raw = v->toString();
    if (Qt::mightBeRichText(raw))
        doc.setHtml(raw);
    else
        doc.setPlainText(raw);
    const QRectF r = toUnits(rectMm);
    // The width makes the text wrap inside the element. The document draws from its own origin,
    // hence the translation, and the rectangle passed to drawContents clips what does not fit in
    // the height.
    doc.setTextWidth(r.width());
    painter.save();
    painter.translate(r.topLeft());
    doc.drawContents(&painter, QRectF(0, 0, r.width(), r.height()));
    painter.restore();
}

TfwQRExpr::TfwQRExpr(QObject *parent)
    : TfwQRElement(parent)
{
    // The default width is 72 pixels at 96 per inch, which is 19.05 mm.
    m_width = 72 * 25.4 / 96.0;
}

void TfwQRExpr::SetExpression(const QString &e)
{
    m_expression = e;
    m_evaluator.Prepare(e);
}

// Formats the current value without calling OnPrint and without resetting totals, so it can be
// asked for before the element is printed.
QString TfwQRExpr::ValueText()
{
    TfwQuickReport *report = Report();
    if (!report)
        return QString();
    return FormatWithMask(m_evaluator.Value(report->Context()), m_mask);
}

void TfwQRExpr::Paint(QPainter &painter, const QRectF &rectMm)
{
    PaintText(painter, rectMm, PrintText());
    // The reset has to follow the drawing, otherwise a total would print after it had been
    // cleared. This is what lets a group footer start again from nothing for the next group.
    if (m_resetAfterPrint)
        m_evaluator.Reset();
}

// Replaces each {expression} in the lines by its value and keeps the rest literally. In "Page
// {PAGENUMBER}!" the braces are at 5 and 16, so the result takes "Page ", then the value, and goes
// on at position 17 with "!". The expressions are evaluated one-off, so aggregates keep no totals
// between records here.
QString TfwQRExprMemo::PrintText()
{
    TfwQuickReport *report = Report();
    QStringList out;
    for (const QString &line : m_lines) {
        QString result;
        qsizetype pos = 0;
        while (pos < line.size()) {
            const qsizetype open = line.indexOf(QLatin1Char('{'), pos);
            const qsizetype close = open < 0 ? -1 : line.indexOf(QLatin1Char('}'), open);
            // An opening brace without a closing one, or an element without a report, leaves the
            // remainder of the line as it was typed.
            if (open < 0 || close < 0 || !report) {
                result += line.mid(pos);
                break;
            }
            result += line.mid(pos, open - pos);
            result += Evaluate(line.mid(open + 1, close - open - 1), report->Context()).AsText();
            pos = close + 1;
        }
        out << result;
    }
    return PrintedText(out.join(QLatin1Char('\n')));
}

void TfwQRExprMemo::Paint(QPainter &painter, const QRectF &rectMm)
{
    painter.setFont(PageFont());
    painter.setPen(Qt::black);
    painter.drawText(toUnits(rectMm), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, PrintText());
}

// The pen width is given in millimetres and scaled like the coordinates. The two line shapes run
// through the middle of the element's rectangle, not along an edge.
void TfwQRShape::Paint(QPainter &painter, const QRectF &rectMm)
{
    const QRectF r = toUnits(rectMm);
    painter.setPen(QPen(Qt::black, m_penWidth * kUnitsPerMm));
    painter.setBrush(Qt::NoBrush);
    switch (m_shape) {
    case qrsRectangle:
        painter.drawRect(r);
        break;
    case qrsCircle:
        painter.drawEllipse(r);
        break;
    case qrsHorLine:
        painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case qrsVertLine:
        painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    }
}

namespace {
void paintImage(QPainter &painter, const QRectF &rectMm, const QImage &image, bool stretch)
{
    if (image.isNull())
        return;
    QRectF r = toUnits(rectMm);
    if (!stretch) {
        // Without stretching, a pixel counts as 1/96 inch, so 480 pixels take 127 mm. Width and
        // height are each limited to the element's rectangle, and the picture starts at its top
        // left corner.
        const QSizeF natural(image.width() * 25.4 / 96.0 * kUnitsPerMm, image.height() * 25.4 / 96.0 * kUnitsPerMm);
        r.setSize(natural.boundedTo(r.size()));
    }
    painter.drawImage(r, image);
}
} // namespace

// ---- pictures -------------------------------------------------------------------

namespace {

// The graphic classes whose files this side writes, by the file's first bytes.
struct TGraphicKind {
    const char *className;
    QByteArray magic;
    bool sized; // the data starts with the file's size
};

const std::vector<TGraphicKind> &graphicKinds()
{
    // The PNG entry has to stay first: SetImage takes front() for pictures it converts to PNG. The
    // list is static, so pointers to its entries stay valid after the call.
    static const std::vector<TGraphicKind> kinds {
        {"TPngImage", QByteArray("\x89PNG\r\n\x1a\n", 8), false},
        {"TJPEGImage", QByteArray("\xFF\xD8", 2), true},
        {"TBitmap", QByteArray("BM", 2), true},
        {"TGIFImage", QByteArray("GIF8", 4), false},
    };
    return kinds;
}

// Starts at the highest byte and shifts the lower ones in after it; the bytes 10 02 00 00
// (hexadecimal) give 0x210, or 528. The caller must make sure that four bytes are present from the
// given position.
quint32 littleEndian32(const QByteArray &b, qsizetype at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

} // namespace

// The data starts with one byte for the length of the class name, followed by the name. If the
// data ends early, mid returns what is there.
QString TPicture::GraphicClass() const
{
    if (m_data.isEmpty())
        return QString();
    const int n = quint8(m_data[0]);
    return QString::fromLatin1(m_data.mid(1, n));
}

QByteArray TPicture::Image() const
{
    if (m_data.isEmpty())
        return {};
    // Skips the length byte and the name: a name of 9 characters puts the graphic at offset 10.
    // Data shorter than its own header gives an empty result instead of a read past the end.
    const qsizetype start = 1 + quint8(m_data[0]);
    if (start > m_data.size())
        return {};
    QByteArray graphic = m_data.mid(start);
    // A size in front of the file is dropped only when it is the size of
    // what follows, whatever the class.
    if (graphic.size() >= 4 && littleEndian32(graphic, 0) == quint32(graphic.size() - 4))
        graphic.remove(0, 4);
    return graphic;
}

// Builds the stored form: name length, class name, the file's size for the classes that carry it,
// then the file. Empty input clears the picture and counts as success. Input that Qt cannot decode
// returns false and leaves the previous picture in place.
bool TPicture::SetImage(const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        m_data.clear();
        return true;
    }
    QByteArray file = bytes;
    const TGraphicKind *kind = nullptr;
    for (const TGraphicKind &k : graphicKinds())
        if (file.startsWith(k.magic))
            kind = &k;
    // Matching first bytes are not enough; the file must also decode. Otherwise it goes through
    // the general path below, which makes the final decision.
    if (kind && QImage::fromData(file).isNull())
        kind = nullptr;
    if (!kind) {
        // Any other format Qt can read is converted to PNG. The picture must be decoded before the
        // buffer is cleared, because the same byte array then receives the PNG file.
        const QImage image = QImage::fromData(file);
        if (image.isNull())
            return false;
        QBuffer buffer(&file);
        file.clear();
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        kind = &graphicKinds().front();
    }
    const QByteArray name(kind->className);
    QByteArray data;
    data += char(name.size());
    data += name;
    if (kind->sized) {
        const auto size = quint32(file.size());
        // Writes the size with the lowest byte first, the order in which Image reads it back to
        // recognise and drop it.
        for (int i = 0; i < 4; ++i)
            data += char((size >> (8 * i)) & 0xFF);
    }
    data += file;
    m_data = data;
    return true;
}

void TfwQRImage::Paint(QPainter &painter, const QRectF &rectMm)
{
    paintImage(painter, rectMm, QImage::fromData(m_picture->Image()), m_stretch);
}

// Fits the band to the picture of the current record. It works only when the band is the element's
// direct parent, and it must run before the band's height is read for the page break.
void TfwQRDBImage::BeforeBandPrint()
{
    if (!m_autoHeight)
        return;
    auto *band = qobject_cast<TfwQRBand *>(parent());
    if (!band)
        return;
    // Set first, so that a record without a readable picture collapses the band instead of keeping
    // the height of the record before.
    band->SetHeight(0);
    const auto v = FieldValue();
    if (!v || v->typeId() != QMetaType::QByteArray)
        return;
    const QImage image = QImage::fromData(v->toByteArray());
    if (image.isNull())
        return;
    // At 96 pixels per inch a picture of 192 pixels is 50.8 mm high; with a top of 5 mm the band
    // becomes 55.8 mm. This replaces the band's height and takes no account of other elements in
    // it.
    m_height = image.height() * 25.4 / 96.0;
    band->SetHeight(m_top + m_height);
}

void TfwQRDBImage::Paint(QPainter &painter, const QRectF &rectMm)
{
    const auto v = FieldValue();
    if (!v || v->typeId() != QMetaType::QByteArray)
        return;
    paintImage(painter, rectMm, QImage::fromData(v->toByteArray()), m_stretch);
}

// A non-blank expression takes precedence over the field. An expression error gives an empty text,
// so no symbol is drawn and the error message does not end up encoded in the bars.
QString TfwQRDBBarcode::BarcodeText()
{
    TfwQuickReport *report = Report();
    if (!m_expression.trimmed().isEmpty()) {
        if (!report)
            return QString();
        TEvExpression e;
        e.Prepare(m_expression);
        const TEvResult r = e.Value(report->Context());
        return r.kind == TEvResult::Error ? QString() : r.AsText();
    }
    const auto v = FieldValue();
    if (!v || v->isNull())
        return QString();
    // Strings and numbers can be encoded; other field types, such as dates or Booleans, give no
    // barcode.
    switch (v->typeId()) {
    case QMetaType::QString:
        return v->toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(v->toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(v->toDouble());
    default:
        return QString();
    }
}

namespace {
// Several types share one libzint symbology because the library works out the variant from the
// data, as with EANX, where the number of digits decides between EAN-8 and EAN-13. There is no
// default case, so a compiler can warn when a new type is not handled; the final return serves
// values outside the enumeration.
int zintSymbology(TfwQRDBBarcode::TBarcodeType type)
{
    using B = TfwQRDBBarcode;
    switch (type) {
    case B::bcCode_2_5_interleaved:
        return BARCODE_C25INTER;
    case B::bcCode_2_5_industrial:
        return BARCODE_C25IND;
    case B::bcCode_2_5_matrix:
        return BARCODE_C25STANDARD;
    case B::bcCode39:
        return BARCODE_CODE39;
    case B::bcCode39Extended:
        return BARCODE_EXCODE39;
    case B::bcCode128A:
    case B::bcCode128C:
        return BARCODE_CODE128;
    case B::bcCode128B:
        return BARCODE_CODE128B;
    case B::bcCode93:
    case B::bcCode93Extended:
        return BARCODE_CODE93;
    case B::bcCodeMSI:
        return BARCODE_MSI_PLESSEY;
    case B::bcCodePostNet:
        return BARCODE_POSTNET;
    case B::bcCodeCodabar:
        return BARCODE_CODABAR;
    case B::bcCodeEAN8:
    case B::bcCodeEAN13:
    case B::bcCodeUPC_Supp2:
    case B::bcCodeUPC_Supp5:
        return BARCODE_EANX;
    case B::bcCodeUPC_A:
        return BARCODE_UPCA;
    case B::bcCodeUPC_E0:
    case B::bcCodeUPC_E1:
        return BARCODE_UPCE;
    case B::bcCodeEAN128A:
    case B::bcCodeEAN128B:
    case B::bcCodeEAN128C:
        return BARCODE_GS1_128;
    }
    return BARCODE_CODE128;
}

// Returns false when the symbology refuses the data.
// GS1-128 data reaches libzint with its AIs in square brackets, the only
// form it reads: labels give plain element strings ("00184...") or AIs in
// parentheses ("(00)184...").
bool paintBarcode(QPainter &painter, const QRectF &r, int symbology, const QString &text)
{
    const QByteArray data = (symbology == BARCODE_GS1_128 ? GS1BracketedData(text) : text).toUtf8();
    if (data.isEmpty())
        return false;
    zint_symbol *symbol = ZBarcode_Create();
    if (!symbol)
        return false;
    symbol->symbology = symbology;
    // The library's own readable text is switched off because the element draws the text itself,
    // in its own font.
    symbol->show_hrt = 0;
    symbol->input_mode = symbology == BARCODE_GS1_128 ? GS1_MODE : DATA_MODE;
    const int rc = ZBarcode_Encode(
        symbol, reinterpret_cast<const unsigned char *>(data.constData()), static_cast<int>(data.size()));
    // libzint numbers its warnings below ZINT_ERROR, so a symbol with a warning is still drawn.
    // The vector form has to be requested after encoding, and its size is checked because it is
    // the divisor below.
    bool ok = rc < ZINT_ERROR && ZBarcode_Buffer_Vector(symbol, 0) < ZINT_ERROR && symbol->vector
        && symbol->vector->width > 0 && symbol->vector->height > 0;
    if (ok) {
        // The symbol is stretched to fill the rectangle, with separate factors for the two
        // directions. A vector 200 wide in a rectangle of 400 units doubles every bar's position
        // and width.
        const double sx = r.width() / symbol->vector->width;
        const double sy = r.height() / symbol->vector->height;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (zint_vector_rect *rect = symbol->vector->rectangles; rect; rect = rect->next) {
            if (rect->colour == 8)
                continue;
            painter.drawRect(QRectF(r.x() + rect->x * sx, r.y() + rect->y * sy, rect->width * sx, rect->height * sy));
        }
        painter.setBrush(Qt::NoBrush);
    }
    // Frees the vector rectangles along with the symbol, so it has to come after the drawing loop
    // and run for refused data too.
    ZBarcode_Delete(symbol);
    return ok;
}
} // namespace

void TfwQRDBBarcode::Paint(QPainter &painter, const QRectF &rectMm)
{
    const QString text = BarcodeText();
    const QRectF all = toUnits(rectMm);
    QRectF bars = all;
    // With text shown, the bars take the upper 80 percent and the text the rest: an element 20 mm
    // high has 16 mm of bars and 4 mm of text. Data the symbology refuses prints neither.
    if (m_showText)
        bars.setHeight(all.height() * 0.8);
    if (!paintBarcode(painter, bars, zintSymbology(m_type), text))
        return;
    if (m_showText) {
        const QRectF textMm(rectMm.x(), rectMm.y() + rectMm.height() * 0.8, rectMm.width(), rectMm.height() * 0.2);
        // PaintText reads the alignment from the element, so it is switched to centred for this
        // one call and then put back.
        const TAlignment keep = m_alignment;
        m_alignment = taCenter;
        PaintText(painter, textMm, text);
        m_alignment = keep;
    }
}

// ---- bands ------------------------------------------------------------------------

TfwQRChildBand::TfwQRChildBand(QObject *parent)
    : TfwQRBand(parent)
{
    m_bandType = rbChild;
}

// Unless told to print when empty, the band prints if at least one enabled element that counts as
// content has more than blanks in it. Expressions are asked through ValueText, which leaves
// OnPrint out. Other elements are asked through PrintText, so an OnPrint handler can run here and
// again when the element is painted.
bool TfwQRChildBand::ShouldPrint()
{
    if (m_printIfEmpty)
        return true;
    for (TfwQRElement *e : Elements()) {
        if (!e->Enabled() || !e->CountsAsContent())
            continue;
        QString text;
        if (auto *expr = qobject_cast<TfwQRExpr *>(e))
            text = expr->ValueText();
        else
            text = e->PrintText();
        if (!text.trimmed().isEmpty())
            return true;
    }
    return false;
}

TfwQRGroup::TfwQRGroup(QObject *parent)
    : TfwQRBand(parent)
{
    m_bandType = rbGroupHeader;
}

TfwQRSubDetail::TfwQRSubDetail(QObject *parent)
    : TfwQRBand(parent)
{
    m_bandType = rbSubDetail;
}

// ---- prepared pages ---------------------------------------------------------------

void TPreparedPageList::PaintPage(int index, QPainter &painter, const QRectF &target) const
{
    if (index < 0 || index >= Count())
        return;
    const Page &page = At(index);
    painter.save();
    // The translation comes before the scaling so that the target's corner is taken in the
    // painter's current coordinates. A page 210 mm wide is 2100 units; on a target 1050 wide the
    // factor is 0.5.
    painter.translate(target.topLeft());
    painter.scale(
        target.width() / (page.sizeMm.width() * kUnitsPerMm), target.height() / (page.sizeMm.height() * kUnitsPerMm));
    // Playing a picture scales it from its resolution to the device's: undo it,
    // the target rectangle already says how large the page is.
    if (const QPaintDevice *device = painter.device()) {
        painter.scale(double(page.picture.logicalDpiX()) / device->logicalDpiX(),
            double(page.picture.logicalDpiY()) / device->logicalDpiY());
    }
    painter.drawPicture(0, 0, page.picture);
    painter.restore();
}

void TPreparedPageList::PrintTo(QPagedPaintDevice &device) const
{
    if (m_pages.empty())
        return;
    // The size and margins of the first page must be set before the painter starts on the device.
    // The margins are zero because the report's own margins are already part of the recorded
    // positions.
    device.setPageSize(QPageSize(m_pages.front().sizeMm, QPageSize::Millimeter));
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&device);
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) {
            // A new size takes effect with the next page, so it is set before newPage.
            device.setPageSize(QPageSize(At(i).sizeMm, QPageSize::Millimeter));
            device.newPage();
        }
        const QSizeF mm = At(i).sizeMm;
        // Device dots per millimetre: at 1200 dpi this is 47.24, so a width of 210 mm becomes
        // about 9921 dots.
        const double dpmX = device.logicalDpiX() / 25.4;
        const double dpmY = device.logicalDpiY() / 25.4;
        PaintPage(i, painter, QRectF(0, 0, mm.width() * dpmX, mm.height() * dpmY));
    }
}

// ---- report ----------------------------------------------------------------------------

class TfwQuickReport::EvContext : public TEvContext {
public:
    explicit EvContext(const TfwQuickReport &report)
        : m_report(report)
    {
    }
    std::optional<QVariant> FieldValue(const QString &dataSet, const QString &field) const override
    {
        // A name without a data set belongs to the report's main data set. An unknown data set
        // gives nullopt, meaning the name does not resolve, while a known one past its end gives a
        // null value, which prints as empty.
        TPageDataSet *ds = m_report.DataSetByName(dataSet.isEmpty() ? m_report.m_dataSet : dataSet);
        if (!ds)
            return std::nullopt;
        if (ds->Eof())
            return QVariant();
        return ds->FieldValue(field);
    }
    std::optional<TEvResult> Variable(const QString &name) const override
    {
        if (name.compare(QStringLiteral("PAGENUMBER"), Qt::CaseInsensitive) == 0)
            return TEvResult::FromInt(m_report.m_pageNumber);
        return std::nullopt;
    }

private:
    const TfwQuickReport &m_report;
};

TfwQuickReport::TfwQuickReport(QObject *parent)
    : QObject(parent)
    , m_context(std::make_unique<EvContext>(*this))
{
    setObjectName(QStringLiteral("Report"));
}

TfwQuickReport::~TfwQuickReport() = default;

void TfwQuickReport::SetPage(double width, double height)
{
    m_pageWidth = width;
    m_pageHeight = height;
}

void TfwQuickReport::SetMargins(double left, double top, double right, double bottom)
{
    m_leftMargin = left;
    m_topMargin = top;
    m_rightMargin = right;
    m_bottomMargin = bottom;
}

void TfwQuickReport::SetColumns(int columns, double space)
{
    // At least one column, because Run divides by this number to get the column width.
    m_columns = std::max(1, columns);
    m_columnSpace = space;
}

TfwQRBand *TfwQuickReport::BandByName(const QString &name) const
{
    for (TfwQRBand *b : Bands()) {
        if (b->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}

TPageDataSet *TfwQuickReport::DataSetByName(const QString &name) const
{
    for (TPageDataSet *ds : m_dataSets) {
        if (ds && ds->Name().compare(name, Qt::CaseInsensitive) == 0)
            return ds;
    }
    return nullptr;
}

const TEvContext &TfwQuickReport::Context() const
{
    return *m_context;
}

// One pass of the format over its data.
class TfwQuickReport::Run {
public:
    explicit Run(TfwQuickReport &report)
        : r(report)
    {
        for (TfwQRBand *b : r.Bands()) {
            if (!b->Enabled())
                continue;
            // Child bands are kept out of the normal sequence and filed under their parent's name
            // in lower case; printChildren looks them up the same way.
            if (auto *child = qobject_cast<TfwQRChildBand *>(b)) {
                children[child->ParentBand().toLower()].append(child);
                continue;
            }
            // Each of these types has one place in the layout, so if a format holds two enabled
            // bands of the same type, the later one is used.
            switch (b->BandType()) {
            case TfwQRBand::rbTitle:
                title = b;
                break;
            case TfwQRBand::rbPageHeader:
                pageHeader = b;
                break;
            case TfwQRBand::rbPageFooter:
                pageFooter = b;
                break;
            case TfwQRBand::rbSummary:
                summary = b;
                break;
            case TfwQRBand::rbDetail:
                detail = b;
                break;
            default:
                break;
            }
            // Groups and their compiled expressions are parallel lists and must grow together. The
            // order of the bands sets the nesting, the outermost group first.
            if (auto *g = qobject_cast<TfwQRGroup *>(b)) {
                groups.append(g);
                groupExpressions.push_back(std::make_unique<TEvExpression>());
                groupExpressions.back()->Prepare(g->Expression());
            } else if (auto *s = qobject_cast<TfwQRSubDetail *>(b)) {
                subDetails.append(s);
            }
        }
        // The search covers the whole report, so expressions in disabled bands are compiled and
        // aggregated as well.
        for (TfwQRElement *e : r.findChildren<TfwQRElement *>()) {
            if (auto *x = qobject_cast<TfwQRExpr *>(e)) {
                x->Evaluator().Prepare(x->Expression());
                exprs.append(x);
            }
        }
        contentWidth = r.m_pageWidth - r.m_leftMargin - r.m_rightMargin;
        // With 190 mm of content, three columns and 5 mm between them, a column is (190 - 2 * 5) /
        // 3 = 60 mm wide.
        columnWidth = (contentWidth - (r.m_columns - 1) * r.m_columnSpace) / r.m_columns;
    }

    // Closes a recording that is still open when an exception from a handler ends the run, while
    // the picture it writes to still exists.
    ~Run()
    {
        if (painter.isActive())
            painter.end();
    }

    void execute()
    {
        TPageDataSet *main = r.m_dataSet.isEmpty() ? nullptr : r.DataSetByName(r.m_dataSet);
        bool first = true;
        std::vector<TEvResult> lastKeys(static_cast<size_t>(groups.size()));
        // Done before the first page opens, so that the page header and the title already read the
        // first record.
        if (main)
            main->First();
        newPage();
        if (title)
            printBand(title, false);
        for (;;) {
            if (main) {
                if (!first)
                    main->Next();
                if (main->Eof())
                    break;
            } else {
                // Without a main data set, OnNeedData decides for each round whether there is
                // another record. The flag starts as false, so a report without a handler prints
                // its fixed bands and ends.
                bool more = false;
                if (r.OnNeedData)
                    r.OnNeedData(&r, more);
                if (!more)
                    break;
            }
            // Groups: the first one whose value changes closes itself and the
            // inner ones, then every one from there opens again.
            int changed = -1;
            // The loop goes on after the first change because the keys of the inner groups must be
            // remembered too. With the keys (1, x) followed by (2, x), changed is 0, and the inner
            // group closes and opens again although its own value is the same.
            for (int i = 0; i < groups.size(); ++i) {
                const TEvResult key = groupExpressions[static_cast<size_t>(i)]->Value(r.Context());
                if (changed < 0
                    && (first || key.kind != lastKeys[static_cast<size_t>(i)].kind
                        || key.AsText() != lastKeys[static_cast<size_t>(i)].AsText()))
                    changed = i;
                lastKeys[static_cast<size_t>(i)] = key;
            }
            if (changed >= 0) {
                if (!first) {
                    // Footers belong to the record before.
                    const bool back = main && main->Prior();
                    closeGroups(changed);
                    if (back)
                        main->Next();
                }
                for (int i = changed; i < groups.size(); ++i) {
                    if (!first && groups[i]->ForceNewPage())
                        breakPage();
                    printBand(groups[i], true);
                }
            }
            first = false;
            // The record is added after the old footers and the new group headers have printed.
            // With amounts 10 and 20 in one group and 5 in the next, the footer shows 30 before
            // the 5 is counted.
            for (TfwQRExpr *x : exprs)
                x->Evaluator().Aggregate(r.Context());
            if (detail)
                printBand(detail, true);
            for (TfwQRSubDetail *s : subDetails) {
                TPageDataSet *ds = r.DataSetByName(s->DataSetName());
                if (!ds)
                    continue;
                // The sub-detail data set is run from its first to its last record again for each
                // main record.
                for (ds->First(); !ds->Eof(); ds->Next())
                    printBand(s, true);
            }
        }
        // At the end the data set is past its last record; stepping back lets the last footers and
        // the summary read that record. Without any records there is no open group, and no footer
        // prints.
        if (!first) {
            if (main)
                main->Prior();
            closeGroups(0);
        }
        if (summary)
            printBand(summary, false);
        endPage();
    }

private:
    // Goes from the innermost group outwards to the given one, so inner totals print above outer
    // ones. Groups without an enabled footer band are passed over.
    void closeGroups(int from)
    {
        for (int i = static_cast<int>(groups.size()) - 1; i >= from; --i) {
            if (TfwQRBand *footer = r.BandByName(groups[i]->FooterBand()); footer && footer->Enabled())
                printBand(footer, false);
        }
    }

    void newPage()
    {
        // Adds an empty page at once, so the page list already counts the page being recorded.
        // endPage replaces it with the finished one.
        TPreparedPageList::Page page;
        page.sizeMm = r.PageSizeMm();
        r.m_pages.Append(std::move(page));
        currentPicture = std::make_unique<QPicture>();
        painter.begin(currentPicture.get());
        if (r.OnStartPage)
            r.OnStartPage(&r);
        // The number goes up before the page header prints, so an expression in the header sees
        // the number of its own page.
        ++r.m_pageNumber;
        y = r.m_topMargin;
        column = 0;
        rowHeight = 0;
        if (pageHeader)
            printBand(pageHeader, false);
    }

    void endPage()
    {
        if (!painter.isActive())
            return;
        if (pageFooter) {
            // The footer sits at a fixed place whatever the page's content: on a 297 mm page with
            // a 10 mm margin, a 15 mm footer starts at 272. It is painted directly, since
            // printBand would find it below bottom() and break the page that is just being closed.
            y = r.m_pageHeight - r.m_bottomMargin - pageFooter->Height();
            paintBand(pageFooter, r.m_leftMargin, contentWidth);
            printChildren(pageFooter, false);
        }
        // The recording has to be ended before the picture is copied, as QPicture is complete only
        // then.
        painter.end();
        TPreparedPageList::Page page;
        page.sizeMm = r.PageSizeMm();
        page.picture = *currentPicture;
        r.m_pages.Last() = std::move(page);
    }

    void breakPage()
    {
        endPage();
        newPage();
    }

    // The lowest position bands may reach, with room kept for the page footer: 297 - 10 - 15 = 272
    // mm.
    double bottom() const { return r.m_pageHeight - r.m_bottomMargin - (pageFooter ? pageFooter->Height() : 0); }

    // Runs a band through its whole cycle: content check, adjustments by elements, BeforePrint,
    // painting, AfterPrint, then its child bands. A band that fails the content check skips all
    // the rest, including handlers and children. One refused by BeforePrint still gets AfterPrint,
    // but its children are left out. Flowing bands fill the columns; the others take the full
    // width.
    void printBand(TfwQRBand *band, bool flowing)
    {
        if (!band->ShouldPrint())
            return;
        for (TfwQRElement *e : band->Elements())
            e->BeforeBandPrint();
        bool print = true;
        if (band->BeforePrint)
            band->BeforePrint(band, print);
        if (print) {
            const bool columns = flowing && r.m_columns > 1;
            // Read after BeforeBandPrint and BeforePrint because both can change the height.
            const double h = band->Height();
            if (!columns) {
                finishRow();
                // The small tolerance keeps rounding in the summed heights from breaking a page
                // that is exactly full. The page header is exempt because newPage prints it, and a
                // break here would start another page without end. The test is made once, so a
                // band taller than the page is painted on a fresh page and runs over.
                if (y + h > bottom() + 1e-6 && band != pageHeader)
                    breakPage();
                paintBand(band, r.m_leftMargin, contentWidth);
                y += h;
            } else {
                if (y + h > bottom() + 1e-6)
                    breakPage();
                // The column is read after a possible break, which sets it back to 0. With a left
                // margin of 10 mm, columns of 60 and a space of 5, bands start at 10, 75 and 140.
                // In a row with heights 20, 30 and 25, y moves on by 30 once the row is finished.
                paintBand(band, r.m_leftMargin + column * (columnWidth + r.m_columnSpace), columnWidth);
                rowHeight = std::max(rowHeight, h);
                if (++column >= r.m_columns)
                    finishRow();
            }
        }
        if (band->AfterPrint)
            band->AfterPrint(band, print);
        if (print)
            printChildren(band, flowing);
    }

    // Closes a partly filled row of columns before a full-width band. With no row open it changes
    // nothing, so it may be called at any time.
    void finishRow()
    {
        if (column > 0 || rowHeight > 0) {
            y += rowHeight;
            column = 0;
            rowHeight = 0;
        }
    }

    // Children go through printBand themselves, so a child band can have children of its own.
    void printChildren(TfwQRBand *band, bool flowing)
    {
        for (TfwQRChildBand *child : children.value(band->objectName().toLower()))
            printBand(child, flowing);
    }

    // Element positions are relative to the band, and y is the band's top at this moment. Elements
    // are painted in list order, so later ones cover earlier ones.
    void paintBand(TfwQRBand *band, double x, double width)
    {
        Q_UNUSED(width);
        for (TfwQRElement *e : band->Elements()) {
            if (!e->Enabled())
                continue;
            e->Paint(painter, QRectF(x + e->Left(), y + e->Top(), e->Width(), e->Height()));
        }
    }

    TfwQuickReport &r;
    TfwQRBand *title = nullptr;
    TfwQRBand *pageHeader = nullptr;
    TfwQRBand *pageFooter = nullptr;
    TfwQRBand *summary = nullptr;
    TfwQRBand *detail = nullptr;
    QList<TfwQRGroup *> groups;
    std::vector<std::unique_ptr<TEvExpression>> groupExpressions;
    QList<TfwQRSubDetail *> subDetails;
    QHash<QString, QList<TfwQRChildBand *>> children;
    QList<TfwQRExpr *> exprs;
    // Declared before the painter, so that it outlives it: members are destroyed in reverse order,
    // and the painter must let go of its device first.
    std::unique_ptr<QPicture> currentPicture;
    QPainter painter;
    // Millimetres from the top of the page to the next band, or to the current row while columns
    // are being filled.
    double y = 0;
    double contentWidth = 0;
    double columnWidth = 0;
    int column = 0;
    double rowHeight = 0;
};

void TfwQuickReport::Prepare()
{
    m_pages.Clear();
    m_pageNumber = 0;
    m_prepared = false;
    // Calls AfterPrint however the function ends, even when BeforePrint or the run throws. It is
    // declared before the run, so the handler is called after the run is gone. The handler itself
    // must not throw, because an exception leaving a destructor ends the program.
    struct AfterGuard {
        TfwQuickReport *report;
        ~AfterGuard()
        {
            if (report->AfterPrint)
                report->AfterPrint(report);
        }
    } guard {this};
    if (BeforePrint)
        BeforePrint(this);
    Run run(*this);
    run.execute();
    // Reached only after a complete run; if one is cut short, PrintTo prepares the report again.
    m_prepared = true;
}

void TfwQuickReport::PrintTo(QPagedPaintDevice &device)
{
    if (!m_prepared)
        Prepare();
    m_pages.PrintTo(device);
}

void RegisterPageReportClasses()
{
    // The static variable makes the registration happen once, even with several threads, so each
    // entry point can call this function freely.
    static const bool done = [] {
        FormClassRegistry::registerClass<TfwQuickReport>();
        FormClassRegistry::registerClass<TfwQRBand>();
        FormClassRegistry::registerClass<TfwQRChildBand>();
        FormClassRegistry::registerClass<TfwQRGroup>();
        FormClassRegistry::registerClass<TfwQRSubDetail>();
        FormClassRegistry::registerClass<TfwQRLabel>();
        FormClassRegistry::registerClass<TfwQRRotateLabel>();
        FormClassRegistry::registerClass<TfwQRDBText>();
        FormClassRegistry::registerClass<TfwQRDBRotateText>();
        FormClassRegistry::registerClass<TfwQRDBRichText>();
        FormClassRegistry::registerClass<TfwQRExpr>();
        FormClassRegistry::registerClass<TfwQRExprMemo>();
        FormClassRegistry::registerClass<TfwQRShape>();
        FormClassRegistry::registerClass<TfwQRImage>();
        FormClassRegistry::registerClass<TfwQRDBImage>();
        FormClassRegistry::registerClass<TfwQRDBBarcode>();
        return true;
    }();
    Q_UNUSED(done);
}

namespace {
// A counter rather than a flag, so that design scopes can be nested, and separate for each thread.
thread_local int t_formatDesigns = 0;

// The engine's classes while the engine reads or writes, design or not.
class TEngineClassesScope {
public:
    TEngineClassesScope()
        : m_saved(std::exchange(t_formatDesigns, 0))
    {
    }
    ~TEngineClassesScope() { t_formatDesigns = m_saved; }
    TEngineClassesScope(const TEngineClassesScope &) = delete;
    TEngineClassesScope &operator=(const TEngineClassesScope &) = delete;

private:
    int m_saved;
};
} // namespace

TFormatDesignScope::TFormatDesignScope()
{
    ++t_formatDesigns;
}

TFormatDesignScope::~TFormatDesignScope()
{
    --t_formatDesigns;
}

bool TFormatDesignScope::Active()
{
    return t_formatDesigns > 0;
}

// Turns a line such as "DataSource = Orders" into "DataSource = 'Orders'" and keeps its
// indentation. A value that is already quoted does not match, so applying it twice does no harm.
QString QuoteOldDataSources(const QString &text)
{
    // The form text reads identifiers only for enumerations: an old data
    // source reference is read as the text of its name.
    static const QRegularExpression oldSource(
        QStringLiteral("^(\\s*DataSource\\s*=\\s*)([A-Za-z_][A-Za-z0-9_.]*)\\s*$"),
        QRegularExpression::MultilineOption);
    QString adapted = text;
    adapted.replace(oldSource, QStringLiteral("\\1'\\2'"));
    return adapted;
}

void ReadPageFormat(const QString &text, TfwQuickReport &report)
{
    // The classes must be known before the form text is read, as the reader has to create the
    // bands and elements by class name.
    RegisterPageReportClasses();
    TEngineClassesScope engine;
    readFormText(QuoteOldDataSources(text), &report);
}

QString WritePageFormat(const TfwQuickReport &report)
{
    RegisterPageReportClasses();
    TEngineClassesScope engine;
    return writeFormText(&report);
}

// Gives barcodes that still name an old data source the data set that the callback returns for it,
// and keeps their field. An empty answer leaves the barcode unchanged.
void BindOldDataSources(TfwQuickReport &report, const std::function<QString(const QString &source)> &dataSetOf)
{
    for (TfwQRDBBarcode *code : report.findChildren<TfwQRDBBarcode *>()) {
        if (code->OldDataSource().isEmpty())
            continue;
        const QString name = dataSetOf(code->OldDataSource());
        if (!name.isEmpty())
            code->SetField(name, code->DataField());
    }
}

} // namespace talvo::pagereport
