// The Intrastat declaration and the reception of a chain of shops'
// point-of-sale closings walked from the menu of a new installation at
// 1280x800, as a user does: "Declaración Intrastat" with its flow picked
// and its period typed, the grid of the declaration's rows and the file
// written for the tax agency; "Recibir Cierre de TPV's" with its folder
// typed and its series picked, the shop's files received through the
// wizard's buttons into delivery notes and a journal entry, listed in
// "Documentos Generados" and archived. The intra-community notes, the shop
// and what its documents post to are written by SQL on the test's
// connection, as no window of the first start makes them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwRegist.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "interchange/ui/kvGN201.h"
#include "interchange/ui/kvTP020A.h"
#include "interchange/ui/kvTP021.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/ProgramStart.h"
#include "tests/endtoend/ShopChainWalk.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/SalesBuilders.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using interchange::TkvGN201;
using interchange::TkvGN201D;
using interchange::TkvTP020A;
using interchange::TkvTP021;

// The fields of each row of a data set, joined by '|', rows in order.
QStringList walkRows(dataset::DataSet *rows, std::initializer_list<const char *> fields)
{
    QStringList out;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        QStringList cells;
        for (const char *f : fields)
            cells << rows->FieldByName(QLatin1String(f))->AsString();
        out << cells.join(u'|');
    }
    rows->First();
    return out;
}

class IntrastatPosWalkTest : public ShopChainWalkTest {
protected:
    void SetUp() override
    {
        ShopChainWalkTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_files.isValid());
    }

    // Three dispatches to Germany in March 2024, all invoiced: the first two
    // of one statistical key (1000 and 234.5 kg for 60 and 40 euros), the
    // third's line without goods code.
    void writeDispatches()
    {
        for (const auto &[numero, day] : {std::pair {"A-0501", 5}, {"A-0502", 6}, {"A-0503", 7}}) {
            test::FxSalesHeader note;
            note.numero = QLatin1String(numero);
            note.fecha = QDate(2024, 3, day);
            note.estado = 2;
            note.regimenIVA = 4;
            test::FxSalesLine line;
            line.linea = 10000;
            line.producto = {};
            test::writeSalesDocument(m_db->Database(), note, {line});
        }
        // A note of April is of another period.
        test::FxSalesHeader april;
        april.numero = QStringLiteral("A-0601");
        april.fecha = QDate(2024, 4, 2);
        april.estado = 2;
        april.regimenIVA = 4;
        test::writeSalesDocument(m_db->Database(), april, {test::FxSalesLine {.linea = 10000, .producto = {}}});
        exec(QStringLiteral("UPDATE AlbaranesVentasCab SET VenPais = 'DE', IncotermsCodigo = 'EXW',"
                            " IntrastatDeclarar = 1, IntrastatNaturaleza = '11', IntrastatModoTransporte = '3'"));
        exec(QStringLiteral(
            "UPDATE AlbaranesVentasLin l SET IntrastatCodigoNC = v.nc, IntrastatPaisOrigen = 'DE',"
            " IntrastatRegimenEstadistico = '1', IntrastatMasaNeta = v.masa, IntrastatUnidadSuplementaria = 0,"
            " IntrastatImporteFacturado = v.importe, IntrastatValorEstadistico = v.importe, Descripcion = v.descr"
            " FROM (VALUES ('A-0501', '84713000', 1000, 60, 'Portátil'), ('A-0502', '84713000', 234.5, 40,"
            " 'Portátil'), ('A-0503', NULL, 3, 5, 'Funda'), ('A-0601', '84713000', 7, 9, 'Portátil'))"
            " AS v(numero, nc, masa, importe, descr) WHERE l.Empresa = 1 AND l.Numero = v.numero"));
    }

    // The shop's masters, and the closing's accounts and fiscal year.
    void writeShopMasters()
    {
        ShopChainWalkTest::writeShopMasters();
        exec(QStringLiteral("INSERT INTO LDGEjercicios (Empresa, Ejercicio, Estado, FechaApertura, FechaCierre,"
                            " ContadorAsientos) VALUES (1, 2024, 0, '2024-01-01', '2024-12-31', 0)"
                            " ON CONFLICT DO NOTHING"));
        exec(QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo) SELECT DISTINCT 1, left(a.c, l),"
                            " 'Cuenta ' || left(a.c, l) FROM (SELECT unnest(ARRAY['43000700', '57000001',"
                            " '57000002']) AS c) a, unnest(ARRAY[1, 2, 3, 4, 8]) l ON CONFLICT DO NOTHING"));
    }

    void writeFile(const QString &name, const QStringList &lines)
    {
        QFile file(m_files.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString &line : lines)
            file.write(line.toLatin1() + "\r\n");
    }
    QStringList entries(const QString &subfolder = {}) const
    {
        return QDir(m_files.filePath(subfolder)).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir m_files;
};

