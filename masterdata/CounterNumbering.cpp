/*
 * Fills a TfwNumbering with three callbacks that check the series, take a number and give it back,
 * all working on one document. The document is captured by reference, so it must outlive the
 * numbering returned.
 */
#include "masterdata/CounterNumbering.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

TfwNumbering CounterNumbering(const TfwDocument &document, std::function<TdcContadores *()> counters,
    std::function<int()> code, bool checkChronology)
{
    TfwNumbering numbering;
    numbering.TakenWhen = TfwNumbering::When::OnFirstLine;
    numbering.KeepsNumber = true;
    // The field names are copied now; changing them on the numbering later does not reach this
    // check.
    numbering.Check = [&document, seriesField = numbering.SeriesField, numberField = numbering.NumberField](
                          int series, const QDate &) {
        TfwRuleNotes notes;
        if (series == 0) {
            const dataset::DataSet *header = document.Header()->DataSet();
            notes.Refuse(FieldErrorText(header->FindField(seriesField),
                QStringLiteral("No puede quedarse sin rellenar."), header->FindField(numberField)));
        }
        return notes;
    };
    numbering.Take = [&document, counters, code, checkChronology](int series, const QDate &date) {
        TfwHourglass hourglass;
        QString number;
        counters()->NextNumber(code(), series, date, checkChronology, QString(), document.Context().Company, number);
        return number;
    };
    // The counter code is asked for again here, so it must still answer the counter the number
    // came from.
    numbering.GiveBack = [&document, counters, code](int series, const QDate &date, const QString &text) {
        return counters()->UndoLastNumber(code(), series, date, text, document.Context().Company);
    };
    return numbering;
}

} // namespace talvo
