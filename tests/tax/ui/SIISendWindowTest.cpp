// The SII send windows offscreen: the options stop when the company is not
// in SII, the list sends exactly the chosen rows through the real library
// to the fake agency, its controls come back after a library error, and the
// captions of the test service.
#include <QAction>
#include <QTemporaryDir>

#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwTaskForm.h"
#include "platform/core/MessageError.h"
#include "shell/core/PasswordScrambler.h"
#include "tax/TributorDLL.h"
#include "tax/kvLDGEnvioSII.h"
#include "tax/kvLDGEnvioSIIPagosYCobros.h"
#include "tax/ui/kvLDG561.h"
#include "tax/ui/kvLDG561LS.h"
#include "tax/kvLDGCobrosMetalicoSII.h"
#include "tax/ui/kvLDG571.h"
#include "tax/ui/kvLDG576.h"
#include "tax/ui/kvLDG590.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/tax/ui/TaxWindowTest.h"
#include "tests/taxlib/tributor/TributorFixture.h"

namespace talvo {
namespace {

using testing::FakeAgency;
using testing::TestPki;

const QString kSuffix = QStringLiteral(" - [  *** S E R V I D O R   S. I. I.   D E   P R U E B A S  *** ]");

// Every test starts from the same state: a company in SII with a scrambled certificate password,
// five invoices in the database, and the library named afresh. A test that needs the service calls
// agency() before it fills or sends, because that call writes the configuration pointing the
// library to the fake agency. Lists are then opened, filled and closed by the test itself. The
// certificates belong to the suite, the agency to the single test.
class SIISendWindowTest : public test::TaxWindowTest<SIISendWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("tax_sii_windows"));
        // The directory comes first because TestPki is given its path. TearDownTestSuite deletes
        // in the opposite order, since QTemporaryDir removes its files when it is destroyed.
        s_pkiDir = new QTemporaryDir;
        s_pki = new TestPki(s_pkiDir->path());
        s_pki->Create();
    }
    static void TearDownTestSuite()
    {
        delete s_pki;
        delete s_pkiDir;
        s_pki = nullptr;
        s_pkiDir = nullptr;
        // Hiding the base's static function means it has to be called by name, here after the
        // suite's own objects are gone.
        test::TaxWindowTest<SIISendWindowTest>::TearDownTestSuite();
    }
    void SetUp() override
    {
        test::TaxWindowTest<SIISendWindowTest>::SetUp();
        // Tests about a company outside SII undo this with useParameters({}), which replaces the
        // whole set instead of adding to it.
        useSII({});
        // The library is released before its file name is set and again in TearDown, so no test
        // carries on with the library as another one used it.
        FreeTributorLibrary();
        SetTributorLibraryFileName(QString::fromLocal8Bit(TRIBUTOR_LIBRARY_FILE));
        // The documents E-1 to E-5 get the numbers 1 to 5 in book 1, and the list shows them in
        // that order. Tests rely on this: setRecNo(4) on a freshly filled list stands on E-4. The
        // date is left to the builder and falls within March 2026, which the options test needs
        // for its filter.
        for (int number = 1; number <= 5; ++number) {
            test::FxVatInvoice i;
            i.book = 1;
            i.number = number;
            i.account = QStringLiteral("43000001");
            i.document = QStringLiteral("E-") + QString::number(number);
            test::writeVatInvoice(*s_db, i);
        }
    }
    void TearDown() override
    {
        FreeTributorLibrary();
        test::TaxWindowTest<SIISendWindowTest>::TearDown();
    }
    // Makes the parameters of a company in SII from 2017 on, with the entries of extra behind
    // them. Each call sets the whole list again, so a useSII({}) after a call with
    // SIIModoPruebas=1 leaves test mode.
    void useSII(const QStringList &extra)
    {
        // The certificate's path is stored as it is, but its password must be scrambled with
        // CertificatePasswordKey(), the form in which the parameter is kept.
        useParameters(QStringList {QStringLiteral("SII_Activo=1"), QStringLiteral("SII_FechaInicio=01-01-2017"),
                          QStringLiteral("CertificadoDigital=") + s_pki->Path(QStringLiteral("client.p12")),
                          QStringLiteral("CertificadoContrasenya=")
                              + ScrambleText(QString::fromLatin1(TestPki::Password), CertificatePasswordKey())}
            + extra);
    }
    // Starts a fake agency with the given replies and writes the library's configuration for it.
    // The reference stays valid until the next call, which replaces m_agency, or until the test
    // ends.
    FakeAgency &agency(const QList<QJsonObject> &replies)
    {
        m_agency = std::make_unique<FakeAgency>(
            *s_pki, m_dir.filePath(QStringLiteral("agency")), replies, FakeAgency::Options {});
        // A port above zero shows that the agency is listening. EXPECT is used because the ASSERT
        // macros return without a value and so do not compile in a function that returns a
        // reference.
        EXPECT_GT(m_agency->Port(), 0);
        // Host() can be asked only once the agency exists, so the configuration is written after
        // it. It also names the authority's certificate and the certificate store.
        testing::WriteTributorIni(m_dir.filePath(QStringLiteral("config")), m_agency->Host(),
            s_pki->Path(QStringLiteral("ca.crt")), s_pki->MakeStore(QStringLiteral("store")));
        return *m_agency;
    }
    tax::TkvLDG576L *invoices()
    {
        auto *list = open<tax::TkvLDG576L>(QStringLiteral("TkvLDG576L"));
        // The range is wide enough for all five invoices, and TestModeCaptions expects exactly
        // these two dates in the caption.
        list->Fill(0, 0, 0, QDate(2017, 1, 1), QDate(2026, 12, 31));
        return list;
    }
    // The current row's column.
    static QString current(tax::TkvLDG576L *list, const char *column)
    {
        // Reads the record on which the data set stands, so callers use setRecNo first, or check
        // in this way that a call left the position alone.
        return list->Engine()->Pending()->DataSet()->FieldByName(QLatin1String(column))->AsString();
    }
    // The documents of the rows, in list order.
    static QStringList documents(tax::TkvLDG576L *list)
    {
        QStringList out;
        dataset::DataSet *set = list->Engine()->Pending()->DataSet();
        // The loop leaves the data set at its end. A test that goes on to work with a certain row
        // must position it again.
        for (set->First(); !set->Eof(); set->Next())
            out << set->FieldByName(QStringLiteral("Documento"))->AsString();
        return out;
    }

    static inline QTemporaryDir *s_pkiDir = nullptr;
    static inline TestPki *s_pki = nullptr;
    // Destroyed with the fixture object, which happens after TearDown, so the library is released
    // before its agency goes away.
    std::unique_ptr<FakeAgency> m_agency;
};

