#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"

// The import of suppliers or of their payment accounts from an outside text
// file described by an import structure (".edd"): each line becomes one row,
// updated when its key exists and appended otherwise, all of the file in
// one transaction. Only the data component's own rules run.
namespace talvo {
class TfwConnection;
class TfwDataComponent;
} // namespace talvo

namespace talvo::purchases {

enum class TSupplierImportTarget {
    Suppliers, // Proveedores, key Codigo
    PaymentAccounts, // ProveedoresCtaPago, key Proveedor;Codigo
};

// The component the rows are written through, open on an empty selection:
// its fields are those a structure's columns may feed.
std::unique_ptr<TfwDataComponent> CreateSupplierImportTarget(
    TfwConnection &connection, const TfwContext &context, TSupplierImportTarget target);

class TSupplierImport final {
public:
    TSupplierImport(TfwConnection &connection, const TfwContext &context, TSupplierImportTarget target);
    TSupplierImport(const TSupplierImport &) = delete;
    TSupplierImport &operator=(const TSupplierImport &) = delete;

    // "Codigo: " and the key of the row being written; an empty text at the end.
    std::function<void(const QString &)> OnStatus;
    // The window's: the information of a structure that stops the run and
    // of the count written; without one the run says nothing.
    TfwAsk Ask;

    // Imports `fileName` as `structureFile` describes it; the count of rows
    // written, or -1 when the structure stopped the run with an information
    // (through Ask). A line whose key column is empty or not a number, or a row that
    // cannot be posted, stops the run with its error and keeps no row.
    int Run(const QString &fileName, const QString &structureFile);

private:
    TfwConnection &m_connection;
    TfwContext m_context;
    TSupplierImportTarget m_target;
};

// The texts of the run.
QString ImportNoFieldsText();
QString ImportMissingKeyText(const QString &label);
QString ImportCountText(int count);
QString ImportBadKeyText(int lineNumber, const QString &label);
// A user with read-only rights on suppliers (PermisoProveedores 1) runs no import.
QString SupplierImportRefusedText();

} // namespace talvo::purchases
