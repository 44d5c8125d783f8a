// The auxiliary-table family over its tables: every member against the
// catalogue, company scoping, field rules, the lists, and the rules of the
// tax, tariff, accounting-group, centre and currency members.
#include <QSqlQuery>

#include <algorithm>

#include "shell/core/AccountCodes.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/spAuxiliares.h"
#include "platform/dataset/core/DatabaseError.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

// Every member's own class, by its table.
const QList<std::pair<const char *, TAuxComponentFactory>> &memberClasses()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid. A new member of the catalogue needs its line here, or the count check of the first
    // test fails.
    static const QList<std::pair<const char *, TAuxComponentFactory>> classes {
        {"Paises", &CreateAuxiliary<TdcPaises>},
        {"CodigosPostales", &CreateAuxiliary<TdcCodigosPostales>},
        {"Idiomas", &CreateAuxiliary<TdcIdiomas>},
        {"Transportistas", &CreateAuxiliary<TdcTransportistas>},
        {"TransportistasTarifas", &CreateAuxiliary<TdcTransportistasTarifas>},
        {"Rutas", &CreateAuxiliary<TdcRutas>},
        {"Portes", &CreateAuxiliary<TdcPortes>},
        {"Zonas", &CreateAuxiliary<TdcZonas>},
        {"TiposIVA", &CreateAuxiliary<TdcTiposIVA>},
        {"TiposIRPF", &CreateAuxiliary<TdcTiposIRPF>},
        {"Tarifas", &CreateAuxiliary<TdcTarifas>},
        {"GruposContablesNegocio", &CreateAuxiliary<TdcGruposContablesNegocio>},
        {"GruposContablesProductos", &CreateAuxiliary<TdcGruposContablesProductos>},
        {"GruposContablesCtas", &CreateAuxiliary<TdcGruposContablesCtas>},
        {"UnidadesMedida", &CreateAuxiliary<TdcUnidadesMedida>},
        {"Monedas", &CreateAuxiliary<TdcMonedas>},
        {"MonedasFracciones", &CreateAuxiliary<TdcMonedasFracciones>},
        {"MonedasCotizaciones", &CreateAuxiliary<TdcMonedasCotizaciones>},
        {"TablasClasificacion", &CreateAuxiliary<TdcTablasClasificacion>},
        {"Centros", &CreateAuxiliary<TdcCentros>},
        {"PedidosPeriocidad", &CreateAuxiliary<TdcPedidosPeriocidad>},
        {"Empleados", &CreateAuxiliary<TdcEmpleados>},
        {"CentralesCompra", &CreateAuxiliary<TdcCentralesCompra>},
        {"PuntosOperacionales", &CreateAuxiliary<TdcPuntosOperacionales>},
        {"Actividades", &CreateAuxiliary<TdcActividades>},
        {"CodigosAnalisis", &CreateAuxiliary<TdcCodigosAnalisis>},
        {"IntraestatCodigosNC", &CreateAuxiliary<TdcIntraestatCodigosNC>},
        {"IntrastatModoTransporte", &CreateAuxiliary<TdcIntrastatModoTransporte>},
        {"IntrastatNaturalezaTransaccion", &CreateAuxiliary<TdcIntrastatNaturalezaTransaccion>},
        {"IntrastatPuerto", &CreateAuxiliary<TdcIntrastatPuerto>},
        {"Incoterms", &CreateAuxiliary<TdcIncoterms>},
        {"BancosBIC", &CreateAuxiliary<TdcBancosBIC>},
        {"Alergenos", &CreateAuxiliary<TdcAlergenos>},
        {"Palets", &CreateAuxiliary<TdcPalets>},
        {"ClasificacionFitosanitarios", &CreateAuxiliary<TdcClasificacionFitosanitarios>},
    };
    return classes;
}

