#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace talvo {

namespace dataset {
class DataSet;
}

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
QString BuildStandardCardLayout(const dataset::DataSet &dataSet);
// The standard layout of the named fields of the data set, in that order (a
// name that is no field is left out).
QString BuildStandardCardLayout(const dataset::DataSet &dataSet, const QStringList &fieldNames);

// A module embedded along the bottom of a card's design area.
struct TfwDockPanelLayout {
    QString Name = {}; // the panel's object name
    QString Module = {}; // the embedded window's class
    int Height = 0;
};
// The standard layout with the panels added along the bottom of its design
// area, the first one lowest; the form grows by their heights. A text that
// does not end as the standard layout does is returned unchanged.
QString AddBottomDockPanels(const QString &standardLayout, const QList<TfwDockPanelLayout> &panels);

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

} // namespace talvo
