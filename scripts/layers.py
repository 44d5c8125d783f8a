"""The order of the layers, read by scripts/check-layers and scripts/include-loops."""

# (folders of one rank, kind): kind "ui" marks window libraries.
LAYERS = [
    (["platform/core"], ""),
    (["platform/sql", "platform/pagedevice", "platform/sign", "platform/timeclock", "platform/smartcard", "platform/net", "platform/mail", "platform/dataset/core"], ""),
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
    (["hr"], ""),
    (["hr/ui"], "ui"),
    (["documents"], ""),
    (["sales", "purchases"], ""),
    (["conversions"], ""),
    (["manufacturing"], ""),
    (["interchange"], ""),
    (["documents/ui"], "ui"),
    (["sales/ui", "purchases/ui"], "ui"),
    (["manufacturing/ui"], "ui"),
    (["interchange/ui"], "ui"),
    (["customers"], ""),
    (["customers/ui"], "ui"),
    (["rental"], ""),
    (["rental/ui"], "ui"),
    (["workorders"], ""),
    (["workorders/ui"], "ui"),
    (["pos"], ""),
    (["pos/ui"], "ui"),
    (["ecommerce"], ""),
    (["ecommerce/ui"], "ui"),
    (["goodsstorage"], ""),
    (["goodsstorage/ui"], "ui"),
    (["customs"], ""),
    (["customs/ui"], "ui"),
    (["warehouse"], ""),
    (["warehouse/ui"], "ui"),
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
AREAS = {"masterdata", "stock", "products", "sales", "purchases", "accounting", "treasury", "customers", "tax", "manufacturing", "interchange", "hr", "workorders", "rental", "pos", "ecommerce", "goodsstorage", "customs", "warehouse"}
# Folders only the named folders (and the top) may include.
APART = {"taxlib": {"taxlib", "tax"}}
# Areas whose folders, windows included, never include one another.
APART_AREAS = [{"sales", "purchases"}]
# The message service: logic never includes it (scripts/check-layers).
MESSAGE_SERVICE = "framework/forms/core/fwMessages.h"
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
