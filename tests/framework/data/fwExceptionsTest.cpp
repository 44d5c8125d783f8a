/*
 * Pins down the message texts and base types of the data layer's exceptions, then checks that a
 * script's session object keeps the values it was built with. The second test changes the session
 * globals after building the object, so any value read live would show the new company. Its guard
 * is declared before the first global is set.
 */
#include "framework/data/fwExceptions.h"

#include <gtest/gtest.h>

#include "framework/data/fwSession.h"
#include "framework/data/uTALVOClasses.h"
#include "tests/framework/data/SessionGuard.h"

using namespace talvo;

namespace {

TEST(Exceptions, TextsAndKinds)
{
    const EfwDCError dc = EfwDCError::forObject(QStringLiteral("Connection is nil."), QStringLiteral("TdcClientes"));
    EXPECT_EQ(dc.message(), QStringLiteral("Connection is nil. (Objeto:TdcClientes)"));
    EXPECT_STREQ(dc.what(), "Connection is nil. (Objeto:TdcClientes)");

    // The key contains "%1" on purpose: it must appear in the message as it is and not be filled
    // in as a placeholder.
    const EfwDCRecordNotFound nf = EfwDCRecordNotFound::forKey({QStringLiteral("A%1"), 7}, QStringLiteral("Artículos"));
    EXPECT_EQ(nf.message(), QStringLiteral("La clave \"A%1; 7\" no existe en la tabla \"Artículos\"."));

    // Both are database errors for the error handler.
    EXPECT_THROW(throw EfwDCError(QStringLiteral("x")), dataset::DatabaseError);
    EXPECT_THROW(throw nf, dataset::DatabaseError);
    EXPECT_THROW(Abort(), EAbort);
    try {
        RaiseStop(QStringLiteral("Operación cancelada"));
        // Reached only if RaiseStop returns, which it must not do.
        FAIL();
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Operación cancelada"));
        // what() has to carry the accented text in the same encoding as this source's literals.
        EXPECT_STREQ(e.what(), "Operación cancelada");
    }
}

TEST(ScriptSessionObject, KeepsTheSessionOfItsCreation)
{
    test::SessionGuard guard;
    CurrentUserId = 12;
    CurrentUserName = QStringLiteral("Ana");
    CurrentCompany = 3;
    CurrentCompanyName = QStringLiteral("Empresa Tres");
    TTALVO talvo(SessionIdentity());
    CurrentCompany = 4;
    CurrentCompanyName = QStringLiteral("Otra");
    EXPECT_EQ(talvo.Empresa()->Numero(), 3);
    EXPECT_EQ(talvo.Empresa()->Nombre(), QStringLiteral("Empresa Tres"));
    EXPECT_EQ(talvo.Usuario()->Codigo(), 12);
    EXPECT_EQ(talvo.Usuario()->Nombre(), QStringLiteral("Ana"));
    EXPECT_EQ(talvo.DBConnection(), SessionConnection);
    // Scripts read through the properties and cannot write them.
    QObject *empresa = talvo.property("Empresa").value<QObject *>();
    ASSERT_NE(empresa, nullptr);
    EXPECT_EQ(empresa->property("Numero").toInt(), 3);
    // setProperty also returns false for a name that is not declared, so the value is read once
    // more afterwards.
    EXPECT_FALSE(empresa->setProperty("Numero", 9));
    EXPECT_EQ(talvo.Empresa()->Numero(), 3);
}

} // namespace
