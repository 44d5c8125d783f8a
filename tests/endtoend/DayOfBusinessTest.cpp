// A day of business through the real program, offscreen: from an empty
// folder the first start creates the database on the embedded server, the
// first administrator sets a password and the first company is saved; then
// through the windows the menu opens: the company's bank, a customer with
// its bank account and SEPA mandate, a product kept in stock and a service,
// the stock's entry, an order of both served into a delivery note, invoiced
// and posted, its two bills in the portfolio, the first collected through a
// remittance that is posted, and the customer's statement.
// Each step checks the rows it leaves in the database.
#include <QDir>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextEdit>
#include <QTemporaryDir>
#include <memory>

#include "accounting/dmLDGTemporal.h"
#include "accounting/ui/kvLDG522.h"
#include "accounting/ui/kvLDG531.h"
#include "customers/ui/kvVE002.h"
#include "customers/ui/kvVE005.h"
#include "framework/data/fwDB.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwIncidencesForm.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwServices.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ui/kvPR002.h"
#include "sales/SalesDocumentComponents.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvDocumentosVentas.h"
#include "sales/ui/kvVE202.h"
#include "sales/ui/kvVE290.h"
#include "sales/ui/kvVE391.h"
#include "sales/ui/kvVE402.h"
#include "shell/core/MenuTree.h"
#include "stock/dmDiarioMovProductos.h"
#include "stock/ui/StockDocumentCards.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/shell/app/FreshInstallation.h"
#include "tests/support/PdfTools.h"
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

// Computed once with python3-stdnum: valid Spanish IBANs and NIFs.
const QString kCompanyIban = QStringLiteral("ES9121000418450200051332");
const QString kCustomerIban = QStringLiteral("ES7620770024003102575766");
const QString kCustomerNif = QStringLiteral("B12345674");

class DayOfBusinessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_folder.isValid());
        // The first company is given its tax number and fiscal address, which
        // the bank file's presenter needs.
        TGN901B::SetDefaultModalRunner([](TGN901B &w) {
            const struct {
                const char *key, *value;
            } values[] = {{"NIF", "12345678Z"}, {"DomicilioFiscal", "Calle Mayor 1"}, {"CPostal", "46001"},
                {"Poblacion", "Valencia"}};
            for (const auto &v : values)
                if (TfwDataSheetNode *node = w.Node(QString::fromLatin1(v.key)))
                    node->SetText(QString::fromLatin1(v.value));
            w.OkButton()->click();
            return w.result();
        });
        m_messages.answer(TfwScriptedMessages::option(0)); // "&Crear Nueva Base de Datos"
        // The new company takes the model chart, whatever boxes come before.
        m_messages.onMessage = [this](const TfwMessageRequest &box) {
            if (box.text == QStringLiteral("¿Desea Copiar el Plan Contable Modelo?"))
                m_messages.answer(TfwScriptedMessages::result(mrYes));
        };
        m_form.FormCreate({});
        {
            const CreateDatabaseAnswer create;
            ASSERT_TRUE(m_form.StartUp()) << m_messages.texts().join(u'\n').toStdString();
        }
        m_messages.onMessage = nullptr;
        // A process's incidences are kept for the test instead of shown.
        ReplaceService(
            &TfwServices::incidencesWindow,
            [this](const TfwIncidenceCollection &incidences, const QString &title) {
                for (int i = 0; i < incidences.Count(); ++i)
                    m_incidences << title + QStringLiteral(": ") + incidences.Items(i)->Text;
            },
            "IncidencesWindow");
        m_form.resize(1280, 800);
        m_form.show();
        test::settle();
        m_db = std::make_unique<TfwConnection>();
        m_db->Open();
    }
    void TearDown() override
    {
        m_form.CloseModuleWindows();
        test::settle();
        m_db.reset();
        m_form.Shutdown();
    }

    // The menu entry `code` run from the main window, and the window it opened.
    template<class W> W *fromMenu(const QString &code)
    {
        const TfwModule *entry = ModuleCatalogue().FindByCode(code);
        if (!entry) {
            ADD_FAILURE() << "no menu entry " << code.toStdString();
            return nullptr;
        }
        m_form.ExecuteMenuCommand(*entry);
        test::settle();
        const QString className = ModuleClassOfCode(code);
        for (QMdiSubWindow *sub : m_form.mdiArea()->subWindowList())
            if (auto *w = qobject_cast<W *>(sub->widget());
                w && w->ClassName().compare(className, Qt::CaseInsensitive) == 0)
                return w;
        ADD_FAILURE() << "the menu entry " << code.toStdString() << " opened no " << className.toStdString();
        return nullptr;
    }
    void close(TfwModuleForm *w)
    {
        w->CloseModule();
        test::settle();
    }
    // The rows of a statement on the program's database, columns joined by '|'.
    QStringList rows(const QString &sql)
    {
        QSqlQuery q(m_db->Database());
        if (!q.exec(sql)) {
            ADD_FAILURE() << q.lastError().text().toStdString() << " in " << sql.toStdString();
            return {};
        }
        QStringList out;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            out << values.join(u'|');
        }
        return out;
    }
    QString value(const QString &sql) { return rows(sql).value(0); }
    // No error box since the last look.
    void noErrors(const char *step)
    {
        for (qsizetype i = m_seen; i < m_messages.messages.size(); ++i)
            if (m_messages.messages.at(i).type == mtError)
                ADD_FAILURE() << step << ": " << m_messages.messages.at(i).text.toStdString();
        m_seen = m_messages.messages.size();
        for (const QString &text : std::as_const(m_incidences))
            ADD_FAILURE() << step << ": " << text.toStdString();
        m_incidences.clear();
    }

    FreshInstallation m_home;
    QTemporaryDir m_folder;
    TfwScriptedMessages m_messages;
    ScriptedMainForm m_form;
    std::unique_ptr<TfwConnection> m_db;
    qsizetype m_seen = 0;
    QStringList m_incidences;
};

