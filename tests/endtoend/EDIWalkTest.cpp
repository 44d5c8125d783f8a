// The EDI windows walked from the menu of a new installation at 1280x800,
// as a user does: the order files dropped into a folder and received with
// "Recibir Pedidos EDI", its folder typed into the sheet and the wizard
// gone through with its buttons; the despatch advice, the invoices, their
// relation, the sales report, the entry export and the Factura-e gone
// through the same way to the rows and files they write. The masters they
// name (the customer's EDI codes, the purchasing central, the operational
// point, the product's bar code and the accounts an invoice posts to) are
// written by SQL on the test's connection, as no window of the first start
// makes them.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "interchange/ui/kvVE414.h"
#include "interchange/ui/kvVE432.h"
#include "interchange/ui/kvVE433.h"
#include "interchange/ui/kvVE434.h"
#include "interchange/ui/kvVE435.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/SalesBuilders.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

// A fixed-width record: the texts at their 1-based positions.
QString ediWalkRecord(int width, std::initializer_list<std::pair<int, QString>> fields)
{
    QString line(width, u' ');
    for (const auto &[pos, text] : fields)
        line.replace(pos - 1, text.size(), text);
    return line;
}

class EDIWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        FreshProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_edi.isValid());
    }

    // Customer 1 orders with EDI code ...024 and receives at ...031; P001
    // sells at 10 by its bar code; one purchasing central and one
    // operational point.
    void writeOrderMasters()
    {
        exec(QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) SELECT 1, 'GENERAL', 21, 5.2"
                            " WHERE NOT EXISTS (SELECT 1 FROM TiposIVA WHERE Empresa = 1 AND Nombre = 'GENERAL')"));
        exec(QStringLiteral("INSERT INTO CentralesCompra (Empresa, Codigo, EAN) VALUES (1, 'C1', '8400000000055')"));
        exec(QStringLiteral(
            "INSERT INTO PuntosOperacionales (Empresa, Codigo, EAN) VALUES (1, 'PO1', '8400000000017')"));
        exec(QStringLiteral(
            "INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA, TipoNIF,"
            " TTelefono3, AplicarIPV, Actualizado, EDI_Pide, EDI_Recibe) VALUES (1, 1, 'Cliente EDI', 'CONTADO', 0,"
            " 0, 1, 1, 6, 0, LOCALTIMESTAMP(3), '8400000000024', '8400000000031')"));
        exec(QStringLiteral(
            "INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, GrupoContable, TCCosteEstandard, TCDto1,"
            " TCDto2, TCRecargo1, TCRecargo2, IPV, UltimoCoste, TVTarifaVenta, TVMargen, TVBaseCalculo, TVRedondeo,"
            " Estatus, Bloqueado, DimVariantes, CantPorEnvase, PermiteDtoClieProd, PermiteComision, AvisaFaltaStock,"
            " EnviarATPV, FechaAlta, CodBarras) VALUES (1, 'P001', 'Producto EDI', 'GENERAL', 'MERC', 0, 0, 0, 0, 0,"
            " 0, 0, 10, 0, 0, 3, 0, 0, 0, 1, 1, 1, 1, 1, LOCALTIMESTAMP(3), '8412345678905')"));
    }

    void writeFile(const QString &name, const QString &text)
    {
        QFile file(m_edi.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toLatin1());
    }
    // One order of customer 1 for 10 of P001 at 10, with its flag.
    void deliverOrder()
    {
        writeFile(QStringLiteral("cabped.txt"),
            ediWalkRecord(980,
                {{1, "00000001"}, {9, "220"}, {15, "PED-9"}, {30, "20240310"}, {147, "8400000000055"},
                    {164, "8400000000024"}, {215, "8400000000031"}, {757, "000000000100000"}, {968, "8400000000017"}})
                + QStringLiteral("\r\n"));
        writeFile(QStringLiteral("linped.txt"),
            ediWalkRecord(391,
                {{1, "00000001"}, {14, "8412345678905"}, {257, "000000000010000"}, {275, "000000000000000"},
                    {377, "000000000100000"}})
                + QStringLiteral("\r\n"));
        writeFile(QStringLiteral("obsped.txt"), QString());
        writeFile(QStringLiteral("Entrada.flg"), QString());
    }
    QStringList entries(const QString &subfolder = {}) const
    {
        return QDir(m_edi.filePath(subfolder)).entryList(QDir::Files, QDir::Name);
    }

    // The list's row `row` ticked by a click on its check cell.
    static bool tick(TfwModuleQueryWizard *w, int row)
    {
        TfwDBGrid *grid = w->Grid();
        for (int c = 0; grid && c < grid->model()->columnCount(); ++c)
            if (grid->ColumnAt(c) == w->CheckColumn())
                return test::clickCell(grid, grid->model()->index(row, c));
        return false;
    }
    // The numbers the list of the query wizard shows.
    static QStringList listed(TfwModuleQueryWizard *w)
    {
        QStringList out;
        TfwQuery *q = w->RunMaker()->GetQuery();
        if (!q->Active())
            return out;
        for (q->First(); !q->Eof(); q->Next())
            out << q->FieldByName(QStringLiteral("Numero"))->AsString();
        q->First();
        return out;
    }
    // "Carpeta Destino" typed, "Siguiente" clicked: the list once it shows.
    QStringList listOnFolder(TfwModuleQueryWizard *w)
    {
        if (!test::typeIntoSheet(w->FilterSheet(), QStringLiteral("Carpeta Destino"), m_edi.path())) {
            ADD_FAILURE() << "no Carpeta Destino on the sheet";
            return {};
        }
        if (!test::clickButton(w->NextButton())) {
            ADD_FAILURE() << "Siguiente cannot be clicked";
            return {};
        }
        test::waitUntil([w] { return w->RunMaker()->GetQuery()->Active(); });
        return listed(w);
    }

    // Delivery note A-0123 of customer 1 through central C1 from operational
    // point PO1, one pallet holding its line; not sent yet.
    void writeDeliveryNote()
    {
        writeOrderMasters();
        test::FxSalesHeader note;
        note.numero = QStringLiteral("A-0123");
        test::FxSalesLine line;
        line.linea = 10000;
        test::writeSalesDocument(m_db->Database(), note, {line});
        exec(QStringLiteral("UPDATE AlbaranesVentasCab SET EDINumExpedicion = NULL, CentralCompras = 'C1',"
                            " PuntoOperacional = 'PO1', SuReferencia = 'PED-9', Departamento = 'D1'"));
        exec(QStringLiteral("UPDATE AlbaranesVentasLin SET Envases = 1, CantPorEnvase = 1"));
        exec(QStringLiteral("INSERT INTO AlbaranesVentasEmbalajes (Empresa, Numero, Pos, Nivel, TipoEmbalaje,"
                            " TipoCodigoEAN, EAN) VALUES (1, 'A-0123', 10, 0, 0, 1, '8400000009999')"));
        exec(QStringLiteral("INSERT INTO AlbaranesVentasEmbalajesContenido (Empresa, Numero, Pos, Linea, Cantidad)"
                            " VALUES (1, 'A-0123', 10, 10000, 1)"));
    }

    // Invoice F1 of customer 1, whose EDI invoice code is ...048, from its
    // note A1: one line of 10 at 10 with VAT at 21, paid by giro.
    void writeInvoice()
    {
        writeOrderMasters();
        exec(QStringLiteral("INSERT INTO FormasPago (Empresa, Codigo, Descripcion, EquivalenciaEDI)"
                            " VALUES (1, 'GIROEDI', 'Giro', '42')"));
        exec(QStringLiteral("UPDATE Clientes SET NombreFiscal = 'Cliente EDI SA', SuCodigo = 'PROV9',"
                            " EDI_Factura = '8400000000048' WHERE Empresa = 1 AND Codigo = 1"));
        exec(QStringLiteral(
            "INSERT INTO FacturasVentas (Empresa, Numero, Serie, Fecha, Estado, Cliente, Nombre, NombreFiscal,"
            " Direc1, Poblacion, CPostal, NIF, CentralCompras, PuntoOperacional, FormaPago, RegimenIVA,"
            " ImporteNeto, ImporteDtos, PorcFinan, ImporteFinan, ImporteIRPF, ImporteIVA, ImporteIPV,"
            " ImporteSuplidos) VALUES (1, 'F1', 1, '2024-03-15', 1, 1, 'Cliente EDI', 'Cliente EDI SA',"
            " 'Calle Nueva 2', 'Huesca', '22001', 'A22222222', 'C1', 'PO1', 'GIROEDI', 0, 100, 0, 0, 0, 0, 21,"
            " 0, 0)"));
        exec(QStringLiteral("INSERT INTO FacturasVentasAlba (Empresa, Numero, NumAlbaran) VALUES (1, 'F1', 'A1')"));
        exec(QStringLiteral("INSERT INTO FacturasVentasIVA (Empresa, Numero, Tipo, Base, PorcIVA, CuotaIVA)"
                            " VALUES (1, 'F1', '1', 100, 21, 21)"));
        exec(QStringLiteral(
            "INSERT INTO AlbaranesVentasCab (Empresa, Numero, Serie, Fecha, Estado, VenCliente, FraCliente,"
            " SuReferencia, Departamento, CentralCompras, PuntoOperacional) VALUES (1, 'A1', 1, '2024-03-14', 2, 1,"
            " 1, 'PED-77', 'D01', 'C1', 'PO1')"));
        exec(QStringLiteral(
            "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Descripcion, Cantidad,"
            " CantAFacturar, IVA, IPV, PrecioVenta, PrecioNetoDL, DtoLinea1, DtoLinea2, DtoLinea3, DtoCantidad,"
            " DtoCliente, Importe, CantPorEnvase, DimVariantes) VALUES (1, 'A1', 1, 'P001', 'Producto EDI', 10, 10,"
            " 21, 0, 10, 10, 0, 0, 0, 0, 0, 100, 1, 0)"));
    }

    // The texts of the boxes shown since the last look; an error box among
    // them fails the test.
    QStringList toldSinceLastLook()
    {
        QStringList told;
        for (const TfwMessageRequest &box : newBoxes()) {
            if (box.type == mtError)
                ADD_FAILURE() << box.text.toStdString();
            told << box.text;
        }
        return told;
    }
    // Invoice F1 with what its posting reads: the customer's account and
    // business group, the VAT type's account, the sales account of the
    // product's group and the fiscal year of its date.
    void writePostableInvoice()
    {
        writeInvoice();
        exec(QStringLiteral("INSERT INTO LDGEjercicios (Empresa, Ejercicio, Estado, FechaApertura, FechaCierre,"
                            " ContadorAsientos) VALUES (1, 2024, 0, '2024-01-01', '2024-12-31', 0)"
                            " ON CONFLICT DO NOTHING"));
        exec(
            QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo) SELECT DISTINCT 1, left(a.c, l),"
                           " 'Cuenta ' || left(a.c, l) FROM (SELECT unnest(ARRAY['43000001', '47700001',"
                           " '70000001', '57000001']) AS c) a, unnest(ARRAY[1, 2, 3, 4, 8]) l ON CONFLICT DO NOTHING"));
        exec(
            QStringLiteral("UPDATE Clientes SET CuentaContable = '43000001', GrupoContable = 'NAC', NIF = 'A22222222',"
                           " DirFiscal1 = 'Calle Nueva 2', Poblacion = 'Huesca', CPostal = '22001' WHERE Empresa = 1"));
        exec(
            QStringLiteral("UPDATE TiposIVA SET CtaRepercutido = '47700001' WHERE Empresa = 1 AND Nombre = 'GENERAL'"));
        exec(QStringLiteral("UPDATE FacturasVentasIVA SET Tipo = 'GENERAL'"));
        exec(QStringLiteral("UPDATE Productos SET GrupoContable = 'MERC' WHERE Empresa = 1"));
        exec(QStringLiteral(
            "UPDATE AlbaranesVentasCab SET GrupoContable = 'NAC', NumFactura = 'F1' WHERE Numero = 'A1'"));
        exec(QStringLiteral("UPDATE AlbaranesVentasLin SET GrupoContable = 'MERC', TipoIVA = 'GENERAL'"
                            " WHERE Numero = 'A1'"));
        exec(QStringLiteral("INSERT INTO GruposContablesCtas (Empresa, GrupoContableNegocio, GrupoContableProducto,"
                            " CtaVentas) VALUES (1, 'NAC', 'MERC', '70000001') ON CONFLICT DO NOTHING"));
        exec(QStringLiteral(
            "UPDATE FormasPago SET Contrapartida = '57000001' WHERE Empresa = 1 AND Codigo = 'GIROEDI'"));
    }

    QTemporaryDir m_edi;
};

