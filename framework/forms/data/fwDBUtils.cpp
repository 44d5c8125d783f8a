/*
 * Helpers that work on data sets through their general interface: finding a row by key, reading
 * key values, copying a record, deleting detail rows, numbering lines and storing an image. Key
 * values travel as a QVariant, bare for one field and as a list for several, and LocateByKey
 * accepts both. Walks that would make bound controls flicker run under ControlsDisabled. TfwQuery
 * and TfwTableQuery are recognised by dynamic_cast and get their own treatment.
 */
#include "framework/forms/data/fwDBUtils.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/core/VariantList.h"

namespace talvo {

namespace {

// Re-enables a data set's controls on every exit path.
class ControlsDisabled {
public:
    // `ds` must not be null, and it must outlive the guard, since the destructor uses it again.
    explicit ControlsDisabled(dataset::DataSet *ds)
        : m_ds(ds)
    {
        m_ds->DisableControls();
    }
    ~ControlsDisabled() { m_ds->EnableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    dataset::DataSet *m_ds;
};

} // namespace

bool LocateByKey(dataset::DataSet *ds, const QVariant &values, const QString &keyFields)
{
    if (!ds || !values.isValid() || values.isNull())
        return false;
    const QVariantList list = valueList(values);
    const int n = int(list.size());
    if (auto *query = dynamic_cast<TfwQuery *>(ds)) {
        const QList<TfwParameter *> params = query->Params();
        // Too few values for the parameters count as not found, and the query is left as it was.
        // Surplus values are ignored.
        if (n < params.size())
            return false;
        if (n == 1 && !params.isEmpty())
            params.first()->setValue(list.first());
        else
            for (int i = 0; i < params.size(); ++i)
                params[i]->setValue(list[i]);
        ControlsDisabled guard(query);
        // The query has to be closed and opened again for the new parameter values to select their
        // row.
        query->Close();
        try {
            query->Open();
        } catch (...) {
            // An error with the query already open is passed on. If it did not open, it is opened
            // with cleared parameters, so the caller still gets an open data set unless that fails
            // too.
            if (query->Active())
                throw;
            for (TfwParameter *p : params)
                p->Clear();
            query->Open();
        }
        return !query->IsEmpty();
    }
    const QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Fewer values than key fields search by the leading fields: "A;B;C" with two values locates
    // on "A;B".
    return ds->Locate(names.mid(0, n).join(QLatin1Char(';')), n == 1 ? list.first() : QVariant(list));
}

QVariant GetFieldValues(dataset::DataSet *ds, const QString &fieldNames)
{
    const QStringList names = fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // No data set or no names gives a list holding one invalid value, not an empty list.
    if (!ds || names.isEmpty())
        return QVariantList {QVariant()};
    if (names.size() == 1)
        return ds->FieldByName(names.first().trimmed())->Value();
    QVariantList out;
    for (const QString &n : names)
        out << ds->FieldByName(n.trimmed())->Value();
    return out;
}

QVariant FieldListValues(const QList<dataset::Field *> *fields)
{
    // A null pointer gives an invalid value, while an empty list gives a list with one invalid
    // value.
    if (!fields)
        return QVariant();
    if (fields->isEmpty())
        return QVariantList {QVariant()};
    if (fields->size() == 1)
        return fields->first()->Value();
    QVariantList out;
    for (dataset::Field *f : *fields)
        out << f->Value();
    return out;
}

QString GetKeyFieldsText(dataset::DataSet *ds)
{
    if (auto *t = dynamic_cast<TfwTableQuery *>(ds))
        return t->PrimaryKeyFields();
    return QString();
}

QVariant GetDataSetKeyValues(dataset::DataSet *ds)
{
    if (auto *t = dynamic_cast<TfwTableQuery *>(ds))
        return t->GetKeyValues();
    return QVariant();
}

void CopyRecordFields(dataset::DataSet *source, dataset::DataSet *target, const QString &exclude, bool copyEmpty)
{
    if (!source || !target)
        return;
    // Names in `exclude` are compared ignoring case but not trimmed, so they are written without
    // blanks around the semicolons.
    const QStringList skip = exclude.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (dataset::Field *from : source->Fields()) {
        if (from->IsCalculated())
            continue;
        dataset::Field *to = target->FindField(from->FieldName());
        if (!to || to->ReadOnly() || skip.contains(from->FieldName(), Qt::CaseInsensitive))
            continue;
        const QVariant v = from->Value();
        // Without copyEmpty, an empty source field leaves the target's value standing.
        if (!v.isValid() && !copyEmpty)
            continue;
        try {
            to->setValue(v);
        } catch (...) {
            // One field that refuses its value does not stop the copy.
        }
    }
}

bool fwDeleteDetail(dataset::DataSet *master, dataset::DataSet *detail)
{
    if (!master || !detail)
        return false;
    if (master == detail)
        throw dataset::DatabaseError(QStringLiteral("fwDeleteDetail: AMasterDataSet & ADetailDataSet are the same"));
    // The master enters edit state before any detail row goes, so if Edit throws, nothing has been
    // deleted.
    if (!dataset::DataSet::isEditState(master->State()))
        master->Edit();
    ControlsDisabled guard(detail);
    detail->Open();
    detail->First();
    // There is no Next in the loop: it relies on Delete moving the cursor to a remaining row.
    while (!detail->IsEmpty() && !detail->Eof())
        detail->Delete();
    return true;
}

int NextLineNumber(dataset::Field *lineField)
{
    dataset::DataSet *ds = lineField->dataSet();
    if (!ds || ds->IsEmpty())
        return 10000;
    // Counts on from the current row, so the cursor must be on the last line for the number to
    // follow all the others.
    return lineField->AsInteger() + 10000;
}

// Finds a free number between the current line and the one before it, then appends a row carrying
// it. Returns -1 without adding anything when there is no current line.
int InsertLineNumber(dataset::Field *lineField, bool post)
{
    dataset::DataSet *ds = lineField->dataSet();
    if (!ds || ds->IsEmpty())
        return -1;
    ControlsDisabled guard(ds);
    const int a = lineField->AsInteger();
    const int recNo = ds->RecNo();
    ds->Prior();
    int b = 0;
    int number = 0;
    // An unchanged record number after Prior means the current line is the first, so there is no
    // lower neighbour and b stays 0.
    if (ds->RecNo() != recNo) {
        b = lineField->AsInteger();
        // A gap above 10000 takes the usual step: 10000 and 30000 give 20000. Otherwise the gap is
        // halved: 10000 and 20000 give 15000.
        number = (a - b > 10000) ? b + 10000 : a - (a - b) / 2;
        // Returns to the starting line, so the cursor is back there if no number is free.
        ds->Next();
    } else {
        number = a / 2;
    }
    // Adjacent numbers leave no room: for 4 and 5 the halving gives 5, which is not below a. A
    // first line numbered 1 gives 0 and fails too.
    if (number < 1 || number <= b || number >= a)
        throw dataset::DatabaseError(
            QStringLiteral("No es posible insertar una nueva línea aquí, porque no hay ningun número de línea libre "
                           "entre la línea actual y la anterior."));
    ds->Append();
    lineField->setAsInteger(number);
    // Without `post` the new row stays in insert state for the caller to fill in and post.
    if (post)
        ds->Post();
    return number;
}

void LoadJpegIntoBlob(const QString &fileName, dataset::Field *blobField)
{
    // Cleared first, so a file that does not exist leaves the field empty, and so does one that
    // cannot be read, after which the error is raised.
    blobField->Clear();
    if (!QFileInfo::exists(fileName))
        return;
    QImage image;
    if (!image.load(fileName, "JPG"))
        throw dataset::DatabaseError(QStringLiteral("No es posible leer la imagen %1").arg(fileName));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is read as JPEG but stored as BMP bytes, so readers of the field must expect
    // BMP.
    image.save(&buffer, "BMP");
    blobField->setValue(bytes);
}

bool IsLastRecord(dataset::DataSet *ds)
{
    // Record numbers of every data set here count from 1.
    return ds && ds->RecNo() == ds->RecordCount();
}

} // namespace talvo
