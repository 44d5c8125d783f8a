#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/forms/data/fwMemData.h"

// The Intrastat declaration: the intra-community delivery notes of a period
// grouped by the statistical keys of the declaration, reviewed in a grid and
// written as the semicolon file the tax agency's program imports. The checks
// a note passes before it is invoiced are documents' kvIntrastat.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::interchange {

// Dispatches are sales, arrivals purchases; the numbers are the ones the
// options window stores.
enum class TIntrastatFlow { Arrivals = 0, Dispatches = 1 };
// Which date the period is taken on.
enum class TIntrastatDate { Invoice, Note };

// "Introducción" or "Expedición".
QString IntrastatFlowName(TIntrastatFlow flow);
// "Declaración Intrastat: <flow> - <period>", a period name turned into its dates.
QString IntrastatCaption(TIntrastatFlow flow, const QString &period);
// The name the save dialog proposes: "Intrastat <flow> - <period>".
QString IntrastatFileName(TIntrastatFlow flow, const QString &period);
// The question put before rows not to declare are left out of the file.
QString IntrastatDeclareNoQuestion(int count);

// The delivery-note list that shows notes of the flow: its window class and
// the filter on the notes' numbers ("a|b" selects each).
struct TIntrastatNoteList {
    QString ClassName;
    QString Table;
    QString Field;
    QString Filter;

    bool operator==(const TIntrastatNoteList &) const = default;
};
TIntrastatNoteList IntrastatNoteList(TIntrastatFlow flow, const QString &numbers);

// The warning given when the company has no postal code.
extern const char *const kIntrastatPostalCodeWarning;

// One row per declaration line ("DSIntrastat").
class TDSIntrastat final : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

protected:
    void CreateFields() override;
};

struct TIntrastatQuery {
    TIntrastatFlow Flow = TIntrastatFlow::Arrivals;
    QString Period; // a date filter as users type it ("Mes pasado", "01/03/2024..31/03/2024")
    TIntrastatDate By = TIntrastatDate::Invoice;
};

class TkvIntrastat final : public QObject {
    Q_OBJECT
public:
    // Without a connection it opens one of its own.
    TkvIntrastat(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TkvIntrastat() override;
    TkvIntrastat(const TkvIntrastat &) = delete;
    TkvIntrastat &operator=(const TkvIntrastat &) = delete;

    TDSIntrastat *Data() const { return m_data; }
    TfwMemoryDataSet *DataSet() const;
    // The gathered notes not invoiced yet, sorted, each once.
    const QStringList &Pending() const { return m_pending; }

    // Refills the rows and the pending list; true when no gathered note is
    // pending invoicing. A period that gives no condition is refused with
    // EStop before anything is read. A missing company postal code is told
    // through `ask` and the provinces stay empty.
    bool Gather(const TIntrastatQuery &query, const TfwAsk &ask = {});

    // Raises the field error of the first row to declare that lacks a value
    // the file needs, naming its goods code.
    void CheckRowsToDeclare() const;
    // Rows whose Declarar is not 1.
    int RowsNotDeclared() const;
    // Writes the rows to declare, after CheckRowsToDeclare; an existing file
    // is replaced only when the text file's overwrite question says so.
    void WriteFile(const QString &fileName);
    // The file line of the current row.
    QString FileLine() const;

private:
    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TDSIntrastat *m_data = nullptr;
    QStringList m_pending;
};

} // namespace talvo::interchange
