// Laboratory samples without their windows: numbering, the filed sample,
// the analysis lines' dates, duplication and billing through a recording
// double of the sales area's seam.
#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"
#include "products/LabSamples.h"
#include "products/ProductsServices.h"
#include "shell/core/RestrictedArea.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "shell/core/ShellServices.h"

namespace talvo {
namespace {

// Takes the place of the sales area when a sample is billed. It keeps each request for the test to
// inspect and can be told to fail.
class TRecordingSampleBilling final : public ISampleBilling {
public:
    QString CreateDeliveryNote(TfwConnection &connection, const TSampleNoteRequest &request) override
    {
        // Recorded before the possible failure, so a test can still read the request of a billing
        // that was refused.
        requests.push_back(request);
        // A note row written on the caller's transaction, as the sales area's
        // would be.
        connection.ADOConnection().execute(QStringLiteral("INSERT INTO SampleNotesDouble (Numero) VALUES ('A-1')"));
        // The failure comes after the insert on purpose of order: a note row already exists then,
        // and the billing test can see whether the caller's transaction takes it back.
        if (fail)
            RaiseStop(QStringLiteral("Cliente bloqueado"));
        return QStringLiteral("A-1");
    }
    std::vector<TSampleNoteRequest> requests;
    bool fail = false;
};

class LabSampleTest : public test::DataConnectionTest<LabSampleTest> {
protected:
    static void SetUpTestSuite()
    {
        // The extra table exists just for the recording double, which writes its note rows there.
        OpenDatabase(QStringLiteral("products_lab_samples"),
            QStringLiteral("CREATE TABLE SampleNotesDouble (Numero varchar(20))"));
    }
    void SetUp() override
    {
        test::DataConnectionTest<LabSampleTest>::SetUp();
        test::FxMasterCompany company;
        test::writeCompany(*s_db, company);
        // Samples are removed because new numbers depend on the highest one stored, and the
        // numbering test expects to start at 1.
        s_db->exec(QStringLiteral("DELETE FROM AnalisisMuestrasCab; DELETE FROM SampleNotesDouble; "
                                  "DELETE FROM AnalisisTipos"));
        // The lambda reads m_right at each call, so the filed sample test can withdraw the right
        // and give it back on the same open card.
        ShellServices::Replace(
            &TShellServices::restrictedAreaRightReader, [this] { return m_right; }, "restrictedAreaRightReader");
        // A new double for each test starts with no requests and with fail off.
        m_billing = std::make_shared<TRecordingSampleBilling>();
        ProductsServices::Replace(&TProductsServices::sampleBilling, m_billing, "sampleBilling");
    }
    void TearDown() override
    {
        // Both replacements are undone here; the right reader in particular points to this fixture
        // and must not outlive it.
        ProductsServices::Replace(&TProductsServices::sampleBilling, nullptr, "sampleBilling");
        ShellServices::Replace(&TShellServices::restrictedAreaRightReader, {}, "restrictedAreaRightReader");
        test::DataConnectionTest<LabSampleTest>::TearDown();
    }
    // The extra columns and their values are two parallel lists in SQL form, given without a
    // leading comma: "Estado" with "1" adds ",Estado" to the columns and ",1" to the values. The
    // sample date is fixed at 2026-03-01 10:00, which the line date test relies on.
    void writeSample(int numero, const QString &extra = QString(), const QString &values = QString())
    {
        s_db->exec(QStringLiteral("INSERT INTO AnalisisMuestrasCab (Empresa, Numero, Fecha, Centro, FechaCreado, "
                                  "FechaModificado, CreadoPorUsuario, ModificadoPorUsuario%2) VALUES (1, %1, "
                                  "'2026-03-01 10:00', 'C1', now(), now(), 1, 1%3)")
                       .arg(numero)
                       .arg(extra.isEmpty() ? QString() : u',' + extra)
                       .arg(values.isEmpty() ? QString() : u',' + values));
    }
    // Writes a line that already has a result and a result date, so a copy can be seen to drop
    // them. The analysis code is built from the line number, 10000 giving A10000, and an empty
    // product is stored as NULL.
    void writeLine(int numero, int linea, const QString &product, int facturar = 1)
    {
        s_db->exec(
            QStringLiteral("INSERT INTO AnalisisMuestrasLin (Empresa, Numero, Linea, FechaPeticion, CodAnalisis, "
                           "DescResultado, FechaResultado, CodProductoFacturar, Facturar, Imprimir) VALUES (1, "
                           "%1, %2, '2026-03-01 10:00', 'A%2', 'ok', '2026-03-02 10:00', %3, %4, 1)")
                .arg(numero)
                .arg(linea)
                .arg(product.isEmpty() ? QStringLiteral("NULL") : u'\'' + product + u'\'')
                .arg(facturar));
    }
    // Gives one text per row with the columns joined by a bar, as in "0|-|L1|P1", so the expected
    // texts follow the column order of the query.
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    bool m_right = true;
    std::shared_ptr<TRecordingSampleBilling> m_billing;
};

TEST_F(LabSampleTest, NumbersAreTheHighestPlusOne)
{
    auto *sample = create<TdcAnalisisMuestrasCab>();
    TSampleCard card(m_owner.get(), sample);
    card.Ask = WindowAsk();
    card.UserCentre = [] { return QStringLiteral("C1"); };
    // NewSample stores the sample itself: the test does not post, yet numbers 1 and 8 are in the
    // table at the end.
    card.NewSample();
    EXPECT_EQ(sample->Numero->AsInteger(), 1);
    EXPECT_EQ(sample->Estado->AsInteger(), 0);
    EXPECT_EQ(sample->Facturar->AsInteger(), 1);
    EXPECT_EQ(sample->OPOrigen->AsInteger(), 2);
    // The sample's date is cut to the minute, while the created and modified times must be one and
    // the same moment.
    EXPECT_EQ(sample->Fecha->AsDateTime().time().second(), 0);
    EXPECT_EQ(sample->FechaCreado->AsDateTime(), sample->FechaModificado->AsDateTime());
    // After a stored 7 the next number is 8; the gap from 2 to 6 is not filled.
    writeSample(7);
    card.NewSample();
    EXPECT_EQ(sample->Numero->AsInteger(), 8);
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM AnalisisMuestrasCab ORDER BY Numero")),
        (QStringList {QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("8")}));
}

TEST_F(LabSampleTest, OpeningFromAnotherDocumentAcceptsAProductOutsideTheMaster)
{
    auto *sample = create<TdcAnalisisMuestrasCab>();
    TSampleCard card(m_owner.get(), sample);
    card.Ask = WindowAsk();
    card.UserCentre = [] { return QStringLiteral("C1"); };
    // The first argument ends up as the origin, OPOrigen 1, and the values come from the other
    // document. ZZ9 is accepted although the product master lacks it, and the one name given fills
    // both the product name and the customer's product name.
    card.NewSampleFrom(1,
        {QStringLiteral("E-5"), QVariant(), QStringLiteral("ZZ9"), QStringLiteral("Aceitunas"), QStringLiteral("L3"),
            12.5});
    sample->Post();
    EXPECT_EQ(rows(QStringLiteral("SELECT OPOrigen, OPNumero, CodProducto, NombreProducto, NombreProductoCliente, "
                                  "Lote, Cantidad FROM AnalisisMuestrasCab")),
        QStringList {QStringLiteral("1|E-5|ZZ9|Aceitunas|Aceitunas|L3|12.5")});
    sample->Edit();
    // With the origin set to 0 the product is checked against the master again. The refusal comes
    // when the field is assigned, before any Post, and the laboratory code is checked in the same
    // way.
    sample->OPOrigen->setAsInteger(0);
    EXPECT_THROW(sample->CodProducto->setAsString(QStringLiteral("ZZ8")), MessageError);
    EXPECT_THROW(sample->CodLaboratorio->setAsString(QStringLiteral("NOLAB")), MessageError);
}

// State 1 marks the sample as filed. Editing it takes both the right and a Yes: the answer No
// stops it with EAbort, and so does the missing right.
TEST_F(LabSampleTest, FiledSampleIsChangedOnlyByAConfirmingHolderOfTheRight)
{
    writeSample(3, QStringLiteral("Estado"), QStringLiteral("1"));
    auto *sample = create<TdcAnalisisMuestrasCab>();
    TSampleCard card(m_owner.get(), sample);
    card.Ask = WindowAsk();
    QStringList bar;
    // Connected before the sample is selected, so a notice sent on selection is caught as well.
    card.ShowMessageBar = [&bar](const QString &text) { bar << text; };
    sample->SelectByPK(3);
    {
        TfwScriptedMessages boxes;
        boxes.answer(TfwScriptedMessages::result(mrNo));
        EXPECT_THROW(sample->Edit(), EAbort);
    }
    // No answer is scripted for this attempt, since the missing right alone has to stop the edit.
    m_right = false;
    EXPECT_THROW(sample->Edit(), EAbort);
    m_right = true;
    {
        TfwScriptedMessages boxes;
        boxes.answer(TfwScriptedMessages::result(mrYes));
        sample->Edit();
    }
    EXPECT_EQ(sample->State(), dataset::DataSetState::Edit);
    EXPECT_EQ(bar.value(0), SampleFiledText());
}

TEST_F(LabSampleTest, LineDatesFollowTheResultAndCannotPrecedeTheSample)
{
    writeSample(1);
    s_db->exec(QStringLiteral("INSERT INTO AnalisisTipos (Empresa, Codigo, Nombre, GrupoAnalitico, Metodo, "
                              "CodProductoFacturar, UnidadMedida) VALUES (1, 'PH', 'Acidez', 'Quimico', 'M1', 'FAC', "
                              "'u')"));
    auto *sample = create<TdcAnalisisMuestrasCab>();
    TSampleLines lines(m_owner.get(), sample);
    sample->SelectByPK(1);
    TdcAnalisisMuestrasLin *l = lines.Lines();
    l->OpenAndAppend();
    EXPECT_EQ(l->Linea->AsInteger(), 10000);
    EXPECT_EQ(l->Imprimir->AsInteger(), 1);
    // Choosing the analysis copies its name and its billing product from the type. The unit stays
    // null even though the type has one.
    l->CodAnalisis->setAsString(QStringLiteral("PH"));
    EXPECT_EQ(l->DescAnalisis->AsString(), QStringLiteral("Acidez"));
    EXPECT_EQ(l->CodProductoFacturar->AsString(), QStringLiteral("FAC"));
    EXPECT_TRUE(l->UnidadMedida->IsNull());
    // A request at exactly the sample's time is accepted; the limit only excludes earlier times.
    l->FechaPeticion->setAsDateTime(sample->Fecha->AsDateTime());
    l->DescResultado->setAsString(QStringLiteral("7,2"));
    l->Post();
    // The result date follows the result text on Post: it is filled in when a result is entered
    // without a date, and cleared again when the text is emptied.
    EXPECT_FALSE(l->FechaResultado->IsNull());
    l->Edit();
    l->DescResultado->setAsString(QString());
    l->Post();
    EXPECT_TRUE(l->FechaResultado->IsNull());

    l->Append();
    EXPECT_EQ(l->Linea->AsInteger(), 20000);
    // One minute too early, 09:59 against the sample's 10:00.
    l->FechaPeticion->setAsDateTime(sample->Fecha->AsDateTime().addSecs(-60));
    try {
        l->Post();
        ADD_FAILURE() << "a request before the sample";
    } catch (const MessageError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("No puede ser inferior a Fecha"))) << e.message().toStdString();
    }
    // The refused line stays in insert state, so the user can correct the date and post again.
    EXPECT_EQ(l->State(), dataset::DataSetState::Insert);
}