// Runs the members against a real database. Tests plant and inspect rows through s_db and work the
// components through m_conn, which is also set as the session's connection while a test runs. Most
// tests end by deleting the rows they made, because the next ones compare whole tables.
class AuxiliaryTablesTest : public test::DataConnectionTest<AuxiliaryTablesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_auxiliaries")); }
    void SetUp() override
    {
        test::DataConnectionTest<AuxiliaryTablesTest>::SetUp();
        SessionConnection = m_conn.get();
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so the global does not go on pointing at this
        // test's connection.
        SessionConnection = nullptr;
        test::DataConnectionTest<AuxiliaryTablesTest>::TearDown();
    }
    // Gives the first field of each row as text. NULL becomes an empty string here, so a query
    // that has to tell the two apart uses coalesce. The SQL is run exactly as given.
    QStringList column(const QString &sql)
    {
        QStringList out;
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // The new component gets m_owner as its owner, which is why the tests use the plain pointer
    // and never delete it.
    template<class T> T *make()
    {
        return TfwDataComponent::Create<T>(m_owner.get(), QString(), m_conn.get(), SessionContext());
    }
};

TEST_F(AuxiliaryTablesTest, EveryMemberHasItsTableKeyAndScope)
{
    // With the lookup of each name below, equal sizes catch a table that is in the catalogue but
    // has no class in this list.
    ASSERT_EQ(memberClasses().size(), qsizetype(AuxiliaryTables().size()));
    for (const auto &[table, factory] : memberClasses()) {
        SCOPED_TRACE(table);
        const TAuxTable *def = AuxiliaryTable(QString::fromLatin1(table));
        // Stops the test on an unknown name, because def is dereferenced right after.
        ASSERT_NE(def, nullptr);
        TfwDataComponent *dc = factory(m_owner.get(), m_conn.get(), SessionContext());
        EXPECT_EQ(dc->TableName(), QString::fromLatin1(def->table));
        EXPECT_EQ(dc->PerCompany(), def->perCompany);
        EXPECT_EQ(dc->GetCaption(), QString::fromUtf8(def->caption));

        // The key in the catalogue: Empresa first for company tables.
        QStringList key;
        // Builds the expected key in lower case, as PostgreSQL folds unquoted names. A company
        // table whose key text is "A;B" gives empresa, a, b; a shared one gives a, b.
        if (def->perCompany)
            key << QStringLiteral("empresa");
        for (const QString &k : QString::fromLatin1(def->key).split(u';'))
            key << k.toLower();
        const QString lower = QString::fromLatin1(table).toLower();
        // Sorting by the position inside indkey gives the columns in the order of the key, which
        // can differ from their order in the table. The comparison therefore also fails when the
        // right columns form the key in another order.
        EXPECT_EQ(column(QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid"
                                        " JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = ANY(i.indkey)"
                                        " WHERE i.indisprimary AND c.relname = '%1'"
                                        " ORDER BY array_position(i.indkey::int2[], a.attnum)")
                             .arg(lower)),
            key);
        // Every declared column, and text columns under the Spanish collation.
        const QStringList columns
            = column(QStringLiteral("SELECT lower(column_name) FROM information_schema.columns WHERE table_name = '%1'")
                         .arg(lower));
        // A column has to exist on both sides: in the database table and as a field of the
        // component's data set.
        for (const TAuxColumn &c : def->columns) {
            EXPECT_TRUE(columns.contains(QString::fromLatin1(c.name).toLower())) << c.name;
            EXPECT_NE(dc->DataSet()->FindField(QString::fromLatin1(c.name)), nullptr) << c.name;
        }
        // Counts the text columns with another collation and expects none. IS DISTINCT FROM also
        // counts a column whose collation is NULL, which a plain <> would pass over.
        EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_name = '%1'"
                                        " AND data_type = 'character varying' AND collation_name IS DISTINCT FROM "
                                        "'es_ci'")
                             .arg(lower)),
            QStringList {QStringLiteral("0")});
        // The Empresa field has to be there for company tables and be absent for shared ones;
        // either mismatch fails.
        EXPECT_EQ(dc->DataSet()->FindField(QStringLiteral("Empresa")) != nullptr, def->perCompany);
    }
}

