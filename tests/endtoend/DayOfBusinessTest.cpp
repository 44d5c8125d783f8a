// A day of business through the real program at 1280x800, offscreen: from
// an empty folder the first start creates the database on the embedded
// server, the first administrator sets a password and the first company is
// saved; then through the windows the menu opens, clicked and typed into as
// a user does: the company's bank, a customer with its bank account and
// SEPA mandate, a product kept in stock and a service, the stock's entry,
// an order of both served into a delivery note, a second note invoiced from
// its own card in another series, the first invoiced in a batch that posts
// its invoices and prints them to PDF in the user's documents folder, its
// two bills in the portfolio, the first collected through a remittance whose
// SEPA file validates and that is posted, and the customer's statement.
// Each step checks the rows it leaves in the database. The only
// administrator locked out by failed logins comes back in after the set time.
// With TALVO_SCREENSHOTS_DIR set, pictures of the windows walked go there.
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "accounting/dmLDGTemporal.h"
#include "accounting/ui/kvLDG522.h"
#include "accounting/ui/kvLDG531.h"
#include "customers/ui/kvVE002.h"
#include "customers/ui/kvVE005.h"
#include "framework/data/fwDB.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwIncidencesForm.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwServices.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ui/kvPR002.h"
#include "sales/InvoicingWizardRules.h"
#include "sales/SalesDocumentComponents.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvAlbaranesVentas.h"
#include "sales/kvDocumentosVentas.h"
#include "sales/ui/kvVE202.h"
#include "sales/ui/kvVE290.h"
#include "sales/ui/kvVE302.h"
#include "sales/ui/kvVE302C.h"
#include "sales/ui/kvVE391.h"
#include "sales/ui/kvVE402.h"
#include "shell/core/MenuTree.h"
#include "shell/core/PasswordRules.h"
#include "shell/ui/TSplashForm.h"
#include "stock/dmDiarioMovProductos.h"
#include "stock/ui/StockDocumentCards.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/InvoicingDay.h"
#include "tests/endtoend/WalkSteps.h"
#include "tests/shell/app/FreshInstallation.h"
#include "tests/shell/app/UserGestures.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TextFile.h"
#include "tests/treasury/bankfiles/BankFileTestSupport.h"
#include "treasury/dmEfectos.h"
#include "treasury/dmRemesas.h"
#include "treasury/ui/kvCA003.h"
#include "treasury/ui/kvCA640.h"
#include "treasury/ui/kvCA640A.h"
#include "treasury/ui/kvCA640C.h"
#include "treasury/ui/kvCA641.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using namespace talvo::customers;
using test::cardEdit;
using test::clickTool;
using test::typeInto;

// Valid Spanish IBANs (their check digits computed once by the rules of
// ISO 13616 and of the Spanish account code) and NIF. The customer's bank,
// entity 1234, is not in the shipped BIC table.
const QString kCompanyIban = QStringLiteral("ES9121000418450200051332");
const QString kCompanyIbanTyped = QStringLiteral("ES91 2100 0418 4502 0005 1332");
const QString kCustomerIban = QStringLiteral("ES6812345678061234567890");
const QString kCustomerBic = QStringLiteral("PRUEESMMXXX");
const QString kCustomerNif = QStringLiteral("B12345674");

class DayOfBusinessTest : public FreshProgramTest { };

