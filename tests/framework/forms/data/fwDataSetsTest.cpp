/*
 * Checks the in-memory data sets, their field-building holders, the record helpers and the
 * bookmark list, all without a database connection. Holders made through Create come with the
 * fields their CreateFields override adds, and their data set stays closed until a test opens it.
 * The helper tests mostly start from lines(), a small table ordered by line number, and move its
 * cursor before each call, since most helpers work on the current record. Refusals are compared by
 * message through errorOf.
 */
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/client/fwClientDataSet.h"

using namespace talvo;
using dataset::DatabaseError;
using dataset::FieldType;

namespace {

// Returns an empty string when nothing is raised. Only DatabaseError is caught; any other
// exception escapes and fails the test.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return QString();
}

// ---- memory data component ----------------------------------------------

class TdcTotales : public TfwMemoryDataComponent {
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;
    // Set by CreateFields and not owned here: the fields have the holder's owner as parent, so
    // these pointers are good only while that owner lives.
    dataset::Field *Cuenta = nullptr;
    dataset::Field *Importe = nullptr;
    dataset::Field *Doble = nullptr;

protected:
    void CreateFields() override
    {
        Cuenta = AddStringField("Cuenta", 12);
        Importe = AddBCDField("Importe");
        AddIntegerField("Lineas");
        Doble = AddField("Doble", FieldType::Float);
    }
};

TEST(TfwMemoryDataComponent, BuildsItsFieldsAndStaysClosed)
{
    QObject owner;
    auto *dc = TfwMemoryDataComponent::Create<TdcTotales>(&owner, "Totales");
    EXPECT_EQ(dc->DataSet()->Name(), "Totales");
    EXPECT_EQ(dc->objectName(), "Totales");
    EXPECT_FALSE(dc->DataSet()->Active());
    ASSERT_EQ(dc->DataSet()->FieldCount(), 4);
    EXPECT_NE(dynamic_cast<TfwStringField *>(dc->Cuenta), nullptr);
    EXPECT_NE(dynamic_cast<TfwBCDField *>(dc->Importe), nullptr);
    EXPECT_EQ(dc->Cuenta->parent(), &owner); // fields belong to the owner
    // Nothing in CreateFields asks for this: the Float field made through AddField comes out
    // calculated.
    EXPECT_TRUE(dc->Doble->IsCalculated());
    // An existing name gives the existing field.
    EXPECT_EQ(dc->AddField("cuenta", FieldType::Unknown), dc->Cuenta);
    dc->DataSet()->Open();
    dc->DataSet()->Append();
    dc->Cuenta->setAsString("4300001");
    dc->Importe->setAsString("12.5");
    dc->DataSet()->Post();
    EXPECT_EQ(dc->DataSet()->RecordCount(), 1);
}

TEST(TfwMemoryDataComponent, RefusesStringsWithoutLengthAndUnknownTypes)
{
    TfwMemoryDataComponent dc(nullptr, "x");
    EXPECT_EQ(errorOf([&] { dc.AddStringField("Nombre", 0); }), "Nombre: No se ha indicado la longitud del campo");
    EXPECT_EQ(errorOf([&] { dc.AddField("Raro", FieldType::Unknown); }), "El campo 'Raro' es de tipo desconocido");
    // A refused field leaves nothing behind in the data set.
    EXPECT_EQ(dc.DataSet()->FieldCount(), 0);
}

TEST(TfwMemoryDataComponent, DataSetFreedElsewhereIsForgotten)
{
    TfwMemoryDataComponent dc(nullptr, "x");
    // The holder has to notice this: it then gives nullptr, refuses new fields with an error, and
    // must not free the data set again when it goes out of scope.
    delete dc.DataSet();
    EXPECT_EQ(dc.DataSet(), nullptr);
    EXPECT_THROW(dc.AddIntegerField("A"), DatabaseError);
}

// ---- client data set holder -------------------------------------------------

class TdmPrueba : public TfwClientDataSet {
public:
    using TfwClientDataSet::TfwClientDataSet;

protected:
    void CreateFields() override
    {
        AddIntegerField("SII_EstadoRegistro");
        AddStringField("ContraParteNIF", 9);
        AddBCDField("ImporteTotal");
        AddDateField("FechaExpedicion");
        AddDateTimeField("SII_TimestampPresentacion");
        AddLargeintField("SII_CodigoError");
        AddSmallintField("RecepcionConfirmada");
    }
};

