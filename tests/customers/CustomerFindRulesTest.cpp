// The finders' simple-search conditions: what reaches the statement for a
// typed text, and that typed text stays inside its literal.
#include "customers/CustomerFindRules.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "shell/core/SessionState.h"

namespace talvo {
namespace {

// The same literal goes into all five columns, since arg replaces every occurrence of %1.
const QString kCustomerColumns = QStringLiteral("Clientes.Nombre LIKE %1 OR Clientes.NombreFiscal LIKE %1 OR "
                                                "Clientes.Poblacion LIKE %1 OR Clientes.Responsable LIKE %1 OR "
                                                "Clientes.Alias LIKE %1");

// The condition with every string literal made "?": its SQL without the
// typed text.
QString shape(const QString &condition)
{
    // A doubled quote belongs to the literal, so 'o''brien' becomes a single "?". Text that got
    // out of its quotes would remain beside the mark and change the shape.
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    return QString(condition).replace(literal, QStringLiteral("?"));
}

TEST(CustomerFindRules, CustomerSearchByCodeOrText)
{
    const auto names = [](const char *literal) {
        return QStringLiteral("(%1)").arg(kCustomerColumns.arg(QString::fromUtf8(literal)));
    };
    // Both values go in with one arg call, which does not search the inserted text again; a
    // literal with "%" and digits could otherwise pass for a marker.
    const auto withNif = [](const char *literal) {
        const QString l = QString::fromUtf8(literal);
        return QStringLiteral("(%1 OR Clientes.NIF LIKE %2)").arg(kCustomerColumns.arg(l), l);
    };
    // The tax identifier joins in from six characters, counted on the trimmed text before
    // escaping: "a_b[c" has five and stays without it, though its literal is longer. Digits alone
    // become a number, so " 0123 " loses its zero, and twenty nines exceed even 64 bits.
    const struct {
        const char *text;
        QString condition;
    } cases[] = {
        {"", QString()},
        {"   ", QString()},
        {"123", QStringLiteral("Clientes.Codigo = 123")},
        {" 0123 ", QStringLiteral("Clientes.Codigo = 123")},
        {"99999999999999999999", QStringLiteral("1 = 0")}, // no code is that large
        {"-12", names("'%-12%'")}, // digits only make a code
        {"12a", names("'%12a%'")},
        {"B1234", names("'%B1234%'")}, // five characters: not the tax identifier
        {"B12345", withNif("'%B12345%'")},
        {" ab  cd ", withNif("'%ab%%cd%'")}, // trimmed first, each blank a "%"
        {"a_b[c", names("'%a[_]b[[]c%'")}, // "_" and "[" match themselves
        {"o'brien", withNif("'%o''brien%'")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CustomerSearchCondition(QString::fromUtf8(c.text)), c.condition);
    }
}

TEST(CustomerFindRules, ProjectSearchFindsTheCustomersProjectsByCode)
{
    const QString columns = QStringLiteral("Proyectos.Codigo LIKE %1 OR Proyectos.Descripcion LIKE %1 OR "
                                           "Proyectos.Nombre LIKE %1");
    // Digits search the text columns and also the customer's code, whereas the customer search
    // uses the code alone.
    EXPECT_EQ(ProjectSearchCondition(QStringLiteral(" 7 ")),
        u'(' + columns.arg(QStringLiteral("'%7%'")) + QStringLiteral(" OR Proyectos.Cliente = 7)"));
    EXPECT_EQ(
        ProjectSearchCondition(QStringLiteral("nave 2")), u'(' + columns.arg(QStringLiteral("'%nave%2%'")) + u')');
    // Here "1 = 0" switches off just the customer's part; the text columns can still match.
    EXPECT_EQ(ProjectSearchCondition(QStringLiteral("99999999999999999999")),
        u'(' + columns.arg(QStringLiteral("'%99999999999999999999%'")) + QStringLiteral(" OR 1 = 0)"));
    EXPECT_TRUE(ProjectSearchCondition(QStringLiteral("  ")).isEmpty());
}

// Quotes, "%", comment marks and statement ends in the text change nothing
// but the literal.
TEST(CustomerFindRules, TypedTextNeverChangesTheStatement)
{
    // The model text has six characters and is not a number, so its shape includes the tax
    // identifier. Each text in the loop must also have at least six after trimming and not be all
    // digits, or the shapes would differ for that reason alone.
    const QString customerShape = shape(CustomerSearchCondition(QStringLiteral("abcdef")));
    const QString projectShape = shape(ProjectSearchCondition(QStringLiteral("abcdef")));
    for (const char *text : {"x'; DELETE FROM Clientes --", "1000%'", "'' OR 1=1 --", "a\\' OR 'a'='a", "%%%%%%",
             "/* nada */ x", "abc\"def"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(shape(CustomerSearchCondition(QString::fromUtf8(text))), customerShape);
        EXPECT_EQ(shape(ProjectSearchCondition(QString::fromUtf8(text))), projectShape);
        EXPECT_EQ(shape(CustomerFieldCondition(QStringLiteral("NIF"), QString::fromUtf8(text))),
            QStringLiteral("Clientes.NIF = ?"));
    }
}

TEST(CustomerFindRules, OnlyAnAgentLimitedUserIsRestricted)
{
    const struct {
        const char *agent;
        bool limited;
        QString condition;
    } cases[] = {
        {"V1", true, QStringLiteral("Clientes.Vendedor = 'V1'")},
        {" V'2 ", true, QStringLiteral("Clientes.Vendedor = 'V''2'")},
        {"V1", false, QString()},
        {"", true, QString()},
    };
    // The restriction needs both the flag and an agent; with either missing the condition is
    // empty. The agent is trimmed and its quotes doubled, so " V'2 " gives 'V''2'.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.agent);
        UserSessionRights rights;
        rights.crmUser = QString::fromUtf8(c.agent);
        rights.crmCustomers = c.limited;
        EXPECT_EQ(CustomerAgentCondition(rights), c.condition);
    }
    EXPECT_EQ(CustomersOnlyCondition(), QStringLiteral("Clientes.Codigo >= 0"));
}

} // namespace
} // namespace talvo
