// The despatch advice of delivery notes: the despatch number, the packaging
// hierarchy, and the send with its checks, stamps and files.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "interchange/EDIDespatchAdvice.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/interchange/DespatchFixture.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::interchange {
namespace {

// The stop text of `run`, or "" when it does not stop.
template<class F> QString stopText(F &&run)
{
    // Only EStop is turned into text. Another exception type passes through and fails the calling
    // test. Since "" also means that nothing stopped, callers have to compare with a non-empty
    // text to prove a refusal.
    try {
        run();
    } catch (const EStop &e) {
        return e.message();
    }
    return QString();
}

TEST(EDIDespatchNumber, ReadsTheNoteNumberAsAWholeNumber)
{
    // A hyphen counts as a sign only when it leads the text or ends it: "-12" and "12-" both give
    // -12, while "A-0123" gives 123. Letters are skipped, a point or a comma cuts off the decimals
    // without rounding (12.75 gives 12), and a text without digits gives 0.
    const QList<std::pair<QString, qint32>> cases {
        {QStringLiteral("A-0123"), 123},
        {QStringLiteral("000045"), 45},
        {QStringLiteral("-12"), -12},
        {QStringLiteral("12-"), -12},
        {QStringLiteral("12.75"), 12},
        {QStringLiteral("7,5B"), 7},
        {QStringLiteral("ABC"), 0},
        {QString(), 0},
    };
    for (const auto &[numero, expected] : cases)
        EXPECT_EQ(EDIDespatchNumber(numero), expected) << numero.toStdString();
    // 99999999999 does not fit in a qint32, whose maximum is 2147483647. The number must stop the
    // send instead of wrapping into some other despatch number.
    EXPECT_THROW(EDIDespatchNumber(QStringLiteral("A99999999999")), EStop);
}

// The default identifier is there because an outer package with a blank one is refused; tests that
// are not about identifiers can leave it out.
TEDIPackageRow packageRow(int pos, qint16 nivel, qint16 tipo, const QString &ean = QStringLiteral("1"))
{
    return TEDIPackageRow {.Pos = pos, .Nivel = nivel, .TipoEmbalaje = tipo, .TipoCodigoEAN = kEDIEAN128, .EAN = ean};
}

// number|parent|count|type|inner type|inner count|identifier
QStringList packageTexts(const TEDIAlbaranEmbalajes &packages)
{
    // Secuencia is not part of this text, so a test that cares about it has to check it
    // separately.
    QStringList out;
    for (int i = 0; i < packages.Count(); ++i) {
        const TEDIAlbaranEmbalajeLin &p = packages.Items(i);
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(p.NumEmbalaje)
                   .arg(p.EmbalajePadre)
                   .arg(p.Cantidad)
                   .arg(p.TipoEmbalaje)
                   .arg(p.TipoEmbalajeInterior)
                   .arg(p.CantidadInterior)
                   .arg(p.EAN);
    }
    return out;
}

TEST(EDIPackages, GroupsOuterAndInnerPackagesInCreationOrder)
{
    // Pallet, two boxes in it, another pallet, then a box standing alone
    // opens a group of its own. The first pallet also holds 3 packs itself.
    const QList<TEDIPackageRow> rows {
        packageRow(10, 0, kEDIPaletISO, QStringLiteral("S1")),
        packageRow(20, 1, kEDICajaCarton, QString()),
        packageRow(30, 1, kEDICajaCarton, QStringLiteral("B2")),
        packageRow(40, 0, kEDIPaletISO, QStringLiteral("S2")),
        packageRow(50, 0, kEDICajaCarton, QStringLiteral("B3")),
    };
    TEDIAlbaranEmbalajes packages;
    QList<int> visited;
    // The callback gets the source row together with the item built from it, which is where a
    // caller can add the row's own contents. It uses += because boxes inside the pallet are
    // counted in the same field: 3 packs plus 2 boxes give the 5 expected for S1.
    BuildEDIPackages(QStringLiteral("A1"), 4, rows, QStringLiteral("EAN"), packages,
        [&visited](const TEDIPackageRow &row, TEDIAlbaranEmbalajeLin &item) {
            visited << row.Pos;
            if (row.Pos == 10)
                item.CantidadInterior += 3;
        });
    // Items 1 and 6 are group records with parent 0 that match no input row. The first counts the
    // two pallets, S1 and S2, although boxes stand between them; the change of outer type at B3
    // opens the second. Both boxes point to item 2, their pallet. The box of row 20 has no
    // identifier and is accepted, as only outer packages need one.
    EXPECT_EQ(packageTexts(packages),
        (QStringList {
            QStringLiteral("1|0|2|0|0|0|"),
            QStringLiteral("2|1|1|0|1|5|S1"),
            QStringLiteral("3|2|1|1|1|0|"),
            QStringLiteral("4|2|1|1|1|0|B2"),
            QStringLiteral("5|1|1|0|1|0|S2"),
            QStringLiteral("6|0|1|1|0|0|"),
            QStringLiteral("7|6|1|1|1|0|B3"),
        }));
    // One call per input row, in input order, and none for the two group records.
    EXPECT_EQ(visited, (QList<int> {10, 20, 30, 40, 50}));
    for (int i = 0; i < packages.Count(); ++i)
        EXPECT_EQ(packages.Items(i).Secuencia, 4);
}

TEST(EDIPackages, RefusesAnInnerPackageFirstAndAnOuterOneWithoutIdentifier)
{
    TEDIAlbaranEmbalajes packages;
    EXPECT_EQ(stopText([&] {
        BuildEDIPackages(
            QStringLiteral("A1"), 1, {packageRow(10, 1, kEDICajaCarton)}, QStringLiteral("EAN"), packages, {});
    }),
        QStringLiteral("Albaran: A1 El Nivel de los Embalajes no estan correctamente definidos."));
    // Drops whatever the refused build may have left, so the second case starts from an empty
    // collection.
    packages.Clear();
    // An identifier made of blanks counts as missing. The text passed as the fourth argument, here
    // SSCC, is the field name that the message quotes.
    EXPECT_EQ(stopText([&] {
        BuildEDIPackages(QStringLiteral("A1"), 1, {packageRow(10, 0, kEDIPaletISO, QStringLiteral("  "))},
            QStringLiteral("SSCC"), packages, {});
    }),
        QStringLiteral("Albaran: A1 Falta rellenar el campo: SSCC"));
}

TEST(EDIDespatchCentrals, MixedCentralsAreNamed)
{
    EXPECT_EQ(EDIMixedCentralsText({QStringLiteral("C1"), QStringLiteral("C2")}),
        QStringLiteral("Los albaranes seleccionados son de distintas Centrales de Compra: C1, C2"));
}

// Company, warehouse, customer and products are written once for the suite, while the notes and
// their EDI codes are written again before each test. Tests may therefore alter the rows that
// writeDespatchNotes restores, but a change to other master data would stay for the tests that
// follow.
class EDIDespatchSendTest : public test::DataConnectionTest<EDIDespatchSendTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("interchange_despatch"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        test::writeWarehouse(*s_db, test::FxWarehouse {});
        test::writeDespatchMasters(*s_db);
    }