TEST_F(DayOfBusinessTest, FromAnEmptyFolderToTheCustomersStatement)
{
    const int year = QDate::currentDate().year();
    // The first start: the company, its fiscal year and VAT types.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT ID, NIF, Decimales FROM Empresa")), QStringList {QStringLiteral("1|12345678Z|2")});
    EXPECT_EQ(
        value(QStringLiteral("SELECT count(*) FROM LDGEjercicios WHERE Empresa = 1 AND Ejercicio = %1").arg(year)),
        QStringLiteral("1"));
    // In the last days of a year the remittance is charged in the next one:
    // its fiscal year is opened as the accountant would before then.
    if (QDate::currentDate().addDays(14).year() != year)
        exec(QStringLiteral("INSERT INTO LDGEjercicios (Empresa, Ejercicio, Estado, FechaApertura, FechaCierre,"
                            " ContadorAsientos) VALUES (1, %1, 0, '%1-01-01', '%1-12-31', 1)")
                 .arg(year + 1));
    EXPECT_EQ(
        value(QStringLiteral("SELECT count(*) FROM Usuarios WHERE Password COLLATE \"C\" LIKE 'pbkdf2-sha256$%'")),
        QStringLiteral("1"));
    EXPECT_GE(value(QStringLiteral("SELECT count(*) FROM TiposIVA WHERE Empresa = 1")).toInt(), 2);
    // The model chart, offered and copied: the accounts the defaults post to are there.
    EXPECT_TRUE(m_messages.texts().contains(QStringLiteral("¿Desea Copiar el Plan Contable Modelo?")))
        << m_messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Cuenta, Titulo FROM LDGCuentas WHERE Empresa = 1"
                                  " AND Cuenta IN ('430', '47700001', '57200001', '70000001') ORDER BY Cuenta")),
        (QStringList {QStringLiteral("430|Clientes"), QStringLiteral("47700001|Hacienda Pública, IVA repercutido"),
            QStringLiteral("57200001|Bancos e instituciones de crédito c/c vista, euros"),
            QStringLiteral("70000001|Ventas de mercaderías")}))
        << m_messages.texts().join(u'\n').toStdString();
    // The start-up files are found where the installation keeps them, and
    // none is missing: no warning of a table that could not be loaded; the
    // model entries, the countries with their two-letter codes and the BIC
    // of the Spanish banks are there.
    for (qsizetype i = 0; i < m_startMessages; ++i) {
        const QString &text = m_messages.messages.at(i).text;
        EXPECT_FALSE(text.contains(QCoreApplication::applicationDirPath())) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("No ha sido posible cargar"))) << text.toStdString();
    }
    EXPECT_GE(value(QStringLiteral("SELECT count(*) FROM LDGModelosAsientoCab c WHERE EXISTS"
                                   " (SELECT 1 FROM LDGModelosAsientoLin l WHERE l.Codigo = c.Codigo)"))
                  .toInt(),
        5);
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, CodigoFiscal FROM Paises WHERE Codigo IN ('724', '250', '620')"
                                  " ORDER BY Codigo")),
        (QStringList {QStringLiteral("250|FR"), QStringLiteral("620|PT"), QStringLiteral("724|ES")}));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Paises WHERE coalesce(CodigoFiscal, '') = ''")),
        QStringLiteral("0"));
    EXPECT_GE(value(QStringLiteral("SELECT count(*) FROM BancosBIC")).toInt(), 30);
    EXPECT_EQ(value(QStringLiteral("SELECT CodigoBIC FROM BancosBIC WHERE CodigoEntidadEs = '2100'")),
        QStringLiteral("CAIXESBBXXX"));
    shot("menu");

    // The company's bank, its IBAN typed as printed on paper: stored in its
    // electronic form, shown in groups of four.
    {
        auto *w = fromMenu<TkvCA003>(QStringLiteral("CA003"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(clickTool(m_form, "actDataSetInsert"));
        type(w, "Codigo", QStringLiteral("B1"));
        type(w, "Nombre", QStringLiteral("Banco de la Empresa"));
        type(w, "CCC", kCompanyIbanTyped);
        type(w, "Swift", QStringLiteral("CAIXESBBXXX"));
        type(w, "CuentaContable", QStringLiteral("572.1")); // the model chart's bank account
        shot("banco");
        ASSERT_TRUE(clickTool(m_form, "actDataSetPost"));
        noErrors("banco");
        if (TfwDBEdit *ccc = edit(w, "CCC")) {
            EXPECT_EQ(ccc->text().trimmed(), kCompanyIbanTyped);
        }
        close(w);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, CCC, Swift, CuentaContable FROM Bancos WHERE Empresa = 1")),
        QStringList {QStringLiteral("B1|") + kCompanyIban + QStringLiteral("|CAIXESBBXXX|57200001")});

    // The customer: name, NIF, Spain (724), the payment method of two bills
    // picked from its drop-down list with the mouse.
    int customer = 0;
    QString account;
    {
        auto *w = fromMenu<TkvVE002>(QStringLiteral("VE002"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(clickTool(m_form, "actDataSetInsert"));
        TdcClientes *k = w->Customers();
        customer = k->Codigo->AsInteger();
        type(w, "Nombre", QStringLiteral("Comercial Levante S.L."));
        type(w, "NIF", kCustomerNif);
        type(w, "Pais", QStringLiteral("724"));
        if (TfwDBEdit *method = edit(w, "FormaPago")) {
            QAbstractItemView *list = test::dropDown(method);
            ASSERT_NE(list, nullptr) << "Forma Pago no despliega su lista";
            int row = -1;
            for (int r = 0; r < list->model()->rowCount() && row < 0; ++r)
                for (int c = 0; c < list->model()->columnCount(); ++c)
                    if (list->model()->index(r, c).data().toString() == QStringLiteral("Giro2x30"))
                        row = r;
            ASSERT_GE(row, 0) << "Giro2x30 no está en la lista";
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                list->visualRect(list->model()->index(row, 0)).center());
            test::settle();
            EXPECT_FALSE(method->DroppedDown());
            EXPECT_EQ(k->FormaPago->AsString(), QStringLiteral("Giro2x30"));
            EXPECT_EQ(method->text(), QStringLiteral("Giro2x30"));
        }
        shot("cliente");

        // Its ledger account cannot be created: the customer is not saved
        // either, and the user reads why in Spanish, without SQL.
        exec(QStringLiteral("ALTER TABLE LDGCuentas ADD CONSTRAINT prueba_sin_cuentas_de_clientes"
                            " CHECK (GestionFicha IS DISTINCT FROM 1) NOT VALID"));
        ASSERT_TRUE(clickTool(m_form, "actDataSetPost"));
        const QList<TfwMessageRequest> refused = newBoxes();
        ASSERT_EQ(refused.size(), 1) << m_messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(refused.at(0).type, mtError);
        EXPECT_TRUE(refused.at(0).text.contains(QStringLiteral("no cumple una regla de la base de datos")))
            << refused.at(0).text.toStdString();
        for (const char *sql : {"INSERT", "UPDATE", "SELECT", "ERROR:", "CONSTRAINT", "violates"})
            EXPECT_FALSE(refused.at(0).text.contains(QLatin1String(sql), Qt::CaseInsensitive))
                << refused.at(0).text.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Clientes WHERE Empresa = 1")), QStringLiteral("0"));
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGCuentas WHERE Empresa = 1 AND GestionFicha = 1")),
            QStringLiteral("0"));
        EXPECT_EQ(k->Nombre->AsString(), QStringLiteral("Comercial Levante S.L."));
        // Once it can, the same click saves both.
        exec(QStringLiteral("ALTER TABLE LDGCuentas DROP CONSTRAINT prueba_sin_cuentas_de_clientes"));
        ASSERT_TRUE(clickTool(m_form, "actDataSetPost"));
        noErrors("cliente");
        customer = k->Codigo->AsInteger();
        account = k->CuentaContable->AsString();

        // Its bank account with the mandate, typed in "Domiciliaciones",
        // opened from the button of the card's field: a bank the BIC table
        // does not know keeps the BIC typed, and a new account asks nothing
        // of its mandate.
        TfwDBEdit *accounts = edit(w, "CtaPago");
        ASSERT_NE(accounts, nullptr);
        ASSERT_TRUE(test::ensureActive(accounts));
        QTest::mouseClick(
            accounts, Qt::LeftButton, Qt::NoModifier, QPoint(accounts->width() - 4, accounts->height() / 2));
        test::settle();
        TkvVE005 *window = nullptr;
        test::waitUntil([&] {
            for (QMdiSubWindow *sub : m_form.mdiArea()->subWindowList())
                if (auto *found = qobject_cast<TkvVE005 *>(sub->widget()); found && found->isVisible())
                    window = found;
            return window != nullptr;
        });
        ASSERT_NE(window, nullptr) << "el botón de la domiciliación no abre Domiciliaciones";
        QStringList typedRows;
        {
            TfwDBGrid *grid = window->Grid();
            ASSERT_TRUE(test::ensureActive(grid));
            ASSERT_TRUE(clickTool(m_form, "actDataSetInsert"));
            const auto typeCell = [grid, &typedRows](const char *field, const QString &text) {
                int column = -1;
                for (int c = 0; c < grid->Columns().count(); ++c)
                    if (grid->Columns().item(c)->FieldName().compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                        column = c;
                if (column < 0) {
                    typedRows << QStringLiteral("sin columna ") + QLatin1String(field);
                    return;
                }
                const QModelIndex cell = grid->model()->index(grid->currentIndex().row(), column);
                grid->scrollTo(cell);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
                test::settle();
                // A character typed on the cell opens its editor.
                QTest::keyClicks(grid, text.left(1));
                test::settle();
                QLineEdit *line = test::InplaceLine(grid->InplaceEditor());
                if (!line) {
                    typedRows << QStringLiteral("sin editor en ") + QLatin1String(field)
                            + QStringLiteral(" estado %1 fila %2 col %3 foco %4 rows %5 ro %6")
                                  .arg(int(grid->DataSet()->State()))
                                  .arg(grid->currentIndex().row())
                                  .arg(grid->currentIndex().column())
                                  .arg(QApplication::focusWidget()
                                          ? QString::fromLatin1(QApplication::focusWidget()->metaObject()->className())
                                          : QStringLiteral("-"))
                                  .arg(grid->model()->rowCount())
                                  .arg(grid->HasOption(dgEditing));
                    return;
                }
                QTest::keyClick(line, Qt::Key_Home);
                QTest::keyClick(line, Qt::Key_End, Qt::ShiftModifier);
                QTest::keyClicks(line, text);
                QTest::keyClick(line, Qt::Key_Return);
                test::settle();
            };
            typeCell("Codigo", QStringLiteral("1"));
            typeCell("NumeroCuenta", kCustomerIban);
            typeCell("Swift", kCustomerBic);
            typeCell("SEPA_ReferenciaMandato", QStringLiteral("MANDATO-1"));
            typeCell("SEPA_FechaFirmaMandato", QDate(year, 1, 2).toString(QStringLiteral("dd/MM/yyyy")));
            shot("domiciliaciones");
            ASSERT_TRUE(clickTool(m_form, "actDataSetPost"));
            typedRows << test::ColumnValues(window->Accounts()->DataSet(), QStringLiteral("Swift"));
        }
        close(window);
        EXPECT_EQ(typedRows, QStringList {kCustomerBic}) << m_messages.texts().join(u'\n').toStdString();
        for (const TfwMessageRequest &box : newBoxes())
            ADD_FAILURE() << "domiciliación: " << box.text.toStdString();
        close(w);
    }
    ASSERT_GT(customer, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT NIF, Pais, FormaPago, CtaPago FROM Clientes WHERE Empresa = 1"
                                  " AND Codigo = %1")
                       .arg(customer)),
        QStringList {kCustomerNif + QStringLiteral("|724|Giro2x30|1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT NumeroCuenta, Swift, SEPA_ReferenciaMandato, SEPA_FechaFirmaMandato::date"
                                  " FROM ClientesCtaPago WHERE Empresa = 1 AND Cliente = %1")
                       .arg(customer)),
        QStringList {kCustomerIban + u'|' + kCustomerBic + QStringLiteral("|MANDATO-1|")
            + QDate(year, 1, 2).toString(Qt::ISODate)});
    EXPECT_FALSE(account.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGCuentas WHERE Empresa = 1 AND Cuenta = '%1'").arg(account)),
        QStringLiteral("1"));

    // Two products: one kept in stock, whose 101-character description
    // saves (the editor keeps its 100, the alias copied from it its 30),
    // its VAT type picked from the drop-down with the keyboard; one service.
    QString longName;
    while (longName.size() < 101)
        longName += QStringLiteral("Tornillo hexagonal DIN 933 M8 inoxidable ");
    longName.truncate(101);
    {
        auto *w = fromMenu<TkvPR002>(QStringLiteral("PR002"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(clickTool(m_form, "actDataSetInsert"));
        type(w, "Codigo", QStringLiteral("TORN"));
        type(w, "Nombre", longName);
        if (TfwDBEdit *vat = edit(w, "TipoIVA")) {
            QAbstractItemView *list = test::dropDown(vat);
            ASSERT_NE(list, nullptr) << "Tipo IVA no despliega su lista";
            // Down from the first row until "Normal" is the current one.
            for (int i = 0; i < list->model()->rowCount() && vat->LookupPopup()
                 && vat->LookupPopup()->View()->currentIndex().data().toString() != QStringLiteral("Normal");
                 ++i)
                QTest::keyClick(vat, Qt::Key_Down);
            QTest::keyClick(vat, Qt::Key_Return);
            test::settle();
            EXPECT_FALSE(vat->DroppedDown());
            EXPECT_EQ(w->Products()->TipoIVA->AsString(), QStringLiteral("Normal"));
        }
        type(w, "GrupoContable", QStringLiteral("General"));
        shot("producto");
        ASSERT_TRUE(clickTool(m_form, "actDataSetPost"));
        noErrors("TORN");
        ASSERT_TRUE(clickTool(m_form, "actDataSetInsert"));
        type(w, "Codigo", QStringLiteral("MONT"));
        type(w, "Nombre", QStringLiteral("Montaje"));
        type(w, "TipoIVA", QStringLiteral("Reducido"));
        type(w, "GrupoContable", QStringLiteral("General"));
        // A service: no stock to miss (a field the card does not show).
        w->Products()->AvisaFaltaStock->setAsInteger(0);
        ASSERT_TRUE(clickTool(m_form, "actDataSetPost"));
        noErrors("MONT");
        close(w);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, TipoIVA, Nombre, Alias FROM Productos WHERE Empresa = 1"
                                  " ORDER BY Codigo")),
        (QStringList {QStringLiteral("MONT|Reducido|Montaje|Montaje"),
            QStringLiteral("TORN|Normal|") + longName.left(100) + u'|' + longName.left(30)}));

    // Fifty screws come in through the stock journal.
    {
        auto *w = fromMenu<TkvPR310>(QStringLiteral("PR310"));
        ASSERT_NE(w, nullptr);
        w->Header()->Motivo->setAsString(QStringLiteral("Existencias iniciales"));
        dataset::DataSet *lines = w->Lines()->DataSet();
        lines->Append();
        lines->FieldByName(QStringLiteral("Tipo"))->setValue(0);
        lines->FieldByName(QStringLiteral("Producto"))->setValue(QStringLiteral("TORN"));
        lines->FieldByName(QStringLiteral("Almacen"))->setValue(QStringLiteral("Central"));
        lines->FieldByName(QStringLiteral("Unidades"))->setAsCurrency(Currency::fromInt(50));
        lines->FieldByName(QStringLiteral("Cantidad"))->setAsCurrency(Currency::fromInt(50));
        w->SaveChanges();
        noErrors("entrada de stock");
        close(w);
    }

    // Closing the main window with a change typed into a card and not saved
    // asks as closing the card does; Cancel keeps the program open and the
    // change on the card, which is then undone.
    {
        auto *w = fromMenu<TkvVE002>(QStringLiteral("VE002"));
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->Customers()->Codigo->AsInteger(), customer);
        type(w, "Nombre", QStringLiteral("Comercial Levante Cambiado S.L."));
        m_messages.answer(TfwScriptedMessages::result(mrCancel));
        EXPECT_FALSE(m_form.close());
        test::settle();
        const QList<TfwMessageRequest> asked = newBoxes();
        ASSERT_EQ(asked.size(), 1) << m_messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(asked.at(0).text, QStringLiteral("¿Desea guardar los cambios pendientes?"));
        EXPECT_TRUE(m_form.isVisible());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Customers()->Nombre->AsString(), QStringLiteral("Comercial Levante Cambiado S.L."));
        ASSERT_TRUE(clickTool(m_form, "actUndo"));
        EXPECT_EQ(w->Customers()->Nombre->AsString(), QStringLiteral("Comercial Levante S.L."));
        noErrors("cerrar con cambios");
        close(w);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT Nombre FROM Clientes WHERE Empresa = 1 AND Codigo = %1").arg(customer)),
        QStringLiteral("Comercial Levante S.L."));

    // An order of both, accepted.
    QString order;
    {
        auto *w = fromMenu<sales::TkvSalesDocumentCard>(QStringLiteral("VE202"));
        ASSERT_NE(w, nullptr);
        w->NewForCustomer(customer);
        sales::TpcEdicionDocumentosVentas *c = w->Controller();
        const struct {
            const char *product, *units, *price;
        } lines[] = {{"TORN", "10", "10.50"}, {"MONT", "1", "52.50"}};
        for (const auto &l : lines) {
            c->Lin->Append();
            c->Lin->Producto->setAsString(QString::fromLatin1(l.product));
            c->Lin->Unidades->setAsCurrency(Currency::parse(QString::fromLatin1(l.units)));
            c->Lin->PrecioVenta->setAsCurrency(Currency::parse(QString::fromLatin1(l.price)));
            c->Lin->Post();
        }
        c->Cab->Edit();
        c->Cab->Conforme->setAsInteger(1);
        w->SaveChanges();
        order = c->Cab->Numero->AsString();
        shot("pedido");
        noErrors("pedido");
        close(w);
    }
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, trim_scale(Unidades), Descripcion FROM DocumentosVentasLin"
                                  " WHERE Empresa = 1 AND TipoDoc = 2 AND Numero = '%1' ORDER BY Linea")
                       .arg(order)),
        (QStringList {QStringLiteral("TORN|10|") + longName.left(100), QStringLiteral("MONT|1|Montaje")}));
    const auto stockOf = [this](const char *product) {
        return value(QStringLiteral("SELECT coalesce(trim_scale(sum(StockActual)), 0) FROM ProductosStocks"
                                    " WHERE Empresa = 1 AND Producto = '%1'")
                         .arg(QLatin1String(product)));
    };
    const QString stockBefore = stockOf("TORN");
    EXPECT_EQ(stockBefore, QStringLiteral("50"));

    // Served into a delivery note: the stock goes down by the quantity.
    QString note;
    {
        auto *w = fromMenu<sales::TkvVE290>(QStringLiteral("VE290"));
        ASSERT_NE(w, nullptr);
        const QStringList notes = serveEveryOrder(w);
        ASSERT_EQ(notes.size(), 1) << m_messages.texts().join(u'\n').toStdString();
        note = notes.at(0);
        noErrors("albarán");
        close(w);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, trim_scale(Unidades) FROM AlbaranesVentasLin WHERE Empresa = 1"
                                  " AND Numero = '%1' ORDER BY Linea")
                       .arg(note)),
        (QStringList {QStringLiteral("TORN|10"), QStringLiteral("MONT|1")}));
    EXPECT_EQ(stockOf("TORN").toDouble(), stockBefore.toDouble() - 10);
    EXPECT_EQ(
        value(QStringLiteral("SELECT count(*) FROM Movimientos WHERE Empresa = 1 AND Documento = '%1'").arg(note)),
        QStringLiteral("2"));

    // A second note of one assembly, moved to series C with "Cambiar la
    // Serie..." and invoiced from its own card with F7: "Facturar Albarán"
    // proposes today, OK invoices it in its series and marks it invoiced.
    QString secondNote;
    QString cardInvoice;
    {
        auto *w = fromMenu<sales::TkvVE302>(QStringLiteral("VE302"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(clickTool(m_form, "actDataSetInsert"));
        type(w, "VenCliente", QString::number(customer));
        sales::TpcEdicionAlbaranesVentas *c = w->Controller();
        c->Lin->Append();
        c->Lin->Producto->setAsString(QStringLiteral("MONT"));
        c->Lin->Unidades->setAsCurrency(Currency::fromInt(1));
        c->Lin->PrecioVenta->setAsCurrency(Currency::parse(QStringLiteral("52.50")));
        c->Lin->Post();
        ASSERT_TRUE(clickTool(m_form, "actDataSetPost"));
        noErrors("segundo albarán");
        secondNote = c->Cab->Numero->AsString();
        ASSERT_FALSE(secondNote.isEmpty());
        shot("albaran");

        m_messages.answer(TfwScriptedMessages::option(2)); // C
        ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("Albarán"), QStringLiteral("Cambiar la Serie...")));
        ASSERT_FALSE(m_messages.optionRequests.isEmpty());
        EXPECT_EQ(m_messages.optionRequests.last().options.value(0), QStringLiteral("A (Serie Actual)"));
        noErrors("cambiar la serie");
        EXPECT_EQ(
            rows(QStringLiteral("SELECT Numero, Serie FROM AlbaranesVentasCab WHERE Empresa = 1 AND Numero <> '%1'")
                     .arg(note)),
            QStringList {c->Cab->Numero->AsString() + QStringLiteral("|3")});
        secondNote = c->Cab->Numero->AsString();

        auto asked = std::make_shared<QStringList>();
        {
            const test::DeferredContext answering
                = test::answerModals<sales::TkvVE302C>({[this, asked](sales::TkvVE302C *dialog) {
                      *asked << dialog->ModuleCaption() << dialog->FechaFactura().toString(Qt::ISODate);
                      shot("facturar-albaran");
                      QTest::mouseClick(dialog->btnOk(), Qt::LeftButton);
                      test::settle();
                      if (dialog->isVisible()) {
                          *asked << QStringLiteral("Aceptar no lo cierra");
                          dialog->Execute();
                      }
                  }});
            w->setFocus();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_F7);
            test::settle();
        }
        EXPECT_EQ(
            *asked, (QStringList {QStringLiteral("Facturar Albarán"), QDate::currentDate().toString(Qt::ISODate)}))
            << m_messages.texts().join(u'\n').toStdString();
        noErrors("facturar el albarán");
        close(w);
    }
    {
        const QStringList invoiced = rows(QStringLiteral("SELECT c.Estado, f.Serie, f.Fecha::date, f.Numero,"
                                                         " trim_scale(f.TotalFactura) FROM AlbaranesVentasCab c"
                                                         " JOIN FacturasVentas f ON f.Empresa = c.Empresa"
                                                         " AND f.Numero = c.NumFactura"
                                                         " WHERE c.Empresa = 1 AND c.Numero = '%1'")
                                              .arg(secondNote));
        ASSERT_EQ(invoiced.size(), 1) << m_messages.texts().join(u'\n').toStdString();
        const QStringList columns = invoiced.at(0).split(u'|');
        cardInvoice = columns.value(3);
        EXPECT_EQ(columns.value(0) + u'|' + columns.value(1) + u'|' + columns.value(2) + u'|' + columns.value(4),
            QStringLiteral("2|3|") + QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("|57.75"));
    }

    // The first note invoiced in a batch, as its user does in "Facturar
    // Albaranes": "Siguiente >" on the filters, the note's check clicked,
    // "Siguiente >" to the options, the next day typed as the invoices'
    // date, "Finalizar" and Yes to the question about that date. The company
    // posts its sales invoices as they are made, so "Facturas Generadas" has
    // nothing left to post; its PDF goes to the documents folder the new
    // account does not have yet; Escape closes the list without asking to
    // post.
    const QString documents = QDir(m_userHome.path()).filePath(QStringLiteral("Documents"));
    ASSERT_FALSE(QFileInfo::exists(documents));
    // The invoices' date: not before the note's, today, and in the fiscal
    // year the first start made.
    const QDate today = QDate::currentDate();
    const QDate invoiceDate = today.addDays(today.addDays(1).year() == today.year() ? 1 : 0);
    const QString dateQuestion = sales::InvoiceDateQuestion(invoiceDate, today);
    auto invoice = std::make_shared<QString>();
    auto closing = std::make_shared<QStringList>();
    {
        auto *w = fromMenu<sales::TkvVE391>(QStringLiteral("VE391"));
        ASSERT_NE(w, nullptr);
        shot("facturar-albaranes");
        ASSERT_TRUE(test::clickButton(w->NextButton())) << "no se puede pulsar Siguiente >";
        ASSERT_EQ(w->CurrentPage(), TfwWizardPage::Grid) << m_messages.texts().join(u'\n').toStdString();
        TfwDBGrid *grid = w->Grid();
        int noteRow = -1;
        int numero = -1;
        for (int c = 0; c < grid->ColumnCount(); ++c)
            if (grid->ColumnAt(c) != w->CheckColumn()
                && grid->ColumnAt(c)->FieldName().compare(QStringLiteral("Numero"), Qt::CaseInsensitive) == 0)
                numero = c;
        ASSERT_GE(numero, 0);
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, numero).data().toString().trimmed() == note)
                noteRow = r;
        ASSERT_GE(noteRow, 0) << note.toStdString() << " no está en la lista";
        ASSERT_TRUE(test::clickCell(grid, grid->model()->index(noteRow, grid->IndexOfColumn(w->CheckColumn()))));
        EXPECT_EQ(w->Selection()->Count(), 1);
        EXPECT_EQ(w->TotalLabel()->text(), QStringLiteral("157,5"));
        shot("facturar-albaranes-marcado");
        ASSERT_TRUE(test::clickButton(w->NextButton())) << "no se puede pulsar Siguiente > en la lista";
        ASSERT_EQ(w->CurrentPage(), TfwWizardPage::Finish) << m_messages.texts().join(u'\n').toStdString();
        ASSERT_TRUE(test::typeIntoSheet(
            w->FinishSheet(), QStringLiteral("Fecha Facturas"), invoiceDate.toString(QStringLiteral("dd/MM/yyyy"))));
        const test::DeferredContext answering = test::answerModals<sales::TkvVE391A>({[this, invoice, closing](
                                                                                          sales::TkvVE391A *list) {
            *invoice = test::ColumnValues(list->MainDataSet(), QStringLiteral("NumFactura")).value(0);
            shot("facturas-generadas");
            if (list->PostAction()->isEnabled())
                *closing << QStringLiteral("Contabilizar ofrecido");
            // "Generar PDF" of every invoice made, into the folder it
            // proposes, without mail.
            {
                const test::DeferredContext choosing
                    = test::answerModals<sales::TkvVE402F>({[closing](sales::TkvVE402F *options) {
                          *closing << QStringLiteral("Carpeta ")
                                  + options->DataSheet()->NodeByName(QStringLiteral("Carpeta"))->GetValue().toString();
                          options->DataSheet()->NodeByName(QStringLiteral("TipoeFactura"))->SetValue(QString());
                          options->DataSheet()->NodeByName(QStringLiteral("EnviarPorEmail"))->SetValue(false);
                          options->Execute();
                      }});
                m_messages.answer(TfwScriptedMessages::result(mrNo)); // "¿Desea ver su contenido?"
                list->GeneratePDF();
            }
            const qsizetype asked = m_messages.messages.size();
            m_messages.answer(TfwScriptedMessages::result(mrYes));
            QTest::keyClick(list, Qt::Key_Escape);
            test::settle();
            for (qsizetype i = asked; i < m_messages.messages.size(); ++i)
                *closing << m_messages.messages.at(i).text;
            if (list->isVisible()) {
                *closing << QStringLiteral("Escape no la cierra");
                list->CloseWithResult(mrCancel);
            }
        }});
        if (!dateQuestion.isEmpty())
            m_messages.answer(TfwScriptedMessages::result(mrYes));
        const qsizetype before = m_messages.messages.size();
        ASSERT_TRUE(test::clickButton(w->FinishButton())) << "no se puede pulsar Finalizar";
        if (!dateQuestion.isEmpty()) {
            EXPECT_EQ(m_messages.messages.value(before).text, dateQuestion);
        }
        EXPECT_EQ(w->CurrentPage(), TfwWizardPage::Filters);
        noErrors("factura");
        close(w);
    }
    ASSERT_FALSE(invoice->isEmpty());
    ASSERT_FALSE(closing->isEmpty());
    EXPECT_EQ(closing->at(0), QStringLiteral("Carpeta ") + documents);
    for (const QString &text : closing->mid(1))
        EXPECT_NE(text, QStringLiteral("¿Contabilizar Ahora?"));
    EXPECT_FALSE(closing->contains(QStringLiteral("Contabilizar ofrecido")));
    EXPECT_FALSE(closing->contains(QStringLiteral("Escape no la cierra")));
    // Printed to PDF with the installation's own invoice format.
    {
        const QStringList pdfs = QDir(documents).entryList({QStringLiteral("Factura *.pdf")}, QDir::Files);
        ASSERT_EQ(pdfs.size(), 1) << m_messages.texts().join(u'\n').toStdString();
        const QString text = testsupport::pdfText(QDir(documents).filePath(pdfs.at(0)));
        for (const QString &shown : {*invoice, kCustomerNif, QStringLiteral("184,80")})
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << " not in:\n" << text.toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Serie, Estado, trim_scale(TotalFactura) FROM FacturasVentas"
                                  " WHERE Empresa = 1 ORDER BY Serie")),
        (QStringList {*invoice + QStringLiteral("|1|3|184.8"), cardInvoice + QStringLiteral("|3|3|57.75")}));
    EXPECT_EQ(
        value(
            QStringLiteral("SELECT Fecha::date FROM FacturasVentas WHERE Empresa = 1 AND Numero = '%1'").arg(*invoice)),
        invoiceDate.toString(Qt::ISODate));
    EXPECT_EQ(value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 10")), *invoice);
    EXPECT_EQ(
        value(QStringLiteral("SELECT Estado FROM AlbaranesVentasCab WHERE Empresa = 1 AND Numero = '%1'").arg(note)),
        QStringLiteral("2"));

    // Each invoice one balanced entry, posted in the run: the customer, the
    // sales and the output VAT; the VAT book holds the invoice.
    const QString entry = value(
        QStringLiteral("SELECT AsientoNumero FROM FacturasVentas WHERE Empresa = 1 AND Numero = '%1'").arg(*invoice));
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT left(coalesce(Cuenta, CuentaError), 3), Signo, trim_scale(sum(Importe))"
                                  " FROM LDGAsientosLin WHERE Empresa = 1 AND Ejercicio = %1 AND Numero = %2"
                                  " GROUP BY 1, 2 ORDER BY 1")
                       .arg(year)
                       .arg(entry)),
        (QStringList {QStringLiteral("430|D|184.8"), QStringLiteral("477|H|27.3"), QStringLiteral("700|H|157.5")}));
    // Posted, not a draft: every line on an account of the chart, the entry in the journal.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT coalesce(CuentaError, '') FROM LDGAsientosLin"
                                  " WHERE Empresa = 1 AND Ejercicio = %1 AND Numero = %2")
                       .arg(year)
                       .arg(entry)),
        QStringList {QString()});
    EXPECT_EQ(
        value(QStringLiteral("SELECT Estado FROM LDGAsientosCab WHERE Empresa = 1 AND Ejercicio = %1 AND Numero = %2")
                  .arg(year)
                  .arg(entry)),
        QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM FacturasVentas f JOIN LDGAsientosCab c ON c.Empresa = f.Empresa"
                                  " AND c.Ejercicio = f.AsientoEjercicio AND c.Numero = f.AsientoNumero"
                                  " WHERE f.Empresa = 1 AND c.Estado = 1")),
        QStringList {QStringLiteral("2")});
    EXPECT_EQ(value(QStringLiteral("SELECT GestionFicha || '|' || GestionCodigo || '|' || NIF FROM LDGCuentas"
                                   " WHERE Empresa = 1 AND Cuenta = '%1'")
                        .arg(account)),
        QStringLiteral("1|%1|%2").arg(customer).arg(kCustomerNif));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT c.Documento, trim_scale(i.Base), trim_scale(i.PorcIVA), trim_scale(i.CuotaIVA)"
                            " FROM LDGFacturasCab c JOIN LDGFacturasIVA i ON i.Empresa = c.Empresa"
                            " AND i.Ejercicio = c.Ejercicio AND i.Libro = c.Libro AND i.Numero = c.Numero"
                            " WHERE c.Empresa = 1 AND c.Libro = 1 AND c.Documento = '%1' ORDER BY 2")
                 .arg(*invoice)),
        (QStringList {*invoice + QStringLiteral("|52.5|10|5.25"), *invoice + QStringLiteral("|105|21|22.05")}));

    // Its two bills in the portfolio.
    const QStringList bills = rows(QStringLiteral("SELECT Numero FROM Efectos WHERE Empresa = 1 AND Cartera = 0"
                                                  " AND Factura = '%1' ORDER BY NumeroVto")
                                       .arg(*invoice));
    ASSERT_EQ(bills.size(), 2);
    EXPECT_EQ(
        value(QStringLiteral("SELECT trim_scale(sum(ImportePdte)) FROM Efectos WHERE Factura = '%1'").arg(*invoice)),
        QStringLiteral("184.8"));

    // One bill goes into a collection remittance on the bank typed with
    // spaces (the card proposes series 1 and today); its SEPA file validates, names the debtor's country by its
    // two-letter code and the IBANs in their electronic form; processed,
    // the remittance is posted.
    QString remittance;
    {
        auto *w = fromMenu<TkvRemittanceCard>(QStringLiteral("CA640"));
        ASSERT_NE(w, nullptr);
        noErrors("remesa abierta");
        ASSERT_TRUE(clickTool(m_form, "actDataSetInsert"));
        TdcRemesas *h = w->Header();
        type(w, "Banco", QStringLiteral("B1"));
        ASSERT_TRUE(clickTool(m_form, "actDataSetPost"));
        remittance = h->Numero->AsString();
        noErrors("remesa");
        {
            const test::DeferredContext answering
                = test::answerModals<TkvBillWizardBase>({[](TkvBillWizardBase *wizard) {
                      wizard->Run();
                      wizard->ToggleRow();
                      wizard->SetModalResult(mrOk);
                      wizard->CloseWithResult(mrOk);
                  }});
            w->AddBills();
        }
        noErrors("efectos de la remesa");
        shot("remesa");
        const QString folder = m_folder.path();
        m_messages.answer({TfwScriptedMessages::result(mrYes), // "¿Confirma Remesa?"
            TfwScriptedMessages::enter()}); // "Archivo Generado: ..."
        {
            const test::DeferredContext folders = test::answerModals<TkvCA640C>({[folder](TkvCA640C *d) {
                d->SetFolder(folder);
                d->Execute();
            }});
            const test::DeferredContext incidences
                = test::answerModals<TfwIncidencesForm>({[this](TfwIncidencesForm *f) {
                      m_incidences << QStringLiteral("archivo SEPA: ") + f->Memo()->toPlainText();
                      f->CloseModule();
                  }});
            const test::DeferredContext posting = test::answerModals<TkvCA640D>({[](TkvCA640D *d) { d->Execute(); }});
            w->Process();
        }
        noErrors("remesa procesada y contabilizada");
        close(w);
    }
    ASSERT_FALSE(remittance.isEmpty());
    const QStringList remitted
        = rows(QStringLiteral("SELECT Numero, trim_scale(ImporteInicial) FROM Efectos WHERE Empresa = 1"
                              " AND Remesa = '%1'")
                   .arg(remittance));
    ASSERT_EQ(remitted.size(), 1);
    const QString bill = remitted.at(0).section(u'|', 0, 0);
    const QString collected = remitted.at(0).section(u'|', 1, 1);
    {
        const QString file = QDir(m_folder.path()).filePath(QStringLiteral("REMESA_%1.xml").arg(remittance));
        QString complaints;
        EXPECT_TRUE(test::schemaValid(QStringLiteral("pain.008.001.02.xsd"), file, &complaints))
            << complaints.toStdString();
        const QString xml = testsupport::readTextFile(file);
        EXPECT_TRUE(xml.contains(QStringLiteral("<Ctry>ES</Ctry>"))) << xml.toStdString();
        EXPECT_FALSE(xml.contains(QStringLiteral("<Ctry>72"))) << xml.toStdString();
        for (const QString &iban : {kCompanyIban, kCustomerIban})
            EXPECT_TRUE(xml.contains(QStringLiteral("<IBAN>") + iban + QStringLiteral("</IBAN>"))) << xml.toStdString();
        EXPECT_TRUE(xml.contains(QStringLiteral("<BIC>") + kCustomerBic + QStringLiteral("</BIC>")))
            << xml.toStdString();
    }
    // Its entry, in the journal: the bank's debit clears the bill off the customer's account.
    const QStringList posted = rows(QStringLiteral("SELECT Estado, AsientoEjercicio, AsientoNumero FROM RemesasCobros"
                                                   " WHERE Empresa = 1 AND Numero = '%1'")
                                        .arg(remittance))
                                   .value(0)
                                   .split(u'|');
    ASSERT_EQ(posted.size(), 3);
    EXPECT_EQ(posted.at(0), QStringLiteral("2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado FROM LDGAsientosCab WHERE Empresa = 1 AND Ejercicio = %1"
                                  " AND Numero = %2")
                       .arg(posted.at(1), posted.at(2))),
        QStringList {QStringLiteral("1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT coalesce(Cuenta, 'error ' || CuentaError), Signo, trim_scale(Importe),"
                                  " coalesce(Efecto, 0) FROM LDGAsientosLin WHERE Empresa = 1 AND Ejercicio = %1"
                                  " AND Numero = %2 ORDER BY Signo")
                       .arg(posted.at(1), posted.at(2))),
        (QStringList {QStringLiteral("57200001|D|") + collected + QStringLiteral("|0"),
            account + QStringLiteral("|H|") + collected + u'|' + bill}));
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(Numero || '|' || Estado, ',' ORDER BY Numero) FROM Efectos"
                                   " WHERE Empresa = 1 AND Cartera = 0 AND Estado <> 0")),
        bill + QStringLiteral("|3"));

    // The customer's statement opens on the account: both invoices' totals
    // in the debit, the collected bill in the credit, and the bills still in
    // the portfolio are what the customer owes.
    const Currency debit = Currency::parse(QStringLiteral("242.55"));
    const Currency owed = debit - Currency::parse(collected);
    {
        auto *w = test::OpenTestModule<TkvLDG531>(QStringLiteral("TkvLDG531"), account);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Account(), account);
        TdcLDGTemporal *h = w->Header();
        EXPECT_EQ(h->Texto[1]->AsString(), QStringLiteral("Comercial Levante S.L."));
        const struct {
            const char *name;
            int column;
            Currency amount;
        } totals[] = {{"Debe", 0, debit}, {"Haber", 1, Currency::parse(collected)}, {"Saldo", 2, owed},
            {"Saldo Cartera", 3, owed}};
        for (const auto &t : totals)
            EXPECT_EQ(h->Money[t.column]->AsCurrency(), t.amount) << t.name;
        EXPECT_EQ(w->LinesView()->RecordCount(), 3);
        EXPECT_EQ(w->MessageText(), QString());
        noErrors("extracto");
        w->Free();
    }
    EXPECT_EQ(Currency::parse(value(QStringLiteral("SELECT trim_scale(sum(Debe) - sum(Haber)) FROM LDGAsientosLin"
                                                   " WHERE Empresa = 1 AND Cuenta = '%1'")
                                        .arg(account))),
        owed);
    const QStringList faults = InvoicingFaults(m_db->Database());
    EXPECT_TRUE(faults.filter(QStringLiteral("cartera")).isEmpty()) << faults.join(u'\n').toStdString();
}