TEST_F(SIISendWindowTest, ACompanyNotInSIIGetsNoList)
{
    useParameters({});
    auto *options = open<tax::TkvLDG576>(QStringLiteral("TkvLDG576"));
    // RaisedBy gives back the text of the error raised by the call, so the message can be compared
    // in full.
    EXPECT_EQ(test::RaisedBy([&] { options->Execute(); }),
        QStringLiteral("Empresa no Inscrita en el sistema SII. Para activar esta opción vaya a los parámetros de la "
                       "empresa en el apartado de Contabilidad"));
    // allWidgets also holds hidden windows, so a list that was created but never shown would be
    // found too.
    for (QWidget *w : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<tax::TkvLDG576L *>(w), nullptr);
    options->CloseModule();
}

TEST_F(SIISendWindowTest, TheYearlyCashCollectionsWindows)
{
    useParameters({});
    auto *options = open<tax::TkvLDG571>(QStringLiteral("TkvLDG571"));
    EXPECT_EQ(options->ModuleCaption(), QStringLiteral("Envío Cobros en Metálico SII (Anual)"));
    EXPECT_TRUE(test::RaisedBy([&] { options->Execute(); }).startsWith(QStringLiteral("Empresa no Inscrita")));
    // Test mode stays on for the rest of the test, which is why the list's caption further down
    // ends in kSuffix.
    useSII({QStringLiteral("SIIModoPruebas=1")});
    // The year is cleared explicitly, so the refusal does not depend on what the sheet proposes.
    // This check is reached only now that the company is in SII.
    options->DataSheet()->FindNode(QStringLiteral("Ejercicio"))->SetValue(0);
    EXPECT_EQ(test::RaisedBy([&] { options->Execute(); }), QStringLiteral("Debe Introducir un Ejercicio"));
    options->CloseModule();
    test::settle();

    // The answer's elements use two prefixes, c for the query answer and sii for the common types,
    // and both must be bound on the root element for the XML to be well formed.
    const QString ns = QStringLiteral(" xmlns:c=\"%1\" xmlns:sii=\"%2\"")
                           .arg(testing::SiiNs("RespuestaConsultaLR.xsd"), testing::SiiNs("SuministroInformacion.xsd"));
    // A complete answer to the query whose result is SinDatos, with no further page. The list then
    // opens with its caption and no rows, which is not an error.
    agency({testing::Reply(testing::Envelope(QStringLiteral("<c:RespuestaConsultaLRCobrosMetalico") + ns
        + QStringLiteral(
            "><sii:Cabecera><sii:IDVersionSii>1.1</sii:IDVersionSii><sii:Titular><sii:NombreRazon>E"
            "</sii:NombreRazon><sii:NIF>B00000000</sii:NIF></sii:Titular></sii:Cabecera>"
            "<c:PeriodoLiquidacion><c:Ejercicio>2026</c:Ejercicio><c:Periodo>0A</c:Periodo>"
            "</c:PeriodoLiquidacion><c:IndicadorPaginacion>N</c:IndicadorPaginacion>"
            "<c:ResultadoConsulta>SinDatos</c:ResultadoConsulta></c:RespuestaConsultaLRCobrosMetalico>")))});
    auto *list = open<tax::TkvLDG571L>(QStringLiteral("TkvLDG571L"));
    list->Fill(2026);
    EXPECT_EQ(list->ModuleCaption(), QStringLiteral("Cobros en Metálico - Sistema SII - 2026") + kSuffix);
    EXPECT_EQ(list->Engine()->List()->DataSet()->RecordCount(), 0);
    list->CloseModule();
}

