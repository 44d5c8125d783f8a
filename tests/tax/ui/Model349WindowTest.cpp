// The model 349 windows offscreen: the file dialog's suggestions from the
// period, its save dialog (a cancel writes nothing and keeps the dialog), the
// contact person saved only when changed, the period dialog's checks and the
// rows' drill-down.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "framework/forms/ui/fwDataSheet.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tax/kvLDG349.h"
#include "tax/ui/TaxPeriodCard.h"
#include "tax/ui/kvLDG570.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/tax/ui/TaxWindowTest.h"

namespace talvo {
namespace {

// Each test starts with one intra-community delivery and a known set of company parameters. The
// helpers create the file dialog without showing it, or the list of a period ready for use.
class Model349WindowTest : public test::TaxWindowTest<Model349WindowTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tax_model349_windows")); }

    void SetUp() override
    {
        test::TaxWindowTest<Model349WindowTest>::SetUp();
        // The blank after the contact's name is deliberate. The dialog must show the name trimmed,
        // yet a run that changes nothing must leave the stored text with its blank.
        m_parameters = {QStringLiteral("NombreFiscal=Talleres Núñez SL"), QStringLiteral("PersonaContacto=Ana Pérez "),
            QStringLiteral("Telefono=912345678")};
        useParameters(m_parameters);
        // One delivery to a German operator in the first quarter of 2024.
        test::FxVatInvoice delivery;
        delivery.year = 2024;
        delivery.book = 1;
        delivery.kind = 4;
        // Falls within January to March 2024, the period used for the list, which therefore has
        // exactly one row.
        delivery.date = delivery.issued = QDate(2024, 2, 1);
        delivery.account = QStringLiteral("43000001");
        delivery.taxId = QStringLiteral("DE123456789");
        delivery.name = QStringLiteral("Müller GmbH");
        delivery.country = QStringLiteral("DE");
        test::writeVatInvoice(*s_db, delivery);
    }

    // Fills the dialog from the period but does not run it. The caller gets the pointer and
    // releases it with Free().
    tax::TkvLDG570M *fileDialog(const QString &period)
    {
        auto *w = qobject_cast<tax::TkvLDG570M *>(CreateModule(QStringLiteral("TkvLDG570M")));
        w->Prepare(period);
        return w;
    }
    tax::TkvLDG570L *list(const QString &period)
    {
        auto *w = qobject_cast<tax::TkvLDG570L *>(CreateModule(QStringLiteral("TkvLDG570L")));
        // The period has to be known before the window is shown, as its rows and its title depend
        // on it.
        w->SetPeriod(period);
        w->ShowModule();
        test::settle();
        return w;
    }

