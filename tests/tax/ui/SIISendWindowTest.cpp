// The SII send windows offscreen: the options stop when the company is not
// in SII, the list sends exactly the chosen rows through the real library
// to the fake agency, its controls come back after a library error, and the
// captions of the test service.
#include <QAction>
#include <QTemporaryDir>

#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/core/MessageError.h"
#include "shell/core/PasswordScrambler.h"
#include "tax/TributorDLL.h"
#include "tax/kvLDGEnvioSII.h"
#include "tax/kvLDGEnvioSIIPagosYCobros.h"
#include "tax/ui/kvLDG576.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/tax/ui/TaxWindowTest.h"
#include "tests/taxlib/tributor/TributorFixture.h"

namespace talvo {
namespace {

using testing::FakeAgency;
using testing::TestPki;

const QString kSuffix = QStringLiteral(" - [  *** S E R V I D O R   S. I. I.   D E   P R U E B A S  *** ]");

class SIISendWindowTest : public test::TaxWindowTest<SIISendWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("tax_sii_windows"));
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
        test::TaxWindowTest<SIISendWindowTest>::TearDownTestSuite();
    }
    void SetUp() override
    {
        test::TaxWindowTest<SIISendWindowTest>::SetUp();
        useSII({});
        FreeTributorLibrary();
        SetTributorLibraryFileName(QString::fromLocal8Bit(TRIBUTOR_LIBRARY_FILE));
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
    void useSII(const QStringList &extra)
    {
        useParameters(QStringList {QStringLiteral("SII_Activo=1"), QStringLiteral("SII_FechaInicio=01-01-2017"),
                          QStringLiteral("CertificadoDigital=") + s_pki->Path(QStringLiteral("client.p12")),
                          QStringLiteral("CertificadoContrasenya=")
                              + ScrambleText(QString::fromLatin1(TestPki::Password), CertificatePasswordKey())}
            + extra);
    }
    FakeAgency &agency(const QList<QJsonObject> &replies)
    {
        m_agency = std::make_unique<FakeAgency>(
            *s_pki, m_dir.filePath(QStringLiteral("agency")), replies, FakeAgency::Options {});
        EXPECT_GT(m_agency->Port(), 0);
        testing::WriteTributorIni(m_dir.filePath(QStringLiteral("config")), m_agency->Host(),
            s_pki->Path(QStringLiteral("ca.crt")), s_pki->MakeStore(QStringLiteral("store")));
        return *m_agency;
    }
    tax::TkvLDG576L *invoices()
    {
        auto *list = open<tax::TkvLDG576L>(QStringLiteral("TkvLDG576L"));
        list->Fill(0, 0, 0, QDate(2017, 1, 1), QDate(2026, 12, 31));
        return list;
    }
    // The documents of the rows, in list order.
    static QStringList documents(tax::TkvLDG576L *list)
    {
        QStringList out;
        dataset::DataSet *set = list->Engine()->Pending()->DataSet();
        for (set->First(); !set->Eof(); set->Next())
            out << set->FieldByName(QStringLiteral("Documento"))->AsString();
        return out;
    }

    static inline QTemporaryDir *s_pkiDir = nullptr;
    static inline TestPki *s_pki = nullptr;
    std::unique_ptr<FakeAgency> m_agency;
};

TEST_F(SIISendWindowTest, ACompanyNotInSIIGetsNoList)
{
    useParameters({});
    auto *options = open<tax::TkvLDG576>(QStringLiteral("TkvLDG576"));
    EXPECT_EQ(test::RaisedBy([&] { options->Execute(); }),
        QStringLiteral("Empresa no Inscrita en el sistema SII. Para activar esta opción vaya a los parámetros de la "
                       "empresa en el apartado de Contabilidad"));
    for (QWidget *w : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<tax::TkvLDG576L *>(w), nullptr);
    options->CloseModule();
}

TEST_F(SIISendWindowTest, TheThreeSelectedRowsAreSentAndNoOther)
{
    FakeAgency &fake = agency({QJsonObject {{QStringLiteral("respuesta"), QJsonObject {}}}});
    tax::TkvLDG576L *list = invoices();
    EXPECT_EQ(documents(list),
        (QStringList {QStringLiteral("E-1"), QStringLiteral("E-2"), QStringLiteral("E-3"), QStringLiteral("E-4"),
            QStringLiteral("E-5")}));
    dataset::DataSet *set = list->Engine()->Pending()->DataSet();
    TfwBookmarkList *selected = list->Grid()->SelectedRows();
    ASSERT_NE(selected, nullptr);
    for (int row : {2, 4, 5}) {
        set->setRecNo(row);
        selected->setCurrentRowSelected(true);
    }
    list->Send();
    EXPECT_EQ(selected->Count(), 0);
    const QList<testing::TRecordedRequest> requests = fake.Requests();
    QStringList sent;
    for (const auto &r : requests) {
        const int at = r.raw.indexOf("NumSerieFacturaEmisor>");
        sent << QString::fromUtf8(r.raw.mid(at + 22, 3));
    }
    EXPECT_EQ(sent, (QStringList {QStringLiteral("E-2"), QStringLiteral("E-4"), QStringLiteral("E-5")}));
    EXPECT_EQ(documents(list), (QStringList {QStringLiteral("E-1"), QStringLiteral("E-3")}));
    list->CloseModule();
}

TEST_F(SIISendWindowTest, TheControlsComeBackAfterALibraryError)
{
    agency({testing::Reply(testing::Fault(QStringLiteral("Servicio no disponible")), 500)});
    tax::TkvLDG576L *list = invoices();
    const QString error = test::RaisedBy([&] { list->Send(); });
    EXPECT_TRUE(error.contains(QLatin1String("Servicio no disponible"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QString::fromLatin1(TestPki::Password)));
    EXPECT_TRUE(list->Grid()->isEnabled());
    for (QAction *action : list->findChildren<QAction *>()) {
        if (action->objectName() == QLatin1String("EnviarItem")) {
            EXPECT_TRUE(action->isEnabled());
        }
    }
    EXPECT_EQ(documents(list).size(), 5);
    list->CloseModule();
}

TEST_F(SIISendWindowTest, TestModeCaptions)
{
    for (bool testMode : {false, true}) {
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
    EXPECT_EQ(options->DataSheet()->FindNode(QStringLiteral("FechaRegistro"))->GetValue().toString(),
        QStringLiteral("Hasta hace 4 días"));
    options->DataSheet()->FindNode(QStringLiteral("FechaRegistro"))->SetValue(QStringLiteral("01-03-2026..31-03-2026"));
    QStringList seen;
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

} // namespace
} // namespace talvo
