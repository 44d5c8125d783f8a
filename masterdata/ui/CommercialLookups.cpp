/*
 * Registers lookup list classes under their bare class names, so that a field can name its list by
 * text. Both functions loop over Qt metaobjects and take the name from each, which keeps the
 * registered name equal to the class name. RegisterMasterDataLookups ends by calling
 * RegisterCommercialLookups, so a start-up that calls the first needs no separate call to the
 * second.
 */
#include "masterdata/ui/CommercialLookups.h"

#include <QMenu>

#include "framework/forms/ui/fwGridEditor.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProductosUnidades.h"
#include "masterdata/dmProveedores.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmCentrosAdministrativos.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProyectos.h"
#include "masterdata/dmVendedores.h"

namespace talvo {

// A new list of this group only needs its metaobject added to the array. The class must carry
// Q_OBJECT: without it, staticMetaObject would be the base class's and the base name would be
// registered instead.
void RegisterCommercialLookups()
{
    for (const QMetaObject *m :
        {&TluBancos::staticMetaObject, &TluFormasPago::staticMetaObject, &TluTiposEfecto::staticMetaObject,
            &TluVendedores::staticMetaObject, &TluComisionesGrupos::staticMetaObject, &TluAlmacenes::staticMetaObject,
            &TluCentrosAdministrativos::staticMetaObject, &TluProyectos::staticMetaObject}) {
        // className includes the namespace, and section with -1 keeps what follows the last
        // separator: talvo::TluBancos becomes TluBancos. A name without a namespace comes back
        // whole.
        RegisterLookUpListClass(QString::fromLatin1(m->className()).section(QStringLiteral("::"), -1), m);
    }
}

void RegisterMasterDataLookups()
{
    // Fields of every area name these lists by class.
    for (const QMetaObject *m : {&TluActividades::staticMetaObject, &TluAlergenos::staticMetaObject,
             &TluBancosBIC::staticMetaObject, &TluCentralesCompra::staticMetaObject, &TluCentros::staticMetaObject,
             &TluClasificacionFitosanitarios::staticMetaObject, &TluClientesCategorias::staticMetaObject,
             &TluClientesCtaPago::staticMetaObject, &TluClientesDirEnvio::staticMetaObject,
             &TluCodigosAnalisis::staticMetaObject, &TluEmailClientesContactos::staticMetaObject,
             &TluEmailProveedoresContactos::staticMetaObject, &TluGruposContablesNegocio::staticMetaObject,
             &TluGruposContablesProductos::staticMetaObject, &TluIdiomas::staticMetaObject,
             &TluIncoterms::staticMetaObject, &TluIntraestatCodigosNC::staticMetaObject,
             &TluIntrastatModoTransporte::staticMetaObject, &TluIntrastatNaturalezaTransaccion::staticMetaObject,
             &TluIntrastatPuerto::staticMetaObject, &TluMonedas::staticMetaObject, &TluPaises::staticMetaObject,
             &TluPalets::staticMetaObject, &TluPedidosPeriocidad::staticMetaObject, &TluPortes::staticMetaObject,
             &TluProductosAtributos1::staticMetaObject, &TluProductosAtributos2::staticMetaObject,
             &TluProductosAtributos3::staticMetaObject, &TluProductosAtributos4::staticMetaObject,
             &TluProductosCategorias::staticMetaObject, &TluProductosClasificacion::staticMetaObject,
             &TluProductosFabricantes::staticMetaObject, &TluProductosTemporadas::staticMetaObject,
             &TluProductosTipos::staticMetaObject, &TluProductosUnidadesMed::staticMetaObject,
             &TluProveedoresCategorias::staticMetaObject, &TluProveedoresCtaPago::staticMetaObject,
             &TluPuntosOperacionales::staticMetaObject, &TluRutas::staticMetaObject,
             &TluTablasClasificacion::staticMetaObject, &TluTarifas::staticMetaObject, &TluTiposIRPF::staticMetaObject,
             &TluTiposIVA::staticMetaObject, &TluTransportistas::staticMetaObject, &TluUnidadesMedida::staticMetaObject,
             &TluZonas::staticMetaObject}) {
        // No list is created here; only the metaobject is handed over, and being static it stays
        // valid for the whole run.
        RegisterLookUpListClass(QString::fromLatin1(m->className()).section(QStringLiteral("::"), -1), m);
    }
    // The commercial lists are kept out of the array above because this call adds them; a list
    // belongs in one of the two arrays, not in both.
    RegisterCommercialLookups();
}

} // namespace talvo
