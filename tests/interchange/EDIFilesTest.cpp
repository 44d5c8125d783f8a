/*
 * Sends invoices, despatch notes and invoice relations through their WriteFiles into temporary
 * folders and inspects the bytes left there. The fill functions build fixed records, so the result
 * can be compared with stored golden files. The tests follow a send through its stages:
 * preconditions, numbering carried on from the header file, the records, the caller's commit, and
 * the salida.flg left at the end. Where a send is refused or fails, the folder must be exactly as
 * it was, which folderBytes shows by comparing snapshots. The last test runs two sends from two
 * threads on one folder.
 */
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <exception>
#include <functional>
#include <latch>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwTxtFil.h"
#include "interchange/dmEDI.h"
#include "tests/support/CurrencyLiteral.h"

namespace talvo {
namespace {

using testsupport::C;

// The five codes differ, so a party written in the wrong column shows up in the golden comparison.
// Each ends in a valid EAN-13 check digit: for kPoint, 8 + 3 x (4 + 1) = 23, and 7 brings it to
// 30.
const QString kPoint = QStringLiteral("8400000000017");
const QString kBuyer = QStringLiteral("8400000000024");
const QString kReceiver = QStringLiteral("8400000000031");
const QString kInvoicee = QStringLiteral("8400000000048");
const QString kCentral = QStringLiteral("8400000000055");

// With TALVO_SOURCE_DIR unset the path becomes /tests/interchange/data, so the golden comparison
// needs the variable to hold the source root.
QString dataFolder()
{
    return qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/interchange/data");
}

// A file that cannot be opened gives the same empty array as an empty file. Where existence
// matters, the tests ask QFileInfo or compare folderBytes, which holds the names too.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held, and creates the file even for empty bytes, which is how
// OutputFlagLocksTheFolder makes its flag. ASSERT_TRUE leaves by a bare return, so the function
// must return void; a failure ends this helper only, and the calling test runs on with the failure
// recorded.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The records of edi_slicer.py, filled as the sending windows fill them.
void fillInvoices(TEDIFacturas &send)
{
    // The reference is finished with before the next Add, here and for the records below, so
    // nothing depends on it staying valid while the list grows.
    TEDIFacturaCab &invoice = send.Cabeceras.Add();
    invoice.NumFactura = QStringLiteral("F-2024-0001");
    invoice.EAN_PuntoOperacional = kPoint;
    invoice.EAN_Comprador = kBuyer;
    invoice.Departamento = QStringLiteral("D01");
    invoice.EAN_Receptor = kReceiver;
    invoice.EAN_Facturado = kInvoicee;
    invoice.SuReferencia = QStringLiteral("PED-77");
    invoice.Fecha = QDate(2024, 3, 15);
    // The Ñ here and the ñ and í further down make the golden comparison depend on the encoding of
    // the text, not just on its position.
    invoice.ClienteNombre = QStringLiteral("PEÑA HERMANOS S.L.");
    invoice.ClienteDireccion = QStringLiteral("C/ Mayor 1 Bajo");
    invoice.ClientePoblacion = QStringLiteral("Logroño");
    invoice.ClienteCPostal = QStringLiteral("26001");
    invoice.ClienteNIF = QStringLiteral("B26000001");
    invoice.NumAlbaran = QStringLiteral("A-0123");
    invoice.FormaPagoEDI = QStringLiteral("42");
    // The amounts are typed in and agree with one another: 21% of the 100 net is 21, the total is
    // 121, and the single due date carries all of it.
    invoice.ImporteBruto = C("110");
    invoice.ImporteNeto = C("100");
    invoice.IVA[0] = {C("100"), QStringLiteral("VAT"), C("21"), C("21")};
    invoice.TotalBases = C("100");
    invoice.TotalCuotas = C("21");
    invoice.TotalFactura = C("121");
    invoice.Vencimientos[0] = {QDate(2024, 4, 15), C("121")};
    invoice.ProveedorNombre = QStringLiteral("TALVO PRUEBAS S.A.");
    invoice.ProveedorDireccion = QStringLiteral("Av. Industria 5");
    invoice.ProveedorPoblacion = QStringLiteral("Haro");
    invoice.ProveedorCPostal = QStringLiteral("26200");
    invoice.ProveedorNIF = QStringLiteral("A26999999");
    invoice.ProveedorRegistroMercantil = QStringLiteral("R.M. La Rioja T 1 F 2");
    invoice.EAN_CentralCompras = kCentral;
    invoice.SuCodigoProveedor = QStringLiteral("PROV-9");

    TEDIFacturaCab &credit = send.Cabeceras.Add();
    credit.NumFactura = QStringLiteral("F-2024-0002");
    credit.EAN_PuntoOperacional = kPoint;
    credit.EAN_Comprador = kBuyer;
    credit.EAN_Receptor = kCentral;
    credit.EAN_Facturado = kInvoicee;
    credit.Fecha = QDate(2024, 3, 20);
    credit.TipoDocumento = QStringLiteral("381");
    credit.CalificadorReferencia = QStringLiteral("5");
    credit.CodigoAbono = QStringLiteral("1A");
    credit.FacturaAbonada = QStringLiteral("F-2024-0001");
    credit.ClienteNombre = QStringLiteral("PEÑA HERMANOS S.L.");
    // A credit note is negative throughout. 21% of -50.50 is -10.605, rounded away from zero to
    // -10.61, and with the charge of -2.50 the total is -50.50 - 10.61 - 2.50 = -63.61.
    credit.ImporteBruto = C("-50.5");
    credit.ImporteNeto = C("-50.5");
    credit.CargoFinanciero = C("-2.5");
    credit.IVA[0] = {C("-50.5"), QStringLiteral("VAT"), C("21"), C("-10.61")};
    credit.TotalBases = C("-50.5");
    credit.TotalCuotas = C("-10.61");
    credit.TotalFactura = C("-63.61");
    credit.IndicadorCargoDescuento = QStringLiteral("C");
    credit.SecuenciaCargoDescuento = 1;
    credit.CodigoCargoDescuento = QStringLiteral("FI");
    credit.PorcCargoDescuento = C("2.5");
    credit.ImporteCargoDescuento = C("-2.5");
    credit.EAN_CentralCompras = kCentral;

    TEDIFacturaLin &oil = send.Lineas.Add();
    // Ties the line to its header, so it has to repeat the NumFactura given above.
    oil.NumFactura = QStringLiteral("F-2024-0001");
    oil.EAN_Producto = QStringLiteral("8412345678905");
    oil.CodigoClienteProducto = QStringLiteral("CLI-1");
    oil.Producto = QStringLiteral("P1");
    oil.Descripcion
        = QStringLiteral("Aceite de oliva virgen extra, garrafa de cinco litros, categoría superior, cosecha 2024");
    oil.CantAFacturar = C("10");
    oil.Cantidad = C("12");
    oil.UnidadMedida = QStringLiteral("ltr");
    oil.PrecioVenta = C("12.5");
    oil.PrecioNeto = C("10");
    oil.IVA = C("21");
    oil.DtoLinea1 = C("10");
    oil.DtoLinea2 = C("5");
    oil.DtoCantidad = C("2");
    oil.Importe = C("100");
    oil.IPV = C("0.25");
    oil.SuReferencia = QStringLiteral("PED-77");
    oil.NumAlbaran = QStringLiteral("A-0123");
    oil.NumeroSerie = QStringLiteral("LOTE-Ñ1");
    // Has to come after the price, quantity, percentages, VAT rate and Importe, since it works
    // from them. Here 10 x 12.50 = 125.00 gives discounts of 12.50 and 5.63 and a quantity
    // discount of 2.14, while the VAT is 21% of the Importe, 21.
    oil.CalculateAmounts();

    TEDIFacturaLin &vinegar = send.Lineas.Add();
    vinegar.NumFactura = QStringLiteral("F-2024-0002");
    vinegar.EAN_Producto = QStringLiteral("8412345678912");
    vinegar.Producto = QStringLiteral("P2");
    vinegar.Descripcion = QStringLiteral("Vinagre");
    vinegar.CantAFacturar = C("-5");
    vinegar.Cantidad = C("-5");
    vinegar.UnidadMedida = QStringLiteral("UD");
    vinegar.PrecioVenta = C("10.1");
    vinegar.PrecioNeto = C("10.1");
    vinegar.IVA = C("21");
    vinegar.DtoLinea3 = C("3");
    vinegar.Importe = C("-50.5");
    // 10.10 x -5 = -50.50, so the 3% discount is -1.515, rounded to -1.52, and the VAT comes to
    // the -10.61 of the credit note's header.
    vinegar.CalculateAmounts();
}

// The sequence is the key by which packages and lines name their note. It is not the message
// number in the files, which the send gives out itself: notes 1 and 2 become messages 8 and 9 when
// the header file already reaches 7.
TEDIAlbaranCab &addNote(TEDIAlbaranes &send, int sequence, int despatch, const QString &number, const QDate &date)
{
    TEDIAlbaranCab &note = send.Cabeceras.Add();
    note.Secuencia = sequence;
    note.NumExpedicion = despatch;
    note.FechaMensaje = QDate(2024, 3, 16);
    note.NumAlbaran = number;
    note.FechaAlbaran = date;
    note.EAN_EmisorMensajeMS = kPoint;
    note.EAN_DestinoMensajeMR = kCentral;
    note.EAN_QuienPideBY = kBuyer;
    note.EAN_QuienRecibeMercanciaDP = kReceiver;
    return note;
}

// The packages of a note form a tree: parent is the number of the enclosing package within the
// same sequence, or 0 for the outermost. Numbers start again at 1 in each note, so it takes
// sequence and number together to identify a package.
TEDIAlbaranEmbalajeLin &addPackage(TEDIAlbaranes &send, int sequence, int number, int parent, qint16 type,
    qint16 codeType = kEDIEAN128, const QString &ean = QString())
{
    TEDIAlbaranEmbalajeLin &package = send.Embalajes.Add();
    package.Secuencia = sequence;
    package.NumEmbalaje = number;
    package.EmbalajePadre = parent;
    package.Cantidad = 1;
    package.TipoEmbalaje = type;
    package.TipoCodigoEAN = codeType;
    package.EAN = ean;
    package.TipoEmbalajeInterior = kEDICajaCarton;
    return package;
}

void fillDespatch(TEDIAlbaranes &send)
{
    TEDIAlbaranCab &first = addNote(send, 1, 123, QStringLiteral("A-0123"), QDate(2024, 3, 15));
    first.FechaEntregaAprox = QDate(2024, 3, 18);
    first.SuReferencia = QStringLiteral("PED-77");
    first.FechaPedido = QDate(2024, 3, 10);
    first.Departamento = QStringLiteral("D01");
    first.CantidadTotal = C("24");
    TEDIAlbaranCab &second = addNote(send, 2, 1234567, QStringLiteral("A-1234567"), QDate(2024, 3, 16));
    second.CantidadTotal = C("5.5");

    // In note 1, package 1 holds 2 and 2 holds 3. The inner quantities 2 and 12 multiply to 24,
    // which is also the quantity of the oil line and the CantidadTotal of the note.
    addPackage(send, 1, 1, 0, kEDIPaletISO);
    addPackage(send, 1, 2, 1, kEDIPaletISO, kEDIEAN128, QStringLiteral("384000000000000017")).CantidadInterior = 2;
    addPackage(send, 1, 3, 2, kEDICajaCarton, kEDIEAN13, QStringLiteral("8400000000109")).CantidadInterior = 12;
    addPackage(send, 2, 1, 0, kEDICajaCarton);
    addPackage(send, 2, 2, 1, 2, kEDIEAN13, QStringLiteral("8400000000116"));

    TEDIAlbaranLin &oil = send.Lineas.Add();
    oil.Secuencia = 1;
    // Points at the innermost package of the same sequence: 3 in the first note, 2 in the second.
    oil.NumEmbalaje = 3;
    oil.EAN_Producto = QStringLiteral("8412345678905");
    oil.Producto = QStringLiteral("P1");
    oil.CodigoClienteProducto = QStringLiteral("CLI-1");
    oil.EAN_UnidadMedida = QStringLiteral("18412345678902");
    oil.Descripcion = QStringLiteral("Aceite de oliva 5 l");
    oil.Cantidad = C("24");
    oil.CantPorEnvase = C("12");
    oil.UnidadMedida = QStringLiteral("kgm");
    oil.FechaCaducidad = QDate(2025, 1, 31);
    oil.NumeroSerie = QStringLiteral("LOTE-Ñ1");
    oil.Linea = 10000;
    TEDIAlbaranLin &vinegar = send.Lineas.Add();
    vinegar.Secuencia = 2;
    vinegar.NumEmbalaje = 2;
    vinegar.EAN_Producto = QStringLiteral("8412345678912");
    vinegar.Producto = QStringLiteral("P2");
    vinegar.Descripcion = QStringLiteral("Vinagre de Jerez");
    vinegar.Cantidad = C("5.5");
    vinegar.CantPorEnvase = C("1");
    vinegar.Linea = 10000;
}

// The taxes are the 21% already contained in the total: 0.50 - 0.50 / 1.21 = 0.087, passed as
// 0.09. The due date and the parties are the same for each line.
void addRelationLine(
    TEDIRelacionFacturas &send, const QString &number, const QDate &date, const char *total, const char *taxes)
{
    TEDIRelacionFacturasLin &line = send.Add();
    line.NumFactura = number;
    line.FechaFactura = date;
    line.FechaVto = QDate(2024, 4, 30);
    line.EAN_PuntoOperacional = kPoint;
    line.EAN_Facturado = kInvoicee;
    line.EAN_Receptor = kReceiver;
    line.EAN_Comprador = kBuyer;
    line.ImporteTotal = C(total);
    line.ImporteImpuestos = C(taxes);
}

void fillRelation(TEDIRelacionFacturas &send)
{
    // NumMensaje and ImporteTotal are not set here. The tests expect them to be filled in after
    // the send, the total being 121 - 0.50 - 1 = 119.50.
    send.NumRelacion = 45;
    send.FechaRelacion = QDate(2024, 3, 31);
    send.PeriodoDesde = QDate(2024, 3, 1);
    send.PeriodoHasta = QDate(2024, 3, 31);
    send.EAN_PuntoOperacional = kPoint;
    send.EAN_CentralCompras = kCentral;
    send.FechaVto = QDate(2024, 4, 30);
    send.FormaPagoEDI = QStringLiteral("42");
    addRelationLine(send, QStringLiteral("F-2024-0001"), QDate(2024, 3, 15), "121", "21");
    // The other two lines keep the defaults of these two fields, so the golden file covers both
    // forms.
    send.Items(0).ImporteNeto = C("100");
    send.Items(0).ImporteDtos = C("10");
    addRelationLine(send, QStringLiteral("F-2024-0003"), QDate(2024, 3, 20), "-0.5", "-0.09");
    addRelationLine(send, QStringLiteral("F-2024-0004"), QDate(2024, 3, 21), "-1", "-0.17");
}

// The bytes of every file of a folder, by name.
QMap<QString, QByteArray> folderBytes(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // A subfolder goes in under a marker, without being read, so a folder that takes a file's name
    // or is newly created makes two snapshots differ.
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        files.insert(info.fileName(), info.isDir() ? QByteArrayLiteral("<dir>") : readBytes(info.filePath()));
    return files;
}

// The invoices give the first two, the despatch notes the next three and the relation the last
// two, so the three sends of the golden test together produce the whole list.
const char *const kAllFiles[]
    = {"CABFAC.TXT", "LINFAC.TXT", "CABALB.TXT", "LINALB.TXT", "EMBALB.TXT", "CABREL.TXT", "LINREL.TXT"};

TEST(EDIFiles, EverySendWritesItsGoldenFiles)
{
    // The folder is deleted with its contents when the object goes out of scope, so each test
    // starts from an empty one.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int commits = 0;
    // The commit comes after the records are in and before the flag.
    const TEDICommit commit = [&folder, &commits] {
        ++commits;
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("salida.flg"))));
    };
    QString written;
    TEDIFacturas invoices;
    fillInvoices(invoices);
    invoices.WriteFiles(folder.path(), written, commit);
    EXPECT_EQ(written, QDir(folder.path()).absolutePath());
    // Each send creates the flag; the windows refuse the next while it is there.
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("salida.flg"))));
    TEDIAlbaranes despatch;
    fillDespatch(despatch);
    despatch.WriteFiles(folder.path(), written, commit);
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("salida.flg"))));
    TEDIRelacionFacturas relation;
    fillRelation(relation);
    relation.WriteFiles(folder.path(), written, commit);
    // One commit for each send, not for each record or file: the despatch writes two notes into
    // three files and still commits once.
    EXPECT_EQ(commits, 3);

    // There was no CABREL.TXT to continue from, so the numbering starts at 1.
    EXPECT_EQ(relation.NumMensaje, 1);
    EXPECT_EQ(relation.ImporteTotal, C("119.5"));
    const QString golden = dataFolder() + QStringLiteral("/golden/");
    for (const char *name : kAllFiles) {
        const QString file = QString::fromLatin1(name);
        EXPECT_EQ(readBytes(folder.filePath(file)), readBytes(golden + file)) << name;
    }
    // The flag is an empty file that outlives the send, whereas salida.lck has to be gone once the
    // send has ended.
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("salida.flg"))).isFile());
    EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("salida.flg"))).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("salida.lck"))));

    QProcess slicer;
    slicer.start(QStringLiteral("python3"),
        {dataFolder() + QStringLiteral("/edi_slicer.py"), QStringLiteral("check"), folder.path()});
    // Gives false both when python3 cannot be started and when two minutes have passed. The test
    // stops here in either case, because the exit code means nothing until the process has
    // finished.
    ASSERT_TRUE(slicer.waitForFinished(120000));
    EXPECT_EQ(slicer.exitCode(), 0) << slicer.readAllStandardOutput().toStdString()
                                    << slicer.readAllStandardError().toStdString();
}