TEST_F(LabSampleTest, DuplicationCopiesTheAnalysesWithoutResults)
{
    // The source is filed and already has a delivery note. The copy must start at state 0 with no
    // note, but keep the lot and the product.
    writeSample(7, QStringLiteral("Estado, Albaran, Lote, CodProducto"), QStringLiteral("1, 'A-9', 'L1', 'P1'"));
    for (int linea : {10000, 20000, 30000})
        writeLine(7, linea, QStringLiteral("FAC"));
    const QDateTime when(QDate(2026, 4, 1), QTime(9, 30));
    // The given time becomes the copy's own date and the request date of all its lines, replacing
    // the dates of sample 7. The new number is again the highest plus one.
    const int copy = DuplicateSample(*m_conn, SessionContext(), 7, when);
    EXPECT_EQ(copy, 8);
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado, COALESCE(Albaran, '-'), Lote, CodProducto, Fecha FROM "
                                  "AnalisisMuestrasCab WHERE Numero = 8")),
        QStringList {QStringLiteral("0|-|L1|P1|2026-04-01T09:30:00.000")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, CodAnalisis, COALESCE(DescResultado, '-'), FechaResultado IS NULL, "
                                  "FechaPeticion FROM AnalisisMuestrasLin WHERE Numero = 8 ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|A10000|-|true|2026-04-01T09:30:00.000"),
            QStringLiteral("20000|A20000|-|true|2026-04-01T09:30:00.000"),
            QStringLiteral("30000|A30000|-|true|2026-04-01T09:30:00.000")}));
}