// "Recibir Pedidos EDI": the folder typed, "Siguiente" lists the four
// files, "Finalizar" receives the order, lists it in "Documentos
// Generados" and moves the files to Ok; the order and its line are the
// file's.
// Off until the folder typed into the sheet reaches the wizard: after
// typeIntoSheet the node still shows nothing and "Siguiente" reads no folder.
TEST_F(EDIWalkTest, ReceivesAnOrderFromTheFolderTyped)
{
    writeOrderMasters();
    deliverOrder();
    auto *w = fromMenu<interchange::TkvVE433>(QStringLiteral("VE433"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Recibir Pedidos EDI"));
    ASSERT_TRUE(test::typeIntoSheet(w->OptionSheet(), QStringLiteral("Carpeta"), m_edi.path()));
    ASSERT_TRUE(test::clickButton(w->NextButton()));
    test::waitUntil([w] { return w->ActivePage() == QStringLiteral("Grid"); });
    EXPECT_EQ(w->Folder(), m_edi.path());
    shot("recibir_pedidos_edi");
    QStringList files;
    dataset::DataSet *pending = w->PedidosPendientes();
    for (pending->First(); !pending->Eof(); pending->Next())
        files << pending->FieldByName(QStringLiteral("Archivo"))->AsString();
    EXPECT_EQ(files, (QStringList {"cabped.txt", "linped.txt", "obsped.txt", "Entrada.flg"}));

    auto listed = std::make_shared<QStringList>();
    {
        const test::DeferredContext answering
            = test::answerModals<interchange::TkvVE433A>({[listed](interchange::TkvVE433A *list) {
                  *listed << list->windowTitle();
                  dataset::DataSet *rows = list->MainDataSet();
                  for (rows->First(); !rows->Eof(); rows->Next())
                      *listed << rows->FieldByName(QStringLiteral("TipoDoc"))->AsString() + u'|'
                              + rows->FieldByName(QStringLiteral("NumPedido"))->AsString() + u'|'
                              + rows->FieldByName(QStringLiteral("NombreCliente"))->AsString();
                  list->CloseModule();
              }});
        ASSERT_TRUE(test::clickButton(w->FinishButton()));
        test::waitUntil([listed] { return !listed->isEmpty(); });
        test::settle();
    }
    noErrors("recepción");
    EXPECT_EQ(*listed, (QStringList {"Documentos Generados", "Pedido|A000001|Cliente EDI"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero || '|' || TipoDoc || '|' || VenCliente || '|' || SuReferencia"
                                  " || '|' || Fecha::date || '|' || CentralCompras || '|' || PuntoOperacional"
                                  " FROM DocumentosVentasCab")),
        QStringList {"A000001|2|1|PED-9|2024-03-10|C1|PO1"});
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero || '|' || Producto || '|' || CodEAN || '|' || Cantidad || '|' ||"
                                  " PrecioVenta || '|' || Importe FROM DocumentosVentasLin")),
        QStringList {"A000001|P001|8412345678905|10.0000|10.0000|100.0000"});
    EXPECT_TRUE(entries().isEmpty()) << entries().join(u',').toStdString();
    EXPECT_EQ(entries(QStringLiteral("Ok")).size(), 4);
}

