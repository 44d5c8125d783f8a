// Program categories as the shop's families and subfamilies: the split of
// a code at the separator, codes that are neither, codes that differ only in
// letter case, the family without its language row, the language row after a
// refused update and "No a todo" at the first question.
#include <QDateTime>
#include <QMap>

#include <gtest/gtest.h>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/ylosSyncFamilias.h"
#include "masterdata/dmProductosClasificacion.h"
#include "tests/ecommerce/SyncJobLines.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::ecommerce::familias_sync_test {
namespace {

using talvo::test::ExecShop;
using talvo::test::InsertShopRow;
using talvo::test::RaisedText;
using talvo::test::ShopRows;

const QString kDb = QStringLiteral("familias");
// The two times decide who wins when changes are exchanged: the side that holds April is newer
// than the side that holds March.
const QDateTime kMarch(QDate(2024, 3, 1), QTime(10, 0, 0));
const QDateTime kApril(QDate(2024, 4, 1), QTime(10, 0, 0));

// The part of a program category that the tests compare, as a plain value, so a whole table can be
// checked against a wanted map in one step. Its code is the key of that map.
struct Category {
    QString descripcion;
    int publicarWeb = 1;
    QDateTime fecha;
    bool operator==(const Category &) const = default;
    // GoogleTest finds this function through the argument's type and prints readable values when a
    // comparison fails. Milliseconds are included because two times may differ in nothing else.
    friend void PrintTo(const Category &c, std::ostream *os)
    {
        *os << c.descripcion.toStdString() << " / " << c.publicarWeb << " / "
            << c.fecha.toString(Qt::ISODateWithMs).toStdString();
    }
};

// Families and subfamilies live in separate shop tables but in one program table, told apart by
// the form of the code. The helpers fill either side, run() starts a job for one of the two
// levels, and categories() and shopColumn() read the outcome.
class ylosSyncFamiliasTest : public test::DataConnectionTest<ylosSyncFamiliasTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ec_familias")); }
    void SetUp() override
    {
        test::DataConnectionTest<ylosSyncFamiliasTest>::SetUp();
        s_db->clearTables({QStringLiteral("ProductosCategorias")});
        test::TShopServer::Instance().CreateShopDatabase(kDb);
        m_shop.Connect();
    }

    // Writes the family and its row for language 1 with the same text and time. Without the
    // language row the family is incomplete, which one test uses on purpose.
    void family(const QString &code, const QString &des, const QDateTime &ts, bool withLanguage = true)
    {
        InsertShopRow(kDb, QStringLiteral("FAMILIA"), {{"CODFAM", code}, {"DES", des}, {"PUB", "Y"}, {"TS", ts}});
        if (withLanguage)
            InsertShopRow(
                kDb, QStringLiteral("FAMILIA_LNG"), {{"CODFAM", code}, {"LNG_ID", "1"}, {"DES", des}, {"TS", ts}});
    }
    // Published with N, unlike family(), so that a received subfamily shows publicarWeb 0 where a
    // family shows 1.
    void subfamily(const QString &family, const QString &code, const QString &des, const QDateTime &ts)
    {
        InsertShopRow(kDb, QStringLiteral("SUBFAM"),
            {{"CODFAM", family}, {"CODSUBFAM", code}, {"DES", des}, {"PUB", "N"}, {"TS", ts}});
        InsertShopRow(kDb, QStringLiteral("SUBFAM_LNG"),
            {{"CODFAM", family}, {"CODSUBFAM", code}, {"LNG_ID", "1"}, {"DES", des}, {"TS", ts}});
    }
    // Writes a program category with a chosen time. KeepUpdateStamp is set before Post() so that
    // fecha stays as given; the tests depend on it to decide which side is newer.
    void category(const QString &code, const QString &des, const QDateTime &fecha)
    {
        auto *dc = create<TdcProductosCategorias>();
        dc->KeepUpdateStamp = true;
        dc->OpenAndAppend();
        dc->Codigo->setAsString(code);
        dc->Descripcion->setAsString(des);
        dc->FechaModificada->setAsDateTime(fecha);
        dc->Post();
    }
    // The map tells capitals from small letters, so abc and ABC would appear as two entries if the
    // program ever held both. A table without rows gives an empty map.
    QMap<QString, Category> categories()
    {
        auto *dc = create<TdcProductosCategorias>();
        QMap<QString, Category> rows;
        if (dc->SelectAll(QStringLiteral("Codigo")))
            for (dc->First(); !dc->Eof(); dc->Next())
                rows.insert(dc->Codigo->AsString(),
                    {dc->Descripcion->AsString(), dc->PublicarWeb->AsInteger(), dc->FechaModificada->AsDateTime()});
        return rows;
    }
    // The values are sorted by the same column that is returned, so the expected lists do not
    // depend on the order in which rows were written.
    QStringList shopColumn(const QString &table, const QString &column)
    {
        QStringList values;
        for (const QVariantMap &row : ShopRows(kDb, table, {}, {}, column))
            values << row.value(column).toString();
        return values;
    }