TEST(TfwClientDataSet, ClosedAfterConstructionWithTheStructureOfItsFields)
{
    QObject owner;
    auto *dm = TfwClientDataSet::Create<TdmPrueba>(&owner, "dmPrueba");
    dataset::ClientDataSet *ds = dm->Dataset();
    EXPECT_FALSE(ds->Active());
    // The seven fields are there although the data set is closed, so sizes and types can be read
    // before it is opened.
    ASSERT_EQ(ds->FieldCount(), 7);
    EXPECT_EQ(ds->FieldByName("ContraParteNIF")->Size(), 9);
    EXPECT_EQ(ds->FieldByName("FechaExpedicion")->DataType(), FieldType::Date);
    EXPECT_EQ(ds->FieldByName("ImporteTotal")->DataType(), FieldType::BCD);
    EXPECT_EQ(ds->FieldByName("SII_CodigoError")->DataType(), FieldType::Largeint);
    EXPECT_EQ(ds->Fields().first()->parent(), &owner);
    // Makes an empty, open data set out of the fields; Append needs it open.
    ds->CreateDataSet();
    ds->Append();
    ds->FieldByName("ContraParteNIF")->setAsString("B12345678");
    ds->Post();
    // The file it writes is read back by another holder of the same class.
    auto *other = TfwClientDataSet::Create<TdmPrueba>(&owner, "otro");
    other->Dataset()->LoadFromXml(ds->SaveToXml());
    EXPECT_EQ(other->Dataset()->FieldByName("ContraParteNIF")->AsString(), "B12345678");
    // The amount was never set, and it comes back from the XML as null rather than as zero.
    EXPECT_TRUE(other->Dataset()->FieldByName("ImporteTotal")->IsNull());
}

TEST(TfwClientDataSet, StringWithoutLengthIsRefused)
{
    TfwClientDataSet dm(nullptr, "x");
    EXPECT_EQ(errorOf([&] { dm.AddStringField("NumFra", 0); }), "NumFra: No se ha indicado la longitud del campo");
}

// ---- data-set utilities -------------------------------------------------

std::unique_ptr<TfwMemoryDataSet> lines(const QList<int> &numbers)
{
    auto t = std::make_unique<TfwMemoryDataSet>();
    t->addFieldDef("Linea", FieldType::Integer);
    t->addFieldDef("Texto", FieldType::String, 10);
    t->Open();
    // Record numbers follow line numbers because of this index, and the tests below rely on it
    // when they call setRecNo.
    t->setIndexFieldNames("Linea");
    for (int n : numbers) {
        t->Append();
        t->FieldByName("Linea")->setAsInteger(n);
        t->Post();
    }
    return t;
}

TEST(fwDBUtils, NextLineNumber)
{
    auto empty = lines({});
    // Numbers go in steps of 10000: an empty table starts at 10000, and after 30000 comes 40000.
    EXPECT_EQ(NextLineNumber(empty->FieldByName("Linea")), 10000);
    auto t = lines({10000, 20000, 30000});
    t->Last();
    EXPECT_EQ(NextLineNumber(t->FieldByName("Linea")), 40000);
}

struct InsertCase {
    QList<int> numbers;
    // Counted from 1; the new line goes before this record.
    int currentRecNo;
    // 0 can serve as the mark because a new number lies above the previous line's, or above 0 when
    // there is none.
    int expected; // 0 = refused
};

class InsertLine : public ::testing::TestWithParam<InsertCase> { };

