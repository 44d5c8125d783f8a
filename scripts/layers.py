"""The order of the layers, read by scripts/check-layers and scripts/include-loops."""

# (folders of one rank, kind): kind "ui" marks window libraries.
LAYERS = [
    (["platform/core"], ""),
    (["platform/sql", "platform/pagedevice", "platform/sign", "platform/dataset/core"], ""),
    (["platform/dataset/sql", "platform/dataset/client", "platform/pdf", "platform/print", "platform/pagereport"], ""),
    (["taxlib/sii", "taxlib/exchange"], ""),
    (["taxlib"], ""),
    (["framework/util"], ""),
    (["framework/data"], ""),
    (["framework/forms/core", "framework/forms/data"], ""),
    (["framework/forms/store"], ""),
    (["framework/forms/ui"], "ui"),
    (["framework/forms/designer", "framework/forms/queries"], "ui"),
    (["reports"], ""),
    (["reports/ui"], "ui"),
    (["shell/core"], ""),
    (["masterdata"], ""),
    (["masterdata/ui"], "ui"),
    (["stock"], ""),
    (["stock/ui"], "ui"),
    (["products"], ""),
    (["products/ui"], "ui"),
    (["accounting"], ""),
    (["accounting/ui"], "ui"),
    (["treasury/bankfiles"], ""),
    (["treasury"], ""),
    (["treasury/ui"], "ui"),
    (["documents"], ""),
    (["sales", "purchases"], ""),
    (["conversions"], ""),
    (["documents/ui"], "ui"),
    (["sales/ui", "purchases/ui"], "ui"),
    (["customers"], ""),
    (["customers/ui"], "ui"),
    (["tax"], ""),
    (["tax/ui"], "ui"),
    (["customisation/script"], ""),
    (["customisation/host"], ""),
    (["customisation/script/ui"], "ui"),
    (["customisation/modules"], ""),
    (["customisation/ui"], "ui"),
    (["shell/admin"], ""),
    (["shell/ui"], "ui"),
    (["shell/admin/ui"], "ui"),
    (["shell/app"], "ui"),
    (["tools/pscript", "tools/tsql"], ""),
    (["bench", "tests"], "top"),
]
# Business areas: their windows are theirs alone.
AREAS = {"masterdata", "stock", "products", "sales", "purchases", "accounting", "treasury", "customers", "tax"}
# Folders only the named folders (and the top) may include.
APART = {"taxlib": {"taxlib", "tax"}}
# Areas whose folders, windows included, never include one another.
APART_AREAS = [{"sales", "purchases"}]
# The message service: logic never includes it (scripts/check-layers).
MESSAGE_SERVICE = "framework/forms/core/fwMessages.h"
# Logic files that still show boxes themselves, until each returns its notes
# or asks through its window's TfwAsk; a file leaves the list when it moves.
MESSAGE_SERVICE_WAITING = {
    "accounting/EntryEditing.cpp",
    "accounting/EntryEditingModels.cpp",
    "accounting/LedgerTicking.cpp",
    "accounting/kvParserModelos.cpp",
    "accounting/qmLDG.cpp",
    "customers/CRMActivityCard.cpp",
    "customers/ProspectConversion.cpp",
    "customisation/host/ImportRuntime.cpp",
    "customisation/modules/kvCustomerModulesXML.cpp",
    "masterdata/ProductECommerce.cpp",
    "masterdata/dmClientes.cpp",
    "masterdata/dmProductos.cpp",
    "masterdata/dmProductosTarifas.cpp",
    "masterdata/dmProveedores.cpp",
    "masterdata/dmVariantes.cpp",
    "masterdata/qmCentros.cpp",
    "products/KitEditing.cpp",
    "products/LabSamples.cpp",
    "products/TechnicalSheets.cpp",
    "products/VariantGrid.cpp",
    "products/kvTarbase.cpp",
    "purchases/PurchaseInvoiceCardRules.cpp",
    "purchases/PurchaseLineWindows.cpp",
    "purchases/SupplierImport.cpp",
    "purchases/kvAlbaranesCompras.cpp",
    "purchases/kvAlbaranesComprasLineas.cpp",
    "purchases/kvDocumentosCompras.cpp",
    "purchases/kvDocumentosComprasLines.cpp",
    "purchases/kvOCompras.cpp",
    "purchases/kvPV410.cpp",
    "reports/ReportEngine.cpp",
    "reports/fwQueryPageReport.cpp",
    "sales/DeliveryNotePackaging.cpp",
    "sales/InvoicingWizardRules.cpp",
    "sales/SalesEditorHeader.cpp",
    "sales/SalesEditorLines.cpp",
    "sales/SalesEditorProduct.cpp",
    "sales/SalesEditorQuantities.cpp",
    "sales/cCreditoDisponibleCliente.cpp",
    "sales/kvAlbaranesVentas.cpp",
    "sales/kvDocumentosVentasActions.cpp",
    "sales/kvVE410.cpp",
    "sales/kvVE415.cpp",
    "sales/kvVentasBuscar.cpp",
    "stock/kvStock.cpp",
    "tax/kvLDG561Rules.cpp",
    "tax/kvLDGCobrosMetalicoSII.cpp",
    "tax/kvLDGEnvioSII.cpp",
    "tax/kvLDGEnvioSIIPagosYCobros.cpp",
    "tax/kvLDGFacturaAsiento.cpp",
    "tax/kvLDGIVACaja.cpp",
    "tax/kvLDGM340.cpp",
    "tax/kvLDGSII.cpp",
    "tax/kvLDGTotalesFacturas.cpp",
    "treasury/BillRelease.cpp",
    "treasury/BillRoutines.cpp",
    "treasury/RemittanceBankFile.cpp",
    "treasury/kvCA428.cpp",
    "treasury/kvLDGImportN43.cpp",
}
SKIP = {"build", ".git", "data", "standards", "docs", "cmake", "scripts", ".ci"}


def source_tops():
    """The top folders that hold the program's own sources (not tests nor benchmarks)."""
    tops = []
    for folders, kind in LAYERS:
        for folder in folders:
            top = folder.split("/")[0]
            if kind != "top" and top not in tops:
                tops.append(top)
    return tops
