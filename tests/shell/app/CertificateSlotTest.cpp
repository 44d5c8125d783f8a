// The company window's certificate test, as the program fills its slot: the
// signer opens the file with the typed password.
#include <QTemporaryDir>

#include "framework/data/fwExceptions.h"
#include "shell/app/Registrations.h"
#include "shell/core/CompanyCreation.h"
#include "tests/support/TestCertificates.h"

#include <gtest/gtest.h>

namespace {

// Runs the company window's certificate check against a throwaway certificate, once with the right
// password and then with three inputs that must all stop with one and the same text.
TEST(CertificateSlot, OpensTheCertificateOrStopsWithTheSignersText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString password = QStringLiteral("clave ñ");
    const QString pfx = talvo::testsupport::MakeTestCertificate(dir, password);
    ASSERT_FALSE(pfx.isEmpty()) << "openssl made no certificate";
    // The slot is read only after this call, since registration is what fills it; read earlier,
    // the assertion below could find it empty.
    RegisterProgramParts();
    const auto &test = talvo::CompanyWindowSlots().testCertificate;
    ASSERT_TRUE(test);
    EXPECT_NO_THROW(test(pfx, password));
    struct Case {
        QString path;
        QString password;
    } failing[]
        = {{pfx, QStringLiteral("otra")}, {dir.filePath(QStringLiteral("no.pfx")), password}, {QString(), password}};
    for (const Case &c : failing) {
        try {
            test(c.path, c.password);
            // Reached only when the check returns normally.
            ADD_FAILURE() << "no stop for " << c.path.toStdString();
        } catch (const talvo::EStop &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Digital Signer. Error Leyendo Certificado"));
        }
    }
}

} // namespace