    template<class Job> QStringList run(const std::function<void(Job &)> &step, bool interactive = false)
    {
        Job job(nullptr, {.platform = &m_shop, .program = m_conn.get(), .context = SessionContext()});
        job.Interactive = interactive;
        // Notes the question and refuses everything after it. Runs that are not interactive
        // overwrite without being held back by this answer. The questions add up over the runs of
        // a test, so their count is that of the whole test.
        job.OnConfirm = [this](const QString &question) {
            m_questions << question;
            return TylosAnswer::NoToAll;
        };
        m_lines.Attach(job);
        step(job);
        return m_lines.log;
    }
    // The lines of the last run.
    test::TSyncJobLines m_lines;

    // The questions before overwriting, each answered "No a todo".
    QStringList m_questions;
    TYlosConnection m_shop {
        TYlosConnectionParams {kDb, {}, QLatin1String(test::kShopUser), QLatin1String(test::kShopPassword)}};
};

TEST_F(ylosSyncFamiliasTest, SubfamiliesAreTheProgramCodesAfterTheSeparator)
{
    family(QStringLiteral("ABC"), QStringLiteral("Alimentos"), kMarch);
    subfamily(QStringLiteral("ABC"), QStringLiteral("01"), QStringLiteral("Frescos"), kApril);
    // The shop's code exactly as it comes: no capital first letter.
    family(QStringLiteral("beb"), QStringLiteral("Bebidas"), kMarch);
    // Each level has its own job, and neither brings the records of the other. The subfamily 01 of
    // family ABC becomes the program code ABC:01.
    run<TylosSyncFamilias>([](auto &job) { job.ReceiveAll(); });
    run<TylosSyncSubFamilias>([](auto &job) { job.ReceiveAll(); });
    const QMap<QString, Category> wanted {{QStringLiteral("ABC"), {QStringLiteral("Alimentos"), 1, kMarch}},
        {QStringLiteral("ABC:01"), {QStringLiteral("Frescos"), 0, kApril}},
        {QStringLiteral("beb"), {QStringLiteral("Bebidas"), 1, kMarch}}};
    EXPECT_EQ(categories(), wanted);

    // Back to the shop: every program category of each level, a code of
    // three pieces of neither.
    test::TShopServer::Instance().CreateShopDatabase(kDb);
    // The shop was just created anew, so every row found below was sent by the program. This code
    // has two separators and belongs to neither level: both jobs pass over it without a line in
    // the log.
    category(QStringLiteral("ABC:01:X"), QStringLiteral("Tercer nivel"), kApril);
    category(QStringLiteral("XYZ"), QStringLiteral("Bebidas"), kApril);
    EXPECT_EQ(run<TylosSyncFamilias>([](auto &job) { job.SendAll(); }), QStringList());
    EXPECT_EQ(run<TylosSyncSubFamilias>([](auto &job) { job.SendAll(); }), QStringList());
    // The shop sorts without regard to letter case, so beb stands between ABC and XYZ; sorted by
    // character value it would come last.
    EXPECT_EQ(shopColumn(QStringLiteral("FAMILIA"), QStringLiteral("CODFAM")),
        (QStringList {QStringLiteral("ABC"), QStringLiteral("beb"), QStringLiteral("XYZ")}));
    // Only the piece after the separator is stored as the subfamily's code, so ABC:01 arrives as
    // 01.
    EXPECT_EQ(shopColumn(QStringLiteral("SUBFAM"), QStringLiteral("CODSUBFAM")), QStringList {QStringLiteral("01")});
    const QList<QVariantMap> lng = ShopRows(kDb, QStringLiteral("SUBFAM_LNG"));
    ASSERT_EQ(lng.size(), 1);
    EXPECT_EQ(lng[0].value("DES"), QStringLiteral("Frescos"));
    EXPECT_EQ(lng[0].value("TS").toDateTime(), kApril);
    EXPECT_EQ(ShopRows(kDb, QStringLiteral("FAMILIA_LNG")).size(), 3);
}