TEST_F(LabSampleTest, BillingWritesTheNoteAndTheSampleTogether)
{
    writeSample(4, QStringLiteral("CodCliente, Lote, NombreProducto"), QStringLiteral("43, 'L7', 'Aceite'"));
    // Neither line may reach the note as a product: the first is marked for billing but has no
    // product, the second has one but is not marked. The note is still created, with its text
    // lines alone.
    writeLine(4, 10000, QString());
    writeLine(4, 20000, QStringLiteral("FAC"), 0);
    {
        TfwScriptedMessages boxes;
        boxes.answer(TfwScriptedMessages::result(mrYes));
        const std::optional<TSampleBillingResult> r = BillSample(*m_conn, SessionContext(), 4, WindowAsk());
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->created);
        EXPECT_EQ(r->note, QStringLiteral("A-1"));
    }
    // Asserted and not just expected, because reading the front of an empty list would be
    // undefined.
    ASSERT_EQ(m_billing->requests.size(), 1u);
    const TSampleNoteRequest &note = m_billing->requests.front();
    EXPECT_EQ(note.customer, 43);
    EXPECT_EQ(note.comment, QStringLiteral("Análisis Muestras: 4"));
    EXPECT_EQ(note.textLines, (QStringList {QStringLiteral("LOTE: L7"), QStringLiteral("Aceite"), QString()}));
    EXPECT_TRUE(note.products.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Albaran FROM AnalisisMuestrasCab WHERE Numero = 4")),
        QStringList {QStringLiteral("A-1")});

    // Billed: the note is only opened again.
    TfwScriptedMessages none;
    const std::optional<TSampleBillingResult> again = BillSample(*m_conn, SessionContext(), 4, WindowAsk());
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(again->created);
    EXPECT_EQ(m_billing->requests.size(), 1u);
}