TEST(EDIFiles, NumberingContinuesFromTheHeaderFileWhateverItsCase)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The middle record has no number and must be passed over without ending or restarting the
    // count. 7 is both the last and the highest number, so the next message is 8.
    const QByteArray earlier = QByteArrayLiteral("0000000005 earlier\r\nnot a number\r\n0000000007 earlier\r\n");
    writeBytes(folder.filePath(QStringLiteral("Cabalb.txt")), earlier);
    writeBytes(folder.filePath(QStringLiteral("CABREL.TXT")), QByteArrayLiteral("0000000004 earlier\r\n"));

    QString written;
    TEDIAlbaranes despatch;
    fillDespatch(despatch);
    despatch.WriteFiles(folder.path(), written);
    QFile::remove(folder.filePath(QStringLiteral("salida.flg")));
    TEDIRelacionFacturas relation;
    fillRelation(relation);
    relation.WriteFiles(folder.path(), written);

    // Appended to the file the folder has, not to a second one.
    EXPECT_FALSE(QDir(folder.path()).entryList(QDir::Files).contains(QStringLiteral("CABALB.TXT")));
    const QList<QByteArray> headers = readBytes(folder.filePath(QStringLiteral("Cabalb.txt"))).split('\n');
    // Three earlier records, two new ones and the empty piece after the final line end make six,
    // which puts the new headers at indexes 3 and 4.
    ASSERT_EQ(headers.size(), 6);
    EXPECT_TRUE(readBytes(folder.filePath(QStringLiteral("Cabalb.txt"))).startsWith(earlier));
    EXPECT_EQ(headers.at(3).left(10), "0000000008");
    EXPECT_EQ(headers.at(4).left(10), "0000000009");
    // Collects the first ten bytes of each record, the message number, and drops the empty piece
    // that split leaves after the last line end.
    const auto messages = [&folder](const char *name) {
        QList<QByteArray> numbers;
        for (const QByteArray &record : readBytes(folder.filePath(QString::fromLatin1(name))).split('\n'))
            if (!record.isEmpty())
                numbers << record.left(10);
        return numbers;
    };
    EXPECT_EQ(messages("LINALB.TXT"), (QList<QByteArray> {"0000000008", "0000000009"}));
    // The first note has three packages and the second two, hence 8 three times and 9 twice.
    EXPECT_EQ(messages("EMBALB.TXT"),
        (QList<QByteArray> {"0000000008", "0000000008", "0000000008", "0000000009", "0000000009"}));
    EXPECT_EQ(relation.NumMensaje, 5);
    EXPECT_EQ(messages("CABREL.TXT"), (QList<QByteArray> {"0000000004", "0000000005"}));
    // The relation is a single message: its header takes 4 + 1 = 5 and its three lines repeat that
    // number.
    EXPECT_EQ(messages("LINREL.TXT"), (QList<QByteArray> {"0000000005", "0000000005", "0000000005"}));
}