// "Declaración Intrastat": the note-date period typed and the dispatches
// picked, "Seguir >" shows the period's rows, the two notes of one key
// merged; "Generar Fichero para Agencia Tributaria" asks before leaving out
// the row without goods code, asks where to save and writes the declared
// row. The window opens again on what was chosen.
TEST_F(IntrastatPosWalkTest, DeclaresTheDispatchesOfThePeriodTyped)
{
    writeDispatches();
    auto *w = fromMenu<TkvGN201>(QStringLiteral("GN201"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Declaración Intrastat"));
    const QString period = QStringLiteral("01-03-2024..31-03-2024");
    // The flow is picked last: a click where its list was, straight after
    // the pick, is the rest of a double click and is dropped.
    ASSERT_TRUE(test::typeIntoSheet(w->DataSheet(), QStringLiteral("Fecha Albarán"), period));
    ASSERT_TRUE(test::pickInSheet(w->DataSheet(), QStringLiteral("Flujo"), QStringLiteral("Expedición (Ventas)")));
    shot("declaracion_intrastat");

    const QString path = m_files.filePath(QStringLiteral("intrastat.txt"));
    const qsizetype optionsAsked = m_messages.optionRequests.size();
    auto seen = std::make_shared<QStringList>();
    {
        const test::DeferredContext answering = test::answerModals<TkvGN201D>({[this, seen, path](TkvGN201D *grid) {
            *seen << grid->ModuleCaption();
            *seen << walkRows(grid->Intrastat()->DataSet(),
                {"Declarar", "EstadoMiembro", "Provincia", "CondicionesdeEntrega", "NaturalezaTransaccion",
                    "ModoDeTransporte", "CodigoNC", "PaisOrigen", "RegimenEstadistico", "MasaNeta", "ImporteFactura",
                    "ValorEstadistico", "Albaranes"});
            shot("declaracion_intrastat_filas");
            // "Declarar: No" left out, the file's place, the success told.
            m_messages.answer(
                {TfwScriptedMessages::result(mrYes), TfwScriptedMessages::file(path), TfwScriptedMessages::enter()});
            if (!test::clickWindowMenuItem(
                    grid, QStringLiteral("Acciones"), QStringLiteral("Generar Fichero para Agencia Tributaria")))
                *seen << QStringLiteral("sin Generar Fichero");
            grid->CloseModule();
        }});
        ASSERT_TRUE(test::clickButton(w->btnStart()));
        test::waitUntil([seen] { return !seen->isEmpty(); });
        test::settle();
    }
    noErrors("declaración");
    EXPECT_EQ(*seen,
        (QStringList {QStringLiteral("Declaración Intrastat: Expedición - 01-03-2024..31-03-2024"),
            QStringLiteral("1|DE|46|EXW|11|3|84713000|DE|1|1234,5|100|100|A-0501|A-0502"),
            QStringLiteral("0|DE|46|EXW|11|3||DE|1|3|5|5|A-0503")}));
    EXPECT_EQ(m_messages.optionRequests.size(), optionsAsked) << "every note is invoiced: nothing pending to ask";
    QStringList told;
    for (const TfwMessageRequest &box : m_messages.messages.mid(m_startMessages))
        told << box.text;
    EXPECT_EQ(told,
        (QStringList {
            QStringLiteral("¿Confirma que desea generar el archivo sin incluir 1 línea(s) marcada(s) como \"Declarar: "
                           "No\" ?"),
            QStringLiteral("Fichero Generado Correctamente.\r\n\r\nPara proceder a realizar la  presentación de esta "
                           "declaración deberá de importar el fichero que ahora ha generado a la aplicación de la "
                           "Agencia Tributaria.")}));
    ASSERT_EQ(m_messages.fileRequests.size(), 1);
    EXPECT_EQ(m_messages.fileRequests.first().kind, TfwFileRequest::Save);
    EXPECT_EQ(m_messages.fileRequests.first().fileName, QStringLiteral("Intrastat Expedición - ") + period);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("DE;46;EXW;11;3;;84713000;DE;1;1234,5;0;100;100\r\n"));
    EXPECT_EQ(m_messages.pendingAnswers(), 0);

    // Opened again, it shows what this user chose.
    close(w);
    auto *again = fromMenu<TkvGN201>(QStringLiteral("GN201"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->DataSheet()->FindNode(QStringLiteral("Flujo"))->AsInteger(), 1);
    EXPECT_EQ(again->DataSheet()->FindNode(QStringLiteral("PeriodoAlbaran"))->GetValue().toString(), period);
    EXPECT_TRUE(again->DataSheet()->FindNode(QStringLiteral("PeriodoFactura"))->GetValue().toString().isEmpty());
    close(again);
    noErrors("cerrar");
}

// "Recibir Cierre de TPV's": the folder typed and series B picked,
// "Siguiente >" lists the shop with its sales and closing files,
// "Finalizar" makes a note a day of the sales file, numbered on in series
// B, and the closing's entry, lists them in "Documentos Generados" and
// moves both files to Ok.
TEST_F(IntrastatPosWalkTest, ReceivesTheShopsClosingFromTheFolderTyped)
{
    writeShopMasters();
    writeFile(QStringLiteral("IPV_1_x_7_VendesA.txt"),
        {QStringLiteral("Fecha|Caja|Producto|PorcentIVA|Cant|Peso|Importe|ImporteDto"),
            QStringLiteral("04/03/2024|1|PAN|21|2|0|2.42|0"), QStringLiteral("05/03/2024|1|PAN|21|1|1500|3.63|0")});
    writeFile(QStringLiteral("IPV_1_x_7_TancamentA.txt"),
        {QStringLiteral("Fecha|Caja|TotalVentas|TotalEfectivo|TotalTarjetas|TotalCobros|TotalPagos|TotalCreditos"),
            QStringLiteral("04/03/2024|1|1000|600|300|50|100|50")});

    auto *w = fromMenu<TkvTP021>(QStringLiteral("TP021"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Recibir Cierre de TPV's"));
    ASSERT_TRUE(test::typeIntoSheet(w->OptionSheet(), QStringLiteral("Carpeta"), m_files.path()));
    ASSERT_TRUE(test::pickInSheet(w->OptionSheet(), QStringLiteral("Serie Ventas"), QStringLiteral("B")));
    ASSERT_TRUE(test::clickButton(w->NextButton()));
    test::waitUntil([w] { return w->ActivePage() == QStringLiteral("Grid"); });
    noErrors("siguiente");
    EXPECT_EQ(walkRows(w->Tiendas(), {"Tienda", "Ventas", "Cierre", "Devoluciones", "VentasCredito", "Traspasos"}),
        QStringList {QStringLiteral("T07|Sí|Sí|?|?|?")});
    shot("recibir_cierre_tpv");

    auto listed = std::make_shared<QStringList>();
    {
        const test::DeferredContext answering = test::answerModals<TkvTP020A>({[listed](TkvTP020A *list) {
            *listed << list->ModuleCaption();
            dataset::DataSet *rows = list->MainDataSet();
            for (rows->First(); !rows->Eof(); rows->Next())
                *listed << rows->FieldByName(QStringLiteral("TipoDoc"))->AsString() + u'|'
                        + rows->FieldByName(QStringLiteral("NumPedido"))->AsString() + u'|'
                        + rows->FieldByName(QStringLiteral("Fecha"))
                              ->AsDateTime()
                              .toString(QStringLiteral("yyyy-MM-dd"))
                        + u'|' + rows->FieldByName(QStringLiteral("NombreCliente"))->AsString();
            list->CloseModule();
        }});
        ASSERT_TRUE(test::clickButton(w->FinishButton()));
        test::waitUntil([listed] { return !listed->isEmpty(); });
        test::settle();
    }
    noErrors("recepción");

    const QStringList notes = rows(QStringLiteral("SELECT Numero || '|' || Serie || '|' || Fecha::date || '|' ||"
                                                  " VenCliente || '|' || Almacen FROM AlbaranesVentasCab"
                                                  " ORDER BY Numero"));
    ASSERT_EQ(notes.size(), 2) << notes.join(u'\n').toStdString();
    const QString first = notes.at(0).section(u'|', 0, 0);
    const QString second = notes.at(1).section(u'|', 0, 0);
    EXPECT_TRUE(first.startsWith(u'B')) << first.toStdString();
    EXPECT_EQ(notes.at(0).section(u'|', 1), QStringLiteral("2|2024-03-04|700|T07"));
    EXPECT_EQ(notes.at(1).section(u'|', 1), QStringLiteral("2|2024-03-05|700|T07"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero || '|' || Linea || '|' || Producto || '|' || Cantidad::float8 || '|'"
                                  " || COALESCE(UnidadMedida, '') || '|' || Importe::float8 || '|' ||"
                                  " PrecioVenta::float8 FROM AlbaranesVentasLin ORDER BY Linea")),
        (QStringList {first + QStringLiteral("|10000|PAN|2||2|1"), second + QStringLiteral("|20000|PAN|1.5|Kg|3|2")}));

    const QStringList journal = rows(QStringLiteral("SELECT Numero || '|' || Fecha::date FROM LDGAsientosCab"
                                                    " WHERE Empresa = 1 AND Ejercicio = 2024"));
    ASSERT_EQ(journal.size(), 1) << journal.join(u'\n').toStdString();
    const QString entry = journal.at(0).section(u'|', 0, 0);
    EXPECT_EQ(journal.at(0).section(u'|', 1), QStringLiteral("2024-03-04"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea || '|' || Cuenta || '|' || Signo || '|' || Importe::numeric(19, 2)"
                                  " || '|' || Concepto || '|' || Documento FROM LDGAsientosLin WHERE Empresa = 1"
                                  " AND Ejercicio = 2024 ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|43000700|H|1000.00|lunes|T07"),
            QStringLiteral("20000|57000001|D|600.00|lunes|T07"), QStringLiteral("30000|57000002|D|300.00|lunes|T07"),
            QStringLiteral("40000|57000001|D|100.00|lunes|T07"), QStringLiteral("50000|57000001|D|50.00|lunes|T07"),
            QStringLiteral("60000|57000001|H|50.00|lunes|T07")}));

    EXPECT_EQ(*listed,
        (QStringList {QStringLiteral("Documentos Generados"),
            QStringLiteral("Albaran|") + first + QStringLiteral("|2024-03-04|T07"),
            QStringLiteral("Albaran|") + second + QStringLiteral("|2024-03-05|T07"),
            QStringLiteral("Asiento|") + entry + QStringLiteral("|2024-03-04|T07")}));
    EXPECT_TRUE(entries().isEmpty()) << entries().join(u',').toStdString();
    EXPECT_EQ(QDir(m_files.filePath(QStringLiteral("Ok"))).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(QFile::exists(m_files.filePath(QStringLiteral("Error/Error.log"))));
}

} // namespace
} // namespace talvo::endtoend
