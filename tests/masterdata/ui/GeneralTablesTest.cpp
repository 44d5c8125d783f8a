// The general-table windows on a database: every member made by class name
// with its caption, columns, connection and load order, and what single
// members add (payment-method refusals, account codes, classification keys,
// EAN confirmation, the counters' audit, the centre picker, the units
// window outliving its caller).
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "framework/data/fwAudit.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/ui/kvGN041.h"
#include "masterdata/ui/kvGeneralTableAdditions.h"
#include "masterdata/ui/kvGeneralTables.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"

namespace talvo {
namespace {

// Supplies what the window tests share: the family is registered and one database is opened once
// for the suite, before its first test. Rows written by one test are therefore still there for the
// next, which is why tests that store or count rows begin by deleting from the tables they use.
// Without that, results would depend on the order in which the tests run.
class GeneralTablesTest : public test::MasterDataWindowTest<GeneralTablesTest> {
protected:
    static void SetUpTestSuite()
    {
        // Windows are made from their class names, so the names have to be registered before the
        // first open.
        RegisterGeneralTableWindows();
        OpenDatabase(QStringLiteral("md_general_tables"));
    }
    // Most callers work through the family's base type, the default here; the centre picker names
    // its own type to reach Search and AcceptRow. The call is qualified because this method hides
    // the inherited one of the same name, and an unqualified call would recurse.
    template<class T = TkvGeneralTable> T *open(const QString &className)
    {
        return MasterDataWindowTest::open<T>(className);
    }
};

// One expected row per window of the family. The window field holds the code without the Tkv
// prefix, so GN001 stands for the class TkvGN001 and also for the module code that its access rule
// is checked against.
struct MemberCase {
    const char *window;
    // Read as UTF-8, unlike the other texts, because captions carry accents.
    const char *caption;
    const char *table;
    // Compared as a whole string, so a closing semicolon counts: "Codigo;Descripcion" and
    // "Codigo;Descripcion;" are different values. An empty text means that the window declares no
    // default columns.
    const char *columns;
    // The text expected after "Order By " at the very end of the load statement.
    const char *order;
    // True when the window works on the connection of the session, false when it has one of its
    // own.
    bool shared;
};

// The family as users know it: caption, table, default columns, load order, connection.
const MemberCase kMembers[] = {
    {"GN001", "Paises", "Paises", "Codigo;Descripcion;CodigoFiscal;", "Codigo", false},
    {"GN002", "Transportistas", "Transportistas", "Codigo;Descripcion;Telefono1;Telefono2;Responsable", "Codigo",
        false},
    {"GN003", "Unidades Medida", "UnidadesMedida", "Codigo;Descripcion", "Codigo", false},
    {"GN004", "Tipos Tarifas", "Tarifas", "Codigo;Descripcion", "Codigo", false},
    {"GN005", "Formas de Pago", "FormasPago",
        "Codigo;Descripcion;NumeroPlazos;PrimerPlazo;RestoPlazos;TipoEfecto;Financiacion;DescuentaAbonos;", "Codigo",
        true},
    {"GN007", "Tipos de Efecto", "TiposEfecto", "Codigo;Descripcion;TipoeFactura;", "Codigo", false},
    {"GN008", "Grupos Contables Negocio", "GruposContablesNegocio", "Codigo;Descripcion", "Codigo", false},
    {"GN009", "Tipos IVA", "TiposIVA",
        "Nombre;IVA;RE;CtaSoportado;CtaRepercutido;CtaSoportadoRE;CtaRepercutidoRE;RetencionIRPF;", "Nombre", false},
    {"GN010", "Tabla Configuración Cuentas Contables", "GruposContablesCtas",
        "GrupoContableProducto;GrupoContableNegocio;CtaVentas;CtaCompras",
        "GrupoContableProducto, GrupoContableNegocio", false},
    {"GN012", "Tabla de Monedas", "Monedas", "Codigo;Descripcion;Simbolo;DecimalesImportes", "Codigo", false},
    {"GN016", "Zonas", "Zonas", "Codigo;Descripcion", "Codigo", false},
    {"GN017", "Clave Clientes 1", "TablasClasificacion", "Codigo;Descripcion", "Codigo", false},
    {"GN018", "Clave Clientes 2", "TablasClasificacion", "Codigo;Descripcion", "Codigo", false},
    {"GN019", "Clave Productos 1", "TablasClasificacion", "Codigo;Descripcion", "Codigo", false},
    {"GN020", "Clave Productos 2", "TablasClasificacion", "Codigo;Descripcion", "Codigo", false},
    {"GN021", "Clave Proveedores 1", "TablasClasificacion", "Codigo;Descripcion", "Codigo", false},
    {"GN022", "Clave Proveedores 2", "TablasClasificacion", "Codigo;Descripcion", "Codigo", false},
    {"GN026", "Centrales Compra", "CentralesCompra", "Codigo;Descripcion;EAN", "Codigo", false},
    {"GN027", "Puntos Operacionales (EDI)", "PuntosOperacionales", "Codigo;Descripcion;EAN", "Codigo", false},
    {"GN028", "Idiomas", "Idiomas", "Codigo;Descripcion", "Codigo", false},
    {"GN030", "Grupos Contables Productos", "GruposContablesProductos", "Codigo;Descripcion", "Codigo", false},
    {"GN031", "Contadores", "Contadores", "Codigo;Serie;FechaInicio;UltimoUsado;FechaUltUsado;Activo;",
        "Codigo, Serie, FechaInicio", false},
    {"GN032", "Centros", "Centros", "Codigo;Descripcion;Almacen;Serie;CentroContable", "Codigo", false},
    {"GN033", "Periocidad Pedidos", "PedidosPeriocidad", "Codigo;Descripcion", "Codigo", false},
    {"GN034", "Rutas", "Rutas", "Codigo;Descripcion", "Codigo", false},
    {"GN035", "Empleados", "Empleados", "Codigo;Nombre", "Codigo", false},
    {"GN036", "Actividades", "Actividades", "Codigo;Descripcion", "Codigo", false},
    {"GN037", "Portes", "Portes", "Codigo;Descripcion", "Codigo", false},
    {"GN038", "Códigos Análisis", "CodigosAnalisis", "Codigo", "Codigo", false},
    {"GN039", "Codigos Postales", "CodigosPostales", "Pais;Codigo;Poblacion;Estado", "Pais, Codigo", false},
    {"GN040", "Descuentos por Categorias", "CategoriasDtos", "CategoriaCliente;CategoriaProducto;Dto1;Dto2",
        "CategoriaCliente, CategoriaProducto", false},
    {"GN042", "Codigos NC Intrastat", "IntraestatCodigosNC", "Codigo;Descripcion", "Codigo", false},
    {"GN043", "Tabla Incoterms", "Incoterms", "Codigo;Descripcion;DescripcionIngles", "Codigo", false},
    {"GN044", "Tabla Bancos (BIC)", "BancosBIC", "CodigoBIC;CodigoEntidadEs;Nombre", "CodigoBIC", false},
    {"GN045", "Tabla Centros Administrativos (e-Factura)", "CentrosAdministrativos", "", "Codigo", false},
    {"GN046", "Tabla Texto Emails", "TextoEmails", "Idioma;Asunto;Cuerpo;", "Idioma", true},
    {"GN047", "Tabla Alergenos", "Alergenos", "Nombre;Descripcion", "Nombre", false},
    {"GN048", "Modos Transporte Intrastat", "IntrastatModoTransporte", "Codigo;Descripcion", "Codigo", false},
    {"GN049", "Naturaleza Transacción Intrastat", "IntrastatNaturalezaTransaccion", "Codigo;Descripcion", "Codigo",
        false},
    {"GN050", "Puertos Intrastat", "IntrastatPuerto", "Codigo;Descripcion", "Codigo", false},
    {"GN051", "Tabla Palets", "Palets", "Codigo;Descripcion;CodigoBarras", "Codigo", false},
    {"GN052", "Tabla Clasificación Fitosanitarios", "ClasificacionFitosanitarios", "Codigo;Descripcion", "Codigo",
        false},
    {"GN053", "Tipos IRPF", "TiposIRPF", "Codigo;Descripcion;PorcIRPF;Grupo;CalculoIRPF;CtaVentas;CtaCompras;",
        "Codigo", true},
};

// Opens the members one after another and compares each with its row in kMembers. A new member
// needs a row there as well, since the count at the end has to agree with the registered family.
TEST_F(GeneralTablesTest, EveryMemberOpensByClassNameAsTheFamilyLists)
{
    for (const MemberCase &c : kMembers) {
        const QString className = QStringLiteral("Tkv") + QString::fromLatin1(c.window);
        SCOPED_TRACE(className.toStdString());
        // Deny by default: each opens under its own catalogue code.
        const std::optional<TfwModuleAccessRule> rule = ModuleAccessRule(className);
        // An assertion rather than an expectation, because the optional is dereferenced right
        // after it.
        ASSERT_TRUE(rule.has_value());
        EXPECT_EQ(rule->access, TfwModuleAccess::Catalogue);
        EXPECT_EQ(ModuleCodeOf(className), QString::fromLatin1(c.window));

        // A guarded pointer turns null if the window is destroyed, so the next check covers a
        // window that closed itself while opening as well as one that was never made.
        QPointer<TkvGeneralTable> w = open(className);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->ClassName(), className);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w->GetDefaultColumns(), QString::fromLatin1(c.columns));
        EXPECT_EQ(w->Component()->TableName(), QString::fromLatin1(c.table));
        // Sharing and owning must be opposites: a window on the session's connection must not own
        // it, and a window with another connection must own that one.
        EXPECT_EQ(w->Connection() == m_conn.get(), c.shared);
        EXPECT_EQ(w->OwnsConnection(), !c.shared);
        ASSERT_TRUE(w->Component()->Active());
        const QString sql = w->Component()->Query()->SQL().Text();
        // Matching the end of the statement proves both that the order is complete and that
        // nothing follows it. For GN039 the SQL has to finish with "Order By Pais, Codigo"; a
        // statement ordered by Codigo alone would not match.
        EXPECT_TRUE(sql.endsWith(QStringLiteral("Order By ") + QString::fromLatin1(c.order))) << sql.toStdString();
        EXPECT_EQ(w->GetGridDataSet(), w->Component()->DataSet());
        w->Free();
        test::settle();
    }
    // The loop finds listed members that are not registered; this finds registered members that
    // are not listed.
    EXPECT_EQ(GeneralTableMembers().size(), std::size(kMembers));
}