// Each case breaks just one precondition, so the expected message does not depend on the order in
// which a send makes its checks.
TEST(EDIFiles, PreconditionsStopBeforeAnythingIsWritten)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        std::function<void(const QString &)> send;
        // Tells whether the folder name is given, not whether there are records; that is decided
        // by the argument of the factories below. So invoices(false) with true is an empty send to
        // a good folder.
        bool filled;
        const char *expected;
    };
    const auto invoices = [](bool filled) {
        // The inner lambda outlives the call that makes it, so it has to hold its own copy of the
        // argument.
        return [filled](const QString &dir) {
            TEDIFacturas send;
            if (filled)
                fillInvoices(send);
            QString written;
            send.WriteFiles(dir, written);
        };
    };
    const auto despatch = [](bool filled) {
        return [filled](const QString &dir) {
            TEDIAlbaranes send;
            if (filled)
                fillDespatch(send);
            QString written;
            send.WriteFiles(dir, written);
        };
    };
    const auto relation = [](bool filled) {
        return [filled](const QString &dir) {
            TEDIRelacionFacturas send;
            if (filled)
                fillRelation(send);
            QString written;
            send.WriteFiles(dir, written);
        };
    };
    const Case cases[] = {
        {invoices(false), true, "TEDIFacturas: No Hay Facturas para Enviar"},
        {invoices(true), false, "TEDIFacturas: No se ha indicado el la carpeta destino."},
        {despatch(false), true, "TEDIAlbaranes: No Hay Albaranes para Enviar"},
        {despatch(true), false, "TEDIAlbaranes: No se ha indicado el la carpeta destino."},
        {relation(false), true, "TEDIRelacionFacturas: No Hay Lineas para Exportar"},
        {relation(true), false, "TEDIRelacionFacturas: No se ha indicado el la carpeta destino."},
    };
    for (const Case &c : cases) {
        try {
            // A name made of blanks must count as no folder, so a test for an empty string alone
            // would not be enough in WriteFiles.
            c.send(c.filled ? folder.path() : QStringLiteral("  "));
            ADD_FAILURE() << c.expected;
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.expected));
        }
    }
    // One look after all six refusals is enough, since a record file, flag or lock left by one of
    // them would still be here.
    EXPECT_TRUE(folderBytes(folder.path()).isEmpty());
}

