#pragma once

#include <QString>

// "Documentos Vivos": among the lines loaded in an account statement, those
// of the documents whose debits and credits do not net to zero, read from
// the loaded lines alone.
namespace talvo {

namespace dataset {
class DataSet;
class Field;
class MemTable;
} // namespace dataset

class TdcLDGAsientosCab;
class TdcLDGAsientosLin;

// The display properties of `source` on `target`: edit mask, width, label,
// required, read-only, visible and alignment, and the display format of
// date, money and BCD fields. Nothing when either is missing or both are one.
void CopyFieldDisplay(const dataset::Field *source, dataset::Field *target);
// Each field of `dataSet` takes the display of the journal field of its
// name: the line's first, else the header's.
void CopyJournalDisplay(TdcLDGAsientosCab *cab, TdcLDGAsientosLin *lin, dataset::DataSet *dataSet);

// The statement's lines copied into `source` (structure, field properties
// and rows), sorted by document and date descending.
void LoadOpenItemsSource(dataset::MemTable &source, dataset::DataSet *lines);
// Fills `shown` (reopened with the source's structure, every field writable)
// with the lines of the open documents, or with every line. Documents are
// compared exactly as stored; an empty document is a group of its own. The
// result is sorted by document and date.
void BuildOpenItems(dataset::MemTable &source, dataset::MemTable &shown, bool openOnly);

} // namespace talvo