TEST_P(InsertLine, NumbersBetweenTheCurrentLineAndThePreviousOne)
{
    const InsertCase c = GetParam();
    auto t = lines(c.numbers);
    t->setRecNo(c.currentRecNo);
    dataset::Field *f = t->FieldByName("Linea");
    if (c.expected == 0) {
        EXPECT_EQ(errorOf([&] { InsertLineNumber(f, true); }),
            "No es posible insertar una nueva línea aquí, porque no hay ningun número de línea libre entre la línea "
            "actual y la anterior.");
        // A refusal leaves the cursor, the rows and the display controls as they were.
        EXPECT_EQ(t->RecNo(), c.currentRecNo);
        EXPECT_EQ(t->RecordCount(), c.numbers.size());
        EXPECT_FALSE(t->ControlsDisabled());
        return;
    }
    EXPECT_EQ(InsertLineNumber(f, true), c.expected);
    // With true the new record is already posted; with false, as in a later test, it is left in
    // Insert state for the caller to finish.
    EXPECT_EQ(t->State(), dataset::DataSetState::Browse);
    EXPECT_TRUE(t->Locate("Linea", c.expected));
    EXPECT_EQ(t->RecordCount(), c.numbers.size() + 1);
}

// The new number is the previous one plus half the gap, but at most 10000 more. Between 10000 and
// 20000 that is 15000; between 10000 and 50000 it is 20000, not 30000. Before the first line the
// previous number counts as 0, giving 5000 before 10000. With 10000 and 10001, or with 1 as the
// first line, no number is free.
INSTANTIATE_TEST_SUITE_P(Examples, InsertLine,
    ::testing::Values(InsertCase {{10000, 20000}, 2, 15000}, InsertCase {{10000}, 1, 5000},
        InsertCase {{10000, 50000}, 2, 20000}, InsertCase {{10000, 10001}, 2, 0}, InsertCase {{1, 10000}, 1, 0},
        InsertCase {{10000, 10002}, 2, 10001}));

TEST(fwDBUtils, InsertLineNumberOnAnEmptySetAndWithoutPost)
{
    auto empty = lines({});
    // An empty table has no current line to insert before: the answer is -1, with no exception.
    EXPECT_EQ(InsertLineNumber(empty->FieldByName("Linea"), true), -1);
    auto t = lines({10000});
    EXPECT_EQ(InsertLineNumber(t->FieldByName("Linea"), false), 5000);
    EXPECT_EQ(t->State(), dataset::DataSetState::Insert);
}

TEST(fwDBUtils, LocateByKeyOnADataSetUsesTheFirstKeyFields)
{
    auto t = lines({10000, 20000});
    t->Last();
    t->Edit();
    t->FieldByName("Texto")->setAsString("b");
    t->Post();
    // One value for two key fields searches by the first field alone.
    EXPECT_TRUE(LocateByKey(t.get(), 10000, "Linea;Texto"));
    EXPECT_EQ(t->RecNo(), 1);
    EXPECT_TRUE(LocateByKey(t.get(), QVariantList {20000, "b"}, "Linea;Texto"));
    EXPECT_EQ(t->RecNo(), 2);
    EXPECT_FALSE(LocateByKey(t.get(), QVariantList {20000, "B"}, "Linea;Texto")); // exact, case-sensitive
    EXPECT_FALSE(LocateByKey(t.get(), QVariant(), "Linea"));
    EXPECT_FALSE(LocateByKey(nullptr, 1, "Linea"));
}

TEST(fwDBUtils, LocateByKeyOnAQueryNeedsAValuePerParameter)
{
    TfwQuery q;
    q.SetSQLText("SELECT * FROM x WHERE A = :@A AND B = :@B");
    ASSERT_EQ(q.Params().size(), 2);
    // One value for two parameters is refused before the query is opened, so no connection is
    // needed.
    EXPECT_FALSE(LocateByKey(&q, 1, "A;B"));
    EXPECT_FALSE(q.Active());
}

TEST(fwDBUtils, FieldValuesAndKeys)
{
    auto t = lines({10000});
    t->Edit();
    t->FieldByName("Texto")->setAsString("a");
    t->Post();
    // A single field gives the bare value and several give a list, so callers must know which form
    // to expect.
    EXPECT_EQ(GetFieldValues(t.get(), "Linea").toInt(), 10000);
    EXPECT_EQ(GetFieldValues(t.get(), "Linea;Texto").toList(), (QVariantList {10000, "a"}));
    // With no data set the result is still a list of one entry, as for an empty field list below;
    // only a null field list gives an invalid value.
    EXPECT_EQ(GetFieldValues(nullptr, "Linea").toList().size(), 1);
    const QList<dataset::Field *> two {t->FieldByName("Texto"), t->FieldByName("Linea")};
    // Values follow the order of the list, not that of the fields in the data set.
    EXPECT_EQ(FieldListValues(&two).toList(), (QVariantList {"a", 10000}));
    const QList<dataset::Field *> none;
    EXPECT_EQ(FieldListValues(&none).toList().size(), 1);
    EXPECT_FALSE(FieldListValues(nullptr).isValid());
    EXPECT_EQ(GetKeyFieldsText(t.get()), "");
    EXPECT_FALSE(GetDataSetKeyValues(t.get()).isValid());
}

