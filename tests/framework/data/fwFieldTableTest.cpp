/*
 * Checks that a component's declared field table produces working fields, update stamps and lookup
 * lists against a real table. DefineFields hands over the addresses of the member pointers
 * together with each column's options, and creating the component fills them. The tests then edit
 * through those members and read the stored result with plain SQL. The suite shares one set of
 * rows, so the stamp test works in company 3 to leave the lists of the current company unchanged.
 * Classes with Q_OBJECT are defined in this source, which is why its moc output is included at the
 * end.
 */
#include "framework/data/fwFieldTable.h"

#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwLookUpDeclaration.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/QueryRows.h"

using namespace talvo;

namespace {

// A table declared the way the program's components declare theirs, with
// the update stamp and its first-post columns.
class TdcFxFichas : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

    // These stay null until AddFields has run during creation; afterwards they point at the same
    // objects that FieldByName returns.
    TfwStringField *Codigo = nullptr;
    TfwIntegerField *Grupo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwSmallintField *Activo = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwSmallintField *CreadoPor = nullptr;

protected:
    // The table's key is Empresa plus Codigo, yet only Codigo is named here. The component
    // supplies the company column itself, so callers pass just the code, as in SelectByPK("A1").
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = "fx_fichas";
        p.PrimaryKeyFields = "Codigo";
        p.Stamp = {.At = "Actualizado", .By = "Operador", .CreatedAt = "FechaCreado", .CreatedBy = "CreadoPor"};
        Customizable = false;
    }
    // The value of an enumerated field is an index into its items counted from 0, so Estado 1
    // reads "Baja". Empresa is not declared and still appears among the dataset's fields.
    void DefineFields() override
    {
        AddFields({
            {.field = &Codigo,
                .name = "Codigo",
                .label = "Código",
                .required = true,
                .code = true,
                .window = "TkvFX010"},
            {.field = &Grupo, .name = "Grupo", .edit = TfwEditRestriction::WhileInserting},
            {.field = &Nombre,
                .name = "Nombre",
                .width = 25,
                .code = true,
                .emptyIsNull = true,
                .lookup = "TluFxNombres"},
            {.field = &Estado, .name = "Estado", .items = {"Activo", "Baja"}},
            {.field = &Activo, .name = "Activo", .boolean = true},
            {.field = &Importe, .name = "Importe", .format = "#,##0.00"},
            {.field = &Actualizado, .name = "Actualizado", .edit = TfwEditRestriction::Never},
            {.field = &Operador, .name = "Operador", .edit = TfwEditRestriction::Never},
            {.field = &FechaCreado, .name = "FechaCreado"},
            {.field = &CreadoPor, .name = "CreadoPor"},
        });
    }
};

// Declares items on Codigo, a varchar column. Enumerations go by integer position, so creating
// this component has to fail.
class TdcFxEnumOnText : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;
    TfwStringField *Codigo = nullptr;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = "fx_fichas";
        p.PrimaryKeyFields = "Codigo";
        Customizable = false;
    }
    void DefineFields() override { AddFields({{.field = &Codigo, .name = "Codigo", .items = {"A", "B"}}}); }
};

// Orders by code descending, so a list that ignored the declared order would be told apart from
// one that follows it. The filter names only the field; its value is set later through
// SetFilterValue.
class TluFxFichasDeGrupo : public TfwLookUpOf<TdcFxFichas> {
    Q_OBJECT
public:
    explicit TluFxFichasDeGrupo(QObject *owner = nullptr)
        : TfwLookUpOf(owner,
            {.name = "luFxFichas",
                .key = "Codigo",
                .list = "Codigo;Nombre",
                .window = "TkvFX010",
                .order = "Codigo DESC",
                .filter = {.field = "Grupo"}})
    {
    }
};

// The plain counterpart: it has neither window nor filter, so EditModule is empty and the list
// opens without a filter value.
class TluFxFichas : public TfwLookUpOf<TdcFxFichas> {
    Q_OBJECT
public:
    explicit TluFxFichas(QObject *owner = nullptr)
        : TfwLookUpOf(owner, {.name = "luFxFichas", .key = "Codigo", .list = "Nombre", .order = "Codigo"})
    {
    }
};

