#pragma once

#include <QString>

// The arithmetic of the rich-text editor's ruler and status bar. Indents are
// in points, ruler positions in pixels, at 4/3 pixels per point.
namespace talvo {

// A paragraph's indents: the first line from the left margin, the other
// lines from the first line's indent, and the right indent.
struct TfwParagraphIndents {
    int first = 0;
    int left = 0;
    int right = 0;
    bool operator==(const TfwParagraphIndents &) const = default;
};

// Left edges of the three markers on a ruler of the given client width.
struct TfwRulerMarkers {
    int first = 0;
    int left = 0;
    int right = 0;
    bool operator==(const TfwRulerMarkers &) const = default;
};

TfwRulerMarkers RulerMarkersOf(const TfwParagraphIndents &indents, int rulerWidth);
// The indents a released marker sets; halfWidth is half the marker's width.
int FirstIndentFromMarker(int markerLeft, int halfWidth);
int LeftIndentFromMarker(int markerLeft, int halfWidth, int firstIndent);
int RightIndentFromMarker(int markerLeft, int halfWidth, int rulerWidth);

// The margins of a text block (document pixels) for the indents, and back.
// Margins are never negative: an indent that would put text left of the
// page's edge starts at the edge.
struct TfwBlockMargins {
    double leftMargin = 0;
    double textIndent = 0;
    double rightMargin = 0;
};
TfwBlockMargins BlockMarginsOf(const TfwParagraphIndents &indents);
TfwParagraphIndents IndentsOfBlock(double leftMargin, double textIndent, double rightMargin);

// "Línea: %3d   Columna: %3d" for a caret line and column counted from 1.
QString CaretStatusText(int line, int column);
// 100 pairs of a tab and "|": tick marks at the default tab stops.
QString RulerText();
// The typed font size; raises ConvertError when it is not a whole number.
int FontSizeFromText(const QString &text);

} // namespace talvo