// GN040 has no main data set, so code that takes a window's data from MainDataSet must cope with
// null here. The grid is fed from the component's data set instead.
TEST_F(GeneralTablesTest, CategoryDiscountsFeedTheGridWithoutAMainDataSet)
{
    QPointer<TkvGeneralTable> w = open(QStringLiteral("TkvGN040"));
    EXPECT_EQ(w->MainDataSet(), nullptr);
    EXPECT_EQ(w->GetGridDataSet(), w->Component()->DataSet());
    w->Free();
}

// GN045 has an empty default column list, and with no stored layout either, the grid falls back to
// the visible fields of its data set.
TEST_F(GeneralTablesTest, AccountCentresWithoutAStoredLayoutShowEveryField)
{
    QPointer<TkvGeneralTable> w = open(QStringLiteral("TkvGN045"));
    // The expected number is counted from the fields instead of written down, so adding a field to
    // the table does not break the check.
    int visible = 0;
    for (dataset::Field *f : w->Component()->DataSet()->Fields())
        visible += f->Visible() ? 1 : 0;
    EXPECT_EQ(w->Grid()->ColumnCount(), visible);
    // Keeps the comparison above from passing on an empty grid with no visible fields.
    EXPECT_GT(visible, 1);
    w->Free();
}

// An account and a number of instalments exclude each other, and one of the two is required. Post
// enforces this by throwing EStop with the text for the user, and a refused row never reaches the
// table.
TEST_F(GeneralTablesTest, PaymentMethodsRefuseInstalmentsWithAnAccountAndNeither)
{
    s_db->exec(QStringLiteral("DELETE FROM FormasPago"));
    QPointer<TkvGeneralTable> w = open(QStringLiteral("TkvGN005"));
    auto *dc = w->ComponentAs<TdcFormasPago>();
    ASSERT_NE(dc, nullptr);
    const QString both = QStringLiteral("Si rellena \"Contrapartida Asiento\" el campo \"Número Plazos\" debe ser 0");
    const QString neither = QStringLiteral("Si desea que \"Número Plazos\" sea 0, debe rellenar el campo "
                                           "\"Contrapartida Asiento\" para generar el asiento de liquidación del "
                                           "cobro/pago");
    // An account of blanks counts as no account, and a negative number of instalments as none, so
    // the third case gets the same refusal as the second. An empty refusal means that the row must
    // be accepted.
    const struct {
        const char *account;
        int instalments;
        QString refusal;
    } cases[] = {
        {"57200001", 2, both},
        {"", 0, neither},
        {"   ", -1, neither},
        {"57200001", 0, QString()},
        {"", 3, QString()},
    };
    int n = 0;
    for (const auto &c : cases) {
        // The trace shows the number before it is increased, so trace 0 belongs to code FP1 and
        // trace 3 to FP4.
        SCOPED_TRACE(n);
        dc->Append();
        dc->Codigo->setAsString(QStringLiteral("FP%1").arg(++n));
        dc->Contrapartida->setAsString(QString::fromLatin1(c.account));
        dc->NumeroPlazos->setAsInteger(c.instalments);
        // Stays empty when Post succeeds, which lets a single comparison cover both refused and
        // accepted rows.
        QString refused;
        try {
            dc->Post();
        } catch (const EStop &e) {
            refused = e.message();
        }
        EXPECT_EQ(refused, c.refusal);
        // After a refusal the new row is still being edited; it is dropped here so that the next
        // Append starts clean.
        if (!refused.isEmpty())
            dc->Cancel();
    }
    // Cases one to three were refused, so of FP1 to FP5 just the last two are in the table.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo FROM FormasPago ORDER BY Codigo")),
        (QStringList {QStringLiteral("FP4"), QStringLiteral("FP5")}));
    // The list keeps this order, and each code is padded to four characters before the dash, as in
    // "2   - " and "14E - ". The padding is part of the value that gets stored, so changing it
    // would no longer match saved rows.
    EXPECT_EQ(FieldAnnexOf(dc->EquivalenciaEDI)->GetEnumItems(),
        (QStringList {QStringLiteral("42  - Pago a Cuenta Bancaria"), QStringLiteral("2   - Pago a Cuenta Bancaria"),
            QStringLiteral("14E - Pago Mediante Giro Bancario"), QStringLiteral("10  - En Efectivo"),
            QStringLiteral("20  - Cheque"), QStringLiteral("60  - Pagaré")}));
    // A chosen text longer than the column keeps what fits, code first, and saves.
    dc->Append();
    dc->Codigo->setAsString(QStringLiteral("GIRO"));
    // One instalment and no account satisfies the rule above, so Post goes on to the saving
    // itself.
    dc->NumeroPlazos->setAsInteger(1);
    dc->EquivalenciaEDI->setValue(QStringLiteral("14E - Pago Mediante Giro Bancario"));
    dc->Post();
    // Of the 33 characters chosen, 19 are read back: the cut falls after "Mediante" and the code
    // in front survives whole.
    EXPECT_EQ(rows(QStringLiteral("SELECT EquivalenciaEDI FROM FormasPago WHERE Codigo = 'GIRO'")),
        QStringList {QStringLiteral("14E - Pago Mediante")});
    w->Free();
}