TEST_F(LabSampleTest, AFailedBillingLeavesNeitherNoteNorAlbaran)
{
    // With both names present the customer's own product name goes on the note; the billing test
    // above has just the general name and uses that.
    writeSample(5, QStringLiteral("CodCliente, NombreProductoCliente, NombreProducto"),
        QStringLiteral("43, 'Su aceite', 'Aceite'"));
    writeLine(5, 10000, QStringLiteral("FAC"));
    m_billing->fail = true;
    {
        TfwScriptedMessages boxes;
        boxes.answer(TfwScriptedMessages::result(mrYes));
        EXPECT_THROW(BillSample(*m_conn, SessionContext(), 5, WindowAsk()), MessageError);
    }
    EXPECT_EQ(m_billing->requests.front().products, QStringList {QStringLiteral("FAC")});
    EXPECT_EQ(m_billing->requests.front().textLines.value(1), QStringLiteral("Su aceite"));
    // The double had already inserted its note row when it failed, so a count of 0 shows that the
    // insert was rolled back together with the sample's change.
    EXPECT_EQ(rows(QStringLiteral("SELECT COALESCE(Albaran, '-') FROM AnalisisMuestrasCab WHERE Numero = 5")),
        QStringList {QStringLiteral("-")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM SampleNotesDouble")), QStringList {QStringLiteral("0")});

    // The failed attempt left the sample unbilled, so the question is asked again. Answering No
    // returns an empty result, and the sales area gets no further request.
    m_billing->fail = false;
    TfwScriptedMessages no;
    no.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_FALSE(BillSample(*m_conn, SessionContext(), 5, WindowAsk()).has_value());
    EXPECT_EQ(m_billing->requests.size(), 1u);
}

} // namespace
} // namespace talvo