TEST_F(SIISendWindowTest, TheThreeSelectedRowsAreSentAndNoOther)
{
    // The single entry in the reply list serves all three requests that this test expects.
    FakeAgency &fake = agency({QJsonObject {{QStringLiteral("respuesta"), QJsonObject {}}}});
    tax::TkvLDG576L *list = invoices();
    EXPECT_EQ(documents(list),
        (QStringList {QStringLiteral("E-1"), QStringLiteral("E-2"), QStringLiteral("E-3"), QStringLiteral("E-4"),
            QStringLiteral("E-5")}));
    dataset::DataSet *set = list->Engine()->Pending()->DataSet();
    TfwBookmarkList *selected = list->Grid()->SelectedRows();
    ASSERT_NE(selected, nullptr);
    // Selecting works on the current row, so the data set has to be moved before each mark. Rows 1
    // and 3 stay unmarked, which leaves gaps in the selection.
    for (int row : {2, 4, 5}) {
        set->setRecNo(row);
        selected->setCurrentRowSelected(true);
    }
    list->Send();
    // The selection is emptied after sending, as its rows are no longer in the list.
    EXPECT_EQ(selected->Count(), 0);
    const QList<testing::TRecordedRequest> requests = fake.Requests();
    QStringList sent;
    for (const auto &r : requests) {
        // The search text is 22 characters long, so at + 22 is where the document number begins,
        // and three characters hold for example E-2. Leaving out the start of the tag makes the
        // namespace prefix irrelevant. Without a match at is -1, the cut lands at 21 and the
        // comparison fails.
        const int at = r.raw.indexOf("NumSerieFacturaEmisor>");
        sent << QString::fromUtf8(r.raw.mid(at + 22, 3));
    }
    // One request for each invoice, in list order.
    EXPECT_EQ(sent, (QStringList {QStringLiteral("E-2"), QStringLiteral("E-4"), QStringLiteral("E-5")}));
    EXPECT_EQ(documents(list), (QStringList {QStringLiteral("E-1"), QStringLiteral("E-3")}));
    list->CloseModule();
}

