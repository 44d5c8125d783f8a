#pragma once

#include <initializer_list>

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace talvo {

namespace dataset {
class DataSet;
class Field;
} // namespace dataset

// The layout texts of card windows that need no screen: the built-in empty
// layout and the standard layout generated from a card's main data set.

// What the standard layout needs of one field.
struct TfwCardLayoutField {
    enum class Kind { DateTime, String, Other };
    QString FieldName;
    QString DisplayLabel;
    Kind FieldKind = Kind::Other;
    int DisplayWidth = 0;
    // Pixels the edit's buttons take (a list arrow, a lookup or calendar button).
    int ButtonsWidth = 0;
};

// The layout shown when nothing else can be loaded: an empty design area.
QString EmptyCardLayout();

// The standard layout: one page "Generales" with a title and a label and an
// edit per field, in columns of 49 fields. The title is a pale caption in
// the user's words (none when empty), never the data set's name.
QString BuildStandardCardLayout(
    const QString &dataSetName, const QList<TfwCardLayoutField> &fields, const QString &title = QString());
// From a data component's data set the title is the component's caption.
// With `labelWidth` (a caption's width in the labels' font) a column whose
// widest label would start left of the card moves right until it fits.
QString BuildStandardCardLayout(
    const dataset::DataSet &dataSet, const std::function<int(const QString &)> &labelWidth = {});
// The standard layout of the named fields of the data set, in that order (a
// name that is no field is left out).
QString BuildStandardCardLayout(const dataset::DataSet &dataSet, const QStringList &fieldNames);

// A module embedded along the bottom of a card's design area.
struct TfwDockPanelLayout {
    QString Name = {}; // the panel's object name
    QString Module = {}; // the embedded window's class
    int Height = 0;
    int Width = 0; // a panel along a side
};
// The layout with one panel along the right edge of its design area, over
// its whole height: the form grows by the panel's width and is at least
// `minHeight` high. A text that does not end as the generated layouts do is
// returned unchanged.
QString AddRightDockPanel(const QString &layout, const TfwDockPanelLayout &panel, int minHeight);
// The standard layout with the panels added along the bottom of its design
// area, the first one lowest; the form grows by their heights. A text that
// does not end as the standard layout does is returned unchanged.
QString AddBottomDockPanels(const QString &standardLayout, const QList<TfwDockPanelLayout> &panels);

// A page added after the standard layout's own: a module docked over the
// whole page, or (no module) the layout objects given as text.
struct TfwLayoutPage {
    QString Name = {}; // the page's object name
    QString Caption = {};
    QString Module = {}; // the docked window's class
    QString Objects = {}; // the page's controls (CardLayoutEdit ...) without a module
};
// The standard layout with the pages added to its page control, in order. A
// text that does not end as the standard layout does is returned unchanged.
QString AddStandardLayoutPages(const QString &standardLayout, const QList<TfwLayoutPage> &pages);

// One edit of a hand-made card layout with its label, right-aligned just
// left of it as the standard layout places them (the label of fwDBEdit<n>
// is fwLabel<n + 1>), at the nesting of a panel inside the design area.
QString CardLayoutEdit(
    int index, int left, int top, int width, const QString &dataSet, const QString &field, const QString &caption);

// The caption of a generated page by its number.
QString StandardPageCaption(int number);

// The width of a field's edit in the standard layout: a text's edit holds
// its display width beside its buttons.
int StandardEditWidth(const TfwCardLayoutField &field);

// ---- A card's default design described
//
// What a user would lay out on a document card, said once per card: groups
// of fields side by side (the document, its customer or supplier, the
// ship-to address, the totals), each a list of rows; full-width rows under
// them; and the columns of the card's lines grid. One builder makes the
// layout text of every described card.

// One edit with its label.
struct TfwCardLayoutItem {
    QString Field = {};
    QString DataSet = {}; // the data set's name; empty: the card's main data set
    QString Caption = {}; // empty: the field's label
    int Chars = 0; // room for this many characters; 0: what the field holds
    bool Fill = false; // the last edit of a full-width row reaches the right edge
};
// The edits of one row, left to right.
using TfwCardLayoutRow = QList<TfwCardLayoutItem>;
// A row of the named fields of one data set (empty: the card's main one).
TfwCardLayoutRow CardLayoutRow(std::initializer_list<const char *> fields, const QString &dataSet = {});

struct TfwCardLayoutGroup {
    QString Caption = {};
    QList<TfwCardLayoutRow> Rows = {};
};

// One column of a lines grid.
struct TfwGridColumnLayout {
    QString Field = {};
    QString Caption = {}; // empty: the field's label
    int Chars = 0; // 0: the field's own width
    bool ReadOnly = false;
    bool Visible = true;
};

struct TfwCardLayoutDescription {
    QList<TfwCardLayoutGroup> Groups = {}; // side by side; a group that does not fit starts a new band
    QList<TfwCardLayoutRow> Rows = {}; // under the groups
    QList<TfwGridColumnLayout> Lines = {}; // the lines grid, in this order
};

// What the builder measures with: the card's fonts and its edits' height.
struct TfwCardLayoutMeasures {
    std::function<int(const QString &)> LabelWidth; // a caption in the labels' font
    std::function<int(const QString &)> TitleWidth; // a group's caption
    std::function<int(const QString &)> TextWidth; // a value in the edits' font
    int EditHeight = 17;
    int LabelHeight = 13;
    int EditRoom = 40; // an edit's margins and buttons beside its text
    int MaxWidth = 1200; // the widest the header may grow
};

// The data set of a described name (empty: the card's main data set).
using TfwCardLayoutDataSets = std::function<const dataset::DataSet *(const QString &name)>;

// The layout text of a described card: a title and its rows per group, each
// edit as wide as its field's values (the longest of its choices, a date, an
// amount, the characters it holds up to 30) and its label right-aligned
// before it. An item whose data set or field is missing is left out.
QString BuildDescribedCardLayout(const QString &formName, const TfwCardLayoutDescription &description,
    const TfwCardLayoutDataSets &dataSets, const TfwCardLayoutMeasures &measures);

// The width of a field's edit in a described card.
int DescribedEditWidth(const dataset::Field &field, int chars, const TfwCardLayoutMeasures &measures);

} // namespace talvo