TEST_F(DayOfBusinessTest, FromAnEmptyFolderToTheCustomersStatement)
{
    const int year = QDate::currentDate().year();
    // The first start: the company, its fiscal year and VAT types.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT ID, NIF, Decimales FROM Empresa")), QStringList {QStringLiteral("1|12345678Z|2")});
    EXPECT_EQ(
        value(QStringLiteral("SELECT count(*) FROM LDGEjercicios WHERE Empresa = 1 AND Ejercicio = %1").arg(year)),
        QStringLiteral("1"));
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
    // The start-up files are found where the installation keeps them.
    for (const TfwMessageRequest &m : std::as_const(m_messages.messages))
        EXPECT_FALSE(m.text.contains(QCoreApplication::applicationDirPath())) << m.text.toStdString();

    // The company's bank, with a valid IBAN.
    {
        auto *w = fromMenu<TkvCA003>(QStringLiteral("CA003"));
        ASSERT_NE(w, nullptr);
        w->AppendMainRecord();
        TdcBancos *b = w->Banks();
        b->Codigo->setAsString(QStringLiteral("B1"));
        b->Nombre->setAsString(QStringLiteral("Banco de la Empresa"));
        b->CCC->setAsString(kCompanyIban);
        b->Swift->setAsString(QStringLiteral("CAIXESBBXXX"));
        b->CuentaContable->setText(QStringLiteral("572.1")); // the model chart's bank account
        w->SaveChanges();
        noErrors("banco");
        close(w);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, CCC, CuentaContable FROM Bancos WHERE Empresa = 1")),
        QStringList {QStringLiteral("B1|") + kCompanyIban + QStringLiteral("|57200001")});

    // The customer: NIF, payment method of two bills, bank account with its mandate.
    int customer = 0;
    {
        auto *w = fromMenu<TkvVE002>(QStringLiteral("VE002"));
        ASSERT_NE(w, nullptr);
        w->AppendMainRecord();
        TdcClientes *k = w->Customers();
        customer = k->Codigo->AsInteger();
        k->Nombre->setAsString(QStringLiteral("Comercial Levante S.L."));
        k->NIF->setAsString(kCustomerNif);
        k->FormaPago->setAsString(QStringLiteral("Giro2x30"));
        k->DataSet()->FieldByName(QStringLiteral("eFacturaTipo"))->setValue(1); // invoices in PDF
        w->SaveChanges();
        noErrors("cliente");
        auto *accounts = test::OpenTestModule<TkvVE005>(QStringLiteral("TkvVE005"), customer, k);
        TdcClientesCtaPago *a = accounts->Accounts();
        a->Append();
        a->Codigo->setAsString(QStringLiteral("1"));
        a->NumeroCuenta->setText(kCustomerIban);
        a->SEPA_ReferenciaMandato->setAsString(QStringLiteral("MANDATO-1"));
        a->SEPA_FechaFirmaMandato->setAsDateTime(QDateTime(QDate(year, 1, 2), QTime()));
        a->Post();
        noErrors("domiciliación");
        accounts->Free();
        close(w);
    }
    ASSERT_GT(customer, 0);
    const QString account
        = value(QStringLiteral("SELECT CuentaContable FROM Clientes WHERE Empresa = 1 AND Codigo = %1").arg(customer));
    EXPECT_EQ(rows(QStringLiteral("SELECT NIF, FormaPago, CtaPago FROM Clientes WHERE Empresa = 1 AND Codigo = %1")
                       .arg(customer)),
        QStringList {kCustomerNif + QStringLiteral("|Giro2x30|1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT NumeroCuenta FROM ClientesCtaPago WHERE Empresa = 1 AND Cliente = %1")
                       .arg(customer)),
        QStringList {kCustomerIban});
    EXPECT_FALSE(account.isEmpty());

    // Two products: one kept in stock, one service.
    {
        auto *w = fromMenu<TkvPR002>(QStringLiteral("PR002"));
        ASSERT_NE(w, nullptr);
        const struct {
            const char *code, *name, *vat;
            int warns;
        } products[] = {{"TORN", "Tornillo M8", "Normal", 1}, {"MONT", "Montaje", "Reducido", 0}};
        for (const auto &p : products) {
            w->AppendMainRecord();
            TdcProductos *r = w->Products();
            r->Codigo->setAsString(QString::fromLatin1(p.code));
            r->Nombre->setAsString(QString::fromLatin1(p.name));
            r->TipoIVA->setAsString(QString::fromLatin1(p.vat));
            r->AvisaFaltaStock->setAsInteger(p.warns);
            r->GrupoContable->setAsString(QStringLiteral("General"));
            w->SaveChanges();
            noErrors(p.code);
        }
        close(w);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, TipoIVA FROM Productos WHERE Empresa = 1 ORDER BY Codigo")),
        (QStringList {QStringLiteral("MONT|Reducido"), QStringLiteral("TORN|Normal")}));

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
        noErrors("pedido");
        close(w);
    }
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, trim_scale(Unidades) FROM DocumentosVentasLin WHERE Empresa = 1"
                                  " AND TipoDoc = 2 AND Numero = '%1' ORDER BY Linea")
                       .arg(order)),
        (QStringList {QStringLiteral("TORN|10"), QStringLiteral("MONT|1")}));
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
        w->Run();
        test::settle();
        w->SelectAll();
        auto notes = std::make_shared<QStringList>();
        {
            const test::DeferredContext answering
                = test::answerModals<sales::TkvVE290A>({[notes](sales::TkvVE290A *list) {
                      *notes = test::ColumnValues(list->MainDataSet(), QStringLiteral("NumAlbaran"));
                      list->CloseModule();
                  }});
            w->ProcessSelected();
        }
        ASSERT_EQ(notes->size(), 1) << m_messages.texts().join(u'\n').toStdString();
        note = notes->at(0);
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

    // Invoiced (numbered in its series), printed to PDF and posted.
    auto invoice = std::make_shared<QString>();
    {
        auto *w = fromMenu<sales::TkvVE391>(QStringLiteral("VE391"));
        ASSERT_NE(w, nullptr);
        w->NextButton()->click();
        test::settle();
        w->SelectAll();
        const QString folder = m_folder.path();
        const test::DeferredContext answering
            = test::answerModals<sales::TkvVE391A>({[this, invoice, folder](sales::TkvVE391A *list) {
                  *invoice = test::ColumnValues(list->MainDataSet(), QStringLiteral("NumFactura")).value(0);
                  // "Generar PDF" of the invoices made, into the folder, without mail.
                  {
                      const test::DeferredContext choosing
                          = test::answerModals<sales::TkvVE402F>({[folder](sales::TkvVE402F *options) {
                                options->DataSheet()->NodeByName(QStringLiteral("Carpeta"))->SetValue(folder);
                                options->DataSheet()->NodeByName(QStringLiteral("EnviarPorEmail"))->SetValue(false);
                                options->Execute();
                            }});
                      m_messages.answer(TfwScriptedMessages::result(mrNo)); // "¿Desea ver su contenido?"
                      list->GeneratePDF();
                  }
                  try {
                      // The posted entries' draft diagnosis opens after the
                      // posting: it checks the draft into the journal and closes.
                      const test::DeferredContext drafts = test::answerModals<TkvLDG522>({[this](TkvLDG522 *w) {
                          QPointer<TkvLDG522> diagnosis = w;
                          w->NextButton()->click();
                          test::settle();
                          if (diagnosis)
                              diagnosis->FinishButton()->click();
                          test::settle();
                          if (diagnosis && diagnosis->isVisible()) {
                              m_incidences << QStringLiteral("la diagnosis de borradores no se cierra");
                              diagnosis->CloseModule();
                          }
                      }});
                      list->PostAll();
                  } catch (const std::exception &e) {
                      m_incidences << QString::fromUtf8(e.what());
                  }
                  const qsizetype asked = m_messages.messages.size();
                  m_messages.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes)});
                  list->CloseModule();
                  if (list->isVisible()) {
                      QStringList questions;
                      for (qsizetype i = asked; i < m_messages.messages.size(); ++i)
                          questions << m_messages.messages.at(i).text;
                      m_incidences << QStringLiteral("la lista de facturas no se cierra: ") + questions.join(u'/');
                      list->CloseWithResult(mrCancel);
                  }
              }});
        EXPECT_TRUE(w->RunInvoicing()) << m_messages.texts().join(u'\n').toStdString();
        noErrors("factura");
        close(w);
    }
    ASSERT_FALSE(invoice->isEmpty());
    // Printed to PDF with the installation's own invoice format.
    {
        const QStringList pdfs = QDir(m_folder.path()).entryList({QStringLiteral("Factura *.pdf")}, QDir::Files);
        ASSERT_EQ(pdfs.size(), 1) << m_messages.texts().join(u'\n').toStdString();
        const QString text = testsupport::pdfText(QDir(m_folder.path()).filePath(pdfs.at(0)));
        for (const QString &shown : {*invoice, kCustomerNif, QStringLiteral("184,80")})
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << " not in:\n" << text.toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Serie, Estado, trim_scale(TotalFactura) FROM FacturasVentas"
                                  " WHERE Empresa = 1")),
        QStringList {*invoice + QStringLiteral("|1|3|184.8")});
    EXPECT_EQ(value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 10")), *invoice);
    EXPECT_EQ(
        value(QStringLiteral("SELECT Estado FROM AlbaranesVentasCab WHERE Empresa = 1 AND Numero = '%1'").arg(note)),
        QStringLiteral("2"));

    // One balanced entry: the customer, the sales and the output VAT; the VAT book holds the invoice.
    const QString entry = value(QStringLiteral("SELECT AsientoNumero FROM FacturasVentas WHERE Empresa = 1"));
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
    EXPECT_EQ(value(QStringLiteral("SELECT GestionFicha || '|' || GestionCodigo || '|' || NIF FROM LDGCuentas"
                                   " WHERE Empresa = 1 AND Cuenta = '%1'")
                        .arg(account)),
        QStringLiteral("1|%1|%2").arg(customer).arg(kCustomerNif));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT c.Documento, trim_scale(i.Base), trim_scale(i.PorcIVA), trim_scale(i.CuotaIVA)"
                            " FROM LDGFacturasCab c JOIN LDGFacturasIVA i ON i.Empresa = c.Empresa"
                            " AND i.Ejercicio = c.Ejercicio AND i.Libro = c.Libro AND i.Numero = c.Numero"
                            " WHERE c.Empresa = 1 AND c.Libro = 1 ORDER BY 2")),
        (QStringList {*invoice + QStringLiteral("|52.5|10|5.25"), *invoice + QStringLiteral("|105|21|22.05")}));

    // Its two bills in the portfolio.
    const QStringList bills = rows(QStringLiteral("SELECT Numero FROM Efectos WHERE Empresa = 1 AND Cartera = 0"
                                                  " AND Factura = '%1' ORDER BY NumeroVto")
                                       .arg(*invoice));
    ASSERT_EQ(bills.size(), 2);
    EXPECT_EQ(
        value(QStringLiteral("SELECT trim_scale(sum(ImportePdte)) FROM Efectos WHERE Factura = '%1'").arg(*invoice)),
        QStringLiteral("184.8"));

    // The first bill goes into a collection remittance whose SEPA file
    // validates; processed, it is posted.
    QString remittance;
    {
        auto *w = fromMenu<TkvRemittanceCard>(QStringLiteral("CA640"));
        ASSERT_NE(w, nullptr);
        noErrors("remesa abierta");
        w->AppendMainRecord();
        TdcRemesas *h = w->Header();
        h->Serie->setAsInteger(1);
        h->Banco->setAsString(QStringLiteral("B1"));
        h->Fecha->setAsDateTime(QDateTime(QDate::currentDate(), QTime()));
        w->SaveChanges();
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
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM Efectos WHERE Empresa = 1 AND Remesa = '%1'").arg(remittance)),
        QStringList {bills.at(0)});
    QString complaints;
    EXPECT_TRUE(test::schemaValid(QStringLiteral("pain.008.001.02.xsd"),
        QDir(m_folder.path()).filePath(QStringLiteral("REMESA_%1.xml").arg(remittance)), &complaints))
        << complaints.toStdString();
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
        (QStringList {QStringLiteral("57200001|D|92.8|0"), account + QStringLiteral("|H|92.8|") + bills.at(0)}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Estado FROM Efectos WHERE Empresa = 1 AND Cartera = 0"
                                  " AND Factura = '%1' ORDER BY NumeroVto")
                       .arg(*invoice)),
        (QStringList {bills.at(0) + QStringLiteral("|3"), bills.at(1) + QStringLiteral("|0")}));

    // The customer's statement opens on the account: the invoice's total in
    // the debit, the collected bill in the credit, and the bill still in the
    // portfolio is what the customer owes.
    {
        auto *w = test::OpenTestModule<TkvLDG531>(QStringLiteral("TkvLDG531"), account);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Account(), account);
        TdcLDGTemporal *h = w->Header();
        EXPECT_EQ(h->Texto[1]->AsString(), QStringLiteral("Comercial Levante S.L."));
        const struct {
            const char *name;
            int column;
            const char *amount;
        } totals[] = {{"Debe", 0, "184.8"}, {"Haber", 1, "92.8"}, {"Saldo", 2, "92"}, {"Saldo Cartera", 3, "92"}};
        for (const auto &t : totals)
            EXPECT_EQ(h->Money[t.column]->AsCurrency(), Currency::parse(QString::fromLatin1(t.amount))) << t.name;
        EXPECT_EQ(w->LinesView()->RecordCount(), 2);
        EXPECT_EQ(w->MessageText(), QString());
        noErrors("extracto");
        w->Free();
    }
    EXPECT_EQ(value(QStringLiteral("SELECT trim_scale(sum(Debe) - sum(Haber)) FROM LDGAsientosLin"
                                   " WHERE Empresa = 1 AND Cuenta = '%1'")
                        .arg(account)),
        QStringLiteral("92"));
    const QStringList faults = InvoicingFaults(m_db->Database());
    EXPECT_TRUE(faults.filter(QStringLiteral("cartera")).isEmpty()) << faults.join(u'\n').toStdString();
}

} // namespace
} // namespace talvo::endtoend
