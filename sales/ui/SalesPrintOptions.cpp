/*
 * Copies one customer query's results into the print options.
 */
#include "sales/ui/SalesPrintOptions.h"

#include "framework/data/fwDB.h"
#include "masterdata/qmClientes.h"

namespace talvo::sales {

void TkvSalesPrintOptions::PrepareDocument(int serie, int cliente, const QString &numero)
{
    qmClientes::TkvGetFormatoDocumento query(nullptr, SessionConnection, CurrentCompany);
    query.Execute(serie, cliente);
    SetFormat(query.FormatoDocumentos);
    // MailChoice is virtual, so a derived window decides how the customer's two addresses are
    // used; the default takes the first, else the second.
    EmailAddress = DocumentMailAddress(MailChoice(), query.Email1, query.Email2);
    DocumentLanguage = query.Idioma;
    EmailLookupClass = QStringLiteral("TluEmailClientesContactos");
    EmailLookupFilter = cliente;
    m_invoiceCopies = query.CopiasFra;
    m_noteCopies = query.CopiasAlb;
    DocumentNumber = numero;
}

} // namespace talvo::sales
