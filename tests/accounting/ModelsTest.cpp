// Model entries shared by every company, their line count and the cascade of
// their lines; the scratch table windows bind their fields to.
#include "accounting/dmLDGModelos.h"
#include "accounting/dmLDGTemporal.h"
#include "framework/data/fwSession.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

// Checks the components for model entries and for the scratch row that windows bind their fields
// to. Models are written through the header and line components, then read under another company,
// counted and deleted, with SQL confirming what the tables hold. The scratch component is used
// only as a row in memory: its columns are checked by position, name and visibility, and its table
// has to stay empty.
class ModelsTest : public test::LedgerTest<ModelsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_models")); }
    void SetUp() override
    {
        test::LedgerTest<ModelsTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM LDGModelosAsientoCab"));
        s_db->exec(QStringLiteral("DELETE FROM LDGTemporal"));
    }
    // The header is posted first and its dataset then made the master of the lines. The lines
    // never set Codigo themselves; they get it from the master, as the count by Codigo in the
    // first test shows.
    void addModel(int code, int lines)
    {
        auto *header = create<TdcLDGModelosAsientoCab>();
        header->OpenAndAppend();
        header->Codigo->setAsInteger(code);
        header->Descripcion->setAsString(QStringLiteral("Modelo %1").arg(code));
        header->Post();
        auto *detail = create<TdcLDGModelosAsientoLin>();
        detail->SetMasterDataSet(header->DataSet());
        detail->MasterChanged();
        for (int i = 1; i <= lines; ++i) {
            detail->OpenAndAppend();
            detail->Linea->setAsInteger(i * 10000);
            detail->Cuenta->setAsString(QStringLiteral("57000000"));
            detail->Signo->setAsInteger(i % 2 + 1);
            detail->Importe->setAsString(QStringLiteral("[TOTAL]"));
            detail->Post();
        }
    }
};

TEST_F(ModelsTest, ModelOfOneCompanyIsReadInAnotherAndLosesItsLinesWithItsHeader)
{
    addModel(7, 3);
    addModel(8, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGModelosAsientoLin WHERE Codigo = 7")).toInt(), 3);

    // Both models were added before the change of company, so finding them from company 2 shows
    // that they belong to no single one.
    CurrentCompany = 2;
    auto *dc = create<TdcLDGModelosAsientoCab>();
    ASSERT_TRUE(dc->SelectAll(QStringLiteral("Codigo")));
    // The line count stays empty until CalcLineasOn is set and the rows are read again by Refresh.
    EXPECT_EQ(dc->CALLineas->AsString(), QString());
    dc->CalcLineasOn = true;
    dc->Refresh();
    EXPECT_EQ(test::ColumnValues(dc->DataSet(), QStringLiteral("CALLineas")),
        (QStringList {QStringLiteral("3 Líneas"), QStringLiteral("0 Líneas")}));

    // The rows are in order of Codigo, so the first is model 7, the one with three lines. Deleting
    // model 8 would prove nothing about lines.
    dc->First();
    dc->Delete();
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGModelosAsientoLin")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGModelosAsientoCab")).toInt(), 1);

    TLDGBuscarLineas lines(nullptr, m_conn.get());
    // Model number 0 gives an empty text and not "0 Líneas".
    EXPECT_EQ(lines.Execute(0), QString());
}

TEST_F(ModelsTest, ModelCodeRunsFromOneTo32767)
{
    auto *dc = create<TdcLDGModelosAsientoCab>();
    dc->OpenAndAppend();
    // The range is enforced when the value is assigned, before any Post. The refused value leaves
    // the new row usable, and 32767 then goes into it.
    EXPECT_THROW(dc->Codigo->setAsInteger(0), MessageError);
    EXPECT_NO_THROW(dc->Codigo->setAsInteger(32767));
    dc->Descripcion->setAsString(QStringLiteral("Último"));
    EXPECT_NO_THROW(dc->Post());
}

TEST_F(ModelsTest, ScratchRowHasSixtyTypedColumnsAndIsNeverWritten)
{
    auto *dc = create<TdcLDGTemporal>();
    dc->OpenAndAppend();
    const QList<dataset::Field *> fields = dc->DataSet()->Fields();
    // One leading field, the only visible one, plus five kinds of twelve columns each.
    ASSERT_EQ(fields.size(), 61);
    EXPECT_TRUE(fields.first()->Visible());
    const QStringList kinds {QStringLiteral("Texto"), QStringLiteral("Entero"), QStringLiteral("Money"),
        QStringLiteral("Float"), QStringLiteral("Fecha")};
    for (int i = 1; i < fields.size(); ++i) {
        // The quotient picks the kind and the remainder the number within it: field 13 is Entero1,
        // and field 60 is kinds[4] with 59 % 12 + 1, Fecha12.
        const QString name = kinds[(i - 1) / 12] + QString::number((i - 1) % 12 + 1);
        EXPECT_EQ(fields[i]->FieldName(), name);
        EXPECT_EQ(fields[i]->DisplayLabel(), name);
        EXPECT_FALSE(fields[i]->Visible()) << name.toStdString();
    }
    dc->Texto[0]->setAsString(QStringLiteral("43000001 Cliente de contado con un título largo"));
    // The arrays start at 0, so Money[11] is the column Money12. Four decimals must come back
    // unchanged.
    dc->Money[11]->setAsCurrency(Currency::parse(QStringLiteral("1234.5678")));
    dc->Fecha[0]->setAsDateTime(QDate(2026, 1, 31).startOfDay());
    EXPECT_EQ(dc->Money[11]->AsCurrency(), Currency::parse(QStringLiteral("1234.5678")));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGTemporal")).toInt(), 0);
}

} // namespace
} // namespace talvo
