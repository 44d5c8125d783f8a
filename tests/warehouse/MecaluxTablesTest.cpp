#include <gtest/gtest.h>

#include <QDateTime>
#include <QTcpServer>
#include <functional>
#include <memory>

#include "tests/framework/data/SessionGuard.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WarehouseBuilders.h"
#include "tests/support/WarehouseStandIn.h"
#include "tests/warehouse/WmsFixture.h"
#include "warehouse/dmMecaluxConexion.h"
#include "warehouse/dmMecaluxTablaAcc.h"
#include "warehouse/dmMecaluxTablaAsn.h"
#include "warehouse/dmMecaluxTablaErr.h"
#include "warehouse/dmMecaluxTablaInputQueue.h"
#include "warehouse/dmMecaluxTablaItm.h"
#include "warehouse/dmMecaluxTablaOutputQueue.h"
#include "warehouse/dmMecaluxTablaOwn.h"
#include "warehouse/dmMecaluxTablaRef.h"
#include "warehouse/dmMecaluxTablaRor.h"
#include "warehouse/dmMecaluxTablaSof.h"
#include "warehouse/dmMecaluxTablaSor.h"
#include "warehouse/dmMecaluxTablaSup.h"

using namespace talvo;
using namespace talvo::warehouse;

namespace {

// Midnight, because the stored dates are compared as text with their time: "2027-03-31 00:00:00".
const QDateTime kExpiry(QDate(2027, 3, 31), QTime(0, 0));

class MecaluxTablesTest : public test::WmsFixture {
protected:
    // The column list is one text split at a comma followed by a space, so both are needed between
    // names. Values come back as text in the same order, with NULL shown as "<null>" and so
    // distinct from an empty string.
    std::vector<QStringList> rows(const QString &table, const QString &columns)
    {
        return s_wms->rows(table, columns.split(QStringLiteral(", ")));
    }
};

// Each writer puts its properties, its fixed values and its trailing 1s in
// the columns the warehouse system reads; cleared dates arrive as NULL.
TEST_F(MecaluxTablesTest, EveryWriterWritesItsRowAsTheWarehouseReadsIt)
{
    // Each case pairs a writer with the row it should leave. The columns and the values match by
    // position, so a column added to one has to be added at the same place in the other.
    const struct {
        const char *table;
        std::function<void(TmxConexion &)> write;
        const char *columns;
        QStringList row;
    } cases[] = {
        {"OWN01",
            [](TmxConexion &c) {
                TmxTablaOwn t(c);
                t.Clear();
                t.Batch = QStringLiteral("B1");
                t.Operation = mxoSincronizar;
                t.OwnerCode = QStringLiteral("1");
                t.Description = QStringLiteral("Conservas Ñandú, S.L.");
                t.AddLine01 = QStringLiteral("C/ Mayor 1");
                t.AddZipCode = QStringLiteral("28001");
                t.AddCity = QStringLiteral("Madrid");
                t.AddState = QStringLiteral("Madrid");
                t.CntPhone = QStringLiteral("910000000");
                // A null string is written as an empty text and not as NULL; of the columns
                // checked here only dates arrive as "<null>". IgnoreNull is expected as "1"
                // although no case sets it: the writer adds it.
                t.CntFax = QString();
                t.Insert();
            },
            "Batch, Operation, IgnoreNull, OwnerCode, Description, AddLine01, AddZipCode, AddCity, AddState, CntPhone, "
            "CntFax",
            {"B1", "S", "1", "1", "Conservas Ñandú, S.L.", "C/ Mayor 1", "28001", "Madrid", "Madrid", "910000000", ""}},
        {"ACC01",
            [](TmxConexion &c) {
                // AddLine01 is not filled here, and the expected row has it empty: a property left
                // as Clear set it is written as an empty text.
                TmxTablaAcc t(c);
                t.Clear();
                t.Batch = QStringLiteral("B2");
                t.Operation = mxoSincronizar;
                t.AccountCode = QStringLiteral("430");
                t.Name = QStringLiteral("Cliente");
                t.Description = QStringLiteral("Cliente Uno");
                t.AddCity = QStringLiteral("Vigo");
                t.Insert();
            },
            "Batch, Operation, IgnoreNull, AccountCode, Name, Description, AddLine01, AddCity",
            {"B2", "S", "1", "430", "Cliente", "Cliente Uno", "", "Vigo"}},
        {"SUP01",
            [](TmxConexion &c) {
                TmxTablaSup t(c);
                t.Clear();
                t.Batch = QStringLiteral("B3");
                t.Operation = mxoSincronizar;
                t.SupplierCode = QStringLiteral("P7");
                t.SupplierName = QStringLiteral("Latas del Norte");
                t.ShiAddState = QStringLiteral("Asturias");
                t.Insert();
            },
            "Batch, Operation, IgnoreNull, SupplierCode, SupplierName, Description, ShiAddState",
            {"B3", "S", "1", "P7", "Latas del Norte", "", "Asturias"}},
        {"ROR01",
            [](TmxConexion &c) {
                TmxTablaRor t(c);
                t.Clear();
                t.Batch = QStringLiteral("B4");
                t.Operation = mxoSincronizar;
                t.Site = QStringLiteral("S1");
                t.RorCode = QStringLiteral("PC-12");
                // The kinds are enumerations in the code and words in the table: this one is
                // stored as "Supplier". Lines_c and Lines_t are not set either; the writer puts
                // the 1s.
                t.RorType = TmxTipoEntrada::mxteCompra;
                t.SupplierCode = QStringLiteral("P7");
                t.Source = QStringLiteral("1");
                t.Insert();
            },
            "Batch, Operation, IgnoreNull, Site, RorCode, RorType, SupplierCode, Source, Lines_c, Lines_t",
            {"B4", "S", "1", "S1", "PC-12", "Supplier", "P7", "1", "1", "1"}},
        {"ROR01LINES",
            [](TmxConexion &c) {
                TmxTablaRorLines t(c);
                t.Clear();
                t.Operation = mxoSincronizar;
                // Lines have no batch of their own and hang from their header by this number. Here
                // it is just a value to find again in the row; the identity test below uses real
                // headers.
                t.IdParent = 41;
                t.LneNumber = 3;
                t.LneItemCode = QStringLiteral("A-1");
                // Amounts reach the table without padding: 12.5 and 0.25 are read back as they
                // are, and the whole 3 of the delivery-note line as "3".
                t.LneQtyExpected = Currency::fromDouble(12.5);
                t.LneQtyFree = Currency::fromDouble(0.25);
                t.LneQtyUoMCode = QStringLiteral("UD");
                t.Insert();
            },
            "Operation, IdParent, LneNumber, LneItemCode, LneQtyExpected, LneQtyFree, LneQtyUoMCode",
            {"S", "41", "3", "A-1", "12.5", "0.25", "UD"}},
        {"SOR01",
            [](TmxConexion &c) {
                TmxTablaSor t(c);
                t.Clear();
                t.Batch = QStringLiteral("B5");
                t.Operation = mxoSincronizar;
                t.Site = QStringLiteral("S1");
                t.SorCode = QStringLiteral("AV-9");
                t.SorType = TmxTipoSalida::mxtsCliente;
                t.Priority = TmxPrioridad::mxpNormal;
                t.AccountCode = QStringLiteral("430");
                t.Document = QStringLiteral("A/9");
                t.Source = QStringLiteral("1");
                t.Description = QStringLiteral("Entregar por la mañana");
                t.CstAtt01 = DocumentoAlbaranVenta;
                t.Insert();
            },
            "Batch, Operation, IgnoreNull, Site, SorCode, SorType, Priority, AccountCode, Document, Source, "
            "Description, CstAtt01, Lines_c, Lines_t",
            {"B5", "S", "1", "S1", "AV-9", "Customer", "Normal", "430", "A/9", "1", "Entregar por la mañana",
                "Albaran venta", "1", "1"}},
        {"SOR01LINES",
            [](TmxConexion &c) {
                TmxTablaSorLines t(c);
                // Writes two rows with one writer, the second without a date. The date is a bound
                // value that changes from valid to null between two inserts, and the first row's
                // date must not stay behind.
                for (const QDateTime &expiry : {kExpiry, QDateTime()}) {
                    t.Clear();
                    t.Operation = mxoSincronizar;
                    t.IdParent = 7;
                    t.LneNumber = 1;
                    t.LneItemCode = QStringLiteral("A-1");
                    t.LneQtyOrder = Currency::fromDouble(3);
                    t.LneQtyUoMCode = QStringLiteral("CJ");
                    t.LneAttLot = QStringLiteral("L1");
                    t.LneAttExpDate = expiry;
                    t.Insert();
                }
            },
            "Operation, IdParent, LneNumber, LneItemCode, LneQtyOrder, LneQtyUoMCode, LneAttLot, LneAttExpDate",
            {"S", "7", "1", "A-1", "3", "CJ", "L1", "2027-03-31 00:00:00"}},
        {"ASN01",
            [](TmxConexion &c) {
                TmxTablaAsn t(c);
                t.Clear();
                t.Batch = QStringLiteral("B6");
                t.Operation = mxoSincronizar;
                t.Site = QStringLiteral("S1");
                t.ContainerCode = QStringLiteral("PAL-1");
                t.ContainerType = QStringLiteral("EUR 1");
                t.Insert();
            },
            "Batch, Operation, IgnoreNull, Site, ContainerCode, ContainerType, Lines_c, Lines_t",
            {"B6", "S", "1", "S1", "PAL-1", "EUR 1", "1", "1"}},
        {"ASN01LINES",
            [](TmxConexion &c) {
                TmxTablaAsnLines t(c);
                t.Clear();
                // The one case that creates instead of synchronising, so Operation is "C" and not
                // "S". LneAttProdDate is never set and has to arrive as NULL beside a filled
                // expiry date.
                t.Operation = mxoCrear;
                t.IdParent = 9;
                t.LneItemCode = QStringLiteral("A-1");
                t.LneQuantity = 40;
                t.LneUoMCode = QStringLiteral("UD");
                t.LneStaStatus = QStringLiteral("OK");
                t.LneAttLot = QStringLiteral("L1");
                t.LneAttExpDate = kExpiry;
                t.Insert();
            },
            "Operation, IdParent, LneItemCode, LneQuantity, LneUoMCode, LneStaStatus, LneAttLot, LneAttProdDate, "
            "LneAttExpDate",
            {"C", "9", "A-1", "40", "UD", "OK", "L1", "<null>", "2027-03-31 00:00:00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        c.write(*m_conexion);
        const auto written = rows(QString::fromLatin1(c.table), QString::fromLatin1(c.columns));
        // Stops the test here when nothing was written, since taking the first row of an empty
        // result would be undefined.
        ASSERT_FALSE(written.empty());
        // Only the first row is compared, which matters for SOR01LINES, where the case writes two;
        // the second is checked after the loop.
        EXPECT_EQ(written.front(), c.row);
    }
    // The second delivery-note line had no expiry date.
    EXPECT_EQ(rows(QStringLiteral("SOR01LINES"), QStringLiteral("LneAttExpDate")).back(), QStringList({"<null>"}));
}

// The lines carry their own header's identity, read in the insert's scope:
// a trigger of ITM01 that draws another table's identity does not move it
// (the session's last identity, @@IDENTITY, is then the trigger's).
TEST_F(MecaluxTablesTest, LinesCarryTheirHeadersIdentityWhateverTheTriggersDraw)
{
    // The trigger draws its numbers from 5000 up, while the few headers of this test stay far
    // below. A number is therefore enough to tell whose identity was read.
    s_wms->addItemLogTrigger();
    TmxTablaInputQueue queue(*m_conexion);
    TmxTablaItm item(*m_conexion);
    TmxTablaItmConversions conversion(*m_conexion);
    // One identifier for the three headers and for the queue row, which is how the warehouse finds
    // the rows that an announcement stands for.
    const QString batch = NewBatchId();
    const QStringList codes {QStringLiteral("A-1"), QStringLiteral("B-2"), QStringLiteral("C-3")};
    m_conexion->BeginTransaction();
    for (const QString &code : codes) {
        item.Clear();
        item.Batch = batch;
        item.Operation = mxoSincronizar;
        item.ItemCode = code;
        item.Description = QStringLiteral("Producto ") + code;
        item.Stack = 2;
        item.Insert();
        // Has to follow the header's insert directly: each conversion inserted below draws an
        // identity of its own, and Id is needed as their IdParent.
        item.ReadIdentity();
        EXPECT_LT(item.Id, 5000);
        // Shows that the trigger really fired and moved the session's last identity. Without this
        // the check above would also pass with no trigger in place.
        EXPECT_GE(m_conexion->Execute(QStringLiteral("SELECT @@IDENTITY"), {}).filas.front().value(0).toInt(), 5000);
        // Two units for each of the three codes give the six lines counted at the end. "UD" gets
        // the quantity 1 and "CJ" gets 12.3456, which uses all four decimals.
        for (const char *unit : {"UD", "CJ"}) {
            conversion.Clear();
            conversion.Operation = mxoSincronizar;
            conversion.CnvUoMCode = QString::fromLatin1(unit);
            conversion.CnvQuantity = Currency::fromDouble(unit[0] == 'U' ? 1 : 12.3456);
            conversion.IdParent = item.Id;
            // The line also carries the item's code, a second link to its header that does not
            // depend on the identity. The check below compares the two.
            conversion.CnvAliCode = code;
            conversion.Insert();
        }
    }
    // The announcement is inserted last and in the same transaction, so it becomes visible with
    // the rows it names and not before them.
    queue.Clear();
    queue.Batch = batch;
    queue.Message = TmxMensaje::mxmProducto;
    queue.Insert();
    m_conexion->Commit();

    const auto items
        = rows(QStringLiteral("ITM01"), QStringLiteral("Id, ItemCode, Stack, Aliases_c, AlternativeItems_t"));
    ASSERT_EQ(items.size(), 3u);
    for (const QStringList &line : rows(QStringLiteral("ITM01CONVERSIONSV2"),
             QStringLiteral("IdParent, CnvAliCode, CnvQuantity, CnvContainers_c, CnvContainers_t"))) {
        // Looks up the header by the line's IdParent and then compares the codes. A line hung from
        // the wrong header would still find one, but with another code; a trigger's number would
        // find none.
        const auto header
            = std::find_if(items.begin(), items.end(), [&](const QStringList &i) { return i[0] == line[0]; });
        ASSERT_NE(header, items.end()) << line.join(u',').toStdString();
        EXPECT_EQ((*header)[1], line[1]);
        EXPECT_TRUE(line[2] == u"1" || line[2] == u"12.3456") << line[2].toStdString();
        EXPECT_EQ(line.mid(3), QStringList({"1", "1"}));
    }
    EXPECT_EQ(s_wms->rowCount(QStringLiteral("ITM01CONVERSIONSV2")), 6);
    EXPECT_EQ(items.front().mid(2), QStringList({"2", "1", "1"}));
    const auto announced = rows(QStringLiteral("INPUTQUEUE"), QStringLiteral("Batch, Message, ProcessedDate"));
    // The kind is stored as the name of the table it announces, and the empty ProcessedDate marks
    // the row as still to be processed.
    EXPECT_EQ(announced, std::vector<QStringList>({{batch, "ITM01", "<null>"}}));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{17}$")).match(batch).hasMatch());
}

// A failure in the middle of a batch undoes the whole batch with its
// announcement: the warehouse never sees half of it.
TEST_F(MecaluxTablesTest, AFailedRowUndoesTheBatchItBelongedTo)
{
    s_wms->refuseRowsOf(QStringLiteral("SOR01LINES"), QStringLiteral("LneItemCode"), QStringLiteral("MALO"));
    TmxTablaSor header(*m_conexion);
    TmxTablaSorLines line(*m_conexion);
    m_conexion->BeginTransaction();
    try {
        header.Clear();
        header.Batch = NewBatchId();
        header.Operation = mxoSincronizar;
        header.SorCode = QStringLiteral("AV-1");
        header.Insert();
        header.ReadIdentity();
        // The good line goes first, so at the moment of the failure a header and a line are
        // already written and the rollback has something to undo.
        for (const char *code : {"BUENO", "MALO"}) {
            line.Clear();
            line.Operation = mxoSincronizar;
            line.IdParent = header.Id;
            line.LneItemCode = QString::fromLatin1(code);
            line.Insert();
        }
        // Reached only if the refused line went in. The failure is noted without leaving the test,
        // so the commit after it still closes the transaction.
        ADD_FAILURE() << "the refused line was written";
        m_conexion->Commit();
    } catch (const TmxError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("almacén"))) << e.message().toStdString();
        // The writer only throws; the transaction is still open at this point and the caller has
        // to undo it. Without the rollback the header and the good line would not be removed.
        m_conexion->Rollback();
    }
    EXPECT_EQ(s_wms->rowCount(QStringLiteral("SOR01")), 0);
    EXPECT_EQ(s_wms->rowCount(QStringLiteral("SOR01LINES")), 0);
    // The connection goes on working after the rollback.
    header.Clear();
    // Inserted with no transaction begun, so the single row counted next also shows that the
    // rollback left none open.
    header.Batch = QStringLiteral("B");
    header.Insert();
    EXPECT_EQ(s_wms->rowCount(QStringLiteral("SOR01")), 1);
}

// The readers select the queue rows of one kind not processed yet, in
// creation order, with their values as parameters; SetProcessed takes a
// row out of the next select.
TEST_F(MecaluxTablesTest, TheOutputQueueIsReadInOrderAndMarkedProcessed)
{
    // The rows go in out of date order, the later REF01 row first, so reading R1 before R2 can
    // only come from the sort. X1 is the oldest of all but of another kind, and must not appear
    // among them.
    s_wms->addOutputQueue(QStringLiteral("R2"), QStringLiteral("REF01"), QStringLiteral("2026-12-02 10:00:00"));
    s_wms->addOutputQueue(QStringLiteral("E1"), QStringLiteral("ERR01"), QStringLiteral("2026-12-01 09:00:00"));
    s_wms->addOutputQueue(QStringLiteral("R1"), QStringLiteral("REF01"), QStringLiteral("2026-12-01 10:00:00"));
    s_wms->addOutputQueue(QStringLiteral("X1"), QStringLiteral("XYZ01"), QStringLiteral("2026-12-01 08:00:00"));
    // A condition is a piece of the statement together with the values for its question marks; the
    // NULL test has no mark and so takes an empty list.
    const auto pending = [](const QString &message) {
        return TmxCondiciones {
            {QStringLiteral("Message = ?"), {message}}, {QStringLiteral("ProcessedDate IS NULL"), {}}};
    };
    TmxTablaOutputQueue queue(*m_conexion);
    // Select already stands on the first row and has loaded it, so the properties can be read
    // without a call to First or Next.
    queue.Select(pending(QStringLiteral("REF01")), QStringLiteral("CreationDate"));
    ASSERT_EQ(queue.RecordCount(), 2);
    EXPECT_EQ(queue.Batch, QStringLiteral("R1"));
    EXPECT_EQ(queue.Message, TmxMensaje::mxmRecepcion);
    EXPECT_EQ(queue.CreationDate, QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
    EXPECT_FALSE(queue.ProcessedDate.isValid());
    // Marks the current row in the table and in the property but does not move or shorten the
    // loaded result: Next still goes on to R2, and only a new select leaves R1 out.
    queue.SetProcessed();
    EXPECT_TRUE(queue.ProcessedDate.isValid());
    ASSERT_TRUE(queue.Next());
    EXPECT_EQ(queue.Batch, QStringLiteral("R2"));
    // At the end: no move, properties cleared.
    EXPECT_FALSE(queue.Next());
    // The cleared values keep a loop that reads once too often from handling the last row a second
    // time.
    EXPECT_EQ(queue.Batch, QString());
    EXPECT_EQ(queue.Id, 0);
    EXPECT_EQ(queue.Message, TmxMensaje::mxmSinMensaje);

    // The same conditions as before now find one row, because R1 has a ProcessedDate.
    queue.Select(pending(QStringLiteral("REF01")), QStringLiteral("CreationDate"));
    ASSERT_EQ(queue.RecordCount(), 1);
    EXPECT_EQ(queue.Batch, QStringLiteral("R2"));

    // A kind that names no table of the list gives no kind.
    queue.Select({{QStringLiteral("Message = ?"), {QStringLiteral("XYZ01")}}});
    ASSERT_EQ(queue.RecordCount(), 1);
    // The text XYZ01 has no matching kind, so the property says "no message" instead of failing,
    // and the rest of the row is loaded as usual.
    EXPECT_EQ(queue.Message, TmxMensaje::mxmSinMensaje);
    EXPECT_EQ(queue.Batch, QStringLiteral("X1"));

    // A value that would change the statement is only a value.
    queue.Select(pending(QStringLiteral("REF01' OR '1'='1")));
    // The quotes and the OR are compared as part of the text, and no row has that Message. A
    // select without rows clears the properties just as reaching the end does.
    EXPECT_EQ(queue.RecordCount(), 0);
    EXPECT_EQ(queue.Batch, QString());
    EXPECT_FALSE(queue.Next());
}

// Readers load what their select brings: a column the result does not have
// reads as 0, "", no date or false; REF01LINES loads its row after First.
TEST_F(MecaluxTablesTest, ReadersLoadTheirColumnsAndDefaultsForMissingOnes)
{
    TmxTablaRef ref(*m_conexion);
    ref.Select({{QStringLiteral("Batch = ?"), {QStringLiteral("NADA")}}});
    EXPECT_EQ(ref.RecordCount(), 0);
    // With no current row the field readers still give their defaults, so a caller need not check
    // RecordCount before asking for a value.
    EXPECT_EQ(ref.FieldInteger(QStringLiteral("Id")), 0);

    m_conexion->Execute(QStringLiteral("INSERT INTO REF01 (Batch, ReceiptCode, Document, Source, Status) "
                                       "VALUES (?, ?, ?, ?, ?)"),
        {QStringLiteral("R1"), QStringLiteral("REC-1"), QStringLiteral("PC-12"), QStringLiteral("2"),
            QStringLiteral("Closed")});
    // Each level hangs from the identity of the row inserted just before it: the line from the
    // receipt, and the stock line from that line.
    m_conexion->Execute(QStringLiteral("INSERT INTO REF01LINES (IdParent, LneItemCode) VALUES (?, ?)"),
        {s_wms->lastId(QStringLiteral("REF01")), QStringLiteral("A-1")});
    m_conexion->Execute(QStringLiteral("INSERT INTO REF01STOCKRECEIVEDLINES (IdParent, LneStockItemCode, LneStockQty, "
                                       "LneStockAttExpDate) VALUES (?, ?, ?, ?)"),
        {s_wms->lastId(QStringLiteral("REF01LINES")), QStringLiteral("A-1"), 2.12345, kExpiry});

    // EstadoCerrado has to match the "Closed" stored above. Both conditions are bound in the order
    // they are listed, which is also the order of the question marks.
    ref.Select(
        {{QStringLiteral("Batch = ?"), {QStringLiteral("R1")}}, {QStringLiteral("Status = ?"), {EstadoCerrado}}});
    ASSERT_EQ(ref.RecordCount(), 1);
    EXPECT_EQ(ref.ReceiptCode, QStringLiteral("REC-1"));
    EXPECT_EQ(ref.Document, QStringLiteral("PC-12"));
    EXPECT_EQ(ref.Source, QStringLiteral("2"));
    EXPECT_EQ(ref.FieldInteger(QStringLiteral("LneNumber")), 0);
    // REF01 does have this column, and the condition above filters by it, but the reader's select
    // does not bring it back. It therefore reads as empty, just like the columns of other tables
    // around it.
    EXPECT_EQ(ref.FieldText(QStringLiteral("Status")), QString());
    EXPECT_FALSE(ref.FieldDateTime(QStringLiteral("ErrDate")).isValid());
    EXPECT_FALSE(ref.FieldBoolean(QStringLiteral("IgnoreNull")));
    EXPECT_EQ(ref.FieldAmount(QStringLiteral("LneStockQty")), Currency());

    TmxTablaRefLines lines(*m_conexion);
    lines.Select({{QStringLiteral("IdParent = ?"), {ref.Id}}});
    ASSERT_EQ(lines.RecordCount(), 1);
    // Clear empties the properties but not the loaded result, so First can bring the same row back
    // without another select.
    lines.Clear();
    lines.First();
    EXPECT_EQ(lines.LneItemCode, QStringLiteral("A-1"));
    EXPECT_EQ(lines.IdParent, ref.Id);

    TmxTablaRefStockReceivedLines stock(*m_conexion);
    stock.Select({{QStringLiteral("IdParent = ?"), {lines.Id}}});
    ASSERT_EQ(stock.RecordCount(), 1);
    // 2.12345 was sent and 2.1235 is expected: the amount is rounded at the fourth decimal and the
    // last digit goes up.
    EXPECT_EQ(stock.LneStockQty, Currency::fromDouble(2.1235)); // four decimals
    EXPECT_EQ(stock.LneStockAttExpDate, kExpiry);
    // This column was left out of the insert, so it is NULL in the table; the reader turns that
    // into an empty text.
    EXPECT_EQ(stock.LneStockUoMCode, QString());
}

// A warehouse database that is not there: creating the connection fails with
// the server's words, and nothing else happens.
TEST_F(MecaluxTablesTest, AStandInThatIsNotThereFailsWithTheDriversError)
{
    // The fixture's own connection is given up first, so the only one in play is the one that the
    // test tries to create.
    m_conexion.reset();
    const test::WmsStandInScope missing(QStringLiteral("wms_no_existe"));
    try {
        CreateMxConexion(QString());
        ADD_FAILURE() << "connected to a database that is not there";
    } catch (const TmxError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No se puede conectar con la base de datos del almacén")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("wms_no_existe"))) << e.message().toStdString();
    }
}

// Production's path: FreeTDS towards a port where nothing listens gives the
// driver's error, never the password.
TEST(MecaluxOdbcConnection, AClosedPortFailsWithTheDriversErrorAndNoPassword)
{
    quint16 port = 0;
    {
        // Port 0 lets the system choose a free one. The server closes at the end of this block, so
        // the number is known to have been free and nothing listens on it when the connection is
        // tried.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    // Built outside the try block: nothing is expected to fail before Open, and an error thrown
    // here would fail the test.
    TmxConexionOdbc conexion(
        QStringLiteral("Data Source=127.0.0.1,%1;Initial Catalog=WMS;User ID=sa;Password=clave-secreta").arg(port));
    try {
        conexion.Open();
        ADD_FAILURE() << "connected to a closed port";
    } catch (const TmxError &e) {
        const QString text = e.message();
        EXPECT_TRUE(
            text.startsWith(QStringLiteral("No se puede conectar con la base de datos del almacén automático: ")))
            << text.toStdString();
        // The text has to be longer than its fixed beginning, which means that something from the
        // driver follows it. The driver's exact words are not compared.
        EXPECT_GT(
            text.size(), QStringLiteral("No se puede conectar con la base de datos del almacén automático: ").size());
        EXPECT_FALSE(text.contains(QStringLiteral("clave-secreta"))) << text.toStdString();
    }
    // A failed Open must leave the object saying that it is not connected, so a caller that asks
    // later is not misled.
    EXPECT_FALSE(conexion.Connected());
}

} // namespace