    void SetUp() override
    {
        test::DataConnectionTest<EDIDespatchSendTest>::SetUp();
        // An invalid QTemporaryDir has an empty path, which QDir takes as the working directory,
        // so the test must not go on to write and list files there.
        ASSERT_TRUE(m_dir.isValid());
        test::writeDespatchNotes(*s_db);
    }

    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // Gives number|despatch number|date|state for each note. A null despatch number shows as "-",
    // the cast to date drops the time of day, and the sort keeps A-0123 ahead of B7.
    QStringList stamps()
    {
        return rows(
            QStringLiteral("SELECT Numero, COALESCE(EDINumExpedicion::text, '-'), EDIFechaExpedicion::date, Estado"
                           " FROM AlbaranesVentasCab ORDER BY Numero"));
    }
    QStringList unstamped() { return {QStringLiteral("A-0123|-||0"), QStringLiteral("B7|-||2")}; }
    QStringList folderFiles() { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }
    QStringList records(const QString &name)
    {
        // A file that cannot be opened gives an empty list, so the caller's size check fails
        // before any record is indexed.
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Latin-1 maps each byte to one character, which keeps the character positions equal to
        // the byte positions of the fixed-width record. The split leaves an empty text after the
        // final line end, and that one is removed so that the size is the number of records.
        QStringList out = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    // Positions count from 1, while mid counts from 0: field(r, 11, 35) reads the characters at
    // indexes 10 to 44. The padding is kept, so callers trim where it does not matter.
    static QString field(const QString &record, int pos, int len) { return record.mid(pos - 1, len); }

    void send(const QList<TEDIDespatchRow> &selected)
    {
        TEDIDespatchAdviceSend sender(m_conn.get(), SessionContext());
        // A fixed day makes the stamped date and the date in the header record predictable.
        sender.Today = [] { return QDate(2024, 5, 6); };
        sender.Status = [this](const QString &text) { m_status << text; };
        QString written;
        sender.Send(selected, m_dir.path(), written);
    }
    QString sendStop(const QList<TEDIDespatchRow> &selected)
    {
        return stopText([&] { send(selected); });
    }

    // Each row holds note number, ship-to address and central. The central travels in the row, so
    // a test can name another one without changing the stored note.
    const TEDIDespatchRow m_first {QStringLiteral("A-0123"), QString(), QStringLiteral("C1")};
    const TEDIDespatchRow m_second {QStringLiteral("B7"), QStringLiteral("E1"), QStringLiteral("C1")};
    // The folder and the status texts belong to the test object. Calling SetUp again within a test
    // does not empty them.
    QTemporaryDir m_dir;
    QStringList m_status;
};

TEST_F(EDIDespatchSendTest, WritesNumberedRecordsStampsTheNotesAndFlagsTheFolder)
{
    // Seven messages were sent before: the notes are 8 and 9. The second
    // note comes on two rows (two lines of the list) and goes once.
    QFile existing(m_dir.filePath(QStringLiteral("CABALB.TXT")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // 10 digits and 2471 blanks make 2481 characters, the same length that is checked below for
    // the new records. The number at the start is what the next message numbers continue from.
    existing.write(QByteArray("0000000007").append(QByteArray(2471, ' ')).append("\r\n"));
    // Closing flushes the record to disk; without it the send could find an empty file and start
    // numbering elsewhere.
    existing.close();

    send({m_first, m_second, m_second});

    // The despatch numbers are the note numbers read as whole numbers, 123 and 7. State 0 moves to
    // 1, but the invoiced note keeps its state 2.
    EXPECT_EQ(stamps(), (QStringList {QStringLiteral("A-0123|123|2024-05-06|1"), QStringLiteral("B7|7|2024-05-06|2")}));
    EXPECT_EQ(m_status, (QStringList {QStringLiteral("Albaran: A-0123"), QStringLiteral("Albaran: B7")}));
    EXPECT_EQ(folderFiles(),
        (QStringList {QStringLiteral("CABALB.TXT"), QStringLiteral("EMBALB.TXT"), QStringLiteral("LINALB.TXT"),
            QStringLiteral("salida.flg")}));

    const QStringList cab = records(QStringLiteral("CABALB.TXT"));
    // The earlier record stays first and the two new ones are appended. This has to be an ASSERT,
    // because the loop below indexes records 1 and 2.
    ASSERT_EQ(cab.size(), 3);
    struct Cab {
        int index;
        QString message, despatch, note, buyer, receiver, total;
    };
    // Totals are a sign and 14 digits, the last three being decimals: 5 packs of 6 are 30, written
    // +00000000030000, and 2.5 packs of 1 are 2.5, written +00000000002500.
    for (const Cab &c :
        {Cab {1, QStringLiteral("0000000008"), QStringLiteral("000123"), QStringLiteral("A-0123"),
             QStringLiteral("8400000000024"), QStringLiteral("8400000000031"), QStringLiteral("+00000000030000")},
            // The ship-to address's empty EDI_Pide keeps the customer's.
            Cab {2, QStringLiteral("0000000009"), QStringLiteral("000007"), QStringLiteral("B7"),
                QStringLiteral("8400000000024"), QStringLiteral("8400000000079"), QStringLiteral("+00000000002500")}}) {
        const QString &r = cab.at(c.index);
        SCOPED_TRACE(c.note.toStdString());
        // The field checks rely on fixed offsets, so a wrong record length points to a shifted
        // field.
        EXPECT_EQ(r.size(), 2481);
        EXPECT_EQ(field(r, 1, 10), c.message);
        EXPECT_EQ(field(r, 11, 35).trimmed(), c.despatch);
        EXPECT_EQ(field(r, 52, 8), QStringLiteral("20240506"));
        EXPECT_EQ(field(r, 115, 35).trimmed(), c.note);
        EXPECT_EQ(field(r, 256, 17).trimmed(), QStringLiteral("8400000000017"));
        EXPECT_EQ(field(r, 273, 17).trimmed(), QStringLiteral("8400000000055"));
        EXPECT_EQ(field(r, 307, 17).trimmed(), c.buyer);
        EXPECT_EQ(field(r, 341, 17).trimmed(), c.receiver);
        EXPECT_EQ(field(r, 525, 15), c.total);
    }

    // Packages: A-0123 group 1, pallet 2 (2 packs of its own and 1 box),
    // box 3; B7 group 1, pallet 2 without boxes (2.5 packs, rounded: 3).
    const QStringList emb = records(QStringLiteral("EMBALB.TXT"));
    ASSERT_EQ(emb.size(), 5);
    QStringList embFields;
    for (const QString &r : emb)
        embFields << QStringList {field(r, 1, 10), field(r, 11, 10), field(r, 33, 12).trimmed(), field(r, 45, 12),
            field(r, 60, 3).trimmed(), field(r, 66, 3).trimmed(), field(r, 306, 35).trimmed(),
            field(r, 516, 3).trimmed(), field(r, 519, 15).trimmed()}
                         .join(u'|');
    // Package numbers restart at 1 in each message, and the parent column refers to numbers of the
    // same message. The box has a null identifier, so both its identifier and the code at position
    // 60 stay blank. For the first pallet, 2 packs and 1 box give the inner count 3.
    EXPECT_EQ(embFields,
        (QStringList {
            QStringLiteral("0000000008|0000000001||000000000001||201|||"),
            QStringLiteral("0000000008|0000000002|1|000000000001|52|201|384000000000000011|CT|000000000000003"),
            QStringLiteral("0000000008|0000000003|2|000000000001||CT|||"),
            QStringLiteral("0000000009|0000000001||000000000001||201|||"),
            QStringLiteral("0000000009|0000000002|1|000000000001|50|201|8400000009999|CT|000000000000003"),
        }));

    // Goods: the content's packs times the pack size, the unit's EAN, none
    // for a line without unit.
    const QStringList lin = records(QStringLiteral("LINALB.TXT"));
    ASSERT_EQ(lin.size(), 3);
    QStringList linFields;
    for (const QString &r : lin)
        linFields << QStringList {field(r, 1, 10), field(r, 11, 10), field(r, 21, 10), field(r, 31, 35).trimmed(),
            field(r, 68, 35).trimmed(), field(r, 173, 35).trimmed(), field(r, 281, 15), field(r, 326, 15),
            field(r, 963, 35).trimmed()}
                         .join(u'|');
    // The second column is the package number from EMBALB.TXT that holds the goods. The third runs
    // on across messages, so B7 gets 3 instead of starting again at 1. Quantities have three
    // decimals: 2 x 6 = 12 on the pallet, 3 x 6 = 18 in the box, and 2.5 x 1 = 2.5 for B7.
    EXPECT_EQ(linFields,
        (QStringList {
            QStringLiteral("0000000008|0000000002|0000000001|8400000001001|P001|18400000000014|+00000000012000|"
                           "+00000000006000|L7"),
            QStringLiteral("0000000008|0000000003|0000000002|8400000001001|P001|18400000000014|+00000000018000|"
                           "+00000000006000|L7"),
            QStringLiteral("0000000009|0000000002|0000000003|8400000001002|P002||+00000000002500|"
                           "+00000000001000|"),
        }));
}

TEST_F(EDIDespatchSendTest, RefusalsChangeNothingAndWriteNothing)
{
    struct Case {
        const char *name;
        QString fixture; // SQL run before the send
        QList<TEDIDespatchRow> selected;
        QString stop;
    };
    const TEDIDespatchRow otherCentral {QStringLiteral("B7"), QStringLiteral("E1"), QStringLiteral("C2")};
    // Where B7 is the faulty note, A-0123 is mostly sent ahead of it, which shows that a late
    // refusal leaves no stamp or file of the earlier note. Blank, null and empty codes are all
    // tried as missing values. In the unpacked case the line has 6 packs but its package holds
    // only 2.5.
    const QList<Case> cases {
        {"mixed centrals", QString(), {m_first, otherCentral},
            QStringLiteral("Los albaranes seleccionados son de distintas Centrales de Compra: C1, C2")},
        {"unpacked line", QStringLiteral("UPDATE AlbaranesVentasLin SET Envases = 6 WHERE Numero = 'B7'"),
            {m_first, m_second},
            QStringLiteral("El reparto de las líneas no se ha completado correctamente en el albarán: B7, por favor "
                           "revise el contenido de los Embalajes")},
        {"point without EAN", QStringLiteral("UPDATE PuntosOperacionales SET EAN = ' '"), {m_first},
            QStringLiteral("Albaran: A-0123 EAN_EmisorMensajeMS no puede quedar en blanco")},
        {"central without EAN", QStringLiteral("UPDATE CentralesCompra SET EAN = NULL"), {m_first},
            QStringLiteral("Albaran: A-0123 EAN_DestinoMensajeMR no puede quedar en blanco")},
        {"customer without buyer", QStringLiteral("UPDATE Clientes SET EDI_Pide = NULL"), {m_first},
            QStringLiteral("Albaran: A-0123 EAN_QuienPideBY no puede quedar en blanco")},
        {"customer without receiver", QStringLiteral("UPDATE Clientes SET EDI_Recibe = ''"), {m_first},
            QStringLiteral("Albaran: A-0123 EAN_QuienRecibeMercanciaDP no puede quedar en blanco")},
        {"box first", QStringLiteral("UPDATE AlbaranesVentasEmbalajes SET Nivel = 1 WHERE Numero = 'B7'"),
            {m_first, m_second},
            QStringLiteral("Albaran: B7 El Nivel de los Embalajes no estan correctamente definidos.")},
        {"product without barcode", QStringLiteral("UPDATE Productos SET CodBarras = NULL WHERE Codigo = 'P002'"),
            {m_first, m_second},
            QStringLiteral("Albaran: B7 El Producto: P002 No tiene definido el Codigo de Barras EAN-13")},
        {"unit without EAN", QStringLiteral("UPDATE ProductosUnidadesMed SET EAN = ''"), {m_first},
            QStringLiteral("Albaran: A-0123 El Producto: P001 No tiene definido el Código de Barras en la Unidad de "
                           "Media: Caja")},
        {"unit missing", QStringLiteral("DELETE FROM ProductosUnidadesMed"), {m_first},
            QStringLiteral("Albaran: A-0123 El Producto: P001 No tiene definido el Código de Barras en la Unidad de "
                           "Media: Caja")},
        {"no pack size", QStringLiteral("UPDATE AlbaranesVentasLin SET CantPorEnvase = 0 WHERE Numero = 'B7'"),
            {m_first, m_second},
            QStringLiteral("Albaran: B7 El Producto: P002 No se ha indicado la Cantidad por Envase")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest runs SetUp once per test, so it is called by hand to undo the previous case's
        // SQL. This works because writeDespatchNotes also rewrites the centrals, points, unit
        // codes, customer codes and barcodes. A new case that alters anything else must restore it
        // itself.
        SetUp();
        if (!c.fixture.isEmpty())
            s_db->exec(c.fixture);
        EXPECT_EQ(sendStop(c.selected), c.stop);
        EXPECT_EQ(stamps(), unstamped());
        // The folder is shared by all cases, so a file left by one of them would also fail the
        // later ones. The flag file must be absent too.
        EXPECT_EQ(folderFiles(), QStringList());
    }
}

TEST_F(EDIDespatchSendTest, MissingNoteOrCentralIsAKeyError)
{
    // The second send names an existing note with the unknown central C9, so the central of the
    // selected row is looked up even though the stored note has C1. These calls use send directly
    // because the exception type is what matters, not a stop text.
    EXPECT_THROW(send({TEDIDespatchRow {QStringLiteral("ZZ"), QString(), QStringLiteral("C1")}}), EfwDCRecordNotFound);
    EXPECT_THROW(
        send({TEDIDespatchRow {QStringLiteral("A-0123"), QString(), QStringLiteral("C9")}}), EfwDCRecordNotFound);
    EXPECT_EQ(stamps(), unstamped());
    EXPECT_EQ(folderFiles(), QStringList());
}

} // namespace
} // namespace talvo::interchange
