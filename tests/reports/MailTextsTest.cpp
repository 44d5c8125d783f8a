// The texts of the mails that carry a document: default rows on a code's
// first mail, per company, and the subject and body of both mail builders.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <memory>

#include "reports/dmTextoEmails.h"
#include "tests/framework/data/DataTestSupport.h"

using namespace talvo;
using namespace talvo::reports;

namespace {

const QString CompanyName = QStringLiteral("Empresa de Pruebas");

class MailTextsTest : public talvo::test::DataConnectionTest<MailTextsTest> {
protected:
    // The suite shares one database, so SetUp empties the table for each test. The exact row
    // counts below depend on that.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("reports_mail_texts")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM TextoEmails"));
    }
    // Returns -1 when the query yields no row, so a failed statement can't pass for a count of
    // zero. The condition is pasted into the SQL as it is and must be a complete expression.
    int mailRows(const QString &where) const
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM TextoEmails WHERE ") + where);
        return q.next() ? q.value(0).toInt() : -1;
    }
};

// Each code is looked up in one language only, yet three rows must exist afterwards: the first
// look-up stores the texts of all languages at once. An empty language selects the Spanish text.
TEST_F(MailTextsTest, FirstMailOfACodeCreatesItsThreeDefaultTexts)
{
    struct Case {
        QString code;
        QString language;
        QString subject;
        QString body;
    } cases[] = {
        {QStringLiteral("FacturaV"), QString(), QStringLiteral("Factura"),
            QStringLiteral("Estimado Cliente, \r\n\r\nAdjunta a este correo encontrará nuestra factura número: "
                           "%DOCUMENTO%. \r\n\r\nSaludos.")},
        {QStringLiteral("PedidoV"), QStringLiteral("Català"), QStringLiteral("Comanda"),
            QStringLiteral("Estimat Client, \r\n\r\nAdjunta a aquest correu trobareu la vostre comanda  número: "
                           "%DOCUMENTO%. \r\n\r\nSalutacions.")},
        {QStringLiteral("AlbaranV"), QString(), QStringLiteral("Albarán"),
            QStringLiteral("Estimado Cliente, \r\n\r\nAdjunto a este correo encontrará nuesto albaràn número: "
                           "%DOCUMENTO%. \r\n\r\nSaludos.")},
        {QStringLiteral("PresupuestoC"), QStringLiteral("Ingles"), QStringLiteral("Budget Request"),
            QStringLiteral("Dear Provider, \r\n\r\nAttached to this mail will find our budget request number: "
                           "%DOCUMENTO%. \r\n\r\nRegards.")},
        // A page report's window class gets the generic texts.
        {QStringLiteral("TkvVE350"), QStringLiteral("Català"), QStringLiteral("Document"),
            QStringLiteral("Benvolguts, \r\n\r\nAdjunta a aquest correu trobareu el nostre document "
                           "\r\n\r\nSalutacions.")},
    };
    for (const Case &c : cases) {
        const std::optional<TMailText> text = FindMailText(m_conn.get(), SessionContext(), c.code, c.language);
        // An assertion that stops the test, because the next lines dereference the optional.
        ASSERT_TRUE(text) << c.code.toStdString();
        EXPECT_EQ(text->subject, c.subject) << c.code.toStdString();
        EXPECT_EQ(text->body, c.body) << c.code.toStdString();
        EXPECT_EQ(mailRows(QStringLiteral("Empresa = 1 AND Documento = '%1'").arg(c.code)), 3);
    }
    // The table is per company: a second company gets its own rows.
    CurrentCompany = 2;
    // The language matches whatever its case: "INGLES" finds the row stored as "Ingles".
    ASSERT_TRUE(FindMailText(m_conn.get(), SessionContext(), QStringLiteral("FacturaV"), QStringLiteral("INGLES")));
    // Three FacturaV rows were left by company 1 in the loop and three are new for company 2,
    // which makes six.
    EXPECT_EQ(mailRows(QStringLiteral("Documento = 'FacturaV'")), 6);
    EXPECT_EQ(mailRows(QStringLiteral("Empresa = 2")), 3);
}

