/*
 * Checks who may open a window. CheckModulePermission combines the declared access of the window
 * class, the module catalogue, the rights of the current user and whether the user typed the name,
 * and it throws EStop with the refusal text. The fixture supplies a small catalogue through a
 * lookup function and declares some sample classes, and check turns the outcome into a string. The
 * lookup and the user rights are global, so they are reset after each fixture test.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwClass.h"
#include "framework/forms/core/fwPermissions.h"

using namespace talvo;

namespace {

class PermissionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last value is the user's right: true lets VE302 open and false refuses VE400.
        m_catalogue.insert(QStringLiteral("VE302"), {QStringLiteral("VE302"), QStringLiteral("Albaranes"), true});
        m_catalogue.insert(QStringLiteral("VE400"), {QStringLiteral("VE400"), QStringLiteral("Facturas"), false});
        // Codes are turned to upper case before the search, so the keys of the map must be in
        // upper case. A code that is not listed gives nullopt, which is different from an entry
        // without the right.
        SetModuleCatalogueLookup([this](const QString &code) -> std::optional<TfwCatalogueEntry> {
            const auto it = m_catalogue.constFind(code.toUpper());
            if (it == m_catalogue.constEnd())
                return std::nullopt;
            return *it;
        });
        DeclareModuleAccess(QStringLiteral("TfwDBZoomForm"), {TfwModuleAccess::Free, {}, {}});
        // Needed because the class name alone would give the code VE302E, which the catalogue does
        // not have.
        DeclareModuleAccess(QStringLiteral("TkvVE302E"), {TfwModuleAccess::Catalogue, QStringLiteral("VE302"), {}});
        // A dialog two windows share: the right of either opens it.
        DeclareModuleAccess(
            QStringLiteral("TkvVE400D"), {TfwModuleAccess::Catalogue, QStringLiteral("VE400;ve302"), {}});
        DeclareModuleAccess(
            QStringLiteral("TkvVE400X"), {TfwModuleAccess::Catalogue, QStringLiteral("XX999;VE400"), {}});
        DeclareModuleAccess(
            QStringLiteral("TfwDesignForm"), {TfwModuleAccess::Free, {}, QStringLiteral("PermisoDisenyar")});
    }
    void TearDown() override
    {
        // The lookup captures this and must not outlive the fixture.
        SetModuleCatalogueLookup(nullptr);
        CurrentUserRights() = TfwUserRights();
    }
    // The refusal text, or empty when allowed.
    static QString check(const QString &className, TfwOpenOrigin origin = TfwOpenOrigin::Program)
    {
        try {
            CheckModulePermission(className, origin);
            return QString();
        } catch (const EStop &e) {
            return e.message();
        }
    }
    QMap<QString, TfwCatalogueEntry> m_catalogue;
};

} // namespace

// A refusal names the module by its catalogue title if one is found and by the class name
// otherwise. For "XX999;VE400" the unknown code is passed over and the title of VE400 is used. A
// typed TkvVE302 is refused under its class name despite its right, so the title is not used
// there. A free window can still demand a personal right, as TfwDesignForm does with mayDesign.
TEST_F(PermissionTest, Table)
{
    struct Case {
        const char *group;
        bool mayDesign;
        const char *className;
        TfwOpenOrigin origin;
        const char *refusal; // empty: allowed
    };
    const TfwOpenOrigin P = TfwOpenOrigin::Program;
    const TfwOpenOrigin T = TfwOpenOrigin::Typed;
    const Case cases[] = {
        // Administrators open everything, listed or not, even typed.
        {"admin", false, "TkvVE400", P, ""},
        {"Admin", false, "TkvXX999", P, ""},
        {"ADMIN", false, "TkvXX999", T, ""},
        {"VENTAS", false, "TkvVE302", P, ""},
        {"VENTAS", false, "tkvve302", P, ""},
        {"VENTAS", false, "TkvVE400", P, "Permiso Denegado para el Módulo: Facturas (TkvVE400)"},
        // A sub-window declared under its module's code follows that module.
        {"VENTAS", false, "TkvVE302E", P, ""},
        {"VENTAS", false, "TkvVE400D", P, ""},
        {"VENTAS", false, "TkvVE400X", P, "Permiso Denegado para el Módulo: Facturas (TkvVE400X)"},
        // Unlisted and not declared free: refused.
        {"VENTAS", false, "TkvXX999", P, "Permiso Denegado para el Módulo: TkvXX999 (TkvXX999)"},
        {"VENTAS", false, "TfwDBZoomForm", P, ""},
        // Typed by the user: only administrators.
        {"VENTAS", false, "TkvVE302", T, "Permiso Denegado para el Módulo: TkvVE302 (TkvVE302)"},
        {"VENTAS", false, "TfwDesignForm", P, "Permiso Denegado para el Módulo: TfwDesignForm (TfwDesignForm)"},
        {"VENTAS", true, "TfwDesignForm", P, ""},
    };
    for (const Case &c : cases) {
        // The rights are global, so both values are set anew in every case.
        CurrentUserRights().groupName = QString::fromUtf8(c.group);
        CurrentUserRights().mayDesign = c.mayDesign;
        EXPECT_EQ(check(QString::fromUtf8(c.className), c.origin), QString::fromUtf8(c.refusal))
            << c.group << " " << c.className;
    }
}

TEST_F(PermissionTest, WithoutCatalogueOnlyAdministratorsAndFreeWindowsOpen)
{
    // Removes the fixture's entries. TkvVE302 then has nothing to grant it, while a window
    // declared free needs no entry.
    SetModuleCatalogueLookup(nullptr);
    CurrentUserRights().groupName = QStringLiteral("VENTAS");
    EXPECT_FALSE(check(QStringLiteral("TkvVE302")).isEmpty());
    EXPECT_TRUE(check(QStringLiteral("TfwDBZoomForm")).isEmpty());
}

// The first three characters are dropped and the rest is cut to 100: a name of 153 characters
// leaves 150, of which 100 remain.
TEST(ModuleCode, FromTheFourthCharacter)
{
    EXPECT_EQ(ModuleCodeOf(QStringLiteral("TkvVE302")), QStringLiteral("VE302"));
    EXPECT_EQ(ModuleCodeOf(QStringLiteral("TkvLDG568L")), QStringLiteral("LDG568L"));
    EXPECT_EQ(ModuleCodeOf(QStringLiteral("Tkv") + QString(150, u'A')).size(), 100);
}

// With no lookup set, the global ModuleCatalogue decides. The two entries differ in their second
// flag, which acts as the right: false refuses TkvPV100 and true opens TkvPV200.
TEST(PermissionCatalogue, TheShellsCatalogueDecidesByDefault)
{
    SetModuleCatalogueLookup(nullptr);
    ModuleCatalogue().Clear();
    // Added in lower case but found for TkvPV100, so the search ignores case.
    ModuleCatalogue().Add(1, QStringLiteral("pv100"), QStringLiteral("Pedidos a Proveedor"), false, false, true, true);
    ModuleCatalogue().Add(
        1, QStringLiteral("PV200"), QStringLiteral("Albaranes de Proveedor"), false, true, true, true);
    CurrentUserRights().groupName = QStringLiteral("COMPRAS");
    try {
        CheckModulePermission(QStringLiteral("TkvPV100"));
        FAIL();
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Permiso Denegado para el Módulo: Pedidos a Proveedor (TkvPV100)"));
    }
    EXPECT_NO_THROW(CheckModulePermission(QStringLiteral("TkvPV200")));
    // There is no fixture to tidy up here, so the test resets the global catalogue and rights
    // itself.
    ModuleCatalogue().Clear();
    CurrentUserRights() = TfwUserRights();
}