TEST_F(AuxiliaryTablesTest, CompanyTablesAreScopedAndSharedTablesAreNot)
{
    for (const auto &[table, factory] : memberClasses()) {
        SCOPED_TRACE(table);
        const TAuxTable *def = AuxiliaryTable(QString::fromLatin1(table));
        // One row of company 1, keyed by values of the key columns' types.
        QStringList names;
        QStringList values;
        if (def->perCompany) {
            names << QStringLiteral("Empresa");
            values << QStringLiteral("1");
        }
        for (const QString &k : QString::fromLatin1(def->key).split(u';')) {
            // The key is only a list of names, so the column's definition is looked up to choose a
            // literal of the right type.
            const auto c = std::find_if(def->columns.begin(), def->columns.end(),
                [&](const TAuxColumn &col) { return k == QLatin1String(col.name); });
            ASSERT_NE(c, def->columns.end()) << k.toStdString();
            names << k;
            switch (c->type) {
            case TAuxFieldType::DateTime:
                values << QStringLiteral("'2024-01-01'");
                break;
            case TAuxFieldType::Text:
                values << QStringLiteral("'K1'");
                break;
            default:
                values << QStringLiteral("1");
            }
        }
        s_db->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        // Only the key columns are filled, so the other columns have to accept a row without them.
        // A company table with a single text key column C gets (Empresa, C) VALUES (1,'K1').
        s_db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(QString::fromLatin1(table), names.join(u','), values.join(u',')));
        TfwDataComponent *dc = factory(m_owner.get(), m_conn.get(), TfwContext {.Company = 1});
        EXPECT_TRUE(dc->SelectAll());
        EXPECT_EQ(dc->DataSet()->RecordCount(), 1);
        // Both selections are made with the same component: after the change of context, selecting
        // again has to drop the rows of company 1 rather than keep what was loaded.
        dc->SetContext(TfwContext {.Company = 2});
        dc->SelectAll();
        // The one row belongs to company 1, so a company table shows none to company 2, while a
        // shared table still shows its row.
        EXPECT_EQ(dc->DataSet()->RecordCount(), def->perCompany ? 0 : 1);
        s_db->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
    }
    // A global that outlives the test: later tests insert their rows for company 1 and pass
    // CurrentCompany to their lists.
    CurrentCompany = 1;
}

