#pragma once

#include <QString>

#include <functional>

#include "framework/data/fwContext.h"

// A company's fiscal year handed to A3 in its import file SUENLACE.DAT: the
// posted entries by date, each line with its VAT-book register when it posts
// an invoice, then the company's sub-accounts. Drafts stay out. The export
// only reads the database; what it appended before an error stays in the
// file, which the next export empties again.
namespace talvo {

class TfwConnection;

struct TA3CompanyExport {
    int Ejercicio = 0;
    QString EmpresaDestino; // empty: the company's own number
    int LongCuentaDestino = 0; // 0: the company's sub-account length
    QString Carpeta;
};

// Raises EStop "Debe rellenar el campo Carpeta Destino" for an empty folder
// before the file is made. `status` is told what is being written.
void ExportCompanyToA3(TfwConnection &connection, const TfwContext &context, const TA3CompanyExport &request,
    const std::function<void(const QString &)> &status = {});

} // namespace talvo