class FieldTableTest : public test::DataConnectionTest<FieldTableTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase("fwfieldtable",
            "CREATE TABLE fx_fichas (Empresa smallint, Codigo varchar(10) COLLATE es_ci, Grupo integer,"
            " Nombre varchar(40) COLLATE es_ci, Estado smallint, Activo smallint, Importe numeric(19,4),"
            " Actualizado timestamp, Operador smallint, FechaCreado timestamp, CreadoPor smallint,"
            " PRIMARY KEY (Empresa, Codigo));"
            "INSERT INTO fx_fichas (Empresa, Codigo, Grupo, Nombre) VALUES"
            " (1, 'A1', 1, 'Uno'), (1, 'A2', 2, 'Dos'), (1, 'A3', 2, 'Tres'), (2, 'A4', 2, 'Otra');");
    }

    // Reads one column as text, with "NULL" standing for a null so that it differs from an empty
    // string. A code without a row yields an empty string. The search goes by code alone, so test
    // codes must be unique across companies.
    QString stored(const QString &code, const QString &column)
    {
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT COALESCE(CAST(%1 AS varchar), 'NULL') FROM fx_fichas WHERE Codigo = '%2'")
                .arg(column, code))
            .value(0);
    }
};

} // namespace

TEST_F(FieldTableTest, DeclaredFieldsFillTheirMembersInTheTablesOrder)
{
    auto *dc = create<TdcFxFichas>();
    QStringList names;
    for (const dataset::Field *f : dc->DataSet()->Fields())
        names << f->FieldName();
    // Empresa comes first although no declaration mentions it; the rest follow the order of the
    // table's columns.
    EXPECT_EQ(names,
        (QStringList {"Empresa", "Codigo", "Grupo", "Nombre", "Estado", "Activo", "Importe", "Actualizado", "Operador",
            "FechaCreado", "CreadoPor"}));
    EXPECT_EQ(dc->DataSet()->FieldByName("Grupo"), dc->Grupo);
    EXPECT_EQ(dc->DataSet()->FieldByName("CreadoPor"), dc->CreadoPor);

    EXPECT_EQ(dc->Codigo->DisplayLabel(), "Código");
    EXPECT_TRUE(dc->Codigo->Required());
    EXPECT_EQ(dc->Codigo->GetAnnex()->EditModule, "TkvFX010");
    EXPECT_EQ(dc->Grupo->GetAnnex()->EditRestriction, TfwEditRestriction::WhileInserting);
    EXPECT_EQ(dc->Nombre->DisplayWidth(), 25);
    EXPECT_EQ(dc->Nombre->GetAnnex()->LookupListClassName, "TluFxNombres");
    EXPECT_EQ(dc->Importe->DisplayFormat(), "#,##0.00");

    // What the declarations do to values: enumeration and check-box texts,
    // code characters refused, a blank code kept as NULL.
    ASSERT_TRUE(dc->SelectByPK("A1"));
    dc->Edit();
    dc->Estado->setAsInteger(1);
    dc->Activo->setAsInteger(1);
    EXPECT_EQ(dc->Estado->DisplayText(), "Baja");
    EXPECT_EQ(dc->Activo->DisplayText(), "Si");
    EXPECT_FALSE(dc->Codigo->IsValidChar(u'\''));
    // Nombre is declared with emptyIsNull, so three blanks have to reach the database as NULL and
    // not as spaces or an empty string.
    dc->Nombre->setText("   ");
    dc->Post();
    EXPECT_EQ(stored("A1", "Nombre"), "NULL");
}

TEST_F(FieldTableTest, AnEnumerationOnATextColumnIsRefused)
{
    EXPECT_THROW(create<TdcFxEnumOnText>(), EfwDCError);
}