// The shop has abc and the program ABC. Both directions must treat them as one record: sending
// must not add a second family, and receiving must not add a second category.
TEST_F(ylosSyncFamiliasTest, CodesDifferingInLetterCaseAreOneRecord)
{
    family(QStringLiteral("abc"), QStringLiteral("Vieja"), kMarch);
    category(QStringLiteral("ABC"), QStringLiteral("Nueva"), kApril);
    const QStringList sent = run<TylosSyncFamilias>([](auto &job) { job.SendChanges(2, {}); });
    // Looks for the announcement of a new family, which would mean that abc had not been
    // recognised.
    EXPECT_FALSE(sent.join(u'\n').contains(QStringLiteral("Nueva Familia"))) << sent.join(u'\n').toStdString();
    EXPECT_EQ(shopColumn(QStringLiteral("FAMILIA"), QStringLiteral("DES")), QStringList {QStringLiteral("Nueva")});

    // May is later than the program's April, so now the shop is the newer side. The language row
    // gets the same text so that the two rows agree.
    ExecShop(kDb, QStringLiteral("UPDATE FAMILIA SET DES = 'De la tienda', TS = '2024-05-01 10:00:00'"));
    ExecShop(kDb, QStringLiteral("UPDATE FAMILIA_LNG SET DES = 'De la tienda'"));
    run<TylosSyncFamilias>([](auto &job) { job.ReceiveChanges(2, {}); });
    const QMap<QString, Category> rows = categories();
    // One key, and in the program's spelling: receiving changes the description but leaves the
    // code as ABC.
    ASSERT_EQ(rows.keys(), QStringList {QStringLiteral("ABC")});
    EXPECT_EQ(rows.first().descripcion, QStringLiteral("De la tienda"));

    // Equal times: neither side is touched again.
    EXPECT_EQ(run<TylosSyncFamilias>([](auto &job) {
        job.SendChanges(2, {});
        job.ReceiveChanges(2, {});
    }),
        QStringList());
}

// The two ways of receiving treat an incomplete family differently. ReceiveAll() leaves SIN out
// and brings the rest, while ReceiveChanges() stops with an exception that names the code.
TEST_F(ylosSyncFamiliasTest, AFamilyWithoutItsLanguageRow)
{
    family(QStringLiteral("ABC"), QStringLiteral("Alimentos"), kMarch);
    family(QStringLiteral("SIN"), QStringLiteral("Sin idioma"), kMarch, false);
    run<TylosSyncFamilias>([](auto &job) { job.ReceiveAll(); });
    EXPECT_EQ(categories().keys(), QStringList {QStringLiteral("ABC")});

    // Empties the program again so that the second way of receiving starts from the same state as
    // the first.
    s_db->clearTables({QStringLiteral("ProductosCategorias")});
    EXPECT_EQ(RaisedText([&] { run<TylosSyncFamilias>([](auto &job) { job.ReceiveChanges(2, {}); }); }),
        QStringLiteral("TYlosFamilia - No existe familia con código: SIN"));
}