// The subject is built as text, document name, dash and company: "Factura", "F-12" and the company
// give "Factura F-12 - Empresa de Pruebas". The "Rechnung" passed in shows up only where no row
// fits the language.
TEST_F(MailTextsTest, DocumentMailFillsThePlaceholderOnceAndNamesTheCompany)
{
    struct Case {
        QString language;
        QString documentName;
        QString subject;
        QString sentence; // the body's middle part; empty: no body
    } cases[] = {
        {QStringLiteral("català"), QStringLiteral("F-12"), QStringLiteral("Factura F-12 - Empresa de Pruebas"),
            QStringLiteral("Adjunta a aquest correu trobareu la nostra factura número: F-12.")},
        // A name holding the placeholder goes in once and is not replaced again.
        {QString(), QStringLiteral("%DOCUMENTO%"), QStringLiteral("Factura %DOCUMENTO% - Empresa de Pruebas"),
            QStringLiteral("Adjunta a este correo encontrará nuestra factura número: %DOCUMENTO%.")},
        // No row for the language: the default subject and no body.
        {QStringLiteral("Deutsch"), QStringLiteral("F-12"), QStringLiteral("Rechnung F-12 - Empresa de Pruebas"),
            QString()},
    };
    for (const Case &c : cases) {
        const TDocumentMail mail = BuildDocumentMail(m_conn.get(), SessionContext(), QStringLiteral("FacturaV"),
            QStringLiteral("Rechnung"), c.documentName, c.language, CompanyName);
        EXPECT_EQ(mail.subject, c.subject) << c.language.toStdString();
        // Splitting at the blank lines gives greeting, sentence and closing, so index 1 is the
        // sentence, with the space that the stored text has before the line break. value() yields
        // an empty string if the body has fewer parts, so the comparison fails without a crash.
        if (c.sentence.isEmpty())
            EXPECT_TRUE(mail.body.isEmpty());
        else
            EXPECT_EQ(mail.body.split(QStringLiteral("\r\n\r\n")).value(1), c.sentence + u' ');
    }
    // Asking for a language without a row adds none, so the count stays at three.
    EXPECT_EQ(mailRows(QStringLiteral("Documento = 'FacturaV'")), 3);
}

TEST_F(MailTextsTest, ReportMailKeepsThePlaceholderAndTheFirstRowWins)
{
    // Created without an owner, so the unique_ptr is what deletes it.
    std::unique_ptr<TdcTextoEmails> dc(
        TfwDataComponent::Create<TdcTextoEmails>(nullptr, QString(), m_conn.get(), SessionContext()));
    // CreateDefaultTexts doesn't look for existing rows: the second call adds three more, six in
    // all. The UPDATE between the calls changes only the first "Ingles" row, which makes the two
    // rows of that language distinguishable.
    dc->CreateDefaultTexts(QStringLiteral("TkvFxInforme"));
    s_db->exec(QStringLiteral("UPDATE TextoEmails SET Cuerpo = 'Informe %DOCUMENTO%' WHERE Idioma = 'Ingles'"));
    dc->CreateDefaultTexts(QStringLiteral("TkvFxInforme"));
    EXPECT_EQ(mailRows(QStringLiteral("Documento = 'TkvFxInforme'")), 6);
    // The edited body shows that the earlier row was taken. No document name is passed here, so
    // the placeholder stays in the text, and "Listado" isn't used because a row supplies the
    // subject.
    const TDocumentMail mail = BuildReportMail(m_conn.get(), SessionContext(), QStringLiteral("TkvFxInforme"),
        QStringLiteral("Listado"), QStringLiteral("ingles"), CompanyName);
    EXPECT_EQ(mail.subject, QStringLiteral("Document - Empresa de Pruebas"));
    EXPECT_EQ(mail.body, QStringLiteral("Informe %DOCUMENTO%"));
}

} // namespace