TEST(EDIFiles, AFolderThatIsNotThereRaisesTheTextFileError)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Only the path is formed; the subfolder is not created.
    const QString missing = folder.filePath(QStringLiteral("EDI"));
    TEDIFacturas send;
    fillInvoices(send);
    QString written;
    try {
        send.WriteFiles(missing, written);
        ADD_FAILURE();
    } catch (const EfwTextFileError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nombre fichero incorrecto.\nArchivo: ") + missing))
            << e.message().toStdString();
    }
    // Subfolders are part of the snapshot, so this also fails if the send creates the EDI folder
    // on its own.
    EXPECT_TRUE(folderBytes(folder.path()).isEmpty());
}

TEST(EDIFiles, RelationPeriodWithoutAnEndIsRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Each case keeps one end of the period good and spoils the other, once with a null date and
    // once with the date that stands for an open end.
    struct Case {
        QDate from;
        QDate to;
    };
    // What an open-ended range gives: day 0 for a missing start, 31/12/9999 for a missing end.
    const Case cases[] = {
        {QDate(), QDate(2024, 3, 31)},
        {QDate(1899, 12, 30), QDate(2024, 3, 31)},
        {QDate(2024, 3, 1), QDate(9999, 12, 31)},
        {QDate(2024, 3, 1), QDate()},
    };
    for (const Case &c : cases) {
        TEDIRelacionFacturas relation;
        fillRelation(relation);
        // fillRelation has just given a fresh relation a valid period, so these two dates are the
        // only thing left to refuse.
        relation.PeriodoDesde = c.from;
        relation.PeriodoHasta = c.to;
        QString written;
        try {
            relation.WriteFiles(folder.path(), written);
            ADD_FAILURE() << c.from.toString().toStdString() << ".." << c.to.toString().toStdString();
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("TEDIRelacionFacturas: El Periodo Relación debe tener fecha inicial y fecha final."));
        }
    }
    EXPECT_TRUE(folderBytes(folder.path()).isEmpty());
}