// A dot in a typed account stands for as many zeros as bring it to eight digits. Text of another
// length is still stored, but with a warning; it is not refused.
TEST_F(GeneralTablesTest, AccountConfigurationExpandsCodesAndWarnsOfAnotherLength)
{
    QPointer<TkvGeneralTable> w = open(QStringLiteral("TkvGN010"));
    dataset::DataSet *ds = w->Component()->DataSet();
    w->Component()->Append();
    // The new-row defaults went through the same handler.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("CtaVentas"))->AsString(), QStringLiteral("70000001"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("CtaExistencias"))->AsString(), QStringLiteral("32500001"));
    // The defaults are already full length once expanded, so opening a new row must not show the
    // warning.
    EXPECT_TRUE(boxes.messages.isEmpty());
    // In "7.1" the dot becomes six zeros, giving 70000001; in "600.25" it becomes three, giving
    // 60000025. "4300" has no dot to expand, so it stays at four digits and warns. Blanks clear
    // the field without a warning.
    const struct {
        const char *field;
        const char *typed;
        const char *stored;
        bool warned;
    } cases[] = {
        {"CtaVentas", "7.1", "70000001", false},
        {"CtaCompras", "600.25", "60000025", false},
        {"CtaCostes", "4300", "4300", true},
        {"CtaExistencias", "  ", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.messages.clear();
        // The answer is set before the text is entered because the warning comes up inside
        // setText.
        boxes.answer(TfwScriptedMessages::enter());
        dataset::Field *f = ds->FieldByName(QString::fromLatin1(c.field));
        f->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(f->AsString(), QString::fromLatin1(c.stored));
        // A cleared account has to be null, which AsString alone cannot tell from an empty text.
        EXPECT_EQ(f->IsNull(), QString::fromLatin1(c.stored).isEmpty());
        EXPECT_EQ(boxes.texts(), c.warned ? QStringList {QStringLiteral("Cuenta Incorrecta")} : QStringList());
    }
    // The appended row was used just for its field handlers and is never posted.
    w->Component()->Cancel();
    w->Free();
}

// Several windows share the table TablasClasificacion, and the Tabla column tells their rows
// apart. A window must filter by its own key and by the company when it loads, and fill in both
// when it adds a row.
TEST_F(GeneralTablesTest, ClassificationWindowsShowAndAddOnlyTheirOwnKey)
{
    // B goes in before A so that the load order is tested too. Z differs from the wanted rows in
    // its key, X in its company.
    s_db->exec(QStringLiteral("DELETE FROM TablasClasificacion;"
                              " INSERT INTO TablasClasificacion (Empresa, Tabla, Codigo, Descripcion) VALUES"
                              " (1, 'CL01', 'B', 'Bares'), (1, 'CL01', 'A', 'Almacenes'), (1, 'CL02', 'Z', 'Zona'),"
                              " (2, 'CL01', 'X', 'Otra empresa')"));
    QPointer<TkvGeneralTable> w = open(QStringLiteral("TkvGN017"));
    EXPECT_EQ(test::ColumnValues(w->Component()->DataSet(), QStringLiteral("Codigo")),
        (QStringList {QStringLiteral("A"), QStringLiteral("B")}));
    w->Component()->Append();
    // Nothing but the code is set here, so the CL01 seen in the final query comes from the window.
    w->Component()->DataSet()->FieldByName(QStringLiteral("Codigo"))->setAsString(QStringLiteral("C"));
    w->Component()->Post();
    w->Free();
    // None of the rows has this window's key, so it opens empty although the table is not.
    QPointer<TkvGeneralTable> empty = open(QStringLiteral("TkvGN019"));
    EXPECT_TRUE(empty->Component()->IsEmpty());
    empty->Free();
    EXPECT_EQ(rows(QStringLiteral("SELECT Tabla, Codigo FROM TablasClasificacion WHERE Empresa = 1 ORDER BY Tabla, "
                                  "Codigo")),
        (QStringList {
            QStringLiteral("CL01|A"), QStringLiteral("CL01|B"), QStringLiteral("CL01|C"), QStringLiteral("CL02|Z")}));
}

// The check runs when text is entered in the field. A wrong check digit leads to a question:
// accepting stores the code as typed, and cancelling raises Abort and keeps the old value.
TEST_F(GeneralTablesTest, AnInvalidEANIsStoredOnlyWhenConfirmed)
{
    s_db->exec(QStringLiteral("DELETE FROM CentralesCompra;"
                              " INSERT INTO CentralesCompra (Empresa, Codigo, EAN) VALUES (1, 'C1', '8412345678905')"));
    QPointer<TkvGeneralTable> w = open(QStringLiteral("TkvGN026"));
    dataset::Field *ean = w->Component()->DataSet()->FieldByName(QStringLiteral("EAN"));
    // One edit spans all the cases, so each starts from the value the case before it left.
    w->Component()->Edit();
    // The last digit of an EAN-13 completes the sum of the others, weighted 1 and 3 in turn, to a
    // multiple of ten. For 841234567891 the sum is 108, so the check digit is 2 and the typed 3 is
    // wrong. For 400638133393 it is 89, so 1 is right and no question appears. Blanks empty the
    // field without a question.
    const struct {
        const char *typed;
        TfwScriptedMessages::Answer answer;
        bool asked;
        const char *stored;
    } cases[] = {
        {"8412345678913", TfwScriptedMessages::result(mrCancel), true, "8412345678905"},
        {"8412345678913", TfwScriptedMessages::result(mrOk), true, "8412345678913"},
        {"4006381333931", TfwScriptedMessages::enter(), false, "4006381333931"},
        {"   ", TfwScriptedMessages::enter(), false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.messages.clear();
        boxes.answer(c.answer);
        try {
            ean->setText(QString::fromLatin1(c.typed));
        } catch (const dataset::Abort &) {
            // Cancel leaves the field as it was, without a message.
        }
        EXPECT_EQ(ean->AsString(), QString::fromLatin1(c.stored));
        if (c.asked) {
            // Stops the test if no box was shown, since the first message is read next.
            ASSERT_EQ(boxes.messages.size(), 1);
            EXPECT_TRUE(boxes.messages[0].text.endsWith(QStringLiteral(": Valor Incorrecto")))
                << boxes.messages[0].text.toStdString();
        } else {
            EXPECT_TRUE(boxes.messages.isEmpty());
        }
    }
    w->Component()->Cancel();
    w->Free();
}

// A text typed in a grid cell that its field cannot take is refused once,
// in Spanish, for that field only; the cell keeps the user there.
TEST_F(GeneralTablesTest, ABadTypedTextIsRefusedOnceForItsOwnField)
{
    // GN009 needs a row whose number can be edited. The counter row gives GN031 existing data
    // beside the new row that is typed into.
    s_db->exec(QStringLiteral("DELETE FROM TiposIVA; DELETE FROM Contadores;"
                              " INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'General', 21);"
                              " INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Activo)"
                              " VALUES (1, 3, 0, '2024-01-01', '00000041', 1)"));
    // The first case edits a number in an existing row, the second types into the code of a new
    // one. An empty message means that the wording is not checked, just that a single box appears.
    const struct {
        const char *window;
        const char *field;
        bool append;
        const char *message;
    } cases[] = {
        {"TkvGN009", "IVA", false, "'abc' no es un número válido"},
        {"TkvGN031", "Codigo", true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        QPointer<TkvGeneralTable> w = open(QString::fromLatin1(c.window));
        TfwDBGrid *grid = w->Grid();
        dataset::DataSet *ds = w->Component()->DataSet();
        grid->setFocus();
        if (c.append)
            ds->Append();
        else
            ds->First();
        grid->SetSelectedField(ds->FieldByName(QString::fromLatin1(c.field)));
        boxes.messages.clear();
        // A box takes the focus while it is up, as a real one does, and
        // gives it back when it closes.
        QLineEdit elsewhere(w->window());
        elsewhere.show();
        // Takes the focus out of the cell and returns it while the refusal is still being shown.
        // Leaving a cell can itself trigger validation, so this is the moment at which the same
        // text could be refused a second time.
        boxes.onMessage = [&elsewhere](const TfwMessageRequest &) {
            QWidget *back = QApplication::focusWidget();
            elsewhere.setFocus();
            QApplication::processEvents();
            if (back)
                back->setFocus();
            QApplication::processEvents();
        };
        // The first key goes to the grid, which opens its cell editor; later keys go to the line
        // inside that editor. The target is looked up again for each key because the editor does
        // not exist at the start.
        for (const char *key : {"a", "b", "c"}) {
            QWidget *target = grid;
            if (grid->InplaceEditor())
                target = test::InplaceLine(grid->InplaceEditor());
            // The key code is the same for all three; the text passed with the event is what gets
            // typed.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString::fromLatin1(key));
            QCoreApplication::sendEvent(target, &press);
            test::settle();
        }
        QLineEdit *line = test::InplaceLine(grid->InplaceEditor());
        ASSERT_NE(line, nullptr);
        // Confirms that the letters reached the editor even though the field cannot take them; the
        // refusal is expected on leaving the cell.
        EXPECT_EQ(line->text(), QStringLiteral("abc"));
        // Tab tries to leave the cell, which hands the typed text to the field.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(line, &tab);
        test::settle();
        QStringList texts;
        for (const auto &m : boxes.messages)
            texts << m.text;
        EXPECT_EQ(texts.size(), 1) << texts.join(u'\n').toStdString();
        if (*c.message) {
            EXPECT_TRUE(texts.value(0).contains(QString::fromUtf8(c.message))) << texts.join(u'\n').toStdString();
        }
        // The hook refers to a widget that exists for one pass of the loop, so it is removed
        // before the pass ends.
        boxes.onMessage = nullptr;
        // Drops the pending edit or new row so that closing the window has nothing left to save.
        ds->Cancel();
        w->Free();
        test::settle();
    }
}

// Changing a counter by hand in its window must leave an audit entry that contains the old value.
TEST_F(GeneralTablesTest, CounterEditsGoToTheChangeAudit)
{
    s_db->exec(QStringLiteral("DELETE FROM Contadores; DELETE FROM _Audit;"
                              " INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Activo)"
                              " VALUES (1, 3, 0, '2024-01-01', '00000041', 1)"));
    TAuditComponent audit;
    audit.SetConnection(&m_conn->ADOConnection());
    // These globals switch auditing on for the whole program and point at a local object. They are
    // reset before the first assertion that could leave the test early, so no later test finds a
    // dangling pointer.
    AuditComponent = &audit;
    AuditDataChanges = true;
    QPointer<TkvGeneralTable> w = open(QStringLiteral("TkvGN031"));
    w->Component()->Edit();
    w->Component()->DataSet()->FieldByName(QStringLiteral("UltimoUsado"))->setAsString(QStringLiteral("00000050"));
    w->Component()->Post();
    w->Free();
    AuditComponent = nullptr;
    AuditDataChanges = false;
    const QStringList audited = rows(QStringLiteral("SELECT TableName, Comment FROM _Audit"));
    // One edited field in one row gives exactly one entry.
    ASSERT_EQ(audited.size(), 1);
    // The columns of a row come back joined with a bar, so the table name is the part before the
    // first one.
    EXPECT_TRUE(audited[0].startsWith(QStringLiteral("Contadores|"))) << audited[0].toStdString();
    EXPECT_TRUE(audited[0].contains(QStringLiteral("00000041"))) << audited[0].toStdString();

    // The component on its own keeps numbers taken by documents out of the audit.
    std::unique_ptr<TdcContadores> plain(
        TfwDataComponent::Create<TdcContadores>(nullptr, QString(), m_conn.get(), SessionContext()));
    // Auditing is off in the component by itself, so the entry above depends on the window turning
    // it on. Enabling it in the component would also log the numbers that documents take.
    EXPECT_FALSE(plain->AuditEnabled);
}

// Text starting with a digit positions the list by code: it shows that code and those after it,
// not just codes with that prefix. Other text is looked for in the descriptions without regard to
// case, and empty text brings back the whole company.
TEST_F(GeneralTablesTest, CentrePickerSearchesCodesFromADigitAndDescriptionsOtherwise)
{
    // Centre 05 belongs to another company. It would fit both the search from 02 and the one for
    // "taller", so either would reveal a lost company filter.
    s_db->exec(QStringLiteral("DELETE FROM Centros; INSERT INTO Centros (Empresa, Codigo, Descripcion, Serie) VALUES"
                              " (1, '01', 'Taller Norte', 1), (1, '02', 'Oficina', 1), (1, '10', 'Taller Sur', 1),"
                              " (1, 'X1', 'Almacén', 1), (2, '05', 'Taller Ajeno', 1)"));
    auto *w = open<TkvGN041>(QStringLiteral("TkvGN041"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Seleccionar Centro"));
    // Unlike the table windows, which open under a catalogue code, the picker needs no permission
    // of its own.
    EXPECT_EQ(ModuleAccessRule(QStringLiteral("TkvGN041"))->access, TfwModuleAccess::Free);
    dataset::DataSet *result = w->GetDataSet();
    // Shown without a key: every centre of the company at once.
    EXPECT_EQ(test::ColumnValues(result, QStringLiteral("Codigo")),
        (QStringList {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("10"), QStringLiteral("X1")}));
    // Searching 02 gives 02, 10 and X1, because X1 sorts after the digits. The texts with quotes
    // must be matched as plain text: they find nothing, and the result still opens.
    const struct {
        const char *typed;
        QStringList codes;
    } cases[] = {
        {"02", {QStringLiteral("02"), QStringLiteral("10"), QStringLiteral("X1")}},
        {"taller", {QStringLiteral("01"), QStringLiteral("10")}},
        {"O'Brien", {}},
        {"x' OR '1'='1", {}},
        {"", {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("10"), QStringLiteral("X1")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        w->Search(QString::fromLatin1(c.typed));
        ASSERT_TRUE(w->ResultOpen());
        EXPECT_EQ(test::ColumnValues(result, QStringLiteral("Codigo")), c.codes);
    }
    w->Search(QStringLiteral("10"));
    // The search from 10 returns 10 and X1, so the first row is the centre to accept.
    result->First();
    w->AcceptRow();
    // The chosen centre goes back to the caller through the link, as a primary key and its value.
    EXPECT_EQ(w->Link()->ResultKind(), QStringLiteral("PK"));
    EXPECT_EQ(w->Link()->ResultValue, QVariant(QStringLiteral("10")));
    test::settle();
}

// A window normally closes together with the one it was opened from; GN003 is the exception.
// GN004, held in zones, is opened in the same way to show the normal case beside it.
TEST_F(GeneralTablesTest, UnitsOfMeasureOutliveTheWindowThatOpenedThem)
{
    QPointer<TkvGeneralTable> caller = open(QStringLiteral("TkvGN016"));
    // The active window becomes the caller of modules created next, so this one has to be in front
    // first.
    caller->activateWindow();
    test::settle();
    // The master is not a window and lives until the test ends, so its destruction cannot be what
    // closes zones.
    QObject master;
    QPointer<TfwModuleForm> units = CreateModule(QStringLiteral("TkvGN003"), &master);
    QPointer<TfwModuleForm> zones = CreateModule(QStringLiteral("TkvGN004"), &master);
    units->ShowModule();
    zones->ShowModule();
    test::settle();
    // Without the caller set on both, their different fates after the caller closes would prove
    // nothing.
    ASSERT_EQ(units->Caller(), caller.data());
    ASSERT_EQ(zones->Caller(), caller.data());
    caller->Free();
    test::settle();
    // The guarded pointers become null when their windows are destroyed, so they can be tested
    // after the caller has gone.
    EXPECT_TRUE(units);
    EXPECT_FALSE(zones); // the base behaviour
    if (units)
        units->Free();
}

TEST_F(GeneralTablesTest, GroupsOpenTheAccountConfigurationOnTheCurrentGroup)
{
    // With a single group in the table, the current row can be no other than NAC.
    s_db->exec(QStringLiteral("DELETE FROM GruposContablesNegocio; INSERT INTO GruposContablesNegocio (Empresa, "
                              "Codigo, Descripcion) VALUES (1, 'NAC', 'Nacional')"));
    QPointer<TkvGeneralTable> w = open(QStringLiteral("TkvGN008"));
    QAction *action = nullptr;
    // The action is found by its visible text, so renaming it means changing this text too.
    for (QAction *a : w->Actions())
        if (a->text() == QStringLiteral("Tabla Configuración Cuentas Contables"))
            action = a;
    ASSERT_NE(action, nullptr);
    action->trigger();
    test::settle();
    TkvGeneralTable *accounts = nullptr;
    // Triggering an action returns no window, so the opened one is searched for among all widgets.
    // Members of the family pass the same cast, and the class name is what tells them apart.
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *t = qobject_cast<TkvGeneralTable *>(widget); t && t->ClassName() == QLatin1String("TkvGN010"))
            accounts = t;
    ASSERT_NE(accounts, nullptr);
    // The code of the current group arrives as the key of the opened window.
    EXPECT_EQ(accounts->Link()->KeyValue, QVariant(QStringLiteral("NAC")));
    accounts->Free();
    w->Free();
}

// The program and the tests may run the registration more than once; each
// window still gets each addition once, and an addition registered again by
// the same source replaces its own in its place.
TEST_F(GeneralTablesTest, AdditionsRegisteredAgainReplaceTheirOwnInPlace)
{
    // The suite set-up has already registered the family once, so this is a repeat.
    RegisterGeneralTableWindows();
    QPointer<TkvGeneralTable> accounts = open(QStringLiteral("TkvGN008"));
    int shown = 0;
    for (QAction *a : accounts->Actions())
        shown += a->text() == QStringLiteral("Tabla Configuración Cuentas Contables");
    EXPECT_EQ(shown, 1);
    accounts->Free();

    // The list of additions is shared by the whole program, so it is saved here and put back once
    // the window has opened.
    const std::vector<TGeneralTableAdditionEntry> before
        = MasterDataWindowServices::Get(&TMasterDataWindowServices::generalTableAdditions);
    QStringList ran;
    // A window and a source together identify an addition; the mark records which registration
    // really ran.
    const struct {
        const char *window;
        const char *source;
        const char *mark;
    } registrations[] = {
        {"GN004", "first", "first"},
        {"TkvGN004", "second", "second"}, // a class name names its window code
        {"gn004", "first", "first again"},
        {"GN006", "first", "another window"},
    };
    // The first two entries take places one and two for GN004. The third has the same window, in
    // lower case, and the same source as the first, so it takes over place one. The entry for
    // GN006 must not run when GN004 opens.
    for (const auto &r : registrations)
        RegisterGeneralTableAddition(QString::fromLatin1(r.window), QString::fromLatin1(r.source),
            [&ran, mark = QString::fromLatin1(r.mark)](TkvGeneralTable &) { ran << mark; });
    QPointer<TkvGeneralTable> rates = open(QStringLiteral("TkvGN004"));
    // Restored before the checks, because the added callbacks hold a reference to the local list
    // and must not outlive this test.
    MasterDataWindowServices::Replace(&TMasterDataWindowServices::generalTableAdditions, before, "test");
    // "first again" comes before "second", which shows that a replacement keeps its predecessor's
    // place; adding it at the end would reverse the two.
    EXPECT_EQ(ran, (QStringList {QStringLiteral("first again"), QStringLiteral("second")}));
    rates->Free();
}

} // namespace
} // namespace talvo