// The only administrator types a wrong password into the login window of
// "Cambiar de Usuario..." until the login is blocked and the program ends;
// started again, the right password is refused while the set time
// (Security/AdministratorBlockMinutes) lasts, and the message says until
// when; once the block is older than that (its time moved back, the clock
// the login compares it with being the server's), the same password lets
// the administrator in.
TEST_F(DayOfBusinessTest, TheOnlyAdministratorIsLockedOutForTheSetTimeOnly)
{
    const QString right = m_form.autoNewPassword; // set at the first start
    // Types each password in turn into the login window, then Return.
    const auto typist = [](std::shared_ptr<QStringList> passwords) {
        test::DeferredContext context = test::NewDeferredContext();
        auto *timer = new QTimer(context.get());
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, context.get(), [passwords] {
            auto *login = qobject_cast<TSplashForm *>(QApplication::activeModalWidget());
            if (!login || passwords->isEmpty() || !login->PasswordEdit()->isVisible())
                return;
            QLineEdit *edit = login->PasswordEdit();
            QTest::keyClick(edit, Qt::Key_Home);
            QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
            QTest::keyClicks(edit, passwords->takeFirst());
            QTest::keyClick(edit, Qt::Key_Return);
        });
        timer->start();
        return context;
    };
    const int attempts = Session().Values().MaxNumberLoginAttempts;
    ASSERT_GE(attempts, 1);
    {
        auto passwords = std::make_shared<QStringList>();
        for (int i = 0; i < attempts; ++i)
            *passwords << QStringLiteral("mala");
        const test::DeferredContext typing = typist(passwords);
        m_form.realLoginWindow = true;
        ASSERT_TRUE(test::ensureActive(&m_form));
        QTest::keyClick(&m_form, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        test::settle();
        EXPECT_TRUE(passwords->isEmpty());
    }
    EXPECT_EQ(m_messages.texts().value(m_messages.texts().size() - 1), UserBlockedByAttemptsText())
        << m_messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(m_form.isVisible());
    const QStringList blocked
        = rows(QStringLiteral("SELECT Estatus, FechaBloqueo FROM Usuarios WHERE Login = 'Admin'")).value(0).split(u'|');
    ASSERT_EQ(blocked.size(), 2);
    EXPECT_EQ(blocked.at(0), QStringLiteral("1"));
    const QDateTime blockedAt = QDateTime::fromString(blocked.at(1), Qt::ISODateWithMs);
    ASSERT_TRUE(blockedAt.isValid()) << blocked.at(1).toStdString();
    m_db.reset();
    m_form.Shutdown();

    // Started again, the right password typed into the login window;
    // `beforeEnd` runs on its database before it ends. What it said, and
    // Admin's Estatus once in or refused.
    struct Run {
        bool started = false;
        QStringList texts;
        QString status;
    };
    const auto start = [this, typist](const QString &password, const QString &beforeEnd) {
        Run run;
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        form.FormCreate({});
        form.realLoginWindow = true;
        auto passwords = std::make_shared<QStringList>(QStringList {password});
        {
            const test::DeferredContext typing = typist(passwords);
            run.started = form.StartUp();
        }
        EXPECT_TRUE(passwords->isEmpty());
        run.texts = messages.texts();
        m_db = std::make_unique<TfwConnection>();
        m_db->Open();
        if (!beforeEnd.isEmpty())
            exec(beforeEnd);
        run.status = value(QStringLiteral("SELECT Estatus FROM Usuarios WHERE Login = 'Admin'"));
        m_db.reset();
        form.Shutdown();
        return run;
    };
    // Within the set time: refused, saying until when. The block is then
    // made older than the set time.
    const Run refused = start(right,
        QStringLiteral("UPDATE Usuarios SET FechaBloqueo = FechaBloqueo - make_interval(mins => %1)"
                       " WHERE Login = 'Admin'")
            .arg(AdministratorBlockMinutes() + 1));
    EXPECT_FALSE(refused.started);
    const QDateTime until = blockedAt.addSecs(60 * AdministratorBlockMinutes());
    EXPECT_EQ(refused.texts, QStringList {UserBlockedText(QStringLiteral("Admin"), until)});
    EXPECT_EQ(refused.status, QStringLiteral("1"));
    // Past it: in, and the block is lifted.
    const Run admitted = start(right, QString());
    EXPECT_TRUE(admitted.started) << admitted.texts.join(u'\n').toStdString();
    EXPECT_EQ(admitted.status, QStringLiteral("0"));
}

} // namespace
} // namespace talvo::endtoend
