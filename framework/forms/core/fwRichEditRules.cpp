/*
 * Converts paragraph indents between three forms: points, ruler marker positions and text block
 * margins. Marker conversions cut fractions toward zero, while IndentsOfBlock rounds to the
 * nearest point. The left indent is relative to the first line, so it has to be added to or taken
 * from `first` at each conversion.
 */
#include "framework/forms/core/fwRichEditRules.h"

#include <QtGlobal>
#include <cmath>

#include "platform/core/Convert.h"

namespace talvo {

namespace {

// Points to pixels and back, cut toward zero as the ruler's integers are.
int rulerPointsToPixels(double points)
{
    return int(std::trunc(points * 4 / 3));
}

int rulerPixelsToPoints(double pixels)
{
    return int(std::trunc(pixels * 3 / 4));
}

} // namespace

TfwRulerMarkers RulerMarkersOf(const TfwParagraphIndents &indents, int rulerWidth)
{
    TfwRulerMarkers m;
    m.first = rulerPointsToPixels(indents.first) + 2;
    m.left = rulerPointsToPixels(indents.left + indents.first) + 2;
    // With a width of 400 and no right indent, 6 points become 8 pixels and the marker lands at
    // 400 - 8 - 6 = 386.
    m.right = rulerWidth - rulerPointsToPixels(indents.right + 6) - 6;
    return m;
}

int FirstIndentFromMarker(int markerLeft, int halfWidth)
{
    // Undoes RulerMarkersOf when halfWidth is 4: 12 points put the marker at 18, and 18 + 4 - 6 =
    // 16 pixels give 12 again.
    return rulerPixelsToPoints(markerLeft + halfWidth - 6);
}

int LeftIndentFromMarker(int markerLeft, int halfWidth, int firstIndent)
{
    return rulerPixelsToPoints(markerLeft + halfWidth - 6) - firstIndent;
}

int RightIndentFromMarker(int markerLeft, int halfWidth, int rulerWidth)
{
    return rulerPixelsToPoints(rulerWidth + halfWidth - markerLeft - 2) - 12;
}

TfwBlockMargins BlockMarginsOf(const TfwParagraphIndents &indents)
{
    const double first = qMax(0, indents.first) * 4.0 / 3;
    const double others = qMax(0, indents.first + indents.left) * 4.0 / 3;
    TfwBlockMargins m;
    m.leftMargin = others;
    // The text indent is relative to the left margin and may be negative: first 15 and left 15
    // give margin 40 and indent -20.
    m.textIndent = first - others;
    m.rightMargin = qMax(0, indents.right) * 4.0 / 3;
    return m;
}

TfwParagraphIndents IndentsOfBlock(double leftMargin, double textIndent, double rightMargin)
{
    TfwParagraphIndents i;
    i.first = qRound((leftMargin + textIndent) * 3 / 4);
    i.left = qRound(leftMargin * 3 / 4) - i.first;
    i.right = qRound(rightMargin * 3 / 4);
    return i;
}

QString CaretStatusText(int line, int column)
{
    return QString::asprintf("Línea: %3d   Columna: %3d", line, column);
}

QString RulerText()
{
    return QStringLiteral("\t|").repeated(100);
}

int FontSizeFromText(const QString &text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' no es un valor entero válido").arg(text));
    return size;
}

} // namespace talvo