TEST_F(SIISendWindowTest, TheControlsComeBackAfterALibraryError)
{
    // The agency answers with a SOAP fault and HTTP status 500, so the error arises in the library
    // during the sending and not in a check before it.
    agency({testing::Reply(testing::Fault(QStringLiteral("Servicio no disponible")), 500)});
    tax::TkvLDG576L *list = invoices();
    // No row is marked here, and Send still reaches the agency, as the fault's text in the error
    // shows.
    const QString error = test::RaisedBy([&] { list->Send(); });
    EXPECT_TRUE(error.contains(QLatin1String("Servicio no disponible"))) << error.toStdString();
    // The message is built close to the certificate's data, so it is checked that the password
    // does not get into it.
    EXPECT_FALSE(error.contains(QString::fromLatin1(TestPki::Password)));
    EXPECT_TRUE(list->Grid()->isEnabled());
    for (QAction *action : list->findChildren<QAction *>()) {
        if (action->objectName() == QLatin1String("EnviarItem")) {
            EXPECT_TRUE(action->isEnabled());
        }
    }
    // Nothing was accepted, so all five invoices must still be pending.
    EXPECT_EQ(documents(list).size(), 5);
    list->CloseModule();
}

TEST_F(SIISendWindowTest, TestModeCaptions)
{
    for (bool testMode : {false, true}) {
        // The parameters are set before the windows open, as the captions are made from them. The
        // pass without test mode goes first and expects no suffix at all.
        useSII(testMode ? QStringList {QStringLiteral("SIIModoPruebas=1")} : QStringList {});
        tax::TkvLDG576L *list = invoices();
        const QString caption = QStringLiteral("Facturas Pendientes de Enviar al SII del 01-01-2017..31-12-2026");
        EXPECT_EQ(list->ModuleCaption(), testMode ? caption + kSuffix : caption);
        list->CloseModule();
        // Gone before the next opens: a window closes with the one active when it was made.
        test::settle();
        auto *payments = open<tax::TkvLDG576PCL>(QStringLiteral("TkvLDG576PCL"));
        payments->Fill(0, QDate(2017, 1, 1), QDate(2026, 12, 31));
        const QString paymentsCaption
            = QStringLiteral("Pagos / Cobros Pendientes de Enviar al SII del 01-01-2017..31-12-2026");
        EXPECT_EQ(payments->ModuleCaption(), testMode ? paymentsCaption + kSuffix : paymentsCaption);
        payments->CloseModule();
        test::settle();
    }
}

TEST_F(SIISendWindowTest, TheOptionsOpenTheListFromTheirFilters)
{
    auto *options = open<tax::TkvLDG576>(QStringLiteral("TkvLDG576"));
    // The proposed filter is relative to today. It is checked as text and then replaced by fixed
    // dates, so the list's contents do not depend on the day of the run.
    EXPECT_EQ(options->DataSheet()->FindNode(QStringLiteral("FechaRegistro"))->GetValue().toString(),
        QStringLiteral("Hasta hace 4 días"));
    options->DataSheet()->FindNode(QStringLiteral("FechaRegistro"))->SetValue(QStringLiteral("01-03-2026..31-03-2026"));
    QStringList seen;
    // The answer has to be in place before Execute, which shows the list modally, and it must stay
    // in scope until Execute returns. The handler closes the window, as otherwise the call would
    // not come back.
    const test::DeferredContext answering = test::answerModals<tax::TkvLDG576L>({[&seen](tax::TkvLDG576L *w) {
        seen << w->ModuleCaption() << documents(w).join(u',');
        w->CloseModule();
    }});
    options->Execute();
    EXPECT_EQ(seen,
        (QStringList {QStringLiteral("Facturas Pendientes de Enviar al SII del 01-03-2026..31-03-2026"),
            QStringLiteral("E-1,E-2,E-3,E-4,E-5")}));
    options->CloseModule();
}