TEST(fwDBUtils, CopyRecordFields)
{
    TfwMemoryDataSet src;
    src.addFieldDef("Codigo", FieldType::Integer);
    src.addFieldDef("Nombre", FieldType::String, 10);
    src.addFieldDef("Notas", FieldType::String, 10);
    src.addFieldDef("Fecha", FieldType::Date);
    src.Open();
    src.Append();
    src.FieldByName("Codigo")->setAsInteger(1);
    src.FieldByName("Nombre")->setAsString("origen");
    src.Post();
    TfwMemoryDataSet dst;
    // Names the field and attaches it to dst. It returns the field so that a size can be set in
    // the same statement, before dst is opened.
    auto add = [&dst](dataset::Field *f, const char *name) {
        f->setFieldName(name);
        f->setDataSet(&dst);
        return f;
    };
    // Written in another case than in src, to show that fields are paired by name whatever the
    // case.
    add(new dataset::IntegerField(&dst), "CODIGO");
    add(new dataset::StringField(&dst), "Nombre")->setSize(10);
    add(new dataset::StringField(&dst), "Notas")->setSize(10);
    add(new dataset::IntegerField(&dst), "Fecha"); // refuses a date
    dataset::Field *ro = add(new dataset::IntegerField(&dst), "Solo");
    ro->setReadOnly(true);
    dst.Open();
    dst.Append();
    dst.FieldByName("Notas")->setAsString("mía");
    dst.FieldByName("Fecha")->setAsInteger(5);
    // The third argument names the fields to leave out, and false keeps nulls in the source from
    // wiping values in the target.
    CopyRecordFields(&src, &dst, "nombre", false);
    EXPECT_EQ(dst.FieldByName("Codigo")->AsInteger(), 1);
    EXPECT_TRUE(dst.FieldByName("Nombre")->IsNull()); // left out, in another case
    EXPECT_EQ(dst.FieldByName("Notas")->AsString(), "mía"); // a null is not copied
    // With nothing left out and nulls included, "Nombre" arrives and the null in src clears the
    // "mía" in "Notas".
    CopyRecordFields(&src, &dst, "", true);
    EXPECT_EQ(dst.FieldByName("Nombre")->AsString(), "origen");
    EXPECT_TRUE(dst.FieldByName("Notas")->IsNull());
}

TEST(fwDBUtils, DeleteDetail)
{
    auto master = lines({10000});
    auto detail = lines({10000, 20000, 30000});
    EXPECT_FALSE(fwDeleteDetail(nullptr, detail.get()));
    EXPECT_EQ(errorOf([&] { fwDeleteDetail(master.get(), master.get()); }),
        "fwDeleteDetail: AMasterDataSet & ADetailDataSet are the same");
    // Removes every detail row, puts the master in Edit state and leaves the detail's controls
    // enabled again.
    EXPECT_TRUE(fwDeleteDetail(master.get(), detail.get()));
    EXPECT_EQ(detail->RecordCount(), 0);
    EXPECT_EQ(master->State(), dataset::DataSetState::Edit);
    EXPECT_FALSE(detail->ControlsDisabled());
}

