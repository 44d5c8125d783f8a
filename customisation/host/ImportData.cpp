/*
 * Publishes the data set classes to scripts: each member is a Pascal-style declaration string
 * paired with a lambda that works on the native object. Reads go from a native field through
 * fieldValue to a script Value, and writes come back through setFieldValue, both choosing the
 * conversion by the field's data type. Field lists and field definitions have no native object of
 * their own, so small wrapper objects are requested through runObject and point back at their data
 * set. The wrappers reach that data set through liveDataSet, which raises a script exception once
 * it has been destroyed.
 */
#include "customisation/host/ScriptDataObjects.h"
#include "customisation/host/ScriptImports.h"
#include "customisation/host/ScriptObjects.h"
#include "customisation/host/uScriptCompiler.h"
#include "platform/dataset/core/DataSource.h"

namespace talvo::scripthost {

using dataset::DataSet;
using dataset::Field;
using dataset::FieldType;

// Passes the request on to the compiler object stored as host data in the call context. The
// static_cast is unchecked, so that host data has to be a TScriptCompiler; a null one becomes a
// script exception here. The factory make is handed on, not called in this function, and key and
// kind together say which object is wanted.
QObject *runObject(CallContext &ctx, const void *key, int kind, const std::function<QObject *()> &make)
{
    auto *host = static_cast<TScriptCompiler *>(ctx.hostData());
    if (!host)
        throw ScriptException(QStringLiteral("EAccessViolation"), QStringLiteral("Objeto no válido"));
    return host->RunObject(key, kind, make);
}

// Gives the position of a native type in the TFieldType enumeration that ImportData declares. The
// numbers must follow the order of that declaration string: moving a name there without changing
// the number here would make scripts see the wrong type.
int fieldTypeOrdinal(FieldType type)
{
    switch (type) {
    case FieldType::Unknown:
        return 0;
    case FieldType::String:
        return 1;
    case FieldType::Smallint:
        return 2;
    case FieldType::Integer:
        return 3;
    case FieldType::Word:
        return 4;
    case FieldType::Boolean:
        return 5;
    case FieldType::Float:
        return 6;
    case FieldType::Currency:
        return 7;
    case FieldType::BCD:
        return 8;
    case FieldType::Date:
        return 9;
    case FieldType::Time:
        return 10;
    case FieldType::DateTime:
        return 11;
    // The sequence jumps from 11 to 14 because ftBytes (12) and ftVarBytes (13) stand in between
    // in the script enumeration and have no case here.
    case FieldType::AutoInc:
        return 14;
    case FieldType::Blob:
        return 15;
    case FieldType::Memo:
        return 16;
    // Positions 17 to 24, from ftGraphic to ftWideString, are skipped in the same way, which puts
    // ftLargeint at 25.
    case FieldType::Largeint:
        return 25;
    }
    // Reached only by a value that matches none of the cases; it then reads as ftUnknown.
    return 0;
}

// Turns the current content of a field into a Variant for scripts, keeping the kind of value that
// suits the field type. The pointer is dereferenced at once, so callers must pass a real field.
Value fieldValue(const Field *field)
{
    // Tested before the type, so that an empty field gives Null in scripts and not a 0, False or
    // empty string that would look like stored data.
    if (field->IsNull())
        return Value::null();
    switch (field->DataType()) {
    // Exact decimal types go through the currency accessor, so they don't take the floating-point
    // route that Float fields use.
    case FieldType::Currency:
    case FieldType::BCD:
        return Value(field->AsCurrency());
    // The three date types share one form, a date-time Value built from a number of days;
    // setFieldValue reverses it with fromDays.
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return Value::dateTime(toDays(field->AsDateTime()));
    case FieldType::Boolean:
        return Value(field->AsBoolean());
    case FieldType::Float:
        return Value(field->AsFloat());
    // Whole numbers of every width are widened to 64 bits, so a Smallint and a Largeint reach the
    // script as the same kind of Value.
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::Largeint:
    case FieldType::AutoInc:
        return Value(std::int64_t(field->AsLargeInt()));
    // Strings, memos, blobs and unknown types are read as text.
    default:
        return Value(field->AsString());
    }
}

// Counterpart of fieldValue, with the same grouping of types. The type of the field decides the
// conversion, not the kind of the incoming value: the string '12' written to an Integer field goes
// through toInt, and the number 12 written to a String field goes through toString.
void setFieldValue(Field *field, const Value &value)
{
    // Null and Unassigned both empty the field. This has to come before the switch, since the
    // conversions below would otherwise be asked to make a number or a text out of nothing.
    if (value.isNull() || value.isUnassigned()) {
        field->Clear();
        return;
    }
    switch (field->DataType()) {
    case FieldType::Currency:
    case FieldType::BCD:
        field->setAsCurrency(value.toCurrency());
        return;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        if (value.kind() == Value::Kind::String)
            field->setAsString(value.toString());
        else
            field->setAsDateTime(fromDays(value.toDouble()));
        return;
    case FieldType::Boolean:
        field->setAsBoolean(value.toBool());
        return;
    case FieldType::Float:
        field->setAsFloat(value.toDouble());
        return;
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::Largeint:
    case FieldType::AutoInc:
        field->setAsLargeInt(value.toInt());
        return;
    default:
        field->setAsString(value.toString());
    }
}

namespace {

// Tells apart the wrapper objects that share one data set as their key. Values start at 1 and must
// stay below 16, because the definition index is added in steps of 16 on top of kFieldDef.
enum DataRunKind { kFields = 1, kFieldDefs, kFieldDef };

Field *fieldByName(DataSet *ds, const QString &name)
{
    return ds->FieldByName(name);
}

// Scripts can keep a wrapper longer than its data set lives. A QPointer turns null when its object
// is destroyed, so this test catches that case and raises a script exception before the pointer is
// used.
DataSet *liveDataSet(const QPointer<DataSet> &ds)
{
    if (!ds)
        throw ScriptException(QStringLiteral("EAccessViolation"), QStringLiteral("Objeto no válido o ya liberado"));
    return ds.data();
}

} // namespace

// Registers types first and then the classes, each with its members. Many lambdas capture env by
// reference and use it when a script calls them, long after this function has returned, so env
// must outlive every call made through these classes.
void ImportData(Environment &env)
{
    // The order of these names is part of the contract: the State properties below return the
    // native state cast to an integer, so the native enumeration has to number its states in this
    // same order, with dsInactive as 0 and dsBrowse as 1.
    env.addType(
        QStringLiteral("TDataSetState = (dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, "
                       "dsFilter, dsNewValue, dsOldValue, dsCurValue, dsBlockRead, dsInternalCalc, dsOpening)"));
    // Holds more names than fieldTypeOrdinal can return. The extra ones can't be dropped, because
    // they keep the later names at their positions.
    env.addType(QStringLiteral(
        "TFieldType = (ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, "
        "ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, "
        "ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, "
        "ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, "
        "ftFMTBcd)"));
    env.addType(QStringLiteral("TFieldKind = (fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate)"));
    env.addType(QStringLiteral("TLocateOption = (loCaseInsensitive, loPartialKey)"));
    env.addType(QStringLiteral("TLocateOptions = set of TLocateOption"));

    // Fields
    ClassImport &field = env.addClass(QStringLiteral("TField"), QStringLiteral("TComponent"));
    readOnly<Field>(
        field, QStringLiteral("property FieldName: string"), [](Field *f) { return Value(f->FieldName()); });
    readOnly<Field>(
        field, QStringLiteral("property DisplayLabel: string"), [](Field *f) { return Value(f->DisplayLabel()); });
    readOnly<Field>(
        field, QStringLiteral("property DisplayName: string"), [](Field *f) { return Value(f->DisplayName()); });
    readOnly<Field>(
        field, QStringLiteral("property DisplayText: string"), [](Field *f) { return Value(f->DisplayText()); });
    readOnly<Field>(field, QStringLiteral("property DataType: TFieldType"),
        [](Field *f) { return Value(fieldTypeOrdinal(f->DataType())); });
    // Spelled out case by case, unlike State, so the native enumeration may be reordered freely.
    // The numbers are positions in TFieldKind; fkAggregate (4) is never returned.
    readOnly<Field>(field, QStringLiteral("property FieldKind: TFieldKind"), [](Field *f) {
        switch (f->Kind()) {
        case dataset::FieldKind::Data:
            return Value(0);
        case dataset::FieldKind::Calculated:
            return Value(1);
        case dataset::FieldKind::Lookup:
            return Value(2);
        case dataset::FieldKind::InternalCalc:
            return Value(3);
        }
        return Value(0);
    });
    readOnly<Field>(field, QStringLiteral("property Size: Integer"), [](Field *f) { return Value(f->Size()); });
    readOnly<Field>(field, QStringLiteral("property Index: Integer"), [](Field *f) { return Value(f->Index()); });
    readOnly<Field>(field, QStringLiteral("property IsNull: Boolean"), [](Field *f) { return Value(f->IsNull()); });
    readOnly<Field>(field, QStringLiteral("property ReadOnly: Boolean"), [](Field *f) { return Value(f->ReadOnly()); });
    readOnly<Field>(field, QStringLiteral("property Required: Boolean"), [](Field *f) { return Value(f->Required()); });
    readOnly<Field>(field, QStringLiteral("property Visible: Boolean"), [](Field *f) { return Value(f->Visible()); });
    // An invalid QVariant means there is no old value, and scripts get Null for it.
    readOnly<Field>(field, QStringLiteral("property OldValue: Variant"), [](Field *f) {
        const QVariant old = f->OldValue();
        return old.isValid() ? Value::fromVariant(old) : Value::null();
    });
    // TDataSet is registered further down. The lookup sits inside the lambda, so it runs when a
    // script reads the property and finds the class by then.
    readOnly<Field>(field, QStringLiteral("property DataSet: TDataSet"),
        [&env](Field *f) { return hostObject(f->dataSet(), env.findClass(QStringLiteral("TDataSet"))); });
    // Value and AsVariant are two names for the same pair of conversions; a change to one should
    // be made to the other.
    readWrite<Field>(
        field, QStringLiteral("property Value: Variant"), [](Field *f) { return fieldValue(f); },
        [](Field *f, const Value &v) { setFieldValue(f, v); });
    readWrite<Field>(
        field, QStringLiteral("property AsVariant: Variant"), [](Field *f) { return fieldValue(f); },
        [](Field *f, const Value &v) { setFieldValue(f, v); });
    readWrite<Field>(
        field, QStringLiteral("property AsString: string"), [](Field *f) { return Value(f->AsString()); },
        [](Field *f, const Value &v) { f->setAsString(v.toString()); });
    readWrite<Field>(
        field, QStringLiteral("property Text: string"), [](Field *f) { return Value(f->Text()); },
        [](Field *f, const Value &v) { f->setText(v.toString()); });
    // The script number arrives as 64 bits and is narrowed to int here. AsLargeInt below passes
    // the full width.
    readWrite<Field>(
        field, QStringLiteral("property AsInteger: Longint"), [](Field *f) { return Value(f->AsInteger()); },
        [](Field *f, const Value &v) { f->setAsInteger(int(v.toInt())); });
    readWrite<Field>(
        field, QStringLiteral("property AsLargeInt: Int64"),
        [](Field *f) { return Value(std::int64_t(f->AsLargeInt())); },
        [](Field *f, const Value &v) { f->setAsLargeInt(v.toInt()); });
    readWrite<Field>(
        field, QStringLiteral("property AsFloat: Double"), [](Field *f) { return Value(f->AsFloat()); },
        [](Field *f, const Value &v) { f->setAsFloat(v.toDouble()); });
    readWrite<Field>(
        field, QStringLiteral("property AsCurrency: Currency"), [](Field *f) { return Value(f->AsCurrency()); },
        [](Field *f, const Value &v) { f->setAsCurrency(v.toCurrency()); });
    readWrite<Field>(
        field, QStringLiteral("property AsBoolean: Boolean"), [](Field *f) { return Value(f->AsBoolean()); },
        [](Field *f, const Value &v) { f->setAsBoolean(v.toBool()); });
    // The declared type is TDateTime, which can't hold Null, so an empty field reads as day 0.
    // Scripts that must tell the two apart have IsNull or Value.
    readWrite<Field>(
        field, QStringLiteral("property AsDateTime: TDateTime"),
        [](Field *f) { return Value::dateTime(f->IsNull() ? 0.0 : toDays(f->AsDateTime())); },
        [](Field *f, const Value &v) { f->setAsDateTime(fromDays(v.toDouble())); });
    method<Field>(field, QStringLiteral("procedure Clear"), [](Field *f, CallContext &) { f->Clear(); });

    ClassImport &fields = env.addClass(QStringLiteral("TFields"), QStringLiteral("TObject"));
    readOnly<ScriptFields>(fields, QStringLiteral("property Count: Integer"),
        [](ScriptFields *fs) { return Value(liveDataSet(fs->dataSet)->FieldCount()); });
    // Indexed default property, so Fields[0] works on the list itself. It takes the raw context
    // because the index arrives as argument 0.
    fields.addProperty(
        QStringLiteral("property Fields[Index: Integer]: TField; default"), guarded([&env](CallContext &ctx) {
            DataSet *ds = liveDataSet(selfOf<ScriptFields>(ctx)->dataSet);
            const std::int64_t i = ctx.arg(0).toInt();
            // The index is compared as a 64-bit number before it is narrowed to int, so a huge
            // value is refused and can't wrap round into a valid position. With 3 fields, 0 to 2
            // pass, while -1 and 3 raise EListError.
            if (i < 0 || i >= ds->FieldCount())
                throw ScriptException(
                    QStringLiteral("EListError"), QStringLiteral("Índice de lista fuera de límites (%1)").arg(i));
            ctx.setResult(hostObject(ds->Fields()[int(i)], env.findClass(QStringLiteral("TField"))));
        }));
    method<ScriptFields>(fields, QStringLiteral("function FieldByName(const FieldName: string): TField"),
        [&env](ScriptFields *fs, CallContext &ctx) {
            ctx.setResult(hostObject(
                fieldByName(liveDataSet(fs->dataSet), ctx.arg(0).toString()), env.findClass(QStringLiteral("TField"))));
        });
    method<ScriptFields>(fields, QStringLiteral("function FindField(const FieldName: string): TField"),
        [&env](ScriptFields *fs, CallContext &ctx) {
            ctx.setResult(hostObject(
                liveDataSet(fs->dataSet)->FindField(ctx.arg(0).toString()), env.findClass(QStringLiteral("TField"))));
        });

    ClassImport &fieldDef = env.addClass(QStringLiteral("TFieldDef"), QStringLiteral("TCollectionItem"));
    // Finds the definition afresh at each access, since a wrapper stores only the data set and a
    // position. The list may have become shorter since the wrapper was made, hence the test
    // against its present size. Negative positions are already refused by Items before a wrapper
    // is created. The properties below capture this lambda by value, as the local variable is gone
    // when they run.
    auto defOf = [](ScriptFieldDef *d) -> const dataset::FieldDef & {
        DataSet *ds = liveDataSet(d->dataSet);
        if (d->index >= ds->FieldDefs().size())
            throw ScriptException(QStringLiteral("EAccessViolation"), QStringLiteral("Objeto no válido o ya liberado"));
        return ds->FieldDefs()[d->index];
    };
    readOnly<ScriptFieldDef>(
        fieldDef, QStringLiteral("property Name: string"), [defOf](ScriptFieldDef *d) { return Value(defOf(d).name); });
    readOnly<ScriptFieldDef>(fieldDef, QStringLiteral("property DataType: TFieldType"),
        [defOf](ScriptFieldDef *d) { return Value(fieldTypeOrdinal(defOf(d).type)); });
    readOnly<ScriptFieldDef>(fieldDef, QStringLiteral("property Size: Integer"),
        [defOf](ScriptFieldDef *d) { return Value(defOf(d).size); });
    readOnly<ScriptFieldDef>(fieldDef, QStringLiteral("property Required: Boolean"),
        [defOf](ScriptFieldDef *d) { return Value(defOf(d).required); });
    ClassImport &fieldDefs = env.addClass(QStringLiteral("TFieldDefs"), QStringLiteral("TObject"));
    readOnly<ScriptFieldDefs>(fieldDefs, QStringLiteral("property Count: Integer"),
        [](ScriptFieldDefs *d) { return Value(int(liveDataSet(d->dataSet)->FieldDefs().size())); });
    fieldDefs.addProperty(
        QStringLiteral("property Items[Index: Integer]: TFieldDef; default"), guarded([&env](CallContext &ctx) {
            DataSet *ds = liveDataSet(selfOf<ScriptFieldDefs>(ctx)->dataSet);
            const std::int64_t i = ctx.arg(0).toInt();
            if (i < 0 || i >= ds->FieldDefs().size())
                throw ScriptException(
                    QStringLiteral("EListError"), QStringLiteral("Índice de lista fuera de límites (%1)").arg(i));
            // The kind number carries the position too: definition 0 gives 3, definition 1 gives
            // 19 and definition 2 gives 35. None of these meets kFields (1) or kFieldDefs (2),
            // which use the same data set as key.
            QObject *def = runObject(ctx, ds, kFieldDef + 16 * int(i), [ds, i] {
                auto *d = new ScriptFieldDef;
                d->dataSet = ds;
                d->index = int(i);
                return d;
            });
            ctx.setResult(hostObject(def, env.findClass(QStringLiteral("TFieldDef"))));
        }));

    // Data sets
    ClassImport &dataSet = env.addClass(QStringLiteral("TDataSet"), QStringLiteral("TComponent"));
    dataSet.setDestructor(destroyObject);
    readWrite<DataSet>(
        dataSet, QStringLiteral("property Active: Boolean"), [](DataSet *ds) { return Value(ds->Active()); },
        [](DataSet *ds, const Value &v) { ds->setActive(v.toBool()); });
    readOnly<DataSet>(
        dataSet, QStringLiteral("property State: TDataSetState"), [](DataSet *ds) { return Value(int(ds->State())); });
    readOnly<DataSet>(dataSet, QStringLiteral("property Eof: Boolean"), [](DataSet *ds) { return Value(ds->Eof()); });
    readOnly<DataSet>(dataSet, QStringLiteral("property Bof: Boolean"), [](DataSet *ds) { return Value(ds->Bof()); });
    readOnly<DataSet>(
        dataSet, QStringLiteral("property Modified: Boolean"), [](DataSet *ds) { return Value(ds->Modified()); });
    readOnly<DataSet>(
        dataSet, QStringLiteral("property CanModify: Boolean"), [](DataSet *ds) { return Value(ds->CanModify()); });
    readOnly<DataSet>(
        dataSet, QStringLiteral("property RecordCount: Integer"), [](DataSet *ds) { return Value(ds->RecordCount()); });
    // Only the setter narrows, from the script's 64-bit number to int.
    readWrite<DataSet>(
        dataSet, QStringLiteral("property RecNo: Integer"), [](DataSet *ds) { return Value(ds->RecNo()); },
        [](DataSet *ds, const Value &v) { ds->setRecNo(int(v.toInt())); });
    readOnly<DataSet>(
        dataSet, QStringLiteral("property FieldCount: Integer"), [](DataSet *ds) { return Value(ds->FieldCount()); });
    readWrite<DataSet>(
        dataSet, QStringLiteral("property Filter: string"), [](DataSet *ds) { return Value(ds->Filter()); },
        [](DataSet *ds, const Value &v) { ds->setFilter(v.toString()); });
    readWrite<DataSet>(
        dataSet, QStringLiteral("property Filtered: Boolean"), [](DataSet *ds) { return Value(ds->Filtered()); },
        [](DataSet *ds, const Value &v) { ds->setFiltered(v.toBool()); });
    // The data set is the key and kFields the kind, so the request is tied to this data set. The
    // factory captures the pointer by value and does nothing but link a new wrapper to it.
    dataSet.addProperty(QStringLiteral("property Fields: TFields"), guarded([&env](CallContext &ctx) {
        DataSet *ds = selfOf<DataSet>(ctx);
        QObject *fs = runObject(ctx, ds, kFields, [ds] {
            auto *f = new ScriptFields;
            f->dataSet = ds;
            return f;
        });
        ctx.setResult(hostObject(fs, env.findClass(QStringLiteral("TFields"))));
    }));
    dataSet.addProperty(QStringLiteral("property FieldDefs: TFieldDefs"), guarded([&env](CallContext &ctx) {
        DataSet *ds = selfOf<DataSet>(ctx);
        QObject *defs = runObject(ctx, ds, kFieldDefs, [ds] {
            auto *d = new ScriptFieldDefs;
            d->dataSet = ds;
            return d;
        });
        ctx.setResult(hostObject(defs, env.findClass(QStringLiteral("TFieldDefs"))));
    }));
    // Default property, so DataSet['Name'] reads and writes a field directly. The getter has the
    // name as argument 0; the setter gets the same name first and the new value as argument 1.
    dataSet.addProperty(QStringLiteral("property FieldValues[const FieldName: string]: Variant; default"),
        guarded([](CallContext &ctx) {
            ctx.setResult(fieldValue(fieldByName(selfOf<DataSet>(ctx), ctx.arg(0).toString())));
        }),
        guarded([](CallContext &ctx) {
            setFieldValue(fieldByName(selfOf<DataSet>(ctx), ctx.arg(0).toString()), ctx.arg(1));
        }));
    // Registers a procedure without arguments from a member function pointer. The inner lambda
    // copies fn and leaves out the captured dataSet reference, which is a local of ImportData and
    // wouldn't be valid when a script makes the call.
    auto action = [&dataSet](const char *declaration, void (DataSet::*fn)()) {
        method<DataSet>(dataSet, QString::fromLatin1(declaration), [fn](DataSet *ds, CallContext &) { (ds->*fn)(); });
    };
    action("procedure Open", &DataSet::Open);
    action("procedure Close", &DataSet::Close);
    action("procedure First", &DataSet::First);
    action("procedure Last", &DataSet::Last);
    action("procedure Next", &DataSet::Next);
    action("procedure Prior", &DataSet::Prior);
    action("procedure Append", &DataSet::Append);
    action("procedure Insert", &DataSet::Insert);
    action("procedure Edit", &DataSet::Edit);
    action("procedure Post", &DataSet::Post);
    action("procedure Cancel", &DataSet::Cancel);
    action("procedure Delete", &DataSet::Delete);
    action("procedure Refresh", &DataSet::Refresh);
    action("procedure DisableControls", &DataSet::DisableControls);
    action("procedure EnableControls", &DataSet::EnableControls);
    action("procedure CheckBrowseMode", &DataSet::CheckBrowseMode);
    method<DataSet>(dataSet, QStringLiteral("function IsEmpty: Boolean"),
        [](DataSet *ds, CallContext &ctx) { ctx.setResult(ds->IsEmpty()); });
    method<DataSet>(dataSet, QStringLiteral("function MoveBy(Distance: Integer): Integer"),
        [](DataSet *ds, CallContext &ctx) { ctx.setResult(ds->MoveBy(int(ctx.arg(0).toInt()))); });
    method<DataSet>(dataSet, QStringLiteral("function FieldByName(const FieldName: string): TField"),
        [&env](DataSet *ds, CallContext &ctx) {
            ctx.setResult(hostObject(fieldByName(ds, ctx.arg(0).toString()), env.findClass(QStringLiteral("TField"))));
        });
    method<DataSet>(dataSet, QStringLiteral("function FindField(const FieldName: string): TField"),
        [&env](DataSet *ds, CallContext &ctx) {
            ctx.setResult(hostObject(ds->FindField(ctx.arg(0).toString()), env.findClass(QStringLiteral("TField"))));
        });
    method<DataSet>(dataSet,
        QStringLiteral("function Locate(const KeyFields: string; const KeyValues: Variant; Options: TLocateOptions): "
                       "Boolean"),
        [](DataSet *ds, CallContext &ctx) {
            // A script set arrives as bits, one for each position in TLocateOption:
            // loCaseInsensitive is position 0, bit value 1, and loPartialKey is position 1, bit
            // value 2. They are translated one by one, so the native flags need not have the same
            // values. [loPartialKey] arrives as 2, fails the first test and sets only
            // LocatePartialKey.
            dataset::LocateOptions options = 0;
            const std::uint64_t set = ctx.arg(2).setBits();
            if (set & 1)
                options |= dataset::LocateCaseInsensitive;
            if (set & 2)
                options |= dataset::LocatePartialKey;
            ctx.setResult(ds->Locate(ctx.arg(0).toString(), ctx.arg(1).toVariant(), options));
        });
    method<DataSet>(dataSet,
        QStringLiteral(
            "function Lookup(const KeyFields: string; const KeyValues: Variant; const ResultFields: string): Variant"),
        [](DataSet *ds, CallContext &ctx) {
            // As with OldValue, an invalid result is given to the script as Null.
            const QVariant v = ds->Lookup(ctx.arg(0).toString(), ctx.arg(1).toVariant(), ctx.arg(2).toString());
            ctx.setResult(v.isValid() ? Value::fromVariant(v) : Value::null());
        });

    // Data sources
    ClassImport &source = env.addClass(QStringLiteral("TDataSource"), QStringLiteral("TComponent"));
    // The owner named by the script is resolved from argument 0 and handed over together with the
    // new object.
    source.addConstructor(QStringLiteral("constructor Create(AOwner: TComponent)"),
        [](CallContext &ctx) { return adoptCreated(ctx, new dataset::DataSource, objectOf(ctx.arg(0))); });
    source.setDestructor(destroyObject);
    using DS = dataset::DataSource;
    source.addProperty(QStringLiteral("property DataSet: TDataSet"), guarded([&env](CallContext &ctx) {
        ctx.setResult(hostObject(selfOf<DS>(ctx)->dataSet(), env.findClass(QStringLiteral("TDataSet"))));
    }),
        guarded([](CallContext &ctx) {
            // checkScriptCreated comes before the change in all three setters of this class, so
            // when it throws the source keeps its former state. The getters make no such check.
            DS *s = selfOf<DS>(ctx);
            checkScriptCreated(s);
            s->setDataSet(argObject<DataSet>(ctx, 0));
        }));
    readWrite<DS>(
        source, QStringLiteral("property Enabled: Boolean"), [](DS *s) { return Value(s->Enabled()); },
        [](DS *s, const Value &v) {
            checkScriptCreated(s);
            s->setEnabled(v.toBool());
        });
    readWrite<DS>(
        source, QStringLiteral("property AutoEdit: Boolean"), [](DS *s) { return Value(s->AutoEdit()); },
        [](DS *s, const Value &v) {
            checkScriptCreated(s);
            s->setAutoEdit(v.toBool());
        });
    // Uses the same direct cast as the State of TDataSet and so depends on the same order of
    // names.
    readOnly<DS>(source, QStringLiteral("property State: TDataSetState"), [](DS *s) { return Value(int(s->State())); });
}

} // namespace talvo::scripthost