TEST_F(SIISendWindowTest, VisualizarShowsTheCardOfTheBookAndReadsTheRowAgain)
{
    tax::TkvLDG576L *list = invoices();
    dataset::DataSet *set = list->Engine()->Pending()->DataSet();
    QStringList seen;
    // Two handlers for two cards, used in the order of the ViewInvoice calls. The first changes
    // invoice 2 in the database while its card is open, the second deletes invoice 3, so the list
    // can learn of either only by reading the row again.
    const test::DeferredContext answering = test::answerModals<tax::TkvLDG561>({
        [&](tax::TkvLDG561 *card) {
            // metaObject() is virtual and names the card's real class. The handler takes a
            // TkvLDG561, but the expected name is the derived TkvLDG565.
            seen << QString::fromLatin1(card->metaObject()->className()) + u'|' + card->Header()->Documento->AsString();
            test::FxVatInvoice changed;
            changed.book = 1;
            changed.number = 2;
            changed.account = QStringLiteral("43000001");
            changed.document = QStringLiteral("E-2");
            changed.name = QStringLiteral("Cambiado");
            test::writeVatInvoice(*s_db, changed);
            // The card's closing checks may ask about the invoice's lines.
            boxes.answer(TfwScriptedMessages::result(mrYes));
            card->CloseModule();
        },
        [&](tax::TkvLDG561 *card) {
            seen << QString::fromLatin1(card->metaObject()->className()) + u'|' + card->Header()->Documento->AsString();
            test::deleteVatInvoice(*s_db, 1, 2026, 1, 3);
            boxes.answer(TfwScriptedMessages::result(mrYes));
            card->CloseModule();
        },
    });
    set->setRecNo(2);
    list->ViewInvoice();
    // The new name shows without another Fill, so it comes from reading this one row again.
    EXPECT_EQ(current(list, "Nombre"), QStringLiteral("Cambiado"));
    set->setRecNo(3);
    list->ViewInvoice();
    EXPECT_EQ(
        seen, (QStringList {QStringLiteral("talvo::tax::TkvLDG565|E-2"), QStringLiteral("talvo::tax::TkvLDG565|E-3")}));
    // The deleted invoice leaves the list.
    EXPECT_EQ(documents(list),
        (QStringList {QStringLiteral("E-1"), QStringLiteral("E-2"), QStringLiteral("E-4"), QStringLiteral("E-5")}));
    list->CloseModule();
}

TEST_F(SIISendWindowTest, HistoricoEnviosShowsTheRowsLogNewestFirst)
{
    // The older entry is written first, so the expected order, 5 March before 2 March, cannot come
    // from the order of writing.
    test::writeSiiLog(*s_db,
        {.book = 1,
            .number = 4,
            .sent = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
            .result = QStringLiteral("Primero")});
    test::writeSiiLog(*s_db,
        {.book = 1,
            .number = 4,
            .sent = QDateTime(QDate(2026, 3, 5), QTime(9, 0)),
            .action = 1,
            .result = QStringLiteral("Segundo")});
    // An entry of another invoice, which must not appear in the log of E-4.
    test::writeSiiLog(*s_db, {.book = 1, .number = 5, .sent = QDateTime(QDate(2026, 3, 3), QTime(9, 0))});
    tax::TkvLDG576L *list = invoices();
    list->Engine()->Pending()->DataSet()->setRecNo(4);
    QStringList seen;
    const test::DeferredContext answering = test::answerModals<tax::TkvLDG561LS>({[&](tax::TkvLDG561LS *log) {
        seen << log->Header()->Documento->AsString();
        dataset::DataSet *rows = log->Log()->DataSet();
        // Accion is read as display text and Resultado as its value. The entry written with action
        // 1 shows as Modificación, the one with the builder's default as Alta.
        for (rows->First(); !rows->Eof(); rows->Next())
            seen << rows->FieldByName(QStringLiteral("Accion"))->DisplayText() + u'|'
                    + rows->FieldByName(QStringLiteral("Resultado"))->AsString();
        log->CloseModule();
    }});
    list->ShowHistory();
    EXPECT_EQ(seen,
        (QStringList {QStringLiteral("E-4"), QStringLiteral("Modificación|Segundo"), QStringLiteral("Alta|Primero")}));
    list->CloseModule();
}

TEST_F(SIISendWindowTest, VerificarNIFTakesTheAgencysNameIntoTheRow)
{
    const QString official = QStringLiteral("PROVEEDOR OFICIAL SL");
    FakeAgency &fake = agency({testing::Reply(testing::Envelope(
        testing::VNifAnswer({{QStringLiteral("B12345674"), official, QStringLiteral("IDENTIFICADO")}})))});
    tax::TkvLDG576L *list = invoices();
    list->Engine()->Pending()->DataSet()->setRecNo(2);
    QString checked;
    const test::DeferredContext answering = test::answerModals<tax::TkvLDG590>({[&](tax::TkvLDG590 *w) {
        // The name is read before Execute, to show that the window starts from the row's own name.
        checked = w->DataSheet()->FindNode(QStringLiteral("Nombre"))->GetValue().toString();
        w->Execute();
        w->CloseModule();
    }});
    // Take the official name, and confirm the replacement.
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes)});
    list->VerifyTaxId();
    EXPECT_EQ(checked, QStringLiteral("Proveedor"));
    EXPECT_EQ(fake.Requests().size(), 1);
    // The list must still stand on the checked row, otherwise the name compared next would belong
    // to another invoice.
    EXPECT_EQ(current(list, "Documento"), QStringLiteral("E-2"));
    EXPECT_EQ(current(list, "Nombre"), official);
    // Only the checked row is read again.
    list->Engine()->Pending()->DataSet()->setRecNo(1);
    EXPECT_EQ(current(list, "Nombre"), QStringLiteral("Proveedor"));
    for (const QString &text : boxes.texts())
        EXPECT_FALSE(text.contains(QLatin1String(TestPki::Password)));
    list->CloseModule();
}

