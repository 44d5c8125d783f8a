// Fields that name the commercial lookups by text (the company window, the
// supplier card, the auxiliary tables) find them once they are registered.
#include <QMenu>

#include <gtest/gtest.h>

#include "framework/forms/ui/fwGridEditor.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmVendedores.h"
#include "masterdata/ui/CommercialLookups.h"

namespace talvo {
namespace {

TEST(CommercialLookups, NamedListsResolveToTheirClasses)
{
    RegisterCommercialLookups();
    const struct {
        const char *name;
        const QMetaObject *cls;
    } cases[] = {
        {"TluFormasPago", &TluFormasPago::staticMetaObject},
        {"TluBancos", &TluBancos::staticMetaObject},
        {"TluVendedores", &TluVendedores::staticMetaObject},
        {"TluAlmacenes", &TluAlmacenes::staticMetaObject},
        {"tlutiposefecto", &TluTiposEfecto::staticMetaObject},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LookUpListClassByName(QString::fromLatin1(c.name)), c.cls);
    }
    for (const char *name : {"TluComisionesGrupos", "TluCentrosAdministrativos", "TluProyectos"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(LookUpListClassByName(QString::fromLatin1(name)), nullptr);
    }
}

// The lists the company window, the customer and supplier cards and the
// product fields name by text are all known once the master data registers.
TEST(CommercialLookups, EveryMasterDataListIsKnownByName)
{
    RegisterMasterDataLookups();
    for (const char *name : {"TluTiposIVA", "TluTiposIRPF", "TluGruposContablesNegocio", "TluGruposContablesProductos",
             "TluPaises", "TluIdiomas", "TluClientesDirEnvio", "TluClientesCtaPago", "TluProveedoresCtaPago",
             "TluProductosCategorias", "TluProductosUnidadesMed", "TluFormasPago", "TluAlmacenes"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(LookUpListClassByName(QString::fromLatin1(name)), nullptr);
    }
}

} // namespace
} // namespace talvo
