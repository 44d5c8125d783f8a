#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The built-in rows of the reference tables whose values are fixed by tax
// law or by international and statistical standards, and the one routine
// that appends such rows to a table's data component.
namespace talvo {

class TfwConnection;
class TfwDataComponent;

struct TReferenceRows {
    QStringList fields; // the columns each row sets, in this order
    QList<QVariantList> rows; // one value per column; a Currency for fixed-point columns
};

// Incoterms (Codigo, DescripcionIngles, Descripcion): offered after a question.
const TReferenceRows &DefaultIncoterms();
// Intrastat transport modes and natures of transaction (Codigo, Descripcion).
const TReferenceRows &DefaultTransportModes();
const TReferenceRows &DefaultTransactionNatures();
// Phytosanitary hazard classes (Codigo, Descripcion).
const TReferenceRows &DefaultPhytosanitaryClasses();
// Withholding types of a company (Codigo, Descripcion, PorcIRPF, Grupo).
const TReferenceRows &DefaultIRPFTypes();

// The question a window asks before filling an empty table with sample rows.
QString EmptyTableQuestion(const QString &caption);

// Appends every row to the component's data set, one post a row, with its
// controls disabled meanwhile (and enabled again on every path). The other
// columns take the component's new-row defaults; `company` sets the company
// column of a per-company table. A failed post stops the fill with its error:
// the rows posted before it stay.
void AppendReferenceRows(TfwDataComponent &dc, const TReferenceRows &rows, std::optional<int> company = {});

// Adds the default withholding types to a company, through a component made
// on `connection` (the session's when null) and freed at the end.
void AddDefaultIRPFTypes(int company, TfwConnection *connection);

} // namespace talvo