// "EDI: Envio de Albaranes": the folder typed, the pending note listed and
// ticked by a click on its check cell, "Finalizar" writes the despatch
// advice with its flag, asks whether to print and stamps the note as sent;
// with the flag still there the list stops.
// Off for the same reason: "Carpeta Destino" keeps "EDI".
TEST_F(EDIWalkTest, SendsTheDeliveryNoteTicked)
{
    writeDeliveryNote();
    auto *w = fromMenu<interchange::TkvVE434>(QStringLiteral("VE434"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("EDI: Envio de Albaranes"));
    ASSERT_EQ(listOnFolder(w), QStringList {QStringLiteral("A-0123")});
    EXPECT_EQ(w->Folder(), m_edi.path());
    ASSERT_TRUE(tick(w, 0));
    EXPECT_EQ(w->SelectedRows().size(), 1);
    shot("envio_albaranes");
    m_messages.answer(TfwScriptedMessages::option(1)); // "&No Imprimir"
    ASSERT_TRUE(test::clickButton(w->FinishButton()));
    test::waitUntil([this] { return QFile::exists(m_edi.filePath(QStringLiteral("salida.flg"))); });
    test::settle();
    noErrors("envío");
    EXPECT_EQ(entries(), (QStringList {"CABALB.TXT", "EMBALB.TXT", "LINALB.TXT", "salida.flg"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero || '|' || COALESCE(EDINumExpedicion::text, '-') || '|' || Estado"
                                  " FROM AlbaranesVentasCab")),
        QStringList {"A-0123|123|1"});
    QStringList asked;
    for (const TfwOptionsRequest &question : std::as_const(m_messages.optionRequests))
        asked << question.message;
    EXPECT_TRUE(asked.contains(QStringLiteral("Ficheros Generados en Carpeta: ") + QDir(m_edi.path()).absolutePath()))
        << asked.join(u'\n').toStdString();
    close(w);
    noErrors("cerrar");
}

// "EDI: Envio de Facturas": the folder typed, the pending invoice ticked,
// "Finalizar" writes its files and flag and stamps the invoice as sent.
// Off for the same reason: "Carpeta Destino" keeps "EDI".
TEST_F(EDIWalkTest, SendsTheInvoiceTicked)
{
    writeInvoice();
    auto *w = fromMenu<TkvVE435>(QStringLiteral("VE435"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("EDI: Envio de Facturas"));
    ASSERT_EQ(listOnFolder(w), QStringList {QStringLiteral("F1")});
    ASSERT_TRUE(tick(w, 0));
    shot("envio_facturas");
    m_messages.answer(TfwScriptedMessages::option(1)); // "&No Imprimir"
    ASSERT_TRUE(test::clickButton(w->FinishButton()));
    test::waitUntil([this] { return QFile::exists(m_edi.filePath(QStringLiteral("salida.flg"))); });
    test::settle();
    noErrors("envío");
    const QStringList written = entries();
    EXPECT_TRUE(written.contains(QStringLiteral("CABFAC.TXT"))) << written.join(u',').toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("salida.flg")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero || '|' || (EDIFechaEnvio IS NOT NULL) FROM FacturasVentas")),
        QStringList {"F1|true"});
    close(w);
    noErrors("cerrar");
}

// "EDI: Relación de Facturas": the period and the operational point typed,
// the invoice of that period listed and ticked, "Finalizar" writes the
// relation's files and flag and stamps the invoice with the relation's
// number; it is no longer pending.
TEST_F(EDIWalkTest, SendsTheRelationOfThePeriodTyped)
{
    writeInvoice();
    auto *w = fromMenu<TkvVE431>(QStringLiteral("VE431"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("EDI: Relación de Facturas"));
    noErrors("abrir"); // the empty period is refused only when the list is asked for
    ASSERT_TRUE(test::typeIntoSheet(
        w->FilterSheet(), QStringLiteral("Periodo Relación"), QStringLiteral("01-03-2024..31-03-2024")));
    ASSERT_TRUE(test::typeIntoSheet(w->FilterSheet(), QStringLiteral("P. Operacional"), QStringLiteral("PO1")));
    ASSERT_EQ(listOnFolder(w), QStringList {QStringLiteral("F1")});
    ASSERT_TRUE(tick(w, 0));
    shot("relacion_facturas");
    m_messages.answer(TfwScriptedMessages::option(1)); // "&No Imprimir"
    ASSERT_TRUE(test::clickButton(w->FinishButton()));
    test::waitUntil([this] { return QFile::exists(m_edi.filePath(QStringLiteral("salida.flg"))); });
    test::settle();
    noErrors("relación");
    ASSERT_GT(w->RelationNumber(), 0);
    EXPECT_TRUE(entries().contains(QStringLiteral("CABREL.TXT"))) << entries().join(u',').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero || '|' || COALESCE(EDINumRelacion::text, '-') FROM FacturasVentas")),
        QStringList {QStringLiteral("F1|%1").arg(w->RelationNumber())});
    close(w);
    noErrors("cerrar");
}

// "Recepción Informe de Ventas": the folder typed, the series and the
// warehouse picked from their lists, "Siguiente" lists the report's files
// and "Finalizar" makes the customer's historical delivery note, lists it in
// "Documentos Generados" and moves the files to Ok.
TEST_F(EDIWalkTest, ReceivesTheSalesReportOfTheFolderTyped)
{
    writeOrderMasters();
    const QString warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
    ASSERT_FALSE(warehouse.isEmpty()) << "a new company has a warehouse";
    QString point(134, u' ');
    point.replace(0, 15, QStringLiteral("000000000100001"));
    point.replace(15, 13, QStringLiteral("8400000000024"));
    point.replace(32, 5, QStringLiteral("HIPER"));
    point.replace(126, 8, QStringLiteral("20240310"));
    writeFile(QStringLiteral("CABVEN.TXT"), QStringLiteral("0000000001\r\n"));
    writeFile(QStringLiteral("LUGVEN.TXT"), point + QStringLiteral("\r\n"));
    writeFile(QStringLiteral("ARTVEN.TXT"), QString());

    auto *w = fromMenu<interchange::TkvVE432>(QStringLiteral("VE432"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Recepción Informe de Ventas"));
    ASSERT_TRUE(test::typeIntoSheet(w->OptionSheet(), QStringLiteral("Carpeta Origen Datos"), m_edi.path()));
    // The series is picked last: a click where its list was, straight after
    // the pick, is the rest of a double click and is dropped.
    ASSERT_TRUE(test::typeIntoSheet(w->OptionSheet(), QStringLiteral("Almacén Destino"), warehouse));
    ASSERT_TRUE(test::pickInSheet(w->OptionSheet(), QStringLiteral("Serie Destino"), QStringLiteral("A")));
    ASSERT_TRUE(test::clickButton(w->NextButton()));
    test::waitUntil([w] { return w->Pendientes()->RecordCount() > 0; });
    noErrors("siguiente");
    EXPECT_EQ(test::ColumnValues(w->Pendientes(), QStringLiteral("Archivo")),
        (QStringList {"ARTVEN.TXT", "CABVEN.TXT", "LUGVEN.TXT"}));
    shot("recepcion_informe_ventas");

    auto listed = std::make_shared<QStringList>();
    {
        const test::DeferredContext answering
            = test::answerModals<interchange::TkvVE432A>({[listed](interchange::TkvVE432A *list) {
                  *listed << list->windowTitle();
                  *listed << test::ColumnValues(list->MainDataSet(), QStringLiteral("NumPedido"));
                  list->CloseModule();
              }});
        ASSERT_TRUE(test::clickButton(w->FinishButton()));
        test::waitUntil([listed] { return !listed->isEmpty(); });
        test::settle();
    }
    noErrors("recepción");
    ASSERT_EQ(listed->size(), 2) << listed->join(u',').toStdString();
    EXPECT_EQ(listed->at(0), QStringLiteral("Documentos Generados"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero || '|' || VenCliente || '|' || Almacen || '|' || Fecha::date"
                                  " FROM AlbaranesVentasCab")),
        QStringList {listed->at(1) + QStringLiteral("|1|") + warehouse + QStringLiteral("|2024-03-10")});
    EXPECT_TRUE(entries().isEmpty()) << entries().join(u',').toStdString();
    EXPECT_EQ(entries(QStringLiteral("Ok")).size(), 3);
}

// "Exportar Asiento Facturas Ventas": the folder typed, the invoiced
// invoice listed and ticked, "Finalizar" writes the journal entry's file for
// the other accounting program and says where; the invoice is posted.
TEST_F(EDIWalkTest, ExportsTheEntryOfTheInvoiceTicked)
{
    writePostableInvoice();
    auto *w = fromMenu<interchange::TkvVE414>(QStringLiteral("VE414"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Exportar Asiento Facturas Ventas"));
    ASSERT_EQ(listOnFolder(w), QStringList {QStringLiteral("F1")});
    ASSERT_TRUE(tick(w, 0));
    shot("exportar_asiento_facturas");
    ASSERT_TRUE(test::clickButton(w->FinishButton()));
    test::waitUntil([this] { return !entries().isEmpty(); });
    test::settle();
    const QStringList told = toldSinceLastLook();
    noErrors("exportar");
    const QStringList written = entries();
    ASSERT_EQ(written.size(), 1) << written.join(u',').toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Asiento Generado en el fichero: ") + m_edi.filePath(written.first())))
        << told.join(u'\n').toStdString();
    EXPECT_GT(QFileInfo(m_edi.filePath(written.first())).size(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM FacturasVentas WHERE Numero = 'F1'")), QStringLiteral("3"));
    close(w);
    noErrors("cerrar");
}

// "Generar Factura-e": the folder typed and the signature picked off, the
// invoice of Factura-e kind listed and ticked, "Finalizar" writes its file
// and says where.
TEST_F(EDIWalkTest, WritesTheFacturaeOfTheInvoiceTicked)
{
    writePostableInvoice();
    exec(QStringLiteral("UPDATE FacturasVentas SET eFacturaTipo = 2, TipoFiscal = 2 WHERE Numero = 'F1'"));
    // The company is a legal person, as its window would say.
    exec(QStringLiteral("UPDATE Empresa SET Parametros = regexp_replace(Parametros COLLATE \"C\","
                        " 'TipoFiscal=[0-9]*', 'TipoFiscal=2') WHERE ID = 1"));
    ASSERT_EQ(value(QStringLiteral("SELECT strpos(Parametros COLLATE \"C\", 'TipoFiscal=2') > 0 FROM Empresa"
                                   " WHERE ID = 1")),
        QStringLiteral("true"));
    auto *w = fromMenu<interchange::TkvVE415>(QStringLiteral("VE415"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Generar Factura-e"));
    ASSERT_TRUE(test::pickInSheet(w->FilterSheet(), QStringLiteral("Firmar Digitalmente"), QStringLiteral("No")));
    ASSERT_EQ(listOnFolder(w), QStringList {QStringLiteral("F1")});
    ASSERT_TRUE(tick(w, 0));
    shot("generar_facturae");
    ASSERT_TRUE(test::clickButton(w->FinishButton()));
    test::waitUntil([this] { return !entries().isEmpty(); });
    test::settle();
    const QStringList told = toldSinceLastLook();
    noErrors("factura-e");
    const QStringList written = entries();
    ASSERT_EQ(written.size(), 1) << written.join(u',').toStdString();
    QFile file(m_edi.filePath(written.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    EXPECT_TRUE(xml.contains("<InvoiceNumber>F1</InvoiceNumber>")) << xml.left(400).toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Las Facturas-e se han generado en ") + m_edi.path()))
        << told.join(u'\n').toStdString();
    close(w);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