TEST(EDIFiles, ValuesThatDoNotFitStopTheSendBeforeAnythingIsWritten)
{
    struct Case {
        std::function<void(TEDIFacturas &)> spoil;
        // What the refusal names: the file, the record, the field and the value.
        QStringList named;
    };
    // Items counts from 0 and the message from 1, so Items(1) is "registro 2". In the first case
    // columns 741-755 hold 15 characters, of which the sign and twelve whole digits take 13 before
    // any decimals. The blanks around 100 and after IVA keep a longer number or field name from
    // matching.
    const Case cases[] = {
        {[](TEDIFacturas &send) { send.Cabeceras.Items(1).TotalFactura = C("-123456789012.34"); },
            {QStringLiteral("CABFAC.TXT"), QStringLiteral("registro 2"), QStringLiteral("TotalFactura"),
                QStringLiteral("123456789012"), QStringLiteral("(741-755)")}},
        {[](TEDIFacturas &send) { send.Cabeceras.Items(0).SecuenciaCargoDescuento = 100; },
            {QStringLiteral("CABFAC.TXT"), QStringLiteral("registro 1"), QStringLiteral("SecuenciaCargoDescuento"),
                QStringLiteral(" 100 ")}},
        {[](TEDIFacturas &send) { send.Lineas.Items(1).IVA = C("10000"); },
            {QStringLiteral("LINFAC.TXT"), QStringLiteral("registro 2"), QStringLiteral("campo IVA "),
                QStringLiteral("10000")}},
    };
    for (const Case &c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // With an earlier send in the folder, the test also notices records appended to a file
        // that was already there.
        writeBytes(folder.filePath(QStringLiteral("CABFAC.TXT")), QByteArrayLiteral("earlier send\r\n"));
        const QMap<QString, QByteArray> before = folderBytes(folder.path());
        TEDIFacturas send;
        fillInvoices(send);
        c.spoil(send);
        bool committed = false;
        QString written;
        try {
            send.WriteFiles(folder.path(), written, [&committed] { committed = true; });
            ADD_FAILURE() << c.named.join(u' ').toStdString();
        } catch (const EStop &e) {
            for (const QString &part : c.named)
                EXPECT_TRUE(e.message().contains(part)) << e.message().toStdString() << " / " << part.toStdString();
        }
        // The third case spoils the second file, LINFAC.TXT, yet CABFAC.TXT must be unchanged too
        // and the caller must not have been asked to commit.
        EXPECT_FALSE(committed);
        EXPECT_EQ(folderBytes(folder.path()), before);
    }
}