TEST_F(ylosSyncFamiliasTest, ARefusedShopUpdateStillRewritesTheLanguageRow)
{
    family(QStringLiteral("ABC"), QStringLiteral("Alimentos"), kMarch);
    // Makes the language row differ from its family. Otherwise a rewritten row and an untouched
    // one would look the same at the end.
    ExecShop(kDb, QStringLiteral("UPDATE FAMILIA_LNG SET DES = 'Desfasada'"));
    // From here the shop refuses every update of FAMILIA with an error of its own, while reading
    // it and writing to FAMILIA_LNG still work.
    ExecShop(kDb,
        QStringLiteral("CREATE TRIGGER FAMILIA_RECHAZA BEFORE UPDATE ON FAMILIA FOR EACH ROW "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Familia bloqueada'"));
    category(QStringLiteral("ABC"), QStringLiteral("Cambiada"), kApril);
    const QStringList lines = run<TylosSyncFamilias>([](auto &job) { job.SendChanges(2, {}); });
    // One line only: the refused update is logged as an error, and no line claims that the family
    // was modified.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("E ABC: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Familia bloqueada"))) << lines[0].toStdString();
    // The language row follows the shop's family as it stands.
    EXPECT_EQ(
        shopColumn(QStringLiteral("FAMILIA_LNG"), QStringLiteral("DES")), QStringList {QStringLiteral("Alimentos")});
    EXPECT_EQ(shopColumn(QStringLiteral("FAMILIA"), QStringLiteral("DES")), QStringList {QStringLiteral("Alimentos")});

    // A refused language row: an error for a family, information for a
    // subfamily, and the record itself stays written.
    ExecShop(kDb,
        QStringLiteral("CREATE TRIGGER SUBFAM_LNG_RECHAZA BEFORE INSERT ON SUBFAM_LNG FOR EACH ROW "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Idioma bloqueado'"));
    category(QStringLiteral("ABC:01"), QStringLiteral("Frescos"), kApril);
    const QStringList sub = run<TylosSyncSubFamilias>([](auto &job) { job.SendChanges(2, {}); });
    ASSERT_EQ(sub.size(), 2);
    EXPECT_EQ(sub[0], QStringLiteral("I Nueva Subfamilia en ylos: ABC:01"));
    EXPECT_TRUE(sub[1].startsWith(QStringLiteral("I ABC:01: "))) << sub[1].toStdString();
    EXPECT_TRUE(sub[1].contains(QStringLiteral("Idioma bloqueado"))) << sub[1].toStdString();
    // The subfamily was written before its language row was tried, and the refusal of the second
    // does not take back the first.
    EXPECT_EQ(shopColumn(QStringLiteral("SUBFAM"), QStringLiteral("DES")), QStringList {QStringLiteral("Frescos")});
}

TEST_F(ylosSyncFamiliasTest, NoToAllAtTheFirstQuestionLeavesEveryRecord)
{
    family(QStringLiteral("ABC"), QStringLiteral("Alimentos"), kMarch);
    family(QStringLiteral("XYZ"), QStringLiteral("Bebidas"), kMarch);
    // Both categories are newer than their families, so without the refusal both would be sent,
    // and each would have its own question.
    category(QStringLiteral("ABC"), QStringLiteral("Cambiada"), kApril);
    category(QStringLiteral("XYZ"), QStringLiteral("Cambiada"), kApril);
    run<TylosSyncFamilias>([](auto &job) { job.SendChanges(2, {}); }, true);
    // A single question for two pending records: the answer given for ABC also settles XYZ, which
    // is not asked about.
    ASSERT_EQ(m_questions.size(), 1);
    EXPECT_EQ(m_questions[0], QStringLiteral("¿Confirma la modificación en ylos de la familia: ABC - Cambiada"));
    EXPECT_EQ(shopColumn(QStringLiteral("FAMILIA"), QStringLiteral("DES")),
        (QStringList {QStringLiteral("Alimentos"), QStringLiteral("Bebidas")}));

    // The subfamilies' question ends in a question mark.
    subfamily(QStringLiteral("ABC"), QStringLiteral("01"), QStringLiteral("Frescos"), kApril);
    // Now the shop is the newer side, April against March, so the question concerns overwriting
    // the program's category.
    category(QStringLiteral("ABC:01"), QStringLiteral("Antigua"), kMarch);
    run<TylosSyncSubFamilias>([](auto &job) { job.ReceiveChanges(2, {}); }, true);
    // The count includes the question of the first run. The new job asks again, because the
    // earlier refusal ended with its own job.
    ASSERT_EQ(m_questions.size(), 2);
    // Both questions quote the program's description. When sending, that is the new text; here it
    // is Antigua, the text that would be replaced.
    EXPECT_EQ(m_questions[1], QStringLiteral("¿Confirma la modificación en TALVO de la Categoria: ABC:01 - Antigua?"));
    EXPECT_EQ(categories().value(QStringLiteral("ABC:01")).descripcion, QStringLiteral("Antigua"));
}

// The cases build on each other. The first two create the records on the shop, so the later ones
// report a modification, and the last finds equal times and only reads.
TEST_F(ylosSyncFamiliasTest, LinesNameEachLevel)
{
    category(QStringLiteral("ABC"), QStringLiteral("Alimentos"), kMarch);
    category(QStringLiteral("ABC:01"), QStringLiteral("Frescos"), kMarch);
    struct Case {
        bool subfamilies;
        // Takes the base class that both jobs share, so a single table can hold the steps of
        // either level; run() accepts it for each derived job.
        std::function<void(TylosSyncCategorias &)> step;
        QString progress;
        QString status; // one of the run's
    };
    const Case cases[] = {
        {false, [](auto &job) { job.SendChanges(2, {}); }, QStringLiteral("Enviando los cambios de Categoria en Talvo"),
            QStringLiteral("Creando registro: ABC de Familia en ylos")},
        {true, [](auto &job) { job.SendChanges(2, {}); },
            QStringLiteral("Enviando los cambios de SubCategoria en Talvo"),
            QStringLiteral("Creando registro: ABC:01 de Subfamilia en ylos")},
        {false, [](auto &job) { job.SendAll(); }, QStringLiteral("Enviando Categorias a ylos"),
            QStringLiteral("Modificando registro: ABC de Familia en ylos")},
        {true, [](auto &job) { job.SendAll(); }, QStringLiteral("Enviando SubCategorias a ylos"),
            QStringLiteral("Modificando registro: ABC:01 de Subfamilia en ylos")},
        {false, [](auto &job) { job.ReceiveAll(); }, QStringLiteral("Recibiendo Familias de ylos"),
            QStringLiteral("Modificando registro: ABC de Categoria en Talvo")},
        {true, [](auto &job) { job.ReceiveAll(); }, QStringLiteral("Recibiendo Subfamilias de ylos"),
            QStringLiteral("Modificando registro: ABC:01 de SubCategoria en Talvo")},
        {true, [](auto &job) { job.ReceiveChanges(2, {}); },
            QStringLiteral("Recibiendo los cambios de Subfamilias en ylos"), QStringLiteral("Leyendo ABC:01")},
    };
    for (const Case &c : cases) {
        if (c.subfamilies)
            run<TylosSyncSubFamilias>(c.step);
        else
            run<TylosSyncFamilias>(c.step);
        EXPECT_EQ(m_lines.progress.value(0), c.progress);
        // The line only has to be among the run's status lines, not the last of them, because
        // other steps report after it.
        EXPECT_TRUE(m_lines.status.contains(c.status)) << m_lines.status.join(u'|').toStdString();
    }

    // Records new to the program.
    s_db->clearTables({QStringLiteral("ProductosCategorias")});
    // With the program's table empty again, both levels are new to it. The whole log is compared,
    // so each job may announce only the record of its own level.
    EXPECT_EQ(run<TylosSyncFamilias>([](auto &job) { job.ReceiveChanges(2, {}); }),
        QStringList {QStringLiteral("I Nueva Categoria en TALVO: ABC")});
    EXPECT_EQ(run<TylosSyncSubFamilias>([](auto &job) { job.ReceiveChanges(2, {}); }),
        QStringList {QStringLiteral("I Nueva Subcategoria en TALVO: ABC:01")});

    // The code is given in the program's form, with both pieces. Deleting takes the language row
    // along with the subfamily, as the two empty tables below show.
    run<TylosSyncSubFamilias>([](auto &job) { job.DeleteRemote(QStringLiteral("ABC:01"), false); });
    EXPECT_TRUE(m_lines.status.contains(QStringLiteral("Borrado registro: ABC:01 de Subfamilias en ylos")))
        << m_lines.status.join(u'|').toStdString();
    EXPECT_TRUE(ShopRows(kDb, QStringLiteral("SUBFAM")).isEmpty());
    EXPECT_TRUE(ShopRows(kDb, QStringLiteral("SUBFAM_LNG")).isEmpty());
}

} // namespace
} // namespace talvo::ecommerce::familias_sync_test