TEST_F(SIISendWindowTest, OnlyTheInvoicesOptionsAskToPassTheDraftsFirst)
{
    // A draft entry whose line is tied to an invoice record, which is what brings up the question.
    // The line must exist before setLineDetail can refer to it.
    test::writeJournalEntry(*s_db,
        {.year = 2026,
            .number = 1,
            .date = QDate(2026, 3, 1),
            .state = 0,
            .month = 3,
            .lines = {{"43000001", "D", "121"}}});
    test::setLineDetail(*s_db, {.year = 2026, .number = 1, .line = 1, .invoiceBook = 2, .invoiceNumber = 1});
    auto *options = open<tax::TkvLDG576>(QStringLiteral("TkvLDG576"));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    // Answering no stops Execute without a message of its own, which RaisedBy reports as <abort>.
    EXPECT_EQ(test::RaisedBy([&] { options->Execute(); }), QStringLiteral("<abort>"));
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral(
            "¿Pasar asientos del borrador al diario?\r\n\r\nHay asientos con registro de facturas pendientes de pasar "
            "al diario. Para poder poder continuar es necesario pasar estos asientos del borrador al diario. ")});
    for (QWidget *w : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<tax::TkvLDG576L *>(w), nullptr);
    options->CloseModule();
    test::settle();

    auto *payments = open<tax::TkvLDG576PC>(QStringLiteral("TkvLDG576PC"));
    QStringList seen;
    const test::DeferredContext answering = test::answerModals<tax::TkvLDG576PCL>({[&seen](tax::TkvLDG576PCL *w) {
        // Keeps what stands before the first " del ", so the dates of the proposed filter are not
        // compared.
        seen << w->ModuleCaption().section(QStringLiteral(" del "), 0, 0);
        w->CloseModule();
    }});
    payments->Execute();
    EXPECT_EQ(seen, QStringList {QStringLiteral("Pagos / Cobros Pendientes de Enviar al SII")});
    // Still only the question from the invoices options: the draft is there as before, but the
    // payments options did not ask.
    EXPECT_EQ(boxes.texts().size(), 1);
    payments->CloseModule();
}

TEST_F(SIISendWindowTest, TheListsRunInTheProgressWindow)
{
    agency({QJsonObject {{QStringLiteral("respuesta"), QJsonObject {}}}});
    tax::TkvLDG576L *list = invoices();
    // The engine holds its progress through a more general type. The cast makes sure that the list
    // has given it the one that shows a window.
    auto *progress = dynamic_cast<tax::TSIIProcessWindow *>(list->Engine()->Progress);
    ASSERT_NE(progress, nullptr);
    // The texts reach the window's lines while it is open; it closes at the end.
    progress->Begin(3);
    progress->SetPhase(QStringLiteral("Envinado Datos al sistema SII"));
    progress->SetTask(QStringLiteral("Generando Paquete XML con Facturas"));
    TfwProcessDialog *dialog = TfwModuleStatusBar::Instance().ProcessDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetPhase(), QStringLiteral("Envinado Datos al sistema SII"));
    EXPECT_EQ(dialog->GetTask(), QStringLiteral("Generando Paquete XML con Facturas"));
    EXPECT_EQ(dialog->GetTotal(), 3);
    progress->End();
    EXPECT_EQ(TfwModuleStatusBar::Instance().ProcessDialog(), nullptr);
    // The same must hold for a real sending: no dialog stays open and the grid can be used again.
    list->Send();
    EXPECT_EQ(TfwModuleStatusBar::Instance().ProcessDialog(), nullptr);
    EXPECT_TRUE(list->Grid()->isEnabled());
    list->CloseModule();
}

} // namespace
} // namespace talvo