TEST(EDIFiles, OutputFlagLocksTheFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Starting from text shows that the function clears the warning when the folder is free, not
    // just that it leaves it alone.
    QString warning = QStringLiteral("stale");
    EXPECT_FALSE(EDIOutputLocked(folder.path(), &warning));
    EXPECT_TRUE(warning.isEmpty());
    // Either spelling counts as the flag, while the warning quotes the lower-case name for both.
    for (const char *name : {"salida.flg", "SALIDA.FLG"}) {
        writeBytes(folder.filePath(QString::fromLatin1(name)), QByteArray());
        EXPECT_TRUE(EDIOutputLocked(folder.path(), &warning)) << name;
        EXPECT_EQ(warning,
            QStringLiteral("No es posible enviar datos a EDI porque hay ficheros pendientes de procesar. (El motivo de "
                           "este aviso es por que el archivo \"salida.flg\" existe en la carpeta: ")
                + folder.path() + u')');
        // Removed before the next round so that each spelling is tried alone.
        QFile::remove(folder.filePath(QString::fromLatin1(name)));
    }
}

TEST(EDIFiles, AFailedSendLeavesThePartnersFilesAsTheyWere)
{
    struct Case {
        const char *what;
        // The file standing in the way (a folder of its name), if any.
        const char *blocked;
        // Makes the commit callback throw after the records have been written. The cases use
        // either this or blocked, not both.
        bool commitFails;
    };
    const Case cases[] = {
        {"the last file cannot be written", "EMBALB.TXT", false},
        {"the commit fails", nullptr, true},
    };
    for (const Case &c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        writeBytes(folder.filePath(QStringLiteral("CABALB.TXT")), QByteArrayLiteral("0000000003 earlier\r\n"));
        if (c.blocked) {
            // A folder cannot be opened as a file for writing, so the send fails at this name
            // whatever rights the test runs with.
            ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromLatin1(c.blocked)));
        }
        const QMap<QString, QByteArray> before = folderBytes(folder.path());
        int commits = 0;
        const TEDICommit commit = [&folder, &commits, &c] {
            ++commits;
            // Everything is in the files when the caller commits.
            EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("LINALB.TXT"))).count('\n'), 2);
            // fillDespatch has two lines, hence the two line ends counted above. Throwing now
            // means that files already complete have to be taken back.
            if (c.commitFails)
                throw std::runtime_error("commit failed");
        };
        TEDIAlbaranes send;
        fillDespatch(send);
        QString written;
        if (c.blocked) {
            try {
                send.WriteFiles(folder.path(), written, commit);
                ADD_FAILURE() << c.what;
            } catch (const EfwTextFileError &e) {
                EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.blocked))) << e.message().toStdString();
            }
        } else {
            // The exception thrown by the callback has to reach the caller as a runtime_error,
            // after the files have been restored.
            EXPECT_THROW(send.WriteFiles(folder.path(), written, commit), std::runtime_error) << c.what;
        }
        // A send that cannot write all its files must not reach the commit, or the caller would
        // record as sent something the partner does not get.
        EXPECT_EQ(commits, c.commitFails ? 1 : 0) << c.what;
        // LINALB.TXT, created by the send, is gone again; no flag.
        EXPECT_EQ(folderBytes(folder.path()), before) << c.what;
    }
}