TEST(fwDBUtils, LoadJpegIntoBlob)
{
    TfwMemoryDataSet t;
    t.addFieldDef("Imagen", FieldType::Blob);
    t.Open();
    t.Append();
    dataset::Field *blob = t.FieldByName("Imagen");
    // An old value is needed to show that a file that does not exist clears the field instead of
    // leaving it alone.
    blob->setValue(QByteArray("viejo"));
    QTemporaryDir dir;
    LoadJpegIntoBlob(dir.filePath("no-existe.jpg"), blob);
    EXPECT_TRUE(blob->IsNull());
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString path = dir.filePath("foto.jpg");
    ASSERT_TRUE(img.save(path, "JPG"));
    LoadJpegIntoBlob(path, blob);
    // "BM" is the signature of a bitmap file: the JPEG is decoded and stored as a bitmap, not
    // copied byte for byte.
    EXPECT_TRUE(blob->Value().toByteArray().startsWith("BM"));
}

TEST(fwDBUtils, IsLastRecord)
{
    auto t = lines({10000, 20000});
    t->First();
    EXPECT_FALSE(IsLastRecord(t.get()));
    t->Last();
    EXPECT_TRUE(IsLastRecord(t.get()));
    EXPECT_FALSE(IsLastRecord(nullptr));
}

// ---- bookmark list -------------------------------------------------------

TEST(TfwBookmarkList, KeepsTheDataSetsBookmarkOrder)
{
    auto t = lines({10000, 20000, 30000, 40000});
    TfwBookmarkList list(t.get());
    QStringList expected;
    // Bookmarks are collected in the order the rows were added, before the sort below changes
    // which row each record number means.
    for (int rec : {1, 2, 3, 4}) {
        t->setRecNo(rec);
        expected << t->GetBookmark().toText();
    }
    t->setIndexFieldNames(QString());
    t->SortOn("Linea", dataset::IndexDescending);
    for (int rec : {2, 4, 1, 3}) {
        t->setRecNo(rec);
        list.setCurrentRowSelected(true);
        list.setCurrentRowSelected(true); // twice: one entry
    }
    ASSERT_EQ(list.Count(), 4);
    QStringList items;
    for (int i = 0; i < list.Count(); ++i)
        items << list.Items(i);
    EXPECT_EQ(items, expected);
    t->setRecNo(1);
    EXPECT_TRUE(list.CurrentRowSelected());
    list.setCurrentRowSelected(false);
    // Unselecting a row that is not in the list does nothing, so the count drops by one only.
    list.setCurrentRowSelected(false);
    EXPECT_FALSE(list.CurrentRowSelected());
    EXPECT_EQ(list.Count(), 3);
    int pos = -1;
    // When nothing is found, pos tells where the bookmark would go: after the three that remain,
    // at index 3.
    EXPECT_FALSE(list.Find(t->GetBookmark().toText(), &pos));
    EXPECT_EQ(pos, 3); // the highest bookmark goes last
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Clearing an empty list is allowed.
    list.Clear();
}

// Beside the bookmark order the list keeps the order of selection: a row
// unselected leaves it, selected again it goes last, Clear empties both.
TEST(TfwBookmarkList, KeepsTheOrderOfSelection)
{
    auto t = lines({10000, 20000, 30000});
    TfwBookmarkList list(t.get());
    // Moves the cursor to the row before changing it, since the list works on the current record,
    // and returns the bookmark text for the comparisons.
    const auto select = [&](int rec, bool selected) {
        t->setRecNo(rec);
        list.setCurrentRowSelected(selected);
        return t->GetBookmark().toText();
    };
    const QString third = select(3, true);
    const QString first = select(1, true);
    const QString second = select(2, true);
    select(1, true); // twice: one entry, still second
    EXPECT_EQ(list.SelectionOrder(), (QStringList {third, first, second}));
    // Items keeps bookmark order, so the first row leads here although the third was selected
    // before it.
    EXPECT_EQ(list.Items(0), first);
    select(3, false);
    EXPECT_EQ(list.SelectionOrder(), (QStringList {first, second}));
    select(3, true);
    EXPECT_EQ(list.SelectionOrder(), (QStringList {first, second, third}));
    list.Clear();
    EXPECT_TRUE(list.SelectionOrder().isEmpty());
}

TEST(TfwBookmarkList, NewRowIsNeverSelected)
{
    auto t = lines({10000});
    TfwBookmarkList list(t.get());
    t->Append();
    // The appended row is not posted yet, and selecting it is ignored without an error.
    list.setCurrentRowSelected(true);
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