    // Kept so that a test can compare what is stored at the end with what was stored at the start.
    QStringList m_parameters;
};

TEST_F(Model349WindowTest, ThePeriodSuggestsYearCodeAndFileName)
{
    // A whole quarter gives 1T, a single month its two digits and a whole year 0A. A range across
    // two years has no single year, so the year is 0 and the name joins "0" and "0A" into
    // B00000000_00A.349.
    const struct {
        QString period;
        int year;
        QString code, name;
    } cases[] = {
        {QStringLiteral("01/01/2024..31/03/2024"), 2024, QStringLiteral("1T"), QStringLiteral("B00000000_20241T.349")},
        {QStringLiteral("01/05/2024..31/05/2024"), 2024, QStringLiteral("05"), QStringLiteral("B00000000_202405.349")},
        {QStringLiteral("01/01/2024..31/12/2024"), 2024, QStringLiteral("0A"), QStringLiteral("B00000000_20240A.349")},
        {QStringLiteral("01/12/2023..31/01/2024"), 0, QStringLiteral("0A"), QStringLiteral("B00000000_00A.349")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.period.toStdString());
        tax::TkvLDG570M *w = fileDialog(c.period);
        EXPECT_EQ(w->DataSheet()->FindNode(QStringLiteral("Ejercicio"))->GetValue().toInt(), c.year);
        EXPECT_EQ(w->Value(QStringLiteral("Periodo")), c.code);
        EXPECT_EQ(w->FileName(), c.name);
        EXPECT_EQ(w->Value(QStringLiteral("NombreDeclarante")), QStringLiteral("Talleres Núñez SL"));
        EXPECT_EQ(w->Value(QStringLiteral("PersonaContacto")), QStringLiteral("Ana Pérez"));
        EXPECT_EQ(w->Value(QStringLiteral("TelefonoContacto")), QStringLiteral("912345678"));
        w->Free();
    }
    // "Trimestre 1" is the first quarter of this year.
    tax::TkvLDG570M *w = fileDialog(QStringLiteral("Trimestre 1"));
    // Taken from the clock, because the period names a quarter without a year and the dialog
    // completes it with the current one.
    const int year = QDate::currentDate().year();
    EXPECT_EQ(w->FileName(), QStringLiteral("B00000000_") + QString::number(year) + QStringLiteral("1T.349"));
    w->Free();
}

TEST_F(Model349WindowTest, CancellingTheSaveDialogWritesNothingAndKeepsTheDialog)
{
    QTemporaryDir folder;
    const QString cwdFile = QDir::current().filePath(QStringLiteral("B00000000_20241T.349"));
    // The suggested name has no folder, so a file written in spite of the cancel would land in the
    // working directory. Removing a leftover first makes the later check on that path meaningful.
    QFile::remove(cwdFile);
    tax::TkvLDG570L *w = list(QStringLiteral("01/01/2024..31/03/2024"));
    ASSERT_EQ(w->Model()->Table()->RecordCount(), 1);
    EXPECT_EQ(w->windowTitle().contains(QStringLiteral("Declaración 349: 01/01/2024..31/03/2024")), true)
        << w->windowTitle().toStdString();
    bool stayedOpen = false;
    boxes.answer(TfwScriptedMessages::cancel());
    // GenerateFile() blocks in the dialog's modal loop, so the steps are registered beforehand and
    // run inside it. Execute() meets the cancelled save dialog and must return with the dialog
    // still visible and looping; only then does the step close it, which lets GenerateFile()
    // return.
    const test::DeferredContext answering = test::answerModals<tax::TkvLDG570M>({[&](tax::TkvLDG570M *m) {
        m->Execute();
        stayedOpen = m->isVisible() && m->ModalLoop();
        m->CloseWithResult(mrCancel);
    }});
    w->GenerateFile();
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(QFileInfo::exists(cwdFile));
    // The question that follows a written file must not come up after a cancel.
    EXPECT_TRUE(boxes.optionRequests.isEmpty());
    ASSERT_EQ(boxes.fileRequests.size(), 1);
    EXPECT_EQ(boxes.fileRequests.first().kind, TfwFileRequest::Save);
    EXPECT_EQ(boxes.fileRequests.first().fileName, QStringLiteral("B00000000_20241T.349"));
    // The contact person was not changed: the company's parameters stay as stored.
    EXPECT_EQ(test::companyParametersText(*s_db), m_parameters.join(QStringLiteral("\r\n")));
    w->CloseModule();
}

TEST_F(Model349WindowTest, AChosenFileIsWrittenAndAChangedContactSaved)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("modelo.349"));
    tax::TkvLDG570L *w = list(QStringLiteral("01/01/2024..31/03/2024"));
    // The answers are queued in the order they are asked for: first the path from the save dialog,
    // then the option once the file exists.
    boxes.answer({TfwScriptedMessages::file(path), TfwScriptedMessages::option(2)});
    // No closing call is needed here: after a successful Execute() the dialog ends by itself. The
    // blanks around the name test the trimming, both in the file and in the stored parameter.
    const test::DeferredContext answering = test::answerModals<tax::TkvLDG570M>({[](tax::TkvLDG570M *m) {
        m->DataSheet()->FindNode(QStringLiteral("PersonaContacto"))->SetValue(QStringLiteral(" Berta Gil "));
        m->Execute();
    }});
    w->GenerateFile();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> records = file.readAll().split('\n');
    ASSERT_EQ(records.size(), 3); // declarant, one operator, and the end of the last line
    // The name is written in capitals and in a single-byte encoding, where Ñ is the byte D1. The
    // literal is split after that escape because the E that follows is also a hexadecimal digit
    // and would be read as part of it.
    EXPECT_TRUE(records[0].startsWith("13492024B00000000TALLERES NU\xD1"
                                      "EZ SL"));
    // The contact person takes 40 characters from offset 67, counted from zero, and is also in
    // capitals.
    EXPECT_TRUE(records[0].mid(67, 40).startsWith("BERTA GIL"));
    ASSERT_EQ(boxes.optionRequests.size(), 1);
    EXPECT_EQ(boxes.optionRequests.first().caption, QStringLiteral("Archivo 349"));
    EXPECT_TRUE(test::companyParametersText(*s_db).contains(QStringLiteral("PersonaContacto=Berta Gil")));
    w->CloseModule();
}

