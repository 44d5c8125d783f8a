#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace talvo {

namespace dataset {
class DataSet;
class Field;
} // namespace dataset

// Positions a data set on a key: a query whose parameters are the key is
// re-opened with the values; any other data set is searched on the first
// fields of `keyFields` (";"-separated). False when nothing was found.
bool LocateByKey(dataset::DataSet *dataSet, const QVariant &values, const QString &keyFields);
// One name: the field's value; several: a list of values; no data set or
// names: a list of one empty value.
QVariant GetFieldValues(dataset::DataSet *dataSet, const QString &fieldNames);
// No list: empty; an empty list: a list of one empty value; one field: its
// value; several: a list of values.
QVariant FieldListValues(const QList<dataset::Field *> *fields);
// Primary-key text and key values of a table query; empty for other data sets.
QString GetKeyFieldsText(dataset::DataSet *dataSet);
QVariant GetDataSetKeyValues(dataset::DataSet *dataSet);
// Copies the current row of `source` into the same-named writable fields of
// `target`, leaving out calculated fields and `exclude` (";"-separated, any
// case). Nulls are copied only when `copyEmpty`. A field that refuses its
// value is skipped.
void CopyRecordFields(dataset::DataSet *source, dataset::DataSet *target, const QString &exclude, bool copyEmpty);
// Deletes every row of `detail` with `master` in edit state. False when
// either is missing; raises when both are the same data set.
bool fwDeleteDetail(dataset::DataSet *master, dataset::DataSet *detail);
// Document lines are numbered in steps of 10 000.
int NextLineNumber(dataset::Field *lineField);
// Appends a row numbered between the current line and the one before it
// (and posts it when `post`); -1 on an empty data set. Raises when no number
// is free between them.
int InsertLineNumber(dataset::Field *lineField, bool post);
// Clears the field and, when the file exists, stores the JPEG picture in it
// as a bitmap.
void LoadJpegIntoBlob(const QString &fileName, dataset::Field *blobField);
bool IsLastRecord(dataset::DataSet *dataSet);

} // namespace talvo