TEST_F(AuxiliaryTablesTest, FieldRules)
{
    // BIC codes are stored upper case.
    auto *bic = make<TdcBancosBIC>();
    bic->OpenAndAppend();
    bic->DataSet()->FieldByName(QStringLiteral("CodigoBIC"))->setAsString(QStringLiteral("caixesbbxxx"));
    bic->DataSet()->FieldByName(QStringLiteral("CodigoEntidadEs"))->setAsString(QStringLiteral("2100"));
    bic->Post();
    // The value is read back from the table and compared in Qt, where letter case counts, so the
    // database's own collation cannot hide a code stored in lower case.
    EXPECT_EQ(column(QStringLiteral("SELECT CodigoBIC FROM BancosBIC")), QStringList {QStringLiteral("CAIXESBBXXX")});

    // Blanks of a carrier's province and country are stored as NULL.
    auto *carriers = make<TdcTransportistas>();
    carriers->OpenAndAppend();
    carriers->DataSet()->FieldByName(QStringLiteral("Codigo"))->setAsString(QStringLiteral("SEUR"));
    carriers->DataSet()->FieldByName(QStringLiteral("Estado"))->setAsString(QStringLiteral("   "));
    carriers->DataSet()->FieldByName(QStringLiteral("Pais"))->setAsString(QString());
    carriers->DataSet()->FieldByName(QStringLiteral("Poblacion"))->setAsString(QStringLiteral("  "));
    carriers->Post();
    // Both a run of spaces and an empty text have to end up as NULL. Each coalesce is needed
    // because joining anything to NULL with || gives NULL.
    EXPECT_EQ(
        column(QStringLiteral("SELECT coalesce(Estado, '<null>') || coalesce(Pais, '<null>') FROM Transportistas")),
        QStringList {QStringLiteral("<null><null>")});

    // Code columns refuse "%" and "|" on input; other columns take them.
    for (const auto &[table, factory] : memberClasses()) {
        TfwDataComponent *dc = factory(m_owner.get(), m_conn.get(), SessionContext());
        // Goes through every column of every member, so the rule is held both ways: a column
        // flagged acCode refuses the two characters, and one without the flag has to take them.
        for (const TAuxColumn &c : AuxiliaryTable(QString::fromLatin1(table))->columns) {
            const dataset::Field *f = dc->DataSet()->FieldByName(QString::fromLatin1(c.name));
            const bool code = (c.flags & acCode) != 0;
            EXPECT_EQ(f->IsValidChar(u'%'), !code) << table << "." << c.name;
            EXPECT_EQ(f->IsValidChar(u'|'), !code) << table << "." << c.name;
        }
    }
    // Required columns refuse a row without them.
    auto *routes = make<TdcRutas>();
    // Nothing is filled in, so Post has to refuse the row. The data set is still inserting after
    // the exception, and Cancel takes it out of that state.
    routes->OpenAndAppend();
    EXPECT_THROW(routes->Post(), dataset::DatabaseError);
    routes->Cancel();
}