TEST_F(FieldTableTest, TheStampWritesEveryPostAndKeepsTheFirst)
{
    // In a company of its own, out of the lists' way.
    CurrentCompany = 3;
    auto *dc = create<TdcFxFichas>();
    CurrentUserId = 7;
    // No N1 exists yet, so the result goes unchecked here, unlike the later calls that need the
    // row.
    dc->SelectByPK("N1");
    dc->Append();
    dc->Codigo->setAsString("N1");
    dc->Post();
    EXPECT_NE(stored("N1", "Actualizado"), "NULL");
    EXPECT_EQ(stored("N1", "Operador"), "7");
    EXPECT_NE(stored("N1", "FechaCreado"), "NULL");
    EXPECT_EQ(stored("N1", "CreadoPor"), "7");

    // A later post by another user: time and user renewed, the first post's kept.
    s_db->exec("UPDATE fx_fichas SET Actualizado = '2001-02-03', FechaCreado = '2001-02-03' WHERE Codigo = 'N1'");
    CurrentUserId = 9;
    // The direct UPDATE went past the component, so the row is read again before it is edited.
    ASSERT_TRUE(dc->SelectByPK("N1"));
    dc->Edit();
    dc->Nombre->setAsString("Cambiado");
    dc->Post();
    // Setting both times back to 2001 makes a renewed stamp distinguishable from an untouched one,
    // which two posts moments apart would not.
    EXPECT_FALSE(stored("N1", "Actualizado").startsWith("2001"));
    EXPECT_EQ(stored("N1", "Operador"), "9");
    EXPECT_TRUE(stored("N1", "FechaCreado").startsWith("2001-02-03"));
    EXPECT_EQ(stored("N1", "CreadoPor"), "7");

    // Rows copied from elsewhere keep their time; the user is still written.
    s_db->exec("UPDATE fx_fichas SET Actualizado = '2001-02-03' WHERE Codigo = 'N1'");
    CurrentUserId = 11;
    // Holds back only the time of the update: the 2001 date stays, while Operador still changes
    // from 9 to 11.
    dc->KeepUpdateStamp = true;
    ASSERT_TRUE(dc->SelectByPK("N1"));
    dc->Edit();
    dc->Nombre->setAsString("Copiado");
    dc->Post();
    EXPECT_TRUE(stored("N1", "Actualizado").startsWith("2001-02-03"));
    EXPECT_EQ(stored("N1", "Operador"), "11");

    // Work on a connection made from a copy of the session stamps the copy's
    // user, whoever the live session holds meanwhile.
    TfwSessionValues copy = Session().Snapshot();
    // Only the copy is changed. The live session still holds user 11, so a stored 21 can have come
    // only through the background connection, even though the component is created with the live
    // SessionContext().
    copy.CurrentUserId = 21;
    TfwConnection background(copy);
    background.Open();
    auto *other = TfwDataComponent::Create<TdcFxFichas>(m_owner.get(), QString(), &background, SessionContext());
    other->SelectByPK("N2");
    other->Append();
    other->Codigo->setAsString("N2");
    other->Post();
    EXPECT_EQ(stored("N2", "Operador"), "21");
    EXPECT_EQ(stored("N2", "CreadoPor"), "21");
}

TEST_F(FieldTableTest, DeclaredListsOfferTheRowsTheirDeclarationNames)
{
    TluFxFichasDeGrupo filtered;
    // The company is set before PrepareList, and the filter value before OpenList, so the list
    // opens with both conditions in place.
    filtered.SetCompany(CurrentCompany);
    filtered.PrepareList();
    EXPECT_EQ(filtered.KeyField(), "Codigo");
    EXPECT_EQ(filtered.ListField(), "Codigo;Nombre");
    EXPECT_EQ(filtered.EditModule(), "TkvFX010");
    ASSERT_NE(filtered.Component(), nullptr);
    // The editing control's filter value, of the current company only.
    filtered.SetFilterValue(QString("2"));
    EXPECT_TRUE(filtered.OpenList());
    // Group 2 holds A2, A3 and A4, but A4 belongs to company 2 and drops out. The declared
    // descending order puts A3 before A2.
    EXPECT_EQ(test::ColumnValues(filtered.Component()->DataSet(), "Codigo"), (QStringList {"A3", "A2"}));
    filtered.CloseListEntry();

    TluFxFichas all;
    all.SetCompany(CurrentCompany);
    all.PrepareList();
    EXPECT_EQ(all.EditModule(), QString());
    EXPECT_TRUE(all.OpenList());
    // Without a filter all three rows of the current company appear, ascending. A4 and the rows of
    // company 3 must stay out.
    EXPECT_EQ(test::ColumnValues(all.Component()->DataSet(), "Codigo"), (QStringList {"A1", "A2", "A3"}));
    all.CloseListEntry();
}

#include "fwFieldTableTest.moc"
