/*
 * Picks the lines of unsettled documents out of an account statement and gives their fields the
 * look of the journal's. Data moves in two steps: LoadOpenItemsSource takes a copy of the lines,
 * then BuildOpenItems fills the displayed table from that copy, so it can run again with another
 * openOnly without reloading. The grouping needs the rows of one document side by side, which the
 * sort at the end of loading provides.
 */
#include "accounting/OpenItems.h"

#include <vector>

#include "accounting/dmLDGAsientos.h"
#include "platform/core/Currency.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"

namespace talvo {

namespace {

using dataset::FieldType;

// A field the table lacks counts as zero instead of failing.
Currency amountOf(const dataset::DataSet &ds, const char *name)
{
    const dataset::Field *f = ds.FindField(QLatin1String(name));
    return !f ? Currency() : f->AsCurrency();
}

void appendCopy(dataset::MemTable &source, dataset::MemTable &shown)
{
    shown.Append();
    for (dataset::Field *target : shown.Fields())
        if (const dataset::Field *from = source.FindField(target->FieldName()))
            target->setValue(from->Value());
    shown.Post();
}

// A row of `source`'s fields, by position, appended to `shown`.
void appendValues(const dataset::MemTable &source, dataset::MemTable &shown, const QVariantList &values)
{
    shown.Append();
    for (int i = 0; i < source.FieldCount(); ++i)
        if (dataset::Field *target = shown.FindField(source.Fields().at(i)->FieldName()))
            target->setValue(values.at(i));
    shown.Post();
}

} // namespace

void CopyFieldDisplay(const dataset::Field *source, dataset::Field *target)
{
    if (!source || !target || source == target)
        return;
    target->setEditMask(source->EditMask());
    target->setDisplayWidth(source->DisplayWidth());
    target->setDisplayLabel(source->DisplayLabel());
    target->setRequired(source->Required());
    target->setReadOnly(source->ReadOnly());
    target->setVisible(source->Visible());
    target->setAlignment(source->Alignment());
    // The source's type decides: for a string or an integer the target keeps the display format it
    // had.
    switch (source->DataType()) {
    case FieldType::DateTime:
    case FieldType::Date:
    case FieldType::BCD:
    case FieldType::Currency:
        target->setDisplayFormat(source->DisplayFormat());
        break;
    default:
        break;
    }
}

void CopyJournalDisplay(TdcLDGAsientosCab *cab, TdcLDGAsientosLin *lin, dataset::DataSet *dataSet)
{
    if (!dataSet)
        return;
    for (dataset::Field *field : dataSet->Fields()) {
        const dataset::Field *source = nullptr;
        // The header is searched just when the line lacks the field. With neither, source stays
        // null and CopyFieldDisplay changes nothing.
        if (lin && lin->DataSet())
            source = lin->DataSet()->FindField(field->FieldName());
        if (!source && cab && cab->DataSet())
            source = cab->DataSet()->FindField(field->FieldName());
        CopyFieldDisplay(source, field);
    }
}

void LoadOpenItemsSource(dataset::MemTable &source, dataset::DataSet *lines)
{
    // Cleared before the null test, so a null `lines` leaves the table closed and BuildOpenItems
    // then adds no row.
    source.Close();
    source.clearFieldDefs();
    if (!lines)
        return;
    source.LoadFromDataSet(lines, true);
    for (dataset::Field *field : source.Fields())
        CopyFieldDisplay(lines->FindField(field->FieldName()), field);
    // Brings the rows of one document together, as BuildOpenItems compares neighbouring rows only.
    source.SortOn(QStringLiteral("Documento;Fecha"), dataset::IndexDescending);
}

void BuildOpenItems(dataset::MemTable &source, dataset::MemTable &shown, bool openOnly)
{
    shown.DisableControls();
    shown.Close();
    shown.clearFieldDefs();
    for (const dataset::Field *f : source.Fields())
        shown.addFieldDef(f->FieldName(), f->DataType(), f->Size());
    shown.CreateTable();
    for (dataset::Field *f : shown.Fields()) {
        CopyFieldDisplay(source.FindField(f->FieldName()), f);
        // Has to follow CopyFieldDisplay, which brings over the source's read-only flag.
        f->setReadOnly(false);
    }
    if (source.Active()) {
        if (openOnly) {
            // Documents come one after the other; a group is copied when
            // its lines do not net to zero.
            bool inGroup = false;
            QString document;
            Currency net;
            std::vector<QVariantList> group;
            // Runs at each change of document, before net and group are reset. Debits of 100
            // against credits of 60 and 40 net to 0, and the three rows are left out; with the 60
            // alone the net is 40 and both rows are shown.
            const auto copyGroup = [&] {
                if (inGroup && net != Currency())
                    for (const QVariantList &row : group)
                        appendValues(source, shown, row);
            };
            for (source.First(); !source.Eof(); source.Next()) {
                const QString doc = source.FieldByName(QStringLiteral("Documento"))->AsString();
                // inGroup is what starts the first group when its document is empty, for then doc
                // equals the initial `document`.
                if (!inGroup || doc != document) {
                    copyGroup();
                    inGroup = true;
                    document = doc;
                    net = Currency();
                    group.clear();
                }
                QVariantList values;
                // Kept in the source's field order, by which appendValues matches values to names.
                for (const dataset::Field *f : source.Fields())
                    values << f->Value();
                group.push_back(values);
                net += amountOf(source, "Debe") - amountOf(source, "Haber");
            }
            // No change of document follows the last group, so it is settled here; with no rows
            // inGroup is still false and nothing is added.
            copyGroup();
        } else {
            for (source.First(); !source.Eof(); source.Next())
                appendCopy(source, shown);
        }
    }
    shown.SortOn(QStringLiteral("Documento;Fecha"));
    shown.First();
    shown.EnableControls();
}

} // namespace talvo