TEST_F(Model349WindowTest, PeriodDialogAndDrillDown)
{
    auto *dialog = open<tax::TkvLDG570>(QStringLiteral("TkvLDG570"));
    dialog->DataSheet()->FindNode(QStringLiteral("Periodo"))->SetValue(QString());
    EXPECT_EQ(test::RaisedBy([&] { dialog->Execute(); }), QStringLiteral("Debe Introducir un Periodo"));
    dialog->CloseModule();

    // The drill-down needs only a computed table and a period, so it is tried on the model
    // directly, with no list window.
    TLDG349 model(nullptr, m_conn.get(), 1);
    model.Calculate(QStringLiteral("01/01/2024..31/03/2024"));
    TfwMemoryDataSet *t = model.Table();
    t->First();
    const tax::T349DrillDown delivery = tax::Model349DrillDown(*t, QStringLiteral("01/01/2024..31/03/2024"));
    EXPECT_EQ(delivery.className, QStringLiteral("TkvLDG567D"));
    QStringList filters;
    // Each filter becomes table.field=text, so a single comparison covers their number, order and
    // content.
    for (const tax::TPresetFilter &f : delivery.filters)
        filters << f.table + u'.' + f.field + u'=' + f.text;
    EXPECT_EQ(filters,
        QStringList({QStringLiteral("LDGFacturasCab.FechaEmision=01/01/2024..31/03/2024"),
            QStringLiteral("LDGFacturasCab.NIF=|DE123456789"), QStringLiteral("LDGCuentas.NIF="),
            QStringLiteral("LDGFacturasCab.Cuenta=|43000001"),
            QStringLiteral("LDGFacturasCab.Tipo=Intracomunitario Entrega")}));
    // The same row is given each key from 3 to 7 in turn. An empty class name means that there is
    // no window to open for it.
    for (int key = 3; key <= 7; ++key) {
        t->Edit();
        t->FieldByName(QStringLiteral("Tipo"))->setAsInteger(key);
        t->Post();
        EXPECT_TRUE(tax::Model349DrillDown(*t, QString()).className.isEmpty()) << key;
    }
    // Key 1 leads to a different window from the delivery above, and its last filter names two
    // kinds of invoice, separated by a bar.
    t->Edit();
    t->FieldByName(QStringLiteral("Tipo"))->setAsInteger(1);
    t->Post();
    const tax::T349DrillDown acquisition = tax::Model349DrillDown(*t, QString());
    EXPECT_EQ(acquisition.className, QStringLiteral("TkvLDG563D"));
    EXPECT_EQ(acquisition.filters.last().text, QStringLiteral("Intracom. Adquisición|Intracom. B. Inv. Adquisición"));
}

} // namespace
} // namespace talvo