TEST(EDIFiles, TwoSendsAtOnceWriteOneAfterTheOther)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    constexpr int kNotes = 150;
    // Runs in both threads. An exception that left a thread's function would end the whole
    // program, so it is handed back through the pointer and reported after the join.
    const auto send = [path = folder.path()](std::latch *start, std::exception_ptr *failure) {
        try {
            TEDIAlbaranes despatch;
            for (int i = 1; i <= kNotes; ++i) {
                addNote(despatch, i, i, QStringLiteral("A-%1").arg(i), QDate(2024, 3, 16));
                addPackage(despatch, i, 1, 0, kEDICajaCarton);
                TEDIAlbaranLin &line = despatch.Lineas.Add();
                line.Secuencia = i;
                line.NumEmbalaje = 1;
                line.Cantidad = C("1");
            }
            // Both threads build their records first and meet here, so the two WriteFiles calls
            // start as close together as possible.
            start->arrive_and_wait();
            QString written;
            despatch.WriteFiles(path, written);
        } catch (...) {
            *failure = std::current_exception();
        }
    };
    std::latch start(2);
    std::exception_ptr failures[2];
    std::thread first(send, &start, &failures[0]);
    std::thread second(send, &start, &failures[1]);
    // Once both threads are joined, the failures and the files can be read without further
    // synchronisation.
    first.join();
    second.join();
    for (const std::exception_ptr &failure : failures) {
        try {
            if (failure)
                std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
    }

    // Whole records, the second send numbered on from the first.
    struct File {
        const char *name;
        int width;
    };
    // The widths are those that EDIFormatsTest expects of the three layouts.
    for (const File &file : {File {"CABALB.TXT", 2481}, File {"LINALB.TXT", 1840}, File {"EMBALB.TXT", 587}}) {
        const QList<QByteArray> records = readBytes(folder.filePath(QString::fromLatin1(file.name))).split('\n');
        // A note here has one header, one line and one package, so each file gets 150 records from
        // each send: 300, and the empty piece after the last line end.
        ASSERT_EQ(records.size(), 2 * kNotes + 1) << file.name;
        for (int i = 0; i < 2 * kNotes; ++i) {
            // Splitting at the line feed leaves the carriage return on the record, which is the
            // extra byte.
            EXPECT_EQ(records.at(i).size(), file.width + 1) << file.name << " " << i;
            // The numbers must run from 1 to 300 in file order, 1-150 from one send and 151-300
            // from the other. Interleaved records, or two sends that read the same last number,
            // would break the run.
            EXPECT_EQ(records.at(i).left(10).toInt(), i + 1) << file.name << " " << i;
        }
    }
}

} // namespace
} // namespace talvo