TEST_F(AuxiliaryTablesTest, ClassificationListShowsOnlyItsTable)
{
    // Codes B and A go in out of order, beside another table number, another kind of table and
    // another company, so the expected A, B shows both the filtering and the sorting.
    s_db->exec(QStringLiteral("INSERT INTO TablasClasificacion (Empresa, Tabla, Codigo, Descripcion) VALUES"
                              " (1, 'PR02', 'B', 'Segunda'), (1, 'PR02', 'A', 'Primera'), (1, 'PR01', 'C', 'Otra'),"
                              " (1, 'CL01', 'D', 'Cliente'), (2, 'PR02', 'E', 'Otra empresa')"));
    // The calls have an order: the company first, then PrepareList, then OpenList, which reads the
    // rows.
    TluCTC_Producto2 list(m_owner.get());
    list.SetCompany(CurrentCompany);
    list.PrepareList();
    ASSERT_TRUE(list.OpenList());
    EXPECT_EQ(test::ColumnValues(list.GetListDataSet(), QStringLiteral("Codigo")),
        (QStringList {QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(list.EditModule(), QStringLiteral("TkvGN020"));
    EXPECT_EQ(list.KeyField(), QStringLiteral("Codigo"));
    EXPECT_EQ(list.ListField(), QStringLiteral("Codigo;Descripcion"));
    TluCTC_Cliente1 customers(m_owner.get());
    customers.SetCompany(CurrentCompany);
    customers.PrepareList();
    customers.OpenList();
    EXPECT_EQ(
        test::ColumnValues(customers.GetListDataSet(), QStringLiteral("Codigo")), QStringList {QStringLiteral("D")});
    EXPECT_EQ(customers.EditModule(), QStringLiteral("TkvGN017"));
    // The base list shows nothing.
    TluTablasClasificacion base(m_owner.get());
    base.SetCompany(CurrentCompany);
    base.PrepareList();
    // OpenList answers false here although the table has rows for this company: the base class
    // names no classification of its own.
    EXPECT_FALSE(base.OpenList());
    s_db->exec(QStringLiteral("DELETE FROM TablasClasificacion"));
}

TEST_F(AuxiliaryTablesTest, ListsShareTheReadConnection)
{
    s_db->exec(QStringLiteral("INSERT INTO Rutas (Empresa, Codigo, Descripcion) VALUES (1, 'R2', 'Norte'),"
                              " (1, 'R1', 'Sur'), (2, 'R9', 'Otra')"));
    s_db->exec(QStringLiteral("INSERT INTO Paises (Codigo, Descripcion) VALUES ('ES', 'España'), ('AD', 'Andorra')"));
    {
        // The inner block ends the lists before the cleanup below deletes their rows.
        TluRutas routes(m_owner.get());
        TluPaises countries(m_owner.get());
        TluClasificacionFitosanitarios phyto(m_owner.get());
        routes.SetCompany(CurrentCompany);
        routes.PrepareList();
        countries.SetCompany(CurrentCompany);
        countries.PrepareList();
        phyto.SetCompany(CurrentCompany);
        phyto.PrepareList();
        // Two lists of different classes share the thread's read connection, and it is not the
        // session's. Opening such a list therefore doesn't run on the connection the components of
        // the session work with.
        EXPECT_EQ(routes.Component()->Connection(), TfwLookUpList::ThreadReadConnection());
        EXPECT_EQ(countries.Component()->Connection(), routes.Component()->Connection());
        EXPECT_NE(routes.Component()->Connection(), m_conn.get());
        // Some lists read on the session's connection.
        EXPECT_EQ(phyto.Component()->Connection(), m_conn.get());
        EXPECT_EQ(phyto.DropDownRows(), 20);
        EXPECT_EQ(routes.DropDownRows(), 9);

        ASSERT_TRUE(routes.OpenList());
        EXPECT_EQ(test::ColumnValues(routes.GetListDataSet(), QStringLiteral("Codigo")),
            (QStringList {QStringLiteral("R1"), QStringLiteral("R2")}));
        EXPECT_EQ(routes.EditModule(), QStringLiteral("TkvGN034"));
        // The popup gives a list the open company at each drop-down.
        CurrentCompany = 2;
        // The list does not follow the global by itself: it is told the company, and the rows
        // change at the next OpenList. The routes go from R1 and R2 to R9, while the countries, a
        // shared table, stay the same.
        routes.SetCompany(CurrentCompany);
        routes.OpenList();
        countries.SetCompany(CurrentCompany);
        countries.OpenList();
        EXPECT_EQ(
            test::ColumnValues(routes.GetListDataSet(), QStringLiteral("Codigo")), QStringList {QStringLiteral("R9")});
        EXPECT_EQ(test::ColumnValues(countries.GetListDataSet(), QStringLiteral("Codigo")),
            (QStringList {QStringLiteral("AD"), QStringLiteral("ES")}));
        CurrentCompany = 1;
        // Rows added meanwhile appear at the next drop-down.
        s_db->exec(QStringLiteral("INSERT INTO Rutas (Empresa, Codigo) VALUES (1, 'R0')"));
        routes.SetCompany(CurrentCompany);
        routes.OpenList();
        // R0, R1 and R2 of company 1; R9 belongs to company 2 and is left out.
        EXPECT_EQ(test::ColumnValues(routes.GetListDataSet(), QStringLiteral("Codigo")).size(), 3);
    }
    s_db->exec(QStringLiteral("DELETE FROM Rutas; DELETE FROM Paises"));
}

TEST_F(AuxiliaryTablesTest, TariffListAddsTheReservedRowsOnceAndNeverWritesThem)
{
    const QStringList reserved {QStringLiteral("TARIFACOMPRA"), QStringLiteral("COSTENETO")};
    TluTarifas list(m_owner.get());
    list.SetCompany(1);
    list.PrepareList();
    // The table has no rows yet, and the list still opens, with the two reserved rows alone.
    ASSERT_TRUE(list.OpenList());
    EXPECT_EQ(test::ColumnValues(list.GetListDataSet(), QStringLiteral("Codigo")), reserved);
    EXPECT_EQ(test::ColumnValues(list.GetListDataSet(), QStringLiteral("Descripcion")),
        (QStringList {
            QStringLiteral("Tarifa de Compra del producto sin Dtos."), QStringLiteral("Coste Neto del Producto")}));

    s_db->exec(QStringLiteral("INSERT INTO Tarifas (Empresa, Codigo, Descripcion) VALUES (1, 'PVP', 'Venta'),"
                              " (2, 'MAYOR', 'Otra empresa')"));
    // Opened twice to show that the reserved rows do not pile up: each time there is PVP, the one
    // stored tariff of company 1, followed by the same two rows. They come last, out of
    // alphabetical order, since COSTENETO would sort before PVP.
    for (int i = 0; i < 2; ++i) {
        list.OpenList();
        EXPECT_EQ(test::ColumnValues(list.GetListDataSet(), QStringLiteral("Codigo")),
            QStringList {QStringLiteral("PVP")} + reserved);
    }
    EXPECT_EQ(list.GetListDataSet()->FieldByName(QStringLiteral("Codigo"))->DisplayWidth(), 15);
    EXPECT_EQ(list.GetListDataSet()->FieldByName(QStringLiteral("Descripcion"))->DisplayWidth(), 35);
    // Read from the table itself, where only the two inserted tariffs may be found. A reserved row
    // here would mean the list had posted what it only shows.
    EXPECT_EQ(column(QStringLiteral("SELECT Codigo FROM Tarifas ORDER BY Codigo")),
        (QStringList {QStringLiteral("MAYOR"), QStringLiteral("PVP")}));
    s_db->exec(QStringLiteral("DELETE FROM Tarifas"));
}

TEST_F(AuxiliaryTablesTest, NewTaxTypesAndAccountGroups)
{
    auto *vat = make<TdcTiposIVA>();
    // The values checked below are filled in by appending alone; nothing is typed. Cancel then
    // drops the row, so these two tax tables need no cleanup.
    vat->OpenAndAppend();
    const dataset::DataSet *v = vat->DataSet();
    EXPECT_EQ(v->FieldByName(QStringLiteral("CtaSoportado"))->AsString(), QStringLiteral("47200001"));
    EXPECT_EQ(v->FieldByName(QStringLiteral("CtaRepercutido"))->AsString(), QStringLiteral("47700001"));
    EXPECT_EQ(v->FieldByName(QStringLiteral("RetencionIRPF"))->AsInteger(), 1);
    EXPECT_TRUE(v->FieldByName(QStringLiteral("CtaSoportadoRE"))->IsNull());
    EXPECT_EQ(v->FieldByName(QStringLiteral("IVA"))->DisplayFormat(), QStringLiteral("#0.0#;; "));
    vat->Cancel();

    auto *irpf = make<TdcTiposIRPF>();
    irpf->OpenAndAppend();
    const dataset::DataSet *w = irpf->DataSet();
    EXPECT_EQ(w->FieldByName(QStringLiteral("PorcIRPF"))->AsFloat(), 0.0);
    EXPECT_EQ(w->FieldByName(QStringLiteral("CalculoIRPF"))->AsInteger(), 0);
    // The field stores the number 0 and shows the name that belongs to it: AsInteger gives the
    // first and Text the second.
    EXPECT_EQ(w->FieldByName(QStringLiteral("CalculoIRPF"))->Text(), QStringLiteral("Base Imponible"));
    EXPECT_EQ(w->FieldByName(QStringLiteral("CtaVentas"))->AsString(), QStringLiteral("47300002"));
    EXPECT_EQ(w->FieldByName(QStringLiteral("CtaCompras"))->AsString(), QStringLiteral("47510002"));
    irpf->Cancel();
    EXPECT_EQ(IrpfGroupNames().size(), 8);
    // The position counts from zero, so this is the seventh of the eight names. Its accented
    // letter also checks that the text keeps its encoding.
    EXPECT_EQ(IrpfGroupNames().at(6), QStringLiteral("Intereses de préstamos no bancarios"));

    // Without the window the short texts are stored as typed...
    auto *accounts = make<TdcGruposContablesCtas>();
    accounts->OpenAndAppend();
    const QStringList fields {QStringLiteral("CtaVentas"), QStringLiteral("CtaCompras"), QStringLiteral("CtaCostes"),
        QStringLiteral("CtaExistencias")};
    QStringList typed;
    for (const QString &f : fields)
        typed << accounts->DataSet()->FieldByName(f)->AsString();
    EXPECT_EQ(typed,
        (QStringList {QStringLiteral("7.1"), QStringLiteral("6.1"), QStringLiteral("602.1"), QStringLiteral("325.1")}));
    accounts->Cancel();
    // ...and a window that expands account codes on these columns expands them.
    for (const QString &f : fields)
        accounts->DataSet()->FieldByName(f)->OnSetText
            = [](dataset::Field &field, const QString &text) { field.setAsString(ExpandAccountCode(text, 8)); };
    // The handlers have to be in place before this call, because appending sends the starting
    // texts through them. ExpandAccountCode puts zeros in place of the dot until the code has 8
    // digits: "7.1" becomes 7, six zeros and 1, and "602.1" becomes 602, four zeros and 1.
    accounts->OpenAndAppend();
    typed.clear();
    for (const QString &f : fields)
        typed << accounts->DataSet()->FieldByName(f)->AsString();
    EXPECT_EQ(typed,
        (QStringList {QStringLiteral("70000001"), QStringLiteral("60000001"), QStringLiteral("60200001"),
            QStringLiteral("32500001")}));
    accounts->Post();
    // Confirms that the expanded code, not the short text, is what reaches the table.
    EXPECT_EQ(
        column(QStringLiteral("SELECT CtaVentas FROM GruposContablesCtas")), QStringList {QStringLiteral("70000001")});
    s_db->exec(QStringLiteral("DELETE FROM GruposContablesCtas"));
}

TEST_F(AuxiliaryTablesTest, CentreNeedsASeriesAToZ)
{
    auto *centres = make<TdcCentros>();
    dataset::DataSet *d = centres->DataSet();
    struct Case {
        QVariant series;
        bool accepted;
    };
    // The series is the number of a letter, 1 for A to 26 for Z. The cases take both ends of the
    // range, the values just outside it, a negative one and no value at all.
    const Case cases[] = {{QVariant(), false}, {0, false}, {27, false}, {-1, false}, {1, true}, {26, true}};
    int n = 0;
    for (const Case &c : cases) {
        centres->OpenAndAppend();
        // Every attempt gets a code of its own, C1 to C6, so a refusal cannot come from a
        // duplicate key.
        d->FieldByName(QStringLiteral("Codigo"))->setAsString(QStringLiteral("C%1").arg(++n));
        d->FieldByName(QStringLiteral("Serie"))->setValue(c.series);
        if (c.accepted) {
            EXPECT_NO_THROW(centres->Post()) << c.series.toString().toStdString();
        } else {
            EXPECT_THROW(centres->Post(), dataset::DatabaseError) << c.series.toString().toStdString();
            // Leaves the refused row behind, so that the next pass starts a new one.
            centres->Cancel();
        }
    }
    EXPECT_EQ(column(QStringLiteral("SELECT Serie FROM Centros ORDER BY Serie")),
        (QStringList {QStringLiteral("1"), QStringLiteral("26")}));
    // The data set is still on the last row posted, the one with series 26, so the displayed text
    // is the letter Z while the table holds the number.
    EXPECT_EQ(d->FieldByName(QStringLiteral("Serie"))->Text(), QStringLiteral("Z"));
    s_db->exec(QStringLiteral("DELETE FROM Centros"));
}

// Lists of this unit are attached by class; a list of another area by name.
TEST_F(AuxiliaryTablesTest, LookupsOfTheColumns)
{
    auto *centres = make<TdcCentros>();
    const TfwFieldAnnex *warehouse = FieldAnnexOf(centres->DataSet()->FieldByName(QStringLiteral("Almacen")));
    // A list from another area leaves the class pointer null and is given by its name as text.
    // Code that opens a lookup has to handle both forms.
    EXPECT_EQ(warehouse->LookupListClass, nullptr);
    EXPECT_EQ(warehouse->LookupListClassName, QStringLiteral("TluAlmacenes"));
    const TfwFieldAnnex *tariff = FieldAnnexOf(centres->DataSet()->FieldByName(QStringLiteral("CambioTarifaNombre")));
    // The class is compared by the address of its meta-object, which is unique to each class.
    EXPECT_EQ(tariff->LookupListClass, &TluTarifas::staticMetaObject);
    EXPECT_TRUE(tariff->EmptyMeansNull);
    const TfwFieldAnnex *centre = FieldAnnexOf(centres->DataSet()->FieldByName(QStringLiteral("CentroContable")));
    EXPECT_EQ(centre->EditModule, QStringLiteral("TkvLDG582"));
    auto *carriers = make<TdcTransportistas>();
    EXPECT_EQ(FieldAnnexOf(carriers->DataSet()->FieldByName(QStringLiteral("Pais")))->LookupListClass,
        &TluPaises::staticMetaObject);
    // The code of a carrier can be typed only while its row is being inserted, not changed
    // afterwards.
    EXPECT_EQ(FieldAnnexOf(carriers->DataSet()->FieldByName(QStringLiteral("Codigo")))->EditRestriction,
        TfwEditRestriction::WhileInserting);
}

TEST_F(AuxiliaryTablesTest, ExchangeRateAtADate)
{
    s_db->exec(QStringLiteral("INSERT INTO MonedasCotizaciones (Moneda, Fecha, Cotizacion) VALUES"
                              " ('USD', '2024-01-01', 1.10), ('USD', '2024-03-01', 1.08),"
                              " ('GBP', '2024-02-01', 0.85)"));
    TspGetCotizacionMoneda rate(m_owner.get(), m_conn.get());
    struct Case {
        const char *currency;
        QDate date;
        double expected;
    };
    // The rate is the one with the latest date not after the day asked for: for USD, 15 February
    // falls between the two rates and takes the 1.10 of 1 January. The currency matches whatever
    // its letter case, and a currency with no rate by that day, or none at all, gives 0.
    const Case cases[] = {
        {"USD", QDate(2024, 2, 15), 1.10},
        {"USD", QDate(2024, 3, 1), 1.08}, // a rate from that very day
        {"usd", QDate(2024, 12, 31), 1.08},
        {"GBP", QDate(2024, 1, 15), 0}, // never the previous call's rate
        {"USD", QDate(2023, 12, 31), 0},
        {"GBP", QDate(2024, 2, 1), 0.85},
        {"JPY", QDate(2024, 2, 1), 0},
    };
    for (const Case &c : cases) {
        // One object serves all the cases, so the order matters: GBP in January follows a call
        // that found 1.08, and its 0 shows that the result is reset each time.
        rate.Moneda = QString::fromLatin1(c.currency);
        rate.Fecha = c.date.startOfDay();
        // Finding no rate is not a failure: Execute answers true in those cases too, and the
        // caller tells them apart only by the 0 in Cotizacion.
        EXPECT_TRUE(rate.Execute());
        EXPECT_DOUBLE_EQ(rate.Cotizacion, c.expected) << c.currency << " " << c.date.toString().toStdString();
    }
    // Without a connection it reads on one of its own.
    TspGetCotizacionMoneda own(m_owner.get());
    own.Moneda = QStringLiteral("USD");
    own.Fecha = QDate(2024, 2, 15).startOfDay();
    own.Execute();
    // The date and rate are those of the first case, so the answer must not depend on which
    // connection is used.
    EXPECT_DOUBLE_EQ(own.Cotizacion, 1.10);
    s_db->exec(QStringLiteral("DELETE FROM MonedasCotizaciones"));
}

} // namespace
} // namespace talvo
